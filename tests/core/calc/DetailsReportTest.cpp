// Blocks of the calculation details for the New Zealand lane loads, a
// vehicle with a uniformly distributed load, lightweight compaction
// equipment and the uniform surcharge: every line of each block after an
// in-service analysis, with the numbers worked by hand.
//
// DN 1200 RRJ: Bc = 1.372 m; for road vehicles 0.75 k1 Bc = 0.75 x 1.45 x 1.372
// = 1.49205 m. Wq1 = I p w min(Bc, l) / (w + 1.49205), Wq2 = I p l min(Bc, w) /
// (l + 1.49205), with w the group's size across the traffic and l along it.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <string>
#include <vector>

#include "calc/Analysis.h"
#include "calc/Details.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

using TLines = std::vector<std::string>;

TLines Block(const TCalculationDetails& report, int lcType, bool passing) {
  TLines lines;
  for (int i = 1; i <= report.Count(lcType, passing); ++i) {
    lines.push_back(report.Item(lcType, passing, i));
  }
  return lines;
}

class DetailsReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
  }

  // A new DN 1200 RRJ design on H2 in a vertical-walled trench under the given fill.
  static TDesign DesignUnder(double fill) {
    TDesign d = test::NewDesign(1, SupportCode::H2);
    d.Data().SetHeightOfFill(fill);
    d.Data().SetFillDepth(fill);
    return d;
  }

  // Analyses the design and builds its details.
  static const TCalculationDetails& Report(TDesign& d) {
    const TAnalysisOutcome outcome = AnalyseLongTermLoads(d);
    EXPECT_TRUE(outcome.Ok) << outcome.Reason;
    TCalculationDetails& report = TCalculationDetails::GetInstance();
    report.Build(d);
    return report;
  }
};

// New Zealand vehicles under 0.6 m of fill: impact 1 + (0.3 - 0.3 x 0.6) = 1.12.
// Each wheel 500 x 250 mm spreads by 1.45 x 0.6 = 0.87 m to w = 1.37, l = 1.12 m
// (A = 1.5344 m2). The wheels stay apart: across the traffic 1.8 - 1.37 = 0.43 m,
// along it 1.2 - 1.12 = 0.08 m, and 3.2 - 1.8 - 1.37 = 0.03 m from a passing
// vehicle's wheel. So one wheel governs, through Wq2 = 1.12 x P / 2.61205 (Wq1
// has 2.86205 below the line). The lane: Llq = 1.12 x 3.5 x 3.0 / (1.45 x 0.6 +
// 3.0) = 3.03876 kPa, LlWq = 1.372 x 3.03876 = 4.16918 kN/m.
class NewZealandDetailsTest : public DetailsReportTest {
 protected:
  void SetUp() override {
    DetailsReportTest::SetUp();
    FDesign = DesignUnder(0.6);
    FDesign.Data().SetStandard(2);
    TProject().InitialiseStandardVehicles(2, FDesign);  // HN-85%, HN, HO
    for (std::size_t i = 0; i < 3; ++i) {
      FDesign.StandardVehicle(i).SetConsider(true);
    }
    ASSERT_EQ(FDesign.StandardVehicle(1).Id(), "HN");
    FDesign.StandardVehicle(1).SetPassing(true);
    FDesign.StandardVehicle(1).SetLaneWidth(3.2);
  }

  TDesign FDesign;
};

TEST_F(NewZealandDetailsTest, HnBlockShowsTheAxleAndTheLaneLoad) {
  const TCalculationDetails& report = Report(FDesign);
  // HN wheel 60 kN: q = 1.12 x 60 / 1.5344 = 43.7956; Wq (axle) = 67.2 / 2.61205 =
  // 25.7269; total 25.7269 + 4.1692 = 29.8961.
  const TLines expected = {
      "Axle Load Calculation",
      "Footprint width at top of pipe, L1 = 1.120 m",
      "Footprint length at top of pipe, L2 = 1.370 m",
      "Footprint area, A = 1.534 m2",
      "Load on footprint = 60.0 kN",
      "",
      "Impact factor = 1.12",
      "Live load pressure at top of pipe, q = 43.796 kPa",
      "",
      "Minimum of L2 and D, S = 1.370 m",
      "Effective supporting length of pipe, Le = 2.612 m",
      "",
      "Working load due to axle loads, Wq (axle) = 25.7 kN/m",
      "",
      "Lane Load Calculation",
      "Lane load design pressure (at surface) = 3.500 kPa",
      "Lane width = 3.000 m",
      "",
      "Impact factor = 1.12",
      "Lane load pressure at top of pipe = 3.039 kPa",
      "",
      "Working load due to lane load, Wq (lane) = 4.2 kN/m",
      "",
      "Total working load due to live load, Wq = 29.9 kN/m",
  };
  EXPECT_EQ(Block(report, 11, false), expected);
}

TEST_F(NewZealandDetailsTest, PassingHnTakesThePassingLane) {
  const TCalculationDetails& report = Report(FDesign);
  // Two lanes of 3.2 m: Llq = 1.12 x 3.5 x 2 x 3.2 / (0.87 + 6.4) = 3.45089,
  // LlWq = 1.372 x 3.45089 = 4.73463; total 25.7269 + 4.7346 = 30.4615.
  const TLines expected = {
      "Vehicles passing, lane width = 3.200 m",
      "",
      "Axle Load Calculation",
      "Footprint width at top of pipe, L1 = 1.120 m",
      "Footprint length at top of pipe, L2 = 1.370 m",
      "Footprint area, A = 1.534 m2",
      "Load on footprint = 60.0 kN",
      "",
      "Impact factor = 1.12",
      "Live load pressure at top of pipe, q = 43.796 kPa",
      "",
      "Minimum of L2 and D, S = 1.370 m",
      "Effective supporting length of pipe, Le = 2.612 m",
      "",
      "Working load due to axle loads, Wq (axle) = 25.7 kN/m",
      "",
      "Lane Load Calculation",
      "Lane load design pressure (at surface) = 3.500 kPa",
      "Lane width = 3.200 m",
      "",
      "Impact factor = 1.12",
      "Lane load pressure at top of pipe = 3.451 kPa",
      "",
      "Working load due to lane load, Wq (lane) = 4.7 kN/m",
      "",
      "Total working load due to live load, Wq = 30.5 kN/m",
  };
  EXPECT_EQ(Block(report, 11, true), expected);
}

TEST_F(NewZealandDetailsTest, LightHnAndOverweightBlocks) {
  const TCalculationDetails& report = Report(FDesign);
  const struct {
    int type;
    const char* load;
    const char* pressure;
    const char* axle;
    const char* total;
  } cases[] = {
      // HN-85%: 51 kN wheels; q = 1.12 x 51 / 1.5344 = 37.2263; axle 57.12 / 2.61205 =
      // 21.8679; total + 4.1692 = 26.0371.
      {9, "Load on footprint = 51.0 kN", "Live load pressure at top of pipe, q = 37.226 kPa",
       "Working load due to axle loads, Wq (axle) = 21.9 kN/m", "Total working load due to live load, Wq = 26.0 kN/m"},
      // HO: its own 90 kN wheels give 38.5904 + 4.1692 = 42.7596, the alternative's
      // 120 kN wheel 134.4 / 2.61205 = 51.4538 + 4.1692 = 55.6230, which the HO block
      // shows; q = 134.4 / 1.5344 = 87.5912.
      {18, "Load on footprint = 120.0 kN", "Live load pressure at top of pipe, q = 87.591 kPa",
       "Working load due to axle loads, Wq (axle) = 51.5 kN/m", "Total working load due to live load, Wq = 55.6 kN/m"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(report.Count(c.type, false), 24) << c.type;
    EXPECT_EQ(report.Item(c.type, false, 1), "Axle Load Calculation") << c.type;
    EXPECT_EQ(report.Item(c.type, false, 5), c.load) << c.type;
    EXPECT_EQ(report.Item(c.type, false, 8), c.pressure) << c.type;
    EXPECT_EQ(report.Item(c.type, false, 13), c.axle) << c.type;
    EXPECT_EQ(report.Item(c.type, false, 17), "Lane width = 3.000 m") << c.type;
    EXPECT_EQ(report.Item(c.type, false, 22), "Working load due to lane load, Wq (lane) = 4.2 kN/m") << c.type;
    EXPECT_EQ(report.Item(c.type, false, 24), c.total) << c.type;
  }
  EXPECT_EQ(report.Count(18, true), 0);  // HO has no passing case
  EXPECT_EQ(report.Count(19, false), 0);  // the alternative is only compared, never a case
}

TEST_F(DetailsReportTest, VehicleWithUdlShowsWheelsAndUdl) {
  // M1600 under 1.0 m: impact 1 + (0.3 - 0.1) = 1.2. Wheels 400 x 250 mm spread by
  // 1.45 m to 1.85 x 1.7 m; the wheels of a tri-axle group (1.25 m apart) join in a
  // 1.85 x 4.2 m group of 3 x 60 = 180 kN, p = 180 / 7.77 = 23.1660 kPa (the two
  // sides stay 2.0 - 1.85 = 0.15 m apart), q = 1.2 p = 27.7992. Wq1 = 1.2 x 23.166 x
  // 1.85 x 1.372 / 3.34205 = 21.1128; Wq2 = 1.2 x 23.166 x 4.2 x 1.372 / 5.69205 =
  // 28.1428 governs: L1 = 4.2, L2 = 1.85, S = min(1.372, 1.85), Le = 5.69205.
  // Total 28.1 + 1.2 = 29.3.
  // UDL 6 kN over 3.2 + 1.45 = 4.65 m by 1.0 m: p = 1.29032 kPa, q = 1.2 p = 1.54839;
  // Wq1 = 1.2 x 6 x 1.0 / 6.14205 = 1.17225 governs over Wq2 = 1.2 x 1.29032 x 1.372 /
  // 2.49205 = 0.85247: L1 = 4.65, L2 = 1.0, S = 1.0, Le = 6.14205.
  TDesign d = DesignUnder(1.0);
  ASSERT_EQ(d.StandardVehicle(2).Id(), "M1600(AS/NZS3725)");
  d.StandardVehicle(2).SetConsider(true);
  const TCalculationDetails& report = Report(d);
  const TLines expected = {
      "Wheel footprint width at top of pipe, L1 = 4.200 m",
      "Wheel footprint length at top of pipe, L2 = 1.850 m",
      "Wheel footprint area, A = 7.770 m2",
      "Load on wheel footprint = 180.0 kN",
      "",
      "Impact factor = 1.20",
      "Wheel pressure at top of pipe, q = 27.799 kPa",
      "",
      "Minimum of L2 and D for wheel, S = 1.372 m",
      "Effective supporting length of pipe for wheel, Le = 5.692 m",
      "",
      "Working load due to live load, Wq (wheel) = 28.1 kN/m",
      "",
      "UDL footprint width at top of pipe, L1 = 4.650 m",
      "UDL Footprint length at top of pipe, L2 = 1.000 m",
      "UDL footprint area, A = 4.650 m2",
      "Load on UDL footprint = 6.0 kN",
      "",
      "Impact factor = 1.20",
      "UDL pressure at top of pipe, q = 1.548 kPa",
      "",
      "Minimum of L2 and D for UDL, S = 1.000 m",
      "Effective supporting length of pipe for UDL, Le = 6.142 m",
      "",
      "Working load due to live load, Wq (UDL) = 1.2 kN/m",
      "",
      "Total working load due to live load, Wq = 29.3 kN/m",
  };
  EXPECT_EQ(Block(report, 16, false), expected);
}

TEST_F(DetailsReportTest, CompactionEquipmentShowsOnlyItsName) {
  // Lightweight vibratory compaction equipment is judged by measured compaction
  // pressures, so its block names the machine and stops; any other library
  // vehicle goes on with its footprint.
  TDesign d = DesignUnder(2.0);
  const struct {
    const char* id;
    const char* description;
  } vehicles[] = {
      {"QORARAM", "Plate rammer, about 70 kg, 300 mm x 300 mm shoe"},
      {"QORAVPL", "Vibrating plate, about 90 kg, 500 mm x 500 mm plate"},
      {"QORAVTR2T", "2 t vibrating tandem roller, 865 mm drums 1000 mm apart"},
      {"EXC22T", "22 t tracked excavator, travelling, bucket low"},
  };
  for (const auto& v : vehicles) {
    TOtherVehicle other;
    other.SetConsider(true);
    other.SetId(v.id);
    other.SetDescription(v.description);
    other.SetImpact(ImpactCode::AsNzs3725);
    d.AddOtherVehicle(other);
  }
  const TCalculationDetails& report = Report(d);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Block(report, 26 + i, false),
              (TLines{std::string(vehicles[i].id) + ": " + vehicles[i].description, ""}))
        << vehicles[i].id;
  }
  EXPECT_EQ(report.Item(29, false, 1), "EXC22T: 22 t tracked excavator, travelling, bucket low");
  EXPECT_EQ(report.Item(29, false, 2), "");
  EXPECT_EQ(report.Item(29, false, 3).rfind("Footprint width at top of pipe, L1 = ", 0), 0u)
      << report.Item(29, false, 3);
}

TEST_F(DetailsReportTest, SurchargeBlockIsItsLineLoad) {
  const struct {
    double pressure;
    const char* line;
  } cases[] = {
      // 1.372 x 15 = 20.58.
      {15.0, "Working load due to uniform surcharge load, Wg = 20.6 kN/m"},
      // 1.372 x 12.5 = 17.15, a half rounded away from zero (the double lies just below).
      {12.5, "Working load due to uniform surcharge load, Wg = 17.2 kN/m"},
  };
  for (const auto& c : cases) {
    TDesign d = DesignUnder(2.0);
    d.Data().UniformSurchargeLoad().SetConsider(true);
    d.Data().UniformSurchargeLoad().SetApplyAs(ApplyAsCode::DirectLoad);
    d.Data().UniformSurchargeLoad().SetSurchargePressure(c.pressure);
    const TCalculationDetails& report = Report(d);
    EXPECT_EQ(Block(report, 25, false), TLines{c.line}) << c.pressure;
  }
}

}  // namespace
}  // namespace tovrane
