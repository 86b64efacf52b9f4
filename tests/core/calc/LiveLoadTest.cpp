// Live loads and other loads, worked by hand (Bc = 1.372 m; 0.75 k1 Bc =
// 1.49205 m for road vehicles): Wq1 = I p w min(Bc, l) / (w + 0.75 k1 Bc),
// Wq2 = I p l min(Bc, w) / (l + 0.75 k1 Bc).
#include <gtest/gtest.h>

#include <cmath>

#include "calc/Calc.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

const TCalculator& Calc() { return TCalculator::GetInstance(); }

class LiveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
    FDesign.Data().SetOutsideDiameter(1372);
    FDesign.Data().RailwayLoad().SetSleeperLength(2.44);
  }

  TLiveLoad Compute(int lcType, double depth, double impact = 1.0, int orientation = 3, bool passing = false,
                    double laneWidth = 0.0, double sleeper = 2.44) {
    TLiveLoad entry;
    entry.SetLcType(lcType);
    entry.SetImpact(impact);
    entry.SetPassing(passing);
    Calc().DetermineLiveLoad(FDesign, entry, depth, false, 1372, passing, laneWidth, sleeper, orientation);
    return entry;
  }

  TDesign FDesign;
};

TEST(Impact, Rules) {
  EXPECT_DOUBLE_EQ(Calc().ImpactForAS3725(0.5, "W80(AS/NZS3725)"), 1.325);
  EXPECT_DOUBLE_EQ(Calc().ImpactForAS3725(2.0, "W80(AS/NZS3725)"), 1.1);
  EXPECT_DOUBLE_EQ(Calc().ImpactForAS3725(0.5, "M1600(AS/NZS3725)"), 1.25);
  EXPECT_DOUBLE_EQ(Calc().ImpactForAS5100(2.0, "M1600(AS5100)"), 1.1);
  EXPECT_DOUBLE_EQ(Calc().ImpactForTransitNZ(1.0), 1.0);
  EXPECT_DOUBLE_EQ(Calc().ImpactForTransitNZ(0.5), 1.15);
  EXPECT_DOUBLE_EQ(Calc().ImpactForRailway(0.2, "300LA"), 1.4);  // h taken as 0.5
  EXPECT_DOUBLE_EQ(Calc().ImpactForRailway(3.5, "M270"), 1.0);
}

TEST_F(LiveLoadTest, SingleWheelIgnoresTheOrientation) {
  // W80 at 1.0 m: 1.85 x 1.7 m, p = 80 / 3.145 = 25.4372 kPa;
  // Wq1 = 25.4372 x 1.85 x 1.372 / 3.34205 = 19.319, Wq2 = 25.4372 x 1.7 x 1.372 / 3.19205 = 18.587.
  for (int orientation : {1, 2, 3}) {
    const TLiveLoad l = Compute(4, 1.0, 1.0, orientation);
    EXPECT_DOUBLE_EQ(l.TotalWq(), 19.3) << orientation;
    EXPECT_DOUBLE_EQ(l.WheelData().Wq(), 19.3);
    EXPECT_NEAR(l.WheelData().Q(), 25.4372019, 1e-6);
    EXPECT_NEAR(l.WheelData().A(), 3.145, 1e-9);
    EXPECT_DOUBLE_EQ(l.WheelData().Al(), 80.0);
    EXPECT_DOUBLE_EQ(l.WheelData().L1(), 1.85);
    EXPECT_DOUBLE_EQ(l.WheelData().L2(), 1.7);
    EXPECT_DOUBLE_EQ(l.WheelData().S(), 1.372);  // the group is longer than Bc
    EXPECT_NEAR(l.WheelData().Le(), 3.34205, 1e-12);
    EXPECT_FALSE(l.Udl());
  }
}

TEST_F(LiveLoadTest, AxleAcrossTheTraffic) {
  // A160 at 1.0 m: the wheel areas (1.0 +- 0.925 m) stay 0.15 m apart, so each
  // 80 kN wheel acts alone as the W80 above: 1.2 x 19.319 = 23.18.
  EXPECT_DOUBLE_EQ(Compute(7, 1.0, 1.2).TotalWq(), 23.2);
  // At 1.2 m (spread 1.74 m) they meet: 4.14 x 1.99 m, p = 160 / 8.2386 = 19.4208;
  // Wq1 = 19.4208 x 4.14 x 1.372 / 5.63205 = 19.586, Wq2 = 19.4208 x 1.99 x 1.372 / 3.48205 = 15.228.
  const TLiveLoad l = Compute(7, 1.2, 1.2);
  EXPECT_DOUBLE_EQ(l.TotalWq(), 23.5);  // 1.2 x 19.586 = 23.504
  EXPECT_DOUBLE_EQ(l.WheelData().L1(), 4.14);
  EXPECT_DOUBLE_EQ(l.WheelData().L2(), 1.99);
  EXPECT_NEAR(l.WheelData().Q(), 1.2 * 19.4207754, 1e-6);
  EXPECT_DOUBLE_EQ(l.WheelData().S(), 1.372);
}

TEST_F(LiveLoadTest, TruckFollowsThePipelineOrientation) {
  // T44 at 1.0 m: axles 2 and 3 form the governing group, 3.75 x 2.85 m, 192 kN, p = 17.9649;
  // Wq1 = 17.632 (load spread across the pipe), Wq2 = 16.178.
  EXPECT_DOUBLE_EQ(Compute(10, 1.0, 1.0, 1).TotalWq(), 17.6);
  EXPECT_DOUBLE_EQ(Compute(10, 1.0, 1.0, 2).TotalWq(), 16.2);
  const TLiveLoad skew = Compute(10, 1.0, 1.0, 3);
  EXPECT_DOUBLE_EQ(skew.TotalWq(), 17.6);
  EXPECT_DOUBLE_EQ(skew.WheelData().Al(), 192.0);
  const TLiveLoad along = Compute(10, 1.0, 1.0, 2);
  EXPECT_DOUBLE_EQ(along.WheelData().L1(), 2.85);  // the along-pipe formula governed
  EXPECT_DOUBLE_EQ(along.WheelData().S(), 1.372);
}

TEST_F(LiveLoadTest, PassingM1600TakesNinetyPercentAndNoUdl) {
  // At 0.1 m nothing spreads: each wheel 0.4 x 0.25 m carries 60 kN, p = 600 kPa;
  // Wq2 = 600 x 0.25 x 0.4 / 1.74205 = 34.442 governs.
  const TLiveLoad single = Compute(16, 0.1);
  EXPECT_DOUBLE_EQ(single.WheelData().Wq(), 34.4);
  // UDL 6 kN/m over 3.2 m: p = 1.875, Wq1 = 1.875 x 3.2 x 1.0 / 4.69205 = 1.279.
  EXPECT_TRUE(single.Udl());
  EXPECT_DOUBLE_EQ(single.UdlData().Wq(), 1.3);
  EXPECT_DOUBLE_EQ(single.TotalWq(), 35.7);

  const TLiveLoad passing = Compute(16, 0.1, 1.0, 3, true, 3.2);
  EXPECT_DOUBLE_EQ(passing.TotalWq(), 31.0);  // 0.9 x 34.442 = 30.998
  EXPECT_FALSE(passing.Udl());
}

TEST_F(LiveLoadTest, NewZealandLaneLoad) {
  // HN at 1.0 m: both axles form one group 3.75 x 2.9 m of 240 kN, p = 22.069,
  // Wq1 = 21.660; lane: Llq = 3.5 x 3.0 / (1.45 + 3.0) = 2.3596, LlWq = 3.2373.
  const TLiveLoad single = Compute(11, 1.0);
  EXPECT_NEAR(single.NzLaneLoading().AlWq(), 21.66039, 1e-5);
  EXPECT_DOUBLE_EQ(single.NzLaneLoading().Llw(), 3.0);
  EXPECT_NEAR(single.NzLaneLoading().Llq(), 2.3595506, 1e-6);
  EXPECT_DOUBLE_EQ(single.TotalWq(), 24.9);  // 21.660 + 3.237 = 24.898

  // Passing at 3.2 m: one group 6.95 x 2.9 m of 480 kN, p = 23.8154, Wq1 = 26.900;
  // the lane numerator doubles over the passing lane: Llq = 3.5 x 2 x 3.2 / (1.45 + 6.4) = 2.8535.
  const TLiveLoad passing = Compute(11, 1.0, 1.0, 3, true, 3.2);
  EXPECT_DOUBLE_EQ(passing.NzLaneLoading().Llw(), 3.2);
  EXPECT_NEAR(passing.NzLaneLoading().Llq(), 2.8535032, 1e-6);
  EXPECT_DOUBLE_EQ(passing.TotalWq(), 30.8);  // 26.900 + 3.915 = 30.815
  // HO passing keeps the 3.0 m lane.
  EXPECT_DOUBLE_EQ(Compute(18, 1.0, 1.0, 3, true, 3.2).NzLaneLoading().Llw(), 3.0);
}

TEST_F(LiveLoadTest, RailwayMLoads) {
  // M270 at H = 2.0 m (depth 1.7): q(2.0) = 57.422 kPa, x 270/250 = 62.0158;
  // M220 under 2.75 m sleepers: 57.422 x 2.44 / 2.75 x 220/250 = 44.8351.
  const TLiveLoad m270 = Compute(23, 1.7);
  EXPECT_NEAR(m270.WheelData().Q(), 62.01576, 1e-9);
  EXPECT_DOUBLE_EQ(m270.WheelData().S(), 1.372);
  EXPECT_GT(m270.TotalWq(), 0.0);
  EXPECT_NEAR(Compute(21, 1.7, 1.0, 3, false, 0.0, 2.75).WheelData().Q(), 44.8350976, 1e-9);
  // Deep fill: q(10) = (10 - 50) x -0.097561 = 3.90244.
  EXPECT_NEAR(Compute(22, 9.7).WheelData().Q(), 3.90244, 1e-9);
  // Exactly 1.0 m of fill is allowed; less is a range error.
  EXPECT_NO_THROW(Compute(22, 1.0 - 0.3));
  try {
    Compute(22, 0.6);
    ADD_FAILURE();
  } catch (const ERailwayFillError& e) {
    EXPECT_STREQ(e.what(), "Railway loads cannot be applied with less than 1.0 m of fill.");
  }
}

TEST_F(LiveLoadTest, PointLoadThroughItsCarrier) {
  // 12.5 kN on 400 x 300 mm rounds to a 13 kN axle; at 0.1 m p = 13 / 0.12 = 108.333;
  // Wq2 = 1.2 x 108.333 x 0.3 x 0.4 / 1.79205 = 8.705.
  TPointLoad& point = FDesign.Data().PointLoad();
  point.SetLoadOnContactArea(12.5);
  point.SetDimensionB(400.0);
  point.SetDimensionA(300.0);
  const TLiveLoad l = Compute(24, 0.1, 1.2);
  EXPECT_DOUBLE_EQ(l.WheelData().Al(), 13.0);
  EXPECT_NEAR(l.WheelData().Q(), 130.0, 1e-9);
  EXPECT_DOUBLE_EQ(l.TotalWq(), 8.7);
}

TEST_F(LiveLoadTest, EntriesAndVehiclesOfTheDesign) {
  TOtherVehicle other;
  other.SetId("EXC22T");
  FDesign.AddOtherVehicle(other);
  EXPECT_EQ(Calc().LoadCaseVehicle(FDesign, 26), "EXC22T");
  EXPECT_EQ(Calc().LoadCaseVehicle(FDesign, 27), "");
  EXPECT_EQ(Calc().LoadCaseVehicle(FDesign, 35), "");
  EXPECT_EQ(Calc().LoadCaseVehicle(FDesign, 24), "UDP");
  EXPECT_EQ(Calc().LoadCaseVehicle(FDesign, 20), "300LA");
  EXPECT_EQ(Calc().LoadCaseVehicle(FDesign, 2), "");

  TLiveLoad untouched;
  untouched.SetLcType(0);
  untouched.SetTotalWq(5.0);
  Calc().DetermineLiveLoad(FDesign, untouched, 1.0, false, 1372, false, 0.0, 2.44, 3);
  EXPECT_EQ(untouched.TotalWq(), 5.0);

  TLiveLoad a;
  a.SetLcType(4);
  a.SetTotalWq(19.3);
  TLiveLoad b = a;
  b.SetPassing(true);
  b.SetTotalWq(30.0);
  FDesign.AddLiveLoad(a);
  FDesign.AddLiveLoad(b);
  EXPECT_EQ(Calc().GetLiveLoadIndex(FDesign, 4, true), 1);
  EXPECT_EQ(Calc().GetLiveLoadIndex(FDesign, 16, false), -1);
  EXPECT_EQ(Calc().GetLiveLoad(FDesign, 4, false), 19.3);

  // A library vehicle missing from the libraries fails with the library's exception.
  TLiveLoad missing;
  missing.SetLcType(26);
  FDesign.OtherVehicle(0).SetId("GONE");
  EXPECT_THROW(Calc().DetermineLiveLoad(FDesign, missing, 1.0, false, 1372, false, 0.0, 2.44, 3),
               EVLibVehicleNotFound);
}

TEST_F(LiveLoadTest, HoTakesTheLargerOfItsTwoLoadings) {
  // HO (two 180 kN axles) against HO-ALT (one 240 kN axle).
  TLiveLoad ho;
  ho.SetLcType(18);
  ho.SetImpact(1.0);
  ho.SetPassing(true);
  Calc().DetermineHoLiveLoad(FDesign, ho, 0.3, false, 1372, false, 0.0, 2.44, 3);
  TLiveLoad plain = Compute(18, 0.3);
  TLiveLoad alternative = Compute(19, 0.3);
  EXPECT_EQ(ho.LcType(), 18);
  EXPECT_TRUE(ho.Passing());
  EXPECT_DOUBLE_EQ(ho.TotalWq(), std::max(plain.TotalWq(), alternative.TotalWq()));
}

TEST(OtherLoads, Values) {
  // d = 1.372 - 2 x 0.073 = 1.226 m: 7.5 pi 0.613^2 = 8.8538.
  EXPECT_NEAR(Calc().WeightOfWater(1372, 73), 8.8538485, 1e-6);
  // 15 kPa over D 1372 mm.
  EXPECT_DOUBLE_EQ(Calc().UniformSurcharge(false, 1372, 1, 1, 2, 2.0, 20, 0.11, 0, 1.829, 0.7, 15.0), 20.58);
  EXPECT_DOUBLE_EQ(Calc().UniformSurcharge(true, 1372, 6, 2, 2, 9.0, 16, 0.19, 5, 1.372, 0.5, 15.0), 20.58);
  EXPECT_NEAR(Calc().EffectiveHeightOfFill(1.0, 20.0, 21.0, 0.1), 1.105, 1e-12);
  EXPECT_NEAR(Calc().PressureRatio(3, true, 90.0, 216.0), 1.1968170, 1e-7);  // (216/126)^(1/3)
  EXPECT_EQ(Calc().PressureRatio(1, true, 90.0, 216.0), 1.0);
  EXPECT_EQ(Calc().PressureRatio(3, false, 90.0, 216.0), 1.0);
  EXPECT_EQ(Calc().LiveLoadBeddingFactor(1.0), 1.0);
  EXPECT_EQ(Calc().LiveLoadBeddingFactor(1.04), 1.0);
  EXPECT_EQ(Calc().LiveLoadBeddingFactor(1.3), 1.5);
}

TEST(OtherLoads, SurchargeAsExtraFillForEveryCondition) {
  // 15 kPa of 20 kN/m3 soil is 0.75 m more fill: Wus = W(H + 0.75) - W(H).
  struct {
    int condition;
    double width, cohesion, fill, expected, tolerance;
  } const cases[] = {
      // Negative projection, p' = 0.5 on earth: W is linear in H, so Wus = 0.67 x 15 x 1.829.
      {5, 1.829, 0.0, 3.0, 18.38145, 1e-9},
      // Narrow trench (B 1.6 m) from 5.0 to 5.75 m: 127.1712 - 115.7047.
      {1, 1.6, 0.0, 5.0, 11.4665535, 1e-6},
      // Positive projection, complete at both heights: (Cc(2.75) - Cc(2.0)) x 20 x 1.372^2.
      {4, 1.829, 0.0, 2.0, 30.1369860, 1e-6},
      // Jacked pipe, B 1.5 m, c 5 kPa: (B^2 gamma - 2 c B) (Cdt(2.75) - Cdt(2.0)).
      {6, 1.5, 5.0, 2.0, 10.5932921, 1e-6},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Calc().UniformSurcharge(false, 1372, c.condition, 1, 1, c.fill, 20.0, 0.11, c.cohesion, c.width,
                                        c.condition == 5 ? 0.99 : 0.7, 15.0),
                c.expected, c.tolerance)
        << c.condition;
  }
  // Over no fill the surcharge is taken from 1 mm. At 0.751 m the projection is complete; at
  // 1 mm the settlement equation is already zero at 0.001 at He = 0, so Cc = H / Bc there and
  // W = gamma Bc H.
  const double bc = 1.372;
  const double upper = (std::exp(0.22 * 0.751 / bc) - 1.0) / 0.22 * 20.0 * bc * bc;
  EXPECT_NEAR(Calc().UniformSurcharge(false, 1372, 4, 1, 1, 0.0, 20.0, 0.11, 0.0, 1.829, 0.7, 15.0),
              upper - 20.0 * bc * 0.001, 1e-9);
}

}  // namespace
}  // namespace tovrane
