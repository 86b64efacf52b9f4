#include "calc/DesignRules.h"

#include <cmath>

#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

bool TRange::Contains(double value) const {
  if (Integer) {
    return Minimum <= value && value <= Maximum;
  }
  const double step = Decimals < 1 ? 1.0 : std::pow(10.0, -Decimals);
  const double v = RoundToStep(value, step);
  return RoundToStep(Minimum, step) - step / 10.0 <= v && v <= RoundToStep(Maximum, step) + step / 10.0;
}

std::string TRange::Text() const {
  if (Integer) {
    return StrFormat("Must be in the range %d to %d.", static_cast<int>(Minimum), static_cast<int>(Maximum));
  }
  return StrFormat("Must be in the range %.*f to %.*f.", Decimals, Minimum, Decimals, Maximum);
}

}  // namespace tovrane
