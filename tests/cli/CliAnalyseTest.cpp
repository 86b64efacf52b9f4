// tovrane-cli analyse on five complete designs (data/EndToEnd.ppr, written by
// data/make_end_to_end.py). The expected load cases, classes and ranges are
// those of data/independent_end_to_end.py, an independent computation.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

namespace fs = std::filesystem;

const std::string Fixture = std::string(TOVRANE_SOURCE_DIR) + "/tests/cli/data/EndToEnd.ppr";

struct TExpectedCase {
  int type;
  double wg, wq, ww, tc;
  int code;  // class code 1-6
};

struct TExpectedDesign {
  const char* name;
  std::vector<TExpectedCase> cases;
  int pipeClass;  // code
  int reserve;
};

const nlohmann::json* FindDesign(const nlohmann::json& designs, const std::string& name) {
  for (const auto& d : designs) {
    if (d["Data"]["Name"] == name) {
      return &d;
    }
  }
  return nullptr;
}

TEST(CliAnalyse, FiveDesignsAgreeWithAnIndependentComputation) {
  const TRun run = RunCli("analyse '" + Fixture + "' --json");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto root = nlohmann::json::parse(run.out);
  const auto& designs = root["Designs"];
  ASSERT_EQ(designs.size(), 5u);

  const TExpectedDesign expected[] = {
      {"E1 trench W80", {{2, 32.4, 0.0, 0.0, 32.4, 1}, {4, 32.4, 5.3, 0.0, 37.7, 1}}, 1, 18},
      {"E2 embankment HN", {{2, 18.6, 0.0, 0.0, 18.6, 1}, {11, 18.6, 12.0, 0.0, 30.6, 1}}, 1, 33},
      {"E3 jacked M270", {{2, 14.6, 0.0, 0.0, 14.6, 1}, {23, 14.6, 18.4, 0.0, 33.0, 1}}, 1, 28},
      {"E4 other and construction", {{2, 18.2, 0.0, 0.0, 18.2, 1}, {26, 18.2, 10.1, 0.0, 28.2, 1}}, 1, 38},
      {"E5 pressure main",
       {{2, 34.0, 0.0, 4.4, 55.4, 2}, {25, 40.9, 0.0, 4.4, 65.3, 2}, {24, 34.0, 1.3, 4.4, 57.4, 2}},
       2,
       5},
  };
  for (const auto& e : expected) {
    const nlohmann::json* d = FindDesign(designs, e.name);
    ASSERT_NE(d, nullptr) << e.name;
    const auto& data = (*d)["Data"];
    EXPECT_EQ(data["Status"], 1) << e.name;
    EXPECT_EQ(data["PipeLoadClass"], e.pipeClass) << e.name;
    EXPECT_EQ(data["ReserveCapacity"], e.reserve) << e.name;
    std::vector<nlohmann::json> used;
    for (const auto& lc : (*d)["LoadCases"]) {
      if (lc["LcType"] != 0) {
        used.push_back(lc);
      }
    }
    ASSERT_EQ(used.size(), e.cases.size()) << e.name;
    for (std::size_t i = 0; i < used.size(); ++i) {
      const auto& lc = used[i];
      const TExpectedCase& c = e.cases[i];
      EXPECT_EQ(lc["LcType"], c.type) << e.name << " case " << i;
      EXPECT_DOUBLE_EQ(lc["Wg"].get<double>(), c.wg) << e.name << " case " << i;
      EXPECT_DOUBLE_EQ(lc["Wq"].get<double>(), c.wq) << e.name << " case " << i;
      EXPECT_DOUBLE_EQ(lc["Ww"].get<double>(), c.ww) << e.name << " case " << i;
      EXPECT_DOUBLE_EQ(lc["Tc"].get<double>(), c.tc) << e.name << " case " << i;
      EXPECT_EQ(lc["Tovrane"], c.code) << e.name << " case " << i;
    }
  }
  // The railway case stands at the height of fill itself.
  const auto& e3 = *FindDesign(designs, "E3 jacked M270");
  EXPECT_DOUBLE_EQ(e3["Data"]["GroutVolume"].get<double>(), 0.289);
  // The pressure main: surcharge and water govern, with the pressure ratio 3^(1/3).
  const auto& e5 = (*FindDesign(designs, "E5 pressure main"))["Data"];
  EXPECT_EQ(e5["ControllingLoads"], "uniform surcharge load + weight of internal water");
  EXPECT_EQ(e5["MinimumTestLoad"], "Tcp = (40.9 + 4.4) x 1.44 = 65.3 kN/m");
  EXPECT_NEAR(e5["EffectiveHeightOfFill"].get<double>(), 2.105, 1e-12);
  // The plate rammer may cross from 0.150 m to the full 1.2 m of fill.
  const auto& ranges = (*FindDesign(designs, "E4 other and construction"))["ConstructionVehicles"][0]["FillRanges"];
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_DOUBLE_EQ(ranges[0]["Lower"].get<double>(), 0.15);
  EXPECT_DOUBLE_EQ(ranges[0]["Upper"].get<double>(), 1.2);
}

TEST(CliAnalyse, SummaryDetailsAndSave) {
  const fs::path out = fs::temp_directory_path() / "tovrane-cli-analysed.ppr";
  fs::remove(out);
  TRun run = RunCli("analyse '" + Fixture + "' --design 'E5 pressure main' --details --save " + out.string());
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Controlling loads: uniform surcharge load + weight of internal water"), std::string::npos);
  EXPECT_NE(run.out.find("Pipe load class 3 selected."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Proof load = 69.0 kN/m"), std::string::npos);
  EXPECT_NE(run.out.find("5% reserve capacity."), std::string::npos);
  EXPECT_NE(run.out.find("Flexible pavement type is asphalt."), std::string::npos);
  EXPECT_NE(run.out.find("Working load due to point load, Wq = "), std::string::npos);
  EXPECT_EQ(run.out.find("E1 trench W80"), std::string::npos);  // only the named design
  run = RunCli("info " + out.string());
  EXPECT_NE(run.out.find("E5 pressure main\t\t1200 RRJ Class 3 pressure pipe"), std::string::npos) << run.out;
  fs::remove(out);

  EXPECT_EQ(RunCli("analyse '" + Fixture + "' --design NOSUCH").status, 2);
  EXPECT_EQ(RunCli("analyse /nonexistent.ppr").status, 2);
  EXPECT_EQ(RunCli("analyse").status, 2);
}

}  // namespace
