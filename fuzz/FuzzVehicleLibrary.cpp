// Fuzz target: a vehicle library file in any of its formats (the JSON
// document, VLB210 and VLB200), loaded as the user library, and the
// footprint of each of its vehicles at three depths.
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "vlib/VLibException.h"
#include "vlib/VLibFootprint.h"
#include "vlib/VLibManager.h"

using namespace tovrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TQuiet quiet;
  static TUserMessagesScope scope(&quiet);
  const std::filesystem::path file = fuzz::InputFile(data, size, ".vlb");
  TVLibManager::ResetInstance();
  TVLibManager& manager = TVLibManager::GetInstance();
  try {
    manager.LoadUserLibrary(file.string());
    const TVLibList& user = manager.UserList();
    for (std::size_t i = 0; i < user.VehicleCount() && i < 16; ++i) {
      for (double depth : {0.1, 0.5, 2.0}) {
        TFootprint footprint;
        manager.Footprint(user.Vehicle(i).Id(), depth, i % 2 == 1, 3.2, 0.0, false, footprint);
      }
    }
  } catch (const EVLibException&) {
    // a file refused, or a vehicle the footprint cannot take: reported to the user
  }
  std::filesystem::remove(file);
  return 0;
}
