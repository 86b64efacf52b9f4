// tovrane-cli table: the fill-height table of a design, the pipe load class it
// needs over a range of heights of fill for each support type.
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "CliArgs.h"
#include "Commands.h"
#include "export/Spreadsheet.h"
#include "FillHeightChart.h"
#include "ImageFile.h"
#include "sheets/FillHeightTable.h"
#include "model/Project.h"

namespace tovrane::cli {

namespace {

// Printed unchanged on --help. The defaults it names (0.3 to 10 by 0.1, a 1200 x 700 chart at 96
// ppi) are also the literals in RunTable below, and nothing ties the two together, so a change to
// one must be made in both.
const char* const TableHelp =
    R"(Usage: tovrane-cli table FILE.ppr --design NAME [--from M --to M --step M]
                         [--support ALL|U,H1,H2,HS1,HS2,HS3] [--csv | --json] [--png CHART.png]
                         [--pdf SHEET.pdf] [--xlsx TABLE.xlsx] [--user-library FILE.vlb]

Prints the fill-height table of a design: for each height of fill from
--from to --to in steps of --step (metres; 0.3 to 10 by 0.1 unless given, at
most 50 m and 2000 heights) and each support type the installation offers
(for a jacked pipe, each bedding factor, named "BF 2.0" or "2.0"), the pipe
load class the in-service loads need ("> 10" when even class 10 falls short,
"> 4" for a size the pipe tables list to class 4 only) with the test load Tc
(kN/m) and the controlling load case. Everything else of
the design stays as it is; a support type changes what the installation page
changes with it (the bedding factor, and the widths or projection that depend
on the support). A height below the installation's minimum height of fill is
"not allowed"; one it takes but below the recommended height of fill (0.150 m
under road vehicles) keeps its class, marked "*", with the design's warning
as a note. By default a table for the terminal (heights down, support
types across, each cell the class with Tc in brackets); --csv writes CSV with
the controlling load cases and a column "below recommended minimum fill" (yes
or no) per support, --json a JSON record with "BelowRecommendedFill" and
"Warning" per cell. --png also draws the chart of the test
loads against the proof loads of the classes (1200 x 700 pixels at 96 ppi),
--pdf writes the printed Fill-Height Table sheet (A4), --xlsx the table as a
spreadsheet (the CSV's columns, figures as numbers, the heading row frozen). The vehicles come from
the delivered library and, with --user-library, from a user library.

Exit status: 0 when every cell was analysed, 1 when some could not be (the
table is still printed, with the reason) or a file could not be read or
written, 2 for a usage error.
)";

}  // namespace

// The steps run in order: parse and validate the arguments, open the project and find the design,
// compute the table once, check every requested output path, write the PNG, PDF and XLSX files,
// then print to standard output. Any EUsageError thrown inside the try becomes exit status 2.
int RunTable(const TArgs& words) {
  try {
    // The first list holds the options read through Value/Has, and the second holds the flags read
    // through Flag.
    const TCliArgs args(words, {"design", "from", "to", "step", "support", "png", "pdf", "xlsx", "user-library"}, {"help", "csv", "json"});
    if (args.Flag("help")) {
      std::cout << TableHelp;
      return ExitOk;
    }
    // The project file must be the only positional word. Without --design there is nothing to
    // tabulate.
    if (args.Positional().size() != 1 || !args.Has("design")) {
      throw EUsageError("expected a project file and --design NAME");
    }
    if (args.Flag("csv") && args.Flag("json")) throw EUsageError("choose one of --csv and --json");
    const double from = args.Has("from") ? args.RequiredDouble("from") : 0.3;
    const double to = args.Has("to") ? args.RequiredDouble("to") : 10.0;
    const double step = args.Has("step") ? args.RequiredDouble("step") : 0.1;
    std::vector<double> heights;
    // FillTableHeights rejects a bad range with std::invalid_argument. That is turned into a usage
    // error here, so the command exits 2 instead of letting the exception escape the usage catch.
    try {
      heights = FillTableHeights(from, to, step);
    } catch (const std::invalid_argument& e) {
      throw EUsageError(e.what());
    }
    const std::string file = args.Positional().front();
    // OpenProject has already said why on standard error, so this only returns 1.
    if (!OpenProject("table", file, args.Value("user-library"))) return ExitFailed;
    // A negative index has already been reported. The cast to std::size_t comes only after that
    // check.
    const int index = FindDesignOrReport("table", file, *args.Value("design"));
    if (index < 0) return ExitFailed;
    const TDesign& design = TProject::GetInstance().Design(static_cast<std::size_t>(index));
    std::vector<TFillTableColumn> columns;
    try {
      // With no --support every support type is tabulated. An unknown name is reported as a usage
      // error with the option's name prefixed.
      columns = FillTableColumnsNamed(design.Data(), args.Value("support").value_or("ALL"));
    } catch (const std::invalid_argument& e) {
      throw EUsageError(std::string("--support: ") + e.what());
    }
    // The table is computed once and shared by the chart, the sheet, the spreadsheet and the
    // printed output, so they all show the same cells.
    const TFillTable table = ComputeFillHeightTable(design, heights, columns);
    // Both files are checked before either is written, so a failure leaves nothing behind.
    for (const char* option : {"png", "pdf", "xlsx"}) {
      if (!args.Has(option)) continue;
      const std::filesystem::path out = *args.Value(option);
      if (out.empty()) throw EUsageError(std::string("--") + option + " needs a file name");
      std::error_code error;
      // A bare file name such as "t.png" has an empty parent path, so the current folder is
      // tested.
      const std::filesystem::path folder = out.parent_path().empty() ? std::filesystem::path(".") : out.parent_path();
      if (std::filesystem::is_directory(out, error) || !std::filesystem::is_directory(folder, error)) {
        std::cerr << "tovrane-cli table: " << out.string() << ": not a file in an existing folder\n";
        return ExitFailed;
      }
    }
    // Only the chart and the PDF sheet draw, so only they need the GUI application. The XLSX and
    // text outputs do not.
    if (args.Has("png") || args.Has("pdf")) EnsureGuiApplication();
    std::string failure;
    if (args.Has("png") &&
        !SaveImageAsPng(FillHeightChartImage(table, design.Data().NominalDiameter(), 1200, 700, 96.0,
                                             QString::fromStdString(FillChartTitle(design))),
                        *args.Value("png"), TFileOps::Real(), &failure)) {
      std::cerr << "tovrane-cli table: " << *args.Value("png") << ": the image could not be written: " << failure
                << "\n";
      return ExitFailed;
    }
    // One page is written, and its drawer is made by the lambda, which ignores the page index. The
    // sheet shows only the project file's name, not its folder.
    if (args.Has("pdf")) {
      const TSheetProject sheetProject{TProject::GetInstance().Details(), std::filesystem::path(file).filename().string()};
      const std::string error = WriteSheetsPdf(
          1, [&](int, const TPageDevice& device) { return std::make_unique<TFtDrawer>(device, design, sheetProject, table); },
          "Fill-Height Table - " + design.Data().Name(), *args.Value("pdf"));
      // An empty string from the writer means success.
      if (!error.empty()) {
        std::cerr << "tovrane-cli table: " << *args.Value("pdf") << ": " << error << "\n";
        return ExitFailed;
      }
    }
    if (args.Has("xlsx")) {
      const std::string error = WriteWorkbook({FillTableSheet(table)}, *args.Value("xlsx"),
                                              "Fill-Height Table - " + design.Data().Name());
      if (!error.empty()) {
        std::cerr << "tovrane-cli table: " << *args.Value("xlsx") << ": " << error << "\n";
        return ExitFailed;
      }
    }
    // Standard output is written only after every file succeeded, so a failed file leaves nothing
    // printed there.
    if (args.Flag("csv")) {
      std::cout << FillTableCsv(table);
    } else if (args.Flag("json")) {
      std::cout << WriteJsonText(FillTableJson(table));
    } else {
      std::cout << "Fill-height table of \"" << design.Data().Name()
                << "\": pipe load class (test load Tc, kN/m) by height of fill\n"
                << FillTableText(table);
    }
    // Failed cells still appear in the output, but the status is 1.
    return FillTableHasFailures(table) ? ExitFailed : ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli table: " << e.what() << "\nTry 'tovrane-cli table --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
