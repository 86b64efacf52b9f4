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

TSurfaceIndex::TSurfaceIndex(const TSurface& surface) : FSurface(surface) {
  struct TBox {
    double X0, Y0, X1, Y1;
    double Extent() const { return std::max(X1 - X0, Y1 - Y0); }
  };
  std::vector<std::pair<TBox, std::uint32_t>> faces;
  faces.reserve(surface.Faces.size());
  for (std::uint32_t f = 0; f < surface.Faces.size(); ++f) {
    const auto& a = surface.Points[surface.Faces[f][0]];
    const auto& b = surface.Points[surface.Faces[f][1]];
    const auto& c = surface.Points[surface.Faces[f][2]];
    const TBox box{std::min({a[0], b[0], c[0]}), std::min({a[1], b[1], c[1]}), std::max({a[0], b[0], c[0]}),
                   std::max({a[1], b[1], c[1]})};
    const double twiceArea = std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
    if (!(twiceArea > LeastAreaRatio * box.Extent() * box.Extent()) || !std::isfinite(twiceArea)) continue;
    faces.emplace_back(box, f);
  }
  if (faces.empty()) return;
  // Neighbours: the faces that share an edge (the first two of an edge three share).
  {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> edges;  // (edge's corners, face * 3 + corner opposite)
    edges.reserve(faces.size() * 3);
    for (const auto& [box, f] : faces) {
      const auto& c = surface.Faces[f];
      for (std::uint32_t k = 0; k < 3; ++k) {
        const std::uint64_t u = c[(k + 1) % 3], v = c[(k + 2) % 3];
        edges.emplace_back(std::min(u, v) << 32 | std::max(u, v), f * 3 + k);
      }
    }
    std::sort(edges.begin(), edges.end());
    FNeighbours.assign(surface.Faces.size(), {NoFace, NoFace, NoFace});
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
  // The smallest cell: the extent of the smaller triangles (a twentieth are
  // smaller still), so that a fine corridor merged with coarse terrain has
  // cells of its own size.
  std::vector<double> sizes;
  sizes.reserve(faces.size());
  for (const auto& [box, f] : faces) sizes.push_back(box.Extent());
  const auto small = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 20);
  std::nth_element(sizes.begin(), small, sizes.end());
  const double smallest = std::max(*small, 1e-3);
  FOriginX = faces.front().first.X0;
  FOriginY = faces.front().first.Y0;
  FLeast[0] = FLeast[1] = INFINITY;
  FGreatest[0] = FGreatest[1] = -INFINITY;
  for (const auto& [box, f] : faces) {
    FLeast[0] = std::min(FLeast[0], box.X0);
    FLeast[1] = std::min(FLeast[1], box.Y0);
    FGreatest[0] = std::max(FGreatest[0], box.X1);
    FGreatest[1] = std::max(FGreatest[1], box.Y1);
  }
  std::vector<TLevel> levels(MostLevels);
  for (int k = 0; k < MostLevels; ++k) levels[k].Cell = smallest * std::pow(CellGrowth, k);
  for (const auto& [box, f] : faces) {
    // The smallest cells the triangle fits, two of them each way at most
    // (larger ones for a triangle too far from the others to be counted in small ones).
    int k = 0;
    double c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    for (;; ++k) {
      const double cell = levels[k].Cell;
      c0 = std::floor((box.X0 - FOriginX) / cell);
      c1 = std::floor((box.X1 - FOriginX) / cell);
      r0 = std::floor((box.Y0 - FOriginY) / cell);
      r1 = std::floor((box.Y1 - FOriginY) / cell);
      const bool reached = std::fabs(c0) <= CellRange && std::fabs(c1) <= CellRange && std::fabs(r0) <= CellRange &&
                           std::fabs(r1) <= CellRange;
      if ((box.Extent() <= cell && reached) || k + 1 == MostLevels) break;
    }
    const double cell = levels[k].Cell;
    if (box.Extent() > cell || !(std::fabs(c0) <= CellRange && std::fabs(c1) <= CellRange &&
                                 std::fabs(r0) <= CellRange && std::fabs(r1) <= CellRange)) {
      FFar.push_back(f);
      continue;
    }
    for (double r = r0; r <= r1; ++r) {
      for (double c = c0; c <= c1; ++c) {
        levels[k].Entries.emplace_back(Key(levels[k], FOriginX + (c + 0.5) * cell, FOriginY + (r + 0.5) * cell), f);
      }
    }
  }
  for (TLevel& level : levels) {
    if (level.Entries.empty()) continue;
    std::sort(level.Entries.begin(), level.Entries.end());
    level.Entries.shrink_to_fit();
    FLevels.push_back(std::move(level));
  }
}

std::uint64_t TSurfaceIndex::Key(const TLevel& level, double x, double y) const {
  const auto cell = [&level](double v, double origin) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor((v - origin) / level.Cell)) + (1ll << 31)) &
           0xFFFFFFFFu;
  };
  return cell(x, FOriginX) << 32 | cell(y, FOriginY);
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
    const std::uint64_t key = Key(level, x, y);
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
