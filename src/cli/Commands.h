// The subcommands of tovrane-cli. Each takes the words after its name and
// returns the exit status (0 done, 1 the work failed, 2 bad usage).
#pragma once

#include <string>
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

// Creates the offscreen GUI application that drawing needs (once).
void EnsureGuiApplication();

// What an open or save result code means, in words for the user.
std::string OpenErrorText(int result);
std::string SaveErrorText(int result);

}  // namespace tovrane::cli
