/*
 * Drives the main window's project and design commands for the single project held by TProject. It
 * tracks whether a project is open and where its file is, and keeps the caption, buttons, design
 * grid and schedule list in step with that state. It runs the save prompts, opening, saving,
 * printing, previewing and exports. Windows it does not own are reached through callbacks set
 * beforehand, and FLatched is raised while the controller fills the edit boxes itself so that
 * their change handlers do not mark the project modified. Every window update first checks
 * FMainForm for null.
 */
#include "Control.h"

#include <QCoreApplication>

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "AppSettings.h"
#include "AppStyle.h"
#include "ConstructionGraph.h"
#include "DesignSheets.h"
#include "ReportSheets.h"
#include "export/Spreadsheet.h"
#include "rules/CheckedDesigns.h"
#include "rules/ConstructionPageRules.h"
#include "sheets/InstallationSheet.h"
#include "sheets/SummarySheet.h"
#include "Diagram.h"
#include "Help.h"
#include "Main.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "SharedChoices.h"
#include "SmallDialogs.h"
#include "Version.h"
#include "export/DxfOut.h"
#include "export/RtfOut.h"
#include "model/StoredLimits.h"
#include "model/Project.h"
#include "network/ScheduleTable.h"
#include "network/StoredSchedules.h"
#include "util/CommaText.h"
#include "util/Format.h"
#include "util/UserMessages.h"

namespace tovrane::app {

namespace {

// These are fixed sentences; SaveErrorMessage adds the system's reason after the save one.
constexpr const char* OpenErrorText = "An error occurred while trying to open an existing project. No project was opened.";
constexpr const char* SaveErrorText = "An error occurred while trying to save the current project. The project was not saved.";

// The save error with what the system said about it (a full disk, an I/O error, a folder in the way).
QString SaveErrorMessage() {
  // The reason is the project's record of its last failed save. An empty reason leaves the plain
  // message.
  QString reason = QString::fromStdString(TProject::GetInstance().SaveFailureReason());
  if (reason.isEmpty()) return QString::fromLatin1(SaveErrorText);
  // Only the first character is raised, so "disk full" becomes "Disk full". It is set off by two
  // carriage returns as a paragraph of its own and ends with a period.
  reason[0] = reason[0].toUpper();  // a sentence of its own
  return QString::fromLatin1(SaveErrorText) + QStringLiteral("\r\r") + reason + QLatin1Char('.');
}

// The controller is held in a function-local static so that ResetInstance can drop it and the next
// GetInstance builds a new one.
std::unique_ptr<TController>& Instance() {
  static std::unique_ptr<TController> instance;
  return instance;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Splits on line feeds and drops one trailing carriage return from each line, so "a\r\nb" and
// "a\nb" both give "a" and "b".
QStringList SplitLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return lines;
}

}  // namespace

// The status column takes at least 75 pixels, or what its widest word needs. The scroll bar and
// both borders come off the list width, and the rest splits 30/70 between name and summary. For
// example, list 500, scroll bar 17, border 1 and needs 80 give rest = 500-80-19 = 401, name =
// lround(120.3) = 120 and summary 281. A list narrower than that gives 0 to both.
TDesignColumnWidths DesignColumnWidths(int listWidth, int scrollBarWidth, int borderWidth, int statusNeeds) {
  const int StatusWidth = std::max(75, statusNeeds);
  const int rest = std::max(listWidth - StatusWidth - (scrollBarWidth + 2 * borderWidth), 0);
  const int name = static_cast<int>(std::lround(0.3 * rest));
  return {name, rest - name, StatusWidth};
}

TController& TController::GetInstance() {
  auto& instance = Instance();
  // Created on first use; later calls return the same object until ResetInstance.
  if (!instance) instance.reset(new TController());
  return *instance;
}

void TController::ResetInstance() { Instance().reset(); }

TController::TController() = default;
TController::~TController() = default;

// Dialogs are parented to the main window, or get a null owner when there is none.
QWidget* TController::Owner() const { return FMainForm; }

// Latched while the grid and controls are set up, so any change signal raised meanwhile is
// ignored. The state is set to None before the controls are updated, so they show the
// closed-project layout.
void TController::Init() {
  FLatched = true;
  if (FMainForm != nullptr) {
    QTableWidget* grid = FMainForm->grdDesigns;
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Summary"), QStringLiteral("Status")});
    UpdateDesignGridColumnWidths();
  }
  SetState(ProjectState::None, {});
  UpdateProjectControls();
  UpdateCaption();
  FLatched = false;
}

// Any change of state clears the modified flag. Callers mark the project modified again afterwards
// when needed, as FileOpen does when opening changed the file.
void TController::SetState(int state, std::string fileName) {
  FProjectState = state;
  FProjectFileName = std::move(fileName);
  SetProjectModified(false);
}

// The file part of the caption: the fixed new-project name, the file name of an opened file
// without its folder, or empty when nothing is open.
std::string TController::GetProjectFileName() const {
  switch (FProjectState) {
    case ProjectState::New: return NewProjectName;
    case ProjectState::File: return QFileInfo(Q(FProjectFileName)).fileName().toStdString();
    default: return {};
  }
}

// Empty unless the project is tied to a file, so a new project's placeholder name never reaches
// code that treats it as a path.
std::string TController::ProjectFilePath() const {
  return FProjectState == ProjectState::File ? FProjectFileName : std::string();
}

// Falls back to row 0 when the grid has no current row or it points past the designs; for example,
// current row -1 with 3 designs gives 0. It returns -1 only when the project has no designs.
int TController::GetDesignIndex() const {
  const TProject& project = TProject::GetInstance();
  if (project.NumDesigns() == 0) return -1;
  const int row = FMainForm != nullptr ? FMainForm->grdDesigns->currentRow() : 0;
  return (row >= 0 && row < static_cast<int>(project.NumDesigns())) ? row : 0;
}

std::string TController::GetDesignName() const {
  const int index = GetDesignIndex();
  return index < 0 ? std::string() : TProject::GetInstance().Design(static_cast<std::size_t>(index)).Data().Name();
}

// Builds "<product> v<major>.<minor>.<patch>" from the version parts, followed by " - " and the
// project's file name while a project is open.
QString TController::Caption() const {
  const QString title = QStringLiteral("%1 v%2.%3")
                            .arg(QString::fromUtf8(version::ProductName),
                                 QStringLiteral("%1.%2").arg(version::Major).arg(version::Minor),
                                 QString::number(version::Patch));
  return FProjectState == ProjectState::None ? title
                                             : QStringLiteral("%1 - %2").arg(title, Q(GetProjectFileName()));
}

void TController::UpdateCaption() {
  if (FMainForm == nullptr) return;
  // "[*]": the window shows "*" there while the project has unsaved changes.
  FMainForm->setWindowTitle(Caption() + (FProjectState == ProjectState::None ? QString() : QStringLiteral("[*]")));
  FMainForm->setWindowModified(FProjectModified);
}

// The flag is kept in the controller as well as on the window, so QuerySaveChanges can read it
// when there is no window.
void TController::SetProjectModified(bool modified) {
  FProjectModified = modified;
  if (FMainForm != nullptr) FMainForm->setWindowModified(modified);
}

// Save, close, settings and schedule controls need an open project. Settings and schedule also
// need their callbacks, so a missing editor leaves its control disabled.
void TController::UpdateProjectControls() {
  if (FMainForm == nullptr) return;
  const bool open = FProjectState != ProjectState::None;
  for (QAction* action : {FMainForm->actFileSave, FMainForm->actFileSaveAs, FMainForm->actFileClose, FMainForm->tbSave}) {
    action->setEnabled(open);
  }
  FMainForm->gbProjectDetails->setVisible(open);
  FMainForm->bbProjectSettings->setEnabled(open && FSettingsEditor);
  FMainForm->actToolsSchedule->setEnabled(open && FPipeSchedule);
  FMainForm->tbSchedule->setEnabled(open && FPipeSchedule);
  FMainForm->gbDesigns->setVisible(open);
  // With no project open, the reload empties the schedule list.
  LoadScheduleList();
}

// An empty date text clears the label instead of showing a sentence with no date.
void TController::UpdateModifiedOn() {
  if (FMainForm == nullptr) return;
  const std::string date = StampDateText(TProject::GetInstance().Details().ModifiedOn());
  FMainForm->lblModifiedOn->setText(date.empty() ? QString() : QStringLiteral("Last modified on %1.").arg(Q(date)));
}

// Latched for its whole run: filling each edit box raises its change signal, and without the latch
// every project shown would be marked modified.
void TController::ShowProject() {
  if (FMainForm == nullptr) return;
  FLatched = true;
  const TProjectDetails& details = TProject::GetInstance().Details();
  // The limits are set before the texts, so a longer stored detail is cut to 30 or 100 characters
  // when shown.
  FMainForm->edJobNumber->setMaxLength(30);
  for (QLineEdit* edit : {FMainForm->edDesigner, FMainForm->edCompany, FMainForm->edClient, FMainForm->edProject,
                          FMainForm->edDescription}) {
    edit->setMaxLength(100);
  }
  FMainForm->edJobNumber->setText(Q(details.JobNumber()));
  FMainForm->edDesigner->setText(Q(details.Designer()));
  FMainForm->edCompany->setText(Q(details.Company()));
  FMainForm->edClient->setText(Q(details.Client()));
  FMainForm->edProject->setText(Q(details.Project()));
  FMainForm->edDescription->setText(Q(details.Description()));
  // Long details show from their beginning.
  for (QLineEdit* edit : {FMainForm->edJobNumber, FMainForm->edDesigner, FMainForm->edCompany, FMainForm->edClient,
                          FMainForm->edProject, FMainForm->edDescription}) {
    edit->setCursorPosition(0);
  }
  UpdateModifiedOn();
  QStringList notes;
  // Notes are stored as comma text with one item per line, and they are shown one per line.
  for (const std::string& line : FromCommaText(details.Notes())) notes << Q(line);
  FMainForm->meNotes->setPlainText(notes.join(QLatin1Char('\n')));
  // Showing a project focuses its first design.
  LoadDesignGrid(0);
  FMainForm->edJobNumber->setFocus();
  UpdateDesignButtons();
  UpdateProjectControls();
  FLatched = false;
}

// Rebuilds every row from the project, then focuses itemToFocus, or row 0 for any index out of
// range such as a negative one.
void TController::LoadDesignGrid(int itemToFocus) {
  if (FMainForm == nullptr) return;
  const TProject& project = TProject::GetInstance();
  QTableWidget* grid = FMainForm->grdDesigns;
  const int rows = static_cast<int>(project.NumDesigns());
  grid->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    const TDesignData& data = project.Design(static_cast<std::size_t>(row)).Data();
    const int status = data.Status();
    const QString statusText = Q(DesignListStatus(data));
    const QString texts[3] = {Q(data.Name()), Q(project.GetDesignDescription(row)), statusText};
    for (int column = 0; column < 3; ++column) {
      // The items are selectable but not editable, and the table takes ownership of each new item.
      auto* item = new QTableWidgetItem(texts[column]);
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      grid->setItem(row, column, item);
    }
    // The status cell of a new design is yellow, of one to review or that no class carries red.
    QTableWidgetItem* statusItem = grid->item(row, 2);
    // Red marks designs to review and checked designs that Overstressed reports; yellow marks new
    // designs. The text colour is set to the palette's window text so it stays readable on these
    // fixed backgrounds whatever the palette.
    const bool failing = status == DesignStatus::Review || (status == DesignStatus::Checked && Overstressed(data));
    if (failing) statusItem->setBackground(QColor(255, 112, 112));
    if (status == DesignStatus::New) statusItem->setBackground(QColor(255, 255, 112));
    if (failing || status == DesignStatus::New) {
      statusItem->setForeground(grid->palette().color(QPalette::WindowText));
    }
  }
  grid->resizeRowsToContents();
  if (rows > 0) grid->setCurrentCell((itemToFocus >= 0 && itemToFocus < rows) ? itemToFocus : 0, 0);
  // A schedule's state follows its templates.
  LoadScheduleList();
}

// The current row is remembered by its name before the rebuild and found again afterwards. A
// refresh therefore keeps the same schedule chosen even when rows move, and a name that is gone
// falls back to row 0.
void TController::LoadScheduleList() {
  if (FMainForm == nullptr) return;
  QTableWidget* grid = FMainForm->grdSchedules;
  const QString selected = grid->currentRow() >= 0 && grid->item(grid->currentRow(), 0) != nullptr
                               ? grid->item(grid->currentRow(), 0)->text()
                               : QString();
  // No project means no schedules. Otherwise the states are worked out against the project's file
  // path, which is empty for a new project.
  const std::vector<TStoredScheduleState> states =
      FProjectState == ProjectState::None ? std::vector<TStoredScheduleState>{}
                                          : StoredScheduleStates(TProject::GetInstance(), ProjectFilePath());
  grid->setRowCount(static_cast<int>(states.size()));
  int focus = 0;
  for (std::size_t r = 0; r < states.size(); ++r) {
    const TStoredScheduleState& state = states[r];
    const QString texts[4] = {Q(state.Name), Q(state.State), Q(state.File), Q(state.Template)};
    for (int column = 0; column < 4; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      // A schedule with a reason shows it as a tooltip on every cell, and its state cell turns
      // red.
      if (!state.Reason.empty()) item->setToolTip(Q(state.Reason));
      grid->setItem(static_cast<int>(r), column, item);
    }
    if (!state.Reason.empty()) {
      grid->item(static_cast<int>(r), 1)->setBackground(QColor(255, 112, 112));
      grid->item(static_cast<int>(r), 1)->setForeground(grid->palette().color(QPalette::WindowText));
    }
    if (texts[0] == selected) focus = static_cast<int>(r);
  }
  grid->resizeColumnsToContents();
  if (!states.empty()) grid->setCurrentCell(focus, 0);
  // The tab shows the count, for example "Schedules (3)"; the & marks the shortcut letter.
  FMainForm->tabLists->setTabText(1, states.empty() ? QStringLiteral("Sched&ules")
                                                    : QStringLiteral("Sched&ules (%1)").arg(states.size()));
  UpdateScheduleButtons();
}

void TController::UpdateScheduleButtons() {
  if (FMainForm == nullptr) return;
  // Open needs the kept-schedule callback, but remove does not, because it acts on the project
  // alone.
  const bool chosen = FMainForm->grdSchedules->currentRow() >= 0 && FMainForm->grdSchedules->rowCount() > 0;
  FMainForm->bbOpenSchedule->setEnabled(chosen && FKeptSchedule);
  FMainForm->bbRemoveSchedule->setEnabled(chosen);
}

namespace {

// Empty when no row is current or the cell is missing, which callers treat as no choice.
std::string ChosenSchedule(const QTableWidget& grid) {
  const int row = grid.currentRow();
  const QTableWidgetItem* item = row >= 0 ? grid.item(row, 0) : nullptr;
  return item != nullptr ? item->text().toStdString() : std::string();
}

}  // namespace

void TController::OpenScheduleClick() {
  if (FMainForm == nullptr || !FKeptSchedule) return;
  const std::string name = ChosenSchedule(*FMainForm->grdSchedules);
  // A name no longer in the project is ignored. The list is reloaded after the window closes,
  // since the schedule's state may have changed there.
  if (name.empty() || TProject::GetInstance().FindSchedule(name) < 0) return;
  FKeptSchedule(Owner(), name);
  LoadScheduleList();
}

void TController::RemoveScheduleClick() {
  if (FMainForm == nullptr) return;
  const std::string name = ChosenSchedule(*FMainForm->grdSchedules);
  if (name.empty()) return;
  // The project is marked modified only when RemoveSchedule reports a removal; the list is
  // reloaded either way.
  if (Question(Q(RemoveScheduleQuestion(name)), Owner()) != ModalResult::Yes) return;
  if (TProject::GetInstance().RemoveSchedule(name)) SetProjectModified(true);
  LoadScheduleList();
}

// The status column must fit the word "overstressed" plus 16 pixels of padding; DesignColumnWidths
// shares the rest of the width.
void TController::UpdateDesignGridColumnWidths() {
  if (FMainForm == nullptr) return;
  QTableWidget* grid = FMainForm->grdDesigns;
  const TDesignColumnWidths widths =
      DesignColumnWidths(grid->width(), grid->verticalScrollBar()->sizeHint().width(), grid->frameWidth(),
                         grid->fontMetrics().horizontalAdvance(QStringLiteral("overstressed")) + 16);
  grid->setColumnWidth(0, widths.Name);
  grid->setColumnWidth(1, widths.Summary);
  grid->setColumnWidth(2, widths.Status);
  grid->resizeRowsToContents();
}

// Modify, print and the fill-height table also depend on their checks. Add stays enabled because a
// design can be added to an empty project.
void TController::UpdateDesignButtons() {
  if (FMainForm == nullptr) return;
  const bool any = TProject::GetInstance().NumDesigns() > 0;
  FMainForm->bbModify->setEnabled(any && CanModifyDesigns());
  for (QPushButton* b : {FMainForm->bbRemove, FMainForm->bbRename, FMainForm->bbCopy, FMainForm->bbExport}) {
    b->setEnabled(any);
  }
  FMainForm->bbPrint->setEnabled(any && CanPrint());
  FMainForm->actDesignFillTable->setEnabled(any && HasFillHeightTable());
  FMainForm->SyncDesignListMenu();
  FMainForm->bbAdd->setEnabled(true);
}

// Returns Continue when nothing needs saving or the save succeeded, and Discard when the user
// declines. It returns Stop on cancel, on closing the box or on a failed save, so the caller
// abandons its action.
int TController::QuerySaveChanges() {
  if (!FProjectModified) return SaveAnswer::Continue;
  const int answer = MessageDlg(QStringLiteral("Do you want to save your changes to the current project?"),
                                TMessageBoxKind::Confirm, mbYes | mbNo | mbCancel, mbYes, 0, Owner());
  // A failed save, including a Save As whose chooser was cancelled, stops the caller, so unsaved
  // work is not thrown away.
  if (answer == ModalResult::Yes) return FileSave() == 0 ? SaveAnswer::Continue : SaveAnswer::Stop;
  if (answer == ModalResult::No) return SaveAnswer::Discard;
  return SaveAnswer::Stop;
}

void TController::FileNew() {
  // Discard and Continue both go ahead; only Stop keeps the current project.
  if (QuerySaveChanges() == SaveAnswer::Stop) return;
  // On failure the project is closed and the window returns to the no-project layout instead of
  // showing a half-made project.
  if (TProject::GetInstance().New() != ProjectResult::Ok) {
    ErrorBox(QStringLiteral("An error occurred while trying to create a new project. No new project was created."),
             Owner());
    TProject::GetInstance().Close();
    SetState(ProjectState::None, {});
    UpdateProjectControls();
    UpdateCaption();
    return;
  }
  SetState(ProjectState::New, NewProjectName);
  UpdateProjectControls();
  UpdateCaption();
  ShowProject();
}

// Returns 0 on success and -1 when the chooser or the save prompt is cancelled or the open fails.
// A given fileName skips the chooser.
int TController::FileOpen(const std::string& fileName) {
  std::string file = fileName;
  if (file.empty()) {
    TFileRequest request;
    request.Mode = TFileRequest::TMode::Open;
    request.Title = QStringLiteral("Open Project");
    request.Filter = QStringLiteral("Project files (*.ppr);;All files (*)");
    request.DefaultSuffix = QStringLiteral("ppr");
    request.Folder = Q(FProjectPath);
    const QString chosen = AskFileName(Owner(), request);
    if (chosen.isEmpty()) return -1;
    file = chosen.toStdString();
  }
  // The chooser comes before the save prompt, so cancelling the chooser leaves the current project
  // untouched and the user unasked.
  if (QuerySaveChanges() == SaveAnswer::Stop) return -1;
  // Kept as a full path: the recent files must still name it when the program
  // starts in another folder.
  file = QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString();
  TProject& project = TProject::GetInstance();
  // OpenAndReview may repair designs or send them for review while loading. When opening.Changed()
  // reports this, the project is marked modified after SetState has cleared the flag, so the
  // changes get saved.
  const TProjectOpening opening = OpenAndReview(project, file);
  if (opening.Result != ProjectResult::Ok) {
    project.Close();
    ErrorBox(QString::fromLatin1(OpenErrorText), Owner());
    SetState(ProjectState::None, {});
    UpdateProjectControls();
    UpdateCaption();
    return -1;
  }
  SetState(ProjectState::File, file);
  UpdateProjectControls();
  UpdateCaption();
  // Later choosers open in this project's folder.
  FProjectPath = FolderOf(Q(file));
  if (FMainForm != nullptr) FMainForm->UpdateMRUFiles(Q(file));
  if (opening.Changed()) SetProjectModified(true);
  ShowProject();
  // Designs sent for review are reported after ShowProject, so the grid behind the box already
  // shows their status.
  if (!opening.Reviews.empty()) {
    MessageDlg(Q(ReviewedDesignsMessage(opening.Reviews, "On opening the project")), TMessageBoxKind::Warning, mbOK,
               mbOK, 0, Owner());
  }
  return 0;
}

// The busy cursor is restored when the function returns, whatever Save reports. FFileRetryWait
// sets how long Save retries a file that another program holds.
int TController::SaveProject(const std::string& fileName) {
  // A file held by another program is tried again for a few seconds.
  TBusyCursor busy;
  return TProject::GetInstance().Save(fileName, FFileRetryWait);
}

int TController::FileSave() {
  // A new project has no file yet, so saving becomes Save As.
  if (FProjectFileName == NewProjectName || FProjectState != ProjectState::File) return FileSaveAs();
  if (SaveProject(FProjectFileName) != ProjectResult::Ok) {
    ErrorBox(SaveErrorMessage(), Owner());
    return -1;
  }
  // The modified flag clears only after a successful save.
  SetProjectModified(false);
  FProjectState = ProjectState::File;
  UpdateModifiedOn();
  return 0;
}

int TController::FileSaveAs() {
  TFileRequest request;
  request.Mode = TFileRequest::TMode::Save;
  request.Title = QStringLiteral("Save Project");
  request.Filter = QStringLiteral("Project files (*.ppr)");
  request.DefaultSuffix = QStringLiteral("ppr");
  request.Folder = Q(FProjectPath);
  const QString chosen = AskFileName(Owner(), request);
  if (chosen.isEmpty()) return -1;
  // The kept schedules find their network files from the project's new folder.
  const std::string before = ProjectFilePath();
  RebaseStoredSchedules(TProject::GetInstance(), before, chosen.toStdString());
  if (SaveProject(chosen.toStdString()) != ProjectResult::Ok) {
    RebaseStoredSchedules(TProject::GetInstance(), chosen.toStdString(), before);
    ErrorBox(SaveErrorMessage(), Owner());
    return -1;
  }
  // The project takes the new file name and state only after the save succeeds.
  FProjectFileName = chosen.toStdString();
  SetProjectModified(false);
  FProjectState = ProjectState::File;
  UpdateModifiedOn();
  UpdateCaption();
  FProjectPath = FolderOf(chosen);
  if (FMainForm != nullptr) FMainForm->UpdateMRUFiles(chosen);
  return 0;
}

// Returns -1 and leaves the project open when the user cancels or the save fails; otherwise it
// closes the project and returns 0.
int TController::FileClose() {
  if (QuerySaveChanges() == SaveAnswer::Stop) return -1;
  TProject::GetInstance().Close();
  SetState(ProjectState::None, {});
  UpdateProjectControls();
  UpdateCaption();
  return 0;
}

// Each generated handler copies one edit box into the matching project detail. It does nothing
// while latched or without a window, so only the user's typing marks the project modified.
#define TOVRANE_DETAIL_CHANGE(Handler, edit, Setter)                                        \
  void TController::Handler() {                                                              \
    if (FLatched || FMainForm == nullptr) return;                                            \
    TProject::GetInstance().Details().Setter(FMainForm->edit->text().toStdString());         \
    SetProjectModified(true);                                                                \
  }
TOVRANE_DETAIL_CHANGE(JobNumberChange, edJobNumber, SetJobNumber)
TOVRANE_DETAIL_CHANGE(DesignerChange, edDesigner, SetDesigner)
TOVRANE_DETAIL_CHANGE(CompanyChange, edCompany, SetCompany)
TOVRANE_DETAIL_CHANGE(ClientChange, edClient, SetClient)
TOVRANE_DETAIL_CHANGE(ProjectChange, edProject, SetProject)
TOVRANE_DETAIL_CHANGE(DescriptionChange, edDescription, SetDescription)
#undef TOVRANE_DETAIL_CHANGE

void TController::NotesChange() {
  // An empty box stores an empty list rather than one empty line, because splitting "" would give
  // one line. Each split line loses any carriage return.
  if (FLatched || FMainForm == nullptr) return;
  std::vector<std::string> lines;
  const QString text = FMainForm->meNotes->toPlainText();
  if (!text.isEmpty()) {
    for (const QString& line : SplitLines(text)) lines.push_back(line.toStdString());
  }
  std::string notes = ToCommaText(lines);
  // CutNotes shortens the notes in place and returns true when it did. The box is then refilled
  // with the kept lines under the latch, so its own setPlainText does not re-enter this handler.
  if (CutNotes(notes)) {
    // Pasted notes longer than a project keeps: the box shows what is kept.
    QStringList kept;
    for (const std::string& line : FromCommaText(notes)) kept << Q(line);
    FLatched = true;
    FMainForm->meNotes->setPlainText(kept.join(QLatin1Char('\n')));
    FLatched = false;
    ShowUserMessage(TMessageKind::Warning, NotesCutMessage);
  }
  TProject::GetInstance().Details().SetNotes(notes);
  SetProjectModified(true);
}

// The dialog proposes the name GetNewDesignName gives. When the dialog is not accepted, it returns
// false and leaves name untouched.
bool TController::AskDesignName(int mode, std::string& name) {
  TDesignNameForm form(TProject::GetInstance(), Owner());
  form.SetMode(mode);
  form.SetNewName(Q(TProject::GetInstance().GetNewDesignName()));
  if (ExecModal(form) != QDialog::Accepted) return false;
  name = form.NewName().toStdString();
  return true;
}

// Reloads the grid and focuses the named design. An index FindDesign gives outside the rows lands
// on row 0 in LoadDesignGrid.
void TController::FocusDesign(const std::string& name) {
  LoadDesignGrid(TProject::GetInstance().FindDesign(name));
}

// Shows a progress window for the print job and processes events so it paints before printing
// starts. The window's job title is returned as the print job's name.
std::string TController::PrintStart(QWidget* owner, const std::string& printerName) {
  FPrintStatus = std::make_unique<TfrmPrint>(Q(GetProjectFileName()), Q(printerName), owner);
  FPrintStatus->show();
  QCoreApplication::processEvents();
  return FPrintStatus->JobTitle().toStdString();
}

// Events are processed for each page, so the progress window repaints and its cancel button can be
// pressed while printing runs.
void TController::PrintNewPage(int printPage, int totalPages) {
  if (FPrintStatus) FPrintStatus->UpdateStatus(printPage, totalPages);
  QCoreApplication::processEvents();
}

// False when no progress window exists.
bool TController::PrintCancelQuery() const { return FPrintStatus && FPrintStatus->PrintCancelled(); }

// Destroying the progress window closes it.
void TController::PrintEnd() { FPrintStatus.reset(); }

// An empty result means the user cancelled the chooser.
std::string TController::PdfFileNameQuery(QWidget* owner, const std::string& proposed) {
  TFileRequest request;
  request.Mode = TFileRequest::TMode::Save;
  request.Title = QStringLiteral("Save to PDF");
  request.Filter = QStringLiteral("Adobe PDF files (*.pdf)");
  request.DefaultSuffix = QStringLiteral("pdf");
  request.Folder = Q(FExportPath);
  request.FileName = Q(proposed);
  // The export folder is where the chooser opens; choosing elsewhere does not move it.
  return AskFileName(owner, request).toStdString();
}

void TController::PdfStart(QWidget* owner) {
  FPdfStatus = std::make_unique<TfrmPdfSave>(owner);
  FPdfStatus->show();
  QCoreApplication::processEvents();
}

void TController::PdfNewPage(int savePage, int totalPages) {
  if (FPdfStatus) FPdfStatus->UpdateStatus(savePage, totalPages);
  QCoreApplication::processEvents();
}

bool TController::PdfCancelQuery() const { return FPdfStatus && FPdfStatus->PDFCancelled(); }

void TController::PdfEnd() { FPdfStatus.reset(); }

// Bundles the print and PDF progress callbacks for a preview. The lambdas capture this and owner,
// so the events must not outlive the controller or the owner window. The PDF chooser proposes no
// name here; PrintDesign replaces it with one for each design.
TQxPreviewEvents TController::ProgressEvents(QWidget* owner) {
  TQxPreviewEvents events;
  events.PrintStart = [this, owner](const std::string& printer) { return PrintStart(owner, printer); };
  events.PrintNewPage = [this](int page, int total) { PrintNewPage(page, total); };
  events.PrintCancelQuery = [this] { return PrintCancelQuery(); };
  events.PrintEnd = [this] { PrintEnd(); };
  events.PdfFileNameQuery = [this, owner] { return PdfFileNameQuery(owner, {}); };
  events.PdfStart = [this, owner] { PdfStart(owner); };
  events.PdfNewPage = [this](int page, int total) { PdfNewPage(page, total); };
  events.PdfCancelQuery = [this] { return PdfCancelQuery(); };
  events.PdfEnd = [this] { PdfEnd(); };
  return events;
}

// The editor works on a copy. The project's settings are replaced only when it returns true, so a
// cancelled edit changes nothing.
void TController::SettingsClick() {
  if (FProjectState == ProjectState::None || !FSettingsEditor) return;
  TProject& project = TProject::GetInstance();
  TProjectSettings copy = project.Settings();
  if (!FSettingsEditor(Owner(), copy)) return;
  project.Settings() = std::move(copy);
  SetProjectModified(true);
  UpdateCaption();
}

// The design is edited as a copy and written back only when the editor accepts. The grid is then
// reloaded at the same row to show the design's new status.
void TController::ModifyClick() {
  const int index = GetDesignIndex();
  if (index < 0 || !FDesignEditor) return;
  TProject& project = TProject::GetInstance();
  TDesign copy = project.Design(static_cast<std::size_t>(index));
  if (!FDesignEditor(Owner(), copy)) return;
  project.Design(static_cast<std::size_t>(index)) = std::move(copy);
  SetProjectModified(true);
  LoadDesignGrid(index);
}

void TController::AddClick() {
  std::string name;
  if (AskDesignName(TDesignNameForm::dnNew, name)) {
    TProject& project = TProject::GetInstance();
    if (project.AddDesign(name) != ProjectResult::Ok) {
      ErrorBox(QStringLiteral("An error occurred trying to add a new design. No design was added."), Owner());
    } else {
      SetProjectModified(true);
      FocusDesign(name);
    }
  }
  // Buttons and controls are refreshed even when the dialog is cancelled or adding fails.
  UpdateDesignButtons();
  UpdateProjectControls();
}

// The design is removed by name. Focus stays on the same row unless it was the last: removing row
// 2 of 3 leaves 2 designs, 2 is not below 2, so row 0 is focused.
void TController::RemoveClick() {
  const int index = GetDesignIndex();
  if (index < 0) return;
  if (Question(QStringLiteral("Do you want to delete the selected design?"), Owner()) == ModalResult::Yes) {
    TProject& project = TProject::GetInstance();
    project.RemoveDesign(project.Design(static_cast<std::size_t>(index)).Data().Name());
    SetProjectModified(true);
    LoadDesignGrid(index < static_cast<int>(project.NumDesigns()) ? index : 0);
  }
  UpdateDesignButtons();
  UpdateProjectControls();
}

void TController::RenameClick() {
  const std::string current = GetDesignName();
  // Proceeds whenever a design exists, even one with an empty name; it stops only when there are
  // no designs.
  if (current.empty() && GetDesignIndex() < 0) return;
  std::string name;
  if (!AskDesignName(TDesignNameForm::dnRename, name)) return;
  if (TProject::GetInstance().RenameDesign(current, name) != ProjectResult::Ok) {
    ErrorBox(QStringLiteral("An error occurred trying to rename the selected design. The design was not renamed."),
             Owner());
    return;
  }
  SetProjectModified(true);
  FocusDesign(name);
}

void TController::CopyClick() {
  if (GetDesignIndex() < 0) return;
  const std::string current = GetDesignName();
  std::string name;
  if (!AskDesignName(TDesignNameForm::dnCopy, name)) return;
  if (TProject::GetInstance().CopyDesign(current, name) != ProjectResult::Ok) {
    ErrorBox(QStringLiteral("An error occurred trying to copy the selected design. The design was not copied."),
             Owner());
    return;
  }
  SetProjectModified(true);
  FocusDesign(name);
}

// Returns true only for a checked design. Otherwise it offers to open the design editor, and it
// returns false even after the check, so the user starts the output again.
bool TController::OfferCheck(const TDesign& design, const char* done) {
  if (design.Data().Status() == DesignStatus::Checked) return true;
  const QString text = QStringLiteral(
                           "The selected design \"%1\" is new or requires review and cannot be %2 until it is checked. "
                           "Do you want to check the design now?")
                           .arg(Q(design.Data().Name()), QString::fromLatin1(done));
  if (MessageDlg(text, TMessageBoxKind::Information, mbYes | mbNo, mbYes, 0, Owner()) == ModalResult::Yes) {
    // ModifyClick edits the grid's current design, which is the same one the callers took from
    // GetDesignIndex.
    ModifyClick();
  }
  return false;
}

void TController::PrintClick() {
  const int index = GetDesignIndex();
  if (index < 0) return;
  const TDesign& design = TProject::GetInstance().Design(static_cast<std::size_t>(index));
  if (OfferCheck(design, "printed")) PrintDesign(Owner(), design);
}

void TController::FillHeightTableClick() {
  const int index = GetDesignIndex();
  if (index < 0 || !FFillHeightTable) return;
  const TDesign& design = TProject::GetInstance().Design(static_cast<std::size_t>(index));
  if (OfferCheck(design, "shown in a fill-height table")) FFillHeightTable(Owner(), design);
}

// CheckDesignForOutput may change the design's status, and comparing the status before and after
// tells whether to mark the project modified and reload the grid. A non-empty reason blocks the
// output and is shown to the user.
bool TController::ConfirmForOutput(QWidget* owner, const TDesign& design, const char* done) {
  const int status = design.Data().Status();
  const std::string reason = CheckDesignForOutput(TProject::GetInstance(), design);
  const bool marked = status != design.Data().Status();
  if (marked) {
    SetProjectModified(true);
    LoadDesignGrid(std::max(GetDesignIndex(), 0));
  }
  if (reason.empty()) return true;
  ErrorBox(QStringLiteral("The design \"%1\" cannot be %2: %3")
               .arg(Q(design.Data().Name()), QString::fromLatin1(done), Q(reason)),
           owner);
  return false;
}

// Designs using vehicles changed since the before list are sent for review. Nothing happens, and
// the project stays unmodified, when there are none.
void TController::VehicleLibraryChanged(QWidget* owner, const std::vector<TVLibVehicle>& before) {
  const std::vector<TDesignRepair> reviews = ReviewDesignsUsingChangedVehicles(TProject::GetInstance(), before);
  if (reviews.empty()) return;
  SetProjectModified(true);
  LoadDesignGrid(std::max(GetDesignIndex(), 0));
  MessageDlg(Q(ReviewedDesignsMessage(reviews, "After the change to the vehicle library")), TMessageBoxKind::Warning,
             mbOK, mbOK, 0, owner);
}

// Runs only after the output checks and the options dialog. Slot 6 is cleared, and at least one of
// sheets 1 to 5 must be chosen, otherwise nothing is previewed.
void TController::PrintDesign(QWidget* owner, const TDesign& design) {
  if (!FPrintPreview) return;
  if (!ConfirmForOutput(owner, design, "printed")) return;
  // The options dialog is given the joint type and whether construction loads apply. Its choices
  // end up in the shared sheet selection read below.
  TfrmPrintOpt options(Q(design.Data().Name()), design.Data().JointType(), HasConstructionLoads(design), owner);
  if (ExecModal(options) != QDialog::Accepted) return;
  TSheetSelection& selection = SheetSelection();
  selection[6] = false;
  bool any = false;
  for (int sheet = 1; sheet <= 5; ++sheet) any = any || selection[sheet];
  if (!any) return;
  TQxPreviewEvents events = ProgressEvents(owner);
  const TSheetProject project{TProject::GetInstance().Details(), GetProjectFileName()};
  // Each design's sheets are proposed a file of their own.
  const std::string projectFile = FProjectState == ProjectState::File ? FProjectFileName : std::string();
  events.PdfFileNameQuery = [this, owner, proposed = SheetsPdfFileName(projectFile, design.Data().Name())] {
    return PdfFileNameQuery(owner, proposed);
  };
  // The preview asks about every sheet and keeps only those chosen in the shared selection.
  events.NumberOfSheets = [] { return TSheetSelection::Count; };
  events.SheetIsActive = [](int sheet) { return SheetSelection()[sheet]; };
  // The drawer captures the design by reference, so that design must stay in the project while the
  // preview is open; the project details are captured by value.
  events.SheetDrawer = [&design, project](int sheet, const TPageDevice& device) {
    return DesignSheetDrawer(sheet, device, design, project);
  };
  // Pages are counted on a trial A4 device before the preview opens, so a selection with no pages
  // for this design only gives an information box.
  if (BuildPageTable(events, TPageDevice::A4(600), {}).TotalPages == 0) {
    InformationBox(QStringLiteral("The sheets chosen have no pages for this design."), owner);
    return;
  }
  TIniSettingsPrintPreview& zoom = TAppSettings::GetInstance().PrintPreview();
  const QString title = QStringLiteral("%1 - %2").arg(QString::fromUtf8(version::ProductName), Q(design.Data().Name()));
  // The fit the user leaves the preview at is stored back for the next preview.
  zoom.ViewFit = FPrintPreview(owner, title, zoom.ViewFit, events);
}

// Previews one sheet that is always active. The print job is named after the sheet instead of the
// project file.
void TController::PreviewOneSheet(QWidget* owner, const QString& name,
                                  std::function<std::unique_ptr<TQxSheetDrawer>(const TPageDevice&)> drawer) {
  if (!FPrintPreview) return;
  TQxPreviewEvents events = ProgressEvents(owner);
  // The job is the sheet; the PDF chooser proposes no name (as ProgressEvents).
  events.PrintStart = [this, owner, name](const std::string& printer) {
    FPrintStatus = std::make_unique<TfrmPrint>(name, Q(printer), owner);
    FPrintStatus->show();
    QCoreApplication::processEvents();
    return FPrintStatus->JobTitle().toStdString();
  };
  events.NumberOfSheets = [] { return 1; };
  events.SheetIsActive = [](int) { return true; };
  // The factory is moved into the lambda, so it lives as long as the events.
  events.SheetDrawer = [drawer = std::move(drawer)](int, const TPageDevice& device) { return drawer(device); };
  TIniSettingsPrintPreview& zoom = TAppSettings::GetInstance().PrintPreview();
  zoom.ViewFit = FPrintPreview(owner, QStringLiteral("%1 - %2").arg(QString::fromUtf8(version::ProductName), name),
                               zoom.ViewFit, events);
}

// vehicle and maxFill are copied into the drawer factory, while the design is captured by
// reference.
void TController::PrintGraph(QWidget* owner, const TDesign& design, std::size_t vehicle, double maxFill) {
  if (!ConfirmForOutput(owner, design, "printed")) return;
  const TSheetProject project{TProject::GetInstance().Details(), GetProjectFileName()};
  PreviewOneSheet(owner, QStringLiteral("Construction Load Graph"),
                  [&design, project, vehicle, maxFill](const TPageDevice& device) {
                    auto drawer = std::make_unique<TClgDrawer>(device, design, project);
                    drawer->SetVehicle(vehicle, maxFill);
                    return std::unique_ptr<TQxSheetDrawer>(std::move(drawer));
                  });
}

// The support type is reset to 1 before the dialog, so a cancelled dialog leaves 1 rather than an
// earlier choice. Printing clears sheets 1 to 5 and chooses only the stand-alone specification
// sheet. Exporting uses the same RTF path as a design, with no proposed file name.
void TController::InstSpecs(int initialSupport, bool allowSupportSelection, QWidget* owner) {
  if (owner == nullptr) owner = Owner();
  FInstSpecSupportType = 1;
  TfrmInstSpecs form(initialSupport, allowSupportSelection, owner);
  if (ExecModal(form) != QDialog::Accepted) return;
  FInstSpecSupportType = form.SupportType();
  if (form.PrintSpec()) {
    TSheetSelection& selection = SheetSelection();
    for (int sheet = 1; sheet <= 5; ++sheet) selection[sheet] = false;
    selection[StandaloneSpecificationSheet] = true;
    const int support = FInstSpecSupportType;
    PreviewOneSheet(owner, QStringLiteral("Installation Specification"), [support](const TPageDevice& device) {
      return std::unique_ptr<TQxSheetDrawer>(std::make_unique<TSpDrawer>(device, support));
    });
  } else if (form.ExportSpec()) {
    FInstSpecFileName.clear();  // (of no design)
    ExportInstallationSpecification();
  }
}

void TController::ToolsInstallations() { InstSpecs(1, true); }

void TController::ToolsSchedule() {
  if (!FPipeSchedule || FProjectState == ProjectState::None) return;
  // A schedule needs at least one template, so without one the user is told so before any network
  // file is asked for.
  if (ScheduleTemplateNames(TProject::GetInstance()).empty()) {
    InformationBox(Q(ScheduleNeedsTemplateMessage), Owner());
    return;
  }
  TFileRequest request;
  request.Mode = TFileRequest::TMode::Open;
  request.Title = QStringLiteral("Open Pipe Network");
  request.Filter = QStringLiteral(
      "Pipe networks (*.xml *.XML *.landxml *.csv *.CSV);;LandXML files (*.xml *.XML *.landxml);;CSV files (*.csv *.CSV);;"
      "All files (*)");
  request.Folder = Q(FProjectPath);
  const QString file = AskFileName(Owner(), request);
  if (file.isEmpty()) return;
  FPipeSchedule(Owner(), file);
}

bool TController::AddDesigns(std::vector<TDesign> designs) {
  if (designs.empty()) return true;
  // The first name is read before the vector is moved into the project, so it can still be focused
  // afterwards.
  const std::string first = designs.front().Data().Name();
  if (TProject::GetInstance().AddDesigns(std::move(designs)) != ProjectResult::Ok) {
    ErrorBox(QStringLiteral("An error occurred trying to add the designs. No design was added."), Owner());
    return false;
  }
  SetProjectModified(true);
  FocusDesign(first);
  UpdateDesignButtons();
  UpdateProjectControls();
  return true;
}

// The design must pass both the check offer and the output checks before the options dialog. The
// choice then picks the format, with PNG for any value other than DXF or RTF.
void TController::ExportClick() {
  const int index = GetDesignIndex();
  if (index < 0) return;
  const TDesign& design = TProject::GetInstance().Design(static_cast<std::size_t>(index));
  if (!OfferCheck(design, "exported")) return;
  if (!ConfirmForOutput(Owner(), design, "exported")) return;
  TfrmExportOpt options(Q(design.Data().Name()), Owner());
  if (ExecModal(options) != QDialog::Accepted) return;
  switch (ExportChoice()) {
    case ExportOption::Dxf: ExportDiagramToDxf(design); break;
    case ExportOption::Rtf: ExportInstSpecToRtf(design); break;
    default: ExportDiagramToPng(design); break;
  }
}

// Gives an absolute folder with a trailing '/': "docs/a.ppr" relative to /home/u gives
// "/home/u/docs/".
std::string TController::FolderOf(const QString& file) {
  QString folder = QFileInfo(file).absolutePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder.toStdString();
}

// A save chooser that opens in the export folder with proposed as its file name; an empty result
// means cancelled.
QString TController::AskExportFile(QWidget* owner, const QString& title, const QString& filter, const QString& suffix,
                                   const std::string& proposed) {
  TFileRequest request;
  request.Mode = TFileRequest::TMode::Save;
  request.Title = title;
  request.Filter = filter;
  request.DefaultSuffix = suffix;
  request.Folder = Q(FExportPath);
  request.FileName = Q(proposed);
  return AskFileName(owner, request);
}

// The name is built on the project file's name only when the project has a file; a new project
// passes an empty one.
std::string TController::DesignExportName(const TDesign& design, const char* extension) const {
  return DesignFileName(FProjectState == ProjectState::File ? FProjectFileName : std::string(), design.Data().Name(),
                        extension);
}

void TController::ExportCsvText(QWidget* owner, const QString& title, const QString& what, const std::string& csv) {
  const QString file = AskExportFile(owner, title, QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
  if (file.isEmpty()) return;
  std::string failure;
  // The text is written through WriteFileSafely with the real file operations and a sleeping
  // retry. Any failure is shown with the file name.
  if (WriteFileSafely(file.toStdString(), [&csv] { return csv; }, SleepMilliseconds, TFileOps::Real(), {}, &failure) !=
      SafeWriteResult::Ok) {
    ErrorBox(QStringLiteral("The %1 could not be written to %2: %3. No file was changed.").arg(what, file, Q(failure)),
             owner);
  }
}

void TController::ExportWorkbook(QWidget* owner, const QString& title, const QString& what,
                                 const std::vector<TTableSheet>& sheets, const std::string& workbookTitle) {
  const QString file = AskExportFile(owner, title, QStringLiteral("Spreadsheets (*.xlsx)"), QStringLiteral("xlsx"));
  if (file.isEmpty()) return;
  FExportPath = FolderOf(file);
  // WriteWorkbook returns an empty string on success.
  if (const std::string error = WriteWorkbook(sheets, file.toStdString(), workbookTitle); !error.empty()) {
    ErrorBox(QStringLiteral("The %1 could not be written to %2: %3. No file was changed.").arg(what, file, Q(error)),
             owner);
  }
}

void TController::ExportDiagramToPng(const TDesign& design) {
  const QString file = AskExportFile(Owner(), QStringLiteral("Export As Image"), QStringLiteral("PNG (*.png)"),
                                     QStringLiteral("png"), DesignExportName(design, "png"));
  if (file.isEmpty()) return;
  // The export folder follows the chosen file, so the next export chooser opens there.
  FExportPath = FolderOf(file);
  std::string error;
  if (!tovrane::ExportDiagramToPng(design, file.toStdString(), error)) ErrorBox(Q(error), Owner());
}

void TController::ExportDiagramToDxf(const TDesign& design) {
  const QString file = AskExportFile(Owner(), QStringLiteral("Export To AutoCAD"), QStringLiteral("DXF files (*.dxf)"),
                                     QStringLiteral("dxf"), DesignExportName(design, "dxf"));
  if (file.isEmpty()) return;
  FExportPath = FolderOf(file);
  TDxfExporter exporter;
  exporter.ExportToDxf(design, file.toStdString());  // failures reach the message box from the exporter
}

void TController::ExportInstSpecToRtf(const TDesign& design) {
  // A jacked pipe's record may still hold a support type; it is not laid on it.
  if (const std::string why = InstallationSpecificationUnavailable(design.Data()); !why.empty()) {
    ErrorBox(QStringLiteral("The design \"%1\" has no installation specification: %2.").arg(Q(design.Data().Name()), Q(why)),
             Owner());
    return;
  }
  // The support type and proposed file name are taken from the design before the shared
  // specification export runs.
  FInstSpecSupportType = design.Data().SupportType();
  FInstSpecFileName = DesignExportName(design, "rtf");
  ExportInstallationSpecification();
}

// The user must accept the conditions before the file is asked for. The support type and file name
// come from the fields set by InstSpecs or ExportInstSpecToRtf.
void TController::ExportInstallationSpecification() {
  const QString conditions = QStringLiteral(
      "The exported installation specification document has been prepared with due consideration of the "
      "requirements of AS/NZS 3725:2007 as it applies to the installation of rigid steel reinforced concrete pipes. "
      "No liability will be accepted by QORA or any of its members, for changes made to this document outside "
      "the control of this software.\r\n\r\nDo you accept these conditions?");
  if (Question(conditions, Owner()) != ModalResult::Yes) return;
  const QString file = AskExportFile(Owner(), QStringLiteral("Export To Word"), QStringLiteral("RTF files (*.rtf)"),
                                     QStringLiteral("rtf"), FInstSpecFileName);
  if (file.isEmpty()) return;
  FExportPath = FolderOf(file);
  TRtfExporter::ExportToRtf(FInstSpecSupportType, file.toStdString());  // failures reach the message box
}

// Accepting the dialog reads the filing folders back from the settings for later choosers, and
// rebuilds the reopen menu.
void TController::ToolsPreferences() {
  TfrmPreferences form(Owner());
  if (ExecModal(form) != QDialog::Accepted) return;
  const TFilingPrefs& prefs = TAppSettings::GetInstance().FilingPrefs();
  FProjectPath = prefs.ProjectFileLocation;
  FExportPath = prefs.ExportFileLocation;
  if (FMainForm != nullptr) FMainForm->RebuildReopenMenu();
}

void TController::ToolsVehicles() {
  if (FVehicleLibrary) FVehicleLibrary(Owner());
}

void TController::HelpContents() { ShowHelpTopic(HelpTopic::Contents); }

void TController::HelpScope() {
  TfrmLiability form(TfrmLiability::lmInformation, Owner());
  ExecModal(form);
}

void TController::HelpEmail() {
  // openUrl fails when no handler could be started, which is reported as the mail client failing
  // to start.
  if (!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:%1").arg(QString::fromLatin1(MakerEmail))))) {
    ErrorBox(QStringLiteral("%1 was unable to start your mail client.").arg(QString::fromUtf8(version::ProductName)),
             Owner());
  }
}

void TController::HelpHomePage() {
  if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(MakerHomePage)))) {
    ErrorBox(QStringLiteral("%1 was unable to start your web browser.").arg(QString::fromUtf8(version::ProductName)),
             Owner());
  }
}

void TController::HelpSupportPage() {
  if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(ProductSupportPage)))) {
    ErrorBox(QStringLiteral("%1 was unable to start your web browser.").arg(QString::fromUtf8(version::ProductName)),
             Owner());
  }
}

void TController::HelpAbout() {
  TfrmAbout form(Owner());
  ExecModal(form);
}

void TController::GetRecommendedValueChoice(int hc, const QString& msg, const QString& choice1, const QString& choice2,
                                            int& choice) {
  // choice is both the default passed in and the answer given back.
  choice = app::GetRecommendedValueChoice(Owner(), hc, msg, choice1, choice2, choice);
}

int TController::DetermineDesignStatus(int recordIndex) const {
  const TProject& project = TProject::GetInstance();
  // An index outside the project counts as checked.
  if (recordIndex < 0 || recordIndex >= static_cast<int>(project.NumDesigns())) return DesignStatus::Checked;
  return project.Design(static_cast<std::size_t>(recordIndex)).Data().Status();
}

}  // namespace tovrane::app
