// The in-service and construction load inputs of a design and the
// project-wide defaults they are copied from. All are value types: a copy
// never shares anything with its source.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "json/JsonFields.h"
#include "json/Record.h"

namespace tovrane {

namespace ImpactCode {
inline constexpr int AsNzs3725 = 1;  // "As per AS/NZS 3725:2007"
inline constexpr int As5100 = 2;     // "As per AS 5100.2"
inline constexpr int TransitNz = 3;  // "As per Transit NZ"
inline constexpr int Other = 4;      // the vehicle's own impact factor
}  // namespace ImpactCode

inline constexpr std::array<const char*, 4> ImpactNames = {"As per AS/NZS 3725:2007", "As per AS 5100.2",
                                                           "As per Transit NZ", "Other"};

namespace SleeperTypeCode {
inline constexpr int NarrowGauge = 1;
inline constexpr int StandardGauge = 2;
inline constexpr int BroadGauge = 3;
inline constexpr int Other = 4;
}  // namespace SleeperTypeCode

struct TSleeperTypeInfo {
  const char* Name;
  double Length;  // m
};
inline constexpr std::array<TSleeperTypeInfo, 4> SleeperTypes = {{
    {"narrow gauge", 2.15},
    {"standard gauge", 2.44},
    {"broad gauge", 2.75},
    {"other", 2.44},
}};

struct TPavementTypeInfo {
  const char* Name;
  double Density;    // kN/m3
  double Thickness;  // m
};
inline constexpr std::array<TPavementTypeInfo, 5> PavementTypes = {{
    {"asphalt", 21.0, 0.0},
    {"granular", 22.0, 0.0},
    {"pavers", 23.0, 0.0},
    {"concrete", 25.0, 0.0},
    {"other", 20.0, 0.0},
}};

namespace TreatAsCode {
inline constexpr int DeadLoad = 1;
inline constexpr int LiveLoad = 2;
}  // namespace TreatAsCode

namespace ApplyAsCode {
inline constexpr int ExtraHeightOfFill = 1;
inline constexpr int DirectLoad = 2;
}  // namespace ApplyAsCode

#define TOVRANE_STANDARDVEHICLE_FIELDS(X, O)                                     \
  X(bool, Consider)                                                           \
  X(std::string, Id)          /* library id and load case name */             \
  X(std::string, Description)                                                 \
  X(bool, AllowPassing)       /* may be combined with a passing vehicle */    \
  X(bool, Passing)            /* a passing vehicle is applied as well */      \
  X(double, LaneWidth)        /* centre spacing of the two vehicles, m */

// One standard road vehicle of the design's standard.
class TStandardVehicle {
  TOVRANE_RECORD_BODY(TStandardVehicle, TOVRANE_STANDARDVEHICLE_FIELDS)
};

#define TOVRANE_RAILWAYVEHICLE_FIELDS(X, O)                                      \
  X(bool, Consider)                                                           \
  X(std::string, Id)          /* "300LA", "M220", "M250" or "M270" */         \
  X(std::string, Description)                                                 \
  X(int, SleeperType)         /* 1 narrow, 2 standard, 3 broad gauge, 4 other */ \
  X(double, SleeperLength)    /* m */                                         \
  X(bool, DualTracks)         /* a second track is loaded */                  \
  X(double, TrackSpacing)     /* centre spacing of the tracks, m */

class TRailwayVehicle {
  TOVRANE_RECORD_BODY(TRailwayVehicle, TOVRANE_RAILWAYVEHICLE_FIELDS)
};

#define TOVRANE_OTHERVEHICLE_FIELDS(X, O)                                        \
  X(bool, Consider)                                                           \
  X(std::string, Id)          /* library vehicle id */                        \
  X(std::string, Description)                                                 \
  X(int, Impact)              /* impact rule, ImpactCode */                   \
  X(double, ImpactFactor)     /* used with ImpactCode::Other */

// An in-service vehicle taken from the vehicle library.
class TOtherVehicle {
  TOVRANE_RECORD_BODY(TOtherVehicle, TOVRANE_OTHERVEHICLE_FIELDS)
};

#define TOVRANE_FILLRANGE_FIELDS(X, O) \
  X(double, Lower)  /* m */         \
  X(double, Upper)  /* m */

// A range of fill heights over which a construction vehicle may cross.
class TFillRange {
  TOVRANE_RECORD_BODY(TFillRange, TOVRANE_FILLRANGE_FIELDS)
 public:
  TFillRange() = default;
  TFillRange(double lower, double upper) : FLower(lower), FUpper(upper) {}
};

// A library vehicle applied during construction, with the fill ranges the
// construction-load analysis found for it.
class TConstructionVehicle {
 public:
  void Assign(const TConstructionVehicle& source) { *this = source; }
  bool operator==(const TConstructionVehicle&) const = default;

  using TJsonSelf = TConstructionVehicle;
  static const TRecordTable& JsonTable();
  TOVRANE_JSON_BY_TABLE

  std::size_t NumFillRanges() const noexcept { return FFillRanges.size(); }
  const TFillRange& FillRange(std::size_t index) const { return FFillRanges.at(index); }
  TFillRange& FillRange(std::size_t index) { return FFillRanges.at(index); }
  const std::vector<TFillRange>& FillRanges() const noexcept { return FFillRanges; }
  void ClearFillRanges() { FFillRanges.clear(); }
  void AddFillRange(const TFillRange& range) { FFillRanges.push_back(range); }
  void AddFillRange(double lower, double upper) { FFillRanges.emplace_back(lower, upper); }
  void RemoveFillRange(std::size_t index);

  TOVRANE_DECLARE_FIELDS(TOVRANE_OTHERVEHICLE_FIELDS)

 private:
  std::vector<TFillRange> FFillRanges;
};

#define TOVRANE_PAVEMENT_FIELDS(X, O)                       \
  X(bool, Consider)                                      \
  X(int, PavementType)      /* PavementTypes code */     \
  X(double, Density)        /* kN/m3 */                  \
  X(double, Thickness)      /* m */

class TFlexiblePavementLoad {
  TOVRANE_RECORD_BODY(TFlexiblePavementLoad, TOVRANE_PAVEMENT_FIELDS)
 public:
  // A new pavement is asphalt at its tabled density, not considered.
  TFlexiblePavementLoad() : FPavementType(1), FDensity(PavementTypes[0].Density) {}
};

#define TOVRANE_POINTLOAD_FIELDS(X, O)                                        \
  X(bool, Consider)                                                        \
  X(int, TreatAs)              /* 1 dead load, 2 live load */              \
  X(double, DimensionA)        /* contact length, mm */                    \
  X(double, DimensionB)        /* contact width, mm */                     \
  X(double, LoadOnContactArea) /* kN */                                    \
  X(double, ImpactFactor)

class TPointLoad {
  TOVRANE_RECORD_BODY(TPointLoad, TOVRANE_POINTLOAD_FIELDS)
};

#define TOVRANE_SURCHARGE_FIELDS(X, O)                                        \
  X(bool, Consider)                                                        \
  X(int, ApplyAs)              /* 1 extra height of fill, 2 direct load */ \
  X(double, SurchargePressure) /* kPa */

class TUniformSurchargeLoad {
  TOVRANE_RECORD_BODY(TUniformSurchargeLoad, TOVRANE_SURCHARGE_FIELDS)
};

#define TOVRANE_PRESSURE_FIELDS(X, O)                                                     \
  X(bool, Consider)                                                                    \
  X(int, DynamicEffects)       /* 1 working pressure excludes dynamic effects, 2 includes */ \
  X(double, WorkingPressure)   /* maximum working pressure Pw, kPa */                  \
  X(double, TestPressure)      /* maximum test pressure Pt, kPa */

class TInternalPressureLoad {
  TOVRANE_RECORD_BODY(TInternalPressureLoad, TOVRANE_PRESSURE_FIELDS)
};

// The vehicle lists shared by a design and the project settings.
class TDesignBase {
 public:
  bool operator==(const TDesignBase&) const = default;

  std::size_t NumStandardVehicles() const noexcept { return FStandardVehicles.size(); }
  std::size_t NumOtherVehicles() const noexcept { return FOtherVehicles.size(); }
  std::size_t NumConstructionVehicles() const noexcept { return FConstructionVehicles.size(); }

  TStandardVehicle& StandardVehicle(std::size_t i) { return FStandardVehicles.at(i); }
  const TStandardVehicle& StandardVehicle(std::size_t i) const { return FStandardVehicles.at(i); }
  TOtherVehicle& OtherVehicle(std::size_t i) { return FOtherVehicles.at(i); }
  const TOtherVehicle& OtherVehicle(std::size_t i) const { return FOtherVehicles.at(i); }
  TConstructionVehicle& ConstructionVehicle(std::size_t i) { return FConstructionVehicles.at(i); }
  const TConstructionVehicle& ConstructionVehicle(std::size_t i) const { return FConstructionVehicles.at(i); }

  std::vector<TStandardVehicle>& GetStandardVehicleList() noexcept { return FStandardVehicles; }
  const std::vector<TStandardVehicle>& GetStandardVehicleList() const noexcept { return FStandardVehicles; }
  const std::vector<TOtherVehicle>& GetOtherVehicleList() const noexcept { return FOtherVehicles; }
  const std::vector<TConstructionVehicle>& GetConstructionVehicleList() const noexcept {
    return FConstructionVehicles;
  }

  void ClearStandardVehicles() { FStandardVehicles.clear(); }
  void AddStandardVehicle(const TStandardVehicle& v) { FStandardVehicles.push_back(v); }
  void RemoveStandardVehicle(std::size_t index);
  void ClearOtherVehicles() { FOtherVehicles.clear(); }
  void AddOtherVehicle(const TOtherVehicle& v) { FOtherVehicles.push_back(v); }
  void RemoveOtherVehicle(std::size_t index);
  void ClearConstructionVehicles() { FConstructionVehicles.clear(); }
  void AddConstructionVehicle(const TConstructionVehicle& v) { FConstructionVehicles.push_back(v); }
  void RemoveConstructionVehicle(std::size_t index);

  // The table entries of the three vehicle lists, for the table of a
  // derived record R (loading replaces each list completely).
  template <typename R>
  static void AddVehicleFields(std::vector<TFieldSpec>& fields) {
    fields.push_back(TFieldSpec::Of<R, &TDesignBase::FStandardVehicles>("StandardVehicles"));
    fields.push_back(TFieldSpec::Of<R, &TDesignBase::FOtherVehicles>("OtherVehicles"));
    fields.push_back(TFieldSpec::Of<R, &TDesignBase::FConstructionVehicles>("ConstructionVehicles"));
  }

 private:
  std::vector<TStandardVehicle> FStandardVehicles;
  std::vector<TOtherVehicle> FOtherVehicles;
  std::vector<TConstructionVehicle> FConstructionVehicles;
};

// The bulking factors of the six quantity zones (loose over solid volume),
// kept by the project defaults and by each design under one JSON key.
class TBulkingFactors {
 public:
  using TArray = std::array<double, NumQuantityZones>;

  double BulkingFactor(int zone) const { return FBulkingFactors.at(QuantityZoneIndex(zone)); }
  void SetBulkingFactor(int zone, double value) { FBulkingFactors.at(QuantityZoneIndex(zone)) = value; }
  const TArray& BulkingFactors() const noexcept { return FBulkingFactors; }
  void SetBulkingFactors(const TArray& values) { FBulkingFactors = values; }
  bool operator==(const TBulkingFactors&) const = default;

 protected:
  // The table entry of the factors, for the table of a derived record R.
  template <typename R>
  static TFieldSpec BulkingFactorsField() {
    return TFieldSpec::Of<R, &TBulkingFactors::FBulkingFactors>("BulkingFactors");
  }

 private:
  TArray FBulkingFactors{};
};

#define TOVRANE_SETTINGSDATA_FIELDS(X, O)                 \
  X(int, PipeApplication)                              \
  X(int, JointType)                                    \
  X(int, PipelineOrientation)                          \
  X(int, InstallationCondition)                        \
  X(int, SoilType)                                     \
  X(double, SoilDensity)                               \
  X(double, SoilKu)                                    \
  X(double, SoilCohesion)                              \
  X(int, FoundationType)                               \
  X(double, SettlementRatio)                           \
  X(int, FillAs)                                       \
  X(int, SupportType)                                  \
  X(int, Standard)                                     \
  X(bool, ApplySM1600)                                 \
  O(TRailwayVehicle, RailwayLoad)                      \
  O(TFlexiblePavementLoad, FlexiblePavementLoad)       \
  O(TPointLoad, PointLoad)                             \
  O(TUniformSurchargeLoad, UniformSurchargeLoad)       \
  X(bool, WeightOfInternalWater)                       \
  O(TInternalPressureLoad, GravityPipelinePressureLoad) \
  O(TInternalPressureLoad, PumpedPipelinePressureLoad) \
  X(int, InServiceDistribution)                        \
  X(int, ConstructionDistribution)

// The project-wide defaults of the design inputs (meanings as in the design record).
class TProjectSettingsData : public TBulkingFactors {
 public:
  void Assign(const TProjectSettingsData& source) { *this = source; }
  bool operator==(const TProjectSettingsData&) const = default;

  using TJsonSelf = TProjectSettingsData;
  static const TRecordTable& JsonTable();
  TOVRANE_JSON_BY_TABLE

  TOVRANE_DECLARE_FIELDS(TOVRANE_SETTINGSDATA_FIELDS)
};

// The project settings: default vehicle lists and default design inputs.
class TProjectSettings : public TDesignBase {
 public:
  void Assign(const TProjectSettings& source) { *this = source; }
  bool operator==(const TProjectSettings&) const = default;

  TProjectSettingsData& Data() noexcept { return FData; }
  const TProjectSettingsData& Data() const noexcept { return FData; }

  static const TRecordTable& JsonTable();
  TOVRANE_JSON_BY_TABLE

 private:
  TProjectSettingsData FData;
};

}  // namespace tovrane
