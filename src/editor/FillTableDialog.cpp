/*
 * Shows, for one design, the pipe load class needed at each height of fill in a range, as a grid
 * beside a chart. Recalculate is the one path that turns the From, To and Step boxes into heights,
 * rebuilds FTable, fills the grid, sizes it, sets the status and notes, and asks the chart to
 * repaint. The chart view holds a reference to the dialog's FTable and reads it on every paint, so
 * it always shows the last computed table. The CSV, spreadsheet, PNG and print actions all work
 * from FTable, and Recalculate disables them when the boxes give no valid heights.
 */
#include "FillTableDialog.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "AppStyle.h"
#include "Control.h"
#include "FillHeightChart.h"
#include "Help.h"
#include "ImageFile.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "sheets/SummarySheet.h"
#include "model/Project.h"
#include "util/FileUtils.h"

namespace tovrane::editor {

// The chart, drawn again at the view's size.
class TFillChartView final : public QWidget {
 public:
  // Stores a reference to the table rather than a copy, so later changes to the table appear on
  // the next paint.
  TFillChartView(const TFillTable& table, int nominalDiameter, QWidget* parent)
      : QWidget(parent), FTable(table), FDiameter(nominalDiameter) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(420, 300);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // Renders a fresh image on every paint at physical pixels: a 500 by 300 view at a ratio of 1.5
    // is drawn at 750 by 450 pixels and 144 dpi.
    QImage image = FillHeightChartImage(FTable, FDiameter, static_cast<int>(width() * ratio),
                                        static_cast<int>(height() * ratio), 96.0 * ratio);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPoint(0, 0), image);
  }

 private:
  const TFillTable& FTable;
  int FDiameter;
};

namespace {

// Makes a metres box that accepts 0.001 to 50 m in steps of 0.1, with three decimals.
QDoubleSpinBox* MakeMetres(QWidget* parent, const char* name, double value) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0.001, 50.0);
  box->setDecimals(3);
  box->setSingleStep(0.1);
  box->setValue(value);
  box->setSuffix(QStringLiteral(" m"));
  box->setKeyboardTracking(false);  // recalculated when a value is finished, not per key
  return box;
}

}  // namespace

TfrmFillTable::TfrmFillTable(const TDesign& design, QWidget* parent) : QDialog(parent), FDesign(design) {
  setObjectName(QStringLiteral("frmFillTable"));
  setWindowTitle(QStringLiteral("Fill-Height Table - %1").arg(QString::fromStdString(design.Data().Name())));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* heading = new QLabel(
      QStringLiteral("Pipe load class needed, with the test load Tc (kN/m), by height of fill and support: %1")
          .arg(QString::fromStdString(SummaryTitleLine(design.Data()))),
      this);
  heading->setObjectName(QStringLiteral("lblHeading"));
  heading->setWordWrap(true);
  // Starts with 0.3 to 10 m in steps of 0.1 m. These values are set before the boxes are
  // connected, so they trigger no recalculation.
  edtFrom = MakeMetres(this, "edtFrom", 0.3);
  edtTo = MakeMetres(this, "edtTo", 10.0);
  edtStep = MakeMetres(this, "edtStep", 0.1);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  auto* range = new QHBoxLayout;
  range->addWidget(MakeLabel(this, QStringLiteral("&From:"), edtFrom));
  range->addWidget(edtFrom);
  range->addSpacing(8);
  range->addWidget(MakeLabel(this, QStringLiteral("&To:"), edtTo));
  range->addWidget(edtTo);
  range->addSpacing(8);
  range->addWidget(MakeLabel(this, QStringLiteral("&Step:"), edtStep));
  range->addWidget(edtStep);
  range->addSpacing(12);
  range->addWidget(lblStatus, 1);

  grdTable = new QTableWidget(this);
  grdTable->setObjectName(QStringLiteral("grdTable"));
  grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTable->verticalHeader()->setDefaultSectionSize(grdTable->fontMetrics().height() + 6);
  // The chart is given FTable while it is still empty; the Recalculate at the end of the
  // constructor fills it.
  FChart = new TFillChartView(FTable, design.Data().NominalDiameter(), this);
  FChart->setObjectName(QStringLiteral("imgChart"));
  lblNote = new QLabel(this);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setWordWrap(true);
  lblNote->setTextFormat(Qt::PlainText);
  lblNote->hide();
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(grdTable);
  splitter->addWidget(FChart);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);

  bbExportCsv = MakeButton(this, "bbExportCsv", QStringLiteral("Export &CSV..."));
  bbExportXlsx = MakeButton(this, "bbExportXlsx", QStringLiteral("Export Sprea&dsheet..."));
  bbExportPng = MakeButton(this, "bbExportPng", QStringLiteral("Export P&NG..."));
  bbPrint = MakeButton(this, "bbPrint", QStringLiteral("&Print..."));
  // Local copies of the button pointers, used for the connections and the layout below.
  auto* csv = bbExportCsv;
  auto* png = bbExportPng;
  auto* print = bbPrint;
  auto* close = MakeButton(this, "bbClose", QStringLiteral("C&lose"));
  auto* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  connect(csv, &QPushButton::clicked, this, [this] { ExportCsv(); });
  connect(bbExportXlsx, &QPushButton::clicked, this, [this] { ExportXlsx(); });
  connect(png, &QPushButton::clicked, this, [this] { ExportPng(); });
  connect(print, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(FillTableHelpTopic); });
  for (QDoubleSpinBox* box : {edtFrom, edtTo, edtStep}) {
    // Any change to any of the three boxes recomputes the whole table.
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { Recalculate(); });
  }
  app::InstallContextHelp(this, FillTableHelpTopic);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {csv, bbExportXlsx, png, print}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(range);
  layout->addWidget(splitter, 1);
  layout->addWidget(lblNote);
  layout->addLayout(buttons);
  resize(1180, 640);
  // The first calculation, made after every widget exists, because Recalculate touches the grid,
  // labels, buttons and chart.
  Recalculate();
}

void TfrmFillTable::Recalculate() {
  std::vector<double> heights;
  try {
    // FillTableHeights reports heights that cannot be tabled by throwing std::invalid_argument,
    // and its message is shown in the status label.
    heights = FillTableHeights(edtFrom->value(), edtTo->value(), edtStep->value());
    lblStatus->clear();
  } catch (const std::invalid_argument& e) {
    lblStatus->setText(QStringLiteral("The heights cannot be tabled: %1.").arg(QString::fromUtf8(e.what())));
    // The table shown stays, but is not exported or printed for fields it does not match.
    for (QPushButton* b : {bbExportCsv, bbExportXlsx, bbExportPng, bbPrint}) b->setEnabled(false);
    // FTable, the grid and the chart are left as they were.
    return;
  }
  bbExportCsv->setEnabled(true);
  bbExportXlsx->setEnabled(true);
  bbExportPng->setEnabled(true);
  // Exports are always enabled again, but printing is enabled only when the controller can print.
  bbPrint->setEnabled(app::TController::GetInstance().CanPrint());
  // The columns come from the design's data, and the rows are the heights just computed.
  FTable = ComputeFillHeightTable(FDesign, heights, FillTableColumns(FDesign.Data()));
  // Clears the items and header labels before the row and column counts are set for the new table.
  grdTable->clear();
  grdTable->setRowCount(static_cast<int>(FTable.Heights.size()));
  grdTable->setColumnCount(static_cast<int>(FTable.Columns.size()));
  QStringList headings;
  for (const TFillTableColumn& column : FTable.Columns) {
    // Each column heading is broken onto several lines with a newline, which keeps the columns
    // narrow.
    headings << QString::fromStdString(FillTableColumnHeading(column, "\n"));
  }
  grdTable->setHorizontalHeaderLabels(headings);
  QStringList rows;
  int failures = 0;
  for (std::size_t r = 0; r < FTable.Heights.size(); ++r) {
    // Row labels show the height with three decimals, as in "0.300 m".
    rows << QStringLiteral("%1 m").arg(FTable.Heights[r], 0, 'f', 3);
    for (std::size_t c = 0; c < FTable.Columns.size(); ++c) {
      const TFillTableCell& cell = FTable.Cells[r][c];
      auto* item = new QTableWidgetItem(QString::fromStdString(FillTableCellText(cell)));
      item->setTextAlignment(Qt::AlignCenter);
      item->setBackground(FillTableCellColour(cell));
      item->setForeground(FillTableTextColour(cell));
      // The tip of a cell that has a class names what controls it; any other cell shows its
      // message. A cell below the recommended fill adds its warning on a second line.
      std::string tip = cell.State == TFillTableCell::TState::Class ? "Controlling: " + cell.Controlling : cell.Message;
      if (cell.BelowRecommendedFill) tip += "\n" + cell.Warning;
      item->setToolTip(QString::fromStdString(tip));
      grdTable->setItem(static_cast<int>(r), static_cast<int>(c), item);
      // Counts the cells whose analysis failed, for the status line.
      failures += cell.State == TFillTableCell::TState::Failed ? 1 : 0;
    }
  }
  grdTable->setVerticalHeaderLabels(rows);
  grdTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Wide enough for its widest cell in every column (a marked cell is longer), beside the scroll bar.
  int widest = 0;
  for (int r = 0; r < grdTable->rowCount(); ++r) {
    for (int c = 0; c < grdTable->columnCount(); ++c) {
      // Every cell was given an item above, so item(r, c) is never null here.
      widest = std::max(widest, grdTable->fontMetrics().horizontalAdvance(grdTable->item(r, c)->text()));
    }
  }
  // The margin per column is twice the style's focus-frame margin plus 8 pixels.
  const int cellMargin = 2 * grdTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdTable) + 8;
  // Minimum width is the row header, plus each column at its widest text and margin, plus the
  // scroll bar and both frame edges. For example, a 60 px header, 4 columns of 50 + 12 px, a 17 px
  // bar and a 1 px frame give 60 + 248 + 17 + 2 = 327 px.
  grdTable->setMinimumWidth(grdTable->verticalHeader()->sizeHint().width() + grdTable->columnCount() * (widest + cellMargin) +
                            grdTable->verticalScrollBar()->sizeHint().width() + 2 * grdTable->frameWidth());
  // Failed cells replace the status that was cleared after the heights were accepted.
  if (failures > 0) lblStatus->setText(QStringLiteral("%1 cells could not be analysed (see their tips).").arg(failures));
  QStringList notes;
  for (const std::string& note : FillTableNotes(FTable)) notes << QString::fromStdString(note);
  lblNote->setText(notes.join(QLatin1Char('\n')));
  // The note line is hidden when the table has no notes.
  lblNote->setVisible(!notes.isEmpty());
  // The chart reads FTable by reference, so a repaint is all it needs.
  FChart->update();
}

void TfrmFillTable::ExportCsv() {
  // Exports the table last computed, which is the one the grid shows.
  app::TController::GetInstance().ExportCsvText(this, QStringLiteral("Export Fill-Height Table"), QStringLiteral("table"),
                                                FillTableCsv(FTable));
}

void TfrmFillTable::ExportXlsx() {
  app::TController::GetInstance().ExportWorkbook(this, QStringLiteral("Export Fill-Height Table"), QStringLiteral("table"),
                                                 {FillTableSheet(FTable)}, "Fill-Height Table - " + FDesign.Data().Name());
}

void TfrmFillTable::ExportPng() {
  const QString file = app::TController::GetInstance().AskExportFile(this, QStringLiteral("Export Fill-Height Chart"), QStringLiteral("PNG images (*.png)"),
                                     QStringLiteral("png"));
  if (file.isEmpty()) return;
  std::string failure;
  // The PNG is drawn at a fixed 1600 by 900 pixels and 120 dpi with a title, whatever the window's
  // size.
  if (!SaveImageAsPng(FillHeightChartImage(FTable, FDesign.Data().NominalDiameter(), 1600, 900, 120.0,
                                           QString::fromStdString(FillChartTitle(FDesign))),
                      file.toStdString(), TFileOps::Real(), &failure)) {
    app::ErrorBox(QStringLiteral("The chart could not be written to %1: %2. No file was changed.")
                      .arg(file, QString::fromStdString(failure)),
                  this);
  }
}

void TfrmFillTable::PrintClick() {
  // Captures the project's details and file name for the sheet's heading.
  const TSheetProject project{TProject::GetInstance().Details(), app::TController::GetInstance().GetProjectFileName()};
  const TDesign& design = FDesign;
  // The table is copied into the sheet's factory, while the design is captured by reference.
  const TFillTable table = FTable;
  app::TController::GetInstance().PreviewOneSheet(this, QStringLiteral("Fill-Height Table"),
                                                  [&design, project, table](const TPageDevice& device) {
                                                    return std::unique_ptr<TQxSheetDrawer>(
                                                        std::make_unique<TFtDrawer>(device, design, project, table));
                                                  });
}

void ShowFillHeightTable(QWidget* owner, const TDesign& design) {
  // A modal dialog on the stack: it lives exactly as long as the call.
  TfrmFillTable dialog(design, owner);
  app::ExecModal(dialog);
}

}  // namespace tovrane::editor
