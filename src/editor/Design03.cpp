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
#include "GraphDialog.h"
#include "InServiceLoads.h"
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

constexpr int ConstructionPageTopic = 1530;
constexpr int SummaryPageTopic = 1570;

std::vector<TLoadListRow> Rows(const std::vector<TLoadRow>& rows) {
  std::vector<TLoadListRow> shown;
  for (const TLoadRow& row : rows) shown.push_back({row.Consider, row.Description, row.FillRanges});
  return shown;
}

}  // namespace

TDesignPage03::TDesignPage03(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsInService"));
  FLoads = new TInServiceLoads(page, InServiceRecordOf(FDesign));
  FLoads->AfterChange = [this](const TInServiceResponse& response) {
    if (response.CheckTestPressureOf != 0) CheckTestPressure(response.CheckTestPressureOf);
    if (response.Changed) UpdateDesign();
  };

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

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(FLoads->Layout(), 1);
  layout->addWidget(gbPipeDesign);
}

void TDesignPage03::Start() {
  gbPipeDesign->hide();
  FDialog.SetHelpTopic(InServiceHelpTopic);
  {
    TLatch latch(FLatched);
    StartInServicePage(FDesign);
  }
  FLoads->Show();
  bool check = FDialog.TestPressureNeedsChecking();
  for (int pipeline : PipelinesToCheckOnStart(check)) CheckTestPressure(pipeline);
  FDialog.SetTestPressureNeedsChecking(check);
  UpdateDesign();
}

void TDesignPage03::CheckTestPressure(int pipelineType) {
  const auto prompt = TestPressureCheck(FDesign, pipelineType);
  if (!prompt) return;
  AnswerTestPressureCheck(FDesign, pipelineType, AskRecommendedValue(*prompt));
  FLoads->Show();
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

  SetHelpTopic({lvConstructionLoads, bbCLAdd, bbCLRemove, bbCLGraph}, ConstructionPageTopic);
  SetHelpTopic({cobConstructionDistribution}, 1550);
  SetHelpTopic({ckbAdjustSupportType, cobNewSupportType, ckbAdjustPipeLoadClass, cobNewPipeLoadClass}, 1560);

  connect(ckbAdjustSupportType, &QCheckBox::clicked, this, [this] { AdjustSupportTypeClick(); });
  connect(ckbAdjustPipeLoadClass, &QCheckBox::clicked, this, [this] { AdjustPipeLoadClassClick(); });
  connect(cobNewSupportType, &QComboBox::currentIndexChanged, this, [this] { NewSupportTypeChange(); });
  connect(cobNewPipeLoadClass, &QComboBox::currentIndexChanged, this, [this] { NewPipeLoadClassChange(); });
  connect(cobConstructionDistribution, &QComboBox::currentIndexChanged, this, [this] { ConstructionDistributionChange(); });
  connect(lvConstructionLoads, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) bbCLGraph->setEnabled(ConstructionGraphEnabled(FDesign, lvConstructionLoads->currentRow()));
  });
  connect(bbCLAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(bbCLGraph, &QPushButton::clicked, this, [this] {
    const int row = lvConstructionLoads->currentRow();
    if (ConstructionGraphEnabled(FDesign, row)) ShowConstructionGraph(FWidget, FDesign, static_cast<std::size_t>(row));
  });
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
  AddLibraryVehicle(FWidget, FDesign.NumConstructionVehicles(), MaxConstructionVehicles,
                    QString::fromLatin1(MaxConstructionVehiclesInformation), [this](const TVLibVehicle& vehicle) {
                      return TProject::GetInstance().AddConstructionVehicle(vehicle, FDesign);
                    });
  const int last = static_cast<int>(FDesign.NumConstructionVehicles()) - 1;
  Show(last);
  UpdateDesign(last);
}

void TDesignPage04::RemoveClick() {
  const int row = lvConstructionLoads->currentRow();
  RemoveListedVehicle(FWidget, QString::fromLatin1(RemoveConstructionLoadQuestion), row, FDesign.NumConstructionVehicles(),
                      [this](std::size_t index) { TProject::GetInstance().RemoveConstructionVehicle(index, FDesign); });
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
