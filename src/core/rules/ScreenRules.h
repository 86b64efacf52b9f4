// The screen the program needs, and what it says when a screen is too small.
#pragma once

#include <string>

namespace tovrane {

// The program refuses to start only on a screen both narrower and lower than this.
inline constexpr int MinScreenWidth = 1024;
inline constexpr int MinScreenHeight = 768;
bool ScreenIsLargeEnough(int width, int height);

// The message of a refused start on a screen of width x height (the
// desktop's units) shown at the given display scale (1 for 100 %). When the
// screen's own pixels would do, it names the scale as the cause.
std::string ScreenTooSmallMessage(int width, int height, double scale);

}  // namespace tovrane
