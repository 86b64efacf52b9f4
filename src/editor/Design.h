// The design dialog: a five-page wizard (Pipe, Earth Loads, In Service
// Design Loads, Construction Loads, Summary) on a private copy of one design.
// It moves between pages only when the current page accepts its inputs, and
// its copy reaches the project only when it closes with OK.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "model/Design.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tovrane::editor {

class TDesignPage;

class TfrmDesign final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int PageCount = 5;

  explicit TfrmDesign(QWidget* parent = nullptr);
  ~TfrmDesign() override;

  const TDesign& Design() const { return FDesign; }
  // Copies the design in (the dialog works on its own copy).
  void SetDesign(const TDesign& design);

  int Page() const { return FPage; }
  TDesignPage& PageObject(int page) const { return *FPages.at(static_cast<std::size_t>(page - 1)); }

  bool TestPressureNeedsChecking() const { return FTestPressureNeedsChecking; }
  void SetTestPressureNeedsChecking(bool value) { FTestPressureNeedsChecking = value; }

  // Whether the latest in-service run, construction run or quantities of the
  // working design failed (Finish is then refused, and Print and Export are
  // not offered); each run records its own.
  enum TRun { arInService, arConstruction, arQuantities };
  bool AnalysisFailed() const { return FFailedRuns != 0; }
  bool RunFailed(TRun run) const { return (FFailedRuns & (1u << run)) != 0; }
  void SetRunFailed(TRun run, bool failed);

  // The help topic the help button opens (each page's Start sets it).
  void SetHelpTopic(int topic) { FHelpTopic = topic; }
  int HelpTopic() const { return FHelpTopic; }

  // Back (false) or Next (true).
  void BackNextClick(bool next);

  // Escape or the window's close button: when the working copy differs from
  // the design as the dialog opened on it, asks before the changes are
  // dropped. Cancel drops them without asking.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPage();
  void UpdateFooter();
  void UpdateOutputButtons();
  void ExportClick();

  TDesign FDesign;
  TDesign FOpened;  // the working copy as the dialog first showed it
  int FPage = 1;
  bool FTestPressureNeedsChecking = false;
  bool FShown = false;
  unsigned FFailedRuns = 0;
  int FHelpTopic = 0;
  std::array<std::unique_ptr<TDesignPage>, PageCount> FPages;

  QLabel* imgHeading;
  QStackedWidget* pcPages;
  QLabel* lblFooterNote1;
  QLabel* lblFooterNote2;
  QPushButton* bbDetails;
  QPushButton* bbFillTable;
  QPushButton* bbPrint;
  QPushButton* bbExport;
  QPushButton* bbHelp;
  QPushButton* bbBack;
  QPushButton* bbNext;
  QPushButton* bbCancel;
};

inline constexpr const char* AnalysisFailedFinishText =
    "The analysis of this design failed, so the design cannot be finished. Correct the inputs named in the error and "
    "try again.";

// Opens the design dialog on a copy of the design; true on OK, the design
// then holding the dialog's copy. (The controller's Modify.)
bool EditDesign(QWidget* owner, TDesign& design);

// Help topics of the design dialog.
namespace DesignHelpTopic {
inline constexpr int Dialog = 1130;
inline constexpr int Pipe = 1150;
inline constexpr int Barrels = 1160;
inline constexpr int Orientation = 1170;
inline constexpr int Installation = 1190;
inline constexpr int Foundation = 1290;
inline constexpr int Widths = 1300;
inline constexpr int Fill = 1310;
inline constexpr int ProjectionRatio = 1320;
inline constexpr int Support = 1330;
}  // namespace DesignHelpTopic

}  // namespace tovrane::editor
