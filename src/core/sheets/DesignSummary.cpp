/*
 * Turns a design into the lines of its results summary and names its in-service loads.
 * DesignSummary writes the blocks in a fixed order — pipe, earth loads and installation,
 * in-service loads, construction loads — through a small collector that tags headings. It calls
 * InServiceLoads for the in-service block. The jacking pipe condition switches the installation
 * text from bedding support and zone quantities to bedding factor, cohesion and grout. When
 * results are not current, the pipe class and construction fill ranges are replaced by
 * NotCurrentText.
 */
#include "sheets/DesignSummary.h"

#include "rules/LoadDialogRules.h"
#include "sheets/ResultTexts.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

template <typename TTable>
std::string NameOf(const TTable& table, int code) {
  return std::string(NameOfCode(table, code));
}

// Accumulates summary lines in order, each flagged as a heading or not. Lines() is callable only
// on an rvalue and moves the vector out, so the collector is spent afterwards.
class TSummary {
 public:
  void Heading(std::string text) { FLines.push_back({std::move(text), true}); }
  void Line(std::string text) { FLines.push_back({std::move(text), false}); }
  void Empty() { Line(""); }
  std::vector<TSummaryLine> Lines() && { return std::move(FLines); }

 private:
  std::vector<TSummaryLine> FLines;
};


}  // namespace

TInServiceLoads InServiceLoads(const TDesign& design) {
  const TDesignData& d = design.Data();
  TInServiceLoads loads;
  loads.Standard = NameOf(StandardNames, d.Standard());
  std::vector<std::string>& standard = loads.StandardVehicles;
  // Vehicles not marked for consideration are left out; the standard's name is filled in even when
  // no vehicle remains.
  for (const TStandardVehicle& v : design.GetStandardVehicleList()) {
    if (!v.Consider()) continue;
    // As the analysis reads it: a vehicle marked passing has its passing case.
    standard.push_back(v.Passing() ? StrFormat("%s (passing)", v.Id().c_str()) : v.Id());
  }
  if (d.RailwayLoad().Consider()) loads.Others.push_back(StrFormat("%s railway load", d.RailwayLoad().Id().c_str()));
  for (std::size_t i = 0; i < design.NumOtherVehicles(); ++i) {
    const TOtherVehicle& v = design.OtherVehicle(i);
    if (v.Consider()) loads.Others.push_back(StrFormat("%s: %s", v.Id().c_str(), v.Description().c_str()));
  }
  const TUniformSurchargeLoad& surcharge = d.UniformSurchargeLoad();
  if (surcharge.Consider()) {
    // ApplyAs 1 means extra height of fill; any other value is worded as a direct load.
    loads.Others.push_back(StrFormat("%.0f kPa uniform surcharge load applied as %s", surcharge.SurchargePressure(),
                     surcharge.ApplyAs() == 1 ? "extra height of fill" : "direct load"));
  }
  const TPointLoad& point = d.PointLoad();
  if (point.Consider()) {
    const std::string load = StrFormat("%.0f kN point load (%.0f x %.0f mm) treated as", point.LoadOnContactArea(),
                                       point.DimensionA(), point.DimensionB());
    // TreatAs 1 is a dead load; any other value is a live load and adds its impact factor to two
    // decimals.
    loads.Others.push_back(point.TreatAs() == 1 ? StrFormat("%s dead load", load.c_str())
                                : StrFormat("%s live load (impact = %.2f)", load.c_str(), point.ImpactFactor()));
  }
  if (d.WeightOfInternalWater()) loads.Others.push_back("Weight of internal water");
  // Only pressure pipes list pipeline pressures. Codes 1 and 2 (gravity and pumped loads) go to
  // PipelineTypeName, and each considered one yields "<name> pipeline" with dynamic effects noted
  // and Pw and Pt to one decimal.
  if (d.PipeApplication() == PipeApplicationCode::Pressure) {
    const std::pair<int, const TInternalPressureLoad*> pressures[] = {{1, &d.GravityPipelinePressureLoad()},
                                                                      {2, &d.PumpedPipelinePressureLoad()}};
    for (const auto& [type, load] : pressures) {
      if (!load->Consider()) continue;
      std::string text = StrFormat("%s pipeline", PipelineTypeName(type).c_str());
      // DynamicEffects 1 means the pressures exclude dynamic effects; any other value means they
      // include them.
      text = StrFormat(load->DynamicEffects() == 1 ? "%s (exc. dynamic eff's)" : "%s (inc. dynamic eff's)", text.c_str());
      loads.Others.push_back(StrFormat("%s, Pw = %.1f kPa, Pt = %.1f kPa", text.c_str(), load->WorkingPressure(), load->TestPressure()));
    }
  }
  return loads;
}

std::vector<TSummaryLine> DesignSummary(const TDesign& design, bool resultsCurrent) {
  const TDesignData& d = design.Data();
  // The jacking pipe condition changes the bedding sentence, the soil table, the cohesion line and
  // replaces the zone quantities with grout volume.
  const bool jacked = d.InstallationCondition() == ConditionCode::JackingPipe;
  TSummary s;

  s.Heading("Pipe");
  // BuiltClassLabel is used only with current results; otherwise the class position states why it
  // is missing.
  if (resultsCurrent) {
    s.Line(StrFormat("  %dmm diameter %s Class %s %s pipe.", d.NominalDiameter(),
                     NameOf(JointTypes, d.JointType()).c_str(), BuiltClassLabel(d).c_str(),
                     NameOf(PipeApplicationNames, d.PipeApplication()).c_str()));
  } else {
    s.Line(StrFormat("  %dmm diameter %s %s pipe; class %s.", d.NominalDiameter(),
                     NameOf(JointTypes, d.JointType()).c_str(),
                     NameOf(PipeApplicationNames, d.PipeApplication()).c_str(), NotCurrentText));
  }
  // The barrel spacing is printed with no decimals through FixedText.
  s.Line(d.MultipleBarrels() ? StrFormat("  Multiple barrels with %d barrels at %smm spacing between pipes.",
                                         d.NumberOfBarrels(), FixedText(d.BarrelSpacing(), 0).c_str())
                             : std::string("  Single barrel."));
  s.Empty();

  s.Heading("Earth Loads and Installation");
  s.Line(jacked ? StrFormat("  Jacking pipe with a bedding factor of %.1f.", d.StBeddingFactor())
                : StrFormat("  Bedding support specified is %s with a bedding factor of %.1f.",
                            NameOf(SupportTypes, d.StSupportType()).c_str(), d.StBeddingFactor()));
  s.Empty();
  // The depth to invert is shown only when fill is given as code 2; the height of fill is always
  // shown.
  if (d.FillAs() == 2) s.Line(StrFormat("  Depth to invert is %.3f m.", d.FillDepth()));
  s.Line(StrFormat("  Height of fill is %.3f m.", d.HeightOfFill()));
  const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad();
  // With a flexible pavement the effective height of fill is reported too; density is rounded to
  // whole units and thickness to millimetres.
  if (pavement.Consider()) {
    s.Line(StrFormat("  Flexible pavement type is %s.", NameOf(PavementTypes, pavement.PavementType()).c_str()));
    s.Line(StrFormat("  Flexible pavement density = %.0f kN/m3", RoundToStep(pavement.Density(), 1.0)));
    s.Line(StrFormat("  Flexible pavement thickness = %.3f m", RoundToStep(pavement.Thickness(), 0.001)));
    s.Line(StrFormat("  Effective height of fill is = %.3f m", d.EffectiveHeightOfFill()));
  }
  // Jacked designs name the soil from JackingSoils, others from Soils, because the soil codes
  // index different tables.
  const std::string soil = jacked ? NameOf(JackingSoils, d.SoilType()) : NameOf(Soils, d.SoilType());
  s.Line(StrFormat("  Soil type is %s with a density of %.0f kN/m\u00B3.", soil.c_str(), d.SoilDensity()));
  if (jacked) s.Line(StrFormat("  Soil cohesion is %.0f kPa.", d.SoilCohesion()));
  s.Empty();
  s.Line(StrFormat("  Excavation volume is %.1f m\u00B3/m (solid).", d.ExcavationVolume()));
  if (jacked) {
    s.Line(StrFormat("  Volume of grout is %.3f m\u00B3/m (if used).", d.GroutVolume()));
  } else {
    s.Empty();
    // Entry zone - 1 is the format for zone 1 (bed) through 6 (compressible material).
    static constexpr const char* Zones[] = {"  Bed zone, X = %.0f mm",      "  Haunch zone, Y = %.0f mm",
                                            "  Side zone, V = %.0f mm",     "  Overlay zone, O = %.0f mm",
                                            "  Ordinary backfill = %.0f mm", "  Compressible material = %.0f mm"};
    for (int zone = 1; zone <= NumQuantityZones; ++zone) {
      const TQuantities& q = design.Quantities(zone);
      const double depth = q.Depth();  // mm
      // A zone whose depth equals zero at 1 mm precision is left out entirely, with both its depth
      // and volume lines.
      if (CompareAtPrecision(depth, 0.0, 1.0) == 0) continue;
      s.Line(StrFormat(Zones[zone - 1], depth));
      s.Line(StrFormat("               solid volume = %s m\u00B3/m, loose volume = %s m\u00B3/m",
                       VolumeText(q.Solid()).c_str(), VolumeText(q.Loose()).c_str()));
    }
  }

  s.Empty();
  s.Heading(StrFormat("In Service Design Loads - applied at design depth of %.3f m", d.HeightOfFill()));
  const TInServiceLoads loads = InServiceLoads(design);
  // The standard's block appears only if at least one of its vehicles is considered; other loads
  // follow one per line.
  if (!loads.StandardVehicles.empty()) {
    s.Line("  " + loads.Standard + ":");
    s.Line("    " + JoinTexts(loads.StandardVehicles, ", "));
  }
  for (const std::string& load : loads.Others) s.Line("  " + load);

  s.Empty();
  s.Heading("Construction Loads - applied during construction only");
  // Each considered construction vehicle gets a line with its id and description, then a second
  // line whose wording depends on how many fill ranges it has: none, one, or several listed
  // comma-separated. Bounds are rounded to the millimetre.
  for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
    const TConstructionVehicle& v = design.ConstructionVehicle(i);
    if (!v.Consider()) continue;
    s.Line(StrFormat("  %s: %s", v.Id().c_str(), v.Description().c_str()));
    if (!resultsCurrent) {
      s.Line(StrFormat("    fill ranges %s.", NotCurrentText));
    } else if (v.NumFillRanges() == 0) {
      s.Line("    cannot be applied above top of pipe.");
    } else if (v.NumFillRanges() == 1) {
      s.Line(StrFormat("    can be applied at %.3f m to %.3f m above top of pipe.",
                       RoundToStep(v.FillRange(0).Lower(), 0.001), RoundToStep(v.FillRange(0).Upper(), 0.001)));
    } else {
      s.Line("    can be applied at the following fill ranges above top of pipe:");
      std::vector<std::string> ranges;
      for (std::size_t r = 0; r < v.NumFillRanges(); ++r) {
        ranges.push_back(StrFormat("%.3f m to %.3f m", RoundToStep(v.FillRange(r).Lower(), 0.001),
                                   RoundToStep(v.FillRange(r).Upper(), 0.001)));
      }
      s.Line("    " + JoinTexts(ranges, ", "));
    }
  }
  // s is moved because Lines() takes only an rvalue.
  return std::move(s).Lines();
}

}  // namespace tovrane
