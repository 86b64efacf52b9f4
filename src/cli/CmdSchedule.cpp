// tovrane-cli schedule: the pipe class schedule of a drainage network read
// from LandXML or CSV, with the loads and support of a template design.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "CliArgs.h"
#include "Commands.h"
#include "ScheduleSheet.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/ScheduleTable.h"
#include "util/FileUtils.h"

namespace tovrane::cli {

namespace {

const char* const ScheduleHelp =
    R"(Usage: tovrane-cli schedule NETWORK.xml|NETWORK.csv --project FILE.ppr --design TEMPLATE
                            [--surface NAME] [--network NAME]
                            [--csv OUT.csv | --json] [--pdf OUT.pdf]
                            [--user-library FILE.vlb]

Schedules the pipe load class of every pipe of a drainage network. The network
comes from a LandXML file (PipeNetworks, with Surfaces for the ground) or from
a CSV table with a header row and, per pipe, its name, inside diameter (mm),
length (m), cover at the start and at the end (m) and optionally its material
(comma or semicolon separated). The template design of the project supplies
everything but the pipe's size and cover: the application, joint type,
installation, soil, support, vehicles and other loads. Each pipe takes the
smallest nominal size of the template's joint type whose inside diameter in the
pipe tables is not below its own (within 1 %; a note when the size differs),
with the outside diameter of the pipe tables and the recommended trench width.
A pipe whose material names another than concrete (PVC, PE, GRP, steel, iron,
clay, ...) is not scheduled, with the reason.

The ground along a pipe comes from the surface named with --surface (the
file's only surface when it holds one), sampled at most 1 m apart along the
pipe's plan line (further apart only when a file's pipes are over 4,000 km
long in all) and kept where its slope changes, else from the rim levels of its
end structures. A pipe over 2 km long is not scheduled. The cover is the
ground less the top of the pipe. A pipe's class is the highest the in-service
loads need at its end covers and over the covers between its least and
greatest: the classes of a nominal diameter are found once for all its pipes,
every 0.1 m of cover and at each pipe's own covers, halved down to 0.01 m
where they change. A cover below the least the installation allows is
flagged. The totals give the length of pipe by nominal diameter and class.
With --network only the pipes of the network of that name are scheduled.

By default a table for the terminal; --csv OUT.csv writes every column to a
file, --json prints a JSON record with every column, --pdf OUT.pdf writes the
printed schedule (A4 landscape: the pipes over as many pages as they need, the
totals on the last). A pipe that cannot be
scheduled (not circular, no inverts or ground level, no class carries it) is a
row with the reason.

The template must be a checked design: one that is new or marked for review
is refused with the reason.

Exit status: 0 for a finished schedule, every pipe with a class and every cover
at least the least the installation allows; 1 when it needs attention (a pipe
not scheduled, without a class, or with a cover below that least), when the
template is not checked, or when a file could not be read or written; 2 for a
usage error.
)";

}  // namespace

int RunSchedule(const TArgs& words) {
  try {
    const TCliArgs args(words, {"project", "design", "surface", "network", "csv", "pdf", "user-library"}, {"help", "json"});
    if (args.Flag("help")) {
      std::cout << ScheduleHelp;
      return ExitOk;
    }
    if (args.Positional().size() != 1 || !args.Has("project") || !args.Has("design")) {
      throw EUsageError("expected a network file, --project FILE.ppr and --design TEMPLATE");
    }
    if (args.Has("csv") && args.Flag("json")) throw EUsageError("choose one of --csv and --json");
    for (const char* option : {"csv", "pdf"}) {
      if (args.Has(option) && args.Value(option)->empty()) throw EUsageError(std::string("--") + option + " needs a file name");
    }
    const std::string networkFile = args.Positional().front();
    TNetworkFile network;
    try {
      network = ReadNetworkFile(networkFile);
    } catch (const ENetworkFile& e) {
      std::cerr << "tovrane-cli schedule: " << networkFile << ": " << e.what() << "\n";
      return ExitFailed;
    }
    const std::string projectFile = *args.Value("project");
    if (!OpenProject("schedule", projectFile, args.Value("user-library"))) return ExitFailed;
    const int index = FindDesignOrReport("schedule", projectFile, *args.Value("design"));
    if (index < 0) return ExitFailed;
    const TDesign& templ = TProject::GetInstance().Design(static_cast<std::size_t>(index));
    if (const std::string refusal = ScheduleTemplateRefusal(templ); !refusal.empty()) {
      std::cerr << "tovrane-cli schedule: " << refusal << "\n";
      return ExitFailed;
    }
    std::shared_ptr<const TSchedule> computed;  // shared with the printed pages, not copied
    try {
      computed = std::make_shared<const TSchedule>(
          ComputeSchedule(network, templ, args.Value("surface").value_or(""), args.Value("network").value_or("")));
    } catch (const EScheduleChoice& e) {
      throw EUsageError(e.what());
    } catch (const std::invalid_argument& e) {
      std::cerr << "tovrane-cli schedule: " << e.what() << "\n";
      return ExitFailed;
    }
    const TSchedule& schedule = *computed;
    if (args.Has("pdf")) {
      EnsureGuiApplication();
      const TSheetProject sheetProject{TProject::GetInstance().Details(),
                                       std::filesystem::path(projectFile).filename().string()};
      const std::string error = WriteSchedulePdf(templ, sheetProject, computed, *args.Value("pdf"));
      if (!error.empty()) {
        std::cerr << "tovrane-cli schedule: " << *args.Value("pdf") << ": " << error << "\n";
        return ExitFailed;
      }
    }
    if (args.Has("csv")) {
      const std::string csv = ScheduleCsv(schedule);
      std::string failure;
      if (WriteFileSafely(*args.Value("csv"), [&] { return csv; }, SleepMilliseconds, TFileOps::Real(), {}, &failure) !=
          SafeWriteResult::Ok) {
        std::cerr << "tovrane-cli schedule: " << *args.Value("csv") << ": the table could not be written: " << failure
                  << "\n";
        return ExitFailed;
      }
      std::cout << ScheduleText(schedule);
    } else if (args.Flag("json")) {
      std::cout << WriteJsonText(ScheduleJson(schedule));
    } else {
      std::cout << ScheduleText(schedule);
    }
    return ScheduleNeedsAttention(schedule) ? ExitFailed : ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli schedule: " << e.what() << "\nTry 'tovrane-cli schedule --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
