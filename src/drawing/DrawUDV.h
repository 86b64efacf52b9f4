// The wheel layout of a library vehicle in plan, to scale: the centre line
// with the direction of travel (to the right), each axle as a line across
// the vehicle and each wheel's contact area as a filled rectangle on both
// sides of the centre line. The axle and wheel being edited are drawn in
// blue. Used by the vehicle library dialogs and written as a PNG by the
// command-line tool.
#pragma once

#include <QImage>
#include <QRect>

class QPainter;

namespace tovrane {

class TVLibVehicle;

class TUdvDiagram {
 public:
  // Draws into rect on the canvas; activeAxle and activeWheel are 0-based,
  // -1 for none. Without a vehicle, or one without axles, the rectangle is
  // only filled white.
  static void Draw(QPainter& canvas, const QRect& rect, const TVLibVehicle* vehicle, int activeAxle, int activeWheel);

  // The same into a new white image of the given size (RGB, 8 bits per channel).
  static QImage Render(const TVLibVehicle* vehicle, int width, int height, int activeAxle = -1, int activeWheel = -1);

  // The scale of a drawing in pixels per millimetre and the position of the
  // first axle, as Draw places them (exposed for tests).
  struct TPlacement {
    double Scale = 0.0;
    int FirstAxleX = 0;
    int CentreY = 0;
  };
  static TPlacement Placement(const QRect& rect, const TVLibVehicle& vehicle);
};

}  // namespace tovrane
