// Quantities per metre of pipeline: zone volumes solid and loose, the
// excavation, and for jacked pipes the bore and grout.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/Calc.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

double Trap(double a, double b, double h) { return (a + b) / 2.0 * h; }

// Area of a circular segment of height h in a circle of radius r.
double Segment(double r, double h) {
  return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(std::max(2.0 * r * h - h * h, 0.0));
}

}  // namespace

void TCalculator::QuantitiesSummary(TDesign& aDesign) const {
  TDesignData& d = aDesign.Data();
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    aDesign.Quantities(zone).Clear();
  }
  const int od = d.OutsideDiameter();
  const int support = d.SupportType();
  const int condition = d.InstallationCondition();
  const double r = od / 2000.0;
  const double n = d.MultipleBarrels() ? d.NumberOfBarrels() : 1;
  const double bed = BedZoneDepth(TSupportType{support}, od) / 1000.0;
  const double haunch = HaunchZoneDepth(TSupportType{support}, od) / 1000.0;
  const double side = SideZoneDepth(TSupportType{support}, od) / 1000.0;
  const double over = 2.0 * r + 0.15 - haunch - side;
  const double b = condition == ConditionCode::TrenchSlopingFromBase ? d.AlternateWidth() : d.TrenchWidth();
  const double s = d.SlopeOfWall();
  const double h = d.HeightOfFill();
  const double ph = d.ProjectionHeight();
  const double circle = std::numbers::pi * r * r;
  const bool sloping = condition == ConditionCode::TrenchSlopingFromBase;

  // Pipe cross-section within the haunch zone and within the overlay zone.
  double ch = 0.0;
  if (support != SupportCode::U) {
    ch = r < haunch ? circle - Segment(r, 2.0 * r - haunch) : Segment(r, haunch);
  }
  double ct = circle;
  if (support != SupportCode::U) {
    const double w = over - 0.15;
    ct = r < w ? circle - Segment(r, 2.0 * r - w) : Segment(r, w);
  }

  TQuantities& bedZone = aDesign.Quantities(1);
  bedZone.SetDepth(bed);
  bedZone.SetSolid(sloping ? Trap(b, b + 2.0 * bed / s, bed) : b * bed);

  if (support != SupportCode::U) {
    TQuantities& zone = aDesign.Quantities(2);
    zone.SetDepth(haunch);
    const double a = sloping ? Trap(b + 2.0 * bed / s, b + 2.0 * (haunch + bed) / s, haunch) : haunch * b;
    zone.SetSolid(a - n * ch);
  }
  if (support >= SupportCode::HS1 && support <= SupportCode::HS3) {
    TQuantities& zone = aDesign.Quantities(3);
    zone.SetDepth(side);
    const double a =
        sloping ? Trap(b + 2.0 * (haunch + bed) / s, b + 2.0 * (side + haunch + bed) / s, side) : side * b;
    zone.SetSolid(a - n * (circle - (ch + ct)));
  }
  {
    double a = over * b;
    if (sloping) {
      a = Trap(b + 2.0 * (side + haunch + bed) / s, b + 2.0 * (over + side + haunch + bed) / s, over);
    } else if (condition == ConditionCode::TrenchSlopingFromTop) {
      a = Trap(b, b + 0.3 / s, 0.15) + b * (over - 0.15);
    } else if (condition == ConditionCode::PositiveProjection) {
      // The excavation full up to the natural ground and, above it, the mound
      // over the barrels that the drawings draw, up to 150 mm over the crown
      // (worked in mm, as the drawings are).
      const TPipeLayout pipes = PipeLayoutOf(d);
      const double width = b * 1000.0;
      const double bedMm = BedZoneDepth(TSupportType{support}, od);
      const double below =
          bedMm + HaunchZoneDepth(TSupportType{support}, od) + SideZoneDepth(TSupportType{support}, od);
      const TOverlayMound mound = PositiveProjectionOverlay(
          0.0, width, width / 2.0 + BarrelOffset(pipes, 0), width / 2.0 + BarrelOffset(pipes, BarrelCount(pipes) - 1),
          od, bedMm + od + 150.0, bedMm + od - ph * 1000.0);
      a = mound.AreaAbove(below) / 1e6;
    }
    TQuantities& zone = aDesign.Quantities(4);
    // The mound holds every barrel; only a width too narrow for the barrels
    // could take off more pipe than there is fill.
    zone.SetSolid(condition == ConditionCode::PositiveProjection ? std::max(a - n * ct, 0.0) : a - n * ct);
    zone.SetDepth(0.15);
  }
  {
    TQuantities& zone = aDesign.Quantities(5);
    if (condition >= ConditionCode::TrenchVertical && condition <= ConditionCode::TrenchSlopingFromTop) {
      const double depth = h < 0.15 ? 0.0 : h - 0.15;
      zone.SetDepth(depth);
      if (sloping) {
        const double t = over + side + haunch + bed;
        zone.SetSolid(Trap(b + 2.0 * t / s, b + 2.0 * (t + depth) / s, depth));
      } else if (condition == ConditionCode::TrenchSlopingFromTop) {
        zone.SetSolid(Trap(b + 0.3 / s, b + 2.0 * (depth + 0.15) / s, depth));
      } else {
        zone.SetSolid(b * depth);
      }
    } else if (condition == ConditionCode::NegativeProjection) {
      zone.SetDepth(ph);
      zone.SetSolid(ph * d.TrenchWidth());
    }
  }
  const double c = 2.0 * r + bed;
  double excavation = b * (c + h);
  switch (condition) {
    case ConditionCode::TrenchSlopingFromBase:
      excavation = Trap(b, b + 2.0 * (c + h) / s, c + h);
      break;
    case ConditionCode::TrenchSlopingFromTop:
      excavation = Trap(b, b + 2.0 * h / s, h) + b * c;
      break;
    case ConditionCode::PositiveProjection:
      excavation = b * (c - ph);
      break;
    case ConditionCode::NegativeProjection:
      excavation = b * (over + side + haunch + bed + ph);
      break;
    default:
      break;
  }
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    TQuantities& q = aDesign.Quantities(zone);
    if (zone == 6) {
      q.Clear();
    } else {
      q.SetDepth(RoundToStep(q.Depth() * 1000.0, 1.0));
    }
    q.SetBulkingFactor(d.BulkingFactor(zone));
    q.SetLoose(q.Solid() * q.BulkingFactor());
  }
  d.SetExcavationVolume(RoundUpToStep(excavation, 0.1));
}

void TCalculator::JPQuantitiesSummary(TDesign& aDesign) const {
  TDesignData& d = aDesign.Data();
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    aDesign.Quantities(zone).Clear();
  }
  // The trench width of a jacked pipe is the diameter of its bore.
  const double bore = std::numbers::pi * (d.TrenchWidth() / 2.0) * (d.TrenchWidth() / 2.0);
  const double pipe = std::numbers::pi * (d.OutsideDiameter() / 2000.0) * (d.OutsideDiameter() / 2000.0);
  d.SetGroutVolume(RoundUpToStep(bore - pipe, 0.001));
  d.SetExcavationVolume(RoundUpToStep(bore, 0.1));
}

}  // namespace tovrane
