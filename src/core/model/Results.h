// Result records that the calculator writes into a design, the load-case
// type codes and the quantity zones.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "json/Record.h"

namespace tovrane {

// Earth load of the fill on one metre of pipe and the Marston coefficients it
// came from. Fields a formula does not use keep their previous values.
#define TOVRANE_EARTHLOAD_FIELDS(X, O)                              \
  X(double, Wg)        /* earth load, kN/m */                       \
  X(double, WgTrench)  /* trench load, kN/m */                      \
  X(double, WgEmbank)  /* positive projection load, kN/m */         \
  X(double, Ct)        /* trench load coefficient */                \
  X(double, Cde)       /* positive projection coefficients */       \
  X(double, Cc)                                                     \
  X(double, He)        /* height of the plane of equal settlement, m */ \
  X(double, Cdn)       /* negative projection coefficients */       \
  X(double, Cn)

class TEarthLoad {
  TOVRANE_RECORD_BODY(TEarthLoad, TOVRANE_EARTHLOAD_FIELDS)
};

// New Zealand lane loading of a live load.
#define TOVRANE_NZLANE_FIELDS(X, O)                   \
  X(double, AlWq)  /* axle part of the line load, kN/m */ \
  X(double, Llp)   /* lane pressure, kPa */           \
  X(double, Llw)   /* lane width, m */                \
  X(double, Llq)   /* lane pressure at the pipe, kPa */ \
  X(double, LlWq)  /* lane part of the line load, kN/m */

class TNzLaneLoading {
  TOVRANE_RECORD_BODY(TNzLaneLoading, TOVRANE_NZLANE_FIELDS)
};

// A wheel group (or the UDL) spread down to the pipe.
#define TOVRANE_LIVELOADDATA_FIELDS(X, O)                      \
  X(double, L1)  /* spread sizes of the governing group, m */ \
  X(double, L2)                                               \
  X(double, A)   /* spread area, m2 */                        \
  X(double, Al)  /* group load, kN */                         \
  X(double, Q)   /* pressure with impact, kPa */              \
  X(double, S)   /* effective pipe length under the load, m */ \
  X(double, Le)  /* effective load length, m */               \
  X(double, Wq)  /* line load, kN/m */

class TLiveLoadData {
  TOVRANE_RECORD_BODY(TLiveLoadData, TOVRANE_LIVELOADDATA_FIELDS)
};

#define TOVRANE_LIVELOAD_FIELDS(X, O)                                  \
  X(int, LcType)        /* load-case type; 0: entry not in use */      \
  X(bool, Udl)          /* the vehicle's UDL contributed */            \
  X(bool, Passing)      /* passing vehicle or dual-track variant */    \
  X(double, Impact)     /* impact factor applied */                    \
  O(TLiveLoadData, WheelData)                                          \
  O(TLiveLoadData, UdlData)                                            \
  O(TNzLaneLoading, NzLaneLoading)                                     \
  X(double, TotalWq)    /* wheel part + UDL part, kN/m */

class TLiveLoad {
  TOVRANE_RECORD_BODY(TLiveLoad, TOVRANE_LIVELOAD_FIELDS)
};

#define TOVRANE_LOADCASE_FIELDS(X, O)                                            \
  X(int, LcType)        /* load-case type; 0: slot not in use */                 \
  X(bool, Passing)      /* passing variant of a standard vehicle */              \
  X(double, FillHeight) /* m */                                                  \
  X(double, Wg)         /* dead load / bedding factor, kN/m */                   \
  X(double, Wq)         /* live load / live-load bedding factor, kN/m */         \
  X(double, Ww)         /* internal water / bedding factor, kN/m */              \
  X(double, Tc)         /* required test load, kN/m */                           \
  X(int, Tovrane)       /* minimum pipe load class code 1-6 of the case */

class TLoadCase {
  TOVRANE_RECORD_BODY(TLoadCase, TOVRANE_LOADCASE_FIELDS)
};

#define TOVRANE_QUANTITIES_FIELDS(X, O)        \
  X(double, Depth)          /* mm */           \
  X(double, BulkingFactor)                     \
  X(double, Solid)          /* m3 per m of pipe */ \
  X(double, Loose)          /* m3 per m of pipe */

// Quantities of one zone.
class TQuantities {
  TOVRANE_RECORD_BODY(TQuantities, TOVRANE_QUANTITIES_FIELDS)
 public:
  void Clear() { *this = TQuantities(); }
};

using TQuantityArray = std::array<TQuantities, NumQuantityZones>;

// Geometry of a design for the installation diagram.
#define TOVRANE_DIAGRAMDATA_FIELDS(X, O) \
  X(int, PipeApplication)                \
  X(int, JointType)                      \
  X(int, NominalDiameter)                \
  X(int, OutsideDiameter)                \
  X(int, WallThickness)                  \
  X(int, SocketDiameter)                 \
  X(bool, MultipleBarrels)               \
  X(int, NumberOfBarrels)                \
  X(double, BarrelSpacing)               \
  X(int, InstallationCondition)          \
  X(double, TrenchWidth)                 \
  X(double, AlternateWidth)              \
  X(double, HeightOfFill)                \
  X(double, ProjectionHeight)            \
  X(double, ProjectionRatio)             \
  X(double, SlopeOfWall)                 \
  X(bool, ShowDepthToInvert)  /* fill entered as depth to invert */ \
  X(int, SupportType)                    \
  X(int, LoadClass)           /* the construction-load pipe class code */ \
  X(bool, Overstressed)       /* no class carries the in-service loads */ \
  X(bool, NotCurrent)         /* an analysis of the inputs failed: no class */

class TDiagramData {
 public:
  void Assign(const TDiagramData& source) { *this = source; }
  bool operator==(const TDiagramData&) const = default;

  TQuantities& Quantities(int zone) { return FQuantities.at(QuantityZoneIndex(zone)); }
  const TQuantities& Quantities(int zone) const { return FQuantities.at(QuantityZoneIndex(zone)); }

  TOVRANE_DECLARE_FIELDS(TOVRANE_DIAGRAMDATA_FIELDS)

 private:
  TQuantityArray FQuantities{};
};

// Sample geometry for a sketch without a design.
#define TOVRANE_SKETCHDATA_FIELDS(X, O) \
  X(int, NominalDiameter)               \
  X(int, OutsideDiameter)               \
  X(int, WallThickness)                 \
  X(int, SocketDiameter)                \
  X(int, NumberOfBarrels)               \
  X(double, BarrelSpacing)              \
  X(double, TrenchWidth)                \
  X(double, AlternateWidth)             \
  X(double, HeightOfFill)               \
  X(double, ProjectionHeight)           \
  X(double, ProjectionRatio)            \
  X(double, SlopeOfWall)

class TSketchData {
 public:
  void Assign(const TSketchData& source) { *this = source; }
  bool operator==(const TSketchData&) const = default;

  TOVRANE_DECLARE_FIELDS(TOVRANE_SKETCHDATA_FIELDS)
};

// ---------------------------------------------------------------------------
// Load-case types

namespace LcTypeCode {
inline constexpr int NotInUse = 0;
inline constexpr int InternalWater = 1;
inline constexpr int Earth = 2;
inline constexpr int FirstStandardVehicle = 3;
inline constexpr int LastStandardVehicle = 19;
inline constexpr int Ho = 18;                        // the last type a standard vehicle's id gives
inline constexpr int HoAlt = 19;
inline constexpr int Railway300LA = 20;
inline constexpr int RailwayM270 = 23;
inline constexpr int PointLoad = 24;
inline constexpr int UniformSurcharge = 25;
inline constexpr int FirstOtherVehicle = 26;         // other vehicle index = code - 26
inline constexpr int FirstConstructionVehicle = 35;  // construction vehicle index = code - 35
inline constexpr int MaxCode = 43;
}  // namespace LcTypeCode

inline constexpr bool IsRailwayLcType(int t) { return t >= LcTypeCode::Railway300LA && t <= LcTypeCode::RailwayM270; }

// Names of the fixed load-case types 1-25 (entry t is the name of type t;
// entry 0 is unused).
inline constexpr std::array<const char*, 26> LcTypeNames = {
    "",
    "weight of internal water",
    "earth",
    "W7(AUSTROADS)",
    "W80(AS/NZS3725)",
    "W80(AS5100)",
    "A14(AUSTROADS)",
    "A160(AS/NZS3725)",
    "A160(AS5100)",
    "HN-85%",
    "T44(AUSTROADS)",
    "HN",
    "HLP320",
    "HLP400",
    "S1600(AS/NZS3725)",
    "S1600(AS5100)",
    "M1600(AS/NZS3725)",
    "M1600(AS5100)",
    "HO",
    "HO-ALT",
    "300LA",
    "M220",
    "M250",
    "M270",
    "point load",
    "uniform surcharge load",
};

// Name of a fixed load-case type 1-25; empty for 0 and for the vehicle
// types 26-43, whose names are the ids of the design's vehicles.
std::string_view LcTypeName(int lcType);

// The fixed load-case type of a standard vehicle or railway id, or 0.
int LcTypeOfId(std::string_view id);

// ---------------------------------------------------------------------------
// Quantity zones (index 1-6 of a design's quantities and bulking factors)

struct TQuantityZoneInfo {
  const char* ShortName;
  const char* Zone;
  const char* Material;
  const char* Mark;  // mark on the installation sheet and diagram; empty for zones 5 and 6
};

inline constexpr std::array<TQuantityZoneInfo, NumQuantityZones> QuantityZones = {{
    {"Bed", "bed zone", "Compacted select fill, table 3 grading", "X"},
    {"Haunch", "haunch zone", "Compacted select fill, table 3 grading", "Y"},
    {"Side", "side zone", "Compacted select fill, table 4 grading", "V"},
    {"Overlay", "overlay zone", "Compacted ordinary fill", "O"},
    {"Backfill", "ordinary backfill", "Compacted fill to project spec.", ""},
    {"Compress", "compressible material", "Compressible material", ""},
}};

}  // namespace tovrane
