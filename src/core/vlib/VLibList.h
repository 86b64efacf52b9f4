// One vehicle library: the contents of one library file, or the built-in set.
// Vehicles are kept sorted by id and categories by name, both ordinally and
// case-sensitively ("ABC" and "abc" are different; capitals sort first).
#pragma once

#include <cstdio>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "util/FileUtils.h"

#include "vlib/VLibException.h"
#include "vlib/VLibVehicle.h"

namespace tovrane {

// Library file signatures.
inline constexpr const char* VlbSignatures[] = {"VLB200", "VLB210", "VLB300"};

// The most a library file may hold, far above any real library; a file
// beyond them is refused as an invalid file format, before it can cost
// memory or time out of proportion.
inline constexpr std::size_t MaxLibraryVehicles = 100000;
inline constexpr std::size_t MaxAxlesPerVehicle = 100;
inline constexpr std::size_t MaxWheelsPerAxle = 50;

class TVLibList {
 public:
  explicit TVLibList(TVLibStorageType storageType = TVLibStorageType::stInternal) : FStorageType(storageType) {}

  const std::string& FileName() const noexcept { return FFileName; }
  void SetFileName(const std::string& fileName) { FFileName = fileName; }
  bool Modified() const noexcept { return FModified; }
  void SetModified(bool modified) { FModified = modified; }
  const std::string& TimeStamp() const noexcept { return FTimeStamp; }
  TVLibStorageType StorageType() const noexcept { return FStorageType; }

  std::size_t VehicleCount() const noexcept { return FVehicles.size(); }
  std::size_t CategoryCount() const noexcept { return FCategories.size(); }
  const TVLibVehicle& Vehicle(std::size_t i) const { return FVehicles.at(i); }
  TVLibVehicle& Vehicle(std::size_t i) { return FVehicles.at(i); }
  const TVLibCategory& Category(std::size_t i) const { return FCategories.at(i); }
  const std::vector<TVLibVehicle>& Vehicles() const noexcept { return FVehicles; }
  const std::vector<TVLibCategory>& Categories() const noexcept { return FCategories; }

  void Clear();

  // Adds a copy; the id must be free in this list.
  void AddVehicle(const TVLibVehicle& aVehicle);
  void AddVehicle(const std::string& id, const std::string& description, int impact, double impactFactor,
                  bool hasUdl, double udlLoad, double udlWidth, const std::string& category);
  void RemoveVehicle(std::string_view id);
  int FindVehicle(std::string_view id) const;
  void RenameVehicle(std::string_view id, const std::string& newId);
  // Whether a vehicle had figures that were not numbers, set to 0 when its
  // file was read, and has not been edited since: such a vehicle awaits the
  // user's review and is not used in an analysis. Removing or replacing the
  // vehicle (as the editor's OK does) ends the wait.
  bool AwaitsReview(std::string_view id) const { return FAwaitingReview.find(id) != FAwaitingReview.end(); }
  // Marks a vehicle of the list as awaiting review (a copy of one that awaits
  // it, imported or exported, keeps waiting); an id not in the list is ignored.
  void MarkForReview(std::string_view id);

  void AddCategory(const TVLibCategory& aCategory);
  void AddCategory(const std::string& name);
  void RemoveCategory(std::string_view name);
  int FindCategory(std::string_view name) const;

  // Moves every vehicle of oldName to newName; true when any moved.
  bool ChangeCategory(std::string_view oldName, const std::string& newName);
  bool ClearCategory(std::string_view name) { return ChangeCategory(name, NoCategory); }

  // Reads the file (VLB300 JSON, or the binary VLB200 / VLB210); on failure
  // throws and leaves the list partly filled, for the caller to clear.
  void Load();
  // Writes VLB300 through a temporary file, keeping the previous file as ".bak".
  void Save(const TFileOps& ops = TFileOps::Real());

 private:
  void LoadJson(std::FILE* file);
  void LoadVlb210(std::string_view content);
  void LoadVlb200(std::string_view content);
  // After a binary library is read: 0 in place of every number that is not
  // finite, with a warning naming the fields.
  void ReplaceNonFiniteNumbers();
  // The vehicles a file held, in any order: checked against the limits, then
  // sorted once (a duplicate id fails the load as adding it one by one does).
  void AddLoadedVehicles(std::vector<TVLibVehicle> vehicles);
  // Refuses (invalid file format, with the reason) the count-th vehicle of a
  // file when it lies beyond the limits; RefuseBeyondLimits for a reason found.
  void RequireWithinLimits(const TVLibVehicle& v, std::size_t count) const;
  void RefuseBeyondLimits(const std::string& reason) const;

  std::string FFileName;
  bool FModified = false;
  std::string FTimeStamp = "00000000T000000";
  TVLibStorageType FStorageType;
  std::vector<TVLibVehicle> FVehicles;
  std::vector<TVLibCategory> FCategories;
  std::set<std::string, std::less<>> FAwaitingReview;
};

}  // namespace tovrane
