/*
 * Builds page 5 of the design dialog: a text browser with the design summary beside a fixed-size
 * quantities diagram. Start computes the quantities, records the outcome with the dialog and
 * writes the summary as HTML. It marks the diagram's results current only when the dialog reports
 * no failed analysis. Finish marks the design checked when it is called on the last page while the
 * dialog has set the finishing flag.
 */
#include "Design05.h"

#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTextCursor>

#include "Design.h"
#include "DiagramView.h"
#include "MessageBox.h"
#include "calc/Analysis.h"
#include "sheets/DesignSummary.h"

namespace tovrane::editor {

namespace {

constexpr int SummaryPageTopic = 1570;

}  // namespace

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
  // The latch stays set for the whole of Start.
  TLatch latch(FLatched);
  const TAnalysisOutcome outcome = ComputeQuantities(FDesign);
  FDialog.SetRunFailed(TfrmDesign::arQuantities, !outcome.Ok);
  if (!outcome.Ok) {
    app::ErrorBox(QString::fromStdString(AnalysisFailureMessage(outcome)), FWidget);
  }
  QString html;
  // Uses the dialog's overall AnalysisFailed state, not only the outcome of the quantities run
  // above.
  const bool current = !FDialog.AnalysisFailed();
  for (const TSummaryLine& line : DesignSummary(FDesign, current)) {
    // The leading spaces indent the line; the rest may wrap between words.
    const QString raw = QString::fromStdString(line.Text);
    qsizetype indent = 0;
    while (indent < raw.size() && raw[indent] == QLatin1Char(' ')) ++indent;
    // HTML collapses ordinary spaces, so for example "   Total" becomes three &nbsp; followed by
    // the escaped "Total", and the rest of the line can still wrap.
    const QString text = QStringLiteral("&nbsp;").repeated(indent) + raw.mid(indent).toHtmlEscaped();
    html += line.Heading ? QStringLiteral("<b>%1</b><br>").arg(text) : text + QStringLiteral("<br>");
  }
  reSummary->setHtml(html);
  reSummary->moveCursor(QTextCursor::Start);
  FDiagram->SetResultsCurrent(current);
  FDiagram->Redraw(true);
}

void TDesignPage05::Finish() {
  // Only Finish on this page makes the design checked.
  if (FDialog.Page() == TfrmDesign::PageCount && FFinishing) FDesign.Data().SetStatus(DesignStatus::Checked);
}

}  // namespace tovrane::editor
