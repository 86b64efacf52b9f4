/*
 * Parses a schema written in a brace-delimited flow notation into a TJsonSchema tree, then checks
 * JSON values against that tree. TJsonSchemaParser moves a single cursor, FPos, through the text;
 * ParseNode and ParseMapping call each other, and a depth count limits how far they nest. The
 * Validate overloads hand off to Check. Check walks FMapping and FSequence alongside the value,
 * adds ".key" or "[i]" to the path, and stops at the first mismatch with a readable reason.
 */
#include "json/JsonSchema.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tovrane {

// Recursive descent over the flow notation:
//   node  := '{' [pair {',' pair}] '}'
//   pair  := word ':' (node | word)
class TJsonSchemaParser {
 public:
  explicit TJsonSchemaParser(std::string_view text) : FText(text) {}

  // The whole text must be one node. In "{type: str} x", parsing stops at the x and fails.
  TJsonSchema ParseDocument() {
    TJsonSchema schema = ParseNode(0);
    SkipSpace();
    if (FPos != FText.size()) {
      Fail("text after the schema");
    }
    return schema;
  }

 private:
  static constexpr int MaxDepth = 64;

  // The offset is FPos when the failure happens. After an Expect, any whitespace has already been
  // skipped.
  [[noreturn]] void Fail(const std::string& what) const {
    throw EJsonSchemaSyntax("schema: " + what + " at offset " + std::to_string(FPos));
  }

  void SkipSpace() {
    while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos]))) {
      ++FPos;
    }
  }

  bool Accept(char c) {
    SkipSpace();
    if (FPos < FText.size() && FText[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Accept(c)) {
      Fail(std::string("expected '") + c + "'");
    }
  }

  // Names are only letters, digits and underscores, so quoted or hyphenated names end the word
  // early and lead to a syntax failure.
  std::string Word() {
    SkipSpace();
    const std::size_t start = FPos;
    while (FPos < FText.size() &&
           (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_')) {
      ++FPos;
    }
    if (start == FPos) {
      Fail("expected a name");
    }
    return std::string(FText.substr(start, FPos - start));
  }

  // Unlike Fail, this message carries no offset.
  static TJsonSchema::TKind KindOf(const std::string& type) {
    using K = TJsonSchema::TKind;
    if (type == "map") return K::Map;
    if (type == "seq") return K::Seq;
    if (type == "str") return K::Str;
    if (type == "int") return K::Int;
    if (type == "float") return K::Float;
    if (type == "bool") return K::Bool;
    if (type == "any") return K::Any;
    throw EJsonSchemaSyntax("schema: unknown type \"" + type + "\"");
  }

  // A mapping of key names to nodes.
  std::map<std::string, TJsonSchema, std::less<>> ParseMapping(int depth) {
    std::map<std::string, TJsonSchema, std::less<>> mapping;
    Expect('{');
    if (Accept('}')) {
      return mapping;
    }
    do {
      std::string key = Word();
      Expect(':');
      // emplace keeps the first node for a repeated key. The later node is still parsed, so its
      // syntax is checked, but it is then dropped.
      mapping.emplace(std::move(key), ParseNode(depth + 1));
    } while (Accept(','));
    Expect('}');
    return mapping;
  }

  TJsonSchema ParseNode(int depth) {
    if (depth > MaxDepth) {
      Fail("nesting too deep");
    }
    // Later keys override earlier ones: with two "type" keys, the last wins. A "mapping" key is
    // kept under any type, but Check only reads FMapping for Map nodes.
    TJsonSchema node;
    bool typed = false;
    Expect('{');
    if (!Accept('}')) {
      do {
        const std::string key = Word();
        Expect(':');
        if (key == "type") {
          node.FKind = KindOf(Word());
          typed = true;
        } else if (key == "mapping") {
          // The mapping gets this node's depth, and its values are parsed at depth + 1.
          node.FMapping = ParseMapping(depth);
        } else if (key == "sequence") {
          node.FSequence = std::make_shared<const TJsonSchema>(ParseNode(depth + 1));
        } else if (key == "unique" || key == "required") {
          Word();  // markers without effect on type checking
        } else {
          Fail("unknown schema key \"" + key + "\"");
        }
      } while (Accept(','));
      Expect('}');
    }
    // A node must name a type even when it already has a mapping or a sequence.
    if (!typed) {
      Fail("node without a type");
    }
    return node;
  }

  std::string_view FText;
  std::size_t FPos = 0;
};

TJsonSchema TJsonSchema::Parse(std::string_view text) { return TJsonSchemaParser(text).ParseDocument(); }

namespace {

const char* KindName(TJsonSchema::TKind kind) {
  switch (kind) {
    case TJsonSchema::TKind::Any:
      return "any value";
    case TJsonSchema::TKind::Map:
      return "an object";
    case TJsonSchema::TKind::Seq:
      return "an array";
    case TJsonSchema::TKind::Str:
      return "a string";
    case TJsonSchema::TKind::Int:
      return "an integer (int) within 32 bits";
    case TJsonSchema::TKind::Float:
      return "a finite number with a fraction or an exponent (float)";
    case TJsonSchema::TKind::Bool:
      return "true or false (bool)";
  }
  // Reached only for a kind value outside the listed enumerators.
  return "";
}

// What a value is, in words, with short values shown.
// A key as named in a reason: a hostile file's key, repeated in full, could
// run to megabytes.
std::string KeyName(const std::string& key) {
  constexpr std::size_t Longest = 60;
  if (key.size() <= Longest) {
    return key;
  }
  std::size_t cut = Longest;
  // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut falls on a lead byte. For
  // example, if key[60] is the second byte of a two-byte character, cut becomes 59 and the whole
  // character is dropped.
  while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) {
    --cut;  // not inside a character
  }
  return key.substr(0, cut) + "...";
}

std::string Found(const TJson& value) {
  switch (value.type()) {
    case TJson::value_t::object:
      return "an object";
    case TJson::value_t::array:
      return "an array";
    case TJson::value_t::string: {
      const std::string text = value.get<std::string>();
      // Strings of up to 40 bytes are quoted in full, without escaping.
      return text.size() <= 40 ? "the string \"" + text + "\"" : "a string";
    }
    case TJson::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case TJson::value_t::number_integer:
    case TJson::value_t::number_unsigned:
      return "the integer " + value.dump();
    case TJson::value_t::number_float:
      return "the number " + value.dump();
    case TJson::value_t::null:
      return "null";
    default:
      return "a value of another kind";
  }
}

}  // namespace

// With key "items" and index 2, the reason "expected a string, found null" becomes "items[2]:
// expected a string, found null", while "name: a key the format does not have" becomes
// "items[2].name: a key the format does not have".
std::string JsonElementReason(std::string_view key, std::size_t index, std::string_view reason) {
  std::string text(key);
  text += "[" + std::to_string(index) + "]";
  text += reason.rfind("expected", 0) == 0 ? ": " : ".";
  text += reason;
  return text;
}

// A null reason means Check never builds path strings.
bool TJsonSchema::Validate(const TJson& value) const { return Check(value, {}, nullptr); }


bool TJsonSchema::Validate(const TJson& value, std::string& reason) const {
  reason.clear();
  return Check(value, {}, &reason);
}

// place becomes the prefix of every path named in the reason.
bool TJsonSchema::Validate(const TJson& value, const std::string& place, std::string& reason) const {
  reason.clear();
  return Check(value, place, &reason);
}

bool TJsonSchema::Check(const TJson& value, const std::string& path, std::string* reason) const {
  // Always returns false, so a test can be written as ok || wrongType().
  auto fail = [&](const std::string& why) {
    if (reason != nullptr) {
      *reason = path.empty() ? why : path + ": " + why;
    }
    return false;
  };
  auto wrongType = [&] { return fail(std::string("expected ") + KindName(FKind) + ", found " + Found(value)); };
  switch (FKind) {
    case TKind::Any:
      return true;
    case TKind::Str:
      return value.is_string() || wrongType();
    case TKind::Bool:
      return value.is_boolean() || wrongType();
    case TKind::Int:
      // Signed values must fit the int32 range; unsigned ones only need to stay at or below its
      // maximum. So -2147483648 passes, 2147483648 fails, and 1.0 fails as a float.
      if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        return (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) ||
               wrongType();
      }
      if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
               wrongType();
      }
      return wrongType();
    case TKind::Float:
      // A float is required: 3 fails and 3.0 passes. Infinity or NaN, if the value holds them, is
      // rejected.
      return (value.is_number_float() && std::isfinite(value.get<double>())) || wrongType();
    case TKind::Map:
      if (!value.is_object()) {
        return wrongType();
      }
      // The object's keys and the mapping's are both in ascending order:
      // each key is looked for from where the one before it was found.
      for (auto [it, schema] = std::pair(value.begin(), FMapping.begin()); it != value.end(); ++it) {
        // Paths are only built when a reason is wanted.
        const std::string key =
            reason == nullptr ? std::string() : path.empty() ? KeyName(it.key()) : path + "." + KeyName(it.key());
        // This is a merge walk over both sorted key lists. With mapping {a, c} and object {a, b},
        // the key b moves schema past a to c; c differs from b, so b is reported. Mapping keys
        // missing from the object are never reported.
        while (schema != FMapping.end() && schema->first < it.key()) {
          ++schema;
        }
        if (schema == FMapping.end() || schema->first != it.key()) {
          if (reason != nullptr) {
            *reason = key + ": a key the format does not have";
          }
          return false;
        }
        if (!schema->second.Check(it.value(), key, reason)) {
          return false;
        }
      }
      return true;
    case TKind::Seq:
      if (!value.is_array()) {
        return wrongType();
      }
      // A sequence with no element schema accepts any elements.
      if (FSequence) {
        for (std::size_t i = 0; i < value.size(); ++i) {
          const std::string element = reason != nullptr ? path + "[" + std::to_string(i) + "]" : std::string();
          if (!FSequence->Check(value[i], element, reason)) {
            return false;
          }
        }
      }
      return true;
  }
  // Reached only for a kind outside the listed cases.
  return false;
}

}  // namespace tovrane
