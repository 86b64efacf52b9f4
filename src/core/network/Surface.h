// Ground levels from a triangulated surface. The triangles are filed in
// square cells of a few sizes: the smallest about the size of a typical
// triangle, each next four times as large, and every triangle in the
// smallest size whose cells it spans no more than two of each way. A level
// then costs a look at the few triangles of one cell of each size in use, on
// a surface of small and large triangles alike (a narrow corridor merged
// with coarse terrain). Triangles without area (a face of one point three
// times) are left out.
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
  struct TLevel {
    double Cell = 1.0;  // m
    std::vector<std::pair<std::uint64_t, std::uint32_t>> Entries;  // (cell, face), ordered by cell
  };
  std::uint64_t Key(const TLevel& level, double x, double y) const;
  double LevelIn(std::uint32_t face, double x, double y) const;

  const TSurface& FSurface;
  double FOriginX = 0.0;
  double FOriginY = 0.0;
  std::vector<TLevel> FLevels;     // from the smallest cells up; those holding no face left out
  std::vector<std::uint32_t> FFar; // faces beyond the reach of any cell (coordinates of no survey)
};

}  // namespace tovrane
