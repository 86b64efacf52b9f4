#include "sheets/LoadReport.h"

#include <algorithm>

#include "calc/Analysis.h"
#include "model/DesignTypes.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// The name of a load-case type as the report and the details list give it:
// the type's name, "%s (Other)" of the vehicle's id for other vehicles, with
// " (passing)" for a passing vehicle.
std::string CaseName(const TDesign& design, int type, bool passing) {
  std::string name = type >= LcTypeCode::FirstOtherVehicle
                         ? StrFormat("%s (Other)", LoadCaseName(design, type).c_str())
                         : std::string(LcTypeName(type));
  return passing ? StrFormat("%s (passing)", name.c_str()) : name;
}

bool InServiceType(int type) { return type >= 1 && type < LcTypeCode::FirstConstructionVehicle; }

}  // namespace

std::vector<TDetailsEntry> DetailsEntries(const TDesign& design) {
  std::vector<TDetailsEntry> entries;
  if (design.Data().WeightOfInternalWater()) {
    entries.push_back({std::string(LcTypeName(LcTypeCode::InternalWater)), LcTypeCode::InternalWater, false});
  }
  for (const TLoadCase& lc : design.GetLoadCaseList()) {
    const int type = lc.LcType();
    if (!InServiceType(type)) continue;
    // Only the standard vehicles (with HO-ALT) have a passing case.
    const bool passing = lc.Passing() && type >= LcTypeCode::FirstStandardVehicle && type <= LcTypeCode::LastStandardVehicle;
    entries.push_back({CaseName(design, type, passing), type, lc.Passing()});
  }
  return entries;
}

std::vector<TReportGroup> LoadReportGroups(const TDesign& design, const TCalculationDetails& details) {
  // In the order of the load cases, as the report's table lists them; the
  // water, when it is no load case of its own, first.
  std::vector<int> types;
  for (const TLoadCase& lc : design.GetLoadCaseList()) {
    const int type = lc.LcType();
    if (InServiceType(type) && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  }
  if (design.Data().WeightOfInternalWater() &&
      std::find(types.begin(), types.end(), LcTypeCode::InternalWater) == types.end()) {
    types.insert(types.begin(), LcTypeCode::InternalWater);
  }
  std::vector<TReportGroup> groups;
  for (const int type : types) {
    for (const bool passing : {false, true}) {
      const int count = details.Count(type, passing);
      if (count <= 0) continue;
      TReportGroup group{CaseName(design, type, passing), {}};
      for (int i = 1; i <= count; ++i) group.Lines.push_back(details.Item(type, passing, i));
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

bool IsLoadLine(const std::string& line) {
  return line.find("Wg = ") != std::string::npos || line.find("Wq = ") != std::string::npos ||
         line.find("Ww = ") != std::string::npos;
}

}  // namespace tovrane
