// Pages 3 to 5 of the design dialog: the in-service loads, the construction
// loads and the summary. Their lists show the design's loads; choosing and
// analysing loads on them is the in-service and construction pages' work.
#pragma once

#include "DesignPage.h"
#include "calc/InServicePageRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextBrowser;

namespace tovrane::editor {

class TDiagramView;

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

class TDesignPage05 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage05(TfrmDesign& dialog, TDesign& design);
  void Start() override;
  // Marks the design checked when the dialog finishes (Next on this page).
  void Finish() override;
  // Set by the dialog just before the Finish that closes it.
  void SetFinishing(bool finishing) { FFinishing = finishing; }

 private:
  QTextBrowser* reSummary;
  TDiagramView* FDiagram;
  bool FFinishing = false;
};

}  // namespace tovrane::editor
