// tovrane-cli footprint: a vehicle's wheel groups spread down to a depth.
#include <filesystem>
#include <iostream>

#include "CliArgs.h"
#include "Commands.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"

namespace tovrane::cli {

namespace {

// Printed as it stands for --help.
const char* const FootprintHelp =
    R"(Usage: tovrane-cli footprint ID --depth M [--passing --lane-width M]
                            [--sleeper-length M] [--limit] [--user FILE]

The wheel contact areas of vehicle ID spread through the fill to a depth,
joined into groups of areas that overlap or touch, as the live-load
calculation sees them.

  --depth M           depth of the plane below the surface, m
  --passing           a second, identical vehicle beside the first
  --lane-width M      centre spacing of the two vehicles (or railway tracks), m
  --sleeper-length M  sleeper length for the railway loads, m (default 2.44)
  --limit             do not spread wheel loads at depths below 0.4 m
  --user FILE         a user vehicle library to look vehicles up in as well

Prints one JSON object: NumWheels (spread wheel areas), WheelGroups, NumUdls
and UdlGroups. Each group gives its width across and length along the
direction of travel (m), its load (kN), its pressure over the area it covers
(kPa), the centre x, y of its bounding box (m) and whether it is rectangular.
)";

// Index 0 of the group array is never output, and groups not marked valid are skipped, so the list
// may be shorter than size() - 1. The ordered JSON keeps the keys in the order they are set here.
nlohmann::ordered_json GroupsJson(const TVLibWheelGroupArray& groups) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (std::size_t i = 1; i < groups.size(); ++i) {
    const TVLibWheelGroup& g = groups[i];
    if (!g.valid) {
      continue;
    }
    nlohmann::ordered_json o;
    o["width"] = g.width;
    o["length"] = g.length;
    o["load"] = g.load;
    o["pressure"] = g.pressure;
    o["x"] = g.x;
    o["y"] = g.y;
    o["rectangular"] = g.rectangular;
    list.push_back(std::move(o));
  }
  return list;
}

}  // namespace

int RunFootprint(const TArgs& words) {
  try {
    const TCliArgs args(words, {"depth", "lane-width", "sleeper-length", "user"}, {"help", "passing", "limit"});
    if (args.Flag("help")) {
      std::cout << FootprintHelp;
      return ExitOk;
    }
    if (args.Positional().size() != 1) {
      throw EUsageError("expected one vehicle id");
    }
    const double depth = args.RequiredDouble("depth");
    const bool passing = args.Flag("passing");
    // --passing requires --lane-width. Without --passing, a given lane width is still read, and it
    // defaults to 0.
    if (passing && !args.Has("lane-width")) {
      throw EUsageError("option --passing needs --lane-width");
    }
    const double laneWidth = args.OptionalDouble("lane-width", 0.0);
    const double sleeperLength = args.OptionalDouble("sleeper-length", 2.44);
    // The range checks run after all options are read, and before any library is loaded.
    if (depth < 0.0) {
      throw EUsageError("option --depth must not be negative");
    }
    if (sleeperLength <= 0.0) {
      throw EUsageError("option --sleeper-length must be positive");
    }

    // The libraries are loaded only after every usage check, so bad usage is reported without
    // reading files.
    if (!LoadVehicleLibraries("footprint", args.Value("user"))) {
      return ExitFailed;
    }
    TVLibManager& library = TVLibManager::GetInstance();
    TFootprint footprint;
    // A library error here is a failure, exit 1, not a usage error.
    try {
      library.Footprint(args.Positional().front(), depth, passing, laneWidth, sleeperLength, args.Flag("limit"),
                        footprint);
    } catch (const EVLibException& e) {
      std::cerr << "tovrane-cli footprint: " << e.what() << "\n";
      return ExitFailed;
    }
    nlohmann::ordered_json out;
    out["NumWheels"] = footprint.NumWheels;
    out["WheelGroups"] = GroupsJson(footprint.WheelGroups);
    out["NumUdls"] = footprint.NumUdls;
    out["UdlGroups"] = GroupsJson(footprint.UdlGroups);
    // Printed with an indent of two spaces, the same as the other commands' JSON output.
    std::cout << out.dump(2) << "\n";
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli footprint: " << e.what() << "\nTry 'tovrane-cli footprint --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
