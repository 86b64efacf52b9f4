#include "Design03.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "Design.h"
#include "DiagramView.h"
#include "PageWidgets.h"
#include "calc/ConstructionPageRules.h"
#include "calc/InServicePageRules.h"
#include "calc/ResultTexts.h"
#include "calc/DesignSummary.h"
#include "calc/Analysis.h"
#include <QTextCursor>
#include "LoadDialogs.h"
#include "MessageBox.h"
#include "VLibDialogs.h"
#include "model/Project.h"
#include "util/MessageRules.h"
#include "vlib/VLibManager.h"
#include <QKeyEvent>
#include <QMouseEvent>

namespace tovrane::editor {

namespace {

constexpr int DistributionHelpTopic = 1420;
constexpr int ConstructionPageTopic = 1530;
constexpr int SummaryPageTopic = 1570;

std::vector<TLoadListRow> Rows(const std::vector<TLoadRow>& rows) {
  std::vector<TLoadListRow> shown;
  for (const TLoadRow& row : rows) shown.push_back({row.Consider, row.Description, row.FillRanges});
  return shown;
}

// A titled box holding a load list and its buttons (disabled: the buttons
// work once loads can be chosen on these pages).
QGroupBox* ListBox(QWidget* page, const QString& title, QTableWidget* list, std::initializer_list<QPushButton*> buttons,
                   bool enabled = true) {
  auto* box = new QGroupBox(title, page);
  auto* layout = new QHBoxLayout(box);
  layout->addWidget(list, 1);
  auto* column = new QVBoxLayout;
  for (QPushButton* b : buttons) {
    b->setParent(box);
    if (!enabled) b->setEnabled(false);
    column->addWidget(b);
  }
  column->addStretch(1);
  layout->addLayout(column);
  return box;
}

}  // namespace

TDesignPage03::TDesignPage03(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsInService"));
  cobCategory = MakeList(page, "cobCategory");
  ckbApplySM1600 = new QCheckBox(QStringLiteral("Apply &SM1600."), page);
  ckbApplySM1600->setObjectName(QStringLiteral("ckbApplySM1600"));
  lvStandardVehicles = MakeLoadList(page, "lvStandardVehicles");
  lvRailway = MakeLoadList(page, "lvRailway");
  lvRailway->setFixedHeight(lvRailway->verticalHeader()->defaultSectionSize() + 6);
  lvOtherVehicles = MakeLoadList(page, "lvOtherVehicles");
  lvOtherLoads = MakeLoadList(page, "lvOtherLoads");
  for (QTableWidget* list : {lvStandardVehicles, lvRailway, lvOtherVehicles, lvOtherLoads}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  bbSVProperties = MakeButton(page, "bbSVProperties", QStringLiteral("&Properties..."));
  bbRailwayProperties = MakeButton(page, "bbRailwayProperties", QStringLiteral("Pr&operties..."));
  bbOVAdd = MakeButton(page, "bbOVAdd", QStringLiteral("&Add..."));
  bbOVRemove = MakeButton(page, "bbOVRemove", QStringLiteral("&Remove"));
  bbOLProperties = MakeButton(page, "bbOLProperties", QStringLiteral("Prop&erties..."));
  cobInServiceDistribution = MakeList(page, "cobInServiceDistribution");
  lblDistributionNote = MakeNote(page, "lblDistributionNote");
  lblDistributionNote->setText(QString::fromLatin1(InServiceDistributionNote));
  lnkDistributionHelp =
      MakeHelpLink(page, "lnkDistributionHelp", QString::fromLatin1(DistributionHelpLink), DistributionHelpTopic);

  // The pipe design box: what the in-service analysis selected.
  gbPipeDesign = new QGroupBox(QStringLiteral(" Pipe design "), page);
  gbPipeDesign->setObjectName(QStringLiteral("gbPipeDesign"));
  lblControllingLoads = MakeLabel(gbPipeDesign, QString(), nullptr, "lblControllingLoads");
  lblMinimumTestLoad = MakeLabel(gbPipeDesign, QString(), nullptr, "lblMinimumTestLoad");
  lblPipeClass = MakeLabel(gbPipeDesign, QString(), nullptr, "lblPipeClass");
  lblPipeClass->setAutoFillBackground(true);
  lblPipeClass->setMargin(3);
  lblProofLoad = MakeLabel(gbPipeDesign, QString(), nullptr, "lblProofLoad");
  lblCapacity = MakeLabel(gbPipeDesign, QString(), nullptr, "lblCapacity");
  auto* box = new QGridLayout(gbPipeDesign);
  box->addWidget(new QLabel(QStringLiteral("Controlling loads:"), gbPipeDesign), 0, 0);
  box->addWidget(lblControllingLoads, 0, 1);
  box->addWidget(new QLabel(QStringLiteral("Minimum test load:"), gbPipeDesign), 1, 0);
  box->addWidget(lblMinimumTestLoad, 1, 1);
  box->addWidget(lblPipeClass, 2, 0, 1, 3);
  box->addWidget(lblProofLoad, 3, 0, 1, 2);
  box->addWidget(lblCapacity, 3, 2);
  box->setColumnStretch(1, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(MakeLabel(page, QStringLiteral("&Category:"), cobCategory));
  top->addWidget(cobCategory);
  top->addSpacing(12);
  top->addWidget(ckbApplySM1600);
  top->addStretch(1);
  auto* distribution = new QHBoxLayout;
  distribution->addWidget(MakeLabel(page, QStringLiteral("In service &distribution:"), cobInServiceDistribution));
  distribution->addWidget(cobInServiceDistribution);
  distribution->addStretch(1);
  distribution->addWidget(lnkDistributionHelp);
  // Two columns of lists: the vehicles on the left, the other loads on the right.
  auto* left = new QVBoxLayout;
  left->addWidget(ListBox(page, QStringLiteral(" Standard vehicles "), lvStandardVehicles, {bbSVProperties}), 1);
  left->addWidget(ListBox(page, QStringLiteral(" Railway load "), lvRailway, {bbRailwayProperties}));
  auto* right = new QVBoxLayout;
  right->addWidget(ListBox(page, QStringLiteral(" Other vehicles "), lvOtherVehicles, {bbOVAdd, bbOVRemove}), 1);
  right->addWidget(ListBox(page, QStringLiteral(" Other loads "), lvOtherLoads, {bbOLProperties}), 1);
  auto* lists = new QHBoxLayout;
  lists->addLayout(left, 1);
  lists->addLayout(right, 1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addLayout(lists, 1);
  layout->addLayout(distribution);
  layout->addWidget(lblDistributionNote);
  layout->addWidget(gbPipeDesign);

  SetHelpTopic({cobCategory, ckbApplySM1600, lvStandardVehicles, bbSVProperties}, 1430);
  SetHelpTopic({lvRailway, bbRailwayProperties}, 1440);
  SetHelpTopic({lvOtherVehicles, bbOVAdd, bbOVRemove}, 1450);
  SetHelpTopic({lvOtherLoads, bbOLProperties}, 1460);
  SetHelpTopic({cobInServiceDistribution}, DistributionHelpTopic);

  connect(cobCategory, &QComboBox::currentIndexChanged, this, [this] { StandardChange(); });
  connect(ckbApplySM1600, &QCheckBox::clicked, this, [this] { ApplySM1600Click(); });
  connect(cobInServiceDistribution, &QComboBox::currentIndexChanged, this, [this] { InServiceDistributionChange(); });
  connect(lvStandardVehicles, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) bbSVProperties->setEnabled(StandardVehiclePropertiesEnabled(FDesign, lvStandardVehicles->currentRow()));
  });
  connect(lvOtherLoads, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) bbOLProperties->setEnabled(OtherLoadPropertiesEnabled(FDesign, lvOtherLoads->currentRow()));
  });
  connect(bbSVProperties, &QPushButton::clicked, this, [this] { StandardVehiclePropertiesClick(); });
  connect(bbRailwayProperties, &QPushButton::clicked, this, [this] { RailwayPropertiesClick(); });
  connect(bbOVAdd, &QPushButton::clicked, this, [this] { OtherVehicleAddClick(); });
  connect(bbOVRemove, &QPushButton::clicked, this, [this] { OtherVehicleRemoveClick(); });
  connect(bbOLProperties, &QPushButton::clicked, this, [this] { OtherLoadPropertiesClick(); });
}

void TDesignPage03::Show(int standardRow, int otherVehicleRow, int otherLoadRow) {
  TLatch latch(FLatched);
  const TInServicePageView view = InServicePageView(FDesign);
  ShowChoices(*cobCategory, CategoryChoices(), view.Standard);
  ckbApplySM1600->setVisible(view.ApplySM1600Visible);
  ckbApplySM1600->setChecked(view.ApplySM1600);
  ShowLoadRows(*lvStandardVehicles, Rows(view.StandardVehicles), standardRow);
  ShowLoadRows(*lvRailway, Rows({view.RailwayLoad}), 0);
  ShowLoadRows(*lvOtherVehicles, Rows(view.OtherVehicles), otherVehicleRow);
  ShowLoadRows(*lvOtherLoads, Rows(view.OtherLoads), otherLoadRow);
  bbSVProperties->setEnabled(StandardVehiclePropertiesEnabled(FDesign, lvStandardVehicles->currentRow()));
  bbOVAdd->setEnabled(view.OtherVehicleAddEnabled);
  bbOVRemove->setEnabled(view.OtherVehicleRemoveEnabled);
  bbOLProperties->setEnabled(OtherLoadPropertiesEnabled(FDesign, lvOtherLoads->currentRow()));
  ShowChoices(*cobInServiceDistribution, DistributionChoices(), view.InServiceDistribution);
  lblDistributionNote->setVisible(view.DistributionNoteVisible);
  lnkDistributionHelp->setVisible(view.DistributionNoteVisible);
}

void TDesignPage03::Start() {
  gbPipeDesign->hide();
  FDialog.SetHelpTopic(InServiceHelpTopic);
  {
    TLatch latch(FLatched);
    StartInServicePage(FDesign);
  }
  Show(lvStandardVehicles->currentRow(), lvOtherVehicles->currentRow(), lvOtherLoads->currentRow());
  bool check = FDialog.TestPressureNeedsChecking();
  for (int pipeline : PipelinesToCheckOnStart(check)) CheckTestPressure(pipeline);
  FDialog.SetTestPressureNeedsChecking(check);
  UpdateDesign();
}

void TDesignPage03::CheckTestPressure(int pipelineType) {
  const auto prompt = TestPressureCheck(FDesign, pipelineType);
  if (!prompt) return;
  AnswerTestPressureCheck(FDesign, pipelineType, AskRecommendedValue(*prompt));
  Show(lvStandardVehicles->currentRow(), lvOtherVehicles->currentRow(), lvOtherLoads->currentRow());
}

void TDesignPage03::Handle(const TInServiceResponse& response) {
  Show(lvStandardVehicles->currentRow(), lvOtherVehicles->currentRow(), lvOtherLoads->currentRow());
  for (const std::string& text : response.Information) app::InformationBox(QString::fromStdString(text), FWidget);
  if (response.CheckTestPressureOf != 0) CheckTestPressure(response.CheckTestPressureOf);
  if (response.Changed) UpdateDesign();
}

void TDesignPage03::UpdateDesign() {
  const TAnalysisOutcome outcome = UpdateInServiceDesign(FDesign);
  FDialog.SetRunFailed(TfrmDesign::arInService, !outcome.Ok);
  if (!outcome.Ok) {
    gbPipeDesign->hide();
    app::ErrorBox(QStringLiteral("An unexpected error occurred during the analysis."), FWidget);
    return;
  }
  const TDesignData& d = FDesign.Data();
  lblControllingLoads->setText(QString::fromStdString(d.ControllingLoads()));
  lblMinimumTestLoad->setText(QString::fromStdString(d.MinimumTestLoad()));
  const bool over = Overstressed(d);
  lblPipeClass->setText(QString::fromStdString(PipeClassText(d)));
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, over ? QColor(255, 0, 0) : FWidget->palette().color(QPalette::Window));
  palette.setColor(QPalette::WindowText, over ? QColor(Qt::white) : QColor(0, 0, 255));
  lblPipeClass->setPalette(palette);
  QFont bold = lblPipeClass->font();
  bold.setBold(!over);
  lblPipeClass->setFont(bold);
  lblProofLoad->setText(QString::fromStdString(ProofLoadText(d)));
  lblCapacity->setText(QString::fromStdString(CapacityText(d)));
  QFont capacity = lblCapacity->font();
  capacity.setBold(over);
  lblCapacity->setFont(capacity);
  gbPipeDesign->show();
}

void TDesignPage03::Toggle(QTableWidget* list, int row) {
  if (list == lvStandardVehicles) StandardVehicleLoadsChange(row);
  if (list == lvRailway) RailwayLoadsChange();
  if (list == lvOtherVehicles) OtherVehicleLoadsChange(row);
  if (list == lvOtherLoads) OtherLoadsChange(row);
}

bool TDesignPage03::eventFilter(QObject* watched, QEvent* event) {
  // The space bar (no modifier) on a row, or a mouse press on its check-box
  // cell, toggles whether the load is considered.
  for (QTableWidget* list : {lvStandardVehicles, lvRailway, lvOtherVehicles, lvOtherLoads}) {
    if (watched == list && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        if (list->currentRow() >= 0) Toggle(list, list->currentRow());
        return true;
      }
    }
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      const QModelIndex index = list->indexAt(at);
      if (index.isValid() && index.column() == 0) {
        list->setCurrentCell(index.row(), 0);
        Toggle(list, index.row());
        return true;
      }
    }
  }
  return TDesignPage::eventFilter(watched, event);
}

void TDesignPage03::StandardChange() {
  if (FLatched) return;
  Handle(tovrane::StandardChange(FDesign, SelectedCode(*cobCategory)));
}

void TDesignPage03::ApplySM1600Click() {
  if (FLatched) return;
  Handle(tovrane::ApplySM1600Click(FDesign, ckbApplySM1600->isChecked()));
}

void TDesignPage03::StandardVehicleLoadsChange(int row) {
  if (FLatched) return;
  Handle(tovrane::StandardVehicleLoadsChange(FDesign, row));
}

void TDesignPage03::RailwayLoadsChange() {
  if (FLatched) return;
  Handle(tovrane::RailwayLoadsChange(FDesign));
}

void TDesignPage03::OtherVehicleLoadsChange(int row) {
  if (FLatched) return;
  Handle(tovrane::OtherVehicleLoadsChange(FDesign, row));
}

void TDesignPage03::OtherLoadsChange(int row) {
  if (FLatched) return;
  Handle(tovrane::OtherLoadsChange(FDesign, row));
}

void TDesignPage03::InServiceDistributionChange() {
  if (FLatched) return;
  Handle(tovrane::InServiceDistributionChange(FDesign, SelectedCode(*cobInServiceDistribution)));
}

void TDesignPage03::StandardVehiclePropertiesClick() {
  const int row = lvStandardVehicles->currentRow();
  if (!StandardVehiclePropertiesEnabled(FDesign, row)) return;
  if (EditPassing(FWidget, FDesign.StandardVehicle(static_cast<std::size_t>(row))) != ModalResult::Ok) return;
  Show(row, lvOtherVehicles->currentRow(), lvOtherLoads->currentRow());
  UpdateDesign();
}

void TDesignPage03::RailwayPropertiesClick() {
  if (EditRailwayLoad(FWidget, FDesign.Data().RailwayLoad()) != ModalResult::Ok) return;
  Show(lvStandardVehicles->currentRow(), lvOtherVehicles->currentRow(), lvOtherLoads->currentRow());
  UpdateDesign();
}

void TDesignPage03::OtherVehicleAddClick() {
  if (FDesign.NumOtherVehicles() >= MaxOtherVehicles) {
    app::InformationBox(QString::fromLatin1(MaxOtherVehiclesInformation), FWidget);
    return;
  }
  std::string id;
  if (SelectLibraryVehicle(FWidget, id)) {
    const TVLibVehicle* vehicle = TVLibManager::GetInstance().GetVehicleDetails(id);
    if (vehicle == nullptr || TProject::GetInstance().AddOtherVehicle(*vehicle, FDesign) != 0) {
      app::ErrorBox(QStringLiteral("An error occurred trying to add the new vehicle. The vehicle was not added."), FWidget);
    }
  }
  Show(lvStandardVehicles->currentRow(), static_cast<int>(FDesign.NumOtherVehicles()) - 1, lvOtherLoads->currentRow());
  UpdateDesign();
}

void TDesignPage03::OtherVehicleRemoveClick() {
  const int row = lvOtherVehicles->currentRow();
  if (app::Question(QStringLiteral("Delete selected other vehicle load?"), FWidget) == ModalResult::Yes &&
      IsRow(row, FDesign.NumOtherVehicles())) {
    TProject::GetInstance().RemoveOtherVehicle(static_cast<std::size_t>(row), FDesign);
  }
  Show(lvStandardVehicles->currentRow(), row, lvOtherLoads->currentRow());
  UpdateDesign();
}

void TDesignPage03::OtherLoadPropertiesClick() {
  const int row = lvOtherLoads->currentRow();
  TDesignData& d = FDesign.Data();
  int result = ModalResult::Cancel;
  switch (row) {
    case OtherLoadRow::FlexiblePavement: result = EditFlexiblePavementLoad(FWidget, d.FlexiblePavementLoad()); break;
    case OtherLoadRow::PointLoad: result = EditPointLoad(FWidget, d.PointLoad()); break;
    case OtherLoadRow::UniformSurcharge: result = EditUniformSurchargeLoad(FWidget, d.UniformSurchargeLoad()); break;
    case OtherLoadRow::GravityPipelinePressure:
      result = EditInternalPressureLoad(FWidget, 1, d.NominalDiameter(), d.GravityPipelinePressureLoad());
      break;
    case OtherLoadRow::PumpedPipelinePressure:
      result = EditInternalPressureLoad(FWidget, 2, d.NominalDiameter(), d.PumpedPipelinePressureLoad());
      break;
    default: return;
  }
  if (result != ModalResult::Ok) return;
  Show(lvStandardVehicles->currentRow(), lvOtherVehicles->currentRow(), row);
  UpdateDesign();
}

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
  lvConstructionLoads->installEventFilter(this);
  lvConstructionLoads->viewport()->installEventFilter(this);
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
      ListBox(page, QStringLiteral(" Construction loads "), lvConstructionLoads, {bbCLAdd, bbCLRemove, bbCLGraph}), 1);
  layout->addWidget(lblFillRangeNote);
  layout->addWidget(gbAdjustments);
  layout->addLayout(bottom);

  SetHelpTopic({lvConstructionLoads, bbCLAdd, bbCLRemove, bbCLGraph}, ConstructionPageTopic);
  SetHelpTopic({cobConstructionDistribution}, 1550);
  SetHelpTopic({ckbAdjustSupportType, cobNewSupportType, ckbAdjustPipeLoadClass, cobNewPipeLoadClass}, 1560);

  connect(ckbAdjustSupportType, &QCheckBox::clicked, this, [this] { AdjustSupportTypeClick(); });
  connect(ckbAdjustPipeLoadClass, &QCheckBox::clicked, this, [this] { AdjustPipeLoadClassClick(); });
  connect(cobNewSupportType, &QComboBox::currentIndexChanged, this, [this] { NewSupportTypeChange(); });
  connect(cobNewPipeLoadClass, &QComboBox::currentIndexChanged, this, [this] { NewPipeLoadClassChange(); });
  connect(cobConstructionDistribution, &QComboBox::currentIndexChanged, this, [this] { ConstructionDistributionChange(); });
  connect(lvConstructionLoads, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) bbCLGraph->setEnabled(false);
  });
  connect(bbCLAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(bbCLRemove, &QPushButton::clicked, this, [this] { RemoveClick(); });
}

void TDesignPage04::Show(int focusedRow) {
  TLatch latch(FLatched);
  const TConstructionPageView view = ConstructionPageView(FDesign, focusedRow);
  lblHeading->setText(QString::fromStdString(view.Heading));
  lblSmallDiameter->setVisible(view.SmallDiameterWarningVisible);
  ShowLoadRows(*lvConstructionLoads, Rows(view.ConstructionLoads), focusedRow);
  bbCLAdd->setEnabled(view.AddEnabled);
  bbCLRemove->setEnabled(view.RemoveEnabled);
  bbCLGraph->setEnabled(false);  // the graph dialog comes with the construction-load graph
  lblFillRangeNote->setVisible(view.FillRangeNoteVisible);
  gbAdjustments->setVisible(view.AdjustmentsVisible);
  const auto showAdjustment = [](const TAdjustmentView& a, QCheckBox* box, QLabel* label, QComboBox* list) {
    box->setEnabled(a.BoxEnabled);
    box->setChecked(a.Checked);
    label->setVisible(a.ListVisible);
    list->setVisible(a.ListVisible);
    label->setEnabled(a.ListEnabled);
    list->setEnabled(a.ListEnabled);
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
    StartConstructionPage(FDesign, lvConstructionLoads->currentRow());
  }
  Show(lvConstructionLoads->currentRow());
  UpdateDesign(-1);
}

void TDesignPage04::UpdateDesign(int index) {
  const int row = index >= 0 ? index : lvConstructionLoads->currentRow();
  const TAnalysisOutcome outcome = AnalyseShortTermLoads(FDesign, index);
  FDialog.SetRunFailed(TfrmDesign::arConstruction, !outcome.Ok);
  if (!outcome.Ok) {
    for (std::size_t i = 0; i < FDesign.NumConstructionVehicles(); ++i) FDesign.ConstructionVehicle(i).ClearFillRanges();
    app::ErrorBox(QStringLiteral("An unexpected error occurred during the analysis."), FWidget);
  }
  Show(row);
}

bool TDesignPage04::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvConstructionLoads && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      if (lvConstructionLoads->currentRow() >= 0) ConstructionLoadsChange(lvConstructionLoads->currentRow());
      return true;
    }
  }
  if (watched == lvConstructionLoads->viewport() && event->type() == QEvent::MouseButtonPress) {
    const QModelIndex index = lvConstructionLoads->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (index.isValid() && index.column() == 0) {
      lvConstructionLoads->setCurrentCell(index.row(), 0);
      ConstructionLoadsChange(index.row());
      return true;
    }
  }
  return TDesignPage::eventFilter(watched, event);
}

void TDesignPage04::ConstructionLoadsChange(int row) {
  if (FLatched) return;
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

void TDesignPage04::AddClick() {
  if (FDesign.NumConstructionVehicles() >= MaxConstructionVehicles) {
    app::InformationBox(QStringLiteral("The maximum number of construction loads has been reached."), FWidget);
    return;
  }
  std::string id;
  if (SelectLibraryVehicle(FWidget, id)) {
    const TVLibVehicle* vehicle = TVLibManager::GetInstance().GetVehicleDetails(id);
    if (vehicle == nullptr || TProject::GetInstance().AddConstructionVehicle(*vehicle, FDesign) != 0) {
      app::ErrorBox(QStringLiteral("An error occurred trying to add the new vehicle. The vehicle was not added."), FWidget);
    }
  }
  const int last = static_cast<int>(FDesign.NumConstructionVehicles()) - 1;
  Show(last);
  UpdateDesign(last);
}

void TDesignPage04::RemoveClick() {
  const int row = lvConstructionLoads->currentRow();
  if (app::Question(QStringLiteral("Delete selected construction load?"), FWidget) == ModalResult::Yes &&
      IsRow(row, FDesign.NumConstructionVehicles())) {
    TProject::GetInstance().RemoveConstructionVehicle(static_cast<std::size_t>(row), FDesign);
  }
  Show(row);
}

TDesignPage05::TDesignPage05(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsSummary"));
  reSummary = new QTextBrowser(page);
  reSummary->setObjectName(QStringLiteral("reSummary"));
  FDiagram = new TDiagramView(FDesign, dtQuantities, page);
  FDiagram->setObjectName(QStringLiteral("imgSummaryDiagram"));
  FDiagram->setFixedSize(300, 250);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(reSummary, 1);
  layout->addWidget(FDiagram, 0, Qt::AlignTop);
}

void TDesignPage05::Start() {
  FDialog.SetHelpTopic(SummaryPageTopic);
  TLatch latch(FLatched);
  const TAnalysisOutcome outcome = ComputeQuantities(FDesign);
  FDialog.SetRunFailed(TfrmDesign::arQuantities, !outcome.Ok);
  if (!outcome.Ok) {
    app::ErrorBox(QStringLiteral("An unexpected error occurred during the analysis."), FWidget);
  }
  QString html;
  for (const TSummaryLine& line : DesignSummary(FDesign)) {
    // The leading spaces indent the line; the rest may wrap between words.
    const QString raw = QString::fromStdString(line.Text);
    qsizetype indent = 0;
    while (indent < raw.size() && raw[indent] == QLatin1Char(' ')) ++indent;
    const QString text = QStringLiteral("&nbsp;").repeated(indent) + raw.mid(indent).toHtmlEscaped();
    html += line.Heading ? QStringLiteral("<b>%1</b><br>").arg(text) : text + QStringLiteral("<br>");
  }
  reSummary->setHtml(html);
  reSummary->moveCursor(QTextCursor::Start);
  FDiagram->Redraw(true);
}

void TDesignPage05::Finish() {
  // Only Finish on this page makes the design checked.
  if (FDialog.Page() == TfrmDesign::PageCount && FFinishing) FDesign.Data().SetStatus(DesignStatus::Checked);
}

}  // namespace tovrane::editor
