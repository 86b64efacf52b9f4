// A pipe class schedule kept in a project: what it was made from (the network
// file, and its bytes' SHA-256; the network and ground chosen; the templates,
// each as it stood), so that opening it makes it again from the file and can
// tell when the file or a template has changed since.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "json/JsonText.h"
#include "model/ScheduleSetup.h"

namespace tovrane {

// A template design as it stood when the schedule was kept: the SHA-256 of its
// record.
struct TTemplateStamp {
  std::string Design;
  std::string Sha256;
  bool operator==(const TTemplateStamp&) const = default;
};

struct TStoredSchedule {
  std::string Name;
  std::string NetworkFile;    // relative to the project's folder when it lies within it
  std::string NetworkSha256;  // of the file's bytes when the schedule was kept
  std::string Surface;        // the ground chosen; empty for the file's only surface or the rims
  std::string Template;       // the default template design
  TScheduleSetup Setup;       // network, zones, choices, laying length
  std::vector<TTemplateStamp> Templates;
  bool operator==(const TStoredSchedule&) const = default;
};

// The most schedules a project keeps, and the longest name or text of one.
inline constexpr std::size_t MaxStoredSchedules = 1000;
inline constexpr std::size_t MaxStoredScheduleText = 4096;
// The most JSON values (keys included) the kept schedules of a project may
// hold together: a project file is read within a budget of values outside its
// designs, and its schedules must never make it one the program refuses.
inline constexpr std::size_t MaxStoredScheduleValues = 80000;

// Whether a schedule's name is one a project keeps: not blank, at most
// MaxStoredScheduleText bytes, on one line (no line break, tab or other
// control character: the kept schedules are listed a line each).
bool IsStoredScheduleName(const std::string& name);

// The JSON values (keys included) the schedules hold as a project writes them.
std::size_t StoredScheduleValueCount(const std::vector<TStoredSchedule>& schedules);

class EStoredSchedule : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

TJson StoredScheduleJson(const TStoredSchedule& schedule);
// A kept schedule read from a project file, every value checked (texts,
// counts, offsets, laying length, materials, sizes, digests); throws
// EStoredSchedule naming the value at fault.
TStoredSchedule StoredScheduleFromJson(const TJson& json);

}  // namespace tovrane
