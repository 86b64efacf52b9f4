// Installation geometry rules of AS/NZS 3725: barrel spacing, trench widths,
// bed, haunch and side zone depths, projections, heights of fill and the
// internal pressures of pressure pipes. Stateless; the project model (new
// designs, older files), the design rules and the calculator share them.
//
// Units: pipe sizes and spacings in mm (D is the outside diameter, S the
// socket diameter), installation dimensions in m, pressures in kPa.
#pragma once

#include "model/DesignTypes.h"

namespace tovrane {

namespace PipelineTypeCode {
inline constexpr int Gravity = 1;
inline constexpr int Pumped = 2;
}  // namespace PipelineTypeCode

namespace DynamicEffectsCode {
inline constexpr int Excluded = 1;  // the working pressure excludes dynamic effects
inline constexpr int Included = 2;
}  // namespace DynamicEffectsCode

// The codes the rules take beside sizes, each its own type, so that a code
// cannot stand where a size or another code is meant (the design record keeps
// them as plain integers; the call names the kind: TSupportType{d.SupportType()}).
struct TInstallationCondition {
  int Code = 0;
};
struct TSupportType {
  int Code = 0;
};
struct TPipelineType {
  int Code = 0;
};
struct TDynamicEffects {
  int Code = 0;
};

// The pipes across the width of an installation: outside and socket
// diameters (mm), and the barrels side by side with their clear spacing (mm).
struct TPipeLayout {
  int OutsideDiameter = 0;
  int SocketDiameter = 0;
  bool MultipleBarrels = false;
  int NumberOfBarrels = 1;
  double BarrelSpacing = 0.0;
};

// The layout of a design's pipes.
TPipeLayout PipeLayoutOf(const TDesignData& d);

class TInstallationGeometry {
 public:
  // --- Barrel spacing, trench widths, fill and zones -----------------------

  double MinimumBarrelSpacing(int outsideDiameter, int socketDiameter) const;
  double RecommendedBarrelSpacing(int outsideDiameter, int socketDiameter) const;
  // Clear distance from the pipe (or its socket) to a trench wall, mm.
  double MinimumSideClearance(int outsideDiameter, int socketDiameter) const;
  double RecommendedSideClearance(int outsideDiameter, int socketDiameter) const;

  double MinimumTrenchWidth(TInstallationCondition condition, const TPipeLayout& pipes) const;
  double RecommendedTrenchWidth(TInstallationCondition condition, const TPipeLayout& pipes) const;
  // Width B at the top of the pipe from the width B' at the bottom of the bed
  // zone of a trench whose walls slope from its base, and the inverse.
  double TrenchWidth(TSupportType support, int outsideDiameter, double alternateWidth, double slopeOfWall) const;
  double AlternateWidth(TSupportType support, int outsideDiameter, double trenchWidth, double slopeOfWall) const;

  double HeightOfFill(int outsideDiameter, int wallThickness, double depthToInvert) const;
  double DepthToInvert(int outsideDiameter, int wallThickness, double heightOfFill) const;

  int SocketExternalDiameter(int outsideDiameter, int collarThickness) const;
  double SocketSpacing(int outsideDiameter, int socketDiameter, double barrelSpacing) const;

  double BedZoneDepth(TSupportType support, int outsideDiameter) const;
  double HaunchZoneDepth(TSupportType support, int outsideDiameter) const;
  double SideZoneDepth(TSupportType support, int outsideDiameter) const;
  double MaximumPositiveProjection(TSupportType support, int outsideDiameter) const;

  double MinimumHeightOfFill(TInstallationCondition condition, int outsideDiameter, double trenchWidth,
                             double projectionHeight, bool considerRL) const;
  double RecommendedHeightOfFill(TInstallationCondition condition, int outsideDiameter, double trenchWidth,
                                 double projectionHeight, bool considerRL) const;

  double PositiveProjectionHeight(double projectionRatio, int outsideDiameter) const;
  double NegativeProjectionDepth(double projectionRatio, double trenchWidth) const;
  double PositiveProjectionRatio(double projectionHeight, int outsideDiameter) const;
  double NegativeProjectionRatio(double projectionHeight, double trenchWidth) const;

  // --- Internal pressure, kPa -----------------------------------------------

  double WorkingPressure(TPipelineType pipeline, TDynamicEffects dynamicEffects, double testPressure) const;
  double MinimumTestPressure(TPipelineType pipeline, TDynamicEffects dynamicEffects, double workingPressure) const;
  double RecommendedTestPressure(int nominalDiameter) const;
  double MaximumTestPressure(double workingPressure) const;

};

// The rules, for code that needs no calculator.
const TInstallationGeometry& InstallationGeometry();

}  // namespace tovrane
