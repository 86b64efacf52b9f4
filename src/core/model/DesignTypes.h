// The design record of one pipe installation and the program-wide code tables
// (applications, joints, installation conditions, soils, foundations, support
// types and bedding factors, standards, load classes, pipe sizes).
//
// Every enumerated value is a 1-based integer code; 0 means "not set" and is
// found only in a freshly created record. Units: pipe sizes in whole mm,
// barrel and socket spacings in mm, installation dimensions in m, densities in
// kN/m3, pressures and cohesion in kPa, line loads in kN/m.
#pragma once

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/LoadInputs.h"
#include "json/Record.h"

namespace tovrane {

// ---------------------------------------------------------------------------
// Codes

namespace DesignStatus {
inline constexpr int Checked = 1;
inline constexpr int New = 2;
inline constexpr int Review = 3;
}  // namespace DesignStatus

namespace PipeApplicationCode {
inline constexpr int Drainage = 1;
inline constexpr int Sewerage = 2;
inline constexpr int Pressure = 3;
}  // namespace PipeApplicationCode

namespace JointTypeCode {
inline constexpr int FlushJoint = 1;
inline constexpr int JackingPipeJoint = 2;
inline constexpr int RubberRingJoint = 3;
}  // namespace JointTypeCode

namespace OrientationCode {
inline constexpr int Perpendicular = 1;
inline constexpr int Longitudinal = 2;
inline constexpr int Skew = 3;
}  // namespace OrientationCode

namespace ConditionCode {
inline constexpr int TrenchVertical = 1;
inline constexpr int TrenchSlopingFromBase = 2;
inline constexpr int TrenchSlopingFromTop = 3;
inline constexpr int PositiveProjection = 4;
inline constexpr int NegativeProjection = 5;
inline constexpr int JackingPipe = 6;
}  // namespace ConditionCode

namespace FoundationCode {
inline constexpr int Earth = 1;
inline constexpr int Rock = 2;
}  // namespace FoundationCode

namespace FillAsCode {
inline constexpr int HeightOfFill = 1;
inline constexpr int DepthToInvert = 2;
}  // namespace FillAsCode

namespace SupportCode {
inline constexpr int U = 1;
inline constexpr int H1 = 2;
inline constexpr int H2 = 3;
inline constexpr int HS1 = 4;
inline constexpr int HS2 = 5;
inline constexpr int HS3 = 6;
}  // namespace SupportCode

namespace StandardCode {
inline constexpr int Australian = 1;
inline constexpr int NewZealand = 2;
}  // namespace StandardCode

namespace DistributionCode {
inline constexpr int DoNotDistribute = 1;
inline constexpr int Distribute = 2;
}  // namespace DistributionCode

// ---------------------------------------------------------------------------
// Tables (indexed by code - 1)

struct TJointTypeInfo {
  const char* Name;
  const char* ShortName;
  const char* Key;
};

struct TConditionInfo {
  const char* Name;
  const char* Key;
};

// One soil of a soil list. The list for conditions 1-5 carries the bulking
// factor of the excavated soil and no cohesion; the jacking list carries the
// cohesion and no bulking factor (0 where a list has no value).
struct TSoilInfo {
  const char* Name;
  double Density;  // kN/m3
  double Ku;       // Rankine ratio x coefficient of friction
  double Cohesion;  // kPa
  double BulkingFactor;
};

struct TFoundationInfo {
  const char* Name;
  double SettlementRatio;  // used with negative projection
};

struct TSupportTypeInfo {
  const char* Name;
  double MaximumBeddingFactor;
  double ReducedBeddingFactor;
  const char* Comment;
};

struct TPipeSize {
  int NominalDiameter;  // DN, mm
  int OutsideDiameter;  // D, mm
  int WallThickness;    // mm
  int CollarThickness;  // mm; 0: socket flush with the barrel
};

inline constexpr std::array<const char*, 3> StatusTags = {"", "new", "review"};
inline constexpr std::array<const char*, 3> PipeApplicationNames = {"drainage", "sewerage", "pressure"};

inline constexpr std::array<TJointTypeInfo, 3> JointTypes = {{
    {"flush joint", "FJ", "JT_FJ"},
    {"jacking pipe joint", "JPJ", "JT_JPJ"},
    {"rubber ring joint", "RRJ", "JT_RRJ"},
}};

inline constexpr std::array<const char*, 3> OrientationNames = {"perpendicular", "longitudinal", "skew"};

inline constexpr std::array<TConditionInfo, 6> InstallationConditions = {{
    {"trench condition, vertical walls", "IC_TV"},
    {"trench condition, sloping walls from base", "IC_TSB"},
    {"trench condition, sloping walls from top of pipe", "IC_TST"},
    {"embankment condition, positive projection", "IC_EPP"},
    {"embankment condition, negative projection", "IC_ENP"},
    {"jacking pipe", "IC_JP"},
}};

// Soils of trench and embankment installations (conditions 1-5).
inline constexpr std::array<TSoilInfo, 4> Soils = {{
    {"wet clay", 20.0, 0.11, 0.0, 1.5},
    {"clayey sand", 18.0, 0.15, 0.0, 1.3},
    {"sand + gravel", 16.0, 0.1924, 0.0, 1.2},
    {"other", 13.0, 0.121, 0.0, 1.0},
}};

// Soils of jacked pipes (condition 6).
inline constexpr std::array<TSoilInfo, 8> JackingSoils = {{
    {"soft clay", 20.0, 0.11, 2.0, 0.0},
    {"firm clay", 20.0, 0.11, 15.0, 0.0},
    {"stiff clay", 20.0, 0.11, 50.0, 0.0},
    {"very loose sand", 16.0, 0.1924, 0.0, 0.0},
    {"loose sand", 16.0, 0.1924, 5.0, 0.0},
    {"dense sand", 16.0, 0.1924, 15.0, 0.0},
    {"saturated loam", 18.0, 0.15, 5.0, 0.0},
    {"other", 13.0, 0.121, 0.0, 0.0},
}};

inline constexpr std::array<TFoundationInfo, 2> FoundationTypes = {{
    {"earth", -0.5},
    {"rock", -1.0},
}};

inline constexpr std::array<const char*, 2> FillAsNames = {"height of fill", "depth to invert"};

inline constexpr std::array<TSupportTypeInfo, 6> SupportTypes = {{
    {"U", 1.0, 1.0, "Used for minor pipelines which have light or no traffic load."},
    {"H1", 1.5, 1.3, "Not commonly used however it may be a cost effective alternative in some cases."},
    {"H2", 2.0, 1.7, "Recommended for most installations not under a roadway."},
    {"HS1", 2.0, 1.7, "Not commonly used however it may be a cost effective alternative in some cases."},
    {"HS2", 2.5, 2.1, "Recommended for most installations under a roadway."},
    {"HS3", 4.0, 3.4,
     "Recommended for high embankment situations where there is good control of side fill compaction. "
     "Installation technique is very important, particularly for large diameter pipe. In difficult "
     "installation circumstances CLSM may be used."},
}};

inline constexpr std::array<const char*, 2> StandardNames = {"Australian Road Vehicles", "New Zealand Road Vehicles"};
inline constexpr std::array<const char*, 2> DistributionNames = {"do not distribute", "distribute"};

// Pipe load class codes 1-6 stand for these classes.
inline constexpr std::array<int, 6> PipeLoadClasses = {2, 3, 4, 6, 8, 10};

// Bedding factors of jacked pipes: over-excavation only, or with back-grouting.
inline constexpr std::array<double, 2> JackingBeddingFactors = {2.0, 3.0};

inline constexpr const char* JackingCohesionNote =
    "A maximum cohesion of 5 kPa is recommended unless a detailed soil investigation is carried out.";
inline constexpr const char* SettlementRatioFormat = "Settlement ratio = %.1f";
inline constexpr const char* CompactionNote =
    "Choosing the right support for your specification is extremely important. Compaction levels must be "
    "achieved in the haunch and side zones for bedding factors to be achieved.";
inline constexpr const char* JackingBeddingComment =
    "Recommended bedding factor of 2.0 if overexcavation only, or 3.0 if overexcavation and backgrouting.";

// Flush joints and jacking pipe joints share one size table; rubber ring
// joints have their own (with DN 2550 only there) and a collar per size.
inline constexpr std::array<TPipeSize, 28> FlushJointPipeSizes = {{
    {100, 140, 19, 0},    {150, 197, 22, 0},    {225, 279, 25, 0},    {300, 362, 29, 0},
    {375, 445, 32, 0},    {450, 534, 38, 0},    {525, 616, 41, 0},    {600, 699, 44, 0},
    {675, 787, 51, 0},    {750, 870, 54, 0},    {825, 946, 54, 0},    {900, 1029, 57, 0},
    {1050, 1194, 64, 0},  {1200, 1359, 70, 0},  {1350, 1524, 76, 0},  {1500, 1689, 76, 0},
    {1650, 1854, 83, 0},  {1800, 2019, 89, 0},  {1950, 2198, 102, 0}, {2100, 2388, 102, 0},
    {2250, 2530, 140, 0}, {2400, 2850, 130, 0}, {2700, 3030, 140, 0}, {3000, 3310, 155, 0},
    {3300, 3900, 300, 0}, {3600, 4240, 320, 0}, {3900, 4610, 355, 0}, {4200, 4950, 375, 0},
}};

inline constexpr std::array<TPipeSize, 29> RubberRingJointPipeSizes = {{
    {100, 146, 19, 38},    {150, 203, 22, 42},    {225, 287, 25, 44},    {300, 362, 29, 45},
    {375, 445, 32, 48},    {450, 534, 38, 54},    {525, 616, 41, 58},    {600, 699, 44, 64},
    {675, 787, 51, 67},    {750, 870, 52, 73},    {825, 946, 54, 70},    {900, 1043, 64, 78},
    {1050, 1220, 64, 86},  {1200, 1372, 73, 89},  {1350, 1524, 76, 92},  {1500, 1714, 83, 112},
    {1650, 1866, 89, 112}, {1800, 2032, 95, 118}, {1950, 2220, 135, 105}, {2100, 2388, 144, 0},
    {2250, 2579, 140, 64}, {2400, 2742, 152, 0},  {2550, 2807, 178, 89},  {2700, 3030, 165, 0},
    {3000, 3410, 175, 0},  {3300, 3900, 300, 0},  {3600, 4130, 265, 0},   {3900, 4610, 355, 0},
    {4200, 4950, 375, 0},
}};

// A new design starts from the rubber ring joint row of DN 1200.
inline constexpr TPipeSize NewDesignPipeSize = {1200, 1372, 73, 89};

// Entry `code` of a 1-based code table, or null when the code is out of range.
template <typename T, std::size_t N>
constexpr const T* ByCode(const std::array<T, N>& table, int code) {
  return code >= 1 && static_cast<std::size_t>(code) <= N ? &table[static_cast<std::size_t>(code - 1)] : nullptr;
}

// Name of a code in a table of names; empty for a code out of range.
template <std::size_t N>
constexpr std::string_view NameOfCode(const std::array<const char*, N>& names, int code) {
  const char* const* entry = ByCode(names, code);
  return entry != nullptr ? std::string_view(*entry) : std::string_view();
}
// Name of a code in a table of records with a Name; empty for a code out of range.
template <typename T, std::size_t N>
  requires requires(const T& t) { std::string_view(t.Name); }
constexpr std::string_view NameOfCode(const std::array<T, N>& table, int code) {
  const T* entry = ByCode(table, code);
  return entry != nullptr ? std::string_view(entry->Name) : std::string_view();
}

// The soil list that applies to an installation condition.
std::span<const TSoilInfo> SoilListFor(int installationCondition);
// A soil of the list of the condition, or null for a code outside that list.
const TSoilInfo* SoilFor(int installationCondition, int soilType);
// The density of the "other" soil (last of either list) is entered by the user.
bool IsOtherSoil(int installationCondition, int soilType);
// The bulking factor a quantity zone (1 bed .. 6 compressible material)
// starts from: the select fill of the bed, haunch and side zones 1.2, the
// compressible material 1.0, the overlay zone and ordinary backfill those of
// the excavated soil (1.5 wet clay, 1.3 clayey sand, 1.2 sand + gravel, 1.0
// other; the jacking soils carry none and count as "other").
double DefaultBulkingFactor(int zone, int installationCondition, int soilType);

// The size table of a joint type (flush and jacking pipe joints share one).
std::span<const TPipeSize> PipeSizesFor(int jointType);
// The row of a nominal diameter for a joint type, or null when not tabled.
const TPipeSize* FindPipeSize(int jointType, int nominalDiameter);

// The pipe class (2, 3, 4, 6, 8, 10) of a load class code 1-6; 0 when not set.
int PipeClassOfCode(int loadClassCode);
// What is said where no class carries a load: "> 10", or "> 4" for a size
// the pipe tables list up to class 4 only; given the highest class code
// listed for the size (which an analysis that falls short selects).
std::string ClassBeyondText(int highestClassCode);
// The words for results kept from the last analysis that succeeded, when an
// analysis of the inputs since has failed.
inline constexpr const char* NotCurrentText = "not current: the analysis of these inputs failed";

// The bedding factors offered for a support type: for trench and embankment
// conditions its maximum and, when it differs at 0.1, its reduced factor; for
// jacked pipes 2.0 and 3.0. Returns how many of the two entries are used.
struct TBeddingFactorChoice {
  std::array<double, 2> Factors{};
  int Count = 0;
};
TBeddingFactorChoice BeddingFactorsFor(int supportType, int installationCondition);

// ---------------------------------------------------------------------------
// The design record

// Fields of the design record in their stored order, with their units.
#define TOVRANE_DESIGNDATA_FIELDS(X, O)                                                    \
  X(std::string, Name)             /* unique within the project */                          \
  X(int, Status)                   /* 1 checked, 2 new, 3 review */                         \
  X(int, PipeApplication)          /* 1 drainage, 2 sewerage, 3 pressure */                 \
  X(int, JointType)                /* 1 FJ, 2 JPJ, 3 RRJ */                                 \
  X(int, NominalDiameter)          /* DN, mm */                                             \
  X(int, OutsideDiameter)          /* D, mm */                                              \
  X(int, WallThickness)            /* mm */                                                 \
  X(int, SocketDiameter)           /* mm; D where the joint has no socket */                \
  X(bool, MultipleBarrels)         /* several pipes side by side */                         \
  X(int, NumberOfBarrels)          /* when MultipleBarrels */                               \
  X(double, BarrelSpacing)         /* clear spacing between barrels Ic, mm */               \
  X(double, SocketSpacing)         /* clear spacing between sockets, mm */                  \
  X(int, PipelineOrientation)      /* 1 perpendicular, 2 longitudinal, 3 skew */            \
  X(int, InstallationCondition)    /* 1-6 */                                                \
  X(int, SoilType)                 /* code in the soil list of the condition */             \
  X(double, SoilDensity)           /* unit weight of fill, kN/m3 */                         \
  X(double, SoilKu)                /* K mu of the fill */                                   \
  X(double, SoilCohesion)          /* kPa, jacked pipes only */                             \
  X(int, FoundationType)           /* 1 earth, 2 rock */                                    \
  X(double, SettlementRatio)       /* that of the foundation for negative projection */     \
  X(double, TrenchWidth)           /* B at the top of the pipe, m */                        \
  X(double, AlternateWidth)        /* B' at the bottom of the bed zone, m */                \
  X(int, FillAs)                   /* 1 height of fill, 2 depth to invert */                \
  X(double, FillDepth)             /* fill as entered, m */                                 \
  X(double, HeightOfFill)          /* H above the top of the pipe, m */                     \
  X(double, ProjectionHeight)      /* m */                                                  \
  X(double, ProjectionRatio)       /* p */                                                  \
  X(double, SlopeOfWall)           /* rise per unit run */                                  \
  X(int, SupportType)              /* 1-6: U, H1, H2, HS1, HS2, HS3 */                      \
  X(double, BeddingFactor)         /* in-service bedding factor */                          \
  X(int, Standard)                 /* 1 Australian, 2 New Zealand */                        \
  X(bool, ApplySM1600)                                                                      \
  O(TRailwayVehicle, RailwayLoad)                                                           \
  O(TFlexiblePavementLoad, FlexiblePavementLoad)                                            \
  O(TPointLoad, PointLoad)                                                                  \
  O(TUniformSurchargeLoad, UniformSurchargeLoad)                                            \
  X(bool, WeightOfInternalWater)                                                            \
  O(TInternalPressureLoad, GravityPipelinePressureLoad)                                     \
  O(TInternalPressureLoad, PumpedPipelinePressureLoad)                                      \
  X(int, InServiceDistribution)    /* 1 do not distribute, 2 distribute */                  \
  X(int, ConstructionDistribution) /* the same rule for construction loads */               \
  X(double, EffectiveHeightOfFill) /* H with a flexible pavement as fill, m */              \
  X(double, InternalWater)         /* weight of internal water, kN/m */                     \
  X(double, UniformSurcharge)      /* load from the uniform surcharge, kN/m */              \
  X(bool, TrenchControlling)       /* the trench load governed the earth load */            \
  X(int, WorstLoadCase)            /* 0-based index into the load cases */                  \
  X(std::string, ControllingLoads)                                                          \
  X(std::string, MinimumTestLoad)                                                           \
  X(int, PipeLoadClass)            /* class code 1-6 for in-service loads */                \
  X(double, TestCrackLoad)         /* proof load of the class, kN/m */                      \
  X(int, OverStress)               /* %, -1 when not overstressed */                        \
  X(int, ReserveCapacity)          /* %, -1 when overstressed */                            \
  X(bool, AdjustPipeLoadClass)     /* higher class for construction loads */                \
  X(int, StPipeLoadClass)          /* class code for construction loads */                  \
  X(bool, AdjustSupportType)       /* higher support for construction loads */              \
  X(int, StSupportType)            /* support type for construction loads */                \
  X(double, StBeddingFactor)       /* bedding factor for construction loads */              \
  X(double, ExcavationVolume)      /* m3 per m of pipe */                                   \
  X(double, GroutVolume)           /* m3 per m of pipe */

// The flat record of one design: inputs and the scalar results the analysis
// writes back. A value type: copies are deep and share nothing.
class TDesignData : public TBulkingFactors {
 public:
  TDesignData() = default;

  // Deep copy of every field and nested load input.
  void Assign(const TDesignData& source) { *this = source; }
  bool operator==(const TDesignData&) const = default;

  using TJsonSelf = TDesignData;
  static const TRecordTable& JsonTable();
  TOVRANE_JSON_BY_TABLE

  TOVRANE_DECLARE_FOR_EACH_DOUBLE(TOVRANE_DESIGNDATA_FIELDS)
  TOVRANE_DECLARE_FIELDS(TOVRANE_DESIGNDATA_FIELDS)
};

// Whether the class selected falls short of the test load: no class carries it.
inline bool Overstressed(const TDesignData& d) { return d.OverStress() >= 1; }
// The class a design is built with, as lists, titles and captions name it:
// the construction class ("4"), or "> 10" ("> 4" for a size the tables list
// to class 4) when no class carries the in-service loads.
std::string BuiltClassText(const TDesignData& d);
// The same, saying which class it is where the in-service class differs:
// "4 (construction; 2 in service)".
std::string BuiltClassLabel(const TDesignData& d);
// What the design list says of a design's state: "new", "review",
// "overstressed" (checked, but no class carries its loads) or nothing.
std::string DesignListStatus(const TDesignData& d);

}  // namespace tovrane
