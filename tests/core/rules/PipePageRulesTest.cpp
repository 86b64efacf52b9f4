#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "rules/PipePageRules.h"

namespace tovrane {
namespace {

// A fresh design: drainage, rubber ring joint DN 1200 (D 1372, wall 73,
// collar 89, so the socket is 1372 + 2 x 89 = 1550), single barrel,
// condition 1, H2 support, 2.0 m of fill.
// The notes as the page shows them, word for word.
constexpr const char* SmallNote =
    "* Uniform bedding support and sound foundation is most important for small diameter pipe.";
constexpr const char* LargeNote =
    "* For this diameter some manufacturers provide an in-wall rubber ring that provides a flush barrel over the "
    "entire length. Contact manufacturers for further details. Class of pipe will remain the same.";

TDesignData FreshDesign() { return test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2).Data(); }

// Answers every prompt with one result and keeps what was asked.
struct TPromptAnswers {
  int Result = RecommendedResult::AdoptRecommended;
  std::vector<TRecommendedPrompt> Asked;
  TAskRecommendedValue Asker() {
    return [this](const TRecommendedPrompt& p) {
      Asked.push_back(p);
      return Result;
    };
  }
};

TEST(PipePageStart, FreshDesignIsKeptAndShown) {
  TDesignData d = FreshDesign();
  const TDesignData before = d;
  TPipePageStart started;
  const TPipePageState s = PipePageStart(d, started);

  EXPECT_EQ(d, before);
  EXPECT_EQ(started, (TPipePageStart{3, 1200, 1372, false, 2, d.BarrelSpacing()}));
  EXPECT_EQ(s.JointTypes.size(), 3u);
  EXPECT_EQ(s.NominalDiameters.size(), 29u);  // rubber ring joints add DN 2550
  EXPECT_EQ(s.PipePicture, "JTRRJ");
  EXPECT_EQ(s.BarrelsPicture, "BSRRJ");
  EXPECT_EQ(s.OrientationPicture, "POSKEW");
  EXPECT_TRUE(s.SocketDiameterVisible);
  EXPECT_EQ(s.SocketDiameterText, "Socket external diameter = 1550 mm");
  // Recommended spacing 1372 / 6 = 228.667; socket spacing 228.667 - (1550 - 1372) = 50.667 -> 51.
  EXPECT_EQ(s.SocketSpacingText, "Socket spacing = 51 mm");
  EXPECT_TRUE(s.DiameterNote.empty());
  EXPECT_FALSE(s.PressureNoteVisible);
  EXPECT_FALSE(s.BarrelControlsEnabled);
  EXPECT_FALSE(s.BarrelSpacing.Enabled);
  EXPECT_EQ(s.BarrelSpacing.Range, (TRange{228.0, 3000.0, 0, false}));  // 1550 - 1372 + 50
  EXPECT_EQ(s.HelpTopic, 1140);
}

TEST(PipePageStart, RepairsValuesOutsideTheirRangesAndRecordsThemFirst) {
  TDesignData d = FreshDesign();
  d.SetPipeApplication(0);
  d.SetJointType(JointTypeCode::JackingPipeJoint);
  d.SetNominalDiameter(1275);  // not a tabled size
  d.SetOutsideDiameter(0);
  d.SetMultipleBarrels(true);
  d.SetNumberOfBarrels(101);
  d.SetBarrelSpacing(0.0);
  d.SetPipelineOrientation(0);
  TPipePageStart started;
  const TPipePageState s = PipePageStart(d, started);

  EXPECT_EQ(d.PipelineOrientation(), OrientationCode::Perpendicular);  // one button is always checked
  EXPECT_EQ(s.OrientationPicture, "POPERP");
  EXPECT_EQ(started.NominalDiameter, 1275);
  EXPECT_EQ(started.OutsideDiameter, 0);
  EXPECT_EQ(d.PipeApplication(), PipeApplicationCode::Drainage);
  EXPECT_EQ(d.JointType(), JointTypeCode::JackingPipeJoint);
  EXPECT_EQ(d.NominalDiameter(), 100);  // the first size
  EXPECT_EQ(d.OutsideDiameter(), 140);  // its default with a flush-barrel joint
  EXPECT_EQ(d.WallThickness(), 19);
  EXPECT_EQ(d.SocketDiameter(), 140);  // no collar
  EXPECT_FALSE(d.MultipleBarrels());   // never for jacking pipe joints
  EXPECT_EQ(d.NumberOfBarrels(), 2);
  EXPECT_DOUBLE_EQ(d.BarrelSpacing(), 150.0);  // max(140 - 140 + 50, 150); D <= 600 recommends 150
}

TEST(PipePageStart, KeepsAnOfferedJointTypeAndReplacesOneThatIsNot) {
  struct TCase {
    int Application;
    int JointType;
    int Expected;
  };
  for (const TCase& c : std::vector<TCase>{{1, 1, 1}, {2, 1, 2}, {3, 1, 2}, {3, 3, 3}, {2, 0, 2}}) {
    TDesignData d = FreshDesign();
    d.SetPipeApplication(c.Application);
    d.SetJointType(c.JointType);
    TPipePageStart started;
    PipePageStart(d, started);
    EXPECT_EQ(d.JointType(), c.Expected) << c.Application << " " << c.JointType;
  }
  // The project settings follow the same rule.
  TProjectSettingsData s;
  s.SetPipeApplication(PipeApplicationCode::Sewerage);
  s.SetJointType(JointTypeCode::FlushJoint);
  ApplyJointTypeRule(s, TRuleForm::Keep);
  EXPECT_EQ(s.JointType(), JointTypeCode::JackingPipeJoint);
  ApplyJointTypeRule(s, TRuleForm::Reset);
  EXPECT_EQ(s.JointType(), JointTypeCode::RubberRingJoint);
}

TEST(PipePageChange, SewerageDropsTheFlushJointAndTakesTheDefaultDiameter) {
  TDesignData d = FreshDesign();
  TPipePageStart started;
  PipePageStart(d, started);
  PipePageJointTypeChanged(d, JointTypeCode::FlushJoint);
  ASSERT_EQ(d.OutsideDiameter(), 1359);
  ASSERT_DOUBLE_EQ(d.BarrelSpacing(), 227.0);  // 1359 / 6 = 226.5, a whole 227 mm
  d.SetOutsideDiameter(1400);

  const TPipePageState s = PipePageApplicationChanged(d, PipeApplicationCode::Sewerage);
  EXPECT_EQ(s.JointTypes, (std::vector<TChoice>{{2, "jacking pipe joint"}, {3, "rubber ring joint"}}));
  EXPECT_EQ(d.JointType(), JointTypeCode::RubberRingJoint);
  EXPECT_EQ(d.NominalDiameter(), 1200);
  EXPECT_EQ(d.OutsideDiameter(), 1372);
  EXPECT_EQ(d.WallThickness(), 73);
  EXPECT_EQ(d.SocketDiameter(), 1550);
  // 227 lies below the new minimum 228 and gives way to the recommended 1372 / 6 = 228.67 -> 229 mm.
  EXPECT_DOUBLE_EQ(d.BarrelSpacing(), 229.0);

  const TPipePageState pressure = PipePageApplicationChanged(d, PipeApplicationCode::Pressure);
  EXPECT_TRUE(pressure.PressureNoteVisible);
  EXPECT_EQ(pressure.PressureNote,
            "* Ensure that actual pressures are input in the other loads section of the In Service Design Loads page.");
}

TEST(PipePageChange, JackingPipeJointForcesASingleBarrel) {
  TDesignData d = FreshDesign();
  TPipePageStart started;
  PipePageStart(d, started);
  PipePageMultipleBarrelsChanged(d, true);
  PipePageBarrelSpacingChanged(d, 500.0);

  const TPipePageState s = PipePageJointTypeChanged(d, JointTypeCode::JackingPipeJoint);
  EXPECT_FALSE(d.MultipleBarrels());
  EXPECT_FALSE(s.MultipleBarrelsEnabled);
  EXPECT_FALSE(s.BarrelControlsEnabled);
  EXPECT_FALSE(s.SocketDiameterVisible);
  EXPECT_EQ(s.PipePicture, "JTJPJ");
  EXPECT_EQ(s.BarrelsPicture, "BSJPJ");
  EXPECT_EQ(d.OutsideDiameter(), 1359);
  EXPECT_EQ(d.SocketDiameter(), 1359);
  EXPECT_DOUBLE_EQ(d.BarrelSpacing(), 227.0);  // reset to the recommended spacing, 1359 / 6 -> 227 mm
}

TEST(PipePageChange, NominalDiameterTakesItsTabledPipe) {
  struct TCase {
    int Size;
    int OutsideDiameter;
    int WallThickness;
    int SocketDiameter;
    bool Asterisk;
    const char* NoteStart;
  };
  const std::vector<TCase> cases = {
      {600, 699, 44, 827, true, SmallNote},   // 699 + 2 x 64
      {1800, 2032, 95, 2268, false, ""},      // 2032 + 2 x 118
      {1950, 2220, 135, 2430, false, LargeNote},  // 2220 + 2 x 105
      {2550, 2807, 178, 2985, false, LargeNote},  // 2807 + 2 x 89
  };
  for (const TCase& c : cases) {
    TDesignData d = FreshDesign();
    d.SetOutsideDiameter(1400);
    const TPipePageState s = PipePageNominalDiameterChanged(d, c.Size);
    EXPECT_EQ(d.OutsideDiameter(), c.OutsideDiameter) << c.Size;
    EXPECT_EQ(d.WallThickness(), c.WallThickness) << c.Size;
    EXPECT_EQ(d.SocketDiameter(), c.SocketDiameter) << c.Size;
    EXPECT_EQ(s.DiameterAsteriskVisible, c.Asterisk) << c.Size;
    EXPECT_EQ(s.DiameterNote, c.NoteStart) << c.Size;
  }
}

TEST(PipePageChange, SocketValuesFollowOnlyADiameterAndSpacingInRange) {
  TDesignData d = FreshDesign();
  TPipePageStart started;
  PipePageStart(d, started);
  PipePageBarrelSpacingChanged(d, 300.0);
  // On the way to 1300: "13" is out of range and moves nothing (its minimum
  // spacing 1550 - 13 + 50 = 1587 would replace the spacing chosen).
  PipePageOutsideDiameterChanged(d, 13);
  EXPECT_EQ(d.SocketDiameter(), 1550);
  EXPECT_DOUBLE_EQ(d.BarrelSpacing(), 300.0);
  PipePageOutsideDiameterChanged(d, 1300);
  EXPECT_EQ(d.SocketDiameter(), 1478);  // 1300 + 2 x 89
  EXPECT_DOUBLE_EQ(d.BarrelSpacing(), 300.0);  // within the new range 228 .. 3000
  EXPECT_DOUBLE_EQ(d.SocketSpacing(), 122.0);  // 300 - (1478 - 1300)

  PipePageBarrelSpacingChanged(d, 3001.0);  // out of range: the socket spacing stays
  EXPECT_DOUBLE_EQ(d.SocketSpacing(), 122.0);
  PipePageBarrelSpacingChanged(d, 400.0);
  EXPECT_DOUBLE_EQ(d.SocketSpacing(), 222.0);  // 400 - (1478 - 1300)
}

TEST(PipePagePrompt, OutsideDiameterPromptTextsAndResults) {
  TDesignData d = FreshDesign();
  d.SetOutsideDiameter(1300);
  const auto p = OutsideDiameterPrompt(d);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->Message,
            "The default external diameter has been changed from what is generally commercially available for the "
            "nominal diameter selected (1200 mm).");
  EXPECT_EQ(p->KeepChoice, "A&ccept alternate external diameter of 1300 mm.");
  EXPECT_EQ(p->AdoptChoice, "&Adopt default external diameter of 1372 mm.");
  EXPECT_EQ(p->Recommended, 1372.0);
  EXPECT_EQ(p->Preselected, 2);
  EXPECT_EQ(p->HelpTopic, 0);

  // Entered at 1400, typed 1300: keep, adopt and cancel.
  struct TCase {
    int Result;
    int Expected;
  };
  for (const TCase& c : std::vector<TCase>{{1, 1300}, {2, 1372}, {0, 1400}}) {
    TDesignData e = FreshDesign();
    e.SetOutsideDiameter(1300);
    int entry = 1400;
    TPromptAnswers answers{c.Result, {}};
    const TPipePageState s = PipePageOutsideDiameterExit(e, entry, answers.Asker());
    EXPECT_EQ(answers.Asked.size(), 1u);
    EXPECT_EQ(e.OutsideDiameter(), c.Expected) << c.Result;
    EXPECT_EQ(s.OutsideDiameter.Value, c.Expected);
    EXPECT_EQ(entry, c.Expected);
    EXPECT_EQ(e.SocketDiameter(), c.Expected + 178);
  }
}

TEST(PipePagePrompt, OutsideDiameterPromptOnlyForAChangedDiameterInRange) {
  TDesignData d = FreshDesign();
  EXPECT_FALSE(OutsideDiameterPrompt(d).has_value());  // the default itself
  d.SetOutsideDiameter(99);
  EXPECT_FALSE(OutsideDiameterPrompt(d).has_value());  // out of range: the field is red instead

  // Leaving with the value it had on entry asks nothing.
  d.SetOutsideDiameter(1300);
  int entry = 1300;
  TPromptAnswers answers;
  PipePageOutsideDiameterExit(d, entry, answers.Asker());
  EXPECT_TRUE(answers.Asked.empty());
  EXPECT_EQ(d.OutsideDiameter(), 1300);
}

TEST(PipePagePrompt, BarrelSpacingPromptBySupportType) {
  // D 1372, socket 1550: minimum 228, recommended 1372 / 6 = 228.667, a whole 229 mm.
  const char* opening = "The barrel spacing (228 mm) is less than the recommended value of 229 mm";
  const std::string compaction = "&Compaction can be achieved, accept lower barrel spacing of 228 mm.";
  struct TCase {
    int Support;
    std::string Message;
    std::string Keep;
  };
  const std::vector<TCase> cases = {
      {SupportCode::U, std::string(opening) + ".", "A&ccept lower barrel spacing of 228 mm."},
      {SupportCode::H1,
       std::string(opening) +
           ", however if compaction can be achieved in the bed and haunch zones then the value selected may be used.",
       compaction},
      {SupportCode::HS3,
       std::string(opening) +
           ", however if compaction can be achieved in the bed, haunch and size zones then the value selected may be "
           "used.",
       compaction},
  };
  for (const TCase& c : cases) {
    TDesignData d = FreshDesign();
    d.SetSupportType(c.Support);
    d.SetBarrelSpacing(228.0);
    const auto p = BarrelSpacingPrompt(d);
    ASSERT_TRUE(p.has_value()) << c.Support;
    EXPECT_EQ(p->Message, c.Message);
    EXPECT_EQ(p->KeepChoice, c.Keep);
    EXPECT_EQ(p->AdoptChoice, "&Adopt minimum recommended barrel spacing of 229 mm.");
    EXPECT_DOUBLE_EQ(p->Recommended, 229.0);
  }
}

TEST(PipePagePrompt, AHalfMillimetreIsShownComparedAndStoredAsOneMillimetre) {
  // DN 1200 flush joint: D = 1359 without a socket, recommended 1359 / 6 =
  // 226.5 mm, stored as 227 (halves away from zero). 226 is below it and
  // says so in whole millimetres; 227, and 226.5 kept from an older file,
  // are the recommended millimetre and ask nothing.
  TDesignData d = FreshDesign();
  TPipePageStart started;
  PipePageStart(d, started);
  PipePageJointTypeChanged(d, JointTypeCode::FlushJoint);
  ASSERT_EQ(d.OutsideDiameter(), 1359);
  EXPECT_EQ(d.BarrelSpacing(), 227.0);
  d.SetMultipleBarrels(true);
  EXPECT_EQ(PipePageState(d).BarrelSpacing.Value, 227.0);
  struct TCase {
    double Spacing;
    const char* Opening;  // of the prompt; null: no prompt
  };
  const TCase cases[] = {
      {226.0, "The barrel spacing (226 mm) is less than the recommended value of 227 mm"},
      {226.4, "The barrel spacing (226 mm) is less than the recommended value of 227 mm"},
      {226.5, nullptr},
      {227.0, nullptr},
  };
  for (const TCase& c : cases) {
    d.SetBarrelSpacing(c.Spacing);
    const auto p = BarrelSpacingPrompt(d);
    ASSERT_EQ(p.has_value(), c.Opening != nullptr) << c.Spacing;
    if (p) {
      EXPECT_EQ(p->Message.rfind(c.Opening, 0), 0u) << p->Message;
      EXPECT_EQ(p->AdoptChoice, "&Adopt minimum recommended barrel spacing of 227 mm.");
      EXPECT_EQ(p->Recommended, 227.0);
    }
  }
}

TEST(PipePagePrompt, BarrelSpacingPromptJudgedToTheMillimetreWithinRange) {
  struct TCase {
    double Spacing;
    bool Prompt;
  };
  // 228.6 shows as 229, the recommended spacing; 227 is below the minimum 228.
  for (const TCase& c : std::vector<TCase>{{228.0, true}, {228.6, false}, {300.0, false}, {227.0, false}}) {
    TDesignData d = FreshDesign();
    d.SetBarrelSpacing(c.Spacing);
    EXPECT_EQ(BarrelSpacingPrompt(d).has_value(), c.Prompt) << c.Spacing;
  }

  // Cancel restores the spacing on entry; 228.4 and 228 are the same millimetre, so no prompt.
  TDesignData d = FreshDesign();
  d.SetBarrelSpacing(228.0);
  double entry = 300.0;
  TPromptAnswers cancel{RecommendedResult::Cancelled, {}};
  PipePageBarrelSpacingExit(d, entry, cancel.Asker());
  EXPECT_DOUBLE_EQ(d.BarrelSpacing(), 300.0);
  EXPECT_DOUBLE_EQ(entry, 300.0);
  d.SetBarrelSpacing(228.4);
  entry = 228.0;
  PipePageBarrelSpacingExit(d, entry, cancel.Asker());
  EXPECT_EQ(cancel.Asked.size(), 1u);
}

TEST(PipePagePrompt, ACancelledPromptReturnsToTheLastValidValueNotARefusedOne) {
  // DN 1200 RRJ: D 1372 with a socket of 1372 + 2 x 89 = 1550. 50 mm lies
  // below the 100 mm the field takes: a refused Next leaves the edit with it
  // and enters it again. 1400 then asks the prompt; Cancel returns to 1372
  // and the socket follows it, not the 1400 it had while typed.
  TDesignData d = FreshDesign();
  TPipePageStart started;
  PipePageStart(d, started);
  ASSERT_EQ(d.OutsideDiameter(), 1372);
  int entry = d.OutsideDiameter();
  TPromptAnswers cancel{RecommendedResult::Cancelled, {}};
  PipePageOutsideDiameterChanged(d, 50);
  PipePageOutsideDiameterExit(d, entry, cancel.Asker());
  EXPECT_TRUE(cancel.Asked.empty());
  PipePageOutsideDiameterEnter(d, entry);
  EXPECT_EQ(entry, 1372);

  PipePageOutsideDiameterChanged(d, 1400);
  EXPECT_EQ(d.SocketDiameter(), 1578);  // 1400 + 2 x 89
  const TPipePageState s = PipePageOutsideDiameterExit(d, entry, cancel.Asker());
  EXPECT_EQ(cancel.Asked.size(), 1u);
  EXPECT_EQ(d.OutsideDiameter(), 1372);
  EXPECT_EQ(s.OutsideDiameter.Value, 1372.0);
  EXPECT_EQ(s.SocketDiameterText, "Socket external diameter = 1550 mm");

  // The barrel spacing likewise: 100 mm is below the minimum of 228.
  d.SetMultipleBarrels(true);
  double spacing = d.BarrelSpacing();
  ASSERT_EQ(spacing, 229.0);
  PipePageBarrelSpacingChanged(d, 100.0);
  PipePageBarrelSpacingExit(d, spacing, cancel.Asker());
  PipePageBarrelSpacingEnter(d, spacing);
  EXPECT_EQ(spacing, 229.0);
  PipePageBarrelSpacingChanged(d, 228.0);
  PipePageBarrelSpacingExit(d, spacing, cancel.Asker());
  EXPECT_EQ(d.BarrelSpacing(), 229.0);
}

TEST(PipePageVerify, ABarrelSpacingBelowTheMinimumHoldsThePageOnlyWithMultipleBarrels) {
  TDesignData d = FreshDesign();
  d.SetBarrelSpacing(200.0);
  EXPECT_EQ(PipePageVerify(d), "");  // disabled with a single barrel
  d.SetMultipleBarrels(true);
  EXPECT_EQ(PipePageVerify(d), "Barrel Spacing");
  d.SetNumberOfBarrels(1);
  EXPECT_EQ(PipePageVerify(d), "Number of Barrels");
  d.SetOutsideDiameter(6001);
  EXPECT_EQ(PipePageVerify(d), "Outside Diameter");
}

TEST(PipePageFinish, NothingChangedLeavesTheDesign) {
  TDesignData d = FreshDesign();
  TPipePageStart started;
  PipePageStart(d, started);
  const TDesignData before = d;
  bool testPressureNeedsChecking = false;
  PipePageFinish(d, started, testPressureNeedsChecking);
  EXPECT_EQ(d, before);
  EXPECT_FALSE(testPressureNeedsChecking);
}

TEST(PipePageFinish, JackingPipeJointMovesToAndFromTheJackedInstallation) {
  TDesignData d = FreshDesign();
  TPipePageStart started;
  PipePageStart(d, started);
  PipePageJointTypeChanged(d, JointTypeCode::JackingPipeJoint);
  bool testPressureNeedsChecking = false;
  PipePageFinish(d, started, testPressureNeedsChecking);
  EXPECT_EQ(d.InstallationCondition(), ConditionCode::JackingPipe);
  EXPECT_EQ(d.SoilType(), 1);
  EXPECT_DOUBLE_EQ(d.SoilCohesion(), 2.0);
  // D moved from 1372 to 1359: width and fill are recomputed by the installation page.
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 0.0);
  EXPECT_DOUBLE_EQ(d.FillDepth(), 0.0);
  EXPECT_FALSE(testPressureNeedsChecking);

  d.SetSoilType(5);
  PipePageStart(d, started);
  PipePageJointTypeChanged(d, JointTypeCode::RubberRingJoint);
  PipePageFinish(d, started, testPressureNeedsChecking);
  EXPECT_EQ(d.InstallationCondition(), ConditionCode::TrenchVertical);
  EXPECT_EQ(d.SoilType(), 1);
}

TEST(PipePageFinish, NewSizeWeighsInternalWaterAboveDN1800AndClearsADepthToInvert) {
  // The external diameter on start is the new size's default, so only the
  // size itself has changed when the page is left.
  struct TCase {
    int From;
    int To;
    int StartDiameter;
    int FillAs;
    bool Water;
    double FillDepth;
  };
  const std::vector<TCase> cases = {
      {1200, 1950, 2220, FillAsCode::HeightOfFill, true, 2.0},
      {1950, 1800, 2032, FillAsCode::DepthToInvert, false, 0.0},
  };
  for (const TCase& c : cases) {
    TDesignData d = FreshDesign();
    d.SetNominalDiameter(c.From);
    d.SetOutsideDiameter(c.StartDiameter);
    d.SetFillAs(c.FillAs);
    TPipePageStart started;
    PipePageStart(d, started);
    PipePageNominalDiameterChanged(d, c.To);
    ASSERT_EQ(d.OutsideDiameter(), c.StartDiameter);
    bool testPressureNeedsChecking = false;
    PipePageFinish(d, started, testPressureNeedsChecking);
    EXPECT_EQ(d.WeightOfInternalWater(), c.Water) << c.To;
    EXPECT_DOUBLE_EQ(d.FillDepth(), c.FillDepth) << c.To;
    EXPECT_TRUE(testPressureNeedsChecking);
  }
}

TEST(PipePageFinish, ChangedDiameterOrBarrelsClearTheEarthLoadInputs) {
  // A new diameter on a positive projection also clears its projection.
  TDesignData d = FreshDesign();
  d.SetInstallationCondition(ConditionCode::PositiveProjection);
  TPipePageStart started;
  PipePageStart(d, started);
  PipePageOutsideDiameterChanged(d, 1400);
  bool testPressureNeedsChecking = false;
  PipePageFinish(d, started, testPressureNeedsChecking);
  EXPECT_DOUBLE_EQ(d.TrenchWidth(), 0.0);
  EXPECT_DOUBLE_EQ(d.FillDepth(), 0.0);
  EXPECT_DOUBLE_EQ(d.ProjectionHeight(), -1.0);

  // More barrels clear only the trench width.
  TDesignData e = FreshDesign();
  PipePageStart(e, started);
  PipePageNumberOfBarrelsChanged(e, 3);
  PipePageFinish(e, started, testPressureNeedsChecking);
  EXPECT_DOUBLE_EQ(e.TrenchWidth(), 0.0);
  EXPECT_DOUBLE_EQ(e.FillDepth(), 2.0);
  EXPECT_FALSE(testPressureNeedsChecking);
}

}  // namespace
}  // namespace tovrane
