// The main of a benchmark of windows: the offscreen platform and the
// application's style, then the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "AppStyle.h"

namespace tovrane::bench {

inline int RunWindowBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  app::PrepareApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tovrane::bench
