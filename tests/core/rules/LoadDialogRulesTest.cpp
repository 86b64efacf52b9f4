// The load property dialogs' rules: ranges, resets, OK checks and the test
// pressure check of pressure pipes.
#include <gtest/gtest.h>

#include "rules/LoadDialogRules.h"
#include "model/Project.h"

namespace tovrane {
namespace {

// Builds a considered internal pressure load with the given dynamic-effects code, working pressure
// Pw and test pressure Pt, the three inputs the pressure tests vary.
TInternalPressureLoad Pressure(int dynamicEffects, double working, double test) {
  TInternalPressureLoad load;
  load.SetConsider(true);
  load.SetDynamicEffects(dynamicEffects);
  load.SetWorkingPressure(working);
  load.SetTestPressure(test);
  return load;
}

// Only these vehicle ids have passing properties; the match is exact, so a lower-case id or a
// variant such as HN-85% gets none.
TEST(LoadDialogPassing, PropertiesOnlyForVehiclesWithAPassingLane) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"T44(AUSTROADS)", true}, {"HN", true},   {"S1600(AS5100)", true}, {"M1600(AS/NZS3725)", true},
      {"HN-85%", false},        {"HO", false},  {"W80(AS/NZS3725)", false}, {"t44", false},
  };
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(HasPassingProperties(id), expected) << id;
  }
}

// Lane width is enabled and checked only while the vehicle is passing; otherwise an out-of-range
// 1.0 passes the OK check.
TEST(LoadDialogPassing, LaneWidthCheckedOnlyWhilePassing) {
  TStandardVehicle v;
  v.SetId("T44(AUSTROADS)");
  v.SetLaneWidth(1.0);  // below 2.5
  EXPECT_EQ(PassingDialogCaption(v), "T44(AUSTROADS) Vehicle Properties");
  EXPECT_FALSE(LaneWidthEnabled(v));
  EXPECT_EQ(PassingOkCheck(v), std::nullopt);
  v.SetPassing(true);
  EXPECT_EQ(PassingOkCheck(v), "Lane Width");
  v.SetLaneWidth(10.0004);  // 10.000 to the millimetre
  EXPECT_EQ(PassingOkCheck(v), std::nullopt);
}

// The choices list the project's four railway vehicles with codes 1 to 4; a change copies that
// entry's id and description into the load, and an id not in the table maps to code 0.
TEST(LoadDialogRailway, RailwayLoadChoiceCopiesTheTableEntry) {
  const TProject project;
  const std::vector<TChoice> choices = RailwayLoadChoices(project);
  ASSERT_EQ(choices.size(), 4u);
  EXPECT_EQ(choices[0], (TChoice{1, "300LA"}));
  EXPECT_EQ(choices[3], (TChoice{4, "M270"}));
  TRailwayVehicle load = project.RailwayVehicle(1);
  RailwayLoadChange(load, 3, project);
  EXPECT_EQ(load.Id(), "M250");
  EXPECT_EQ(load.Description(), "M250 railway load");
  EXPECT_EQ(RailwayLoadCode(load, project), 3);
  load.SetId("X");
  EXPECT_EQ(RailwayLoadCode(load, project), 0);
}

// A new sleeper type sets its default length and pulls the track spacing up to at least that
// length; the returned spacing range runs from the sleeper length to 12 m.
TEST(LoadDialogRailway, SleeperTypeResetsLengthAndTrackSpacingFollows) {
  TRailwayVehicle load;
  load.SetSleeperType(SleeperTypeCode::StandardGauge);
  load.SetSleeperLength(2.44);
  load.SetDualTracks(true);
  load.SetTrackSpacing(2.0);
  // Broad gauge's default length of 2.75 replaces the 2.44, and the 2.0 spacing rises to match it.
  const std::optional<TRange> range = SleeperTypeChange(load, SleeperTypeCode::BroadGauge);
  EXPECT_EQ(load.SleeperLength(), 2.75);
  EXPECT_EQ(load.TrackSpacing(), 2.75);  // was below the sleeper length
  EXPECT_EQ(range, (TRange{2.75, 12.0, 3}));

  load.SetTrackSpacing(12.001);  // above 12 m at the millimetre
  // Turning dual tracks off resets an out-of-range spacing to the sleeper length and disables the
  // field.
  DualTracksClick(load, false);
  EXPECT_EQ(load.TrackSpacing(), 2.75);
  EXPECT_FALSE(TrackSpacingEnabled(load));

  // While the sleeper length is invalid nothing follows it.
  load.SetTrackSpacing(3.0);
  // A length of 0.5 is invalid, so no range is returned and the spacing stays; the valid 4.0 then
  // raises the spacing to 4.0.
  EXPECT_EQ(SleeperLengthChange(load, 0.5), std::nullopt);
  EXPECT_EQ(load.TrackSpacing(), 3.0);
  EXPECT_EQ(SleeperLengthChange(load, 4.0), (TRange{4.0, 12.0, 3}));
  EXPECT_EQ(load.TrackSpacing(), 4.0);
}

// Showing the dialog keeps a length that is within 1 to 15 m at the millimetre and otherwise takes
// the sleeper type's default length.
TEST(LoadDialogRailway, ShowingKeepsAValidSleeperLength) {
  struct TCase {
    int type;
    double length;
    double shown;
  };
  const std::vector<TCase> cases = {
      {SleeperTypeCode::NarrowGauge, 0.5, 2.15},     // below 1 m: the type's default
      {SleeperTypeCode::Other, 15.0004, 15.0004},    // 15.000 at the millimetre
      {SleeperTypeCode::Other, 15.001, 2.44},
      {SleeperTypeCode::BroadGauge, 3.1, 3.1},
      {0, 0.0, 2.44},  // a type outside the table takes standard gauge's length
  };
  for (const TCase& c : cases) {
    TRailwayVehicle load;
    load.SetSleeperType(c.type);
    load.SetSleeperLength(c.length);
    ShowRailwayDialog(load);
    EXPECT_EQ(load.SleeperLength(), c.shown) << c.type << " " << c.length;
  }
}

// OK checks the sleeper length first, then the track spacing, but only when dual tracks enable it.
TEST(LoadDialogRailway, OkChecksSleeperLengthThenEnabledTrackSpacing) {
  TRailwayVehicle load;
  load.SetSleeperLength(2.44);
  load.SetTrackSpacing(0.0);
  EXPECT_EQ(RailwayOkCheck(load), std::nullopt);  // single track: spacing not checked
  load.SetDualTracks(true);
  EXPECT_EQ(RailwayOkCheck(load), "Track Spacing");
  load.SetSleeperLength(20.0);
  // With both fields invalid the sleeper length is reported, which shows it is checked first.
  EXPECT_EQ(RailwayOkCheck(load), "Sleeper Length");
}

// Choosing a pavement type loads its default density and thickness; OK checks density before
// thickness, comparing the density at whole units.
TEST(LoadDialogPavement, TypeSetsItsDefaultsAndOkChecksInOrder) {
  TFlexiblePavementLoad load;
  load.SetThickness(0.3);
  // Concrete, code 4, sets density 25 and thickness 0, replacing the 0.3.
  PavementTypeChange(load, 4);
  EXPECT_EQ(load.PavementType(), 4);
  EXPECT_EQ(load.Density(), 25.0);
  EXPECT_EQ(load.Thickness(), 0.0);
  EXPECT_EQ(PavementTypeChoices()[3], (TChoice{4, "concrete"}));

  load.SetPavementType(9);
  // Type 9 is not a listed code, so the first entry is shown.
  EXPECT_EQ(PavementTypeShown(load), 1);

  load.SetDensity(14.0);
  load.SetThickness(6.0);
  EXPECT_EQ(PavementOkCheck(load), "Density");
  load.SetDensity(14.5);  // shown without decimals: 15 (halves away from zero)
  EXPECT_EQ(PavementOkCheck(load), "Thickness");
  load.SetThickness(5.0);
  EXPECT_EQ(PavementOkCheck(load), std::nullopt);
}

// The impact factor applies only to live loads: showing the dialog resets one outside 0.1 to 5 at
// two decimals to 1.0, a dead load resets and disables it, and a disabled factor is not checked on
// OK.
TEST(LoadDialogPointLoad, ImpactFactorOnlyForLiveLoads) {
  TPointLoad load;
  load.SetTreatAs(TreatAsCode::LiveLoad);
  load.SetImpactFactor(0.094);  // 0.09 at two decimals: outside 0.1 .. 5
  ShowPointLoadDialog(load);
  EXPECT_EQ(load.ImpactFactor(), 1.0);
  load.SetImpactFactor(0.095);  // 0.10: kept
  ShowPointLoadDialog(load);
  EXPECT_EQ(load.ImpactFactor(), 0.095);

  load.SetImpactFactor(0.0);
  EXPECT_EQ(PointLoadOkCheck(load), "Impact Factor");
  TreatAsChange(load, TreatAsCode::DeadLoad);
  EXPECT_EQ(load.ImpactFactor(), 1.0);
  EXPECT_FALSE(ImpactFactorEnabled(load));
  load.SetImpactFactor(0.0);
  EXPECT_EQ(PointLoadOkCheck(load), std::nullopt);  // disabled: not checked

  load.SetDimensionB(100000.0);
  load.SetLoadOnContactArea(1000.0);
  // Only dimension B is invalid here, so it is reported.
  EXPECT_EQ(PointLoadOkCheck(load), "Dimension B");
  load.SetDimensionA(-1.0);
  // With A and B both invalid, A is reported, so A is checked before B.
  EXPECT_EQ(PointLoadOkCheck(load), "Dimension A");
}

// Surcharge pressure is rounded to whole kilopascals before the range check, with halves rounding
// up, so 0.4 fails and 0.5 passes.
TEST(LoadDialogSurcharge, PressureCheckedAtWholeKilopascals) {
  TUniformSurchargeLoad load;
  load.SetSurchargePressure(0.4);  // rounds to 0
  EXPECT_EQ(SurchargeOkCheck(load), "Surcharge Pressure");
  load.SetSurchargePressure(0.5);  // rounds to 1
  EXPECT_EQ(SurchargeOkCheck(load), std::nullopt);
  EXPECT_EQ(ApplyAsChoices()[0], (TChoice{1, "&Extra height of fill"}));
}

// Captions name the pipeline type; the group caption keeps its surrounding spaces.
TEST(LoadDialogPressure, CaptionsAndChoices) {
  EXPECT_EQ(PressureDialogCaption(PipelineTypeCode::Pumped), "Pumped Pipeline Pressure Load Properties");
  EXPECT_EQ(WorkingPressureGroupCaption(PipelineTypeCode::Gravity), " Gravity pipeline working pressure ");
  EXPECT_EQ(DynamicEffectsChoices()[1], (TChoice{2, "Pw &includes dynamic effects"}));
}

// The test pressure range derives from the working pressure, the DN and the dynamic-effects
// setting, and any change to those resets the test pressure to the new minimum.
TEST(LoadDialogPressure, TestPressureRuleFollowsTheWorkingPressure) {
  TPressureDialog d{PipelineTypeCode::Gravity, 600, Pressure(1, 90.0, 0.0)};
  // Pw 90: min(max(240, 112.5), 2.4 x 90 = 216) = 216 .. 216.
  EXPECT_EQ(ShowPressureDialog(d), (TRange{216.0, 216.0, 1}));
  EXPECT_EQ(d.Load.TestPressure(), 216.0);

  // Pw 200: max(350, 250) = 350 .. 480; the test pressure always resets.
  d.Load.SetTestPressure(400.0);
  // Changing Pw returns the new range and overwrites the 400 typed earlier.
  EXPECT_EQ(WorkingPressureChange(d, 200.0), (TRange{350.0, 480.0, 1}));
  EXPECT_EQ(d.Load.TestPressure(), 350.0);
  // Including dynamic effects: 1.2 x 200 = 240 .. 480.
  EXPECT_EQ(DynamicEffectsChange(d, DynamicEffectsCode::Included), (TRange{240.0, 480.0, 1}));
  EXPECT_EQ(d.Load.TestPressure(), 240.0);

  // Keep form keeps a test pressure inside the range (at 0.1 kPa).
  d.Load.SetTestPressure(480.04);
  // The Keep form retains a value that lies inside the range at 0.1 kPa, so 480.04 survives as
  // typed.
  TestPressureRule(d, TRuleForm::Keep);
  EXPECT_EQ(d.Load.TestPressure(), 480.04);
}

// TestPressurePrompt returns a prompt when Pt exceeds the DN's recommended maximum at 0.1 kPa; the
// preselected answer and the choices depend on how that maximum compares with the least test
// pressure for Pw.
TEST(LoadDialogPressure, PromptWhenTheTestPressureExceedsTheRecommendedMaximum) {
  // DN 600: recommended maximum 550 kPa.
  EXPECT_EQ(TestPressurePrompt(1, Pressure(1, 300.0, 550.04), 600), std::nullopt);

  // Gravity, Pw 300: minimum 450 < 550; the working pressure of 550 is min(400, 440) = 400.
  const auto adopt = TestPressurePrompt(1, Pressure(1, 300.0, 600.0), 600);
  ASSERT_TRUE(adopt);
  EXPECT_EQ(adopt->Message,
            "The gravity pipeline test pressure (600.0 kPa) may exceed the maximum capacity which can be supplied. "
            "It is recommended that you contact your local QORA member company to confirm availability.");
  EXPECT_EQ(adopt->KeepChoice, "A&vailability confirmed, adopt test pressure of 600.0 kPa.");
  EXPECT_EQ(adopt->AdoptChoice, "&Adopt maximum recommended test pressure of 550.0 kPa.");
  EXPECT_EQ(adopt->Recommended, 550.0);
  // Adopt (1) is preselected because the recommended maximum lies above the least test pressure.
  EXPECT_EQ(adopt->Preselected, 1);
  EXPECT_EQ(adopt->HelpTopic, 1510);

  // Pumped, Pw 300 at DN 1500: minimum max(450, 450) = 450 is above the recommended 350.
  const auto above = TestPressurePrompt(2, Pressure(1, 300.0, 500.0), 1500);
  ASSERT_TRUE(above);
  // Preselected 2 is used when the recommended maximum falls below the least test pressure for
  // this Pw.
  EXPECT_EQ(above->Preselected, 2);
  EXPECT_EQ(above->Message.substr(0, 33), "The pumped pipeline test pressure");

  // Pumped, Pw 50 at DN 2400: minimum min(200, 120) = 120 below the recommended 150,
  // whose working pressure min(0, 100) = 0 is below 75 kPa: no choices.
  const auto none = TestPressurePrompt(2, Pressure(1, 50.0, 200.0), 2400);
  ASSERT_TRUE(none);
  // The working pressure allowed by the recommended maximum is below 75 kPa, so nothing is
  // preselected and both choices are empty.
  EXPECT_EQ(none->Preselected, 0);
  EXPECT_TRUE(none->KeepChoice.empty());
  EXPECT_TRUE(none->AdoptChoice.empty());
}

// AdoptRecommendedTestPressure applies a page answer: 2 sets Pt to the recommended maximum and,
// where that is above the least test pressure, lowers Pw to what it allows; any other answer, or
// no prompt at all, leaves the load alone.
TEST(LoadDialogPressure, AdoptingOnThePageSetsTheWorkingPressureWhenAllowed) {
  struct TCase {
    int type;
    TInternalPressureLoad load;
    int diameter;
    int result;
    double working;
    double test;
  };
  const std::vector<TCase> cases = {
      {1, Pressure(1, 300.0, 600.0), 600, 2, 400.0, 550.0},   // recommended above minimum
      {1, Pressure(1, 300.0, 600.0), 600, 1, 300.0, 600.0},
      {1, Pressure(1, 300.0, 600.0), 600, 0, 300.0, 600.0},
      {2, Pressure(1, 300.0, 500.0), 1500, 2, 300.0, 350.0},  // recommended below minimum
      {2, Pressure(1, 50.0, 200.0), 2400, 2, 50.0, 200.0},    // no choices
      {1, Pressure(1, 300.0, 450.0), 600, 2, 300.0, 450.0},   // no prompt
  };
  for (const TCase& c : cases) {
    TInternalPressureLoad load = c.load;
    // Result codes here are 2 to adopt, 1 to keep and 0 to cancel.
    AdoptRecommendedTestPressure(c.type, load, c.diameter, c.result);
    EXPECT_EQ(load.WorkingPressure(), c.working) << c.diameter << " " << c.result;
    EXPECT_EQ(load.TestPressure(), c.test) << c.diameter << " " << c.result;
  }
}

// Changing Pt and leaving prompts; the answer sets both the test pressure and the stored original,
// and exit returns true whenever the typed value was replaced.
TEST(LoadDialogPressure, LeavingTheTestPressure) {
  // DN 600 gravity, Pw 300: test pressure range 450 .. 720, recommended 550.
  for (const auto& [result, expected] : std::vector<std::pair<int, double>>{{0, 500.0}, {1, 600.0}, {2, 550.0}}) {
    TPressureDialog d{PipelineTypeCode::Gravity, 600, Pressure(1, 300.0, 500.0)};
    ShowPressureDialog(d);
    // Enter records the test pressure that exit compares against.
    TestPressureEnter(d);
    d.Load.SetTestPressure(600.0);
    ASSERT_TRUE(TestPressureExitPrompt(d));
    EXPECT_EQ(TestPressureExit(d, result), result != 1) << result;
    EXPECT_EQ(d.Load.TestPressure(), expected) << result;
    EXPECT_EQ(d.OriginalTestPressure, expected);
    EXPECT_EQ(d.Load.WorkingPressure(), 300.0);  // follows only when leaving the working pressure
  }

  // No prompt when unchanged since entering, or while the working pressure is invalid.
  TPressureDialog d{PipelineTypeCode::Gravity, 600, Pressure(1, 300.0, 600.0)};
  ShowPressureDialog(d);
  TestPressureEnter(d);
  EXPECT_EQ(TestPressureExitPrompt(d), std::nullopt);
  d.Load.SetTestPressure(610.0);
  // A working pressure of 1200 is invalid, which suppresses the prompt even though Pt changed.
  d.Load.SetWorkingPressure(1200.0);
  EXPECT_EQ(TestPressureExitPrompt(d), std::nullopt);
}

// Leaving Pw resets Pt and prompts when the new Pt exceeds the recommended maximum: adopt lowers
// Pw to what 550 allows, keep retains both, and cancel restores the pair on entry; every outcome
// passes OK.
TEST(LoadDialogPressure, LeavingTheWorkingPressure) {
  // DN 600 gravity; Pw 500 resets Pt to max(650, 625) = 650 > 550.
  struct TCase {
    int result;
    bool changed;
    double working;
    double test;
  };
  const std::vector<TCase> cases = {
      {2, true, 400.0, 550.0},   // Pt 550 allows Pw min(400, 440) = 400
      {1, false, 500.0, 650.0},  // availability confirmed
      {0, true, 300.0, 450.0},   // cancelled: the pair on entry
  };
  for (const TCase& c : cases) {
    TPressureDialog d{PipelineTypeCode::Gravity, 600, Pressure(1, 300.0, 450.0)};
    ShowPressureDialog(d);
    WorkingPressureEnter(d);
    WorkingPressureChange(d, 500.0);
    const auto prompt = WorkingPressureExitPrompt(d);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->Preselected, 2);  // 550 is below the minimum 650
    // Exit returns true when it replaced the typed pair, that is for adopt and cancel.
    EXPECT_EQ(WorkingPressureExit(d, c.result), c.changed) << c.result;
    EXPECT_EQ(d.Load.WorkingPressure(), c.working) << c.result;
    EXPECT_EQ(d.Load.TestPressure(), c.test) << c.result;
    EXPECT_EQ(PressureOkCheck(d), std::nullopt) << c.result;
  }

  // Pw 400 resets Pt to 550, within the recommended maximum: no prompt.
  TPressureDialog d{PipelineTypeCode::Gravity, 600, Pressure(1, 300.0, 450.0)};
  ShowPressureDialog(d);
  WorkingPressureEnter(d);
  WorkingPressureChange(d, 400.0);
  EXPECT_EQ(WorkingPressureExitPrompt(d), std::nullopt);
  EXPECT_FALSE(WorkingPressureExit(d, 1));
  // With no prompt, exit keeps 400 and records it as the new original.
  EXPECT_EQ(d.OriginalWorkingPressure, 400.0);
}

TEST(LoadDialogPressure, OkChecksWorkingThenTestPressure) {
  TPressureDialog d{PipelineTypeCode::Gravity, 600, Pressure(1, 70.0, 400.0)};
  // Pw 70 is out of range, so it is reported first.
  EXPECT_EQ(PressureOkCheck(d), "Working Pressure");
  d.Load.SetWorkingPressure(300.0);  // test pressure range 450 .. 720
  EXPECT_EQ(PressureOkCheck(d), "Test Pressure");
  d.Load.SetTestPressure(449.96);  // 450.0 at 0.1 kPa
  EXPECT_EQ(PressureOkCheck(d), std::nullopt);
}

}  // namespace
}  // namespace tovrane
