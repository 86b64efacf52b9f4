// The small dialogs driven through the modal seam by their object names:
// their results, what they store in the settings and what they refuse.
#include <gtest/gtest.h>
#include <QProgressBar>
#include <QCheckBox>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <clocale>

#include "AppStyle.h"
#include "AppTestSupport.h"
#include "SharedChoices.h"
#include "SmallDialogs.h"
#include "util/Format.h"
#include "util/SystemInfo.h"

namespace tovrane::test {
namespace {

using namespace tovrane::app;

// A missing child is reported as a non-fatal failure that names it. The function then returns
// null. T defaults to QWidget for checks that need only the widget base.
template <typename T = QWidget>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST(RecommendedValueTest, ChoicesAndNotice) {
  // Keep (1) or take the recommended value (2), as preselected or as clicked; Cancel is 0.
  {
    TModalScript script;
    script.Click("bbOk");
    // The last argument preselects the choice: with 1 preselected, a plain OK answers 1.
    EXPECT_EQ(GetRecommendedValueChoice(nullptr, 0, "Changed.", "&Keep", "&Adopt", 1), 1);
  }
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      // Clicking the second radio button overrides the preselected 1, so OK answers 2.
      Child<QRadioButton>(d, "rbChoice2")->click();
      return TModalScript::ClickIn(d, "bbOk");
    });
    EXPECT_EQ(GetRecommendedValueChoice(nullptr, 0, "Changed.", "&Keep", "&Adopt", 1), 2);
  }
  {
    TModalScript script;
    // Cancel answers 0 whatever choice is preselected, here 2.
    script.Click("bbCancel");
    EXPECT_EQ(GetRecommendedValueChoice(nullptr, 0, "Changed.", "&Keep", "&Adopt", 2), 0);
  }

  // With choices: both radio buttons, Cancel beside OK, Help only with a topic.
  TfrmRecValue choices;
  choices.SetDefaultChoice(2);
  choices.SetHelpId(1510);
  // The dialog is shown because a child's isVisible() is true only when all its ancestors are
  // visible.
  choices.show();
  EXPECT_EQ(choices.windowTitle(), "Confirmation");
  EXPECT_TRUE(Child(choices, "rbChoice1")->isVisible() && Child(choices, "rbChoice2")->isVisible());
  EXPECT_TRUE(Child(choices, "bbCancel")->isVisible() && Child(choices, "bbHelp")->isVisible());
  EXPECT_EQ(choices.Choice(), 2);
  // Cancel's x position is kept to check that a notice puts OK in the same place.
  const int cancelX = Child(choices, "bbCancel")->x();

  // A notice: the message and OK, in Cancel's place; nothing checked reads as 2.
  TfrmRecValue notice;
  // A default choice of 0 makes the dialog a notice. The radio buttons and Cancel are hidden, and
  // Choice() still answers 2.
  notice.SetDefaultChoice(0);
  notice.SetHelpId(1510);
  notice.show();
  EXPECT_FALSE(Child(notice, "rbChoice1")->isVisible() || Child(notice, "rbChoice2")->isVisible());
  EXPECT_FALSE(Child(notice, "bbCancel")->isVisible());
  EXPECT_EQ(notice.Choice(), 2);
  EXPECT_EQ(Child(notice, "bbOk")->x(), cancelX);

  TfrmRecValue noHelp;
  // Help topic 0 means there is no topic, so the Help button stays hidden.
  noHelp.SetHelpId(0);
  noHelp.show();
  EXPECT_FALSE(Child(noHelp, "bbHelp")->isVisible());
}

TEST(DesignNameTest, ModesAndTheNamesTaken) {
  TProject project;
  project.New();
  project.AddDesign("Outfall");
  project.AddDesign("Culvert A");

  // The numeric modes 1 to 3 map to New, Rename and Copy, each with its own caption and note.
  const std::tuple<int, const char*, const char*> modes[] = {
      {1, "New Design", "A new design will be created with the above name."},
      {2, "Rename Design", "The selected design will be renamed to the above name."},
      {3, "Copy Design", "The selected design will be copied to a new design with the above name."},
  };
  for (const auto& [mode, caption, note] : modes) {
    TDesignNameForm form(project);
    form.SetMode(mode);
    EXPECT_EQ(form.windowTitle(), caption);
    EXPECT_EQ(Child<QLabel>(form, "lblNote")->text(), note);
  }

  // Renaming a design to its own name is refused; the dialog stays open.
  TDesignNameForm rename(project);
  rename.SetMode(TDesignNameForm::dnRename);
  // "Outfall" already belongs to a design in the project, so OK must refuse it.
  rename.SetNewName("Outfall");
  {
    TModalScript script;
    // The dialogs open in this order: the rename dialog (this step), then the information box from
    // its first OK, which is answered by the Click step below. The first OK returns Rejected and
    // the dialog stays visible.
    script.Then([](QDialog& d) {
      const int first = TModalScript::ClickIn(d, "bbOk");
      EXPECT_TRUE(d.isVisible());
      // A name of its own is taken: each typed character reaches NewName.
      auto* edit = Child<QLineEdit>(d, "edDesignName");
      edit->clear();
      // keyClicks types one key at a time, so NewName must follow edits made through the keyboard
      // and not only through SetNewName.
      QTest::keyClicks(edit, "Outfall 2");
      EXPECT_EQ(first, QDialog::Rejected);
      return TModalScript::ClickIn(d, "bbOk");
    });
    script.Click("bbOk");  // the information box
    EXPECT_EQ(ExecModal(rename), QDialog::Accepted);
    EXPECT_EQ(script.Messages, std::vector<std::string>{"A design with this name already exists. Try again."});
  }
  EXPECT_EQ(rename.NewName(), "Outfall 2");

  // At most 50 characters; a blank name cannot be confirmed.
  TDesignNameForm blank(project);
  // A 60-character name is cut to the 50-character limit.
  blank.SetNewName(QString(60, 'x'));
  EXPECT_EQ(blank.NewName().size(), 50);
  // A name of spaces only counts as blank, so OK is disabled.
  blank.SetNewName("   ");
  EXPECT_FALSE(Child(blank, "bbOk")->isEnabled());

  TModalScript cancel;
  // A dialog whose OK is disabled can still be cancelled, and that answers Rejected.
  cancel.Click("bbCancel");
  EXPECT_EQ(ExecModal(blank), QDialog::Rejected);
}

class PreferencesTest : public THomeTest {};

TEST_F(PreferencesTest, FoldersAreCheckedCreatedAndStored) {
  TAppSettings& settings = TAppSettings::GetInstance();
  // The project folder is given its trailing "/". The export folder has none, and its subfolder
  // "2026/jobs" does not exist yet.
  const std::string projects = (FFolder / "projects/").string();
  std::filesystem::create_directories(projects);
  settings.FilingPrefs() = {projects, (FFolder / "exports").string()};
  const std::string missing = (FFolder / "exports/2026/jobs").string();

  TfrmPreferences form;
  EXPECT_EQ(Child<QLineEdit>(form, "edProjectFolder")->text().toStdString(), projects);
  EXPECT_EQ(Child<QLineEdit>(form, "edProjectFolder")->maxLength(), 255);
  {
    TModalScript script;
    // The first OK leads to the confirm box answered No: the dialog stays open and nothing is
    // created. The second OK is answered Yes, which creates the folder and its parents and accepts
    // the dialog.
    script.Then([&](QDialog& d) {
      Child<QLineEdit>(d, "edExportFolder")->setText(QString::fromStdString(missing));
      // No keeps the dialog open and creates nothing.
      EXPECT_EQ(TModalScript::ClickIn(d, "bbOk"), QDialog::Rejected);
      EXPECT_FALSE(std::filesystem::exists(missing));
      // Yes creates it with its missing parents.
      return TModalScript::ClickIn(d, "bbOk");
    });
    script.Click("bbNo").Click("bbYes");
    EXPECT_EQ(ExecModal(form), QDialog::Accepted);
    // Captions[1] is the second confirm box, the one answered Yes. The expected message reproduces
    // the dialog's text character for character, "?." included.
    EXPECT_EQ(script.Captions[1], "Confirm");
    EXPECT_EQ(script.Messages[0], "The directory " + missing + " does not exist. Do you want to create it?.");
  }
  EXPECT_TRUE(std::filesystem::is_directory(missing));
  EXPECT_EQ(settings.FilingPrefs().ProjectFileLocation, projects);
  // The stored export folder gets a trailing "/" added to what was typed.
  EXPECT_EQ(settings.FilingPrefs().ExportFileLocation, missing + "/");

  // Browse puts the chosen folder with its separator; Cancel stores nothing.
  TfrmPreferences again;
  TModalScript script;
  // Browse opens a folder chooser as a nested modal dialog, which the second Then step answers.
  // The edit then shows the chosen folder with "/" appended.
  script.Then([&](QDialog& d) {
    Child<QPushButton>(d, "bbBrowseProject")->click();
    EXPECT_EQ(Child<QLineEdit>(d, "edProjectFolder")->text().toStdString(), (FFolder / "exports").string() + "/");
    return TModalScript::ClickIn(d, "bbCancel");
  });
  script.Then([&](QDialog& chooser) {
    EXPECT_EQ(chooser.objectName(), "fileDialog");
    static_cast<QFileDialog&>(chooser).selectFile(QString::fromStdString((FFolder / "exports").string()));
    return int(QDialog::Accepted);
  });
  // Cancel is clicked after browsing, so the project folder stored before stays unchanged.
  EXPECT_EQ(ExecModal(again), QDialog::Rejected);
  EXPECT_EQ(settings.FilingPrefs().ProjectFileLocation, projects);
}

TEST_F(PreferencesTest, AFolderThatCannotBeCreatedIsReported) {
  TAppSettings& settings = TAppSettings::GetInstance();
  const auto before = settings.FilingPrefs().ProjectFileLocation;
  WriteFile(FFolder / "file", "x");  // a file where a folder of the path should be
  const std::string blocked = (FFolder / "file/projects").string();
  TfrmPreferences form;
  TModalScript script;
  // The script answers three boxes: Yes to creating the folder, OK on the failure to create it,
  // then OK on the empty-folder message. Messages[0] is the create question, which is why the
  // checks start at index 1.
  script.Then([&](QDialog& d) {
    Child<QLineEdit>(d, "edProjectFolder")->setText(QString::fromStdString(blocked));
    EXPECT_EQ(TModalScript::ClickIn(d, "bbOk"), QDialog::Rejected);
    EXPECT_TRUE(d.isVisible());
    // An empty folder is refused at once.
    Child<QLineEdit>(d, "edProjectFolder")->clear();
    EXPECT_EQ(TModalScript::ClickIn(d, "bbOk"), QDialog::Rejected);
    return TModalScript::ClickIn(d, "bbCancel");
  });
  script.Click("bbYes").Click("bbOk").Click("bbOk");
  EXPECT_EQ(ExecModal(form), QDialog::Rejected);
  EXPECT_EQ(script.Messages[1], "The directory " + blocked + " could not be created.");
  EXPECT_EQ(script.Messages[2], "Enter the full path of a folder.");
  // All attempts were refused and the dialog was cancelled, so the stored project folder is
  // unchanged.
  EXPECT_EQ(settings.FilingPrefs().ProjectFileLocation, before);
}

class ExportOptionsTest : public THomeTest {};

TEST_F(ExportOptionsTest, StoredChoicePreselectsAndOkStores) {
  TAppSettings& settings = TAppSettings::GetInstance();
  // 0 selects PNG, 2 DXF and 3 RTF. The out-of-range 7 falls back to PNG. The loop ends with 7
  // stored.
  for (const auto& [stored, checked] : {std::pair{0, "rbPng"}, std::pair{2, "rbDxf"}, std::pair{3, "rbRtf"},
                                        std::pair{7, "rbPng"}}) {
    settings.ExportOptions().ExportOption = stored;
    TfrmExportOpt form("Culvert A");
    EXPECT_TRUE(Child<QRadioButton>(form, checked)->isChecked()) << stored;
  }
  TfrmExportOpt form("Culvert A");
  EXPECT_EQ(Child<QLabel>(form, "lblPrompt")->text(), "Select export option for design \"Culvert A\":");
  // ExportChoice is set to a known 1 first, so it can be seen that Cancel leaves it alone.
  ExportChoice() = 1;
  {
    TModalScript script;
    script.Then([](QDialog& d) {
      Child<QRadioButton>(d, "rbDxf")->click();
      return TModalScript::ClickIn(d, "bbCancel");
    });
    EXPECT_EQ(ExecModal(form), QDialog::Rejected);
    EXPECT_EQ(ExportChoice(), 1);
    // Cancel also leaves the stored 7 as it was, even though DXF was clicked.
    EXPECT_EQ(settings.ExportOptions().ExportOption, 7);
  }
  TModalScript script;
  script.Then([](QDialog& d) {
    Child<QRadioButton>(d, "rbRtf")->click();
    return TModalScript::ClickIn(d, "bbOk");
  });
  EXPECT_EQ(ExecModal(form), QDialog::Accepted);
  // OK with RTF selected sets both the session choice and the stored option to 3.
  EXPECT_EQ(ExportChoice(), 3);
  EXPECT_EQ(settings.ExportOptions().ExportOption, 3);
}

class PrintOptionsTest : public THomeTest {};

TEST_F(PrintOptionsTest, SheetsFollowTheDesignAndOkStoresTheChoices) {
  TAppSettings& settings = TAppSettings::GetInstance();
  // The order is summary, installation, loads, specification, graphs, so installation starts
  // unchecked.
  settings.PrintOptions() = {true, false, true, true, true};
  // A jacked pipe has no specification; without construction loads no graphs.
  TfrmPrintOpt jacked("Culvert A", JointTypeCode::JackingPipeJoint, false);
  EXPECT_EQ(Child<QLabel>(jacked, "lblPrompt")->text(), "Select print options for design \"Culvert A\":");
  EXPECT_FALSE(Child<QCheckBox>(jacked, "ckbSpec")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(jacked, "ckbSpec")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(jacked, "ckbGraphs")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(jacked, "ckbInstallation")->isChecked());
  TModalScript script;
  script.Then([](QDialog& d) {
    // These clicks turn installation on and loads off.
    Child<QCheckBox>(d, "ckbInstallation")->click();
    Child<QCheckBox>(d, "ckbLoads")->click();
    return TModalScript::ClickIn(d, "bbOk");
  });
  EXPECT_EQ(ExecModal(jacked), QDialog::Accepted);
  // SheetSelection indices 1 to 5 follow the same sheet order. Summary stays on, installation is
  // on, loads are off, and the two unavailable sheets are off for this print.
  EXPECT_TRUE(SheetSelection()[1]);
  EXPECT_TRUE(SheetSelection()[2]);
  EXPECT_FALSE(SheetSelection()[3]);
  EXPECT_FALSE(SheetSelection()[4]);
  EXPECT_FALSE(SheetSelection()[5]);
  // The unavailable sheets keep their stored choice.
  EXPECT_TRUE(settings.PrintOptions().Installation);
  EXPECT_FALSE(settings.PrintOptions().Loads);
  EXPECT_TRUE(settings.PrintOptions().Spec);
  EXPECT_TRUE(settings.PrintOptions().Graphs);
  // With a rubber-ring joint and construction loads, both sheets are available again, and the kept
  // stored choices check them.
  TfrmPrintOpt full("Culvert B", JointTypeCode::RubberRingJoint, true);
  EXPECT_TRUE(Child<QCheckBox>(full, "ckbSpec")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(full, "ckbGraphs")->isEnabled());
}

TEST(PrintProgressTest, StatusTextsAndCancel) {
  TfrmPrint print("Stormwater upgrade.ppr", "Office-Laser");
  EXPECT_EQ(print.windowTitle(), "Print Status");
  EXPECT_EQ(Child<QLabel>(print, "lblStatus")->text(), "Printing");
  // The status and printer labels read as one line: "Printing page 2 of 4 of" is followed by "to
  // Office-Laser".
  EXPECT_EQ(Child<QLabel>(print, "lblPrinter")->text(), "to Office-Laser");
  EXPECT_EQ(print.JobTitle(), "Tovrane - Stormwater upgrade.ppr");
  // The arguments are the page number and then the page count.
  print.UpdateStatus(2, 4);
  EXPECT_EQ(Child<QLabel>(print, "lblStatus")->text(), "Printing page 2 of 4 of");
  EXPECT_FALSE(print.PrintCancelled());
  Child<QPushButton>(print, "bbCancel")->click();
  EXPECT_TRUE(print.PrintCancelled());

  TfrmPdfSave pdf;
  EXPECT_EQ(pdf.windowTitle(), "PDF Save Status");
  pdf.UpdateStatus(3, 4);
  EXPECT_EQ(Child<QLabel>(pdf, "lblStatus")->text(), "Saving page 3 of 4");
  // The progress bar follows UpdateStatus: value 3 of maximum 4.
  EXPECT_EQ(Child<QProgressBar>(pdf, "pbSave")->value(), 3);
  EXPECT_EQ(Child<QProgressBar>(pdf, "pbSave")->maximum(), 4);
  Child<QPushButton>(pdf, "bbCancel")->click();
  EXPECT_TRUE(pdf.PDFCancelled());
}

TEST(AboutTest, ProductSystemAndMemory) {
  TfrmAbout about;
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(Child<QLabel>(about, "lblProduct")->text(), "Tovrane v0.1.0");
  EXPECT_TRUE(Child<QLabel>(about, "lblCopyright")->text().endsWith("QORA."));
  EXPECT_FALSE(Child<QLabel>(about, "lblOs")->text().isEmpty());
  // The memory line must group thousands with commas, for example "16,314,712 KB".
  EXPECT_TRUE(QRegularExpression("^Physical memory: \\d{1,3}(,\\d{3})* KB$")
                  .match(Child<QLabel>(about, "lblMemory")->text())
                  .hasMatch())
      << Child<QLabel>(about, "lblMemory")->text().toStdString();
  EXPECT_FALSE(Child<QLabel>(about, "imgLogo")->pixmap().isNull());

  const std::pair<std::uint64_t, const char*> grouped[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {16314712, "16,314,712"}, {123456789012ULL, "123,456,789,012"}};
  for (const auto& [value, text] : grouped) EXPECT_EQ(GroupThousands(value), text);
}

TEST(LiabilityTest, AcceptRejectAndInformationModes) {
  // At start-up Accept answers Yes and Reject answers No; in information mode OK answers Ok.
  const std::tuple<TfrmLiability::TMode, const char*, int> clicks[] = {
      {TfrmLiability::lmAcceptReject, "bbAccept", ModalResult::Yes},
      {TfrmLiability::lmAcceptReject, "bbReject", ModalResult::No},
      {TfrmLiability::lmInformation, "bbOk", ModalResult::Ok},
  };
  for (const auto& [mode, button, result] : clicks) {
    TfrmLiability form(mode);
    TModalScript script;
    script.Click(button);
    EXPECT_EQ(ExecModal(form), result) << button;
  }
  // Escape rejects the statement at start-up; from the Help menu it just closes.
  for (const auto& [mode, result] : {std::pair{TfrmLiability::lmAcceptReject, ModalResult::No},
                                     std::pair{TfrmLiability::lmInformation, ModalResult::Ok}}) {
    TfrmLiability form(mode);
    TModalScript script;
    script.Then([](QDialog& d) {
      // The script returns d.result() after the key press, so the answer comes from the dialog's
      // own Escape handling.
      QTest::keyClick(&d, Qt::Key_Escape);
      return d.result();
    });
    EXPECT_EQ(ExecModal(form), result);
  }

  TfrmLiability form(TfrmLiability::lmInformation);
  EXPECT_EQ(form.windowTitle(), "Software Scope And Liability Statement");
  // Information mode has no Accept button.
  EXPECT_EQ(form.findChild<QPushButton*>("bbAccept"), nullptr);
  const QString scope = Child<QTextEdit>(form, "reScope")->toPlainText();
  EXPECT_TRUE(scope.startsWith("This software applies to circular precast pipes manufactured from unreinforced concrete"));
  EXPECT_TRUE(scope.endsWith("or cylindrical access chamber components."));
  EXPECT_EQ(Child<QTextEdit>(form, "reLiability")->toPlainText().count("Limitation of liability"), 1);
}

TEST(TitleTest, ClosesOnAKeyAClickOrItsTimer) {
  TfrmTitle byKey;
  byKey.show();
  QTest::keyClick(&byKey, Qt::Key_Space);
  EXPECT_FALSE(byKey.isVisible());

  TfrmTitle byClick;
  byClick.show();
  QTest::mouseClick(byClick.findChild<QLabel*>("imgTitle"), Qt::LeftButton);
  EXPECT_FALSE(byClick.isVisible());

  TfrmTitle byTimer;
  // The close timer's interval is 5000 ms, and showing the window starts it.
  auto* timer = Child<QTimer>(byTimer, "tmrClose");
  EXPECT_EQ(timer->interval(), 5000);
  byTimer.show();
  EXPECT_TRUE(timer->isActive());
  // Restarting the timer at 1 ms lets it fire within the 50 ms wait instead of after five seconds.
  timer->start(1);
  QTest::qWait(50);
  EXPECT_FALSE(byTimer.isVisible());
  EXPECT_FALSE(Child<QLabel>(byTimer, "imgTitle")->pixmap().isNull());
}

// A user whose locale writes decimal commas still sees "." in every number.
TEST(NumberFormatTest, CommaDecimalLocaleKeepsTheDecimalPoint) {
  // The process id in the folder name keeps simultaneous runs from sharing a folder. localedef
  // compiles the de_DE locale there, and LOCPATH points the C library at it; the test is skipped
  // when the locale cannot be built.
  const auto folder = std::filesystem::temp_directory_path() / ("tovrane-locale-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string command = "localedef -i de_DE -f UTF-8 " + (folder / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "localedef could not make a de_DE locale (is the locales package installed?)";
  }
  TEnvironmentScope path("LOCPATH", folder.string());
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  // Before PrepareApplication, the C locale and the default QLocale both use a decimal comma.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

  // After PrepareApplication, both printf-style formatting and the default QLocale must write a
  // decimal point with no grouping.
  PrepareApplication();
  EXPECT_EQ(StrFormat("%.3f", 2.5), "2.500");
  EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1234.5");
  TfrmAbout about;
  EXPECT_EQ(Child<QLabel>(about, "lblProduct")->text(), "Tovrane v0.1.0");
  // The memory line still uses commas, because it groups thousands rather than showing decimals.
  EXPECT_TRUE(Child<QLabel>(about, "lblMemory")->text().contains(","));
  TModalScript script;
  // One OK answers the information box, the other the warning passed on from ShowUserMessage.
  script.Click("bbOk").Click("bbOk");
  InformationBox(QString::fromStdString(StrFormat("Fill height %.3f m.", 1.25)));
  // The prepared application shows the core's messages in the message box.
  ShowUserMessage(TMessageKind::Warning, StrFormat("Depth %.1f m was repaired.", 0.5));
  EXPECT_EQ(script.Messages, (std::vector<std::string>{"Fill height 1.250 m.", "Depth 0.5 m was repaired."}));
  EXPECT_EQ(script.Captions[1], "Warning");

  // The C locale and the user-message receiver are restored here; TEnvironmentScope restores
  // LOCPATH when the test ends.
  std::setlocale(LC_ALL, "C");
  SetUserMessages(nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tovrane::test
