/*
 * Holds a vehicle library as vehicles sorted ordinally by id, categories sorted by name, a set of
 * vehicle ids awaiting review and a modified flag, and loads it from and saves it to a file. Load
 * picks the format from the first byte: a JSON library goes to LoadJson, and the two binary
 * formats go to LoadVlb200 or LoadVlb210. Every loader hands its vehicles to AddLoadedVehicles,
 * which sorts them and refuses duplicate ids. Vehicle, axle, wheel and id-length limits are judged
 * while reading, and a breach is thrown as EVLibInvalidFileFormat. Save always writes the JSON
 * format, whatever format was loaded.
 */
#include "vlib/VLibList.h"

#include "model/FieldLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

#include "util/FileUtils.h"
#include "json/JsonFields.h"
#include "json/JsonSchema.h"
#include "json/JsonText.h"
#include "model/StoredLimits.h"
#include "util/ByteReader.h"
#include "util/Encoding.h"
#include "util/Format.h"
#include "util/UserMessages.h"

namespace tovrane {

namespace {

// Binary search over a list that must already be sorted by key_of with operator<. It returns the
// first item whose key is not less than key, which is also the place to insert a new item so the
// order is kept.
template <typename T, typename Key>
typename std::vector<T>::const_iterator LowerBound(const std::vector<T>& list, std::string_view key, Key key_of) {
  return std::lower_bound(list.begin(), list.end(), key,
                          [&](const T& item, std::string_view k) { return key_of(item) < k; });
}

// Key projections that return references, so searching copies no id or name: vehicles are ordered
// by id and categories by name.
const auto VehicleKey = [](const TVLibVehicle& v) -> const std::string& { return v.Id(); };
const auto CategoryKey = [](const TVLibCategory& c) -> const std::string& { return c.Name(); };

// Index of the item whose key equals key, or -1. For example, with ids {"A","C"} and key "B", the
// lower bound lands on "C", which differs from "B", so the result is -1.
template <typename T, typename Key>
int FindSorted(const std::vector<T>& list, std::string_view key, Key key_of) {
  const auto it = LowerBound(list, key, key_of);
  return it != list.end() && key_of(*it) == key ? static_cast<int>(it - list.begin()) : -1;
}

// Appends the file name to a message; the messages passed in end in "\r\r", which separates them
// from the name.
std::string WithFile(const char* message, const std::string& fileName) { return message + fileName; }

// Built once on first use as a function-local static. It checks only the top-level keys and their
// kinds; each vehicle entry is "any" because LoadFromJson judges every vehicle as it is parsed.
const TJsonSchema& FileSchema() {
  static const TJsonSchema s = TJsonSchema::Parse(
      "{type: map, mapping: {Signature: {type: str}, TimeStamp: {type: str}, Vehicles: {type: seq, sequence: "
      "{type: any}}, Categories: {type: seq, sequence: {type: any}}, AwaitingReview: {type: seq, sequence: "
      "{type: str}}}}");
  return s;
}

// Formats the local time as yyyymmddThhmmss, which is 15 characters and so fits TimeStampCapacity.
std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // localtime_r fills the caller's tm instead of a shared static buffer.
  localtime_r(&now, &t);
  return StrFormat("%.4d%.2d%.2dT%.2d%.2d%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                   t.tm_sec);
}

// Smallest sizes of the records of the binary formats, to refuse counts
// that the rest of the file cannot hold before reading any of them.
constexpr std::size_t Vlb210VehicleBytes = 21 + 256 + 4 + 8 + 1 + 8 + 8 + 4;
// Added up, the smallest vehicle record is 310 bytes. An axle record holds its spacing and loading
// (two F64) and its wheel count (I32), 20 bytes in all.
constexpr std::size_t Vlb210AxleBytes = 8 + 8 + 4;
// A wheel record holds width, length and spacing, three F64, 24 bytes in all.
constexpr std::size_t Vlb210WheelBytes = 8 + 8 + 8;
// Fixed record sizes of the older format. Each record is cut out whole with Bytes, so any bytes of
// a record that are not parsed are skipped along with it.
constexpr std::size_t Vlb200VehicleBytes = 295;
constexpr std::size_t Vlb200AxleBytes = 45;
constexpr std::size_t Vlb200WheelBytes = 53;
constexpr std::size_t IdCapacity = 20;
constexpr std::size_t DescriptionCapacity = 255;
constexpr std::size_t TimeStampCapacity = 15;

}  // namespace

// Sets FModified even when nothing was held. Load calls this first and clears the flag only after
// a load succeeds, so a failed load leaves an empty list that counts as modified.
void TVLibList::Clear() {
  FVehicles.clear();
  FCategories.clear();
  FAwaitingReview.clear();
  FModified = true;
}

// The duplicate check throws before anything changes. Inserting at the lower bound keeps FVehicles
// sorted, which FindVehicle depends on, and the stored copy takes the list's storage type.
void TVLibList::AddVehicle(const TVLibVehicle& aVehicle) {
  const auto at = LowerBound(FVehicles, aVehicle.Id(), VehicleKey);
  if (at != FVehicles.end() && at->Id() == aVehicle.Id()) {
    throw EVLibVehicleAlreadyExists(StrFormat("Vehicle id (%s) already exists.", aVehicle.Id().c_str()));
  }
  TVLibVehicle copy = aVehicle;
  copy.SetStorageType(FStorageType);
  FVehicles.insert(FVehicles.begin() + (at - FVehicles.begin()), std::move(copy));
  FModified = true;
}

namespace {

// Why a vehicle lies beyond the limits of a library file; empty when it does not.
std::string LimitReason(const std::string& id, std::size_t vehicles, std::size_t axles, std::size_t wheelsOnAnAxle) {
  if (vehicles > MaxLibraryVehicles) {
    return StrFormat("more than the %d vehicles a library may hold", static_cast<int>(MaxLibraryVehicles));
  }
  if (axles > MaxAxlesPerVehicle) {
    return StrFormat("%s: %d axles, more than the %d a vehicle may have", id.c_str(), static_cast<int>(axles),
                     static_cast<int>(MaxAxlesPerVehicle));
  }
  if (wheelsOnAnAxle > MaxWheelsPerAxle) {
    return StrFormat("%s: an axle with %d wheel records, more than the %d an axle may have", id.c_str(),
                     static_cast<int>(wheelsOnAnAxle), static_cast<int>(MaxWheelsPerAxle));
  }
  return {};
}

// Why the count-th vehicle read is beyond what a library may hold: too many
// vehicles, axles or wheels, or an id longer than the editor enters (a longer
// description or category is cut as the library is read).
std::string VehicleLimitReason(const TVLibVehicle& v, std::size_t count) {
  std::size_t wheels = 0;
  for (const TVLibAxle& axle : v.Axles()) {
    wheels = std::max(wheels, axle.NumWheels());
  }
  if (std::string reason = LimitReason(v.Id(), count, v.NumAxles(), wheels); !reason.empty()) {
    return reason;
  }
  // Utf8Length counts characters, not bytes; the message shows at most the first 40 bytes of the
  // id.
  if (Utf8Length(v.Id()) > MaxVehicleTextLength) {
    return StrFormat("vehicle %d: an id longer than the %d characters an id may have (\"%s...\")",
                     static_cast<int>(count), static_cast<int>(MaxVehicleTextLength), v.Id().substr(0, 40).c_str());
  }
  return {};
}

}  // namespace

// An empty reason means the vehicle is within the limits, and nothing is thrown.
void TVLibList::RefuseBeyondLimits(const std::string& reason) const {
  if (!reason.empty()) {
    throw EVLibInvalidFileFormat(WithFile("Invalid file format.\r\r", FFileName) + "\r\r" + reason);
  }
}

void TVLibList::RequireWithinLimits(const TVLibVehicle& v, std::size_t count) const {
  RefuseBeyondLimits(VehicleLimitReason(v, count));
}

// Duplicates within the batch are refused before FVehicles changes. Into an empty list the sorted
// batch is moved whole. Otherwise each vehicle goes through AddVehicle, which also refuses an id
// already listed; in that case the vehicles before it in the batch have already been added when it
// throws.
void TVLibList::AddLoadedVehicles(std::vector<TVLibVehicle> vehicles) {
  for (TVLibVehicle& v : vehicles) {
    v.SetStorageType(FStorageType);
  }
  // Sorted once, ordinally like every list of the library; the stable sort
  // keeps file order among equal ids, so the duplicate named is the later one.
  std::stable_sort(vehicles.begin(), vehicles.end(),
                   [](const TVLibVehicle& a, const TVLibVehicle& b) { return a.Id() < b.Id(); });
  const auto duplicate = std::adjacent_find(vehicles.begin(), vehicles.end(),
                                            [](const TVLibVehicle& a, const TVLibVehicle& b) { return a.Id() == b.Id(); });
  if (duplicate != vehicles.end()) {
    throw EVLibVehicleAlreadyExists(StrFormat("Vehicle id (%s) already exists.", duplicate->Id().c_str()));
  }
  if (FVehicles.empty()) {
    FVehicles = std::move(vehicles);
  } else {
    for (const TVLibVehicle& v : vehicles) {
      AddVehicle(v);
    }
  }
  FModified = true;
}

// Builds a vehicle with no axles from the given fields. It then goes through the same duplicate
// check as any other vehicle.
void TVLibList::AddVehicle(const std::string& id, const std::string& description, int impact, double impactFactor,
                           bool hasUdl, double udlLoad, double udlWidth, const std::string& category) {
  TVLibVehicle v;
  v.SetId(id);
  v.SetDescription(description);
  v.SetImpact(impact);
  v.SetImpactFactor(impactFactor);
  v.SetHasUdl(hasUdl);
  v.SetUdlLoad(udlLoad);
  v.SetUdlWidth(udlWidth);
  v.SetCategory(category);
  AddVehicle(v);
}

// A removed id also leaves the review set, so Save never writes an id that no longer names a
// vehicle.
void TVLibList::RemoveVehicle(std::string_view id) {
  const int index = FindVehicle(id);
  if (index < 0) {
    throw EVLibVehicleNotFound(StrFormat("Vehicle id (%s) not found.", std::string(id).c_str()));
  }
  EraseAt(FVehicles, static_cast<std::size_t>(index));
  if (const auto it = FAwaitingReview.find(id); it != FAwaitingReview.end()) FAwaitingReview.erase(it);
  FModified = true;
}

// An unknown id is ignored. Marking does not set FModified.
void TVLibList::MarkForReview(std::string_view id) {
  if (FindVehicle(id) >= 0) FAwaitingReview.emplace(id);
}

int TVLibList::FindVehicle(std::string_view id) const { return FindSorted(FVehicles, id, VehicleKey); }

// The new id is checked first, so renaming to any id already listed throws, including an id to
// itself ("A" to "A"), even when the old id is missing. The review mark follows the rename. The
// list is sorted again because the renamed vehicle may belong elsewhere in the order.
void TVLibList::RenameVehicle(std::string_view id, const std::string& newId) {
  if (FindVehicle(newId) >= 0) {
    throw EVLibVehicleAlreadyExists(StrFormat("Vehicle id (%s) already exists.", newId.c_str()));
  }
  const int index = FindVehicle(id);
  if (index < 0) {
    throw EVLibVehicleNotFound(StrFormat("Vehicle id (%s) not found.", std::string(id).c_str()));
  }
  FVehicles[static_cast<std::size_t>(index)].SetId(newId);
  if (const auto it = FAwaitingReview.find(id); it != FAwaitingReview.end()) {
    FAwaitingReview.erase(it);
    FAwaitingReview.insert(newId);
  }
  std::stable_sort(FVehicles.begin(), FVehicles.end(),
                   [](const TVLibVehicle& a, const TVLibVehicle& b) { return a.Id() < b.Id(); });
  FModified = true;
}

// Same rule as AddVehicle: a duplicate name throws before anything changes, and the insert keeps
// FCategories sorted.
void TVLibList::AddCategory(const TVLibCategory& aCategory) {
  const auto at = LowerBound(FCategories, aCategory.Name(), CategoryKey);
  if (at != FCategories.end() && at->Name() == aCategory.Name()) {
    throw EVLibCategoryAlreadyExists(StrFormat("Category name (%s) already exists.", aCategory.Name().c_str()));
  }
  TVLibCategory copy = aCategory;
  copy.SetStorageType(FStorageType);
  FCategories.insert(FCategories.begin() + (at - FCategories.begin()), std::move(copy));
  FModified = true;
}

void TVLibList::AddCategory(const std::string& name) { AddCategory(TVLibCategory(name)); }

// Only the category list changes; vehicles that name the removed category keep that name.
void TVLibList::RemoveCategory(std::string_view name) {
  const int index = FindCategory(name);
  if (index < 0) {
    throw EVLibCategoryNotFound(StrFormat("Category name (%s) not found.", std::string(name).c_str()));
  }
  EraseAt(FCategories, static_cast<std::size_t>(index));
  FModified = true;
}

int TVLibList::FindCategory(std::string_view name) const { return FindSorted(FCategories, name, CategoryKey); }

// Renames the category on vehicles only, leaving the category list as it is. It returns whether
// any vehicle changed, and only then marks the list modified; an empty list gives false.
bool TVLibList::ChangeCategory(std::string_view oldName, const std::string& newName) {
  bool changed = false;
  for (auto& v : FVehicles) {
    if (v.Category() == oldName) {
      v.SetCategory(newName);
      changed = true;
    }
  }
  if (changed) {
    FModified = true;
  }
  return changed;
}

// With an error_code, exists does not throw; a failed check returns false and is reported as file
// not found.
void TVLibList::Load() {
  Clear();
  std::error_code ec;
  if (!std::filesystem::exists(FFileName, ec)) {
    throw EVLibFileNotFound(WithFile("File not found.\r\r", FFileName));
  }
  const std::string invalid = WithFile("Invalid file format.\r\r", FFileName);
  const TFilePtr file = OpenRegularFileForReading(FFileName);
  if (!file) {
    throw EVLibInvalidFileFormat(invalid);
  }
  // The binary libraries start with the length byte of their signature,
  // which no JSON text does.
  if (std::fgetc(file.get()) != 6) {
    std::rewind(file.get());
    LoadJson(file.get());
    FModified = false;
    return;
  }
  std::rewind(file.get());
  std::string content;
  // A binary library is read whole into memory before it is parsed.
  if (!ReadRest(file.get(), content)) {
    throw EVLibInvalidFileFormat(WithFile("Stream read error.\r\r", FFileName));
  }
  // Bytes 1 to 6 follow the length byte. A file shorter than 7 bytes gets an empty signature and
  // falls to the invalid-format branch.
  const std::string signature = content.size() >= 7 ? content.substr(1, 6) : std::string();
  try {
    if (signature == VlbSignatures[0]) {
      LoadVlb200(content);
    } else if (signature == VlbSignatures[1]) {
      LoadVlb210(content);
    } else {
      throw EVLibInvalidFileFormat(invalid);
    }
    // Only the binary formats go through this repair.
    ReplaceNonFiniteNumbers();
  } catch (const EEndOfData&) {
    throw EVLibInvalidFileFormat(WithFile("Stream read error.\r\r", FFileName));
  }
  FModified = false;
}

// Parses the file with callbacks. The first callback clears what was collected; the second takes
// each element of "Vehicles" with its index as it is read. Vehicles are read against the JSON
// signature before the file's own signature is known, and that signature is checked after the
// parse.
void TVLibList::LoadJson(std::FILE* file) {
  const std::string invalid = WithFile("Invalid file format.\r\r", FFileName);
  // The vehicles are read one at a time as the file is parsed, each within
  // the value budget of a project's design (the largest vehicle, 100 axles
  // of 50 wheels, holds about 20,000 values), so that a hostile file is
  // refused before it costs memory out of proportion to any library.
  constexpr std::size_t MaxJsonValues = 100000;
  std::vector<TVLibVehicle> vehicles;
  std::string failure;           // the first vehicle refused
  std::vector<std::string> cut;  // the texts cut
  const TJsonArrayReader reader{
      [&] {
        vehicles.clear();
        failure.clear();
        cut.clear();
      },
      [&](std::size_t index, TJson& element) {
        // Once one vehicle is refused, the rest are skipped, so only the first reason is reported.
        if (!failure.empty()) {
          return;
        }
        TVLibVehicle v;
        try {
          // Checked against the signature once the whole file is read.
          v.LoadFromJson(element, VlbSignatures[2]);
        } catch (const EVLibInvalidFileFormat& e) {
          failure = JsonElementReason("Vehicles", index, e.what());
          return;
        }
        // A description or category longer than the editor enters (an
        // earlier version entered any length) is cut, and the user hears it.
        if (std::string text = v.Description(); CutUtf8(text, MaxVehicleTextLength)) {
          v.SetDescription(text);
          cut.push_back(v.Id().substr(0, 40) + " (description)");
        }
        if (std::string text = v.Category(); CutUtf8(text, MaxVehicleTextLength)) {
          v.SetCategory(text);
          cut.push_back(v.Id().substr(0, 40) + " (category)");
        }
        // index + 1 is this vehicle's ordinal, counted from 1, which is what the vehicle-count
        // limit is judged against. Only a vehicle with no reason is kept.
        failure = VehicleLimitReason(v, index + 1);
        if (failure.empty()) {
          vehicles.push_back(std::move(v));
        }
      }};
  int firstByte = -1;
  bool overBudget = false;
  const std::optional<TJson> root = ParseJsonFile(file, "Vehicles", reader, MaxJsonValues, firstByte, overBudget);
  // A read error is reported before the budget and parse checks, because a truncated read would
  // otherwise look like bad JSON.
  if (std::ferror(file) != 0) {
    throw EVLibInvalidFileFormat(WithFile("Stream read error.\r\r", FFileName));
  }
  if (overBudget) {
    throw EVLibInvalidFileFormat(invalid + "\r\rmore than the " + std::to_string(MaxJsonValues) +
                                 " values any vehicle, or the rest of a library, holds: a damaged file");
  }
  if (!root) {
    throw EVLibInvalidFileFormat(invalid);
  }
  // A JSON library: refused with the reason of the first key at fault.
  std::string reason;
  if (!FileSchema().Validate(*root, reason)) {
    throw EVLibInvalidFileFormat(invalid + "\r\r" + reason);
  }
  std::string signature;
  JsonGet(*root, "Signature", signature);
  // A file with any other signature is refused, even though its vehicles parsed.
  if (signature != VlbSignatures[2]) {
    throw EVLibInvalidFileFormat(invalid);
  }
  // A refused vehicle is reported only after the file-level checks, so a wrong schema or signature
  // is named first.
  if (!failure.empty()) {
    throw EVLibInvalidFileFormat(invalid + "\r\r" + failure);
  }
  JsonGet(*root, "TimeStamp", FTimeStamp);
  // Categories are read with the file's signature. Two names that become equal once cut make
  // AddCategory throw EVLibCategoryAlreadyExists.
  if (const TJson* elements = JsonMember(*root, "Categories"); elements != nullptr) {
    std::size_t i = 0;
    for (const TJson& element : *elements) {
      TVLibCategory category;
      try {
        category.LoadFromJson(element, signature);
        if (std::string name = category.Name(); CutUtf8(name, MaxVehicleTextLength)) {
          category.SetName(name);  // as the vehicles' categories are cut
          cut.push_back("category " + name.substr(0, 40));
        }
      } catch (const EVLibInvalidFileFormat& e) {
        throw EVLibInvalidFileFormat(invalid + "\r\r" + JsonElementReason("Categories", i, e.what()));
      }
      AddCategory(category);
      ++i;
    }
  }
  // Vehicles are added after the categories, and before the review ids below, which FindVehicle
  // checks against the listed vehicles.
  AddLoadedVehicles(std::move(vehicles));
  if (!cut.empty()) {
    std::string named;
    // At most ten texts are named; with 13 cut, the message names ten and adds " and 3 more".
    for (std::size_t i = 0; i < cut.size() && i < 10; ++i) named += (i == 0 ? "" : ", ") + cut[i];
    if (cut.size() > 10) named += StrFormat(" and %d more", static_cast<int>(cut.size() - 10));
    ShowUserMessage(TMessageKind::Warning, FFileName + StrFormat(": texts longer than %d characters have been cut: ",
                                                                 static_cast<int>(MaxVehicleTextLength)) +
                                               named + ". Please review these vehicles.");
  }
  // An id is kept only when it is a string naming a loaded vehicle; any other entry is dropped
  // silently.
  if (const TJson* awaiting = JsonMember(*root, "AwaitingReview"); awaiting != nullptr && awaiting->is_array()) {
    for (const TJson& id : *awaiting) {
      if (id.is_string() && FindVehicle(id.get<std::string>()) >= 0) FAwaitingReview.insert(id.get<std::string>());
    }
  }
}

namespace {

// Stores 0 in place of a number of a record that is not finite (a binary
// library can hold a NaN or an infinity, which no footprint or file may
// take), adding the field's place to the list.
template <typename TRecord>
void KeepFinite(TRecord& record, const double& (TRecord::*get)() const noexcept,
                void (TRecord::*set)(const double&), const std::string& place, const char* field,
                std::vector<std::string>& replaced) {
  if (!std::isfinite((record.*get)())) {
    (record.*set)(0.0);
    replaced.push_back(place + field);
  }
}

}  // namespace

// For each vehicle, only the entries added since before are relabelled as "id: label", and a
// vehicle with any replaced value goes to review. Load then clears FModified, so the repair alone
// does not mark the list modified, but the review set is written on the next save.
void TVLibList::ReplaceNonFiniteNumbers() {
  std::vector<std::string> replaced;
  for (TVLibVehicle& v : FVehicles) {
    const std::size_t before = replaced.size();
    const std::string place;
    KeepFinite(v, &TVLibVehicle::ImpactFactor, &TVLibVehicle::SetImpactFactor, place, "ImpactFactor", replaced);
    KeepFinite(v, &TVLibVehicle::UdlLoad, &TVLibVehicle::SetUdlLoad, place, "UdlLoad", replaced);
    KeepFinite(v, &TVLibVehicle::UdlWidth, &TVLibVehicle::SetUdlWidth, place, "UdlWidth", replaced);
    for (std::size_t a = 0; a < v.NumAxles(); ++a) {
      TVLibAxle& axle = v.Axle(a);
      const std::string axlePlace = place + "Axles[" + std::to_string(a) + "].";
      KeepFinite(axle, &TVLibAxle::Spacing, &TVLibAxle::SetSpacing, axlePlace, "Spacing", replaced);
      KeepFinite(axle, &TVLibAxle::Loading, &TVLibAxle::SetLoading, axlePlace, "Loading", replaced);
      for (std::size_t w = 0; w < axle.NumWheels(); ++w) {
        TVLibWheel& wheel = axle.Wheel(w);
        const std::string wheelPlace = axlePlace + "Wheels[" + std::to_string(w) + "].";
        KeepFinite(wheel, &TVLibWheel::Width, &TVLibWheel::SetWidth, wheelPlace, "Width", replaced);
        KeepFinite(wheel, &TVLibWheel::Length, &TVLibWheel::SetLength, wheelPlace, "Length", replaced);
        KeepFinite(wheel, &TVLibWheel::Spacing, &TVLibWheel::SetSpacing, wheelPlace, "Spacing", replaced);
      }
    }
    // Named as the vehicle editor labels them: "DOZER: Width B of wheel 2 of axle 1".
    for (std::size_t i = before; i < replaced.size(); ++i) replaced[i] = v.Id() + ": " + FieldLabel(replaced[i]);
    if (replaced.size() > before) FAwaitingReview.insert(v.Id());
  }
  if (replaced.empty()) {
    return;
  }
  std::string fields;
  for (const std::string& f : replaced) {
    fields += (fields.empty() ? "" : ", ") + f;
  }
  ShowUserMessage(TMessageKind::Warning, FFileName + ": values that were not numbers have been set to 0 (" + fields +
                                             "). Please review these vehicles.");
}

// The layout is the signature (7 bytes skipped), the time stamp, the vehicle count, then each
// vehicle record with its axles and their wheels nested inside. RequireRecords refuses a count
// that the remaining bytes cannot hold at the smallest record size. A negative count is treated as
// 0, and the loop then reads nothing.
void TVLibList::LoadVlb210(std::string_view content) {
  TByteReader r(content);
  r.Skip(7);
  FTimeStamp = r.ShortString(TimeStampCapacity);
  const std::int32_t vehicles = r.I32();
  r.RequireRecords(std::max(vehicles, 0), Vlb210VehicleBytes);
  std::vector<TVLibVehicle> loaded;
  for (std::int32_t i = 0; i < vehicles; ++i) {
    TVLibVehicle v;
    v.SetId(r.ShortString(IdCapacity));
    v.SetDescription(r.ShortString(DescriptionCapacity));
    v.SetImpact(r.I32());
    v.SetImpactFactor(r.F64());
    v.SetHasUdl(r.Bool8());
    v.SetUdlLoad(r.F64());
    v.SetUdlWidth(r.F64());
    // The record holds no category.
    v.SetCategory(NoCategory);
    // The counts the file announces are judged before anything is read for them.
    RefuseBeyondLimits(LimitReason(v.Id(), loaded.size() + 1, 0, 0));
    const std::int32_t axles = r.I32();
    RefuseBeyondLimits(LimitReason(v.Id(), 0, static_cast<std::size_t>(std::max(axles, 0)), 0));
    r.RequireRecords(std::max(axles, 0), Vlb210AxleBytes);
    for (std::int32_t a = 0; a < axles; ++a) {
      const double spacing = r.F64();
      const double loading = r.F64();
      TVLibAxle& axle = v.AddAxle(spacing, loading);
      const std::int32_t wheels = r.I32();
      RefuseBeyondLimits(LimitReason(v.Id(), 0, 0, static_cast<std::size_t>(std::max(wheels, 0))));
      r.RequireRecords(std::max(wheels, 0), Vlb210WheelBytes);
      for (std::int32_t w = 0; w < wheels; ++w) {
        const double width = r.F64();
        const double length = r.F64();
        const double wheelSpacing = r.F64();
        axle.AddWheel(width, length, wheelSpacing);
      }
    }
    loaded.push_back(std::move(v));
  }
  AddLoadedVehicles(std::move(loaded));
}

// The layout is a header of three counts, then flat tables: all vehicle records, then all axle
// records, then all wheel records.
void TVLibList::LoadVlb200(std::string_view content) {
  TByteReader r(content);
  r.Skip(7);
  FTimeStamp = r.ShortString(TimeStampCapacity);
  const std::int64_t vehicleCount = std::max(r.I32(), 0);
  const std::int64_t axleCount = std::max(r.I32(), 0);
  const std::int64_t wheelCount = std::max(r.I32(), 0);
  r.RequireRecords(vehicleCount, Vlb200VehicleBytes);
  // Counts clamped to 0 or more and held in int64 cannot overflow this sum. For example, 2
  // vehicles, 3 axles and 4 wheels need 2*295 + 3*45 + 4*53 = 937 bytes after the header.
  r.RequireRecords(vehicleCount * static_cast<std::int64_t>(Vlb200VehicleBytes) +
                       axleCount * static_cast<std::int64_t>(Vlb200AxleBytes) +
                       wheelCount * static_cast<std::int64_t>(Vlb200WheelBytes),
                   1);

  struct TVehicleRecord {
    std::string Id, Description;
    int Impact;
    double ImpactFactor;
  };
  struct TAxleRecord {
    int Number;
    double Spacing, Loading;
  };
  struct TWheelRecord {
    int Axle;
    double Width, Length, Spacing;
  };
  std::vector<TVehicleRecord> vehicleRecords;
  for (std::int64_t i = 0; i < vehicleCount; ++i) {
    TByteReader rec(r.Bytes(Vlb200VehicleBytes));
    TVehicleRecord v;
    v.Id = rec.ShortString(IdCapacity);
    rec.Skip(2);  // standard and selected flags, not used
    v.Description = rec.ShortString(DescriptionCapacity);
    v.Impact = rec.I32();
    v.ImpactFactor = rec.F64();
    vehicleRecords.push_back(std::move(v));
  }
  // Axles and wheels are matched to their vehicle by id, in file order.
  std::map<std::string, std::vector<TAxleRecord>, std::less<>> axlesOf;
  for (std::int64_t i = 0; i < axleCount; ++i) {
    TByteReader rec(r.Bytes(Vlb200AxleBytes));
    const std::string id = rec.ShortString(IdCapacity);
    TAxleRecord a;
    a.Number = rec.I32();
    a.Spacing = rec.F64();
    a.Loading = rec.F64();
    axlesOf[id].push_back(a);
  }
  // Wheels by vehicle and axle number, in file order.
  std::map<std::string, std::map<int, std::vector<TWheelRecord>>, std::less<>> wheelsOf;
  for (std::int64_t i = 0; i < wheelCount; ++i) {
    TByteReader rec(r.Bytes(Vlb200WheelBytes));
    const std::string id = rec.ShortString(IdCapacity);
    TWheelRecord w;
    w.Axle = rec.I32();
    rec.Skip(4);  // wheel number, not used
    w.Width = rec.F64();
    w.Length = rec.F64();
    w.Spacing = rec.F64();
    wheelsOf[id][w.Axle].push_back(w);
  }

  std::vector<TVLibVehicle> loaded;
  for (const auto& record : vehicleRecords) {
    TVLibVehicle v;
    v.SetId(record.Id);
    v.SetDescription(record.Description);
    v.SetImpact(record.Impact);
    v.SetImpactFactor(record.ImpactFactor);
    v.SetCategory(NoCategory);
    const auto axles = axlesOf.find(record.Id);
    const auto wheels = wheelsOf.find(record.Id);
    // A vehicle with no axle records is kept with no axles.
    if (axles != axlesOf.end()) {
      // Refused before any wheel is copied: a file whose axles repeat one
      // number would otherwise give every axle all of that number's wheels.
      RefuseBeyondLimits(LimitReason(record.Id, 0, axles->second.size(), 0));
      for (const auto& a : axles->second) {
        TVLibAxle& axle = v.AddAxle(a.Spacing, a.Loading);
        if (wheels == wheelsOf.end()) {
          continue;
        }
        // Wheels are matched by axle number, so an axle whose number has no wheels stays empty.
        const auto ofAxle = wheels->second.find(a.Number);
        if (ofAxle == wheels->second.end()) {
          continue;
        }
        RefuseBeyondLimits(LimitReason(record.Id, 0, 0, ofAxle->second.size()));
        for (const auto& w : ofAxle->second) {
          axle.AddWheel(w.Width, w.Length, w.Spacing);
        }
      }
    }
    // Also judges the vehicle count and the id length, which the per-axle checks above do not.
    RequireWithinLimits(v, loaded.size() + 1);
    loaded.push_back(std::move(v));
  }
  AddLoadedVehicles(std::move(loaded));
}

// A library loaded from a binary file is saved as JSON. The backup path replaces the extension, so
// "trucks.vlb" has the backup "trucks.bak".
void TVLibList::Save(const TFileOps& ops) {
  namespace fs = std::filesystem;
  const std::string failed = WithFile("File save failed.\r\r", FFileName);
  const fs::path target(FFileName);
  fs::path backup = target;
  backup.replace_extension(".bak");
  const std::string previousStamp = FTimeStamp;
  // The new stamp is set before writing so the file carries it.
  FTimeStamp = LocalTimeStamp();
  const int result = WriteFileSafely(
      target,
      [&] {
        // The keys are written in a fixed order: signature, time stamp, categories, vehicles, and
        // then the review ids.
        TOrderedJson root = TOrderedJson::object();
        root["Signature"] = VlbSignatures[2];
        root["TimeStamp"] = FTimeStamp;
        TOrderedJson categories = TOrderedJson::array();
        for (const auto& c : FCategories) {
          categories.push_back(c.SaveToJson());
        }
        root["Categories"] = std::move(categories);
        TOrderedJson vehicles = TOrderedJson::array();
        for (const auto& v : FVehicles) {
          vehicles.push_back(v.SaveToJson());
        }
        root["Vehicles"] = std::move(vehicles);
        // Vehicles repaired on loading keep awaiting review in the file
        // (a key of its own, written only when there are such vehicles).
        if (!FAwaitingReview.empty()) {
          TOrderedJson awaiting = TOrderedJson::array();
          for (const std::string& id : FAwaitingReview) awaiting.push_back(id);
          root["AwaitingReview"] = std::move(awaiting);
        }
        return WriteJsonText(root);
      },
      SleepMilliseconds, ops, backup);
  if (result != SafeWriteResult::Ok) {
    // The stamp is restored so the one held in memory stays that of the file last written.
    FTimeStamp = previousStamp;
    throw EVLibFileSaveFailed(failed);
  }
  // Only a list that really reached its file counts as saved.
  FModified = false;
}

}  // namespace tovrane
