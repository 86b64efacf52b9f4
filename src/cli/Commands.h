// The subcommands of tovrane-cli. Each takes the words after its name and
// returns the exit status (0 done, 1 the work failed, 2 bad usage).
#pragma once

#include <string>
#include <vector>

namespace tovrane::cli {

using TArgs = std::vector<std::string>;

int RunEarth(const TArgs& args);

}  // namespace tovrane::cli
