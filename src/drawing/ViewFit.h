// How a page is fitted into the print preview: at its actual size, the whole
// page in the window, or the page's width across the window.
#pragma once

namespace tovrane {

enum class TViewFit : int { vfActual = 0, vfPage = 1, vfWidth = 2 };

// A stored number as a view fit; anything but 0, 1 and 2 is actual size.
constexpr TViewFit ViewFitFromInt(int value) {
  return value == 1 ? TViewFit::vfPage : value == 2 ? TViewFit::vfWidth : TViewFit::vfActual;
}

}  // namespace tovrane
