// Loads other than earth and vehicles: pavement as extra fill, the weight of
// the water in the pipe, a uniform surcharge, internal pressure, and the
// bedding factor that applies to live loads.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/Calc.h"
#include "util/Rounding.h"

namespace tovrane {

double TCalculator::EffectiveHeightOfFill(double heightOfFill, double soilDensity, double pavementDensity,
                                          double pavementThickness) const {
  return pavementDensity / soilDensity * pavementThickness + heightOfFill;
}

double TCalculator::WeightOfWater(int outsideDiameter, int wallThickness) const {
  // A pipe three quarters full of water of 10 kN/m3.
  const double d = (outsideDiameter - 2.0 * wallThickness) / 1000.0;
  return std::numbers::pi * (d / 2.0) * (d / 2.0) * 0.75 * 10.0;
}

double TCalculator::UniformSurcharge(bool multipleBarrels, int outsideDiameter, int installationCondition,
                                     int foundationType, int surchargeAs, double heightOfFill, double soilDensity,
                                     double soilKu, double soilCohesion, double trenchWidth, double projectionRatio,
                                     double surchargePressure) const {
  if (surchargeAs == ApplyAsCode::DirectLoad) {
    return outsideDiameter * surchargePressure / 1000.0;
  }
  if (surchargeAs != ApplyAsCode::ExtraHeightOfFill) {
    return 0.0;
  }
  // The surcharge as extra fill: the earth load it adds over the fill.
  TDesignData d;
  d.SetMultipleBarrels(multipleBarrels);
  d.SetOutsideDiameter(outsideDiameter);
  d.SetInstallationCondition(installationCondition);
  d.SetFoundationType(foundationType);
  d.SetSoilDensity(soilDensity);
  d.SetSoilKu(soilKu);
  d.SetSoilCohesion(soilCohesion);
  d.SetTrenchWidth(trenchWidth);
  d.SetProjectionRatio(projectionRatio);
  const double h = CompareAtPrecision(heightOfFill, 0.0, 0.001) == 0 ? 0.001 : heightOfFill;
  return EarthLoadAt(d, h + surchargePressure / soilDensity) - EarthLoadAt(d, h);
}

double TCalculator::PressureRatio(int pipeApplication, bool considerIP, double workingPressure,
                                  double testPressure) const {
  if (pipeApplication != PipeApplicationCode::Pressure || !considerIP) {
    return 1.0;
  }
  return std::cbrt(testPressure / (testPressure - workingPressure));
}

double TCalculator::DesignPressureRatio(const TDesignData& data) const {
  const TInternalPressureLoad& gravity = data.GravityPipelinePressureLoad();
  const TInternalPressureLoad& pumped = data.PumpedPipelinePressureLoad();
  return std::max(
      PressureRatio(data.PipeApplication(), gravity.Consider(), gravity.WorkingPressure(), gravity.TestPressure()),
      PressureRatio(data.PipeApplication(), pumped.Consider(), pumped.WorkingPressure(), pumped.TestPressure()));
}

double TCalculator::LiveLoadBeddingFactor(double beddingFactor) const {
  return CompareAtPrecision(beddingFactor, 1.0, 0.1) == 0 ? 1.0 : 1.5;
}

}  // namespace tovrane
