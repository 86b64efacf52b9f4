/*
 * Paints a fixed-height strip whose whole rectangle is filled with the header gradient on every
 * paint event.
 */
#include "HeaderStrip.h"

#include <QPainter>

#include "HeaderGradient.h"

namespace tovrane::app {

THeaderStrip::THeaderStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlHeader"));
  setFixedHeight(47);
}

void THeaderStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawHeaderGradient(painter, rect());
}

}  // namespace tovrane::app
