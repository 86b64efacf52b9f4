// Fuzz target: a project file in any of its formats (the JSON document and
// the three older binary formats), opened as the application opens it; each
// design it holds analysed, then the project saved and opened again.
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "calc/Analysis.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

using namespace tovrane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TQuiet quiet;
  static TUserMessagesScope scope(&quiet);
  static const bool library = [] {
    TVLibManager::GetInstance().LoadSystemLibrary(TOVRANE_SYSTEM_LIBRARY);
    return true;
  }();
  (void)library;
  const std::filesystem::path file = fuzz::InputFile(data, size, ".ppr");
  TProject project;
  const TProjectOpening opening = project.OpenAndRepair(file, fuzz::NoWait);
  if (opening.Result == ProjectResult::Ok) {
    for (std::size_t i = 0; i < project.NumDesigns() && i < 8; ++i) {
      TDesign design = project.Design(i);
      AnalyseDesign(design);
    }
    const std::filesystem::path saved = file.string() + ".saved.ppr";
    if (project.Save(saved, fuzz::NoWait) == ProjectResult::Ok) {
      TProject again;
      again.Open(saved, fuzz::NoWait);
    }
    std::filesystem::remove(saved);
  }
  std::filesystem::remove(file);
  return 0;
}
