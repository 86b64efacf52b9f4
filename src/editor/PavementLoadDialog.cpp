/*
 * Edits a copy of a flexible pavement load with a pavement type list and density and thickness
 * fields. The controls are filled under the latch, and then handlers write each edit into the
 * copy. Changing the type goes through PavementTypeChange and then shows both values again.
 * EditFlexiblePavementLoad runs the form through Edit, with PavementOkCheck guarding OK.
 */
#include "PavementLoadDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DesignPage.h"
#include "LoadDialogSupport.h"
#include "PageWidgets.h"

namespace tovrane::editor {

using namespace loaddialog;

// --- Flexible pavement -----------------------------------------------------------------------

TfrmEditFlexiblePavementLoad::TfrmEditFlexiblePavementLoad(const TFlexiblePavementLoad& load, QWidget* parent)
    : TLoadDialog(parent, "frmEditFlexiblePavementLoad", QString::fromLatin1(PavementDialogCaption),
                  LoadHelpTopic::Pavement),
      FLoad(load) {
  cobPavementType = MakeList(this, "cobPavementType");
  QLabel* densityLabel = nullptr;
  QLabel* thicknessLabel = nullptr;
  // AddField sets the edit and label pointers, which start out null here and are placed in the
  // grid below.
  TDoubleField* density = AddField(DensityField, DensityRange(), medDensity, densityLabel);
  TDoubleField* thickness = AddField(ThicknessField, ThicknessRange(), medThickness, thicknessLabel);
  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(this, QStringLiteral("&Pavement type:"), cobPavementType), 0, 0);
  grid->addWidget(cobPavementType, 0, 1);
  grid->addWidget(densityLabel, 1, 0);
  grid->addWidget(medDensity, 1, 1, Qt::AlignLeft);
  grid->addWidget(thicknessLabel, 2, 0);
  grid->addWidget(medThickness, 2, 1, Qt::AlignLeft);
  auto* body = new QVBoxLayout(this);
  body->addLayout(grid);
  Finish(body);

  ShowPavementDialog(FLoad);
  {
    TLatch latch(FLatched);
    FillChoices(*cobPavementType, PavementTypeChoices(), FLoad.PavementType());
    density->SetValue(FLoad.Density());
    thickness->SetValue(FLoad.Thickness());
  }
  connect(cobPavementType, &QComboBox::currentIndexChanged, this, [this] {
    if (FLatched) return;
    // The new type's code is the selected item's data.
    PavementTypeChange(FLoad, cobPavementType->currentData().toInt());
    // The type change may have replaced density and thickness in the load, so both are shown again
    // from it by field key.
    ShowValue(DensityField.Key, FLoad.Density());
    ShowValue(ThicknessField.Key, FLoad.Thickness());
  });
  density->SetOnChanged([this, density](QLineEdit*) {
    if (!FLatched) FLoad.SetDensity(density->Value());
  });
  thickness->SetOnChanged([this, thickness](QLineEdit*) {
    if (!FLatched) FLoad.SetThickness(thickness->Value());
  });
}

int EditFlexiblePavementLoad(QWidget* owner, TFlexiblePavementLoad& load) {
  TfrmEditFlexiblePavementLoad form(load, owner);
  return Edit(form, load, [](const TfrmEditFlexiblePavementLoad& f) { return f.Load(); });
}

}  // namespace tovrane::editor
