// A table as the program hands it over, as CSV text or as a sheet of a
// workbook (export/Spreadsheet.h), from one description, so the two never
// differ. Numbers are kept as numbers with the decimals they are shown with;
// units belong in the headings.
#pragma once

#include <string>
#include <vector>

namespace tovrane {

// One cell: its text as a CSV gives it, and, for a figure, its value and the
// decimals it is shown with (a spreadsheet keeps the value as a number).
struct TTableCell {
  std::string Text;
  double Number = 0.0;
  int Decimals = -1;  // -1: a text cell
  bool IsNumber() const { return Decimals >= 0; }

  static TTableCell Of(std::string text) { return {std::move(text), 0.0, -1}; }
  // A figure shown with `decimals`, as `text` gives it; a figure that is not
  // finite or of no ordinary size (beyond 1e15) stays text.
  static TTableCell Figure(double value, int decimals, std::string text);
  // A figure shown with `decimals` ("%.*f"); empty text when not finite.
  static TTableCell Figure(double value, int decimals);
};

struct TTableSheet {
  std::string Name;  // the sheet's name (31 characters at most in a workbook)
  std::vector<std::string> Headings;
  std::vector<std::vector<TTableCell>> Rows;
};

// The sheet as CSV: the headings, then a line per row (fields quoted where
// they need it).
std::string TableSheetCsv(const TTableSheet& sheet);

}  // namespace tovrane
