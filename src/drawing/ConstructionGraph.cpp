/*
 * Paints the construction-load graph with QPainter and lays it out as a printed sheet.
 * DrawConstructionLoadGraph sizes the plot from the font at the target resolution and asks
 * ConstructionGraphSeries for one sample per pixel column. It draws the frame, labels and grid
 * without antialiasing, then the shaded bars, load curves, proof line and fill-height line,
 * clipped to the plot, and restores the painter's state on every return.
 * ConstructionLoadGraphImage runs it on a new image. TClgDrawer runs it on each page below the
 * sheet header and adds the legend and the fill ranges.
 */
#include "ConstructionGraph.h"

#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <cmath>

#include "ImageFile.h"
#include "calc/ConstructionGraph.h"
#include "sheets/SummarySheet.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

const std::array<std::pair<TGraphColour, const char*>, 5>& GraphLineLegend() {
  static const std::array<std::pair<TGraphColour, const char*>, 5> items = {{{gcEarthLoad, "Earth load"},
                                                                             {gcConstLoad, "Construction load"},
                                                                             {gcCombinedLoad, "Combined load"},
                                                                             {gcProofLoad, "Proof load"},
                                                                             {gcFillHeight, "Design fill height"}}};
  return items;
}

// gcLegend, gcFillHeight and any other value not listed fall to black.
QColor GetGraphColour(TGraphColour colour) {
  switch (colour) {
    case gcGrid: return {128, 128, 128};
    case gcEarthLoad: return {0, 128, 0};
    case gcConstLoad: return {0, 0, 255};
    case gcCombinedLoad: return {128, 0, 128};
    case gcProofLoad: return {255, 0, 0};
    case gcGoodFillRange: return {192, 220, 192};
    case gcBadFillRange: return {220, 160, 160};
    default: return {0, 0, 0};
  }
}

bool DrawConstructionLoadGraph(QPainter& canvas, const QRect& dest, double ppi, const TDesign& design,
                               std::size_t vehicle, double maxFill) {
  canvas.save();
  canvas.fillRect(dest, Qt::white);
  // The area is whitened before this check, so a call that returns false still leaves a white
  // rectangle.
  if (vehicle >= design.NumConstructionVehicles() || ppi <= 0) {
    canvas.restore();
    return false;
  }
  // At 300 ppi px is 3.125, so P(5) is 16 pixels; at 96 ppi P changes nothing.
  const double px = ppi / 96.0;  // one screen pixel at the target's resolution
  QFont font(QStringLiteral("Arial"));
  // 8 points: 8 * 96 / 72 = 10.67, rounded to 11 pixels on screen.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(8.0 * ppi / 72.0))));
  canvas.setFont(font);
  const QFontMetrics fm(font, canvas.device());
  const int fh = fm.height();
  const auto P = [px](double v) { return static_cast<int>(std::lround(v * px)); };

  // The plot rectangle and its scales.
  // Whole pixels, so each column of the plot is one column of the picture.
  const double left = std::round(dest.left() + 1.5 * fh + fm.horizontalAdvance(QStringLiteral(" 999 ")) + P(5));
  const double right = std::round(dest.right() - fm.horizontalAdvance(QStringLiteral(" 99.9 ")) / 2.0);
  const double top = std::round(dest.top() + P(10));
  // Below the plot go the tick, the fill labels and the axis title: two text lines with gaps.
  const double bottom = std::round(dest.bottom() - 2.0 * fh - P(4) - P(5) - P(5));
  if (right - left < 10 || bottom - top < 10) {
    canvas.restore();
    return false;
  }
  // One sample per pixel column: left 60 and right 459 give 400 columns.
  const int columns = static_cast<int>(right - left) + 1;
  const TGraphSeries s = ConstructionGraphSeries(design, vehicle, maxFill, columns);
  const double kx = (right - left) / (s.MaxFill - s.MinFill);
  // At least 1, so a zero maximum load still gives a finite scale.
  const double ky = (bottom - top) / std::max(1.0, s.YMax);
  const auto X = [&](double fill) { return left + (fill - s.MinFill) * kx; };
  const auto Y = [&](double load) { return bottom - load * ky; };

  // Frame, axes and grid crisp, one pixel of the target wide.
  const bool smooth = canvas.testRenderHint(QPainter::Antialiasing);
  canvas.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(GetGraphColour(gcLegend), std::max(1, P(1)));
  canvas.setPen(pen);
  // The bottom and top lines start P(5) left of the axis, and the side lines run P(5) below it,
  // forming the corner ticks.
  canvas.drawLine(QPointF(left - P(5), bottom), QPointF(right, bottom));
  canvas.drawLine(QPointF(left - P(5), top), QPointF(right, top));
  canvas.drawLine(QPointF(left, bottom + P(5)), QPointF(left, top));
  canvas.drawLine(QPointF(right, bottom + P(5)), QPointF(right, top));

  // Fill labels and grid.
  const QString first = QStringLiteral("%1").arg(s.MinFill, 0, 'f', 2);
  const auto label = [&](double x, double y, const QString& text) {
    canvas.drawText(QPointF(x - fm.horizontalAdvance(text) / 2.0, y + fm.ascent()), text);
  };
  canvas.setPen(GetGraphColour(gcLegend));
  label(left, bottom + P(7), first);
  // Fill ticks fall every tenth of the maximum, rounded to 0.01 m: MaxFill 6 gives 0.6, 1.2 ...
  // 6.0. The i < 1000 limit bounds the loop.
  const double step = RoundToStep(s.MaxFill / 10.0, 0.01);
  for (int i = 1; step > 0 && i < 1000; ++i) {
    const double tick = RoundToStep(step * i, 0.1);
    // A tick past the maximum ends the loop. A tick at or below the minimum is skipped, and so is
    // one so close to the axis that its label would overlap the first one.
    if (CompareAtPrecision(tick, s.MaxFill, 0.1) > 0) break;
    if (tick <= s.MinFill || X(tick) - left < fm.horizontalAdvance(first)) continue;
    // A tick equal to the maximum gets only its label, since the right frame line is already
    // there.
    if (CompareAtPrecision(tick, s.MaxFill, 0.1) < 0) {
      canvas.setPen(QPen(GetGraphColour(gcLegend), std::max(1, P(1))));
      canvas.drawLine(QPointF(X(tick), bottom), QPointF(X(tick), bottom + P(5)));
      canvas.setPen(QPen(GetGraphColour(gcGrid), std::max(1, P(1))));
      canvas.drawLine(QPointF(X(tick), bottom), QPointF(X(tick), top));
    }
    canvas.setPen(GetGraphColour(gcLegend));
    label(X(tick), bottom + P(7), QStringLiteral("%1").arg(tick, 0, 'f', 1));
  }
  label((left + right) / 2.0, bottom + P(9) + fh, QStringLiteral("Fill depth (m)"));

  // Load labels and grid.
  const double loadStep = std::max(1.0, std::round(s.YMax / 10.0));
  int widest = 0;
  for (double v = 0; CompareAtPrecision(v, s.YMax, 1.0) <= 0; v += loadStep) {
    const QString text = QStringLiteral("%1 ").arg(v, 0, 'f', 0);
    widest = std::max(widest, fm.horizontalAdvance(text));
    // No grid line is drawn at 0 or at the maximum, where the frame lines lie.
    if (v > 0 && CompareAtPrecision(v, s.YMax, 1.0) < 0) {
      canvas.setPen(QPen(GetGraphColour(gcLegend), std::max(1, P(1))));
      canvas.drawLine(QPointF(left - P(5), Y(v)), QPointF(left, Y(v)));
      canvas.setPen(QPen(GetGraphColour(gcGrid), std::max(1, P(1))));
      canvas.drawLine(QPointF(left, Y(v)), QPointF(right, Y(v)));
    }
    canvas.setPen(GetGraphColour(gcLegend));
    // Right-aligned against the tick and centred vertically on the value.
    canvas.drawText(QPointF(left - P(5) - fm.horizontalAdvance(text), Y(v) - fh / 2.0 + fm.ascent()), text);
  }
  canvas.save();
  canvas.translate(left - P(5) - widest - fh / 2.0, (top + bottom) / 2.0);
  canvas.rotate(-90);
  const QString loadTitle = QStringLiteral("Load (kN/m)");
  canvas.drawText(QPointF(-fm.horizontalAdvance(loadTitle) / 2.0, 0), loadTitle);
  canvas.restore();

  // Bars, curves and lines, clipped to the plot.
  canvas.setRenderHint(QPainter::Antialiasing, smooth);
  // Clips half a pixel inside the frame, so wide pens do not paint over it.
  canvas.setClipRect(QRectF(QPointF(left + 0.5, top + 0.5), QPointF(right - 0.5, bottom - 0.5)));
  const double lineWidth = 2.0 * px;
  for (std::size_t c = 0; c < s.Fill.size(); ++c) {
    const double fill = s.Fill[c];
    // Bars are drawn only up to the design's height of fill (to 1 mm), and only where the combined
    // load is finite.
    if (CompareAtPrecision(fill, s.HeightOfFill, 0.001) > 0 || !std::isfinite(s.Combined[c])) continue;
    // A fill is allowed if it lies inside any range, ends included, to 1 mm; with no ranges every
    // bar is red.
    const bool allowed = std::any_of(s.FillRanges.begin(), s.FillRanges.end(), [fill](const TFillRange& r) {
      return CompareAtPrecision(r.Lower(), fill, 0.001) <= 0 && CompareAtPrecision(fill, r.Upper(), 0.001) <= 0;
    });
    // One pixel column each (its centre), whatever the resolution.
    canvas.setPen(QPen(GetGraphColour(allowed ? gcGoodFillRange : gcBadFillRange), 1.0));
    // X 123.3 gives floor(123.8) + 0.5 = 123.5, the centre of column 123, which a 1-pixel pen
    // fills exactly. Bars stop at YMax.
    const double x = std::floor(X(fill) + 0.5) + 0.5;
    canvas.drawLine(QPointF(x, bottom), QPointF(x, Y(std::min(s.Combined[c], s.YMax))));
  }
  const auto curve = [&](TGraphColour colour, auto value) {
    canvas.setPen(QPen(GetGraphColour(colour), lineWidth));
    for (std::size_t c = 1; c < s.Fill.size(); ++c) {
      const double a = value(c - 1), b = value(c);
      // A segment is dropped if either end is not finite or its right end reaches the top of the
      // scale.
      if (!std::isfinite(a) || !std::isfinite(b) || CompareAtPrecision(b, s.YMax, 0.1) >= 0) continue;
      canvas.drawLine(QPointF(X(s.Fill[c - 1]), Y(a)), QPointF(X(s.Fill[c]), Y(b)));
    }
  };
  curve(gcEarthLoad, [&](std::size_t c) { return s.Earth[c]; });
  // The construction share is what the combined load adds to the earth load.
  curve(gcConstLoad, [&](std::size_t c) { return s.Combined[c] - s.Earth[c]; });
  curve(gcCombinedLoad, [&](std::size_t c) { return s.Combined[c]; });
  canvas.setPen(QPen(GetGraphColour(gcProofLoad), lineWidth));
  canvas.drawLine(QPointF(left, Y(s.ProofLoad)), QPointF(right, Y(s.ProofLoad)));
  canvas.setPen(QPen(GetGraphColour(gcFillHeight), lineWidth));
  canvas.drawLine(QPointF(X(s.HeightOfFill), top), QPointF(X(s.HeightOfFill), bottom));
  // Pairs with the save at the start and undoes the font, pens, clip and hints.
  canvas.restore();
  return true;
}

QImage ConstructionLoadGraphImage(const TDesign& design, std::size_t vehicle, double maxFill, int width, int height,
                                  double ppi, bool* drawn) {
  QImage image = WhiteImage(width, height, ppi);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const bool plotted =
      DrawConstructionLoadGraph(painter, QRect(0, 0, image.width(), image.height()), ppi, design, vehicle, maxFill);
  // drawn is optional; the image is returned either way, and is white when nothing was plotted.
  if (drawn != nullptr) *drawn = plotted;
  return image;
}

// --- The printed sheet -----------------------------------------------------------------

TClgDrawer::TClgDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project)
    : TTovraneDrawer(device, design, std::move(project)) {
  Orientation = TPrinterOrientation::poLandscape;
}

void TClgDrawer::SetVehicle(std::size_t vehicle, double maxFill) {
  FOneVehicle = true;
  FVehicle = vehicle;
  FMaxFill = maxFill;
}

int TClgDrawer::NumberOfPages() {
  // Each considered vehicle gets a page unless SetVehicle chose one.
  return FOneVehicle ? 1 : static_cast<int>(ConsideredConstructionVehicles(Design()).size());
}

void TClgDrawer::DrawPage(int page) {
  const std::vector<std::size_t> considered = ConsideredConstructionVehicles(Design());
  std::size_t vehicle = FVehicle;
  double maxFill = FMaxFill;
  if (!FOneVehicle) {
    // Pages count from 1; a page beyond the list draws nothing.
    if (page < 1 || static_cast<std::size_t>(page) > considered.size()) return;
    vehicle = considered[static_cast<std::size_t>(page - 1)];
    // Every page of the full sheet uses the range derived from the design's height of fill.
    maxFill = GraphMaxFill(Design().Data().HeightOfFill());
  }
  // Also guards a single-vehicle index that no longer exists.
  if (vehicle >= Design().NumConstructionVehicles()) return;
  const TConstructionVehicle& v = Design().ConstructionVehicle(vehicle);
  const int w = PrintingWidth();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QString(), QStringLiteral("Construction Load Graph"));
  DrawTitle(y, Q(SummaryTitleLine(Design().Data())));
  DrawClientBlock(y);
  SetPoints(9);
  const int line = LineHeight();
  SetBold(true);
  TextCentred(w / 2, y, Q(ConstructionGraphTitle(Design(), v)));
  SetBold(false);
  y += 2 * line;
  // Half the page, or less when the legend (seven lines and a gap) would
  // otherwise run into the footer.
  const int graphHeight = std::max(0, std::min(PrintingHeight() / 2, PrintingHeight() - FooterHeight() - y - 8 * line));
  SetTransparentText(true);
  // Passes the printer's resolution, so text and line widths scale to the page.
  DrawConstructionLoadGraph(Canvas(), QRect(0, y, w, graphHeight), VertPPI(), Design(), vehicle, maxFill);
  y += graphHeight + 2 * line;
  // The legend: five lines with their names.
  const auto& items = GraphLineLegend();
  const int sample = 20 * SpaceWidth();
  // The current pen, restored after each coloured sample.
  const QPen pen = Canvas().pen();
  for (int i = 0; i < 5; ++i) {
    // Five equal columns, one legend item each.
    const int x = i * w / 5;
    Canvas().setPen(QPen(GetGraphColour(items[i].first), MmToPixels(0.5)));
    HorzLine(y, x, x + sample);
    Canvas().setPen(pen);
    TextAt(x, y + line / 2, QString::fromLatin1(items[i].second));
  }
  // Placed under the fifth item, Design fill height, giving its value in metres.
  TextAt(4 * w / 5, y + line / 2 + line, QStringLiteral("(%1 m)").arg(Design().Data().HeightOfFill(), 0, 'f', 3));
  y += 3 * line;
  // The fill ranges.
  const auto swatch = [&](int x, TGraphColour colour) {
    const QColor c = GetGraphColour(colour);
    Canvas().setPen(QPen(c, 1));
    Canvas().fillRect(QRect(x, y, sample, line / 2), c);
    Canvas().drawRect(QRect(x, y, sample, line / 2));
    Canvas().setPen(pen);
  };
  swatch(0, gcBadFillRange);
  TextClipped(0, w / 5, y + line, QStringLiteral("Disallowed fill heights"));
  if (v.NumFillRanges() > 0) {
    swatch(w / 5, gcGoodFillRange);
    std::string text = AllowableRangesLabel(v.NumFillRanges());
    for (std::size_t r = 0; r < v.NumFillRanges(); ++r) {
      // Appends each range to three decimals, separated by commas after the first: two ranges give
      // the label followed by 0.300 - 1.200, 2.000 - 3.500.
      text = StrFormat(r == 0 ? "%s %.3f - %.3f" : "%s, %.3f - %.3f", text.c_str(), v.FillRange(r).Lower(),
                       v.FillRange(r).Upper());
    }
    TextClipped(w / 5, 4 * w / 5, y + line, Q(text));
  }
  SetTransparentText(false);
  DrawFooter(PrintingHeight() - FooterHeight());
}

}  // namespace tovrane
