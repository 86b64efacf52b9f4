// The installation diagram and its PNG export.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QImage>
#include <filesystem>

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

TEST(Diagram, SupportUBedCoversTheLeftHalfOnly) {
  // On paper at 96 ppi a 600 x 800 picture has its drawing area from row 18
  // (1.5 x 12 px heading) to row 764 (800 - 3 x 12); the trench picture is
  // X + D + Hs = 3472 mm high, so 0.2149 px/mm, and the 100 mm bed lies in
  // rows 743-764 across x = 300 +- 196.
  TDiagramDrawer& drawer = TDiagramDrawer::GetInstance();
  const QRect left(120, 747, 160, 14), right(320, 747, 160, 14);
  const QImage u = drawer.Render(omPaper, dtInstallation, DesignOf(1, SupportCode::U), 600, 800, 96.0);
  EXPECT_GT(DarkIn(u, left), 2 * DarkIn(u, right));  // bed hatch left, natural ground right
  const QImage quantities = drawer.Render(omPaper, dtQuantities, DesignOf(1, SupportCode::U), 600, 800, 96.0);
  EXPECT_GT(DarkIn(quantities, right), DarkIn(u, right));  // the full bed in the quantities picture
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
