/*
 * Builds the texts of the design sheets without drawing them: the title lines, the parameter rows,
 * the in-service and construction tables, the notes and warnings, and the names of exported files.
 * CheckDesignForOutput is the gate before any output. It first needs the stored results to come
 * from a fresh analysis, then it calls CheckPrintableDesign, which checks that the codes and
 * numbers are in range. As a result, the builders below never look up a code with no name or print
 * a non-finite number. ParameterRows serves both the summary and the installation sheet, switched
 * by a flag. DesignNotes ends with DesignWarnings, which includes HeightOfFillWarning.
 */
#include "sheets/SummarySheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "calc/Calc.h"
#include "rules/DesignRules.h"
#include "rules/InServicePageRules.h"
#include "rules/InstallationPageRules.h"
#include "rules/LoadDialogRules.h"
#include "rules/PipePageRules.h"
#include "rules/CheckedDesigns.h"
#include "rules/ConstructionPageRules.h"
#include "sheets/ResultTexts.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

// The lambda takes unsigned char so that bytes of multibyte characters never reach toupper as
// negative values.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string ApplicationCaps(const TDesignData& d) { return Upper(std::string(NameOfCode(PipeApplicationNames, d.PipeApplication()))); }

// Construction-vehicle cases, whose codes start at FirstConstructionVehicle, are left out of the
// in-service checks and the in-service table, as are unused cases.
bool InService(int lcType) { return lcType != LcTypeCode::NotInUse && lcType < LcTypeCode::FirstConstructionVehicle; }

}  // namespace

// Returns the first reason found, in this order: the analysis inputs, then the two class codes,
// then the worst case and overstress, the support type, the quantities and volumes, the fill
// ranges, the earth case and the in-service cases.
std::string CheckPrintableDesign(const TDesign& design) {
  const std::string inputs = CheckAnalysisInputs(design);
  if (!inputs.empty()) return inputs;
  const TDesignData& d = design.Data();
  // Both classes are checked together; the message names the field and its code, e.g.
  // "StPipeLoadClass (0) is not one of its codes."
  for (const auto& [name, code] : {std::pair{"PipeLoadClass", d.PipeLoadClass()}, std::pair{"StPipeLoadClass", d.StPipeLoadClass()}}) {
    if (ByCode(PipeLoadClasses, code) == nullptr) return StrFormat("%s (%d) is not one of its codes.", name, code);
  }
  // WorstLoadCase indexes the full load case list (the in-service table highlights row i when i
  // equals it), so a negative or past-the-end index, or a non-finite overstress, is taken as
  // results that no analysis gave.
  if (!std::isfinite(d.OverStress()) || d.WorstLoadCase() < 0 ||
      static_cast<std::size_t>(d.WorstLoadCase()) >= design.NumLoadCases()) {
    return "The results of the design are not those of an analysis; analyse it again.";
  }
  const char* const notAnalysed = "The results of the design are not those of an analysis; analyse it again.";
  const bool jacked = d.InstallationCondition() == ConditionCode::JackingPipe;
  // Jacked designs print no support type (see ParameterRows), so only other designs need a known
  // StSupportType.
  if (!jacked && ByCode(SupportTypes, d.StSupportType()) == nullptr) {
    return StrFormat("StSupportType (%d) is not one of its codes 1 to %zu.", d.StSupportType(), SupportTypes.size());
  }
  // The quantities and fill ranges the sheets print: numbers an analysis can give.
  const auto sane = [](double v, double most) { return std::isfinite(v) && v >= 0.0 && v <= most; };
  for (int zone = 1; zone <= NumQuantityZones; ++zone) {
    const TQuantities& q = design.Quantities(zone);
    if (!sane(q.Depth(), 1e6) || !sane(q.Solid(), 1e6) || !sane(q.Loose(), 1e6)) return notAnalysed;
  }
  if (!sane(d.ExcavationVolume(), 1e6) || !sane(d.GroutVolume(), 1e6)) return notAnalysed;
  for (const TConstructionVehicle& v : design.GetConstructionVehicleList()) {
    for (const TFillRange& r : v.FillRanges()) {
      // A range is rejected if either end is out of bounds or its lower end exceeds its upper.
      if (!sane(r.Lower(), 1e4) || !sane(r.Upper(), 1e4) || r.Lower() > r.Upper()) return notAnalysed;
    }
  }
  // Every analysed design has its earth load case.
  const auto& cases = design.GetLoadCaseList();
  // An empty load case list also fails here, since none_of is true for it.
  if (std::none_of(cases.begin(), cases.end(), [](const TLoadCase& lc) { return lc.LcType() == LcTypeCode::Earth; })) {
    return notAnalysed;
  }
  for (std::size_t i = 0; i < design.NumLoadCases(); ++i) {
    const TLoadCase& lc = design.LoadCase(i);
    // Only the cases the in-service table prints are checked; here negative values pass, and only
    // their size is bounded.
    if (!InService(lc.LcType())) continue;
    for (double v : {lc.FillHeight(), lc.Wg(), lc.Wq(), lc.Ww(), lc.Tc()}) {
      if (!std::isfinite(v) || std::fabs(v) > 1e6) return "The results of the design are not those of an analysis; analyse it again.";
    }
    // Each printed case's class code must be one of PipeLoadClasses.
    if (ByCode(PipeLoadClasses, lc.Tovrane()) == nullptr) {
      return "The results of the design are not those of an analysis; analyse it again.";
    }
  }
  return {};
}

// Looks the design up by address, not by value, so an equal copy outside the project is only
// judged by FreshAnalysisReason and never marked. If the results are stale, that reason is
// returned before any printability check.
std::string CheckDesignForOutput(TProject& project, const TDesign& design) {
  std::size_t index = 0;
  while (index < project.NumDesigns() && &project.Design(index) != &design) ++index;
  const std::string fresh =
      index < project.NumDesigns() ? ConfirmResultsForOutput(project, index) : FreshAnalysisReason(design);
  return fresh.empty() ? CheckPrintableDesign(design) : fresh;
}

std::string SummaryTitleLine(const TDesignData& d) {
  return StrFormat("DESIGN OF %d DIA. %s %s PIPE", d.NominalDiameter(), ShortJointName(d).c_str(),
                   ApplicationCaps(d).c_str());
}

// Same as LoadReportTitleLine except for its first word; the summary title leaves out the class.
std::string InstallationTitleLine(const TDesignData& d) {
  return StrFormat("INSTALLATION OF %d DIA. CLASS %s %s %s PIPE", d.NominalDiameter(), BuiltClassText(d).c_str(),
                   ShortJointName(d).c_str(), ApplicationCaps(d).c_str());
}

std::string LoadReportTitleLine(const TDesignData& d) {
  return StrFormat("DESIGN OF %d DIA. CLASS %s %s %s PIPE", d.NominalDiameter(), BuiltClassText(d).c_str(),
                   ShortJointName(d).c_str(), ApplicationCaps(d).c_str());
}

namespace {

// The parameters of the summary sheet (soil and bedding factor) or of the
// installation sheet (support laid on, excavation and grout volumes).
std::vector<TSheetRow> ParameterRows(const TDesign& design, bool installation) {
  const TDesignData& d = design.Data();
  const int c = d.InstallationCondition();
  const bool trench = c >= ConditionCode::TrenchVertical && c <= ConditionCode::TrenchSlopingFromTop;
  const bool positive = c == ConditionCode::PositiveProjection;
  const bool negative = c == ConditionCode::NegativeProjection;
  const bool jacked = c == ConditionCode::JackingPipe;
  std::vector<TSheetRow> rows;
  const auto row = [&rows](std::string label, std::string value) { rows.push_back({std::move(label), std::move(value)}); };

  row("Installation Condition:", trench ? "trench" : jacked ? "jacking pipe" : "embankment");
  if (positive || negative) row("Projection Type:", positive ? "positive" : "negative");
  // Diameters and barrels are listed only for trenches and positive projections.
  if (trench || positive) {
    row("Pipe Nominal Diameter (mm):", StrFormat("%d", d.NominalDiameter()));
    row("Pipe External Diameter, D (mm):", StrFormat("%d", d.OutsideDiameter()));
    if (d.MultipleBarrels()) {
      row("Number Of Barrels:", StrFormat("%d", d.NumberOfBarrels()));
      row("Barrel Spacing, Ic (mm):", FixedText(d.BarrelSpacing(), 0));
    }
  }
  row("Pipeline Orientation:", std::string(NameOfCode(OrientationNames, d.PipelineOrientation())));
  if (!installation) {
    // Jacked designs name their soil from JackingSoils, all others from Soils, with the same
    // SoilType code.
    row("Soil Type:", jacked ? std::string(NameOfCode(JackingSoils, d.SoilType())) : std::string(NameOfCode(Soils, d.SoilType())));
    row("Soil Density (kN/m\u00B3):", StrFormat("%.0f", d.SoilDensity()));
    row("Soil Parameter K\u03BC:", StrFormat("%.4f", d.SoilKu()));
    if (jacked) row("Soil Cohesion:", StrFormat("%.0f", d.SoilCohesion()));
    if (negative) {
      row("Foundation Type:", std::string(NameOfCode(FoundationTypes, d.FoundationType())));
      row("Settlement Ratio:", StrFormat("%.1f", d.SettlementRatio()));
    }
  }
  // The same TrenchWidth value appears under one of two labels: "Trench Width" for trenches and
  // negative projections, "Width" for positive projections and jacking.
  if (trench || negative) row("Trench Width, B (m):", StrFormat("%.3f", d.TrenchWidth()));
  if (positive || jacked) row("Width, B (m):", StrFormat("%.3f", d.TrenchWidth()));
  row("Height Of Fill, H (m):", StrFormat("%.3f", d.HeightOfFill()));
  // Depth to invert is listed only when the fill was entered that way.
  if (d.FillAs() == FillAsCode::DepthToInvert) row("Depth To Invert, Hi (m):", StrFormat("%.3f", d.FillDepth()));
  const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad();
  if (pavement.Consider()) {
    row("Flexible Pavement Type:", std::string(NameOfCode(PavementTypes, pavement.PavementType())));
    row("Flexible Pavement Density (kN/m3):", StrFormat("%.3f", pavement.Density()));
    row("Flexible Pavement Thickness (m):", StrFormat("%.3f", pavement.Thickness()));
    row("Effective Height Of Fill, He (m):", StrFormat("%.3f", d.EffectiveHeightOfFill()));
  }
  // Only the two sloping-trench conditions have a wall slope.
  if (c == ConditionCode::TrenchSlopingFromBase || c == ConditionCode::TrenchSlopingFromTop) {
    row("Slope Of Wall, 1:V:", StrFormat("1:%.3f", d.SlopeOfWall()));
  }
  if (positive) {
    row("Projection Height, h (m):", StrFormat("%.3f", d.ProjectionHeight()));
    row("Projection Ratio, p (h/D):", StrFormat("%.3f", d.ProjectionRatio()));
  }
  if (negative) {
    // A negative projection reuses ProjectionHeight and ProjectionRatio under the primed labels h'
    // and p'.
    row("Projection Depth, h' (m):", StrFormat("%.3f", d.ProjectionHeight()));
    row("Projection Ratio, p' (h'/B):", StrFormat("%.3f", d.ProjectionRatio()));
  }
  if (!installation) {
    if (!jacked) row("Support Type:", std::string(NameOfCode(SupportTypes, d.SupportType())));
    row("Bedding Factor:", StrFormat("%.1f", d.BeddingFactor()));
  } else {
    if (!jacked) {
      // The value is always the installation (St) support type; only the label shows whether it
      // was adjusted.
      row(d.AdjustSupportType() ? "Adjusted support Type:" : "Support Type:",
          std::string(NameOfCode(SupportTypes, d.StSupportType())));
    }
    row("Excavation Volume (solid) (m\u00B3/m):", StrFormat("%.1f", d.ExcavationVolume()));
    if (jacked) row("Volume Of Grout (if used) (m\u00B3/m):", StrFormat("%.3f", d.GroutVolume()));
  }
  if (d.PipeApplication() == PipeApplicationCode::Pressure) {
    // Gravity comes before pumped. Each considered load adds a heading row with an empty value,
    // then its two indented pressure rows.
    const std::pair<int, const TInternalPressureLoad*> pressures[] = {
        {PipelineTypeCode::Gravity, &d.GravityPipelinePressureLoad()},
        {PipelineTypeCode::Pumped, &d.PumpedPipelinePressureLoad()}};
    for (const auto& [type, load] : pressures) {
      if (!load->Consider()) continue;
      row(StrFormat("Pressure Pipe - %s Pipeline", PipelineTypeName(type).c_str()), "");
      row("   Maximum Working Pressure (kPa):", StrFormat("%.1f", load->WorkingPressure()));
      row("   Maximum Test Pressure (kPa):", StrFormat("%.1f", load->TestPressure()));
    }
  }
  return rows;
}

}  // namespace

std::vector<TSheetRow> SummaryParameterRows(const TDesign& design) { return ParameterRows(design, false); }

std::vector<TSheetRow> InstallationParameterRows(const TDesign& design) { return ParameterRows(design, true); }

// The table has 6 columns, or 7 with internal water, and so 7 or 8 edges. With water: description,
// fill, Wg, Wq, Ww, Tc and class give 7 headings and 8 edges.
TSheetTable SummaryInServiceTable(const TDesign& design) {
  const TDesignData& d = design.Data();
  const bool water = d.WeightOfInternalWater();
  const double bf = d.BeddingFactor();
  // The heading reads "Tcp" only for a pressure pipe with at least one pressure load considered.
  const bool pressure = d.PipeApplication() == PipeApplicationCode::Pressure &&
                        (d.GravityPipelinePressureLoad().Consider() || d.PumpedPipelinePressureLoad().Consider());
  TSheetTable t;
  // Live loads are divided by the live-load bedding factor, not the bedding
  // factor itself: the heading names the divisor of the figures below it.
  const double lbf = TCalculator::GetInstance().LiveLoadBeddingFactor(bf);
  t.Headings = {" Load Description*", "Fill Height (m)", StrFormat("Wg/%.1f", bf), StrFormat("Wq/%.1f", lbf)};
  if (water) t.Headings.push_back(StrFormat("Ww/%.1f", bf));
  t.Headings.push_back(pressure ? "Tcp" : "Tc");
  t.Headings.push_back("Pipe Class");
  t.Edges = water ? std::vector<double>{0.0, 0.36, 0.51, 0.60, 0.69, 0.78, 0.87, 1.0}
                  : std::vector<double>{0.0, 0.36, 0.51, 0.63, 0.75, 0.87, 1.0};
  for (std::size_t i = 0; i < design.NumLoadCases(); ++i) {
    const TLoadCase& lc = design.LoadCase(i);
    if (!InService(lc.LcType())) continue;
    const int type = lc.LcType();
    // No live load for the water, the earth and the surcharge, nor for a point load treated as dead load.
    const bool noLive = type == LcTypeCode::InternalWater || type == LcTypeCode::Earth ||
                        type == LcTypeCode::UniformSurcharge ||
                        (type == LcTypeCode::PointLoad && d.PointLoad().TreatAs() != TreatAsCode::LiveLoad);
    TSheetTable::TRow row;
    row.Cells = {" " + LoadCaseDescription(design, lc), StrFormat("%.3f", lc.FillHeight()), StrFormat("%.1f", lc.Wg()),
                 noLive ? std::string() : StrFormat("%.1f", lc.Wq())};
    if (water) row.Cells.push_back(StrFormat("%.1f", lc.Ww()));
    row.Cells.push_back(StrFormat("%.1f", lc.Tc()));
    row.Cells.push_back(LoadCaseClassText(d, lc));
    // i counts every case, including those skipped, so it matches WorstLoadCase as an index into
    // the whole list.
    row.Highlighted = static_cast<int>(i) == d.WorstLoadCase();
    t.Rows.push_back(std::move(row));
  }
  return t;
}

// A class change takes priority, and the support is named with it only when it changed on a design
// that is not jacked. For example, a class change plus a support change gives "(adjusted to pipe
// class N on X support)". The note is empty when neither changed.
std::string SummaryConstructionNote(const TDesignData& d) {
  const bool jacked = d.InstallationCondition() == ConditionCode::JackingPipe;
  const bool supportChanged = d.StSupportType() != d.SupportType();
  if (d.StPipeLoadClass() != d.PipeLoadClass()) {
    const int pipeClass = PipeClassOfCode(d.StPipeLoadClass());
    return jacked || !supportChanged ? StrFormat("(adjusted to pipe class %d)", pipeClass)
                                     : StrFormat("(adjusted to pipe class %d on %s support)", pipeClass,
                                                 std::string(NameOfCode(SupportTypes, d.StSupportType())).c_str());
  }
  if (!jacked && supportChanged) return StrFormat("(adjusted to %s support)", std::string(NameOfCode(SupportTypes, d.StSupportType())).c_str());
  return "";
}

TSheetTable SummaryConstructionTable(const TDesign& design) {
  TSheetTable t;
  t.Headings = {" Load Description^", "Allowable Fill Ranges (m)"};
  // Three edges for the two headings.
  t.Edges = {0.0, 0.36, 0.92};
  for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
    const TConstructionVehicle& v = design.ConstructionVehicle(i);
    if (!v.Consider()) continue;
    // Construction rows are never highlighted.
    t.Rows.push_back({{StrFormat(" %s (Const)", v.Id().c_str()), FillRangesText(v)}, false});
  }
  return t;
}

std::vector<std::string> DesignWarnings(const TDesignData& d) {
  const bool jacked = d.InstallationCondition() == ConditionCode::JackingPipe;
  std::vector<std::string> notes;
  if (!jacked && d.MultipleBarrels()) {
    const double recommended = RoundToStep(RecommendedBarrelSpacingFor(d), 1.0);
    if (RoundToStep(d.BarrelSpacing(), 1.0) < recommended) {
      notes.push_back(StrFormat("The barrel spacing is less than the minimum of %.0f mm", recommended));
    }
  }
  if (!jacked) {
    const double recommended = RoundToStep(RecommendedTrenchWidthFor(d), 0.001);
    if (RoundToStep(d.TrenchWidth(), 0.001) < recommended) {
      notes.push_back(StrFormat(d.InstallationCondition() == ConditionCode::PositiveProjection
                                    ? "The width B is less than the AS/NZS 3725:2007 minimum of %.3f m."
                                    : "The trench width B is less than the AS/NZS 3725:2007 minimum of %.3f m.",
                                recommended));
    }
  }
  if (std::string fill = HeightOfFillWarning(d); !fill.empty()) notes.push_back(std::move(fill));
  return notes;
}

// The fill is compared to 0.001 m. The railway wording is chosen only by whether a railway load is
// considered.
std::string HeightOfFillWarning(const TDesignData& d) {
  const double recommendedFill = RoundToStep(RecommendedHeightOfFillFor(d), 0.001);
  if (RoundToStep(d.HeightOfFill(), 0.001) >= recommendedFill) return {};
  return StrFormat(d.RailwayLoad().Consider()
                       ? "The height of fill is less than the AS/NZS 3725:2007 minimum of %.3f m for railway loading."
                       : "The height of fill is less than the AS/NZS 3725:2007 minimum of %.3f m for road vehicles.",
                   recommendedFill);
}

// The notes come in this order: the traffic note when there is no traffic load, then in-service
// distribution, then construction distribution (only when a considered vehicle has fill ranges),
// then wall thickness, then jacking, with the warnings last.
std::vector<std::string> DesignNotes(const TDesign& design) {
  const TDesignData& d = design.Data();
  const bool jacked = d.InstallationCondition() == ConditionCode::JackingPipe;
  std::vector<std::string> notes;
  if (!ConsidersTrafficLoad(design)) notes.push_back(NoTrafficLoadNote);
  notes.push_back(d.InServiceDistribution() == DistributionCode::DoNotDistribute
                      ? "In service live loads are considered as acting directly (no distribution) on the pipe (for "
                        "cover < 0.4 m) in accordance with AS/NZS 3725:2007."
                      : "In service live loads include distribution of loads for fill heights from 200 mm upwards.");
  const auto& vehicles = design.GetConstructionVehicleList();
  if (std::any_of(vehicles.begin(), vehicles.end(),
                  [](const TConstructionVehicle& v) { return v.Consider() && v.NumFillRanges() > 0; })) {
    notes.push_back(d.ConstructionDistribution() == DistributionCode::DoNotDistribute
                        ? "Construction loads are considered as acting directly (no distribution) on the pipe (for "
                          "cover < 0.4 m) in accordance with AS/NZS 3725:2007."
                        : "Construction loads include distribution of loads for fill heights from 200 mm upwards.");
  }
  notes.push_back(StrFormat("A nominal pipe wall thickness of %d mm has been assumed.", d.WallThickness()));
  if (jacked) notes.push_back("Additional strength requirements due to jacking forces may be required.");
  for (std::string& warning : DesignWarnings(d)) notes.push_back(std::move(warning));
  return notes;
}

namespace {

// A name as a part of a file name: "/" as "-", no control characters, no
// spaces at either end.
std::string FileNamePart(const std::string& name) {
  std::string part;
  // Bytes from 0x80 up are kept, so UTF-8 names pass through whole; only bytes below 0x20 and 0x7f
  // are dropped.
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/') {
      part += '-';
    } else if (u >= 0x20 && u != 0x7f) {
      part += c;
    }
  }
  // A name that is empty or all spaces gives an empty part; "  A/B  " gives "A-B".
  const std::size_t first = part.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return part.substr(first, part.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string SheetsPdfFileName(const std::string& projectFile, const std::string& designName) {
  return DesignFileName(projectFile, designName, "pdf");
}

std::string DesignFileName(const std::string& projectFile, const std::string& designName, const std::string& extension) {
  // stem() drops the folder and the last extension, so "C:/jobs/Road.tvp" gives "Road".
  const std::string project = FileNamePart(std::filesystem::path(projectFile).stem().string());
  const std::string design = FileNamePart(designName);
  // " - " joins the two only when both are non-empty. An unsaved project with design "Pipe 1"
  // gives "Pipe 1"; when both are empty, no name and no bare extension is returned.
  const std::string name = project.empty() || design.empty() ? project + design : project + " - " + design;
  return name.empty() ? std::string() : name + "." + extension;
}

}  // namespace tovrane
