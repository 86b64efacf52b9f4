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

namespace tovrane::editor {

namespace {

constexpr int InServicePageTopic = 1340;
constexpr int ConstructionPageTopic = 1530;
constexpr int SummaryPageTopic = 1570;

std::vector<TLoadListRow> Rows(const std::vector<TLoadRow>& rows) {
  std::vector<TLoadListRow> shown;
  for (const TLoadRow& row : rows) shown.push_back({row.Consider, row.Description, row.FillRanges});
  return shown;
}

// A titled box holding a load list and its buttons (disabled: the buttons
// work once loads can be chosen on these pages).
QGroupBox* ListBox(QWidget* page, const QString& title, QTableWidget* list, std::initializer_list<QPushButton*> buttons) {
  auto* box = new QGroupBox(title, page);
  auto* layout = new QHBoxLayout(box);
  layout->addWidget(list, 1);
  auto* column = new QVBoxLayout;
  for (QPushButton* b : buttons) {
    b->setParent(box);
    b->setEnabled(false);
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
  cobInServiceDistribution = MakeList(page, "cobInServiceDistribution");
  gbPipeDesign = new QGroupBox(QStringLiteral("Pipe design"), page);
  gbPipeDesign->setObjectName(QStringLiteral("gbPipeDesign"));
  gbPipeDesign->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{cobCategory, ckbApplySM1600, cobInServiceDistribution}) w->setEnabled(false);

  auto* top = new QHBoxLayout;
  top->addWidget(MakeLabel(page, QStringLiteral("&Category:"), cobCategory));
  top->addWidget(cobCategory);
  top->addSpacing(12);
  top->addWidget(ckbApplySM1600);
  top->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MakeLabel(page, QStringLiteral("In service &distribution:"), cobInServiceDistribution));
  bottom->addWidget(cobInServiceDistribution);
  bottom->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(ListBox(page, QStringLiteral(" Standard vehicles "), lvStandardVehicles,
                            {MakeButton(page, "bbSVProperties", QStringLiteral("&Properties..."))}),
                    2);
  layout->addWidget(ListBox(page, QStringLiteral(" Railway load "), lvRailway,
                            {MakeButton(page, "bbRailwayProperties", QStringLiteral("Pr&operties..."))}));
  layout->addWidget(ListBox(page, QStringLiteral(" Other vehicles "), lvOtherVehicles,
                            {MakeButton(page, "bbOVAdd", QStringLiteral("&Add...")),
                             MakeButton(page, "bbOVRemove", QStringLiteral("&Remove"))}),
                    1);
  layout->addWidget(ListBox(page, QStringLiteral(" Other loads "), lvOtherLoads,
                            {MakeButton(page, "bbOLProperties", QStringLiteral("Prop&erties..."))}),
                    1);
  layout->addLayout(bottom);
  layout->addWidget(gbPipeDesign);
}

void TDesignPage03::Start() {
  TLatch latch(FLatched);
  const TInServicePageView view = InServicePageView(FDesign);
  ShowChoices(*cobCategory, CategoryChoices(), view.Standard);
  ckbApplySM1600->setVisible(view.ApplySM1600Visible);
  ckbApplySM1600->setChecked(view.ApplySM1600);
  ShowLoadRows(*lvStandardVehicles, Rows(view.StandardVehicles), 0);
  ShowLoadRows(*lvRailway, Rows({view.RailwayLoad}), 0);
  ShowLoadRows(*lvOtherVehicles, Rows(view.OtherVehicles), 0);
  ShowLoadRows(*lvOtherLoads, Rows(view.OtherLoads), 0);
  ShowChoices(*cobInServiceDistribution, DistributionChoices(), view.InServiceDistribution);
  FDialog.SetHelpTopic(InServicePageTopic);
}

TDesignPage04::TDesignPage04(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsConstruction"));
  lvConstructionLoads = MakeLoadList(page, "lvConstructionLoads", 3);
  cobConstructionDistribution = MakeList(page, "cobConstructionDistribution");
  cobConstructionDistribution->setEnabled(false);
  auto* adjustments = new QGroupBox(QStringLiteral(" Adjustments "), page);
  adjustments->setObjectName(QStringLiteral("gbAdjustments"));
  auto* adjustSupport = new QCheckBox(QStringLiteral("&Increase the support type (recommended)."), adjustments);
  adjustSupport->setObjectName(QStringLiteral("ckbAdjustSupportType"));
  auto* adjustClass = new QCheckBox(QStringLiteral("Incr&ease the pipe load class."), adjustments);
  adjustClass->setObjectName(QStringLiteral("ckbAdjustPipeLoadClass"));
  auto* newSupport = MakeList(adjustments, "cobNewSupportType");
  auto* newClass = MakeList(adjustments, "cobNewPipeLoadClass");
  for (QWidget* w : std::initializer_list<QWidget*>{adjustSupport, adjustClass, newSupport, newClass}) w->setEnabled(false);
  auto* grid = new QGridLayout(adjustments);
  grid->addWidget(adjustSupport, 0, 0);
  grid->addWidget(newSupport, 0, 1);
  grid->addWidget(adjustClass, 1, 0);
  grid->addWidget(newClass, 1, 1);
  grid->setColumnStretch(2, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MakeLabel(page, QStringLiteral("Construction &distribution:"), cobConstructionDistribution));
  bottom->addWidget(cobConstructionDistribution);
  bottom->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListBox(page, QStringLiteral(" Construction loads "), lvConstructionLoads,
                            {MakeButton(page, "bbCLAdd", QStringLiteral("&Add...")),
                             MakeButton(page, "bbCLRemove", QStringLiteral("&Remove")),
                             MakeButton(page, "bbCLGraph", QStringLiteral("&Graph..."))}),
                    1);
  layout->addWidget(adjustments);
  layout->addLayout(bottom);
}

void TDesignPage04::Start() {
  TLatch latch(FLatched);
  const TConstructionPageView view = ConstructionPageView(FDesign, 0);
  ShowLoadRows(*lvConstructionLoads, Rows(view.ConstructionLoads), 0);
  ShowChoices(*cobConstructionDistribution, DistributionChoices(), view.ConstructionDistribution);
  FDialog.SetHelpTopic(ConstructionPageTopic);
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

void TDesignPage05::Start() { FDialog.SetHelpTopic(SummaryPageTopic); }

}  // namespace tovrane::editor
