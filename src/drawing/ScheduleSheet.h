// The printed pipe class schedule of a network: landscape sheets in the
// program's frame (header, client block, footer, page x of y), the table of
// pipes over as many pages as it needs and the totals on the last. The
// texts are the core's (network/Schedule.h).
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "DesignSheets.h"
#include "network/Schedule.h"

namespace tovrane {

// What every page of one printed schedule shares: the schedule itself, its
// table, totals and texts, made once, and the rows laid out on the pages of a
// device (each cell's text in the lines of its column, and the first row of
// each page), worked out by the first page drawn for that device. A page
// drawn for a device of other measures (page, margins or resolution) lays
// the rows out anew; the layouts of the last few devices are kept, so that
// the preview and the printer each keep theirs. Drawn on one thread.
class TScheduleDocument {
 public:
  explicit TScheduleDocument(std::shared_ptr<const TSchedule> schedule);  // not null
  const TSchedule& Schedule() const { return *FSchedule; }

 private:
  friend class TScheduleDrawer;

  // What the layout depends on: the usable area of the page and the
  // resolution (the fonts' sizes in pixels follow it).
  struct TMeasures {
    int PpiX = 0, PpiY = 0, Width = 0, Height = 0;
    bool operator==(const TMeasures&) const = default;
  };
  struct TLayout {
    TMeasures Measures;
    std::size_t Columns = 0;
    // The lines of each cell, row by row and column by column: those of row
    // r, column c run from CellStarts[r * Columns + c] to the next start.
    std::vector<QString> Lines;
    std::vector<std::size_t> CellStarts;
    std::vector<std::size_t> RowLines;  // the lines of each row (its tallest cell)
    std::vector<std::size_t> Starts;    // the first row of each page, and one past the last row at the end
    bool TotalsApart = false;           // the totals on a page of their own
  };
  static constexpr std::size_t KeptLayouts = 3;

  std::shared_ptr<const TSchedule> FSchedule;
  TSheetTable FTable;
  TSheetTable FTotals;
  QString FTitle;
  std::vector<QString> FLines;  // the lines above the table
  std::vector<std::shared_ptr<const TLayout>> FLayouts;  // the latest last
};

class TScheduleDrawer final : public TTovraneDrawer {
 public:
  // The template design, of whose project the client block speaks; the
  // document shared by the drawers of every page.
  TScheduleDrawer(const TPageDevice& device, const TDesign& templ, TSheetProject project,
                  std::shared_ptr<TScheduleDocument> document);
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  using TLayout = TScheduleDocument::TLayout;
  // The document's layout for this device, made when none is kept.
  const TLayout& Layout();
  std::shared_ptr<const TLayout> MakeLayout(const TScheduleDocument::TMeasures& measures);
  std::vector<QString> WrappedCell(const QString& text, int width, std::size_t most);
  void DrawRows(int& y, std::size_t first, std::size_t last);
  int TopHeight(int page);

  std::shared_ptr<TScheduleDocument> FDocument;
  std::shared_ptr<const TLayout> FLayout;
};

// Writes the printed schedule as a PDF file (A4 landscape, 600 ppi): empty on
// success, else the reason.
std::string WriteSchedulePdf(const TDesign& templ, const TSheetProject& project,
                             std::shared_ptr<const TSchedule> schedule, const std::string& fileName);

}  // namespace tovrane
