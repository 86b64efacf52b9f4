// The printed long section of a run of scheduled pipes: landscape sheets in
// the program's frame (header, client block on the first, footer, page x of
// y), the profile at a horizontal and a vertical scale (ground, pipe invert
// and obvert filled in the colour of its class, structures as bars with their
// names, the class each stretch needs in a strip below) and the data band:
// chainage, ground, invert and cover at each structure and each pipe's label.
// A run longer than a sheet goes on over the next, each sheet beginning at
// the chainage where the one before ends. The figures are the core's
// (network/LongSection.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DesignSheets.h"
#include "network/LongSection.h"
#include "network/Schedule.h"

namespace tovrane {

class TLongSectionDrawer final : public TTovraneDrawer {
 public:
  // The template design, of whose project the client block speaks; the
  // schedule the run is of (for its rows' colours) and the run.
  TLongSectionDrawer(const TPageDevice& device, const TDesign& templ, TSheetProject project,
                     std::shared_ptr<const TSchedule> schedule, std::shared_ptr<const TLongSection> section,
                     TLongSectionScales scales = {});
  int NumberOfPages() override;
  // The scales the sheets are drawn at (those given, else those chosen).
  TLongSectionScales Scales();

 protected:
  void DrawPage(int page) override;

 private:
  // The sheet's frame in device pixels and the run laid on the sheets.
  struct TLayout {
    int Left = 0, Right = 0;           // of the profile and the band
    int ProfileBottom = 0;             // (its top follows the heading of each sheet)
    int BandTop = 0;
    int NamesHeight = 0;               // above the profile, for the structures' names written upwards
    // The band's rows, top down: the class strip, the pipes' labels, the
    // chainage, ground level, invert level and cover.
    int Rows[6] = {};
    TLongSectionScales Scales;
    double SheetLength = 1.0;          // m of chainage per sheet
    int Pages = 1;
    std::vector<double> Datums;        // the level at the profile's foot, per sheet
    std::vector<bool> Cut;             // the levels of the sheet do not fit at the vertical scale
  };
  const TLayout& Layout();
  int TopHeight(int page);
  double PixelsPerMetre(int scale, bool vertical) const;
  // The chainages a sheet shows and the pipes that reach into them (the first and one past the last).
  struct TSheetSpan {
    double From = 0.0, To = 0.0;
    std::pair<std::size_t, std::size_t> Pipes;
  };
  TSheetSpan Span(int page);
  void DrawProfile(int page);
  void DrawBand(int page);

  std::shared_ptr<const TSchedule> FSchedule;
  std::shared_ptr<const TLongSection> FSection;
  TLongSectionScales FAsked;
  std::unique_ptr<TLayout> FLayout;
  std::vector<std::string> FNotes;  // of the page drawn: what was thinned out
};

// Writes the long section as a PDF file (A4 landscape, 600 ppi): empty on
// success, else the reason.
std::string WriteLongSectionPdf(const TDesign& templ, const TSheetProject& project,
                                std::shared_ptr<const TSchedule> schedule, const TLongSection& section,
                                TLongSectionScales scales, const std::string& fileName);

}  // namespace tovrane
