#include "DesignPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "Control.h"

namespace tovrane::editor {

TDesignPage::TDesignPage(TfrmDesign& dialog, TDesign& design)
    : FDialog(dialog), FDesign(design), FWidget(new QWidget()) {}

TDesignPage::~TDesignPage() = default;

TIntegerField* TDesignPage::IntegerField(const std::string& key) const {
  const auto found = FIntegerFields.find(key);
  return found == FIntegerFields.end() ? nullptr : found->second.get();
}

TDoubleField* TDesignPage::DoubleField(const std::string& key) const {
  const auto found = FDoubleFields.find(key);
  return found == FDoubleFields.end() ? nullptr : found->second.get();
}

namespace {

void ShowEdit(QLineEdit& edit, const TFieldState& state, QLabel* label) {
  edit.setVisible(state.Visible);
  edit.setEnabled(state.Enabled);
  if (label != nullptr) {
    label->setVisible(state.Visible);
    label->setEnabled(state.Enabled);
    if (!state.Label.empty()) label->setText(QString::fromStdString(state.Label));
  }
}

}  // namespace

void TDesignPage::ShowField(TDoubleField& field, const TFieldState& state, QLabel* label) {
  ShowEdit(*field.Control(), state, label);
  if (field.Range() != state.Range) field.SetRange(state.Range);
  // The text being typed ("1." for 1) stays while it means the value shown.
  if (FStarting || field.Value() != state.Value) field.SetValue(state.Value);
}

void TDesignPage::ShowField(TIntegerField& field, const TFieldState& state, QLabel* label) {
  ShowEdit(*field.Control(), state, label);
  if (field.Range() != state.Range) field.SetRange(state.Range);
  const int value = static_cast<int>(state.Value);
  if (FStarting || field.Value() != value) field.SetValue(value);
}

void TDesignPage::ShowChoices(QComboBox& list, const std::vector<TChoice>& choices, int code) {
  bool same = list.count() == static_cast<int>(choices.size());
  for (int i = 0; same && i < list.count(); ++i) {
    same = list.itemData(i).toInt() == choices[static_cast<std::size_t>(i)].Code &&
           list.itemText(i).toStdString() == choices[static_cast<std::size_t>(i)].Name;
  }
  if (!same) {
    list.clear();
    for (const TChoice& choice : choices) list.addItem(QString::fromStdString(choice.Name), choice.Code);
  }
  list.setCurrentIndex(list.findData(code));
}

int TDesignPage::SelectedCode(const QComboBox& list) { return list.currentData().toInt(); }

bool TDesignPage::FocusField(const std::string& key) {
  if (key.empty()) return false;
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
  return prompt.Preselected == 0 ? RecommendedResult::KeepTyped : choice;
}

}  // namespace tovrane::editor
