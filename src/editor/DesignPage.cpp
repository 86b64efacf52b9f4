/*
 * Implements the base shared by the design pages. It keeps keyed lookups for the page's integer
 * and double fields, which focusing and leaving the edit both use. It writes field states to the
 * controls, writing a value only when it differs from the field's value or the page is starting.
 * The free function AskRecommendedValue passes a core prompt to the application controller.
 */
#include "DesignPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "Control.h"
#include "PageWidgets.h"

namespace tovrane::editor {

TDesignPage::TDesignPage(TfrmDesign& dialog, TDesign& design)
    : FDialog(dialog), FDesign(design), FWidget(new QWidget()) {}

TDesignPage::~TDesignPage() = default;

TIntegerField* TDesignPage::IntegerField(const std::string& key) const {
  const auto found = FIntegerFields.find(key);
  // An unknown key gives nullptr rather than inserting an entry.
  return found == FIntegerFields.end() ? nullptr : found->second.get();
}

TDoubleField* TDesignPage::DoubleField(const std::string& key) const {
  const auto found = FDoubleFields.find(key);
  return found == FDoubleFields.end() ? nullptr : found->second.get();
}

void TDesignPage::ShowField(TDoubleField& field, const TFieldState& state, QLabel* label) {
  editor::ShowField(field, state, label, FStarting);
}

void TDesignPage::ShowField(TIntegerField& field, const TFieldState& state, QLabel* label) {
  ShowFieldControls(*field.Control(), state, label);
  // The range is set only when it differs from the field's current range.
  if (field.Range() != state.Range) field.SetRange(state.Range);
  // static_cast truncates toward zero, so a state value of 2.9 is written as 2.
  const int value = static_cast<int>(state.Value);
  if (FStarting || field.Value() != value) field.SetValue(value);
}

bool TDesignPage::FocusField(const std::string& key) {
  if (key.empty()) return false;
  // Double fields are searched first, so a key held in both dictionaries focuses the double field.
  TEditField* field = DoubleField(key);
  if (field == nullptr) field = IntegerField(key);
  if (field == nullptr) return false;
  field->Control()->setFocus();
  field->ShowRangeTip();
  return true;
}

void TDesignPage::LeaveEditedField() {
  for (auto& [key, field] : FDoubleFields) field->Leave();
  for (auto& [key, field] : FIntegerFields) field->Leave();
}

int AskRecommendedValue(const TRecommendedPrompt& prompt) {
  int choice = prompt.Preselected;
  app::TController::GetInstance().GetRecommendedValueChoice(prompt.HelpTopic, QString::fromStdString(prompt.Message),
                                                            QString::fromStdString(prompt.KeepChoice),
                                                            QString::fromStdString(prompt.AdoptChoice), choice);
  // With Preselected 0 the result is always KeepTyped, whatever the controller left in choice.
  return prompt.Preselected == 0 ? RecommendedResult::KeepTyped : choice;
}

}  // namespace tovrane::editor
