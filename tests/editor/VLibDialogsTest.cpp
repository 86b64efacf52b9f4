// The vehicle library editor driven by object names: new vehicles numbered,
// vehicles edited on copies, axles and wheels, the built-in library only
// viewed, and import and export through the user library manager.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QLabel>
#include <QPushButton>

#include "../app/AppTestSupport.h"
#include "EditorTestSupport.h"
#include "VLibLibraryForm.h"
#include "VLibManagerForm.h"
#include "VLibVehicleForm.h"
#include "Control.h"
#include "calc/Analysis.h"
#include "model/DesignTypes.h"
#include "model/Project.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

using namespace tovrane::editor;

// Selects the row of a vehicle in the library window.
void Focus(QDialog& library, const std::string& id) {
  // Only column 0 is compared, and the cell text must equal the id exactly; rows hidden by a
  // filter are searched as well.
  auto* grid = W<QTableWidget>(library, "grdVehicles");
  for (int row = 0; row < grid->rowCount(); ++row) {
    if (grid->item(row, 0)->text().toStdString() == id) {
      grid->setCurrentCell(row, 0);
      return;
    }
  }
  // When no row matches, a non-fatal failure is recorded and the current cell is left as it was,
  // so the test carries on with whatever row was already current.
  ADD_FAILURE() << "no row " << id;
}

class VLibDialogsTest : public THomeTest {
 protected:
  // The manager singleton is reset before loading, so each test starts from the system library
  // plus the user library at a path inside this test's folder.
  void SetUp() override {
    THomeTest::SetUp();
    TVLibManager::ResetInstance();
    Manager().LoadSystemLibrary();
    FUserLibrary = (FFolder / "User.vlb").string();
    // The settings must name the same file that was loaded, because the tests later reload that
    // path from disk to check what closing or Select wrote.
    app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary = FUserLibrary;
    Manager().LoadUserLibrary(FUserLibrary);
  }
  void TearDown() override {
    // Resetting again here keeps vehicles added by one test out of the next, since the manager is
    // a singleton.
    TVLibManager::ResetInstance();
    THomeTest::TearDown();
  }
  static TVLibManager& Manager() { return TVLibManager::GetInstance(); }
  // The ids come back in the order UserList holds them, and the equality checks below depend on
  // that order.
  std::vector<std::string> UserIds() const {
    std::vector<std::string> ids;
    for (const TVLibVehicle& v : Manager().UserList().Vehicles()) ids.push_back(v.Id());
    return ids;
  }
  std::string FUserLibrary;
};

TEST_F(VLibDialogsTest, NewVehiclesAreNumberedAndSavedOnClose) {
  TModalScript script;
  script.Then([](QDialog& library) {
    for (int i = 0; i < 3; ++i) W<QPushButton>(library, "bbAdd")->click();
    Focus(library, "VEHICLE2");
    // The confirmation is answered No, so VEHICLE2 survives and all three numbered vehicles remain
    // after the first run.
    return TModalScript::ClickIn(library, "bbRemove");  // answered below, then closed
  });
  script.Click("bbNo");
  ToolsVehicles(nullptr);
  EXPECT_EQ(UserIds(), (std::vector<std::string>{"VEHICLE1", "VEHICLE2", "VEHICLE3"}));

  TModalScript again;
  again.Then([](QDialog& library) {
    // Once VEHICLE2 is removed only VEHICLE1 and VEHICLE3 are left; the expectation below shows
    // that the next bbAdd takes the freed number, giving VEHICLE2 again.
    Focus(library, "VEHICLE2");
    W<QPushButton>(library, "bbRemove")->click();
    W<QPushButton>(library, "bbAdd")->click();
    return TModalScript::ClickIn(library, "bbClose");
  });
  again.Click("bbYes");
  ToolsVehicles(nullptr);
  // Messages only records dialogs shown during this script's run, so the single entry is this
  // deletion's confirmation.
  EXPECT_EQ(again.Messages, std::vector<std::string>{"Are you sure you want to delete this vehicle (VEHICLE2)?"});
  EXPECT_EQ(UserIds(), (std::vector<std::string>{"VEHICLE1", "VEHICLE2", "VEHICLE3"}));
  // Closing the window saved the user library.
  TVLibList saved(TVLibStorageType::stUser);
  saved.SetFileName(FUserLibrary);
  saved.Load();
  EXPECT_EQ(saved.VehicleCount(), 3u);
}

TEST_F(VLibDialogsTest, RemovingAVehicleMarksTheCheckedDesignsThatUseIt) {
  // Copying built-in EXC22T under a new id gives a user vehicle, which, unlike a built-in one, may
  // be removed.
  Manager().AddVehicle(CopyAsUserVehicle(*Manager().GetVehicleDetails("EXC22T"), "MYEXC"));
  TProject::ResetInstance();
  TProject& project = TProject::GetInstance();
  project.New();
  ASSERT_EQ(project.AddDesign("uses MYEXC"), 0);
  TDesign& design = project.Design(0);
  TConstructionVehicle vehicle;
  vehicle.SetId("MYEXC");
  vehicle.SetConsider(true);
  design.AddConstructionVehicle(vehicle);
  // The analysis must leave the design Checked, because only checked designs that use the vehicle
  // are moved to Review when the vehicle is removed.
  ASSERT_TRUE(AnalyseDesign(design).Ok);
  ASSERT_EQ(design.Data().Status(), DesignStatus::Checked);

  TModalScript script;
  script.Then([](QDialog& library) {
    Focus(library, "MYEXC");
    W<QPushButton>(library, "bbRemove")->click();
    return TModalScript::ClickIn(library, "bbClose");
  });
  script.Click("bbYes");  // delete the vehicle
  // The second message box is the report listing the designs that were marked; it is the second
  // entry in Messages.
  script.Click("bbOk");   // the designs marked for review
  ToolsVehicles(nullptr);
  EXPECT_EQ(design.Data().Status(), DesignStatus::Review);
  EXPECT_TRUE(app::TController::GetInstance().ProjectModified());
  ASSERT_EQ(script.Messages.size(), 2u);
  EXPECT_EQ(script.Messages[1],
            "After the change to the vehicle library, one checked design is marked for review: its results may no "
            "longer hold.\n\n\"uses MYEXC\": The construction vehicle MYEXC was removed from the user vehicle library.");
  // The project singleton is reset so that this design does not remain for later tests.
  TProject::ResetInstance();
}

TEST_F(VLibDialogsTest, VehiclesAreEditedOnACopy) {
  Manager().AddVehicle(NewUserVehicle("TRUCK"));
  // The vehicle is copied by value, so the comparisons below are made against its state before any
  // edit.
  const TVLibVehicle before = *Manager().GetVehicleDetails("TRUCK");
  {
    // Cancel: nothing reaches the library.
    TModalScript script;
    script.Then([](QDialog& library) {
      Focus(library, "TRUCK");
      W<QPushButton>(library, "bbProperties")->click();
      return TModalScript::ClickIn(library, "bbClose");
    });
    // This step handles the vehicle form that bbProperties opened in the previous step; its
    // description and axle changes are thrown away by Cancel.
    script.Then([](QDialog& vehicle) {
      Type(vehicle, "edDescription", "Changed");
      W<QPushButton>(vehicle, "bbAxleAdd")->click();
      return TModalScript::ClickIn(vehicle, "bbCancel");
    });
    ToolsVehicles(nullptr);
  }
  // Equality covers the whole vehicle, so both the new description and the extra axle must be
  // missing from the library.
  EXPECT_EQ(*Manager().GetVehicleDetails("TRUCK"), before);
  {
    // Edited without renaming: accepted; the removed front axle leaves the next one in front.
    TModalScript script;
    script.Then([](QDialog& library) {
      Focus(library, "TRUCK");
      W<QPushButton>(library, "bbProperties")->click();
      return TModalScript::ClickIn(library, "bbClose");
    });
    script.Then([](QDialog& vehicle) {
      Type(vehicle, "edDescription", "Tipper");
      W<QPushButton>(vehicle, "bbAxleAdd")->click();  // spacing 1000 behind the front axle
      auto* axles = W<QTableWidget>(vehicle, "grdAxles");
      EXPECT_EQ(axles->rowCount(), 2);
      EXPECT_EQ(axles->item(1, 1)->text(), "1000");
      // Row 0 is the front axle; removing it asks for confirmation, which is answered by the Yes
      // click queued below.
      axles->setCurrentCell(0, 0);
      W<QPushButton>(vehicle, "bbAxleRemove")->click();
      EXPECT_EQ(axles->rowCount(), 1);
      // The former second axle, which was 1000 behind the front, now shows spacing 0 because it
      // has become the front axle.
      EXPECT_EQ(axles->item(0, 1)->text(), "0");
      return TModalScript::ClickIn(vehicle, "bbOk");
    });
    script.Click("bbYes");  // "Are you sure you want to delete axle 1?"
    ToolsVehicles(nullptr);
    EXPECT_EQ(script.Messages, std::vector<std::string>{"Are you sure you want to delete axle 1?"});
  }
  const TVLibVehicle* edited = Manager().GetVehicleDetails("TRUCK");
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->Description(), "Tipper");
  ASSERT_EQ(edited->NumAxles(), 1u);
  // The stored axle keeps the spacing of 0 that the grid showed, not its earlier 1000.
  EXPECT_EQ(edited->Axle(0).Spacing(), 0.0);
}

TEST_F(VLibDialogsTest, OverlappingWheelsAreRefused) {
  // The form is built straight from a new vehicle, with no library window; the true argument is
  // the same one used for editable vehicles elsewhere in these tests.
  TVehicleForm form(NewUserVehicle("TRUCK"), true);
  TModalScript script;
  script.Then([](QDialog& vehicle) {
    W<QPushButton>(vehicle, "bbWheelProperties")->click();
    // OK is refused while the wheels overlap; the warning it shows is answered by the bbOk click
    // queued at the end, and the form stays open until Cancel.
    EXPECT_EQ(TModalScript::ClickIn(vehicle, "bbOk"), QDialog::Rejected);  // stays open
    return TModalScript::ClickIn(vehicle, "bbCancel");
  });
  script.Then([](QDialog& wheel) {
    EXPECT_EQ(wheel.windowTitle(), "Wheel Properties");
    Type(wheel, "medWidth", "500");
    // Two 500 mm wheels whose centres are 400 apart overlap by 500 - 400 = 100 mm; any spacing
    // below the width overlaps.
    Type(wheel, "medSpacing", "400");  // two 500 mm wheels at 400 mm centres
    return TModalScript::ClickIn(wheel, "bbOk");
  });
  script.Click("bbOk");
  app::ExecModal(form);
  EXPECT_EQ(script.Messages, std::vector<std::string>{WheelsOverlapMessage});
}

TEST_F(VLibDialogsTest, BuiltInVehiclesAreOnlyViewed) {
  // The test needs at least one built-in vehicle and uses the first one.
  ASSERT_GT(Manager().SystemList().VehicleCount(), 0u);
  const std::string id = Manager().SystemList().Vehicle(0).Id();
  TModalScript script;
  script.Then([&](QDialog& library) {
    Focus(library, id);
    // Remove on a built-in vehicle only shows a refusal, which is answered by bbOk; Properties
    // then opens a view-only form, handled by the next step.
    W<QPushButton>(library, "bbRemove")->click();
    W<QPushButton>(library, "bbProperties")->click();
    return TModalScript::ClickIn(library, "bbClose");
  });
  script.Click("bbOk");
  script.Then([](QDialog& vehicle) {
    // The view-only form has no OK button at all, its name field is disabled and the axle add
    // button is hidden.
    EXPECT_EQ(vehicle.findChild<QPushButton*>("bbOk"), nullptr);
    EXPECT_FALSE(W(vehicle, "edName")->isEnabled());
    EXPECT_FALSE(W(vehicle, "bbAxleAdd")->isVisible());
    return TModalScript::ClickIn(vehicle, "bbClose");
  });
  ToolsVehicles(nullptr);
  EXPECT_EQ(script.Messages, std::vector<std::string>{"Vehicles from the built-in library cannot be deleted."});
  EXPECT_NE(Manager().GetVehicleDetails(id), nullptr);
}

TEST_F(VLibDialogsTest, SelectPicksAVehicleForADesign) {
  Manager().AddVehicle(NewUserVehicle("CRANE"));
  std::string picked;
  {
    TModalScript script;
    script.Then([](QDialog& library) {
      // Clearing the current cell leaves nothing selected, so Select shows a message, answered by
      // bbOk, and the window stays open.
      W<QTableWidget>(library, "grdVehicles")->setCurrentCell(-1, -1);
      EXPECT_EQ(TModalScript::ClickIn(library, "bbSelect"), QDialog::Rejected);
      Focus(library, "CRANE");
      return TModalScript::ClickIn(library, "bbSelect");
    });
    script.Click("bbOk");
    // On success the chosen vehicle's id is written into picked.
    EXPECT_TRUE(SelectLibraryVehicle(nullptr, picked));
    EXPECT_EQ(script.Messages, std::vector<std::string>{"There is no vehicle selected from the list."});
  }
  EXPECT_EQ(picked, "CRANE");
}

TEST_F(VLibDialogsTest, ImportRenamesAndAnEmptyExportIsALibrary) {
  Manager().AddVehicle(NewUserVehicle("TRUCK"));
  Manager().AddVehicle(NewUserVehicle("TRUCK1"));
  // An older binary library (VLB210) with one vehicle TRUCK: one axle of 300 kN
  // with a pair of 600 x 400 mm wheels at 1800 mm centres.
  TPackedWriter w;
  // Each string field is written at the fixed width given next to it, and the vehicle count comes
  // right after the header strings.
  w.Str("VLB210", 6).Str("20050301T101500", 15).I32(1);
  w.Str("TRUCK", 20).Str("Old truck", 255).I32(1).F64(1.0).U8(0).F64(0.0).F64(0.0).I32(1);
  w.F64(0.0).F64(300.0).I32(1).F64(600.0).F64(400.0).F64(1800.0);
  const std::filesystem::path old = FFolder / "old.vlb";
  // Only the import file is written beforehand; empty.vlb is created by the export.
  WriteFile(old, w.Bytes());
  const std::filesystem::path empty = FFolder / "empty.vlb";

  TModalScript script;
  script.Then([](QDialog& manager) {
    W<QPushButton>(manager, "bbImport")->click();
    W<QPushButton>(manager, "bbExport")->click();
    return TModalScript::ClickIn(manager, "bbClose");
  });
  // The script steps run in this order: the import file chooser, the import selection, the export
  // selection with every vehicle cleared, and then the export file chooser.
  script.Choose(old);
  script.Then([](QDialog& selection) {
    EXPECT_EQ(selection.windowTitle(), "Select Vehicles To Import");
    auto* list = W<QListWidget>(selection, "lstVehicles");
    EXPECT_EQ(list->count(), 1);
    // Each entry in the list is shown as the id, a colon and then the description.
    EXPECT_EQ(list->item(0)->text(), "TRUCK: Old truck");
    return TModalScript::ClickIn(selection, "bbOk");
  });
  script.Then([](QDialog& selection) {
    W<QPushButton>(selection, "bbClearAll")->click();
    return TModalScript::ClickIn(selection, "bbOk");
  });
  script.Choose(empty);
  TManagerForm form;
  app::ExecModal(form);

  // TRUCK and TRUCK1 are already taken in the user library, so the imported TRUCK is renamed
  // TRUCK2.
  const TVLibVehicle* imported = Manager().GetVehicleDetails("TRUCK2");
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->Description(), "Old truck");
  ASSERT_EQ(imported->NumAxles(), 1u);
  EXPECT_EQ(imported->Axle(0).Loading(), 300.0);
  EXPECT_EQ(imported->Axle(0).Wheels(), std::vector<TVLibWheel>{TVLibWheel(600.0, 400.0, 1800.0)});
  TVLibList exported(TVLibStorageType::stUser);
  exported.SetFileName(empty.string());
  exported.Load();
  // An export with no vehicles still writes a file that loads as a library, with a count of 0.
  EXPECT_EQ(exported.VehicleCount(), 0u);
}

TEST_F(VLibDialogsTest, BlankNamesHiddenFieldsAndTheFilter) {
  // A blank name is refused (it could never be chosen or removed again);
  // fields the dialog hides do not stand in the way of OK.
  TVLibVehicle truck = NewUserVehicle("TRUCK");
  truck.SetImpact(ImpactCode::AsNzs3725);
  truck.SetImpactFactor(0.0);  // out of range, but not used by this impact rule
  truck.SetUdlWidth(50.0);     // likewise without a UDL
  TVehicleForm form(truck, true);
  TModalScript script;
  script.Then([](QDialog& vehicle) {
    ExpectUniqueAccelerators(vehicle, "vehicle");
    // A name made only of spaces counts as blank; OK is refused with EmptyVehicleNameMessage,
    // which is answered by the bbOk click queued below.
    Type(vehicle, "edName", "  ");
    EXPECT_EQ(TModalScript::ClickIn(vehicle, "bbOk"), QDialog::Rejected);
    Type(vehicle, "edName", "TIPPER");
    return TModalScript::ClickIn(vehicle, "bbOk");
  });
  script.Click("bbOk");
  // OK is accepted even with the out-of-range impact factor and UDL width set above.
  EXPECT_EQ(app::ExecModal(form), QDialog::Accepted);
  EXPECT_EQ(script.Messages, std::vector<std::string>{EmptyVehicleNameMessage});
  // The form returns its edited copy, which carries the new id.
  EXPECT_EQ(form.Vehicle().Id(), "TIPPER");

  Manager().AddVehicle(NewUserVehicle("ROLLER"));
  TModalScript library;
  library.Then([](QDialog& window) {
    ExpectUniqueAccelerators(window, "library");
    auto* grid = W<QTableWidget>(window, "grdVehicles");
    Focus(window, "ROLLER");
    // A filter that hides the current row moves it to the first row shown, and the sketch follows.
    W<QLineEdit>(window, "edFilter")->setText("A160");
    // ROLLER is hidden by this filter, so the current row must have moved to a row that is still
    // shown.
    EXPECT_FALSE(grid->isRowHidden(grid->currentRow()));
    EXPECT_TRUE(grid->item(grid->currentRow(), 0)->text().startsWith("A160"));
    // The impact label is refilled from the new current row.
    EXPECT_TRUE(W<QLabel>(window, "lblImpact")->text().startsWith("Impact: "));
    // A vehicle added under the filter is shown and current.
    W<QPushButton>(window, "bbAdd")->click();
    // Adding clears the filter, so the new vehicle is both visible and current.
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), "VEHICLE1");
    EXPECT_EQ(W<QLineEdit>(window, "edFilter")->text(), "");
    return TModalScript::ClickIn(window, "bbSelect");
  });
  std::string picked;
  ASSERT_TRUE(SelectLibraryVehicle(nullptr, picked));
  EXPECT_EQ(picked, "VEHICLE1");
  // Select saved the library as Close does.
  TVLibList saved(TVLibStorageType::stUser);
  saved.SetFileName(FUserLibrary);
  saved.Load();
  // FindVehicle returns a non-negative index when the vehicle is found in the reloaded file.
  EXPECT_GE(saved.FindVehicle("VEHICLE1"), 0);
}

}  // namespace
}  // namespace tovrane::test
