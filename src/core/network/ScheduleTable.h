// The schedule as the window shows it: its columns, the text of each cell,
// the order of rows by a column and the filter an engineer types.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/Project.h"
#include "network/Schedule.h"

namespace tovrane {

enum class EScheduleColumn {
  Pipe,
  From,
  To,
  Material,
  InsideDiameter,
  NominalDiameter,
  PlanLength,
  LaidLength,
  Cover,
  GoverningCover,
  Controlling,
  Tc,
  Class,
  Template,     // the zone and its template design
  OrderLength,
  Units,
  Notes,
};
inline constexpr int ScheduleColumnCount = static_cast<int>(EScheduleColumn::Notes) + 1;

// Whether a column holds numbers (sorted by value, set to the right).
bool ScheduleColumnIsNumber(EScheduleColumn column);

// The headings, with their units.
const std::vector<std::string>& ScheduleColumnHeadings();

// Whether the pipes come from several networks (each name then shown with
// its network's).
bool ScheduleHasSeveralNetworks(const TSchedule& schedule);

// The text of a cell; withNetwork puts the network before the pipe's name.
std::string ScheduleCellText(const TScheduleRow& row, EScheduleColumn column, bool withNetwork);

// The order of two rows by a column: numbers by value, names as people
// number them ("P2" before "P10"), classes from 2 up with "> 10" and the
// pipes without a class last; an empty cell after every value.
bool ScheduleRowBefore(const TScheduleRow& a, const TScheduleRow& b, EScheduleColumn column);

// Whether a row is shown under a filter: every word of it found, whatever
// the case, in the pipe's network, name, structures, material, diameters,
// class, controlling load, reason or notes. "class 6" or "DN900" and "900"
// alike; an empty filter shows every row.
bool ScheduleRowMatches(const TScheduleRow& row, std::string_view filter);

// How many pipes of the schedule are shown, in words: "42 pipes",
// "12 of 42 pipes"; with the pipes that have no class, if any.
std::string ScheduleCountText(const TSchedule& schedule, std::size_t shown);

// The designs of a project a schedule may take its loads and support from:
// the checked ones, by name in the project's order.
std::vector<std::string> ScheduleTemplateNames(const TProject& project);

// The checked design of that name in the project, the template a schedule
// may use; none when there is no such design or it is no longer checked.
const TDesign* ScheduleTemplate(const TProject& project, const std::string& name);

// Why a design cannot be a schedule's template (it is new, or marked for
// review); empty when it is checked.
std::string ScheduleTemplateRefusal(const TDesign& design);

// What a schedule window offers to choose from a file: its networks ("All
// networks" first, the value empty) and its grounds (each surface; without
// one, how the covers are found, the value empty).
struct TScheduleChoice {
  std::string Text;
  std::string Value;
};
std::vector<TScheduleChoice> ScheduleNetworkChoices(const TNetworkFile& file);
std::vector<TScheduleChoice> ScheduleGroundChoices(const TNetworkFile& file);

// What the engineer is told when reading or scheduling a network failed: the
// file that cannot be read, the memory, or the reason the schedule cannot be
// made.
std::string ScheduleFailureText(const std::exception_ptr& failure);
inline constexpr const char* ScheduleReadingCancelled = "Reading the network was cancelled.";
inline constexpr const char* ScheduleCancelled = "Scheduling was cancelled: choose again above to schedule the network.";

inline constexpr const char* ScheduleNeedsTemplateMessage =
    "A pipe class schedule takes the loads and support of a checked design of the project. Check a design "
    "(Modify... and Finish) first, then schedule the network with it.";

// The designs of chosen pipes of a schedule (indexes of its rows): each the
// template at the pipe's size and governing cover (ScheduleRowDesign), named
// after the pipe (with its network's name when the schedule holds several)
// under the first name free among the names taken, which it then takes. A
// pipe without a class is left out and named in Skipped.
struct TScheduleDesigns {
  std::vector<TDesign> Designs;
  std::vector<std::string> Skipped;
  std::vector<std::string> Shallow;  // designs of pipes with a cover below the least allowed
};
TScheduleDesigns ScheduleDesigns(const TSchedule& schedule, const TDesign& templ, const std::vector<std::size_t>& rows,
                                 std::set<std::string, std::less<>>& taken);
// What the engineer is told afterwards.
std::string ScheduleDesignsText(const TScheduleDesigns& made);

// The heading of a pipe's cover profile: "P1 (S1 to S2): DN 900, cover 1.20
// to 2.35 m, class 3 at 2.350 m" (or why it has no class).
std::string ScheduleProfileTitle(const TScheduleRow& row);

// All that is said of a pipe, whole, a line each: its profile's heading, the
// template it takes (and its zone), then its remarks (ScheduleRemarks).
std::string ScheduleRowDetails(const TScheduleRow& row);

// The name of a class band: "Class 3", "> 10", "below the least cover".
std::string CoverBandText(const TCoverBand& band);

}  // namespace tovrane
