// The walkthrough of a first design, in this process on the build tree, as an
// engineer goes through it: the application starts and the statement is
// accepted, a new project is made, a pipe is designed through the design
// dialog, all its sheets are printed to PDF from the preview, the diagram,
// drawing and specification are exported, the project is saved and opened
// again. Every file is then read by an independent reader (poppler, ezdxf,
// LibreOffice, QImage) and the saved project is analysed by tovrane-cli.
// Then a small drainage network is scheduled with the design as template,
// the schedule printed, and a pipe added as a design. Last, the example
// street is zoned by its road and one pipe given another size, the schedule
// kept in the project and exported as a spreadsheet; the project saved,
// closed and opened again; the network file changed, the review mark seen in
// the list and the window; the schedule kept again, and a long section and
// the schedule printed to PDF.
//
// With TOVRANE_WALKTHROUGH_SHOTS=FOLDER each step leaves a picture there
// (docs/walkthrough/ is made so by scripts/walkthrough-shots).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <cstdlib>
#include <sstream>

#include "../app/AppTestSupport.h"
#include "../editor/EditorTestSupport.h"
#include "Design.h"
#include "ScheduleWindow.h"
#include "Main.h"
#include "Wiring.h"
#include "cli/CliRun.h"
#include "network/StoredSchedules.h"
#include "util/Format.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;
using namespace tovrane::app;

class Walkthrough : public TWindowStateTest {
 protected:
  // Keeps a picture of the window for the documentation, when asked to.
  void Shot(QWidget& window, const std::string& name) {
    const char* folder = std::getenv("TOVRANE_WALKTHROUGH_SHOTS");
    if (folder == nullptr || *folder == '\0') return;
    QApplication::processEvents();
    ++FShots;
    const fs::path file = fs::path(folder) / ((FShots < 10 ? "0" : "") + std::to_string(FShots) + "-" + name + ".png");
    EXPECT_TRUE(window.grab().save(QString::fromStdString(file.string()), "PNG")) << file;
  }

  // Answers a print preview: shown (its picture kept under that name, if any), saved as PDF, closed.
  TModalScript::TStep SavePreview(const std::string& shot) {
    return [this, shot](QDialog& preview) {
      preview.show();
      QApplication::processEvents();
      if (!shot.empty()) Shot(preview, shot);
      preview.findChild<QAction*>("actPdf")->trigger();
      preview.findChild<QAction*>("actClose")->trigger();
      return preview.result();
    };
  }

  int FShots = 0;
};

TEST_F(Walkthrough, AFirstDesignFromStartToPrintAndBack) {
  ConnectApplicationWindows();
  TController& c = TController::GetInstance();
  const fs::path work = FFolder / "work";
  fs::create_directories(work);

  // Start: the title picture, then the scope and liability statement, accepted.
  TMainForm form;
  form.resize(1000, 700);
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      d.accept();
      return d.result();
    });
    script.Then([this](QDialog& d) {
      d.show();
      Shot(d, "statement");
      return TModalScript::ClickIn(d, "bbAccept");
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Started(); }, 5000));
    EXPECT_EQ(script.Names, (std::vector<std::string>{"frmTitle", "frmLiability"}));
  }

  // A new project and its first design, named in the name dialog and then
  // designed in the design dialog.
  form.findChild<QAction*>("actFileNew")->trigger();
  ASSERT_EQ(c.ProjectState(), ProjectState::New);
  Shot(form, "new-project");
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      auto* name = d.findChild<QLineEdit*>("edDesignName");
      EXPECT_NE(name, nullptr);
      if (name != nullptr) name->setText("Stormwater DN900");
      return TModalScript::ClickIn(d, "bbOk");
    });
    W<QPushButton>(form, "bbAdd")->click();
  }
  {
    TModalScript script;
    // The design dialog: a DN 900 drainage pipe under 2.5 m of fill in a
    // trench, HS2 support, the road vehicles of the project, a roller for
    // construction; Finish on the last page.
    script.Then([this](QDialog& d) {
      auto& dialog = static_cast<editor::TfrmDesign&>(d);
      dialog.show();
      Select(dialog, "cobNominalDiameter", "900");
      Shot(dialog, "design-pipe");
      dialog.BackNextClick(true);
      Select(dialog, "cobSupportType", "HS2");
      Type(dialog, "medFillDepth", "2.5");
      Shot(dialog, "design-earth-loads");
      dialog.BackNextClick(true);
      auto* road = W<QTableWidget>(dialog, "lvStandardVehicles");
      road->setCurrentCell(0, 1);
      QTest::keyClick(road, Qt::Key_Space);
      Shot(dialog, "design-in-service");
      dialog.BackNextClick(true);
      W<QPushButton>(dialog, "bbCLAdd")->click();
      Shot(dialog, "design-construction");
      dialog.BackNextClick(true);
      Shot(dialog, "design-summary");
      dialog.BackNextClick(true);  // Finish
      return d.result();
    });
    script.Then([](QDialog& library) { return PickLibraryVehicle(library, "DOZER18T"); });
    W<QPushButton>(form, "bbModify")->click();
  }
  ASSERT_EQ(TProject::GetInstance().NumDesigns(), 1u);
  const TDesign& design = TProject::GetInstance().Design(0);
  ASSERT_EQ(design.Data().Name(), "Stormwater DN900");
  ASSERT_EQ(design.Data().Status(), DesignStatus::Checked);
  ASSERT_EQ(design.Data().NominalDiameter(), 900);
  ASSERT_EQ(design.NumConstructionVehicles(), 1u);
  EXPECT_EQ(design.ConstructionVehicle(0).Id(), "DOZER18T");
  EXPECT_EQ(design.Data().SupportType(), SupportCode::HS2);
  EXPECT_EQ(design.Data().HeightOfFill(), 2.5);
  ASSERT_GE(design.NumStandardVehicles(), 1u);
  EXPECT_TRUE(design.StandardVehicle(0).Consider());
  // The controlling case, W80 at 2.5 m over the HS2 bedding (Fe 2.5, Fq 1.5).
  // Trench load by hand: Cd = (1 - e^(-2 x 0.11 x 2.5 / 1.455)) / (2 x 0.11)
  // = 1.431, Wg = 1.431 x 20 x 1.455^2 = 60.6 kN/m, / 2.5 = 24.2; W80's Wq of
  // 4.6 kN/m (its spread wheel groups in the details) / 1.5 = 3.1. The same
  // line must come out of the window, the PDF and the command-line tool.
  const std::string testLoad = design.Data().MinimumTestLoad();
  EXPECT_EQ(testLoad, "Tc = 24.2 + 3.1 = 27.3 kN/m");
  const std::string selected = StrFormat("Pipe load class %d selected.", PipeClassOfCode(design.Data().PipeLoadClass()));
  Shot(form, "designed");

  // Print: every sheet ticked in the options, then PDF from the preview.
  const fs::path pdf = work / "stormwater.pdf";
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      for (const char* box : {"ckbSummary", "ckbInstallation", "ckbLoads", "ckbSpec", "ckbGraphs"}) {
        auto* b = d.findChild<QCheckBox*>(box);
        EXPECT_TRUE(b != nullptr && b->isEnabled()) << box;
        if (b != nullptr && !b->isChecked()) b->click();
      }
      return TModalScript::ClickIn(d, "bbOk");
    });
    script.Then(SavePreview("print-preview"));
    script.Choose(pdf);
    W<QPushButton>(form, "bbPrint")->click();
  }
  ASSERT_TRUE(fs::exists(pdf));

  // Exports: the diagram as PNG, the drawing as DXF, the specification as RTF.
  const auto exportAs = [&](const char* option, const fs::path& file, bool conditions) {
    TModalScript script;
    script.Then([option](QDialog& d) {
      d.findChild<QRadioButton*>(option)->click();
      return TModalScript::ClickIn(d, "bbOk");
    });
    if (conditions) script.Click("bbYes");  // the specification's conditions, accepted
    script.Choose(file);
    W<QPushButton>(form, "bbExport")->click();
  };
  exportAs("rbPng", work / "stormwater.png", false);
  exportAs("rbDxf", work / "stormwater.dxf", false);
  exportAs("rbRtf", work / "stormwater.rtf", true);

  // Saved, closed and opened again.
  const fs::path project = work / "Stormwater.ppr";
  {
    TModalScript script;
    script.Choose(project);
    form.findChild<QAction*>("actFileSaveAs")->trigger();
  }
  ASSERT_TRUE(fs::exists(project));
  form.findChild<QAction*>("actFileClose")->trigger();
  ASSERT_EQ(TProject::GetInstance().NumDesigns(), 0u);
  {
    TModalScript script;
    script.Choose(project);
    form.findChild<QAction*>("actFileOpen")->trigger();
  }
  ASSERT_EQ(c.ProjectState(), ProjectState::File);
  ASSERT_EQ(TProject::GetInstance().NumDesigns(), 1u);
  EXPECT_EQ(TProject::GetInstance().Design(0).Data().Name(), "Stormwater DN900");
  EXPECT_EQ(form.windowTitle(), "Tovrane v0.1.0 - Stormwater.ppr[*]");
  EXPECT_FALSE(form.isWindowModified());  // as saved: no "*"

  // Every file through its own reader. The PDF: the summary, installation,
  // load report, specification and graph sheets in their order.
  const std::string info = RunCommand("pdfinfo '" + pdf.string() + "'").out;
  EXPECT_NE(info.find("Title:           Tovrane - Stormwater DN900"), std::string::npos) << info;
  const std::string text = RunCommand("pdftotext -layout '" + pdf.string() + "' -").out;
  std::size_t at = 0;
  for (const char* heading : {"Pipe Load Summary Sheet", "Pipe Installation and Quantities Sheet",
                              "Detailed Load Report", "Installation Specification", "Construction Load Graph"}) {
    at = text.find(heading, at);
    EXPECT_NE(at, std::string::npos) << heading << " in its place";
  }
  EXPECT_NE(text.find("Stormwater DN900"), std::string::npos);
  EXPECT_NE(text.find("Minimum Test Load: " + testLoad), std::string::npos) << text.substr(0, 3000);
  EXPECT_EQ(QImage(QString::fromStdString((work / "stormwater.png").string())).size(), QSize(2000, 1600));
  EXPECT_EQ(std::system(("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/export/check_dxf.py' '" +
                         (work / "stormwater.dxf").string() + "'")
                            .c_str()),
            0);
  const TRun office = RunCommand("cd '" + work.string() + "' && soffice --headless -env:UserInstallation=file://" +
                                 (FFolder / "office").string() + " --convert-to txt:Text --outdir '" +
                                 work.string() + "' stormwater.rtf 2>&1");
  ASSERT_EQ(office.status, 0) << office.out;
  const std::string specification = ReadFile(work / "stormwater.txt");
  EXPECT_NE(specification.find("HS2"), std::string::npos) << specification.substr(0, 500);

  // The saved project analysed again by the command-line tool: the same class
  // and test load.
  const TRun analysed = RunProgram("tovrane-cli", "analyse '" + project.string() + "'");
  ASSERT_EQ(analysed.status, 0) << analysed.Both();
  EXPECT_NE(analysed.out.find("Stormwater DN900"), std::string::npos) << analysed.out;
  EXPECT_NE(analysed.out.find(selected), std::string::npos) << selected << "\n" << analysed.out;
  EXPECT_NE(analysed.out.find("Minimum test load: " + testLoad), std::string::npos) << analysed.out;

  // A small network scheduled with the design as template: Tools | Pipe
  // Network Schedule on a LandXML street, the schedule printed to PDF from the
  // preview, and its one pipe with a class added as a design.
  const fs::path network = work / "street.xml";
  fs::copy_file(TOVRANE_TEST_DATA_DIR "/core/data/network/street.xml", network);
  const fs::path schedulePdf = work / "schedule.pdf";
  {
    TModalScript script;
    script.Choose(network);
    script.Then([this](QDialog& d) {
      auto& window = static_cast<editor::TfrmSchedule&>(d);
      window.show();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 30000));
      EXPECT_EQ(W<QComboBox>(window, "cobTemplate")->currentText(), "Stormwater DN900");
      auto* pipes = W<QTableView>(window, "grdPipes");
      EXPECT_EQ(pipes->model()->rowCount(), 4);
      pipes->selectRow(0);  // P1, the pipe with a class
      Shot(window, "schedule");
      W<QPushButton>(window, "bbPrint")->click();
      W<QPushButton>(window, "bbAddDesigns")->click();
      return TModalScript::ClickIn(window, "bbClose");
    });
    // Printed: the preview saves the PDF.
    script.Then(SavePreview("schedule-preview"));
    script.Choose(schedulePdf);
    script.Click("bbOk");  // told which design was added
    form.findChild<QAction*>("actToolsSchedule")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Names.size() == 5; }, 30000));
    EXPECT_EQ(script.Names[1], "frmSchedule");
    EXPECT_EQ(script.Messages.at(0).rfind("1 design added: \"P1\".", 0), 0u) << script.Messages.at(0);
  }
  ASSERT_EQ(TProject::GetInstance().NumDesigns(), 2u);
  const int pipeDesign = TProject::GetInstance().FindDesign("P1");
  ASSERT_GE(pipeDesign, 0);
  EXPECT_EQ(TProject::GetInstance().Design(static_cast<std::size_t>(pipeDesign)).Data().Status(), DesignStatus::New);
  EXPECT_TRUE(c.ProjectModified());
  form.findChild<QAction*>("actFileSave")->trigger();
  // The command line prints the same schedule pages from the saved project.
  const fs::path cliPdf = work / "schedule-cli.pdf";
  const TRun scheduled = RunProgram("tovrane-cli", "schedule '" + network.string() + "' --project '" + project.string() +
                                                       "' --design 'Stormwater DN900' --pdf '" + cliPdf.string() + "'");
  ASSERT_EQ(scheduled.status, 1) << scheduled.Both();  // three pipes of the street cannot be scheduled
  // (The same words in the same order: the printer's page and the PDF writer's place them a point apart.)
  const auto words = [](const fs::path& file) {
    std::istringstream pages(RunCommand("pdftotext -layout '" + file.string() + "' -").out);
    std::string all, word;
    // (The time each was printed at is its own.)
    for (int skip = 0; pages >> word;) {
      if (skip > 0) {
        --skip;
        continue;
      }
      if (word == "Printed") skip = 3;
      all += word + " ";
    }
    return all;
  };
  const std::string windowPages = words(schedulePdf);
  const std::string cliPages = words(cliPdf);
  EXPECT_NE(windowPages.find("Network Stormwater: 4 pipes"), std::string::npos) << windowPages;
  EXPECT_NE(windowPages.find("Stormwater DN900"), std::string::npos);
  EXPECT_EQ(windowPages, cliPages);

  // The example street zoned by its road, one pipe given another size, kept
  // in the project and exported as a spreadsheet.
  const fs::path street = work / "StreetNetwork.xml";
  fs::copy_file(TOVRANE_SOURCE_DIR "/resources/examples/StreetNetwork.xml", street);
  const fs::path xlsx = work / "street.xlsx";
  {
    TModalScript script;
    script.Choose(street);
    script.Then([this](QDialog& d) {
      auto& window = static_cast<editor::TfrmSchedule&>(d);
      window.show();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 30000));
      W<QPushButton>(window, "bbRoadZone")->click();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 30000));
      auto* pipes = W<QTableView>(window, "grdPipes");
      pipes->selectRow(7);  // SW8
      W<QPushButton>(window, "bbMaterial")->click();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 30000));
      const TSchedule* schedule = window.CurrentSchedule();
      EXPECT_NE(schedule, nullptr);
      if (schedule != nullptr) {
        EXPECT_EQ(schedule->Rows[0].Zone, "Main St");  // SW1, under the street
        EXPECT_EQ(schedule->Rows[7].NominalDiameter, 1200);
      }
      pipes->selectRow(7);
      Shot(window, "schedule-zones");
      W<QPushButton>(window, "bbKeep")->click();
      W<QPushButton>(window, "bbExportXlsx")->click();
      return TModalScript::ClickIn(window, "bbClose");
    });
    script.Then([](QDialog& zone) {  // along Main St, 6 m either side
      zone.findChild<QDoubleSpinBox*>("spnOffset")->setValue(6.0);
      return TModalScript::ClickIn(zone, "bbOk");
    });
    script.Then([](QDialog& choice) {  // SW8 (DN 1050) laid as DN 1200
      auto* sizes = choice.findChild<QComboBox*>("cobNominal");
      sizes->setCurrentIndex(sizes->findText("DN 1200"));
      return TModalScript::ClickIn(choice, "bbOk");
    });
    script.Then([](QDialog& keep) {
      keep.findChild<QLineEdit*>("edtScheduleName")->setText("Street");
      return TModalScript::ClickIn(keep, "bbOk");
    });
    script.Choose(xlsx);
    form.findChild<QAction*>("actToolsSchedule")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Names.size() == 6; }, 30000));
    EXPECT_EQ(script.Names[2], "frmScheduleZone");
  }
  ASSERT_EQ(TProject::GetInstance().Schedules().size(), 1u);
  const TRun sheets = RunCommand("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/cli/data/read_xlsx.py' '" + xlsx.string() + "'");
  ASSERT_EQ(sheets.status, 0) << sheets.Both();
  EXPECT_NE(sheets.out.find("[\"s\", \"Main St\"]"), std::string::npos) << sheets.out.substr(0, 400);
  // LibreOffice opens it too: its first sheet as CSV.
  const TRun converted = RunCommand("cd '" + work.string() + "' && soffice --headless -env:UserInstallation=file://" +
                                    (FFolder / "office").string() + " --convert-to csv --outdir '" + work.string() +
                                    "' street.xlsx 2>&1");
  ASSERT_EQ(converted.status, 0) << converted.out;
  const std::string pipesCsv = ReadFile(work / "street.csv");
  EXPECT_NE(pipesCsv.find("SW8"), std::string::npos) << pipesCsv.substr(0, 400);
  EXPECT_NE(pipesCsv.find("Main St"), std::string::npos);

  // Saved, closed and opened again: the schedule is there, current.
  form.findChild<QAction*>("actFileSave")->trigger();
  ASSERT_EQ(c.FileClose(), 0);
  ASSERT_EQ(c.FileOpen(project.string()), 0);
  auto* kept = W<QTableWidget>(form, "grdSchedules");
  W<QTabWidget>(form, "tabLists")->setCurrentIndex(1);
  ASSERT_EQ(kept->rowCount(), 1);
  EXPECT_EQ(kept->item(0, 1)->text(), "current");
  EXPECT_EQ(kept->item(0, 2)->text(), "StreetNetwork.xml");  // beside the project
  // The network file changed by another program: the list marks it for review.
  WriteFile(street, ReadFile(street) + "<!-- levels revised -->\n");
  W<QTabWidget>(form, "tabLists")->setCurrentIndex(0);
  W<QTabWidget>(form, "tabLists")->setCurrentIndex(1);
  EXPECT_EQ(kept->item(0, 1)->text(), "for review");
  Shot(form, "schedules-for-review");

  // Opened: the reason at once; kept again once looked at; then a long
  // section from MH1 to the outlet and the schedule printed to PDF.
  const fs::path sectionPdf = work / "long-section.pdf";
  const fs::path streetPdf = work / "street-schedule.pdf";
  {
    TModalScript script;
    script.Then([this](QDialog& d) {
      auto& window = static_cast<editor::TfrmSchedule&>(d);
      window.show();
      EXPECT_TRUE(W<QLabel>(window, "lblReview")->isVisible());
      EXPECT_TRUE(W<QLabel>(window, "lblReview")->text().contains("has changed since the schedule was kept"));
      EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Busy(); }, 30000));
      EXPECT_FALSE(W<QPushButton>(window, "bbPrint")->isEnabled());
      Shot(window, "schedule-review");
      W<QPushButton>(window, "bbKeep")->click();
      EXPECT_FALSE(W<QLabel>(window, "lblReview")->isVisible());
      W<QPushButton>(window, "bbLongSection")->click();
      W<QPushButton>(window, "bbPrint")->click();
      return TModalScript::ClickIn(window, "bbClose");
    });
    script.Then([](QDialog& section) {
      section.findChild<QRadioButton*>("rdoFrom")->setChecked(true);
      auto* from = section.findChild<QComboBox*>("cobFrom");
      from->setCurrentIndex(from->findText("MH1"));
      return TModalScript::ClickIn(section, "bbPrintSection");
    });
    script.Then(SavePreview("long-section-preview"));
    script.Choose(sectionPdf);
    script.Then(SavePreview(""));
    script.Choose(streetPdf);
    W<QPushButton>(form, "bbOpenSchedule")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Names.size() == 6; }, 30000));
  }
  const auto pdfText = [](const fs::path& file) { return RunCommand("pdftotext -layout '" + file.string() + "' -").out; };
  const std::string section = pdfText(sectionPdf);
  EXPECT_NE(section.find("MH1"), std::string::npos) << section.substr(0, 600);
  EXPECT_NE(section.find("MH9"), std::string::npos);
  const std::string signable = pdfText(streetPdf);
  for (const char* part : {"Main St:", "StreetNetwork.xml", "SHA-256", "Designed", "Checked", "Approved"}) {
    EXPECT_NE(signable.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(StoredScheduleReviewReason(TProject::GetInstance(), TProject::GetInstance().Schedules()[0], project), "");
}

}  // namespace
}  // namespace tovrane::test
