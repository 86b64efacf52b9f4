// The printed pipe class schedule of a large network: 5,000 pipes given by
// their covers in a CSV table, scheduled with a template under W80, A160 and a
// passing M1600, and written as a PDF (A4 landscape, 600 ppi) as
// `tovrane-cli schedule --pdf` and the schedule window's PDF do. Goal: under 5 s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "ScheduleSheet.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "util/Format.h"

namespace {

using namespace tovrane;

// 5,000 pipes of 375 to 1200 mm, 1.0 to 4.0 m deep; every tenth with a
// name longer than its column, so that some rows run over two lines.
std::string NetworkCsv(int pipes) {
  const int sizes[] = {375, 450, 525, 600, 750, 900, 1050, 1200};
  std::string text = "pipe,id,length,start,end\n";
  for (int k = 0; k < pipes; ++k) {
    const double start = 1.0 + 1.5 * (1.0 + std::sin(k * 0.7));
    const double end = 1.0 + 1.5 * (1.0 + std::sin((k + 1) * 0.7));
    const std::string name = k % 10 == 9 ? StrFormat("Stormwater-Line-A-Reach-%04d", k) : StrFormat("S%04d", k);
    text += StrFormat("%s,%d,%.1f,%.2f,%.2f\n", name.c_str(), sizes[k % 8], 20.0 + k % 30, start, end);
  }
  return text;
}

void BM_PrintScheduleOf5000Pipes(benchmark::State& state) {
  const TDesign templ = bench::ScheduleTemplate();
  const auto schedule = std::make_shared<const TSchedule>(ComputeSchedule(ReadNetworkCsvText(NetworkCsv(5000)), templ, ""));
  if (schedule->Rows.size() != 5000) state.SkipWithError("not every pipe was scheduled");
  const TSheetProject project{TProjectDetails{}, "Bench.ppr"};
  const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "tovrane-bench-schedule.pdf";
  for (auto _ : state) {
    const std::string error = WriteSchedulePdf(templ, project, schedule, pdf.string());
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
  std::filesystem::remove(pdf);
}

}  // namespace

BENCHMARK(BM_PrintScheduleOf5000Pipes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
