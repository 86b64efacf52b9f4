// What a printed schedule says so that it can be signed: the network file it
// was made from (name, time, size, SHA-256, units), its templates' inputs, its
// level checks, the construction vehicles' least covers and the sign-off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <tuple>

#include "cli/CliRun.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/ScheduleTrace.h"
#include "TestSupport.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

// The first word of a command's output (sha256sum prints the digest, then the name).
std::string FirstWord(const std::string& text) { return text.substr(0, text.find_first_of(" \n")); }

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class ScheduleTraceFile : public TFolderTest {};

TEST_F(ScheduleTraceFile, TheFileReadIsNamedTimedSizedAndDigestedAsOtherToolsSeeIt) {
  // A CSV table of two pipes, its time set to one known to the second.
  const std::filesystem::path file = FFolder / "Pipes 7.csv";
  const std::string table = "pipe,id,length,start,end\nA,600,20,1.2,1.4\nB,900,35.5,2.0,2.6\n";
  WriteFile(file, table);
  ASSERT_EQ(RunCommand("touch -d '2024-03-05 07:08:09' '" + file.string() + "'").status, 0);

  const TNetworkFile network = ReadNetworkFile(file);
  const TNetworkSource& source = network.Source;
  EXPECT_EQ(source.FileName, "Pipes 7.csv");
  EXPECT_EQ(source.Bytes, table.size());
  // The digest and the time as coreutils give them.
  EXPECT_EQ(source.Sha256, FirstWord(RunCommand("sha256sum '" + file.string() + "'").out));
  ASSERT_TRUE(source.HasModified);
  EXPECT_EQ(LocalTimeText(source.Modified), Trimmed(RunCommand("date -r '" + file.string() + "' '+%Y-%m-%d %H:%M:%S %z'").out));
  EXPECT_EQ(NetworkUnitsText(source.Units), "CSV table: lengths and covers in metres, inside diameters in millimetres");

  // Carried into the schedule and its JSON record.
  TVLibManager::GetInstance().LoadSystemLibrary();
  const TSchedule schedule = ComputeSchedule(network, CheckedTrenchDesign("Road"), "");
  EXPECT_EQ(schedule.Source.Sha256, source.Sha256);
  const TJson json = ScheduleJson(schedule);
  EXPECT_EQ(json["Source"]["File"], "Pipes 7.csv");
  EXPECT_EQ(json["Source"]["Bytes"], table.size());
  EXPECT_EQ(json["Source"]["Sha256"], source.Sha256);
  const TSheetTable printed = ScheduleSourceSheetTable(schedule);
  ASSERT_GE(printed.Rows.size(), 4u);
  EXPECT_EQ(printed.Rows[2].Cells, (std::vector<std::string>{"Size", "61 bytes"}));  // lines of 25, 17 and 19 bytes
  EXPECT_EQ(printed.Rows[3].Cells[1], source.Sha256);
}

// A LandXML text of one pipe between two manholes under the units given.
std::string OnePipe(const std::string& units, const std::string& diameter) {
  return "<?xml version=\"1.0\"?><LandXML><Units>" + units +
         "</Units><PipeNetworks><PipeNetwork name=\"N\"><Structs><Struct name=\"A\" elevRim=\"101\"><Center>0 0</Center>"
         "<Invert elev=\"99\" flowDir=\"out\" refPipe=\"P\"/></Struct><Struct name=\"B\" elevRim=\"101\"><Center>0 40"
         "</Center><Invert elev=\"98.8\" flowDir=\"in\" refPipe=\"P\"/></Struct></Structs><Pipes><Pipe name=\"P\" "
         "refStart=\"A\" refEnd=\"B\"><CircPipe diameter=\"" + diameter + "\"/></Pipe></Pipes></PipeNetwork></PipeNetworks></LandXML>";
}

TEST(ScheduleTrace, TheUnitsAreSaidAsDeclaredOrAsRead) {
  const struct {
    const char* units;
    const char* diameter;
    const char* said;
  } cases[] = {
      {R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", "600",
       "metric declared: levels and lengths in metres, diameters in millimetres"},
      {R"(<Metric linearUnit="meter"/>)", "600",
       "metric declared: levels and lengths in metres, no diameter unit declared, diameters read as millimetres (from their sizes)"},
      {R"(<Metric/>)", "0.6",
       "metric declared: no linear unit declared, levels and lengths read as metres, no diameter unit declared, "
       "diameters read as metres (from their sizes)"},
      {R"(<Imperial linearUnit="foot"/>)", "24",
       "imperial declared: levels and lengths in feet, no diameter unit declared, diameters read as inches (from their sizes)"},
      {"", "600", "no units declared: levels and lengths read as metres, diameters as millimetres (from their sizes)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkUnitsText(ReadLandXmlText(OnePipe(c.units, c.diameter)).Source.Units), c.said) << c.units;
  }
  // A text not read from a file says so, and gives no digest.
  const TSheetTable source = ScheduleSourceSheetTable(TSchedule{});
  EXPECT_EQ(source.Rows.front().Cells, (std::vector<std::string>{"File", "not read from a file"}));
}

// A pipe of a hand-made schedule with a class.
TScheduleRow Row(const std::string& name, const std::string& templ, int dn, int classCode) {
  TScheduleRow row;
  row.Name = name;
  row.From = name + "-1";
  row.To = name + "-2";
  row.Template = templ;
  row.NominalDiameter = dn;
  row.HasClass = true;
  row.PipeLoadClass = classCode;
  return row;
}

TEST(ScheduleTrace, LevelChecksAreCountedAndEachPipesChecksListedWhole) {
  TSchedule schedule;
  EXPECT_EQ(ScheduleLevelChecksTitle(schedule), "Level checks: none");
  EXPECT_TRUE(ScheduleLevelChecksSheetTable(schedule).Rows.empty());
  schedule.Rows = {Row("P1", "T", 600, 2), Row("P2", "T", 600, 2), Row("P3", "T", 600, 2)};
  schedule.Rows[0].LevelChecks = {"its inverts rise 0.100 m along its flow from \"P1-1\" to \"P1-2\"",
                                  "a cover of 21.00 m: over 20 m (a surface of another datum or unit?)"};
  schedule.Rows[2].LevelChecks = {"0.30 m between centres: shorter than 0.5 m"};
  EXPECT_EQ(ScheduleLevelChecksTitle(schedule), "Level checks: 3 on 2 pipes");
  const TSheetTable table = ScheduleLevelChecksSheetTable(schedule);
  ASSERT_EQ(table.Rows.size(), 2u);
  EXPECT_EQ(table.Rows[0].Cells,
            (std::vector<std::string>{"P1", "P1-1", "P1-2",
                                      "its inverts rise 0.100 m along its flow from \"P1-1\" to \"P1-2\"; a cover of 21.00 m: "
                                      "over 20 m (a surface of another datum or unit?)"}));
  EXPECT_EQ(table.Rows[1].Cells[0], "P3");
  schedule.Rows.resize(1);
  EXPECT_EQ(ScheduleLevelChecksTitle(schedule), "Level checks: 2 on 1 pipe");
}

TEST(ScheduleTrace, VehiclesLeastCoversByTemplateDiameterAndClass) {
  TSchedule schedule;
  // Class code 2 is class 3, code 3 class 4.
  schedule.Rows = {Row("P1", "Road", 600, 2), Row("P2", "Road", 600, 2), Row("P3", "Road", 600, 2),
                   Row("P4", "Road", 600, 3), Row("P5", "Verge", 600, 2), Row("P6", "Road", 600, 2)};
  // P1 and P2: overlapping ranges joined, the least the lower of their starts.
  schedule.Rows[0].Vehicles = {{"DOZER", {{0.45, 1.2}}}, {"RAMMER", {{0.15, 1.2}}}};
  schedule.Rows[1].Vehicles = {{"DOZER", {{0.3, 0.9}, {1.5, 2.0}}}, {"RAMMER", {{0.15, 2.0}}}};
  // P3: too shallow for the dozer (no range up to its greatest cover).
  schedule.Rows[2].Vehicles = {{"DOZER", {}}, {"RAMMER", {{0.15, 0.2}}}};
  schedule.Rows[3].Vehicles = {{"DOZER", {{0.6, 3.0}}}};
  schedule.Rows[4].Vehicles = {{"DOZER", {}}};
  // No class carries P6: it says nothing of the vehicles.
  schedule.Rows[5].Exceeds = true;
  schedule.Rows[5].Vehicles = {{"DOZER", {{0.1, 5.0}}}};

  const std::vector<TVehicleLeastCover> covers = ScheduleVehicleLeastCovers(schedule);
  ASSERT_EQ(covers.size(), 4u);
  const TVehicleLeastCover& dozer = covers[0];
  EXPECT_EQ(std::tie(dozer.Vehicle, dozer.Template, dozer.NominalDiameter, dozer.PipeClass, dozer.Pipes),
            std::make_tuple(std::string("DOZER"), std::string("Road"), 600, 3, 3));
  EXPECT_EQ(dozer.Ranges, (std::vector<std::pair<double, double>>{{0.3, 1.2}, {1.5, 2.0}}));
  EXPECT_DOUBLE_EQ(dozer.LeastCover(), 0.3);
  EXPECT_EQ(dozer.NotCrossing, std::vector<std::string>{"P3"});
  EXPECT_EQ(std::tie(covers[1].Template, covers[1].PipeClass), std::make_tuple(std::string("Road"), 4));
  EXPECT_EQ(covers[2].Template, "Verge");
  EXPECT_TRUE(std::isnan(covers[2].LeastCover()));
  EXPECT_EQ(covers[3].Vehicle, "RAMMER");
  EXPECT_EQ(covers[3].Ranges, (std::vector<std::pair<double, double>>{{0.15, 2.0}}));

  const TSheetTable table = ScheduleVehicleCoversSheetTable(schedule);
  ASSERT_EQ(table.Rows.size(), 4u);
  EXPECT_EQ(table.Rows[0].Cells, (std::vector<std::string>{"DOZER", "Road", "600", "3", "3", "0.300",
                                                          "0.300 to 1.200, 1.500 to 2.000", "P3"}));
  EXPECT_EQ(table.Rows[2].Cells[5], "none");
  EXPECT_TRUE(table.Rows[2].Highlighted);  // it may cross none of them
  EXPECT_EQ(table.Rows[3].Cells[7], "none");

  // A long list of pipes where it may not cross goes on in rows of its own.
  schedule.Rows.clear();
  for (int i = 0; i < 45; ++i) {
    schedule.Rows.push_back(Row("Q" + std::to_string(i), "Road", 600, 2));
    schedule.Rows.back().Vehicles = {{"DOZER", {}}};
  }
  const TSheetTable many = ScheduleVehicleCoversSheetTable(schedule);
  ASSERT_EQ(many.Rows.size(), 2u);
  EXPECT_EQ(many.Rows[0].Cells[4], "45");
  EXPECT_EQ(many.Rows[1].Cells[0], "");
  EXPECT_EQ(many.Rows[1].Cells[7], "Q40, Q41, Q42, Q43, Q44");
}

TEST(ScheduleTrace, TemplatesInputsAndWhichPipesTakeThem) {
  TVLibManager::GetInstance().LoadSystemLibrary();
  // A DN 1200 trench design, H2 support (bedding factor 2.0 for a trench's
  // H2), the project's default soil, with the plate rammer.
  const TDesign road = CheckedTrenchDesign("Road", "QORARAM");
  const TScheduleTemplateInputs inputs = ScheduleTemplateInputs(road);
  EXPECT_EQ(inputs.Name, "Road");
  EXPECT_EQ(inputs.ConstructionVehicles, "QORARAM");
  EXPECT_EQ(inputs.Support, "H2, bedding factor " + StrFormat("%.1f", road.Data().BeddingFactor()));
  EXPECT_EQ(inputs.Installation.rfind("trench condition, vertical walls; trench width as recommended for each size", 0), 0u)
      << inputs.Installation;

  // The default template once, a zone's template once with every zone that takes it.
  TNetworkFile file = ReadNetworkCsvText("pipe,id,length,start,end\nA,600,20,1.2,1.4\n");
  TDesign verge = CheckedTrenchDesign("Verge");
  TScheduleSetup setup;
  setup.Zones = {{"North", "Verge", {{"", "A"}}, "", NotGiven}, {"South", "Verge", {{"", "A"}}, "", NotGiven},
                 {"Middle", "Road", {{"", "A"}}, "", NotGiven}};
  const TScheduleGround ground(file, "");
  const TSchedule schedule = ComputeSchedule(file, ground, road, {&verge, &verge, &road}, setup);
  ASSERT_EQ(schedule.Templates.size(), 2u);
  EXPECT_TRUE(schedule.Templates[0].Default);
  EXPECT_EQ(schedule.Templates[0].Zones, std::vector<std::string>{"Middle"});
  EXPECT_EQ(schedule.Templates[1].Name, "Verge");
  EXPECT_EQ(schedule.Templates[1].Zones, (std::vector<std::string>{"North", "South"}));
  EXPECT_EQ(schedule.Templates[1].ConstructionVehicles, "none");
  const TSheetTable table = ScheduleTemplatesSheetTable(schedule);
  // Seven rows to a template: name, the pipes it is for, loads, vehicles, support, installation, fill.
  ASSERT_EQ(table.Rows.size(), 14u);
  EXPECT_EQ(table.Rows[0].Cells, (std::vector<std::string>{"Template", "Road"}));
  EXPECT_EQ(table.Rows[1].Cells, (std::vector<std::string>{"For", "pipes of no zone, zone \"Middle\""}));
  EXPECT_EQ(table.Rows[3].Cells, (std::vector<std::string>{"Construction vehicles", "QORARAM"}));
  EXPECT_EQ(table.Rows[7].Cells, (std::vector<std::string>{"Template", "Verge"}));
  EXPECT_EQ(table.Rows[8].Cells, (std::vector<std::string>{"For", "zone \"North\", zone \"South\""}));
}

TEST(ScheduleTrace, TheSignOffLeavesNameSignatureAndDateBlank) {
  const TSheetTable table = ScheduleSignOffSheetTable();
  ASSERT_EQ(table.Rows.size(), 3u);
  const char* roles[] = {"Designed", "Checked", "Approved"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table.Rows[i].Cells, (std::vector<std::string>{roles[i], "", "", ""}));
  }
  EXPECT_EQ(table.Headings, (std::vector<std::string>{"", "Name", "Signature", "Date"}));
  // 1700000000 s is 2023-11-14 22:13:20 UTC.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(SchedulePrintedText(1700000000), "Printed 2023-11-14 22:13:20 +0000");
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace tovrane::test
