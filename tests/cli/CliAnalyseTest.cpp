// tovrane-cli analyse on five complete designs (data/EndToEnd.ppr, written by
// data/make_end_to_end.py). The expected load cases, classes and ranges are
// those of data/independent_end_to_end.py, an independent computation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "json/JsonText.h"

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
  // Written a design at a time, the text is that of the whole document.
  EXPECT_EQ(run.out, tovrane::WriteJsonText(root));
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
    // E2's projection ratio (0.7) lies beyond the design dialog's range for
    // its HS2 support (0 to 0.5): analysed, but left for review.
    EXPECT_EQ(data["Status"], std::string(e.name) == "E2 embankment HN" ? 3 : 1) << e.name;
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
  // The load cases' loads are headed as what they hold: the earth load 68.0 kN/m over Fe = 2.0 is 34.0.
  EXPECT_NE(run.out.find("Load cases (Wg/Fe, Wq/Fq and Ww/Fe: the loads divided by the bedding factors, Fe = 2.0 and "
                         "Fq = 1.5; kN/m):\n  case                                            fill   Wg/Fe   Wq/Fq   Ww/Fe"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Flexible pavement type is asphalt."), std::string::npos);
  EXPECT_NE(run.out.find("Working load due to point load, Wq = "), std::string::npos);
  EXPECT_EQ(run.out.find("E1 trench W80"), std::string::npos);  // only the named design
  run = RunCli("info " + out.string());
  EXPECT_NE(run.out.find("E5 pressure main\t\t1200 RRJ Class 3 pressure pipe"), std::string::npos) << run.out;
  fs::remove(out);

  // An input the design editor would not take is named, and the design still analysed.
  run = RunCli("analyse '" + Fixture + "' --design 'E2 embankment HN'");
  EXPECT_EQ(run.status, 0) << run.Both();
  EXPECT_NE(run.err.find("tovrane-cli analyse: E2 embankment HN: Projection ratio, p (0.7) lies outside the range "
                         "of the design editor: Must be in the range 0.000 to 0.500."),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Pipe load class"), std::string::npos) << run.out;

  // A file, design or library that cannot be found is a failure (1); 2 is for bad usage.
  EXPECT_EQ(RunCli("analyse '" + Fixture + "' --design NOSUCH").status, 1);
  EXPECT_EQ(RunCli("analyse /nonexistent.ppr").status, 1);
  EXPECT_EQ(RunCli("analyse '" + Fixture + "' --user-library /nonexistent.vlb").status, 1);
  EXPECT_EQ(RunCli("analyse").status, 2);
  EXPECT_EQ(RunCli("analyse '" + Fixture + "' --no-such-option").status, 2);
}

// The fixture with some designs changed, written beside the other temporary files.
fs::path ChangedFixture(const std::string& name, const std::function<void(nlohmann::json&)>& change) {
  std::ifstream in(Fixture);
  nlohmann::json root = nlohmann::json::parse(in);
  change(root["Designs"]);
  const fs::path file = fs::temp_directory_path() / name;
  std::ofstream(file) << root.dump(2);
  return file;
}

// Runs the command with its standard output (JSON) kept apart from its messages.
nlohmann::json RunJson(const std::string& arguments, int& status) {
  const TRun run = RunCli(arguments);
  status = run.status;
  return nlohmann::json::parse(run.out);
}

nlohmann::json& DesignData(nlohmann::json& designs, const std::string& name) {
  for (auto& d : designs) {
    if (d["Data"]["Name"] == name) {
      return d["Data"];
    }
  }
  throw std::runtime_error("no design " + name);
}

TEST(CliAnalyse, FailedDesignsShowTheReasonAndNoResults) {
  // Inputs the formulas cannot take, each in one design that was checked
  // before: every analysis fails with the field and its value, and the
  // designs are no longer checked.
  struct {
    const char* design;
    const char* field;
    nlohmann::json value;
    const char* reason;
  } const cases[] = {
      {"E1 trench W80", "InstallationCondition", 99, "Installation condition (code 99) is not one of its codes 1 to 6."},
      {"E2 embankment HN", "HeightOfFill", -1.0, "Height of fill, H (-1 m) must not be negative."},
      {"E3 jacked M270", "BeddingFactor", 5e-324, "not a finite number"},
      {"E4 other and construction", "SoilDensity", 1e308, "not a finite number"},
  };
  const fs::path file = ChangedFixture("tovrane-cli-failing.ppr", [&](nlohmann::json& designs) {
    for (const auto& c : cases) {
      nlohmann::json& data = DesignData(designs, c.design);
      data[c.field] = c.value;
      data["Status"] = 1;
    }
    // Entered so: a stored height of fill alone is derived again from the fill entered.
    DesignData(designs, "E2 embankment HN")["FillDepth"] = -1.0;
  });
  const fs::path out = fs::temp_directory_path() / "tovrane-cli-failing-out.ppr";
  fs::remove(out);
  TRun run = RunCli("analyse '" + file.string() + "' --save " + out.string());
  EXPECT_EQ(run.status, 1) << run.Both();
  for (const auto& c : cases) {
    EXPECT_NE(run.err.find(std::string(c.design) + ": the analysis failed: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.design << "\n" << run.err;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << c.design << "\n" << run.out;
  }
  EXPECT_NE(run.out.find("  Analysis failed: Installation condition (code 99)"), std::string::npos) << run.out;
  // Only the pressure main has results.
  std::size_t classes = 0;
  for (std::size_t at = run.out.find("Pipe load class"); at != std::string::npos;
       at = run.out.find("Pipe load class", at + 1)) {
    ++classes;
  }
  EXPECT_EQ(classes, 1u) << run.out;
  EXPECT_EQ(run.out.find("Proof load = 0.0"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("= inf"), std::string::npos) << run.out;

  // The saved project keeps the failed designs, none of them checked.
  run = RunCli("info " + out.string());
  ASSERT_EQ(run.status, 0) << run.out;
  for (const auto& c : cases) {
    EXPECT_NE(run.out.find(std::string(c.design) + "\treview\t"), std::string::npos) << run.out;
  }
  EXPECT_EQ(RunCli("export " + out.string() + " --design 'E1 trench W80' --rtf " +
                   (fs::temp_directory_path() / "tovrane-cli-failing.rtf").string())
                .status,
            1);

  // The JSON output lists the failed designs beside the analysed one.
  int status = 0;
  const auto root = RunJson("analyse '" + file.string() + "' --json", status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(root["Designs"].size(), 1u);
  EXPECT_EQ(root["Designs"][0]["Data"]["Name"], "E5 pressure main");
  ASSERT_EQ(root["Failed"].size(), 4u);
  EXPECT_EQ(root["Failed"][0]["Name"], "E1 trench W80");
  EXPECT_EQ(root["Failed"][0]["Reason"], "Installation condition (code 99) is not one of its codes 1 to 6.");
  fs::remove(file);
  fs::remove(out);
}

TEST(CliAnalyse, DesignsAreRepairedOnOpeningAsInTheApplication) {
  // A pressure design that considers no internal pressure: every command
  // turns the gravity pressure load on, says so and marks it for review.
  const fs::path file = ChangedFixture("tovrane-cli-repair.ppr", [](nlohmann::json& designs) {
    nlohmann::json& data = DesignData(designs, "E5 pressure main");
    data["PumpedPipelinePressureLoad"]["Consider"] = false;
    data["GravityPipelinePressureLoad"]["Consider"] = false;
  });
  TRun run = RunCli("analyse '" + file.string() + "' --design 'E5 pressure main' --json");
  EXPECT_EQ(run.status, 0) << run.Both();
  EXPECT_NE(run.err.find("design \"E5 pressure main\" repaired on opening: a pressure pipe design must consider"),
            std::string::npos)
      << run.err;
  int status = 0;
  const auto root = RunJson("analyse '" + file.string() + "' --design 'E5 pressure main' --json", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(root["Designs"][0]["Data"]["GravityPipelinePressureLoad"]["Consider"].get<bool>());
  // Tcp with the gravity main's pressure ratio, not Tc without any.
  EXPECT_EQ(root["Designs"][0]["Data"]["MinimumTestLoad"].get<std::string>().rfind("Tcp = ", 0), 0u);

  const fs::path converted = fs::temp_directory_path() / "tovrane-cli-repaired.ppr";
  run = RunCli("convert '" + file.string() + "' " + converted.string());
  EXPECT_EQ(run.status, 0) << run.Both();
  EXPECT_NE(run.err.find("repaired on opening"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("5 designs converted, 1 marked for review"), std::string::npos) << run.out;
  fs::remove(file);
  fs::remove(converted);
}

}  // namespace
