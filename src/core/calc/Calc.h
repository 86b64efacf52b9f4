// The load calculator of AS/NZS 3725: earth loads (Marston's theory), live
// loads, other loads, load cases and fill limits, with the installation
// geometry rules of the model. Stateless; every operation is a pure function of
// its arguments or of the design passed in.
//
// Units: pipe sizes and spacings in mm (D is the outside diameter, S the
// socket diameter), installation dimensions in m, densities in kN/m3,
// pressures and cohesion in kPa, loads in kN per metre of pipe.
#pragma once

#include <stdexcept>
#include <string>

#include "model/Design.h"
#include "model/InstallationGeometry.h"
#include "model/Results.h"

namespace tovrane {

// A railway M-load asked for at less than 1.0 m of fill.
class ERailwayFillError : public std::range_error {
 public:
  ERailwayFillError() : std::range_error("Railway loads cannot be applied with less than 1.0 m of fill.") {}
};

// The installation geometry rules (barrel spacing, widths, zones, fills,
// projections, internal pressures) are the model's, inherited here so that
// every rule of AS/NZS 3725 is reached through the one calculator.
class TCalculator : public TInstallationGeometry {
 public:
  static TCalculator& GetInstance();

  TCalculator(const TCalculator&) = delete;
  TCalculator& operator=(const TCalculator&) = delete;

  // --- Earth loads ------------------------------------------------------------

  double CdtForTrench(double soilKu, double heightOfFill, double trenchWidth) const;
  double HeForPosProj(double soilKu, double heightOfFill, int outsideDiameter, double projectionRatio) const;
  double CcForPosProj(double soilKu, double heightOfFill, int outsideDiameter, double he) const;
  double CdeForPosProj(double cc, double heightOfFill, int outsideDiameter) const;
  double CnForNegProj(int foundationType, double projectionRatio, double heightOfFill, double trenchWidth) const;
  double CdnForNegProj(double cn, double heightOfFill, double trenchWidth) const;
  double EarthLoadForTrench(double cdt, double soilDensity, double trenchWidth) const;
  double EarthLoadForPosProj(double cde, double soilDensity, double heightOfFill, int outsideDiameter) const;
  double EarthLoadForNegProj(double cdn, double soilDensity, double heightOfFill, double trenchWidth) const;
  double EarthLoadForJackingPipe(double cdt, double soilDensity, double soilCohesion, double trenchWidth) const;

  // Chooses the formula by installation condition and number of barrels and
  // writes the load and its coefficients into earthLoad; for a single barrel
  // in a trench also sets the design's TrenchControlling.
  void DetermineEarthLoad(TDesign& aDesign, double fillHeight, TEarthLoad& earthLoad) const;

  // The earth load alone at a height of fill, by the same selection.
  double EarthLoadAt(const TDesignData& data, double fillHeight) const;

  // --- Live loads -------------------------------------------------------------

  // Impact factors (H the height of fill, m).
  double ImpactForAS3725(double heightOfFill, const std::string& vehicleId) const;
  double ImpactForAS5100(double heightOfFill, const std::string& vehicleId) const;
  double ImpactForTransitNZ(double heightOfFill) const;
  double ImpactForRailway(double heightOfFill, const std::string& vehicleId) const;
  // The impact factor a vehicle's impact code selects; Other takes the given factor.
  double ImpactFor(int impactCode, double impactFactor, double heightOfFill, const std::string& vehicleId) const;

  // The library vehicle id of a load-case type of the design; empty if none.
  std::string LoadCaseVehicle(const TDesign& aDesign, int loadCase) const;
  // Index of the first live load of that type and passing mark, or -1.
  int GetLiveLoadIndex(const TDesign& aDesign, int lcType, bool passing) const;
  double GetLiveLoad(const TDesign& aDesign, int lcType, bool passing) const;

  // The live load of one entry (its LcType and Impact set by the caller):
  // the vehicle's footprint at the depth, the governing wheel group as a line
  // load on the pipe, lane or railway loading where the vehicle calls for it,
  // and the vehicle's UDL. Throws the vehicle library's exceptions and
  // ERailwayFillError.
  void DetermineLiveLoad(const TDesign& aDesign, TLiveLoad& liveLoad, double depth, bool limitDistribution,
                         int outsideDiameter, bool passing, double laneWidth, double sleeperLength,
                         int pipelineOrientation) const;
  // An HO entry, then the alternative HO loading with the same arguments; the
  // HO entry takes the alternative's results when they are larger.
  void DetermineHoLiveLoad(const TDesign& aDesign, TLiveLoad& hoEntry, double depth, bool limitDistribution,
                           int outsideDiameter, bool passing, double laneWidth, double sleeperLength,
                           int pipelineOrientation) const;

  // --- Other loads ------------------------------------------------------------

  double EffectiveHeightOfFill(double heightOfFill, double soilDensity, double pavementDensity,
                               double pavementThickness) const;
  double WeightOfWater(int outsideDiameter, int wallThickness) const;
  double UniformSurcharge(bool multipleBarrels, int outsideDiameter, int installationCondition, int foundationType,
                          int surchargeAs, double heightOfFill, double soilDensity, double soilKu,
                          double soilCohesion, double trenchWidth, double projectionRatio,
                          double surchargePressure) const;
  double PressureRatio(int pipeApplication, bool considerIP, double workingPressure, double testPressure) const;
  double LiveLoadBeddingFactor(double beddingFactor) const;
  // The larger pressure ratio of the design's gravity and pumped pipeline pressure loads.
  double DesignPressureRatio(const TDesignData& data) const;

  // --- Load cases and pipe class ------------------------------------------------

  // Proof load (kN/m) of a load class code 1-6 at a nominal diameter; 0 when not made.
  double CrackLoad(int nominalDiameter, int loadClass) const;
  // The lowest class code that carries the test load, or the highest made.
  int MinLoadClass(int nominalDiameter, double testLoad) const;
  void LoadCaseSummary(TDesign& aDesign, bool includeConstructionVehicles) const;
  int FindWorstLoadCase(const TDesign& aDesign) const;
  void PipeDesign(TDesign& aDesign) const;
  void LoadClassStress(TDesign& aDesign, double testLoad) const;

  // --- Fill limits for construction loads ----------------------------------------

  void CombinedFillAndLoad(TDesign& aDesign, TEarthLoad& earthLoad, TLiveLoad& liveLoad, double fill, int impact,
                           double impactFactor, double& tcEl, double& tcCl) const;
  double MaximumFillForPipe(TDesign& aDesign) const;
  double MaximumFillWithLoadForPipe(TDesign& aDesign, TEarthLoad& earthLoad, TLiveLoad& liveLoad,
                                    double startingFill, int impact, double impactFactor) const;
  double MinimumFillWithLoadForPipe(TDesign& aDesign, TEarthLoad& earthLoad, TLiveLoad& liveLoad,
                                    double startingFill, int impact, double impactFactor) const;

  // --- Quantities ---------------------------------------------------------------

  void QuantitiesSummary(TDesign& aDesign) const;
  void JPQuantitiesSummary(TDesign& aDesign) const;

 private:
  TCalculator() = default;
};

}  // namespace tovrane
