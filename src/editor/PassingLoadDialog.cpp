/*
 * Edits the passing flag and lane width of a copy of a standard vehicle. The copy is shown under
 * the latch, and only then are the handlers connected, which write each change back into it.
 * Toggling the passing box asks the rules whether the lane width is enabled. EditPassing runs the
 * form through Edit, with PassingOkCheck deciding whether OK is accepted.
 */
#include "PassingLoadDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DesignPage.h"
#include "LoadDialogSupport.h"
#include "PageWidgets.h"

namespace tovrane::editor {

using namespace loaddialog;

// --- Passing lane ----------------------------------------------------------------------

TfrmEditPassing::TfrmEditPassing(const TStandardVehicle& vehicle, QWidget* parent)
    : TLoadDialog(parent, "frmEditPassing", Q(PassingDialogCaption(vehicle)), LoadHelpTopic::Passing),
      FVehicle(vehicle) {
  ckbPassing = new QCheckBox(QStringLiteral("&Vehicle is passing"), this);
  ckbPassing->setObjectName(QStringLiteral("ckbPassing"));
  // AddField sets lblLaneWidth and medLaneWidth, which the grid and ShowEnabled then use.
  TDoubleField* lane = AddField(LaneWidthField, LaneWidthRange(), medLaneWidth, lblLaneWidth);
  auto* grid = new QGridLayout;
  grid->addWidget(ckbPassing, 0, 0, 1, 2);
  grid->addWidget(lblLaneWidth, 1, 0);
  grid->addWidget(medLaneWidth, 1, 1);
  auto* body = new QVBoxLayout(this);
  body->addLayout(grid);
  Finish(body);

  {
    // While FLatched is set, the handlers below ignore the changes that filling the controls
    // makes.
    TLatch latch(FLatched);
    ckbPassing->setChecked(FVehicle.Passing());
    lane->SetValue(FVehicle.LaneWidth());
  }
  // This runs after the fill so that the lane width is enabled to match the passing flag being
  // shown.
  ShowEnabled();
  connect(ckbPassing, &QCheckBox::toggled, this, [this](bool on) {
    if (FLatched) return;
    FVehicle.SetPassing(on);
    ShowEnabled();
  });
  lane->SetOnChanged([this, lane](QLineEdit*) {
    if (!FLatched) FVehicle.SetLaneWidth(lane->Value());
  });
}

void TfrmEditPassing::ShowEnabled() {
  const bool enabled = LaneWidthEnabled(FVehicle);
  lblLaneWidth->setEnabled(enabled);
  medLaneWidth->setEnabled(enabled);
}

int EditPassing(QWidget* owner, TStandardVehicle& vehicle) {
  TfrmEditPassing form(vehicle, owner);
  return Edit(form, vehicle, [](const TfrmEditPassing& f) { return f.Vehicle(); });
}

}  // namespace tovrane::editor
