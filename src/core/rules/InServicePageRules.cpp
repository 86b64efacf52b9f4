/*
 * Implements the in-service page for both a design and the project settings record. It builds the
 * row texts of the load lists and the page view, decides which buttons are enabled, and handles
 * each click with the rules it sets off. Each handler first changes the record, then returns a
 * TInServiceResponse with its flag, its information texts and, for a pressure row of a design, the
 * pipeline whose test pressure needs checking. For that pipeline, TestPressureCheck builds the
 * prompt and AnswerTestPressureCheck applies its result. StartInServicePage corrects the stored
 * distributions and standard before the view is built. The templates are instantiated for TDesign
 * and TProjectSettings at the end, and branches under if constexpr, such as the railway fill rule,
 * run only for a design.
 */
#include "rules/InServicePageRules.h"

#include "rules/InstallationPageRules.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "model/InstallationGeometry.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

// Flips the load's Consider flag.
template <typename TLoad>
void Toggle(TLoad& load) {
  load.SetConsider(!load.Consider());
}

// Vehicles are matched by id prefix, so any id starting with "S1600" or "M1600" counts.
bool IsSM1600Vehicle(const std::string& id) { return StartsWith(id, "S1600") || StartsWith(id, "M1600"); }

// A pressure load row toggles its load unless it is the only one considered.
TInServiceResponse PressureRowChange(TInternalPressureLoad& load, const TInternalPressureLoad& other,
                                     int pipelineType, bool checksTestPressure) {
  // While the other pressure load is off, a click keeps this one considered, so at least one of
  // the two stays ticked. With gravity on and pumped off, clicking gravity leaves it on.
  const bool before = load.Consider();
  load.SetConsider(other.Consider() ? !before : true);
  TInServiceResponse response{true, {}, 0};
  // CheckTestPressureOf stays 0 unless Consider actually changed and the caller asked for test
  // pressure checks.
  if (checksTestPressure && load.Consider() != before) {
    response.CheckTestPressureOf = pipelineType;
  }
  return response;
}

// Any code other than Pumped selects the gravity load.
TInternalPressureLoad& PressureLoad(TDesignData& d, int pipelineType) {
  return pipelineType == PipelineTypeCode::Pumped ? d.PumpedPipelinePressureLoad() : d.GravityPipelinePressureLoad();
}

}  // namespace

// Both lists take codes 1..N in the order of their name tables.
std::vector<TChoice> CategoryChoices() { return ChoicesOfNames(StandardNames); }
std::vector<TChoice> DistributionChoices() { return ChoicesOfNames(DistributionNames); }

// --- Descriptions ------------------------------------------------------------------

std::string StandardVehicleDescription(const TStandardVehicle& vehicle) {
  // The passing text with a 3-decimal lane width appears only when the vehicle allows passing and
  // is set to pass.
  if (vehicle.AllowPassing() && vehicle.Passing()) {
    return StrFormat("%s (passing, %.3f m lane width)", vehicle.Description().c_str(), vehicle.LaneWidth());
  }
  return vehicle.Description();
}

std::string RailwayLoadDescription(const TRailwayVehicle& load) {
  std::string text;
  // An "other" sleeper shows its typed length. A tabled sleeper shows its name, and an empty name
  // if its code is not found.
  if (load.SleeperType() == SleeperTypeCode::Other) {
    text = StrFormat("%s, %.3f m sleeper length", load.Id().c_str(), load.SleeperLength());
  } else {
    const TSleeperTypeInfo* type = ByCode(SleeperTypes, load.SleeperType());
    text = StrFormat("%s, %s", load.Id().c_str(), type != nullptr ? type->Name : "");
  }
  // Dual tracks append the spacing to whichever text was built above.
  if (load.DualTracks()) {
    text = StrFormat("%s (dual tracks, %.3f m track spacing)", text.c_str(), load.TrackSpacing());
  }
  return text;
}

std::string OtherVehicleDescription(const TOtherVehicle& vehicle) {
  return StrFormat("%s: %s", vehicle.Id().c_str(), vehicle.Description().c_str());
}

std::string FlexiblePavementDescription(const TFlexiblePavementLoad& load) {
  // An unknown pavement code leaves the type name empty.
  const TPavementTypeInfo* type = ByCode(PavementTypes, load.PavementType());
  return StrFormat("Flexible pavement - %s, density = %.0f kN/m3, thickness = %.3f m",
                   type != nullptr ? type->Name : "", load.Density(), load.Thickness());
}

std::string PointLoadDescription(const TPointLoad& load) {
  // Reads like "Point load, 50 kN (200 x 500 mm) treated as live load (impact = 1.40)". The impact
  // factor is shown only for a live load.
  const std::string text = StrFormat("Point load, %.0f kN (%.0f x %.0f mm) treated as", load.LoadOnContactArea(),
                                     load.DimensionA(), load.DimensionB());
  if (load.TreatAs() == TreatAsCode::DeadLoad) {
    return StrFormat("%s dead load", text.c_str());
  }
  return StrFormat("%s live load (impact = %.2f)", text.c_str(), load.ImpactFactor());
}

std::string UniformSurchargeDescription(const TUniformSurchargeLoad& load) {
  return StrFormat("Uniform surcharge load, %.0f kPa applied as %s", load.SurchargePressure(),
                   load.ApplyAs() == ApplyAsCode::ExtraHeightOfFill ? "extra height of fill" : "direct load");
}

std::string InternalPressureDescription(int pipelineType, const TInternalPressureLoad& load) {
  std::string text = StrFormat("Pressure pipe - %s pipeline", LowerCasePipelineTypeName(pipelineType).c_str());
  // The format string is chosen by the dynamic effects code and then given the text built so far.
  text = StrFormat(load.DynamicEffects() == DynamicEffectsCode::Excluded ? "%s (exc. dynamic eff's)"
                                                                         : "%s (inc. dynamic eff's)",
                   text.c_str());
  return StrFormat("%s, Pw = %.1f kPa, Pt = %.1f kPa", text.c_str(), load.WorkingPressure(), load.TestPressure());
}

// --- Lists -----------------------------------------------------------------------------

int FocusedRow(int requested, std::size_t rowCount) { return IsRow(requested, rowCount) ? requested : 0; }

// Rows follow the vehicle list's order, so a row index is also the vehicle index that the handlers
// use.
std::vector<TLoadRow> StandardVehicleRows(const TDesignBase& record) {
  std::vector<TLoadRow> rows;
  for (const TStandardVehicle& v : record.GetStandardVehicleList()) {
    rows.push_back({v.Consider(), StandardVehicleDescription(v), {}});
  }
  return rows;
}

std::vector<TLoadRow> OtherVehicleRows(const TDesignBase& record) {
  std::vector<TLoadRow> rows;
  for (const TOtherVehicle& v : record.GetOtherVehicleList()) {
    rows.push_back({v.Consider(), OtherVehicleDescription(v), {}});
  }
  return rows;
}

template <typename TRecord>
TLoadRow RailwayLoadRow(const TRecord& record) {
  const TRailwayVehicle& load = record.Data().RailwayLoad();
  return {load.Consider(), RailwayLoadDescription(load), {}};
}

template <typename TRecord>
std::size_t NumOtherLoadRows(const TRecord& record) {
  // A pressure application adds the gravity and pumped pipeline rows to the four common rows.
  return record.Data().PipeApplication() == PipeApplicationCode::Pressure ? 6 : 4;
}

template <typename TRecord>
std::vector<TLoadRow> OtherLoadRows(const TRecord& record) {
  const auto& d = record.Data();
  // The handlers switch a row index on OtherLoadRow's codes, so this row order and those codes go
  // together.
  std::vector<TLoadRow> rows = {
      {d.FlexiblePavementLoad().Consider(), FlexiblePavementDescription(d.FlexiblePavementLoad()), {}},
      {d.PointLoad().Consider(), PointLoadDescription(d.PointLoad()), {}},
      {d.UniformSurchargeLoad().Consider(), UniformSurchargeDescription(d.UniformSurchargeLoad()), {}},
      {d.WeightOfInternalWater(), WeightOfInternalWaterDescription, {}},
  };
  // The pressure rows are appended only when NumOtherLoadRows gives 6.
  if (NumOtherLoadRows(record) == 6) {
    rows.push_back({d.GravityPipelinePressureLoad().Consider(),
                    InternalPressureDescription(PipelineTypeCode::Gravity, d.GravityPipelinePressureLoad()),
                    {}});
    rows.push_back({d.PumpedPipelinePressureLoad().Consider(),
                    InternalPressureDescription(PipelineTypeCode::Pumped, d.PumpedPipelinePressureLoad()),
                    {}});
  }
  return rows;
}

// --- View and buttons ------------------------------------------------------------------

template <typename TRecord>
TInServicePageView InServicePageView(const TRecord& record) {
  const auto& d = record.Data();
  TInServicePageView view;
  view.Standard = d.Standard();
  // The SM1600 box is shown only for the Australian standard, and a hidden box always shows
  // unticked.
  view.ApplySM1600Visible = d.Standard() == StandardCode::Australian;
  view.ApplySM1600 = view.ApplySM1600Visible && d.ApplySM1600();
  view.StandardVehicles = StandardVehicleRows(record);
  view.RailwayLoad = RailwayLoadRow(record);
  view.OtherVehicles = OtherVehicleRows(record);
  view.OtherLoads = OtherLoadRows(record);
  view.OtherVehicleAddEnabled = OtherVehicleAddEnabled(record);
  view.OtherVehicleRemoveEnabled = OtherVehicleRemoveEnabled(record);
  view.InServiceDistribution = d.InServiceDistribution();
  // The distribution note follows the stored distribution. The no-traffic note shows when no
  // traffic load is ticked.
  view.DistributionNoteVisible = d.InServiceDistribution() == DistributionCode::Distribute;
  view.NoTrafficNoteVisible = !ConsidersTrafficLoad(record);
  return view;
}

template <typename TRecord>
bool ConsidersTrafficLoad(const TRecord& record) {
  // Builds the rows only to read their flags.
  const auto considered = [](const std::vector<TLoadRow>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const TLoadRow& row) { return row.Consider; });
  };
  // Standard vehicles, other vehicles, the railway load and the point load count as traffic.
  // Pavement, surcharge, water and pressure loads do not.
  return considered(StandardVehicleRows(record)) || considered(OtherVehicleRows(record)) ||
         RailwayLoadRow(record).Consider || record.Data().PointLoad().Consider();
}

template <typename TRecord>
bool StandardVehiclePropertiesEnabled(const TRecord& record, int row) {
  // Properties stay disabled while SM1600 applies, for a row out of range, or for a vehicle
  // without passing properties.
  return !record.Data().ApplySM1600() && IsRow(row, record.NumStandardVehicles()) &&
         HasPassingProperties(record.StandardVehicle(static_cast<std::size_t>(row)).Id());
}

// Add is disabled once MaxOtherVehicles is reached, and Remove when the list is empty.
bool OtherVehicleAddEnabled(const TDesignBase& record) { return record.NumOtherVehicles() < MaxOtherVehicles; }
bool OtherVehicleRemoveEnabled(const TDesignBase& record) { return record.NumOtherVehicles() > 0; }

template <typename TRecord>
bool OtherLoadPropertiesEnabled(const TRecord& record, int row) {
  // The weight of internal water row has no properties dialog.
  return IsRow(row, NumOtherLoadRows(record)) && row != OtherLoadRow::WeightOfInternalWater;
}

namespace {

template <typename TData>
void ApplyDistributions(TData& d) {
  // Any stored code other than the two listed is reset to DoNotDistribute, for both the in-service
  // and the construction distribution.
  const auto listed = [](int code) {
    return code == DistributionCode::DoNotDistribute || code == DistributionCode::Distribute;
  };
  if (!listed(d.InServiceDistribution())) d.SetInServiceDistribution(DistributionCode::DoNotDistribute);
  if (!listed(d.ConstructionDistribution())) d.SetConstructionDistribution(DistributionCode::DoNotDistribute);
}

}  // namespace

void ApplyDistributionRules(TDesignData& d) { ApplyDistributions(d); }
void ApplyDistributionRules(TProjectSettingsData& s) { ApplyDistributions(s); }

template <typename TRecord>
TInServicePageView StartInServicePage(TRecord& record) {
  auto& d = record.Data();
  // The order matters: an unknown standard becomes Australian first, then SM1600 is cleared for
  // any other standard, and only then is the SM1600 rule applied.
  ApplyDistributionRules(d);
  if (d.Standard() != StandardCode::Australian && d.Standard() != StandardCode::NewZealand) {
    d.SetStandard(StandardCode::Australian);
  }
  if (d.Standard() != StandardCode::Australian) {
    d.SetApplySM1600(false);
  }
  ApplySM1600Rule(record);
  return InServicePageView(record);
}

// --- Handlers ------------------------------------------------------------------------------

template <typename TRecord>
void ApplySM1600Rule(TRecord& record) {
  const auto& d = record.Data();
  // The rule does nothing unless the standard is Australian and SM1600 is applied.
  if (d.Standard() != StandardCode::Australian || !d.ApplySM1600()) {
    return;
  }
  for (TStandardVehicle& v : record.GetStandardVehicleList()) {
    const std::string& id = v.Id();
    if (IsSM1600Vehicle(id)) {
      v.SetPassing(false);
    }
    // Under SM1600, only vehicles whose ids start with W80, A160, S1600 or M1600 stay considered,
    // and the S1600 and M1600 ones are set not passing. Every other vehicle is unticked.
    v.SetConsider(StartsWith(id, "W80") || StartsWith(id, "A160") || IsSM1600Vehicle(id));
  }
}

template <typename TRecord>
void ReinitialiseStandardVehicles(TRecord& record, const TProject& project) {
  // The list is rebuilt for the current standard before the SM1600 rule, so the rule works on the
  // fresh list.
  project.InitialiseStandardVehicles(record.Data().Standard(), record);
  ApplySM1600Rule(record);
}

template <typename TRecord>
TInServiceResponse StandardChange(TRecord& record, int standard, const TProject& project) {
  // Changing the standard clears SM1600 before rebuilding, so the new list keeps the considered
  // flags it was initialised with.
  record.Data().SetStandard(standard);
  record.Data().SetApplySM1600(false);
  ReinitialiseStandardVehicles(record, project);
  return {true, {}, 0};
}

template <typename TRecord>
TInServiceResponse ApplySM1600Click(TRecord& record, bool applySM1600, const TProject& project) {
  record.Data().SetApplySM1600(applySM1600);
  ReinitialiseStandardVehicles(record, project);
  TInServiceResponse response{true, {}, 0};
  if (applySM1600) {
    // Only ticking SM1600 adds the information text, and unticking adds none.
    response.Information.push_back(SM1600Information);
  }
  return response;
}

template <typename TRecord>
TInServiceResponse StandardVehicleLoadsChange(TRecord& record, int row) {
  // While SM1600 applies, the standard vehicle list is locked, so such a click, like a row out of
  // range, gets a default response and changes nothing.
  if (record.Data().ApplySM1600() || !IsRow(row, record.NumStandardVehicles())) {
    return {};
  }
  Toggle(record.StandardVehicle(static_cast<std::size_t>(row)));
  return {true, {}, 0};
}

template <typename TRecord>
TInServiceResponse RailwayLoadsChange(TRecord& record) {
  Toggle(record.Data().RailwayLoad());
  TInServiceResponse response{true, {}, 0};
  // If the railway load and the pavement are now both considered, PavementRule unticks the
  // pavement and its text is reported.
  if (auto text = PavementRule(record)) {
    response.Information.push_back(std::move(*text));
  }
  if constexpr (std::is_same_v<TRecord, TDesign>) {
    // The fill rule runs only for a design and only when the click turned the railway load on.
    if (record.Data().RailwayLoad().Consider()) {
      if (auto text = RailwayFillRule(record)) {
        response.Information.push_back(std::move(*text));
      }
    }
  }
  return response;
}

TInServiceResponse OtherVehicleLoadsChange(TDesignBase& record, int row) {
  // A row out of range gets a default response and the list is unchanged.
  if (!IsRow(row, record.NumOtherVehicles())) {
    return {};
  }
  Toggle(record.OtherVehicle(static_cast<std::size_t>(row)));
  return {true, {}, 0};
}

template <typename TRecord>
TInServiceResponse OtherLoadsChange(TRecord& record, int row) {
  if (!IsRow(row, NumOtherLoadRows(record))) {
    return {};
  }
  auto& d = record.Data();
  constexpr bool design = std::is_same_v<TRecord, TDesign>;
  switch (row) {
    case OtherLoadRow::FlexiblePavement:
      // A click that cannot tick the pavement says why.
      if (d.RailwayLoad().Consider() && !d.FlexiblePavementLoad().Consider()) {
        return {false, {PavementRefusedInformation}, 0};
      }
      Toggle(d.FlexiblePavementLoad());
      // The negated comparison also catches a NaN thickness. A newly ticked pavement without a
      // positive thickness gets the proposed one, and the response says so.
      if (d.FlexiblePavementLoad().Consider() && !(d.FlexiblePavementLoad().Thickness() > 0.0)) {
        d.FlexiblePavementLoad().SetThickness(ProposedPavementThickness);
        return {true, {PavementThicknessProposedInformation}, 0};
      }
      break;
    case OtherLoadRow::PointLoad:
      Toggle(d.PointLoad());
      break;
    case OtherLoadRow::UniformSurcharge:
      Toggle(d.UniformSurchargeLoad());
      break;
    case OtherLoadRow::WeightOfInternalWater:
      d.SetWeightOfInternalWater(!d.WeightOfInternalWater());
      break;
    case OtherLoadRow::GravityPipelinePressure:
      // design is true only for TDesign, so only a design's pressure row asks for a test pressure
      // check.
      return PressureRowChange(d.GravityPipelinePressureLoad(), d.PumpedPipelinePressureLoad(),
                               PipelineTypeCode::Gravity, design);
    case OtherLoadRow::PumpedPipelinePressure:
      return PressureRowChange(d.PumpedPipelinePressureLoad(), d.GravityPipelinePressureLoad(),
                               PipelineTypeCode::Pumped, design);
    default:
      break;
  }
  return {true, {}, 0};
}

template <typename TRecord>
TInServiceResponse InServiceDistributionChange(TRecord& record, int distribution) {
  record.Data().SetInServiceDistribution(distribution);
  return {true, {}, 0};
}

// --- Rules ------------------------------------------------------------------------------------

template <typename TRecord>
std::optional<std::string> PavementRule(TRecord& record) {
  auto& d = record.Data();
  // Returns text only when it actually unticked the pavement.
  if (!d.RailwayLoad().Consider() || !d.FlexiblePavementLoad().Consider()) {
    return std::nullopt;
  }
  d.FlexiblePavementLoad().SetConsider(false);
  return std::string(PavementDisabledInformation);
}

std::optional<std::string> RailwayFillRule(TDesign& design) {
  TDesignData& d = design.Data();
  const double before = d.HeightOfFill();
  // The installation page's fill depth rule in keep form, then the height of fill.
  ApplyFillDepthRule(d, TRuleForm::Keep);
  ApplyHeightOfFillRule(d);
  // A change below 0.0001 counts as none, and no message is given.
  if (std::fabs(d.HeightOfFill() - before) < 0.0001) {
    return std::nullopt;
  }
  // The message carries the height of fill before and after the rules.
  return StrFormat(RailwayFillIncreaseFormat, before, d.HeightOfFill());
}

std::optional<TRecommendedPrompt> TestPressureCheck(const TDesign& design, int pipelineType) {
  const TDesignData& d = design.Data();
  // A design that is not a pressure application, an unknown pipeline type, or an unconsidered load
  // gives no prompt.
  if (d.PipeApplication() != PipeApplicationCode::Pressure ||
      (pipelineType != PipelineTypeCode::Gravity && pipelineType != PipelineTypeCode::Pumped)) {
    return std::nullopt;
  }
  const TInternalPressureLoad& load = pipelineType == PipelineTypeCode::Pumped ? d.PumpedPipelinePressureLoad()
                                                                               : d.GravityPipelinePressureLoad();
  if (!load.Consider()) {
    return std::nullopt;
  }
  return TestPressurePrompt(pipelineType, load, d.NominalDiameter());
}

void AnswerTestPressureCheck(TDesign& design, int pipelineType, int result) {
  // The check is repeated, so a result for a prompt that no longer applies changes nothing.
  if (!TestPressureCheck(design, pipelineType)) {
    return;
  }
  TDesignData& d = design.Data();
  // The recommended test pressure is applied according to the result, using the nominal diameter
  // again.
  AdoptRecommendedTestPressure(pipelineType, PressureLoad(d, pipelineType), d.NominalDiameter(), result);
}

TAnalysisOutcome UpdateInServiceDesign(TDesign& design) {
  // The in-service run itself starts the construction class again from a
  // newly selected class.
  return AnalyseLongTermLoads(design);
}

std::vector<int> PipelinesToCheckOnStart(bool& testPressureNeedsChecking) {
  // Works as a one-shot flag: the first call with it set clears it and returns both pipelines, and
  // later calls return nothing.
  if (!testPressureNeedsChecking) {
    return {};
  }
  testPressureNeedsChecking = false;
  return {PipelineTypeCode::Gravity, PipelineTypeCode::Pumped};
}

// The rules shared with the project settings dialog, for both records.
#define TOVRANE_INSERVICE_RULES(R)                                                              \
  template TLoadRow RailwayLoadRow<R>(const R&);                                               \
  template std::size_t NumOtherLoadRows<R>(const R&);                                          \
  template std::vector<TLoadRow> OtherLoadRows<R>(const R&);                                   \
  template TInServicePageView InServicePageView<R>(const R&);                                  \
  template bool ConsidersTrafficLoad<R>(const R&);                                             \
  template bool StandardVehiclePropertiesEnabled<R>(const R&, int);                            \
  template bool OtherLoadPropertiesEnabled<R>(const R&, int);                                  \
  template TInServicePageView StartInServicePage<R>(R&);                                       \
  template void ApplySM1600Rule<R>(R&);                                                        \
  template void ReinitialiseStandardVehicles<R>(R&, const TProject&);                          \
  template TInServiceResponse StandardChange<R>(R&, int, const TProject&);                     \
  template TInServiceResponse ApplySM1600Click<R>(R&, bool, const TProject&);                  \
  template TInServiceResponse StandardVehicleLoadsChange<R>(R&, int);                          \
  template TInServiceResponse RailwayLoadsChange<R>(R&);                                       \
  template TInServiceResponse OtherLoadsChange<R>(R&, int);                                    \
  template TInServiceResponse InServiceDistributionChange<R>(R&, int);                         \
  template std::optional<std::string> PavementRule<R>(R&);

// These templates are defined in this file, so the explicit instantiations for both record types
// are what let other files call them.
TOVRANE_INSERVICE_RULES(TDesign)
TOVRANE_INSERVICE_RULES(TProjectSettings)

#undef TOVRANE_INSERVICE_RULES

}  // namespace tovrane
