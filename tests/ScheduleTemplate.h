// The template design that the benchmarks and the fuzzing of the pipe class
// schedule share: a new design under W80, A160 and a passing M1600. The
// system library must be loaded first.
#pragma once

#include <string>

#include "model/Project.h"

namespace tovrane::test {

inline TDesign RoadScheduleTemplate() {
  TProject project;
  project.New();
  project.AddDesign("Template");
  TDesign design = project.Design(0);
  for (std::size_t i = 0; i < design.NumStandardVehicles(); ++i) {
    TStandardVehicle& v = design.StandardVehicle(i);
    const std::string id = v.Id();
    v.SetConsider(id.rfind("W80", 0) == 0 || id.rfind("A160", 0) == 0 || id.rfind("M1600", 0) == 0);
    v.SetPassing(id.rfind("M1600", 0) == 0);
  }
  return design;
}

}  // namespace tovrane::test
