/*
 * Joins lines into one comma-separated string and splits it back. ToCommaText quotes a line only
 * when NeedsQuotes finds a blank, a control byte, a comma or a quote. FromCommaText undoes this,
 * reading quoted parts whole and unquoted parts up to a blank or comma.
 */
#include "util/CommaText.h"

namespace tovrane {

namespace {

bool NeedsQuotes(std::string_view line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') return true;
  }
  return false;
}

// at() returns '\0' past the end, and '\0' is not blank, so the scans stop there.
bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string ToCommaText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += ',';
    const std::string& line = lines[i];
    if (!NeedsQuotes(line)) {
      text += line;
      continue;
    }
    text += '"';
    for (const char c : line) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

std::vector<std::string> FromCommaText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  while (p < text.size() && IsBlank(text[p])) ++p;
  while (p < text.size()) {
    std::string line;
    if (text[p] == '"') {
      ++p;
      while (p < text.size()) {
        if (text[p] == '"') {
          if (at(p + 1) == '"') {
            line += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        line += text[p++];
      }
    } else {
      while (p < text.size() && static_cast<unsigned char>(text[p]) > ' ' && text[p] != ',') line += text[p++];
    }
    lines.push_back(std::move(line));
    while (p < text.size() && IsBlank(text[p])) ++p;
    if (at(p) == ',') {
      // A comma at the very end adds the final empty line, since the loop ends before it could
      // read one.
      if (p + 1 >= text.size()) lines.emplace_back();
      ++p;
      while (p < text.size() && IsBlank(text[p])) ++p;
    }
  }
  return lines;
}

}  // namespace tovrane
