// Cold start of the application: from the start of a new process to the main
// window showing the sample project, the title picture and the statement
// answered at once through the modal seam. Each iteration starts this program
// again as a child ("--child PROJECT"), which prints the wall-clock time at
// which its window showed the project; the iteration's time is that moment
// less the moment before the child was started.
//
//   QT_QPA_PLATFORM=offscreen bench_cold_start
//   xvfb-run -a bench_cold_start      (a real X server)
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "AppStyle.h"
#include "Main.h"
#include "MessageBox.h"
#include "ModalSeam.h"

extern char** environ;

namespace {

long long NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Self;
std::string Project;
std::string Home;

int RunChild(int argc, char** argv, const char* project) {
  QApplication application(argc, argv);
  tovrane::app::PrepareApplication();
  tovrane::app::TModalAnswererScope answers([](QDialog& dialog) {
    if (dialog.objectName() == QLatin1String("frmTitle")) return static_cast<int>(QDialog::Accepted);
    if (dialog.objectName() == QLatin1String("frmLiability")) return tovrane::ModalResult::Yes;
    std::fprintf(stderr, "bench_cold_start: unexpected dialog %s\n", qPrintable(dialog.windowTitle()));
    return static_cast<int>(QDialog::Rejected);
  });
  tovrane::app::TMainForm window({QString::fromLocal8Bit(project), false});
  QObject::connect(&window, &tovrane::app::TMainForm::startupFinished, &window, [] {
    // The project is in the window once the events of showing it have run.
    QTimer::singleShot(0, [] {
      std::printf("%lld\n", NowNanoseconds());
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
  });
  window.show();
  return application.exec();
}

void BM_ColdStart(benchmark::State& state) {
  for (auto _ : state) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    const char* args[] = {Self.c_str(), "--child", Project.c_str(), nullptr};
    const long long start = NowNanoseconds();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, Self.c_str(), &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    char buffer[64] = {};
    const ssize_t n = spawned == 0 ? ::read(pipe[0], buffer, sizeof buffer - 1) : -1;
    ::close(pipe[0]);
    int status = 0;
    if (spawned == 0) ::waitpid(child, &status, 0);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the child did not show the project");
      return;
    }
    const long long shown = std::atoll(buffer);
    state.SetIterationTime(static_cast<double>(shown - start) / 1e9);
  }
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv, argv[2]);
  Self = std::filesystem::canonical("/proc/self/exe").string();
  Project = TOVRANE_SOURCE_DIR "/resources/examples/Sample.ppr";
  // The children keep their settings in a home of their own.
  Home = (std::filesystem::temp_directory_path() / ("tovrane-bench-home-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(Home + "/config");
  ::setenv("HOME", Home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (Home + "/config").c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Home);
  return 0;
}
