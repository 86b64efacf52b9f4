/*
 * Draws the long-section sheets: a profile of pipes, ground and structures above a band of
 * figures, with one page per sheet of chainage. Layout is computed once per drawer and cached in
 * FLayout. It sizes the band rows from their text, chooses the horizontal and vertical scales when
 * none are asked for, and fixes each sheet's datum. DrawPage clears FNotes, then draws the header,
 * DrawProfile and DrawBand (which both add notes) and finally the notes. WriteLongSectionPdf hands
 * a factory for these drawers to WriteSheetsPdf.
 */
#include "LongSectionSheet.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "CoverProfile.h"
#include "FillHeightChart.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "Version.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr double MmPerInch = 25.4;
constexpr int MostSheets = 200;            // of one long section
constexpr int SheetsAtTheFirstScale = 4;   // before a smaller horizontal scale is chosen
constexpr double LevelMargin = 0.2;        // m above and below the levels of a sheet
constexpr double BandPoints = 7.0;         // the figures of the band and the names
// Tried in this order, from the largest drawing to the smallest; the automatic choice takes the
// first that fits.
const int HorizontalScales[] = {500, 1000, 2000, 2500, 5000, 10000, 20000, 50000, 100000};
const int VerticalScales[] = {50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 20000, 50000, 100000};

// A text written upwards from (x, y) (its foot at y), centred on x.
void UpwardText(QPainter& canvas, double x, double y, const QString& text) {
  const QFontMetricsF m(canvas.font());
  canvas.save();
  // Shifting by half of (ascent - descent) centres the rotated line on x. Rotating by -90 degrees
  // in Qt's downward y makes the text run upwards from y.
  canvas.translate(x + (m.ascent() - m.descent()) / 2.0, y);
  canvas.rotate(-90.0);
  canvas.drawText(QPointF(0.0, 0.0), text);
  canvas.restore();
}

// The text of a band's class: "3", "> 10", "below least cover".
QString BandClassText(const TLongSectionBand& band) {
  // A stretch below least cover is named as such, whatever its load class.
  if (band.NotAllowed) return QStringLiteral("below least cover");
  return Q(band.Exceeds ? ClassBeyondText(band.PipeLoadClass) : StrFormat("%d", PipeClassOfCode(band.PipeLoadClass)));
}

// The pipes that reach into the chainages c0 to c1 (the pipes lie in order of
// chainage): the first and one past the last. The structures on the sheet
// lie between the first and the one past the last.
std::pair<std::size_t, std::size_t> PipesWithin(const TLongSection& section, double c0, double c1) {
  const auto& pipes = section.Pipes;
  // This is the first pipe whose end reaches c0, so a pipe ending exactly at c0 counts. It relies
  // on the end chainages being in order.
  const auto first = std::lower_bound(pipes.begin(), pipes.end(), c0,
                                      [](const TLongSectionPipe& p, double c) { return p.EndChainage < c; });
  // One past the last pipe starting at or before c1. For example, with pipes 0–50, 50–120 and
  // 120–200 and c0 = 100, c1 = 150, the result is {1, 3}.
  const auto last = std::upper_bound(first, pipes.end(), c1,
                                     [](double c, const TLongSectionPipe& p) { return c < p.StartChainage; });
  return {static_cast<std::size_t>(first - pipes.begin()), static_cast<std::size_t>(last - pipes.begin())};
}

// "S3, S4, S5 and 7 more".
std::string NamesText(const std::vector<std::string>& names) {
  // For example, 19 names gives the first 12 followed by " and 7 more".
  constexpr std::size_t MostNamed = 12;
  std::vector<std::string> first(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), MostNamed)));
  return JoinTexts(first, ", ") + (names.size() > MostNamed ? StrFormat(" and %zu more", names.size() - MostNamed) : "");
}

}  // namespace

TLongSectionDrawer::TLongSectionDrawer(const TPageDevice& device, const TDesign& templ, TSheetProject project,
                                       std::shared_ptr<const TSchedule> schedule,
                                       std::shared_ptr<const TLongSection> section, TLongSectionScales scales)
    : TTovraneDrawer(device, templ, std::move(project)),
      FSchedule(std::move(schedule)),
      FSection(std::move(section)),
      FAsked(scales) {
  Orientation = TPrinterOrientation::poLandscape;
}

int TLongSectionDrawer::TopHeight(int page) {
  // Only page 1 carries the client block, so its profile area is shorter than on the other pages.
  int height = HeaderHeight() + TitleHeight() + Line(9) * 3;
  if (page == 1) height += ClientBlockHeight();
  return height;
}

double TLongSectionDrawer::PixelsPerMetre(int scale, bool vertical) const {
  // One metre is 1000/scale mm on paper, divided by 25.4 to give inches, times the device ppi. At
  // 1:500 and 600 ppi that is 2 mm, or about 47.2 pixels per metre.
  return 1000.0 / scale / MmPerInch * (vertical ? VertPPI() : HorzPPI());
}

// The frame of the profile and band on the page, the scales and each sheet's
// datum: the band's rows are as tall as their figures written upwards.
const TLongSectionDrawer::TLayout& TLongSectionDrawer::Layout() {
  // Cached because several draw calls per page ask for it and its result depends only on the
  // device and the section.
  if (FLayout) return *FLayout;
  auto layout = std::make_unique<TLayout>();
  const TLongSection& section = *FSection;
  // The text is measured at the band's point size, and the previous font is restored afterwards.
  SaveFont();
  SetPoints(BandPoints);
  const int pad = MmToPixels(1.0);
  // The rows as tall as the widest of their figures written upwards.
  int levels = 0, covers = 0, names = 0;
  for (const double level : {section.LowestLevel, section.HighestLevel}) {
    levels = std::max(levels, TextWidth(Q(LongSectionLevel(level))));
  }
  for (const TLongSectionPipe& p : section.Pipes) {
    for (const double cover : {p.StartCover, p.EndCover}) covers = std::max(covers, TextWidth(Q(LongSectionChainage(cover))));
  }
  for (const TLongSectionStructure& s : section.Structures) names = std::max(names, TextWidth(Q(s.Name)));
  layout->Rows[0] = MmToPixels(4.0);
  layout->Rows[1] = 2 * LineHeight() + pad;
  // The chainages are written upwards, so this row's height is the width of the longest chainage,
  // the section's length. Rows 3 and 4 hold the ground and invert levels.
  layout->Rows[2] = TextWidth(Q(LongSectionChainage(section.Length()))) + 2 * pad;
  layout->Rows[3] = layout->Rows[4] = levels + 2 * pad;
  layout->Rows[5] = std::max(covers, TextWidth(QStringLiteral("0.00"))) + 2 * pad;
  // Structure names are also written upwards, but their strip is kept between 6 and 25 mm whatever
  // the name lengths.
  layout->NamesHeight = std::clamp(names + 2 * pad, MmToPixels(6.0), MmToPixels(25.0));
  int bandHeight = 0;
  for (const int row : layout->Rows) bandHeight += row;
  RestoreFont();
  layout->Left = MmToPixels(30.0);
  layout->Right = PrintingWidth() - MmToPixels(1.0);
  // Leaves two 8-point lines above the footer for the notes that DrawPage writes there.
  const int bandBottom = PrintingHeight() - FooterHeight() - Line(8) * 2;
  layout->BandTop = bandBottom - bandHeight;
  layout->ProfileBottom = layout->BandTop;
  const double length = section.Length();
  // Horizontally: the scale asked for, else the first that lays the run on a few sheets.
  int horizontal = FAsked.Horizontal;
  const auto sheetsAt = [&](int scale) {
    const double sheet = (layout->Right - layout->Left) / PixelsPerMetre(scale, false);
    // The 1e-9 keeps an exact multiple of the sheet length from adding a sheet. A run of zero
    // length still gets one sheet.
    return std::max(1.0, std::ceil(length / sheet - 1e-9));
  };
  // A scale of zero or less asks for an automatic choice, which falls back to the smallest drawing
  // when no scale fits in four sheets.
  if (horizontal <= 0) {
    horizontal = HorizontalScales[std::size(HorizontalScales) - 1];
    for (const int scale : HorizontalScales) {
      if (sheetsAt(scale) <= SheetsAtTheFirstScale) {
        horizontal = scale;
        break;
      }
    }
  }
  layout->SheetLength = (layout->Right - layout->Left) / PixelsPerMetre(horizontal, false);
  // Capped at one more than MostSheets, so that DrawPage can tell the run was cut short while
  // NumberOfPages prints at most MostSheets.
  layout->Pages = static_cast<int>(std::min<double>(sheetsAt(horizontal), MostSheets + 1));
  // The levels of each sheet: of the pipes, ground and structures on it, a
  // line that runs over several sheets taken at each sheet's edges.
  std::vector<std::pair<double, double>> ranges(static_cast<std::size_t>(layout->Pages), {INFINITY, -INFINITY});
  const auto add = [&](std::size_t k, double level) {
    auto& [low, high] = ranges[k];
    low = std::min(low, level);
    high = std::max(high, level);
  };
  // A chainage exactly on a sheet boundary falls on the later sheet. Chainages outside the run are
  // clamped to the first or last sheet.
  const auto sheetOf = [&](double chainage) {
    return static_cast<std::size_t>(
        std::clamp(static_cast<int>(std::floor(chainage / layout->SheetLength)), 0, layout->Pages - 1));
  };
  // Adds the line's level at the two points where it is cut by each sheet it crosses. For example,
  // a line from 0 m at level 10 to 100 m at level 20, with 60 m sheets, adds 10 and 16 to sheet 0
  // and 16 and 20 to sheet 1.
  const auto lineOn = [&](double from, double fromLevel, double to, double toLevel) {
    const auto at = [&](double c) {
      return to > from ? fromLevel + (toLevel - fromLevel) * (c - from) / (to - from) : fromLevel;
    };
    for (std::size_t k = sheetOf(from), last = sheetOf(to); k <= last; ++k) {
      const double c0 = layout->SheetLength * static_cast<double>(k);
      add(k, at(std::clamp(from, c0, c0 + layout->SheetLength)));
      add(k, at(std::clamp(to, c0, c0 + layout->SheetLength)));
    }
  };
  const auto sheetsOf = [&](double from, double to, double level) { lineOn(from, level, to, level); };
  for (const TLongSectionPipe& p : section.Pipes) {
    lineOn(p.StartChainage, p.StartInvert, p.EndChainage, p.EndInvert);
    lineOn(p.StartChainage, p.StartObvert, p.EndChainage, p.EndObvert);
    for (std::size_t i = 0; i + 1 < p.Ground.size(); ++i) {
      lineOn(p.Ground[i].first, p.Ground[i].second, p.Ground[i + 1].first, p.Ground[i + 1].second);
    }
    // A single ground point has no segment, so it is added as a point.
    if (p.Ground.size() == 1) sheetsOf(p.Ground[0].first, p.Ground[0].first, p.Ground[0].second);
  }
  for (const TLongSectionStructure& s : section.Structures) {
    // A structure with no finite rim adds nothing here. Its bar height is found in DrawProfile
    // instead.
    if (std::isfinite(s.Rim)) sheetsOf(s.Chainage, s.Chainage, s.Rim);
  }
  // The page number matters because page 1's top is taller.
  const auto height = [&](int page) { return layout->ProfileBottom - (TopHeight(page) + layout->NamesHeight); };
  const auto datum = [&](int scale, std::size_t k) {
    const double step = NiceStep(height(static_cast<int>(k) + 1) / PixelsPerMetre(scale, true), 40);
    // The datum is the sheet's lowest level less the margin, floored to a multiple of the grid
    // step. For example, 12.37 - 0.2 = 12.17, which becomes 12.0 with a step of 0.5.
    return std::floor((ranges[k].first - LevelMargin) / step) * step;
  };
  const auto fits = [&](int scale, std::size_t k) {
    // A sheet with no levels fits at any scale.
    if (!std::isfinite(ranges[k].first)) return true;
    return (ranges[k].second + LevelMargin - datum(scale, k)) * PixelsPerMetre(scale, true) <= height(static_cast<int>(k) + 1);
  };
  int vertical = FAsked.Vertical;
  // Takes the first vertical scale under which every sheet fits, else the smallest drawing.
  if (vertical <= 0) {
    vertical = VerticalScales[std::size(VerticalScales) - 1];
    for (const int scale : VerticalScales) {
      bool all = true;
      for (std::size_t k = 0; k < ranges.size() && all; ++k) all = fits(scale, k);
      if (all) {
        vertical = scale;
        break;
      }
    }
  }
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    layout->Datums.push_back(std::isfinite(ranges[k].first) ? datum(vertical, k) : 0.0);
    // Marks the sheets that still overflow, for example under a vertical scale that was asked for.
    // DrawProfile turns these into a note.
    layout->Cut.push_back(!fits(vertical, k));
  }
  layout->Scales = {horizontal, vertical};
  FLayout = std::move(layout);
  return *FLayout;
}

int TLongSectionDrawer::NumberOfPages() { return std::min(Layout().Pages, MostSheets); }

TLongSectionScales TLongSectionDrawer::Scales() {
  // FLayout is dereferenced next, so the layout must already have been built by then.
  if (!FLayout) TotalPages();  // (laid out on a page of the device)
  return FLayout->Scales;
}

TLongSectionDrawer::TSheetSpan TLongSectionDrawer::Span(int page) {
  // Pages count from 1. For example, with 250 m sheets, page 3 spans 500 to 750 m.
  const double from = Layout().SheetLength * (page - 1);
  const double to = from + Layout().SheetLength;
  return {from, to, PipesWithin(*FSection, from, to)};
}

void TLongSectionDrawer::DrawProfile(int page) {
  const TLayout& layout = Layout();
  const TLongSection& section = *FSection;
  QPainter& canvas = Canvas();
  const std::size_t k = static_cast<std::size_t>(page - 1);
  const auto [c0, c1, on] = Span(page);
  const double h = PixelsPerMetre(layout.Scales.Horizontal, false);
  const double v = PixelsPerMetre(layout.Scales.Vertical, true);
  const int namesTop = TopHeight(page);
  const int top = namesTop + layout.NamesHeight;
  const int bottom = layout.ProfileBottom;
  const double datum = layout.Datums[k];
  // X measures from the frame's left edge. Y places the datum on the profile's bottom, with pixel
  // y growing downwards.
  const auto X = [&](double chainage) { return layout.Left + (chainage - c0) * h; };
  const auto Y = [&](double level) { return bottom - (level - datum) * v; };
  const QPen black(Qt::black, MmToPixels(0.35));
  const QPen thin(QColor(160, 160, 160), MmToPixels(0.1));
  const int pad = MmToPixels(1.0);

  // The level grid, its figures in the left column, the datum at its foot.
  SetPoints(BandPoints);
  const double step = NiceStep((bottom - top) / v, 6);
  canvas.setPen(thin);
  // Starts at the first multiple of the step above the datum and stops above the frame top, with
  // half a pixel of tolerance. Steps below 0.1 m get two decimals.
  for (double level = std::floor(datum / step + 1.0) * step; Y(level) >= top - 0.5; level += step) {
    canvas.drawLine(QPointF(layout.Left, Y(level)), QPointF(layout.Right, Y(level)));
    canvas.setPen(Qt::black);
    TextRight(layout.Left - pad, static_cast<int>(std::lround(Y(level))) - LineHeight() / 2,
              Q(FileFigureText(level, step < 0.1 ? 2 : 1)));
    canvas.setPen(thin);
  }
  canvas.setPen(Qt::black);
  TextAt(pad, bottom - LineHeight() - pad, Q("Datum RL " + FileFigureText(datum, 2) + " m"));

  canvas.save();
  // The clip cuts pipes and ground that cross the sheet's edges at the frame.
  canvas.setClipRect(QRect(layout.Left, top, layout.Right - layout.Left, bottom - top));
  // The pipes, filled in the colour of their rows' class, their inverts and obverts.
  for (std::size_t n = on.first; n < on.second; ++n) {
    const TLongSectionPipe& p = section.Pipes[n];
    if (p.EndChainage < c0 || p.StartChainage > c1) continue;
    QPolygonF barrel;
    barrel << QPointF(X(p.StartChainage), Y(p.StartInvert)) << QPointF(X(p.EndChainage), Y(p.EndInvert))
           << QPointF(X(p.EndChainage), Y(p.EndObvert)) << QPointF(X(p.StartChainage), Y(p.StartObvert));
    canvas.setPen(Qt::NoPen);
    // p.Row indexes the schedule rows, so each pipe is filled in the colour of its scheduled row.
    canvas.setBrush(ScheduleRowColour(FSchedule->Rows[p.Row]));
    canvas.drawPolygon(barrel);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(black);
    canvas.drawLine(barrel[0], barrel[1]);
    canvas.drawLine(barrel[3], barrel[2]);
  }
  // The ground, a pipe at a time (none where a pipe has none).
  QPainterPath ground;
  for (std::size_t n = on.first; n < on.second; ++n) {
    const TLongSectionPipe& p = section.Pipes[n];
    if (p.Ground.empty() || p.EndChainage < c0 || p.StartChainage > c1) continue;
    // Each pipe starts a new subpath, so no ground is drawn across a pipe that has none.
    ground.moveTo(X(p.Ground.front().first), Y(p.Ground.front().second));
    for (const auto& [at, level] : p.Ground) ground.lineTo(X(at), Y(level));
  }
  canvas.setPen(QPen(QColor(120, 72, 24), MmToPixels(0.5)));
  canvas.drawPath(ground);
  canvas.restore();

  // The structures: bars from their lowest invert to the rim (else the ground, else above the obvert).
  const int bar = MmToPixels(1.6);
  // Starts far to the left so that the first name always has room.
  int lastName = -1000000;
  std::vector<std::string> unnamed;
  SetPoints(BandPoints);
  const int textHeight = LineHeight();
  // Structure i lies between pipe i-1 and pipe i, so the range includes the one-past-the-last pipe
  // index.
  for (std::size_t i = on.first; i <= on.second && i < section.Structures.size(); ++i) {
    const TLongSectionStructure& s = section.Structures[i];
    if (s.Chainage < c0 - 1e-9 || s.Chainage > c1 + 1e-9) continue;
    double low = INFINITY, high = -INFINITY;
    for (const double level : {s.InvertIn, s.InvertOut}) {
      if (std::isfinite(level)) low = std::min(low, level);
    }
    const TLongSectionPipe* before = i > 0 ? &section.Pipes[i - 1] : nullptr;
    const TLongSectionPipe* after = i < section.Pipes.size() ? &section.Pipes[i] : nullptr;
    // The top of the bar is chosen in order: the rim, then the ground at the end of the pipe
    // before, then the ground at the start of the pipe after, then the highest obvert plus the
    // margin.
    if (std::isfinite(s.Rim)) {
      high = s.Rim;
    } else if (before != nullptr && !before->Ground.empty()) {
      high = before->Ground.back().second;
    } else if (after != nullptr && !after->Ground.empty()) {
      high = after->Ground.front().second;
    } else {
      for (const TLongSectionPipe* p : {before, after}) {
        if (p != nullptr) high = std::max(high, std::max(p->StartObvert, p->EndObvert) + LevelMargin);
      }
    }
    const double x = X(s.Chainage);
    canvas.save();
    // The clip is widened by a bar's width so that a bar on a frame edge is drawn whole.
    canvas.setClipRect(QRect(layout.Left - bar, top, layout.Right - layout.Left + 2 * bar, bottom - top));
    canvas.setPen(QPen(Qt::black, MmToPixels(0.25)));
    canvas.setBrush(Qt::white);
    canvas.drawRect(QRectF(x - bar / 2.0, Y(high), bar, Y(low) - Y(high)));
    canvas.setBrush(Qt::NoBrush);
    canvas.restore();
    canvas.setPen(QPen(QColor(160, 160, 160), MmToPixels(0.1), Qt::DashLine));
    canvas.drawLine(QPointF(x, std::clamp<double>(Y(low), top, bottom)), QPointF(x, bottom));
    // Its name written upwards above the profile, where the one before leaves room.
    canvas.setPen(Qt::black);
    // (Within the frame: the first and last structures of a sheet lie on its edges.)
    const int at = std::clamp(static_cast<int>(std::lround(x)), layout.Left + textHeight / 2 + pad / 2,
                              layout.Right - textHeight / 2 - pad / 2);
    // A name is written only when it clears the previous one by half a pad. The last structure is
    // always named, and the rest are listed in a note.
    if (at - textHeight / 2 >= lastName + pad / 2 || i + 1 == section.Structures.size()) {
      const QString name = Q(s.Name);
      const int room = top - namesTop - pad;
      // Names longer than the strip are cut to fit and end in an ellipsis, keeping at least one
      // character.
      const QString shown = TextWidth(name) <= room ? name : name.left(std::max(1, FittingLength(name, room, QStringLiteral("…")))) + QStringLiteral("…");
      UpwardText(canvas, at, top - pad, shown);
      lastName = at + textHeight / 2;
    } else {
      unnamed.push_back(s.Name);
    }
  }
  if (!unnamed.empty()) {
    FNotes.push_back(StrFormat("too close together to be named at 1:%d: ", layout.Scales.Horizontal) + NamesText(unnamed));
  }
  if (layout.Cut[k]) {
    FNotes.push_back(StrFormat("The levels of this sheet reach beyond its frame at 1:%d vertically: choose a smaller "
                               "vertical scale.",
                               layout.Scales.Vertical));
  }
  canvas.setPen(black);
  canvas.drawLine(layout.Left, top, layout.Left, bottom);
  canvas.drawLine(layout.Right, top, layout.Right, bottom);
  // The frame has no bottom edge here; the band's outline in DrawBand draws it at BandTop, which
  // equals ProfileBottom.
  canvas.drawLine(layout.Left, top, layout.Right, top);
}

void TLongSectionDrawer::DrawBand(int page) {
  const TLayout& layout = Layout();
  const TLongSection& section = *FSection;
  QPainter& canvas = Canvas();
  const auto [c0, c1, on] = Span(page);
  const double h = PixelsPerMetre(layout.Scales.Horizontal, false);
  const auto X = [&](double chainage) { return layout.Left + (chainage - c0) * h; };
  const int pad = MmToPixels(1.0);
  SetPoints(BandPoints);
  const int line = LineHeight();
  const int textHeight = line;
  // The rows, top down.
  const int classTop = layout.BandTop;
  const int labelTop = classTop + layout.Rows[0];
  const int chainageTop = labelTop + layout.Rows[1];
  const int groundTop = chainageTop + layout.Rows[2];
  const int invertTop = groundTop + layout.Rows[3];
  const int coverTop = invertTop + layout.Rows[4];
  const int bandBottom = coverTop + layout.Rows[5];
  // The band reaches to the page's left edge, so the row titles sit left of layout.Left.
  const int left = 0;
  const QPen black(Qt::black, MmToPixels(0.35));
  const QPen rule(Qt::black, MmToPixels(0.1));

  // The class each stretch needs (a pipe not scheduled in the colour of its row).
  const int right = layout.Right;
  canvas.save();
  canvas.setClipRect(QRect(layout.Left, classTop, right - layout.Left, labelTop - classTop));
  for (std::size_t n = on.first; n < on.second; ++n) {
    const TLongSectionPipe& p = section.Pipes[n];
    if (p.EndChainage < c0 || p.StartChainage > c1) continue;
    // A pipe with no bands is filled in its schedule row's colour.
    if (p.Bands.empty()) {
      canvas.fillRect(QRectF(X(p.StartChainage), classTop, X(p.EndChainage) - X(p.StartChainage), labelTop - classTop),
                      ScheduleRowColour(FSchedule->Rows[p.Row]));
    }
    for (const TLongSectionBand& b : p.Bands) {
      const QRectF box(X(b.From), classTop, X(b.To) - X(b.From), labelTop - classTop);
      canvas.fillRect(box, b.NotAllowed ? NotAllowedColour() : PipeClassColour(b.PipeLoadClass, b.Exceeds));
      // Its class in the part of it on this sheet.
      if (b.To <= c0 || b.From >= c1) continue;
      const double from = X(std::max(b.From, c0)), to = X(std::min(b.To, c1));
      const QRectF shown(from, classTop, to - from, labelTop - classTop);
      const QString text = BandClassText(b);
      if (TextWidth(text) + pad <= shown.width()) {
        canvas.setPen(b.NotAllowed ? QColor(Qt::black) : PipeClassTextColour(b.Exceeds));
        canvas.drawText(shown, Qt::AlignCenter, text);
      }
    }
  }
  canvas.restore();

  // Each pipe's label in its stretch: in two lines, else its name, else left for the notes.
  canvas.setPen(Qt::black);
  std::vector<std::string> unlabelled;
  for (std::size_t n = on.first; n < on.second; ++n) {
    const TLongSectionPipe& p = section.Pipes[n];
    // Pipes that only touch the sheet's edge get no label here.
    if (p.EndChainage <= c0 || p.StartChainage >= c1) continue;
    // A pipe across the edges of sheets is labelled once, on the sheet that holds its middle.
    const double middle = (p.StartChainage + p.EndChainage) / 2.0;
    // Uses a half-open interval so the middle falls on exactly one sheet. For example, a pipe from
    // 230 to 290 m with 250 m sheets has its middle at 260 and is labelled on page 2 only.
    if (middle < c0 || middle >= c1) continue;
    const int x0 = static_cast<int>(std::lround(X(std::max(p.StartChainage, c0)))) + pad;
    const int x1 = static_cast<int>(std::lround(X(std::min(p.EndChainage, c1)))) - pad;
    const QString name = Q(p.Name);
    const QString first = Q(p.Name + (p.NominalDiameter > 0 ? StrFormat("  DN %d", p.NominalDiameter) : "") + "  " +
                            (p.HasClass ? "class " + p.ClassText : p.ClassText));
    const QString second = Q(p.GradeText + "  " + p.LengthText);
    // The full two-line label is used when both lines fit. Otherwise the name alone is used and
    // the pipe is still listed in a note; if even the name does not fit, only the note is left.
    if (std::max(TextWidth(first), TextWidth(second)) <= x1 - x0) {
      TextCentredIn(x0, x1, labelTop + pad / 2, first);
      TextCentredIn(x0, x1, labelTop + pad / 2 + line, second);
    } else if (TextWidth(name) <= x1 - x0) {
      TextCentredIn(x0, x1, labelTop + pad / 2 + line / 2, name);
      unlabelled.push_back(p.Name);
    } else {
      unlabelled.push_back(p.Name);
    }
  }

  // The figures at each structure, upwards; where two would overlap, the later left out.
  int lastFigure = -1000000;
  std::vector<std::string> thinned;
  const auto twoOrOne = [](double a, double b) {
    std::vector<double> values;
    if (std::isfinite(a)) values.push_back(a);
    // Non-finite values are dropped, and a second value within 0.0005 of the first is dropped too.
    // For example, 10.2503 and 10.2505 both print as 10.250, so only one is kept.
    if (std::isfinite(b) && !(values.size() == 1 && std::fabs(values[0] - b) < 0.0005)) values.push_back(b);
    return values;
  };
  for (std::size_t i = on.first; i <= on.second && i < section.Structures.size(); ++i) {
    const TLongSectionStructure& s = section.Structures[i];
    if (s.Chainage < c0 - 1e-9 || s.Chainage > c1 + 1e-9) continue;
    const TLongSectionPipe* before = i > 0 ? &section.Pipes[i - 1] : nullptr;
    const TLongSectionPipe* after = i < section.Pipes.size() ? &section.Pipes[i] : nullptr;
    double ground = s.Rim;
    if (before != nullptr && !before->Ground.empty()) ground = before->Ground.back().second;
    // The ground at the start of the pipe after wins over the end of the pipe before, which wins
    // over the rim.
    if (after != nullptr && !after->Ground.empty()) ground = after->Ground.front().second;
    const std::vector<double> inverts = twoOrOne(s.InvertIn, s.InvertOut);
    const std::vector<double> covers =
        twoOrOne(before != nullptr ? before->EndCover : NotGiven, after != nullptr ? after->StartCover : NotGiven);
    const int columns = static_cast<int>(std::max<std::size_t>({1, inverts.size(), covers.size()}));
    const int half = columns * textHeight / 2;
    const int x = std::clamp(static_cast<int>(std::lround(X(s.Chainage))), layout.Left + half + pad / 2,
                             layout.Right - half - pad / 2);
    // Uses the same spacing rule as the names, so the last structure's figures are always written.
    if (x - half < lastFigure + pad / 2 && i + 1 != section.Structures.size()) {
      thinned.push_back(s.Name);
      continue;
    }
    lastFigure = x + half;
    const auto column = [&](int rowBottom, const std::vector<double>& values, int decimals) {
      for (std::size_t j = 0; j < values.size(); ++j) {
        // Spreads the figures symmetrically about x. For example, two values sit half a line
        // height either side of x.
        const double offset = (static_cast<double>(j) - (values.size() - 1) / 2.0) * textHeight;
        UpwardText(canvas, x + offset, rowBottom - pad, Q(FileFigureText(values[j], decimals)));
      }
    };
    // Each row's bottom is the next row's top: chainage in the chainage row, ground in the
    // ground-level row, inverts and covers below.
    column(groundTop, {s.Chainage}, 2);
    if (std::isfinite(ground)) column(invertTop, {ground}, 3);
    column(coverTop, inverts, 3);
    column(bandBottom, covers, 2);
  }
  if (!thinned.empty()) {
    FNotes.push_back(StrFormat("figures left out for want of room at 1:%d at ", layout.Scales.Horizontal) +
                     NamesText(thinned));
  }
  if (!unlabelled.empty()) {
    FNotes.push_back(StrFormat("too short to label in full at 1:%d (see the schedule): ", layout.Scales.Horizontal) +
                     NamesText(unlabelled));
  }

  // The rows ruled and titled.
  canvas.setPen(rule);
  for (const int y : {labelTop, chainageTop, groundTop, invertTop, coverTop}) canvas.drawLine(left, y, right, y);
  canvas.setPen(Qt::black);
  const std::pair<int, const char*> titles[] = {{classTop, "Class needed"}, {labelTop, "Pipe"},
                                                {chainageTop, "Chainage (m)"}, {groundTop, "Ground level (m)"},
                                                {invertTop, "Invert level (m)"}, {coverTop, "Cover (m)"}};
  const int bottoms[] = {labelTop, chainageTop, groundTop, invertTop, coverTop, bandBottom};
  for (std::size_t r = 0; r < std::size(titles); ++r) {
    // Each title is centred vertically between its row's top and bottom.
    const int y = (titles[r].first + bottoms[r] - line) / 2;
    TextClipped(left + pad, layout.Left - pad, y, QString::fromUtf8(titles[r].second));
  }
  canvas.setPen(black);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(left, layout.BandTop, right - left, bandBottom - layout.BandTop);
  canvas.drawLine(layout.Left, layout.BandTop, layout.Left, bandBottom);
}

void TLongSectionDrawer::DrawPage(int page) {
  const TLayout& layout = Layout();
  const int pages = NumberOfPages();
  // Notes are collected per page, so the previous page's notes must go before drawing.
  FNotes.clear();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(pages), QStringLiteral("Long Section"));
  DrawTitle(y, Q(LongSectionTitle(*FSection)));
  if (page == 1) DrawClientBlock(y);
  SetPoints(9);
  const TSheetSpan span = Span(page);
  const double c0 = span.From;
  // The last sheet may run past the section's end, so the stated chainage stops at the length.
  const double c1 = std::min(span.To, FSection->Length());
  const int h = layout.Scales.Horizontal, v = layout.Scales.Vertical;
  const std::vector<QString> lines = WrapLines(
      0, 0,
      Q(StrFormat("Scales 1:%d horizontal, 1:%d vertical (%s). Chainage %s to %s m from \"%s\". "
                  "Levels and covers in m; cover from the ground to the top of the pipe; grade the fall of the inverts "
                  "over the plan length.",
                  h, v,
                  (h == v ? std::string("levels at the same scale")
                          : "levels exaggerated " + LongSectionExaggerationText(layout.Scales) + " times")
                      .c_str(),
                  LongSectionChainage(c0).c_str(),
                  LongSectionChainage(c1).c_str(),
                  FSection->Structures.empty() ? "" : FSection->Structures.front().Name.c_str())));
  // Only the first two wrapped lines are shown.
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
    TextClipped(0, PrintingWidth(), y + static_cast<int>(i) * Line(9), lines[i]);
  }
  DrawProfile(page);
  DrawBand(page);
  SetPoints(8);
  std::vector<std::string> notes = FNotes;
  for (std::size_t n = span.Pipes.first; n < span.Pipes.second; ++n) {
    const TLongSectionPipe& p = FSection->Pipes[n];
    // A pipe without ground on this sheet adds its NoGround text as a note.
    if (p.Ground.empty() && p.EndChainage > span.From && p.StartChainage < span.To) {
      notes.push_back(p.Name + ": " + p.NoGround);
    }
  }
  // The overflow note appears only on the last printed page.
  if (page == pages && layout.Pages > MostSheets) {
    notes.push_back(StrFormat("The run goes on beyond the %d sheets printed: choose a smaller horizontal scale.", MostSheets));
  }
  if (!notes.empty()) {
    // Matches the two lines reserved under the band in Layout, moved down a quarter line.
    const int top = PrintingHeight() - FooterHeight() - Line(8) * 2 + Line(8) / 4;
    // (Each note said as a clause of one sentence.)
    for (std::string& note : notes) {
      while (!note.empty() && note.back() == '.') note.pop_back();
    }
    const std::vector<QString> noteLines = WrapLines(0, 0, Q("Notes: " + JoinTexts(notes, "; ") + "."));
    // Two lines at most, the second ending in "…" when more would follow.
    TextClipped(0, PrintingWidth(), top, noteLines[0]);
    if (noteLines.size() == 2) TextClipped(0, PrintingWidth(), top + Line(8), noteLines[1]);
    if (noteLines.size() > 2) {
      QString rest = noteLines[1];
      for (std::size_t i = 2; i < noteLines.size(); ++i) rest += QLatin1Char(' ') + noteLines[i].trimmed();
      const QString more = QStringLiteral("…");
      // The remaining lines are joined onto the second line and cut to the page width, with the
      // ellipsis appended.
      TextClipped(0, PrintingWidth(), top + Line(8), rest.left(FittingLength(rest, PrintingWidth(), more)) + more);
    }
  }
  DrawFooter(PrintingHeight() - FooterHeight());
}

std::string WriteLongSectionPdf(const TDesign& templ, const TSheetProject& project,
                                std::shared_ptr<const TSchedule> schedule, const TLongSection& section,
                                TLongSectionScales scales, const std::string& fileName) {
  // An empty run returns this message instead of writing a file.
  if (section.Pipes.empty()) return "the long section holds no pipe";
  const std::string title = StrFormat("%s - Long Section - %s to %s", version::ProductName,
                                      section.Structures.front().Name.c_str(), section.Structures.back().Name.c_str());
  // One copy of the section is shared by every drawer that the factory makes.
  const auto shared = std::make_shared<const TLongSection>(section);
  return WriteSheetsPdf(
      1,
      [&](int, const TPageDevice& device) {
        return std::make_unique<TLongSectionDrawer>(device, templ, project, schedule, shared, scales);
      },
      title, fileName);
}

}  // namespace tovrane
