// The vehicle library of the program: the built-in (internal) vehicles, the
// system library delivered beside the executable ("System.vlb") and the
// user's own library. Lookups go internal, then system, then user; ids are
// kept unique across the three lists.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vlib/VLibFootprint.h"
#include "vlib/VLibList.h"

namespace tovrane {

// Lightweight vibratory compaction equipment, spread by their own rules.
inline constexpr std::array<const char*, 3> LvceVehicleIds = {"QORARAM", "QORAVPL", "QORAVTR2T"};

inline constexpr std::array<const char*, 3> LvceContactAreas = {
    "300 mm x 300 mm contact area", "500 mm x 500 mm contact area",
    "865 mm x 200 mm contact area, drum spacing of 1000 mm"};

// The built-in railway loads.
inline constexpr std::array<const char*, 4> RailwayVehicleIds = {"300LA", "M220", "M250", "M270"};

inline constexpr const char* SystemLibraryFileName = "System.vlb";

class TVLibManager {
 public:
  static TVLibManager& GetInstance();
  // Replaces the process-wide manager by a new one (for tests).
  static void ResetInstance();

  TVLibManager();

  bool SystemLibraryLoaded() const noexcept { return FSystemLibraryLoaded; }
  bool UserLibraryLoaded() const noexcept { return FUserLibraryLoaded; }
  const TVLibList& InternalList() const noexcept { return FInternalList; }
  const TVLibList& SystemList() const noexcept { return FSystemList; }
  TVLibList& UserList() noexcept { return FUserList; }
  const TVLibList& UserList() const noexcept { return FUserList; }
  // Sorted ids of the system and user vehicles, and names of their categories.
  const std::vector<std::string>& Vehicles() const noexcept { return FVehicles; }
  // User vehicles whose ids clashed with built-in or system ids when the
  // libraries were last loaded: (the id in the file, the id given), in file order.
  const std::vector<std::pair<std::string, std::string>>& UserVehicleRenames() const noexcept {
    return FUserRenames;
  }
  const std::vector<std::string>& Categories() const noexcept { return FCategories; }

  // "System.vlb" in the folder of the running executable.
  void LoadSystemLibrary();
  void LoadSystemLibrary(const std::filesystem::path& fileName);
  void LoadUserLibrary(const std::string& fileName);
  bool SaveUserLibrary(const std::string& fileName);

  // The vehicle of that id, or null; it stays owned by its list (valid until the list changes).
  const TVLibVehicle* GetVehicleDetails(std::string_view id) const;
  // Whether the vehicle of that id awaits review after its figures were
  // repaired on loading (TVLibList::AwaitsReview); the reason to give for it.
  bool VehicleAwaitsReview(std::string_view id) const;
  static std::string AwaitingReviewReason(std::string_view id);
  // Why no analysis may use the vehicle of that id: it awaits review, or a
  // figure of a library (system or user) vehicle lies outside what the
  // library editor accepts. Empty when it may be used (or is not known).
  std::string VehicleUnusableReason(std::string_view id) const;
  // Adds the vehicle to the list of its storage type, awaiting review when
  // asked (a copy of a vehicle that awaits it).
  void AddVehicle(const TVLibVehicle& aVehicle, bool awaitsReview = false);
  void RemoveVehicle(const TVLibVehicle& aVehicle);
  bool IsReservedVehicleId(std::string_view id) const;
  bool IsReservedCategoryName(std::string_view name) const;

  const TVLibCategory* GetCategoryDetails(std::string_view name) const;
  void AddCategory(const TVLibCategory& aCategory);
  // Moves the category's vehicles to "<none>" first; true when any moved.
  bool RemoveCategory(const TVLibCategory& aCategory);
  bool ChangeCategory(std::string_view oldName, const std::string& newName);
  void PopulateCategoryList(std::vector<std::string>& items) const;

  // --- Footprint -------------------------------------------------------------

  // Spread size (m) of a contact area of wheelWidth x wheelLength (mm) at a depth (m).
  static void Distribution(double wheelWidth, double wheelLength, double depth, bool limitDistribution,
                           bool railwayVehicle, int lvce, double& width, double& length);
  // The spread areas of a vehicle's wheels (and UDL) at a depth, joined into
  // groups of touching or overlapping areas. Not re-entrant.
  void Footprint(std::string_view id, double depth, bool passing, double laneWidth, double sleeperLength,
                 bool limitDistribution, TFootprint& result);
  // True when two wheel contact areas of the vehicle overlap or touch at the surface.
  static bool CheckForVehicleWheelOverlap(const TVLibVehicle* vehicle);
  // Gives the point-load carrier "UDP" its load (kN, whole) and contact area (mm).
  void InitialiseUDP(double loading, double width, double length);

  static int LVCEVehicleCode(std::string_view name);
  static bool IsLVCEVehicle(std::string_view name) { return LVCEVehicleCode(name) != 0; }
  static std::string LVCEVehicleContactArea(std::string_view name);
  static bool IsRailwayVehicle(std::string_view id);

 private:
  void FootprintPass(const TVLibVehicle& vehicle, bool udl, int n, TVLibWheelGroupArray& groups,
                     TVLibWheelEffectArray& effects);
  int AddAreas(const TVLibVehicle& vehicle, bool udl, double shift, TVLibWheelEffectArray& effects, int k) const;
  void BuildGroups(const TVLibVehicle& vehicle, int k, TVLibWheelEffectArray& effects, TVLibWheelGroupArray& groups);

  void BuildInternalList();
  void RebuildVehicleList();
  void RebuildCategoryList();
  TVLibList* ListOf(TVLibStorageType storageType);

  bool FSystemLibraryLoaded = false;
  bool FUserLibraryLoaded = false;
  TVLibList FInternalList{TVLibStorageType::stInternal};
  TVLibList FSystemList{TVLibStorageType::stSystem};
  TVLibList FUserList{TVLibStorageType::stUser};
  std::vector<std::string> FVehicles;
  std::vector<std::pair<std::string, std::string>> FUserRenames;
  std::vector<std::string> FCategories;

  // Working state of a footprint.
  double FDepth = 0.0;
  bool FPassing = false;
  double FLaneWidth = 0.0;
  bool FLimitDistribution = false;
  bool FRailwayVehicle = false;
  int FLvce = 0;
  std::vector<TVLibRectangle> FRList;
  // Working lists of the grouping: the set of each area, the areas as
  // rectangles, their order across x, the sets the sweep still meets (by
  // their first area) with their areas and the box around those, and the
  // areas of each group.
  std::vector<int> FParent;
  std::vector<TVLibRectangle> FRects;
  std::vector<int> FOrder;
  std::vector<int> FActiveSets;
  std::vector<int> FNextActiveSets;
  std::vector<std::vector<int>> FSetAreas;
  std::vector<TVLibRectangle> FSetBox;
  std::vector<char> FSetListed;
  std::vector<std::vector<int>> FMembers;
  std::vector<int> FGroupNumbers;
  std::vector<int> FSortedPlace;
  TUnionScratch FScratch;
};

}  // namespace tovrane
