// Fuzz target: the pipe class schedule of whatever the network readers
// accept. The input is read as LandXML and as a CSV table; each network read
// is scheduled with a fixed template (the wheel load W80) and written as the
// terminal's text, CSV and JSON. Run with a time and memory limit per input:
// a small file that costs minutes or gigabytes is a finding.
#include <cstdint>

#include "../tests/ScheduleTemplate.h"
#include "FuzzSupport.h"
#include "json/JsonText.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "vlib/VLibManager.h"

using namespace tovrane;

namespace {

const TDesign& Template() {
  static const TDesign design = [] {
    TVLibManager::GetInstance().LoadSystemLibrary(TOVRANE_SYSTEM_LIBRARY);
    // Under the one wheel load W80 alone: an analysis under the sanitizers
    // costs tens of times its usual time, and the schedule, not the
    // footprints of many vehicles, is what this target is for.
    TDesign d = test::RoadScheduleTemplate();
    for (std::size_t i = 0; i < d.NumStandardVehicles(); ++i) {
      d.StandardVehicle(i).SetConsider(d.StandardVehicle(i).Id().rfind("W80", 0) == 0);
    }
    return d;
  }();
  return design;
}

void Schedule(const TNetworkFile& file) {
  try {
    const TSchedule schedule = ComputeSchedule(file, Template(), file.Surfaces.empty() ? "" : file.Surfaces.front().Name);
    static_cast<void>(ScheduleText(schedule).size() + ScheduleCsv(schedule).size() +
                      WriteJsonText(ScheduleJson(schedule)).size());
  } catch (const EScheduleChoice&) {
    // a surface named twice in the file: a choice for the user
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TQuiet quiet;
  static TUserMessagesScope scope(&quiet);
  fuzz::ForEachNetworkRead(data, size, [](const TNetworkFile& file) { Schedule(file); });
  return 0;
}
