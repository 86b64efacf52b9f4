// The in-service loads page's rules on designs and on the project settings.
#include <gtest/gtest.h>
#include "sheets/SummarySheet.h"
#include <functional>

#include "TestSupport.h"

#include "rules/InServicePageRules.h"

namespace tovrane {
namespace {

// DN 1200 RRJ (D 1372, t 73) in a trench, Australian road vehicles W80, A160,
// M1600, S1600 and HLP400.
TDesign NewDesign() {
  // Only the bedding factor is set here; the vehicles, diameter and trench come from
  // test::NewDesign.
  TDesign d = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  d.Data().SetBeddingFactor(2.0);
  return d;
}

// Settings are taken from a newly created project, so the same page rules can be run on settings
// as on designs.
TProjectSettings NewSettings() {
  TProject project;
  project.New();
  return project.Settings();
}

// The ids are collected in list order from TDesignBase, so one helper serves both designs and
// settings.
std::vector<std::string> Ids(const TDesignBase& record) {
  std::vector<std::string> ids;
  for (const TStandardVehicle& v : record.GetStandardVehicleList()) ids.push_back(v.Id());
  return ids;
}

TEST(InServicePageDescriptions, OneTextPerLoad) {
  TStandardVehicle t44;
  t44.SetDescription("T44 truck load");
  t44.SetAllowPassing(true);
  t44.SetPassing(true);
  t44.SetLaneWidth(3.0);
  // The passing suffix appears only while passing is allowed; the lane width is printed to three
  // decimals.
  EXPECT_EQ(StandardVehicleDescription(t44), "T44 truck load (passing, 3.000 m lane width)");
  t44.SetAllowPassing(false);
  EXPECT_EQ(StandardVehicleDescription(t44), "T44 truck load");

  TRailwayVehicle rail;
  rail.SetId("300LA");
  rail.SetSleeperType(SleeperTypeCode::Other);
  rail.SetSleeperLength(2.6);
  // An Other sleeper type shows its length, whereas broad gauge is named instead; dual tracks add
  // the track spacing.
  EXPECT_EQ(RailwayLoadDescription(rail), "300LA, 2.600 m sleeper length");
  rail.SetSleeperType(SleeperTypeCode::BroadGauge);
  rail.SetDualTracks(true);
  rail.SetTrackSpacing(4.5);
  EXPECT_EQ(RailwayLoadDescription(rail), "300LA, broad gauge (dual tracks, 4.500 m track spacing)");

  TOtherVehicle other;
  other.SetId("EXC22T");
  other.SetDescription("22 t excavator");
  EXPECT_EQ(OtherVehicleDescription(other), "EXC22T: 22 t excavator");

  TFlexiblePavementLoad pavement;
  pavement.SetPavementType(4);
  pavement.SetDensity(25.0);
  pavement.SetThickness(0.15);
  EXPECT_EQ(FlexiblePavementDescription(pavement),
            "Flexible pavement - concrete, density = 25 kN/m3, thickness = 0.150 m");

  TPointLoad point;
  point.SetTreatAs(TreatAsCode::DeadLoad);
  point.SetDimensionA(250.0);
  point.SetDimensionB(400.0);
  point.SetLoadOnContactArea(80.0);
  point.SetImpactFactor(1.3);
  // Loads are printed without decimals and dimensions in mm; the impact factor, to two decimals,
  // appears only for a live load.
  EXPECT_EQ(PointLoadDescription(point), "Point load, 80 kN (250 x 400 mm) treated as dead load");
  point.SetTreatAs(TreatAsCode::LiveLoad);
  EXPECT_EQ(PointLoadDescription(point), "Point load, 80 kN (250 x 400 mm) treated as live load (impact = 1.30)");

  TUniformSurchargeLoad surcharge;
  surcharge.SetSurchargePressure(15.0);
  surcharge.SetApplyAs(ApplyAsCode::DirectLoad);
  EXPECT_EQ(UniformSurchargeDescription(surcharge), "Uniform surcharge load, 15 kPa applied as direct load");
  surcharge.SetApplyAs(ApplyAsCode::ExtraHeightOfFill);
  EXPECT_EQ(UniformSurchargeDescription(surcharge), "Uniform surcharge load, 15 kPa applied as extra height of fill");

  TInternalPressureLoad pressure;
  pressure.SetDynamicEffects(DynamicEffectsCode::Excluded);
  pressure.SetWorkingPressure(90.0);
  pressure.SetTestPressure(216.0);
  // Pressures are printed to one decimal, with the pipeline type and whether dynamic effects are
  // included or excluded.
  EXPECT_EQ(InternalPressureDescription(PipelineTypeCode::Gravity, pressure),
            "Pressure pipe - gravity pipeline (exc. dynamic eff's), Pw = 90.0 kPa, Pt = 216.0 kPa");
  pressure.SetDynamicEffects(DynamicEffectsCode::Included);
  EXPECT_EQ(InternalPressureDescription(PipelineTypeCode::Pumped, pressure),
            "Pressure pipe - pumped pipeline (inc. dynamic eff's), Pw = 90.0 kPa, Pt = 216.0 kPa");
}

TEST(InServicePageLists, OtherLoadRowsAndButtons) {
  TDesign d = NewDesign();
  TInServicePageView view = InServicePageView(d);
  // A drainage design has four other-load rows, the last being the weight of internal water, and
  // no pressure rows.
  ASSERT_EQ(view.OtherLoads.size(), 4u);
  EXPECT_EQ(view.OtherLoads[3].Description, "Weight of internal water");
  EXPECT_TRUE(view.OtherVehicleAddEnabled);
  EXPECT_FALSE(view.OtherVehicleRemoveEnabled);
  // Row 4 does not exist for drainage, so its properties are disabled and a change there reports
  // nothing changed.
  EXPECT_FALSE(OtherLoadPropertiesEnabled(d, 4));  // no pressure rows for drainage
  EXPECT_EQ(OtherLoadsChange(d, 4).Changed, false);

  d.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  // A pressure design adds two rows, making six; properties are disabled on row 3 and on row 6,
  // which lies past the end.
  EXPECT_EQ(OtherLoadRows(d).size(), 6u);
  const std::vector<bool> enabled = {true, true, true, false, true, true, false};
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(OtherLoadPropertiesEnabled(d, row), enabled[static_cast<std::size_t>(row)]) << row;
  }

  // Nine other vehicles disable Add; index 8 can still be toggled on, while index 9 is out of
  // range and changes nothing.
  for (int i = 0; i < 9; ++i) {
    TOtherVehicle v;
    v.SetId("V");
    d.AddOtherVehicle(v);
  }
  EXPECT_FALSE(OtherVehicleAddEnabled(d));
  EXPECT_TRUE(OtherVehicleRemoveEnabled(d));
  EXPECT_TRUE(OtherVehicleLoadsChange(d, 8).Changed);
  EXPECT_TRUE(d.OtherVehicle(8).Consider());
  EXPECT_FALSE(OtherVehicleLoadsChange(d, 9).Changed);

  // FocusedRow keeps a row inside the count and falls back to 0 for one at or past the count, or
  // negative.
  EXPECT_EQ(FocusedRow(3, 4), 3);
  EXPECT_EQ(FocusedRow(4, 4), 0);
  EXPECT_EQ(FocusedRow(-1, 4), 0);
}

TEST(InServicePageSM1600, TickingConsidersTheSM1600CaseAndLocksTheVehicles) {
  TDesign d = NewDesign();
  d.StandardVehicle(4).SetConsider(true);  // HLP400
  // Ticking SM1600 returns the SM1600 information, considers the first four vehicles and clears
  // HLP400, even though it was considered.
  const TInServiceResponse response = ApplySM1600Click(d, true);
  ASSERT_EQ(response.Information, std::vector<std::string>{SM1600Information});
  const std::vector<bool> considered = {true, true, true, true, false};  // W80, A160, M1600, S1600, HLP400
  ASSERT_EQ(d.NumStandardVehicles(), considered.size());
  for (std::size_t i = 0; i < considered.size(); ++i) {
    EXPECT_EQ(d.StandardVehicle(i).Consider(), considered[i]) << d.StandardVehicle(i).Id();
  }
  // While SM1600 applies the list is locked: a click on W80 changes nothing, and M1600's
  // properties are disabled.
  EXPECT_FALSE(StandardVehicleLoadsChange(d, 0).Changed);
  EXPECT_TRUE(d.StandardVehicle(0).Consider());
  EXPECT_FALSE(StandardVehiclePropertiesEnabled(d, 2));  // M1600

  // Unticking gives no message and rebuilds the list, so W80 is no longer considered and HLP400
  // can be toggled again.
  EXPECT_TRUE(ApplySM1600Click(d, false).Information.empty());
  EXPECT_FALSE(d.StandardVehicle(0).Consider());  // a fresh list
  EXPECT_TRUE(StandardVehiclePropertiesEnabled(d, 2));
  EXPECT_FALSE(StandardVehiclePropertiesEnabled(d, 0));  // W80 has no passing lane
  EXPECT_TRUE(StandardVehicleLoadsChange(d, 4).Changed);
  EXPECT_TRUE(d.StandardVehicle(4).Consider());
}

TEST(InServicePageSM1600, StartKeepsTheListButAppliesTheRule) {
  TDesign d = NewDesign();
  d.Data().SetApplySM1600(true);
  d.StandardVehicle(2).SetPassing(true);   // M1600
  d.StandardVehicle(4).SetConsider(true);  // HLP400
  // Starting the page keeps the list but applies the SM1600 rule again: M1600 loses passing and
  // stays considered, and HLP400 is cleared.
  const TInServicePageView view = StartInServicePage(d);
  EXPECT_FALSE(d.StandardVehicle(2).Passing());
  EXPECT_TRUE(d.StandardVehicle(2).Consider());
  EXPECT_FALSE(d.StandardVehicle(4).Consider());
  EXPECT_TRUE(view.ApplySM1600Visible);
  EXPECT_TRUE(view.ApplySM1600);

  // New Zealand road vehicles have no SM1600 case; an unknown category becomes Australian.
  d.Data().SetStandard(StandardCode::NewZealand);
  // Under New Zealand vehicles the box is hidden and the stored flag is cleared; a standard of 0
  // is shown as Australian.
  EXPECT_FALSE(StartInServicePage(d).ApplySM1600Visible);
  EXPECT_FALSE(d.Data().ApplySM1600());
  d.Data().SetStandard(0);
  EXPECT_EQ(StartInServicePage(d).Standard, StandardCode::Australian);
}

TEST(InServicePageSM1600, CategoryChangeRebuildsTheListForDesignsAndSettings) {
  TDesign d = NewDesign();
  d.Data().SetApplySM1600(true);
  // Changing the category replaces the vehicle list with the New Zealand ids and clears SM1600,
  // for a design and for settings alike.
  StandardChange(d, StandardCode::NewZealand);
  EXPECT_EQ(Ids(d), (std::vector<std::string>{"HN-85%", "HN", "HO"}));
  EXPECT_FALSE(d.Data().ApplySM1600());

  TProjectSettings s = NewSettings();
  ApplySM1600Click(s, true);
  EXPECT_TRUE(s.StandardVehicle(3).Consider());  // S1600
  StandardChange(s, StandardCode::NewZealand);
  EXPECT_EQ(Ids(s), (std::vector<std::string>{"HN-85%", "HN", "HO"}));
  EXPECT_FALSE(s.Data().ApplySM1600());
  // Category choices are code-and-text pairs; the second one is code 2.
  EXPECT_EQ(CategoryChoices()[1], (TChoice{2, "New Zealand Road Vehicles"}));
}

TEST(InServicePageRailway, PavementIsNotCompatibleWithARailwayLoad) {
  TProjectSettings s = NewSettings();
  // Ticked without a thickness, the pavement is given one and the user told.
  ASSERT_EQ(s.Data().FlexiblePavementLoad().Thickness(), 0.0);
  // A pavement ticked with zero thickness gets ProposedPavementThickness, and the response says
  // so.
  const TInServiceResponse ticked = OtherLoadsChange(s, OtherLoadRow::FlexiblePavement);
  ASSERT_TRUE(s.Data().FlexiblePavementLoad().Consider());
  EXPECT_EQ(s.Data().FlexiblePavementLoad().Thickness(), ProposedPavementThickness);
  EXPECT_TRUE(ticked.Changed);
  EXPECT_EQ(ticked.Information, std::vector<std::string>{PavementThicknessProposedInformation});
  // Ticking the railway load unticks the pavement and reports that it was disabled.
  const TInServiceResponse response = RailwayLoadsChange(s);
  EXPECT_TRUE(s.Data().RailwayLoad().Consider());
  EXPECT_FALSE(s.Data().FlexiblePavementLoad().Consider());
  EXPECT_EQ(response.Information, std::vector<std::string>{PavementDisabledInformation});
  // A click on the pavement while the railway is ticked says why nothing changes.
  const TInServiceResponse refused = OtherLoadsChange(s, OtherLoadRow::FlexiblePavement);
  EXPECT_FALSE(s.Data().FlexiblePavementLoad().Consider());
  EXPECT_FALSE(refused.Changed);
  EXPECT_EQ(refused.Information, std::vector<std::string>{PavementRefusedInformation});
  // A second railway change turns the railway off without a message, after which the pavement can
  // be ticked again.
  EXPECT_TRUE(RailwayLoadsChange(s).Information.empty());  // railway off
  OtherLoadsChange(s, OtherLoadRow::FlexiblePavement);
  EXPECT_TRUE(s.Data().FlexiblePavementLoad().Consider());
}

TEST(InServicePageRailway, RailwayLoadRaisesTheFillToOneMetre) {
  struct TCase {
    int fillAs;
    double fillDepth;
    double height;
    double newFillDepth;
    double newHeight;
  };
  // Under a railway load the minimum and recommended heights of fill are 1.0 m;
  // as a depth to invert 1.0 m is 1.0 + (1372 - 73) / 1000 = 2.299 m.
  const std::vector<TCase> cases = {
      {FillAsCode::HeightOfFill, 0.5, 0.5, 1.0, 1.0},
      {FillAsCode::DepthToInvert, 1.799, 0.5, 2.299, 1.0},
      {FillAsCode::HeightOfFill, 2.0, 2.0, 2.0, 2.0},
  };
  for (const TCase& c : cases) {
    TDesign d = NewDesign();
    d.Data().SetFillAs(c.fillAs);
    d.Data().SetFillDepth(c.fillDepth);
    d.Data().SetHeightOfFill(c.height);
    const TInServiceResponse response = RailwayLoadsChange(d);
    EXPECT_NEAR(d.Data().FillDepth(), c.newFillDepth, 1e-9) << c.fillAs << " " << c.fillDepth;
    EXPECT_NEAR(d.Data().HeightOfFill(), c.newHeight, 1e-9) << c.fillAs << " " << c.fillDepth;
    // The message is expected only when the height of fill was actually raised.
    if (c.newHeight != c.height) {
      EXPECT_EQ(response.Information,
                std::vector<std::string>{"The height of fill has just been increased from 0.500 m to 1.000 m due to "
                                         "the railway load requirements of AS/NZS 3725:2007."});
    } else {
      EXPECT_TRUE(response.Information.empty());
    }
  }

  // Turning the railway load off leaves the fill alone.
  TDesign d = NewDesign();
  d.Data().SetFillDepth(0.5);
  d.Data().SetHeightOfFill(0.5);
  // The railway load starts considered, so this change turns it off.
  d.Data().RailwayLoad().SetConsider(true);
  EXPECT_TRUE(RailwayLoadsChange(d).Information.empty());
  EXPECT_EQ(d.Data().HeightOfFill(), 0.5);
}

TEST(InServicePagePressure, OneOfTheTwoPressureLoadsStaysConsidered) {
  TDesign d = NewDesign();
  d.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  d.Data().GravityPipelinePressureLoad().SetConsider(true);

  // With gravity the only considered pressure load, a click on it is refused, and a zero
  // CheckTestPressureOf means no check is asked for.
  TInServiceResponse r = OtherLoadsChange(d, OtherLoadRow::GravityPipelinePressure);
  EXPECT_TRUE(d.Data().GravityPipelinePressureLoad().Consider());
  EXPECT_EQ(r.CheckTestPressureOf, 0);  // unchanged: no check

  r = OtherLoadsChange(d, OtherLoadRow::PumpedPipelinePressure);
  EXPECT_TRUE(d.Data().PumpedPipelinePressureLoad().Consider());
  EXPECT_EQ(r.CheckTestPressureOf, PipelineTypeCode::Pumped);

  // With pumped now considered, gravity can be unticked, and the response still asks for a check
  // of the gravity pipeline.
  r = OtherLoadsChange(d, OtherLoadRow::GravityPipelinePressure);
  EXPECT_FALSE(d.Data().GravityPipelinePressureLoad().Consider());
  EXPECT_EQ(r.CheckTestPressureOf, PipelineTypeCode::Gravity);

  // The settings dialog has no test pressure check.
  TProjectSettings s = NewSettings();
  s.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  // For settings CheckTestPressureOf stays 0 even when a pressure load is ticked.
  r = OtherLoadsChange(s, OtherLoadRow::PumpedPipelinePressure);
  EXPECT_TRUE(s.Data().PumpedPipelinePressureLoad().Consider());
  EXPECT_EQ(r.CheckTestPressureOf, 0);
}

TEST(InServicePagePressure, TestPressureCheckOfTheDesign) {
  // DN 1200: recommended maximum 350 kPa.
  TDesign d = NewDesign();
  TInternalPressureLoad& gravity = d.Data().GravityPipelinePressureLoad();
  gravity.SetDynamicEffects(DynamicEffectsCode::Excluded);
  gravity.SetWorkingPressure(150.0);  // minimum test pressure max(300, 187.5) = 300
  gravity.SetTestPressure(360.0);
  // The check returns nullopt for a drainage design and for an unconsidered load; once gravity is
  // considered, the 360 kPa test pressure exceeds 350 kPa, so a prompt with answer 1 preselected
  // is returned.
  EXPECT_EQ(TestPressureCheck(d, PipelineTypeCode::Gravity), std::nullopt);  // drainage
  d.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  EXPECT_EQ(TestPressureCheck(d, PipelineTypeCode::Gravity), std::nullopt);  // not considered
  gravity.SetConsider(true);
  const auto prompt = TestPressureCheck(d, PipelineTypeCode::Gravity);
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->Preselected, 1);
  EXPECT_EQ(TestPressureCheck(d, PipelineTypeCode::Pumped), std::nullopt);

  // Adopting 350 kPa takes the working pressure min(200, 280) = 200 kPa with it.
  AnswerTestPressureCheck(d, PipelineTypeCode::Gravity, 2);
  EXPECT_EQ(gravity.TestPressure(), 350.0);
  EXPECT_EQ(gravity.WorkingPressure(), 200.0);
  EXPECT_EQ(TestPressureCheck(d, PipelineTypeCode::Gravity), std::nullopt);
}

TEST(InServicePageDistribution, NoteOnlyWhenDistributing) {
  TProjectSettings s = NewSettings();
  EXPECT_FALSE(InServicePageView(s).DistributionNoteVisible);
  InServiceDistributionChange(s, DistributionCode::Distribute);
  // The Distribute choice is stored as code 2, the code listed in DistributionChoices.
  EXPECT_EQ(s.Data().InServiceDistribution(), 2);
  EXPECT_TRUE(InServicePageView(s).DistributionNoteVisible);
  EXPECT_EQ(DistributionChoices(), (std::vector<TChoice>{{1, "do not distribute"}, {2, "distribute"}}));
}

TEST(InServicePageTraffic, ADesignWithoutTrafficSaysSoOnThePageAndInItsNotes) {
  // A new design considers no vehicle: said on the page and first among the summary's notes.
  TDesign d = NewDesign();
  // Every standard vehicle is unticked, and the point load is checked off too, so the design
  // starts with no traffic at all.
  for (std::size_t i = 0; i < d.NumStandardVehicles(); ++i) d.StandardVehicle(i).SetConsider(false);
  ASSERT_FALSE(d.Data().PointLoad().Consider());
  EXPECT_TRUE(InServicePageView(d).NoTrafficNoteVisible);
  ASSERT_FALSE(DesignNotes(d).empty());
  EXPECT_EQ(DesignNotes(d).front(), NoTrafficLoadNote);
  // Any one traffic load: no note.
  for (const auto& tick : std::vector<std::function<void(TDesign&)>>{
           [](TDesign& x) { x.StandardVehicle(0).SetConsider(true); },
           [](TDesign& x) { x.Data().PointLoad().SetConsider(true); },
           [](TDesign& x) { x.Data().RailwayLoad().SetConsider(true); }}) {
    // Each lambda ticks one traffic load on a fresh copy of the no-traffic design, so none of the
    // cases affects another.
    TDesign ticked = d;
    tick(ticked);
    EXPECT_FALSE(InServicePageView(ticked).NoTrafficNoteVisible);
    const std::vector<std::string> notes = DesignNotes(ticked);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), std::string(NoTrafficLoadNote)), 0);
  }
  // A surcharge is no traffic.
  TDesign surcharged = d;
  surcharged.Data().UniformSurchargeLoad().SetConsider(true);
  EXPECT_TRUE(InServicePageView(surcharged).NoTrafficNoteVisible);
}

TEST(InServicePageAnalysis, ConstructionClassRestartsWhenTheInServiceClassChanges) {
  TDesign d = NewDesign();
  // The in-service analysis picks a class code from 1 to 5 here, which leaves room to set code 6
  // by hand.
  ASSERT_TRUE(UpdateInServiceDesign(d).Ok);
  const int selected = d.Data().PipeLoadClass();
  ASSERT_GE(selected, 1);
  ASSERT_LT(selected, 6);
  // A rerun that picks the same in-service class leaves the construction class alone, even at code
  // 6.
  d.Data().SetStPipeLoadClass(6);
  ASSERT_TRUE(UpdateInServiceDesign(d).Ok);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 6);  // same class: the construction class stays
  // Forcing code 6 means the rerun moves the in-service class back to the selected code, and that
  // change restarts the construction class at it.
  d.Data().SetPipeLoadClass(6);
  ASSERT_TRUE(UpdateInServiceDesign(d).Ok);
  EXPECT_EQ(d.Data().StPipeLoadClass(), selected);
}

TEST(InServicePageStart, TestPressuresAreCheckedAfterANewDiameter) {
  bool needsChecking = true;  // the nominal diameter changed on the pipe page
  // While the flag is set both pipeline types, 1 and 2, are returned and the flag is cleared, so
  // the next call returns nothing.
  EXPECT_EQ(PipelinesToCheckOnStart(needsChecking), (std::vector<int>{1, 2}));
  EXPECT_FALSE(needsChecking);
  EXPECT_TRUE(PipelinesToCheckOnStart(needsChecking).empty());
}

}  // namespace
}  // namespace tovrane
