// The installation diagram and its PNG export.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QImage>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "Diagram.h"
#include "calc/Analysis.h"
#include "model/Project.h"

namespace tovrane {
namespace {

TDesign DesignOf(int condition, int support, bool barrels = false) {
  TDesign design = test::NewDesign(condition, support);
  design.Data().SetMultipleBarrels(barrels);
  design.Data().SetBarrelSpacing(229.0);
  if (condition >= 1 && condition <= 6) {
    AnalyseDesign(design);
  }
  return design;
}

bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != QColor(Qt::white)) return false;
    }
  }
  return true;
}

int DarkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      n += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    }
  }
  return n;
}

TEST(Diagram, EveryConditionAndSupportRenders) {
  TDiagramDrawer& drawer = TDiagramDrawer::GetInstance();
  for (int condition = 1; condition <= 7; ++condition) {
    for (int support = 1; support <= 6; ++support) {
      const TDesign design = DesignOf(condition == 7 ? 4 : condition, support, condition == 7);
      for (TDiagramType type : {dtInstallation, dtQuantities, dtExport}) {
        const QImage image = drawer.Render(omScreen, type, design, 500, 400, 96.0);
        ASSERT_EQ(image.size(), QSize(500, 400));
        EXPECT_GT(DarkPixels(image), 2000) << condition << " " << support;
        // The corners stay white: nothing is drawn outside the picture.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << condition << " " << support;
        EXPECT_EQ(image.pixelColor(499, 399), QColor(Qt::white)) << condition << " " << support;
      }
    }
  }
}

TEST(Diagram, EmptyPicturesAreWhite) {
  TDiagramDrawer& drawer = TDiagramDrawer::GetInstance();
  EXPECT_TRUE(AllWhite(drawer.Render(omScreen, dtEmpty, DesignOf(1, 3), 120, 90, 96.0)));
  EXPECT_TRUE(AllWhite(drawer.Render(omScreen, dtInstallation, DesignOf(9, 3), 120, 90, 96.0)));
  EXPECT_EQ(TDiagramDrawer::FontPixels(9, 300), 38);  // 37.5 rounded up
  EXPECT_EQ(TDiagramDrawer::FontPixels(8, 96), 11);
}

bool DarkNear(const QImage& image, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy) {
    if (image.pixelColor(x, y + dy).lightness() < 128) return true;
  }
  return false;
}

TEST(Diagram, ThePipeIsDrawnOnItsAxis) {
  // Paper, 96 ppi, 600 x 800: 0.21486 px/mm from row 764 up (see below); the pipe's
  // centre at X + D/2 = 786 mm is row 595.1; its outline (r 686 mm, 147.4 px) crosses
  // the centre column at rows 447.7 and 742.5, the inner circle (r 613 mm, 131.7 px)
  // at rows 463.4 and 726.8. Between them lies the pipe wall, inside it white.
  const QImage image = TDiagramDrawer::GetInstance().Render(omPaper, dtInstallation, DesignOf(1, 3), 600, 800, 96.0);
  for (int row : {448, 463, 727, 742}) {
    EXPECT_TRUE(DarkNear(image, 300, row)) << row;
  }
  EXPECT_EQ(image.pixelColor(300, 520), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(300, 680), QColor(Qt::white));
}

int DarkIn(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      n += image.pixelColor(x, y).lightness() < 160 ? 1 : 0;
    }
  }
  return n;
}

int MarkedIn(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      n += image.pixelColor(x, y).lightness() < 250 ? 1 : 0;
    }
  }
  return n;
}

TEST(Diagram, SupportUBedCoversTheLeftHalfOnly) {
  // On paper at 96 ppi a 600 x 800 picture has its drawing area from row 18
  // (1.5 x 12 px heading) to row 764 (800 - 3 x 12); the single-barrel
  // pictures but jacking are X + D + Hs = 3472 mm high, so 0.2149 px/mm, and
  // the 100 mm bed lies in rows 743-764 across x = 300 +- 196.
  TDiagramDrawer& drawer = TDiagramDrawer::GetInstance();
  const QRect left(120, 747, 160, 14), right(320, 747, 160, 14);
  for (int condition = 1; condition <= 5; ++condition) {
    const QImage u = drawer.Render(omPaper, dtInstallation, DesignOf(condition, SupportCode::U), 600, 800, 96.0);
    // Bed hatch on the left; on the right the pipe rests on natural ground,
    // whose thin hatch is drawn there (not left blank).
    EXPECT_GT(DarkIn(u, left), 2 * DarkIn(u, right)) << condition;
    EXPECT_GT(MarkedIn(u, right), 100) << condition;
    const QImage quantities =
        drawer.Render(omPaper, dtQuantities, DesignOf(condition, SupportCode::U), 600, 800, 96.0);
    EXPECT_GT(DarkIn(quantities, right), DarkIn(u, right)) << condition;  // the full bed in the quantities picture
  }
}

// --- Texts clear of the lines ------------------------------------------------

// A line as the area it covers (at least a hair's breadth for the edges of an arrowhead).
QPainterPath Stroke(const TDiagramLayout::TLine& line) {
  QPainterPath path(line.p1);
  path.lineTo(line.p2);
  QPainterPathStroker stroker;
  stroker.setWidth(std::max(line.width, 0.05));
  stroker.setCapStyle(Qt::FlatCap);
  return stroker.createStroke(path);
}

QPainterPath Area(const QPolygonF& box) {
  QPainterPath path;
  path.addPolygon(box);
  path.closeSubpath();
  return path;
}

const char* KindName(TDiagramLayout::TLineKind kind) {
  return kind == TDiagramLayout::lkOutline ? "an outline" : kind == TDiagramLayout::lkMark ? "a mark" : "a hatch line";
}

// Every text of the picture lies inside it, apart from the other texts, and
// clear of every outline and dimension mark (hatch lines may run under it).
void ExpectTextsClear(const TDiagramLayout& layout, const QSize& size, const std::string& picture) {
  ASSERT_FALSE(layout.Labels.empty()) << picture;
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    const auto& label = layout.Labels[i];
    const std::string name = picture + " \"" + label.text.toStdString() + "\"";
    const QRectF bounds = label.box.boundingRect();
    EXPECT_TRUE(QRectF(0, 0, size.width(), size.height()).contains(bounds)) << name << " leaves the picture";
    const QPainterPath area = Area(label.box);
    for (const auto& line : layout.Lines) {
      if (line.kind == TDiagramLayout::lkHatch) continue;
      const QPainterPath stroke = Stroke(line);
      if (stroke.boundingRect().intersects(bounds) && stroke.intersects(area)) {
        ADD_FAILURE() << name << " touches " << KindName(line.kind) << " from (" << line.p1.x() << ", "
                      << line.p1.y() << ") to (" << line.p2.x() << ", " << line.p2.y() << ")";
        break;
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(area.intersects(Area(layout.Labels[j].box)))
          << name << " overlaps \"" << layout.Labels[j].text.toStdString() << "\"";
    }
  }
}

// The sizes the pictures are drawn at: the design dialog's picture on screen,
// the PNG export, the diagram box of the printed sheets (the right half of an
// A4 page's 180 mm between its 20 mm and 10 mm margins, by 18 rows of 9-point
// text: about 89 x 73 mm at the printer's 600 ppi) and that box in the
// preview at 96 ppi.
struct TPictureSize {
  const char* name;
  TOutputMedia media;
  int width, height;
  double ppi;
  std::vector<TDiagramType> types;
};
const TPictureSize Screen{"screen", omScreen, 500, 400, 96.0, {dtSettings, dtInstallation, dtQuantities}};
const TPictureSize Export{"export", omScreen, 2000, 1600, 300.0, {dtExport}};
const TPictureSize Sheet{"sheet", omPaper, 2100, 1720, 600.0, {dtInstallation, dtQuantities}};
const TPictureSize Preview{"preview", omPaper, 340, 280, 96.0, {dtInstallation, dtQuantities}};

// Every condition (7: the two-barrel embankment) and support type in each
// picture of each size, its layout handed over with its size and a name.
void ForEveryPicture(const std::vector<TPictureSize>& sizes,
                     const std::function<void(const TDiagramLayout&, const TPictureSize&, const std::string&)>& check) {
  TDiagramDrawer& drawer = TDiagramDrawer::GetInstance();
  for (const auto& size : sizes) {
    for (int condition = 1; condition <= 7; ++condition) {
      for (int support = SupportCode::U; support <= SupportCode::HS3; ++support) {
        TDesign design = DesignOf(condition == 7 ? 4 : condition, support, condition == 7);
        design.Data().SetFillAs(FillAsCode::DepthToInvert);  // "Hi" beside "H" in the installation picture
        for (TDiagramType type : size.types) {
          const std::string picture = std::string(size.name) + " condition " + std::to_string(condition) +
                                      " support " + std::to_string(support) + " type " + std::to_string(type);
          TDiagramLayout layout;
          if (type == dtSettings) {
            if (condition == 7) continue;
            TProject project;
            project.New();
            project.Settings().Data().SetInstallationCondition(condition);
            project.Settings().Data().SetSupportType(support);
            drawer.Render(size.media, type, project.Settings(), size.width, size.height, size.ppi, &layout);
          } else {
            drawer.Render(size.media, type, design, size.width, size.height, size.ppi, &layout);
          }
          check(layout, size, picture);
        }
      }
    }
  }
}

TEST(Diagram, TextsKeepClearOfTheLines) {
  ForEveryPicture({Screen, Export, Sheet}, [](const TDiagramLayout& layout, const TPictureSize& size,
                                              const std::string& picture) {
    ExpectTextsClear(layout, QSize(size.width, size.height), picture);
  });
}

// --- Dimension marks --------------------------------------------------------------

// The lesser and the greater of two values.
std::pair<double, double> Span(double a, double b) { return {std::min(a, b), std::max(a, b)}; }

TEST(Diagram, DimensionMarksKeepClearOfEachOther) {
  // No two marks share a stretch of line: marks in one column (within the
  // width of an arrowhead, 3 px, and a pixel) may meet end to end, as "h"
  // and "H" do at the crown, but not overlap (in an embankment "O" rose from
  // the crown on the line of "h", the short "Y" of an H1 positive projection
  // ran its line on into "h").
  ForEveryPicture({Screen, Export, Sheet, Preview}, [](const TDiagramLayout& layout, const TPictureSize& size,
                                                       const std::string& picture) {
    const double px = size.ppi / 96.0;
    if (picture.find("type 1") == std::string::npos) ASSERT_FALSE(layout.Marks.empty()) << picture;
    for (std::size_t i = 0; i < layout.Marks.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        const QLineF& a = layout.Marks[i].line;
        const QLineF& b = layout.Marks[j].line;
        const bool vertical = std::fabs(a.dx()) < 0.5 && std::fabs(b.dx()) < 0.5;
        const bool horizontal = std::fabs(a.dy()) < 0.5 && std::fabs(b.dy()) < 0.5;
        if (!vertical && !horizontal) continue;
        const double across = vertical ? std::fabs(a.x1() - b.x1()) : std::fabs(a.y1() - b.y1());
        const auto [a1, a2] = Span(vertical ? a.y1() : a.x1(), vertical ? a.y2() : a.x2());
        const auto [b1, b2] = Span(vertical ? b.y1() : b.x1(), vertical ? b.y2() : b.x2());
        const double shared = std::min(a2, b2) - std::max(a1, b1);
        EXPECT_FALSE(across < 4.0 * px && shared > px)
            << picture << ": \"" << layout.Marks[i].text.toStdString() << "\" and \""
            << layout.Marks[j].text.toStdString() << "\" share " << shared << " px of line";
      }
    }
  });
}

TEST(Diagram, TheBarrelSpacingIsMeasuredFromTheBarrels) {
  // "Ic" hung in the fill under the surface, joined to nothing. It measures
  // between the barrels' sides at their centre height: an extension line
  // runs from each side (its foot on the barrel's circle) to 3 px beyond the
  // mark.
  for (int support = SupportCode::U; support <= SupportCode::HS3; ++support) {
    for (const auto& [media, ppi, w, h] : {std::tuple{omPaper, 600.0, 2100, 1720}, {omScreen, 96.0, 500, 400}}) {
      TDiagramLayout layout;
      TDiagramDrawer::GetInstance().Render(media, dtInstallation, DesignOf(4, support, true), w, h, ppi, &layout);
      const auto ic = std::find_if(layout.Marks.begin(), layout.Marks.end(),
                                   [](const TDiagramLayout::TMark& m) { return m.text == "Ic"; });
      ASSERT_NE(ic, layout.Marks.end()) << support;
      const double y = ic->line.y1();
      int joined = 0;
      for (const auto& line : layout.Lines) {
        if (line.kind != TDiagramLayout::lkMark || std::fabs(line.p1.x() - line.p2.x()) > 1e-6) continue;
        const auto [top, bottom] = Span(line.p1.y(), line.p2.y());
        if (bottom < y + 1.0 || std::fabs(top - (y - 3.0 * ppi / 96.0)) > 1.0) continue;
        const QPointF foot(line.p1.x(), bottom);
        const bool onCircle = std::any_of(layout.Lines.begin(), layout.Lines.end(), [&](const auto& outline) {
          // The circles are kept as short chords.
          if (outline.kind != TDiagramLayout::lkOutline || QLineF(outline.p1, outline.p2).length() > 0.05 * w) return false;
          const QPointF d = outline.p2 - outline.p1;
          const double t = std::clamp(QPointF::dotProduct(foot - outline.p1, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
          const QPointF near = outline.p1 + t * d;
          return std::hypot(near.x() - foot.x(), near.y() - foot.y()) < 1.0;
        });
        joined += onCircle ? 1 : 0;
      }
      EXPECT_EQ(joined, 2) << support << " " << ppi;
    }
  }
}

TEST(Diagram, TheEmbankmentFillEndsAtALine) {
  // The fill of an embankment ran out at the ends of its surface in loose
  // hatching; it ends at a line from the surface down to the natural ground
  // (the break line of the two-barrel picture on its right).
  for (int condition : {4, 5, 7}) {
    TDiagramLayout layout;
    const int w = 2100, h = 1720;
    TDiagramDrawer::GetInstance().Render(omPaper, dtInstallation, DesignOf(condition == 7 ? 4 : condition, SupportCode::HS2, condition == 7), w, h, 600.0, &layout);
    // The surface: the highest long horizontal outline.
    const TDiagramLayout::TLine* surface = nullptr;
    for (const auto& line : layout.Lines) {
      if (line.kind != TDiagramLayout::lkOutline || std::fabs(line.p1.y() - line.p2.y()) > 1e-6) continue;
      if (std::fabs(line.p1.x() - line.p2.x()) < 0.3 * w) continue;
      if (surface == nullptr || line.p1.y() < surface->p1.y()) surface = &line;
    }
    ASSERT_NE(surface, nullptr) << condition;
    for (const double end : {std::min(surface->p1.x(), surface->p2.x()), std::max(surface->p1.x(), surface->p2.x())}) {
      double reach = 0.0;  // how far down a vertical outline runs from the surface at that end
      for (const auto& line : layout.Lines) {
        if (line.kind != TDiagramLayout::lkOutline || std::fabs(line.p1.x() - line.p2.x()) > 1e-6) continue;
        if (std::fabs(line.p1.x() - end) > 1.0) continue;
        const auto [top, bottom] = Span(line.p1.y(), line.p2.y());
        if (top < surface->p1.y() + 15.0) reach = std::max(reach, bottom - surface->p1.y());
      }
      EXPECT_GT(reach, 0.1 * h) << condition << " at x " << end;
    }
  }
}

TEST(Diagram, LayoutRecordsWhatIsSeen) {
  // The record of a picture matches its pixels: each text's box holds its
  // text, and each outline and mark line shows, while the parts of lines that
  // a white area (a pipe, the blank beyond the break line) painted over are
  // left out; the hatches are recorded too.
  for (int condition : {1, 3, 5, 7}) {
    TDiagramLayout layout;
    const QImage image = TDiagramDrawer::GetInstance().Render(
        omScreen, dtExport, DesignOf(condition == 7 ? 4 : condition, SupportCode::HS3, condition == 7), 2000, 1600,
        300.0, &layout);
    std::map<QString, int> texts;
    for (const auto& label : layout.Labels) {
      ++texts[label.text];
      EXPECT_GT(DarkIn(image, label.box.boundingRect().toAlignedRect().adjusted(2, 2, -2, -2)), 0)
          << condition << " " << label.text.toStdString();
    }
    for (const char* letter : {"D", "H", "X", "Y", "V", "O", "N.T.S."}) {
      EXPECT_EQ(texts[letter], 1) << condition << " " << letter;
    }
    std::map<TDiagramLayout::TLineKind, int> kinds;
    for (const auto& line : layout.Lines) {
      ++kinds[line.kind];
      if (line.kind == TDiagramLayout::lkHatch || line.width == 0.0 || QLineF(line.p1, line.p2).length() < 4.0) continue;
      const QPointF middle = (line.p1 + line.p2) / 2.0;
      EXPECT_GT(DarkIn(image, QRect(middle.toPoint() - QPoint(2, 2), QSize(5, 5))), 0)
          << condition << ": no line seen at (" << middle.x() << ", " << middle.y() << ")";
    }
    EXPECT_GT(kinds[TDiagramLayout::lkOutline], 50) << condition;  // walls, zone lines and the pipe's circles
    EXPECT_GT(kinds[TDiagramLayout::lkMark], 30) << condition;     // marks, extension lines and arrowheads
    EXPECT_GT(kinds[TDiagramLayout::lkHatch], 500) << condition;
  }
}

TEST(Diagram, AJackedPipesCaptionNamesNoSupport) {
  // A jacked pipe is not laid on a support: whatever support type its record holds (HS2
  // here), the caption of the window's diagram and of the PNG names the condition and the
  // diameter only. A trench on HS2 names its support.
  TDesign jacked = DesignOf(ConditionCode::JackingPipe, SupportCode::HS2);
  jacked.Data().SetJointType(JointTypeCode::JackingPipeJoint);
  ASSERT_EQ(jacked.Data().SupportType(), SupportCode::HS2);
  const auto captionOf = [](const TDiagramLayout& layout) {
    for (const auto& label : layout.Labels) {
      if (label.text.contains(QStringLiteral("Condition"))) return label.text.toStdString();
    }
    return std::string();
  };
  for (const TDiagramType type : {dtInstallation, dtExport}) {
    TDiagramLayout layout;
    TDiagramDrawer::GetInstance().Render(omScreen, type, jacked, 2000, 1600, 300.0, &layout);
    const std::string caption = captionOf(layout);
    EXPECT_EQ(caption.rfind("Jacking Pipe Condition\nD = " + std::to_string(jacked.Data().OutsideDiameter()) + " mm", 0), 0u)
        << type << ": " << caption;
    for (const auto& label : layout.Labels) {
      EXPECT_FALSE(label.text.contains(QStringLiteral("Support"))) << type << ": " << label.text.toStdString();
      EXPECT_FALSE(label.text.contains(QStringLiteral("HS2"))) << type << ": " << label.text.toStdString();
    }
    TDiagramLayout trench;
    TDiagramDrawer::GetInstance().Render(omScreen, type, DesignOf(ConditionCode::TrenchVertical, SupportCode::HS2), 2000,
                                         1600, 300.0, &trench);
    EXPECT_NE(captionOf(trench).find("Type HS2 Support"), std::string::npos) << type;
  }
  // The project settings' picture of a jacked installation likewise.
  TProject project;
  project.New();
  TProjectSettingsData& settings = project.Settings().Data();
  settings.SetJointType(JointTypeCode::JackingPipeJoint);
  settings.SetInstallationCondition(ConditionCode::JackingPipe);
  settings.SetSupportType(SupportCode::HS2);
  TDiagramLayout layout;
  TDiagramDrawer::GetInstance().Render(omScreen, dtSettings, project.Settings(), 600, 500, 96.0, &layout);
  EXPECT_EQ(captionOf(layout), "Jacking Pipe Condition");
}

TEST(Diagram, AnOverstressedDesignSaysSoInItsTitleAndCaption) {
  // No class carries the loads: the export's (and PNG's) title says "class > 10",
  // never the highest class, and the window's and the export's captions lead with
  // the failure line.
  TDesign design = DesignOf(ConditionCode::TrenchVertical, SupportCode::HS2);
  TDesignData& d = design.Data();
  d.SetPipeLoadClass(6);
  d.SetStPipeLoadClass(6);
  d.SetOverStress(12);
  for (const TDiagramType type : {dtInstallation, dtExport}) {
    TDiagramLayout layout;
    TDiagramDrawer::GetInstance().Render(omScreen, type, design, 2000, 1600, 300.0, &layout);
    bool failure = false, title = false;
    for (const auto& label : layout.Labels) {
      const std::string text = label.text.toStdString();
      failure |= text.rfind("Required pipe load class > 10 - reduce loads", 0) == 0;
      title |= text.find("class > 10") != std::string::npos && text.rfind("Installation of", 0) == 0;
      EXPECT_EQ(text.find("class 10"), std::string::npos) << text;
    }
    EXPECT_TRUE(failure) << type;
    EXPECT_EQ(title, type == dtExport) << type;
  }
}

TEST(Diagram, ResultsNotCurrentNameNoClass) {
  // After a failed analysis the results page's picture keeps the last good
  // class in its record: its title names none and its caption says why.
  TDesign design = DesignOf(ConditionCode::TrenchVertical, SupportCode::HS2);
  design.Data().SetStPipeLoadClass(4);
  TDiagramData data = TDiagramDrawer::DiagramDataOf(design);
  data.SetNotCurrent(true);
  TDiagramLayout layout;
  TDiagramDrawer::GetInstance().RenderData(omScreen, dtQuantities, data, 600, 500, 96.0, &layout);
  bool said = false;
  for (const auto& label : layout.Labels) {
    const std::string text = label.text.toStdString();
    said |= text.rfind("Class not current: the analysis of these inputs failed\n", 0) == 0;
    EXPECT_EQ(text.find("class 4"), std::string::npos) << text;
  }
  EXPECT_TRUE(said);
}

TEST(Diagram, PngExport) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tovrane-diagram.png";
  std::string error;
  ASSERT_TRUE(ExportDiagramToPng(DesignOf(5, 6), file.string(), error)) << error;
  QImage image(QString::fromStdString(file.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(2000, 1600));
  EXPECT_FALSE(image.hasAlphaChannel());
  for (int y = 0; y < 1600; y += 7) {
    EXPECT_EQ(image.pixelColor(1999, y), QColor(Qt::white));
  }
  for (int x = 0; x < 2000; x += 7) {
    EXPECT_EQ(image.pixelColor(x, 1599), QColor(Qt::white));
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tovrane
