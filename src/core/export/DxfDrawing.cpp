// What the DXF installation drawing holds: the trench or embankment outline,
// the ground, the pipe, and hatched zones for the pipe wall, bed, haunch,
// side and overlay zones, the backfill and the natural ground. Every hatch
// boundary is made of lines and circles written as entities.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "calc/Calc.h"
#include "util/Rounding.h"
#include "export/DxfOut.h"

namespace tovrane {

namespace {

using TItems = std::vector<TDxfPatternItem>;

// Pattern lines: angle, base point, offset, dashes; stored as DXF items.
struct TPatternLine {
  double angle, baseX, baseY, offsetX, offsetY;
  std::vector<double> dashes;
};

TItems Pattern(const std::vector<TPatternLine>& lines) {
  TItems items{{78, static_cast<double>(lines.size())}};
  for (const auto& l : lines) {
    items.push_back({53, l.angle});
    items.push_back({43, l.baseX});
    items.push_back({44, l.baseY});
    items.push_back({45, l.offsetX});
    items.push_back({46, l.offsetY});
    items.push_back({79, static_cast<double>(l.dashes.size())});
    for (double d : l.dashes) {
      items.push_back({49, d});
    }
  }
  return items;
}

const TItems& ConcretePattern() {
  static const TItems items = Pattern({
      {50, 0, 0, 182.184669, -15.939086, {19.05, -209.5}},
      {355, 0, 0, -35.242826, 191.056643, {15.24, -167.64}},
      {100.451, 15.182, -1.32825, 146.942502, 175.116688, {16.19, -178.09}},
      {46.1842, 0, 50.8, 271.079041, -42.042328, {28.575, -314.325}},
      {96.6356, 22.5899, 47.2965, 237.404234, 247.425556, {24.285, -267.135}},
      {351.184, 0, 50.8, 237.404606, 247.425118, {22.86, -251.46}},
      {21, 25.4, 38.1, 151.614880, -102.265519, {19.05, -209.55}},
      {326, 25.4, 38.1, 61.802028, 184.187966, {15.24, -167.64}},
      {71.4514, 38.0345, 29.5779, 213.416491, 81.922858, {16.19, -178.09}},
      {37.5, 0, 0, 3.088603, 84.555039, {0, -165.608, 0, -170.18, 0, -168.275}},
      {7.5, 0, 0, 66.819663, 100.180575, {0, -97.028, 0, -161.798, 0, -64.135}},
      {327.5, -56.642, 0, 135.590595, -5.728744, {0, -63.5, 0, -198.12, 0, -262.89}},
      {317.5, -82.042, 0, 148.129181, 25.426491, {0, -82.55, 0, -131.572, 0, -186.69}},
  });
  return items;
}
const TItems& BedPattern() {
  static const TItems items = Pattern({{45, 0, 0, -17.9605, 17.9605, {}}});
  return items;
}
const TItems& HaunchPattern() {
  static const TItems items = Pattern({{135, 0, 0, -56.1266, -56.1266, {}}});
  return items;
}
const TItems& SidePattern() {
  static const TItems items = Pattern({{0, 0, 0, 0, 39.6876, {}}});
  return items;
}
const TItems& OverlayPattern() {
  static const TItems items = Pattern({{45, 0, 0, -56.1266, 56.1266, {}}});
  return items;
}
const TItems& BackfillPattern() {
  static const TItems items = Pattern({{0, 0, 0, 203.2, 101.6, {101.6, -101.6, 0, -101.6, 0, -101.6}}});
  return items;
}
const TItems& NaturalGroundPattern() {
  static const TItems items = Pattern({
      {45, 0, 0, 0, 8.980256, {6.35, -6.35}},
      {45, -1.683798, 1.683798, 0, 8.980256, {6.35, -6.35}},
      {45, -3.367596, 3.367596, 0, 8.980256, {6.35, -6.35}},
      {135, -3.367596, 4.490128, -8.980256, 0, {6.35, -6.35}},
      {135, -1.683798, 6.173926, -8.980256, 0, {6.35, -6.35}},
      {135, 0, 7.857724, -8.980256, 0, {6.35, -6.35}},
  });
  return items;
}

// Bulge of the clockwise arc of a circle about (cx, cy) from p to q.
double ClockwiseBulge(double cx, double cy, double px, double py, double qx, double qy) {
  double sweep = std::atan2(py - cy, px - cx) - std::atan2(qy - cy, qx - cx);
  while (sweep <= 0.0) {
    sweep += 2.0 * std::numbers::pi;
  }
  while (sweep > 2.0 * std::numbers::pi) {
    sweep -= 2.0 * std::numbers::pi;
  }
  return -std::tan(sweep / 4.0);
}

constexpr const char* Layer = "0";

// The geometry of one drawing, in mm from the left end of the trench base.
class TDrawing {
 public:
  TDrawing(TDxfExporter& w, const TDesign& design) : W_(w), D(design.Data()) {
    const TCalculator& calc = TCalculator::GetInstance();
    condition = D.InstallationCondition();
    od = D.OutsideDiameter();
    W = (condition == ConditionCode::TrenchSlopingFromBase ? D.AlternateWidth() : D.TrenchWidth()) * 1000.0;
    bed = calc.BedZoneDepth(TSupportType{D.SupportType()}, od);
    hz = calc.HaunchZoneDepth(TSupportType{D.SupportType()}, od);
    sz = calc.SideZoneDepth(TSupportType{D.SupportType()}, od);
    r = od / 2.0;
    ri = od / 2.0 - D.WallThickness();
    cx = W / 2.0;
    cy = bed + r;
    yh = bed + hz;
    ys = yh + sz;
    yo = bed + od + std::min(D.HeightOfFill() * 1000.0, 300.0);
    G = bed + od + D.HeightOfFill() * 1000.0;
    bh = HalfChord(yh);
    bs = HalfChord(ys);
    s = D.SlopeOfWall() > 0.0 ? D.SlopeOfWall() : 1.0;
    yc = bed + od;
    scales = TDxfExporter::HatchScales(D.NominalDiameter());
    t = 4.0 * scales.Ns;
    // Barrels side by side, their clear spacing apart, centred in the width.
    TPipeLayout pipes = PipeLayoutOf(D);
    pipes.MultipleBarrels = pipes.MultipleBarrels && condition != ConditionCode::JackingPipe;
    for (int i = 0; i < BarrelCount(pipes); ++i) {
      centres.push_back(cx + BarrelOffset(pipes, i));
    }
  }

  void Draw() {
    switch (condition) {
      case ConditionCode::PositiveProjection:
        DrawPositiveProjection();
        break;
      case ConditionCode::NegativeProjection:
        DrawNegativeProjection();
        break;
      case ConditionCode::JackingPipe:
        DrawJacking();
        break;
      default:
        DrawTrench();
        break;
    }
  }

 private:
  // Half-width of the outer pipe circle at height y.
  double HalfChord(double y) const { return std::sqrt(std::max(r * r - (y - cy) * (y - cy), 0.0)); }

  // The walls of the excavation at height y.
  double Left(double y) const {
    if (condition == ConditionCode::TrenchSlopingFromBase) return -y / s;
    if (condition == ConditionCode::TrenchSlopingFromTop && y > yc) return -(y - yc) / s;
    return 0.0;
  }
  double Right(double y) const { return W - Left(y); }

  // Vertices of a wall run between two heights (the kink of walls sloping
  // from the top of the pipe), not including the end points.
  void Run(TDxfPath& path, bool left, double from, double to) const {
    if (condition == ConditionCode::TrenchSlopingFromTop && (from - yc) * (to - yc) < 0.0) {
      path.vertices.push_back({left ? 0.0 : W, yc, 0.0});
    }
  }
  void Vertex(TDxfPath& path, double x, double y, double b = 0.0) const { path.vertices.push_back({x, y, b}); }
  // An arc of the outer circle of the barrel centred at (c, cy) from (px, py)
  // to the next vertex (qx, qy), clockwise.
  void Arc(TDxfPath& path, double c, double px, double py, double qx, double qy) const {
    path.vertices.push_back({px, py, ClockwiseBulge(c, cy, px, py, qx, qy)});
  }

  // Seed beside the pipe between two heights, halfway between wall and pipe.
  TDxfPoint SideSeed(double y) const { return {(Left(y) + centres.front() - HalfChord(y)) / 2.0, y, 0.0}; }

  void DrawPipe() {
    const double m = std::cos(std::numbers::pi / 4.0) * (r + ri) / 2.0;
    for (double c : centres) {
      const int o = W_.WriteCircle(Layer, c, cy, r);
      const int i = W_.WriteCircle(Layer, c, cy, ri);
      outer.push_back(o);
      TDxfPath op{{{c - r, cy, 1.0}, {c + r, cy, 1.0}}, {o}, {c - m, cy + m, 0.0}};
      TDxfPath ip{{{c - ri, cy, -1.0}, {c + ri, cy, -1.0}}, {i}, op.seed};
      W_.WriteRingHatch("CP", ConcretePattern(), scales.Cp, 0.0, op, ip);
    }
  }

  // Lines at height y from the left wall to the first barrel, between the
  // barrels and from the last barrel to the right wall (half-chord b).
  std::vector<int> ZoneLines(double y, double b) {
    std::vector<int> lines;
    double from = Left(y);
    for (double c : centres) {
      lines.push_back(W_.WriteLine(Layer, from, y, c - b, y));
      from = c + b;
    }
    lines.push_back(W_.WriteLine(Layer, from, y, Right(y), y));
    return lines;
  }

  // Bed, haunch and side zones.
  void DrawZones() {
    const std::size_t n = centres.size();
    bedLine = W_.WriteLine(Layer, Left(bed), bed, Right(bed), bed);
    {
      TDxfPath p;
      Vertex(p, Right(bed), bed);
      Vertex(p, Left(bed), bed);
      Vertex(p, 0.0, 0.0);
      Vertex(p, W, 0.0);
      p.objects = {bedLine, leftWall.front(), bottom, rightWall.front()};
      p.seed = {cx, bed / 2.0, 0.0};
      W_.WriteHatch("BZ", BedPattern(), scales.Bz, 0.0, {p});
    }
    if (D.SupportType() >= SupportCode::H1) {
      haunchLines = ZoneLines(yh, bh);
      std::vector<TDxfPath> paths;
      TDxfPath left;
      Vertex(left, centres.front() - bh, yh);
      Vertex(left, Left(yh), yh);
      Vertex(left, Left(bed), bed);
      Arc(left, centres.front(), centres.front(), bed, centres.front() - bh, yh);
      left.objects = {haunchLines.front(), leftWall.front(), bedLine, outer.front()};
      left.seed = SideSeed(bed + hz / 2.0);
      paths.push_back(left);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        const double a = centres[i];
        const double b = centres[i + 1];
        TDxfPath between;
        Vertex(between, b - bh, yh);
        Arc(between, a, a + bh, yh, a, bed);
        Vertex(between, a, bed);
        Arc(between, b, b, bed, b - bh, yh);
        between.objects = {haunchLines[i + 1], outer[i], bedLine, outer[i + 1]};
        between.seed = {(a + b) / 2.0, bed + hz / 2.0, 0.0};
        paths.push_back(between);
      }
      TDxfPath right;
      Vertex(right, Right(yh), yh);
      Arc(right, centres.back(), centres.back() + bh, yh, centres.back(), bed);
      Vertex(right, centres.back(), bed);
      Vertex(right, Right(bed), bed);
      right.objects = {haunchLines.back(), outer.back(), bedLine, rightWall.front()};
      right.seed = {W - left.seed.x, left.seed.y, 0.0};
      paths.push_back(right);
      W_.WriteHatch("HZ", HaunchPattern(), scales.Hz, 0.0, paths);
    }
    if (D.SupportType() >= SupportCode::HS1) {
      sideLines = ZoneLines(ys, bs);
      std::vector<TDxfPath> paths;
      TDxfPath left;
      Vertex(left, centres.front() - bs, ys);
      Vertex(left, Left(ys), ys);
      Vertex(left, Left(yh), yh);
      Arc(left, centres.front(), centres.front() - bh, yh, centres.front() - r, cy);
      Arc(left, centres.front(), centres.front() - r, cy, centres.front() - bs, ys);
      left.objects = {sideLines.front(), leftWall.front(), haunchLines.front(), outer.front()};
      left.seed = SideSeed((yh + ys) / 2.0);
      paths.push_back(left);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        const double a = centres[i];
        const double b = centres[i + 1];
        TDxfPath between;
        Vertex(between, b - bs, ys);
        Arc(between, a, a + bs, ys, a + r, cy);
        Arc(between, a, a + r, cy, a + bh, yh);
        Vertex(between, a + bh, yh);
        Arc(between, b, b - bh, yh, b - r, cy);
        Arc(between, b, b - r, cy, b - bs, ys);
        between.objects = {sideLines[i + 1], outer[i], haunchLines[i + 1], outer[i + 1]};
        between.seed = {(a + b) / 2.0, (yh + ys) / 2.0, 0.0};
        paths.push_back(between);
      }
      TDxfPath right;
      Vertex(right, Right(ys), ys);
      Arc(right, centres.back(), centres.back() + bs, ys, centres.back() + r, cy);
      Arc(right, centres.back(), centres.back() + r, cy, centres.back() + bh, yh);
      Vertex(right, centres.back() + bh, yh);
      Vertex(right, Right(yh), yh);
      right.objects = {sideLines.back(), outer.back(), haunchLines.back(), rightWall.front()};
      right.seed = {W - left.seed.x, left.seed.y, 0.0};
      paths.push_back(right);
      W_.WriteHatch("SZ", SidePattern(), scales.Sz, 0.0, paths);
    }
  }

  // The part of an overlay boundary below its top: down the left wall (or
  // outline), over the barrels along the top of the zone below, back up the
  // right side.
  void OverlayBelow(TDxfPath& p, double leftTop, double rightTop) {
    const int support = D.SupportType();
    const double y = ZoneTop();
    Run(p, true, leftTop, y);
    Vertex(p, Left(y), y);
    for (double c : centres) {
      if (support == SupportCode::U) {
        Arc(p, c, c, bed, c - r, cy);
        Vertex(p, c - r, cy, -1.0);
        Arc(p, c, c + r, cy, c, bed);
        Vertex(p, c, bed);
      } else if (support < SupportCode::HS1) {
        Arc(p, c, c - bh, yh, c - r, cy);
        Vertex(p, c - r, cy, -1.0);
        Arc(p, c, c + r, cy, c + bh, yh);
        Vertex(p, c + bh, yh);
      } else {
        Arc(p, c, c - bs, ys, c + bs, ys);
        Vertex(p, c + bs, ys);
      }
    }
    Vertex(p, Right(y), y);
    Run(p, false, y, rightTop);
    const std::vector<int>& zoneLines =
        support == SupportCode::U ? std::vector<int>{bedLine} : support < SupportCode::HS1 ? haunchLines : sideLines;
    p.objects.insert(p.objects.end(), zoneLines.begin(), zoneLines.end());
    p.objects.insert(p.objects.end(), outer.begin(), outer.end());
  }

  double ZoneTop() const {
    return D.SupportType() == SupportCode::U ? bed : D.SupportType() < SupportCode::HS1 ? yh : ys;
  }

  TDxfPoint OverlaySeed() const {
    // Above the crown when there is room, else beside the pipe.
    if (yo - yc > 1.0) {
      return {cx, (yc + yo) / 2.0, 0.0};
    }
    return SideSeed((ZoneTop() + yo) / 2.0);
  }

  // The natural-ground band of thickness t round an excavation whose walls
  // rise to the ground at height top.
  void NaturalGroundBand(double top, int leftLine, int rightLine) {
    TDxfPath p;
    Vertex(p, Right(top) + 500.0, top);
    Vertex(p, Right(top), top);
    Run(p, false, top, 0.0);
    Vertex(p, W, 0.0);
    Vertex(p, 0.0, 0.0);
    Run(p, true, 0.0, top);
    Vertex(p, Left(top), top);
    Vertex(p, Left(top) - 500.0, top);
    Vertex(p, Left(top) - 500.0, top - t);
    Vertex(p, Left(top - t) - t, top - t);
    if (condition == ConditionCode::TrenchSlopingFromTop && top - t > yc) {
      Vertex(p, -t, yc);
    }
    Vertex(p, -t, -t);
    Vertex(p, W + t, -t);
    if (condition == ConditionCode::TrenchSlopingFromTop && top - t > yc) {
      Vertex(p, W + t, yc);
    }
    Vertex(p, Right(top - t) + t, top - t);
    Vertex(p, Right(top) + 500.0, top - t);
    p.objects.push_back(rightLine);
    p.objects.insert(p.objects.end(), rightWall.begin(), rightWall.end());
    p.objects.push_back(bottom);
    p.objects.insert(p.objects.end(), leftWall.begin(), leftWall.end());
    if (leftLine != rightLine) {
      p.objects.push_back(leftLine);
    }
    // Inside the band beside the excavation (the middle of the trench is not in it).
    p.seed = {Left(top / 2.0) - t / 2.0, top / 2.0, 0.0};
    W_.WriteHatch("NS", NaturalGroundPattern(), scales.Ns, 45.0, {p});
  }

  void DrawTrench() {
    if (condition == ConditionCode::TrenchSlopingFromTop && G > yc) {
      leftWall = {W_.WriteLine(Layer, Left(G), G, 0.0, yc), W_.WriteLine(Layer, 0.0, yc, 0.0, 0.0)};
      bottom = W_.WriteLine(Layer, 0.0, 0.0, W, 0.0);
      rightWall = {W_.WriteLine(Layer, W, 0.0, W, yc), W_.WriteLine(Layer, W, yc, Right(G), G)};
    } else {
      leftWall = {W_.WriteLine(Layer, Left(G), G, 0.0, 0.0)};
      bottom = W_.WriteLine(Layer, 0.0, 0.0, W, 0.0);
      rightWall = {W_.WriteLine(Layer, W, 0.0, Right(G), G)};
    }
    // The walls a zone boundary runs along at the base: the lower parts.
    std::reverse(leftWall.begin(), leftWall.end());
    ground = W_.WriteLine(Layer, Left(G) - 500.0, G, Right(G) + 500.0, G);
    DrawPipe();
    DrawZones();
    overlayLine = W_.WriteLine(Layer, Left(yo), yo, Right(yo), yo);
    {
      TDxfPath p;
      Vertex(p, Right(yo), yo);
      Vertex(p, Left(yo), yo);
      p.objects = {overlayLine};
      p.objects.insert(p.objects.end(), leftWall.begin(), leftWall.end());
      OverlayBelow(p, yo, yo);
      p.objects.insert(p.objects.end(), rightWall.begin(), rightWall.end());
      p.seed = OverlaySeed();
      W_.WriteHatch("OZ", OverlayPattern(), scales.Oz, 0.0, {p});
    }
    if (CompareAtPrecision(G, yo, 0.001) > 0) {
      TDxfPath p;
      Vertex(p, Right(G), G);
      Vertex(p, Left(G), G);
      Run(p, true, G, yo);
      Vertex(p, Left(yo), yo);
      Vertex(p, Right(yo), yo);
      Run(p, false, yo, G);
      p.objects = {ground};
      p.objects.insert(p.objects.end(), leftWall.begin(), leftWall.end());
      p.objects.push_back(overlayLine);
      p.objects.insert(p.objects.end(), rightWall.begin(), rightWall.end());
      p.seed = {cx, (yo + G) / 2.0, 0.0};
      W_.WriteHatch("BF", BackfillPattern(), scales.Bf, 0.0, {p});
    }
    NaturalGroundBand(G, ground, ground);
  }

  // The excavation of an embankment installation: vertical walls up to the
  // natural ground at yn, natural ground lines either side, the embankment surface.
  void Excavation(double yn) {
    leftWall = {W_.WriteLine(Layer, 0.0, yn, 0.0, 0.0)};
    bottom = W_.WriteLine(Layer, 0.0, 0.0, W, 0.0);
    rightWall = {W_.WriteLine(Layer, W, 0.0, W, yn)};
    groundLeft = W_.WriteLine(Layer, -500.0, yn, 0.0, yn);
    groundRight = W_.WriteLine(Layer, W, yn, W + 500.0, yn);
    ground = W_.WriteLine(Layer, -500.0, G, W + 500.0, G);
  }

  void DrawPositiveProjection() {
    const double yn = bed + od - D.ProjectionHeight() * 1000.0;
    Excavation(yn);
    DrawPipe();
    DrawZones();
    // The overlay outline: up the excavation walls, then chamfered at 45
    // degrees to a flat top, clear of every barrel.
    const std::vector<TSectionPoint> outline =  // from left at yn to right at yn
        PositiveProjectionOverlay(0.0, W, centres.front(), centres.back(), od, yo, yn).Outline;
    std::vector<int> outlineLines;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
      outlineLines.push_back(W_.WriteLine(Layer, outline[i].X, outline[i].Y, outline[i + 1].X, outline[i + 1].Y));
    }
    {
      TDxfPath p;
      for (auto it = outline.rbegin(); it != outline.rend(); ++it) {
        Vertex(p, it->X, it->Y);
      }
      p.objects = outlineLines;
      p.objects.insert(p.objects.end(), leftWall.begin(), leftWall.end());
      OverlayBelow(p, yn, yn);
      p.objects.insert(p.objects.end(), rightWall.begin(), rightWall.end());
      p.seed = OverlaySeed();
      W_.WriteHatch("OZ", OverlayPattern(), scales.Oz, 0.0, {p});
    }
    // The embankment fill lies between the embankment surface and the natural
    // ground with the overlay outline, whatever the fill.
    if (CompareAtPrecision(G, yo, 0.001) > 0) {
      TDxfPath p;
      Vertex(p, W + 500.0, G);
      Vertex(p, -500.0, G);
      Vertex(p, -500.0, yn);
      for (const TSectionPoint& v : outline) {
        Vertex(p, v.X, v.Y);
      }
      Vertex(p, W + 500.0, yn);
      p.objects = {ground, groundLeft};
      p.objects.insert(p.objects.end(), outlineLines.begin(), outlineLines.end());
      p.objects.push_back(groundRight);
      p.seed = {cx, (std::max(yo, yn) + G) / 2.0, 0.0};
      W_.WriteHatch("BF", BackfillPattern(), scales.Bf, 0.0, {p});
    } else {
      // With 300 mm of fill or less the overlay's flat top is the surface: the
      // fill lies on the shoulders either side of it, one hatch each, from the
      // end of the flat top along the surface and down round the outline. The
      // ends of the flat top are the outline's first and last corners at yo.
      std::size_t topLeft = outline.size(), topRight = 0;
      for (std::size_t i = 0; i < outline.size(); ++i) {
        if (CompareAtPrecision(outline[i].Y, yo, 0.001) == 0) {
          topLeft = std::min(topLeft, i);
          topRight = i;
        }
      }
      TDxfPath left;
      Vertex(left, -500.0, G);
      Vertex(left, -500.0, yn);
      for (std::size_t i = 0; i <= topLeft; ++i) {
        Vertex(left, outline[i].X, outline[i].Y);
      }
      left.objects = {ground, groundLeft};
      left.objects.insert(left.objects.end(), outlineLines.begin(),
                          outlineLines.begin() + static_cast<std::ptrdiff_t>(topLeft));
      left.seed = {-250.0, (yn + G) / 2.0, 0.0};
      W_.WriteHatch("BF", BackfillPattern(), scales.Bf, 0.0, {left});
      TDxfPath right;
      for (std::size_t i = topRight; i < outline.size(); ++i) {
        Vertex(right, outline[i].X, outline[i].Y);
      }
      Vertex(right, W + 500.0, yn);
      Vertex(right, W + 500.0, G);
      right.objects.assign(outlineLines.begin() + static_cast<std::ptrdiff_t>(topRight), outlineLines.end());
      right.objects.push_back(groundRight);
      right.objects.push_back(ground);
      right.seed = {W + 250.0, (yn + G) / 2.0, 0.0};
      W_.WriteHatch("BF", BackfillPattern(), scales.Bf, 0.0, {right});
    }
    NaturalGroundBand(yn, groundLeft, groundRight);
  }

  void DrawNegativeProjection() {
    const double yn = yo + D.ProjectionHeight() * 1000.0;
    Excavation(yn);
    DrawPipe();
    DrawZones();
    overlayLine = W_.WriteLine(Layer, 0.0, yo, W, yo);
    {
      TDxfPath p;
      Vertex(p, W, yo);
      Vertex(p, 0.0, yo);
      p.objects = {overlayLine, leftWall.front()};
      OverlayBelow(p, yo, yo);
      p.objects.push_back(rightWall.front());
      p.seed = OverlaySeed();
      W_.WriteHatch("OZ", OverlayPattern(), scales.Oz, 0.0, {p});
    }
    if (CompareAtPrecision(G, yn, 0.001) > 0) {
      TDxfPath p;
      for (const auto& v : std::vector<std::array<double, 2>>{
               {W + 500.0, G}, {-500.0, G}, {-500.0, yn}, {0.0, yn}, {0.0, yo}, {W, yo}, {W, yn}, {W + 500.0, yn}}) {
        Vertex(p, v[0], v[1]);
      }
      p.objects = {ground, groundLeft, leftWall.front(), overlayLine, rightWall.front(), groundRight};
      p.seed = {cx, (G + yn) / 2.0, 0.0};
      W_.WriteHatch("BF", BackfillPattern(), scales.Bf, 0.0, {p});
    }
    NaturalGroundBand(yn, groundLeft, groundRight);
  }

  void DrawJacking() {
    ground = W_.WriteLine(Layer, -500.0, G, W + 500.0, G);
    DrawPipe();
    const double bore = r + (W - od) / 2.0;
    const int boreCircle = W_.WriteCircle(Layer, cx, cy, bore);
    {
      TDxfPath p;
      Vertex(p, W + 500.0, G);
      Vertex(p, -500.0, G);
      Vertex(p, -500.0, G - t);
      Vertex(p, W + 500.0, G - t);
      p.objects = {ground};
      p.seed = {cx, G - t / 2.0, 0.0};
      W_.WriteHatch("NS", NaturalGroundPattern(), scales.Ns, 45.0, {p});
    }
    TDxfPath o{{{cx - bore - t, cy, 1.0}, {cx + bore + t, cy, 1.0}}, {boreCircle}, {}};
    TDxfPath i{{{cx - bore, cy, -1.0}, {cx + bore, cy, -1.0}}, {boreCircle}, {}};
    const double m = std::cos(std::numbers::pi / 4.0) * (bore + t / 2.0);
    o.seed = {cx - m, cy - m, 0.0};
    i.seed = o.seed;
    W_.WriteRingHatch("NS", NaturalGroundPattern(), scales.Ns, 45.0, o, i);
  }

  TDxfExporter& W_;
  const TDesignData& D;
  int condition = 0;
  int od = 0;
  double W = 0, bed = 0, hz = 0, sz = 0, r = 0, ri = 0, cx = 0, cy = 0, yh = 0, ys = 0, yo = 0, G = 0;
  double bh = 0, bs = 0, s = 1, yc = 0, t = 0;
  TDxfExporter::TScales scales{};
  std::vector<double> centres;  // x of the barrels' centres
  std::vector<int> leftWall, rightWall, outer, haunchLines, sideLines;
  int bottom = 0, ground = 0, groundLeft = 0, groundRight = 0;
  int bedLine = 0, overlayLine = 0;
};

}  // namespace

void TDxfExporter::DrawDesign(const TDesign& design) {
  TDrawing drawing(*this, design);
  drawing.Draw();
}

}  // namespace tovrane
