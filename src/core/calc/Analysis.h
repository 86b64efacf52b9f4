// The two analysis runs of a design, as the design dialog drives them, and
// the construction inputs that the construction loads page keeps consistent.
#pragma once

#include <string>

#include "model/Design.h"

namespace tovrane {

inline constexpr const char* UnexpectedAnalysisError = "An unexpected error occurred during the analysis.";

// Ok, or failed with a reason for the user (or for a log line of the
// command-line tool); the application shows UnexpectedAnalysisError.
struct TAnalysisOutcome {
  bool Ok = true;
  std::string Reason;
};

// The in-service run: effective height of fill, water, surcharge, earth and
// live loads, load cases and pipe class. A vehicle library error drops that
// load and is shown through the user messages; any other error ends the run
// as a failure.
TAnalysisOutcome AnalyseLongTermLoads(TDesign& design);

// The construction run for every construction vehicle (index -1) or one. A
// failure clears the fill ranges of every construction vehicle.
TAnalysisOutcome AnalyseShortTermLoads(TDesign& design, int index);

// The construction inputs in their keep form: support type and bedding
// factor for construction, and the construction pipe load class.
void ApplyConstructionAdjustments(TDesign& design);

// Takes a design through the whole dialog without changing an input:
// in-service run, construction inputs, construction run, quantities; status
// checked when both runs succeed.
TAnalysisOutcome AnalyseDesign(TDesign& design);

}  // namespace tovrane
