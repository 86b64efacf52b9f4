// The schedule as the window shows it: the order of rows by a column, the
// filter, the words of the counts, and free design names.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/StoredLimits.h"
#include "network/ScheduleTable.h"

namespace tovrane::test {
namespace {

// Builds a row for network "Storm" from "MH1" to "MH2" with the inside diameter equal to the
// nominal one, a governing cover of 1.2 m and a class only when classCode is above 0. Codes map to
// classes as the tests use them: code 2 is class 3, code 4 is class 6, and an exceeding code 6 is
// shown as "> 10".
TScheduleRow Row(std::string name, int dn, double plan, int classCode, bool exceeds = false) {
  TScheduleRow row;
  row.Network = "Storm";
  row.Name = std::move(name);
  row.From = "MH1";
  row.To = "MH2";
  row.Material = "Concrete";
  row.NominalDiameter = dn;
  row.InsideDiameter = dn;
  row.PlanLength = plan;
  row.HasClass = classCode > 0;
  row.PipeLoadClass = classCode;
  row.Exceeds = exceeds;
  row.GoverningCover = 1.2;
  row.Controlling = "W80";
  // A row without a class carries a reason for not being scheduled. The filter finds this text
  // ("ground"), and the Notes cell and the profile title print it.
  if (!row.HasClass) row.NotScheduled = "no ground level";
  return row;
}

// The rows are taken by value, so the caller's vector is left in its order. std::stable_sort needs
// ScheduleRowBefore to be a strict weak ordering, or the result is undefined.
std::vector<std::string> SortedNames(std::vector<TScheduleRow> rows, EScheduleColumn column) {
  std::stable_sort(rows.begin(), rows.end(),
                   [column](const TScheduleRow& a, const TScheduleRow& b) { return ScheduleRowBefore(a, b, column); });
  std::vector<std::string> names;
  for (const TScheduleRow& row : rows) names.push_back(row.Name);
  return names;
}

TEST(ScheduleTable, RowsSortNaturallyByNameNumbersAndClass) {
  // Classes: code 1 is class 2, code 4 class 6; "> 10" after 10, the pipe without a class last.
  const std::vector<TScheduleRow> rows = {Row("P10", 900, 12.5, 4),   Row("P2", 600, NotGiven, 1),
                                          Row("p3", 1200, 3.0, 0),    Row("P1", 600, 40.0, 6, true),
                                          Row("P02a", 375, 7.25, 1)};
  // Names compare without case and by the value of their numbers, so P10 comes after p3. P2 comes
  // before P02a, whose "02" has the same value but more characters.
  EXPECT_EQ(SortedNames(rows, EScheduleColumn::Pipe), (std::vector<std::string>{"P1", "P2", "P02a", "p3", "P10"}));
  // A length not known sorts after every length.
  EXPECT_EQ(SortedNames(rows, EScheduleColumn::PlanLength),
            (std::vector<std::string>{"p3", "P02a", "P10", "P1", "P2"}));
  // Code 1 ties between P2 and P02a and is settled by the name order above. Exceeding P1 ("> 10")
  // comes after code 4, and classless p3 comes last.
  EXPECT_EQ(SortedNames(rows, EScheduleColumn::Class), (std::vector<std::string>{"P2", "P02a", "P10", "P1", "p3"}));
  // Equal diameters fall back on the name.
  EXPECT_EQ(SortedNames(rows, EScheduleColumn::NominalDiameter),
            (std::vector<std::string>{"P02a", "P1", "P2", "P10", "p3"}));
  // A row is never before itself, which is the irreflexive part of the ordering the sort relies
  // on.
  for (const TScheduleRow& row : rows) EXPECT_FALSE(ScheduleRowBefore(row, row, EScheduleColumn::Pipe));
}

TEST(ScheduleTable, FilterWordsDiametersAndClasses) {
  // This row gets a note mentioning 610 so that the filter can be shown searching the notes as
  // well.
  TScheduleRow sixHundred = Row("P1", 600, 10, 2);  // class 3
  sixHundred.Notes = {"inside diameter 610 mm scheduled as DN 600"};
  const TScheduleRow nineHundred = Row("P2 (branch)", 900, 10, 4);  // class 6
  const TScheduleRow none = Row("P3", 600, 10, 0);
  const TScheduleRow exceeds = Row("P4", 1800, 10, 6, true);
  struct Case {
    const char* filter;
    bool p1, p2, p3, p4;
  };
  // Each word of the filter must be found somewhere in the row, without case. "dn" and "class"
  // take the next value, with or without a space, and compare it whole. So "dn 60" misses DN 600,
  // "class none" finds the classless row, and "class >10" finds the exceeding one.
  for (const Case& c : std::vector<Case>{{"", true, true, true, true},
                                         {"p1", true, false, false, false},
                                         {"BRANCH", false, true, false, false},
                                         {"concrete mh2", true, true, true, true},
                                         {"dn 600", true, false, true, false},
                                         {"DN900", false, true, false, false},
                                         {"dn 60", false, false, false, false},  // a diameter exactly, not a part
                                         {"class 6", false, true, false, false},
                                         {"class 3 mh1", true, false, false, false},
                                         {"class none", false, false, true, false},
                                         {"class >10", false, false, false, true},
                                         {"ground", false, false, true, false},  // the reason is searched
                                         {"610", true, false, false, false},     // and the notes
                                         {"sewer", false, false, false, false}}) {
    EXPECT_EQ(ScheduleRowMatches(sixHundred, c.filter), c.p1) << c.filter;
    EXPECT_EQ(ScheduleRowMatches(nineHundred, c.filter), c.p2) << c.filter;
    EXPECT_EQ(ScheduleRowMatches(none, c.filter), c.p3) << c.filter;
    EXPECT_EQ(ScheduleRowMatches(exceeds, c.filter), c.p4) << c.filter;
  }
}

TEST(ScheduleTable, CellsCountsAndProfileTitle) {
  TSchedule schedule;
  schedule.Rows = {Row("P1", 600, 12.3456, 2), Row("P2", 600, 3, 0)};
  schedule.Rows[0].LeastCover = 0.8;
  schedule.Rows[0].GreatestCover = 1.2583;
  // The least and greatest covers are printed to two decimals, so 1.2583 shows as 1.26.
  EXPECT_EQ(ScheduleCellText(schedule.Rows[0], EScheduleColumn::Cover, false), "0.80 - 1.26");
  EXPECT_EQ(ScheduleCellText(schedule.Rows[0], EScheduleColumn::PlanLength, false), "12.35");
  EXPECT_EQ(ScheduleCellText(schedule.Rows[0], EScheduleColumn::Class, false), "3");
  EXPECT_EQ(ScheduleCellText(schedule.Rows[1], EScheduleColumn::Class, false), "-");
  EXPECT_EQ(ScheduleCellText(schedule.Rows[1], EScheduleColumn::Notes, false), "not scheduled: no ground level");
  // Passing true puts the network before the pipe name.
  EXPECT_EQ(ScheduleCellText(schedule.Rows[0], EScheduleColumn::Pipe, true), "Storm: P1");
  EXPECT_EQ(ScheduleColumnHeadings().size(), static_cast<std::size_t>(ScheduleColumnCount));
  // The second argument is the number of rows shown. Only when it is less than the total does the
  // text read "n of total".
  EXPECT_EQ(ScheduleCountText(schedule, 2), "2 pipes; 1 without a class");
  EXPECT_EQ(ScheduleCountText(schedule, 1), "1 of 2 pipes; 1 without a class");
  // The governing cover of 1.2 m appears here to three decimals.
  EXPECT_EQ(ScheduleProfileTitle(schedule.Rows[0]), "P1 (MH1 to MH2): DN 600, cover 0.80 to 1.26 m, class 3 at 1.200 m");
  EXPECT_EQ(ScheduleProfileTitle(schedule.Rows[1]), "P2 (MH1 to MH2): DN 600, not scheduled: no ground level");
}

TEST(ScheduleTable, FreeDesignNames) {
  // std::less<> lets the set be searched with lookups that are not std::string.
  std::set<std::string, std::less<>> taken = {"P1", "P1 (2)"};
  EXPECT_EQ(FirstFreeDesignName("P2", taken), "P2");
  // Each call adds the name it returns to taken. So a second call for P1 moves on from (3) to (4),
  // as the check at the end confirms.
  EXPECT_EQ(FirstFreeDesignName("P1", taken), "P1 (3)");
  EXPECT_EQ(FirstFreeDesignName("P1", taken), "P1 (4)");
  // Cut to the longest design name, the number kept whole.
  const std::string longName(60, 'x');
  // Here the longest name is 50 characters, so 60 x's are cut to 50. Once that name is taken, the
  // result is 46 x's plus " (2)", still 50 characters with the number whole.
  EXPECT_EQ(FirstFreeDesignName(longName, taken), std::string(50, 'x'));
  EXPECT_EQ(FirstFreeDesignName(longName, taken), std::string(46, 'x') + " (2)");
  EXPECT_TRUE(taken.count("P2") == 1 && taken.count(std::string(46, 'x') + " (2)") == 1);
}

}  // namespace
}  // namespace tovrane::test
