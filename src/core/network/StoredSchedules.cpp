/*
 * Keeps, checks and remakes the schedules a project keeps. KeepScheduleRun records where the
 * network file is, the digest of the bytes the run read, and a SHA-256 stamp of each template the
 * run used. StoredScheduleReviewReason compares those records with the file and the project's
 * designs as they are now. RunStoredSchedule goes on only when that comparison finds nothing, then
 * reads the file and computes the schedule again. TemplateNames gives keeping and checking the
 * same list of templates, and RebaseStoredSchedules rewrites the kept paths when the project is
 * saved elsewhere.
 */
#include "network/StoredSchedules.h"

#include <algorithm>

#include "network/ScheduleEdits.h"
#include "network/ScheduleTable.h"
#include "util/Format.h"
#include "util/Sha256.h"

namespace tovrane {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& projectFile) {
  // When the path cannot be made absolute, the path as given is used, so a relative project path
  // yields a relative folder.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(projectFile, error);
  return (error ? projectFile : absolute).parent_path();
}

// The templates a kept schedule takes: the default one, then each zone's, once each.
std::vector<std::string> TemplateNames(const std::string& templ, const TScheduleSetup& setup) {
  // The default template comes first, then each zone's template in zone order, with repeats
  // dropped: default "A" with zones "B", "A", "C" gives A, B, C.
  std::vector<std::string> names{templ};
  for (const TScheduleZone& zone : setup.Zones) {
    if (std::find(names.begin(), names.end(), zone.Template) == names.end()) names.push_back(zone.Template);
  }
  return names;
}

}  // namespace

std::string TemplateStamp(const TDesign& design) {
  TJson json = design.SaveToJson();
  // Only the "Name" member inside an object "Data" is erased before hashing; every other part of
  // the saved record, as dumped, goes into the digest.
  if (auto data = json.find("Data"); data != json.end() && data->is_object()) data->erase("Name");
  return Sha256Hex(json.dump());
}

std::string StoredNetworkPath(const std::filesystem::path& networkFile, const std::filesystem::path& projectFile) {
  std::error_code error;
  // lexically_normal removes "." and ".." steps, so two spellings of one file store the same path.
  const std::filesystem::path file = std::filesystem::absolute(networkFile, error).lexically_normal();
  if (projectFile.empty()) return file.generic_string();
  const std::filesystem::path relative = file.lexically_relative(FolderOf(projectFile).lexically_normal());
  // For project /p/x.prj and file /p/nets/a.xml the result is "nets/a.xml". File /q/a.xml gives
  // "../q/a.xml", which starts with "..", and a file on another root gives an empty relative path;
  // both keep the absolute path.
  const bool within = !relative.empty() && *relative.begin() != "..";
  return (within ? relative : file).generic_string();
}

std::filesystem::path StoredNetworkFile(const TStoredSchedule& schedule, const std::filesystem::path& projectFile) {
  const std::filesystem::path stored(schedule.NetworkFile);
  // An absolute stored path is used as it is; a relative one is joined to the project's folder.
  return stored.is_absolute() ? stored : FolderOf(projectFile) / stored;
}

void RebaseStoredSchedules(TProject& project, const std::filesystem::path& from, const std::filesystem::path& to) {
  // The loop works on a copy of the list, and each rewritten schedule is handed back through
  // KeepSchedule rather than edited in place.
  std::vector<TStoredSchedule> schedules = project.Schedules();
  for (TStoredSchedule& schedule : schedules) {
    const std::filesystem::path stored(schedule.NetworkFile);
    // A project never saved kept its files' whole paths.
    if (from.empty() && !stored.is_absolute()) continue;
    // The file is resolved from the old project place and then expressed again against the new
    // one.
    schedule.NetworkFile = StoredNetworkPath(StoredNetworkFile(schedule, from), to);
    project.KeepSchedule(std::move(schedule));
  }
}

std::string KeptScheduleNameProblem(const TProject& project, const std::string& name) {
  // A name that is empty, or made only of spaces and tabs, counts as blank.
  if (name.find_first_not_of(" \t") == std::string::npos) return "Give the schedule a name.";
  if (name.size() > MaxStoredScheduleText) {
    return StrFormat("A schedule's name is of %zu characters at most.", MaxStoredScheduleText);
  }
  if (!IsStoredScheduleName(name)) return "A schedule's name is one line, without tabs.";
  if (project.FindSchedule(name) >= 0) return "The project keeps a schedule named \"" + name + "\": choose another name.";
  return {};
}

TStoredSchedule KeepScheduleRun(const std::string& name, const TProject& project,
                                const std::filesystem::path& networkFile, const std::filesystem::path& projectFile,
                                const std::string& digestAsRead, const std::string& surface, const std::string& templ,
                                const TScheduleSetup& setup) {
  if (!IsStoredScheduleName(name)) {
    throw EStoredScheduleRun("a schedule is kept under a name of 1 to 4096 characters on one line");
  }
  TStoredSchedule kept;
  kept.Name = name;
  kept.NetworkFile = StoredNetworkPath(networkFile, projectFile);
  // A SHA-256 digest in hex is 64 characters; only the length is checked here.
  if (digestAsRead.size() != 64) {
    throw EStoredScheduleRun(networkFile.string() + ": the digest of the network file as read is not known");
  }
  kept.NetworkSha256 = digestAsRead;
  kept.Surface = surface;
  kept.Template = templ;
  kept.Setup = setup;
  for (const std::string& t : TemplateNames(templ, setup)) {
    const int index = project.FindDesign(t);
    if (index < 0) throw EStoredScheduleRun("the template \"" + t + "\" is no design of the project");
    kept.Templates.push_back({t, TemplateStamp(project.Design(static_cast<std::size_t>(index)))});
  }
  // The project's schedules with this one must still open.
  std::vector<TStoredSchedule> all;
  // Any kept schedule with the same name is left out of the count, so the new one replaces it in
  // the total rather than adding to it.
  for (const TStoredSchedule& s : project.Schedules()) {
    if (s.Name != name) all.push_back(s);
  }
  all.push_back(kept);
  if (StoredScheduleValueCount(all) > MaxStoredScheduleValues) {
    throw EStoredScheduleRun(StrFormat(
        "the project's schedules would hold more than the %zu values a project keeps beside its designs: give "
        "zones by a road's alignment rather than pipe by pipe, or keep fewer schedules",
        MaxStoredScheduleValues));
  }
  return kept;
}

std::string StoredScheduleReviewReason(const TProject& project, const TStoredSchedule& schedule,
                                       const std::filesystem::path& projectFile, EFileDigest digestFrom) {
  std::vector<std::string> reasons;
  const std::filesystem::path file = StoredNetworkFile(schedule, projectFile);
  const std::optional<std::string> digest =
      digestFrom == EFileDigest::Cached ? CachedFileSha256Hex(file) : FileSha256Hex(file);
  if (!digest) {
    reasons.push_back("its network file " + file.string() + " is missing or cannot be read");
  } else if (*digest != schedule.NetworkSha256) {
    reasons.push_back("its network file " + file.string() + " has changed since the schedule was kept");
  }
  // The continue statements keep a missing or unchecked template from also being reported as
  // changed.
  for (const std::string& t : TemplateNames(schedule.Template, schedule.Setup)) {
    const int index = project.FindDesign(t);
    if (index < 0) {
      reasons.push_back("its template \"" + t + "\" is no longer a design of the project");
      continue;
    }
    const TDesign& design = project.Design(static_cast<std::size_t>(index));
    if (design.Data().Status() != DesignStatus::Checked) {
      reasons.push_back("its template \"" + t + "\" is not checked");
      continue;
    }
    const auto stamp = std::find_if(schedule.Templates.begin(), schedule.Templates.end(),
                                    [&](const TTemplateStamp& s) { return s.Design == t; });
    // A template that has no stamp in the kept list counts as changed.
    if (stamp == schedule.Templates.end() || stamp->Sha256 != TemplateStamp(design)) {
      reasons.push_back("its template \"" + t + "\" has changed since the schedule was kept");
    }
  }
  if (reasons.empty()) return {};
  std::string text = "The schedule \"" + schedule.Name + "\" is for review: ";
  // The reasons are joined with "; ", as in: The schedule "S" is for review: its network file f
  // has changed since the schedule was kept; its template "T" is not checked.
  for (std::size_t i = 0; i < reasons.size(); ++i) text += (i == 0 ? "" : "; ") + reasons[i];
  return text + ".";
}

std::vector<TStoredScheduleState> StoredScheduleStates(const TProject& project, const std::filesystem::path& projectFile) {
  std::vector<TStoredScheduleState> states;
  for (const TStoredSchedule& schedule : project.Schedules()) {
    std::string reason = StoredScheduleReviewReason(project, schedule, projectFile, EFileDigest::Cached);
    states.push_back({schedule.Name, reason.empty() ? "current" : "for review", schedule.NetworkFile, schedule.Template,
                      std::move(reason)});
  }
  return states;
}

std::string RemoveScheduleQuestion(const std::string& name) {
  return "Remove the schedule \"" + name + "\" from the project? Its network file is not touched.";
}

TStoredScheduleRun RunStoredSchedule(const TProject& project, const TStoredSchedule& schedule,
                                     const std::filesystem::path& projectFile) {
  // The fresh digest reads the file's bytes again, so a file changed since the list was last drawn
  // is still refused.
  if (const std::string reason = StoredScheduleReviewReason(project, schedule, projectFile); !reason.empty()) {
    throw EStoredScheduleRun(reason);
  }
  const std::filesystem::path file = StoredNetworkFile(schedule, projectFile);
  TNetworkFile network;
  try {
    network = ReadNetworkFile(file);
  } catch (const ENetworkFile& e) {
    throw EStoredScheduleRun(file.string() + ": " + e.what());
  }
  TStoredScheduleRun run;
  // The review check above has already confirmed that the default template is a design, so
  // FindDesign does not return a negative index here.
  run.Template = &project.Design(static_cast<std::size_t>(project.FindDesign(schedule.Template)));
  std::vector<const TDesign*> zoneTemplates;
  try {
    // Errors from the zone templates, the ground and the computation are rethrown as
    // EStoredScheduleRun, so callers catch one type with the message kept.
    zoneTemplates = ScheduleZoneTemplates(project, schedule.Setup);
  } catch (const std::invalid_argument& e) {
    throw EStoredScheduleRun(e.what());
  }
  if (const std::string refusal = ScheduleTemplateRefusal(*run.Template); !refusal.empty()) {
    throw EStoredScheduleRun(refusal);
  }
  try {
    // The ground is built from the network just read and the kept surface name before the schedule
    // is computed from them.
    const TScheduleGround ground(network, schedule.Surface);
    run.Schedule = std::make_shared<const TSchedule>(
        ComputeSchedule(network, ground, *run.Template, zoneTemplates, schedule.Setup));
  } catch (const std::invalid_argument& e) {
    throw EStoredScheduleRun(e.what());
  }
  return run;
}

}  // namespace tovrane
