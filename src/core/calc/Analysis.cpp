#include "calc/Analysis.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "calc/Calc.h"
#include "calc/ConstructionPageRules.h"
#include "util/Rounding.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibException.h"

namespace tovrane {

namespace {

const TCalculator& Calc() { return TCalculator::GetInstance(); }

// A failed check of the inputs or the results: the reason for the user.
class EAnalysisInput : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

std::string FieldName(std::string_view owner, std::string_view name) {
  return owner.empty() ? std::string(name) : std::string(owner) + "." + std::string(name);
}

void RequireCode(std::string_view owner, std::string_view name, int code, std::size_t count) {
  if (code < 1 || static_cast<std::size_t>(code) > count) {
    throw EAnalysisInput(StrFormat("%s (%d) is not one of its codes 1 to %d.", FieldName(owner, name).c_str(), code,
                                   static_cast<int>(count)));
  }
}

void RequireFinite(std::string_view owner, std::string_view name, double value) {
  if (!std::isfinite(value)) {
    throw EAnalysisInput(StrFormat("%s (%g) is not a finite number.", FieldName(owner, name).c_str(), value));
  }
}

void RequirePositive(const char* name, double value) {
  if (!(value > 0.0)) {
    throw EAnalysisInput(StrFormat("%s (%g) must be greater than 0.", name, value));
  }
}

void RequireNotNegative(const char* name, double value) {
  if (!(value >= 0.0)) {
    throw EAnalysisInput(StrFormat("%s (%g) must not be negative.", name, value));
  }
}

// Results of the design record that the runs write; everything else of the
// record is an input.
bool IsResultField(std::string_view name) {
  return name == "EffectiveHeightOfFill" || name == "InternalWater" || name == "UniformSurcharge" ||
         name == "TestCrackLoad" || name == "ExcavationVolume" || name == "GroutVolume";
}

void CheckInputs(const TDesign& design) {
  const TDesignData& d = design.Data();
  RequireCode({}, "PipeApplication", d.PipeApplication(), PipeApplicationNames.size());
  RequireCode({}, "JointType", d.JointType(), JointTypes.size());
  RequireCode({}, "PipelineOrientation", d.PipelineOrientation(), OrientationNames.size());
  RequireCode({}, "InstallationCondition", d.InstallationCondition(), InstallationConditions.size());
  RequireCode({}, "SoilType", d.SoilType(), SoilListFor(d.InstallationCondition()).size());
  RequireCode({}, "FoundationType", d.FoundationType(), FoundationTypes.size());
  RequireCode({}, "FillAs", d.FillAs(), FillAsNames.size());
  RequireCode({}, "SupportType", d.SupportType(), SupportTypes.size());
  RequireCode({}, "Standard", d.Standard(), StandardNames.size());
  RequireCode({}, "InServiceDistribution", d.InServiceDistribution(), DistributionNames.size());
  RequireCode({}, "ConstructionDistribution", d.ConstructionDistribution(), DistributionNames.size());
  if (d.RailwayLoad().Consider()) {
    RequireCode("RailwayLoad", "SleeperType", d.RailwayLoad().SleeperType(), SleeperTypes.size());
  }
  if (d.FlexiblePavementLoad().Consider()) {
    RequireCode("FlexiblePavementLoad", "PavementType", d.FlexiblePavementLoad().PavementType(), PavementTypes.size());
  }
  if (d.PointLoad().Consider()) {
    RequireCode("PointLoad", "TreatAs", d.PointLoad().TreatAs(), TreatAsCode::LiveLoad);
  }
  if (d.UniformSurchargeLoad().Consider()) {
    RequireCode("UniformSurchargeLoad", "ApplyAs", d.UniformSurchargeLoad().ApplyAs(), ApplyAsCode::DirectLoad);
  }

  d.ForEachDouble([](std::string_view owner, std::string_view name, double value) {
    if (owner.empty() && IsResultField(name)) {
      return;
    }
    RequireFinite(owner, name, value);
  });
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    if (!std::isfinite(d.BulkingFactor(zone))) {
      RequireFinite({}, StrFormat("BulkingFactors[%d]", zone - 1), d.BulkingFactor(zone));
    }
  }
  RequirePositive("OutsideDiameter", d.OutsideDiameter());
  RequirePositive("TrenchWidth", d.TrenchWidth());
  RequirePositive("SoilKu", d.SoilKu());
  RequirePositive("SoilDensity", d.SoilDensity());
  RequirePositive("BeddingFactor", d.BeddingFactor());
  if (FindPipeSize(d.JointType(), d.NominalDiameter()) == nullptr) {
    throw EAnalysisInput(StrFormat("NominalDiameter (%d) is not a pipe size of the %s.", d.NominalDiameter(),
                                   JointTypes[static_cast<std::size_t>(d.JointType() - 1)].Name));
  }
  RequireNotNegative("HeightOfFill", d.HeightOfFill());
  RequireNotNegative("ProjectionHeight", d.ProjectionHeight());
  RequireNotNegative("ProjectionRatio", d.ProjectionRatio());
  RequireNotNegative("SoilCohesion", d.SoilCohesion());
  // The wall of the pipe: the bore and the quantities take the inside diameter.
  RequirePositive("WallThickness", d.WallThickness());
  if (2 * d.WallThickness() >= d.OutsideDiameter()) {
    throw EAnalysisInput(StrFormat("WallThickness (%d) must be less than half the outside diameter (%d mm).",
                                   d.WallThickness(), d.OutsideDiameter()));
  }
  const int condition = d.InstallationCondition();
  if (condition == ConditionCode::TrenchSlopingFromBase || condition == ConditionCode::TrenchSlopingFromTop) {
    RequirePositive("SlopeOfWall", d.SlopeOfWall());
  }
  if (condition == ConditionCode::TrenchSlopingFromBase) {
    RequirePositive("AlternateWidth", d.AlternateWidth());
  }
  if (d.MultipleBarrels() && (d.NumberOfBarrels() < MinNumberOfBarrels || d.NumberOfBarrels() > MaxNumberOfBarrels)) {
    throw EAnalysisInput(StrFormat("NumberOfBarrels (%d) must be %d to %d.", d.NumberOfBarrels(),
                                   MinNumberOfBarrels, MaxNumberOfBarrels));
  }
  if (d.MultipleBarrels()) {
    RequireNotNegative("BarrelSpacing", d.BarrelSpacing());
  }
  // The pipes must fit in the width: D, or every barrel with its clear spacing.
  const int barrels = d.MultipleBarrels() ? d.NumberOfBarrels() : 1;
  const double pipesWidth = (barrels * d.OutsideDiameter() + (barrels - 1) * d.BarrelSpacing()) / 1000.0;
  if (CompareAtPrecision(d.TrenchWidth(), pipesWidth, 0.001) < 0) {
    throw EAnalysisInput(StrFormat("TrenchWidth (%g m) is narrower than the pipe%s (%.3f m).", d.TrenchWidth(),
                                   barrels > 1 ? "s with their spacing" : "", pipesWidth));
  }

  if (design.NumOtherVehicles() > MaxOtherVehicles) {
    throw EAnalysisInput(StrFormat("The design has %d other vehicles; at most %d can be analysed.",
                                   static_cast<int>(design.NumOtherVehicles()), static_cast<int>(MaxOtherVehicles)));
  }
  if (design.NumConstructionVehicles() > MaxConstructionVehicles) {
    throw EAnalysisInput(StrFormat("The design has %d construction vehicles; at most %d can be analysed.",
                                   static_cast<int>(design.NumConstructionVehicles()),
                                   static_cast<int>(MaxConstructionVehicles)));
  }
  // A considered load whose id names no load of the program would be left
  // out of the load cases without a word.
  for (const TStandardVehicle& v : design.GetStandardVehicleList()) {
    if (v.Consider()) {
      const int type = LcTypeOfId(v.Id());
      if (type < LcTypeCode::FirstStandardVehicle || type > LcTypeCode::Ho) {
        throw EAnalysisInput(StrFormat("StandardVehicles: \"%s\" is not a standard vehicle of this program.",
                                       v.Id().c_str()));
      }
      RequireFinite(v.Id(), "LaneWidth", v.LaneWidth());
    }
  }
  if (d.RailwayLoad().Consider() && !IsRailwayLcType(LcTypeOfId(d.RailwayLoad().Id()))) {
    throw EAnalysisInput(StrFormat("RailwayLoad.Id (\"%s\") is not a railway load of this program.",
                                   d.RailwayLoad().Id().c_str()));
  }
  // An impact code outside the table takes the vehicle's own impact factor.
  auto checkLibraryVehicle = [](const auto& v) {
    if (v.Consider()) {
      RequireFinite(v.Id(), "ImpactFactor", v.ImpactFactor());
    }
  };
  for (const TOtherVehicle& v : design.GetOtherVehicleList()) {
    checkLibraryVehicle(v);
  }
  for (const TConstructionVehicle& v : design.GetConstructionVehicleList()) {
    checkLibraryVehicle(v);
  }

  // The pressure ratio (Pt / (Pt - Pw))^(1/3) needs a test pressure above the working pressure.
  if (d.PipeApplication() == PipeApplicationCode::Pressure) {
    auto check = [](const TInternalPressureLoad& load, const char* pipeline, const char* key) {
      if (!load.Consider()) {
        return;
      }
      RequireCode(key, "DynamicEffects", load.DynamicEffects(), DynamicEffectsCode::Included);
      if (!(load.TestPressure() > load.WorkingPressure())) {
        throw EAnalysisInput(StrFormat(
            "The test pressure of the %s pipeline pressure load (%.1f kPa) must be greater than its working "
            "pressure (%.1f kPa).",
            pipeline, load.TestPressure(), load.WorkingPressure()));
      }
    };
    check(d.GravityPipelinePressureLoad(), "gravity", "GravityPipelinePressureLoad");
    check(d.PumpedPipelinePressureLoad(), "pumped", "PumpedPipelinePressureLoad");
  }
}

// Every number a run wrote must be finite: extreme inputs (a soil density of
// 1e308) can overflow a load. what names the record (formatted only when a
// value fails).
template <typename TRecord, typename TName>
void RequireFiniteResult(const TRecord& record, const TName& what) {
  record.ForEachDouble([&](std::string_view owner, std::string_view name, double value) {
    if (!std::isfinite(value)) {
      throw EAnalysisInput(StrFormat("The analysis gave a value that is not a finite number (%s of %s is %g); "
                                     "check the inputs of the design.",
                                     FieldName(owner, name).c_str(), what().c_str(), value));
    }
  });
}

void CheckLongTermResults(const TDesign& design) {
  const TDesignData& d = design.Data();
  d.ForEachDouble([&](std::string_view owner, std::string_view name, double value) {
    if (owner.empty() && IsResultField(name) && !std::isfinite(value)) {
      throw EAnalysisInput(StrFormat("The analysis gave a value that is not a finite number (%s is %g); check "
                                     "the inputs of the design.",
                                     std::string(name).c_str(), value));
    }
  });
  if (design.NumEarthLoads() > 0) {
    RequireFiniteResult(design.EarthLoad(0), [] { return std::string("the earth load"); });
  }
  for (std::size_t i = 0; i < design.NumLiveLoads(); ++i) {
    RequireFiniteResult(design.LiveLoad(i), [i] { return StrFormat("live load %d", static_cast<int>(i + 1)); });
  }
  for (std::size_t i = 0; i < design.NumLoadCases(); ++i) {
    RequireFiniteResult(design.LoadCase(i), [&] {
      return "the load case " + LoadCaseName(design, design.LoadCase(i).LcType());
    });
  }
}

// The volumes of the quantities: finite and not negative.
void CheckQuantities(const TDesign& design) {
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    RequireFiniteResult(design.Quantities(zone), [zone] { return StrFormat("quantity zone %d", zone); });
  }
  const TDesignData& d = design.Data();
  for (const auto& [name, value] : {std::pair{"ExcavationVolume", d.ExcavationVolume()},
                                    std::pair{"GroutVolume", d.GroutVolume()}}) {
    if (!(value >= 0.0) || !std::isfinite(value)) {
      throw EAnalysisInput(StrFormat("The analysis gave a volume that is not a finite number of at least 0 (%s is "
                                     "%g); check the inputs of the design.",
                                     name, value));
    }
  }
}

void CheckShortTermResults(const TDesign& design) {
  const std::size_t vehicles = design.NumConstructionVehicles();
  for (std::size_t i = 0; i < vehicles; ++i) {
    const TConstructionVehicle& v = design.ConstructionVehicle(i);
    const auto what = [&v] { return "construction vehicle " + v.Id(); };
    RequireFiniteResult(design.EarthLoad(i + 1), what);
    RequireFiniteResult(design.LiveLoad(design.NumLiveLoads() - vehicles + i), what);
    for (const TFillRange& range : v.FillRanges()) {
      RequireFiniteResult(range, what);
    }
  }
}

// Evaluates one live load; a vehicle library error drops it with its message.
template <typename F>
void Evaluate(TLiveLoad& entry, F compute) {
  try {
    compute();
  } catch (const EVLibException& e) {
    ShowUserMessage(TMessageKind::Error, e.what());
    entry.SetLcType(0);
  }
}

void RunLongTerm(TDesign& design) {
  CheckInputs(design);
  TDesignData& d = design.Data();
  const int classBefore = d.PipeLoadClass();
  const double h = d.HeightOfFill();
  const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad();
  d.SetEffectiveHeightOfFill(pavement.Consider() ? Calc().EffectiveHeightOfFill(h, d.SoilDensity(),
                                                                                pavement.Density(),
                                                                                pavement.Thickness())
                                                 : h);
  const double he = d.EffectiveHeightOfFill();
  d.SetInternalWater(d.WeightOfInternalWater() ? Calc().WeightOfWater(d.OutsideDiameter(), d.WallThickness()) : 0.0);
  const TUniformSurchargeLoad& surcharge = d.UniformSurchargeLoad();
  d.SetUniformSurcharge(surcharge.Consider()
                            ? Calc().UniformSurcharge(d.MultipleBarrels(), d.OutsideDiameter(),
                                                      d.InstallationCondition(), d.FoundationType(),
                                                      surcharge.ApplyAs(), he, d.SoilDensity(), d.SoilKu(),
                                                      d.SoilCohesion(), d.TrenchWidth(), d.ProjectionRatio(),
                                                      surcharge.SurchargePressure())
                            : 0.0);

  design.ClearEarthLoads();
  for (std::size_t i = 0; i <= design.NumConstructionVehicles(); ++i) {
    design.AddEarthLoad(TEarthLoad());
  }
  Calc().DetermineEarthLoad(design, he, design.EarthLoad(0));

  // One slot per load, in the fixed order of the result lists.
  design.ClearLiveLoads();
  std::size_t slots = design.NumStandardVehicles() + 1 + design.NumOtherVehicles() + 1 +
                      design.NumConstructionVehicles();
  for (const auto& v : design.GetStandardVehicleList()) {
    slots += v.Consider() && v.Passing() ? 1 : 0;
  }
  for (std::size_t i = 0; i < slots; ++i) {
    design.AddLiveLoad(TLiveLoad());
  }
  const bool limit = d.InServiceDistribution() == DistributionCode::DoNotDistribute;
  const int od = d.OutsideDiameter();
  const int orientation = d.PipelineOrientation();
  auto compute = [&](TLiveLoad& entry, double depth, bool passing, double width, double sleeper) {
    if (entry.LcType() == LcTypeCode::Ho) {
      Calc().DetermineHoLiveLoad(design, entry, depth, limit, od, passing, width, sleeper, orientation);
    } else {
      Calc().DetermineLiveLoad(design, entry, depth, limit, od, passing, width, sleeper, orientation);
    }
  };

  std::size_t slot = 0;
  for (std::size_t i = 0; i < design.NumStandardVehicles(); ++i) {
    const TStandardVehicle& v = design.StandardVehicle(i);
    if (!v.Consider()) {
      ++slot;
      continue;
    }
    double impact = 1.0;
    if (d.Standard() == StandardCode::Australian) {
      impact = Calc().ImpactForAS3725(he, v.Id());
    } else if (d.Standard() == StandardCode::NewZealand) {
      impact = Calc().ImpactForTransitNZ(he);
    }
    int type = LcTypeOfId(v.Id());
    if (type < LcTypeCode::FirstStandardVehicle || type > LcTypeCode::Ho) {
      type = 0;
    }
    if (v.Id() == "HLP320" || v.Id() == "HLP400") {
      impact = 1.1;
    } else if (v.Id() == "S1600(AS/NZS3725)" || v.Id() == "S1600(AS5100)") {
      impact = 1.0;
    }
    TLiveLoad& entry = design.LiveLoad(slot++);
    entry.SetLcType(type);
    entry.SetImpact(impact);
    if (type != 0) {
      Evaluate(entry, [&] { compute(entry, he, false, 0.0, 0.0); });
    }
    if (v.Passing()) {
      TLiveLoad& passing = design.LiveLoad(slot++);
      passing.SetLcType(type);
      passing.SetImpact(impact);
      passing.SetPassing(true);
      if (type != 0) {
        Evaluate(passing, [&] { compute(passing, he, true, v.LaneWidth(), 0.0); });
      }
    }
  }

  TLiveLoad& railwayEntry = design.LiveLoad(slot++);
  const TRailwayVehicle& railway = d.RailwayLoad();
  if (railway.Consider()) {
    int type = LcTypeOfId(railway.Id());
    if (!IsRailwayLcType(type)) {
      type = 0;
    }
    railwayEntry.SetImpact(Calc().ImpactForRailway(h, railway.Id()));
    railwayEntry.SetLcType(type);
    if (type != 0) {
      // Railway loads act on the fill itself (not on a pavement), from below the sleepers.
      Evaluate(railwayEntry, [&] {
        Calc().DetermineLiveLoad(design, railwayEntry, h - 0.3, limit, od, railway.DualTracks(),
                                 railway.TrackSpacing(), railway.SleeperLength(), orientation);
      });
    }
  }

  for (std::size_t i = 0; i < design.NumOtherVehicles(); ++i) {
    TLiveLoad& entry = design.LiveLoad(slot++);
    const TOtherVehicle& v = design.OtherVehicle(i);
    if (!v.Consider()) {
      continue;
    }
    entry.SetLcType(LcTypeCode::FirstOtherVehicle + static_cast<int>(i));
    entry.SetImpact(Calc().ImpactFor(v.Impact(), v.ImpactFactor(), he, v.Id()));
    Evaluate(entry, [&] { compute(entry, he, false, 0.0, 0.0); });
  }

  TLiveLoad& pointEntry = design.LiveLoad(slot++);
  if (d.PointLoad().Consider()) {
    pointEntry.SetImpact(d.PointLoad().ImpactFactor());
    pointEntry.SetLcType(LcTypeCode::PointLoad);
    Evaluate(pointEntry, [&] { compute(pointEntry, he, false, 0.0, 0.0); });
  }

  Calc().LoadCaseSummary(design, false);
  CheckLongTermResults(design);
  Calc().PipeDesign(design);
  if (d.PipeLoadClass() != classBefore) {
    d.SetStPipeLoadClass(d.PipeLoadClass());
  }
}

void RunShortTerm(TDesign& design, int index) {
  CheckInputs(design);
  TDesignData& d = design.Data();
  const std::size_t vehicles = design.NumConstructionVehicles();
  if (design.NumEarthLoads() != vehicles + 1 || design.NumLiveLoads() < vehicles) {
    throw std::logic_error("the in-service analysis has not laid out the result lists");
  }
  RequirePositive("StBeddingFactor", d.StBeddingFactor());
  RequireCode({}, "StSupportType", d.StSupportType(), SupportTypes.size());
  // The trial fills must not leave their trench test behind in the design.
  const bool trenchControlling = d.TrenchControlling();
  const std::size_t first = design.NumLiveLoads() - vehicles;
  for (std::size_t i = 0; i < vehicles; ++i) {
    if (index >= 0 && static_cast<std::size_t>(index) != i) {
      continue;
    }
    TConstructionVehicle& vehicle = design.ConstructionVehicle(i);
    TLiveLoad& live = design.LiveLoad(first + i);
    TEarthLoad& earth = design.EarthLoad(i + 1);
    if (!vehicle.Consider()) {
      live.SetLcType(0);
      continue;
    }
    live.SetLcType(LcTypeCode::FirstConstructionVehicle + static_cast<int>(i));
    vehicle.ClearFillRanges();
    try {
      double f = std::min(Calc().MaximumFillForPipe(design), d.HeightOfFill());
      while (true) {
        double g = Calc().MaximumFillWithLoadForPipe(design, earth, live, f, vehicle.Impact(),
                                                     vehicle.ImpactFactor());
        if (CompareAtPrecision(g, 0.15, 0.001) >= 0) {
          const double upper = RoundUpToStep(g, 0.001);
          const double lowest = Calc().MinimumFillWithLoadForPipe(design, earth, live, g, vehicle.Impact(),
                                                                  vehicle.ImpactFactor());
          const double lower = RoundUpToStep(std::max(lowest, 0.15), 0.001);
          vehicle.AddFillRange(lower, upper);
          g = lower;
        }
        f = RoundUpToStep(g - 0.001, 0.001);
        if (vehicle.NumFillRanges() >= 5 || CompareAtPrecision(f, 0.15, 0.001) < 0) {
          break;
        }
      }
    } catch (const EVLibException& e) {
      ShowUserMessage(TMessageKind::Error, e.what());
    }
  }
  d.SetTrenchControlling(trenchControlling);
  CheckShortTermResults(design);
}

// A design whose analysis failed keeps what it had before the run, and is no
// longer marked checked: its stored results may not hold for its inputs.
void RestoreAfterFailure(TDesign& design, TDesign before) {
  design = std::move(before);
  if (design.Data().Status() == DesignStatus::Checked) {
    design.Data().SetStatus(DesignStatus::Review);
  }
}

}  // namespace

std::string LoadCaseName(const TDesign& design, int lcType) {
  if (lcType >= LcTypeCode::FirstOtherVehicle) {
    return Calc().LoadCaseVehicle(design, lcType);
  }
  return std::string(LcTypeName(lcType));
}

std::string CheckAnalysisInputs(const TDesign& design) {
  try {
    CheckInputs(design);
    return {};
  } catch (const EAnalysisInput& e) {
    return e.what();
  }
}

TAnalysisOutcome AnalyseLongTermLoads(TDesign& design) {
  TDesign before = design;
  try {
    RunLongTerm(design);
    return {};
  } catch (const std::exception& e) {
    RestoreAfterFailure(design, std::move(before));
    return {false, e.what()};
  }
}

TAnalysisOutcome AnalyseShortTermLoads(TDesign& design, int index) {
  TDesign before = design;
  try {
    RunShortTerm(design, index);
    return {};
  } catch (const std::exception& e) {
    RestoreAfterFailure(design, std::move(before));
    for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
      design.ConstructionVehicle(i).ClearFillRanges();
    }
    return {false, e.what()};
  }
}

void ApplyConstructionAdjustments(TDesign& design) { ConstructionAdjustments(design, TRuleForm::Keep); }

TAnalysisOutcome AnalyseDesign(TDesign& design) {
  TDesign before = design;
  TAnalysisOutcome outcome = AnalyseLongTermLoads(design);
  if (!outcome.Ok) {
    return outcome;
  }
  ApplyConstructionAdjustments(design);
  outcome = AnalyseShortTermLoads(design, -1);
  if (!outcome.Ok) {
    return outcome;
  }
  if (design.Data().InstallationCondition() == ConditionCode::JackingPipe) {
    Calc().JPQuantitiesSummary(design);
  } else {
    Calc().QuantitiesSummary(design);
  }
  try {
    CheckQuantities(design);
  } catch (const EAnalysisInput& e) {
    RestoreAfterFailure(design, std::move(before));
    return {false, e.what()};
  }
  design.Data().SetStatus(DesignStatus::Checked);
  return outcome;
}

}  // namespace tovrane
