/*
 * Plane geometry for hatching regions: tolerant comparisons, infinite-line and segment tests,
 * signed distances and offsets, and circle and polygon regions. Lines are handled through slope
 * and y-intercept, with vertical lines taken apart because their slope is infinite. TRegion2D
 * answers bounding-box, containment and line-crossing queries, and THatchPatternLine and
 * THatchPattern parse and transform comma-separated hatch line definitions. HatchRegion combines
 * them: it copies a pattern, rotates and scales it, lays parallel lines over the region's bounding
 * box and cuts each line and dash to the region through the caller's draw callback. Pattern angles
 * are degrees, counter-clockwise.
 */
#include "Geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace tovrane {

namespace {

constexpr double Pi = std::numbers::pi;

}  // namespace

// The tolerance is 1e-12 relative to the smaller magnitude, never less than 1e-12 absolute.
// Example: 1e6 and 1e6 + 1e-7 differ by 1e-7, within 1e-6, so they count as the same; 0 and 1e-11
// do not.
bool TGeometry::Same(double a, double b) {
  return std::fabs(a - b) <= std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
}

// A much tighter absolute test than Same, used for degenerate lengths, areas and distances.
bool TGeometry::IsZero(double v) { return std::fabs(v) <= 1e-16; }

void TGeometry::TranslatePoint2D(TPoint2D& point, const TPoint2D& trans) {
  point.X += trans.X;
  point.Y += trans.Y;
}

double TGeometry::DistanceBetweenPoints2D(const TPoint2D& p1, const TPoint2D& p2) {
  return std::hypot(p2.X - p1.X, p2.Y - p1.Y);
}

void TGeometry::TranslateLine2D(TLine2D& line, const TPoint2D& trans) {
  TranslatePoint2D(line.P1, trans);
  TranslatePoint2D(line.P2, trans);
}

// Both use Same, so nearly vertical or horizontal lines snap to exact angles in LineDirection2D
// and take the infinite-slope path elsewhere.
bool TGeometry::LineIsVertical2D(const TLine2D& line) { return Same(line.P1.X, line.P2.X); }
bool TGeometry::LineIsHorizontal2D(const TLine2D& line) { return Same(line.P1.Y, line.P2.Y); }

// Returns the angle from P1 towards P2 in [0, 2π), and 0 for a zero-length line. Example: (0,0) to
// (0,-1) is vertical with dy < 0, so 3π/2; atan2 results below 0 are moved up by 2π.
double TGeometry::LineDirection2D(const TLine2D& line) {
  const double dx = line.P2.X - line.P1.X;
  const double dy = line.P2.Y - line.P1.Y;
  if (IsZero(dx) && IsZero(dy)) {
    return 0.0;
  }
  if (LineIsVertical2D(line)) {
    return dy >= 0.0 ? Pi / 2.0 : 3.0 * Pi / 2.0;
  }
  if (LineIsHorizontal2D(line)) {
    return dx >= 0.0 ? 0.0 : Pi;
  }
  const double a = std::atan2(dy, dx);
  return a < 0.0 ? a + 2.0 * Pi : a;
}

// Vertical lines have infinite slope and intercept; callers test LineIsVertical2D before using
// either in arithmetic.
double TGeometry::LineSlope2D(const TLine2D& line) {
  if (LineIsVertical2D(line)) {
    return std::numeric_limits<double>::infinity();
  }
  return (line.P2.Y - line.P1.Y) / (line.P2.X - line.P1.X);
}

double TGeometry::LineYIntercept2D(const TLine2D& line) {
  if (LineIsVertical2D(line)) {
    return std::numeric_limits<double>::infinity();
  }
  return line.P1.Y - LineSlope2D(line) * line.P1.X;
}

// Parallel means both vertical, or neither and with slopes that are Same; the direction of travel
// does not matter.
bool TGeometry::LinesAreParallel2D(const TLine2D& l1, const TLine2D& l2) {
  const bool v1 = LineIsVertical2D(l1);
  const bool v2 = LineIsVertical2D(l2);
  return (v1 && v2) || (!v1 && !v2 && Same(LineSlope2D(l1), LineSlope2D(l2)));
}

// Compares the infinite lines, not the segments: parallel and sharing the x of a vertical line or
// the y-intercept.
bool TGeometry::LinesAreEqual2D(const TLine2D& l1, const TLine2D& l2) {
  if (!LinesAreParallel2D(l1, l2)) {
    return false;
  }
  if (LineIsVertical2D(l1)) {
    return Same(l1.P1.X, l2.P1.X);
  }
  return Same(LineYIntercept2D(l1), LineYIntercept2D(l2));
}

// Intersects the infinite lines. Coincident lines report true with l1.P1 as the point; distinct
// parallel lines report false and leave p untouched. A vertical line fixes x, and the other line's
// equation gives y.
bool TGeometry::LinesIntersect2D(const TLine2D& l1, const TLine2D& l2, TPoint2D& p) {
  if (LinesAreEqual2D(l1, l2)) {
    p = l1.P1;
    return true;
  }
  if (LinesAreParallel2D(l1, l2)) {
    return false;
  }
  if (LineIsVertical2D(l1)) {
    p = {l1.P1.X, LineYIntercept2D(l2) + LineSlope2D(l2) * l1.P1.X};
  } else if (LineIsVertical2D(l2)) {
    p = {l2.P1.X, LineYIntercept2D(l1) + LineSlope2D(l1) * l2.P1.X};
  } else {
    const double m1 = LineSlope2D(l1), b1 = LineYIntercept2D(l1);
    const double m2 = LineSlope2D(l2), b2 = LineYIntercept2D(l2);
    // From m1 x + b1 = m2 x + b2. Example: y = x and y = -x + 2 give x = (2 - 0) / (1 + 1) = 1 and
    // the point (1, 1).
    const double x = (b2 - b1) / (m1 - m2);
    p = {x, b1 + m1 * x};
  }
  return true;
}

// p is written whenever the lines meet, even when the point then falls outside either segment and
// false is returned.
bool TGeometry::LineSegmentsIntersect2D(const TLine2D& s1, const TLine2D& s2, TPoint2D& p) {
  return LinesIntersect2D(s1, s2, p) && PointOnLineSegment2D(p, s1) && PointOnLineSegment2D(p, s2);
}

bool TGeometry::PointOnLine2D(const TPoint2D& p, const TLine2D& line) {
  if (LineIsVertical2D(line)) {
    return Same(p.X, line.P1.X);
  }
  return Same(LineSlope2D(line) * p.X + LineYIntercept2D(line), p.Y);
}

// The point must be on the infinite line and within the segment's x and y ranges, each bound
// inclusive up to Same.
bool TGeometry::PointOnLineSegment2D(const TPoint2D& point, const TLine2D& line) {
  auto within = [](double v, double a, double b) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    return (v > lo || Same(v, lo)) && (v < hi || Same(v, hi));
  };
  return PointOnLine2D(point, line) && within(point.X, line.P1.X, line.P2.X) && within(point.Y, line.P1.Y, line.P2.Y);
}

// Signed: positive when p lies left of the direction P1 to P2. Example: line (0,0)-(1,0) and p
// (0,2) give (1 * 2 - 0) / 1 = 2. A zero-length line gives the unsigned distance to P1, and
// results within 1e-16 of zero become exactly 0, which Contains relies on.
double TGeometry::PointToLineDistance2D(const TPoint2D& p, const TLine2D& line) {
  const double dx = line.P2.X - line.P1.X;
  const double dy = line.P2.Y - line.P1.Y;
  const double length = std::hypot(dx, dy);
  if (IsZero(length)) {
    return DistanceBetweenPoints2D(p, line.P1);
  }
  const double d = (dx * (p.Y - line.P1.Y) - dy * (p.X - line.P1.X)) / length;
  return IsZero(d) ? 0.0 : d;
}

// Shifts the line xOffset along its direction and |yOffset| sideways, to the left when yOffset ≥ 0
// and to the right otherwise. Example: (0,0)-(1,0) with yOffset -2 gives side -π/2 and shift (0,
// -2).
TLine2D TGeometry::OffsetLine2D(const TLine2D& line, double xOffset, double yOffset) {
  const double a = LineDirection2D(line);
  const double side = a + (yOffset >= 0.0 ? Pi / 2.0 : -Pi / 2.0);
  const TPoint2D shift{xOffset * std::cos(a) + std::fabs(yOffset) * std::cos(side),
                       xOffset * std::sin(a) + std::fabs(yOffset) * std::sin(side)};
  TLine2D out = line;
  TranslateLine2D(out, shift);
  return out;
}

// Moves the circle's centre to the origin, then solves x² + y² = r² with the line: a vertical line
// gives x directly, and y = m x + b gives (m² + 1) x² + 2 b m x + (b² - r²) = 0. The points lie on
// the infinite line; a tangent gives two equal points, and false leaves both outputs untouched.
bool TGeometry::LineCircleIntersect2D(const TLine2D& line, const TCircle2D& circle, TPoint2D& intersection1,
                                      TPoint2D& intersection2) {
  TLine2D l = line;
  TranslateLine2D(l, {-circle.C.X, -circle.C.Y});
  const double r2 = circle.R * circle.R;
  if (LineIsVertical2D(l)) {
    const double x = l.P1.X;
    const double arg = r2 - x * x;
    if (arg < 0.0) {
      return false;
    }
    intersection1 = {x, std::sqrt(arg)};
    intersection2 = {x, -std::sqrt(arg)};
  } else {
    const double m = LineSlope2D(l);
    const double b = LineYIntercept2D(l);
    const double A = m * m + 1.0, B = 2.0 * b * m, C = b * b - r2;
    const double arg = B * B - 4.0 * A * C;
    if (arg < 0.0) {
      return false;
    }
    const double x1 = (std::sqrt(arg) - B) / (2.0 * A);
    const double x2 = (-std::sqrt(arg) - B) / (2.0 * A);
    intersection1 = {x1, m * x1 + b};
    intersection2 = {x2, m * x2 + b};
  }
  TranslatePoint2D(intersection1, circle.C);
  TranslatePoint2D(intersection2, circle.C);
  return true;
}

// Shoelace sums over the first n vertices, wrapping to v[0]; a2 is twice the signed area, hence
// division by 3 a2. A zero area returns a default point. Example: the square (0,0), (2,0), (2,2),
// (0,2) gives a2 = 8, cx = cy = 24 and the centroid (1, 1).
TPoint2D TGeometry::PolygonCentroid2D(int n, const TPoint2DArray& v) {
  double a2 = 0.0, cx = 0.0, cy = 0.0;
  for (int i = 0; i < n; ++i) {
    const TPoint2D& p = v[static_cast<std::size_t>(i)];
    const TPoint2D& q = v[static_cast<std::size_t>((i + 1) % n)];
    const double c = p.X * q.Y - q.X * p.Y;
    a2 += c;
    cx += (p.X + q.X) * c;
    cy += (p.Y + q.Y) * c;
  }
  if (IsZero(a2)) {
    return {};
  }
  return {cx / (3.0 * a2), cy / (3.0 * a2)};
}

// --- Regions -----------------------------------------------------------------

TRegion2D::TRegion2D(int n, const TPoint2DArray& v) : FRegionType(TRegionType::rtPolygon) {
  // n is clamped to the points given: a negative n gives an empty polygon and n = 5 with three
  // points keeps three, so later loops over n stay within v.
  FPolygon.n = n;
  FPolygon.v.assign(v.begin(), v.begin() + std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), v.size()));
  FPolygon.n = static_cast<int>(FPolygon.v.size());
}

TRegion2D::TRegion2D(double x, double y, double r) : FRegionType(TRegionType::rtCircle), FCircle{{x, y}, r} {}

// p1 is the upper left (least X, greatest Y) and p2 the lower right; an empty polygon gives two
// default points.
void TRegion2D::BoundingRectangle(TPoint2D& p1, TPoint2D& p2) const {
  if (FRegionType == TRegionType::rtCircle) {
    p1 = {FCircle.C.X - FCircle.R, FCircle.C.Y + FCircle.R};
    p2 = {FCircle.C.X + FCircle.R, FCircle.C.Y - FCircle.R};
    return;
  }
  if (FPolygon.v.empty()) {
    p1 = p2 = {};
    return;
  }
  p1 = {FPolygon.v[0].X, FPolygon.v[0].Y};
  p2 = p1;
  for (const auto& v : FPolygon.v) {
    p1.X = std::min(p1.X, v.X);
    p1.Y = std::max(p1.Y, v.Y);
    p2.X = std::max(p2.X, v.X);
    p2.Y = std::min(p2.Y, v.Y);
  }
}

// A circle defers to the infinite-line circle test. For a polygon the line must cross edges
// exactly twice, and lying along an edge gives false at once. A line through a vertex meets both
// edges there, so that vertex counts twice; further crossings overwrite p2 and make the result
// false.
bool TRegion2D::LineIntersect(const TLine2D& line, TPoint2D& p1, TPoint2D& p2) const {
  if (FRegionType == TRegionType::rtCircle) {
    return TGeometry::LineCircleIntersect2D(line, FCircle, p1, p2);
  }
  int found = 0;
  const int n = FPolygon.n;
  for (int i = 0; i < n; ++i) {
    const TLine2D edge{FPolygon.v[static_cast<std::size_t>(i)], FPolygon.v[static_cast<std::size_t>((i + 1) % n)]};
    if (TGeometry::LinesAreEqual2D(line, edge)) {
      return false;
    }
    TPoint2D p;
    if (TGeometry::LinesIntersect2D(line, edge, p) && TGeometry::PointOnLineSegment2D(p, edge)) {
      (found == 0 ? p1 : p2) = p;
      ++found;
    }
  }
  return found == 2;
}

// A point on the circle's rim counts as inside. A polygon point is inside only when strictly on
// the same side of every edge as the centroid is of the first edge; points on an edge are outside,
// and fewer than three vertices hold nothing.
bool TRegion2D::Contains(const TPoint2D& p) const {
  if (FRegionType == TRegionType::rtCircle) {
    return TGeometry::DistanceBetweenPoints2D(p, FCircle.C) <= FCircle.R;
  }
  const int n = FPolygon.n;
  if (n < 3) {
    return false;
  }
  const TPoint2D centroid = TGeometry::PolygonCentroid2D(n, FPolygon.v);
  const TLine2D first{FPolygon.v[0], FPolygon.v[1]};
  const bool left = TGeometry::PointToLineDistance2D(centroid, first) > 0.0;
  for (int i = 0; i < n; ++i) {
    const TLine2D edge{FPolygon.v[static_cast<std::size_t>(i)], FPolygon.v[static_cast<std::size_t>((i + 1) % n)]};
    const double d = TGeometry::PointToLineDistance2D(p, edge);
    if (d == 0.0 || (d > 0.0) != left) {
      return false;
    }
  }
  return true;
}

// --- Patterns ------------------------------------------------------------------

THatchPatternLine::THatchPatternLine(const std::string& definition) {
  // Fields are split on commas and only truly empty fields are dropped, so ",," reads as one
  // separator; blanks around a field are trimmed when it is read.
  std::vector<std::string> fields;
  std::string field;
  for (char c : definition) {
    if (c == ',') {
      if (!field.empty()) {
        fields.push_back(field);
        field.clear();
      }
    } else {
      field += c;
    }
  }
  if (!field.empty()) {
    fields.push_back(field);
  }
  auto number = [](std::string text, double& v) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
      return false;
    }
    text = text.substr(start);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.pop_back();
    }
    // from_chars does not take a leading '+' or a bare ".5"-style number with
    // a sign before the point in every library: accept both here.
    std::string s = text;
    if (!s.empty() && s[0] == '+') {
      s.erase(0, 1);
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
  };
  // Fields go in order to the angle, origin X and Y, and offset X and Y; every field after the
  // fifth is a dash length. Example: "45, 0,0, 0,.125" sets angle 45, origin (0,0), offset (0,
  // 0.125) and no dashes.
  double* targets[] = {&FAngle, &FOrigin.X, &FOrigin.Y, &FOffset.X, &FOffset.Y};
  const double defaults[] = {0.0, 0.0, 0.0, 0.0, 0.125};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    double v = 0.0;
    if (!number(fields[i], v)) {
      // A bad field among the first five resets that value to its default; a bad dash is dropped
      // along with every field after it.
      if (i < 5) {
        *targets[i] = defaults[i];
      }
      return;  // the remaining fields keep their defaults
    }
    if (i < 5) {
      *targets[i] = v;
    } else {
      FDashes.push_back(v);
    }
  }
}

// The angle wraps into [0, 360] and the origin turns anAngle degrees counter-clockwise about
// origin; the offset stays, as HatchRegion measures it along and across the line's own direction.
void THatchPatternLine::Rotate(double anAngle, const TPoint2D& origin) {
  FAngle += anAngle;
  while (FAngle < 0.0) FAngle += 360.0;
  while (FAngle > 360.0) FAngle -= 360.0;
  const double a = anAngle * Pi / 180.0;
  const double dx = FOrigin.X - origin.X, dy = FOrigin.Y - origin.Y;
  FOrigin = {origin.X + dx * std::cos(a) - dy * std::sin(a), origin.Y + dx * std::sin(a) + dy * std::cos(a)};
}

// Origin, offset and dashes all scale by aScale about origin, and the angle is unchanged. Example:
// scale 2 turns a 0.125 spacing into 0.25.
void THatchPatternLine::Scale(double aScale, const TPoint2D& origin) {
  FOrigin = {origin.X + (FOrigin.X - origin.X) * aScale, origin.Y + (FOrigin.Y - origin.Y) * aScale};
  FOffset = {FOffset.X * aScale, FOffset.Y * aScale};
  for (double& d : FDashes) {
    d *= aScale;
  }
}

THatchPattern::THatchPattern(const std::vector<std::string>& definitions) {
  for (const auto& d : definitions) {
    FLines.emplace_back(d);
  }
}

// Rotation and scaling pivot on the first line's origin, so the lines keep their places relative
// to each other and that origin stays put.
void THatchPattern::Rotate(double anAngle) {
  if (FLines.empty()) return;
  const TPoint2D origin = FLines[0].Origin();
  for (auto& l : FLines) l.Rotate(anAngle, origin);
}

void THatchPattern::Scale(double aScale) {
  if (FLines.empty()) return;
  const TPoint2D origin = FLines[0].Origin();
  for (auto& l : FLines) l.Scale(aScale, origin);
}

// Built once on first call; an index outside the list returns a default-constructed pattern.
const THatchPattern& NamedHatchPattern(int index) {
  static const std::vector<THatchPattern> patterns = {
      THatchPattern({"45, 0,0, 0,.125"}),
      THatchPattern({"0, 0,0, .25,.25, .25,-.25", "0, 0,.09375, .25,.25, .25,-.25", "0, 0,.1875, .25,.25, .25,-.25",
                     "90, .03125,.21875, .25,.25, .25,-.25", "90, .125,.21875, .25,.25, .25,-.25",
                     "90, .21875,.21875, .25,.25, .25,-.25"}),
      THatchPattern({"0, 0,0, .5,.25, .25,-.25,0.001,-.25,0.001,-.25"}),
      THatchPattern({"50,      0,0,      4.12975034,-5.89789472,       0.75,-8.25",
                     "355,     0,0,     -2.03781207,7.37236840,        0.60,-6.6",
                     "100.4514, 0.5977168,-0.0522934, 5.7305871,-6.9397673, 0.6374019,-7.01142112",
                     "46.1842, 0,2,      6.19462551,-8.84684208,       1.125,-12.375",
                     "96.6356, 0.88936745,1.86206693, 8.59588071,-10.40965104, 0.95610288,-10.51713",
                     "351.1842, 0,2,     7.74328189,11.0585526,        0.9,-9.9",
                     "21,      1,1.5,    4.12975034,-5.89789472,       0.75,-8.25",
                     "326,     1,1.5,   -2.03781207,7.37236840,        0.60,-6.6",
                     "71.4514, 1.49742233,1.16448394, 5.7305871,-6.9397673, 0.6374019,-7.01142112",
                     "37.5,    0,0,      2.123,2.567,                  0.001,-6.52,0.01,-6.7,0.001,-6.625",
                     "7.5,     0,0,      3.123,3.567,                  0.001,-3.82,0.01,-6.37,0.001,-2.525",
                     "-32.5,  -2.23,0,   4.6234,2.678,                 0.001,-2.5,0.01,-7.8,0.001,-10.35",
                     "-42.5,  -3.23,0,   3.6234,4.678,                 0.001,-3.25,0.01,-5.18,0.001,-7.35"}),
      THatchPattern({"37.5,   0,0,       1.123,1.567,                  0,-1.52,0,-1.7,0,-1.625",
                     "7.5,    0,0,       2.123,2.567,                  0,-.82,0,-1.37,0,-.525",
                     "-32.5, -1.23,0,    2.6234,1.678,                 0,-.5,0,-1.8,0,-2.35",
                     "-42.5, -1.23,0,    1.6234,2.678,                 0,-.25,0,-1.18,0,-1.35"}),
  };
  static const THatchPattern fallback;
  return index >= 0 && index < static_cast<int>(patterns.size()) ? patterns[static_cast<std::size_t>(index)] : fallback;
}

// --- Hatching ------------------------------------------------------------------

namespace {

// Draws the part of the step a-b that lies in the region.
void DrawClipped(const TRegion2D& region, const TPoint2D& a, const TPoint2D& b,
                 const std::function<void(const TPoint2D&, const TPoint2D&)>& draw) {
  // Both ends inside: the whole step. Both outside: nothing, even when the step passes through the
  // region. One end inside: the step is cut where it leaves the region.
  const bool ina = region.Contains(a);
  const bool inb = region.Contains(b);
  if (ina && inb) {
    draw(a, b);
    return;
  }
  if (!ina && !inb) {
    return;
  }
  const TPoint2D& in = ina ? a : b;
  const TLine2D step{a, b};
  TPoint2D p;
  if (region.RegionType() == TRegionType::rtCircle) {
    TPoint2D p1, p2;
    if (TGeometry::LineCircleIntersect2D(step, region.Circle(), p1, p2)) {
      // Of the two crossings of the step's line with the circle, the one on the step is the exit;
      // p2 is taken when p1 is not on it.
      draw(in, TGeometry::PointOnLineSegment2D(p1, step) ? p1 : p2);
    }
    return;
  }
  const auto& poly = region.Polygon();
  // The first edge the step crosses gives the cut; with no crossing found nothing is drawn.
  for (int i = 0; i < poly.n; ++i) {
    const TLine2D edge{poly.v[static_cast<std::size_t>(i)], poly.v[static_cast<std::size_t>((i + 1) % poly.n)]};
    if (TGeometry::LineSegmentsIntersect2D(step, edge, p)) {
      draw(in, p);
      return;
    }
  }
}

}  // namespace

// For each line of a copied, rotated and scaled pattern, the lines of its family are laid k
// spacings apart across the region's bounding box, cut to the region and then cut into dashes;
// draw receives the two ends of each visible piece.
void HatchRegion(const TRegion2D& region, const THatchPattern& named, double scale, double angle,
                 const std::function<void(const TPoint2D&, const TPoint2D&)>& draw) {
  // The copy leaves the shared named pattern unchanged; rotation and scaling about the same pivot
  // give the same result in either order.
  THatchPattern pattern = named;
  pattern.Rotate(angle);
  pattern.Scale(scale);
  TPoint2D ul, lr;
  region.BoundingRectangle(ul, lr);
  const TPoint2D corners[] = {ul, {lr.X, ul.Y}, lr, {ul.X, lr.Y}};
  for (int f = 0; f < pattern.NumLines(); ++f) {
    const THatchPatternLine& L = pattern.Line(f);
    // The angle is brought into [-0.001, 359.999) before use, so 360 reads as 0.
    double a = L.Angle();
    while (a < 0.0 - 0.001) a += 360.0;
    while (a > 360.0 - 0.001) a -= 360.0;
    const double rad = a * Pi / 180.0;
    const TLine2D base{L.Origin(), {L.Origin().X + std::cos(rad), L.Origin().Y + std::sin(rad)}};
    // Dash entries count by magnitude: positive ones are drawn, negative ones are gaps and zero
    // ones are drawn as points.
    double dashSum = 0.0;
    for (int i = 0; i < L.NumDashes(); ++i) dashSum += std::fabs(L.Dash(i));
    const bool dashed = L.NumDashes() > 0 && dashSum > 0.0;  // an all-zero dash list draws continuous lines

    // Line k lies k * |offset Y| to the left of the base line when k > 0 and to its right when k <
    // 0, slid along it by the matching multiple of offset X; flipping both when offset Y is
    // negative keeps that side rule, because OffsetLine2D takes the side from the sign of across
    // alone.
    auto drawFamilyLine = [&](long k) {
      double along = k * L.Offset().X;
      double across = k * L.Offset().Y;
      if (L.Offset().Y < 0.0) {
        along = -along;
        across = -across;
      }
      const TLine2D line = TGeometry::OffsetLine2D(base, along, across);
      TPoint2D p1, p2;
      // Lines that do not cross the region in exactly two points are skipped.
      if (!region.LineIntersect(line, p1, p2)) {
        return;
      }
      if (!dashed) {
        draw(p1, p2);
        return;
      }
      // Dash positions are measured along the line from its own shifted start S, so each family
      // line starts its dash cycle there.
      const TPoint2D S = line.P1;
      const double ux = std::cos(rad), uy = std::sin(rad);
      auto position = [&](const TPoint2D& p) { return (p.X - S.X) * ux + (p.Y - S.Y) * uy; };
      auto at = [&](double s) { return TPoint2D{S.X + s * ux, S.Y + s * uy}; };
      const double s1 = position(p1), s2 = position(p2);
      // Walks the dash cycle forwards from S, drawing each drawn entry's overlap with start..end.
      // Example: dashes 0.5, -0.25 over 0.6 to 1.6 draw 0.75 to 1.25 and 1.5 to 1.6, the first
      // dash at 0 to 0.5 lying before start.
      auto forwards = [&](double start, double end) {
        double s = 0.0;
        int i = 0;
        while (s < end) {
          const double dash = L.Dash(i);
          const double next = s + std::fabs(dash);
          if (next > start && dash >= 0.0) {
            const double from = std::max(s, start), to = std::min(next, end);
            if (to >= from) DrawClipped(region, at(from), at(to), draw);
          }
          s = next;
          i = (i + 1) % L.NumDashes();
        }
      };
      // The same cycle run backwards from S, last entry first, for the part of the line behind S.
      auto backwards = [&](double start, double end) {  // start > end, both <= 0
        double s = 0.0;
        int i = L.NumDashes() - 1;
        while (s > end) {
          const double dash = L.Dash(i);
          const double next = s - std::fabs(dash);
          if (next < start && dash >= 0.0) {
            const double from = std::min(s, start), to = std::max(next, end);
            if (from >= to) DrawClipped(region, at(from), at(to), draw);
          }
          s = next;
          i = (i - 1 + L.NumDashes()) % L.NumDashes();
        }
      };
      // When the crossings lie on both sides of S the walk goes out from S both ways, so the
      // dashes stay in phase across S.
      if (s1 >= 0.0 && s2 >= 0.0) {
        forwards(std::min(s1, s2), std::max(s1, s2));
      } else if (s1 < 0.0 && s2 < 0.0) {
        backwards(std::max(s1, s2), std::min(s1, s2));
      } else {
        forwards(0.0, std::max(s1, s2));
        backwards(0.0, std::min(s1, s2));
      }
    };

    // An offset Y of zero means a single line through the origin.
    if (TGeometry::IsZero(L.Offset().Y)) {
      drawFamilyLine(0);
      continue;
    }
    // The signed distances of the bounding box's corners from the base line bound the family: k
    // runs from floor(lo / spacing) to ceil(hi / spacing). Example: corners at -0.3 and 1.1 with
    // spacing 0.25 give k from -2 to 5.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& c : corners) {
      const double d = TGeometry::PointToLineDistance2D(c, base);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    const double spacing = std::fabs(L.Offset().Y);
    const long first = static_cast<long>(std::floor(lo / spacing));
    const long last = static_cast<long>(std::ceil(hi / spacing));
    // A family needing a million lines or more is not drawn at all, as the limit holds or fails
    // for the whole range before the first line.
    for (long k = first; k <= last && last - first < 1000000; ++k) {
      drawFamilyLine(k);
    }
  }
}

}  // namespace tovrane
