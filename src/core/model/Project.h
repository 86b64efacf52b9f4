// The one open project: its details, its settings and its designs (kept
// sorted by name), the built-in standard road vehicles and railway loads, and
// the project file (JSON, signature "PPR302").
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "util/FileUtils.h"
#include "model/Design.h"
#include "model/StoredSchedule.h"

namespace tovrane {

// Result codes of the project operations and the project file.
namespace ProjectResult {
inline constexpr int Ok = 0;
inline constexpr int CannotOpen = -1;          // file: could not be opened / temporary file not created
inline constexpr int VehicleNotAdded = -1;     // a library vehicle could not be added
inline constexpr int OutOfMemory = -3;
inline constexpr int ReadError = -4;
inline constexpr int WriteError = -5;
inline constexpr int NotProjectFile = -6;
inline constexpr int NotFound = -7;            // design not found / file does not exist
inline constexpr int AlreadyExists = -8;       // a design of that name exists
inline constexpr int CannotDelete = -9;        // the existing file could not be replaced
}  // namespace ProjectResult

// The most designs a project file may hold, far beyond any real project: a
// file with more is refused before they are loaded.
inline constexpr std::size_t MaxProjectDesigns = 100000;

// Project file signatures and their numbers.
namespace SignatureCode {
inline constexpr int Krd200 = 1;
inline constexpr int Krd210 = 2;
inline constexpr int Krd220 = 3;
inline constexpr int Ppr302 = 4;
inline constexpr int Ppr303 = 5;  // PPR302 with the schedules kept in the project
}  // namespace SignatureCode
inline constexpr std::array<const char*, 5> Signatures = {"KRD200", "KRD210", "KRD220", "PPR302", "PPR303"};

#define TOVRANE_PROJECTDETAILS_FIELDS(X, O) \
  X(std::string, JobNumber)                 \
  X(std::string, ModifiedOn)  /* "yyyymmddT000000" of the last save */ \
  X(std::string, Designer)                  \
  X(std::string, Company)                   \
  X(std::string, Client)                    \
  X(std::string, Project)                   \
  X(std::string, Description)               \
  X(std::string, Notes)

class TProjectDetails {
  TOVRANE_RECORD_BODY(TProjectDetails, TOVRANE_PROJECTDETAILS_FIELDS)
};

inline constexpr const char* PressureLoadWarning =
    "This project contains one or more pressure pipe designs which don't consider any internal pressure "
    "load.\r\rPressure pipe designs must always consider an internal pressure load, so the default gravity "
    "pipeline pressure load has been turned on for those designs. Please review the designs that have been "
    "modified.";

// A design (or, with an empty name, the project settings) changed on opening,
// and why; or, with File set, what was wrong with the file as a whole (bytes
// that were not read, a count of designs that could not be); or, with Details
// set, the project details' texts that were cut.
struct TDesignRepair {
  std::string Design;
  std::string Reason;
  bool File = false;
  bool Details = false;
  bool operator==(const TDesignRepair&) const = default;
};

// Opening a project as the application does: the result code of Open and,
// when it is 0, every repair made on opening.
struct TProjectOpening {
  int Result = 0;
  std::vector<TDesignRepair> Repairs;
  // Checked designs marked for review on opening: their stored results may
  // no longer hold (OpenAndReview).
  std::vector<TDesignRepair> Reviews;
  bool Changed() const noexcept { return !Repairs.empty() || !Reviews.empty(); }
};

inline constexpr const char* PressureLoadRepair =
    "a pressure pipe design must consider an internal pressure load: the gravity pipeline pressure load has been "
    "turned on";

// Followed by the key paths of the values replaced.
inline constexpr const char* NonFiniteRepair = "values that were not numbers have been set to 0: ";

inline constexpr std::size_t NumBuiltInStandardVehicles = 16;
inline constexpr std::size_t NumRailwayVehicles = 4;

class TProject {
 public:
  TProject();

  static TProject& GetInstance();
  // Replaces the process-wide project by a new empty one (for tests).
  static void ResetInstance();

  TProjectDetails& Details() noexcept { return FDetails; }
  const TProjectDetails& Details() const noexcept { return FDetails; }
  TProjectSettings& Settings() noexcept { return FSettings; }
  const TProjectSettings& Settings() const noexcept { return FSettings; }

  std::size_t NumDesigns() const noexcept { return FDesigns.size(); }
  TDesign& Design(std::size_t index) { return FDesigns.at(index); }
  const TDesign& Design(std::size_t index) const { return FDesigns.at(index); }

  // A new project with every default of the project settings.
  int New();
  // An empty project: new details and settings, no designs.
  void Close();

  int AddDesign(const std::string& aName);
  // Adds count new designs under the first free new-design names at once
  // (sorted once: a project of thousands of designs is made in a moment).
  int AddNewDesigns(int count);
  // Adds designs made elsewhere (their names unique in the project), each
  // into its place in the list.
  int AddDesigns(std::vector<TDesign> designs);
  // The names of the designs, to find free ones among.
  std::set<std::string, std::less<>> DesignNames() const;
  void RemoveDesign(const std::string& aName);
  int RenameDesign(const std::string& srcName, const std::string& destName);
  int CopyDesign(const std::string& srcName, const std::string& destName);
  // Index of the design of that name (ordinal, case-sensitive), or -7.
  int FindDesign(std::string_view aName) const;

  // The pipe class schedules kept in the project, in the order kept.
  const std::vector<TStoredSchedule>& Schedules() const noexcept { return FSchedules; }
  // Keeps a schedule, in place of one of the same name.
  void KeepSchedule(TStoredSchedule schedule);
  bool RemoveSchedule(std::string_view name);
  // Index of the schedule of that name, or -1.
  int FindSchedule(std::string_view name) const;
  std::string GetNewDesignName() const;
  std::string GetDesignDescription(int index) const;

  // The built-in vehicles.
  const std::array<TStandardVehicle, NumBuiltInStandardVehicles>& StandardVehicles() const noexcept {
    return FStandardVehicles;
  }
  const TStandardVehicle* FindStandardVehicle(std::string_view id) const;
  // Railway load 1-4.
  const TRailwayVehicle& RailwayVehicle(int position) const;
  // Position 1-4 of the railway load with that id, or -1.
  int RailwayVehicleIndex(std::string_view id) const;

  void AddStandardVehicle(const TStandardVehicle& aStandardVehicle, TDesignBase& designBase) const;
  // Replaces the standard vehicle list with copies of the vehicles of a standard.
  void InitialiseStandardVehicles(int standard, TDesignBase& designBase) const;

  // Library vehicles: any record with Id(), Description(), Impact() and ImpactFactor().
  template <typename TVehicle>
  int AddOtherVehicle(const TVehicle& vehicle, TDesignBase& designBase) const;
  void RemoveOtherVehicle(std::size_t idx, TDesignBase& designBase) const;
  template <typename TVehicle>
  int AddConstructionVehicle(const TVehicle& vehicle, TDesignBase& designBase) const;
  // For a design also keeps the construction entries at the end of its earth
  // load and live load lists.
  template <typename TVehicle>
  int AddConstructionVehicle(const TVehicle& vehicle, TDesign& design) const;
  void RemoveConstructionVehicle(std::size_t idx, TDesignBase& designBase) const;
  void RemoveConstructionVehicle(std::size_t idx, TDesign& design) const;

  // Turns on the gravity pressure load of pressure designs that consider no
  // internal pressure, marks them for review and warns once; true if any changed.
  bool CheckPressureLoads();

  // Vehicle ids written by earlier versions, in the current form.
  static std::string ConvertVehicleId(const std::string& id, int standard);

  // The project file.
  int Open(const std::filesystem::path& fileName, const TRetryWait& wait = SleepMilliseconds);
  // Opens a project as the application does: Open, then the repairs made on
  // opening (values a loader had to replace, pressure designs without a
  // pressure load), each design repaired being marked for review.
  TProjectOpening OpenAndRepair(const std::filesystem::path& fileName, const TRetryWait& wait = SleepMilliseconds);
  // Why the last Open found a JSON document not to be a project file (-6):
  // the key at fault, the type expected and what was found.
  const std::string& OpenFailureReason() const noexcept { return FOpenFailure; }
  // Why the last Save failed, in words for the user with what the system
  // said ("the new file could not be renamed over the old one: Input/output
  // error"); empty after a save that succeeded.
  const std::string& SaveFailureReason() const noexcept { return FSaveFailure; }
  // Repairs the last Open made while loading (the loaders note them).
  const std::vector<TDesignRepair>& LoadRepairs() const noexcept { return FLoadRepairs; }
  void NoteLoadRepair(TDesignRepair repair) { FLoadRepairs.push_back(std::move(repair)); }
  int Save(const std::filesystem::path& fileName, const TRetryWait& wait = SleepMilliseconds,
           const TFileOps& ops = TFileOps::Real());
  static bool FindSignature(std::string_view signature, int& sig);

  // The whole document as written (ModifiedOn is not touched).
  TJson SaveToJson() const;
  // Schema of the whole document.
  static const std::string& DocumentSchemaText();

  // "yyyymmddT000000" of today.
  static std::string TodayStamp();

  // Replaces the project's contents by those of a file that was read; the
  // designs keep the order given.
  void ReplaceContents(TProjectDetails details, TProjectSettings settings, std::vector<TDesign> designs,
                       std::vector<TStoredSchedule> schedules = {});

 private:
  void SortDesigns();
  // A design with the project defaults and the new-design values.
  TDesign MakeNewDesign(const std::string& aName) const;
  // "Design%.2d": Design01, Design02, ..., Design100.
  static std::string NewDesignName(int n);
  static TOtherVehicle MakeOtherVehicle(const std::string& id, const std::string& description, int impact,
                                        double impactFactor);

  // The pressure repair of CheckPressureLoads; the designs changed are added
  // to repairs when given.
  bool RepairPressureLoads(std::vector<TDesignRepair>* repairs);

  TProjectDetails FDetails;
  TProjectSettings FSettings;
  std::vector<TDesign> FDesigns;
  std::vector<TStoredSchedule> FSchedules;
  std::vector<TDesignRepair> FLoadRepairs;
  std::string FOpenFailure;
  std::string FSaveFailure;
  std::array<TStandardVehicle, NumBuiltInStandardVehicles> FStandardVehicles;
  std::array<TRailwayVehicle, NumRailwayVehicles> FRailwayVehicles;

  friend class TProjectFileReader;
};

template <typename TVehicle>
int TProject::AddOtherVehicle(const TVehicle& vehicle, TDesignBase& designBase) const {
  try {
    designBase.AddOtherVehicle(
        MakeOtherVehicle(vehicle.Id(), vehicle.Description(), vehicle.Impact(), vehicle.ImpactFactor()));
    return ProjectResult::Ok;
  } catch (const std::bad_alloc&) {
    return ProjectResult::VehicleNotAdded;
  }
}

template <typename TVehicle>
int TProject::AddConstructionVehicle(const TVehicle& vehicle, TDesignBase& designBase) const {
  try {
    const TOtherVehicle v =
        MakeOtherVehicle(vehicle.Id(), vehicle.Description(), vehicle.Impact(), vehicle.ImpactFactor());
    TConstructionVehicle c;
    c.SetConsider(v.Consider());
    c.SetId(v.Id());
    c.SetDescription(v.Description());
    c.SetImpact(v.Impact());
    c.SetImpactFactor(v.ImpactFactor());
    designBase.AddConstructionVehicle(c);
    return ProjectResult::Ok;
  } catch (const std::bad_alloc&) {
    return ProjectResult::VehicleNotAdded;
  }
}

template <typename TVehicle>
int TProject::AddConstructionVehicle(const TVehicle& vehicle, TDesign& design) const {
  const std::size_t earth = design.NumEarthLoads();
  const std::size_t live = design.NumLiveLoads();
  try {
    design.AddEarthLoad(TEarthLoad());
    design.AddLiveLoad(TLiveLoad());
  } catch (const std::bad_alloc&) {
    while (design.NumEarthLoads() > earth) design.RemoveEarthLoad(design.NumEarthLoads() - 1);
    while (design.NumLiveLoads() > live) design.RemoveLiveLoad(design.NumLiveLoads() - 1);
    return ProjectResult::VehicleNotAdded;
  }
  const int result = AddConstructionVehicle(vehicle, static_cast<TDesignBase&>(design));
  if (result != ProjectResult::Ok) {
    design.RemoveEarthLoad(earth);
    design.RemoveLiveLoad(live);
  }
  return result;
}

}  // namespace tovrane
