// The project workflow: the states of a project and the commands that move
// between them, the save question, the design commands and their focus, the
// project details, the exports of a checked design and the help links. Every
// prompt is answered through the modal seam.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QFileDialog>

#include <QAction>
#include <QDesktopServices>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "AppTestSupport.h"
#include "AppSettings.h"
#include "Control.h"
#include "SharedChoices.h"
#include "SmallDialogs.h"
#include "Main.h"
#include "model/Project.h"
#include "sheets/InstallationSheet.h"
#include "vlib/VLibManager.h"
#include "util/CommaText.h"

namespace tovrane::test {

// Receives the addresses the program asks the shell to open.
class TUrlReceiver : public QObject {
  Q_OBJECT

 public:
  // Addresses in the order they arrive, appended by Open.
  QList<QUrl> Urls;

 public slots:
  // QDesktopServices::setUrlHandler calls this by the name "Open", so it must stay a public slot
  // of that name; the Q_OBJECT macro and the moc include at the end of the file are what make it
  // one.
  void Open(const QUrl& url) { Urls << url; }
};

namespace {

namespace fs = std::filesystem;
using namespace tovrane::app;

// Each test gets its own home and config folders from THomeTest, fresh project and controller
// singletons, the delivered vehicle library and a new main form. Outside a TModalScript, any modal
// dialog fails the running test through the global answerer, so a test with no script also proves
// that no question was asked.
class ControllerTest : public THomeTest {
 protected:
  // The order matters: the settings are reset for the private home first, the singletons are reset
  // and the library loaded next, and the form exists before the controller's Init runs, so the
  // tests can find the controller's widgets in FForm.
  void SetUp() override {
    THomeTest::SetUp();
    TProject::ResetInstance();
    TController::ResetInstance();
    // The delivered vehicle library, as the program loads it before a project.
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
    FForm = std::make_unique<TMainForm>();
    C().Init();
  }
  // The form is destroyed before the controller and project are reset. The vehicle library is left
  // loaded here; the next SetUp resets it.
  void TearDown() override {
    FForm.reset();
    TController::ResetInstance();
    TProject::ResetInstance();
    THomeTest::TearDown();
  }
  static TController& C() { return TController::GetInstance(); }
  static TProject& P() { return TProject::GetInstance(); }
  // Looks up any child object of the main form by object name (QActions as well as widgets). A
  // missing name records a failure that names it and returns what findChild gave, nullptr.
  template <typename T = QWidget>
  T* W(const char* name) {
    T* w = FForm->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // In the design list, column 2 holds the status text: "new", "review", or empty for a checked
  // design.
  QTableWidget* Grid() { return W<QTableWidget>("grdDesigns"); }
  // Reads the names from the project, not from the list. After adds and copies, the tests expect
  // them in alphabetical order.
  std::vector<std::string> DesignNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < P().NumDesigns(); ++i) names.push_back(P().Design(i).Data().Name());
    return names;
  }
  // A new project with these designs, shown in the list.
  void NewProjectWith(std::initializer_list<const char*> names) {
    C().FileNew();
    for (const char* name : names) P().AddDesign(name);
    C().LoadDesignGrid(0);
    C().UpdateDesignButtons();
  }
  // Checks the controller's state, file name and modified flag, and also that the form agrees: the
  // designs and details boxes are shown, and Save and Close are enabled, exactly when a project is
  // open.
  void ExpectState(int state, const std::string& fileName, bool modified) {
    EXPECT_EQ(C().ProjectState(), state);
    EXPECT_EQ(C().ProjectFileName(), fileName);
    EXPECT_EQ(C().ProjectModified(), modified);
    const bool open = state != ProjectState::None;
    EXPECT_EQ(!W("gbDesigns")->isHidden(), open);
    EXPECT_EQ(!W("gbProjectDetails")->isHidden(), open);
    EXPECT_EQ(W<QAction>("actFileSave")->isEnabled(), open);
    EXPECT_EQ(W<QAction>("actFileClose")->isEnabled(), open);
    // Without a project, the title is exactly this string; with one, it adds the project's file
    // name.
    const std::string title = "Tovrane v0.1.0";
    // "[*]" shows "*" while there are unsaved changes.
    EXPECT_EQ(FForm->windowTitle().toStdString(), open ? title + " - " + C().GetProjectFileName() + "[*]" : title);
    EXPECT_EQ(FForm->isWindowModified(), modified);
  }
  // Owned by the fixture and destroyed first in TearDown.
  std::unique_ptr<TMainForm> FForm;
};

// FileSave and FileOpen return 0 on success and -1 when the chooser is cancelled or the file
// fails. The test walks new, save (cancelled, then done), close, open, a cancelled open and a
// failing open.
TEST_F(ControllerTest, ProjectStatesThroughNewSaveCloseAndOpen) {
  ExpectState(ProjectState::None, "", false);
  C().FileNew();
  ExpectState(ProjectState::New, "New Project", false);

  // Saving a new project asks for a file; cancelled, it stays new and modified.
  C().SetProjectModified();
  const fs::path file = FFolder / "Job 17.ppr";
  {
    TModalScript script;
    // An empty path makes the chooser step reject, as a cancelled chooser would.
    script.Choose({});
    EXPECT_EQ(C().FileSave(), -1);
  }
  ExpectState(ProjectState::New, "New Project", true);
  {
    TModalScript script;
    script.Choose(file);
    EXPECT_EQ(C().FileSave(), 0);
    // Captions shows that the save chooser was the only dialog.
    EXPECT_EQ(script.Captions, std::vector<std::string>{"Save Project"});
  }
  ExpectState(ProjectState::File, file.string(), false);
  // The project folder becomes the saved file's folder, with a trailing slash.
  EXPECT_EQ(C().ProjectPath(), FFolder.string() + "/");
  // The file just saved heads the recent-files list.
  EXPECT_EQ(TAppSettings::GetInstance().MruFiles()[0], file.string());
  EXPECT_TRUE(W<QLabel>("lblModifiedOn")->text().startsWith("Last modified on "));

  // A project just saved is unmodified, so closing it asks nothing; no script is installed here.
  EXPECT_EQ(C().FileClose(), 0);
  ExpectState(ProjectState::None, "", false);

  // Given a path, FileOpen shows no chooser.
  EXPECT_EQ(C().FileOpen(file.string()), 0);
  ExpectState(ProjectState::File, file.string(), false);

  // The open dialog cancelled: nothing changes.
  {
    TModalScript script;
    script.Choose({});
    EXPECT_EQ(C().FileOpen(), -1);
  }
  ExpectState(ProjectState::File, file.string(), false);

  // A file that cannot be opened: the error, and no project.
  {
    TModalScript script;
    script.Click("bbOk");
    // The error box is answered with OK. The project that was open before is closed too, as the
    // final state check shows.
    EXPECT_EQ(C().FileOpen((FFolder / "missing.ppr").string()), -1);
    EXPECT_EQ(script.Messages,
              std::vector<std::string>{"An error occurred while trying to open an existing project. No project was opened."});
    EXPECT_EQ(script.Captions, std::vector<std::string>{"Error"});
  }
  ExpectState(ProjectState::None, "", false);
}


// FileSaveAs first gives the project a file, so the later FileSave tries that file directly and
// shows no chooser.
TEST_F(ControllerTest, ASaveHeldUpShowsTheBusyCursorUntilItsErrorShows) {
  C().FileNew();
  const fs::path folder = FFolder / "share";
  fs::create_directories(folder);
  {
    TModalScript script;
    script.Choose(folder / "Job.ppr");
    ASSERT_EQ(C().FileSaveAs(), 0);
  }
  // The folder has gone (a share that dropped away): every attempt fails,
  // and between them the busy cursor shows; the error comes without it.
  fs::remove_all(folder);
  std::vector<bool> busy;
  // This replaces the wait between failed attempts, so the test does not sleep. At each wait it
  // records whether the override cursor is the wait cursor; the int argument is ignored here.
  C().SetFileRetryWait([&](int) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    busy.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
  });
  TModalScript script;
  // The error box must find no override cursor, so the busy cursor is removed before the error is
  // shown.
  script.Then([](QDialog& box) {
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    return TModalScript::ClickIn(box, "bbOk");
  });
  EXPECT_EQ(C().FileSave(), -1);
  EXPECT_EQ(busy, std::vector<bool>(FileOpenAttempts - 1, true));  // a wait before each of the five retries
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // One error box for the whole save, not one per attempt.
  ASSERT_EQ(script.Messages.size(), 1u);
}
// QuerySaveChanges asks only when the project is modified, and maps the three buttons of its
// question to SaveAnswer values.
TEST_F(ControllerTest, SaveQuestionAnswers) {
  EXPECT_EQ(C().QuerySaveChanges(), SaveAnswer::Continue);  // nothing to save: no question

  const fs::path folder = FFolder / "jobs";
  fs::create_directories(folder);
  C().FileNew();
  {
    TModalScript script;
    script.Choose(folder / "A.ppr");
    ASSERT_EQ(C().FileSaveAs(), 0);
  }
  const std::string question = "Do you want to save your changes to the current project?";
  // Button is the one clicked, Answer the expected SaveAnswer, and ModifiedAfter the flag
  // afterwards. No answers Discard but leaves the flag set, Cancel stops, and Yes saves and clears
  // the flag.
  struct TCase {
    const char* Button;
    int Answer;
    bool ModifiedAfter;
  };
  for (const TCase& c : {TCase{"bbNo", SaveAnswer::Discard, true}, TCase{"bbCancel", SaveAnswer::Stop, true},
                         TCase{"bbYes", SaveAnswer::Continue, false}}) {
    // The flag is set again in each round because the Yes round clears it.
    C().SetProjectModified();
    // A fresh script for each round, so Messages holds only that round's question.
    TModalScript script;
    script.Click(c.Button);
    EXPECT_EQ(C().QuerySaveChanges(), c.Answer) << c.Button;
    EXPECT_EQ(script.Messages, std::vector<std::string>{question});
    EXPECT_EQ(C().ProjectModified(), c.ModifiedAfter) << c.Button;
  }

  // Yes, but the save fails (its folder has gone): the command stops and the
  // project stays open and modified.
  C().SetProjectModified();
  // With the folder gone, the save behind Yes fails. The second script step answers the save error
  // box that follows the question.
  fs::remove_all(folder);
  {
    TModalScript script;
    script.Click("bbYes").Click("bbOk");
    // A failed save turns Yes into Stop, so the calling command does not go on.
    EXPECT_EQ(C().QuerySaveChanges(), SaveAnswer::Stop);
    // The message says what the system said.
    EXPECT_EQ(script.Messages.back(),
              "An error occurred while trying to save the current project. The project was not saved.\n\n"
              "A temporary file could not be created in the folder " +
                  folder.string() + ": No such file or directory.");
  }
  EXPECT_TRUE(C().ProjectModified());
  EXPECT_EQ(C().ProjectState(), ProjectState::File);

  // A close or new project answered with Cancel (or Escape) changes nothing.
  {
    TModalScript script;
    // The first step cancels the close question with the button; the second sends Escape to the
    // new-project question and returns the result the dialog then holds. Both leave the modified
    // project open.
    script.Click("bbCancel").Then([](QDialog& d) {
      QTest::keyClick(&d, Qt::Key_Escape);
      return d.result();
    });
    EXPECT_EQ(C().FileClose(), -1);
    C().FileNew();
  }
  EXPECT_EQ(C().ProjectState(), ProjectState::File);
  EXPECT_TRUE(C().ProjectModified());
}

// The project is written with a pressure application. Opening it brings one warning, marks the
// project modified, and puts its design in review.
TEST_F(ControllerTest, OpeningAProjectRepairedOnOpeningMarksItModified) {
  const fs::path file = FFolder / "pressure.ppr";
  TProject written;
  written.New();
  written.AddDesign("Main");
  written.Design(0).Data().SetPipeApplication(PipeApplicationCode::Pressure);
  ASSERT_EQ(written.Save(file), ProjectResult::Ok);

  TMessageRecorder warnings;  // the application shows the warning in the message box
  // Core messages go to the recorder while the scope lives, so the warning is shown as no dialog
  // and needs no script step.
  TUserMessagesScope scope(&warnings);
  ASSERT_EQ(C().FileOpen(file.string()), 0);
  EXPECT_TRUE(C().ProjectModified());
  EXPECT_EQ(warnings.Texts.size(), 1u);
  EXPECT_EQ(C().DetermineDesignStatus(0), DesignStatus::Review);
  EXPECT_EQ(Grid()->item(0, 2)->text(), "review");
}

TEST_F(ControllerTest, DesignCommandsAndTheRowFocused) {
  NewProjectWith({"D1", "D2", "D3"});
  // Row 1 is D2, the design the remove command works on.
  Grid()->setCurrentCell(1, 0);
  {
    TModalScript script;
    // No on the delete question keeps all three designs and leaves the project unmodified.
    script.Click("bbNo");
    C().RemoveClick();
  }
  EXPECT_EQ(DesignNames().size(), 3u);
  EXPECT_FALSE(C().ProjectModified());

  // A middle design removed: the one that moved into its row has the focus.
  {
    TModalScript script;
    script.Click("bbYes");
    C().RemoveClick();
    EXPECT_EQ(script.Messages, std::vector<std::string>{"Do you want to delete the selected design?"});
  }
  EXPECT_EQ(DesignNames(), (std::vector<std::string>{"D1", "D3"}));
  // After D2 is removed, D3 moves up into row 1 and keeps the focus.
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(C().GetDesignName(), "D3");
  EXPECT_TRUE(C().ProjectModified());
  // The last design removed: the first row.
  {
    TModalScript script;
    script.Click("bbYes");
    C().RemoveClick();
  }
  EXPECT_EQ(Grid()->currentRow(), 0);
  EXPECT_EQ(C().GetDesignName(), "D1");

  // Renaming to its own name is refused; another name is taken and focused.
  {
    TModalScript script;
    // The whole first dialog runs in one step. OK with the current name opens the duplicate-name
    // error inside the click; that error is answered by the next step. The rename dialog stays
    // open with result Rejected, and Cancel then closes it.
    script.Then([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Rename Design");
      d.findChild<QLineEdit*>("edDesignName")->setText("D1");
      EXPECT_EQ(TModalScript::ClickIn(d, "bbOk"), QDialog::Rejected);
      return TModalScript::ClickIn(d, "bbCancel");
    });
    // This step answers the error box, which comes while the first step's OK click is still
    // running.
    script.Click("bbOk");
    C().RenameClick();
    EXPECT_EQ(script.Messages, std::vector<std::string>{"A design with this name already exists. Try again."});
  }
  EXPECT_EQ(DesignNames(), std::vector<std::string>{"D1"});
  // Builds a step that checks the dialog's caption, types a name and presses OK.
  const auto answerName = [](const char* caption, const char* name) {
    return [caption, name](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), caption);
      d.findChild<QLineEdit*>("edDesignName")->setText(name);
      return TModalScript::ClickIn(d, "bbOk");
    };
  };
  {
    TModalScript script;
    script.Then(answerName("Rename Design", "Zed"));
    // D1 is renamed Zed; the copy below is made of the focused design, Zed.
    C().RenameClick();
  }
  {
    TModalScript script;
    script.Then(answerName("Copy Design", "Alpha"));
    C().CopyClick();
  }
  EXPECT_EQ(DesignNames(), (std::vector<std::string>{"Alpha", "Zed"}));
  // The new copy takes the focus.
  EXPECT_EQ(C().GetDesignName(), "Alpha");
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "New Design");
      // A new design is offered the name Design01.
      EXPECT_EQ(d.findChild<QLineEdit*>("edDesignName")->text(), "Design01");
      return TModalScript::ClickIn(d, "bbOk");
    });
    C().AddClick();
  }
  EXPECT_EQ(DesignNames(), (std::vector<std::string>{"Alpha", "Design01", "Zed"}));
  EXPECT_EQ(C().GetDesignName(), "Design01");
  EXPECT_EQ(C().DetermineDesignStatus(1), DesignStatus::New);
  EXPECT_EQ(Grid()->item(1, 2)->text(), "new");
  // Indexes outside the list report Checked.
  for (int outside : {-1, 3}) EXPECT_EQ(C().DetermineDesignStatus(outside), DesignStatus::Checked);
  EXPECT_TRUE(W<QPushButton>("bbRemove")->isEnabled());
}

TEST_F(ControllerTest, ProjectDetailsAndTheNotesAsCommaText) {
  C().FileNew();
  EXPECT_FALSE(C().ProjectModified());  // showing the project changes nothing
  // The job number field allows 30 characters and the description field 100.
  EXPECT_EQ(W<QLineEdit>("edJobNumber")->maxLength(), 30);
  EXPECT_EQ(W<QLineEdit>("edDescription")->maxLength(), 100);

  // Setting the text in code emits the edit signal, so the project's details change at once.
  W<QLineEdit>("edClient")->setText("Shire of Esk");
  EXPECT_EQ(P().Details().Client(), "Shire of Esk");
  // Typed details are changes to save.
  EXPECT_TRUE(C().ProjectModified());

  // Each line becomes one field. Lines with spaces, commas or quotes are quoted, inner quotes are
  // doubled, and the empty line is an empty field between two commas.
  W<QPlainTextEdit>("meNotes")->setPlainText("Stage 1\nsee drawing C-101, rev B\nsay \"hi\"\n\nend");
  EXPECT_EQ(P().Details().Notes(), R"("Stage 1","see drawing C-101, rev B","say ""hi""",,end)");
  // ShowProject refills the fields from the project, and the notes come back as the original
  // lines.
  C().ShowProject();
  EXPECT_EQ(W<QPlainTextEdit>("meNotes")->toPlainText(), "Stage 1\nsee drawing C-101, rev B\nsay \"hi\"\n\nend");
}

TEST_F(ControllerTest, ExportsOfACheckedDesign) {
  const fs::path project = FFolder / "Sample.ppr";
  // The test works on a copy of the analysed sample, so the data file is never changed.
  fs::copy_file(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr", project);
  ASSERT_EQ(C().FileOpen(project.string()), 0);
  ASSERT_EQ(C().GetDesignName(), "Culvert under road");
  ASSERT_EQ(C().DetermineDesignStatus(0), DesignStatus::Checked);

  // Builds a step that picks one format in the export options and presses OK.
  const auto choose = [](const char* option) {
    return [option](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Export Options");
      d.findChild<QRadioButton*>(option)->click();
      return TModalScript::ClickIn(d, "bbOk");
    };
  };
  const fs::path exports = FFolder / "exports";
  fs::create_directories(exports);
  {
    // The chooser proposes "project - design.dxf".
    std::string proposed;
    TModalScript script;
    // The options step comes first, then the file chooser, which also reports the name it
    // proposed.
    script.Then(choose("rbDxf")).Choose(exports / "culvert.dxf", &proposed);
    C().ExportClick();
    EXPECT_EQ(script.Captions.back(), "Export To AutoCAD");
    EXPECT_EQ(proposed, "Sample - Culvert under road.dxf");
  }
  // The export folder becomes the chosen file's folder, with a trailing slash.
  EXPECT_EQ(C().ExportPath(), exports.string() + "/");
  ASSERT_TRUE(fs::exists(exports / "culvert.dxf"));
  // An external Python script checks the DXF; it must exit with 0.
  EXPECT_EQ(std::system(("/usr/bin/python3 '" TOVRANE_TEST_DATA_DIR "/export/check_dxf.py' '" +
                         (exports / "culvert.dxf").string() + "'")
                            .c_str()),
            0);
  {
    std::string proposed;
    TModalScript script;
    script.Then(choose("rbPng")).Choose(exports / "culvert.png", &proposed);
    C().ExportClick();
    EXPECT_EQ(proposed, "Sample - Culvert under road.png");
  }
  // The PNG export is 2000 by 1600 pixels.
  EXPECT_EQ(QImage(QString::fromStdString((exports / "culvert.png").string())).size(), QSize(2000, 1600));
  {
    // The specification is written only once its conditions are accepted.
    TModalScript script;
    // On the first ExportClick, the options pick RTF and the conditions are declined, so no file
    // is written. The second repeats this, accepts the conditions and chooses the file.
    // Messages[0] is the first question; both LF and CR LF line breaks are accepted.
    script.Then(choose("rbRtf")).Click("bbNo").Then(choose("rbRtf")).Click("bbYes").Choose(exports / "culvert.rtf");
    C().ExportClick();
    EXPECT_FALSE(fs::exists(exports / "culvert.rtf"));
    C().ExportClick();
    EXPECT_TRUE(script.Messages[0].starts_with("The exported installation specification document has been prepared"));
    EXPECT_TRUE(script.Messages[0].ends_with("this software.\n\nDo you accept these conditions?") ||
                script.Messages[0].ends_with("this software.\r\n\r\nDo you accept these conditions?"));
  }
  EXPECT_TRUE(ReadFile(exports / "culvert.rtf").starts_with("{\\rtf1"));
  // The exported design's support type is kept as the specification's support type.
  EXPECT_EQ(C().InstSpecSupportType(), P().Design(0).Data().SupportType());
}

TEST_F(ControllerTest, AJackedDesignHasNoSpecificationToExport) {
  // The jacked crossing still holds a support type (H2) from before it was jacked: its export
  // of the specification is refused with the reason, before the conditions or a file chooser.
  const fs::path project = FFolder / "Sample.ppr";
  fs::copy_file(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr", project);
  ASSERT_EQ(C().FileOpen(project.string()), 0);
  // Row 2 holds the jacked design.
  C().LoadDesignGrid(2);
  ASSERT_EQ(C().GetDesignName(), "Jacked crossing");
  const TDesign& jacked = P().Design(static_cast<std::size_t>(C().GetDesignIndex()));
  // The expected text is built from InstallationSpecificationUnavailable, so it follows whatever
  // reason that function gives.
  const std::string expected = "The design \"Jacked crossing\" has no installation specification: " +
                               InstallationSpecificationUnavailable(jacked.Data()) + ".";
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      d.findChild<QRadioButton*>("rbRtf")->click();
      return TModalScript::ClickIn(d, "bbOk");
    });
    // This answers the error box.
    script.Click("bbOk");
    C().ExportClick();
    // Only two dialogs come: no conditions question and no file chooser.
    EXPECT_EQ(script.Captions, (std::vector<std::string>{"Export Options", "Error"}));
    EXPECT_EQ(script.Messages, std::vector<std::string>{expected});
  }
  {
    TModalScript script;
    script.Click("bbOk");
    // Calling the export directly refuses the same way.
    C().ExportInstSpecToRtf(jacked);
    EXPECT_EQ(script.Messages, std::vector<std::string>{expected});
  }
  // No RTF file was written anywhere under the test folder.
  for (const auto& entry : fs::recursive_directory_iterator(FFolder)) {
    EXPECT_NE(entry.path().extension(), ".rtf") << entry.path();
  }
}

TEST_F(ControllerTest, AnUncheckedDesignIsNotExported) {
  NewProjectWith({"D1"});
  TModalScript script;
  // No declines the offer to check the design now, so nothing more happens.
  script.Click("bbNo");
  C().ExportClick();
  EXPECT_EQ(script.Messages, std::vector<std::string>{
                                 "The selected design \"D1\" is new or requires review and cannot be exported until it "
                                 "is checked. Do you want to check the design now?"});
  EXPECT_EQ(script.Captions, std::vector<std::string>{"Information"});
}

TEST_F(ControllerTest, HelpLinksReportARefusingShell) {
  // The offscreen platform has no desktop services: the shell refuses.
  {
    TModalScript script;
    // Three error boxes, one for each command and in order; each is answered with OK.
    script.Click("bbOk").Click("bbOk").Click("bbOk");
    C().HelpEmail();
    C().HelpHomePage();
    C().HelpSupportPage();
    EXPECT_EQ(script.Messages, (std::vector<std::string>{"Tovrane was unable to start your mail client.",
                                                         "Tovrane was unable to start your web browser.",
                                                         "Tovrane was unable to start your web browser."}));
  }
  // With a handler the address reaches it and nothing is reported.
  TUrlReceiver receiver;
  // The receiver's Open slot handles mailto addresses while it is registered. Unsetting it
  // straight after keeps the handler from outliving the receiver.
  QDesktopServices::setUrlHandler("mailto", &receiver, "Open");
  C().HelpEmail();
  QDesktopServices::unsetUrlHandler("mailto");
  ASSERT_EQ(receiver.Urls.size(), 1);
  // The mail address is "mailto:" followed by MakerEmail.
  EXPECT_EQ(receiver.Urls[0].toString(), QString("mailto:") + MakerEmail);
}

TEST_F(ControllerTest, ModifyGoesThroughTheDesignEditorOnACopy) {
  NewProjectWith({"D1", "D2", "D3"});
  Grid()->setCurrentCell(1, 0);
  EXPECT_FALSE(W<QPushButton>("bbModify")->isEnabled());  // no editor yet
  std::vector<std::string> edited;
  bool accept = false;
  // The editor records the name of each design it gets, changes its fill and status, and returns
  // accept. Because it works on a copy, a false return leaves the project's design as it was.
  C().SetDesignEditor([&](QWidget*, TDesign& design) {
    edited.push_back(design.Data().Name());
    design.Data().SetHeightOfFill(7.25);
    design.Data().SetStatus(DesignStatus::Checked);
    return accept;
  });
  C().UpdateDesignButtons();
  EXPECT_TRUE(W<QPushButton>("bbModify")->isEnabled());

  C().ModifyClick();  // cancelled: the project's design and flag stay
  // D2 is compared with a copy of D1; both are new designs with the same fill, so D2's fill did
  // not change.
  EXPECT_EQ(P().Design(1).Data().HeightOfFill(), TDesign(P().Design(0)).Data().HeightOfFill());
  EXPECT_FALSE(C().ProjectModified());
  accept = true;
  C().ModifyClick();
  EXPECT_EQ(P().Design(1).Data().HeightOfFill(), 7.25);
  EXPECT_TRUE(C().ProjectModified());
  EXPECT_EQ(Grid()->currentRow(), 1);
  // A checked design shows an empty status.
  EXPECT_EQ(Grid()->item(1, 2)->text(), "");

  // Exporting an unchecked design offers the editor.
  Grid()->setCurrentCell(2, 0);
  TModalScript script;
  script.Click("bbYes");
  // Exporting the unchecked D3 with Yes opens the editor. That makes three editor calls in all: D2
  // cancelled, D2 accepted, then D3.
  C().ExportClick();
  EXPECT_EQ(edited, (std::vector<std::string>{"D2", "D2", "D3"}));
  // Removes the editor, whose lambda refers to this test's locals.
  C().SetDesignEditor({});
}

TEST_F(ControllerTest, PathsAreKeptInFullAndPreferencesReloadThem) {
  const fs::path file = FFolder / "rel.ppr";
  TProject written;
  written.New();
  ASSERT_EQ(written.Save(file), ProjectResult::Ok);
  const fs::path before = fs::current_path();
  // The working folder is restored before any assertion, so a failing ASSERT cannot leave it
  // changed for later tests.
  fs::current_path(FFolder);
  const int opened = C().FileOpen("rel.ppr");
  fs::current_path(before);
  ASSERT_EQ(opened, 0);
  // The relative name is kept as the full path, in the project and in the recent-files list alike.
  EXPECT_EQ(C().ProjectFileName(), file.string());
  EXPECT_EQ(TAppSettings::GetInstance().MruFiles()[0], file.string());

  const fs::path projects = FFolder / "p";
  fs::create_directories(projects);
  TModalScript script;
  // The project folder typed into the preferences becomes the project path, with a trailing slash.
  script.Then([&](QDialog& d) {
    d.findChild<QLineEdit*>("edProjectFolder")->setText(QString::fromStdString(projects.string()));
    return TModalScript::ClickIn(d, "bbOk");
  });
  C().ToolsPreferences();
  EXPECT_EQ(C().ProjectPath(), projects.string() + "/");
}

TEST(DesignListTest, ColumnWidths) {
  // W = 600 - 75 - (17 + 2 x 1) = 506: Name round(151.8) = 152, Summary 354.
  const auto w = DesignColumnWidths(600, 17, 1);
  // Name takes 30 percent of W, and Summary the rest: 506 - 152 = 354. Status keeps its 75.
  EXPECT_EQ(std::tie(w.Name, w.Summary, w.Status), std::make_tuple(152, 354, 75));
  // 50 - 75 - 19 = -44 leaves no room, so Name and Summary come out 0 rather than negative.
  const auto narrow = DesignColumnWidths(50, 17, 1);
  EXPECT_EQ(DesignColumnWidths(600, 17, 1, 90).Status, 90);  // the longest status's room
  EXPECT_EQ(std::tie(narrow.Name, narrow.Summary), std::make_tuple(0, 0));
}

TEST(CommaTextTest, LinesRoundTrip) {
  // An empty list gives an empty text; a tab, like a space, forces quotes; and a trailing empty
  // line gives a trailing comma.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, ""},
      {{"one"}, "one"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"x,y", "say \"hi\"", "", "tab\there"}, "\"x,y\",\"say \"\"hi\"\"\",,\"tab\there\""},
      {{"last", ""}, "last,"},
  };
  for (const auto& [lines, text] : cases) {
    EXPECT_EQ(ToCommaText(lines), text);
    EXPECT_EQ(FromCommaText(text), lines) << text;
  }
  // Unquoted spaces separate lines, as the notes were always read.
  EXPECT_EQ(FromCommaText("a b, c"), (std::vector<std::string>{"a", "b", "c"}));
  // An unterminated quote reads to the end of the text.
  EXPECT_EQ(FromCommaText("\"unterminated"), std::vector<std::string>{"unterminated"});
}

TEST_F(ControllerTest, PrintAndPdfProgressThroughTheStatusWindows) {
  C().FileNew();
  const std::filesystem::path exports = FFolder / "exports";
  std::filesystem::create_directories(exports);
  C().SetExportPath(exports.string() + "/");
  // The print and PDF progress callbacks, with their status windows placed on the main form.
  TQxPreviewEvents events = C().ProgressEvents(FForm.get());
  // The PDF chooser: a new project proposes no name; the chosen folder becomes the export folder.
  {
    TModalScript script;
    // This checks the PDF chooser's caption, default suffix and starting folder (the export
    // folder), then cancels it, so the query answers an empty name.
    script.Then([&](QDialog& d) {
      auto& chooser = static_cast<QFileDialog&>(d);
      EXPECT_EQ(chooser.windowTitle(), "Save to PDF");
      EXPECT_EQ(chooser.defaultSuffix(), "pdf");
      EXPECT_EQ(chooser.directory().absolutePath().toStdString(), exports.string());
      return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(events.PdfFileNameQuery(), "");
  }
  {
    TModalScript script;
    script.Choose(FFolder / "culvert.pdf");
    // The chosen file is returned, and its folder does not become the export folder.
    EXPECT_EQ(events.PdfFileNameQuery(), (FFolder / "culvert.pdf").string());
    EXPECT_EQ(C().ExportPath(), exports.string() + "/");  // used, not changed
  }
  // A saved project proposes no name of its own (the sheets of a design propose theirs).
  {
    TModalScript script;
    script.Choose(FFolder / "Stormwater.ppr");
    ASSERT_EQ(C().FileSaveAs(), 0);
  }
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      EXPECT_NE(name, nullptr);
      if (name != nullptr) {
        EXPECT_EQ(name->text(), "");
      }
      return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(events.PdfFileNameQuery(), "");
  }
  // Printing shows its status window until the end; Cancel is what the query answers.
  EXPECT_EQ(events.PrintStart("Office-Laser"), "Tovrane - Stormwater.ppr");
  // The status window is a child of the form while printing goes on.
  auto* status = FForm->findChild<TfrmPrint*>("frmPrint");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  events.PrintNewPage(1, 2);
  EXPECT_EQ(status->findChild<QLabel*>("lblStatus")->text(), "Printing page 1 of 2 of");
  EXPECT_FALSE(events.PrintCancelQuery());
  status->findChild<QPushButton*>("bbCancel")->click();
  // Cancel on the status window is what makes the cancel query answer true.
  EXPECT_TRUE(events.PrintCancelQuery());
  events.PrintEnd();
  // PrintEnd removes the window, and the cancel query answers false again afterwards.
  EXPECT_EQ(FForm->findChild<TfrmPrint*>("frmPrint"), nullptr);
  EXPECT_FALSE(events.PrintCancelQuery());
  // Saving to PDF shows a window of its own from PdfStart until PdfEnd.
  events.PdfStart();
  ASSERT_NE(FForm->findChild<TfrmPdfSave*>("frmPdfSave"), nullptr);
  events.PdfEnd();
  EXPECT_EQ(FForm->findChild<TfrmPdfSave*>("frmPdfSave"), nullptr);
}

TEST_F(ControllerTest, PrintingADesignGoesThroughItsOptionsToThePreview) {
  const std::filesystem::path file = FFolder / "Sample.ppr";
  std::filesystem::copy_file(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr", file);
  int previews = 0;
  TQxPageTable pages;
  QString title;
  // The preview callback counts calls, keeps the title, builds the page table from the events for
  // A4 at 600, and returns vfWidth, which the settings then keep.
  C().SetPrintPreview([&](QWidget*, const QString& t, TViewFit fit, const TQxPreviewEvents& events) {
    ++previews;
    title = t;
    pages = BuildPageTable(events, TPageDevice::A4(600), {});
    // The first preview starts from the fresh settings' vfActual; the second gets the vfWidth the
    // first one returned.
    EXPECT_EQ(fit, previews == 1 ? TViewFit::vfActual : TViewFit::vfWidth);  // as the last preview left it
    return TViewFit::vfWidth;
  });
  ASSERT_EQ(C().FileOpen(file.string()), 0);
  C().UpdateDesignButtons();
  EXPECT_TRUE(W<QPushButton>("bbPrint")->isEnabled());
  // Cancel on the options: no preview.
  {
    TModalScript script;
    script.Click("bbCancel");
    C().PrintClick();
  }
  EXPECT_EQ(previews, 0);
  // Every sheet the design has (no graphs without construction vehicles): the summary, the
  // installation sheet, three pages of load report and three of the HS2 specification.
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      for (const char* box : {"ckbSummary", "ckbInstallation", "ckbLoads", "ckbSpec"}) {
        auto* b = d.findChild<QCheckBox*>(box);
        if (!b->isChecked()) b->click();
      }
      EXPECT_FALSE(d.findChild<QCheckBox*>("ckbGraphs")->isEnabled());
      return TModalScript::ClickIn(d, "bbOk");
    });
    C().PrintClick();
  }
  EXPECT_EQ(previews, 1);
  // 8 = 1 summary + 1 installation + 3 load report + 3 specification. Sheets[3] {3, 3} and
  // Sheets[4] {6, 3} fit the load report on pages 3 to 5 and the specification on pages 6 to 8.
  EXPECT_EQ(pages.TotalPages, 8);
  EXPECT_EQ(pages.Sheets[3], (TQxSheetData{3, 3}));
  EXPECT_EQ(pages.Sheets[4], (TQxSheetData{6, 3}));
  // The summary sheet only: one page.
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      for (const char* box : {"ckbInstallation", "ckbLoads", "ckbSpec"}) {
        auto* b = d.findChild<QCheckBox*>(box);
        if (b->isChecked()) b->click();
      }
      return TModalScript::ClickIn(d, "bbOk");
    });
    C().PrintClick();
  }
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(title, "Tovrane - " + QString::fromStdString(P().Design(0).Data().Name()));
  EXPECT_EQ(pages.TotalPages, 1);
  EXPECT_EQ(pages.Sheets[1], (TQxSheetData{1, 1}));
  EXPECT_EQ(TAppSettings::GetInstance().PrintPreview().ViewFit, TViewFit::vfWidth);
  // Saved as PDF, the sheets of each design are proposed a file of their own,
  // named after the project and the design.
  for (int design : {0, 1}) {
    TQxPreviewEvents saved;
    // This callback captures the events without previewing and hands the fit back unchanged.
    C().SetPrintPreview([&saved](QWidget*, const QString&, TViewFit fit, const TQxPreviewEvents& events) {
      saved = events;
      return fit;
    });
    Grid()->setCurrentCell(design, 0);
    TModalScript script;
    script.Click("bbOk");
    C().PrintClick();
    ASSERT_TRUE(saved.PdfFileNameQuery);
    // The step is added after PrintClick because the chooser opens only when the captured PDF
    // query is called, on the next line.
    script.Then([&](QDialog& d) {
      auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      EXPECT_NE(name, nullptr);
      if (name != nullptr) {
        // Each design is proposed "project - design.pdf".
        EXPECT_EQ(name->text().toStdString(), "Sample - " + P().Design(design).Data().Name() + ".pdf");
      }
      return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(saved.PdfFileNameQuery(), "");
  }
  Grid()->setCurrentCell(0, 0);
  // No sheet chosen counts as cancelled.
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      // Clicking the summary box unchecks it, leaving no sheet chosen, so no preview opens.
      d.findChild<QCheckBox*>("ckbSummary")->click();
      return TModalScript::ClickIn(d, "bbOk");
    });
    C().PrintClick();
  }
  EXPECT_EQ(previews, 2);
  // A design not checked is offered to the design dialog instead.
  P().Design(0).Data().SetStatus(DesignStatus::Review);
  {
    TModalScript script;
    // No declines the offer to open the design dialog.
    script.Click("bbNo");
    C().PrintClick();
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_NE(script.Messages[0].find("cannot be printed until it is checked"), std::string::npos);
  }
  EXPECT_EQ(previews, 2);
}

TEST_F(ControllerTest, TheDesignListsMenuOpensTheFillHeightTableOfACheckedDesign) {
  const fs::path file = FFolder / "Sample.ppr";
  fs::copy_file(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr", file);
  std::vector<std::string> shown;
  // The table callback records the name of each design it is shown.
  C().SetFillHeightTable([&](QWidget*, const TDesign& design) { shown.push_back(design.Data().Name()); });
  ASSERT_EQ(C().FileOpen(file.string()), 0);
  C().UpdateDesignButtons();
  // The list's menu: the commands of the selected design, the table among them.
  QStringList menu;
  for (QAction* action : Grid()->actions()) menu << action->objectName();
  // The design list's menu holds exactly these four actions, in this order.
  EXPECT_EQ(menu, (QStringList{"actDesignModify", "actDesignFillTable", "actDesignPrint", "actDesignExport"}));
  auto* table = W<QAction>("actDesignFillTable");
  ASSERT_TRUE(table->isEnabled());
  table->trigger();
  QCoreApplication::processEvents();  // the command runs after the menu has closed
  EXPECT_EQ(shown, std::vector<std::string>{"Culvert under road"});
  // A design not checked is offered to the design dialog instead.
  P().Design(0).Data().SetStatus(DesignStatus::Review);
  TModalScript script;
  script.Click("bbNo");
  // The command called directly, with the design no longer checked.
  C().FillHeightTableClick();
  ASSERT_EQ(script.Messages.size(), 1u);
  EXPECT_NE(script.Messages[0].find("cannot be shown in a fill-height table until it is checked"), std::string::npos);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ControllerTest, TheInstallationSpecificationsFromTheToolsMenu) {
  int previews = 0;
  TQxPageTable pages;
  QString title;
  C().SetPrintPreview([&](QWidget*, const QString& t, TViewFit fit, const TQxPreviewEvents& events) {
    ++previews;
    title = t;
    pages = BuildPageTable(events, TPageDevice::A4(600), {});
    return fit;
  });
  // Builds a step that selects a support type by index and rejects. The tests also call it
  // directly on an open dialog, only to change the selection.
  const auto choose = [](int index) {
    return [index](QDialog& d) {
      d.findChild<QComboBox*>("cobSupportType")->setCurrentIndex(index);
      return static_cast<int>(QDialog::Rejected);
    };
  };
  {
    // No support chosen at first: Print asks for one and the dialog stays; then U shows
    // its note, HS2 none, and Print previews the three pages of HS2.
    TModalScript script;
    // The whole dialog runs in one step. Print with nothing selected opens the error answered by
    // the next step, and the dialog stays open. Index 0 (U) shows the note, index 4 (HS2) hides
    // it, and Print then previews.
    script.Then([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Installation Specifications");
      auto* list = d.findChild<QComboBox*>("cobSupportType");
      EXPECT_EQ(list->currentIndex(), -1);
      EXPECT_TRUE(list->isEnabled());
      // The list offers six support types.
      EXPECT_EQ(list->count(), 6);
      TModalScript::ClickIn(d, "bbPrint");
      EXPECT_TRUE(d.isVisible());
      choose(0)(d);
      auto* note = d.findChild<QLabel*>("lblNote");
      EXPECT_TRUE(note->isVisibleTo(&d));
      EXPECT_EQ(note->text(), "The bedding support specification has been developed for steel reinforced concrete "
                              "pipe. U bedding support type may not be suitable for use with fibre reinforced cement "
                              "pipes.");
      choose(4)(d);
      EXPECT_FALSE(note->isVisibleTo(&d));
      return TModalScript::ClickIn(d, "bbPrint");
    });
    // This answers the "select a support type" box that opens inside the first Print click.
    script.Then([](QDialog& box) { return TModalScript::ClickIn(box, "bbOk"); });
    C().ToolsInstallations();
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0], "Please select a support type for the installation specification.");
  }
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(title, "Tovrane - Installation Specification");
  EXPECT_EQ(pages.TotalPages, 3);
  // The support type printed, HS2, is kept as the specification's support type.
  EXPECT_EQ(C().InstSpecSupportType(), SupportCode::HS2);
  // Only sheet 6, the specification, is left selected.
  for (int sheet = 1; sheet <= 6; ++sheet) EXPECT_EQ(SheetSelection()[sheet], sheet == 6) << sheet;
  // Export with the support fixed (as from the installation page): the RTF of U.
  const fs::path rtf = FFolder / "u.rtf";
  {
    TModalScript script;
    // With the support type given and false passed, the list is disabled and shows U. Export is
    // followed by the conditions question and then the file chooser.
    script.Then([](QDialog& d) {
      EXPECT_FALSE(d.findChild<QComboBox*>("cobSupportType")->isEnabled());
      EXPECT_EQ(d.findChild<QComboBox*>("cobSupportType")->currentText(), "U");
      return TModalScript::ClickIn(d, "bbExport");
    });
    script.Click("bbYes").Choose(rtf);
    C().InstSpecs(SupportCode::U, false);
  }
  // The exported RTF must match, byte for byte, the IS-U.rtf in the build's binary folder.
  EXPECT_EQ(ReadFile(rtf), ReadFile(fs::path(TOVRANE_BIN_DIR) / "IS-U.rtf"));
  // Cancel does nothing.
  {
    TModalScript script;
    // Cancel closes the dialog without a preview or a file.
    script.Click("bbCancel");
    C().InstSpecs(SupportCode::H1, false);
  }
  EXPECT_EQ(previews, 1);
}

}  // namespace
}  // namespace tovrane::test

#include "ControllerTest.moc"
