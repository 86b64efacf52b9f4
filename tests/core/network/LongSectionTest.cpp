// Long sections of a scheduled network: the run found from a structure (to an
// outlet, to a structure named, through a branch named), from a selection of
// pipes, the refusals (unknown structure, branch, loop, a last structure not
// downstream, a pipe without levels), and the figures along the run against
// hand working.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "model/Project.h"
#include "network/LongSection.h"
#include "network/NetworkFile.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

// A row of a schedule from the levels of its pipe: inverts and plan length,
// inside diameter in mm, a class code (0: not scheduled).
TScheduleRow Row(const std::string& network, const std::string& name, const std::string& from, const std::string& to,
                 double plan, double startInvert, double endInvert, double id = 600.0, int classCode = 2) {
  TScheduleRow row;
  row.Network = network;
  row.Name = name;
  row.From = from;
  row.To = to;
  row.InsideDiameter = id;
  row.NominalDiameter = static_cast<int>(id);
  row.PlanLength = plan;
  row.Levels.StartInvert = startInvert;
  row.Levels.EndInvert = endInvert;
  row.Levels.PlanLength = plan;
  row.HasClass = classCode > 0;
  row.PipeLoadClass = classCode;
  if (classCode == 0) row.NotScheduled = "its material, \"PVC\", is not concrete: only concrete pipes are scheduled";
  return row;
}

// Storm: A -P1- B -P2- C -P3- D (an outlet), and at B a branch -P5- E -P6- F;
// G -P9- H has no inverts. Loop: L1 -Q1- L2 -Q2- L3 -Q3- L1. Sewer also has an "A".
TSchedule Network() {
  TSchedule s;
  TScheduleRow p1 = Row("Storm", "P1", "A", "B", 40.0, 99.0, 98.8);
  // The wall 0.06 m. Ground 101.0, 101.5, 101.2 m at 0, 20 and 40 m; inverts
  // 99.0, 98.9, 98.8 there, so covers (ground - invert - 0.600 - 0.060):
  // 1.34, 1.94 and 1.74 m.
  p1.Levels.Wall = 0.06;
  p1.Levels.StartRim = 101.05;
  p1.Ground = "surface \"EG\"";
  p1.Covers = {{0.0, 1.34}, {20.0, 1.94}, {40.0, 1.74}};
  p1.GroundLevels = {101.0, 101.5, 101.2};
  // Class 3 (code 2) up to 1.60 m of cover, class 4 (code 3) from 1.61 m.
  p1.Bands = {{1.34, 1.60, 2, false, false}, {1.61, 1.94, 3, false, false}};
  p1.PipeLoadClass = 3;
  s.Rows.push_back(p1);
  TScheduleRow p2 = Row("Storm", "P2", "B", "C", 30.0, 98.7, 98.4, 750.0, 0);
  p2.Levels.StartRim = 101.4;
  s.Rows.push_back(p2);
  s.Rows.push_back(Row("Storm", "P5", "B", "E", 12.0, 98.7, 98.6));
  s.Rows.push_back(Row("Storm", "P3", "C", "D", 25.5, 98.4, 98.45));
  s.Rows.push_back(Row("Storm", "P6", "E", "F", 10.0, 98.6, 98.5));
  s.Rows.push_back(Row("Storm", "P9", "G", "H", 10.0, NotGiven, NotGiven));
  s.Rows.push_back(Row("Loop", "Q1", "L1", "L2", 10.0, 10.0, 9.9));
  s.Rows.push_back(Row("Loop", "Q2", "L2", "L3", 10.0, 9.9, 9.8));
  s.Rows.push_back(Row("Loop", "Q3", "L3", "L1", 10.0, 9.8, 9.7));
  s.Rows.push_back(Row("Sewer", "S1", "A", "X", 10.0, 90.0, 89.9));
  return s;
}

std::vector<std::string> PipeNames(const TLongSection& section) {
  std::vector<std::string> names;
  for (const TLongSectionPipe& p : section.Pipes) names.push_back(p.Name);
  return names;
}

std::vector<std::string> StructureNames(const TLongSection& section) {
  std::vector<std::string> names;
  for (const TLongSectionStructure& s : section.Structures) names.push_back(s.Name);
  return names;
}

// The message of the ELongSection a call throws; empty when it throws none.
template <typename F>
std::string Refusal(F&& call) {
  try {
    call();
  } catch (const ELongSection& e) {
    return e.what();
  }
  return {};
}

TEST(LongSection, RunsFoundDownstream) {
  const TSchedule schedule = Network();
  const TLongSectionIndex index(schedule);
  struct TCase {
    TLongSectionRequest Request;
    std::vector<std::string> Pipes;
  };
  const std::vector<TCase> cases = {
      {{"Storm", "C", "", {}}, {"P3"}},                   // to the outlet D
      {{"", "B", "F", {}}, {"P5", "P6"}},                 // the branch that reaches F
      {{"Storm", "A", "", {"P2"}}, {"P1", "P2", "P3"}},   // the branch named
      {{"Storm", "A", "C", {}}, {"P1", "P2"}},            // stopping at C, not at the outlet
  };
  for (const TCase& c : cases) {
    const TLongSection section = index.FromStructure(c.Request);
    EXPECT_EQ(PipeNames(section), c.Pipes) << c.Request.From << " to " << c.Request.To;
    EXPECT_EQ(section.Structures.size(), c.Pipes.size() + 1);
    EXPECT_EQ(section.Structures.front().Name, c.Request.From);
  }
  EXPECT_EQ(StructureNames(index.FromStructure({"Storm", "A", "", {"P2"}})), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(LongSection, RefusedWithTheReason) {
  const TSchedule schedule = Network();
  const TLongSectionIndex index(schedule);
  struct TCase {
    TLongSectionRequest Request;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {{"", "Z", "", {}}, "no pipe of the schedule meets a structure named \"Z\""},
      {{"Storm", "X", "", {}}, "no pipe of the network \"Storm\" meets a structure named \"X\""},
      {{"Rain", "A", "", {}}, "the schedule holds no network named \"Rain\""},
      {{"", "A", "", {}}, "a structure named \"A\" is in the networks \"Storm\", \"Sewer\": name the network"},
      {{"Storm", "D", "", {}}, "no pipe leaves \"D\": it is an outlet"},
      {{"Storm", "A", "", {}}, "2 pipes leave \"B\": \"P2\", \"P5\"; name the one to follow"},
      {{"Storm", "A", "", {"P2", "P5"}}, "2 pipes leave \"B\": \"P2\", \"P5\"; name the one to follow"},
      {{"Storm", "A", "", {"P9"}}, "2 pipes leave \"B\": \"P2\", \"P5\"; name the one to follow (\"P9\" is none of them)"},
      {{"", "E", "", {"P2"}}, "\"P2\" is named to follow but is not on the run from \"E\" to its outlet"},
      {{"Storm", "A", "C", {"P5"}}, "\"P5\" is named to follow but is not on the run from \"A\" to \"C\""},
      {{"", "C", "A", {}}, "\"A\" is not downstream of \"C\": no run of pipes leads from the one to the other"},
      {{"", "C", "F", {}}, "\"F\" is not downstream of \"C\""},
      {{"Storm", "A", "Q", {}}, "no pipe of the network \"Storm\" meets a structure named \"Q\""},
      {{"Storm", "B", "B", {}}, "the long section from \"B\" to itself holds no pipe"},
      {{"", "L1", "", {}}, "the pipes from \"L1\" loop back to \"L1\" through \"Q3\""},
      {{"", "L2", "L1", {}}, ""},  // (a run into the loop's start is a run)
      {{"", "G", "", {}}, "the pipe \"P9\" has no invert level at \"G\": a long section needs the levels of every pipe"},
  };
  for (const TCase& c : cases) {
    const std::string message = Refusal([&] { index.FromStructure(c.Request); });
    if (c.Message.empty()) {
      EXPECT_EQ(message, "") << c.Request.From;
    } else {
      EXPECT_EQ(message.rfind(c.Message, 0), 0u) << c.Request.From << " to " << c.Request.To << ": " << message;
    }
  }
}

TEST(LongSection, ASelectionMustBeOneConnectedRun) {
  const TSchedule schedule = Network();
  const TLongSectionIndex index(schedule);
  // Rows: 0 P1, 1 P2, 2 P5, 3 P3, 4 P6, 5 P9, 6-8 Q1-Q3, 9 S1.
  EXPECT_EQ(PipeNames(index.FromRows({3, 0, 1, 0})), (std::vector<std::string>{"P1", "P2", "P3"}));  // any order, once
  struct TCase {
    std::vector<std::size_t> Rows;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {{}, "no pipe is chosen for the long section"},
      {{0, 99}, "a pipe chosen is not in the schedule"},
      {{0, 3}, "the pipes chosen are not one connected run: they begin at \"A\", \"C\""},
      {{0, 1, 2}, "the pipes chosen are not one run: \"P2\" and \"P5\" both leave \"B\""},
      {{6, 7, 8}, "the pipes chosen form a loop"},
      {{0, 6, 7, 8}, "the pipes chosen are of more than one network"},
      // A run and a loop apart from it: every structure of the loop is arrived at.
      {{9}, ""},
  };
  for (const TCase& c : cases) {
    const std::string message = Refusal([&] { index.FromRows(c.Rows); });
    if (c.Message.empty()) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message;
    }
  }
  // A run with a loop of selected pipes beside it (same network).
  TSchedule withLoop = Network();
  withLoop.Rows.push_back(Row("Storm", "R1", "M", "N", 5.0, 1.0, 0.9));
  withLoop.Rows.push_back(Row("Storm", "R2", "N", "M", 5.0, 0.9, 0.8));
  const std::string message = Refusal([&] { TLongSectionIndex(withLoop).FromRows({0, 10, 11}); });
  EXPECT_EQ(message, "the pipes chosen are not one connected run: \"R1\", \"R2\" are not on the run from \"A\"");
}

TEST(LongSection, FiguresAlongTheRun) {
  const TSchedule schedule = Network();
  const TLongSection section = FindLongSection(schedule, {"Storm", "A", "", {"P2"}});
  ASSERT_EQ(section.Pipes.size(), 3u);
  const TLongSectionPipe& p1 = section.Pipes[0];
  const TLongSectionPipe& p2 = section.Pipes[1];
  const TLongSectionPipe& p3 = section.Pipes[2];
  // Chainage: 0, 40, 40 + 30 = 70, 70 + 25.5 = 95.5 m.
  EXPECT_DOUBLE_EQ(p1.StartChainage, 0.0);
  EXPECT_DOUBLE_EQ(p1.EndChainage, 40.0);
  EXPECT_DOUBLE_EQ(p2.StartChainage, 40.0);
  EXPECT_DOUBLE_EQ(p3.EndChainage, 95.5);
  EXPECT_DOUBLE_EQ(section.Length(), 95.5);
  EXPECT_DOUBLE_EQ(section.Structures[2].Chainage, 70.0);
  // Obvert = invert + inside diameter: 99.0 + 0.6, 98.4 + 0.75.
  EXPECT_NEAR(p1.StartObvert, 99.6, 1e-12);
  EXPECT_NEAR(p2.EndObvert, 99.15, 1e-12);
  // The covers are the schedule's (ground - obvert - wall): 101.0 - 99.6 - 0.06 and 101.2 - 99.4 - 0.06.
  EXPECT_NEAR(p1.StartCover, 1.34, 1e-12);
  EXPECT_NEAR(p1.EndCover, 1.74, 1e-12);
  ASSERT_EQ(p1.Ground.size(), 3u);
  EXPECT_DOUBLE_EQ(p1.Ground[1].first, 20.0);
  EXPECT_DOUBLE_EQ(p1.Ground[1].second, 101.5);
  // Grades: 0.2 m over 40 m, 0.3 over 30, -0.05 over 25.5 (rising).
  EXPECT_EQ(p1.GradeText, "0.50 %");
  EXPECT_EQ(p2.GradeText, "1.00 %");
  EXPECT_EQ(p3.GradeText, "-0.20 %");  // -0.196 %
  // The class bands in chainage: the border between 1.60 and 1.61 m of cover
  // (1.605 m) lies on the first 20 m, where the cover rises 0.6 m from 1.34:
  // at 20 x 0.265 / 0.6 = 8.833 m; from 20 to 40 m the cover stays above it.
  ASSERT_EQ(p1.Bands.size(), 2u);
  EXPECT_NEAR(p1.Bands[0].From, 0.0, 1e-12);
  EXPECT_NEAR(p1.Bands[0].To, 20.0 * 0.265 / 0.6, 1e-9);
  EXPECT_EQ(p1.Bands[0].PipeLoadClass, 2);
  EXPECT_NEAR(p1.Bands[1].To, 40.0, 1e-12);
  EXPECT_EQ(p1.Bands[1].PipeLoadClass, 3);
  // The pipe not scheduled: no ground, no bands, said.
  EXPECT_TRUE(p2.Ground.empty());
  EXPECT_TRUE(p2.Bands.empty());
  EXPECT_EQ(p2.NoGround.rfind("no ground level (its material", 0), 0u) << p2.NoGround;
  // Labels: the class as the schedule gives it (code 3 is class 4).
  EXPECT_EQ(LongSectionPipeLabel(p1), "P1  DN 600  class 4  0.50 %  40.00 m");
  EXPECT_EQ(LongSectionPipeLabel(p2), "P2  DN 750  not scheduled  1.00 %  30.00 m");
  // Structures: the rim of B from the pipe leaving it where the one arriving gives none; its inverts in and out.
  EXPECT_DOUBLE_EQ(section.Structures[0].Rim, 101.05);
  EXPECT_DOUBLE_EQ(section.Structures[1].Rim, 101.4);
  EXPECT_DOUBLE_EQ(section.Structures[1].InvertIn, 98.8);
  EXPECT_DOUBLE_EQ(section.Structures[1].InvertOut, 98.7);
  EXPECT_TRUE(std::isnan(section.Structures[3].Rim));
  // Levels drawn: the lowest invert 98.4, the highest ground 101.5.
  EXPECT_DOUBLE_EQ(section.LowestLevel, 98.4);
  EXPECT_DOUBLE_EQ(section.HighestLevel, 101.5);
  EXPECT_EQ(LongSectionTitle(section), "Network Storm: long section A to D: 3 pipes, 95.50 m");
}

TEST(LongSection, AScheduleMadeFromAFileCarriesItsLevels) {
  TVLibManager::GetInstance().LoadSystemLibrary();
  TProject sample;
  ASSERT_EQ(sample.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
  const TDesign templ = sample.Design(static_cast<std::size_t>(sample.FindDesign("Culvert under road")));
  const TSchedule schedule =
      ComputeSchedule(ReadNetworkFile(TOVRANE_TEST_DATA_DIR "/core/data/network/street.xml"), templ, "");
  const TLongSectionIndex index(schedule);
  // P1 from MH1 (invert 97.0, rim 100.3) to MH2 (invert 96.5), 50 m apart;
  // ground 100.2 and 101.2 there; wall 0.06: covers 100.2 - 97.6 - 0.06 = 2.54
  // and 101.2 - 97.1 - 0.06 = 4.04 m.
  const TLongSection section = index.FromStructure({"", "MH1", "MH2", {}});
  ASSERT_EQ(section.Pipes.size(), 1u);
  const TLongSectionPipe& p1 = section.Pipes[0];
  EXPECT_DOUBLE_EQ(p1.EndChainage, 50.0);
  EXPECT_NEAR(p1.StartObvert, 97.6, 1e-12);
  EXPECT_NEAR(p1.StartCover, 2.54, 1e-9);
  EXPECT_NEAR(p1.EndCover, 4.04, 1e-9);
  EXPECT_NEAR(p1.Ground.front().second, 100.2, 1e-9);
  EXPECT_NEAR(p1.Ground.back().second, 101.2, 1e-9);
  EXPECT_EQ(p1.GradeText, "1.00 %");
  EXPECT_DOUBLE_EQ(section.Structures[0].Rim, 100.3);
  EXPECT_FALSE(p1.Bands.empty());
  EXPECT_EQ(p1.ClassText, ScheduleClassText(schedule.Rows[0]));
  // On from MH2 three pipes leave; the one to MH4 has no invert at MH4.
  EXPECT_EQ(Refusal([&] { index.FromStructure({"", "MH1", "", {}}); }),
            "3 pipes leave \"MH2\": \"P 2 (branch)\", \"007\", \"P4\"; name the one to follow");
  EXPECT_EQ(Refusal([&] { index.FromStructure({"", "MH1", "MH4", {}}); }),
            "the levels of the pipe \"007\" were not read from the file (no invert level for the pipe at its end "
            "structure \"MH4\"): a long section needs the levels of every pipe of its run");
}

TEST(LongSection, AFileOfAHundredThousandPipesIsIndexedOnce) {
  // One chain of 100,000 pipes, 10 m each: a quadratic search would take minutes.
  constexpr int Pipes = 100000;
  TSchedule schedule;
  schedule.Rows.reserve(Pipes);
  for (int i = 0; i < Pipes; ++i) {
    schedule.Rows.push_back(Row("N", "P" + std::to_string(i), "S" + std::to_string(i), "S" + std::to_string(i + 1),
                                10.0, 1000.0 - 0.01 * i, 1000.0 - 0.01 * (i + 1)));
  }
  const auto start = std::chrono::steady_clock::now();
  const TLongSectionIndex index(schedule);
  const TLongSection whole = index.FromStructure({"", "S0", "", {}});
  const TLongSection part = index.FromStructure({"", "S10", "S99990", {}});
  std::vector<std::size_t> rows;
  for (int i = Pipes - 1; i >= 0; --i) rows.push_back(static_cast<std::size_t>(i));
  const TLongSection selected = index.FromRows(rows);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(whole.Pipes.size(), static_cast<std::size_t>(Pipes));
  EXPECT_NEAR(whole.Length(), 1e6, 1e-6);
  EXPECT_EQ(part.Pipes.size(), 99980u);
  EXPECT_NEAR(part.Length(), 999800.0, 1e-6);
  EXPECT_EQ(selected.Pipes.back().Name, "P99999");
}

}  // namespace
}  // namespace tovrane::test
