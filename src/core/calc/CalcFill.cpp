// Fill heights over which a construction vehicle may cross the pipe: the
// required test loads at a trial fill, and the searches for the limits.
#include <algorithm>
#include <cmath>

#include "calc/Calc.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

// Upper end of the bisection in MaximumFillForPipe and the cap on any fill returned by
// MaximumFillWithLoadForPipe.
constexpr double MaximumSearchFill = 50.0;  // m
// Construction vehicles never get an impact factor above 1.1, whatever the impact rule gives.
constexpr double ConstructionImpactCap = 1.1;

// Trial fills are kept on a 0.001 m grid so repeated stepping does not drift.
double R(double v) { return RoundToStep(v, 0.001); }
bool IsZero(double f) { return CompareAtPrecision(f, 0.0, 0.001) == 0; }

// The pipe of the construction class carries earth and vehicle at fill f.
bool FillPasses(const TCalculator& calc, TDesign& design, TEarthLoad& earthLoad, TLiveLoad& liveLoad, double f,
                int impact, double impactFactor) {
  // Passing means the combined construction load tcCl is at most the proof load of the
  // construction pipe class, compared at 0.001.
  const double p = calc.CrackLoad(design.Data().NominalDiameter(), design.Data().StPipeLoadClass());
  double tcEl = 0.0;
  double tcCl = 0.0;
  calc.CombinedFillAndLoad(design, earthLoad, liveLoad, f, impact, impactFactor, tcEl, tcCl);
  return CompareAtPrecision(tcCl, p, 0.001) <= 0;
}

}  // namespace

// Writes into earthLoad and liveLoad as a side effect: the earth load record at this fill, then
// the impact and line loads of the vehicle. tcEl is the earth load over the construction bedding
// factor.
void TCalculator::CombinedFillAndLoad(TDesign& aDesign, TEarthLoad& earthLoad, TLiveLoad& liveLoad, double fill,
                                      int impact, double impactFactor, double& tcEl, double& tcCl) const {
  const TDesignData& d = aDesign.Data();
  DetermineEarthLoad(aDesign, fill, earthLoad);
  tcEl = earthLoad.Wg() / d.StBeddingFactor();
  const int type = liveLoad.LcType();
  // Load case type 0 carries no vehicle, so the combined load is the earth load alone.
  if (type == 0) {
    tcCl = tcEl;
    return;
  }
  const int index = type - LcTypeCode::FirstConstructionVehicle;
  // Only the first nine construction vehicle codes get an id for the impact rule; any other code
  // passes an empty id.
  const std::string id = index >= 0 && index <= 8 ? LoadCaseVehicle(aDesign, type) : std::string();
  // Example: AS/NZS 3725 at 0.5 m of fill gives 1 + 0.4 - 0.075 = 1.325, which the cap cuts to
  // 1.1.
  liveLoad.SetImpact(std::min(ImpactFor(impact, impactFactor, fill, id), ConstructionImpactCap));
  DetermineLiveLoad(aDesign, liveLoad, fill, d.ConstructionDistribution() == DistributionCode::DoNotDistribute,
                    d.OutsideDiameter(), false, 0.0, 0.0, d.PipelineOrientation());
  // The live line load is divided by the live load bedding factor (1.0 or 1.5), the earth part is
  // added, and the sum is scaled by the larger internal pressure ratio.
  tcCl = (liveLoad.TotalWq() / LiveLoadBeddingFactor(d.StBeddingFactor()) + tcEl) * DesignPressureRatio(d);
}

// Bisects fill between 0 and 50 m for the earth load alone that equals the proof load; only tcEl
// is compared. If even 50 m stays under the proof load, lower climbs toward 50 and about 50 is
// returned.
double TCalculator::MaximumFillForPipe(TDesign& aDesign) const {
  const double p = CrackLoad(aDesign.Data().NominalDiameter(), aDesign.Data().StPipeLoadClass());
  double lower = 0.0;
  double upper = MaximumSearchFill;
  double f = 0.0;
  while (true) {
    f = (lower + upper) / 2.0;
    TEarthLoad earth;
    TLiveLoad none;
    double tcEl = 0.0;
    double tcCl = 0.0;
    CombinedFillAndLoad(aDesign, earth, none, f, 0, 0.0, tcEl, tcCl);
    const double diff = p - tcEl;
    // A non-finite earth load stops the search at the current trial.
    if (std::fabs(diff) < 0.001 || !std::isfinite(diff)) {
      break;
    }
    if (diff > 0.0) {
      lower = f;
    } else {
      upper = f;
    }
    if (CompareAtPrecision(upper - lower, 0.0, 0.001) == 0) {
      break;
    }
  }
  return R(f);
}

double TCalculator::MaximumFillWithLoadForPipe(TDesign& aDesign, TEarthLoad& earthLoad, TLiveLoad& liveLoad,
                                               double startingFill, int impact, double impactFactor) const {
  auto passes = [&](double f) { return FillPasses(*this, aDesign, earthLoad, liveLoad, f, impact, impactFactor); };
  double step = 0.05;
  int refinements = 0;
  double f = std::max(R(TruncToStep(startingFill, 0.001) - 0.05), 0.0);
  bool failed = false;
  while (true) {
    // Descends by the current step until a fill passes; then refines twice, from 0.05 to 0.01 to
    // 0.001. Example from 3.0 with passing up to 2.837: 2.95, 2.90, 2.85 fail, 2.80 passes; 2.84
    // fails, 2.83 passes; 2.839 and 2.838 fail, 2.837 passes; 2.838 is returned.
    if (!passes(f)) {
      if (IsZero(f)) {
        failed = true;
        break;
      }
      f = std::max(R(f - step), 0.0);
      continue;
    }
    if (refinements < 2) {
      ++refinements;
      // g is the trial just above, which failed or is the starting bound, so the result never
      // exceeds the truncated starting fill.
      const double g = std::min(R(f + step), MaximumSearchFill);
      step = refinements == 1 ? 0.01 : 0.001;
      f = R(g - step);
      continue;
    }
    f = std::min(R(f + step), MaximumSearchFill);
    break;
  }
  if (failed) {
    passes(0.0);  // leave the working records at no fill
    return -1.0;
  }
  return f;
}

double TCalculator::MinimumFillWithLoadForPipe(TDesign& aDesign, TEarthLoad& earthLoad, TLiveLoad& liveLoad,
                                               double startingFill, int impact, double impactFactor) const {
  auto passes = [&](double f) { return FillPasses(*this, aDesign, earthLoad, liveLoad, f, impact, impactFactor); };
  double step = 0.05;
  int refinements = 0;
  double f = std::max(R(startingFill - 0.05), 0.0);
  while (true) {
    if (passes(f)) {
      if (IsZero(f)) {
        break;
      }
      f = std::max(R(f - step), 0.0);
      continue;
    }
    if (refinements < 2) {
      ++refinements;
      const double g = R(f + step);
      step = refinements == 1 ? 0.01 : 0.001;
      f = R(g - step);
      continue;
    }
    // Capped at the starting fill, which is not itself tested.
    f = std::min(R(f + step), startingFill);
    break;
  }
  return f;
}

}  // namespace tovrane
