/*
 * Writes the lines of calculation details for each load case of a design into one shared list of
 * text. Build clears the list, adds a block for the internal water when its weight is counted,
 * then adds a block for each load case below the construction vehicles. CaseLines picks the lines
 * by load-case type and uses EarthLines and FootprintLines for the shared parts. Each block's
 * first and last positions, counted from 1, are kept per type and passing flag, and Count and Item
 * read a block back from them.
 */
#include "calc/Details.h"

#include "calc/Calc.h"
#include "util/Rounding.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"

namespace tovrane {

// The seven labels of a footprint block: width, length, area, load, pressure, S, Le.
struct TFootprintLabels {
  // Each member is a printf format taking one double, so FootprintLines can print any of the label
  // sets in the same order.
  const char* Width;
  const char* Length;
  const char* Area;
  const char* Load;
  const char* Pressure;
  const char* S;
  const char* Le;
};

namespace {

// Values are rounded half away from zero to the decimals shown.
double D1(double v) { return RoundToStep(v, 0.1); }
double D2(double v) { return RoundToStep(v, 0.01); }
double D3(double v) { return RoundToStep(v, 0.001); }

// The four sets differ only in wording. The point set names a point load pressure, and the wheel
// and UDL sets mark which half of a wheel-plus-UDL case a line belongs to.
constexpr TFootprintLabels PlainLabels = {
    "Footprint width at top of pipe, L1 = %.3f m",      "Footprint length at top of pipe, L2 = %.3f m",
    "Footprint area, A = %.3f m2",                      "Load on footprint = %.1f kN",
    "Live load pressure at top of pipe, q = %.3f kPa",  "Minimum of L2 and D, S = %.3f m",
    "Effective supporting length of pipe, Le = %.3f m"};
constexpr TFootprintLabels PointLabels = {
    "Footprint width at top of pipe, L1 = %.3f m",       "Footprint length at top of pipe, L2 = %.3f m",
    "Footprint area, A = %.3f m2",                       "Load on footprint = %.1f kN",
    "Point load pressure at top of pipe, q = %.3f kPa",  "Minimum of L2 and D, S = %.3f m",
    "Effective supporting length of pipe, Le = %.3f m"};
constexpr TFootprintLabels WheelLabels = {
    "Wheel footprint width at top of pipe, L1 = %.3f m",  "Wheel footprint length at top of pipe, L2 = %.3f m",
    "Wheel footprint area, A = %.3f m2",                  "Load on wheel footprint = %.1f kN",
    "Wheel pressure at top of pipe, q = %.3f kPa",        "Minimum of L2 and D for wheel, S = %.3f m",
    "Effective supporting length of pipe for wheel, Le = %.3f m"};
constexpr TFootprintLabels UdlLabels = {
    "UDL footprint width at top of pipe, L1 = %.3f m",  "UDL Footprint length at top of pipe, L2 = %.3f m",
    "UDL footprint area, A = %.3f m2",                  "Load on UDL footprint = %.1f kN",
    "UDL pressure at top of pipe, q = %.3f kPa",        "Minimum of L2 and D for UDL, S = %.3f m",
    "Effective supporting length of pipe for UDL, Le = %.3f m"};

}  // namespace

// One instance serves the whole program, so each Build replaces the details of the design built
// before it.
TCalculationDetails& TCalculationDetails::GetInstance() {
  static TCalculationDetails instance;
  return instance;
}

// Zero positions mean that a type has no block, which Count reads as an empty case.
void TCalculationDetails::Clear() {
  FText.clear();
  FStart = {};
  FFinish = {};
}

// A type outside 1 to MaxType, or a type without a block, gives 0. Otherwise the block runs from
// start to finish inclusive: start 5 and finish 12 give 8 lines. A case that added no lines has
// finish one below start and gives 0.
int TCalculationDetails::Count(int lcType, bool passing) const {
  if (lcType < 1 || lcType > MaxType) {
    return 0;
  }
  const int start = FStart[static_cast<std::size_t>(lcType)][passing ? 1 : 0];
  if (start == 0) {
    return 0;
  }
  return FFinish[static_cast<std::size_t>(lcType)][passing ? 1 : 0] - start + 1;
}

// idx counts from 1 within the block. The start position also counts from 1, so FText is read at
// start + idx − 2: start 5 with idx 1 reads FText[4], the fifth line. An idx outside the block
// gives an empty string.
std::string TCalculationDetails::Item(int lcType, bool passing, int idx) const {
  if (idx <= 0 || idx > Count(lcType, passing)) {
    return {};
  }
  return FText[static_cast<std::size_t>(FStart[static_cast<std::size_t>(lcType)][passing ? 1 : 0] + idx - 2)];
}

// Only the first earth load is described, and a design with none adds no lines. Trench conditions
// also print the positive projection check and the Wg adopted from the two. Any condition code not
// listed is described as a jacking pipe.
void TCalculationDetails::EarthLines(const TDesign& aDesign) {
  const TDesignData& d = aDesign.Data();
  if (aDesign.NumEarthLoads() == 0) {
    return;
  }
  const TEarthLoad& e = aDesign.EarthLoad(0);
  switch (d.InstallationCondition()) {
    case ConditionCode::TrenchVertical:
    case ConditionCode::TrenchSlopingFromBase:
    case ConditionCode::TrenchSlopingFromTop:
      Add(d.InstallationCondition() == ConditionCode::TrenchVertical ? "Trench Condition, vertical walls"
          : d.InstallationCondition() == ConditionCode::TrenchSlopingFromBase
              ? "Trench Condition, sloping walls from base of trench"
              : "Trench Condition, sloping walls from top of pipe");
      Add(StrFormat("Spangler coefficient, Ct = %.3f", D3(e.Ct())));
      Add(StrFormat("Working load due to earth fill, Wg = %.1f kN/m", D1(e.WgTrench())));
      Blank();
      Add("Positive Projection Check");
      Add(StrFormat("Settlement ratio, rs = %.3f", D3(d.SettlementRatio())));
      Add(StrFormat("Projection ratio, p = %.3f", D3(d.ProjectionRatio())));
      Add(StrFormat("Plane of equal settlement height, He = %.3f", D3(e.He())));
      Add(StrFormat("Modified Spangler coefficient, C'e = %.3f", D3(e.Cde())));
      Add(StrFormat("Working load due to earth fill, Wg = %.1f kN/m", D1(e.WgEmbank())));
      Blank();
      // The heading is chosen by comparing the trench and embankment loads, while the figure
      // printed is the adopted e.Wg().
      Add(StrFormat(e.WgTrench() >= e.WgEmbank() ? "Positive projection controls, adopt Wg = %.1f kN/m"
                                                 : "Trench controls, adopt Wg = %.1f kN/m",
                    D1(e.Wg())));
      break;
    case ConditionCode::PositiveProjection:
      Add("Embankment Condition, positive projection");
      Add(StrFormat("Settlement ratio, rs = %.3f", D3(d.SettlementRatio())));
      Add(StrFormat("Projection ratio, p = %.3f", D3(d.ProjectionRatio())));
      Add(StrFormat("Equal plane of settlement height, He = %.3f", D3(e.He())));
      Add(StrFormat("Spangler coefficient, C'e = %.3f", D3(e.Cde())));
      Add(StrFormat("Working load due to earth fill, Wg = %.1f kN/m", D1(e.Wg())));
      break;
    case ConditionCode::NegativeProjection:
      Add("Embankment Condition, negative projection");
      Add(StrFormat("Settlement ratio, rs = %.3f", D3(d.SettlementRatio())));
      Add(StrFormat("Projection ratio, p' = %.3f", D3(d.ProjectionRatio())));
      Add(StrFormat("Modified Spangler coefficient, C'n = %.3f", D3(e.Cdn())));
      Add(StrFormat("Working load due to earth fill, Wg = %.1f kN/m", D1(e.Wg())));
      break;
    default:
      Add("Jacking Pipe");
      Add(StrFormat("Spangler coefficient, Ct = %.3f", D3(e.Ct())));
      Add(StrFormat("Working load due to earth fill, Wg = %.1f kN/m", D1(e.Wg())));
      break;
  }
}

// Prints the footprint, then the impact factor and the pressure, then S and Le, each group
// followed by a blank line. The caller adds its own working-load line afterwards.
void TCalculationDetails::FootprintLines(const TLiveLoadData& data, double impact, const TFootprintLabels& labels) {
  Add(StrFormat(labels.Width, D3(data.L1())));
  Add(StrFormat(labels.Length, D3(data.L2())));
  Add(StrFormat(labels.Area, D3(data.A())));
  Add(StrFormat(labels.Load, D1(data.Al())));
  Blank();
  Add(StrFormat("Impact factor = %.2f", D2(impact)));
  Add(StrFormat(labels.Pressure, D3(data.Q())));
  Blank();
  Add(StrFormat(labels.S, D3(data.S())));
  Add(StrFormat(labels.Le, D3(data.Le())));
  Blank();
}

// Writes one case's lines: optional headers for passing vehicles, dual tracks and other vehicles,
// then a body chosen by type. The internal water, earth, axle-and-lane, railway, point load and
// surcharge types return from the switch; every other type falls through to the wheel or
// wheel-plus-UDL footprint block.
void TCalculationDetails::CaseLines(const TDesign& aDesign, const TLoadCase& lc) {
  const TDesignData& d = aDesign.Data();
  const TCalculator& calc = TCalculator::GetInstance();
  const int type = lc.LcType();
  const bool passing = lc.Passing();

  TLiveLoad entry;  // zero when the design has no live load of this case
  {
    // Types 21 to RailwayM270 are looked up without the passing flag, so their passing and
    // non-passing cases read the same live-load record.
    const bool lookPassing = type >= 21 && type <= LcTypeCode::RailwayM270 ? false : passing;
    const int index = calc.GetLiveLoadIndex(aDesign, type, lookPassing);
    if (index >= 0) {
      entry = aDesign.LiveLoad(static_cast<std::size_t>(index));
    }
  }
  const TLiveLoadData& w = entry.WheelData();
  const TLiveLoadData& u = entry.UdlData();
  const TNzLaneLoading& n = entry.NzLaneLoading();

  int lvce = 0;
  // The lane-width header appears only when a standard vehicle whose id names the type is
  // considered with passing both allowed and chosen. The search stops at the first vehicle that
  // meets all of these.
  if (passing && type >= LcTypeCode::FirstStandardVehicle && type <= LcTypeCode::LastStandardVehicle) {
    for (const auto& v : aDesign.GetStandardVehicleList()) {
      if (v.Id() == LcTypeName(type) && v.Consider() && v.AllowPassing() && v.Passing()) {
        Add(StrFormat("Vehicles passing, lane width = %.3f m", D3(v.LaneWidth())));
        Blank();
        break;
      }
    }
  }
  if (IsRailwayLcType(type)) {
    const TRailwayVehicle& r = d.RailwayLoad();
    if (r.Id() == LcTypeName(type) && r.Consider() && r.DualTracks()) {
      Add(StrFormat("Dual tracks, track spacing = %.3f m", D3(r.TrackSpacing())));
      Blank();
    }
  }
  // Other vehicles are indexed by their type's offset from FirstOtherVehicle. A type past the end
  // of the design's list, or a vehicle not considered, gets no header and leaves lvce at 0.
  if (type >= LcTypeCode::FirstOtherVehicle && type < LcTypeCode::FirstConstructionVehicle) {
    const auto i = static_cast<std::size_t>(type - LcTypeCode::FirstOtherVehicle);
    if (i < aDesign.NumOtherVehicles() && aDesign.OtherVehicle(i).Consider()) {
      const TOtherVehicle& v = aDesign.OtherVehicle(i);
      Add(StrFormat("%s: %s", v.Id().c_str(), v.Description().c_str()));
      Blank();
      // A non-zero code here makes the case end after its header, below the switch.
      lvce = TVLibManager::LVCEVehicleCode(v.Id());
    }
  }


  switch (type) {
    case LcTypeCode::InternalWater:
      Add(StrFormat("Working load due to water load, Ww = %.1f kN/m", D1(d.InternalWater())));
      return;
    case LcTypeCode::Earth: {
      Add(StrFormat("Height of fill, H = %.3f m", D3(d.HeightOfFill())));
      Add(StrFormat("Pipeline orientation is %s", std::string(NameOfCode(OrientationNames, d.PipelineOrientation())).c_str()));
      Blank();
      const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad();
      if (pavement.Consider()) {
        const TPavementTypeInfo* info = ByCode(PavementTypes, pavement.PavementType());
        Add(StrFormat("Flexible pavement type is %s.", info != nullptr ? info->Name : ""));
        Add(StrFormat("Flexible pavement density = %.0f kN/m3", RoundToStep(pavement.Density(), 1.0)));
        Add(StrFormat("Flexible pavement thickness = %.3f m", D3(pavement.Thickness())));
        Blank();
        Add(StrFormat("Effective height of fill, He = %.3f m", D3(d.EffectiveHeightOfFill())));
        Blank();
      }
      EarthLines(aDesign);
      return;
    }
    // These types combine an axle load on a footprint with a lane load from the NzLaneLoading
    // record, both using the same impact factor, and then total them.
    case 9:
    case 11:
    case LcTypeCode::Ho:
    case LcTypeCode::HoAlt:
      Add("Axle Load Calculation");
      FootprintLines(w, entry.Impact(), PlainLabels);
      Add(StrFormat("Working load due to axle loads, Wq (axle) = %.1f kN/m", D1(n.AlWq())));
      Blank();
      Add("Lane Load Calculation");
      Add(StrFormat("Lane load design pressure (at surface) = %.3f kPa", D3(n.Llp())));
      Add(StrFormat("Lane width = %.3f m", D3(n.Llw())));
      Blank();
      Add(StrFormat("Impact factor = %.2f", D2(entry.Impact())));
      Add(StrFormat("Lane load pressure at top of pipe = %.3f kPa", D3(n.Llq())));
      Blank();
      Add(StrFormat("Working load due to lane load, Wq (lane) = %.1f kN/m", D1(n.LlWq())));
      Blank();
      Add(StrFormat("Total working load due to live load, Wq = %.1f kN/m", D1(entry.TotalWq())));
      return;
    // These railway types print a single footprint width, with S taken equal to D.
    case 21:
    case 22:
    case LcTypeCode::RailwayM270:
      Add(StrFormat("Footprint width at top of pipe, L1 = %.3f m", D3(w.L1())));
      Blank();
      Add(StrFormat("Live load pressure at top of pipe, q = %.3f kPa", D3(w.Q())));
      Blank();
      Add(StrFormat("S = D = %.3f m", D3(w.S())));
      Add(StrFormat("Effective supporting length of pipe, Le = %.3f m", D3(w.Le())));
      Blank();
      Add(StrFormat("Working load due to live load, Wq = %.1f kN/m", D1(entry.TotalWq())));
      return;
    case LcTypeCode::PointLoad:
      FootprintLines(w, entry.Impact(), PointLabels);
      // The label follows the point load's TreatAs: a dead load is reported as Wg, and anything
      // else as Wq.
      Add(StrFormat("Working load due to point load, %s = %.1f kN/m",
                    d.PointLoad().TreatAs() == TreatAsCode::DeadLoad ? "Wg" : "Wq", D1(entry.TotalWq())));
      return;
    case LcTypeCode::UniformSurcharge:
      Add(StrFormat("Working load due to uniform surcharge load, Wg = %.1f kN/m", D1(d.UniformSurcharge())));
      return;
    default:
      break;
  }
  if (lvce != 0) {
    return;  // compaction equipment is judged by measured pressures, not by footprints
  }
  // A case with a UDL prints both footprints with the same impact factor before the total; a case
  // without one prints a single plain footprint.
  if (entry.Udl()) {
    FootprintLines(w, entry.Impact(), WheelLabels);
    Add(StrFormat("Working load due to live load, Wq (wheel) = %.1f kN/m", D1(w.Wq())));
    Blank();
    FootprintLines(u, entry.Impact(), UdlLabels);
    Add(StrFormat("Working load due to live load, Wq (UDL) = %.1f kN/m", D1(u.Wq())));
    Blank();
    Add(StrFormat("Total working load due to live load, Wq = %.1f kN/m", D1(entry.TotalWq())));
  } else {
    FootprintLines(w, entry.Impact(), PlainLabels);
    Add(StrFormat("Working load due to live load, Wq = %.1f kN/m", D1(entry.TotalWq())));
  }
}

// Clears first, so the positions always refer to this design's lines. The block lambda records
// TotalItems() + 1 before CaseLines and TotalItems() after it, which gives the inclusive range
// that Count uses.
void TCalculationDetails::Build(const TDesign& aDesign) {
  Clear();
  auto block = [&](const TLoadCase& lc) {
    const auto t = static_cast<std::size_t>(lc.LcType());
    const std::size_t p = lc.Passing() ? 1 : 0;
    FStart[t][p] = TotalItems() + 1;
    CaseLines(aDesign, lc);
    FFinish[t][p] = TotalItems();
  };
  // A load case is made here for the internal water when its weight is counted, and its block
  // comes before every listed case.
  if (aDesign.Data().WeightOfInternalWater()) {
    TLoadCase water;
    water.SetLcType(LcTypeCode::InternalWater);
    block(water);
  }
  for (std::size_t i = 0; i < aDesign.NumLoadCases(); ++i) {
    const TLoadCase& lc = aDesign.LoadCase(i);
    // Cases with a type of 0 or less, from the construction vehicles on, or above MaxType get no
    // block. This keeps each index into FStart and FFinish within the range that Count accepts.
    if (lc.LcType() <= 0 || lc.LcType() >= LcTypeCode::FirstConstructionVehicle || lc.LcType() > MaxType) {
      continue;
    }
    block(lc);
  }
}

}  // namespace tovrane
