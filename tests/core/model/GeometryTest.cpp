#include <gtest/gtest.h>

#include "calc/Calc.h"

namespace tovrane {
namespace {

// A code passed where a size is meant, or two codes swapped, do not compile.
template <typename G>
constexpr bool TakesPlainSupportCode = requires(const G& g) { g.HaunchZoneDepth(3, 1372); };
template <typename G>
constexpr bool TakesSwappedPressureCodes =
    requires(const G& g) { g.MinimumTestPressure(TDynamicEffects{1}, TPipelineType{2}, 90.0); };
template <typename G>
constexpr bool TakesLooseTrenchArguments = requires(const G& g) { g.MinimumTrenchWidth(1, 1372, 1550, false, 2, 0.0); };
static_assert(!TakesPlainSupportCode<TInstallationGeometry>);
static_assert(!TakesSwappedPressureCodes<TInstallationGeometry>);
static_assert(!TakesLooseTrenchArguments<TInstallationGeometry>);

const TCalculator& Calc() { return TCalculator::GetInstance(); }

TEST(Geometry, BarrelSpacingAndSideClearance) {
  struct {
    int d, s;
    double minimum, recommendedBarrel, recommendedSide;
  } const cases[] = {
      // DN 1200 RRJ: S - D + 50 = 228; D/6 = 228.67 above 1200 mm, a barrel
      // spacing of a whole 229 mm (the wall clearance stays unrounded).
      {1372, 1550, 228.0, 229.0, 1372.0 / 6.0},
      // DN 1200 FJ: D/6 = 226.5, half a millimetre: 227 mm, away from zero.
      {1359, 1359, 150.0, 227.0, 226.5},
      // DN 450 RRJ: 642 - 534 + 50 = 158 beats the 150 mm of small pipes.
      {534, 642, 158.0, 158.0, 158.0},
      // DN 750 RRJ: 196; barrels take 200 mm between 600 and 1200, walls 870/6 = 145 -> 196.
      {870, 1016, 196.0, 200.0, 196.0},
      // DN 900 FJ without socket: 150 minimum; barrels 200, walls 1029/6 = 171.5 (no 200 mm step).
      {1029, 1029, 150.0, 200.0, 171.5},
      // DN 300 FJ: 150 everywhere.
      {362, 362, 150.0, 150.0, 150.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Calc().MinimumBarrelSpacing(c.d, c.s), c.minimum) << c.d;
    EXPECT_DOUBLE_EQ(Calc().RecommendedBarrelSpacing(c.d, c.s), c.recommendedBarrel) << c.d;
    EXPECT_DOUBLE_EQ(Calc().RecommendedSideClearance(c.d, c.s), c.recommendedSide) << c.d;
  }
  EXPECT_EQ(Calc().SocketExternalDiameter(1372, 89), 1550);
  // 228.67 - (1550 - 1372) = 50.67 -> 51 mm.
  EXPECT_EQ(Calc().SocketSpacing(1372, 1550, 1372.0 / 6.0), 51.0);
}

TEST(Geometry, TrenchWidths) {
  // Recommended: 2 x 0.22867 + 1.372 = 1.82933 -> 1.829; minimum: 2 x 0.228 + 1.372 = 1.828.
  EXPECT_EQ(Calc().RecommendedTrenchWidth(TInstallationCondition{1}, TPipeLayout{1372, 1550, false, 2, 228.67}), 1.829);
  EXPECT_EQ(Calc().MinimumTrenchWidth(TInstallationCondition{2}, TPipeLayout{1372, 1550, false, 2, 228.67}), 1.828);
  // A jacked pipe has no side clearance.
  EXPECT_EQ(Calc().RecommendedTrenchWidth(TInstallationCondition{6}, TPipeLayout{1372, 1550, false, 1, 228.67}), 1.372);
  EXPECT_EQ(Calc().MinimumTrenchWidth(TInstallationCondition{6}, TPipeLayout{1372, 1550, false, 1, 228.67}), 1.372);
  // Three DN 600 RRJ barrels at 200 mm: clearance max(116.5, 178) = 178;
  // 2 x 0.178 + 0.699 + (699 + 200) x 2 / 1000 = 2.853.
  EXPECT_EQ(Calc().RecommendedTrenchWidth(TInstallationCondition{1}, TPipeLayout{699, 827, true, 3, 200.0}), 2.853);
  // The barrel count is ignored for a single barrel.
  EXPECT_EQ(Calc().RecommendedTrenchWidth(TInstallationCondition{4}, TPipeLayout{699, 827, false, 3, 200.0}), 1.055);

  // Walls sloping 4:1 from the base: (1372 + 100) x 2/4 = 736 mm each side pair.
  EXPECT_EQ(Calc().TrenchWidth(TSupportType{SupportCode::H2}, 1372, 1.5, 4.0), 2.236);
  EXPECT_EQ(Calc().AlternateWidth(TSupportType{SupportCode::H2}, 1372, 2.236, 4.0), 1.5);
  // Above 1500 mm the bed is 150 mm: (2032 + 150) x 2/2 = 2.182.
  EXPECT_EQ(Calc().TrenchWidth(TSupportType{SupportCode::HS2}, 2032, 1.2, 2.0), 3.382);
}

TEST(Geometry, FillAndDepthToInvert) {
  // D - t = 1372 - 73 = 1.299 m from the top of the pipe to the invert.
  EXPECT_EQ(Calc().DepthToInvert(1372, 73, 2.0), 3.299);
  EXPECT_EQ(Calc().HeightOfFill(1372, 73, 3.299), 2.0);
  EXPECT_EQ(Calc().HeightOfFill(1372, 73, 1.0), 0.0);  // never negative
  EXPECT_EQ(Calc().HeightOfFill(362, 29, 0.5004), 0.167);
}

TEST(Geometry, ZoneDepthsForEverySupportType) {
  // D = 1372: haunch 0.1 D = 137.2 -> 140, 0.3 D = 411.6 -> 415;
  // side 686 - 140 = 546 -> 550, 686 - 415 = 271 -> 275.
  struct {
    int support;
    double haunch, side, maxProjection;
  } const cases[] = {
      {SupportCode::U, 0.0, 0.0, 1.372},     {SupportCode::H1, 140.0, 0.0, 1.235},
      {SupportCode::H2, 415.0, 0.0, 0.960},  {SupportCode::HS1, 140.0, 550.0, 0.686},
      {SupportCode::HS2, 415.0, 275.0, 0.686}, {SupportCode::HS3, 415.0, 275.0, 0.686},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Calc().BedZoneDepth(TSupportType{c.support}, 1372), 100.0) << c.support;
    EXPECT_EQ(Calc().HaunchZoneDepth(TSupportType{c.support}, 1372), c.haunch) << c.support;
    EXPECT_EQ(Calc().SideZoneDepth(TSupportType{c.support}, 1372), c.side) << c.support;
    EXPECT_EQ(Calc().MaximumPositiveProjection(TSupportType{c.support}, 1372), c.maxProjection) << c.support;
  }
  EXPECT_EQ(Calc().BedZoneDepth(TSupportType{SupportCode::U}, 1500), 100.0);
  EXPECT_EQ(Calc().BedZoneDepth(TSupportType{SupportCode::U}, 1501), 150.0);
  // Exact multiples of 5 mm stay: 0.3 x 1500 = 450, 750 - 450 = 300.
  EXPECT_EQ(Calc().HaunchZoneDepth(TSupportType{SupportCode::HS3}, 1500), 450.0);
  EXPECT_EQ(Calc().SideZoneDepth(TSupportType{SupportCode::HS3}, 1500), 300.0);
}

TEST(Geometry, MinimumAndRecommendedFill) {
  struct {
    int condition;
    double width, projection;
    bool railway;
    double minimum, recommended;
  } const cases[] = {
      {1, 1.829, 0.0, false, 0.1, 0.15},
      {4, 1.829, 0.96, false, 0.1, 0.15},
      {2, 1.829, 0.0, true, 1.0, 1.0},
      {5, 1.829, 0.9, false, 1.05, 1.05},     // 0.9 + 0.15
      {5, 1.829, 0.9, true, 1.05, 1.05},
      {5, 1.829, 0.5, true, 1.0, 1.0},        // 0.65 raised for the railway
      {6, 1.372, 0.0, false, 1.0, 1.0},       // no space beside the pipe: 1 m
      {6, 4.0, 0.0, false, 1.314, 1.314},     // (4.0 - 1.372) / 2
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Calc().MinimumHeightOfFill(TInstallationCondition{c.condition}, 1372, c.width, c.projection, c.railway),
              c.minimum)
        << c.condition;
    EXPECT_EQ(
        Calc().RecommendedHeightOfFill(TInstallationCondition{c.condition}, 1372, c.width, c.projection, c.railway),
        c.recommended)
        << c.condition;
  }
}

TEST(Geometry, Projections) {
  EXPECT_EQ(Calc().PositiveProjectionHeight(0.7, 1372), 0.960);  // 0.9604
  EXPECT_EQ(Calc().PositiveProjectionRatio(0.96, 1372), 0.7);    // 0.69971
  EXPECT_EQ(Calc().NegativeProjectionDepth(0.5, 1.829), 0.915);  // 0.9145, half away from zero
  EXPECT_EQ(Calc().NegativeProjectionDepth(0.05, 1.829), 0.15);  // never shallower than 150 mm
  EXPECT_EQ(Calc().NegativeProjectionRatio(0.3, 1.829), 0.5);    // never below 0.5
  EXPECT_EQ(Calc().NegativeProjectionRatio(1.829, 1.829), 1.0);
}

TEST(Geometry, BarrelsCentredInTheWidth) {
  // Six DN 900 FJ barrels 200 mm apart: pitch 1229, the outer ones 2.5 pitches out.
  const TPipeLayout six{1029, 1029, true, 6, 200.0};
  EXPECT_EQ(BarrelCount(six), 6);
  EXPECT_DOUBLE_EQ(BarrelOffset(six, 0), -3072.5);
  EXPECT_DOUBLE_EQ(BarrelOffset(six, 3), 614.5);
  EXPECT_DOUBLE_EQ(BarrelOffset(six, 5), 3072.5);
  // The count stands for nothing unless the barrels are several.
  const TPipeLayout one{1029, 1029, false, 6, 200.0};
  EXPECT_EQ(BarrelCount(one), 1);
  EXPECT_DOUBLE_EQ(BarrelOffset(one, 0), 0.0);
}

TEST(Geometry, OverlayMoundOfAPositiveProjection) {
  // DN 900 FJ (D 1029) on a 100 mm bed: crown 1129, overlay top 1279; the
  // natural ground 309 mm under the crown at 820. Each chamfer meets the top
  // (sqrt 2 - 1) x (514.5 + 300) = 337.377 in front of the outer barrel's centre.
  const double top = 1279.0, ground = 820.0, a = 337.3769465529;
  struct Case {
    const char* what;
    double width, first, last;
    std::vector<TSectionPoint> outline;
    double areaAbove615;  // over the side zone of HS2 (bed 100 + haunch 310 + side 205)
  };
  const double run1 = 664.5 - a;  // 327.123: its foot 951.877 stands above the ground
  const double run10 = 5000.0 - a;
  const double run6 = 1927.5 - a;  // outer barrels at 5000 -+ 3072.5
  const Case cases[] = {
      // 1.329 x 0.664 m less two corners of 327.123^2 / 2.
      {"one barrel, 1.329 m", 1329.0, 664.5, 664.5,
       {{0, ground}, {0, top - run1}, {run1, top}, {1329.0 - run1, top}, {1329.0, top - run1}, {1329.0, ground}},
       1329.0 * 664.0 - run1 * run1},
      // The chamfers start on the natural ground: corners of 4662.623 x 459 / 2.
      {"one barrel, 10 m", 10000.0, 5000.0, 5000.0,
       {{0, ground}, {run10, top}, {10000.0 - run10, top}, {10000.0, ground}},
       10000.0 * 664.0 - run10 * 459.0},
      {"six barrels, 10 m", 10000.0, 1927.5, 8072.5,
       {{0, ground}, {run6, top}, {10000.0 - run6, top}, {10000.0, ground}},
       10000.0 * 664.0 - run6 * 459.0},
      // Barrels too wide for the width: no chamfer, the walls rise to the top.
      {"six barrels, 1.329 m", 1329.0, 664.5 - 3072.5, 664.5 + 3072.5,
       {{0, ground}, {0, top}, {1329.0, top}, {1329.0, ground}},
       1329.0 * 664.0},
  };
  for (const Case& c : cases) {
    const TOverlayMound m = PositiveProjectionOverlay(0.0, c.width, c.first, c.last, 1029, top, ground);
    ASSERT_EQ(m.Outline.size(), c.outline.size()) << c.what;
    for (std::size_t i = 0; i < c.outline.size(); ++i) {
      EXPECT_NEAR(m.Outline[i].X, c.outline[i].X, 1e-6) << c.what << " corner " << i;
      EXPECT_NEAR(m.Outline[i].Y, c.outline[i].Y, 1e-6) << c.what << " corner " << i;
    }
    EXPECT_NEAR(m.AreaAbove(615.0), c.areaAbove615, 1e-3) << c.what;
  }
  // Natural ground at 229, under the top of the zone below: only the mound
  // over 615 counts. The chamfer from (0, 229) to (4662.623, 1279) crosses 615
  // at 4662.623 x 386 / 1050 = 1714.069; a trapezoid 664 high, 10000 - 2 x
  // 1714.069 wide at the bottom and 674.754 at the top.
  const TOverlayMound deep = PositiveProjectionOverlay(0.0, 10000.0, 5000.0, 5000.0, 1029, top, 229.0);
  EXPECT_NEAR(deep.AreaAbove(615.0), (6571.862 + 674.754) / 2.0 * 664.0, 1.0);
  // Over the natural ground the level changes nothing: 10000 x (1279 - 229) less the corners.
  EXPECT_NEAR(deep.AreaAbove(229.0), 10000.0 * 1050.0 - run10 * 1050.0, 1e-3);

  // The walls need not stand at 0: the same mound moved 2 m to the left.
  const TOverlayMound moved = PositiveProjectionOverlay(-2000.0, 8000.0, -72.5, 6072.5, 1029, top, ground);
  EXPECT_NEAR(moved.LeftRun, run6, 1e-6);
  EXPECT_NEAR(moved.RightRun, run6, 1e-6);
  EXPECT_NEAR(moved.LeftFoot, ground, 1e-9);
  EXPECT_NEAR(moved.AreaAbove(615.0), 10000.0 * 664.0 - run6 * 459.0, 1e-3);
}

TEST(Geometry, InternalPressures) {
  struct {
    int type, dynamic;
    double pw, minimumPt;
  } const cases[] = {
      {1, 1, 90.0, 216.0},   // max(240, 112.5) = 240 limited to 2.4 x 90 = 216
      {2, 1, 90.0, 216.0},   // max(240, 135) limited the same
      {1, 1, 400.0, 550.0},  // max(550, 500)
      {2, 1, 400.0, 600.0},  // max(550, 600)
      {1, 2, 400.0, 480.0},  // 1.2 x 400
      {2, 2, 33.3, 40.0},    // 39.96 -> 40.0
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Calc().MinimumTestPressure(TPipelineType{c.type}, TDynamicEffects{c.dynamic}, c.pw), c.minimumPt)
        << c.pw;
  }
  EXPECT_DOUBLE_EQ(Calc().WorkingPressure(TPipelineType{1}, TDynamicEffects{1}, 216.0), 66.0);   // min(66, 172.8)
  EXPECT_DOUBLE_EQ(Calc().WorkingPressure(TPipelineType{2}, TDynamicEffects{1}, 600.0), 400.0);  // min(450, 400)
  EXPECT_DOUBLE_EQ(Calc().WorkingPressure(TPipelineType{1}, TDynamicEffects{2}, 500.0), 416.7);  // 416.67
  EXPECT_DOUBLE_EQ(Calc().MaximumTestPressure(90.0), 216.0);

  struct {
    int dn;
    double pt;
  } const recommended[] = {{100, 750}, {375, 750}, {450, 550}, {600, 550}, {900, 450},
                           {1050, 350}, {1500, 350}, {2100, 200}, {2250, 150}, {4200, 150}};
  for (const auto& r : recommended) {
    EXPECT_EQ(Calc().RecommendedTestPressure(r.dn), r.pt) << r.dn;
  }
}

}  // namespace
}  // namespace tovrane
