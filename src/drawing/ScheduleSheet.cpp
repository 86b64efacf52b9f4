#include "ScheduleSheet.h"

#include <algorithm>
#include <cmath>

#include "util/Format.h"
#include "Version.h"

namespace tovrane {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr std::size_t RemarksColumn = 10;

}  // namespace

TScheduleDrawer::TScheduleDrawer(const TPageDevice& device, const TDesign& templ, TSheetProject project,
                                 TSchedule schedule)
    : TTovraneDrawer(device, templ, std::move(project)),
      FSchedule(std::move(schedule)),
      FTable(ScheduleSheetTable(FSchedule)),
      FTotals(ScheduleTotalsSheetTable(FSchedule)) {
  Orientation = TPrinterOrientation::poLandscape;
}

std::vector<QString> TScheduleDrawer::WrappedRemarks(std::size_t row) {
  const int width = static_cast<int>(std::lround((FTable.Edges[RemarksColumn + 1] - FTable.Edges[RemarksColumn]) *
                                                 PrintingWidth())) - SpaceWidth();
  std::vector<QString> lines;
  QString line;
  for (const QString& word : Q(FTable.Rows[row].Cells[RemarksColumn]).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && TextWidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  lines.push_back(line);
  return lines;
}

int TScheduleDrawer::RowLines(std::size_t row) { return static_cast<int>(WrappedRemarks(row).size()); }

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
    const std::vector<QString> remarks = WrappedRemarks(r);
    const int height = static_cast<int>(remarks.size()) * line;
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
    for (std::size_t c = 0; c < RemarksColumn; ++c) {
      TextClipped(edge(c) + pad, edge(c + 1) - pad, y + inset, Q(row.Cells[c]));
    }
    int at = y + inset;
    for (const QString& part : remarks) {
      if (at + line > PrintingHeight() - FooterHeight()) break;  // a row taller than a page is cut
      TextClipped(edge(RemarksColumn) + pad, edge(RemarksColumn + 1) - pad, at, part);
      at += line;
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
