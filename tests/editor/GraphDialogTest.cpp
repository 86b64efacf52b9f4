// The construction load graph dialog: its range list, legend and printing,
// and the construction page's Graph button that opens it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "../app/AppTestSupport.h"
#include "ConstructionProject.h"
#include "Control.h"
#include "Design.h"
#include "EditorTestSupport.h"
#include "GraphDialog.h"
#include "model/Project.h"

namespace tovrane::test {
namespace {

// The fixture writes a construction project into the test's folder, opens it and keeps its first
// design in FDesign for the dialogs to draw.
class GraphDialogTest : public TWindowStateTest {
 protected:
  // The base SetUp runs first. A failed ASSERT here ends SetUp, and the test body then does not
  // run, so no dialog is built from a project that could not be written or opened.
  void SetUp() override {
    TWindowStateTest::SetUp();
    const auto file = FFolder / "construction.ppr";
    ASSERT_TRUE(WriteConstructionProject(file));
    ASSERT_EQ(FProject.Open(file), ProjectResult::Ok);
    FDesign = FProject.Design(0);
  }
  TProject FProject;
  TDesign FDesign;
};

TEST_F(GraphDialogTest, RangeLegendAndPrinting) {
  int previews = 0;
  TQxPageTable pages;
  // The hook stands in for the print preview. It counts the calls, checks the title, lays the
  // printed events out on A4 pages into `pages`, and returns the fit it was given unchanged.
  app::TController::GetInstance().SetPrintPreview(
      [&](QWidget*, const QString& title, TViewFit fit, const TQxPreviewEvents& events) {
        ++previews;
        EXPECT_EQ(title, "Tovrane - Construction Load Graph");
        pages = BuildPageTable(events, TPageDevice::A4(600), {});
        return fit;
      });
  // Index 0 picks the design's first construction vehicle. The heading names it together with the
  // pipe, joint, support and bedding factor.
  editor::TfrmGraph dialog(FDesign, 0);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Construction Load Graph");
  EXPECT_EQ(W<QLabel>(dialog, "lblHeading")->text().toStdString(),
            "DOZER18T on a 1200mm dia. rubber ring joint Class 2 drainage pipe with HS2 support (BF = 2.5)");
  // 1.500 m of fill: the axis runs to 2 m; the list offers the eight ranges.
  EXPECT_EQ(Items(dialog, "cobMaxFill"), (QStringList{"1", "2", "3", "5", "10", "20", "30", "50"}));
  EXPECT_EQ(W<QComboBox>(dialog, "cobMaxFill")->currentText(), "2");
  // Choosing the 5 m range sets MaxFill and redraws the picture, which must not come out empty.
  Select(dialog, "cobMaxFill", "5");
  EXPECT_EQ(dialog.MaxFill(), 5.0);
  EXPECT_FALSE(dialog.Picture().isNull());
  const QString ranges = W<QLabel>(dialog, "lblFillRanges")->text();
  EXPECT_TRUE(ranges.startsWith("Allowable fill range")) << ranges.toStdString();
  // The checks right after the click expect the preview hook to have run by then, with one page.
  W<QPushButton>(dialog, "bbPrint")->click();
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(pages.TotalPages, 1);  // the one vehicle
}

TEST_F(GraphDialogTest, TheLegendListsEveryRangeOrNone) {
  // `dozer` refers to the vehicle inside FDesign, so the ranges changed here are those that each
  // dialog built afterwards reads.
  TConstructionVehicle& dozer = FDesign.ConstructionVehicle(0);
  dozer.ClearFillRanges();
  dozer.AddFillRange(0.3, 0.7);
  dozer.AddFillRange(1.0, 1.4);
  {
    // The inner block destroys this dialog before the ranges are cleared for the second one.
    editor::TfrmGraph dialog(FDesign, 0);
    // Each range is listed with three decimals, one range per line, under the plural heading.
    EXPECT_EQ(W<QLabel>(dialog, "lblFillRanges")->text(), "Allowable fill ranges (m):\n0.300 - 0.700\n1.000 - 1.400");
  }
  dozer.ClearFillRanges();
  editor::TfrmGraph dialog(FDesign, 0);
  EXPECT_EQ(dialog.findChild<QLabel*>("lblFillRanges"), nullptr);  // may not cross at any fill
}

TEST_F(GraphDialogTest, TheConstructionPagesGraphButtonOpensIt) {
  editor::TfrmDesign design;
  design.SetDesign(FDesign);
  design.show();
  // The dialog starts on page 1, so three Next clicks reach the construction page, page 4.
  for (int i = 0; i < 3; ++i) design.BackNextClick(true);
  ASSERT_EQ(design.Page(), 4);
  auto* list = W<QTableWidget>(design, "lvConstructionLoads");
  list->setCurrentCell(1, 1);  // the roller
  auto* graph = W<QPushButton>(design, "bbCLGraph");
  ASSERT_TRUE(graph->isEnabled());
  // The script answers the modal dialog that the click on the Graph button opens. The step checks
  // the roller's graph dialog and closes it with bbClose.
  TModalScript script;
  script.Then([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "frmGraph");
    EXPECT_TRUE(d.findChild<QLabel*>("lblHeading")->text().startsWith("ROLLER11T on a"));
    return TModalScript::ClickIn(d, "bbClose");
  });
  graph->click();
}

}  // namespace
}  // namespace tovrane::test
