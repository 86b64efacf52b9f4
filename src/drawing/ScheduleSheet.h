// The printed pipe class schedule of a network: landscape sheets in the
// program's frame (header, client block, footer, page x of y), the table of
// pipes over as many pages as it needs, what an engineer signing it needs to
// see (level checks, construction vehicles' least covers, the network file and
// the templates' inputs), and the totals with the sign-off block on the last.
// The texts are the core's (network/Schedule.h, network/ScheduleTrace.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "DesignSheets.h"
#include "network/Schedule.h"

namespace tovrane {

// What every page of one printed schedule shares: the schedule itself, its
// table, the blocks after it and its texts, made once, and the rows laid out
// on the pages of a device (each cell's text in the lines of its column, and
// what each page holds), worked out by the first page drawn for that device.
// A page drawn for a device of other measures (page, margins or resolution)
// lays the rows out anew; the layouts of the last few devices are kept, so
// that the preview and the printer each keep theirs. Drawn on one thread.
//
// After the pipes come the blocks: the level checks, the construction
// vehicles' least covers, the network file read, the templates' inputs, then
// the totals and the sign-off together on the last page. A block's table that
// does not fit goes on over the next page under its title and headings again.
class TScheduleDocument {
 public:
  // `printed`: the time the sign-off block says it was printed (seconds since
  // 1970, UTC); by default, when the document is made.
  explicit TScheduleDocument(std::shared_ptr<const TSchedule> schedule);  // not null
  TScheduleDocument(std::shared_ptr<const TSchedule> schedule, std::int64_t printed);
  const TSchedule& Schedule() const { return *FSchedule; }

 private:
  friend class TScheduleDrawer;

  // What the layout depends on: the usable area of the page and the
  // resolution (the fonts' sizes in pixels follow it).
  struct TMeasures {
    int PpiX = 0, PpiY = 0, Width = 0, Height = 0;
    bool operator==(const TMeasures&) const = default;
  };
  // A table's cells in the lines of their columns: those of row r, column c
  // run from CellStarts[r * Columns + c] to the next start.
  struct TWrapped {
    std::size_t Columns = 0;
    std::vector<QString> Lines;
    std::vector<std::size_t> CellStarts;
    std::vector<std::size_t> RowLines;  // the lines of each row (its tallest cell, at least the block's least)
  };
  // A table under its title after the pipes.
  struct TBlock {
    QString Title;
    TSheetTable Table;
    QString Empty;             // said instead of the table when it has no rows
    QString Note;              // a line under the table
    std::size_t RowLines = 1;  // the least lines of a row
    bool Centred = false;      // cells centred in their columns
    bool KeepWhole = false;    // never split over two pages (when it fits one)
    bool KeepWithNext = false; // on the page of the block after it (when both fit one)
  };
  // What a page holds of a block: its rows first to last (none for a block
  // without rows), continued from the page before when first > 0.
  struct TPiece {
    std::size_t Block = 0;
    std::size_t First = 0, Last = 0;
  };
  struct TLayout {
    TMeasures Measures;
    TWrapped Pipes;
    std::vector<std::size_t> Starts;  // the first row of each page, and one past the last row at the end
    std::vector<TWrapped> Blocks;
    std::vector<std::vector<TPiece>> Pieces;  // page by page (from the first), what each holds of the blocks
  };
  static constexpr std::size_t KeptLayouts = 3;

  std::shared_ptr<const TSchedule> FSchedule;
  TSheetTable FTable;
  QString FTitle;
  std::vector<QString> FLines;  // the lines above the table
  std::vector<TBlock> FBlocks;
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
  using TWrapped = TScheduleDocument::TWrapped;
  // The document's layout for this device, made when none is kept.
  const TLayout& Layout();
  std::shared_ptr<const TLayout> MakeLayout(const TScheduleDocument::TMeasures& measures);
  TWrapped Wrap(const TSheetTable& table, std::size_t leastLines, std::size_t most);
  void PlaceBlocks(TLayout& layout, int room, int page);
  std::vector<QString> WrappedCell(const QString& text, int width, std::size_t most);
  void DrawRows(int& y, const TSheetTable& table, const TWrapped& wrapped, std::size_t first, std::size_t last,
                bool centred);
  int TopHeight(int page);

  std::shared_ptr<TScheduleDocument> FDocument;
  std::shared_ptr<const TLayout> FLayout;
};

// Writes the printed schedule as a PDF file (A4 landscape, 600 ppi): empty on
// success, else the reason.
std::string WriteSchedulePdf(const TDesign& templ, const TSheetProject& project,
                             std::shared_ptr<const TSchedule> schedule, const std::string& fileName);

}  // namespace tovrane
