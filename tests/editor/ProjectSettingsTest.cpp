// The project settings dialog: its tabs apply the design pages' rules to the
// settings, OK shows the tab of an invalid field, and the settings it keeps
// are those new designs start from.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <nlohmann/json.hpp>

#include "../app/AppTestSupport.h"
#include "Control.h"
#include "EditorTestSupport.h"
#include "Main.h"
#include "ProjectSettings.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;
using editor::TfrmProjectSettings;

// Open seeds a shown dialog with a new project's default settings. The project itself exists only
// for that call.
class ProjectSettingsTest : public TWindowStateTest {
 protected:
  std::unique_ptr<TfrmProjectSettings> Open() {
    TProject project;
    project.New();
    auto dialog = std::make_unique<TfrmProjectSettings>();
    dialog->SetSettings(project.Settings());
    dialog->show();
    return dialog;
  }
  // Reads the text a named line edit shows, as formatted by the dialog.
  static QString Text(QWidget& dialog, const char* edit) { return W<QLineEdit>(dialog, edit)->text(); }
};

TEST_F(ProjectSettingsTest, AJackingJointLeavesOnlyTheJackingInstallation) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Project Settings");
  EXPECT_EQ(W<QTabWidget>(*dialog, "pcTabs")->currentIndex(), 0);
  Select(*dialog, "cobPipeApplication", "sewerage");
  // Sewerage offers the jacking joint beside the rubber ring joint.
  EXPECT_EQ(Items(*dialog, "cobJointType"), (QStringList{"jacking pipe joint", "rubber ring joint"}));
  Select(*dialog, "cobJointType", "jacking pipe joint");
  dialog->SetPage(1);
  // A jacking joint leaves one installation, "jacking pipe", in a disabled list. Soil cohesion is
  // shown, and the support type is hidden.
  EXPECT_EQ(Items(*dialog, "cobInstallation"), QStringList{"jacking pipe"});
  EXPECT_FALSE(W(*dialog, "cobInstallation")->isEnabled());
  EXPECT_TRUE(W(*dialog, "medSoilCohesion")->isVisible());
  EXPECT_FALSE(W(*dialog, "cobSupportType")->isVisible());
  // The dialog's settings take the choice at once, before OK.
  EXPECT_EQ(dialog->Settings().Data().InstallationCondition(), ConditionCode::JackingPipe);
  // The pipe type changed again: the rubber ring joint and the trench list.
  dialog->SetPage(0);
  Select(*dialog, "cobPipeApplication", "drainage");
  EXPECT_EQ(W<QComboBox>(*dialog, "cobJointType")->currentText(), "rubber ring joint");
  // Drainage brings back the rubber ring joint and a five-entry installation list.
  EXPECT_EQ(Items(*dialog, "cobInstallation").size(), 5);
}

TEST_F(ProjectSettingsTest, ASoilChangeResetsDensityKmAndTheSoilsBulkingFactors) {
  auto dialog = Open();
  dialog->SetPage(1);
  Select(*dialog, "cobSoilType", "other");
  EXPECT_TRUE(W(*dialog, "medSoilDensity")->isEnabled());
  Type(*dialog, "medSoilDensity", "17");
  Type(*dialog, "medSoilKu", "0.13");
  // Tab 4 holds the bulking factors. The overlay zone is factor index 4.
  dialog->SetPage(4);
  Type(*dialog, "medOverlayZone", "2.5");
  EXPECT_EQ(dialog->Settings().Data().SoilDensity(), 17.0);
  EXPECT_EQ(dialog->Settings().Data().BulkingFactor(4), 2.5);

  dialog->SetPage(1);
  Select(*dialog, "cobSoilType", "clayey sand");
  // Clayey sand puts back its own density of 18 and Ku of 0.1500, both disabled. It also replaces
  // the 2.5 typed for the overlay zone with 1.30.
  EXPECT_EQ(Text(*dialog, "medSoilDensity"), "18");
  EXPECT_EQ(Text(*dialog, "medSoilKu"), "0.1500");
  EXPECT_FALSE(W(*dialog, "medSoilDensity")->isEnabled());
  EXPECT_FALSE(W(*dialog, "medSoilKu")->isEnabled());
  EXPECT_EQ(Text(*dialog, "medOverlayZone"), "1.30");
  EXPECT_EQ(Text(*dialog, "medOrdinaryBackfill"), "1.30");
  EXPECT_EQ(Text(*dialog, "medBedZone"), "1.20");
}

TEST_F(ProjectSettingsTest, AnInvalidFieldKeepsTheDialogOpenOnItsTab) {
  auto dialog = Open();
  dialog->SetPage(4);
  Type(*dialog, "medHaunchZone", "0.5");
  dialog->SetPage(0);
  // The page is 0 when OK is clicked, yet the refusal must switch to the tab holding the invalid
  // haunch zone and focus it.
  W<QPushButton>(*dialog, "bbOk")->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(W<QTabWidget>(*dialog, "pcTabs")->currentIndex(), 4);
  EXPECT_EQ(dialog->focusWidget(), W(*dialog, "medHaunchZone"));
  // DoubleField finds the field by its caption and reports it as not valid.
  EXPECT_FALSE(dialog->DoubleField("Haunch Zone")->Valid());

  // An invalid "other" soil density comes first, on its own tab.
  dialog->SetPage(1);
  Select(*dialog, "cobSoilType", "other");
  Type(*dialog, "medSoilDensity", "60");
  // OK is clicked from tab 3. It moves to tab 1, not to the still-invalid haunch zone on tab 4.
  dialog->SetPage(3);
  W<QPushButton>(*dialog, "bbOk")->click();
  EXPECT_EQ(W<QTabWidget>(*dialog, "pcTabs")->currentIndex(), 1);
  EXPECT_EQ(dialog->focusWidget(), W(*dialog, "medSoilDensity"));

  Type(*dialog, "medSoilDensity", "19");
  Type(*dialog, "medHaunchZone", "1.1");
  W<QPushButton>(*dialog, "bbOk")->click();
  // Once both fields are in range, OK accepts.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ProjectSettingsTest, ANewDesignCarriesTheSettingsAndCancelChangesNothing) {
  app::TMainForm form;
  app::TController& c = app::TController::GetInstance();
  // The settings editor is installed on the controller before Init. FileNew then enables the main
  // form's settings button.
  c.SetSettingsEditor(editor::EditProjectSettings);
  c.Init();
  c.FileNew();
  ASSERT_TRUE(form.findChild<QPushButton*>("bbProjectSettings")->isEnabled());

  // Cancel: nothing changes.
  const TProjectSettings before = TProject::GetInstance().Settings();
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      Select(d, "cobPipeApplication", "sewerage");
      return TModalScript::ClickIn(d, "bbCancel");
    });
    // SettingsClick opens the dialog modally. The script answers it with Cancel after changing the
    // pipe type.
    c.SettingsClick();
  }
  EXPECT_EQ(TProject::GetInstance().Settings(), before);
  // Cancel neither alters the project's settings nor marks the project modified.
  EXPECT_FALSE(c.ProjectModified());

  // OK: pressure pipes in clayey sand under a dozer, with a bulkier bed.
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      Select(d, "cobPipeApplication", "pressure");
      static_cast<TfrmProjectSettings&>(d).SetPage(1);
      Select(d, "cobSoilType", "clayey sand");
      Select(d, "cobSupportType", "HS2");
      static_cast<TfrmProjectSettings&>(d).SetPage(3);
      // bbCLAdd opens the vehicle library. The second step answers it by picking DOZER18T.
      W<QPushButton>(d, "bbCLAdd")->click();
      static_cast<TfrmProjectSettings&>(d).SetPage(4);
      Type(d, "medBedZone", "1.4");
      return TModalScript::ClickIn(d, "bbOk");
    });
    script.Then([](QDialog& library) { return PickLibraryVehicle(library, "DOZER18T"); });
    c.SettingsClick();
  }
  EXPECT_TRUE(c.ProjectModified());
  {
    TModalScript script;
    script.Click("bbOk");  // the new design's name
    // AddClick asks for the design's name, and bbOk takes the name offered.
    c.AddClick();
  }
  const fs::path file = FFolder / "settings.ppr";
  ASSERT_EQ(TProject::GetInstance().Save(file), ProjectResult::Ok);
  // The saved project is read back as JSON. Each listed setting the new design holds must equal
  // the project setting.
  const auto saved = nlohmann::json::parse(ReadFile(file));
  const auto& settings = saved["Settings"]["Data"];
  const auto& design = saved["Designs"][0]["Data"];
  EXPECT_EQ(settings["PipeApplication"], PipeApplicationCode::Pressure);
  for (const char* key : {"PipeApplication", "JointType", "SoilType", "SoilDensity", "SoilKu", "SupportType",
                          "BulkingFactors", "InServiceDistribution"}) {
    EXPECT_EQ(design[key], settings[key]) << key;
  }
  EXPECT_EQ(design["SoilType"], 2);
  EXPECT_EQ(design["SupportType"], SupportCode::HS2);
  // Bulking factor index 0 is the bed zone typed as 1.4. Index 3 kept the clayey sand value.
  EXPECT_EQ(design["BulkingFactors"][0], 1.4);
  EXPECT_EQ(design["BulkingFactors"][3], 1.3);  // clayey sand
  ASSERT_EQ(saved["Designs"][0]["ConstructionVehicles"].size(), 1u);
  EXPECT_EQ(saved["Designs"][0]["ConstructionVehicles"][0]["Id"], "DOZER18T");
}

TEST_F(ProjectSettingsTest, APressurePipeShowsItsPipelinePressuresAtOnce) {
  auto dialog = Open();
  auto* others = W<QTableWidget>(*dialog, "lvOtherLoads");
  EXPECT_EQ(others->rowCount(), 4);
  Select(*dialog, "cobPipeApplication", "pressure");
  // Choosing a pressure pipe adds two rows to the four other loads at once.
  ASSERT_EQ(others->rowCount(), 6);
  // The gravity pipeline's pressure is considered: a pressure pipe always has one.
  EXPECT_EQ(others->item(4, 0)->checkState(), Qt::Checked);
  Select(*dialog, "cobPipeApplication", "drainage");
  // Going back to drainage removes the two rows again.
  EXPECT_EQ(others->rowCount(), 4);
}

TEST_F(ProjectSettingsTest, AStoredFactorOutOfRangeIsShownAndRefused) {
  TProject project;
  project.New();
  TProjectSettings settings = project.Settings();
  // Factor index 6 is the compressible material. The 0.0 is shown as 0.00 and marked invalid
  // rather than corrected, and OK moves to its tab.
  settings.Data().SetBulkingFactor(6, 0.0);  // a damaged file
  TfrmProjectSettings dialog;
  dialog.SetSettings(settings);
  dialog.show();
  EXPECT_EQ(Text(dialog, "medCompressibleMaterial"), "0.00");
  EXPECT_FALSE(dialog.DoubleField("Compressible Material")->Valid());
  W<QPushButton>(dialog, "bbOk")->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(W<QTabWidget>(dialog, "pcTabs")->currentIndex(), 4);
}

TEST_F(ProjectSettingsTest, EveryTabHasUniqueAcceleratorsAndTheHelpTopic) {
  auto dialog = Open();
  // The five tabs, 0 to 4, are each shown in turn before their accelerators are checked.
  for (int tab = 0; tab < 5; ++tab) {
    dialog->SetPage(tab);
    ExpectUniqueAccelerators(*dialog, "tab " + std::to_string(tab));
  }
  for (const char* name : {"cobPipeApplication", "cobSoilType", "lvStandardVehicles", "lvConstructionLoads", "medBedZone"}) {
    // Fields from several tabs all carry help topic 1080 in their helpTopic property.
    EXPECT_EQ(W(*dialog, name)->property("helpTopic").toInt(), 1080) << name;
  }
}

}  // namespace
}  // namespace tovrane::test
