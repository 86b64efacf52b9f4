// tovrane-cli schedule: the schedule of a network as text, CSV file and JSON,
// its exit codes and usage errors.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestSupport.h"

#include <filesystem>
#include <sstream>

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;

// The analysed sample, also used by the report tests; copied before any test saves into it.
const std::string Sample = TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr";
// A network file whose only surface is "EG" and whose only network is "Stormwater", as the tests
// below expect.
const std::string Street = TOVRANE_TEST_DATA_DIR "/core/data/network/street.xml";

class CliSchedule : public TFolderTest {};

TEST_F(CliSchedule, TextCsvAndJson) {
  const std::string csvIn = (FFolder / "pipes.csv").string();
  // Each row gives a pipe's name, inside diameter in mm, length in metres, and covers at start and
  // end in metres.
  WriteFile(csvIn, "pipe,id,length,start,end\nA,600,20,1.2,1.4\nB,900,35.5,2.0,2.6\n");
  TRun run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road'");
  ASSERT_EQ(run.status, 0) << run.Both();
  // rfind at position 0 tests that the output starts with the title and the design line.
  EXPECT_EQ(run.out.rfind("Pipe class schedule\nLoads and support of the design \"Culvert under road\"", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nPipe to order by nominal diameter and class\n"), std::string::npos) << run.out;

  const std::string csvOut = (FFolder / "schedule.csv").string();
  run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --csv '" + csvOut + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  const std::string csv = ReadFile(csvOut);
  EXPECT_EQ(csv.rfind("network,pipe,from,to,material,zone,template,inside diameter (mm),nominal diameter (mm),level read,"
                      "plan length (m),laid length (m),order length (m),units,ground",
                      0),
            0u)
      << csv;
  // 20 m of a table's pipe in units of 2.44 m: 8.2, so 9.
  EXPECT_NE(csv.find(",A,,,,,Culvert under road,600,600,invert,20.000,20.000,20.000,9,covers given,1.200,1.400,"),
            std::string::npos)
      << csv;
  // The totals table follows the pipe rows in the same CSV, after a blank line.
  EXPECT_NE(csv.find("\n\nnetwork,template,nominal diameter (mm),class,pipes,plan length (m),laid length (m),"
                     "order length (m),units\n"),
            std::string::npos);

  run = RunCli("schedule '" + Street + "' --project '" + Sample + "' --design 'Culvert under road' --json");
  EXPECT_EQ(run.status, 1) << run.Both();  // three of its pipes cannot be scheduled
  // The JSON is still printed on standard output despite the exit code of 1, so it can be parsed.
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["Surface"], "EG");
  ASSERT_EQ(json["Pipes"].size(), 4u);
  EXPECT_EQ(json["Pipes"][0]["Name"], "P1");
  EXPECT_NEAR(json["Pipes"][0]["LeastCover"].get<double>(), 2.54, 1e-9);
  // One plane of ground over a straight pipe: the covers at its ends alone.
  ASSERT_EQ(json["Pipes"][0]["Covers"].size(), 2u);
  EXPECT_NEAR(json["Pipes"][0]["Covers"][1]["Distance"].get<double>(), 50.0, 1e-9);
  EXPECT_NEAR(json["Pipes"][0]["Covers"][1]["Cover"].get<double>(), 4.04, 1e-9);
  // A scheduled pipe has an integer class. A pipe that cannot be scheduled has a null class and a
  // reason naming its EggPipe shape.
  EXPECT_TRUE(json["Pipes"][0]["Class"].is_number_integer());
  EXPECT_TRUE(json["Pipes"][1]["Class"].is_null());
  EXPECT_NE(json["Pipes"][1]["NotScheduled"].get<std::string>().find("EggPipe"), std::string::npos);
  // One totals row, as P1 is the only pipe that was scheduled.
  EXPECT_EQ(json["Totals"].size(), 1u);
}

TEST_F(CliSchedule, ThePrintedScheduleRunsOverItsPagesWithTheTotalsOnTheLast) {
  // 90 pipes: more than a landscape page holds.
  std::string table = "pipe,id,length,start,end\n";
  // Odd rows are 600 mm and even rows 1200 mm, so the totals hold two diameters; every pipe is 20
  // m long with covers of 1.5 and 2.0 m.
  for (int i = 0; i < 90; ++i) table += "S" + std::to_string(i) + "," + (i % 2 ? "600" : "1200") + ",20,1.5,2.0\n";
  const std::string csvIn = (FFolder / "pipes.csv").string();
  WriteFile(csvIn, table);
  const std::string pdf = (FFolder / "schedule.pdf").string();
  const TRun run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --pdf '" +
                          pdf + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_NE(RunCommand("pdfinfo '" + pdf + "'").out.find("842 x 595 pts (A4)"), std::string::npos);  // landscape
  std::stringstream text(RunCommand("pdftotext -layout '" + pdf + "' -").out);
  std::vector<std::string> pages;
  // Pages are split at form feeds, and empty pieces are dropped.
  for (std::string page; std::getline(text, page, '\f');) {
    if (!page.empty()) pages.push_back(page);
  }
  ASSERT_GE(pages.size(), 2u);
  int rows = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].find("Pipe Class Schedule"), std::string::npos) << p;
    // Each page is numbered "Page p of n", counting from 1.
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size())), std::string::npos);
    // A name is found at the start of a line followed by a space, so "S1" never matches the row of
    // "S10"; each name found on a page adds one.
    for (int i = 0; i < 90; ++i) rows += pages[p].find("\nS" + std::to_string(i) + " ") != std::string::npos;
    // The totals heading must appear on the last page and on no other.
    EXPECT_EQ(pages[p].find("Pipe to order by network, template, nominal diameter and class") != std::string::npos, p + 1 == pages.size());
  }
  EXPECT_EQ(rows, 90);  // each pipe once
  EXPECT_NE(pages[0].find("Client And Project Details"), std::string::npos);
}

TEST_F(CliSchedule, ThePrintedScheduleSaysWhatItWasMadeOfAndIsSignedOnTheLastPage) {
  // The end-to-end design with the plate rammer (it may cross from 0.150 m of
  // fill); pipe Deep has a cover over 20 m, a level check.
  const std::string endToEnd = TOVRANE_TEST_DATA_DIR "/cli/data/EndToEnd.analysed.ppr";
  const std::string csvIn = (FFolder / "site-7.csv").string();
  // Deep has covers of 21.0 and 21.5 m, over 20 m, which gives the single level check the sheet
  // must report.
  WriteFile(csvIn, "pipe,id,length,start,end\nA,600,20,0.6,0.9\nB,600,30,0.8,1.0\nDeep,600,20,21.0,21.5\n");
  const std::string pdf = (FFolder / "signed.pdf").string();
  const TRun run = RunCli("schedule '" + csvIn + "' --project '" + endToEnd + "' --design 'E4 other and construction' --pdf '" +
                          pdf + "'");
  // The schedule may exit 1 because of the level check, but the PDF is written either way.
  ASSERT_LE(run.status, 1) << run.Both();
  std::stringstream text(RunCommand("pdftotext -layout '" + pdf + "' -").out);
  std::vector<std::string> pages;
  for (std::string page; std::getline(text, page, '\f');) {
    if (!page.empty()) pages.push_back(page);
  }
  ASSERT_FALSE(pages.empty());
  std::string all;
  for (const std::string& page : pages) all += page;
  // The first 64 characters of the sha256sum output are the hex digest, which the sheet must
  // print.
  const std::string digest = RunCommand("sha256sum '" + csvIn + "'").out.substr(0, 64);
  for (const std::string& said :
       {std::string("Network file read"), std::string("site-7.csv"), digest, std::string("SHA-256"),
        std::string("CSV table: lengths and covers in metres, inside diameters in millimetres"),
        std::string("Level checks: 1 on 1 pipe"), std::string("a cover of 21.50 m: over 20 m"),
        std::string("Construction vehicles: the least cover at which each may cross"), std::string("QORARAM"),
        std::string("Template designs"), std::string("E4 other and construction")}) {
    EXPECT_NE(all.find(said), std::string::npos) << said << "\n" << all;
  }
  // The rammer's least cover over the DN 600 pipes: from 0.150 m.
  EXPECT_NE(all.find("0.150 to"), std::string::npos) << all;
  // Signed on the last page, under the totals.
  const std::string& last = pages.back();
  // The signing block is looked for after the totals heading on the last page.
  const std::size_t totals = last.find("Pipe to order by network, template, nominal diameter and class");
  ASSERT_NE(totals, std::string::npos) << last;
  for (const char* role : {"Designed", "Checked", "Approved", "Name", "Signature", "Printed 20"}) {
    EXPECT_GT(last.find(role), totals) << role << "\n" << last;
  }
  // No page before the last carries the signing block.
  for (std::size_t p = 0; p + 1 < pages.size(); ++p) EXPECT_EQ(pages[p].find("Approved"), std::string::npos) << p;
}

TEST_F(CliSchedule, LongNamesArePrintedWholeAndNetworksChosen) {
  // Pipe names wider than their column: wrapped, never cut to a name another
  // pipe has ("P10" and "P11" both read "P1" when cut).
  std::string table = "pipe,id,length,start,end\n";
  // The two long names share all but their last character, and "P10" and "P11" share all but
  // theirs, so a cut name would match two pipes.
  const std::vector<std::string> names = {"Stormwater-Line-A-Reach-0001", "Stormwater-Line-A-Reach-0002", "P10", "P11"};
  for (const std::string& name : names) table += name + ",600,20,1.5,2.0\n";
  const std::string csvIn = (FFolder / "long.csv").string();
  WriteFile(csvIn, table);
  const std::string pdf = (FFolder / "long.pdf").string();
  TRun run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --pdf '" + pdf + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  // The name's pieces, line by line in its column, give it back whole.
  std::istringstream lines(RunCommand("pdftotext -layout '" + pdf + "' -").out);
  std::string joined;
  // Joins the first word of each line, so the pieces of a name wrapped down the first column come
  // back together.
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    if (words >> first) joined += first;
  }
  for (const std::string& name : names) EXPECT_NE(joined.find(name), std::string::npos) << name << "\n" << joined;
  // A name of 100,000 characters: a page of it, at once.
  WriteFile(csvIn, table + std::string(100000, 'B') + ",600,20,1.5,2.0\n");
  const auto start = std::chrono::steady_clock::now();
  run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --pdf '" + pdf + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  // A schedule with this huge name must finish within 10 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  // --network: the pipes of one network only; an unknown one is a usage error.
  run = RunCli("schedule '" + Street + "' --project '" + Sample + "' --design 'Culvert under road' --network Stormwater");
  EXPECT_NE(run.out.find("P1 "), std::string::npos) << run.Both();
  run = RunCli("schedule '" + Street + "' --project '" + Sample + "' --design 'Culvert under road' --network Sewer");
  EXPECT_EQ(run.status, 2);
  // An unknown network is a usage error whose message names the networks the file holds.
  EXPECT_NE(run.err.find("no network named \"Sewer\" (it holds \"Stormwater\")"), std::string::npos) << run.err;
}

TEST_F(CliSchedule, ZonesChoicesAndLayingLength) {
  const std::string csvIn = (FFolder / "pipes.csv").string();
  // Pipe B is PVC in the table, and the choices file below makes it concrete; pipe C is 5 m long.
  WriteFile(csvIn, "pipe,id,length,start,end,material\nA,600,20,1.2,1.4,\nB,600,20,1.2,1.4,PVC\nC,600,5,1.2,1.4,\n");
  const std::string zones = (FFolder / "zones.csv").string();
  // The zone puts pipe A under the template "Embankment outlet".
  WriteFile(zones, "zone,template,pipe\nOutlet,Embankment outlet,A\n");
  const std::string choices = (FFolder / "choices.csv").string();
  WriteFile(choices, "pipe,material\nB,concrete\n");
  TRun run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --zones '" + zones +
                    "' --choices '" + choices + "' --laying-length 1.22 --json");
  ASSERT_EQ(run.status, 0) << run.Both();
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["Pipes"][0]["Zone"], "Outlet");
  EXPECT_EQ(json["Pipes"][0]["Template"], "Embankment outlet");
  // Pipe B, in no zone, takes the design given by --design.
  EXPECT_EQ(json["Pipes"][1]["Template"], "Culvert under road");
  EXPECT_FALSE(json["Pipes"][1]["Class"].is_null());  // the PVC pipe, concrete by the engineer's choice
  EXPECT_EQ(json["Pipes"][2]["Units"], 5);            // 5 m in units of 1.22 m: 4.1, so 5
  // A zone's template that is not a design of the project, or a table that cannot be read: exit 1 with the reason.
  WriteFile(zones, "template,pipe\nNo such design,A\n");
  run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --zones '" + zones + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("zones.csv: the zone \"No such design\" takes the template \"No such design\", which is no "
                         "design of "),
            std::string::npos)
      << run.err;
  // A zone that follows an alignment needs an offset column; without one the table cannot be read,
  // which exits with 1.
  WriteFile(zones, "template,alignment\nCulvert under road,Rd\n");
  run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --zones '" + zones + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("no \"offset (m)\" column"), std::string::npos) << run.err;
  // A road the table names that the file does not hold: a choice to make again.
  WriteFile(zones, "template,alignment,offset\nCulvert under road,Rd,10\n");
  run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --zones '" + zones + "'");
  // An alignment the network file lacks is a usage error, exit 2, and the message says the file
  // holds none.
  EXPECT_EQ(run.status, 2) << run.Both();
  EXPECT_NE(run.err.find("follows the alignment \"Rd\", which the file does not hold (it holds none)"), std::string::npos)
      << run.err;
  // Zero, not a number, more than 10 m, and a value with a unit are each refused with the allowed
  // range of 0.5 to 10 m.
  for (const char* length : {"0", "nan", "12", "2.44m"}) {
    run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road' --laying-length " + length);
    EXPECT_EQ(run.status, 2) << length;
    EXPECT_NE(run.err.find("is not a pipe unit's laying length (0.5 to 10 m)"), std::string::npos) << run.err;
  }
}

TEST_F(CliSchedule, ASignedScheduleNeedsACheckedTemplateAndEveryCoverAllowed) {
  const std::string csvIn = (FFolder / "pipes.csv").string();
  WriteFile(csvIn, "pipe,id,length,start,end\nA,600,20,1.2,1.4\n");
  // A design never analysed: every pipe would be class 2 under no loads at all.
  const std::string fresh = (FFolder / "fresh.ppr").string();
  // The Design01 of a new project has never been analysed.
  ASSERT_EQ(RunCli("new '" + fresh + "' --designs 1").status, 0);
  TRun run = RunCli("schedule '" + csvIn + "' --project '" + fresh + "' --design Design01");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("the design \"Design01\" is new, never analysed and checked: a pipe class schedule takes the "
                         "loads and support of a checked design"),
            std::string::npos)
      << run.err;
  // A refused schedule prints nothing on standard output.
  EXPECT_TRUE(run.out.empty());
  // A cover below the least the installation allows: the schedule is written, and says it needs attention.
  WriteFile(csvIn, "pipe,id,length,start,end\nA,600,20,1.2,1.4\nLow,600,10,0.05,0.9\n");
  // Exit 1 with the schedule still printed, carrying the warning in its text.
  run = RunCli("schedule '" + csvIn + "' --project '" + Sample + "' --design 'Culvert under road'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.out.find("cover below the least the installation allows"), std::string::npos) << run.out;
}

TEST_F(CliSchedule, FailuresAndUsageErrors) {
  const std::string bad = (FFolder / "bad.csv").string();
  WriteFile(bad, "pipe,id,length,start,end\nA,600,twenty,1.2,1.4\n");
  // Each case gives the arguments after "schedule", the exit code and part of the error; usage
  // errors give 2, and unreadable files or unknown designs give 1.
  struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"'" + Street + "' --project '" + Sample + "'", 2, "expected a network file, --project FILE.ppr and --design"},
      {"'" + Street + "' --project '" + Sample + "' --design 'Culvert under road' --surface FG", 2,
       "no surface named \"FG\" (it holds \"EG\")"},
      {"'" + Street + "' --project '" + Sample + "' --design 'Culvert under road' --csv x.csv --json", 2,
       "choose one of --csv and --json"},
      {"'" + bad + "' --project '" + Sample + "' --design 'Culvert under road'", 1,
       "row 2, column 3 (length (m)): \"twenty\" is not a number"},
      {"'" + (FFolder / "none.xml").string() + "' --project '" + Sample + "' --design 'Culvert under road'", 1,
       "cannot be opened"},
      {"'" + Street + "' --project '" + Sample + "' --design 'No such design'", 1, "No such design"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli("schedule " + c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.Both();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
    // No case prints anything on standard output.
    EXPECT_TRUE(run.out.empty()) << c.arguments;
  }
}

TEST_F(CliSchedule, AKeptScheduleIsMadeAgainAndTellsWhenItsFileChanged) {
  // The project and its network side by side: the file is kept by its name.
  const fs::path project = FFolder / "p.ppr";
  const fs::path network = FFolder / "street.xml";
  // Copies keep the shared test data unchanged when --save rewrites the project, and place the
  // network beside the project.
  fs::copy_file(Sample, project);
  fs::copy_file(Street, network);
  const std::string direct = (FFolder / "direct.csv").string();
  // --save keeps the schedule in the project file under the name Street.
  TRun run = RunCli("schedule '" + network.string() + "' --project '" + project.string() +
                    "' --design 'Culvert under road' --save Street --csv '" + direct + "'");
  ASSERT_LE(run.status, 1) << run.Both();
  const auto kept = nlohmann::json::parse(ReadFile(project));
  EXPECT_EQ(kept["Signature"], "PPR303");
  ASSERT_EQ(kept["Schedules"].size(), 1u);
  const auto& schedule = kept["Schedules"][0];
  EXPECT_EQ(schedule["Name"], "Street");
  // The network file is stored by its bare name, as it lies in the project's folder.
  EXPECT_EQ(schedule["NetworkFile"], "street.xml");
  EXPECT_EQ(schedule["Template"], "Culvert under road");
  // The digest of the file's bytes, as sha256sum gives it.
  const std::string sha = RunCommand("sha256sum '" + network.string() + "'").out.substr(0, 64);
  // The stored digest must equal the one sha256sum gives for the file's bytes.
  EXPECT_EQ(schedule["NetworkSha256"], sha);

  run = RunCli("info '" + project.string() + "'");
  // info lists the schedule as current while the network file's digest matches.
  EXPECT_NE(run.out.find("schedule Street\tcurrent\tstreet.xml\n"), std::string::npos) << run.Both();
  const std::string again = (FFolder / "again.csv").string();
  run = RunCli("schedule --project '" + project.string() + "' --name Street --csv '" + again + "'");
  ASSERT_LE(run.status, 1) << run.Both();
  // Made again from the project alone, the schedule gives the same CSV as the first run.
  EXPECT_EQ(ReadFile(again), ReadFile(direct));
  // Converted into another folder: the schedule still finds its file.
  fs::create_directories(FFolder / "elsewhere");
  const fs::path moved = FFolder / "elsewhere" / "moved.ppr";
  // The project is converted into another folder; info must then show the network by its full path
  // in the original folder.
  run = RunCli("convert '" + project.string() + "' '" + moved.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  run = RunCli("info '" + moved.string() + "'");
  EXPECT_NE(run.out.find("schedule Street\tcurrent\t" + (FFolder / "street.xml").generic_string() + "\n"), std::string::npos)
      << run.Both();
  // A named pipe in the file's place: for review, never waited on.
  fs::remove(moved);
  fs::copy_file(project, moved);
  // A FIFO named like the network beside the moved copy: info must return rather than block on
  // reading it, and must mark the schedule for review.
  ASSERT_EQ(::mkfifo((FFolder / "elsewhere" / "street.xml").c_str(), 0600), 0);
  run = RunCli("info '" + moved.string() + "'");
  EXPECT_NE(run.out.find("schedule Street\treview\t"), std::string::npos) << run.Both();

  // The network file changed under the kept schedule: for review, nothing written.
  WriteFile(network, ReadFile(network) + "\n");
  fs::remove(again);
  run = RunCli("info '" + project.string() + "'");
  EXPECT_NE(run.out.find("schedule Street\treview\t"), std::string::npos) << run.Both();
  // The warning about the changed file goes to standard error.
  EXPECT_NE(run.err.find("has changed since the schedule was kept"), std::string::npos) << run.err;
  run = RunCli("schedule --project '" + project.string() + "' --name Street --csv '" + again + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("The schedule \"Street\" is for review: its network file"), std::string::npos) << run.err;
  // A schedule marked for review is refused with exit 1, and no CSV is written.
  EXPECT_FALSE(fs::exists(again));
  run = RunCli("schedule --project '" + project.string() + "' --name Nothing");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no schedule named \"Nothing\""), std::string::npos) << run.err;
  // A network file given together with --name is a usage error, exit 2.
  run = RunCli("schedule '" + network.string() + "' --project '" + project.string() + "' --name Street");
  EXPECT_EQ(run.status, 2) << run.Both();
}

}  // namespace
}  // namespace tovrane::test
