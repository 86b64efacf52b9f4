/*
 * Saves library records to ordered JSON and loads them back, checking each record against its
 * schema before any field is read. A vehicle loads its axles, and each axle its wheels, through
 * LoadElements. LoadElements rebuilds the target list, and when an element is refused it rethrows
 * with that element's key and index added, so a nested failure names its full path. Save writes
 * keys in the schema's order. StorageType is neither saved nor loaded, so a loaded record keeps
 * the one it had.
 */
#include "vlib/VLibVehicle.h"

#include "util/Rounding.h"
#include "json/JsonFields.h"
#include "json/JsonSchema.h"
#include "vlib/VLibException.h"

namespace tovrane {

namespace {

// The record schemas of the library file, as they stand in the format.
const TJsonSchema& CategorySchema() {
  // Each schema is parsed once, on first use, and shared from then on.
  static const TJsonSchema s = TJsonSchema::Parse("{type: map, mapping: {Name: {type: str, unique: true}}}");
  return s;
}
const TJsonSchema& WheelSchema() {
  static const TJsonSchema s = TJsonSchema::Parse(
      "{type: map, mapping: {Width: {type: float}, Length: {type: float}, Spacing: {type: float}}}");
  return s;
}
const TJsonSchema& AxleSchema() {
  static const TJsonSchema s = TJsonSchema::Parse(
      "{type: map, mapping: {Spacing: {type: float}, Loading: {type: float}, Wheels: {type: seq, sequence: {type: "
      "any}}}}");
  return s;
}
const TJsonSchema& VehicleSchema() {
  static const TJsonSchema s = TJsonSchema::Parse(
      "{type: map, mapping: {Id: {type: str, unique: true}, Description: {type: str}, Impact: {type: int}, "
      "ImpactFactor: {type: float}, HasUdl: {type: bool}, UdlLoad: {type: float}, UdlWidth: {type: float}, "
      "Category: {type: str}, Axles: {type: seq, sequence: {type: any}}}}");
  return s;
}

// A record that does not match its schema; the message is the reason, with
// the key path inside the record (the callers put the record's place before it).
void Validate(const TJsonSchema& schema, const TJson& o) {
  std::string reason;
  if (!schema.Validate(o, reason)) {
    throw EVLibInvalidFileFormat(reason);
  }
}

// Loads the elements of an array member into records, naming the element at
// fault ("Axles[1].Loading: ...") when one is refused.
template <typename TRecord, typename TList>
void LoadElements(const TJson& array, const char* key, const std::string& signature, TList& list) {
  // The list is emptied first; when an element fails, the elements before it stay loaded and the
  // rest are not loaded.
  list.clear();
  std::size_t i = 0;
  for (const auto& element : array) {
    TRecord record;
    try {
      record.LoadFromJson(element, signature);
    } catch (const EVLibInvalidFileFormat& e) {
      // A failing wheel is wrapped first with Wheels and its index by the axle, then again with
      // Axles and the axle's index by the vehicle.
      throw EVLibInvalidFileFormat(JsonElementReason(key, i, e.what()));
    }
    list.push_back(std::move(record));
    ++i;
  }
}

// The elements of an optional array member (absent reads as empty).
const TJson& ArrayMember(const TJson& o, const char* key) {
  // A static empty array, so the caller gets a reference that outlives the call and the load loop
  // runs zero times.
  static const TJson empty = TJson::array();
  const TJson* a = JsonMember(o, key);
  return a != nullptr ? *a : empty;
}

}  // namespace

// A spacing of 1800 gives 2; a spacing of 0.3 rounds to 0 and gives 1.
int TVLibWheel::PhysicalWheels() const { return RoundToStep(FSpacing, 1.0) != 0.0 ? 2 : 1; }

TOrderedJson TVLibWheel::SaveToJson() const {
  TOrderedJson o = TOrderedJson::object();
  o["Width"] = FWidth;
  o["Length"] = FLength;
  o["Spacing"] = FSpacing;
  return o;
}

// The signature is taken only to fit the shared LoadElements call and is not used here.
void TVLibWheel::LoadFromJson(const TJson& o, const std::string& /*signature*/) {
  Validate(WheelSchema(), o);
  JsonGet(o, "Width", FWidth);
  JsonGet(o, "Length", FLength);
  JsonGet(o, "Spacing", FSpacing);
}

// Counts physical wheels: wheel records with spacings 1800 and 0 give NumWheels 2 but 3 here.
int TVLibAxle::WheelsOnAxle() const {
  int n = 0;
  for (const auto& w : FWheels) {
    n += w.PhysicalWheels();
  }
  return n;
}

TOrderedJson TVLibAxle::SaveToJson() const {
  TOrderedJson o = TOrderedJson::object();
  o["Spacing"] = FSpacing;
  o["Loading"] = FLoading;
  TOrderedJson wheels = TOrderedJson::array();
  for (const auto& w : FWheels) {
    wheels.push_back(w.SaveToJson());
  }
  o["Wheels"] = std::move(wheels);
  return o;
}

void TVLibAxle::LoadFromJson(const TJson& o, const std::string& signature) {
  Validate(AxleSchema(), o);
  JsonGet(o, "Spacing", FSpacing);
  JsonGet(o, "Loading", FLoading);
  LoadElements<TVLibWheel>(ArrayMember(o, "Wheels"), "Wheels", signature, FWheels);
}

// Counts wheel records, not physical wheels (those are counted by WheelsOnVehicle).
std::size_t TVLibVehicle::NumWheels() const {
  std::size_t n = 0;
  for (const auto& a : FAxles) {
    n += a.NumWheels();
  }
  return n;
}

int TVLibVehicle::WheelsOnVehicle() const {
  int n = 0;
  for (const auto& a : FAxles) {
    n += a.WheelsOnAxle();
  }
  return n;
}

TOrderedJson TVLibVehicle::SaveToJson() const {
  TOrderedJson o = TOrderedJson::object();
  o["Id"] = FId;
  o["Description"] = FDescription;
  o["Impact"] = FImpact;
  o["ImpactFactor"] = FImpactFactor;
  o["HasUdl"] = FHasUdl;
  o["UdlLoad"] = FUdlLoad;
  o["UdlWidth"] = FUdlWidth;
  o["Category"] = FCategory;
  TOrderedJson axles = TOrderedJson::array();
  for (const auto& a : FAxles) {
    axles.push_back(a.SaveToJson());
  }
  o["Axles"] = std::move(axles);
  return o;
}

void TVLibVehicle::LoadFromJson(const TJson& o, const std::string& signature) {
  Validate(VehicleSchema(), o);
  JsonGet(o, "Id", FId);
  JsonGet(o, "Description", FDescription);
  JsonGet(o, "Impact", FImpact);
  JsonGet(o, "ImpactFactor", FImpactFactor);
  JsonGet(o, "HasUdl", FHasUdl);
  JsonGet(o, "UdlLoad", FUdlLoad);
  JsonGet(o, "UdlWidth", FUdlWidth);
  JsonGet(o, "Category", FCategory);
  LoadElements<TVLibAxle>(ArrayMember(o, "Axles"), "Axles", signature, FAxles);
}

TOrderedJson TVLibCategory::SaveToJson() const {
  TOrderedJson o = TOrderedJson::object();
  o["Name"] = FName;
  return o;
}

void TVLibCategory::LoadFromJson(const TJson& o, const std::string& /*signature*/) {
  Validate(CategorySchema(), o);
  JsonGet(o, "Name", FName);
}

}  // namespace tovrane
