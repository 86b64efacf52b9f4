// The construction loads page's rules: heading, list texts, buttons and the
// support type and pipe load class adjustments for construction loads.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include "rules/ConstructionPageRules.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

// DN 1200 in a trench, H2 support (bedding factor 2.0), in-service class code 2 (class 3).
TDesign NewDesign() {
  TDesign d = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  d.Data().SetBeddingFactor(2.0);
  d.Data().SetPipeLoadClass(2);
  return d;
}

// Every vehicle built here carries the id EXC22T, so the range texts depend on that id being found
// in the loaded vehicle libraries; with no ranges passed, a considered vehicle has none and is
// described as unusable.
TConstructionVehicle Vehicle(bool consider, std::vector<TFillRange> ranges = {}) {
  TConstructionVehicle v;
  v.SetId("EXC22T");
  v.SetDescription("22 t excavator");
  v.SetConsider(consider);
  for (const TFillRange& r : ranges) v.AddFillRange(r);
  return v;
}

// The trench design shows in-service class code 2 as class 3 and names its H2 support; for a
// jacked pipe the support clause is left out entirely, and code 4 is shown as class 6.
TEST(ConstructionPageTexts, HeadingNamesClassSupportAndBeddingFactor) {
  TDesign d = NewDesign();
  EXPECT_EQ(ConstructionHeading(d.Data()),
            "Design for in service design loads is pipe load class 3 with a type H2 support (bedding factor = 2.0).");
  d.Data().SetInstallationCondition(ConditionCode::JackingPipe);
  d.Data().SetPipeLoadClass(4);
  d.Data().SetBeddingFactor(3.0);
  EXPECT_EQ(ConstructionHeading(d.Data()),
            "Design for in service design loads is pipe load class 6 (bedding factor = 3.0).");
}

TEST(ConstructionPageTexts, VehicleRows) {
  // The system library is loaded first because range texts look the vehicle up by its id; the last
  // check below shows what an id absent from the libraries yields.
  TVLibManager::GetInstance().LoadSystemLibrary();
  EXPECT_EQ(ConstructionVehicleDescription(Vehicle(true)), "EXC22T: 22 t excavator");
  // The cases cover each outcome: an unconsidered vehicle gets an empty text even with ranges, a
  // considered one without ranges "cannot be used", and ranges are printed to three decimals
  // joined by ", ". Of four ranges only the first three appear.
  const std::vector<std::pair<TConstructionVehicle, std::string>> cases = {
      {Vehicle(false, {{0.6, 1.2}}), ""},
      {Vehicle(true), "cannot be used"},
      {Vehicle(true, {{0.6, 1.2}}), "0.600 - 1.200"},
      {Vehicle(true, {{0.6, 1.2}, {2.0, 4.5}}), "0.600 - 1.200, 2.000 - 4.500"},
      {Vehicle(true, {{0.15, 0.3}, {0.5, 0.7}, {0.9, 1.1}, {1.3, 1.5}}), "0.150 - 0.300, 0.500 - 0.700, 0.900 - 1.100"},
  };
  for (const auto& [vehicle, text] : cases) {
    EXPECT_EQ(FillRangesDescription(vehicle), text);
  }
  // A vehicle the libraries lack has no ranges for want of its figures, not for its weight.
  TConstructionVehicle gone = Vehicle(true);
  // Only the id changes, and the vehicle stays considered, so the different text comes from the
  // library lookup alone.
  gone.SetId("NOSUCH99");
  EXPECT_EQ(FillRangesDescription(gone), "missing from the vehicle libraries");
}

TEST(ConstructionPageView, ButtonsNotesAndWarning) {
  TDesign d = NewDesign();
  // With no vehicles and focus on row 0, only Add is enabled; there is nothing to remove or graph,
  // and the fill range note and adjustments stay hidden.
  TConstructionPageView view = StartConstructionPage(d, 0);
  EXPECT_TRUE(view.AddEnabled);
  EXPECT_FALSE(view.RemoveEnabled);
  EXPECT_FALSE(view.GraphEnabled);
  EXPECT_FALSE(view.FillRangeNoteVisible);
  EXPECT_FALSE(view.AdjustmentsVisible);
  EXPECT_FALSE(view.SmallDiameterWarningVisible);  // DN 1200
  EXPECT_FALSE(HasConstructionLoads(d));

  // Row 0 is left unconsidered and row 1 considered with one range, so the graph button can be
  // checked for each focus.
  d.AddConstructionVehicle(Vehicle(false));
  d.AddConstructionVehicle(Vehicle(true, {{0.6, 1.2}}));
  // Dropping the diameter to 600 turns on the small diameter warning that DN 1200 did not show.
  d.Data().SetNominalDiameter(600);
  view = ConstructionPageView(d, 1);
  EXPECT_TRUE(view.RemoveEnabled);
  EXPECT_TRUE(view.GraphEnabled);  // the focused vehicle is considered
  EXPECT_FALSE(ConstructionPageView(d, 0).GraphEnabled);
  EXPECT_FALSE(ConstructionPageView(d, 7).GraphEnabled);  // focus falls back to row 0
  EXPECT_TRUE(view.FillRangeNoteVisible);
  EXPECT_TRUE(view.SmallDiameterWarningVisible);
  // Each construction load row carries the consider flag, the vehicle's description and its fill
  // range text.
  EXPECT_EQ(view.ConstructionLoads[1], (TLoadRow{true, "EXC22T: 22 t excavator", "0.600 - 1.200"}));
  EXPECT_TRUE(HasConstructionLoads(d));

  // A change on row 0 toggles its consider flag and reports true; row 2 lies past the two
  // vehicles, so it reports false and nothing changes.
  EXPECT_TRUE(ConstructionLoadsChange(d, 0));
  EXPECT_TRUE(d.ConstructionVehicle(0).Consider());
  EXPECT_FALSE(ConstructionLoadsChange(d, 2));
  while (d.NumConstructionVehicles() < 9) d.AddConstructionVehicle(Vehicle(true));
  // Once nine vehicles exist, Add is disabled.
  EXPECT_FALSE(ConstructionPageView(d, 0).AddEnabled);

  // Choosing to distribute construction loads makes the page show its distribution help.
  ConstructionDistributionChange(d, DistributionCode::Distribute);
  EXPECT_TRUE(ConstructionPageView(d, 0).DistributionHelpVisible);
}

TEST(ConstructionPageAdjustments, RaisingTheSupportTypeForConstruction) {
  TDesign d = NewDesign();
  // Before the box is ticked the list is disabled, and Selected 0 points at H2, the in-service
  // support; the choices run from that support upward, with codes 3 to 6.
  TAdjustmentView support = StartConstructionPage(d, 0).SupportType;
  EXPECT_TRUE(support.BoxEnabled);
  EXPECT_FALSE(support.ListEnabled);
  EXPECT_EQ(support.Selected, 0);
  EXPECT_EQ(support.Choices, (std::vector<TChoice>{{3, "H2"}, {4, "HS1"}, {5, "HS2"}, {6, "HS3"}}));

  // Ticking copies the in-service support into the construction support, so it stays H2 until a
  // new list entry is chosen.
  AdjustSupportTypeClick(d, true);
  EXPECT_TRUE(d.Data().AdjustSupportType());
  EXPECT_EQ(d.Data().StSupportType(), SupportCode::H2);
  // List index 2 maps to the third choice, HS2 (code 5), which also brings its bedding factor of
  // 2.5.
  NewSupportTypeChange(d, 2);
  EXPECT_EQ(d.Data().StSupportType(), SupportCode::HS2);
  EXPECT_EQ(d.Data().StBeddingFactor(), 2.5);
  support = SupportTypeAdjustmentView(d.Data());
  EXPECT_TRUE(support.ListEnabled);
  EXPECT_EQ(support.Selected, 2);

  // Unticking returns to the in-service support and bedding factor.
  AdjustSupportTypeClick(d, false);
  EXPECT_EQ(d.Data().StSupportType(), SupportCode::H2);
  EXPECT_EQ(d.Data().StBeddingFactor(), 2.0);
  EXPECT_EQ(SupportTypeAdjustmentView(d.Data()).Selected, 0);
}

// Two designs leave no higher support to offer: HS3 in a trench is already the top choice, and a
// jacked pipe has no support list.
TEST(ConstructionPageAdjustments, NoSupportAdjustmentForHS3OrJackedPipes) {
  for (const auto& [condition, support] : std::vector<std::pair<int, int>>{
           {ConditionCode::TrenchVertical, SupportCode::HS3}, {ConditionCode::JackingPipe, SupportCode::H2}}) {
    TDesign d = NewDesign();
    d.Data().SetInstallationCondition(condition);
    d.Data().SetSupportType(support);
    d.Data().SetBeddingFactor(3.0);
    d.Data().SetAdjustSupportType(true);
    d.Data().SetStSupportType(SupportCode::HS3);
    // Starting the page clears a stale adjustment, resets the construction support to the
    // in-service one and keeps the 3.0 bedding factor, while both the box and the list stay off.
    const TAdjustmentView view = StartConstructionPage(d, 0).SupportType;
    EXPECT_FALSE(view.BoxEnabled) << condition;
    EXPECT_FALSE(view.ListVisible) << condition;
    EXPECT_FALSE(d.Data().AdjustSupportType()) << condition;
    EXPECT_EQ(d.Data().StSupportType(), support) << condition;
    EXPECT_EQ(d.Data().StBeddingFactor(), 3.0) << condition;
  }
}

TEST(ConstructionPageAdjustments, RaisingThePipeLoadClassForConstruction) {
  TDesign d = NewDesign();
  // The choices start at the current in-service code 2 (class 3) and go up through code 6 (class
  // 10).
  EXPECT_EQ(PipeLoadClassAdjustmentChoices(d.Data()),
            (std::vector<TChoice>{{2, "3"}, {3, "4"}, {4, "6"}, {5, "8"}, {6, "10"}}));
  AdjustPipeLoadClassClick(d, true);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 2);
  // List index 1 selects code 3; unticking then returns the construction class to the in-service
  // code 2 and disables the list.
  NewPipeLoadClassChange(d, 1);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 3);
  EXPECT_EQ(PipeLoadClassAdjustmentView(d.Data()).Selected, 1);
  AdjustPipeLoadClassClick(d, false);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 2);
  EXPECT_FALSE(PipeLoadClassAdjustmentView(d.Data()).ListEnabled);

  // DN 3300 is made in classes 2, 3 and 4 only.
  d.Data().SetNominalDiameter(3300);
  // Only codes 2 and 3 are offered here, because class 2 lies below the in-service class 3.
  EXPECT_EQ(PipeLoadClassAdjustmentChoices(d.Data()), (std::vector<TChoice>{{2, "3"}, {3, "4"}}));
  d.Data().SetAdjustPipeLoadClass(true);
  // Code 6 is not offered at this diameter, and ConstructionAdjustments with Keep brings it to
  // code 3, the last choice still offered.
  d.Data().SetStPipeLoadClass(6);
  ConstructionAdjustments(d, TRuleForm::Keep);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 3);
}

// The optional second argument caps how many ranges are printed, for example 3 or 1 here; with
// none given, both ranges of the two-range vehicle appear.
TEST(ConstructionPageRules, FillRangesText) {
  TVLibManager::GetInstance().LoadSystemLibrary();
  TConstructionVehicle v;
  v.SetId("EXC22T");
  EXPECT_EQ(FillRangesText(v), "cannot be used");
  v.AddFillRange(0.6, 1.2);
  v.AddFillRange(2.0, 4.5);
  EXPECT_EQ(FillRangesText(v), "0.600 - 1.200, 2.000 - 4.500");
  // 5.25 is padded to 5.250, because every bound is printed with three decimals.
  v.AddFillRange(5.0, 5.25);
  v.AddFillRange(6.0, 7.0);
  EXPECT_EQ(FillRangesText(v, 3), "0.600 - 1.200, 2.000 - 4.500, 5.000 - 5.250");
  EXPECT_EQ(FillRangesText(v, 1), "0.600 - 1.200");
}

}  // namespace
}  // namespace tovrane
