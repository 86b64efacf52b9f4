/*
 * Exercises the installation page rules for a pipe design: how starting the page brings a design's
 * condition, soil, widths and fill into range, and how each change handler updates the design and
 * returns the page state to show. Tests build a design with FreshDesign and run
 * InstallationPageStart on it, directly or through Started. They then call the change, exit,
 * prompt and verify functions in the order the page would, and check both the TDesignData fields
 * and the returned TInstallationPageState. Prompts for values below the recommended limits are
 * answered through a TAskRecommendedValue callback built by Answer, so a test can choose keep,
 * adopt or cancel without any dialog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "rules/InstallationPageRules.h"

namespace tovrane {
namespace {

// A fresh design: rubber ring joint DN 1200 (D 1372, wall 73, socket 1550),
// single barrel, wet clay, H2 support, 2.0 m of fill. Side clearances: minimum
// 1550 - 1372 + 50 = 228 mm, recommended 1372 / 6 = 228.667 mm, so the
// trench widths are 2 x 0.228 + 1.372 = 1.828 m and 1.829 m.
TDesignData FreshDesign(int condition = ConditionCode::TrenchVertical, int support = SupportCode::H2) {
  // Returns the built design's data by value, so each test edits its own TDesignData.
  return test::NewDesign(condition, support).Data();
}

// Takes the design by value, runs the page's start rules on it and returns the adjusted copy,
// discarding the start record; tests use it when they need only the normalised design.
TDesignData Started(TDesignData d) {
  TInstallationPageStart started;
  // Start may rewrite the design (widths, fill, soil values), so the returned d carries those
  // changes rather than the values passed in.
  InstallationPageStart(d, started);
  return d;
}

// Builds a prompt callback that always answers with the given result code; when asked is given,
// each call increments it, so a test can assert that no prompt was shown.
TAskRecommendedValue Answer(int result, int* asked = nullptr) {
  // Captures by value so the lambda stays usable after Answer returns; the counter that asked
  // points to must outlive the callback.
  return [result, asked](const TRecommendedPrompt&) {
    if (asked != nullptr) {
      ++*asked;
    }
    return result;
  };
}

// A design already inside every range comes out of start unchanged, and the state shows the plain
// vertical-trench page: hidden alternate width, slope and projection fields, fixed soil values and
// the H2 bedding factors.
TEST(InstallationPageStart, FreshDesignIsKeptAndShown) {
  TDesignData d = FreshDesign();
  const TDesignData before = d;
  TInstallationPageStart started;
  const TInstallationPageState s = InstallationPageStart(d, started);

  // Equality with the copy taken before start proves that start writes nothing back when every
  // value is valid.
  EXPECT_EQ(d, before);
  // The start record captures the condition code and the support type as they were when the page
  // opened.
  EXPECT_EQ(started, (TInstallationPageStart{1, SupportCode::H2}));
  // Five conditions are offered for a single-barrel design without jacking joints; the jacking
  // test below shows the list shrinking to one.
  EXPECT_EQ(s.Conditions.size(), 5u);
  EXPECT_TRUE(s.ConditionEnabled);
  EXPECT_EQ(s.TrenchWidth.Label, "Trench &width, B (m):");
  // Widest: 2 x max(1.372, 1) + 1.828 = 4.572.
  EXPECT_EQ(s.TrenchWidth.Range, (TRange{1.828, 4.572, 3, false}));
  EXPECT_EQ(s.FillDepth.Label, "Height &of fill, H (m):");
  EXPECT_EQ(s.FillDepth.Range, (TRange{0.1, 50.0, 3, false}));
  EXPECT_FALSE(s.AlternateWidth.Visible);
  EXPECT_FALSE(s.DimensionInput.Visible);
  EXPECT_FALSE(s.ProjectionRatio.Visible);
  // Density stays disabled because wet clay is a listed soil, not the "other" soil whose values
  // may be typed.
  EXPECT_FALSE(s.SoilDensity.Enabled);
  EXPECT_FALSE(s.SoilCohesion.Visible);
  EXPECT_FALSE(s.SoilPromptVisible);
  EXPECT_FALSE(s.SoilCommentVisible);
  // Each entry pairs a bedding factor with its one-decimal label; H2 lists the maximum 2.0 first
  // and the reduced 1.7 second, and index 0 selects the maximum.
  EXPECT_EQ(s.BeddingFactors, (std::vector<TBeddingFactorEntry>{{2.0, "2.0"}, {1.7, "1.7"}}));
  EXPECT_EQ(s.BeddingFactorIndex, 0);
  EXPECT_EQ(s.SupportComment, "Recommended for most installations not under a roadway.");
  EXPECT_FALSE(s.CompactionNoteVisible);
  EXPECT_TRUE(s.DiagramDrawable);
  EXPECT_EQ(s.SoilHelpTopic, 1270);
  EXPECT_EQ(s.DimensionHelpTopic, 1310);
}

// Simulates a design whose width, fill and projection were cleared; start must rebuild them from
// the recommended width and the 2.0 m fill, whichever way the fill is entered.
TEST(InstallationPageStart, RecomputesWhatThePipePageCleared) {
  struct TCase {
    int Condition;
    int FillAs;
    double TrenchWidth;
    double FillDepth;
    double ProjectionHeight;
  };
  const std::vector<TCase> cases = {
      {ConditionCode::TrenchVertical, FillAsCode::HeightOfFill, 1.829, 2.0, 0.9604},
      // 1.299 + 2.0 as a depth to invert; 0 lies below the least depth 1.299 + 0.1.
      {ConditionCode::TrenchVertical, FillAsCode::DepthToInvert, 1.829, 3.299, 0.9604},
      // The largest projection of H2 support, 0.7 x 1.372 = 0.9604 -> 0.960.
      {ConditionCode::PositiveProjection, FillAsCode::HeightOfFill, 1.829, 2.0, 0.960},
  };
  for (const TCase& c : cases) {
    TDesignData d = FreshDesign(c.Condition);
    d.SetFillAs(c.FillAs);
    // Zero width, zero fill and a negative projection height are the cleared values that start
    // must detect and replace.
    d.SetTrenchWidth(0.0);
    d.SetFillDepth(0.0);
    d.SetProjectionHeight(-1.0);
    d = Started(d);
    // The recommended 1.829 m is chosen over the 1.828 m minimum, as worked out above FreshDesign.
    EXPECT_DOUBLE_EQ(d.TrenchWidth(), c.TrenchWidth) << c.Condition;
    EXPECT_DOUBLE_EQ(d.FillDepth(), c.FillDepth) << c.Condition;
    // In both fill modes the height of fill comes back as 2.0 m; as a depth to invert, FillDepth
    // holds 2.0 plus 1.299, which is the 1.372 m outside diameter less the 73 mm wall.
    EXPECT_DOUBLE_EQ(d.HeightOfFill(), 2.0);
    if (c.Condition == ConditionCode::PositiveProjection) {
      EXPECT_DOUBLE_EQ(d.ProjectionHeight(), c.ProjectionHeight);
      EXPECT_DOUBLE_EQ(d.ProjectionRatio(), 0.7);  // within 0 .. 0.960 / 1.372 = 0.700, kept
    }
  }
}

// InstallationListLines breaks a condition name after its first comma so the list can show it on
// two lines, dropping the space after the comma; a name without a comma stays on one line.
TEST(InstallationPageList, ConditionsShowInTwoLinesSplitAtTheirComma) {
  using TLines = std::vector<std::string>;
  EXPECT_EQ(InstallationListLines("trench condition, vertical walls"), (TLines{"trench condition,", "vertical walls"}));
  EXPECT_EQ(InstallationListLines("trench condition, sloping walls from top of pipe"),
            (TLines{"trench condition,", "sloping walls from top of pipe"}));
  EXPECT_EQ(InstallationListLines("embankment condition, negative projection"),
            (TLines{"embankment condition,", "negative projection"}));
  EXPECT_EQ(InstallationListLines("jacking pipe"), TLines{"jacking pipe"});
  // A trailing comma leaves nothing for a second line, so no empty line is produced.
  EXPECT_EQ(InstallationListLines("ends in a comma,"), TLines{"ends in a comma,"});
}

// Jacking joints and multiple barrels both disable the condition choice; jacking forces the
// jacking condition with its own soil list and cohesion field, and multiple barrels force positive
// projection.
TEST(InstallationPageList, JackingJointsAndMultipleBarrelsLockTheCondition) {
  TDesignData d = FreshDesign();
  d.SetJointType(JointTypeCode::JackingPipeJoint);
  // Code 4 is "other" in the short soil list; start maps it to code 8, the jacking list's "other".
  d.SetSoilType(4);  // "other" of the short list is "other" of the jacking list
  TInstallationPageStart started;
  TInstallationPageState s = InstallationPageStart(d, started);
  // Only the jacking condition, with code 6, is offered.
  EXPECT_EQ(s.Conditions, (std::vector<TChoice>{{6, "jacking pipe"}}));
  EXPECT_EQ(d.InstallationCondition(), ConditionCode::JackingPipe);
  EXPECT_EQ(d.SoilType(), 8);
  EXPECT_FALSE(s.ConditionEnabled);
  EXPECT_FALSE(s.SupportVisible);
  // Jacked pipes show a cohesion field in place of the fixed soil values, with its own prompt,
  // help topic and comment.
  EXPECT_TRUE(s.SoilCohesion.Visible);
  EXPECT_EQ(s.SoilPrompt, "Coh&esion, c (kPa):");
  EXPECT_EQ(s.SoilHelpTopic, 1280);
  EXPECT_EQ(s.TrenchWidth.Label, "&Width, B (m):");
  // A bore from D to D + 600 mm, 100 mm over D recommended.
  EXPECT_EQ(s.TrenchWidth.Range, (TRange{1.372, 1.972, 3, false}));
  // 1.829 lies within the bore range 1.372 to 1.972, so the existing width is kept rather than
  // reset.
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 1.829);  // within the bore range, kept
  // Jacked pipes offer 3.0 and 2.0 instead of H2's 2.0 and 1.7.
  EXPECT_EQ(s.BeddingFactors, (std::vector<TBeddingFactorEntry>{{3.0, "3.0"}, {2.0, "2.0"}}));
  EXPECT_EQ(s.SoilComment,
            "A maximum cohesion of 5 kPa is recommended unless a detailed soil investigation is carried out.");

  // A multiple-barrel design is forced to positive projection even though it started as a vertical
  // trench.
  TDesignData m = FreshDesign();
  m.SetMultipleBarrels(true);
  s = InstallationPageStart(m, started);
  EXPECT_EQ(m.InstallationCondition(), ConditionCode::PositiveProjection);
  EXPECT_FALSE(s.ConditionEnabled);

  // The project settings have no barrels; a jacking joint still means a jacked pipe,
  // and "wet clay" is not in the jacking list.
  TProjectSettingsData settings;
  settings.SetJointType(JointTypeCode::JackingPipeJoint);
  settings.SetInstallationCondition(ConditionCode::PositiveProjection);
  settings.SetSoilType(1);
  // The installation rule sees the jacking joint and switches the condition without any barrel
  // data.
  ApplyInstallationRule(settings);
  // The soil rule is passed the previous condition, positive projection, not the jacking condition
  // just set.
  ApplySoilTypeRule(settings, ConditionCode::PositiveProjection);
  EXPECT_EQ(settings.InstallationCondition(), ConditionCode::JackingPipe);
  // Soil code 1 is kept; in the jacking list that code names soft clay.
  EXPECT_EQ(settings.SoilType(), 1);
  EXPECT_EQ(SoilChoicesFor(ConditionCode::JackingPipe).front().Name, "soft clay");
}

// Density and Ku are editable only for the "other" soil; choosing a listed soil overwrites both
// with that soil's values and disables them.
TEST(InstallationPageSoil, DensityAndKmAreTheSoilsUnlessOther) {
  TDesignData d = Started(FreshDesign());
  // Code 4 is "other" in this list, which enables the density and Ku fields.
  InstallationPageSoilTypeChanged(d, 4);
  InstallationPageSoilDensityChanged(d, 25.0);
  InstallationPageSoilKuChanged(d, 0.15);
  EXPECT_TRUE(InstallationPageState(d).SoilDensity.Enabled);
  // "other" keeps values in range when the page starts again, but not one out of range.
  d = Started(d);
  EXPECT_DOUBLE_EQ(d.SoilDensity(), 25.0);
  // A Ku of 0.25 is out of range for "other", so the next start replaces it with 0.121.
  d.SetSoilKu(0.25);
  d = Started(d);
  EXPECT_DOUBLE_EQ(d.SoilKu(), 0.121);

  // Choosing wet clay (code 1) loads its density of 20 and Ku of 0.11 and disables both fields.
  const TInstallationPageState s = InstallationPageSoilTypeChanged(d, 1);
  EXPECT_DOUBLE_EQ(d.SoilDensity(), 20.0);
  EXPECT_DOUBLE_EQ(d.SoilKu(), 0.11);
  EXPECT_FALSE(s.SoilDensity.Enabled);
  EXPECT_FALSE(s.SoilKu.Enabled);

  // A soil that is not "other" never keeps a density of its own.
  d.SetSoilDensity(25.0);
  // Start overrides a density set directly on a listed soil.
  EXPECT_DOUBLE_EQ(Started(d).SoilDensity(), 20.0);
}

// Negative projection swaps the soil prompt for a foundation type and shows the settlement ratio
// that comes from it; going back to a trench resets the ratio to 1.0 and hides the comment.
TEST(InstallationPageSoil, NegativeProjectionShowsTheFoundationAndSettlementRatio) {
  TDesignData d = Started(FreshDesign());
  TInstallationPageState s = InstallationPageConditionChanged(d, ConditionCode::NegativeProjection);
  EXPECT_TRUE(s.FoundationVisible);
  EXPECT_EQ(s.SoilPrompt, "Found&ation type:");
  // The default foundation gives -0.5, shown in the comment with one decimal.
  EXPECT_DOUBLE_EQ(d.SettlementRatio(), -0.5);
  EXPECT_EQ(s.SoilComment, "Settlement ratio = -0.5");
  // A rock foundation changes the ratio, and the comment, to -1.0.
  s = InstallationPageFoundationTypeChanged(d, FoundationCode::Rock);
  EXPECT_EQ(s.SoilComment, "Settlement ratio = -1.0");
  s = InstallationPageConditionChanged(d, ConditionCode::TrenchVertical);
  EXPECT_DOUBLE_EQ(d.SettlementRatio(), 1.0);
  EXPECT_FALSE(s.SoilCommentVisible);
}

// With sloping walls from the base, TrenchWidth is the width at the top of the pipe, derived from
// the base width (AlternateWidth) and the slope; editing either width afterwards recomputes the
// other.
TEST(InstallationPageDimensions, SlopingWallsFromTheBase) {
  TDesignData d = Started(FreshDesign());
  // Walls 1:4 widen the trench by (100 bed + 1372) x 2 / 4 / 1000 = 0.736 m at the top of the pipe.
  TInstallationPageState s = InstallationPageConditionChanged(d, ConditionCode::TrenchSlopingFromBase);
  // The earlier 1.829 moves into AlternateWidth as the base width, and the top width gains 0.736
  // m.
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 2.565);  // 1.829 + 0.736
  EXPECT_DOUBLE_EQ(d.AlternateWidth(), 1.829);
  // Both ends of the top-width range are the base range shifted by the same 0.736 m.
  EXPECT_EQ(s.TrenchWidth.Range, (TRange{2.564, 5.308, 3, false}));  // 1.828 + 0.736; + 2 x 1.372
  EXPECT_EQ(s.AlternateWidth.Range, (TRange{1.828, 4.572, 3, false}));
  EXPECT_TRUE(s.AlternateWidth.Visible);
  EXPECT_EQ(s.DimensionInput.Label, "S&lope of wall, 1:V:");
  EXPECT_EQ(s.DimensionInput.Range, (TRange{0.1, 10.0, 3, false}));

  // 1:2 walls: 1472 x 2 / 2 / 1000 = 1.472 m.
  InstallationPageDimensionInputChanged(d, 2.0);
  // 1.829 + 1.472 = 3.301.
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 3.301);
  EXPECT_DOUBLE_EQ(d.AlternateWidth(), 1.829);
  // Later edits still follow: a wider top gives a wider base.
  InstallationPageTrenchWidthChanged(d, 3.5);
  // The base follows the top: 3.5 - 1.472 = 2.028.
  EXPECT_DOUBLE_EQ(d.AlternateWidth(), 2.028);
  InstallationPageAlternateWidthChanged(d, 2.0);
  // The top follows the base: 2.0 + 1.472 = 3.472.
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 3.472);

  // A slope of 0 on the way to 0.5 leaves the field red, never an infinite width.
  s = InstallationPageDimensionInputChanged(d, 0.0);
  EXPECT_TRUE(std::isfinite(d.TrenchWidth()));
  EXPECT_TRUE(std::isfinite(d.AlternateWidth()));
  EXPECT_EQ(InstallationPageVerify(d), "Dimension Input");
  EXPECT_FALSE(s.DiagramDrawable);
}

// With negative projection the dimension input is the projection depth h, bounded by half and
// twice the trench width, and the least fill becomes h + 0.15; changing h, the ratio h/B or B
// keeps these consistent.
TEST(InstallationPageDimensions, NegativeProjectionDepthRatioAndFill) {
  TDesignData d = Started(FreshDesign());
  TInstallationPageState s = InstallationPageConditionChanged(d, ConditionCode::NegativeProjection);
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 1.829);
  // Depth from 0.5 x 1.829 = 0.9145 -> 0.915 to 2 x 1.829 = 3.658; the shallowest replaces.
  EXPECT_EQ(s.DimensionInput.Range, (TRange{0.915, 3.658, 3, false}));
  EXPECT_EQ(s.DimensionInput.Label, "Pro&j'n depth, h (m):");
  // The previous projection height lies outside the new range, so the shallowest depth replaces
  // it.
  EXPECT_DOUBLE_EQ(d.ProjectionHeight(), 0.915);
  EXPECT_DOUBLE_EQ(d.ProjectionRatio(), 0.5);  // max(0.915 / 1.829 = 0.500, 0.5)
  EXPECT_EQ(s.ProjectionRatio.Label, "&p', (h/B):");
  EXPECT_EQ(s.FillDepth.Range, (TRange{1.065, 50.0, 3, false}));  // 0.915 + 0.15
  EXPECT_DOUBLE_EQ(d.FillDepth(), 2.0);  // the height of fill, above the least 1.065

  // A deeper projection raises the least fill above the fill: 2.0 + 0.15 replaces it.
  InstallationPageDimensionInputChanged(d, 2.0);
  // 2.0 + 0.15 = 2.15 exceeds the 2.0 fill, so the fill and the height of fill are both raised to
  // 2.15.
  EXPECT_DOUBLE_EQ(d.FillDepth(), 2.15);
  EXPECT_DOUBLE_EQ(d.HeightOfFill(), 2.15);
  // The ratio is stored to three decimals.
  EXPECT_DOUBLE_EQ(d.ProjectionRatio(), 1.093);  // 2.0 / 1.829 = 1.0935

  InstallationPageProjectionRatioChanged(d, 1.5);
  // Editing the ratio recomputes h as 1.5 x 1.829 = 2.7435, stored to three decimals.
  EXPECT_DOUBLE_EQ(d.ProjectionHeight(), 2.744);  // 1.5 x 1.829 = 2.7435

  // A trench width being typed ("0") gives no infinite ratio.
  InstallationPageTrenchWidthChanged(d, 0.0);
  EXPECT_TRUE(std::isfinite(d.ProjectionRatio()));
  EXPECT_EQ(InstallationPageVerify(d), "Trench Width");
}

// A new support type resets the bedding factor to that support's maximum and caps the positive
// projection height at the support's largest ratio of D; HS3 also shows the compaction note and
// the two links.
TEST(InstallationPageSupport, NewSupportResetsBeddingFactorAndProjection) {
  TDesignData d = Started(FreshDesign(ConditionCode::PositiveProjection));
  const TInstallationPageState s = InstallationPageSupportTypeChanged(d, SupportCode::HS3);
  EXPECT_DOUBLE_EQ(d.BeddingFactor(), 4.0);
  EXPECT_EQ(d.StSupportType(), SupportCode::HS3);
  // HS3 projects at most 0.5 x 1.372 = 0.686 m, a ratio of 0.5.
  EXPECT_DOUBLE_EQ(d.ProjectionHeight(), 0.686);
  EXPECT_DOUBLE_EQ(d.ProjectionRatio(), 0.5);
  EXPECT_EQ(s.DimensionInput.Label, "Pro&j'n height, h (m):");
  EXPECT_EQ(s.ProjectionRatio.Label, "&p, (h/D):");
  EXPECT_EQ(s.ProjectionRatio.Range, (TRange{0.0, 0.5, 3, false}));
  EXPECT_TRUE(s.CompactionNoteVisible);
  EXPECT_TRUE(s.MoreInfoVisible);
  EXPECT_TRUE(s.ClsmLinkVisible);
  EXPECT_EQ(s.BeddingFactors, (std::vector<TBeddingFactorEntry>{{4.0, "4.0"}, {3.4, "3.4"}}));

  // HS1 hides the CLSM link, and support U offers a single bedding factor.
  InstallationPageSupportTypeChanged(d, SupportCode::HS1);
  EXPECT_FALSE(InstallationPageState(d).ClsmLinkVisible);
  EXPECT_EQ(InstallationPageSupportTypeChanged(d, SupportCode::U).BeddingFactors.size(), 1u);
}

// TrenchWidthPrompt appears only for a width at or above the minimum but below the recommended
// value; the message and keep text depend on the support: U gives a plain statement, H2 names the
// bed and haunch zones, and HS2 adds the side zones.
TEST(InstallationPagePrompt, TrenchWidthBelowTheRecommended) {
  const char* compactionStart =
      "The trench width B (1.828 m) is less than the recommended value of 1.829 m specified in AS/NZS 3725:2007, "
      "however if compaction can be achieved in the ";
  struct TCase {
    int Support;
    std::string Message;
    std::string Keep;
  };
  const std::vector<TCase> cases = {
      {SupportCode::U,
       "The trench width B (1.828 m) is less than the recommended value of 1.829 m specified in AS/NZS 3725:2007.",
       "A&ccept lower trench width B of 1.828 m."},
      {SupportCode::H2, std::string(compactionStart) + "bed and haunch zones then the value selected may be used.",
       "&Compaction can be achieved, accept lower trench width B of 1.828 m."},
      {SupportCode::HS2,
       std::string(compactionStart) + "bed, haunch and side zones then the value selected may be used.",
       "&Compaction can be achieved, accept lower trench width B of 1.828 m."},
  };
  for (const TCase& c : cases) {
    TDesignData d = Started(FreshDesign(ConditionCode::TrenchVertical, c.Support));
    d.SetTrenchWidth(1.828);
    // 1.828 is exactly the minimum and 1.829 the recommended value, so a prompt is returned.
    const auto p = TrenchWidthPrompt(d);
    ASSERT_TRUE(p.has_value()) << c.Support;
    EXPECT_EQ(p->Message, c.Message);
    EXPECT_EQ(p->KeepChoice, c.Keep);
    EXPECT_EQ(p->AdoptChoice, "&Adopt AS/NZS 3725:2007 minimum trench width B of 1.829 m.");
    EXPECT_DOUBLE_EQ(p->Recommended, 1.829);
  }

  TDesignData e = Started(FreshDesign(ConditionCode::PositiveProjection));
  e.SetTrenchWidth(1.828);
  // For an embankment the adopt text says "width" rather than "trench width".
  EXPECT_EQ(TrenchWidthPrompt(e)->AdoptChoice, "&Adopt AS/NZS 3725:2007 minimum width B of 1.829 m.");
  e.SetTrenchWidth(1.827);  // below the minimum: the field is red instead
  EXPECT_FALSE(TrenchWidthPrompt(e).has_value());
}

// Leaving the width field asks the callback and applies its answer: 1 keeps the typed 1.828, 2
// adopts 1.829, and 0 restores the 2.0 on entry; the entry value, field and design all end up the
// same.
TEST(InstallationPagePrompt, LeavingAnEditAppliesTheResult) {
  struct TCase {
    int Result;
    double Expected;
  };
  for (const TCase& c : std::vector<TCase>{{1, 1.828}, {2, 1.829}, {0, 2.0}}) {
    TDesignData d = Started(FreshDesign());
    InstallationPageTrenchWidthChanged(d, 1.828);
    double entry = 2.0;
    // The entry value is passed by reference and updated to the outcome, so the next exit compares
    // against it.
    const TInstallationPageState s = InstallationPageTrenchWidthExit(d, entry, Answer(c.Result));
    EXPECT_DOUBLE_EQ(d.TrenchWidth(), c.Expected) << c.Result;
    EXPECT_DOUBLE_EQ(s.TrenchWidth.Value, c.Expected);
    EXPECT_DOUBLE_EQ(entry, c.Expected);
  }

  // A width the field refused (below the minimum 1.829 - 0.001 of a 1372 mm
  // pipe) is never returned to: entering and leaving with it keeps 2.0, and
  // a later Cancel restores 2.0.
  {
    TDesignData d = Started(FreshDesign());
    double entry = 2.0;
    InstallationPageTrenchWidthChanged(d, 0.5);
    InstallationPageTrenchWidthExit(d, entry, Answer(RecommendedResult::Cancelled));
    InstallationPageTrenchWidthEnter(d, entry);
    EXPECT_DOUBLE_EQ(entry, 2.0);
    InstallationPageTrenchWidthChanged(d, 1.828);
    InstallationPageTrenchWidthExit(d, entry, Answer(RecommendedResult::Cancelled));
    EXPECT_DOUBLE_EQ(d.TrenchWidth(), 2.0);
  }

  // The base of a sloping trench: adopting 1.829 widens the top to 1.829 + 0.736.
  TDesignData d = Started(FreshDesign());
  InstallationPageConditionChanged(d, ConditionCode::TrenchSlopingFromBase);
  // A 1.828 m base in a sloping trench gets its own alternate-width prompt, worded with B'.
  InstallationPageAlternateWidthChanged(d, 1.828);
  const auto p = AlternateWidthPrompt(d);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->Message,
            "The alternate width B' (1.828 m) is less than the recommended value of 1.829 m specified in AS/NZS "
            "3725:2007, however if compaction can be achieved in the bed and haunch zones then the value selected "
            "may be used.");
  EXPECT_EQ(p->KeepChoice, "&Compaction can be achieved, accept lower alternate width B' of 1.828 m.");
  EXPECT_EQ(p->AdoptChoice, "&Adopt AS/NZS 3725:2007 minimum alternate width B' of 1.829 m.");
  double entry = 1.829;
  // Adopting sets the base to 1.829 and recomputes the top as 1.829 + 0.736 = 2.565.
  InstallationPageAlternateWidthExit(d, entry, Answer(RecommendedResult::AdoptRecommended));
  EXPECT_DOUBLE_EQ(d.AlternateWidth(), 1.829);
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 2.565);

  // Unchanged to the millimetre: nothing is asked.
  int asked = 0;
  // 1.8294 matches the stored 1.829 at the millimetre, so the field counts as unchanged and the
  // callback is never called.
  entry = 1.8294;
  InstallationPageAlternateWidthExit(d, entry, Answer(RecommendedResult::KeepTyped, &asked));
  EXPECT_EQ(asked, 0);
}

// A fill between the least 0.1 m and the minimum 0.150 m prompts to keep it or adopt the minimum;
// as a depth to invert the same limits are shifted by 1.299 m.
TEST(InstallationPagePrompt, FillBelowTheMinimum) {
  TDesignData d = Started(FreshDesign());
  // 0.12 lies between 0.1 and 0.15, so it is accepted but prompted.
  InstallationPageFillDepthChanged(d, 0.12);
  auto p = FillDepthPrompt(d);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->Message,
            "The height of fill (0.120 m) is less than the minimum of 0.150 m specified in AS/NZS 3725:2007, however "
            "it is recognized that in some instances it is necessary to check loadings at lower covers.");
  EXPECT_EQ(p->KeepChoice, "A&ccept lower height of fill of 0.120 m, although not recommended.");
  EXPECT_EQ(p->AdoptChoice, "&Adopt AS/NZS 3725:2007 minimum height of fill of 0.150 m.");

  // As a depth to invert: least 1.299 + 0.1 = 1.399, recommended 1.299 + 0.15 = 1.449.
  TDesignData e = Started(FreshDesign());
  InstallationPageFillAsChanged(e, FillAsCode::DepthToInvert);
  // Switching to depth to invert converts the 2.0 m fill to 3.299.
  EXPECT_DOUBLE_EQ(e.FillDepth(), 3.299);
  EXPECT_EQ(InstallationPageState(e).FillDepth.Label, "&Depth to invert, Hi (m):");
  InstallationPageFillDepthChanged(e, 1.4);
  EXPECT_DOUBLE_EQ(e.HeightOfFill(), 0.101);  // 1.4 - 1.299
  p = FillDepthPrompt(e);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->Message,
            "The depth to invert (1.400 m) is less than the minimum of 1.449 m specified in AS/NZS 3725:2007, however "
            "it is recognized that in some instances it is necessary to check loadings at lower covers.");
  EXPECT_EQ(p->KeepChoice, "A&ccept lower depth to invert of 1.400 m, although not recommended.");
  EXPECT_EQ(p->AdoptChoice, "&Adopt AS/NZS 3725:2007 minimum depth to invert of 1.449 m.");
  // Cancel restores the depth on entry and the height of fill with it.
  double entry = 3.299;
  // Cancel restores both the depth on entry and the height of fill derived from it.
  InstallationPageFillDepthExit(e, entry, Answer(RecommendedResult::Cancelled));
  EXPECT_DOUBLE_EQ(e.FillDepth(), 3.299);
  EXPECT_DOUBLE_EQ(e.HeightOfFill(), 2.0);

  // With a railway load the least fill is a metre, so a lower fill is out of range.
  TDesignData r = Started(FreshDesign());
  r.RailwayLoad().SetConsider(true);
  // 0.9 is below the one-metre least fill, so no prompt is offered and verify reports the fill
  // field.
  InstallationPageFillDepthChanged(r, 0.9);
  EXPECT_FALSE(FillDepthPrompt(r).has_value());
  EXPECT_EQ(InstallationPageVerify(r), "Fill Depth");
}

// Choosing the reduced bedding factor prompts with the grading explanation: 1 keeps 1.7 at index
// 1, while 2 (adopt) and 0 (cancel) both return to 2.0 at index 0; the entry value follows the
// outcome.
TEST(InstallationPagePrompt, ReducedBeddingFactor) {
  struct TCase {
    int Result;
    double Expected;
    int Index;
  };
  for (const TCase& c : std::vector<TCase>{{1, 1.7, 1}, {2, 2.0, 0}, {0, 2.0, 0}}) {
    TDesignData d = Started(FreshDesign());
    double entry = 2.0;
    std::vector<TRecommendedPrompt> asked;
    const TInstallationPageState s =
        InstallationPageBeddingFactorChanged(d, 1.7, entry, [&](const TRecommendedPrompt& p) {
          asked.push_back(p);
          return c.Result;
        });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Message,
              "The reduced bedding factor (1.7) has been selected which is used when the select fill in the bed or "
              "haunch zones has a grading curve with the fraction passing the 0.6 mm sieve size outside the "
              "requirement of AS/NZS 3725:2007, and is not cement stabilised.");
    EXPECT_EQ(asked[0].KeepChoice, "A&ccept reduced bedding factor of 1.7.");
    EXPECT_EQ(asked[0].AdoptChoice, "&Adopt maximum bedding factor of 2.0.");
    EXPECT_DOUBLE_EQ(d.BeddingFactor(), c.Expected) << c.Result;
    EXPECT_DOUBLE_EQ(entry, c.Expected);
    EXPECT_EQ(s.BeddingFactorIndex, c.Index);
  }
  // Back to the maximum asks nothing, nor does a jacked pipe's 3.0.
  TDesignData d = Started(FreshDesign());
  d.SetBeddingFactor(2.0);
  // With the design already at the maximum of 2.0, no prompt is produced.
  EXPECT_FALSE(BeddingFactorPrompt(d, 1.7).has_value());
  d.SetJointType(JointTypeCode::JackingPipeJoint);
  d = Started(d);
  d.SetBeddingFactor(3.0);
  // For a jacked pipe the maximum is 3.0, so a design already at it produces no prompt either.
  EXPECT_FALSE(BeddingFactorPrompt(d, 2.0).has_value());
}

// Verify returns the name of the first visible field out of range, or an empty string when all are
// valid; fields hidden for the current condition are ignored.
TEST(InstallationPageVerify, FirstShownFieldOutOfRange) {
  TDesignData d = Started(FreshDesign());
  EXPECT_EQ(InstallationPageVerify(d), "");
  d.SetSoilCohesion(60.0);  // hidden outside jacked pipes
  EXPECT_EQ(InstallationPageVerify(d), "");
  d.SetFillDepth(51.0);
  EXPECT_EQ(InstallationPageVerify(d), "Fill Depth");
  InstallationPageSoilTypeChanged(d, 4);
  InstallationPageSoilDensityChanged(d, 51.0);
  // The fill depth and the density are both out of range here, and density is reported, so density
  // is checked before the fill.
  EXPECT_EQ(InstallationPageVerify(d), "Soil Density");
  EXPECT_FALSE(InstallationPageState(d).DiagramDrawable);  // the fill is out of range
}

// Finish writes the bulking factors for the soil and support in place at that point; after the
// switch to H2 and clayey sand the first two become 1.2 and the fourth and fifth take 1.3, while
// the third and sixth stay.
TEST(InstallationPageFinish, BulkingFactorsFollowNewSoilAndSupport) {
  TDesignData d = FreshDesign(ConditionCode::TrenchVertical, SupportCode::H1);
  d.SetBulkingFactors({1.1, 1.1, 1.1, 1.5, 1.5, 1.0});
  TInstallationPageStart started;
  InstallationPageStart(d, started);
  // With nothing changed since start, finish leaves the six factors as they were set.
  InstallationPageFinish(d, started);
  EXPECT_EQ(d.BulkingFactors(), (TBulkingFactors::TArray{1.1, 1.1, 1.1, 1.5, 1.5, 1.0}));

  InstallationPageSupportTypeChanged(d, SupportCode::H2);
  InstallationPageSoilTypeChanged(d, 2);  // clayey sand bulks by 1.3
  InstallationPageFinish(d, started);
  EXPECT_EQ(d.BulkingFactors(), (TBulkingFactors::TArray{1.2, 1.2, 1.1, 1.3, 1.3, 1.0}));
}

}  // namespace
}  // namespace tovrane
