// The construction-load graph of one construction vehicle: the earth,
// construction and combined loads on the pipe over the depth of fill, the
// proof load of the selected class, the design's height of fill and the fill
// depths at which the vehicle may (green) or may not (red) cross, shaded up to
// the combined load. One renderer for the screen, the printed sheet and PNG
// images; the figures are the core's (calc/ConstructionGraph.h).
#pragma once

#include <array>
#include <utility>

#include <QColor>
#include <QPainter>
#include <QRect>

#include <string>

#include "DesignSheets.h"
#include "model/Design.h"

namespace tovrane {

enum TGraphColour {
  gcLegend = 0,
  gcGrid,
  gcEarthLoad,
  gcConstLoad,
  gcCombinedLoad,
  gcProofLoad,
  gcFillHeight,
  gcGoodFillRange,
  gcBadFillRange,
};
QColor GetGraphColour(TGraphColour colour);
// The lines of the legend with their names, in order.
const std::array<std::pair<TGraphColour, const char*>, 5>& GraphLineLegend();

// Draws the graph of the design's construction vehicle (by index) over fill
// depths 0.15 m to maxFill into dest, at ppi pixels per inch (text 8 points).
// A white area only, and false, when there is no such vehicle or the area is
// too small for the plot at that resolution.
bool DrawConstructionLoadGraph(QPainter& canvas, const QRect& dest, double ppi, const TDesign& design,
                               std::size_t vehicle, double maxFill);

// The graph as an image of the given size (for the screen and PNG files);
// drawn tells whether the plot was drawn.
QImage ConstructionLoadGraphImage(const TDesign& design, std::size_t vehicle, double maxFill, int width, int height,
                                  double ppi, bool* drawn = nullptr);

// Sheet 5, the construction load graphs: landscape, one page per considered
// construction vehicle (or the one vehicle given), each with the client
// block, the graph and its legend.
class TClgDrawer final : public TTovraneDrawer {
 public:
  TClgDrawer(const TPageDevice& device, const TDesign& design, TSheetProject project);
  // One vehicle only (the graph dialog) over a chosen range; otherwise each
  // considered vehicle over the range beyond the design's height of fill.
  void SetVehicle(std::size_t vehicle, double maxFill);
  int NumberOfPages() override;

 protected:
  void DrawPage(int page) override;

 private:
  bool FOneVehicle = false;
  std::size_t FVehicle = 0;
  double FMaxFill = 0.0;
};

}  // namespace tovrane
