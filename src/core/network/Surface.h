// Ground levels from a triangulated surface: the triangles are filed in a
// grid of cells over the surface's extent, so that a level costs a look at
// the few triangles of one cell.
#pragma once

#include <cstdint>
#include <vector>

#include "network/Network.h"

namespace tovrane {

class TSurfaceIndex {
 public:
  explicit TSurfaceIndex(const TSurface& surface);

  // The level of the surface at a point in plan, interpolated in the
  // triangle that holds it; NotGiven outside the surface.
  double Level(double x, double y) const;

 private:
  const TSurface& FSurface;
  double FMinX = 0.0;
  double FMinY = 0.0;
  double FCell = 1.0;  // m
  std::size_t FColumns = 0;
  std::size_t FRows = 0;
  std::vector<std::uint32_t> FStart;  // the first entry of each cell in FFaces, and one past the last cell
  std::vector<std::uint32_t> FFaces;  // the faces of each cell
};

}  // namespace tovrane
