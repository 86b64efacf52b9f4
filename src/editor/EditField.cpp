#include "EditField.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QToolTip>
#include <cmath>
#include <limits>

#include "util/Format.h"

namespace tovrane::editor {

double ParseDouble(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);  // QString's parser uses "." whatever the locale
  return ok && std::isfinite(value) ? value : 0.0;
}

int ParseInteger(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

namespace {

// The mask of a numeric field, with the field's decimal comma: a comma typed
// in a field with decimals is taken as its decimal point (and shown as one);
// a separator typed in a field of whole numbers is refused with a word
// beside the edit, never dropped silently (1,5 would otherwise read 15).
class TFieldValidator final : public QRegularExpressionValidator {
 public:
  TFieldValidator(QLineEdit* edit, const TRange& range, std::function<void(const QString&)> refused)
      : QRegularExpressionValidator(edit), FEdit(edit), FRefused(std::move(refused)) {
    SetRange(range);
  }

  // The field was left: a refused separator no longer holds back what follows.
  void Forget() { FRefusedAt = QString(); }

  void SetRange(const TRange& range) {
    FRange = range;
    setRegularExpression(QRegularExpression(QString::fromStdString(range.InputMask())));
  }

  State validate(QString& input, int& pos) const override {
    input = QString::fromStdString(FRange.TakenText(input.toStdString()));
    // Digits typed on after a refused separator are refused as well, until
    // the entry is mended (shortened or changed before its end) or the field
    // left: 250,5 must never read 2505.
    const bool typing = FEdit->isVisible();
    if (!typing || FRefusedAt.isNull() || !input.startsWith(FRefusedAt) || input.size() <= FRefusedAt.size()) {
      FRefusedAt = QString();
    } else {
      Refuse();
      return Invalid;
    }
    const State state = QRegularExpressionValidator::validate(input, pos);
    if (state == Invalid && typing && FRange.RefusesSeparator(input.toStdString())) {
      // The entry as it stood before the separator (the edit already holds the candidate).
      FRefusedAt = pos > 0 ? input.left(pos - 1) + input.mid(pos) : input;
      Refuse();
    }
    return state;
  }

 private:
  void Refuse() const {
    QApplication::beep();
    FRefused(QString::fromStdString(FRange.RefusedSeparatorText()));
  }

  QLineEdit* FEdit;
  std::function<void(const QString&)> FRefused;
  TRange FRange;
  mutable QString FRefusedAt;  // the entry when a separator was refused
};

}  // namespace

TEditField::TEditField(QLineEdit* control) : QObject(control), FControl(control) {}

void TEditField::Prepare() {
  FControl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FDefaultColour = FControl->palette().color(QPalette::Base);
  FDefaultTextColour = FControl->palette().color(QPalette::Text);
  UpdateEditMask();
  connect(FControl, &QLineEdit::textChanged, this, [this] {
    EditValueChanged();
    Validate();
  });
  FControl->installEventFilter(this);
  Validate();
}

void TEditField::ControlEnter() { Notify(FOnEnter); }

void TEditField::Leave() {
  if (!FEntered) return;
  FEntered = false;
  ControlExit();
  // Finished by a command while it keeps the focus: it is entered afresh,
  // so leaving it later is noticed again.
  if (FControl->hasFocus()) {
    FEntered = true;
    ControlEnter();
  }
}

void TEditField::ShowRangeTip() {
  if (FValid || !FControl->isVisible()) return;
  ShowTip(FControl->toolTip());
}

void TEditField::ShowTip(const QString& text) {
  // A tip window of the field's own: the system's tool tip is hidden again by
  // the very events that end the click which refused the value.
  if (FTip == nullptr) {
    FTip = new QLabel(FControl, Qt::ToolTip);
    FTip->setObjectName(QStringLiteral("lblRangeTip"));
    FTip->setPalette(QToolTip::palette());
    FTip->setFont(QToolTip::font());
    FTip->setFrameStyle(QFrame::Box | QFrame::Plain);
    FTip->setMargin(2);
    FControl->window()->installEventFilter(this);
  }
  FTip->setText(text);
  FTip->adjustSize();
  FTip->move(FControl->mapToGlobal(QPoint(0, FControl->height())));
  FTip->show();
  FTip->raise();
}

void TEditField::HideTip() {
  if (FTip != nullptr) FTip->hide();
}

bool TEditField::TipShown() const { return FTip != nullptr && FTip->isVisible(); }

QString TEditField::TipText() const { return FTip != nullptr ? FTip->text() : QString(); }

void TEditField::Notify(const TNotify& handler) {
  if (handler) handler(FControl);
}

bool TEditField::eventFilter(QObject* watched, QEvent* event) {
  if (FTip != nullptr && watched == FControl->window() && watched != FControl) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Hide:
      case QEvent::WindowDeactivate: HideTip(); break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }
  if (watched == FControl) {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut: {
        // The window losing or regaining the activation (another program, the
        // help window, a menu) neither leaves nor enters the edit.
        // A focus that comes back with the window is an entry only when the
        // edit had been left meanwhile (a command finished it, then a
        // prompt took the window).
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool activation = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (event->type() == QEvent::FocusIn) {
          if (!FEntered) {
            FEntered = true;
            ControlEnter();
          }
        } else if (!activation) {
          HideTip();
          if (auto* validator = dynamic_cast<TFieldValidator*>(const_cast<QValidator*>(FControl->validator()))) {
            validator->Forget();
          }
          Leave();
        }
        break;
      }
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) Validate();
        break;
      }
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TEditField::Validate() {
  const TRange range = Range();
  const double x = range.Integer ? double(ParseInteger(FControl->text())) : ParseDouble(FControl->text());
  FValid = range.Contains(x);
  // The active and inactive looks only: a disabled edit keeps the style's
  // disabled colours.
  QPalette palette = FControl->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, FValid ? FDefaultColour : ErrorColour());
    palette.setColor(group, QPalette::Text, FValid ? FDefaultTextColour : ErrorTextColour());
  }
  FControl->setPalette(palette);
  if (FValid) {
    FControl->setToolTip(QString());
    HideTip();
  } else {
    const QString text = QString::fromStdString(range.Text());
    FControl->setToolTip(text);
    if (FControl->hasFocus() && FControl->isVisible()) ShowTip(text);
  }
}

void TNumericField::UpdateEditMask() {
  auto* validator = dynamic_cast<TFieldValidator*>(const_cast<QValidator*>(FControl->validator()));
  if (validator == nullptr) {
    FControl->setValidator(new TFieldValidator(FControl, Range(), [this](const QString& text) { ShowTip(text); }));
  } else {
    validator->SetRange(Range());
  }
}

// --- Decimal field -------------------------------------------------------------

TDoubleField::TDoubleField(QLineEdit* control, double minimum, double maximum, int decimals)
    : TNumericField(control), FMinimum(minimum), FMaximum(maximum), FDecimals(decimals) {
  Prepare();
}

QString TDoubleField::Formatted(double value) const {
  return QString::fromStdString(FixedText(value, FDecimals));
}

void TDoubleField::SetMinimum(double minimum) { SetRange({minimum, FMaximum, FDecimals, false}); }
void TDoubleField::SetMaximum(double maximum) { SetRange({FMinimum, maximum, FDecimals, false}); }
void TDoubleField::SetDecimals(int decimals) { SetRange({FMinimum, FMaximum, decimals, false}); }

void TDoubleField::SetRange(const TRange& range) {
  FMinimum = range.Minimum;
  FMaximum = range.Maximum;
  FDecimals = range.Decimals;
  UpdateEditMask();
  Validate();
}

void TDoubleField::SetValue(double value) {
  FValue = value;
  FLatched = true;
  FControl->setText(Formatted(value));
  FLatched = false;
  Validate();
}

void TDoubleField::EditValueChanged() {
  if (FLatched) return;
  FValue = ParseDouble(FControl->text());
  Notify(FOnChanged);
}

void TDoubleField::ControlExit() {
  FLatched = true;
  const QString text = Formatted(FValue);
  if (FControl->text() != text) FControl->setText(text);
  FLatched = false;
  Notify(FOnExit);
}

// --- Integer field ---------------------------------------------------------------

TIntegerField::TIntegerField(QLineEdit* control, int minimum, int maximum)
    : TNumericField(control), FMinimum(minimum), FMaximum(maximum) {
  Prepare();
}

void TIntegerField::SetMinimum(int minimum) { SetRange({double(minimum), double(FMaximum), 0, true}); }
void TIntegerField::SetMaximum(int maximum) { SetRange({double(FMinimum), double(maximum), 0, true}); }

void TIntegerField::SetRange(const TRange& range) {
  FMinimum = static_cast<int>(range.Minimum);
  FMaximum = static_cast<int>(range.Maximum);
  UpdateEditMask();
  Validate();
}

void TIntegerField::SetValue(int value) {
  FValue = value;
  FLatched = true;
  FControl->setText(QString::number(value));
  FLatched = false;
  Validate();
}

void TIntegerField::EditValueChanged() {
  if (FLatched) return;
  FValue = ParseInteger(FControl->text());
  Notify(FOnChanged);
}

void TIntegerField::ControlExit() {
  FLatched = true;
  const QString text = QString::number(FValue);
  if (FControl->text() != text) FControl->setText(text);
  FLatched = false;
  Notify(FOnExit);
}

}  // namespace tovrane::editor
