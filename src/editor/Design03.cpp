/*
 * Builds page 3 of the design dialog: an embedded in-service loads panel above a "Pipe design" box
 * that shows the result of the in-service analysis. Start hides that box and runs the core start
 * step under the latch. It then shows the loads panel, runs the test pressure checks the core asks
 * for on start, and analyses. Later edits in the panel reach the page through the panel's
 * AfterChange callback, which can ask a test pressure check and rerun the analysis. UpdateDesign
 * records success or failure in the dialog; on failure it hides the box and shows an error, and
 * otherwise it fills the box's labels.
 */
#include "Design03.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "Design.h"
#include "InServiceLoads.h"
#include "MessageBox.h"
#include "PageWidgets.h"
#include "calc/Analysis.h"
#include "rules/InServicePageRules.h"
#include "sheets/ResultTexts.h"

namespace tovrane::editor {

TDesignPage03::TDesignPage03(TfrmDesign& dialog, TDesign& design) : TDesignPage(dialog, design) {
  QWidget* page = FWidget;
  page->setObjectName(QStringLiteral("tsInService"));
  FLoads = new TInServiceLoads(page, InServiceRecordOf(FDesign));
  // The check runs before the update, so the analysis sees the answer to any test pressure prompt;
  // a CheckTestPressureOf of 0 asks no check.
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
  // The box stays hidden until UpdateDesign succeeds, so a result left from an earlier visit is
  // not shown meanwhile.
  gbPipeDesign->hide();
  FDialog.SetHelpTopic(InServiceHelpTopic);
  {
    // Only the core start step is latched; the guard restores the flag when the block ends, so the
    // panel display, checks and analysis below run with the page's previous latch state.
    TLatch latch(FLatched);
    StartInServicePage(FDesign);
  }
  FLoads->Show();
  // The flag is read from the dialog, passed to PipelinesToCheckOnStart and written back after the
  // checks have run.
  bool check = FDialog.TestPressureNeedsChecking();
  for (int pipeline : PipelinesToCheckOnStart(check)) CheckTestPressure(pipeline);
  FDialog.SetTestPressureNeedsChecking(check);
  UpdateDesign();
}

void TDesignPage03::CheckTestPressure(int pipelineType) {
  const auto prompt = TestPressureCheck(FDesign, pipelineType);
  // When the core has no prompt for this pipeline nothing is asked and the panel is not redrawn.
  if (!prompt) return;
  AnswerTestPressureCheck(FDesign, pipelineType, AskRecommendedValue(*prompt));
  // Redraws the panel so that a value adopted through the prompt is shown.
  FLoads->Show();
}

void TDesignPage03::UpdateDesign() {
  const TAnalysisOutcome outcome = UpdateInServiceDesign(FDesign);
  // The failure is recorded under arInService, and page 4 reads it when building its view.
  FDialog.SetRunFailed(TfrmDesign::arInService, !outcome.Ok);
  if (!outcome.Ok) {
    gbPipeDesign->hide();
    app::ErrorBox(QString::fromStdString(AnalysisFailureMessage(outcome)), FWidget);
    return;
  }
  const TDesignData& d = FDesign.Data();
  lblControllingLoads->setText(QString::fromStdString(d.ControllingLoads()));
  lblMinimumTestLoad->setText(QString::fromStdString(d.MinimumTestLoad()));
  const bool over = Overstressed(d);
  lblPipeClass->setText(QString::fromStdString(PipeClassText(d)));
  QPalette palette = FWidget->palette();
  // The label keeps its own palette between calls, so the normal case must copy the page's window
  // colour back; otherwise the red from an earlier overstressed result would remain.
  palette.setColor(QPalette::Window, over ? QColor(255, 0, 0) : FWidget->palette().color(QPalette::Window));
  palette.setColor(QPalette::WindowText, over ? QColor(Qt::white) : QColor(0, 0, 255));
  lblPipeClass->setPalette(palette);
  QFont bold = lblPipeClass->font();
  // Overstressed shows white on red in normal weight with the capacity in bold; otherwise the
  // class is blue and bold and the capacity is in normal weight.
  bold.setBold(!over);
  lblPipeClass->setFont(bold);
  lblProofLoad->setText(QString::fromStdString(ProofLoadText(d)));
  lblCapacity->setText(QString::fromStdString(CapacityText(d)));
  QFont capacity = lblCapacity->font();
  capacity.setBold(over);
  lblCapacity->setFont(capacity);
  gbPipeDesign->show();
}

}  // namespace tovrane::editor
