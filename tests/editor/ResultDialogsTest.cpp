// The load calculation details dialog and the buttons of the design dialog
// that open it and the installation specifications.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../app/AppTestSupport.h"
#include "Control.h"
#include "Design.h"
#include "DetailsDialog.h"
#include "EditorTestSupport.h"
#include "calc/Analysis.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

// Each test reopens the analysed sample project, so changes made to FDesign in one test do not
// reach the next.
class ResultDialogsTest : public TWindowStateTest {
 protected:
  void SetUp() override {
    TWindowStateTest::SetUp();
    ASSERT_EQ(FProject.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FDesign = FProject.Design(0);  // "Culvert under road", HS2 in a trench
  }
  TProject FProject;
  TDesign FDesign;
};

TEST_F(ResultDialogsTest, TheDetailsOfEachLoadCase) {
  // Counting the weight of internal water needs a new analysis. It then appears as the first load
  // case, ahead of earth.
  FDesign.Data().SetWeightOfInternalWater(true);
  ASSERT_TRUE(AnalyseDesign(FDesign).Ok);
  editor::TfrmShowDetails dialog(FDesign);
  EXPECT_EQ(dialog.windowTitle(), "Load Calculation Details");
  auto* list = W<QListWidget>(dialog, "lbLoadCases");
  // At least three cases: internal water, earth and a first road vehicle.
  ASSERT_GE(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "weight of internal water");
  EXPECT_EQ(list->item(1)->text(), "earth");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_NE(W<QPlainTextEdit>(dialog, "memCalculation")->toPlainText().indexOf("Ww = "), -1);
  // The third entry is the first road vehicle: its lines as the details hold them.
  list->setCurrentRow(2);
  EXPECT_EQ(W<QLabel>(dialog, "lblCalculation")->text(), "C&alculation for W80(AS/NZS3725):");
  // The details are built separately from the design. Their lines, numbered from 1, must be
  // exactly what the memo shows, joined by newlines.
  TCalculationDetails details;
  details.Build(FDesign);
  QStringList lines;
  for (int i = 1; i <= details.Count(4, false); ++i) lines << QString::fromStdString(details.Item(4, false, i));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(W<QPlainTextEdit>(dialog, "memCalculation")->toPlainText(), lines.join('\n'));
  EXPECT_TRUE(W<QPlainTextEdit>(dialog, "memCalculation")->isReadOnly());
}

TEST_F(ResultDialogsTest, TheDesignDialogOpensThemFromItsPages) {
  editor::TfrmDesign design;
  design.SetDesign(FDesign);
  design.show();
  // From page 1 one Next click reaches page 2, where bbMoreInfo opens the installation
  // specifications.
  design.BackNextClick(true);
  ASSERT_EQ(design.Page(), 2);
  auto* moreInfo = W<QPushButton>(design, "bbMoreInfo");
  ASSERT_TRUE(moreInfo->isVisible() && moreInfo->isEnabled());
  {
    // The specification of the design's support, which cannot be changed here.
    TModalScript script;
    script.Then([](QDialog& d) {
      EXPECT_EQ(d.objectName(), "frmInstSpecs");
      EXPECT_EQ(d.findChild<QComboBox*>("cobSupportType")->currentText(), "HS2");
      EXPECT_FALSE(d.findChild<QComboBox*>("cobSupportType")->isEnabled());
      return TModalScript::ClickIn(d, "bbCancel");
    });
    moreInfo->click();
  }
  // Three more Next clicks reach page 5 and its Details button.
  for (int i = 0; i < 3; ++i) design.BackNextClick(true);
  ASSERT_EQ(design.Page(), 5);
  auto* details = W<QPushButton>(design, "bbDetails");
  ASSERT_TRUE(details->isVisible() && details->isEnabled());
  TModalScript script;
  script.Then([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "frmShowDetails");
    // Internal water is not counted in this test's freshly opened design, so earth is the first
    // load case.
    EXPECT_EQ(d.findChild<QListWidget*>("lbLoadCases")->item(0)->text(), "earth");
    return TModalScript::ClickIn(d, "bbClose");
  });
  details->click();
}

}  // namespace
}  // namespace tovrane::test
