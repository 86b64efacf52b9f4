/*
 * Holds the program's three vehicle libraries (the built-in list made in code, the system file and
 * the user file) and the sorted id and category-name lists merged from them. Loading either file
 * clears that list and shows an error on failure, and each load ends by rebuilding both merged
 * lists. A rebuild renames clashing vehicle ids and drops clashing categories, so a lookup that
 * searches internal, then system, then user meets at most one match. Adds and removes go to the
 * list of the item's storage type, then rebuild the merged list they touched.
 */
#include "vlib/VLibManager.h"

#include <algorithm>
#include <unistd.h>

#include "util/Format.h"
#include "util/ProgramFolder.h"
#include "util/UserMessages.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibException.h"

namespace tovrane {

namespace {

// FreeId shortens an id so that, with its number added, it fits in this many characters.
constexpr std::size_t MaxIdLength = 20;

// One axle of a built-in train: its distance from the axle before (0 for the first) and its load.
struct TAxleLoad {
  double Spacing;  // mm
  double Loading;  // kN
};

// Railway axles carry one contact area across the whole track; the
// footprint replaces its width by the sleeper length.
void AddRailwayVehicle(TVLibList& list, const char* id, const std::vector<TAxleLoad>& axles) {
  TVLibVehicle v;
  v.SetId(id);
  v.SetImpact(0);
  v.SetImpactFactor(0.0);
  v.SetCategory("");
  for (const auto& a : axles) {
    v.AddAxle(a.Spacing, a.Loading).AddWheel(2440.0, 1000.0, 0.0);
  }
  list.AddVehicle(v);
}

// The M-series trains share one axle layout with four load levels.
std::vector<TAxleLoad> MTrain(double l110, double l220, double l144, double l276) {
  // Twenty axles: two groups of nine (one l110, four l220, four l144), the second 2500 mm after
  // the first, then two l276 axles after a 20000 mm gap; only the loads differ between trains.
  return {{0, l110},    {2500, l220}, {1500, l220}, {1500, l220}, {1500, l220}, {2800, l144}, {1500, l144},
          {1800, l144}, {1500, l144}, {2500, l110}, {2500, l220}, {1500, l220}, {1500, l220}, {1500, l220},
          {2800, l144}, {1500, l144}, {1800, l144}, {1500, l144}, {20000, l276}, {2100, l276}};
}

// The first id made of the start of `id` and a number 1, 2, ... that
// `taken` does not know, at most 20 characters long.
template <typename TTaken>
std::string FreeId(const std::string& id, TTaken taken) {
  // Tries n = 1, 2, ... and returns the first free candidate. E.g. "300LA" gives "300LA1", or
  // "300LA2" if that is taken. A 21-character id keeps its first 19 characters before the "1".
  for (unsigned n = 1;; ++n) {
    const std::string digits = std::to_string(n);
    // When the number alone reaches the limit, keep is 0 and the candidate is just the digits.
    const std::size_t keep = MaxIdLength > digits.size() ? MaxIdLength - digits.size() : 0;
    std::string candidate = id.substr(0, std::min(keep, id.size())) + digits;
    if (!taken(candidate)) {
      return candidate;
    }
  }
}

}  // namespace

// Built on the first call and kept for the life of the process.
TVLibManager& TVLibManager::GetInstance() {
  static TVLibManager instance;
  return instance;
}

// Assigns a newly built manager to the same object, so references to the instance stay valid. Its
// lists and flags go back to the state after construction, and earlier vehicle or category
// pointers into them no longer hold.
void TVLibManager::ResetInstance() { GetInstance() = TVLibManager(); }

TVLibManager::TVLibManager() { BuildInternalList(); }

// UDP starts as one axle with one wheel, all figures 0; InitialiseUDP gives it its load and
// contact area.
void TVLibManager::BuildInternalList() {
  TVLibVehicle udp;
  udp.SetId("UDP");
  udp.SetImpact(0);
  udp.SetImpactFactor(0.0);
  udp.SetCategory("");
  udp.AddAxle(0.0, 0.0).AddWheel(0.0, 0.0, 0.0);
  FInternalList.AddVehicle(udp);
  // 13 axles: 360 kN on the first, 300 kN on each of the rest.
  AddRailwayVehicle(FInternalList, "300LA",
                    {{0, 360},
                     {2000, 300},
                     {1700, 300},
                     {1100, 300},
                     {1700, 300},
                     {7500, 300},
                     {1700, 300},
                     {1100, 300},
                     {1700, 300},
                     {7500, 300},
                     {1700, 300},
                     {1100, 300},
                     {1700, 300}});
  AddRailwayVehicle(FInternalList, "M220", MTrain(110, 220, 144, 276));
  AddRailwayVehicle(FInternalList, "M250", MTrain(125, 250, 163, 313));
  AddRailwayVehicle(FInternalList, "M270", MTrain(135, 270, 176, 338));
  // The built-in list's only category is NoCategory, which makes that name reserved and drops it
  // from the system and user lists on each category rebuild.
  FInternalList.AddCategory(NoCategory);
  // The built-in list starts unmodified, whatever the adds above did to the flag.
  FInternalList.SetModified(false);
}

namespace {

// What the library file's reader said (its format error and the key at
// fault), to follow the load failure; nothing for other errors.
std::string ReasonOf(const std::exception& e) {
  // Only a format error carries a reason worth showing; a missing file or any other failure yields
  // just the message and file name.
  if (dynamic_cast<const EVLibInvalidFileFormat*>(&e) != nullptr) {
    return std::string("\r\r") + e.what();
  }
  return {};
}

}  // namespace

void TVLibManager::LoadSystemLibrary() { LoadSystemLibrary(DataFolder() / SystemLibraryFileName); }

void TVLibManager::LoadSystemLibrary(const std::filesystem::path& fileName) {
  // Load takes no name and reads the list's own file name, so the name must be set first.
  FSystemList.SetFileName(fileName.string());
  try {
    FSystemList.Load();
    FSystemLibraryLoaded = true;
  } catch (const std::exception& e) {
    FSystemLibraryLoaded = false;
    // A failed Load leaves the list partly filled; clearing it keeps half-read vehicles out of
    // every lookup.
    FSystemList.Clear();
    ShowUserMessage(TMessageKind::Error,
                    "The built-in vehicle library failed to load.\r\r" + fileName.string() + ReasonOf(e));
  }
  // The rebuilds run on failure too, so the merged lists drop whatever the previous system library
  // held.
  RebuildVehicleList();
  RebuildCategoryList();
}

void TVLibManager::LoadUserLibrary(const std::string& fileName) {
  FUserList.SetFileName(fileName);
  try {
    FUserList.Load();
    FUserLibraryLoaded = true;
  } catch (const EVLibFileNotFound&) {
    // A new user starts with an empty library file. Where it cannot be made
    // (its folder is gone: a cleaned documents folder, settings from another
    // machine, a removed drive) the program goes on with the delivered
    // library and says so.
    FUserList.SetModified(true);
    try {
      FUserList.Save();
      FUserLibraryLoaded = true;
    } catch (const std::exception&) {
      FUserLibraryLoaded = false;
      FUserList.Clear();
      std::error_code ec;
      const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
      // A bare file name (empty folder) counts as a folder that exists. The error_code form makes
      // is_directory return false instead of throwing.
      const bool folderThere = folder.empty() || std::filesystem::is_directory(folder, ec);
      ShowUserMessage(TMessageKind::Error,
                      "The user vehicle library could not be created.\r\r" + fileName + "\r\r" +
                          (folderThere ? "The file could not be written there." : "Its folder does not exist.") +
                          " Only the delivered vehicles can be used; choose another user library in the vehicle "
                          "library manager.");
    }
  } catch (const std::exception& e) {
    // Any other failure, a format error among them, leaves the program without user vehicles.
    FUserLibraryLoaded = false;
    FUserList.Clear();
    ShowUserMessage(TMessageKind::Error, "The user vehicle library failed to load.\r\r" + fileName + ReasonOf(e));
  }
  RebuildVehicleList();
  RebuildCategoryList();
}

bool TVLibManager::SaveUserLibrary(const std::string& fileName) {
  // A user library that failed to load (and was cleared) is never written over its file. Both this
  // case and an unchanged library count as saved.
  if (!FUserLibraryLoaded || !FUserList.Modified()) {
    return true;
  }
  // The list takes the new name before writing, and keeps it even when the save fails.
  FUserList.SetFileName(fileName);
  try {
    FUserList.Save();
    return true;
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, "The user vehicle library failed to save.\r\r" + fileName);
    return false;
  }
}

const TVLibVehicle* TVLibManager::GetVehicleDetails(std::string_view id) const {
  // Internal, then system, then user. After a rebuild an id lies in at most one list, so the first
  // hit is the only one.
  for (const TVLibList* list : {&FInternalList, &FSystemList, &FUserList}) {
    const int index = list->FindVehicle(id);
    if (index >= 0) {
      return &list->Vehicle(static_cast<std::size_t>(index));
    }
  }
  return nullptr;
}

bool TVLibManager::VehicleAwaitsReview(std::string_view id) const {
  for (const TVLibList* list : {&FInternalList, &FSystemList, &FUserList}) {
    // Only the list that holds the id is asked; an unknown id does not await review.
    if (list->FindVehicle(id) >= 0) return list->AwaitsReview(id);
  }
  return false;
}

std::string TVLibManager::AwaitingReviewReason(std::string_view id) {
  return StrFormat("The vehicle %s had figures that were not numbers, set to 0 when its library was read; review "
                   "it in the vehicle library (open it, correct it and press OK) before it is used.",
                   std::string(id).c_str());
}

// Internal vehicles and categories have no list to change; callers turn the null into an
// EVLibInternal... exception.
TVLibList* TVLibManager::ListOf(TVLibStorageType storageType) {
  switch (storageType) {
    case TVLibStorageType::stSystem:
      return &FSystemList;
    case TVLibStorageType::stUser:
      return &FUserList;
    case TVLibStorageType::stInternal:
      break;
  }
  return nullptr;
}

std::string TVLibManager::VehicleUnusableReason(std::string_view id) const {
  if (VehicleAwaitsReview(id)) return AwaitingReviewReason(id);
  // Built-in vehicles are not checked against the editor's limits. E.g. three problems give the
  // first one plus " (and 2 more)".
  for (const TVLibList* list : {&FSystemList, &FUserList}) {
    const int index = list->FindVehicle(id);
    if (index < 0) continue;
    const std::vector<std::string> problems = VehicleFigureProblems(list->Vehicle(static_cast<std::size_t>(index)));
    // The first list holding the id decides; a vehicle with no problem is usable.
    if (problems.empty()) return {};
    std::string named = problems.front();
    if (problems.size() > 1) named += StrFormat(" (and %zu more)", problems.size() - 1);
    return StrFormat("The vehicle %s has a figure the vehicle library editor does not accept: %s; correct it in the "
                     "vehicle library before it is used.",
                     std::string(id).c_str(), named.c_str());
  }
  return {};
}

void TVLibManager::AddVehicle(const TVLibVehicle& aVehicle, bool awaitsReview) {
  // The check spans all three lists, so ids stay unique across them.
  if (GetVehicleDetails(aVehicle.Id()) != nullptr) {
    throw EVLibVehicleAlreadyExists("Cannot add a duplicate vehicle.");
  }
  TVLibList* list = ListOf(aVehicle.StorageType());
  if (list == nullptr) {
    throw EVLibInternalVehicle("Cannot add a vehicle to the internal list.");
  }
  list->AddVehicle(aVehicle);
  // Marked after the add, because MarkForReview ignores an id not yet in the list.
  if (awaitsReview) list->MarkForReview(aVehicle.Id());
  RebuildVehicleList();
}

void TVLibManager::RemoveVehicle(const TVLibVehicle& aVehicle) {
  // Copy what is needed first: the vehicle may belong to the list it leaves.
  const std::string id = aVehicle.Id();
  const TVLibStorageType storageType = aVehicle.StorageType();
  if (GetVehicleDetails(id) == nullptr) {
    throw EVLibVehicleNotFound("Cannot delete a nonexistant vehicle.");
  }
  TVLibList* list = ListOf(storageType);
  if (list == nullptr) {
    throw EVLibInternalVehicle("Cannot remove a vehicle from the internal list.");
  }
  list->RemoveVehicle(id);
  RebuildVehicleList();
}

bool TVLibManager::IsReservedVehicleId(std::string_view id) const {
  // Reserved ids are the built-in ones and the LVCE ids, which no list holds but which are spread
  // by their own rules.
  return FInternalList.FindVehicle(id) >= 0 ||
         std::find(LvceVehicleIds.begin(), LvceVehicleIds.end(), id) != LvceVehicleIds.end();
}

bool TVLibManager::IsReservedCategoryName(std::string_view name) const { return FInternalList.FindCategory(name) >= 0; }

const TVLibCategory* TVLibManager::GetCategoryDetails(std::string_view name) const {
  for (const TVLibList* list : {&FInternalList, &FSystemList, &FUserList}) {
    const int index = list->FindCategory(name);
    if (index >= 0) {
      return &list->Category(static_cast<std::size_t>(index));
    }
  }
  return nullptr;
}

void TVLibManager::AddCategory(const TVLibCategory& aCategory) {
  if (GetCategoryDetails(aCategory.Name()) != nullptr) {
    throw EVLibCategoryAlreadyExists("Cannot add a duplicate category.");
  }
  TVLibList* list = ListOf(aCategory.StorageType());
  if (list == nullptr) {
    throw EVLibInternalCategory("Cannot add a category to the internal list.");
  }
  list->AddCategory(aCategory);
  RebuildCategoryList();
}

bool TVLibManager::RemoveCategory(const TVLibCategory& aCategory) {
  const std::string name = aCategory.Name();
  const TVLibStorageType storageType = aCategory.StorageType();
  if (GetCategoryDetails(name) == nullptr) {
    throw EVLibCategoryNotFound("Cannot delete a nonexistant category.");
  }
  TVLibList* list = ListOf(storageType);
  if (list == nullptr) {
    throw EVLibInternalCategory("Cannot remove a category from the internal list.");
  }
  // Vehicles of the category in both libraries move to NoCategory before the category goes,
  // whichever list holds it, so no vehicle names a missing category.
  const bool systemChanged = FSystemList.ClearCategory(name);
  const bool userChanged = FUserList.ClearCategory(name);
  list->RemoveCategory(name);
  RebuildCategoryList();
  if (systemChanged || userChanged) {
    RebuildVehicleList();
  }
  return systemChanged || userChanged;
}

// Only the vehicles' category fields change; no category entry is added or renamed here.
bool TVLibManager::ChangeCategory(std::string_view oldName, const std::string& newName) {
  const bool systemChanged = FSystemList.ChangeCategory(oldName, newName);
  const bool userChanged = FUserList.ChangeCategory(oldName, newName);
  if (systemChanged || userChanged) {
    RebuildVehicleList();
  }
  return systemChanged || userChanged;
}

// The built-in names come first, in their own order, so NoCategory heads the list, ahead of the
// sorted library names.
void TVLibManager::PopulateCategoryList(std::vector<std::string>& items) const {
  items.clear();
  for (const auto& c : FInternalList.Categories()) {
    items.push_back(c.Name());
  }
  items.insert(items.end(), FCategories.begin(), FCategories.end());
}

void TVLibManager::RebuildVehicleList() {
  auto internal = [&](std::string_view id) { return FInternalList.FindVehicle(id) >= 0; };
  auto system = [&](std::string_view id) { return FSystemList.FindVehicle(id) >= 0; };
  auto user = [&](std::string_view id) { return FUserList.FindVehicle(id) >= 0; };

  // System vehicles that clash with built-in ids, in the order before renaming.
  std::vector<std::string> clashes;
  // Ids are gathered first and renamed afterwards, since renaming re-sorts the list being walked.
  for (const auto& v : FSystemList.Vehicles()) {
    if (internal(v.Id())) {
      clashes.push_back(v.Id());
    }
  }
  for (const auto& id : clashes) {
    // A system candidate must avoid built-in and system ids; e.g. a system "M220" becomes "M2201"
    // when that is free.
    FSystemList.RenameVehicle(id, FreeId(id, [&](const std::string& c) { return internal(c) || system(c); }));
  }
  FVehicles.clear();
  for (const auto& v : FSystemList.Vehicles()) {
    FVehicles.push_back(v.Id());
  }

  clashes.clear();
  for (const auto& v : FUserList.Vehicles()) {
    if (internal(v.Id()) || system(v.Id())) {
      clashes.push_back(v.Id());
    }
  }
  // Only user renames are recorded, and each rebuild starts them afresh.
  FUserRenames.clear();
  for (const auto& id : clashes) {
    // A user candidate must avoid all three lists; e.g. a user "UDP" becomes "UDP2" when the
    // system library already holds "UDP1".
    const std::string given = FreeId(id, [&](const std::string& c) { return internal(c) || system(c) || user(c); });
    FUserList.RenameVehicle(id, given);
    FUserRenames.emplace_back(id, given);
  }
  for (const auto& v : FUserList.Vehicles()) {
    FVehicles.push_back(v.Id());
  }
  // std::string comparison sorts ordinally, capitals first, matching the order kept in each list.
  std::sort(FVehicles.begin(), FVehicles.end());
}

void TVLibManager::RebuildCategoryList() {
  auto internal = [&](std::string_view name) { return FInternalList.FindCategory(name) >= 0; };
  // A system category that names a built-in one is removed from the system list itself, not just
  // hidden.
  std::vector<std::string> drop;
  for (const auto& c : FSystemList.Categories()) {
    if (internal(c.Name())) {
      drop.push_back(c.Name());
    }
  }
  for (const auto& name : drop) {
    FSystemList.RemoveCategory(name);
  }
  FCategories.clear();
  for (const auto& c : FSystemList.Categories()) {
    FCategories.push_back(c.Name());
  }
  drop.clear();
  for (const auto& c : FUserList.Categories()) {
    // A user category is dropped when the built-in or system list already has that name.
    if (internal(c.Name()) || FSystemList.FindCategory(c.Name()) >= 0) {
      drop.push_back(c.Name());
    }
  }
  for (const auto& name : drop) {
    FUserList.RemoveCategory(name);
  }
  for (const auto& c : FUserList.Categories()) {
    FCategories.push_back(c.Name());
  }
  // The merged names are sorted like the vehicle ids, so system and user categories are
  // interleaved.
  std::sort(FCategories.begin(), FCategories.end());
}

}  // namespace tovrane
