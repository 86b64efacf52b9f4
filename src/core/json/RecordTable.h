// The fields of a record class as a table: name, kind and where each lies in
// the record. One table per record class drives its JSON form both ways (as
// a tree, and as text written and read straight from the record) and its
// schema, so that the three cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/JsonText.h"

namespace tovrane {

enum class TFieldKind : unsigned char {
  Int,          // int: a JSON integer within 32 bits
  Double,       // double: a finite number with a fraction or an exponent
  Bool,         // bool
  String,       // std::string
  Record,       // a nested record: an object
  RecordList,   // std::vector of records: an array of objects
  DoubleArray,  // std::array<double, N>: an array of N numbers
  RecordArray,  // std::array of N records: an array of N objects
};

class TRecordTable;

namespace record_detail {
template <typename T>
struct TVector : std::false_type {};
template <typename T>
struct TVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <typename T>
struct TArray : std::false_type {};
template <typename T, std::size_t N>
struct TArray<std::array<T, N>> : std::true_type {
  using Element = T;
  static constexpr std::size_t Size = N;
};
}  // namespace record_detail

// One field of a record. The functions take the record (or the field, for
// those of lists and arrays) untyped, so that one reader and one writer
// serve every record class.
struct TFieldSpec {
  const char* Name = "";
  TFieldKind Kind = TFieldKind::Int;
  void* (*Member)(void* record) = nullptr;     // the field within its record
  const TRecordTable& (*Nested)() = nullptr;   // the table of a nested record or element
  void (*Reset)(void* nested) = nullptr;       // a nested record or array element to its defaults
  std::size_t Count = 0;                       // elements of a fixed array
  std::size_t (*Size)(const void* field) = nullptr;           // elements of a list or array
  void* (*At)(void* field, std::size_t index) = nullptr;      // element of a list or array
  void (*Clear)(void* list) = nullptr;                        // a list emptied
  void* (*Append)(void* list) = nullptr;                      // a default element added to a list

  const void* MemberOf(const void* record) const { return Member(const_cast<void*>(record)); }

  // The field at Ptr of record class R (Ptr may lie in a base class of R).
  template <typename R, auto Ptr>
  static TFieldSpec Of(const char* name);
};

// A record class's fields: in the order the class declares them (the order
// a tree is loaded in, which decides which fault of a damaged design is
// named) and in ascending key order (the order of the text).
class TRecordTable {
 public:
  explicit TRecordTable(std::vector<TFieldSpec> declared);
  TRecordTable(const TRecordTable&) = delete;  // the sorted view points into the declared
  TRecordTable& operator=(const TRecordTable&) = delete;

  const std::vector<TFieldSpec>& Declared() const noexcept { return FDeclared; }
  const std::vector<const TFieldSpec*>& Sorted() const noexcept { return FSorted; }

 private:
  std::vector<TFieldSpec> FDeclared;
  std::vector<const TFieldSpec*> FSorted;
};

template <typename T>
const TRecordTable& RecordTableOf() {
  return T::JsonTable();
}

template <typename R, auto Ptr>
TFieldSpec TFieldSpec::Of(const char* name) {
  using M = std::remove_cvref_t<decltype(std::declval<R&>().*Ptr)>;
  TFieldSpec f;
  f.Name = name;
  f.Member = [](void* r) -> void* { return &(static_cast<R*>(r)->*Ptr); };
  if constexpr (std::is_same_v<M, int>) {
    f.Kind = TFieldKind::Int;
  } else if constexpr (std::is_same_v<M, double>) {
    f.Kind = TFieldKind::Double;
  } else if constexpr (std::is_same_v<M, bool>) {
    f.Kind = TFieldKind::Bool;
  } else if constexpr (std::is_same_v<M, std::string>) {
    f.Kind = TFieldKind::String;
  } else if constexpr (record_detail::TVector<M>::value) {
    using E = typename record_detail::TVector<M>::Element;
    f.Kind = TFieldKind::RecordList;
    f.Nested = &RecordTableOf<E>;
    f.Size = [](const void* l) { return static_cast<const M*>(l)->size(); };
    f.At = [](void* l, std::size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    f.Clear = [](void* l) { static_cast<M*>(l)->clear(); };
    f.Append = [](void* l) -> void* { return &static_cast<M*>(l)->emplace_back(); };
  } else if constexpr (record_detail::TArray<M>::value) {
    using E = typename record_detail::TArray<M>::Element;
    f.Count = record_detail::TArray<M>::Size;
    f.Size = [](const void*) { return record_detail::TArray<M>::Size; };
    f.At = [](void* a, std::size_t i) -> void* { return &(*static_cast<M*>(a))[i]; };
    if constexpr (std::is_same_v<E, double>) {
      f.Kind = TFieldKind::DoubleArray;
    } else {
      f.Kind = TFieldKind::RecordArray;
      f.Nested = &RecordTableOf<E>;
      f.Reset = [](void* e) { *static_cast<E*>(e) = E(); };
    }
  } else {
    f.Kind = TFieldKind::Record;
    f.Nested = &RecordTableOf<M>;
    f.Reset = [](void* e) { *static_cast<M*>(e) = M(); };
  }
  return f;
}

// The record as a tree: one key per field.
TJson RecordToJson(const void* record, const TRecordTable& table);
// Loads the record from a tree: a value that is absent or of another kind
// reads as 0, false or an empty string; a nested record, list or array that
// is absent (or too short) throws EJsonMissing naming it.
void RecordFromJson(void* record, const TRecordTable& table, const TJson& o);
// The schema text of the record (see JsonSchema.h), and those of a sequence
// and of a mapping.
std::string RecordSchemaText(const TRecordTable& table);
inline std::string SeqSchemaText(const std::string& element) { return "{type: seq, sequence: " + element + "}"; }
inline std::string MapSchemaText(const std::string& mapping) { return "{type: map, mapping: {" + mapping + "}}"; }

// Appends the record's text in the project's file form, as WriteJsonText
// writes its tree, at the given indent (the column of its opening brace's
// line); ENonFiniteNumber for a number that is not finite.
void AppendRecordJson(std::string& out, const void* record, const TRecordTable& table, int indent);

}  // namespace tovrane
