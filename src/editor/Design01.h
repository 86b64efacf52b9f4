// Page 1 of the design dialog ("Pipe"): application, joint type, nominal and
// external diameter, single or multiple barrels and the pipeline's
// orientation. The rules live in the core (rules/PipePageRules.h); the page
// fills its controls from what they return.
#pragma once

#include "DesignPage.h"
#include "rules/PipePageRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tovrane::editor {

class TDesignPage01 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage01(TfrmDesign& dialog, TDesign& design);

  void Start() override;
  bool Verify() override;
  void Finish() override;

  void PipeApplicationChange();
  void JointTypeChange();
  void NominalDiameterChange();
  void OutsideDiameterChange();
  void OutsideDiameterEnter();
  void OutsideDiameterExit();
  void SingleBarrelClick();
  void MultipleBarrelsClick();
  void NumberOfBarrelsChange();
  void BarrelSpacingChange();
  void BarrelSpacingEnter();
  void BarrelSpacingExit();
  void OrientationClick(int orientation);

 private:
  void Show(const TPipePageState& state);

  TPipePageStart FStarted;
  int FOrigOutsideDiameter = 0;
  double FOrigBarrelSpacing = 0.0;

  QComboBox* cobPipeApplication;
  QLabel* lblApplicationAsterisk;
  QLabel* lblPressureNote;
  QComboBox* cobJointType;
  QComboBox* cobNominalDiameter;
  QLabel* lblDiameterAsterisk;
  QLabel* lblDiameterNote;
  QLineEdit* medOutsideDiameter;
  QLabel* lblSocketDiameter;
  QLabel* imgPipe;
  QRadioButton* rbSingleBarrel;
  QRadioButton* rbMultipleBarrels;
  QLabel* lblNumberOfBarrels;
  QLineEdit* medNumberOfBarrels;
  QLabel* lblBarrelSpacing;
  QLineEdit* medBarrelSpacing;
  QLabel* lblSocketSpacing;
  QLabel* lnkMultiCell;
  QLabel* imgBarrels;
  QRadioButton* rbPerpendicular;
  QRadioButton* rbLongitudinal;
  QRadioButton* rbBothOrSkew;
  QLabel* imgOrientation;
};

}  // namespace tovrane::editor
