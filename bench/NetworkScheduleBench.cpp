// The pipe class schedule of a large network: a generated LandXML file of
// 1,000 pipes of 8 diameters under a ground of about 200,000 triangles, read
// and scheduled with a template under W80, A160 and a passing M1600; and
// scheduled again with another template, as the schedule window does. The
// same pipes under a design surface of 2 million triangles, read from its
// file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/ScheduleEdits.h"
#include "model/DesignTypes.h"
#include "util/FileUtils.h"
#include "util/Format.h"
#include "util/JobProgress.h"

namespace {

using namespace tovrane;

double Ground(double x, double y) { return 100.0 + 3.0 * std::sin(x / 200.0) + 2.0 * std::cos(y / 150.0); }

// `Side` x `Side` points `Spacing` m apart (316 x 316 at 5 m: 198,450
// triangles); 1,001 manholes 45 m apart in rows 40 m apart, 1.5 to 4.5 m
// deep; the pipes between them in turn of 375 to 1200 mm; with `roads`, two
// road centrelines: "Highway" along the row of manholes at northing 300, and
// "Ring" a quarter circle of 300 m about (800, 800). The text is handed to
// `write` a row of the ground at a time.
void WriteNetwork(const TPieceSink& write, int Side = 316, double Spacing = 5.0, bool roads = false) {
  std::string text = "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">\n"
                     "<Units><Metric linearUnit=\"meter\" diameterUnit=\"millimeter\"/></Units>\n"
                     "<Surfaces><Surface name=\"EG\"><Definition surfType=\"TIN\"><Pnts>\n";
  for (int j = 0; j < Side; ++j) {
    for (int i = 0; i < Side; ++i) {
      const double x = i * Spacing, y = j * Spacing;
      text += StrFormat("<P id=\"%d\">%.3f %.3f %.3f</P>\n", j * Side + i + 1, y, x, Ground(x, y));
    }
    write(text);
    text.clear();
  }
  text += "</Pnts><Faces>\n";
  for (int j = 0; j + 1 < Side; ++j) {
    for (int i = 0; i + 1 < Side; ++i) {
      const int a = j * Side + i + 1;
      text += StrFormat("<F>%d %d %d</F>\n<F>%d %d %d</F>\n", a, a + 1, a + Side + 1, a, a + Side + 1, a + Side);
    }
    write(text);
    text.clear();
  }
  text += "</Faces></Definition></Surface></Surfaces>\n";
  if (roads) {
    text += "<Alignments><Alignment name=\"Highway\"><CoordGeom><Line><Start>300 0</Start><End>300 1600</End></Line>"
            "</CoordGeom></Alignment><Alignment name=\"Ring\"><CoordGeom><Curve rot=\"cw\"><Start>800 500</Start>"
            "<Center>800 800</Center><End>1100 800</End></Curve></CoordGeom></Alignment></Alignments>\n";
  }
  text += "<PipeNetworks><PipeNetwork name=\"Trunk\"><Structs>\n";
  constexpr int Pipes = 1000;
  constexpr int PerRow = 34;
  const int sizes[] = {375, 450, 525, 600, 750, 900, 1050, 1200};
  const auto centre = [](int k, double& x, double& y) {
    const int row = k / (PerRow + 1), at = k % (PerRow + 1);
    x = 20.0 + 45.0 * (row % 2 == 0 ? at : PerRow - at);
    y = 20.0 + 40.0 * row;
  };
  for (int k = 0; k <= Pipes; ++k) {
    double x = 0, y = 0;
    centre(k, x, y);
    const double invert = Ground(x, y) - (1.5 + 3.0 * (0.5 + 0.5 * std::sin(k * 0.7)));
    text += StrFormat("<Struct name=\"MH%d\" elevRim=\"%.3f\"><Center>%.3f %.3f</Center><CircStruct diameter=\"1050\"/>",
                      k, Ground(x, y), y, x);
    if (k > 0) text += StrFormat("<Invert elev=\"%.3f\" flowDir=\"in\" refPipe=\"P%d\"/>", invert, k - 1);
    if (k < Pipes) text += StrFormat("<Invert elev=\"%.3f\" flowDir=\"out\" refPipe=\"P%d\"/>", invert - 0.02, k);
    text += "</Struct>\n";
  }
  text += "</Structs><Pipes>\n";
  for (int k = 0; k < Pipes; ++k) {
    text += StrFormat("<Pipe name=\"P%d\" refStart=\"MH%d\" refEnd=\"MH%d\"><CircPipe diameter=\"%d\"/></Pipe>\n", k, k,
                      k + 1, sizes[k % 8]);
  }
  write(text + "</Pipes></PipeNetwork></PipeNetworks></LandXML>\n");
}

std::string NetworkText() {
  std::string text;
  WriteNetwork([&text](std::string_view piece) { text += piece; });
  return text;
}

TDesign Template() { return bench::ScheduleTemplate(); }

void BM_ReadAndScheduleThousandPipes(benchmark::State& state) {
  const std::string text = NetworkText();
  const TDesign templ = Template();
  std::size_t scheduled = 0;
  for (auto _ : state) {
    const TSchedule schedule = ComputeSchedule(ReadLandXmlText(text), templ, "");
    scheduled = 0;
    for (const TScheduleRow& row : schedule.Rows) scheduled += row.HasClass ? 1 : 0;
  }
  if (scheduled != 1000) state.SkipWithError("not every pipe was scheduled");
  state.counters["bytes"] = static_cast<double>(text.size());
}

// What the schedule window does after the template changes: the network
// read and its ground indexed once, scheduled again with another template (the two alternate), the
// progress reported as the window watches it. Goal: under 0.5 s.
void BM_RescheduleThousandPipes(benchmark::State& state) {
  const TNetworkFile file = ReadLandXmlText(NetworkText());
  const TDesign first = Template();
  TDesign second = first;
  second.Data().SetName("Deeper support");
  second.Data().SetSupportType(SupportCode::HS3);
  second.Data().SetBeddingFactor(4.0);
  const TScheduleGround ground(file, "");  // indexed once, when the file is read
  bool which = false;
  for (auto _ : state) {
    TJobProgress progress;
    const TSchedule schedule = ComputeSchedule(file, ground, which ? second : first, "", &progress);
    which = !which;
    if (schedule.Rows.size() != 1000) state.SkipWithError("not every pipe was scheduled");
  }
}

// What the schedule window does on an edit of its zones: 100 selected pipes
// given a template of their own (the setup's edit), then the 1,000 pipes
// scheduled again on the ground indexed once, the zone and its undoing in
// turn. Goal: under 0.5 s.
void BM_ZoneEditThousandPipes(benchmark::State& state) {
  const TNetworkFile file = ReadLandXmlText(NetworkText());
  const TDesign templ = Template();
  TDesign deeper = templ;
  deeper.Data().SetName("Deeper support");
  deeper.Data().SetSupportType(SupportCode::HS3);
  deeper.Data().SetBeddingFactor(4.0);
  std::vector<TPipeRef> selected;
  for (int k = 0; k < 100; ++k) selected.push_back({"", StrFormat("P%d", 300 + k)});
  const TScheduleGround ground(file, "");
  bool zoned = false;
  std::size_t inZone = 0;
  for (auto _ : state) {
    const TScheduleSetup setup = zoned ? TScheduleSetup{} : WithPipesZoned({}, "Deep", "Deeper support", selected);
    const std::vector<const TDesign*> zoneTemplates(setup.Zones.size(), &deeper);
    TJobProgress progress;
    const TSchedule schedule = ComputeSchedule(file, ground, templ, zoneTemplates, setup, &progress);
    inZone = static_cast<std::size_t>(std::count_if(schedule.Rows.begin(), schedule.Rows.end(),
                                                    [](const TScheduleRow& row) { return !row.Zone.empty(); }));
    if (schedule.Rows.size() != 1000 || inZone != (zoned ? 0u : 100u)) state.SkipWithError("the zone was not taken");
    zoned = !zoned;
  }
}

// The same, the template considering nine construction vehicles: each
// vehicle's least cover over each pipe, found once per size and class.
void BM_RescheduleThousandPipesWithPlant(benchmark::State& state) {
  const TNetworkFile file = ReadLandXmlText(NetworkText());
  TDesign templ = Template();
  for (const char* id : bench::Plant) {
    TConstructionVehicle vehicle;
    vehicle.SetId(id);
    vehicle.SetConsider(true);
    templ.AddConstructionVehicle(vehicle);
  }
  const TScheduleGround ground(file, "");
  std::size_t covers = 0;
  for (auto _ : state) {
    const TSchedule schedule = ComputeSchedule(file, ground, templ);
    covers = 0;
    for (const TScheduleRow& row : schedule.Rows) covers += row.Vehicles.size();
  }
  if (covers != 9000) state.SkipWithError("not every pipe has its vehicles' least covers");
}

// The same 1,000 pipes under a design surface of 1001 x 1001 points 1.6 m
// apart (2,000,000 triangles, a 97 MB file), read from the file and
// scheduled. Goal: under 2 s and 1 GB.
void BM_ReadAndScheduleUnderTwoMillionTriangles(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tovrane-bench-tin-" + std::to_string(::getpid()) + ".xml");
  if (WriteFileSafelyInPieces(file, [](const TPieceSink& write) { WriteNetwork(write, 1001, 1.6); }) !=
      SafeWriteResult::Ok) {
    state.SkipWithError("the file was not written");
  }
  const TDesign templ = Template();
  std::size_t scheduled = 0;
  for (auto _ : state) {
    const TSchedule schedule = ComputeSchedule(ReadNetworkFile(file), templ, "");
    scheduled = 0;
    for (const TScheduleRow& row : schedule.Rows) scheduled += row.HasClass && row.Ground == "surface \"EG\"" ? 1 : 0;
  }
  if (scheduled != 1000) state.SkipWithError("not every pipe was scheduled on the surface");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.counters["peak MB"] = bench::PeakMegabytes();
  std::filesystem::remove(file);
}

// The same under the same surface in four zones, each with its own
// template: pipes within 25 m of either road, and two lists of 100 pipes
// named; the rest under the default. Goal: under 2 s and 1 GB.
void BM_ReadAndScheduleFourZonesUnderTwoMillionTriangles(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tovrane-bench-zones-" + std::to_string(::getpid()) + ".xml");
  if (WriteFileSafelyInPieces(file, [](const TPieceSink& write) { WriteNetwork(write, 1001, 1.6, true); }) !=
      SafeWriteResult::Ok) {
    state.SkipWithError("the file was not written");
  }
  const TDesign templ = Template();
  std::vector<TDesign> templates;
  const std::pair<int, double> supports[] = {{SupportCode::HS3, 4.0}, {SupportCode::HS1, 3.0}, {SupportCode::H2, 2.5},
                                             {SupportCode::HS2, 3.5}};
  TScheduleSetup setup;
  for (int z = 0; z < 4; ++z) {
    TDesign& zone = templates.emplace_back(templ);
    zone.Data().SetName(StrFormat("Zone template %d", z + 1));
    zone.Data().SetSupportType(supports[z].first);
    zone.Data().SetBeddingFactor(supports[z].second);
    TScheduleZone& claim = setup.Zones.emplace_back();
    claim.Name = StrFormat("Zone %d", z + 1);
    claim.Template = zone.Data().Name();
    if (z < 2) {
      claim.Alignment = z == 0 ? "Highway" : "Ring";
      claim.Offset = 25.0;
    } else {
      for (int k = 0; k < 100; ++k) claim.Pipes.push_back({"", StrFormat("P%d", (z == 2 ? 0 : 500) + k)});
    }
  }
  const std::vector<const TDesign*> zoneTemplates = {&templates[0], &templates[1], &templates[2], &templates[3]};
  std::size_t scheduled = 0, zoned = 0;
  for (auto _ : state) {
    const TNetworkFile network = ReadNetworkFile(file);
    const TScheduleGround ground(network, "");
    const TSchedule schedule = ComputeSchedule(network, ground, templ, zoneTemplates, setup);
    scheduled = zoned = 0;
    for (const TScheduleRow& row : schedule.Rows) {
      scheduled += row.HasClass && row.Ground == "surface \"EG\"" ? 1 : 0;
      zoned += row.Zone.empty() ? 0 : 1;
    }
  }
  if (scheduled != 1000) state.SkipWithError("not every pipe was scheduled on the surface");
  state.counters["zoned"] = static_cast<double>(zoned);
  state.counters["peak MB"] = bench::PeakMegabytes();
  std::filesystem::remove(file);
}

void BM_ReadThousandPipes(benchmark::State& state) {
  const std::string text = NetworkText();
  for (auto _ : state) benchmark::DoNotOptimize(ReadLandXmlText(text));
}

}  // namespace

BENCHMARK(BM_ReadAndScheduleThousandPipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescheduleThousandPipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneEditThousandPipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescheduleThousandPipesWithPlant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThousandPipes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndScheduleUnderTwoMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndScheduleFourZonesUnderTwoMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
