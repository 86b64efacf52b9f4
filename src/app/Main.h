// The application's main window: menus and toolbar, the header strip, the
// project details and the design list. It runs the start-up chain (title
// picture, the scope and liability statement, the vehicle libraries, then
// the project named on the command line or a new one), keeps the recent
// files and its placement, and forwards every event to the controller.
#pragma once

#include <QMainWindow>
#include <QStringList>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;

namespace tovrane::app {

class TController;
class TQxFormInfo;

// What the program was started with.
struct TStartOptions {
  // The project file to open after the start-up windows (empty: a new project).
  QString ProjectFile;
  // Skips the title picture and the statement (pictures of the window for
  // the documentation and headless checks).
  bool SkipIntro = false;
  // Whether the settings (placement, recent files) are saved when the window
  // closes; pictures for the documentation leave the user's settings alone.
  bool SaveSettings = true;
};


class TMainForm final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(TStartOptions options = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Stores a project file at the head of the recent files and rebuilds the Reopen list.
  void UpdateMRUFiles(const QString& fileName);
  // The entries of the Reopen list as shown.
  QStringList ReopenEntries() const;

  // True once the start-up chain has run to its end.
  bool Started() const { return FStarted; }
  // Whether the project named at start-up was opened (false also when none was named).
  bool FirstProjectOpened() const { return FFirstProjectOpened; }

 signals:
  // The start-up chain has opened the first project (or started a new one).
  void startupFinished();
  // The application ends (the statement rejected or the screen too small).
  void applicationEnding();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Back in the window: the schedules' states looked at again when their list is shown.
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class TController;

  void BuildActions();
  void BuildMenus();
  void BuildToolbar();
  QWidget* BuildCentre();
  void ConnectControls();
  void AttachHelpTopics();
  void RebuildReopenMenu();
  void ReopenFile(int index);
  void EndApplication();

  // The start-up chain, each step posted after the one before.
  void ShowTitle();
  void ShowStatement();
  void LoadVehicleLibraries();
  void OpenFirstProject();

  TStartOptions FOptions;
  TController& FController;
  TQxFormInfo* FFormInfo;
  bool FLatched = true;
  bool FShownOnce = false;
  // The start was refused (the screen too small): nothing of it is saved.
  bool FRefusedStart = false;
  bool FStarted = false;
  bool FEnding = false;
  bool FFirstProjectOpened = false;

  QAction* actFileNew;
  QAction* actFileOpen;
  QMenu* mnuReopen;
  QAction* actFileSave;
  QAction* actFileSaveAs;
  QAction* actFileClose;
  QAction* actFileExit;
  QAction* actToolsVehicles;
  QAction* actDesignFillTable;
  // The design list's menu follows the design buttons.
  void SyncDesignListMenu();
  std::vector<std::pair<QAction*, QPushButton*>> FListActions;
  QAction* actToolsInstallations;
  QAction* actToolsSchedule;
  QAction* actToolsPreferences;
  QAction* actHelpContents;
  QAction* actHelpScope;
  QAction* actHelpEmail;
  QAction* actHelpHomePage;
  QAction* actHelpSupportPage;
  QAction* actHelpAbout;
  QToolBar* tbMain;
  QAction* tbNew;
  QAction* tbOpen;
  QAction* tbSave;
  QAction* tbVehicles;
  QAction* tbSpecs;
  QAction* tbSchedule;
  QAction* tbPreferences;
  QAction* tbHelp;
  QAction* tbExit;

  QWidget* pnlHeader;
  QLabel* lblHomePage;
  QGroupBox* gbProjectDetails;
  QLineEdit* edJobNumber;
  QLabel* lblModifiedOn;
  QLineEdit* edDesigner;
  QLineEdit* edCompany;
  QLineEdit* edClient;
  QLineEdit* edProject;
  QLineEdit* edDescription;
  QPlainTextEdit* meNotes;
  QPushButton* bbProjectSettings;
  QGroupBox* gbDesigns;
  QTableWidget* grdDesigns;
  QPushButton* bbModify;
  QPushButton* bbAdd;
  QPushButton* bbRemove;
  QPushButton* bbRename;
  QPushButton* bbCopy;
  QPushButton* bbPrint;
  QPushButton* bbExport;
  QTabWidget* tabLists;
  QTableWidget* grdSchedules;
  QPushButton* bbOpenSchedule;
  QPushButton* bbRemoveSchedule;
};

}  // namespace tovrane::app
