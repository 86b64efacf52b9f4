// Every row of the pipe size tables against the published sizes, typed here
// independently of the program's tables: outside diameter, wall thickness
// and socket of each nominal diameter for each joint type.
#include <gtest/gtest.h>

#include <iterator>

#include "calc/Calc.h"
#include "model/DesignTypes.h"

namespace tovrane {
namespace {

struct TPublishedSize {
  int Dn;
  int FlushD;  // flush and jacking pipe joints; 0 where the size is not made
  int FlushWall;
  int RrjD;  // rubber ring joint
  int RrjWall;
  int RrjCollar;  // 0: socket flush with the barrel
};

// DN, FJ/JPJ D, FJ/JPJ wall, RRJ D, RRJ wall, RRJ collar (mm).
constexpr TPublishedSize Published[] = {
    { 100,  140,   19,  146,   19,   38},
    { 150,  197,   22,  203,   22,   42},
    { 225,  279,   25,  287,   25,   44},
    { 300,  362,   29,  362,   29,   45},
    { 375,  445,   32,  445,   32,   48},
    { 450,  534,   38,  534,   38,   54},
    { 525,  616,   41,  616,   41,   58},
    { 600,  699,   44,  699,   44,   64},
    { 675,  787,   51,  787,   51,   67},
    { 750,  870,   54,  870,   52,   73},
    { 825,  946,   54,  946,   54,   70},
    { 900, 1029,   57, 1043,   64,   78},
    {1050, 1194,   64, 1220,   64,   86},
    {1200, 1359,   70, 1372,   73,   89},
    {1350, 1524,   76, 1524,   76,   92},
    {1500, 1689,   76, 1714,   83,  112},
    {1650, 1854,   83, 1866,   89,  112},
    {1800, 2019,   89, 2032,   95,  118},
    {1950, 2198,  102, 2220,  135,  105},
    {2100, 2388,  102, 2388,  144,    0},
    {2250, 2530,  140, 2579,  140,   64},
    {2400, 2850,  130, 2742,  152,    0},
    {2550,    0,    0, 2807,  178,   89},
    {2700, 3030,  140, 3030,  165,    0},
    {3000, 3310,  155, 3410,  175,    0},
    {3300, 3900,  300, 3900,  300,    0},
    {3600, 4240,  320, 4130,  265,    0},
    {3900, 4610,  355, 4610,  355,    0},
    {4200, 4950,  375, 4950,  375,    0},
};

TEST(PipeSizeTables, FlushAndJackingPipeJointsOfferThePublishedSizesInOrder) {
  const TCalculator& calc = TCalculator::GetInstance();
  for (int joint : {JointTypeCode::FlushJoint, JointTypeCode::JackingPipeJoint}) {
    const auto sizes = PipeSizesFor(joint);
    std::size_t row = 0;
    for (const TPublishedSize& p : Published) {
      if (p.FlushD == 0) {
        EXPECT_EQ(FindPipeSize(joint, p.Dn), nullptr) << "joint " << joint << " DN " << p.Dn;
        continue;
      }
      ASSERT_LT(row, sizes.size()) << "joint " << joint << " DN " << p.Dn;
      const TPipeSize& s = sizes[row++];
      EXPECT_EQ(s.NominalDiameter, p.Dn) << "joint " << joint;
      EXPECT_EQ(s.OutsideDiameter, p.FlushD) << "joint " << joint << " DN " << p.Dn;
      EXPECT_EQ(s.WallThickness, p.FlushWall) << "joint " << joint << " DN " << p.Dn;
      // No socket: its diameter is the barrel's.
      EXPECT_EQ(calc.SocketExternalDiameter(s.OutsideDiameter, s.CollarThickness), p.FlushD)
          << "joint " << joint << " DN " << p.Dn;
      EXPECT_EQ(FindPipeSize(joint, p.Dn), &s) << "joint " << joint << " DN " << p.Dn;
    }
    EXPECT_EQ(row, 28u);
    EXPECT_EQ(sizes.size(), 28u) << "joint " << joint;
  }
}

TEST(PipeSizeTables, RubberRingJointsOfferThePublishedSizesAndSocketsInOrder) {
  const TCalculator& calc = TCalculator::GetInstance();
  const auto sizes = PipeSizesFor(JointTypeCode::RubberRingJoint);
  ASSERT_EQ(sizes.size(), std::size(Published));
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const TPublishedSize& p = Published[i];
    const TPipeSize& s = sizes[i];
    EXPECT_EQ(s.NominalDiameter, p.Dn);
    EXPECT_EQ(s.OutsideDiameter, p.RrjD) << "DN " << p.Dn;
    EXPECT_EQ(s.WallThickness, p.RrjWall) << "DN " << p.Dn;
    EXPECT_EQ(s.CollarThickness, p.RrjCollar) << "DN " << p.Dn;
    // Socket = D + 2 x collar, e.g. DN 1200: 1372 + 2 x 89 = 1550.
    EXPECT_EQ(calc.SocketExternalDiameter(s.OutsideDiameter, s.CollarThickness), p.RrjD + 2 * p.RrjCollar)
        << "DN " << p.Dn;
    EXPECT_EQ(FindPipeSize(JointTypeCode::RubberRingJoint, p.Dn), &s) << "DN " << p.Dn;
  }
}

}  // namespace
}  // namespace tovrane
