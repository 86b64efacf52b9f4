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

// The summary of a design whose quantities have been computed. When its
// results are not current (an analysis of its inputs failed), the summary
// gives no class and no fill ranges, and says why.
std::vector<TSummaryLine> DesignSummary(const TDesign& design, bool resultsCurrent = true);

}  // namespace tovrane
