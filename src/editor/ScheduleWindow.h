// The pipe class schedule window ("Pipe Network Schedule"): a drainage
// network read from LandXML or CSV, every pipe's class with the loads and
// support of a checked design of the project, coloured by class, sorted and
// filtered by words and by zone; the totals of length by diameter and class;
// the cover along the selected pipe and its notes whole; zones of pipes or
// along a road given other templates, and pipes' material and size decided,
// each change scheduled again at once and undoable; the schedule kept in the
// project, exported as CSV or spreadsheet, printed, and pipes added to the
// project as designs. A schedule the project keeps opens with its choices and
// says at once when it is for review; it is printed or exported only once
// kept again.
//
// Reading and scheduling run on a worker thread (a progress bar and Cancel
// meanwhile). The analysis shares the vehicle library's working state, so the
// window starts no analysis of its own while a job runs, and waits for a job
// that has begun to analyse before it closes (one still reading the file is
// left to end on its own, since the parse of a large file cannot be stopped
// midway).
#pragma once

#include <QDialog>
#include <QString>

#include "AppStyle.h"

#include <memory>
#include <optional>
#include <string>

#include "model/Design.h"
#include "network/Network.h"
#include "network/Schedule.h"
#include "network/ScheduleEdits.h"
#include "model/StoredSchedule.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QUndoStack;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QTimer;

namespace tovrane::editor {

inline constexpr int PipeScheduleHelpTopic = app::HelpTopic::PipeSchedule;

class TScheduleModel;
class TScheduleFilter;
class TCoverProfileView;
struct TScheduleJob;

class TfrmSchedule final : public QDialog {
  Q_OBJECT

 public:
  TfrmSchedule(const QString& networkFile, QWidget* parent = nullptr);
  // A schedule the project keeps, made again from its file with its choices.
  TfrmSchedule(const TStoredSchedule& kept, QWidget* parent = nullptr);
  ~TfrmSchedule() override;

  // While the file is read or the pipes scheduled.
  bool Busy() const;
  // The schedule shown, for the choices shown (none while busy or after a failure).
  const TSchedule* CurrentSchedule() const;

  // The file once read.
  const TNetworkFile* Network() const { return FNetwork.get(); }
  // The zones and choices of the schedule shown (or being made).
  const TScheduleSetup& Setup() const { return FSetup; }
  // Takes a setup (an edit, its undoing or redoing) and schedules again.
  void ApplySetup(const TScheduleSetup& setup);
  QUndoStack* UndoStack() const { return FUndo; }
  // Why the kept schedule is for review; empty when it is current or new.
  const std::string& ReviewReason() const { return FReview; }

  // The selected pipes given a template (a zone), or back to the default.
  void AssignTemplateClick();
  void DefaultTemplateClick();
  // A zone along an alignment of the file.
  void ZoneByRoadClick();
  // The zone chosen in the zone filter taken away.
  void RemoveZoneClick();
  // The selected pipes' material decision and nominal size.
  void MaterialSizeClick();
  // The long section of the selected pipes or from a structure, printed or drawn as DXF.
  void LongSectionClick();
  // Keeps the schedule in the project (asking its name when new); false when not kept.
  bool KeepClick();

  void ExportCsv();
  void ExportXlsx();
  void PrintClick();
  // The selected pipes with a class become new designs of the project.
  void AddAsDesigns();
  // Stops the reading or scheduling under way.
  void CancelClick();

 protected:
  void reject() override;
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void StartJob(bool readFile);
  void FinishJob();
  void Poll();
  void ShowProgress(bool shown);
  void ChoiceChanged();
  void FillChoices();
  void ShowSchedule();
  void ShowFailure(const QString& text);
  void UpdateButtons();
  void UpdateCount();
  void CurrentRowChanged();
  void StopJob();
  void Build();
  void Edit(const TScheduleSetup& after, const std::string& text);
  std::vector<TPipeRef> SelectedPipes() const;
  // The rows of the schedule selected, in its order.
  std::vector<std::size_t> SelectedRows() const;
  void FillZoneFilter();
  void ShowReview();
  void UpdateTitle();
  bool Changed() const;
  // Asks whether to keep changes not kept; false when the window is to stay open.
  bool MayClose();
  void SavePlacement();

  QString FFile;
  std::shared_ptr<const TNetworkFile> FNetwork;  // once read
  std::shared_ptr<const TScheduleGround> FGround;  // its surface chosen, indexed
  std::unique_ptr<TScheduleJob> FJob;
  std::shared_ptr<const TSchedule> FSchedule;  // shared with the printed pages
  TDesign FTemplate;  // the template of the schedule shown (or being made)
  TScheduleSetup FSetup;
  // The ground asked for when the file is first read, then that of the
  // schedule made last (empty for the file's only surface).
  std::string FSurface;
  bool FSurfaceGiven = false;
  std::optional<TStoredSchedule> FKept;  // as the project keeps it; none while new
  // The name the project keeps it under; empty while new.
  std::string KeptName() const { return FKept ? FKept->Name : std::string(); }
  std::string FReview;
  bool FClosing = false;
  bool FPlaced = false;
  QUndoStack* FUndo;
  bool FFilling = false;
  bool FScheduleAgain = false;  // a choice changed while the file was read

  QLabel* lblFile;
  QComboBox* cobTemplate;
  QComboBox* cobNetwork;
  QComboBox* cobSurface;
  QProgressBar* pbProgress;
  QLabel* lblProgress;
  QPushButton* bbCancel;
  QLabel* lblStatus;
  QLabel* lblReview;
  QLineEdit* edtFilter;
  QComboBox* cobZone;
  QPushButton* bbAssign;
  QPushButton* bbDefault;
  QPushButton* bbRoadZone;
  QPushButton* bbRemoveZone;
  QPushButton* bbMaterial;
  QPushButton* bbUndo;
  QPushButton* bbRedo;
  QPushButton* bbKeep;
  QPushButton* bbLongSection;
  QPlainTextEdit* txtDetails;
  QLabel* lblCount;
  QTableView* grdPipes;
  QTableWidget* grdTotals;
  TCoverProfileView* imgProfile;
  QPushButton* bbExportCsv;
  QPushButton* bbExportXlsx;
  QPushButton* bbPrint;
  QPushButton* bbAddDesigns;
  QTimer* FPoll;
  TScheduleModel* FModel;
  TScheduleFilter* FFilter;
};

// Opens the window on a network file.
void ShowPipeSchedule(QWidget* owner, const QString& networkFile);
// Opens the window on a schedule the open project keeps (by name).
void ShowKeptSchedule(QWidget* owner, const std::string& name);

}  // namespace tovrane::editor
