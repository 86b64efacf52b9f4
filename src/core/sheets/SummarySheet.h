// What the Pipe Load Summary Sheet prints, without drawing it: the title
// line, the design parameters by installation condition, the in-service
// load-case table with its controlling row, the construction table, the
// result line and the design notes. The drawing layer lays them out; the
// command-line tool and the tests read them as texts.
#pragma once

#include <string>
#include <vector>

#include "model/Design.h"
#include "model/Project.h"

namespace tovrane {

struct TSheetRow {
  std::string Label;
  std::string Value;
  bool operator==(const TSheetRow&) const = default;
};

// Whether a checked design's record can be printed: its inputs as the
// analysis needs them and its results (classes, load cases, worst case) in
// range. Empty when it can, else the reason. (A damaged file can hold a
// design marked checked with results no analysis gave.)
std::string CheckPrintableDesign(const TDesign& design);

// Before a design is printed or exported (the window and the command line):
// its stored results must be those of a fresh analysis
// (ConfirmResultsForOutput, which marks a checked design of the project for
// review when they are not; a copy outside the project, such as the design
// dialog's, is only judged), then printable. Empty when it may be output,
// else the reason.
std::string CheckDesignForOutput(TProject& project, const TDesign& design);

// The title lines of the design sheets: "DESIGN OF %d DIA. %s %s PIPE"
// (summary and graphs), "INSTALLATION OF %d DIA. CLASS %d %s %s PIPE"
// (installation) and "DESIGN OF %d DIA. CLASS %d %s %s PIPE" (load report),
// with the selected class.
std::string SummaryTitleLine(const TDesignData& d);
std::string InstallationTitleLine(const TDesignData& d);
std::string LoadReportTitleLine(const TDesignData& d);

// The design parameters in the order the sheet lists them, the rows of the
// design's installation condition (and of its pavement and pressure loads).
std::vector<TSheetRow> SummaryParameterRows(const TDesign& design);

struct TSheetTable {
  std::vector<std::string> Headings;
  std::vector<double> Edges;  // column edges as fractions of the width, one more than headings
  struct TRow {
    std::vector<std::string> Cells;
    bool Highlighted = false;
  };
  std::vector<TRow> Rows;
};

// The in-service load cases (every in-service case in use, in the design's
// order) with the weight of internal water column when it is considered; the
// worst case highlighted.
TSheetTable SummaryInServiceTable(const TDesign& design);
// The considered construction vehicles with their fill ranges (no rows: no
// table) and the note after its heading (an adjusted class or support).
TSheetTable SummaryConstructionTable(const TDesign& design);
std::string SummaryConstructionNote(const TDesignData& d);

// The numbered design notes, without their numbers.
std::vector<std::string> DesignNotes(const TDesign& design);
// The notes that warn of a barrel spacing, a width or a height of fill below
// its minimum.
std::vector<std::string> DesignWarnings(const TDesignData& d);
// The one of them that warns of a height of fill below the least recommended
// for the installation (with a railway load, the railway's); empty when the
// fill is not below it.
std::string HeightOfFillWarning(const TDesignData& d);

// The name the PDF chooser proposes for a design's sheets, so that the sheets
// of each design of a project go to a file of their own: "PROJECT - DESIGN.pdf"
// with the project file's name without its folder and extension, or
// "DESIGN.pdf" for a project not yet saved (no file name). A "/" (which a file
// name cannot hold) becomes "-", control characters are dropped and spaces at
// either end trimmed; empty when neither name leaves anything.
std::string SheetsPdfFileName(const std::string& projectFile, const std::string& designName);
// The same name with another extension ("png", "dxf", "rtf"), for the files
// exported of a design.
std::string DesignFileName(const std::string& projectFile, const std::string& designName, const std::string& extension);

}  // namespace tovrane
