// Windows kept inside the work area of their screen, and a window placed
// beside the one it serves.
#include "util/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace tovrane {
namespace {

TEST(ScreenPlacement, AWindowIsMovedIntoTheAreaThenShrunk) {
  // A 1600 x 1000 screen at a scale of 1.5 is 1067 x 667 pixels of the
  // program's; with a 27 pixel panel at the top its work area is 1067 x 640.
  const TScreenRect area{0, 27, 1067, 640};
  struct TCase {
    TScreenRect Window;
    TScreenRect Expected;
  };
  const TCase cases[] = {
      {{100, 80, 884, 500}, {100, 80, 884, 500}},    // inside: left alone
      {{450, 300, 884, 500}, {183, 167, 884, 500}},  // past the right and bottom: 1067 - 884, 667 - 500
      {{-40, 0, 884, 500}, {0, 27, 884, 500}},       // past the left and under the panel
      {{300, 200, 1200, 900}, {0, 27, 1067, 640}},   // saved at scale 1: moved, then shrunk to the area
      {{300, 200, 900, 700}, {167, 27, 900, 640}},   // only too tall: 1067 - 900 across
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FitIntoArea(c.Window, area), c.Expected) << c.Window.Left << "," << c.Window.Top;
  }
  // Another screen's area, right of the first: the origin counts.
  EXPECT_EQ(FitIntoArea({1280 + 1700, 50, 1000, 700}, {1280, 0, 1920, 1080}), (TScreenRect{1280 + 920, 50, 1000, 700}));
}

TEST(ScreenPlacement, AHelperGoesBesideItsOwner) {
  const TScreenRect area{0, 0, 1920, 1040};
  struct TCase {
    TScreenRect Owner;
    TScreenRect Expected;  // of a 720 x 560 window
  };
  const TCase cases[] = {
      {{100, 60, 884, 662}, {984, 60, 720, 560}},     // right of the owner: 100 + 884
      {{1000, 60, 884, 662}, {280, 60, 720, 560}},    // no room right: left of it, 1000 - 720
      {{400, 60, 1200, 700}, {1200, 60, 720, 560}},   // room on neither side: against the right edge
      {{100, 700, 884, 300}, {984, 480, 720, 560}},   // level with the owner, lifted into the area
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PlaceBeside(c.Owner, 720, 560, area), c.Expected) << c.Owner.Left << "," << c.Owner.Top;
  }
}

}  // namespace
}  // namespace tovrane
