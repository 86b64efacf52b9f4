// The project model: defaults, design operations, descriptions, vehicles.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TestSupport.h"

#include <vector>

#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane {
namespace {


// Collects the design names in index order, to check the sorted order after each operation.
std::vector<std::string> Names(const TProject& p) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < p.NumDesigns(); ++i) {
    names.push_back(p.Design(i).Data().Name());
  }
  return names;
}

// A vehicle entry passed to AddConstructionVehicle and AddOtherVehicle. The test checks that its
// Id, Impact and ImpactFactor reach the new construction vehicle.
struct TLibraryVehicle {
  std::string Id() const { return "D9 dozer"; }
  std::string Description() const { return "Crawler dozer"; }
  int Impact() const { return 4; }
  double ImpactFactor() const { return 1.1; }
};

TEST(Project, NewAppliesTheProjectDefaults) {
  TProject p;
  ASSERT_EQ(p.New(), ProjectResult::Ok);
  EXPECT_EQ(p.Details().Project(), "New Project");
  EXPECT_EQ(p.Details().ModifiedOn(), TProject::TodayStamp());
  // The date stamp is always 15 characters.
  EXPECT_EQ(p.Details().ModifiedOn().size(), 15u);
  const TProjectSettingsData& s = p.Settings().Data();
  EXPECT_EQ(s.JointType(), JointTypeCode::RubberRingJoint);
  EXPECT_EQ(s.PipelineOrientation(), OrientationCode::Skew);
  EXPECT_EQ(s.SoilDensity(), 20.0);
  EXPECT_EQ(s.SoilKu(), 0.11);
  EXPECT_EQ(s.SupportType(), SupportCode::H2);
  EXPECT_EQ(s.RailwayLoad().Id(), "300LA");
  EXPECT_EQ(s.RailwayLoad().SleeperLength(), 2.44);
  EXPECT_EQ(s.UniformSurchargeLoad().ApplyAs(), ApplyAsCode::DirectLoad);
  EXPECT_EQ(s.UniformSurchargeLoad().SurchargePressure(), 15.0);
  EXPECT_EQ(s.PointLoad().DimensionA(), 10.0);
  EXPECT_EQ(s.PointLoad().ImpactFactor(), 1.0);
  EXPECT_EQ(s.GravityPipelinePressureLoad().TestPressure(), 216.0);
  EXPECT_EQ(s.PumpedPipelinePressureLoad().TestPressure(), 216.0);
  EXPECT_EQ(s.FlexiblePavementLoad().Density(), 21.0);
  // Bulking factors by zone: zone 1 is element 0.
  const double bulking[] = {1.2, 1.2, 1.2, 1.5, 1.5, 1.0};
  for (int zone = 1; zone <= 6; ++zone) {
    EXPECT_EQ(s.BulkingFactor(zone), bulking[zone - 1]) << zone;
  }
  ASSERT_EQ(p.Settings().NumStandardVehicles(), 5u);
  EXPECT_EQ(p.Settings().StandardVehicle(2).Id(), "M1600(AS/NZS3725)");
  EXPECT_EQ(p.Settings().StandardVehicle(4).Id(), "HLP400");
  // The first standard vehicle is not considered by default.
  EXPECT_FALSE(p.Settings().StandardVehicle(0).Consider());
}

TEST(Project, AddDesignTakesTheNewDesignValues) {
  TProject p;
  p.New();
  // Set in the settings before AddDesign, so the new design takes depth to invert as its fill
  // measure.
  p.Settings().Data().SetFillAs(FillAsCode::DepthToInvert);
  ASSERT_EQ(p.AddDesign("Culvert"), ProjectResult::Ok);
  const TDesign& design = p.Design(0);
  const TDesignData& d = design.Data();
  EXPECT_EQ(d.Status(), DesignStatus::New);
  EXPECT_EQ(d.NominalDiameter(), 1200);
  EXPECT_EQ(d.OutsideDiameter(), 1372);
  EXPECT_EQ(d.WallThickness(), 73);
  EXPECT_EQ(d.SocketDiameter(), 1550);
  EXPECT_EQ(d.NumberOfBarrels(), 2);
  EXPECT_DOUBLE_EQ(d.BarrelSpacing(), 229.0);  // 1372 / 6 = 228.67, a whole 229 mm
  EXPECT_EQ(d.SocketSpacing(), 51.0);
  EXPECT_EQ(d.TrenchWidth(), 1.829);
  EXPECT_EQ(d.AlternateWidth(), 1.829);
  // 2.0 m of fill + 1.372 m outside diameter − 0.073 m wall = 3.299 m.
  EXPECT_EQ(d.FillDepth(), 3.299);  // depth to invert of 2 m of fill
  EXPECT_EQ(d.HeightOfFill(), 2.0);
  // 0.9604 is 0.7 of the 1.372 m outside diameter.
  EXPECT_DOUBLE_EQ(d.ProjectionHeight(), 0.9604);
  EXPECT_EQ(d.SlopeOfWall(), 4.0);
  EXPECT_EQ(d.BeddingFactor(), 2.0);
  EXPECT_EQ(d.StSupportType(), SupportCode::H2);
  EXPECT_EQ(d.StBeddingFactor(), 0.0);
  EXPECT_EQ(d.BulkingFactor(5), 1.5);
  EXPECT_EQ(d.GravityPipelinePressureLoad().WorkingPressure(), 90.0);
  EXPECT_EQ(design.NumStandardVehicles(), 5u);
  EXPECT_EQ(design.NumEarthLoads(), 0u);

  // A later change of the settings does not reach the design.
  p.Settings().Data().PointLoad().SetLoadOnContactArea(99.0);
  // The design holds its own copy of the settings values: it keeps the value it took when it was
  // added.
  EXPECT_EQ(p.Design(0).Data().PointLoad().LoadOnContactArea(), 10.0);
}

TEST(Project, DesignsStaySortedByCharacterCode) {
  TProject p;
  p.New();
  p.AddDesign("b");
  p.AddDesign("A");
  // Sorting is by character code, so 'A' (0x41) comes before 'a' (0x61), and both come before 'b'.
  EXPECT_EQ(Names(p), (std::vector<std::string>{"A", "b"}));
  p.AddDesign("a");
  EXPECT_EQ(Names(p), (std::vector<std::string>{"A", "a", "b"}));
  p.AddDesign("Design10");
  p.AddDesign("Design2");
  // Capitals sort before small letters: A, Design10, Design2, a, b.
  EXPECT_EQ(p.FindDesign("Design10"), 1);
  EXPECT_EQ(p.FindDesign("Design2"), 2);
  // FindDesign returns ProjectResult::NotFound when no name matches exactly.
  EXPECT_EQ(p.FindDesign("B"), ProjectResult::NotFound);  // case-sensitive
  EXPECT_EQ(p.FindDesign("design2"), ProjectResult::NotFound);
}

TEST(Project, RenameCopyAndRemove) {
  TProject p;
  p.New();
  p.AddDesign("A");
  p.AddDesign("C");
  // Renaming a design to its own name counts as a clash.
  EXPECT_EQ(p.RenameDesign("A", "A"), ProjectResult::AlreadyExists);
  EXPECT_EQ(p.RenameDesign("Z", "Y"), ProjectResult::NotFound);
  EXPECT_EQ(p.RenameDesign("A", "D"), ProjectResult::Ok);
  // Renaming re-sorts: D now comes after C.
  EXPECT_EQ(Names(p), (std::vector<std::string>{"C", "D"}));

  p.Design(1).Data().SetStatus(DesignStatus::Checked);
  p.Design(1).AddLoadCase(TLoadCase());
  EXPECT_EQ(p.CopyDesign("D", "C"), ProjectResult::AlreadyExists);
  EXPECT_EQ(p.CopyDesign("X", "B"), ProjectResult::NotFound);
  EXPECT_EQ(p.CopyDesign("D", "B"), ProjectResult::Ok);
  EXPECT_EQ(Names(p), (std::vector<std::string>{"B", "C", "D"}));
  // The copy keeps the status and load cases of its source, and sorts into first place as B.
  EXPECT_EQ(p.Design(0).Data().Status(), DesignStatus::Checked);
  EXPECT_EQ(p.Design(0).NumLoadCases(), 1u);

  p.RemoveDesign("C");
  // Removing a name that does not exist changes nothing.
  p.RemoveDesign("nothing");
  EXPECT_EQ(Names(p), (std::vector<std::string>{"B", "D"}));
}

TEST(Project, NewDesignNameFillsTheFirstGap) {
  TProject p;
  p.New();
  EXPECT_EQ(p.GetNewDesignName(), "Design01");
  p.AddDesign("Design01");
  p.AddDesign("Design03");
  EXPECT_EQ(p.GetNewDesignName(), "Design02");
  // 97 additions: Design02, then Design04 to Design99.
  for (int i = 4; i <= 100; ++i) {  // Design02 and Design04 to Design99
    p.AddDesign(p.GetNewDesignName());
  }
  // Once Design01 to Design99 are all taken, the number grows to three digits.
  EXPECT_EQ(p.GetNewDesignName(), "Design100");
}

TEST(Project, DesignDescriptions) {
  TProject p;
  p.New();
  p.AddDesign("Jacked");
  p.AddDesign("Trench");
  p.Design(0).Data().SetJointType(JointTypeCode::JackingPipeJoint);
  p.Design(0).Data().SetInstallationCondition(ConditionCode::JackingPipe);
  // A jacking pipe's description has no bedding support or installation parts.
  EXPECT_EQ(p.GetDesignDescription(0), "1200 JPJ drainage jacking pipe,   2.000 m height of fill");

  TDesignData& d = p.Design(1).Data();
  EXPECT_EQ(p.GetDesignDescription(1),
            "1200 RRJ drainage pipe,   2.000 m height of fill,   H2 bedding support, trench condition, vertical walls");
  d.SetStatus(DesignStatus::Checked);
  // The stored class is one less than the class shown.
  d.SetStPipeLoadClass(3);  // class 4
  EXPECT_EQ(p.GetDesignDescription(1),
            "1200 RRJ Class 4 drainage pipe,   2.000 m height of fill,   H2 bedding support, trench condition, "
            "vertical walls");
  d.SetFillAs(FillAsCode::DepthToInvert);
  d.SetFillDepth(3.3);
  d.SetStSupportType(SupportCode::HS3);
  d.SetInstallationCondition(ConditionCode::NegativeProjection);
  d.SetPipeApplication(PipeApplicationCode::Sewerage);
  EXPECT_EQ(p.GetDesignDescription(1),
            "1200 RRJ Class 4 sewerage pipe,   3.300 m depth to invert,   HS3 bedding support, embankment "
            "condition, negative projection");
  // An index outside the list, above or below, gives an empty text.
  EXPECT_EQ(p.GetDesignDescription(2), "");
  EXPECT_EQ(p.GetDesignDescription(-1), "");
}

TEST(Project, PressureDesignsWithoutPressureAreRepaired) {
  TProject p;
  p.New();
  p.AddDesign("Drain");
  p.AddDesign("Main");
  p.AddDesign("Rising main");
  // Design 1 is a pressure pipe with no pressure load considered. Design 2 considers a pumped
  // pressure load, so it needs no repair.
  p.Design(1).Data().SetPipeApplication(PipeApplicationCode::Pressure);
  p.Design(2).Data().SetPipeApplication(PipeApplicationCode::Pressure);
  p.Design(2).Data().PumpedPipelinePressureLoad().SetConsider(true);

  test::TMessageRecorder recorder;
  TUserMessagesScope scope(&recorder);
  // True when a design was repaired. One warning covers all repairs.
  EXPECT_TRUE(p.CheckPressureLoads());
  ASSERT_EQ(recorder.Texts.size(), 1u);
  EXPECT_EQ(recorder.Kinds[0], TMessageKind::Warning);
  EXPECT_NE(recorder.Texts[0].find("internal pressure load.\r\rPressure pipe designs"), std::string::npos);
  // The repaired design has its gravity pressure load switched on and is marked for review. The
  // others keep their status.
  EXPECT_EQ(p.Design(1).Data().Status(), DesignStatus::Review);
  EXPECT_TRUE(p.Design(1).Data().GravityPipelinePressureLoad().Consider());
  EXPECT_EQ(p.Design(2).Data().Status(), DesignStatus::New);
  EXPECT_FALSE(p.Design(2).Data().GravityPipelinePressureLoad().Consider());
  EXPECT_EQ(p.Design(0).Data().Status(), DesignStatus::New);

  recorder.Texts.clear();
  EXPECT_FALSE(p.CheckPressureLoads());  // nothing left to repair: no message
  EXPECT_TRUE(recorder.Texts.empty());
}

TEST(Project, NewDesignsInBulkTakeTheFreeNamesInOrder) {
  // One at a time and in bulk give the same project; names already used are
  // skipped, and the list stays sorted.
  TProject one;
  one.New();
  one.AddDesign("Design02");
  one.AddDesign("Culvert");
  // A copy of the project, so both routes start from the same state.
  TProject bulk = one;
  for (int i = 0; i < 3; ++i) {
    one.AddDesign(one.GetNewDesignName());
  }
  ASSERT_EQ(bulk.AddNewDesigns(3), ProjectResult::Ok);
  ASSERT_EQ(bulk.NumDesigns(), 5u);
  const char* names[] = {"Culvert", "Design01", "Design02", "Design03", "Design04"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(bulk.Design(i).Data().Name(), names[i]);
    EXPECT_EQ(bulk.Design(i), one.Design(i)) << i;
  }

  // Ten thousand designs are made in a moment, not re-sorted one by one.
  const auto start = std::chrono::steady_clock::now();
  TProject large;
  large.New();
  ASSERT_EQ(large.AddNewDesigns(10000), ProjectResult::Ok);
  if (!test::Sanitized) {
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
  // Sorted by character code: Design01 .. Design09, Design10, Design100, Design1000, Design10000.
  EXPECT_EQ(large.FindDesign("Design10000"), 12);
  // Design9999 sorts last, as '9' is the highest leading digit.
  EXPECT_EQ(large.Design(9999).Data().Name(), "Design9999");
}

TEST(Project, OpeningAsTheApplicationDoesReportsTheRepairs) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tovrane-open-and-repair.ppr";
  TProject p;
  p.New();
  p.AddDesign("Drain");
  p.AddDesign("Main");
  p.Design(1).Data().SetPipeApplication(PipeApplicationCode::Pressure);
  // The saved file holds a pressure design without a pressure load, so opening it must repair that
  // design.
  ASSERT_EQ(p.Save(file), ProjectResult::Ok);

  test::TMessageRecorder recorder;
  TUserMessagesScope scope(&recorder);
  TProject opened;
  TProjectOpening opening = opened.OpenAndRepair(file);
  ASSERT_EQ(opening.Result, ProjectResult::Ok);
  // Changed reports that the opened project differs from the file, here because of the pressure
  // repair.
  EXPECT_TRUE(opening.Changed());
  EXPECT_EQ(opening.Repairs, (std::vector<TDesignRepair>{{"Main", PressureLoadRepair}}));
  EXPECT_EQ(recorder.Texts.size(), 1u);  // the application's warning
  EXPECT_TRUE(opened.Design(1).Data().GravityPipelinePressureLoad().Consider());

  ASSERT_EQ(opened.Save(file), ProjectResult::Ok);
  // Opened again after the repaired project was saved, there is nothing left to repair.
  opening = opened.OpenAndRepair(file);
  EXPECT_EQ(opening.Result, ProjectResult::Ok);
  EXPECT_FALSE(opening.Changed());
  EXPECT_EQ(opened.OpenAndRepair(file.string() + ".missing").Result, ProjectResult::NotFound);
  std::filesystem::remove(file);
}

TEST(Project, BuiltInVehicles) {
  TProject p;
  // The 16 built-in vehicles are there without a call to New.
  EXPECT_EQ(p.StandardVehicles().size(), 16u);
  const TStandardVehicle* t44 = p.FindStandardVehicle("T44(AUSTROADS)");
  ASSERT_NE(t44, nullptr);
  EXPECT_TRUE(t44->AllowPassing());
  EXPECT_TRUE(t44->Passing());
  EXPECT_EQ(t44->LaneWidth(), 3.0);
  EXPECT_EQ(p.FindStandardVehicle("HN")->LaneWidth(), 3.2);
  EXPECT_EQ(p.RailwayVehicleIndex("M250"), 3);
  // The railway lookup is case-sensitive; an unknown ID gives -1.
  EXPECT_EQ(p.RailwayVehicleIndex("m250"), -1);
  EXPECT_EQ(p.RailwayVehicle(4).Description(), "M270 railway load");
  EXPECT_EQ(p.RailwayVehicle(1).TrackSpacing(), 3.0);

  TDesignBase base;
  p.InitialiseStandardVehicles(StandardCode::NewZealand, base);
  ASSERT_EQ(base.NumStandardVehicles(), 3u);
  EXPECT_EQ(base.StandardVehicle(0).Id(), "HN-85%");
  EXPECT_EQ(base.StandardVehicle(2).Id(), "HO");
  // An unknown standard code clears the list: the three vehicles set just before are gone.
  p.InitialiseStandardVehicles(9, base);
  EXPECT_EQ(base.NumStandardVehicles(), 0u);
}

TEST(Project, ConstructionVehiclesKeepResultEntriesAtTheEnd) {
  TProject p;
  p.New();
  p.AddDesign("D");
  TDesign& design = p.Design(0);
  TEarthLoad inService;
  inService.SetWg(1.0);
  design.AddEarthLoad(inService);
  design.AddLiveLoad(TLiveLoad());
  design.AddLiveLoad(TLiveLoad());

  ASSERT_EQ(p.AddConstructionVehicle(TLibraryVehicle(), design), ProjectResult::Ok);
  ASSERT_EQ(p.AddConstructionVehicle(TLibraryVehicle(), design), ProjectResult::Ok);
  // Each construction vehicle appends one earth load and one live load as its result entries: 1 +
  // 2 = 3 earth loads and 2 + 2 = 4 live loads.
  EXPECT_EQ(design.NumEarthLoads(), 3u);
  EXPECT_EQ(design.NumLiveLoads(), 4u);
  const TConstructionVehicle& v = design.ConstructionVehicle(0);
  EXPECT_TRUE(v.Consider());
  EXPECT_EQ(v.Id(), "D9 dozer");
  EXPECT_EQ(v.Impact(), 4);
  EXPECT_EQ(v.ImpactFactor(), 1.1);

  design.EarthLoad(1).SetWg(11.0);
  design.EarthLoad(2).SetWg(22.0);
  // Out-of-range removal indices are ignored.
  p.RemoveConstructionVehicle(2, design);  // index equal to the count: nothing
  EXPECT_EQ(design.NumConstructionVehicles(), 2u);
  // Vehicle 0's earth load is the 11.0 entry at index 1. Removing the vehicle drops it and keeps
  // 1.0 and 22.0, so entries follow vehicle order after the in-service loads.
  p.RemoveConstructionVehicle(0, design);
  EXPECT_EQ(design.NumConstructionVehicles(), 1u);
  ASSERT_EQ(design.NumEarthLoads(), 2u);
  EXPECT_EQ(design.EarthLoad(0).Wg(), 1.0);
  EXPECT_EQ(design.EarthLoad(1).Wg(), 22.0);
  EXPECT_EQ(design.NumLiveLoads(), 3u);

  ASSERT_EQ(p.AddOtherVehicle(TLibraryVehicle(), design), ProjectResult::Ok);
  EXPECT_EQ(design.NumOtherVehicles(), 1u);
  EXPECT_EQ(design.NumEarthLoads(), 2u);  // other vehicles have no result entries of their own
  p.RemoveOtherVehicle(5, design);
  EXPECT_EQ(design.NumOtherVehicles(), 1u);
}

TEST(Project, VehicleIdsOfEarlierVersions) {
  struct {
    const char* id;
    int standard;
    const char* expected;
  } const cases[] = {
      {"W7", 1, "W7(AUSTROADS)"},       {"T44", 2, "T44(AUSTROADS)"},     {"W80", 1, "W80(AS/NZS3725)"},
      {"W80", 2, "W80"},                {"M1600", 1, "M1600(AS/NZS3725)"}, {"HLP320", 1, "HLP320"},
      {"HLP400", 1, "HLP400"},
      {"T44(3725)", 1, "T44(AUSTROADS)"}, {"T44(ABDC)", 2, "T44(AUSTROADS)"}, {"HN85", 2, "HN-85%"},
      {"HN*0.85", 2, "HN-85%"},          {"HO(1)", 2, "HO"},                {"HO(2)", 2, "HO-ALT"},
      {"300A12", 1, "300LA"},            {"Scraper", 1, "Scraper"},         {"w80", 1, "w80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TProject::ConvertVehicleId(c.id, c.standard), c.expected) << c.id;
  }
}

TEST(Project, SingletonCanBeReset) {
  TProject::GetInstance().New();
  TProject::GetInstance().AddDesign("X");
  // After the reset the instance has no designs but has the built-in vehicles again.
  TProject::ResetInstance();
  EXPECT_EQ(TProject::GetInstance().NumDesigns(), 0u);
  EXPECT_EQ(TProject::GetInstance().StandardVehicles().size(), 16u);
}

}  // namespace
}  // namespace tovrane
