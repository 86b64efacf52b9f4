// The numeric input fields of the design editor: each drives one edit box,
// restricts what can be typed to a regular-expression mask built from its
// range, keeps the parsed value, checks it against the range (an edit out of
// range turns red with the range as its tool tip, and keeps the text), and
// rewrites the text in the field's format when the edit is left. Pages ask a
// field whether its last check passed before the page may be left.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "rules/DesignRules.h"

class QLabel;
class QLineEdit;

namespace tovrane::editor {

class TEditField : public QObject {
  Q_OBJECT

 public:
  using TNotify = std::function<void(QLineEdit* sender)>;

  explicit TEditField(QLineEdit* control);

  QLineEdit* Control() const { return FControl; }
  // Whether the text lay within the range at the last check.
  bool Valid() const { return FValid; }

  // The owner's handlers: after the value changed (every change of the text,
  // valid or not), when the edit gets the focus, and when it loses it (after
  // the text was rewritten).
  void SetOnChanged(TNotify handler) { FOnChanged = std::move(handler); }
  void SetOnEnter(TNotify handler) { FOnEnter = std::move(handler); }
  void SetOnExit(TNotify handler) { FOnExit = std::move(handler); }

  // Whether the edit has been entered and not yet left.
  bool Entered() const { return FEntered; }
  // Leaves the edit as moving the focus away would (the text rewritten, the
  // owner's exit handler run): a command that acts on the page (Next, OK
  // pressed with Enter) first finishes the edit being typed.
  void Leave();
  // Shows the range beside the edit when the value is out of it; it stays
  // until the value is valid or the edit is left.
  void ShowRangeTip();
  // The tip beside the edit (the range, or why a keystroke was refused).
  bool TipShown() const;
  QString TipText() const;

  static QColor ErrorColour() { return {255, 112, 112}; }
  static QColor ErrorTextColour() { return {255, 255, 112}; }

 protected:
  // Runs after the derived class is complete: the mask, the colours, one
  // check so that a new field already knows whether it is valid.
  void Prepare();
  virtual void EditValueChanged() = 0;
  virtual void ControlEnter();
  virtual void ControlExit() = 0;
  virtual void UpdateEditMask() = 0;
  // The field's range as the editor judges it.
  virtual TRange Range() const = 0;
  // Checks the edit's text: colours, tool tip and Valid.
  void Validate();
  void Notify(const TNotify& handler);
  void ShowTip(const QString& text);
  void HideTip();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QLineEdit* FControl;
  bool FLatched = false;
  bool FValid = true;
  bool FEntered = false;
  QLabel* FTip = nullptr;       // the tip window beside the edit, made when first shown
  QColor FDefaultColour;
  QColor FDefaultTextColour;
  TNotify FOnChanged;
  TNotify FOnEnter;
  TNotify FOnExit;
};

class TNumericField : public TEditField {
  Q_OBJECT

 public:
  using TEditField::TEditField;

 protected:
  void UpdateEditMask() override;
};

// A decimal number shown with a fixed number of decimals.
class TDoubleField final : public TNumericField {
  Q_OBJECT

 public:
  explicit TDoubleField(QLineEdit* control, double minimum = 0.0, double maximum = 0.0, int decimals = 0);

  double Minimum() const { return FMinimum; }
  double Maximum() const { return FMaximum; }
  int Decimals() const { return FDecimals; }
  double Value() const { return FValue; }
  void SetMinimum(double minimum);
  void SetMaximum(double maximum);
  void SetDecimals(int decimals);
  // Sets limits and decimals at once (one check).
  void SetRange(const TRange& range);
  void SetValue(double value);
  TRange Range() const override { return {FMinimum, FMaximum, FDecimals, false}; }

  // The value with the field's decimals, rounded as the range check rounds it.
  QString Formatted(double value) const;

 protected:
  void EditValueChanged() override;
  void ControlExit() override;

 private:
  double FMinimum;
  double FMaximum;
  int FDecimals;
  double FValue = 0.0;
};

class TIntegerField final : public TNumericField {
  Q_OBJECT

 public:
  explicit TIntegerField(QLineEdit* control, int minimum = 0, int maximum = 0);

  int Minimum() const { return FMinimum; }
  int Maximum() const { return FMaximum; }
  int Value() const { return FValue; }
  void SetMinimum(int minimum);
  void SetMaximum(int maximum);
  void SetRange(const TRange& range);
  void SetValue(int value);
  TRange Range() const override { return {double(FMinimum), double(FMaximum), 0, true}; }

 protected:
  void EditValueChanged() override;
  void ControlExit() override;

 private:
  int FMinimum;
  int FMaximum;
  int FValue = 0;
};

// A page's fields by the names the page gives them ("Outside Diameter").
using TDoubleFieldDictionary = std::map<std::string, std::unique_ptr<TDoubleField>>;
using TIntegerFieldDictionary = std::map<std::string, std::unique_ptr<TIntegerField>>;

// The text of an edit as a number; 0 when it is not one (an empty edit too).
double ParseDouble(const QString& text);
int ParseInteger(const QString& text);

}  // namespace tovrane::editor
