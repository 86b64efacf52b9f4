// Footprints of the heaviest delivered vehicles and a live load, at depths
// from 0.2 m to 10 m; the design dialog asks for these on every edit.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "calc/Calc.h"
#include "vlib/VLibManager.h"

namespace {

using namespace tovrane;

const double Depths[] = {0.2, 0.5, 1.0, 2.0, 4.0, 10.0};

void RunFootprint(benchmark::State& state, const char* id, bool passing, double laneWidth) {
  bench::LoadSystemLibraryOnce();
  TVLibManager& m = TVLibManager::GetInstance();
  const double depth = Depths[state.range(0)];
  TFootprint f;
  for (auto _ : state) {
    m.Footprint(id, depth, passing, laneWidth, 2.44, false, f);
    benchmark::DoNotOptimize(f.WheelGroups.data());
  }
  state.SetLabel(std::string(id) + " at " + std::to_string(depth) + " m");
}

void BM_FootprintPassingM1600(benchmark::State& state) { RunFootprint(state, "M1600(AS/NZS3725)", true, 3.2); }
void BM_FootprintDualTrackM270(benchmark::State& state) { RunFootprint(state, "M270", true, 4.0); }
void BM_FootprintHLP400(benchmark::State& state) { RunFootprint(state, "HLP400", false, 0.0); }
void BM_FootprintWaterCart(benchmark::State& state) { RunFootprint(state, "WATERCART", false, 0.0); }

void BM_LiveLoadPassingM1600(benchmark::State& state) {
  bench::LoadSystemLibraryOnce();
  TDesign design;
  design.Data().SetOutsideDiameter(1372);
  design.Data().RailwayLoad().SetSleeperLength(2.44);
  const double depth = Depths[state.range(0)];
  for (auto _ : state) {
    TLiveLoad l;
    l.SetLcType(16);
    l.SetImpact(1.1);
    TCalculator::GetInstance().DetermineLiveLoad(design, l, depth, false, 1372, true, 3.2, 2.44, 3);
    benchmark::DoNotOptimize(l);
  }
}

BENCHMARK(BM_FootprintPassingM1600)->DenseRange(0, 5);
BENCHMARK(BM_FootprintDualTrackM270)->DenseRange(0, 5);
BENCHMARK(BM_FootprintHLP400)->DenseRange(0, 5);
BENCHMARK(BM_FootprintWaterCart)->DenseRange(0, 5);
BENCHMARK(BM_LiveLoadPassingM1600)->DenseRange(0, 5);

}  // namespace
