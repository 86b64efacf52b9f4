// The pipe network schedule window: a network read on its worker and shown
// row by row with the core's texts and colours, sorted and filtered, the
// totals, the profile of the pipe selected, a choice scheduling again, a
// reading cancelled, the CSV and the printed schedule, pipes added as
// designs, and the menu command that opens it.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QUndoStack>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>

#include "../app/AppTestSupport.h"
#include "../cli/CliRun.h"
#include "RoadNetworkXml.h"
#include "AppSettings.h"
#include "Control.h"
#include "CoverProfile.h"
#include "FillHeightChart.h"
#include "EditorTestSupport.h"
#include "Main.h"
#include "ScheduleWindow.h"
#include "network/NetworkFile.h"
#include "network/ScheduleTable.h"
#include "network/StoredSchedules.h"
#include "util/Format.h"
#include "util/Sha256.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;
using editor::TfrmSchedule;

const QString Street = QStringLiteral(TOVRANE_TEST_DATA_DIR "/core/data/network/street.xml");

class ScheduleWindowTest : public TWindowStateTest {
 protected:
  void SetUp() override {
    TWindowStateTest::SetUp();
    ASSERT_EQ(TProject::GetInstance().Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
  }
  static bool Finished(const TfrmSchedule& window) {
    return QTest::qWaitFor([&] { return !window.Busy(); }, 30000);
  }
  static QString Cell(QTableView* view, int row, EScheduleColumn column) {
    return view->model()->index(row, static_cast<int>(column)).data().toString();
  }
  static std::vector<std::string> Names(QTableView* view) {
    std::vector<std::string> names;
    for (int r = 0; r < view->model()->rowCount(); ++r) names.push_back(Cell(view, r, EScheduleColumn::Pipe).toStdString());
    return names;
  }
};

TEST_F(ScheduleWindowTest, ANetworkScheduledShownSortedFilteredAndProfiled) {
  TfrmSchedule window(Street);
  window.show();
  ASSERT_TRUE(Finished(window));
  const TSchedule* schedule = window.CurrentSchedule();
  ASSERT_NE(schedule, nullptr);
  // The same schedule as the core gives for the first checked design.
  auto* templ = W<QComboBox>(window, "cobTemplate");
  const std::vector<std::string> templates = ScheduleTemplateNames(TProject::GetInstance());
  ASSERT_EQ(templ->count(), static_cast<int>(templates.size()));
  const TDesign& design = TProject::GetInstance().Design(TProject::GetInstance().FindDesign(templ->currentText().toStdString()));
  const TSchedule expected = ComputeSchedule(ReadNetworkFile(Street.toStdString()), design, "");
  EXPECT_EQ(ScheduleCsv(*schedule), ScheduleCsv(expected));

  auto* grid = W<QTableView>(window, "grdPipes");
  ASSERT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"P1", "P 2 (branch)", "007", "P4"}));  // file order
  EXPECT_EQ(Cell(grid, 0, EScheduleColumn::Class), QString::fromStdString(ScheduleClassText(expected.Rows[0])));
  EXPECT_EQ(Cell(grid, 0, EScheduleColumn::NominalDiameter), "600");
  EXPECT_EQ(Cell(grid, 0, EScheduleColumn::Cover), "2.54 - 4.04");
  // Coloured by class; a pipe not scheduled in its own colour, its reason in the notes.
  const auto background = [&](int row) { return grid->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color(); };
  EXPECT_EQ(background(0), ScheduleRowColour(expected.Rows[0]));
  EXPECT_EQ(background(1), QColor(205, 215, 240));
  EXPECT_NE(background(0), background(1));
  EXPECT_TRUE(Cell(grid, 2, EScheduleColumn::Notes).startsWith("not scheduled: no invert level"));
  EXPECT_EQ(W<QLabel>(window, "lblCount")->text(), "4 pipes; 3 without a class");

  // Sorting by class puts the pipe with a class first; again, last.
  grid->sortByColumn(static_cast<int>(EScheduleColumn::Class), Qt::AscendingOrder);
  EXPECT_EQ(Names(grid).front(), "P1");
  grid->sortByColumn(static_cast<int>(EScheduleColumn::Class), Qt::DescendingOrder);
  EXPECT_EQ(Names(grid).back(), "P1");
  // The filter.
  QTest::keyClicks(W<QLineEdit>(window, "edtFilter"), "dn 600");
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"P1"}));
  EXPECT_EQ(W<QLabel>(window, "lblCount")->text(), "1 of 4 pipes; 3 without a class");
  W<QLineEdit>(window, "edtFilter")->setText("class none");
  EXPECT_EQ(grid->model()->rowCount(), 3);
  W<QLineEdit>(window, "edtFilter")->clear();

  // The totals: one line, DN 600 of P1's class, its laid length.
  auto* totals = W<QTableWidget>(window, "grdTotals");
  ASSERT_EQ(totals->rowCount(), 1);
  EXPECT_EQ(totals->item(0, 2)->text(), "600");
  EXPECT_EQ(totals->item(0, 3)->text(), QString::number(PipeClassOfCode(expected.Rows[0].PipeLoadClass)));
  EXPECT_EQ(totals->item(0, 6)->text(), QString::asprintf("%.2f", expected.Rows[0].LaidLength));

  // Selecting P1 shows its profile: the cover drawn black over the band of its class.
  const std::vector<std::string> sorted = Names(grid);
  const int p1 = static_cast<int>(std::find(sorted.begin(), sorted.end(), "P1") - sorted.begin());
  grid->selectRow(p1);
  auto* profile = W<QWidget>(window, "imgProfile");
  QApplication::processEvents();
  const QImage picture = profile->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  int classPixels = 0;
  const QColor classColour = ScheduleRowColour(expected.Rows[0]);
  for (int y = 0; y < picture.height(); y += 2) {
    for (int x = 0; x < picture.width(); x += 2) classPixels += picture.pixelColor(x, y) == classColour ? 1 : 0;
  }
  EXPECT_GT(classPixels, 100);
  EXPECT_TRUE(W<QPushButton>(window, "bbAddDesigns")->isEnabled());
}

TEST_F(ScheduleWindowTest, AChoiceSchedulesAgainAndAReadingIsCancelled) {
  TfrmSchedule window(Street);
  ASSERT_TRUE(Finished(window));
  auto* templ = W<QComboBox>(window, "cobTemplate");
  ASSERT_GE(templ->count(), 2) << "the sample project has several checked designs";
  const std::string first = window.CurrentSchedule()->Template;
  templ->setCurrentIndex(templ->currentIndex() == 0 ? 1 : 0);
  // Nothing is exported or printed from the schedule of the template before.
  EXPECT_EQ(window.CurrentSchedule(), nullptr);
  EXPECT_FALSE(W<QPushButton>(window, "bbExportCsv")->isEnabled());
  ASSERT_TRUE(Finished(window));
  ASSERT_NE(window.CurrentSchedule(), nullptr);
  EXPECT_EQ(window.CurrentSchedule()->Template, templ->currentText().toStdString());
  EXPECT_NE(window.CurrentSchedule()->Template, first);
  // One surface, one network: nothing to choose there.
  EXPECT_FALSE(W<QComboBox>(window, "cobSurface")->isEnabled());
  EXPECT_EQ(W<QComboBox>(window, "cobSurface")->currentText(), "EG");
  EXPECT_FALSE(W<QComboBox>(window, "cobNetwork")->isEnabled());

  // Cancelled at once: the window says so and offers nothing from it.
  TfrmSchedule cancelled(Street);
  W<QPushButton>(cancelled, "bbCancel")->click();
  ASSERT_TRUE(Finished(cancelled));
  if (cancelled.CurrentSchedule() == nullptr) {  // (unless the small file was read first)
    EXPECT_TRUE(W<QLabel>(cancelled, "lblStatus")->text().contains("cancelled")) << W<QLabel>(cancelled, "lblStatus")->text().toStdString();
    EXPECT_FALSE(W<QPushButton>(cancelled, "bbPrint")->isEnabled());
  }

  // A file that is not a network: the reason, and nothing to print.
  const fs::path bad = FFolder / "bad.xml";
  WriteFile(bad, "<LandXML><Surfaces/></LandXML>");
  TfrmSchedule refused(QString::fromStdString(bad.string()));
  ASSERT_TRUE(Finished(refused));
  EXPECT_EQ(refused.CurrentSchedule(), nullptr);
  EXPECT_EQ(W<QLabel>(refused, "lblStatus")->text(),
            "The network file cannot be read: the file holds no pipe network (PipeNetworks/PipeNetwork).");
}

TEST_F(ScheduleWindowTest, SeveralNetworksAndSurfacesAreChosenBetween) {
  // Two networks of one pipe each (DN 600 and DN 900, rims at 101 m, inverts
  // 99 and 98.8 m) under two flat surfaces, at 101 m ("EG") and 102 m ("FG").
  const auto network = [](const char* name, const char* pipe, int diameter) {
    return std::string("<PipeNetwork name=\"") + name + "\"><Structs><Struct name=\"A\" elevRim=\"101\"><Center>0 0</Center>" +
           "<Invert elev=\"99\" flowDir=\"out\" refPipe=\"" + pipe + "\"/></Struct><Struct name=\"B\" elevRim=\"101\">" +
           "<Center>0 40</Center><Invert elev=\"98.8\" flowDir=\"in\" refPipe=\"" + pipe + "\"/></Struct></Structs><Pipes>" +
           "<Pipe name=\"" + pipe + "\" refStart=\"A\" refEnd=\"B\"><CircPipe diameter=\"" + std::to_string(diameter) +
           "\" thickness=\"60\"/></Pipe></Pipes></PipeNetwork>";
  };
  const auto surface = [](const char* name, const char* level) {
    const std::string z = level;
    return std::string("<Surface name=\"") + name + "\"><Definition surfType=\"TIN\"><Pnts><P id=\"1\">-10 -10 " + z +
           "</P><P id=\"2\">-10 60 " + z + "</P><P id=\"3\">10 60 " + z + "</P><P id=\"4\">10 -10 " + z +
           "</P></Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface>";
  };
  const fs::path file = FFolder / "two.xml";
  WriteFile(file, "<?xml version=\"1.0\"?><LandXML><Units><Metric linearUnit=\"meter\" diameterUnit=\"millimeter\"/>"
                  "</Units><Surfaces>" + surface("EG", "101") + surface("FG", "102") + "</Surfaces><PipeNetworks>" +
                  network("N", "P", 600) + network("M", "Q", 900) + "</PipeNetworks></LandXML>");
  TfrmSchedule window(QString::fromStdString(file.string()));
  ASSERT_TRUE(Finished(window));
  auto* networks = W<QComboBox>(window, "cobNetwork");
  auto* surfaces = W<QComboBox>(window, "cobSurface");
  ASSERT_TRUE(networks->isEnabled() && surfaces->isEnabled());
  EXPECT_EQ(networks->count(), 3);  // all, N, M
  ASSERT_NE(window.CurrentSchedule(), nullptr);
  EXPECT_EQ(window.CurrentSchedule()->Surface, "EG");  // the first, said above the table
  EXPECT_EQ(window.CurrentSchedule()->Rows.size(), 2u);
  // Cover at the start of P under EG: 101 - (99 + 0.6 + 0.06) = 1.34 m.
  EXPECT_NEAR(window.CurrentSchedule()->Rows[0].Covers.front().second, 1.34, 1e-9);
  networks->setCurrentIndex(networks->findText("M"));
  ASSERT_TRUE(Finished(window));
  ASSERT_EQ(window.CurrentSchedule()->Rows.size(), 1u);
  EXPECT_EQ(window.CurrentSchedule()->Rows[0].Name, "Q");
  surfaces->setCurrentIndex(surfaces->findText("FG"));
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(window.CurrentSchedule()->Surface, "FG");
  // Q under FG: 102 - (99 + 0.9 + 0.06) = 2.04 m; still network M only.
  ASSERT_EQ(window.CurrentSchedule()->Rows.size(), 1u);
  EXPECT_NEAR(window.CurrentSchedule()->Rows[0].Covers.front().second, 2.04, 1e-9);
  EXPECT_TRUE(W<QLabel>(window, "lblStatus")->text().contains("surface \"FG\""));
}

TEST_F(ScheduleWindowTest, ClosedWhileALargeFileIsReadAndAgain) {
  // A surface of 250,000 points' worth of text around the street: the window
  // closed while it is read, another then schedules the street as before.
  std::string text = ReadFile(Street.toStdString());
  std::string padding = "<!-- ";
  padding.append(20u << 20, 'x');
  padding += " -->";
  text.insert(text.find("<PipeNetworks>"), padding);
  const fs::path large = FFolder / "large.xml";
  WriteFile(large, text);
  {
    TfrmSchedule window(QString::fromStdString(large.string()));
    window.show();
    EXPECT_TRUE(window.Busy());
    W<QPushButton>(window, "bbClose")->click();
    EXPECT_FALSE(window.Busy());
  }
  TfrmSchedule again(Street);
  ASSERT_TRUE(Finished(again));
  ASSERT_NE(again.CurrentSchedule(), nullptr);
  EXPECT_EQ(again.CurrentSchedule()->Rows.size(), 4u);

  // Another template chosen while the file is read, then Cancel: cancelled,
  // not scheduled with it after all.
  TfrmSchedule cancelled(QString::fromStdString(large.string()));
  auto* templ = W<QComboBox>(cancelled, "cobTemplate");
  ASSERT_GE(templ->count(), 2);
  templ->setCurrentIndex(templ->currentIndex() == 0 ? 1 : 0);
  W<QPushButton>(cancelled, "bbCancel")->click();
  ASSERT_TRUE(Finished(cancelled));
  EXPECT_EQ(cancelled.CurrentSchedule(), nullptr);
  EXPECT_TRUE(W<QLabel>(cancelled, "lblStatus")->text().contains("cancelled"))
      << W<QLabel>(cancelled, "lblStatus")->text().toStdString();
}

TEST_F(ScheduleWindowTest, CancelWhileTheClassesAreFoundShowsNothingOfTheSchedule) {
  // Pipes of every cover to the millimetre over several sizes: seconds of
  // finding the classes, long enough to cancel in the middle of it.
  std::string csv = "pipe,id,length,start,end\n";
  for (int i = 0; i < 20000; ++i) {
    csv += StrFormat("P%d,%d,10,%.3f,%.3f\n", i, 300 + 300 * (i % 6), 1.0 + 0.001 * i, 30.0 - 0.001 * i);
  }
  const fs::path file = FFolder / "many.csv";
  WriteFile(file, csv);
  TfrmSchedule window(QString::fromStdString(file.string()));
  auto* stage = W<QLabel>(window, "lblProgress");
  ASSERT_TRUE(QTest::qWaitFor([&] { return stage->text() == "Finding the classes" || !window.Busy(); }, 30000));
  ASSERT_TRUE(window.Busy()) << "scheduled before it could be cancelled";
  W<QPushButton>(window, "bbCancel")->click();
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(window.CurrentSchedule(), nullptr);
  EXPECT_EQ(W<QTableView>(window, "grdPipes")->model()->rowCount(), 0);
  EXPECT_TRUE(W<QLabel>(window, "lblStatus")->text().contains("cancelled")) << W<QLabel>(window, "lblStatus")->text().toStdString();
  EXPECT_FALSE(W<QPushButton>(window, "bbPrint")->isEnabled());
}

TEST_F(ScheduleWindowTest, ACoverBelowTheLeastAllowedStandsOut) {
  const fs::path file = FFolder / "low.csv";
  WriteFile(file, "pipe,id,length,start,end\nLow,600,10,0.05,0.9\nDeep,600,10,1.5,1.6\n");
  TfrmSchedule window(QString::fromStdString(file.string()));
  ASSERT_TRUE(Finished(window));
  ASSERT_NE(window.CurrentSchedule(), nullptr);
  ASSERT_TRUE(window.CurrentSchedule()->Rows[0].BelowMinimumCover);
  auto* grid = W<QTableView>(window, "grdPipes");
  const auto cover = [&](int row, int role) { return grid->model()->index(row, static_cast<int>(EScheduleColumn::Cover)).data(role); };
  EXPECT_EQ(cover(0, Qt::BackgroundRole).value<QBrush>().color(), NotAllowedColour());
  EXPECT_TRUE(cover(0, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(cover(1, Qt::BackgroundRole).value<QBrush>().color(), ScheduleRowColour(window.CurrentSchedule()->Rows[1]));
  EXPECT_FALSE(cover(1, Qt::FontRole).isValid());
  EXPECT_EQ(W<QComboBox>(window, "cobSurface")->currentText(), "Covers given in the file");
}

TEST_F(ScheduleWindowTest, CsvPrintedScheduleAndPipesAddedAsDesigns) {
  int previews = 0;
  TQxPageTable pages;
  QString title;
  app::TController::GetInstance().SetPrintPreview([&](QWidget*, const QString& t, TViewFit fit, const TQxPreviewEvents& events) {
    ++previews;
    title = t;
    pages = BuildPageTable(events, TPageDevice::A4(600), {});
    return fit;
  });
  TfrmSchedule window(Street);
  ASSERT_TRUE(Finished(window));
  const fs::path csv = FFolder / "schedule.csv";
  const fs::path xlsx = FFolder / "schedule.xlsx";
  {
    TModalScript script;
    script.Choose(csv).Choose(xlsx);
    W<QPushButton>(window, "bbExportCsv")->click();
    W<QPushButton>(window, "bbExportXlsx")->click();
  }
  EXPECT_EQ(ReadFile(csv), ScheduleCsv(*window.CurrentSchedule()));
  const TRun read = RunCommand("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/cli/data/read_xlsx.py' '" + xlsx.string() + "'");
  ASSERT_EQ(read.status, 0) << read.Both();
  EXPECT_NE(read.out.find("\"name\": \"Pipes\""), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("\"name\": \"Totals\""), std::string::npos) << read.out;
  W<QPushButton>(window, "bbPrint")->click();
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(title, "Tovrane - Pipe Class Schedule");
  // The pipes, checks and file read on the first page; the templates, totals and sign-off on the second.
  EXPECT_EQ(pages.TotalPages, 2);

  // The long section of the selected pipe P1 printed, and drawn as DXF an independent reader audits.
  W<QTableView>(window, "grdPipes")->selectRow(0);
  {
    TModalScript script;
    script.Click("bbPrintSection");
    W<QPushButton>(window, "bbLongSection")->click();
  }
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(title, "Tovrane - Long Section");
  EXPECT_EQ(pages.TotalPages, 1);
  const fs::path dxf = FFolder / "p1.dxf";
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      EXPECT_TRUE(d.findChild<QRadioButton*>("rdoSelected")->isChecked());
      // Downstream from P1's start: refused at the branch, naming it.
      d.findChild<QRadioButton*>("rdoFrom")->setChecked(true);
      TModalScript::ClickIn(d, "bbDxf");
      EXPECT_TRUE(d.findChild<QLabel*>("lblProblem")->text().contains("MH2")) << d.findChild<QLabel*>("lblProblem")->text().toStdString();
      d.findChild<QRadioButton*>("rdoSelected")->setChecked(true);
      d.findChild<QLineEdit*>("edtScales")->setText("500 to 50");
      TModalScript::ClickIn(d, "bbDxf");  // refused, saying why
      EXPECT_TRUE(d.findChild<QLabel*>("lblProblem")->text().startsWith("Write the scales as horizontal:vertical"));
      d.findChild<QLineEdit*>("edtScales")->setText("500:50");
      return TModalScript::ClickIn(d, "bbDxf");
    });
    script.Choose(dxf);
    W<QPushButton>(window, "bbLongSection")->click();
  }
  const TRun audit = RunCommand("/usr/bin/python3 -c \"import ezdxf, sys; d = ezdxf.readfile(sys.argv[1]); "
                                "print(len(d.audit().errors), len(d.modelspace().query('TEXT[layer==\\\"TEXT\\\"]')) > 0)\" '" +
                                dxf.string() + "'");
  EXPECT_EQ(audit.out, "0 True\n") << audit.Both();

  // Every pipe selected: the one with a class is added, new, at its cover; the others named.
  TProject& project = TProject::GetInstance();
  const std::size_t before = project.NumDesigns();
  W<QTableView>(window, "grdPipes")->selectAll();
  std::string told;
  {
    TModalScript script;
    script.Then([&](QDialog& d) {
      told = d.findChild<QLabel*>("lblMessage") != nullptr ? d.findChild<QLabel*>("lblMessage")->text().toStdString() : "";
      d.accept();
      return static_cast<int>(QDialog::Accepted);
    });
    W<QPushButton>(window, "bbAddDesigns")->click();
  }
  ASSERT_EQ(project.NumDesigns(), before + 1);
  const int added = project.FindDesign("P1");
  ASSERT_GE(added, 0);
  const TDesignData& d = project.Design(static_cast<std::size_t>(added)).Data();
  EXPECT_EQ(d.Status(), DesignStatus::New);
  EXPECT_EQ(d.NominalDiameter(), 600);
  EXPECT_NEAR(d.HeightOfFill(), window.CurrentSchedule()->Rows[0].GoverningCover, 1e-6);
  EXPECT_TRUE(app::TController::GetInstance().ProjectModified());
  // Again: a free name, not a second "P1".
  W<QTableView>(window, "grdPipes")->selectRow(0);
  {
    TModalScript script;
    script.Then([](QDialog& message) {
      message.accept();
      return static_cast<int>(QDialog::Accepted);
    });
    W<QPushButton>(window, "bbAddDesigns")->click();
  }
  EXPECT_GE(project.FindDesign("P1 (2)"), 0);
}

// The row of a pipe in the schedule shown.
const TScheduleRow& RowOf(const TfrmSchedule& window, const std::string& name) {
  for (const TScheduleRow& row : window.CurrentSchedule()->Rows) {
    if (row.Name == name) return row;
  }
  throw std::out_of_range(name);
}

// Answers a zone dialog: its name, template, and for a road the offset.
TModalScript::TStep ZoneAnswer(const QString& name, const QString& templ, double offset = 0.0) {
  return [=](QDialog& d) {
    if (offset > 0.0) d.findChild<QDoubleSpinBox*>("spnOffset")->setValue(offset);
    d.findChild<QLineEdit*>("edtZoneName")->setText(name);
    auto* list = d.findChild<QComboBox*>("cobZoneTemplate");
    list->setCurrentIndex(list->findText(templ));
    return TModalScript::ClickIn(d, "bbOk");
  };
}

TEST_F(ScheduleWindowTest, ZonesAndChoicesScheduleAgainAtOnceAreUndoneAndKeptInTheProject) {
  // Pipe A runs 5 m beside Main Rd (along easting 0), B 40 m and C 60 m away.
  const fs::path file = FFolder / "road.xml";
  WriteFile(file, RoadFile({PipeBetween("A", 5, 10, 5, 60), PipeBetween("B", 40, 10, 40, 60), PipeBetween("C", 60, 10, 60, 60)}));
  TProject& project = TProject::GetInstance();
  TfrmSchedule window(QString::fromStdString(file.string()));
  window.show();
  ASSERT_TRUE(Finished(window));
  ASSERT_NE(window.CurrentSchedule(), nullptr);
  const std::string defaultTemplate = window.CurrentSchedule()->Template;
  const QString other = defaultTemplate == "Sewer main" ? "Culvert under road" : "Sewer main";
  auto* grid = W<QTableView>(window, "grdPipes");

  // A zone along the road, 10 m either side: A takes its template, B and C do not.
  {
    TModalScript script;
    script.Then(ZoneAnswer("Main Rd zone", other, 10.0));
    W<QPushButton>(window, "bbRoadZone")->click();
  }
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(RowOf(window, "A").Template, other.toStdString());
  EXPECT_EQ(RowOf(window, "A").Zone, "Main Rd zone");
  EXPECT_EQ(RowOf(window, "B").Template, defaultTemplate);
  EXPECT_TRUE(window.windowTitle().endsWith(" *"));
  // B selected and given a zone of its own.
  grid->selectRow(1);
  {
    TModalScript script;
    script.Then(ZoneAnswer("Deep", other));
    W<QPushButton>(window, "bbAssign")->click();
  }
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(RowOf(window, "B").Zone, "Deep");
  // C given DN 750 by the engineer.
  grid->selectRow(2);
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      auto* sizes = d.findChild<QComboBox*>("cobNominal");
      sizes->setCurrentIndex(sizes->findText("DN 750"));
      return TModalScript::ClickIn(d, "bbOk");
    });
    W<QPushButton>(window, "bbMaterial")->click();
  }
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(RowOf(window, "C").NominalDiameter, 750);
  // The table filtered by zone; C's notes whole below it.
  auto* zones = W<QComboBox>(window, "cobZone");
  zones->setCurrentIndex(zones->findText("Deep (" + other + ")"));
  EXPECT_EQ(Names(grid), std::vector<std::string>{"B"});
  zones->setCurrentIndex(0);
  grid->selectRow(2);
  EXPECT_TRUE(W<QPlainTextEdit>(window, "txtDetails")->toPlainText().contains("DN 750 by the engineer's choice"));

  // Undone and redone with Ctrl+Z and Ctrl+Shift+Z, each scheduled again.
  ASSERT_EQ(window.UndoStack()->count(), 3);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(RowOf(window, "C").NominalDiameter, 600);
  QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(RowOf(window, "B").Zone, "");
  QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(RowOf(window, "B").Zone, "Deep");
  const std::string csv = ScheduleCsv(*window.CurrentSchedule());

  // Kept under a name the engineer gives; the project then holds it whole.
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      d.findChild<QLineEdit*>("edtScheduleName")->setText("Road");
      return TModalScript::ClickIn(d, "bbOk");
    });
    W<QPushButton>(window, "bbKeep")->click();
  }
  ASSERT_GE(project.FindSchedule("Road"), 0);
  const TStoredSchedule kept = project.Schedules()[static_cast<std::size_t>(project.FindSchedule("Road"))];
  EXPECT_EQ(kept.Setup, window.Setup());
  EXPECT_EQ(kept.Template, defaultTemplate);
  EXPECT_FALSE(window.windowTitle().endsWith(" *"));
  window.accept();

  // Opened again: made again from the file with its zones, current.
  {
    TfrmSchedule again(kept);
    ASSERT_TRUE(Finished(again));
    ASSERT_NE(again.CurrentSchedule(), nullptr);
    EXPECT_EQ(ScheduleCsv(*again.CurrentSchedule()), csv);
    EXPECT_TRUE(W<QLabel>(again, "lblReview")->isHidden());
    EXPECT_TRUE(W<QPushButton>(again, "bbExportCsv")->isEnabled());
  }
  // The file changed: said at once, nothing printed or exported until kept again.
  WriteFile(file, ReadFile(file) + "\n");
  TfrmSchedule changed(kept);
  EXPECT_TRUE(W<QLabel>(changed, "lblReview")->text().contains("has changed since the schedule was kept"));
  ASSERT_TRUE(Finished(changed));
  EXPECT_FALSE(W<QPushButton>(changed, "bbExportCsv")->isEnabled());
  EXPECT_FALSE(W<QPushButton>(changed, "bbPrint")->isEnabled());
  W<QPushButton>(changed, "bbKeep")->click();
  EXPECT_TRUE(W<QLabel>(changed, "lblReview")->isHidden());
  EXPECT_TRUE(W<QPushButton>(changed, "bbExportCsv")->isEnabled());
  EXPECT_EQ(StoredScheduleReviewReason(project, project.Schedules()[0], ""), "");
}

TEST_F(ScheduleWindowTest, ChangesNotKeptAreAskedAboutOnClosingAndCancelThenTheSameTemplateSchedules) {
  TfrmSchedule window(Street);
  window.show();
  ASSERT_TRUE(Finished(window));
  W<QTableView>(window, "grdPipes")->selectRow(0);
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      d.findChild<QComboBox*>("cobMaterial")->setCurrentIndex(2);  // leave out
      return TModalScript::ClickIn(d, "bbOk");
    });
    W<QPushButton>(window, "bbMaterial")->click();
  }
  ASSERT_TRUE(Finished(window));
  EXPECT_EQ(window.CurrentSchedule()->Rows[0].HasClass, false);
  // Closing asks; Cancel keeps the window open, No closes it without keeping.
  {
    TModalScript script;
    script.Click("bbCancel");
    W<QPushButton>(window, "bbClose")->click();
    EXPECT_EQ(script.Messages, std::vector<std::string>{KeepChangesQuestion("")});
  }
  EXPECT_TRUE(window.isVisible());
  {
    TModalScript script;
    script.Click("bbNo");
    W<QPushButton>(window, "bbClose")->click();
  }
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(TProject::GetInstance().Schedules().empty());

  // Cancelled, then the same template chosen again: scheduled again.
  TfrmSchedule cancelled(Street);
  ASSERT_TRUE(Finished(cancelled));
  auto* templ = W<QComboBox>(cancelled, "cobTemplate");
  templ->setCurrentIndex(templ->currentIndex() == 0 ? 1 : 0);
  W<QPushButton>(cancelled, "bbCancel")->click();
  ASSERT_TRUE(Finished(cancelled));
  if (cancelled.CurrentSchedule() == nullptr) {  // (unless it was done first)
    emit templ->activated(templ->currentIndex());
    ASSERT_TRUE(Finished(cancelled));
    EXPECT_NE(cancelled.CurrentSchedule(), nullptr);
  }
}

TEST_F(ScheduleWindowTest, ItOpensBesideTheMainWindowAndComesBackWhereItWasLeft) {
  app::TAppSettings::GetInstance().ScheduleFormInfo().Reset();
  QWidget owner;
  owner.setGeometry(20, 40, 400, 300);
  owner.show();
  QPoint left;
  {
    TfrmSchedule window(Street, &owner);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(Finished(window));
    // Beside it, not over the main window, where the screen holds both side by side.
    if (owner.screen()->availableGeometry().width() >= owner.frameGeometry().width() + window.frameGeometry().width()) {
      EXPECT_FALSE(window.frameGeometry().intersects(owner.frameGeometry()));
    } else {
      EXPECT_EQ(window.frameGeometry().right(), owner.screen()->availableGeometry().right());  // against the edge
    }
    window.move(0, 15);
    left = window.pos();
    W<QPushButton>(window, "bbClose")->click();
  }
  TfrmSchedule again(Street, &owner);
  again.show();
  EXPECT_EQ(again.pos(), left);
  ASSERT_TRUE(Finished(again));
}

TEST_F(ScheduleWindowTest, TheToolsMenuOpensItOnTheFileChosen) {
  app::TController& c = app::TController::GetInstance();
  c.SetPipeSchedule(editor::ShowPipeSchedule);
  app::TMainForm form;
  c.Init();
  auto* action = form.findChild<QAction*>("actToolsSchedule");
  ASSERT_NE(action, nullptr);
  EXPECT_FALSE(action->isEnabled());  // no project open
  // A project without a checked design has no template: said, and no file asked for.
  c.FileNew();
  ASSERT_TRUE(action->isEnabled());
  {
    TModalScript script;
    script.Click("bbOk");
    c.ToolsSchedule();
    EXPECT_EQ(script.Messages, std::vector<std::string>{ScheduleNeedsTemplateMessage});
  }
  c.FileOpen(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr");
  ASSERT_TRUE(action->isEnabled());
  EXPECT_TRUE(form.findChild<QAction*>("tbSchedule")->isEnabled());
  TModalScript script;
  script.Choose(Street.toStdString());
  std::string shown;
  script.Then([&](QDialog& d) {
    shown = d.objectName().toStdString();
    auto& window = static_cast<TfrmSchedule&>(d);
    EXPECT_TRUE(Finished(window));
    EXPECT_NE(window.CurrentSchedule(), nullptr);
    return TModalScript::ClickIn(d, "bbClose");
  });
  c.ToolsSchedule();
  EXPECT_EQ(shown, "frmSchedule");
}

TEST_F(ScheduleWindowTest, TheMainWindowListsKeptSchedulesWithTheirStateOpensAndRemovesThem) {
  // A project beside its network file, keeping a schedule of it.
  const fs::path network = FFolder / "street.xml";
  fs::copy_file(Street.toStdString(), network);
  const fs::path projectFile = FFolder / "p.ppr";
  {
    TProject& project = TProject::GetInstance();
    const std::string templ = ScheduleTemplateNames(project).front();
    project.KeepSchedule(KeepScheduleRun("Street", project, network, projectFile, FileSha256Hex(network).value(), "", templ, {}));
    ASSERT_EQ(project.Save(projectFile), ProjectResult::Ok);
  }
  app::TController& c = app::TController::GetInstance();
  c.SetPipeSchedule(editor::ShowPipeSchedule);
  c.SetKeptSchedule(editor::ShowKeptSchedule);
  app::TMainForm form;
  c.Init();
  c.SetProjectModified(false);
  c.FileOpen(projectFile.string());
  auto* list = W<QTableWidget>(form, "grdSchedules");
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->item(0, 0)->text(), "Street");
  EXPECT_EQ(list->item(0, 1)->text(), "current");
  EXPECT_EQ(list->item(0, 2)->text(), "street.xml");  // kept relative to the project

  // Opened from the list: the window of the kept schedule, current.
  {
    TModalScript script;
    script.Then([&](QDialog& d) {
      auto& window = static_cast<TfrmSchedule&>(d);
      EXPECT_TRUE(Finished(window));
      EXPECT_NE(window.CurrentSchedule(), nullptr);
      EXPECT_EQ(window.windowTitle(), "Pipe Network Schedule - Street (street.xml)");
      return TModalScript::ClickIn(d, "bbClose");
    });
    c.OpenScheduleClick();
  }
  // The file changed: the list says so, with the reason as its tip.
  WriteFile(network, ReadFile(network) + " ");
  W<QTabWidget>(form, "tabLists")->setCurrentIndex(1);
  c.LoadScheduleList();
  EXPECT_EQ(list->item(0, 1)->text(), "for review");
  EXPECT_NE(list->item(0, 1)->toolTip().indexOf("has changed since the schedule was kept"), -1);
  // Removed once confirmed.
  {
    TModalScript script;
    script.Click("bbNo");
    W<QPushButton>(form, "bbRemoveSchedule")->click();
  }
  EXPECT_EQ(list->rowCount(), 1);
  {
    TModalScript script;
    script.Click("bbYes");
    W<QPushButton>(form, "bbRemoveSchedule")->click();
    EXPECT_EQ(script.Messages, std::vector<std::string>{RemoveScheduleQuestion("Street")});
  }
  EXPECT_EQ(list->rowCount(), 0);
  EXPECT_TRUE(c.ProjectModified());
}

}  // namespace
}  // namespace tovrane::test
