/*
 * Draws three printed documents page by page: the pipe installation and quantities sheet, the
 * detailed load report and the installation specification. Each drawer reports its page count and
 * draws one page with header, title and footer around its own sections. The drawing helpers take y
 * by reference and move it past what they draw, so the sections stack in call order. The
 * installation sheet measures its sections to choose one page or two, the load report plans its
 * pages once and caches them, and the specification takes its pages from
 * InstallationSpecification. Between sections the event loop runs and AbortDrawing is checked, so
 * a page can stop part way.
 */
#include "ReportSheets.h"

#include <QCoreApplication>

#include <algorithm>

#include "Diagram.h"
#include "sheets/InstallationSheet.h"
#include "sheets/SummarySheet.h"
#include "export/InstallationSpec.h"

namespace tovrane {

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// --- Pipe Installation and Quantities Sheet --------------------------------------------

int TIsDrawer::QuantitiesHeight() {
  // Heading, three heading lines, the rows, a gap; nothing without rows (a jacked pipe).
  const std::size_t rows = QuantitiesRows(Design()).size();
  // The count matches what DrawQuantities advances y by; with 4 rows it is 1 + 3 + 4 + 1 = 9
  // lines.
  return rows == 0 ? 0 : static_cast<int>(1 + 3 + rows + 1) * Line(9);
}

// Heading, the sieve heading line, the rows and a gap, as DrawGrading advances y; zero when
// DrawGrading returns early for lack of rows.
int TIsDrawer::GradingHeight() {
  const std::size_t rows = GradingRows(Design().Data()).size();
  return rows == 0 ? 0 : static_cast<int>(1 + 1 + rows + 1) * Line(9);
}

// The fill ranges are wrapped at 9 points in the column from 5/8 of the width to the right edge,
// the same width DrawEquipment wraps them at; the font is saved and restored so measuring leaves
// the current font as it was. With no rows, the 3 lines cover the heading and the two lines
// DrawEquipment adds for its message.
int TIsDrawer::EquipmentHeight() {
  const std::vector<std::vector<std::string>> rows = EquipmentRows(Design());
  if (rows.empty()) return 3 * Line(9);
  SaveFont();
  SetPoints(9);
  const int w = PrintingWidth();
  int lines = 0;
  for (const auto& row : rows) lines += static_cast<int>(ListLines(Q(row[2]), w - w * 5 / 8).size());
  RestoreFont();
  // Heading, the table's heading, the rows, the note and a gap.
  return (1 + 1 + lines + 3) * Line(9);
}

int TIsDrawer::NumberOfPages() {
  // The room left on a page with the client block. Page 1 holds the parameters, quantities and
  // grading, and the last page holds the equipment and notes, so when everything fits both run on
  // the one page.
  const int room = PrintingHeight() - HeaderHeight() - TitleHeight() - WarningHeight() - ClientBlockHeight() - FooterHeight();
  const int first = ParametersHeight(InstallationParameterRows(Design()).size()) + QuantitiesHeight() + GradingHeight();
  return first + EquipmentHeight() + NotesHeight(InstallationNotes(Design())) <= room ? 1 : 2;
}

// Text that fits comes back unchanged; otherwise it keeps the leading characters FittingLength
// allows for the width with the dots counted.
QString TIsDrawer::Shortened(const QString& text, int width) {
  if (TextWidth(text) <= width) return text;
  const QString dots = QStringLiteral("...");
  QString cut = text.left(FittingLength(text, width, dots));
  while (cut.endsWith(QLatin1Char(' '))) cut.chop(1);  // "word..." rather than "word ..."
  return cut + dots;
}

void TIsDrawer::DrawQuantities(int& y) {
  const std::vector<std::vector<std::string>> rows = QuantitiesRows(Design());
  if (rows.empty()) return;
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;
  // Integer percent of the printing width, so X(100) is exactly w.
  const auto X = [w](int percent) { return w * percent / 100; };
  SetBold(true);
  TextAt(0, y, QStringLiteral("Installation Quantities"));
  y += line;
  const int top = y;
  // The pen is saved here and restored after the frame, because the rules below change its width.
  const QPen frame = Canvas().pen();
  // Three heading lines; the quantities and the compaction span their columns.
  TextCentredIn(X(0), X(20), y + inset + line / 2, QStringLiteral("Support Zone"));
  TextCentredIn(X(20), X(30), y + inset + line / 2, QStringLiteral("Depth"));
  TextCentredIn(X(20), X(30), y + inset + line * 3 / 2, QStringLiteral("(mm)"));
  TextCentredIn(X(30), X(50), y + inset, QStringLiteral("Quantities(m\u00B3/m)"));
  TextCentredIn(X(50), X(100), y + inset, QStringLiteral("Minimum Zone Compaction (%)"));
  TextCentredIn(X(30), X(40), y + inset + line, QStringLiteral("Solid"));
  TextCentredIn(X(40), X(50), y + inset + line, QStringLiteral("Loose"));
  TextCentredIn(X(50), X(75), y + inset + line, QStringLiteral("Density Index"));
  TextCentredIn(X(75), X(100), y + inset + line, QStringLiteral("Relative Density"));
  SetBold(false);
  TextCentredIn(X(50), X(75), y + inset + 2 * line, QStringLiteral("(for cohesionless soils)"));
  TextCentredIn(X(75), X(100), y + inset + 2 * line, QStringLiteral("(standard compaction)"));
  SetPenWidth(0.1);
  // This rule underlines only the two spanning headings, from 30% to the right edge.
  HorzLine(y + line, X(30), X(100));
  y += 3 * line;
  // Cell c of a row lies between edges[c] and edges[c + 1], so a row can have at most six cells.
  const int edges[] = {0, 20, 30, 40, 50, 75, 100};
  for (const auto& row : rows) {
    SetPenWidth(0.1);
    HorzLine(y, 0, w);
    TextClipped(X(0), X(20), y + inset, Q(row[0]));
    for (std::size_t c = 1; c < row.size(); ++c) {
      QString text = Q(row[c]);
      const int width = X(edges[c + 1]) - X(edges[c]) - 2 * SpaceWidth();
      // The short form of the phrase is used only when the long one would overflow its column less
      // a space either side.
      if (row[c] == AsPerProjectSpec && TextWidth(text) > width) text = QString::fromLatin1(AsPerProjectSpecShort);
      TextCentredIn(X(edges[c]), X(edges[c + 1]), y + inset, text);
    }
    y += line;
  }
  SetPenWidth(0.1);
  // The lines at 40% and 75% (c is 3 or 5) start one line down, so they do not cross the spanning
  // headings above them.
  for (int c = 1; c < 6; ++c) VertLine(X(edges[c]), c == 3 || c == 5 ? top + line : top, y);
  SetPenWidth(0.35);
  FrameRect(0, top, w, y);
  Canvas().setPen(frame);
  y += line;
}

void TIsDrawer::DrawGrading(int& y) {
  const std::vector<std::vector<std::string>> rows = GradingRows(Design().Data());
  if (rows.empty()) return;
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;
  // The first column takes 6/14 of the width and each sieve column 1/14 after it: edge(1) is 6w/14
  // and edge(2) is 7w/14, so eight sieves end exactly at the right edge.
  const auto edge = [w](std::size_t c) { return c == 0 ? 0 : w * static_cast<int>(c + 5) / 14; };
  SetBold(true);
  TextAt(0, y, QStringLiteral("Material Grading Requirements"));
  y += line;
  const int top = y;
  const QPen frame = Canvas().pen();
  TextClipped(edge(0), edge(1), y + inset, QStringLiteral(" Sieve Size (mm)"));
  const std::vector<std::string>& sieves = GradingSieves();
  for (std::size_t c = 0; c < sieves.size(); ++c) TextCentredIn(edge(c + 1), edge(c + 2), y + inset, Q(sieves[c]));
  SetBold(false);
  y += line;
  for (const auto& row : rows) {
    SetPenWidth(0.1);
    HorzLine(y, 0, w);
    TextClipped(edge(0), edge(1), y + inset, Q(row[0]));
    for (std::size_t c = 1; c < row.size(); ++c) TextCentredIn(edge(c), edge(c + 1), y + inset, Q(row[c]));
    y += line;
  }
  SetPenWidth(0.1);
  for (std::size_t c = 1; c <= sieves.size(); ++c) VertLine(edge(c), top, y);
  SetPenWidth(0.35);
  FrameRect(0, top, w, y);
  Canvas().setPen(frame);
  y += line;
}

void TIsDrawer::DrawEquipment(int& y) {
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;
  SetBold(true);
  TextAt(0, y, QStringLiteral("Construction Equipment Requirements"));
  SetBold(false);
  y += line;
  const std::vector<std::vector<std::string>> rows = EquipmentRows(Design());
  if (rows.empty()) {
    TextAt(0, y, QStringLiteral("No construction vehicles considered."));
    y += 2 * line;
    return;
  }
  // Name in the first eighth, description up to 5/8, fill ranges in the rest.
  const int edges[] = {0, w / 8, w * 5 / 8, w};
  const int top = y;
  const QPen frame = Canvas().pen();
  SetBold(true);
  const QString headings[] = {QStringLiteral(" Name"), QStringLiteral(" Description"),
                              QStringLiteral(" Allowable Fill Ranges^ (m)")};
  for (int c = 0; c < 2; ++c) TextClipped(edges[c], edges[c + 1], y + inset, headings[c]);
  // The fill ranges centred in their column, as the summary sheet and the load report set them.
  TextCentredIn(edges[2], edges[3], y + inset, headings[2]);
  SetBold(false);
  y += line;
  for (const auto& row : rows) {
    SetPenWidth(0.1);
    HorzLine(y, 0, w);
    // Name and description are cut to one line with dots; the fill ranges wrap, and y moves once
    // per wrapped line, so a row is as tall as that text, as EquipmentHeight counts it.
    for (int c = 0; c < 2; ++c) TextAt(edges[c], y + inset, Shortened(Q(row[static_cast<std::size_t>(c)]), edges[c + 1] - edges[c]));
    for (const QString& part : ListLines(Q(row[2]), edges[3] - edges[2])) {
      TextCentredIn(edges[2], edges[3], y + inset, part);
      y += line;
    }
  }
  SetPenWidth(0.1);
  VertLine(edges[1], top, y);
  VertLine(edges[2], top, y);
  SetPenWidth(0.35);
  FrameRect(0, top, w, y);
  Canvas().setPen(frame);
  DrawFootnote(y, QStringLiteral("^Equipment is not to be used outside of these fill ranges over top of pipe."));
}

void TIsDrawer::DrawPage(int page) {
  // Recomputed per page for "Page x of y" and to decide which sections this page carries.
  const int pages = NumberOfPages();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(pages),
             QStringLiteral("Pipe Installation and Quantities Sheet"));
  DrawTitle(y, Q(InstallationTitleLine(Design().Data())));
  // An overstressed design says so on every page, before anything is built from the sheet.
  DrawWarning(y);
  if (page == 1) DrawClientBlock(y);
  SetPoints(9);
  if (page == 1) {
    DrawParameters(y, InstallationParameterRows(Design()), dtQuantities);
    // Returning on abort skips the footer as well as the rest of the page.
    if (AbortDrawing) return;
    DrawQuantities(y);
    QCoreApplication::processEvents();
    DrawGrading(y);
    QCoreApplication::processEvents();
    if (AbortDrawing) return;
  }
  if (page == pages) {
    DrawEquipment(y);
    QCoreApplication::processEvents();
    DrawNotes(y, InstallationNotes(Design()));
  }
  DrawFooter(PrintingHeight() - FooterHeight());
}

// --- Detailed Load Report ---------------------------------------------------------------

TLrDrawer::TLrDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project)
    : TTovraneDrawer(device, design, std::move(project)) {
  // FDetails must be built first, because LoadReportGroups reads it.
  FDetails.Build(design);
  FGroups = LoadReportGroups(design, FDetails);
}

int TLrDrawer::TablesHeight() {
  const int line = Line(9);
  // Heading, the table's heading, the rows and the footnote of each table.
  const int inService = static_cast<int>(2 + SummaryInServiceTable(Design()).Rows.size() + 2) * line;
  // Its result is taken off the first page's room in Plan, because page 1 carries these tables
  // before the groups.
  const TSheetTable construction = SummaryConstructionTable(Design());
  // Its heading, the table and the two notes.
  return inService + (construction.Rows.empty() ? 0 : line + TableHeight(construction, 1) + 4 * line);
}

const std::vector<std::vector<TLrDrawer::TPlaced>>& TLrDrawer::Plan() {
  // FPlanned is set before planning, and the cached plan and wrapped lines are returned on every
  // later call.
  if (FPlanned) return FPlan;
  FPlanned = true;
  // At least 1, so the divisions below cannot divide by zero.
  const int line = std::max(1, Line(9));
  const int frame = PrintingHeight() - HeaderHeight() - TitleHeight() - WarningHeight() - FooterHeight();
  // At least 3 lines per page, so every page can hold some of a group.
  const int perPage = std::max(3, frame / line);
  // Whole lines left on page 1 after the client block and the tables, never below zero.
  int room = std::max(0, (frame - ClientBlockHeight() - TablesHeight()) / line);
  // The lines as printed: a line too long for the page goes on over more.
  SaveFont();
  SetPoints(9);
  FLines.clear();
  for (const TReportGroup& group : FGroups) {
    // Each group is its heading, then its texts wrapped in the font they print in (load lines
    // italic), with a blank entry for an empty text and a blank line at the end.
    std::vector<TLine> lines = {{Q(group.Heading), true, false}};
    for (const std::string& text : group.Lines) {
      const bool italic = IsLoadLine(text);
      SetItalic(italic);
      for (const QString& part : WrapLines(0, 0, Q(text))) lines.push_back({part, false, italic});
      if (text.empty()) lines.push_back({});
    }
    SetItalic(false);
    lines.push_back({});
    FLines.push_back(std::move(lines));
  }
  RestoreFont();
  FPlan.assign(1, {});
  for (std::size_t g = 0; g < FGroups.size(); ++g) {
    const int needs = static_cast<int>(FLines[g].size());
    // A group that fits a page is never split: it starts the next page.
    if (needs > room && (needs <= perPage || room < 3)) {
      FPlan.emplace_back();
      room = perPage;
    }
    // A group longer than a page runs on over the pages it needs.
    int first = 0;
    while (first < needs) {
      // A page filled exactly by the last placement opens a new one before placing more.
      if (room == 0) {
        FPlan.emplace_back();
        room = perPage;
      }
      // Last is inclusive: with first 0 and room 20 it is 19.
      const int last = std::min(needs, first + room) - 1;
      FPlan.back().push_back({g, first, last});
      room -= last - first + 1;
      first = last + 1;
    }
  }
  return FPlan;
}

int TLrDrawer::NumberOfPages() { return static_cast<int>(Plan().size()); }

void TLrDrawer::DrawPage(int page) {
  const auto& plan = Plan();
  // A page outside the plan draws nothing, not even the header.
  if (page < 1 || page > static_cast<int>(plan.size())) return;
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(plan.size()), QStringLiteral("Detailed Load Report"));
  DrawTitle(y, Q(LoadReportTitleLine(Design().Data())));
  DrawWarning(y);
  SetPoints(9);
  const int line = LineHeight();
  if (page == 1) {
    DrawClientBlock(y);
    SetPoints(9);
    DrawInServiceTable(y, 0, static_cast<int>(SummaryInServiceTable(Design()).Rows.size()), false);
    QCoreApplication::processEvents();
    if (AbortDrawing) return;
    if (!SummaryConstructionTable(Design()).Rows.empty()) {
      DrawConstructionTable(y);
      // Stepping back one line puts the second note right under the first.
      y -= line;  // the second note follows the first
      DrawFootnote(y, QStringLiteral(" *Cracking is likely in this fill range as the combined load can be less than 5% of "
                                     "the proof load."));
    }
  }
  for (const TPlaced& placed : plan[static_cast<std::size_t>(page - 1)]) {
    for (int i = placed.First; i <= placed.Last; ++i) {
      const TLine& printed = FLines[placed.Group][static_cast<std::size_t>(i)];
      // Heading lines print bold and underlined; the styles are cleared after each placement so
      // they do not carry into the next group.
      SetBold(printed.Heading);
      SetUnderline(printed.Heading);
      SetItalic(printed.Italic);
      TextAt(0, y, printed.Text);
      y += line;
    }
    SetBold(false);
    SetUnderline(false);
    SetItalic(false);
  }
  DrawFooter(PrintingHeight() - FooterHeight());
}

// --- Installation Specification ---------------------------------------------------------

TSpDrawer::TSpDrawer(const TPageDevice& device, int supportType) : TTovraneDrawer(device), FSupportType(supportType) {}

// One printed page for each page the specification has for this support type.
int TSpDrawer::NumberOfPages() { return static_cast<int>(InstallationSpecification(FSupportType).size()); }

void TSpDrawer::DrawSpecTable(int& y, int number) {
  const TSpecTable& table = SpecificationTable(number);
  // A table without exactly two headings is skipped and y is left unchanged.
  if (table.Headings.size() != 2) return;
  const int w = PrintingWidth();
  const int line = LineHeight();
  const int inset = LineSpacing() / 2;
  // The table spans half the printing width, each column a quarter.
  const int edges[] = {0, w / 4, w / 2};
  // The heading band is as tall as the heading with the most lines: "A\nB" beside "C" gives 2.
  const int headingLines = static_cast<int>(std::max(Q(table.Headings[0]).count(QLatin1Char('\n')),
                                                     Q(table.Headings[1]).count(QLatin1Char('\n')))) + 1;
  const QPen frame = Canvas().pen();
  const int top = y;
  SetBold(true);
  for (int c = 0; c < 2; ++c) {
    int at = y + inset;
    for (const QString& part : Q(table.Headings[static_cast<std::size_t>(c)]).split(QLatin1Char('\n'))) {
      TextCentredIn(edges[c], edges[c + 1], at, part.trimmed());
      at += line;
    }
  }
  SetBold(false);
  y += headingLines * line + inset;
  for (const auto& row : table.Rows) {
    SetPenWidth(0.1);
    HorzLine(y, 0, edges[2]);
    for (int c = 0; c < 2; ++c) TextCentredIn(edges[c], edges[c + 1], y + inset, Q(row[static_cast<std::size_t>(c)]));
    // Each row takes a line plus the inset.
    y += line + inset;
  }
  SetPenWidth(0.1);
  VertLine(edges[1], top, y);
  SetPenWidth(0.35);
  FrameRect(0, top, edges[2], y);
  Canvas().setPen(frame);
  y += line;
}

void TSpDrawer::DrawPage(int page) {
  const std::vector<TSpecPage> pages = InstallationSpecification(FSupportType);
  if (page < 1 || page > static_cast<int>(pages.size())) return;
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(pages.size()), QStringLiteral("Installation Specification"));
  DrawTitle(y, QString());
  const int bullet = MmToPixels(12);
  for (const TSpecBlock& block : pages[static_cast<std::size_t>(page - 1)].Blocks) {
    // Titles print at 14 points and every other block at 10.
    SetPoints(block.Kind == TSpecBlock::TKind::Title ? 14 : 10);
    switch (block.Kind) {
      // continue skips the line gap and the abort check below, because DrawSpecTable already
      // leaves its own gap.
      case TSpecBlock::TKind::Table: DrawSpecTable(y, block.Table); continue;
      case TSpecBlock::TKind::Bullet:
        // The bullet sits 12 mm in and its paragraph starts at 18 mm.
        TextAt(bullet, y, QString(QChar(0x2022)));
        DrawParagraph(bullet * 3 / 2, y, Q(block.Text));
        break;
      default: DrawParagraph(0, y, Q(block.Text)); break;
    }
    y += LineHeight();
    if (AbortDrawing) return;
  }
  DrawFooter(PrintingHeight() - FooterHeight());
}

}  // namespace tovrane
