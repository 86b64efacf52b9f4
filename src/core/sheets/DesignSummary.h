// The plain-text summary of a design that the results page shows: the pipe,
// the installation with its quantities, the in-service loads and what each
// construction vehicle may do. Headings are marked; blocks are separated by
// empty lines.
#pragma once

#include <string>
#include <vector>

#include "model/Design.h"

namespace tovrane {

struct TSummaryLine {
  std::string Text;
  bool Heading = false;
  bool operator==(const TSummaryLine&) const = default;
};

// The in-service loads a design considers, as its summary names them: the
// road vehicles of its standard (the standard's name and the vehicles' ids,
// "(passing)" where the analysis takes the passing case), then each other
// load in a line ("300LA railway load", "Weight of internal water", ...).
struct TInServiceLoads {
  std::string Standard;
  std::vector<std::string> StandardVehicles;
  std::vector<std::string> Others;
};
TInServiceLoads InServiceLoads(const TDesign& design);

// The summary of a design whose quantities have been computed. When its
// results are not current (an analysis of its inputs failed), the summary
// gives no class and no fill ranges, and says why.
std::vector<TSummaryLine> DesignSummary(const TDesign& design, bool resultsCurrent = true);

}  // namespace tovrane
