/*
 * Draws a fill-height table as cell colours, as a load chart and as printed pages. The colour and
 * pen helpers and NiceStep feed DrawFillHeightChart, which lays out the title, plot, ticks and
 * legend inside one rectangle scaled by ppi. FillHeightChartImage renders that chart into an
 * image. TFtDrawer prints the same table: page 1 carries the chart, the notes and as many rows as
 * fit, and the later pages carry the remaining rows. RowsOnFirst, NumberOfPages and DrawPage must
 * agree on the chart's two fifths of the printing height and on the note lines, or rows would be
 * skipped or run past the page.
 */
#include "FillHeightChart.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "ImageFile.h"
#include "sheets/SummarySheet.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Only cells with a class and a finite Tc are plotted and set the load axis; every other cell
// breaks a series line.
bool HasResult(const TFillTableCell& cell) { return cell.State == TFillTableCell::TState::Class && std::isfinite(cell.Tc); }

QString ColumnTitle(const TFillTableColumn& column) { return Q(FillTableColumnHeading(column)); }

}  // namespace

double NiceStep(double span, int count) {
  const double raw = span / std::max(1, count);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (raw <= m * power) return m * power;
  }
  return 10.0 * power;
}

// Not-allowed and failed cells get fixed colours; any other state falls through to the class
// colour.
QColor FillTableCellColour(const TFillTableCell& cell) {
  if (cell.State == TFillTableCell::TState::NotAllowed) return NotAllowedColour();
  if (cell.State == TFillTableCell::TState::Failed) return {240, 200, 200};
  return PipeClassColour(cell.PipeLoadClass, cell.Exceeds);
}

QColor NotAllowedColour() { return {224, 224, 224}; }

// Exceeds wins over the class; any class without a case of its own takes the last red.
QColor PipeClassColour(int classCode, bool exceeds) {
  if (exceeds) return {150, 20, 20};
  switch (PipeClassOfCode(classCode)) {
    case 2: return {205, 235, 205};
    case 3: return {225, 240, 190};
    case 4: return {250, 240, 170};
    case 6: return {250, 215, 150};
    case 8: return {245, 180, 140};
    default: return {235, 140, 130};
  }
}

// White text only on a class cell that exceeds, matching the deep red of PipeClassColour.
QColor FillTableTextColour(const TFillTableCell& cell) {
  return cell.State == TFillTableCell::TState::Class && cell.Exceeds ? QColor(Qt::white) : QColor(Qt::black);
}

QColor PipeClassTextColour(bool exceeds) { return exceeds ? QColor(Qt::white) : QColor(Qt::black); }

QColor FillTableBelowRecommendedColour() { return {255, 226, 168}; }

// Even columns are solid and odd columns dashed, in both the chart and its legend.
Qt::PenStyle FillTableSeriesStyle(std::size_t column) { return column % 2 == 0 ? Qt::SolidLine : Qt::DashLine; }

// The colours repeat every six columns.
QColor FillTableSeriesColour(std::size_t column) {
  static const QColor colours[] = {{120, 120, 120}, {0, 120, 200}, {0, 150, 60}, {220, 120, 0}, {160, 40, 160}, {200, 0, 0}};
  return colours[column % std::size(colours)];
}

// Draws in steps that depend on each other: the font sets the text height, the title and the
// legend's line count set the plot's top and bottom, and only then are the grid, proof lines,
// series and legend drawn. The area is filled white before any check, so the early false return
// leaves it white.
bool DrawFillHeightChart(QPainter& canvas, const QRect& area, double ppi, const TFillTable& table, int nominalDiameter,
                         const QString& title) {
  canvas.save();
  canvas.fillRect(area, Qt::white);
  QRect dest = area;
  if (table.Heights.size() < 1 || table.Columns.empty() || ppi <= 0) {
    canvas.restore();
    return false;
  }
  // px turns sizes given at 96 per inch into device pixels, while the font uses 72 per inch; at
  // ppi 96 the 8-point text is lround(10.67) = 11 pixels high.
  const double px = ppi / 96.0;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(8.0 * ppi / 72.0))));
  canvas.setFont(font);
  const QFontMetrics fm(font, canvas.device());
  const int fh = fm.height();
  const auto P = [px](double v) { return v * px; };
  if (!title.isEmpty()) {
    QFont bold = font;
    bold.setBold(true);
    canvas.setFont(bold);
    canvas.drawText(QRectF(dest.left(), dest.top() + P(4), dest.width(), fh), Qt::AlignHCenter | Qt::AlignTop, title);
    canvas.setFont(font);
    // The plot area starts below the title's text height plus 6 px.
    dest.setTop(dest.top() + static_cast<int>(fh + P(6)));
  }

  // The ranges: fill over the heights; load from 0 to above the largest test load, with the
  // proof loads of the classes that fall within it (and the first above, to show the margin).
  const double minFill = table.Heights.front();
  // Heights are read as ascending, the first the least and the last the greatest. The 0.1 floor
  // keeps X from dividing by zero when there is one height or all are equal.
  const double maxFill = std::max(table.Heights.back(), minFill + 0.1);
  double maxLoad = 0.0;
  for (const auto& row : table.Cells) {
    for (const TFillTableCell& cell : row) {
      if (HasResult(cell)) maxLoad = std::max(maxLoad, cell.Tc);
    }
  }
  const std::vector<std::pair<int, double>> proofs = ClassProofLoads(nominalDiameter);
  // Proofs are walked in the order given; the first one that reaches the largest Tc lifts the top
  // to it, so that class shows as margin above the test loads.
  double top = maxLoad;
  for (const auto& [pipeClass, proof] : proofs) {
    if (proof >= maxLoad) {
      top = std::max(top, proof);
      break;
    }
  }
  // With no plottable result, or a NaN top, the axis runs to the first proof load, or to 10 when
  // there are none.
  if (!(top > 0.0)) top = proofs.empty() ? 10.0 : proofs.front().second;
  const double loadStep = NiceStep(top * 1.05, 8);
  // Five percent headroom, rounded up to whole steps. Example: top 40 gives 42, NiceStep(42, 8) =
  // 10 and yMax = ceil(4.2) * 10 = 50.
  const double yMax = std::ceil(top * 1.05 / loadStep) * loadStep;
  // The heights below the recommended height of fill: from the lowest marked
  // height to the highest recommended height of the marked cells.
  double belowFrom = maxFill;
  double belowTo = minFill;
  for (std::size_t r = 0; r < table.Cells.size() && r < table.Heights.size(); ++r) {
    for (const TFillTableCell& cell : table.Cells[r]) {
      if (cell.State != TFillTableCell::TState::Class || !cell.BelowRecommendedFill) continue;
      belowFrom = std::min(belowFrom, table.Heights[r]);
      belowTo = std::max(belowTo, std::min(cell.RecommendedFill, maxFill));
    }
  }
  const bool below = belowTo > belowFrom;

  // The legend under the plot, on as many lines as its items need.
  const double left = dest.left() + fh * 1.5 + fm.horizontalAdvance(QStringLiteral("9999 ")) + P(5);
  const double right = dest.right() - fm.horizontalAdvance(QStringLiteral("Class 10 ")) - P(6);
  std::vector<QString> names;
  for (const TFillTableColumn& column : table.Columns) names.push_back(ColumnTitle(column));
  names.push_back(QStringLiteral("Proof load of the class"));
  if (below) names.push_back(QStringLiteral("Below the recommended height of fill"));
  std::vector<QPointF> placed;  // each item's place, from the legend's top left
  double lineX = 0.0;
  int legendLines = 1;
  for (const QString& name : names) {
    const double width = P(22) + fm.horizontalAdvance(name);
    // A new line starts only when the current one already holds an item, so an item wider than the
    // area still gets a line of its own. Each item's width is the 22 px swatch and gap plus its
    // text, with 12 px between items.
    if (lineX > 0.0 && left + lineX + width > dest.right()) {
      lineX = 0.0;
      ++legendLines;
    }
    placed.emplace_back(lineX, (legendLines - 1) * 1.2 * fh);
    lineX += width + P(12);
  }
  const double plotTop = dest.top() + P(8);
  // Below the plot: the tick labels, the axis title and 1.2 text lines per legend line, plus gaps.
  const double bottom = dest.bottom() - (2.3 + 1.2 * legendLines) * fh - P(14);
  // Under 40 device pixels either way the chart is abandoned; the white area and any title already
  // drawn stay.
  if (right - left < 40 || bottom - plotTop < 40) {
    canvas.restore();
    return false;
  }
  // X maps minFill..maxFill onto left..right; Y maps 0..yMax onto bottom..plotTop, so loads grow
  // upwards.
  const auto X = [&](double fill) { return left + (fill - minFill) / (maxFill - minFill) * (right - left); };
  const auto Y = [&](double load) { return bottom - load / yMax * (bottom - plotTop); };

  // Grid, axes and their labels, crisp, over the band of heights below the recommended fill.
  canvas.setRenderHint(QPainter::Antialiasing, false);
  // The band is filled first so the grid and frame are drawn over it.
  if (below) {
    canvas.fillRect(QRectF(QPointF(X(belowFrom), plotTop), QPointF(X(belowTo), bottom)), FillTableBelowRecommendedColour());
  }
  const QPen grid(QColor(210, 210, 210), std::max(1.0, P(1)));
  const QPen axis(Qt::black, std::max(1.0, P(1)));
  const double fillStep = NiceStep(maxFill - minFill, 10);
  canvas.setPen(Qt::black);
  // Ticks start at the first multiple of the step at or above minFill; the 1e-9 slack stops
  // accumulated rounding from dropping the first or last tick. Example: heights 0.3 to 1.2 give
  // step 0.1 and ticks 0.3, 0.4, up to 1.2.
  for (double f = std::ceil(minFill / fillStep - 1e-9) * fillStep; f <= maxFill + 1e-9; f += fillStep) {
    canvas.setPen(grid);
    canvas.drawLine(QPointF(X(f), plotTop), QPointF(X(f), bottom));
    canvas.setPen(Qt::black);
    // As many decimals as the step needs (0.05 m steps read 0.10, 0.15, not 0.1, 0.2, 0.2).
    const QString text = QString::number(f, 'f', std::max(0, static_cast<int>(-std::floor(std::log10(fillStep) + 1e-9))));
    canvas.drawText(QPointF(X(f) - fm.horizontalAdvance(text) / 2.0, bottom + P(4) + fm.ascent()), text);
  }
  // Load ticks run from 0 to yMax in whole steps, printed without decimals.
  for (double v = 0.0; v <= yMax + 1e-9; v += loadStep) {
    canvas.setPen(grid);
    canvas.drawLine(QPointF(left, Y(v)), QPointF(right, Y(v)));
    canvas.setPen(Qt::black);
    const QString text = QString::number(v, 'f', 0) + QLatin1Char(' ');
    canvas.drawText(QPointF(left - P(3) - fm.horizontalAdvance(text), Y(v) + fm.ascent() / 2.0 - 1), text);
  }
  canvas.setPen(axis);
  canvas.drawRect(QRectF(QPointF(left, plotTop), QPointF(right, bottom)));
  const QString fillTitle = QStringLiteral("Height of fill (m)");
  canvas.drawText(QPointF((left + right - fm.horizontalAdvance(fillTitle)) / 2.0, bottom + P(6) + fh + fm.ascent()),
                  fillTitle);
  // The rotated title gets its own save and restore so the translation and turn do not reach the
  // proof lines and series.
  canvas.save();
  canvas.translate(dest.left() + fm.ascent(), (plotTop + bottom) / 2.0);
  canvas.rotate(-90);
  const QString loadTitle = QStringLiteral("Test load Tc, proof load (kN/m)");
  canvas.drawText(QPointF(-fm.horizontalAdvance(loadTitle) / 2.0, 0), loadTitle);
  canvas.restore();

  // The proof loads of the classes, dashed, named at the right.
  canvas.setRenderHint(QPainter::Antialiasing, true);
  QPen dashed(QColor(90, 90, 90), std::max(1.0, P(1)), Qt::DashLine);
  // Proof lines stop at the first proof above yMax.
  for (const auto& [pipeClass, proof] : proofs) {
    if (proof > yMax) break;
    canvas.setPen(dashed);
    canvas.drawLine(QPointF(left, Y(proof)), QPointF(right, Y(proof)));
    canvas.setPen(Qt::black);
    canvas.drawText(QPointF(right + P(4), Y(proof) + fm.ascent() / 2.0 - 1), QStringLiteral("Class %1").arg(pipeClass));
  }
  // Tc of each column, broken where a height is not allowed or failed.
  canvas.setClipRect(QRectF(QPointF(left, plotTop), QPointF(right, bottom)));
  for (std::size_t c = 0; c < table.Columns.size(); ++c) {
    // Every other line dashed, so that one of two supports with the same loads shows through.
    canvas.setPen(QPen(FillTableSeriesColour(c), P(2), FillTableSeriesStyle(c), Qt::FlatCap, Qt::RoundJoin));
    QPainterPath path;
    // drawing tells whether the path has a current point; a cell without a result clears it, so
    // the next result starts a new piece with moveTo instead of joining across the gap.
    bool drawing = false;
    for (std::size_t r = 0; r < table.Heights.size() && r < table.Cells.size(); ++r) {
      // Each row of Cells needs at least as many cells as there are columns.
      const TFillTableCell& cell = table.Cells[r][c];
      if (!HasResult(cell)) {
        drawing = false;
        continue;
      }
      const QPointF at(X(table.Heights[r]), Y(cell.Tc));
      if (drawing) {
        path.lineTo(at);
      } else {
        path.moveTo(at);
        drawing = true;
      }
    }
    canvas.drawPath(path);
    // With a single height the path holds only a moveTo, which paints nothing, so that one point
    // is drawn on its own.
    if (table.Heights.size() == 1 && HasResult(table.Cells[0][c])) {
      canvas.drawPoint(QPointF(X(table.Heights[0]), Y(table.Cells[0][c].Tc)));
    }
  }
  canvas.setClipping(false);
  // The legend under the axis title.
  const double y = bottom + P(10) + 2.2 * fh;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const QPointF at(left + placed[i].x(), y + placed[i].y());
    // The first entries are the columns with their series pens; the proof entry uses the dashed
    // proof pen.
    if (i < table.Columns.size()) {
      canvas.setPen(QPen(FillTableSeriesColour(i), P(2), FillTableSeriesStyle(i), Qt::FlatCap));
    } else {
      canvas.setPen(dashed);
    }
    // The band entry exists only when below is true, and then sits right after the proof entry.
    if (i == table.Columns.size() + 1) {  // the band's swatch
      canvas.fillRect(QRectF(at + QPointF(0, fh * 0.15), QSizeF(P(18), fh * 0.7)), FillTableBelowRecommendedColour());
    } else {
      canvas.drawLine(at + QPointF(0, fh / 2.0), at + QPointF(P(18), fh / 2.0));
    }
    canvas.setPen(Qt::black);
    canvas.drawText(at + QPointF(P(22), fm.ascent()), names[i]);
  }
  canvas.restore();
  return true;
}

QImage FillHeightChartImage(const TFillTable& table, int nominalDiameter, int width, int height, double ppi,
                            const QString& title) {
  // The chart is drawn at the given ppi into the image from WhiteImage. The bool result is not
  // passed on, so a table too small to chart gives a plain white image.
  QImage image = WhiteImage(width, height, ppi);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawFillHeightChart(painter, image.rect(), ppi, table, nominalDiameter, title);
  return image;
}

// --- The printed sheet ------------------------------------------------------------------

TFtDrawer::TFtDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project, TFillTable table)
    : TTovraneDrawer(device, design, std::move(project)), FTable(std::move(table)) {}

// Page 1 holds the header, title, client block and footer, the chart at two fifths of the printing
// height, the heading line, the notes and a spacing line. What is left, in 9-point lines, less one
// for the table's heading row, is the number of data rows, never below 0.
int TFtDrawer::RowsOnFirst() {
  const int notes = static_cast<int>(FillTableNotes(FTable).size());
  const int room = PrintingHeight() - HeaderHeight() - TitleHeight() - ClientBlockHeight() - FooterHeight() -
                   PrintingHeight() * 2 / 5 - (2 + notes) * Line(9);
  return std::max(0, room / Line(9) - 1);
}

// A later page holds the header, title and footer, less two lines that include the heading row; at
// least one row is counted, so NumberOfPages never divides by zero.
int TFtDrawer::RowsPerPage() {
  return std::max(1, (PrintingHeight() - HeaderHeight() - TitleHeight() - FooterHeight()) / Line(9) - 2);
}

// Page 1 plus the remaining rows rounded up to whole pages. Example: 60 heights, 20 rows on page 1
// and 30 per page leave 40, and (40 + 29) / 30 = 2, so 3 pages.
int TFtDrawer::NumberOfPages() {
  const int rows = static_cast<int>(FTable.Heights.size());
  const int rest = std::max(0, rows - RowsOnFirst());
  return 1 + (rest + RowsPerPage() - 1) / RowsPerPage();
}

// Draws the heading row and rows first to last - 1 from y and leaves y below the table. The fill
// column takes an eighth of the width and the others share the rest: with w = 800 and four
// columns, edge(1) = 100, edge(2) = 100 + 700 / 4 = 275 and edge(5) = 800.
void TFtDrawer::DrawRows(int& y, int first, int last) {
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;
  const int columns = static_cast<int>(FTable.Columns.size());
  const int fillWidth = w / 8;
  const auto edge = [&](int c) { return c == 0 ? 0 : fillWidth + (w - fillWidth) * (c - 1) / std::max(1, columns); };
  const int top = y;
  // The pen in use is kept so it can be put back after the rules change the width.
  const QPen frame = Canvas().pen();
  SetBold(true);
  TextCentredIn(edge(0), edge(1), y + inset, QStringLiteral("Fill (m)"));
  for (int c = 0; c < columns; ++c) {
    TextCentredIn(edge(c + 1), edge(c + 2), y + inset, ColumnTitle(FTable.Columns[static_cast<std::size_t>(c)]));
  }
  SetBold(false);
  y += line;
  for (int r = first; r < last; ++r) {
    SetTransparentText(true);
    TextCentredIn(edge(0), edge(1), y + inset, QString::number(FTable.Heights[static_cast<std::size_t>(r)], 'f', 3));
    for (int c = 0; c < columns; ++c) {
      const TFillTableCell& cell = FTable.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // Cell backgrounds and text colours are skipped when ColourType() returns 1; the text then
      // uses the pen already set.
      if (ColourType() != 1) Canvas().fillRect(QRect(edge(c + 1), y, edge(c + 2) - edge(c + 1), line), FillTableCellColour(cell));
      const QString text = Q(FillTableCellText(cell));
      // Each cell's text colour applies to that cell only; the saved pen is put back after it.
      const QPen pen = Canvas().pen();
      if (ColourType() != 1) Canvas().setPen(FillTableTextColour(cell));
      TextCentredIn(edge(c + 1), edge(c + 2), y + inset, text);
      Canvas().setPen(pen);
    }
    SetTransparentText(false);
    y += line;
  }
  // The rules over the cells' colours.
  SetPenWidth(0.1);
  for (int rowY = top + line; rowY < y; rowY += line) HorzLine(rowY, 0, w);
  for (int c = 1; c <= columns; ++c) VertLine(edge(c), top, y);
  SetPenWidth(0.35);
  FrameRect(0, top, w, y);
  Canvas().setPen(frame);
}

// Page 1's rows run from 0 to RowsOnFirst; a later page p starts at RowsOnFirst + (p - 2) *
// RowsPerPage. Example: with 20 and 30, page 3 shows rows 50 to 79, cut at the row count.
void TFtDrawer::DrawPage(int page) {
  const int pages = NumberOfPages();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(pages), QStringLiteral("Fill-Height Table"));
  DrawTitle(y, Q(SummaryTitleLine(Design().Data())));
  SetPoints(9);
  const int rows = static_cast<int>(FTable.Heights.size());
  int first = 0;
  int last = std::min(rows, RowsOnFirst());
  if (page == 1) {
    DrawClientBlock(y);
    SetPoints(9);
    SetBold(true);
    TextAt(0, y, QStringLiteral("Pipe load class needed and test load Tc (kN/m) by height of fill and support"));
    SetBold(false);
    y += Line(9);
    // Must stay the two fifths that RowsOnFirst reserves.
    const int chartHeight = PrintingHeight() * 2 / 5;
    SetTransparentText(true);
    DrawFillHeightChart(Canvas(), QRect(0, y, PrintingWidth(), chartHeight), VertPPI(), FTable,
                        Design().Data().NominalDiameter());
    SetTransparentText(false);
    y += chartHeight + Line(9);
    // What the marked cells' "*" means, before the table.
    for (const std::string& note : FillTableNotes(FTable)) {
      TextAt(0, y, Q(note));
      y += Line(9);
    }
  } else {
    first = std::min(rows, RowsOnFirst() + (page - 2) * RowsPerPage());
    last = std::min(rows, first + RowsPerPage());
  }
  // A page with no rows, such as page 1 when RowsOnFirst is 0, draws no table, not even its
  // heading row.
  if (last > first) DrawRows(y, first, last);
  DrawFooter(PrintingHeight() - FooterHeight());
}

}  // namespace tovrane
