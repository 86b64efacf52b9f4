/*
 * Looks up rows in the header's code tables by 1-based code or by nominal diameter, picking the
 * soil list or size table that fits the condition or joint type. It also turns the class and
 * status codes that an analysis leaves in a design into the words that lists and captions show.
 * Codes that are out of range give null, 0 or an empty choice. The design record's field table is
 * built here on first use.
 */
#include "model/DesignTypes.h"

#include <algorithm>

#include "util/Rounding.h"

namespace tovrane {

std::span<const TSoilInfo> SoilListFor(int installationCondition) {
  // Only condition 6 has its own list; every other value, 0 included, gets the trench and
  // embankment list.
  if (installationCondition == ConditionCode::JackingPipe) {
    return JackingSoils;
  }
  return Soils;
}

const TSoilInfo* SoilFor(int installationCondition, int soilType) {
  const auto list = SoilListFor(installationCondition);
  // The code is 1-based: under condition 1, soil 4 gives index 3 ("other"), while 0 or 5 gives
  // null.
  if (soilType < 1 || static_cast<std::size_t>(soilType) > list.size()) {
    return nullptr;
  }
  return &list[static_cast<std::size_t>(soilType - 1)];
}

double DefaultBulkingFactor(int zone, int installationCondition, int soilType) {
  constexpr double SelectFill = 1.2;
  constexpr double Unbulked = 1.0;
  // Zones 4 and 5 take the excavated soil's factor. A jacking soil carries 0 and an unknown soil
  // gives null, so both fall back to 1.0. For example, condition 1 with soil 2 gives 1.3.
  switch (zone) {
    case 1:
    case 2:
    case 3: return SelectFill;
    case 4:
    case 5: {
      const TSoilInfo* soil = SoilFor(installationCondition, soilType);
      return soil != nullptr && soil->BulkingFactor > 0.0 ? soil->BulkingFactor : Unbulked;
    }
    default: return Unbulked;
  }
}

bool IsOtherSoil(int installationCondition, int soilType) {
  // True only for the last row: soil 4 under conditions 1-5, soil 8 under condition 6.
  return soilType >= 1 && static_cast<std::size_t>(soilType) == SoilListFor(installationCondition).size();
}

std::span<const TPipeSize> PipeSizesFor(int jointType) {
  if (jointType == JointTypeCode::RubberRingJoint) {
    return RubberRingJointPipeSizes;
  }
  return FlushJointPipeSizes;
}

const TPipeSize* FindPipeSize(int jointType, int nominalDiameter) {
  const auto sizes = PipeSizesFor(jointType);
  // Looks for an exact DN match, so DN 2550 is found only with joint type 3.
  const auto it = std::find_if(sizes.begin(), sizes.end(),
                               [&](const TPipeSize& s) { return s.NominalDiameter == nominalDiameter; });
  return it != sizes.end() ? &*it : nullptr;
}

int PipeClassOfCode(int loadClassCode) {
  // For example, code 4 gives class 6, and code 0 gives 0.
  const int* pipeClass = ByCode(PipeLoadClasses, loadClassCode);
  return pipeClass != nullptr ? *pipeClass : 0;
}

// Code 6 gives "> 10" and code 3 gives "> 4".
std::string ClassBeyondText(int highestClassCode) { return "> " + std::to_string(PipeClassOfCode(highestClassCode)); }

std::string BuiltClassText(const TDesignData& d) {
  return Overstressed(d) ? ClassBeyondText(d.PipeLoadClass()) : std::to_string(PipeClassOfCode(d.StPipeLoadClass()));
}

std::string BuiltClassLabel(const TDesignData& d) {
  // The plain text is enough when the design is overstressed, when both classes agree, or when the
  // in-service class is unset. For example, construction code 3 with in-service code 1 gives "4
  // (construction; 2 in service)".
  if (Overstressed(d) || d.StPipeLoadClass() == d.PipeLoadClass() || PipeClassOfCode(d.PipeLoadClass()) == 0) {
    return BuiltClassText(d);
  }
  return BuiltClassText(d) + " (construction; " + std::to_string(PipeClassOfCode(d.PipeLoadClass())) + " in service)";
}

std::string DesignListStatus(const TDesignData& d) {
  // StatusTags is indexed by status code - 1. Only a checked design can read "overstressed".
  if (d.Status() == DesignStatus::New) return StatusTags[1];
  if (d.Status() == DesignStatus::Review) return StatusTags[2];
  return d.Status() == DesignStatus::Checked && Overstressed(d) ? "overstressed" : "";
}

TBeddingFactorChoice BeddingFactorsFor(int supportType, int installationCondition) {
  TBeddingFactorChoice choice;
  // Jacked pipes ignore the support type.
  if (installationCondition == ConditionCode::JackingPipe) {
    choice.Factors = JackingBeddingFactors;
    choice.Count = 2;
    return choice;
  }
  const TSupportTypeInfo* support = ByCode(SupportTypes, supportType);
  if (support == nullptr) {
    // For an unknown support type, Count is 0 and both factors are 0.
    return choice;
  }
  choice.Factors[0] = support->MaximumBeddingFactor;
  choice.Count = 1;
  // U (1.0, 1.0) offers one factor; H2 (2.0, 1.7) offers two.
  if (CompareAtPrecision(support->MaximumBeddingFactor, support->ReducedBeddingFactor, 0.1) != 0) {
    choice.Factors[1] = support->ReducedBeddingFactor;
    choice.Count = 2;
  }
  return choice;
}

}  // namespace tovrane

namespace tovrane {

const TRecordTable& TDesignData::JsonTable() {
  static const TRecordTable table = [] {
    // Takes its fields from the same macro list that declares the members, so the table follows
    // their order. The bulking-factors field goes last.
    std::vector<TFieldSpec> fields = {TOVRANE_FIELD_SPECS(TOVRANE_DESIGNDATA_FIELDS)};
    fields.push_back(BulkingFactorsField<TDesignData>());
    return TRecordTable(std::move(fields));
  }();
  return table;
}

}  // namespace tovrane
