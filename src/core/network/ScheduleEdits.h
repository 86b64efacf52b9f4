// What an engineer changes in a schedule's setup from the schedule window:
// pipes given a template (a zone of named pipes), a zone along a road, a
// zone taken away, a pipe's material decision or nominal size. Each edit
// gives the whole new setup, so that it is undone by taking the old one back;
// the window keeps the two in a command of its undo stack. Also the zone
// filter of the window's table and the choices its dialogs offer.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Project.h"
#include "model/ScheduleSetup.h"
#include "network/Network.h"
#include "network/Schedule.h"

namespace tovrane {

// Why a zone cannot be taken into a setup: no name or template, a name or
// alignment too long, an alignment the file does not hold, an offset not
// above 0 or beyond MostZoneOffset; empty when it can.
std::string ScheduleZoneProblem(const TScheduleZone& zone, const TNetworkFile& file);

// The pipes taken out of every zone that names them and named in the zone
// `name` (made at the end when there is none; its template set to `templ`).
// A zone of named pipes left with none goes. std::invalid_argument when the
// zone of that name follows a road, or the name or template is blank.
TScheduleSetup WithPipesZoned(TScheduleSetup setup, const std::string& name, const std::string& templ,
                              const std::vector<TPipeRef>& pipes);
// The pipes taken out of every zone that names them: the default template
// schedules them again (unless a road's zone claims them).
TScheduleSetup WithPipesUnzoned(TScheduleSetup setup, const std::vector<TPipeRef>& pipes);
// A zone along a road: added at the end, or in place of the zone of its name.
TScheduleSetup WithRoadZone(TScheduleSetup setup, const TScheduleZone& zone);
TScheduleSetup WithoutZone(TScheduleSetup setup, const std::string& name);
// The engineer's decision on each pipe's material and nominal size (0: the
// smallest not a smaller bore); as read and 0 take the choice away.
TScheduleSetup WithPipeChoice(TScheduleSetup setup, const std::vector<TPipeRef>& pipes, EMaterialChoice material,
                              int nominalDiameter);

// The choice made for a pipe, if any.
const TPipeChoice* FindPipeChoice(const TScheduleSetup& setup, const TPipeRef& pipe);

// The words of an edit, for the undo stack and its menu: "Zone \"Bridge\"
// for 3 pipes", "Default template for 1 pipe", "Zone \"Main Rd\" along
// alignment \"MR\"", "Remove zone \"Bridge\"", "Concrete for 2 pipes".
std::string ZonedEditText(const std::string& name, std::size_t pipes);
std::string UnzonedEditText(std::size_t pipes);
std::string RoadZoneEditText(const TScheduleZone& zone);
std::string RemoveZoneEditText(const std::string& name);
std::string PipeChoiceEditText(EMaterialChoice material, int nominalDiameter, std::size_t pipes);

// The material decisions as the window offers them: "As read", "Concrete",
// "Leave out".
std::string MaterialChoiceText(EMaterialChoice material);

// The nominal sizes pipes of those inside diameters (mm; the selected pipes')
// may be given with the template's joints: every size of the pipe tables that
// is a smaller bore than none of them (NotASmallerBore); a diameter not known
// rules out none.
std::vector<int> NominalDiameterChoices(const TDesignData& templ, const std::vector<double>& insideDiameters);

// The templates of a setup's zones, designs of the project in the zones'
// order; std::invalid_argument naming the zone whose template is no checked
// design of the project (with the reason).
std::vector<const TDesign*> ScheduleZoneTemplates(const TProject& project, const TScheduleSetup& setup);

// Which rows the table shows: all, those of the default template, or those
// of one zone.
struct TZoneFilter {
  enum class EKind { All, Default, Zone };
  EKind Kind = EKind::All;
  std::string Zone;
  bool operator==(const TZoneFilter&) const = default;
};
bool ScheduleRowInZone(const TScheduleRow& row, const TZoneFilter& filter);
// What the filter offers for a schedule: "All zones", "Default template
// (T)", then each zone "Bridge (template B)".
struct TZoneFilterChoice {
  std::string Text;
  TZoneFilter Filter;
};
std::vector<TZoneFilterChoice> ZoneFilterChoices(const TSchedule& schedule);

// What the schedule window says. Its title: "Pipe Network Schedule - NAME
// (FILE)" for a kept schedule, "... - FILE" for a new one, with "*" while
// changes are not kept.
std::string ScheduleWindowTitle(const std::string& fileName, const std::string& keptName, bool changed);
// Asked on closing with changes not kept.
std::string KeepChangesQuestion(const std::string& keptName);
// Above the table of a kept schedule for review.
std::string ReviewBannerText(const std::string& reason);
inline constexpr const char* NoAlignmentsMessage =
    "The network file holds no alignment (road centreline) to zone the pipes by: select the pipes beside the road "
    "and give them a template instead.";

}  // namespace tovrane
