// Project files of the three older binary formats. The fixtures are laid out
// byte by byte below, record by record, with the offsets of each field.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>

#include "../cli/CliRun.h"
#include "TestSupport.h"
#include "calc/Analysis.h"
#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane {
namespace {

namespace fs = std::filesystem;

// Given to Open and Save as the wait callback, so any wait between file attempts returns at once.
void NoWait(int) {}

using TWriter = test::TPackedWriter;

// Values of the railway record written by Railway; a default instance is what Settings stores for
// the project settings.
struct TRailway {
  bool consider = false;
  std::string id = "300LA";
  int sleeperType = 2;
  double sleeperLength = 2.44;
  bool dualTracks = false;
  double trackSpacing = 3.0;
};

// Values of the 25-byte pressure record; Settings writes its own fixed record, so these reach
// design records only.
struct TPressure {
  bool consider = false;
  int pipelineType = 1;
  int dynamic = 1;
  double pw = 90.0, pt = 216.0;
};

// One entry of any of the three lists. Lists writes only the fields its list's record holds:
// passing and laneWidth go to standard records, impact and impactFactor to other and construction
// records, ranges and the count to construction records only.
struct TVehicle {
  std::string id;
  bool consider = true;
  bool passing = false;
  double laneWidth = 0.0;
  int impact = 1;
  double impactFactor = 1.0;
  std::vector<std::pair<double, double>> ranges;
  // INT32_MIN means no count was set, so Lists writes ranges.size(); any other value, even one
  // above five or below zero, is written as it stands.
  static constexpr int RangeCount = INT32_MIN;
  int numFillRanges = RangeCount;  // stored count; by default the number of ranges
};

struct TLists {
  std::vector<TVehicle> standard, other, construction;
};

// Fields that vary between the test designs; every other field of the design record is written by
// Design with fixed values.
struct TStoredDesign {
  std::string name = "D1";
  int status = 2;
  int supportType = 3;
  int stSupportType = 3;
  int standard = 1;
  double barrelSpacing = 0.229;  // m
  double soilDensity = 20.0;     // kN/m3
  TRailway railway;
  TPressure pressure;
  std::string controlling = "earth";
  TLists lists;
  std::vector<int> liveTypes;  // stored types of the live-load records
  std::vector<int> caseTypes;  // and of the load-case records
};

// Builds a project file byte by byte in the packed layout of a signature. From the offset
// comments, Bool takes one byte, I32 four, F64 eight and Str(s, n) n + 1 bytes: a 15-character
// string at 0 puts the next field at 16. Callers write in file order: Details, Settings, Lists,
// the design count, then each Design.
class TProjectFileWriter {
 public:
  explicit TProjectFileWriter(int signature) : FSignature(signature) {
    // The tests build writers for signatures 1 to 3 only, each picking a six-character header.
    static const char* names[] = {"", "KRD200", "KRD210", "KRD220"};
    W.Str(names[signature], 6);
  }

  // The details record; the first test expects the single Windows-1252 accented byte back as
  // Descripción.
  void Details() {
    const std::size_t start = W.Size();
    W.Str("J-17", 15)                      // 0 job number
        .Str("20050301T000000", 15)        // 16 modified on
        .Str("Designer", 50)               // 32
        .Str("Company", 50)                // 83
        .Str("Client", 50)                 // 134
        .Str("Old project", 50)            // 185
        .Str("Descripci\xF3n", 50)         // 236 (Windows-1252 o acute)
        .Str("Notes", 255);                // 287
    // 543 is the sum of the widths: 2 x 16 + 5 x 51 + 256.
    W.Expect(start, 543);
  }

  void Railway(const TRailway& r) {
    const std::size_t start = W.Size();
    W.Bool(r.consider).Str(r.id, 20).Str("stored description", 255).I32(r.sleeperType).F64(r.sleeperLength)
        .Bool(r.dualTracks).F64(r.trackSpacing);
    // 299 = 1 + 21 + 256 + 4 + 8 + 1 + 8.
    W.Expect(start, 299);
  }
  // The first test reads 12.5 back as the settings' surcharge pressure and the point load's second
  // double, 400, as its dimension B.
  void Surcharge() { W.Bool(true).I32(1).F64(12.5); }                                   // 13 bytes
  void PointLoad() { W.Bool(false).I32(2).F64(300).F64(400).F64(25.0).F64(1.3); }       // 37 bytes
  // 25 bytes: 1 + 4 + 4 + 8 + 8.
  void Pressure(const TPressure& p) { W.Bool(p.consider).I32(p.pipelineType).I32(p.dynamic).F64(p.pw).F64(p.pt); }

  // Writes the 500-byte settings record. Only the support type, standard and railway vary; the
  // first test reads the fixed values back.
  void Settings(int supportType, int standard, const TRailway& railway) {
    const std::size_t start = W.Size();
    W.I32(2).I32(1).I32(2).I32(4).I32(2)  // application, joint, orientation, condition, soil
        .F64(18.0).F64(0.15).F64(0.0)       // 20 density, 28 Ku, 36 cohesion
        .I32(1).F64(1.0).I32(1)             // 44 foundation, 48 settlement ratio, 56 fill as
        .I32(supportType).I32(standard)     // 60, 64
        .Bool(false);                       // 68 SM1600
    // 69 = five ints (20) + three doubles (24) + 4 + 8 + 4 + 4 + 4 + the SM1600 byte.
    Railway(railway);                       // 69
    Surcharge();                            // 368
    PointLoad();                            // 381
    W.Bool(true);                           // 418 weight of internal water
    // Type 2 with test pressure 250: the first test finds this as the settings' pumped load.
    Pressure(TPressure{false, 2, 1, 100.0, 250.0});  // 419
    W.I32(2).I32(1);                        // 444, 448 distributions
    for (double b : {1.1, 1.2, 1.3, 1.4, 1.5, 1.6}) W.F64(b);  // 452
    W.Expect(start, 500);
  }

  // Writes the three vehicle lists, each as an I32 count followed by fixed-size records of 288,
  // 290 and 374 bytes. The same layout serves the settings and every design.
  void Lists(const TLists& l) {
    W.I32(static_cast<std::int32_t>(l.standard.size()));
    for (const auto& v : l.standard) {
      const std::size_t start = W.Size();
      W.Bool(v.consider).Str(v.id, 20).Str("old description", 255).Bool(true).Bool(v.passing).F64(v.laneWidth);
      W.Expect(start, 288);
    }
    W.I32(static_cast<std::int32_t>(l.other.size()));
    for (const auto& v : l.other) {
      const std::size_t start = W.Size();
      W.Bool(v.consider).Str(v.id, 20).Str("other " + v.id, 255).I32(v.impact).F64(v.impactFactor);
      W.Expect(start, 290);
    }
    W.I32(static_cast<std::int32_t>(l.construction.size()));
    for (const auto& v : l.construction) {
      const std::size_t start = W.Size();
      W.Bool(v.consider).Str(v.id, 20).Str("plant " + v.id, 255).I32(v.impact).F64(v.impactFactor);
      // The count is written even when it disagrees with the five pairs that follow, so tests can
      // store counts above five or below zero.
      W.I32(v.numFillRanges != TVehicle::RangeCount ? v.numFillRanges : static_cast<std::int32_t>(v.ranges.size()));  // 290
      // Five lower/upper pairs always fill the record, with zeros for missing pairs: 294 + 5 x 16
      // = 374.
      for (std::size_t i = 0; i < 5; ++i) {                                                          // 294
        W.F64(i < v.ranges.size() ? v.ranges[i].first : 0.0).F64(i < v.ranges.size() ? v.ranges[i].second : 0.0);
      }
      W.Expect(start, 374);
    }
  }

  // Writes one design: a 903-byte main record, the design's vehicle lists, nine earth-load values,
  // live-load and load-case records in the signature's layout, then four values for each of six
  // quantity zones.
  void Design(const TStoredDesign& d) {
    const std::size_t start = W.Size();
    W.Str(d.name, 20).I32(d.status)                              // 0, 21
        .I32(1).I32(3).I32(1200).I32(1372).I32(73).I32(1550)      // 25 application .. 45 socket
        .Bool(false).I32(2).F64(d.barrelSpacing).F64(51.0)        // 49 barrels, 50, 54 spacing (m), 62
        .I32(3).I32(1).I32(1).F64(d.soilDensity).F64(0.11).F64(0.0)  // 70 orientation .. 98 cohesion
        .I32(1).F64(1.0).F64(1.829).F64(1.829).I32(1)             // 106 .. 134 fill as
        .F64(2.0).F64(2.0).F64(0.96).F64(0.7).F64(4.0)            // 138 fill .. 170 slope
        .I32(d.supportType).F64(2.0).I32(d.standard).Bool(false);  // 178, 182, 190, 194
    Railway(d.railway);                                          // 195
    Surcharge();                                                 // 494
    PointLoad();                                                 // 507
    W.Bool(false);                                               // 544
    Pressure(d.pressure);                                        // 545
    // From 570 come the controlling text at 599 and fixed results. The first test reads the double
    // at 805 as test crack load 69, the int at 817 as reserve capacity 4 and the int at 822 as
    // construction class 2.
    W.I32(1).I32(1).F64(8.85).F64(20.58).Bool(true).I32(3)       // 570 .. 595 worst case
        .Str(d.controlling, 100).Str("Tc = 66.0 kN/m", 100)      // 599, 700
        .I32(2).F64(69.0).I32(-1).I32(4)                         // 801 class .. 817 reserve
        .Bool(false).I32(2).Bool(false).I32(d.stSupportType)     // 821 .. 827
        .F64(2.0).F64(6.4).F64(0.0);                             // 831, 839, 847
    for (double b : {1.2, 1.2, 1.2, 1.5, 1.5, 1.0}) W.F64(b);    // 855
    W.Expect(start, 903);
    Lists(d.lists);
    // One earth-load record holding 1.5 to 13.5; the first test reads the last value, 13.5, as its
    // Cn.
    W.I32(1);  // earth loads
    for (int i = 1; i <= 9; ++i) W.F64(i * 1.5);
    W.I32(static_cast<std::int32_t>(d.liveTypes.size()));
    // Each record starts with its stored type. Signature 1 uses 116 bytes, with the wheel Wq as
    // the fourth value from offset 44 (10 + 3 = 13). Later signatures add two flags, then sixteen
    // wheel and UDL values ending at 16 and a total of 33.3.
    for (int t : d.liveTypes) {
      const std::size_t start2 = W.Size();
      W.I32(t);
      if (FSignature == 1) {
        for (int i = 0; i < 4; ++i) W.F64(1.0 + i);  // 4 L1, L2, A, Al
        W.F64(1.25);                                 // 36 impact
        for (int i = 0; i < 4; ++i) W.F64(10.0 + i);  // 44 Q, S, Le, Wq
        for (int i = 0; i < 5; ++i) W.F64(20.0 + i);  // 76 lane loading
        W.Expect(start2, 116);
      } else {
        W.Bool(true).Bool(false).F64(1.25);                // 4, 5, 6
        for (int i = 0; i < 16; ++i) W.F64(1.0 + i);        // 14 wheel, 78 UDL
        for (int i = 0; i < 5; ++i) W.F64(20.0 + i);        // 142 lane
        W.F64(33.3);                                        // 182 total
        W.Expect(start2, 190);
      }
    }
    W.I32(static_cast<std::int32_t>(d.caseTypes.size()));
    for (int t : d.caseTypes) {
      const std::size_t start2 = W.Size();
      W.I32(t);
      // Only signatures 2 and 3 store this flag at offset 4, which the result test reads as
      // Passing; records are 48 or 49 bytes.
      if (FSignature != 1) W.Bool(true);
      W.F64(2.0).F64(32.4).F64(5.3).F64(0.0).F64(37.7).I32(1);
      W.Expect(start2, FSignature == 1 ? 48u : 49u);
    }
    // For zone 6 this writes 6, 1.2, 3.0, 4.5; the first test reads the fourth value as the loose
    // quantity.
    for (int zone = 1; zone <= 6; ++zone) W.F64(zone).F64(1.2).F64(0.5 * zone).F64(0.75 * zone);
  }

  TWriter W;

 private:
  // Chooses the live-load and load-case layouts in Design; 1 selects the shorter ones.
  int FSignature;
};

// A whole file: details, settings (support 3, standard 1), no settings vehicles, the designs.
std::string ProjectFile(int signature, const std::vector<TStoredDesign>& designs, int settingsStandard = 1,
                        const TLists& settingsLists = {}) {
  // The settings get support 3 and a default railway; their vehicle lists default to empty.
  TProjectFileWriter f(signature);
  f.Details();
  f.Settings(3, settingsStandard, TRailway{});
  f.Lists(settingsLists);
  f.W.I32(static_cast<std::int32_t>(designs.size()));
  for (const auto& d : designs) f.Design(d);
  return f.W.Bytes();
}

// Each test writes to a temporary file named after the test, so tests never share a file; TearDown
// deletes it.
class LegacyProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFile = fs::temp_directory_path() /
            ("tovrane-krd-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ppr");
  }
  void TearDown() override { fs::remove(FFile); }
  // Overwrites the file with the given bytes and opens it into the fixture's project, returning
  // the open result.
  int Open(const std::string& bytes) {
    std::ofstream(FFile, std::ios::binary) << bytes;
    return FProject.Open(FFile, NoWait);
  }
  // The stored data of design i, in file order.
  const TDesignData& Data(std::size_t i) const { return FProject.Design(i).Data(); }

  fs::path FFile;
  TProject FProject;
};

// One design opened in each of the three layouts; with no result records, the files differ only in
// their header.
TEST_F(LegacyProjectTest, DetailsSettingsAndAPlainDesign) {
  for (int signature : {1, 2, 3}) {
    TStoredDesign d;
    // Stored type 1 with pressures 95 and 240 becomes the design's gravity load, considered, with
    // test pressure 240. The pumped load shows 90 and 216.
    d.pressure = TPressure{false, 1, 1, 95.0, 240.0};  // gravity, stored not considered
    ASSERT_EQ(Open(ProjectFile(signature, {d})), ProjectResult::Ok) << signature;
    EXPECT_EQ(FProject.Details().JobNumber(), "J-17");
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
    EXPECT_EQ(s.GravityPipelinePressureLoad().TestPressure(), 216.0);

    ASSERT_EQ(FProject.NumDesigns(), 1u);
    const TDesign& design = FProject.Design(0);
    const TDesignData& data = design.Data();
    EXPECT_EQ(data.Status(), DesignStatus::Checked);  // stored 2 opens as checked
    EXPECT_EQ(data.BarrelSpacing(), 229.0);           // 0.229 m
    EXPECT_EQ(data.TrenchWidth(), 1.829);
    EXPECT_EQ(data.ControllingLoads(), "earth");
    EXPECT_EQ(data.TestCrackLoad(), 69.0);
    EXPECT_EQ(data.ReserveCapacity(), 4);
    EXPECT_EQ(data.StPipeLoadClass(), 2);
    // The fourth of the design's bulking factors 1.2, 1.2, 1.2, 1.5, 1.5, 1.0.
    EXPECT_EQ(data.BulkingFactor(4), 1.5);
    EXPECT_EQ(data.EffectiveHeightOfFill(), 0.0);
    EXPECT_TRUE(data.GravityPipelinePressureLoad().Consider());
    EXPECT_EQ(data.GravityPipelinePressureLoad().TestPressure(), 240.0);
    EXPECT_FALSE(data.PumpedPipelinePressureLoad().Consider());
    EXPECT_EQ(data.PumpedPipelinePressureLoad().WorkingPressure(), 90.0);
    EXPECT_EQ(data.PumpedPipelinePressureLoad().TestPressure(), 216.0);
    ASSERT_EQ(design.NumEarthLoads(), 1u);
    EXPECT_EQ(design.EarthLoad(0).Cn(), 13.5);
    EXPECT_EQ(design.Quantities(6).Loose(), 4.5);
    EXPECT_EQ(design.NumStandardVehicles(), 5u);  // the Australian list, none considered
  }
}

TEST_F(LegacyProjectTest, ResultRecordsOfEachSignature) {
  TStoredDesign d;
  d.liveTypes = {0, 3, 13};  // 0 skipped; 13 is the M1600 of today (16)
  d.caseTypes = {2, 24};     // 24 and 25 changed places
  ASSERT_EQ(Open(ProjectFile(1, {d})), ProjectResult::Ok);
  const TDesign& old = FProject.Design(0);
  // The type 0 record is dropped, leaving two; LiveLoad(1) is the one stored as 13.
  ASSERT_EQ(old.NumLiveLoads(), 2u);
  EXPECT_EQ(old.LiveLoad(1).LcType(), 16);
  EXPECT_EQ(old.LiveLoad(1).Impact(), 1.25);
  // 10 + 3, the fourth of the values written at offset 44 in the oldest layout.
  EXPECT_EQ(old.LiveLoad(1).WheelData().Wq(), 13.0);
  EXPECT_EQ(old.LiveLoad(1).TotalWq(), 13.0);  // the wheel Wq
  EXPECT_FALSE(old.LiveLoad(1).Udl());
  // The fifth lane-loading value, 20 + 4.
  EXPECT_EQ(old.LiveLoad(1).NzLaneLoading().LlWq(), 24.0);
  ASSERT_EQ(old.NumLoadCases(), 2u);
  EXPECT_EQ(old.LoadCase(1).LcType(), 25);
  EXPECT_EQ(old.LoadCase(1).Tc(), 37.7);
  EXPECT_FALSE(old.LoadCase(1).Passing());
  EXPECT_EQ(old.Data().Status(), DesignStatus::Review);  // types were renumbered

  // Signature 2 adds the UDL and passing flags, both written true, and stores a total Wq of 33.3
  // instead of taking the wheel Wq.
  ASSERT_EQ(Open(ProjectFile(2, {d})), ProjectResult::Ok);
  const TDesign& newer = FProject.Design(0);
  EXPECT_TRUE(newer.LiveLoad(0).Udl());
  // The sixteenth wheel and UDL value, 1 + 15.
  EXPECT_EQ(newer.LiveLoad(0).UdlData().Wq(), 16.0);
  EXPECT_EQ(newer.LiveLoad(0).TotalWq(), 33.3);
  EXPECT_TRUE(newer.LoadCase(0).Passing());
  EXPECT_EQ(newer.LoadCase(0).Tovrane(), 1);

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
  // Two pairs, stored with a count of 2 taken from the ranges.
  au.lists.construction = {{.id = "Dozer", .ranges = {{0.5, 1.0}, {1.5, 2.0}}}};
  ASSERT_EQ(Open(ProjectFile(3, {nz, au}, 4)), ProjectResult::Ok);

  EXPECT_EQ(FProject.Settings().Data().Standard(), StandardCode::NewZealand);
  // The settings list was stored empty, yet three standard vehicles come back, the first with the
  // id HN-85%.
  ASSERT_EQ(FProject.Settings().NumStandardVehicles(), 3u);
  EXPECT_EQ(FProject.Settings().StandardVehicle(0).Id(), "HN-85%");
  EXPECT_EQ(FProject.Settings().NumOtherVehicles(), 0u);  // vehicles belong to their designs

  ASSERT_EQ(FProject.NumDesigns(), 2u);
  EXPECT_EQ(Data(0).Name(), "NZ");  // file order
  EXPECT_EQ(Data(0).Standard(), StandardCode::NewZealand);
  EXPECT_TRUE(FProject.Design(0).StandardVehicle(0).Consider());  // HN85 -> HN-85%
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
  EXPECT_EQ(a.StandardVehicle(5).Id(), "W7(AUSTROADS)");
  EXPECT_TRUE(a.StandardVehicle(5).Consider());
  // The heavy load platforms keep their plain ids: a considered HLP400 stays considered.
  EXPECT_EQ(a.StandardVehicle(4).Id(), "HLP400");
  EXPECT_TRUE(a.StandardVehicle(4).Consider());
  ASSERT_EQ(a.NumOtherVehicles(), 2u);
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
  broken.status = 2;  // stored 2: checked
  // Written at offset 82 of the first design record; its other vehicle holds the infinite impact
  // factor.
  broken.soilDensity = std::numeric_limits<double>::quiet_NaN();
  broken.lists.other = {{.id = "T44", .impact = 4, .impactFactor = std::numeric_limits<double>::infinity()}};
  TStoredDesign fine;
  fine.name = "Fine";
  fine.status = 2;
  std::ofstream(FFile, std::ios::binary) << ProjectFile(3, {broken, fine});
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  const TProjectOpening opening = FProject.OpenAndRepair(FFile, NoWait);
  ASSERT_EQ(opening.Result, ProjectResult::Ok);

  const std::string fields = "Data.SoilDensity, OtherVehicles[0].ImpactFactor";
  ASSERT_EQ(opening.Repairs.size(), 1u);
  // One entry for the broken design naming both fields in this order; Fine adds none.
  EXPECT_EQ(opening.Repairs[0], (TDesignRepair{"Broken", NonFiniteRepair + fields}));
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_NE(messages.Texts[0].find("\"Broken\": " + std::string(NonFiniteRepair) + fields), std::string::npos)
      << messages.Texts[0];
  EXPECT_EQ(Data(0).SoilDensity(), 0.0);
  EXPECT_EQ(FProject.Design(0).OtherVehicle(0).ImpactFactor(), 0.0);
  EXPECT_EQ(Data(0).Status(), DesignStatus::Review);
  EXPECT_EQ(Data(1).Status(), DesignStatus::Checked);
  EXPECT_EQ(Data(1).SoilDensity(), 20.0);

  // The project saves, and the design cannot be analysed until it is mended.
  EXPECT_EQ(FProject.Save(fs::path(FFile).replace_extension(".json.ppr"), NoWait), ProjectResult::Ok);
  fs::remove(fs::path(FFile).replace_extension(".json.ppr"));
  // The zero left in place of the NaN is what blocks the analysis; the save does not.
  EXPECT_EQ(CheckAnalysisInputs(FProject.Design(0)), "SoilDensity (0) must be greater than 0.");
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
  // Stored id 300A12 opens as 300LA with the built-in description, and its name in the controlling
  // text is rewritten; both changes mark the design for review.
  railway.railway = {true, "300A12", 3, 2.75, true, 4.0};
  railway.controlling = "earth + 300-A-12 railway load";
  TStoredDesign unknownRailway;
  unknownRailway.name = "D";
  // An id with no match leaves the railway id empty and also marks review.
  unknownRailway.railway.id = "NOSUCH";
  TStoredDesign manyRanges;
  manyRanges.name = "E";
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

// The whole two-design file opens; every prefix from 7 bytes, in 37-byte steps, must then fail.
TEST_F(LegacyProjectTest, TruncatedAndHostileFiles) {
  TStoredDesign d;
  d.liveTypes = {3};
  d.caseTypes = {2};
  d.lists.other = {{.id = "T44"}};
  const std::string whole = ProjectFile(3, {d, d});
  ASSERT_EQ(Open(whole), ProjectResult::Ok);
  for (std::size_t size = 7; size < whole.size(); size += 37) {
    // A design added before each failed open shows that a truncated file leaves the project empty,
    // not partly read and not as it was.
    FProject.New();
    FProject.AddDesign("Previous");
    ASSERT_EQ(Open(whole.substr(0, size)), ProjectResult::ReadError) << size;
    EXPECT_EQ(FProject.NumDesigns(), 0u) << size;  // left empty
    EXPECT_EQ(FProject.Details().Project(), "") << size;
  }
  // A count near 2^31 in a small file fails at once.
  TProjectFileWriter f(2);
  f.Details();
  f.Settings(3, 1, TRailway{});
  f.W.I32(0x7FFFFFF0);  // standard vehicles of the settings
  EXPECT_EQ(Open(f.W.Bytes()), ProjectResult::ReadError);
  TProjectFileWriter g(1);
  g.Details();
  g.Settings(3, 1, TRailway{});
  g.Lists({});
  // The oldest layout with a design count of 2^31 - 1 and nothing after it.
  g.W.I32(0x7FFFFFFF);  // designs
  EXPECT_EQ(Open(g.W.Bytes()), ProjectResult::ReadError);

  // First byte 6 but an unknown signature: not a project file, the project untouched.
  FProject.New();
  FProject.AddDesign("Previous");
  // The length byte 6 stays and only the header text changes; unlike truncation, this result
  // leaves the previous project in place.
  std::string unknown = whole;
  unknown.replace(1, 6, "KRD230");
  EXPECT_EQ(Open(unknown), ProjectResult::NotProjectFile);
  EXPECT_EQ(FProject.NumDesigns(), 1u);
}

// A converted project saved as JSON and reopened must give equal settings and designs; the copy
// holds the state before the save.
TEST_F(LegacyProjectTest, ConvertedProjectsSaveAsJson) {
  TStoredDesign d;
  d.liveTypes = {3, 13};
  d.caseTypes = {2, 5};
  d.lists.construction = {{.id = "Dozer", .ranges = {{0.5, 1.0}}}};
  ASSERT_EQ(Open(ProjectFile(3, {d})), ProjectResult::Ok);
  const TProject converted = FProject;
  const fs::path json = FFile.string() + ".json.ppr";
  ASSERT_EQ(FProject.Save(json, NoWait), ProjectResult::Ok);
  TProject reopened;
  ASSERT_EQ(reopened.Open(json, NoWait), ProjectResult::Ok);
  EXPECT_EQ(reopened.Settings(), converted.Settings());
  ASSERT_EQ(reopened.NumDesigns(), 1u);
  EXPECT_EQ(reopened.Design(0), converted.Design(0));
  fs::remove(json);
}

// Converts a binary project to JSON on the command line. W80 in the stored list is converted and
// so marked for review; Plain is not. The JSON designs must equal those opened from the binary
// file.
TEST_F(LegacyProjectTest, ConvertCommand) {
  TStoredDesign w80;
  w80.name = "Old W80";
  w80.lists.standard = {{.id = "W80"}};  // converted: marked for review
  TStoredDesign plain;
  plain.name = "Plain";
  std::ofstream(FFile, std::ios::binary) << ProjectFile(3, {w80, plain});
  const fs::path json = FFile.string() + ".converted.ppr";
  const TRun run = RunCli("convert " + FFile.string() + " " + json.string());
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("2 designs converted, 1 marked for review"), std::string::npos) << run.out;
  TProject fromBinary;
  ASSERT_EQ(fromBinary.Open(FFile, NoWait), ProjectResult::Ok);
  TProject fromJson;
  ASSERT_EQ(fromJson.Open(json, NoWait), ProjectResult::Ok);
  ASSERT_EQ(fromJson.NumDesigns(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(fromJson.Design(i), fromBinary.Design(i)) << i;
  }
  // A single argument gives status 2; an input file that cannot be opened gives status 1.
  EXPECT_EQ(RunCli("convert " + json.string()).status, 2);
  EXPECT_EQ(RunCli("convert /nonexistent.ppr " + json.string()).status, 1);
  fs::remove(json);
}

}  // namespace
}  // namespace tovrane
