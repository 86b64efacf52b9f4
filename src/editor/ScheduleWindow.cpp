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
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "AppStyle.h"
#include "Control.h"
#include "CoverProfile.h"
#include "FillHeightChart.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "ScheduleSheet.h"
#include "model/Project.h"
#include "network/NetworkFile.h"
#include "network/ScheduleTable.h"
#include "util/FileUtils.h"
#include "util/Format.h"
#include "util/JobProgress.h"

namespace tovrane::editor {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The reading and scheduling on the worker thread: what it was given, and
// what it gives back once Done. A job that is still reading may be
// abandoned (the window closed, the file chosen again): it then never
// analyses, since the analysis shares working state with the window's
// thread; one that has begun to analyse is waited for (it stops at its next
// pipe once cancelled).
struct TScheduleJob {
  enum TStage : int { Reading, Analysing, Abandoned };
  TJobProgress Progress;
  std::thread Thread;
  std::atomic<bool> Done{false};
  std::atomic<int> Stage{Reading};
  bool ReadFile = false;
  TDesign Template;
  std::shared_ptr<const TNetworkFile> Network;
  std::shared_ptr<const TScheduleGround> Ground;  // of Network, indexed once per surface
  std::optional<TSchedule> Schedule;
  std::string Surface;
  std::string NetworkName;
  std::string Failure;
  bool Cancelled = false;

  void Run(const std::string& file) {
    try {
      if (ReadFile) {
        Network = std::make_shared<const TNetworkFile>(ReadNetworkFile(file, &Progress));
        // A file of several surfaces is first scheduled on its first.
        if (Network->Surfaces.size() > 1) Surface = Network->Surfaces.front().Name;
      }
      int reading = Reading;
      if (!Stage.compare_exchange_strong(reading, Analysing)) throw EJobCancelled();
      if (!Ground) {
        Progress.Report("Indexing the ground", -1.0);
        Ground = std::make_shared<const TScheduleGround>(*Network, Surface);
      }
      Schedule = ComputeSchedule(*Network, *Ground, Template, NetworkName, &Progress);
      // (Cancelled as the last pipe was done: nothing of it is shown.)
      if (Progress.Cancelled()) throw EJobCancelled();
    } catch (const EJobCancelled&) {
      Schedule.reset();
      Cancelled = true;
    } catch (...) {
      Failure = ScheduleFailureText(std::current_exception());
    }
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
    Reap();
    // (Kept where the job can still reach them, never freed: the process is ending.)
    static auto* const lingering = new std::vector<std::unique_ptr<TScheduleJob>>();
    for (auto& job : FJobs) {
      job->Thread.detach();
      lingering->push_back(std::move(job));
    }
  }
  void Add(std::unique_ptr<TScheduleJob> job) {
    Reap();
    FJobs.push_back(std::move(job));
  }
  // The jobs done, joined and their networks freed.
  void Reap() {
    std::erase_if(FJobs, [](std::unique_ptr<TScheduleJob>& old) {
      if (!old->Done.load()) return false;
      old->Thread.join();
      return true;
    });
  }

 private:
  std::vector<std::unique_ptr<TScheduleJob>> FJobs;
};

TAbandonedJobs& AbandonedJobs() {
  static TAbandonedJobs jobs;
  return jobs;
}

}  // namespace

// The rows of the schedule, as the core words and colours them.
class TScheduleModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetSchedule(const TSchedule* schedule) {
    beginResetModel();
    FSchedule = schedule;
    FNetworks = schedule != nullptr && ScheduleHasSeveralNetworks(*schedule);
    endResetModel();
  }
  const TSchedule* Schedule() const { return FSchedule; }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() || FSchedule == nullptr ? 0 : static_cast<int>(FSchedule->Rows.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ScheduleColumnCount; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (FSchedule == nullptr || !index.isValid()) return {};
    const TScheduleRow& row = FSchedule->Rows.at(static_cast<std::size_t>(index.row()));
    // A cover below the least the installation allows stands out in the class's row.
    const bool belowMinimum = index.column() == static_cast<int>(EScheduleColumn::Cover) && row.BelowMinimumCover;
    switch (role) {
      case Qt::DisplayRole: return Q(ScheduleCellText(row, static_cast<EScheduleColumn>(index.column()), FNetworks));
      case Qt::BackgroundRole: return QBrush(belowMinimum ? NotAllowedColour() : ScheduleRowColour(row));
      case Qt::FontRole: {
        if (!belowMinimum) return {};
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      case Qt::ForegroundRole: return QBrush(belowMinimum ? QColor(Qt::black) : ScheduleRowTextColour(row));
      case Qt::ToolTipRole: {
        const std::string remarks = ScheduleRemarks(row, true);
        return remarks.empty() ? QVariant() : QVariant(Q(remarks));
      }
      case Qt::TextAlignmentRole:
        return (Qt::Alignment(ScheduleColumnIsNumber(static_cast<EScheduleColumn>(index.column())) ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter)
            .toInt();
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ScheduleColumnCount) {
      return Q(ScheduleColumnHeadings()[static_cast<std::size_t>(section)]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  const TSchedule* FSchedule = nullptr;
  bool FNetworks = false;
};

// The filter and the order of the rows, by the core's rules.
class TScheduleFilter final : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetFilterText(const QString& text) {
    FText = text.toStdString();
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
    const TSchedule* schedule = Rows();
    return schedule == nullptr || ScheduleRowMatches(schedule->Rows.at(static_cast<std::size_t>(sourceRow)), FText);
  }
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const TSchedule* schedule = Rows();
    if (schedule == nullptr) return false;
    return ScheduleRowBefore(schedule->Rows.at(static_cast<std::size_t>(left.row())),
                             schedule->Rows.at(static_cast<std::size_t>(right.row())),
                             static_cast<EScheduleColumn>(left.column()));
  }

 private:
  const TSchedule* Rows() const { return static_cast<const TScheduleModel*>(sourceModel())->Schedule(); }
  std::string FText;
};

// The cover profile of the current pipe, drawn again at the view's size.
class TCoverProfileView final : public QWidget {
 public:
  explicit TCoverProfileView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 220);
  }
  void SetRow(const TScheduleRow* row) {
    FRow = row;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (FRow == nullptr) {
      painter.fillRect(rect(), palette().window());
      painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Select a pipe to see its cover."));
      return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage image = CoverProfileImage(*FRow, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 96.0 * ratio);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPoint(0, 0), image);
  }

 private:
  const TScheduleRow* FRow = nullptr;
};

TfrmSchedule::TfrmSchedule(const QString& networkFile, QWidget* parent) : QDialog(parent), FFile(networkFile) {
  setObjectName(QStringLiteral("frmSchedule"));
  setWindowTitle(QStringLiteral("Pipe Network Schedule - %1").arg(QFileInfo(networkFile).fileName()));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  lblFile = new QLabel(QDir::toNativeSeparators(networkFile), this);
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

  edtFilter = new QLineEdit(this);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setClearButtonEnabled(true);
  edtFilter->setPlaceholderText(QStringLiteral("pipe, structure or material; DN 900; class 6; class none"));
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  auto* filter = new QHBoxLayout;
  filter->addWidget(MakeLabel(this, QStringLiteral("&Filter:"), edtFilter));
  filter->addWidget(edtFilter, 1);
  filter->addSpacing(12);
  filter->addWidget(lblCount);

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
  auto* below = new QSplitter(Qt::Horizontal, this);
  below->addWidget(grdTotals);
  below->addWidget(imgProfile);
  below->setStretchFactor(0, 1);
  below->setStretchFactor(1, 1);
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
  auto* close = MakeButton(this, "bbClose", QStringLiteral("C&lose"));
  auto* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bbExportCsv, bbExportXlsx, bbPrint, bbAddDesigns}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(progress);
  layout->addWidget(lblStatus);
  layout->addLayout(filter);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  FPoll = new QTimer(this);
  FPoll->setInterval(50);
  connect(FPoll, &QTimer::timeout, this, [this] { Poll(); });
  connect(bbCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(bbExportCsv, &QPushButton::clicked, this, [this] { ExportCsv(); });
  connect(bbExportXlsx, &QPushButton::clicked, this, [this] { ExportXlsx(); });
  connect(bbPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(bbAddDesigns, &QPushButton::clicked, this, [this] { AddAsDesigns(); });
  connect(close, &QPushButton::clicked, this, [this] {
    StopJob();
    accept();
  });
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(PipeScheduleHelpTopic); });
  for (QComboBox* box : {cobTemplate, cobNetwork}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { ChoiceChanged(); });
  }
  // Another ground is indexed afresh.
  connect(cobSurface, &QComboBox::currentIndexChanged, this, [this] {
    if (FFilling) return;
    FGround.reset();
    ChoiceChanged();
  });
  connect(edtFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
    FFilter->SetFilterText(text);
    UpdateCount();
  });
  connect(grdPipes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CurrentRowChanged(); });
  connect(grdPipes->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  app::InstallContextHelp(this, PipeScheduleHelpTopic);
  const std::vector<QWidget*> order = {cobTemplate, cobNetwork, cobSurface, edtFilter, grdPipes, grdTotals,
                                      bbExportCsv, bbPrint,     bbAddDesigns, close,    help};
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  // The checked designs, the focused one first chosen when it is one of them.
  FFilling = true;
  const std::vector<std::string> templates = ScheduleTemplateNames(TProject::GetInstance());
  for (const std::string& name : templates) cobTemplate->addItem(Q(name));
  const int focused = cobTemplate->findText(Q(app::TController::GetInstance().GetDesignName()), Qt::MatchExactly);
  cobTemplate->setCurrentIndex(std::max(focused, 0));
  cobNetwork->setEnabled(false);
  cobSurface->setEnabled(false);
  FFilling = false;
  resize(1240, 760);
  ShowProgress(false);
  StartJob(true);
}

TfrmSchedule::~TfrmSchedule() { StopJob(); }

bool TfrmSchedule::Busy() const { return FJob != nullptr; }

const TSchedule* TfrmSchedule::CurrentSchedule() const { return Busy() ? nullptr : FSchedule.get(); }

void TfrmSchedule::StopJob() {
  FScheduleAgain = false;
  if (!FJob) return;
  FJob->Progress.Cancel();
  int reading = TScheduleJob::Reading;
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

void TfrmSchedule::StartJob(bool readFile) {
  StopJob();
  AbandonedJobs().Reap();
  FModel->SetSchedule(nullptr);
  FSchedule.reset();
  imgProfile->SetRow(nullptr);
  grdTotals->clear();
  grdTotals->setRowCount(0);
  lblStatus->clear();
  const TDesign* templ = ScheduleTemplate(TProject::GetInstance(), cobTemplate->currentText().toStdString());
  if (templ == nullptr) {
    ShowFailure(Q(ScheduleNeedsTemplateMessage));
    return;
  }
  FTemplate = *templ;
  FJob = std::make_unique<TScheduleJob>();
  FJob->Template = FTemplate;
  FJob->ReadFile = readFile || !FNetwork;
  FJob->Network = FNetwork;
  if (!FJob->ReadFile) {
    FJob->Ground = FGround;
    FJob->Surface = cobSurface->currentData().toString().toStdString();
    FJob->NetworkName = cobNetwork->currentData().toString().toStdString();
  }
  pbProgress->setRange(0, 100);
  pbProgress->setValue(0);
  lblProgress->setText(QStringLiteral("Starting"));
  ShowProgress(true);
  UpdateButtons();
  TScheduleJob* job = FJob.get();
  const std::string file = FFile.toStdString();
  job->Thread = std::thread([job, file] { job->Run(file); });
  FPoll->start();
}

void TfrmSchedule::ShowProgress(bool shown) {
  for (QWidget* w : {static_cast<QWidget*>(pbProgress), static_cast<QWidget*>(lblProgress), static_cast<QWidget*>(bbCancel)}) {
    w->setVisible(shown);
  }
}

void TfrmSchedule::Poll() {
  if (!FJob) return;
  if (FJob->Done.load()) {
    FinishJob();
    return;
  }
  const double fraction = FJob->Progress.Fraction();
  if (fraction < 0.0) {
    pbProgress->setRange(0, 0);  // busy, no measure
  } else {
    pbProgress->setRange(0, 100);
    pbProgress->setValue(static_cast<int>(fraction * 100.0));
  }
  lblProgress->setText(FJob->Progress.Cancelled() ? QStringLiteral("Cancelling") : QString::fromUtf8(FJob->Progress.Stage()));
}

void TfrmSchedule::FinishJob() {
  FPoll->stop();
  FJob->Thread.join();
  std::unique_ptr<TScheduleJob> job = std::move(FJob);
  ShowProgress(false);
  if (job->ReadFile && job->Network) {
    FNetwork = job->Network;
    FillChoices();
  }
  if (job->Ground) FGround = job->Ground;
  if (FScheduleAgain && FNetwork) {
    // A choice changed while the file was read: scheduled again with it.
    StartJob(false);
    return;
  }
  if (job->Cancelled || job->Progress.Cancelled()) {
    ShowFailure(Q(FNetwork ? ScheduleCancelled : ScheduleReadingCancelled));
  } else if (!job->Failure.empty()) {
    ShowFailure(Q(job->Failure));
  } else if (job->Schedule) {
    FSchedule = std::make_shared<const TSchedule>(std::move(*job->Schedule));
    ShowSchedule();
  }
  UpdateButtons();
}

void TfrmSchedule::FillChoices() {
  FFilling = true;
  cobNetwork->clear();
  for (const TScheduleChoice& choice : ScheduleNetworkChoices(*FNetwork)) cobNetwork->addItem(Q(choice.Text), Q(choice.Value));
  cobNetwork->setEnabled(cobNetwork->count() > 2);
  cobSurface->clear();
  for (const TScheduleChoice& choice : ScheduleGroundChoices(*FNetwork)) cobSurface->addItem(Q(choice.Text), Q(choice.Value));
  cobSurface->setEnabled(cobSurface->count() > 1);
  FFilling = false;
}

void TfrmSchedule::ChoiceChanged() {
  if (FFilling) return;
  if (Busy() && !FNetwork) {
    FScheduleAgain = true;  // once the file is read
    return;
  }
  StartJob(false);
}

void TfrmSchedule::ShowSchedule() {
  FModel->SetSchedule(FSchedule.get());
  grdPipes->resizeColumnsToContents();
  // The notes column takes what is left; no column wider than a third of the table.
  for (int c = 0; c < ScheduleColumnCount - 1; ++c) {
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
    const TScheduleTotal& total = FSchedule->Totals[r];
    for (std::size_t c = 0; c < totals.Rows[r].Cells.size(); ++c) {
      auto* item = new QTableWidgetItem(Q(totals.Rows[r].Cells[c]));
      item->setTextAlignment((c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      if (c == classColumn) item->setBackground(ScheduleTotalColour(total));
      grdTotals->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  grdTotals->resizeColumnsToContents();
  // The network of each line only where there are several.
  grdTotals->setColumnHidden(0, !ScheduleHasSeveralNetworks(*FSchedule));
  lblStatus->setStyleSheet(QString());
  lblStatus->setText(Q(JoinTexts(ScheduleSheetLines(*FSchedule), "\n")));
  UpdateCount();
  if (FFilter->rowCount() > 0) grdPipes->setCurrentIndex(FFilter->index(0, 0));
}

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
  lblCount->setText(Q(ScheduleCountText(*FSchedule, static_cast<std::size_t>(FFilter->rowCount()))));
}

void TfrmSchedule::UpdateButtons() {
  const bool ready = CurrentSchedule() != nullptr;
  bbExportCsv->setEnabled(ready);
  bbExportXlsx->setEnabled(ready);
  bbPrint->setEnabled(ready && app::TController::GetInstance().CanPrint());
  bbAddDesigns->setEnabled(ready && grdPipes->selectionModel()->hasSelection());
  edtFilter->setEnabled(ready);
}

void TfrmSchedule::CurrentRowChanged() {
  const QModelIndex current = FFilter->mapToSource(grdPipes->currentIndex());
  const TSchedule* schedule = CurrentSchedule();
  imgProfile->SetRow(schedule != nullptr && current.isValid() ? &schedule->Rows.at(static_cast<std::size_t>(current.row()))
                                                              : nullptr);
}

void TfrmSchedule::CancelClick() {
  if (!FJob) return;
  FScheduleAgain = false;
  FJob->Progress.Cancel();
  lblProgress->setText(QStringLiteral("Cancelling"));
}

void TfrmSchedule::closeEvent(QCloseEvent* event) {
  StopJob();
  QDialog::closeEvent(event);
}

void TfrmSchedule::reject() {
  // Esc stops the work under way first; the window closes on the next.
  if (Busy()) {
    CancelClick();
    return;
  }
  QDialog::reject();
}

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
  app::TController::GetInstance().PreviewOneSheet(this, QStringLiteral("Pipe Class Schedule"),
                                                  [&templ, project, document](const TPageDevice& device) {
                                                    return std::unique_ptr<TQxSheetDrawer>(
                                                        std::make_unique<TScheduleDrawer>(device, templ, project, document));
                                                  });
}

void TfrmSchedule::AddAsDesigns() {
  const TSchedule* schedule = CurrentSchedule();
  if (schedule == nullptr) return;
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : grdPipes->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<std::size_t>(FFilter->mapToSource(index).row()));
  }
  std::sort(rows.begin(), rows.end());
  if (rows.empty()) return;
  TProject& project = TProject::GetInstance();
  // The template as it is now: it must still be a checked design of the project.
  const TDesign* templ = ScheduleTemplate(project, FTemplate.Data().Name());
  if (templ == nullptr) {
    app::ErrorBox(Q(ScheduleNeedsTemplateMessage), this);
    return;
  }
  std::set<std::string, std::less<>> taken = project.DesignNames();
  TScheduleDesigns made;
  try {
    made = ScheduleDesigns(*schedule, *templ, rows, taken);
  } catch (const std::exception& e) {
    app::ErrorBox(QStringLiteral("The designs could not be made: %1. No design was added.").arg(Q(e.what())), this);
    return;
  }
  const std::string text = ScheduleDesignsText(made);
  if (!made.Designs.empty() && !app::TController::GetInstance().AddDesigns(std::move(made.Designs))) return;
  app::InformationBox(Q(text), this);
}

void ShowPipeSchedule(QWidget* owner, const QString& networkFile) {
  TfrmSchedule window(networkFile, owner);
  app::ExecModal(window);
}

}  // namespace tovrane::editor
