/*
 * Checks a design's inputs before an analysis writes anything, throwing EAnalysisInput with a
 * labelled message at the first input that fails. RequireAnalysisInputs runs the checks in a fixed
 * order: the codes come first, because later steps index tables with them (SoilListFor the
 * installation condition, JointTypes by joint type). After them come finiteness, signs, sizes and
 * geometry, the vehicles, and the pressure loads. CheckAnalysisInputs turns the first failure into
 * a message string, empty when every check passes. The small helpers here build dotted field names
 * and test codes, finiteness and signs, and the analysis runs use them too.
 */
#include "calc/AnalysisInputs.h"

#include <cmath>

#include "model/FieldLabels.h"
#include "model/InstallationGeometry.h"
#include "util/Format.h"
#include "util/Rounding.h"
#include "vlib/VLibManager.h"

namespace tovrane {

std::string FieldName(std::string_view owner, std::string_view name) {
  // For example, owner "RailwayLoad" and name "SleeperType" give "RailwayLoad.SleeperType"; an
  // empty owner gives the bare name.
  return owner.empty() ? std::string(name) : std::string(owner) + "." + std::string(name);
}

void RequireCode(std::string_view owner, std::string_view name, int code, std::size_t count) {
  // Codes are 1-based: only 1 to count pass. For example, with count 4, both 0 and 5 fail, and a
  // count of 0 rejects every code.
  if (code < 1 || static_cast<std::size_t>(code) > count) {
    throw EAnalysisInput(StrFormat("%s (code %d) is not one of its codes 1 to %d.",
                                   FieldLabel(FieldName(owner, name)).c_str(), code, static_cast<int>(count)));
  }
}

void RequireFinite(std::string_view owner, std::string_view name, double value) {
  if (!std::isfinite(value)) {
    throw EAnalysisInput(StrFormat("%s is not a finite number.", FieldLabel(FieldName(owner, name)).c_str()));
  }
}

void RequirePositive(const char* name, double value) {
  // The negated test rejects NaN as well as 0 and negative values.
  if (!(value > 0.0)) {
    throw EAnalysisInput(StrFormat("%s must be greater than 0.", NamedFigure(name, value).c_str()));
  }
}

void RequireNotNegative(const char* name, double value) {
  // NaN fails here too, as !(NaN >= 0) is true.
  if (!(value >= 0.0)) {
    throw EAnalysisInput(StrFormat("%s must not be negative.", NamedFigure(name, value).c_str()));
  }
}

// Results of the design record that the runs write; everything else of the
// record is an input.
bool IsResultField(std::string_view name) {
  // These six fields are skipped by the input check below. CheckLongTermResults tests them after a
  // run instead.
  return name == "EffectiveHeightOfFill" || name == "InternalWater" || name == "UniformSurcharge" ||
         name == "TestCrackLoad" || name == "ExcavationVolume" || name == "GroutVolume";
}

void RequireAnalysisInputs(const TDesign& design) {
  const TDesignData& d = design.Data();
  RequireCode({}, "PipeApplication", d.PipeApplication(), PipeApplicationNames.size());
  RequireCode({}, "JointType", d.JointType(), JointTypes.size());
  RequireCode({}, "PipelineOrientation", d.PipelineOrientation(), OrientationNames.size());
  RequireCode({}, "InstallationCondition", d.InstallationCondition(), InstallationConditions.size());
  // The installation condition is checked on the line before, so SoilListFor gets a valid code.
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
    // The count passed is the value of the last allowed code, so TreatAs may be 1 up to
    // TreatAsCode::LiveLoad.
    RequireCode("PointLoad", "TreatAs", d.PointLoad().TreatAs(), TreatAsCode::LiveLoad);
  }
  if (d.UniformSurchargeLoad().Consider()) {
    RequireCode("UniformSurchargeLoad", "ApplyAs", d.UniformSurchargeLoad().ApplyAs(), ApplyAsCode::DirectLoad);
  }

  // Covers every double of the record and of its sub-records, except the record's own result
  // fields.
  d.ForEachDouble([](std::string_view owner, std::string_view name, double value) {
    if (owner.empty() && IsResultField(name)) {
      return;
    }
    RequireFinite(owner, name, value);
  });
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    if (!std::isfinite(d.BulkingFactor(zone))) {
      // Reached only for a value that is not finite, so this call always throws. The label's index
      // is zero-based: zone 1 is named "BulkingFactors[0]".
      RequireFinite({}, StrFormat("BulkingFactors[%d]", zone - 1), d.BulkingFactor(zone));
    }
  }
  RequirePositive("OutsideDiameter", d.OutsideDiameter());
  RequirePositive("TrenchWidth", d.TrenchWidth());
  RequirePositive("SoilKu", d.SoilKu());
  RequirePositive("SoilDensity", d.SoilDensity());
  RequirePositive("BeddingFactor", d.BeddingFactor());
  // JointType was checked above, so JointTypes[JointType - 1] in the message is in range.
  if (FindPipeSize(d.JointType(), d.NominalDiameter()) == nullptr) {
    throw EAnalysisInput(StrFormat("%s is not a pipe size of the %s.", NamedFigure("NominalDiameter", d.NominalDiameter()).c_str(),
                                   JointTypes[static_cast<std::size_t>(d.JointType() - 1)].Name));
  }
  RequireNotNegative("HeightOfFill", d.HeightOfFill());
  RequireNotNegative("ProjectionHeight", d.ProjectionHeight());
  RequireNotNegative("ProjectionRatio", d.ProjectionRatio());
  RequireNotNegative("SoilCohesion", d.SoilCohesion());
  // The wall of the pipe: the bore and the quantities take the inside diameter.
  RequirePositive("WallThickness", d.WallThickness());
  // For example, an outside diameter of 600 mm fails with any wall of 300 mm or more, as 2 × 300
  // is not less than 600.
  if (2LL * d.WallThickness() >= d.OutsideDiameter()) {  // in 64 bits: a stored thickness may be near INT_MAX
    throw EAnalysisInput(StrFormat("%s must be less than half the actual external diameter (%d mm).",
                                   NamedFigure("WallThickness", d.WallThickness()).c_str(), d.OutsideDiameter()));
  }
  const int condition = d.InstallationCondition();
  if (condition == ConditionCode::TrenchSlopingFromBase || condition == ConditionCode::TrenchSlopingFromTop) {
    RequirePositive("SlopeOfWall", d.SlopeOfWall());
  }
  if (condition == ConditionCode::TrenchSlopingFromBase) {
    RequirePositive("AlternateWidth", d.AlternateWidth());
  }
  // The barrel count is checked only when MultipleBarrels is set; a single pipe counts as one
  // barrel below.
  if (d.MultipleBarrels() && (d.NumberOfBarrels() < MinNumberOfBarrels || d.NumberOfBarrels() > MaxNumberOfBarrels)) {
    throw EAnalysisInput(StrFormat("%s must be %d to %d.", NamedFigure("NumberOfBarrels", d.NumberOfBarrels()).c_str(),
                                   MinNumberOfBarrels, MaxNumberOfBarrels));
  }
  if (d.MultipleBarrels()) {
    RequireNotNegative("BarrelSpacing", d.BarrelSpacing());
  }
  // The pipes must fit in the width: D, or every barrel with its clear spacing.
  const int barrels = d.MultipleBarrels() ? d.NumberOfBarrels() : 1;
  // For example, 3 barrels of 1200 mm with a spacing of 300 mm give (3600 + 600) / 1000 = 4.2 m. A
  // trench width below 4.2 at a precision of 0.001 fails.
  const double pipesWidth = (barrels * d.OutsideDiameter() + (barrels - 1) * d.BarrelSpacing()) / 1000.0;
  if (CompareAtPrecision(d.TrenchWidth(), pipesWidth, 0.001) < 0) {
    throw EAnalysisInput(StrFormat("%s is narrower than the pipe%s (%.3f m).",
                                   NamedFigure("TrenchWidth", d.TrenchWidth()).c_str(),
                                   barrels > 1 ? "s with their spacing" : "", pipesWidth));
  }

  // A built-in load (a railway load, the point load's carrier) is analysed as
  // that load, with its own rules: never as another or a construction vehicle,
  // whose impact a file would supply.
  const auto requireLibraryVehicle = [](const char* kind, const std::string& id) {
    // An id the libraries lack passes this check; only an internal library entry is refused.
    const TVLibVehicle* v = TVLibManager::GetInstance().GetVehicleDetails(id);
    if (v != nullptr && v->StorageType() == TVLibStorageType::stInternal) {
      throw EAnalysisInput(StrFormat("The %s %s is a built-in load of the program, not a vehicle of the libraries: it "
                                     "cannot be considered as one.",
                                     kind, id.c_str()));
    }
  };
  for (const TOtherVehicle& v : design.GetOtherVehicleList()) {
    if (v.Consider()) requireLibraryVehicle("other vehicle", v.Id());
  }
  for (const TConstructionVehicle& v : design.GetConstructionVehicleList()) {
    if (v.Consider()) requireLibraryVehicle("construction vehicle", v.Id());
  }
  // The vehicle counts are limited after the per-vehicle checks, so a bad vehicle is reported
  // before an excess count.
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
      // Uses the same range test as ComputeLongTermLoads, so no considered standard vehicle can
      // reach it with type 0.
      if (type < LcTypeCode::FirstStandardVehicle || type > LcTypeCode::Ho) {
        throw EAnalysisInput(StrFormat("The standard vehicle \"%s\" is not a standard vehicle of this program.",
                                       v.Id().c_str()));
      }
      // The vehicle's id serves as the owner in the field label.
      RequireFinite(v.Id(), "LaneWidth", v.LaneWidth());
    }
  }
  if (d.RailwayLoad().Consider() && !IsRailwayLcType(LcTypeOfId(d.RailwayLoad().Id()))) {
    throw EAnalysisInput(StrFormat("The railway load \"%s\" is not a railway load of this program.",
                                   d.RailwayLoad().Id().c_str()));
  }
  // An impact code outside the table takes the vehicle's own impact factor.
  auto checkLibraryVehicle = [](const auto& v) {
    if (v.Consider()) {
      RequireFinite(v.Id(), "ImpactFactor", v.ImpactFactor());
    }
  };
  // Only considered vehicles have their impact factor checked.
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
      // The negated test rejects equal pressures, which would make the ratio's denominator zero,
      // and NaN as well. For example, a test and working pressure of 500 kPa each fail.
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

std::string CheckAnalysisInputs(const TDesign& design) {
  // Only EAnalysisInput becomes a message; any other exception reaches the caller.
  try {
    RequireAnalysisInputs(design);
    return {};
  } catch (const EAnalysisInput& e) {
    return e.what();
  }
}

}  // namespace tovrane
