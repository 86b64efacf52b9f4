#include "ScheduleSheet.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "util/Format.h"
#include "Version.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TScheduleDocument::TScheduleDocument(std::shared_ptr<const TSchedule> schedule)
    : FSchedule(std::move(schedule)),
      FTable(ScheduleSheetTable(*FSchedule)),
      FTotals(ScheduleTotalsSheetTable(*FSchedule)),
      FTitle(Q(ScheduleSheetTitle(*FSchedule))) {
  for (const std::string& text : ScheduleSheetLines(*FSchedule)) FLines.push_back(Q(text));
}

TScheduleDrawer::TScheduleDrawer(const TPageDevice& device, const TDesign& templ, TSheetProject project,
                                 std::shared_ptr<TScheduleDocument> document)
    : TTovraneDrawer(device, templ, std::move(project)), FDocument(std::move(document)) {
  Orientation = TPrinterOrientation::poLandscape;
}

// A cell's text in lines of its column's width: broken between words, and
// a word wider than the column (a long pipe name) after a hyphen or an
// underscore where one fits, else between its characters, so that nothing of
// a name is lost at the column's edge. No more lines than a page holds (a
// taller row is cut at the page's foot), so a text of any length costs no
// more than a page of it.
std::vector<QString> TScheduleDrawer::WrappedCell(const QString& text, int width, std::size_t most) {
  std::vector<QString> lines;
  QString line;
  qsizetype at = 0;
  while (at < text.size() && lines.size() < most) {
    // The next word.
    while (at < text.size() && text[at] == QLatin1Char(' ')) ++at;
    qsizetype end = at;
    while (end < text.size() && text[end] != QLatin1Char(' ')) ++end;
    if (end == at) break;
    const QString word = text.mid(at, std::min<qsizetype>(end - at, 4096));  // (a page's worth of any word)
    at = end;
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (TextWidth(longer) <= width) {
      line = longer;
      continue;
    }
    if (!line.isEmpty()) lines.push_back(line);
    line.clear();
    // The word alone, in pieces of the column's width.
    qsizetype from = 0;
    while (from < word.size() && lines.size() < most) {
      qsizetype fits = 1;
      while (from + fits < word.size() && TextWidth(word.mid(from, fits + 1)) <= width) ++fits;
      if (from + fits >= word.size()) {
        line = word.mid(from);
        break;
      }
      for (qsizetype k = fits - 1; k > 0; --k) {
        if (word[from + k - 1] == QLatin1Char('-') || word[from + k - 1] == QLatin1Char('_')) {
          fits = k;
          break;
        }
      }
      lines.push_back(word.mid(from, fits));
      from += fits;
    }
  }
  if (lines.size() < most) lines.push_back(line);
  return lines;
}

// The header, title, the lines above the table and (on page 1) the client block.
int TScheduleDrawer::TopHeight(int page) {
  int height = HeaderHeight() + TitleHeight() + Line(9) * static_cast<int>(FDocument->FLines.size() + 1);
  if (page == 1) height += ClientBlockHeight();
  return height;
}

const TScheduleDrawer::TLayout& TScheduleDrawer::Layout() {
  const TScheduleDocument::TMeasures measures{HorzPPI(), VertPPI(), PrintingWidth(), PrintingHeight()};
  if (FLayout && FLayout->Measures == measures) return *FLayout;
  std::vector<std::shared_ptr<const TLayout>>& kept = FDocument->FLayouts;
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& layout) { return layout->Measures == measures; });
  if (found != kept.end()) {
    FLayout = *found;
  } else {
    FLayout = MakeLayout(measures);
    if (kept.size() >= TScheduleDocument::KeptLayouts) kept.erase(kept.begin());
    kept.push_back(FLayout);
  }
  return *FLayout;
}

// Every cell wrapped once, then the rows laid on the pages: each page takes
// the rows that fit below its top, the first page under the client block;
// the totals go on the last page when they fit below the rows, else on a page
// of their own.
std::shared_ptr<const TScheduleDrawer::TLayout> TScheduleDrawer::MakeLayout(const TScheduleDocument::TMeasures& measures) {
  const TSheetTable& table = FDocument->FTable;
  auto layout = std::make_shared<TLayout>();
  layout->Measures = measures;
  layout->Columns = table.Headings.size();
  SaveFont();
  SetPoints(9);
  const int line = Line(9);
  const std::size_t most = static_cast<std::size_t>(std::max(1, PrintingHeight() / std::max(1, line)));
  std::vector<int> widths;
  for (std::size_t c = 0; c < layout->Columns; ++c) {
    widths.push_back(static_cast<int>(std::lround((table.Edges[c + 1] - table.Edges[c]) * PrintingWidth())) - SpaceWidth());
  }
  const std::size_t rows = table.Rows.size();
  layout->CellStarts.reserve(rows * layout->Columns + 1);
  layout->RowLines.reserve(rows);
  for (const TSheetTable::TRow& row : table.Rows) {
    std::size_t tallest = 1;
    for (std::size_t c = 0; c < layout->Columns; ++c) {
      layout->CellStarts.push_back(layout->Lines.size());
      std::vector<QString> cell = WrappedCell(Q(row.Cells[c]), widths[c], most);
      tallest = std::max(tallest, cell.size());
      std::move(cell.begin(), cell.end(), std::back_inserter(layout->Lines));
    }
    layout->RowLines.push_back(tallest);
  }
  layout->CellStarts.push_back(layout->Lines.size());

  const int totals = (static_cast<int>(FDocument->FTotals.Rows.size()) + 3) * line;  // heading, gap, table
  std::vector<std::size_t>& starts = layout->Starts;
  std::size_t row = 0;
  int page = 1;
  starts.push_back(0);
  for (;;) {
    int room = PrintingHeight() - TopHeight(page) - FooterHeight() - line;  // the table's headings
    while (row < rows) {
      const int height = static_cast<int>(layout->RowLines[row]) * line;
      if (height > room) break;
      room -= height;
      ++row;
    }
    if (row >= rows) {
      layout->TotalsApart = room < totals;
      break;
    }
    if (row == starts.back()) ++row;  // a row taller than a page: on a page of its own, cut
    starts.push_back(row);
    ++page;
  }
  starts.push_back(rows);
  RestoreFont();
  return layout;
}

int TScheduleDrawer::NumberOfPages() {
  const TLayout& layout = Layout();
  return static_cast<int>(layout.Starts.size()) - 1 + (layout.TotalsApart ? 1 : 0);
}

void TScheduleDrawer::DrawRows(int& y, std::size_t first, std::size_t last) {
  const TSheetTable& table = FDocument->FTable;
  const TLayout& layout = Layout();
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;
  const int pad = SpaceWidth() / 2;
  const auto edge = [&](std::size_t i) { return static_cast<int>(std::lround(table.Edges[i] * w)); };
  const std::size_t columns = layout.Columns;
  const QPen frame = Canvas().pen();
  const int top = y;
  SetBold(true);
  for (std::size_t c = 0; c < columns; ++c) TextClipped(edge(c) + pad, edge(c + 1) - pad, y + inset, Q(table.Headings[c]));
  SetBold(false);
  y += line;
  for (std::size_t r = first; r < last; ++r) {
    const int height = static_cast<int>(layout.RowLines[r]) * line;
    SetPenWidth(0.1);
    HorzLine(y, 0, w);
    if (table.Rows[r].Highlighted) {
      if (ColourType() == 1) {
        SetBold(true);
        SetItalic(true);
      } else {
        Canvas().fillRect(QRect(1, y + 1, w - 2, height - 1), QColor(192, 192, 192));
      }
    }
    SetTransparentText(true);
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t cell = r * columns + c;
      int at = y + inset;
      for (std::size_t k = layout.CellStarts[cell]; k < layout.CellStarts[cell + 1]; ++k) {
        if (at + line > PrintingHeight() - FooterHeight()) break;  // a row taller than a page is cut
        TextClipped(edge(c) + pad, edge(c + 1) - pad, at, layout.Lines[k]);
        at += line;
      }
    }
    SetTransparentText(false);
    SetBold(false);
    SetItalic(false);
    y += std::min(height, PrintingHeight() - FooterHeight() - y);
  }
  SetPenWidth(0.1);
  for (std::size_t c = 1; c < columns; ++c) VertLine(edge(c), top, y);
  SetPenWidth(0.35);
  FrameRect(0, top, w, y);
  Canvas().setPen(frame);
}

void TScheduleDrawer::DrawPage(int page) {
  const std::vector<std::size_t>& starts = Layout().Starts;
  const int pages = NumberOfPages();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(pages), QStringLiteral("Pipe Class Schedule"));
  DrawTitle(y, FDocument->FTitle);
  if (page == 1) DrawClientBlock(y);
  SetPoints(9);
  for (const QString& text : FDocument->FLines) {
    TextClipped(0, PrintingWidth(), y, text);
    y += Line(9);
  }
  y += Line(9);
  const std::size_t index = static_cast<std::size_t>(page - 1);
  if (index + 1 < starts.size() && starts[index] < starts[index + 1]) {
    DrawRows(y, starts[index], starts[index + 1]);
    y += Line(9);
  }
  if (page == pages) {
    const TSheetTable& totals = FDocument->FTotals;
    SetBold(true);
    TextAt(0, y, QString::fromUtf8(ScheduleTotalsTitle));
    SetBold(false);
    y += Line(9);
    if (totals.Rows.empty()) {
      TextAt(0, y, QStringLiteral("No pipe has a class."));
    } else {
      DrawTable(y, totals, std::vector<bool>(totals.Headings.size(), true));
    }
  }
  DrawFooter(PrintingHeight() - FooterHeight());
}

std::string WriteSchedulePdf(const TDesign& templ, const TSheetProject& project,
                             std::shared_ptr<const TSchedule> schedule, const std::string& fileName) {
  const std::string title = StrFormat("%s - Pipe Class Schedule - %s", version::ProductName, schedule->Template.c_str());
  const auto document = std::make_shared<TScheduleDocument>(std::move(schedule));
  return WriteSheetsPdf(
      1, [&](int, const TPageDevice& device) { return std::make_unique<TScheduleDrawer>(device, templ, project, document); },
      title, fileName);
}

}  // namespace tovrane
