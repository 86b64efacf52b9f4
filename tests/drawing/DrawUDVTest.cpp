// The wheel layout of a vehicle: where each axle and wheel lands for the
// scale the picture allows, both sides of the centre line, and the
// highlighted axle and wheel in blue.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "DrawUDV.h"
#include "vlib/VLibManager.h"
#include "vlib/VLibVehicle.h"

namespace tovrane {
namespace {

bool Black(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }
bool Blue(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(0, 0, 255); }

bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != QColor(Qt::white)) return false;
    }
  }
  return true;
}

TEST(WheelLayoutTest, OneAxleAtTwoScales) {
  // One axle (spacing 0) with a pair of 500 mm wide, 200 mm long wheels at
  // 2000 mm centres: 200 mm long and 2500 mm wide overall.
  TVLibVehicle vehicle;
  vehicle.AddAxle(0.0, 160.0).AddWheel(500.0, 200.0, 2000.0);
  struct TCase {
    int Width, Height;
    int AxleX, WheelNear, WheelFar, HalfLength;
  };
  // 400 x 300: s = min(391 / 200, 291 / 2500) = 0.1164; first axle at
  // 400 - (401 - 23) / 2 - 12 = 199; wheels from round(750 s) = 87 to
  // round(1250 s) = 146 either side of y 150, round(100 s) = 12 along.
  // 300 x 600: s = min(291 / 200, 591 / 2500) = 0.2364; axle at
  // 300 - (301 - 47) / 2 - 24 = 149; wheels from 177 to 296 about y 300, 24 along.
  const TCase cases[] = {{400, 300, 199, 87, 146, 12}, {300, 600, 149, 177, 296, 24}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    const QImage image = TUdvDiagram::Render(&vehicle, c.Width, c.Height);
    const int centre = c.Height / 2;
    for (int side : {-1, 1}) {
      const int middle = centre + side * (c.WheelNear + c.WheelFar) / 2;
      EXPECT_TRUE(Black(image, c.AxleX, middle));
      EXPECT_TRUE(Black(image, c.AxleX - c.HalfLength + 1, middle));
      EXPECT_TRUE(Black(image, c.AxleX + c.HalfLength - 1, middle));
      EXPECT_FALSE(Black(image, c.AxleX - c.HalfLength - 2, middle));
      EXPECT_FALSE(Black(image, c.AxleX + c.HalfLength + 2, middle));
      EXPECT_TRUE(Black(image, c.AxleX + 3, centre + side * (c.WheelNear + 1)));
      EXPECT_FALSE(Black(image, c.AxleX + 3, centre + side * (c.WheelNear - 2)));
      EXPECT_FALSE(Black(image, c.AxleX + 3, centre + side * (c.WheelFar + 2)));
    }
    // The axle line across, between the wheels.
    EXPECT_TRUE(Black(image, c.AxleX, centre + c.WheelNear / 2));
  }
}

TEST(WheelLayoutTest, TheEditedAxleAndWheelInBlue) {
  // Two axles 3000 mm apart, each with a single centre wheel (G = 0) and a pair.
  TVLibVehicle vehicle;
  TVLibAxle& front = vehicle.AddAxle(0.0, 100.0);
  front.AddWheel(400.0, 200.0, 0.0);
  front.AddWheel(400.0, 200.0, 1800.0);
  vehicle.AddAxle(3000.0, 100.0).AddWheel(400.0, 200.0, 1800.0);
  const QImage plain = TUdvDiagram::Render(&vehicle, 500, 250);
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) ASSERT_FALSE(Blue(plain, x, y)) << x << "," << y;
  }
  const QRect rect(0, 0, 500, 250);
  const auto p = TUdvDiagram::Placement(rect, vehicle);
  const QImage edited = TUdvDiagram::Render(&vehicle, 500, 250, 0, 0);
  // The centre wheel of the first axle sits on the centre line, the rear
  // axle's wheels stay black.
  EXPECT_TRUE(Blue(edited, p.FirstAxleX + 2, p.CentreY + 2));
  const int rearX = p.FirstAxleX - static_cast<int>(std::lround(p.Scale * 3000.0));
  const int pairY = p.CentreY + static_cast<int>(std::lround(p.Scale * 900.0));
  EXPECT_TRUE(Black(edited, rearX + 2, pairY));
  EXPECT_TRUE(Black(edited, p.FirstAxleX + 2, pairY));  // the first axle's pair is another wheel
}

TEST(WheelLayoutTest, TheTravelArrowKeepsClearOfLongVehicles) {
  // Long vehicles take their scale from the width: their front axle ran under
  // the travel arrowhead (its tip 10 px, its barbs 40 px in from the right
  // edge, 15 px either side of the centre line). No wheel or axle (black)
  // comes within 3 px of it; the vehicle stays centred and still spans the
  // width but for the arrowhead's room, 45 px, at either end.
  TVLibManager& library = TVLibManager::GetInstance();
  library.LoadSystemLibrary(std::filesystem::path(TOVRANE_BIN_DIR) / "System.vlb");
  for (const char* id : {"HLP400", "M1600(AS/NZS3725)", "T44(AUSTROADS)", "300LA"}) {
    const TVLibVehicle* vehicle = library.GetVehicleDetails(id);
    ASSERT_NE(vehicle, nullptr) << id;
    for (const QSize size : {QSize(292, 146), QSize(600, 300)}) {
      SCOPED_TRACE(std::string(id) + " " + std::to_string(size.width()));
      const QImage image = TUdvDiagram::Render(vehicle, size.width(), size.height());
      const int edge = size.width(), centre = size.height() / 2;
      for (int y = centre - 18; y <= centre + 18; ++y) {
        for (int x = edge - 43; x <= edge - 7; ++x) ASSERT_FALSE(Black(image, x, y)) << x << "," << y;
      }
      // The arrowhead is drawn (grey) and the vehicle's black extent.
      EXPECT_NE(image.pixelColor(edge - 10, centre), QColor(Qt::white));
      int first = size.width(), last = -1;
      for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
          if (Black(image, x, y)) {
            first = std::min(first, x);
            last = std::max(last, x);
          }
        }
      }
      EXPECT_LE(std::abs((first + last + 1) - size.width()), 3) << first << " " << last;
      EXPECT_GE(last - first + 1, size.width() - 2 * 45 - 2) << first << " " << last;
    }
  }
}

TEST(WheelLayoutTest, NoAxlesLeaveAWhiteRectangle) {
  TVLibVehicle empty;
  EXPECT_TRUE(AllWhite(TUdvDiagram::Render(&empty, 120, 80)));
  EXPECT_TRUE(AllWhite(TUdvDiagram::Render(nullptr, 120, 80)));
}

}  // namespace
}  // namespace tovrane
