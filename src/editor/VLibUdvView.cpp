/*
 * Draws the wheel layout of a vehicle. Show keeps its own copy of the vehicle, so the caller's
 * object may later change without altering the picture, and paintEvent hands that copy, or null
 * when none was given, to TUdvDiagram::Draw.
 */
#include "VLibUdvView.h"

#include <QPainter>

#include "DrawUDV.h"

namespace tovrane::editor {

// --- Wheel layout view --------------------------------------------------------------

TUdvView::TUdvView(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 120); }

void TUdvView::Show(const TVLibVehicle* vehicle, int activeAxle, int activeWheel) {
  // A null vehicle leaves the old copy in FVehicle but marks it absent, so the next paint passes
  // null.
  FHasVehicle = vehicle != nullptr;
  if (vehicle != nullptr) FVehicle = *vehicle;
  FActiveAxle = activeAxle;
  FActiveWheel = activeWheel;
  update();
}

void TUdvView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TUdvDiagram::Draw(painter, rect(), FHasVehicle ? &FVehicle : nullptr, FActiveAxle, FActiveWheel);
}

}  // namespace tovrane::editor
