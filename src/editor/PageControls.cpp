#include "PageControls.h"

#include "DiagramView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tovrane::editor {

QGridLayout* MakeSoilControls(QWidget* box, TSoilControls& c) {
  c.Installation = MakeList(box, "cobInstallation");
  c.Installation->setIconSize(QSize(48, 32));
  c.Installation->setMinimumContentsLength(40);
  c.SoilType = MakeList(box, "cobSoilType");
  c.Density = MakeEdit(box, "medSoilDensity", 6);
  c.Ku = MakeEdit(box, "medSoilKu", 6);
  c.Foundation = MakeList(box, "cobFoundationType");
  c.Cohesion = MakeEdit(box, "medSoilCohesion", 6);
  c.DensityLabel = MakeLabel(box, QStringLiteral("Densit&y (kN/m³):"), c.Density, "lblSoilDensity");
  c.KuLabel = MakeLabel(box, QStringLiteral("K&m:"), c.Ku, "lblSoilKu");
  c.Prompt = MakeLabel(box, QString(), nullptr, "lblSoilPrompt");
  c.Comment = MakeNote(box, "lblSoilComment");
  auto* grid = new QGridLayout(box);
  grid->addWidget(MakeLabel(box, QStringLiteral("&Installation condition:"), c.Installation), 0, 0);
  grid->addWidget(c.Installation, 0, 1, 1, 3);
  grid->addWidget(MakeLabel(box, QStringLiteral("&Soil type:"), c.SoilType), 1, 0);
  grid->addWidget(c.SoilType, 1, 1, 1, 3, Qt::AlignLeft);
  grid->addWidget(c.DensityLabel, 2, 0);
  grid->addWidget(c.Density, 2, 1, Qt::AlignLeft);
  grid->addWidget(c.KuLabel, 2, 2, Qt::AlignRight);
  grid->addWidget(c.Ku, 2, 3, Qt::AlignLeft);
  grid->addWidget(c.Prompt, 3, 0);
  auto* prompt = new QHBoxLayout;
  prompt->addWidget(c.Foundation);
  prompt->addWidget(c.Cohesion);
  prompt->addStretch(1);
  grid->addLayout(prompt, 3, 1, 1, 3);
  grid->addWidget(c.Comment, 4, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  return grid;
}

QGroupBox* MakeDiagramBox(QWidget* page, TDiagramView* view) {
  auto* box = new QGroupBox(QStringLiteral(" Installation diagram "), page);
  box->setObjectName(QStringLiteral("gbDiagram"));
  view->setParent(box);
  view->setObjectName(QStringLiteral("imgDiagram"));
  view->setFixedSize(300, 250);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(view);
  layout->addStretch(1);
  return box;
}

QGroupBox* MakeOrientationBox(QWidget* page, TOrientationControls& c) {
  auto* box = new QGroupBox(QStringLiteral(" Orientation of pipeline to traffic "), page);
  box->setObjectName(QStringLiteral("gbOrientation"));
  c.Perpendicular = MakeRadio(box, "rbPerpendicular", QStringLiteral("P&erpendicular"));
  c.Longitudinal = MakeRadio(box, "rbLongitudinal", QStringLiteral("&Longitudinal"));
  c.BothOrSkew = MakeRadio(box, "rbBothOrSkew", QStringLiteral("Both or s&kew"));
  c.Picture = MakePicture(box, "imgOrientation");
  c.Picture->setFixedSize(154, 104);
  auto* radios = new QVBoxLayout;
  for (QRadioButton* r : {c.Perpendicular, c.Longitudinal, c.BothOrSkew}) radios->addWidget(r);
  radios->addStretch(1);
  auto* layout = new QHBoxLayout(box);
  layout->addLayout(radios, 1);
  layout->addWidget(c.Picture, 0, Qt::AlignTop);
  return box;
}

void ShowOrientation(const TOrientationControls& c, int orientation, const std::string& picture) {
  c.Perpendicular->setChecked(orientation == 1);
  c.Longitudinal->setChecked(orientation == 2);
  c.BothOrSkew->setChecked(orientation == 3);
  ShowPicture(*c.Picture, QString::fromStdString(picture));
}

}  // namespace tovrane::editor
