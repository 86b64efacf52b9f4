#include "calc/DesignRules.h"

#include <cmath>
#include <tuple>

#include "calc/InstallationPageRules.h"
#include "calc/LoadDialogRules.h"
#include "calc/PipePageRules.h"

#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

bool TRange::Contains(double value) const {
  if (Integer) {
    return Minimum <= value && value <= Maximum;
  }
  const double step = Decimals < 1 ? 1.0 : std::pow(10.0, -Decimals);
  const double v = RoundToStep(value, step);
  return RoundToStep(Minimum, step) - step / 10.0 <= v && v <= RoundToStep(Maximum, step) + step / 10.0;
}

std::string TRange::Text() const {
  if (Integer) {
    return StrFormat("Must be in the range %d to %d.", static_cast<int>(Minimum), static_cast<int>(Maximum));
  }
  return StrFormat("Must be in the range %.*f to %.*f.", Decimals, Minimum, Decimals, Maximum);
}

std::string TRangeWarning::Text() const {
  return StrFormat("%s (%g) lies outside the range of the design editor: %s", Field.c_str(), Value,
                   Range.Text().c_str());
}

std::vector<TRangeWarning> EditorRangeWarnings(const TDesign& design) {
  const TDesignData& d = design.Data();
  std::vector<TRangeWarning> warnings;
  auto check = [&](const std::string& field, double value, const TRange& range) {
    if (!range.Contains(value)) {
      warnings.push_back({field, value, range});
    }
  };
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
    if (v.Consider() && v.AllowPassing() && v.Passing()) {
      check(v.Id() + ".LaneWidth", v.LaneWidth(), LaneWidthRange());
    }
  }
  const TRailwayVehicle& railway = d.RailwayLoad();
  if (railway.Consider()) {
    check("RailwayLoad.SleeperLength", railway.SleeperLength(), SleeperLengthRange());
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
    if (ImpactFactorEnabled(point)) {
      check("PointLoad.ImpactFactor", point.ImpactFactor(), ImpactFactorRange());
    }
  }
  if (const TUniformSurchargeLoad& surcharge = d.UniformSurchargeLoad(); surcharge.Consider()) {
    check("UniformSurchargeLoad.SurchargePressure", surcharge.SurchargePressure(), SurchargePressureRange());
  }
  if (d.PipeApplication() == PipeApplicationCode::Pressure) {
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
