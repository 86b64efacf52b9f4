/*
 * Draws the printed design sheets. TTovraneDrawer extends TQxSheetDrawer with the parts the sheets
 * share: the header and logo, the title, the overstress warning, the client block, the footer,
 * wrapped text, tables, the parameters beside the diagram, and the notes. Most parts have a Height
 * method that adds up the same steps as the matching Draw method, so a page can be planned before
 * it is drawn. Draw methods take y by reference and move it past what they drew. TSsDrawer lays
 * the summary sheet over one or two pages according to its Plan, DesignSheetDrawer makes the
 * drawer for a sheet number, and WriteSheetsPdf hands the chosen sheets to the preview machinery
 * to save them as a PDF.
 */
#include "DesignSheets.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <mutex>
#include <map>
#include <cmath>

#include "ConstructionGraph.h"
#include "Diagram.h"
#include "ReportSheets.h"
#include "Version.h"
#include "rules/ConstructionPageRules.h"
#include "sheets/InstallationSheet.h"
#include "sheets/ResultTexts.h"
#include "sheets/SummarySheet.h"
#include "util/Format.h"

// The logos are a resource of this library; a static library's resources are
// registered by hand.
static void InitLogoResources() {
  // A static local is set up once, even when several threads call at the same time, so
  // Q_INIT_RESOURCE runs only on the first call.
  static const bool done = [] {
    Q_INIT_RESOURCE(logos);
    return true;
  }();
  (void)done;
}

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The silver of a highlighted row or result.
const QColor Silver(192, 192, 192);

// One default design kept for the life of the program, so the reference it returns stays valid for
// drawers built without a design.
const TDesign& NoDesign() {
  static const TDesign none;
  return none;
}

}  // namespace

// --- The frame ------------------------------------------------------------------------

TTovraneDrawer::TTovraneDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project)
    : TQxSheetDrawer(device), FDesign(design), FProject(std::move(project)) {}

// A drawer with no design is given the shared default design and an empty project.
TTovraneDrawer::TTovraneDrawer(const TPageDevice& device) : TTovraneDrawer(device, NoDesign(), {}) {}

// SetFont sets the size; the bold and italic of the font that was current are put back afterwards,
// so changing the size keeps the style.
void TTovraneDrawer::SetPoints(double points) {
  const QFont current = Canvas().font();
  SetFont(QStringLiteral("Arial"), points);
  QFont f = Canvas().font();
  f.setBold(current.bold());
  f.setItalic(current.italic());
  Canvas().setFont(f);
}

// Measures the line height at a size without changing the current font, which is saved before and
// restored after.
int TTovraneDrawer::Line(double points) {
  SaveFont();
  SetPoints(points);
  const int height = LineHeight();
  RestoreFont();
  return height;
}

void TTovraneDrawer::SetPenWidth(double mm) {
  QPen pen = Canvas().pen();
  // Converts the width from millimetres to device pixels, keeping the pen's colour and style.
  pen.setWidth(MmToPixels(mm));
  Canvas().setPen(pen);
}

void TTovraneDrawer::DrawLogo(const std::string& name, int height) {
  // "NO_LOGO" means no logo; an empty name picks a logo from the colour type, and any other name
  // is used as given.
  if (name == "NO_LOGO") return;
  std::string chosen = name;
  if (chosen.empty()) {
    switch (ColourType()) {
      case 2: chosen = "QORAGS"; break;
      case 4: chosen = "QORA08"; break;
      case 5: chosen = "QORA16"; break;
      case 6: chosen = "QORA24"; break;
      default: chosen = "QORABW";
    }
  }
  // Each logo read once: the same image on every page is then one image of
  // the PDF, not one a page.
  static std::mutex lock;
  // The cache is shared by all drawers and guarded by the mutex against calls made at the same
  // time.
  static std::map<std::string, QImage> logos;
  QImage logo;
  {
    const std::lock_guard<std::mutex> guard(lock);
    auto it = logos.find(chosen);
    if (it == logos.end()) {
      InitLogoResources();
      // A name with no resource loads as a null image. That image is cached as well, so the lookup
      // is not repeated, and the check below then draws nothing.
      it = logos.emplace(chosen, QImage(QStringLiteral(":/pictures/%1.png").arg(Q(chosen)))).first;
    }
    logo = it->second;
  }
  if (logo.isNull() || logo.height() == 0) return;
  // The width keeps the logo's proportions: a 400 × 100 logo drawn 60 high is 240 wide.
  const int width = static_cast<int>(std::lround(static_cast<double>(logo.width()) * height / logo.height()));
  Canvas().drawImage(QRect(0, 0, width, height), logo);
}

// Three and a half 12-point lines: the three lines of DrawHeader plus the half line it adds after
// them.
int TTovraneDrawer::HeaderHeight() { return Line(12) * 7 / 2; }

void TTovraneDrawer::DrawHeader(int& y, const std::string& logo, const QString& rightText, const QString& title) {
  SaveFont();
  const int line = Line(12);
  DrawLogo(logo, 2 * line);
  SetPoints(12);
  SetBold(true);
  const int w = PrintingWidth();
  // Three centred bold lines: company, product and sheet title.
  for (const QString& text : {QString::fromUtf8(version::CompanyName), QString::fromUtf8(version::ProductName), title}) {
    TextCentred(w / 2, y, text);
    y += line;
  }
  SetPoints(9);
  SetBold(false);
  // The right-hand text ends at the right margin, one 9-point line above the y reached, which is
  // on the header's last line.
  TextRight(w, y - Line(9), rightText);
  y += line / 2;
  RestoreFont();
}

int TTovraneDrawer::TitleHeight() { return Line(12) * 3 / 2; }

void TTovraneDrawer::DrawTitle(int& y, const QString& text) {
  SaveFont();
  SetPoints(12);
  SetBold(true);
  TextCentred(PrintingWidth() / 2, y, text);
  RestoreFont();
  y += TitleHeight();
}

namespace {

// The warning's text size: that of the headings, below the title's.
constexpr double WarningPoints = 10.0;

}  // namespace

int TTovraneDrawer::WarningHeight() {
  const QString text = Q(OverstressedWarning(FDesign.Data()));
  if (text.isEmpty()) return 0;
  const int gap = Line(9);  // (measured before the font is saved: Line saves and restores it too)
  SaveFont();
  SetPoints(WarningPoints);
  SetBold(true);
  const int space = SpaceWidth();
  // Its lines with a line spacing of room inside the frame, then the gap of a 9-point line.
  const int height = (MeasureWrapped(space, space, text) + 1) * LineHeight() + LineSpacing() + gap;
  RestoreFont();
  return height;
}

void TTovraneDrawer::DrawWarning(int& y) {
  const QString text = Q(OverstressedWarning(FDesign.Data()));
  if (text.isEmpty()) return;
  // The frame stops above the trailing gap that WarningHeight includes; y then moves past both.
  const int height = WarningHeight();
  const int gap = Line(9);
  SaveFont();
  SetPoints(WarningPoints);
  SetBold(true);
  const int space = SpaceWidth();
  const int w = PrintingWidth();
  const int bottom = y + height - gap;
  // Colour type 1 (the case drawn as mono in DrawTable) gets no silver fill, only the frame.
  if (ColourType() != 1) Canvas().fillRect(QRect(0, y, w, bottom - y), Silver);
  const QPen pen = Canvas().pen();
  SetPenWidth(0.35);
  FrameRect(0, y, w - 1, bottom);
  Canvas().setPen(pen);
  // The text starts half a line spacing below the frame's top, matching the spacing WarningHeight
  // adds for room inside the frame.
  int at = y + LineSpacing() / 2;
  // Transparent text keeps the silver showing behind the letters.
  SetTransparentText(true);
  DrawWrapped(space, space, text, LineHeight(), at);
  SetTransparentText(false);
  RestoreFont();
  y += height;
}

int TTovraneDrawer::ClientBlockHeight() {
  SaveFont();
  SetPoints(9);
  // Matches DrawClientBlock: the heading line and its spacing, two half spacings and two rules
  // about the four rows, and the line after. That makes 6 lines, 2 spacings and 2 rules.
  const int height = 2 * MmToPixels(0.35) + 6 * Line(9) + 2 * LineSpacing();
  RestoreFont();
  return height;
}

void TTovraneDrawer::DrawClientBlock(int& y) {
  SaveFont();
  SetPoints(9);
  const int w = PrintingWidth();
  const int line = LineHeight();
  const int space = SpaceWidth();
  const TProjectDetails& p = FProject.Details;
  SetBold(true);
  TextAt(0, y, QStringLiteral("Client And Project Details"));
  SetBold(false);
  TextRight(w, y, QStringLiteral("Date: %1").arg(Q(StampDateText(p.ModifiedOn()))));
  y += line + LineSpacing();
  const int top = y;
  SetPenWidth(0.35);
  // Four rows of two label and value pairs, drawn left column then right column.
  const std::pair<QString, QString> rows[4][2] = {
      {{QStringLiteral("Job number: "), Q(p.JobNumber())}, {QStringLiteral("Design: "), Q(FDesign.Data().Name())}},
      {{QStringLiteral("Client: "), Q(p.Client())}, {QStringLiteral("Designer: "), Q(p.Designer())}},
      {{QStringLiteral("Project: "), Q(p.Project())}, {QStringLiteral("Company: "), Q(p.Company())}},
      {{QStringLiteral("Description: "), Q(p.Description())}, {QStringLiteral("File: "), Q(FProject.FileName)}},
  };
  y += MmToPixels(0.35) + LineSpacing() / 2;
  for (const auto& row : rows) {
    for (int column = 0; column < 2; ++column) {
      const int x = space + column * w / 2;
      TextAt(x, y, row[column].first);
      // Each value starts an eighth of the width after its label's start and is clipped a space
      // short of its column's right edge.
      TextClipped(x + w / 8, (column + 1) * w / 2 - space, y, row[column].second);
    }
    y += line;
  }
  y += LineSpacing() / 2 + MmToPixels(0.35);
  FrameRect(0, top, w - 1, y);
  // A vertical rule parts the two columns inside the frame.
  VertLine(w / 2, top, y);
  y += line;
  RestoreFont();
}

int TTovraneDrawer::FooterHeight() {
  SaveFont();
  SetPoints(8);
  const int height = MmToPixels(0.35) + LineSpacing() + 2 * LineHeight();
  RestoreFont();
  return height;
}

void TTovraneDrawer::DrawFooter(int y) {
  SaveFont();
  const QPen pen = Canvas().pen();
  SetPenWidth(0.35);
  HorzLine(y, 0, PrintingWidth());
  Canvas().setPen(pen);
  SetPoints(8);
  SetBold(true);
  y += MmToPixels(0.35) + LineSpacing();
  // The product name, then "v", then major.minor.patch.
  TextCentred(PrintingWidth() / 2, y,
              QStringLiteral("%1 v%2.%3")
                  .arg(QString::fromUtf8(version::ProductName), QStringLiteral("%1.%2").arg(version::Major).arg(version::Minor),
                       QString::number(version::Patch)));
  y += LineHeight();
  TextCentred(PrintingWidth() / 2, y, QString::fromUtf8(version::LegalCopyright));
  RestoreFont();
}

// Splits text into lines that end by the printing width. The first line starts at x and later
// lines at x0. It gives one entry for each line, and none for empty text.
std::vector<QString> TTovraneDrawer::WrapLines(int x0, int x, const QString& text) {
  std::vector<QString> lines;
  QString rest = text;
  int start = x;
  const int w = PrintingWidth();
  while (!rest.isEmpty()) {
    // Whatever is left fits, so it becomes the last line.
    if (start + TextWidth(rest) <= w) {
      lines.push_back(rest);
      break;
    }
    // The last space within what fits; a word too long for the line is cut where it stops fitting.
    const int fits = FittingLength(rest, w - start);
    // The line is cut at the last space within what fits. If no space is found there, or the only
    // one is at the start, the cut is made where the text stops fitting, and at least one
    // character is taken so the loop always moves on.
    int cut = static_cast<int>(rest.lastIndexOf(QLatin1Char(' '), fits));
    if (cut <= 0) cut = std::max(1, fits);
    lines.push_back(rest.left(cut));
    // The space at the cut is trimmed off, so the next line starts with a word.
    rest = rest.mid(cut).trimmed();
    start = x0;
  }
  return lines;
}

int TTovraneDrawer::MeasureWrapped(int x0, int x, const QString& text) {
  // Counts the lines after the first, so one line gives 0 and empty text also gives 0. Callers add
  // 1 to get the number of lines.
  return std::max<int>(0, static_cast<int>(WrapLines(x0, x, text).size()) - 1);
}

// Moves y down one lineHeight for each line after the first, which leaves y on the last line.
// Callers add the step that follows it.
void TTovraneDrawer::DrawWrapped(int x0, int x, const QString& text, int lineHeight, int& y) {
  bool first = true;
  for (const QString& line : WrapLines(x0, x, text)) {
    if (!first) y += lineHeight;
    TextAt(first ? x : x0, y, line);
    first = false;
  }
}

// Each pilcrow (U+00B6) switches between normal and bold, starting with normal: "a¶b¶c" draws a,
// then b in bold, then c. Each piece goes on from where the last one ended.
void TTovraneDrawer::DrawParagraph(int x, int& y, const QString& text) {
  SetBold(false);
  int at = x;
  bool bold = false;
  for (const QString& piece : text.split(QChar(0x00B6))) {
    SetBold(bold);
    if (!piece.isEmpty()) {
      // The lines are wrapped in the piece's own weight, so the width of the last line is correct
      // for placing the next piece.
      const std::vector<QString> lines = WrapLines(x, at, piece);
      DrawWrapped(x, at, piece, LineHeight(), y);
      // After a wrap the next piece goes on from the left edge x plus the last line's width;
      // otherwise it goes on from where this piece started.
      at = (lines.size() > 1 ? x : at) + TextWidth(lines.back());
    }
    bold = !bold;
  }
  SetBold(false);
  y += LineHeight();
}

// --- The summary sheet ------------------------------------------------------------------

TSsDrawer::TPlan TSsDrawer::Plan() {
  // Heights of the parts of the sheet, as they are drawn below.
  const int line = Line(9);
  // The in-service rows take one line each, since DrawInServiceTable passes no wrap column.
  const TSheetTable inService = SummaryInServiceTable(Design());
  const int rows = static_cast<int>(inService.Rows.size());
  const int parameters = ParametersHeight(SummaryParameterRows(Design()).size());
  SaveFont();
  SetPoints(9);
  SetBold(true);
  const TDesignData& d = Design().Data();
  const int labels = TextWidth(QStringLiteral("Minimum Test Load:")) + SpaceWidth();
  SetBold(false);
  // The extra lines taken when the two result texts wrap after their labels.
  const int wraps = MeasureWrapped(labels, labels, Q(d.ControllingLoads())) + MeasureWrapped(labels, labels, Q(d.MinimumTestLoad()));
  // The heading, the table's heading row, the footnote and its gap, the two result lines and a gap.
  const auto inServiceHeight = [&](int shownRows, bool withResults) {
    // With results, that is 2 + rows + 2 + 3 + wraps lines. These are the same steps as
    // DrawInServiceTable, DrawFootnote and DrawInServiceResults.
    return (2 + shownRows + 2 + (withResults ? 3 + wraps : 0)) * line;
  };
  const TSheetTable construction = SummaryConstructionTable(Design());
  // Its heading, the table, the footnote and a gap.
  int tail = construction.Rows.empty() ? 0 : line + TableHeight(construction, 1) + 2 * line;
  SetPoints(12);
  SetBold(true);
  SetItalic(true);
  // The result is measured in its 12-point bold italic font: its lines plus half a line, as
  // DrawResult advances.
  tail += (MeasureWrapped(0, 0, Q(AdoptText(d))) + 1) * LineHeight() + LineHeight() / 2;
  SetPoints(9);
  SetBold(false);
  SetItalic(false);
  RestoreFont();
  tail += NotesHeight(DesignNotes(Design()));

  // Every page has the header, the title and the footer; only the first page also has the client
  // block.
  const int frame = HeaderHeight() + TitleHeight() + FooterHeight();
  const int first = PrintingHeight() - frame - ClientBlockHeight();
  TPlan plan;
  plan.Rows = rows;
  // Everything fits on one page: the parameters, all rows with their results, and the construction
  // loads, result and notes.
  if (parameters + inServiceHeight(rows, true) + tail <= first) {
    plan.Pages = 1;
    plan.RowsOnFirst = rows;
    return plan;
  }
  // Two pages: the in-service rows that fit on the first, the rest (if any)
  // at the top of the second, then the construction loads, result and notes.
  plan.Pages = 2;
  // The rows that fit on page one with the results below them. If not all of them fit, the results
  // move to page two, and page one's rows are counted again without the results.
  const int room = first - parameters - inServiceHeight(0, true);
  plan.RowsOnFirst = std::clamp(room / std::max(1, line), 0, rows);
  if (plan.RowsOnFirst < rows) {
    plan.RowsOnFirst = std::clamp((first - parameters - inServiceHeight(0, false)) / std::max(1, line), 0, rows);
  }
  return plan;
}

// The plan is worked out again on each call, from the current design and page.
int TSsDrawer::NumberOfPages() { return Plan().Pages; }

// One line for the heading row and one for each row. A row takes more when its wrapColumn cell is
// split by ListLines at that column's width. A negative or out-of-range wrapColumn gives one line
// for each row.
int TTovraneDrawer::TableHeight(const TSheetTable& table, int wrapColumn) {
  SaveFont();
  SetPoints(9);
  const int w = PrintingWidth();
  int lines = 1;
  for (const TSheetTable::TRow& row : table.Rows) {
    lines += wrapColumn >= 0 && static_cast<std::size_t>(wrapColumn) < row.Cells.size()
                 ? static_cast<int>(ListLines(Q(row.Cells[static_cast<std::size_t>(wrapColumn)]),
                                              static_cast<int>(std::lround(
                                                  (table.Edges[static_cast<std::size_t>(wrapColumn) + 1] -
                                                   table.Edges[static_cast<std::size_t>(wrapColumn)]) * w)))
                                        .size())
                 : 1;
  }
  RestoreFont();
  return lines * Line(9);
}

void TTovraneDrawer::DrawTable(int& y, const TSheetTable& table, const std::vector<bool>& centred, int wrapColumn) {
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;  // the text clear of the rule above it
  // Edges are fractions of the printing width, with one more edge than there are columns. Edges 0,
  // 0.5, 1 on a width of 1000 give columns at 0–500 and 500–1000.
  const auto edge = [&](std::size_t i) { return static_cast<int>(std::lround(table.Edges[i] * w)); };
  const int top = y;
  const QPen frame = Canvas().pen();
  // The row's cells; returns the lines the row takes.
  const auto cells = [&](const std::vector<std::string>& texts) {
    int rows = 1;
    for (std::size_t c = 0; c < texts.size(); ++c) {
      std::vector<QString> parts = {Q(texts[c])};
      if (static_cast<int>(c) == wrapColumn) parts = ListLines(parts.front(), edge(c + 1) - edge(c));
      int at = y + inset;
      for (const QString& part : parts) {
        if (centred[c]) {
          TextCentredIn(edge(c), edge(c + 1), at, part);
        } else {
          TextClipped(edge(c), edge(c + 1), at, part);
        }
        at += line;
      }
      rows = std::max(rows, static_cast<int>(parts.size()));
    }
    return rows;
  };
  SetBold(true);
  cells(table.Headings);
  SetBold(false);
  y += line;
  for (const TSheetTable::TRow& row : table.Rows) {
    // A thin rule goes above each row. The column rules and the outer frame are drawn once all row
    // heights are known.
    SetPenWidth(0.1);
    HorzLine(y, 0, edge(table.Headings.size()));
    const bool mono = ColourType() == 1;
    int rows = 1;
    // The row's line count is found before its cells are drawn, so that a highlight can cover
    // every line of it.
    if (wrapColumn >= 0 && static_cast<std::size_t>(wrapColumn) < row.Cells.size()) {
      rows = static_cast<int>(ListLines(Q(row.Cells[static_cast<std::size_t>(wrapColumn)]),
                                        edge(static_cast<std::size_t>(wrapColumn) + 1) -
                                            edge(static_cast<std::size_t>(wrapColumn)))
                                  .size());
    }
    if (row.Highlighted) {
      if (mono) {
        SetBold(true);
        SetItalic(true);
      } else {
        // The fill stays one pixel inside the rules around it.
        Canvas().fillRect(QRect(1, y + 1, edge(table.Headings.size()) - 2, rows * line - 1), Silver);
      }
    }
    // Transparent text keeps a highlight's fill showing behind the letters.
    SetTransparentText(true);
    cells(row.Cells);
    SetTransparentText(false);
    SetBold(false);
    SetItalic(false);
    y += rows * line;
  }
  SetPenWidth(0.1);
  for (std::size_t c = 1; c < table.Headings.size(); ++c) VertLine(edge(c), top, y);
  SetPenWidth(0.35);
  FrameRect(0, top, edge(table.Headings.size()), y);
  Canvas().setPen(frame);
}

// Packs the items of a comma-separated list onto lines no wider than width. Each line starts with
// a space, and each broken line keeps its trailing comma: "A, B, C" with only two items fitting
// gives " A, B," and " C". An item wider than width still gets a line to itself, and empty text
// gives one line.
std::vector<QString> TTovraneDrawer::ListLines(const QString& text, int width) {
  std::vector<QString> lines;
  QString line;
  for (const QString& range : text.split(QStringLiteral(", "))) {
    const QString longer = line.isEmpty() ? QStringLiteral(" ") + range : line + QStringLiteral(", ") + range;
    if (!line.isEmpty() && TextWidth(longer + QLatin1Char(',')) > width) {
      lines.push_back(line + QLatin1Char(','));
      line = QStringLiteral(" ") + range;
    } else {
      line = longer;
    }
  }
  lines.push_back(line);
  return lines;
}

int TTovraneDrawer::ParametersHeight(std::size_t rows) {
  // At least 18 lines for the framed box, plus the heading line and the line after the box, as
  // DrawParameters advances.
  return (static_cast<int>(std::max<std::size_t>(rows + 1, 18)) + 2) * Line(9);
}

void TTovraneDrawer::DrawParameters(int& y, const std::vector<TSheetRow>& rows, int diagramType) {
  const int w = PrintingWidth();
  const int line = Line(9);
  const int space = SpaceWidth();
  SetBold(true);
  TextAt(0, y, QStringLiteral("Design Parameters"));
  SetBold(false);
  y += line;
  const int height = static_cast<int>(std::max<std::size_t>(rows.size() + 1, 18)) * line;
  const int top = y;
  int rowY = y + line / 2;
  for (const TSheetRow& row : rows) {
    TextAt(space, rowY, Q(row.Label));
    TextRight(w / 2 - space, rowY, Q(row.Value));
    rowY += line;
  }
  SetPenWidth(0.35);
  FrameRect(0, top, w / 2, top + height);
  // The installation diagram in the right half, rendered at the resolution
  // of the page's pictures and scaled onto the page.
  const QRect diagram(w / 2 + space, top - line, w - w / 2 - space, height + line);
  // A PicturePpi above zero sets the resolution; otherwise PaperPicturePpi is used. k converts
  // page pixels into picture pixels.
  const double ppi = PicturePpi > 0.0 ? PicturePpi : PaperPicturePpi;
  const double k = ppi / HorzPPI();
  TDiagramLayout layout;
  // The picture is rendered k times the box's size, and its label boxes are returned in layout.
  const QImage picture = TDiagramDrawer::GetInstance().Render(
      omPaper, static_cast<TDiagramType>(diagramType), Design(), static_cast<int>(diagram.width() * k),
      static_cast<int>(diagram.height() * k), ppi, &layout);
  QRectF placed(diagram);
  if (PicturePpi > 0.0 && !picture.isNull()) {
    // On a screen the picture lands pixel for pixel: its corner on a whole
    // pixel of the page as shown (which is shown from a whole pixel), one of
    // its pixels to one of the screen.
    placed = QRectF(std::round((LeftMargin() + diagram.left()) * k) / k - LeftMargin(),
                    std::round((TopMargin() + diagram.top()) * k) / k - TopMargin(), picture.width() / k,
                    picture.height() / k);
  }
  Canvas().drawImage(placed, picture);
  FDiagramTexts.clear();
  if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
    // Label boxes are scaled from picture pixels to page coordinates, so FDiagramTexts holds where
    // each label lands on this page.
    const double sx = placed.width() / picture.width();
    const double sy = placed.height() / picture.height();
    for (const TDiagramLayout::TLabel& label : layout.Labels) {
      const QRectF box = label.box.boundingRect();
      FDiagramTexts.push_back({label.text, QRectF(placed.left() + box.left() * sx, placed.top() + box.top() * sy,
                                                  box.width() * sx, box.height() * sy)});
    }
  }
  // Pending events are handled after the diagram is drawn; DrawPage checks AbortDrawing right
  // after this returns.
  QCoreApplication::processEvents();
  y = top + height + line;
}

void TTovraneDrawer::DrawInServiceTable(int& y, int firstRow, int lastRow, bool continued) {
  SetBold(true);
  const QString heading = QStringLiteral("In Service Load Cases/Combinations Considered ");
  TextAt(0, y, heading);
  const int after = TextWidth(heading);
  SetBold(false);
  TextAt(after, y,
         continued ? QStringLiteral("(continued)") : QStringLiteral("(controlling load case/combination highlighted)"));
  y += Line(9);
  TSheetTable table = SummaryInServiceTable(Design());
  const int rows = static_cast<int>(table.Rows.size());
  // Keeps rows from firstRow up to, but not including, lastRow, with both held within the table.
  table.Rows = std::vector<TSheetTable::TRow>(table.Rows.begin() + std::clamp(firstRow, 0, rows),
                                              table.Rows.begin() + std::clamp(lastRow, 0, rows));
  // The first column is left-aligned and the others are centred.
  std::vector<bool> centred(table.Headings.size(), true);
  centred[0] = false;
  DrawTable(y, table, centred);
  DrawFootnote(y, QStringLiteral(" All loads in kN/m. *Includes earth load at fill height shown."));
}

void TSsDrawer::DrawInServiceResults(int& y) {
  const int line = Line(9);
  const TDesignData& d = Design().Data();
  for (const auto& [label, text] : {std::pair{QStringLiteral("Controlling Loads:"), Q(d.ControllingLoads())},
                                    std::pair{QStringLiteral("Minimum Test Load:"), Q(d.MinimumTestLoad())}}) {
    SetBold(true);
    TextAt(0, y, label);
    const int x = TextWidth(label) + SpaceWidth();
    SetBold(false);
    // The value wraps at the label's width, both on its first line and on the lines after it.
    DrawWrapped(x, x, text, line, y);
    y += line;
  }
  y += line;
}

void TTovraneDrawer::DrawFootnote(int& y, const QString& text) {
  // Below the table's frame, which it must not cover.
  y += LineSpacing();
  SetTransparentText(true);
  TextAt(0, y, text);
  SetTransparentText(false);
  // The net move is two 9-point lines: the line spacing added above is taken back here.
  y += 2 * Line(9) - LineSpacing();
}

void TTovraneDrawer::DrawConstructionTable(int& y) {
  const TSheetTable table = SummaryConstructionTable(Design());
  if (table.Rows.empty()) return;
  const int line = Line(9);
  SetBold(true);
  const QString heading = QStringLiteral("Construction Load Cases/Combinations Considered ");
  TextAt(0, y, heading);
  const int after = TextWidth(heading);
  SetBold(false);
  TextAt(after, y, Q(SummaryConstructionNote(Design().Data())));
  y += line;
  // The first column is left-aligned, and the second is centred and wrapped as a list.
  DrawTable(y, table, {false, true}, 1);
  DrawFootnote(y, QStringLiteral(" All loads in kN/m. ^Includes earth load at fill ranges shown."));
}

void TSsDrawer::DrawResult(int& y) {
  SaveFont();
  SetPoints(12);
  SetBold(true);
  SetItalic(true);
  const QString text = Q(AdoptText(Design().Data()));
  // Counts the lines first, so the silver fill covers the whole wrapped text before the text goes
  // on it.
  const int lines = MeasureWrapped(0, 0, text) + 1;
  const int line = LineHeight();
  if (ColourType() != 1) Canvas().fillRect(QRect(0, y, PrintingWidth(), lines * line), Silver);
  SetTransparentText(true);
  DrawWrapped(0, 0, text, line, y);
  SetTransparentText(false);
  // The line of the last row, plus half a line of space below it.
  y += line + line / 2;
  RestoreFont();
}

int TTovraneDrawer::NotesHeight(const std::vector<std::string>& notes) {
  SaveFont();
  SetPoints(9);
  SetBold(false);
  SetItalic(false);
  // The indent makes room for numbers of up to two digits.
  const int indent = TextWidth(QStringLiteral("00. "));
  // The first line is the "Design Notes:" heading.
  int lines = 1;
  for (const std::string& note : notes) lines += MeasureWrapped(indent, indent, Q(note)) + 1;
  RestoreFont();
  return lines * Line(9);
}

void TTovraneDrawer::DrawNotes(int& y, const std::vector<std::string>& notes) {
  const int line = Line(9);
  SetBold(true);
  TextAt(0, y, QStringLiteral("Design Notes:"));
  SetBold(false);
  y += line;
  int n = 0;
  const int indent = TextWidth(QStringLiteral("00. "));
  for (const std::string& note : notes) {
    TextAt(0, y, QStringLiteral("%1.").arg(++n));
    // The note's number is drawn at the left edge and its text wraps at the indent.
    DrawWrapped(indent, indent, Q(note), line, y);
    y += line;
  }
}

void TSsDrawer::DrawPage(int page) {
  FPage = page;
  // The plan is worked out again for each page, so page two splits the rows exactly as page one
  // did.
  const TPlan plan = Plan();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(plan.Pages), QStringLiteral("Pipe Load Summary Sheet"));
  DrawTitle(y, Q(SummaryTitleLine(Design().Data())));
  if (page == 1) DrawClientBlock(y);
  SetPoints(9);
  if (page == 1) {
    DrawParameters(y, SummaryParameterRows(Design()), dtInstallation);
    // The diagram step handles pending events, which may have asked to stop drawing.
    if (AbortDrawing) return;
    DrawInServiceTable(y, 0, plan.RowsOnFirst, false);
  } else if (plan.RowsOnFirst < plan.Rows) {
    DrawInServiceTable(y, plan.RowsOnFirst, plan.Rows, true);
  }
  // The results follow the last rows.
  if (plan.RowsOnFirst == plan.Rows ? page == 1 : page == 2) DrawInServiceResults(y);
  // The construction loads, the result and the notes close the last page.
  if (page == plan.Pages) {
    DrawConstructionTable(y);
    DrawResult(y);
    DrawNotes(y, DesignNotes(Design()));
  }
  // The footer is set at the bottom of the printable height.
  DrawFooter(PrintingHeight() - FooterHeight());
}

// --- Documents --------------------------------------------------------------------------

std::unique_ptr<TQxSheetDrawer> DesignSheetDrawer(int sheet, const TPageDevice& device, const TDesign& design,
                                                  const TSheetProject& project) {
  // Returns null for an unknown sheet number, or for a specification sheet that is not available.
  switch (sheet) {
    case SummarySheet: return std::make_unique<TSsDrawer>(device, design, project);
    case InstallationSheet: return std::make_unique<TIsDrawer>(device, design, project);
    case LoadReportSheet: return std::make_unique<TLrDrawer>(device, design, project);
    case SpecificationSheet:
      // A jacked pipe's record may still hold a support type; it is not laid on it.
      if (!InstallationSpecificationUnavailable(design.Data()).empty()) return nullptr;
      return std::make_unique<TSpDrawer>(device, design.Data().SupportType());
    case GraphsSheet: return std::make_unique<TClgDrawer>(device, design, project);
    default: return nullptr;
  }
}

// An empty string means the sheet can be drawn; otherwise it names the sheet and the reason.
std::string DesignSheetUnavailable(int sheet, const TDesign& design) {
  if (sheet == SpecificationSheet) {
    if (const std::string why = InstallationSpecificationUnavailable(design.Data()); !why.empty()) {
      return "installation specification (" + why + ")";
    }
  }
  if (sheet == GraphsSheet && !HasConstructionLoads(design)) {
    return "construction load graphs (no construction vehicle considered)";
  }
  return {};
}

std::string WriteSheetsPdf(int sheets, const std::function<std::unique_ptr<TQxSheetDrawer>(int, const TPageDevice&)>& drawer,
                           const std::string& title, const std::string& fileName, const TFileOps& ops) {
  TQxPreviewEvents events;
  events.NumberOfSheets = [sheets] { return sheets; };
  events.SheetIsActive = [](int) { return true; };
  events.SheetDrawer = drawer;
  events.PdfFileNameQuery = [&fileName] { return fileName; };
  // The pages are counted first, on an A4 page at 600 dpi, so that empty sheets give a message
  // instead of an empty file.
  if (BuildPageTable(events, TPageDevice::A4(600), {}).TotalPages == 0) return "the sheets chosen have no pages for this design";
  std::string error;
  if (!SaveDocumentAsPdf(events, TPageDevice::A4(600), {}, error, title, ops)) return error;
  return {};
}

std::string WriteDesignSheetsPdf(const TDesign& design, const TSheetProject& project, const std::vector<int>& sheets,
                                 const std::string& fileName) {
  return WriteSheetsPdf(
      static_cast<int>(sheets.size()),
      [&](int index, const TPageDevice& device) {
        // The preview counts sheets from 1 and the sheets vector from 0; at throws for an index
        // out of range.
        return DesignSheetDrawer(sheets.at(static_cast<std::size_t>(index - 1)), device, design, project);
      },
      StrFormat("%s - %s", version::ProductName, design.Data().Name().c_str()), fileName);
}

}  // namespace tovrane
