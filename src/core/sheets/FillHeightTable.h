// The fill-height table of a design: the pipe load class it needs over a
// range of heights of fill, for each support type its installation offers
// (for a jacked pipe, each bedding factor), with the test load and the
// controlling load case. Everything else of the design stays as it is; a
// support type changes what the installation page changes with it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "json/JsonText.h"
#include "util/TableSheet.h"
#include "model/Design.h"

namespace tovrane {

struct TFillTableColumn {
  std::string Name;          // "H2", or "BF 2.0" for a jacked pipe
  int SupportType = 0;       // 1-6; 0 for a jacked pipe
  double BeddingFactor = 0;  // a jacked pipe's; otherwise the support's as the page sets it
  bool operator==(const TFillTableColumn&) const = default;
};

struct TFillTableCell {
  enum class TState { Class, NotAllowed, Failed };
  TState State = TState::Failed;
  int PipeLoadClass = 0;  // the class code 1-6 (classes 2 to 10)
  bool Exceeds = false;   // even class 10 falls short: "> 10"
  double Tc = 0.0;        // the test load of the controlling case, kN/m
  std::string Controlling;
  std::string Message;    // why the analysis failed
  // A class at a height the installation allows but below the least height of
  // fill recommended for it (under road vehicles 0.150 m where 0.100 m is
  // allowed): the class stands, marked, with the warning the design's notes
  // would give at that height.
  bool BelowRecommendedFill = false;
  double RecommendedFill = 0.0;  // m, the least recommended height of fill of the cell's design
  std::string Warning;
};

struct TFillTable {
  std::vector<double> Heights;  // m
  std::vector<TFillTableColumn> Columns;
  std::vector<std::vector<TFillTableCell>> Cells;  // [height][column]
};

// Every column the design's installation offers.
std::vector<TFillTableColumn> FillTableColumns(const TDesignData& d);
// The columns named in a list such as "H2,HS2" (case-insensitive), or all for
// "ALL"; throws std::invalid_argument naming an unknown or unoffered name.
std::vector<TFillTableColumn> FillTableColumnsNamed(const TDesignData& d, const std::string& names);

// Heights from `from` to `to` (inclusive, to the millimetre) in steps of
// `step`; throws std::invalid_argument for a range that is not finite, not
// positive, upside down, beyond 50 m, in steps under a millimetre or of more
// than 2000 heights.
std::vector<double> FillTableHeights(double from, double to, double step);

// The table; the design need not be analysed (its inputs are).
TFillTable ComputeFillHeightTable(const TDesign& design, const std::vector<double>& heights,
                                  const std::vector<TFillTableColumn>& columns);

// The proof loads (kN/m) of the load classes 2, 3, 4, 6, 8 and 10 of a pipe
// size, with the class numbers.
std::vector<std::pair<int, double>> ClassProofLoads(int nominalDiameter);

// The title of the chart as an image: "Culvert under road: DESIGN OF 1200 DIA. RRJ DRAINAGE PIPE".
std::string FillChartTitle(const TDesign& design);

// Whether any cell failed.
bool FillTableHasFailures(const TFillTable& table);

// "2" .. "10", "> 10", "not allowed" or "failed".
std::string FillTableClassText(const TFillTableCell& cell);
// The mark of a cell below the recommended height of fill.
inline constexpr const char* BelowRecommendedFillMark = "*";
// A cell as the table shows it: the class with its test load, "4 (38.4)",
// marked "4 (38.4) *" below the recommended height of fill, or the class text
// alone for a cell without a result.
std::string FillTableCellText(const TFillTableCell& cell);
// The notes that explain the marks, one per warning the marked cells give:
// "* The height of fill is less than the AS/NZS 3725:2007 minimum of 0.150 m
// for road vehicles."; none when no cell is marked.
std::vector<std::string> FillTableNotes(const TFillTable& table);
// A column's heading: the support type with its bedding factor, "HS2" +
// separator + "(BF 2.5)", or the bedding factor's own name.
std::string FillTableColumnHeading(const TFillTableColumn& column, const char* separator = " ");

// The table as CSV: a header row, then one row per height with, for each
// column, its class, test load, controlling load case and whether the height
// is below the recommended height of fill ("yes" or "no"; empty without a
// class).
std::string FillTableCsv(const TFillTable& table);
// The table as the CSV and the spreadsheet give it.
TTableSheet FillTableSheet(const TFillTable& table);

// The table as text for a terminal: heights down, columns across, each cell
// the class and the test load ("4 (38.4)", marked "4 (38.4) *"), then the
// notes of the marks.
std::string FillTableText(const TFillTable& table);

// The table as a JSON record: {"Columns": [{"Name", "SupportType",
// "BeddingFactor"}], "Rows": [{"HeightOfFill", "Cells": [{"Class", "Tc",
// "Controlling", "Message", "BelowRecommendedFill", "Warning"}]}]}.
TJson FillTableJson(const TFillTable& table);

}  // namespace tovrane
