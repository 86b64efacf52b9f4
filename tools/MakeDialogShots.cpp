// Pictures of the small dialogs and the message box for the documentation:
// each window is shown on the current display (run it under xvfb-run),
// grabbed and written as PNG into the folder given.
//   make-dialog-shots docs/screenshots
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <functional>

#include "AppStyle.h"
#include "Control.h"
#include "Design.h"
#include "DrawUDV.h"
#include "PassingLoadDialog.h"
#include "PavementLoadDialog.h"
#include "PointLoadDialog.h"
#include "PressureLoadDialog.h"
#include "RailwayLoadDialog.h"
#include "SurchargeLoadDialog.h"
#include "ConstructionProject.h"
#include "DetailsDialog.h"
#include "FillTableDialog.h"
#include "ScheduleDialogs.h"
#include "ScheduleWindow.h"
#include "network/ScheduleEdits.h"
#include "network/ScheduleTable.h"
#include <QTableView>
#include "GraphDialog.h"
#include "PrintPreview.h"
#include "ProjectSettings.h"
#include "TestSheet.h"
#include "VLibCategoriesForm.h"
#include "VLibLibraryForm.h"
#include "VLibVehicleForm.h"
#include "VLibWheelForm.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"
#include <QPainter>
#include "rules/InstallationPageRules.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "SmallDialogs.h"
#include "model/Project.h"

using namespace tovrane;
using namespace tovrane::app;

namespace {

bool Shoot(QWidget& window, const QDir& folder, const QString& name) {
  window.show();
  QTest::qWait(150);
  const bool ok = window.grab().save(folder.filePath(name + ".png"));
  window.hide();
  std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(folder.filePath(name + ".png")));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Runs before the usage check, so it is called even when the arguments are wrong.
  PrepareApplication();
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-dialog-shots FOLDER\n");
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  // mkpath(".") creates the output folder and any missing parents. It is harmless when the folder
  // exists.
  folder.mkpath(QStringLiteral("."));
  // Each result is combined with &=, so one failed save does not stop later shots but still makes
  // the program exit with 1.
  bool ok = true;

  TfrmAbout about;
  ok &= Shoot(about, folder, "about");
  TfrmLiability statement(TfrmLiability::lmAcceptReject);
  ok &= Shoot(statement, folder, "liability");

  // Each entry holds the icon kind, the buttons, the PNG file name and the message text.
  const std::tuple<TMessageBoxKind, TMessageButtons, const char*, const char*> boxes[] = {
      {TMessageBoxKind::Warning, mbOK, "message-warning",
       "The project file was repaired while it was read: 2 designs were marked for review."},
      {TMessageBoxKind::Error, mbOK, "message-error",
       "An error occurred while trying to save the current project. The project was not saved."},
      {TMessageBoxKind::Information, mbOK, "message-information", "A design with this name already exists. Try again."},
      {TMessageBoxKind::Confirm, mbYes | mbNo | mbCancel, "message-confirm",
       "The project \"Stormwater upgrade.ppr\" has been modified. Do you want to save the changes?"},
  };
  for (const auto& [kind, buttons, name, text] : boxes) {
    TMessageForm box(QString::fromUtf8(text), kind, buttons, mbNone, 0);
    ok &= Shoot(box, folder, name);
  }

  TfrmRecValue prompt;
  prompt.SetMessage(QStringLiteral(
      "The barrel spacing entered (150 mm) is less than the minimum recommended barrel spacing of 228 mm."));
  prompt.SetChoice1(QStringLiteral("&Keep barrel spacing of 150 mm."));
  prompt.SetChoice2(QStringLiteral("&Adopt minimum recommended barrel spacing of 228 mm."));
  // The second choice, adopting the recommended spacing, is made the default.
  prompt.SetDefaultChoice(2);
  prompt.SetHelpId(1510);
  ok &= Shoot(prompt, folder, "recommended-value");

  TProject project;
  project.New();
  TDesignNameForm name(project);
  name.SetNewName(QStringLiteral("Design 1"));
  ok &= Shoot(name, folder, "design-name");
  TfrmPreferences preferences;
  ok &= Shoot(preferences, folder, "preferences");
  TfrmExportOpt exportOptions(QStringLiteral("Culvert A"));
  ok &= Shoot(exportOptions, folder, "export-options");
  TfrmTitle title;
  ok &= Shoot(title, folder, "title");
  // The design dialog's first two pages on the sample's road culvert.
  {
    TProject sample;
    // Open is treated as successful only when it returns 0. A project without designs is skipped
    // too, because Design(0) is used.
    if (sample.Open(TOVRANE_SOURCE_DIR "/resources/examples/Sample.ppr") == 0 && sample.NumDesigns() > 0) {
      tovrane::editor::TfrmDesign design;
      design.SetDesign(sample.Design(0));
      ok &= Shoot(design, folder, "design-page1");
      design.show();
      // After the dialog moves on a page, it is already shown, so it is grabbed directly instead
      // of through Shoot. No status line is printed for these page shots.
      design.BackNextClick(true);
      QTest::qWait(150);
      ok &= design.grab().save(folder.filePath("design-page2.png"));
      design.hide();
    }
    // Several barrels (page 1) and a negative projection (page 2).
    if (sample.NumDesigns() > 0) {
      TDesign barrels = sample.Design(0);
      // The design is modified before it is handed to a new dialog, so page 1 is built with three
      // barrels from the start.
      barrels.Data().SetMultipleBarrels(true);
      barrels.Data().SetNumberOfBarrels(3);
      tovrane::editor::TfrmDesign design;
      design.SetDesign(barrels);
      ok &= Shoot(design, folder, "design-page1-barrels");
      TDesign negative = sample.Design(0);
      negative.Data().SetInstallationCondition(5);
      tovrane::editor::TfrmDesign second;
      second.SetDesign(negative);
      second.show();
      second.BackNextClick(true);
      QTest::qWait(150);
      ok &= second.grab().save(folder.filePath("design-page2-negative.png"));
      second.hide();
    } else {
      ok = false;
    }
  }
  // The load property dialogs.
  {
    TProject defaults;
    defaults.New();
    // The first standard vehicle is the fallback when none has passing properties.
    TStandardVehicle passing = defaults.StandardVehicles().front();
    for (const TStandardVehicle& v : defaults.StandardVehicles()) {
      if (HasPassingProperties(v.Id())) {
        passing = v;
        break;
      }
    }
    passing.SetPassing(true);
    tovrane::editor::TfrmEditPassing passingForm(passing);
    ok &= Shoot(passingForm, folder, "load-passing");
    TRailwayVehicle railway = defaults.RailwayVehicle(4);
    railway.SetDualTracks(true);
    tovrane::editor::TfrmEditRailwayLoad railwayForm(railway);
    ok &= Shoot(railwayForm, folder, "load-railway");
    tovrane::editor::TfrmEditFlexiblePavementLoad pavementForm(defaults.Settings().Data().FlexiblePavementLoad());
    ok &= Shoot(pavementForm, folder, "load-pavement");
    tovrane::editor::TfrmEditPointLoad pointForm(defaults.Settings().Data().PointLoad());
    ok &= Shoot(pointForm, folder, "load-point");
    tovrane::editor::TfrmEditUniformSurchargeLoad surchargeForm(defaults.Settings().Data().UniformSurchargeLoad());
    ok &= Shoot(surchargeForm, folder, "load-surcharge");
    tovrane::editor::TfrmEditInternalPressureLoad pressureForm(
        1, 1200, defaults.Settings().Data().GravityPipelinePressureLoad());
    ok &= Shoot(pressureForm, folder, "load-pressure");
  }
  // The vehicle library: the window, a vehicle with its wheel layout, a wheel.
  {
    TVLibManager& library = TVLibManager::GetInstance();
    library.LoadSystemLibrary();
    TVLibVehicle crane = NewUserVehicle("CRANE50");
    crane.SetDescription("50 t mobile crane on four axles");
    // A new user vehicle already has axle 0 with a wheel, which is replaced here. The loop adds
    // three more axles, so the crane ends up with four axles at spacings 1650, 2700 and 1650.
    crane.Axle(0).Wheel(0) = TVLibWheel(600.0, 300.0, 2200.0);
    for (double spacing : {1650.0, 2700.0, 1650.0}) {
      TVLibAxle& axle = crane.AddAxle(spacing, 120.0);
      axle.AddWheel(600.0, 300.0, 2200.0);
    }
    // The crane is added to the library before the library window is built, so the window's list
    // includes it.
    library.AddVehicle(crane);
    tovrane::editor::TLibraryForm window(false);
    ok &= Shoot(window, folder, "library");
    tovrane::editor::TVehicleForm vehicle(crane, true);
    ok &= Shoot(vehicle, folder, "library-vehicle");
    tovrane::editor::TWheelForm wheel(crane.Axle(0).Wheel(0), true);
    ok &= Shoot(wheel, folder, "library-wheel");
    tovrane::editor::TCategoriesForm categories;
    ok &= Shoot(categories, folder, "library-categories");

    // The wheel layout of every delivered vehicle on one sheet.
    std::vector<const TVLibVehicle*> vehicles;
    // Internal vehicles without axles are left off the sheet, while every system vehicle is
    // included.
    for (const TVLibVehicle& v : library.InternalList().Vehicles()) {
      if (v.NumAxles() > 0) vehicles.push_back(&v);
    }
    for (const TVLibVehicle& v : library.SystemList().Vehicles()) vehicles.push_back(&v);
    const int columns = 4, cellWidth = 300, cellHeight = 170;
    // Rounds up so a partly filled last row still gets space. For example, 9 vehicles give (9 + 3)
    // / 4 = 3 rows.
    const int rows = static_cast<int>((vehicles.size() + columns - 1) / columns);
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
      const QRect cell(static_cast<int>(i % columns) * cellWidth, static_cast<int>(i / columns) * cellHeight, cellWidth,
                       cellHeight);
      // The top 20 px of each cell are kept free for the vehicle id drawn below, with 4 px margins
      // on the other sides.
      TUdvDiagram::Draw(painter, cell.adjusted(4, 20, -4, -4), vehicles[i], -1, -1);
      painter.setPen(Qt::black);
      painter.drawText(cell.adjusted(6, 2, -6, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(vehicles[i]->Id()));
      painter.setPen(QColor(200, 200, 200));
      // The frame is shrunk by 1 px so its right and bottom edges stay inside the cell rather than
      // on the next one.
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter.end();
    ok &= sheet.save(folder.filePath("vehicles-contact-sheet.png"));

    // The in-service loads page of the sample's road culvert, analysed.
    TProject sample;
    if (sample.Open(TOVRANE_SOURCE_DIR "/resources/examples/Sample.ppr") == 0 && sample.NumDesigns() > 0) {
      tovrane::editor::TfrmDesign design;
      design.SetDesign(sample.Design(0));
      design.show();
      design.BackNextClick(true);
      // Two clicks go from page 1 to page 3; each later click moves one page further.
      design.BackNextClick(true);
      QTest::qWait(150);
      ok &= design.grab().save(folder.filePath("design-page3.png"));
      design.BackNextClick(true);
      QTest::qWait(150);
      ok &= design.grab().save(folder.filePath("design-page4.png"));
      design.BackNextClick(true);
      QTest::qWait(150);
      ok &= design.grab().save(folder.filePath("design-page5.png"));
      design.hide();
      // The in-service loads page of a variant of the culvert.
      const auto shootPage3 = [&](const TDesign& variant, const char* shotName) {
        tovrane::editor::TfrmDesign dialog;
        dialog.SetDesign(variant);
        dialog.show();
        dialog.BackNextClick(true);
        dialog.BackNextClick(true);
        QTest::qWait(150);
        ok &= dialog.grab().save(folder.filePath(shotName));
        dialog.hide();
      };
      // A pressure pipe: the other loads list with its six rows.
      TDesign pressure = sample.Design(0);
      pressure.Data().SetPipeApplication(PipeApplicationCode::Pressure);
      shootPage3(pressure, "design-page3-pressure.png");
      // No traffic load ticked: the page says so.
      TDesign earthOnly = sample.Design(0);
      // Every standard and other vehicle, the railway load and the point load are switched off,
      // leaving only earth loads considered.
      for (std::size_t i = 0; i < earthOnly.NumStandardVehicles(); ++i) earthOnly.StandardVehicle(i).SetConsider(false);
      for (std::size_t i = 0; i < earthOnly.NumOtherVehicles(); ++i) earthOnly.OtherVehicle(i).SetConsider(false);
      earthOnly.Data().RailwayLoad().SetConsider(false);
      earthOnly.Data().PointLoad().SetConsider(false);
      shootPage3(earthOnly, "design-page3-no-traffic.png");
      // An analysis that fails (a vehicle the libraries lack): the construction
      // and results pages name no class of an earlier run.
      {
        TDesign failing = sample.Design(0);
        TVLibVehicle missing;
        missing.SetId("NOSUCH");
        missing.SetDescription("A vehicle the libraries do not have");
        missing.SetImpact(1);
        // A negative result means the vehicle was not added, and the failed-analysis shots are
        // then skipped.
        if (TProject::GetInstance().AddOtherVehicle(missing, failing) >= 0) {
          failing.OtherVehicle(failing.NumOtherVehicles() - 1).SetConsider(true);
          // While this scope object lives, the callback answers a dialog with Accepted. This lets
          // page changes that raise a modal dialog continue without input.
          tovrane::app::TModalAnswererScope answer([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
          tovrane::editor::TfrmDesign dialog;
          dialog.SetDesign(failing);
          dialog.show();
          // The loop runs three times and moves from page 1 to page 4.
          for (int page = 2; page <= 4; ++page) dialog.BackNextClick(true);
          QTest::qWait(150);
          ok &= dialog.grab().save(folder.filePath("design-page4-failed.png"));
          dialog.BackNextClick(true);
          QTest::qWait(150);
          ok &= dialog.grab().save(folder.filePath("design-page5-failed.png"));
          dialog.hide();
        }
      }
    }
  }
  // The project settings dialog, each tab, on a new project's settings with
  // one construction vehicle.
  {
    // The shared project is reset first, so the settings taken from it are a new project's
    // defaults.
    TProject::GetInstance().New();
    TProjectSettings settings = TProject::GetInstance().Settings();
    // The dozer is added only if the library knows it. Otherwise the construction tab shows no
    // vehicle.
    if (const TVLibVehicle* dozer = TVLibManager::GetInstance().GetVehicleDetails("DOZER18T")) {
      TProject::GetInstance().AddConstructionVehicle(*dozer, settings);
    }
    tovrane::editor::TfrmProjectSettings dialog;
    dialog.SetSettings(settings);
    dialog.show();
    const char* names[] = {"settings-pipe", "settings-earth", "settings-inservice", "settings-construction",
                           "settings-other"};
    // Each index selects both the tab and the file name from names, which has exactly five
    // entries.
    for (int tab = 0; tab < 5; ++tab) {
      dialog.SetPage(tab);
      QTest::qWait(150);
      ok &= dialog.grab().save(folder.filePath(QString::fromLatin1(names[tab]) + ".png"));
    }
    dialog.hide();
  }
  // Printing: the options, the progress windows and the preview of a two-page sheet.
  {
    TfrmPrintOpt options(QStringLiteral("Culvert A"), JointTypeCode::RubberRingJoint, false);
    ok &= Shoot(options, folder, "print-options");
    TfrmPrint status(QStringLiteral("Stormwater upgrade.ppr"), QStringLiteral("Office-Laser"));
    // The status is set before showing, so the grabbed window already shows progress text.
    status.UpdateStatus(1, 2);
    ok &= Shoot(status, folder, "print-status");
    TfrmPdfSave pdf;
    pdf.UpdateStatus(1, 2);
    ok &= Shoot(pdf, folder, "pdf-status");
    TQxPreviewEvents events;
    // The preview gets one sheet, always active, drawn by the test sheet.
    events.NumberOfSheets = [] { return 1; };
    events.SheetIsActive = [](int) { return true; };
    events.SheetDrawer = [](int, const TPageDevice& device) -> std::unique_ptr<TQxSheetDrawer> {
      return std::make_unique<tovrane::test::TTestSheet>(device, 2);
    };
    tovrane::print::TQxPreviewSettings settings;
    settings.EnablePdf = true;
    settings.PrintTitle = QStringLiteral("Tovrane - Culvert A");
    settings.ViewFit = TViewFit::vfPage;
    tovrane::print::TQxPrintPreviewForm preview(settings, events);
    preview.show();
    // The size is set after showing, and the page fit is applied again after a short wait so it
    // uses the final window size.
    preview.setGeometry(0, 0, 1000, 760);
    QTest::qWait(100);
    preview.SetViewFit(TViewFit::vfPage);
    QTest::qWait(150);
    ok &= preview.grab().save(folder.filePath("print-preview.png"));
    preview.hide();
  }
  // The construction load graph of the sample culvert's dozer.
  {
    const QString file = folder.filePath(QStringLiteral("construction-shot.ppr"));
    TProject construction;
    // Printing as the program has it (the shot shows the button enabled).
    TController::GetInstance().SetPrintPreview(
        [](QWidget*, const QString&, TViewFit fit, const TQxPreviewEvents&) { return fit; });
    // The construction project is written into the output folder, opened from there and removed
    // after the shots whether or not they worked.
    if (tovrane::test::WriteConstructionProject(file.toStdString()) && construction.Open(file.toStdString()) == 0) {
      tovrane::editor::TfrmGraph graph(construction.Design(0), 0);
      ok &= Shoot(graph, folder, "graph-dialog");
      // The calculation details of its first road vehicle.
      tovrane::editor::TfrmShowDetails details(construction.Design(0));
      details.SelectEntry(1);
      ok &= Shoot(details, folder, "details-dialog");
      // The fill-height table of the culvert, from the least height of fill it takes (0.1 m,
      // below the 0.15 m recommended: marked).
      tovrane::editor::TfrmFillTable table(construction.Design(0));
      // The starting height is set before the shot so the table is shown from 0.1 m.
      table.findChild<QDoubleSpinBox*>(QStringLiteral("edtFrom"))->setValue(0.1);
      ok &= Shoot(table, folder, "fill-height-table");
    }
    // The installation specifications with type U chosen (its note shown).
    TfrmInstSpecs specs(1, true);
    specs.findChild<QComboBox*>(QStringLiteral("cobSupportType"))->setCurrentIndex(0);
    ok &= Shoot(specs, folder, "installation-specifications");
    QFile::remove(file);
  }
  // The example network scheduled with the sample project's culvert, a deep pipe selected.
  if (TProject::GetInstance().Open(TOVRANE_SOURCE_DIR "/resources/examples/Sample.ppr") == 0) {
    tovrane::editor::TfrmSchedule schedule(QStringLiteral(TOVRANE_SOURCE_DIR "/resources/examples/StreetNetwork.xml"));
    schedule.show();
    // Scheduling runs while the window is open. The run waits up to 60 s for it to finish and
    // counts a timeout as a failure.
    if (QTest::qWaitFor([&] { return !schedule.Busy(); }, 60000)) {
      schedule.findChild<QTableView*>(QStringLiteral("grdPipes"))->selectRow(3);
      ok &= Shoot(schedule, folder, "pipe-network-schedule");
      // The zone along the street asked for, then the pipes beside it scheduled with the embankment outlet.
      const TScheduleZone street{"Main St", "Embankment outlet", {}, "Main St", 6.0};
      {
        // These dialogs are parented to the schedule window and destroyed when this block ends,
        // before the setup is changed.
        tovrane::editor::TfrmScheduleZone zone(true, ScheduleTemplateNames(TProject::GetInstance()),
                                               *schedule.Network(), street, &schedule);
        ok &= Shoot(zone, folder, "schedule-zone-dialog");
        tovrane::editor::TfrmPipeChoice choice(QStringLiteral("SW8"), {1050, 1200, 1350}, {}, &schedule);
        ok &= Shoot(choice, folder, "schedule-material-dialog");
        tovrane::editor::TfrmKeepSchedule keep(TProject::GetInstance(), QStringLiteral("StreetNetwork"), &schedule);
        ok &= Shoot(keep, folder, "schedule-keep-dialog");
        tovrane::editor::TfrmLongSection section(*schedule.CurrentSchedule(), {}, &schedule);
        ok &= Shoot(section, folder, "long-section-dialog");
      }
      // Applying the setup with the street zone starts scheduling again, so the code waits a
      // second time. It also needs a current schedule before the row can be selected.
      schedule.ApplySetup(WithRoadZone(schedule.Setup(), street));
      if (QTest::qWaitFor([&] { return !schedule.Busy(); }, 60000) && schedule.CurrentSchedule() != nullptr) {
        schedule.findChild<QTableView*>(QStringLiteral("grdPipes"))->selectRow(4);
        ok &= Shoot(schedule, folder, "pipe-network-schedule-zones");
      } else {
        ok = false;
      }
    } else {
      ok = false;
    }
  }
  THelpWindow help;
  // The help window is opened at a topic id before the shot.
  help.ShowTopic(1060);
  ok &= Shoot(help, folder, "help");
  // Exit code 0 means every shot was written and 1 means at least one failed. The usage error
  // returned 2 earlier.
  return ok ? 0 : 1;
}
