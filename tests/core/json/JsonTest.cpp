// The text form of the project's JSON files and the schema notation.
#include <gtest/gtest.h>

#include <limits>

#include "json/JsonSchema.h"
#include "json/JsonText.h"
#include "model/LoadInputs.h"

namespace tovrane {
namespace {

// Each case checks the exact text written by FormatJsonFloat. Whole numbers gain ".0", and
// exponents carry a sign and three digits. Output keeps 15 significant digits: 1372 / 6 =
// 228.666... prints as 3 integer and 12 fraction digits. 123456789012345 still fits in fixed form,
// but a 16-digit value switches to exponent form.
TEST(JsonText, FloatsAlwaysCarryAFraction) {
  struct {
    double v;
    const char* text;
  } const cases[] = {
      {20.0, "20.0"},
      {0.1924, "0.1924"},
      {-0.5, "-0.5"},
      {0.0, "0.0"},
      {1e-5, "1.0e-005"},
      {0.0001, "0.0001"},
      {2.5e-7, "2.5e-007"},
      {1.5e20, "1.5e+020"},
      {1e100, "1.0e+100"},
      {1372.0 / 6.0, "228.666666666667"},  // 15 significant digits
      {123456789012345.0, "123456789012345.0"},
      {1234567890123456.0, "1.23456789012346e+015"},
      // Rounding the largest doubles to 15 digits would leave the range of a
      // double (1.79769313486232e+308 does not read back): cut toward zero.
      {1.7976931348623157e308, "1.79769313486231e+308"},
      {-1.7976931348623157e308, "-1.79769313486231e+308"},
      {1.7976931348623e308, "1.7976931348623e+308"},
      {1.79769313486231e308, "1.79769313486231e+308"},
  };
  // The read-back value is compared with std::stod of the expected text, not with c.v. Fifteen
  // digits cannot always reproduce the original double, as with 1372 / 6.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatJsonFloat(c.v), c.text) << c.v;
    // What is written reads back as a float of the same value.
    const TJson back = TJson::parse(FormatJsonFloat(c.v));
    EXPECT_TRUE(back.is_number_float()) << c.text;
    EXPECT_EQ(back.get<double>(), std::stod(c.text)) << c.text;
  }
}

// Infinities and NaN have no JSON form. The single-number formatter throws ENonFiniteNumber, and
// so does the whole-document writer when such a value sits inside an object beside a good one.
TEST(JsonText, ANumberThatIsNotFiniteIsRefused) {
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(FormatJsonFloat(v), ENonFiniteNumber) << v;
    TJson document = {{"Good", 1.5}, {"Bad", v}};
    EXPECT_THROW(WriteJsonText(document), ENonFiniteNumber) << v;
  }
}

TEST(JsonText, StringsAreSevenBitWithEveryEscape) {
  // quote, backslash, slash, the five short control escapes, another control
  // character, e acute (U+00E9), the euro sign (U+20AC) and U+1F600.
  const std::string text = "a\"b\\c/d\b\f\n\r\t\x01\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  // The whole result, surrounding quotes included, must match byte for byte.
  EXPECT_EQ(EscapeJsonString(text),
            R"("a\"b\\c\/d\b\f\n\r\t\u0001\u00e9\u20ac\ud83d\ude00z")");
  // Bytes that are not UTF-8 cannot be written as they are.
  EXPECT_EQ(EscapeJsonString("x\xFFy"), R"("x\ufffdy")");
  // And the reader turns every escape back into the same text.
  EXPECT_EQ(TJson::parse(EscapeJsonString(text)).get<std::string>(), text);
}

// Keys come out in alphabetical order, indented two spaces, with CRLF after every line including
// the closing brace. Float fields such as 10.0 keep their fraction, while the integer TreatAs
// prints as 1. Consider is written as false even though it was never set.
TEST(JsonText, LoadInputIsWrittenWithSortedKeysAndCrLf) {
  TPointLoad point;
  point.SetTreatAs(1);
  point.SetDimensionA(10.0);
  point.SetDimensionB(10.0);
  point.SetLoadOnContactArea(10.0);
  point.SetImpactFactor(1.0);
  EXPECT_EQ(WriteJsonText(point.SaveToJson()),
            "{\r\n"
            "  \"Consider\": false,\r\n"
            "  \"DimensionA\": 10.0,\r\n"
            "  \"DimensionB\": 10.0,\r\n"
            "  \"ImpactFactor\": 1.0,\r\n"
            "  \"LoadOnContactArea\": 10.0,\r\n"
            "  \"TreatAs\": 1\r\n"
            "}\r\n");
}

// Nested arrays and objects indent two more spaces per level, and an empty list prints as "[]" on
// one line. "Data" is erased so only the three vehicle lists are compared. The standard vehicle's
// Consider stays false even though Passing was set.
TEST(JsonText, VehicleListsAsWritten) {
  TProjectSettings base;
  TStandardVehicle t44;
  t44.SetId("T44(AUSTROADS)");
  t44.SetDescription("T44 truck load");
  t44.SetAllowPassing(true);
  t44.SetPassing(true);
  t44.SetLaneWidth(3.0);
  base.AddStandardVehicle(t44);
  TConstructionVehicle scraper;
  scraper.SetConsider(true);
  scraper.SetId("Scraper");
  scraper.SetImpact(4);
  scraper.SetImpactFactor(1.25);
  scraper.AddFillRange(0.6, 1.75);
  base.AddConstructionVehicle(scraper);
  TJson lists = base.SaveToJson();
  lists.erase("Data");
  EXPECT_EQ(WriteJsonText(lists),
            "{\r\n"
            "  \"ConstructionVehicles\": [\r\n"
            "    {\r\n"
            "      \"Consider\": true,\r\n"
            "      \"Description\": \"\",\r\n"
            "      \"FillRanges\": [\r\n"
            "        {\r\n"
            "          \"Lower\": 0.6,\r\n"
            "          \"Upper\": 1.75\r\n"
            "        }\r\n"
            "      ],\r\n"
            "      \"Id\": \"Scraper\",\r\n"
            "      \"Impact\": 4,\r\n"
            "      \"ImpactFactor\": 1.25\r\n"
            "    }\r\n"
            "  ],\r\n"
            "  \"OtherVehicles\": [],\r\n"
            "  \"StandardVehicles\": [\r\n"
            "    {\r\n"
            "      \"AllowPassing\": true,\r\n"
            "      \"Consider\": false,\r\n"
            "      \"Description\": \"T44 truck load\",\r\n"
            "      \"Id\": \"T44(AUSTROADS)\",\r\n"
            "      \"LaneWidth\": 3.0,\r\n"
            "      \"Passing\": true\r\n"
            "    }\r\n"
            "  ]\r\n"
            "}\r\n");
}

// ParseJsonText returns an empty optional for text it refuses. Each accepted text must give the
// same tree as TJson::parse, the second reader used here to judge the first.
TEST(JsonText, TheReaderIsStrict) {
  // Documents read as the library's own reader reads them (it is the
  // independent reader here): the same tree, integers signed or unsigned.
  const std::string accepted[] = {
      "{\"a\": [1, -0, 2.5e3, 1E-2, 0.5, true, false, null, \"x\"], \"b\": {}, \"c\": []}",
      " \t\r\n[18446744073709551615, -9223372036854775808, 9223372036854775807]\r\n",
      "[1.7976931348623157e308, -2.2250738585072014e-308, 4.9e-324, 1e-400]",  // the last reads as 0.0
      "\"\\u00e9\\ud83d\\ude00 \\\" \\\\ \\/ \\b \\f \\n \\r \\t\"",
      "\"NUL \\u0000 inside\"",
      "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xED\x9F\xBF\"",  // up to U+10FFFF, U+D7FF
      "\xEF\xBB\xBF{\"byte order mark\": 1}",
      std::string(10000, '[') + std::string(10000, ']'),
      "{\"b\": 1, \"a\": 2, \"c\": {\"z\": 0, \"y\": 1}}",  // keys in any order
  };
  for (const std::string& text : accepted) {
    const std::optional<TJson> read = ParseJsonText(text);
    ASSERT_TRUE(read.has_value()) << text.substr(0, 80);
    // TJson::parse is given the text with any leading byte order mark removed. rfind with position
    // 0 only tests for a prefix.
    const std::size_t bom = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    EXPECT_EQ(*read, TJson::parse(text.substr(bom))) << text.substr(0, 80);
  }
  EXPECT_TRUE(ParseJsonText("[5]")->at(0).is_number_unsigned());
  EXPECT_TRUE(ParseJsonText("[-5]")->at(0).is_number_integer());
  EXPECT_FALSE(ParseJsonText("[-5]")->at(0).is_number_unsigned());
  EXPECT_EQ(ParseJsonText("\"a\\u0000b\"")->get<std::string>(), std::string("a\0b", 3));
  // A key given twice keeps its last value.
  EXPECT_EQ(*ParseJsonText("{\"a\": 1, \"b\": 2, \"a\": 3}"), TJson::parse("{\"a\": 3, \"b\": 2}"));

  // Each refused text must give no value. These include trailing or leading commas, leading zeros,
  // comments, single quotes and trailing content. Numbers beyond the range of a double or a 64-bit
  // integer are refused, while 1e-400 above reads as 0.0. Also refused are bad escapes, lone
  // surrogates, bytes that are not valid UTF-8, a cut-off byte order mark, a trailing NUL and
  // 10000 unclosed brackets.
  const std::string refused[] = {
      "", " ", "{", "[", "]", "[1,]", "{\"a\": 1,}", "[,1]", "{,}", "[1 2]", "{\"a\" 1}", "{\"a\"}", "{1: 2}",
      "{'a': 1}", "01", "-01", "1.", ".5", "+1", "1e", "1e+", "-", "--1", "0x10", "NaN", "Infinity", "-Infinity",
      "tru", "nul", "True", "null x", "{} {}", "[]]", "/* note */ {}", "{} // note",
      "1e400", "-1e400", "123456789012345678901234567890", "-9223372036854775809", "18446744073709551616",
      "\"open", "\"a\x01\"", "\"tab\tinside\"", "\"\\x\"", "\"\\u12G4\"", "\"\\u12\"",
      "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"\\ud800x\"",
      "\"\xC3\x28\"", "\"\xC0\xAF\"", "\"\xC1\xBF\"", "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xF0\x80\x80\xAF\"",
      "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xFF\"", "\"\x80\"", "\"\xE2\x82\"",
      "\xEF\xBB{}", "\xEF{}", std::string("[1]\0", 4), std::string(10000, '['),
  };
  for (const std::string& text : refused) {
    EXPECT_FALSE(ParseJsonText(text).has_value()) << text.substr(0, 80);
  }
}

// In the schema notation a map lists the keys it allows. A listed key may be absent, but an
// unlisted key fails. The float type refuses integers, and a map schema refuses an array.
TEST(JsonSchema, TypesOfTheNotation) {
  const TJsonSchema wheel =
      TJsonSchema::Parse("{type: map, mapping: {Width: {type: float}, Length: {type: float}, Spacing: {type: float}}}");
  EXPECT_TRUE(wheel.Validate(TJson::parse(R"({"Width": 500.0, "Length": 2e2})")));
  EXPECT_TRUE(wheel.Validate(TJson::parse("{}")));                      // listed keys may be absent
  EXPECT_FALSE(wheel.Validate(TJson::parse(R"({"Width": 500})")));      // an integer is not a float
  EXPECT_FALSE(wheel.Validate(TJson::parse(R"({"Width": "500"})")));
  EXPECT_FALSE(wheel.Validate(TJson::parse(R"({"Width": 1.0, "Colour": 1.0})")));  // unlisted key
  EXPECT_FALSE(wheel.Validate(TJson::parse("[]")));

  // The int type is limited to 32 bits, so 3000000000 fails. A seq of any accepts mixed elements
  // but rejects an object given in place of the array.
  const TJsonSchema vehicle = TJsonSchema::Parse(
      "{type: map, mapping: {Id: {type: str, unique: true}, Impact: {type: int}, HasUdl: {type: bool}, "
      "Axles: {type: seq, sequence: {type: any}}}}");
  EXPECT_TRUE(vehicle.Validate(TJson::parse(R"({"Id": "D9", "Impact": 4, "HasUdl": false, "Axles": [1, "x", {}]})")));
  EXPECT_FALSE(vehicle.Validate(TJson::parse(R"({"Impact": 4.0})")));
  EXPECT_FALSE(vehicle.Validate(TJson::parse(R"({"Impact": 3000000000})")));  // beyond 32 bits
  EXPECT_FALSE(vehicle.Validate(TJson::parse(R"({"HasUdl": "yes"})")));
  EXPECT_FALSE(vehicle.Validate(TJson::parse(R"({"Axles": {}})")));

  // Every element of a sequence is checked, so one integer among floats fails.
  const TJsonSchema floats = TJsonSchema::Parse("{type: seq, sequence: {type: float}}");
  EXPECT_TRUE(floats.Validate(TJson::parse("[1.0, 2.5]")));
  EXPECT_FALSE(floats.Validate(TJson::parse("[1.0, 2]")));

  // Parse throws EJsonSchemaSyntax for an unknown type name, unbalanced braces, or a schema with
  // no type.
  EXPECT_THROW(TJsonSchema::Parse("{type: list}"), EJsonSchemaSyntax);
  EXPECT_THROW(TJsonSchema::Parse("{type: map, mapping: {A: {type: str}}"), EJsonSchemaSyntax);
  EXPECT_THROW(TJsonSchema::Parse("{mapping: {}}"), EJsonSchemaSyntax);
}

}  // namespace
}  // namespace tovrane
