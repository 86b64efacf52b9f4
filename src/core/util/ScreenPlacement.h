// Where windows go on the screen: inside the area a screen leaves free for
// windows (its work area, without the desktop's panels), so that a window
// restored at a size or place saved at another display scale, or on another
// screen, never hangs off the screen with its buttons out of reach; and a
// helper window placed beside the window it serves rather than in a corner.
#pragma once

namespace tovrane {

// A rectangle of the screen in pixels: its top-left corner and its size.
struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TScreenRect&) const = default;
};

// The window (its outer frame) moved into the area, and then shrunk where it
// is larger than the area.
TScreenRect FitIntoArea(TScreenRect window, const TScreenRect& area);

// A window of that size beside its owner, its top level with the owner's:
// to the right of the owner where it fits in the area, else to its left,
// else against the area's right edge; always inside the area.
TScreenRect PlaceBeside(const TScreenRect& owner, int width, int height, const TScreenRect& area);

}  // namespace tovrane
