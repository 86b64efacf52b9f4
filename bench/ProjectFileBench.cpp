// Saving and opening a project of 2,000 designs, each with the results of an
// analysis (earth loads, live loads, load cases) and two construction vehicles.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "model/Project.h"
#include "rules/CheckedDesigns.h"

namespace {

using namespace tovrane;
namespace fs = std::filesystem;

void NoWait(int) {}

TProject MakeLargeProject(int designs) {
  TProject p;
  p.New();
  for (int i = 0; i < designs; ++i) {
    p.AddDesign("Design" + std::to_string(100000 + i));
  }
  for (std::size_t i = 0; i < p.NumDesigns(); ++i) {
    TDesign& d = p.Design(i);
    for (int v = 0; v < 2; ++v) {
      TConstructionVehicle c;
      c.SetId("Scraper " + std::to_string(v));
      c.AddFillRange(0.6, 1.75);
      d.AddConstructionVehicle(c);
    }
    for (int k = 0; k < 3; ++k) {
      d.AddEarthLoad(TEarthLoad());
    }
    for (int k = 0; k < 9; ++k) {
      TLiveLoad l;
      l.SetLcType(16);
      l.WheelData().SetQ(48.2 + k);
      d.AddLiveLoad(l);
      TLoadCase lc;
      lc.SetLcType(2);
      lc.SetWg(31.4 + k);
      d.AddLoadCase(lc);
    }
  }
  return p;
}

fs::path BenchFile() { return fs::temp_directory_path() / "tovrane-bench-2000.ppr"; }

void BM_SaveProject2000(benchmark::State& state) {
  TProject p = MakeLargeProject(2000);
  for (auto _ : state) {
    if (p.Save(BenchFile(), NoWait) != ProjectResult::Ok) {
      state.SkipWithError("save failed");
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(BenchFile()));
}

void BM_OpenProject2000(benchmark::State& state) {
  MakeLargeProject(2000).Save(BenchFile(), NoWait);
  TProject p;
  for (auto _ : state) {
    if (p.Open(BenchFile(), NoWait) != ProjectResult::Ok) {
      state.SkipWithError("open failed");
    }
  }
}

// Opening as the program does: every design checked, so each is judged for
// review (its inputs against the design rules, its height of fill derived
// again).
void BM_OpenAndReviewProject2000(benchmark::State& state) {
  const fs::path file = fs::temp_directory_path() / "tovrane-bench-2000-checked.ppr";
  TProject made = MakeLargeProject(2000);
  for (std::size_t i = 0; i < made.NumDesigns(); ++i) made.Design(i).Data().SetStatus(DesignStatus::Checked);
  made.Save(file, NoWait);
  TProject p;
  for (auto _ : state) {
    if (OpenAndReview(p, file).Result != ProjectResult::Ok) {
      state.SkipWithError("open failed");
    }
  }
}

BENCHMARK(BM_SaveProject2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReviewProject2000)->Unit(benchmark::kMillisecond);

}  // namespace
