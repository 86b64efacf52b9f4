// Reading and writing record fields by key. A key that is absent reads as 0,
// false or an empty string; a nested object or array that a record needs and
// that is absent makes the document unusable (EJsonMissing).
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/JsonText.h"

namespace tovrane {

class EJsonMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
concept JsonRecord = requires(T& t, const TJson& j) {
  { t.SaveToJson() } -> std::same_as<TJson>;
  t.LoadFromJson(j);
};

inline void JsonPut(TJson& o, const char* key, int v) { o[key] = v; }
inline void JsonPut(TJson& o, const char* key, double v) { o[key] = v; }
inline void JsonPut(TJson& o, const char* key, bool v) { o[key] = v; }
inline void JsonPut(TJson& o, const char* key, const std::string& v) { o[key] = v; }
template <JsonRecord T>
void JsonPut(TJson& o, const char* key, const T& v) {
  o[key] = v.SaveToJson();
}
template <JsonRecord T>
void JsonPut(TJson& o, const char* key, const std::vector<T>& list) {
  TJson a = TJson::array();
  for (const auto& item : list) {
    a.push_back(item.SaveToJson());
  }
  o[key] = std::move(a);
}

// The member of an object, or null when absent.
inline const TJson* JsonMember(const TJson& o, const char* key) {
  if (!o.is_object()) {
    return nullptr;
  }
  const auto it = o.find(key);
  return it != o.end() ? &*it : nullptr;
}

// The nested object or array a loader needs; throws when it is absent or of another kind.
inline const TJson& JsonRequired(const TJson& o, const char* key, TJson::value_t kind) {
  const TJson* v = JsonMember(o, key);
  if (v == nullptr || v->type() != kind) {
    throw EJsonMissing(std::string("missing ") + key);
  }
  return *v;
}

inline void JsonGet(const TJson& o, const char* key, int& v) {
  const TJson* j = JsonMember(o, key);
  if (j == nullptr || !j->is_number_integer()) {
    v = 0;
  } else if (j->is_number_unsigned()) {
    v = static_cast<int>(std::min<std::uint64_t>(j->get<std::uint64_t>(), INT32_MAX));
  } else {
    v = static_cast<int>(std::clamp<std::int64_t>(j->get<std::int64_t>(), INT32_MIN, INT32_MAX));
  }
}
inline void JsonGet(const TJson& o, const char* key, double& v) {
  const TJson* j = JsonMember(o, key);
  v = j != nullptr && j->is_number() ? j->get<double>() : 0.0;
}
inline void JsonGet(const TJson& o, const char* key, bool& v) {
  const TJson* j = JsonMember(o, key);
  v = j != nullptr && j->is_boolean() && j->get<bool>();
}
inline void JsonGet(const TJson& o, const char* key, std::string& v) {
  const TJson* j = JsonMember(o, key);
  v = j != nullptr && j->is_string() ? j->get<std::string>() : std::string();
}
template <JsonRecord T>
void JsonGet(const TJson& o, const char* key, T& v) {
  v = T();
  v.LoadFromJson(JsonRequired(o, key, TJson::value_t::object));
}

}  // namespace tovrane
