#include "Diagram.h"
#include "ImageFile.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <numbers>

#include "Geometry.h"
#include "calc/Calc.h"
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

// One picture being drawn: world millimetres (y up, x = 0 the pipe axis)
// mapped onto the image's pixels.
class TPicture {
 public:
  TPicture(QImage& image, TOutputMedia media, TDiagramType type, const TDiagramData& d, double ppi)
      : FPainter(&image), FMedia(media), FType(type), D(d), FPpi(ppi), FWidth(image.width() - 1),
        FHeight(image.height() - 1) {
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
    X = calc.BedZoneDepth(support, 1372);
    Y = calc.HaunchZoneDepth(support, 1372);
    V = calc.SideZoneDepth(support, 1372);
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
  void Line(double x1, double y1, double x2, double y2, double px = 1.0) {
    FPainter.setPen(Pen(px));
    FPainter.drawLine(Dev(x1, y1), Dev(x2, y2));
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
  }
  void Hatch(const TRegion2D& region, const THatchStyle& style) {
    FPainter.setPen(Pen(style.width));
    HatchRegion(region, NamedHatchPattern(style.pattern), style.scale, style.rotation,
                [&](const TPoint2D& a, const TPoint2D& b) { FPainter.drawLine(Dev(a.X, a.Y), Dev(b.X, b.Y)); });
  }
  // A zone: white, then hatched (a convex polygon).
  void Zone(const TPoint2DArray& v, const THatchStyle& style) {
    FillWhite(v);
    Hatch(TRegion2D(static_cast<int>(v.size()), v), style);
  }
  TPoint2DArray Band(double y1, double y2, double xLeftOf = 0.0, bool leftHalfOnly = false) const {
    (void)xLeftOf;
    const double r1 = leftHalfOnly ? 0.0 : HalfWidth(y1), r2 = leftHalfOnly ? 0.0 : HalfWidth(y2);
    return {{-HalfWidth(y1), y1}, {r1, y1}, {r2, y2}, {-HalfWidth(y2), y2}};
  }
  void Circle(double cx, double cy, double r, bool fillWhite, double px) {
    FPainter.setPen(px > 0 ? Pen(px) : QPen(Qt::NoPen));
    FPainter.setBrush(fillWhite ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    FPainter.drawEllipse(Dev(cx, cy), r * FScale, r * FScale);
    FPainter.setBrush(Qt::NoBrush);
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
  }
  // Text anchored by its top edge at a device point; align -1 left, 0 centre, 1 right.
  void TextAt(const QPointF& p, const QString& text, const QFont& font, int align, double rotation = 0.0) {
    FPainter.save();
    FPainter.setFont(font);
    FPainter.setPen(Qt::black);
    const QFontMetricsF m(font);
    FPainter.translate(std::floor(p.x()) + 0.5, std::floor(p.y()) + 0.5);
    FPainter.rotate(-rotation);
    const double w = m.horizontalAdvance(text);
    const double x = align < 0 ? 0.0 : align == 0 ? -w / 2.0 : -w;
    FPainter.drawText(QPointF(x, m.capHeight()), text);
    FPainter.restore();
  }
  void Text(double x, double y, const QString& text, const QFont& font, int align) { TextAt(Dev(x, y), text, font, align); }

  // A vertical dimension mark at x between heights y1 < y2, from points at px1 and px2.
  void VerticalMark(double x, double px1, double y1, double px2, double y2, const QString& label, TLabelAt at,
                    int arrangement = 0) {
    if (y2 < y1) {
      std::swap(y1, y2);
      std::swap(px1, px2);
    }
    FPainter.setPen(Pen(1.0));
    for (const auto& [px, py] : {std::pair{px1, y1}, {px2, y2}}) {
      if (std::fabs(px - x) > 1e-9) Line(px, py, x + (x > px ? W(3) : -W(3)), py);
    }
    const bool inside = arrangement == 0 ? (y2 - y1) * FScale >= Px(24) : arrangement > 0;
    if (inside) {
      Line(x, y1, x, y2);
      Arrowhead(x, y1, -Pi / 2);
      Arrowhead(x, y2, Pi / 2);
    } else {
      Line(x, y1 - W(16), x, y2 + W(16));
      Arrowhead(x, y1, Pi / 2);
      Arrowhead(x, y2, -Pi / 2);
    }
    // The label rotated on the far side of the mark from the measured points.
    const double side = x >= px1 ? 1.0 : -1.0;
    const double ly = at == TLabelAt::Centre ? (y1 + y2) / 2.0 : at == TLabelAt::Below ? y1 - W(20) : y2 + W(20);
    QFontMetricsF m(FLabel);
    const QPointF p = Dev(x, ly);
    TextAt(QPointF(p.x() + side * Px(3) + (side > 0 ? m.capHeight() : 0.0) , p.y()), label, FLabel, 0, 90.0);
  }
  // A horizontal mark at height y between x1 < x2; label below or above the line.
  void HorizontalMark(double y, double x1, double x2, const QString& label, bool below, bool broken = false) {
    const bool inside = (x2 - x1) * FScale >= Px(24);
    if (inside) {
      Line(x1, y, x2, y);
      Arrowhead(x1, y, Pi);
      Arrowhead(x2, y, 0);
      if (broken) Arrowhead(x2 - W(8), y, 0);
    } else {
      Line(x1 - W(16), y, x2 + W(16), y);
      Arrowhead(x1, y, 0);
      Arrowhead(x2, y, Pi);
    }
    const QPointF p = Dev((x1 + x2) / 2.0, y);
    TextAt(QPointF(p.x(), below ? p.y() + Px(3) : p.y() - Px(3) - fh8), label, FLabel, 0);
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
    } else if (FType == dtQuantities || FType == dtExport) {
      const int cls = PipeClassOfCode(D.LoadClass());
      title = jacking ? StrFormat("Installation of %d dia. class %d jacking pipe", D.NominalDiameter(), cls)
                      : StrFormat("Installation of %d dia. class %d %s %s pipe", D.NominalDiameter(), cls,
                                  jointName.c_str(), app.c_str());
    } else {
      title = jacking ? std::string("Design of jacking pipe") : StrFormat("Design of %s %s pipe", jointName.c_str(), app.c_str());
    }
    TextAt(QPointF(FWidth / 2.0, 0.0), QString::fromStdString(title), FHeading, 0);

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
    const int c = static_cast<int>((list.size() + 1) / 2) + 2;
    std::vector<std::string> lines;
    static const char* names[] = {"Trench Condition", "Trench Condition", "Trench Condition",
                                  "Positive Projection Embankment Condition", "Negative Projection Embankment Condition",
                                  "Jacking Pipe Condition"};
    lines.push_back(names[condition - 1]);
    const auto s = ByCode(SupportTypes, support);
    const std::string letters = s ? s->Name : "";
    lines.push_back(FType == dtSettings ? StrFormat("Type %s Support", letters.c_str())
                                        : StrFormat("Type %s Support   D = %d mm", letters.c_str(), D.OutsideDiameter()));
    for (std::size_t i = 0; i < list.size(); i += 2) {
      lines.push_back(i + 1 < list.size() ? list[i] + "   " + list[i + 1] : list[i]);
    }
    double y = FHeight - c * fh9;
    for (const auto& line : lines) {
      TextAt(QPointF(FWidth / 2.0, y), QString::fromStdString(line), FHeading, 0);
      y += fh9;
    }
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
    Line(x1, y1, x2, y2);
    Arrowhead(x1, y1, a + Pi);
    Arrowhead(x2, y2, a);
    const QPointF mid = Dev(cx, cy);
    const double off = fh8 + Px(3);
    TextAt(QPointF(mid.x() - off * std::sin(a), mid.y() - off * std::cos(a)), "D", FLabel, 0, 30.0);
  }

  // Bed, haunch, side and overlay zones between the walls, and the outlines at their tops.
  void DrawZones(double overlayTop, bool halfBed) {
    Zone(Band(0, X, 0, halfBed), BedZone);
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
    TPoint2DArray interior{{-HalfWidth(interiorFrom), interiorFrom}, {HalfWidth(interiorFrom), interiorFrom}};
    if (condition == ConditionCode::TrenchSlopingFromTop && ng > X + Dm) {
      interior.push_back({HalfWidth(X + Dm), X + Dm});
      interior.push_back({HalfWidth(ng), ng});
      interior.push_back({-HalfWidth(ng), ng});
      interior.push_back({-HalfWidth(X + Dm), X + Dm});
    } else {
      interior.push_back({HalfWidth(ng), ng});
      interior.push_back({-HalfWidth(ng), ng});
    }
    FillWhite(interior);
  }

  void Walls(double top, bool halfBed) {
    for (double sign : {-1.0, 1.0}) {
      if (condition == ConditionCode::TrenchSlopingFromTop && top > X + Dm) {
        Line(sign * HalfWidth(0), 0, sign * HalfWidth(X + Dm), X + Dm);
        Line(sign * HalfWidth(X + Dm), X + Dm, sign * HalfWidth(top), top);
      } else {
        Line(sign * HalfWidth(0), 0, sign * HalfWidth(top), top);
      }
    }
    Line(-HalfWidth(0), 0, halfBed ? HalfWidth(0) : HalfWidth(0), 0);
  }

  void Surface(double y, const char* text) {
    const double half = HalfWidth(y) + 300.0;
    Line(-half, y, half, y);
    const QPointF p = Dev(0, y);
    TextAt(QPointF(p.x(), p.y() - fh8 - Px(2)), text, FLabel, 0);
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

  void ZoneMarks(double rightWall) {
    if (FType != dtQuantities && FType != dtExport) return;
    VerticalMark(rightWall + W(14), rightWall, 0, rightWall, X, "X", TLabelAt::Below);
    if (support >= SupportCode::H1) VerticalMark(rightWall + W(32), rightWall, X, rightWall, X + Y, "Y", TLabelAt::Centre);
    if (support >= SupportCode::HS1) VerticalMark(rightWall + W(50), rightWall, X + Y, rightWall, X + Y + V, "V", TLabelAt::Centre);
    VerticalMark(rightWall + W(32), rightWall, X + Dm, rightWall, X + Dm + 150, "O", TLabelAt::Above);
  }

  void NaturalGroundNote(double leftWall, double g, bool above) {
    const double tx = leftWall - 350.0;
    const double sign = above ? 1.0 : -1.0;
    const double first = above ? 4 : 2;
    const char* words[] = {"natural", "ground", "surface"};
    for (int i = 0; i < 3; ++i) {
      const double up = above ? first - i : first + i;
      const QPointF p = Dev(tx, g);
      TextAt(QPointF(p.x(), p.y() - sign * up * fh8), words[i], FLabel, 1);
    }
    const QPointF p = Dev(tx, g);
    const double leaderY = p.y() - sign * (above ? 3.5 : 2.5) * fh8 + (above ? fh8 / 2.0 : fh8 / 2.0);
    const double x2 = Dev(leftWall - 200.0, g).x();
    FPainter.setPen(Pen(1.0));
    FPainter.drawLine(QPointF(p.x() + Px(3), leaderY), QPointF(x2, leaderY));
    FPainter.drawLine(QPointF(x2, leaderY), QPointF(x2, p.y()));
    Arrowhead(leftWall - 200.0, g, above ? -Pi / 2 : Pi / 2);
  }

  // --- Pictures -----------------------------------------------------------------
  bool HalfBed() const { return support == SupportCode::U && (FType == dtSettings || FType == dtInstallation); }

  void DrawTrench() {
    const double surface = Hw;
    const bool half = HalfBed();
    NaturalGroundBand(surface, half);
    const double overlayTop = X + Dm + 150.0;
    DrawZones(overlayTop, half);
    const TPoint2DArray backfill = Band(overlayTop, surface);
    if (condition == ConditionCode::TrenchSlopingFromTop) {
      Zone(backfill, Backfill);
    } else {
      Zone(backfill, Backfill);
    }
    Walls(surface, half);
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
    FillWhite({{-Bs / 2, 0}, {Bs / 2, 0}, {Bs / 2, std::max(g, wallTop)}, {-Bs / 2, std::max(g, wallTop)}});
    const bool half = HalfBed();
    Zone(Band(0, X, 0, half), BedZone);
    if (support >= SupportCode::H1) Zone(Band(X, X + Y), HaunchZone);
    if (support >= SupportCode::HS1) Zone(Band(X + Y, X + Y + V), SideZone);
    // The six-sided overlay.
    const double c = Bs / 2.0 - (2.0 * std::cos(Pi / 4.0) - 1.0) * (Dm / 2.0 + 300.0);
    const double shoulder = std::max(overlayTop - c, g);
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
    DrawPipeAt(0.0);
    DiameterMark(0.0);
    HorizontalMark(-W(15), -Bs / 2, Bs / 2, "B", true);
    VerticalMark(Bs / 2 + W(32), Bs / 2, g, 0, X + Dm, "h", TLabelAt::Centre);
    NaturalGroundNote(-Bs / 2, g, true);
    Nts();
    ZoneMarks(Bs / 2);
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
    const double c = Bs / 2.0 - (2.0 * std::cos(Pi / 4.0) - 1.0) * (Dm / 2.0 + 300.0);
    const double shoulder = std::max(overlayTop - c, g);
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
    const double left = -(Ic + Dm) / 2.0, right = (Ic + Dm) / 2.0;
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
    const QPointF p = Dev(0, surface);
    TextAt(QPointF(p.x(), p.y() - fh8 - Px(2)), "embankment surface or underside of sleeper", FLabel, 0);
    DiameterMark(left);
    HorizontalMark(-W(15), -Bs / 2, xb, "B", true, true);
    HorizontalMark(surface - 2.0 * fh8 / FScale, left + Dm / 2.0, right - Dm / 2.0, "Ic", true);
    VerticalMark(xb + W(54), xb, X + Dm, xb, surface, "H", TLabelAt::Centre);
    if (FType == dtInstallation && D.ShowDepthToInvert()) VerticalMark(xb + W(72), xb, X + tw, xb, surface, "Hi", TLabelAt::Centre);
    VerticalMark(xb + W(36), xb, g, xb, X + Dm, "h", TLabelAt::Centre, 1);
    if (FType == dtQuantities || FType == dtExport) {
      VerticalMark(xb + W(18), xb, 0, xb, X, "X", TLabelAt::Below);
      if (support >= SupportCode::H1) VerticalMark(xb + W(36), xb, X, xb, X + Y, "Y", TLabelAt::Centre);
      if (support >= SupportCode::HS1) VerticalMark(xb + W(54), xb, X + Y, xb, X + Y + V, "V", TLabelAt::Centre);
      VerticalMark(xb + W(36), xb, X + Dm, xb, X + Dm + 150, "O", TLabelAt::Above);
    }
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
    Walls(g, HalfBed());
    Line(-wide, g, -Bs / 2, g);
    Line(Bs / 2, g, wide, g);
    Surface(surface, "embankment surface or underside of sleeper");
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
    const QPointF p = Dev(0, surface);
    TextAt(QPointF(p.x(), p.y() - fh8 - Px(2)), "natural ground surface or underside of sleeper", FLabel, 0);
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
  data.SetLoadClass(d.StPipeLoadClass());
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
                                  int height, double ppi) {
  QImage image(std::max(width, 1) + 1, std::max(height, 1) + 1, QImage::Format_ARGB32);
  if (image.isNull()) {
    return image;
  }
  image.fill(Qt::white);
  if (type != dtEmpty) {
    TPicture picture(image, media, type, data, ppi > 0 ? ppi : 96.0);
    picture.Draw();
  }
  return image.copy(0, 0, std::max(width, 1), std::max(height, 1));
}

QImage TDiagramDrawer::Render(TOutputMedia media, TDiagramType type, const TDesign& design, int width, int height,
                              double ppi) {
  return RenderData(media, type, DiagramDataOf(design), width, height, ppi);
}

QImage TDiagramDrawer::Render(TOutputMedia media, TDiagramType type, const TProjectSettings& settings, int width,
                              int height, double ppi) {
  return RenderData(media, type, DiagramDataOf(settings), width, height, ppi);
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
  if (!SaveImageAsPng(rgb, fileName)) {
    error = "The image file could not be written.";
    return false;
  }
  return true;
}

}  // namespace tovrane
