// Installation geometry rules of AS/NZS 3725: barrel spacing, trench widths,
// bed, haunch and side zone depths, projections, heights of fill and the
// internal pressures of pressure pipes. Stateless; the project model (new
// designs, older files), the design rules and the calculator share them.
//
// Units: pipe sizes and spacings in mm (D is the outside diameter, S the
// socket diameter), installation dimensions in m, pressures in kPa.
#pragma once

#include <vector>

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

// The barrels of a layout: one unless several stand side by side.
int BarrelCount(const TPipeLayout& pipes);
// The barrels stand their clear spacing apart, centred in the width: the
// distance (mm) of barrel `index` (0 the leftmost) from the middle of the width.
double BarrelOffset(const TPipeLayout& pipes, int index);

// A point of an installation's cross-section, mm, y up from the base.
struct TSectionPoint {
  double X = 0.0;
  double Y = 0.0;
};

// The overlay zone of an embankment with a positive projection, where it
// stands above the natural ground: a mound over the barrels. Its outline
// rises up the walls of the excavation, turns in along a 45-degree chamfer to
// a flat top at the top of the zone, and comes down the same way on the other
// side. Each chamfer is placed from the outermost barrel on its side as over a
// single barrel: it meets the flat top (sqrt 2 - 1)(D/2 + 300 mm) in front of
// that barrel's centre (so with the top 300 mm over the crown it touches the
// circle 300 mm outside the pipe), and it keeps clear of every barrel. Where
// the natural ground lies above the foot of a chamfer the outline leaves the
// wall at the natural ground instead. Lengths in mm.
struct TOverlayMound {
  double LeftRun = 0.0;  // horizontal run of each chamfer, from the wall to the flat top
  double RightRun = 0.0;
  double LeftFoot = 0.0;  // height at which the outline leaves each wall
  double RightFoot = 0.0;
  // The corners from the left wall at the natural ground over the top to the
  // right wall at the natural ground.
  std::vector<TSectionPoint> Outline;

  // The area (mm2) under the outline and above a level across the excavation
  // (the top of the zone under the overlay): down the walls to the level where
  // the natural ground lies higher, and only the part above the level where
  // it lies lower (the mound then starts on the zone below).
  double AreaAbove(double level) const;
};

TOverlayMound PositiveProjectionOverlay(double leftWall, double rightWall, double firstCentre, double lastCentre,
                                        double outsideDiameter, double top, double naturalGround);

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
