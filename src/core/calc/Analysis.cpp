/*
 * Runs the analyses of a design: the in-service loads and pipe class, the fill ranges of each
 * construction vehicle, and the excavation quantities. The private steps throw on bad input, on a
 * vehicle library error (rewrapped with the vehicle's name) or on a result that is not finite.
 * Each public entry point catches these and returns a TAnalysisOutcome. The in-service run lays
 * out the earth and live-load lists, and the construction run writes into their last slots, so it
 * needs the in-service run first. AnalyseLongTermLoads, AnalyseShortTermLoads and
 * ComputeQuantities copy the design beforehand and restore it on failure. AnalyseDesign chains all
 * the runs and sets the Checked status only when every one succeeds.
 */
#include "calc/Analysis.h"

#include "model/FieldLabels.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "calc/Calc.h"
#include "calc/AnalysisInputs.h"
#include "calc/ConstructionAdjustments.h"
#include "util/Rounding.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibException.h"
#include "vlib/VLibManager.h"

namespace tovrane {

namespace {

// Shorthand for the shared calculator that does every load and class calculation.
const TCalculator& Calc() { return TCalculator::GetInstance(); }

// Every number a run wrote must be finite: extreme inputs (a soil density of
// 1e308) can overflow a load. what names the record (formatted only when a
// value fails).
template <typename TRecord, typename TName>
void RequireFiniteResult(const TRecord& record, const TName& what) {
  // ForEachDouble visits each double of the record with its owner and name. what is called only
  // inside the throw, so the label is built only for a failing value.
  record.ForEachDouble([&](std::string_view owner, std::string_view name, double value) {
    if (!std::isfinite(value)) {
      throw EAnalysisInput(StrFormat("The analysis gave a value that is not a finite number (%s of %s is %s); "
                                     "check the inputs of the design.",
                                     FieldLabel(FieldName(owner, name)).c_str(), what().c_str(),
                                     FigureText(value).c_str()));
    }
  });
}

void CheckLongTermResults(const TDesign& design) {
  const TDesignData& d = design.Data();
  d.ForEachDouble([&](std::string_view owner, std::string_view name, double value) {
    // Only the record's own result fields are tested here. The inputs were already required finite
    // before the run.
    if (owner.empty() && IsResultField(name) && !std::isfinite(value)) {
      throw EAnalysisInput(StrFormat("The analysis gave a value that is not a finite number (%s is %s); check "
                                     "the inputs of the design.",
                                     FieldLabel(name).c_str(), FigureText(value).c_str()));
    }
  });
  // Earth load 0 belongs to the in-service run. The slots after it belong to the construction
  // vehicles and are checked by CheckShortTermResults.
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
  // Zones are numbered from 1 to NumQuantityZones inclusive.
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    const TQuantities& q = design.Quantities(zone);
    RequireFiniteResult(q, [zone] { return StrFormat("quantity zone %d", zone); });
    if (q.Solid() < 0.0 || q.Loose() < 0.0) {
      throw EAnalysisInput(StrFormat("The analysis gave a negative volume for quantity zone %d (%s solid); "
                                     "check the widths and heights of the installation.",
                                     zone, FigureText(q.Solid(), "m\u00B3/m").c_str()));
    }
  }
  const TDesignData& d = design.Data();
  for (const auto& [name, value] : {std::pair{"ExcavationVolume", d.ExcavationVolume()},
                                    std::pair{"GroutVolume", d.GroutVolume()}}) {
    // !(value >= 0.0) also rejects NaN; isfinite rejects +infinity.
    if (!(value >= 0.0) || !std::isfinite(value)) {
      throw EAnalysisInput(StrFormat("The analysis gave a volume that is not a finite number of at least 0 (%s is "
                                     "%s); check the inputs of the design.",
                                     FieldLabel(name).c_str(), FigureText(value, "m\u00B3/m").c_str()));
    }
  }
}

void CheckShortTermResults(const TDesign& design) {
  const std::size_t vehicles = design.NumConstructionVehicles();
  for (std::size_t i = 0; i < vehicles; ++i) {
    const TConstructionVehicle& v = design.ConstructionVehicle(i);
    const auto what = [&v] { return "construction vehicle " + v.Id(); };
    // Vehicle i owns earth load i + 1 and one of the last `vehicles` live-load slots. For example,
    // with 3 vehicles and 10 live loads, vehicle 0 owns live load 7.
    RequireFiniteResult(design.EarthLoad(i + 1), what);
    RequireFiniteResult(design.LiveLoad(design.NumLiveLoads() - vehicles + i), what);
    for (const TFillRange& range : v.FillRanges()) {
      RequireFiniteResult(range, what);
    }
  }
}

// A library vehicle whose figures were set to 0 on loading, or that holds a
// figure no user could have entered, would carry a load nobody meant: it is
// not used until the user has reviewed it.
void RequireReviewed(const std::string& id) {
  // An empty id, as the point load passes, names no library vehicle and needs no review.
  if (id.empty()) return;
  if (std::string reason = TVLibManager::GetInstance().VehicleUnusableReason(id); !reason.empty()) {
    // Thrown as a library error so that Evaluate or RunShortTerm rewraps it with the kind and id
    // of the load.
    throw EVLibException(reason);
  }
}

// A library vehicle's impact rule and factor are the library's, as its axles
// and wheels are: the design's copy (written when the vehicle was added) is
// brought up to them, so an edit in the library reaches the design and a
// file's copy is never taken on trust. (A built-in load is refused as such a
// vehicle with the analysis's inputs.)
template <typename TVehicle>
void TakeImpactFromLibrary(TVehicle& v) {
  const TVLibVehicle* library = TVLibManager::GetInstance().GetVehicleDetails(v.Id());
  // An id the libraries lack leaves the design's impact as it is.
  if (library == nullptr || library->StorageType() == TVLibStorageType::stInternal) return;
  v.SetImpact(library->Impact());
  v.SetImpactFactor(library->ImpactFactor());
}

// Evaluates one live load; a vehicle the libraries lack, or cannot spread,
// fails the run with the vehicle's name: a load left out would lower the class.
template <typename F>
void Evaluate(const char* kind, const std::string& id, F compute) {
  // Only library errors are rewrapped here. Any other exception reaches the catch of the public
  // entry point unchanged.
  try {
    RequireReviewed(id);
    compute();
  } catch (const EVLibException& e) {
    // With an empty id, the message reads "the point load: reason", with no space before the
    // colon.
    throw EAnalysisInput(StrFormat("The analysis cannot use the %s%s%s: %s", kind, id.empty() ? "" : " ", id.c_str(),
                                   e.what()));
  }
}

// The loads of the in-service run at the design's height of fill: effective
// height of fill, water, surcharge, earth and live loads.
void ComputeLongTermLoads(TDesign& design) {
  // The inputs are checked before anything is written to the design, so a rejected design keeps
  // its earlier results.
  RequireAnalysisInputs(design);
  TDesignData& d = design.Data();
  const double h = d.HeightOfFill();
  const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad();
  // Without a flexible pavement, the effective height of fill is the height of fill itself.
  d.SetEffectiveHeightOfFill(pavement.Consider() ? Calc().EffectiveHeightOfFill(h, d.SoilDensity(),
                                                                                pavement.Density(),
                                                                                pavement.Thickness())
                                                 : h);
  const double he = d.EffectiveHeightOfFill();
  // Without internal water, the stored value is set to 0, so a value from an earlier run does not
  // remain.
  d.SetInternalWater(d.WeightOfInternalWater() ? Calc().WeightOfWater(d.OutsideDiameter(), d.WallThickness()) : 0.0);
  const TUniformSurchargeLoad& surcharge = d.UniformSurchargeLoad();
  d.SetUniformSurcharge(surcharge.Consider()
                            ? Calc().UniformSurcharge(d.MultipleBarrels(), d.OutsideDiameter(),
                                                      d.InstallationCondition(), d.FoundationType(),
                                                      surcharge.ApplyAs(), he, d.SoilDensity(), d.SoilKu(),
                                                      d.SoilCohesion(), d.TrenchWidth(), d.ProjectionRatio(),
                                                      surcharge.SurchargePressure())
                            : 0.0);

  // The earth-load list gets slot 0 for the in-service load plus one per construction vehicle,
  // which RunShortTerm fills. For example, two vehicles give three slots.
  design.ClearEarthLoads();
  for (std::size_t i = 0; i <= design.NumConstructionVehicles(); ++i) {
    design.AddEarthLoad(TEarthLoad());
  }
  Calc().DetermineEarthLoad(design, he, design.EarthLoad(0));

  // One slot per load, in the fixed order of the result lists.
  design.ClearLiveLoads();
  // The count is each standard vehicle, one railway slot, each other vehicle, one point-load slot
  // and each construction vehicle, plus one for every considered standard vehicle with Passing
  // set. For example, 3 standard vehicles (one passing), 2 other vehicles and 1 construction
  // vehicle give 3+1+2+1+1+1 = 9.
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
  // Ho entries use their own calculation; every other type uses the general live-load one.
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
    // A vehicle that is not considered still uses its slot, so that every later slot keeps its
    // position. Its entry stays default.
    if (!v.Consider()) {
      ++slot;
      continue;
    }
    // Under any standard other than the two below, the impact stays 1.0.
    double impact = 1.0;
    if (d.Standard() == StandardCode::Australian) {
      impact = Calc().ImpactForAS3725(he, v.Id());
    } else if (d.Standard() == StandardCode::NewZealand) {
      impact = Calc().ImpactForTransitNZ(he);
    }
    int type = LcTypeOfId(v.Id());
    // An id outside the standard-vehicle types gets type 0. Its entry is recorded but never
    // computed.
    if (type < LcTypeCode::FirstStandardVehicle || type > LcTypeCode::Ho) {
      type = 0;
    }
    // These ids replace the standard's impact whatever the standard.
    if (v.Id() == "HLP320" || v.Id() == "HLP400") {
      impact = 1.1;
    } else if (v.Id() == "S1600(AS/NZS3725)" || v.Id() == "S1600(AS5100)") {
      impact = 1.0;
    }
    TLiveLoad& entry = design.LiveLoad(slot++);
    entry.SetLcType(type);
    entry.SetImpact(impact);
    if (type != 0) {
      Evaluate("standard vehicle", v.Id(), [&] { compute(entry, he, false, 0.0, 0.0); });
    }
    // The passing entry takes the extra slot counted above and is computed with the lane width as
    // its width.
    if (v.Passing()) {
      TLiveLoad& passing = design.LiveLoad(slot++);
      passing.SetLcType(type);
      passing.SetImpact(impact);
      passing.SetPassing(true);
      if (type != 0) {
        Evaluate("standard vehicle", v.Id(), [&] { compute(passing, he, true, v.LaneWidth(), 0.0); });
      }
    }
  }

  // The railway slot is taken whether or not the railway load is considered.
  TLiveLoad& railwayEntry = design.LiveLoad(slot++);
  const TRailwayVehicle& railway = d.RailwayLoad();
  if (railway.Consider()) {
    int type = LcTypeOfId(railway.Id());
    if (!IsRailwayLcType(type)) {
      type = 0;
    }
    // The impact uses h rather than he, matching the depth below, which also ignores the pavement.
    railwayEntry.SetImpact(Calc().ImpactForRailway(h, railway.Id()));
    railwayEntry.SetLcType(type);
    if (type != 0) {
      // Railway loads act on the fill itself (not on a pavement), from below the sleepers.
      Evaluate("railway load", railway.Id(), [&] {
        // DualTracks fills the passing argument, the track spacing the width and the sleeper
        // length the sleeper argument.
        Calc().DetermineLiveLoad(design, railwayEntry, h - 0.3, limit, od, railway.DualTracks(),
                                 railway.TrackSpacing(), railway.SleeperLength(), orientation);
      });
    }
  }

  for (std::size_t i = 0; i < design.NumOtherVehicles(); ++i) {
    // The slot is taken before the Consider test, so a vehicle that is not considered still keeps
    // its position.
    TLiveLoad& entry = design.LiveLoad(slot++);
    TOtherVehicle& v = design.OtherVehicle(i);
    if (!v.Consider()) {
      continue;
    }
    TakeImpactFromLibrary(v);
    // Type FirstOtherVehicle + i lets LoadCaseName find the vehicle by its position.
    entry.SetLcType(LcTypeCode::FirstOtherVehicle + static_cast<int>(i));
    entry.SetImpact(Calc().ImpactFor(v.Impact(), v.ImpactFactor(), he, v.Id()));
    Evaluate("other vehicle", v.Id(), [&] { compute(entry, he, false, 0.0, 0.0); });
  }

  // The point load takes the last in-service slot. The construction slots after it are left for
  // RunShortTerm.
  TLiveLoad& pointEntry = design.LiveLoad(slot++);
  if (d.PointLoad().Consider()) {
    pointEntry.SetImpact(d.PointLoad().ImpactFactor());
    pointEntry.SetLcType(LcTypeCode::PointLoad);
    Evaluate("point load", std::string(), [&] { compute(pointEntry, he, false, 0.0, 0.0); });
  }

}

// The load cases of the loads computed and the class they need on the
// design's support and bedding factor.
void FormLongTermResult(TDesign& design) {
  TDesignData& d = design.Data();
  // Only when PipeDesign changes the class is the construction pipe load class set to the new one.
  // An unchanged class leaves it as it was.
  const int classBefore = d.PipeLoadClass();
  Calc().LoadCaseSummary(design, false);
  // The check sits between the summary and PipeDesign, so a load that is not finite never reaches
  // class selection.
  CheckLongTermResults(design);
  Calc().PipeDesign(design);
  if (d.PipeLoadClass() != classBefore) {
    d.SetStPipeLoadClass(d.PipeLoadClass());
  }
}

void RunLongTerm(TDesign& design) {
  ComputeLongTermLoads(design);
  FormLongTermResult(design);
}

void RunShortTerm(TDesign& design, int index) {
  RequireAnalysisInputs(design);
  TDesignData& d = design.Data();
  const std::size_t vehicles = design.NumConstructionVehicles();
  // The lists must be those laid out by ComputeLongTermLoads: vehicles + 1 earth loads and at
  // least one live load per vehicle.
  if (design.NumEarthLoads() != vehicles + 1 || design.NumLiveLoads() < vehicles) {
    throw std::logic_error("the in-service analysis has not laid out the result lists");
  }
  RequirePositive("StBeddingFactor", d.StBeddingFactor());
  RequireCode({}, "StSupportType", d.StSupportType(), SupportTypes.size());
  // The trial fills must not leave their trench test behind in the design.
  const bool trenchControlling = d.TrenchControlling();
  const std::size_t first = design.NumLiveLoads() - vehicles;
  for (std::size_t i = 0; i < vehicles; ++i) {
    // An index of 0 or more runs only that vehicle. The others keep their earlier ranges and
    // entries.
    if (index >= 0 && static_cast<std::size_t>(index) != i) {
      continue;
    }
    TConstructionVehicle& vehicle = design.ConstructionVehicle(i);
    // The impact is refreshed from the library before vehicle.Impact() is read below.
    if (vehicle.Consider()) TakeImpactFromLibrary(vehicle);
    TLiveLoad& live = design.LiveLoad(first + i);
    TEarthLoad& earth = design.EarthLoad(i + 1);
    if (!vehicle.Consider()) {
      live.SetLcType(0);
      continue;
    }
    live.SetLcType(LcTypeCode::FirstConstructionVehicle + static_cast<int>(i));
    // Cleared before the search so that ranges from an earlier run do not count toward the limit
    // of five.
    vehicle.ClearFillRanges();
    try {
      RequireReviewed(vehicle.Id());
      // The search starts at the lower of the pipe's maximum fill and the design's height of fill.
      double f = std::min(Calc().MaximumFillForPipe(design), d.HeightOfFill());
      while (true) {
        double g = Calc().MaximumFillWithLoadForPipe(design, earth, live, f, vehicle.Impact(),
                                                     vehicle.ImpactFactor());
        // Each pass finds the highest fill g at or below f that the pipe carries with the vehicle.
        // If g is at least 0.15, the range from its lowest fill (at least 0.15) up to g is kept,
        // and the search continues just below it. For example, with g = 2.4567 and a lowest fill
        // of 1.2, the range [1.200, 2.457] is kept and f becomes 1.199.
        if (CompareAtPrecision(g, 0.15, 0.001) >= 0) {
          const double upper = RoundUpToStep(g, 0.001);
          const double lowest = Calc().MinimumFillWithLoadForPipe(design, earth, live, g, vehicle.Impact(),
                                                                  vehicle.ImpactFactor());
          const double lower = RoundUpToStep(std::max(lowest, 0.15), 0.001);
          vehicle.AddFillRange(lower, upper);
          g = lower;
        }
        f = RoundUpToStep(g - 0.001, 0.001);
        // The search ends after five ranges, or once f falls below 0.15, which always happens when
        // g itself was below 0.15.
        if (vehicle.NumFillRanges() >= 5 || CompareAtPrecision(f, 0.15, 0.001) < 0) {
          break;
        }
      }
    } catch (const EVLibException& e) {
      throw EAnalysisInput(
          StrFormat("The analysis cannot use the construction vehicle %s: %s", vehicle.Id().c_str(), e.what()));
    }
  }
  // Restored only when every vehicle succeeded. A throw leaves the restore to
  // AnalyseShortTermLoads, which reverts the whole design.
  d.SetTrenchControlling(trenchControlling);
  CheckShortTermResults(design);
}

// A design whose analysis failed keeps what it had before the run, and is no
// longer marked checked: its stored results may not hold for its inputs.
void RestoreAfterFailure(TDesign& design, TDesign before) {
  // The whole design, its results included, goes back to the copy taken before the run.
  design = std::move(before);
  if (design.Data().Status() == DesignStatus::Checked) {
    design.Data().SetStatus(DesignStatus::Review);
  }
}

}  // namespace

std::string AnalysisFailureMessage(const TAnalysisOutcome& outcome) {
  // With reason "X", the message is UnexpectedAnalysisError, a blank line, then X. An empty reason
  // gives the fixed text alone.
  return outcome.Reason.empty() ? std::string(UnexpectedAnalysisError)
                                : std::string(UnexpectedAnalysisError) + "\n\n" + outcome.Reason;
}

std::string LoadCaseName(const TDesign& design, int lcType) {
  // Types from FirstOtherVehicle up (other and construction vehicles) are named from the design's
  // vehicles by the calculator; lower types have fixed names.
  if (lcType >= LcTypeCode::FirstOtherVehicle) {
    return Calc().LoadCaseVehicle(design, lcType);
  }
  return std::string(LcTypeName(lcType));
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

// Unlike AnalyseLongTermLoads, there is no copy, no restore and no status change on failure.
TAnalysisOutcome ComputeInServiceLoads(TDesign& design) {
  try {
    ComputeLongTermLoads(design);
    return {};
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
}

TAnalysisOutcome SelectInServiceClass(TDesign& design) {
  try {
    FormLongTermResult(design);
    return {};
  } catch (const std::exception& e) {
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
    // Cleared after the restore, so that ranges kept in the copy from earlier inputs are dropped
    // as well.
    for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
      design.ConstructionVehicle(i).ClearFillRanges();
    }
    return {false, e.what()};
  }
}

void ApplyConstructionAdjustments(TDesign& design) { ConstructionAdjustments(design, TRuleForm::Keep); }

TAnalysisOutcome AnalyseDesign(TDesign& design) {
  // Needed because a quantities failure must undo both runs. A failure of either run restores only
  // to that run's own starting copy, so a construction failure keeps the in-service results.
  TDesign before = design;
  TAnalysisOutcome outcome = AnalyseLongTermLoads(design);
  if (!outcome.Ok) {
    return outcome;
  }
  // Applied between the runs so that the construction run reads the construction support type,
  // bedding factor and class.
  ApplyConstructionAdjustments(design);
  outcome = AnalyseShortTermLoads(design, -1);
  if (!outcome.Ok) {
    return outcome;
  }
  outcome = ComputeQuantities(design);
  if (!outcome.Ok) {
    // Reverts to the state before both runs and turns a Checked status into Review.
    RestoreAfterFailure(design, std::move(before));
    return outcome;
  }
  design.Data().SetStatus(DesignStatus::Checked);
  return outcome;
}

TAnalysisOutcome ComputeQuantities(TDesign& design) {
  TDesign before = design;
  try {
    if (design.Data().InstallationCondition() == ConditionCode::JackingPipe) {
      // Jacking pipes take their own quantities summary.
      Calc().JPQuantitiesSummary(design);
    } else {
      Calc().QuantitiesSummary(design);
    }
    CheckQuantities(design);
  } catch (const std::exception& e) {
    // Reverts the quantities only, with no change of status.
    design = std::move(before);
    return {false, e.what()};
  }
  return {};
}

}  // namespace tovrane
