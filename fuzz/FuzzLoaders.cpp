// Fuzz target: the file loaders alone, fast. The input is opened as a
// project (JSON and the three older formats, with the repairs and limits of
// opening) and loaded as a vehicle library (JSON, VLB210, VLB200); nothing is
// analysed, so many more inputs a second reach the parsers and their checks.
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "model/Project.h"
#include "vlib/VLibException.h"
#include "vlib/VLibList.h"

using namespace tovrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TQuiet quiet;
  static TUserMessagesScope scope(&quiet);
  const std::filesystem::path file = fuzz::InputFile(data, size, ".dat");
  TProject project;
  project.OpenAndRepair(file, fuzz::NoWait);
  try {
    TVLibList list(TVLibStorageType::stUser);
    list.SetFileName(file.string());
    list.Load();
  } catch (const EVLibException&) {
    // a file refused: reported to the user
  }
  std::filesystem::remove(file);
  return 0;
}
