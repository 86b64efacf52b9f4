// The results page's summary of a design: its blocks for a trench design, a
// jacked design and a pressure pipe, worked out after the design's analysis.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "calc/Analysis.h"
#include "sheets/DesignSummary.h"
#include "sheets/InstallationSheet.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

std::vector<std::string> Texts(const std::vector<TSummaryLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.Text);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& line) {
  return std::find(texts.begin(), texts.end(), line) != texts.end();
}

bool HasStart(const std::vector<std::string>& texts, const std::string& start) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
}

class DesignSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary(TOVRANE_BIN_DIR "/System.vlb");
  }
  void TearDown() override { TVLibManager::ResetInstance(); }
};

TEST_F(DesignSummaryTest, TrenchDesign) {
  TDesign design = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  ASSERT_TRUE(AnalyseDesign(design).Ok);
  const auto lines = DesignSummary(design);
  const auto texts = Texts(lines);
  // Headings are marked; the first is the pipe.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], (TSummaryLine{"Pipe", true}));
  EXPECT_TRUE(HasStart(texts, "  1200mm diameter rubber ring joint Class "));
  EXPECT_TRUE(Has(texts, "  Single barrel."));
  EXPECT_TRUE(Has(texts, "  Bedding support specified is H2 with a bedding factor of 2.0."));
  // HS2 under a DN 1200 pipe (D 1372): a bed zone of 100 mm (150 mm only above D 1500).
  EXPECT_TRUE(Has(texts, "  Bed zone, X = 100 mm"));
  // The bed zone: 1.829 m x 0.100 m = 0.1829 m³/m solid, x 1.2 bulking =
  // 0.21948 m³/m loose; to order, rounded up to the litre as the sheet has them.
  EXPECT_TRUE(Has(texts, "               solid volume = 0.183 m\u00B3/m, loose volume = 0.220 m\u00B3/m"));
  const std::vector<std::vector<std::string>> sheet = QuantitiesRows(design);
  ASSERT_FALSE(sheet.empty());
  EXPECT_EQ(sheet[0][2], "0.183");
  EXPECT_EQ(sheet[0][3], "0.220");
  EXPECT_FALSE(HasStart(texts, "  Volume of grout"));
  // No construction vehicle: only the construction heading closes the summary.
  EXPECT_EQ(lines.back(), (TSummaryLine{"Construction Loads - applied during construction only", true}));
}

TEST_F(DesignSummaryTest, JackedDesign) {
  TDesign design = test::NewDesign(ConditionCode::JackingPipe, SupportCode::U);
  design.Data().SetJointType(JointTypeCode::JackingPipeJoint);
  design.Data().SetSoilType(1);
  design.Data().SetSoilCohesion(2.0);
  ASSERT_TRUE(AnalyseDesign(design).Ok);
  const auto texts = Texts(DesignSummary(design));
  EXPECT_TRUE(HasStart(texts, "  Jacking pipe with a bedding factor of "));
  EXPECT_TRUE(Has(texts, "  Soil cohesion is 2 kPa."));
  EXPECT_TRUE(HasStart(texts, "  Soil type is soft clay with a density of 20 kN/m\u00B3."));
  EXPECT_TRUE(HasStart(texts, "  Volume of grout is "));
  EXPECT_FALSE(HasStart(texts, "  Bed zone"));
}

TEST_F(DesignSummaryTest, PressurePipeWithBothPipelines) {
  TDesign design = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  design.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  design.Data().GravityPipelinePressureLoad().SetConsider(true);
  design.Data().PumpedPipelinePressureLoad().SetConsider(true);
  ASSERT_TRUE(AnalyseDesign(design).Ok);
  const auto texts = Texts(DesignSummary(design));
  EXPECT_TRUE(HasStart(texts, "  Gravity pipeline (exc. dynamic eff's), Pw = "));
  EXPECT_TRUE(HasStart(texts, "  Pumped pipeline (exc. dynamic eff's), Pw = "));
}

}  // namespace
}  // namespace tovrane
