// The load calculation details dialog ("Load Calculation Details"): the
// in-service load cases of the design being edited and the step-by-step
// calculation of the one chosen, as the last analysis left them.
#pragma once

#include <QDialog>

#include <vector>

#include "calc/Details.h"
#include "sheets/LoadReport.h"
#include "model/Design.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace tovrane::editor {

inline constexpr int DetailsHelpTopic = 1580;

class TfrmShowDetails final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmShowDetails(const TDesign& design, QWidget* parent = nullptr);
  // Shows the calculation of entry index of the list.
  void SelectEntry(int index);

 private:
  const TDesign& FDesign;
  TCalculationDetails FDetails;
  std::vector<TDetailsEntry> FEntries;
  QListWidget* lbLoadCases;
  QLabel* lblCalculation;
  QPlainTextEdit* memCalculation;
};

// Opens the dialog on a design.
void ShowCalculationDetails(QWidget* owner, const TDesign& design);

}  // namespace tovrane::editor
