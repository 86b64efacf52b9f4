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
      mapping.emplace(std::move(key), ParseNode(depth + 1));
    } while (Accept(','));
    Expect('}');
    return mapping;
  }

  TJsonSchema ParseNode(int depth) {
    if (depth > MaxDepth) {
      Fail("nesting too deep");
    }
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
    if (!typed) {
      Fail("node without a type");
    }
    return node;
  }

  std::string_view FText;
  std::size_t FPos = 0;
};

TJsonSchema TJsonSchema::Parse(std::string_view text) { return TJsonSchemaParser(text).ParseDocument(); }

bool TJsonSchema::Validate(const TJson& value) const {
  switch (FKind) {
    case TKind::Any:
      return true;
    case TKind::Str:
      return value.is_string();
    case TKind::Bool:
      return value.is_boolean();
    case TKind::Int:
      if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
      }
      if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
      }
      return false;
    case TKind::Float:
      return value.is_number_float() && std::isfinite(value.get<double>());
    case TKind::Map:
      if (!value.is_object()) {
        return false;
      }
      for (auto it = value.begin(); it != value.end(); ++it) {
        const auto schema = FMapping.find(it.key());
        if (schema == FMapping.end() || !schema->second.Validate(it.value())) {
          return false;
        }
      }
      return true;
    case TKind::Seq:
      if (!value.is_array()) {
        return false;
      }
      if (FSequence) {
        for (const auto& element : value) {
          if (!FSequence->Validate(element)) {
            return false;
          }
        }
      }
      return true;
  }
  return false;
}

}  // namespace tovrane
