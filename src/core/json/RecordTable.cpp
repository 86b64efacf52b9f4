/*
 * Turns a record's field table into JSON, back again, and into a schema text. Each record type has
 * one TRecordTable of field specs. RecordToJson, RecordFromJson and RecordSchemaText walk its
 * fields in declared order and reach each member through the spec's MemberOf or Member. They call
 * themselves again on nested tables for Record, RecordList and RecordArray fields. The sorted view
 * serves writers that need keys in ascending character-code order.
 */
#include "json/RecordTable.h"

#include <algorithm>
#include <cstring>

#include "json/JsonFields.h"

namespace tovrane {

// FSorted holds pointers into FDeclared's elements, so FDeclared must not be resized after this
// point.
TRecordTable::TRecordTable(std::vector<TFieldSpec> declared) : FDeclared(std::move(declared)) {
  for (const TFieldSpec& f : FDeclared) {
    FSorted.push_back(&f);
  }
  // strcmp orders by byte value, the ascending character-code key order that AppendRecordJson
  // writes fields in.
  std::sort(FSorted.begin(), FSorted.end(),
            [](const TFieldSpec* a, const TFieldSpec* b) { return std::strcmp(a->Name, b->Name) < 0; });
}

TJson RecordToJson(const void* record, const TRecordTable& table) {
  TJson o = TJson::object();
  // Declared order does not matter for the result, since TJson keeps its keys in a std::map.
  for (const TFieldSpec& f : table.Declared()) {
    const void* m = f.MemberOf(record);
    TJson& v = o[f.Name];
    switch (f.Kind) {
      case TFieldKind::Int: v = *static_cast<const int*>(m); break;
      case TFieldKind::Double: v = *static_cast<const double*>(m); break;
      case TFieldKind::Bool: v = *static_cast<const bool*>(m); break;
      case TFieldKind::String: v = *static_cast<const std::string*>(m); break;
      case TFieldKind::Record: v = RecordToJson(m, f.Nested()); break;
      case TFieldKind::DoubleArray:
        v = TJson::array();
        // A fixed array always gives f.Count elements, while a list or record array gives
        // f.Size(m).
        for (std::size_t i = 0; i < f.Count; ++i) {
          v.push_back(*static_cast<const double*>(f.At(const_cast<void*>(m), i)));
        }
        break;
      case TFieldKind::RecordList:
      case TFieldKind::RecordArray:
        v = TJson::array();
        for (std::size_t i = 0, n = f.Size(m); i < n; ++i) {
          v.push_back(RecordToJson(f.At(const_cast<void*>(m), i), f.Nested()));
        }
        break;
    }
  }
  return o;
}

void RecordFromJson(void* record, const TRecordTable& table, const TJson& o) {
  for (const TFieldSpec& f : table.Declared()) {
    void* m = f.Member(record);
    switch (f.Kind) {
      case TFieldKind::Int: JsonGet(o, f.Name, *static_cast<int*>(m)); break;
      case TFieldKind::Double: JsonGet(o, f.Name, *static_cast<double*>(m)); break;
      case TFieldKind::Bool: JsonGet(o, f.Name, *static_cast<bool*>(m)); break;
      case TFieldKind::String: JsonGet(o, f.Name, *static_cast<std::string*>(m)); break;
      case TFieldKind::Record:
        // The nested record is reset before reading. JsonRequired demands an object under the
        // field's name.
        f.Reset(m);
        RecordFromJson(m, f.Nested(), JsonRequired(o, f.Name, TJson::value_t::object));
        break;
      case TFieldKind::RecordList: {
        const TJson& a = JsonRequired(o, f.Name, TJson::value_t::array);
        // The list is cleared first. A non-object element throws, keeping the elements appended
        // before it.
        f.Clear(m);
        for (const TJson& element : a) {
          if (!element.is_object()) {
            throw EJsonMissing(std::string(f.Name) + " holds a value that is not an object");
          }
          RecordFromJson(f.Append(m), f.Nested(), element);
        }
        break;
      }
      case TFieldKind::DoubleArray:
      case TFieldKind::RecordArray: {
        // Element i - 1 of the array is value i: the first N are read, any
        // more are ignored, fewer cannot be read.
        const TJson& a = JsonRequired(o, f.Name, TJson::value_t::array);
        // With Count 6, eight elements read the first six, and five throw "Name needs 6 values".
        if (a.size() < f.Count) {
          throw EJsonMissing(std::string(f.Name) + " needs " + std::to_string(f.Count) + " values");
        }
        for (std::size_t i = 0; i < f.Count; ++i) {
          void* element = f.At(m, i);
          if (f.Kind == TFieldKind::DoubleArray) {
            *static_cast<double*>(element) = a[i].is_number() ? a[i].get<double>() : 0.0;
          } else {
            f.Reset(element);
            RecordFromJson(element, f.Nested(), a[i]);
          }
        }
        break;
      }
    }
  }
}

std::string RecordSchemaText(const TRecordTable& table) {
  std::string mapping;
  for (const TFieldSpec& f : table.Declared()) {
    // This builds "A: {type: int}, B: {type: float}" and wraps it with MapSchemaText at the end.
    mapping += mapping.empty() ? "" : ", ";
    mapping += f.Name;
    mapping += ": ";
    switch (f.Kind) {
      case TFieldKind::Int: mapping += "{type: int}"; break;
      case TFieldKind::Double: mapping += "{type: float}"; break;
      case TFieldKind::Bool: mapping += "{type: bool}"; break;
      case TFieldKind::String: mapping += "{type: str}"; break;
      case TFieldKind::Record: mapping += RecordSchemaText(f.Nested()); break;
      case TFieldKind::DoubleArray: mapping += SeqSchemaText("{type: float}"); break;
      case TFieldKind::RecordList:
      case TFieldKind::RecordArray: mapping += SeqSchemaText(RecordSchemaText(f.Nested())); break;
    }
  }
  return MapSchemaText(mapping);
}

}  // namespace tovrane
