// The painted header strips of the main window and the design dialog: white
// fading horizontally into the program's blue.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace tovrane {

// Fills the rectangle from x = a to its right edge (a = startOffsetPercentage
// of its width when that is 0..50, else 0), without an outline, with a
// horizontal gradient from startColour at a to endColour at the right edge;
// the colours hold over the first and last 14/255 of that length (a gradient
// profile of 0.9).
void HorizontalGradient(QPainter& painter, const QRect& rect, const QColor& startColour, const QColor& endColour,
                        int startOffsetPercentage);

// The header strip: opaque white, then the gradient from white to RGB (89,
// 139, 188) across the whole rectangle.
void DrawHeaderGradient(QPainter& painter, const QRect& rect);

}  // namespace tovrane
