// Pages 3 to 5 of the design dialog: the in-service loads, the construction
// loads and the summary. Their lists show the design's loads; choosing and
// analysing loads on them is the in-service and construction pages' work.
#pragma once

#include "DesignPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextBrowser;

namespace tovrane::editor {

class TDiagramView;

class TDesignPage03 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage03(TfrmDesign& dialog, TDesign& design);
  void Start() override;
  void Finish() override {}

 private:
  QComboBox* cobCategory;
  QCheckBox* ckbApplySM1600;
  QTableWidget* lvStandardVehicles;
  QTableWidget* lvRailway;
  QTableWidget* lvOtherVehicles;
  QTableWidget* lvOtherLoads;
  QComboBox* cobInServiceDistribution;
  QGroupBox* gbPipeDesign;
};

class TDesignPage04 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage04(TfrmDesign& dialog, TDesign& design);
  void Start() override;
  void Finish() override {}

 private:
  QTableWidget* lvConstructionLoads;
  QComboBox* cobConstructionDistribution;
};

class TDesignPage05 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage05(TfrmDesign& dialog, TDesign& design);
  void Start() override;
  void Finish() override {}

 private:
  QTextBrowser* reSummary;
  TDiagramView* FDiagram;
};

}  // namespace tovrane::editor
