/*
 * Reads a network file on a worker thread, schedules its pipes against a template design and the
 * engineer's zones and choices, and shows the result as a sortable, filterable table with class
 * totals, the current pipe's cover profile and its notes. StartJob copies the template, zone
 * templates and setup into a TScheduleJob and starts its thread. A 50 ms timer polls the job's
 * progress, and once the job is Done, FinishJob takes its network, ground and schedule into the
 * window. Edits of zones and choices are QUndoStack commands whose undo and redo call ApplySetup,
 * which schedules again. FFilling is set while combo boxes are filled or set, so their signals
 * start no job; a kept schedule that needs review keeps printing and export disabled.
 */
#include "ScheduleWindow.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "AppSettings.h"
#include "AppStyle.h"
#include "Control.h"
#include "CoverProfile.h"
#include "FillHeightChart.h"
#include "FormInfo.h"
#include "IniSettings.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "ScheduleDialogs.h"
#include "LongSectionSheet.h"
#include "ScheduleSheet.h"
#include "export/LongSectionDxf.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/ScheduleTable.h"
#include "network/StoredSchedules.h"
#include "util/ScreenPlacement.h"
#include "util/FileUtils.h"
#include "util/Format.h"
#include "util/JobProgress.h"

namespace tovrane::editor {

namespace {

// QString::fromStdString reads the bytes as UTF-8; every core text shown in the window goes
// through this.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The reading and scheduling on the worker thread: what it was given, and
// what it gives back once Done. A job that is still reading may be
// abandoned (the window closed, the file chosen again): it then never
// analyses, since the analysis shares working state with the window's
// thread; one that has begun to analyse is waited for (it stops at its next
// pipe once cancelled).
struct TScheduleJob {
  // Only the worker moves Stage from Reading to Analysing, and only the window's StopJob moves it
  // from Reading to Abandoned. Both use compare_exchange on the same atomic, so exactly one of
  // them wins.
  enum TStage : int { Reading, Analysing, Abandoned };
  // Shared by both threads: the worker reports through it, the window reads Fraction, Stage and
  // Cancelled, and the window's Cancel asks the worker to stop.
  TJobProgress Progress;
  std::thread Thread;
  // Set as the last step of Run on every path, so the window reads the result fields only after
  // seeing it true and joining the thread.
  std::atomic<bool> Done{false};
  std::atomic<int> Stage{Reading};
  // True when Run must parse the file first; when false, Network is the window's already-parsed
  // file.
  bool ReadFile = false;
  TDesign Template;
  std::vector<TDesign> ZoneTemplates;  // of Setup's zones, in their order
  TScheduleSetup Setup;
  bool SurfaceGiven = false;  // the ground asked for on first reading (a kept schedule's)
  // Shared with the window: a read hands its network back through FinishJob, and a later job
  // reuses it without parsing again.
  std::shared_ptr<const TNetworkFile> Network;
  std::shared_ptr<const TScheduleGround> Ground;  // of Network, indexed once per surface
  // Left empty when the job is cancelled or fails.
  std::optional<TSchedule> Schedule;
  std::string Surface;
  // The message for any failure other than a cancel.
  std::string Failure;
  // Set only when EJobCancelled was caught, whether it was thrown by the job itself or by the
  // computation.
  bool Cancelled = false;

  // Reads if asked, claims the Analysing stage, indexes the ground if none was given, then
  // computes. Every exception is caught, so Done is always stored at the end.
  void Run(const std::string& file) {
    try {
      if (ReadFile) {
        // The progress is passed so the window can show the parse's stage and fraction while it
        // runs.
        Network = std::make_shared<const TNetworkFile>(ReadNetworkFile(file, &Progress));
        // A new schedule of a file of several surfaces is first made on its first.
        if (!SurfaceGiven && Network->Surfaces.size() > 1) Surface = Network->Surfaces.front().Name;
      }
      int reading = Reading;
      // Fails only if the window has already marked the job Abandoned, in which case the job
      // leaves as cancelled before any analysis.
      if (!Stage.compare_exchange_strong(reading, Analysing)) throw EJobCancelled();
      // A ground the window passed in (the same surface as before) is reused; otherwise it is
      // indexed here once.
      if (!Ground) {
        // A negative fraction means there is no measure, so Poll turns the bar into a busy
        // indicator.
        Progress.Report("Indexing the ground", -1.0);
        Ground = std::make_shared<const TScheduleGround>(*Network, Surface);
      }
      // The pointers point into ZoneTemplates, which lives as long as the job, so they stay valid
      // throughout ComputeSchedule.
      std::vector<const TDesign*> zones;
      for (const TDesign& t : ZoneTemplates) zones.push_back(&t);
      // Given the progress, the computation can throw EJobCancelled at its next pipe after a
      // cancel.
      Schedule = ComputeSchedule(*Network, *Ground, Template, zones, Setup, &Progress);
      // (Cancelled as the last pipe was done: nothing of it is shown.)
      if (Progress.Cancelled()) throw EJobCancelled();
    } catch (const EJobCancelled&) {
      // Any partial result is dropped, so FinishJob shows no schedule for a cancelled job.
      Schedule.reset();
      Cancelled = true;
    } catch (...) {
      // Turns the exception in flight into the text FinishJob shows in red.
      Failure = ScheduleFailureText(std::current_exception());
    }
    // The atomic store publishes every field written above to the window's thread, which loads
    // Done before reading them.
    Done.store(true);
  }
};

namespace {

// The jobs abandoned while reading: joined once done (looked at whenever a
// job starts or is abandoned).
class TAbandonedJobs {
 public:
  // At the program's end a job still parsing is not waited for: it touches
  // nothing but its own memory, which the end of the process takes back.
  ~TAbandonedJobs() {
    // Jobs that have finished are joined and freed first; only those still parsing are left.
    Reap();
    // (Kept where the job can still reach them, never freed: the process is ending.)
    static auto* const lingering = new std::vector<std::unique_ptr<TScheduleJob>>();
    // Each detached job is moved into a list that is never freed, because its thread goes on
    // writing to the job's fields until Run returns. Detaching also keeps a joinable std::thread
    // from being destroyed, which would call std::terminate.
    for (auto& job : FJobs) {
      job->Thread.detach();
      lingering->push_back(std::move(job));
    }
  }
  // Reaping first keeps the list from growing with jobs that have already ended.
  void Add(std::unique_ptr<TScheduleJob> job) {
    Reap();
    FJobs.push_back(std::move(job));
  }
  // The jobs done, joined and their networks freed.
  void Reap() {
    // Only jobs whose Done is true are joined, so the join waits at most for the rest of Run's
    // return. Erasing the pointer frees the job's network and ground.
    std::erase_if(FJobs, [](std::unique_ptr<TScheduleJob>& old) {
      if (!old->Done.load()) return false;
      old->Thread.join();
      return true;
    });
  }

 private:
  std::vector<std::unique_ptr<TScheduleJob>> FJobs;
};

// A function-local static is built on first use and destroyed at program exit, which runs the
// destructor above.
TAbandonedJobs& AbandonedJobs() {
  static TAbandonedJobs jobs;
  return jobs;
}

}  // namespace

// The rows of the schedule, as the core words and colours them.
class TScheduleModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The model is reset around the pointer change so the views drop every index into the old rows.
  // The model does not own the schedule, so StartJob clears it here before freeing FSchedule.
  void SetSchedule(const TSchedule* schedule) {
    beginResetModel();
    FSchedule = schedule;
    // Worked out once per schedule and passed to every cell's text, so cells can name the network
    // only when there is more than one.
    FNetworks = schedule != nullptr && ScheduleHasSeveralNetworks(*schedule);
    endResetModel();
  }
  const TSchedule* Schedule() const { return FSchedule; }

  int rowCount(const QModelIndex& parent) const override {
    // A flat table: only the root has rows, and there are none without a schedule.
    return parent.isValid() || FSchedule == nullptr ? 0 : static_cast<int>(FSchedule->Rows.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ScheduleColumnCount; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (FSchedule == nullptr || !index.isValid()) return {};
    // The index is in source order; the proxy maps sorted and filtered rows to it before asking.
    const TScheduleRow& row = FSchedule->Rows.at(static_cast<std::size_t>(index.row()));
    // A cover below the least the installation allows stands out in the class's row.
    const bool belowMinimum = index.column() == static_cast<int>(EScheduleColumn::Cover) && row.BelowMinimumCover;
    // belowMinimum is true only for the Cover cell of a row marked below the minimum cover; the
    // other cells of that row keep the row's own colours.
    switch (role) {
      case Qt::DisplayRole: return Q(ScheduleCellText(row, static_cast<EScheduleColumn>(index.column()), FNetworks));
      // The not-allowed colour replaces the class colour for that one cell, with the bold and
      // black text set below.
      case Qt::BackgroundRole: return QBrush(belowMinimum ? NotAllowedColour() : ScheduleRowColour(row));
      case Qt::FontRole: {
        if (!belowMinimum) return {};
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      case Qt::ForegroundRole: return QBrush(belowMinimum ? QColor(Qt::black) : ScheduleRowTextColour(row));
      case Qt::ToolTipRole: {
        // An empty remark returns an invalid QVariant, so the row shows no tooltip.
        const std::string remarks = ScheduleRemarks(row, true);
        return remarks.empty() ? QVariant() : QVariant(Q(remarks));
      }
      case Qt::TextAlignmentRole:
        // Numeric columns are right-aligned and others left-aligned, both centred vertically; the
        // flags go back as an int.
        return (Qt::Alignment(ScheduleColumnIsNumber(static_cast<EScheduleColumn>(index.column())) ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter)
            .toInt();
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Only the horizontal display text within the column range comes from the core; every other
    // request falls to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ScheduleColumnCount) {
      return Q(ScheduleColumnHeadings()[static_cast<std::size_t>(section)]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  // Not owned: it points to the window's FSchedule, which outlives the pointer because StartJob
  // resets the model first.
  const TSchedule* FSchedule = nullptr;
  bool FNetworks = false;
};

// The filter and the order of the rows, by the core's rules.
class TScheduleFilter final : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // invalidateFilter runs filterAcceptsRow again over every source row.
  void SetFilterText(const QString& text) {
    FText = text.toStdString();
    // The window then updates the count label itself, since the proxy's row count may have
    // changed.
    invalidateFilter();
  }
  void SetZone(const TZoneFilter& zone) {
    FZone = zone;
    invalidateFilter();
  }

 protected:
  // A row is kept only if it lies in the chosen zone and also matches the typed text. Without a
  // schedule there are no rows, so accepting is harmless.
  bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
    const TSchedule* schedule = Rows();
    if (schedule == nullptr) return true;
    const TScheduleRow& row = schedule->Rows.at(static_cast<std::size_t>(sourceRow));
    return ScheduleRowInZone(row, FZone) && ScheduleRowMatches(row, FText);
  }
  // Ordering is the core's rule for the clicked column; the left index's column serves for both,
  // since a sort is by one column.
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const TSchedule* schedule = Rows();
    if (schedule == nullptr) return false;
    return ScheduleRowBefore(schedule->Rows.at(static_cast<std::size_t>(left.row())),
                             schedule->Rows.at(static_cast<std::size_t>(right.row())),
                             static_cast<EScheduleColumn>(left.column()));
  }

 private:
  // The cast relies on the source being the TScheduleModel that Build sets.
  const TSchedule* Rows() const { return static_cast<const TScheduleModel*>(sourceModel())->Schedule(); }
  std::string FText;
  TZoneFilter FZone;
};

// The cover profile of the current pipe, drawn again at the view's size.
class TCoverProfileView final : public QWidget {
 public:
  explicit TCoverProfileView(QWidget* parent) : QWidget(parent) {
    // Every paint covers the whole widget, with either the fill or a full-size image, so Qt is
    // spared erasing the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 220);
  }
  // The row points into the window's schedule; StartJob clears it to null before that schedule is
  // freed.
  void SetRow(const TScheduleRow* row) {
    FRow = row;
    update();
  }

 protected:
  // Paints a hint when no row is set; otherwise renders the profile afresh at the widget's current
  // size on every paint.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (FRow == nullptr) {
      painter.fillRect(rect(), palette().window());
      painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Select a pipe to see its cover."));
      return;
    }
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels. For example, a 400×250 view at ratio 2 gives an 800×500 image
    // with the third argument at 192; setDevicePixelRatio then draws it back at 400×250 logical
    // pixels, sharp on a high-density screen.
    QImage image = CoverProfileImage(*FRow, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 96.0 * ratio);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPoint(0, 0), image);
  }

 private:
  const TScheduleRow* FRow = nullptr;
};

// An edit of the zones and choices: the setup before and after it.
class TSetupCommand final : public QUndoCommand {
 public:
  // Both setups are held by value. QUndoStack::push calls redo at once, so pushing this command
  // also applies the after setup.
  TSetupCommand(TfrmSchedule& window, TScheduleSetup before, TScheduleSetup after, const QString& text)
      : QUndoCommand(text), FWindow(window), FBefore(std::move(before)), FAfter(std::move(after)) {}
  // Undo and redo both go through ApplySetup, which schedules again with the restored setup.
  void undo() override { FWindow.ApplySetup(FBefore); }
  void redo() override { FWindow.ApplySetup(FAfter); }

 private:
  // The stack is the window's child and the destructor cuts its signals, so the window is there
  // whenever the command runs.
  TfrmSchedule& FWindow;
  TScheduleSetup FBefore;
  TScheduleSetup FAfter;
};

// A new schedule: the job parses the file, and the template combo holds the focused design or the
// first one.
TfrmSchedule::TfrmSchedule(const QString& networkFile, QWidget* parent) : QDialog(parent), FFile(networkFile) {
  Build();
  StartJob(true);
}

// Opens a kept schedule: the network file is found from the stored entry and the project file, and
// its setup and surface are restored before the first job.
TfrmSchedule::TfrmSchedule(const TStoredSchedule& kept, QWidget* parent) : QDialog(parent) {
  const std::string projectFile = app::TController::GetInstance().ProjectFilePath();
  FFile = QString::fromStdString(StoredNetworkFile(kept, projectFile).string());
  FKept = kept;
  FSetup = kept.Setup;
  FSurface = kept.Surface;
  // Marks the surface as given, so Run does not replace the kept surface with the file's first
  // one.
  FSurfaceGiven = true;
  // Said at once, before the file is read again.
  FReview = StoredScheduleReviewReason(TProject::GetInstance(), kept, projectFile);
  // The review reason is worked out before Build, so the first UpdateButtons already holds
  // printing and export back.
  Build();
  FFilling = true;
  // FFilling stops currentIndexChanged from starting a job before StartJob(true) below. findText
  // gives -1 when the kept template is no longer offered, which leaves no item current.
  cobTemplate->setCurrentIndex(cobTemplate->findText(Q(kept.Template), Qt::MatchExactly));
  FFilling = false;
  ShowReview();
  StartJob(true);
}

// Creates the widgets, lays them out, connects them, then fills the template combo while FFilling
// is set. It must run before any job starts, because StartJob and Poll use these widgets.
void TfrmSchedule::Build() {
  setObjectName(QStringLiteral("frmSchedule"));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  // A child of the window; the destructor disconnects it before the window's parts are gone.
  FUndo = new QUndoStack(this);
  lblFile = new QLabel(QDir::toNativeSeparators(FFile), this);
  lblFile->setObjectName(QStringLiteral("lblFile"));
  lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cobTemplate = new QComboBox(this);
  cobTemplate->setObjectName(QStringLiteral("cobTemplate"));
  cobTemplate->setToolTip(QStringLiteral("The checked design whose loads and support every pipe takes"));
  cobNetwork = new QComboBox(this);
  cobNetwork->setObjectName(QStringLiteral("cobNetwork"));
  cobSurface = new QComboBox(this);
  cobSurface->setObjectName(QStringLiteral("cobSurface"));
  cobSurface->setToolTip(QStringLiteral("The ground surface the covers are measured from"));
  // The boxes grow to their longest entry, so long design or surface names are not cut.
  for (QComboBox* box : {cobTemplate, cobNetwork, cobSurface}) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  auto* choices = new QGridLayout;
  choices->addWidget(MakeLabel(this, QStringLiteral("Network file:")), 0, 0);
  choices->addWidget(lblFile, 0, 1, 1, 5);
  choices->addWidget(MakeLabel(this, QStringLiteral("&Template design:"), cobTemplate), 1, 0);
  choices->addWidget(cobTemplate, 1, 1);
  choices->addWidget(MakeLabel(this, QStringLiteral("&Network:"), cobNetwork), 1, 2);
  choices->addWidget(cobNetwork, 1, 3);
  choices->addWidget(MakeLabel(this, QStringLiteral("&Ground:"), cobSurface), 1, 4);
  choices->addWidget(cobSurface, 1, 5);
  choices->setColumnStretch(6, 1);

  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  pbProgress->setRange(0, 100);
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  bbCancel = MakeButton(this, "bbCancel", QStringLiteral("Cancel"));
  bbCancel->setToolTip(QStringLiteral("Stop reading or scheduling (Esc)"));
  auto* progress = new QHBoxLayout;
  progress->addWidget(pbProgress, 1);
  progress->addWidget(lblProgress, 1);
  progress->addWidget(bbCancel);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setWordWrap(true);
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblReview = new QLabel(this);
  lblReview->setObjectName(QStringLiteral("lblReview"));
  lblReview->setWordWrap(true);
  lblReview->setTextFormat(Qt::PlainText);
  lblReview->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A fixed warning colour so the review banner stands apart from the status text.
  lblReview->setStyleSheet(QStringLiteral("background: #fff0c0; color: #702000; border: 1px solid #c08000; padding: 4px;"));
  lblReview->hide();

  edtFilter = new QLineEdit(this);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setClearButtonEnabled(true);
  edtFilter->setPlaceholderText(QStringLiteral("pipe, structure or material; DN 900; class 6; class none"));
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  cobZone = new QComboBox(this);
  cobZone->setObjectName(QStringLiteral("cobZone"));
  cobZone->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cobZone->setToolTip(QStringLiteral("Show the pipes of one zone, or of the default template"));
  auto* filter = new QHBoxLayout;
  filter->addWidget(MakeLabel(this, QStringLiteral("&Filter:"), edtFilter));
  filter->addWidget(edtFilter, 1);
  filter->addWidget(MakeLabel(this, QStringLiteral("&Zone:"), cobZone));
  filter->addWidget(cobZone);
  filter->addSpacing(12);
  filter->addWidget(lblCount);

  // The zones and the engineer's choices.
  bbAssign = MakeButton(this, "bbAssign", QStringLiteral("Template for &Selected..."));
  bbAssign->setToolTip(QStringLiteral("Give the selected pipes another template design: a zone of the schedule"));
  bbDefault = MakeButton(this, "bbDefault", QStringLiteral("Default Templat&e"));
  bbDefault->setToolTip(QStringLiteral("Take the selected pipes out of their zones: the default template schedules them"));
  bbRoadZone = MakeButton(this, "bbRoadZone", QStringLiteral("Zone along &Road..."));
  bbRoadZone->setToolTip(QStringLiteral("Give the pipes within an offset of a road's alignment another template design"));
  bbRemoveZone = MakeButton(this, "bbRemoveZone", QStringLiteral("Remo&ve Zone"));
  bbRemoveZone->setToolTip(QStringLiteral("Take away the zone chosen under Zone"));
  bbMaterial = MakeButton(this, "bbMaterial", QStringLiteral("&Material and Size..."));
  bbMaterial->setToolTip(QStringLiteral("Decide the selected pipes' material and nominal size"));
  bbUndo = MakeButton(this, "bbUndo", QStringLiteral("&Undo"));
  bbRedo = MakeButton(this, "bbRedo", QStringLiteral("Red&o"));
  auto* edits = new QHBoxLayout;
  for (QPushButton* b : {bbAssign, bbDefault, bbRoadZone, bbRemoveZone, bbMaterial}) edits->addWidget(b);
  edits->addStretch(1);
  edits->addWidget(bbUndo);
  edits->addWidget(bbRedo);

  FModel = new TScheduleModel(this);
  FFilter = new TScheduleFilter(this);
  FFilter->setSourceModel(FModel);
  grdPipes = new QTableView(this);
  grdPipes->setObjectName(QStringLiteral("grdPipes"));
  grdPipes->setModel(FFilter);
  grdPipes->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPipes->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdPipes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPipes->verticalHeader()->hide();
  // Rows are six pixels taller than the font, which fits many pipes on screen.
  grdPipes->verticalHeader()->setDefaultSectionSize(grdPipes->fontMetrics().height() + 6);
  grdPipes->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // in file order until a heading is clicked
  grdPipes->setSortingEnabled(true);
  grdPipes->horizontalHeader()->setStretchLastSection(true);
  grdPipes->setWordWrap(false);

  grdTotals = new QTableWidget(this);
  grdTotals->setObjectName(QStringLiteral("grdTotals"));
  grdTotals->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdTotals->verticalHeader()->hide();
  grdTotals->verticalHeader()->setDefaultSectionSize(grdTotals->fontMetrics().height() + 6);
  imgProfile = new TCoverProfileView(this);
  imgProfile->setObjectName(QStringLiteral("imgProfile"));
  // The current pipe's notes and checks, whole.
  txtDetails = new QPlainTextEdit(this);
  txtDetails->setObjectName(QStringLiteral("txtDetails"));
  txtDetails->setReadOnly(true);
  txtDetails->setPlaceholderText(QStringLiteral("The notes of the selected pipe"));
  auto* below = new QSplitter(Qt::Horizontal, this);
  below->addWidget(grdTotals);
  below->addWidget(imgProfile);
  below->addWidget(txtDetails);
  below->setStretchFactor(0, 2);
  below->setStretchFactor(1, 2);
  below->setStretchFactor(2, 1);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(grdPipes);
  splitter->addWidget(below);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  bbExportCsv = MakeButton(this, "bbExportCsv", QStringLiteral("Export &CSV..."));
  bbExportXlsx = MakeButton(this, "bbExportXlsx", QStringLiteral("Export Sprea&dsheet..."));
  bbPrint = MakeButton(this, "bbPrint", QStringLiteral("&Print..."));
  bbAddDesigns = MakeButton(this, "bbAddDesigns", QStringLiteral("&Add as Designs"));
  bbAddDesigns->setToolTip(QStringLiteral("The selected pipes become new designs of the project, at their governing cover"));
  bbLongSection = MakeButton(this, "bbLongSection", QStringLiteral("Long Sect&ion..."));
  // Held in a property rather than set as a tooltip: UpdateButtons reads "tip" back when no review
  // reason takes its place.
  bbLongSection->setProperty("tip", QStringLiteral("Print or draw as DXF the long section of the selected pipes or of a run downstream"));
  bbKeep = MakeButton(this, "bbKeep", QStringLiteral("&Keep in Project..."));
  bbKeep->setToolTip(QStringLiteral("Keep the schedule, its zones and choices in the project, to open, print and check again"));
  auto* close = MakeButton(this, "bbClose", QStringLiteral("C&lose"));
  auto* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bbKeep, bbExportCsv, bbExportXlsx, bbPrint, bbLongSection, bbAddDesigns}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(progress);
  layout->addWidget(lblReview);
  layout->addWidget(lblStatus);
  layout->addLayout(edits);
  layout->addLayout(filter);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  // Started by StartJob and stopped by StopJob or FinishJob, so it ticks only while a job runs.
  FPoll = new QTimer(this);
  FPoll->setInterval(50);
  connect(FPoll, &QTimer::timeout, this, [this] { Poll(); });
  connect(bbCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(bbExportCsv, &QPushButton::clicked, this, [this] { ExportCsv(); });
  connect(bbExportXlsx, &QPushButton::clicked, this, [this] { ExportXlsx(); });
  connect(bbPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(bbAddDesigns, &QPushButton::clicked, this, [this] { AddAsDesigns(); });
  // Close goes through accept and then done, where MayClose may ask to keep the changes.
  connect(close, &QPushButton::clicked, this, [this] { accept(); });
  connect(bbKeep, &QPushButton::clicked, this, [this] { KeepClick(); });
  connect(bbLongSection, &QPushButton::clicked, this, [this] { LongSectionClick(); });
  connect(bbAssign, &QPushButton::clicked, this, [this] { AssignTemplateClick(); });
  connect(bbDefault, &QPushButton::clicked, this, [this] { DefaultTemplateClick(); });
  connect(bbRoadZone, &QPushButton::clicked, this, [this] { ZoneByRoadClick(); });
  connect(bbRemoveZone, &QPushButton::clicked, this, [this] { RemoveZoneClick(); });
  connect(bbMaterial, &QPushButton::clicked, this, [this] { MaterialSizeClick(); });
  // Besides the buttons, the shortcuts below reach the same stack from anywhere in the window.
  connect(bbUndo, &QPushButton::clicked, FUndo, &QUndoStack::undo);
  // Ctrl+Z and Ctrl+Shift+Z anywhere in the window, at once.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this), &QShortcut::activated, FUndo, &QUndoStack::undo);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this), &QShortcut::activated, FUndo,
          &QUndoStack::redo);
  connect(bbRedo, &QPushButton::clicked, FUndo, &QUndoStack::redo);
  // Fired after each push, undo and redo, so the title's changed mark and the Undo and Redo
  // buttons follow the stack.
  connect(FUndo, &QUndoStack::indexChanged, this, [this] {
    UpdateTitle();
    UpdateButtons();
  });
  // Each zone item holds its kind as an int in its data and the zone's name one role further. An
  // item with no kind gives the default filter.
  connect(cobZone, &QComboBox::currentIndexChanged, this, [this] {
    const QVariant kind = cobZone->currentData();
    TZoneFilter zone;
    if (kind.isValid()) {
      zone.Kind = static_cast<TZoneFilter::EKind>(kind.toInt());
      zone.Zone = cobZone->currentData(Qt::UserRole + 1).toString().toStdString();
    }
    FFilter->SetZone(zone);
    UpdateCount();
    UpdateButtons();
  });
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(PipeScheduleHelpTopic); });
  // Changing the template or the network schedules again, unless FFilling is set.
  for (QComboBox* box : {cobTemplate, cobNetwork}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { ChoiceChanged(); });
  }
  // The same template chosen again after a cancel schedules again.
  connect(cobTemplate, &QComboBox::activated, this, [this] {
    // activated also fires when the current item is picked again, which currentIndexChanged does
    // not. This lets an idle window with a read network and no schedule schedule again.
    if (!Busy() && !FSchedule && FNetwork) StartJob(false);
  });
  // Another ground is indexed afresh.
  connect(cobSurface, &QComboBox::currentIndexChanged, this, [this] {
    // The cached ground belongs to the old surface; dropping it makes the next job index the new
    // one.
    if (FFilling) return;
    FGround.reset();
    ChoiceChanged();
  });
  connect(edtFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
    FFilter->SetFilterText(text);
    UpdateCount();
  });
  // The current row drives the profile and the notes; the selection drives the buttons.
  connect(grdPipes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CurrentRowChanged(); });
  connect(grdPipes->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  app::InstallContextHelp(this, PipeScheduleHelpTopic);
  const std::vector<QWidget*> order = {cobTemplate, cobNetwork,   cobSurface, bbAssign,     bbDefault,   bbRoadZone,
                                      bbRemoveZone, bbMaterial,  bbUndo,     bbRedo,       edtFilter,   cobZone,
                                      grdPipes,    grdTotals,    txtDetails, bbKeep,       bbExportCsv, bbExportXlsx,
                                      bbPrint,     bbLongSection, bbAddDesigns, close,     help};
  // Chains each widget to the next, giving the tab order of the list above.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  // The checked designs, the focused one first chosen when it is one of them.
  FFilling = true;
  // Only checked designs are offered. std::max turns findText's -1 (the focused design is not
  // among them) into the first item.
  const std::vector<std::string> templates = ScheduleTemplateNames(TProject::GetInstance());
  for (const std::string& name : templates) cobTemplate->addItem(Q(name));
  const int focused = cobTemplate->findText(Q(app::TController::GetInstance().GetDesignName()), Qt::MatchExactly);
  cobTemplate->setCurrentIndex(std::max(focused, 0));
  // Both stay disabled until FillChoices, after the file is read, says whether there is anything
  // to choose.
  cobNetwork->setEnabled(false);
  cobSurface->setEnabled(false);
  FFilling = false;
  resize(1240, 800);
  // Hidden until StartJob shows it.
  ShowProgress(false);
  UpdateTitle();
}

TfrmSchedule::~TfrmSchedule() {
  // The undo stack, a child, goes after this window: its last signals reach no part of it.
  FUndo->disconnect(this);
  // Either joins the job or hands it to the abandoned list; a job still owning a joinable thread
  // would terminate the program when destroyed.
  StopJob();
}

// FJob is set from StartJob until FinishJob or StopJob takes it away.
bool TfrmSchedule::Busy() const { return FJob != nullptr; }

// Null while a job runs, so every action of the window acts only on a schedule that is shown in
// full.
const TSchedule* TfrmSchedule::CurrentSchedule() const { return Busy() ? nullptr : FSchedule.get(); }

// Clears any deferred reschedule, then cancels the job and either abandons it or waits for it.
void TfrmSchedule::StopJob() {
  FScheduleAgain = false;
  if (!FJob) return;
  // Cancelled first, so a job that is analysing stops at its next pipe and the join below is
  // short.
  FJob->Progress.Cancel();
  int reading = TScheduleJob::Reading;
  // Winning this exchange means the job is still parsing: after the parse it will find Abandoned,
  // throw a cancel and never analyse. Losing means it is analysing or has finished, so it is
  // joined.
  if (FJob->Stage.compare_exchange_strong(reading, TScheduleJob::Abandoned)) {
    // Still reading (a parse of a large file cannot be stopped midway): left to end on its own.
    AbandonedJobs().Add(std::move(FJob));
  } else {
    FJob->Thread.join();
    FJob.reset();
  }
  FPoll->stop();
  ShowProgress(false);
}

// Clears everything the old schedule showed, then builds and starts a job. readFile true parses
// the file again; false reuses the window's network and, where it has one, the indexed ground.
void TfrmSchedule::StartJob(bool readFile) {
  StopJob();
  AbandonedJobs().Reap();
  // The model and the profile let go of the rows before FSchedule frees them.
  FModel->SetSchedule(nullptr);
  FSchedule.reset();
  imgProfile->SetRow(nullptr);
  grdTotals->clear();
  grdTotals->setRowCount(0);
  lblStatus->clear();
  // The template is looked up afresh by the combo's text; when the project no longer offers it,
  // the message is shown and no job starts.
  const TDesign* templ = ScheduleTemplate(TProject::GetInstance(), cobTemplate->currentText().toStdString());
  if (templ == nullptr) {
    ShowFailure(Q(ScheduleNeedsTemplateMessage));
    return;
  }
  FTemplate = *templ;
  // A reschedule before any network was read must still read the file.
  readFile = readFile || !FNetwork;
  // When reusing the network, the combo's network goes into the setup the job schedules.
  if (!readFile) FSetup.Network = cobNetwork->currentData().toString().toStdString();
  std::vector<TDesign> zoneTemplates;
  // ScheduleZoneTemplates can throw std::invalid_argument for the setup's zones; its text is shown
  // and no job starts.
  try {
    // Each zone template is copied into the job, in the zones' order, so the thread works on
    // TDesign values of its own.
    for (const TDesign* zone : ScheduleZoneTemplates(TProject::GetInstance(), FSetup)) zoneTemplates.push_back(*zone);
  } catch (const std::invalid_argument&) {
    ShowFailure(Q(ScheduleFailureText(std::current_exception())));
    return;
  }
  FJob = std::make_unique<TScheduleJob>();
  FJob->Template = FTemplate;
  FJob->ZoneTemplates = std::move(zoneTemplates);
  FJob->Setup = FSetup;
  FJob->ReadFile = readFile;
  FJob->Network = FNetwork;
  // A read takes the window's surface and whether it was given; a reschedule takes the indexed
  // ground and the surface chosen in the combo.
  if (readFile) {
    FJob->Surface = FSurface;
    FJob->SurfaceGiven = FSurfaceGiven;
  } else {
    FJob->Ground = FGround;
    FJob->Surface = cobSurface->currentData().toString().toStdString();
  }
  pbProgress->setRange(0, 100);
  pbProgress->setValue(0);
  lblProgress->setText(QStringLiteral("Starting"));
  ShowProgress(true);
  UpdateButtons();
  // The thread gets the job's raw pointer and its own copy of the path. The job is never freed
  // before its thread is joined, whether here or in the abandoned list.
  TScheduleJob* job = FJob.get();
  const std::string file = FFile.toStdString();
  job->Thread = std::thread([job, file] { job->Run(file); });
  FPoll->start();
}

// The bar, its label and Cancel show and hide together.
void TfrmSchedule::ShowProgress(bool shown) {
  for (QWidget* w : {static_cast<QWidget*>(pbProgress), static_cast<QWidget*>(lblProgress), static_cast<QWidget*>(bbCancel)}) {
    w->setVisible(shown);
  }
}

// Ticks every 50 ms: a finished job is taken in; otherwise the progress is shown, for example a
// fraction of 0.37 as 37.
void TfrmSchedule::Poll() {
  if (!FJob) return;
  if (FJob->Done.load()) {
    FinishJob();
    return;
  }
  const double fraction = FJob->Progress.Fraction();
  if (fraction < 0.0) {
    // A range of 0 to 0 makes QProgressBar show a busy indicator.
    pbProgress->setRange(0, 0);  // busy, no measure
  } else {
    pbProgress->setRange(0, 100);
    pbProgress->setValue(static_cast<int>(fraction * 100.0));
  }
  // Once Cancel is pressed, the label says so until the job ends.
  lblProgress->setText(FJob->Progress.Cancelled() ? QStringLiteral("Cancelling") : QString::fromUtf8(FJob->Progress.Stage()));
}

// Takes a finished job's results into the window. The join is short, since Done is Run's last
// step, and moving the job out makes Busy false before any StartJob below.
void TfrmSchedule::FinishJob() {
  FPoll->stop();
  FJob->Thread.join();
  std::unique_ptr<TScheduleJob> job = std::move(FJob);
  ShowProgress(false);
  // Only a read that produced a network replaces the window's network and refills the network and
  // surface choices.
  if (job->ReadFile && job->Network) {
    FNetwork = job->Network;
    FillChoices();
    // The network and ground it was made with shown.
    // (The file's only surface is asked for as none named.)
    FFilling = true;
    // Selects the network and surface the job used; a value with no matching item leaves
    // FillChoices' default current.
    for (auto [box, value] : {std::pair{cobNetwork, job->Setup.Network}, std::pair{cobSurface, job->Surface}}) {
      if (const int at = box->findData(Q(value)); at >= 0) box->setCurrentIndex(at);
    }
    FFilling = false;
  }
  // The ground is kept for the next job on the same surface.
  if (job->Ground) FGround = job->Ground;
  FSurface = job->Surface;
  // A choice made while the first read ran was deferred; the new job now uses it, and this job's
  // result is not shown.
  if (FScheduleAgain && FNetwork) {
    // A choice changed while the file was read: scheduled again with it.
    StartJob(false);
    return;
  }
  // Also counts as a cancel when Cancel came after Run's own check but before Done. The message
  // depends on whether a network was ever read.
  if (job->Cancelled || job->Progress.Cancelled()) {
    ShowFailure(Q(FNetwork ? ScheduleCancelled : ScheduleReadingCancelled));
  } else if (!job->Failure.empty()) {
    ShowFailure(Q(job->Failure));
  } else if (job->Schedule) {
    // The schedule moves into a shared const value, so print documents and long sections can hold
    // it after the window moves on.
    FSchedule = std::make_shared<const TSchedule>(std::move(*job->Schedule));
    ShowSchedule();
  }
  UpdateButtons();
}

// Rebuilds both combos from the network under FFilling, so clearing and filling them starts no
// job.
void TfrmSchedule::FillChoices() {
  FFilling = true;
  cobNetwork->clear();
  for (const TScheduleChoice& choice : ScheduleNetworkChoices(*FNetwork)) cobNetwork->addItem(Q(choice.Text), Q(choice.Value));
  // The network box is enabled only with more than two items, the surface box only with more than
  // one.
  cobNetwork->setEnabled(cobNetwork->count() > 2);
  cobSurface->clear();
  for (const TScheduleChoice& choice : ScheduleGroundChoices(*FNetwork)) cobSurface->addItem(Q(choice.Text), Q(choice.Value));
  cobSurface->setEnabled(cobSurface->count() > 1);
  FFilling = false;
}

// Schedules again after a change of choice. During the first read, with no network yet, the change
// is only noted, and FinishJob starts the new job once the read ends.
void TfrmSchedule::ChoiceChanged() {
  if (FFilling) return;
  if (Busy() && !FNetwork) {
    FScheduleAgain = true;  // once the file is read
    return;
  }
  // StartJob stops any job that is analysing and starts afresh.
  StartJob(false);
}

// Shows a finished schedule: rows, column widths, totals, status lines, zone filter and count,
// then makes the first shown row current.
void TfrmSchedule::ShowSchedule() {
  FModel->SetSchedule(FSchedule.get());
  grdPipes->resizeColumnsToContents();
  // The notes column takes what is left; no column wider than a third of the table.
  for (int c = 0; c < ScheduleColumnCount - 1; ++c) {
    // Each column but the last is capped at the larger of 80 and a third of the view. For example,
    // at a 1200-pixel view the cap is 400, so a 520-pixel column shrinks to 400 and a 60-pixel one
    // stays.
    grdPipes->setColumnWidth(c, std::min(grdPipes->columnWidth(c), std::max(80, grdPipes->viewport()->width() / 3)));
  }
  const TSheetTable totals = ScheduleTotalsSheetTable(*FSchedule);
  grdTotals->setColumnCount(static_cast<int>(totals.Headings.size()));
  QStringList headings;
  for (const std::string& heading : totals.Headings) headings << Q(heading);
  grdTotals->setHorizontalHeaderLabels(headings);
  grdTotals->setRowCount(static_cast<int>(totals.Rows.size()));
  // The class coloured; names to the left, figures to the right.
  const auto classColumn = static_cast<std::size_t>(
      std::find(totals.Headings.begin(), totals.Headings.end(), "Class") - totals.Headings.begin());
  for (std::size_t r = 0; r < totals.Rows.size(); ++r) {
    // Each row of the totals sheet is taken to match the entry of FSchedule->Totals at the same
    // index.
    const TScheduleTotal& total = FSchedule->Totals[r];
    for (std::size_t c = 0; c < totals.Rows[r].Cells.size(); ++c) {
      auto* item = new QTableWidgetItem(Q(totals.Rows[r].Cells[c]));
      // The first two columns hold names and are left-aligned; every later column is a figure.
      item->setTextAlignment((c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      // When there is no "Class" heading, classColumn equals the number of headings and no cell is
      // coloured.
      if (c == classColumn) item->setBackground(ScheduleTotalColour(total));
      grdTotals->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  grdTotals->resizeColumnsToContents();
  // The network of each line only where there are several.
  grdTotals->setColumnHidden(0, !ScheduleHasSeveralNetworks(*FSchedule));
  // Clears the red a failure left behind.
  lblStatus->setStyleSheet(QString());
  lblStatus->setText(Q(JoinTexts(ScheduleSheetLines(*FSchedule), "\n")));
  FillZoneFilter();
  UpdateCount();
  // Making a row current fires currentRowChanged, which shows that pipe's profile and notes.
  if (FFilter->rowCount() > 0) grdPipes->setCurrentIndex(FFilter->index(0, 0));
}

// A failure or cancel is shown in red, and the count goes.
void TfrmSchedule::ShowFailure(const QString& text) {
  lblStatus->setStyleSheet(QStringLiteral("color: #a00000;"));
  lblStatus->setText(text);
  lblCount->clear();
  UpdateButtons();
}

void TfrmSchedule::UpdateCount() {
  if (!FSchedule) {
    lblCount->clear();
    return;
  }
  // The count uses the proxy's rows, so it follows the filter text and the zone.
  lblCount->setText(Q(ScheduleCountText(*FSchedule, static_cast<std::size_t>(FFilter->rowCount()))));
}

// Every enabled state is worked out from the shown schedule, the selection, the review reason and
// the undo stack, so it can be called after any change.
void TfrmSchedule::UpdateButtons() {
  const bool ready = CurrentSchedule() != nullptr;
  const bool selected = ready && grdPipes->selectionModel()->hasSelection();
  // A kept schedule for review is printed and exported once kept again.
  const bool vouched = ready && FReview.empty();
  bbExportCsv->setEnabled(vouched);
  bbExportXlsx->setEnabled(vouched);
  bbPrint->setEnabled(vouched && app::TController::GetInstance().CanPrint());
  bbLongSection->setEnabled(vouched && app::TController::GetInstance().CanPrint());
  for (QPushButton* b : {bbExportCsv, bbExportXlsx, bbPrint, bbLongSection}) {
    // When export or printing is held back for review, each of these buttons gives the reason as
    // its tooltip.
    b->setToolTip(ready && !vouched ? Q(FReview) : b->property("tip").toString());
  }
  bbAddDesigns->setEnabled(selected);
  bbKeep->setEnabled(ready);
  bbAssign->setEnabled(selected);
  bbDefault->setEnabled(selected);
  bbMaterial->setEnabled(selected);
  // A zone along a road needs only the network's alignments, not a finished schedule.
  bbRoadZone->setEnabled(!Busy() && FNetwork != nullptr);
  // Only an entry of the Zone kind names a zone that can be removed.
  bbRemoveZone->setEnabled(!Busy() && cobZone->currentData().toInt() == static_cast<int>(TZoneFilter::EKind::Zone));
  bbUndo->setEnabled(FUndo->canUndo());
  bbRedo->setEnabled(FUndo->canRedo());
  bbUndo->setToolTip(FUndo->canUndo() ? QStringLiteral("Undo: %1 (Ctrl+Z)").arg(FUndo->undoText()) : QString());
  bbRedo->setToolTip(FUndo->canRedo() ? QStringLiteral("Redo: %1 (Ctrl+Shift+Z)").arg(FUndo->redoText()) : QString());
  edtFilter->setEnabled(ready);
  cobZone->setEnabled(ready);
}

// Maps the view's current index through the proxy, because the schedule's rows are in source
// order.
void TfrmSchedule::CurrentRowChanged() {
  const QModelIndex current = FFilter->mapToSource(grdPipes->currentIndex());
  const TSchedule* schedule = CurrentSchedule();
  const TScheduleRow* row =
      schedule != nullptr && current.isValid() ? &schedule->Rows.at(static_cast<std::size_t>(current.row())) : nullptr;
  imgProfile->SetRow(row);
  txtDetails->setPlainText(row != nullptr ? Q(ScheduleRowDetails(*row)) : QString());
}

// Only asks the job to stop. Poll then sees it end and FinishJob reports the cancel; any deferred
// reschedule is dropped.
void TfrmSchedule::CancelClick() {
  if (!FJob) return;
  FScheduleAgain = false;
  FJob->Progress.Cancel();
  lblProgress->setText(QStringLiteral("Cancelling"));
}

// QDialog turns a close from the title bar into reject(), so it cancels a running job just as Esc
// does.
void TfrmSchedule::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

// Every way of closing ends here. MayClose can keep the window open; FClosing makes sure a second
// call does not ask again.
void TfrmSchedule::done(int result) {
  if (!FClosing && !MayClose()) return;
  FClosing = true;
  // The job is stopped and the placement saved before the dialog ends.
  StopJob();
  SavePlacement();
  QDialog::done(result);
}

// Places the window on its first showing only.
void TfrmSchedule::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FPlaced) return;
  FPlaced = true;
  // Where it was last left; else beside the main window, not over it.
  const app::TIniSettingsFormInfo& kept = app::TAppSettings::GetInstance().ScheduleFormInfo();
  // A saved size means the window was placed before, and that placement is restored, never
  // maximised.
  if (kept.Width > 0 && kept.Height > 0) {
    app::TQxFormInfo info(this);
    info.ReadFrom(kept);
    info.Maximised = false;
    info.Restore();
    return;
  }
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (owner == nullptr || owner->screen() == nullptr) return;
  const QRect frame = owner->frameGeometry();
  const QRect area = owner->screen()->availableGeometry();
  // The frame's extra size, so PlaceBeside places the window's outer size.
  const QSize margins = frameGeometry().size() - size();
  const TScreenRect placed = PlaceBeside({frame.left(), frame.top(), frame.width(), frame.height()},
                                         width() + margins.width(), height() + margins.height(),
                                         {area.left(), area.top(), area.width(), area.height()});
  move(placed.Left, placed.Top);
  app::KeepOnScreen(*this, *owner->screen());
}

// Nothing is saved for a window that was never shown.
void TfrmSchedule::SavePlacement() {
  if (!FPlaced) return;
  app::TQxFormInfo info(this);
  info.Save();
  info.WriteTo(app::TAppSettings::GetInstance().ScheduleFormInfo());
}

void TfrmSchedule::reject() {
  // Esc stops the work under way first; the window closes on the next.
  if (Busy()) {
    CancelClick();
    return;
  }
  QDialog::reject();
}

// Does nothing without a shown schedule.
void TfrmSchedule::ExportCsv() {
  if (const TSchedule* schedule = CurrentSchedule()) {
    app::TController::GetInstance().ExportCsvText(this, QStringLiteral("Export Pipe Class Schedule"), QStringLiteral("schedule"),
                                                  ScheduleCsv(*schedule));
  }
}

void TfrmSchedule::ExportXlsx() {
  if (const TSchedule* schedule = CurrentSchedule()) {
    app::TController::GetInstance().ExportWorkbook(this, QStringLiteral("Export Pipe Class Schedule"),
                                                   QStringLiteral("schedule"), ScheduleSheets(*schedule),
                                                   "Pipe class schedule - " + FTemplate.Data().Name());
  }
}

void TfrmSchedule::PrintClick() {
  const TSchedule* schedule = CurrentSchedule();
  if (schedule == nullptr) return;
  const TSheetProject project{TProject::GetInstance().Details(), app::TController::GetInstance().GetProjectFileName()};
  const TDesign& templ = FTemplate;
  // One document for every page the preview, the printer and the PDF draw:
  // the schedule shown, shared, and its rows laid out once per device.
  const auto document = std::make_shared<TScheduleDocument>(FSchedule);
  // The drawer factory is called once per device: preview, printer and PDF. Each drawer shares the
  // one document built over the shown schedule.
  app::TController::GetInstance().PreviewOneSheet(this, QStringLiteral("Pipe Class Schedule"),
                                                  [&templ, project, document](const TPageDevice& device) {
                                                    return std::unique_ptr<TQxSheetDrawer>(
                                                        std::make_unique<TScheduleDrawer>(device, templ, project, document));
                                                  });
}

// Turns the selected rows into new project designs; nothing is added when making them fails, or
// when the controller refuses them.
void TfrmSchedule::AddAsDesigns() {
  const TSchedule* schedule = CurrentSchedule();
  const std::vector<std::size_t> rows = SelectedRows();
  if (schedule == nullptr || rows.empty()) return;
  TProject& project = TProject::GetInstance();
  // The template as it is now: it must still be a checked design of the project.
  const TDesign* templ = ScheduleTemplate(project, FTemplate.Data().Name());
  // The template is checked again here, since the project may have changed since scheduling.
  if (templ == nullptr) {
    app::ErrorBox(Q(ScheduleNeedsTemplateMessage), this);
    return;
  }
  // The names already used are passed in, so new designs do not take an existing name.
  std::set<std::string, std::less<>> taken = project.DesignNames();
  TScheduleDesigns made;
  try {
    made = ScheduleDesigns(*schedule, *templ, rows, taken);
  } catch (const std::exception& e) {
    app::ErrorBox(QStringLiteral("The designs could not be made: %1. No design was added.").arg(Q(e.what())), this);
    return;
  }
  const std::string text = ScheduleDesignsText(made);
  // When AddDesigns refuses, no summary is shown; when no design was made, the summary is shown
  // alone.
  if (!made.Designs.empty() && !app::TController::GetInstance().AddDesigns(std::move(made.Designs))) return;
  app::InformationBox(Q(text), this);
}

// Gives source row indexes in ascending order, whatever the view's sort. The list is empty while a
// job runs.
std::vector<std::size_t> TfrmSchedule::SelectedRows() const {
  std::vector<std::size_t> rows;
  if (CurrentSchedule() == nullptr) return rows;
  for (const QModelIndex& index : grdPipes->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<std::size_t>(FFilter->mapToSource(index).row()));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<TPipeRef> TfrmSchedule::SelectedPipes() const {
  std::vector<TPipeRef> pipes;
  // Pipes are named by network and pipe name, which the setup's zones and choices keep.
  for (std::size_t r : SelectedRows()) pipes.push_back({FSchedule->Rows[r].Network, FSchedule->Rows[r].Name});
  return pipes;
}

// Builds the chosen run with the dialog, then either previews it for printing or writes it as a
// DXF file.
void TfrmSchedule::LongSectionClick() {
  if (CurrentSchedule() == nullptr || !FReview.empty()) return;
  TfrmLongSection dialog(*FSchedule, SelectedRows(), this);
  const int result = app::ExecModal(dialog);
  // The dialog ends with its own result codes; any other result, such as a cancel, does nothing.
  if (result != TfrmLongSection::PrintResult && result != TfrmLongSection::DxfResult) return;
  // Copied into a shared value so the preview's drawers can hold it.
  const auto section = std::make_shared<const TLongSection>(dialog.Section());
  const TLongSectionScales scales = dialog.Scales();
  app::TController& controller = app::TController::GetInstance();
  if (result == TfrmLongSection::PrintResult) {
    const TSheetProject project{TProject::GetInstance().Details(), controller.GetProjectFileName()};
    const TDesign& templ = FTemplate;
    const std::shared_ptr<const TSchedule> schedule = FSchedule;
    controller.PreviewOneSheet(this, QStringLiteral("Long Section"),
                               [&templ, project, schedule, section, scales](const TPageDevice& device) {
                                 return std::unique_ptr<TQxSheetDrawer>(std::make_unique<TLongSectionDrawer>(
                                     device, templ, project, schedule, section, scales));
                               });
    return;
  }
  const QString file = controller.AskExportFile(this, QStringLiteral("Export Long Section"),
                                                QStringLiteral("DXF files (*.dxf)"), QStringLiteral("dxf"));
  if (file.isEmpty()) return;
  // An empty error means the file was written.
  if (const std::string error = WriteLongSectionDxf(*section, scales, file.toStdString()); !error.empty()) {
    app::ErrorBox(QStringLiteral("The long section could not be written to %1: %2. No file was changed.").arg(file, Q(error)),
                  this);
  }
}

// Called only by the undo commands; the new setup is scheduled again, or deferred while the first
// read runs.
void TfrmSchedule::ApplySetup(const TScheduleSetup& setup) {
  FSetup = setup;
  UpdateTitle();
  ChoiceChanged();
}

// Unchanged setups are not pushed, so undo never holds no-op steps.
void TfrmSchedule::Edit(const TScheduleSetup& after, const std::string& text) {
  if (after == FSetup) return;
  FUndo->push(new TSetupCommand(*this, FSetup, after, Q(text)));
}

// Puts the selected pipes into a zone with a template chosen in the dialog.
void TfrmSchedule::AssignTemplateClick() {
  const std::vector<TPipeRef> pipes = SelectedPipes();
  if (pipes.empty() || !FNetwork) return;
  // The zone of the current pipe proposed, else a zone named after the template.
  TScheduleZone proposed;
  // The zone of the current row is proposed with its template. When the current row names no zone,
  // the zone is named after the window's template.
  const QModelIndex current = FFilter->mapToSource(grdPipes->currentIndex());
  if (current.isValid()) proposed.Name = FSchedule->Rows.at(static_cast<std::size_t>(current.row())).Zone;
  for (const TScheduleZone& zone : FSetup.Zones) {
    if (zone.Name == proposed.Name) proposed.Template = zone.Template;
  }
  if (proposed.Name.empty()) proposed.Template = proposed.Name = FTemplate.Data().Name();
  TfrmScheduleZone dialog(false, ScheduleTemplateNames(TProject::GetInstance()), *FNetwork, proposed, this);
  if (app::ExecModal(dialog) != QDialog::Accepted) return;
  const TScheduleZone zone = dialog.Zone();
  try {
    // WithPipesZoned can throw std::invalid_argument; the setup is left as it was and the reason
    // shown.
    Edit(WithPipesZoned(FSetup, zone.Name, zone.Template, pipes), ZonedEditText(zone.Name, pipes.size()));
  } catch (const std::invalid_argument& e) {
    app::ErrorBox(QStringLiteral("The pipes could not be zoned: %1.").arg(Q(e.what())), this);
  }
}

void TfrmSchedule::DefaultTemplateClick() {
  const std::vector<TPipeRef> pipes = SelectedPipes();
  // Taking pipes out of their zones needs no dialog.
  if (!pipes.empty()) Edit(WithPipesUnzoned(FSetup, pipes), UnzonedEditText(pipes.size()));
}

// A zone along a road needs the network's alignments; without any, the user is told so.
void TfrmSchedule::ZoneByRoadClick() {
  if (!FNetwork) return;
  if (FNetwork->Alignments.empty()) {
    app::InformationBox(Q(NoAlignmentsMessage), this);
    return;
  }
  // The proposal: named after the first alignment, the window's template, that alignment, and an
  // offset of 10.0.
  TScheduleZone proposed{FNetwork->Alignments.front().Name, FTemplate.Data().Name(), {}, FNetwork->Alignments.front().Name, 10.0};
  TfrmScheduleZone dialog(true, ScheduleTemplateNames(TProject::GetInstance()), *FNetwork, proposed, this);
  if (app::ExecModal(dialog) != QDialog::Accepted) return;
  const TScheduleZone zone = dialog.Zone();
  Edit(WithRoadZone(FSetup, zone), RoadZoneEditText(zone));
}

// The zone comes from the Zone filter, not from the selection.
void TfrmSchedule::RemoveZoneClick() {
  if (cobZone->currentData().toInt() != static_cast<int>(TZoneFilter::EKind::Zone)) return;
  const std::string name = cobZone->currentData(Qt::UserRole + 1).toString().toStdString();
  Edit(WithoutZone(FSetup, name), RemoveZoneEditText(name));
}

// Decides material and nominal size for the selected pipes as one undoable edit.
void TfrmSchedule::MaterialSizeClick() {
  const std::vector<TPipeRef> pipes = SelectedPipes();
  const TSchedule* schedule = CurrentSchedule();
  if (pipes.empty() || schedule == nullptr) return;
  std::vector<double> bores;
  // The bores of the selected rows limit the nominal sizes offered.
  for (std::size_t r : SelectedRows()) bores.push_back(schedule->Rows[r].InsideDiameter);
  // The first selected pipe's earlier choice is shown first; with none, the default choice is.
  const TPipeChoice* chosen = FindPipeChoice(FSetup, pipes.front());
  const QString named = pipes.size() == 1 ? Q(pipes.front().Name) : QStringLiteral("%1 pipes").arg(pipes.size());
  TfrmPipeChoice dialog(named, NominalDiameterChoices(FTemplate.Data(), bores),
                        chosen != nullptr ? *chosen : TPipeChoice{}, this);
  if (app::ExecModal(dialog) != QDialog::Accepted) return;
  Edit(WithPipeChoice(FSetup, pipes, dialog.Material(), dialog.NominalDiameter()),
       PipeChoiceEditText(dialog.Material(), dialog.NominalDiameter(), pipes.size()));
}

// Returns true only when the schedule was kept, which MayClose relies on. A schedule not kept
// before asks for a name, proposing the file's name, e.g. "mains.v2.xml" gives "mains.v2".
bool TfrmSchedule::KeepClick() {
  if (CurrentSchedule() == nullptr) return false;
  TProject& project = TProject::GetInstance();
  app::TController& controller = app::TController::GetInstance();
  std::string name = KeptName();
  if (name.empty()) {
    TfrmKeepSchedule dialog(project, QFileInfo(FFile).completeBaseName(), this);
    if (app::ExecModal(dialog) != QDialog::Accepted) return false;
    name = dialog.Name();
  }
  TStoredSchedule kept;
  try {
    // The stored entry records the file's SHA-256 from when it was read, along with the surface,
    // template and setup.
    kept = KeepScheduleRun(name, project, FFile.toStdString(), controller.ProjectFilePath(), FNetwork->Source.Sha256,
                           FSurface, FTemplate.Data().Name(), FSetup);
  } catch (const EStoredScheduleRun& e) {
    app::ErrorBox(QStringLiteral("The schedule could not be kept: %1.").arg(Q(e.what())), this);
    return false;
  }
  // The project is marked modified and the schedule list reloaded, so the main window shows the
  // kept entry.
  project.KeepSchedule(kept);
  controller.SetProjectModified(true);
  controller.LoadScheduleList();
  FKept = kept;
  // Kept for the bytes it was made from: a file changed since it was read says so at once.
  FReview = StoredScheduleReviewReason(project, kept, controller.ProjectFilePath());
  // The review reason is worked out again for the entry just kept and shown in the banner.
  ShowReview();
  UpdateTitle();
  UpdateButtons();
  return true;
}

// Refills the zone filter from the new schedule, keeping the chosen kind and zone where they still
// exist, else the first item.
void TfrmSchedule::FillZoneFilter() {
  // The zone shown stays chosen where the new schedule still has it.
  const QVariant kind = cobZone->currentData();
  const QString zone = cobZone->currentData(Qt::UserRole + 1).toString();
  // Blocked while refilling, so the combo's handler does not run for each item; the filter is then
  // set once below.
  QSignalBlocker block(cobZone);
  cobZone->clear();
  int chosen = 0;
  for (const TZoneFilterChoice& choice : ZoneFilterChoices(*FSchedule)) {
    cobZone->addItem(Q(choice.Text), static_cast<int>(choice.Filter.Kind));
    cobZone->setItemData(cobZone->count() - 1, Q(choice.Filter.Zone), Qt::UserRole + 1);
    if (kind.isValid() && kind.toInt() == static_cast<int>(choice.Filter.Kind) && zone == Q(choice.Filter.Zone)) {
      chosen = cobZone->count() - 1;
    }
  }
  cobZone->setCurrentIndex(chosen);
  block.unblock();
  TZoneFilter filter;
  filter.Kind = static_cast<TZoneFilter::EKind>(cobZone->currentData().toInt());
  filter.Zone = cobZone->currentData(Qt::UserRole + 1).toString().toStdString();
  FFilter->SetZone(filter);
}

void TfrmSchedule::ShowReview() {
  lblReview->setText(FReview.empty() ? QString() : Q(ReviewBannerText(FReview)));
  lblReview->setVisible(!FReview.empty());
}

// Without a kept entry, any zone or choice counts as a change. With one, a different setup,
// template or surface does.
bool TfrmSchedule::Changed() const {
  if (!FKept) return !FSetup.Zones.empty() || !FSetup.Choices.empty();
  return FSetup != FKept->Setup || FKept->Template != cobTemplate->currentText().toStdString() ||
         FKept->Surface != FSurface;
}

void TfrmSchedule::UpdateTitle() {
  setWindowTitle(Q(ScheduleWindowTitle(QFileInfo(FFile).fileName().toStdString(), KeptName(), Changed())));
}

// No question when nothing changed or no schedule is shown. Yes keeps, and closes only if that
// worked; No closes; Cancel stays open.
bool TfrmSchedule::MayClose() {
  if (!Changed() || CurrentSchedule() == nullptr) return true;
  const int answer = app::MessageDlg(Q(KeepChangesQuestion(KeptName())), TMessageBoxKind::Confirm,
                                     mbYes | mbNo | mbCancel, mbYes, PipeScheduleHelpTopic, this);
  if (answer == ModalResult::Yes) return KeepClick();
  return answer == ModalResult::No;
}

// The window lives on the stack and ExecModal returns once it closes.
void ShowPipeSchedule(QWidget* owner, const QString& networkFile) {
  TfrmSchedule window(networkFile, owner);
  app::ExecModal(window);
}

// A name the project does not hold opens nothing; otherwise the stored entry is passed to the
// constructor, which copies it into FKept.
void ShowKeptSchedule(QWidget* owner, const std::string& name) {
  const TProject& project = TProject::GetInstance();
  const int index = project.FindSchedule(name);
  if (index < 0) return;
  TfrmSchedule window(project.Schedules()[static_cast<std::size_t>(index)], owner);
  app::ExecModal(window);
}

}  // namespace tovrane::editor
