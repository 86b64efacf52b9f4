/*
 * Builds edited copies of a schedule setup, checks a zone, finds the zones' template designs and
 * words the edits for the user. Each With function takes the setup by value, changes its zones or
 * per-pipe choices and returns it, so the caller's setup stays as it was. ScheduleZoneTemplates
 * returns one design per zone, in the setup's zone order, which is the pairing ComputeSchedule
 * expects. The rest filter the rows by zone and give the window title, the keep question and the
 * banner text.
 */
#include "network/ScheduleEdits.h"

#include <algorithm>
#include <cmath>

#include "model/StoredSchedule.h"
#include "network/ScheduleTable.h"
#include "network/ScheduleZones.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// True for an empty text or one of only spaces and tabs; a newline counts as content.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

bool Names(const std::vector<TPipeRef>& pipes, const TPipeRef& pipe) {
  return std::find(pipes.begin(), pipes.end(), pipe) != pipes.end();
}

std::string Pipes(std::size_t count) { return StrFormat("%zu pipe%s", count, count == 1 ? "" : "s"); }

}  // namespace

std::string ScheduleZoneProblem(const TScheduleZone& zone, const TNetworkFile& file) {
  if (Blank(zone.Name)) return "Give the zone a name.";
  if (Blank(zone.Template)) return "Choose the template design of the zone.";
  // The same length limit holds for the template and alignment names, though the message speaks of
  // the name.
  for (const std::string* text : {&zone.Name, &zone.Template, &zone.Alignment}) {
    if (text->size() > MaxStoredScheduleText) return StrFormat("A zone's name is of %zu characters at most.", MaxStoredScheduleText);
  }
  // A zone with no alignment is a list of pipes, so its offset is not checked.
  if (zone.Alignment.empty()) return {};
  const bool known = std::any_of(file.Alignments.begin(), file.Alignments.end(),
                                 [&](const TAlignment& a) { return a.Name == zone.Alignment; });
  if (!known) return "The file holds no alignment named \"" + zone.Alignment + "\".";
  // Written as a negated range so that an offset comparing false both ways, such as NaN, is
  // refused too.
  if (!(zone.Offset > 0.0 && zone.Offset <= MostZoneOffset)) {
    return StrFormat("The offset either side of the alignment is above 0 m and at most %.0f m.", MostZoneOffset);
  }
  return {};
}

// Zones left with no pipes are dropped unless they follow an alignment, which keeps road zones
// even when they list no pipe.
TScheduleSetup WithPipesUnzoned(TScheduleSetup setup, const std::vector<TPipeRef>& pipes) {
  for (TScheduleZone& zone : setup.Zones) {
    std::erase_if(zone.Pipes, [&](const TPipeRef& p) { return Names(pipes, p); });
  }
  std::erase_if(setup.Zones, [](const TScheduleZone& z) { return z.Pipes.empty() && z.Alignment.empty(); });
  return setup;
}

TScheduleSetup WithPipesZoned(TScheduleSetup setup, const std::string& name, const std::string& templ,
                              const std::vector<TPipeRef>& pipes) {
  if (Blank(name) || Blank(templ)) throw std::invalid_argument("a zone needs a name and a template");
  const auto named = [&](const TScheduleZone& z) { return z.Name == name; };
  // A name already used by a road zone is refused, so a pipe list is never merged into an
  // alignment zone.
  if (auto it = std::find_if(setup.Zones.begin(), setup.Zones.end(), named); it != setup.Zones.end() && !it->Alignment.empty()) {
    throw std::invalid_argument("the zone \"" + name + "\" follows a road: give the pipes' zone another name");
  }
  // The pipes are taken out of every other zone first, so among the listed zones each named pipe
  // ends up in this one only.
  for (TScheduleZone& zone : setup.Zones) {
    if (zone.Name != name) std::erase_if(zone.Pipes, [&](const TPipeRef& p) { return Names(pipes, p); });
  }
  auto it = std::find_if(setup.Zones.begin(), setup.Zones.end(), named);
  // A new zone starts with no pipes, no alignment and a NotGiven offset; an existing zone keeps
  // its pipes but takes the new template.
  if (it == setup.Zones.end()) it = setup.Zones.insert(setup.Zones.end(), TScheduleZone{name, templ, {}, {}, NotGiven});
  it->Template = templ;
  for (const TPipeRef& p : pipes) {
    if (!Names(it->Pipes, p)) it->Pipes.push_back(p);
  }
  // With an empty pipe list, a zone added above has no pipes and is removed again at once.
  std::erase_if(setup.Zones, [](const TScheduleZone& z) { return z.Pipes.empty() && z.Alignment.empty(); });
  return setup;
}

// Replaces the zone of the same name whole, pipe list included, or appends it; it is not checked
// here, so ScheduleZoneProblem is to be run first.
TScheduleSetup WithRoadZone(TScheduleSetup setup, const TScheduleZone& zone) {
  auto it = std::find_if(setup.Zones.begin(), setup.Zones.end(), [&](const TScheduleZone& z) { return z.Name == zone.Name; });
  if (it != setup.Zones.end()) {
    *it = zone;
  } else {
    setup.Zones.push_back(zone);
  }
  return setup;
}

TScheduleSetup WithoutZone(TScheduleSetup setup, const std::string& name) {
  std::erase_if(setup.Zones, [&](const TScheduleZone& z) { return z.Name == name; });
  return setup;
}

TScheduleSetup WithPipeChoice(TScheduleSetup setup, const std::vector<TPipeRef>& pipes, EMaterialChoice material,
                              int nominalDiameter) {
  // Earlier choices for these pipes go first, so each pipe keeps at most one choice; AsRead with
  // size 0 stores nothing and so resets them.
  std::erase_if(setup.Choices, [&](const TPipeChoice& c) { return Names(pipes, c.Pipe); });
  if (material != EMaterialChoice::AsRead || nominalDiameter != 0) {
    for (const TPipeRef& p : pipes) setup.Choices.push_back({p, material, nominalDiameter});
  }
  return setup;
}

// The pointer is into setup.Choices and is invalid once that vector changes.
const TPipeChoice* FindPipeChoice(const TScheduleSetup& setup, const TPipeRef& pipe) {
  const auto it = std::find_if(setup.Choices.begin(), setup.Choices.end(), [&](const TPipeChoice& c) { return c.Pipe == pipe; });
  return it == setup.Choices.end() ? nullptr : &*it;
}

std::string ZonedEditText(const std::string& name, std::size_t pipes) {
  return "Zone \"" + name + "\" for " + Pipes(pipes);
}

std::string UnzonedEditText(std::size_t pipes) { return "Default template for " + Pipes(pipes); }

std::string RoadZoneEditText(const TScheduleZone& zone) {
  return "Zone \"" + zone.Name + "\" along alignment \"" + zone.Alignment + "\"";
}

std::string RemoveZoneEditText(const std::string& name) { return "Remove zone \"" + name + "\""; }

// AsRead, 300, 1 pipe gives "DN 300 for 1 pipe"; Concrete, 300, 2 gives "Concrete, DN 300 for 2
// pipes"; Skip, 0 gives "Leave out for ...".
std::string PipeChoiceEditText(EMaterialChoice material, int nominalDiameter, std::size_t pipes) {
  std::string what = MaterialChoiceText(material);
  if (nominalDiameter > 0) {
    what = material == EMaterialChoice::AsRead ? StrFormat("DN %d", nominalDiameter)
                                               : what + StrFormat(", DN %d", nominalDiameter);
  } else if (material == EMaterialChoice::AsRead) {
    what = "Material and size as read";
  }
  return what + " for " + Pipes(pipes);
}

std::string MaterialChoiceText(EMaterialChoice material) {
  switch (material) {
    case EMaterialChoice::Concrete: return "Concrete";
    case EMaterialChoice::Skip: return "Leave out";
    // AsRead, and any value outside the enum, falls through to "As read".
    case EMaterialChoice::AsRead: break;
  }
  return "As read";
}

// A size is offered only when it is no smaller a bore than every pipe given; non-finite diameters
// are ignored, and an empty list offers every size of the joint type.
std::vector<int> NominalDiameterChoices(const TDesignData& templ, const std::vector<double>& insideDiameters) {
  std::vector<int> sizes;
  for (const TPipeSize& size : PipeSizesFor(templ.JointType())) {
    if (std::all_of(insideDiameters.begin(), insideDiameters.end(),
                    [&](double d) { return !std::isfinite(d) || NotASmallerBore(size, d); })) {
      sizes.push_back(size.NominalDiameter);
    }
  }
  return sizes;
}

// Stops at the first zone whose template is missing or refused; the pointers are into the
// project's designs.
std::vector<const TDesign*> ScheduleZoneTemplates(const TProject& project, const TScheduleSetup& setup) {
  std::vector<const TDesign*> templates;
  for (const TScheduleZone& zone : setup.Zones) {
    const int index = project.FindDesign(zone.Template);
    if (index < 0) {
      throw std::invalid_argument("the template \"" + zone.Template + "\" of the zone \"" + zone.Name +
                                  "\" is no design of the project");
    }
    const TDesign& design = project.Design(static_cast<std::size_t>(index));
    if (const std::string refusal = ScheduleTemplateRefusal(design); !refusal.empty()) {
      throw std::invalid_argument("the zone \"" + zone.Name + "\": " + refusal);
    }
    templates.push_back(&design);
  }
  return templates;
}

bool ScheduleRowInZone(const TScheduleRow& row, const TZoneFilter& filter) {
  switch (filter.Kind) {
    case TZoneFilter::EKind::Default: return row.Zone.empty();
    case TZoneFilter::EKind::Zone: return row.Zone == filter.Zone;
    // All, and any other kind, takes every row.
    case TZoneFilter::EKind::All: break;
  }
  return true;
}

std::vector<TZoneFilterChoice> ZoneFilterChoices(const TSchedule& schedule) {
  // The first choice leaves its filter value-initialised; the second takes the rows with no zone.
  std::vector<TZoneFilterChoice> choices = {{"All zones", {}},
                                            {"Default template (" + schedule.Template + ")", {TZoneFilter::EKind::Default, {}}}};
  for (const TScheduleZone& zone : schedule.Zones) {
    choices.push_back({zone.Name + " (" + zone.Template + ")", {TZoneFilter::EKind::Zone, zone.Name}});
  }
  return choices;
}

// For example "Pipe Network Schedule - Main (net.xml) *" when a kept schedule named Main has
// changed.
std::string ScheduleWindowTitle(const std::string& fileName, const std::string& keptName, bool changed) {
  std::string title = "Pipe Network Schedule - " + (keptName.empty() ? fileName : keptName + " (" + fileName + ")");
  return changed ? title + " *" : title;
}

std::string KeepChangesQuestion(const std::string& keptName) {
  if (keptName.empty()) return "Keep this schedule, with its zones and choices, in the project?";
  return "Keep the changes to the schedule \"" + keptName + "\" in the project?";
}

std::string ReviewBannerText(const std::string& reason) {
  // The reason is joined with one space, so it should end with its own full stop.
  return reason + " Look at the schedule made again below, then Keep it in the project to print or export it.";
}

}  // namespace tovrane
