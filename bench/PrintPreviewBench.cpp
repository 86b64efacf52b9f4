// The print preview of a two-page sheet at 600 ppi: from the window's
// creation to the first page on the screen (page table, the page recorded and
// replayed onto the paper), on the offscreen platform. The goal is under 30
// frames of 60 Hz (500 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "WindowBenchMain.h"
#include "PrintPreview.h"
#include "TestSheet.h"

namespace {

void BM_PreviewOfATwoPageSheet(benchmark::State& state) {
  tovrane::TQxPreviewEvents events;
  events.NumberOfSheets = [] { return 1; };
  events.SheetIsActive = [](int) { return true; };
  events.SheetDrawer = [](int, const tovrane::TPageDevice& device) -> std::unique_ptr<tovrane::TQxSheetDrawer> {
    return std::make_unique<tovrane::test::TTestSheet>(device, 2);
  };
  tovrane::print::TQxPreviewSettings settings;
  settings.ViewFit = tovrane::TViewFit::vfWidth;
  for (auto _ : state) {
    tovrane::print::TQxPrintPreviewForm form(settings, events);
    form.resize(1280, 900);
    form.show();
    form.ShowPage();
    if (form.TotalPages() != 2) state.SkipWithError("not two pages");
  }
}
BENCHMARK(BM_PreviewOfATwoPageSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tovrane::bench::RunWindowBenchmarks(argc, argv); }
