#include "model/Design.h"

namespace tovrane {

void TDesign::RemoveEarthLoad(std::size_t index) { EraseAt(FEarthLoads, index); }
void TDesign::RemoveLiveLoad(std::size_t index) { EraseAt(FLiveLoads, index); }
void TDesign::RemoveLoadCase(std::size_t index) { EraseAt(FLoadCases, index); }

std::string TDesign::SchemaText() {
  return MapSchemaText(TDesignBase::SchemaMapping() + ", Data: " + TDesignData::SchemaText() +
                       ", EarthLoads: " + SeqSchemaText(TEarthLoad::SchemaText()) +
                       ", LiveLoads: " + SeqSchemaText(TLiveLoad::SchemaText()) +
                       ", LoadCases: " + SeqSchemaText(TLoadCase::SchemaText()) +
                       ", Quantities: " + SeqSchemaText(TQuantities::SchemaText()));
}

TJson TDesign::SaveToJson() const {
  TJson o = TDesignBase::SaveToJson();
  JsonPut(o, "Data", FData);
  JsonPut(o, "EarthLoads", FEarthLoads);
  JsonPut(o, "LiveLoads", FLiveLoads);
  JsonPut(o, "LoadCases", FLoadCases);
  TJson quantities = TJson::array();
  for (const auto& q : FQuantities) {
    quantities.push_back(q.SaveToJson());
  }
  o["Quantities"] = std::move(quantities);
  return o;
}

void TDesign::LoadFromJson(const TJson& o) {
  TDesignBase::LoadFromJson(o);
  JsonGet(o, "Data", FData);
  JsonGet(o, "EarthLoads", FEarthLoads);
  JsonGet(o, "LiveLoads", FLiveLoads);
  JsonGet(o, "LoadCases", FLoadCases);
  const TJson& quantities = JsonRequired(o, "Quantities", TJson::value_t::array);
  // Zone i is element i - 1: the first six are read, any more are ignored.
  if (quantities.size() < FQuantities.size()) {
    throw EJsonMissing("Quantities needs 6 values");
  }
  for (std::size_t i = 0; i < FQuantities.size(); ++i) {
    FQuantities[i] = TQuantities();
    FQuantities[i].LoadFromJson(quantities[i]);
  }
}

}  // namespace tovrane
