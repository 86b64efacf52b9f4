// The figures of the construction-load graph of one construction vehicle:
// over fill depths from 0.15 m to the graph's range, the earth load and the
// combined (earth plus vehicle) load on the pipe against the proof load of
// the selected class, with the design's height of fill. The drawing layer
// plots them; the graph's title and the choice of range are here too.
#pragma once

#include <string>
#include <vector>

#include "model/Design.h"

namespace tovrane {

// The graph's ranges of fill (m): 1, 2, 3, 5, 10, 20, 30, 50.
const std::vector<double>& GraphFillRanges();
// The first range beyond the height of fill (to the millimetre); 50 when none is.
double GraphMaxFill(double heightOfFill);

// "%s on a %dmm dia. %s Class %d %s pipe" and the support and bedding factor.
std::string ConstructionGraphTitle(const TDesign& design, const TConstructionVehicle& vehicle);

// "Allowable fill range (m):" for one range, "Allowable fill ranges (m):" for more.
std::string AllowableRangesLabel(std::size_t ranges);

// The considered construction vehicles of a design, by their index.
std::vector<std::size_t> ConsideredConstructionVehicles(const TDesign& design);

struct TGraphSeries {
  double ProofLoad = 0.0;     // of the selected class, kN/m
  double YMax = 0.0;          // top of the load axis, a multiple of 10 kN/m
  double MinFill = 0.15;      // m
  double MaxFill = 0.0;       // m
  double HeightOfFill = 0.0;  // the design's, m
  std::vector<TFillRange> FillRanges;
  // One entry per column: the fill depth and the loads there (kN/m).
  std::vector<double> Fill;
  std::vector<double> Earth;
  std::vector<double> Combined;
};

// The figures for a construction vehicle (by its index in the design) over
// `columns` evenly spaced fill depths from 0.15 m to maxFill. Empty loads
// when the design has no live-load record for the vehicle (not analysed) or
// the vehicle is not in the libraries.
TGraphSeries ConstructionGraphSeries(const TDesign& design, std::size_t vehicle, double maxFill, int columns);

}  // namespace tovrane
