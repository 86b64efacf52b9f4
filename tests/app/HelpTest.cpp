// The help window: topics by number, the contents page for an unknown topic,
// back and forward, and links between topics that all lead somewhere.
#include <gtest/gtest.h>

#include <QPointer>

#include <QAction>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

#include "AppStyle.h"
#include "Help.h"

namespace tovrane::test {
namespace {

TEST(HelpTest, TopicsByNumberAndTheContentsForUnknownOnes) {
  EXPECT_EQ(app::HelpTopicUrl(1090).toString(), "qrc:/help/1090.html");
  // Numbers with no page of their own, here zero, negative, 1001 and a very large one, all fall
  // back to the contents page 1000 instead of an empty URL.
  for (int unknown : {0, -5, 1001, 999999}) EXPECT_EQ(app::HelpTopicUrl(unknown).toString(), "qrc:/help/1000.html");

  app::THelpWindow window;
  window.ShowTopic(app::HelpTopic::Preferences);
  EXPECT_FALSE(window.Browser()->toPlainText().isEmpty());
  // The title is kept so that going back can be checked by comparing titles, since both pages have
  // text.
  const QString preferences = window.Browser()->documentTitle();
  window.ShowTopic(app::HelpTopic::About);
  EXPECT_NE(window.Browser()->documentTitle(), preferences);
  auto* back = window.findChild<QAction*>("actBack");
  auto* forward = window.findChild<QAction*>("actForward");
  ASSERT_TRUE(back && forward);
  // Back is only possible because two topics were shown in turn, leaving one entry behind the
  // current page.
  ASSERT_TRUE(back->isEnabled());
  back->trigger();
  EXPECT_EQ(window.Browser()->documentTitle(), preferences);
  EXPECT_TRUE(forward->isEnabled());
  window.findChild<QAction*>("actContents")->trigger();
  EXPECT_EQ(window.Browser()->source().toString(), "qrc:/help/1000.html");
}

TEST(HelpTest, TheHelpWindowOpensBesideItsOwner) {
  QWidget owner;
  owner.setWindowTitle("Owner");
  owner.resize(60, 200);
  owner.move(0, 20);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  // The help window is reached through HelpWindow() rather than created here, so the test checks
  // where ShowHelpTopic itself places it.
  app::ShowHelpTopic(app::HelpTopic::Contents);
  app::THelpWindow* help = app::HelpWindow();
  ASSERT_NE(help, nullptr);
  // Right of the owner, level with it (not in the screen's corner).
  const QRect frame = owner.frameGeometry();
  // QRect::right() is left + width - 1, so adding one puts the help window's corner just past the
  // owner's outer frame.
  EXPECT_EQ(help->pos(), QPoint(frame.right() + 1, frame.top()));
  // Esc closes it, as it closes the dialogs.
  QPointer<app::THelpWindow> watched(help);
  help->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClick(help->Browser(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(watched.isNull() || !watched->isVisible());
  if (!watched.isNull()) watched->close();
}

TEST(HelpTest, EveryTopicOfTheWindowsHasItsOwnPage) {
  using namespace app::HelpTopic;
  // Each named topic must map to the page with its own number; a fallback to 1000 would fail every
  // entry except Contents.
  for (int topic : {Contents, Preferences, DesignName, ExportOptions, ScopeAndLiability, About, MainWindow,
                    MenusAndToolbar, ProjectDetails, Messages, SettingsFile, Printing}) {
    EXPECT_EQ(app::HelpTopicUrl(topic).toString(), QString("qrc:/help/%1.html").arg(topic));
  }
}

TEST(HelpTest, EveryLinkBetweenTopicsLeadsToATopic) {
  (void)app::HelpTopicUrl(1000);  // registers the pages
  // Only links to numbered pages are captured; any other link is not checked.
  const QRegularExpression link(QStringLiteral("href=\"([0-9]+)\\.html\""));
  int pages = 0;
  for (QDirIterator it(QStringLiteral(":/help")); it.hasNext();) {
    const QString page = it.next();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    ++pages;
    for (auto match = link.globalMatch(html); match.hasNext();) {
      const QString target = match.next().captured(1);
      EXPECT_TRUE(QFile::exists(":/help/" + target + ".html")) << page.toStdString() << " links to " << target.toStdString();
    }
  }
  // Finding more than one page shows the resource folder was actually read, so the link checks did
  // not pass on an empty folder.
  EXPECT_GT(pages, 1);
}

}  // namespace
}  // namespace tovrane::test
