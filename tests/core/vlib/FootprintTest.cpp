// The wheel footprint: spread rules, union areas against an independent
// count, grouping, and the layouts whose results are known by hand.
#include <gtest/gtest.h>

#include <chrono>

#include <random>
#include <set>

#include "TestSupport.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

// Counts covered unit cells: slow, simple and independent of the sweep.
std::int64_t CountCells(const std::vector<TVLibRectangle>& rects, int cell) {
  int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (const auto& r : rects) {
    if (!r.valid) continue;
    minX = std::min(minX, r.x1), maxX = std::max(maxX, r.x2);
    minY = std::min(minY, r.y2), maxY = std::max(maxY, r.y1);
  }
  std::int64_t cells = 0;
  for (int x = minX; x < maxX; x += cell) {
    for (int y = minY; y < maxY; y += cell) {
      for (const auto& r : rects) {
        if (r.valid && x >= r.x1 && x + cell <= r.x2 && y >= r.y2 && y + cell <= r.y1) {
          ++cells;
          break;
        }
      }
    }
  }
  return cells * cell * cell;
}

TEST(UnionArea, MatchesACountOfCoveredCells) {
  TUnionScratch scratch;
  // Two rectangles crossing with no corner inside the other: 27 x 25 + 8 x 29 - 8 x 25.
  const std::vector<TVLibRectangle> crossing = {{true, 8, 34, 35, 9}, {true, 18, 36, 26, 7}};
  EXPECT_EQ(UnionArea(crossing, scratch), 707);
  EXPECT_EQ(CountCells(crossing, 1), 707);

  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> coordinate(0, 40);
  std::uniform_int_distribution<int> count(1, 7);
  std::uniform_int_distribution<int> shape(0, 4);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<TVLibRectangle> rects;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      TVLibRectangle r{true, 0, 0, 0, 0};
      int a = coordinate(random), b = coordinate(random), c = coordinate(random), d = coordinate(random);
      if (a == b) b = a + 1;
      if (c == d) d = c + 1;
      r.x1 = std::min(a, b), r.x2 = std::max(a, b), r.y2 = std::min(c, d), r.y1 = std::max(c, d);
      // Mix in the awkward cases: copies, touching neighbours and nested rectangles.
      if (!rects.empty()) {
        const TVLibRectangle& p = rects.back();
        switch (shape(random)) {
          case 0: r = p; break;                                                  // coincident
          case 1: r = {true, p.x2, p.y1, p.x2 + 5, p.y2}; break;                 // touching edge
          case 2: r = {true, p.x1, p.y1, (p.x1 + p.x2) / 2 + 1, p.y2}; break;    // inside, sharing edges
          default: break;
        }
      }
      rects.push_back(r);
    }
    rects.push_back({false, 0, 100, 100, 0});  // invalid entries do not count
    ASSERT_EQ(UnionArea(rects, scratch), CountCells(rects, 1)) << "trial " << trial;
  }
}

TEST(RectangleRelation, Cases) {
  const TVLibRectangle a{true, 0, 10, 10, 0};
  EXPECT_EQ(RectangleRelation(a, {true, 20, 10, 30, 0}, true), 0);  // apart
  EXPECT_EQ(RectangleRelation(a, {true, -5, 15, 15, -5}, true), 1);  // a inside
  EXPECT_EQ(RectangleRelation(a, {true, 2, 8, 8, 2}, true), 2);      // inside a
  EXPECT_EQ(RectangleRelation(a, a, true), 2);                       // equal
  EXPECT_EQ(RectangleRelation(a, {true, 5, 12, 15, 5}, true), 3);    // overlap
  EXPECT_EQ(RectangleRelation(a, {true, 10, 5, 20, -5}, true), 3);   // touching a side
  EXPECT_EQ(RectangleRelation(a, {true, 10, 5, 20, -5}, false), 0);
  EXPECT_EQ(RectangleRelation(a, {true, 10, 10, 20, 0}, false), 3);  // full shared edge counts as overlap
}

struct TSpreadCase {
  double depth;
  bool limit, railway;
  int lvce;
  double c;  // spread added to both sizes, m
};

TEST(Distribution, SpreadRowsAndThresholds) {
  const TSpreadCase cases[] = {
      {0.19, false, false, 0, 0.0},
      {0.199, false, false, 0, 0.0},
      {0.1995, false, false, 0, 1.45 * 0.1995},  // 0.200 at 1 mm: spread with the depth as given
      {0.2, false, false, 0, 0.29},
      {0.39, false, false, 0, 1.45 * 0.39},
      {0.39, true, false, 0, 0.0},
      {0.1995, true, false, 0, 0.0},
      {0.4, true, false, 0, 0.58},
      {1.0, false, true, 0, 1.0},
      {0.19, false, true, 0, 0.0},
      {0.25, false, false, 1, 0.125},  // rammer: 0.5 d up to 0.25
      {0.2505, false, false, 1, 0.6 * 0.2505},
      {0.35, true, true, 1, 0.21},  // limit and railway do not touch the LVCE rules
      {0.36, false, false, 1, 0.9 * 0.36},
      {0.55, false, false, 1, 0.9 * 0.55},
      {0.56, false, false, 1, 1.1 * 0.56},
      {0.19, false, false, 2, 0.8 * 0.19},  // plate
      {0.2, false, false, 2, 0.29},
      {0.19, false, false, 3, 0.0},  // tandem roller
      {0.2, false, false, 3, 0.24},
      {0.35, false, false, 3, 0.42},
      {0.36, false, false, 3, 1.3 * 0.36},
      {0.45, false, false, 3, 1.3 * 0.45},
      {0.46, false, false, 3, 1.45 * 0.46},
  };
  for (const auto& c : cases) {
    double width = 0.0;
    double length = 0.0;
    TVLibManager::Distribution(400.0, 250.0, c.depth, c.limit, c.railway, c.lvce, width, length);
    EXPECT_NEAR(width, 0.4 + c.c, 1e-12) << c.depth << " lvce " << c.lvce;
    EXPECT_NEAR(length, 0.25 + c.c, 1e-12) << c.depth << " lvce " << c.lvce;
  }
  EXPECT_EQ(TVLibManager::LVCEVehicleCode("QORAVTR2T"), 3);
  EXPECT_EQ(TVLibManager::LVCEVehicleCode("qoraram"), 0);
  EXPECT_EQ(TVLibManager::LVCEVehicleContactArea("QORAVPL"), "500 mm x 500 mm contact area");
  EXPECT_EQ(TVLibManager::LVCEVehicleContactArea("W80"), "");
}

class FootprintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::ResetInstance();
    TUserMessagesScope quiet(&FIgnore);
    Manager().LoadSystemLibrary();
  }

  static TVLibManager& Manager() { return TVLibManager::GetInstance(); }

  // Adds a user vehicle of one axle with the given wheel records.
  static void AddVehicle(const std::string& id, double load, const std::vector<TVLibWheel>& wheels,
                         double udlLoad = 0.0, double udlWidth = 0.0) {
    TVLibVehicle v;
    v.SetId(id);
    v.SetStorageType(TVLibStorageType::stUser);
    TVLibAxle& axle = v.AddAxle(0.0, load);
    for (const auto& w : wheels) {
      axle.AddWheel(w);
    }
    if (udlLoad > 0.0) {
      v.SetHasUdl(true);
      v.SetUdlLoad(udlLoad);
      v.SetUdlWidth(udlWidth);
    }
    Manager().AddVehicle(v);
  }

  static std::vector<TVLibWheelGroup> ValidGroups(const TVLibWheelGroupArray& groups) {
    std::vector<TVLibWheelGroup> valid;
    for (std::size_t i = 1; i < groups.size(); ++i) {
      if (groups[i].valid) {
        EXPECT_EQ(valid.size() + 1, i) << "valid groups come first";
        valid.push_back(groups[i]);
      }
    }
    return valid;
  }

  class TIgnore final : public IUserMessages {
   public:
    void Show(TMessageKind, const std::string&) override {}
  } FIgnore;
};

TEST_F(FootprintTest, EqualSquaresSideBySideFormOneRectangle) {
  AddVehicle("PAIR", 200.0, {TVLibWheel(1000.0, 1000.0, 1000.0)});  // areas y 0..1 and -1..0
  TFootprint f;
  Manager().Footprint("PAIR", 0.1, false, 0.0, 0.0, false, f);
  EXPECT_EQ(f.NumWheels, 2);
  const auto groups = ValidGroups(f.WheelGroups);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(groups[0].rectangular);
  EXPECT_DOUBLE_EQ(groups[0].width, 2.0);
  EXPECT_DOUBLE_EQ(groups[0].pressure, 100.0);  // 200 kN over 2 m2
}

TEST_F(FootprintTest, PassingAtNoLaneWidthDoublesThePressure) {
  AddVehicle("ONE", 100.0, {TVLibWheel(1000.0, 1000.0, 0.0)});
  TFootprint f;
  Manager().Footprint("ONE", 0.1, false, 0.0, 0.0, false, f);
  ASSERT_EQ(ValidGroups(f.WheelGroups).size(), 1u);
  EXPECT_DOUBLE_EQ(f.WheelGroups[1].pressure, 100.0);
  Manager().Footprint("ONE", 0.1, true, 0.0, 0.0, false, f);
  EXPECT_EQ(f.NumWheels, 2);
  const auto groups = ValidGroups(f.WheelGroups);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_DOUBLE_EQ(groups[0].load, 200.0);
  EXPECT_DOUBLE_EQ(groups[0].pressure, 200.0);  // each place counted once
}

TEST_F(FootprintTest, SpacedWheelsJoinWhenTheSpreadReachesTheirSpacing) {
  // 640 mm wheels 1800 mm apart: at 0.8 m the spread width is 0.64 + 1.16 = 1.8 m and the
  // areas y 0..1.8 and -1.8..0 touch; at 0.79 m they stay apart.
  AddVehicle("SPACED", 100.0, {TVLibWheel(640.0, 200.0, 1800.0)});
  TFootprint f;
  Manager().Footprint("SPACED", 0.8, false, 0.0, 0.0, false, f);
  ASSERT_EQ(ValidGroups(f.WheelGroups).size(), 1u);
  EXPECT_TRUE(f.WheelGroups[1].rectangular);
  EXPECT_DOUBLE_EQ(f.WheelGroups[1].width, 3.6);
  Manager().Footprint("SPACED", 0.79, false, 0.0, 0.0, false, f);
  const auto apart = ValidGroups(f.WheelGroups);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_LT(apart[0].y, apart[1].y);  // equal x: smallest y first
  EXPECT_DOUBLE_EQ(apart[0].load, 50.0);
}

TEST_F(FootprintTest, RailwayAxlesCloserThanTheirSpreadFormGroups) {
  // 300LA at 1.0 m under 2.44 m sleepers: areas 3.44 m wide and 2.0 m long;
  // axles up to 2.0 m apart meet, the 7.5 m gaps separate three groups.
  TFootprint f;
  Manager().Footprint("300LA", 1.0, false, 0.0, 2.44, false, f);
  EXPECT_EQ(f.NumWheels, 13);
  const auto groups = ValidGroups(f.WheelGroups);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_DOUBLE_EQ(groups[0].load, 360.0 + 4 * 300.0);
  EXPECT_DOUBLE_EQ(groups[0].width, 3.44);
  EXPECT_DOUBLE_EQ(groups[0].length, 8.5);  // x from +1.0 down to -7.5
  EXPECT_TRUE(groups[0].rectangular);
  EXPECT_NEAR(groups[0].pressure, 1560.0 / (8.5 * 3.44), 1e-9);
  EXPECT_DOUBLE_EQ(groups[1].load, 1200.0);
  EXPECT_GT(groups[0].x, groups[1].x);  // front of the train first
  // The stored railway vehicle now carries the sleeper length as its width.
  EXPECT_EQ(Manager().GetVehicleDetails("300LA")->Axle(0).Wheel(0).Width(), 2440.0);
  Manager().Footprint("M270", 1.0, true, 4.0, 2.75, false, f);  // dual tracks
  EXPECT_EQ(f.NumWheels, 40);
  EXPECT_EQ(Manager().GetVehicleDetails("M270")->Axle(0).Wheel(0).Width(), 2750.0);
}

TEST_F(FootprintTest, UdlStrip) {
  AddVehicle("UDLTRUCK", 100.0, {TVLibWheel(500.0, 200.0, 2000.0)}, 10.0, 2.5);
  TFootprint f;
  Manager().Footprint("UDLTRUCK", 1.0, false, 0.0, 0.0, false, f);
  ASSERT_EQ(f.NumUdls, 1);
  ASSERT_EQ(f.UdlGroups.size(), 2u);
  EXPECT_DOUBLE_EQ(f.UdlEffects[1].length, 1.0);
  EXPECT_DOUBLE_EQ(f.UdlGroups[1].width, 3.95);
  EXPECT_DOUBLE_EQ(f.UdlGroups[1].load, 10.0);
  EXPECT_NEAR(f.UdlGroups[1].pressure, 10.0 / 3.95, 1e-12);
  Manager().Footprint("UDLTRUCK", 1.0, true, 3.2, 0.0, false, f);
  EXPECT_EQ(f.NumUdls, 2);
}

TEST_F(FootprintTest, EmptyUnknownAndPointLoadVehicles) {
  TVLibVehicle bare;
  bare.SetId("BARE");
  bare.SetStorageType(TVLibStorageType::stUser);
  Manager().AddVehicle(bare);
  TFootprint f;
  Manager().Footprint("BARE", 1.0, false, 0.0, 0.0, false, f);
  EXPECT_EQ(f.NumWheels, 0);
  EXPECT_TRUE(ValidGroups(f.WheelGroups).empty());
  try {
    Manager().Footprint("NOSUCH", 1.0, false, 0.0, 0.0, false, f);
    ADD_FAILURE();
  } catch (const EVLibVehicleNotFound& e) {
    EXPECT_STREQ(e.what(), "the vehicle NOSUCH is not in the vehicle libraries.");
  }

  Manager().InitialiseUDP(12.5, 400.0, 300.0);
  EXPECT_EQ(Manager().GetVehicleDetails("UDP")->Axle(0).Loading(), 13.0);
  Manager().InitialiseUDP(12.4, 400.0, 300.0);
  EXPECT_EQ(Manager().GetVehicleDetails("UDP")->Axle(0).Loading(), 12.0);
  Manager().Footprint("UDP", 0.1, false, 0.0, 0.0, false, f);
  ASSERT_EQ(ValidGroups(f.WheelGroups).size(), 1u);
  EXPECT_NEAR(f.WheelGroups[1].pressure, 12.0 / (0.4 * 0.3), 1e-9);

  Manager().InitialiseUDP(10.0, 0.0, 300.0);  // a contact area without width
  EXPECT_THROW(Manager().Footprint("UDP", 0.1, false, 0.0, 0.0, false, f), EVLibFootprintError);
  EXPECT_EQ(f.NumWheels, 0);

  // Absurd sizes (a 2,500 km wheel, a depth of 1e300 m) fail the footprint
  // instead of overflowing its millimetre coordinates.
  AddVehicle("HUGE", 100.0, {TVLibWheel(2.5e9, 200.0, 0.0)});
  EXPECT_THROW(Manager().Footprint("HUGE", 0.5, false, 0.0, 0.0, false, f), EVLibFootprintError);
  // A negative load from a file would lower the pipe's load.
  AddVehicle("NEGATIVE", -100.0, {TVLibWheel(500.0, 200.0, 0.0)});
  EXPECT_THROW(Manager().Footprint("NEGATIVE", 0.5, false, 0.0, 0.0, false, f), EVLibFootprintError);
  AddVehicle("PLAIN", 100.0, {TVLibWheel(500.0, 200.0, 0.0)});
  EXPECT_THROW(Manager().Footprint("PLAIN", 1e300, false, 0.0, 0.0, false, f), EVLibFootprintError);
  EXPECT_EQ(f.NumWheels, 0);
}

// Random vehicles on a 50 mm lattice at the surface (edges on a 25 mm lattice) (no spread): the groups
// must partition the areas into touching clusters, each group's pressure must
// be its load over the true covered area, and groups 1..g must all be real.
TEST_F(FootprintTest, RandomLayoutsGroupAndMeasureCorrectly) {
  std::mt19937 random(3725);
  auto lattice = [&](int low, int high) { return 50 * std::uniform_int_distribution<int>(low, high)(random); };
  for (int trial = 0; trial < 300; ++trial) {
    TVLibVehicle v;
    v.SetId("RANDOM" + std::to_string(trial));
    v.SetStorageType(TVLibStorageType::stUser);
    const int axles = std::uniform_int_distribution<int>(1, 4)(random);
    for (int a = 0; a < axles; ++a) {
      TVLibAxle& axle = v.AddAxle(a == 0 ? 0 : lattice(0, 30), lattice(1, 40));
      const int wheels = std::uniform_int_distribution<int>(1, 3)(random);
      for (int w = 0; w < wheels; ++w) {
        axle.AddWheel(lattice(2, 20), lattice(2, 20), lattice(0, 1) == 0 ? 0 : lattice(2, 50));
      }
    }
    Manager().AddVehicle(v);
    TFootprint f;
    Manager().Footprint(v.Id(), 0.0, trial % 3 == 0, 1.0, 0.0, false, f);
    const auto groups = ValidGroups(f.WheelGroups);
    std::set<int> numbers;
    for (int i = 1; i <= f.NumWheels; ++i) {
      numbers.insert(f.WheelEffects[static_cast<std::size_t>(i)].group);
    }
    ASSERT_EQ(numbers.size(), groups.size()) << trial;
    ASSERT_EQ(*numbers.begin(), 1);
    ASSERT_EQ(*numbers.rbegin(), static_cast<int>(groups.size()));
    for (int i = 1; i <= f.NumWheels; ++i) {
      for (int j = i + 1; j <= f.NumWheels; ++j) {
        const auto& a = f.WheelEffects[static_cast<std::size_t>(i)];
        const auto& b = f.WheelEffects[static_cast<std::size_t>(j)];
        if (a.group != b.group) {
          const TVLibRectangle ra{true, int(std::lround(a.x1 * 1000)), int(std::lround(a.y1 * 1000)),
                                  int(std::lround(a.x2 * 1000)), int(std::lround(a.y2 * 1000))};
          const TVLibRectangle rb{true, int(std::lround(b.x1 * 1000)), int(std::lround(b.y1 * 1000)),
                                  int(std::lround(b.x2 * 1000)), int(std::lround(b.y2 * 1000))};
          ASSERT_EQ(RectangleRelation(ra, rb, true), 0) << "areas of different groups meet, trial " << trial;
        }
      }
    }
    for (const auto& g : groups) {
      // Every area names the place of its group in the sorted list.
      std::vector<TVLibRectangle> rects;
      double load = 0.0;
      const int number = static_cast<int>(&g - &groups[0]) + 1;
      for (int i = 1; i <= f.NumWheels; ++i) {
        const auto& e = f.WheelEffects[static_cast<std::size_t>(i)];
        if (e.group == number) {
          rects.push_back({true, int(std::lround(e.x1 * 1000)), int(std::lround(e.y1 * 1000)),
                           int(std::lround(e.x2 * 1000)), int(std::lround(e.y2 * 1000))});
          load += e.load;
        }
      }
      ASSERT_NEAR(load, g.load, 1e-9) << "trial " << trial;
      const double area = static_cast<double>(CountCells(rects, 25)) / 1e6;
      ASSERT_GT(area, 0.0);
      ASSERT_NEAR(g.load / g.pressure, area, 1e-9) << "trial " << trial;
      const double box = g.width * g.length;
      ASSERT_EQ(g.rectangular, std::fabs(box - area) < 1e-9) << "trial " << trial;
    }
  }
}

TEST_F(FootprintTest, WheelOverlapAtTheSurface) {
  auto vehicle = [](std::vector<TVLibWheel> wheels, double secondAxle = -1.0) {
    TVLibVehicle v;
    TVLibAxle& axle = v.AddAxle(0.0, 100.0);
    for (const auto& w : wheels) axle.AddWheel(w);
    if (secondAxle >= 0.0) v.AddAxle(secondAxle, 100.0).AddWheel(500.0, 200.0, 0.0);
    return v;
  };
  EXPECT_FALSE(TVLibManager::CheckForVehicleWheelOverlap(nullptr));
  EXPECT_FALSE(TVLibManager::CheckForVehicleWheelOverlap(&*std::make_unique<TVLibVehicle>(
      vehicle({TVLibWheel(500.0, 200.0, 2000.0)}))));
  const TVLibVehicle pairTouching = vehicle({TVLibWheel(500.0, 200.0, 500.0)});  // y -500..0 and 0..500
  EXPECT_TRUE(TVLibManager::CheckForVehicleWheelOverlap(&pairTouching));
  const TVLibVehicle dual = vehicle({TVLibWheel(500.0, 200.0, 2000.0), TVLibWheel(400.0, 200.0, 1500.0)});
  EXPECT_TRUE(TVLibManager::CheckForVehicleWheelOverlap(&dual));
  const TVLibVehicle crossing = vehicle({TVLibWheel(100.0, 1000.0, 0.0), TVLibWheel(1000.0, 100.0, 0.0)});
  EXPECT_TRUE(TVLibManager::CheckForVehicleWheelOverlap(&crossing));  // no corner inside the other
  EXPECT_TRUE(TVLibManager::CheckForVehicleWheelOverlap(&*std::make_unique<TVLibVehicle>(
      vehicle({TVLibWheel(500.0, 200.0, 0.0)}, 200.0))));  // axles 200 mm apart, 200 mm long: touching
  EXPECT_FALSE(TVLibManager::CheckForVehicleWheelOverlap(&*std::make_unique<TVLibVehicle>(
      vehicle({TVLibWheel(500.0, 200.0, 0.0)}, 201.0))));

  for (const auto& v : Manager().SystemList().Vehicles()) {
    EXPECT_FALSE(TVLibManager::CheckForVehicleWheelOverlap(&v)) << v.Id() << " has overlapping wheels";
  }
}

TEST_F(FootprintTest, WheelOverlapAgreesWithComparingEveryPair) {
  // Random wheels on a coarse lattice touch and overlap often; the sweep must
  // give what comparing every pair of contact areas gives, negative sizes
  // (a file can hold them) included.
  std::mt19937 random(2007);
  auto lattice = [&](int low, int high) { return 100.0 * std::uniform_int_distribution<int>(low, high)(random); };
  int overlapping = 0;
  for (int trial = 0; trial < 400; ++trial) {
    TVLibVehicle v;
    const int axles = std::uniform_int_distribution<int>(1, 5)(random);
    for (int a = 0; a < axles; ++a) {
      TVLibAxle& axle = v.AddAxle(a == 0 ? 0.0 : lattice(0, 8), 100.0);
      const int wheels = std::uniform_int_distribution<int>(1, 4)(random);
      for (int w = 0; w < wheels; ++w) {
        const double width = trial % 50 == 7 && w == 0 ? -lattice(1, 4) : lattice(0, 6);
        axle.AddWheel(width, lattice(1, 4), lattice(0, 1) == 0 ? 0.0 : lattice(1, 40));
      }
    }
    // Every pair, as the areas stand in plan (x along the vehicle, y across).
    struct TBox {
      double x1, y1, x2, y2;
    };
    std::vector<TBox> boxes;
    double p = 0.0;
    for (const TVLibAxle& axle : v.Axles()) {
      p -= axle.Spacing();
      for (const TVLibWheel& w : axle.Wheels()) {
        for (const double c : w.Spacing() == 0.0 ? std::vector<double>{0.0}
                                                  : std::vector<double>{-w.Spacing() / 2, w.Spacing() / 2}) {
          boxes.push_back({p - w.Length() / 2, c - w.Width() / 2, p + w.Length() / 2, c + w.Width() / 2});
        }
      }
    }
    bool expected = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const TBox& a = boxes[i];
        const TBox& b = boxes[j];
        expected = expected || (a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2);
      }
    }
    overlapping += expected ? 1 : 0;
    ASSERT_EQ(TVLibManager::CheckForVehicleWheelOverlap(&v), expected) << "trial " << trial;
  }
  EXPECT_GT(overlapping, 50);
  EXPECT_LT(overlapping, 350);
}

TEST_F(FootprintTest, TheLargestVehicleALibraryMayHoldIsQuick) {
  // 100 axles 0.5 m apart with 50 wheel pairs each (10,000 contact areas,
  // 20,000 passing): shallow they form a group an axle, deep they join into
  // one. Each footprint took seconds when every area was compared with
  // every other; the check of wheel overlap likewise.
  TVLibVehicle v;
  v.SetId("LARGEST");
  v.SetStorageType(TVLibStorageType::stUser);
  for (int a = 0; a < 100; ++a) {
    TVLibAxle& axle = v.AddAxle(a == 0 ? 0.0 : 500.0, 100.0);
    for (int w = 0; w < 50; ++w) axle.AddWheel(300.0, 200.0, 400.0 + 800.0 * w);
  }
  Manager().AddVehicle(v);
  using Clock = std::chrono::steady_clock;
  // The same axles stacked at one place (a file can hold that): each wheel's
  // hundred areas join, shallow, into a group beside its neighbours'.
  TVLibVehicle stacked = v;
  stacked.SetId("STACKED");
  for (std::size_t a = 0; a < stacked.NumAxles(); ++a) stacked.Axle(a).SetSpacing(0.0);
  Manager().AddVehicle(stacked);
  for (const double depth : {0.2, 3.0, 20.0}) {
    TFootprint f;
    const auto start = Clock::now();
    Manager().Footprint("STACKED", depth, false, 3.2, 0.0, false, f);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!test::Sanitized) EXPECT_LT(seconds, 1.5) << depth;
  }
  for (const double depth : {0.2, 3.0, 20.0}) {
    TFootprint f;
    const auto start = Clock::now();
    Manager().Footprint("LARGEST", depth, true, 3.2, 0.0, false, f);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!test::Sanitized) EXPECT_LT(seconds, 1.5) << depth;  // about 0.02 s at every depth here
    const auto groups = ValidGroups(f.WheelGroups);
    double load = 0.0;
    for (const auto& g : groups) load += g.load;
    EXPECT_NEAR(load, 2 * 100 * 100.0, 1e-6) << depth;  // both passing vehicles' axles
    if (depth > 1.0) EXPECT_EQ(groups.size(), 1u);
    if (depth < 1.0) EXPECT_EQ(groups.size(), 100u);  // each axle's wheels joined across, the axles apart
  }
  const auto start = Clock::now();
  EXPECT_FALSE(TVLibManager::CheckForVehicleWheelOverlap(&v));
  TVLibVehicle overlapping = v;
  overlapping.Axle(99).AddWheel(300.0, 200.0, 400.0 + 800.0 * 49 + 300.0);  // 150 mm into the last pair
  EXPECT_TRUE(TVLibManager::CheckForVehicleWheelOverlap(&overlapping));
  if (!test::Sanitized) EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.1);
}

}  // namespace
}  // namespace tovrane
