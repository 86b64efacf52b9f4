// Project files of the three older binary formats. The fixtures are laid out
// byte by byte below, record by record, with the offsets of each field.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>

#include "LegacyProjectFiles.h"
#include "TestSupport.h"
#include "calc/Analysis.h"
#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane {
namespace {

namespace fs = std::filesystem;

// Passed wherever Open, OpenAndRepair or Save take a wait callback; it ignores its argument, so
// the tests never pause.
void NoWait(int) {}

using namespace test::legacy;

// Each test gets its own scratch file: Open writes the given bytes to it and opens the project
// from it, and TearDown deletes it.
class LegacyProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file name carries the running test's name, so each test writes a file of its own in the
    // temporary directory.
    FFile = fs::temp_directory_path() /
            ("tovrane-krd-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ppr");
  }
  // fs::remove returns false rather than failing when the file is already gone, as after a test
  // that never wrote it.
  void TearDown() override { fs::remove(FFile); }
  int Open(const std::string& bytes) {
    // The temporary ofstream is flushed and closed at the end of this statement, before Open reads
    // the file. An ofstream opens for output with truncation, so a shorter second write leaves
    // none of the earlier bytes.
    std::ofstream(FFile, std::ios::binary) << bytes;
    return FProject.Open(FFile, NoWait);
  }
  // Shorthand for the stored inputs of design i; Design(i) is called without a bounds check here,
  // so callers first assert the design count.
  const TDesignData& Data(std::size_t i) const { return FProject.Design(i).Data(); }

  fs::path FFile;
  TProject FProject;
};

TEST_F(LegacyProjectTest, DetailsSettingsAndAPlainDesign) {
  // The same stored design in each of the three signatures must open to the same details, settings
  // and design. ASSERT_EQ leaves the whole test, not just this pass, and the streamed signature
  // names the failing format.
  for (int signature : {1, 2, 3}) {
    TStoredDesign d;
    d.pressure = TPressure{false, 1, 1, 95.0, 240.0};  // gravity, stored not considered
    ASSERT_EQ(Open(ProjectFile(signature, {d})), ProjectResult::Ok) << signature;
    EXPECT_EQ(FProject.Details().JobNumber(), "J-17");
    // The non-ASCII character checks that stored text reads back as this exact string, accent
    // included.
    EXPECT_EQ(FProject.Details().Description(), "Descripción");
    EXPECT_EQ(FProject.Details().Notes(), "Notes");
    const TProjectSettingsData& s = FProject.Settings().Data();
    EXPECT_EQ(s.PipeApplication(), 2);
    EXPECT_EQ(s.InstallationCondition(), 4);
    EXPECT_EQ(s.SoilKu(), 0.15);
    EXPECT_EQ(s.InServiceDistribution(), 2);
    EXPECT_EQ(s.BulkingFactor(6), 1.6);
    EXPECT_TRUE(s.WeightOfInternalWater());
    EXPECT_EQ(s.UniformSurchargeLoad().SurchargePressure(), 12.5);
    EXPECT_EQ(s.PointLoad().DimensionB(), 400.0);
    EXPECT_EQ(s.RailwayLoad().Description(), "300LA railway load");  // the built-in one
    // The pumped record became the pumped load, always considered; gravity takes the defaults.
    EXPECT_TRUE(s.PumpedPipelinePressureLoad().Consider());
    EXPECT_EQ(s.PumpedPipelinePressureLoad().TestPressure(), 250.0);
    EXPECT_FALSE(s.GravityPipelinePressureLoad().Consider());
    // The gravity load of the settings keeps the defaults: not considered, with a test pressure of
    // 216, which is 2.4 x 90.
    EXPECT_EQ(s.GravityPipelinePressureLoad().TestPressure(), 216.0);

    ASSERT_EQ(FProject.NumDesigns(), 1u);
    const TDesign& design = FProject.Design(0);
    const TDesignData& data = design.Data();
    // A stored status of 2 opens as Checked; other tests below show what moves a design to Review
    // or New.
    EXPECT_EQ(data.Status(), DesignStatus::Checked);  // stored 2 opens as checked
    // The stored 0.229 m comes back as 229, so the design holds the spacing in millimetres.
    EXPECT_EQ(data.BarrelSpacing(), 229.0);           // 0.229 m
    EXPECT_EQ(data.TrenchWidth(), 1.829);
    EXPECT_EQ(data.ControllingLoads(), "earth");
    EXPECT_EQ(data.TestCrackLoad(), 69.0);
    EXPECT_EQ(data.ReserveCapacity(), 4);
    EXPECT_EQ(data.StPipeLoadClass(), 2);
    EXPECT_EQ(data.BulkingFactor(4), 1.5);
    EXPECT_EQ(data.EffectiveHeightOfFill(), 0.0);
    // The design's stored pressure record becomes its gravity load, considered and with its 240
    // test pressure. The pumped load keeps 90 working and 216 test.
    EXPECT_TRUE(data.GravityPipelinePressureLoad().Consider());
    EXPECT_EQ(data.GravityPipelinePressureLoad().TestPressure(), 240.0);
    EXPECT_FALSE(data.PumpedPipelinePressureLoad().Consider());
    EXPECT_EQ(data.PumpedPipelinePressureLoad().WorkingPressure(), 90.0);
    EXPECT_EQ(data.PumpedPipelinePressureLoad().TestPressure(), 216.0);
    ASSERT_EQ(design.NumEarthLoads(), 1u);
    EXPECT_EQ(design.EarthLoad(0).Cn(), 13.5);
    // Six is the last valid quantity index; ModelTest shows that Quantities(7) throws.
    EXPECT_EQ(design.Quantities(6).Loose(), 4.5);
    EXPECT_EQ(design.NumStandardVehicles(), 5u);  // the Australian list, none considered
  }
}

// A signature 1 live-load record has no uniformly distributed load, so its total Wq is the wheel
// Wq. Signature 2 adds the distributed load and the passing flag of load cases.
TEST_F(LegacyProjectTest, ResultRecordsOfEachSignature) {
  TStoredDesign d;
  d.liveTypes = {0, 3, 13};  // 0 skipped; 13 is the M1600 of today (16)
  d.caseTypes = {2, 24};     // 24 and 25 changed places
  ASSERT_EQ(Open(ProjectFile(1, {d})), ProjectResult::Ok);
  const TDesign& old = FProject.Design(0);
  // Three stored live types give two loads, because type 0 is dropped.
  ASSERT_EQ(old.NumLiveLoads(), 2u);
  EXPECT_EQ(old.LiveLoad(1).LcType(), 16);
  EXPECT_EQ(old.LiveLoad(1).Impact(), 1.25);
  EXPECT_EQ(old.LiveLoad(1).WheelData().Wq(), 13.0);
  EXPECT_EQ(old.LiveLoad(1).TotalWq(), 13.0);  // the wheel Wq
  EXPECT_FALSE(old.LiveLoad(1).Udl());
  EXPECT_EQ(old.LiveLoad(1).NzLaneLoading().LlWq(), 24.0);
  ASSERT_EQ(old.NumLoadCases(), 2u);
  // Stored type 24 opens as 25, one of the two swapped codes.
  EXPECT_EQ(old.LoadCase(1).LcType(), 25);
  EXPECT_EQ(old.LoadCase(1).Tc(), 37.7);
  EXPECT_FALSE(old.LoadCase(1).Passing());
  EXPECT_EQ(old.Data().Status(), DesignStatus::Review);  // types were renumbered

  // Opening again replaces the whole project, so Design(0) now holds the signature 2 reading.
  ASSERT_EQ(Open(ProjectFile(2, {d})), ProjectResult::Ok);
  const TDesign& newer = FProject.Design(0);
  EXPECT_TRUE(newer.LiveLoad(0).Udl());
  EXPECT_EQ(newer.LiveLoad(0).UdlData().Wq(), 16.0);
  EXPECT_EQ(newer.LiveLoad(0).TotalWq(), 33.3);
  EXPECT_TRUE(newer.LoadCase(0).Passing());
  EXPECT_EQ(newer.LoadCase(0).Tovrane(), 1);

  // Types 2, 3 and 4 need no renumbering, so the status stays Checked: Review comes from the
  // conversion, not from the format.
  TStoredDesign plain;
  plain.liveTypes = {2, 3, 4};  // unchanged numbers: no review
  plain.caseTypes = {2};
  ASSERT_EQ(Open(ProjectFile(2, {plain})), ProjectResult::Ok);
  EXPECT_EQ(FProject.Design(0).Data().Status(), DesignStatus::Checked);
}

TEST_F(LegacyProjectTest, StandardCodesAndVehicleIds) {
  // The last format stored 4 for New Zealand and 6 for Australia.
  TStoredDesign nz;
  nz.name = "NZ";
  nz.standard = 4;
  nz.lists.standard = {{.id = "HN85"}};
  TStoredDesign au;
  au.name = "AU";
  au.standard = 6;
  au.lists.standard = {
      {.id = "W80", .passing = true, .laneWidth = 3.5}, {.id = "W7"}, {.id = "X99"}, {.id = "HLP400"}};
  au.lists.other = {{.id = "T44", .impact = 4, .impactFactor = 1.3}, {.id = "HLP320"}};
  au.lists.construction = {{.id = "Dozer", .ranges = {{0.5, 1.0}, {1.5, 2.0}}}};
  // With the trailing 4 passed here the settings open as New Zealand.
  ASSERT_EQ(Open(ProjectFile(3, {nz, au}, 4)), ProjectResult::Ok);

  EXPECT_EQ(FProject.Settings().Data().Standard(), StandardCode::NewZealand);
  ASSERT_EQ(FProject.Settings().NumStandardVehicles(), 3u);
  // The stored HN85 is renamed to the current id HN-85%, and the design's entry under that id
  // becomes considered.
  EXPECT_EQ(FProject.Settings().StandardVehicle(0).Id(), "HN-85%");
  EXPECT_EQ(FProject.Settings().NumOtherVehicles(), 0u);  // vehicles belong to their designs

  ASSERT_EQ(FProject.NumDesigns(), 2u);
  EXPECT_EQ(Data(0).Name(), "NZ");  // file order
  EXPECT_EQ(Data(0).Standard(), StandardCode::NewZealand);
  EXPECT_TRUE(FProject.Design(0).StandardVehicle(0).Consider());  // HN85 -> HN-85%
  // Both converted designs come out for review.
  EXPECT_EQ(Data(0).Status(), DesignStatus::Review);

  const TDesign& a = FProject.Design(1);
  EXPECT_EQ(a.Data().Standard(), StandardCode::Australian);
  EXPECT_EQ(a.Data().Status(), DesignStatus::Review);
  ASSERT_EQ(a.NumStandardVehicles(), 6u);  // five of the standard, W7 appended, X99 ignored
  EXPECT_EQ(a.StandardVehicle(0).Id(), "W80(AS/NZS3725)");
  EXPECT_TRUE(a.StandardVehicle(0).Consider());
  EXPECT_TRUE(a.StandardVehicle(0).Passing());
  EXPECT_EQ(a.StandardVehicle(0).LaneWidth(), 3.5);
  EXPECT_EQ(a.StandardVehicle(0).Description(), "W80 wheel load");
  // W7 is not among the five standard vehicles of the list, so it is appended after them under its
  // current id; the unknown X99 is dropped.
  EXPECT_EQ(a.StandardVehicle(5).Id(), "W7(AUSTROADS)");
  EXPECT_TRUE(a.StandardVehicle(5).Consider());
  // The heavy load platforms keep their plain ids: a considered HLP400 stays considered.
  EXPECT_EQ(a.StandardVehicle(4).Id(), "HLP400");
  EXPECT_TRUE(a.StandardVehicle(4).Consider());
  ASSERT_EQ(a.NumOtherVehicles(), 2u);
  // T44 takes the (AUSTROADS) suffix while HLP320, a heavy load platform, keeps its plain id.
  EXPECT_EQ(a.OtherVehicle(0).Id(), "T44(AUSTROADS)");
  EXPECT_EQ(a.OtherVehicle(0).ImpactFactor(), 1.3);
  EXPECT_EQ(a.OtherVehicle(1).Id(), "HLP320");
  ASSERT_EQ(a.NumConstructionVehicles(), 1u);
  ASSERT_EQ(a.ConstructionVehicle(0).NumFillRanges(), 2u);
  EXPECT_EQ(a.ConstructionVehicle(0).FillRange(1).Upper(), 2.0);
  EXPECT_EQ(a.NumEarthLoads(), 1u);  // no entries added for the construction vehicle
}

TEST_F(LegacyProjectTest, NumbersThatAreNotFiniteAreReplacedAndNamed) {
  // A binary file can hold a NaN or an infinity; no calculation or saved file
  // may take one: it becomes 0, the design is marked for review and the
  // message names the fields.
  TStoredDesign broken;
  broken.name = "Broken";
  // The stored status 2 would open as Checked, so the Review below can only come from the repair.
  broken.status = 2;  // stored 2: checked
  broken.soilDensity = std::numeric_limits<double>::quiet_NaN();
  broken.lists.other = {{.id = "T44", .impact = 4, .impactFactor = std::numeric_limits<double>::infinity()}};
  TStoredDesign fine;
  fine.name = "Fine";
  fine.status = 2;
  // The file is written here rather than through Open, because only OpenAndRepair returns the list
  // of repairs.
  std::ofstream(FFile, std::ios::binary) << ProjectFile(3, {broken, fine});
  test::TMessageRecorder messages;
  // Messages go to the recorder only while this scope lives, so each case below sets up a fresh
  // pair.
  TUserMessagesScope scope(&messages);
  const TProjectOpening opening = FProject.OpenAndRepair(FFile, NoWait);
  ASSERT_EQ(opening.Result, ProjectResult::Ok);

  // The field paths are joined by ", ", a design input before an entry of a vehicle list, the same
  // order in the repair and in the message.
  const std::string fields = "Data.SoilDensity, OtherVehicles[0].ImpactFactor";
  ASSERT_EQ(opening.Repairs.size(), 1u);
  EXPECT_EQ(opening.Repairs[0], (TDesignRepair{"Broken", NonFiniteRepair + fields}));
  ASSERT_EQ(messages.Texts.size(), 1u);
  // The message quotes the design name before the repair text, so find checks for that whole run.
  EXPECT_NE(messages.Texts[0].find("\"Broken\": " + std::string(NonFiniteRepair) + fields), std::string::npos)
      << messages.Texts[0];
  EXPECT_EQ(Data(0).SoilDensity(), 0.0);
  EXPECT_EQ(FProject.Design(0).OtherVehicle(0).ImpactFactor(), 0.0);
  EXPECT_EQ(Data(0).Status(), DesignStatus::Review);
  // The sound design in the same file keeps its status and its stored soil density of 20.
  EXPECT_EQ(Data(1).Status(), DesignStatus::Checked);
  EXPECT_EQ(Data(1).SoilDensity(), 20.0);

  // The project saves, and the design cannot be analysed until it is mended.
  EXPECT_EQ(FProject.Save(fs::path(FFile).replace_extension(".json.ppr"), NoWait), ProjectResult::Ok);
  // fs::path(FFile) is a copy, so FFile still names the .ppr file that TearDown deletes; this line
  // deletes the saved copy.
  fs::remove(fs::path(FFile).replace_extension(".json.ppr"));
  // The zero put in place of the NaN fails the input check, whose message gives the value and its
  // unit.
  EXPECT_EQ(CheckAnalysisInputs(FProject.Design(0)), "Soil density (0 kN/m\u00B3) must be greater than 0.");
}

TEST_F(LegacyProjectTest, SupportTypesStatusRailwayAndTexts) {
  TStoredDesign converted;  // support 7 (stored) is HS3 today; the status counts as stored 2
  converted.name = "A";
  converted.status = 1;
  converted.supportType = 7;
  converted.stSupportType = 7;
  TStoredDesign fresh;  // stored status 1 with nothing to convert: new
  fresh.name = "B";
  fresh.status = 1;
  TStoredDesign railway;
  railway.name = "C";
  // The stored 300A12 opens as the built-in 300LA, taking that load's description. The sleeper
  // length and dual tracks come from the record, and the design goes to review.
  railway.railway = {true, "300A12", 3, 2.75, true, 4.0};
  railway.controlling = "earth + 300-A-12 railway load";
  TStoredDesign unknownRailway;
  unknownRailway.name = "D";
  // An id with no current match leaves the railway load as created, with an empty id, and the
  // design still goes to review.
  unknownRailway.railway.id = "NOSUCH";
  TStoredDesign manyRanges;
  manyRanges.name = "E";
  // The stored count, not the list, decides how many ranges are read: 9 is capped at the five a
  // record holds, and -3 reads none.
  manyRanges.lists.construction = {{.id = "P", .ranges = {{1, 2}, {3, 4}}, .numFillRanges = 9},
                                   {.id = "Q", .ranges = {{1, 2}}, .numFillRanges = -3}};
  ASSERT_EQ(Open(ProjectFile(2, {converted, fresh, railway, unknownRailway, manyRanges})), ProjectResult::Ok);
  EXPECT_EQ(Data(0).SupportType(), SupportCode::HS3);
  EXPECT_EQ(Data(0).StSupportType(), SupportCode::HS3);
  EXPECT_EQ(Data(0).Status(), DesignStatus::Checked);
  EXPECT_EQ(Data(1).Status(), DesignStatus::New);
  EXPECT_EQ(Data(2).RailwayLoad().Id(), "300LA");
  EXPECT_EQ(Data(2).RailwayLoad().Description(), "300LA railway load");
  EXPECT_TRUE(Data(2).RailwayLoad().Consider());
  EXPECT_EQ(Data(2).RailwayLoad().SleeperLength(), 2.75);
  EXPECT_TRUE(Data(2).RailwayLoad().DualTracks());
  EXPECT_EQ(Data(2).Status(), DesignStatus::Review);
  EXPECT_EQ(Data(2).ControllingLoads(), "earth + 300LA railway load");
  EXPECT_EQ(Data(3).Status(), DesignStatus::Review);
  EXPECT_TRUE(Data(3).RailwayLoad().Id().empty());  // stays as created
  // Five ranges fit in the record; a negative count reads none.
  EXPECT_EQ(FProject.Design(4).ConstructionVehicle(0).NumFillRanges(), 5u);
  EXPECT_EQ(FProject.Design(4).ConstructionVehicle(1).NumFillRanges(), 0u);
}

TEST_F(LegacyProjectTest, TruncatedAndHostileFiles) {
  TStoredDesign d;
  d.liveTypes = {3};
  d.caseTypes = {2};
  d.lists.other = {{.id = "T44"}};
  const std::string whole = ProjectFile(3, {d, d});
  ASSERT_EQ(Open(whole), ProjectResult::Ok);
  // Prefixes of 7, 44, 81 and more bytes, every 37th length, all cut the file somewhere inside its
  // records.
  for (std::size_t size = 7; size < whole.size(); size += 37) {
    FProject.New();
    // A design is added first so that the empty project afterwards proves a failed read clears
    // what was there.
    FProject.AddDesign("Previous");
    ASSERT_EQ(Open(whole.substr(0, size)), ProjectResult::ReadError) << size;
    EXPECT_EQ(FProject.NumDesigns(), 0u) << size;  // left empty
    EXPECT_EQ(FProject.Details().Project(), "") << size;
  }
  // A count near 2^31 in a small file fails at once.
  TProjectFileWriter f(2);
  f.Details();
  f.Settings(3, 1, TRailway{});
  // A count of 2147483632 cannot fit in the bytes that follow, so the read fails without reserving
  // room for that many vehicles.
  f.W.I32(0x7FFFFFF0);  // standard vehicles of the settings
  EXPECT_EQ(Open(f.W.Bytes()), ProjectResult::ReadError);
  TProjectFileWriter g(1);
  g.Details();
  g.Settings(3, 1, TRailway{});
  g.Lists({});
  // 2147483647, the largest int32, as a count of designs in a signature 1 file.
  g.W.I32(0x7FFFFFFF);  // designs
  EXPECT_EQ(Open(g.W.Bytes()), ProjectResult::ReadError);

  // First byte 6 but an unknown signature: not a project file, the project untouched.
  FProject.New();
  FProject.AddDesign("Previous");
  std::string unknown = whole;
  // The six bytes after the first are replaced by a signature the reader does not know.
  unknown.replace(1, 6, "KRD230");
  EXPECT_EQ(Open(unknown), ProjectResult::NotProjectFile);
  // Unlike a read error, an unrecognised file leaves the open project as it was, with its one
  // design.
  EXPECT_EQ(FProject.NumDesigns(), 1u);
}

TEST_F(LegacyProjectTest, DamagedFilesOpenWithAWarning) {
  // What a damaged file still holds is opened, but never in silence: a
  // megabyte after the last design, or a count of designs below 0.
  TStoredDesign d;
  d.name = "Kept";
  TProjectFileWriter negative(3);
  negative.Details();
  negative.Settings(3, 1, TRailway{});
  negative.Lists({});
  // A negative count of designs is read as none, and the file opens with a warning rather than
  // failing.
  negative.W.I32(-3);  // designs
  const struct {
    const char* name;
    std::string bytes;
    std::size_t designs;
    std::string reason;
  } cases[] = {
      {"trailing megabyte", ProjectFile(3, {d}) + std::string(1 << 20, '\x5A'), 1,
       "1048576 bytes after the last design were not read"},
      {"one stray byte", ProjectFile(1, {d}) + "x", 1, "1 byte after the last design was not read"},
      {"negative count", negative.W.Bytes(), 0, "the number of designs is stored as -3, so no design was read"},
  };
  for (const auto& c : cases) {
    // Each case rewrites the file explicitly truncated, so the megabyte of the first case is gone
    // before the next.
    std::ofstream(FFile, std::ios::binary | std::ios::trunc) << c.bytes;
    test::TMessageRecorder messages;
    TUserMessagesScope scope(&messages);
    const TProjectOpening opening = FProject.OpenAndRepair(FFile, NoWait);
    ASSERT_EQ(opening.Result, ProjectResult::Ok) << c.name;
    EXPECT_EQ(FProject.NumDesigns(), c.designs) << c.name;
    // A damage warning is a repair with an empty design name, since it belongs to the file and not
    // to one design.
    EXPECT_EQ(opening.Repairs, (std::vector<TDesignRepair>{{"", c.reason, true}})) << c.name;
    ASSERT_EQ(messages.Texts.size(), 1u) << c.name;
    EXPECT_EQ(messages.Kinds[0], TMessageKind::Warning) << c.name;
    EXPECT_EQ(messages.Texts[0], "The project file may be damaged: " + c.reason + ". Please check the designs it holds.")
        << c.name;
  }
  // A whole file says nothing.
  std::ofstream(FFile, std::ios::binary | std::ios::trunc) << ProjectFile(2, {d});
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  // A whole file opened the same way yields no repair and no message.
  EXPECT_TRUE(FProject.OpenAndRepair(FFile, NoWait).Repairs.empty());
  EXPECT_TRUE(messages.Texts.empty());
}

TEST_F(LegacyProjectTest, ConvertedProjectsSaveAsJson) {
  TStoredDesign d;
  d.liveTypes = {3, 13};
  d.caseTypes = {2, 5};
  d.lists.construction = {{.id = "Dozer", .ranges = {{0.5, 1.0}}}};
  ASSERT_EQ(Open(ProjectFile(3, {d})), ProjectResult::Ok);
  // The copy keeps the converted project, so the reopened one is compared with the conversion and
  // not with the same object.
  const TProject converted = FProject;
  // Appending to the full name keeps the saved file apart from the .ppr that TearDown deletes; it
  // is removed by hand below.
  const fs::path json = FFile.string() + ".json.ppr";
  ASSERT_EQ(FProject.Save(json, NoWait), ProjectResult::Ok);
  TProject reopened;
  ASSERT_EQ(reopened.Open(json, NoWait), ProjectResult::Ok);
  EXPECT_EQ(reopened.Settings(), converted.Settings());
  ASSERT_EQ(reopened.NumDesigns(), 1u);
  EXPECT_EQ(reopened.Design(0), converted.Design(0));
  fs::remove(json);
}

}  // namespace
}  // namespace tovrane
