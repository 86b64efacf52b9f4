// The Pipe Installation and Quantities Sheet, the Detailed Load Report and the
// Installation Specification sheet: their rows from the core, and their pages
// read back from PDF files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <functional>
#include <sstream>

#include "ReportSheets.h"
#include "TestSupport.h"
#include "calc/Analysis.h"
#include "sheets/InstallationSheet.h"
#include "sheets/LoadReport.h"
#include "sheets/ResultTexts.h"
#include "sheets/SummarySheet.h"
#include "cli/CliRun.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;

class ReportSheetsTest : public TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    TVLibManager::GetInstance().LoadSystemLibrary();  // the analyses read the vehicles
    ASSERT_EQ(FProject.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FCulvert = FProject.Design(0);  // 1200 RRJ, HS2, trench 1.829 m, 1.5 m of fill
    FJacked = FProject.Design(2);
    ASSERT_EQ(FCulvert.Data().Name(), "Culvert under road");
    ASSERT_EQ(FJacked.Data().Name(), "Jacked crossing");
  }
  // The pages of the sheet as texts (pdftotext, a form feed between pages).
  std::vector<std::string> Pages(const TDesign& design, int sheet) {
    const fs::path pdf = FFolder / ("sheet" + std::to_string(++FFiles) + ".pdf");
    EXPECT_EQ(WriteDesignSheetsPdf(design, {FProject.Details(), "Sample.ppr"}, {sheet}, pdf.string()), "");
    std::vector<std::string> pages;
    std::stringstream text(RunCommand("pdftotext -layout '" + pdf.string() + "' -").out);
    for (std::string page; std::getline(text, page, '\f');) {
      if (!page.empty()) pages.push_back(page);
    }
    return pages;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  // A page's words separated by single spaces (pdftotext lays lines out with runs of spaces).
  static std::string Flat(const std::string& page) {
    std::string flat;
    for (const char c : page) {
      const bool space = c == ' ' || c == '\n' || c == '\t';
      if (space && (flat.empty() || flat.back() == ' ')) continue;
      flat += space ? ' ' : c;
    }
    return flat;
  }

  TProject FProject;
  TDesign FCulvert;
  TDesign FJacked;
  int FFiles = 0;
};

TEST_F(ReportSheetsTest, QuantitiesRowsByZoneAndSupport) {
  // HS2 in a 1.829 m trench: the bed zone 100 mm deep is 0.1829 m3/m solid (to 0.001 up: 0.183)
  // and 1.2 times that loose (0.2195: 0.220); the backfill is the 1.500 m of fill less the
  // 150 mm overlay. No compressible material, so five rows.
  std::vector<std::vector<std::string>> rows = QuantitiesRows(FCulvert);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{" Bed zone", "X = 100", "0.183", "0.220", "60", "-"}));
  EXPECT_EQ(rows[2][0], " Side zone");
  EXPECT_EQ(rows[2][5], "90");
  EXPECT_EQ(rows[3][4], AsPerProjectSpec);
  // Backfill: 1.350 m x 1.829 m = 2.46915 m3/m solid (up to 0.001: 2.470), 1.5 times that loose
  // (3.7037: 3.704).
  EXPECT_EQ(rows[4], (std::vector<std::string>{" Backfill", "1350", "2.470", "3.704", AsPerProjectSpec,
                                                AsPerProjectSpec}));
  // A zone under half a millimetre deep has no row.
  TDesign shallow = FCulvert;
  shallow.Quantities(3).SetDepth(0.4);
  EXPECT_EQ(QuantitiesRows(shallow).size(), 4u);
  // Compaction by the support the pipe is laid on.
  const struct {
    int support;
    const char* density;
    const char* side;
    std::size_t gradingRows;
    const char* bedLabel;
  } supports[] = {
      {SupportCode::U, "-", "-", 1, " Bed Zone (% mass passing)"},
      {SupportCode::H1, "50", "-", 1, " Bed & Haunch Zones (% mass passing)"},
      {SupportCode::HS3, "70", "95", 2, " Bed & Haunch Zones (% mass passing)"},
  };
  for (const auto& c : supports) {
    TDesign d = FCulvert;
    d.Data().SetStSupportType(c.support);
    rows = QuantitiesRows(d);
    EXPECT_EQ(rows[0][4], c.density) << c.support;
    EXPECT_EQ(rows[2][5], c.side) << c.support;
    const auto grading = GradingRows(d.Data());
    ASSERT_EQ(grading.size(), c.gradingRows) << c.support;
    EXPECT_EQ(grading[0][0], c.bedLabel);
    EXPECT_EQ(grading[0].size(), GradingSieves().size() + 1);
  }
  EXPECT_EQ(InstallationTitleLine(FCulvert.Data()), "INSTALLATION OF 1200 DIA. CLASS 2 RRJ DRAINAGE PIPE");
}

TEST_F(ReportSheetsTest, TheInstallationSheetOfATrenchAndOfAJackedPipe) {
  std::vector<std::string> pages = Pages(FCulvert, InstallationSheet);
  ASSERT_EQ(pages.size(), 1u);
  for (const char* text : {"Pipe Installation and Quantities Sheet", "Page 1 of 1",
                           "INSTALLATION OF 1200 DIA. CLASS 2 RRJ DRAINAGE PIPE", "Excavation Volume (solid) (m³/m):",
                           "Installation Quantities", "X = 100", "Material Grading Requirements",
                           "Side Zone (% mass passing)", "No construction vehicles considered.",
                           "A nominal pipe wall thickness of"}) {
    EXPECT_NE(pages[0].find(text), std::string::npos) << text;
  }
  // The jacked pipe: its grout, neither quantities nor grading.
  pages = Pages(FJacked, InstallationSheet);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Volume Of Grout (if used) (m³/m):"), std::string::npos);
  EXPECT_EQ(pages[0].find("Installation Quantities"), std::string::npos);
  EXPECT_EQ(pages[0].find("Material Grading"), std::string::npos);
  EXPECT_EQ(pages[0].find("Support Type:"), std::string::npos);
}

TEST_F(ReportSheetsTest, AnOverstressedDesignSaysSoUnderTheTitleOfEverySheetPage) {
  // The embankment outlet (900 FJ on HS3, positive projection) under 30 m of fill: even
  // class 10 falls short, as the summary sheet says. The installation sheet (the one that
  // goes to site) and the load report say it under their title on every page, before the
  // client block, the parameters and the quantities.
  TDesign deep = FProject.Design(1);
  ASSERT_EQ(deep.Data().Name(), "Embankment outlet");
  deep.Data().SetFillDepth(30.0);
  deep.Data().SetHeightOfFill(30.0);
  ASSERT_TRUE(AnalyseDesign(deep).Ok);
  ASSERT_TRUE(Overstressed(deep.Data()));
  // Nine construction vehicles take the installation sheet's equipment and notes to a second page.
  for (int i = 0; i < 9; ++i) {
    TConstructionVehicle v;
    v.SetId("DOZER18T");
    v.SetConsider(true);
    v.AddFillRange(0.6, 1.2);
    deep.AddConstructionVehicle(v);
  }
  const std::string required =
      "Required pipe load class > 10 - reduce loads or consult your local QORA member company.";
  for (const auto& [sheet, title, pageCount] :
       {std::tuple{InstallationSheet, "INSTALLATION OF 900 DIA. CLASS > 10 FJ DRAINAGE PIPE", 2u},
        std::tuple{LoadReportSheet, "DESIGN OF 900 DIA. CLASS > 10 FJ DRAINAGE PIPE", 1u}}) {
    const std::vector<std::string> pages = Pages(deep, sheet);
    ASSERT_EQ(pages.size(), pageCount) << title;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string page = Flat(pages[p]);
      const std::size_t heading = page.find(title);
      const std::size_t warning = page.find(required);
      ASSERT_NE(heading, std::string::npos) << title << " page " << p + 1;
      ASSERT_NE(warning, std::string::npos) << title << " page " << p + 1 << "\n" << pages[p];
      EXPECT_GT(warning, heading) << title;
      // Right under the title: nothing of the sheet's own between them.
      EXPECT_EQ(page.substr(heading + std::string(title).size(), warning - heading - std::string(title).size()), " ")
          << title << " page " << p + 1;
      if (p == 0) {
        EXPECT_LT(warning, page.find("Client And Project Details")) << title;
        EXPECT_EQ(Count(page, required), 1) << title;
      }
    }
  }
  // A design a class carries: no such line on either sheet.
  for (const int sheet : {InstallationSheet, LoadReportSheet}) {
    for (const std::string& page : Pages(FCulvert, sheet)) EXPECT_EQ(page.find("Required pipe load class"), std::string::npos);
  }
}

TEST_F(ReportSheetsTest, AJackedPipeIsNotGivenABeddingSupportsSpecificationOrNotes) {
  // The jacked crossing keeps the support type H2 it had before it was jacked.
  ASSERT_EQ(FJacked.Data().SupportType(), SupportCode::H2);
  // Its notes speak of the bore and its grout, not of zone material or of fill placed about the pipe.
  const std::vector<std::string> notes = InstallationNotes(FJacked);
  int grout = 0;
  for (const std::string& note : notes) {
    for (const char* word : {"bed zone", "haunch", "side zone", "zone material", "Ordinary fill", "trench width"}) {
      EXPECT_EQ(note.find(word), std::string::npos) << note;
    }
    grout += note.find("grout") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(grout, 1);
  const std::vector<std::string> pages = Pages(FJacked, InstallationSheet);
  ASSERT_EQ(pages.size(), 1u);
  const std::string flat = Flat(pages[0]);
  EXPECT_EQ(flat.find("haunch"), std::string::npos) << pages[0];
  EXPECT_EQ(flat.find("Ordinary fill"), std::string::npos) << pages[0];
  EXPECT_NE(flat.find("grout"), std::string::npos) << pages[0];
  // A trench keeps its notes.
  EXPECT_NE(InstallationNotes(FCulvert).front().find("bed, haunch and side zone material"), std::string::npos);

  // No specification for it, from the design's sheets or anywhere that asks the core; also when
  // a file gives the jacked installation with another joint.
  TDesign otherJoint = FJacked;
  otherJoint.Data().SetJointType(JointTypeCode::RubberRingJoint);
  for (const TDesign* jacked : {&FJacked, &otherJoint}) {
    const std::string reason = InstallationSpecificationUnavailable(jacked->Data());
    EXPECT_NE(reason, "");
    EXPECT_EQ(DesignSheetUnavailable(SpecificationSheet, *jacked), "installation specification (" + reason + ")");
    EXPECT_EQ(DesignSheetDrawer(SpecificationSheet, TPageDevice::A4(600), *jacked, {}), nullptr);
    EXPECT_NE(WriteDesignSheetsPdf(*jacked, {}, {SpecificationSheet}, (FFolder / "none.pdf").string()), "");
    EXPECT_FALSE(fs::exists(FFolder / "none.pdf"));
  }
  EXPECT_EQ(InstallationSpecificationUnavailable(FCulvert.Data()), "");
  EXPECT_EQ(DesignSheetUnavailable(SpecificationSheet, FCulvert), "");
}

TEST_F(ReportSheetsTest, EquipmentIsCutToItsColumnAndKeepsEveryRange) {
  // A long description ends in "..."; five ranges wrap rather than run off the page; nine
  // vehicles move the equipment and notes to a second page.
  for (int i = 0; i < 9; ++i) {
    TConstructionVehicle v;
    v.SetId(i == 0 ? "ROLLER11T" : "DOZER18T");
    v.SetDescription(std::string("Tracked dozer with ripper and a long list of attachments ") + std::string(80, 'x') +
                     "TAIL");
    v.SetConsider(true);
    for (double f = 0.2; i > 0 && f < 4.5; f += 0.9) v.AddFillRange(f, f + 0.5);
    FCulvert.AddConstructionVehicle(v);
  }
  const std::vector<std::string> pages = Pages(FCulvert, InstallationSheet);
  ASSERT_EQ(pages.size(), 2u);
  const std::string& second = pages[1];
  EXPECT_NE(second.find("Construction Equipment Requirements"), std::string::npos);
  EXPECT_EQ(second.find("TAIL"), std::string::npos);
  EXPECT_EQ(Count(second, "..."), 9);
  EXPECT_NE(second.find("cannot be used"), std::string::npos);
  for (const char* range : {"0.200 - 0.700", "3.800 - 4.300"}) EXPECT_EQ(Count(second, range), 8) << range;
  EXPECT_NE(second.find("^Equipment is not to be used outside of these fill ranges over top of pipe."),
            std::string::npos);
  EXPECT_GT(second.find("Design Notes:"), second.find("^Equipment"));
}

TEST_F(ReportSheetsTest, FillRangesAreCentredInTheirColumnOnEverySheet) {
  // One alignment for a construction vehicle's fill ranges: centred in their
  // column on the summary sheet and the load report (36 to 92 % of the usable
  // width) as on the installation sheet (62.5 to 100 %). An A4 page with the
  // 20 mm left and 10 mm right margins: usable 180 mm = 510.24 pt from
  // 56.69 pt, so the columns' centres lie at 56.69 + 0.64 x 510.24 = 383.24 pt
  // and 56.69 + 0.8125 x 510.24 = 471.26 pt (the range starts with a space:
  // within 2 pt).
  TConstructionVehicle v;
  v.SetId("DOZER18T");
  v.SetDescription("Tracked dozer");
  v.SetConsider(true);
  v.AddFillRange(0.2, 0.7);
  FCulvert.AddConstructionVehicle(v);
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  for (const auto& [sheet, centre] : {std::pair{SummarySheet, 383.24}, {InstallationSheet, 471.26}, {LoadReportSheet, 383.24}}) {
    SCOPED_TRACE(sheet);
    const fs::path pdf = FFolder / ("ranges" + std::to_string(sheet) + ".pdf");
    ASSERT_EQ(WriteDesignSheetsPdf(FCulvert, {FProject.Details(), "Sample.ppr"}, {sheet}, pdf.string()), "");
    const std::string boxes = RunCommand("pdftotext -bbox '" + pdf.string() + "' -").out;
    std::vector<std::tuple<double, double, std::string>> words;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
      words.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]);
    }
    int found = 0;
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
      if (std::get<2>(words[i]) != "0.200" || std::get<2>(words[i + 1]) != "-" || std::get<2>(words[i + 2]) != "0.700") continue;
      ++found;
      EXPECT_NEAR((std::get<0>(words[i]) + std::get<1>(words[i + 2])) / 2.0, centre, 2.0);
    }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(ReportSheetsTest, DamagedResultsAreNotPrinted) {
  // What a damaged file can hold in a design marked checked: none of it reaches a sheet.
  EXPECT_EQ(CheckPrintableDesign(FCulvert), "");
  const struct {
    const char* what;
    std::function<void(TDesign&)> damage;
  } cases[] = {
      {"support laid on outside its table", [](TDesign& d) { d.Data().SetStSupportType(99); }},
      {"zone depth 1e308", [](TDesign& d) { d.Quantities(2).SetDepth(1e308); }},
      {"negative solid volume", [](TDesign& d) { d.Quantities(1).SetSolid(-5.0); }},
      {"loose volume not a number", [](TDesign& d) { d.Quantities(4).SetLoose(std::nan("")); }},
      {"excavation 1e308", [](TDesign& d) { d.Data().SetExcavationVolume(1e308); }},
      {"negative grout", [](TDesign& d) { d.Data().SetGroutVolume(-5.0); }},
      {"negative fill range", [](TDesign& d) {
         TConstructionVehicle v;
         v.SetId("DOZER18T");
         v.SetConsider(true);
         v.AddFillRange(-5.0, 1.0);
         d.AddConstructionVehicle(v);
       }},
      {"range upside down", [](TDesign& d) {
         TConstructionVehicle v;
         v.SetId("DOZER18T");
         v.AddFillRange(2.0, 1.0);
         d.AddConstructionVehicle(v);
       }},
      {"no earth load case", [](TDesign& d) {
         for (std::size_t i = 0; i < d.NumLoadCases(); ++i) d.LoadCase(i).SetLcType(999);
       }},
  };
  for (const auto& c : cases) {
    TDesign damaged = FCulvert;
    c.damage(damaged);
    EXPECT_NE(CheckPrintableDesign(damaged), "") << c.what;
  }
}

TEST_F(ReportSheetsTest, LongTextsAreCutOrWrappedQuickly) {
  // A description of 200 000 characters is cut to its column at once.
  TConstructionVehicle v;
  v.SetId("DOZER18T");
  v.SetDescription(std::string(200000, 'w') + " TAIL");
  v.SetConsider(true);
  v.AddFillRange(0.3, 1.2);
  FCulvert.AddConstructionVehicle(v);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> pages = Pages(FCulvert, InstallationSheet);
  if (!Sanitized) {
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages.back().find("www..."), std::string::npos);
  EXPECT_EQ(pages.back().find("TAIL"), std::string::npos);
  // Five fill ranges over 10 m in the construction table of the summary sheet: all of them
  // printed, on more lines of the row.
  TDesign deep = FProject.Design(0);
  TConstructionVehicle roller;
  roller.SetId("ROLLER11T");
  roller.SetConsider(true);
  for (double f = 10.0; f < 60.0; f += 10.0) roller.AddFillRange(f + 0.125, f + 5.25);
  deep.AddConstructionVehicle(roller);
  const std::vector<std::string> summary = Pages(deep, SummarySheet);
  std::string all;
  for (const std::string& page : summary) all += page;
  for (const char* range : {"10.125 - 15.250", "30.125 - 35.250", "50.125 - 55.250"}) {
    EXPECT_NE(all.find(range), std::string::npos) << range;
  }
}

TEST_F(ReportSheetsTest, LongCalculationLinesWrapWithinThePage) {
  // An other vehicle's description of 220 characters: its line in the load report goes on
  // over more lines rather than past the right margin of the page (595 pt wide).
  TProject endToEnd;
  ASSERT_EQ(endToEnd.Open(TOVRANE_TEST_DATA_DIR "/cli/data/EndToEnd.analysed.ppr"), ProjectResult::Ok);
  TDesign design = endToEnd.Design(static_cast<std::size_t>(endToEnd.FindDesign("E4 other and construction")));
  ASSERT_EQ(design.NumOtherVehicles(), 1u);
  std::string description;
  while (description.size() < 220) description += "long description of the water cart ";
  design.OtherVehicle(0).SetDescription(description);
  const fs::path pdf = FFolder / "long.pdf";
  ASSERT_EQ(WriteDesignSheetsPdf(design, {endToEnd.Details(), "EndToEnd.ppr"}, {LoadReportSheet}, pdf.string()), "");
  const std::string boxes = RunCommand("pdftotext -bbox '" + pdf.string() + "' -").out;
  const std::regex word(R"re(xMax="([0-9.]+)")re");
  double rightmost = 0.0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
    rightmost = std::max(rightmost, std::stod((*it)[1]));
  }
  EXPECT_GT(rightmost, 400.0);
  EXPECT_LT(rightmost, 570.0);
  EXPECT_NE(RunCommand("pdftotext '" + pdf.string() + "' -").out.find("water cart"), std::string::npos);
}

TEST_F(ReportSheetsTest, DetailsListAndReportGroups) {
  // With internal water: the water first, then the load cases in order (earth, then W80).
  TDesign wet = FCulvert;
  wet.Data().SetWeightOfInternalWater(true);
  const TAnalysisOutcome outcome = AnalyseDesign(wet);
  ASSERT_TRUE(outcome.Ok) << outcome.Reason;
  const std::vector<TDetailsEntry> entries = DetailsEntries(wet);
  const auto inService = std::count_if(wet.GetLoadCaseList().begin(), wet.GetLoadCaseList().end(), [](const TLoadCase& lc) {
    return lc.LcType() > 0 && lc.LcType() < LcTypeCode::FirstConstructionVehicle;
  });
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(inService) + 1);
  EXPECT_EQ(entries[0].Text, "weight of internal water");
  EXPECT_EQ(entries[0].LcType, LcTypeCode::InternalWater);
  EXPECT_EQ(entries[1].LcType, LcTypeCode::Earth);
  EXPECT_EQ(entries[2].Text, "W80(AS/NZS3725)");  // the first road vehicle (load cases of type 0 are skipped)
  EXPECT_EQ(entries[2].LcType, 4);
  TCalculationDetails details;
  details.Build(wet);
  EXPECT_GT(details.Count(entries[2].LcType, entries[2].Passing), 0);
  // A passing vehicle: its group follows the one of the same vehicle, " (passing)".
  TDesign passing = FCulvert;
  TStandardVehicle& first = passing.StandardVehicle(0);
  first.SetPassing(true);
  first.SetLaneWidth(3.5);
  ASSERT_TRUE(AnalyseDesign(passing).Ok);
  details.Build(passing);
  const std::vector<TReportGroup> groups = LoadReportGroups(passing, details);
  const auto at = std::find_if(groups.begin(), groups.end(), [&](const TReportGroup& g) { return g.Heading == first.Id(); });
  ASSERT_NE(at, groups.end());
  ASSERT_NE(at + 1, groups.end());
  EXPECT_EQ((at + 1)->Heading, first.Id() + " (passing)");
  EXPECT_EQ(groups.front().Heading, "earth");
  // The report's text goes in the order of its table: the pressure main's
  // load cases are earth, pressure (25), then the point load (24).
  TProject endToEnd;
  ASSERT_EQ(endToEnd.Open(TOVRANE_TEST_DATA_DIR "/cli/data/EndToEnd.analysed.ppr"), ProjectResult::Ok);
  const TDesign& main = endToEnd.Design(static_cast<std::size_t>(endToEnd.FindDesign("E5 pressure main")));
  details.Build(main);
  std::vector<std::string> texts, headings;
  for (const TDetailsEntry& e : DetailsEntries(main)) texts.push_back(e.Text);
  for (const TReportGroup& g : LoadReportGroups(main, details)) headings.push_back(g.Heading);
  ASSERT_EQ(texts.size(), 4u);  // the water, then the three load cases
  EXPECT_EQ(headings, texts);
  EXPECT_TRUE(IsLoadLine("Working load due to earth fill, Wg = 50.2 kN/m"));
  EXPECT_FALSE(IsLoadLine("Impact factor = 1.15"));
}

TEST_F(ReportSheetsTest, TheLoadReportNeverSplitsAGroup) {
  // The culvert's report runs to three pages; every group stands whole on one page.
  const std::vector<std::string> pages = Pages(FCulvert, LoadReportSheet);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("In Service Load Cases/Combinations Considered"), std::string::npos);
  EXPECT_NE(pages[0].find("DESIGN OF 1200 DIA. CLASS 2 RRJ DRAINAGE PIPE"), std::string::npos);
  EXPECT_NE(pages[2].find("Page 3 of 3"), std::string::npos);
  TCalculationDetails details;
  details.Build(FCulvert);
  const auto trimmed = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  for (const TReportGroup& group : LoadReportGroups(FCulvert, details)) {
    int found = 0;
    for (const std::string& page : pages) {
      std::vector<std::string> lines;
      std::stringstream in(page);
      for (std::string line; std::getline(in, line);) lines.push_back(trimmed(line));
      const auto head = std::find(lines.begin(), lines.end(), group.Heading);
      if (head == lines.end()) continue;
      ++found;
      // Its lines follow on the same page, blank lines as they are.
      std::vector<std::string> body(head + 1, lines.end());
      std::vector<std::string> wanted;
      for (const std::string& l : group.Lines) wanted.push_back(trimmed(l));
      ASSERT_GE(body.size(), wanted.size()) << group.Heading;
      EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), body.begin())) << group.Heading;
    }
    EXPECT_EQ(found, 1) << group.Heading;
  }
}

TEST_F(ReportSheetsTest, TheSpecificationByItsSupportType) {
  const struct {
    int support;
    std::size_t pages;
    int sieveTables;
    int thicknessTables;
  } cases[] = {{SupportCode::U, 2, 0, 0}, {SupportCode::H2, 3, 1, 1}, {SupportCode::HS3, 3, 2, 1}};
  for (const auto& c : cases) {
    TDesign d = FCulvert;
    d.Data().SetSupportType(c.support);
    const std::vector<std::string> pages = Pages(d, SpecificationSheet);
    ASSERT_EQ(pages.size(), c.pages) << c.support;
    std::string all;
    for (const std::string& page : pages) all += page;
    EXPECT_NE(all.find("Installation Specification for Type " + std::string(NameOfCode(SupportTypes, c.support)) +
                       " Support"),
              std::string::npos);
    EXPECT_EQ(Count(all, "Sieve Size (mm)"), c.sieveTables) << c.support;
    EXPECT_EQ(Count(all, "Minimum bed zone"), c.thicknessTables) << c.support;
    const std::string last = "Page " + std::to_string(c.pages) + " of " + std::to_string(c.pages);
    EXPECT_NE(pages.back().find(last), std::string::npos) << c.support;
  }
  EXPECT_EQ(TSpDrawer(TPageDevice::A4(600), 7).TotalPages(), 0);
  EXPECT_EQ(TSpDrawer(TPageDevice::A4(600), 0).TotalPages(), 0);
}

}  // namespace
}  // namespace tovrane::test
