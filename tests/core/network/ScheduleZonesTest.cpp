// The schedule an engineer signs: pipes zoned by name and by the road they
// run beside, each with its own template's class; the engineer's choices per
// pipe; what to order; the checks of the levels; the levels a file gives at
// the crown; the construction vehicles' least covers.
#include <gtest/gtest.h>

#include <cmath>

#include "RoadNetworkXml.h"
#include "ScheduleByHand.h"
#include "calc/ConstructionGraph.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/ScheduleTable.h"
#include "network/ScheduleZones.h"
#include "rules/InstallationPageRules.h"
#include "sheets/FillHeightTable.h"
#include "sheets/ResultTexts.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

const TScheduleRow& RowNamed(const TSchedule& schedule, const std::string& name) {
  for (const TScheduleRow& row : schedule.Rows) {
    if (row.Name == name) return row;
  }
  throw std::out_of_range("no row " + name);
}

bool Says(const std::vector<std::string>& notes, const std::string& part) {
  for (const std::string& note : notes) {
    if (note.find(part) != std::string::npos) return true;
  }
  return false;
}

class ScheduleZones : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::GetInstance().LoadSystemLibrary();
    ASSERT_EQ(FSample.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FRoad = Design("Culvert under road");
    FEmbankment = Design("Embankment outlet");
    FSewer = Design("Sewer main");
  }
  TDesign Design(const char* name) { return FSample.Design(static_cast<std::size_t>(FSample.FindDesign(name))); }

  TSchedule Schedule(const TNetworkFile& file, const std::vector<const TDesign*>& templates, const TScheduleSetup& setup) {
    const TScheduleGround ground(file, "");
    return ComputeSchedule(file, ground, FRoad, templates, setup);
  }

  TProject FSample;
  TDesign FRoad, FEmbankment, FSewer;
};

TEST_F(ScheduleZones, PipesBesideTheRoadTakeItsTemplateAndTheirClassIsThatOfADesignMadeByHand) {
  const TNetworkFile file = ReadLandXmlText(RoadFile({
      PipeBetween("Cross", -20, 50, 20, 50),  // across the straight
      PipeBetween("Near", 8, 10, 8, 40),      // 8 m beside it
      PipeBetween("Far", 30, 10, 30, 40),     // 30 m away
      // 9.4 m outside the arc at its nearest (59.4 m from its centre), 24 m
      // from the chord an arc taken the wrong way round, or as a chord, would give.
      PipeBetween("Arc", 8, 142, 2, 148),
  }));
  ASSERT_EQ(file.Alignments.size(), 1u);
  TScheduleSetup setup;
  setup.Zones = {{"Road", "Embankment outlet", {}, "Main Rd", 10.0}};
  const TSchedule schedule = Schedule(file, {&FEmbankment}, setup);
  for (const char* name : {"Cross", "Near", "Arc"}) {
    const TScheduleRow& row = RowNamed(schedule, name);
    EXPECT_EQ(row.Zone, "Road") << name;
    EXPECT_EQ(row.Template, "Embankment outlet") << name;
  }
  EXPECT_EQ(RowNamed(schedule, "Far").Zone, "");
  EXPECT_EQ(RowNamed(schedule, "Far").Template, "Culvert under road");
  // Each class that of its own template made by hand at its governing cover.
  for (const TScheduleRow& row : schedule.Rows) {
    ASSERT_TRUE(row.HasClass) << row.Name << ": " << row.NotScheduled;
    const TDesign& templ = row.Zone.empty() ? FRoad : FEmbankment;
    const TDesign design = DesignByHand(templ, row.NominalDiameter, row.GoverningCover);
    EXPECT_EQ(row.PipeLoadClass, design.Data().PipeLoadClass()) << row.Name;
    EXPECT_NEAR(row.Tc, design.LoadCase(static_cast<std::size_t>(design.Data().WorstLoadCase())).Tc(), 1e-9) << row.Name;
  }
  // Totals by template: one line for each, as the rows are of one size and class each.
  std::vector<std::string> templates;
  for (const TScheduleTotal& total : schedule.Totals) templates.push_back(total.Template);
  EXPECT_NE(std::find(templates.begin(), templates.end(), "Embankment outlet"), templates.end());
  EXPECT_NE(std::find(templates.begin(), templates.end(), "Culvert under road"), templates.end());

  // Two zones claim "Near": the template that needs the higher class is scheduled, and said.
  setup.Zones.push_back({"Sewer", "Sewer main", {{"", "Near"}}, "", NotGiven});
  const TSchedule both = Schedule(file, {&FEmbankment, &FSewer}, setup);
  const TScheduleRow& near = RowNamed(both, "Near");
  const int embankment = DesignByHand(FEmbankment, 600, near.GoverningCover).Data().PipeLoadClass();
  const int sewer = DesignByHand(FSewer, 600, near.GoverningCover).Data().PipeLoadClass();
  EXPECT_EQ(near.PipeLoadClass, std::max(embankment, sewer));
  EXPECT_TRUE(Says(near.Notes, "in the zones \"Road\", \"Sewer\": ")) << ScheduleRemarks(near, false);
  EXPECT_TRUE(Says(near.Notes, "that of \"" + near.Zone + "\" (template \"" + near.Template + "\")"))
      << ScheduleRemarks(near, false);

  // A road the file does not have is a choice to make again.
  setup.Zones = {{"Road", "Embankment outlet", {}, "Ring Rd", 10.0}};
  EXPECT_THROW(Schedule(file, {&FEmbankment}, setup), EScheduleChoice);
}

TEST_F(ScheduleZones, SpiralsAreFollowedAndRoadsThatCannotBeReadAreSaid) {
  // A clothoid north from (0, 0), 100 m long from a straight to a radius of
  // 100 m, turning right: A^2 = RL = 10,000, so it ends at x = L - L^5/(40 A^4)
  // + L^9/(3456 A^8) = 97.529 m along and y = L^3/(6 A^2) - L^7/(336 A^6) +
  // L^11/(42240 A^10) = 16.372 m to the east; at 45 and 55 m along it is 1.52
  // and 2.77 m east. A pipe at easting -7 from northing 45 to 55 is 8.5 to 9.8 m
  // from it, but 14.5 m and more from its chord.
  const std::string spiral =
      "<Alignment name=\"Ramp\"><CoordGeom><Spiral length=\"100\" radiusStart=\"INF\" radiusEnd=\"100\" rot=\"cw\" "
      "spiType=\"clothoid\"><Start>0 0</Start><PI>66.67 0</PI><End>97.529 16.372</End></Spiral></CoordGeom>"
      "<CrossSects><CrossSect sta=\"0\"/></CrossSects></Alignment>";
  const TNetworkFile file = ReadLandXmlText(RoadFile({PipeBetween("Beside", -7, 45, -7, 55)}, "", spiral));
  ASSERT_EQ(file.Alignments.size(), 1u) << (file.Notes.empty() ? "" : file.Notes.back());
  TScheduleSetup setup;
  setup.Zones = {{"Ramp", "Embankment outlet", {}, "Ramp", 10.0}};
  EXPECT_EQ(Schedule(file, {&FEmbankment}, setup).Rows.at(0).Zone, "Ramp");
  setup.Zones[0].Offset = 8.0;
  EXPECT_EQ(Schedule(file, {&FEmbankment}, setup).Rows.at(0).Zone, "");

  // A road given by references to the file's points is left out, and a zone on it says why.
  const std::string byReference = "<Alignment name=\"Ref Rd\"><CoordGeom><Line><Start pntRef=\"1\"/><End>100 0</End>"
                                  "</Line></CoordGeom></Alignment>";
  const TNetworkFile referenced = ReadLandXmlText(RoadFile({PipeBetween("P", 0, 0, 0, 30)}, "", byReference));
  setup.Zones = {{"Ref", "Embankment outlet", {}, "Ref Rd", 10.0}};
  try {
    Schedule(referenced, {&FEmbankment}, setup);
    ADD_FAILURE();
  } catch (const EScheduleChoice& e) {
    EXPECT_NE(std::string(e.what()).find("which could not be read: The alignment \"Ref Rd\" is left out: a point of its "
                                         "geometry is a reference to the file's points (pntRef), which are not read."),
              std::string::npos)
        << e.what();
  }
}

TEST_F(ScheduleZones, APipeTakesItsTemplatesWiderTrench) {
  // The sewer template (DN 600) in a trench of 2.4 m, wider than the one
  // recommended for it: a DN 600 pipe is analysed in 2.4 m, and its class is
  // that of the template made by hand in that trench, its test load more than
  // in the recommended one; a DN 900 pipe in the width recommended for it and
  // as much more.
  TDesign wide = FSewer;
  wide.Data().SetTrenchWidth(2.4);
  const double extra = 2.4 - RecommendedTrenchWidthFor(FSewer.Data());
  ASSERT_GT(extra, 0.5);
  EXPECT_NEAR(TrenchWidthBeyondRecommended(wide.Data()), extra, 5e-4);
  const TDesign larger = ScheduleDesignFor(wide, 900);
  EXPECT_NEAR(larger.Data().TrenchWidth(), RecommendedTrenchWidthFor(ScheduleDesignFor(FSewer, 900).Data()) + extra, 5e-4);
  const TNetworkFile file = ReadNetworkCsvText("pipe,id,length,start,end\nA,600,20,3.0,3.0\n");
  const TScheduleGround ground(file, "");
  const TScheduleRow row = ComputeSchedule(file, ground, wide, {}, TScheduleSetup{}).Rows.at(0);
  const TDesign byHand = DesignByHand(wide, 600, 3.0);
  ASSERT_NEAR(byHand.Data().TrenchWidth(), 2.4, 5e-4);
  EXPECT_EQ(row.PipeLoadClass, byHand.Data().PipeLoadClass());
  EXPECT_NEAR(row.Tc, byHand.LoadCase(static_cast<std::size_t>(byHand.Data().WorstLoadCase())).Tc(), 1e-9);
  EXPECT_GT(row.Tc, ComputeSchedule(file, ground, FSewer, {}, TScheduleSetup{}).Rows.at(0).Tc);
}

TEST_F(ScheduleZones, TheEngineersChoicesForSinglePipes) {
  const TNetworkFile file = ReadLandXmlText(RoadFile({PipeBetween("Plastic", 30, 10, 30, 40), PipeBetween("Far", 40, 10, 40, 40),
                                                      PipeBetween("Smaller", 50, 10, 50, 40)}));
  TScheduleSetup setup;
  EXPECT_EQ(RowNamed(Schedule(file, {}, setup), "Plastic").NotScheduled,
            "its material, \"PVC\", is not concrete: only concrete pipes are scheduled");
  setup.Choices = ReadPipeChoicesCsv("pipe,material,nominal diameter (mm)\nPlastic,concrete,\nFar,skip,\nSmaller,,450\nGone,skip,\n");
  const TSchedule schedule = Schedule(file, {}, setup);
  const TScheduleRow& plastic = RowNamed(schedule, "Plastic");
  EXPECT_TRUE(plastic.HasClass);
  EXPECT_TRUE(Says(plastic.Notes, "material \"PVC\" scheduled as concrete by the engineer's choice"));
  EXPECT_EQ(RowNamed(schedule, "Far").NotScheduled, "left out by the engineer's choice");
  // DN 450 of the rubber ring joint tables: a bore of 458 mm below the 600 designed.
  const TScheduleRow& smaller = RowNamed(schedule, "Smaller");
  EXPECT_EQ(smaller.NominalDiameter, 450);
  EXPECT_TRUE(Says(smaller.Notes, "DN 450 by the engineer's choice: its inside diameter (458 mm) is below the designed 600 mm"));
  EXPECT_TRUE(Says(schedule.Notes, "\"Gone\""));
}

TEST_F(ScheduleZones, OrderQuantitiesLevelChecksAndCrownLevels) {
  // "Cross": 40 m between centres, falling 0.1 m, manholes of 1.2 m: from
  // face to face 38.8 m in plan, along the fall hypot(40, 0.1) x 38.8 / 40 =
  // 38.80012 m, 15.9 units of 2.44 m: 16.
  const std::string crown =
      R"(<Feature code="IM_pipe"><Property label="elevType" value="crown"/></Feature>)";
  const std::string surface =
      R"(<Surfaces><Surface name="EG"><Definition><Pnts><P id="1">-100 -100 101.9</P><P id="2">-100 100 101.9</P>)"
      R"(<P id="3">300 100 101.9</P><P id="4">300 -100 101.9</P></Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces>)"
      R"(</Definition></Surface></Surfaces>)";
  const TNetworkFile file = ReadLandXmlText(RoadFile(
      {PipeBetween("Cross", -20, 50, 20, 50),
       // Crown levels 0.6 m above the inverts of "Cross", 30 m further north: the same covers.
       PipeBetween("Crown", -20, 80, 20, 80, 99.6, 99.5, crown),
       // Rising 0.3 m along its flow; its first rim 0.6 m above the surface.
       PipeBetween("Up", 60, 0, 60, 30, 98.9, 99.2, "", 102.5),
       // 0.4 m between centres.
       PipeBetween("Stub", 80, 0, 80, 0.4)},
      surface));
  const TSchedule schedule = Schedule(file, {}, TScheduleSetup{});
  const TScheduleRow& cross = RowNamed(schedule, "Cross");
  EXPECT_NEAR(cross.OrderLength, std::hypot(40.0, 0.1) * 38.8 / 40.0, 1e-9);
  EXPECT_EQ(cross.Units, 16);
  EXPECT_FALSE(cross.OrderFromCentres);
  EXPECT_TRUE(cross.LevelChecks.empty()) << cross.LevelChecks.front();

  const TScheduleRow& crowned = RowNamed(schedule, "Crown");
  EXPECT_EQ(crowned.LevelRead, "crown");
  ASSERT_EQ(crowned.Covers.size(), cross.Covers.size());
  for (std::size_t i = 0; i < cross.Covers.size(); ++i) EXPECT_NEAR(crowned.Covers[i].second, cross.Covers[i].second, 1e-9);
  EXPECT_EQ(crowned.PipeLoadClass, cross.PipeLoadClass);

  EXPECT_EQ(RowNamed(schedule, "Up").LevelChecks,
            (std::vector<std::string>{"the surface is 0.60 m below the rim of \"Upa\" (101.900 against 102.500 m)",
                                      "its inverts rise 0.300 m along its flow from \"Upa\" to \"Upb\""}));
  // The stub's manholes overlap: its order runs between centres, said once.
  const TScheduleRow& stub = RowNamed(schedule, "Stub");
  EXPECT_EQ(stub.LevelChecks, (std::vector<std::string>{"0.40 m between centres: shorter than 0.5 m"}));
  EXPECT_TRUE(Says(stub.Notes, "its end structures' inside faces meet or overlap: the order length is taken between centres"));
  EXPECT_FALSE(Says(stub.Notes, "no size of the structure given"));
  EXPECT_NEAR(stub.OrderLength, stub.LaidLength, 1e-12);
  EXPECT_EQ(ScheduleLevelCheckCount(schedule), (std::pair<std::size_t, std::size_t>{3, 2}));
  EXPECT_NE(ScheduleText(schedule).find("Level checks: 3 on 2 pipes"), std::string::npos);

  // Totals over the file: units are whole pipes of each run, summed.
  int units = 0;
  for (const TScheduleRow& row : schedule.Rows) units += row.HasClass && !row.Exceeds ? row.Units : 0;
  int totalled = 0;
  for (const TScheduleTotal& total : schedule.Totals) totalled += total.Units;
  EXPECT_EQ(totalled, units);

  // A manhole of 12 m at one end of a 5 m pipe, nothing given of the other:
  // faces beyond each other, so no less than between centres is ordered.
  std::string big = RoadFile({PipeBetween("Short", 0, 0, 0, 5)});
  const std::string manhole = "<CircStruct diameter=\"1200\"/>";
  big.replace(big.find(manhole), manhole.size(), "<CircStruct diameter=\"12000\"/>");
  big.replace(big.find(manhole), manhole.size(), "");
  const TScheduleRow shortRow = Schedule(ReadLandXmlText(big), {}, TScheduleSetup{}).Rows.at(0);
  EXPECT_NEAR(shortRow.OrderLength, shortRow.LaidLength, 1e-12);
  EXPECT_GT(shortRow.Units, 0);

  // A level type the reader does not know leaves the pipe out, with the reason.
  const TNetworkFile odd = ReadLandXmlText(RoadFile({PipeBetween("Odd", 0, 0, 0, 30, 99, 98.9, R"(<Feature><Property label="elevType" value="spring"/></Feature>)")}));
  EXPECT_EQ(odd.Pipes[0].NotScheduled, "its level type (elevType) \"spring\" is not one the reader knows (invert, crown or centre)");
}

TEST_F(ScheduleZones, TheConstructionVehiclesRangesAreThoseOfTheDesignMadeByHand) {
  TDesign templ = FRoad;
  TConstructionVehicle roller;
  roller.SetId("ROLLER11T");
  roller.SetConsider(true);
  templ.AddConstructionVehicle(roller);
  // One pipe at 2.5 m throughout: its governing and greatest cover alike.
  const TNetworkFile file = ReadNetworkCsvText("pipe,id,length,start,end\nA,1200,20,2.5,2.5\n");
  const TScheduleGround ground(file, "");
  const TSchedule schedule = ComputeSchedule(file, ground, templ, {}, TScheduleSetup{});
  const TScheduleRow& a = RowNamed(schedule, "A");
  ASSERT_TRUE(a.HasClass);
  ASSERT_EQ(a.Vehicles.size(), 1u);
  EXPECT_EQ(a.Vehicles[0].Vehicle, "ROLLER11T");
  // By hand: the template at DN 1200 and 2.5 m through the dialog; every
  // range of the roller, both its ends.
  TDesign design = DesignByHand(templ, 1200, 2.5);
  ASSERT_TRUE(AnalyseDesign(design).Ok);
  ASSERT_EQ(design.Data().PipeLoadClass(), a.PipeLoadClass);
  std::vector<std::pair<double, double>> ranges;
  for (const TFillRange& range : design.ConstructionVehicle(0).FillRanges()) ranges.emplace_back(range.Lower(), range.Upper());
  ASSERT_FALSE(ranges.empty());
  EXPECT_EQ(a.Vehicles[0].Ranges, ranges);
  EXPECT_NE(ScheduleVehiclesText(a).find(StrFormat("ROLLER11T %.3f to %.3f m", ranges[0].first, ranges[0].second)),
            std::string::npos)
      << ScheduleVehiclesText(a);
}

TEST_F(ScheduleZones, NoClassCarriesItSaysTheHighestClassTheTablesListForTheSize) {
  // DN 3300 is made up to class 4 only: at 12 m of fill under the road
  // template even class 4 falls short, and everything says "> 4", as the
  // design made by hand does.
  const TNetworkFile file = ReadNetworkCsvText("pipe,id,length,start,end\nBig,3300,10,12,12\nSmall,600,10,12,12\n");
  const TSchedule schedule = Schedule(file, {}, TScheduleSetup{});
  const TScheduleRow& big = RowNamed(schedule, "Big");
  ASSERT_TRUE(big.Exceeds);
  EXPECT_EQ(ScheduleClassText(big), "> 4");
  ASSERT_FALSE(big.Bands.empty());
  EXPECT_EQ(CoverBandText(big.Bands.back()), "> 4");
  const TDesign design = DesignByHand(FRoad, 3300, 12.0);
  EXPECT_NE(PipeClassText(design.Data()).find("class > 4 "), std::string::npos) << PipeClassText(design.Data());
  const TFillTable table = ComputeFillHeightTable(ScheduleDesignFor(FRoad, 3300), {12.0}, {FillTableColumns(FRoad.Data()).front()});
  EXPECT_EQ(FillTableClassText(table.Cells[0][0]), "> 4");
  // Sizes made to class 10 still say "> 10".
  EXPECT_EQ(ClassBeyondText(6), "> 10");
}

TEST(ScheduleNotes, WhatWasReadIsSaidPlainly) {
  // A wall in US survey feet named as such; a rim of 0 named as the exporter's placeholder.
  const TNetworkFile file = ReadLandXmlText(std::string(
      R"(<LandXML><Units><Imperial linearUnit="USSurveyFoot" diameterUnit="inch"/></Units><PipeNetworks>)"
      R"(<PipeNetwork name="N"><Structs><Struct name="A" elevRim="0"><Center>0 0</Center>)"
      R"(<Invert elev="99" flowDir="out" refPipe="P"/></Struct><Struct name="B" elevRim="330"><Center>0 100</Center>)"
      R"(<Invert elev="98" flowDir="in" refPipe="P"/></Struct></Structs><Pipes><Pipe name="P" refStart="A" refEnd="B">)"
      R"(<CircPipe diameter="24" thickness="0.25"/></Pipe></Pipes></PipeNetwork></PipeNetworks></LandXML>)"));
  const std::vector<std::string>& notes = file.Pipes.at(0).Notes;
  EXPECT_TRUE(Says(notes, "wall thickness 0.25 read as US survey feet")) << notes.size();
  EXPECT_TRUE(Says(notes, "the rim of \"A\" is given as 0, an exporter's placeholder: not taken as a level"));
}

TEST(ScheduleZonesTable, ReadAndRefused) {
  const std::vector<TScheduleZone> zones = ReadScheduleZonesCsv(
      "\xEF\xBB\xBFZone;Template;Network;Pipe;Alignment;Offset (m)\n"
      "Highway;Heavy;;P1;;\n"
      "Highway;Heavy;South;P2;;\n"
      "Park;Light;;;Main Rd;7,5\n"
      "\n");
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].Name, "Highway");
  EXPECT_EQ(zones[0].Template, "Heavy");
  ASSERT_EQ(zones[0].Pipes.size(), 2u);
  EXPECT_EQ(zones[0].Pipes[1].Network, "South");
  EXPECT_EQ(zones[1].Alignment, "Main Rd");
  EXPECT_DOUBLE_EQ(zones[1].Offset, 7.5);
  // A spreadsheet's "Unicode text": UTF-16 with its mark.
  static const char bytes[] = "\xFF\xFEp\0i\0p\0e\0,\0t\0e\0m\0p\0l\0a\0t\0e\0\n\0P\0""1\0,\0H\0\n\0";
  const std::string utf16(bytes, sizeof bytes - 1);
  EXPECT_EQ(ReadScheduleZonesCsv(utf16).front().Template, "H");
  // Two columns only: the zone is named after its template.
  EXPECT_EQ(ReadScheduleZonesCsv("pipe,template\nP1,Heavy\n").front().Name, "Heavy");

  const struct {
    const char* text;
    const char* said;
  } refused[] = {
      {"", "the zones table is empty"},
      {"pipe,zone\nP1,A\n", "names no \"template\" column"},
      {"template,alignment\nT,Rd\n", "no \"offset (m)\" column"},
      {"template,pipe\n,P1\n", "row 2, column \"template\": empty"},
      {"template,pipe,alignment,offset\nT,,,\n", "row 2: names neither a pipe nor an alignment"},
      {"template,pipe,alignment,offset\nT,P1,Rd,5\n", "one to a row"},
      {"template,alignment,offset\nT,Rd,nan\n", "\"nan\" is not a number"},
      {"template,alignment,offset\nT,Rd,0\n", "0.000 m is not an offset"},
      {"template,alignment,offset\nT,Rd,1e9\n", "is not an offset from a road"},
      {"zone,template,pipe\nZ,A,P1\nZ,B,P2\n", "the zone \"Z\" is given the template \"A\" above and \"B\" here"},
      {"template,pipe\nT,P\0\n", "NUL"},
  };
  for (const auto& r : refused) {
    try {
      ReadScheduleZonesCsv(std::string_view(r.text, std::char_traits<char>::length(r.text) + (r.said == std::string("NUL") ? 2 : 0)));
      ADD_FAILURE() << r.text;
    } catch (const EScheduleTable& e) {
      EXPECT_NE(std::string(e.what()).find(r.said), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ReadPipeChoicesCsv("pipe,material\nP1,steel\n"), EScheduleTable);
  EXPECT_THROW(ReadPipeChoicesCsv("pipe,nominal diameter\nP1,37.5\n"), EScheduleTable);
  EXPECT_THROW(ReadPipeChoicesCsv("name,material\nP1,skip\n"), EScheduleTable);
  try {
    ReadPipeChoicesCsv("pipe,material\nP1,skip\nP2,skip\nP1,concrete\n");
    ADD_FAILURE();
  } catch (const EScheduleTable& e) {
    EXPECT_STREQ(e.what(), "row 4, column \"pipe\": a choice for \"P1\" is made in row 2 already: one row to a pipe");
  }
  // A row of no network meets the rows of every network; two networks' P1 are two pipes.
  EXPECT_THROW(ReadPipeChoicesCsv("pipe,network,material\nP1,,concrete\nP1,Trunk,skip\n"), EScheduleTable);
  EXPECT_THROW(ReadPipeChoicesCsv("pipe,network,material\nP1,Trunk,skip\nP1,,concrete\n"), EScheduleTable);
  EXPECT_EQ(ReadPipeChoicesCsv("pipe,network,material\nP1,Trunk,skip\nP1,Storm,concrete\n").size(), 2u);
}

TEST(ScheduleZonesTable, SegmentDistances) {
  const struct {
    TPlanPoint a0, a1, b0, b1;
    double distance;
  } cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 0.0},            // crossing
      {{0, 0}, {10, 0}, {0, 3}, {10, 3}, 3.0},            // parallel
      {{0, 0}, {10, 0}, {13, 4}, {20, 4}, 5.0},           // end to end: 3-4-5
      {{0, 0}, {0, 0}, {3, 4}, {3, 4}, 5.0},              // two points
      {{0, 0}, {10, 0}, {5, 2}, {5, 8}, 2.0},             // an end over the middle
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(SegmentDistance(c.a0, c.a1, c.b0, c.b1), c.distance, 1e-12);
    EXPECT_NEAR(SegmentDistance(c.b0, c.b1, c.a0, c.a1), c.distance, 1e-12);
  }
}

}  // namespace
}  // namespace tovrane::test
