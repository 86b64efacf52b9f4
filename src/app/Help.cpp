/*
 * Shows HTML help pages from the program's resources in one shared help window, which
 * ShowHelpTopic creates lazily and keeps in a guarded pointer. The first time it is shown, the
 * window is placed beside the window that asked for help. While a modal dialog is open, the help
 * window is reparented to that dialog and is freed again when the dialog finishes.
 * InstallContextHelp binds the help key to a lookup of the "helpTopic" property, starting at the
 * focused control and walking up its parents. HelpTopicUrl maps topic numbers to pages, and any
 * topic without a page falls back to the contents page.
 */
#include "Help.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppStyle.h"
#include "Version.h"
#include "util/ScreenPlacement.h"

// The pages live in the library's resources, which a static library must
// register itself.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace tovrane::app {

namespace {

QPointer<THelpWindow>& Window() {
  // QPointer becomes null when the window deletes itself on close, so the next request builds a
  // new one.
  static QPointer<THelpWindow> window;
  return window;
}

}  // namespace

QUrl HelpTopicUrl(int topic) {
  // A function-local static runs the registration once, before the first page lookup needs the
  // resources.
  static const bool registered = (InitHelpResources(), true);
  (void)registered;
  const QString page = QStringLiteral(":/help/%1.html").arg(topic);
  // A topic of zero or less, or one with no page, gives the contents page instead.
  if (topic > 0 && QFile::exists(page)) return QUrl(QStringLiteral("qrc") + page);
  return QUrl(QStringLiteral("qrc:/help/%1.html").arg(HelpTopic::Contents));
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("%1 Help").arg(QString::fromUtf8(version::ProductName)));
  setAttribute(Qt::WA_DeleteOnClose);
  // Help never keeps the program running once its main window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbHelp"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FBrowser = new QTextBrowser(this);
  FBrowser->setObjectName(QStringLiteral("hbContent"));
  FBrowser->setOpenExternalLinks(true);

  QAction* contents = bar->addAction(QStringLiteral("&Contents"));
  contents->setObjectName(QStringLiteral("actContents"));
  contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  connect(contents, &QAction::triggered, this, [this] { ShowTopic(HelpTopic::Contents); });
  QAction* back = bar->addAction(QStringLiteral("&Back"));
  back->setObjectName(QStringLiteral("actBack"));
  back->setShortcut(QKeySequence::Back);
  back->setEnabled(false);
  connect(back, &QAction::triggered, FBrowser, &QTextBrowser::backward);
  // Back and Forward are enabled only while the browser's history allows them.
  connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  QAction* forward = bar->addAction(QStringLiteral("&Forward"));
  forward->setObjectName(QStringLiteral("actForward"));
  forward->setShortcut(QKeySequence::Forward);
  forward->setEnabled(false);
  connect(forward, &QAction::triggered, FBrowser, &QTextBrowser::forward);
  connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  // Esc closes the help, as it closes the program's dialogs.
  auto* close = new QAction(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("actCloseHelp"));
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  // Esc closes the help only while the help window itself is active, not the window that asked for
  // it.
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
  FBack = qobject_cast<QToolButton*>(bar->widgetForAction(back));
  FForward = qobject_cast<QToolButton*>(bar->widgetForAction(forward));
  connect(FBrowser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = FBrowser->documentTitle();
    const QString help = QStringLiteral("%1 Help").arg(QString::fromUtf8(version::ProductName));
    // A page whose own title names the help already is not named twice.
    setWindowTitle(title.isEmpty() ? help : title.startsWith(help) ? title : help + QStringLiteral(" - ") + title);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(FBrowser);
  resize(720, 560);
}

void THelpWindow::ShowTopic(int topic) { FBrowser->setSource(HelpTopicUrl(topic)); }

namespace {

// The window help is asked from: the modal window open, else the active
// window, else the first window shown.
QWidget* HelpOwner(const QWidget* help) {
  // The help window itself is skipped at each step, or it would be placed beside itself.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != help) return modal;
  if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != help) return active;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Tooltips and popups are top-level widgets too, but nothing should be placed beside them.
    if (w != help && w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup) return w;
  }
  return nullptr;
}

// Opens beside its owner rather than in a corner of the screen, inside the
// screen's work area.
void PlaceBesideOwner(THelpWindow& help) {
  const QWidget* owner = HelpOwner(&help);
  if (owner == nullptr || owner->screen() == nullptr) return;
  const QRect frame = owner->frameGeometry();
  const QRect area = owner->screen()->availableGeometry();
  // The frame margins are added because PlaceBeside works with whole frames, as in KeepOnScreen.
  const QSize margins = help.frameGeometry().size() - help.size();
  const TScreenRect placed =
      PlaceBeside({frame.left(), frame.top(), frame.width(), frame.height()}, help.width() + margins.width(),
                  help.height() + margins.height(), {area.left(), area.top(), area.width(), area.height()});
  help.move(placed.Left, placed.Top);
}

}  // namespace

void ShowHelpTopic(int topic) {
  auto& window = Window();
  if (window.isNull()) window = new THelpWindow();
  // An already visible window stays where it is, so a new topic does not move it.
  if (!window->isVisible()) PlaceBesideOwner(*window);
  // A modal window blocks every window but its own: while one is open the
  // help window becomes its child, and free again when it closes.
  QWidget* modal = QApplication::activeModalWidget();
  // The parent check avoids reparenting again and connecting a second finished handler while the
  // same dialog is still open.
  if (modal != nullptr && modal != window && window->parentWidget() != modal) {
    window->setParent(modal, Qt::Window);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      // setParent hides a widget, so the visibility is captured first and restored afterwards; the
      // single-shot connection fires once, and with the help as its context it is dropped if the
      // help is deleted first.
      QObject::connect(dialog, &QDialog::finished, window, [help = window.data()] {
        const bool shown = help->isVisible();
        help->setParent(nullptr, Qt::Window);
        if (shown) help->show();
      }, Qt::SingleShotConnection);
    }
  }
  window->ShowTopic(topic);
  window->show();
  window->raise();
  window->activateWindow();
}

void InstallContextHelp(QWidget* window, int fallbackTopic) {
  auto* help = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(help, &QShortcut::activated, window, [fallbackTopic] {
    // A widget without the property reads as 0, so the search climbs on to its parent.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
      const int topic = w->property("helpTopic").toInt();
      if (topic != 0) {
        ShowHelpTopic(topic);
        return;
      }
    }
    // Reached when neither the focus widget nor any of its parents has a topic, or when nothing
    // has the focus.
    ShowHelpTopic(fallbackTopic);
  });
}

// Null after the window has closed, because it deletes itself on close.
THelpWindow* HelpWindow() { return Window().data(); }

}  // namespace tovrane::app
