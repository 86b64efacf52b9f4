// The fill-height table window ("Fill-Height Table"): the pipe load class a
// design needs over a range of heights of fill for each support type, as a
// table coloured by class and a chart of the test loads against the proof
// loads of the classes; exported as CSV or PNG and printed as a sheet.
#pragma once

#include <QDialog>

#include "sheets/FillHeightTable.h"
#include "model/Design.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tovrane::editor {

inline constexpr int FillTableHelpTopic = 1585;

class TFillChartView;

class TfrmFillTable final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmFillTable(const TDesign& design, QWidget* parent = nullptr);

  const TFillTable& Table() const { return FTable; }
  // Computes the table for the heights in the fields (a message below them
  // when the heights cannot be had).
  void Recalculate();
  void ExportCsv();
  void ExportXlsx();
  void ExportPng();
  void PrintClick();

 private:
  const TDesign& FDesign;
  TFillTable FTable;
  QDoubleSpinBox* edtFrom;
  QDoubleSpinBox* edtTo;
  QDoubleSpinBox* edtStep;
  QLabel* lblStatus;
  QLabel* lblNote;  // what the "*" of a cell below the recommended height of fill means
  QPushButton* bbExportCsv;
  QPushButton* bbExportXlsx;
  QPushButton* bbExportPng;
  QPushButton* bbPrint;
  QTableWidget* grdTable;
  TFillChartView* FChart;
};

// Opens the window on a design.
void ShowFillHeightTable(QWidget* owner, const TDesign& design);

}  // namespace tovrane::editor
