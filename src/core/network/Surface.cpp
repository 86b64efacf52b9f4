#include "network/Surface.h"

#include <algorithm>
#include <cmath>

namespace tovrane {

namespace {

// Cells are counted from the origin in both directions within this many.
constexpr double CellRange = 1u << 30;
// Each size of cell is this many times the one below.
constexpr double CellGrowth = 4.0;
constexpr int MostLevels = 24;
// A triangle whose area is below this fraction of the square of its extent
// has none to speak of (its corners in one line or at one point).
constexpr double LeastAreaRatio = 1e-12;

}  // namespace

namespace {

// The box of a face in plan.
struct TBox {
  double X0, Y0, X1, Y1;
  double Extent() const { return std::max(X1 - X0, Y1 - Y0); }
};

TBox BoxOf(const TSurface& surface, std::uint32_t face) {
  const auto& a = surface.Points[surface.Faces[face][0]];
  const auto& b = surface.Points[surface.Faces[face][1]];
  const auto& c = surface.Points[surface.Faces[face][2]];
  return {std::min({a[0], b[0], c[0]}), std::min({a[1], b[1], c[1]}), std::max({a[0], b[0], c[0]}),
          std::max({a[1], b[1], c[1]})};
}

// The cells a box spans at one size of cell, counted from the origin: the
// first and last each way.
struct TCells {
  double C0, C1, R0, R1;
  bool Reached() const {
    return std::fabs(C0) <= CellRange && std::fabs(C1) <= CellRange && std::fabs(R0) <= CellRange &&
           std::fabs(R1) <= CellRange;
  }
};

TCells CellsOf(const TBox& box, double originX, double originY, double cell) {
  return {std::floor((box.X0 - originX) / cell), std::floor((box.X1 - originX) / cell),
          std::floor((box.Y0 - originY) / cell), std::floor((box.Y1 - originY) / cell)};
}

// Of each face, the size of the cells it is filed in, or why it is in none.
constexpr std::uint8_t LeftOut = 255;  // no area (or a corner that is no point)
constexpr std::uint8_t Far = 254;      // beyond the reach of any cell

}  // namespace

TSurfaceIndex::TSurfaceIndex(const TSurface& surface) : FSurface(surface) {
  const std::size_t count = surface.Faces.size();
  const std::size_t points = surface.Points.size();
  // What is kept of each face is a byte: its box and cells are found again
  // from its points at each step rather than held.
  std::vector<std::uint8_t> levelOf(count, LeftOut);
  // The smallest cell: the extent of the smaller triangles (a twentieth are
  // smaller still), so that a fine corridor merged with coarse terrain has
  // cells of its own size.
  double smallest = 0.0;
  {
    std::vector<double> sizes;
    double least[2] = {INFINITY, INFINITY}, greatest[2] = {-INFINITY, -INFINITY};
    for (std::uint32_t f = 0; f < count; ++f) {
      const auto& corners = surface.Faces[f];
      if (corners[0] >= points || corners[1] >= points || corners[2] >= points) continue;
      const TBox box = BoxOf(surface, f);
      const auto& a = surface.Points[corners[0]];
      const auto& b = surface.Points[corners[1]];
      const auto& c = surface.Points[corners[2]];
      const double twiceArea = std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
      if (!(twiceArea > LeastAreaRatio * box.Extent() * box.Extent()) || !std::isfinite(twiceArea)) continue;
      levelOf[f] = 0;
      if (sizes.empty()) {
        FOriginX = box.X0;
        FOriginY = box.Y0;
      }
      sizes.push_back(box.Extent());
      least[0] = std::min(least[0], box.X0);
      least[1] = std::min(least[1], box.Y0);
      greatest[0] = std::max(greatest[0], box.X1);
      greatest[1] = std::max(greatest[1], box.Y1);
    }
    if (sizes.empty()) return;
    const auto small = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 20);
    std::nth_element(sizes.begin(), small, sizes.end());
    smallest = std::max(*small, 1e-3);
    std::copy(least, least + 2, FLeast);
    std::copy(greatest, greatest + 2, FGreatest);
  }
  // Neighbours: the faces that share an edge (the first two of an edge three
  // share), found among the faces about the edge's lower-numbered point.
  {
    std::vector<std::uint32_t> first(points + 1, 0);  // of each point, where its faces begin in `around`
    for (std::uint32_t f = 0; f < count; ++f) {
      if (levelOf[f] == LeftOut) continue;
      for (const std::uint32_t corner : surface.Faces[f]) ++first[corner + 1];
    }
    for (std::size_t p = 0; p < points; ++p) first[p + 1] += first[p];
    std::vector<std::uint32_t> around(first[points]);
    for (std::uint32_t f = 0; f < count; ++f) {
      if (levelOf[f] == LeftOut) continue;
      for (const std::uint32_t corner : surface.Faces[f]) around[first[corner]++] = f;
    }
    for (std::size_t p = points; p > 0; --p) first[p] = first[p - 1];
    first[0] = 0;
    FNeighbours.assign(count, {NoFace, NoFace, NoFace});
    // The edges from one point: (the other end, face * 3 + the corner opposite).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::uint32_t u = 0; u < points; ++u) {
      edges.clear();
      for (std::uint32_t i = first[u]; i < first[u + 1]; ++i) {
        const std::uint32_t f = around[i];
        const auto& c = surface.Faces[f];
        for (std::uint32_t k = 0; k < 3; ++k) {
          const std::uint32_t v = c[(k + 1) % 3], w = c[(k + 2) % 3];
          if (std::min(v, w) == u) edges.emplace_back(std::max(v, w), f * 3 + k);
        }
      }
      std::sort(edges.begin(), edges.end());
      for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        if (edges[i].first != edges[i + 1].first) continue;
        const std::uint32_t a = edges[i].second, b = edges[i + 1].second;
        if (a / 3 != b / 3) {
          FNeighbours[a / 3][a % 3] = b / 3;
          FNeighbours[b / 3][b % 3] = a / 3;
        }
        while (i + 1 < edges.size() && edges[i + 1].first == edges[i].first) ++i;
      }
    }
  }
  std::vector<TLevel> levels(MostLevels);
  for (int k = 0; k < MostLevels; ++k) levels[k].Cell = smallest * std::pow(CellGrowth, k);
  // Each face in the smallest cells it fits, two of them each way at most
  // (larger ones for a face too far from the others to be counted in small
  // ones); of each size of cell, how many (cell, face) and the box of the
  // cells.
  std::vector<double> entries(MostLevels, 0.0);
  std::vector<TCells> spans(MostLevels, TCells{INFINITY, -INFINITY, INFINITY, -INFINITY});
  for (std::uint32_t f = 0; f < count; ++f) {
    if (levelOf[f] == LeftOut) continue;
    const TBox box = BoxOf(surface, f);
    int k = 0;
    TCells cells{};
    for (;; ++k) {
      cells = CellsOf(box, FOriginX, FOriginY, levels[k].Cell);
      if ((box.Extent() <= levels[k].Cell && cells.Reached()) || k + 1 == MostLevels) break;
    }
    if (box.Extent() > levels[k].Cell || !cells.Reached()) {
      levelOf[f] = Far;
      FFar.push_back(f);
      continue;
    }
    levelOf[f] = static_cast<std::uint8_t>(k);
    entries[k] += (cells.C1 - cells.C0 + 1) * (cells.R1 - cells.R0 + 1);
    TCells& span = spans[k];
    span = {std::min(span.C0, cells.C0), std::max(span.C1, cells.C1), std::min(span.R0, cells.R0),
            std::max(span.R1, cells.R1)};
  }
  // Every cell of the box where it has not many more cells than entries.
  for (int k = 0; k < MostLevels; ++k) {
    if (entries[k] == 0.0) continue;
    TLevel& level = levels[k];
    const double columns = spans[k].C1 - spans[k].C0 + 1, rows = spans[k].R1 - spans[k].R0 + 1;
    if (columns * rows <= 2.0 * entries[k] + 1024.0) {
      level.Column0 = static_cast<std::int64_t>(spans[k].C0);
      level.Row0 = static_cast<std::int64_t>(spans[k].R0);
      level.Columns = static_cast<std::int64_t>(columns);
      level.Rows = static_cast<std::int64_t>(rows);
      level.Starts.assign(static_cast<std::size_t>(columns * rows) + 1, 0);
      level.Faces.resize(static_cast<std::size_t>(entries[k]));
    } else {
      level.Entries.reserve(static_cast<std::size_t>(entries[k]));
    }
  }
  // The cells of a face at its size of cell.
  const auto forEachCell = [&](std::uint32_t f, auto&& with) {
    const TCells cells = CellsOf(BoxOf(surface, f), FOriginX, FOriginY, levels[levelOf[f]].Cell);
    for (auto r = static_cast<std::int64_t>(cells.R0); r <= static_cast<std::int64_t>(cells.R1); ++r) {
      for (auto c = static_cast<std::int64_t>(cells.C0); c <= static_cast<std::int64_t>(cells.C1); ++c) with(c, r);
    }
  };
  const auto place = [](const TLevel& level, std::int64_t c, std::int64_t r) {
    return static_cast<std::size_t>((r - level.Row0) * level.Columns + (c - level.Column0));
  };
  for (std::uint32_t f = 0; f < count; ++f) {
    if (levelOf[f] >= Far || levels[levelOf[f]].Columns == 0) continue;
    TLevel& level = levels[levelOf[f]];
    forEachCell(f, [&](std::int64_t c, std::int64_t r) { ++level.Starts[place(level, c, r) + 1]; });
  }
  for (TLevel& level : levels) {
    for (std::size_t i = 1; i < level.Starts.size(); ++i) level.Starts[i] += level.Starts[i - 1];
  }
  // (Each cell's faces in the surface's order.)
  for (std::uint32_t f = 0; f < count; ++f) {
    if (levelOf[f] >= Far) continue;
    TLevel& level = levels[levelOf[f]];
    forEachCell(f, [&](std::int64_t c, std::int64_t r) {
      if (level.Columns > 0) {
        level.Faces[level.Starts[place(level, c, r)]++] = f;
      } else {
        level.Entries.emplace_back(Key(c, r), f);
      }
    });
  }
  for (TLevel& level : levels) {
    if (level.Faces.empty() && level.Entries.empty()) continue;
    if (level.Columns > 0) {
      for (std::size_t i = level.Starts.size() - 1; i > 0; --i) level.Starts[i] = level.Starts[i - 1];
      level.Starts[0] = 0;
    } else {
      std::sort(level.Entries.begin(), level.Entries.end());
    }
    FLevels.push_back(std::move(level));
  }
}

std::uint64_t TSurfaceIndex::Key(std::int64_t column, std::int64_t row) {
  const auto cell = [](std::int64_t c) { return static_cast<std::uint64_t>(c + (1ll << 31)) & 0xFFFFFFFFu; };
  return cell(column) << 32 | cell(row);
}

double TSurfaceIndex::LevelIn(std::uint32_t face, double x, double y) const {
  const auto& corners = FSurface.Faces[face];
  const auto& a = FSurface.Points[corners[0]];
  const auto& b = FSurface.Points[corners[1]];
  const auto& p = FSurface.Points[corners[2]];
  const double det = (b[1] - p[1]) * (a[0] - p[0]) + (p[0] - b[0]) * (a[1] - p[1]);
  if (std::fabs(det) < 1e-12) return NotGiven;  // a triangle without area
  const double l1 = ((b[1] - p[1]) * (x - p[0]) + (p[0] - b[0]) * (y - p[1])) / det;
  const double l2 = ((p[1] - a[1]) * (x - p[0]) + (a[0] - p[0]) * (y - p[1])) / det;
  const double l3 = 1.0 - l1 - l2;
  constexpr double edge = -1e-9;  // a point on an edge belongs to both triangles
  if (l1 >= edge && l2 >= edge && l3 >= edge) return l1 * a[2] + l2 * b[2] + l3 * p[2];
  return NotGiven;
}

std::pair<double, std::uint32_t> TSurfaceIndex::Locate(double x, double y) const {
  // (Beyond every face at once, however crowded the cells that reach there.)
  if (!(x >= FLeast[0] && x <= FGreatest[0] && y >= FLeast[1] && y <= FGreatest[1])) return {NotGiven, NoFace};
  for (const TLevel& level : FLevels) {
    if (!(std::fabs((x - FOriginX) / level.Cell) < CellRange && std::fabs((y - FOriginY) / level.Cell) < CellRange)) {
      continue;
    }
    const auto c = static_cast<std::int64_t>(std::floor((x - FOriginX) / level.Cell));
    const auto r = static_cast<std::int64_t>(std::floor((y - FOriginY) / level.Cell));
    if (level.Columns > 0) {
      if (c < level.Column0 || r < level.Row0 || c >= level.Column0 + level.Columns || r >= level.Row0 + level.Rows) {
        continue;
      }
      const auto place = static_cast<std::size_t>((r - level.Row0) * level.Columns + (c - level.Column0));
      for (std::uint32_t i = level.Starts[place]; i < level.Starts[place + 1]; ++i) {
        const double height = LevelIn(level.Faces[i], x, y);
        if (std::isfinite(height)) return {height, level.Faces[i]};
      }
      continue;
    }
    const std::uint64_t key = Key(c, r);
    auto it = std::lower_bound(level.Entries.begin(), level.Entries.end(), std::make_pair(key, std::uint32_t{0}));
    for (; it != level.Entries.end() && it->first == key; ++it) {
      const double height = LevelIn(it->second, x, y);
      if (std::isfinite(height)) return {height, it->second};
    }
  }
  for (const std::uint32_t face : FFar) {
    const double height = LevelIn(face, x, y);
    if (std::isfinite(height)) return {height, face};
  }
  return {NotGiven, NoFace};
}

double TSurfaceIndex::Level(double x, double y) const { return Locate(x, y).first; }

double TSurfaceIndex::Walk(double x, double y, std::uint32_t& face) const {
  // (Enough for the slivers between two points a metre or so apart; a walk
  // that needs more, or leaves the surface, is taken over by the cells.)
  constexpr int MostSteps = 4096;
  std::uint32_t from = NoFace;
  for (int step = 0; step < MostSteps && face < FNeighbours.size(); ++step) {
    const auto& corners = FSurface.Faces[face];
    const auto& a = FSurface.Points[corners[0]];
    const auto& b = FSurface.Points[corners[1]];
    const auto& p = FSurface.Points[corners[2]];
    const double det = (b[1] - p[1]) * (a[0] - p[0]) + (p[0] - b[0]) * (a[1] - p[1]);
    if (std::fabs(det) < 1e-12) return NotGiven;
    const double l1 = ((b[1] - p[1]) * (x - p[0]) + (p[0] - b[0]) * (y - p[1])) / det;
    const double l2 = ((p[1] - a[1]) * (x - p[0]) + (a[0] - p[0]) * (y - p[1])) / det;
    const double weights[3] = {l1, l2, 1.0 - l1 - l2};  // of the corners, in order
    constexpr double edge = -1e-9;
    if (weights[0] >= edge && weights[1] >= edge && weights[2] >= edge) {
      return weights[0] * a[2] + weights[1] * b[2] + weights[2] * p[2];
    }
    // Across the edge the point lies furthest beyond (not back where the walk came from).
    int k = -1;
    for (int i = 0; i < 3; ++i) {
      if (weights[i] < edge && FNeighbours[face][i] != from && (k < 0 || weights[i] < weights[k])) k = i;
    }
    if (k < 0 || FNeighbours[face][k] == NoFace) return NotGiven;
    from = face;
    face = FNeighbours[face][k];
  }
  return NotGiven;
}

double TSurfaceIndex::Level(double x, double y, std::uint32_t& near) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return NotGiven;
  if (near != NoFace) {
    std::uint32_t face = near;
    const double height = Walk(x, y, face);
    if (std::isfinite(height)) {
      near = face;
      return height;
    }
  }
  const auto [height, face] = Locate(x, y);
  near = face;
  return height;
}

}  // namespace tovrane
