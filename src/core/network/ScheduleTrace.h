// What a printed schedule says beyond its pipes so that an engineer can sign
// it: where its network came from (file, time, size, SHA-256, units), what
// its templates rest on, the level checks of its pipes, the least covers at
// which the construction vehicles may cross, and the sign-off block. The
// drawing layer only lays these tables out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/JsonText.h"
#include "model/Design.h"
#include "network/Schedule.h"
#include "sheets/SummarySheet.h"

namespace tovrane {

// A time as the local clock gives it, with its offset from UTC:
// "2026-12-14 10:30:08 +1000".
std::string LocalTimeText(std::int64_t secondsSince1970);

// The units a network was read in: "metric declared: levels and lengths in
// metres, diameters in millimetres"; what was not declared is said as read
// ("no units declared: levels and lengths read as metres, diameters as
// millimetres"); a CSV table's fixed units.
std::string NetworkUnitsText(const TNetworkUnits& units);

// The main inputs of a template design, in a few words each (its name only:
// the zones that take it are the schedule's to say).
TScheduleTemplateInputs ScheduleTemplateInputs(const TDesign& design);

// The network file: a row per fact (file, modified, size, SHA-256, units,
// ground surface), label and value.
inline constexpr const char* ScheduleSourceTitle = "Network file read";
TSheetTable ScheduleSourceSheetTable(const TSchedule& schedule);
// The source as the JSON record gives it: {"File", "Modified", "Bytes", "Sha256", "Units"}.
TJson ScheduleSourceJson(const TNetworkSource& source);

// Per template design, a row (label and value) for its name, the pipes it
// is for, and each of its main inputs.
inline constexpr const char* ScheduleTemplatesTitle = "Template designs: the loads, support, installation and fill the classes rest on";
TSheetTable ScheduleTemplatesSheetTable(const TSchedule& schedule);

// "Level checks: 3 on 2 pipes" ("Level checks: none"), and a row per pipe
// with checks: its name, ends and every check, whole.
std::string ScheduleLevelChecksTitle(const TSchedule& schedule);
TSheetTable ScheduleLevelChecksSheetTable(const TSchedule& schedule);

// For each construction vehicle of the templates, by template, nominal
// diameter and class: the covers over which it may cross those pipes (the
// rows' ranges together), the least of them, and the pipes where it may
// not cross at their covers.
struct TVehicleLeastCover {
  std::string Vehicle;
  std::string Template;
  int NominalDiameter = 0;
  int PipeClass = 0;  // 2 to 10
  int Pipes = 0;
  std::vector<std::pair<double, double>> Ranges;  // m of fill, rising, joined where they meet
  std::vector<std::string> NotCrossing;           // the pipes whose covers give it no range
  // The least cover at which it may cross; NotGiven when it may cross none of them.
  double LeastCover() const { return Ranges.empty() ? NotGiven : Ranges.front().first; }
};
std::vector<TVehicleLeastCover> ScheduleVehicleLeastCovers(const TSchedule& schedule);
inline constexpr const char* ScheduleVehicleCoversTitle =
    "Construction vehicles: the least cover at which each may cross, by template, nominal diameter and class";
inline constexpr const char* ScheduleNoVehiclesText = "No construction vehicle is considered for the pipes with a class.";
// A row per vehicle, template, size and class; a long list of pipes where it
// may not cross goes on in rows below it (first cells empty), so that no
// row is taller than a page.
TSheetTable ScheduleVehicleCoversSheetTable(const TSchedule& schedule);

// The block signed by hand: Designed, Checked and Approved, each with a name,
// signature and date left blank; the line under it says when it was printed.
inline constexpr const char* ScheduleSignOffTitle = "Sign-off";
inline constexpr int ScheduleSignOffRowLines = 3;  // the height of a row to write in, in lines of text
TSheetTable ScheduleSignOffSheetTable();
std::string SchedulePrintedText(std::int64_t secondsSince1970);

}  // namespace tovrane
