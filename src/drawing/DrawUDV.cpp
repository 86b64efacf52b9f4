#include "DrawUDV.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "vlib/VLibVehicle.h"

namespace tovrane {

namespace {

const QColor Highlight(0, 0, 255);

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The travel arrowhead at the right end of the centre line reaches 40 px in
// from the right edge; the vehicle, centred, keeps 5 px clear of it at the
// front and as far from the left edge behind.
constexpr int ArrowReach = 40;
constexpr int ArrowClearance = 5;

struct TAxleData {
  bool active;
  double x;  // distance from the first axle
  double l;  // the largest wheel spacing on the axle
};

struct TWheelData {
  bool activeA;
  bool activeW;
  double x;   // the axle's position
  double y;   // half the wheel spacing (offset from the centre line)
  double cw;  // width, across the vehicle
  double cl;  // length, along it
};

// The vehicle's extents: ahead of the first axle, behind it to the back of
// the last axle's wheels, and half the overall width.
struct TExtents {
  double Front = 0.0;
  double Rear = 0.0;
  double HalfWidth = 0.0;
};

TExtents ExtentsOf(const TVLibVehicle& vehicle) {
  TExtents e;
  double x = 0.0;
  const std::size_t last = vehicle.NumAxles() - 1;
  for (std::size_t a = 0; a < vehicle.NumAxles(); ++a) {
    const TVLibAxle& axle = vehicle.Axle(a);
    x += axle.Spacing();  // the first axle's own spacing included
    for (const TVLibWheel& w : axle.Wheels()) {
      if (a == 0) e.Front = std::max(e.Front, std::round(w.Length() / 2.0));
      if (a == last) e.Rear = std::max(e.Rear, std::round(w.Length() / 2.0 + x));
      e.HalfWidth = std::max(e.HalfWidth, std::round((w.Spacing() + w.Width()) / 2.0));
    }
  }
  return e;
}

}  // namespace

TUdvDiagram::TPlacement TUdvDiagram::Placement(const QRect& rect, const TVLibVehicle& vehicle) {
  const TExtents e = ExtentsOf(vehicle);
  const double along = e.Front + e.Rear;
  const double across = 2.0 * e.HalfWidth;
  // Along the vehicle the room between the arrowhead and its mirror image
  // (a long vehicle scaled to the whole width ran its front axle under the
  // arrowhead); across it the whole height.
  const double room = rect.width() - 2.0 * (ArrowReach + ArrowClearance);
  double s = 0.0;
  if (along > 0.0 && across > 0.0) {
    s = std::min(room / along, (rect.height() - 9) / across);
  } else if (along > 0.0) {
    s = room / along;
  } else if (across > 0.0) {
    s = (rect.height() - 9) / across;
  }
  s = std::max(s, 0.0);
  TPlacement p;
  p.Scale = s;
  // The right edge as the vehicle's drawing counts it: just outside the rectangle.
  const int right = rect.x() + rect.width();
  p.FirstAxleX = right - ((rect.width() + 1 - Round(s * along)) / 2) - Round(s * e.Front);
  p.CentreY = rect.top() + rect.height() / 2;
  return p;
}

void TUdvDiagram::Draw(QPainter& canvas, const QRect& rect, const TVLibVehicle* vehicle, int activeAxle,
                       int activeWheel) {
  canvas.save();
  canvas.setPen(Qt::white);
  canvas.setBrush(Qt::white);
  canvas.drawRect(rect);
  if (vehicle == nullptr || vehicle->NumAxles() == 0) {
    canvas.restore();
    return;
  }

  std::vector<TAxleData> axles;
  std::vector<TWheelData> wheels;
  double x = 0.0;
  for (std::size_t a = 0; a < vehicle->NumAxles(); ++a) {
    const TVLibAxle& axle = vehicle->Axle(a);
    x += axle.Spacing();
    TAxleData data{static_cast<int>(a) == activeAxle, x, 0.0};
    for (std::size_t w = 0; w < axle.NumWheels(); ++w) {
      const TVLibWheel& wheel = axle.Wheel(w);
      data.l = std::max(data.l, wheel.Spacing());
      wheels.push_back({data.active, data.active && static_cast<int>(w) == activeWheel, x, wheel.Spacing() / 2.0,
                        wheel.Width(), wheel.Length()});
    }
    axles.push_back(data);
  }
  const TPlacement p = Placement(rect, *vehicle);
  const double s = p.Scale;
  const int centre = p.CentreY;
  canvas.setRenderHint(QPainter::Antialiasing, false);

  // The centre line, with the direction of travel.
  QPen dashed(QColor(128, 128, 128));
  dashed.setStyle(Qt::DashLine);
  canvas.setPen(dashed);
  const int edge = rect.x() + rect.width();  // the right edge as the placement counts it
  canvas.drawLine(rect.left() + 10, centre, edge - 10, centre);
  canvas.setPen(QColor(128, 128, 128));
  canvas.drawLine(edge - 10, centre, edge - ArrowReach, centre - 15);
  canvas.drawLine(edge - 10, centre, edge - ArrowReach, centre + 15);

  // The axles.
  for (const TAxleData& axle : axles) {
    const int ax = p.FirstAxleX - Round(s * axle.x);
    const int half = Round(s * axle.l / 2.0);
    canvas.setPen(axle.active ? Highlight : QColor(Qt::black));
    canvas.drawLine(ax, centre - half, ax, centre + half);
  }

  // The wheels, both sides of the centre line; the wheel being edited again in blue.
  const auto drawWheel = [&](const TWheelData& w, const QColor& colour) {
    const int wx = p.FirstAxleX - Round(s * w.x);
    const int back = wx - Round(s * w.cl / 2.0);
    const int front = wx + Round(s * w.cl / 2.0);
    const int nearEdge = Round(s * (w.y - w.cw / 2.0));
    const int farEdge = Round(s * (w.y + w.cw / 2.0));
    // From the left edge up to (not including) the right one, as the sizes scale.
    canvas.fillRect(QRect(back, centre + nearEdge, front - back, farEdge - nearEdge), colour);
    canvas.fillRect(QRect(back, centre - farEdge, front - back, farEdge - nearEdge), colour);
  };
  for (const TWheelData& w : wheels) drawWheel(w, Qt::black);
  for (const TWheelData& w : wheels) {
    if (w.activeA && w.activeW) drawWheel(w, Highlight);
  }
  canvas.restore();
}

QImage TUdvDiagram::Render(const TVLibVehicle* vehicle, int width, int height, int activeAxle, int activeWheel) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Draw(painter, image.rect(), vehicle, activeAxle, activeWheel);
  return image;
}

}  // namespace tovrane
