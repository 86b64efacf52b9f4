/*
 * Builds the JSON field tables of the construction vehicle, the project settings data and the
 * project settings, each once on first use, and holds the list removals the header declares.
 */
#include "model/LoadInputs.h"

namespace tovrane {

void TConstructionVehicle::RemoveFillRange(std::size_t index) { EraseAt(FFillRanges, index); }

const TRecordTable& TConstructionVehicle::JsonTable() {
  // A function-local static is initialised once, on the first call, even with concurrent callers.
  static const TRecordTable table = [] {
    std::vector<TFieldSpec> fields = {TOVRANE_FIELD_SPECS(TOVRANE_OTHERVEHICLE_FIELDS)};
    // The fill ranges follow the other-vehicle fields, under the key "FillRanges".
    fields.push_back(TFieldSpec::Of<TConstructionVehicle, &TConstructionVehicle::FFillRanges>("FillRanges"));
    return TRecordTable(std::move(fields));
  }();
  return table;
}

void TDesignBase::RemoveStandardVehicle(std::size_t index) { EraseAt(FStandardVehicles, index); }
void TDesignBase::RemoveOtherVehicle(std::size_t index) { EraseAt(FOtherVehicles, index); }
void TDesignBase::RemoveConstructionVehicle(std::size_t index) { EraseAt(FConstructionVehicles, index); }

const TRecordTable& TProjectSettingsData::JsonTable() {
  static const TRecordTable table = [] {
    std::vector<TFieldSpec> fields = {TOVRANE_FIELD_SPECS(TOVRANE_SETTINGSDATA_FIELDS)};
    fields.push_back(BulkingFactorsField<TProjectSettingsData>());
    return TRecordTable(std::move(fields));
  }();
  return table;
}

const TRecordTable& TProjectSettings::JsonTable() {
  static const TRecordTable table = [] {
    std::vector<TFieldSpec> fields;
    // The three vehicle lists come first, then the settings data under "Data".
    AddVehicleFields<TProjectSettings>(fields);
    fields.push_back(TFieldSpec::Of<TProjectSettings, &TProjectSettings::FData>("Data"));
    return TRecordTable(std::move(fields));
  }();
  return table;
}

}  // namespace tovrane
