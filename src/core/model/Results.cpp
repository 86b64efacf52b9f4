/*
 * Translates load-case type codes to fixed names and back through the name table.
 */
#include "model/Results.h"

namespace tovrane {

std::string_view LcTypeName(int lcType) {
  if (lcType < 1 || lcType >= static_cast<int>(LcTypeNames.size())) {
    return {};
  }
  return LcTypeNames[static_cast<std::size_t>(lcType)];
}

int LcTypeOfId(std::string_view id) {
  // Only types 3-23 match, so "earth" or "point load" give 0.
  for (int t = LcTypeCode::FirstStandardVehicle; t <= LcTypeCode::RailwayM270; ++t) {
    if (LcTypeNames[static_cast<std::size_t>(t)] == id) {
      return t;
    }
  }
  return 0;
}

}  // namespace tovrane
