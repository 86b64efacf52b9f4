#include "ScheduleSheet.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <ctime>

#include "network/ScheduleTrace.h"
#include "util/Format.h"
#include "Version.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TScheduleDocument::TScheduleDocument(std::shared_ptr<const TSchedule> schedule)
    : TScheduleDocument(std::move(schedule), static_cast<std::int64_t>(std::time(nullptr))) {}

TScheduleDocument::TScheduleDocument(std::shared_ptr<const TSchedule> schedule, std::int64_t printed)
    : FSchedule(std::move(schedule)),
      FTable(ScheduleSheetTable(*FSchedule)),
      FTitle(Q(ScheduleSheetTitle(*FSchedule))) {
  for (const std::string& text : ScheduleSheetLines(*FSchedule)) FLines.push_back(Q(text));
  const TSchedule& s = *FSchedule;
  FBlocks.push_back({Q(ScheduleLevelChecksTitle(s)), ScheduleLevelChecksSheetTable(s),
                     QStringLiteral("No level of a pipe suggests anything is wrong."), {}});
  FBlocks.push_back({QString::fromUtf8(ScheduleVehicleCoversTitle), ScheduleVehicleCoversSheetTable(s),
                     QString::fromUtf8(ScheduleNoVehiclesText), {}});
  FBlocks.push_back({QString::fromUtf8(ScheduleSourceTitle), ScheduleSourceSheetTable(s), {}, {}});
  FBlocks.push_back({QString::fromUtf8(ScheduleTemplatesTitle), ScheduleTemplatesSheetTable(s), {}, {}});
  TBlock totals{QString::fromUtf8(ScheduleTotalsTitle), ScheduleTotalsSheetTable(s), QStringLiteral("No pipe has a class."), {}};
  totals.Centred = true;
  totals.KeepWithNext = true;
  FBlocks.push_back(std::move(totals));
  TBlock signOff{QString::fromUtf8(ScheduleSignOffTitle), ScheduleSignOffSheetTable(), {}, Q(SchedulePrintedText(printed))};
  signOff.RowLines = ScheduleSignOffRowLines;
  signOff.KeepWhole = true;
  FBlocks.push_back(std::move(signOff));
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

namespace {

bool HasHeadings(const TSheetTable& table) {
  return std::any_of(table.Headings.begin(), table.Headings.end(), [](const std::string& h) { return !h.empty(); });
}

}  // namespace

// Every cell of a table wrapped in its column (in the current font), at most
// `most` lines to a cell.
TScheduleDrawer::TWrapped TScheduleDrawer::Wrap(const TSheetTable& table, std::size_t leastLines, std::size_t most) {
  TWrapped wrapped;
  wrapped.Columns = table.Headings.size();
  std::vector<int> widths;
  for (std::size_t c = 0; c < wrapped.Columns; ++c) {
    widths.push_back(static_cast<int>(std::lround((table.Edges[c + 1] - table.Edges[c]) * PrintingWidth())) - SpaceWidth());
  }
  wrapped.CellStarts.reserve(table.Rows.size() * wrapped.Columns + 1);
  wrapped.RowLines.reserve(table.Rows.size());
  for (const TSheetTable::TRow& row : table.Rows) {
    std::size_t tallest = leastLines;
    for (std::size_t c = 0; c < wrapped.Columns; ++c) {
      wrapped.CellStarts.push_back(wrapped.Lines.size());
      std::vector<QString> cell = WrappedCell(Q(row.Cells[c]), widths[c], most);
      tallest = std::max(tallest, cell.size());
      std::move(cell.begin(), cell.end(), std::back_inserter(wrapped.Lines));
    }
    wrapped.RowLines.push_back(tallest);
  }
  wrapped.CellStarts.push_back(wrapped.Lines.size());
  return wrapped;
}

// Every cell wrapped once, then the rows laid on the pages: each page takes
// the rows that fit below its top, the first page under the client block;
// then the blocks after the last row (PlaceBlocks).
std::shared_ptr<const TScheduleDrawer::TLayout> TScheduleDrawer::MakeLayout(const TScheduleDocument::TMeasures& measures) {
  auto layout = std::make_shared<TLayout>();
  layout->Measures = measures;
  SaveFont();
  SetPoints(9);
  const int line = Line(9);
  const std::size_t most = static_cast<std::size_t>(std::max(1, PrintingHeight() / std::max(1, line)));
  layout->Pipes = Wrap(FDocument->FTable, 1, most);
  for (const TScheduleDocument::TBlock& block : FDocument->FBlocks) layout->Blocks.push_back(Wrap(block.Table, block.RowLines, most));

  const std::size_t rows = FDocument->FTable.Rows.size();
  std::vector<std::size_t>& starts = layout->Starts;
  std::size_t row = 0;
  int page = 1;
  int room = 0;
  starts.push_back(0);
  for (;;) {
    room = PrintingHeight() - TopHeight(page) - FooterHeight() - line;  // the table's headings
    while (row < rows) {
      const int height = static_cast<int>(layout->Pipes.RowLines[row]) * line;
      if (height > room) break;
      room -= height;
      ++row;
    }
    if (row >= rows) break;
    if (row == starts.back()) ++row;  // a row taller than a page: on a page of its own, cut
    starts.push_back(row);
    ++page;
  }
  starts.push_back(rows);
  PlaceBlocks(*layout, room - line, page);  // (the gap under the table)
  RestoreFont();
  return layout;
}

// The blocks after the pipes, from the room left on the last page of pipes:
// each block's title, headings and the rows that fit, the rest on the next
// page under its title and headings again; a block kept whole (or with the
// next) that does not fit in the room left starts a page when it fits one.
void TScheduleDrawer::PlaceBlocks(TLayout& layout, int room, int page) {
  const std::vector<TScheduleDocument::TBlock>& blocks = FDocument->FBlocks;
  const int line = Line(9);
  const auto pageRoom = [&](int p) { return PrintingHeight() - TopHeight(p) - FooterHeight(); };
  const auto rowHeight = [&](std::size_t b, std::size_t r) { return static_cast<int>(layout.Blocks[b].RowLines[r]) * line; };
  // The title, the headings, and after the last row the note and the gap.
  const auto headHeight = [&](std::size_t b) {
    return line + (!blocks[b].Table.Rows.empty() && HasHeadings(blocks[b].Table) ? line : 0);
  };
  const auto tailHeight = [&](std::size_t b) {
    return (blocks[b].Table.Rows.empty() ? line : 0) + (blocks[b].Note.isEmpty() ? 0 : line) + line;
  };
  const auto wholeHeight = [&](std::size_t b) {
    int height = headHeight(b) + tailHeight(b);
    for (std::size_t r = 0; r < blocks[b].Table.Rows.size(); ++r) height += rowHeight(b, r);
    return height;
  };
  layout.Pieces.assign(layout.Starts.size() - 1, {});
  bool pageEmpty = false;  // nothing yet on the page (the last of pipes holds them)
  const auto newPage = [&] {
    ++page;
    layout.Pieces.emplace_back();
    room = pageRoom(page);
    pageEmpty = true;
  };
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    int kept = blocks[b].KeepWhole || blocks[b].KeepWithNext ? wholeHeight(b) : 0;
    if (blocks[b].KeepWithNext && b + 1 < blocks.size()) kept += wholeHeight(b + 1);
    if (!pageEmpty && kept > room && kept <= pageRoom(page + 1)) newPage();
    const std::size_t rows = blocks[b].Table.Rows.size();
    if (rows == 0) {
      if (!pageEmpty && wholeHeight(b) > room) newPage();
      layout.Pieces.back().push_back({b, 0, 0});
      room -= wholeHeight(b);
      pageEmpty = false;
      continue;
    }
    std::size_t first = 0;
    while (first < rows) {
      std::size_t last = first;
      int used = headHeight(b);
      while (last < rows) {
        const int height = rowHeight(b, last) + (last + 1 == rows ? tailHeight(b) : 0);
        if (used + height > room) break;
        used += height;
        ++last;
      }
      if (last == first) {
        if (!pageEmpty) {
          newPage();
          continue;
        }
        last = first + 1;  // a row taller than a page: on a page of its own, cut
        used = room;
      }
      layout.Pieces.back().push_back({b, first, last});
      room -= used;
      pageEmpty = false;
      first = last;
      if (first < rows) newPage();
    }
  }
}

int TScheduleDrawer::NumberOfPages() { return static_cast<int>(Layout().Pieces.size()); }

void TScheduleDrawer::DrawRows(int& y, const TSheetTable& table, const TWrapped& wrapped, std::size_t first,
                               std::size_t last, bool centred) {
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;
  const int pad = SpaceWidth() / 2;
  const auto edge = [&](std::size_t i) { return static_cast<int>(std::lround(table.Edges[i] * w)); };
  const std::size_t columns = wrapped.Columns;
  const int right = edge(columns);
  const QPen frame = Canvas().pen();
  const int top = y;
  const auto text = [&](std::size_t c, int at, const QString& words) {
    if (centred) {
      TextClipped(std::max(edge(c) + pad, (edge(c) + edge(c + 1) - TextWidth(words)) / 2), edge(c + 1) - pad, at, words);
    } else {
      TextClipped(edge(c) + pad, edge(c + 1) - pad, at, words);
    }
  };
  if (HasHeadings(table)) {
    SetBold(true);
    for (std::size_t c = 0; c < columns; ++c) text(c, y + inset, Q(table.Headings[c]));
    SetBold(false);
    y += line;
  }
  for (std::size_t r = first; r < last; ++r) {
    const int height = static_cast<int>(wrapped.RowLines[r]) * line;
    SetPenWidth(0.1);
    if (y > top) HorzLine(y, 0, right);
    if (table.Rows[r].Highlighted) {
      if (ColourType() == 1) {
        SetBold(true);
        SetItalic(true);
      } else {
        Canvas().fillRect(QRect(1, y + 1, right - 2, height - 1), QColor(192, 192, 192));
      }
    }
    SetTransparentText(true);
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t cell = r * columns + c;
      int at = y + inset;
      for (std::size_t k = wrapped.CellStarts[cell]; k < wrapped.CellStarts[cell + 1]; ++k) {
        if (at + line > PrintingHeight() - FooterHeight()) break;  // a row taller than a page is cut
        text(c, at, wrapped.Lines[k]);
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
  FrameRect(0, top, right, y);
  Canvas().setPen(frame);
}

void TScheduleDrawer::DrawPage(int page) {
  const TLayout& layout = Layout();
  const std::vector<std::size_t>& starts = layout.Starts;
  const int pages = NumberOfPages();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(pages), QStringLiteral("Pipe Class Schedule"));
  DrawTitle(y, FDocument->FTitle);
  if (page == 1) DrawClientBlock(y);
  SetPoints(9);
  const int line = Line(9);
  for (const QString& text : FDocument->FLines) {
    TextClipped(0, PrintingWidth(), y, text);
    y += line;
  }
  y += line;
  const std::size_t index = static_cast<std::size_t>(page - 1);
  if (index + 1 < starts.size() && starts[index] < starts[index + 1]) {
    DrawRows(y, FDocument->FTable, layout.Pipes, starts[index], starts[index + 1], false);
    y += line;
  }
  if (index < layout.Pieces.size()) {
    for (const TScheduleDocument::TPiece& piece : layout.Pieces[index]) {
      const TScheduleDocument::TBlock& block = FDocument->FBlocks[piece.Block];
      SetBold(true);
      TextClipped(0, PrintingWidth(), y, piece.First > 0 ? block.Title + QStringLiteral(" (continued)") : block.Title);
      SetBold(false);
      y += line;
      if (block.Table.Rows.empty()) {
        TextClipped(0, PrintingWidth(), y, block.Empty);
        y += line;
      } else {
        DrawRows(y, block.Table, layout.Blocks[piece.Block], piece.First, piece.Last, block.Centred);
      }
      if (piece.Last == block.Table.Rows.size() && !block.Note.isEmpty()) {
        TextClipped(0, PrintingWidth(), y + LineSpacing() / 2, block.Note);
        y += line;
      }
      y += line;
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
