#include "Diagram.h"
#include "ImageFile.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>

#include "Geometry.h"
#include "calc/Calc.h"
#include "sheets/ResultTexts.h"
#include "util/Format.h"

namespace tovrane {

namespace {

constexpr double Pi = std::numbers::pi;

struct THatchStyle {
  int pattern;
  double rotation, scale, width;  // width in px
};
const THatchStyle NaturalGround{hpEarth, 45, 400, 0.25};
const THatchStyle BedZone{hpAnsi31, 0, 200, 0.5};
const THatchStyle HaunchZone{hpAnsi31, 90, 750, 0.5};
const THatchStyle SideZone{hpAnsi31, -45, 375, 0.5};
const THatchStyle OverlayZone{hpAnsi31, 0, 750, 0.5};
const THatchStyle Backfill{hpMudSt, 0, 400, 0.5};
const THatchStyle PipeWall{hpArConc, 0, 25, 0.5};

enum class TLabelAt { Centre, Below, Above };

using TLineKind = TDiagramLayout::TLineKind;

// --- Plane tests on device points, for keeping texts clear of lines -----------
double PointToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double length2 = QPointF::dotProduct(d, d);
  const double t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
  const QPointF foot = a + t * d;
  return std::hypot(p.x() - foot.x(), p.y() - foot.y());
}
double Cross(const QPointF& a, const QPointF& b, const QPointF& c) {
  return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}
bool SegmentsCross(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d) {
  return Cross(a, b, c) * Cross(a, b, d) < 0.0 && Cross(c, d, a) * Cross(c, d, b) < 0.0;
}
// Distance from a segment to a polygon (0 when they meet or it lies inside).
double SegmentToPolygon(const QPolygonF& box, const QPointF& a, const QPointF& b) {
  if (box.containsPoint(a, Qt::OddEvenFill) || box.containsPoint(b, Qt::OddEvenFill)) return 0.0;
  double d = std::numeric_limits<double>::max();
  for (qsizetype i = 0; i < box.size(); ++i) {
    const QPointF& p = box[i];
    const QPointF& q = box[(i + 1) % box.size()];
    if (SegmentsCross(a, b, p, q)) return 0.0;
    d = std::min({d, PointToSegment(a, p, q), PointToSegment(b, p, q), PointToSegment(p, a, b)});
  }
  return d;
}
double PolygonToPolygon(const QPolygonF& one, const QPolygonF& other) {
  double d = std::numeric_limits<double>::max();
  for (qsizetype i = 0; i < other.size(); ++i) {
    d = std::min(d, SegmentToPolygon(one, other[i], other[(i + 1) % other.size()]));
  }
  return d;
}

// One picture being drawn: world millimetres (y up, x = 0 the pipe axis)
// mapped onto the image's pixels.
class TPicture {
 public:
  TPicture(QImage& image, TOutputMedia media, TDiagramType type, const TDiagramData& d, double ppi,
           TDiagramLayout* layout)
      : FPainter(&image), FMedia(media), FType(type), D(d), FPpi(ppi), FWidth(image.width() - 1),
        FHeight(image.height() - 1), FLayout(layout) {
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    FHeading.setFamily("Arial");
    FHeading.setBold(true);
    FHeading.setPixelSize(PointsToPixels(9));
    FLabel.setFamily("Arial");
    FLabel.setPixelSize(PointsToPixels(8));
    fh9 = FHeading.pixelSize();
    fh8 = FLabel.pixelSize();
  }

  void Draw() {
    if (D.InstallationCondition() < 1 || D.InstallationCondition() > 6) {
      return;
    }
    SetUpSketch();
    double top = 0.0, bottom = FHeight;
    if (FMedia == omScreen) {
      TitleAndCaption(top, bottom);
    }
    top += std::round(1.5 * fh9);
    bottom -= std::round(3.0 * fh9);
    FScale = (bottom - top) / Hw;
    FBottom = bottom;
    FCentreX = FWidth / 2.0;
    switch (condition) {
      case ConditionCode::PositiveProjection:
        multi ? DrawMultipleBarrels() : DrawPositiveProjection();
        break;
      case ConditionCode::NegativeProjection:
        DrawNegativeProjection();
        break;
      case ConditionCode::JackingPipe:
        DrawJacking();
        break;
      default:
        DrawTrench();
        break;
    }
    SetTexts();
  }

 private:
  int PointsToPixels(double pt) const { return TDiagramDrawer::FontPixels(pt, FPpi); }
  double Px(double n) const { return n * FPpi / 96.0; }             // device pixels of n px
  double W(double n) const { return Px(n) / FScale; }               // world units of n px
  QPointF Dev(double x, double y) const { return {FCentreX + (x + FShift) * FScale, FBottom - y * FScale}; }

  // --- The typical proportions -------------------------------------------------
  void SetUpSketch() {
    const TCalculator& calc = TCalculator::GetInstance();
    support = D.SupportType();
    condition = D.InstallationCondition();
    multi = condition == ConditionCode::PositiveProjection && D.MultipleBarrels();
    Bs = multi ? 3430.0 : condition == ConditionCode::JackingPipe ? 1459.0 : 1829.0;
    X = calc.BedZoneDepth(TSupportType{support}, 1372);
    Y = calc.HaunchZoneDepth(TSupportType{support}, 1372);
    V = calc.SideZoneDepth(TSupportType{support}, 1372);
    Hw = condition == ConditionCode::JackingPipe ? Dm + (Bs - Dm) / 2.0 + Hs : X + Dm + Hs;
    if (multi) {
      Hw *= FMedia == omPaper ? 1.1 : 1.4;
    }
    if (condition == ConditionCode::PositiveProjection) {
      hp = support == SupportCode::U ? 1372 : support == SupportCode::H1 ? 1235 : support == SupportCode::H2 ? 960 : 412;
    } else if (condition == ConditionCode::NegativeProjection) {
      hp = 915;
    }
  }

  double HalfWidth(double y) const {
    if (condition == ConditionCode::TrenchSlopingFromBase) return Bs / 2.0 + std::max(y, 0.0) / 20.0;
    if (condition == ConditionCode::TrenchSlopingFromTop && y > X + Dm) return Bs / 2.0 + (y - X - Dm) / 10.0;
    return Bs / 2.0;
  }

  // --- Primitives -----------------------------------------------------------
  QPen Pen(double px, const QColor& colour = Qt::black) const {
    QPen pen(colour);
    pen.setWidthF(Px(px));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
  }
  // Lines are kept (outlines and marks, which texts keep clear of) and, on
  // request, recorded with their kind.
  void Keep(const QPointF& a, const QPointF& b, double width, TLineKind kind) {
    if (kind != TDiagramLayout::lkHatch) FLines.push_back({a, b, width});
    if (FLayout) FLayout->Lines.push_back({a, b, width, kind});
  }
  void Segment(const QPointF& a, const QPointF& b, double px, TLineKind kind) {
    FPainter.setPen(Pen(px));
    FPainter.drawLine(a, b);
    Keep(a, b, Px(px), kind);
  }
  void Line(double x1, double y1, double x2, double y2, double px = 1.0) {
    Segment(Dev(x1, y1), Dev(x2, y2), px, TDiagramLayout::lkOutline);
  }
  void MarkLine(double x1, double y1, double x2, double y2) {
    Segment(Dev(x1, y1), Dev(x2, y2), 1.0, TDiagramLayout::lkMark);
  }
  // Lines painted over in white are no longer part of the picture: the parts
  // of the kept and recorded lines that a white area covers are dropped.
  // inside(a, b) gives the part t0..t1 of the segment a-b inside the area
  // (none when t0 >= t1).
  template <class TInside>
  void Erase(TInside inside) {
    const auto outside = [&inside](const QPointF& a, const QPointF& b, auto&& keep) {
      auto [t0, t1] = inside(a, b);
      t0 = std::max(t0, 0.0);
      t1 = std::min(t1, 1.0);
      if (t0 >= t1) {
        keep(a, b);
        return;
      }
      if (t0 > 0.0) keep(a, a + t0 * (b - a));
      if (t1 < 1.0) keep(a + t1 * (b - a), b);
    };
    std::vector<TKeptLine> lines;
    for (const auto& l : FLines) outside(l.a, l.b, [&](const QPointF& a, const QPointF& b) { lines.push_back({a, b, l.width}); });
    FLines = std::move(lines);
    if (FLayout) {
      std::vector<TDiagramLayout::TLine> recorded;
      for (const auto& l : FLayout->Lines) {
        outside(l.p1, l.p2, [&](const QPointF& a, const QPointF& b) { recorded.push_back({a, b, l.width, l.kind}); });
      }
      FLayout->Lines = std::move(recorded);
    }
  }
  // Under a convex polygon (device pixels): clipped edge by edge.
  void ErasePolygon(const QPolygonF& convex) {
    if (convex.size() < 3) return;
    const QPointF centre = std::accumulate(convex.begin(), convex.end(), QPointF()) / convex.size();
    Erase([&](const QPointF& a, const QPointF& b) {
      const QPointF d = b - a;
      double t0 = 0.0, t1 = 1.0;
      for (qsizetype i = 0; i < convex.size(); ++i) {
        const QPointF& p = convex[i];
        const QPointF e = convex[(i + 1) % convex.size()] - p;
        if (QPointF::dotProduct(e, e) < 1e-18) continue;
        QPointF n(e.y(), -e.x());  // the edge's normal, turned to point out of the polygon
        if (QPointF::dotProduct(n, centre - p) > 0.0) n = -n;
        const double from = QPointF::dotProduct(n, a - p), along = QPointF::dotProduct(n, d);
        if (std::fabs(along) < 1e-12) {
          // Beside the edge, outside, or along it: a line on the edge of a
          // white area stays half seen.
          if (from > -0.5) return std::pair{1.0, 0.0};
        } else if (along < 0.0) {
          t0 = std::max(t0, -from / along);
        } else {
          t1 = std::min(t1, -from / along);
        }
      }
      return std::pair{t0, t1};
    });
  }
  void EraseCircle(const QPointF& c, double r) {
    Erase([&](const QPointF& a, const QPointF& b) {
      const QPointF d = b - a, f = a - c;
      const double A = QPointF::dotProduct(d, d), B = 2.0 * QPointF::dotProduct(d, f);
      const double disc = B * B - 4.0 * A * (QPointF::dotProduct(f, f) - r * r);
      if (A < 1e-18 || disc <= 0.0) return std::pair{1.0, 0.0};
      return std::pair{(-B - std::sqrt(disc)) / (2.0 * A), (-B + std::sqrt(disc)) / (2.0 * A)};
    });
  }
  QPolygonF Polygon(const TPoint2DArray& v) const {
    QPolygonF p;
    for (const auto& q : v) p << Dev(q.X, q.Y);
    return p;
  }
  void FillWhite(const TPoint2DArray& v, bool outline = false) {
    FPainter.setPen(outline ? Pen(1.0, Qt::white) : Qt::NoPen);
    FPainter.setBrush(Qt::white);
    FPainter.drawPolygon(Polygon(v));
    FPainter.setBrush(Qt::NoBrush);
    ErasePolygon(Polygon(v));
  }
  void Hatch(const TRegion2D& region, const THatchStyle& style) {
    FPainter.setPen(Pen(style.width));
    HatchRegion(region, NamedHatchPattern(style.pattern), style.scale, style.rotation,
                [&](const TPoint2D& a, const TPoint2D& b) {
                  const QPointF p = Dev(a.X, a.Y), q = Dev(b.X, b.Y);
                  FPainter.drawLine(p, q);
                  if (FLayout) FLayout->Lines.push_back({p, q, Px(style.width), TDiagramLayout::lkHatch});
                });
  }
  // A zone: white, then hatched (a convex polygon).
  void Zone(const TPoint2DArray& v, const THatchStyle& style) {
    FillWhite(v);
    Hatch(TRegion2D(static_cast<int>(v.size()), v), style);
  }
  TPoint2DArray Band(double y1, double y2, bool leftHalfOnly = false) const {
    const double r1 = leftHalfOnly ? 0.0 : HalfWidth(y1), r2 = leftHalfOnly ? 0.0 : HalfWidth(y2);
    return {{-HalfWidth(y1), y1}, {r1, y1}, {r2, y2}, {-HalfWidth(y2), y2}};
  }
  void Circle(double cx, double cy, double r, bool fillWhite, double px) {
    FPainter.setPen(px > 0 ? Pen(px) : QPen(Qt::NoPen));
    FPainter.setBrush(fillWhite ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    FPainter.drawEllipse(Dev(cx, cy), r * FScale, r * FScale);
    FPainter.setBrush(Qt::NoBrush);
    if (fillWhite) EraseCircle(Dev(cx, cy), r * FScale);
    if (px > 0) {
      // Kept as a polygon of short chords (within 0.05 px of the circle at any size).
      const int n = std::clamp(static_cast<int>(std::ceil(Pi * std::sqrt(r * FScale / 0.08))), 16, 720);
      for (int i = 0; i < n; ++i) {
        const double a = 2.0 * Pi * i / n, b = 2.0 * Pi * (i + 1) / n;
        Keep(Dev(cx + r * std::cos(a), cy + r * std::sin(a)), Dev(cx + r * std::cos(b), cy + r * std::sin(b)), Px(px),
             TDiagramLayout::lkOutline);
      }
    }
  }
  // A filled triangle with its tip on (x, y), pointing along angle (radians, world).
  void Arrowhead(double x, double y, double angle) {
    const QPointF tip = Dev(x, y);
    const double len = Px(8), half = Px(1.5);
    const double dx = std::cos(angle), dy = -std::sin(angle);  // device y down
    const QPointF base(tip.x() - dx * len, tip.y() - dy * len);
    QPolygonF tri;
    tri << tip << QPointF(base.x() - dy * half, base.y() + dx * half) << QPointF(base.x() + dy * half, base.y() - dx * half);
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(Qt::black);
    FPainter.drawPolygon(tri);
    FPainter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) Keep(tri[i], tri[(i + 1) % 3], 0.0, TDiagramLayout::lkMark);
  }

  // --- Texts --------------------------------------------------------------------
  // Texts are set once everything else is drawn, each on a white box, at the
  // first of its places (in order of preference) where the box keeps clear of
  // every outline and mark and of the texts already set; hatch lines may run
  // under it. A text with no clear place takes its first.
  struct TText {
    QString text;     // lines separated by "\n", each aligned on the anchor
    bool heading;
    int align;        // -1 left, 0 centre, 1 right of the anchor
    double rotation;  // degrees, counter-clockwise
    std::vector<QPointF> places;  // anchors: the top of the first line's capitals
    double step;      // from one line to the next
  };
  const QFont& FontOf(const TText& t) const { return t.heading ? FHeading : FLabel; }
  // Device pixels round a text's box, and between a mark's line and its
  // label's box (wider than half an arrowhead).
  double Pad() const { return std::max(1.0, Px(2)); }
  double Gap() const { return Px(2); }
  // Thickness of a text line's box across the text, and its length.
  double TextThickness() const {
    const QFontMetricsF m(FLabel);
    return m.capHeight() + m.descent() + 2.0 * Pad();
  }
  double TextLength(const QString& text) const { return QFontMetricsF(FLabel).horizontalAdvance(text) + 2.0 * Pad(); }

  void Text(std::vector<QPointF> places, const QString& text, const QFont& font, int align, double rotation = 0.0,
            double step = 0.0) {
    FTexts.push_back({text, &font == &FHeading, align, rotation, std::move(places), step});
  }
  // A text with a single place: its top edge at p.
  void TextAt(const QPointF& p, const QString& text, const QFont& font, int align, double rotation = 0.0) {
    Text({p}, text, font, align, rotation);
  }
  // Where a text anchored at p is drawn: whole pixels plus a half, at most
  // Rounding from p (so a place that much further out keeps its distance).
  static QPointF Snap(const QPointF& p) { return {std::floor(p.x()) + 0.5, std::floor(p.y()) + 0.5}; }
  static constexpr double Rounding = 0.5;
  QPolygonF Box(const TText& t, const QPointF& place) const {
    const QFontMetricsF m(FontOf(t));
    const QStringList lines = t.text.split('\n');
    double w = 0.0;
    for (const auto& line : lines) w = std::max(w, m.horizontalAdvance(line));
    const double pad = Pad(), h = (lines.size() - 1) * t.step + m.capHeight() + m.descent();
    const double x = t.align < 0 ? 0.0 : t.align == 0 ? -w / 2.0 : -w;
    QTransform turn;
    turn.translate(Snap(place).x(), Snap(place).y());
    turn.rotate(-t.rotation);
    return turn.map(QPolygonF(QRectF(x - pad, -pad, w + 2.0 * pad, h + 2.0 * pad)));
  }
  bool IsClear(const QPolygonF& box) const {
    const QRectF bounds = box.boundingRect();
    if (bounds.left() < 0.0 || bounds.top() < 0.0 || bounds.right() > FWidth || bounds.bottom() > FHeight) {
      return false;
    }
    for (const auto& l : FLines) {
      const double reach = std::max(l.width / 2.0, 0.5);  // at least half a pixel from the edge of an arrowhead
      if (std::max(l.a.x(), l.b.x()) + reach < bounds.left() || std::min(l.a.x(), l.b.x()) - reach > bounds.right() ||
          std::max(l.a.y(), l.b.y()) + reach < bounds.top() || std::min(l.a.y(), l.b.y()) - reach > bounds.bottom()) {
        continue;
      }
      if (SegmentToPolygon(box, l.a, l.b) <= reach) return false;
    }
    for (const auto& other : FSet) {
      if (PolygonToPolygon(box, other) < Px(1)) return false;
    }
    return true;
  }
  void SetTexts() {
    for (const auto& t : FTexts) {
      QPointF place = t.places.front();
      for (const auto& p : t.places) {
        if (IsClear(Box(t, p))) {
          place = p;
          break;
        }
      }
      const QPolygonF box = Box(t, place);
      FSet.push_back(box);
      if (FLayout) FLayout->Labels.push_back({t.text, box});
      FPainter.setPen(Qt::NoPen);
      FPainter.setBrush(Qt::white);
      FPainter.drawPolygon(box);
      FPainter.setBrush(Qt::NoBrush);
      ErasePolygon(box);
      const QFont& font = FontOf(t);
      const QFontMetricsF m(font);
      FPainter.save();
      FPainter.setFont(font);
      FPainter.setPen(Qt::black);
      FPainter.translate(Snap(place));
      FPainter.rotate(-t.rotation);
      double y = m.capHeight();
      for (const auto& line : t.text.split('\n')) {
        const double w = m.horizontalAdvance(line);
        FPainter.drawText(QPointF(t.align < 0 ? 0.0 : t.align == 0 ? -w / 2.0 : -w, y), line);
        y += t.step;
      }
      FPainter.restore();
    }
  }
  // Places from the preferred one along a direction, nearest first, within
  // [from, to] (distances along the direction from the preferred place).
  std::vector<QPointF> Along(const QPointF& preferred, const QPointF& direction, double from, double to) const {
    std::vector<QPointF> places{preferred};
    const double step = std::max(1.0, Px(1));
    for (double d = step; d <= std::max(-from, to); d += step) {
      if (d <= to) places.push_back(preferred + d * direction);
      if (-d >= from) places.push_back(preferred - d * direction);
    }
    return places;
  }

  void RecordMark(const QString& label, double x1, double y1, double x2, double y2) {
    if (FLayout) FLayout->Marks.push_back({label, QLineF(Dev(x1, y1), Dev(x2, y2))});
  }
  // A vertical dimension mark at x between heights y1 < y2, from points at px1 and px2.
  void VerticalMark(double x, double px1, double y1, double px2, double y2, const QString& label, TLabelAt at,
                    int arrangement = 0) {
    if (y2 < y1) {
      std::swap(y1, y2);
      std::swap(px1, px2);
    }
    for (const auto& [px, py] : {std::pair{px1, y1}, {px2, y2}}) {
      if (std::fabs(px - x) > 1e-9) MarkLine(px, py, x + (x > px ? W(3) : -W(3)), py);
    }
    const bool inside = arrangement == 0 ? (y2 - y1) * FScale >= Px(24) : arrangement > 0;
    if (inside) {
      MarkLine(x, y1, x, y2);
      Arrowhead(x, y1, -Pi / 2);
      Arrowhead(x, y2, Pi / 2);
      RecordMark(label, x, y1, x, y2);
    } else {
      MarkLine(x, y1 - W(16), x, y2 + W(16));
      Arrowhead(x, y1, Pi / 2);
      Arrowhead(x, y2, -Pi / 2);
      RecordMark(label, x, y1 - W(16), x, y2 + W(16));
    }
    // The label, turned to read upwards, beside the mark on the far side from
    // the measured points: centred on the mark, below its lower end or above
    // its upper end. Where that is taken it moves along the mark (at most 40 px
    // beyond its ends), then to the near side.
    const double far = x >= px1 ? 1.0 : -1.0;
    const double top = Dev(x, y2).y(), bottom = Dev(x, y1).y(), length = TextLength(label);
    const double centre = at == TLabelAt::Centre ? (top + bottom) / 2.0
                          : at == TLabelAt::Below ? bottom + Px(20) : top - Px(20);
    const double from = top - Px(40) + length / 2.0 - centre, to = bottom + Px(40) - length / 2.0 - centre;
    std::vector<QPointF> places;
    for (double side : {far, -far}) {
      // The top of the capitals faces the left: on the right the box starts
      // 2 px from the line, clear of the arrowheads (the text 4 px), on the
      // left it ends there.
      const double ax = Dev(x, 0).x() + (side > 0 ? Gap() + Pad() + Rounding : -Gap() - TextThickness() + Pad() - Rounding);
      const auto more = Along(QPointF(ax, centre), QPointF(0, 1), std::min(from, 0.0), std::max(to, 0.0));
      places.insert(places.end(), more.begin(), more.end());
    }
    Text(std::move(places), label, FLabel, 0, 90.0);
  }
  // A horizontal mark at height y between x1 < x2; label below or above the
  // line. Measured at another height, short extension lines rise or fall
  // from the measured points to 3 px beyond the mark line.
  void HorizontalMark(double y, double x1, double x2, const QString& label, bool below, bool broken = false,
                      std::optional<double> measuredAt = std::nullopt) {
    if (measuredAt && std::fabs(*measuredAt - y) > 1e-9) {
      for (double x : {x1, x2}) MarkLine(x, *measuredAt, x, y + (y > *measuredAt ? W(3) : -W(3)));
    }
    const bool inside = (x2 - x1) * FScale >= Px(24);
    if (inside) {
      MarkLine(x1, y, x2, y);
      Arrowhead(x1, y, Pi);
      Arrowhead(x2, y, 0);
      if (broken) Arrowhead(x2 - W(8), y, 0);
      RecordMark(label, x1, y, x2, y);
    } else {
      MarkLine(x1 - W(16), y, x2 + W(16), y);
      Arrowhead(x1, y, 0);
      Arrowhead(x2, y, Pi);
      RecordMark(label, x1 - W(16), y, x2 + W(16), y);
    }
    // Centred under (or over) the mark; where that is taken, along it (at most
    // 40 px beyond its ends), then on the other side.
    const double left = Dev(x1, y).x(), right = Dev(x2, y).x(), line = Dev(x1, y).y();
    const double length = TextLength(label), centre = (left + right) / 2.0;
    const double from = left - Px(40) + length / 2.0 - centre, to = right + Px(40) - length / 2.0 - centre;
    std::vector<QPointF> places;
    for (bool under : {below, !below}) {
      const double ay = under ? line + Gap() + Pad() + Rounding : line - Gap() - TextThickness() + Pad() - Rounding;
      const auto more = Along(QPointF(centre, ay), QPointF(1, 0), std::min(from, 0.0), std::max(to, 0.0));
      places.insert(places.end(), more.begin(), more.end());
    }
    Text(std::move(places), label, FLabel, 0);
  }

  // --- Common parts --------------------------------------------------------------
  void TitleAndCaption(double& top, double& bottom) {
    const auto joint = ByCode(JointTypes, D.JointType());
    const std::string jointName = joint ? joint->ShortName : "";
    const std::string app(NameOfCode(PipeApplicationNames, D.PipeApplication()));
    const bool jacking = D.JointType() == JointTypeCode::JackingPipeJoint;
    std::string title;
    if (FType == dtInstallation) {
      title = jacking ? StrFormat("Design of %d dia. jacking pipe", D.NominalDiameter())
                      : StrFormat("Design of %d dia. %s %s pipe", D.NominalDiameter(), jointName.c_str(), app.c_str());
    } else if ((FType == dtQuantities || FType == dtExport) && D.NotCurrent()) {
      title = jacking ? StrFormat("Installation of %d dia. jacking pipe", D.NominalDiameter())
                      : StrFormat("Installation of %d dia. %s %s pipe", D.NominalDiameter(), jointName.c_str(),
                                  app.c_str());
    } else if (FType == dtQuantities || FType == dtExport) {
      const std::string cls = D.Overstressed() ? ClassBeyondText(D.LoadClass()) : std::to_string(PipeClassOfCode(D.LoadClass()));
      title = jacking ? StrFormat("Installation of %d dia. class %s jacking pipe", D.NominalDiameter(), cls.c_str())
                      : StrFormat("Installation of %d dia. class %s %s %s pipe", D.NominalDiameter(), cls.c_str(),
                                  jointName.c_str(), app.c_str());
    } else {
      title = jacking ? std::string("Design of jacking pipe") : StrFormat("Design of %s %s pipe", jointName.c_str(), app.c_str());
    }
    // Title and caption lines keep their white boxes (and descenders) inside the picture.
    TextAt(QPointF(FWidth / 2.0, Pad()), QString::fromStdString(title), FHeading, 0);

    std::vector<std::string> list;
    if (FType == dtExport) {
      list.push_back(StrFormat("B = %.3f m", D.TrenchWidth()));
      if (condition == ConditionCode::TrenchSlopingFromBase) list.push_back(StrFormat("B' = %.3f m", D.AlternateWidth()));
      list.push_back(StrFormat("H = %.3f m", D.HeightOfFill()));
      if (condition == ConditionCode::PositiveProjection) {
        list.push_back(StrFormat("h = %.3f m", D.ProjectionHeight()));
        if (D.MultipleBarrels()) list.push_back(StrFormat("Ic = %.0f mm", D.BarrelSpacing()));
      }
      if (condition == ConditionCode::NegativeProjection) list.push_back(StrFormat("h' = %.3f m", D.ProjectionHeight()));
      if (condition != ConditionCode::JackingPipe) {
        list.push_back(StrFormat("X = %.0f mm", D.Quantities(1).Depth()));
        if (support >= SupportCode::H1) list.push_back(StrFormat("Y = %.0f mm", D.Quantities(2).Depth()));
        if (support >= SupportCode::HS1) list.push_back(StrFormat("V = %.0f mm", D.Quantities(3).Depth()));
        list.push_back(StrFormat("O = %.0f mm", D.Quantities(4).Depth()));
      }
    }
    std::vector<std::string> lines;
    static const char* names[] = {"Trench Condition", "Trench Condition", "Trench Condition",
                                  "Positive Projection Embankment Condition", "Negative Projection Embankment Condition",
                                  "Jacking Pipe Condition"};
    // No class carries the loads: said first, whatever the picture.
    if (D.NotCurrent() && FType != dtSettings) {
      lines.push_back(StrFormat("Class %s", NotCurrentText));
    } else if (D.Overstressed() && FType != dtSettings) {
      lines.push_back(RequiredClassLine(D.LoadClass()));
    }
    lines.push_back(names[condition - 1]);
    // A jacked pipe lies in its bore, on no support, whatever support type its record holds.
    const auto s = condition == ConditionCode::JackingPipe ? nullptr : ByCode(SupportTypes, support);
    const std::string supportText = s ? StrFormat("Type %s Support", s->Name) : std::string();
    const std::string diameter = StrFormat("D = %d mm", D.OutsideDiameter());
    if (FType == dtSettings) {
      if (!supportText.empty()) lines.push_back(supportText);
    } else {
      lines.push_back(supportText.empty() ? diameter : supportText + "   " + diameter);
    }
    for (std::size_t i = 0; i < list.size(); i += 2) {
      lines.push_back(i + 1 < list.size() ? list[i] + "   " + list[i + 1] : list[i]);
    }
    const int c = static_cast<int>(lines.size());
    QStringList caption;
    for (const auto& line : lines) caption << QString::fromStdString(line);
    const QFontMetricsF m(FHeading);
    const double captionHeight = (lines.size() - 1) * fh9 + m.capHeight() + m.descent();
    Text({QPointF(FWidth / 2.0, std::min(FHeight - c * fh9, FHeight - Pad() - captionHeight - Rounding))}, caption.join('\n'),
         FHeading, 0, 0.0, fh9);
    top += std::round(fh9);
    bottom -= c * std::round(fh9);
  }

  void DrawPipeAt(double cx) {
    const double cy = X + Dm / 2.0;
    Circle(cx, cy, Dm / 2.0, true, 0);
    Hatch(TRegion2D(cx, cy, Dm / 2.0), PipeWall);
    Circle(cx, cy, Dm / 2.0, false, 1.0);
    Circle(cx, cy, Dm / 2.0 - tw, true, 1.0);
  }

  void DiameterMark(double cx) {
    const double cy = X + Dm / 2.0, r = Dm / 2.0, a = Pi / 6.0;
    const double x1 = cx - r * std::cos(a), y1 = cy - r * std::sin(a), x2 = cx + r * std::cos(a), y2 = cy + r * std::sin(a);
    MarkLine(x1, y1, x2, y2);
    Arrowhead(x1, y1, a + Pi);
    Arrowhead(x2, y2, a);
    // Over the middle of the line, or further along it.
    const QPointF mid = Dev(cx, cy);
    const double off = fh8 + Px(3);
    const double reach = r * FScale / 2.0;
    Text(Along(QPointF(mid.x() - off * std::sin(a), mid.y() - off * std::cos(a)), QPointF(std::cos(a), -std::sin(a)),
               -reach, reach),
         "D", FLabel, 0, 30.0);
  }

  // Bed, haunch, side and overlay zones between the walls, and the outlines at their tops.
  void DrawZones(double overlayTop, bool halfBed) {
    Zone(Band(0, X, halfBed), BedZone);
    if (support >= SupportCode::H1) Zone(Band(X, X + Y), HaunchZone);
    if (support >= SupportCode::HS1) Zone(Band(X + Y, X + Y + V), SideZone);
    const double from = X + Y + V;
    if (condition == ConditionCode::TrenchSlopingFromTop && overlayTop > X + Dm && from < X + Dm) {
      Zone(Band(from, X + Dm), OverlayZone);
      Zone(Band(X + Dm, overlayTop), OverlayZone);
    } else {
      Zone(Band(from, overlayTop), OverlayZone);
    }
    for (double y : {X, X + Y, X + Y + V, overlayTop}) {
      if (y > 0) Line(-HalfWidth(y), y, halfBed && y == X ? 0.0 : HalfWidth(y), y);
    }
  }

  // The natural-ground band round a trench whose walls rise to level ng.
  void NaturalGroundBand(double ng, bool halfBed) {
    const double outer = HalfWidth(ng) + 300.0;
    const TPoint2DArray surround{{-outer, -100}, {outer, -100}, {outer, ng}, {-outer, ng}};
    Hatch(TRegion2D(4, surround), NaturalGround);
    // Blank all but a 100 mm band along the walls, under the bottom and below the surface.
    auto wallOffset = [&](double y, double sign) { return sign * (HalfWidth(y) + 100.0); };
    for (double sign : {-1.0, 1.0}) {
      TPoint2DArray side{{sign * (outer + 10), -110}, {wallOffset(-100, sign), -110}};
      if (condition == ConditionCode::TrenchSlopingFromTop && ng - 100 > X + Dm) side.push_back({wallOffset(X + Dm, sign), X + Dm});
      side.push_back({wallOffset(ng - 100, sign), ng - 100});
      side.push_back({sign * (outer + 10), ng - 100});
      FillWhite(side, true);
    }
    const double interiorFrom = halfBed ? X : 0.0;
    // In two parts where the walls bend at the top of the pipe, each convex
    // (overlapping by a pixel, so no seam shows).
    if (condition == ConditionCode::TrenchSlopingFromTop && ng > X + Dm) {
      FillWhite(Band(interiorFrom, X + Dm));
      FillWhite(Band(X + Dm - W(1), ng));
    } else {
      FillWhite(Band(interiorFrom, ng));
    }
  }

  void Walls(double top) {
    for (double sign : {-1.0, 1.0}) {
      if (condition == ConditionCode::TrenchSlopingFromTop && top > X + Dm) {
        Line(sign * HalfWidth(0), 0, sign * HalfWidth(X + Dm), X + Dm);
        Line(sign * HalfWidth(X + Dm), X + Dm, sign * HalfWidth(top), top);
      } else {
        Line(sign * HalfWidth(0), 0, sign * HalfWidth(top), top);
      }
    }
    Line(-HalfWidth(0), 0, HalfWidth(0), 0);
  }

  void Surface(double y, const char* text) {
    const double half = HalfWidth(y) + 300.0;
    Line(-half, y, half, y);
    SurfaceText(y, text);
  }
  // Over the middle of the surface line, or further along it.
  void SurfaceText(double y, const char* text) {
    const QPointF p = Dev(0, y);
    const double reach = FWidth / 2.0;
    Text(Along(QPointF(p.x(), p.y() - fh8 - Px(2)), QPointF(1, 0), -reach, reach), text, FLabel, 0);
  }

  void Nts() {
    const QPointF p = Dev(-HalfWidth(0), 0);
    TextAt(QPointF(p.x() - Px(70) + fh8 / 2.0, p.y() + Px(3)), "N.T.S.", FLabel, 0);
  }

  void FillMarks(double rightWall) {
    const double surface = X + Dm + Hs;
    VerticalMark(rightWall + W(50), 0, X + Dm, 0, surface, "H", TLabelAt::Centre);
    if (FType == dtInstallation && D.ShowDepthToInvert()) {
      VerticalMark(rightWall + W(68), 0, X + tw, 0, surface, "Hi", TLabelAt::Centre);
    }
  }

  // Where the zone-depth marks stand, in px right of the line they are
  // measured from: "X" over the bed, "Y" over the haunch, "V" over the side
  // zone and "O" from the crown to the overlay top.
  struct TZoneColumns {
    double x, y, v, o;
  };
  // Beside a trench "O" shares the column of "Y". Beside an embankment "h"
  // stands in that column, rising to or from the crown as "O" does, so "O"
  // takes the column of "X", whose mark lies over the bed far below; under a
  // positive projection "h" reaches down to the natural ground, as low as the
  // top of the haunch (H1), so "Y" and "V" move out a column, past "H" (which
  // starts at the crown). Beyond the break line of two barrels the columns
  // start 4 px further out.
  TZoneColumns ZoneColumns() const {
    const double out = multi ? 4.0 : 0.0;
    if (condition == ConditionCode::PositiveProjection) return {14 + out, 50 + out, 68 + out, 14 + out};
    if (condition == ConditionCode::NegativeProjection) return {14, 32, 50, 14};
    return {14, 32, 50, 32};
  }
  // The marks right of the line x0 (from which the zones are measured); "O"
  // from the crown at crownX to the overlay top at topX.
  void ZoneMarks(double x0, const TZoneColumns& at, double crownX, double topX) {
    if (FType != dtQuantities && FType != dtExport) return;
    VerticalMark(x0 + W(at.x), x0, 0, x0, X, "X", TLabelAt::Below);
    if (support >= SupportCode::H1) VerticalMark(x0 + W(at.y), x0, X, x0, X + Y, "Y", TLabelAt::Centre);
    if (support >= SupportCode::HS1) VerticalMark(x0 + W(at.v), x0, X + Y, x0, X + Y + V, "V", TLabelAt::Centre);
    VerticalMark(x0 + W(at.o), crownX, X + Dm, topX, X + Dm + 150, "O", TLabelAt::Above);
  }
  void ZoneMarks(double rightWall) { ZoneMarks(rightWall, ZoneColumns(), rightWall, rightWall); }

  // An edge of the embankment fill, from the natural ground to the surface:
  // the section ends there, not in loose hatching.
  void FillEnd(double x, double g, double surface) { Line(x, g, x, surface); }

  void NaturalGroundNote(double leftWall, double g, bool above) {
    const double tx = leftWall - 350.0;
    const double sign = above ? 1.0 : -1.0;
    const double first = above ? 4 : 2;
    const QPointF p = Dev(tx, g);
    Text({QPointF(p.x(), p.y() - sign * first * fh8)}, "natural\nground\nsurface", FLabel, 1, 0.0, fh8);
    const double leaderY = p.y() - sign * (above ? 3.5 : 2.5) * fh8 + fh8 / 2.0;
    // The leader crosses the end of the fill (300 mm out) and drops to the
    // ground 100 mm outside the wall, well clear of that end's line.
    const double drop = leftWall - 100.0;
    const double x2 = Dev(drop, g).x();
    Segment(QPointF(p.x() + Px(3), leaderY), QPointF(x2, leaderY), 1.0, TDiagramLayout::lkMark);
    Segment(QPointF(x2, leaderY), QPointF(x2, p.y()), 1.0, TDiagramLayout::lkMark);
    Arrowhead(drop, g, above ? -Pi / 2 : Pi / 2);
  }

  // --- Pictures -----------------------------------------------------------------
  bool HalfBed() const { return support == SupportCode::U && (FType == dtSettings || FType == dtInstallation); }

  void DrawTrench() {
    const double surface = Hw;
    const bool half = HalfBed();
    NaturalGroundBand(surface, half);
    const double overlayTop = X + Dm + 150.0;
    DrawZones(overlayTop, half);
    Zone(Band(overlayTop, surface), Backfill);
    Walls(surface);
    Surface(surface, "natural ground surface or underside of sleeper");
    DrawPipeAt(0.0);
    DiameterMark(0.0);
    if (condition == ConditionCode::TrenchSlopingFromBase) {
      Line(-HalfWidth(X + Dm), X + Dm, HalfWidth(X + Dm), X + Dm);
      HorizontalMark(surface - W(2.0 * fh8 * 96.0 / FPpi), -HalfWidth(X + Dm), HalfWidth(X + Dm), "B", true);
      HorizontalMark(-W(15), -HalfWidth(0), HalfWidth(0), "B'", true);
      SlopeSign();
    } else {
      HorizontalMark(-W(15), -HalfWidth(0), HalfWidth(0), "B", true);
    }
    Nts();
    const double right = HalfWidth(X + Dm + 150.0);
    ZoneMarks(right);
    FillMarks(HalfWidth(surface));
  }

  // The slope sign, raised clear of the "N.T.S." below it.
  void SlopeSign() {
    const double x = -Bs / 2.0 - W(70);
    const double y0 = 2.5 * fh8 / FScale;
    const double h = 3.0 * fh8 / FScale, b = fh8 / FScale;
    Line(x, y0, x, y0 + h);
    Line(x, y0, x + b, y0);
    Line(x + b, y0, x, y0 + h);
    const QPointF p = Dev(x, y0 + 2.0 * fh8 / FScale);
    TextAt(QPointF(p.x() - Px(3), p.y()), "V", FLabel, 1);
    const QPointF q = Dev(x + b / 2.0, y0);
    TextAt(QPointF(q.x(), q.y() + Px(3)), "1", FLabel, 0);
  }

  void DrawPositiveProjection() {
    const double g = X + Dm - hp;
    const double surface = Hw;
    const double overlayTop = X + Dm + 150.0;
    // Embankment fill over everything above the natural ground.
    const double wide = Bs / 2.0 + 300.0;
    Zone({{-wide, g}, {wide, g}, {wide, surface}, {-wide, surface}}, Backfill);
    // Natural ground below g as a band round the shallow trench.
    const double wallTop = X + Y + V;
    const TPoint2DArray surround{{-Bs / 2 - 300, -100}, {Bs / 2 + 300, -100}, {Bs / 2 + 300, g}, {-Bs / 2 - 300, g}};
    Hatch(TRegion2D(4, surround), NaturalGround);
    for (double sign : {-1.0, 1.0}) {
      FillWhite({{sign * (Bs / 2 + 310), -110}, {sign * (Bs / 2 + 100), -110}, {sign * (Bs / 2 + 100), g - 100},
                 {sign * (Bs / 2 + 310), g - 100}},
                true);
    }
    // The inside of the shallow trench blanked; with a bed under the left half
    // only, the right half of the pipe rests on the natural ground below X.
    const bool half = HalfBed();
    const double interiorFrom = half ? X : 0.0;
    FillWhite({{-Bs / 2, interiorFrom}, {Bs / 2, interiorFrom}, {Bs / 2, std::max(g, wallTop)},
               {-Bs / 2, std::max(g, wallTop)}});
    Zone(Band(0, X, half), BedZone);
    if (support >= SupportCode::H1) Zone(Band(X, X + Y), HaunchZone);
    if (support >= SupportCode::HS1) Zone(Band(X + Y, X + Y + V), SideZone);
    // The six-sided overlay.
    const TOverlayMound mound = PositiveProjectionOverlay(-Bs / 2, Bs / 2, 0.0, 0.0, Dm, overlayTop, g);
    const double c = mound.LeftRun;
    const double shoulder = mound.LeftFoot;
    const TPoint2DArray overlay{{-Bs / 2, wallTop}, {Bs / 2, wallTop}, {Bs / 2, shoulder}, {Bs / 2 - c, overlayTop},
                                {-(Bs / 2 - c), overlayTop}, {-Bs / 2, shoulder}};
    Zone(overlay, OverlayZone);
    for (std::size_t i = 1; i + 1 < overlay.size() + 1; ++i) {
      const auto& a = overlay[i];
      const auto& b = overlay[(i + 1) % overlay.size()];
      if (i < overlay.size() - 0) Line(a.X, a.Y, b.X, b.Y);
    }
    for (double y : {X, X + Y, X + Y + V}) {
      if (y > 0) Line(-Bs / 2, y, half && y == X ? 0.0 : Bs / 2, y);
    }
    Line(-Bs / 2, 0, -Bs / 2, wallTop);
    Line(Bs / 2, 0, Bs / 2, wallTop);
    Line(-Bs / 2, 0, Bs / 2, 0);
    Line(-Bs / 2 - 300, g, -Bs / 2, g);
    Line(Bs / 2, g, Bs / 2 + 300, g);
    Surface(surface, "embankment surface or underside of sleeper");
    FillEnd(-wide, g, surface);
    FillEnd(wide, g, surface);
    DrawPipeAt(0.0);
    DiameterMark(0.0);
    HorizontalMark(-W(15), -Bs / 2, Bs / 2, "B", true);
    VerticalMark(Bs / 2 + W(32), Bs / 2, g, 0, X + Dm, "h", TLabelAt::Centre);
    NaturalGroundNote(-Bs / 2, g, true);
    Nts();
    // "O" measured from the crown to the end of the overlay's flat top.
    ZoneMarks(Bs / 2, ZoneColumns(), 0.0, Bs / 2 - c);
    FillMarks(Bs / 2);
  }

  void DrawMultipleBarrels() {
    const double Ic = 229.0;
    FShift = (Bs - 2 * Ic - 1.5 * Dm) / 2.0;
    // Drawn as the single-barrel picture around two barrels, then cut at a break line.
    const double g = X + Dm - hp;
    const double surface = X + Dm + Hs;
    const double wide = Bs / 2.0 + 300.0;
    Zone({{-wide, g}, {wide, g}, {wide, surface}, {-wide, surface}}, Backfill);
    const TPoint2DArray surround{{-wide, -100}, {wide, -100}, {wide, g}, {-wide, g}};
    Hatch(TRegion2D(4, surround), NaturalGround);
    FillWhite({{-wide - 10, -110}, {-Bs / 2 - 100, -110}, {-Bs / 2 - 100, g - 100}, {-wide - 10, g - 100}}, true);
    const double wallTop = X + Y + V;
    FillWhite({{-Bs / 2, 0}, {Bs / 2, 0}, {Bs / 2, std::max(g, wallTop)}, {-Bs / 2, std::max(g, wallTop)}});
    Zone(Band(0, X), BedZone);
    if (support >= SupportCode::H1) Zone(Band(X, X + Y), HaunchZone);
    if (support >= SupportCode::HS1) Zone(Band(X + Y, X + Y + V), SideZone);
    const double overlayTop = X + Dm + 150.0;
    const double left = -(Ic + Dm) / 2.0, right = (Ic + Dm) / 2.0;
    // The chamfers are those of a single barrel placed from the outer barrels
    // (the flat top reaches as far beyond each as over one), so the outline
    // keeps clear of both.
    const TOverlayMound mound = PositiveProjectionOverlay(-Bs / 2, Bs / 2, left, right, Dm, overlayTop, g);
    const double c = mound.LeftRun;
    const double shoulder = mound.LeftFoot;
    const TPoint2DArray overlay{{-Bs / 2, wallTop}, {Bs / 2, wallTop}, {Bs / 2, shoulder}, {Bs / 2 - c, overlayTop},
                                {-(Bs / 2 - c), overlayTop}, {-Bs / 2, shoulder}};
    Zone(overlay, OverlayZone);
    Line(-Bs / 2, wallTop, -Bs / 2, shoulder);
    Line(-Bs / 2, shoulder, -(Bs / 2 - c), overlayTop);
    Line(-(Bs / 2 - c), overlayTop, Bs / 2 - c, overlayTop);
    for (double y : {X, X + Y, X + Y + V}) {
      if (y > 0) Line(-Bs / 2, y, Bs / 2, y);
    }
    Line(-Bs / 2, 0, -Bs / 2, wallTop);
    Line(-Bs / 2, 0, Bs / 2, 0);
    Line(-Bs / 2 - 300, g, -Bs / 2, g);
    DrawPipeAt(left);
    DrawPipeAt(right);
    // Blank everything right of the right barrel's centre line and draw the break line.
    const double xb = right;
    FillWhite({{xb, -150}, {Bs / 2 + 350, -150}, {Bs / 2 + 350, Hw + 50}, {xb, Hw + 50}});
    Line(-wide, surface, xb, surface);
    const double cy = X + Dm / 2.0;
    Line(xb, surface + W(2), xb, cy + W(8));
    Line(xb, cy + W(8), xb - W(4), cy + W(4));
    Line(xb - W(4), cy + W(4), xb + W(4), cy - W(4));
    Line(xb + W(4), cy - W(4), xb, cy - W(8));
    Line(xb, cy - W(8), xb, -100 - W(2));
    SurfaceText(surface, "embankment surface or underside of sleeper");
    FillEnd(-wide, g, surface);  // the break line ends it on the right
    DiameterMark(left);
    HorizontalMark(-W(15), -Bs / 2, xb, "B", true, true);
    // The clear spacing measured between the barrels' sides at their centre
    // height, the mark carried up over the overlay where it has room.
    HorizontalMark(overlayTop + 2.0 * fh8 / FScale, left + Dm / 2.0, right - Dm / 2.0, "Ic", false, false, cy);
    VerticalMark(xb + W(54), xb, X + Dm, xb, surface, "H", TLabelAt::Centre);
    if (FType == dtInstallation && D.ShowDepthToInvert()) VerticalMark(xb + W(72), xb, X + tw, xb, surface, "Hi", TLabelAt::Centre);
    VerticalMark(xb + W(36), xb, g, xb, X + Dm, "h", TLabelAt::Centre, 1);
    ZoneMarks(xb, ZoneColumns(), xb, xb);
    NaturalGroundNote(-Bs / 2, g, true);
    Nts();
  }

  void DrawNegativeProjection() {
    const double surface = Hw;
    const double g = Hw - hp;
    const double wide = Bs / 2.0 + 300.0;
    Zone({{-wide, g}, {wide, g}, {wide, surface}, {-wide, surface}}, Backfill);
    NaturalGroundBand(g, HalfBed());
    const double overlayTop = X + Dm + 150.0;
    DrawZones(overlayTop, HalfBed());
    Zone(Band(overlayTop, g), Backfill);
    Walls(g);
    Line(-wide, g, -Bs / 2, g);
    Line(Bs / 2, g, wide, g);
    Surface(surface, "embankment surface or underside of sleeper");
    FillEnd(-wide, g, surface);
    FillEnd(wide, g, surface);
    DrawPipeAt(0.0);
    DiameterMark(0.0);
    HorizontalMark(-W(15), -Bs / 2, Bs / 2, "B", true);
    VerticalMark(Bs / 2 + W(32), Bs / 2, X + Dm, Bs / 2, g, "h", TLabelAt::Centre);
    NaturalGroundNote(-Bs / 2, g, false);
    Nts();
    ZoneMarks(Bs / 2);
    FillMarks(Bs / 2);
  }

  void DrawJacking() {
    const double gap = (Bs - Dm) / 2.0;
    const double surface = Hw;
    const double cy = Bs / 2.0;
    Hatch(TRegion2D(0, cy, Bs / 2.0 + 100.0), NaturalGround);
    Circle(0, cy, Bs / 2.0, true, 0);
    const double half = Bs / 2.0 + 300.0;
    Zone({{-half, surface - 100}, {half, surface - 100}, {half, surface}, {-half, surface}}, NaturalGround);
    Circle(0, cy, Bs / 2.0, false, 1.0);
    Line(-half, surface, half, surface);
    SurfaceText(surface, "natural ground surface or underside of sleeper");
    // The pipe sits in the bore with its invert at the gap.
    const double saveX = X;
    X = gap;
    DrawPipeAt(0.0);
    DiameterMark(0.0);
    HorizontalMark(-W(15), -Bs / 2, Bs / 2, "B", true);
    VerticalMark(Bs / 2 + W(50), 0, X + Dm, 0, surface, "H", TLabelAt::Centre);
    X = saveX;
    const QPointF n = Dev(-Bs / 2, 0);
    TextAt(QPointF(n.x() - Px(70) + fh8 / 2.0, n.y() + Px(3)), "N.T.S.", FLabel, 0);
  }

  QPainter FPainter;
  struct TKeptLine {
    QPointF a, b;
    double width;
  };
  std::vector<TKeptLine> FLines;  // outlines and marks, in device pixels
  std::vector<TText> FTexts;      // texts to be set
  std::vector<QPolygonF> FSet;    // boxes of the texts set
  TOutputMedia FMedia;
  TDiagramType FType;
  const TDiagramData& D;
  double FPpi;
  double FWidth, FHeight;
  QFont FHeading, FLabel;
  double fh9 = 0, fh8 = 0;
  double FScale = 1, FBottom = 0, FCentreX = 0, FShift = 0;
  int support = 0, condition = 0;
  bool multi = false;
  double Bs = 1829, Dm = 1372, tw = 73, Hs = 2000, hp = 0, X = 0, Y = 0, V = 0, Hw = 1;
  TDiagramLayout* FLayout = nullptr;
};

}  // namespace

int TDiagramDrawer::FontPixels(double points, double ppi) {
  return static_cast<int>(std::floor(points * ppi / 72.0 + 0.5));
}

TDiagramDrawer& TDiagramDrawer::GetInstance() {
  static TDiagramDrawer drawer;
  return drawer;
}

TDiagramData TDiagramDrawer::DiagramDataOf(const TDesign& design) {
  const TDesignData& d = design.Data();
  TDiagramData data;
  data.SetPipeApplication(d.PipeApplication());
  data.SetJointType(d.JointType());
  data.SetNominalDiameter(d.NominalDiameter());
  data.SetOutsideDiameter(d.OutsideDiameter());
  data.SetWallThickness(d.WallThickness());
  data.SetSocketDiameter(d.SocketDiameter());
  data.SetMultipleBarrels(d.MultipleBarrels());
  data.SetNumberOfBarrels(d.NumberOfBarrels());
  data.SetBarrelSpacing(d.BarrelSpacing());
  data.SetInstallationCondition(d.InstallationCondition());
  data.SetTrenchWidth(d.TrenchWidth());
  data.SetAlternateWidth(d.AlternateWidth());
  data.SetHeightOfFill(d.HeightOfFill());
  data.SetProjectionHeight(d.ProjectionHeight());
  data.SetProjectionRatio(d.ProjectionRatio());
  data.SetSlopeOfWall(d.SlopeOfWall());
  data.SetShowDepthToInvert(d.FillAs() == FillAsCode::DepthToInvert);
  data.SetSupportType(d.SupportType());
  data.SetLoadClass(Overstressed(d) ? d.PipeLoadClass() : d.StPipeLoadClass());
  data.SetOverstressed(Overstressed(d));
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    data.Quantities(zone) = design.Quantities(zone);
  }
  return data;
}

TDiagramData TDiagramDrawer::DiagramDataOf(const TProjectSettings& settings) {
  const TProjectSettingsData& s = settings.Data();
  TDiagramData data;
  data.SetPipeApplication(s.PipeApplication());
  data.SetJointType(s.JointType());
  data.SetInstallationCondition(s.InstallationCondition());
  data.SetSupportType(s.SupportType());
  data.SetShowDepthToInvert(s.FillAs() == FillAsCode::DepthToInvert);
  return data;
}

QImage TDiagramDrawer::RenderData(TOutputMedia media, TDiagramType type, const TDiagramData& data, int width,
                                  int height, double ppi, TDiagramLayout* layout) {
  if (layout) *layout = {};
  QImage image(std::max(width, 1) + 1, std::max(height, 1) + 1, QImage::Format_ARGB32);
  if (image.isNull()) {
    return image;
  }
  image.fill(Qt::white);
  if (type != dtEmpty) {
    TPicture picture(image, media, type, data, ppi > 0 ? ppi : 96.0, layout);
    picture.Draw();
  }
  return image.copy(0, 0, std::max(width, 1), std::max(height, 1));
}

QImage TDiagramDrawer::Render(TOutputMedia media, TDiagramType type, const TDesign& design, int width, int height,
                              double ppi, TDiagramLayout* layout) {
  return RenderData(media, type, DiagramDataOf(design), width, height, ppi, layout);
}

QImage TDiagramDrawer::Render(TOutputMedia media, TDiagramType type, const TProjectSettings& settings, int width,
                              int height, double ppi, TDiagramLayout* layout) {
  return RenderData(media, type, DiagramDataOf(settings), width, height, ppi, layout);
}

void TDiagramDrawer::InstallationDiagram(TOutputMedia media, TDiagramType type, const TDesign& design,
                                         QPainter& canvas, const QRect& dest, double ppi) {
  const double p = ppi > 0 ? ppi : (canvas.device() ? canvas.device()->logicalDpiX() : 96);
  canvas.drawImage(dest.topLeft(), Render(media, type, design, dest.width(), dest.height(), p));
}

void TDiagramDrawer::InstallationDiagram(TOutputMedia media, TDiagramType type, const TProjectSettings& settings,
                                         QPainter& canvas, const QRect& dest, double ppi) {
  const double p = ppi > 0 ? ppi : (canvas.device() ? canvas.device()->logicalDpiX() : 96);
  canvas.drawImage(dest.topLeft(), Render(media, type, settings, dest.width(), dest.height(), p));
}

void TDiagramDrawer::Clear(TOutputMedia, QPainter& canvas, const QRect& dest) { canvas.fillRect(dest, Qt::white); }

bool ExportDiagramToPng(const TDesign& design, const std::string& fileName, std::string& error) {
  QImage picture = TDiagramDrawer::GetInstance().Render(omScreen, dtExport, design, 2000, 1600, 300.0);
  if (picture.isNull()) {
    error = "Not enough memory to create image.";
    return false;
  }
  QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  // White lines on the right and bottom edges.
  for (int y = 0; y < rgb.height(); ++y) rgb.setPixelColor(rgb.width() - 1, y, Qt::white);
  for (int x = 0; x < rgb.width(); ++x) rgb.setPixelColor(x, rgb.height() - 1, Qt::white);
  if (std::string failure; !SaveImageAsPng(rgb, fileName, TFileOps::Real(), &failure)) {
    error = "The image file " + fileName + " could not be written: " + failure + ".";
    return false;
  }
  return true;
}

}  // namespace tovrane
