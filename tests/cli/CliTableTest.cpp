// tovrane-cli table: the fill-height table as text, CSV and JSON, and its
// usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestSupport.h"

namespace tovrane::test {
namespace {

const std::string Sample = TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr";

TEST(CliTable, TheTableAsTextCsvAndJson) {
  TRun run = RunCli("table '" + Sample + "' --design 'Culvert under road' --from 1.2 --to 1.5 --step 0.3");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_NE(run.out.find("HS2 (BF 2.5)"), std::string::npos) << run.out;
  // The design's own fill and support: its class and test load (HLP400, 38.4 kN/m).
  EXPECT_NE(run.out.find("    1.500 "), std::string::npos);
  EXPECT_NE(run.out.find("2 (38.4)"), std::string::npos) << run.out;
  run = RunCli("table '" + Sample + "' --design 'Culvert under road' --from 1.5 --to 1.5 --support HS2,h2 --csv");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(run.out,
            "Height of fill (m),HS2 class,HS2 Tc (kN/m),HS2 controlling load,H2 class,H2 Tc (kN/m),H2 controlling load\n"
            "1.500,2,38.4,HLP400,2,43.1,HLP400\n");
  run = RunCli("table '" + Sample + "' --design 'Jacked crossing' --from 3.5 --to 3.5 --json");
  ASSERT_EQ(run.status, 0) << run.Both();
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_FALSE(json["Columns"].empty());
  EXPECT_EQ(json["Columns"][0]["Name"].get<std::string>().rfind("BF ", 0), 0u);
  EXPECT_EQ(json["Rows"][0]["HeightOfFill"], 3.5);
}

TEST(CliTable, UsageErrors) {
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
