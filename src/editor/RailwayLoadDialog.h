// The railway load dialog and the command that opens it.
#pragma once

#include "LoadDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tovrane::editor {

class TfrmEditRailwayLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditRailwayLoad(const TRailwayVehicle& vehicle, QWidget* parent = nullptr);
  const TRailwayVehicle& Vehicle() const { return FVehicle; }

 protected:
  std::optional<std::string> OkCheck() const override { return RailwayOkCheck(FVehicle); }

 private:
  // Shows the sleeper length, dual tracks and track spacing after a rule ran.
  void ShowTrack(const std::optional<TRange>& trackSpacingRange);
  TRailwayVehicle FVehicle;
  QComboBox* cobRailwayLoad;
  QComboBox* cobSleeperType;
  QLabel* lblSleeperLength;
  QLineEdit* medSleeperLength;
  QCheckBox* ckbDualTracks;
  QLabel* lblTrackSpacing;
  QLineEdit* medTrackSpacing;
};

// Opens the dialog on a copy of the vehicle and assigns the copy back on OK;
// answers the dialog's result: 1 OK, 2 Cancel.
int EditRailwayLoad(QWidget* owner, TRailwayVehicle& vehicle);

}  // namespace tovrane::editor
