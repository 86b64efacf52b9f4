// Hostile and huge files: how long the loaders and the project take with the
// files a review found costly (each refused or handled in bounded time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/Surface.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibException.h"
#include "vlib/VLibList.h"
#include "vlib/VLibManager.h"
#include "vlib/VLibVehicle.h"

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

// The network files of a reliability review that cost minutes or gigabytes.
std::string NetworkHeader() {
  return R"(<?xml version="1.0"?><LandXML><Units><Metric linearUnit="meter" diameterUnit="millimeter"/></Units>)";
}

// Reads and schedules a network text with the schedule's template, and writes
// its JSON, as `tovrane-cli schedule --json` does.
void ScheduleText(benchmark::State& state, const std::string& text, bool csv) {
  const TDesign templ = bench::ScheduleTemplate();
  std::size_t classed = 0, rows = 0;
  for (auto _ : state) {
    const TNetworkFile file = csv ? ReadNetworkCsvText(text) : ReadLandXmlText(text);
    const TSchedule schedule = ComputeSchedule(file, templ, "");
    benchmark::DoNotOptimize(WriteJsonText(ScheduleJson(schedule)).size());
    rows = schedule.Rows.size();
    classed = static_cast<std::size_t>(std::count_if(schedule.Rows.begin(), schedule.Rows.end(),
                                                     [](const TScheduleRow& row) { return row.HasClass; }));
  }
  state.counters["pipes"] = static_cast<double>(rows);
  state.counters["with a class"] = static_cast<double>(classed);
}

// 1,000 pipes of 10 km between two manholes under a surface of two
// triangles (191 KB): each refused as longer than a pipe.
void BM_TenKilometrePipes(benchmark::State& state) {
  std::string a = R"(<Struct name="A" elevRim="101"><Center>0 0</Center>)";
  std::string b = R"(<Struct name="B" elevRim="101"><Center>0 10000</Center>)";
  std::string pipes;
  for (int i = 0; i < 1000; ++i) {
    a += StrFormat(R"(<Invert elev="98" flowDir="out" refPipe="P%d"/>)", i);
    b += StrFormat(R"(<Invert elev="97" flowDir="in" refPipe="P%d"/>)", i);
    pipes += StrFormat(R"(<Pipe name="P%d" refStart="A" refEnd="B"><CircPipe diameter="600"/></Pipe>)", i);
  }
  const std::string text =
      NetworkHeader() +
      R"(<Surfaces><Surface name="EG"><Definition><Pnts><P id="1">-10 -10 101</P><P id="2">-10 10010 101</P>)"
      R"(<P id="3">10 10010 101</P><P id="4">10 -10 101</P></Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces>)"
      R"(</Definition></Surface></Surfaces><PipeNetworks><PipeNetwork name="N"><Structs>)" +
      a + "</Struct>" + b + "</Struct></Structs><Pipes>" + pipes + "</Pipes></PipeNetwork></PipeNetworks></LandXML>";
  ScheduleText(state, text, false);
}

// 100,000 CSV pipes with covers of 0 and 50 m.
void BM_HundredThousandPipesOverFiftyMetres(benchmark::State& state) {
  std::string csv = "pipe,id,length,start,end\n";
  for (int i = 0; i < 100000; ++i) csv += StrFormat("P%d,600,10,0,50\n", i);
  ScheduleText(state, csv, true);
}

// One pipe of every diameter of the tables over 0 to 50 m of cover.
void BM_EveryDiameterOverFiftyMetres(benchmark::State& state) {
  std::string csv = "pipe,id,length,start,end\n";
  for (int d = 300; d <= 3600; d += 75) csv += StrFormat("P%d,%d,10,0,50\n", d, d);
  ScheduleText(state, csv, true);
}

// Ten pipes of 1 to 10 m of cover under a template with a vehicle of 5,000
// wheels (50 axles of 50 pairs): each height of fill analysed costs much.
void BM_TenPipesUnderAFiveThousandWheelVehicle(benchmark::State& state) {
  TDesign templ = bench::ScheduleTemplate();
  TVLibVehicle vehicle;
  vehicle.SetId("WHEELS5000");
  vehicle.SetStorageType(TVLibStorageType::stUser);
  for (int a = 0; a < 50; ++a) {
    TVLibAxle& axle = vehicle.AddAxle(a == 0 ? 0.0 : 1200.0, 200.0);
    for (int w = 0; w < 50; ++w) axle.AddWheel(300.0, 200.0, 400.0 * (w + 1));
  }
  TVLibManager::GetInstance().AddVehicle(vehicle);
  TProject project;
  project.New();
  project.AddOtherVehicle(*TVLibManager::GetInstance().GetVehicleDetails("WHEELS5000"), templ);
  std::string csv = "pipe,id,length,start,end\n";
  for (int i = 0; i < 10; ++i) csv += StrFormat("P%d,%d,20,%d.%d,%d.%d\n", i, 600 + 300 * (i % 3), 1 + i % 3, i, 4 + i % 7, 9 - i);
  std::size_t classed = 0;
  for (auto _ : state) {
    const TSchedule schedule = ComputeSchedule(ReadNetworkCsvText(csv), templ, "");
    classed = static_cast<std::size_t>(std::count_if(schedule.Rows.begin(), schedule.Rows.end(),
                                                     [](const TScheduleRow& row) { return row.HasClass; }));
  }
  state.counters["with a class"] = static_cast<double>(classed);
}

// 10,000 networks named alike (the most a file may hold).
void BM_RepeatedNetworkNames(benchmark::State& state) {
  std::string text = NetworkHeader() + "<PipeNetworks>";
  for (int i = 0; i < 10000; ++i) text += R"(<PipeNetwork name="N"><Pipes><Pipe name="P"/></Pipes></PipeNetwork>)";
  text += "</PipeNetworks></LandXML>";
  for (auto _ : state) benchmark::DoNotOptimize(ReadLandXmlText(text).Networks.size());
}

// 100,000 faces of a 1 km square, half of them of one point three times:
// indexed and a level found at 100,000 places.
void BM_HalfDegenerateFaces(benchmark::State& state) {
  TSurface surface;
  for (int j = 0; j <= 158; ++j) {
    for (int i = 0; i <= 158; ++i) surface.Points.push_back({6.3 * i, 6.3 * j, 100.0 + 0.01 * i});
  }
  for (std::uint32_t j = 0; j < 158 && surface.Faces.size() < 100000; ++j) {
    for (std::uint32_t i = 0; i < 158 && surface.Faces.size() < 100000; ++i) {
      const std::uint32_t a = j * 159 + i;
      surface.Faces.push_back({a, a + 1, a + 160});
      surface.Faces.push_back({a, a, a});
    }
  }
  for (auto _ : state) {
    const TSurfaceIndex index(surface);
    double sum = 0.0;
    for (int k = 0; k < 100000; ++k) sum += index.Level((k % 991) * 1.0, (k % 997) * 0.5);
    benchmark::DoNotOptimize(sum);
  }
}

// 10 MB of empty elements beside a small network.
void BM_TenMegabytesOfEmptyElements(benchmark::State& state) {
  std::string junk;
  junk.reserve(10u << 20);
  while (junk.size() < (10u << 20)) junk += "<a/>";
  const std::string text = NetworkHeader() + "<Alignments>" + junk +
                           R"(</Alignments><PipeNetworks><PipeNetwork name="N"><Pipes><Pipe name="P"/></Pipes>)"
                           "</PipeNetwork></PipeNetworks></LandXML>";
  for (auto _ : state) benchmark::DoNotOptimize(ReadLandXmlText(text).Pipes.size());
}

// 50 MB of blank lines in a CSV table of one pipe.
void BM_FiftyMegabytesOfBlankLines(benchmark::State& state) {
  const std::string csv = "pipe,id,length,start,end\n" + std::string(50u << 20, '\n') + "A,600,10,1,2\n";
  for (auto _ : state) benchmark::DoNotOptimize(ReadNetworkCsvText(csv).Pipes.size());
}

// A surface of 100 MB (8.7 million points), beyond the points a surface may
// hold: left out, the network read.
void BM_HundredMegabyteSurface(benchmark::State& state) {
  const fs::path file = Folder() / "surface.xml";
  {
    std::string text = NetworkHeader() + R"(<Surfaces><Surface name="EG"><Definition><Pnts>)";
    text.reserve(100u << 20);
    while (text.size() < (100u << 20)) text += "<P>1 2 3</P>";
    test::WriteFile(file, text + "</Pnts></Definition></Surface></Surfaces><PipeNetworks><PipeNetwork name=\"N\">"
                                 "<Pipes><Pipe name=\"P\"/></Pipes></PipeNetwork></PipeNetworks></LandXML>");
  }
  for (auto _ : state) {
    const TNetworkFile read = ReadNetworkFile(file);
    if (!read.Surfaces.empty() || read.Pipes.size() != 1) state.SkipWithError("the surface was not left out");
  }
  fs::remove(file);
}

// A surface of 2 million points (80 MB) each written with a character
// reference, which the plain reading of points passes to the XML parser one
// element at a time: read, every point in it.
void BM_SurfaceOfCharacterReferences(benchmark::State& state) {
  std::string text = NetworkHeader() + R"(<Surfaces><Surface name="EG"><Definition><Pnts>)";
  for (int i = 1; i <= 2000000; ++i) text += StrFormat("<P id=\"%d\">%d&#32;2.5 100.5</P>", i, i);
  text += "</Pnts></Definition></Surface></Surfaces><PipeNetworks><PipeNetwork name=\"N\"><Pipes><Pipe name=\"P\"/>"
          "</Pipes></PipeNetwork></PipeNetworks></LandXML>";
  for (auto _ : state) {
    const TNetworkFile read = ReadLandXmlText(text);
    if (read.Surfaces.size() != 1 || read.Surfaces[0].Points.size() != 2000000) state.SkipWithError("not every point read");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_TenKilometrePipes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HundredThousandPipesOverFiftyMetres)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EveryDiameterOverFiftyMetres)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TenPipesUnderAFiveThousandWheelVehicle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepeatedNetworkNames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HalfDegenerateFaces)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenMegabytesOfEmptyElements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FiftyMegabytesOfBlankLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HundredMegabyteSurface)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SurfaceOfCharacterReferences)->Unit(benchmark::kMillisecond)->Iterations(3);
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
