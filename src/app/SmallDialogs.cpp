/*
 * Builds the program's small modal dialogs on one shared frame: PrepareDialog for name, font and
 * F1 help, ButtonRow for right-aligned buttons, HelpButton, and FixSize for a non-resizable size.
 * The option dialogs read stored settings when they are built and write them back only in accept,
 * so Cancel leaves the settings as they were. The print and export options also fill
 * SheetSelection and ExportChoice. The progress dialogs turn Cancel and Escape into a flag instead
 * of closing. The statement answers Yes, No or Ok, and the title picture closes on its timer, a
 * click, a key or losing focus.
 */
#include "SmallDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSysInfo>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "AppSettings.h"
#include "AppStyle.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "Pictures.h"
#include "SharedChoices.h"
#include "Version.h"
#include "export/InstallationSpec.h"
#include "model/DesignTypes.h"
#include "model/Project.h"
#include "util/Statements.h"
#include "util/SystemInfo.h"

namespace tovrane::app {

namespace {

// A string_view need not end in a null, so its length is passed explicitly.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The frame every small dialog shares: the dialog font, a fixed size, help
// on F1 and a row of buttons at the bottom right.
void PrepareDialog(QDialog& dialog, const char* name, const QString& caption, int helpTopic) {
  dialog.setObjectName(QString::fromLatin1(name));
  dialog.setWindowTitle(caption);
  dialog.setFont(DialogFont());
  // Removes the title-bar context-help button; help comes from F1 and the Help buttons.
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // A topic of 0 means the dialog gets no F1 shortcut.
  if (helpTopic != 0) {
    auto* help = new QShortcut(QKeySequence::HelpContents, &dialog);
    QObject::connect(help, &QShortcut::activated, &dialog, [helpTopic] { ShowHelpTopic(helpTopic); });
  }
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  // The leading stretch pushes the buttons to the right edge.
  row->addStretch(1);
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

QPushButton* HelpButton(QDialog& dialog, int topic, const QString& caption = QStringLiteral("&Help")) {
  QPushButton* help = MakeButton(caption, "bbHelp", &dialog);
  // Not auto-default, so Enter keeps going to the dialog's default button even while Help has the
  // focus.
  help->setAutoDefault(false);
  QObject::connect(help, &QPushButton::clicked, &dialog, [topic] { ShowHelpTopic(topic); });
  return help;
}

// The dialog takes its layout's size hint and cannot be resized; the size follows later content
// changes such as shown or hidden widgets.
void FixSize(QLayout* layout) { layout->setSizeConstraint(QLayout::SetFixedSize); }

QString WithSeparator(QString folder) {
  // Adds a trailing '/', so "/home/a" becomes "/home/a/". An empty folder stays empty and does not
  // become "/".
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace

// ---------------------------------------------------------------------------
// Recommended-value prompt

TfrmRecValue::TfrmRecValue(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmRecValue", QStringLiteral("Confirmation"), 0);
  FMessage = new QLabel(this);
  FMessage->setObjectName(QStringLiteral("lblMessage"));
  FMessage->setTextFormat(Qt::PlainText);
  FMessage->setWordWrap(true);
  // A fixed width of 72 average characters gives the word-wrapped label a width to wrap at.
  FMessage->setFixedWidth(QFontMetrics(font()).averageCharWidth() * 72);
  FChoice1 = new QRadioButton(this);
  FChoice1->setObjectName(QStringLiteral("rbChoice1"));
  FChoice2 = new QRadioButton(this);
  FChoice2->setObjectName(QStringLiteral("rbChoice2"));
  FOk = MakeButton(QStringLiteral("OK"), "bbOk", this);
  FOk->setDefault(true);
  FCancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  FHelp = MakeButton(QStringLiteral("Help..."), "bbHelp", this);
  FHelp->setAutoDefault(false);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(FHelpId); });
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  // F1 does nothing while the help topic is 0, which also hides the Help button.
  connect(f1, &QShortcut::activated, this, [this] {
    if (FHelpId != 0) ShowHelpTopic(FHelpId);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMessage);
  layout->addSpacing(6);
  layout->addWidget(FChoice1);
  layout->addWidget(FChoice2);
  layout->addSpacing(6);
  layout->addLayout(ButtonRow({FOk, FCancel, FHelp}));
  FixSize(layout);
  // The prompt starts with the second choice checked and no help, until the caller sets them.
  SetDefaultChoice(2);
  SetHelpId(0);
}

void TfrmRecValue::SetMessage(const QString& text) { FMessage->setText(text); }
QString TfrmRecValue::Message() const { return FMessage->text(); }
void TfrmRecValue::SetChoice1(const QString& text) { FChoice1->setText(text); }
void TfrmRecValue::SetChoice2(const QString& text) { FChoice2->setText(text); }

void TfrmRecValue::SetDefaultChoice(int choice) {
  // Any choice other than 1 or 2 turns the prompt into a notice: both radio buttons and Cancel are
  // hidden, and only OK (and Help if a topic is set) remain.
  const bool choices = choice == 1 || choice == 2;
  FChoice1->setVisible(choices);
  FChoice2->setVisible(choices);
  FCancel->setVisible(choices);
  // A notice checks neither choice, so it reads as the second.
  FChoice1->setAutoExclusive(false);
  FChoice2->setAutoExclusive(false);
  FChoice1->setChecked(choice == 1);
  FChoice2->setChecked(choice == 2);
  FChoice1->setAutoExclusive(true);
  FChoice2->setAutoExclusive(true);
}

void TfrmRecValue::SetHelpId(int topic) {
  FHelpId = topic;
  FHelp->setVisible(topic != 0);
}

// With neither button checked, as in a notice, the answer is 2.
int TfrmRecValue::Choice() const { return FChoice1->isChecked() ? 1 : 2; }

void TfrmRecValue::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QApplication::beep();
}

int GetRecommendedValueChoice(QWidget* parent, int helpTopic, const QString& message, const QString& choice1,
                              const QString& choice2, int defaultChoice) {
  TfrmRecValue prompt(parent);
  prompt.SetHelpId(helpTopic);
  prompt.SetMessage(message);
  prompt.SetChoice1(choice1);
  prompt.SetChoice2(choice2);
  prompt.SetDefaultChoice(defaultChoice);
  // Cancel or Escape gives 0, otherwise 1 or 2. A notice (default choice 0) answers 2 on OK.
  return ExecModal(prompt) == QDialog::Accepted ? prompt.Choice() : 0;
}

// ---------------------------------------------------------------------------
// Design name

TDesignNameForm::TDesignNameForm(const TProject& project, QWidget* parent) : QDialog(parent), FProject(project) {
  // The caption is left empty here; SetMode sets it.
  PrepareDialog(*this, "frmDesignName", QString(), HelpTopic::DesignName);
  auto* label = new QLabel(QStringLiteral("&Design name:"), this);
  FName = new QLineEdit(this);
  FName->setObjectName(QStringLiteral("edDesignName"));
  FName->setMaxLength(50);
  FName->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 50);
  label->setBuddy(FName);
  FNote = new QLabel(this);
  FNote->setObjectName(QStringLiteral("lblNote"));
  FOk = MakeButton(QStringLiteral("OK"), "bbOk", this);
  FOk->setDefault(true);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // FNewName follows every edit, and OK stays disabled while the name is empty or only spaces.
  connect(FName, &QLineEdit::textChanged, this, [this](const QString& text) {
    FNewName = text;
    FOk->setEnabled(!text.trimmed().isEmpty());
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(FName);
  layout->addWidget(FNote);
  layout->addSpacing(6);
  layout->addLayout(ButtonRow({FOk, cancel, HelpButton(*this, HelpTopic::DesignName)}));
  FixSize(layout);
  // Starts in new mode with an empty name, so OK begins disabled.
  SetMode(dnNew);
  SetNewName(QString());
}

void TDesignNameForm::SetMode(int mode) {
  FMode = mode;
  switch (mode) {
    case dnRename:
      setWindowTitle(QStringLiteral("Rename Design"));
      FNote->setText(QStringLiteral("The selected design will be renamed to the above name."));
      break;
    case dnCopy:
      setWindowTitle(QStringLiteral("Copy Design"));
      FNote->setText(QStringLiteral("The selected design will be copied to a new design with the above name."));
      break;
    default:
      // Any unknown mode is stored and shown as dnNew.
      FMode = dnNew;
      setWindowTitle(QStringLiteral("New Design"));
      FNote->setText(QStringLiteral("A new design will be created with the above name."));
      break;
  }
}

void TDesignNameForm::SetNewName(const QString& name) {
  FName->setText(name);
  FNewName = FName->text();
  FOk->setEnabled(!FNewName.trimmed().isEmpty());
  // The proposed name is selected so typing replaces it.
  FName->selectAll();
}

void TDesignNameForm::accept() {
  // A blank name is refused even when accept is reached other than through the disabled OK button.
  if (FNewName.trimmed().isEmpty()) return;
  // The name is looked up as typed, untrimmed. A found design keeps the dialog open, with the name
  // selected for another try.
  if (FProject.FindDesign(FNewName.toStdString()) >= 0) {
    InformationBox(QStringLiteral("A design with this name already exists. Try again."), this);
    FName->setFocus();
    FName->selectAll();
    return;
  }
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// Preferences

TfrmPreferences::TfrmPreferences(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmPreferences", QStringLiteral("Preferences"), HelpTopic::Preferences);
  // The filing preferences are only read here. The edits are written back in accept after both
  // folders pass CheckFolder.
  const TFilingPrefs& prefs = TAppSettings::GetInstance().FilingPrefs();
  auto* grid = new QGridLayout;
  // Each folder takes two grid rows: the caption across both columns at row*2, then the edit and
  // its Browse button at row*2+1. Folder 1 uses rows 2 and 3.
  const auto addFolder = [&](int row, const QString& caption, const char* editName, const char* browseName,
                             const std::string& value) {
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(QString::fromStdString(value), this);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setMaxLength(255);
    edit->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 60);
    label->setBuddy(edit);
    QPushButton* browse = MakeButton(QStringLiteral("Browse..."), browseName, this);
    browse->setAutoDefault(false);
    grid->addWidget(label, row * 2, 0, 1, 2);
    grid->addWidget(edit, row * 2 + 1, 0);
    grid->addWidget(browse, row * 2 + 1, 1);
    // A typed path that already is a folder gains a trailing '/'. Anything else stays as typed
    // until CheckFolder.
    connect(edit, &QLineEdit::editingFinished, this, [edit] {
      if (!edit->text().isEmpty() && QFileInfo(edit->text()).isDir()) edit->setText(WithSeparator(edit->text()));
    });
    connect(browse, &QPushButton::clicked, this, [this, edit, caption] {
      TFileRequest request;
      request.Mode = TFileRequest::TMode::Folder;
      // The chooser's title is the caption without '&' and ':', so "&Project folder:" becomes
      // "Project folder".
      request.Title = QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
      request.Folder = edit->text();
      const QString folder = AskFileName(this, request);
      // A cancelled chooser returns empty and leaves the edit unchanged.
      if (!folder.isEmpty()) edit->setText(WithSeparator(folder));
    });
    return edit;
  };
  FProjectFolder = addFolder(0, QStringLiteral("&Project folder:"), "edProjectFolder", "bbBrowseProject",
                             prefs.ProjectFileLocation);
  FExportFolder = addFolder(1, QStringLiteral("&Export folder:"), "edExportFolder", "bbBrowseExport",
                            prefs.ExportFileLocation);
  QPushButton* ok = MakeButton(QStringLiteral("OK"), "bbOk", this);
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(6);
  layout->addLayout(ButtonRow({ok, cancel, HelpButton(*this, HelpTopic::Preferences)}));
  FixSize(layout);
}

bool TfrmPreferences::CheckFolder(QLineEdit* edit) {
  QString folder = edit->text().trimmed();
  // A leading "~" is expanded, so "~/jobs" becomes the home path followed by "/jobs".
  if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/"))) {
    folder = QDir::homePath() + folder.mid(1);
    edit->setText(folder);
  }
  if (folder.isEmpty()) {
    ErrorBox(QStringLiteral("Enter the full path of a folder."), this);
    edit->setFocus();
    return false;
  }
  // An existing folder is written back as an absolute path with a trailing '/'. A relative entry
  // is resolved against the current directory.
  if (QFileInfo(folder).isDir()) {
    edit->setText(WithSeparator(QFileInfo(folder).absoluteFilePath()));
    return true;
  }
  const QString question = QStringLiteral("The directory %1 does not exist. Do you want to create it?.").arg(folder);
  // Answering No, or failing to create the folder, returns focus to the edit and keeps the dialog
  // open.
  if (MessageDlg(question, TMessageBoxKind::Confirm, mbYes | mbNo, mbYes, HelpTopic::Preferences, this) ==
      ModalResult::Yes) {
    // mkpath also creates any missing parent folders.
    if (QDir().mkpath(folder)) {
      edit->setText(WithSeparator(QFileInfo(folder).absoluteFilePath()));
      return true;
    }
    ErrorBox(QStringLiteral("The directory %1 could not be created.").arg(folder), this);
  }
  edit->setFocus();
  return false;
}

void TfrmPreferences::accept() {
  // The project folder is checked first, and a failure stops before the export folder is looked
  // at. Nothing is stored unless both pass.
  if (!CheckFolder(FProjectFolder) || !CheckFolder(FExportFolder)) return;
  TFilingPrefs& prefs = TAppSettings::GetInstance().FilingPrefs();
  prefs.ProjectFileLocation = FProjectFolder->text().toStdString();
  prefs.ExportFileLocation = FExportFolder->text().toStdString();
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// Export options

TfrmExportOpt::TfrmExportOpt(const QString& designName, QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmExportOpt", QStringLiteral("Export Options"), HelpTopic::ExportOptions);
  auto* prompt = new QLabel(QStringLiteral("Select export option for design \"%1\":").arg(designName), this);
  prompt->setObjectName(QStringLiteral("lblPrompt"));
  prompt->setTextFormat(Qt::PlainText);
  FPng = new QRadioButton(QStringLiteral("Installation diagram as an image (&PNG file)."), this);
  FPng->setObjectName(QStringLiteral("rbPng"));
  FDxf = new QRadioButton(QStringLiteral("Installation diagram for AutoCAD (&DXF file)."), this);
  FDxf->setObjectName(QStringLiteral("rbDxf"));
  FRtf = new QRadioButton(QStringLiteral("Installation specification for Word (&RTF file)."), this);
  FRtf->setObjectName(QStringLiteral("rbRtf"));
  // A stored value other than DXF or RTF selects PNG.
  const int stored = TAppSettings::GetInstance().ExportOptions().ExportOption;
  (stored == ExportOption::Dxf ? FDxf : stored == ExportOption::Rtf ? FRtf : FPng)->setChecked(true);

  QPushButton* ok = MakeButton(QStringLiteral("OK"), "bbOk", this);
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addSpacing(4);
  for (QRadioButton* b : {FPng, FDxf, FRtf}) layout->addWidget(b);
  layout->addSpacing(6);
  layout->addLayout(ButtonRow({ok, cancel, HelpButton(*this, HelpTopic::ExportOptions)}));
  FixSize(layout);
}

void TfrmExportOpt::accept() {
  // The choice goes both to the shared ExportChoice and to the stored setting, which preselects it
  // next time.
  const int choice = FDxf->isChecked() ? ExportOption::Dxf : FRtf->isChecked() ? ExportOption::Rtf : ExportOption::Png;
  ExportChoice() = choice;
  TAppSettings::GetInstance().ExportOptions().ExportOption = choice;
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// Installation specifications

TfrmInstSpecs::TfrmInstSpecs(int supportType, bool allowSupportSelection, QWidget* parent)
    : QDialog(parent), FSupportType(allowSupportSelection ? 0 : supportType) {
  // When selection is allowed, FSupportType starts at 0, so no type is chosen and the user must
  // pick one. Otherwise the given type is fixed and the list is disabled.
  PrepareDialog(*this, "frmInstSpecs", QStringLiteral("Installation Specifications"),
                HelpTopic::InstallationSpecifications);
  auto* prompt = new QLabel(QStringLiteral("&Select a support type:"), this);
  prompt->setObjectName(QStringLiteral("lblSupportType"));
  FList = new QComboBox(this);
  FList->setObjectName(QStringLiteral("cobSupportType"));
  for (const TSupportTypeInfo& support : SupportTypes) FList->addItem(QString::fromLatin1(support.Name));
  // Types run from 1 and the list from 0, so type 3 selects index 2. A type out of range leaves
  // the list blank (-1).
  FList->setCurrentIndex(FSupportType >= 1 && FSupportType <= static_cast<int>(SupportTypes.size()) ? FSupportType - 1 : -1);
  prompt->setBuddy(FList);
  prompt->setEnabled(allowSupportSelection);
  FList->setEnabled(allowSupportSelection);
  // Connected after the initial selection, so only user changes land here. Index -1 maps back to
  // type 0.
  connect(FList, &QComboBox::currentIndexChanged, this, [this](int index) {
    FSupportType = index + 1;
    UpdateNote();
  });
  FNote = new QLabel(this);
  FNote->setObjectName(QStringLiteral("lblNote"));
  FNote->setWordWrap(true);
  FNote->setTextFormat(Qt::PlainText);
  FNote->setMinimumWidth(360);

  QPushButton* print = MakeButton(QStringLiteral("&Print"), "bbPrint", this);
  print->setDefault(true);
  QPushButton* exportButton = MakeButton(QStringLiteral("&Export"), "bbExport", this);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  connect(print, &QPushButton::clicked, this, [this] { Choose(true); });
  connect(exportButton, &QPushButton::clicked, this, [this] { Choose(false); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(prompt);
  row->addWidget(FList);
  row->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(FNote);
  layout->addSpacing(6);
  layout->addLayout(ButtonRow({print, exportButton, cancel, HelpButton(*this, HelpTopic::InstallationSpecifications)}));
  // SpecificationSuitabilityNote decides the note text; an empty note is hidden.
  UpdateNote();
  FixSize(layout);
}

void TfrmInstSpecs::UpdateNote() {
  const std::string note = SpecificationSuitabilityNote(FSupportType);
  FNote->setText(QString::fromStdString(note));
  FNote->setVisible(!note.empty());
}

void TfrmInstSpecs::Choose(bool print) {
  // With no valid type chosen, a warning is shown and the dialog stays open.
  if (FSupportType < 1 || FSupportType > static_cast<int>(SupportTypes.size())) {
    MessageDlg(QStringLiteral("Please select a support type for the installation specification."),
               TMessageBoxKind::Warning, mbOK, mbOK, 0, this);
    return;
  }
  // Exactly one of the print and export flags is set before the dialog is accepted.
  FPrintSpec = print;
  FExportSpec = !print;
  accept();
}

// ---------------------------------------------------------------------------
// Print options and progress

TfrmPrintOpt::TfrmPrintOpt(const QString& designName, int jointType, bool hasConstructionLoads, QWidget* parent)
    : QDialog(parent) {
  PrepareDialog(*this, "frmPrintOpt", QStringLiteral("Print Options"), HelpTopic::Printing);
  auto* prompt = new QLabel(QStringLiteral("Select print options for design \"%1\":").arg(designName), this);
  prompt->setObjectName(QStringLiteral("lblPrompt"));
  prompt->setTextFormat(Qt::PlainText);
  // The boxes are in sheet order, so box i is sheet i+1; index 3 is the specification and index 4
  // the graphs.
  const std::array<std::pair<const char*, QString>, 5> boxes = {{
      {"ckbSummary", QStringLiteral("Pipe Load &Summary Sheet")},
      {"ckbInstallation", QStringLiteral("Pipe &Installation And Quantities Sheet")},
      {"ckbLoads", QStringLiteral("Detailed &Load Report")},
      {"ckbSpec", QStringLiteral("I&nstallation Specification")},
      {"ckbGraphs", QStringLiteral("Construction Load &Graphs")},
  }};
  const TPrintOptions& stored = TAppSettings::GetInstance().PrintOptions();
  const std::array<bool, 5> checked = {stored.Summary, stored.Installation, stored.Loads, stored.Spec, stored.Graphs};
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addSpacing(4);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    FSheets[i] = new QCheckBox(boxes[i].second, this);
    FSheets[i]->setObjectName(QString::fromLatin1(boxes[i].first));
    FSheets[i]->setChecked(checked[i]);
    layout->addWidget(FSheets[i]);
  }
  // A jacked pipe has no installation specification; graphs need a construction load.
  if (jointType == JointTypeCode::JackingPipeJoint) {
    FSheets[3]->setChecked(false);
    FSheets[3]->setEnabled(false);
  }
  if (!hasConstructionLoads) {
    FSheets[4]->setChecked(false);
    FSheets[4]->setEnabled(false);
  }
  QPushButton* ok = MakeButton(QStringLiteral("OK"), "bbOk", this);
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addSpacing(6);
  layout->addLayout(ButtonRow({ok, cancel, HelpButton(*this, HelpTopic::Printing)}));
  FixSize(layout);
}

void TfrmPrintOpt::accept() {
  TSheetSelection& selection = SheetSelection();
  // Sheets 1 to 5 are written; sheet 6 of the selection is not touched here.
  for (int sheet = 1; sheet <= 5; ++sheet) selection[sheet] = FSheets[static_cast<std::size_t>(sheet - 1)]->isChecked();
  TPrintOptions& stored = TAppSettings::GetInstance().PrintOptions();
  stored.Summary = FSheets[0]->isChecked();
  stored.Installation = FSheets[1]->isChecked();
  stored.Loads = FSheets[2]->isChecked();
  // A disabled box does not overwrite the stored preference, so a sheet forced off for one design
  // is still checked next time where it applies.
  if (FSheets[3]->isEnabled()) stored.Spec = FSheets[3]->isChecked();
  if (FSheets[4]->isEnabled()) stored.Graphs = FSheets[4]->isChecked();
  QDialog::accept();
}

TfrmPrint::TfrmPrint(const QString& jobName, const QString& printerName, QWidget* parent)
    : QDialog(parent), FJobName(jobName) {
  PrepareDialog(*this, "frmPrint", QStringLiteral("Print Status"), HelpTopic::Printing);
  FStatus = new QLabel(QStringLiteral("Printing"), this);
  FStatus->setObjectName(QStringLiteral("lblStatus"));
  auto* job = new QLabel(jobName, this);
  job->setObjectName(QStringLiteral("lblJob"));
  job->setTextFormat(Qt::PlainText);
  auto* printer = new QLabel(QStringLiteral("to %1").arg(printerName), this);
  printer->setObjectName(QStringLiteral("lblPrinter"));
  printer->setTextFormat(Qt::PlainText);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  // Cancel only raises the flag; the dialog stays open.
  connect(cancel, &QPushButton::clicked, this, [this] { FCancelled = true; });
  auto* layout = new QVBoxLayout(this);
  for (QLabel* l : {FStatus, job, printer}) {
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    layout->addWidget(l);
  }
  layout->addSpacing(6);
  layout->addWidget(cancel, 0, Qt::AlignCenter);
  FixSize(layout);
}

QString TfrmPrint::JobTitle() const {
  // The job title is the product name, " - " and the job name.
  return QStringLiteral("%1 - %2").arg(QString::fromUtf8(version::ProductName), FJobName);
}

// Escape and the close box only raise the cancel flag; nothing here closes the dialog.
void TfrmPrint::reject() { FCancelled = true; }

void TfrmPrint::UpdateStatus(int printPage, int totalPages) {
  FStatus->setText(QStringLiteral("Printing page %1 of %2 of").arg(printPage).arg(totalPages));
}

TfrmPdfSave::TfrmPdfSave(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmPdfSave", QStringLiteral("PDF Save Status"), HelpTopic::Printing);
  FStatus = new QLabel(QStringLiteral("Saving"), this);
  FStatus->setObjectName(QStringLiteral("lblStatus"));
  FProgress = new QProgressBar(this);
  FProgress->setObjectName(QStringLiteral("pbSave"));
  FProgress->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  // A range of 0..1 at value 0 shows an empty bar until the first UpdateStatus.
  FProgress->setRange(0, 1);
  FProgress->setTextVisible(false);
  FProgress->setValue(0);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "bbCancel", this);
  connect(cancel, &QPushButton::clicked, this, [this] { FCancelled = true; });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FStatus);
  layout->addWidget(FProgress);
  layout->addSpacing(6);
  layout->addWidget(cancel, 0, Qt::AlignCenter);
  FixSize(layout);
}

// As with printing, Escape only raises the cancel flag.
void TfrmPdfSave::reject() { FCancelled = true; }

void TfrmPdfSave::UpdateStatus(int savePage, int totalPages) {
  FStatus->setText(QStringLiteral("Saving page %1 of %2").arg(savePage).arg(totalPages));
  // The maximum is reset on every call, so page 3 of 12 fills a quarter of the bar. A total of 0
  // gives a 0..0 range, which QProgressBar shows as busy.
  FProgress->setMaximum(totalPages);
  FProgress->setValue(savePage);
}

// ---------------------------------------------------------------------------
// About

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmAbout", QStringLiteral("About"), HelpTopic::About);
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(LogoPixmap());
  // Major 2, Minor 1, Patch 5 give the product name followed by "v2.1.5".
  auto* product = new QLabel(QStringLiteral("%1 v%2.%3")
                                 .arg(QString::fromUtf8(version::ProductName),
                                      QStringLiteral("%1.%2").arg(version::Major).arg(version::Minor),
                                      QString::number(version::Patch)),
                             this);
  product->setObjectName(QStringLiteral("lblProduct"));
  QFont bold = font();
  bold.setBold(true);
  // The product line is bold and two points larger than the dialog font.
  bold.setPointSize(font().pointSize() + 2);
  product->setFont(bold);
  auto* legal = new QLabel(QString::fromUtf8(version::LegalCopyright) + QLatin1Char('.'), this);
  legal->setObjectName(QStringLiteral("lblCopyright"));
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  auto* system = new QLabel(QStringLiteral("%1 (kernel %2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion()), this);
  system->setObjectName(QStringLiteral("lblOs"));
  // When the memory size cannot be read, the label says "unknown".
  const auto memory = TotalPhysicalMemoryKb();
  auto* memoryLabel =
      new QLabel(QStringLiteral("Physical memory: %1").arg(memory ? QString::fromStdString(GroupThousands(*memory)) + " KB"
                                                               : QStringLiteral("unknown")),
                 this);
  memoryLabel->setObjectName(QStringLiteral("lblMemory"));
  QPushButton* ok = MakeButton(QStringLiteral("OK"), "bbOk", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(product);
  text->addWidget(legal);
  text->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(logo, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(rule);
  layout->addWidget(system);
  layout->addWidget(memoryLabel);
  layout->addSpacing(6);
  layout->addLayout(ButtonRow({ok}));
  FixSize(layout);
}

// ---------------------------------------------------------------------------
// Scope and liability statement

TfrmLiability::TfrmLiability(TMode mode, QWidget* parent) : QDialog(parent), FMode(mode) {
  PrepareDialog(*this, "frmLiability", QStringLiteral("Software Scope And Liability Statement"),
                HelpTopic::ScopeAndLiability);
  QFont bold = font();
  bold.setBold(true);
  const auto heading = [&](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setFont(bold);
    return label;
  };
  const auto box = [&](const char* name, const QString& html, int lines) {
    auto* edit = new QTextEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setHtml(html);
    const QFontMetrics metrics(font());
    // Each box is 88 average characters wide and tall enough for the given number of lines, plus
    // 12 pixels.
    edit->setFixedSize(metrics.averageCharWidth() * 88, metrics.lineSpacing() * lines + 12);
    return edit;
  };
  QString scope;
  // The scope lines are escaped and joined with nothing between them, so they form one paragraph.
  for (std::string_view line : ScopeLines()) scope += FromUtf8(line).toHtmlEscaped();
  QString liability = QStringLiteral("<ol>");
  // Each clause becomes a numbered list item: its escaped heading in bold with a period, then its
  // escaped text.
  for (const TLiabilityClause& clause : LiabilityClauses()) {
    liability += QStringLiteral("<li><b>%1.</b> %2</li>")
                     .arg(FromUtf8(clause.Heading).toHtmlEscaped(), FromUtf8(clause.Text).toHtmlEscaped());
  }
  liability += QStringLiteral("</ol>");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading(QStringLiteral("Software scope:")));
  layout->addWidget(box("reScope", QStringLiteral("<p>%1</p>").arg(scope), 6));
  layout->addWidget(heading(QStringLiteral("Liability statement:")));
  layout->addWidget(box("reLiability", liability, 22));
  layout->addSpacing(6);
  // The accept/reject form answers Yes or No; any other mode shows only OK, which answers Ok.
  if (mode == lmAcceptReject) {
    QPushButton* accept = MakeButton(QStringLiteral("Accept"), "bbAccept", this);
    accept->setDefault(true);
    QPushButton* rejectButton = MakeButton(QStringLiteral("Reject"), "bbReject", this);
    connect(accept, &QPushButton::clicked, this, [this] { done(ModalResult::Yes); });
    connect(rejectButton, &QPushButton::clicked, this, [this] { done(ModalResult::No); });
    layout->addLayout(ButtonRow({accept, rejectButton}));
  } else {
    QPushButton* ok = MakeButton(QStringLiteral("OK"), "bbOk", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(ModalResult::Ok); });
    layout->addLayout(ButtonRow({ok}));
  }
  FixSize(layout);
}

// Escape and the close box count as Reject in the accept/reject form and as OK otherwise.
void TfrmLiability::reject() { done(FMode == lmAcceptReject ? ModalResult::No : ModalResult::Ok); }

// ---------------------------------------------------------------------------
// Title picture

TfrmTitle::TfrmTitle(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog) {
  setObjectName(QStringLiteral("frmTitle"));
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("imgTitle"));
  picture->setPixmap(TitlePixmap());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture);
  FixSize(layout);
  FTimer = new QTimer(this);
  FTimer->setObjectName(QStringLiteral("tmrClose"));
  FTimer->setSingleShot(true);
  FTimer->setInterval(DisplayMilliseconds);
  connect(FTimer, &QTimer::timeout, this, &QDialog::accept);
}

void TfrmTitle::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QList<QScreen*> screens = QGuiApplication::screens();
  // The picture is centred on the full area of the monitor stored for the main window. An index
  // out of range falls back to the first screen.
  const int monitor = TAppSettings::GetInstance().MainFormInfo().Monitor;
  if (!screens.isEmpty()) {
    const QScreen* screen = (monitor >= 0 && monitor < screens.size()) ? screens[monitor] : screens.first();
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
  // The close timer starts only when the title is shown, so it runs for DisplayMilliseconds from
  // then.
  FTimer->start();
}

// Any mouse click or key press closes the title at once.
void TfrmTitle::mousePressEvent(QMouseEvent*) { accept(); }

void TfrmTitle::keyPressEvent(QKeyEvent*) { accept(); }

void TfrmTitle::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only activation changes while the title is visible count.
  if (event->type() != QEvent::ActivationChange || !isVisible()) return;
  // Closing only after it was active once: a title that never got the focus
  // (another program in front) still closes by its timer.
  if (isActiveWindow()) {
    FWasActive = true;
  } else if (FWasActive) {
    accept();
  }
}

}  // namespace tovrane::app
