// Drainage networks: reading LandXML (namespaces, encodings, units, NaN and
// placeholders, missing ends and inverts, other shapes, surfaces) and CSV,
// the covers along each pipe against hand working, and the schedule's class
// against the analysis of a design made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "ScheduleByHand.h"
#include "TestSupport.h"
#include "calc/Analysis.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/PipeMaterial.h"
#include "network/Schedule.h"
#include "network/ScheduleTable.h"
#include "network/Surface.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

const std::string Data = TOVRANE_TEST_DATA_DIR "/core/data/network/";

const TNetworkPipe& PipeNamed(const TNetworkFile& file, const std::string& name) {
  for (const TNetworkPipe& pipe : file.Pipes) {
    if (pipe.Name == name) return pipe;
  }
  throw std::out_of_range("no pipe " + name);
}

const TScheduleRow& RowNamed(const TSchedule& schedule, const std::string& name) {
  for (const TScheduleRow& row : schedule.Rows) {
    if (row.Name == name) return row;
  }
  throw std::out_of_range("no row " + name);
}

// A LandXML text around the given network content, metric.
std::string LandXml(const std::string& units, const std::string& pipesAndStructs) {
  return "<?xml version=\"1.0\"?><LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\"><Units>" + units +
         "</Units><PipeNetworks><PipeNetwork name=\"N\">" + pipesAndStructs + "</PipeNetwork></PipeNetworks></LandXML>";
}

// Two manholes 40 m apart, rims at 101 m, and the pipe P between them (inverts 99 and 98.8 m).
std::string TwoManholes(const std::string& circPipe) {
  return "<Structs><Struct name=\"A\" elevRim=\"101\"><Center>0 0</Center><Invert elev=\"99\" flowDir=\"out\" "
         "refPipe=\"P\"/></Struct><Struct name=\"B\" elevRim=\"101\"><Center>0 40</Center><Invert elev=\"98.8\" "
         "flowDir=\"in\" refPipe=\"P\"/></Struct></Structs><Pipes><Pipe name=\"P\" refStart=\"A\" refEnd=\"B\">" +
         circPipe + "</Pipe></Pipes>";
}

TEST(NetworkFile, AStreetOfManholesUnderASurface) {
  const TNetworkFile file = ReadNetworkFile(Data + "street.xml");
  ASSERT_EQ(file.Networks, std::vector<std::string>{"Stormwater"});
  ASSERT_EQ(file.Pipes.size(), 4u);
  ASSERT_EQ(file.Surfaces.size(), 1u);
  EXPECT_EQ(file.Surfaces[0].Name, "EG");
  EXPECT_EQ(file.Surfaces[0].Faces.size(), 2u);

  const TNetworkPipe& p1 = PipeNamed(file, "P1");
  EXPECT_TRUE(p1.NotScheduled.empty()) << p1.NotScheduled;
  EXPECT_DOUBLE_EQ(p1.InsideDiameter, 0.6);
  EXPECT_DOUBLE_EQ(p1.WallThickness, 0.06);
  EXPECT_DOUBLE_EQ(p1.StartInvert, 97.0);
  EXPECT_DOUBLE_EQ(p1.EndInvert, 96.5);
  // Centres are northing then easting.
  EXPECT_DOUBLE_EQ(p1.Start.X, 10.0);
  EXPECT_DOUBLE_EQ(p1.Start.Y, 50.0);
  EXPECT_DOUBLE_EQ(p1.StartRim, 100.3);
  EXPECT_TRUE(std::isnan(p1.EndRim));  // "NaN" is no level
  EXPECT_EQ(p1.Material, "Concrete");
  // The length (50.002 m, the laid length) and the slope as a percentage (1.0) agree with the ends.
  EXPECT_TRUE(p1.Notes.empty()) << p1.Notes.front();

  // Names with spaces and parentheses, or like numbers, are compared exactly.
  EXPECT_EQ(PipeNamed(file, "P 2 (branch)").NotScheduled,
            "its shape, EggPipe, is not a circular pipe: only circular pipes are scheduled");
  EXPECT_EQ(PipeNamed(file, "007").NotScheduled, "no invert level for the pipe at its end structure \"MH4\"");
  EXPECT_EQ(PipeNamed(file, "P4").NotScheduled, "its end structure \"MH9\" is not in the network");
}

TEST(NetworkFile, Latin1ImperialWithAPrefixAndNoDiameterUnit) {
  const TNetworkFile file = ReadNetworkFile(Data + "latin1.xml");
  ASSERT_EQ(file.Pipes.size(), 1u);
  const TNetworkPipe& pipe = file.Pipes[0];
  EXPECT_EQ(file.Networks[0], "R\xC3\xA9seau");  // é, as UTF-8
  EXPECT_EQ(pipe.Name, "C\xC3\xB4te 1");
  EXPECT_EQ(pipe.From, "Regard \xC3\x89" "cole");
  EXPECT_TRUE(pipe.NotScheduled.empty()) << pipe.NotScheduled;
  // 24 in feet would be 7.3 m: inches (0.6096 m), said once for the file.
  EXPECT_NEAR(pipe.InsideDiameter, 24 * 0.0254, 1e-12);
  ASSERT_EQ(file.Notes.size(), 1u);
  EXPECT_NE(file.Notes[0].find("diameters read as inches"), std::string::npos) << file.Notes[0];
  EXPECT_NEAR(pipe.StartRim, 328.084 * 0.3048, 1e-9);
  EXPECT_NEAR(pipe.EndInvert, 314.961 * 0.3048, 1e-9);
  EXPECT_NEAR(pipe.End.X, 30.48, 1e-9);
  // The slope, -3.28 (a percentage, with the other sign), agrees with the inverts.
  EXPECT_TRUE(pipe.Notes.empty()) << pipe.Notes.front();

  // Declared Windows-1252, or declared UTF-8 (or nothing) but written in it: the same names.
  for (const std::string declaration : {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "<?xml version=\"1.0\"?>"}) {
    const TNetworkFile file1252 = ReadLandXmlText(
        declaration + "<LandXML><Units><Metric linearUnit=\"meter\" diameterUnit=\"millimeter\"/></Units><PipeNetworks>"
                      "<PipeNetwork name=\"N\xB0 1 \x80\">" + TwoManholes(R"(<CircPipe diameter="600"/>)") +
        "</PipeNetwork></PipeNetworks></LandXML>");
    EXPECT_EQ(file1252.Networks.at(0), "N\xC2\xB0 1 \xE2\x82\xAC") << declaration;  // ° and the euro sign
  }
}

TEST(NetworkFile, UnitsAndPlausibility) {
  struct {
    const char* what;
    std::string units;
    std::string circPipe;
    double diameter;          // m; NaN: not scheduled
    const char* note;         // in the pipe's or the file's notes, or the reason
  } cases[] = {
      {"millimetres declared", R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", R"(<CircPipe diameter="375"/>)",
       0.375, ""},
      {"metres declared, millimetres written", R"(<Metric linearUnit="meter" diameterUnit="meter"/>)",
       R"(<CircPipe diameter="900"/>)", 0.9, "diameter 900 read as millimetres: in metres it is not a pipe's"},
      {"no diameter unit, metres", R"(<Metric linearUnit="meter"/>)", R"(<CircPipe diameter="0.45"/>)", 0.45,
       "diameters read as metres"},
      {"no diameter unit, millimetres", R"(<Metric linearUnit="meter"/>)", R"(<CircPipe diameter="450"/>)", 0.45,
       "diameters read as millimetres"},
      {"centimetres", R"(<Metric linearUnit="meter" diameterUnit="centimeter"/>)", R"(<CircPipe diameter="60"/>)", 0.6, ""},
      // 8 is a pipe's diameter in feet and in inches: a pipe's size is given in inches.
      {"feet without a diameter unit", R"(<Imperial linearUnit="foot"/>)", R"(<CircPipe diameter="8"/>)", 8 * 0.0254,
       "diameters read as inches"},
      {"a wall in millimetres beside a diameter in metres",
       R"(<Metric linearUnit="meter" diameterUnit="meter"/>)", R"(<CircPipe diameter="0.6" thickness="65"/>)", 0.6,
       "wall thickness 65 read as millimetres"},
      {"a wall thicker than the pipe", R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)",
       R"(<CircPipe diameter="600" thickness="9000"/>)", 0.6, "the pipe table's wall is used"},
      {"a wall in metres beside a diameter in millimetres", R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)",
       R"(<CircPipe diameter="600" thickness="0.06"/>)", 0.6, "wall thickness 0.06 read as metres"},
      {"an implausible diameter", R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)",
       R"(<CircPipe diameter="12"/>)", NAN, "its diameter 12 is not a pipe's"},
      {"NaN diameter", R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", R"(<CircPipe diameter="NaN"/>)",
       NAN, "its diameter is not given"},
      {"a channel", R"(<Metric linearUnit="meter"/>)", R"(<Channel width="2" height="1"/>)", NAN,
       "its shape, Channel, is not a circular pipe"},
  };
  for (const auto& c : cases) {
    const TNetworkFile file = ReadLandXmlText(LandXml(c.units, TwoManholes(c.circPipe)));
    const TNetworkPipe& pipe = file.Pipes.at(0);
    std::string said = pipe.NotScheduled;
    for (const std::string& n : pipe.Notes) said += "|" + n;
    for (const std::string& n : file.Notes) said += "|" + n;
    if (std::isnan(c.diameter)) {
      EXPECT_FALSE(pipe.NotScheduled.empty()) << c.what;
    } else {
      EXPECT_TRUE(pipe.NotScheduled.empty()) << c.what << ": " << pipe.NotScheduled;
      EXPECT_NEAR(pipe.InsideDiameter, c.diameter, 1e-12) << c.what;
    }
    EXPECT_NE(said.find(c.note), std::string::npos) << c.what << ": " << said;
  }
  // A wall in the declared unit.
  const TNetworkFile walled = ReadLandXmlText(LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)",
                                                      TwoManholes(R"(<CircPipe diameter="600" thickness="75"/>)")));
  EXPECT_DOUBLE_EQ(walled.Pipes[0].WallThickness, 0.075);
}

TEST(NetworkFile, FilesThatAreNotNetworksAreRefusedFast) {
  std::string deep = "<LandXML>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  deep += "</LandXML>";
  std::string manyPipes = "<Structs/><Pipes>";
  for (std::size_t i = 0; i <= MaxNetworkItems; ++i) manyPipes += "<Pipe/>";
  manyPipes += "</Pipes>";
  struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"not XML", "pipe,diameter", "not well-formed XML"},
      {"another root", "<Project/>", "not a LandXML file"},
      {"no network", "<LandXML><Units><Metric linearUnit=\"meter\"/></Units></LandXML>", "holds no pipe network"},
      {"entities", "<?xml version=\"1.0\"?><!DOCTYPE LandXML [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                   "<LandXML>&b;</LandXML>", "declares entities"},
      {"an unknown unit", LandXml(R"(<Metric linearUnit="cubit"/>)", TwoManholes("<CircPipe diameter=\"1\"/>")),
       "the linear unit \"cubit\""},
      {"deep nesting", deep, "holds no pipe network"},
      {"entities in UTF-16", [] {
         const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE LandXML [<!ENTITY a \"a\">]>"
                                  "<LandXML>&a;</LandXML>";
         std::string utf16 = "\xFF\xFE";
         for (const char c : text) utf16 += std::string{c, '\0'};
         return utf16;
       }(), "declares entities"},
      {"an encoding not known", "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><LandXML/>", "its encoding \"ebcdic-us\""},
      {"too many pipes", LandXml(R"(<Metric linearUnit="meter"/>)", manyPipes), "more than 100000 pipes"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    try {
      ReadLandXmlText(c.text);
      ADD_FAILURE() << c.what << ": read";
    } catch (const ENetworkFile& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
  }
}

TEST(NetworkFile, CsvTables) {
  const TNetworkFile file = ReadNetworkCsvText(
      "Pipe;ID (mm);Length (m);Cover start;Cover end;Material\r\n"
      "\"S1; main\";1200;45,5;1,2;2,75;RCP\r\n"
      "\r\n"
      "S2;375;10;0.9;0.8\r\n");
  ASSERT_EQ(file.Pipes.size(), 2u);
  EXPECT_EQ(file.Pipes[0].Name, "S1; main");
  EXPECT_DOUBLE_EQ(file.Pipes[0].InsideDiameter, 1.2);
  EXPECT_DOUBLE_EQ(file.Pipes[0].GivenLength, 45.5);
  EXPECT_DOUBLE_EQ(file.Pipes[0].GivenStartCover, 1.2);
  EXPECT_DOUBLE_EQ(file.Pipes[0].GivenEndCover, 2.75);
  EXPECT_EQ(file.Pipes[0].Material, "RCP");
  EXPECT_EQ(file.Pipes[1].Material, "");
  struct {
    std::string text;
    const char* reason;
  } bad[] = {
      {"a,b,c,d,e\nP1,600,10,x,1\n", "row 2, column 4 (cover at the start (m)): \"x\" is not a number"},
      {"a,b,c,d,e\nP1,600,10,1\nP2", "row 2, column 5 (cover at the end (m)): missing"},
      {"a,b,c,d,e\nP1,6,10,1,1\n", "row 2, column 2 (inside diameter (mm)): 6 mm is not a pipe's"},
      {"a,b,c\n", "row 1: the header names fewer than the five columns"},
      {"a,b,c,d,e\n", "holds no pipes"},
      {"", "the table is empty"},
  };
  for (const auto& c : bad) {
    try {
      ReadNetworkCsvText(c.text);
      ADD_FAILURE() << c.text;
    } catch (const ENetworkFile& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(NetworkFile, SurfaceLevelsInsideAndOutside) {
  TSurface plane;
  // z = 100 + 0.02 x + 0.01 y over 0..100 in both, as 2 x 2 squares of two triangles.
  for (int j = 0; j <= 2; ++j) {
    for (int i = 0; i <= 2; ++i) plane.Points.push_back({50.0 * i, 50.0 * j, 100 + 0.02 * 50 * i + 0.01 * 50 * j});
  }
  for (std::uint32_t j = 0; j < 2; ++j) {
    for (std::uint32_t i = 0; i < 2; ++i) {
      const std::uint32_t a = j * 3 + i;
      plane.Faces.push_back({a, a + 1, a + 4});
      plane.Faces.push_back({a, a + 4, a + 3});
    }
  }
  const TSurfaceIndex index(plane);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {37.5, 12.25}, {50, 50}, {100, 100}, {99.9, 0.1}}) {
    EXPECT_NEAR(index.Level(x, y), 100 + 0.02 * x + 0.01 * y, 1e-9) << x << "," << y;
  }
  EXPECT_TRUE(std::isnan(index.Level(-0.1, 50)));
  EXPECT_TRUE(std::isnan(index.Level(50, 100.5)));
  // A stray point of the survey a thousand kilometres away, joined by two
  // slivers: the levels stay those of the surface's own triangles.
  TSurface stray = plane;
  stray.Points.push_back({-1e6, -1e6, 0.0});
  const auto far = static_cast<std::uint32_t>(stray.Points.size() - 1);
  stray.Faces.push_back({far, 0, 1});
  stray.Faces.push_back({far, 3, 0});
  const TSurfaceIndex strayIndex(stray);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {37.5, 12.25}, {99.9, 0.1}}) {
    EXPECT_NEAR(strayIndex.Level(x, y), 100 + 0.02 * x + 0.01 * y, 1e-9) << x << "," << y;
  }
  EXPECT_TRUE(std::isfinite(strayIndex.Level(-5e5, -5e5 + 1)));  // within a sliver

  // Point ids are compared as written: "01" is not "1"; a face with a corner that is no point is left out.
  std::string ids = LandXml(R"(<Metric linearUnit="meter"/>)", TwoManholes(R"(<CircPipe diameter="0.6"/>)"));
  ids.insert(ids.find("<PipeNetworks>"),
             R"(<Surfaces><Surface name="G"><Definition><Pnts><P id="1">0 0 1</P><P id="01">0 10 2</P>)"
             R"(<P id="p3">10 0 3</P></Pnts><Faces><F>1 01 p3</F><F>1 01 9</F></Faces></Definition></Surface></Surfaces>)");
  const TNetworkFile withIds = ReadLandXmlText(ids);
  const TSurface& g = withIds.Surfaces.at(0);
  ASSERT_EQ(g.Faces.size(), 1u);
  EXPECT_EQ(g.Points[g.Faces[0][1]][2], 2.0);
  EXPECT_EQ(g.Points[g.Faces[0][2]][2], 3.0);
}

// A file whose surface "G" holds the given points and faces (the faces
// first when asked), in a linear unit.
TNetworkFile FileWithSurface(const std::string& points, const std::string& faces, bool facesFirst = false,
                             const std::string& unit = "meter") {
  const std::string pnts = "<Pnts>" + points + "</Pnts>", list = "<Faces>" + faces + "</Faces>";
  std::string text = LandXml(R"(<Metric linearUnit=")" + unit + R"(" diameterUnit="millimeter"/>)",
                             TwoManholes(R"(<CircPipe diameter="600"/>)"));
  text.insert(text.find("<PipeNetworks>"), R"(<Surfaces><Surface name="G"><Definition surfType="TIN">)" +
                                               (facesFirst ? list + pnts : pnts + list) +
                                               "</Definition></Surface></Surfaces>");
  return ReadLandXmlText(text);
}

TEST(NetworkFile, PointsAndFacesAsTheFileWritesThem) {
  // A point is its northing, easting and level; without three numbers it is no point.
  struct TPointCase {
    std::string written;
    std::vector<std::array<double, 3>> read;
  };
  const std::vector<TPointCase> points = {
      {R"(<P id="1">10 20 3</P>)", {{20, 10, 3}}},
      {R"(<P code="x" id='1' >10,20,3</P>)", {{20, 10, 3}}},
      {"<P id=\"1\">\t+10\n 20  3 4 </P>", {{20, 10, 3}}},  // white space, a sign, a fourth number
      {R"(<P id="1">1e308 20 -3.5e-2</P>)", {{20, 1e308, -0.035}}},
      {R"(<P id="&#49;">10&#32;20 3</P>)", {{20, 10, 3}}},  // character references
      {R"(<P id="1"><![CDATA[10 20 3]]></P>)", {{20, 10, 3}}},
      {R"(<P id="1">10 20</P>)", {}},
      {R"(<P id="1">10 x 3</P>)", {}},
      {R"(<P id="1">10,,20 3</P>)", {}},  // nothing between the commas
      {R"(<P id="1">10 20 NaN</P>)", {}},
      {R"(<P id="1">inf 20 3</P>)", {}},
      {R"(<P id="1">10 1e400 3</P>)", {}},
      {R"(<P id="1">0x10 20 3</P>)", {}},
      {R"(<P id="1"/>)", {}},
      {R"(<P id="1">  </P>)", {}},
  };
  for (const TPointCase& c : points) {
    const TNetworkFile file = FileWithSurface(c.written, "");
    EXPECT_EQ(file.Surfaces.at(0).Points, c.read) << c.written;
  }
  const TSurface inFeet = FileWithSurface(R"(<P id="1">10 20 3</P>)", "", false, "foot").Surfaces.at(0);
  ASSERT_EQ(inFeet.Points.size(), 1u);
  EXPECT_NEAR(inFeet.Points[0][0], 6.096, 1e-12);
  EXPECT_NEAR(inFeet.Points[0][1], 3.048, 1e-12);
  EXPECT_NEAR(inFeet.Points[0][2], 0.9144, 1e-12);

  // A face is its first three words, each the id of a point as written: a
  // number ("01" is not "1", nor is a number beyond any point's), or else
  // its text. An invisible face lies outside the ground.
  const std::string four = R"(<P id="1">0 0 1</P><P id="2">0 10 2</P><P id="3">10 10 3</P><P id="p4">10 0 4</P>)";
  struct TFaceCase {
    std::string written;
    std::vector<std::array<std::uint32_t, 3>> read;
  };
  const std::vector<TFaceCase> faces = {
      {"<F>1 2 3</F>", {{0, 1, 2}}},
      {"<F>\n3  p4\t1 2</F>", {{2, 3, 0}}},
      {R"(<F i="0" n="0 0 0">1 2 3</F>)", {{0, 1, 2}}},
      {R"(<F i="1">1 2 3</F>)", {}},
      {R"(<F i="&#49;">1 2 3</F>)", {}},
      {"<F>1 2</F>", {}},
      {"<F>1 2 5</F>", {}},
      {"<F>01 2 3</F>", {}},
      {"<F>1,2,3</F>", {}},
      {"<F>1 2 4294967297</F>", {}},
      {"<F>1 2 18446744073709551617</F>", {}},
  };
  for (const TFaceCase& c : faces) {
    EXPECT_EQ(FileWithSurface(four, c.written).Surfaces.at(0).Faces, c.read) << c.written;
    EXPECT_EQ(FileWithSurface(four, c.written, true).Surfaces.at(0).Faces, c.read) << c.written << " before the points";
  }

  // Ids counting up from any first, down, or apart: the first point of an
  // id holds, and what is no point takes no id.
  struct TIdCase {
    std::string points, faces;
    std::vector<std::array<std::uint32_t, 3>> read;
  };
  const std::vector<TIdCase> ids = {
      {R"(<P id="5">0 0 1</P><P id="6">0 9 1</P><P id="7">9 9 1</P>)", "<F>5 6 7</F><F>4 5 6</F><F>6 7 8</F>", {{0, 1, 2}}},
      {R"(<P id="3">0 0 1</P><P id="2">0 9 1</P><P id="1">9 9 1</P>)", "<F>1 2 3</F><F>2 3 4</F>", {{2, 1, 0}}},
      {R"(<P id="10">0 0 1</P><P id="20">0 9 1</P><P id="30">9 9 1</P>)", "<F>10 20 30</F><F>10 20 25</F>", {{0, 1, 2}}},
      {R"(<P id="1">0 0 1</P><P id="50000">0 9 1</P><P id="2">9 9 1</P>)", "<F>50000 2 1</F><F>1 2 49999</F>", {{1, 2, 0}}},
      {R"(<P id="100">0 0 1</P><P id="101">0 9 1</P><P id="7a">9 0 1</P><P id="103">9 9 1</P>)",
       "<F>100 101 103</F><F>7a 100 101</F><F>7 100 101</F>", {{0, 1, 3}, {2, 0, 1}}},
      {R"(<P id="7">x</P><P id="7">0 0 1</P><P id="8">0 9 1</P><P id="7">9 0 1</P><P id="9">9 9 1</P>)", "<F>7 8 9</F>",
       {{0, 1, 3}}},
  };
  for (const TIdCase& c : ids) {
    EXPECT_EQ(FileWithSurface(c.points, c.faces).Surfaces.at(0).Faces, c.read) << c.points << c.faces;
  }

  // Not well-formed: the file is refused, as for any other element.
  for (const std::string bad : {R"(<P id="1">10 20 3</Q>)", R"(<P id=1>10 20 3</P>)", R"(<P id="1">10 20 3)"}) {
    try {
      FileWithSurface(bad, "");
      ADD_FAILURE() << bad << " was read";
    } catch (const ENetworkFile& e) {
      EXPECT_EQ(std::string(e.what()).rfind("not well-formed XML", 0), 0u) << e.what();
    }
  }
  // A byte that is not UTF-8, if only in an id: the file is read as Windows-1252, and said so.
  const TNetworkFile latin = FileWithSurface("<P id=\"1\">0 0 1</P><P id=\"2\">0 9 1</P><P id=\"\xE9\">9 9 1</P>",
                                             "<F>1 2 \xE9</F>");
  EXPECT_EQ(latin.Surfaces.at(0).Faces.size(), 1u);
  EXPECT_NE(std::find(latin.Notes.begin(), latin.Notes.end(), "The file is not valid UTF-8: it was read as Windows-1252."),
            latin.Notes.end());
}

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::GetInstance().LoadSystemLibrary();
    ASSERT_EQ(FSample.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FTemplate = FSample.Design(static_cast<std::size_t>(FSample.FindDesign("Culvert under road")));
  }

  TDesign ByHand(int nominalDiameter, double height) { return DesignByHand(FTemplate, nominalDiameter, height); }

  TProject FSample;
  TDesign FTemplate;
};

TEST_F(ScheduleTest, CoversAlongAPipeUnderASurface) {
  const TSchedule schedule = ComputeSchedule(ReadNetworkFile(Data + "street.xml"), FTemplate, "");
  EXPECT_EQ(schedule.Surface, "EG");
  const TScheduleRow& p1 = RowNamed(schedule, "P1");
  ASSERT_TRUE(p1.HasClass) << p1.NotScheduled;
  EXPECT_EQ(p1.NominalDiameter, 600);
  // Ground 100 + 0.02 x at easting 10 and 60: 100.2 and 101.2; the pipe's top
  // is the invert + 0.600 + 0.060 (the file's wall): 97.66 and 97.16.
  // The ground is one plane along it and the pipe straight: the cover changes
  // slope nowhere, and only its ends are kept of the 51 levels looked up.
  ASSERT_EQ(p1.Covers.size(), 2u);
  EXPECT_NEAR(p1.Covers.front().second, 2.54, 1e-9);
  EXPECT_NEAR(p1.Covers.back().second, 4.04, 1e-9);
  EXPECT_NEAR(p1.LeastCover, 2.54, 1e-9);
  EXPECT_NEAR(p1.GreatestCover, 4.04, 1e-9);
  EXPECT_DOUBLE_EQ(p1.PlanLength, 50.0);
  EXPECT_NEAR(p1.LaidLength, std::hypot(50.0, 0.5), 1e-12);
  EXPECT_EQ(p1.Ground, "surface \"EG\"");
  // The class is the highest the analysis gives at any cover checked, and is that of the governing cover.
  int highest = 0;
  for (int mm = 2540; mm <= 4040; mm += 250) {
    const TDesign at = ByHand(600, mm / 1000.0);
    highest = std::max(highest, at.Data().PipeLoadClass());
  }
  EXPECT_GE(p1.PipeLoadClass, highest);
  const TDesign governing = ByHand(600, p1.GoverningCover);
  EXPECT_EQ(p1.PipeLoadClass, governing.Data().PipeLoadClass());
  EXPECT_NEAR(p1.Tc, governing.LoadCase(static_cast<std::size_t>(governing.Data().WorstLoadCase())).Tc(), 1e-9);
  // The others are rows with their reasons, and the schedule says some pipes have no class.
  EXPECT_EQ(RowNamed(schedule, "007").NotScheduled, "no invert level for the pipe at its end structure \"MH4\"");
  EXPECT_TRUE(ScheduleHasFailures(schedule));
  ASSERT_EQ(schedule.Totals.size(), 1u);
  EXPECT_EQ(schedule.Totals[0].NominalDiameter, 600);
  EXPECT_NEAR(schedule.Totals[0].LaidLength, p1.LaidLength, 1e-12);
}

TEST_F(ScheduleTest, ALowPointAlongAPipeIsChecked) {
  // Ground at 101 m at the corners of a 20 x 40 m square and at 100.825 m at its
  // centre, the pipe along its middle from northing 5 to 35: the top of the pipe
  // (inverts 99.60 and 99.58, 600 mm, wall 60 mm) is 100.25 m at the centre, so
  // the least cover, 0.575 m, lies mid-pipe and between two steps of 0.01 m.
  const std::string text = LandXml(
      R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)",
      R"(<Structs><Struct name="S1"><Center>5 0</Center><Invert elev="99.60" flowDir="out" refPipe="D"/></Struct>)"
      R"(<Struct name="S2"><Center>35 0</Center><Invert elev="99.58" flowDir="in" refPipe="D"/></Struct></Structs>)"
      R"(<Pipes><Pipe name="D" refStart="S1" refEnd="S2"><CircPipe diameter="600" thickness="60"/></Pipe></Pipes>)");
  const std::string surface =
      R"(<Surfaces><Surface name="EG"><Definition surfType="TIN"><Pnts><P id="1">0 -10 101</P><P id="2">0 10 101</P>)"
      R"(<P id="3">40 10 101</P><P id="4">40 -10 101</P><P id="5">20 0 100.825</P></Pnts>)"
      R"(<Faces><F>1 2 5</F><F>2 3 5</F><F>3 4 5</F><F>4 1 5</F></Faces></Definition></Surface></Surfaces>)";
  std::string withSurface = text;
  withSurface.insert(withSurface.find("<PipeNetworks>"), surface);
  const TSchedule schedule = ComputeSchedule(ReadLandXmlText(withSurface), FTemplate, "");
  const TScheduleRow& row = schedule.Rows.at(0);
  ASSERT_TRUE(row.HasClass) << row.NotScheduled;
  EXPECT_NEAR(row.LeastCover, 0.575, 1e-9);
  EXPECT_NEAR(row.Covers.front().second, 101 - 0.25 * 0.175 - 100.26, 1e-9);  // a quarter of the way to the low point
  // Kept where the cover changes slope: the ends and the low point, where the pipe crosses from two triangles into two.
  ASSERT_EQ(row.Covers.size(), 3u);
  EXPECT_NEAR(row.Covers[1].first, 15.0, 1e-9);
  EXPECT_NEAR(row.Covers[1].second, 0.575, 1e-9);
  for (const double cover : {0.575, row.Covers.front().second, row.Covers.back().second}) {
    EXPECT_GE(row.PipeLoadClass, ByHand(600, cover).Data().PipeLoadClass()) << cover;
  }
}

TEST_F(ScheduleTest, EachPipesClassIsTheAnalysisOfItsDesignMadeByHand) {
  // Covers given in CSV, the same at both ends: the schedule's class is the
  // class of the template made by hand with that size at that height.
  const TNetworkFile file = ReadNetworkCsvText(
      "pipe,id,length,start,end\n"
      "A,600,20,0.6,0.6\n"
      "B,1200,20,1.5,1.5\n"
      "C,1180,20,3.25,3.25\n"
      "D,900,20,7.0,7.0\n");
  const TSchedule schedule = ComputeSchedule(file, FTemplate, "");
  ASSERT_FALSE(ScheduleHasFailures(schedule)) << ScheduleText(schedule);
  for (const TScheduleRow& row : schedule.Rows) {
    const TDesign design = ByHand(row.NominalDiameter, row.LeastCover);
    EXPECT_EQ(row.PipeLoadClass, design.Data().PipeLoadClass()) << row.Name;
    EXPECT_EQ(row.Exceeds, design.Data().OverStress() >= 1) << row.Name;
    EXPECT_NEAR(row.GoverningCover, row.LeastCover, 1e-9) << row.Name;
  }
  // 1180 mm: DN 1050's bore (1220 - 2 x 64 = 1092 mm) is smaller, DN 1200's (1226 mm) is not; said, 1.7 % apart.
  EXPECT_EQ(RowNamed(schedule, "C").NominalDiameter, 1200);
  EXPECT_EQ(RowNamed(schedule, "C").Notes,
            std::vector<std::string>{"inside diameter 1180 mm scheduled as DN 1200, the smallest size whose inside "
                                     "diameter (1226 mm) is not below it"});
  EXPECT_TRUE(RowNamed(schedule, "B").Notes.empty());
  // Totals by diameter and class.
  double length = 0;
  for (const TScheduleTotal& t : schedule.Totals) length += t.PlanLength;
  EXPECT_DOUBLE_EQ(length, 80.0);
}

TEST_F(ScheduleTest, OnlyConcretePipesAndNeverASmallerBore) {
  // Rubber ring joint sizes: DN 375 has a bore of 445 - 2 x 32 = 381 mm, DN 450
  // of 458 mm, DN 225 of 237 mm, DN 4200 of 4200 mm.
  const TSchedule schedule = ComputeSchedule(ReadNetworkCsvText("pipe,id,length,start,end,material\n"
                                                                "Bore400,400,10,1.5,1.5,RCP\n"
                                                                "Bore375,375,10,1.5,1.5,\n"
                                                                "Pvc239,239,10,1.5,1.5,PVC\n"
                                                                "Round239,239,10,1.5,1.5,Concrete\n"
                                                                "Huge,4990,10,3,3,Concrete\n"),
                                             FTemplate, "");
  ASSERT_EQ(FTemplate.Data().JointType(), JointTypeCode::RubberRingJoint);
  EXPECT_EQ(RowNamed(schedule, "Bore400").NominalDiameter, 450);
  EXPECT_EQ(RowNamed(schedule, "Bore375").NominalDiameter, 375);
  EXPECT_TRUE(RowNamed(schedule, "Bore375").Notes.empty());
  EXPECT_EQ(RowNamed(schedule, "Round239").NominalDiameter, 225);  // 237 mm is within 1 % of 239
  EXPECT_EQ(RowNamed(schedule, "Huge").NotScheduled,
            "its inside diameter of 4990 mm is larger than any size of the pipe tables (DN 4200 at most)");
  const TScheduleRow& pvc = RowNamed(schedule, "Pvc239");
  EXPECT_FALSE(pvc.HasClass);
  EXPECT_EQ(pvc.NotScheduled, "its material, \"PVC\", is not concrete: only concrete pipes are scheduled");
  // Kept out of the totals: DN 225 once, DN 375 once, DN 450 once.
  int pipes = 0;
  for (const TScheduleTotal& total : schedule.Totals) pipes += total.Pipes;
  EXPECT_EQ(pipes, 3);

  // Materials as exporters write them.
  const struct {
    const char* material;
    EPipeMaterial expected;
  } materials[] = {
      {"", EPipeMaterial::NoneGiven},           {"  ", EPipeMaterial::NoneGiven},
      {"Concrete", EPipeMaterial::Concrete},   {"RCP", EPipeMaterial::Concrete},
      {"Reinforced Concrete", EPipeMaterial::Concrete}, {"Steel Reinforced Concrete", EPipeMaterial::Concrete},
      {"SRC", EPipeMaterial::Concrete},        {"FRC", EPipeMaterial::Concrete},
      {"Betoni", EPipeMaterial::Concrete},     {"b\xC3\xA9ton arm\xC3\xA9", EPipeMaterial::Concrete},
      {"B\xC3\x89TON", EPipeMaterial::Concrete}, {"Beton", EPipeMaterial::Concrete},
      {"hormig\xC3\xB3n armado", EPipeMaterial::Concrete},
      {"PVC", EPipeMaterial::Other},           {"uPVC", EPipeMaterial::Other},
      {"PVC-U", EPipeMaterial::Other},         {"HDPE", EPipeMaterial::Other},
      {"PE100", EPipeMaterial::Other},         {"PP", EPipeMaterial::Other},
      {"GRP", EPipeMaterial::Other},           {"CMP", EPipeMaterial::Other},
      {"Corrugated Metal", EPipeMaterial::Other}, {"Steel", EPipeMaterial::Other},
      {"Ductile Iron", EPipeMaterial::Other},  {"DICL", EPipeMaterial::Other},
      {"Vitrified Clay", EPipeMaterial::Other}, {"VC", EPipeMaterial::Other},
      {"Concrete lined steel", EPipeMaterial::Other}, {"Asbestos cement", EPipeMaterial::Other},
      {"Class 3", EPipeMaterial::Unknown},     {"Stormwater", EPipeMaterial::Unknown},
  };
  for (const auto& m : materials) EXPECT_EQ(ClassifyPipeMaterial(m.material), m.expected) << m.material;
}

TEST_F(ScheduleTest, CoversBelowTheMinimumAndGroundFromTheRims) {
  const double minimum = MinimumHeightOfFillFor(ScheduleDesignFor(FTemplate, 600).Data());
  const TNetworkFile file = ReadNetworkCsvText("p,id,l,s,e\nLow,600,10,0.05,0.9\nNone,600,10,-0.2,0.0\n");
  const TSchedule schedule = ComputeSchedule(file, FTemplate, "");
  const TScheduleRow& low = RowNamed(schedule, "Low");
  EXPECT_TRUE(low.HasClass);
  EXPECT_TRUE(low.BelowMinimumCover);
  EXPECT_DOUBLE_EQ(low.MinimumCover, minimum);
  // One note of it: below the least allowed, not also below the least recommended.
  EXPECT_EQ(low.Notes, std::vector<std::string>{StrFormat("cover below the least the installation allows (%.3f m)", minimum)});
  const TScheduleRow& none = RowNamed(schedule, "None");
  EXPECT_FALSE(none.HasClass);
  // Said once, with the least allowed.
  EXPECT_EQ(none.NotScheduled, StrFormat("every cover is below the least the installation allows (%.3f m)", minimum));
  EXPECT_TRUE(none.Notes.empty());

  // Without a surface the rims give the ground, linear between them: 101 less
  // the top (invert + 0.6 + the 600 pipe's own wall).
  const TNetworkFile rims = ReadLandXmlText(
      LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", TwoManholes(R"(<CircPipe diameter="600"/>)")));
  const TSchedule byRims = ComputeSchedule(rims, FTemplate, "");
  const TScheduleRow& row = byRims.Rows.at(0);
  const double wall = FindPipeSize(FTemplate.Data().JointType(), 600)->WallThickness / 1000.0;
  ASSERT_EQ(row.Covers.size(), 2u);
  EXPECT_NEAR(row.Covers[0].second, 101 - (99 + 0.6 + wall), 1e-9);
  EXPECT_NEAR(row.Covers[1].second, 101 - (98.8 + 0.6 + wall), 1e-9);
  EXPECT_EQ(row.Ground, "rims of the structures");
  // A surface named that the file lacks, or several with none named, is refused.
  EXPECT_THROW(ComputeSchedule(rims, FTemplate, "FG"), EScheduleChoice);

  // Placeholder levels give covers no pipe has: refused at once, not analysed over their range.
  std::string placeholder = LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)",
                                    TwoManholes(R"(<CircPipe diameter="600"/>)"));
  placeholder.replace(placeholder.find("elevRim=\"101\""), 13, "elevRim=\"-99999\"");
  const auto start = std::chrono::steady_clock::now();
  const TSchedule refusedSchedule = ComputeSchedule(ReadLandXmlText(placeholder), FTemplate, "");
  const TScheduleRow& refused = refusedSchedule.Rows.at(0);
  EXPECT_NE(refused.NotScheduled.find("the ground or invert levels are not plausible"), std::string::npos)
      << refused.NotScheduled;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(ScheduleTest, LevelsClassBandsAndTheDesignOfAPipe) {
  const TSchedule schedule = ComputeSchedule(ReadNetworkFile(Data + "street.xml"), FTemplate, "");
  const TScheduleRow& p1 = RowNamed(schedule, "P1");
  ASSERT_TRUE(p1.HasClass) << p1.NotScheduled;
  // The ground beside each cover, 100 + 0.02 x along the plan line (easting
  // 10 to 60): 100.2 to 101.2; less the cover, the top of the pipe: 97.66 to
  // 97.16 (inverts 97.0 and 96.5 + 0.600 + the file's 0.060 wall).
  ASSERT_EQ(p1.GroundLevels.size(), p1.Covers.size());
  EXPECT_NEAR(p1.GroundLevels.front(), 100.2, 1e-9);
  EXPECT_NEAR(p1.GroundLevels.back(), 101.2, 1e-9);
  EXPECT_NEAR(p1.GroundLevels.front() - p1.Covers.front().second, 97.66, 1e-9);
  EXPECT_NEAR(p1.GroundLevels.back() - p1.Covers.back().second, 97.16, 1e-9);
  // The bands run from the least to the greatest cover in order; each band's
  // class is the analysis's at its covers, and the highest is the pipe's.
  ASSERT_FALSE(p1.Bands.empty());
  EXPECT_NEAR(p1.Bands.front().From, 2.54, 1e-9);
  EXPECT_NEAR(p1.Bands.back().To, 4.04, 1e-9);
  int highest = 0;
  for (std::size_t k = 0; k < p1.Bands.size(); ++k) {
    const TCoverBand& band = p1.Bands[k];
    EXPECT_LE(band.From, band.To);
    if (k > 0) {
      EXPECT_NE(band.PipeLoadClass, p1.Bands[k - 1].PipeLoadClass);
      EXPECT_NEAR(band.From - p1.Bands[k - 1].To, 0.01, 1e-9);  // the next step of cover
    }
    for (const double cover : {band.From, band.To}) {
      EXPECT_EQ(band.PipeLoadClass, ByHand(600, cover).Data().PipeLoadClass()) << cover;
    }
    highest = std::max(highest, band.PipeLoadClass);
  }
  EXPECT_EQ(highest, p1.PipeLoadClass);

  // The pipe as a design: the template at DN 600 and the governing cover, new;
  // analysed, it needs the pipe's class.
  TDesign design = ScheduleRowDesign(FTemplate, p1, "P1");
  EXPECT_EQ(design.Data().Name(), "P1");
  EXPECT_EQ(design.Data().Status(), DesignStatus::New);
  EXPECT_EQ(design.Data().NominalDiameter(), 600);
  EXPECT_NEAR(design.Data().HeightOfFill(), p1.GoverningCover, 1e-6);
  EXPECT_EQ(design.Data().TrenchWidth(), ScheduleDesignFor(FTemplate, 600).Data().TrenchWidth());
  ASSERT_TRUE(AnalyseLongTermLoads(design).Ok);
  EXPECT_EQ(design.Data().PipeLoadClass(), p1.PipeLoadClass);
  EXPECT_THROW(ScheduleRowDesign(FTemplate, RowNamed(schedule, "007"), "007"), std::invalid_argument);
  // Before it is analysed it shows none of the template's results.
  const TDesign fresh = ScheduleRowDesign(FTemplate, p1, "P1");
  EXPECT_EQ(fresh.NumLoadCases(), 0u);
  EXPECT_EQ(fresh.Data().MinimumTestLoad(), "");
  EXPECT_EQ(fresh.Data().PipeLoadClass(), TDesignData().PipeLoadClass());
  ASSERT_FALSE(FTemplate.Data().MinimumTestLoad().empty());  // (the template's are there to be left out)

  // Chosen pipes as designs of a project: named after them, the names taken
  // skipped; a pipe without a class left out.
  std::set<std::string, std::less<>> taken = {"P1", FTemplate.Data().Name()};
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < schedule.Rows.size(); ++i) rows.push_back(i);
  const TScheduleDesigns made = ScheduleDesigns(schedule, FTemplate, rows, taken);
  ASSERT_EQ(made.Designs.size(), 1u);
  EXPECT_EQ(made.Designs[0].Data().Name(), "P1 (2)");
  EXPECT_EQ(made.Skipped, (std::vector<std::string>{"P 2 (branch)", "007", "P4"}));
  const std::string text = ScheduleDesignsText(made);
  EXPECT_EQ(text.rfind("1 design added: \"P1 (2)\".", 0), 0u) << text;
  EXPECT_NE(text.find("Not added, having no class: \"P 2 (branch)\", \"007\", \"P4\"."), std::string::npos) << text;
  // Names as a user could type them: one line, no blank name.
  TSchedule odd = schedule;
  odd.Rows = {p1, p1, p1};
  odd.Rows[0].Name = "Line\nTwo";
  odd.Rows[1].Name = " \t ";
  odd.Rows[2].Name = "Tab\tName  ";
  odd.Rows[2].BelowMinimumCover = true;
  std::set<std::string, std::less<>> none;
  const TScheduleDesigns named = ScheduleDesigns(odd, FTemplate, {0, 1, 2}, none);
  ASSERT_EQ(named.Designs.size(), 3u);
  EXPECT_EQ(named.Designs[0].Data().Name(), "Line Two");
  EXPECT_EQ(named.Designs[1].Data().Name(), "Pipe");
  EXPECT_EQ(named.Designs[2].Data().Name(), "Tab Name");
  EXPECT_NE(ScheduleDesignsText(named).find("Along the pipes of \"Tab Name\" the cover falls below the least the "
                                           "installation allows"),
            std::string::npos)
      << ScheduleDesignsText(named);
}

TEST_F(ScheduleTest, TheClassOverARangeOfCoversIsTheHighestAtEveryStepOfIt) {
  // The class is found once for the size and looked up for each pipe: it must
  // be the highest the analysis gives at every 10 mm of cover in the pipe's
  // range and at its ends, as designs made by hand give them.
  const TSchedule schedule = ComputeSchedule(ReadNetworkCsvText("pipe,id,length,start,end\n"
                                                                "Wide,600,50,0.6,6.0\n"
                                                                "Odd,600,50,2.005,2.995\n"
                                                                "Deep,600,50,12.0,4.0\n"
                                                                "Shallow,600,50,0.0,3.0\n"),
                                             FTemplate, "");
  for (const TScheduleRow& row : schedule.Rows) {
    ASSERT_TRUE(row.HasClass) << row.Name << ": " << row.NotScheduled;
    const int least = static_cast<int>(std::lround(row.LeastCover * 1000));
    const int greatest = static_cast<int>(std::lround(row.GreatestCover * 1000));
    std::vector<int> heights = {least, greatest};
    for (int h = (least / 10 + 1) * 10; h < greatest; h += 10) heights.push_back(h);
    int highest = 0;
    bool exceeds = false;
    const int allowed = static_cast<int>(std::lround(MinimumHeightOfFillFor(ScheduleDesignFor(FTemplate, 600).Data()) * 1000));
    for (const int h : heights) {
      if (h < allowed) continue;  // no class: below the least height of fill
      const TDesign design = ByHand(600, h / 1000.0);
      highest = std::max(highest, design.Data().PipeLoadClass());
      exceeds = exceeds || design.Data().OverStress() >= 1;
    }
    EXPECT_EQ(row.PipeLoadClass, highest) << row.Name;
    EXPECT_EQ(row.Exceeds, exceeds) << row.Name;
    EXPECT_EQ(ByHand(600, row.GoverningCover).Data().PipeLoadClass(), row.PipeLoadClass) << row.Name;
    EXPECT_GE(row.GoverningCover, row.LeastCover - 1e-9);
    EXPECT_LE(row.GoverningCover, row.GreatestCover + 1e-9);
  }
}

TEST(NetworkFile, NetworksAndSurfacesWithoutNamesOrWithTheSameAreNamed) {
  const std::string surface = R"(<Definition surfType="TIN"><Pnts><P id="1">0 0 1</P><P id="2">0 9 1</P><P id="3">9 0 1</P></Pnts>)"
                              R"(<Faces><F>1 2 3</F></Faces></Definition>)";
  std::string text = LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", TwoManholes(R"(<CircPipe diameter="600"/>)"));
  text.replace(text.find("<PipeNetwork name=\"N\">"), 22, "<PipeNetwork>");
  text.insert(text.find("</PipeNetworks>"), "<PipeNetwork name=\"Network 1\">" + TwoManholes(R"(<CircPipe diameter="900"/>)") +
                                                "</PipeNetwork><PipeNetwork name=\"Network 1\">" +
                                                TwoManholes(R"(<CircPipe diameter="750"/>)") + "</PipeNetwork>");
  text.insert(text.find("<PipeNetworks>"), "<Surfaces><Surface>" + surface + "</Surface><Surface name=\"EG\">" + surface +
                                               "</Surface><Surface name=\"EG\">" + surface + "</Surface></Surfaces>");
  const TNetworkFile file = ReadLandXmlText(text);
  // The unnamed first network would be "Network 1", a name the second has: "Network 1 (2)";
  // the third repeats the second's name.
  EXPECT_EQ(file.Networks, (std::vector<std::string>{"Network 1 (2)", "Network 1", "Network 1 (3)"}));
  ASSERT_EQ(file.Pipes.size(), 3u);
  EXPECT_EQ(file.Pipes[0].Network, "Network 1 (2)");
  EXPECT_EQ(file.Pipes[1].Network, "Network 1");
  EXPECT_EQ(file.Pipes[2].Network, "Network 1 (3)");
  ASSERT_EQ(file.Surfaces.size(), 3u);
  EXPECT_EQ(file.Surfaces[0].Name, "Surface 1");
  EXPECT_EQ(file.Surfaces[2].Name, "EG (2)");
  EXPECT_NE(std::find(file.Notes.begin(), file.Notes.end(), "Surface 1 of the file has no name: it is called \"Surface 1\" here."),
            file.Notes.end());
  EXPECT_NE(std::find(file.Notes.begin(), file.Notes.end(),
                      "Surface 3 of the file has the name of an earlier one, \"EG\": it is called \"EG (2)\" here."),
            file.Notes.end());

  // Names on one line: control characters (as character references) spaces,
  // none at either end; a name of spaces alone is no name. The CSV reader too.
  std::string odd = LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", TwoManholes(R"(<CircPipe diameter="600" material="Re-&#9;inforced"/>)"));
  odd.replace(odd.find("<PipeNetwork name=\"N\">"), 22, "<PipeNetwork name=\" &#10; \">");
  odd.replace(odd.find("<Pipe name=\"P\""), 14, "<Pipe name=\"Line&#10;Two \"");
  odd.replace(odd.find("refPipe=\"P\""), 11, "refPipe=\"Line&#10;Two\"");
  odd.replace(odd.find("refPipe=\"P\""), 11, "refPipe=\"Line Two\"");
  const TNetworkFile oneLine = ReadLandXmlText(odd);
  EXPECT_EQ(oneLine.Networks, std::vector<std::string>{"Network 1"});
  ASSERT_EQ(oneLine.Pipes.size(), 1u);
  EXPECT_EQ(oneLine.Pipes[0].Name, "Line Two");
  EXPECT_EQ(oneLine.Pipes[0].Material, "Re- inforced");
  EXPECT_TRUE(oneLine.Pipes[0].NotScheduled.empty()) << oneLine.Pipes[0].NotScheduled;  // its inverts found by that name
  const TNetworkFile csv = ReadNetworkCsvText("pipe,id,length,start,end,material\n\"Tab\tName \",600,20,1,1,\" Concrete\r\"\n");
  ASSERT_EQ(csv.Pipes.size(), 1u);
  EXPECT_EQ(csv.Pipes[0].Name, "Tab Name");
  EXPECT_EQ(csv.Pipes[0].Material, "Concrete");
}

TEST_F(ScheduleTest, LevelsNoPipeHasAreRefused) {
  // Rims and inverts 1e16 m up, where a double keeps no millimetres; a
  // surface at 1.7e308 m over sensible rims.
  std::string far = LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", TwoManholes(R"(<CircPipe diameter="600"/>)"));
  for (const char* level : {"\"101\"", "\"101\"", "\"99\"", "\"98.8\""}) {
    const std::size_t at = far.find(level);
    far.replace(at, std::string(level).size(), std::string("\"1e16\""));
  }
  const TScheduleRow row = ComputeSchedule(ReadLandXmlText(far), FTemplate, "").Rows.at(0);
  EXPECT_FALSE(row.HasClass);
  EXPECT_EQ(row.NotScheduled, "a level of 1e+16 m in the file is not plausible");
  std::string high = LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", TwoManholes(R"(<CircPipe diameter="600"/>)"));
  high.insert(high.find("<PipeNetworks>"),
              R"(<Surfaces><Surface name="EG"><Definition surfType="TIN"><Pnts><P id="1">-10 -10 1.7e308</P>)"
              R"(<P id="2">60 -10 1.7e308</P><P id="3">60 10 1.7e308</P><P id="4">-10 10 1.7e308</P></Pnts>)"
              R"(<Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces>)");
  const TScheduleRow fromSurface = ComputeSchedule(ReadLandXmlText(high), FTemplate, "").Rows.at(0);
  EXPECT_FALSE(fromSurface.HasClass);
  EXPECT_NE(fromSurface.NotScheduled.find("ground level of 1.7e+308 m on the surface \"EG\" is not plausible"),
            std::string::npos)
      << fromSurface.NotScheduled;
}

TEST_F(ScheduleTest, OneNetworkOfSeveralAndCancelling) {
  std::string text = LandXml(R"(<Metric linearUnit="meter" diameterUnit="millimeter"/>)", TwoManholes(R"(<CircPipe diameter="600"/>)"));
  const std::string second = R"(<PipeNetwork name="M">)" +
                             TwoManholes(R"(<CircPipe diameter="900"/>)") + "</PipeNetwork>";
  text.insert(text.find("</PipeNetworks>"), second);
  const TNetworkFile file = ReadLandXmlText(text);
  ASSERT_EQ(file.Networks, (std::vector<std::string>{"N", "M"}));
  const TSchedule all = ComputeSchedule(file, FTemplate, "");
  EXPECT_EQ(all.Rows.size(), 2u);
  EXPECT_TRUE(ScheduleHasSeveralNetworks(all));
  const TSchedule m = ComputeSchedule(file, FTemplate, "", "M");
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_EQ(m.Rows[0].Network, "M");
  EXPECT_EQ(m.Rows[0].NominalDiameter, 900);
  EXPECT_THROW(ComputeSchedule(file, FTemplate, "", "X"), EScheduleChoice);

  // A job watched: its last stage reported; once cancelled, reading and scheduling stop.
  TJobProgress progress;
  ComputeSchedule(file, FTemplate, "", "", &progress);
  EXPECT_STREQ(progress.Stage(), "Finding the classes");
  progress.Cancel();
  EXPECT_THROW(ComputeSchedule(file, FTemplate, "", "", &progress), EJobCancelled);
  EXPECT_THROW(ReadNetworkFile(Data + "street.xml", &progress), EJobCancelled);
}

}  // namespace
}  // namespace tovrane::test
