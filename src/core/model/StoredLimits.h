// The longest texts and lists a project holds: what the editor lets an
// engineer enter and what the analysis writes. A file holding more is cut to
// them on opening, with a reason, so that no window, sheet or command spends
// its time and memory on text nobody entered.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tovrane {

class TDesign;
class TProjectDetails;

inline constexpr std::size_t MaxJobNumberLength = 30;
inline constexpr std::size_t MaxDetailLength = 100;  // designer, company, client, project, description
// The notes as shown, their lines joined by line breaks.
inline constexpr std::size_t MaxNotesLength = 65536;
inline constexpr std::size_t MaxDesignNameLength = 50;
// A vehicle's id, description or category, in a design or a library (the
// older binary libraries hold 20 characters of an id, 255 of a description).
inline constexpr std::size_t MaxVehicleTextLength = 255;
// The controlling loads and the minimum test load, as the analysis writes them.
inline constexpr std::size_t MaxResultTextLength = 255;
// The construction-load analysis finds at most five ranges per vehicle.
inline constexpr std::size_t MaxFillRangesPerVehicle = 5;

// Cuts notes in their stored form (comma text, see util/CommaText) to
// MaxNotesLength characters as shown, at the end, keeping the stored form
// well formed; true when something was cut.
bool CutNotes(std::string& commaText);

inline constexpr const char* NotesCutMessage =
    "The notes of a project are limited to 65,536 characters: the rest was not kept.";

// Cuts the details' texts to their limits; the reason names each text cut
// ("Notes cut to 65536 characters"), empty when nothing was.
std::string CutToStoredLimits(TProjectDetails& details);

// The same for a design's texts and fill ranges. A design whose results were
// cut (its controlling loads, test load or fill ranges) no longer shows its
// analysis and is marked for review.
std::string CutToStoredLimits(TDesign& design);

// A design name not yet taken: the name wanted (cut to MaxDesignNameLength)
// if it is free, else the first free "name (2)",
// "name (3)", ... The name found is added to the names taken.
std::string FirstFreeDesignName(const std::string& wanted, std::set<std::string, std::less<>>& taken);

}  // namespace tovrane
