// Expected loads were worked independently (a separate script with its own
// root finder for the plane of equal settlement); the working is given beside
// each case.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/Calc.h"
#include "util/Rounding.h"

namespace tovrane {
namespace {

const TCalculator& Calc() { return TCalculator::GetInstance(); }

struct TInputs {
  int condition = 1;
  int od = 1372;
  double width = 1.829;
  double density = 20.0;
  double ku = 0.11;
  double cohesion = 0.0;
  int foundation = FoundationCode::Earth;
  double ratio = 0.7;
  int barrels = 1;
};

TDesign MakeDesign(const TInputs& in) {
  TDesign design;
  TDesignData& d = design.Data();
  d.SetInstallationCondition(in.condition);
  d.SetOutsideDiameter(in.od);
  d.SetTrenchWidth(in.width);
  d.SetSoilDensity(in.density);
  d.SetSoilKu(in.ku);
  d.SetSoilCohesion(in.cohesion);
  d.SetFoundationType(in.foundation);
  d.SetProjectionRatio(in.ratio);
  d.SetMultipleBarrels(in.barrels > 1);
  d.SetNumberOfBarrels(in.barrels);
  return design;
}

// The plane of equal settlement equation (settlement ratio 1), written out
// again here so the search is checked against the equation, not itself.
double PlaneEquation(double he, double h, double bc, double ku, double p) {
  const double k = 2.0 * ku;
  const double x = he / bc;
  const double hb = h / bc;
  const double e = std::exp(k * x);
  return (1.0 / k + (hb - x) + p / 3.0) * (e - 1.0) / k + 0.5 * x * x + (p / 3.0) * (hb - x) * e - x / k -
         hb * x - p * hb;
}

// Root of the equation in [0, h] by bisection, or NaN when it has none there
// (complete projection).
double PlaneRoot(double h, double bc, double ku, double p) {
  double lo = 0.0;
  double flo = PlaneEquation(lo, h, bc, ku, p);
  double hi = h;
  if (flo * PlaneEquation(hi, h, bc, ku, p) > 0.0) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double fm = PlaneEquation(mid, h, bc, ku, p);
    if (flo * fm <= 0.0) {
      hi = mid;
    } else {
      lo = mid;
      flo = fm;
    }
  }
  return 0.5 * (lo + hi);
}

TEST(EarthLoad, TrenchWiderThanTransitionTakesTheEmbankmentLoad) {
  // B = 1.829, H = 2, gamma 20, Ku 0.11:
  // Ct = (1 - exp(-0.22 x 2 / 1.829)) / 0.22 = 0.971906, WgTrench = 1.829^2 x 20 x Ct = 65.0252;
  // complete projection: Cc = (exp(0.22 x 2 / 1.372) - 1) / 0.22 = 1.718599,
  // WgEmbank = Cc x 20 x 1.372^2 = 64.7012 <= WgTrench, so the embankment load governs.
  TDesign design = MakeDesign({});
  design.Data().SetTrenchControlling(true);
  TEarthLoad load;
  Calc().DetermineEarthLoad(design, 2.0, load);
  EXPECT_NEAR(load.Ct(), 0.9719059161, 1e-9);
  EXPECT_NEAR(load.WgTrench(), 65.02519038, 1e-7);
  EXPECT_EQ(load.He(), 2.0);
  EXPECT_NEAR(load.Cc(), 1.7185985885, 1e-9);
  EXPECT_NEAR(load.Cde(), 1.1789586317, 1e-9);  // Cc x Bc / H
  EXPECT_NEAR(load.WgEmbank(), 64.70124971, 1e-7);
  EXPECT_EQ(load.Wg(), load.WgEmbank());
  EXPECT_FALSE(design.Data().TrenchControlling());
}

TEST(EarthLoad, NarrowTrenchTakesTheTrenchLoad) {
  // B = 1.6, H = 5: Ct = (1 - exp(-0.22 x 5 / 1.6)) / 0.22 = 2.259856, WgTrench = 1.6^2 x 20 x Ct = 115.7047;
  // incomplete projection with He = 3.00722: Cc = 5.16905, WgEmbank = 194.603.
  for (int condition : {1, 2, 3}) {
    TDesign design = MakeDesign({.condition = condition, .width = 1.6});
    TEarthLoad load;
    Calc().DetermineEarthLoad(design, 5.0, load);
    EXPECT_NEAR(load.WgTrench(), 115.70465094, 1e-7) << condition;
    EXPECT_NEAR(load.He(), 3.00722, 5.0 / 10000) << condition;
    EXPECT_NEAR(load.WgEmbank(), 194.6026, 194.6 * 1e-4) << condition;
    EXPECT_EQ(load.Wg(), load.WgTrench()) << condition;
    EXPECT_TRUE(design.Data().TrenchControlling()) << condition;
    EXPECT_EQ(load.Cn(), 0.0);
  }
}

TEST(EarthLoad, WideTrenchWithIncompleteProjection) {
  // B = 5, H = 5, gamma 16, Ku 0.1924: WgTrench = 25 x 16 x 0.830076 = 332.030;
  // He = 1.91869 (root of the plane equation), Cc = 5.69908, WgEmbank = Cc x 16 x 1.372^2 = 171.646.
  TDesign design = MakeDesign({.width = 5.0, .density = 16.0, .ku = 0.1924});
  TEarthLoad load;
  Calc().DetermineEarthLoad(design, 5.0, load);
  EXPECT_NEAR(load.WgTrench(), 332.03041586, 1e-6);
  EXPECT_NEAR(load.He(), 1.91869, 5.0 / 10000);
  EXPECT_NEAR(load.Cc(), 5.699081, 5.7e-4);
  EXPECT_NEAR(load.WgEmbank(), 171.64574, 171.6 * 1e-4);
  EXPECT_EQ(load.Wg(), load.WgEmbank());
  EXPECT_FALSE(design.Data().TrenchControlling());
}

TEST(EarthLoad, PositiveProjectionCompleteAndIncomplete) {
  TDesign shallow = MakeDesign({.condition = 4});
  TEarthLoad load;
  Calc().DetermineEarthLoad(shallow, 2.0, load);
  EXPECT_EQ(load.He(), 2.0);  // the plane lies above the fill: complete projection
  EXPECT_NEAR(load.Wg(), 64.70124971, 1e-7);
  EXPECT_EQ(load.WgTrench(), 0.0);
  EXPECT_EQ(load.Ct(), 0.0);

  TDesign deep = MakeDesign({.condition = 4, .density = 16.0, .ku = 0.1924});
  Calc().DetermineEarthLoad(deep, 5.0, load);
  EXPECT_NEAR(load.He(), 1.91869, 5.0 / 10000);
  EXPECT_NEAR(load.Wg(), 171.64574, 171.6 * 1e-4);
  EXPECT_NEAR(load.Cde(), 1.563828, 1.56e-4);
}

TEST(EarthLoad, PlaneOfEqualSettlementLandsOnTheRoot) {
  // Over a grid of ordinary inputs the search must end within one grid unit
  // (H / 10000) of the root, or where the equation is zero at 0.001; with no
  // root inside the fill it returns H.
  int incomplete = 0;
  for (double h : {0.6, 1.0, 2.0, 2.8, 3.0, 4.7, 5.0, 8.0, 12.5, 20.0, 35.0}) {
    for (int od : {362, 699, 1372, 2388}) {
      for (double ku : {0.11, 0.13, 0.15, 0.1924}) {
        for (double p : {0.3, 0.5, 0.7, 1.0}) {
          const double bc = od / 1000.0;
          const double he = Calc().HeForPosProj(ku, h, od, p);
          const double root = PlaneRoot(h, bc, ku, p);
          if (std::isnan(root)) {
            EXPECT_EQ(he, h) << h << " " << od << " " << ku << " " << p;
            continue;
          }
          ++incomplete;
          const bool onGrid = std::fabs(he - root) <= h / 10000 * (1 + 1e-9);
          const bool zero = CompareAtPrecision(PlaneEquation(he, h, bc, ku, p), 0.0, 0.001) == 0;
          EXPECT_TRUE(onGrid || zero) << "H " << h << " D " << od << " Ku " << ku << " p " << p << ": He " << he
                                      << ", root " << root;
        }
      }
    }
  }
  EXPECT_GT(incomplete, 100);  // the grid really exercises the incomplete case
}

TEST(EarthLoad, PlaneSearchEndsForAnyStoredInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    double ku, h;
    int od;
    double p;
  } const cases[] = {
      {0.11, 0.0, 1372, 0.7},   {0.11, 1e6, 1372, 0.7},  {1e-9, 5.0, 1372, 0.7}, {50.0, 5.0, 1372, 0.7},
      {0.0, 5.0, 1372, 0.7},    {0.11, nan, 1372, 0.7},  {0.11, inf, 1372, 0.7}, {nan, 5.0, 1372, 0.7},
      {0.11, 5.0, 0, 0.7},      {0.11, 5.0, 1372, nan},  {0.11, -3.0, 1372, 0.7}, {0.11, 5.0, 1372, 1e9},
  };
  for (const auto& c : cases) {
    // Reaching the next line at all is the check: the search is bounded.
    const double he = Calc().HeForPosProj(c.ku, c.h, c.od, c.p);
    if (std::isfinite(c.h) && c.h >= 0.0 && !std::isnan(he)) {
      EXPECT_LE(he, std::max(c.h, 0.0) * 1.1 + 1e-12);
    }
  }
  // No fill: the first evaluation is zero and He = 0.
  EXPECT_EQ(Calc().HeForPosProj(0.11, 0.0, 1372, 0.7), 0.0);
}

TEST(EarthLoad, NoFill) {
  TEarthLoad load;
  TDesign embankment = MakeDesign({.condition = 4});
  Calc().DetermineEarthLoad(embankment, 0.0, load);
  EXPECT_EQ(load.He(), 0.0);
  EXPECT_EQ(load.Wg(), 0.0);
  EXPECT_EQ(load.Cde(), 0.0);  // Cc = 0 over the 1 mm used for H

  TDesign negative = MakeDesign({.condition = 5, .ratio = 0.3});
  Calc().DetermineEarthLoad(negative, 0.0, load);
  // Cn = 1: Cdn = 1 x 1.829 / 0.001 at the 1 mm floor, Wg = Cdn x gamma x B x 0 = 0.
  EXPECT_DOUBLE_EQ(load.Cdn(), 1829.0);
  EXPECT_EQ(load.Wg(), 0.0);
}

TEST(EarthLoad, NegativeProjectionRows) {
  // B = 1.829, H = 3, gamma 20: Cn = k1 x 3 / 1.829 + k2, Wg = Cn x 20 x 1.829^2.
  struct {
    double ratio;
    int foundation;
    double cn, wg;
  } const cases[] = {
      {0.3, 1, 1.0, 66.90482},               // p' = 0: Cn = 1, Wg = gamma B^2
      {0.49, 2, 1.0, 66.90482},
      {0.99, 1, 1.26896118097, 84.8996194},  // p' = 0.5, earth: 0.67, 0.17
      {0.99, 2, 1.23054674686, 82.3295086},  // p' = 0.5, rock: 0.61, 0.23
      {1.0, 1, 1.27932750137, 85.5931762},   // 0.53, 0.41
      {1.6, 1, 1.38170585019, 92.4427812},   // p' = 1.5: 0.44, 0.66
      {2.0, 1, 1.51048660470, 101.0588344},  // 0.36, 0.92
      {2.7, 1, 1.51048660470, 101.0588344},  // p' = 2.5 takes the last row
      {2.7, 2, 1.61847457627, 108.2837502},  // 0.31, 1.11
  };
  for (const auto& c : cases) {
    TDesign design = MakeDesign({.condition = 5, .foundation = c.foundation, .ratio = c.ratio});
    TEarthLoad load;
    Calc().DetermineEarthLoad(design, 3.0, load);
    EXPECT_NEAR(load.Cn(), c.cn, 1e-10) << c.ratio << " " << c.foundation;
    EXPECT_NEAR(load.Cdn(), c.cn * 1.829 / 3.0, 1e-10) << c.ratio;
    EXPECT_NEAR(load.Wg(), c.wg, 1e-6) << c.ratio << " " << c.foundation;
    EXPECT_EQ(load.He(), 0.0);
  }
}

TEST(EarthLoad, JackingPipeWithCohesion) {
  // B = 1.5, H = 4: Wg = B^2 gamma Ct - 2 c B Ct = B Ct (B gamma - 2 c), which is
  // negative whenever 2 c > B gamma; cohesion carries the prism but never lifts
  // the pipe, so such a load is 0. Ct = (1 - exp(-2 Ku H / B)) / (2 Ku):
  // Ku 0.11: 2.0173721574, Ku 0.1924: 1.6673854996, Ku 0.15: 1.8355701196,
  // Ku 0.121: 1.9649269267.
  const double expected[] = {
      78.67751414,  // soft clay: 1.5 x 2.01737 x (30 - 4)
      0.0,          // firm clay: 30 - 30
      0.0,          // stiff clay: 30 - 100 would give -211.82
      60.02587799,  // very loose sand: 1.5 x 1.66739 x 24
      35.01509549,  // loose sand: 1.5 x 1.66739 x (24 - 10)
      0.0,          // dense sand: 24 - 30 would give -15.01
      46.80703805,  // saturated loam: 1.5 x 1.83557 x (27 - 10)
      57.47411261,  // other: 1.5 x 1.96493 x 19.5
  };
  static_assert(std::size(expected) == JackingSoils.size());
  for (std::size_t i = 0; i < JackingSoils.size(); ++i) {
    const TSoilInfo& soil = JackingSoils[i];
    TDesign design = MakeDesign(
        {.condition = 6, .width = 1.5, .density = soil.Density, .ku = soil.Ku, .cohesion = soil.Cohesion});
    TEarthLoad load;
    Calc().DetermineEarthLoad(design, 4.0, load);
    EXPECT_NEAR(load.Wg(), expected[i], 1e-6) << soil.Name;
    EXPECT_EQ(load.WgEmbank(), 0.0);
    EXPECT_NEAR(Calc().EarthLoadAt(design.Data(), 4.0), expected[i], 1e-6) << soil.Name;
  }
  // A jacked pipe of D = 610 mm (B = D) in stiff clay carries no earth load at
  // any fill, and a surcharge over it adds none either: both heights give 0.
  TDesign stiff = MakeDesign({.condition = 6, .od = 610, .width = 0.61, .cohesion = 50.0});
  for (double h : {0.5, 1.2, 6.0}) {
    TEarthLoad load;
    Calc().DetermineEarthLoad(stiff, h, load);
    EXPECT_EQ(load.Wg(), 0.0) << h;
  }
  EXPECT_EQ(Calc().UniformSurcharge(false, 610, 6, 1, 1, 1.2, 20.0, 0.11, 50.0, 0.61, 0.0, 15.0), 0.0);
}

TEST(EarthLoad, ASmallKuTendsToTheWholePrism) {
  // Without friction on the walls the trench carries the whole prism,
  // Wg = gamma B H (Ct = H / B): 20 x 1.5 x 4 = 120 kN/m; a K mu of 1e-17
  // must not lose it to cancellation in 1 - exp(-x).
  TDesign design = MakeDesign({.condition = 6, .width = 1.5, .ku = 1e-17});
  TEarthLoad load;
  Calc().DetermineEarthLoad(design, 4.0, load);
  EXPECT_NEAR(load.Ct(), 4.0 / 1.5, 1e-9);
  EXPECT_NEAR(load.Wg(), 120.0, 1e-6);
  // In an embankment the complete projection gives Cc = H / Bc: 20 x 1.372 x 4.
  TDesign embankment = MakeDesign({.condition = 4, .ku = 1e-17, .ratio = 0.7});
  Calc().DetermineEarthLoad(embankment, 4.0, load);
  EXPECT_NEAR(load.Wg(), 20.0 * 1.372 * 4.0, 1e-6);
}

TEST(EarthLoad, MultipleBarrelsUseTheEmbankmentFormulaForOneBarrel) {
  for (int condition : {1, 5, 6}) {
    TDesign design = MakeDesign({.condition = condition, .barrels = 2});
    design.Data().SetTrenchControlling(true);
    TEarthLoad load;
    Calc().DetermineEarthLoad(design, 2.0, load);
    EXPECT_NEAR(load.Wg(), 64.70124971, 1e-7) << condition;  // as a single barrel in embankment
    EXPECT_EQ(load.WgTrench(), 0.0) << condition;
    EXPECT_EQ(load.Cn(), 0.0) << condition;
    EXPECT_TRUE(design.Data().TrenchControlling()) << condition;  // left as it was
  }
  const TInputs twoBarrels{.barrels = 2};
  EXPECT_NEAR(Calc().EarthLoadAt(MakeDesign(twoBarrels).Data(), 2.0), 64.70124971, 1e-7);
}

TEST(EarthLoad, UnusedFieldsKeepTheirValues) {
  TEarthLoad load;
  load.SetCn(9.0);
  load.SetWgTrench(7.0);
  TDesign design = MakeDesign({.condition = 6, .width = 1.5});
  Calc().DetermineEarthLoad(design, 4.0, load);
  EXPECT_EQ(load.Cn(), 9.0);
  EXPECT_EQ(load.WgTrench(), 7.0);
}

TEST(EarthLoad, LoadAtAHeightFollowsTheSameSelection) {
  EXPECT_NEAR(Calc().EarthLoadAt(MakeDesign({}).Data(), 2.0), 64.70124971, 1e-7);
  EXPECT_NEAR(Calc().EarthLoadAt(MakeDesign({.width = 1.6}).Data(), 5.0), 115.70465094, 1e-7);
  EXPECT_NEAR(Calc().EarthLoadAt(MakeDesign({.condition = 5, .ratio = 0.3}).Data(), 3.0), 66.90482, 1e-6);
  EXPECT_NEAR(Calc().EarthLoadAt(MakeDesign({.condition = 6, .width = 1.5, .cohesion = 5.0}).Data(), 4.0),
              60.52116472, 1e-6);
}

}  // namespace
}  // namespace tovrane
