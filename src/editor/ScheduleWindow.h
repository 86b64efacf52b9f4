// The pipe class schedule window ("Pipe Network Schedule"): a drainage
// network read from LandXML or CSV, every pipe's class with the loads and
// support of a checked design of the project, coloured by class, sorted and
// filtered; the totals of length by diameter and class; the cover along the
// selected pipe; the schedule exported as CSV, printed, and pipes added to
// the project as designs.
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

#include <memory>

#include "model/Design.h"
#include "network/Network.h"
#include "network/Schedule.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QTimer;

namespace tovrane::editor {

inline constexpr int PipeScheduleHelpTopic = 1595;

class TScheduleModel;
class TScheduleFilter;
class TCoverProfileView;
struct TScheduleJob;

class TfrmSchedule final : public QDialog {
  Q_OBJECT

 public:
  TfrmSchedule(const QString& networkFile, QWidget* parent = nullptr);
  ~TfrmSchedule() override;

  // While the file is read or the pipes scheduled.
  bool Busy() const;
  // The schedule shown, for the choices shown (none while busy or after a failure).
  const TSchedule* CurrentSchedule() const;

  void ExportCsv();
  void ExportXlsx();
  void PrintClick();
  // The selected pipes with a class become new designs of the project.
  void AddAsDesigns();
  // Stops the reading or scheduling under way.
  void CancelClick();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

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

  QString FFile;
  std::shared_ptr<const TNetworkFile> FNetwork;  // once read
  std::shared_ptr<const TScheduleGround> FGround;  // its surface chosen, indexed
  std::unique_ptr<TScheduleJob> FJob;
  std::shared_ptr<const TSchedule> FSchedule;  // shared with the printed pages
  TDesign FTemplate;  // the template of the schedule shown (or being made)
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
  QLineEdit* edtFilter;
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

}  // namespace tovrane::editor
