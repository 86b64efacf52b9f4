// The print and export choices that the option dialogs hand to the
// controller: which of the six printable sheets are wanted, and which export.
#pragma once

#include <array>

namespace tovrane::app {

// The printable sheets, numbered as on the print options dialog; sheet 6 is
// the installation specification printed on its own.
class TSheetSelection {
 public:
  static constexpr int Count = 6;
  bool& operator[](int sheet) { return FSheets.at(static_cast<std::size_t>(sheet - 1)); }
  bool operator[](int sheet) const { return FSheets.at(static_cast<std::size_t>(sheet - 1)); }
  void Clear() { FSheets.fill(false); }

 private:
  std::array<bool, Count> FSheets{};
};

TSheetSelection& SheetSelection();

// 1 PNG image, 2 DXF drawing, 3 RTF installation specification.
int& ExportChoice();

}  // namespace tovrane::app
