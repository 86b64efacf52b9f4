// The name proposed for the PDF file of a design's sheets.
#include <gtest/gtest.h>

#include "sheets/SummarySheet.h"

namespace tovrane {
namespace {

TEST(SheetsPdfName, TheProjectAndTheDesignNameTheFile) {
  const struct {
    const char* project;
    const char* design;
    const char* name;
  } cases[] = {
      {"/home/eng/Stormwater.ppr", "Culvert A", "Stormwater - Culvert A.pdf"},
      {"/home/eng/Stormwater.ppr", "Culvert B", "Stormwater - Culvert B.pdf"},
      // Only the last extension goes; the folder never shows.
      {"/jobs/2024.07 Main Rd.ppr", "Outlet", "2024.07 Main Rd - Outlet.pdf"},
      // A project not yet saved: the design alone.
      {"", "Culvert A", "Culvert A.pdf"},
      // A design without a name: the project alone; neither: no proposal.
      {"/home/eng/Stormwater.ppr", "  ", "Stormwater.pdf"},
      {"", "", ""},
      // A "/" cannot stand in a file name, control characters are dropped.
      {"/home/eng/Stormwater.ppr", "Ch 0+120/0+180", "Stormwater - Ch 0+120-0+180.pdf"},
      {"/home/eng/Stormwater.ppr", " Tab\there\n ", "Stormwater - Tabhere.pdf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SheetsPdfFileName(c.project, c.design), c.name) << c.project << " | " << c.design;
  }
}

}  // namespace
}  // namespace tovrane
