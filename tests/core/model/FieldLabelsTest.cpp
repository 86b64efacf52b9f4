// Messages name stored values as the windows label them, with units, and
// figures in a size a reader can take in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/FieldLabels.h"
#include "rules/DesignRules.h"

namespace tovrane {
namespace {

TEST(FieldLabels, PathsAreNamedAsTheirWindowsLabelThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"SoilKu", "Soil Km"},
      {"Data.TrenchWidth", "Trench width, B"},
      {"RailwayLoad.SleeperLength", "Railway sleeper length"},
      {"BulkingFactors[4]", "Bulking factor of ordinary backfill"},
      {"LoadCases[2].Tc", "Test load Tc of load case 3"},
      {"ConstructionVehicles[0].FillRanges", "Fill ranges of construction vehicle 1"},
      {"Data.MinimumTestLoad", "Minimum test load text"},
      {"Axles[0].Wheels[1].Width", "Width B of wheel 2 of axle 1"},
      {"Axles[2].Spacing", "Spacing from the preceding axle of axle 3"},
      {"W80(AS/NZS3725).LaneWidth", "Lane width of W80(AS/NZS3725)"},
      {"SomeNewKey", "Some new key"},
  };
  for (const auto& [path, label] : cases) EXPECT_EQ(FieldLabel(path), label) << path;
  EXPECT_EQ(FieldUnit("Axles[0].Wheels[1].Width"), "mm");
  EXPECT_EQ(FieldUnit("Axles[0].Loading"), "kN");
}

TEST(FieldLabels, FiguresBeyondAnyOrdinarySizeAreNotWrittenOut) {
  EXPECT_EQ(NamedFigure("TrenchWidth", 1.5), "Trench width, B (1.5 m)");
  EXPECT_EQ(NamedFigure("SoilDensity", 1e308), "Soil density (beyond the range)");
  EXPECT_EQ(NamedFigure("SoilDensity", -2e9), "Soil density (beyond the range)");
  EXPECT_EQ(FigureText(std::numeric_limits<double>::quiet_NaN(), "m"), "not a number");
  EXPECT_EQ(FigureText(1e9, "m"), "1e+09 m");
}

TEST(FieldLabels, ARangeTheOtherInputsLeaveEmptySaysWhatToChange) {
  // A trench width whose range came out below zero (-647.171 to -645.171) or
  // empty (0.000 to -0.003) names the inputs it follows from, not the range.
  for (const TRange range : {TRange{-647.171, -645.171, 3}, TRange{0.0, -0.003, 3}}) {
    const TRangeWarning warning{"TrenchWidth", 1.5, range, {}};
    EXPECT_EQ(warning.Text(),
              "Trench width, B (1.5 m) has no range in the design editor with the other inputs as they are: correct "
              "the external diameter, the installation condition and the support type first.");
    EXPECT_EQ(range.Text(), "The other inputs leave it no range: correct them first.");
  }
  EXPECT_EQ((TRange{0.5, 30.0, 3}).Text(), "Must be in the range 0.500 to 30.000.");
}

}  // namespace
}  // namespace tovrane
