// The editor's ranges as the fields judge them, and the warnings of the
// command-line tool for inputs the editor would not accept.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "TestSupport.h"
#include "rules/DesignRules.h"

namespace tovrane {
namespace {

// A TRange holds a minimum, a maximum and a decimal count, plus a fourth flag set on the barrels
// range.
TEST(DesignRules, RangesJudgeTheValueAsTheFieldShowsIt) {
  const TRange width{0.5, 30.0, 3};
  const TRange barrels{2, 100, 0, true};
  struct {
    TRange range;
    double value;
    bool inside;
  } const cases[] = {
      {width, 0.5, true},     {width, 0.4996, true},  // shown as 0.500
      {width, 0.4994, false}, {width, 30.0004, true},
      {width, 30.001, false}, {barrels, 2, true},
      {barrels, 1.9, false},  {barrels, 100, true},
      {barrels, 101, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.range.Contains(c.value), c.inside) << c.value;
  }
  // The text prints both limits with the range's own number of decimals: 0.500 and 30.000 for
  // three decimals, and plain integers for none.
  EXPECT_EQ(width.Text(), "Must be in the range 0.500 to 30.000.");
  EXPECT_EQ(barrels.Text(), "Must be in the range 2 to 100.");
}

// The mask allows round(log10 maximum) + 1 integer digits, and at least one: 30 gives 2 and 3000
// gives 4. A negative minimum adds an optional minus sign, and each decimal adds an optional point
// followed by up to that many digits. A NaN minimum gives six digits.
TEST(DesignRules, InputMasksFollowTheLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<TRange, const char*> cases[] = {
      {{0.5, 30.0, 3}, R"(\d{1,2}([.]\d{0,3})?)"},
      {{100, 6000, 0, true}, R"(\d{1,5})"},  // round(log10 6000) = 4
      {{2, 100, 0, true}, R"(\d{1,3})"},
      {{0, 0, 0, true}, R"(\d{1,1})"},
      {{0, 3000, 0}, R"(\d{1,4})"},  // no decimals: no point
      {{0.1, 0.2, 4}, R"(\d{1,1}([.]\d{0,4})?)"},
      {{-5, 10, 1}, R"([-]?\d{1,2}([.]\d{0,1})?)"},
      {{nan, 10, 2}, R"(\d{1,6}([.]\d{0,2})?)"},
  };
  for (const auto& [range, mask] : cases) {
    EXPECT_EQ(range.InputMask(), mask) << range.Minimum << " .. " << range.Maximum;
  }
}

TEST(DesignRules, ADecimalCommaIsTakenAsThePointOrRefusedNeverDropped) {
  struct TCase {
    TRange Range;
    const char* Typed;
    const char* Taken;
    bool Refused;
  };
  // A single comma becomes a point when the range has decimals, so "1,5" is read as 1.5 rather
  // than 15. With no decimals the text is kept as typed and the separator is refused, and a point
  // is refused in the same way on the whole-number range. "3.4," turns into "3.4.", which is
  // refused as a second separator.
  const TCase cases[] = {
      {{0.5, 30.0, 3}, "1,5", "1.5", false},  // a height of fill: 1.5 m, not 15
      {{0.5, 30.0, 3}, "1.5", "1.5", false},
      {{-5, 10, 1}, "-2,5", "-2.5", false},
      {{0, 3000, 0}, "226,5", "226,5", true},  // no decimals: the separator is refused
      {{100, 6000, 0, true}, "1.5", "1.5", true},
      {{100, 6000, 0, true}, "1500", "1500", false},
      {{0.5, 30.0, 3}, "3.4,", "3.4.", true},  // a second separator: no number
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Range.TakenText(c.Typed), c.Taken) << c.Typed;
    EXPECT_EQ(c.Range.RefusesSeparator(c.Typed), c.Refused) << c.Typed;
  }
  // The whole-number text is built for both ranges: the one with the fourth flag and the one with
  // zero decimals.
  EXPECT_EQ((TRange{100, 6000, 0, true}).WholeNumberText(), "Must be a whole number in the range 100 to 6000.");
  EXPECT_EQ((TRange{0, 3000, 0}).WholeNumberText(), "Must be a whole number in the range 0 to 3000.");
}

TEST(DesignRules, InputsOutsideTheEditorsRangesAreNamed) {
  TDesign design = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  // A freshly built design raises no warning at all.
  EXPECT_TRUE(EditorRangeWarnings(design).empty());  // a new design is what the editor makes

  // Soil type 4 takes a typed density, so 60 is judged against the 0 to 50 range; a considered
  // surcharge of 0 kPa adds a second warning.
  design.Data().SetSoilType(4);  // "other": the density is typed
  design.Data().SetSoilDensity(60.0);
  design.Data().UniformSurchargeLoad().SetConsider(true);
  design.Data().UniformSurchargeLoad().SetSurchargePressure(0.0);
  const std::vector<TRangeWarning> warnings = EditorRangeWarnings(design);
  ASSERT_EQ(warnings.size(), 2u);
  // A warning text gives the field's label and its value with the unit, then the range text
  // followed by the unit.
  EXPECT_EQ(warnings[0].Text(),
            "Soil density (60 kN/m\u00B3) lies outside the range of the design editor: Must be in the range 0 to 50 "
            "kN/m\u00B3.");
  // A field is named by its path in the data, with nested loads joined by a dot.
  EXPECT_EQ(warnings[1].Field, "UniformSurchargeLoad.SurchargePressure");

  // A positive projection of 0.7 D is the most an H2 bed allows (0.960 m for
  // D = 1372 mm); HS2 allows 0.5 D (0.686 m).
  TDesign embankment = test::NewDesign(ConditionCode::PositiveProjection, SupportCode::H2);
  // 0.960 m is 0.7 × 1372 mm rounded; with HS2 the limits become 0.686 m (0.5 × 1372) and a ratio
  // of 0.5, and both fields are warned, height first.
  embankment.Data().SetProjectionHeight(0.960);
  embankment.Data().SetProjectionRatio(0.7);
  EXPECT_TRUE(EditorRangeWarnings(embankment).empty());
  embankment.Data().SetSupportType(SupportCode::HS2);
  embankment.Data().SetBeddingFactor(2.5);
  const std::vector<TRangeWarning> projection = EditorRangeWarnings(embankment);
  ASSERT_EQ(projection.size(), 2u);
  EXPECT_EQ(projection[0].Field, "ProjectionHeight");
  EXPECT_DOUBLE_EQ(projection[0].Range.Maximum, 0.686);
  EXPECT_EQ(projection[1].Field, "ProjectionRatio");
  EXPECT_DOUBLE_EQ(projection[1].Range.Maximum, 0.5);
}

TEST(DesignRules, InputsTheEditorsListsDoNotOfferAreNamed) {
  struct {
    const char* what;
    std::function<void(TDesignData&)> change;
    const char* text;
  } const cases[] = {
      {"a bedding factor an H2 bed does not have", [](TDesignData& d) { d.SetBeddingFactor(1.3); },
       "Bedding factor (1.3) is not among the values the design editor offers: 2.0, 1.7."},
      {"a flush joint on a sewer",
       [](TDesignData& d) {
         d.SetPipeApplication(PipeApplicationCode::Sewerage);
         d.SetJointType(JointTypeCode::FlushJoint);
       },
       "Joint type (1) is not among the values the design editor offers: 2 jacking pipe joint, 3 rubber ring joint."},
      {"a jacking pipe joint in a trench", [](TDesignData& d) { d.SetJointType(JointTypeCode::JackingPipeJoint); },
       "Installation condition (1) is not among the values the design editor offers: 6 jacking pipe."},
      {"several barrels in a trench",
       [](TDesignData& d) {
         d.SetMultipleBarrels(true);
         d.SetNumberOfBarrels(2);
         d.SetTrenchWidth(4.0);
       },
       "Installation condition (1) is not among the values the design editor offers: 4 embankment condition, "
       "positive projection."},
      {"wet clay of another density", [](TDesignData& d) { d.SetSoilDensity(30.0); },
       "Soil density (30 kN/m\u00B3) is not among the values the design editor offers: 20, the density of wet clay."},
  };
  for (const auto& c : cases) {
    TDesign design = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
    c.change(design.Data());
    const std::vector<TRangeWarning> warnings = EditorRangeWarnings(design);
    ASSERT_FALSE(warnings.empty()) << c.what;
    EXPECT_EQ(warnings[0].Text(), c.text) << c.what;
  }
  // "other" soil is typed: any density in 0 .. 50 passes.
  TDesign other = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  // With soil type 4 the same density of 30 that fails the wet clay case raises no warning.
  other.Data().SetSoilType(4);
  other.Data().SetSoilDensity(30.0);
  other.Data().SetSoilKu(0.15);
  EXPECT_TRUE(EditorRangeWarnings(other).empty());
}

}  // namespace
}  // namespace tovrane
