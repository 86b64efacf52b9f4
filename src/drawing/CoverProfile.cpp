/*
 * Draws a scheduled pipe's profile with QPainter and gives the colours of its schedule row and of
 * the totals. DrawCoverProfile lays out a title, then an upper panel of ground level and pipe top,
 * drawn only when a ground level is given for each cover. Below it comes a panel of cover over the
 * pipe's class bands, with the distance along the pipe beneath. AxisOver and AxisValues give each
 * panel a rounded range and its grid, and AxisNumber gives the grid's labels. All sizes scale from
 * ppi, one unit a pixel at 96, and CoverProfileImage renders the same drawing into a white image.
 */
#include "CoverProfile.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "FillHeightChart.h"
#include "model/DesignTypes.h"
#include "network/ScheduleTable.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A value axis of a panel: its range and the steps of its grid.
struct TAxis {
  double Low = 0.0;
  double High = 1.0;
  double Step = 1.0;
};

// The axis over a range, in about count steps; none (false) for a range no
// pipe has (not finite, or too large for its steps to be told apart).
bool AxisOver(double low, double high, int count, TAxis& axis) {
  // Non-finite ends, or ends beyond a million either way, give no axis, and the caller then leaves
  // out the panel.
  if (!std::isfinite(low) || !std::isfinite(high) || std::fabs(low) > 1e6 || std::fabs(high) > 1e6) return false;
  // A range of no width, or one reversed, is widened by half a unit each way so that NiceStep gets
  // a width above zero: low = high = 3 becomes 2.5..3.5.
  if (!(high - low > 1e-6)) {
    low -= 0.5;
    high += 0.5;
  }
  const double step = NiceStep(high - low, count);
  // The ends are rounded outward to whole steps, and the 1e-9 keeps an end already on a step from
  // moving one step further out: 2.3..3.6 with a step of 0.5 becomes 2.0..4.0.
  axis = {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
  return std::isfinite(axis.Low) && std::isfinite(axis.High) && axis.High > axis.Low;
}

// The values of an axis's grid: at most a few dozen, whatever the range.
std::vector<double> AxisValues(const TAxis& axis) {
  std::vector<double> values;
  // The number of steps is rounded, so a little floating error in High cannot drop the top value;
  // at most 51 values are made, however small the step.
  const int steps = static_cast<int>(std::lround((axis.High - axis.Low) / axis.Step));
  for (int i = 0; i <= std::min(steps, 50); ++i) values.push_back(axis.Low + i * axis.Step);
  return values;
}

QString AxisNumber(double v, double step) {
  if (std::fabs(v) < step * 1e-6) v = 0.0;  // never "-0.0"
  // Decimals follow the step's size: a step of 2 gives log10 0.30, floor 0, no decimals; a step of
  // 0.5 gives one; a step of 0.05 (log10 -1.30, floor -2) gives two.
  return QString::number(v, 'f', std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))));
}

}  // namespace

QColor ScheduleRowColour(const TScheduleRow& row) {
  // A row without a class gets a fixed light blue instead of a class colour.
  return row.HasClass ? PipeClassColour(row.PipeLoadClass, row.Exceeds) : QColor(205, 215, 240);
}

QColor ScheduleRowTextColour(const TScheduleRow& row) { return PipeClassTextColour(row.HasClass && row.Exceeds); }

QColor ScheduleTotalColour(const TScheduleTotal& total) {
  // A total's class is found by its place in PipeLoadClasses, and class numbers count from 1: the
  // first class in the list is colour 1. A class not in the list gets white.
  const auto at = std::find(PipeLoadClasses.begin(), PipeLoadClasses.end(), total.PipeClass);
  return at == PipeLoadClasses.end() ? QColor(Qt::white)
                                     : PipeClassColour(static_cast<int>(at - PipeLoadClasses.begin()) + 1, false);
}

bool DrawCoverProfile(QPainter& canvas, const QRect& area, double ppi, const TScheduleRow& row) {
  canvas.save();
  canvas.fillRect(area, Qt::white);
  // Scale from the 96-ppi layout: at 300 ppi, P(4) is 12.5 pixels.
  const double px = ppi / 96.0;
  const auto P = [px](double v) { return v * px; };
  QFont font(QStringLiteral("Arial"));
  // Eight points in pixels: at 96 ppi that is 8 × 96 / 72 = 10.67, rounded to 11, and never below
  // 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(8.0 * ppi / 72.0))));
  QFont bold = font;
  bold.setBold(true);
  // Metrics are taken against the canvas's own device, so widths match what is drawn there.
  const QFontMetrics fm(font, canvas.device());
  const int fh = fm.height();
  canvas.setFont(bold);
  canvas.setPen(Qt::black);
  const QRectF titleBox(area.left() + P(4), area.top() + P(2), area.width() - P(8), fh * 2.2);
  canvas.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(ScheduleProfileTitle(row)));
  canvas.setFont(font);
  // Covers and levels no pipe has (placeholders, levels from another planet) are not drawn.
  double least = 1e300;
  double greatest = -1e300;
  // With no covers, least stays 1e300 and greatest stays -1e300; both then fail the limits below.
  for (const auto& [at, cover] : row.Covers) {
    least = std::min(least, cover);
    greatest = std::max(greatest, cover);
  }
  // At least two covers are needed for a line, all within a thousand metres, and the last distance
  // must be finite and under 100 km. The last cover's distance is taken as the pipe's length.
  const bool drawable = row.Covers.size() >= 2 && std::isfinite(least) && std::isfinite(greatest) && least > -1000.0 &&
                        greatest < 1000.0 && std::isfinite(row.Covers.back().first) && row.Covers.back().first < 1e5;
  if (!drawable) {
    canvas.drawText(QRectF(area), Qt::AlignCenter | Qt::TextWordWrap,
                    row.Covers.size() < 2 ? QStringLiteral("No covers along this pipe.")
                                          : QStringLiteral("The covers along this pipe are not plausible."));
    canvas.restore();
    // A message in place of the profile still counts as drawn.
    return true;
  }
  // Left margin: room for the rotated axis title (1.5 lines) and numbers as wide as "9999.9".
  const double left = area.left() + fh * 1.5 + fm.horizontalAdvance(QStringLiteral("9999.9 ")) + P(4);
  // Right margin: room for the Ground, Pipe top and band names written beyond the frame.
  const double right = area.right() - fm.horizontalAdvance(QStringLiteral("below the least cover ")) - P(4);
  const double top = titleBox.bottom() + P(4);
  // Bottom margin: room for the distance numbers and the distance caption, about 2.4 lines.
  const double bottom = area.bottom() - 2.4 * fh - P(6);
  // The level panel needs exactly one ground level for each cover.
  bool levels = row.GroundLevels.size() == row.Covers.size();
  double lowLevel = 1e300;
  double highLevel = -1e300;
  for (std::size_t i = 0; levels && i < row.Covers.size(); ++i) {
    const double ground = row.GroundLevels[i];
    // Pipe top is the ground less the cover, so ground 52.0 with a cover of 1.2 gives 50.8; both
    // the ground and the pipe top widen the range.
    const double pipeTop = ground - row.Covers[i].second;
    lowLevel = std::min({lowLevel, ground, pipeTop});
    highLevel = std::max({highLevel, ground, pipeTop});
  }
  TAxis levelAxis;
  // An implausible level range drops the level panel; the cover panel is still drawn.
  levels = levels && AxisOver(lowLevel, highLevel, 4, levelAxis);
  const double gap = 1.2 * fh;
  // With levels, the upper panel takes 45% of the height left after the gap; without them, the
  // cover panel starts at the top.
  const double split = levels ? top + (bottom - top - gap) * 0.45 : top;
  // Returns false when the panels would be narrower than 60 or shorter than 40 units; the title
  // has already been drawn by then.
  if (right - left < 60 || bottom - split < 40) {
    canvas.restore();
    return false;
  }
  // Distances run from 0 at the left edge to the last cover's distance at the right. The 0.1 floor
  // keeps X from dividing by zero.
  const double length = std::max(row.Covers.back().first, 0.1);
  const auto X = [&](double at) { return left + at / length * (right - left); };
  const QPen grid(QColor(215, 215, 215), std::max(1.0, P(1)));
  const QPen frame(Qt::black, std::max(1.0, P(1)));
  const auto axisTitle = [&](double panelTop, double panelBottom, const QString& text) {
    canvas.save();
    // Rotating by -90 degrees about the panel's middle makes the text read upward, centred on the
    // panel's height.
    canvas.translate(area.left() + fm.ascent(), (panelTop + panelBottom) / 2.0);
    canvas.rotate(-90);
    canvas.drawText(QPointF(-fm.horizontalAdvance(text) / 2.0, 0), text);
    canvas.restore();
  };
  // The value grid of a panel, with its numbers at the left.
  const auto valueGrid = [&](const TAxis& axis, const std::function<double(double)>& Y) {
    for (const double v : AxisValues(axis)) {
      canvas.setPen(grid);
      canvas.drawLine(QPointF(left, Y(v)), QPointF(right, Y(v)));
      canvas.setPen(Qt::black);
      const QString text = AxisNumber(v, axis.Step) + QLatin1Char(' ');
      // Each number is right-aligned just left of the frame and set about half an ascent lower,
      // which centres it on its grid line.
      canvas.drawText(QPointF(left - P(2) - fm.horizontalAdvance(text), Y(v) + fm.ascent() / 2.0 - 1), text);
    }
  };
  const auto line = [&](const std::function<QPointF(std::size_t)>& point, const QPen& pen) {
    // A polyline through one point for each cover, in the order of row.Covers.
    QPainterPath path(point(0));
    for (std::size_t i = 1; i < row.Covers.size(); ++i) path.lineTo(point(i));
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPath(path);
  };
  canvas.setRenderHint(QPainter::Antialiasing, true);

  if (levels) {
    // The ground and the top of the pipe (the ground less the cover), the cover between them shaded.
    const TAxis& axis = levelAxis;
    const double panelBottom = split;
    // The axis's Low sits at the panel's bottom and its High at the panel's top.
    const auto Y = [&](double level) { return panelBottom - (level - axis.Low) / (axis.High - axis.Low) * (panelBottom - top); };
    valueGrid(axis, Y);
    // The shaded cover runs forward along the ground, then back along the pipe top in reverse,
    // which closes one polygon between the two lines.
    QPainterPath cover(QPointF(X(row.Covers[0].first), Y(row.GroundLevels[0])));
    for (std::size_t i = 1; i < row.Covers.size(); ++i) cover.lineTo(X(row.Covers[i].first), Y(row.GroundLevels[i]));
    for (std::size_t i = row.Covers.size(); i-- > 0;) {
      cover.lineTo(X(row.Covers[i].first), Y(row.GroundLevels[i] - row.Covers[i].second));
    }
    canvas.fillPath(cover, QColor(236, 222, 196));
    line([&](std::size_t i) { return QPointF(X(row.Covers[i].first), Y(row.GroundLevels[i])); },
         QPen(QColor(130, 85, 30), P(2)));
    line([&](std::size_t i) { return QPointF(X(row.Covers[i].first), Y(row.GroundLevels[i] - row.Covers[i].second)); },
         QPen(QColor(50, 50, 50), P(2)));
    canvas.setPen(frame);
    canvas.drawRect(QRectF(QPointF(left, top), QPointF(right, panelBottom)));
    axisTitle(top, panelBottom, QStringLiteral("Level (m)"));
    canvas.setPen(QColor(130, 85, 30));
    // The lines are named at the right, level with their last points.
    canvas.drawText(QPointF(right + P(4), Y(row.GroundLevels.back()) + fm.ascent() / 2.0), QStringLiteral("Ground"));
    canvas.setPen(QColor(50, 50, 50));
    canvas.drawText(QPointF(right + P(4), Y(row.GroundLevels.back() - row.Covers.back().second) + fm.ascent() / 2.0),
                    QStringLiteral("Pipe top"));
  }

  // The cover over the class bands, the governing cover dashed.
  const double coverTop = levels ? split + gap : top;
  // The axis reaches up to the highest band end as well as the highest cover, so every band shows.
  double high = greatest;
  for (const TCoverBand& band : row.Bands) high = std::max(high, band.To);
  TAxis axis;
  // The axis always includes zero cover. Its result is not checked: drawable already holds the
  // covers within a thousand metres.
  AxisOver(std::min(0.0, least), high, 5, axis);  // (drawable: within a thousand metres)
  const auto Y = [&](double cover) { return bottom - (cover - axis.Low) / (axis.High - axis.Low) * (bottom - coverTop); };
  // A band's name is drawn only if it sits at least one line above the last name drawn. The band
  // nearest the bottom is named first.
  double lastLabel = 1e300;  // the baseline of the last band named (bands rise up the page)
  for (std::size_t k = 0; k < row.Bands.size(); ++k) {
    const TCoverBand& band = row.Bands[k];
    // Only over the covers checked (the pipe's own); each band reaches halfway to the next.
    const double from = k == 0 ? band.From : (row.Bands[k - 1].To + band.From) / 2.0;
    const double to = k + 1 == row.Bands.size() ? band.To : (band.To + row.Bands[k + 1].From) / 2.0;
    const QColor colour = band.NotAllowed ? NotAllowedColour() : PipeClassColour(band.PipeLoadClass, band.Exceeds);
    // A band of one cover height would have no height at all, so it is drawn at least 3 units
    // thick about its middle.
    const double thinnest = P(3);  // a band of one height checked still shows
    const double middle = (Y(from) + Y(to)) / 2.0;
    canvas.fillRect(QRectF(QPointF(left, std::min(Y(to), middle - thinnest / 2)),
                           QPointF(right, std::max(Y(from), middle + thinnest / 2))),
                    colour);
    // Named at the right, where the name clears the one before it.
    const double labelY = middle + fm.ascent() / 2.0 - 1;
    // Y grows down the page, so "above" means a smaller value by at least one line height.
    if (labelY <= lastLabel - fh) {
      canvas.setPen(Qt::black);
      canvas.drawText(QPointF(right + P(4), labelY), Q(CoverBandText(band)));
      lastLabel = labelY;
    }
  }
  // The grid is drawn after the bands so that it lies over them, and without antialiasing.
  canvas.setRenderHint(QPainter::Antialiasing, false);
  valueGrid(axis, Y);
  canvas.setRenderHint(QPainter::Antialiasing, true);
  line([&](std::size_t i) { return QPointF(X(row.Covers[i].first), Y(row.Covers[i].second)); }, QPen(Qt::black, P(2)));
  // The governing cover is marked only for a classed row with a finite value.
  if (row.HasClass && std::isfinite(row.GoverningCover)) {
    canvas.setPen(QPen(QColor(200, 0, 0), P(1.5), Qt::DashLine));
    canvas.drawLine(QPointF(left, Y(row.GoverningCover)), QPointF(right, Y(row.GoverningCover)));
  }
  canvas.setPen(frame);
  canvas.drawRect(QRectF(QPointF(left, coverTop), QPointF(right, bottom)));
  axisTitle(coverTop, bottom, QStringLiteral("Cover (m)"));

  // The distance along the pipe.
  canvas.setRenderHint(QPainter::Antialiasing, false);
  TAxis along;
  // The distance axis starts at zero and uses about 8 steps. Its result is not checked, because
  // length is at least 0.1 and under 100 km.
  AxisOver(0.0, length, 8, along);
  for (const double at : AxisValues(along)) {
    // AxisOver rounds the axis's end up past the pipe's length, so those values are skipped: a
    // length of 37 with steps of 5 gives an axis to 40, and 40 is not labelled.
    if (at > length + along.Step * 1e-6) break;
    const QString text = AxisNumber(at, along.Step);
    canvas.setPen(Qt::black);
    canvas.drawText(QPointF(X(at) - fm.horizontalAdvance(text) / 2.0, bottom + P(3) + fm.ascent()), text);
  }
  const QString distance = QStringLiteral("Distance along the pipe (m); governing cover dashed");
  canvas.drawText(QPointF((left + right - fm.horizontalAdvance(distance)) / 2.0, bottom + P(5) + fh + fm.ascent()),
                  distance);
  canvas.restore();
  return true;
}

QImage CoverProfileImage(const TScheduleRow& row, int width, int height, double ppi) {
  // Sizes are held to at least one pixel. The result of DrawCoverProfile is ignored, so an image
  // too small for the panels holds only the white and the title.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawCoverProfile(painter, image.rect(), ppi, row);
  return image;
}

}  // namespace tovrane
