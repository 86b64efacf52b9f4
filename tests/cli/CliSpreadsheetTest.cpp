// The spreadsheets of tovrane-cli (analyse, table and schedule --xlsx), read
// back with openpyxl: figures as numbers, heading rows frozen, the columns of
// the CSV.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestSupport.h"
#include "util/Format.h"

#include <algorithm>
#include <sstream>

namespace tovrane::test {
namespace {

const std::string EndToEnd = TOVRANE_TEST_DATA_DIR "/cli/data/EndToEnd.ppr";
const std::string Sample = TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr";
const std::string Street = TOVRANE_TEST_DATA_DIR "/core/data/network/street.xml";

// Each test runs the CLI with its output in FFolder and reads the workbook back through a Python
// script.
class CliSpreadsheet : public TFolderTest {
 protected:
  // Runs read_xlsx.py under python3 on the workbook and parses what it prints as JSON. The result
  // has "sheets", each with a "name", a "freeze" cell and "rows" of cells. Each cell is a pair of
  // a kind and a value, with "n" marking a number. A nonzero exit is recorded as a failure, but
  // parsing still runs.
  static nlohmann::json Read(const std::filesystem::path& book) {
    const TRun run = RunCommand("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/cli/data/read_xlsx.py' '" +
                                book.string() + "'");
    EXPECT_EQ(run.status, 0) << run.Both();
    return nlohmann::json::parse(run.out);
  }
  // Returns the first sheet of that name by reference into book, so book must outlive the result;
  // a missing sheet throws, which fails the test that asked for it.
  static const nlohmann::json& Sheet(const nlohmann::json& book, const std::string& name) {
    for (const auto& sheet : book["sheets"]) {
      if (sheet["name"] == name) return sheet;
    }
    throw std::runtime_error("no sheet " + name);
  }
};

TEST_F(CliSpreadsheet, ADesignsLoadCases) {
  const auto out = FFolder / "cases.xlsx";
  const TRun run = RunCli("analyse '" + EndToEnd + "' --xlsx '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  const nlohmann::json book = Read(out);
  // There are five sheets in all; the design's sheet is found by name, not position, so the order
  // of the others does not matter.
  ASSERT_EQ(book["sheets"].size(), 5u);
  const nlohmann::json& e1 = Sheet(book, "E1 trench W80");
  // A freeze at A2 keeps row 1, the headings, in view; a heading's text is read at index 1 of its
  // cell.
  EXPECT_EQ(e1["freeze"], "A2");
  EXPECT_EQ(e1["rows"][0][2][1], "Wg/Fe (kN/m)");
  // The earth case: 2.000 m of fill, Wg/Fe 32.4 kN/m, Tc 32.4 kN/m, class 2;
  // then W80: Wq/Fq 5.3, Tc 37.7 (as the analysis's table gives them).
  const nlohmann::json& earth = e1["rows"][1];
  // Each figure is compared as the pair {"n", value}, so a figure written as text would fail.
  // Columns 1, 2, 5 and 6 are fill, Wg/Fe, Tc and class, and the W80 row's Tc is 32.4 + 5.3 =
  // 37.7.
  EXPECT_EQ(earth[1], (nlohmann::json{"n", 2.0}));
  EXPECT_EQ(earth[2], (nlohmann::json{"n", 32.4}));
  EXPECT_EQ(earth[5], (nlohmann::json{"n", 32.4}));
  EXPECT_EQ(earth[6], (nlohmann::json{"n", 2}));
  EXPECT_EQ(e1["rows"][2][3], (nlohmann::json{"n", 5.3}));
  EXPECT_EQ(e1["rows"][2][5], (nlohmann::json{"n", 37.7}));
}

TEST_F(CliSpreadsheet, AFillHeightTable) {
  const auto out = FFolder / "table.xlsx";
  // From 0.5 to 1 in steps of 0.5 gives two heights, so the sheet has three rows; the CSV run
  // below uses the same options.
  const TRun run = RunCli("table '" + Sample + "' --design 'Culvert under road' --from 0.5 --to 1 --step 0.5 "
                          "--support H2 --xlsx '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  const TRun csv = RunCli("table '" + Sample + "' --design 'Culvert under road' --from 0.5 --to 1 --step 0.5 "
                          "--support H2 --csv");
  const nlohmann::json book = Read(out);
  const nlohmann::json& sheet = book["sheets"][0];
  EXPECT_EQ(sheet["freeze"], "A2");
  ASSERT_EQ(sheet["rows"].size(), 3u);  // headings, 0.5 m and 1.0 m
  EXPECT_EQ(sheet["rows"][0][1][1], "H2 class");
  EXPECT_EQ(sheet["rows"][1][0], (nlohmann::json{"n", 0.5}));
  EXPECT_EQ(sheet["rows"][1][1][0], "n");  // the class, a number
  // The same figures as the CSV.
  std::istringstream lines(csv.out);
  std::string line;
  // The first read skips the CSV heading and the second takes the 0.5 m row, which matches sheet
  // row 1.
  std::getline(lines, line);
  std::getline(lines, line);
  const double tc = sheet["rows"][1][2][1];
  // Tc from column 2 is printed to one decimal between commas, so a Tc of 43.1 is looked for as
  // ",43.1," in that CSV line.
  EXPECT_NE(line.find(StrFormat(",%.1f,", tc)), std::string::npos) << line;
}

TEST_F(CliSpreadsheet, AScheduleOnTwoSheets) {
  const auto out = FFolder / "schedule.xlsx";
  const auto csvOut = FFolder / "schedule.csv";
  const TRun run = RunCli("schedule '" + Street + "' --project '" + Sample + "' --design 'Culvert under road' --xlsx '" +
                          out.string() + "' --csv '" + csvOut.string() + "'");
  // Exit 1 is accepted as well as 0; the workbook and the CSV are read and checked either way.
  ASSERT_LE(run.status, 1) << run.Both();
  const nlohmann::json book = Read(out);
  const nlohmann::json& pipes = Sheet(book, "Pipes");
  const nlohmann::json& totals = Sheet(book, "Totals");
  EXPECT_EQ(pipes["freeze"], "A2");
  EXPECT_EQ(totals["freeze"], "A2");
  // As many pipes as the CSV's first table has rows.
  const std::string csv = ReadFile(csvOut);
  // Counts the newlines before the blank line that ends the first table. For "H\nP1\nP2\n\n" that
  // is 2, the heading's and P1's, which equals the number of pipes, so the sheet should have 3
  // rows.
  const std::size_t pipeLines = static_cast<std::size_t>(std::count(csv.begin(), csv.begin() + static_cast<long>(csv.find("\n\n")), '\n'));
  EXPECT_EQ(pipes["rows"].size(), pipeLines + 1);  // the heading, the pipes
  EXPECT_EQ(pipes["rows"][0][18][1], "class");
  bool classAsNumber = false;
  // One pipe with its class in column 18 written as a number is enough to pass.
  for (std::size_t r = 1; r < pipes["rows"].size(); ++r) classAsNumber |= pipes["rows"][r][18][0] == "n";
  EXPECT_TRUE(classAsNumber);
  EXPECT_EQ(totals["rows"][0][8][1], "units");
  EXPECT_EQ(totals["rows"][1][8][0], "n");
}

TEST_F(CliSpreadsheet, AWorkbookThatCannotBeWrittenIsSaid) {
  const TRun run = RunCli("table '" + Sample + "' --design 'Culvert under road' --from 0.5 --to 1 --step 0.5 --xlsx '" +
                          (FFolder / "no-such-folder" / "t.xlsx").string() + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.err.find("not a file in an existing folder"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tovrane::test
