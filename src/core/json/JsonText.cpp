#include "json/JsonText.h"

#include "json/RecordTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tovrane {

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

// Appends v in the file form when it is short, as most numbers of a design
// are (20.0, 0.6, 48.2): when its shortest text that reads back has at most
// 15 digits, that is also its text rounded to 15 digits, since a normal
// double carries more than 15 decimal digits and no other 15-digit number
// lies as near. False (nothing appended) for the others.
bool AppendShortFloat(std::string& out, double v) {
  if (v != 0.0 && std::fabs(v) < std::numeric_limits<double>::min()) {
    return false;  // a denormal carries fewer digits
  }
  char text[32];
  const char* const end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific).ptr;
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) {
    ++p;
  }
  char digits[24];  // (a shortest text has at most 17)
  int count = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') {
      digits[count++] = *p;
    }
  }
  if (count > 15) {
    return false;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  if (negative) {
    out += '-';
  }
  const auto put = [&out](const char* from, int n) { out.append(from, static_cast<std::size_t>(n)); };
  if (exponent < -4 || exponent >= 15) {
    // 1.5e+020, 1.0e-005: the exponent with its sign and three digits.
    out += digits[0];
    out += '.';
    if (count > 1) {
      put(digits + 1, count - 1);
    } else {
      out += '0';
    }
    out += exponent < 0 ? "e-" : "e+";
    char e[8];
    const int length = static_cast<int>(std::to_chars(e, e + sizeof e, std::abs(exponent)).ptr - e);
    out.append(static_cast<std::size_t>(std::max(0, 3 - length)), '0');
    put(e, length);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    put(digits, count);
  } else if (const int whole = exponent + 1; count <= whole) {
    put(digits, count);
    out.append(static_cast<std::size_t>(whole - count), '0');
    out += ".0";
  } else {
    put(digits, whole);
    out += '.';
    put(digits + whole, count - whole);
  }
  return true;
}

// Appends a float in the file form (see FormatJsonFloat).
void AppendJsonFloat(std::string& out, double v) {
  if (!std::isfinite(v)) {
    // JSON has no infinities or NaN, and a number that is not one must never
    // reach a file in disguise (as 0.0): refuse the whole text.
    throw ENonFiniteNumber();
  }
  if (AppendShortFloat(out, v)) {
    return;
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

bool NeedsNoEscape(unsigned char c) { return c >= 32 && c < 128 && c != '"' && c != '\\' && c != '/'; }

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  std::size_t i = 0;
  while (i < utf8.size()) {
    // A run of characters that stand for themselves, appended at once.
    std::size_t run = i;
    while (run < utf8.size() && NeedsNoEscape(static_cast<unsigned char>(utf8[run]))) {
      ++run;
    }
    if (run != i) {
      out.append(utf8.data() + i, run - i);
      i = run;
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

constexpr std::string_view LineEnd = "\r\n";
constexpr int IndentStep = 2;

template <typename T>
void AppendInteger(std::string& out, T v) {
  char buffer[24];
  out.append(buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, v).ptr - buffer));
}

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
      AppendInteger(out, value.template get<std::int64_t>());
      return;
    case J::value_t::number_unsigned:
      AppendInteger(out, value.template get<std::uint64_t>());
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

void AppendRecordJson(std::string& out, const void* record, const TRecordTable& table, int indent) {
  if (table.Sorted().empty()) {
    out += "{}";
    return;
  }
  const auto newLine = [&out](int column) {
    out += LineEnd;
    out.append(static_cast<std::size_t>(column), ' ');
  };
  // The elements of a list or array, as the tree writer writes an array.
  const auto elements = [&](const TFieldSpec& f, const void* field, int column, auto&& append) {
    const std::size_t n = f.Size(field);
    if (n == 0) {
      out += "[]";
      return;
    }
    out += '[';
    for (std::size_t i = 0; i < n; ++i) {
      out += i == 0 ? "" : ",";
      newLine(column + IndentStep);
      append(f.At(const_cast<void*>(field), i), column + IndentStep);
    }
    newLine(column);
    out += ']';
  };
  out += '{';
  bool first = true;
  for (const TFieldSpec* f : table.Sorted()) {
    out += first ? "" : ",";
    first = false;
    newLine(indent + IndentStep);
    AppendJsonString(out, f->Name);
    out += ": ";
    const void* m = f->MemberOf(record);
    switch (f->Kind) {
      case TFieldKind::Int: AppendInteger(out, static_cast<std::int64_t>(*static_cast<const int*>(m))); break;
      case TFieldKind::Double: AppendJsonFloat(out, *static_cast<const double*>(m)); break;
      case TFieldKind::Bool: out += *static_cast<const bool*>(m) ? "true" : "false"; break;
      case TFieldKind::String: AppendJsonString(out, *static_cast<const std::string*>(m)); break;
      case TFieldKind::Record: AppendRecordJson(out, m, f->Nested(), indent + IndentStep); break;
      case TFieldKind::DoubleArray:
        elements(*f, m, indent + IndentStep, [&out](const void* v, int) { AppendJsonFloat(out, *static_cast<const double*>(v)); });
        break;
      case TFieldKind::RecordList:
      case TFieldKind::RecordArray:
        elements(*f, m, indent + IndentStep,
                 [&out, f](const void* v, int column) { AppendRecordJson(out, v, f->Nested(), column); });
        break;
    }
  }
  newLine(indent);
  out += '}';
}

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
  WriteJsonTextInPieces(
      members, arrayKey, count,
      [&element](std::size_t i, std::string& out, int indent) { WriteValue(out, element(i), indent); }, put);
}

void WriteJsonTextInPieces(const TJson& members, const std::string& arrayKey, std::size_t count,
                           const std::function<void(std::size_t, std::string&, int)>& element,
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
      element(i, out, 2 * IndentStep);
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
