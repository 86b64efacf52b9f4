// The base of the five pages of the design dialog: each fills its controls
// from the dialog's working copy of the design when it becomes current
// (Start), checks its fields before it may be left (Verify), and applies the
// consequences of its changes when it is left either way (Finish). While a
// page writes its own controls it is latched and its change handlers return
// at once.
#pragma once

#include <QObject>
#include <QString>

#include "EditField.h"
#include "rules/DesignRules.h"
#include "model/Design.h"

class QComboBox;
class QLabel;
class QWidget;

namespace tovrane::editor {

class TfrmDesign;

// Asks a recommended-value prompt through the controller; 0, 1 or 2. A
// prompt without choices (a notice) answers 1: nothing changes.
int AskRecommendedValue(const TRecommendedPrompt& prompt);

class TDesignPage : public QObject {
  Q_OBJECT

 public:
  TDesignPage(TfrmDesign& dialog, TDesign& design);
  ~TDesignPage() override;

  // The page's controls (the dialog shows them in its page frame).
  QWidget* Widget() const { return FWidget; }

  virtual void Start() = 0;
  virtual bool Verify() { return true; }
  virtual void Finish() = 0;

  // Finishes the edit being typed, as leaving it would (its prompt asked now).
  void LeaveEditedField();

  TIntegerField* IntegerField(const std::string& key) const;
  TDoubleField* DoubleField(const std::string& key) const;

 protected:
  // Shows what a field of the page shows: visible and enabled (with its
  // label), its label text when the rules give one, its range, and its value
  // when that differs from what the field holds (so the text being typed
  // stays as it is) or the page is starting.
  void ShowField(TDoubleField& field, const TFieldState& state, QLabel* label = nullptr);
  void ShowField(TIntegerField& field, const TFieldState& state, QLabel* label = nullptr);
  // Focuses the edit of a field by its key (Verify).
  bool FocusField(const std::string& key);

  TfrmDesign& FDialog;
  TDesign& FDesign;
  QWidget* FWidget;
  TIntegerFieldDictionary FIntegerFields;
  TDoubleFieldDictionary FDoubleFields;
  bool FLatched = false;
  // Set by Start: every field is written, whatever it held.
  bool FStarting = false;
};

// Latches a page for the lifetime of the guard.
class TLatch {
 public:
  explicit TLatch(bool& latched) : FLatched(latched), FWas(latched) { FLatched = true; }
  ~TLatch() { FLatched = FWas; }
  TLatch(const TLatch&) = delete;
  TLatch& operator=(const TLatch&) = delete;

 private:
  bool& FLatched;
  bool FWas;
};

}  // namespace tovrane::editor
