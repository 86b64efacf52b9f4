#include "util/Rounding.h"

#include <cmath>

namespace tovrane {

namespace {

enum class StepMode { Nearest, Up, Toward };

// n whole steps of s as the double nearest to the decimal value: for the
// usual decimal steps (0.001, 0.1, 0.5 ...) 1/s is a whole number and n / (1/s)
// is correctly rounded, where n * s would carry the error of s itself
// (16016 * 0.001 is 16.016000000000002, n / 1000 is 16.016).
double StepsToValue(double n, double s) {
  const double inverse = 1.0 / s;
  const double wholeInverse = std::round(inverse);
  if (wholeInverse != 0.0 && std::fabs(inverse - wholeInverse) <= StepTolerance * std::fabs(wholeInverse)) {
    return n / wholeInverse;
  }
  return n * s;
}

double ToStep(double v, double s, StepMode mode) {
  if (v == 0.0 || s == 0.0) {
    return v;
  }
  const double q = v / s;
  if (!std::isfinite(q)) {
    return v;
  }
  const double a = std::fabs(q);
  double n = std::floor(a);
  const double fraction = a - n;
  switch (mode) {
    case StepMode::Nearest:
      if (fraction > 0.5 || std::fabs(fraction - 0.5) <= StepTolerance) {
        n += 1.0;
      }
      break;
    case StepMode::Up:
      if (fraction > StepTolerance) {
        n += 1.0;
      }
      break;
    case StepMode::Toward:
      if (1.0 - fraction <= StepTolerance) {
        n += 1.0;
      }
      break;
  }
  const double magnitude = StepsToValue(n, std::fabs(s));
  return q < 0.0 ? -magnitude : magnitude;
}

}  // namespace

double RoundToStep(double v, double s) { return ToStep(v, s, StepMode::Nearest); }

double RoundUpToStep(double v, double s) { return ToStep(v, s, StepMode::Up); }

double TruncToStep(double v, double s) { return ToStep(v, s, StepMode::Toward); }

int CompareAtPrecision(double a, double b, double s) {
  const double d = (RoundToStep(a, s) - RoundToStep(b, s)) / s;
  if (d < -0.1) {
    return -1;
  }
  if (d > 0.1) {
    return 1;
  }
  return 0;
}

}  // namespace tovrane
