/*
 * PlaceBeside picks a left edge on plain rectangles and hands the result to FitIntoArea, which
 * keeps it inside the area.
 */
#include "util/ScreenPlacement.h"

#include <algorithm>

namespace tovrane {

TScreenRect FitIntoArea(TScreenRect window, const TScreenRect& area) {
  // Shrinking first keeps each clamp's upper bound at or above its lower one: a 1600-wide window
  // at 500 in a 1920-wide area moves to 320.
  window.Width = std::min(window.Width, area.Width);
  window.Height = std::min(window.Height, area.Height);
  window.Left = std::clamp(window.Left, area.Left, area.Left + area.Width - window.Width);
  window.Top = std::clamp(window.Top, area.Top, area.Top + area.Height - window.Height);
  return window;
}

TScreenRect PlaceBeside(const TScreenRect& owner, int width, int height, const TScreenRect& area) {
  const int right = owner.Left + owner.Width;
  int left = area.Left + area.Width - width;  // against the right edge
  if (right + width <= area.Left + area.Width) {
    left = right;
  } else if (owner.Left - width >= area.Left) {
    left = owner.Left - width;
  }
  return FitIntoArea({left, owner.Top, width, height}, area);
}

}  // namespace tovrane
