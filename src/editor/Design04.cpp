/*
 * Builds page 4 of the design dialog: a table of construction loads with Add, Remove and Graph
 * buttons, an Adjustments group for support type and pipe load class, and the construction
 * distribution list. Show rebuilds every control from the core's ConstructionPageView while the
 * page is latched. Each change handler returns when latched, otherwise hands the change to the
 * core function of the same name and calls UpdateDesign. UpdateDesign runs the short-term analysis
 * for one vehicle or for all, records the result with the dialog, clears fill ranges on failure
 * and ends with Show. Add and Remove go through the project singleton.
 */
#include "Design04.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Design.h"
#include "GraphDialog.h"
#include "MessageBox.h"
#include "PageWidgets.h"
#include "VLibLibraryForm.h"
#include "calc/Analysis.h"
#include "model/Project.h"
#include "rules/ConstructionPageRules.h"
#include "rules/InServicePageRules.h"

namespace tovrane::editor {

namespace {

constexpr int ConstructionPageTopic = 1530;

// Copies the consider flag, description and fill ranges of each row in order, so table row i shows
// element i of the view's load rows.
std::vector<TLoadListRow> Rows(const std::vector<TLoadRow>& rows) {
  std::vector<TLoadListRow> shown;
  for (const TLoadRow& row : rows) shown.push_back({row.Consider, row.Description, row.FillRanges});
  return shown;
}

}  // namespace

TDesignPage04::TDesignPage04(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsConstruction"));
  lblHeading = MakeNote(page, "lblHeading");
  QFont bold = lblHeading->font();
  bold.setBold(true);
  lblHeading->setFont(bold);
  lblSmallDiameter = MakeNote(page, "lblSmallDiameter");
  lblSmallDiameter->setText(QStringLiteral(
      "Take care when installing small diameter pipes. Construction loads can cause circumferential cracking in "
      "pipes that are not bedded uniformly along their entire barrel."));
  lvConstructionLoads = MakeLoadList(page, "lvConstructionLoads", 3);
  // A toggle in row n of the table reaches ConstructionLoadsChange(n).
  WatchLoadListToggles(*lvConstructionLoads, [this](int row) { ConstructionLoadsChange(row); });
  bbCLAdd = MakeButton(page, "bbCLAdd", QStringLiteral("&Add..."));
  bbCLRemove = MakeButton(page, "bbCLRemove", QStringLiteral("&Remove"));
  bbCLGraph = MakeButton(page, "bbCLGraph", QStringLiteral("&Graph..."));
  lblFillRangeNote = MakeNote(page, "lblFillRangeNote");
  lblFillRangeNote->setText(QStringLiteral(
      "The fill range(s) shown above indicate the allowable fill height for the nominated construction load. View "
      "the graph for more information."));

  gbAdjustments = new QGroupBox(QStringLiteral(" Adjustments "), page);
  gbAdjustments->setObjectName(QStringLiteral("gbAdjustments"));
  ckbAdjustSupportType = new QCheckBox(QStringLiteral("&Increase the support type (recommended)."), gbAdjustments);
  ckbAdjustSupportType->setObjectName(QStringLiteral("ckbAdjustSupportType"));
  ckbAdjustPipeLoadClass = new QCheckBox(QStringLiteral("Incr&ease the pipe load class."), gbAdjustments);
  ckbAdjustPipeLoadClass->setObjectName(QStringLiteral("ckbAdjustPipeLoadClass"));
  cobNewSupportType = MakeList(gbAdjustments, "cobNewSupportType");
  cobNewPipeLoadClass = MakeList(gbAdjustments, "cobNewPipeLoadClass");
  lblNewSupportType = MakeLabel(gbAdjustments, QStringLiteral("&Support type:"), cobNewSupportType, "lblNewSupportType");
  lblNewPipeLoadClass =
      MakeLabel(gbAdjustments, QStringLiteral("&Pipe load class:"), cobNewPipeLoadClass, "lblNewPipeLoadClass");
  auto* grid = new QGridLayout(gbAdjustments);
  grid->addWidget(ckbAdjustSupportType, 0, 0);
  grid->addWidget(lblNewSupportType, 0, 1, Qt::AlignRight);
  grid->addWidget(cobNewSupportType, 0, 2);
  grid->addWidget(ckbAdjustPipeLoadClass, 1, 0);
  grid->addWidget(lblNewPipeLoadClass, 1, 1, Qt::AlignRight);
  grid->addWidget(cobNewPipeLoadClass, 1, 2);
  grid->setColumnStretch(3, 1);

  cobConstructionDistribution = MakeList(page, "cobConstructionDistribution");
  lnkConstructionHelp = MakeHelpLink(page, "lnkConstructionHelp", QString::fromLatin1(DistributionHelpLink), DistributionHelpTopic);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MakeLabel(page, QStringLiteral("Construction &distribution:"), cobConstructionDistribution));
  bottom->addWidget(cobConstructionDistribution);
  bottom->addStretch(1);
  bottom->addWidget(lnkConstructionHelp);
  // The graph dialog comes with the construction-load graph.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblHeading);
  layout->addWidget(lblSmallDiameter);
  layout->addWidget(
      MakeListBox(page, QStringLiteral(" Construction loads "), lvConstructionLoads, {bbCLAdd, bbCLRemove, bbCLGraph}), 1);
  layout->addWidget(lblFillRangeNote);
  layout->addWidget(gbAdjustments);
  layout->addLayout(bottom);

  // Help topic numbers: the table and its buttons share the page's topic, and the distribution
  // list and the adjustment controls each have their own.
  SetHelpTopic({lvConstructionLoads, bbCLAdd, bbCLRemove, bbCLGraph}, ConstructionPageTopic);
  SetHelpTopic({cobConstructionDistribution}, 1550);
  SetHelpTopic({ckbAdjustSupportType, cobNewSupportType, ckbAdjustPipeLoadClass, cobNewPipeLoadClass}, 1560);

  connect(ckbAdjustSupportType, &QCheckBox::clicked, this, [this] { AdjustSupportTypeClick(); });
  connect(ckbAdjustPipeLoadClass, &QCheckBox::clicked, this, [this] { AdjustPipeLoadClassClick(); });
  connect(cobNewSupportType, &QComboBox::currentIndexChanged, this, [this] { NewSupportTypeChange(); });
  connect(cobNewPipeLoadClass, &QComboBox::currentIndexChanged, this, [this] { NewPipeLoadClassChange(); });
  connect(cobConstructionDistribution, &QComboBox::currentIndexChanged, this, [this] { ConstructionDistributionChange(); });
  // Show changes the current cell while latched and sets the Graph button itself, so this handler
  // only acts on the user's moves.
  connect(lvConstructionLoads, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) bbCLGraph->setEnabled(ConstructionGraphEnabled(FDesign, lvConstructionLoads->currentRow()));
  });
  connect(bbCLAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(bbCLGraph, &QPushButton::clicked, this, [this] {
    const int row = lvConstructionLoads->currentRow();
    // The check is repeated here, so a current row of -1 (no row selected) is never cast to
    // size_t, where it would wrap to a huge index.
    if (ConstructionGraphEnabled(FDesign, row)) ShowConstructionGraph(FWidget, FDesign, static_cast<std::size_t>(row));
  });
  connect(bbCLRemove, &QPushButton::clicked, this, [this] { RemoveClick(); });
}

void TDesignPage04::Show(int focusedRow) {
  // Latched because clearing and refilling the table and lists emits change signals; without the
  // latch they would re-enter the handlers and rerun the analysis.
  TLatch latch(FLatched);
  // The last argument is true only when the in-service run on page 3 did not fail.
  const TConstructionPageView view = ConstructionPageView(FDesign, focusedRow, !FDialog.RunFailed(TfrmDesign::arInService));
  lblHeading->setText(QString::fromStdString(view.Heading));
  lblSmallDiameter->setVisible(view.SmallDiameterWarningVisible);
  ShowLoadRows(*lvConstructionLoads, Rows(view.ConstructionLoads), focusedRow);
  bbCLAdd->setEnabled(view.AddEnabled);
  bbCLRemove->setEnabled(view.RemoveEnabled);
  bbCLGraph->setEnabled(view.GraphEnabled);
  lblFillRangeNote->setVisible(view.FillRangeNoteVisible);
  gbAdjustments->setVisible(view.AdjustmentsVisible);
  const auto showAdjustment = [](const TAdjustmentView& a, QCheckBox* box, QLabel* label, QComboBox* list) {
    box->setEnabled(a.BoxEnabled);
    box->setChecked(a.Checked);
    label->setVisible(a.ListVisible);
    list->setVisible(a.ListVisible);
    label->setEnabled(a.ListEnabled);
    list->setEnabled(a.ListEnabled);
    // Clearing the list sets its current index to -1 and signals a change; the latch and the < 0
    // guards in the New...Change handlers ignore that.
    list->clear();
    for (const TChoice& c : a.Choices) list->addItem(QString::fromStdString(c.Name), c.Code);
    list->setCurrentIndex(a.Selected);
  };
  showAdjustment(view.SupportType, ckbAdjustSupportType, lblNewSupportType, cobNewSupportType);
  showAdjustment(view.PipeLoadClass, ckbAdjustPipeLoadClass, lblNewPipeLoadClass, cobNewPipeLoadClass);
  ShowChoices(*cobConstructionDistribution, DistributionChoices(), view.ConstructionDistribution);
  lnkConstructionHelp->setVisible(view.DistributionHelpVisible);
}

void TDesignPage04::Start() {
  FDialog.SetHelpTopic(ConstructionPageTopic);
  {
    TLatch latch(FLatched);
    // Only the core start step is latched here, because Show latches itself.
    StartConstructionPage(FDesign, lvConstructionLoads->currentRow());
  }
  // Show fills the table first, so that UpdateDesign(-1) below takes its row from the current row
  // that Show set.
  Show(lvConstructionLoads->currentRow());
  UpdateDesign(-1);
}

void TDesignPage04::UpdateDesign(int index) {
  // For example, index 2 focuses row 2 and analyses vehicle 2, while index -1 keeps the table's
  // current row and passes -1 on, meaning every vehicle.
  const int row = index >= 0 ? index : lvConstructionLoads->currentRow();
  const TAnalysisOutcome outcome = AnalyseShortTermLoads(FDesign, index);
  FDialog.SetRunFailed(TfrmDesign::arConstruction, !outcome.Ok);
  if (!outcome.Ok) {
    // On failure every vehicle's fill ranges are cleared, so the list shows none rather than
    // ranges from an earlier run; Show still follows.
    for (std::size_t i = 0; i < FDesign.NumConstructionVehicles(); ++i) FDesign.ConstructionVehicle(i).ClearFillRanges();
    app::ErrorBox(QString::fromStdString(AnalysisFailureMessage(outcome)), FWidget);
  }
  Show(row);
}

void TDesignPage04::ConstructionLoadsChange(int row) {
  if (FLatched) return;
  // The core reports whether the toggle changed anything, and only then is the one vehicle
  // re-analysed.
  if (tovrane::ConstructionLoadsChange(FDesign, row)) UpdateDesign(row);
}

void TDesignPage04::ConstructionDistributionChange() {
  if (FLatched) return;
  tovrane::ConstructionDistributionChange(FDesign, SelectedCode(*cobConstructionDistribution));
  UpdateDesign(-1);
}

void TDesignPage04::AdjustSupportTypeClick() {
  if (FLatched) return;
  tovrane::AdjustSupportTypeClick(FDesign, ckbAdjustSupportType->isChecked());
  UpdateDesign(-1);
}

void TDesignPage04::NewSupportTypeChange() {
  // The index is -1 while the list is empty or being cleared, and then there is no type to pass
  // on.
  if (FLatched || cobNewSupportType->currentIndex() < 0) return;
  tovrane::NewSupportTypeChange(FDesign, cobNewSupportType->currentIndex());
  UpdateDesign(-1);
}

void TDesignPage04::AdjustPipeLoadClassClick() {
  if (FLatched) return;
  tovrane::AdjustPipeLoadClassClick(FDesign, ckbAdjustPipeLoadClass->isChecked());
  UpdateDesign(-1);
}

void TDesignPage04::NewPipeLoadClassChange() {
  if (FLatched || cobNewPipeLoadClass->currentIndex() < 0) return;
  tovrane::NewPipeLoadClassChange(FDesign, cobNewPipeLoadClass->currentIndex());
  UpdateDesign(-1);
}

// The current count and the maximum go to AddLibraryVehicle, which adds through the callback.
void TDesignPage04::AddClick() {
  AddLibraryVehicle(FWidget, FDesign.NumConstructionVehicles(), MaxConstructionVehicles,
                    QString::fromLatin1(MaxConstructionVehiclesInformation), [this](const TVLibVehicle& vehicle) {
                      return TProject::GetInstance().AddConstructionVehicle(vehicle, FDesign);
                    });
  // Runs whether or not a vehicle was added: with 3 vehicles last is 2, and with none it is -1,
  // which UpdateDesign treats as all vehicles.
  const int last = static_cast<int>(FDesign.NumConstructionVehicles()) - 1;
  Show(last);
  UpdateDesign(last);
}

void TDesignPage04::RemoveClick() {
  const int row = lvConstructionLoads->currentRow();
  // The row can be -1 when none is selected; it is passed with the count to RemoveListedVehicle.
  RemoveListedVehicle(FWidget, QString::fromLatin1(RemoveConstructionLoadQuestion), row, FDesign.NumConstructionVehicles(),
                      [this](std::size_t index) { TProject::GetInstance().RemoveConstructionVehicle(index, FDesign); });
  // Redisplays at the same row index without rerunning the analysis.
  Show(row);
}

}  // namespace tovrane::editor
