/*
 * Builds table cells that keep a figure's value beside its shown text, and writes a sheet as CSV:
 * one line of headings, then one line per row.
 */
#include "util/TableSheet.h"

#include <algorithm>
#include <cmath>

#include "util/Format.h"

namespace tovrane {

TTableCell TTableCell::Figure(double value, int decimals, std::string text) {
  // NaN, infinite and values beyond 1e15 keep only the given text and become a text cell (Decimals
  // -1); negative decimals are clamped to 0.
  if (!std::isfinite(value) || std::fabs(value) > 1e15) return Of(std::move(text));
  return {std::move(text), value, std::max(0, decimals)};
}

TTableCell TTableCell::Figure(double value, int decimals) {
  // A non-finite value returns an empty text cell before any formatting, so "%.*f" never prints
  // nan or inf.
  if (!std::isfinite(value)) return Of({});
  return Figure(value, decimals, StrFormat("%.*f", std::max(0, decimals), value));
}

std::string TableSheetCsv(const TTableSheet& sheet) {
  std::string csv;
  for (std::size_t i = 0; i < sheet.Headings.size(); ++i) csv += (i == 0 ? "" : ",") + CsvField(sheet.Headings[i]);
  csv += "\n";
  for (const std::vector<TTableCell>& row : sheet.Rows) {
    // Only each cell's Text is written, so a row may have a different number of fields than the
    // headings.
    for (std::size_t i = 0; i < row.size(); ++i) csv += (i == 0 ? "" : ",") + CsvField(row[i].Text);
    csv += "\n";
  }
  return csv;
}

}  // namespace tovrane
