// Structural checks of JSON documents against schemas written in a small
// flow notation: {type: map, mapping: {Key: {type: str}, ...}},
// {type: seq, sequence: {type: float}}, and the scalar types str, int, float,
// bool and any. A "unique" marker is accepted and has no effect on types.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "json/JsonText.h"

namespace tovrane {

class EJsonSchemaSyntax : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reason of a refused element of an array, with the element's place in
// front: ("Axles", 1, "Loading: ...") gives "Axles[1].Loading: ...".
std::string JsonElementReason(std::string_view key, std::size_t index, std::string_view reason);

class TJsonSchema {
 public:
  enum class TKind { Any, Map, Seq, Str, Int, Float, Bool };

  // Parses a schema text; throws EJsonSchemaSyntax for text it cannot read.
  static TJsonSchema Parse(std::string_view text);

  // True when the value matches: maps hold only listed keys (any of which
  // may be absent) with matching values, sequences only matching elements;
  // int only a JSON integer within 32 bits, float only a finite number
  // written with a fraction or an exponent, str only a string, bool only
  // true or false.
  bool Validate(const TJson& value) const;
  // The same; when the value does not match, reason names the first key at
  // fault with its path, the type expected and what was found
  // ("Vehicles[0].Axles[1].Loading: expected a finite number with a fraction
  // or an exponent (float), found the integer 140"); for the value itself
  // the reason starts with "expected".
  bool Validate(const TJson& value, std::string& reason) const;
  // The same for a value at a place in a larger document, the place in front
  // of the reason ("Designs[3]").
  bool Validate(const TJson& value, const std::string& place, std::string& reason) const;

  TKind Kind() const { return FKind; }

 private:
  bool Check(const TJson& value, const std::string& path, std::string* reason) const;

  TKind FKind = TKind::Any;
  std::map<std::string, TJsonSchema, std::less<>> FMapping;
  std::shared_ptr<const TJsonSchema> FSequence;  // immutable once parsed

  friend class TJsonSchemaParser;
};

}  // namespace tovrane
