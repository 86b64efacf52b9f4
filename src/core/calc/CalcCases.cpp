// Load cases, the governing case and the pipe load class.
#include <algorithm>
#include <array>
#include <limits>

#include "calc/Calc.h"
#include "util/Rounding.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// One row of the proof-load table. Class code c (1-6) reads Loads[c - 1], so code 1 is class 2 and
// code 6 is class 10.
struct TProofLoadRow {
  int NominalDiameter;
  std::array<double, 6> Loads;  // classes 2, 3, 4, 6, 8, 10; 0 where the class is not made
};

// Proof (test crack) loads, kN/m.
constexpr std::array<TProofLoadRow, 25> ProofLoads = {{
    {100, {13, 20, 26, 0, 0, 0}},         {150, {13, 20, 26, 0, 0, 0}},
    {225, {14, 21, 28, 0, 0, 0}},         {300, {15, 23, 30, 45, 60, 75}},
    {375, {17, 26, 34, 51, 68, 85}},      {450, {20, 30, 40, 60, 80, 100}},
    {525, {23, 35, 46, 69, 92, 115}},     {600, {26, 39, 52, 78, 104, 130}},
    {750, {32, 48, 64, 96, 128, 160}},    {900, {37, 56, 74, 111, 148, 185}},
    {1050, {42, 63, 84, 126, 168, 210}},  {1200, {46, 69, 92, 138, 184, 230}},
    {1350, {50, 75, 100, 150, 200, 250}}, {1500, {54, 81, 108, 162, 216, 270}},
    {1650, {58, 87, 116, 174, 232, 290}}, {1800, {62, 93, 124, 186, 248, 310}},
    {1950, {66, 99, 132, 198, 264, 330}}, {2100, {70, 105, 140, 210, 280, 350}},
    {2400, {78, 117, 156, 234, 312, 390}}, {2700, {86, 129, 172, 258, 344, 430}},
    {3000, {94, 141, 188, 282, 376, 470}}, {3300, {102, 153, 204, 0, 0, 0}},
    {3600, {110, 165, 220, 0, 0, 0}},     {3900, {118, 177, 236, 0, 0, 0}},
    {4200, {126, 189, 252, 0, 0, 0}},
}};

// Proof load of class code 1-6 at a nominal diameter, interpolated between tabled diameters.
double ProofLoad(int nominalDiameter, int loadClass) {
  // Clamping to the first and last tabled diameters keeps the search below inside the table,
  // because the 4200 row always satisfies NominalDiameter >= dn. Class codes outside 1-6 fall to
  // the nearest end.
  const int dn = std::clamp(nominalDiameter, 100, 4200);
  const auto c = static_cast<std::size_t>(std::clamp(loadClass, 1, 6) - 1);
  // Finds the first row whose diameter is not below dn. Since dn >= 100, a row past the first is
  // reached only when dn lies strictly between two tabled diameters, so row - 1 is valid.
  std::size_t row = 0;
  while (ProofLoads[row].NominalDiameter < dn) {
    ++row;
  }
  if (ProofLoads[row].NominalDiameter == dn) {
    return ProofLoads[row].Loads[c];
  }
  const TProofLoadRow& before = ProofLoads[row - 1];
  const TProofLoadRow& after = ProofLoads[row];
  // Linear interpolation. For example, dn 1000 at class code 1 lies between 900 (37) and 1050
  // (42): 37 + 5 x 100 / 150 = 40.33, which RoundUpToStep then takes to a 0.1 step.
  const double v = before.Loads[c] + (after.Loads[c] - before.Loads[c]) * (dn - before.NominalDiameter) /
                                         static_cast<double>(after.NominalDiameter - before.NominalDiameter);
  return RoundUpToStep(v, 0.1);
}

}  // namespace

// The clamping and interpolation of ProofLoad apply here too, so a diameter beyond the table gets
// the load at its end.
double TCalculator::CrackLoad(int nominalDiameter, int loadClass) const {
  return ProofLoad(nominalDiameter, loadClass);
}

// Tries class codes in rising order and returns the first whose proof load carries the test load
// within 0.1. For example, dn 600 with 40 kN/m skips 26 and 39 and returns 3 (52). The first zero
// load stops the search at the code before it, as at dn 3300 for code 4.
int TCalculator::MinLoadClass(int nominalDiameter, double testLoad) const {
  for (int i = 1; i <= 6; ++i) {
    const double c = ProofLoad(nominalDiameter, i);
    if (CompareAtPrecision(c, 0.0, 0.1) == 0) {
      return i - 1;  // the class is not made at this diameter: the highest made
    }
    if (CompareAtPrecision(testLoad, c, 0.1) <= 0) {
      return i;
    }
  }
  return 6;
}

// Earth load 0 must already be determined, because every case takes its earth load from it. Dead
// loads are divided by the bedding factor, and live loads by the live-load bedding factor.
void TCalculator::LoadCaseSummary(TDesign& aDesign, bool /*includeConstructionVehicles*/) const {
  const TDesignData& d = aDesign.Data();
  const double bf = d.BeddingFactor();
  const double lbf = LiveLoadBeddingFactor(bf);
  const double ratio = DesignPressureRatio(d);
  const double w = d.WeightOfInternalWater() ? d.InternalWater() / bf : 0.0;
  const double wg0 = aDesign.EarthLoad(0).Wg() / bf;
  const double eh = d.EffectiveHeightOfFill();
  const int dn = d.NominalDiameter();

  aDesign.ClearLoadCases();
  // Slots sit at fixed positions: 0 earth, 1 uniform surcharge, 2 point load, then standard
  // vehicles, railway and other vehicles. next advances past a slot even when its case is not set,
  // so each type keeps its index.
  const std::size_t count = aDesign.NumLiveLoads() + 2;
  for (std::size_t i = 0; i < count; ++i) {
    aDesign.AddLoadCase(TLoadCase());
  }
  std::size_t next = 0;
  // Tc adds the live load only for live cases and the internal water always, then scales by the
  // pressure ratio. For example, (30 + 10 + 5) x 1.2 = 54. The class is chosen from this unrounded
  // Tc.
  auto setCase = [&](std::size_t index, int type, bool passing, double fill, double wg, double wq, bool live) {
    TLoadCase& lc = aDesign.LoadCase(index);
    lc.SetLcType(type);
    lc.SetPassing(passing);
    lc.SetFillHeight(fill);
    lc.SetWg(wg);
    lc.SetWq(wq);
    lc.SetWw(w);
    lc.SetTc(((live ? wg + wq : wg) + w) * ratio);
    lc.SetTovrane(MinLoadClass(dn, lc.Tc()));
  };
  // Each call fills the current slot and moves next to the following one.
  auto vehicleCase = [&](int type, bool passing, double fill) {
    setCase(next++, type, passing, fill, wg0, GetLiveLoad(aDesign, type, passing) / lbf, true);
  };

  setCase(next++, LcTypeCode::Earth, false, eh, wg0, 0.0, false);
  if (d.UniformSurchargeLoad().Consider()) {
    // The surcharge is a dead load added to the earth load. Slot 1 is passed over by the increment
    // below whether or not it is set.
    setCase(next, LcTypeCode::UniformSurcharge, false, eh, wg0 + d.UniformSurcharge() / bf, 0.0, false);
  }
  ++next;
  if (d.PointLoad().Consider()) {
    const double point = GetLiveLoad(aDesign, LcTypeCode::PointLoad, false);
    // A point load treated as live goes into Wq over the live-load bedding factor; otherwise it is
    // added to Wg over the bedding factor.
    if (d.PointLoad().TreatAs() == TreatAsCode::LiveLoad) {
      setCase(next, LcTypeCode::PointLoad, false, eh, wg0, point / lbf, true);
    } else {
      setCase(next, LcTypeCode::PointLoad, false, eh, wg0 + point / bf, 0.0, false);
    }
  }
  ++next;
  // A considered vehicle takes one slot, plus a second for its passing case. A vehicle not
  // considered moves next on by one.
  for (const TStandardVehicle& v : aDesign.GetStandardVehicleList()) {
    if (!v.Consider()) {
      ++next;
      continue;
    }
    const int type = LcTypeOfId(v.Id());
    const bool known = type >= LcTypeCode::FirstStandardVehicle && type <= LcTypeCode::Ho;
    if (known) {
      vehicleCase(type, false, eh);
    } else {
      ++next;
    }
    if (v.Passing()) {
      if (known) {
        vehicleCase(type, true, eh);
      } else {
        ++next;
      }
    }
  }
  const TRailwayVehicle& railway = d.RailwayLoad();
  if (railway.Consider()) {
    const int type = LcTypeOfId(railway.Id());
    if (IsRailwayLcType(type)) {
      // The railway case uses the design's height of fill rather than the effective height used by
      // the other cases.
      vehicleCase(type, false, d.HeightOfFill());
    } else {
      ++next;
    }
  } else {
    ++next;
  }
  for (std::size_t i = 0; i < aDesign.NumOtherVehicles(); ++i) {
    if (aDesign.OtherVehicle(i).Consider()) {
      // Other vehicle i takes load-case type FirstOtherVehicle + i.
      vehicleCase(LcTypeCode::FirstOtherVehicle + static_cast<int>(i), false, eh);
    } else {
      ++next;
    }
  }
  // The construction vehicles' cases stay unused: their loads are judged by
  // the fill ranges, not by the in-service class.

  for (std::size_t i = 0; i < aDesign.NumLoadCases(); ++i) {
    TLoadCase& lc = aDesign.LoadCase(i);
    // Slots whose type is still 0 were never set and are skipped. Rounding comes after Tc and the
    // class are found, so the shown sums may differ from Tc in the last digit.
    if (lc.LcType() == 0) {
      continue;
    }
    lc.SetFillHeight(RoundToStep(lc.FillHeight(), 0.001));
    lc.SetWg(RoundToStep(lc.Wg(), 0.1));
    lc.SetWq(RoundToStep(lc.Wq(), 0.1));
    lc.SetWw(RoundToStep(lc.Ww(), 0.1));
    lc.SetTc(RoundToStep(lc.Tc(), 0.1));
  }
}

// Ties keep the earlier index because the comparison is strict. With no set case, or no cases at
// all, the result is index 0.
int TCalculator::FindWorstLoadCase(const TDesign& aDesign) const {
  int worst = -1;
  for (std::size_t i = 0; i < aDesign.NumLoadCases(); ++i) {
    const TLoadCase& lc = aDesign.LoadCase(i);
    if (lc.LcType() != 0 && (worst < 0 || lc.Tc() > aDesign.LoadCase(static_cast<std::size_t>(worst)).Tc())) {
      worst = static_cast<int>(i);
    }
  }
  return worst < 0 ? 0 : worst;
}

void TCalculator::PipeDesign(TDesign& aDesign) const {
  TDesignData& d = aDesign.Data();
  const int worstIndex = FindWorstLoadCase(aDesign);
  // The worst index is stored even when there are no cases; the return below then leaves the
  // texts, class and stress untouched.
  d.SetWorstLoadCase(worstIndex);
  const TInternalPressureLoad& gravity = d.GravityPipelinePressureLoad();
  const TInternalPressureLoad& pumped = d.PumpedPipelinePressureLoad();
  // This choice only decides whether the text reads Tcp with the ratio shown; the ratio is already
  // inside each case's Tc.
  const bool pressureCase =
      d.PipeApplication() == PipeApplicationCode::Pressure && (gravity.Consider() || pumped.Consider());
  const double ratio = DesignPressureRatio(d);
  if (aDesign.NumLoadCases() == 0) {
    return;
  }
  const TLoadCase& lc = aDesign.LoadCase(static_cast<std::size_t>(worstIndex));
  const int type = lc.LcType();
  const bool wiw = d.WeightOfInternalWater();
  const std::string earth(LcTypeName(LcTypeCode::Earth));
  const std::string water(LcTypeName(LcTypeCode::InternalWater));
  const std::string name(LcTypeName(type));
  const double wg = lc.Wg(), wq = lc.Wq(), ww = lc.Ww(), tc = lc.Tc();

  std::string vehicle;
  // The type range picks the vehicle wording. Construction-vehicle types match none of the
  // branches below, so for them only the class and stress are set.
  if (IsRailwayLcType(type)) {
    vehicle = StrFormat("%s railway load", name.c_str());
  } else if (type >= LcTypeCode::FirstStandardVehicle && type <= LcTypeCode::LastStandardVehicle) {
    vehicle = StrFormat(lc.Passing() ? "%s (passing) standard vehicle" : "%s standard vehicle", name.c_str());
  } else if (type >= LcTypeCode::FirstOtherVehicle && type < LcTypeCode::FirstConstructionVehicle) {
    vehicle = StrFormat("%s vehicle", LoadCaseVehicle(aDesign, type).c_str());
  }

  if (!vehicle.empty()) {
    d.SetControllingLoads(wiw ? StrFormat("%s + %s + %s", earth.c_str(), vehicle.c_str(), water.c_str())
                              : StrFormat("%s + %s", earth.c_str(), vehicle.c_str()));
    if (pressureCase) {
      d.SetMinimumTestLoad(wiw ? StrFormat("Tcp = (%.1f + %.1f + %.1f) x %.2f = %.1f kN/m", wg, wq, ww, ratio, tc)
                               : StrFormat("Tcp = (%.1f + %.1f) x %.2f = %.1f kN/m", wg, wq, ratio, tc));
    } else {
      d.SetMinimumTestLoad(wiw ? StrFormat("Tc = %.1f + %.1f + %.1f = %.1f kN/m", wg, wq, ww, tc)
                               : StrFormat("Tc = %.1f + %.1f = %.1f kN/m", wg, wq, tc));
    }
  } else if (type == LcTypeCode::PointLoad || type == LcTypeCode::UniformSurcharge) {
    // A live point load's Wg is the earth load alone, so earth is named beside it; a surcharge or
    // dead point load already includes earth in Wg.
    const bool live = type == LcTypeCode::PointLoad && d.PointLoad().TreatAs() == TreatAsCode::LiveLoad;
    std::string controlling = name;
    if (live) {
      controlling = StrFormat("%s + %s", earth.c_str(), name.c_str());
    }
    if (wiw) {
      controlling = StrFormat("%s + %s", controlling.c_str(), water.c_str());
    }
    d.SetControllingLoads(controlling);
    std::string sum = StrFormat("%.1f", wg);
    if (live) {
      sum = StrFormat("%s + %.1f", sum.c_str(), wq);
    }
    if (wiw) {
      sum = StrFormat("%s + %.1f", sum.c_str(), ww);
    }
    if (pressureCase) {
      // Brackets appear only when more than one term is summed, for example "Tcp = (30.0 + 10.0) x
      // 1.20 = 48.0 kN/m".
      d.SetMinimumTestLoad(StrFormat(live || wiw ? "Tcp = (%s) x %.2f = %.1f kN/m" : "Tcp = %s x %.2f = %.1f kN/m",
                                     sum.c_str(), ratio, tc));
    } else {
      d.SetMinimumTestLoad(live || wiw ? StrFormat("Tc = %s = %.1f kN/m", sum.c_str(), tc)
                                       : StrFormat("Tc = %.1f kN/m", tc));
    }
  } else if (type == LcTypeCode::Earth) {
    d.SetControllingLoads(wiw ? StrFormat("%s + %s", earth.c_str(), water.c_str()) : earth);
    if (pressureCase) {
      d.SetMinimumTestLoad(wiw ? StrFormat("Tcp = (%.1f + %.1f) x %.2f = %.1f kN/m", wg, ww, ratio, tc)
                               : StrFormat("Tcp = %.1f x %.2f = %.1f kN/m", wg, ratio, tc));
    } else {
      d.SetMinimumTestLoad(wiw ? StrFormat("Tc = %.1f + %.1f = %.1f kN/m", wg, ww, tc)
                               : StrFormat("Tc = %.1f kN/m", tc));
    }
  }
  // The class is taken from the worst case's rounded Tc, and the stress below is measured against
  // that class's proof load.
  d.SetPipeLoadClass(MinLoadClass(d.NominalDiameter(), tc));
  LoadClassStress(aDesign, tc);
}

namespace {

// A whole percentage; one beyond the range of an int is held at its end
// rather than overflowing the conversion.
int WholePercent(double percent) {
  // limit is INT_MAX held as a double, and the lower end is its negative.
  constexpr double limit = std::numeric_limits<int>::max();
  return percent >= limit ? std::numeric_limits<int>::max()
         : percent <= -limit ? -std::numeric_limits<int>::max()
                             : static_cast<int>(percent);
}

}  // namespace

// Overstress and reserve capacity are exclusive; -1 marks the one that does not apply. For
// example, a proof load of 52 with test load 40 gives r = 76.9 and a reserve of 23. A test load of
// 56 gives r = 107.7 and an overstress of 8, rounded up.
void TCalculator::LoadClassStress(TDesign& aDesign, double testLoad) const {
  TDesignData& d = aDesign.Data();
  const double p = CrackLoad(d.NominalDiameter(), d.PipeLoadClass());
  d.SetTestCrackLoad(p);
  const double r = testLoad / p * 100.0;
  if (CompareAtPrecision(p, testLoad, 0.1) < 0) {
    d.SetOverStress(WholePercent(RoundUpToStep(r - 100.0, 1.0)));
    d.SetReserveCapacity(-1);
  } else {
    d.SetOverStress(-1);
    d.SetReserveCapacity(WholePercent(TruncToStep(100.0 - r, 1.0)));
  }
}

}  // namespace tovrane
