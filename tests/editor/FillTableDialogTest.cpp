// The fill-height table window: the table as computed, a new range of heights,
// a range that cannot be tabled, the CSV and PNG exports, printing, and the
// design dialog's button that opens it.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "../app/AppTestSupport.h"
#include "../cli/CliRun.h"
#include "Control.h"
#include "Design.h"
#include "EditorTestSupport.h"
#include "FillTableDialog.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;

class FillTableDialogTest : public TWindowStateTest {
 protected:
  void SetUp() override {
    TWindowStateTest::SetUp();
    ASSERT_EQ(FProject.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FDesign = FProject.Design(0);  // "Culvert under road": HS2, 1.5 m of fill, HLP400 controlling at 38.4 kN/m
  }
  TProject FProject;
  TDesign FDesign;
};

TEST_F(FillTableDialogTest, TheTableForTheHeightsInItsFields) {
  editor::TfrmFillTable dialog(FDesign);
  auto* grid = W<QTableWidget>(dialog, "grdTable");
  // 0.3 to 10 m by 0.1 m: 98 heights; the six supports.
  ASSERT_EQ(grid->rowCount(), 98);
  ASSERT_EQ(grid->columnCount(), 6);
  EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "HS2\n(BF 2.5)");
  EXPECT_EQ(grid->verticalHeaderItem(12)->text(), "1.500 m");
  EXPECT_EQ(grid->item(12, 4)->text(), "2 (38.4)");
  EXPECT_EQ(grid->item(12, 4)->toolTip(), "Controlling: HLP400");
  W<QDoubleSpinBox>(dialog, "edtFrom")->setValue(1.5);
  W<QDoubleSpinBox>(dialog, "edtTo")->setValue(2.0);
  W<QDoubleSpinBox>(dialog, "edtStep")->setValue(0.25);
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(0, 4)->text(), "2 (38.4)");
  // A last height below the first: said, and the table kept.
  W<QDoubleSpinBox>(dialog, "edtTo")->setValue(1.0);
  EXPECT_TRUE(W<QLabel>(dialog, "lblStatus")->text().startsWith("The heights cannot be tabled:"));
  EXPECT_EQ(grid->rowCount(), 3);
  // ... but not exported or printed for fields it does not match, until they make sense again.
  EXPECT_FALSE(W<QPushButton>(dialog, "bbExportCsv")->isEnabled());
  EXPECT_FALSE(W<QPushButton>(dialog, "bbExportPng")->isEnabled());
  W<QDoubleSpinBox>(dialog, "edtTo")->setValue(2.0);
  EXPECT_TRUE(W<QPushButton>(dialog, "bbExportCsv")->isEnabled());
  EXPECT_EQ(W<QLabel>(dialog, "lblStatus")->text(), "");
}

TEST_F(FillTableDialogTest, HeightsBelowTheRecommendedFillAreMarkedWithTheirClass) {
  // 0.100 m is allowed in the culvert's trench but below the 0.150 m recommended under road
  // vehicles: its cells keep their class, marked, with the warning as their tip and the note
  // under the table; 0.150 m and more are as before.
  editor::TfrmFillTable dialog(FDesign);
  auto* note = W<QLabel>(dialog, "lblNote");
  EXPECT_FALSE(note->isVisibleTo(&dialog));  // from 0.3 m: nothing marked
  W<QDoubleSpinBox>(dialog, "edtFrom")->setValue(0.1);
  W<QDoubleSpinBox>(dialog, "edtTo")->setValue(0.2);
  W<QDoubleSpinBox>(dialog, "edtStep")->setValue(0.05);
  auto* grid = W<QTableWidget>(dialog, "grdTable");
  ASSERT_EQ(grid->rowCount(), 3);
  const QString warning =
      "The height of fill is less than the AS/NZS 3725:2007 minimum of 0.150 m for road vehicles.";
  for (int c = 0; c < grid->columnCount(); ++c) {
    const TFillTableCell& cell = dialog.Table().Cells[0][static_cast<std::size_t>(c)];
    ASSERT_EQ(cell.State, TFillTableCell::TState::Class);
    EXPECT_EQ(grid->item(0, c)->text(),
              QString::fromStdString(FillTableClassText(cell)) + QStringLiteral(" (%1) *").arg(cell.Tc, 0, 'f', 1));
    EXPECT_TRUE(grid->item(0, c)->toolTip().contains(warning)) << grid->item(0, c)->toolTip().toStdString();
    EXPECT_TRUE(grid->item(0, c)->toolTip().startsWith("Controlling: "));
    EXPECT_FALSE(grid->item(1, c)->text().endsWith("*"));
    EXPECT_EQ(grid->item(1, c)->toolTip(), "Controlling: " + QString::fromStdString(dialog.Table().Cells[1][static_cast<std::size_t>(c)].Controlling));
  }
  EXPECT_TRUE(note->isVisibleTo(&dialog));
  EXPECT_EQ(note->text(), "* " + warning);
  W<QDoubleSpinBox>(dialog, "edtFrom")->setValue(0.15);
  EXPECT_FALSE(note->isVisibleTo(&dialog));
}

TEST_F(FillTableDialogTest, ExportsAndPrinting) {
  editor::TfrmFillTable dialog(FDesign);
  W<QDoubleSpinBox>(dialog, "edtTo")->setValue(2.0);
  const fs::path csv = FFolder / "table.csv";
  const fs::path png = FFolder / "chart.png";
  const fs::path xlsx = FFolder / "table.xlsx";
  {
    TModalScript script;
    script.Choose(csv).Choose(png).Choose(xlsx).Choose({});
    W<QPushButton>(dialog, "bbExportCsv")->click();
    W<QPushButton>(dialog, "bbExportPng")->click();
    W<QPushButton>(dialog, "bbExportXlsx")->click();
    W<QPushButton>(dialog, "bbExportCsv")->click();  // cancelled: nothing written
  }
  // The spreadsheet as an independent reader finds it: the CSV's heading.
  const TRun read = RunCommand("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/cli/data/read_xlsx.py' '" + xlsx.string() + "'");
  ASSERT_EQ(read.status, 0) << read.Both();
  EXPECT_NE(read.out.find("\"Height of fill (m)\""), std::string::npos) << read.out;
  EXPECT_EQ(ReadFile(csv), FillTableCsv(dialog.Table()));
  EXPECT_EQ(ReadFile(csv).substr(0, 19), "Height of fill (m),");
  EXPECT_EQ(QImage(QString::fromStdString(png.string())).size(), QSize(1600, 900));
  int previews = 0;
  TQxPageTable pages;
  QString title;
  app::TController::GetInstance().SetPrintPreview(
      [&](QWidget*, const QString& t, TViewFit fit, const TQxPreviewEvents& events) {
        ++previews;
        title = t;
        pages = BuildPageTable(events, TPageDevice::A4(600), {});
        return fit;
      });
  editor::TfrmFillTable printing(FDesign);  // the print button follows the preview installed
  W<QPushButton>(printing, "bbPrint")->click();
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(title, "Tovrane - Fill-Height Table");
  EXPECT_EQ(pages.TotalPages, 3);  // 98 heights: the chart and the first rows, then two pages of rows
}

TEST_F(FillTableDialogTest, TheResultsPageOpensIt) {
  editor::TfrmDesign design;
  design.SetDesign(FDesign);
  design.show();
  for (int i = 0; i < 4; ++i) design.BackNextClick(true);
  ASSERT_EQ(design.Page(), 5);
  auto* button = W<QPushButton>(design, "bbFillTable");
  ASSERT_TRUE(button->isVisible());
  TModalScript script;
  script.Then([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "frmFillTable");
    EXPECT_EQ(d.windowTitle(), "Fill-Height Table - Culvert under road");
    return TModalScript::ClickIn(d, "bbClose");
  });
  button->click();
}

}  // namespace
}  // namespace tovrane::test
