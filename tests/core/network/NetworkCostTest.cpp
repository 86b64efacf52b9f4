// What a network file costs: files that are small but would take minutes or
// gigabytes (pipes kilometres long, covers over the whole range, degenerate
// and mixed triangles, names repeated by the thousand, elements beyond any
// limit, blank lines by the million) are read and scheduled in time and
// memory bounded by what they hold, or refused with the reason; and what the
// readers say of values they cannot use.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "model/DesignTypes.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "network/Surface.h"
#include "sheets/FillHeightTable.h"
#include "util/Encoding.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds since a start, for the limits that hold outside the sanitizers.
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string Header() {
  return R"(<?xml version="1.0"?><LandXML><Units><Metric linearUnit="meter" diameterUnit="millimeter"/></Units>)";
}

// A surface of two triangles over the square from (x0, y0) to (x1, y1) (easting, northing), level z.
std::string Square(double x0, double y0, double x1, double y1, double z) {
  return StrFormat(R"(<Surfaces><Surface name="EG"><Definition surfType="TIN"><Pnts><P id="1">%g %g %g</P>)"
                   R"(<P id="2">%g %g %g</P><P id="3">%g %g %g</P><P id="4">%g %g %g</P></Pnts>)"
                   R"(<Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces>)",
                   y0, x0, z, y0, x1, z, y1, x1, z, y1, x0, z);
}

// `pipes` pipes of DN 600 between two manholes `apart` m apart in easting.
std::string PipesBetweenTwoManholes(int pipes, double apart) {
  std::string structs = StrFormat(R"(<Struct name="A" elevRim="101"><Center>0 0</Center>)");
  std::string inverts;
  std::string list;
  for (int i = 0; i < pipes; ++i) {
    structs += StrFormat(R"(<Invert elev="98" flowDir="out" refPipe="P%d"/>)", i);
    inverts += StrFormat(R"(<Invert elev="97.5" flowDir="in" refPipe="P%d"/>)", i);
    list += StrFormat(R"(<Pipe name="P%d" refStart="A" refEnd="B"><CircPipe diameter="600"/></Pipe>)", i);
  }
  structs += StrFormat(R"(</Struct><Struct name="B" elevRim="101"><Center>0 %g</Center>)", apart) + inverts + "</Struct>";
  return Header() + Square(-10, -10, apart + 10, 10, 101) + R"(<PipeNetworks><PipeNetwork name="N"><Structs>)" + structs +
         "</Structs><Pipes>" + list + "</Pipes></PipeNetwork></PipeNetworks></LandXML>";
}

// The pipe P between two manholes, as a network after Header().
std::string TwoManholeNetwork() {
  return R"(<PipeNetworks><PipeNetwork name="N"><Structs><Struct name="A" elevRim="101"><Center>0 0</Center>)"
         R"(<Invert elev="99" flowDir="out" refPipe="P"/></Struct><Struct name="B" elevRim="101"><Center>0 40</Center>)"
         R"(<Invert elev="98.8" flowDir="in" refPipe="P"/></Struct></Structs><Pipes><Pipe name="P" refStart="A" refEnd="B">)"
         R"(<CircPipe diameter="600"/></Pipe></Pipes></PipeNetwork></PipeNetworks></LandXML>)";
}

class NetworkCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::GetInstance().LoadSystemLibrary();
    TProject sample;
    ASSERT_EQ(sample.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FTemplate = sample.Design(static_cast<std::size_t>(sample.FindDesign("Culvert under road")));
  }
  TDesign FTemplate;
};

TEST_F(NetworkCostTest, LongPipesAreRefusedAndOnlyTheCoversThatChangeSlopeKept) {
  // A thousand pipes of 10 km under a surface of two triangles: each refused
  // with the reason, in a moment; pipes of 1.9 km keep two covers each.
  const auto start = Clock::now();
  const TSchedule tooLong = ComputeSchedule(ReadLandXmlText(PipesBetweenTwoManholes(1000, 10000)), FTemplate, "");
  ASSERT_EQ(tooLong.Rows.size(), 1000u);
  for (const TScheduleRow& row : tooLong.Rows) {
    EXPECT_FALSE(row.HasClass);
    EXPECT_TRUE(row.Covers.empty());
    EXPECT_EQ(row.NotScheduled, "10000 m long: longer than one pipe between two structures (2000 m at most)");
  }
  const TSchedule plausible = ComputeSchedule(ReadLandXmlText(PipesBetweenTwoManholes(1000, 1900)), FTemplate, "");
  for (const TScheduleRow& row : plausible.Rows) {
    ASSERT_TRUE(row.HasClass) << row.NotScheduled;
    // Ground 101, top of the pipe 98 + 0.6 + wall falling 0.5 m: straight, so its ends alone.
    ASSERT_EQ(row.Covers.size(), 2u);
    EXPECT_EQ(row.GroundLevels.size(), 2u);
    EXPECT_NEAR(row.Covers.back().second - row.Covers.front().second, 0.5, 1e-9);
  }
  if (!Sanitized) {
    EXPECT_LT(Since(start), 5.0);
  }
}

TEST_F(NetworkCostTest, TheCoversKeptFollowTheGroundWithinHalfAMillimetre) {
  // A sag curve, z = 100 + 0.00001 (x - 50)^2, in triangles a metre long under a
  // pipe 100 m long along y = 0: of its 101 levels those kept draw the ground
  // within 0.5 mm of every level looked up.
  TNetworkFile file;
  file.Networks = {"N"};
  TSurface& ground = file.Surfaces.emplace_back();
  ground.Name = "EG";
  // (Each level 0.01 mm off the line of its neighbours: a check of each
  // against its neighbours alone would drop them all and stray by millimetres.)
  const auto sag = [](double x) { return 100.0 + 0.00001 * (x - 50.0) * (x - 50.0); };
  for (int i = 0; i <= 100; ++i) {
    ground.Points.push_back({1.0 * i, -5.0, sag(i)});
    ground.Points.push_back({1.0 * i, 5.0, sag(i)});
  }
  for (std::uint32_t i = 0; i < 100; ++i) {
    ground.Faces.push_back({2 * i, 2 * i + 2, 2 * i + 3});
    ground.Faces.push_back({2 * i, 2 * i + 3, 2 * i + 1});
  }
  TNetworkPipe& pipe = file.Pipes.emplace_back();
  pipe.Network = "N";
  pipe.Name = "P";
  pipe.Shape = "CircPipe";
  pipe.InsideDiameter = 0.6;
  pipe.Start = {0.0, 0.0};
  pipe.End = {100.0, 0.0};
  pipe.StartInvert = 96.0;
  pipe.EndInvert = 95.5;
  const TSchedule schedule = ComputeSchedule(file, FTemplate, "EG");
  const TScheduleRow& row = schedule.Rows.at(0);
  ASSERT_TRUE(row.HasClass) << row.NotScheduled;
  ASSERT_EQ(row.GroundLevels.size(), row.Covers.size());
  EXPECT_LT(row.Covers.size(), 40u);
  const TSurfaceIndex index(ground);
  for (int i = 0; i <= 100; ++i) {
    const auto after = std::upper_bound(row.Covers.begin(), row.Covers.end(), std::make_pair(1.0 * i, static_cast<double>(INFINITY)));
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(after - row.Covers.begin()), row.Covers.size() - 1);
    const double x0 = row.Covers[k - 1].first, x1 = row.Covers[k].first;
    const double drawn = row.GroundLevels[k - 1] + (i - x0) / (x1 - x0) * (row.GroundLevels[k] - row.GroundLevels[k - 1]);
    EXPECT_NEAR(drawn, index.Level(i, 0.0), 0.0005 + 1e-9) << "at " << i << " m";
  }
  // The cover rises all along (0.00002 (x - 50) + 0.005 > 0): the least at the start.
  const double wall = FindPipeSize(FTemplate.Data().JointType(), 600)->WallThickness / 1000.0;
  EXPECT_NEAR(row.LeastCover, sag(0) - (96.0 + 0.6 + wall), 1e-9);
}

TEST_F(NetworkCostTest, ManyPipesOverTheWholeRangeOfCoverInBoundedTime) {
  // Pipes from no cover to 50 m, the most the program analyses: the class
  // against the cover is found once per size, not for every pipe.
  const int pipes = Sanitized ? 10000 : 100000;
  std::string csv = "pipe,id,length,start,end\n";
  for (int i = 0; i < pipes; ++i) csv += StrFormat("P%d,%d,10,0,50\n", i, i % 2 == 0 ? 600 : 1200);
  const auto start = Clock::now();
  const TSchedule schedule = ComputeSchedule(ReadNetworkCsvText(csv), FTemplate, "");
  if (!Sanitized) {
    EXPECT_LT(Since(start), 10.0);
  }
  ASSERT_EQ(schedule.Rows.size(), static_cast<std::size_t>(pipes));
  // Every pipe of a size alike, and its bands from 0 to 50 m.
  for (const TScheduleRow& row : {schedule.Rows[0], schedule.Rows[1]}) {
    ASSERT_TRUE(row.HasClass) << row.NotScheduled;
    EXPECT_TRUE(row.BelowMinimumCover);
    ASSERT_FALSE(row.Bands.empty());
    EXPECT_DOUBLE_EQ(row.Bands.front().From, 0.0);
    EXPECT_DOUBLE_EQ(row.Bands.back().To, 50.0);
  }
  EXPECT_EQ(schedule.Rows[2].PipeLoadClass, schedule.Rows[0].PipeLoadClass);
  EXPECT_EQ(schedule.Rows[2].GoverningCover, schedule.Rows[0].GoverningCover);
}

TEST_F(NetworkCostTest, TheClassesFoundOncePerSizeAreThoseOfEveryStepOfCover) {
  // Against the fill-height table run at every 10 mm of each pipe's range
  // and at its own covers: the same class, excess and test load, over
  // sizes and ranges from no cover to deep fill.
  std::string csv = "pipe,id,length,start,end\n";
  const int sizes[] = {300, 600, 900, 1500, 2400};
  for (int i = 0; i < 20; ++i) {
    csv += StrFormat("P%d,%d,20,%.3f,%.3f\n", i, sizes[i % 5], 0.037 * i, 0.5 + 0.61 * i);
  }
  const TSchedule schedule = ComputeSchedule(ReadNetworkCsvText(csv), FTemplate, "");
  for (const TScheduleRow& row : schedule.Rows) {
    const TDesign design = ScheduleDesignFor(FTemplate, row.NominalDiameter);
    TFillTableColumn column;
    for (const TFillTableColumn& c : FillTableColumns(design.Data())) {
      if (c.SupportType == design.Data().SupportType()) column = c;
    }
    const int least = static_cast<int>(std::lround(row.LeastCover * 1000));
    const int greatest = static_cast<int>(std::lround(row.GreatestCover * 1000));
    std::vector<double> metres = {least / 1000.0, greatest / 1000.0};
    for (int h = (least / 10 + 1) * 10; h < greatest; h += 10) metres.push_back(h / 1000.0);
    std::sort(metres.begin(), metres.end());
    const TFillTable table = ComputeFillHeightTable(design, metres, {column});
    const TFillTableCell* worst = nullptr;
    double deepest = 0.0;  // of the covers that give the worst result, the deepest governs
    for (std::size_t k = 0; k < table.Cells.size(); ++k) {
      const TFillTableCell& cell = table.Cells[k].front();
      if (cell.State != TFillTableCell::TState::Class) continue;
      const auto rank = [](const TFillTableCell& c) { return c.Exceeds ? 99 : c.PipeLoadClass; };
      if (worst == nullptr || rank(cell) > rank(*worst) || (rank(cell) == rank(*worst) && cell.Tc >= worst->Tc)) {
        worst = &cell;
        deepest = metres[k];
      }
    }
    ASSERT_NE(worst, nullptr) << row.Name;
    ASSERT_TRUE(row.HasClass) << row.Name << ": " << row.NotScheduled;
    EXPECT_EQ(row.PipeLoadClass, worst->PipeLoadClass) << row.Name;
    EXPECT_EQ(row.Exceeds, worst->Exceeds) << row.Name;
    EXPECT_NEAR(row.Tc, worst->Tc, 1e-9) << row.Name;
    EXPECT_NEAR(row.GoverningCover, deepest, 1e-9) << row.Name;
  }
}

TEST(NetworkCost, DegenerateAndMixedTrianglesFindEachLevelAtOnce) {
  // A plane z = 10 + 0.01 x + 0.02 y: fine triangles of 0.5 m over a corridor
  // along y = 0 and coarse ones of 10 m beside it, and as many faces of one
  // point three times, or of three points in a line.
  TSurface surface;
  const auto point = [&](double x, double y) {
    surface.Points.push_back({x, y, 10 + 0.01 * x + 0.02 * y});
    return static_cast<std::uint32_t>(surface.Points.size() - 1);
  };
  const auto square = [&](double x, double y, double size) {
    const std::uint32_t a = point(x, y), b = point(x + size, y), c = point(x + size, y + size), d = point(x, y + size);
    surface.Faces.push_back({a, b, c});
    surface.Faces.push_back({a, c, d});
    surface.Faces.push_back({a, a, a});
    surface.Faces.push_back({a, b, point(x + 2 * size, y)});
  };
  for (int i = 0; i < 2000; ++i) square(0.5 * i, 0.0, 0.5);       // the corridor, 1 km by 0.5 m
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) square(10.0 * i, 10.0 + 10.0 * j, 10.0);  // the terrain, 1 km by 1 km
  }
  const auto start = Clock::now();
  const TSurfaceIndex index(surface);
  for (int k = 0; k < 100000; ++k) {
    const double x = 0.01 + (k % 997) * 1.0, y = (k % 2 == 0) ? 0.25 : 10.0 + (k % 991) * 1.0;
    ASSERT_NEAR(index.Level(x, y), 10 + 0.01 * x + 0.02 * y, 1e-9) << x << "," << y;
  }
  if (!Sanitized) {
    EXPECT_LT(Since(start), 1.0);
  }
  EXPECT_TRUE(std::isnan(index.Level(500.0, 5.0)));  // between the corridor and the terrain
}

TEST(NetworkCost, SliversFanningFromOnePointAreWalkedThrough) {
  // 50,000 slivers from the point (0, 0) to a line 150 m away, one cell's
  // worth for the cells: levels along a line across them are walked to from
  // the last, and points beyond the surface are known at once.
  TSurface fan;
  const auto level = [](double x, double y) { return 10 + 0.01 * x + 0.02 * y; };
  fan.Points.push_back({0.0, 0.0, level(0, 0)});
  constexpr int Slivers = 50000;
  for (int i = 0; i <= Slivers; ++i) {
    const double x = -75.0 + 150.0 * i / Slivers;
    fan.Points.push_back({x, 150.0, level(x, 150.0)});
  }
  for (std::uint32_t i = 1; i <= Slivers; ++i) fan.Faces.push_back({0, i, i + 1});
  const TSurfaceIndex index(fan);
  const auto start = Clock::now();
  for (int pipe = 0; pipe < 100; ++pipe) {
    std::uint32_t near = TSurfaceIndex::NoFace;
    for (int k = 0; k <= 1000; ++k) {  // across the fan at 100 to 130 m from its point, every 0.1 m
      const double x = -50.0 + 0.1 * k, y = 100.0 + 0.3 * pipe;
      ASSERT_NEAR(index.Level(x, y, near), level(x, y), 1e-9) << x << "," << y;
    }
    std::uint32_t beyond = TSurfaceIndex::NoFace;
    EXPECT_TRUE(std::isnan(index.Level(200.0, 200.0 + pipe, beyond)));
  }
  if (!Sanitized) {
    EXPECT_LT(Since(start), 1.0);
  }
}

TEST(NetworkCost, ElementsAreCountedBeforeAnyTreeIsBuilt) {
  const std::string network = TwoManholeNetwork();
  const std::string whole = Header() + network;
  // Beyond the limits of the whole file: refused with the count, before parsing.
  const auto refusal = [](const std::string& text) {
    try {
      ReadLandXmlText(text);
    } catch (const ENetworkFile& e) {
      return std::string(e.what());
    }
    return std::string("read");
  };
  // A surface beyond what one may hold is left out, said, not the file: the
  // pipes take their ground from the rims; one within the limits is read.
  std::string points = Header() + R"(<Surfaces><Surface name="Big"><Definition><Pnts>)";
  for (int i = 0; i <= 6000000; ++i) points += "<P/>";
  points += R"(</Pnts></Definition></Surface><Surface name="Small"><Definition><Pnts><P id="1">0 0 1</P>)"
            R"(<P id="2">0 1 1</P><P id="3">1 0 1</P></Pnts><Faces><F>1 2 3</F></Faces>)"
            "</Definition></Surface></Surfaces>" + network;
  const TNetworkFile withoutBig = ReadLandXmlText(points);
  ASSERT_EQ(withoutBig.Surfaces.size(), 1u);
  EXPECT_EQ(withoutBig.Surfaces[0].Name, "Small");
  ASSERT_EQ(withoutBig.Notes.size(), 1u);
  EXPECT_EQ(withoutBig.Notes[0], "The surface \"Big\" (6000001 points, 0 triangles) is left out: a surface may hold 6000000 "
                                 "points and 10000000 triangles, the file 6000000 and 10000000 in all. Pipes take their ground "
                                 "from another surface or the rims of their structures.");
  EXPECT_EQ(withoutBig.Pipes.size(), 1u);
  std::string junk = Header() + R"(<PipeNetworks><PipeNetwork name="N"><Feature>)";
  for (int i = 0; i <= 3000000; ++i) junk += "<a/>";
  junk += "</Feature></PipeNetwork></PipeNetworks></LandXML>";
  EXPECT_EQ(refusal(junk).rfind("the file holds 3000007 elements in its surfaces, pipe networks and alignments", 0), 0u) << refusal(junk);
  // An alignment's cross sections and profiles are not read, however many.
  std::string sections = whole;
  std::string road = "<Alignments><Alignment name=\"Rd\"><CoordGeom><Line><Start>0 0</Start><End>0 100</End></Line>"
                     "</CoordGeom><CrossSects>";
  for (int i = 0; i <= 3000000; ++i) road += "<a/>";
  road += "</CrossSects><Profile/></Alignment></Alignments>";
  sections.insert(sections.find("<PipeNetworks>"), road);
  const TNetworkFile withRoad = ReadLandXmlText(std::move(sections));
  ASSERT_EQ(withRoad.Alignments.size(), 1u);
  EXPECT_EQ(withRoad.Alignments[0].Points.size(), 2u);
  // Parts of the file never read (points, parcels) cost nothing, however many their elements.
  std::string unread = whole;
  std::string many = "<CgPoints>";
  for (int i = 0; i < 4000000; ++i) many += "<a/>";
  many += "</CgPoints><Parcels/>";
  unread.insert(unread.find("<PipeNetworks>"), many);
  const TNetworkFile file = ReadLandXmlText(std::move(unread));
  ASSERT_EQ(file.Pipes.size(), 1u);
  EXPECT_EQ(file.Pipes[0].Name, "P");
  EXPECT_TRUE(file.Pipes[0].NotScheduled.empty()) << file.Pipes[0].NotScheduled;
}

TEST_F(NetworkCostTest, ASurfaceOfMoreThanAHundredThousandPointsIsReadAndItsGroundUsed) {
  // 400 x 400 points 2.5 m apart (318,402 triangles) on the plane
  // z = 100 + 0.01 x + 0.02 y, and three pipes across it with rims half a
  // metre above the ground: each takes its ground from the surface.
  constexpr int Side = 400;
  const auto plane = [](double x, double y) { return 100.0 + 0.01 * x + 0.02 * y; };
  std::string text = Header() + R"(<Surfaces><Surface name="EG"><Definition surfType="TIN"><Pnts>)";
  text.reserve(24u << 20);
  for (int j = 0; j < Side; ++j) {
    for (int i = 0; i < Side; ++i) {
      text += StrFormat(R"(<P id="%d">%g %g %.3f</P>)", j * Side + i + 1, 2.5 * j, 2.5 * i, plane(2.5 * i, 2.5 * j));
    }
  }
  text += "</Pnts><Faces>";
  for (int j = 0; j + 1 < Side; ++j) {
    for (int i = 0; i + 1 < Side; ++i) {
      const int a = j * Side + i + 1;
      text += StrFormat("<F>%d %d %d</F><F>%d %d %d</F>", a, a + 1, a + Side + 1, a, a + Side + 1, a + Side);
    }
  }
  text += R"(</Faces></Definition></Surface></Surfaces><PipeNetworks><PipeNetwork name="N"><Structs>)";
  const double centres[4][2] = {{12.3, 45.6}, {512.7, 300.2}, {900.1, 950.4}, {100.5, 990.0}};
  for (int k = 0; k < 4; ++k) {
    const double x = centres[k][0], y = centres[k][1];
    text += StrFormat(R"(<Struct name="MH%d" elevRim="%.6f"><Center>%g %g</Center>)", k, plane(x, y) + 0.5, y, x);
    if (k > 0) text += StrFormat(R"(<Invert elev="%.6f" flowDir="in" refPipe="P%d"/>)", plane(x, y) - 3.0, k - 1);
    if (k < 3) text += StrFormat(R"(<Invert elev="%.6f" flowDir="out" refPipe="P%d"/>)", plane(x, y) - 3.0, k);
    text += "</Struct>";
  }
  text += "</Structs><Pipes>";
  for (int k = 0; k < 3; ++k) {
    text += StrFormat(R"(<Pipe name="P%d" refStart="MH%d" refEnd="MH%d"><CircPipe diameter="600"/></Pipe>)", k, k, k + 1);
  }
  text += "</Pipes></PipeNetwork></PipeNetworks></LandXML>";

  const TNetworkFile file = ReadLandXmlText(std::move(text));
  EXPECT_TRUE(file.Notes.empty()) << file.Notes.front();
  ASSERT_EQ(file.Surfaces.size(), 1u);
  EXPECT_EQ(file.Surfaces[0].Points.size(), 160000u);
  EXPECT_EQ(file.Surfaces[0].Faces.size(), 318402u);
  const TSchedule schedule = ComputeSchedule(file, FTemplate, "");
  ASSERT_EQ(schedule.Rows.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const TScheduleRow& row = schedule.Rows[static_cast<std::size_t>(k)];
    ASSERT_TRUE(row.HasClass) << row.NotScheduled;
    EXPECT_EQ(row.Ground, "surface \"EG\"");
    ASSERT_GE(row.GroundLevels.size(), 2u);
    EXPECT_NEAR(row.GroundLevels.front(), plane(centres[k][0], centres[k][1]), 1e-6) << row.Name;
    EXPECT_NEAR(row.GroundLevels.back(), plane(centres[k + 1][0], centres[k + 1][1]), 1e-6) << row.Name;
  }
}

TEST(NetworkCost, PointsAndFacesCountAgainstTheSurfacesRoomNotTheTrees) {
  // Surfaces of three points and a triangle, padded with empty points: "A"
  // with 3,500,000 (more than the elements of the tree, and read all the
  // same), "B" with 2,500,000 (beyond the 6,000,000 points of the file's
  // surfaces: left out, said) and "C" with 1,000,000 (room enough once B is
  // left out).
  std::string text = Header() + "<Surfaces>";
  text.reserve(30u << 20);
  for (const auto& [name, padding] : {std::pair{"A", 3500000}, std::pair{"B", 2500000}, std::pair{"C", 1000000}}) {
    text += StrFormat(R"(<Surface name="%s"><Definition><Pnts><P id="1">0 0 1</P><P id="2">0 9 1</P><P id="3">9 0 1</P>)", name);
    for (int i = 0; i < padding; ++i) text += "<P/>";
    text += "</Pnts><Faces><F>1 2 3</F></Faces></Definition></Surface>";
  }
  text += "</Surfaces>" + TwoManholeNetwork();
  const TNetworkFile file = ReadLandXmlText(std::move(text));
  ASSERT_EQ(file.Surfaces.size(), 2u);
  EXPECT_EQ(file.Surfaces[0].Name, "A");
  EXPECT_EQ(file.Surfaces[1].Name, "C");
  for (const TSurface& surface : file.Surfaces) {
    EXPECT_EQ(surface.Points.size(), 3u);
    EXPECT_EQ(surface.Faces.size(), 1u);
  }
  ASSERT_EQ(file.Notes.size(), 1u);
  EXPECT_EQ(file.Notes[0], "The surface \"B\" (2500003 points, 1 triangle) is left out: a surface may hold 6000000 points "
                           "and 10000000 triangles, the file 6000000 and 10000000 in all. Pipes take their ground from "
                           "another surface or the rims of their structures.");
}

TEST(NetworkCost, AChainOfTheMostPipesAndRepeatedNamesInOnePass) {
  // 100,000 pipes in a line need 100,001 structures.
  const int pipes = static_cast<int>(MaxNetworkItems);
  std::string chain = Header() + R"(<PipeNetworks><PipeNetwork name="Chain"><Structs>)";
  for (int i = 0; i <= pipes; ++i) {
    chain += StrFormat(R"(<Struct name="S%d" elevRim="101"><Center>0 %d</Center>)", i, 10 * i);
    if (i > 0) chain += StrFormat(R"(<Invert elev="98" flowDir="in" refPipe="P%d"/>)", i - 1);
    if (i < pipes) chain += StrFormat(R"(<Invert elev="98" flowDir="out" refPipe="P%d"/>)", i);
    chain += "</Struct>";
  }
  chain += "</Structs><Pipes>";
  for (int i = 0; i < pipes; ++i) {
    chain += StrFormat(R"(<Pipe name="P%d" refStart="S%d" refEnd="S%d"><CircPipe diameter="600"/></Pipe>)", i, i, i + 1);
  }
  chain += "</Pipes></PipeNetwork></PipeNetworks></LandXML>";
  const TNetworkFile file = ReadLandXmlText(std::move(chain));
  ASSERT_EQ(file.Pipes.size(), MaxNetworkItems);
  EXPECT_TRUE(file.Pipes.back().NotScheduled.empty()) << file.Pipes.back().NotScheduled;

  // Networks by the thousand named alike: each a name of its own, in one
  // pass; the first few said, then how many more.
  std::string repeated = Header() + "<PipeNetworks>";
  for (int i = 0; i < 5000; ++i) {
    repeated += R"(<PipeNetwork name="N"><Pipes><Pipe name="P"><CircPipe diameter="600"/></Pipe></Pipes></PipeNetwork>)";
  }
  repeated += R"x(<PipeNetwork name="N (3)"><Pipes><Pipe name="Q"/></Pipes></PipeNetwork></PipeNetworks></LandXML>)x";
  const auto start = Clock::now();
  const TNetworkFile named = ReadLandXmlText(repeated);
  if (!Sanitized) {
    EXPECT_LT(Since(start), 1.0);
  }
  ASSERT_EQ(named.Networks.size(), 5001u);
  EXPECT_EQ(named.Networks[1], "N (2)");
  EXPECT_EQ(named.Networks[2], "N (4)");  // (the file's own "N (3)" kept)
  EXPECT_EQ(named.Networks[4999], "N (5001)");
  EXPECT_EQ(named.Networks[5000], "N (3)");
  EXPECT_EQ(named.Pipes[4999].Network, "N (5001)");
  ASSERT_EQ(named.Notes.size(), 11u);  // ten names, then the rest counted
  EXPECT_EQ(named.Notes.back(),
            "4989 more of the file's networks have no name or a repeated one: each is called by a name of its own here.");
  std::string tooMany = Header() + "<PipeNetworks>";
  for (int i = 0; i <= 10000; ++i) tooMany += "<PipeNetwork/>";
  EXPECT_THROW(ReadLandXmlText(tooMany + "</PipeNetworks></LandXML>"), ENetworkFile);
}

TEST_F(NetworkCostTest, ValuesThatCannotBeUsedAreSaidAsRead) {
  const auto reason = [](const std::string& circPipe) {
    const TNetworkFile file = ReadLandXmlText(
        Header() + R"(<PipeNetworks><PipeNetwork name="N"><Pipes><Pipe name="P">)" + circPipe +
        "</Pipe></Pipes></PipeNetwork></PipeNetworks></LandXML>");
    return file.Pipes.at(0).NotScheduled;
  };
  EXPECT_EQ(reason(R"(<CircPipe diameter="-600"/>)"), "its diameter -600 is not a pipe's in millimetres (0.05 to 5 m)");
  EXPECT_EQ(reason(R"(<CircPipe diameter="0x258"/>)"), "its diameter \"0x258\" is not a number");
  EXPECT_EQ(reason(R"(<CircPipe diameter=""/>)"), "its diameter is not given");
  EXPECT_EQ(reason(R"(<CircPipe/>)"), "its diameter is not given");
  // A character reference beyond Unicode: no invalid UTF-8 out of the reader.
  const TNetworkFile odd = ReadLandXmlText(Header() + R"(<PipeNetworks><PipeNetwork name="N&#1114112;"><Pipes>)"
                                           R"(<Pipe name="P&#1114112;Q"><CircPipe diameter="600"/></Pipe></Pipes>)"
                                           "</PipeNetwork></PipeNetworks></LandXML>");
  EXPECT_TRUE(IsValidUtf8(odd.Networks.at(0)));
  EXPECT_TRUE(IsValidUtf8(odd.Pipes.at(0).Name));
  EXPECT_EQ(odd.Pipes.at(0).Name, "P\xEF\xBF\xBDQ");  // one U+FFFD in its place
  // Lengths beyond any network in a few digits.
  EXPECT_EQ(ScheduleMetres(1e308), "1e+308");
  EXPECT_EQ(ScheduleMetres(1234.5), "1234.50");
  std::string far = Header() + TwoManholeNetwork();
  far.replace(far.find("<Pipe name=\"P\""), 14, "<Pipe name=\"P\" length=\"1e308\"");
  const TNetworkFile withLength = ReadLandXmlText(far);
  ASSERT_EQ(withLength.Pipes.at(0).Notes.size(), 1u);
  EXPECT_EQ(withLength.Pipes.at(0).Notes[0], "length in the file 1e+308 m, between the structures' centres 40.00 m");
  far.replace(far.find("<Center>0 40</Center>"), 21, "<Center>0 1e308</Center>");
  far.replace(far.find("<Center>0 0</Center>"), 20, "<Center>0 -1e308</Center>");
  const TSchedule endless = ComputeSchedule(ReadLandXmlText(far), FTemplate, "");
  EXPECT_EQ(endless.Rows.at(0).NotScheduled, "inf m long: longer than one pipe between two structures (2000 m at most)");
}

TEST(NetworkCost, BlankLinesOfATableArePassedOverAsTheyAreRead) {
  std::string csv = "\n\n" "pipe,id,length,start,end\n";
  csv += std::string(Sanitized ? 200000 : 5000000, '\n');
  csv += "A,600,10,1,2\n;;;\n" "B,600,x,1,2\n";
  try {
    ReadNetworkCsvText(csv);
    FAIL() << "read";
  } catch (const ENetworkFile& e) {
    // Rows named by their line in the file, blank ones counted.
    const std::size_t line = (Sanitized ? 200000 : 5000000) + 6;
    EXPECT_EQ(std::string(e.what()), StrFormat("row %zu, column 3 (length (m)): \"x\" is not a number", line));
  }
}

}  // namespace
}  // namespace tovrane::test
