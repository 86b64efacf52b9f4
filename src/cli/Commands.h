// The subcommands of tovrane-cli. Each takes the words after its name and
// returns the exit status (0 done, 1 the work failed, 2 bad usage).
#pragma once

#include <string>

#include "model/Design.h"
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

// Creates the offscreen GUI application that drawing needs (once).
void EnsureGuiApplication();
// An image of 1 to 20000 pixels a side and at most 40 million pixels (160 MB
// in memory); throws EUsageError otherwise.
void RequireImageSize(int width, int height);

// What a save result code means, in words for the user.
std::string SaveErrorText(int result);

// Opens a project file into the project; on failure says why on standard
// error ("tovrane-cli COMMAND: FILE: reason") and returns false.
bool OpenProject(const char* command, const std::string& file);

// Index of the named design of the open project; -1 after saying on standard
// error that there is none.
int FindDesignOrReport(const char* command, const std::string& file, const std::string& name);

// Whether a design may be printed (checked, with the results of an analysis);
// otherwise says why on standard error.
bool PrintableOrReport(const char* command, const TDesign& design);

}  // namespace tovrane::cli
