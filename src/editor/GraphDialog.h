// The construction load graph dialog ("Construction Load Graph"): the graph
// of one construction vehicle of the design being edited, its legend and
// fill ranges, the range of the fill axis, and printing.
#pragma once

#include <QDialog>
#include <QImage>

#include "model/Design.h"

class QComboBox;
class QLabel;

namespace tovrane::editor {

inline constexpr int GraphHelpTopic = 1540;

class TGraphView;

class TfrmGraph final : public QDialog {
  Q_OBJECT

 public:
  TfrmGraph(const TDesign& design, std::size_t vehicle, QWidget* parent = nullptr);

  double MaxFill() const { return FMaxFill; }
  void SetMaxFill(double maxFill);
  const QImage& Picture() const;
  void PrintClick();

 private:
  const TDesign& FDesign;
  std::size_t FVehicle;
  double FMaxFill;
  QComboBox* cobMaxFill;
  TGraphView* FView;
};

// Opens the dialog for a construction vehicle of the design.
void ShowConstructionGraph(QWidget* owner, const TDesign& design, std::size_t vehicle);

}  // namespace tovrane::editor
