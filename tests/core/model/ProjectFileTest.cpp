// Saving and opening project files: text form, round trip, validation,
// hostile input and the failure codes of both directions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TestSupport.h"

#include <fstream>
#include <sstream>

#include "json/JsonText.h"
#include "model/Project.h"
#include "model/StoredLimits.h"
#include "util/CommaText.h"
#include "util/FileUtils.h"

namespace tovrane {
namespace {

using test::ReadFile;
using test::WriteFile;

namespace fs = std::filesystem;

// Save and Open take a callback that receives a number of milliseconds (see OpenFailures). This
// one returns at once, so retries run without pausing.
void NoWait(int) {}



// The fixture's FFolder is a folder of the test's own, so every file written here lands there.
class ProjectFileTest : public test::TFolderTest {
 protected:
  // A project with something in every part: details, settings, vehicles,
  // results, non-ASCII text.
  static TProject Sample() {
    TProject p;
    p.New();
    p.Details().SetJobNumber("J-042");
    // Macrons and embedded double quotes: the writer must escape both, and the reader must give
    // back the same bytes.
    p.Details().SetClient("Ngāti Whātua \"Ōrākei\"");
    // Carriage return, line feed, tab, slash and backslash are the characters JSON treats
    // specially. The round trip shows each survives.
    p.Details().SetNotes("Line one\r\nLine two\ttabbed / slashed \\ back");
    p.AddDesign("Design01");
    p.AddDesign("Größe 😀");
    // Doubles of up to 15 significant digits read back exactly.
    p.Design(1).Data().SetBarrelSpacing(228.667);
    TDesign& d = p.Design(0);
    d.Data().SetStatus(DesignStatus::Checked);
    d.Data().SetBarrelSpacing(228.667);
    d.Data().SetSoilKu(0.1924);
    d.Data().SetControllingLoads("earth + M1600(AS/NZS3725)");
    // A negative value, to show the sign is kept.
    d.Data().SetOverStress(-1);
    d.Data().SetReserveCapacity(12);
    // A value small enough that the writer needs an exponent to keep it exact.
    d.Data().SetTestCrackLoad(1.0e-5);
    TConstructionVehicle c;
    c.SetId("Scraper");
    // Two fill ranges. TextsAndListsBeyondWhatTheProgramEntersAreCutOnOpening later adds thousands
    // more and expects these two to survive the cut.
    c.AddFillRange(0.6, 1.75);
    c.AddFillRange(2.0, 20.0);
    d.AddConstructionVehicle(c);
    TEarthLoad e;
    e.SetWg(64.7012497082951);
    e.SetHe(2.0);
    d.AddEarthLoad(e);
    TLiveLoad l;
    l.SetLcType(16);
    l.SetImpact(1.3);
    l.WheelData().SetQ(48.2);
    l.NzLaneLoading().SetLlw(3.1);
    d.AddLiveLoad(l);
    TLoadCase lc;
    lc.SetLcType(2);
    lc.SetTovrane(3);
    d.AddLoadCase(lc);
    // Quantities are numbered by zone from 1 to 6, so this sets the first and the last zone.
    d.Quantities(1).SetDepth(0.1);
    d.Quantities(6).SetLoose(0.375);
    return p;
  }
};

TEST_F(ProjectFileTest, RoundTripGivesTheSameFileAndValues) {
  TProject original = Sample();
  const fs::path first = FFolder / "first.ppr";
  const fs::path second = FFolder / "second.ppr";
  ASSERT_EQ(original.Save(first, NoWait), ProjectResult::Ok);
  // Saving stamps the modification date in memory too, before the comparison below, so the
  // reopened details must match it.
  EXPECT_EQ(original.Details().ModifiedOn(), TProject::TodayStamp());

  TProject reopened;
  ASSERT_EQ(reopened.Open(first, NoWait), ProjectResult::Ok);
  EXPECT_EQ(reopened.Details(), original.Details());
  EXPECT_EQ(reopened.Settings(), original.Settings());
  ASSERT_EQ(reopened.NumDesigns(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(reopened.Design(i), original.Design(i)) << i;
  }
  EXPECT_EQ(reopened.Design(1).Data().Name(), "Größe 😀");
  // Saving the reopened project must give the same bytes as the first save. That shows the reader
  // keeps every value and the writer is deterministic.
  ASSERT_EQ(reopened.Save(second, NoWait), ProjectResult::Ok);
  EXPECT_EQ(ReadFile(first), ReadFile(second));

  const std::string text = ReadFile(first);
  // Both checks demand 7-bit text: the search catches two sample high bytes, and the loop stops at
  // the first byte of 128 or more.
  EXPECT_EQ(text.find_first_of(std::string("\x80\xFF", 2)), std::string::npos);  // 7-bit only
  for (unsigned char ch : text) {
    ASSERT_LT(ch, 128);
  }
  EXPECT_NE(text.find(R"("Name": "Gr\u00f6\u00dfe \ud83d\ude00")"), std::string::npos);
  // Designs is the first key, lines end in CR LF and the indent is two spaces. Later tests rely on
  // this layout when they edit the text.
  EXPECT_EQ(text.rfind("{\r\n  \"Designs\": [\r\n", 0), 0u);
  // Signature is the last key, and the file ends with a CR LF after the closing brace.
  EXPECT_NE(text.find("\"Signature\": \"PPR302\"\r\n}\r\n"), std::string::npos);
}

TEST_F(ProjectFileTest, DesignsKeepTheFileOrder) {
  TProject p = Sample();
  TJson root = p.SaveToJson();
  // Swapping the two records in the tree gives a file whose designs are out of the sorted order
  // that AddDesign keeps.
  std::swap(root["Designs"][0], root["Designs"][1]);
  WriteFile(FFolder / "unsorted.ppr", WriteJsonText(root));
  TProject reopened;
  ASSERT_EQ(reopened.Open(FFolder / "unsorted.ppr", NoWait), ProjectResult::Ok);
  EXPECT_EQ(reopened.Design(0).Data().Name(), "Größe 😀");
  EXPECT_EQ(reopened.Design(1).Data().Name(), "Design01");
  // Every design is still found, sorted or not.
  EXPECT_EQ(reopened.FindDesign("Design01"), 1);
  EXPECT_EQ(reopened.FindDesign("Größe 😀"), 0);
}

TEST_F(ProjectFileTest, DocumentsThatAreNotProjectsLeaveTheProjectAlone) {
  const TJson valid = Sample().SaveToJson();
  // A reason left empty matches any message, because find("") returns 0. Such cases check only the
  // result code and that the project was left as it was.
  struct {
    const char* what;
    std::string text;
    const char* reason = "";  // what the refusal must name
  } cases[] = {
      {"extra key in a design record", "", "Designs[0].Data.Colour: a key the format does not have"},
      {"integer where a float is required", "",
       "Designs[0].Data.SoilDensity: expected a finite number with a fraction or an exponent (float), found the "
       "integer 20"},
      {"float where an integer is required", "",
       "Settings.Data.SupportType: expected an integer (int) within 32 bits, found the number 3.0"},
      {"old signature in JSON", "", "Signature: \"KRD220\""},
      {"unknown signature", "", "Signature: \"PPR999\""},
      {"settings without their record", "", "Settings: missing Data"},
      {"five quantity zones", "", "Designs[1]: Quantities needs 6 values"},
      {"top level is an array", "[]"},
      {"empty file", ""},
      {"truncated file", WriteJsonText(valid).substr(0, 2000)},
      {"text", "Not a project at all"},
      {"one byte", "\x06"},
      {"binary with an unknown signature", std::string("\x06" "KRD999", 7) + std::string(100, '\0')},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
      {"number beyond double range", "", "not well-formed JSON, or a number in it lies outside the range"},
      {"integer beyond 64 bits", ""},
      {"NUL byte inside a string", ""},
      {"invalid UTF-8 inside a string", ""},
      {"a design that is not a record", "", "Designs[1]: expected an object, found"},
      {"more designs than a project may hold", "", "Designs: more than the 100000 designs a project may hold"},
      {"a key of a megabyte", "", "a key the format does not have"},
      // Found by the fuzzer: a parse error between two designs, where no design is being built.
      {"a control character between designs", "{\r\"Designs\": [  \"\xC5\x9E\x1A\":75", "not well-formed JSON"},
      // A damaged end is not passed over, even behind a NUL byte.
      {"a NUL byte and more after the document", WriteJsonText(valid) + std::string("\0junk", 5), "not well-formed JSON"},
  };
  // Cases with an empty text are filled in below by their index in the list. Adding or reordering
  // a case means renumbering these lines.
  TJson j = valid;
  j["Designs"][0]["Data"]["Colour"] = "red";
  cases[0].text = WriteJsonText(j);
  j = valid;
  // The writer spells this value 20.0; the bare integer 20 must be refused as a float field.
  j["Designs"][0]["Data"]["SoilDensity"] = 20;
  cases[1].text = WriteJsonText(j);
  j = valid;
  // The reverse case: 3.0 in an integer field is refused even though its value is whole.
  j["Settings"]["Data"]["SupportType"] = 3.0;
  cases[2].text = WriteJsonText(j);
  j = valid;
  j["Signature"] = "KRD220";
  cases[3].text = WriteJsonText(j);
  j = valid;
  j["Signature"] = "PPR999";
  cases[4].text = WriteJsonText(j);
  j = valid;
  j["Settings"].erase("Data");
  cases[5].text = WriteJsonText(j);
  j = valid;
  // Erasing element 5 leaves five of the six zone values.
  j["Designs"][1]["Quantities"].erase(5);
  cases[6].text = WriteJsonText(j);
  std::string text = WriteJsonText(valid);
  // The edits below search for the writer's exact spelling of the density. If that spelling
  // changes, find returns npos and replace throws out_of_range.
  const std::string density = "\"SoilDensity\": 20.0";
  std::string big = text;
  // 1e400 is larger than any double.
  big.replace(big.find(density), density.size(), "\"SoilDensity\": 1e400");
  cases[14].text = big;
  big = text;
  // A 30-digit integer, far beyond the 64-bit range.
  big.replace(big.find(density), density.size(), "\"SoilDensity\": 123456789012345678901234567890");
  cases[15].text = big;
  big = text;
  // A raw NUL byte, not an escape, in place of the 0 of J-042. The explicit length 5 keeps the NUL
  // in the string.
  big.replace(big.find("J-042"), 5, std::string("J-\0" "42", 5));
  cases[16].text = big;
  big = text;
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte.
  big.replace(big.find("J-042"), 5, "J-\xC3\x28" "2");
  cases[17].text = big;
  j = valid;
  j["Designs"][1] = 5;
  cases[18].text = WriteJsonText(j);
  j = valid;
  // Designs is the first key, so the first "[]" in the text is this list. Filling it with "{}"
  // plus MaxProjectDesigns more gives one record over the limit.
  j["Designs"] = TJson::array();
  cases[19].text = WriteJsonText(j);
  std::string records = "{}";
  for (std::size_t i = 0; i < MaxProjectDesigns; ++i) records += ", {}";
  cases[19].text.replace(cases[19].text.find("[]"), 2, "[" + records + "]");
  j = valid;
  j[std::string(1 << 20, 'K')] = 1;
  cases[20].text = WriteJsonText(j);

  for (const auto& c : cases) {
    // Every case opens into a project with one design called "Previous". A refused file must leave
    // that design and the default details in place.
    TProject p;
    p.New();
    p.AddDesign("Previous");
    const fs::path file = FFolder / "case.ppr";
    WriteFile(file, c.text);
    EXPECT_EQ(p.Open(file, NoWait), ProjectResult::NotProjectFile) << c.what;
    EXPECT_NE(p.OpenFailureReason().find(c.reason), std::string::npos) << c.what << ": " << p.OpenFailureReason();
    EXPECT_LT(p.OpenFailureReason().size(), 400u) << c.what;  // never the file's text at length
    ASSERT_EQ(p.NumDesigns(), 1u) << c.what;
    EXPECT_EQ(p.Design(0).Data().Name(), "Previous") << c.what;
    EXPECT_EQ(p.Details().Project(), "New Project") << c.what;
  }
}

TEST_F(ProjectFileTest, LargeProjectsAreWrittenAndReadADesignAtATime) {
  // 800 designs make several megabytes, written in pieces of about one: the
  // text is the one the whole document gives, and reads back design by design.
  TProject p = Sample();
  for (int i = 0; i < 800; ++i) {
    p.AddDesign("Copy " + std::to_string(i));
  }
  const fs::path file = FFolder / "large.ppr";
  ASSERT_EQ(p.Save(file, NoWait), ProjectResult::Ok);
  const std::string text = ReadFile(file);
  ASSERT_GT(text.size(), 3u << 20);
  // The piecewise file must equal the text of the whole tree written in one go.
  EXPECT_EQ(text, WriteJsonText(p.SaveToJson()));
  // (Compared as written: a computed default such as the barrel spacing
  // keeps only its 15 significant digits in a file.)
  TProject reopened;
  ASSERT_EQ(reopened.Open(file, NoWait), ProjectResult::Ok) << reopened.OpenFailureReason();
  ASSERT_EQ(reopened.NumDesigns(), p.NumDesigns());
  EXPECT_EQ(reopened.Design(799).Data().Name(), p.Design(799).Data().Name());
  EXPECT_EQ(WriteJsonText(reopened.SaveToJson()), text);

  // A key given twice: the last one holds, as in any JSON reader.
  std::string twice = text;
  // rfind finds the root's closing brace. A second, empty Designs key goes just before it, after
  // the full list.
  twice.replace(twice.rfind("\r\n}"), 3, ",\r\n  \"Designs\": []\r\n}");
  WriteFile(file, twice);
  ASSERT_EQ(reopened.Open(file, NoWait), ProjectResult::Ok) << reopened.OpenFailureReason();
  EXPECT_EQ(reopened.NumDesigns(), 0u);
  // And a project without designs writes an empty list.
  ASSERT_EQ(reopened.Save(file, NoWait), ProjectResult::Ok);
  EXPECT_EQ(ReadFile(file), WriteJsonText(reopened.SaveToJson()));
  // An empty project writes "[]," on the first key's line, not an opened and closed block.
  EXPECT_EQ(ReadFile(file).rfind("{\r\n  \"Designs\": [],\r\n", 0), 0u);
}

TEST_F(ProjectFileTest, TheProgramsOwnDesignsAreReadStraightIntoTheirRecords) {
  // What the program writes is what the direct reading takes whole: nothing
  // falls back to the trees, and every design comes back equal.
  TProject p = Sample();
  p.AddDesign("Empty lists");
  const fs::path file = FFolder / "own.ppr";
  ASSERT_EQ(p.Save(file, NoWait), ProjectResult::Ok);
  std::vector<TDesign> designs;
  TJsonArrayReader reader;
  // The reader fills records laid out by the design table. NewRecord appends a fresh TDesign for
  // each array element and hands the reader its address.
  reader.Table = &TDesign::JsonTable();
  reader.NewRecord = [&](std::size_t) { return &designs.emplace_back(); };
  TFilePtr in = OpenRegularFileForReading(file);
  int firstByte = -1;
  bool overBudget = false;
  // Starting at true makes the test see the parser clear the flag, rather than pass on a value it
  // never set.
  bool deviated = true;
  // firstByte, overBudget and deviated are outputs. deviated false means no design fell back to
  // the tree reading.
  const auto root = ParseJsonFileIntoRecords(in.get(), "Designs", reader, 100000, firstByte, overBudget, deviated);
  ASSERT_TRUE(root.has_value());
  EXPECT_FALSE(deviated);
  ASSERT_EQ(designs.size(), p.NumDesigns());
  for (std::size_t i = 0; i < designs.size(); ++i) EXPECT_EQ(designs[i], p.Design(i)) << i;
}

TEST_F(ProjectFileTest, DesignsTheProgramDidNotWriteItselfOpenAsBefore) {
  // The program's own files are read straight into the designs; any other
  // is read again key by key, with the same results as always.
  TProject p = Sample();
  // A non-zero grout volume, so that leaving it out (the "missing" case) is seen as reading 0.
  p.Design(0).Data().SetGroutVolume(0.5);
  const TJson valid = p.SaveToJson();
  // The keys of the first design and of its record in reverse order.
  nlohmann::ordered_json reversed = valid;
  nlohmann::ordered_json design = nlohmann::ordered_json::object();
  const nlohmann::ordered_json& first = reversed["Designs"][0];
  std::vector<std::string> keys;
  for (const auto& item : first.items()) keys.push_back(item.key());
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) design[*k] = first[*k];
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  keys.clear();
  for (const auto& item : design["Data"].items()) keys.push_back(item.key());
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) data[*k] = design["Data"][*k];
  design["Data"] = data;
  // The rebuilt record replaces the first design only after every key has been read through the
  // reference first.
  reversed["Designs"][0] = design;

  TJson missing = valid;
  missing["Designs"][0]["Data"].erase("GroutVolume");
  std::string twice = WriteJsonText(valid);
  const std::string excavation = "\"ExcavationVolume\": 0.0,";
  // The insertion lands after the first "ExcavationVolume": 0.0, which is design 0's, so that
  // design carries the key twice and the later 2.5 must win.
  twice.insert(twice.find(excavation) + excavation.size(), "\r\n        \"ExcavationVolume\": 2.5,");
  TJson noList = valid;
  // Scalars left out read as 0, but a list left out is refused with a reason naming the design and
  // the list.
  noList["Designs"][0].erase("ConstructionVehicles");
  // The last design read key by key after the first was read straight.
  TJson lastMissing = valid;
  // Design 1's grout volume is already 0, so reading the missing value as 0 must leave that design
  // equal to the original.
  lastMissing["Designs"][1]["Data"].erase("GroutVolume");  // 0 in that design

  struct {
    const char* what;
    std::string text;
    int result;
    std::function<void(const TProject&)> check;
  } cases[] = {
      {"keys in another order", WriteJsonText(reversed), ProjectResult::Ok,
       [&](const TProject& q) { EXPECT_EQ(q.Design(0), p.Design(0)); }},
      {"a value left out reads as 0", WriteJsonText(missing), ProjectResult::Ok,
       [](const TProject& q) { EXPECT_EQ(q.Design(0).Data().GroutVolume(), 0.0); }},
      {"a value given twice: the last holds", twice, ProjectResult::Ok,
       [](const TProject& q) { EXPECT_EQ(q.Design(0).Data().ExcavationVolume(), 2.5); }},
      {"a value left out of the last design", WriteJsonText(lastMissing), ProjectResult::Ok,
       [&](const TProject& q) {
         ASSERT_EQ(q.NumDesigns(), 2u);
         EXPECT_EQ(q.Design(0), p.Design(0));
       }},
      {"a list left out", WriteJsonText(noList), ProjectResult::NotProjectFile,
       [](const TProject& q) { EXPECT_EQ(q.OpenFailureReason(), "Designs[0]: missing ConstructionVehicles"); }},
  };
  for (const auto& c : cases) {
    const fs::path file = FFolder / "edited.ppr";
    // The same file name is rewritten for each case. Every case opens into a fresh project.
    WriteFile(file, c.text);
    TProject q;
    q.New();
    ASSERT_EQ(q.Open(file, NoWait), c.result) << c.what << ": " << q.OpenFailureReason();
    c.check(q);
    // In each accepted case the second design is also compared, so a fallback on one design must
    // not disturb the design after it.
    if (c.result == ProjectResult::Ok) {
      EXPECT_EQ(q.Design(1), p.Design(1)) << c.what;
    }
  }
}

TEST_F(ProjectFileTest, ZonesBeyondTheSixthAreIgnored) {
  // Zone i is element i - 1: a seventh quantity or bulking factor is not read.
  TProject p = Sample();
  TJson j = p.SaveToJson();
  // A seventh quantity, copied from the first zone.
  j["Designs"][1]["Quantities"].push_back(j["Designs"][1]["Quantities"][0]);
  j["Designs"][1]["Data"]["BulkingFactors"].push_back(9.5);
  j["Settings"]["Data"]["BulkingFactors"].push_back(9.5);
  WriteFile(FFolder / "seven.ppr", WriteJsonText(j));
  TProject reopened;
  ASSERT_EQ(reopened.Open(FFolder / "seven.ppr", NoWait), ProjectResult::Ok) << reopened.OpenFailureReason();
  // Zone 6 is the last one read; comparing it shows the seventh value did not overwrite it.
  EXPECT_EQ(reopened.Design(1).Quantities(6), p.Design(1).Quantities(6));
  EXPECT_EQ(reopened.Design(1).Data().BulkingFactors(), p.Design(1).Data().BulkingFactors());
  EXPECT_EQ(reopened.Settings().Data().BulkingFactors(), p.Settings().Data().BulkingFactors());
}

TEST_F(ProjectFileTest, LongStringsAndEscapedNulLoad) {
  TProject p = Sample();
  // 60,000 characters plus a NUL and "end" stay under the 65,536-character notes limit, so nothing
  // is cut and no repair is logged.
  p.Details().SetNotes(std::string(60'000, 'n') + std::string("\0end", 4));
  ASSERT_EQ(p.Save(FFolder / "long.ppr", NoWait), ProjectResult::Ok);
  TProject reopened;
  ASSERT_EQ(reopened.Open(FFolder / "long.ppr", NoWait), ProjectResult::Ok);
  EXPECT_EQ(reopened.Details().Notes(), p.Details().Notes());
  EXPECT_TRUE(reopened.LoadRepairs().empty());
}

TEST_F(ProjectFileTest, TextsAndListsBeyondWhatTheProgramEntersAreCutOnOpening) {
  TProject p = Sample();
  std::string accented;  // 70,000 characters of two bytes each
  // 140,000 bytes. The cut keeps 65,536 characters, which is 131,072 bytes, so it never splits a
  // two-byte sequence.
  for (int i = 0; i < 70'000; ++i) accented += "\xC3\xA9";
  p.Details().SetNotes(accented);
  p.Details().SetClient(std::string(5'000'000, 'c'));
  TDesign& d = p.Design(0);  // checked, with two fill ranges
  d.Data().SetName(std::string(60, 'N'));
  // With the two fill ranges from Sample, the first construction vehicle has 10,000. Opening keeps
  // 5, with the original two first.
  for (int i = 0; i < 9998; ++i) d.ConstructionVehicle(0).AddFillRange(20.0 + i, 20.5 + i);
  TOtherVehicle other;
  other.SetId("TRUCK");
  other.SetDescription(std::string(300, 'd'));
  p.Design(1).AddOtherVehicle(other);
  // Cut to 50 characters, its name is the first design's: it takes the next free one.
  p.AddDesign(std::string(50, 'N') + "~second");  // after the first in the file
  ASSERT_EQ(p.Save(FFolder / "long.ppr", NoWait), ProjectResult::Ok);

  TProject reopened;
  ASSERT_EQ(reopened.Open(FFolder / "long.ppr", NoWait), ProjectResult::Ok);
  EXPECT_EQ(reopened.Details().Notes(), accented.substr(0, 2 * 65536));  // never inside a character
  EXPECT_EQ(reopened.Details().Client(), std::string(100, 'c'));
  const int cut = reopened.FindDesign(std::string(50, 'N'));
  ASSERT_GE(cut, 0);
  const TDesign& first = reopened.Design(static_cast<std::size_t>(cut));
  ASSERT_EQ(first.ConstructionVehicle(0).NumFillRanges(), 5u);
  EXPECT_EQ(first.ConstructionVehicle(0).FillRange(1), TFillRange(2.0, 20.0));
  // Its results no longer hold as they were printed: marked for review.
  EXPECT_EQ(first.Data().Status(), DesignStatus::Review);
  const TDesign& second = reopened.Design(reopened.FindDesign("Größe 😀"));
  EXPECT_EQ(second.OtherVehicle(0).Description(), std::string(255, 'd'));
  // The other design was New, and it stays New although its description was cut.
  EXPECT_EQ(second.Data().Status(), DesignStatus::New);

  // 46 Ns plus " (2)" is 50 characters, so the new name also fits the limit.
  const std::string renamed = std::string(46, 'N') + " (2)";
  EXPECT_GE(reopened.FindDesign(renamed), 0);
  EXPECT_EQ(reopened.NumDesigns(), 3u);

  std::string repairs;
  for (const TDesignRepair& r : reopened.LoadRepairs()) repairs += r.Design + ": " + r.Reason + "\n";
  for (const std::string& expected :
       {std::string(": Client cut to 100 characters; Notes cut to 65536 characters\n"),
        std::string(50, 'N') + ": Name cut to 50 characters; Fill ranges of construction vehicle 1 cut to 5 ranges\n",
        std::string("Größe 😀: Description of other vehicle 1 cut to 255 characters\n"),
        renamed + ": renamed from \"" + std::string(50, 'N') + "\", a name another design has\n"}) {
    EXPECT_NE(repairs.find(expected), std::string::npos) << expected << "in\n" << repairs;
  }
}

TEST(StoredLimits, NotesAreCutAtTheirEndAndStayWellFormed) {
  // Shown, the notes are 65,532 + 1 + 11 characters; the first line is quoted
  // in the stored form for its space.
  const std::string first = std::string(65530, 'a') + " b";
  std::string notes = ToCommaText({first, "second line"});
  ASSERT_TRUE(CutNotes(notes));
  EXPECT_EQ(FromCommaText(notes), (std::vector<std::string>{first, "sec"}));
  std::string shorter = ToCommaText({"a \"quoted\" line", "x"});
  // Notes within the limit are left alone and CutNotes returns false, even though the quotes
  // lengthen the stored form.
  EXPECT_FALSE(CutNotes(shorter));
}

TEST_F(ProjectFileTest, BinaryProjectFilesAreHandedToTheOlderFormats) {
  // A file that is not JSON but carries a known old signature goes to the
  // binary readers: this one ends inside its details record.
  TProject p;
  p.New();
  p.AddDesign("Previous");
  // A length byte, a known old signature, then 64 zero bytes. This is not JSON, so the binary
  // reader takes it and runs out of data inside the details record.
  WriteFile(FFolder / "old.ppr", std::string("\x06" "KRD220", 7) + std::string(64, '\0'));
  EXPECT_EQ(p.Open(FFolder / "old.ppr", NoWait), ProjectResult::ReadError);
  // Unlike a refused JSON file, this failure leaves the project without designs.
  EXPECT_EQ(p.NumDesigns(), 0u);
}

TEST_F(ProjectFileTest, OpenFailures) {
  TProject p;
  p.New();
  p.AddDesign("Previous");
  EXPECT_EQ(p.Open(FFolder / "missing.ppr", NoWait), ProjectResult::NotFound);
  std::vector<int> waits;
  fs::create_directories(FFolder / "folder.ppr");
  // A folder cannot be opened. Open retries, calling the wait callback five times, and then gives
  // up with CannotOpen.
  EXPECT_EQ(p.Open(FFolder / "folder.ppr", [&](int ms) { waits.push_back(ms); }), ProjectResult::CannotOpen);
  EXPECT_EQ(waits.size(), 5u);
  EXPECT_EQ(p.NumDesigns(), 1u);
  // A named pipe is refused without waiting for a writer.
  ASSERT_EQ(::mkfifo((FFolder / "pipe.ppr").c_str(), 0600), 0);
  EXPECT_EQ(p.Open(FFolder / "pipe.ppr", NoWait), ProjectResult::CannotOpen);
  EXPECT_EQ(p.NumDesigns(), 1u);
}

TEST_F(ProjectFileTest, FindSignature) {
  int sig = 0;
  // Each known signature maps to an integer code. The match is case-sensitive and needs all six
  // characters.
  EXPECT_TRUE(TProject::FindSignature("KRD210", sig));
  EXPECT_EQ(sig, 2);
  EXPECT_TRUE(TProject::FindSignature("PPR302", sig));
  EXPECT_EQ(sig, 4);
  EXPECT_FALSE(TProject::FindSignature("ppr302", sig));
  EXPECT_FALSE(TProject::FindSignature("PPR30", sig));
}

class SaveFailureTest : public ProjectFileTest {
 protected:
  // Every save test starts from a target holding "old content", so each can check that a failed
  // save left it untouched.
  void SetUp() override {
    ProjectFileTest::SetUp();
    FTarget = FFolder / "project.ppr";
    WriteFile(FTarget, "old content");
  }
  // Lists the .tmp files in the folder. A save must leave none behind, whether it succeeds or
  // fails.
  std::vector<fs::path> TemporaryFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(FFolder)) {
      if (entry.path().extension() == ".tmp") {
        found.push_back(entry.path());
      }
    }
    return found;
  }
  fs::path FTarget;
};

TEST_F(SaveFailureTest, TemporaryFileCannotBeCreated) {
  TProject p = Sample();
  TFileOps ops = TFileOps::Real();
  int attempts = 0;
  // Every attempt to create the temporary file fails. Save tries six times before returning
  // CannotOpen.
  ops.Create = [&](const fs::path&) {
    ++attempts;
    return TFilePtr();
  };
  EXPECT_EQ(p.Save(FTarget, NoWait, ops), ProjectResult::CannotOpen);
  EXPECT_EQ(attempts, 6);
  EXPECT_EQ(ReadFile(FTarget), "old content");
  EXPECT_TRUE(TemporaryFiles().empty());
  // The real file operations fail the same way when the target's folder does not exist.
  EXPECT_EQ(p.Save(FFolder / "no such folder" / "p.ppr", NoWait), ProjectResult::CannotOpen);
}

TEST_F(SaveFailureTest, WriteErrorDeletesTheTemporaryFile) {
  TProject p = Sample();
  TFileOps ops = TFileOps::Real();
  ops.Write = [](std::FILE*, std::string_view) { return false; };
  EXPECT_EQ(p.Save(FTarget, NoWait, ops), ProjectResult::WriteError);
  EXPECT_EQ(ReadFile(FTarget), "old content");
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(SaveFailureTest, AWriteFailingPartWayLeavesTheOldFile) {
  // A project large enough to be written in several pieces, the third failing.
  TProject p = Sample();
  for (int i = 0; i < 800; ++i) {
    p.AddDesign("Copy " + std::to_string(i));
  }
  TFileOps ops = TFileOps::Real();
  int pieces = 0;
  // The first two pieces go to the real write, and the third returns false. The && stops the third
  // piece from being written, and Save makes no further write after the failure.
  ops.Write = [&](std::FILE* f, std::string_view piece) {
    return ++pieces < 3 && TFileOps::Real().Write(f, piece);
  };
  EXPECT_EQ(p.Save(FTarget, NoWait, ops), ProjectResult::WriteError);
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(ReadFile(FTarget), "old content");
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(SaveFailureTest, AFolderIsNeverReplaced) {
  // An empty folder and a full one where the project file must go: both stay,
  // the save fails and nothing is left behind.
  TProject p = Sample();
  // Both an empty and a non-empty folder at the target path are refused with CannotDelete. The
  // folder and its file remain.
  for (const fs::path& blocked : {FFolder / "empty.ppr", FFolder / "full.ppr"}) {
    fs::create_directories(blocked);
    if (blocked.filename() == "full.ppr") {
      WriteFile(blocked / "inside.txt", "kept");
    }
    EXPECT_EQ(p.Save(blocked, NoWait), ProjectResult::CannotDelete) << blocked;
    EXPECT_TRUE(fs::is_directory(blocked)) << blocked;
    EXPECT_TRUE(TemporaryFiles().empty()) << blocked;
  }
  EXPECT_EQ(ReadFile(FFolder / "full.ppr" / "inside.txt"), "kept");
}

TEST_F(SaveFailureTest, AFailingRenameLeavesTheOldFile) {
  // The old file is never deleted before the new one takes its place.
  TProject p = Sample();
  TFileOps ops = TFileOps::Real();
  // The temporary file cannot be moved into place, so the old file stays and the temporary file is
  // removed.
  ops.Rename = [](const fs::path&, const fs::path&) { return false; };
  EXPECT_EQ(p.Save(FTarget, NoWait, ops), ProjectResult::CannotDelete);
  EXPECT_EQ(ReadFile(FTarget), "old content");
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(SaveFailureTest, ANonFiniteValueIsNeverWritten) {
  TProject p = Sample();
  // JSON has no literal for infinity or NaN, so Save refuses either before it touches the target.
  p.Design(0).Data().SetSoilDensity(std::numeric_limits<double>::infinity());
  EXPECT_EQ(p.Save(FTarget, NoWait), ProjectResult::WriteError);
  EXPECT_EQ(ReadFile(FTarget), "old content");
  EXPECT_TRUE(TemporaryFiles().empty());
  p.Design(0).Data().SetSoilDensity(std::nan(""));
  EXPECT_EQ(p.Save(FTarget, NoWait), ProjectResult::WriteError);
  EXPECT_EQ(ReadFile(FTarget), "old content");
}

TEST_F(SaveFailureTest, SaveReplacesTheOldFile) {
  TProject p = Sample();
  ASSERT_EQ(p.Save(FTarget, NoWait), ProjectResult::Ok);
  EXPECT_NE(ReadFile(FTarget), "old content");
  EXPECT_TRUE(TemporaryFiles().empty());
}

}  // namespace
}  // namespace tovrane
