// Ground levels from a triangulated surface. The triangles are filed in
// square cells of a few sizes: the smallest about the size of a typical
// triangle, each next four times as large, and every triangle in the
// smallest size whose cells it spans no more than two of each way. A level
// then costs a look at the few triangles of one cell of each size in use, on
// a surface of small and large triangles alike (a narrow corridor merged
// with coarse terrain). Triangles without area (a face of one point three
// times) are left out. Levels looked up one after another along a line (the
// ground along a pipe) walk from the triangle of the last to its neighbours,
// so that each costs the triangles between the two points, however crowded
// the cells (long slivers fanning from one point).
#pragma once

#include <array>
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

  static constexpr std::uint32_t NoFace = UINT32_MAX;
  // The same, starting from the triangle `near` (of the last point looked
  // up, or NoFace), which becomes the triangle that holds this one.
  double Level(double x, double y, std::uint32_t& near) const;

 private:
  // The faces filed in cells of one size. Where the cells holding faces fill
  // most of their box (a surface of triangles alike), every cell of the box
  // has its run of faces (Starts, Faces: the faces of cell i are
  // Faces[Starts[i] .. Starts[i + 1]]); elsewhere (a corridor, a few large
  // triangles) each (cell, face) is an entry, ordered by cell.
  struct TLevel {
    double Cell = 1.0;  // m
    std::int64_t Column0 = 0, Row0 = 0;  // the box's first cell each way
    std::int64_t Columns = 0, Rows = 0;  // 0: no box, the entries
    std::vector<std::uint32_t> Starts;
    std::vector<std::uint32_t> Faces;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> Entries;  // (cell, face), ordered by cell
  };
  static std::uint64_t Key(std::int64_t column, std::int64_t row);
  double LevelIn(std::uint32_t face, double x, double y) const;
  std::pair<double, std::uint32_t> Locate(double x, double y) const;
  // Walks from a face towards the point; NotGiven when it leaves the surface
  // or takes too many steps.
  double Walk(double x, double y, std::uint32_t& face) const;

  const TSurface& FSurface;
  double FOriginX = 0.0;
  double FOriginY = 0.0;
  double FLeast[2] = {0.0, 0.0};     // the corners of the box of all its faces
  double FGreatest[2] = {-1.0, -1.0};
  std::vector<TLevel> FLevels;     // from the smallest cells up; those holding no face left out
  std::vector<std::uint32_t> FFar; // faces beyond the reach of any cell (coordinates of no survey)
  // Of each face, the face across the edge opposite each corner (NoFace at
  // the surface's edge, and for a face left out).
  std::vector<std::array<std::uint32_t, 3>> FNeighbours;
};

}  // namespace tovrane
