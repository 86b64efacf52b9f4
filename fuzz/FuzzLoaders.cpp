// Fuzz target: the file loaders alone. The input is opened as a project
// (JSON and the three older formats, with the repairs and limits of opening)
// and, unless it opened, loaded as a vehicle library (JSON, VLB210, VLB200);
// nothing is analysed or saved.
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
  // A binary library is no project, and a project opened is no library:
  // each input goes to the loaders that may take it.
  const bool binaryLibrary = size >= 4 && data[0] == 6 && data[1] == 'V' && data[2] == 'L' && data[3] == 'B';
  TProject project;
  if (!binaryLibrary && project.OpenAndRepair(file, fuzz::NoWait).Result == ProjectResult::Ok) {
    std::filesystem::remove(file);
    return 0;
  }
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
