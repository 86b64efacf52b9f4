// Building blocks of the model's record classes. Each record lists its
// fields once in an X-macro, X(Type, Name) for values and O(Type, Name) for
// owned nested records; the list declares the fields (FName with the getter
// Name() and the setter SetName) and drives the JSON reading and writing.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/JsonFields.h"
#include "json/RecordTable.h"

namespace tovrane {

#define TOVRANE_DECLARE_PROPERTY(Type, Name)             \
 public:                                                 \
  const Type& Name() const noexcept { return F##Name; }  \
  void Set##Name(const Type& value) { F##Name = value; } \
                                                         \
 private:                                                \
  Type F##Name{};

// An owned nested record: also reachable for changes in place.
#define TOVRANE_DECLARE_OBJECT_PROPERTY(Type, Name)      \
 public:                                                 \
  const Type& Name() const noexcept { return F##Name; }  \
  Type& Name() noexcept { return F##Name; }              \
  void Set##Name(const Type& value) { F##Name = value; } \
                                                         \
 private:                                                \
  Type F##Name{};

#define TOVRANE_DECLARE_FIELDS(FIELDS) FIELDS(TOVRANE_DECLARE_PROPERTY, TOVRANE_DECLARE_OBJECT_PROPERTY)

// The table entries of a record's fields (TJsonSelf names the record class).
#define TOVRANE_FIELD_SPEC(Type, Name) TFieldSpec::Of<TJsonSelf, &TJsonSelf::F##Name>(#Name),
#define TOVRANE_FIELD_SPECS(FIELDS) FIELDS(TOVRANE_FIELD_SPEC, TOVRANE_FIELD_SPEC)

// The JSON form and schema of a record, from its table (JsonTable()).
#define TOVRANE_JSON_BY_TABLE                                                  \
 public:                                                                       \
  TJson SaveToJson() const { return RecordToJson(this, JsonTable()); }         \
  void LoadFromJson(const TJson& o) { RecordFromJson(this, JsonTable(), o); }  \
  static std::string SchemaText() { return RecordSchemaText(JsonTable()); }


// Calls f(owner, name, value) for every Double field, nested records
// included (owner is the nested record's field name, empty at the top).
#define TOVRANE_VISIT_DOUBLE_FIELD(Type, Name)          \
  if constexpr (std::is_same_v<Type, double>) {         \
    f(std::string_view(), std::string_view(#Name), F##Name); \
  }
#define TOVRANE_VISIT_DOUBLE_OBJECT(Type, Name)                                                   \
  F##Name.ForEachDouble(                                                                         \
      [&f](std::string_view, std::string_view name, double value) { f(std::string_view(#Name), name, value); });
#define TOVRANE_DECLARE_FOR_EACH_DOUBLE(FIELDS)    \
 public:                                           \
  template <typename F>                            \
  void ForEachDouble(F&& f) const {                \
    FIELDS(TOVRANE_VISIT_DOUBLE_FIELD, TOVRANE_VISIT_DOUBLE_OBJECT) \
  }

// A record with value fields only: copy, compare, JSON of one key per field.
#define TOVRANE_RECORD_BODY(ClassName, FIELDS)             \
 public:                                                   \
  void Assign(const ClassName& source) { *this = source; } \
  bool operator==(const ClassName&) const = default;       \
  using TJsonSelf = ClassName;                             \
  static const TRecordTable& JsonTable() {                 \
    static const TRecordTable table({TOVRANE_FIELD_SPECS(FIELDS)}); \
    return table;                                          \
  }                                                        \
  TOVRANE_JSON_BY_TABLE                                    \
  TOVRANE_DECLARE_FOR_EACH_DOUBLE(FIELDS)                  \
  TOVRANE_DECLARE_FIELDS(FIELDS)

// Removes the item at index from an owning list; nothing for an index outside it.
template <typename T>
void EraseAt(std::vector<T>& list, std::size_t index) {
  if (index < list.size()) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

inline constexpr int NumQuantityZones = 6;

// Position of quantity zone 1-6 in a six-element array.
inline std::size_t QuantityZoneIndex(int zone) {
  if (zone < 1 || zone > NumQuantityZones) {
    throw std::out_of_range("quantity zone out of range 1-6");
  }
  return static_cast<std::size_t>(zone - 1);
}

}  // namespace tovrane
