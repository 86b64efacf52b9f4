// The sample's road culvert with construction vehicles, analysed and checked:
// a dozer, a roller and an excavator, written as a project file for the
// tests of the construction-load graph.
#pragma once

#include <filesystem>
#include <string>

#include "calc/Analysis.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {

inline bool WriteConstructionProject(const std::filesystem::path& file) {
  TVLibManager& library = TVLibManager::GetInstance();
  library.LoadSystemLibrary();
  TProject project;
  if (project.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr") != ProjectResult::Ok) return false;
  TDesign& design = project.Design(0);  // "Culvert under road", 1.500 m of fill
  for (const char* id : {"DOZER18T", "ROLLER11T", "EXC22T"}) {
    const TVLibVehicle* vehicle = library.GetVehicleDetails(id);
    if (vehicle == nullptr || project.AddConstructionVehicle(*vehicle, design) != 0) return false;
  }
  for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) design.ConstructionVehicle(i).SetConsider(true);
  if (!AnalyseDesign(design).Ok) return false;
  design.Data().SetStatus(DesignStatus::Checked);
  return project.Save(file) == ProjectResult::Ok;
}

}  // namespace tovrane::test
