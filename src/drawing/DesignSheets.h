// The printed design sheets: the frame every sheet shares (logo, heading,
// title line, client and project block, footer, wrapped text) and the Pipe
// Load Summary Sheet. What the sheets say comes from the core
// (sheets/SummarySheet.h, sheets/ResultTexts.h); here it is laid out on the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QRectF>
#include <QString>

#include "SheetDrawer.h"
#include "model/Design.h"
#include "model/Project.h"

namespace tovrane {

// The project a design sheet names in its client block.
struct TSheetProject {
  TProjectDetails Details;
  std::string FileName;  // without its folder
};

class TTovraneDrawer : public TQxSheetDrawer {
 public:
  TTovraneDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project);
  // A sheet of no design (the installation specification).
  explicit TTovraneDrawer(const TPageDevice& device);

  // Where the texts of the installation diagram lie on the page last drawn
  // (device pixels from the usable area's corner, y down).
  struct TPlacedText {
    QString Text;
    QRectF Box;
  };
  const std::vector<TPlacedText>& DiagramTexts() const { return FDiagramTexts; }

 protected:
  const TDesign& Design() const { return FDesign; }

  // The height of a line of text in a font of that many points.
  int Line(double points);
  void SetPoints(double points);
  // The logo by the device's colour type (or by name; "NO_LOGO" draws none).
  void DrawLogo(const std::string& name, int height);
  int HeaderHeight();
  void DrawHeader(int& y, const std::string& logo, const QString& rightText, const QString& title);
  int TitleHeight();
  void DrawTitle(int& y, const QString& text);
  int ClientBlockHeight();
  void DrawClientBlock(int& y);
  // The warning under the title of a sheet that goes to site or to a
  // checker when no class carries the load (bold, framed, on silver but on a
  // monochrome printer), and the height it takes with the gap after it; 0 and
  // nothing drawn for a design a class carries.
  int WarningHeight();
  void DrawWarning(int& y);
  int FooterHeight();
  void DrawFooter(int y);
  // Extra lines a text needs written from x, later lines starting at x0.
  int MeasureWrapped(int x0, int x, const QString& text);
  void DrawWrapped(int x0, int x, const QString& text, int lineHeight, int& y);
  // A paragraph in which each "\u00B6" switches bold on or off.
  void DrawParagraph(int x, int& y, const QString& text);
  // A pen of that many millimetres.
  void SetPenWidth(double mm);

  // A framed table over the width (9 points): bold headings, rows ruled,
  // highlighted rows on silver (bold italic on a monochrome printer).
  // The cells of wrapColumn (if any) go on over more lines of their row,
  // broken after the commas of their list.
  void DrawTable(int& y, const struct TSheetTable& table, const std::vector<bool>& centred, int wrapColumn = -1);
  int TableHeight(const struct TSheetTable& table, int wrapColumn = -1);
  // A list such as "0.150 - 0.600, 1.200 - 2.000" broken after its commas into
  // lines that fit the width (each starting with a space).
  std::vector<QString> ListLines(const QString& text, int width);
  // "Design Parameters": the rows framed in the left half (at least 18 rows
  // high), the installation diagram of that type in the right half.
  void DrawParameters(int& y, const std::vector<struct TSheetRow>& rows, int diagramType);
  // Its height with that many rows.
  int ParametersHeight(std::size_t rows);
  // "Design Notes:" and the notes numbered, wrapped under their numbers; the
  // height they take.
  void DrawNotes(int& y, const std::vector<std::string>& notes);
  int NotesHeight(const std::vector<std::string>& notes);
  // A note below a table's frame.
  void DrawFootnote(int& y, const QString& text);
  // The in-service load cases firstRow to lastRow under their heading, with
  // the footnote; the construction load cases likewise (nothing without any).
  void DrawInServiceTable(int& y, int firstRow, int lastRow, bool continued);
  void DrawConstructionTable(int& y);

  // A text broken into the lines that fit the page from x (later lines from x0).
  std::vector<QString> WrapLines(int x0, int x, const QString& text);

 private:
  const TDesign& FDesign;
  TSheetProject FProject;
  std::vector<TPlacedText> FDiagramTexts;
};

// Sheet 1, the Pipe Load Summary Sheet: one page, or two when the
// parameters and the in-service results leave no room for the rest.
class TSsDrawer final : public TTovraneDrawer {
 public:
  using TTovraneDrawer::TTovraneDrawer;
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  // How the sheet is laid out: one page, or two with the in-service rows that
  // fit on the first and the rest at the top of the second.
  struct TPlan {
    int Pages = 1;
    int Rows = 0;
    int RowsOnFirst = 0;
  };
  TPlan Plan();
  void DrawInServiceResults(int& y);
  void DrawResult(int& y);
  int FPage = 0;
};

// The sheets of a design by number: the summary, the installation and
// quantities, the detailed load report, the installation specification of
// the design's support and the construction load graphs; null for another
// number. (Sheet 6, a specification without a design, is a TSpDrawer of the
// support chosen.)
inline constexpr int SummarySheet = 1;
inline constexpr int InstallationSheet = 2;
inline constexpr int LoadReportSheet = 3;
inline constexpr int SpecificationSheet = 4;
inline constexpr int GraphsSheet = 5;
inline constexpr int StandaloneSpecificationSheet = 6;
std::unique_ptr<TQxSheetDrawer> DesignSheetDrawer(int sheet, const TPageDevice& device, const TDesign& design,
                                                  const TSheetProject& project);
// Why a design has no such sheet: "installation specification (%s)" of the
// reason a jacked pipe has none (sheets/InstallationSheet.h), "construction
// load graphs (no construction vehicle considered)"; empty when it has. The
// drawer of a specification the design has none of is null.
std::string DesignSheetUnavailable(int sheet, const TDesign& design);

// Writes sheets 1..sheets made by the drawer as a PDF file (A4, 600 ppi) with
// that title: empty on success, else the reason.
std::string WriteSheetsPdf(int sheets, const std::function<std::unique_ptr<TQxSheetDrawer>(int, const TPageDevice&)>& drawer,
                           const std::string& title, const std::string& fileName,
                           const TFileOps& ops = TFileOps::Real());

// Writes the given sheets of a design as a PDF file (A4, 600 ppi): empty on
// success, else the reason.
std::string WriteDesignSheetsPdf(const TDesign& design, const TSheetProject& project, const std::vector<int>& sheets,
                                 const std::string& fileName);

}  // namespace tovrane
