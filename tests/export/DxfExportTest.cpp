// The DXF writer's formats and template copy, and the installation drawing
// of every installation condition and support type read back by ezdxf.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "calc/Calc.h"
#include "export/DxfOut.h"
#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane {
namespace {

using test::ReadFile;
using test::WriteFile;

namespace fs = std::filesystem;



TEST(DxfWriter, NumberFormats) {
  struct {
    double x;
    const char* text;
  } const reals[] = {{-0.5, "-0.5"}, {1e-7, "0.0000001"}, {123456.75, "123456.75"}, {0.0, "0.0"},
                     {1000.0, "1000.0"}, {1.5, "1.5"}, {0.125, "0.125"}, {686.0, "686.0"}};
  for (const auto& r : reals) {
    EXPECT_EQ(TDxfExporter::FormatReal(r.x), r.text) << r.x;
  }
  EXPECT_EQ(TDxfExporter::FormatHandle(256), "100");
  EXPECT_EQ(TDxfExporter::FormatHandle(0x1AB), "1AB");
  EXPECT_EQ(TDxfExporter::FormatInt6(7), "     7");
  EXPECT_EQ(TDxfExporter::FormatInt9(2), "        2");
  const auto small = TDxfExporter::HatchScales(225);  // CP 0.3, NS 4.5, BZ 0.45, BF 0.36
  EXPECT_DOUBLE_EQ(small.Cp, 0.3);
  EXPECT_DOUBLE_EQ(small.Ns, 4.5);
  EXPECT_DOUBLE_EQ(small.Bz, 0.45);
  EXPECT_DOUBLE_EQ(small.Bf, 0.36);
  const auto large = TDxfExporter::HatchScales(1200);  // CP 1.2, NS 12, BZ 1.2, BF 0.96
  EXPECT_DOUBLE_EQ(large.Cp, 1.2);
  EXPECT_DOUBLE_EQ(large.Ns, 12.0);
  EXPECT_DOUBLE_EQ(large.Bf, 0.96);
}

TEST(DxfWriter, EntitiesAndHandles) {
  TDxfExporter w;
  w.StartEntities();
  EXPECT_EQ(w.WriteLine("0", 0.0, 1.5, 1000.0, -0.5), 0x100);
  EXPECT_EQ(w.WriteCircle("0", 10.0, 20.0, 5.0), 0x101);
  EXPECT_EQ(w.Output(),
            "  0\r\nLINE\r\n  5\r\n100\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbLine\r\n"
            " 10\r\n0.0\r\n 20\r\n1.5\r\n 30\r\n0.0\r\n 11\r\n1000.0\r\n 21\r\n-0.5\r\n 31\r\n0.0\r\n"
            "  0\r\nCIRCLE\r\n  5\r\n101\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbCircle\r\n"
            " 10\r\n10.0\r\n 20\r\n20.0\r\n 30\r\n0.0\r\n 40\r\n5.0\r\n");
}

TEST(DxfWriter, TextsInTheFilesCodePage) {
  // A name beyond ASCII ("Ø" U+00D8, "–" U+2013, "€" U+20AC) as \U+XXXX; a
  // byte that is no UTF-8, a character beyond U+FFFF and a tab as "?", "?" and a space.
  TDxfExporter w;
  w.StartEntities(0x2000);
  EXPECT_EQ(w.WriteText("TEXT", 1.0, 2.0, 0.25, 90.0, "\xC3\x98 MH\xE2\x80\x93" "1 \xE2\x82\xAC\xFF\xF0\x9F\x98\x80\t"), 0x2000);
  EXPECT_EQ(w.NextHandle(), 0x2001);
  EXPECT_EQ(w.Output(),
            "  0\r\nTEXT\r\n  5\r\n2000\r\n100\r\nAcDbEntity\r\n  8\r\nTEXT\r\n100\r\nAcDbText\r\n"
            " 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n0.0\r\n 40\r\n0.25\r\n"
            "  1\r\n\\U+00D8 MH\\U+20131 \\U+20AC?? \r\n 50\r\n90.0\r\n100\r\nAcDbText\r\n");
}

class DxfExportTest : public test::TFolderTest {
 protected:
  // A design of the given pipe size, fill (m) and number of barrels side by
  // side, at the recommended barrel spacing and width, or at the minimum ones.
  static TDesign Design(int condition, int support, int dn, double fill, int barrels = 1, bool minimum = false) {
    TDesign design = test::NewDesign(condition, support);
    TDesignData& d = design.Data();
    const TCalculator& calc = TCalculator::GetInstance();
    const TPipeSize* size = FindPipeSize(JointTypeCode::FlushJoint, dn);
    d.SetJointType(JointTypeCode::FlushJoint);
    d.SetNominalDiameter(dn);
    d.SetOutsideDiameter(size->OutsideDiameter);
    d.SetWallThickness(size->WallThickness);
    d.SetSocketDiameter(size->OutsideDiameter);
    d.SetMultipleBarrels(barrels > 1);
    d.SetNumberOfBarrels(std::max(barrels, 2));
    const int od = size->OutsideDiameter;
    d.SetBarrelSpacing(minimum ? calc.MinimumBarrelSpacing(od, od) : calc.RecommendedBarrelSpacing(od, od));
    const double width =
        condition == ConditionCode::JackingPipe ? od / 1000.0 + 0.1
        : minimum
            ? calc.MinimumTrenchWidth(TInstallationCondition{condition},
                                      TPipeLayout{od, od, barrels > 1, d.NumberOfBarrels(), d.BarrelSpacing()})
            : calc.RecommendedTrenchWidth(TInstallationCondition{condition},
                                          TPipeLayout{od, od, barrels > 1, d.NumberOfBarrels(), d.BarrelSpacing()});
    d.SetTrenchWidth(width);
    d.SetAlternateWidth(condition == ConditionCode::TrenchSlopingFromBase ? width - 0.3 : width);
    d.SetHeightOfFill(fill);
    d.SetFillDepth(fill);
    d.SetProjectionHeight(condition == ConditionCode::NegativeProjection
                              ? calc.NegativeProjectionDepth(0.5, width)
                              : calc.PositiveProjectionHeight(0.5, size->OutsideDiameter));
    d.SetStatus(DesignStatus::Checked);
    return design;
  }

  // The areas of the hatches of a pattern in each of the files (quoted, each
  // after a space), in their order, as ezdxf reads them
  // (tests/export/hatch_area.py, arcs exact).
  std::map<std::string, std::vector<double>> HatchAreas(const std::string& pattern, const std::string& files) {
    const fs::path areas = FFolder / "areas.txt";
    EXPECT_EQ(std::system(("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/export/hatch_area.py' " + pattern + files +
                           " > '" + areas.string() + "'").c_str()),
              0);
    std::map<std::string, std::vector<double>> read;
    std::istringstream lines(ReadFile(areas));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream in(line);
      std::string name;
      in >> name;
      std::vector<double>& of = read[name];
      for (double area = 0.0; in >> area;) of.push_back(area);
    }
    return read;
  }
};

TEST_F(DxfExportTest, TemplateCopyAroundTheEntities) {
  // A minimal template: the ENTITIES value under another group code does not end the copy.
  const fs::path templ = FFolder / "Export.dat";
  std::ofstream(templ, std::ios::binary) << "999\r\nENTITIES\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n"
                                            "  0\r\nEOF\r\n";
  TDxfExporter exporter;
  exporter.SetTemplatePath(templ);
  ASSERT_TRUE(exporter.ExportToDxf(Design(1, SupportCode::U, 1200, 1.0), FFolder / "out.dxf"));
  const std::string out = ReadFile(FFolder / "out.dxf");
  EXPECT_EQ(out.rfind("999\r\nENTITIES\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  5\r\n100\r\n", 0), 0u);
  EXPECT_NE(out.find("  0\r\nLINE\r\n  5\r\n101\r\n"), std::string::npos);
  const std::string tail = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST_F(DxfExportTest, ADesignThatCannotBeAnalysedIsNotDrawn) {
  // A file may mark a design checked with two billion barrels: nothing is
  // drawn (nor allocated), and the message says why.
  TDesign design = Design(4, SupportCode::H2, 900, 2.0, 2);
  design.Data().SetNumberOfBarrels(2000000000);
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  TDxfExporter exporter;
  EXPECT_FALSE(exporter.ExportToDxf(design, FFolder / "barrels.dxf"));
  EXPECT_FALSE(fs::exists(FFolder / "barrels.dxf"));
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], std::string(DxfNotCreated) + "\r\rNumber of barrels (beyond the range) must be 2 to 100.");
}

TEST_F(DxfExportTest, TemplateWithoutItsMarkersIsAFileError) {
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  for (const char* text : {"  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nEOF\r\n",       // no ENTITIES
                           "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n"}) {  // no EOF
    const fs::path templ = FFolder / "Export.dat";
    std::ofstream(templ, std::ios::binary) << text;
    TDxfExporter exporter;
    exporter.SetTemplatePath(templ);
    EXPECT_FALSE(exporter.ExportToDxf(Design(1, SupportCode::H2, 1200, 1.0), FFolder / "out.dxf"));
    EXPECT_FALSE(fs::exists(FFolder / "out.dxf"));
  }
  TDxfExporter missing;
  missing.SetTemplatePath(FFolder / "none.dat");
  EXPECT_FALSE(missing.ExportToDxf(Design(1, SupportCode::H2, 1200, 1.0), FFolder / "out.dxf"));
  ASSERT_EQ(messages.Texts.size(), 3u);
  const std::string failed = "An error occurred while generating the DXF file. The DXF file could not be created.\r\r";
  const std::string templ = (FFolder / "Export.dat").string();
  EXPECT_EQ(messages.Texts[0], failed + "The template " + templ + " is not a DXF template: it has no ENTITIES section.");
  EXPECT_EQ(messages.Texts[1], failed + "The template " + templ + " is not a DXF template: it does not end with EOF.");
  EXPECT_EQ(messages.Texts[2],
            failed + "The template " + (FFolder / "none.dat").string() + " cannot be read: it does not exist.");
  int temporaries = 0;
  for (const auto& entry : fs::directory_iterator(FFolder)) {
    temporaries += entry.path().extension() == ".tmp" ? 1 : 0;
  }
  EXPECT_EQ(temporaries, 0);
}

TEST_F(DxfExportTest, AnEmptyTemplateAFolderOrAPipeIsRefusedAndTheTargetKept) {
  const fs::path templ = FFolder / "Export.dat";
  const fs::path target = FFolder / "drawing.dxf";
  const std::string failed = std::string(DxfNotCreated) + "\r\rThe template " + templ.string();
  const TDesign design = Design(1, SupportCode::H2, 1200, 1.0);
  const auto exportOnce = [&](const std::string& expected, const char* name) {
    WriteFile(target, "previous");
    test::TMessageRecorder messages;
    TUserMessagesScope scope(&messages);
    TDxfExporter exporter;
    exporter.SetTemplatePath(templ);
    EXPECT_FALSE(exporter.ExportToDxf(design, target)) << name;
    EXPECT_EQ(ReadFile(target), "previous") << name;
    EXPECT_EQ(messages.Texts, std::vector<std::string>{expected}) << name;
  };
  WriteFile(templ, "");
  exportOnce(failed + " is empty.", "empty");
  fs::remove(templ);
  fs::create_directory(templ);
  exportOnce(failed + " cannot be read: it is a folder, not a file.", "folder");
  fs::remove(templ);
  {
    // Opened as a file, a named pipe would hold the export until someone writes to it.
    test::TPipeWatch pipe(templ);
    exportOnce(failed + " cannot be read: it is not a regular file (a named pipe or a device is not read).", "pipe");
    EXPECT_FALSE(pipe.Waited());
  }
}

TEST_F(DxfExportTest, EveryDrawingReadsBackInAnIndependentReader) {
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  TDxfExporter exporter;
  exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
  std::string files;
  int count = 0;
  for (int condition = 1; condition <= 6; ++condition) {
    for (int support = 1; support <= 6; ++support) {
      for (const auto& [dn, fill] : {std::pair{1200, 1.0}, {1200, 0.2}, {225, 1.0}, {225, 3.5}}) {
        const fs::path out = FFolder / ("c" + std::to_string(condition) + "s" + std::to_string(support) + "d" +
                                        std::to_string(dn) + "h" + std::to_string(int(fill * 10)) + ".dxf");
        ASSERT_TRUE(exporter.ExportToDxf(Design(condition, support, dn, fill), out)) << out;
        files += " '" + out.string() + "'";
        ++count;
      }
    }
  }
  // Three barrels side by side in every condition that has them.
  for (int condition = 1; condition <= 5; ++condition) {
    for (int support : {SupportCode::U, SupportCode::H2, SupportCode::HS3}) {
      const fs::path out = FFolder / ("barrels-c" + std::to_string(condition) + "s" + std::to_string(support) + ".dxf");
      ASSERT_TRUE(exporter.ExportToDxf(Design(condition, support, 1200, 1.0, 3), out)) << out;
      files += " '" + out.string() + "'";
    }
  }
  EXPECT_TRUE(messages.Texts.empty());
  const int status = std::system(("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/export/check_dxf.py'" + files).c_str());
  EXPECT_EQ(status, 0) << count << " drawings";
}

TEST_F(DxfExportTest, OutlinesKeepClearOfEveryBarrel) {
  // One, two and three barrels at the minimum barrel spacing in the narrowest
  // width, shallow and deeper fill: the checker reports any LINE or straight
  // hatch edge more than 1 mm inside a pipe (in a positive projection the
  // chamfers of the overlay outline come closest to the outer barrels).
  TDxfExporter exporter;
  exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
  std::string files;
  for (int condition = 1; condition <= 5; ++condition) {
    for (int barrels = 1; barrels <= 3; ++barrels) {
      for (int support = SupportCode::U; support <= SupportCode::HS3; ++support) {
        for (const auto& [dn, fill] : {std::pair{1200, 1.0}, {1200, 0.2}, {375, 2.0}}) {
          const fs::path out = FFolder / ("c" + std::to_string(condition) + "n" + std::to_string(barrels) + "s" +
                                          std::to_string(support) + "d" + std::to_string(dn) + "h" +
                                          std::to_string(int(fill * 10)) + ".dxf");
          ASSERT_TRUE(exporter.ExportToDxf(Design(condition, support, dn, fill, barrels, true), out)) << out;
          files += " '" + out.string() + "'";
        }
      }
    }
  }
  EXPECT_EQ(std::system(("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/export/check_dxf.py'" + files).c_str()), 0);
}

TEST_F(DxfExportTest, OverlayQuantityOfAnEmbankmentIsTheDrawnOverlayLessThePipes) {
  // The overlay volume of a positive projection is the region the drawing
  // hatches as overlay, whose boundary already runs round the pipes. The
  // drawing's overlay reaches min(H, 300 mm) over the crown, the zone 150 mm:
  // at a fill of 0.15 m the two are one region. ezdxf reads the hatch and its
  // area is taken with the arcs exact. One, two and six DN 900 barrels in the
  // narrowest width and in 10 m; the natural ground 0.309 m under the crown
  // (p 0.3), at the top of the zone below the overlay, and in the narrowest
  // width 0.9 m under the crown (under that zone's top for H2 and HS2, beyond
  // their projection limits, as a file can hold; in a wide excavation the
  // chamfer would then cross the zone below, where the drawing's boundary
  // crosses itself).
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  TDxfExporter exporter;
  exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
  const TCalculator& calc = TCalculator::GetInstance();
  std::map<std::string, double> solids;
  std::string files;
  for (int support : {SupportCode::U, SupportCode::H2, SupportCode::HS2}) {
    for (int barrels : {1, 2, 6}) {
      for (bool wide : {false, true}) {
        for (const char* ground : {"low", "zone", "deep"}) {
          const std::string g = ground;
          if (wide && g == "deep") continue;
          TDesign design = Design(ConditionCode::PositiveProjection, support, 900, 0.15, barrels, true);
          TDesignData& d = design.Data();
          if (wide) d.SetTrenchWidth(10.0);
          // Crown 1129 mm over the base; the zone below ends 100 + haunch + side.
          const double below = 100.0 + calc.HaunchZoneDepth(TSupportType{support}, 1029) +
                               calc.SideZoneDepth(TSupportType{support}, 1029);
          d.SetProjectionHeight(g == "zone" ? (1129.0 - below) / 1000.0 : g == "deep" ? 0.9 : 0.309);
          calc.QuantitiesSummary(design);
          const fs::path out = FFolder / ("s" + std::to_string(support) + "n" + std::to_string(barrels) +
                                          (wide ? "wide" : "tight") + g + ".dxf");
          ASSERT_TRUE(exporter.ExportToDxf(design, out)) << out;
          solids[out.string()] = design.Quantities(4).Solid();
          files += " '" + out.string() + "'";
        }
      }
    }
  }
  EXPECT_TRUE(messages.Texts.empty());
  const auto areas = HatchAreas("OZ", files);
  EXPECT_EQ(areas.size(), solids.size());
  for (const auto& [name, area] : areas) {
    ASSERT_EQ(solids.count(name), 1u) << name;
    ASSERT_EQ(area.size(), 1u) << name;
    EXPECT_GT(area[0], 0.0) << name;
    EXPECT_NEAR(solids[name], area[0] / 1e6, 1e-6) << name;  // mm2 of the drawing, m3 per metre
  }
}

TEST_F(DxfExportTest, EmbankmentFillBesideALowPositiveProjection) {
  // At 300 mm of fill or less the overlay's flat top is the embankment surface
  // and the fill lies on its two shoulders, between the surface and the
  // natural ground lines, each hatched. DN 1200 FJ (OD 1359) in a 2.4 m wide
  // excavation, the natural ground 600 mm under the crown: the surface lies
  // H + 600 mm over the natural ground, and the chamfer's run is
  // c = 1200 - (sqrt 2 - 1)(679.5 + 300) = 794.28 mm. Each shoulder is the
  // 500 mm beyond the wall, 500 (H + 600), and over the wall the triangle the
  // chamfer cuts off: c^2 / 2 where the chamfer rises from the wall at
  // H + 600 - c over the ground (H 0.3 and 0.2 m), else c (H + 600) / 2 from
  // the ground line at the wall (H 0.15 m: 750 < c).
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);
  TDxfExporter exporter;
  exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
  const double c = 1200.0 - (std::sqrt(2.0) - 1.0) * (1359.0 / 2.0 + 300.0);
  const std::pair<double, double> cases[] = {
      {0.3, 500.0 * 900.0 + c * c / 2.0},
      {0.2, 500.0 * 800.0 + c * c / 2.0},
      {0.15, 500.0 * 750.0 + c * 750.0 / 2.0},
  };
  std::map<std::string, double> expected;
  std::string files;
  for (const auto& [fill, shoulder] : cases) {
    TDesign design = Design(ConditionCode::PositiveProjection, SupportCode::H2, 1200, fill);
    design.Data().SetTrenchWidth(2.4);
    design.Data().SetProjectionHeight(0.6);
    const fs::path out = FFolder / ("low" + std::to_string(static_cast<int>(fill * 100)) + ".dxf");
    ASSERT_TRUE(exporter.ExportToDxf(design, out)) << out;
    expected[out.string()] = shoulder;
    files += " '" + out.string() + "'";
  }
  EXPECT_TRUE(messages.Texts.empty());
  const auto areas = HatchAreas("BF", files);
  EXPECT_EQ(areas.size(), expected.size());
  for (const auto& [name, shoulders] : areas) {
    ASSERT_EQ(expected.count(name), 1u) << name;
    ASSERT_EQ(shoulders.size(), 2u) << name << ": a hatch on each shoulder";
    for (const double area : shoulders) EXPECT_NEAR(area, expected[name], 1e-3) << name;
  }
  // Associative, every seed inside its shoulder.
  EXPECT_EQ(std::system(("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/export/check_dxf.py'" + files).c_str()), 0);
}

TEST_F(DxfExportTest, DrawingOpensOnTheWholeInstallation) {
  // The header extents and the active view are those of the drawing (the
  // checker compares them with the extents ezdxf finds); here the view of a
  // wide three-barrel embankment, far from the template's 1 m view at the origin.
  TDxfExporter exporter;
  exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
  const fs::path out = FFolder / "wide.dxf";
  const TDesign design = Design(ConditionCode::PositiveProjection, SupportCode::H2, 1200, 3.0, 3);
  ASSERT_TRUE(exporter.ExportToDxf(design, out));
  const std::string script = "import ezdxf, sys\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "vp = doc.viewports.get_config('*Active')[0]\n"
                             "lo, hi = doc.header['$EXTMIN'], doc.header['$EXTMAX']\n"
                             "print(lo[0], lo[1], hi[0], hi[1], vp.dxf.center[0], vp.dxf.center[1], vp.dxf.height)\n";
  std::ofstream(FFolder / "view.py") << script;
  const fs::path values = FFolder / "view.txt";
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + (FFolder / "view.py").string() + "' '" + out.string() + "' > '" +
                         values.string() + "'").c_str()),
            0);
  std::istringstream in(ReadFile(values));
  double minX, minY, maxX, maxY, cx, cy, height;
  ASSERT_TRUE(in >> minX >> minY >> maxX >> maxY >> cx >> cy >> height);
  // The ground lines reach 500 mm beyond the width, the natural-ground band
  // lies 48 mm under the base, the surface 3 m over the crown.
  const TDesignData& d = design.Data();
  const double W = d.TrenchWidth() * 1000.0;
  const double crown =
      TCalculator::GetInstance().BedZoneDepth(TSupportType{SupportCode::H2}, d.OutsideDiameter()) + d.OutsideDiameter();
  EXPECT_NEAR(minX, -500.0, 1e-6);
  EXPECT_NEAR(maxX, W + 500.0, 1e-6);
  EXPECT_NEAR(minY, -48.0, 1e-6);  // t = 4 x NS scale 12
  EXPECT_NEAR(maxY, crown + 3000.0, 1e-6);
  EXPECT_NEAR(cx, (minX + maxX) / 2.0, 1e-6);
  EXPECT_NEAR(cy, (minY + maxY) / 2.0, 1e-6);
  EXPECT_GE(height * 1.34, maxX - minX);  // the template's view is 1.34 times as wide as high
  EXPECT_LT(height, 1.2 * (maxX - minX) / 1.34);
}

TEST_F(DxfExportTest, DrawingContents) {
  TDxfExporter exporter;
  exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
  // H = 0.2 m: the overlay reaches the surface, so no backfill hatch.
  ASSERT_TRUE(exporter.ExportToDxf(Design(1, SupportCode::U, 1200, 0.2), FFolder / "a.dxf"));
  std::string out = ReadFile(FFolder / "a.dxf");
  EXPECT_EQ(out.find("\r\nBF\r\n"), std::string::npos);
  EXPECT_EQ(out.find("\r\nHZ\r\n"), std::string::npos);  // no haunch zone for U
  EXPECT_NE(out.find("\r\nOZ\r\n"), std::string::npos);
  ASSERT_TRUE(exporter.ExportToDxf(Design(1, SupportCode::HS3, 1200, 1.0), FFolder / "b.dxf"));
  out = ReadFile(FFolder / "b.dxf");
  for (const char* pattern : {"CP", "BZ", "HZ", "SZ", "OZ", "BF", "NS"}) {
    EXPECT_NE(out.find(std::string("  2\r\n") + pattern + "\r\n"), std::string::npos) << pattern;
  }
}

}  // namespace
}  // namespace tovrane
