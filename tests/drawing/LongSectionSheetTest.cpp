// The printed long section: the scales chosen for a run (a few sheets
// horizontally, the levels of every sheet held vertically), the sheets a
// longer run takes, a vertical scale given that cannot hold the levels said
// on the sheet, and what is too close together to print said in the notes.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>

#include "LongSectionSheet.h"
#include "SampleTemplateTest.h"
#include "cli/CliRun.h"
#include "model/Project.h"
#include "TestSupport.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

// A straight run of pipes of the given plan lengths, the inverts falling
// `fall` m over each, the ground 2 m above the first invert and falling alike.
std::shared_ptr<const TSchedule> StraightRun(const std::vector<double>& lengths, double fall) {
  auto schedule = std::make_shared<TSchedule>();
  double invert = 100.0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    TScheduleRow& row = schedule->Rows.emplace_back();
    row.Network = "N";
    row.Name = "P" + std::to_string(i + 1);
    row.From = "S" + std::to_string(i + 1);
    row.To = "S" + std::to_string(i + 2);
    row.InsideDiameter = 600.0;
    row.NominalDiameter = 600;
    row.PlanLength = row.Levels.PlanLength = lengths[i];
    row.Levels.StartInvert = invert;
    row.Levels.EndInvert = invert - fall;
    row.Levels.Wall = 0.06;
    row.Covers = {{0.0, 2.0 - 0.66}, {lengths[i], 2.0 - 0.66}};
    row.GroundLevels = {invert + 2.0, invert - fall + 2.0};
    row.HasClass = true;
    row.PipeLoadClass = 2;
    row.Bands = {{1.34, 1.34, 2, false, false}};
    invert -= fall;
  }
  return schedule;
}

class LongSectionSheetTest : public TSampleTemplateTest {
 protected:
  // The scales and sheets of a run drawn on A4 at 600 ppi.
  std::pair<TLongSectionScales, int> Laid(const std::shared_ptr<const TSchedule>& schedule, TLongSectionScales asked = {}) {
    auto section = std::make_shared<const TLongSection>(FindLongSection(*schedule, {"", "S1", "", {}}));
    TLongSectionDrawer drawer(TPageDevice::A4(600), FTemplate, Project(), schedule, section, asked);
    return {drawer.Scales(), drawer.TotalPages()};
  }
  std::string PdfText(const std::shared_ptr<const TSchedule>& schedule, TLongSectionScales scales) {
    const std::string pdf = (FFolder / "run.pdf").string();
    const std::string error = WriteLongSectionPdf(FTemplate, Project(), schedule,
                                                  FindLongSection(*schedule, {"", "S1", "", {}}), scales, pdf);
    EXPECT_EQ(error, "");
    // (Its words, a line's end as a space.)
    return std::regex_replace(RunCommand("pdftotext '" + pdf + "' -").out, std::regex("\\s+"), " ");
  }
};

TEST_F(LongSectionSheetTest, ScalesChosenForTheRun) {
  // The profile is 30 mm in from the left and 1 mm from the right of the
  // 267 mm a landscape A4 sheet prints (20 and 10 mm margins): 236 mm, 118 m
  // at 1:500; 4 sheets hold 472 m, beyond which the next scale is taken
  // (1:1000: 236 m a sheet; 1:2000: 472 m; 1:2500: 590 m).
  struct TCase {
    double Length;
    int Horizontal, Sheets;
  };
  for (const TCase& c : std::vector<TCase>{{100.0, 500, 1}, {400.0, 500, 4}, {600.0, 1000, 3}, {2000.0, 2500, 4}}) {
    const auto [scales, sheets] = Laid(StraightRun({c.Length / 4, c.Length / 4, c.Length / 4, c.Length / 4}, 0.001 * c.Length / 4));
    EXPECT_EQ(scales.Horizontal, c.Horizontal) << c.Length;
    EXPECT_EQ(sheets, c.Sheets) << c.Length;
  }
  // Flat: 1:50 vertically. 8 m of fall over 100 m: the levels of the sheet
  // (2 m of ground over 8.6 m) take a smaller scale, none given.
  EXPECT_EQ(Laid(StraightRun({50.0, 50.0}, 0.1)).first.Vertical, 50);
  const int steep = Laid(StraightRun({50.0, 50.0}, 4.0)).first.Vertical;
  EXPECT_GT(steep, 50);
  // One pipe of 2,000 m falling 50 m, on 4 sheets at 1:2500: each sheet holds
  // its own quarter of the pipe (12.5 m of fall and 2 m of ground over it),
  // never the whole pipe's 52 m: its levels stand at 1:500 (29 mm and the
  // margins), where the whole pipe's would need 1:2000.
  EXPECT_EQ(Laid(StraightRun({2000.0}, 50.0)).first.Vertical, 500);
  // Scales given are kept, however many sheets they take: 1000 m at 1:500.
  const auto [given, sheets] = Laid(StraightRun({250.0, 250.0, 250.0, 250.0}, 1.0), {500, 100});
  EXPECT_EQ(given.Horizontal, 500);
  EXPECT_EQ(given.Vertical, 100);
  EXPECT_EQ(sheets, 9);  // 1000 / 118 = 8.5
}

TEST_F(LongSectionSheetTest, WhatCannotBePrintedIsSaid) {
  const auto steep = StraightRun({50.0, 50.0}, 4.0);
  EXPECT_EQ(PdfText(steep, {}).find("reach beyond its frame"), std::string::npos);
  EXPECT_NE(PdfText(steep, {500, 50}).find("The levels of this sheet reach beyond its frame at 1:50 vertically"),
            std::string::npos);
  // Ten pipes of 1 m among long ones: at 1:500 a metre is 2 mm, less than a
  // figure written upwards is wide.
  std::vector<double> lengths = {40.0};
  for (int i = 0; i < 10; ++i) lengths.push_back(1.0);
  lengths.push_back(40.0);
  const std::string text = PdfText(StraightRun(lengths, 0.05), {});
  // S3 (1 m past S2) and every other one after it have no room for their
  // names and figures; P2 to P11 none for their labels.
  EXPECT_NE(text.find("too close together to be named at 1:500: S3, S5, S7, S9, S11"), std::string::npos) << text;
  EXPECT_NE(text.find("figures left out for want of room at 1:500 at S3, S5, S7, S9, S11"), std::string::npos) << text;
  EXPECT_NE(text.find("too short to label in full at 1:500 (see the schedule): P2, P3, P4, P5, P6, P7, P8, P9, P10, P11"),
            std::string::npos)
      << text;
  // Every structure's name is on the sheet or its thinning said.
  EXPECT_NE(text.find("S1"), std::string::npos);
  EXPECT_NE(text.find("S13"), std::string::npos);
  // One pipe of 2,000 m over 4 sheets: labelled once, on the sheet that holds its middle.
  const std::string one = PdfText(StraightRun({2000.0}, 50.0), {});
  std::size_t labels = 0;
  for (std::size_t at = one.find("P1 DN 600"); at != std::string::npos; at = one.find("P1 DN 600", at + 1)) ++labels;
  EXPECT_EQ(labels, 1u) << one;
}

}  // namespace
}  // namespace tovrane::test
