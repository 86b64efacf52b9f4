#include "json/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <memory>

namespace tovrane {

namespace {

// A number the parser reads as a float although it was written as an
// integer: one too large for 64 bits, which must not pass as a float.
bool OverflowingInteger(const TJson::string_t& literal) {
  return literal.find_first_of(".eE") == TJson::string_t::npos;
}

// Builds the tree like the library's own DOM builder, and notes an integer
// literal too large for 64 bits, which the library would otherwise keep as a
// float although it was not written as one.
class TStrictDomBuilder : public nlohmann::detail::json_sax_dom_parser<TJson> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<TJson>;
  using Base::Base;

  bool number_float(TJson::number_float_t value, const TJson::string_t& literal) {
    if (OverflowingInteger(literal)) {
      FOverflowingInteger = true;
      return false;
    }
    return Base::number_float(value, literal);
  }

  bool FOverflowingInteger = false;
};

// A file read in blocks as the parser's input, noting its first byte that is
// not blank.
class TFileInput {
 public:
  using char_type = char;

  explicit TFileInput(std::FILE* file) : FFile(file), FBuffer(std::make_unique<char[]>(BlockSize)) {}

  std::char_traits<char>::int_type get_character() {
    if (FNext == FEnd) {
      FEnd = std::fread(FBuffer.get(), 1, BlockSize, FFile);
      FNext = 0;
      if (FEnd == 0) {
        return std::char_traits<char>::eof();
      }
    }
    const char c = FBuffer[FNext++];
    if (*FFirstByte < 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      *FFirstByte = static_cast<unsigned char>(c);
    }
    return std::char_traits<char>::to_int_type(c);
  }

  int* FFirstByte = nullptr;

 private:
  static constexpr std::size_t BlockSize = 1 << 16;
  std::FILE* FFile;
  std::unique_ptr<char[]> FBuffer;
  std::size_t FNext = 0;
  std::size_t FEnd = 0;
};

}  // namespace

std::optional<TJson> ParseJsonText(std::string_view text) {
  // The parser keeps its own stack (no recursion on nesting depth) and
  // rejects control characters and ill-formed UTF-8 inside strings.
  TJson value;
  TStrictDomBuilder builder(value, /*allow_exceptions=*/false);
  const bool ok = TJson::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                   /*strict=*/true);
  if (!ok || builder.FOverflowingInteger || builder.is_errored() || value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

namespace {

// Builds the tree of a document but for the elements of the root's array
// under one key: each of those is built on its own, handed to the reader as
// soon as it is complete and dropped. Counts the values of the tree and of
// each element against a budget, so that a hostile file cannot make a tree
// that costs memory out of proportion to any project.
class TStreamingBuilder {
 public:
  using TString = TJson::string_t;

  TStreamingBuilder(TJson& root, std::string_view arrayKey, const TJsonArrayReader& reader, std::size_t budget)
      : FRootBuilder(root, /*allow_exceptions=*/false), FArrayKey(arrayKey), FReader(reader), FBudget(budget) {}

  bool null() { return Value([](auto& b) { return b.null(); }); }
  bool boolean(bool v) { return Value([v](auto& b) { return b.boolean(v); }); }
  bool number_integer(TJson::number_integer_t v) { return Value([v](auto& b) { return b.number_integer(v); }); }
  bool number_unsigned(TJson::number_unsigned_t v) { return Value([v](auto& b) { return b.number_unsigned(v); }); }
  bool number_float(TJson::number_float_t v, const TString& literal) {
    if (OverflowingInteger(literal)) {
      FOverflowingInteger = true;
      return false;
    }
    return Value([&](auto& b) { return b.number_float(v, literal); });
  }
  bool string(TString& v) { return Value([&](auto& b) { return b.string(v); }); }
  bool binary(TJson::binary_t& v) { return Value([&](auto& b) { return b.binary(v); }); }
  bool key(TString& k) {
    if (FDepth == 1) {
      FKeyIsArray = k == FArrayKey;
    }
    return Count() && Builder().key(k);
  }
  bool start_object(std::size_t n) {
    return Open([n](auto& b) { return b.start_object(n); });
  }
  bool start_array(std::size_t n) {
    if (FDepth == 1 && FKeyIsArray) {
      // The array itself stays in the tree, empty; its elements go to the reader.
      FKeyIsArray = false;
      FInArray = true;
      FReader.Start();
      FIndex = 0;
      ++FDepth;
      return FRootBuilder.start_array(n);
    }
    return Open([n](auto& b) { return b.start_array(n); });
  }
  bool end_object() { return Close([](auto& b) { return b.end_object(); }); }
  bool end_array() {
    if (FInArray && FDepth == 2) {
      FInArray = false;
      --FDepth;
      return FRootBuilder.end_array();
    }
    return Close([](auto& b) { return b.end_array(); });
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    // (Not handed on: between two elements there is no element builder.)
    FErrored = true;
    return false;
  }

  bool Errored() const { return FErrored || FOverflowingInteger || FRootBuilder.is_errored(); }
  bool OverBudget() const { return FOverBudget; }

 private:
  using TDom = nlohmann::detail::json_sax_dom_parser<TJson>;

  // Within an element of the array: depth 2 is the array itself.
  bool InElement() const { return FInArray && FDepth >= 2; }
  TDom& Builder() { return InElement() ? *FElementBuilder : FRootBuilder; }

  bool Count() {
    if (++(InElement() ? FElementValues : FRootValues) > FBudget) {
      FOverBudget = true;
      return false;
    }
    return true;
  }

  // An element begins at depth 2: a fresh tree of its own.
  void StartElementIfDue() {
    if (InElement() && FDepth == 2) {
      FElement = TJson();
      FElementBuilder.emplace(FElement, /*allow_exceptions=*/false);
      FElementValues = 0;
    }
  }

  // An element is complete when the depth is back at 2.
  bool EndElementIfDue() {
    if (InElement() && FDepth == 2) {
      const bool ok = !FElementBuilder->is_errored();
      FElementBuilder.reset();
      if (ok) {
        FReader.Element(FIndex++, FElement);
      }
      FElement = TJson();
      return ok;
    }
    return true;
  }

  template <typename F>
  bool Value(F forward) {
    StartElementIfDue();
    return Count() && forward(Builder()) && EndElementIfDue();
  }

  template <typename F>
  bool Open(F forward) {
    StartElementIfDue();
    if (!Count() || !forward(Builder())) {
      return false;
    }
    ++FDepth;
    return true;
  }

  template <typename F>
  bool Close(F forward) {
    if (!forward(Builder())) {
      return false;
    }
    --FDepth;
    return EndElementIfDue();
  }

  TDom FRootBuilder;
  std::string_view FArrayKey;
  const TJsonArrayReader& FReader;
  std::size_t FBudget;
  TJson FElement;
  std::optional<TDom> FElementBuilder;
  std::size_t FRootValues = 0;     // in the tree outside the array
  std::size_t FElementValues = 0;  // in the element being read
  int FDepth = 0;           // containers open: the root is depth 1
  bool FKeyIsArray = false;
  bool FInArray = false;
  std::size_t FIndex = 0;
  bool FErrored = false;
  bool FOverflowingInteger = false;
  bool FOverBudget = false;
};

}  // namespace

std::optional<TJson> ParseJsonFile(std::FILE* file, std::string_view arrayKey, const TJsonArrayReader& reader,
                                   std::size_t budget, int& firstByte, bool& overBudget) {
  firstByte = -1;
  TJson value;
  TStreamingBuilder builder(value, arrayKey, reader, budget);
  TFileInput input(file);
  input.FFirstByte = &firstByte;
  const bool ok = nlohmann::detail::parser<TJson, TFileInput>(std::move(input), nullptr, /*allow_exceptions=*/false,
                                                              /*skip_comments=*/false)
                      .sax_parse(&builder, /*strict=*/true);
  overBudget = builder.OverBudget();
  if (!ok || builder.Errored() || value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

namespace {

// The shortest text of v at 15 significant digits (general format). Where
// rounding to 15 digits would leave the range of a double (a value within
// half a unit of the 15th digit of the largest double), the digits are cut
// instead, rounding toward zero, so that the text reads back.
std::string_view FifteenDigits(double v, char (&buffer)[64]) {
  const char* const end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
  double back = 0.0;
  if (std::fabs(v) <= 1.7e308 ||
      (std::from_chars(buffer, end, back).ec == std::errc() && std::isfinite(back))) {
    return {buffer, static_cast<std::size_t>(end - buffer)};
  }
  // Exact digits well past the 15th, then cut after the 15th.
  char exact[64];
  const auto wide = std::to_chars(exact, exact + sizeof exact, v, std::chars_format::scientific, 30);
  const std::string_view all(exact, static_cast<std::size_t>(wide.ptr - exact));
  const std::size_t e = all.find('e');
  std::string_view mantissa = all.substr(0, std::min(e, all.find('.') + 15));
  while (mantissa.back() == '0') {
    mantissa.remove_suffix(1);
  }
  if (mantissa.back() == '.') {
    mantissa.remove_suffix(1);
  }
  std::string text(mantissa);
  text += all.substr(e);
  std::copy(text.begin(), text.end(), buffer);
  return {buffer, text.size()};
}

// Appends a float in the file form (see FormatJsonFloat).
void AppendJsonFloat(std::string& out, double v) {
  if (!std::isfinite(v)) {
    // JSON has no infinities or NaN, and a number that is not one must never
    // reach a file in disguise (as 0.0): refuse the whole text.
    throw ENonFiniteNumber();
  }
  char buffer[64];
  const std::string_view text = FifteenDigits(v, buffer);
  const std::size_t e = text.find('e');
  const std::string_view mantissa = text.substr(0, e);
  out += mantissa;
  if (mantissa.find('.') == std::string_view::npos) {
    out += ".0";
  }
  if (e == std::string_view::npos) {
    return;
  }
  std::string_view exponent = text.substr(e + 1);
  char sign = '+';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    sign = exponent[0];
    exponent.remove_prefix(1);
  }
  out += 'e';
  out += sign;
  for (std::size_t n = exponent.size(); n < 3; ++n) {
    out += '0';
  }
  out += exponent;
}

}  // namespace

std::string FormatJsonFloat(double v) {
  std::string out;
  AppendJsonFloat(out, v);
  return out;
}

namespace {

// Decodes one UTF-8 sequence at text[i]; returns the code point and moves i,
// or U+FFFD for a byte that does not start a well-formed sequence.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
    minimum = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

void AppendUnicodeEscape(std::string& out, unsigned unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", unit);
  out += buffer;
}

}  // namespace

namespace {

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 32 && c < 128 && c != '"' && c != '\\' && c != '/') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const char32_t cp = DecodeUtf8(utf8, i);
    switch (cp) {
      case '\b': out += "\\b"; continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\f': out += "\\f"; continue;
      case '\r': out += "\\r"; continue;
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '/': out += "\\/"; continue;
      default: break;
    }
    if (cp >= 32 && cp < 128) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendUnicodeEscape(out, static_cast<unsigned>(cp));
    } else {
      const char32_t v = cp - 0x10000;
      AppendUnicodeEscape(out, 0xD800 + static_cast<unsigned>(v >> 10));
      AppendUnicodeEscape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    }
  }
  out += '"';
}

}  // namespace

std::string EscapeJsonString(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  AppendJsonString(out, utf8);
  return out;
}

namespace {

constexpr const char* LineEnd = "\r\n";
constexpr int IndentStep = 2;

template <typename J>
void WriteValue(std::string& out, const J& value, int indent) {
  switch (value.type()) {
    case J::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      out += LineEnd;
      bool first = true;
      // TJson keeps its keys in a std::map (ascending character codes);
      // ordered_json keeps the order they were set in.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) {
          out += ',';
          out += LineEnd;
        }
        first = false;
        out.append(static_cast<std::size_t>(indent + IndentStep), ' ');
        AppendJsonString(out, it.key());
        out += ": ";
        WriteValue(out, it.value(), indent + IndentStep);
      }
      out += LineEnd;
      out.append(static_cast<std::size_t>(indent), ' ');
      out += '}';
      return;
    }
    case J::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      out += LineEnd;
      bool first = true;
      for (const auto& element : value) {
        if (!first) {
          out += ',';
          out += LineEnd;
        }
        first = false;
        out.append(static_cast<std::size_t>(indent + IndentStep), ' ');
        WriteValue(out, element, indent + IndentStep);
      }
      out += LineEnd;
      out.append(static_cast<std::size_t>(indent), ' ');
      out += ']';
      return;
    }
    case J::value_t::string:
      AppendJsonString(out, value.template get_ref<const std::string&>());
      return;
    case J::value_t::boolean:
      out += value.template get<bool>() ? "true" : "false";
      return;
    case J::value_t::number_integer:
      out += std::to_string(value.template get<std::int64_t>());
      return;
    case J::value_t::number_unsigned:
      out += std::to_string(value.template get<std::uint64_t>());
      return;
    case J::value_t::number_float:
      AppendJsonFloat(out, value.template get<double>());
      return;
    case J::value_t::null:
    case J::value_t::binary:
    case J::value_t::discarded:
      out += "null";
      return;
  }
}

}  // namespace

std::string WriteJsonText(const TJson& value) {
  std::string out;
  WriteValue(out, value, 0);
  out += LineEnd;
  return out;
}

std::string WriteJsonText(const nlohmann::ordered_json& value) {
  std::string out;
  WriteValue(out, value, 0);
  out += LineEnd;
  return out;
}

void WriteJsonTextInPieces(const TJson& members, const std::string& arrayKey, std::size_t count,
                           const std::function<TJson(std::size_t)>& element,
                           const std::function<void(std::string_view)>& put) {
  constexpr std::size_t PieceSize = 1 << 20;
  TJson shape = members;
  shape[arrayKey] = TJson::array();  // its place among the keys
  std::string out = "{";
  for (auto it = shape.begin(); it != shape.end(); ++it) {
    out += it == shape.begin() ? "" : ",";
    out += LineEnd;
    out.append(static_cast<std::size_t>(IndentStep), ' ');
    AppendJsonString(out, it.key());
    out += ": ";
    if (it.key() != arrayKey || count == 0) {
      WriteValue(out, it.value(), IndentStep);
      continue;
    }
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
      out += i == 0 ? "" : ",";
      out += LineEnd;
      out.append(static_cast<std::size_t>(2 * IndentStep), ' ');
      WriteValue(out, element(i), 2 * IndentStep);
      if (out.size() >= PieceSize) {
        put(out);
        out.clear();
      }
    }
    out += LineEnd;
    out.append(static_cast<std::size_t>(IndentStep), ' ');
    out += ']';
  }
  out += LineEnd;
  out += '}';
  out += LineEnd;
  put(out);
}

}  // namespace tovrane
