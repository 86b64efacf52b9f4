// The pipe class schedules a project keeps: kept from a run, checked as
// current (the network file's bytes and each template as they were), and made
// again from the file. The window and the command-line tool share them.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"

namespace tovrane {

// What a template is when a schedule is kept: the SHA-256 of its record, its
// name left out (a renamed template is the same template).
std::string TemplateStamp(const TDesign& design);

// The network file's path as a project keeps it: relative to the project's
// folder when the file lies within it, else as given (made absolute; always
// so for a project not yet saved, whose folder is not known).
std::string StoredNetworkPath(const std::filesystem::path& networkFile, const std::filesystem::path& projectFile);
// The network file of a kept schedule, found from the project's folder.
std::filesystem::path StoredNetworkFile(const TStoredSchedule& schedule, const std::filesystem::path& projectFile);

// The kept schedules' network files as a project saved as `to` finds them:
// each file found from the project's old place (none for a project never
// saved) kept relative to the new one where it lies within its folder.
void RebaseStoredSchedules(TProject& project, const std::filesystem::path& from, const std::filesystem::path& to);

class EStoredScheduleRun : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a new schedule cannot be kept under a name: blank, too long, or the
// name of a schedule the project keeps; empty when it can.
std::string KeptScheduleNameProblem(const TProject& project, const std::string& name);

// A schedule to keep, from the run just made: the digest of the file's bytes
// it was made from (the source read) and each template's stamp. Throws
// EStoredScheduleRun when the digest is not known or a template is no design
// of the project.
TStoredSchedule KeepScheduleRun(const std::string& name, const TProject& project,
                                const std::filesystem::path& networkFile, const std::filesystem::path& projectFile,
                                const std::string& digestAsRead, const std::string& surface, const std::string& templ, const TScheduleSetup& setup);

// Why a kept schedule is for review: its network file missing or its bytes
// changed, a template missing from the project, not checked, or changed since.
// Empty when it is current. The file's bytes are read afresh, or (for a list
// showing the state of every schedule, again and again) taken from the
// digest made before while the file's size and time are unchanged.
enum class EFileDigest { Fresh, Cached };
std::string StoredScheduleReviewReason(const TProject& project, const TStoredSchedule& schedule,
                                       const std::filesystem::path& projectFile,
                                       EFileDigest digest = EFileDigest::Fresh);

// A line of the project's list of kept schedules: its name, its state
// ("current" or "for review", the reason apart), its network file as kept and
// its default template. The files' digests are those of EFileDigest::Cached.
struct TStoredScheduleState {
  std::string Name;
  std::string State;
  std::string File;
  std::string Template;
  std::string Reason;  // empty when current
};
std::vector<TStoredScheduleState> StoredScheduleStates(const TProject& project, const std::filesystem::path& projectFile);
// Asked before a kept schedule is removed.
std::string RemoveScheduleQuestion(const std::string& name);

struct TStoredScheduleRun {
  std::shared_ptr<const TSchedule> Schedule;
  const TDesign* Template = nullptr;  // the default template, a design of the project
};

// Makes a kept schedule again from its file, only when it is current; throws
// EStoredScheduleRun with the reason when it is for review or cannot be made.
TStoredScheduleRun RunStoredSchedule(const TProject& project, const TStoredSchedule& schedule,
                                     const std::filesystem::path& projectFile);

}  // namespace tovrane
