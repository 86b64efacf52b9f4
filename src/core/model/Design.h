// One design of a project: its vehicle lists, its record and the results of
// its last analysis. A value type: copies are deep and share nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "model/DesignTypes.h"
#include "model/LoadInputs.h"
#include "model/Results.h"

namespace tovrane {

class TDesign : public TDesignBase {
 public:
  void Assign(const TDesign& source) { *this = source; }
  bool operator==(const TDesign&) const = default;

  TDesignData& Data() noexcept { return FData; }
  const TDesignData& Data() const noexcept { return FData; }

  // Entry 0: the in-service earth load; entry i + 1: the earth load of
  // construction vehicle i at the last fill evaluated for it.
  std::size_t NumEarthLoads() const noexcept { return FEarthLoads.size(); }
  TEarthLoad& EarthLoad(std::size_t i) { return FEarthLoads.at(i); }
  const TEarthLoad& EarthLoad(std::size_t i) const { return FEarthLoads.at(i); }
  void ClearEarthLoads() { FEarthLoads.clear(); }
  void AddEarthLoad(const TEarthLoad& load) { FEarthLoads.push_back(load); }
  void RemoveEarthLoad(std::size_t index);

  std::size_t NumLiveLoads() const noexcept { return FLiveLoads.size(); }
  TLiveLoad& LiveLoad(std::size_t i) { return FLiveLoads.at(i); }
  const TLiveLoad& LiveLoad(std::size_t i) const { return FLiveLoads.at(i); }
  void ClearLiveLoads() { FLiveLoads.clear(); }
  void AddLiveLoad(const TLiveLoad& load) { FLiveLoads.push_back(load); }
  void RemoveLiveLoad(std::size_t index);

  std::size_t NumLoadCases() const noexcept { return FLoadCases.size(); }
  const std::vector<TLoadCase>& GetLoadCaseList() const noexcept { return FLoadCases; }
  TLoadCase& LoadCase(std::size_t i) { return FLoadCases.at(i); }
  const TLoadCase& LoadCase(std::size_t i) const { return FLoadCases.at(i); }
  void ClearLoadCases() { FLoadCases.clear(); }
  void AddLoadCase(const TLoadCase& loadCase) { FLoadCases.push_back(loadCase); }
  void RemoveLoadCase(std::size_t index);

  // Quantities of zone 1-6.
  TQuantities& Quantities(int zone) { return FQuantities.at(QuantityZoneIndex(zone)); }
  const TQuantities& Quantities(int zone) const { return FQuantities.at(QuantityZoneIndex(zone)); }

  static const TRecordTable& JsonTable();
  TOVRANE_JSON_BY_TABLE

 private:
  TDesignData FData;
  std::vector<TEarthLoad> FEarthLoads;
  std::vector<TLiveLoad> FLiveLoads;
  std::vector<TLoadCase> FLoadCases;
  TQuantityArray FQuantities{};
};

}  // namespace tovrane
