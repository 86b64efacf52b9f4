// What the analysis needs of a design's inputs, checked before any formula
// sees them, and the limits of the load cases and barrels the runs handle.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/Design.h"

namespace tovrane {

// Load-case types give room for nine other vehicles (26-34) and nine
// construction vehicles (35-43).
inline constexpr std::size_t MaxOtherVehicles =
    static_cast<std::size_t>(LcTypeCode::FirstConstructionVehicle - LcTypeCode::FirstOtherVehicle);
inline constexpr std::size_t MaxConstructionVehicles =
    static_cast<std::size_t>(LcTypeCode::MaxCode - LcTypeCode::FirstConstructionVehicle + 1);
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
// The same, throwing EAnalysisInput with the reason.
void RequireAnalysisInputs(const TDesign& design);

// A failed check of a design's inputs or of the numbers an analysis gave: the
// reason for the user.
class EAnalysisInput : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

// Building blocks of the checks, shared with the analysis's result checks.
std::string FieldName(std::string_view owner, std::string_view name);  // "Owner.Name" or "Name"
bool IsResultField(std::string_view name);  // a field of the design record the analysis writes
void RequireCode(std::string_view owner, std::string_view name, int code, std::size_t count);
void RequireFinite(std::string_view owner, std::string_view name, double value);
void RequirePositive(const char* name, double value);
void RequireNotNegative(const char* name, double value);

}  // namespace tovrane
