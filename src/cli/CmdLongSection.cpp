// tovrane-cli longsection: the long section of a run of pipes of a schedule
// kept in a project, as the printed sheets (PDF) or a drawing (DXF).
#include <filesystem>
#include <iostream>
#include <memory>

#include "CliArgs.h"
#include "Commands.h"
#include "LongSectionSheet.h"
#include "export/LongSectionDxf.h"
#include "model/Project.h"
#include "network/LongSection.h"
#include "network/StoredSchedules.h"
#include "util/Format.h"

namespace tovrane::cli {

namespace {

const char* const LongSectionHelp =
    R"HELP(Usage: tovrane-cli longsection --project FILE.ppr --name NAME --from STRUCTURE
                               [--to STRUCTURE] [--network NAME] [--through PIPE[,PIPE...]]
                               (--pdf OUT.pdf | --dxf OUT.dxf) [--scale H:V]
                               [--user-library FILE.vlb]

Draws the long section of a run of pipes of the schedule NAME kept in the
project (see tovrane-cli schedule --save). The schedule is made again from its
network file first, only while it is current: a kept schedule whose network
file is missing or has changed, or whose template is no longer checked or has
changed since, is for review; nothing is written and the command exits 1 with
the reason.

The run starts at the structure --from and follows each pipe from its start to
its end structure (the direction of flow the schedule assumes) down to an
outlet, a structure no pipe leaves, or to the structure --to. Where more than
one pipe leaves a structure, the one that leads to --to is followed; where
that does not decide it, name the pipe to follow with --through (several
separated by commas); otherwise the command says which structure and which
pipes. A pipe named with --through that is not on the run is refused. A run
that loops back on itself, a --to that is not downstream of
--from, a structure no pipe meets and a pipe of the run without its invert
levels are refused with the reason. --network names the network of the
structures when the schedule holds several with a structure of that name.

Along the run: the chainage (m, the plan length between structure centres,
from 0 at --from), the ground along each pipe (the schedule's: the surface, or
the rims of its structures; none drawn for a pipe the schedule has none for),
each pipe's invert and obvert (invert + inside diameter, m), the structures
from their lowest invert to their rim, and the cover at each end as the
schedule gives it (ground less the top of the pipe: obvert + wall). Below the
profile a strip gives the class each stretch needs over its cover (coloured as
the schedule window colours the classes) and a band the chainage, ground
level, invert level (in and out where they differ) and cover at each structure
and each pipe's label: name, DN, class as scheduled, grade (the fall of its
inverts over its plan length, %; rising below 0) and plan length.

--pdf OUT.pdf writes A4 landscape sheets: 1:500 horizontally (1:1000, 1:2000,
... where the run would take more than 4 sheets) and 1:50 vertically (1:100,
1:200, ... where the levels of a sheet need it), unless --scale H:V gives them
(for example 500:50; each 1 to 100000). A longer run goes on over the next
sheets, each beginning at the chainage where the one before ends, and over
200 sheets at most (said on the last). Figures of structures too close
together to be read and labels of pipes too short at the scale are left out of
the band and named in the sheet's notes.
--dxf OUT.dxf writes the drawing in model space in metres: x the chainage, y
the level exaggerated by the horizontal over the vertical scale (10 by
default, said in a text with the datum) on the layers GROUND, PIPE,
STRUCTURES, TEXT, BANDS and GRID.

Exit status: 0 when the long section is written; 1 when the schedule is for
review or cannot be made, the run cannot be drawn, or a file could not be read
or written; 2 for a usage error.
)HELP";

// Splits a comma-separated list and drops empty pieces. For example, "a,,b" gives "a" and "b",
// "a," gives only "a", and "" gives an empty list, so an absent --through means no pipes named.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  // Using <= rather than < lets the piece after the last comma be read; at passes the size only
  // after the final piece.
  while (at <= text.size()) {
    // find returns npos when no comma is left, and min clamps that to the text's end, so the last
    // piece runs to the end of the text.
    const std::size_t comma = std::min(text.find(',', at), text.size());
    // An empty piece, from two adjacent commas or a leading or trailing comma, leaves comma equal
    // to at and is skipped.
    if (comma > at) names.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return names;
}

}  // namespace

int RunLongSection(const TArgs& words) {
  try {
    // The project is named with --project, not positionally, so every input here is an option;
    // --help is the only flag.
    const TCliArgs args(words, {"project", "name", "from", "to", "network", "through", "pdf", "dxf", "scale",
                                "user-library"},
                        {"help"});
    if (args.Flag("help")) {
      std::cout << LongSectionHelp;
      return ExitOk;
    }
    // No positional words are accepted; the first stray one is named in the error.
    if (!args.Positional().empty()) throw EUsageError("unexpected \"" + args.Positional().front() + "\"");
    // These three options have no default, so each must be given.
    for (const char* option : {"project", "name", "from"}) {
      if (!args.Has(option)) throw EUsageError(std::string("--") + option + " is needed");
    }
    // Has only says an option was given, so an option given with an empty value is refused here,
    // before any file is opened.
    for (const char* option : {"project", "pdf", "dxf"}) {
      if (args.Has(option) && args.Value(option)->empty()) throw EUsageError(std::string("--") + option + " needs a file name");
    }
    for (const char* option : {"name", "from", "to", "network", "through"}) {
      if (args.Has(option) && args.Value(option)->empty()) throw EUsageError(std::string("--") + option + " needs a name");
    }
    // Has("pdf") equals Has("dxf") both when both are given and when neither is, so this enforces
    // exactly one output.
    if (args.Has("pdf") == args.Has("dxf")) throw EUsageError("choose one of --pdf OUT.pdf and --dxf OUT.dxf");
    // The scales stay as constructed when --scale is absent, and only a given --scale is parsed
    // into them.
    TLongSectionScales scales;
    if (args.Has("scale") && !ParseLongSectionScales(*args.Value("scale"), scales)) {
      // The echoed value is cut to 40 characters so that a long argument does not swamp the
      // message.
      throw EUsageError("--scale \"" + args.Value("scale")->substr(0, 40) +
                        StrFormat("\" is not a horizontal and a vertical scale such as 500:50 (each 1 to %d)",
                                  MostLongSectionScale));
    }
    const std::string projectFile = *args.Value("project");
    // Opens the project, finds the kept schedule and makes it again; a nullopt has already been
    // reported on standard error, so only the exit status is left to give.
    const std::optional<TStoredScheduleRun> run =
        RunKeptScheduleOrReport("longsection", projectFile, *args.Value("name"), args.Value("user-library"));
    if (!run) return ExitFailed;
    TLongSectionRequest request;
    // An absent --network or --to becomes an empty string in the request.
    request.Network = args.Value("network").value_or("");
    request.From = *args.Value("from");
    request.To = args.Value("to").value_or("");
    request.Through = SplitNames(args.Value("through").value_or(""));
    TLongSection section;
    try {
      // Every reason FindLongSection refuses a run with comes as an ELongSection; it is reported
      // with exit 1, not as a usage error, since the arguments were well formed.
      section = FindLongSection(*run->Schedule, request);
    } catch (const ELongSection& e) {
      std::cerr << "tovrane-cli longsection: " << e.what() << "\n";
      return ExitFailed;
    }
    std::string error;
    std::string file;
    if (args.Has("pdf")) {
      file = *args.Value("pdf");
      // The GUI application must exist before the PDF sheets are painted.
      EnsureGuiApplication();
      // The sheets are given the project details and the project file's name without its folder.
      const TSheetProject sheetProject{TProject::GetInstance().Details(), std::filesystem::path(projectFile).filename().string()};
      // The PDF is drawn against the kept schedule's template, and the schedule is passed as the
      // shared pointer of the run.
      error = WriteLongSectionPdf(*run->Template, sheetProject, run->Schedule, section, scales, file);
    } else {
      file = *args.Value("dxf");
      error = WriteLongSectionDxf(section, scales, file);
    }
    // Both writers return an empty string on success and a reason otherwise; the file named in the
    // message is whichever output was chosen.
    if (!error.empty()) {
      std::cerr << "tovrane-cli longsection: " << file << ": " << error << "\n";
      return ExitFailed;
    }
    // On success the run's title is the only line on standard output.
    std::cout << LongSectionTitle(section) << "\n";
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli longsection: " << e.what() << "\nTry 'tovrane-cli longsection --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
