// The Pipe Load Summary Sheet of the sample's road culvert: one page or two,
// the controlling row highlighted, the monochrome path, the overstressed
// result line and the construction rows, read from the recorded pages.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <filesystem>

#include "DesignSheets.h"
#include "sheets/SummarySheet.h"
#include "cli/CliRun.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"
#include "TestSupport.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;

class SummarySheetTest : public TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    ASSERT_EQ(FProject.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FDesign = FProject.Design(0);  // "Culvert under road", worst case HLP400
    ASSERT_EQ(FDesign.Data().Name(), "Culvert under road");
  }
  TSheetProject Project() const { return {FProject.Details(), "Sample.ppr"}; }
  // Page n as a picture at 50 ppi.
  QImage Page(int page, int colourType = 6) {
    TPageDevice device = TPageDevice::A4(600);
    device.ColourType = colourType;
    TSsDrawer sheet(device, FDesign, Project());
    sheet.Draw(page);
    QImage image(413, 585, QImage::Format_RGB32);  // A4 at 50 ppi
    image.fill(Qt::white);
    const int dpm = static_cast<int>(std::lround(ReplayResolution() / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    ReplayPage(painter, sheet, QRectF(0, 0, image.width(), image.height()));
    return image;
  }
  std::string PdfText(const std::string& name) {
    const fs::path pdf = FFolder / (name + ".pdf");
    const std::string error = WriteDesignSheetsPdf(FDesign, Project(), {SummarySheet}, pdf.string());
    EXPECT_EQ(error, "");
    return RunCommand("pdftotext -layout '" + pdf.string() + "' -").out;
  }
  // Pixels of a colour inside an area of it (the pixel and its eight
  // neighbours): a filled band, not the grey edge of a thin rule or a letter.
  static int FilledArea(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 1; y + 1 < image.height(); ++y) {
      for (int x = 1; x + 1 < image.width() / 2; ++x) {  // left of the diagram, which has fills of its own
        bool filled = true;
        for (int dy = -1; dy <= 1 && filled; ++dy) {
          for (int dx = -1; dx <= 1 && filled; ++dx) filled = image.pixel(x + dx, y + dy) == colour;
        }
        n += filled;
      }
    }
    return n;
  }

  TProject FProject;
  TDesign FDesign;
};

TEST_F(SummarySheetTest, TheControllingRowIsSilverOrBoldItalicOnMonochrome) {
  const TSheetTable table = SummaryInServiceTable(FDesign);
  ASSERT_EQ(table.Rows.size(), 6u);
  EXPECT_TRUE(table.Rows[5].Highlighted);  // HLP400, the design's worst case
  EXPECT_EQ(std::count_if(table.Rows.begin(), table.Rows.end(), [](const auto& r) { return r.Highlighted; }), 1);
  EXPECT_EQ(table.Rows[0].Cells[3], "");  // no live load in the earth case
  // Earth loads over the bedding factor of HS2, live loads over the live-load
  // bedding factor: the details give HLP400's working live load as 29.7 kN/m,
  // and 29.7 / 1.5 = 19.8 is the figure under the heading (29.7 / 2.5 would be
  // 11.9); Tc = 18.6 + 19.8 = 38.4.
  EXPECT_EQ(table.Headings[2], "Wg/2.5");
  EXPECT_EQ(table.Headings[3], "Wq/1.5");
  EXPECT_EQ(table.Rows[5].Cells[3], "19.8");
  TSsDrawer sheet(TPageDevice::A4(600), FDesign, Project());
  EXPECT_EQ(sheet.TotalPages(), 1);
  const QRgb silver = qRgb(192, 192, 192);
  EXPECT_GT(FilledArea(Page(1), silver), 300);  // the row and the result band
  EXPECT_EQ(FilledArea(Page(1, 1), silver), 0);  // monochrome: no background
  const std::string text = PdfText("culvert");
  EXPECT_NE(text.find("Adopt 1200 dia. Class 2 RRJ pipe (1200/2 RRJ) in accordance with AS/NZS 4058:2007."),
            std::string::npos);
  EXPECT_NE(text.find("DESIGN OF 1200 DIA. RRJ DRAINAGE PIPE"), std::string::npos);
  EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
  EXPECT_NE(text.find("Job number:      S-001"), std::string::npos) << text;
}

TEST_F(SummarySheetTest, AnOverstressedDesignSaysWhatClassItNeeds) {
  FDesign.Data().SetOverStress(1.2);
  FDesign.Data().SetPipeLoadClass(6);  // the highest class, class 10
  const std::string text = PdfText("over");
  // (The line is wrapped in its 12-point font.)
  EXPECT_NE(text.find("Required pipe load class > 10 - reduce loads or consult your local QORA"), std::string::npos)
      << text;
  EXPECT_NE(text.find("company.", text.find("Required pipe load class")), std::string::npos) << text;
  EXPECT_EQ(text.find("Adopt "), std::string::npos);
}

TEST_F(SummarySheetTest, ManyCasesAndVehiclesTakeTwoPagesAndLoseNothing) {
  // Nine construction vehicles, one that cannot be used, and more load cases:
  // 14 more still fit on page 1 (the construction table, result and notes go
  // to page 2); 30 more continue the in-service table on page 2. (The roller is
  // in the system library: without fill ranges it cannot be used.)
  TVLibManager::GetInstance().LoadSystemLibrary();
  for (const auto& [extra, continued] : {std::pair{14, false}, std::pair{30, true}}) {
    SetUp();
    const TLoadCase earth = FDesign.LoadCase(0);
    for (int i = 0; i < extra; ++i) FDesign.AddLoadCase(earth);
    for (int i = 0; i < 9; ++i) {
      TConstructionVehicle v;
      v.SetId(i == 0 ? "ROLLER11T" : "DOZER18T");
      v.SetConsider(true);
      if (i > 0) {
        v.AddFillRange(0.6, 1.2);
        v.AddFillRange(2.0, 4.5);
      }
      FDesign.AddConstructionVehicle(v);
    }
    TSsDrawer sheet(TPageDevice::A4(600), FDesign, Project());
    ASSERT_EQ(sheet.TotalPages(), 2) << extra;
    const std::string text = PdfText("two" + std::to_string(extra));
    const std::size_t second = text.find("Page 2 of 2");
    ASSERT_NE(second, std::string::npos);
    // Page 2 has no client block; the in-service rows that did not fit come first.
    EXPECT_EQ(text.find("Client And Project Details", second), std::string::npos);
    EXPECT_EQ(text.find("(continued)") != std::string::npos, continued) << extra;
    const std::size_t controlling = text.find("Controlling Loads:");
    EXPECT_EQ(controlling > second, continued) << extra;
    const std::size_t construction = text.find("Construction Load Cases/Combinations Considered");
    EXPECT_GT(construction, second);
    EXPECT_GT(construction, controlling);
    EXPECT_NE(text.find("ROLLER11T (Const)"), std::string::npos) << text;
    EXPECT_NE(text.find("cannot be used"), std::string::npos);
    EXPECT_NE(text.find("0.600 - 1.200, 2.000 - 4.500"), std::string::npos);
    // Every in-service row is printed once: the HLP400 row and the earth rows.
    std::size_t earthRows = 0;
    for (std::size_t at = text.find("\n earth "); at != std::string::npos; at = text.find("\n earth ", at + 1)) ++earthRows;
    EXPECT_EQ(earthRows, static_cast<std::size_t>(extra + 1)) << extra;
    EXPECT_NE(text.find("HLP400"), std::string::npos);
    const std::size_t adopt = text.find("Adopt 1200 dia. Class 2 RRJ pipe");
    ASSERT_NE(adopt, std::string::npos) << extra;
    EXPECT_GT(adopt, construction);
    EXPECT_GT(text.find("Design Notes:"), adopt);
    EXPECT_NE(text.find("Construction loads are considered as acting directly"), std::string::npos);
    // Nothing is drawn over the footer of either page.
    EXPECT_GT(text.find("Tovrane v0.1.0"), text.find("All loads in kN/m."));
  }
}

TEST(SummarySheetRows, ParametersFollowTheInstallationCondition) {
  TProject project;
  ASSERT_EQ(project.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
  const auto labels = [&](std::size_t design) {
    std::vector<std::string> l;
    for (const TSheetRow& row : SummaryParameterRows(project.Design(design))) l.push_back(row.Label);
    return l;
  };
  // The jacked crossing: no diameters, cohesion, a width B and no support type.
  const std::vector<std::string> jacked = labels(2);
  EXPECT_EQ(jacked.front(), "Installation Condition:");
  EXPECT_EQ(std::count(jacked.begin(), jacked.end(), "Soil Cohesion:"), 1);
  EXPECT_EQ(std::count(jacked.begin(), jacked.end(), "Width, B (m):"), 1);
  EXPECT_EQ(std::count(jacked.begin(), jacked.end(), "Support Type:"), 0);
  EXPECT_EQ(std::count(jacked.begin(), jacked.end(), "Pipe Nominal Diameter (mm):"), 0);
  // The embankment outlet (positive projection): projection rows and a width B.
  const std::vector<std::string> embankment = labels(1);
  EXPECT_EQ(embankment[1], "Projection Type:");
  EXPECT_EQ(std::count(embankment.begin(), embankment.end(), "Projection Ratio, p (h/D):"), 1);
  EXPECT_EQ(std::count(embankment.begin(), embankment.end(), "Trench Width, B (m):"), 0);
  EXPECT_EQ(SummaryParameterRows(project.Design(2)).front().Value, "jacking pipe");
}

}  // namespace
}  // namespace tovrane::test
