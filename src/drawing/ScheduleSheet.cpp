#include "ScheduleSheet.h"

#include <algorithm>
#include <cmath>

#include "util/Format.h"
#include "Version.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TScheduleDrawer::TScheduleDrawer(const TPageDevice& device, const TDesign& templ, TSheetProject project,
                                 TSchedule schedule)
    : TTovraneDrawer(device, templ, std::move(project)),
      FSchedule(std::move(schedule)),
      FTable(ScheduleSheetTable(FSchedule)),
      FTotals(ScheduleTotalsSheetTable(FSchedule)) {
  Orientation = TPrinterOrientation::poLandscape;
}

// A cell's text in lines of its column's width: broken between words, and
// a word wider than the column (a long pipe name) after a hyphen or an
// underscore where one fits, else between its characters, so that nothing of
// a name is lost at the column's edge. No more lines than a page holds (a
// taller row is cut at the page's foot), so a text of any length costs no
// more than a page of it.
std::vector<QString> TScheduleDrawer::WrappedCell(std::size_t row, std::size_t column) {
  const int width = static_cast<int>(std::lround((FTable.Edges[column + 1] - FTable.Edges[column]) * PrintingWidth())) -
                    SpaceWidth();
  const std::size_t most = static_cast<std::size_t>(std::max(1, PrintingHeight() / std::max(1, Line(9))));
  std::vector<QString> lines;
  QString line;
  const QString text = Q(FTable.Rows[row].Cells[column]);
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

int TScheduleDrawer::RowLines(std::size_t row) {
  std::size_t lines = 1;
  for (std::size_t c = 0; c < FTable.Headings.size(); ++c) lines = std::max(lines, WrappedCell(row, c).size());
  return static_cast<int>(lines);
}

// The header, title, the lines above the table and (on page 1) the client block.
int TScheduleDrawer::TopHeight(int page) {
  int height = HeaderHeight() + TitleHeight() + Line(9) * static_cast<int>(ScheduleSheetLines(FSchedule).size() + 1);
  if (page == 1) height += ClientBlockHeight();
  return height;
}

void TScheduleDrawer::Paginate() {
  if (!FStarts.empty()) return;
  SaveFont();
  SetPoints(9);
  const int line = Line(9);
  const int totals = (static_cast<int>(FTotals.Rows.size()) + 3) * line;  // heading, gap, table
  std::size_t row = 0;
  int page = 1;
  FStarts.push_back(0);
  for (;;) {
    int room = PrintingHeight() - TopHeight(page) - FooterHeight() - line;  // the table's headings
    while (row < FTable.Rows.size()) {
      const int height = RowLines(row) * line;
      if (height > room) break;
      room -= height;
      ++row;
    }
    if (row >= FTable.Rows.size()) {
      FTotalsApart = room < totals;
      break;
    }
    if (row == FStarts.back()) ++row;  // a row taller than a page: on a page of its own, cut
    FStarts.push_back(row);
    ++page;
  }
  FStarts.push_back(FTable.Rows.size());
  RestoreFont();
}

int TScheduleDrawer::NumberOfPages() {
  Paginate();
  return static_cast<int>(FStarts.size()) - 1 + (FTotalsApart ? 1 : 0);
}

void TScheduleDrawer::DrawRows(int& y, std::size_t first, std::size_t last) {
  const int w = PrintingWidth();
  const int line = Line(9);
  const int inset = LineSpacing() / 2;
  const int pad = SpaceWidth() / 2;
  const auto edge = [&](std::size_t i) { return static_cast<int>(std::lround(FTable.Edges[i] * w)); };
  const std::size_t columns = FTable.Headings.size();
  const QPen frame = Canvas().pen();
  const int top = y;
  SetBold(true);
  for (std::size_t c = 0; c < columns; ++c) TextClipped(edge(c) + pad, edge(c + 1) - pad, y + inset, Q(FTable.Headings[c]));
  SetBold(false);
  y += line;
  for (std::size_t r = first; r < last; ++r) {
    const TSheetTable::TRow& row = FTable.Rows[r];
    std::vector<std::vector<QString>> cells;
    std::size_t lines = 1;
    for (std::size_t c = 0; c < columns; ++c) {
      cells.push_back(WrappedCell(r, c));
      lines = std::max(lines, cells.back().size());
    }
    const int height = static_cast<int>(lines) * line;
    SetPenWidth(0.1);
    HorzLine(y, 0, w);
    if (row.Highlighted) {
      if (ColourType() == 1) {
        SetBold(true);
        SetItalic(true);
      } else {
        Canvas().fillRect(QRect(1, y + 1, w - 2, height - 1), QColor(192, 192, 192));
      }
    }
    SetTransparentText(true);
    for (std::size_t c = 0; c < columns; ++c) {
      int at = y + inset;
      for (const QString& part : cells[c]) {
        if (at + line > PrintingHeight() - FooterHeight()) break;  // a row taller than a page is cut
        TextClipped(edge(c) + pad, edge(c + 1) - pad, at, part);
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
  const int pages = NumberOfPages();
  SetPoints(10);
  int y = 0;
  DrawHeader(y, "", QStringLiteral("Page %1 of %2").arg(page).arg(pages), QStringLiteral("Pipe Class Schedule"));
  DrawTitle(y, Q(ScheduleSheetTitle(FSchedule)));
  if (page == 1) DrawClientBlock(y);
  SetPoints(9);
  for (const std::string& text : ScheduleSheetLines(FSchedule)) {
    TextClipped(0, PrintingWidth(), y, Q(text));
    y += Line(9);
  }
  y += Line(9);
  const std::size_t index = static_cast<std::size_t>(page - 1);
  if (index + 1 < FStarts.size() && FStarts[index] < FStarts[index + 1]) {
    DrawRows(y, FStarts[index], FStarts[index + 1]);
    y += Line(9);
  }
  if (page == pages) {
    SetBold(true);
    TextAt(0, y, QStringLiteral("Length of pipe by nominal diameter and class"));
    SetBold(false);
    y += Line(9);
    if (FTotals.Rows.empty()) {
      TextAt(0, y, QStringLiteral("No pipe has a class."));
    } else {
      DrawTable(y, FTotals, std::vector<bool>(FTotals.Headings.size(), true));
    }
  }
  DrawFooter(PrintingHeight() - FooterHeight());
}

std::string WriteSchedulePdf(const TDesign& templ, const TSheetProject& project, const TSchedule& schedule,
                             const std::string& fileName) {
  return WriteSheetsPdf(
      1, [&](int, const TPageDevice& device) { return std::make_unique<TScheduleDrawer>(device, templ, project, schedule); },
      StrFormat("%s - Pipe Class Schedule - %s", version::ProductName, schedule.Template.c_str()), fileName);
}

}  // namespace tovrane
