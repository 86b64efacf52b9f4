// The fill-height table of a design drawn: the colour of each class, the
// chart of the test load over the height of fill for each support type
// against the proof loads of the classes (one renderer for the window, PNG
// images and the printed sheet), and the printed Fill-Height Table sheet.
// The figures are the core's (sheets/FillHeightTable.h).
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "DesignSheets.h"
#include "sheets/FillHeightTable.h"

namespace tovrane {

// The background of a cell by its class (light for low classes, deep red for
// "> 10", grey when not allowed or failed), and the text colour on it.
QColor FillTableCellColour(const TFillTableCell& cell);
QColor FillTableTextColour(const TFillTableCell& cell);
// The same by class code (1-6): green for class 2 through yellow and orange
// to red for class 10, deep red when no class carries the load (white text
// on it); grey below the least height of fill allowed.
QColor PipeClassColour(int classCode, bool exceeds);
QColor PipeClassTextColour(bool exceeds);
QColor NotAllowedColour();
// A step of 1, 2 or 5 times a power of ten giving about count intervals of a
// chart's axis over span.
double NiceStep(double span, int count);
// The band of the chart over the heights below the recommended height of
// fill (the marked cells of the table).
QColor FillTableBelowRecommendedColour();
// The colour and style of a column's line in the chart.
QColor FillTableSeriesColour(std::size_t column);
Qt::PenStyle FillTableSeriesStyle(std::size_t column);

// Draws the chart into dest at ppi pixels per inch (text 8 points): the test
// load Tc of each column over the heights, the proof loads of the classes as
// dashed lines with their class, a band over the heights below the
// recommended height of fill, and the legend, under the title if one is
// given. False (a white area) when the area is too small or the table empty.
bool DrawFillHeightChart(QPainter& canvas, const QRect& dest, double ppi, const TFillTable& table, int nominalDiameter,
                         const QString& title = {});
QImage FillHeightChartImage(const TFillTable& table, int nominalDiameter, int width, int height, double ppi,
                            const QString& title = {});

// The printed Fill-Height Table: the chart, the notes of the marked cells and
// the table on page 1, the rows that do not fit on the pages after it.
class TFtDrawer final : public TTovraneDrawer {
 public:
  TFtDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project, TFillTable table);
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  int RowsOnFirst();
  int RowsPerPage();
  void DrawRows(int& y, int first, int last);
  TFillTable FTable;
};

}  // namespace tovrane
