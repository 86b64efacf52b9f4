// The load property dialogs through the commands that open them: each edits
// a copy, assigns it back on OK only, refuses OK while an enabled field is
// out of range, and keeps its load's rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <functional>
#include <memory>
#include <algorithm>

#include "../app/AppTestSupport.h"
#include "EditorTestSupport.h"
#include "PassingLoadDialog.h"
#include "PavementLoadDialog.h"
#include "PointLoadDialog.h"
#include "PressureLoadDialog.h"
#include "RailwayLoadDialog.h"
#include "SurchargeLoadDialog.h"
#include "VLibWheelForm.h"
#include "model/Project.h"

namespace tovrane::test {
namespace {

using namespace tovrane::editor;

// Selects a combo item by its exact text. findText returns -1 for a missing item, which empties
// the combo, so the ASSERT fails there. Being fatal inside a void helper, it returns only from the
// helper, not from the test.
void Choose(QDialog& dialog, const char* list, const char* text) {
  auto* combo = W<QComboBox>(dialog, list);
  combo->setCurrentIndex(combo->findText(text));
  ASSERT_EQ(combo->currentText(), text);
}

// Each test starts from a fresh new project, so the standard and railway vehicle lists are the
// defaults. TearDown resets the singleton again, so no later test sees this one's edits.
class LoadDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TProject::ResetInstance();
    TProject::GetInstance().New();
  }
  void TearDown() override { TProject::ResetInstance(); }
};

TEST_F(LoadDialogsTest, PassingLaneAndTheOkCheck) {
  const auto& vehicles = TProject::GetInstance().StandardVehicles();
  // rfind with position 0 matches only at the start, so this finds the first vehicle whose Id
  // begins with M1600.
  const auto m1600 = std::find_if(vehicles.begin(), vehicles.end(),
                                  [](const TStandardVehicle& v) { return v.Id().rfind("M1600", 0) == 0; });
  ASSERT_NE(m1600, vehicles.end());
  TStandardVehicle vehicle = *m1600;
  vehicle.SetPassing(true);
  vehicle.SetLaneWidth(3.5);
  // A snapshot taken before the dialogs run, to prove that Cancel assigns nothing back.
  const TStandardVehicle before = vehicle;
  {
    // An invalid lane width keeps the dialog open; Cancel then leaves the vehicle as it was.
    TModalScript script;
    script.Then([](QDialog& d) {
      EXPECT_TRUE(d.windowTitle().startsWith("M1600") && d.windowTitle().endsWith(" Vehicle Properties"));
      Type(d, "medLaneWidth", "12");
      EXPECT_EQ(W<QLineEdit>(d, "medLaneWidth")->toolTip(), "Must be in the range 2.500 to 10.000.");
      // ClickIn returns the dialog's result. Rejected while the dialog stays visible means OK was
      // refused because the width of 12 lies outside 2.5 to 10.
      EXPECT_EQ(TModalScript::ClickIn(d, "bbOk"), QDialog::Rejected);
      EXPECT_TRUE(d.isVisible());
      return TModalScript::ClickIn(d, "bbCancel");
    });
    // A null parent is accepted. The script above drives the whole modal run, and the call returns
    // Cancel.
    EXPECT_EQ(EditPassing(nullptr, vehicle), ModalResult::Cancel);
  }
  EXPECT_EQ(vehicle, before);
  {
    // Not passing: the lane width is disabled and no longer checked.
    TModalScript script;
    script.Then([](QDialog& d) {
      // The out-of-range 12 is typed first. Unchecking Passing then disables the field, and OK no
      // longer checks it.
      Type(d, "medLaneWidth", "12");
      W<QCheckBox>(d, "ckbPassing")->click();
      EXPECT_FALSE(W(d, "medLaneWidth")->isEnabled());
      return TModalScript::ClickIn(d, "bbOk");
    });
    EXPECT_EQ(EditPassing(nullptr, vehicle), ModalResult::Ok);
  }
  EXPECT_FALSE(vehicle.Passing());
  // The disabled width is still assigned back with the rest: 12 is stored even though it lies
  // outside the range.
  EXPECT_EQ(vehicle.LaneWidth(), 12.0);
}

TEST_F(LoadDialogsTest, RailwaySleepersAndTracks) {
  // A copy of the project's second railway vehicle is made, so the edits reach only this local
  // object.
  TRailwayVehicle railway = TProject::GetInstance().RailwayVehicle(1);
  railway.SetDualTracks(false);
  railway.SetTrackSpacing(2.0);
  TModalScript script;
  script.Then([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Railway Load Properties");
    EXPECT_FALSE(W(d, "medTrackSpacing")->isEnabled());
    Choose(d, "cobRailwayLoad", "M270");
    // Choosing broad gauge fills in its sleeper length of 2.750, which the track spacing check
    // then uses as its minimum.
    Choose(d, "cobSleeperType", "broad gauge");
    EXPECT_EQ(W<QLineEdit>(d, "medSleeperLength")->text(), "2.750");
    // With dual tracks a spacing closer than the sleeper length becomes the sleeper length.
    W<QCheckBox>(d, "ckbDualTracks")->click();
    EXPECT_TRUE(W(d, "medTrackSpacing")->isEnabled());
    EXPECT_EQ(W<QLineEdit>(d, "medTrackSpacing")->text(), "2.750");
    Type(d, "medTrackSpacing", "2.6");
    // The lower bound of the range follows the sleeper length, so 2.6 is refused here although it
    // exceeds the 2.0 set before.
    EXPECT_EQ(W<QLineEdit>(d, "medTrackSpacing")->toolTip(), "Must be in the range 2.750 to 12.000.");
    EXPECT_EQ(TModalScript::ClickIn(d, "bbOk"), QDialog::Rejected);
    Type(d, "medTrackSpacing", "4");
    return TModalScript::ClickIn(d, "bbOk");
  });
  ASSERT_EQ(EditRailwayLoad(nullptr, railway), ModalResult::Ok);
  EXPECT_EQ(railway.Id(), "M270");
  // Broad gauge is stored as sleeper type 3.
  EXPECT_EQ(railway.SleeperType(), 3);
  EXPECT_EQ(railway.SleeperLength(), 2.75);
  EXPECT_TRUE(railway.DualTracks());
  EXPECT_EQ(railway.TrackSpacing(), 4.0);
}

TEST_F(LoadDialogsTest, PavementPointLoadAndSurcharge) {
  TFlexiblePavementLoad pavement;
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      // Choosing concrete fills in a density of 25 and a thickness of 0.000.
      Choose(d, "cobPavementType", "concrete");
      EXPECT_EQ(W<QLineEdit>(d, "medDensity")->text(), "25");
      EXPECT_EQ(W<QLineEdit>(d, "medThickness")->text(), "0.000");
      Type(d, "medDensity", "40");  // above 30: OK stays
      EXPECT_EQ(TModalScript::ClickIn(d, "bbOk"), QDialog::Rejected);
      Type(d, "medDensity", "24");
      Type(d, "medThickness", "0.35");
      return TModalScript::ClickIn(d, "bbOk");
    });
    ASSERT_EQ(EditFlexiblePavementLoad(nullptr, pavement), ModalResult::Ok);
  }
  // Concrete is stored as pavement type 4, with the corrected density and the typed thickness.
  EXPECT_EQ(std::make_tuple(pavement.PavementType(), pavement.Density(), pavement.Thickness()),
            std::make_tuple(4, 24.0, 0.35));

  TPointLoad point;
  // Treat-as code 2 is the live load that rbLiveLoad shows. The impact factor of 9 is outside the
  // dialog's range, so the dialog shows 1.00 instead.
  point.SetTreatAs(2);
  point.SetImpactFactor(9.0);  // out of range: 1.0 when shown
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      EXPECT_EQ(W<QLineEdit>(d, "medImpactFactor")->text(), "1.00");
      Type(d, "medImpactFactor", "1.4");
      Type(d, "medDimensionA", "600");
      Type(d, "medDimensionB", "250");
      Type(d, "medLoadOnContactArea", "90");
      // Dead load: no impact, and switching sets the factor back to 1.00.
      W<QRadioButton>(d, "rbDeadLoad")->click();
      EXPECT_FALSE(W(d, "medImpactFactor")->isEnabled());
      EXPECT_EQ(W<QLineEdit>(d, "medImpactFactor")->text(), "1.00");
      return TModalScript::ClickIn(d, "bbOk");
    });
    ASSERT_EQ(EditPointLoad(nullptr, point), ModalResult::Ok);
  }
  // Treat-as code 1 is the dead load. Its impact factor is stored as 1.0, not the 1.4 typed before
  // switching.
  EXPECT_EQ(std::make_tuple(point.TreatAs(), point.DimensionA(), point.DimensionB(), point.LoadOnContactArea(),
                            point.ImpactFactor()),
            std::make_tuple(1, 600.0, 250.0, 90.0, 1.0));

  TUniformSurchargeLoad surcharge;
  surcharge.SetApplyAs(1);
  surcharge.SetSurchargePressure(10.0);
  // Both runs edit the same surcharge, so the second starts from what the first stored. Direct
  // load stores ApplyAs 2, and extra height of fill stores ApplyAs 1.
  for (const auto& [button, applyAs] : {std::pair{"rbDirectLoad", 2}, std::pair{"rbExtraHeightOfFill", 1}}) {
    TModalScript script;
    // The init-capture copies the button name into the step, which runs later, when the dialog
    // opens.
    script.Then([button = button](QDialog& d) {
      W<QRadioButton>(d, button)->click();
      Type(d, "medSurchargePressure", "15");
      return TModalScript::ClickIn(d, "bbOk");
    });
    ASSERT_EQ(EditUniformSurchargeLoad(nullptr, surcharge), ModalResult::Ok);
    EXPECT_EQ(surcharge.ApplyAs(), applyAs);
    EXPECT_EQ(surcharge.SurchargePressure(), 15.0);
  }
}

TEST_F(LoadDialogsTest, PressureTestPressureRuleAndCheck) {
  // Gravity pipeline, Pw excluding dynamic effects: Pt from max(Pw + 150,
  // 1.25 Pw) to 2.4 Pw. Pw 200: 350 .. 480; Pw 300: 450 .. 720. A DN 1200
  // pipe is recommended a test pressure of at most 350 kPa.
  TInternalPressureLoad load;
  // Dynamic effects code 1 is the "excludes dynamic" choice that rbExcludesDynamic shows. With Pw
  // 200 the test pressure of 350 is the lower bound of the range.
  load.SetDynamicEffects(1);
  load.SetWorkingPressure(200.0);
  load.SetTestPressure(350.0);
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Gravity Pipeline Pressure Load Properties");
      EXPECT_EQ(W<QLineEdit>(d, "medTestPressure")->text(), "350.0");
      Type(d, "medTestPressure", "400");  // above the recommended 350: the check asks
      return TModalScript::ClickIn(d, "bbOk");
    });
    // Steps answer dialogs in order. This second step answers the prompt that OK raises; rbChoice1
    // keeps the 400 kPa typed in.
    script.Then([](QDialog& prompt) {
      EXPECT_EQ(prompt.findChild<QRadioButton*>("rbChoice1")->text(),
                "A&vailability confirmed, adopt test pressure of 400.0 kPa.");
      prompt.findChild<QRadioButton*>("rbChoice1")->click();
      return TModalScript::ClickIn(prompt, "bbOk");
    });
    // 1200 is the DN of the comment above, giving a recommended test pressure of at most 350 kPa.
    ASSERT_EQ(EditInternalPressureLoad(nullptr, 1, 1200, load), ModalResult::Ok);
    // Messages holds the text of each prompt the script answered. Only the one prompt about 400
    // kPa appeared.
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_TRUE(script.Messages[0].starts_with("The gravity pipeline test pressure (400.0 kPa) may exceed the maximum capacity"))
        << script.Messages[0];
  }
  EXPECT_EQ(load.TestPressure(), 400.0);
  {
    // A higher working pressure resets the test pressure to its new minimum
    // as it is typed.
    TModalScript script;
    script.Then([](QDialog& d) {
      auto* working = W<QLineEdit>(d, "medWorkingPressure");
      working->selectAll();
      // keyClicks types one character at a time, so the test pressure follows each step. After
      // "300" the minimum is max(300 + 150, 1.25 × 300 = 375) = 450.
      QTest::keyClicks(working, "300");
      EXPECT_EQ(W<QLineEdit>(d, "medTestPressure")->text(), "450.0");
      return TModalScript::ClickIn(d, "bbOk");
    });
    ASSERT_EQ(EditInternalPressureLoad(nullptr, 1, 1200, load), ModalResult::Ok);
  }
  // The 450 shown is the value stored. It lies within 450 .. 720 for Pw 300, so OK raised no
  // prompt.
  EXPECT_EQ(std::make_pair(load.WorkingPressure(), load.TestPressure()), std::make_pair(300.0, 450.0));
  {
    // Leaving the working pressure asks about the 450 kPa test pressure; the
    // recommended 350 kPa adopted, the working pressure follows it:
    // min(350 - 150, 350 / 1.25) = 200 kPa.
    TModalScript script;
    script.Then([](QDialog& d) {
      Type(d, "medWorkingPressure", "300.5");
      return TModalScript::ClickIn(d, "bbOk");
    });
    script.Click("bbOk");  // the prompt, recommended value preselected
    ASSERT_EQ(EditInternalPressureLoad(nullptr, 1, 1200, load), ModalResult::Ok);
  }
  EXPECT_EQ(std::make_pair(load.WorkingPressure(), load.TestPressure()), std::make_pair(200.0, 350.0));
}

TEST_F(LoadDialogsTest, ARefusedOkShowsTheRangeAtOnce) {
  // Whether OK is clicked or Enter pressed in the edit, the range appears
  // beside the offending edit without waiting for the pointer to hover.
  TStandardVehicle passing = TProject::GetInstance().StandardVehicles().front();
  passing.SetAllowPassing(true);
  passing.SetPassing(true);
  passing.SetLaneWidth(3.5);
  // Make builds a fresh dialog for each pass. The first case captures `passing` by reference, and
  // `passing` outlives the loop.
  struct TCase {
    std::function<std::unique_ptr<QDialog>()> Make;
    const char* Edit;
    const char* Typed;
    const char* Range;
  };
  const TCase cases[] = {
      {[&] { return std::make_unique<TfrmEditPassing>(passing); }, "medLaneWidth", "12",
       "Must be in the range 2.500 to 10.000."},
      {[] { return std::make_unique<TfrmEditUniformSurchargeLoad>(TUniformSurchargeLoad()); }, "medSurchargePressure",
       "0", "Must be in the range 1 to 999."},
      {[] { return std::make_unique<TWheelForm>(TVLibWheel(), true); }, "medLength", "0",
       "Must be in the range 1 to 9999."},
  };
  for (const TCase& c : cases) {
    // The edit's name is added to any failure message inside this scope, telling the three cases
    // apart.
    SCOPED_TRACE(c.Edit);
    for (const bool enter : {false, true}) {
      std::unique_ptr<QDialog> dialog = c.Make();
      dialog->show();
      QLineEdit* edit = TypeOnly(*dialog, c.Edit, c.Typed);
      if (enter) {
        QTest::keyClick(edit, Qt::Key_Return);
      } else {
        QTest::mouseClick(W<QPushButton>(*dialog, "bbOk"), Qt::LeftButton);
      }
      QTest::qWait(400);  // the events that end the click or the key have passed
      EXPECT_TRUE(dialog->isVisible());
      // The range tip is a label named lblRangeTip that is a child of the refused edit. Its text
      // must be the range at once, not only on hover.
      auto* tip = edit->findChild<QLabel*>("lblRangeTip");
      ASSERT_NE(tip, nullptr) << (enter ? "Enter" : "OK");
      EXPECT_TRUE(tip->isVisible()) << (enter ? "Enter" : "OK");
      EXPECT_EQ(tip->text().toStdString(), c.Range);
    }
  }
}

TEST_F(LoadDialogsTest, ClickingTheChoiceAlreadyMadeChangesNothing) {
  TPointLoad point;
  point.SetTreatAs(2);
  point.SetImpactFactor(1.4);
  TfrmEditPointLoad pointForm(point);
  // Clicking the live-load choice that is already checked must keep the factor at 1.4, whereas
  // switching to dead load resets it to 1.00.
  W<QRadioButton>(pointForm, "rbLiveLoad")->click();
  EXPECT_EQ(pointForm.Load().ImpactFactor(), 1.4);

  TInternalPressureLoad pressure;
  pressure.SetDynamicEffects(1);
  pressure.SetWorkingPressure(200.0);
  pressure.SetTestPressure(400.0);
  // The form is built directly rather than through its command. Load() reads the form's working
  // copy, so no OK is needed.
  TfrmEditInternalPressureLoad pressureForm(1, 1200, pressure);
  W<QRadioButton>(pressureForm, "rbExcludesDynamic")->click();
  // Pw 200 allows 350 .. 480. Re-clicking the choice already made leaves 400 alone rather than
  // resetting it to the minimum of 350.
  EXPECT_EQ(pressureForm.Load().TestPressure(), 400.0);
}

TEST_F(LoadDialogsTest, CodesFromADamagedFileBecomeTheChoiceShown) {
  TPointLoad point;
  // Every code set here is outside the range its dialog offers. Each form below shows its first
  // choice instead.
  point.SetTreatAs(7);
  TUniformSurchargeLoad surcharge;
  surcharge.SetApplyAs(7);
  surcharge.SetSurchargePressure(10.0);
  TFlexiblePavementLoad pavement;
  pavement.SetPavementType(0);
  pavement.SetDensity(20.0);
  TRailwayVehicle railway = TProject::GetInstance().RailwayVehicle(1);
  railway.SetSleeperType(9);
  TInternalPressureLoad pressure;
  pressure.SetDynamicEffects(0);
  pressure.SetWorkingPressure(200.0);
  pressure.SetTestPressure(350.0);

  TfrmEditPointLoad pointForm(point);
  EXPECT_EQ(pointForm.Load().TreatAs(), 2);
  EXPECT_TRUE(W<QRadioButton>(pointForm, "rbLiveLoad")->isChecked());
  // A temporary form is built and read in one expression: apply-as 7 becomes 2.
  EXPECT_EQ(TfrmEditUniformSurchargeLoad(surcharge).Load().ApplyAs(), 2);
  // Pavement type 0 becomes 1.
  EXPECT_EQ(TfrmEditFlexiblePavementLoad(pavement).Load().PavementType(), 1);
  TfrmEditRailwayLoad railwayForm(railway);
  // Sleeper type 9 becomes 2, and the combo shows standard gauge.
  EXPECT_EQ(railwayForm.Vehicle().SleeperType(), 2);
  EXPECT_EQ(W<QComboBox>(railwayForm, "cobSleeperType")->currentText(), "standard gauge");
  TfrmEditInternalPressureLoad pressureForm(1, 1200, pressure);
  // Dynamic effects 0 becomes 1, and rbExcludesDynamic is checked.
  EXPECT_EQ(pressureForm.Load().DynamicEffects(), 1);
  EXPECT_TRUE(W<QRadioButton>(pressureForm, "rbExcludesDynamic")->isChecked());
}

TEST_F(LoadDialogsTest, DisabledEditsLookDisabledAndTabFollowsTheRows) {
  TPointLoad point;
  point.SetTreatAs(1);  // dead load: no impact factor
  TfrmEditPointLoad form(point);
  auto* impact = W<QLineEdit>(form, "medImpactFactor");
  ASSERT_FALSE(impact->isEnabled());
  // The palette's disabled text colour must differ from the active one, so a dead-load impact
  // factor looks disabled.
  EXPECT_NE(impact->palette().color(QPalette::Disabled, QPalette::Text),
            impact->palette().color(QPalette::Active, QPalette::Text));

  TfrmEditRailwayLoad railway(TProject::GetInstance().RailwayVehicle(1));
  const char* order[] = {"cobRailwayLoad", "cobSleeperType", "medSleeperLength", "ckbDualTracks", "medTrackSpacing"};
  // The focus chain is walked past widgets without tab focus, such as labels. Only the focus
  // policy is tested, so a disabled track spacing still counts as the next stop.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget* next = W(railway, order[i])->nextInFocusChain();
    while (next != nullptr && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, W(railway, order[i + 1])) << order[i];
  }
}

TEST_F(LoadDialogsTest, OkFinishesThePressureBeingTypedEveryTime) {
  // Pw 200: Pt from 350 to 480; DN 1200 recommends at most 350 kPa.
  TInternalPressureLoad load;
  load.SetDynamicEffects(1);
  load.SetWorkingPressure(200.0);
  load.SetTestPressure(350.0);
  TModalScript script;
  script.Then([](QDialog& d) {
    auto* test = W<QLineEdit>(d, "medTestPressure");
    QFocusEvent in(QEvent::FocusIn);
    // The FocusIn event is sent straight to the edit, so it begins an edit without the window
    // having to be active.
    QCoreApplication::sendEvent(test, &in);
    test->selectAll();
    QTest::keyClicks(test, "450");
    QTest::keyClick(test, Qt::Key_Return);  // OK: the edit is finished first, the prompt adopts 350
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(test->text(), "350.0");
    // The focus comes back with the window after the prompt; typed again, OK asks again.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(test, &back);
    test->selectAll();
    QTest::keyClicks(test, "460");
    QTest::keyClick(test, Qt::Key_Return);
    // Both prompts raised by the Returns in this step are answered by the next two steps, in
    // order. The step then reports the result the dialog already has.
    return d.result();
  });
  script.Click("bbOk");  // adopt the recommended 350 (preselected)
  script.Then([](QDialog& prompt) {
    prompt.findChild<QRadioButton*>("rbChoice1")->click();  // availability confirmed: 460 stays
    return TModalScript::ClickIn(prompt, "bbOk");
  });
  ASSERT_EQ(EditInternalPressureLoad(nullptr, 1, 1200, load), ModalResult::Ok);
  // The script answered three dialogs: this one and its two prompts.
  EXPECT_EQ(script.Captions.size(), 3u);
  // After availability was confirmed, the second typed value, 460, is the one assigned back.
  EXPECT_EQ(load.TestPressure(), 460.0);
}

}  // namespace
}  // namespace tovrane::test
