// The chart of the fill-height table: the heights below the recommended
// minimum height of fill stand out as a band, and only those.
#include <gtest/gtest.h>

#include <QImage>

#include "FillHeightChart.h"
#include "sheets/FillHeightTable.h"

namespace tovrane {
namespace {

// A 1200 pipe on HS2 from 0.100 m to 1.000 m of fill; the cells under 0.150 m
// marked as a trench under road vehicles marks them.
TFillTable ShallowTable(bool marked) {
  TFillTable table;
  table.Heights = {0.1, 0.125, 0.15, 0.2, 0.4, 0.6, 0.8, 1.0};
  table.Columns = {{"HS2", 5, 2.5}};
  const double tc[] = {92.0, 80.0, 70.0, 60.0, 45.0, 40.0, 38.0, 38.0};
  for (std::size_t r = 0; r < table.Heights.size(); ++r) {
    TFillTableCell cell;
    cell.State = TFillTableCell::TState::Class;
    cell.PipeLoadClass = 3;
    cell.Tc = tc[r];
    cell.Controlling = "W80(AS/NZS3725)";
    cell.RecommendedFill = 0.15;
    cell.BelowRecommendedFill = marked && table.Heights[r] < 0.15;
    table.Cells.push_back({cell});
  }
  return table;
}

TEST(FillHeightChart, HeightsBelowTheRecommendedFillAreABand) {
  const QImage plain = FillHeightChartImage(ShallowTable(false), 1200, 900, 600, 96.0);
  const QImage marked = FillHeightChartImage(ShallowTable(true), 1200, 900, 600, 96.0);
  const QColor band = FillTableBelowRecommendedColour();
  // Pixels of the band's colour, in the left and the right half of the picture.
  const auto count = [&band](const QImage& image, int from, int to) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = from; x < to; ++x) n += image.pixelColor(x, y) == band ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(count(plain, 0, plain.width()), 0);
  // From 0.100 m to 0.150 m: a twentieth of the plot's 0.9 m, so roughly 40 pixels wide and
  // most of the plot high; nowhere near the right half.
  EXPECT_GT(count(marked, 0, marked.width() / 2), 40 * 200);
  EXPECT_EQ(count(marked, marked.width() / 2, marked.width()), 0);
}

}  // namespace
}  // namespace tovrane
