/*
 * Builds the texts and tables that a printed schedule carries besides its pipes: where the network
 * file came from, what each template design rests on, the pipes' level checks, the least covers
 * for construction vehicles, and a blank sign-off block. ScheduleTemplateInputs is the one builder
 * that reads a design; it fills the strings that ScheduleTemplatesSheetTable later prints for each
 * template. The other builders read a finished TSchedule and return a TSheetTable whose Edges list
 * one more value than there are headings, running from 0 to 1. ScheduleVehicleLeastCovers groups
 * rows and joins their cover ranges, and ScheduleVehicleCoversSheetTable lays those groups out,
 * carrying long pipe lists on into extra rows. LocalTimeText serves the source table, the JSON
 * record and the printed line alike.
 */
#include "network/ScheduleTrace.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <tuple>

#include "calc/ConstructionGraph.h"
#include "model/DesignTypes.h"
#include "network/NetworkFile.h"
#include "network/ScheduleTable.h"
#include "sheets/DesignSummary.h"
#include "util/Format.h"

namespace tovrane {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The network is part of the name only when the caller passes withNetwork, which the tables set
// when the schedule holds several networks.
std::string PipeName(const TScheduleRow& row, bool withNetwork) {
  return ScheduleCellText(row, EScheduleColumn::Pipe, withNetwork);
}

// The most pipes named in one row of the vehicles' table: a longer list goes
// on in the rows below.
constexpr std::size_t PipesPerRow = 40;

}  // namespace

// Converts with the process's local time zone, so the same seconds print differently on machines
// set to other zones.
std::string LocalTimeText(std::int64_t secondsSince1970) {
  const std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  // When the seconds cannot be turned into a calendar time, the text gives the raw count instead
  // and says it is counted from UTC.
  if (localtime_r(&t, &local) == nullptr) return StrFormat("%lld s after 1970 (UTC)", static_cast<long long>(secondsSince1970));
  char text[64];
  // n is the count strftime wrote without the terminator; it is 0 if the text did not fit the 64
  // bytes, which gives an empty string.
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
  return std::string(text, n);
}

// Chooses among three shapes: a CSV table's fixed units, nothing declared, or a declared metric or
// imperial system in which the linear and diameter units may each still be undeclared.
// DiameterMixed adds the rule that a diameter is read in the diameter unit only where that gives a
// pipe of 0.05 to 5 m, and in the linear unit otherwise.
std::string NetworkUnitsText(const TNetworkUnits& units) {
  using S = TNetworkUnits::ESystem;
  if (units.System == S::Table) return "CSV table: lengths and covers in metres, inside diameters in millimetres";
  const std::string linear = NetworkUnitName(units.Linear);
  const std::string diameter = NetworkUnitName(units.Diameter);
  if (units.System == S::NoneDeclared) {
    return "no units declared: levels and lengths read as metres, diameters as " + diameter +
           (units.DiameterMixed ? " where that gives a pipe of 0.05 to 5 m, as " + linear + " otherwise" : std::string()) +
           " (from their sizes)";
  }
  std::string text = units.System == S::Metric ? "metric declared: " : "imperial declared: ";
  text += units.LinearDeclared ? "levels and lengths in " + linear
                               : "no linear unit declared, levels and lengths read as " + linear;
  if (units.DiameterDeclared) {
    text += ", diameters in " + diameter;
  } else {
    text += ", no diameter unit declared, diameters read as " + diameter +
            (units.DiameterMixed ? " where that gives a pipe of 0.05 to 5 m, as " + linear + " otherwise" : std::string()) +
            " (from their sizes)";
  }
  return text;
}

// Each field becomes one short line. The loads list the standard's vehicles behind the standard's
// name, then the other loads, all joined by "; ". A standard "S" with vehicles A and B plus
// another load X gives "S: A, B; X". If neither kind is present, the text is "none".
TScheduleTemplateInputs ScheduleTemplateInputs(const TDesign& design) {
  const TDesignData& d = design.Data();
  TScheduleTemplateInputs inputs;
  inputs.Name = d.Name();
  // The loads as the design's summary names them.
  const TInServiceLoads loads = InServiceLoads(design);
  std::vector<std::string> named;
  if (!loads.StandardVehicles.empty()) named.push_back(loads.Standard + ": " + JoinTexts(loads.StandardVehicles, ", "));
  named.insert(named.end(), loads.Others.begin(), loads.Others.end());
  inputs.InServiceLoads = named.empty() ? "none" : JoinTexts(named, "; ");
  std::vector<std::string> vehicles;
  // ConsideredConstructionVehicles yields indices into the design's vehicles, and each is printed
  // by its Id.
  for (const std::size_t i : ConsideredConstructionVehicles(design)) vehicles.push_back(design.ConstructionVehicle(i).Id());
  inputs.ConstructionVehicles = vehicles.empty() ? "none" : JoinTexts(vehicles, ", ");

  const int c = d.InstallationCondition();
  const bool jacked = c == ConditionCode::JackingPipe;
  // Relies on the trench condition codes lying in one run from TrenchVertical to
  // TrenchSlopingFromTop, ends included.
  const bool trench = c >= ConditionCode::TrenchVertical && c <= ConditionCode::TrenchSlopingFromTop;
  // A jacked pipe names no support type, only its bedding factor.
  inputs.Support = jacked ? StrFormat("jacked, bedding factor %.1f", d.BeddingFactor())
                          : StrFormat("%s, bedding factor %.1f", std::string(NameOfCode(SupportTypes, d.SupportType())).c_str(),
                                      d.BeddingFactor());
  inputs.Installation = std::string(NameOfCode(InstallationConditions, c));
  if (trench) {
    // As each size is designed (ScheduleDesignFor): the width recommended for it and the template's margin over its own.
    const double beyond = TrenchWidthBeyondRecommended(d);
    // The margin is printed only when it is above zero, so a template at the recommended width
    // says nothing more.
    inputs.Installation += "; trench width as recommended for each size" +
                           (beyond > 0.0 ? StrFormat(" + %.3f m", beyond) : std::string());
  } else if (c == ConditionCode::PositiveProjection || c == ConditionCode::NegativeProjection) {
    inputs.Installation += StrFormat("; projection ratio %.3f", d.ProjectionRatio());
  }
  // Jacked pipes take their soil names from a separate list of codes, so the same SoilType code is
  // read against a different list.
  const std::string soil = jacked ? std::string(NameOfCode(JackingSoils, d.SoilType()))
                                  : std::string(NameOfCode(Soils, d.SoilType()));
  inputs.Fill = StrFormat("%s, %.0f kN/m\u00B3", soil.c_str(), d.SoilDensity());
  // Cohesion is stated only for jacked pipes, and the foundation type only for negative
  // projection.
  if (jacked) inputs.Fill += StrFormat(", cohesion %.0f kPa", d.SoilCohesion());
  if (c == ConditionCode::NegativeProjection) {
    inputs.Fill += "; foundation " + std::string(NameOfCode(FoundationTypes, d.FoundationType()));
  }
  const TFlexiblePavementLoad& pavement = d.FlexiblePavementLoad();
  // A flexible pavement adds to the fill text only when the design considers it.
  if (pavement.Consider()) {
    inputs.Fill += StrFormat("; flexible pavement %.3f m, %.0f kN/m\u00B3", pavement.Thickness(), pavement.Density());
  }
  return inputs;
}

// Gives a label column of 15% and a value column for the rest. With no file name, only the units
// and ground rows follow, because modified, size and hash say nothing without a file.
TSheetTable ScheduleSourceSheetTable(const TSchedule& schedule) {
  const TNetworkSource& s = schedule.Source;
  TSheetTable table;
  table.Headings = {"", ""};
  table.Edges = {0.0, 0.15, 1.0};
  // Every row of this table carries the false flag.
  const auto row = [&](std::string label, std::string value) { table.Rows.push_back({{std::move(label), std::move(value)}, false}); };
  if (s.FileName.empty()) {
    row("File", "not read from a file");
  } else {
    row("File", s.FileName);
    row("Modified", s.HasModified ? LocalTimeText(s.Modified) : std::string("not known"));
    row("Size", StrFormat("%llu bytes", static_cast<unsigned long long>(s.Bytes)));
    row("SHA-256", s.Sha256);
  }
  row("Units", NetworkUnitsText(s.Units));
  row("Ground", schedule.Surface.empty() ? std::string("no surface: the rims of the structures, or the covers given")
                                         : "surface " + Quoted(schedule.Surface));
  return table;
}

// Unlike the sheet table, this gives every field even when the file name is empty; a modified time
// that is not known becomes JSON null.
TJson ScheduleSourceJson(const TNetworkSource& source) {
  return {{"File", source.FileName},
          {"Modified", source.HasModified ? TJson(LocalTimeText(source.Modified)) : TJson(nullptr)},
          {"Bytes", source.Bytes},
          {"Sha256", source.Sha256},
          {"Units", NetworkUnitsText(source.Units)}};
}

TSheetTable ScheduleTemplatesSheetTable(const TSchedule& schedule) {
  // Label and value, as the network file's block: a list of loads has the
  // width of the page.
  TSheetTable table;
  table.Headings = {"", ""};
  table.Edges = {0.0, 0.15, 1.0};
  // Each template gives seven rows. Its "For" row lists the takers: "every pipe" or "pipes of no
  // zone" when it is the default, followed by each zone it serves.
  for (const TScheduleTemplateInputs& t : schedule.Templates) {
    std::vector<std::string> takers;
    if (t.Default) takers.push_back(schedule.Zones.empty() ? "every pipe" : "pipes of no zone");
    for (const std::string& zone : t.Zones) takers.push_back("zone " + Quoted(zone));
    // Pointers spare copying the strings; a null pointer marks the "For" row, whose value is built
    // here from takers.
    for (const auto& [label, value] : {std::pair{"Template", &t.Name}, std::pair{"For", static_cast<const std::string*>(nullptr)},
                                       std::pair{"In-service loads", &t.InServiceLoads},
                                       std::pair{"Construction vehicles", &t.ConstructionVehicles},
                                       std::pair{"Support", &t.Support}, std::pair{"Installation", &t.Installation},
                                       std::pair{"Fill", &t.Fill}}) {
      table.Rows.push_back({{label, value != nullptr ? *value : JoinTexts(takers, ", ")}, false});
    }
  }
  return table;
}

std::string ScheduleLevelChecksTitle(const TSchedule& schedule) {
  // The pair holds the number of checks and the number of pipes that carry them. For example, 3
  // and 2 give "Level checks: 3 on 2 pipes", while 1 pipe takes the singular.
  const auto [checks, pipes] = ScheduleLevelCheckCount(schedule);
  if (checks == 0) return "Level checks: none";
  return StrFormat("Level checks: %zu on %zu %s", checks, pipes, pipes == 1 ? "pipe" : "pipes");
}

TSheetTable ScheduleLevelChecksSheetTable(const TSchedule& schedule) {
  TSheetTable table;
  table.Headings = {"Pipe", "From", "To", "What the levels suggest is wrong"};
  table.Edges = {0.0, 0.14, 0.24, 0.34, 1.0};
  const bool networks = ScheduleHasSeveralNetworks(schedule);
  // Rows keep the schedule's order; a pipe with no checks gives no row, and one with several gives
  // them all in one cell, joined by "; ".
  for (const TScheduleRow& row : schedule.Rows) {
    if (row.LevelChecks.empty()) continue;
    table.Rows.push_back({{PipeName(row, networks), row.From, row.To, JoinTexts(row.LevelChecks, "; ")}, false});
  }
  return table;
}

// Each group is keyed by vehicle, template, nominal diameter and class. Because std::map orders
// its keys, the result comes sorted by vehicle, then template, diameter and class. Rows without a
// class are skipped.
std::vector<TVehicleLeastCover> ScheduleVehicleLeastCovers(const TSchedule& schedule) {
  const bool networks = ScheduleHasSeveralNetworks(schedule);
  std::map<std::tuple<std::string, std::string, int, int>, TVehicleLeastCover> groups;
  for (const TScheduleRow& row : schedule.Rows) {
    if (ScheduleRowHasNoClass(row)) continue;
    const int pipeClass = PipeClassOfCode(row.PipeLoadClass);
    for (const TVehicleCover& v : row.Vehicles) {
      // operator[] creates the group the first time its key is seen. Setting the fields again on
      // later visits writes the same values.
      TVehicleLeastCover& g = groups[{v.Vehicle, row.Template, row.NominalDiameter, pipeClass}];
      g.Vehicle = v.Vehicle;
      g.Template = row.Template;
      g.NominalDiameter = row.NominalDiameter;
      g.PipeClass = pipeClass;
      ++g.Pipes;
      g.Ranges.insert(g.Ranges.end(), v.Ranges.begin(), v.Ranges.end());
      // A row where this vehicle has no range names its pipe among those it may not cross.
      if (v.Ranges.empty()) g.NotCrossing.push_back(PipeName(row, networks));
    }
  }
  std::vector<TVehicleLeastCover> covers;
  for (auto& [key, g] : groups) {
    // The pipes' ranges together: those that overlap or meet (to the millimetre) as one.
    std::sort(g.Ranges.begin(), g.Ranges.end());
    std::vector<std::pair<double, double>> joined;
    for (const auto& range : g.Ranges) {
      if (!joined.empty() && range.first <= joined.back().second + 0.0005) {
        joined.back().second = std::max(joined.back().second, range.second);
      } else {
        joined.push_back(range);
      }
    }
    g.Ranges = std::move(joined);
    // The group is moved out of the map, which is not read again.
    covers.push_back(std::move(g));
  }
  return covers;
}

TSheetTable ScheduleVehicleCoversSheetTable(const TSchedule& schedule) {
  TSheetTable table;
  table.Headings = {"Vehicle", "Template", "DN", "Class", "Pipes", "Least cover (m)", "May cross at (m)",
                    "Pipes where it may not cross at their covers"};
  table.Edges = {0.0, 0.09, 0.22, 0.26, 0.3, 0.34, 0.45, 0.62, 1.0};
  // The flag of the group's row is true only when the vehicle may cross none of its pipes.
  for (const TVehicleLeastCover& g : ScheduleVehicleLeastCovers(schedule)) {
    std::vector<std::string> ranges;
    for (const auto& [from, to] : g.Ranges) ranges.push_back(ScheduleMetres(from, 3) + " to " + ScheduleMetres(to, 3));
    // LeastCover is the start of the first joined range, which is the smallest because the ranges
    // are sorted.
    const std::string least = g.Ranges.empty() ? std::string("none") : ScheduleMetres(g.LeastCover(), 3);
    // The first row names at most PipesPerRow pipes; min keeps the copy within the list when it is
    // shorter.
    std::vector<std::string> first(g.NotCrossing.begin(), g.NotCrossing.begin() + std::min(g.NotCrossing.size(), PipesPerRow));
    table.Rows.push_back({{g.Vehicle, g.Template, StrFormat("%d", g.NominalDiameter), StrFormat("%d", g.PipeClass),
                           StrFormat("%d", g.Pipes), least,
                           ranges.empty() ? std::string("at no cover of these pipes") : JoinTexts(ranges, ", "),
                           g.NotCrossing.empty() ? std::string("none") : JoinTexts(first, ", ")},
                          g.Ranges.empty()});
    // Each further row carries the next PipesPerRow names under empty cells. For example, 95 pipes
    // give 40 names in the group's row, then rows of 40 and 15.
    for (std::size_t i = PipesPerRow; i < g.NotCrossing.size(); i += PipesPerRow) {
      const std::vector<std::string> more(g.NotCrossing.begin() + static_cast<std::ptrdiff_t>(i),
                                          g.NotCrossing.begin() + static_cast<std::ptrdiff_t>(std::min(g.NotCrossing.size(), i + PipesPerRow)));
      table.Rows.push_back({{"", "", "", "", "", "", "", JoinTexts(more, ", ")}, false});
    }
  }
  return table;
}

TSheetTable ScheduleSignOffSheetTable() {
  TSheetTable table;
  table.Headings = {"", "Name", "Signature", "Date"};
  table.Edges = {0.0, 0.1, 0.4, 0.8, 1.0};
  // The three roles get empty name, signature and date cells to be written in by hand.
  for (const char* role : {"Designed", "Checked", "Approved"}) table.Rows.push_back({{role, "", "", ""}, false});
  return table;
}

std::string SchedulePrintedText(std::int64_t secondsSince1970) {
  return "Printed " + LocalTimeText(secondsSince1970);
}

}  // namespace tovrane
