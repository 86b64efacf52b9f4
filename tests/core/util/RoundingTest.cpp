#include "util/Format.h"
#include "util/Rounding.h"

#include <gtest/gtest.h>

namespace tovrane {
namespace {

struct TStepCase {
  double v, s, expected;
};

// Results must be the double nearest to the decimal value, so they are
// compared exactly: a later rounding of a value one ulp high would step up.
TEST(RoundToStep, NearestWithHalvesAwayFromZero) {
  const TStepCase cases[] = {
      {2.5, 1.0, 3.0},
      {-2.5, 1.0, -3.0},
      {2.4999, 1.0, 2.0},
      {1.23456, 0.001, 1.235},
      {1.0005, 0.001, 1.001},    // 1000.4999999999999 steps: a half within the tolerance
      {-1.2345, 0.001, -1.235},  // 1234.5 steps
      {2.675, 0.01, 2.68},       // 267.49999999999997 steps in binary
      {2.05, 0.1, 2.1},          // 20.499999999999996 steps
      {16.016, 0.001, 16.016},   // 16015.999999999998 steps
      {0.7, 0.1, 0.7},
      {228.67, 1.0, 229.0},
      {412.0, 5.0, 410.0},
      {412.5, 5.0, 415.0},
      {0.0, 0.001, 0.0},
      {1.234, 0.0, 1.234},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToStep(c.v, c.s), c.expected) << c.v << " at " << c.s;
  }
}

TEST(RoundUpToStep, AwayFromZeroIgnoringNoise) {
  const TStepCase cases[] = {
      {2.8, 0.001, 2.8},
      {16.004, 0.001, 16.004},  // 16004.000000000002 steps must not round up
      {2.0001, 0.001, 2.001},
      {-2.0001, 0.001, -2.001},
      {137.2, 5.0, 140.0},
      {135.0, 5.0, 135.0},
      {0.3 * 1500, 5.0, 450.0},
      {0.0, 5.0, 0.0},
      {3.3, 0.0, 3.3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundUpToStep(c.v, c.s), c.expected) << c.v << " at " << c.s;
  }
}

TEST(TruncToStep, TowardZeroWithWholeStepsKept) {
  const TStepCase cases[] = {
      {2.8, 0.001, 2.8},  // 2799.9999999999995 steps is a whole 2800
      {0.7, 0.001, 0.7},  // 699.9999999999999 steps
      {16.016, 0.001, 16.016},
      {49.999, 0.001, 49.999},
      {2.7999, 0.001, 2.799},
      {-2.8, 0.001, -2.8},
      {-2.75, 0.5, -2.5},
      {0.99, 0.5, 0.5},
      {1.0, 0.5, 1.0},
      {0.49, 0.5, 0.0},
      {0.0, 0.5, 0.0},
      {7.7, 0.0, 7.7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncToStep(c.v, c.s), c.expected) << c.v << " at " << c.s;
  }
}

TEST(RoundingHelpers, ResultsSurviveAnotherRounding) {
  // A round-up of an already rounded fill must leave it alone at every
  // millimetre up to 50 m.
  for (int mm = 1; mm <= 50000; ++mm) {
    const double h = mm / 1000.0;
    ASSERT_EQ(RoundUpToStep(RoundToStep(h, 0.001), 0.001), h) << mm;
    ASSERT_EQ(TruncToStep(h, 0.001), h) << mm;
  }
}

TEST(CompareAtPrecision, ComparesRoundedValues) {
  struct {
    double a, b, s;
    int expected;
  } const cases[] = {
      {1.0004, 1.0, 0.001, 0},   {1.0006, 1.0, 0.001, 1}, {0.9994, 1.0, 0.001, -1},
      {2.05, 2.0, 0.1, 1},       {2.04, 2.0, 0.1, 0},     {0.0004, 0.0, 0.001, 0},
      {-0.0006, 0.0, 0.001, -1}, {3.0, 3.0, 0.0, 0},      {3.0, 2.0, 0.0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareAtPrecision(c.a, c.b, c.s), c.expected) << c.a << " vs " << c.b << " at " << c.s;
  }
}

TEST(FixedText, ShowsAValueRoundedAsItIsCompared) {
  // printf alone rounds an exact half to even ("%.0f" of 226.5 is 226);
  // shown values round halves away from zero, as CompareAtPrecision does.
  struct {
    double v;
    int decimals;
    const char* expected;
  } const cases[] = {
      {226.5, 0, "227"}, {225.5, 0, "226"}, {-0.5, 0, "-1"},     {2.5, 1, "2.5"},
      {0.125, 2, "0.13"}, {1.0, 3, "1.000"}, {226.49, 0, "226"}, {7.0, -1, "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.v, c.decimals), c.expected) << c.v << " at " << c.decimals;
}

}  // namespace
}  // namespace tovrane
