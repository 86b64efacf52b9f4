// The fill-range search keeps at most five ranges per construction vehicle:
// the five deepest, found from the top down.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <utility>
#include <vector>

#include "calc/Analysis.h"
#include "calc/Calc.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

// A vehicle whose acceptable fills come in seven separate bands, over a DN 4200
// pipe (Bc = 4.95 m, 0.75 x 1.45 x Bc = 5.383125 m) in next to weightless fill,
// so that only the vehicle decides. Class 2 carries 126 kN/m; on bedding factor
// 2 (live loads over 1.5) a fill passes while the line load, rounded to 0.1, is
// at most 1.5 x 126 = 189.0 kN/m.
//
// Six axles, 5 m apart (never joined), each with two 100 x 100 mm wheels G apart
// across the traffic. Below 0.2 m nothing spreads; deeper, a wheel is s = 0.1 +
// 1.45 f square. Apart, a wheel of P = A/2 gives P / (s + 5.383125) <= 716 /
// 5.483 = 130.6: it passes. Once s reaches G (to the millimetre) the two wheels
// are one group of A kN, s + G <= Bc wide, giving A / (s + 5.383125), which fails
// (rounds above 189.0) until s > A / 189.05 - 5.383125:
//
//   G (m)   A (kN)   pair joins at f   fails until s   first passing f
//   0.54    1148     0.303             0.6893          0.407
//   0.84    1205     0.510             0.9909          0.615
//   1.14    1262     0.717             1.2924          0.823
//   1.44    1318     0.924             1.5886          1.027
//   1.74    1375     1.131             1.8901          1.236
//   2.04    1432     1.338             2.1916          1.443
//
// (f at the 0.001 m steps of the search, with the corners of the spread areas
// rounded to the millimetre: a pair joins at the first f whose inner edges round
// onto the centre line, e.g. G = 0.84: f = 0.510 gives s = 0.8395, edges 0.00025 m
// off the line, 0 mm; and the group length is the rounded one, e.g. f = 1.235
// gives s = 1.89075 but corners at -0.945 and 0.945, so 1375 / (1.890 + 5.383125)
// = 189.052, which rounds to 189.1 and still fails.)
// The bands that pass are therefore [0.150, 0.303), [0.407, 0.510),
// [0.615, 0.717), [0.823, 0.924), [1.027, 1.131), [1.236, 1.338) and
// [1.443, 2.000] under 2.0 m of fill; a range's upper limit is the first
// failing fill above it.
TEST(FillRangeCap, KeepsTheFiveDeepestOfSevenRanges) {
  TVLibManager::ResetInstance();
  TVLibManager::GetInstance().LoadSystemLibrary();
  const std::pair<double, double> teeth[] = {{540.0, 1148.0}, {840.0, 1205.0}, {1140.0, 1262.0},
                                             {1440.0, 1318.0}, {1740.0, 1375.0}, {2040.0, 1432.0}};
  TVLibVehicle teethed;
  teethed.SetId("TEETHED");
  teethed.SetStorageType(TVLibStorageType::stUser);
  teethed.SetImpact(ImpactCode::Other);  // no impact: a factor of 1.0
  teethed.SetImpactFactor(1.0);
  bool first = true;
  for (const auto& [spacing, load] : teeth) {
    teethed.AddAxle(first ? 0.0 : 5000.0, load).AddWheel(100.0, 100.0, spacing);
    first = false;
  }
  TVLibManager::GetInstance().AddVehicle(teethed);

  TDesign d = test::NewDesign(1, SupportCode::H2);
  TDesignData& data = d.Data();
  data.SetNominalDiameter(4200);
  data.SetOutsideDiameter(4950);
  data.SetWallThickness(375);
  data.SetSocketDiameter(4950);
  data.SetTrenchWidth(6.6);
  data.SetAlternateWidth(6.6);
  // Next to weightless: the trench load is at most gamma H B = 1e-5 x 2.0 x 6.6 =
  // 0.00013 kN/m, too little to move a test load at 0.001.
  data.SetSoilDensity(1e-5);
  data.SetHeightOfFill(2.0);
  data.SetFillDepth(2.0);
  data.SetConstructionDistribution(DistributionCode::Distribute);
  TConstructionVehicle vehicle;
  vehicle.SetId("TEETHED");
  vehicle.SetConsider(true);
  vehicle.SetImpact(ImpactCode::Other);
  vehicle.SetImpactFactor(1.0);
  d.AddConstructionVehicle(vehicle);

  const TAnalysisOutcome inService = AnalyseLongTermLoads(d);
  ASSERT_TRUE(inService.Ok) << inService.Reason;
  ApplyConstructionAdjustments(d);
  ASSERT_EQ(d.Data().StPipeLoadClass(), 1);  // class 2: no earth load to carry
  ASSERT_TRUE(AnalyseShortTermLoads(d, -1).Ok);

  // The shallower bands are real: a fill in the sixth band passes, one in the
  // failing band above it does not.
  auto testLoad = [&](double fill) {
    TEarthLoad earth;
    TLiveLoad live;
    live.SetLcType(35);
    double tcEl = 0.0;
    double tcCl = 0.0;
    TCalculator::GetInstance().CombinedFillAndLoad(d, earth, live, fill, ImpactCode::Other, 1.0, tcEl, tcCl);
    return tcCl;
  };
  EXPECT_LT(testLoad(0.45), 126.0);  // 187.1 / 1.5 = 124.7
  EXPECT_GT(testLoad(0.35), 126.0);  // 191.6 / 1.5 = 127.7

  const std::vector<std::pair<double, double>> expected = {
      {1.443, 2.0}, {1.236, 1.338}, {1.027, 1.131}, {0.823, 0.924}, {0.615, 0.717}};
  const TConstructionVehicle& v = d.ConstructionVehicle(0);
  ASSERT_EQ(v.NumFillRanges(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(v.FillRange(i).Lower(), expected[i].first, 1e-9) << "range " << i;
    EXPECT_NEAR(v.FillRange(i).Upper(), expected[i].second, 1e-9) << "range " << i;
  }
}

}  // namespace
}  // namespace tovrane
