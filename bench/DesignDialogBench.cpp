// The design dialog's answer to a typed value: from the changed text of the
// trench width on the earth loads page to the installation diagram drawn
// again (the rules, the page's controls and the picture), on the offscreen
// platform. The goal is under one frame of 60 Hz (16.7 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <clocale>

#include "WindowBenchMain.h"
#include "Design.h"
#include "BenchSupport.h"
#include "model/Project.h"
#include <QTableWidget>
#include <QTest>

namespace {

void BM_TrenchWidthToDiagram(benchmark::State& state) {
  tovrane::TProject project;
  project.New();
  project.AddDesign("Culvert");
  tovrane::editor::TfrmDesign dialog;
  dialog.SetDesign(project.Design(0));
  dialog.show();
  dialog.BackNextClick(true);  // the earth loads page
  auto* width = dialog.findChild<QLineEdit*>(QStringLiteral("medTrenchWidth"));
  if (width == nullptr || dialog.Page() != 2) {
    state.SkipWithError("no earth loads page");
    return;
  }
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    width->setText(wide ? QStringLiteral("2.600") : QStringLiteral("2.500"));
  }
}
BENCHMARK(BM_TrenchWidthToDiagram)->Unit(benchmark::kMillisecond);

// A load toggled on the in-service page (the space bar on the point load's
// row) to the pipe design box filled again, for the heaviest design of the
// analysis benchmark.
void BM_ToggleToPipeDesign(benchmark::State& state) {
  tovrane::editor::TfrmDesign dialog;
  dialog.SetDesign(tovrane::bench::HeavyDesign());
  dialog.show();
  dialog.BackNextClick(true);
  dialog.BackNextClick(true);  // the in-service page
  auto* others = dialog.findChild<QTableWidget*>(QStringLiteral("lvOtherLoads"));
  if (others == nullptr || dialog.Page() != 3) {
    state.SkipWithError("no in-service page");
    return;
  }
  others->setCurrentCell(1, 1);
  for (auto _ : state) QTest::keyClick(others, Qt::Key_Space);
}
BENCHMARK(BM_ToggleToPipeDesign)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tovrane::bench::RunWindowBenchmarks(argc, argv); }
