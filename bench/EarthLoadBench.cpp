// DetermineEarthLoad for each installation condition; the positive projection
// search for the plane of equal settlement dominates.
#include <benchmark/benchmark.h>

#include "calc/Calc.h"
#include "model/Design.h"

namespace {

using namespace tovrane;

// Every field is fixed except the installation condition and the barrels, so the benchmark cases
// differ only in those; multipleBarrels sets two barrels, otherwise one.
TDesign MakeDesign(int condition, bool multipleBarrels) {
  TDesign design;
  TDesignData& d = design.Data();
  d.SetInstallationCondition(condition);
  d.SetOutsideDiameter(1372);
  d.SetTrenchWidth(1.829);
  d.SetSoilDensity(20.0);
  d.SetSoilKu(0.11);
  d.SetSoilCohesion(5.0);
  d.SetFoundationType(FoundationCode::Earth);
  d.SetProjectionRatio(0.7);
  d.SetMultipleBarrels(multipleBarrels);
  d.SetNumberOfBarrels(multipleBarrels ? 2 : 1);
  return design;
}

// range(0) is the installation condition; any nonzero range(1) selects two barrels.
void BM_DetermineEarthLoad(benchmark::State& state) {
  const int condition = static_cast<int>(state.range(0));
  TDesign design = MakeDesign(condition, state.range(1) != 0);
  const TCalculator& calc = TCalculator::GetInstance();
  double h = 0.5;
  for (auto _ : state) {
    TEarthLoad load;
    calc.DetermineEarthLoad(design, h, load);
    benchmark::DoNotOptimize(load);
    // h grows by 0.137 per iteration: after 142 steps it is 19.954, after 143 it is 20.091, and
    // the next iteration resets it to 0.5.
    h = h >= 20.0 ? 0.5 : h + 0.137;
  }
}

// Five single-barrel conditions, plus condition 1 again with two barrels.
BENCHMARK(BM_DetermineEarthLoad)
    ->ArgNames({"condition", "barrels2"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Args({6, 0})
    ->Args({1, 1});

}  // namespace
