// The vehicle dialog of the vehicle library: name, description, category,
// impact and UDL, the axles and their wheels, and the wheel layout.
#pragma once

#include <QDialog>
#include <string>

#include "EditField.h"
#include "vlib/VLibVehicle.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tovrane::editor {

class TUdvView;

// Axle and wheel commands change FVehicle immediately, even if the dialog is later cancelled. Only
// the fields written in accept depend on the dialog being accepted.
class TVehicleForm final : public QDialog {
  Q_OBJECT

 public:
  TVehicleForm(const TVLibVehicle& vehicle, bool allowEditing, QWidget* parent = nullptr);
  const TVLibVehicle& Vehicle() const { return FVehicle; }

  void AxlePropertiesClick();
  void AxleAddClick();
  void AxleRemoveClick();
  void AxleCopyClick();
  void WheelPropertiesClick();
  void WheelAddClick();
  void WheelRemoveClick();
  void WheelCopyClick();

 public slots:
  void accept() override;

 private:
  int CurrentAxle() const;
  int CurrentWheel() const;
  void LoadAxles(int focus);
  void LoadWheels(int focus);
  void ShowImpact();
  void ShowUdl();
  void Redraw();

  TVLibVehicle FVehicle;
  // The id the vehicle had when the dialog opened, passed to VehicleAcceptMessage along with the
  // edited vehicle.
  std::string FOldVehicleId;
  // When false, fields are disabled, the add, remove and copy buttons are hidden, and the property
  // dialogs change nothing.
  bool FAllowEditing;
  // True while a table is being filled, so the currentCellChanged handlers do nothing.
  bool FLatched = false;
  TDoubleFieldDictionary FDoubleFields;
  QLineEdit* edName;
  QLineEdit* edDescription;
  QComboBox* cobCategory;
  QComboBox* cobImpact;
  QLabel* lblImpactFactor;
  QLineEdit* medImpactFactor;
  QCheckBox* ckbUdl;
  QLabel* lblUdlLoad;
  QLineEdit* medUdlLoad;
  QLabel* lblUdlWidth;
  QLineEdit* medUdlWidth;
  QTableWidget* grdAxles;
  QGroupBox* gbWheels;
  QTableWidget* grdWheels;
  TUdvView* imgVehicle;
};

}  // namespace tovrane::editor
