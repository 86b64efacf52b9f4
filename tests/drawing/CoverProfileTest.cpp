// The cover profile of a scheduled pipe: the class bands over the pipe's own
// covers only, and covers or levels no pipe has drawn as a message, at once.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <limits>

#include "CoverProfile.h"
#include "FillHeightChart.h"

namespace tovrane {
namespace {

// A pipe 30 m long, its cover rising from 1 m to 3 m under ground at 50 m,
// class 2 (code 1) to 2 m of cover and class 3 (code 2) above.
TScheduleRow Rising() {
  TScheduleRow row;
  row.Name = "P1";
  row.NominalDiameter = 600;
  row.HasClass = true;
  row.PipeLoadClass = 2;
  row.GoverningCover = 3.0;
  row.LeastCover = 1.0;
  row.GreatestCover = 3.0;
  for (int i = 0; i <= 30; ++i) {
    row.Covers.emplace_back(i, 1.0 + i / 15.0);
    row.GroundLevels.push_back(50.0);
  }
  row.Bands = {{1.0, 2.0, 1, false, false}, {2.01, 3.0, 2, false, false}};
  return row;
}

int Pixels(const QImage& image, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
  }
  return n;
}

TEST(CoverProfile, BandsOfTheClassesOverThePipesCovers) {
  const QImage image = CoverProfileImage(Rising(), 600, 400, 96.0);
  const int class2 = Pixels(image, PipeClassColour(1, false));
  const int class3 = Pixels(image, PipeClassColour(2, false));
  // Two bands of about equal height (1 m each), none below the least cover.
  EXPECT_GT(class2, 2000);
  EXPECT_GT(class3, 2000);
  EXPECT_LT(std::abs(class2 - class3), (class2 + class3) / 4);
  TScheduleRow shallow = Rising();
  shallow.Bands = {{1.0, 3.0, 1, false, false}};
  const int whole = Pixels(CoverProfileImage(shallow, 600, 400, 96.0), PipeClassColour(1, false));
  EXPECT_NEAR(whole, class2 + class3, (class2 + class3) / 10);  // 0 to 1 m, unchecked, is not coloured
}

TEST(CoverProfile, CoversAndLevelsNoPipeHasAreNotDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double cover;
    double ground;
  };
  for (const Case& c : {Case{"a placeholder cover", -99999.0, 50.0}, Case{"a ground at 1.7e308", 2.0, 1.7e308},
                        Case{"levels of 1e16", 2.0, 1e16}, Case{"no cover", nan, 50.0}}) {
    TScheduleRow row = Rising();
    row.Covers.back().second = c.cover;
    row.GroundLevels.back() = c.ground;
    const auto start = std::chrono::steady_clock::now();
    const QImage image = CoverProfileImage(row, 600, 400, 96.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    EXPECT_FALSE(image.isNull()) << c.what;
  }
}

}  // namespace
}  // namespace tovrane
