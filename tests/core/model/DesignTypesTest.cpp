/*
 * Checks the design model's value types and fixed code tables. A new design record starts at zero,
 * and Assign makes a copy that stays independent. Lookups by code give an empty name or nullptr
 * for codes they do not hold. The soil list depends on the installation condition, and the pipe
 * size tables must be ordered by DN. Each bedding choice gives one or two factors depending on
 * support and condition.
 */
#include "model/DesignTypes.h"

#include <gtest/gtest.h>

#include <set>

#include "calc/Calc.h"

namespace tovrane {
namespace {

// Assign must copy the name and the bulking factors. Changing b afterwards must leave a unchanged.
// Assigning a record to itself must keep its values. Bulking factors exist for zones 1 to 6 only,
// so zone 0 or 7 throws std::out_of_range for both the getter and the setter.
TEST(DesignData, NewRecordIsZeroAndCopiesAreIndependent) {
  TDesignData a;
  EXPECT_EQ(a.Status(), 0);
  EXPECT_EQ(a.OutsideDiameter(), 0);
  EXPECT_FALSE(a.MultipleBarrels());
  EXPECT_TRUE(a.Name().empty());
  for (int zone = 1; zone <= 6; ++zone) {
    EXPECT_EQ(a.BulkingFactor(zone), 0.0);
  }

  a.SetName("Culvert 1");
  a.SetOutsideDiameter(1372);
  a.SetBulkingFactor(4, 1.5);
  TDesignData b;
  b.Assign(a);
  EXPECT_EQ(b, a);
  b.SetBulkingFactor(4, 1.3);
  b.SetName("Culvert 2");
  EXPECT_EQ(a.BulkingFactor(4), 1.5);
  EXPECT_EQ(a.Name(), "Culvert 1");

  a.Assign(a);  // onto itself
  EXPECT_EQ(a.Name(), "Culvert 1");
  EXPECT_THROW(a.BulkingFactor(0), std::out_of_range);
  EXPECT_THROW(a.SetBulkingFactor(7, 1.0), std::out_of_range);
}

// NameOfCode returns an empty string for a code that has no entry, such as the Checked status or
// application codes 0 and 4. ByCode returns nullptr for a code outside its table. PipeClassOfCode
// maps code 0 to class 0.
TEST(CodeTables, NamesByCode) {
  EXPECT_EQ(NameOfCode(StatusTags, DesignStatus::New), "new");
  EXPECT_EQ(NameOfCode(StatusTags, DesignStatus::Checked), "");
  EXPECT_EQ(NameOfCode(PipeApplicationNames, 3), "pressure");
  EXPECT_EQ(NameOfCode(PipeApplicationNames, 0), "");
  EXPECT_EQ(NameOfCode(PipeApplicationNames, 4), "");
  EXPECT_STREQ(ByCode(JointTypes, 2)->ShortName, "JPJ");
  EXPECT_STREQ(ByCode(InstallationConditions, 5)->Key, "IC_ENP");
  EXPECT_EQ(ByCode(InstallationConditions, 7), nullptr);
  EXPECT_STREQ(ByCode(SupportTypes, 6)->Name, "HS3");
  EXPECT_EQ(PipeClassOfCode(4), 6);
  EXPECT_EQ(PipeClassOfCode(6), 10);
  EXPECT_EQ(PipeClassOfCode(0), 0);
  EXPECT_EQ(ByCode(FoundationTypes, FoundationCode::Rock)->SettlementRatio, -1.0);
}

TEST(CodeTables, SoilListFollowsTheInstallationCondition) {
  // The same stored code reads a different soil when the condition changes to
  // or from a jacked pipe.
  EXPECT_STREQ(SoilFor(ConditionCode::TrenchVertical, 2)->Name, "clayey sand");
  EXPECT_STREQ(SoilFor(ConditionCode::JackingPipe, 2)->Name, "firm clay");
  EXPECT_EQ(SoilFor(ConditionCode::JackingPipe, 2)->Cohesion, 15.0);
  // A soil code can be missing under one condition and present under another: code 5 has no soil
  // for a negative projection but does for a jacked pipe. IsOtherSoil also depends on the
  // condition.
  EXPECT_EQ(SoilFor(ConditionCode::NegativeProjection, 5), nullptr);
  EXPECT_STREQ(SoilFor(ConditionCode::JackingPipe, 5)->Name, "loose sand");
  EXPECT_TRUE(IsOtherSoil(ConditionCode::PositiveProjection, 4));
  EXPECT_FALSE(IsOtherSoil(ConditionCode::JackingPipe, 4));
  EXPECT_TRUE(IsOtherSoil(ConditionCode::JackingPipe, 8));
}

TEST(CodeTables, PipeSizes) {
  EXPECT_EQ(PipeSizesFor(JointTypeCode::FlushJoint).size(), 28u);
  // Flush and jacking pipe joints read one shared table, shown by the same data pointer, so
  // editing one edits both.
  EXPECT_EQ(PipeSizesFor(JointTypeCode::JackingPipeJoint).data(), PipeSizesFor(JointTypeCode::FlushJoint).data());
  EXPECT_EQ(PipeSizesFor(JointTypeCode::RubberRingJoint).size(), 29u);
  EXPECT_EQ(FindPipeSize(JointTypeCode::FlushJoint, 2550), nullptr);
  ASSERT_NE(FindPipeSize(JointTypeCode::RubberRingJoint, 2550), nullptr);

  const TPipeSize* fj = FindPipeSize(JointTypeCode::FlushJoint, 1200);
  ASSERT_NE(fj, nullptr);
  EXPECT_EQ(fj->OutsideDiameter, 1359);
  EXPECT_EQ(fj->WallThickness, 70);

  const TCalculator& calc = TCalculator::GetInstance();
  const TPipeSize* rrj = FindPipeSize(JointTypeCode::RubberRingJoint, 1200);
  ASSERT_NE(rrj, nullptr);
  // The socket diameter is worked out from the barrel's outside diameter and collar thickness. For
  // DN 1200 with a rubber ring joint it comes to 1550 mm.
  EXPECT_EQ(calc.SocketExternalDiameter(rrj->OutsideDiameter, rrj->CollarThickness), 1550);
  EXPECT_EQ(rrj->OutsideDiameter, NewDesignPipeSize.OutsideDiameter);

  // Large rubber ring joint pipes have sockets flush with the barrel.
  for (int dn : {2100, 2400, 2700, 3000, 3300, 3600, 3900, 4200}) {
    const TPipeSize* s = FindPipeSize(JointTypeCode::RubberRingJoint, dn);
    ASSERT_NE(s, nullptr) << dn;
    EXPECT_EQ(calc.SocketExternalDiameter(s->OutsideDiameter, s->CollarThickness), s->OutsideDiameter) << dn;
  }
  // Every table is in ascending order of DN without repeats.
  for (int joint : {1, 3}) {
    // Joint codes are passed as plain ints here: 1 and 3 are the flush and rubber ring tables.
    // Both DN and outside diameter must rise strictly, which rules out repeated entries.
    const auto sizes = PipeSizesFor(joint);
    for (std::size_t i = 1; i < sizes.size(); ++i) {
      EXPECT_LT(sizes[i - 1].NominalDiameter, sizes[i].NominalDiameter);
      EXPECT_LT(sizes[i - 1].OutsideDiameter, sizes[i].OutsideDiameter);
    }
  }
}

// BeddingFactorsFor gives a count and up to two factors. Only the first is checked when the count
// is 1. The two factors need not fall: a jacked H2 pipe gives 2.0 then 3.0. An unknown support
// code 0 offers none.
TEST(CodeTables, BeddingFactorsOffered) {
  struct {
    int support, condition, count;
    double first, second;
  } const cases[] = {
      {SupportCode::U, ConditionCode::TrenchVertical, 1, 1.0, 0.0},  // reduced equals maximum
      {SupportCode::H1, ConditionCode::TrenchVertical, 2, 1.5, 1.3},
      {SupportCode::HS2, ConditionCode::PositiveProjection, 2, 2.5, 2.1},
      {SupportCode::HS3, ConditionCode::NegativeProjection, 2, 4.0, 3.4},
      {SupportCode::H2, ConditionCode::JackingPipe, 2, 2.0, 3.0},
  };
  for (const auto& c : cases) {
    const auto choice = BeddingFactorsFor(c.support, c.condition);
    EXPECT_EQ(choice.Count, c.count) << c.support;
    EXPECT_EQ(choice.Factors[0], c.first) << c.support;
    if (c.count == 2) {
      EXPECT_EQ(choice.Factors[1], c.second) << c.support;
    }
  }
  EXPECT_EQ(BeddingFactorsFor(0, ConditionCode::TrenchVertical).Count, 0);
}

}  // namespace
}  // namespace tovrane
