// The construction-load graph of the sample culvert's vehicles: the range of
// the fill axis, the figures, and the axes, bars and lines found by their
// pixels.
#include <gtest/gtest.h>

#include <QImage>

#include "ConstructionGraph.h"
#include "ConstructionProject.h"
#include "TestSupport.h"
#include "calc/ConstructionGraph.h"

namespace tovrane::test {
namespace {

TEST(ConstructionGraphRange, TheFillAxisRunsToTheFirstRangeBeyondTheFill) {
  const std::pair<double, double> cases[] = {{0.5, 1}, {1.0, 2}, {2.0, 3}, {2.9995, 5} /* 3.000 to the millimetre */, {3.0, 5},
                                             {20.0, 30}, {49.9, 50}, {50.0, 50}, {60.0, 50}};
  for (const auto& [fill, range] : cases) EXPECT_EQ(GraphMaxFill(fill), range) << fill;
}

class ConstructionGraphTest : public TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    const auto file = FFolder / "construction.ppr";
    ASSERT_TRUE(WriteConstructionProject(file));
    ASSERT_EQ(FProject.Open(file), ProjectResult::Ok);
    FDesign = FProject.Design(0);
    ASSERT_EQ(FDesign.NumConstructionVehicles(), 3u);
  }
  TProject FProject;
  TDesign FDesign;
};

TEST_F(ConstructionGraphTest, TheFiguresAreTheCalculatorsAndTheAxisCoversThem) {
  const TGraphSeries s = ConstructionGraphSeries(FDesign, 0, 3.0, 101);
  ASSERT_EQ(s.Fill.size(), 101u);
  EXPECT_DOUBLE_EQ(s.Fill.front(), 0.15);
  EXPECT_DOUBLE_EQ(s.Fill.back(), 3.0);
  // Class 2 at DN 1200: the proof load of the selected class (the analysis's 46.0 kN/m).
  EXPECT_NEAR(s.ProofLoad, 46.0, 0.05);
  EXPECT_EQ(std::fmod(s.YMax, 10.0), 0.0);
  EXPECT_GE(s.YMax, s.ProofLoad * 1.1);
  for (std::size_t c = 0; c < s.Fill.size(); ++c) {
    EXPECT_GE(s.Combined[c], s.Earth[c] - 1e-9) << s.Fill[c];  // the vehicle adds to the earth load
    if (c > 0) {
      EXPECT_GE(s.Earth[c], s.Earth[c - 1] - 1e-9);  // earth load grows with the fill
    }
  }
  // Earth load at 1.5 m (column 27 of 58 at 0.05 m steps): the embankment load governs the trench
  // load (Ct = 0.750 gives 50.20 kN/m); with Kmu = 0.11 it is 46.53 kN/m, over the bedding factor
  // 2.5 that is 18.61 kN/m.
  const TGraphSeries steps = ConstructionGraphSeries(FDesign, 0, 3.0, 58);
  ASSERT_NEAR(steps.Fill[27], 1.5, 1e-9);
  EXPECT_NEAR(steps.Earth[27], 18.61, 0.02);
  // The roller's peak at shallow fill (about 94 kN/m) sets the top of the load axis:
  // 1.1 x peak rounded up to 10 kN/m is 110, above 1.1 x the proof load.
  const TGraphSeries roller = ConstructionGraphSeries(FDesign, 1, 3.0, 101);
  const double peak = *std::max_element(roller.Combined.begin(), roller.Combined.begin() + 17);  // to 0.6 m
  EXPECT_GT(peak * 1.1, roller.ProofLoad * 1.1);
  EXPECT_EQ(roller.YMax, std::ceil(peak * 1.1 / 10.0) * 10.0);
  EXPECT_EQ(roller.YMax, 110.0);
  // At a fill inside a stored range the combined load stays below the proof load.
  const TConstructionVehicle& dozer = FDesign.ConstructionVehicle(0);
  ASSERT_GT(dozer.NumFillRanges(), 0u);
  const double mid = (dozer.FillRange(0).Lower() + dozer.FillRange(0).Upper()) / 2.0;
  const auto at = std::min_element(s.Fill.begin(), s.Fill.end(),
                                   [mid](double a, double b) { return std::fabs(a - mid) < std::fabs(b - mid); });
  EXPECT_LE(s.Combined[static_cast<std::size_t>(at - s.Fill.begin())], s.ProofLoad + 0.5);
}

TEST_F(ConstructionGraphTest, AxesBarsAndLinesAreWhereTheFiguresPutThem) {
  const QImage image = ConstructionLoadGraphImage(FDesign, 0, 3.0, 900, 500, 96);
  const auto count = [&](QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += QColor(image.pixel(x, y)) == colour;
    }
    return n;
  };
  // Bars up to the design fill (1.5 m of 3.0): allowed or not, they fill part of the plot.
  const int good = count(GetGraphColour(gcGoodFillRange));
  const int bad = count(GetGraphColour(gcBadFillRange));
  EXPECT_GT(good + bad, 1000);
  EXPECT_GT(count(GetGraphColour(gcProofLoad)), 300);   // the proof load line across the plot
  EXPECT_GT(count(GetGraphColour(gcEarthLoad)), 300);   // the earth curve
  // The design fill height: a black vertical line near x at 1.5 m, about half way.
  int darkest = 0, at = 0;
  for (int x = 300; x < 600; ++x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += qGray(image.pixel(x, y)) < 40;
    if (n > darkest) darkest = n, at = x;
  }
  EXPECT_GT(darkest, 250);
  EXPECT_NEAR(at, 450, 40);
  // No bars beyond the design fill height.
  int beyond = 0;
  for (int x = at + 10; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QColor c(image.pixel(x, y));
      beyond += c == GetGraphColour(gcGoodFillRange) || c == GetGraphColour(gcBadFillRange);
    }
  }
  EXPECT_EQ(beyond, 0);
}

TEST_F(ConstructionGraphTest, AVehicleWithoutRangesIsShadedDisallowedOnly) {
  FDesign.ConstructionVehicle(0).ClearFillRanges();
  const QImage image = ConstructionLoadGraphImage(FDesign, 0, 3.0, 900, 500, 96);
  int good = 0, bad = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      good += QColor(image.pixel(x, y)) == GetGraphColour(gcGoodFillRange);
      bad += QColor(image.pixel(x, y)) == GetGraphColour(gcBadFillRange);
    }
  }
  EXPECT_EQ(good, 0);
  EXPECT_GT(bad, 1000);
}

TEST_F(ConstructionGraphTest, SeveralRangesAlternateWithDisallowedBars) {
  // Allowed over 0.300 - 0.700 and 1.000 - 1.400 m of the design's 1.500 m.
  TConstructionVehicle& dozer = FDesign.ConstructionVehicle(0);
  dozer.ClearFillRanges();
  dozer.AddFillRange(0.3, 0.7);
  dozer.AddFillRange(1.0, 1.4);
  const QImage image = ConstructionLoadGraphImage(FDesign, 0, 2.0, 900, 500, 96);
  // The runs of bar columns from left to right: (allowed, width in pixels).
  std::vector<std::pair<bool, int>> runs;
  for (int x = 0; x < image.width(); ++x) {
    int good = 0, bad = 0;
    for (int y = 0; y < image.height(); ++y) {
      good += QColor(image.pixel(x, y)) == GetGraphColour(gcGoodFillRange);
      bad += QColor(image.pixel(x, y)) == GetGraphColour(gcBadFillRange);
    }
    if (good + bad < 20) continue;  // no bar here (the legend has none)
    const bool allowed = good > bad;
    if (runs.empty() || runs.back().first != allowed) runs.emplace_back(allowed, 0);
    ++runs.back().second;
  }
  ASSERT_EQ(runs.size(), 5u);
  const double widths[] = {0.15, 0.4, 0.3, 0.4, 0.1};  // m: 0.15-0.3, 0.3-0.7, 0.7-1.0, 1.0-1.4, 1.4-1.5
  int total = 0;
  for (const auto& run : runs) total += run.second;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    EXPECT_EQ(runs[r].first, r % 2 == 1) << r;
    EXPECT_NEAR(runs[r].second, total * widths[r] / 1.35, 3.0) << r;
  }
}

TEST_F(ConstructionGraphTest, TheSheetHasAPagePerConsideredVehicle) {
  TClgDrawer sheet(TPageDevice::A4(600), FDesign, {FProject.Details(), "construction.ppr"});
  EXPECT_EQ(sheet.TotalPages(), 3);
  EXPECT_EQ(sheet.SheetDevice().Orientation, TPrinterOrientation::poLandscape);
  FDesign.ConstructionVehicle(1).SetConsider(false);
  TClgDrawer fewer(TPageDevice::A4(600), FDesign, {FProject.Details(), "construction.ppr"});
  EXPECT_EQ(fewer.TotalPages(), 2);
  EXPECT_EQ(ConstructionGraphTitle(FDesign, FDesign.ConstructionVehicle(0)),
            "DOZER18T on a 1200mm dia. rubber ring joint Class 2 drainage pipe with HS2 support (BF = 2.5)");
}

}  // namespace
}  // namespace tovrane::test
