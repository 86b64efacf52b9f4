// Page 3 of the design dialog: the in-service loads and the pipe design the
// in-service analysis selected.
#pragma once

#include "DesignPage.h"
#include "rules/InServicePageRules.h"

class QGroupBox;
class QLabel;

namespace tovrane::editor {

class TInServiceLoads;

class TDesignPage03 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage03(TfrmDesign& dialog, TDesign& design);
  void Start() override;
  void Finish() override {}

  // Runs the in-service analysis and shows its result in the "Pipe design" box.
  void UpdateDesign();

 private:
  void CheckTestPressure(int pipelineType);

  TInServiceLoads* FLoads;
  QGroupBox* gbPipeDesign;
  QLabel* lblControllingLoads;
  QLabel* lblMinimumTestLoad;
  QLabel* lblPipeClass;
  QLabel* lblProofLoad;
  QLabel* lblCapacity;
};

}  // namespace tovrane::editor
