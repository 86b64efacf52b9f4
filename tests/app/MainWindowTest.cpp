// The main window: the start-up chain, the first project, the recent files,
// the status colours of the design list, placement on two monitors and the
// close query.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>

#include "AppTestSupport.h"
#include "cli/CliRun.h"
#include "Control.h"
#include "Main.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;
using namespace tovrane::app;

// Each test starts and ends with fresh project, controller and vehicle-library singletons. A
// project opened or a library loaded by one test therefore cannot change what the next test sees.
// THomeTest supplies FFolder and the per-test settings.
class MainWindowTest : public THomeTest {
 protected:
  void SetUp() override {
    THomeTest::SetUp();
    TProject::ResetInstance();
    TController::ResetInstance();
    TVLibManager::ResetInstance();
  }
  // The singletons are reset before THomeTest::TearDown runs, in the reverse order of SetUp, so
  // none of them outlives the base fixture's cleanup.
  void TearDown() override {
    TController::ResetInstance();
    TProject::ResetInstance();
    TVLibManager::ResetInstance();
    THomeTest::TearDown();
  }
  // Because SetUp resets the controller, this returns a controller that is new for each test.
  static TController& C() { return TController::GetInstance(); }

  // Shows the window and runs the start-up chain to its end, the title
  // picture and the statement answered as given.
  static void Start(TMainForm& form, TModalScript& script, const char* statementButton = "bbAccept") {
    // The script answers modal dialogs in the order they open. The first must be the title
    // picture, which is accepted; the second, the statement, gets statementButton. The wait also
    // ends when the window is hidden, so a rejected statement does not use up the full 5000 ms; a
    // timeout makes qWaitFor return false and fails the expectation.
    script.Then([](QDialog& d) {
      EXPECT_EQ(d.objectName(), "frmTitle");
      d.accept();
      return d.result();
    });
    script.Click(statementButton);
    form.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Started() || !form.isVisible(); }, 5000));
  }

  // A project file of three designs: checked, new and to review.
  fs::path ProjectWithStatuses() {
    // A local TProject is used rather than the singleton, so saving this file leaves the
    // controller's project untouched. Design 1 keeps the status a new design is given; only
    // designs 0 and 2 are set.
    TProject project;
    project.New();
    for (const char* name : {"A checked", "B new", "C review"}) project.AddDesign(name);
    project.Design(0).Data().SetStatus(DesignStatus::Checked);
    project.Design(2).Data().SetStatus(DesignStatus::Review);
    // A failed save is recorded as a failure, but the path is still returned so the calling test
    // goes on and reports its own errors.
    const fs::path file = FFolder / "statuses.ppr";
    EXPECT_EQ(project.Save(file), ProjectResult::Ok);
    return file;
  }
};

TEST_F(MainWindowTest, StartupChainOpensTheProjectGivenAfterTheStatement) {
  const fs::path file = ProjectWithStatuses();
  TMainForm form({QString::fromStdString(file.string()), false});
  TModalScript script;
  Start(form, script);
  ASSERT_TRUE(form.Started());
  // Exactly two modal dialogs, title then statement, are opened before the start-up chain
  // completes.
  EXPECT_EQ(script.Names, (std::vector<std::string>{"frmTitle", "frmLiability"}));
  EXPECT_EQ(C().ProjectState(), ProjectState::File);
  // "[*]" is Qt's placeholder for the window-modified marker; it appears in windowTitle() as
  // written.
  EXPECT_EQ(form.windowTitle(), "Tovrane v0.1.0 - statuses.ppr[*]");
  EXPECT_TRUE(TVLibManager::GetInstance().SystemLibraryLoaded());
  EXPECT_TRUE(TVLibManager::GetInstance().UserLibraryLoaded());

  // Status cells: red for review, yellow for new, others as drawn normally.
  auto* grid = form.findChild<QTableWidget*>("grdDesigns");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(1, 2)->background().color(), QColor(255, 255, 112));
  EXPECT_EQ(grid->item(2, 2)->background().color(), QColor(255, 112, 112));
  // A checked design gets no background brush of its own, so it is drawn with the table's normal
  // or alternate row colour.
  EXPECT_EQ(grid->item(0, 2)->background().style(), Qt::NoBrush);
  EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(231, 231, 255));
}

// The form is built without a first project, so only the statement decides the outcome.
TEST_F(MainWindowTest, RejectingTheStatementEndsTheApplication) {
  TMainForm form;
  QSignalSpy ending(&form, &TMainForm::applicationEnding);
  TModalScript script;
  Start(form, script, "bbReject");
  EXPECT_EQ(ending.count(), 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Started());
  // The project stays None and no library is loaded, so both happen only after the statement is
  // accepted.
  EXPECT_EQ(C().ProjectState(), ProjectState::None);
  EXPECT_FALSE(TVLibManager::GetInstance().SystemLibraryLoaded());
}

TEST_F(MainWindowTest, AMissingFirstProjectShowsTheErrorThenANewProject) {
  TMainForm form({QString::fromStdString((FFolder / "gone.ppr").string()), false});
  TModalScript chain;
  // The script's steps are title accepted, statement accepted, then OK on the error box. Messages
  // records the text of each message box in order.
  chain.Then([](QDialog& d) {
    d.accept();
    return d.result();
  });
  chain.Click("bbAccept").Click("bbOk");
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Started(); }, 5000));
  EXPECT_EQ(chain.Messages,
            std::vector<std::string>{"An error occurred while trying to open an existing project. No project was opened."});
  // After the failed open the controller falls back to a new project, which the title shows.
  EXPECT_EQ(C().ProjectState(), ProjectState::New);
  EXPECT_EQ(form.windowTitle(), "Tovrane v0.1.0 - New Project[*]");
}

TEST_F(MainWindowTest, ReopenListShowsNamesInTheProjectFolderAndFullPathsElsewhere) {
  const fs::path projects = FFolder / "projects";
  const fs::path elsewhere = FFolder / "elsewhere";
  fs::create_directories(projects);
  fs::create_directories(elsewhere);
  TProject project;
  project.New();
  ASSERT_EQ(project.Save(projects / "near.ppr"), ProjectResult::Ok);
  TAppSettings& settings = TAppSettings::GetInstance();
  // The trailing "/" makes this folder prefix match near.ppr. That file is then listed by name
  // only, while far.ppr keeps its full path.
  settings.FilingPrefs().ProjectFileLocation = projects.string() + "/";
  // Store puts the newest file at the top, so near.ppr is entry 0 and far.ppr is entry 1.
  settings.MruFiles().Store((elsewhere / "far.ppr").string());
  settings.MruFiles().Store((projects / "near.ppr").string());
  ASSERT_TRUE(settings.Save());

  TMainForm form;
  EXPECT_EQ(form.ReopenEntries(), (QStringList{"near.ppr", QString::fromStdString((elsewhere / "far.ppr").string())}));
  auto* reopen = form.findChild<QMenu*>("mnuReopen");
  EXPECT_TRUE(reopen->isEnabled());

  // A recent file that has gone is reported; the list stays as it was.
  {
    TModalScript script;
    script.Click("bbOk");
    // actReopen1 is far.ppr, which was never created, so it brings up the error box.
    form.findChild<QAction*>("actReopen1")->trigger();
    EXPECT_EQ(script.Messages,
              std::vector<std::string>{"An error occurred while trying to open an existing project. No project was opened."});
  }
  // The failed open leaves both entries in the recent-files list.
  EXPECT_EQ(settings.MruFiles().Count(), 2);
  form.findChild<QAction*>("actReopen0")->trigger();
  EXPECT_EQ(C().ProjectFileName(), (projects / "near.ppr").string());
}

TEST_F(MainWindowTest, PlacementOnTheSecondMonitorIsRestoredAndSaved) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  // This test needs the platform to report two screens; with any other count it stops here.
  ASSERT_EQ(screens.size(), 2) << "the two-screen configuration did not reach the platform";
  TAppSettings& settings = TAppSettings::GetInstance();
  // The fields are Monitor, Left, Top, Width, Height and Maximised. Left and Top are relative to
  // the monitor: monitor 1 begins at x = 1280, so Left 100 places the window at x = 1380.
  settings.MainFormInfo() = {1, 100, 50, 1000, 700, false};
  ASSERT_TRUE(settings.Save());
  {
    TMainForm form;
    EXPECT_EQ(form.pos(), QPoint(1280 + 100, 50));
    EXPECT_EQ(form.size(), QSize(1000, 700));
    // Moving to x = 1580 on monitor 1 should be saved as Left = 1580 - 1280 = 300.
    form.move(1280 + 300, 120);
  }
  // The window's destruction saved where it was.
  TAppSettings::ResetInstance();
  TAppSettings& saved = TAppSettings::GetInstance();
  saved.Load();
  EXPECT_EQ(std::tie(saved.MainFormInfo().Monitor, saved.MainFormInfo().Left, saved.MainFormInfo().Top),
            std::make_tuple(1, 300, 120));

  // A monitor that no longer exists: centred on the first one.
  saved.MainFormInfo() = {4, 100, 50, 1000, 700, false};
  ASSERT_TRUE(saved.Save());
  TMainForm form;
  EXPECT_EQ(form.pos(), QPoint((1280 - 1000) / 2, (720 - 700) / 2));
}

TEST_F(MainWindowTest, TheSpecsButtonOpensTheInstallationSpecificationsAsTheMenuDoes) {
  TMainForm form;
  TModalScript script;
  Start(form, script);
  auto* button = form.findChild<QAction*>("tbSpecs");
  auto* menu = form.findChild<QAction*>("actToolsInstallations");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Installation specifications");
  // Both the toolbar action and the menu action must open the same dialog. SCOPED_TRACE names the
  // action in any failure.
  for (QAction* action : {button, menu}) {
    SCOPED_TRACE(action->objectName().toStdString());
    EXPECT_TRUE(action->isEnabled());
    TModalScript specs;
    specs.Click("bbCancel");
    action->trigger();
    // The dialog opens after the click's own event has finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !specs.Names.empty(); }, 2000));
    EXPECT_EQ(specs.Names, std::vector<std::string>{"frmInstSpecs"});
  }
  // Disabled with its menu entry.
  menu->setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
}

TEST_F(MainWindowTest, APlacementSavedAtAnotherScaleIsRestoredWithinTheScreen) {
  // Monitors 1280 x 720 and, right of it, 1920 x 1080. A placement saved at
  // another display scale may lie past the edges: the window is moved back
  // inside its monitor, and shrunk where it cannot fit.
  struct TCase {
    TIniSettingsFormInfo Stored;
    QRect Expected;
  };
  // Case 1: 600 + 1000 overruns 1280, so Left becomes 280 and Top becomes 720 - 700 = 20. Case 2:
  // 1600 x 1000 cannot fit, so the window is shrunk to the whole 1280 x 720 screen at its origin.
  // Case 3: on monitor 1, 1500 + 1000 overruns 1920, so x = 1280 + 920 = 2200 and y = 1080 - 700 =
  // 380.
  const TCase cases[] = {
      {{0, 600, 300, 1000, 700, false}, QRect(1280 - 1000, 720 - 700, 1000, 700)},
      {{0, 100, 50, 1600, 1000, false}, QRect(0, 0, 1280, 720)},
      {{1, 1500, 900, 1000, 700, false}, QRect(1280 + 1920 - 1000, 1080 - 700, 1000, 700)},
  };
  for (const TCase& c : cases) {
    // Each case has a different Left (600, 100, 1500), so Left tells the cases apart in failure
    // messages.
    SCOPED_TRACE(c.Stored.Left);
    TAppSettings& settings = TAppSettings::GetInstance();
    settings.MainFormInfo() = c.Stored;
    ASSERT_TRUE(settings.Save());
    // Each case builds a new form, so the constructor reads the placement just saved.
    TMainForm form;
    EXPECT_EQ(QRect(form.pos(), form.size()), c.Expected);
  }
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesCanBeCancelled) {
  TMainForm form;
  TModalScript script;
  Start(form, script);
  ASSERT_EQ(C().ProjectState(), ProjectState::New);
  // Marking the project modified makes close() ask before the window goes.
  C().SetProjectModified();
  // Cancel on the query must leave the window open and keep both the modified flag and the project
  // state.
  script.Click("bbCancel");
  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(C().ProjectModified());
  EXPECT_EQ(C().ProjectState(), ProjectState::New);
  // No closes the window without saving.
  script.Click("bbNo");
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindowTest, AProjectFileDroppedOnTheWindowOpens) {
  const fs::path file = ProjectWithStatuses();
  TMainForm form;
  TModalScript script;
  Start(form, script);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  // A real drag delivers the drop only if the enter event was accepted, so acceptance of the .ppr
  // URL is checked before the drop is sent.
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  // The open may run after the drop event returns, so the test waits up to 2000 ms for the project
  // state to change.
  EXPECT_TRUE(QTest::qWaitFor([] { return C().ProjectState() == ProjectState::File; }, 2000));
  EXPECT_EQ(C().ProjectFileName(), file.string());
}

TEST_F(MainWindowTest, TheProgramMakesAPictureOfItsWindowOnTheSample) {
  const fs::path picture = FFolder / "main window.png";
  // The picture path contains a space, so both the path and the sample path are wrapped in single
  // quotes for the program's argument list.
  const TRun run = RunProgram("tovrane", "--screenshot '" + picture.string() + "' '" TOVRANE_SOURCE_DIR
                                         "/resources/examples/Sample.ppr'");
  ASSERT_EQ(run.status, 0) << run.Both();
  const QImage image(QString::fromStdString(picture.string()));
  EXPECT_EQ(image.size(), QSize(884, 662));
  // The sample's last design is new: its status cell is yellow.
  int yellow = 0;
  for (int y = 0; y < image.height(); ++y) {
    // Only the right half of the picture is scanned, where the status column lies. Each matching
    // pixel adds the comparison's bool, 0 or 1, to the count.
    for (int x = image.width() / 2; x < image.width(); ++x) yellow += image.pixelColor(x, y) == QColor(255, 255, 112);
  }
  EXPECT_GT(yellow, 100);
  // The header strip ends in the program's blue at the window's right edge.
  bool header = false;
  for (int y = 0; y < image.height() && !header; ++y) {
    const QColor c = image.pixelColor(image.width() - 2, y);
    // Each channel may differ from (89, 139, 188) by up to 7, so small rendering differences still
    // count as the header colour.
    header = std::abs(c.red() - 89) < 8 && std::abs(c.green() - 139) < 8 && std::abs(c.blue() - 188) < 8;
  }
  EXPECT_TRUE(header);

  // A screenshot path inside a folder that does not exist must fail with exit status 1 and a
  // message on standard error.
  const TRun bad = RunProgram("tovrane", "--screenshot '" + (FFolder / "no/such/folder/x.png").string() + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("the picture could not be written"), std::string::npos) << bad.err;

  // A project that cannot be opened: the error on standard error, exit 1.
  const TRun missing =
      RunProgram("tovrane", "--screenshot '" + picture.string() + "' '" + (FFolder / "gone.ppr").string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("No project was opened."), std::string::npos) << missing.err;
}

TEST_F(MainWindowTest, DesignListColumnsFillTheListAfterAResize) {
  TMainForm form;
  TModalScript script;
  Start(form, script);
  for (const QSize size : {QSize(900, 700), QSize(1200, 700)}) {
    form.resize(size);
    // Processing events lets the resize and layout reach the grid before its column widths are
    // read.
    QCoreApplication::processEvents();
    auto* grid = form.findChild<QTableWidget*>("grdDesigns");
    const int used = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
    // DesignColumnWidths is given the grid width, the scroll bar's width hint, the frame width and
    // the current status width. The three columns together must add up to what it returns.
    const auto expected = DesignColumnWidths(grid->width(), grid->verticalScrollBar()->sizeHint().width(),
                                             grid->frameWidth(), grid->columnWidth(2));
    EXPECT_EQ(used, expected.Name + expected.Summary + expected.Status);
    // At least 75 pixels, and room for the longest status whole.
    EXPECT_GE(grid->columnWidth(2), 75);
    EXPECT_GT(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance("overstressed"));
    // The three columns together must not be wider than the viewport, so the list gets no
    // horizontal overflow.
    EXPECT_LE(used, grid->viewport()->width());
  }
}

}  // namespace
}  // namespace tovrane::test
