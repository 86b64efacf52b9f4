// Records of the wheel footprint: the contact areas of a vehicle spread down
// to a depth, and the groups of touching or overlapping areas. Plan
// coordinates in m: x along the direction of travel (the first axle at the
// largest x), y across it; y1 is the top (larger) and y2 the bottom edge.
#pragma once

#include <cstdint>
#include <vector>

namespace tovrane {

// One spread contact area of one physical wheel, or of a UDL strip.
struct TVLibWheelEffect {
  bool valid = false;
  int group = 0;      // 1-based wheel group
  double load = 0.0;  // kN
  double x = 0.0, y = 0.0;
  double x1 = 0.0, y1 = 0.0;  // smallest x, largest y
  double x2 = 0.0, y2 = 0.0;  // largest x, smallest y
  double width = 0.0;         // across the direction of travel, m
  double length = 0.0;        // along the direction of travel, m
};

// A group of areas that overlap or touch.
struct TVLibWheelGroup {
  bool valid = false;
  double width = 0.0;     // bounding box across the direction of travel, m
  double length = 0.0;    // bounding box along the direction of travel, m
  double load = 0.0;      // kN
  double pressure = 0.0;  // load over the area of the union of the group's areas, kPa
  double x = 0.0, y = 0.0;
  bool rectangular = false;  // the union is the bounding box
};

// A rectangle in whole millimetres: x1 < x2; y1 the top and y2 the bottom.
struct TVLibRectangle {
  bool valid = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Arrays use entries 1..n; entry 0 is unused.
using TVLibWheelEffectArray = std::vector<TVLibWheelEffect>;
using TVLibWheelGroupArray = std::vector<TVLibWheelGroup>;

struct TFootprint {
  int NumWheels = 0;
  TVLibWheelGroupArray WheelGroups;
  TVLibWheelEffectArray WheelEffects;
  int NumUdls = 0;
  TVLibWheelGroupArray UdlGroups;
  TVLibWheelEffectArray UdlEffects;
};

// Relation of rectangle A to rectangle B: 0 apart, 1 A strictly inside B,
// 2 B inside A (or equal), 3 overlapping (or touching, when that counts).
int RectangleRelation(const TVLibRectangle& a, const TVLibRectangle& b, bool touchingCounts);

// Exact area (mm2) of the union of the valid rectangles. The scratch buffers
// are reused between calls so that the footprint does not allocate.
struct TUnionScratch {
  struct TEdge {
    int x, y2, y1, delta;  // a rectangle's left (+1) or right (-1) edge
  };
  std::vector<TEdge> edges;
  std::vector<int> ys;
  std::vector<int> cover;
  std::vector<std::int64_t> length;
};
std::int64_t UnionArea(const std::vector<TVLibRectangle>& rectangles, TUnionScratch& scratch);

}  // namespace tovrane
