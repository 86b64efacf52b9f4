// The result texts shared by the results page, the sheets and the command line.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "sheets/ResultTexts.h"

namespace tovrane {
namespace {

TEST(ResultTexts, ClassProofLoadAndCapacity) {
  TDesignData d;
  d.SetNominalDiameter(1200);
  d.SetJointType(JointTypeCode::RubberRingJoint);
  d.SetPipeLoadClass(2);    // class 3
  d.SetStPipeLoadClass(3);  // class 4 for construction loads
  d.SetTestCrackLoad(69.0);
  d.SetReserveCapacity(5);
  d.SetOverStress(-1);
  EXPECT_FALSE(Overstressed(d));
  EXPECT_EQ(PipeClassText(d), "Pipe load class 3 selected.");
  EXPECT_EQ(ProofLoadText(d), "Proof load = 69.0 kN/m");
  EXPECT_EQ(CapacityText(d), "5% reserve capacity.");
  EXPECT_EQ(AdoptText(d), "Adopt 1200 dia. Class 4 RRJ pipe (1200/4 RRJ) in accordance with AS/NZS 4058:2007.");
  EXPECT_EQ(OverstressedWarning(d), "");
  d.SetStatus(DesignStatus::Checked);
  EXPECT_EQ(BuiltClassText(d), "4");
  // Raised for construction loads: which class is which, where both are named.
  EXPECT_EQ(BuiltClassLabel(d), "4 (construction; 3 in service)");
  d.SetStPipeLoadClass(2);
  EXPECT_EQ(BuiltClassLabel(d), "3");
  d.SetStPipeLoadClass(3);
  EXPECT_EQ(DesignListStatus(d), "");

  // The highest class made falls short: no class is adopted.
  d.SetPipeLoadClass(6);
  d.SetTestCrackLoad(414.0);
  d.SetReserveCapacity(-1);
  d.SetOverStress(12);
  EXPECT_TRUE(Overstressed(d));
  const std::string required =
      "Required pipe load class > 10 - reduce loads or consult your local QORA member company.";
  EXPECT_EQ(PipeClassText(d), required);
  EXPECT_EQ(ProofLoadText(d), "Proof load = 414.0 kN/m");
  EXPECT_EQ(CapacityText(d), "12% overstressed.");
  EXPECT_EQ(AdoptText(d), required);
  EXPECT_EQ(OverstressedWarning(d), required);
  // Nothing names the highest class as though it carried the loads: titles, captions and the list say "> 10".
  EXPECT_EQ(BuiltClassText(d), "> 10");
  EXPECT_EQ(DesignListStatus(d), "overstressed");
  d.SetStatus(DesignStatus::Review);
  EXPECT_EQ(DesignListStatus(d), "review");
  // A size the tables list up to class 4 only: "> 4".
  d.SetNominalDiameter(225);
  d.SetPipeLoadClass(3);
  EXPECT_EQ(BuiltClassText(d), "> 4");
  EXPECT_EQ(PipeClassText(d), "Required pipe load class > 4 - reduce loads or consult your local QORA member company.");
}

TEST(ResultTexts, ALoadCasesClassIsOneThatCarriesItsTestLoad) {
  // DN 1200 proof loads (kN/m): class 2 46.0, class 10 230.0. A case of class
  // 2 under its proof load is "2"; a case whose test load is beyond class 10's
  // is "> 10", not "10".
  TDesignData d;
  d.SetNominalDiameter(1200);
  TLoadCase lc;
  lc.SetTovrane(1);
  lc.SetTc(38.4);
  EXPECT_EQ(LoadCaseClassText(d, lc), "2");
  lc.SetTovrane(6);
  lc.SetTc(230.0);
  EXPECT_EQ(LoadCaseClassText(d, lc), "10");
  lc.SetTc(230.2);
  EXPECT_EQ(LoadCaseClassText(d, lc), "> 10");
}

TEST(ResultTexts, LoadCaseDescriptions) {
  TDesign design = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  TDesignData& d = design.Data();
  d.SetWeightOfInternalWater(true);
  d.RailwayLoad().SetDualTracks(true);
  d.RailwayLoad().SetTrackSpacing(4.0);
  design.StandardVehicle(0).SetLaneWidth(3.2);  // W80 of the Australian list
  TOtherVehicle truck;
  truck.SetId("WATERCART");
  design.AddOtherVehicle(truck);
  struct {
    int type;
    bool passing;
    const char* text;
  } const cases[] = {
      {LcTypeCode::Earth, false, "earth + weight of internal water"},
      {4, true, "W80(AS/NZS3725) (passing, 3.200m lane width)"},
      {4, false, "W80(AS/NZS3725)"},
      {LcTypeCode::RailwayM270, false, "M270 (dual tracks, 4.000m spacing)"},
      {LcTypeCode::FirstOtherVehicle, false, "WATERCART (Other)"},
      {LcTypeCode::PointLoad, false, "point load"},
  };
  for (const auto& c : cases) {
    TLoadCase lc;
    lc.SetLcType(c.type);
    lc.SetPassing(c.passing);
    EXPECT_EQ(LoadCaseDescription(design, lc), c.text) << c.type;
  }
}

}  // namespace
}  // namespace tovrane
