#include "network/Surface.h"

#include <algorithm>
#include <cmath>

namespace tovrane {

TSurfaceIndex::TSurfaceIndex(const TSurface& surface) : FSurface(surface) {
  if (surface.Faces.empty()) return;
  double maxX = -INFINITY, maxY = -INFINITY;
  FMinX = FMinY = INFINITY;
  for (const auto& face : surface.Faces) {
    for (const std::uint32_t corner : face) {
      const auto& p = surface.Points[corner];
      FMinX = std::min(FMinX, p[0]);
      FMinY = std::min(FMinY, p[1]);
      maxX = std::max(maxX, p[0]);
      maxY = std::max(maxY, p[1]);
    }
  }
  // About one triangle per cell on a surface of even triangles.
  const double width = std::max(maxX - FMinX, 1e-3);
  const double height = std::max(maxY - FMinY, 1e-3);
  FCell = std::max(std::sqrt(width * height / static_cast<double>(surface.Faces.size())), 1e-3);
  FColumns = std::min<std::size_t>(static_cast<std::size_t>(width / FCell) + 1, 4096);
  FRows = std::min<std::size_t>(static_cast<std::size_t>(height / FCell) + 1, 4096);
  FCell = std::max(width / static_cast<double>(FColumns), height / static_cast<double>(FRows)) * (1.0 + 1e-9);
  const auto cellRange = [&](const std::array<std::uint32_t, 3>& face, std::size_t& c0, std::size_t& c1,
                             std::size_t& r0, std::size_t& r1) {
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const std::uint32_t corner : face) {
      x0 = std::min(x0, surface.Points[corner][0]);
      x1 = std::max(x1, surface.Points[corner][0]);
      y0 = std::min(y0, surface.Points[corner][1]);
      y1 = std::max(y1, surface.Points[corner][1]);
    }
    const auto clampCell = [](double v, std::size_t n) {
      return std::min(static_cast<std::size_t>(std::max(v, 0.0)), n - 1);
    };
    c0 = clampCell((x0 - FMinX) / FCell, FColumns);
    c1 = clampCell((x1 - FMinX) / FCell, FColumns);
    r0 = clampCell((y0 - FMinY) / FCell, FRows);
    r1 = clampCell((y1 - FMinY) / FCell, FRows);
  };
  // Two passes: count the faces of each cell, then file them. Where large
  // triangles would be filed in too many cells (a surface of very uneven
  // triangles), the grid is made coarser until the entries stay bounded.
  const std::size_t mostEntries = 16 * surface.Faces.size() + (1u << 20);
  for (;;) {
    FStart.assign(FColumns * FRows + 1, 0);
    std::size_t entries = 0;
    for (const auto& face : surface.Faces) {
      std::size_t c0, c1, r0, r1;
      cellRange(face, c0, c1, r0, r1);
      entries += (r1 - r0 + 1) * (c1 - c0 + 1);
      if (entries > mostEntries) break;
      for (std::size_t r = r0; r <= r1; ++r) {
        for (std::size_t c = c0; c <= c1; ++c) ++FStart[r * FColumns + c + 1];
      }
    }
    if (entries <= mostEntries || (FColumns == 1 && FRows == 1)) break;
    FColumns = (FColumns + 1) / 2;
    FRows = (FRows + 1) / 2;
    FCell *= 2.0;
  }
  for (std::size_t i = 1; i < FStart.size(); ++i) FStart[i] += FStart[i - 1];
  FFaces.resize(FStart.back());
  std::vector<std::uint32_t> next(FStart.begin(), FStart.end() - 1);
  for (std::uint32_t f = 0; f < surface.Faces.size(); ++f) {
    std::size_t c0, c1, r0, r1;
    cellRange(surface.Faces[f], c0, c1, r0, r1);
    for (std::size_t r = r0; r <= r1; ++r) {
      for (std::size_t c = c0; c <= c1; ++c) FFaces[next[r * FColumns + c]++] = f;
    }
  }
}

double TSurfaceIndex::Level(double x, double y) const {
  if (FStart.empty() || !std::isfinite(x) || !std::isfinite(y)) return NotGiven;
  const double cx = (x - FMinX) / FCell;
  const double cy = (y - FMinY) / FCell;
  // (A point on the far edge of the extent belongs to the last cell.)
  const double slack = 1e-9;
  if (cx < -slack || cy < -slack || cx > static_cast<double>(FColumns) + slack ||
      cy > static_cast<double>(FRows) + slack) {
    return NotGiven;
  }
  const std::size_t c = std::min(static_cast<std::size_t>(std::max(cx, 0.0)), FColumns - 1);
  const std::size_t r = std::min(static_cast<std::size_t>(std::max(cy, 0.0)), FRows - 1);
  const std::size_t cell = r * FColumns + c;
  for (std::uint32_t i = FStart[cell]; i < FStart[cell + 1]; ++i) {
    const auto& face = FSurface.Faces[FFaces[i]];
    const auto& a = FSurface.Points[face[0]];
    const auto& b = FSurface.Points[face[1]];
    const auto& p = FSurface.Points[face[2]];
    const double det = (b[1] - p[1]) * (a[0] - p[0]) + (p[0] - b[0]) * (a[1] - p[1]);
    if (std::fabs(det) < 1e-12) continue;  // a triangle without area
    const double l1 = ((b[1] - p[1]) * (x - p[0]) + (p[0] - b[0]) * (y - p[1])) / det;
    const double l2 = ((p[1] - a[1]) * (x - p[0]) + (a[0] - p[0]) * (y - p[1])) / det;
    const double l3 = 1.0 - l1 - l2;
    constexpr double edge = -1e-9;  // a point on an edge belongs to both triangles
    if (l1 >= edge && l2 >= edge && l3 >= edge) return l1 * a[2] + l2 * b[2] + l3 * p[2];
  }
  return NotGiven;
}

}  // namespace tovrane
