/*
 * Implements the range type's checks, texts and typing mask, and gathers every input of a design
 * that lies outside the editor's range or list. TRange rounds values to the shown decimals before
 * comparing. It reports a range the other inputs leave empty or unbounded as senseless, and turns
 * a typed comma into the decimal point. EditorRangeWarnings first collects the list warnings
 * through ChoiceWarnings. It then checks each numeric input that applies to the design's
 * installation condition and considered loads against its range function, appending TRangeWarning
 * entries in that order. TRangeWarning::Text turns each entry into a message: the list text first,
 * then the empty-range text, then the range with the field's unit. The design is only read.
 */
#include "rules/DesignRules.h"

#include "model/FieldLabels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "rules/InstallationPageRules.h"
#include "rules/LoadDialogRules.h"
#include "rules/PipePageRules.h"
#include "rules/SettingsRules.h"

#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

// Integer fields compare the value as it is, with no rounding.
bool TRange::Contains(double value) const {
  if (Integer) {
    return Minimum <= value && value <= Maximum;
  }
  // Three decimals give a step of 0.001, and a decimal field with fewer than 1 decimal gets a step
  // of 1. For 30.0004 against a maximum of 30 with 3 decimals, v is 30.000, which passes because
  // it is within 30.000 + 0.0001.
  const double step = Decimals < 1 ? 1.0 : std::pow(10.0, -Decimals);
  const double v = RoundToStep(value, step);
  return RoundToStep(Minimum, step) - step / 10.0 <= v && v <= RoundToStep(Maximum, step) + step / 10.0;
}

bool TRange::Senseless() const {
  // The negated comparisons are also true when a limit is NaN, and the fabs tests also fail for
  // infinity, so such limits count as senseless.
  return !(Maximum >= Minimum) || Maximum < 0.0 || !(std::fabs(Minimum) <= 1e9) || !(std::fabs(Maximum) <= 1e9);
}

std::string TRange::Text() const {
  if (Senseless()) return "The other inputs leave it no range: correct them first.";
  if (Integer) {
    // The limits are truncated to int for the integer text.
    return StrFormat("Must be in the range %d to %d.", static_cast<int>(Minimum), static_cast<int>(Maximum));
  }
  // The %.*f precision is taken from Decimals, so each limit shows exactly the decimals of the
  // field.
  return StrFormat("Must be in the range %.*f to %.*f.", Decimals, Minimum, Decimals, Maximum);
}

std::string TRange::InputMask() const {
  // The digits of a limit: round(log10(round(|v|))) + 1, a value of 0 taken
  // as 1 and a negative logarithm as 0.
  const auto digits = [](double limit) -> int {
    // A limit of 6000 gives log10 3.78, rounded to 4, so 5 digits. A limit of 30 gives 2 digits,
    // and 0 gives 1.
    const double v = RoundToStep(std::fabs(limit), 1.0);
    // A limit that is NaN or infinite returns -1, and the caller then falls back to 6 digits.
    if (!std::isfinite(v) || v > 1e300) return -1;
    const double exponent = RoundToStep(std::log10(v == 0.0 ? 1.0 : v), 1.0);
    return static_cast<int>(std::max(exponent, 0.0)) + 1;
  };
  const int minimumDigits = digits(Minimum);
  const int maximumDigits = digits(Maximum);
  const int n = (minimumDigits < 0 || maximumDigits < 0) ? 6 : std::max(minimumDigits, maximumDigits);
  // The doubled backslash leaves the regex \d{1,n} in the string.
  std::string mask = StrFormat("\\d{1,%d}", n);
  if (!Integer && Decimals > 0) {
    mask = StrFormat("%s([.]\\d{0,%d})?", mask.c_str(), Decimals);
  }
  // The minus sign is allowed only when a limit is negative.
  if (Minimum < 0 || Maximum < 0) {
    mask = "[-]?" + mask;
  }
  return mask;
}

std::string TRange::TakenText(std::string typed) const {
  // typed is taken by value, so the commas are replaced in the copy that is returned.
  if (TakesDecimals()) std::replace(typed.begin(), typed.end(), ',', '.');
  return typed;
}

bool TRange::RefusesSeparator(const std::string& typed) const {
  if (TakesDecimals()) {
    // A second decimal point (or comma, taken as one): 3,4,5 is no number.
    return std::count_if(typed.begin(), typed.end(), [](char c) { return c == '.' || c == ','; }) > 1;
  }
  // In a whole-number field any "." or "," is refused, so "1.5" and "1,5" both are.
  return typed.find_first_of(".,") != std::string::npos;
}

std::string TRange::RefusedSeparatorText() const { return TakesDecimals() ? Text() : WholeNumberText(); }

std::string TRange::WholeNumberText() const {
  return StrFormat("Must be a whole number in the range %s to %s.", FixedText(Minimum, 0).c_str(),
                   FixedText(Maximum, 0).c_str());
}

// An empty list offers no code, so any value gives false.
bool OffersCode(const std::vector<TChoice>& choices, int code) {
  return std::any_of(choices.begin(), choices.end(), [code](const TChoice& c) { return c.Code == code; });
}

namespace {

// The inputs a derived range follows from, for a range they leave empty.
std::string RangeFollowsFrom(const std::string& field) {
  // These three fields share the same inputs in the message.
  if (field == "TrenchWidth" || field == "SlopeOfWall" || field == "ProjectionHeight") {
    return "the external diameter, the installation condition and the support type";
  }
  if (field == "AlternateWidth") return "the trench width and the slope of wall";
  if (field == "ProjectionRatio") return "the external diameter, the trench width and the support type";
  if (field == "FillDepth") return "the installation condition, the external diameter and the railway load";
  if (field == "BarrelSpacing") return "the external diameter";
  // A substring match also covers prefixed keys such as
  // "GravityPipelinePressureLoad.TestPressure".
  if (field.find("TestPressure") != std::string::npos) return "the working pressure";
  return "the other inputs of the design";
}

}  // namespace

// A non-empty Offered marks a list warning and takes precedence. Otherwise the range decides
// between the empty-range text and the out-of-range text.
std::string TRangeWarning::Text() const {
  const std::string named = NamedFigure(Field, Value);
  if (!Offered.empty()) {
    return StrFormat("%s is not among the values the design editor offers: %s.", named.c_str(), Offered.c_str());
  }
  if (Range.Senseless()) {
    return StrFormat("%s has no range in the design editor with the other inputs as they are: correct %s first.",
                     named.c_str(), RangeFollowsFrom(Field).c_str());
  }
  // The range in the unit of the value: "Must be in the range 0 to 50 kN/m³."
  std::string range = Range.Text();
  // The unit is inserted before the final period. A text that does not end in "." or a field with
  // no unit is left as it is.
  if (const std::string unit = FieldUnit(Field); !unit.empty() && !range.empty() && range.back() == '.') {
    range.insert(range.size() - 1, " " + unit);
  }
  return StrFormat("%s lies outside the range of the design editor: %s", named.c_str(), range.c_str());
}

namespace {

// The entries of a list, as a warning names them.
std::string Offered(const std::vector<TChoice>& choices) {
  // Joins the entries as "code name" pairs separated by ", ", for example "1 First, 2 Second".
  std::string text;
  for (const TChoice& c : choices) {
    text += (text.empty() ? "" : ", ") + StrFormat("%d %s", c.Code, c.Name.c_str());
  }
  return text;
}

// The inputs chosen from lists (or, for a tabled soil, taken from its table).
void ChoiceWarnings(const TDesignData& d, std::vector<TRangeWarning>& warnings) {
  // A list warning keeps a default range and carries the list text in Offered, which Text checks
  // first.
  auto offer = [&](const char* field, int value, const std::vector<TChoice>& choices) {
    if (!OffersCode(choices, value)) {
      warnings.push_back({field, static_cast<double>(value), {}, Offered(choices)});
    }
  };
  offer("JointType", d.JointType(), JointTypeChoicesFor(d.PipeApplication()));
  // With multiple barrels, positive projection is the only installation condition accepted.
  if (d.MultipleBarrels()) {
    offer("InstallationCondition", d.InstallationCondition(),
          {{ConditionCode::PositiveProjection, ByCode(InstallationConditions, ConditionCode::PositiveProjection)->Name}});
  } else {
    offer("InstallationCondition", d.InstallationCondition(), InstallationChoicesFor(d.JointType()));
  }
  const std::vector<TBeddingFactorEntry> factors = BeddingFactorChoicesFor(d);
  // The stored bedding factor matches an entry if CompareAtPrecision finds them equal at 0.1.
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
  // Only a soil found in the table, and not the "other" soil, is checked. Density is compared at
  // 1.0 and Km at 0.0001.
  if (soil != nullptr && !IsOtherSoil(d.InstallationCondition(), d.SoilType())) {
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
  // List warnings come first in the result, followed by the numeric checks in the order written
  // below.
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
  // Cohesion is checked only for a jacking pipe, the alternate width only for a trench sloping
  // from the base, and slope and projection inputs only under their conditions.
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
  // Zones 1..NumQuantityZones are keyed zero-based, so zone 1 is reported as "BulkingFactors[0]".
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    check(StrFormat("BulkingFactors[%d]", zone - 1), d.BulkingFactor(zone), BulkingFactorRange());
  }

  // The loads considered.
  for (const TStandardVehicle& v : design.GetStandardVehicleList()) {
    // The lane width matters only for a considered vehicle that allows passing and is set to pass.
    if (v.Consider() && v.AllowPassing() && v.Passing()) {
      check(v.Id() + ".LaneWidth", v.LaneWidth(), LaneWidthRange());
    }
  }
  const TRailwayVehicle& railway = d.RailwayLoad();
  if (railway.Consider()) {
    check("RailwayLoad.SleeperLength", railway.SleeperLength(), SleeperLengthRange());
    // TrackSpacingRange may give no range, and then the spacing is not checked. It is checked only
    // for dual tracks.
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
    // The analysis applies the impact factor whichever way the load is
    // treated, so a stored one is judged even where the dialog disables it.
    check("PointLoad.ImpactFactor", point.ImpactFactor(), ImpactFactorRange());
  }
  if (const TUniformSurchargeLoad& surcharge = d.UniformSurchargeLoad(); surcharge.Consider()) {
    check("UniformSurchargeLoad.SurchargePressure", surcharge.SurchargePressure(), SurchargePressureRange());
  }
  if (d.PipeApplication() == PipeApplicationCode::Pressure) {
    // Each tuple holds a pointer to the load, so iterating the initializer list does not copy the
    // loads. The key becomes the prefix of the field name.
    for (const auto& [key, type, load] :
         {std::tuple{"GravityPipelinePressureLoad", PipelineTypeCode::Gravity, &d.GravityPipelinePressureLoad()},
          std::tuple{"PumpedPipelinePressureLoad", PipelineTypeCode::Pumped, &d.PumpedPipelinePressureLoad()}}) {
      if (load->Consider()) {
        check(std::string(key) + ".WorkingPressure", load->WorkingPressure(), WorkingPressureRange());
        // The test pressure range depends on the pipeline type and on the load's own values.
        check(std::string(key) + ".TestPressure", load->TestPressure(), TestPressureRange(type, *load));
      }
    }
  }
  return warnings;
}

}  // namespace tovrane
