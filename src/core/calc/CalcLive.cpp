// Live loads of vehicles and of the point load on one metre of pipe, from
// the wheel groups of the vehicle's footprint at the depth of the pipe top.
#include <algorithm>
#include <cmath>

#include "calc/Calc.h"
#include "util/Rounding.h"
#include "vlib/VLibManager.h"

namespace tovrane {

namespace {

// W7, W80, A14, A160 and construction vehicles load the pipe by the larger
// of both spreads whatever the pipeline's orientation.
bool IgnoresOrientation(int t) {
  return (t >= 3 && t <= 8) || (t >= LcTypeCode::FirstConstructionVehicle && t <= LcTypeCode::MaxCode);
}

bool HasLaneLoad(int t) { return t == 9 || t == 11 || t == 18 || t == 19; }

// Pressure (kPa) of an M-series train at a height of fill h (m) under 2.44 m sleepers.
double RailwayPressure(double h) {
  // Beyond 9 m a straight line falling to zero at 50 m, e.g. h = 10 gives (10 - 50) × -0.097561 =
  // 3.90 kPa; up to 9 m a fifth-order polynomial.
  if (h > 9.0) {
    return (h - 50.0) * -0.097561;
  }
  return ((((-0.0266 * h + 0.8522) * h - 10.517) * h + 62.726) * h - 186.87) * h + 251.61;
}

struct TLineLoads {
  double wq1 = 0.0;  // load spread across the pipe
  double wq2 = 0.0;  // load spread along the pipe
};

// Spreads the group pressure into a line load across the pipe (wq1) and along it (wq2). Example: p
// = 100 kPa, w = 0.5, l = 0.2, bc = 1.0, k1 = 1.45, impact 1 gives wq1 = 10 / 1.5875 = 6.30 and
// wq2 = 10 / 1.2875 = 7.77 kN/m.
TLineLoads LineLoads(const TVLibWheelGroup& group, double impact, double bc, double k1, int lcType,
                     int orientation, bool railwayRule) {
  const double w = group.width;
  const double l = group.length;
  const double p = group.pressure;
  TLineLoads q;
  q.wq1 = impact * p * w * std::min(bc, l) / (w + 0.75 * k1 * bc);
  q.wq2 = impact * p * l * std::min(bc, w) / (l + 0.75 * k1 * bc);
  // With the railway rule, railway types keep only the spread across the pipe. Otherwise an
  // orientation-sensitive type drops the spread the orientation rules out, and other orientations
  // keep both.
  if (railwayRule && IsRailwayLcType(lcType)) {
    q.wq2 = 0.0;
  } else if (!IgnoresOrientation(lcType)) {
    if (orientation == OrientationCode::Perpendicular) {
      q.wq2 = 0.0;
    } else if (orientation == OrientationCode::Longitudinal) {
      q.wq1 = 0.0;
    }
  }
  return q;
}

// Takes the group into data when it gives a larger line load; true if it did.
bool Govern(TLiveLoadData& data, const TVLibWheelGroup& group, const TLineLoads& q, double impact, double bc,
            double k1) {
  const double wq = std::max(q.wq1, q.wq2);
  // Only a strictly larger line load replaces the data, so on a tie the earlier group stays.
  if (!(data.Wq() < wq)) {
    return false;
  }
  // A is the contact area (load over pressure). L1, S and Le follow the spread that governs.
  data.SetA(group.load / group.pressure);
  data.SetAl(group.load);
  data.SetQ(impact * group.pressure);
  data.SetWq(wq);
  if (q.wq1 > q.wq2) {
    data.SetL1(group.width);
    data.SetL2(group.length);
    data.SetS(std::min(bc, group.length));
    data.SetLe(0.75 * k1 * bc + group.width);
  } else {
    data.SetL1(group.length);
    data.SetL2(group.width);
    data.SetS(std::min(bc, group.width));
    data.SetLe(0.75 * k1 * bc + group.length);
  }
  return true;
}

}  // namespace

double TCalculator::ImpactForAS3725(double heightOfFill, const std::string& vehicleId) const {
  // Example at 1.0 m of fill: an M1600 id gives 1 + max(0.2, 0.1) = 1.2, and any other gives 1.25.
  // From 2 m for others, and 3 m for M1600, the floor gives 1.1.
  const double a = vehicleId.find("M1600") != std::string::npos ? 0.3 - 0.1 * heightOfFill
                                                                : 0.4 - 0.15 * heightOfFill;
  return 1.0 + std::max(a, 0.1);
}

double TCalculator::ImpactForAS5100(double heightOfFill, const std::string& vehicleId) const {
  return ImpactForAS3725(heightOfFill, vehicleId);
}

// Example: 0.5 m gives 1.15; from 1 m of fill the factor is 1.0.
double TCalculator::ImpactForTransitNZ(double heightOfFill) const {
  return 1.0 + std::max(0.3 - 0.3 * heightOfFill, 0.0);
}

double TCalculator::ImpactForRailway(double heightOfFill, const std::string& /*vehicleId*/) const {
  // Fill is taken as at least 0.5 m, so the largest factor is 1.4; it falls to 1.0 from 3.5 m.
  const double h = std::max(heightOfFill, 0.5);
  return 1.0 + std::max((1.4 - 0.4 * h) / 3.0, 0.0);
}

double TCalculator::ImpactFor(int impactCode, double impactFactor, double heightOfFill,
                              const std::string& vehicleId) const {
  switch (impactCode) {
    case ImpactCode::AsNzs3725:
      return ImpactForAS3725(heightOfFill, vehicleId);
    case ImpactCode::As5100:
      return ImpactForAS5100(heightOfFill, vehicleId);
    case ImpactCode::TransitNz:
      return ImpactForTransitNZ(heightOfFill);
    default:
      // Any other code, railway included, uses the given factor unchanged.
      return impactFactor;
  }
}

// An empty string means no vehicle to load: an unknown code, or an other or construction vehicle
// index past the design's list.
std::string TCalculator::LoadCaseVehicle(const TDesign& aDesign, int loadCase) const {
  if (loadCase == LcTypeCode::PointLoad) {
    return "UDP";
  }
  if (loadCase >= LcTypeCode::FirstStandardVehicle && loadCase <= LcTypeCode::RailwayM270) {
    return std::string(LcTypeName(loadCase));
  }
  if (loadCase >= LcTypeCode::FirstOtherVehicle && loadCase < LcTypeCode::FirstConstructionVehicle) {
    const auto i = static_cast<std::size_t>(loadCase - LcTypeCode::FirstOtherVehicle);
    return i < aDesign.NumOtherVehicles() ? aDesign.OtherVehicle(i).Id() : std::string();
  }
  if (loadCase >= LcTypeCode::FirstConstructionVehicle && loadCase <= LcTypeCode::MaxCode) {
    const auto i = static_cast<std::size_t>(loadCase - LcTypeCode::FirstConstructionVehicle);
    return i < aDesign.NumConstructionVehicles() ? aDesign.ConstructionVehicle(i).Id() : std::string();
  }
  return {};
}

// The first entry matching both type and passing flag; -1 if none.
int TCalculator::GetLiveLoadIndex(const TDesign& aDesign, int lcType, bool passing) const {
  for (std::size_t i = 0; i < aDesign.NumLiveLoads(); ++i) {
    const TLiveLoad& l = aDesign.LiveLoad(i);
    if (l.LcType() == lcType && l.Passing() == passing) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

double TCalculator::GetLiveLoad(const TDesign& aDesign, int lcType, bool passing) const {
  // A considered load whose live load was dropped must not count as no load.
  const int index = GetLiveLoadIndex(aDesign, lcType, passing);
  if (index < 0) {
    throw std::out_of_range("no live load of load case type " + std::to_string(lcType));
  }
  return aDesign.LiveLoad(static_cast<std::size_t>(index)).TotalWq();
}

void TCalculator::DetermineLiveLoad(const TDesign& aDesign, TLiveLoad& liveLoad, double depth,
                                    bool limitDistribution, int outsideDiameter, bool passing, double laneWidth,
                                    double sleeperLength, int pipelineOrientation) const {
  const int type = liveLoad.LcType();
  const std::string id = LoadCaseVehicle(aDesign, type);
  // Without a vehicle id the earlier results in liveLoad are left untouched.
  if (id.empty()) {
    return;
  }
  liveLoad.SetWheelData(TLiveLoadData());
  liveLoad.SetUdlData(TLiveLoadData());
  liveLoad.SetNzLaneLoading(TNzLaneLoading());
  liveLoad.SetUdl(false);
  liveLoad.SetTotalWq(0.0);

  TVLibManager& library = TVLibManager::GetInstance();
  const TPointLoad& point = aDesign.Data().PointLoad();
  // The point load footprint is set from the design's point load before each footprint, with
  // dimension B passed before A.
  library.InitialiseUDP(point.LoadOnContactArea(), point.DimensionB(), point.DimensionA());
  TFootprint footprint;
  library.Footprint(id, depth, passing, laneWidth, aDesign.Data().RailwayLoad().SleeperLength(), limitDistribution,
                    footprint);

  const double bc = outsideDiameter / 1000.0;
  const double k1 = IsRailwayLcType(type) ? 1.0 : 1.45;
  const double k2 = type == 16 || type == 17 ? 0.9 : 1.0;  // M1600 beside a passing M1600
  const double impact = liveLoad.Impact();

  TLiveLoadData& wheel = liveLoad.WheelData();
  TNzLaneLoading& lane = liveLoad.NzLaneLoading();
  // Wheel groups are numbered from 1; the loop stops at NumWheels or the vector's end, whichever
  // comes first.
  for (int g = 1; g <= footprint.NumWheels && g < static_cast<int>(footprint.WheelGroups.size()); ++g) {
    const TVLibWheelGroup& group = footprint.WheelGroups[static_cast<std::size_t>(g)];
    if (!group.valid) {
      continue;
    }
    const TLineLoads q = LineLoads(group, impact, bc, k1, type, pipelineOrientation, true);
    // The railway and lane changes below only apply when this group has just become the governing
    // one.
    if (!Govern(wheel, group, q, impact, bc, k1)) {
      continue;
    }
    if (type >= 21 && type <= LcTypeCode::RailwayM270) {
      // The M-series trains: pressure from the railway's own curve.
      const double h = depth + 0.3;
      // The pressure curve is not used under 1.0 m, i.e. a depth under 0.7 m.
      if (h < 1.0) {
        throw ERailwayFillError();
      }
      double pressure = RailwayPressure(h) * 2.44 / sleeperLength;
      if (type == 21) {
        pressure *= 220.0 / 250.0;
      } else if (type == 23) {
        pressure *= 270.0 / 250.0;
      }
      // Only Q and S are replaced by the train pressure; Wq keeps the governing wheel value.
      wheel.SetQ(pressure);
      wheel.SetS(bc);
    } else if (HasLaneLoad(type)) {
      // New Zealand lane loading of 3.5 kPa over the lane.
      lane.SetAlWq(wheel.Wq());
      lane.SetLlp(3.5);
      lane.SetLlw(3.0);
      if (type == 11 && passing) {
        lane.SetLlw(laneWidth);
        lane.SetLlq(impact * lane.Llp() * 2.0 * lane.Llw() / (1.45 * depth + 2.0 * lane.Llw()));
      } else {
        lane.SetLlq(impact * lane.Llp() * lane.Llw() / (1.45 * depth + lane.Llw()));
      }
      lane.SetLlWq(lane.Llq() * bc);
      wheel.SetWq(lane.AlWq() + lane.LlWq());
    }
  }
  if (passing) {
    wheel.SetWq(wheel.Wq() * k2);
  }
  // The wheel line load is rounded to 0.1 kN/m before it becomes the total.
  wheel.SetWq(RoundToStep(wheel.Wq(), 0.1));
  liveLoad.SetTotalWq(wheel.Wq());

  // A passing vehicle has two UDL strips: its UDL is not added.
  if (footprint.NumUdls == 1 && footprint.UdlEffects.size() > 1 && footprint.UdlEffects[1].valid &&
      footprint.UdlGroups.size() > 1 && footprint.UdlGroups[1].valid) {
    liveLoad.SetUdl(true);
    TLiveLoadData& udl = liveLoad.UdlData();
    const TVLibWheelGroup& group = footprint.UdlGroups[1];
    // The railway rule is off here, so a railway UDL is cut by orientation like other types. The
    // UDL data was reset above, so the group governs whenever its line load beats the default.
    Govern(udl, group, LineLoads(group, impact, bc, k1, type, pipelineOrientation, false), impact, bc, k1);
    if (passing) {
      udl.SetWq(udl.Wq() * k2);
    }
    udl.SetWq(RoundToStep(udl.Wq(), 0.1));
    liveLoad.SetTotalWq(liveLoad.TotalWq() + udl.Wq());
  }
}

// Computes the entry and the HoAlt alternative at the same impact and keeps the larger total; a
// tie keeps the entry.
void TCalculator::DetermineHoLiveLoad(const TDesign& aDesign, TLiveLoad& hoEntry, double depth,
                                      bool limitDistribution, int outsideDiameter, bool passing, double laneWidth,
                                      double sleeperLength, int pipelineOrientation) const {
  DetermineLiveLoad(aDesign, hoEntry, depth, limitDistribution, outsideDiameter, passing, laneWidth, sleeperLength,
                    pipelineOrientation);
  TLiveLoad alternative;
  alternative.SetLcType(LcTypeCode::HoAlt);
  alternative.SetImpact(hoEntry.Impact());
  DetermineLiveLoad(aDesign, alternative, depth, limitDistribution, outsideDiameter, passing, laneWidth,
                    sleeperLength, pipelineOrientation);
  if (hoEntry.TotalWq() < alternative.TotalWq()) {
    const int type = hoEntry.LcType();
    const bool passingMark = hoEntry.Passing();
    // The whole alternative, data included, is copied; the entry's type and passing flag are then
    // restored.
    hoEntry = alternative;
    hoEntry.SetLcType(type);
    hoEntry.SetPassing(passingMark);
  }
}

}  // namespace tovrane
