/*
 * Paints a horizontal two-colour gradient into a rectangle. DrawHeaderGradient paints it first
 * into an opaque white off-screen image at the origin, through HorizontalGradient, and then copies
 * that image onto the caller's painter at the rectangle's top-left corner.
 */
#include "HeaderGradient.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace tovrane {

void HorizontalGradient(QPainter& painter, const QRect& rect, const QColor& startColour, const QColor& endColour,
                        int startOffsetPercentage) {
  // Only a percentage from 0 to 50 moves the start. For example, 20 on a 300-pixel-wide rectangle
  // gives 60 pixels, while 70 or -5 gives 0.
  const int offset =
      (startOffsetPercentage >= 0 && startOffsetPercentage <= 50) ? startOffsetPercentage * rect.width() / 100 : 0;
  const QRectF area(rect.left() + offset, rect.top(), rect.width() - offset, rect.height());
  if (area.width() <= 0 || area.height() <= 0) return;
  // A profile of 0.9 keeps each colour over the outer 128 - 0.9 * 127 of 255 steps.
  constexpr double Edge = (128 - static_cast<int>(0.9 * 127)) / 255.0;
  QLinearGradient gradient(area.left(), 0, area.right(), 0);
  gradient.setColorAt(0, startColour);
  gradient.setColorAt(Edge, startColour);
  gradient.setColorAt(1 - Edge, endColour);
  gradient.setColorAt(1, endColour);
  // Saved and restored so that the caller's pen and render hints come back unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.fillRect(area, gradient);
  painter.restore();
}

void DrawHeaderGradient(QPainter& painter, const QRect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  QImage strip(rect.size(), QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::white);
  {
    // The image painter must end at the closing brace before the strip is drawn; otherwise the
    // image would still be open for painting.
    QPainter image(&strip);
    HorizontalGradient(image, strip.rect(), Qt::white, QColor(89, 139, 188), 0);
  }
  painter.drawImage(rect.topLeft(), strip);
}

}  // namespace tovrane
