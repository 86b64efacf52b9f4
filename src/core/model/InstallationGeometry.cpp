// Installation geometry rules: barrel spacing, trench widths, bed, haunch and
// side zone depths, projections, heights of fill and internal pressures.
#include <algorithm>
#include <cmath>

#include "model/InstallationGeometry.h"

#include "model/DesignTypes.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

// Whole millimetres of a metre value.
double R3(double v) { return RoundToStep(v, 0.001); }

}  // namespace

TPipeLayout PipeLayoutOf(const TDesignData& d) {
  return TPipeLayout{d.OutsideDiameter(), d.SocketDiameter(), d.MultipleBarrels(), d.NumberOfBarrels(),
                     d.BarrelSpacing()};
}

// With several barrels, a count below 1 still gives 1, so the offsets never centre on zero
// barrels.
int BarrelCount(const TPipeLayout& pipes) { return pipes.MultipleBarrels ? std::max(pipes.NumberOfBarrels, 1) : 1; }

// Pitch is the centre-to-centre distance, D plus clear spacing. Three barrels of D 600 at 150 mm
// sit at -750, 0 and 750; two sit at -375 and 375.
double BarrelOffset(const TPipeLayout& pipes, int index) {
  const double pitch = pipes.OutsideDiameter + pipes.BarrelSpacing;
  return (index - (BarrelCount(pipes) - 1) / 2.0) * pitch;
}

TOverlayMound PositiveProjectionOverlay(double leftWall, double rightWall, double firstCentre, double lastCentre,
                                        double outsideDiameter, double top, double naturalGround) {
  TOverlayMound m;
  // The chamfer meets the top this far in front of the outermost centre: D 1200 gives 0.41421 *
  // 900 = 372.8 mm.
  const double a = (std::sqrt(2.0) - 1.0) * (outsideDiameter / 2.0 + 300.0);
  // Each run is measured from the wall to the outermost barrel's centre less a, never negative. A
  // wall at 0, a first centre at 1000 and D 1200 give a run of 627.2 mm.
  m.LeftRun = std::max((firstCentre - leftWall) - a, 0.0);
  m.RightRun = std::max((rightWall - lastCentre) - a, 0.0);
  // A 45-degree chamfer drops as far as it runs, so its foot is the top less the run. The foot is
  // held at the natural ground when the run would take it lower: top 2000 and ground 1000 give a
  // foot of 1372.8.
  m.LeftFoot = std::max(top - m.LeftRun, naturalGround);
  m.RightFoot = std::max(top - m.RightRun, naturalGround);
  std::vector<TSectionPoint> corners{{leftWall, naturalGround}};
  // With the foot at or below the natural ground, the outline goes from the wall at the ground
  // straight to the edge of the flat top.
  if (top - m.LeftRun > naturalGround) corners.push_back({leftWall, top - m.LeftRun});
  corners.push_back({leftWall + m.LeftRun, top});
  corners.push_back({rightWall - m.RightRun, top});
  if (top - m.RightRun > naturalGround) corners.push_back({rightWall, top - m.RightRun});
  corners.push_back({rightWall, naturalGround});
  // A chamfer without run, or a foot at the natural ground, gives a corner twice.
  for (const TSectionPoint& p : corners) {
    // Keeps a corner only when it lies more than 1e-6 mm from the last kept one. A zero run would
    // otherwise list (leftWall, top) twice.
    if (m.Outline.empty() || std::hypot(p.X - m.Outline.back().X, p.Y - m.Outline.back().Y) > 1e-6) {
      m.Outline.push_back(p);
    }
  }
  return m;
}

double TOverlayMound::AreaAbove(double level) const {
  if (Outline.empty()) return 0.0;
  // The outline closed along the walls and across at the level, or across at
  // the natural ground where that lies lower; then the part above the level.
  const double bottom = std::min(level, Outline.front().Y);
  // Closing points run from the right wall to the left at the bottom, then the outline from left
  // to right, giving a closed ring.
  std::vector<TSectionPoint> polygon{{Outline.back().X, bottom}, {Outline.front().X, bottom}};
  polygon.insert(polygon.end(), Outline.begin(), Outline.end());
  std::vector<TSectionPoint> above;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TSectionPoint& p = polygon[i];
    const TSectionPoint& q = polygon[(i + 1) % polygon.size()];
    // Clips the ring to the half-plane on or above the level. A crossing edge adds its point at
    // the level. Its ends lie on opposite sides, so q.Y - p.Y is never zero.
    if (p.Y >= level) above.push_back(p);
    if ((p.Y < level) != (q.Y < level)) {
      above.push_back({p.X + (level - p.Y) * (q.X - p.X) / (q.Y - p.Y), level});
    }
  }
  double twice = 0.0;
  for (std::size_t i = 0; i < above.size(); ++i) {
    const TSectionPoint& p = above[i];
    const TSectionPoint& q = above[(i + 1) % above.size()];
    // Shoelace sum, taken as an absolute value so the winding direction does not matter. Walls at
    // 0 and 1000, ground 0, flat top 500 and level 200 keep (0,200), (0,500), (1000,500),
    // (1000,200), giving 300000 mm2. An empty clip sums to 0.
    twice += p.X * q.Y - q.X * p.Y;
  }
  return std::abs(twice) / 2.0;
}

const TInstallationGeometry& InstallationGeometry() {
  // A function-local static, built once on first use; C++ makes that construction thread-safe.
  static const TInstallationGeometry instance;
  return instance;
}

double TInstallationGeometry::MinimumBarrelSpacing(int outsideDiameter, int socketDiameter) const {
  // The socket's projection beyond the barrel plus 50 mm, at least 150 mm. D 1200 with S 1400
  // gives 250; D 600 with S 680 gives 130, raised to 150.
  return std::max(static_cast<double>(socketDiameter - outsideDiameter + 50), 150.0);
}

double TInstallationGeometry::RecommendedBarrelSpacing(int outsideDiameter, int socketDiameter) const {
  const double d = outsideDiameter;
  // 150 mm up to D 600, 200 mm up to D 1200, and D/6 beyond, so D 1800 gives 300.
  const double r = d <= 600 ? 150.0 : d <= 1200 ? 200.0 : d / 6.0;
  // A whole millimetre, as the spacing is entered, shown and compared
  // (1359 / 6 = 226.5 is 227 mm).
  return RoundToStep(std::max(r, MinimumBarrelSpacing(outsideDiameter, socketDiameter)), 1.0);
}

double TInstallationGeometry::MinimumSideClearance(int outsideDiameter, int socketDiameter) const {
  return MinimumBarrelSpacing(outsideDiameter, socketDiameter);
}

double TInstallationGeometry::RecommendedSideClearance(int outsideDiameter, int socketDiameter) const {
  // Unlike the barrel spacing, the side clearance has no 200 mm step.
  const double d = outsideDiameter;
  // D 900 gives 150 mm here, where the barrel spacing rule gives 200.
  return std::max(d > 600 ? d / 6.0 : 150.0, MinimumBarrelSpacing(outsideDiameter, socketDiameter));
}

namespace {

double TrenchWidthForClearance(double clearanceMm, TInstallationCondition condition, const TPipeLayout& pipes) {
  // A jacked pipe is driven through its own bore: no working space beside it.
  const double c = condition.Code == ConditionCode::JackingPipe ? 0.0 : clearanceMm / 1000.0;
  // Two side clearances plus the pipe, and one pitch per extra barrel, rounded to the mm. D 1200
  // with S 1400 gives a recommended clearance of 250. Two barrels at 250 then give 0.5 + 1.2 +
  // 1.45 = 3.15 m.
  double w = 2.0 * c + pipes.OutsideDiameter / 1000.0;
  if (pipes.MultipleBarrels) {
    w += (pipes.OutsideDiameter + pipes.BarrelSpacing) * (pipes.NumberOfBarrels - 1) / 1000.0;
  }
  return R3(w);
}

}  // namespace

double TInstallationGeometry::MinimumTrenchWidth(TInstallationCondition condition, const TPipeLayout& pipes) const {
  return TrenchWidthForClearance(MinimumSideClearance(pipes.OutsideDiameter, pipes.SocketDiameter), condition, pipes);
}

double TInstallationGeometry::RecommendedTrenchWidth(TInstallationCondition condition, const TPipeLayout& pipes) const {
  return TrenchWidthForClearance(RecommendedSideClearance(pipes.OutsideDiameter, pipes.SocketDiameter), condition,
                                 pipes);
}

double TInstallationGeometry::TrenchWidth(TSupportType support, int outsideDiameter, double alternateWidth,
                                          double slopeOfWall) const {
  // B adds twice (D + bed depth) / slope to B'. D 1200, bed 100, slope 4 and B' 1.5 give 0.65 +
  // 1.5 = 2.15 m. AlternateWidth undoes this up to the mm rounding.
  return R3((outsideDiameter + BedZoneDepth(TSupportType{support}, outsideDiameter)) * (2.0 / slopeOfWall) / 1000.0 +
            alternateWidth);
}

double TInstallationGeometry::AlternateWidth(TSupportType support, int outsideDiameter, double trenchWidth,
                                             double slopeOfWall) const {
  return R3(trenchWidth -
            (outsideDiameter + BedZoneDepth(TSupportType{support}, outsideDiameter)) * (2.0 / slopeOfWall) / 1000.0);
}

double TInstallationGeometry::HeightOfFill(int outsideDiameter, int wallThickness, double depthToInvert) const {
  // The crown stands D - t above the invert. D 1200, t 100 and a depth to invert of 3.0 m give 1.9
  // m of fill, never below zero. DepthToInvert adds the same amount back.
  return R3(std::max(depthToInvert - (outsideDiameter - wallThickness) / 1000.0, 0.0));
}

double TInstallationGeometry::DepthToInvert(int outsideDiameter, int wallThickness, double heightOfFill) const {
  return R3((outsideDiameter - wallThickness) / 1000.0 + heightOfFill);
}

int TInstallationGeometry::SocketExternalDiameter(int outsideDiameter, int collarThickness) const {
  return outsideDiameter + 2 * collarThickness;
}

double TInstallationGeometry::SocketSpacing(int outsideDiameter, int socketDiameter, double barrelSpacing) const {
  // The barrel spacing less the socket's projection, to a whole mm: 250 - (1400 - 1200) = 50.
  return RoundToStep(barrelSpacing - (socketDiameter - outsideDiameter), 1.0);
}

double TInstallationGeometry::BedZoneDepth(TSupportType /*support*/, int outsideDiameter) const {
  // Only the diameter counts: 150 mm above D 1500, otherwise 100 mm.
  return outsideDiameter > 1500 ? 150.0 : 100.0;
}

double TInstallationGeometry::HaunchZoneDepth(TSupportType support, int outsideDiameter) const {
  // Rounded up to 5 mm: H1 and HS1 take 10% of D, while H2, HS2 and HS3 take 30%. D 1050 gives 105
  // or 315; any other code has no haunch zone.
  switch (support.Code) {
    case SupportCode::H1:
    case SupportCode::HS1:
      return RoundUpToStep(0.1 * outsideDiameter, 5.0);
    case SupportCode::H2:
    case SupportCode::HS2:
    case SupportCode::HS3:
      return RoundUpToStep(0.3 * outsideDiameter, 5.0);
    default:
      return 0.0;
  }
}

double TInstallationGeometry::SideZoneDepth(TSupportType support, int outsideDiameter) const {
  // Covers every code numerically from HS1 to HS3. The side zone fills up to half of D above the
  // haunch zone, rounded up to 5 mm: D 1050 under HS2 gives 525 - 315 = 210.
  if (support.Code >= SupportCode::HS1 && support.Code <= SupportCode::HS3) {
    return RoundUpToStep(0.5 * outsideDiameter - HaunchZoneDepth(TSupportType{support}, outsideDiameter), 5.0);
  }
  return 0.0;
}

double TInstallationGeometry::MaximumPositiveProjection(TSupportType support, int outsideDiameter) const {
  double f = 1.0;
  switch (support.Code) {
    case SupportCode::H1:
      f = 0.9;
      break;
    case SupportCode::H2:
      f = 0.7;
      break;
    case SupportCode::HS1:
    case SupportCode::HS2:
    case SupportCode::HS3:
      f = 0.5;
      break;
    default:
      break;
  }
  // A fraction of D, in m: 0.9 for H1, 0.7 for H2, 0.5 for the HS codes, the whole D otherwise. D
  // 1200 under H2 gives 0.84.
  return R3(f * outsideDiameter / 1000.0);
}

double TInstallationGeometry::MinimumHeightOfFill(TInstallationCondition condition, int outsideDiameter,
                                                  double trenchWidth, double projectionHeight, bool considerRL) const {
  // 0.1 m unless the condition sets its own floor. A negative projection needs its projection
  // height plus 0.15 m. A jacked pipe needs half the width in excess of D, at least 1 m: a width
  // of 3.2 with D 1200 gives 1.0.
  double h = 0.1;
  if (condition.Code == ConditionCode::NegativeProjection) {
    h = R3(projectionHeight + 0.15);
  } else if (condition.Code == ConditionCode::JackingPipe) {
    h = R3(std::max((trenchWidth - outsideDiameter / 1000.0) / 2.0, 1.0));
  }
  // Railway loads need at least a metre of cover.
  return considerRL ? std::max(h, 1.0) : h;
}

double TInstallationGeometry::RecommendedHeightOfFill(TInstallationCondition condition, int outsideDiameter,
                                                      double trenchWidth, double projectionHeight,
                                                      bool considerRL) const {
  // 0.15 m, except where negative projection and jacking take their minimum. That minimum is taken
  // without the railway floor, which then applies once here.
  double h = 0.15;
  if (condition.Code == ConditionCode::NegativeProjection || condition.Code == ConditionCode::JackingPipe) {
    h = MinimumHeightOfFill(TInstallationCondition{condition}, outsideDiameter, trenchWidth, projectionHeight, false);
  }
  return considerRL ? std::max(h, 1.0) : h;
}

double TInstallationGeometry::PositiveProjectionHeight(double projectionRatio, int outsideDiameter) const {
  // Positive ratios relate to D, negative ones to the trench width. Ratio 0.7 with D 1200 gives
  // 0.84 m; ratio 0.5 with a width of 2.0 gives 1.0 m.
  return R3(outsideDiameter / 1000.0 * projectionRatio);
}

double TInstallationGeometry::NegativeProjectionDepth(double projectionRatio, double trenchWidth) const {
  // A negative projection depth is never under 0.15 m, and its ratio never under 0.5.
  return std::max(R3(projectionRatio * trenchWidth), 0.15);
}

double TInstallationGeometry::PositiveProjectionRatio(double projectionHeight, int outsideDiameter) const {
  return R3(projectionHeight / (outsideDiameter / 1000.0));
}

double TInstallationGeometry::NegativeProjectionRatio(double projectionHeight, double trenchWidth) const {
  return std::max(R3(projectionHeight / trenchWidth), 0.5);
}

double TInstallationGeometry::WorkingPressure(TPipelineType pipeline, TDynamicEffects dynamicEffects,
                                              double testPressure) const {
  double pw = 0.0;
  if (dynamicEffects.Code == DynamicEffectsCode::Included) {
    // With dynamic effects included, the test pressure is 1.2 times the working pressure.
    pw = testPressure / 1.2;
  } else {
    const double factor = pipeline.Code == PipelineTypeCode::Pumped ? 1.5 : 1.25;
    // Otherwise the working pressure is the lower of Pt - 150 and Pt / factor, to 0.1 kPa. Gravity
    // with Pt 750 gives 600; pumped with Pt 1000 gives min(850, 666.7) = 666.7.
    pw = std::min(testPressure - 150.0, testPressure / factor);
  }
  return RoundToStep(pw, 0.1);
}

double TInstallationGeometry::MinimumTestPressure(TPipelineType pipeline, TDynamicEffects dynamicEffects,
                                                  double workingPressure) const {
  double pt = 0.0;
  if (dynamicEffects.Code == DynamicEffectsCode::Included) {
    pt = 1.2 * workingPressure;
  } else {
    const double factor = pipeline.Code == PipelineTypeCode::Pumped ? 1.5 : 1.25;
    // The larger of Pw + 150 and the factor times Pw. Gravity with Pw 100 gives max(250, 125) =
    // 250.
    pt = std::max(workingPressure + 150.0, factor * workingPressure);
  }
  pt = RoundToStep(pt, 0.1);
  const double maximum = MaximumTestPressure(workingPressure);
  // When the test pressure exceeds 2.4 times Pw at 0.1 kPa, the maximum is returned: Pw 100 caps
  // 250 at 240.
  return CompareAtPrecision(pt, maximum, 0.1) > 0 ? maximum : pt;
}

double TInstallationGeometry::RecommendedTestPressure(int nominalDiameter) const {
  // Steps by nominal diameter: DN 450 gives 550 kPa, and anything above DN 2100 gives 150.
  if (nominalDiameter <= 375) return 750.0;
  if (nominalDiameter <= 600) return 550.0;
  if (nominalDiameter <= 900) return 450.0;
  if (nominalDiameter <= 1500) return 350.0;
  if (nominalDiameter <= 2100) return 200.0;
  return 150.0;
}

double TInstallationGeometry::MaximumTestPressure(double workingPressure) const {
  return RoundToStep(2.4 * workingPressure, 0.1);
}

}  // namespace tovrane
