// What the Detailed Load Report prints and the calculation details dialog
// lists: the load cases whose calculation can be shown, and the groups of
// calculation lines, one per load-case type and passing flag, with their
// headings. The lines are those the calculation details hold.
#pragma once

#include <string>
#include <vector>

#include "calc/Details.h"
#include "model/Design.h"

namespace tovrane {

// An entry of the details list: its text and the block it shows.
struct TDetailsEntry {
  std::string Text;
  int LcType = 0;
  bool Passing = false;
};
// The weight of internal water (when it is considered), then the in-service
// load cases of the design in order.
std::vector<TDetailsEntry> DetailsEntries(const TDesign& design);

struct TReportGroup {
  std::string Heading;
  std::vector<std::string> Lines;
};
// The groups of the report: load-case types 1 to 34, each without and then
// with the passing flag, that the design has and the details hold lines for.
std::vector<TReportGroup> LoadReportGroups(const TDesign& design, const TCalculationDetails& details);

// Whether a calculation line states one of the loads (Wg, Wq, Ww).
bool IsLoadLine(const std::string& line);

}  // namespace tovrane
