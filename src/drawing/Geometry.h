// Plane geometry for the installation diagram: points, infinite lines and
// segments, circles, regions (a polygon or a circle) and hatch patterns in
// the PAT line format, with the hatch filler that covers a region with a
// pattern's lines. World coordinates with the y axis up; angles counter-
// clockwise from the positive x axis.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tovrane {

struct TPoint2D {
  double X = 0.0, Y = 0.0;
};
using TPoint2DArray = std::vector<TPoint2D>;

struct TLine2D {
  TPoint2D P1, P2;
};

struct TCircle2D {
  TPoint2D C;
  double R = 0.0;
};

struct TPolygon2D {
  int n = 0;
  TPoint2DArray v;
};

enum class TRegionType { rtPolygon = 0, rtCircle = 1 };

class TGeometry {
 public:
  // Same values within 1e-12 relative (or absolute near zero); zero within 1e-16.
  static bool Same(double a, double b);
  static bool IsZero(double v);

  static TPoint2D MakePoint(double x, double y) { return {x, y}; }
  static void TranslatePoint2D(TPoint2D& point, const TPoint2D& trans);
  static double DistanceBetweenPoints2D(const TPoint2D& p1, const TPoint2D& p2);
  static TLine2D MakeLine(const TPoint2D& p1, const TPoint2D& p2) { return {p1, p2}; }
  static void TranslateLine2D(TLine2D& line, const TPoint2D& trans);
  static bool LineIsVertical2D(const TLine2D& line);
  static bool LineIsHorizontal2D(const TLine2D& line);
  static double LineDirection2D(const TLine2D& line);
  static double LineSlope2D(const TLine2D& line);
  static double LineYIntercept2D(const TLine2D& line);
  static bool LinesAreParallel2D(const TLine2D& l1, const TLine2D& l2);
  static bool LinesAreEqual2D(const TLine2D& l1, const TLine2D& l2);
  static bool LinesIntersect2D(const TLine2D& l1, const TLine2D& l2, TPoint2D& p);
  static bool LineSegmentsIntersect2D(const TLine2D& s1, const TLine2D& s2, TPoint2D& p);
  static bool PointOnLine2D(const TPoint2D& p, const TLine2D& line);
  static bool PointOnLineSegment2D(const TPoint2D& point, const TLine2D& line);
  // Signed: positive to the left of the direction P1 to P2.
  static double PointToLineDistance2D(const TPoint2D& p, const TLine2D& line);
  static TLine2D OffsetLine2D(const TLine2D& line, double xOffset, double yOffset);
  static TCircle2D MakeCircle(double x, double y, double r) { return {{x, y}, r}; }
  static bool LineCircleIntersect2D(const TLine2D& line, const TCircle2D& circle, TPoint2D& intersection1,
                                    TPoint2D& intersection2);
  static TPoint2D PolygonCentroid2D(int n, const TPoint2DArray& v);
};

class TRegion2D {
 public:
  TRegion2D(int n, const TPoint2DArray& v);
  TRegion2D(double x, double y, double r);

  TRegionType RegionType() const { return FRegionType; }
  const TPolygon2D& Polygon() const { return FPolygon; }
  const TCircle2D& Circle() const { return FCircle; }

  // Upper-left (min X, max Y) and lower-right (max X, min Y) corners.
  void BoundingRectangle(TPoint2D& p1, TPoint2D& p2) const;
  // Where an infinite line enters and leaves the region.
  bool LineIntersect(const TLine2D& line, TPoint2D& p1, TPoint2D& p2) const;
  // A point strictly inside (a convex polygon, or the circle including its edge).
  bool Contains(const TPoint2D& p) const;

 private:
  TRegionType FRegionType;
  TPolygon2D FPolygon;
  TCircle2D FCircle;
};

class THatchPatternLine {
 public:
  THatchPatternLine() = default;
  // One line family in the PAT format: angle, x-origin, y-origin, delta-x,
  // delta-y, dash lengths; fields from a malformed one on keep their defaults.
  explicit THatchPatternLine(const std::string& definition);

  double Angle() const { return FAngle; }
  const TPoint2D& Origin() const { return FOrigin; }
  const TPoint2D& Offset() const { return FOffset; }
  int NumDashes() const { return static_cast<int>(FDashes.size()); }
  double Dash(int i) const { return FDashes.at(static_cast<std::size_t>(i)); }

  void Rotate(double anAngle, const TPoint2D& origin);
  void Scale(double aScale, const TPoint2D& origin);

 private:
  double FAngle = 0.0;
  TPoint2D FOrigin{0.0, 0.0};
  TPoint2D FOffset{0.0, 0.125};
  std::vector<double> FDashes;
};

class THatchPattern {
 public:
  THatchPattern() : FLines(1) {}
  explicit THatchPattern(const std::vector<std::string>& definitions);

  int NumLines() const { return static_cast<int>(FLines.size()); }
  const THatchPatternLine& Line(int i) const { return FLines.at(static_cast<std::size_t>(i)); }
  void Rotate(double anAngle);
  void Scale(double aScale);

 private:
  std::vector<THatchPatternLine> FLines;
};

// The five named patterns of the diagram, by index (any other index: one
// default line family).
enum THatchPatternIndex { hpAnsi31 = 0, hpEarth = 1, hpMudSt = 2, hpArConc = 3, hpArSand = 4 };
const THatchPattern& NamedHatchPattern(int index);

// Covers the region with the pattern (rotated, then scaled, about the origin
// of its first line), calling draw for every visible segment.
void HatchRegion(const TRegion2D& region, const THatchPattern& pattern, double scale, double angle,
                 const std::function<void(const TPoint2D&, const TPoint2D&)>& draw);

}  // namespace tovrane
