// The subcommands of tovrane-cli. Each takes the words after its name and
// returns the exit status (0 done, 1 the work failed, 2 bad usage).
#pragma once

#include <optional>
#include <string>

#include "model/Design.h"
#include "network/StoredSchedules.h"
#include <vector>

namespace tovrane::cli {

using TArgs = std::vector<std::string>;

int RunEarth(const TArgs& args);
int RunNew(const TArgs& args);
int RunInfo(const TArgs& args);
int RunVlib(const TArgs& args);
int RunFootprint(const TArgs& args);
int RunAnalyse(const TArgs& args);
int RunConvert(const TArgs& args);
int RunExport(const TArgs& args);
int RunDiagram(const TArgs& args);
int RunReport(const TArgs& args);
int RunGraph(const TArgs& args);
int RunTable(const TArgs& args);
int RunSchedule(const TArgs& args);
int RunLongSection(const TArgs& args);

// Creates the offscreen GUI application that drawing needs (once).
void EnsureGuiApplication();
// An image of 1 to 20000 pixels a side and at most 40 million pixels (160 MB
// in memory); throws EUsageError otherwise.
void RequireImageSize(int width, int height);

// What a failed save means, in words for the user: the result code's
// meaning and the reason the project gave (what the system said).
std::string SaveErrorText(int result, const std::string& reason);

// Loads the vehicle libraries (the delivered one, and the user library when
// one is given), then opens a project file into the project as the
// application does: repairs are named on standard error, and so is every
// checked design marked for review because its results may no longer hold.
// On failure says why on standard error ("tovrane-cli COMMAND: FILE: reason")
// and returns false.
bool OpenProject(const char* command, const std::string& file,
                 const std::optional<std::string>& userLibrary = std::nullopt);

// Index of the named design of the open project; -1 after saying on standard
// error that there is none.
int FindDesignOrReport(const char* command, const std::string& file, const std::string& name);

// Whether a design of the open project may be printed or exported: checked,
// and its stored results those of a fresh analysis (a design whose results
// differ is marked for review). Otherwise says why on standard error;
// `done` is "printed" or "exported".
bool PrintableOrReport(const char* command, std::size_t index, const char* done = "printed");

// Opens the project (as OpenProject) and makes its kept schedule of that name
// again from its file; nothing, after saying why on standard error, when the
// project cannot be opened, keeps no such schedule, or the schedule is for
// review or cannot be made.
std::optional<TStoredScheduleRun> RunKeptScheduleOrReport(const char* command, const std::string& projectFile,
                                                          const std::string& name,
                                                          const std::optional<std::string>& userLibrary);

}  // namespace tovrane::cli
