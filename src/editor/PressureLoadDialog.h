// The internal pressure dialog of a gravity or pumped pipeline and the
// command that opens it.
#pragma once

#include "LoadDialog.h"

class QLineEdit;
class QRadioButton;

namespace tovrane::editor {

class TfrmEditInternalPressureLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditInternalPressureLoad(int pipelineType, int nominalDiameter, const TInternalPressureLoad& load,
                               QWidget* parent = nullptr);
  const TInternalPressureLoad& Load() const { return FDialog.Load; }

  void WorkingPressureExitLogic();
  // True when leaving the test pressure edit changed its value.
  bool TestPressureExitLogic();

 protected:
  std::optional<std::string> OkCheck() const override { return PressureOkCheck(FDialog); }
  bool BeforeOk() override;

 private:
  void ShowPressures(const TRange& testPressureRange);
  TPressureDialog FDialog;
  QRadioButton* rbExcludesDynamic;
  QRadioButton* rbIncludesDynamic;
  QLineEdit* medWorkingPressure;
  QLineEdit* medTestPressure;
};

// Opens the dialog on a copy of the load and assigns the copy back on OK;
// answers the dialog's result: 1 OK, 2 Cancel.
// pipelineType 1 gravity, 2 pumped.
int EditInternalPressureLoad(QWidget* owner, int pipelineType, int nominalDiameter, TInternalPressureLoad& load);

}  // namespace tovrane::editor
