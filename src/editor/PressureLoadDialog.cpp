/*
 * Edits a copy of an internal pressure load, held in FDialog along with the pipeline type and
 * nominal diameter that the rules need. Every change goes through a core function that updates
 * FDialog and answers the test pressure's range, and ShowPressures applies that range and shows
 * the radios and both pressures under the latch. Entering and leaving either pressure edit calls
 * the core's hooks. On leaving, the core may offer a recommended value, which the user is asked
 * about before the load is updated. BeforeOk leaves a pressure edit that is still being typed in
 * before OK is accepted.
 */
#include "PressureLoadDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DesignPage.h"
#include "LoadDialogSupport.h"
#include "PageWidgets.h"

namespace tovrane::editor {

using namespace loaddialog;

// --- Internal pressure ------------------------------------------------------------------------------

TfrmEditInternalPressureLoad::TfrmEditInternalPressureLoad(int pipelineType, int nominalDiameter,
                                                           const TInternalPressureLoad& load, QWidget* parent)
    : TLoadDialog(parent, "frmEditInternalPressureLoad", Q(PressureDialogCaption(pipelineType)),
                  LoadHelpTopic::Pressure) {
  FDialog.PipelineType = pipelineType;
  FDialog.NominalDiameter = nominalDiameter;
  FDialog.Load = load;
  auto* group = new QGroupBox(Q(WorkingPressureGroupCaption(pipelineType)), this);
  group->setObjectName(QStringLiteral("gbWorkingPressure"));
  rbExcludesDynamic = MakeRadio(group, "rbExcludesDynamic", QStringLiteral("Pw &excludes dynamic effects"));
  rbIncludesDynamic = MakeRadio(group, "rbIncludesDynamic", QStringLiteral("Pw &includes dynamic effects"));
  auto* radios = new QVBoxLayout(group);
  radios->addWidget(rbExcludesDynamic);
  radios->addWidget(rbIncludesDynamic);
  QLabel* workingLabel = nullptr;
  QLabel* testLabel = nullptr;
  TDoubleField* working = AddField(WorkingPressureField, WorkingPressureRange(), medWorkingPressure, workingLabel);
  // The test pressure's range depends on the pipeline type and on the load as first given.
  TDoubleField* test = AddField(TestPressureField, TestPressureRange(pipelineType, FDialog.Load), medTestPressure,
                                testLabel);
  auto* grid = new QGridLayout;
  grid->addWidget(workingLabel, 0, 0);
  grid->addWidget(medWorkingPressure, 0, 1, Qt::AlignLeft);
  grid->addWidget(testLabel, 1, 0);
  grid->addWidget(medTestPressure, 1, 1, Qt::AlignLeft);
  auto* body = new QVBoxLayout(this);
  body->addWidget(group);
  body->addLayout(grid);
  Finish(body);

  // The first display uses the range that ShowPressureDialog answers.
  ShowPressures(ShowPressureDialog(FDialog));
  const auto dynamic = [this](int code) {
    if (FLatched || FDialog.Load.DynamicEffects() == code) return;  // only a change resets the test pressure
    ShowPressures(DynamicEffectsChange(FDialog, code));
  };
  connect(rbExcludesDynamic, &QRadioButton::clicked, this, [dynamic] { dynamic(1); });
  connect(rbIncludesDynamic, &QRadioButton::clicked, this, [dynamic] { dynamic(2); });
  working->SetOnChanged([this, working](QLineEdit*) {
    if (!FLatched) ShowPressures(WorkingPressureChange(FDialog, working->Value()));
  });
  // The enter hooks run even while latched. Only the changed and exit handlers check FLatched.
  working->SetOnEnter([this](QLineEdit*) { WorkingPressureEnter(FDialog); });
  working->SetOnExit([this](QLineEdit*) {
    if (!FLatched) WorkingPressureExitLogic();
  });
  test->SetOnChanged([this, test](QLineEdit*) {
    if (!FLatched) FDialog.Load.SetTestPressure(test->Value());
  });
  test->SetOnEnter([this](QLineEdit*) { TestPressureEnter(FDialog); });
  test->SetOnExit([this](QLineEdit*) {
    if (!FLatched) TestPressureExitLogic();
  });
}

void TfrmEditInternalPressureLoad::ShowPressures(const TRange& testPressureRange) {
  TLatch latch(FLatched);
  rbExcludesDynamic->setChecked(FDialog.Load.DynamicEffects() != 2);
  rbIncludesDynamic->setChecked(FDialog.Load.DynamicEffects() == 2);
  TDoubleField* working = Field(WorkingPressureField.Key);
  // An empty edit is always filled, even when its value already matches the load.
  if (working->Value() != FDialog.Load.WorkingPressure() || working->Control()->text().isEmpty()) {
    working->SetValue(FDialog.Load.WorkingPressure());
  }
  TDoubleField* test = Field(TestPressureField.Key);
  test->SetRange(testPressureRange);
  if (test->Value() != FDialog.Load.TestPressure() || test->Control()->text().isEmpty()) {
    test->SetValue(FDialog.Load.TestPressure());
  }
}

void TfrmEditInternalPressureLoad::WorkingPressureExitLogic() {
  const auto prompt = WorkingPressureExitPrompt(FDialog);
  // Without a prompt, the typed value is kept.
  const int result = prompt ? AskRecommendedValue(*prompt) : RecommendedResult::KeepTyped;
  WorkingPressureExit(FDialog, result);
  // Leaving may change either pressure, so the range is worked out again from the updated load.
  ShowPressures(TestPressureRange(FDialog.PipelineType, FDialog.Load));
}

bool TfrmEditInternalPressureLoad::TestPressureExitLogic() {
  const auto prompt = TestPressureExitPrompt(FDialog);
  const int result = prompt ? AskRecommendedValue(*prompt) : RecommendedResult::KeepTyped;
  // The result tells whether leaving changed the load, and BeforeOk compares the load itself to
  // the same effect.
  const bool changed = TestPressureExit(FDialog, result);
  ShowPressures(TestPressureRange(FDialog.PipelineType, FDialog.Load));
  return changed;
}

bool TfrmEditInternalPressureLoad::BeforeOk() {
  // A pressure edit still being typed is left first; when its leaving logic
  // changed a pressure, the dialog stays open to show it.
  for (const TLoadField* key : {&WorkingPressureField, &TestPressureField}) {
    TDoubleField* field = Field(key->Key);
    // Only the first edit found entered is left, because the loop returns right after it.
    if (!field->Entered()) continue;
    const TInternalPressureLoad before = FDialog.Load;
    field->Leave();
    // OK goes ahead only when leaving the edit left the load unchanged.
    return FDialog.Load == before;
  }
  return true;
}

int EditInternalPressureLoad(QWidget* owner, int pipelineType, int nominalDiameter, TInternalPressureLoad& load) {
  TfrmEditInternalPressureLoad form(pipelineType, nominalDiameter, load, owner);
  // On OK, Edit copies the form's load back into the caller's load.
  return Edit(form, load, [](const TfrmEditInternalPressureLoad& f) { return f.Load(); });
}

}  // namespace tovrane::editor
