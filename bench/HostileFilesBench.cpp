// Hostile and huge files: how long the loaders and the project take with the
// files a review found costly (each refused or handled in bounded time).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "TestSupport.h"
#include "model/Project.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibException.h"
#include "vlib/VLibList.h"

namespace {

using namespace tovrane;
namespace fs = std::filesystem;

fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("tovrane-bench-hostile-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

class TQuiet final : public IUserMessages {
 public:
  void Show(TMessageKind, const std::string&) override {}
};

// Loads a hostile library once an iteration; it must be refused.
void LoadRefusedLibrary(benchmark::State& state, const fs::path& file) {
  for (auto _ : state) {
    TVLibList list(TVLibStorageType::stUser);
    list.SetFileName(file.string());
    try {
      list.Load();
      state.SkipWithError("the hostile library was loaded");
    } catch (const EVLibException&) {
    }
  }
}

// A VLB200 library of one vehicle with 5,000 axle records all numbered 1 and
// 5,000 wheel records for axle 1 (490 KB): refused by the axle limit.
void BM_Vlb200RepeatedWheels(benchmark::State& state) {
  test::TPackedWriter w;
  w.Str("VLB200", 6).Str("", 15).I32(1).I32(5000).I32(5000);
  w.Str("X", 20).U8(0).U8(0).Str("", 255).I32(4).F64(1.0).I32(5000);
  for (int i = 0; i < 5000; ++i) w.Str("X", 20).I32(1).F64(0.0).F64(10.0).I32(1);
  for (int i = 0; i < 5000; ++i) w.Str("X", 20).I32(1).I32(i).F64(100.0).F64(100.0).F64(0.0);
  const fs::path file = Folder() / "repeated.vlb";
  test::WriteFile(file, w.Bytes());
  LoadRefusedLibrary(state, file);
}

// 30,000 vehicles in descending id order (600 KB), sorted once.
void BM_DescendingLibrary(benchmark::State& state) {
  std::string text = R"({"Signature": "VLB300", "Vehicles": [)";
  for (int i = 29999; i >= 0; --i) text += StrFormat("%s{\"Id\": \"V%05d\"}", i == 29999 ? "" : ", ", i);
  text += "]}";
  const fs::path file = Folder() / "descending.vlb";
  test::WriteFile(file, text);
  for (auto _ : state) {
    TVLibList list(TVLibStorageType::stUser);
    list.SetFileName(file.string());
    list.Load();
    benchmark::DoNotOptimize(list.VehicleCount());
  }
}

// A JSON library whose extra key holds 25 million numbers (50 MB): refused
// by the value budget while it is read, without building its tree.
void BM_JsonLibraryOfNumbers(benchmark::State& state) {
  const fs::path file = Folder() / "numbers.vlb";
  {
    std::string text = R"({"Signature": "VLB300", "Vehicles": [], "Junk": [0)";
    text.reserve(50'000'100);
    for (int i = 1; i < 25'000'000; ++i) text += ",0";
    test::WriteFile(file, text + "]}");
  }
  LoadRefusedLibrary(state, file);
  fs::remove(file);
}

// A project whose notes and one design's name hold 100 MB each and whose
// construction vehicle has 10,000 fill ranges: opened, the texts and list cut
// to what the program enters.
void BM_OpenProjectWithHugeTexts(benchmark::State& state) {
  const fs::path file = Folder() / "huge-texts.ppr";
  {
    TProject project;
    project.New();
    project.AddDesign("D");
    project.Details().SetNotes(std::string(100'000'000, 'n'));
    TConstructionVehicle v;
    v.SetId("X");
    for (int i = 0; i < 10'000; ++i) v.AddFillRange(i, i + 0.5);
    project.Design(0).AddConstructionVehicle(v);
    project.Design(0).Data().SetName(std::string(100'000'000, 'N'));
    if (project.Save(file) != ProjectResult::Ok) state.SkipWithError("not saved");
  }
  TQuiet quiet;
  TUserMessagesScope scope(&quiet);
  for (auto _ : state) {
    TProject opened;
    if (opened.Open(file) != ProjectResult::Ok || opened.Design(0).ConstructionVehicle(0).NumFillRanges() != 5) {
      state.SkipWithError("not opened and cut");
    }
  }
  fs::remove(file);
}

// 10,000 new designs added to a new project.
void BM_AddTenThousandDesigns(benchmark::State& state) {
  for (auto _ : state) {
    TProject project;
    project.New();
    if (project.AddNewDesigns(10000) != ProjectResult::Ok) state.SkipWithError("not added");
  }
}

// A project of 20,000 designs saved.
void BM_SaveTwentyThousandDesigns(benchmark::State& state) {
  TProject project;
  project.New();
  project.AddNewDesigns(20000);
  const fs::path file = Folder() / "many.ppr";
  for (auto _ : state) {
    if (project.Save(file) != ProjectResult::Ok) state.SkipWithError("not saved");
  }
}

// The same project opened again, its designs read one at a time.
void BM_OpenTwentyThousandDesigns(benchmark::State& state) {
  TProject project;
  project.New();
  project.AddNewDesigns(20000);
  const fs::path file = Folder() / "many.ppr";
  if (project.Save(file) != ProjectResult::Ok) state.SkipWithError("not saved");
  for (auto _ : state) {
    TProject opened;
    if (opened.Open(file) != ProjectResult::Ok || opened.NumDesigns() != 20000) state.SkipWithError("not opened");
  }
}

BENCHMARK(BM_Vlb200RepeatedWheels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescendingLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonLibraryOfNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenProjectWithHugeTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddTenThousandDesigns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveTwentyThousandDesigns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenTwentyThousandDesigns)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  TQuiet quiet;
  TUserMessagesScope scope(&quiet);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
