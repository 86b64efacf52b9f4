// The wheel layout of a library vehicle on screen, as the vehicle dialog and
// the library window show it.
#pragma once

#include <QWidget>

#include "vlib/VLibVehicle.h"

namespace tovrane::editor {

// The wheel layout of a vehicle on screen, the axle and wheel being edited in blue.
class TUdvView final : public QWidget {
  Q_OBJECT

 public:
  explicit TUdvView(QWidget* parent = nullptr);
  void Show(const TVLibVehicle* vehicle, int activeAxle = -1, int activeWheel = -1);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TVLibVehicle FVehicle;
  bool FHasVehicle = false;
  int FActiveAxle = -1;
  int FActiveWheel = -1;
};

}  // namespace tovrane::editor
