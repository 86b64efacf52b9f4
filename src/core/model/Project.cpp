/*
 * Implements the single process-wide project, which holds its details, its settings, its designs
 * and its stored schedules, plus fixed tables of built-in road vehicles and railway loads that are
 * filled once at construction. New fills the settings with defaults and the Australian vehicle
 * list, and MakeNewDesign builds every new design from those settings plus fixed pipe and geometry
 * values. The design operations keep FDesigns sorted by name, so FindDesign can binary-search it,
 * with a linear fallback for a list loaded in file order. Renaming a design carries the new name
 * into the stored schedules, and running out of memory is caught and turned into a ProjectResult
 * code.
 */
#include "model/Project.h"

#include <algorithm>
#include <unordered_set>
#include <ctime>
#include <new>

#include "model/InstallationGeometry.h"
#include "util/Format.h"
#include "util/UserMessages.h"

namespace tovrane {

namespace {

// One row of the built-in road vehicle table, copied field by field into FStandardVehicles by the
// constructor; every row that does not allow passing has a LaneWidth of 0.0.
struct TBuiltInStandardVehicle {
  const char* Id;
  const char* Description;
  bool AllowPassing;
  bool Passing;
  double LaneWidth;  // m
};

// The constructor copies every element by index, so the row count must equal
// NumBuiltInStandardVehicles; the ids here are the ones the standard lists, FindStandardVehicle
// and ConvertVehicleId refer to.
constexpr std::array<TBuiltInStandardVehicle, NumBuiltInStandardVehicles> BuiltInStandardVehicles = {{
    {"W7(AUSTROADS)", "W7 wheel load", false, false, 0.0},
    {"A14(AUSTROADS)", "A14 axle load", false, false, 0.0},
    {"T44(AUSTROADS)", "T44 truck load", true, true, 3.0},
    {"W80(AS/NZS3725)", "W80 wheel load", false, false, 0.0},
    {"W80(AS5100)", "W80 wheel load", false, false, 0.0},
    {"A160(AS/NZS3725)", "A160 axle load", false, false, 0.0},
    {"A160(AS5100)", "A160 axle load", false, false, 0.0},
    {"HLP320", "HLP320 heavy load platform", false, false, 0.0},
    {"HLP400", "HLP400 heavy load platform", false, false, 0.0},
    {"S1600(AS/NZS3725)", "S1600 stationary traffic load (includes UDL)", true, false, 3.2},
    {"S1600(AS5100)", "S1600 stationary traffic load (includes UDL)", true, false, 3.2},
    {"M1600(AS/NZS3725)", "M1600 moving traffic load (includes UDL)", true, false, 3.2},
    {"M1600(AS5100)", "M1600 moving traffic load (includes UDL)", true, false, 3.2},
    {"HN-85%", "0.85 HN (lightly trafficked) load", false, false, 0.0},
    {"HN", "HN (normal) load", true, false, 3.2},
    {"HO", "HO (overweight) load (includes UDL)", false, false, 0.0},
}};

// The vehicles offered for each standard, in list order.
constexpr std::array<const char*, 5> AustralianStandardVehicles = {
    "W80(AS/NZS3725)", "A160(AS/NZS3725)", "M1600(AS/NZS3725)", "S1600(AS/NZS3725)", "HLP400"};
// InitialiseStandardVehicles looks up each id of these lists with FindStandardVehicle and skips
// any id that is not in the built-in table.
constexpr std::array<const char*, 3> NewZealandStandardVehicles = {"HN-85%", "HN", "HO"};

// This order fixes the 1-based positions used by RailwayVehicle and RailwayVehicleIndex: "300LA"
// is position 1, and New gives the settings FRailwayVehicles[0].
constexpr std::array<const char*, NumRailwayVehicles> RailwayIds = {"300LA", "M220", "M250", "M270"};

TRailwayVehicle MakeRailwayVehicle(const char* id) {
  TRailwayVehicle r;
  r.SetId(id);
  r.SetDescription(std::string(id) + " railway load");
  r.SetSleeperType(SleeperTypeCode::StandardGauge);
  // SleeperTypes is indexed by code minus one, so the sleeper type codes are taken as starting at
  // 1.
  r.SetSleeperLength(SleeperTypes[SleeperTypeCode::StandardGauge - 1].Length);
  r.SetDualTracks(false);
  r.SetTrackSpacing(3.0);
  return r;
}

// Turns a possibly null C string into a std::string, because constructing a std::string from a
// null pointer is undefined behaviour.
std::string NameOr(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

// The vehicle arrays are filled only here; Close does not touch them, so they survive New and
// Close.
TProject::TProject() {
  for (std::size_t i = 0; i < BuiltInStandardVehicles.size(); ++i) {
    const auto& b = BuiltInStandardVehicles[i];
    TStandardVehicle& v = FStandardVehicles[i];
    v.SetId(b.Id);
    v.SetDescription(b.Description);
    v.SetAllowPassing(b.AllowPassing);
    v.SetPassing(b.Passing);
    v.SetLaneWidth(b.LaneWidth);
  }
  for (std::size_t i = 0; i < RailwayIds.size(); ++i) {
    FRailwayVehicles[i] = MakeRailwayVehicle(RailwayIds[i]);
  }
}

TProject& TProject::GetInstance() {
  // A function-local static is built on the first call, and C++ makes that initialisation
  // thread-safe.
  static TProject instance;
  return instance;
}

// Assigns a freshly built project over the existing object, so references taken from GetInstance
// stay valid; unlike Close, this also clears the load repairs and the failure texts.
void TProject::ResetInstance() { GetInstance() = TProject(); }

std::string TProject::TodayStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon counts from 0, hence the +1900 and +1; the time part is
  // always written as zeros.
  return StrFormat("%.4d%.2d%.2dT000000", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Leaves the vehicle tables, FLoadRepairs and the open and save failure texts as they are.
void TProject::Close() {
  FDetails = TProjectDetails();
  FSettings = TProjectSettings();
  FDesigns.clear();
  FSchedules.clear();
}

// Replacing an existing schedule keeps its position; a new name is appended, so the list stays in
// the order the names were first kept.
void TProject::KeepSchedule(TStoredSchedule schedule) {
  if (const int i = FindSchedule(schedule.Name); i >= 0) {
    FSchedules[static_cast<std::size_t>(i)] = std::move(schedule);
  } else {
    FSchedules.push_back(std::move(schedule));
  }
}

bool TProject::RemoveSchedule(std::string_view name) {
  const int i = FindSchedule(name);
  if (i < 0) return false;
  // Erasing shifts every later schedule down by one index.
  FSchedules.erase(FSchedules.begin() + i);
  return true;
}

// A linear, exact and case-sensitive comparison in which the first match wins; KeepSchedule keeps
// the names unique.
int TProject::FindSchedule(std::string_view name) const {
  for (std::size_t i = 0; i < FSchedules.size(); ++i) {
    if (FSchedules[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

int TProject::New() {
  try {
    // Close runs first so that no old design or schedule survives; the catch below calls it again
    // so a bad_alloc partway through leaves an empty project rather than half-set defaults.
    Close();
    FDetails.SetModifiedOn(TodayStamp());
    FDetails.SetProject("New Project");

    const TInstallationGeometry& calc = InstallationGeometry();
    TProjectSettingsData& d = FSettings.Data();
    d.SetPipeApplication(PipeApplicationCode::Drainage);
    d.SetJointType(JointTypeCode::RubberRingJoint);
    d.SetPipelineOrientation(OrientationCode::Skew);
    d.SetInstallationCondition(ConditionCode::TrenchVertical);
    d.SetSoilType(1);
    // The settings store soil type 1, which is entry 0 of the 0-based Soils table.
    const TSoilInfo& soil = Soils[0];
    d.SetSoilDensity(soil.Density);
    d.SetSoilKu(soil.Ku);
    d.SetSoilCohesion(0.0);
    d.SetFoundationType(FoundationCode::Earth);
    d.SetSettlementRatio(1.0);
    d.SetFillAs(FillAsCode::HeightOfFill);
    d.SetSupportType(SupportCode::H2);
    d.SetStandard(StandardCode::Australian);
    d.SetApplySM1600(false);
    d.SetRailwayLoad(FRailwayVehicles[0]);
    d.SetFlexiblePavementLoad(TFlexiblePavementLoad());

    TUniformSurchargeLoad surcharge;
    surcharge.SetApplyAs(ApplyAsCode::DirectLoad);
    surcharge.SetSurchargePressure(15.0);
    d.SetUniformSurchargeLoad(surcharge);

    TPointLoad point;
    point.SetTreatAs(TreatAsCode::DeadLoad);
    point.SetDimensionA(10.0);
    point.SetDimensionB(10.0);
    point.SetLoadOnContactArea(10.0);
    point.SetImpactFactor(1.0);
    d.SetPointLoad(point);

    d.SetWeightOfInternalWater(false);
    TInternalPressureLoad gravity;
    gravity.SetDynamicEffects(DynamicEffectsCode::Excluded);
    gravity.SetWorkingPressure(90.0);
    // Pumped is copied before either test pressure is set, so the two loads share every field and
    // differ only in the minimum test pressure computed for each pipeline type at a working
    // pressure of 90.
    TInternalPressureLoad pumped = gravity;
    gravity.SetTestPressure(calc.MinimumTestPressure(TPipelineType{PipelineTypeCode::Gravity},
                                                     TDynamicEffects{DynamicEffectsCode::Excluded}, 90.0));
    pumped.SetTestPressure(calc.MinimumTestPressure(TPipelineType{PipelineTypeCode::Pumped},
                                                    TDynamicEffects{DynamicEffectsCode::Excluded}, 90.0));
    d.SetGravityPipelinePressureLoad(gravity);
    d.SetPumpedPipelinePressureLoad(pumped);

    d.SetInServiceDistribution(DistributionCode::DoNotDistribute);
    d.SetConstructionDistribution(DistributionCode::DoNotDistribute);
    // Zones run from 1 to NumQuantityZones inclusive; each factor depends on the installation
    // condition and soil type set above, so this loop must stay after those lines.
    for (int zone = 1; zone <= NumQuantityZones; ++zone) {
      d.SetBulkingFactor(zone, DefaultBulkingFactor(zone, d.InstallationCondition(), d.SoilType()));
    }

    // Fills the settings' own vehicle list to match the Australian standard chosen above.
    InitialiseStandardVehicles(StandardCode::Australian, FSettings);
    return ProjectResult::Ok;
  } catch (const std::bad_alloc&) {
    Close();
    return ProjectResult::OutOfMemory;
  }
}

void TProject::SortDesigns() {
  // stable_sort keeps designs of equal name in their current relative order; std::string ordering
  // is byte-wise and case-sensitive, the same ordering FindDesign searches by.
  std::stable_sort(FDesigns.begin(), FDesigns.end(),
                   [](const TDesign& a, const TDesign& b) { return a.Data().Name() < b.Data().Name(); });
}

TDesign TProject::MakeNewDesign(const std::string& aName) const {
  const TInstallationGeometry& calc = InstallationGeometry();
  const TProjectSettingsData& s = FSettings.Data();
  TDesign design;
  // Assigns only the TDesignBase part of the settings, such as their vehicle lists, to the design;
  // the data fields are copied separately below.
  static_cast<TDesignBase&>(design) = static_cast<const TDesignBase&>(FSettings);
  TDesignData& d = design.Data();
  // The project defaults of the design inputs, then the new-design values.
#define TOVRANE_COPY_SETTING(Type, Name) d.Set##Name(s.Name());
  TOVRANE_SETTINGSDATA_FIELDS(TOVRANE_COPY_SETTING, TOVRANE_COPY_SETTING)
#undef TOVRANE_COPY_SETTING
  d.SetBulkingFactors(s.BulkingFactors());
  d.SetStSupportType(s.SupportType());
  d.SetName(aName);
  d.SetStatus(DesignStatus::New);
  // Every new design starts from the rubber ring joint DN 1200 pipe.
  const TPipeSize& pipe = NewDesignPipeSize;
  const int od = pipe.OutsideDiameter;
  // The socket diameter must come first: barrel spacing, socket spacing and trench width are all
  // derived from it in that order.
  const int socket = calc.SocketExternalDiameter(od, pipe.CollarThickness);
  d.SetNominalDiameter(pipe.NominalDiameter);
  d.SetOutsideDiameter(od);
  d.SetWallThickness(pipe.WallThickness);
  d.SetSocketDiameter(socket);
  d.SetMultipleBarrels(false);
  d.SetNumberOfBarrels(2);
  const double barrelSpacing = calc.RecommendedBarrelSpacing(od, socket);
  d.SetBarrelSpacing(barrelSpacing);
  d.SetSocketSpacing(calc.SocketSpacing(od, socket, barrelSpacing));
  // The layout passed here matches the values set above: one barrel laid out (multiple barrels
  // off), two barrels counted, and the recommended spacing.
  const double trenchWidth = calc.RecommendedTrenchWidth(TInstallationCondition{s.InstallationCondition()},
                                                         TPipeLayout{od, socket, false, 2, barrelSpacing});
  d.SetTrenchWidth(trenchWidth);
  d.SetAlternateWidth(trenchWidth);
  // With DepthToInvert, the 2.0 m height of fill is converted into a depth to invert for this
  // pipe; otherwise 2.0 is stored directly.
  d.SetFillDepth(s.FillAs() == FillAsCode::DepthToInvert ? calc.DepthToInvert(od, pipe.WallThickness, 2.0) : 2.0);
  d.SetHeightOfFill(2.0);
  // 0.7 of the outside diameter, converted from mm to m; for example an od of 1000 mm gives 0.7 m,
  // matching the projection ratio below.
  d.SetProjectionHeight(od * 0.7 / 1000.0);
  d.SetProjectionRatio(0.7);
  d.SetSlopeOfWall(4.0);
  // The largest bedding factor of the support type (a jacked pipe's default 2.0).
  const TSupportTypeInfo* support = ByCode(SupportTypes, d.SupportType());
  // An unknown support code, for which ByCode returns null, also falls back to 2.0.
  d.SetBeddingFactor(s.InstallationCondition() != ConditionCode::JackingPipe && support != nullptr
                         ? support->MaximumBeddingFactor
                         : 2.0);
  return design;
}

int TProject::AddDesign(const std::string& aName) {
  try {
    TDesign design = MakeNewDesign(aName);
    const auto byName = [](const TDesign& a, const TDesign& b) { return a.Data().Name() < b.Data().Name(); };
    // is_sorted costs one pass over the list; upper_bound then places the design after any of an
    // equal name. AddDesign does not check whether the name is already used.
    if (std::is_sorted(FDesigns.begin(), FDesigns.end(), byName)) {
      // Into its place: the list stays sorted without sorting it again.
      FDesigns.insert(std::upper_bound(FDesigns.begin(), FDesigns.end(), design, byName), std::move(design));
    } else {
      FDesigns.push_back(std::move(design));
      SortDesigns();
    }
    return ProjectResult::Ok;
  } catch (const std::bad_alloc&) {
    return ProjectResult::OutOfMemory;
  }
}

int TProject::AddDesigns(std::vector<TDesign> designs) {
  // Every name is checked against the project and against the rest of the batch before anything
  // changes, so AlreadyExists leaves the project untouched; the transparent set lets FindDesign
  // and insert take the same names.
  std::set<std::string, std::less<>> names;
  for (const TDesign& design : designs) {
    if (FindDesign(design.Data().Name()) >= 0 || !names.insert(design.Data().Name()).second) {
      return ProjectResult::AlreadyExists;
    }
  }
  try {
    // Reserving first means the push_backs cannot reallocate, so a bad_alloc can come only from
    // reserve, and it leaves FDesigns unchanged.
    FDesigns.reserve(FDesigns.size() + designs.size());
    for (TDesign& design : designs) FDesigns.push_back(std::move(design));
  } catch (const std::bad_alloc&) {
    return ProjectResult::OutOfMemory;
  }
  SortDesigns();
  return ProjectResult::Ok;
}

// std::less<> lets callers look names up by string_view without building a std::string.
std::set<std::string, std::less<>> TProject::DesignNames() const {
  std::set<std::string, std::less<>> names;
  for (const TDesign& design : FDesigns) names.insert(design.Data().Name());
  return names;
}

int TProject::AddNewDesigns(int count) {
  try {
    std::unordered_set<std::string> names;
    for (const TDesign& design : FDesigns) {
      names.insert(design.Data().Name());
    }
    // std::max keeps a zero or negative count from reaching reserve as a huge size_t; such a count
    // adds no designs.
    FDesigns.reserve(FDesigns.size() + static_cast<std::size_t>(std::max(count, 0)));
    int n = 1;
    for (int i = 0; i < count; ++i) {
      std::string name = NewDesignName(n);
      // n only grows, so each search resumes where the last one stopped. With Design01 and
      // Design03 present and a count of 2, the first design gets Design02; the next try starts at
      // Design02, which is now taken, skips Design03 and gives Design04.
      while (names.count(name) != 0) {
        name = NewDesignName(++n);
      }
      names.insert(name);
      FDesigns.push_back(MakeNewDesign(name));
    }
    SortDesigns();
    return ProjectResult::Ok;
  } catch (const std::bad_alloc&) {
    // Designs pushed before the failure stay in the project and are sorted into place.
    SortDesigns();
    return ProjectResult::OutOfMemory;
  }
}

// %.2d pads to at least two digits: 7 gives Design07, 100 gives Design100.
std::string TProject::NewDesignName(int n) { return StrFormat("Design%.2d", n); }

void TProject::RemoveDesign(const std::string& aName) {
  // An unknown name is silently ignored.
  const int index = FindDesign(aName);
  if (index >= 0) {
    EraseAt(FDesigns, static_cast<std::size_t>(index));
  }
}

int TProject::RenameDesign(const std::string& srcName, const std::string& destName) {
  // The destination is checked first, so renaming a design to its own name returns AlreadyExists.
  if (FindDesign(destName) >= 0) {
    return ProjectResult::AlreadyExists;
  }
  const int index = FindDesign(srcName);
  if (index < 0) {
    return ProjectResult::NotFound;
  }
  FDesigns[static_cast<std::size_t>(index)].Data().SetName(destName);
  // The name change can move the design in the list, so any index taken before the call may no
  // longer point to it.
  SortDesigns();
  // The schedules that take the design as a template follow it.
  for (TStoredSchedule& schedule : FSchedules) {
    // Matches are exact and case-sensitive, like FindDesign, and cover the schedule template, each
    // zone template and each template stamp.
    if (schedule.Template == srcName) schedule.Template = destName;
    for (TScheduleZone& zone : schedule.Setup.Zones) {
      if (zone.Template == srcName) zone.Template = destName;
    }
    for (TTemplateStamp& stamp : schedule.Templates) {
      if (stamp.Design == srcName) stamp.Design = destName;
    }
  }
  return ProjectResult::Ok;
}

int TProject::CopyDesign(const std::string& srcName, const std::string& destName) {
  if (FindDesign(destName) >= 0) {
    return ProjectResult::AlreadyExists;
  }
  const int index = FindDesign(srcName);
  if (index < 0) {
    return ProjectResult::NotFound;
  }
  try {
    // The copy is made before any change, so a bad_alloc leaves the list unchanged.
    TDesign copy = FDesigns[static_cast<std::size_t>(index)];
    copy.Data().SetName(destName);
    FDesigns.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    return ProjectResult::OutOfMemory;
  }
  SortDesigns();
  return ProjectResult::Ok;
}

int TProject::FindDesign(std::string_view aName) const {
  const auto byName = [](const TDesign& d, std::string_view name) { return d.Data().Name() < name; };
  // The binary search is correct only on a sorted list; a sorted list that misses returns NotFound
  // without a linear scan.
  const auto it = std::lower_bound(FDesigns.begin(), FDesigns.end(), aName, byName);
  if (it != FDesigns.end() && it->Data().Name() == aName) {
    return static_cast<int>(it - FDesigns.begin());
  }
  // A project opened from a file keeps the file's order, which need not be
  // sorted; a design must still be found there.
  const auto byOrder = [](const TDesign& a, const TDesign& b) { return a.Data().Name() < b.Data().Name(); };
  if (!std::is_sorted(FDesigns.begin(), FDesigns.end(), byOrder)) {
    const auto found = std::find_if(FDesigns.begin(), FDesigns.end(),
                                    [&](const TDesign& d) { return d.Data().Name() == aName; });
    if (found != FDesigns.end()) {
      return static_cast<int>(found - FDesigns.begin());
    }
  }
  // NotFound is -7, the value the header documents for a missing design.
  return ProjectResult::NotFound;
}

std::string TProject::GetNewDesignName() const {
  // Tries Design01 upward until FindDesign misses, which means one search per name already taken.
  for (int n = 1;; ++n) {
    std::string name = NewDesignName(n);
    if (FindDesign(name) < 0) {
      return name;
    }
  }
}

// Builds "<DN> <joint short name>[ Class <class>] <application>[ jacking] pipe,   <fill depth to 3
// decimals> m <fill-as name>" and, for designs that are not jacked, ",   <support> bedding
// support, <condition>"; an out-of-range index gives an empty string.
std::string TProject::GetDesignDescription(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FDesigns.size()) {
    return {};
  }
  const TDesignData& d = FDesigns[static_cast<std::size_t>(index)].Data();
  const TJointTypeInfo* joint = ByCode(JointTypes, d.JointType());
  std::string s = StrFormat("%d %s", d.NominalDiameter(), joint != nullptr ? joint->ShortName : "");
  if (d.Status() == DesignStatus::Checked) {
    s = StrFormat("%s Class %s", s.c_str(), BuiltClassLabel(d).c_str());
  }
  s = StrFormat("%s %s", s.c_str(), std::string(NameOfCode(PipeApplicationNames, d.PipeApplication())).c_str());
  const bool jacking = d.InstallationCondition() == ConditionCode::JackingPipe;
  if (jacking) {
    s = StrFormat("%s jacking", s.c_str());
  }
  s = StrFormat("%s pipe,   %.3f m %s", s.c_str(), d.FillDepth(),
                std::string(NameOfCode(FillAsNames, d.FillAs())).c_str());
  if (!jacking) {
    // Reads the support type stored by MakeNewDesign as StSupportType, not SupportType.
    const TSupportTypeInfo* support = ByCode(SupportTypes, d.StSupportType());
    const TConditionInfo* condition = ByCode(InstallationConditions, d.InstallationCondition());
    s = StrFormat("%s,   %s bedding support", s.c_str(), support != nullptr ? support->Name : "");
    s = StrFormat("%s, %s", s.c_str(), NameOr(condition != nullptr ? condition->Name : nullptr).c_str());
  }
  return s;
}

const TStandardVehicle* TProject::FindStandardVehicle(std::string_view id) const {
  const auto it = std::find_if(FStandardVehicles.begin(), FStandardVehicles.end(),
                               [&](const TStandardVehicle& v) { return v.Id() == id; });
  // Points into the fixed member array, so the pointer stays valid as long as the project does,
  // including across ResetInstance; it is null for an unknown id.
  return it != FStandardVehicles.end() ? &*it : nullptr;
}

const TRailwayVehicle& TProject::RailwayVehicle(int position) const {
  // Positions are 1-based; anything outside 1 to NumRailwayVehicles throws std::out_of_range.
  if (position < 1 || position > static_cast<int>(NumRailwayVehicles)) {
    throw std::out_of_range("railway load position out of range 1-4");
  }
  return FRailwayVehicles[static_cast<std::size_t>(position - 1)];
}

int TProject::RailwayVehicleIndex(std::string_view id) const {
  for (std::size_t i = 0; i < FRailwayVehicles.size(); ++i) {
    if (FRailwayVehicles[i].Id() == id) {
      // Returns the 1-based position that RailwayVehicle accepts.
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

void TProject::AddStandardVehicle(const TStandardVehicle& aStandardVehicle, TDesignBase& designBase) const {
  designBase.AddStandardVehicle(aStandardVehicle);
}

void TProject::InitialiseStandardVehicles(int standard, TDesignBase& designBase) const {
  // The list is cleared first, so any standard code other than the two handled leaves it empty; a
  // bad_alloc clears it again rather than leaving a partial list.
  designBase.ClearStandardVehicles();
  try {
    auto addAll = [&](const auto& ids) {
      for (const char* id : ids) {
        if (const TStandardVehicle* v = FindStandardVehicle(id)) {
          designBase.AddStandardVehicle(*v);
        }
      }
    };
    if (standard == StandardCode::Australian) {
      addAll(AustralianStandardVehicles);
    } else if (standard == StandardCode::NewZealand) {
      addAll(NewZealandStandardVehicles);
    }
  } catch (const std::bad_alloc&) {
    designBase.ClearStandardVehicles();
  }
}

TOtherVehicle TProject::MakeOtherVehicle(const std::string& id, const std::string& description, int impact,
                                         double impactFactor) {
  TOtherVehicle v;
  // Every vehicle made here is marked as considered.
  v.SetConsider(true);
  v.SetId(id);
  v.SetDescription(description);
  v.SetImpact(impact);
  v.SetImpactFactor(impactFactor);
  return v;
}

void TProject::RemoveOtherVehicle(std::size_t idx, TDesignBase& designBase) const {
  designBase.RemoveOtherVehicle(idx);
}

void TProject::RemoveConstructionVehicle(std::size_t idx, TDesignBase& designBase) const {
  designBase.RemoveConstructionVehicle(idx);
}

void TProject::RemoveConstructionVehicle(std::size_t idx, TDesign& design) const {
  const std::size_t vehicles = design.NumConstructionVehicles();
  if (idx >= vehicles) {
    return;
  }
  // The construction entries are the last ones of the two result lists.
  if (design.NumEarthLoads() >= vehicles) {
    // The construction entries sit at the end of the list, so entry idx is at count - vehicles +
    // idx; for example, 5 earth loads, 2 vehicles and idx 1 give index 4. The >= test skips a list
    // shorter than the vehicle count.
    design.RemoveEarthLoad(design.NumEarthLoads() - vehicles + idx);
  }
  if (design.NumLiveLoads() >= vehicles) {
    design.RemoveLiveLoad(design.NumLiveLoads() - vehicles + idx);
  }
  design.RemoveConstructionVehicle(idx);
}

// The same repair as OpenAndRepair uses, without recording which designs changed.
bool TProject::CheckPressureLoads() { return RepairPressureLoads(nullptr); }

bool TProject::RepairPressureLoads(std::vector<TDesignRepair>* repairs) {
  bool changed = false;
  for (TDesign& design : FDesigns) {
    TDesignData& d = design.Data();
    // Only pressure designs that consider neither the gravity nor the pumped load are changed; the
    // warning is shown once after the loop, not once per design.
    if (d.PipeApplication() == PipeApplicationCode::Pressure && !d.GravityPipelinePressureLoad().Consider() &&
        !d.PumpedPipelinePressureLoad().Consider()) {
      d.SetStatus(DesignStatus::Review);
      d.GravityPipelinePressureLoad().SetConsider(true);
      changed = true;
      if (repairs != nullptr) {
        repairs->push_back({d.Name(), PressureLoadRepair});
      }
    }
  }
  if (changed) {
    ShowUserMessage(TMessageKind::Warning, PressureLoadWarning);
  }
  return changed;
}

// The standard matters only for W80, A160, S1600 and M1600: outside the Australian standard those
// keep their plain ids, and any id not listed here is returned unchanged.
std::string TProject::ConvertVehicleId(const std::string& id, int standard) {
  if (id == "W7" || id == "A14" || id == "T44") {
    return id + "(AUSTROADS)";
  }
  // HLP320 and HLP400 kept their plain ids when the others took the code's
  // name, so an old file's heavy load platforms are found as they are.
  if (id == "W80" || id == "A160" || id == "S1600" || id == "M1600") {
    return standard == StandardCode::Australian ? id + "(AS/NZS3725)" : id;
  }
  if (id == "T44(3725)" || id == "T44(ABDC)") {
    return "T44(AUSTROADS)";
  }
  if (id == "HN85" || id == "HN*0.85") {
    return "HN-85%";
  }
  if (id == "HO(1)") {
    return "HO";
  }
  if (id == "HO(2)") {
    return "HO-ALT";
  }
  if (id == "300A12") {
    return "300LA";
  }
  return id;
}

}  // namespace tovrane
