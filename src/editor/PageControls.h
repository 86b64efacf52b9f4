// Groups of controls that the design dialog's pages and the project
// settings dialog both show: the installation and soil controls of the
// earth loads, and the orientation of the pipeline to traffic. Each group is
// built once here and filled from what the core's rules return.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <string>

#include "EditField.h"
#include "PageWidgets.h"
#include "Pictures.h"

class QGridLayout;
class QGroupBox;
class QRadioButton;

namespace tovrane::editor {

struct TSoilControls {
  QComboBox* Installation = nullptr;
  QComboBox* SoilType = nullptr;
  QLabel* DensityLabel = nullptr;
  QLineEdit* Density = nullptr;
  QLabel* KuLabel = nullptr;
  QLineEdit* Ku = nullptr;
  QLabel* Prompt = nullptr;
  QComboBox* Foundation = nullptr;
  QLineEdit* Cohesion = nullptr;
  QLabel* Comment = nullptr;
};

// Builds the controls on the box: installation, soil type, density and Km,
// the soil prompt with the foundation list or the cohesion edit, and the
// comment, in rows 0 to 4 of four columns of the grid it returns.
QGridLayout* MakeSoilControls(QWidget* box, TSoilControls& c);

// Fills them from the state of the earth loads page or of the settings.
template <typename TState>
void ShowSoilControls(const TSoilControls& c, const TState& s, TDoubleField& density, TDoubleField& ku,
                      TDoubleField& cohesion, bool afresh) {
  ShowChoices(*c.Installation, s.Conditions, s.Condition);
  for (int i = 0; i < c.Installation->count(); ++i) {
    c.Installation->setItemIcon(
        i, app::PictureIcon(QStringLiteral("list/installation-%1.png").arg(c.Installation->itemData(i).toInt())));
  }
  c.Installation->setEnabled(s.ConditionEnabled);
  ShowChoices(*c.SoilType, s.Soils, s.SoilType);
  ShowField(density, s.SoilDensity, c.DensityLabel, afresh);
  ShowField(ku, s.SoilKu, c.KuLabel, afresh);
  ShowField(cohesion, s.SoilCohesion, nullptr, afresh);
  c.Prompt->setVisible(s.SoilPromptVisible);
  c.Prompt->setText(QString::fromStdString(s.SoilPrompt));
  c.Prompt->setBuddy(s.FoundationVisible ? static_cast<QWidget*>(c.Foundation) : c.Cohesion);
  c.Foundation->setVisible(s.FoundationVisible);
  ShowChoices(*c.Foundation, s.Foundations, s.FoundationType);
  c.Comment->setVisible(s.SoilCommentVisible);
  c.Comment->setText(QString::fromStdString(s.SoilComment));
  for (QWidget* w : std::initializer_list<QWidget*>{c.SoilType, c.Density, c.Ku, c.Cohesion}) {
    w->setProperty("helpTopic", s.SoilHelpTopic);
  }
}

class TDiagramView;

// The " Installation diagram " box holding the view (300 by 250 pixels).
QGroupBox* MakeDiagramBox(QWidget* page, TDiagramView* view);

struct TOrientationControls {
  QRadioButton* Perpendicular = nullptr;
  QRadioButton* Longitudinal = nullptr;
  QRadioButton* BothOrSkew = nullptr;
  QLabel* Picture = nullptr;
};

// The " Orientation of pipeline to traffic " box with its three buttons and picture.
QGroupBox* MakeOrientationBox(QWidget* page, TOrientationControls& c);
void ShowOrientation(const TOrientationControls& c, int orientation, const std::string& picture);

}  // namespace tovrane::editor
