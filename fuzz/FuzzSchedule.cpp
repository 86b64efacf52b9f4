// Fuzz target: the pipe class schedule of whatever the network readers
// accept. The input is read as LandXML and as a CSV table; each network read
// is scheduled with a fixed template (W80, A160 and a passing M1600 over a
// 600 mm pipe) and written as the terminal's text, CSV and JSON. Run with a
// time and memory limit per input: a small file that costs seconds or
// gigabytes is a finding.
#include <cstdint>
#include <string_view>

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
    return test::RoadScheduleTemplate();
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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Schedule(ReadLandXmlText(text));
  } catch (const ENetworkFile&) {
  }
  try {
    Schedule(ReadNetworkCsvText(text));
  } catch (const ENetworkFile&) {
  }
  return 0;
}
