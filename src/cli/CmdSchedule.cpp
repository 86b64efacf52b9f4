// tovrane-cli schedule: the pipe class schedule of a drainage network read
// from LandXML or CSV, with the loads and support of a template design.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "CliArgs.h"
#include "Commands.h"
#include "export/Spreadsheet.h"
#include "ScheduleSheet.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/ScheduleTable.h"
#include "network/StoredSchedules.h"
#include "util/FileUtils.h"
#include "util/Format.h"

namespace tovrane::cli {

namespace {

// The exit statuses described here follow from WriteSchedule's final ScheduleNeedsAttention test
// and from the early returns of RunSchedule.
const char* const ScheduleHelp =
    R"HELP(Usage: tovrane-cli schedule NETWORK.xml|NETWORK.csv --project FILE.ppr --design TEMPLATE
                            [--surface NAME] [--network NAME]
                            [--zones ZONES.csv] [--choices CHOICES.csv]
                            [--laying-length METRES] [--save NAME]
                            [--csv OUT.csv | --json] [--pdf OUT.pdf] [--xlsx OUT.xlsx]
                            [--user-library FILE.vlb]
       tovrane-cli schedule --project FILE.ppr --name NAME
                            [--csv OUT.csv | --json] [--pdf OUT.pdf] [--xlsx OUT.xlsx]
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
flagged. With --network only the pipes of the network of that name are
scheduled.

Zones give pipes another template than --design: --zones ZONES.csv is a table
with a header row naming its columns, "zone" (optional; the template's name
when absent), "template" (a checked design of the project), and per row either
"pipe" (with an optional "network") or "alignment" and "offset (m)": every
pipe whose plan line comes within that offset of the LandXML file's road
centreline of that name (its Alignments) is in the zone. A pipe claimed by
two zones takes the one that needs the higher class, said in its row. Each
pipe's class is found with its own template's loads, installation and
support. --choices CHOICES.csv gives the engineer's decisions for single
pipes: columns "pipe" (and optionally "network"), "material" ("concrete" to
schedule a pipe of another or unknown material as concrete, "skip" to leave it
out) and "nominal diameter (mm)" (a size of the pipe tables to use instead).

What to order: each pipe's length between its end structures' inside faces
(CircStruct diameter, else half the shorter side of a RectStruct; the centre
where no size is given, said so), along its fall, and the pipe units of the
laying length (--laying-length, 2.44 m by default) that cover it; totals by
network, template, nominal diameter and class, and over all networks.

Level checks are notes on the pipe and a count in the heading: a surface more
than 0.3 m from a structure's rim, inverts rising along the flow, a pipe
shorter than 0.5 m or longer than 200 m between centres, a cover over 20 m.
With the class scheduled, each construction vehicle of the template gets the
heights of fill over which it may cross the pipe, up to its greatest cover.

By default a table for the terminal; --csv OUT.csv writes every column to a
file, --json prints a JSON record with every column and the network file read
(name, modification time, bytes, SHA-256, units), --pdf OUT.pdf writes the
printed schedule (A4 landscape: the pipes over as many pages as they need; the
level checks, the least cover at which each construction vehicle may cross, the
network file read and the templates' main inputs; the totals and a sign-off
block, Designed, Checked and Approved, on the last), --xlsx OUT.xlsx a spreadsheet of two sheets, the pipes and
the totals (the CSV's columns, figures as numbers, heading rows frozen). A pipe that cannot be
scheduled (not circular, no inverts or ground level, no class carries it) is a
row with the reason.

The template must be a checked design: one that is new or marked for review
is refused with the reason.

--save NAME keeps the schedule in the project under that name (in place of one
of the same name) and writes the project: the network file (its path relative
to the project's folder when it lies within it, and the SHA-256 of its bytes),
the network and ground chosen, the templates (each as it stands), the zones,
choices and laying length. --name NAME makes a kept schedule again from its
file and prints or writes it as above; a kept schedule whose network file is
missing or has changed, or whose template is no longer checked or has changed
since, is for review: nothing is written and the command exits 1 with the
reason. tovrane-cli info lists the kept schedules with their state.

Exit status: 0 for a finished schedule, every pipe with a class and every cover
at least the least the installation allows; 1 when it needs attention (a pipe
not scheduled, without a class, or with a cover below that least), when the
template is not checked, or when a file could not be read or written; 2 for a
usage error.
)HELP";

// The text of a zones or choices table; std::runtime_error says why it cannot be read.
std::string ReadTable(const std::string& file) {
  // 64 << 20 is 67,108,864 bytes (64 MiB).
  constexpr std::uintmax_t MostBytes = 64ull << 20;
  std::error_code error;
  // The size is checked before reading so that a huge file is refused without loading it; if
  // file_size fails, the check is skipped and ReadRegularFile reports the problem.
  if (const auto size = std::filesystem::file_size(file, error); !error && size > MostBytes) {
    throw std::runtime_error(file + ": larger than the 64 MB a table of zones or choices may be");
  }
  std::string text, reason;
  if (!ReadRegularFile(file, text, reason)) throw std::runtime_error(file + ": " + reason);
  // The size is checked again on the text actually read, which covers a file_size that failed and
  // a file that grew between the two calls.
  if (text.size() > MostBytes) throw std::runtime_error(file + ": larger than the 64 MB a table of zones or choices may be");
  return text;
}

// from_chars must consume the whole text, so "2.44" passes but "2.44m", " 2.44" and "" are
// refused. The negated range tests also refuse NaN, which from_chars can parse from "nan".
double ParseLayingLength(const std::string& text) {
  double v = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(v >= LeastLayingLength) ||
      !(v <= MostLayingLength)) {
    // Only the first 40 characters of the bad value are echoed.
    throw EUsageError(StrFormat("--laying-length \"%s\" is not a pipe unit's laying length (%.1f to %.0f m)",
                                text.substr(0, 40).c_str(), LeastLayingLength, MostLayingLength));
  }
  return v;
}

}  // namespace

namespace {

// The schedule made, printed and written as asked; the exit status.
int WriteSchedule(const TCliArgs& args, const std::string& projectFile, const TDesign& templ,
                  const std::shared_ptr<const TSchedule>& computed) {
  // Outputs are written in the order PDF, spreadsheet, then CSV, JSON or the terminal table; the
  // first write that fails returns ExitFailed, and later outputs are not written.
  const TSchedule& schedule = *computed;
  if (args.Has("pdf")) {
    // The GUI application must exist before the schedule pages are painted.
    EnsureGuiApplication();
    const TSheetProject sheetProject{TProject::GetInstance().Details(),
                                     std::filesystem::path(projectFile).filename().string()};
    // The shared pointer itself is handed to the PDF writer, so the pages hold the same schedule
    // without copying it.
    const std::string error = WriteSchedulePdf(templ, sheetProject, computed, *args.Value("pdf"));
    if (!error.empty()) {
      std::cerr << "tovrane-cli schedule: " << *args.Value("pdf") << ": " << error << "\n";
      return ExitFailed;
    }
  }
  if (args.Has("xlsx")) {
    // The workbook is titled with the template design's name.
    const std::string error =
        WriteWorkbook(ScheduleSheets(schedule), *args.Value("xlsx"), "Pipe class schedule - " + templ.Data().Name());
    if (!error.empty()) {
      std::cerr << "tovrane-cli schedule: " << *args.Value("xlsx") << ": " << error << "\n";
      return ExitFailed;
    }
  }
  if (args.Has("csv")) {
    const std::string csv = ScheduleCsv(schedule);
    std::string failure;
    // The CSV text is made once, before the write, and the generator only returns it; anything but
    // SafeWriteResult::Ok is a failure.
    if (WriteFileSafely(*args.Value("csv"), [&] { return csv; }, SleepMilliseconds, TFileOps::Real(), {}, &failure) !=
        SafeWriteResult::Ok) {
      std::cerr << "tovrane-cli schedule: " << *args.Value("csv") << ": the table could not be written: " << failure
                << "\n";
      return ExitFailed;
    }
    // With --csv the terminal table is still printed, after the file has been written.
    std::cout << ScheduleText(schedule);
  } else if (args.Flag("json")) {
    std::cout << WriteJsonText(ScheduleJson(schedule));
  } else {
    std::cout << ScheduleText(schedule);
  }
  // A schedule that needs attention exits 1 even when every output was written.
  return ScheduleNeedsAttention(schedule) ? ExitFailed : ExitOk;
}

}  // namespace

// Shared by "schedule --name" and "longsection": it opens the project, finds the kept schedule by
// name and makes it again. It returns nullopt after reporting on standard error when the project
// cannot be opened, the name is not kept, or the run is refused.
std::optional<TStoredScheduleRun> RunKeptScheduleOrReport(const char* command, const std::string& projectFile,
                                                          const std::string& name,
                                                          const std::optional<std::string>& userLibrary) {
  if (!OpenProject(command, projectFile, userLibrary)) return std::nullopt;
  const TProject& project = TProject::GetInstance();
  const int index = project.FindSchedule(name);
  if (index < 0) {
    std::cerr << "tovrane-cli " << command << ": " << projectFile << ": no schedule named \"" << name
              << "\" is kept in the project\n";
    return std::nullopt;
  }
  try {
    // The index is not negative here, because a negative one returned above.
    return RunStoredSchedule(project, project.Schedules()[static_cast<std::size_t>(index)], projectFile);
  } catch (const EStoredScheduleRun& e) {
    std::cerr << "tovrane-cli " << command << ": " << e.what() << "\n";
  } catch (const EScheduleChoice& e) {
    std::cerr << "tovrane-cli " << command << ": " << e.what() << "\n";
  }
  // Reached only when one of the two exceptions was caught and reported.
  return std::nullopt;
}

namespace {

// tovrane-cli schedule --project P --name NAME: a kept schedule made again.
int RunKeptSchedule(const TCliArgs& args) {
  // These inputs are stored with the kept schedule, so giving them with --name is a usage error
  // rather than being ignored.
  for (const char* option : {"design", "surface", "network", "zones", "choices", "laying-length", "save"}) {
    if (args.Has(option)) throw EUsageError(std::string("--") + option + " is kept with the schedule: not with --name");
  }
  if (!args.Positional().empty()) throw EUsageError("--name runs a kept schedule: give no network file");
  const std::string projectFile = *args.Value("project");
  const std::optional<TStoredScheduleRun> run =
      RunKeptScheduleOrReport("schedule", projectFile, *args.Value("name"), args.Value("user-library"));
  if (!run) return ExitFailed;
  // The kept run brings its own template, which the outputs are drawn against.
  return WriteSchedule(args, projectFile, *run->Template, run->Schedule);
}

}  // namespace

int RunSchedule(const TArgs& words) {
  try {
    const TCliArgs args(words,
                        {"project", "design", "surface", "network", "zones", "choices", "laying-length", "csv", "pdf",
                         "xlsx", "save", "name", "user-library"},
                        {"help", "json"});
    if (args.Flag("help")) {
      std::cout << ScheduleHelp;
      return ExitOk;
    }
    // --csv and --json are refused together, while --pdf and --xlsx may go with either.
    if (args.Has("csv") && args.Flag("json")) throw EUsageError("choose one of --csv and --json");
    for (const char* option : {"csv", "pdf", "xlsx", "zones", "choices"}) {
      if (args.Has(option) && args.Value(option)->empty()) throw EUsageError(std::string("--") + option + " needs a file name");
    }
    for (const char* option : {"save", "name"}) {
      if (args.Has(option) && args.Value(option)->empty()) throw EUsageError(std::string("--") + option + " needs a name");
    }
    // --name selects the kept-schedule mode before the positional and --design checks, which apply
    // only to a new schedule.
    if (args.Has("name")) {
      if (!args.Has("project")) throw EUsageError("--name needs --project FILE.ppr");
      return RunKeptSchedule(args);
    }
    if (args.Positional().size() != 1 || !args.Has("project") || !args.Has("design")) {
      throw EUsageError("expected a network file, --project FILE.ppr and --design TEMPLATE");
    }
    TScheduleSetup setup;
    setup.Network = args.Value("network").value_or("");
    // When --laying-length is absent, the setup keeps its default laying length.
    if (args.Has("laying-length")) {
      setup.LayingLength = ParseLayingLength(*args.Value("laying-length"));
    }
    const std::string networkFile = args.Positional().front();
    // The network file is read before the project is opened, so an unreadable network fails
    // without touching the project.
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
    // A non-empty refusal, for example for a design that is new or marked for review, stops the
    // schedule before any table is read.
    if (const std::string refusal = ScheduleTemplateRefusal(templ); !refusal.empty()) {
      std::cerr << "tovrane-cli schedule: " << refusal << "\n";
      return ExitFailed;
    }
    std::vector<const TDesign*> zoneTemplates;
    // Both tables are read in one try; std::exception covers the runtime_error from ReadTable as
    // well as whatever the CSV readers throw.
    try {
      if (args.Has("zones")) setup.Zones = ReadScheduleZonesCsv(ReadTable(*args.Value("zones")));
      if (args.Has("choices")) setup.Choices = ReadPipeChoicesCsv(ReadTable(*args.Value("choices")));
    } catch (const std::exception& e) {
      std::cerr << "tovrane-cli schedule: " << e.what() << "\n";
      return ExitFailed;
    }
    // Each zone's template is looked up and checked in zone order, and any failure returns, so
    // zoneTemplates ends with exactly one entry per zone in the same order as setup.Zones.
    for (const TScheduleZone& zone : setup.Zones) {
      const int z = TProject::GetInstance().FindDesign(zone.Template);
      if (z < 0) {
        std::cerr << "tovrane-cli schedule: " << *args.Value("zones") << ": the zone \"" << zone.Name
                  << "\" takes the template \"" << zone.Template << "\", which is no design of " << projectFile << "\n";
        return ExitFailed;
      }
      const TDesign& design = TProject::GetInstance().Design(static_cast<std::size_t>(z));
      if (const std::string refusal = ScheduleTemplateRefusal(design); !refusal.empty()) {
        std::cerr << "tovrane-cli schedule: zone \"" << zone.Name << "\": " << refusal << "\n";
        return ExitFailed;
      }
      // The pointer is into the project singleton's designs, not a copy.
      zoneTemplates.push_back(&design);
    }
    std::shared_ptr<const TSchedule> computed;  // shared with the printed pages, not copied
    try {
      // An absent --surface gives the ground an empty surface name.
      const TScheduleGround ground(network, args.Value("surface").value_or(""));
      computed = std::make_shared<const TSchedule>(ComputeSchedule(network, ground, templ, zoneTemplates, setup));
    } catch (const EScheduleChoice& e) {
      throw EUsageError(e.what());
    } catch (const std::invalid_argument& e) {
      std::cerr << "tovrane-cli schedule: " << e.what() << "\n";
      return ExitFailed;
    }
    // The project is written before any output, so it is saved even if a later output fails.
    if (args.Has("save")) {
      TProject& project = TProject::GetInstance();
      try {
        // KeepSchedule stores the run under the --save name along with the network file's SHA-256,
        // the surface, the template's name and the setup.
        project.KeepSchedule(KeepScheduleRun(*args.Value("save"), project, networkFile, projectFile,
                                             network.Source.Sha256, args.Value("surface").value_or(""), templ.Data().Name(), setup));
      } catch (const EStoredScheduleRun& e) {
        std::cerr << "tovrane-cli schedule: " << e.what() << "\n";
        return ExitFailed;
      }
      if (const int saved = project.Save(projectFile); saved != ProjectResult::Ok) {
        std::cerr << "tovrane-cli schedule: " << projectFile << ": " << SaveErrorText(saved, project.SaveFailureReason())
                  << "\n";
        return ExitFailed;
      }
    }
    // The template is looked up again by its index in the project, after KeepSchedule and Save,
    // rather than reusing templ.
    return WriteSchedule(args, projectFile, TProject::GetInstance().Design(static_cast<std::size_t>(index)), computed);
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli schedule: " << e.what() << "\nTry 'tovrane-cli schedule --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
