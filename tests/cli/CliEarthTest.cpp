// Runs the built tovrane-cli as an engineer would and reads what it prints.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CliRun.h"

namespace {

// Returns the first number written as "key": value, with exactly one space after the colon. The
// closing quote in the pattern keeps "Wg" from matching "WgTrench". When the key is absent it
// records a non-fatal failure and returns 0.0, so the test goes on and the expectation that
// follows reports its own mismatch.
double JsonNumber(const std::string& json, const std::string& key) {
  const std::regex pattern("\"" + key + "\": ([-0-9.eE+]+)");
  std::smatch m;
  if (!std::regex_search(json, m, pattern)) {
    ADD_FAILURE() << "no number for " << key << " in " << json;
    return 0.0;
  }
  return std::stod(m[1]);
}

TEST(CliEarth, PrintsTheEarthLoadAsJson) {
  // Narrow trench, H = 5: WgTrench = 1.6^2 x 20 x 2.259856 = 115.7047 governs.
  const TRun run = RunCli("earth --condition 1 --od 1372 --width 1.6 --fill 5 --density 20 --ku 0.11");
  ASSERT_EQ(run.status, 0) << run.out;
  // Wg equals WgTrench here because the trench load governs, which the TrenchControlling flag
  // below confirms.
  EXPECT_NEAR(JsonNumber(run.out, "Wg"), 115.70465094494469, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "WgTrench"), 115.70465094494469, 1e-9);
  EXPECT_NEAR(JsonNumber(run.out, "Ct"), 2.2598564637684504, 1e-12);
  EXPECT_EQ(JsonNumber(run.out, "Cn"), 0.0);
  EXPECT_NE(run.out.find("\"TrenchControlling\": true"), std::string::npos) << run.out;
  // Keys in the documented order.
  const std::string order[] = {"Wg", "WgTrench", "WgEmbank", "Ct", "Cde", "Cc", "He", "Cdn", "Cn",
                               "TrenchControlling"};
  // Each search starts where the previous key was found, so a key printed before the one listed
  // ahead of it is not found and fails the assertion. Searching with the quotes included keeps
  // "Wg" and "WgTrench" apart.
  std::size_t at = 0;
  for (const auto& key : order) {
    const std::size_t found = run.out.find("\"" + key + "\"", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
}

TEST(CliEarth, JackingAndNegativeProjectionOptions) {
  // Ct = 2.017372, Wg = 1.5^2 x 20 x Ct - 2 x 5 x 1.5 x Ct = 60.5212.
  TRun run = RunCli("earth --condition 6 --od 1372 --width 1.5 --fill 4 --density 20 --ku 0.11 --cohesion 5");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NEAR(JsonNumber(run.out, "Wg"), 60.52116472214429, 1e-9);

  // Rock, p = 0.99 -> p' = 0.5: Cn = 0.61 x 3 / 1.829 + 0.23.
  run = RunCli("earth --condition 5 --od 1372 --width=1.829 --fill 3 --density 20 --ku 0.11 --foundation 2 --ratio 0.99");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NEAR(JsonNumber(run.out, "Cn"), 1.2305467468562057, 1e-12);

  // Two barrels take the embankment load of one barrel: 64.7012 at H = 2.
  run = RunCli("earth --condition 1 --od 1372 --width 1.829 --fill 2 --density 20 --ku 0.11 --barrels 2");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NEAR(JsonNumber(run.out, "Wg"), 64.70124970829505, 1e-9);
  // With two barrels the trench load is reported as exactly zero, so Wg is the embankment figure
  // alone.
  EXPECT_EQ(JsonNumber(run.out, "WgTrench"), 0.0);
}

TEST(CliEarth, UsageErrorsNameTheOption) {
  // Each case pairs a command line with the option its error message must name. Status 2 is a
  // usage error. The cases are: no condition, a width that is not a number, a diameter of 13.5,
  // condition 9, a Ku of zero, --ku with no value, and an unknown option.
  struct {
    const char* args;
    const char* mentions;
  } const cases[] = {
      {"earth --od 1372 --width 1.6 --fill 5 --density 20 --ku 0.11", "--condition"},
      {"earth --condition 1 --od 1372 --width wide --fill 5 --density 20 --ku 0.11", "--width"},
      {"earth --condition 1 --od 13.5 --width 1.6 --fill 5 --density 20 --ku 0.11", "--od"},
      {"earth --condition 9 --od 1372 --width 1.6 --fill 5 --density 20 --ku 0.11", "--condition"},
      {"earth --condition 1 --od 1372 --width 1.6 --fill 5 --density 20 --ku 0", "--ku"},
      {"earth --condition 1 --od 1372 --width 1.6 --fill 5 --density 20 --ku", "--ku"},
      {"earth --condition 1 --od 1372 --width 1.6 --fill 5 --density 20 --ku 0.11 --colour red", "--colour"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.args << "\n" << run.err;
  }
  // An unknown command is a usage error as well.
  EXPECT_EQ(RunCli("frobnicate").status, 2);
}

TEST(CliEarth, HelpExplainsEveryOption) {
  const TRun run = RunCli("earth --help");
  ASSERT_EQ(run.status, 0);
  // The help for earth must name every option the tests above use.
  for (const char* option : {"--condition", "--od", "--width", "--fill", "--density", "--ku", "--cohesion",
                             "--foundation", "--ratio", "--barrels"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(run.out.find("kN/m3"), std::string::npos);
  EXPECT_EQ(RunCli("--help").status, 0);
}

}  // namespace
