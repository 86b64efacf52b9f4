// tovrane-cli report: the printed sheets of a checked design as a PDF file.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "CliArgs.h"
#include "Commands.h"
#include "DesignSheets.h"
#include "calc/SummarySheet.h"
#include "model/Project.h"

namespace tovrane::cli {

namespace {

const char* const ReportHelp =
    R"(Usage: tovrane-cli report FILE.ppr --design NAME --pdf OUT.pdf [--sheets summary,...] [--user-library FILE.vlb]

Writes the printed sheets of a design as a PDF file (A4, fonts embedded), as
the application prints them. --sheets chooses the sheets, separated by
commas; the sheets available so far: summary (the Pipe Load Summary Sheet,
the default) and graphs (the construction load graph of each considered
construction vehicle, a landscape page each). Only a checked design (one analysed without changes since) is
printed, as in the application; run 'tovrane-cli analyse FILE.ppr --save
FILE.ppr' first. The vehicles come from the delivered library and, with
--user-library, from a user library.
)";

struct TSheetName {
  const char* Name;
  int Sheet;
};
constexpr TSheetName SheetNames[] = {{"summary", SummarySheet}, {"graphs", GraphsSheet}};

std::vector<int> ParseSheets(const std::string& list) {
  std::vector<int> sheets;
  std::istringstream in(list + ",");
  for (std::string name; std::getline(in, name, ',');) {
    int sheet = 0;
    for (const TSheetName& s : SheetNames) sheet = name == s.Name ? s.Sheet : sheet;
    if (sheet == 0) throw EUsageError("unknown sheet \"" + name + "\" (the sheets: summary, graphs)");
    // Each sheet once, in the order of the printed document.
    if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
  }
  std::sort(sheets.begin(), sheets.end());
  return sheets;
}

}  // namespace

int RunReport(const TArgs& words) {
  try {
    const TCliArgs args(words, {"design", "pdf", "sheets", "user-library"}, {"help"});
    if (args.Flag("help")) {
      std::cout << ReportHelp;
      return ExitOk;
    }
    if (args.Positional().size() != 1 || !args.Has("design") || !args.Has("pdf")) {
      throw EUsageError("expected a project file, --design NAME and --pdf OUT.pdf");
    }
    if (args.Value("pdf")->empty()) throw EUsageError("--pdf needs a file name");
    const std::vector<int> sheets = ParseSheets(args.Value("sheets").value_or("summary"));
    const std::string file = args.Positional().front();
    // The construction graphs read the vehicles' wheels from the libraries.
    if (!LoadVehicleLibraries("report", args.Value("user-library"))) return ExitFailed;
    if (!OpenProject("report", file)) return ExitFailed;
    const std::string name = *args.Value("design");
    const int index = FindDesignOrReport("report", file, name);
    if (index < 0) return ExitFailed;
    const TProject& project = TProject::GetInstance();
    const TDesign& design = project.Design(static_cast<std::size_t>(index));
    if (design.Data().Status() != DesignStatus::Checked) {
      std::cerr << "tovrane-cli report: design \"" << name
                << "\" is not checked; only checked designs are printed (analyse it first)\n";
      return ExitFailed;
    }
    if (const std::string reason = CheckPrintableDesign(design); !reason.empty()) {
      std::cerr << "tovrane-cli report: design \"" << name << "\" cannot be printed: " << reason << "\n";
      return ExitFailed;
    }
    EnsureGuiApplication();
    const TSheetProject sheetProject{project.Details(), std::filesystem::path(file).filename().string()};
    const std::string error = WriteDesignSheetsPdf(design, sheetProject, sheets, *args.Value("pdf"));
    if (!error.empty()) {
      std::cerr << "tovrane-cli report: " << *args.Value("pdf") << ": " << error << "\n";
      return ExitFailed;
    }
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli report: " << e.what() << "\nTry 'tovrane-cli report --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
