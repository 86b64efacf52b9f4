// Plane geometry, PAT pattern lines and the hatch filler.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Geometry.h"

namespace tovrane {
namespace {

using G = TGeometry;
constexpr double Pi = std::numbers::pi;

// Builds a segment from P1 = (x1, y1) to P2 = (x2, y2), so each test line fits on one row.
TLine2D L(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }

// Directions are in radians counterclockwise from +x and fall in [0, 2π). A segment pointing
// straight down gives 3π/2, not -π/2, and a zero-length segment gives 0.
TEST(Geometry, DirectionsSlopesAndDistances) {
  EXPECT_DOUBLE_EQ(G::LineDirection2D(L(0, 0, 0, -5)), 3 * Pi / 2);
  EXPECT_DOUBLE_EQ(G::LineDirection2D(L(0, 0, -5, 0)), Pi);
  EXPECT_DOUBLE_EQ(G::LineDirection2D(L(0, 0, 1, -1)), 7 * Pi / 4);
  EXPECT_DOUBLE_EQ(G::LineDirection2D(L(2, 2, 2, 2)), 0.0);
  EXPECT_TRUE(std::isinf(G::LineSlope2D(L(1, 0, 1, 3))));
  EXPECT_DOUBLE_EQ(G::PointToLineDistance2D({0, 1}, L(0, 0, 1, 0)), 1.0);
  // Distances are signed by the line's direction. Reversing the same line turns +1 into -1, so a
  // point to the left of the direction is positive.
  EXPECT_DOUBLE_EQ(G::PointToLineDistance2D({0, 1}, L(1, 0, 0, 0)), -1.0);
  EXPECT_NEAR(G::PointToLineDistance2D({0, 5}, L(-1, -1, 1, 1)), 5 / std::sqrt(2.0), 1e-12);
  // The distance is to the infinite line, so (3, 3), beyond the segment's ends but on y = x, gives
  // exactly 0.
  EXPECT_EQ(G::PointToLineDistance2D({3, 3}, L(-1, -1, 1, 1)), 0.0);
  // Moves 2 along the direction (0,0)→(1,0), then -3 across it. P1 therefore lands at (2, -3).
  const TLine2D moved = G::OffsetLine2D(L(0, 0, 1, 0), 2.0, -3.0);  // along +x, then to the right
  EXPECT_NEAR(moved.P1.X, 2.0, 1e-12);
  EXPECT_NEAR(moved.P1.Y, -3.0, 1e-12);
}

TEST(Geometry, Intersections) {
  TPoint2D p;
  ASSERT_TRUE(G::LinesIntersect2D(L(0, 0, 2, 2), L(0, 2, 2, 0), p));
  EXPECT_NEAR(p.X, 1.0, 1e-12);
  EXPECT_NEAR(p.Y, 1.0, 1e-12);
  // LinesIntersect2D works on infinite lines. Here x = 3 meets y = x + 1 at (3, 4), which lies
  // outside both segments.
  ASSERT_TRUE(G::LinesIntersect2D(L(3, 0, 3, 1), L(0, 1, 1, 2), p));  // one vertical
  EXPECT_NEAR(p.Y, 4.0, 1e-12);
  EXPECT_FALSE(G::LinesIntersect2D(L(0, 0, 1, 1), L(0, 1, 1, 2), p));  // parallel
  // Coincident lines count as intersecting.
  EXPECT_TRUE(G::LinesIntersect2D(L(0, 0, 1, 1), L(2, 2, 3, 3), p));   // equal
  // As lines these meet at (2, 2), which is past the end of the first segment, so the segment test
  // fails.
  EXPECT_FALSE(G::LineSegmentsIntersect2D(L(0, 0, 1, 1), L(0, 4, 4, 0), p));

  TPoint2D a, b;
  EXPECT_FALSE(G::LineCircleIntersect2D(L(-5, 2, 5, 2), G::MakeCircle(0, 0, 1), a, b));
  // The tangent case reports both points at (0, 1).
  ASSERT_TRUE(G::LineCircleIntersect2D(L(-5, 1, 5, 1), G::MakeCircle(0, 0, 1), a, b));  // tangent
  EXPECT_NEAR(a.X, 0.0, 1e-9);
  EXPECT_NEAR(b.X, 0.0, 1e-9);
  EXPECT_NEAR(a.Y, 1.0, 1e-12);
  // The vertical line x = 3 passes through the centre (3, 1), so the crossings lie 2 above and 2
  // below it. Here a is the upper one.
  ASSERT_TRUE(G::LineCircleIntersect2D(L(3, -9, 3, 9), G::MakeCircle(3, 1, 2), a, b));  // vertical
  EXPECT_NEAR(a.Y, 3.0, 1e-12);
  EXPECT_NEAR(b.Y, -1.0, 1e-12);
}

TEST(Geometry, Regions) {
  const TRegion2D triangle(3, {{0, 0}, {4, 0}, {0, 3}});
  TPoint2D p1, p2;
  // The first point is the upper-left corner (min X, max Y) and the second the lower-right (max X,
  // min Y), with y pointing up.
  triangle.BoundingRectangle(p1, p2);
  EXPECT_EQ(p1.X, 0.0);
  EXPECT_EQ(p1.Y, 3.0);
  EXPECT_EQ(p2.X, 4.0);
  EXPECT_EQ(p2.Y, 0.0);
  // The line y = 1 leaves the hypotenuse x/4 + y/3 = 1 at x = 4 · 2/3.
  ASSERT_TRUE(triangle.LineIntersect(L(-1, 1, 5, 1), p1, p2));
  EXPECT_NEAR(std::min(p1.X, p2.X), 0.0, 1e-12);
  EXPECT_NEAR(std::max(p1.X, p2.X), 4.0 * 2.0 / 3.0, 1e-12);
  EXPECT_FALSE(triangle.LineIntersect(L(-1, 0, 5, 0), p1, p2));  // along an edge
  // A circle at (1, 2) with radius 3 has its upper-left corner at (1 - 3, 2 + 3) = (-2, 5).
  const TRegion2D circle(1, 2, 3);
  circle.BoundingRectangle(p1, p2);
  EXPECT_EQ(p1.X, -2.0);
  EXPECT_EQ(p1.Y, 5.0);
  const TRegion2D empty(0, {});
  empty.BoundingRectangle(p1, p2);
  EXPECT_EQ(p1.X, 0.0);
  EXPECT_EQ(p2.Y, 0.0);
}

TEST(HatchPatternLine, ParsingAndTransforms) {
  // The fields are angle, origin x,y, offset x,y, then any dashes.
  const THatchPatternLine l("45, 0,0, 0,.125");
  EXPECT_EQ(l.Angle(), 45.0);
  EXPECT_EQ(l.Offset().Y, 0.125);
  EXPECT_EQ(l.NumDashes(), 0);
  const THatchPatternLine dashed("0, 0,0, .5,.25, .25,-.25,0.001,-.25,0.001,-.25");
  EXPECT_EQ(dashed.NumDashes(), 6);
  // Dash indices start at 0, so Dash(1) is the second value, a gap of -0.25.
  EXPECT_EQ(dashed.Dash(1), -0.25);
  const THatchPatternLine spaced("90,  .03125,,,.21875, .25,.25");  // runs of commas count once
  EXPECT_EQ(spaced.Origin().X, 0.03125);
  EXPECT_EQ(spaced.Origin().Y, 0.21875);
  // A field that fails to parse leaves the origin at (0, 0), and the offset Y falls back to 0.125,
  // as it does for an empty string.
  const THatchPatternLine broken("45, x, 1");
  EXPECT_EQ(broken.Angle(), 45.0);
  EXPECT_EQ(broken.Origin().X, 0.0);
  EXPECT_EQ(broken.Origin().Y, 0.0);
  EXPECT_EQ(broken.Offset().Y, 0.125);
  const THatchPatternLine none("");
  EXPECT_EQ(none.Offset().Y, 0.125);

  THatchPatternLine r("350, 1,0, 0,1");
  // The angle is wrapped into [0, 360): 350 + 30 = 380 becomes 20. The origin (1, 0) turns to (cos
  // 30°, sin 30°).
  r.Rotate(30, {0, 0});
  EXPECT_NEAR(r.Angle(), 20.0, 1e-12);
  EXPECT_NEAR(r.Origin().X, std::cos(Pi / 6), 1e-12);
  THatchPatternLine q("10, 0,0, 0,1");
  q.Rotate(-30, {0, 0});
  EXPECT_NEAR(q.Angle(), 340.0, 1e-12);
  THatchPatternLine s("0, 1,1, 2,3, 4,-5");
  // Origin, offset and dashes are all multiplied: (1, 1) becomes (10, 10), 3 becomes 30, and -5
  // becomes -50.
  s.Scale(10, {0, 0});
  EXPECT_EQ(s.Origin().X, 10.0);
  EXPECT_EQ(s.Offset().Y, 30.0);
  EXPECT_EQ(s.Dash(1), -50.0);
}

// Sums the length of every segment the filler emits. allInside is cleared if any endpoint lies
// outside the circle or, for other regions, outside the bounding rectangle, with 1e-9 of slack.
double TotalLength(const TRegion2D& region, int pattern, double scale, double angle, bool& allInside) {
  double total = 0.0;
  allInside = true;
  TPoint2D ul, lr;
  region.BoundingRectangle(ul, lr);
  HatchRegion(region, NamedHatchPattern(pattern), scale, angle, [&](const TPoint2D& a, const TPoint2D& b) {
    total += G::DistanceBetweenPoints2D(a, b);
    for (const auto& p : {a, b}) {
      if (region.RegionType() == TRegionType::rtCircle) {
        allInside = allInside && G::DistanceBetweenPoints2D(p, region.Circle().C) <= region.Circle().R + 1e-9;
      } else {
        allInside = allInside && p.X >= ul.X - 1e-9 && p.X <= lr.X + 1e-9 && p.Y >= lr.Y - 1e-9 && p.Y <= ul.Y + 1e-9;
      }
    }
  });
  return total;
}

TEST(HatchRegion, LineLengthFollowsTheSpacing) {
  bool inside = false;
  // Ansi31 at scale 8: lines 1.0 apart; a 10 x 10 square holds about a^2 / s = 100 of line
  // length, give or take one line (lines through a corner count as missing the square).
  const TRegion2D square(4, {{0.37, 0.21}, {10.37, 0.21}, {10.37, 10.21}, {0.37, 10.21}});
  EXPECT_NEAR(TotalLength(square, hpAnsi31, 8.0, 0.0, inside), 100.0, 10.0);
  EXPECT_TRUE(inside);
  EXPECT_NEAR(TotalLength(square, hpAnsi31, 8.0, 45.0, inside), 100.0, 10.0);  // rotated to vertical lines
  // A circle of radius 5: pi 25 / 1.0.
  const TRegion2D circle(0, 0, 5);
  EXPECT_NEAR(TotalLength(circle, hpAnsi31, 8.0, 0.0, inside), 25.0 * std::numbers::pi, 5.0);
  EXPECT_TRUE(inside);
  // Dashed patterns draw only part of each line, and only inside.
  const double dashed = TotalLength(square, hpEarth, 8.0, 0.0, inside);
  EXPECT_GT(dashed, 10.0);
  EXPECT_TRUE(inside);
  const double mud = TotalLength(square, hpMudSt, 8.0, 0.0, inside);
  EXPECT_GT(mud, 0.0);
  EXPECT_TRUE(inside);
}

TEST(HatchRegion, ZeroSpacingDrawsOneLine) {
  // With an offset Y of 0 the line never repeats. The single line runs at angle 0 through the
  // origin's y = 5.
  const THatchPattern flat({"0, 0,5, 1,0"});  // offset Y 0: one line through the origin
  const TRegion2D square(4, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  int lines = 0;
  double y = 0.0;
  HatchRegion(square, flat, 1.0, 0.0, [&](const TPoint2D& a, const TPoint2D&) {
    ++lines;
    y = a.Y;
  });
  EXPECT_EQ(lines, 1);
  EXPECT_NEAR(y, 5.0, 1e-12);
}

}  // namespace
}  // namespace tovrane
