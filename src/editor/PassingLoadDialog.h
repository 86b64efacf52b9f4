// The passing lane dialog of a standard vehicle and the command that opens it.
#pragma once

#include "LoadDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tovrane::editor {

class TfrmEditPassing final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditPassing(const TStandardVehicle& vehicle, QWidget* parent = nullptr);
  const TStandardVehicle& Vehicle() const { return FVehicle; }

 protected:
  std::optional<std::string> OkCheck() const override { return PassingOkCheck(FVehicle); }

 private:
  void ShowEnabled();
  TStandardVehicle FVehicle;
  QCheckBox* ckbPassing;
  QLabel* lblLaneWidth;
  QLineEdit* medLaneWidth;
};

// Opens the dialog on a copy of the vehicle and assigns the copy back on OK;
// answers the dialog's result: 1 OK, 2 Cancel.
int EditPassing(QWidget* owner, TStandardVehicle& vehicle);

}  // namespace tovrane::editor
