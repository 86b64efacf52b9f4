// The message box: captions and icons by kind, the buttons in their order
// with their results, the default button and what Enter and Escape answer,
// and a layout that keeps the buttons on the screen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>

#include "AppTestSupport.h"
#include "Help.h"
#include "MessageBox.h"

namespace tovrane::test {
namespace {

using app::TMessageForm;

std::vector<std::string> ButtonNames(const TMessageForm& form) {
  std::vector<std::pair<int, std::string>> buttons;
  for (const QPushButton* b : form.findChildren<QPushButton*>()) buttons.emplace_back(b->x(), b->objectName().toStdString());
  std::sort(buttons.begin(), buttons.end());
  std::vector<std::string> names;
  for (const auto& b : buttons) names.push_back(b.second);
  return names;
}

TEST(MessageBoxTest, KindsAndButtonsWithTheirResults) {
  struct TCase {
    TMessageBoxKind Kind;
    TMessageButtons Buttons;
    TMessageButton Asked;
    const char* Caption;
    bool Icon;
    std::vector<std::string> Names;
    const char* Default;
    int Enter, Escape;
  };
  const TCase cases[] = {
      {TMessageBoxKind::Warning, mbOK, mbNone, "Warning", true, {"bbOk"}, "bbOk", 1, 1},
      {TMessageBoxKind::Error, mbOK, mbOK, "Error", true, {"bbOk"}, "bbOk", 1, 1},
      {TMessageBoxKind::Information, mbOK | mbCancel, mbCancel, "Information", true, {"bbOk", "bbCancel"}, "bbCancel", 2, 2},
      // The asked default is not in the set: OK, else Yes.
      {TMessageBoxKind::Confirm, mbYes | mbNo, mbOK, "Confirm", true, {"bbYes", "bbNo"}, "bbYes", 6, 7},
      {TMessageBoxKind::Confirm, mbYes | mbNo | mbCancel, mbNo, "Confirm", true, {"bbYes", "bbNo", "bbCancel"}, "bbNo", 7, 2},
      // Neither OK nor Yes: Retry; Escape answers OK even without the button.
      {TMessageBoxKind::Plain, mbAbort | mbRetry | mbIgnore, mbNone, "", false, {"bbAbort", "bbRetry", "bbIgnore"}, "bbRetry", 4, 1},
      {TMessageBoxKind::Warning, mbYes | mbNo | mbAll | mbNoToAll | mbYesToAll | mbClose, mbYesToAll, "Warning", true,
       {"bbYes", "bbNo", "bbAll", "bbNoToAll", "bbYesToAll", "bbClose"}, "bbYesToAll", 10, 7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption + std::string(" ") + c.Default);
    TMessageForm form("The message.", c.Kind, c.Buttons, c.Asked, 0);
    EXPECT_EQ(form.windowTitle().toStdString(), c.Caption);
    EXPECT_EQ(form.findChild<QLabel*>("imgIcon") != nullptr, c.Icon);
    EXPECT_EQ(ButtonNames(form), c.Names);
    auto* def = form.findChild<QPushButton*>(c.Default);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->isDefault());
    EXPECT_EQ(form.DefaultResult(), c.Enter);

    // Through the seam, as the program shows it: Enter presses the default
    // button, Escape answers its own result.
    for (const auto& [key, expected] : {std::pair{Qt::Key_Return, c.Enter}, std::pair{Qt::Key_Escape, c.Escape}}) {
      app::TModalAnswererScope answer([key = key](QDialog& dialog) {
        QTest::keyClick(&dialog, key);
        return dialog.result();
      });
      TMessageForm shown("The message.", c.Kind, c.Buttons, c.Asked, 0);
      EXPECT_EQ(app::ExecModal(shown), expected) << (key == Qt::Key_Escape ? "Escape" : "Enter");
    }
  }
}

TEST(MessageBoxTest, EveryButtonAnswersItsResult) {
  const std::pair<const char*, int> buttons[] = {{"bbYes", 6}, {"bbNo", 7}, {"bbOk", 1}, {"bbCancel", 2},
                                                 {"bbAbort", 3}, {"bbRetry", 4}, {"bbIgnore", 5}, {"bbAll", 8},
                                                 {"bbNoToAll", 9}, {"bbYesToAll", 10}, {"bbClose", 0}};
  for (const auto& [name, result] : buttons) {
    TModalScript script;
    script.Click(name);
    EXPECT_EQ(app::MessageDlg("Which?", TMessageBoxKind::Confirm, 0xFFF & ~unsigned(mbHelp)), result) << name;
  }
}

TEST(MessageBoxTest, HelpOpensTheTopicWithoutClosing) {
  TModalScript script;
  script.Then([](QDialog& dialog) {
    TModalScript::ClickIn(dialog, "bbHelp");
    EXPECT_TRUE(dialog.isVisible());
    // A modal window blocks all windows but its own: the help window is its
    // child while it is open, so it can be read and used.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_EQ(app::HelpWindow()->parentWidget(), &dialog);
    EXPECT_TRUE(app::HelpWindow()->isVisible());
    return TModalScript::ClickIn(dialog, "bbOk");
  });
  EXPECT_EQ(app::MessageDlg("Help?", TMessageBoxKind::Information, mbOK | mbHelp, mbOK, 1090), 1);
  ASSERT_NE(app::HelpWindow(), nullptr);
  EXPECT_EQ(app::HelpWindow()->parentWidget(), nullptr);  // free again, still open
  EXPECT_TRUE(app::HelpWindow()->isVisible());
  EXPECT_EQ(app::HelpWindow()->Browser()->source().toString(), "qrc:/help/1090.html");
  app::HelpWindow()->close();
}

TEST(MessageBoxTest, EnterPressesTheFocusedButtonAndLineBreaksOfTheCoreAreKept) {
  // Yes is the default, but Enter on a focused No answers No.
  app::TModalAnswererScope answer([](QDialog& dialog) {
    auto* no = dialog.findChild<QPushButton*>("bbNo");
    no->setFocus();
    QTest::keyClick(no, Qt::Key_Return);
    return dialog.result();
  });
  EXPECT_EQ(app::Question("Do you want to delete the selected design?"), ModalResult::No);

  // The core separates paragraphs with "\r\r" (and "\r\n").
  TMessageForm form("The user vehicle library failed to load.\r\r/home/u/User.vlb\r\nLast.", TMessageBoxKind::Error,
                    mbOK, mbOK, 0);
  EXPECT_EQ(form.Text(), "The user vehicle library failed to load.\n\n/home/u/User.vlb\nLast.");
  EXPECT_GE(form.findChild<QWidget*>("lblMessage")->height(), 4 * QFontMetrics(form.font()).height());
}

TEST(MessageBoxTest, LayoutKeepsTextAndButtonsOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Buttons of 75 x 25 pixels, 88 apart, centred under the text.
  TMessageForm three("Short.", TMessageBoxKind::Confirm, mbYes | mbNo | mbCancel, mbYes, 0);
  const auto yes = three.findChild<QPushButton*>("bbYes")->geometry();
  const auto cancel = three.findChild<QPushButton*>("bbCancel")->geometry();
  EXPECT_EQ(yes.size(), QSize(75, 25));
  EXPECT_EQ(cancel.left() - yes.left(), 2 * 88);
  EXPECT_NEAR(yes.left() + cancel.right(), three.width() - 1, 1);

  // A long sentence wraps at half the screen width; a word longer than a
  // line (a path) is broken rather than clipped.
  const QString words = QString("The selected design cannot be printed until it is checked. ").repeated(20);
  TMessageForm wrapped(words + QString("x").repeated(400), TMessageBoxKind::Warning, mbOK, mbOK, 0);
  const QWidget* text = wrapped.findChild<QWidget*>("lblMessage");
  ASSERT_NE(text, nullptr);
  EXPECT_LE(text->width(), screen.width() / 2);
  EXPECT_GT(text->height(), 5 * QFontMetrics(wrapped.font()).height());
  EXPECT_LE(wrapped.height(), screen.height());

  // A message taller than the screen scrolls; the buttons stay on it.
  TMessageForm tall(QString("A line.\n").repeated(2000), TMessageBoxKind::Error, mbOK, mbOK, 0);
  EXPECT_NE(tall.findChild<QScrollArea*>("sbMessage"), nullptr);
  EXPECT_LE(tall.height(), screen.height());
  EXPECT_LE(tall.findChild<QPushButton*>("bbOk")->geometry().bottom(), tall.height());
}

TEST(MessageBoxTest, CoreMessagesReachTheMessageBox) {
  app::TMessageBoxUserMessages receiver;
  TUserMessagesScope scope(&receiver);
  TModalScript script;
  script.Click("bbOk");
  ShowUserMessage(TMessageKind::Warning, "The project was repaired.");
  EXPECT_EQ(script.Captions, std::vector<std::string>{"Warning"});
  EXPECT_EQ(script.Messages, std::vector<std::string>{"The project was repaired."});
}

}  // namespace
}  // namespace tovrane::test
