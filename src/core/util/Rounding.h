// Rounding to a step, used wherever a value is stored, shown or compared at a
// precision (fill heights to 0.001 m, loads to 0.1 kN/m, pipe sizes to 1 mm).
#pragma once

namespace tovrane {

// Fraction of a step within which a value counts as lying on a step boundary
// (a whole step for the round-up and truncation, a half for rounding). Large
// enough to absorb the rounding noise of v / s at millimetre steps for fills
// of tens of metres, small enough never to move a value that a user entered.
inline constexpr double StepTolerance = 1e-9;

// The nearest multiple of s; halves go away from zero. v = 0 or s = 0 gives v.
double RoundToStep(double v, double s);

// The next multiple of s away from zero. v = 0 or s = 0 gives v.
double RoundUpToStep(double v, double s);

// The multiple of s toward zero. v = 0 or s = 0 gives v.
double TruncToStep(double v, double s);

// -1, 0 or 1 as a is below, equal to or above b once both are rounded to s.
int CompareAtPrecision(double a, double b, double s);

}  // namespace tovrane
