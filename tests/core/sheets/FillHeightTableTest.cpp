// The fill-height table: each cell against a whole analysis of a copy of the
// design at that height on that support, heights not allowed, failures, the
// choice of heights and columns, and the CSV.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "calc/Analysis.h"
#include "sheets/FillHeightTable.h"
#include "rules/InstallationPageRules.h"
#include "sheets/SummarySheet.h"
#include "util/Format.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

class FillHeightTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::GetInstance().LoadSystemLibrary();
    ASSERT_EQ(FSample.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    ASSERT_EQ(FEndToEnd.Open(TOVRANE_TEST_DATA_DIR "/cli/data/EndToEnd.analysed.ppr"), ProjectResult::Ok);
  }
  TProject FSample;
  TProject FEndToEnd;
};

TEST_F(FillHeightTableTest, EachCellIsTheAnalysisOfTheDesignAtThatFillAndSupport) {
  // The sample's trench culvert, embankment outlet, jacked crossing and sewer, and a design
  // under a railway (M270): each cell against AnalyseDesign of a copy given the height and the
  // support as the installation page would take them.
  std::vector<TDesign> designs;
  for (std::size_t i = 0; i < FSample.NumDesigns(); ++i) designs.push_back(FSample.Design(i));
  designs.push_back(FEndToEnd.Design(static_cast<std::size_t>(FEndToEnd.FindDesign("E3 jacked M270"))));
  ASSERT_TRUE(designs.back().Data().RailwayLoad().Consider());
  const std::vector<double> heights = {0.6, 1.2, 2.0, 3.5, 6.0};
  for (const TDesign& design : designs) {
    const std::vector<TFillTableColumn> columns = FillTableColumns(design.Data());
    const TFillTable table = ComputeFillHeightTable(design, heights, columns);
    ASSERT_EQ(table.Cells.size(), heights.size());
    int compared = 0;
    for (std::size_t r = 0; r < heights.size(); ++r) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const TFillTableCell& cell = table.Cells[r][c];
        TDesign copy = design;
        TDesignData& d = copy.Data();
        if (columns[c].SupportType > 0) {
          InstallationPageSupportTypeChanged(d, columns[c].SupportType);
        } else {
          d.SetBeddingFactor(columns[c].BeddingFactor);
          d.SetStBeddingFactor(columns[c].BeddingFactor);
        }
        const std::string where = d.Name() + " " + columns[c].Name + " at " + std::to_string(heights[r]);
        if (heights[r] < MinimumHeightOfFillFor(d) - 0.0005) {
          EXPECT_EQ(cell.State, TFillTableCell::TState::NotAllowed) << where;
          continue;
        }
        InstallationPageFillDepthChanged(d, FillDepthForHeight(d, heights[r]));
        ASSERT_NEAR(d.HeightOfFill(), heights[r], 0.0005) << where;
        ASSERT_TRUE(AnalyseLongTermLoads(copy).Ok) << where;
        ASSERT_EQ(cell.State, TFillTableCell::TState::Class) << where << ": " << cell.Message;
        EXPECT_EQ(cell.PipeLoadClass, d.PipeLoadClass()) << where;
        EXPECT_EQ(cell.Exceeds, d.OverStress() >= 1) << where;
        EXPECT_DOUBLE_EQ(cell.Tc, copy.LoadCase(static_cast<std::size_t>(d.WorstLoadCase())).Tc()) << where;
        EXPECT_FALSE(cell.Controlling.empty()) << where;
        ++compared;
      }
    }
    EXPECT_GT(compared, 0) << design.Data().Name();
  }
}

TEST_F(FillHeightTableTest, HeightsBelowTheMinimumAndFailuresAreMarked) {
  TDesign culvert = FSample.Design(0);
  const double minimum = MinimumHeightOfFillFor(culvert.Data());
  ASSERT_GT(minimum, 0.05);
  const TFillTable table =
      ComputeFillHeightTable(culvert, {minimum - 0.001, 1.5}, FillTableColumnsNamed(culvert.Data(), "hs2"));
  EXPECT_EQ(table.Cells[0][0].State, TFillTableCell::TState::NotAllowed);
  EXPECT_EQ(FillTableClassText(table.Cells[0][0]), "not allowed");
  // At the design's own height and support, the design's own result (HLP400, Tc 38.4, class 2).
  EXPECT_EQ(FillTableClassText(table.Cells[1][0]), "2");
  EXPECT_NEAR(table.Cells[1][0].Tc, 38.4, 0.05);
  EXPECT_EQ(table.Cells[1][0].Controlling, "HLP400");
  // A considered other vehicle the libraries do not know: the cell carries why it failed.
  TOtherVehicle unknown;
  unknown.SetId("NOSUCH");
  unknown.SetConsider(true);
  culvert.AddOtherVehicle(unknown);
  const TFillTable failed = ComputeFillHeightTable(culvert, {1.5}, FillTableColumnsNamed(culvert.Data(), "H2"));
  EXPECT_EQ(failed.Cells[0][0].State, TFillTableCell::TState::Failed);
  EXPECT_NE(failed.Cells[0][0].Message.find("NOSUCH"), std::string::npos) << failed.Cells[0][0].Message;
  EXPECT_NE(FillTableText(failed).find("failed at 1.500 m, H2: "), std::string::npos);
  EXPECT_TRUE(FillTableHasFailures(failed));
  EXPECT_FALSE(FillTableHasFailures(table));
  // An input no analysis takes fails every cell with its reason (not "not allowed").
  TDesign damaged = FSample.Design(0);
  damaged.Data().SetFillAs(7);
  const TFillTable refused = ComputeFillHeightTable(damaged, {1.0, 2.0}, FillTableColumnsNamed(damaged.Data(), "H2"));
  for (const auto& row : refused.Cells) {
    EXPECT_EQ(row[0].State, TFillTableCell::TState::Failed);
    EXPECT_NE(row[0].Message.find("Fill given as (code 7)"), std::string::npos) << row[0].Message;
  }
}

TEST_F(FillHeightTableTest, ClassesBelowTheRecommendedHeightOfFillAreMarked) {
  // The culvert in a trench under road vehicles: the installation takes 0.100 m of fill at
  // least, and 0.150 m is the least recommended. Heights from 0.100 m to 0.149 m keep their class
  // and are marked with the design's own warning; 0.150 m and more are not marked.
  const TDesign culvert = FSample.Design(0);
  ASSERT_DOUBLE_EQ(MinimumHeightOfFillFor(culvert.Data()), 0.1);
  const std::string warning = "The height of fill is less than the AS/NZS 3725:2007 minimum of 0.150 m for road vehicles.";
  const std::vector<double> heights = {0.1, 0.149, 0.15, 0.3};
  const TFillTable table = ComputeFillHeightTable(culvert, heights, FillTableColumns(culvert.Data()));
  for (std::size_t r = 0; r < heights.size(); ++r) {
    const bool below = heights[r] < 0.15;
    for (const TFillTableCell& cell : table.Cells[r]) {
      ASSERT_EQ(cell.State, TFillTableCell::TState::Class) << heights[r] << ": " << cell.Message;
      EXPECT_EQ(cell.BelowRecommendedFill, below) << heights[r];
      EXPECT_EQ(cell.Warning, below ? warning : "") << heights[r];
      const std::string classText = FillTableClassText(cell);
      EXPECT_TRUE(classText == "> 10" || (std::stoi(classText) >= 2 && std::stoi(classText) <= 10)) << classText;
      EXPECT_EQ(FillTableCellText(cell), StrFormat("%s (%.1f)%s", classText.c_str(), cell.Tc, below ? " *" : ""));
    }
  }
  // The same warning as the design's notes give the design itself at that height.
  TDesign shallow = culvert;
  InstallationPageFillDepthChanged(shallow.Data(), FillDepthForHeight(shallow.Data(), 0.1));
  EXPECT_EQ(DesignWarnings(shallow.Data()), std::vector<std::string>{warning});
  EXPECT_EQ(FillTableNotes(table), std::vector<std::string>{"* " + warning});
  // The text for the terminal ends with the note; the CSV and JSON carry a flag per cell.
  const std::string text = FillTableText(table);
  EXPECT_NE(text.find("\n* " + warning + "\n"), std::string::npos) << text;
  const std::string csv = FillTableCsv(table);
  EXPECT_EQ(csv.rfind("Height of fill (m),U class,U Tc (kN/m),U controlling load,U below recommended minimum fill,H1 class,", 0),
            0u)
      << csv;
  const auto rowOf = [&csv](const char* height) {
    const std::size_t at = csv.find(std::string("\n") + height + ",");
    return at == std::string::npos ? std::string() : csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
  };
  EXPECT_TRUE(rowOf("0.100").ends_with(",yes")) << rowOf("0.100");
  EXPECT_TRUE(rowOf("0.150").ends_with(",no")) << rowOf("0.150");
  const TJson json = FillTableJson(table);
  EXPECT_EQ(json["Rows"][0]["Cells"][5]["BelowRecommendedFill"], true);
  EXPECT_EQ(json["Rows"][0]["Cells"][5]["Warning"], warning);
  EXPECT_EQ(json["Rows"][2]["Cells"][5]["BelowRecommendedFill"], false);
  EXPECT_EQ(json["Rows"][2]["Cells"][5]["Warning"], "");

  // Under a railway (the jacked crossing under M270): a metre is both the least allowed and
  // the least recommended, so what is below it is not allowed and nothing is marked.
  const TDesign railway = FEndToEnd.Design(static_cast<std::size_t>(FEndToEnd.FindDesign("E3 jacked M270")));
  const TFillTable underRail = ComputeFillHeightTable(railway, {0.5, 1.0, 3.0}, FillTableColumns(railway.Data()));
  for (std::size_t r = 0; r < 3; ++r) {
    for (const TFillTableCell& cell : underRail.Cells[r]) {
      EXPECT_EQ(cell.State, r == 0 ? TFillTableCell::TState::NotAllowed : TFillTableCell::TState::Class) << r;
      EXPECT_FALSE(cell.BelowRecommendedFill) << r;
    }
  }
  EXPECT_TRUE(FillTableNotes(underRail).empty());
}

TEST_F(FillHeightTableTest, TheDesignsOwnSupportKeepsTheDesignAsItStands) {
  // HS2 with the reduced bedding factor 2.1 at 4.5 m of fill: its own column is the design
  // itself (only the fill set), not HS2 with the largest factor 2.5.
  TDesign culvert = FSample.Design(0);
  culvert.Data().SetBeddingFactor(2.1);
  culvert.Data().SetStBeddingFactor(2.1);
  const std::vector<TFillTableColumn> columns = FillTableColumnsNamed(culvert.Data(), "HS2");
  EXPECT_EQ(columns[0].BeddingFactor, 2.1);
  const TFillTable table = ComputeFillHeightTable(culvert, {4.5}, columns);
  TDesign copy = culvert;
  copy.Data().SetHeightOfFill(4.5);
  copy.Data().SetFillDepth(4.5);
  ASSERT_TRUE(AnalyseLongTermLoads(copy).Ok);
  const TFillTableCell& cell = table.Cells[0][0];
  ASSERT_EQ(cell.State, TFillTableCell::TState::Class) << cell.Message;
  EXPECT_EQ(cell.PipeLoadClass, copy.Data().PipeLoadClass());
  EXPECT_DOUBLE_EQ(cell.Tc, copy.LoadCase(static_cast<std::size_t>(copy.Data().WorstLoadCase())).Tc());
  EXPECT_EQ(FillTableClassText(cell), "4");  // with 2.5 it would read 3
  // The other supports still take what the page gives them.
  EXPECT_EQ(FillTableColumnsNamed(culvert.Data(), "HS3")[0].BeddingFactor, 4.0);
}

TEST_F(FillHeightTableTest, HeightsAndColumnsAsAskedFor) {
  EXPECT_EQ(FillTableHeights(0.3, 0.6, 0.1), (std::vector<double>{0.3, 0.4, 0.5, 0.6}));
  EXPECT_EQ(FillTableHeights(1.0, 1.0, 0.5), (std::vector<double>{1.0}));
  EXPECT_EQ(FillTableHeights(0.3, 10.2, 0.1).size(), 100u);
  for (const auto& [from, to, step] : {std::tuple{0.0, 1.0, 0.1}, std::tuple{1.0, 0.5, 0.1}, std::tuple{0.3, 60.0, 1.0},
                                       std::tuple{0.3, 10.0, 0.0}, std::tuple{0.3, 50.0, 0.01},
                                       std::tuple{0.3, std::nan(""), 0.1}, std::tuple{0.3, 0.302, 0.0004}}) {
    EXPECT_THROW(FillTableHeights(from, to, step), std::invalid_argument) << from << " " << to << " " << step;
  }
  const TDesignData& trench = FSample.Design(0).Data();
  EXPECT_EQ(FillTableColumns(trench).size(), 6u);
  const std::vector<TFillTableColumn> two = FillTableColumnsNamed(trench, " h2,HS2 ,H2");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].Name, "H2");
  EXPECT_EQ(two[1].BeddingFactor, 2.5);  // HS2 in a trench, as the page resets it
  EXPECT_THROW(FillTableColumnsNamed(trench, "H2,XX"), std::invalid_argument);
  // A jacked pipe: its bedding factors.
  const TDesignData& jacked = FSample.Design(2).Data();
  const std::vector<TFillTableColumn> factors = FillTableColumns(jacked);
  ASSERT_FALSE(factors.empty());
  EXPECT_EQ(factors[0].SupportType, 0);
  EXPECT_EQ(factors[0].Name.rfind("BF ", 0), 0u);
  EXPECT_EQ(FillTableColumnsNamed(jacked, factors[0].Name.substr(3)).front(), factors[0]);
  EXPECT_THROW(FillTableColumnsNamed(jacked, "HS2"), std::invalid_argument);
}

TEST_F(FillHeightTableTest, TheCsvQuotesWhatNeedsIt) {
  TFillTable table;
  table.Heights = {1.5, 0.2};
  table.Columns = {{"HS2", 5, 2.5}};
  TFillTableCell cell;
  cell.State = TFillTableCell::TState::Class;
  cell.PipeLoadClass = 1;
  cell.Tc = 38.44;
  cell.Controlling = "HLP400 (passing, 3.200m lane width)";
  TFillTableCell low;
  low.State = TFillTableCell::TState::NotAllowed;
  table.Cells = {{cell}, {low}};
  TFillTableCell shallow = cell;
  shallow.BelowRecommendedFill = true;
  table.Heights.push_back(0.12);
  table.Cells.push_back({shallow});
  EXPECT_EQ(FillTableCsv(table),
            "Height of fill (m),HS2 class,HS2 Tc (kN/m),HS2 controlling load,HS2 below recommended minimum fill\n"
            "1.500,2,38.4,\"HLP400 (passing, 3.200m lane width)\",no\n"
            "0.200,not allowed,,,\n"
            "0.120,2,38.4,\"HLP400 (passing, 3.200m lane width)\",yes\n");
  const TJson json = FillTableJson(table);
  EXPECT_EQ(json["Rows"][0]["Cells"][0]["Class"], "2");
  EXPECT_TRUE(json["Rows"][1]["Cells"][0]["Tc"].is_null());
}

}  // namespace
}  // namespace tovrane::test
