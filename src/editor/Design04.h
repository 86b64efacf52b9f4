// Page 4 of the design dialog: the construction loads and their fill ranges,
// the adjustments of support type and pipe load class, and the construction
// distribution.
#pragma once

#include "DesignPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tovrane::editor {

class TDesignPage04 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage04(TfrmDesign& dialog, TDesign& design);
  void Start() override;
  void Finish() override {}

  void ConstructionLoadsChange(int row);
  void ConstructionDistributionChange();
  void AdjustSupportTypeClick();
  void NewSupportTypeChange();
  void AdjustPipeLoadClassClick();
  void NewPipeLoadClassChange();
  void AddClick();
  void RemoveClick();
  // The construction run of one vehicle (index) or of all (-1), then the list.
  void UpdateDesign(int index);

 private:
  void Show(int focusedRow);

  QLabel* lblHeading;
  QLabel* lblSmallDiameter;
  QTableWidget* lvConstructionLoads;
  QPushButton* bbCLAdd;
  QPushButton* bbCLRemove;
  QPushButton* bbCLGraph;
  QLabel* lblFillRangeNote;
  QGroupBox* gbAdjustments;
  QCheckBox* ckbAdjustSupportType;
  QLabel* lblNewSupportType;
  QComboBox* cobNewSupportType;
  QCheckBox* ckbAdjustPipeLoadClass;
  QLabel* lblNewPipeLoadClass;
  QComboBox* cobNewPipeLoadClass;
  QComboBox* cobConstructionDistribution;
  QLabel* lnkConstructionHelp;
};

}  // namespace tovrane::editor
