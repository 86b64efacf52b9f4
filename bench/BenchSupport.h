// Shared set-up of the benchmark programs.
#pragma once

#include <sys/resource.h>

#include "../tests/ScheduleTemplate.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::bench {

// Loads the delivered system library beside the program, once.
inline void LoadSystemLibraryOnce() {
  static const bool loaded = [] {
    TVLibManager::GetInstance().LoadSystemLibrary();
    return true;
  }();
  (void)loaded;
}

inline const char* const Plant[] = {"EXC22T", "LOADER19T", "DOZER18T", "ROLLER11T", "WATERCART",
                             "QORARAM", "QORAVPL", "QORAVTR2T", "T44(AUSTROADS)"};

// Every Australian standard vehicle with passing, a railway load, nine other
// vehicles, point load, surcharge and pavement; nine construction vehicles.
inline TDesign HeavyDesign() {
  LoadSystemLibraryOnce();
  TProject project;
  project.New();
  project.AddDesign("Heavy");
  TDesign design = project.Design(0);
  for (std::size_t i = 0; i < design.NumStandardVehicles(); ++i) {
    TStandardVehicle& v = design.StandardVehicle(i);
    v.SetConsider(true);
    v.SetPassing(true);
    v.SetLaneWidth(3.2);
  }
  TDesignData& d = design.Data();
  d.SetHeightOfFill(3.0);
  d.RailwayLoad().SetConsider(true);
  d.RailwayLoad().SetId("M270");
  d.RailwayLoad().SetDualTracks(true);
  d.RailwayLoad().SetTrackSpacing(4.0);
  d.PointLoad().SetConsider(true);
  d.UniformSurchargeLoad().SetConsider(true);
  d.FlexiblePavementLoad().SetConsider(true);
  d.FlexiblePavementLoad().SetThickness(0.1);
  const TVLibManager& library = TVLibManager::GetInstance();
  for (const char* id : Plant) {
    const TVLibVehicle* v = library.GetVehicleDetails(id);
    project.AddOtherVehicle(*v, design);
    project.AddConstructionVehicle(*v, design);
  }
  return design;
}

// The most memory the program has held so far, MB (of the whole run: a
// benchmark's own figure when it is run alone, --benchmark_filter).
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The template of the pipe class schedule's benchmarks.
inline TDesign ScheduleTemplate() {
  LoadSystemLibraryOnce();
  return test::RoadScheduleTemplate();
}

}  // namespace tovrane::bench
