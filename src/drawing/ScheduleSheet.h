// The printed pipe class schedule of a network: landscape sheets in the
// program's frame (header, client block, footer, page x of y), the table of
// pipes over as many pages as it needs and the totals on the last. The
// texts are the core's (network/Schedule.h).
#pragma once

#include <vector>

#include "DesignSheets.h"
#include "network/Schedule.h"

namespace tovrane {

class TScheduleDrawer final : public TTovraneDrawer {
 public:
  // The template design, of whose project the client block speaks.
  TScheduleDrawer(const TPageDevice& device, const TDesign& templ, TSheetProject project, TSchedule schedule);
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  void Paginate();
  int RowLines(std::size_t row);
  std::vector<QString> WrappedCell(std::size_t row, std::size_t column);
  void DrawRows(int& y, std::size_t first, std::size_t last);
  int TopHeight(int page);

  TSchedule FSchedule;
  TSheetTable FTable;
  TSheetTable FTotals;
  std::vector<std::size_t> FStarts;  // the first row of each page, and one past the last row at the end
  bool FTotalsApart = false;         // the totals on a page of their own
};

// Writes the printed schedule as a PDF file (A4 landscape, 600 ppi): empty on
// success, else the reason.
std::string WriteSchedulePdf(const TDesign& templ, const TSheetProject& project, const TSchedule& schedule,
                             const std::string& fileName);

}  // namespace tovrane
