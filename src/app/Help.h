// The program's help: short HTML pages keyed by topic number, kept in the
// program's resources and shown in one help window with contents, back and
// forward. An unknown topic shows the contents page.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace tovrane::app {

// The page of a topic (":/help/<topic>.html"), or the contents page when the
// topic has none.
QUrl HelpTopicUrl(int topic);

class THelpWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  void ShowTopic(int topic);
  QTextBrowser* Browser() const { return FBrowser; }

 private:
  QTextBrowser* FBrowser;
  QToolButton* FBack;
  QToolButton* FForward;
};

// Opens (or raises) the help window at the topic.
void ShowHelpTopic(int topic);

// F1 in the window opens the help topic of the control with the focus (the
// "helpTopic" property of it or of the nearest parent that has one), else
// the fallback topic.
void InstallContextHelp(QWidget* window, int fallbackTopic);

// The help window when it has been opened, else null (tests).
THelpWindow* HelpWindow();

}  // namespace tovrane::app
