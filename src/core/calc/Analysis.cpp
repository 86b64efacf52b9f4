#include "calc/Analysis.h"

#include <cmath>
#include <exception>

#include "calc/Calc.h"
#include "calc/Rounding.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibException.h"

namespace tovrane {

namespace {

const TCalculator& Calc() { return TCalculator::GetInstance(); }

// The pressure ratio (Pt / (Pt - Pw))^(1/3) needs a test pressure above the working pressure.
void CheckPressureLoads(const TDesignData& d) {
  if (d.PipeApplication() != PipeApplicationCode::Pressure) {
    return;
  }
  auto check = [](const TInternalPressureLoad& load, const char* pipeline) {
    if (load.Consider() && !(load.TestPressure() > load.WorkingPressure())) {
      throw std::domain_error(StrFormat(
          "The test pressure of the %s pipeline pressure load (%.1f kPa) must be greater than its working "
          "pressure (%.1f kPa).",
          pipeline, load.TestPressure(), load.WorkingPressure()));
    }
  };
  check(d.GravityPipelinePressureLoad(), "gravity");
  check(d.PumpedPipelinePressureLoad(), "pumped");
}

// Evaluates one live load; a vehicle library error drops it with its message.
template <typename F>
void Evaluate(TLiveLoad& entry, F compute) {
  try {
    compute();
  } catch (const EVLibException& e) {
    ShowUserMessage(TMessageKind::Error, e.what());
    entry.SetLcType(0);
  }
}

void RunLongTerm(TDesign& design) {
  TDesignData& d = design.Data();
  CheckPressureLoads(d);
  const int classBefore = d.PipeLoadClass();
  const double h = d.HeightOfFill();
  const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad();
  d.SetEffectiveHeightOfFill(pavement.Consider() ? Calc().EffectiveHeightOfFill(h, d.SoilDensity(),
                                                                                pavement.Density(),
                                                                                pavement.Thickness())
                                                 : h);
  const double he = d.EffectiveHeightOfFill();
  d.SetInternalWater(d.WeightOfInternalWater() ? Calc().WeightOfWater(d.OutsideDiameter(), d.WallThickness()) : 0.0);
  const TUniformSurchargeLoad& surcharge = d.UniformSurchargeLoad();
  d.SetUniformSurcharge(surcharge.Consider()
                            ? Calc().UniformSurcharge(d.MultipleBarrels(), d.OutsideDiameter(),
                                                      d.InstallationCondition(), d.FoundationType(),
                                                      surcharge.ApplyAs(), he, d.SoilDensity(), d.SoilKu(),
                                                      d.SoilCohesion(), d.TrenchWidth(), d.ProjectionRatio(),
                                                      surcharge.SurchargePressure())
                            : 0.0);

  design.ClearEarthLoads();
  for (std::size_t i = 0; i <= design.NumConstructionVehicles(); ++i) {
    design.AddEarthLoad(TEarthLoad());
  }
  Calc().DetermineEarthLoad(design, he, design.EarthLoad(0));

  // One slot per load, in the fixed order of the result lists.
  design.ClearLiveLoads();
  std::size_t slots = design.NumStandardVehicles() + 1 + design.NumOtherVehicles() + 1 +
                      design.NumConstructionVehicles();
  for (const auto& v : design.GetStandardVehicleList()) {
    slots += v.Consider() && v.Passing() ? 1 : 0;
  }
  for (std::size_t i = 0; i < slots; ++i) {
    design.AddLiveLoad(TLiveLoad());
  }
  const bool limit = d.InServiceDistribution() == DistributionCode::DoNotDistribute;
  const int od = d.OutsideDiameter();
  const int orientation = d.PipelineOrientation();
  auto compute = [&](TLiveLoad& entry, double depth, bool passing, double width, double sleeper) {
    if (entry.LcType() == LcTypeCode::Ho) {
      Calc().DetermineHoLiveLoad(design, entry, depth, limit, od, passing, width, sleeper, orientation);
    } else {
      Calc().DetermineLiveLoad(design, entry, depth, limit, od, passing, width, sleeper, orientation);
    }
  };

  std::size_t slot = 0;
  for (std::size_t i = 0; i < design.NumStandardVehicles(); ++i) {
    const TStandardVehicle& v = design.StandardVehicle(i);
    if (!v.Consider()) {
      ++slot;
      continue;
    }
    double impact = 1.0;
    if (d.Standard() == StandardCode::Australian) {
      impact = Calc().ImpactForAS3725(he, v.Id());
    } else if (d.Standard() == StandardCode::NewZealand) {
      impact = Calc().ImpactForTransitNZ(he);
    }
    int type = LcTypeOfId(v.Id());
    if (type < LcTypeCode::FirstStandardVehicle || type > LcTypeCode::Ho) {
      type = 0;
    }
    if (v.Id() == "HLP320" || v.Id() == "HLP400") {
      impact = 1.1;
    } else if (v.Id() == "S1600(AS/NZS3725)" || v.Id() == "S1600(AS5100)") {
      impact = 1.0;
    }
    TLiveLoad& entry = design.LiveLoad(slot++);
    entry.SetLcType(type);
    entry.SetImpact(impact);
    if (type != 0) {
      Evaluate(entry, [&] { compute(entry, he, false, 0.0, 0.0); });
    }
    if (v.Passing()) {
      TLiveLoad& passing = design.LiveLoad(slot++);
      passing.SetLcType(type);
      passing.SetImpact(impact);
      passing.SetPassing(true);
      if (type != 0) {
        Evaluate(passing, [&] { compute(passing, he, true, v.LaneWidth(), 0.0); });
      }
    }
  }

  TLiveLoad& railwayEntry = design.LiveLoad(slot++);
  const TRailwayVehicle& railway = d.RailwayLoad();
  if (railway.Consider()) {
    int type = LcTypeOfId(railway.Id());
    if (!IsRailwayLcType(type)) {
      type = 0;
    }
    railwayEntry.SetImpact(Calc().ImpactForRailway(h, railway.Id()));
    railwayEntry.SetLcType(type);
    if (type != 0) {
      // Railway loads act on the fill itself (not on a pavement), from below the sleepers.
      Evaluate(railwayEntry, [&] {
        Calc().DetermineLiveLoad(design, railwayEntry, h - 0.3, limit, od, railway.DualTracks(),
                                 railway.TrackSpacing(), railway.SleeperLength(), orientation);
      });
    }
  }

  for (std::size_t i = 0; i < design.NumOtherVehicles(); ++i) {
    TLiveLoad& entry = design.LiveLoad(slot++);
    const TOtherVehicle& v = design.OtherVehicle(i);
    if (!v.Consider()) {
      continue;
    }
    entry.SetLcType(LcTypeCode::FirstOtherVehicle + static_cast<int>(i));
    entry.SetImpact(Calc().ImpactFor(v.Impact(), v.ImpactFactor(), he, v.Id()));
    Evaluate(entry, [&] { compute(entry, he, false, 0.0, 0.0); });
  }

  TLiveLoad& pointEntry = design.LiveLoad(slot++);
  if (d.PointLoad().Consider()) {
    pointEntry.SetImpact(d.PointLoad().ImpactFactor());
    pointEntry.SetLcType(LcTypeCode::PointLoad);
    Evaluate(pointEntry, [&] { compute(pointEntry, he, false, 0.0, 0.0); });
  }

  Calc().LoadCaseSummary(design, false);
  Calc().PipeDesign(design);
  if (d.PipeLoadClass() != classBefore) {
    d.SetStPipeLoadClass(d.PipeLoadClass());
  }
}

void RunShortTerm(TDesign& design, int index) {
  TDesignData& d = design.Data();
  CheckPressureLoads(d);
  const std::size_t vehicles = design.NumConstructionVehicles();
  if (design.NumEarthLoads() != vehicles + 1 || design.NumLiveLoads() < vehicles) {
    throw std::logic_error("the in-service analysis has not laid out the result lists");
  }
  if (!(d.StBeddingFactor() > 0.0)) {
    throw std::logic_error("no bedding factor for construction loads");
  }
  // The trial fills must not leave their trench test behind in the design.
  const bool trenchControlling = d.TrenchControlling();
  const std::size_t first = design.NumLiveLoads() - vehicles;
  for (std::size_t i = 0; i < vehicles; ++i) {
    if (index >= 0 && static_cast<std::size_t>(index) != i) {
      continue;
    }
    TConstructionVehicle& vehicle = design.ConstructionVehicle(i);
    TLiveLoad& live = design.LiveLoad(first + i);
    TEarthLoad& earth = design.EarthLoad(i + 1);
    if (!vehicle.Consider()) {
      live.SetLcType(0);
      continue;
    }
    live.SetLcType(LcTypeCode::FirstConstructionVehicle + static_cast<int>(i));
    vehicle.ClearFillRanges();
    try {
      double f = std::min(Calc().MaximumFillForPipe(design), d.HeightOfFill());
      while (true) {
        double g = Calc().MaximumFillWithLoadForPipe(design, earth, live, f, vehicle.Impact(),
                                                     vehicle.ImpactFactor());
        if (CompareAtPrecision(g, 0.15, 0.001) >= 0) {
          const double upper = RoundUpToStep(g, 0.001);
          const double lowest = Calc().MinimumFillWithLoadForPipe(design, earth, live, g, vehicle.Impact(),
                                                                  vehicle.ImpactFactor());
          const double lower = RoundUpToStep(std::max(lowest, 0.15), 0.001);
          vehicle.AddFillRange(lower, upper);
          g = lower;
        }
        f = RoundUpToStep(g - 0.001, 0.001);
        if (vehicle.NumFillRanges() >= 5 || CompareAtPrecision(f, 0.15, 0.001) < 0) {
          break;
        }
      }
    } catch (const EVLibException& e) {
      ShowUserMessage(TMessageKind::Error, e.what());
    }
  }
  d.SetTrenchControlling(trenchControlling);
}

}  // namespace

TAnalysisOutcome AnalyseLongTermLoads(TDesign& design) {
  try {
    RunLongTerm(design);
    return {};
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
}

TAnalysisOutcome AnalyseShortTermLoads(TDesign& design, int index) {
  try {
    RunShortTerm(design, index);
    return {};
  } catch (const std::exception& e) {
    for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
      design.ConstructionVehicle(i).ClearFillRanges();
    }
    return {false, e.what()};
  }
}

void ApplyConstructionAdjustments(TDesign& design) {
  TDesignData& d = design.Data();
  const bool jacking = d.InstallationCondition() == ConditionCode::JackingPipe;
  if (jacking || d.SupportType() == SupportCode::HS3) {
    d.SetAdjustSupportType(false);
  }
  // Without the adjustment construction loads use the in-service support.
  if (!d.AdjustSupportType() || d.StSupportType() < d.SupportType() || d.StSupportType() > SupportCode::HS3) {
    d.SetStSupportType(d.SupportType());
  }
  const TSupportTypeInfo* support = ByCode(SupportTypes, d.StSupportType());
  d.SetStBeddingFactor(!jacking && d.StSupportType() != d.SupportType() && support != nullptr
                           ? support->MaximumBeddingFactor
                           : d.BeddingFactor());
  if (!d.AdjustPipeLoadClass() || d.StPipeLoadClass() < d.PipeLoadClass() || d.StPipeLoadClass() > 6) {
    d.SetStPipeLoadClass(d.PipeLoadClass());
  }
  // Only classes made at this diameter can be chosen.
  while (d.StPipeLoadClass() > d.PipeLoadClass() &&
         CompareAtPrecision(Calc().CrackLoad(d.NominalDiameter(), d.StPipeLoadClass()), 0.0, 1.0) == 0) {
    d.SetStPipeLoadClass(d.StPipeLoadClass() - 1);
  }
}

TAnalysisOutcome AnalyseDesign(TDesign& design) {
  TAnalysisOutcome outcome = AnalyseLongTermLoads(design);
  if (!outcome.Ok) {
    return outcome;
  }
  ApplyConstructionAdjustments(design);
  outcome = AnalyseShortTermLoads(design, -1);
  if (!outcome.Ok) {
    return outcome;
  }
  if (design.Data().InstallationCondition() == ConditionCode::JackingPipe) {
    Calc().JPQuantitiesSummary(design);
  } else {
    Calc().QuantitiesSummary(design);
  }
  design.Data().SetStatus(DesignStatus::Checked);
  return outcome;
}

}  // namespace tovrane
