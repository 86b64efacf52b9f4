// The printed pipe class schedule over many pages: every pipe once and in
// order, the pages numbered, the totals on the last; the rows laid out for
// each device the pages are drawn for.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

#include "SampleTemplateTest.h"
#include "ScheduleSheet.h"
#include "cli/CliRun.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "util/Format.h"
#include "TestSupport.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

constexpr int Pipes = 400;

class ScheduleSheetTest : public TSampleTemplateTest {
 protected:
  void SetUp() override {
    TSampleTemplateTest::SetUp();
    // Pipes S0000 to S0399; every seventh named past its column's width, so
    // that its row takes three lines and the rows of a page differ in height.
    std::string table = "pipe,id,length,start,end\n";
    for (int i = 0; i < Pipes; ++i) {
      table += StrFormat("S%04d%s,%d,20,1.5,2.0\n", i, i % 7 == 3 ? "-Stormwater-Line-A-Reach" : "", i % 2 ? 600 : 1200);
    }
    FSchedule = std::make_shared<const TSchedule>(ComputeSchedule(ReadNetworkCsvText(table), FTemplate, ""));
    ASSERT_EQ(FSchedule->Rows.size(), static_cast<std::size_t>(Pipes));
  }
  int PagesFor(const std::shared_ptr<TScheduleDocument>& document, const TPageDevice& device) {
    return TScheduleDrawer(device, FTemplate, Project(), document).TotalPages();
  }

  std::shared_ptr<const TSchedule> FSchedule;
};

TEST_F(ScheduleSheetTest, EveryPipeOnceAndInOrderOverTheNumberedPages) {
  const std::string pdf = (FFolder / "schedule.pdf").string();
  ASSERT_EQ(WriteSchedulePdf(FTemplate, Project(), FSchedule, pdf), "");
  std::stringstream text(RunCommand("pdftotext -layout '" + pdf + "' -").out);
  std::vector<std::string> pages;
  for (std::string page; std::getline(text, page, '\f');) {
    if (!page.empty()) pages.push_back(page);
  }
  ASSERT_GE(pages.size(), 5u);
  // Each pipe's material is printed beside its ends.
  EXPECT_NE(pages[0].find("Material"), std::string::npos) << pages[0];
  // A row's first line starts with its pipe's number; the lines that go on
  // with a long name do not.
  const std::regex rowStart(R"(^\s*S(\d{4}))");
  int next = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string number = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
    EXPECT_NE(pages[p].find(number), std::string::npos) << number;
    EXPECT_EQ(pages[p].find("Client And Project Details") != std::string::npos, p == 0) << number;
    EXPECT_EQ(pages[p].find("Pipe to order by network, template, nominal diameter and class") != std::string::npos, p + 1 == pages.size())
        << number;
    std::istringstream lines(pages[p]);
    int onPage = 0;
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, rowStart)) continue;
      EXPECT_EQ(std::stoi(m[1]), next) << number << ": " << line;
      next = std::stoi(m[1]) + 1;
      ++onPage;
    }
    if (p + 1 < pages.size()) {
      EXPECT_GT(onPage, 0) << number;  // no page of the table without rows
    }
  }
  EXPECT_EQ(next, Pipes);
}

TEST_F(ScheduleSheetTest, TheRowsAreLaidOutAgainForADeviceOfOtherMeasures) {
  // One document drawn for an A4 page, then for a larger page and at another
  // resolution, then for A4 again: each device gets the pages a document of
  // its own would have.
  TPageDevice a3 = TPageDevice::A4(600);
  a3.PageWidth = a3.PrintableWidth = static_cast<int>(std::lround(297 / 25.4 * 600));
  a3.PageHeight = a3.PrintableHeight = static_cast<int>(std::lround(420 / 25.4 * 600));
  const auto pagesAlone = [&](const TPageDevice& device) {
    return PagesFor(std::make_shared<TScheduleDocument>(FSchedule), device);
  };
  const int a4Pages = pagesAlone(TPageDevice::A4(600));
  const int a3Pages = pagesAlone(a3);
  const int lowPages = pagesAlone(TPageDevice::A4(150));
  ASSERT_LT(a3Pages, a4Pages);

  const auto shared = std::make_shared<TScheduleDocument>(FSchedule);
  EXPECT_EQ(PagesFor(shared, TPageDevice::A4(600)), a4Pages);
  EXPECT_EQ(PagesFor(shared, a3), a3Pages);
  EXPECT_EQ(PagesFor(shared, TPageDevice::A4(150)), lowPages);
  EXPECT_EQ(PagesFor(shared, TPageDevice::A4(600)), a4Pages);
}

}  // namespace
}  // namespace tovrane::test
