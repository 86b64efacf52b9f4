// Page 2 of the design dialog ("Earth Loads"): installation condition, soil,
// trench or embankment dimensions, fill, projection, support type and
// bedding factor, with the installation diagram redrawn after every accepted
// change. The rules live in the core (rules/InstallationPageRules.h).
#pragma once

#include "DesignPage.h"
#include "rules/InstallationPageRules.h"

// Forward declarations keep the Qt widget headers out of this header, since the page holds these
// widgets only by pointer.
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tovrane::editor {

class TDiagramView;

// Installation page of the design dialog, run through the base page's Start, Verify and Finish
// cycle; it overrides Verify, which pages 3, 4 and 5 leave at the base's default of true.
class TDesignPage02 final : public TDesignPage {
  Q_OBJECT

 public:
  TDesignPage02(TfrmDesign& dialog, TDesign& design);

  void Start() override;
  bool Verify() override;
  void Finish() override;

  // Handlers for the page's controls: Change ones for edits and selections, and Enter and Exit
  // pairs for trench width, alternate width and fill depth, while bedding factor has Enter but no
  // Exit.
  void InstallationChange();
  void SoilTypeChange();
  void FoundationTypeChange();
  void FillAsChange();
  void SupportTypeChange();
  void SoilDensityChange();
  void SoilKuChange();
  void SoilCohesionChange();
  void TrenchWidthChange();
  void TrenchWidthEnter();
  void TrenchWidthExit();
  void AlternateWidthChange();
  void AlternateWidthEnter();
  void AlternateWidthExit();
  void FillDepthChange();
  void FillDepthEnter();
  void FillDepthExit();
  void DimensionInputChange();
  void ProjectionRatioChange();
  void BeddingFactorChange();
  void BeddingFactorEnter();

  // Dereferences FDiagram without a check, so it may be called only once the page's diagram view
  // exists.
  TDiagramView& Diagram() const { return *FDiagram; }

 protected:
  // Qt's event filter hook: it receives the events of any object this page is installed on, and
  // returning true stops that event from reaching the object.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(const TInstallationPageState& state);

  TInstallationPageStart FStarted;
  // One stored double each for trench width, alternate width, fill depth and bedding factor, all
  // zero until the page writes them.
  double FOrigTrenchWidth = 0.0;
  double FOrigAlternateWidth = 0.0;
  double FOrigFillDepth = 0.0;
  double FOrigBeddingFactor = 0.0;

  QComboBox* cobInstallation;
  QComboBox* cobSoilType;
  QLabel* lblSoilDensity;
  QLineEdit* medSoilDensity;
  QLabel* lblSoilKu;
  QLineEdit* medSoilKu;
  QLabel* lblSoilPrompt;
  QComboBox* cobFoundationType;
  QLineEdit* medSoilCohesion;
  QLabel* lblSoilComment;
  QLabel* lblTrenchWidth;
  QLineEdit* medTrenchWidth;
  QLabel* lblAlternateWidth;
  QLineEdit* medAlternateWidth;
  QLabel* lblDimensionInput;
  QLineEdit* medDimensionInput;
  QLabel* lblProjectionRatio;
  QLineEdit* medProjectionRatio;
  QComboBox* cobFillAs;
  QLabel* lblFillDepth;
  QLineEdit* medFillDepth;
  QLabel* lblSupportType;
  QComboBox* cobSupportType;
  QLabel* lblBeddingFactor;
  QComboBox* cobBeddingFactor;
  QLabel* lblSupportComment;
  QLabel* lblCompactionNote;
  QPushButton* bbMoreInfo;
  QLabel* lnkClsm;
  TDiagramView* FDiagram;
};

}  // namespace tovrane::editor
