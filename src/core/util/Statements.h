// The software scope and liability statement that the engineer accepts at
// start-up and can read again from the Help menu.
#pragma once

#include <array>
#include <string_view>

namespace tovrane {

// The six lines of the scope (joined they read as one paragraph).
const std::array<std::string_view, 6>& ScopeLines();

// The five numbered clauses of the liability statement, each a heading and
// its text.
struct TLiabilityClause {
  std::string_view Heading;
  std::string_view Text;
};
const std::array<TLiabilityClause, 5>& LiabilityClauses();

}  // namespace tovrane
