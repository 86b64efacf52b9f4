/*
 * Builds the data for a graph of earth and combined construction loads against fill for one
 * construction vehicle, with the fill axis range, the title and label text, and the list of
 * considered vehicles. ConstructionGraphSeries copies the design and runs CombinedFillAndLoad on
 * the copy at each sampled fill, with copies of the vehicle's live and earth load records. The y
 * axis runs 10% above the larger of the proof load and the shallow-fill peak, rounded up to tens.
 */
#include "calc/ConstructionGraph.h"

#include <algorithm>
#include <cmath>

#include "calc/Calc.h"
#include "model/DesignTypes.h"
#include "vlib/VLibException.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

constexpr double GraphMinFill = 0.15;

}  // namespace

const std::vector<double>& GraphFillRanges() {
  static const std::vector<double> ranges = {1, 2, 3, 5, 10, 20, 30, 50};
  return ranges;
}

// The first range strictly above the fill, e.g. 4.0 gives 5 and 5.0 gives 10; beyond 50 the axis
// stays at 50.
double GraphMaxFill(double heightOfFill) {
  for (double range : GraphFillRanges()) {
    if (CompareAtPrecision(range, heightOfFill, 0.001) > 0) return range;
  }
  return GraphFillRanges().back();
}

std::string ConstructionGraphTitle(const TDesign& design, const TConstructionVehicle& vehicle) {
  const TDesignData& d = design.Data();
  const std::string title =
      StrFormat("%s on a %dmm dia. %s Class %d %s pipe", vehicle.Id().c_str(), d.NominalDiameter(),
                std::string(NameOfCode(JointTypes, d.JointType())).c_str(), PipeClassOfCode(d.StPipeLoadClass()),
                std::string(NameOfCode(PipeApplicationNames, d.PipeApplication())).c_str());
  if (d.InstallationCondition() == ConditionCode::JackingPipe) {
    return StrFormat("%s (BF = %.1f)", title.c_str(), d.StBeddingFactor());
  }
  return StrFormat("%s with %s support (BF = %.1f)", title.c_str(), std::string(NameOfCode(SupportTypes, d.StSupportType())).c_str(),
                   d.StBeddingFactor());
}

std::string AllowableRangesLabel(std::size_t ranges) {
  return ranges == 1 ? "Allowable fill range (m):" : "Allowable fill ranges (m):";
}

std::vector<std::size_t> ConsideredConstructionVehicles(const TDesign& design) {
  std::vector<std::size_t> considered;
  for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
    if (design.ConstructionVehicle(i).Consider()) considered.push_back(i);
  }
  return considered;
}

TGraphSeries ConstructionGraphSeries(const TDesign& source, std::size_t vehicleIndex, double maxFill, int columns) {
  TGraphSeries s;
  const TDesignData& d = source.Data();
  const TCalculator& calc = TCalculator::GetInstance();
  s.ProofLoad = calc.CrackLoad(d.NominalDiameter(), d.StPipeLoadClass());
  // At least 0.16 m, so the fill span over the 0.15 m start is never zero.
  s.MaxFill = std::max(maxFill, GraphMinFill + 0.01);
  s.HeightOfFill = d.HeightOfFill();
  if (vehicleIndex >= source.NumConstructionVehicles()) return s;
  const TConstructionVehicle& vehicle = source.ConstructionVehicle(vehicleIndex);
  s.FillRanges = vehicle.FillRanges();
  const std::size_t vehicles = source.NumConstructionVehicles();
  // Without the vehicle records only the axes are returned, e.g. proof load 95 gives ceil(10.45) ×
  // 10 = 110.
  if (source.NumLiveLoads() < vehicles || source.NumEarthLoads() < vehicleIndex + 2) {
    s.YMax = std::ceil(s.ProofLoad * 1.1 / 10.0) * 10.0;
    return s;
  }
  // The calculator works on a design of its own (it notes which condition controls).
  TDesign design = source;
  // The construction vehicles' live loads are the last entries of the list, and a vehicle's earth
  // load sits one index past its vehicle index.
  TLiveLoad live = design.LiveLoad(design.NumLiveLoads() - vehicles + vehicleIndex);
  TEarthLoad earth = design.EarthLoad(vehicleIndex + 1);
  const auto loadsAt = [&](double fill, double& tcEl, double& tcCl) {
    calc.CombinedFillAndLoad(design, earth, live, fill, vehicle.Impact(), vehicle.ImpactFactor(), tcEl, tcCl);
  };
  try {
    // The peak of the combined load at shallow fill, 0.15 to 0.60 m.
    double peak = 0.0;
    for (int step = 0; step <= 9; ++step) {
      // Fills 0.15, 0.20, up to 0.60 m.
      const double fill = RoundToStep(GraphMinFill + 0.05 * step, 0.001);
      double tcEl = 0.0, tcCl = 0.0;
      loadsAt(fill, tcEl, tcCl);
      // Non-finite loads are skipped, and only a rise of more than 0.1 lifts the peak.
      if (std::isfinite(tcCl) && CompareAtPrecision(tcCl, peak, 0.1) > 0) peak = tcCl;
    }
    s.YMax = std::ceil(std::max(peak, s.ProofLoad) * 1.1 / 10.0) * 10.0;
    // At least two columns, so n - 1 is never zero and both ends are sampled.
    const int n = std::clamp(columns, 2, 100000);
    s.Fill.reserve(static_cast<std::size_t>(n));
    s.Earth.reserve(static_cast<std::size_t>(n));
    s.Combined.reserve(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
      // Evenly spaced from 0.15 m to MaxFill inclusive.
      const double fill = GraphMinFill + (s.MaxFill - GraphMinFill) * c / (n - 1);
      double tcEl = 0.0, tcCl = 0.0;
      loadsAt(fill, tcEl, tcCl);
      s.Fill.push_back(fill);
      s.Earth.push_back(tcEl);
      s.Combined.push_back(tcCl);
    }
  } catch (const EVLibException&) {
    // A vehicle the libraries do not know: the axes without curves.
    s.Fill.clear();
    // Partly filled curves are dropped and the axis is set from the proof load alone.
    s.Earth.clear();
    s.Combined.clear();
    s.YMax = std::ceil(s.ProofLoad * 1.1 / 10.0) * 10.0;
  }
  return s;
}

}  // namespace tovrane
