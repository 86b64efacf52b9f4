// The wheel dialog of the vehicle library: the contact area of a wheel and the
// spacing of the wheel centres.
#pragma once

#include <QDialog>

#include "EditField.h"
#include "vlib/VLibVehicle.h"

namespace tovrane::editor {

class TWheelForm final : public QDialog {
  Q_OBJECT

 public:
  TWheelForm(const TVLibWheel& wheel, bool allowEditing, QWidget* parent = nullptr);
  TVLibWheel Wheel() const;

 public slots:
  void accept() override;

 private:
  TDoubleFieldDictionary FDoubleFields;
};

}  // namespace tovrane::editor
