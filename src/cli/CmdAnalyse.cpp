// tovrane-cli analyse: re-checks the designs of a project without windows.
#include <filesystem>
#include <iostream>
#include <map>

#include "CliArgs.h"
#include "Commands.h"
#include "export/Spreadsheet.h"
#include "calc/Analysis.h"
#include "rules/CheckedDesigns.h"
#include "rules/ConstructionPageRules.h"
#include "calc/Calc.h"
#include "rules/DesignRules.h"
#include "calc/Details.h"
#include "sheets/ResultTexts.h"
#include "json/JsonText.h"
#include "model/Project.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"

namespace tovrane::cli {

namespace {

// Printed as it stands for --help. It documents the summary columns, the JSON layout and the exit
// statuses that PrintSummary and RunAnalyse produce, so a change to either should be made here as
// well.
const char* const AnalyseHelp =
    R"(Usage: tovrane-cli analyse FILE.ppr [--design NAME] [--details] [--json]
                          [--save OUT.ppr] [--xlsx OUT.xlsx] [--user-library FILE.vlb]

Analyses every design of a project (or only the design NAME) as taking it
through the design dialog without changing an input does: the in-service
loads and the pipe load class, the construction inputs, the fill ranges of
every construction vehicle and the quantities. An analysed design is marked
checked. An input that the design editor would not accept (outside its
range) is named in a warning on standard error; the design is still analysed.

  --design NAME          analyse only this design
  --details              add the calculation details of every load case
  --json                 print {"Designs": [...]} with the analysed designs in
                         the project file format instead of the summary
  --save OUT.ppr         write the analysed project to OUT.ppr
  --xlsx OUT.xlsx        write the load cases of each design analysed as a
                         spreadsheet, a sheet per design (figures as numbers,
                         the heading row frozen)
  --user-library FILE    look vehicles up in this user library as well as in
                         the system library delivered with the program

The summary gives per design the controlling loads, the minimum test load,
the selected pipe load class with its proof load (kN/m) and reserve capacity
or overstress, the load cases (fill in m; the earth and water loads divided by
the bedding factor Fe, Wg/Fe and Ww/Fe, the live load divided by its own, Wq/Fq,
and the required test load Tc, in kN/m, as the summary sheet lists them; the
JSON's LoadCases[].Wg, Wq and Ww hold the same, its EarthLoads[].Wg the earth
load itself), the fill ranges of the construction vehicles (m), and the
quantities (zone depths in mm, volumes in m3 per metre of pipe).
Messages go to standard error with the design's name. Exit status: 0 when
every design was analysed, 1 when a file, design or library cannot be read
or any analysis failed, 2 for bad usage. A design whose analysis failed
shows the failure and its reason instead of results, keeps the results it
had and is no longer marked checked; with --json it is listed under
"Failed" with its reason ({"Designs": [...], "Failed": [{"Name", "Reason"}]}).
)";

// A design whose analysis failed: the failure and its reason, no results.
void PrintFailure(const TProject& project, std::size_t index, const std::string& reason) {
  // Only the identifying lines are printed. The design's earlier results are not read, so nothing
  // stale appears beside a failure.
  const TDesignData& d = project.Design(index).Data();
  std::cout << "Design: " << d.Name() << "\n"
            << "  " << project.GetDesignDescription(static_cast<int>(index)) << "\n"
            << "  Analysis failed: " << reason << "\n"
            << "  No results: the design is not marked checked.\n\n";
}

// Prints one analysed design from its stored data in this order: identification, loads and pipe
// class, the load-case table, construction vehicles, quantities and, with details, the calculation
// report. Nothing is recalculated except the report, which is built here.
void PrintSummary(const TProject& project, std::size_t index, bool details) {
  const TDesign& design = project.Design(index);
  const TDesignData& d = design.Data();
  std::cout << "Design: " << d.Name() << "\n"
            << "  " << project.GetDesignDescription(static_cast<int>(index)) << "\n"
            << "  Controlling loads: " << d.ControllingLoads() << "\n"
            << "  Minimum test load: " << WithoutAbsurdFigures(d.MinimumTestLoad()) << "\n";
  std::cout << "  " << PipeClassText(d) << "\n"
            << "  " << ProofLoadText(d) << "\n"
            << "  " << WithoutAbsurdFigures(CapacityText(d)) << "\n";
  // The header's widths (44 for the case, 7 for each figure, 5 for the class) match the row format
  // below. A change to one must be made to the other or the columns no longer line up.
  std::cout << "\n  Load cases (" << LoadCaseFactorsText(d) << "; kN/m):\n"
            << StrFormat("  %-44s %7s %7s %7s %7s %7s %5s\n", "case", "fill", "Wg/Fe", "Wq/Fq", "Ww/Fe", "Tc", "class");
  const TDesignData& data = design.Data();
  for (std::size_t i = 0; i < design.NumLoadCases(); ++i) {
    const TLoadCase& lc = design.LoadCase(i);
    // Load cases of type 0 are left out here and also from the details loop further down, so they
    // never reach the output.
    if (lc.LcType() == 0) {
      continue;
    }
    std::cout << WithoutAbsurdFigures(StrFormat("  %-44s %7.3f %7.1f %7.1f %7.1f %7.1f %5s\n",
                                                LoadCaseDescription(design, lc).c_str(), lc.FillHeight(), lc.Wg(),
                                                lc.Wq(), lc.Ww(), lc.Tc(), LoadCaseClassText(data, lc).c_str()));
  }
  // The construction block, heading included, appears only when the design has at least one
  // construction vehicle.
  if (design.NumConstructionVehicles() > 0) {
    std::cout << StrFormat("\n  Construction loads (pipe load class %d, bedding factor %.1f):\n",
                           PipeClassOfCode(d.StPipeLoadClass()), d.StBeddingFactor());
    for (const auto& v : design.GetConstructionVehicleList()) {
      std::cout << "  " << v.Id() << ": ";
      if (!v.Consider()) {
        std::cout << "not considered\n";
        continue;
      }
      // The unit is added only when there are fill ranges, so a vehicle without any gets no
      // dangling " m".
      std::cout << FillRangesText(v) << (v.NumFillRanges() > 0 ? " m" : "") << "\n";
    }
  }
  std::cout << "\n  Quantities:\n";
  // A jacking pipe shows its grout volume instead of the zone table. The excavation volume below
  // is printed in either case.
  if (d.InstallationCondition() == ConditionCode::JackingPipe) {
    std::cout << StrFormat("  Grout volume = %.3f m3/m\n", d.GroutVolume());
  } else {
    std::cout << StrFormat("  %-22s %8s %8s %8s\n", "zone", "depth", "solid", "loose");
    // Zones are numbered 1 to 5 for design.Quantities, while the zone names are looked up 0-based.
    // For example, zone 1 takes its name from QuantityZones[0].
    for (int zone = 1; zone <= 5; ++zone) {
      const TQuantities& q = design.Quantities(zone);
      std::cout << WithoutAbsurdFigures(StrFormat("  %-22s %8.0f %8s %8s\n",
                                                  QuantityZones[static_cast<std::size_t>(zone - 1)].Zone, q.Depth(),
                                                  VolumeText(q.Solid()).c_str(), VolumeText(q.Loose()).c_str()));
    }
  }
  std::cout << StrFormat("  Excavation volume = %.1f m3/m\n", d.ExcavationVolume());
  if (details) {
    // The report object is shared, so Build must run for this design before Count and Item are
    // read. Otherwise the lines of the previously built design would be printed.
    TCalculationDetails& report = TCalculationDetails::GetInstance();
    report.Build(design);
    std::cout << "\n  Calculation details:\n";
    // Prints one section of the report for a load-case type and passing flag. A section with no
    // lines prints nothing, not even its heading. Items are read 1-based, and empty lines are
    // printed without the indent so they stay blank.
    auto block = [&](int type, bool passing) {
      const int lines = report.Count(type, passing);
      if (lines == 0) {
        return;
      }
      std::cout << "\n  [" << LoadCaseName(design, type) << (passing ? " (passing)" : "") << "]\n";
      for (int k = 1; k <= lines; ++k) {
        const std::string line = report.Item(type, passing, k);
        std::cout << (line.empty() ? "" : "  ") << line << "\n";
      }
    };
    // The internal-water section comes first, whatever load cases the design has. The sections of
    // the load cases follow in the design's own order.
    block(LcTypeCode::InternalWater, false);
    for (std::size_t i = 0; i < design.NumLoadCases(); ++i) {
      const TLoadCase& lc = design.LoadCase(i);
      if (lc.LcType() != 0) {
        block(lc.LcType(), lc.Passing());
      }
    }
  }
  std::cout << "\n";
}

}  // namespace

// Parses the options, opens the project, chooses the designs and analyses each. It then prints
// JSON or the summary, and finally writes the spreadsheet and saves. The outputs run in that
// order, and a failing step returns 1 at once, so a failed spreadsheet also means no save.
int RunAnalyse(const TArgs& words) {
  try {
    // A usage error thrown while parsing, or later by the Required and Optional readers, is caught
    // at the end of the function and gives exit status 2.
    const TCliArgs args(words, {"design", "save", "xlsx", "user-library"}, {"help", "details", "json"});
    if (args.Flag("help")) {
      std::cout << AnalyseHelp;
      return ExitOk;
    }
    // For example, "analyse a.ppr b.ppr" or no file at all is a usage error.
    if (args.Positional().size() != 1) {
      throw EUsageError("expected one project file");
    }
    const std::string file = args.Positional().front();
    // A false return gives exit 1 with no further message from this function.
    if (!OpenProject("analyse", file, args.Value("user-library"))) {
      return ExitFailed;
    }
    TProject& project = TProject::GetInstance();
    // Messages of the calculation, with the name of the design being analysed.
    TCliMessages messages("analyse");
    TUserMessagesScope scope(&messages);

    // Without --design, the indices keep the project's order, and every output below follows that
    // order.
    std::vector<std::size_t> selected;
    if (const auto name = args.Value("design")) {
      const int index = FindDesignOrReport("analyse", file, *name);
      // A negative index means no design of that name was found, so the command exits with 1.
      if (index < 0) {
        return ExitFailed;
      }
      selected.push_back(static_cast<std::size_t>(index));
    } else {
      for (std::size_t i = 0; i < project.NumDesigns(); ++i) {
        selected.push_back(i);
      }
    }

    // The reason of each design whose analysis failed, by index.
    std::map<std::size_t, std::string> failures;
    for (const std::size_t i : selected) {
      TDesign& design = project.Design(i);
      // Set before the range warnings and the analysis, so every message about this design carries
      // its name.
      messages.Context = design.Data().Name();
      // Inputs the design editor would not accept: a warning, the analysis
      // still runs, but such a design is not checked (as on opening).
      const std::vector<TRangeWarning> warnings = EditorRangeWarnings(design);
      for (const TRangeWarning& warning : warnings) {
        ShowUserMessage(TMessageKind::Warning, warning.Text());
      }
      const TAnalysisOutcome outcome = AnalyseDesign(design);
      // Range warnings take precedence: a successful analysis with warnings is set to Review
      // without consulting StaleResultsReason. A failed analysis gets no status change here.
      if (outcome.Ok && !warnings.empty()) {
        design.Data().SetStatus(DesignStatus::Review);
        ShowUserMessage(TMessageKind::Warning,
                        "analysed, but left for review: inputs lie outside the ranges of the design editor");
      } else if (outcome.Ok) {
        // What the report would refuse on opening is not saved as checked:
        // an input that does not follow from the ones it derives from (a
        // wall, a settlement ratio, a projection pair), a vehicle unusable.
        if (const std::string reason = StaleResultsReason(design); !reason.empty()) {
          design.Data().SetStatus(DesignStatus::Review);
          ShowUserMessage(TMessageKind::Warning, "analysed, but left for review: " + reason);
        }
      }
      // This map decides what each output shows for a design, and whether the exit status is 1.
      if (!outcome.Ok) {
        failures[i] = outcome.Reason;
        std::cerr << "tovrane-cli analyse: " << design.Data().Name() << ": the analysis failed: " << outcome.Reason
                  << "\n";
      }
    }

    // With --json the summary is not printed, so --details has no effect.
    if (args.Flag("json")) {
      // Written a design at a time, as a project is saved: the text is that of
      // the whole document, which is never held whole.
      std::vector<std::size_t> analysed;
      // Failed designs go to "Failed" in selected order. The rest are collected by index for
      // "Designs".
      TJson failed = TJson::array();
      for (const std::size_t i : selected) {
        if (const auto f = failures.find(i); f != failures.end()) {
          failed.push_back({{"Name", project.Design(i).Data().Name()}, {"Reason", f->second}});
        } else {
          analysed.push_back(i);
        }
      }
      TJson members = TJson::object();
      // "Failed" is always written, as an empty array when every analysis succeeded.
      members["Failed"] = std::move(failed);
      // The "Designs" array is produced here from the analysed indices, one design's JSON at a
      // time. Each piece is written straight to standard output as it comes.
      WriteJsonTextInPieces(
          members, "Designs", analysed.size(),
          [&](std::size_t k) { return project.Design(analysed[k]).SaveToJson(); },
          [](std::string_view piece) { std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
    } else {
      for (const std::size_t i : selected) {
        if (const auto f = failures.find(i); f != failures.end()) {
          PrintFailure(project, i, f->second);
        } else {
          PrintSummary(project, i, args.Flag("details"));
        }
      }
    }
    // Only designs that were analysed successfully get a sheet. For example, with three designs
    // and the second failed, the workbook holds two sheets.
    if (const auto out = args.Value("xlsx")) {
      std::vector<TTableSheet> sheets;
      for (const std::size_t i : selected) {
        if (failures.count(i) == 0) sheets.push_back(LoadCasesSheet(project.Design(i)));
      }
      // An empty value such as "--xlsx=" is reported here and gives exit 1, not a usage error.
      const std::string error = out->empty() ? std::string("--xlsx needs a file name")
                                             : WriteWorkbook(sheets, *out, "Load cases - " + project.Details().Project());
      if (!error.empty()) {
        std::cerr << "tovrane-cli analyse: " << *out << ": " << error << "\n";
        return ExitFailed;
      }
    }
    // The saved project also contains the failed designs and the Review statuses set above.
    if (const auto out = args.Value("save")) {
      const int saved = project.Save(*out);
      if (saved != ProjectResult::Ok) {
        std::cerr << "tovrane-cli analyse: " << *out << ": " << SaveErrorText(saved, project.SaveFailureReason()) << "\n";
        return ExitFailed;
      }
    }
    // Exit 1 when any selected design failed, even if the JSON, spreadsheet and save all
    // succeeded.
    return failures.empty() ? ExitOk : ExitFailed;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli analyse: " << e.what() << "\nTry 'tovrane-cli analyse --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
