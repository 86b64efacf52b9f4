/*
 * Builds a fill-height table for a design: for each height and each column (a support type, or for
 * jacked pipes a bedding factor), it sets the design's inputs through the installation page rules,
 * computes the in-service loads and selects the pipe class. Columns come from FillTableColumns or
 * FillTableColumnsNamed, and heights from FillTableHeights. ComputeFillHeightTable fills a
 * TFillTable with one row of cells per height. Within each height, columns with equal load inputs
 * share one load computation, since only class selection depends on support and bedding factor.
 * The rest renders the table as cell text, a sheet, CSV, aligned plain text with notes and grouped
 * failures, or JSON.
 */
#include "sheets/FillHeightTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "calc/Analysis.h"
#include "calc/Calc.h"
#include "rules/DesignRules.h"
#include "rules/InstallationPageRules.h"
#include "sheets/ResultTexts.h"
#include "sheets/SummarySheet.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "util/Rounding.h"
#include "util/UserMessages.h"

namespace tovrane {

namespace {

// The same limit appears in the error text of FillTableHeights, so both must change together.
constexpr double MaximumTableFill = 50.0;  // m, the most fill the editor takes
// Caps the rows, each of which may cost an analysis per column.
constexpr std::size_t MaximumHeights = 2000;

bool Jacked(const TDesignData& d) { return d.InstallationCondition() == ConditionCode::JackingPipe; }

// The design's inputs set for a column: what the installation page changes
// with another support type, or the jacked pipe's bedding factor. The
// design's own support keeps the design as it is (its bedding factor,
// projection and widths).
void ApplyColumn(TDesignData& d, const TFillTableColumn& column) {
  // A positive support type is a support column and goes through the installation page's own
  // change, which sets the bedding factor and widths. Changing it only when it differs keeps the
  // design's own values for its own support. A column with support 0 is a jacked bedding factor,
  // written to both bedding fields.
  if (column.SupportType > 0) {
    if (column.SupportType != d.SupportType()) InstallationPageSupportTypeChanged(d, column.SupportType);
  } else {
    d.SetBeddingFactor(column.BeddingFactor);
    d.SetStBeddingFactor(column.BeddingFactor);
  }
}

// The inputs that decide the loads: all but the support and bedding factors.
TDesignData LoadInputs(TDesignData d) {
  // Zeroing the four fields that only class selection uses makes two columns with the same loads
  // compare equal, which is what the per-height load cache matches on.
  d.SetSupportType(0);
  d.SetStSupportType(0);
  d.SetBeddingFactor(0.0);
  d.SetStBeddingFactor(0.0);
  return d;
}

std::string Upper(std::string text) {
  // toupper gets an unsigned char, since a negative char value is undefined for it.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  // Only spaces and tabs are trimmed; an all-blank text gives an empty string.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The messages of the analyses (a vehicle the libraries lack), kept for the cell.
class TMessageCollector final : public IUserMessages {
 public:
  // Only the latest message is kept. The caller clears it before each analysis and reads it after,
  // to credit a message to the right cell.
  void Show(TMessageKind, const std::string& text) override { Last = text; }
  std::string Last;
};

}  // namespace

std::vector<TFillTableColumn> FillTableColumns(const TDesignData& d) {
  std::vector<TFillTableColumn> columns;
  // Jacked pipes get one column per bedding factor choice, named "BF " plus the choice name, with
  // support type 0.
  if (Jacked(d)) {
    for (const TBeddingFactorEntry& entry : BeddingFactorChoicesFor(d)) {
      columns.push_back({"BF " + entry.Name, 0, entry.Factor});
    }
    return columns;
  }
  // Support columns run from code 1 to the table size. Each applies its support to a copy of the
  // design, so the bedding factor in the heading is the one the installation page would set.
  for (int support = 1; support <= static_cast<int>(SupportTypes.size()); ++support) {
    TDesignData laid = d;
    ApplyColumn(laid, {std::string(), support, 0.0});
    columns.push_back({std::string(NameOfCode(SupportTypes, support)), support, laid.BeddingFactor()});
  }
  return columns;
}

std::vector<TFillTableColumn> FillTableColumnsNamed(const TDesignData& d, const std::string& names) {
  const std::vector<TFillTableColumn> all = FillTableColumns(d);
  // "all", in any case and with surrounding blanks, takes every column in order.
  if (Upper(Trimmed(names)) == "ALL") return all;
  std::vector<TFillTableColumn> chosen;
  // The appended comma gives every piece, even a last empty one, its own name. An empty text thus
  // becomes one empty name, which matches no column unless a column has an empty name, and throws.
  std::istringstream in(names + ",");
  for (std::string name; std::getline(in, name, ',');) {
    const std::string wanted = Upper(Trimmed(name));
    const auto column = std::find_if(all.begin(), all.end(), [&](const TFillTableColumn& c) {
      // A name matches a column case-insensitively. A jacked column also matches its factor
      // printed to one decimal: a factor of 2.5 matches "2.5", but not "2.50".
      return Upper(c.Name) == wanted || (c.SupportType == 0 && StrFormat("%.1f", c.BeddingFactor) == wanted);
    });
    if (column == all.end()) {
      std::string offered;
      for (const TFillTableColumn& c : all) offered += (offered.empty() ? "" : ", ") + c.Name;
      // The error lists every offered column name so the caller can correct the request.
      throw std::invalid_argument("\"" + Trimmed(name) + "\" is not offered by the installation (" + offered + ")");
    }
    // Repeated names are dropped, and the columns keep the order of their first mention.
    if (std::find(chosen.begin(), chosen.end(), *column) == chosen.end()) chosen.push_back(*column);
  }
  return chosen;
}

std::vector<double> FillTableHeights(double from, double to, double step) {
  // NaN and infinite values fail here, before the comparisons that they would otherwise slip
  // through.
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step) || from <= 0.0 || step <= 0.0) {
    throw std::invalid_argument("the heights need a positive start and step");
  }
  if (to < from) throw std::invalid_argument("the last height is below the first");
  // The 0.0005 slack accepts a last height that rounds to 50.000 m.
  if (to > MaximumTableFill + 0.0005) throw std::invalid_argument("the heights go beyond 50 m of fill");
  if (step < 0.001 - 1e-9) throw std::invalid_argument("the step is less than a millimetre");
  // The 1e-6 slack absorbs floating error in the division. For example, from 1.0 to 2.0 by 0.25
  // gives 4.000001, floored to 4, plus one makes 5 heights: 1.0, 1.25, 1.5, 1.75 and 2.0.
  const double count = std::floor((to - from) / step + 1e-6) + 1.0;
  if (count > static_cast<double>(MaximumHeights)) {
    throw std::invalid_argument(StrFormat("more than %zu heights; take a larger step", MaximumHeights));
  }
  std::vector<double> heights;
  // Each height comes from the start plus i steps, not by adding steps one after another, so
  // errors do not accumulate; each is then rounded to the millimetre.
  for (int i = 0; i < static_cast<int>(count); ++i) heights.push_back(RoundToStep(from + i * step, 0.001));
  return heights;
}

TFillTable ComputeFillHeightTable(const TDesign& design, const std::vector<double>& heights,
                                  const std::vector<TFillTableColumn>& columns) {
  TFillTable table;
  table.Heights = heights;
  table.Columns = columns;
  TMessageCollector messages;
  // The collector stays installed for the whole computation, and messages.Last is read after each
  // analysis.
  TUserMessagesScope scope(&messages);
  // Inputs no analysis takes fail every cell with their reason.
  const std::string unusable = CheckAnalysisInputs(design);
  TFillTableCell refused;
  refused.State = TFillTableCell::TState::Failed;
  refused.Message = unusable;
  for (const double h : heights) {
    if (!unusable.empty()) {
      table.Cells.emplace_back(columns.size(), refused);
      continue;
    }
    // The loads at this height, once for each set of load inputs the columns give.
    // Each with what the libraries said while the loads were computed.
    struct TLoaded {
      TDesignData Inputs;
      TDesign Design;
      std::string Message;
    };
    // The cache is rebuilt for each height, because loads depend on the height of fill.
    std::vector<TLoaded> loaded;
    std::vector<TFillTableCell>& row = table.Cells.emplace_back();
    for (const TFillTableColumn& column : columns) {
      TFillTableCell& cell = row.emplace_back();
      TDesignData d = design.Data();
      ApplyColumn(d, column);
      // A height under this column's minimum fill is marked not allowed without any analysis.
      if (CompareAtPrecision(h, MinimumHeightOfFillFor(d), 0.001) < 0) {
        cell.State = TFillTableCell::TState::NotAllowed;
        continue;
      }
      // The fill depth for the height goes through the page's rule. If the rule settles on a
      // different height, the cell is not allowed rather than computed at the wrong fill.
      InstallationPageFillDepthChanged(d, FillDepthForHeight(d, h));
      if (CompareAtPrecision(d.HeightOfFill(), h, 0.001) != 0) {
        cell.State = TFillTableCell::TState::NotAllowed;
        continue;
      }
      const TDesignData inputs = LoadInputs(d);
      // The cache lookup compares the inputs with support and bedding factors removed.
      auto at = std::find_if(loaded.begin(), loaded.end(), [&](const TLoaded& entry) { return entry.Inputs == inputs; });
      TDesign trial;
      // Cleared so an old message cannot be credited to this cell.
      messages.Last.clear();
      if (at != loaded.end()) {
        // A cached design already carries the loads, so only this column's support and bedding
        // factors are restored before class selection; the cached message goes with it.
        trial = at->Design;
        messages.Last = at->Message;
        trial.Data().SetSupportType(d.SupportType());
        trial.Data().SetStSupportType(d.StSupportType());
        trial.Data().SetBeddingFactor(d.BeddingFactor());
        trial.Data().SetStBeddingFactor(d.StBeddingFactor());
      } else {
        trial = design;
        trial.Data() = d;
        const TAnalysisOutcome outcome = ComputeInServiceLoads(trial);
        if (!outcome.Ok) {
          // A message from the libraries takes precedence over the outcome's reason. Failed loads
          // are not cached, so a later column with the same inputs computes them again.
          cell.Message = messages.Last.empty() ? outcome.Reason : messages.Last;
          continue;
        }
        loaded.push_back({inputs, trial, messages.Last});
      }
      const TAnalysisOutcome outcome = SelectInServiceClass(trial);
      const TDesignData& result = trial.Data();
      const int worst = result.WorstLoadCase();
      // The worst load case index must lie within the design's load cases before it is used.
      if (!outcome.Ok || worst < 0 || static_cast<std::size_t>(worst) >= trial.NumLoadCases()) {
        // A vehicle the libraries lack is the cause of what fails after it.
        cell.Message = !messages.Last.empty() ? messages.Last : outcome.Reason;
        continue;
      }
      const TLoadCase& controlling = trial.LoadCase(static_cast<std::size_t>(worst));
      cell.State = TFillTableCell::TState::Class;
      cell.PipeLoadClass = result.PipeLoadClass();
      cell.Exceeds = Overstressed(result);
      cell.Tc = controlling.Tc();
      cell.Controlling = LoadCaseDescription(trial, controlling);
      cell.Message = messages.Last;
      // Allowed, but below what the design dialog recommends: the design's own warning.
      cell.RecommendedFill = RecommendedHeightOfFillFor(d);
      cell.Warning = HeightOfFillWarning(d);
      cell.BelowRecommendedFill = !cell.Warning.empty();
    }
  }
  return table;
}

std::vector<std::pair<int, double>> ClassProofLoads(int nominalDiameter) {
  std::vector<std::pair<int, double>> loads;
  // One pair per class code from 1 to the table size: the class from PipeClassOfCode, and the
  // crack load the calculator gives for the diameter and that code.
  for (int code = 1; code <= static_cast<int>(PipeLoadClasses.size()); ++code) {
    loads.emplace_back(PipeClassOfCode(code), TCalculator::GetInstance().CrackLoad(nominalDiameter, code));
  }
  return loads;
}

std::string FillChartTitle(const TDesign& design) {
  return "Fill-height table of " + design.Data().Name() + ": " + SummaryTitleLine(design.Data());
}

bool FillTableHasFailures(const TFillTable& table) {
  for (const auto& row : table.Cells) {
    for (const TFillTableCell& cell : row) {
      if (cell.State == TFillTableCell::TState::Failed) return true;
    }
  }
  return false;
}

// Not allowed and failed cells get fixed words. A class that exceeds its limit uses
// ClassBeyondText; otherwise the class number is shown.
std::string FillTableClassText(const TFillTableCell& cell) {
  switch (cell.State) {
    case TFillTableCell::TState::NotAllowed: return "not allowed";
    case TFillTableCell::TState::Failed: return "failed";
    default: break;
  }
  if (cell.Exceeds) return ClassBeyondText(cell.PipeLoadClass);
  return StrFormat("%d", PipeClassOfCode(cell.PipeLoadClass));
}

std::string FillTableCellText(const TFillTableCell& cell) {
  if (cell.State != TFillTableCell::TState::Class) return FillTableClassText(cell);
  // A class cell reads "<class> (<Tc to one decimal>)", followed by BelowRecommendedFillMark when
  // the fill is below the recommended value.
  std::string text = StrFormat("%s (%.1f)", FillTableClassText(cell).c_str(), cell.Tc);
  return cell.BelowRecommendedFill ? text + " " + BelowRecommendedFillMark : text;
}

std::vector<std::string> FillTableNotes(const TFillTable& table) {
  std::vector<std::string> notes;
  // Notes are deduplicated in order of first appearance, since many cells share one warning.
  for (const auto& row : table.Cells) {
    for (const TFillTableCell& cell : row) {
      if (!cell.BelowRecommendedFill) continue;
      const std::string note = std::string(BelowRecommendedFillMark) + " " + cell.Warning;
      if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
    }
  }
  return notes;
}

std::string FillTableColumnHeading(const TFillTableColumn& column, const char* separator) {
  // Support columns add their bedding factor after the separator, as "<name><separator>(BF 1.5)";
  // jacked columns show only their name, which already holds the factor.
  return column.SupportType > 0 ? StrFormat("%s%s(BF %.1f)", column.Name.c_str(), separator, column.BeddingFactor)
                                : column.Name;
}

TTableSheet FillTableSheet(const TFillTable& table) {
  using C = TTableCell;
  TTableSheet sheet{"Fill heights", {"Height of fill (m)"}, {}};
  // Each column contributes four headings, matching the four cells pushed per cell below.
  for (const TFillTableColumn& column : table.Columns) {
    for (const char* what : {" class", " Tc (kN/m)", " controlling load", " below recommended minimum fill"}) {
      sheet.Headings.push_back(column.Name + what);
    }
  }
  for (std::size_t r = 0; r < table.Heights.size(); ++r) {
    std::vector<C> row = {C::Figure(table.Heights[r], 3)};
    for (const TFillTableCell& cell : table.Cells[r]) {
      const bool result = cell.State == TFillTableCell::TState::Class;
      // Only a class result within its limit becomes a number; exceeding, not-allowed and failed
      // cells are text.
      row.push_back(result && !cell.Exceeds ? C::Figure(PipeClassOfCode(cell.PipeLoadClass), 0, FillTableClassText(cell))
                                            : C::Of(FillTableClassText(cell)));
      row.push_back(result ? C::Figure(cell.Tc, 1) : C::Of({}));
      // A class result shows its controlling load; any other cell shows its message in that place.
      row.push_back(C::Of(result ? cell.Controlling : cell.Message));
      row.push_back(C::Of(result ? (cell.BelowRecommendedFill ? "yes" : "no") : ""));
    }
    sheet.Rows.push_back(std::move(row));
  }
  return sheet;
}

std::string FillTableCsv(const TFillTable& table) { return TableSheetCsv(FillTableSheet(table)); }

std::string FillTableText(const TFillTable& table) {
  // Headings and cells are right-aligned to 15 characters after a 9-character height column;
  // longer texts push the row wider.
  constexpr int Width = 15;
  std::string text = StrFormat("%-9s", "Fill (m)");
  for (const TFillTableColumn& column : table.Columns) {
    text += StrFormat(" %*s", Width, FillTableColumnHeading(column).c_str());
  }
  text += "\n";
  // The cells that failed, by reason (a reason often holds for every cell).
  std::vector<std::pair<std::string, std::vector<std::string>>> failures;
  for (std::size_t r = 0; r < table.Heights.size(); ++r) {
    text += StrFormat("%9.3f", table.Heights[r]);
    for (std::size_t c = 0; c < table.Cells[r].size(); ++c) {
      const TFillTableCell& cell = table.Cells[r][c];
      text += StrFormat(" %*s", Width, FillTableCellText(cell).c_str());
      if (cell.State == TFillTableCell::TState::Failed) {
        auto reason = std::find_if(failures.begin(), failures.end(), [&](const auto& f) { return f.first == cell.Message; });
        if (reason == failures.end()) reason = failures.insert(failures.end(), {cell.Message, {}});
        reason->second.push_back(StrFormat("%.3f m, %s", table.Heights[r], table.Columns[c].Name.c_str()));
      }
    }
    text += "\n";
  }
  for (const std::string& note : FillTableNotes(table)) text += note + "\n";
  for (const auto& [message, cells] : failures) {
    // A single cell is named in full; a group shows its count and its first cell only.
    text += cells.size() == 1 ? "failed at " + cells.front() + ": " + message + "\n"
                              : StrFormat("failed at %zu cells (%s, ...): %s\n", cells.size(), cells.front().c_str(),
                                          message.c_str());
  }
  return text;
}

TJson FillTableJson(const TFillTable& table) {
  TJson columns = TJson::array();
  for (const TFillTableColumn& column : table.Columns) {
    columns.push_back({{"Name", column.Name}, {"SupportType", column.SupportType}, {"BeddingFactor", column.BeddingFactor}});
  }
  TJson rows = TJson::array();
  for (std::size_t r = 0; r < table.Heights.size(); ++r) {
    TJson cells = TJson::array();
    for (const TFillTableCell& cell : table.Cells[r]) {
      // Non-class cells get null Tc and empty controlling and warning fields, so readers can check
      // Tc for null.
      const bool result = cell.State == TFillTableCell::TState::Class;
      TJson entry = {{"Class", FillTableClassText(cell)}, {"Message", cell.Message}};
      entry["Tc"] = result ? TJson(cell.Tc) : TJson(nullptr);
      entry["Controlling"] = result ? cell.Controlling : std::string();
      entry["BelowRecommendedFill"] = result && cell.BelowRecommendedFill;
      entry["Warning"] = result ? cell.Warning : std::string();
      cells.push_back(std::move(entry));
    }
    rows.push_back({{"HeightOfFill", table.Heights[r]}, {"Cells", std::move(cells)}});
  }
  TJson root = TJson::object();
  root["Columns"] = std::move(columns);
  root["Rows"] = std::move(rows);
  return root;
}

}  // namespace tovrane
