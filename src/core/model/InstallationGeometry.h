// Installation geometry rules of AS/NZS 3725: barrel spacing, trench widths,
// bed, haunch and side zone depths, projections, heights of fill and the
// internal pressures of pressure pipes. Stateless; the project model (new
// designs, older files), the design rules and the calculator share them.
//
// Units: pipe sizes and spacings in mm (D is the outside diameter, S the
// socket diameter), installation dimensions in m, pressures in kPa.
#pragma once

namespace tovrane {

namespace PipelineTypeCode {
inline constexpr int Gravity = 1;
inline constexpr int Pumped = 2;
}  // namespace PipelineTypeCode

namespace DynamicEffectsCode {
inline constexpr int Excluded = 1;  // the working pressure excludes dynamic effects
inline constexpr int Included = 2;
}  // namespace DynamicEffectsCode

class TInstallationGeometry {
 public:
  // --- Barrel spacing, trench widths, fill and zones -----------------------

  double MinimumBarrelSpacing(int outsideDiameter, int socketDiameter) const;
  double RecommendedBarrelSpacing(int outsideDiameter, int socketDiameter) const;
  // Clear distance from the pipe (or its socket) to a trench wall, mm.
  double MinimumSideClearance(int outsideDiameter, int socketDiameter) const;
  double RecommendedSideClearance(int outsideDiameter, int socketDiameter) const;

  double MinimumTrenchWidth(int installationCondition, int outsideDiameter, int socketDiameter,
                            bool multipleBarrels, int numberOfBarrels, double barrelSpacing) const;
  double RecommendedTrenchWidth(int installationCondition, int outsideDiameter, int socketDiameter,
                                bool multipleBarrels, int numberOfBarrels, double barrelSpacing) const;
  // Width B at the top of the pipe from the width B' at the bottom of the bed
  // zone of a trench whose walls slope from its base, and the inverse.
  double TrenchWidth(int supportType, int outsideDiameter, double alternateWidth, double slopeOfWall) const;
  double AlternateWidth(int supportType, int outsideDiameter, double trenchWidth, double slopeOfWall) const;

  double HeightOfFill(int outsideDiameter, int wallThickness, double depthToInvert) const;
  double DepthToInvert(int outsideDiameter, int wallThickness, double heightOfFill) const;

  int SocketExternalDiameter(int outsideDiameter, int collarThickness) const;
  double SocketSpacing(int outsideDiameter, int socketDiameter, double barrelSpacing) const;

  double BedZoneDepth(int supportType, int outsideDiameter) const;
  double HaunchZoneDepth(int supportType, int outsideDiameter) const;
  double SideZoneDepth(int supportType, int outsideDiameter) const;
  double MaximumPositiveProjection(int supportType, int outsideDiameter) const;

  double MinimumHeightOfFill(int installationCondition, int outsideDiameter, double trenchWidth,
                             double projectionHeight, bool considerRL) const;
  double RecommendedHeightOfFill(int installationCondition, int outsideDiameter, double trenchWidth,
                                 double projectionHeight, bool considerRL) const;

  double PositiveProjectionHeight(double projectionRatio, int outsideDiameter) const;
  double NegativeProjectionDepth(double projectionRatio, double trenchWidth) const;
  double PositiveProjectionRatio(double projectionHeight, int outsideDiameter) const;
  double NegativeProjectionRatio(double projectionHeight, double trenchWidth) const;

  // --- Internal pressure, kPa -----------------------------------------------

  double WorkingPressure(int pipelineType, int dynamicEffects, double testPressure) const;
  double MinimumTestPressure(int pipelineType, int dynamicEffects, double workingPressure) const;
  double RecommendedTestPressure(int nominalDiameter) const;
  double MaximumTestPressure(double workingPressure) const;

};

// The rules, for code that needs no calculator.
const TInstallationGeometry& InstallationGeometry();

}  // namespace tovrane
