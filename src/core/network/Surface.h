// Ground levels from a triangulated surface: the triangles are filed in
// square cells about the size of a typical triangle (only the cells that
// hold some are kept), so that a level costs a look at the few triangles of
// one cell. A triangle far larger than the typical one (a stray point of the
// survey) is kept apart and looked at for every level.
#pragma once

#include <cstdint>
#include <utility>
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
  std::uint64_t Key(double x, double y) const;
  double LevelIn(std::uint32_t face, double x, double y) const;

  const TSurface& FSurface;
  double FOriginX = 0.0;
  double FOriginY = 0.0;
  double FCell = 1.0;  // m
  std::vector<std::pair<std::uint64_t, std::uint32_t>> FEntries;  // (cell, face), ordered by cell
  std::vector<std::uint32_t> FLarge;                               // faces over too many cells
};

}  // namespace tovrane
