/*
 * Checks a design before analysis and lists where its inputs stray from what the design editor
 * would allow. RequireAnalysisInputs throws EAnalysisInput at the first input the runs cannot
 * take, using the small Require helpers, and CheckAnalysisInputs turns that into a message that is
 * empty when everything passes. EditorRangeWarnings never throws: it gathers TRangeWarning entries
 * for list choices and for values outside the TRange that each editor rule gives. A warning's Text
 * names either the offered entries or the range, and TRange also builds its message and an input
 * mask from its limits.
 */
#include "calc/DesignRules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "calc/InstallationPageRules.h"
#include "calc/LoadDialogRules.h"
#include "calc/PipePageRules.h"

#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

// An integer range compares the raw value. Otherwise the value and both limits are rounded to the
// shown step, with a tenth of a step to spare: with 2 decimals (step 0.01) and a minimum of 0.5,
// 0.499 rounds to 0.50 and is inside, while 0.494 rounds to 0.49 and is outside.
bool TRange::Contains(double value) const {
  if (Integer) {
    return Minimum <= value && value <= Maximum;
  }
  // Decimals of 0 or less give whole-number steps.
  const double step = Decimals < 1 ? 1.0 : std::pow(10.0, -Decimals);
  const double v = RoundToStep(value, step);
  return RoundToStep(Minimum, step) - step / 10.0 <= v && v <= RoundToStep(Maximum, step) + step / 10.0;
}

// Integer limits are cut to int for the message; other limits are printed to the range's decimals,
// e.g. 0.50 to 2.50 for 2 decimals.
std::string TRange::Text() const {
  if (Integer) {
    return StrFormat("Must be in the range %d to %d.", static_cast<int>(Minimum), static_cast<int>(Maximum));
  }
  return StrFormat("Must be in the range %.*f to %.*f.", Decimals, Minimum, Decimals, Maximum);
}

// Builds a regular expression of up to n leading digits, then an optional point with up to
// Decimals digits for a decimal range, then an optional leading minus when either limit is
// negative. For limits 0 and 2500 with 2 decimals, 2500 gives round(log10 2500) = round(3.40) = 3,
// so 4 digits, and the mask is \d{1,4}([.]\d{0,2})?.
std::string TRange::InputMask() const {
  // The digits of a limit: round(log10(round(|v|))) + 1, a value of 0 taken
  // as 1 and a negative logarithm as 0.
  const auto digits = [](double limit) -> int {
    const double v = RoundToStep(std::fabs(limit), 1.0);
    // An infinite, NaN or huge limit has no digit count; -1 marks it so that the mask falls back
    // to 6 digits.
    if (!std::isfinite(v) || v > 1e300) return -1;
    const double exponent = RoundToStep(std::log10(v == 0.0 ? 1.0 : v), 1.0);
    return static_cast<int>(std::max(exponent, 0.0)) + 1;
  };
  const int minimumDigits = digits(Minimum);
  const int maximumDigits = digits(Maximum);
  const int n = (minimumDigits < 0 || maximumDigits < 0) ? 6 : std::max(minimumDigits, maximumDigits);
  std::string mask = StrFormat("\\d{1,%d}", n);
  if (!Integer && Decimals > 0) {
    mask = StrFormat("%s([.]\\d{0,%d})?", mask.c_str(), Decimals);
  }
  if (Minimum < 0 || Maximum < 0) {
    mask = "[-]?" + mask;
  }
  return mask;
}

// Joins owner and field with a dot for messages, as in RailwayLoad.SleeperType; a top-level field
// keeps its bare name.
std::string FieldName(std::string_view owner, std::string_view name) {
  return owner.empty() ? std::string(name) : std::string(owner) + "." + std::string(name);
}

// Codes are 1-based positions in a table of count entries, so 0, negatives and anything above
// count are refused. Where count is given as an enum value, as for TreatAs, every code up to that
// value is admitted.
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

// Written as !(value > 0) so that a NaN fails too, not only zero and negatives.
void RequirePositive(const char* name, double value) {
  if (!(value > 0.0)) {
    throw EAnalysisInput(StrFormat("%s (%g) must be greater than 0.", name, value));
  }
}

// A NaN fails here as well, while 0 passes.
void RequireNotNegative(const char* name, double value) {
  if (!(value >= 0.0)) {
    throw EAnalysisInput(StrFormat("%s (%g) must not be negative.", name, value));
  }
}

// Results of the design record that the runs write; everything else of the
// record is an input.
bool IsResultField(std::string_view name) {
  // Only these names of the top-level record are spared the finite check; a field of the same name
  // inside a load record is still checked.
  return name == "EffectiveHeightOfFill" || name == "InternalWater" || name == "UniformSurcharge" ||
         name == "TestCrackLoad" || name == "ExcavationVolume" || name == "GroutVolume";
}

// Throws at the first input it refuses, so the order matters. The list codes come first because
// later steps index tables by them. The soil list depends on the installation condition checked
// just before it. The message for an unknown pipe size indexes JointTypes by the joint type that
// has already been checked.
void RequireAnalysisInputs(const TDesign& design) {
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
  // Codes of a load's record are checked only when the design considers that load; an unused load
  // may hold any code.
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

  // Every double of the record and of its loads must be finite, apart from the result fields that
  // the runs overwrite.
  d.ForEachDouble([](std::string_view owner, std::string_view name, double value) {
    if (owner.empty() && IsResultField(name)) {
      return;
    }
    RequireFinite(owner, name, value);
  });
  // Zones count from 1 here, while the message names the stored array from 0, so zone 1 is
  // reported as BulkingFactors[0].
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
  // For example, a 300 mm outside diameter with a 150 mm wall leaves no bore and is refused.
  if (2LL * d.WallThickness() >= d.OutsideDiameter()) {  // in 64 bits: a stored thickness may be near INT_MAX
    throw EAnalysisInput(StrFormat("WallThickness (%d) must be less than half the outside diameter (%d mm).",
                                   d.WallThickness(), d.OutsideDiameter()));
  }
  const int condition = d.InstallationCondition();
  // Only the sloping trenches use a wall slope, and only the trench sloping from its base uses the
  // alternate width; other conditions may leave both at 0.
  if (condition == ConditionCode::TrenchSlopingFromBase || condition == ConditionCode::TrenchSlopingFromTop) {
    RequirePositive("SlopeOfWall", d.SlopeOfWall());
  }
  if (condition == ConditionCode::TrenchSlopingFromBase) {
    RequirePositive("AlternateWidth", d.AlternateWidth());
  }
  // The barrel count is bounded only when multiple barrels are chosen; a single pipe ignores the
  // stored count.
  if (d.MultipleBarrels() && (d.NumberOfBarrels() < MinNumberOfBarrels || d.NumberOfBarrels() > MaxNumberOfBarrels)) {
    throw EAnalysisInput(StrFormat("NumberOfBarrels (%d) must be %d to %d.", d.NumberOfBarrels(),
                                   MinNumberOfBarrels, MaxNumberOfBarrels));
  }
  if (d.MultipleBarrels()) {
    RequireNotNegative("BarrelSpacing", d.BarrelSpacing());
  }
  // The pipes must fit in the width: D, or every barrel with its clear spacing.
  const int barrels = d.MultipleBarrels() ? d.NumberOfBarrels() : 1;
  // Diameters and spacing are in mm and the trench width is in m. Three 600 mm barrels 300 mm
  // apart need (3 × 600 + 2 × 300) / 1000 = 2.4 m, so a 2.3 m trench is refused. A single pipe
  // needs only its own diameter.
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
      // The id must map to a load-case type from FirstStandardVehicle to Ho; an id that maps
      // elsewhere is refused. Lane widths of vehicles that are not considered are not checked.
      const int type = LcTypeOfId(v.Id());
      if (type < LcTypeCode::FirstStandardVehicle || type > LcTypeCode::Ho) {
        throw EAnalysisInput(StrFormat("StandardVehicles: \"%s\" is not a standard vehicle of this program.",
                                       v.Id().c_str()));
      }
      RequireFinite(v.Id(), "LaneWidth", v.LaneWidth());
    }
  }
  // The railway id must likewise map to a railway load-case type, but only when the railway load
  // is considered.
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
    // Each pipeline's load is checked only when it is considered, and the key prefixes its
    // DynamicEffects field name. Because the test is written as !(test > working), equal pressures
    // and NaN both fail: 1200 kPa against 1200 kPa would give a zero denominator in the ratio.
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

// True when any entry carries the code; an empty list offers nothing.
bool OffersCode(const std::vector<TChoice>& choices, int code) {
  return std::any_of(choices.begin(), choices.end(), [code](const TChoice& c) { return c.Code == code; });
}

// Returns the first refused input's message, or an empty string. Only EAnalysisInput is caught, so
// other exceptions still reach the caller.
std::string CheckAnalysisInputs(const TDesign& design) {
  try {
    RequireAnalysisInputs(design);
    return {};
  } catch (const EAnalysisInput& e) {
    return e.what();
  }
}

// A warning with an Offered text came from a choice check and names the entries; one without it
// names its TRange, whose own Text ends the sentence.
std::string TRangeWarning::Text() const {
  if (!Offered.empty()) {
    return StrFormat("%s (%g) is not among the values the design editor offers: %s.", Field.c_str(), Value,
                     Offered.c_str());
  }
  return StrFormat("%s (%g) lies outside the range of the design editor: %s", Field.c_str(), Value,
                   Range.Text().c_str());
}

namespace {

// The entries of a list, as a warning names them.
std::string Offered(const std::vector<TChoice>& choices) {
  // Lists the entries as code and name, separated by commas, e.g. "1 A, 2 B"; an empty list gives
  // an empty text.
  std::string text;
  for (const TChoice& c : choices) {
    text += (text.empty() ? "" : ", ") + StrFormat("%d %s", c.Code, c.Name.c_str());
  }
  return text;
}

// The inputs chosen from lists (or, for a tabled soil, taken from its table).
void ChoiceWarnings(const TDesignData& d, std::vector<TRangeWarning>& warnings) {
  // Adds a warning carrying the offered entries when the value is not among the codes. The range
  // part is left empty, so Text takes the list form.
  auto offer = [&](const char* field, int value, const std::vector<TChoice>& choices) {
    if (!OffersCode(choices, value)) {
      warnings.push_back({field, static_cast<double>(value), {}, Offered(choices)});
    }
  };
  offer("JointType", d.JointType(), JointTypeChoicesFor(d.PipeApplication()));
  // Multiple barrels are offered only the positive projection condition; otherwise the choices
  // follow the joint type.
  if (d.MultipleBarrels()) {
    offer("InstallationCondition", d.InstallationCondition(),
          {{ConditionCode::PositiveProjection, ByCode(InstallationConditions, ConditionCode::PositiveProjection)->Name}});
  } else {
    offer("InstallationCondition", d.InstallationCondition(), InstallationChoicesFor(d.JointType()));
  }
  const std::vector<TBeddingFactorEntry> factors = BeddingFactorChoicesFor(d);
  // The bedding factor matches an entry when the two are equal at a precision of 0.1. A miss lists
  // the entry names, not their factors.
  if (std::none_of(factors.begin(), factors.end(), [&](const TBeddingFactorEntry& e) {
        return CompareAtPrecision(e.Factor, d.BeddingFactor(), 0.1) == 0;
      })) {
    std::string names;
    for (const TBeddingFactorEntry& e : factors) {
      names += (names.empty() ? "" : ", ") + e.Name;
    }
    warnings.push_back({"BeddingFactor", d.BeddingFactor(), {}, names});
  }
  // A soil of the table brings its own density and Km; only "other" is typed.
  const TSoilInfo* soil = SoilFor(d.InstallationCondition(), d.SoilType());
  if (soil != nullptr && !IsOtherSoil(d.InstallationCondition(), d.SoilType())) {
    // Density is compared to the unit, and Km to four decimals.
    if (CompareAtPrecision(d.SoilDensity(), soil->Density, 1.0) != 0) {
      warnings.push_back(
          {"SoilDensity", d.SoilDensity(), {}, StrFormat("%g, the density of %s", soil->Density, soil->Name)});
    }
    if (CompareAtPrecision(d.SoilKu(), soil->Ku, 0.0001) != 0) {
      warnings.push_back({"SoilKu", d.SoilKu(), {}, StrFormat("%g, the Km of %s", soil->Ku, soil->Name)});
    }
  }
}

}  // namespace

// Collects warnings without throwing, so an input outside the editor's limits is reported, not
// refused. Fields that only some installation conditions or loads use are checked only when they
// apply.
std::vector<TRangeWarning> EditorRangeWarnings(const TDesign& design) {
  const TDesignData& d = design.Data();
  std::vector<TRangeWarning> warnings;
  auto check = [&](const std::string& field, double value, const TRange& range) {
    // A range that other inputs leave without finite limits (a diameter of
    // 0) names nothing useful; the input at fault is named on its own.
    if (std::isfinite(range.Minimum) && std::isfinite(range.Maximum) && !range.Contains(value)) {
      warnings.push_back({field, value, range, {}});
    }
  };
  ChoiceWarnings(d, warnings);
  const int condition = d.InstallationCondition();

  // The pipe.
  check("OutsideDiameter", d.OutsideDiameter(), OutsideDiameterRange());
  if (d.MultipleBarrels()) {
    check("NumberOfBarrels", d.NumberOfBarrels(), NumberOfBarrelsRange());
    check("BarrelSpacing", d.BarrelSpacing(), BarrelSpacingRange(d));
  }

  // The installation.
  check("SoilDensity", d.SoilDensity(), SoilDensityRange());
  check("SoilKu", d.SoilKu(), SoilKuRange());
  if (condition == ConditionCode::JackingPipe) {
    check("SoilCohesion", d.SoilCohesion(), SoilCohesionRange());
  }
  check("TrenchWidth", d.TrenchWidth(), TrenchWidthRange(d));
  if (condition == ConditionCode::TrenchSlopingFromBase) {
    check("AlternateWidth", d.AlternateWidth(), AlternateWidthRange(d));
  }
  if (condition == ConditionCode::TrenchSlopingFromBase || condition == ConditionCode::TrenchSlopingFromTop) {
    check("SlopeOfWall", d.SlopeOfWall(), DimensionInputRange(d));
  }
  if (condition == ConditionCode::PositiveProjection || condition == ConditionCode::NegativeProjection) {
    check("ProjectionHeight", d.ProjectionHeight(), DimensionInputRange(d));
    check("ProjectionRatio", d.ProjectionRatio(), ProjectionRatioRange(d));
  }
  check("FillDepth", d.FillDepth(), FillDepthRange(d));

  // The loads considered.
  for (const TStandardVehicle& v : design.GetStandardVehicleList()) {
    // A lane width counts only when passing is both allowed and chosen for a considered vehicle.
    if (v.Consider() && v.AllowPassing() && v.Passing()) {
      check(v.Id() + ".LaneWidth", v.LaneWidth(), LaneWidthRange());
    }
  }
  const TRailwayVehicle& railway = d.RailwayLoad();
  if (railway.Consider()) {
    check("RailwayLoad.SleeperLength", railway.SleeperLength(), SleeperLengthRange());
    // Track spacing is checked only for dual tracks, and only when the railway load has a range
    // for it at all.
    if (const std::optional<TRange> spacing = TrackSpacingRange(railway); railway.DualTracks() && spacing) {
      check("RailwayLoad.TrackSpacing", railway.TrackSpacing(), *spacing);
    }
  }
  if (const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad(); pavement.Consider()) {
    check("FlexiblePavementLoad.Density", pavement.Density(), DensityRange());
    check("FlexiblePavementLoad.Thickness", pavement.Thickness(), ThicknessRange());
  }
  if (const TPointLoad& point = d.PointLoad(); point.Consider()) {
    check("PointLoad.DimensionA", point.DimensionA(), DimensionRange());
    check("PointLoad.DimensionB", point.DimensionB(), DimensionRange());
    check("PointLoad.LoadOnContactArea", point.LoadOnContactArea(), LoadOnContactAreaRange());
    // The impact factor is checked only when ImpactFactorEnabled admits it for this point load.
    if (ImpactFactorEnabled(point)) {
      check("PointLoad.ImpactFactor", point.ImpactFactor(), ImpactFactorRange());
    }
  }
  if (const TUniformSurchargeLoad& surcharge = d.UniformSurchargeLoad(); surcharge.Consider()) {
    check("UniformSurchargeLoad.SurchargePressure", surcharge.SurchargePressure(), SurchargePressureRange());
  }
  if (d.PipeApplication() == PipeApplicationCode::Pressure) {
    // Both pipelines run through one loop. The test-pressure range depends on the pipeline type
    // and on the load itself, so it can follow the working pressure.
    for (const auto& [key, type, load] :
         {std::tuple{"GravityPipelinePressureLoad", PipelineTypeCode::Gravity, &d.GravityPipelinePressureLoad()},
          std::tuple{"PumpedPipelinePressureLoad", PipelineTypeCode::Pumped, &d.PumpedPipelinePressureLoad()}}) {
      if (load->Consider()) {
        check(std::string(key) + ".WorkingPressure", load->WorkingPressure(), WorkingPressureRange());
        check(std::string(key) + ".TestPressure", load->TestPressure(), TestPressureRange(type, *load));
      }
    }
  }
  return warnings;
}

}  // namespace tovrane
