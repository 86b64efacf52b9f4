// Text from other programs made well-formed UTF-8, and figures read from
// their files said in a few digits.
#include <gtest/gtest.h>

#include <cmath>

#include "util/Encoding.h"
#include "util/Format.h"

namespace tovrane::test {
namespace {

TEST(Encoding, EachCharacterGoneWrongIsOneReplacement) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct {
    const char* what;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"well-formed", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"beyond U+10FFFF, whole", "P\xF4\x90\x80\x80Q", "P" + r + "Q"},
      {"a surrogate", "a\xED\xA0\x80z", "a" + r + "z"},
      {"an overlong slash", "\xC0\xAF", r},
      {"a lone continuation byte", "a\x80z", "a" + r + "z"},
      {"a lead byte cut short", "a\xE2\x82", "a" + r + r},
      {"a byte no character begins with", "\xFF", r},
  };
  for (const auto& c : cases) {
    const std::string out = ValidUtf8(c.bytes);
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_TRUE(IsValidUtf8(out)) << c.what;
  }
}

TEST(Format, FiguresWrittenOutWholeAreSaidBeyondTheRange) {
  const std::string huge = StrFormat("%.2f", 1e300);  // 301 digits and two decimals
  EXPECT_EQ(WithoutAbsurdFigures("Impact factor = " + huge + ", Tc = 32.4 kN/m"),
            "Impact factor = beyond the range, Tc = 32.4 kN/m");
  EXPECT_EQ(WithoutAbsurdFigures("Wq = -" + huge), "Wq = beyond the range");
  // Figures of twelve digits, and ids with digits in them, stay.
  EXPECT_EQ(WithoutAbsurdFigures("123456789012.5 m; W80(AS/NZS3725); 0.000000000000001"),
            "123456789012.5 m; W80(AS/NZS3725); 0.000000000000001");
}

TEST(Format, FiguresOfNoOrdinarySizeInAFewDigits) {
  EXPECT_EQ(FileFigureText(1234.567, 2), "1234.57");
  EXPECT_EQ(FileFigureText(-0.125, 2), "-0.13");  // halves away from zero
  EXPECT_EQ(FileFigureText(1e308, 2), "1e+308");
  EXPECT_EQ(FileFigureText(-2.5e12, 0), "-2.5e+12");
  EXPECT_EQ(FileFigureText(INFINITY, 0), "inf");
  EXPECT_EQ(FileFigureText(NAN, 0), "nan");
}

}  // namespace
}  // namespace tovrane::test
