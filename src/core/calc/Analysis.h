// The two analysis runs of a design, as the design dialog drives them, and
// the construction inputs that the construction loads page keeps consistent.
#pragma once

#include <cstddef>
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

// Load-case types give room for nine other vehicles (26-34) and nine
// construction vehicles (35-43).
inline constexpr std::size_t MaxOtherVehicles = 9;
inline constexpr std::size_t MaxConstructionVehicles = 9;
// Barrels side by side in one installation.
inline constexpr int MinNumberOfBarrels = 2;
inline constexpr int MaxNumberOfBarrels = 100;

// What the formulas need of a design's inputs: every code inside its table,
// every number finite, the outside diameter, trench width, K mu, soil density,
// bedding factor and wall thickness above zero (the wall less than half the
// diameter), heights of fill and projection, projection ratio and cohesion
// not negative, the slope of sloping walls and the alternate width above
// zero, 2 to 100 barrels that fit in the width, every considered standard
// vehicle and railway load known to the program, at most nine other and nine
// construction vehicles. Empty when the design
// can be analysed, else the reason, naming the field and its value. (The
// editor's narrower ranges are rules of the design editor.)
std::string CheckAnalysisInputs(const TDesign& design);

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

// The construction run for every construction vehicle (index -1) or one. A
// failure leaves the design as it was, clears the fill ranges of every
// construction vehicle and marks a checked design for review.
TAnalysisOutcome AnalyseShortTermLoads(TDesign& design, int index);

// The construction inputs in their keep form: support type and bedding
// factor for construction, and the construction pipe load class (the
// construction page's ConstructionAdjustments).
void ApplyConstructionAdjustments(TDesign& design);

// Takes a design through the whole dialog without changing an input:
// in-service run, construction inputs, construction run, quantities; status
// checked when both runs succeed.
TAnalysisOutcome AnalyseDesign(TDesign& design);

}  // namespace tovrane
