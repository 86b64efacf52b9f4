// Schedules kept in a project: written and read back with the project, every
// value of a file checked, a schedule that cannot be read left out with the
// reason, renamed templates followed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "TestSupport.h"
#include "model/Project.h"
#include "model/StoredSchedule.h"
#include "network/StoredSchedules.h"
#include "util/Sha256.h"

namespace tovrane {
namespace {

TStoredSchedule Kept() {
  TStoredSchedule s;
  s.Name = "Street";
  s.NetworkFile = "street.xml";
  s.NetworkSha256 = std::string(64, 'a');
  s.Template = "A";
  s.Setup.LayingLength = 2.5;
  TScheduleZone road;
  road.Name = "road";
  road.Template = "B";
  road.Alignment = "Main St";
  road.Offset = 6.0;
  TScheduleZone named;
  named.Name = "named";
  named.Template = "A";
  named.Pipes = {{"Storm", "SW1"}, {"", "SW2"}};
  s.Setup.Zones = {road, named};
  s.Setup.Choices = {{{"", "SW3"}, EMaterialChoice::Concrete, 600}};
  s.Templates = {{"A", std::string(64, 'b')}, {"B", std::string(64, 'c')}};
  return s;
}

class StoredSchedulesTest : public test::TFolderTest {};

TEST_F(StoredSchedulesTest, KeptWithTheProjectAndReadBackWhole) {
  TProject project;
  project.New();
  ASSERT_EQ(project.AddDesign("A"), 0);
  project.KeepSchedule(Kept());
  ASSERT_EQ(project.Save(FFolder / "p.ppr"), ProjectResult::Ok);
  TProject opened;
  ASSERT_EQ(opened.Open(FFolder / "p.ppr"), ProjectResult::Ok);
  ASSERT_EQ(opened.Schedules().size(), 1u);
  EXPECT_EQ(opened.Schedules()[0], Kept());
  // A template renamed: the schedule follows it.
  ASSERT_EQ(opened.RenameDesign("A", "A2"), ProjectResult::Ok);
  EXPECT_EQ(opened.Schedules()[0].Template, "A2");
  EXPECT_EQ(opened.Schedules()[0].Setup.Zones[1].Template, "A2");
  EXPECT_EQ(opened.Schedules()[0].Templates[0].Design, "A2");
}

TEST_F(StoredSchedulesTest, ValuesOfAFileAreCheckedAndABadScheduleLeftOut) {
  const struct {
    const char* What;
    void (*Damage)(TJson&);
    const char* Named;
  } cases[] = {
      {"no name", [](TJson& j) { j["Name"] = " "; }, "it has no name"},
      {"digest", [](TJson& j) { j["NetworkSha256"] = "xyz"; }, "NetworkSha256 is not a SHA-256 digest"},
      {"laying length", [](TJson& j) { j["LayingLength"] = 1e308; }, "LayingLength is not within 0.5 to 10"},
      {"NaN offset", [](TJson& j) { j["Zones"][0]["Offset"] = -1.0; }, "zone 1: Offset is not within 0 to 500"},
      {"material", [](TJson& j) { j["Choices"][0]["Material"] = "steel"; }, "choice 1: Material is none of"},
      {"empty zone", [](TJson& j) { j["Zones"][1]["Pipes"] = TJson::array(); }, "zone 2: it names neither"},
      {"text", [](TJson& j) { j["Template"] = 5; }, "Template is not a text"},
      {"line break", [](TJson& j) { j["Name"] = "Street\nschedule Other\tcurrent"; }, "its name holds a line break"},
      {"same pipe twice", [](TJson& j) { j["Choices"].push_back(j["Choices"][0]); }, "choice 2: it is a second choice"},
      {"same pipe in its network",
       [](TJson& j) {
         j["Choices"].push_back(j["Choices"][0]);
         j["Choices"][1]["Network"] = "Storm";
       },
       "choice 2: it is a second choice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TJson json = StoredScheduleJson(Kept());
    c.Damage(json);
    try {
      StoredScheduleFromJson(json);
      ADD_FAILURE() << "accepted";
    } catch (const EStoredSchedule& e) {
      EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
    }
  }
  // In a project file: the designs open, the schedule is left out with the reason.
  TProject project;
  project.New();
  ASSERT_EQ(project.AddDesign("A"), 0);
  project.KeepSchedule(Kept());
  TStoredSchedule second = Kept();
  second.Name = "Other";
  project.KeepSchedule(second);
  TJson document = project.SaveToJson();
  document["Schedules"][0]["LayingLength"] = 99.0;
  test::WriteFile(FFolder / "bad.ppr", document.dump());
  TProject opened;
  const TProjectOpening opening = opened.OpenAndRepair(FFolder / "bad.ppr");
  ASSERT_EQ(opening.Result, ProjectResult::Ok);
  EXPECT_EQ(opened.NumDesigns(), 1u);
  ASSERT_EQ(opened.Schedules().size(), 1u);
  EXPECT_EQ(opened.Schedules()[0].Name, "Other");
  ASSERT_FALSE(opening.Repairs.empty());
  EXPECT_NE(opening.Repairs[0].Reason.find("schedule \"Street\": LayingLength"), std::string::npos)
      << opening.Repairs[0].Reason;
}

TEST_F(StoredSchedulesTest, ASchedulePastWhatAProjectOpensIsNotKept) {
  // 20,000 pipes named in a zone: about 100,000 values, past the 80,000 a
  // project keeps beside its designs (it would then refuse to open).
  TProject project;
  project.New();
  ASSERT_EQ(project.AddDesign("A"), 0);
  test::WriteFile(FFolder / "n.csv", "pipe,id,length,start,end\nA,600,20,1.2,1.4\n");
  TScheduleSetup setup;
  TScheduleZone zone;
  zone.Name = "all";
  zone.Template = "A";
  for (int i = 0; i < 20000; ++i) zone.Pipes.push_back({"", "P" + std::to_string(i)});
  setup.Zones = {zone};
  EXPECT_THROW(KeepScheduleRun("big", project, FFolder / "n.csv", FFolder / "p.ppr", std::string(64, 'd'), "", "A", setup),
               EStoredScheduleRun);
  setup.Zones[0].Pipes.resize(100);
  const TStoredSchedule kept = KeepScheduleRun("small", project, FFolder / "n.csv", FFolder / "p.ppr", std::string(64, 'd'), "", "A", setup);
  EXPECT_LT(StoredScheduleValueCount({kept}), 1000u);
}

TEST_F(StoredSchedulesTest, TheFileIsKeptRelativeToTheProjectWhereItCanBe) {
  const std::filesystem::path project = FFolder / "jobs" / "p.ppr";
  EXPECT_EQ(StoredNetworkPath(FFolder / "jobs" / "net" / "a.xml", project), "net/a.xml");
  EXPECT_EQ(StoredNetworkPath(FFolder / "other" / "a.xml", project), (FFolder / "other" / "a.xml").generic_string());
  TStoredSchedule s;
  s.NetworkFile = "net/a.xml";
  EXPECT_EQ(StoredNetworkFile(s, project), FFolder / "jobs" / "net/a.xml");
}

TEST_F(StoredSchedulesTest, SavedElsewhereTheFilesAreFoundFromTheNewFolder) {
  TProject project;
  project.New();
  TStoredSchedule inside = Kept();
  inside.NetworkFile = "net/a.xml";  // beside the project in jobs/
  TStoredSchedule far = Kept();
  far.Name = "far";
  far.NetworkFile = (FFolder / "other" / "b.xml").generic_string();
  project.KeepSchedule(inside);
  project.KeepSchedule(far);
  RebaseStoredSchedules(project, FFolder / "jobs" / "p.ppr", FFolder / "p2.ppr");
  EXPECT_EQ(project.Schedules()[0].NetworkFile, "jobs/net/a.xml");
  EXPECT_EQ(project.Schedules()[1].NetworkFile, "other/b.xml");
  // Into a folder that does not hold them: whole paths.
  RebaseStoredSchedules(project, FFolder / "p2.ppr", FFolder / "copies" / "p3.ppr");
  EXPECT_EQ(project.Schedules()[0].NetworkFile, (FFolder / "jobs" / "net" / "a.xml").generic_string());
  // A project never saved keeps whole paths; its first save makes them relative.
  EXPECT_EQ(StoredNetworkPath(FFolder / "x.xml", ""), (FFolder / "x.xml").generic_string());
  RebaseStoredSchedules(project, "", FFolder / "jobs" / "p.ppr");
  EXPECT_EQ(project.Schedules()[0].NetworkFile, "net/a.xml");
}

TEST_F(StoredSchedulesTest, AKeptNameIsRefusedWithTheReason) {
  TProject project;
  project.New();
  project.KeepSchedule(Kept());
  EXPECT_EQ(KeptScheduleNameProblem(project, " "), "Give the schedule a name.");
  EXPECT_EQ(KeptScheduleNameProblem(project, "Street"), "The project keeps a schedule named \"Street\": choose another name.");
  EXPECT_EQ(KeptScheduleNameProblem(project, std::string(4097, 'x')), "A schedule's name is of 4096 characters at most.");
  EXPECT_EQ(KeptScheduleNameProblem(project, "Street 2"), "");
}

TEST_F(StoredSchedulesTest, AFileChangedWithinAClockTickIsDigestedAgain) {
  // Two contents of one size, written at one modification time (as a file
  // system of a coarse clock would stamp them): the list must never show the
  // first's digest for the second.
  const std::filesystem::path file = FFolder / "n.xml";
  test::WriteFile(file, "first");
  const auto stamp = std::filesystem::last_write_time(file);
  EXPECT_EQ(CachedFileSha256Hex(file), Sha256Hex("first"));
  test::WriteFile(file, "other");
  std::filesystem::last_write_time(file, stamp);
  EXPECT_EQ(CachedFileSha256Hex(file), Sha256Hex("other"));
  // An old file, unchanged, is taken from the digest made before; changed, afresh.
  std::filesystem::last_write_time(file, stamp - std::chrono::hours(1));
  EXPECT_EQ(CachedFileSha256Hex(file), Sha256Hex("other"));
  test::WriteFile(file, "third!");
  EXPECT_EQ(CachedFileSha256Hex(file), Sha256Hex("third!"));
  std::filesystem::remove(file);
  EXPECT_EQ(CachedFileSha256Hex(file), std::nullopt);
}

}  // namespace
}  // namespace tovrane
