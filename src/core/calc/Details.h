// The calculation details: for every load case of a design, the lines of
// text that show its inputs and intermediate values, as the last analysis
// stored them. Nothing is computed anew here.
#pragma once

#include "util/Format.h"

#include <array>
#include <string>
#include <vector>

#include "model/Design.h"

namespace tovrane {

struct TFootprintLabels;

class TCalculationDetails {
 public:
  static TCalculationDetails& GetInstance();

  void Clear();
  void Build(const TDesign& aDesign);
  // Lines of the block of a load-case type 1-43 and passing flag; 0 when there is none.
  int Count(int lcType, bool passing) const;
  // Line idx (1-based) of that block; empty outside it.
  std::string Item(int lcType, bool passing, int idx) const;
  int TotalItems() const { return static_cast<int>(FText.size()); }
  const std::vector<std::string>& Lines() const noexcept { return FText; }

 private:
  // A figure of no ordinary size is said as such, never written out whole.
  void Add(const std::string& line) { FText.push_back(WithoutAbsurdFigures(line)); }
  void Blank() { FText.emplace_back(); }
  void EarthLines(const TDesign& aDesign);
  void CaseLines(const TDesign& aDesign, const TLoadCase& lc);
  // The footprint lines of a live load with the labels of its kind.
  void FootprintLines(const TLiveLoadData& data, double impact, const TFootprintLabels& labels);

  static constexpr int MaxType = 43;
  std::array<std::array<int, 2>, MaxType + 1> FStart{};
  std::array<std::array<int, 2>, MaxType + 1> FFinish{};
  std::vector<std::string> FText;
};

}  // namespace tovrane
