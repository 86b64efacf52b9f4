// Library files: the VLB300 JSON form, the binary VLB200 and VLB210 forms
// (fixtures laid out byte by byte in LegacyLibraryFiles.h and below), saving with a backup, and the
// manager's loading, renaming and messages.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "LegacyLibraryFiles.h"
#include "TestSupport.h"
#include "util/Format.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "json/JsonText.h"
#include "vlib/VLibEditing.h"
#include "model/Project.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"
#include "vlib/VLibTable.h"

namespace tovrane {
namespace {

using test::ReadFile;
using test::WriteFile;

namespace fs = std::filesystem;

using TLegacyWriter = test::TPackedWriter;

// Builds a vehicle with two axles, the front one at spacing 0 and the next 1200 further on, each
// with one wheel of the same size, so vehicles made from it differ only in their ids.
TVLibVehicle TwoAxleVehicleFor(const std::string& id) {
  TVLibVehicle v;
  v.SetId(id);
  v.AddAxle(0.0, 120.0).AddWheel(400.0, 250.0, 2000.0);
  v.AddAxle(1200.0, 120.0).AddWheel(400.0, 250.0, 2000.0);
  return v;
}

// Fixture for the file tests: each test works in its own folder from the base fixture, and the
// shared manager is reset before each test, since several tests take it from GetInstance and
// expect no library of an earlier test.
class VLibFileTest : public test::TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    TVLibManager::ResetInstance();
  }
  // Reads a file into a fresh user list and returns it by value; any exception from Load reaches
  // the caller, which is how the failure tests see it.
  TVLibList LoadList(const fs::path& file) {
    TVLibList list(TVLibStorageType::stUser);
    list.SetFileName(file.string());
    list.Load();
    return list;
  }

  // Runs the action and returns the message of the EVLibInvalidFileFormat it throws, or a fixed
  // text when it throws none, so whole messages can be compared with EXPECT_EQ; any other
  // exception escapes and fails the test.
  template <typename F>
  std::string FailureOf(F action) {
    try {
      action();
    } catch (const EVLibInvalidFileFormat& e) {
      return e.what();
    }
    return "no EVLibInvalidFileFormat";
  }

  // A vehicle with every optional field set to a non-default value (impact, impact factor, a
  // uniform load with its width, a category, a rear axle with two different wheels), so a round
  // trip that lost any field shows as inequality.
  static TVLibVehicle Grader() {
    TVLibVehicle v;
    v.SetId("GRADER");
    v.SetDescription("Motor grader, 14 t");
    v.SetImpact(4);
    v.SetImpactFactor(1.25);
    v.SetHasUdl(true);
    v.SetUdlLoad(6.0);
    v.SetUdlWidth(3.2);
    v.SetCategory("Graders");
    v.AddAxle(0.0, 40.0).AddWheel(400.0, 200.0, 2000.0);
    TVLibAxle& rear = v.AddAxle(5800.0, 100.0);
    rear.AddWheel(500.0, 250.0, 2000.0);
    rear.AddWheel(300.0, 200.0, 0.0);
    return v;
  }
};

// Saving writes the JSON form and clears Modified; the timestamp is 15 characters with a 'T' at
// index 8, the same shape as "20050301T101500" read from the binary file below.
TEST_F(VLibFileTest, JsonRoundTrip) {
  TVLibList list(TVLibStorageType::stUser);
  list.AddCategory("Graders");
  list.AddVehicle(Grader());
  // Checks that an empty id and a vehicle with no axles survive the round trip.
  list.AddVehicle(TVLibVehicle());  // empty id, no axles
  list.SetFileName((FFolder / "User.vlb").string());
  list.Save();
  EXPECT_FALSE(list.Modified());
  EXPECT_EQ(list.TimeStamp().size(), 15u);
  EXPECT_EQ(list.TimeStamp()[8], 'T');

  const std::string text = ReadFile(FFolder / "User.vlb");
  // rfind from position 0 tests a prefix: CRLF line ends, a two-space indent, and the signature
  // written before the timestamp.
  EXPECT_EQ(text.rfind("{\r\n  \"Signature\": \"VLB300\",\r\n  \"TimeStamp\": \"", 0), 0u);
  EXPECT_LT(text.find("\"Categories\""), text.find("\"Vehicles\""));
  // Impact is written as an integer, not as a float.
  EXPECT_NE(text.find("\"Impact\": 4,"), std::string::npos);

  const TVLibList back = LoadList(FFolder / "User.vlb");
  EXPECT_EQ(back.TimeStamp(), list.TimeStamp());
  ASSERT_EQ(back.VehicleCount(), 2u);
  // Vehicles are kept sorted by id, so the empty id comes first and index 1 is the grader with
  // every field set.
  EXPECT_EQ(back.Vehicle(1), list.Vehicle(1));
  EXPECT_EQ(back.Categories(), list.Categories());
  EXPECT_FALSE(back.Modified());
}

// Every bad file must throw EVLibInvalidFileFormat whose message is the fixed head, two carriage
// returns and the path, and, where the JSON form gives one, two more carriage returns and the
// reason.
TEST_F(VLibFileTest, FilesThatAreNotLibraries) {
  const fs::path file = FFolder / "bad.vlb";
  const std::string invalid = "Invalid file format.\r\r" + file.string();
  // A JSON document refused by the format names the key at fault, the type
  // expected and what was found.
  struct {
    const char* what;
    std::string content;
    std::string reason;
  } const cases[] = {
      {"JSON with an older signature", R"({"Signature": "VLB210", "Vehicles": [], "Categories": []})", ""},
      {"neither JSON nor binary", "Vehicles: none", ""},
      {"binary with an unknown signature", std::string("\x06" "VLB999", 7) + std::string(40, '\0'), ""},
      {"first byte 6 and nothing more", "\x06VL", ""},
      {"deep nesting", std::string(50000, '[') + std::string(50000, ']'), "expected an object, found an array"},
      {"Vehicles of the wrong type", R"({"Signature": "VLB300", "Vehicles": {}})",
       "Vehicles: expected an array, found an object"},
      {"a vehicle that fails its record", R"({"Signature": "VLB300", "Vehicles": [{"Id": "X", "HasUdl": 1}]})",
       "Vehicles[0].HasUdl: expected true or false (bool), found the integer 1"},
      {"a wheel that fails its record",
       R"({"Signature": "VLB300", "Vehicles": [{"Id": "X", "Axles": [{}, {"Wheels": [{"Width": "wide"}]}]}]})",
       "Vehicles[0].Axles[1].Wheels[0].Width: expected a finite number with a fraction or an exponent (float), "
       "found the string \"wide\""},
      {"a category of the wrong type", R"({"Signature": "VLB300", "Categories": [{"Name": 7}]})",
       "Categories[0].Name: expected a string, found the integer 7"},
      {"an unknown key", R"({"Signature": "VLB300", "Vehicles": [{"Id": "X", "Colour": "red"}]})",
       "Vehicles[0].Colour: a key the format does not have"},
  };
  // A case with an empty reason expects the head and path alone.
  for (const auto& c : cases) {
    WriteFile(file, c.content);
    EXPECT_EQ(FailureOf([&] { LoadList(file); }), c.reason.empty() ? invalid : invalid + "\r\r" + c.reason)
        << c.what;
  }
  // A duplicate id fails the load too.
  WriteFile(file, R"({"Signature": "VLB300", "Vehicles": [{"Id": "X"}, {"Id": "X"}], "Categories": []})");
  // A duplicate id throws another exception type, so it is checked with EXPECT_THROW; FailureOf
  // would let it escape.
  EXPECT_THROW(LoadList(file), EVLibVehicleAlreadyExists);
  EXPECT_THROW(LoadList(FFolder / "missing.vlb"), EVLibFileNotFound);
}

// A VLB210 binary library holds each vehicle with its axles and their wheels.
TEST_F(VLibFileTest, Vlb210IsReadWithItsAxlesAndWheels) {
  const std::string bytes = test::legacy::Vlb210Library();
  WriteFile(FFolder / "old.vlb", bytes);

  const TVLibList list = LoadList(FFolder / "old.vlb");
  EXPECT_EQ(list.TimeStamp(), "20050301T101500");
  ASSERT_EQ(list.VehicleCount(), 2u);
  const TVLibVehicle& roller = list.Vehicle(0);
  EXPECT_EQ(roller.Id(), "ROLLER");
  EXPECT_EQ(roller.NumAxles(), 1u);
  // One axle but no wheel records, so NumWheels is 0.
  EXPECT_EQ(roller.NumWheels(), 0u);
  const TVLibVehicle& scraper = list.Vehicle(1);
  EXPECT_EQ(scraper.Description(), "Scraper 631 élévateur €");  // Windows-1252
  EXPECT_EQ(scraper.Impact(), 4);
  EXPECT_EQ(scraper.ImpactFactor(), 1.4);
  EXPECT_TRUE(scraper.HasUdl());
  EXPECT_EQ(scraper.UdlLoad(), 3.5);
  EXPECT_EQ(scraper.UdlWidth(), 2.5);
  EXPECT_EQ(scraper.Category(), "<none>");
  ASSERT_EQ(scraper.NumAxles(), 2u);
  EXPECT_EQ(scraper.Axle(1).Spacing(), 7500.0);
  EXPECT_EQ(scraper.Axle(1).Loading(), 450.0);
  ASSERT_EQ(scraper.Axle(1).NumWheels(), 2u);
  EXPECT_EQ(scraper.Axle(1).Wheel(1), TVLibWheel(300.0, 200.0, 0.0));
  // WheelsOnAxle gives 3 while the axle holds 2 wheel records, so the two counts are not
  // interchangeable.
  EXPECT_EQ(scraper.Axle(1).WheelsOnAxle(), 3);

  // Cut anywhere, the file fails cleanly.
  const std::string invalidRead = "Stream read error.\r\r" + (FFolder / "cut.vlb").string();
  // Cuts at 7, 20, 33 and so on up to the full length; 7 bytes keep only the length byte and six
  // letters of the signature, and the step of 13 lands cuts at many offsets inside records. Each
  // cut must give the stream read error with the path, never a partial list.
  for (std::size_t size = 7; size < bytes.size(); size += 13) {
    WriteFile(FFolder / "cut.vlb", bytes.substr(0, size));
    EXPECT_EQ(FailureOf([&] { LoadList(FFolder / "cut.vlb"); }), invalidRead) << size;
  }
}

// VLB200 holds vehicles, axles and wheels in separate runs of records, and the reader joins each
// axle to its vehicle by id and each wheel to its axle by number.
TEST_F(VLibFileTest, Vlb200MatchesAxlesAndWheelsByVehicleAndAxleNumber) {
  const std::string bytes = test::legacy::Vlb200Library();
  // 35-byte header, then 295 bytes per vehicle, 45 per axle and 53 per wheel: two vehicles, three
  // axles, four wheels. The sizes fit the writer below, with a one-byte length before each
  // fixed-width string, e.g. header 7 + 16 + 3 × 4 = 35.
  ASSERT_EQ(bytes.size(), 35u + 2 * 295 + 3 * 45 + 4 * 53);
  WriteFile(FFolder / "old.vlb", bytes);

  const TVLibList list = LoadList(FFolder / "old.vlb");
  ASSERT_EQ(list.VehicleCount(), 2u);
  const TVLibVehicle& crane = list.Vehicle(0);
  EXPECT_EQ(crane.Id(), "CRANE");
  EXPECT_EQ(crane.Description(), "Mobile crane");
  EXPECT_EQ(crane.ImpactFactor(), 1.1);
  ASSERT_EQ(crane.NumAxles(), 1u);
  EXPECT_EQ(crane.Axle(0).Wheel(0), TVLibWheel(600.0, 300.0, 2400.0));
  const TVLibVehicle& truck = list.Vehicle(1);
  ASSERT_EQ(truck.NumAxles(), 2u);
  EXPECT_EQ(truck.Axle(0).Loading(), 60.0);
  ASSERT_EQ(truck.Axle(0).NumWheels(), 1u);
  EXPECT_EQ(truck.Axle(0).Wheel(0).Width(), 300.0);
  // The wheels of an axle keep the order of their records in the file.
  ASSERT_EQ(truck.Axle(1).NumWheels(), 2u);  // in file order
  EXPECT_EQ(truck.Axle(1).Wheel(0).Width(), 500.0);
  EXPECT_EQ(truck.Axle(1).Wheel(1).Width(), 250.0);
  EXPECT_FALSE(truck.HasUdl());

  // Even the last byte of the final wheel record missing fails as invalid format.
  WriteFile(FFolder / "cut.vlb", bytes.substr(0, bytes.size() - 1));
  EXPECT_THROW(LoadList(FFolder / "cut.vlb"), EVLibInvalidFileFormat);
}

TEST_F(VLibFileTest, NumbersThatAreNotFiniteAreReplacedAndNamed) {
  // A binary library can hold a NaN or an infinity: each becomes 0, and one
  // warning names every field replaced.
  WriteFile(FFolder / "nan.vlb", test::legacy::Vlb210LibraryWithNaN());
  // The recorder collects the user messages raised while the scope is alive, so the warning can be
  // checked rather than shown.
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  const TVLibList list = LoadList(FFolder / "nan.vlb");
  ASSERT_EQ(list.VehicleCount(), 1u);
  const TVLibVehicle& dozer = list.Vehicle(0);
  EXPECT_EQ(dozer.ImpactFactor(), 0.0);
  EXPECT_EQ(dozer.Axle(0).Wheel(0).Width(), 600.0);
  EXPECT_EQ(dozer.Axle(0).Wheel(1).Width(), 0.0);
  EXPECT_EQ(dozer.Axle(0).Wheel(1).Length(), 400.0);
  EXPECT_EQ(dozer.Axle(0).Wheel(1).Spacing(), 0.0);
  ASSERT_EQ(messages.Texts.size(), 1u);
  // A single message: the path, then each replaced field as "vehicle id: field", then the request
  // to review.
  EXPECT_EQ(messages.Texts[0], (FFolder / "nan.vlb").string() +
                                   ": values that were not numbers have been set to 0 (DOZER: Impact factor, "
                                   "DOZER: Width B of wheel 2 of axle 1, DOZER: Spacing G of wheel 2 of axle 1). "
                                   "Please review these vehicles.");
  // The vehicle awaits review until it is replaced (the editor's OK) or
  // removed, also after its library is saved for another change and read again.
  TVLibList saved = list;
  saved.SetFileName((FFolder / "saved.vlb").string());
  saved.AddVehicle(NewUserVehicle("OTHER"));
  saved.Save();
  TVLibList edited = LoadList(FFolder / "saved.vlb");
  // The mark survives a save and a reload, and applies only to the vehicle that was read with
  // NaNs.
  EXPECT_TRUE(edited.AwaitsReview("DOZER"));
  EXPECT_FALSE(edited.AwaitsReview("OTHER"));
  // Renaming a vehicle carries its mark to the new id.
  edited.RenameVehicle("DOZER", "DOZER2");
  EXPECT_TRUE(edited.AwaitsReview("DOZER2"));
  EXPECT_FALSE(edited.AwaitsReview("DOZER"));
  const TVLibVehicle reviewed = edited.Vehicle(0);
  // Removing the vehicle and adding it again, as the editor's OK does, clears the mark; the next
  // save then writes no "AwaitingReview" key at all.
  edited.RemoveVehicle("DOZER2");
  edited.AddVehicle(reviewed);
  EXPECT_FALSE(edited.AwaitsReview("DOZER2"));
  edited.Save();
  EXPECT_EQ(ReadFile(FFolder / "saved.vlb").find("AwaitingReview"), std::string::npos);
  EXPECT_FALSE(LoadList(FFolder / "saved.vlb").AwaitsReview("DOZER2"));
}

TEST_F(VLibFileTest, HostileLibrariesAreRefusedOrLoadedQuickly) {
  using Clock = std::chrono::steady_clock;
  // VLB200: 5,000 axle records of one vehicle, all numbered 1, and 5,000 wheel
  // records for axle 1 (490 KB): every axle would get every wheel (25 million).
  TLegacyWriter repeated;
  // Header: signature, empty timestamp, one vehicle, 5000 axle records and 5000 wheel records.
  repeated.Str("VLB200", 6).Str("", 15).I32(1).I32(5000).I32(5000);
  // The single vehicle record, which announces 5000 axles.
  repeated.Str("X", 20).U8(0).U8(0).Str("", 255).I32(4).F64(1.0).I32(5000);  // 295 bytes
  for (int i = 0; i < 5000; ++i) repeated.Str("X", 20).I32(1).F64(0.0).F64(10.0).I32(1);  // 45 bytes each
  for (int i = 0; i < 5000; ++i) repeated.Str("X", 20).I32(1).I32(i).F64(100.0).F64(100.0).F64(0.0);  // 53
  WriteFile(FFolder / "repeated.vlb", repeated.Bytes());
  auto start = Clock::now();
  // The 100-axle limit refuses the file before wheels are joined to axles, so the failure comes
  // fast.
  EXPECT_EQ(FailureOf([&] { LoadList(FFolder / "repeated.vlb"); }),
            "Invalid file format.\r\r" + (FFolder / "repeated.vlb").string() +
                "\r\rX: 5000 axles, more than the 100 a vehicle may have");
  // The timing check is skipped in sanitized builds, which run much slower.
  if (!test::Sanitized) {
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  }

  // An axle with more wheel records than any vehicle has.
  TLegacyWriter wheels;
  // One vehicle with one axle that announces 60 wheel records, all numbered for axle 1.
  wheels.Str("VLB200", 6).Str("", 15).I32(1).I32(1).I32(60);
  wheels.Str("Y", 20).U8(0).U8(0).Str("", 255).I32(4).F64(1.0).I32(1);
  wheels.Str("Y", 20).I32(1).F64(0.0).F64(10.0).I32(60);
  for (int i = 0; i < 60; ++i) wheels.Str("Y", 20).I32(1).I32(i).F64(100.0).F64(100.0).F64(0.0);
  WriteFile(FFolder / "wheels.vlb", wheels.Bytes());
  // Only part of the message is checked, so its wording around the count can change.
  EXPECT_NE(FailureOf([&] { LoadList(FFolder / "wheels.vlb"); }).find("Y: an axle with 60 wheel records"),
            std::string::npos);

  // 30,000 vehicles in descending id order are sorted once, not one insert at a time.
  std::string text = R"({"Signature": "VLB300", "Vehicles": [)";
  // Ids V29999 down to V00000; "%05d" pads with zeros so string order equals numeric order.
  for (int i = 29999; i >= 0; --i) {
    text += StrFormat("%s{\"Id\": \"V%05d\"}", i == 29999 ? "" : ", ", i);
  }
  text += "]}";
  WriteFile(FFolder / "descending.vlb", text);
  start = Clock::now();
  const TVLibList list = LoadList(FFolder / "descending.vlb");
  if (!test::Sanitized) {
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  }
  ASSERT_EQ(list.VehicleCount(), 30000u);
  EXPECT_EQ(list.Vehicle(0).Id(), "V00000");
  EXPECT_EQ(list.Vehicle(29999).Id(), "V29999");
  // FindVehicle returns the index in the sorted list, which here equals the number in the id.
  EXPECT_EQ(list.FindVehicle("V12345"), 12345);
}

TEST_F(VLibFileTest, JsonLibrariesAreReadWithinAValueBudget) {
  // The largest vehicle a library may hold (100 axles of 50 wheels, about
  // 20,000 values) is read; a file holding more values outside its vehicles
  // than any library has is refused while it is read, as is a text longer
  // than the editor enters.
  const auto wheel = TJson{{"Width", 0.5}, {"Length", 0.2}, {"Spacing", 0.3}};
  TJson axle = {{"Spacing", 1.5}, {"Loading", 10.5}, {"Wheels", TJson::array()}};
  for (int i = 0; i < 50; ++i) axle["Wheels"].push_back(wheel);
  TJson vehicle = {{"Id", "BIG"}, {"Description", std::string(255, 'x')}, {"Axles", TJson::array()}};
  for (int i = 0; i < 100; ++i) vehicle["Axles"].push_back(axle);
  TJson root = {{"Signature", "VLB300"}, {"Vehicles", TJson::array({vehicle})}};
  // WriteJsonText serialises the built document for the reader to parse.
  WriteFile(FFolder / "largest.vlb", WriteJsonText(root));
  const TVLibList largest = LoadList(FFolder / "largest.vlb");
  ASSERT_EQ(largest.VehicleCount(), 1u);
  EXPECT_EQ(largest.Vehicle(0).NumAxles(), 100u);

  struct TCase {
    const char* name;
    std::string text;
    std::string reason;
  };
  // 200,000 values in a key outside the vehicles, twice the 100000 budget the message names.
  std::string junk = R"({"Signature": "VLB300", "Vehicles": [], "Junk": [)";
  for (int i = 0; i < 200000; ++i) junk += i == 0 ? "0" : ",0";
  junk += "]}";
  // Makes a one-vehicle library text whose only varying part is the description.
  const auto withDescription = [&](const std::string& description) {
    TJson v = {{"Signature", "VLB300"}, {"Vehicles", TJson::array({{{"Id", "D"}, {"Description", description}}})}};
    return WriteJsonText(v);
  };
  // An id of 256 characters is refused outright, unlike an overlong description, which is cut.
  const TCase cases[] = {
      {"junk", junk, "more than the 100000 values any vehicle, or the rest of a library, holds"},
      {"id", WriteJsonText(TJson{{"Signature", "VLB300"}, {"Vehicles", TJson::array({{{"Id", std::string(256, 'I')}}})}}),
       "vehicle 1: an id longer than the 255 characters"},
      // A signature other than the JSON library's, whatever the order of its keys.
      {"signature", R"({"Vehicles": [{"Id": "A"}], "Signature": "VLB210"})", ""},
  };
  // Each case must fail with the head and path at the start; an empty reason is found in any
  // message, so the signature case checks only the head.
  for (const TCase& c : cases) {
    const fs::path file = FFolder / (std::string(c.name) + ".vlb");
    WriteFile(file, c.text);
    const std::string failure = FailureOf([&] { LoadList(file); });
    EXPECT_EQ(failure.rfind("Invalid file format.\r\r" + file.string(), 0), 0u) << c.name << ": " << failure;
    EXPECT_NE(failure.find(c.reason), std::string::npos) << c.name << ": " << failure;
  }
  // 255 characters of two bytes each are 255 characters.
  WriteFile(FFolder / "accented.vlb", withDescription([] {
              std::string text;
              for (int i = 0; i < 255; ++i) text += "\xC3\xA9";
              return text;
            }()));
  EXPECT_EQ(LoadList(FFolder / "accented.vlb").Vehicle(0).Description().size(), 510u);
  // A longer description (an earlier editor took any length) is cut, not the library refused.
  WriteFile(FFolder / "longer.vlb", withDescription(std::string(300, 'x')));
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  EXPECT_EQ(LoadList(FFolder / "longer.vlb").Vehicle(0).Description(), std::string(255, 'x'));
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], (FFolder / "longer.vlb").string() +
                                   ": texts longer than 255 characters have been cut: D (description). Please review "
                                   "these vehicles.");
}

TEST_F(VLibFileTest, HugeCountsFailAtOnce) {
  TLegacyWriter vlb210;
  // A VLB210 header claiming 2^31 - 1 vehicles with nothing after it must fail on the count rather
  // than on reading.
  vlb210.Str("VLB210", 6).Str("", 15).I32(0x7FFFFFFF);
  WriteFile(FFolder / "a.vlb", vlb210.Bytes());
  EXPECT_THROW(LoadList(FFolder / "a.vlb"), EVLibInvalidFileFormat);

  TLegacyWriter vlb200;
  // Both VLB200 counts huge, after one zeroed 295-byte vehicle record.
  vlb200.Str("VLB200", 6).Str("", 15).I32(1).I32(0x7FFFFFFF).I32(0x7FFFFFFF);
  WriteFile(FFolder / "b.vlb", vlb200.Bytes() + std::string(295, '\0'));
  EXPECT_THROW(LoadList(FFolder / "b.vlb"), EVLibInvalidFileFormat);

  TLegacyWriter axles;  // a vehicle announcing 2^31 - 1 axles
  axles.Str("VLB210", 6).Str("", 15).I32(1);
  axles.Str("X", 20).Str("", 255).I32(1).F64(1.0).U8(0).F64(0.0).F64(0.0).I32(0x7FFFFFFF);
  WriteFile(FFolder / "c.vlb", axles.Bytes());
  EXPECT_THROW(LoadList(FFolder / "c.vlb"), EVLibInvalidFileFormat);
}

// Each save keeps the previous file as User.bak beside User.vlb.
TEST_F(VLibFileTest, SavingKeepsOneBackup) {
  TVLibList list(TVLibStorageType::stUser);
  list.SetFileName((FFolder / "User.vlb").string());
  list.AddVehicle(Grader());
  list.Save();
  const std::string first = ReadFile(FFolder / "User.vlb");
  list.RemoveVehicle("GRADER");
  list.Save();
  // The second save moved the first file to the backup unchanged.
  EXPECT_EQ(ReadFile(FFolder / "User.bak"), first);
  list.AddCategory("Graders");
  list.Save();
  // Counts every entry in the folder; a temporary file left by a save would make more than two.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(FFolder)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);  // User.vlb and User.bak, no temporary files
  // After the third save the backup is the second file, which had no vehicle, so only one backup
  // is kept.
  EXPECT_EQ(LoadList(FFolder / "User.bak").VehicleCount(), 0u);

  // A backup that cannot be replaced (a folder) stops the save and keeps the
  // file and the folder as they were, with no temporary file left.
  fs::remove(FFolder / "User.bak");
  // A folder with something inside takes the backup's name, so it cannot be replaced.
  fs::create_directories(FFolder / "User.bak" / "inside");
  const std::string before = ReadFile(FFolder / "User.vlb");
  list.AddCategory("Rollers");
  // The save throws and leaves the list modified, so the change is not lost.
  EXPECT_THROW(list.Save(), EVLibFileSaveFailed);
  EXPECT_TRUE(list.Modified());
  EXPECT_EQ(ReadFile(FFolder / "User.vlb"), before);
  EXPECT_TRUE(fs::is_directory(FFolder / "User.bak" / "inside"));
  files = 0;
  for (const auto& entry : fs::directory_iterator(FFolder)) {
    EXPECT_NE(entry.path().extension(), ".tmp");
    ++files;
  }
  EXPECT_EQ(files, 2);
}

// Loading a user library that does not exist writes a new empty VLB300 file.
TEST_F(VLibFileTest, ManagerCreatesAMissingUserLibrary) {
  TVLibManager& m = TVLibManager::GetInstance();
  const fs::path user = FFolder / "User.vlb";
  m.LoadUserLibrary(user.string());
  EXPECT_TRUE(m.UserLibraryLoaded());
  const TJson created = TJson::parse(ReadFile(user));
  EXPECT_EQ(created["Signature"], "VLB300");
  EXPECT_TRUE(created["Vehicles"].empty());
  EXPECT_TRUE(created["Categories"].empty());
  // SaveUserLibrary returns true when there is nothing to write.
  EXPECT_TRUE(m.SaveUserLibrary(user.string()));  // nothing changed: nothing written
}

TEST_F(VLibFileTest, AUserLibraryThatCannotBeCreatedLeavesTheDeliveredOne) {
  // Its folder is gone: the program starts with the delivered vehicles and
  // says which library could not be made (it used to end on an exception).
  TVLibManager& m = TVLibManager::GetInstance();
  m.LoadSystemLibrary();
  const fs::path user = FFolder / "gone" / "User.vlb";
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  // The load reports the failure as one message instead of throwing, and no user library is
  // loaded.
  ASSERT_NO_THROW(m.LoadUserLibrary(user.string()));
  EXPECT_FALSE(m.UserLibraryLoaded());
  EXPECT_FALSE(fs::exists(user));
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0].rfind("The user vehicle library could not be created.\r\r" + user.string(), 0), 0u)
      << messages.Texts[0];
  // DOZER18T, a vehicle of the delivered library, is still found.
  EXPECT_NE(m.GetVehicleDetails("DOZER18T"), nullptr);
}

// A user library that fails to load must stay as it was on disk.
TEST_F(VLibFileTest, AnUnreadableUserLibraryIsNeverOverwritten) {
  TVLibManager& m = TVLibManager::GetInstance();
  const fs::path user = FFolder / "User.vlb";
  WriteFile(user, "not a library");
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  m.LoadUserLibrary(user.string());
  EXPECT_FALSE(m.UserLibraryLoaded());
  ASSERT_EQ(messages.Texts.size(), 1u);
  // The message nests the load failure's own text after the path.
  EXPECT_EQ(messages.Texts[0], "The user vehicle library failed to load.\r\r" + user.string() +
                                   "\r\rInvalid file format.\r\r" + user.string());
  TVLibVehicle v = Grader();
  v.SetStorageType(TVLibStorageType::stUser);
  m.AddVehicle(v);
  // Vehicles can still be added and the save reports success, yet the unreadable file is left as
  // it was.
  EXPECT_TRUE(m.SaveUserLibrary(user.string()));
  EXPECT_EQ(ReadFile(user), "not a library");
}

TEST_F(VLibFileTest, ClashingIdsAreRenamed) {
  TVLibList file(TVLibStorageType::stUser);
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  for (const std::string& id : {std::string("300LA"), std::string("300LA1"), std::string("UDP"), twenty}) {
    file.AddVehicle(TwoAxleVehicleFor(id));
  }
  file.AddCategory("<none>");
  file.AddCategory("Mine");
  file.SetFileName((FFolder / "User.vlb").string());
  file.Save();

  TVLibList system(TVLibStorageType::stSystem);
  system.AddVehicle(TwoAxleVehicleFor(twenty));
  system.AddVehicle(TwoAxleVehicleFor("M220"));
  system.AddCategory("<none>");
  system.AddCategory("Mine");
  system.SetFileName((FFolder / "System.vlb").string());
  system.Save();

  TVLibManager& m = TVLibManager::GetInstance();
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  // The system library is loaded first, so user ids are checked against system ones as well as
  // built-in ones.
  m.LoadSystemLibrary(FFolder / "System.vlb");
  m.LoadUserLibrary((FFolder / "User.vlb").string());
  // Renaming and dropping raise no message.
  EXPECT_TRUE(messages.Texts.empty());
  // A system id that is built in takes the next free number.
  EXPECT_NE(m.SystemList().FindVehicle("M2201"), -1);
  EXPECT_EQ(m.SystemList().FindCategory("<none>"), -1);  // dropped
  // User ids: 300LA -> 300LA2 (300LA1 is taken), UDP -> UDP1, and a
  // 20-character id clashing with a system id is cut to 19 characters.
  const TVLibList& user = m.UserList();
  EXPECT_NE(user.FindVehicle("300LA1"), -1);
  EXPECT_NE(user.FindVehicle("300LA2"), -1);
  EXPECT_NE(user.FindVehicle("UDP1"), -1);
  // The 20-character id is cut to 19 and given "1", keeping it within 20 characters.
  EXPECT_NE(user.FindVehicle("ABCDEFGHIJKLMNOPQRS1"), -1);
  EXPECT_EQ(user.FindVehicle("300LA"), -1);
  // Renames mark the user list modified, so it is written at the next save.
  EXPECT_TRUE(user.Modified());
  EXPECT_EQ(user.CategoryCount(), 0u);  // "<none>" is built in, "Mine" is a system category
  std::vector<std::string> categories;
  m.PopulateCategoryList(categories);
  EXPECT_EQ(categories, (std::vector<std::string>{"<none>", "Mine"}));
  // Two system and four user vehicles; the built-in ones are not listed by Vehicles.
  EXPECT_EQ(m.Vehicles().size(), 6u);
  EXPECT_TRUE(std::is_sorted(m.Vehicles().begin(), m.Vehicles().end()));
}

TEST_F(VLibFileTest, ManagerOperationsAndTheirMessages) {
  TVLibManager& m = TVLibManager::GetInstance();
  // Built-in vehicles are found with no library loaded.
  EXPECT_NE(m.GetVehicleDetails("300LA"), nullptr);
  EXPECT_EQ(m.GetVehicleDetails("300LA")->NumAxles(), 13u);
  EXPECT_EQ(m.GetVehicleDetails("M220")->NumAxles(), 20u);
  EXPECT_EQ(m.GetVehicleDetails("M270")->Axle(19).Loading(), 338.0);
  EXPECT_EQ(m.GetVehicleDetails("M250")->Axle(5).Loading(), 163.0);
  EXPECT_EQ(m.GetVehicleDetails("300LA")->Axle(0).Wheel(0), TVLibWheel(2440.0, 1000.0, 0.0));
  EXPECT_TRUE(m.IsReservedVehicleId("UDP"));
  EXPECT_TRUE(m.IsReservedVehicleId("QORAVPL"));
  // Reserved vehicle ids are matched with their letter case, unlike category names.
  EXPECT_FALSE(m.IsReservedVehicleId("udp"));
  EXPECT_TRUE(m.IsReservedCategoryName("<none>"));

  // The action must throw an EVLibException with exactly this message; returning normally is a
  // failure.
  auto expect = [](auto action, const char* message) {
    try {
      action();
      ADD_FAILURE() << message;
    } catch (const EVLibException& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  };
  TVLibVehicle internal = Grader();
  // The vehicle's storage type is left at its default, which the manager refuses.
  expect([&] { m.AddVehicle(internal); }, "Cannot add a vehicle to the internal list.");
  TVLibVehicle duplicate = Grader();
  duplicate.SetId("M220");
  duplicate.SetStorageType(TVLibStorageType::stUser);
  expect([&] { m.AddVehicle(duplicate); }, "Cannot add a duplicate vehicle.");
  // A built-in vehicle cannot be removed.
  expect([&] { m.RemoveVehicle(*m.GetVehicleDetails("M220")); }, "Cannot remove a vehicle from the internal list.");
  TVLibVehicle user = Grader();
  user.SetStorageType(TVLibStorageType::stUser);
  // Removing a user vehicle that was never added throws.
  expect([&] { m.RemoveVehicle(user); }, "Cannot delete a nonexistant vehicle.");
  m.AddVehicle(user);
  EXPECT_EQ(m.Vehicles(), (std::vector<std::string>{"GRADER"}));

  TVLibCategory graders("Graders");
  expect([&] { m.AddCategory(graders); }, "Cannot add a category to the internal list.");
  graders.SetStorageType(TVLibStorageType::stUser);
  m.AddCategory(graders);
  expect([&] { m.AddCategory(graders); }, "Cannot add a duplicate category.");
  expect([&] { m.RemoveCategory(TVLibCategory("Scrapers")); }, "Cannot delete a nonexistant category.");
  expect([&] { m.RemoveCategory(*m.GetCategoryDetails("<none>")); },
         "Cannot remove a category from the internal list.");
  EXPECT_TRUE(m.RemoveCategory(graders));  // the grader moves to "<none>"
  EXPECT_EQ(m.GetVehicleDetails("GRADER")->Category(), "<none>");
  EXPECT_TRUE(m.Categories().empty());
  m.RemoveVehicle(*m.GetVehicleDetails("GRADER"));
  EXPECT_TRUE(m.Vehicles().empty());
}

// Loads the System.vlb found beside the test program.
TEST_F(VLibFileTest, TheDeliveredSystemLibrary) {
  TVLibManager& m = TVLibManager::GetInstance();
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  m.LoadSystemLibrary();  // System.vlb beside the test program
  EXPECT_TRUE(m.SystemLibraryLoaded());
  EXPECT_TRUE(messages.Texts.empty());
  // A clean delivered library needs no rename or drop, so it stays unmodified.
  EXPECT_FALSE(m.SystemList().Modified());  // nothing renamed or dropped

  const TProject project;
  // Every standard vehicle of a project must be in the system list with at least one axle.
  for (const auto& standard : project.StandardVehicles()) {
    const TVLibVehicle* v = m.GetVehicleDetails(standard.Id());
    ASSERT_NE(v, nullptr) << standard.Id();
    EXPECT_EQ(v->StorageType(), TVLibStorageType::stSystem) << standard.Id();
    EXPECT_GT(v->NumAxles(), 0u) << standard.Id();
  }
  for (const char* id : {"HO-ALT", "QORARAM", "QORAVPL", "QORAVTR2T"}) {
    EXPECT_NE(m.GetVehicleDetails(id), nullptr) << id;
  }
  EXPECT_TRUE(m.GetVehicleDetails("M1600(AS/NZS3725)")->HasUdl());
  EXPECT_EQ(m.GetVehicleDetails("M1600(AS/NZS3725)")->WheelsOnVehicle(), 24);
  for (const auto& v : m.SystemList().Vehicles()) {
    // FindCategory returns -1 when absent, so every vehicle's category must be a category of the
    // system list.
    EXPECT_GE(m.SystemList().FindCategory(v.Category()), 0) << v.Id();
  }

  // The delivered file is what its table gives.
  TVLibList fromTable(TVLibStorageType::stSystem);
  // Rebuilds the list from the text table in the source tree; it must match the loaded file
  // vehicle for vehicle and category for category.
  ReadVehicleTable(ReadFile(TOVRANE_SOURCE_DIR "/resources/vehicles/system-vehicles.txt"), fromTable);
  EXPECT_EQ(fromTable.Vehicles(), m.SystemList().Vehicles());
  EXPECT_EQ(fromTable.Categories(), m.SystemList().Categories());
}

TEST_F(VLibFileTest, BrokenSystemLibraryIsReported) {
  // A file that is neither JSON nor binary.
  WriteFile(FFolder / "System.vlb", "garbage");
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  TVLibManager& m = TVLibManager::GetInstance();
  m.LoadSystemLibrary(FFolder / "System.vlb");
  EXPECT_FALSE(m.SystemLibraryLoaded());
  // After the failure the system list holds no vehicles.
  EXPECT_EQ(m.SystemList().VehicleCount(), 0u);
  ASSERT_EQ(messages.Texts.size(), 1u);
  const std::string system = (FFolder / "System.vlb").string();
  EXPECT_EQ(messages.Texts[0],
            "The built-in vehicle library failed to load.\r\r" + system + "\r\rInvalid file format.\r\r" + system);
}

}  // namespace
}  // namespace tovrane
