// The two analysis runs of a design, as the design dialog drives them, and
// the construction inputs that the construction loads page keeps consistent.
#pragma once

#include <cstddef>
#include <string>

#include "calc/AnalysisInputs.h"
#include "model/Design.h"

namespace tovrane {

inline constexpr const char* UnexpectedAnalysisError = "An unexpected error occurred during the analysis.";

// Ok, or failed with a reason for the user (or for a log line of the
// command-line tool); the application shows UnexpectedAnalysisError.
struct TAnalysisOutcome {
  bool Ok = true;
  std::string Reason;
};

// What the design dialog says of a failed run: UnexpectedAnalysisError, then
// the reason, so that the engineer can act on it.
std::string AnalysisFailureMessage(const TAnalysisOutcome& outcome);

// The name of a load case: the vehicle's id for other and construction
// vehicles, else the name of the load-case type.
std::string LoadCaseName(const TDesign& design, int lcType);

// The in-service run: effective height of fill, water, surcharge, earth and
// live loads, load cases and pipe class. A vehicle library error drops that
// load and is shown through the user messages; inputs that fail
// CheckAnalysisInputs, a load that is not a finite number or any other
// error end the run as a failure, which leaves the design as it was before
// the run except that a checked design is marked for review.
TAnalysisOutcome AnalyseLongTermLoads(TDesign& design);

// The in-service run in its two stages, for analyses of one design over
// many fills and supports: the loads at the design's height of fill, then the
// load cases and the class on its support and bedding factor. A failure
// leaves the design part-way (work on a copy).
TAnalysisOutcome ComputeInServiceLoads(TDesign& design);
TAnalysisOutcome SelectInServiceClass(TDesign& design);
// The construction run for every construction vehicle (index -1) or one. A
// failure leaves the design as it was, clears the fill ranges of every
// construction vehicle and marks a checked design for review.
TAnalysisOutcome AnalyseShortTermLoads(TDesign& design, int index);

// The construction inputs in their keep form: support type and bedding
// factor for construction, and the construction pipe load class
// (ConstructionAdjustments, calc/ConstructionAdjustments.h).
void ApplyConstructionAdjustments(TDesign& design);

// Takes a design through the whole dialog without changing an input:
// in-service run, construction inputs, construction run, quantities; status
// checked when both runs succeed.
TAnalysisOutcome AnalyseDesign(TDesign& design);

// The excavation quantities of a design (the results page computes them when
// it is shown); a failure leaves the design as it was.
TAnalysisOutcome ComputeQuantities(TDesign& design);

}  // namespace tovrane
