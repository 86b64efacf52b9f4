// The analysis runs as the design dialog drives them on every edit.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "calc/Analysis.h"
#include "calc/Calc.h"
#include "sheets/FillHeightTable.h"
#include "model/Project.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"

namespace {

using namespace tovrane;


// The design is built once outside the loop, so only AnalyseLongTermLoads is timed; a result whose
// Ok is false marks the benchmark as errored, but the loop keeps running.
void BM_InServiceRun(benchmark::State& state) {
  TDesign design = bench::HeavyDesign();
  for (auto _ : state) {
    if (!AnalyseLongTermLoads(design).Ok) {
      state.SkipWithError("analysis failed");
    }
  }
}

void BM_ConstructionRunNineVehicles(benchmark::State& state) {
  TDesign design = bench::HeavyDesign();
  // The long-term analysis and the construction adjustments run once before the loop, so each
  // iteration times only AnalyseShortTermLoads on a design already in that state.
  AnalyseLongTermLoads(design);
  ApplyConstructionAdjustments(design);
  for (auto _ : state) {
    if (!AnalyseShortTermLoads(design, -1).Ok) {
      state.SkipWithError("analysis failed");
    }
  }
}

// What one construction-load graph costs: 2,000 fills across the range.
void BM_CombinedFillAndLoadGraph(benchmark::State& state) {
  TDesign design = bench::HeavyDesign();
  AnalyseLongTermLoads(design);
  ApplyConstructionAdjustments(design);
  // Takes the live load nine places before the end of the list, so the design must hold at least
  // nine live loads.
  TLiveLoad& live = design.LiveLoad(design.NumLiveLoads() - 9);
  live.SetLcType(35);
  const TCalculator& calc = TCalculator::GetInstance();
  for (auto _ : state) {
    double sum = 0.0;
    // The fill runs from 0.15 at i = 0 in steps of 0.002 to 0.15 + 1999 × 0.002 = 4.148 at i =
    // 1999.
    for (int i = 0; i < 2000; ++i) {
      double tcEl = 0.0, tcCl = 0.0;
      calc.CombinedFillAndLoad(design, design.EarthLoad(1), live, 0.15 + i * 0.002, 1, 1.0, tcEl, tcCl);
      // Summing tcCl and passing the sum to DoNotOptimize keeps the compiler from dropping the
      // calls as unused.
      sum += tcCl;
    }
    benchmark::DoNotOptimize(sum);
  }
}

// The fill-height table: 100 heights (0.3 to 10.2 m) by the six support types.
// Goal: under 6 frames of 60 Hz (100 ms).
void BM_FillHeightTable(benchmark::State& state) {
  const TDesign design = bench::HeavyDesign();
  // From 0.3 to 10.2 in steps of 0.1 gives (10.2 − 0.3) / 0.1 + 1 = 100 heights, the row count
  // checked below.
  const std::vector<double> heights = FillTableHeights(0.3, 10.2, 0.1);
  const std::vector<TFillTableColumn> columns = FillTableColumns(design.Data());
  for (auto _ : state) {
    const TFillTable table = ComputeFillHeightTable(design, heights, columns);
    // The table counts as complete only with 100 rows whose last row ends in a cell of state
    // Class.
    if (table.Cells.size() != 100 || table.Cells.back().back().State != TFillTableCell::TState::Class) {
      state.SkipWithError("the table is not complete");
    }
    benchmark::DoNotOptimize(table);
  }
}

BENCHMARK(BM_InServiceRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillHeightTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructionRunNineVehicles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedFillAndLoadGraph)->Unit(benchmark::kMillisecond);

}  // namespace
