// The printed design sheets: the frame every sheet shares (logo, heading,
// title line, client and project block, footer, wrapped text) and the Pipe
// Load Summary Sheet. What the sheets say comes from the core
// (calc/SummarySheet.h, calc/ResultTexts.h); here it is laid out on the page.
#pragma once

#include <string>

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
  int FooterHeight();
  void DrawFooter(int y);
  // Extra lines a text needs written from x, later lines starting at x0.
  int MeasureWrapped(int x0, int x, const QString& text);
  void DrawWrapped(int x0, int x, const QString& text, int lineHeight, int& y);
  // A paragraph in which each "\u00B6" switches bold on or off.
  void DrawParagraph(int x, int& y, const QString& text);
  // A pen of that many millimetres.
  void SetPenWidth(double mm);

 private:
  std::vector<QString> WrapLines(int x0, int x, const QString& text);

  const TDesign& FDesign;
  TSheetProject FProject;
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
  void DrawParameters(int& y);
  void DrawInService(int& y, int firstRow, int lastRow, bool continued);
  void DrawFootnote(int& y, const QString& text);
  void DrawConstruction(int& y);
  void DrawResult(int& y);
  void DrawNotes(int& y);
  void DrawTable(int& y, const struct TSheetTable& table, const std::vector<bool>& centred);
  int FPage = 0;
};

// The sheets of a design by number (1 summary; the others come with their
// sheets): the drawer of a sheet, null for one that does not exist yet.
inline constexpr int SummarySheet = 1;
inline constexpr int GraphsSheet = 5;
std::unique_ptr<TQxSheetDrawer> DesignSheetDrawer(int sheet, const TPageDevice& device, const TDesign& design,
                                                  const TSheetProject& project);

// Writes the given sheets of a design as a PDF file (A4, 600 ppi): empty on
// success, else the reason.
std::string WriteDesignSheetsPdf(const TDesign& design, const TSheetProject& project, const std::vector<int>& sheets,
                                 const std::string& fileName);

}  // namespace tovrane
