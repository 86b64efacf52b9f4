// The complete text of a new project with one new design, written by hand
// from the key lists and default values of the project file format
// (core/data/NewProject.ppr, see core/data/make_new_project.py), and the
// line-by-line comparison with it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace tovrane::test {

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));  // the last line lacks its CR LF
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Today's date as the project details keep it, from the C library's clock.
inline std::string TodayModifiedOn() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT000000", &local);
  return buffer;
}

// Compares a written project with the documented text, line by line.
inline void ExpectDocumentedText(const std::string& actual) {
  std::string expected = ReadFile(std::filesystem::path(TOVRANE_TEST_DATA_DIR) / "core" / "data" / "NewProject.ppr");
  const std::string placeholder = "yyyymmddT000000";
  const std::size_t at = expected.find(placeholder);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, placeholder.size(), TodayModifiedOn());

  ASSERT_GE(actual.size(), 2u);
  EXPECT_EQ(actual.substr(actual.size() - 2), "\r\n");  // the last line ends too
  const std::vector<std::string> actualLines = SplitCrLf(actual);
  const std::vector<std::string> expectedLines = SplitCrLf(expected);
  for (std::size_t i = 0; i < std::max(actualLines.size(), expectedLines.size()); ++i) {
    const std::string a = i < actualLines.size() ? actualLines[i] : "<no line>";
    const std::string e = i < expectedLines.size() ? expectedLines[i] : "<no line>";
    EXPECT_EQ(a, e) << "line " << i + 1;
    EXPECT_EQ(a.find_first_of("\r\n"), std::string::npos) << "bare line break in line " << i + 1;
  }
}

}  // namespace tovrane::test
