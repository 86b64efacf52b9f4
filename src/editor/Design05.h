// Page 5 of the design dialog: the summary of the design beside its
// quantities diagram; Finish on this page marks the design checked.
#pragma once

#include "DesignPage.h"

class QTextBrowser;

namespace tovrane::editor {

class TDiagramView;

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
