#include "network/Surface.h"

#include <algorithm>
#include <cmath>

namespace tovrane {

namespace {

// A triangle filed in more cells than this is kept apart.
constexpr double MostCellsOfAFace = 64.0;
// Cells are counted from the origin in both directions within this many.
constexpr double CellRange = 1u << 30;

}  // namespace

TSurfaceIndex::TSurfaceIndex(const TSurface& surface) : FSurface(surface) {
  if (surface.Faces.empty()) return;
  // The cell: the median extent of the triangles, so that a few huge ones
  // do not make the cells of all the others coarse.
  std::vector<double> sizes;
  sizes.reserve(surface.Faces.size());
  const auto box = [&](const std::array<std::uint32_t, 3>& face, double& x0, double& y0, double& x1, double& y1) {
    x0 = y0 = INFINITY;
    x1 = y1 = -INFINITY;
    for (const std::uint32_t corner : face) {
      x0 = std::min(x0, surface.Points[corner][0]);
      x1 = std::max(x1, surface.Points[corner][0]);
      y0 = std::min(y0, surface.Points[corner][1]);
      y1 = std::max(y1, surface.Points[corner][1]);
    }
  };
  for (const auto& face : surface.Faces) {
    double x0, y0, x1, y1;
    box(face, x0, y0, x1, y1);
    sizes.push_back(std::max(x1 - x0, y1 - y0));
  }
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
  FCell = std::max(sizes[sizes.size() / 2], 1e-3);
  FOriginX = surface.Points[surface.Faces.front()[0]][0];
  FOriginY = surface.Points[surface.Faces.front()[0]][1];
  for (std::uint32_t f = 0; f < surface.Faces.size(); ++f) {
    double x0, y0, x1, y1;
    box(surface.Faces[f], x0, y0, x1, y1);
    const double c0 = std::floor((x0 - FOriginX) / FCell), c1 = std::floor((x1 - FOriginX) / FCell);
    const double r0 = std::floor((y0 - FOriginY) / FCell), r1 = std::floor((y1 - FOriginY) / FCell);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > MostCellsOfAFace || std::fabs(c0) > CellRange || std::fabs(c1) > CellRange ||
        std::fabs(r0) > CellRange || std::fabs(r1) > CellRange) {
      FLarge.push_back(f);
      continue;
    }
    for (double r = r0; r <= r1; ++r) {
      for (double c = c0; c <= c1; ++c) {
        FEntries.emplace_back(Key(FOriginX + (c + 0.5) * FCell, FOriginY + (r + 0.5) * FCell), f);
      }
    }
  }
  std::sort(FEntries.begin(), FEntries.end());
}

std::uint64_t TSurfaceIndex::Key(double x, double y) const {
  const auto cell = [this](double v, double origin) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor((v - origin) / FCell)) + (1ll << 31)) &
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

double TSurfaceIndex::Level(double x, double y) const {
  if (!std::isfinite(x) || !std::isfinite(y) || FSurface.Faces.empty()) return NotGiven;
  if (std::fabs((x - FOriginX) / FCell) < CellRange && std::fabs((y - FOriginY) / FCell) < CellRange) {
    const std::uint64_t key = Key(x, y);
    auto it = std::lower_bound(FEntries.begin(), FEntries.end(), std::make_pair(key, std::uint32_t{0}));
    for (; it != FEntries.end() && it->first == key; ++it) {
      const double level = LevelIn(it->second, x, y);
      if (std::isfinite(level)) return level;
    }
  }
  for (const std::uint32_t face : FLarge) {
    const double level = LevelIn(face, x, y);
    if (std::isfinite(level)) return level;
  }
  return NotGiven;
}

}  // namespace tovrane
