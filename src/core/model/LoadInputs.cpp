#include "model/LoadInputs.h"

namespace tovrane {

void TConstructionVehicle::RemoveFillRange(std::size_t index) { EraseAt(FFillRanges, index); }

TJson TConstructionVehicle::SaveToJson() const {
  TJson o = TJson::object();
  TOVRANE_PUT_FIELDS(TOVRANE_OTHERVEHICLE_FIELDS)
  JsonPut(o, "FillRanges", FFillRanges);
  return o;
}

void TConstructionVehicle::LoadFromJson(const TJson& o) {
  TOVRANE_GET_FIELDS(TOVRANE_OTHERVEHICLE_FIELDS)
  JsonGet(o, "FillRanges", FFillRanges);
}

std::string TConstructionVehicle::SchemaText() {
  std::string mapping;
  TOVRANE_SCHEMA_MAPPING(TOVRANE_OTHERVEHICLE_FIELDS)
  mapping += ", FillRanges: " + SeqSchemaText(TFillRange::SchemaText());
  return MapSchemaText(mapping);
}

void TDesignBase::RemoveStandardVehicle(std::size_t index) { EraseAt(FStandardVehicles, index); }
void TDesignBase::RemoveOtherVehicle(std::size_t index) { EraseAt(FOtherVehicles, index); }
void TDesignBase::RemoveConstructionVehicle(std::size_t index) { EraseAt(FConstructionVehicles, index); }

TJson TDesignBase::SaveToJson() const {
  TJson o = TJson::object();
  JsonPut(o, "StandardVehicles", FStandardVehicles);
  JsonPut(o, "OtherVehicles", FOtherVehicles);
  JsonPut(o, "ConstructionVehicles", FConstructionVehicles);
  return o;
}

void TDesignBase::LoadFromJson(const TJson& o) {
  JsonGet(o, "StandardVehicles", FStandardVehicles);
  JsonGet(o, "OtherVehicles", FOtherVehicles);
  JsonGet(o, "ConstructionVehicles", FConstructionVehicles);
}

std::string TDesignBase::SchemaMapping() {
  return "StandardVehicles: " + SeqSchemaText(TStandardVehicle::SchemaText()) +
         ", OtherVehicles: " + SeqSchemaText(TOtherVehicle::SchemaText()) +
         ", ConstructionVehicles: " + SeqSchemaText(TConstructionVehicle::SchemaText());
}

std::string TProjectSettingsData::SchemaText() {
  std::string mapping;
  TOVRANE_SCHEMA_MAPPING(TOVRANE_SETTINGSDATA_FIELDS)
  mapping += ", " + BulkingFactorsSchemaEntry();
  return MapSchemaText(mapping);
}

std::string TProjectSettings::SchemaText() {
  return MapSchemaText(TDesignBase::SchemaMapping() + ", Data: " + TProjectSettingsData::SchemaText());
}

TJson TProjectSettingsData::SaveToJson() const {
  TJson o = TJson::object();
  TOVRANE_PUT_FIELDS(TOVRANE_SETTINGSDATA_FIELDS)
  PutBulkingFactors(o);
  return o;
}

void TProjectSettingsData::LoadFromJson(const TJson& o) {
  TOVRANE_GET_FIELDS(TOVRANE_SETTINGSDATA_FIELDS)
  GetBulkingFactors(o);
}

TJson TProjectSettings::SaveToJson() const {
  TJson o = TDesignBase::SaveToJson();
  JsonPut(o, "Data", FData);
  return o;
}

void TProjectSettings::LoadFromJson(const TJson& o) {
  TDesignBase::LoadFromJson(o);
  JsonGet(o, "Data", FData);
}

}  // namespace tovrane
