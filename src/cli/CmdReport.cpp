// tovrane-cli report: the printed sheets of a checked design as a PDF file.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "CliArgs.h"
#include "Commands.h"
#include "DesignSheets.h"
#include "sheets/ResultTexts.h"
#include "sheets/SummarySheet.h"
#include "model/Project.h"

namespace tovrane::cli {

namespace {

// The sheet names listed here are the ones SheetNames accepts; "graph" is accepted as well as
// "graphs".
const char* const ReportHelp =
    R"(Usage: tovrane-cli report FILE.ppr --design NAME --pdf OUT.pdf [--sheets NAME,...] [--user-library FILE.vlb]

Writes the printed sheets of a design as a PDF file (A4, fonts embedded), as
the application prints them. --sheets chooses the sheets, separated by
commas, printed in this order whatever the order given:
  summary         the Pipe Load Summary Sheet
  installation    the Pipe Installation and Quantities Sheet
  loads           the Detailed Load Report
  specification   the Installation Specification of the design's support
                  (not for a jacked pipe, which has no bedding support)
  graphs          the Construction Load Graph of each considered construction
                  vehicle, a landscape page each ("graph" also)
Without --sheets every sheet the design has is written. When no pipe load
class carries the loads, the sheets say so under their title and the line is
also written on standard error (the file is still written). Only a checked
design (one analysed without changes since) is printed, as in the
application; run 'tovrane-cli analyse FILE.ppr --save FILE.ppr' first. The
vehicles come from the delivered library and, with --user-library, from a
user library.
)";

// Pairs a word of --sheets with its sheet constant; ParseSheets treats a Sheet of 0 as "no such
// name", so no entry may use 0.
struct TSheetName {
  const char* Name;
  int Sheet;
};
// "graph" and "graphs" map to the same sheet, and the duplicate check in ParseSheets keeps it once
// if both are given.
constexpr TSheetName SheetNames[] = {{"summary", SummarySheet},
                                     {"installation", InstallationSheet},
                                     {"loads", LoadReportSheet},
                                     {"specification", SpecificationSheet},
                                     {"graphs", GraphsSheet},
                                     {"graph", GraphsSheet}};

// A comma is appended so that getline also returns the last name. For example, "loads,summary"
// reads "loads" and "summary". An empty list or a trailing comma yields an empty name, which is
// refused as an unknown sheet.
std::vector<int> ParseSheets(const std::string& list) {
  std::vector<int> sheets;
  std::istringstream in(list + ",");
  for (std::string name; std::getline(in, name, ',');) {
    int sheet = 0;
    // The loop has no break, so a later matching entry would overwrite an earlier one, and sheet
    // stays 0 when nothing matches.
    for (const TSheetName& s : SheetNames) sheet = name == s.Name ? s.Sheet : sheet;
    if (sheet == 0) {
      throw EUsageError("unknown sheet \"" + name + "\" (the sheets: summary, installation, loads, specification, graphs)");
    }
    // Each sheet once, in the order of the printed document.
    if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
  }
  // Sorting by the sheet constants' values sets the order of the document, whatever order the
  // names were given in.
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
    // One positional project file plus --design and --pdf are required.
    if (args.Positional().size() != 1 || !args.Has("design") || !args.Has("pdf")) {
      throw EUsageError("expected a project file, --design NAME and --pdf OUT.pdf");
    }
    if (args.Value("pdf")->empty()) throw EUsageError("--pdf needs a file name");
    // Whether --sheets was given is kept, because it decides below whether an unavailable sheet is
    // an error or is dropped.
    const std::optional<std::string> chosen = args.Value("sheets");
    // Without --sheets every sheet is asked for, through the same parser.
    std::vector<int> sheets = ParseSheets(chosen.value_or("summary,installation,loads,specification,graphs"));
    const std::string file = args.Positional().front();
    // The construction graphs read the vehicles' wheels from the libraries.
    if (!OpenProject("report", file, args.Value("user-library"))) return ExitFailed;
    const std::string name = *args.Value("design");
    const int index = FindDesignOrReport("report", file, name);
    if (index < 0) return ExitFailed;
    const TProject& project = TProject::GetInstance();
    const TDesign& design = project.Design(static_cast<std::size_t>(index));
    if (!PrintableOrReport("report", static_cast<std::size_t>(index))) return ExitFailed;
    // Every sheet by default; a sheet chosen that the design does not have is an error.
    for (auto sheet = sheets.begin(); sheet != sheets.end();) {
      if (const std::string why = DesignSheetUnavailable(*sheet, design); why.empty()) {
        ++sheet;
      } else if (chosen) {
        std::cerr << "tovrane-cli report: design \"" << name << "\" has no " << why << "\n";
        return ExitFailed;
      } else {
        sheet = sheets.erase(sheet);
      }
    }
    // The GUI application must exist before the sheets are painted into the PDF.
    EnsureGuiApplication();
    const TSheetProject sheetProject{project.Details(), std::filesystem::path(file).filename().string()};
    // An empty error means the PDF was written.
    const std::string error = WriteDesignSheetsPdf(design, sheetProject, sheets, *args.Value("pdf"));
    if (!error.empty()) {
      std::cerr << "tovrane-cli report: " << *args.Value("pdf") << ": " << error << "\n";
      return ExitFailed;
    }
    // No class carries the load: said on the terminal as the sheets say it.
    if (const std::string warning = OverstressedWarning(design.Data()); !warning.empty()) {
      std::cerr << "tovrane-cli report: design \"" << name << "\": " << warning << "\n";
    }
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli report: " << e.what() << "\nTry 'tovrane-cli report --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
