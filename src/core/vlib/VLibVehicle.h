// Vehicles of the vehicle library: wheels, axles, vehicles and categories.
// Lengths of wheels and axles in mm, axle loads in kN, UDL in kN/m over a
// width in m. All are value types; copies are deep.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "json/JsonText.h"
#include "json/Record.h"

namespace tovrane {

using TOrderedJson = nlohmann::ordered_json;

enum class TVLibStorageType { stInternal = 0, stSystem = 1, stUser = 2 };

inline constexpr const char* NoCategory = "<none>";

// One wheel contact area, or a symmetric pair of them.
class TVLibWheel {
 public:
  TVLibWheel() : FWidth(500.0), FLength(200.0), FSpacing(2000.0) {}
  TVLibWheel(double width, double length, double spacing) : FWidth(width), FLength(length), FSpacing(spacing) {}

  void Assign(const TVLibWheel& source) { *this = source; }
  bool operator==(const TVLibWheel&) const = default;

  // Two physical wheels unless the spacing rounds to 0 mm.
  int PhysicalWheels() const;

  TOrderedJson SaveToJson() const;
  // Throws EVLibInvalidFileFormat, with the key at fault, when the object fails its schema.
  void LoadFromJson(const TJson& o, const std::string& signature);

  TOVRANE_DECLARE_PROPERTY(double, Width)    // B, across the direction of travel, mm
  TOVRANE_DECLARE_PROPERTY(double, Length)   // A, along the direction of travel, mm
  TOVRANE_DECLARE_PROPERTY(double, Spacing)  // G, centre to centre of the pair, mm; 0: one centre wheel
};

class TVLibAxle {
 public:
  TVLibAxle() : FSpacing(1000.0), FLoading(160.0) {}
  TVLibAxle(double spacing, double loading) : FSpacing(spacing), FLoading(loading) {}

  void Assign(const TVLibAxle& source) { *this = source; }
  bool operator==(const TVLibAxle&) const = default;

  std::size_t NumWheels() const noexcept { return FWheels.size(); }
  int WheelsOnAxle() const;
  const TVLibWheel& Wheel(std::size_t i) const { return FWheels.at(i); }
  TVLibWheel& Wheel(std::size_t i) { return FWheels.at(i); }
  const std::vector<TVLibWheel>& Wheels() const noexcept { return FWheels; }
  void ClearWheels() { FWheels.clear(); }
  void AddWheel(const TVLibWheel& wheel) { FWheels.push_back(wheel); }
  void AddWheel(double width, double length, double spacing) { FWheels.emplace_back(width, length, spacing); }
  void RemoveWheel(std::size_t index) { EraseAt(FWheels, index); }

  TOrderedJson SaveToJson() const;
  void LoadFromJson(const TJson& o, const std::string& signature);

  TOVRANE_DECLARE_PROPERTY(double, Spacing)  // from the previous axle, mm
  TOVRANE_DECLARE_PROPERTY(double, Loading)  // whole axle, kN

 private:
  std::vector<TVLibWheel> FWheels;
};

class TVLibVehicle {
 public:
  TVLibVehicle() : FImpact(1), FImpactFactor(1.0), FCategory(NoCategory) {}
  void Assign(const TVLibVehicle& source) { *this = source; }
  bool operator==(const TVLibVehicle&) const = default;

  std::size_t NumAxles() const noexcept { return FAxles.size(); }
  std::size_t NumWheels() const;
  int WheelsOnVehicle() const;
  const TVLibAxle& Axle(std::size_t i) const { return FAxles.at(i); }
  TVLibAxle& Axle(std::size_t i) { return FAxles.at(i); }
  const std::vector<TVLibAxle>& Axles() const noexcept { return FAxles; }
  void ClearAxles() { FAxles.clear(); }
  void AddAxle(const TVLibAxle& axle) { FAxles.push_back(axle); }
  TVLibAxle& AddAxle(double spacing, double loading) { return FAxles.emplace_back(spacing, loading); }
  void RemoveAxle(std::size_t index) { EraseAt(FAxles, index); }

  TOrderedJson SaveToJson() const;
  void LoadFromJson(const TJson& o, const std::string& signature);

  TOVRANE_DECLARE_PROPERTY(std::string, Id)
  TOVRANE_DECLARE_PROPERTY(std::string, Description)
  TOVRANE_DECLARE_PROPERTY(int, Impact)           // 1-4 as for a design's vehicles; built-in vehicles 0
  TOVRANE_DECLARE_PROPERTY(double, ImpactFactor)  // used with impact 4
  TOVRANE_DECLARE_PROPERTY(bool, HasUdl)
  TOVRANE_DECLARE_PROPERTY(double, UdlLoad)   // kN per metre of travel
  TOVRANE_DECLARE_PROPERTY(double, UdlWidth)  // m across the direction of travel
  TOVRANE_DECLARE_PROPERTY(std::string, Category)
  TOVRANE_DECLARE_PROPERTY(TVLibStorageType, StorageType)

 private:
  std::vector<TVLibAxle> FAxles;
};

class TVLibCategory {
 public:
  TVLibCategory() = default;
  explicit TVLibCategory(std::string name) : FName(std::move(name)) {}

  void Assign(const TVLibCategory& source) { *this = source; }
  bool operator==(const TVLibCategory&) const = default;

  TOrderedJson SaveToJson() const;
  void LoadFromJson(const TJson& o, const std::string& signature);

  TOVRANE_DECLARE_PROPERTY(std::string, Name)
  TOVRANE_DECLARE_PROPERTY(TVLibStorageType, StorageType)
};

}  // namespace tovrane
