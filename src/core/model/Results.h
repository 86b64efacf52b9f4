// Result records that the calculator writes into a design.
#pragma once

#include "model/DesignTypes.h"

namespace tovrane {

// Earth load of the fill on one metre of pipe and the Marston coefficients it
// came from. Fields a formula does not use keep their previous values.
#define TOVRANE_EARTHLOAD_FIELDS(X)                                \
  X(double, Wg)        /* earth load, kN/m */                      \
  X(double, WgTrench)  /* trench load, kN/m */                     \
  X(double, WgEmbank)  /* positive projection load, kN/m */        \
  X(double, Ct)        /* trench load coefficient */               \
  X(double, Cde)       /* positive projection coefficients */      \
  X(double, Cc)                                                    \
  X(double, He)        /* height of the plane of equal settlement, m */ \
  X(double, Cdn)       /* negative projection coefficients */      \
  X(double, Cn)

class TEarthLoad {
 public:
  void Assign(const TEarthLoad& source) { *this = source; }
  bool operator==(const TEarthLoad&) const = default;

  TOVRANE_EARTHLOAD_FIELDS(TOVRANE_DECLARE_PROPERTY)
};

}  // namespace tovrane
