// tovrane-cli table: the fill-height table as text, CSV and JSON, and its
// usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestSupport.h"

#include <filesystem>
#include <regex>

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;

const std::string Sample = TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr";

class CliTable : public TFolderTest {};

TEST_F(CliTable, TheTableAsTextCsvAndJson) {
  TRun run = RunCli("table '" + Sample + "' --design 'Culvert under road' --from 1.2 --to 1.5 --step 0.3");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_NE(run.out.find("HS2 (BF 2.5)"), std::string::npos) << run.out;
  // The design's own fill and support: its class and test load (HLP400, 38.4 kN/m).
  EXPECT_NE(run.out.find("    1.500 "), std::string::npos);
  EXPECT_NE(run.out.find("2 (38.4)"), std::string::npos) << run.out;
  run = RunCli("table '" + Sample + "' --design 'Culvert under road' --from 1.5 --to 1.5 --support HS2,h2 --csv");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(run.out,
            "Height of fill (m),HS2 class,HS2 Tc (kN/m),HS2 controlling load,HS2 below recommended minimum fill,"
            "H2 class,H2 Tc (kN/m),H2 controlling load,H2 below recommended minimum fill\n"
            "1.500,2,38.4,HLP400,no,2,43.1,HLP400,no\n");
  run = RunCli("table '" + Sample + "' --design 'Jacked crossing' --from 3.5 --to 3.5 --json");
  ASSERT_EQ(run.status, 0) << run.Both();
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_FALSE(json["Columns"].empty());
  EXPECT_EQ(json["Columns"][0]["Name"].get<std::string>().rfind("BF ", 0), 0u);
  EXPECT_EQ(json["Rows"][0]["HeightOfFill"], 3.5);
}

TEST_F(CliTable, HeightsBelowTheRecommendedFillAreMarkedInEveryForm) {
  // The culvert takes 0.100 m of fill at least, and 0.150 m is the least recommended under
  // road vehicles: 0.100 m keeps its class, marked; 0.150 m and 0.200 m are not.
  const std::string warning = "The height of fill is less than the AS/NZS 3725:2007 minimum of 0.150 m for road vehicles.";
  const std::string table = "table '" + Sample + "' --design 'Culvert under road' --from 0.1 --to 0.2 --step 0.05 --support HS2";
  TRun run = RunCli(table);
  ASSERT_EQ(run.status, 0) << run.Both();
  const std::regex marked(R"(\n    0\.100 +\d+ \([0-9.]+\) \*\n)");
  const std::regex plain(R"(\n    0\.150 +\d+ \([0-9.]+\)\n)");
  EXPECT_TRUE(std::regex_search(run.out, marked)) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, plain)) << run.out;
  EXPECT_NE(run.out.find("\n* " + warning + "\n"), std::string::npos) << run.out;
  run = RunCli(table + " --csv");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n0\.100,\d+,[0-9.]+,[^,\n]+,yes\n0\.150,\d+,[0-9.]+,[^,\n]+,no\n)")))
      << run.out;
  run = RunCli(table + " --json");
  ASSERT_EQ(run.status, 0) << run.Both();
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["Rows"][0]["Cells"][0]["BelowRecommendedFill"], true);
  EXPECT_EQ(json["Rows"][0]["Cells"][0]["Warning"], warning);
  EXPECT_FALSE(json["Rows"][0]["Cells"][0]["Class"].get<std::string>().empty());
  EXPECT_EQ(json["Rows"][1]["Cells"][0]["BelowRecommendedFill"], false);
  // The printed sheet: the cell marked, the note above the table.
  const fs::path pdf = FFolder / "shallow.pdf";
  run = RunCli(table + " --pdf '" + pdf.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  const std::string text = RunCommand("pdftotext -layout '" + pdf.string() + "' -").out;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(0\.100 +\d+ \([0-9.]+\) \*)"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(0\.150 +\d+ \([0-9.]+\) *\n)"))) << text;
  EXPECT_NE(text.find("* " + warning), std::string::npos) << text;
  // The chart's axis of fill over 0.1 m in steps of 0.01 m, each step its own label.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(0\.10 +0\.11 +0\.12 +0\.13)"))) << text;
}

TEST_F(CliTable, FailuresWriteNothingAndSayWhy) {
  // A PDF that cannot be written: the PNG asked for with it is not written either.
  const fs::path png = FFolder / "chart.png";
  WriteFile(png, "keep");
  TRun run = RunCli("table '" + Sample + "' --design 'Culvert under road' --to 2 --png '" + png.string() + "' --pdf '" +
                    FFolder.string() + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_EQ(ReadFile(png), "keep");
  run = RunCli("table '" + Sample + "' --design 'Culvert under road' --to 2 --png '" + png.string() + "' --pdf '" +
               (FFolder / "sheet.pdf").string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
  EXPECT_EQ(ReadFile(FFolder / "sheet.pdf").substr(0, 5), "%PDF-");
  // Cells that could not be analysed: the table with the reason once, and exit 1.
  auto record = nlohmann::json::parse(ReadFile(Sample));
  record["Designs"][0]["OtherVehicles"] = nlohmann::json::array({{{"Id", "NOSUCH"}, {"Consider", true}}});
  const fs::path unknown = FFolder / "unknown.ppr";
  WriteFile(unknown, record.dump());
  run = RunCli("table '" + unknown.string() + "' --design 'Culvert under road' --from 1 --to 2");
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.out.find("failed at 66 cells (1.000 m, U, ...): "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("NOSUCH"), std::string::npos);
}

TEST_F(CliTable, UsageErrors) {
  for (const char* options : {"--from 2 --to 1", "--step 0", "--to 80", "--support XX", "--csv --json",
                              "--from 0.3 --to 50 --step 0.001"}) {
    const TRun run = RunCli("table '" + Sample + "' --design 'Culvert under road' " + std::string(options));
    EXPECT_EQ(run.status, 2) << options << "\n" << run.Both();
    EXPECT_NE(run.err.find("Try 'tovrane-cli table --help'"), std::string::npos) << options;
  }
  const TRun run = RunCli("table '" + Sample + "' --design 'No such'");
  EXPECT_EQ(run.status, 1) << run.Both();
}

}  // namespace
}  // namespace tovrane::test
