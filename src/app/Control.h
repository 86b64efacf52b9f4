// The project workflow of the application: which project is open, whether
// it has unsaved changes, where files are opened from and exported to, and
// what happens on new, open, save and close, on a design added, removed,
// renamed, copied or exported, and on the help commands. The main window
// forwards its events here; every prompt goes through the modal seam.
#pragma once

#include <QObject>
#include <QString>

#include "util/TableSheet.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SheetDrawer.h"
#include "model/Design.h"
#include "ViewFit.h"
#include "util/FileUtils.h"
#include "vlib/VLibVehicle.h"

namespace tovrane {
class TProjectSettings;
}

namespace tovrane::app {

class TMainForm;
class TfrmPrint;
class TfrmPdfSave;

// 0 no project open, 1 a new project never saved, 2 a project with a file.
namespace ProjectState {
inline constexpr int None = 0;
inline constexpr int New = 1;
inline constexpr int File = 2;
}  // namespace ProjectState

// Answers of QuerySaveChanges.
namespace SaveAnswer {
inline constexpr int Continue = 1;  // not modified, or saved
inline constexpr int Stop = 2;      // cancelled, or the save failed
inline constexpr int Discard = 7;   // the changes are dropped
}  // namespace SaveAnswer

inline constexpr const char* NewProjectName = "New Project";

// The maker's addresses.
inline constexpr const char* MakerEmail = "tovrane@qora.example";
inline constexpr const char* MakerHomePage = "https://qora.example/";
inline constexpr const char* ProductSupportPage = "https://qora.example/tovrane/support/";

// Widths of the design list's columns: Status keeps 75 pixels, or the width
// its longest word needs when that is more; of the rest (the list's width
// less the scroll bar and two borders) Name takes 30 %.
struct TDesignColumnWidths {
  int Name;
  int Summary;
  int Status;
};
TDesignColumnWidths DesignColumnWidths(int listWidth, int scrollBarWidth, int borderWidth, int statusNeeds = 0);

class TController final : public QObject {
  Q_OBJECT

 public:
  static TController& GetInstance();
  TController();
  ~TController() override;
  // Drops the instance (tests); the next GetInstance starts afresh.
  static void ResetInstance();

  // The main window whose controls the controller fills; set by the window.
  void SetMainForm(TMainForm* form) { FMainForm = form; }
  TMainForm* MainForm() const { return FMainForm; }

  // Opens the design dialog on a copy of a design; the dialog returns true
  // on OK, the copy then holding the design to keep. Installed by the design
  // editor; without it designs cannot be modified.
  // Shows a design's fill-height table; installed by the design editor.
  using TDesignView = std::function<void(QWidget* owner, const TDesign& design)>;
  void SetFillHeightTable(TDesignView view) { FFillHeightTable = std::move(view); }
  bool HasFillHeightTable() const { return static_cast<bool>(FFillHeightTable); }
  // The fill-height table of the focused design, once it is checked.
  void FillHeightTableClick();

  using TDesignEditor = std::function<bool(QWidget* owner, TDesign& design)>;
  void SetDesignEditor(TDesignEditor editor) { FDesignEditor = std::move(editor); }
  bool CanModifyDesigns() const { return static_cast<bool>(FDesignEditor); }

  // Opens the project settings dialog on a copy of the settings; true on OK,
  // the copy then holding the settings to keep. Installed by the editor.
  using TSettingsEditor = std::function<bool(QWidget* owner, TProjectSettings& settings)>;
  void SetSettingsEditor(TSettingsEditor editor) { FSettingsEditor = std::move(editor); }

  // Runs the print preview of a document with that title and zoom and gives
  // the zoom it was left in. Installed by the program (the preview is in the
  // print target).
  using TPrintPreviewRunner =
      std::function<TViewFit(QWidget* owner, const QString& title, TViewFit fit, const TQxPreviewEvents& events)>;
  void SetPrintPreview(TPrintPreviewRunner runner) { FPrintPreview = std::move(runner); }
  bool CanPrint() const { return static_cast<bool>(FPrintPreview); }

  // Opens the vehicle library window; installed by the library editor.
  using TWindowCommand = std::function<void(QWidget* owner)>;
  void SetVehicleLibrary(TWindowCommand command) { FVehicleLibrary = std::move(command); }
  bool HasVehicleLibrary() const { return static_cast<bool>(FVehicleLibrary); }
  void ToolsVehicles();
  // The installation specifications dialog with that support type (fixed, or
  // none chosen when the user may choose); then prints the specification of
  // the chosen support through the preview or exports it as RTF.
  void InstSpecs(int initialSupport, bool allowSupportSelection, QWidget* owner = nullptr);
  void ToolsInstallations();
  // The pipe class schedule window on a network file; installed by the editor.
  using TScheduleWindow = std::function<void(QWidget* owner, const QString& networkFile)>;
  using TKeptScheduleWindow = std::function<void(QWidget* owner, const std::string& name)>;
  void SetKeptSchedule(TKeptScheduleWindow window) { FKeptSchedule = std::move(window); }
  void SetPipeSchedule(TScheduleWindow window) { FPipeSchedule = std::move(window); }
  bool HasPipeSchedule() const { return static_cast<bool>(FPipeSchedule); }
  // Tools | Pipe Network Schedule: with a checked design in the open project
  // to take as the template, the network file chosen and its window opened.
  void ToolsSchedule();
  // The schedules the project keeps, each with its state (current, or for
  // review with the reason as its tip); the buttons that act on the selected.
  void LoadScheduleList();
  void UpdateScheduleButtons();
  // Opens the selected kept schedule in the schedule window.
  void OpenScheduleClick();
  // Removes the selected kept schedule from the project, once confirmed.
  void RemoveScheduleClick();
  // Designs made elsewhere (names free in the project) added to it; the
  // first of them focused in the list. False (and nothing added) on failure.
  bool AddDesigns(std::vector<TDesign> designs);

  void Init();

  // The wait between the attempts of a save that another program holds up
  // (the busy cursor shows meanwhile); tests wait no time.
  void SetFileRetryWait(TRetryWait wait) { FFileRetryWait = std::move(wait); }

  bool ProjectModified() const { return FProjectModified; }
  // Marks the project changed (or saved), and the title bar with it.
  void SetProjectModified(bool modified = true);
  int ProjectState() const { return FProjectState; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  const std::string& ProjectPath() const { return FProjectPath; }
  void SetProjectPath(std::string path) { FProjectPath = std::move(path); }
  const std::string& ExportPath() const { return FExportPath; }
  void SetExportPath(std::string path) { FExportPath = std::move(path); }
  int InstSpecSupportType() const { return FInstSpecSupportType; }

  std::string GetProjectFileName() const;
  // The project's file as its kept schedules find their network files from
  // it: its path once opened from or saved to a file, empty for a new project.
  std::string ProjectFilePath() const;
  int GetDesignIndex() const;
  std::string GetDesignName() const;
  // "Tovrane v0.1.0", with " - " and the project's file name when one is open.
  QString Caption() const;

  void UpdateCaption();
  void UpdateProjectControls();
  void UpdateModifiedOn();
  void ShowProject();
  void LoadDesignGrid(int itemToFocus);
  void UpdateDesignGridColumnWidths();
  void UpdateDesignButtons();

  // File commands: 0 done, -1 not done.
  int QuerySaveChanges();
  void FileNew();
  int FileOpen(const std::string& fileName = {});
  int FileSave();
  int FileSaveAs();
  int FileClose();

  void JobNumberChange();
  void DesignerChange();
  void CompanyChange();
  void ClientChange();
  void ProjectChange();
  void DescriptionChange();
  void NotesChange();

  void SettingsClick();
  void ModifyClick();
  void AddClick();
  void RemoveClick();
  void RenameClick();
  void CopyClick();
  void ExportClick();
  // Prints the focused design (a design not checked is offered to the design
  // dialog instead); PrintDesign prints the given one (the design dialog's
  // working copy) after the print options.
  void PrintClick();
  void PrintDesign(QWidget* owner, const TDesign& design);
  // Prints the construction load graph of one vehicle over a fill range (the graph dialog).
  void PrintGraph(QWidget* owner, const TDesign& design, std::size_t vehicle, double maxFill);
  // The preview of one sheet named name ("Tovrane - name"); the print job
  // takes the name, the PDF chooser proposes no file name.
  void PreviewOneSheet(QWidget* owner, const QString& name,
                       std::function<std::unique_ptr<TQxSheetDrawer>(const TPageDevice&)> drawer);
  // True for a checked design; otherwise asks whether to check it now ("...
  // cannot be printed until it is checked") and opens the design dialog on Yes.
  bool OfferCheck(const TDesign& design, const char* done);
  // Before a design is printed or exported ("printed", "exported"): its
  // stored results must be those of a fresh analysis. Otherwise says why
  // (the value and its range, the vehicle, or the result that differs) and
  // answers false; a checked design of the project is then marked for review.
  bool ConfirmForOutput(QWidget* owner, const TDesign& design, const char* done);
  // After the user vehicle library may have changed (before: its vehicles as
  // they were): the checked designs that use a vehicle removed, renamed or
  // changed are marked for review, and the user is told which.
  void VehicleLibraryChanged(QWidget* owner, const std::vector<TVLibVehicle>& before);

  // The progress of printing and of saving as PDF: the status windows,
  // owned by the window that prints, shown without blocking. PrintStart
  // gives the print job's title.
  std::string PrintStart(QWidget* owner, const std::string& printerName);
  void PrintNewPage(int printPage, int totalPages);
  bool PrintCancelQuery() const;
  void PrintEnd();
  // The PDF file to write, chosen in the export folder (which the choice
  // leaves as it is) with the proposed name (none when empty); empty when the
  // chooser is cancelled.
  std::string PdfFileNameQuery(QWidget* owner, const std::string& proposed);
  void PdfStart(QWidget* owner);
  void PdfNewPage(int savePage, int totalPages);
  bool PdfCancelQuery() const;
  void PdfEnd();
  // The print preview's progress events answered by the controller.
  TQxPreviewEvents ProgressEvents(QWidget* owner);

  void ToolsPreferences();
  void HelpContents();
  void HelpScope();
  void HelpEmail();
  void HelpHomePage();
  void HelpSupportPage();
  void HelpAbout();

  // The recommended-value prompt: choice in is the preselected one (1 or
  // 2); out it is the choice taken on OK, 0 on Cancel.
  void GetRecommendedValueChoice(int hc, const QString& msg, const QString& choice1, const QString& choice2,
                                 int& choice);

  // The save chooser of an export, opened in the export folder (which it
  // leaves as it is); empty when cancelled.
  QString AskExportFile(QWidget* owner, const QString& title, const QString& filter, const QString& suffix,
                        const std::string& proposed = {});
  // "project - design.png" for a file exported of a design.
  std::string DesignExportName(const TDesign& design, const char* extension) const;
  // A CSV text exported: the file asked for (as AskExportFile), the text
  // written safely; a failure said ("The <what> could not be written to ...").
  void ExportCsvText(QWidget* owner, const QString& title, const QString& what, const std::string& csv);
  // Asks for an .xlsx file and writes the sheets to it as a workbook; says
  // why when it could not be written.
  void ExportWorkbook(QWidget* owner, const QString& title, const QString& what, const std::vector<TTableSheet>& sheets,
                      const std::string& workbookTitle);
  void ExportDiagramToPng(const TDesign& design);
  void ExportDiagramToDxf(const TDesign& design);
  void ExportInstSpecToRtf(const TDesign& design);
  void ExportInstallationSpecification();

  // The status of the design in that row of the list; 1 when there is none.
  int DetermineDesignStatus(int recordIndex) const;

 private:
  void SetState(int state, std::string fileName);
  // Saves the project to that file under the busy cursor; the project's result code.
  int SaveProject(const std::string& fileName);
  // Asks the design name dialog; true with the name on OK.
  bool AskDesignName(int mode, std::string& name);
  void FocusDesign(const std::string& name);
  // The folder of a file, with its trailing separator.
  static std::string FolderOf(const QString& file);
  QWidget* Owner() const;

  TMainForm* FMainForm = nullptr;
  std::unique_ptr<TfrmPrint> FPrintStatus;
  std::unique_ptr<TfrmPdfSave> FPdfStatus;
  TDesignEditor FDesignEditor;
  TDesignView FFillHeightTable;
  TSettingsEditor FSettingsEditor;
  TPrintPreviewRunner FPrintPreview;
  TRetryWait FFileRetryWait = SleepMilliseconds;
  TWindowCommand FVehicleLibrary;
  TScheduleWindow FPipeSchedule;
  TKeptScheduleWindow FKeptSchedule;
  std::string FProjectPath;
  std::string FExportPath;
  int FInstSpecSupportType = 1;
  std::string FInstSpecFileName;  // proposed for the specification exported next
  bool FProjectModified = false;
  int FProjectState = ProjectState::None;
  std::string FProjectFileName;
  bool FLatched = false;
};

}  // namespace tovrane::app
