/*
 * Text helpers for the rest of the program: printf into a std::string, fixed decimals rounded
 * before printing, dates from stamps, joined lists, CSV fields written and split, and over-long
 * digit runs replaced by a phrase. StrFormat is what FixedText, StampDateText and FileFigureText
 * print with, and none of the functions keeps state.
 */
#include "util/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "util/Rounding.h"

namespace tovrane {

// Tries a 256-byte stack buffer first; if vsnprintf reports an encoding error, the result is an
// empty string.
std::string StrFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The first vsnprintf consumes args, so the longer second pass needs this untouched copy.
  va_copy(copy, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string result;
  if (n < 0) {
    va_end(copy);
    return result;
  }
  // n counts the characters without the terminator, so n of 256 or more means the stack text was
  // cut; a 300-character result is then written again into 301 bytes.
  if (static_cast<std::size_t>(n) < sizeof small) {
    result.assign(small, static_cast<std::size_t>(n));
  } else {
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    result.assign(big.data(), static_cast<std::size_t>(n));
  }
  va_end(copy);
  return result;
}

std::string FixedText(double value, int decimals) {
  // Negative decimals print as whole numbers, and rounding first means printf is handed 0.13 for
  // 0.125 at two decimals.
  const int shown = std::max(decimals, 0);
  return StrFormat("%.*f", shown, RoundToStep(value, std::pow(10.0, -shown)));
}

}  // namespace tovrane

namespace tovrane {

std::string StampDateText(std::string_view stamp) {
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Only the first eight characters are read, and the day is only checked to lie in 1 to 31;
  // "20240229" gives "29-Feb-2024".
  if (stamp.size() < 8) return {};
  int digits[8];
  for (int i = 0; i < 8; ++i) {
    const char c = stamp[static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return {};
    digits[i] = c - '0';
  }
  const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int month = digits[4] * 10 + digits[5];
  const int day = digits[6] * 10 + digits[7];
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  return StrFormat("%02d-%s-%04d", day, Months[month - 1], year);
}

std::string JoinTexts(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  // Empty leading parts leave no trace: {"", "a", "b"} with ", " gives "a, b".
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::string WithoutAbsurdFigures(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    // A digit right after a digit or a point is copied as it stands, so only the first digit of a
    // run can start a figure.
    if (!digit(i) || (i > 0 && (digit(i - 1) || text[i - 1] == '.'))) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (digit(end)) ++end;
    if (end - i < 13) {
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    // A long figure takes its fraction and its minus sign with it: "-1234567890123.45 m" becomes
    // "beyond the range m".
    if (end < text.size() && text[end] == '.' && digit(end + 1)) {
      ++end;
      while (digit(end)) ++end;
    }
    if (!out.empty() && out.back() == '-') out.pop_back();
    out += "beyond the range";
    i = end;
  }
  return out;
}

std::string CsvField(const std::string& text) {
  // Quoting happens only when needed, so a"b becomes "a""b".
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::vector<std::string> CsvFields(std::string_view line, char separator) {
  // Starting with one field means an empty line gives one empty field. Inside quotes, a doubled
  // quote yields one quote and the separator stays as text.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& field : fields) {
    const auto first = field.find_first_not_of(" \t");
    field = first == std::string::npos ? std::string() : field.substr(first, field.find_last_not_of(" \t") - first + 1);
  }
  return fields;
}

std::string FileFigureText(double value, int decimals) {
  // From a magnitude of 1e7 up, %.3g takes over, so 12345678 gives 1.23e+07.
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  return std::fabs(value) < 1e7 ? FixedText(value, decimals) : StrFormat("%.3g", value);
}

}  // namespace tovrane
