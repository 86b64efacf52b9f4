// The window placement keeper: where a window is restored to, and what is
// recorded for a normal and for a maximised window.
#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "FormInfo.h"
#include "IniSettings.h"

namespace tovrane::test {
namespace {

using app::TQxFormInfo;

TEST(FormInfoTest, RestorePlacesTheWindowOnItsMonitor) {
  const QRect monitor = QGuiApplication::screens().first()->geometry();
  struct TCase {
    int Monitor, Left, Top;
    bool CentredX, CentredY;
  };
  const TCase cases[] = {
      {0, 40, 30, false, false},
      {7, 40, 30, false, false},               // no monitor 7: the first one
      {-1, -5, 30, true, false},               // left off the monitor: centred across
      {0, 40, monitor.height(), false, true},  // top off the monitor: centred down
      {0, monitor.width(), -1, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Monitor << " " << c.Left << " " << c.Top);
    QWidget window;
    TQxFormInfo keeper(&window);
    keeper.Monitor = c.Monitor;
    keeper.Left = c.Left;
    keeper.Top = c.Top;
    keeper.Width = 320;
    keeper.Height = 240;
    keeper.Restore();
    // Restored before it is first shown, as at start-up: centred by its size
    // (the frame is not known yet).
    const QSize frame = window.size();
    window.show();
    EXPECT_EQ(window.size(), QSize(320, 240));
    EXPECT_EQ(window.pos().x(), monitor.left() + (c.CentredX ? (monitor.width() - frame.width()) / 2 : c.Left));
    EXPECT_EQ(window.pos().y(), monitor.top() + (c.CentredY ? (monitor.height() - frame.height()) / 2 : c.Top));
  }

  // A size of -1 is not applied (the main window centres itself then).
  QWidget window;
  window.resize(500, 400);
  TQxFormInfo keeper(&window);
  keeper.Restore();
  EXPECT_EQ(window.size(), QSize(500, 400));
}

TEST(FormInfoTest, AWindowLargerThanItsScreenIsShrunkBelowItsDesignedMinimum) {
  // The main window is designed at 884 x 662 at least; on a screen smaller
  // than that (or at a larger display scale) it still fits, whole.
  QScreen* screen = QGuiApplication::screens().first();
  const QRect area = screen->availableGeometry();
  ASSERT_LT(area.width(), 884) << "the test needs a screen smaller than the window";
  QWidget window;
  window.setMinimumSize(884, 662);
  window.resize(884, 662);
  window.move(200, 100);
  app::KeepOnScreen(window, *screen);
  // Shrunk across to the screen's width and moved to its left edge; moved up
  // only as far as its height needs.
  const int height = std::min(area.height(), 662);
  const int top = std::clamp(100, area.top(), area.top() + area.height() - height);
  EXPECT_EQ(QRect(window.pos(), window.size()), QRect(area.left(), top, area.width(), height));
  EXPECT_EQ(window.minimumSize(), window.size().boundedTo(QSize(884, 662)));
}

TEST(FormInfoTest, SaveRecordsTheNormalBoundsOfAMaximisedWindow) {
  QWidget window;
  TQxFormInfo keeper(&window);
  keeper.SetEnabled(true);
  window.move(40, 30);
  window.resize(320, 240);
  window.show();
  QTest::qWait(20);

  keeper.Save();
  EXPECT_EQ(std::tie(keeper.Monitor, keeper.Left, keeper.Top, keeper.Width, keeper.Height, keeper.Maximised),
            std::make_tuple(0, 40, 30, 320, 240, false));

  window.showMaximized();
  QTest::qWait(20);
  ASSERT_TRUE(window.isMaximized());
  ASSERT_NE(window.size(), QSize(320, 240)) << "the platform did not maximise the window";
  keeper.Save();
  EXPECT_EQ(std::tie(keeper.Left, keeper.Top, keeper.Width, keeper.Height, keeper.Maximised),
            std::make_tuple(40, 30, 320, 240, true));

  // Written to the settings and restored into a new window: maximised again,
  // with the normal bounds kept for un-maximising.
  app::TIniSettingsFormInfo stored;
  keeper.WriteTo(stored);
  EXPECT_TRUE(stored.Maximised);
  QWidget next;
  TQxFormInfo restorer(&next);
  restorer.ReadFrom(stored);
  restorer.Restore();
  EXPECT_EQ(restorer.RestoreBounds(), QRect(40, 30, 320, 240));
  EXPECT_TRUE(next.windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace tovrane::test
