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

// The most one vehicle may hold: 100 axles of 50 wheel pairs each (10,000
// contact areas, 20,000 passing), none overlapping, the axles 0.5 m apart.
// Shallow, the areas stay thousands of groups; deep, they join into one.
TVLibVehicle LargestVehicle() {
  TVLibVehicle v;
  v.SetId("LARGEST");
  v.SetImpact(1);
  for (int a = 0; a < 100; ++a) {
    TVLibAxle axle;
    axle.SetSpacing(a == 0 ? 0.0 : 500.0);
    axle.SetLoading(100.0);
    for (int w = 0; w < 50; ++w) {
      TVLibWheel wheel;
      wheel.SetWidth(300.0);
      wheel.SetLength(200.0);
      wheel.SetSpacing(400.0 + 800.0 * w);
      axle.AddWheel(wheel);
    }
    v.AddAxle(axle);
  }
  return v;
}

void BM_FootprintLargestVehicle(benchmark::State& state) {
  TVLibManager& m = TVLibManager::GetInstance();
  if (m.GetVehicleDetails("LARGEST") == nullptr) m.UserList().AddVehicle(LargestVehicle());
  const double depth = state.range(0) / 100.0;
  TFootprint f;
  for (auto _ : state) {
    m.Footprint("LARGEST", depth, true, 3.2, 2.44, false, f);
    benchmark::DoNotOptimize(f.WheelGroups.data());
  }
  state.SetLabel("at " + std::to_string(depth) + " m");
}

// The wheel-overlap check of a library of 1,000 such vehicles (vlib check).
void BM_WheelOverlapOf1000LargestVehicles(benchmark::State& state) {
  const TVLibVehicle v = LargestVehicle();
  for (auto _ : state) {
    bool any = false;
    for (int i = 0; i < 1000; ++i) any = any || TVLibManager::CheckForVehicleWheelOverlap(&v);
    benchmark::DoNotOptimize(any);
  }
}

BENCHMARK(BM_FootprintLargestVehicle)->Arg(20)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelOverlapOf1000LargestVehicles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FootprintPassingM1600)->DenseRange(0, 5);
BENCHMARK(BM_FootprintDualTrackM270)->DenseRange(0, 5);
BENCHMARK(BM_FootprintHLP400)->DenseRange(0, 5);
BENCHMARK(BM_FootprintWaterCart)->DenseRange(0, 5);
BENCHMARK(BM_LiveLoadPassingM1600)->DenseRange(0, 5);

}  // namespace
