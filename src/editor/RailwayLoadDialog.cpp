/*
 * Edits a copy of a railway vehicle in a dialog with lists of loads and sleeper types, a
 * dual-track check box and edits for sleeper length and track spacing. The lists are filled under
 * FLatched, and then each control is connected to a core rule that changes FVehicle. After a rule
 * runs, ShowTrack writes the vehicle's sleeper length, dual tracks and track spacing back, and
 * sets whether track spacing may be entered. EditRailwayLoad runs the dialog through Edit and
 * copies the vehicle back on OK.
 */
#include "RailwayLoadDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DesignPage.h"
#include "LoadDialogSupport.h"
#include "PageWidgets.h"
#include "model/Project.h"

namespace tovrane::editor {

using namespace loaddialog;

// --- Railway load ------------------------------------------------------------------------

TfrmEditRailwayLoad::TfrmEditRailwayLoad(const TRailwayVehicle& vehicle, QWidget* parent)
    : TLoadDialog(parent, "frmEditRailwayLoad", QString::fromLatin1(RailwayDialogCaption), LoadHelpTopic::Railway),
      FVehicle(vehicle) {
  cobRailwayLoad = MakeList(this, "cobRailwayLoad");
  cobSleeperType = MakeList(this, "cobSleeperType");
  ckbDualTracks = new QCheckBox(QStringLiteral("&Dual tracks"), this);
  ckbDualTracks->setObjectName(QStringLiteral("ckbDualTracks"));
  TDoubleField* sleeper = AddField(SleeperLengthField, SleeperLengthRange(), medSleeperLength, lblSleeperLength);
  // Track spacing starts at 0 to MaximumTrackSpacing with 3 decimals; ShowTrack replaces that
  // range whenever a rule gives one.
  TDoubleField* spacing = AddField(TrackSpacingField, {0, MaximumTrackSpacing, 3}, medTrackSpacing, lblTrackSpacing);
  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(this, QStringLiteral("&Railway load:"), cobRailwayLoad), 0, 0);
  grid->addWidget(cobRailwayLoad, 0, 1);
  grid->addWidget(MakeLabel(this, QStringLiteral("Sleeper t&ype:"), cobSleeperType), 1, 0);
  grid->addWidget(cobSleeperType, 1, 1);
  grid->addWidget(lblSleeperLength, 2, 0);
  grid->addWidget(medSleeperLength, 2, 1, Qt::AlignLeft);
  grid->addWidget(ckbDualTracks, 3, 0, 1, 2);
  grid->addWidget(lblTrackSpacing, 4, 0);
  grid->addWidget(medTrackSpacing, 4, 1, Qt::AlignLeft);
  auto* body = new QVBoxLayout(this);
  body->addLayout(grid);
  Finish(body);
  // Tab follows the rows.
  QWidget::setTabOrder(cobRailwayLoad, cobSleeperType);
  QWidget::setTabOrder(cobSleeperType, medSleeperLength);
  QWidget::setTabOrder(medSleeperLength, ckbDualTracks);
  QWidget::setTabOrder(ckbDualTracks, medTrackSpacing);

  const TProject& project = TProject::GetInstance();
  // The starting rule may answer a track spacing range, which ShowTrack applies below.
  const std::optional<TRange> trackSpacing = ShowRailwayDialog(FVehicle);
  {
    TLatch latch(FLatched);
    FillChoices(*cobRailwayLoad, RailwayLoadChoices(project), RailwayLoadCode(FVehicle, project));
    FillChoices(*cobSleeperType, SleeperTypeChoices(), FVehicle.SleeperType());
  }
  ShowTrack(trackSpacing);

  connect(cobRailwayLoad, &QComboBox::currentIndexChanged, this, [this] {
    if (!FLatched) RailwayLoadChange(FVehicle, cobRailwayLoad->currentData().toInt(), TProject::GetInstance());
  });
  connect(cobSleeperType, &QComboBox::currentIndexChanged, this, [this] {
    if (!FLatched) ShowTrack(SleeperTypeChange(FVehicle, cobSleeperType->currentData().toInt()));
  });
  connect(ckbDualTracks, &QCheckBox::toggled, this, [this](bool on) {
    if (!FLatched) ShowTrack(DualTracksClick(FVehicle, on));
  });
  sleeper->SetOnChanged([this, sleeper](QLineEdit*) {
    if (!FLatched) ShowTrack(SleeperLengthChange(FVehicle, sleeper->Value()));
  });
  spacing->SetOnChanged([this, spacing](QLineEdit*) {
    // A typed spacing goes straight into the vehicle, and no other control changes.
    if (!FLatched) FVehicle.SetTrackSpacing(spacing->Value());
  });
}

void TfrmEditRailwayLoad::ShowTrack(const std::optional<TRange>& trackSpacingRange) {
  TLatch latch(FLatched);
  TDoubleField* sleeper = Field(SleeperLengthField.Key);
  // An edit that already shows the vehicle's value is left as typed, and an empty one is refilled.
  if (sleeper->Value() != FVehicle.SleeperLength() || sleeper->Control()->text().isEmpty()) {
    sleeper->SetValue(FVehicle.SleeperLength());
  }
  ckbDualTracks->setChecked(FVehicle.DualTracks());
  const bool enabled = TrackSpacingEnabled(FVehicle);
  lblTrackSpacing->setEnabled(enabled);
  medTrackSpacing->setEnabled(enabled);
  TDoubleField* spacing = Field(TrackSpacingField.Key);
  // Without a range from the rule, the field keeps its current bounds.
  if (trackSpacingRange) spacing->SetRange(*trackSpacingRange);
  if (spacing->Value() != FVehicle.TrackSpacing() || spacing->Control()->text().isEmpty()) {
    spacing->SetValue(FVehicle.TrackSpacing());
  }
}

int EditRailwayLoad(QWidget* owner, TRailwayVehicle& vehicle) {
  TfrmEditRailwayLoad form(vehicle, owner);
  // Edit gets the edited vehicle through the lambda, and only on OK.
  return Edit(form, vehicle, [](const TfrmEditRailwayLoad& f) { return f.Vehicle(); });
}

}  // namespace tovrane::editor
