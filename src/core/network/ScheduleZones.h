// Zones of a drainage network: which template design each pipe is
// scheduled with, by its name or by the road it runs beside; and the
// engineer's choices for single pipes (its material, its nominal size).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/ScheduleSetup.h"
#include "network/Network.h"
#include "util/JobProgress.h"

namespace tovrane {

// Whether a pipe of a file is the one the reference names.
inline bool PipeMatches(const TPipeRef& ref, const TNetworkPipe& pipe) {
  return pipe.Name == ref.Name && (ref.Network.empty() || pipe.Network == ref.Network);
}

// The most rows a zones or choices table may hold, and the widest offset.
inline constexpr std::size_t MostZoneRows = 200000;
inline constexpr double MostZoneOffset = 500.0;  // m
// The laying lengths a schedule takes, m.
inline constexpr double LeastLayingLength = 0.5;
inline constexpr double MostLayingLength = 10.0;

// A table of zones or choices that cannot be read; the text names the row
// and column.
class EScheduleTable : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Zones from a CSV table with a header row naming its columns (in any
// order, any case): "template" and "pipe" or "alignment" with "offset (m)";
// optionally "zone" (the template's name when not given) and "network".
// A row names one pipe, or one alignment and its offset. Comma or semicolon
// separated (then a decimal comma); UTF-8, else Windows-1252.
std::vector<TScheduleZone> ReadScheduleZonesCsv(std::string_view text);

// The engineer's choices for single pipes from a CSV table: "pipe",
// optionally "network", "material" ("concrete" to schedule it as concrete,
// "skip" to leave it out, empty as read) and "nominal diameter (mm)".
std::vector<TPipeChoice> ReadPipeChoicesCsv(std::string_view text);

// The zones that claim each pipe (indexes into `zones`, in their order): by
// name, or by an alignment of the file whose line comes within the zone's
// offset of the pipe's plan line (the line between its end structures'
// centres). A zone naming a pipe the file does not hold is said in `notes`;
// EScheduleChoice (Schedule.h) for an alignment the file does not hold (or
// could not read, with the reason). A pipe over 2 km long between its
// structures (never scheduled) is in no zone by road. With a progress,
// reports now and then and stops (EJobCancelled) once cancelled.
std::vector<std::vector<std::size_t>> ZonesOfPipes(const TNetworkFile& file, const std::vector<TScheduleZone>& zones,
                                                   std::vector<std::string>& notes, TJobProgress* progress = nullptr);

// The least distance in plan between two segments, m.
double SegmentDistance(const TPlanPoint& a0, const TPlanPoint& a1, const TPlanPoint& b0, const TPlanPoint& b1);

}  // namespace tovrane
