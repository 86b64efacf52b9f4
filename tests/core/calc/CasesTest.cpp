// Load cases, the governing case with its texts, and the pipe class.
#include <gtest/gtest.h>

#include "calc/Calc.h"

namespace tovrane {
namespace {

// Every test reaches the calculator through this accessor, so all calls go to the reference that
// GetInstance returns; the tests only call its const methods on designs they own.
const TCalculator& Calc() { return TCalculator::GetInstance(); }

// The expected values show several rules. Between tabulated diameters the proof load is
// interpolated linearly and rounded up to 0.1. Diameters outside the table take the nearest end.
// Classes outside 1 to 6 are clamped. A diameter where a class is not made gives 0, so
// interpolating toward it gives half the load at the midpoint.
TEST(PipeClass, ProofLoadsAndClassSelection) {
  EXPECT_EQ(Calc().CrackLoad(1200, 3), 92.0);
  EXPECT_EQ(Calc().CrackLoad(1275, 3), 96.0);   // 92 + 0.5 x 8
  EXPECT_EQ(Calc().CrackLoad(1250, 1), 47.4);   // 46 + 4 / 3 = 47.33, rounded up
  EXPECT_EQ(Calc().CrackLoad(4500, 1), 126.0);  // clamped to DN 4200
  EXPECT_EQ(Calc().CrackLoad(50, 2), 20.0);     // clamped to DN 100
  EXPECT_EQ(Calc().CrackLoad(1200, 0), 46.0);   // class clamped to 1
  EXPECT_EQ(Calc().CrackLoad(1200, 9), 230.0);  // and to 6
  EXPECT_EQ(Calc().CrackLoad(3300, 4), 0.0);    // not made
  EXPECT_EQ(Calc().CrackLoad(3150, 4), 141.0);  // halfway from 282 to 0

  // Each row pairs a diameter and a required test load with the code that MinLoadClass should
  // return. A load within 0.1 of a code's proof load counts as carried by it, so 92.04 stays on
  // code 3 while 92.2 moves to 4. A load above every code made at that diameter still returns the
  // highest one made.
  struct {
    int dn;
    double tc;
    int code;
  } const cases[] = {
      {1200, 92.0, 3}, {1200, 92.04, 3},  // equal at 0.1
      {1200, 92.2, 4}, {1200, 10.0, 1},  {3300, 300.0, 3},  // highest made, overstressed
      {1200, 500.0, 6}, {225, 28.0, 3},  {225, 29.0, 3},
  };
  // Streaming the diameter and the load into the failure message shows which row failed.
  for (const auto& c : cases) {
    EXPECT_EQ(Calc().MinLoadClass(c.dn, c.tc), c.code) << c.dn << " " << c.tc;
  }
}

// LoadClassStress stores the chosen code's proof load as TestCrackLoad and sets the stress
// percentage against it. Only one of OverStress and ReserveCapacity carries a value; the other
// reads -1.
TEST(PipeClass, ReserveCapacityAndOverstress) {
  TDesign design;
  design.Data().SetNominalDiameter(1200);
  design.Data().SetPipeLoadClass(3);  // class 4, P = 92
  // 100 / 92 = 108.7 %, so OverStress is 109 - 100 = 9 and ReserveCapacity is -1.
  Calc().LoadClassStress(design, 100.0);  // r = 108.7
  EXPECT_EQ(design.Data().TestCrackLoad(), 92.0);
  EXPECT_EQ(design.Data().OverStress(), 9);
  EXPECT_EQ(design.Data().ReserveCapacity(), -1);
  // 80 / 92 = 86.96 %, leaving 100 - 86.96, rounded to 13 %, of reserve.
  Calc().LoadClassStress(design, 80.0);  // r = 86.96
  EXPECT_EQ(design.Data().OverStress(), -1);
  EXPECT_EQ(design.Data().ReserveCapacity(), 13);
  Calc().LoadClassStress(design, 92.04);  // equal at 0.1: not overstressed
  EXPECT_EQ(design.Data().OverStress(), -1);
  EXPECT_EQ(design.Data().ReserveCapacity(), 0);
}

// A DN 1200 design on bedding factor 2.0 whose in-service earth load is 92 kN/m
// (Wg0 = 46.0), with the live-load slots laid out for its loads.
class LoadCaseTest : public ::testing::Test {
 protected:
  // Fill height and effective fill height start equal; RailwayAndOtherVehicles later raises only
  // the fill height, to show which of the two the railway case uses.
  void SetUp() override {
    TDesignData& d = FDesign.Data();
    d.SetNominalDiameter(1200);
    d.SetBeddingFactor(2.0);
    d.SetHeightOfFill(2.0);
    d.SetEffectiveHeightOfFill(2.0);
    d.SetPipeApplication(PipeApplicationCode::Drainage);
    TEarthLoad earth;
    earth.SetWg(92.0);
    FDesign.AddEarthLoad(earth);
  }

  // Lays out the slots: standard vehicles (and passing), railway, other vehicles, point load.
  void Slots(const std::vector<TLiveLoad>& loads) {
    // Live loads are added in the given order, and the tests rely on that order to fill the slots.
    // A missing entry makes LoadCaseSummary throw, as ADroppedVehicleLoadEndsTheSummary checks.
    for (const auto& l : loads) {
      FDesign.AddLiveLoad(l);
    }
  }
  // The type is the load-case type the slot expects, with 0 for an unused slot. The tests show
  // each case's Wq as totalWq / 1.5.
  static TLiveLoad Live(int type, double totalWq, bool passing = false) {
    TLiveLoad l;
    l.SetLcType(type);
    l.SetPassing(passing);
    l.SetTotalWq(totalWq);
    return l;
  }
  // LoadCaseSummary builds the load cases that PipeDesign then reads to pick the worst case, its
  // text and the pipe class. The tests call Run again after each change, so both steps see the new
  // data.
  void Run() {
    Calc().LoadCaseSummary(FDesign, false);
    Calc().PipeDesign(FDesign);
  }
  const TDesignData& D() const { return FDesign.Data(); }

  TDesign FDesign;
};

TEST_F(LoadCaseTest, EarthOnly) {
  Slots({Live(0, 0), Live(0, 0)});  // railway and point-load slots
  Run();
  ASSERT_EQ(FDesign.NumLoadCases(), 4u);
  EXPECT_EQ(FDesign.LoadCase(0).LcType(), 2);
  EXPECT_EQ(FDesign.LoadCase(1).LcType(), 0);
  EXPECT_EQ(FDesign.LoadCase(0).Tc(), 46.0);
  EXPECT_EQ(D().WorstLoadCase(), 0);
  EXPECT_EQ(D().ControllingLoads(), "earth");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 46.0 kN/m");
  // Tc = 46 equals code 1's proof load at DN 1200, so code 1 is chosen with no reserve.
  EXPECT_EQ(D().PipeLoadClass(), 1);  // class 2 carries 46
  EXPECT_EQ(D().ReserveCapacity(), 0);
}

TEST_F(LoadCaseTest, WaterAndPressure) {
  Slots({Live(0, 0), Live(0, 0)});
  FDesign.Data().SetWeightOfInternalWater(true);
  FDesign.Data().SetInternalWater(8.85);  // w = 4.425
  Run();
  EXPECT_EQ(D().ControllingLoads(), "earth + weight of internal water");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 46.0 + 4.4 = 50.4 kN/m");
  // Totals are summed before rounding: 46 + 4.425 = 50.425 shows as 50.4.
  EXPECT_EQ(FDesign.LoadCase(0).Ww(), 4.4);

  // A pressure pipe: Tc x (216 / 126)^(1/3) = 50.425 x 1.19682 = 60.349.
  FDesign.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  TInternalPressureLoad gravity;
  gravity.SetConsider(true);
  gravity.SetWorkingPressure(90.0);
  gravity.SetTestPressure(216.0);
  FDesign.Data().SetGravityPipelinePressureLoad(gravity);
  Run();
  EXPECT_EQ(D().MinimumTestLoad(), "Tcp = (46.0 + 4.4) x 1.20 = 60.3 kN/m");
  FDesign.Data().SetWeightOfInternalWater(false);
  Run();
  EXPECT_EQ(D().ControllingLoads(), "earth");
  EXPECT_EQ(D().MinimumTestLoad(), "Tcp = 46.0 x 1.20 = 55.1 kN/m");  // 55.05
}

TEST_F(LoadCaseTest, PointLoadAsDeadAndAsLiveLoad) {
  Slots({Live(0, 0), Live(24, 10.0)});
  TPointLoad point;
  point.SetConsider(true);
  point.SetTreatAs(TreatAsCode::DeadLoad);
  FDesign.Data().SetPointLoad(point);
  Run();
  // Dead: Wg = 46 + 10 / 2 = 51.
  EXPECT_EQ(D().WorstLoadCase(), 2);
  EXPECT_EQ(FDesign.LoadCase(2).Wg(), 51.0);
  // As a dead load the point load is folded into Wg, so the text names it alone. As a live load it
  // is listed after earth.
  EXPECT_EQ(D().ControllingLoads(), "point load");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 51.0 kN/m");

  FDesign.Data().PointLoad().SetTreatAs(TreatAsCode::LiveLoad);
  Run();
  // Live: Wq = 10 / 1.5 = 6.667, Tc = 52.667.
  EXPECT_EQ(FDesign.LoadCase(2).Wq(), 6.7);
  EXPECT_EQ(D().ControllingLoads(), "earth + point load");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 46.0 + 6.7 = 52.7 kN/m");

  FDesign.Data().SetWeightOfInternalWater(true);
  FDesign.Data().SetInternalWater(2.0);  // w = 1.0
  Run();
  EXPECT_EQ(D().ControllingLoads(), "earth + point load + weight of internal water");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 46.0 + 6.7 + 1.0 = 53.7 kN/m");
}

TEST_F(LoadCaseTest, Surcharge) {
  Slots({Live(0, 0), Live(0, 0)});
  FDesign.Data().UniformSurchargeLoad().SetConsider(true);
  FDesign.Data().SetUniformSurcharge(20.58);  // Wg = 46 + 10.29
  Run();
  // The surcharge case (type 25) sits in case 1, and its Tc of 46 + 10.29 = 56.29 beats case 0's
  // 46.
  EXPECT_EQ(D().WorstLoadCase(), 1);
  EXPECT_EQ(FDesign.LoadCase(1).LcType(), 25);
  EXPECT_EQ(D().ControllingLoads(), "uniform surcharge load");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 56.3 kN/m");
}

TEST_F(LoadCaseTest, PassingVehicleGoverns) {
  TStandardVehicle w80;
  w80.SetId("W80(AS/NZS3725)");
  w80.SetConsider(true);
  w80.SetPassing(true);
  FDesign.AddStandardVehicle(w80);
  TStandardVehicle a160;
  a160.SetId("A160(AS/NZS3725)");  // not considered: its case stays unused
  FDesign.AddStandardVehicle(a160);
  // The first two slots are W80 normal and passing. The last three are left empty for the railway,
  // other-vehicle and point-load slots.
  Slots({Live(4, 19.3), Live(4, 30.0, true), Live(0, 0), Live(0, 0), Live(0, 0)});
  Run();
  ASSERT_EQ(FDesign.NumLoadCases(), 7u);
  EXPECT_EQ(FDesign.LoadCase(3).LcType(), 4);
  EXPECT_EQ(FDesign.LoadCase(3).Wq(), 12.9);  // 19.3 / 1.5
  EXPECT_TRUE(FDesign.LoadCase(4).Passing());
  EXPECT_EQ(FDesign.LoadCase(5).LcType(), 0);
  // The passing slot's 30 / 1.5 = 20 beats the normal slot's 12.9, so case 4 governs.
  EXPECT_EQ(D().WorstLoadCase(), 4);
  EXPECT_EQ(D().ControllingLoads(), "earth + W80(AS/NZS3725) (passing) standard vehicle");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 46.0 + 20.0 = 66.0 kN/m");
  EXPECT_EQ(D().PipeLoadClass(), 2);      // class 3, 69 kN/m
  // 66 / 69 = 95.65 % of code 2's proof load.
  EXPECT_EQ(D().ReserveCapacity(), 4);    // 100 - 95.65
  EXPECT_EQ(FDesign.LoadCase(4).Tovrane(), 2);
}

TEST_F(LoadCaseTest, RailwayAndOtherVehicles) {
  FDesign.Data().RailwayLoad().SetConsider(true);
  FDesign.Data().RailwayLoad().SetId("M270");
  FDesign.Data().SetHeightOfFill(2.5);
  TOtherVehicle truck;
  truck.SetId("WATERCART");
  truck.SetConsider(true);
  FDesign.AddOtherVehicle(truck);
  // The slots hold the railway (45), the water cart (60) and an empty point-load slot.
  Slots({Live(23, 45.0), Live(26, 60.0), Live(0, 0)});
  Run();
  // Railway at H (not EH), Wq = 45 / 1.5 = 30; the water cart: 60 / 1.5 = 40.
  EXPECT_EQ(FDesign.LoadCase(3).LcType(), 23);
  EXPECT_EQ(FDesign.LoadCase(3).FillHeight(), 2.5);
  EXPECT_EQ(FDesign.LoadCase(3).Wq(), 30.0);
  EXPECT_EQ(FDesign.LoadCase(4).LcType(), 26);
  // The water cart's 40 beats the railway's 30, so the cart case governs.
  EXPECT_EQ(D().ControllingLoads(), "earth + WATERCART vehicle");
  EXPECT_EQ(D().MinimumTestLoad(), "Tc = 46.0 + 40.0 = 86.0 kN/m");

  // LiveLoad(1) is the other-vehicle slot; 30 / 1.5 = 20 brings the cart to 46 + 20 = 66.
  FDesign.LiveLoad(1).SetTotalWq(30.0);
  Run();
  EXPECT_EQ(D().ControllingLoads(), "earth + M270 railway load");  // railway 76.0 beats 66.0
}

TEST_F(LoadCaseTest, ADroppedVehicleLoadEndsTheSummary) {
  TStandardVehicle w80;
  w80.SetId("W80(AS/NZS3725)");
  w80.SetConsider(true);
  FDesign.AddStandardVehicle(w80);
  Slots({Live(0, 0), Live(0, 0), Live(0, 0)});  // the W80 slot was dropped
  // LoadCaseSummary is called directly because the throw happens there, before PipeDesign would
  // run.
  EXPECT_THROW(Calc().LoadCaseSummary(FDesign, false), std::out_of_range);
}

TEST_F(LoadCaseTest, TiesGoToTheEarlierCase) {
  Slots({Live(0, 0), Live(0, 0)});
  FDesign.Data().UniformSurchargeLoad().SetConsider(true);
  // A considered surcharge of 0 leaves case 1's Tc equal to case 0's. The test requires the
  // earlier case to stay the worst one on such a tie.
  FDesign.Data().SetUniformSurcharge(0.0);
  Run();
  EXPECT_EQ(FDesign.LoadCase(1).Tc(), FDesign.LoadCase(0).Tc());
  EXPECT_EQ(D().WorstLoadCase(), 0);
}

}  // namespace
}  // namespace tovrane
