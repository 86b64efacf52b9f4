/*
 * Checks a screen against the minimum size and words the refusal, blaming the display scale when
 * the unscaled pixels would meet it.
 */
#include "rules/ScreenRules.h"

#include <cmath>

#include "util/Format.h"

namespace tovrane {

bool ScreenIsLargeEnough(int width, int height) { return width >= MinScreenWidth || height >= MinScreenHeight; }

std::string ScreenTooSmallMessage(int width, int height, double scale) {
  std::string text = StrFormat("This application requires a screen resolution of %d x %d or better.", MinScreenWidth,
                               MinScreenHeight);
  // A scale not above 1, NaN or infinity gets the plain text, because only an enlarging scale can
  // explain the shortfall.
  if (!(scale > 1.0) || !std::isfinite(scale)) return text;
  const int pixelsWide = static_cast<int>(std::lround(width * scale));
  const int pixelsHigh = static_cast<int>(std::lround(height * scale));
  // For example, 960 x 600 at 1.5 is 1440 x 900 pixels, which is enough, so the scale note
  // follows.
  if (!ScreenIsLargeEnough(pixelsWide, pixelsHigh)) return text;
  return text + StrFormat("\n\nThe screen has %d x %d pixels, but the display scale of %.0f %% (QT_SCALE_FACTOR or the "
                          "desktop's scaling) leaves %d x %d. Start the program at a smaller scale.",
                          pixelsWide, pixelsHigh, scale * 100.0, width, height);
}

}  // namespace tovrane
