/*
 * Builds and runs the message box. TMessageText word-wraps the message and measures it with the
 * same layout routine that later paints it. BuildLayout turns that size, the kind's icon and the
 * buttons picked from MessageButtonTable into fixed geometry: text beside the icon, scrolled when
 * too tall, and a centred row of buttons below. Each button ends the dialog with its table result,
 * except Help, which only opens a topic. MessageDlg runs the form through ExecModal, and the
 * wrappers below it fix the kind and buttons for common cases.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

#include "AppStyle.h"
#include "Help.h"
#include "ModalSeam.h"

namespace tovrane::app {

namespace {

constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// A pitch of 88 with 75-wide buttons leaves a 13-pixel gap between neighbours.
constexpr int ButtonPitch = 88;

// The message, word-wrapped (a word longer than the line is broken anywhere),
// measured and painted by the same layout.
class TMessageText final : public QWidget {
 public:
  // maxWidth is only the wrap limit; the widget takes the width of its widest wrapped line, so a
  // short message gets a narrow box.
  TMessageText(const QString& text, const QFont& font, int maxWidth, QWidget* parent)
      : QWidget(parent), FText(text) {
    setFont(font);
    setObjectName(QStringLiteral("lblMessage"));
    setAccessibleName(text);
    int width = 0;
    int height = 0;
    Layout(maxWidth, [&](QTextLayout& layout, int) {
      // The natural width of each line is rounded up, and the largest one sets the widget width.
      for (int i = 0; i < layout.lineCount(); ++i) width = std::max(width, qCeil(layout.lineAt(i).naturalTextWidth()));
      height += qCeil(layout.boundingRect().height());
    });
    // These floors give an empty or blank message at least 1 pixel of width and one font line of
    // height.
    FSize = QSize(std::max(width, 1), std::max(height, QFontMetrics(font).height()));
    setFixedSize(FSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The layout runs again at the width measured in the constructor, which every line fits, and
    // each paragraph is drawn at its running top offset.
    Layout(FSize.width(), [&](QTextLayout& layout, int top) { layout.draw(&painter, QPointF(0, top)); });
  }

 private:
  // Each '\n' paragraph is laid out on its own and passed to use with its top offset. The next
  // paragraph starts below this one's line heights, rounded up.
  template <typename F>
  void Layout(int width, F&& use) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int top = 0;
    for (const QString& paragraph : FText.split(QLatin1Char('\n'))) {
      QTextLayout layout(paragraph, font());
      layout.setTextOption(option);
      layout.beginLayout();
      qreal y = 0;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
      }
      layout.endLayout();
      use(layout, top);
      top += qCeil(y);
    }
  }

  QString FText;
  QSize FSize;
};

// Plain gets a null icon; whether an icon is placed at all is decided by MessageHasIcon.
QIcon KindIcon(TMessageBoxKind kind) {
  QStyle* style = QApplication::style();
  switch (kind) {
    case TMessageBoxKind::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TMessageBoxKind::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TMessageBoxKind::Information: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TMessageBoxKind::Confirm: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TMessageBoxKind::Plain: break;
  }
  return {};
}

}  // namespace

TMessageForm::TMessageForm(const QString& text, TMessageBoxKind kind, TMessageButtons buttons,
                           TMessageButton defaultButton, int helpTopic, QWidget* parent)
    : QDialog(parent), FText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'))), FKind(kind),
      FButtons(buttons), FHelpTopic(helpTopic) {
  setObjectName(QStringLiteral("frmMessage"));
  setWindowTitle(QString::fromUtf8(MessageCaption(kind).data(), static_cast<int>(MessageCaption(kind).size())));
  setFont(DialogFont());
  // A request with no buttons still gets OK, so the dialog can always be closed by a button.
  if (FButtons == mbNone) FButtons = mbOK;
  BuildLayout(defaultButton);
}

void TMessageForm::BuildLayout(TMessageButton defaultButton) {
  const QFontMetrics metrics(font());
  const int charWidth = metrics.averageCharWidth();
  const int charHeight = metrics.height();
  // Margins and gaps scale with the font. With an average char width of 7 and a height of 16:
  // horizontal margin 14, vertical margin 16, icon gap 17, text-to-button gap 20.
  const int horizontalMargin = charWidth * 8 / 4;
  const int verticalMargin = charHeight * 8 / 8;
  const int iconGap = charWidth * 10 / 4;
  const int textGap = charHeight * 10 / 8;

  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  // With no screen to ask, a 1024x768 area is assumed.
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

  // Created without a parent so it can go into a scroll area or be reparented to the dialog. The
  // wrap width is half the screen width, at least 200 (1920 gives 960).
  auto* message = new TMessageText(FText, font(), std::max(available.width() / 2, 200), nullptr);
  QWidget* textArea = message;
  QSize textSize = message->size();
  // The text may use two thirds of the screen height, at least 100; on a 1080-high screen,
  // anything over 720 scrolls.
  const int maxTextHeight = std::max(available.height() * 2 / 3, 100);
  if (textSize.height() > maxTextHeight) {
    // A message taller than the screen scrolls instead of pushing the
    // buttons off it.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbMessage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(message);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width grows by one scroll bar so the vertical bar does not cover wrapped text, and the
    // height is capped at the limit.
    textSize = QSize(textSize.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent), maxTextHeight);
    scroll->setFixedSize(textSize);
    textArea = scroll;
  } else {
    message->setParent(this);
  }

  int textLeft = horizontalMargin;
  int bodyHeight = textSize.height();
  if (MessageHasIcon(FKind)) {
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(KindIcon(FKind).pixmap(IconSize, IconSize));
    icon->setGeometry(horizontalMargin, verticalMargin, IconSize, IconSize);
    textLeft += IconSize + iconGap;
    bodyHeight = std::max(bodyHeight, IconSize);
  }
  textArea->move(textLeft, verticalMargin);

  std::vector<const TMessageButtonInfo*> shown;
  for (const auto& info : MessageButtonTable()) {
    if ((FButtons & info.Button) != 0) shown.push_back(&info);
  }
  const int count = static_cast<int>(shown.size());
  // n buttons take n pitches minus one trailing gap: 2 buttons give 2*88-13 = 163, 3 give 251.
  const int rowWidth = count * ButtonPitch - (ButtonPitch - ButtonWidth);
  // The wider of the icon-plus-text block and the button row. Example: 300 of text beside the icon
  // with a gap of 17 gives 32+17+300 = 349 against 163. With 14 margins the dialog is 377 wide and
  // the row starts at (377-163)/2 = 107.
  const int contentWidth = std::max(textLeft - horizontalMargin + textSize.width(), rowWidth);
  const int width = contentWidth + 2 * horizontalMargin;
  const int buttonTop = verticalMargin + bodyHeight + textGap;
  // The button chosen here is what DefaultResult reports, and the loop below marks it and keeps it
  // for focus.
  FDefaultButton = MessageDefaultButton(FButtons, defaultButton);
  int x = (width - rowWidth) / 2;
  for (const TMessageButtonInfo* info : shown) {
    auto* button = new QPushButton(QString::fromUtf8(info->Caption.data(), static_cast<int>(info->Caption.size())), this);
    button->setObjectName(QStringLiteral("bb") + QString::fromUtf8(info->Name.data(), static_cast<int>(info->Name.size())));
    button->setGeometry(x, buttonTop, ButtonWidth, ButtonHeight);
    // Enter presses the button with the focus, the default one until the
    // focus moves.
    button->setAutoDefault(true);
    const int result = info->Result;
    // Help leaves the dialog open; a topic of 0 falls back to the messages topic.
    if (info->Button == mbHelp) {
      connect(button, &QPushButton::clicked, this, [this] { ShowHelpTopic(FHelpTopic != 0 ? FHelpTopic : HelpTopic::Messages); });
    } else {
      connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    }
    // If no shown button matches, FDefault stays null and showEvent sets no focus.
    if (info->Button == FDefaultButton) {
      button->setDefault(true);
      FDefault = button;
    }
    x += ButtonPitch;
  }
  setFixedSize(width, buttonTop + ButtonHeight + verticalMargin);
}

int TMessageForm::DefaultResult() const { return MessageButtonInfo(FDefaultButton).Result; }

// Escape and the close box end the dialog with EscapeResult instead of QDialog::Rejected, so
// callers always get a button's result.
void TMessageForm::reject() { done(EscapeResult()); }

void TMessageForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A message of no window stands in the middle of its screen.
  if (parentWidget() == nullptr && !event->spontaneous()) {
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  }
  // The dialog beeps each time it is shown.
  QApplication::beep();
  if (FDefault != nullptr) FDefault->setFocus();
}

int MessageDlg(const QString& text, TMessageBoxKind kind, TMessageButtons buttons, TMessageButton defaultButton,
               int helpTopic, QWidget* parent) {
  TMessageForm form(text, kind, buttons, defaultButton, helpTopic, parent);
  return ExecModal(form);
}

void ErrorBox(const QString& text, QWidget* parent) { MessageDlg(text, TMessageBoxKind::Error, mbOK, mbOK, 0, parent); }

void InformationBox(const QString& text, QWidget* parent) {
  MessageDlg(text, TMessageBoxKind::Information, mbOK, mbOK, 0, parent);
}

int Question(const QString& text, QWidget* parent) {
  return MessageDlg(text, TMessageBoxKind::Confirm, mbYes | mbNo, mbYes, 0, parent);
}

void TMessageBoxUserMessages::Show(TMessageKind kind, const std::string& text) {
  // Core messages are parented to the active window. When there is none, the box centres itself on
  // its screen.
  MessageDlg(QString::fromStdString(text), MessageBoxKindOf(kind), mbOK, mbOK, 0, QApplication::activeWindow());
}

}  // namespace tovrane::app
