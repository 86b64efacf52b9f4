// The design dialog driven by object names: the pipe and earth loads pages'
// rules as the engineer meets them, the page protocol (a page with a field
// out of range cannot be left either way) and a Cancel that changes nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QCheckBox>
#include <QTableWidget>
#include <map>
#include <QTextBrowser>
#include <nlohmann/json.hpp>

#include "../app/AppTestSupport.h"
#include "EditorTestSupport.h"
#include "Control.h"
#include "Design.h"
#include "Help.h"
#include "MessageBox.h"
#include "util/UserMessages.h"
#include "Design02.h"
#include "DiagramView.h"
#include "rules/CheckedDesigns.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"
#include "json/JsonText.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

using editor::TfrmDesign;

// The delivered library loaded, as the program loads it at start-up.
class DesignDialogTest : public TWindowStateTest {
 protected:

  std::unique_ptr<TfrmDesign> Open(const TDesign& design) {
    auto dialog = std::make_unique<TfrmDesign>();
    dialog->SetDesign(design);
    dialog->show();
    return dialog;
  }
  static void Next(TfrmDesign& dialog) { W<QPushButton>(dialog, "bbNext")->click(); }
  static void Back(TfrmDesign& dialog) { W<QPushButton>(dialog, "bbBack")->click(); }
};

TEST_F(DesignDialogTest, ApplicationAndJointTypeRules) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  EXPECT_EQ(dialog->windowTitle(), "Design Wizard - D");
  EXPECT_FALSE(W(*dialog, "bbBack")->isEnabled());
  EXPECT_EQ(Items(*dialog, "cobJointType"), (QStringList{"flush joint", "jacking pipe joint", "rubber ring joint"}));

  // Sewerage offers no flush joint; the kept size takes its default diameter.
  Select(*dialog, "cobJointType", "flush joint");
  Select(*dialog, "cobPipeApplication", "sewerage");
  EXPECT_EQ(Items(*dialog, "cobJointType"), (QStringList{"jacking pipe joint", "rubber ring joint"}));
  EXPECT_EQ(W<QComboBox>(*dialog, "cobJointType")->currentText(), "rubber ring joint");
  EXPECT_EQ(dialog->Design().Data().JointType(), JointTypeCode::RubberRingJoint);
  EXPECT_EQ(W<QLineEdit>(*dialog, "medOutsideDiameter")->text(), "1372");  // DN 1200 RRJ

  // A jacking pipe is a single barrel, and leaving the page makes it jacked in soft clay.
  W<QRadioButton>(*dialog, "rbMultipleBarrels")->click();
  Select(*dialog, "cobJointType", "jacking pipe joint");
  EXPECT_TRUE(W<QRadioButton>(*dialog, "rbSingleBarrel")->isChecked());
  EXPECT_FALSE(W(*dialog, "rbMultipleBarrels")->isEnabled());
  EXPECT_FALSE(W(*dialog, "medBarrelSpacing")->isEnabled());
  Next(*dialog);
  ASSERT_EQ(dialog->Page(), 2);
  const TDesignData& d = dialog->Design().Data();
  EXPECT_EQ(std::tie(d.InstallationCondition(), d.SoilType()), std::make_tuple(ConditionCode::JackingPipe, 1));
  EXPECT_EQ(d.SoilCohesion(), 2.0);
  EXPECT_EQ(Items(*dialog, "cobInstallation"), QStringList{"jacking pipe"});
  EXPECT_FALSE(W(*dialog, "cobInstallation")->isEnabled());
  EXPECT_TRUE(W(*dialog, "bbBack")->isEnabled());
}

TEST_F(DesignDialogTest, ExternalDiameterPrompt) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  {
    // Cancel: the diameter the edit had when it was entered comes back.
    TModalScript script;
    script.Click("bbCancel");
    Type(*dialog, "medOutsideDiameter", "1300");
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0],
              "The default external diameter has been changed from what is generally commercially available for "
              "the nominal diameter selected (1200 mm).");
    EXPECT_EQ(script.Captions[0], "Confirmation");
  }
  EXPECT_EQ(dialog->Design().Data().OutsideDiameter(), 1372);
  EXPECT_EQ(W<QLineEdit>(*dialog, "medOutsideDiameter")->text(), "1372");
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      EXPECT_EQ(d.findChild<QRadioButton*>("rbChoice1")->text(), "A&ccept alternate external diameter of 1300 mm.");
      EXPECT_TRUE(d.findChild<QRadioButton*>("rbChoice2")->isChecked());
      d.findChild<QRadioButton*>("rbChoice1")->click();
      return TModalScript::ClickIn(d, "bbOk");
    });
    Type(*dialog, "medOutsideDiameter", "1300");
  }
  EXPECT_EQ(dialog->Design().Data().OutsideDiameter(), 1300);
  // Leaving with the same value asks nothing.
  Type(*dialog, "medOutsideDiameter", "1300");
}

TEST_F(DesignDialogTest, BarrelSpacingBelowTheMinimumKeepsThePage) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  W<QRadioButton>(*dialog, "rbMultipleBarrels")->click();
  EXPECT_TRUE(W(*dialog, "medBarrelSpacing")->isEnabled());
  EXPECT_TRUE(W(*dialog, "lnkMultiCell")->isVisible());
  // D 1372, socket 1550: minimum 228 mm, recommended 1372/6 = 228.67 mm.
  const TRange range = BarrelSpacingRange(dialog->Design().Data());
  EXPECT_EQ(range.Minimum, 228.0);
  Type(*dialog, "medBarrelSpacing", "100");
  EXPECT_EQ(W<QLineEdit>(*dialog, "medBarrelSpacing")->toolTip(), "Must be in the range 228 to 3000.");
  Next(*dialog);
  EXPECT_EQ(dialog->Page(), 1);
  {
    // Between the minimum and the recommended spacing: the prompt, kept.
    TModalScript script;
    script.Then([](QDialog& d) {
      d.findChild<QRadioButton*>("rbChoice1")->click();
      return TModalScript::ClickIn(d, "bbOk");
    });
    Type(*dialog, "medBarrelSpacing", "228");
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_TRUE(script.Messages[0].starts_with("The barrel spacing (228 mm) is less than the recommended value of 229 mm"));
  }
  Next(*dialog);
  EXPECT_EQ(dialog->Page(), 2);
  // Several barrels: a positive projection embankment, the list locked.
  EXPECT_EQ(dialog->Design().Data().InstallationCondition(), ConditionCode::PositiveProjection);
  EXPECT_FALSE(W(*dialog, "cobInstallation")->isEnabled());
}

TEST_F(DesignDialogTest, CancellingThePromptAfterARefusedNextReturnsToTheLastValidDiameter) {
  // DN 1200 RRJ: D 1372, socket 1372 + 2 x 89 = 1550. 50 mm is refused by
  // Next; 1400 asks the prompt, whose Cancel returns to 1372, not to 50.
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  TypeOnly(*dialog, "medOutsideDiameter", "50");
  Next(*dialog);
  ASSERT_EQ(dialog->Page(), 1);
  {
    TModalScript script;
    script.Click("bbCancel");
    Type(*dialog, "medOutsideDiameter", "1400");
    EXPECT_EQ(script.Messages.size(), 1u);
  }
  EXPECT_EQ(dialog->Design().Data().OutsideDiameter(), 1372);
  EXPECT_EQ(W<QLineEdit>(*dialog, "medOutsideDiameter")->text(), "1372");
  EXPECT_EQ(W<QLabel>(*dialog, "lblSocketDiameter")->text(), "Socket external diameter = 1550 mm");
  EXPECT_EQ(dialog->Design().Data().SocketDiameter(), 1550);
}

TEST_F(DesignDialogTest, EscapeAsksBeforeDroppingChangesAndCancelDoesNot) {
  TModalScript script;  // any dialog not scripted fails the test
  const TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  {
    // Nothing changed: Escape closes at once, on the first page or a later one.
    auto dialog = Open(design);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    for (int page = 2; page <= 4; ++page) {
      auto later = Open(design);
      while (later->Page() < page) Next(*later);
      ASSERT_EQ(later->Page(), page);
      QTest::keyClick(later.get(), Qt::Key_Escape);
      EXPECT_FALSE(later->isVisible()) << "page " << page;
    }
  }
  {
    auto dialog = Open(design);
    Select(*dialog, "cobNominalDiameter", "600");
    script.Click("bbNo");
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());  // the changes are kept
    EXPECT_EQ(script.Messages, std::vector<std::string>{"The design has been changed. Do you want to discard the changes?"});
    EXPECT_EQ(script.Captions, std::vector<std::string>{"Confirm"});
    script.Click("bbYes");
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  {
    // Cancel is the engineer's own decision: no question.
    auto dialog = Open(design);
    Select(*dialog, "cobNominalDiameter", "600");
    W<QPushButton>(*dialog, "bbCancel")->click();
    EXPECT_FALSE(dialog->isVisible());
  }
  EXPECT_EQ(script.Messages.size(), 2u);
}

TEST_F(DesignDialogTest, LargeDiametersCarryTheirInternalWater) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  Select(*dialog, "cobNominalDiameter", "1950");
  EXPECT_TRUE(W<QLabel>(*dialog, "lblDiameterNote")->text().startsWith("* For this diameter"));
  Next(*dialog);
  EXPECT_TRUE(dialog->Design().Data().WeightOfInternalWater());
  EXPECT_TRUE(dialog->TestPressureNeedsChecking());
  Back(*dialog);
  Select(*dialog, "cobNominalDiameter", "1800");
  Next(*dialog);
  EXPECT_FALSE(dialog->Design().Data().WeightOfInternalWater());
}

TEST_F(DesignDialogTest, EarthLoadsPageStartsAndRedraws) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  design.Data().SetTrenchWidth(0.0);  // to be recomputed
  auto dialog = Open(design);
  Next(*dialog);
  ASSERT_EQ(dialog->Page(), 2);
  // DN 1200 RRJ, D 1372, socket 1550: clearance max(228.67, 228) each side,
  // 2 x 0.22867 + 1.372 = 1.829 m.
  const double recommended = 1.829;
  EXPECT_NEAR(dialog->Design().Data().TrenchWidth(), recommended, 5e-4);
  EXPECT_EQ(W<QLineEdit>(*dialog, "medTrenchWidth")->text().toDouble(), recommended);

  // Every accepted change redraws the diagram.
  auto* page = static_cast<editor::TDesignPage02*>(&dialog->PageObject(2));
  const QImage before = page->Diagram().Picture();
  ASSERT_FALSE(before.isNull());
  Select(*dialog, "cobInstallation", "embankment condition, positive projection");
  EXPECT_NE(page->Diagram().Picture(), before);
  Select(*dialog, "cobInstallation", "trench condition, vertical walls");

  // A soil of its own has a typed density; another soil brings its own back.
  Select(*dialog, "cobSoilType", "other");
  EXPECT_TRUE(W(*dialog, "medSoilDensity")->isEnabled());
  Type(*dialog, "medSoilDensity", "17");
  EXPECT_EQ(dialog->Design().Data().SoilDensity(), 17.0);
  Select(*dialog, "cobSoilType", "wet clay");
  EXPECT_EQ(std::make_pair(dialog->Design().Data().SoilDensity(), dialog->Design().Data().SoilKu()),
            std::make_pair(20.0, 0.11));
  EXPECT_EQ(W<QLineEdit>(*dialog, "medSoilDensity")->text(), "20");
  EXPECT_FALSE(W(*dialog, "medSoilDensity")->isEnabled());
  EXPECT_FALSE(W(*dialog, "medSoilKu")->isEnabled());
}

TEST_F(DesignDialogTest, InstallationConditionsShowInTwoLines) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  Next(*dialog);
  auto* list = W<QComboBox>(*dialog, "cobInstallation");
  // Each condition ("trench condition," over "vertical walls") in two lines,
  // in the list's box and in its entries alike.
  const int twoLines = 2 * list->fontMetrics().lineSpacing();
  EXPECT_GE(list->height(), twoLines);
  EXPECT_GE(list->view()->sizeHintForRow(0), twoLines);
  EXPECT_EQ(list->currentText(), "trench condition, vertical walls");
}

TEST_F(DesignDialogTest, SlopingWallsAndTheFillPrompt) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  Next(*dialog);
  Select(*dialog, "cobInstallation", "trench condition, sloping walls from base");
  EXPECT_TRUE(W(*dialog, "medAlternateWidth")->isVisible());
  EXPECT_EQ(W<QLabel>(*dialog, "lblDimensionInput")->text(), "S&lope of wall, 1:V:");
  // A new slope resets both widths to those of the new slope.
  Type(*dialog, "medDimensionInput", "2");
  TDesignData expected = dialog->Design().Data();
  ApplyTrenchWidthRule(expected, TRuleForm::Reset);
  EXPECT_DOUBLE_EQ(dialog->Design().Data().TrenchWidth(), expected.TrenchWidth());
  EXPECT_EQ(dialog->Design().Data().SlopeOfWall(), 2.0);

  // A fill below the recommended height asks; Cancel restores the fill on entry.
  TDesignData probe = dialog->Design().Data();
  const double minimum = FillDepthRange(probe).Minimum;
  probe.SetFillDepth(minimum);
  const auto prompt = FillDepthPrompt(probe);
  ASSERT_TRUE(prompt.has_value());
  const double onEntry = dialog->Design().Data().FillDepth();
  const QString low = QString::number(minimum, 'f', 3);
  {
    TModalScript script;
    script.Click("bbCancel");
    Type(*dialog, "medFillDepth", low);
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_TRUE(script.Messages[0].starts_with("The height of fill (" + low.toStdString() + " m) is less than the minimum of"));
  }
  EXPECT_EQ(dialog->Design().Data().FillDepth(), onEntry);
  EXPECT_EQ(W<QLineEdit>(*dialog, "medFillDepth")->text(), QString::number(onEntry, 'f', 3));
}

TEST_F(DesignDialogTest, ARailwayLoadRaisesTheLeastFillBeyondAnyQuestion) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  design.Data().RailwayLoad().SetConsider(true);
  auto dialog = Open(design);
  Next(*dialog);
  // Under a railway the least fill is also the recommended one: a lower fill
  // is out of range (no prompt to keep it), and the page cannot be left.
  const TRange range = FillDepthRange(dialog->Design().Data());
  Type(*dialog, "medFillDepth", QString::number(range.Minimum - 0.1, 'f', 3));
  EXPECT_NE(W<QLineEdit>(*dialog, "medFillDepth")->toolTip(), "");
  Next(*dialog);
  EXPECT_EQ(dialog->Page(), 2);
}

TEST_F(DesignDialogTest, HelpOfThePageAndOfTheFieldWithTheFocus) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  EXPECT_EQ(dialog->HelpTopic(), 1140);
  W<QPushButton>(*dialog, "bbHelp")->click();
  EXPECT_EQ(app::HelpWindow()->Browser()->source().toString(), "qrc:/help/1140.html");
  Next(*dialog);
  EXPECT_EQ(dialog->HelpTopic(), 1180);
  EXPECT_EQ(W(*dialog, "cobSoilType")->property("helpTopic").toInt(), 1270);
  EXPECT_EQ(W(*dialog, "medDimensionInput")->property("helpTopic").toInt(), 1310);
  app::HelpWindow()->close();
}

TEST_F(DesignDialogTest, LeavingAfterANewSupportSetsTheBeddingBulkingFactors) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H1);
  design.Data().SetBulkingFactor(1, 1.5);
  design.Data().SetBulkingFactor(2, 1.5);
  auto dialog = Open(design);
  Next(*dialog);
  Select(*dialog, "cobSupportType", "H2");
  EXPECT_EQ(dialog->Design().Data().BulkingFactor(1), 1.5);  // only when the page is left
  Next(*dialog);
  EXPECT_EQ(dialog->Design().Data().BulkingFactor(1), 1.2);
  EXPECT_EQ(dialog->Design().Data().BulkingFactor(2), 1.2);
}

TEST_F(DesignDialogTest, AnInvalidFieldKeepsThePageBothWays) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  Next(*dialog);
  TModalScript none;
  Type(*dialog, "medTrenchWidth", "0.1");
  Back(*dialog);
  EXPECT_EQ(dialog->Page(), 2);
  Next(*dialog);
  EXPECT_EQ(dialog->Page(), 2);
  Type(*dialog, "medTrenchWidth", "3");  // above the recommended width: no question
  Back(*dialog);
  EXPECT_EQ(dialog->Page(), 1);
}

TEST_F(DesignDialogTest, EnterInAnEditAnswersItsPromptBeforeThePageIsLeft) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  Next(*dialog);
  const double onEntry = dialog->Design().Data().FillDepth();
  // 0.120 m lies between the least fill (0.100 m) and the recommended 0.150 m.
  QLineEdit* fill = TypeOnly(*dialog, "medFillDepth", "0.12");
  TModalScript script;
  script.Then([&](QDialog& prompt) {
    EXPECT_EQ(dialog->Page(), 2);  // asked while the page is still the one typed on
    return TModalScript::ClickIn(prompt, "bbCancel");
  });
  QTest::keyClick(fill, Qt::Key_Return);  // the dialog's default button: Next
  EXPECT_EQ(dialog->Page(), 3);
  EXPECT_EQ(dialog->Design().Data().FillDepth(), onEntry);
}

TEST_F(DesignDialogTest, LosingTheWindowOrCancellingDoesNotLeaveTheEdit) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  Next(*dialog);
  QLineEdit* fill = TypeOnly(*dialog, "medFillDepth", "0.12");
  // Another window takes the activation (help, another program): no prompt.
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(fill, &away);
  QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(fill, &back);
  // Cancel does not take the focus, so it does not leave the edit either.
  EXPECT_EQ(W<QPushButton>(*dialog, "bbCancel")->focusPolicy(), Qt::TabFocus);
  W<QPushButton>(*dialog, "bbCancel")->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(DesignDialogTest, AcceleratorsAreUniqueOnEveryPage) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  for (int page = 1; page <= TfrmDesign::PageCount; ++page) {
    ASSERT_EQ(dialog->Page(), page);
    ExpectUniqueAccelerators(*dialog, "page " + std::to_string(page));
    if (page < TfrmDesign::PageCount) Next(*dialog);
  }
}

TEST_F(DesignDialogTest, AnOrientationFromADamagedFileIsMadePerpendicular) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  design.Data().SetPipelineOrientation(0);
  auto dialog = Open(design);
  EXPECT_TRUE(W<QRadioButton>(*dialog, "rbPerpendicular")->isChecked());
  EXPECT_EQ(dialog->Design().Data().PipelineOrientation(), OrientationCode::Perpendicular);
}

TEST_F(DesignDialogTest, OkReplacesTheProjectsDesign) {
  TProject& project = TProject::GetInstance();
  project.New();
  project.AddDesign("A");
  project.AddDesign("B");
  app::TController& controller = app::TController::GetInstance();
  controller.SetDesignEditor(editor::EditDesign);
  TModalScript script;
  script.Then([](QDialog& d) {
    auto& dialog = static_cast<TfrmDesign&>(d);
    Select(dialog, "cobNominalDiameter", "900");
    for (int i = 0; i < TfrmDesign::PageCount; ++i) Next(dialog);  // the fifth is Finish
    return d.result();
  });
  controller.ModifyClick();  // the focused row: the first design
  EXPECT_EQ(project.Design(0).Data().NominalDiameter(), 900);
  EXPECT_EQ(project.Design(0).Data().Status(), DesignStatus::Checked);  // Finish checked it
  EXPECT_EQ(project.Design(1).Data().NominalDiameter(), 1200);
  EXPECT_TRUE(controller.ProjectModified());
}

TEST_F(DesignDialogTest, FinishLeavesNoDesignItsPrintRefuses) {
  // A positive projection whose file held a height a millimetre apart from
  // its ratio: the installation page derives the height from the ratio again,
  // and the design Finish leaves checked is one its print accepts.
  TDesign design = NewDesign(ConditionCode::PositiveProjection, SupportCode::H2);
  TInstallationPageStart started;
  InstallationPageStart(design.Data(), started);
  InstallationPageProjectionRatioChanged(design.Data(), 0.3);  // h = 0.3 x 1.372 = 0.412 m
  design.Data().SetProjectionHeight(0.413);
  std::vector<std::string> shown;
  app::TModalAnswererScope answer([&](QDialog& d) {
    if (auto* box = qobject_cast<app::TMessageForm*>(&d)) shown.push_back(box->Text().toStdString());
    return TModalScript::ClickIn(d, "bbOk");
  });
  auto dialog = Open(design);
  for (int i = 0; i < TfrmDesign::PageCount; ++i) Next(*dialog);  // the fifth is Finish
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const TDesign finished = dialog->Design();
  EXPECT_EQ(finished.Data().ProjectionHeight(), 0.412);
  EXPECT_EQ(finished.Data().Status(), DesignStatus::Checked);
  EXPECT_EQ(FreshAnalysisReason(finished), "");
}

TEST_F(DesignDialogTest, APageWithoutTrafficSaysSo) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  for (std::size_t i = 0; i < design.NumStandardVehicles(); ++i) design.StandardVehicle(i).SetConsider(false);
  auto dialog = Open(design);
  Next(*dialog);
  Next(*dialog);
  ASSERT_EQ(dialog->Page(), 3);
  EXPECT_TRUE(W(*dialog, "lblNoTraffic")->isVisible());
  auto* standard = W<QTableWidget>(*dialog, "lvStandardVehicles");
  standard->setCurrentCell(0, 1);
  QTest::keyClick(standard, Qt::Key_Space);  // W80 ticked
  EXPECT_FALSE(W(*dialog, "lblNoTraffic")->isVisible());
}

TEST_F(DesignDialogTest, InServicePageAnalysesEveryChange) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  design.Data().SetFillDepth(2.0);
  design.Data().FlexiblePavementLoad().SetConsider(true);
  auto dialog = Open(design);
  Next(*dialog);
  Next(*dialog);
  ASSERT_EQ(dialog->Page(), 3);
  EXPECT_TRUE(W(*dialog, "gbPipeDesign")->isVisible());
  const QString before = W<QLabel>(*dialog, "lblPipeClass")->text();
  EXPECT_TRUE(before.startsWith("Pipe load class ") && before.endsWith(" selected.")) << before.toStdString();
  EXPECT_TRUE(W<QLabel>(*dialog, "lblProofLoad")->text().startsWith("Proof load = "));

  // SM1600: its message, and the standard vehicles can no longer be toggled one by one.
  {
    TModalScript script;
    script.Click("bbOk");
    W<QCheckBox>(*dialog, "ckbApplySM1600")->click();
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_TRUE(script.Messages[0].starts_with("SM1600 models traffic design loads"));
  }
  auto* standard = W<QTableWidget>(*dialog, "lvStandardVehicles");
  const auto considered = [&] {
    std::vector<bool> flags;
    for (const TStandardVehicle& v : dialog->Design().GetStandardVehicleList()) flags.push_back(v.Consider());
    return flags;
  };
  const auto sm1600 = considered();
  standard->setCurrentCell(0, 1);
  QTest::keyClick(standard, Qt::Key_Space);
  EXPECT_EQ(considered(), sm1600);
  EXPECT_FALSE(W(*dialog, "bbSVProperties")->isEnabled());
  W<QCheckBox>(*dialog, "ckbApplySM1600")->click();  // off again: no message

  // The railway load turns the pavement off, with its message.
  {
    TModalScript script;
    script.Click("bbOk");
    auto* railway = W<QTableWidget>(*dialog, "lvRailway");
    railway->setCurrentCell(0, 1);
    QTest::keyClick(railway, Qt::Key_Space);
    EXPECT_EQ(script.Messages,
              std::vector<std::string>{"The flexible pavement load has been disabled as it is not compatible with the railway load."});
  }
  EXPECT_TRUE(dialog->Design().Data().RailwayLoad().Consider());
  EXPECT_FALSE(dialog->Design().Data().FlexiblePavementLoad().Consider());

  // A point load by the space bar on its row; the analysis runs again.
  auto* others = W<QTableWidget>(*dialog, "lvOtherLoads");
  others->setCurrentCell(1, 1);
  QTest::keyClick(others, Qt::Key_Space);
  EXPECT_TRUE(dialog->Design().Data().PointLoad().Consider());
  EXPECT_EQ(others->item(1, 0)->checkState(), Qt::Checked);

  // New Zealand road vehicles: another list, no SM1600.
  Select(*dialog, "cobCategory", "New Zealand Road Vehicles");
  EXPECT_FALSE(W(*dialog, "ckbApplySM1600")->isVisible());
  EXPECT_TRUE(standard->item(0, 1)->text().contains("HN") || standard->item(0, 1)->text().contains("HO"))
      << standard->item(0, 1)->text().toStdString();
}

TEST_F(DesignDialogTest, ConstructionPageFindsTheFillRanges) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  for (int i = 0; i < 3; ++i) Next(*dialog);
  ASSERT_EQ(dialog->Page(), 4);
  EXPECT_TRUE(W<QLabel>(*dialog, "lblHeading")->text().startsWith("Design for in service design loads is pipe load class "));
  EXPECT_FALSE(W(*dialog, "gbAdjustments")->isVisible());  // no vehicle yet
  {
    TModalScript script;
    script.Then([](QDialog& library) { return PickLibraryVehicle(library, "DOZER18T"); });
    W<QPushButton>(*dialog, "bbCLAdd")->click();
  }
  auto* list = W<QTableWidget>(*dialog, "lvConstructionLoads");
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_TRUE(list->item(0, 1)->text().startsWith("DOZER18T: "));
  EXPECT_FALSE(list->item(0, 2)->text().isEmpty());  // its fill ranges, or "cannot be used"
  EXPECT_TRUE(W(*dialog, "gbAdjustments")->isVisible());
  // Not considered: no fill ranges shown.
  list->setCurrentCell(0, 1);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_FALSE(dialog->Design().ConstructionVehicle(0).Consider());
  EXPECT_TRUE(list->item(0, 2)->text().isEmpty());
  // A higher class for the construction check.
  W<QCheckBox>(*dialog, "ckbAdjustPipeLoadClass")->click();
  EXPECT_TRUE(W(*dialog, "cobNewPipeLoadClass")->isEnabled());
  ExpectUniqueAccelerators(*dialog, "page 4");
}

TEST_F(DesignDialogTest, SummaryPageAndBackLeaveTheStatus) {
  auto dialog = Open(NewDesign(ConditionCode::TrenchVertical, SupportCode::H2));
  for (int i = 0; i < 4; ++i) Next(*dialog);
  ASSERT_EQ(dialog->Page(), 5);
  const QString summary = W<QTextBrowser>(*dialog, "reSummary")->toPlainText();
  EXPECT_TRUE(summary.startsWith("Pipe")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("Excavation volume is "));
  EXPECT_EQ(W<QPushButton>(*dialog, "bbNext")->text(), "&Finish");
  Back(*dialog);
  EXPECT_EQ(dialog->Page(), 4);
  EXPECT_EQ(dialog->Design().Data().Status(), DesignStatus::New);
}

TEST_F(DesignDialogTest, AFailedAnalysisIsReportedAndCannotBeFinished) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  TVLibVehicle missing;
  missing.SetId("NOSUCH");  // not in the library
  missing.SetDescription("A vehicle the library does not have");
  missing.SetImpact(1);
  ASSERT_EQ(TProject::GetInstance().AddOtherVehicle(missing, design), 0);
  design.OtherVehicle(0).SetConsider(true);
  const TDesign before = design;

  app::TMessageBoxUserMessages messages;  // the core's messages reach the message box, as in the program
  TUserMessagesScope scope(&messages);
  std::vector<std::string> shown;
  app::TModalAnswererScope answer([&](QDialog& d) {
    if (auto* box = qobject_cast<app::TMessageForm*>(&d)) shown.push_back(box->Text().toStdString());
    return TModalScript::ClickIn(d, "bbOk");
  });
  auto dialog = Open(design);
  Next(*dialog);
  Next(*dialog);
  ASSERT_EQ(dialog->Page(), 3);
  // The failure names the vehicle and the library's reason.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "An unexpected error occurred during the analysis.\n\nThe analysis cannot use the other vehicle NOSUCH: "
            "the vehicle NOSUCH is not in the vehicle libraries.");
  EXPECT_FALSE(W(*dialog, "gbPipeDesign")->isVisible());
  EXPECT_TRUE(dialog->AnalysisFailed());
  // The design keeps every input (its vehicle included).
  ASSERT_EQ(dialog->Design().NumOtherVehicles(), 1u);
  EXPECT_EQ(dialog->Design().OtherVehicle(0).Id(), "NOSUCH");
  Next(*dialog);
  // No page shows the class of an earlier run as the design's.
  const QString heading = W<QLabel>(*dialog, "lblHeading")->text();
  EXPECT_TRUE(heading.contains("not current")) << heading.toStdString();
  EXPECT_FALSE(heading.contains("class 2")) << heading.toStdString();
  Next(*dialog);
  ASSERT_EQ(dialog->Page(), 5);
  const QString summary = W<QTextBrowser>(*dialog, "reSummary")->toPlainText();
  EXPECT_TRUE(summary.contains("class not current: the analysis of these inputs failed")) << summary.toStdString();
  EXPECT_FALSE(summary.contains("Class ")) << summary.toStdString();
  // What failed to analyse is neither printed nor exported from the dialog.
  EXPECT_FALSE(W(*dialog, "bbPrint")->isEnabled());
  EXPECT_FALSE(W(*dialog, "bbExport")->isEnabled());
  shown.clear();
  Next(*dialog);  // Finish
  EXPECT_EQ(shown, std::vector<std::string>{editor::AnalysisFailedFinishText});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->Design().Data().Status(), DesignStatus::Checked);
  // Nothing the engineer entered was changed by the failed runs.
  // Only what the pages derive without the analysis may differ: the
  // construction bedding factor and the quantities of the summary page.
  for (const auto& change : nlohmann::json::diff(before.SaveToJson(), dialog->Design().SaveToJson())) {
    const std::string path = change["path"];
    if (path != "/Data/StBeddingFactor" && path != "/Data/ExcavationVolume" && !path.starts_with("/Quantities/"))
      ADD_FAILURE() << "changed at " << path;
  }
}

TEST_F(DesignDialogTest, PressureLoadsAndTheirTestPressureCheck) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  design.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  TInternalPressureLoad& gravity = design.Data().GravityPipelinePressureLoad();
  gravity.SetConsider(true);
  gravity.SetDynamicEffects(1);
  gravity.SetWorkingPressure(200.0);
  gravity.SetTestPressure(400.0);  // above the 350 kPa recommended for DN 1200 to 1500
  design.Data().PumpedPipelinePressureLoad().SetConsider(false);
  auto dialog = Open(design);
  Select(*dialog, "cobNominalDiameter", "1350");
  Next(*dialog);
  {
    // Page 3 after a new diameter: the check asks once.
    TModalScript script;
    script.Then([](QDialog& prompt) {
      prompt.findChild<QRadioButton*>("rbChoice1")->click();  // availability confirmed
      return TModalScript::ClickIn(prompt, "bbOk");
    });
    Next(*dialog);
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_TRUE(script.Messages[0].starts_with("The gravity pipeline test pressure (400.0 kPa)"));
  }
  Back(*dialog);
  Next(*dialog);  // no second question
  // With only the gravity pipeline considered, clicking it keeps it considered.
  auto* others = W<QTableWidget>(*dialog, "lvOtherLoads");
  ASSERT_EQ(others->rowCount(), 6);
  // Every row whole in sight, the pumped pipeline's last one too.
  EXPECT_LE(others->visualRect(others->model()->index(5, 1)).bottom(), others->viewport()->height() - 1);
  others->setCurrentCell(4, 1);
  QTest::keyClick(others, Qt::Key_Space);
  EXPECT_TRUE(dialog->Design().Data().GravityPipelinePressureLoad().Consider());
}

TEST_F(DesignDialogTest, ConstructionAdjustmentsReanalyse) {
  TDesign design = NewDesign(ConditionCode::TrenchVertical, SupportCode::HS3);
  const TVLibVehicle* dozer = TVLibManager::GetInstance().GetVehicleDetails("DOZER18T");
  ASSERT_NE(dozer, nullptr);
  ASSERT_EQ(TProject::GetInstance().AddConstructionVehicle(*dozer, design), 0);
  auto dialog = Open(design);
  for (int i = 0; i < 3; ++i) Next(*dialog);
  ASSERT_EQ(dialog->Page(), 4);
  // HS3 cannot be raised: no support adjustment, the construction bedding factor is the design's.
  EXPECT_FALSE(W(*dialog, "ckbAdjustSupportType")->isEnabled());
  EXPECT_FALSE(W(*dialog, "cobNewSupportType")->isVisible());
  EXPECT_EQ(dialog->Design().Data().StBeddingFactor(), dialog->Design().Data().BeddingFactor());
  // A higher class for construction: the vehicle is analysed again with its crack load.
  const auto ranges = [&] { return W<QTableWidget>(*dialog, "lvConstructionLoads")->item(0, 2)->text(); };
  const QString before = ranges();
  const int classBefore = dialog->Design().Data().StPipeLoadClass();
  W<QCheckBox>(*dialog, "ckbAdjustPipeLoadClass")->click();
  auto* classes = W<QComboBox>(*dialog, "cobNewPipeLoadClass");
  ASSERT_GT(classes->count(), 1);
  classes->setCurrentIndex(classes->count() - 1);
  EXPECT_GT(dialog->Design().Data().StPipeLoadClass(), classBefore);
  EXPECT_FALSE(ranges().isEmpty());
  // Unticked: the in-service class again, and the ranges as before.
  W<QCheckBox>(*dialog, "ckbAdjustPipeLoadClass")->click();
  EXPECT_EQ(dialog->Design().Data().StPipeLoadClass(), classBefore);
  EXPECT_EQ(ranges(), before);
}

TEST_F(DesignDialogTest, CancelChangesNothingInTheProject) {
  TProject& project = TProject::GetInstance();
  project.New();
  project.AddDesign("Culvert");
  const std::string before = WriteJsonText(project.SaveToJson());
  app::TController& controller = app::TController::GetInstance();
  controller.SetDesignEditor(editor::EditDesign);
  TModalScript script;
  script.Then([](QDialog& d) {
    auto& dialog = static_cast<TfrmDesign&>(d);
    Select(dialog, "cobNominalDiameter", "600");
    W<QRadioButton>(dialog, "rbLongitudinal")->click();
    Next(dialog);
    Select(dialog, "cobSoilType", "sand + gravel");
    Next(dialog);
    EXPECT_EQ(dialog.Page(), 3);
    return TModalScript::ClickIn(d, "bbCancel");
  });
  controller.ModifyClick();
  EXPECT_EQ(script.Names, std::vector<std::string>{"frmDesign"});
  EXPECT_EQ(WriteJsonText(project.SaveToJson()), before);
  EXPECT_FALSE(controller.ProjectModified());
}

}  // namespace
}  // namespace tovrane::test
