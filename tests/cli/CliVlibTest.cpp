// tovrane-cli vlib against the delivered system library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "CliRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each line is tab-separated as id, a group, a description and where the vehicle comes from. 300LA
// has the last field "internal" and the two middle ones empty, while M1600 comes from the system
// library.
TEST(CliVlib, ListsEveryLibrary) {
  const TRun run = RunCli("vlib list");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("300LA\t\t\tinternal\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("M1600(AS/NZS3725)\tRoad design vehicles (AS 5100 / AS/NZS 3725)\t"
                         "M1600 moving traffic load (includes UDL)\tsystem\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("QORAVTR2T\tCompaction equipment\t"), std::string::npos);
}

// show prints labelled fields padded to one column and one table line per axle. An unknown id
// exits 1, and a missing id is a usage error that exits 2.
TEST(CliVlib, ShowsAxlesAndWheels) {
  const TRun run = RunCli("vlib show 'A160(AS/NZS3725)'");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Impact:      As per AS/NZS 3725:2007"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Axles:       1, wheels 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("   1           0      160      1     400     250    2000"), std::string::npos) << run.out;
  EXPECT_NE(RunCli("vlib show 'M1600(AS5100)'").out.find("UDL:         6 kN/m over 3.2 m"), std::string::npos);
  EXPECT_EQ(RunCli("vlib show NOSUCH").status, 1);
  EXPECT_EQ(RunCli("vlib show").status, 2);
}

// Width and height from a PNG file's header (the IHDR chunk, big-endian).
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
  // A PNG file starts with the byte 0x89 and then "PNG", so the name is matched at offset 1. The
  // IHDR width and height sit at bytes 16 and 20, after the 8-byte signature and the chunk's
  // length and type, which is why at least 24 bytes are needed. Anything else gives {0, 0}, which
  // no expected size equals.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  const auto be = [&](std::size_t at) {
    unsigned v = 0;
    // Shifts each byte in, most significant first; the cast to unsigned char keeps bytes of 0x80
    // and above from sign-extending. For example, bytes 00 00 02 58 give 600.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be(16), be(20)};
}

TEST(CliVlib, DrawsTheWheelLayout) {
  // The process id in the name keeps concurrent runs apart. The default drawing is 600 by 300, and
  // --width and --height replace it.
  const std::string out = std::filesystem::temp_directory_path() / ("tovrane-udv-" + std::to_string(::getpid()) + ".png");
  TRun run = RunCli("vlib show 'M1600(AS/NZS3725)' --png '" + out + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(PngSize(tovrane::test::ReadFile(out)), std::make_pair(600u, 300u));
  run = RunCli("vlib show 'M1600(AS/NZS3725)' --png '" + out + "' --width 900 --height 200");
  EXPECT_EQ(PngSize(tovrane::test::ReadFile(out)), std::make_pair(900u, 200u));
  // The file is removed here so that the exists check below shows the refused run wrote nothing.
  std::filesystem::remove(out);
  // A size that would take gigabytes is refused before anything is printed.
  run = RunCli("vlib show 'M1600(AS/NZS3725)' --png '" + out + "' --width 20000 --height 20000");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(out));
  // An unwritable path is a failure with exit 1, not a usage error.
  run = RunCli("vlib show 'M1600(AS/NZS3725)' --png /no/such/folder/x.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
}

TEST(CliVlib, CheckNamesFiguresTheEditorWouldRefuse) {
  // Wheels no one could enter in the library editor (1 to 9999 mm): the
  // check names each and fails, where it passed them before.
  const fs::path dir = fs::temp_directory_path() / ("tovrane-cli-vlib-figures-" + std::to_string(::getpid()));
  // The folder is cleared first so files left by an earlier run with the same id cannot change the
  // result.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "Odd.vlb";
  std::ofstream(file) << R"({"Signature": "VLB300", "TimeStamp": "20260101T000000", "Categories": [],
    "Vehicles": [
      {"Id": "HUGE", "Impact": 1, "Axles": [{"Spacing": 0.0, "Loading": 50.0, "Wheels": [{"Width": 1e308, "Length": 200.0, "Spacing": 0.0}]}]},
      {"Id": "NEG", "Impact": 1, "Axles": [{"Spacing": 0.0, "Loading": 50.0, "Wheels": [{"Width": -5.0, "Length": 200.0, "Spacing": 0.0}]}]},
      {"Id": "FLAT", "Impact": 1, "Axles": [{"Spacing": 0.0, "Loading": 50.0, "Wheels": [{"Width": 0.0, "Length": 200.0, "Spacing": 0.0}]},
                               {"Spacing": 40000.0, "Loading": 50.0, "Wheels": [{"Width": 0.4, "Length": 200.0, "Spacing": 0.0}]}]},
      {"Id": "EDGE", "Impact": 1, "Axles": [{"Spacing": 0.0, "Loading": 50.0, "Wheels": [{"Width": 0.5, "Length": 9999.4, "Spacing": 0.0}]}]},
      {"Id": "NORULE", "Axles": []},
      {"Id": "HARD", "Impact": 4, "ImpactFactor": 1e300, "Axles": []}]})";
  // Any fault found makes the check exit 1.
  const TRun run = RunCli("vlib check '" + file.string() + "'");
  EXPECT_EQ(run.status, 1) << run.Both();
  // Figures too large to print, 1e308 and 1e300, are named as beyond the range instead of by
  // value. FLAT shows that one vehicle can carry several faults, each on its own line.
  for (const char* line : {"vehicle HUGE: axle 1, wheel 1: width B (beyond the range) is outside 1 to 9999 mm\n",
                           "vehicle NEG: axle 1, wheel 1: width B (-5 mm) is outside 1 to 9999 mm\n",
                           "vehicle FLAT: axle 1, wheel 1: width B (0 mm) is outside 1 to 9999 mm\n",
                           "vehicle FLAT: axle 2: spacing from the preceding axle (40000 mm) is outside 0 to 30000 mm\n",
                           "vehicle FLAT: axle 2, wheel 1: width B (0.4 mm) is outside 1 to 9999 mm\n",
                           // No impact rule (code 0) would be a factor of 0; the editor takes 0.10 to 5.00.
                           "vehicle NORULE: impact rule (code 0) is not one of its codes 1 to 4\n",
                           "vehicle HARD: impact factor (beyond the range) is outside 0.10 to 5.00\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  // Figures the editor shows as 1 and 9999 mm are within its range.
  EXPECT_EQ(run.out.find("vehicle EDGE:"), std::string::npos) << run.out;
  // The folder is removed so it does not outlive the test.
  fs::remove_all(dir);
}

TEST(CliVlib, ChecksAFile) {
  const fs::path dir = fs::temp_directory_path() / "tovrane-cli-vlib";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path user = dir / "Mine.vlb";
  // 300LA repeats an internal id, PLATE has no Axles key at all, and TWIN has one wheel whose
  // spacing, 500 mm, is less than its width, 600 mm.
  std::ofstream(user) << R"({"Signature": "VLB300", "TimeStamp": "20260101T000000", "Categories": [],
    "Vehicles": [{"Id": "300LA", "Description": "my train", "Impact": 1, "Axles": []},
      {"Id": "PLATE", "Impact": 1}, {"Id": "TWIN", "Impact": 1, "Axles": [{"Spacing": 0.0, "Loading": 50.0,
        "Wheels": [{"Width": 600.0, "Length": 200.0, "Spacing": 500.0}]}]}]})";
  TRun run = RunCli("vlib check " + user.string());
  // The exit is 0 despite the overlap and the rename, because these are reported without failing
  // the check.
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("JSON library with 3 vehicles and 0 categories"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("vehicle TWIN: wheel contact areas overlap or touch"), std::string::npos) << run.out;
  // A vehicle without axles draws no wheel message.
  EXPECT_EQ(run.out.find("vehicle PLATE: wheel"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("vehicle 300LA is renamed to 300LA1"), std::string::npos) << run.out;

  std::ofstream(dir / "bad.vlb") << "nonsense";
  // Content that is not a library at all fails with the reader's message followed by the file's
  // path.
  run = RunCli("vlib check " + (dir / "bad.vlb").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Invalid file format.: " + (dir / "bad.vlb").string()), std::string::npos) << run.out;

  // A refused file names the key at fault, the type expected and what was found.
  std::ofstream(dir / "integer.vlb") << R"({"Signature": "VLB300", "TimeStamp": "", "Categories": [],
    "Vehicles": [{"Id": "X", "Axles": [{"Spacing": 0.0, "Loading": 140,
        "Wheels": [{"Width": 600.0, "Length": 200.0, "Spacing": 0.0}]}]}]})";
  // 140 has no fraction or exponent, so it is read as an integer and refused where a float is
  // wanted, while 0.0 and 600.0 in the same file pass.
  run = RunCli("vlib check " + (dir / "integer.vlb").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Vehicles[0].Axles[0].Loading: expected a finite number with a fraction or an exponent "
                         "(float), found the integer 140"),
            std::string::npos)
      << run.out;

  // A copy of the delivered library: each vehicle is renamed to the id the
  // library really gave it (the first free one, not the first equal record).
  fs::copy_file(fs::path(TOVRANE_BIN_DIR) / "System.vlb", dir / "Copy.vlb");
  run = RunCli("vlib check " + (dir / "Copy.vlb").string());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("vehicle A160(AS5100) is renamed to A160(AS5100)1:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("vehicle A160(AS/NZS3725) is renamed to A160(AS/NZS3725)1:"), std::string::npos)
      << run.out;

  // A binary library whose NaN was read as 0: a warning, and the work goes on.
  tovrane::test::TPackedWriter nan;
  // The file is written as fixed-width strings, 32-bit integers, doubles and one byte, in the
  // order the binary reader takes them. The single NaN is the field the warnings below name as
  // DOZER's impact factor.
  nan.Str("VLB210", 6).Str("20050301T101500", 15).I32(1);
  nan.Str("DOZER", 20).Str("", 255).I32(4).F64(std::nan("")).U8(0).F64(0.0).F64(0.0).I32(1);
  nan.F64(0.0).F64(300.0).I32(1).F64(600.0).F64(400.0).F64(0.0);
  std::ofstream(dir / "nan.vlb", std::ios::binary) << nan.Bytes();
  // Loading the library for list, show or footprint warns on stderr but exits 0.
  for (const std::string command : {"vlib list --user ", "vlib show DOZER --user ", "footprint DOZER --depth 1 --user "}) {
    run = RunCli(command + (dir / "nan.vlb").string());
    EXPECT_EQ(run.status, 0) << command << run.Both();
    EXPECT_NE(run.err.find("values that were not numbers have been set to 0 (DOZER: Impact factor)"), std::string::npos)
        << command << run.err;
  }
  // The check fails it: no analysis uses the vehicle until it is reviewed.
  run = RunCli("vlib check " + (dir / "nan.vlb").string());
  // The same file exits 1 here, although loading it above succeeded.
  EXPECT_EQ(run.status, 1) << run.Both();
  EXPECT_NE(run.out.find("vehicle DOZER: awaits review"), std::string::npos) << run.out;

  run = RunCli("vlib list --user " + (dir / "missing.vlb").string());
  EXPECT_EQ(run.status, 1);
  // A missing user library fails with exit 1 and is not created by the attempt.
  EXPECT_FALSE(fs::exists(dir / "missing.vlb"));
  run = RunCli("vlib list --user " + user.string());
  // The listing shows the renamed id 300LA1 with the source "user".
  EXPECT_NE(run.out.find("300LA1\t\tmy train\tuser"), std::string::npos) << run.out;
  fs::remove_all(dir);
}

}  // namespace
