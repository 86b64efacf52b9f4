#include "Design.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "AppStyle.h"
#include "AppSettings.h"
#include "Control.h"
#include "Design01.h"
#include "MessageBox.h"
#include "SharedChoices.h"
#include "SmallDialogs.h"
#include "Design02.h"
#include "Design03.h"
#include "Design04.h"
#include "Design05.h"
#include "DetailsDialog.h"
#include "FillTableDialog.h"
#include "DesignPage.h"
#include "HeaderStrip.h"
#include "PageWidgets.h"
#include "Help.h"
#include "ModalSeam.h"
#include "Pictures.h"
#include "rules/CheckedDesigns.h"
#include "rules/DesignRules.h"

namespace tovrane::editor {

namespace {

struct TFooter {
  const char* First;
  const char* Second;
};

constexpr const char* DesignLifeNote = "Design life for steel reinforced concrete pipes is in excess of 100 years.";

TFooter FooterOf(int page) {
  switch (page) {
    case 3:
      return {DesignLifeNote, "In service design loads are applied to the pipeline for its entire design life."};
    case 4:
      return {DesignLifeNote, "Construction loads are applied to the pipeline only during construction."};
    default:
      return {"", ""};
  }
}

}  // namespace

TfrmDesign::TfrmDesign(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDesign"));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setProperty("helpTopic", DesignHelpTopic::Dialog);

  auto* header = new app::THeaderStrip(this);
  imgHeading = new QLabel(header);
  imgHeading->setObjectName(QStringLiteral("imgHeading"));
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(8, 3, 8, 3);
  headerLayout->addWidget(imgHeading);
  headerLayout->addStretch(1);

  pcPages = new QStackedWidget(this);
  pcPages->setObjectName(QStringLiteral("pcPages"));
  pcPages->setProperty("helpTopic", DesignHelpTopic::Dialog);
  FPages[0] = std::make_unique<TDesignPage01>(*this, FDesign);
  FPages[1] = std::make_unique<TDesignPage02>(*this, FDesign);
  FPages[2] = std::make_unique<TDesignPage03>(*this, FDesign);
  FPages[3] = std::make_unique<TDesignPage04>(*this, FDesign);
  FPages[4] = std::make_unique<TDesignPage05>(*this, FDesign);
  for (const auto& page : FPages) pcPages->addWidget(page->Widget());
  // Every page has the same frame, so the dialog keeps its size from page to page.
  const QFontMetrics metrics(font());
  pcPages->setFixedSize(metrics.averageCharWidth() * 136, metrics.lineSpacing() * 39);

  lblFooterNote1 = new QLabel(this);
  lblFooterNote1->setObjectName(QStringLiteral("lblFooterNote1"));
  lblFooterNote2 = new QLabel(this);
  lblFooterNote2->setObjectName(QStringLiteral("lblFooterNote2"));

  bbDetails = MakeButton(this, "bbDetails", QStringLiteral("&Details..."));
  bbFillTable = MakeButton(this, "bbFillTable", QStringLiteral("Fill-Height &Table..."));
  bbPrint = MakeButton(this, "bbPrint", QStringLiteral("&Print..."));
  bbExport = MakeButton(this, "bbExport", QStringLiteral("&Export..."));
  bbHelp = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  bbBack = MakeButton(this, "bbBack", QStringLiteral("< &Back"));
  bbNext = MakeButton(this, "bbNext", QStringLiteral("&Next"));
  bbNext->setDefault(true);
  bbCancel = MakeButton(this, "bbCancel", QStringLiteral("Cancel"));
  // Clicking Cancel or Help does not leave the edit being typed (no prompt
  // for a value about to be dropped or still being worked on).
  bbCancel->setFocusPolicy(Qt::TabFocus);
  bbHelp->setFocusPolicy(Qt::TabFocus);
  for (QPushButton* b : {bbDetails, bbFillTable, bbExport, bbBack, bbNext, bbCancel}) {
    b->setProperty("helpTopic", DesignHelpTopic::Dialog);
  }
  UpdateOutputButtons();
  connect(bbExport, &QPushButton::clicked, this, [this] { ExportClick(); });
  // The working copy is printed as it stands on the summary page.
  connect(bbDetails, &QPushButton::clicked, this, [this] { ShowCalculationDetails(this, FDesign); });
  connect(bbFillTable, &QPushButton::clicked, this, [this] { ShowFillHeightTable(this, FDesign); });
  connect(bbPrint, &QPushButton::clicked, this, [this] { app::TController::GetInstance().PrintDesign(this, FDesign); });
  connect(bbBack, &QPushButton::clicked, this, [this] { BackNextClick(false); });
  connect(bbNext, &QPushButton::clicked, this, [this] { BackNextClick(true); });
  connect(bbCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
  connect(bbHelp, &QPushButton::clicked, this, [this] { app::ShowHelpTopic(FHelpTopic); });
  app::InstallContextHelp(this, DesignHelpTopic::Dialog);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bbDetails, bbFillTable, bbPrint, bbExport}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {bbHelp, bbBack, bbNext, bbCancel}) buttons->addWidget(b);
  auto* footer = new QVBoxLayout;
  footer->setSpacing(2);
  footer->addWidget(lblFooterNote1);
  footer->addWidget(lblFooterNote2);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 6, 8, 8);
  body->addWidget(pcPages, 1);
  body->addLayout(footer);
  body->addSpacing(4);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addLayout(body, 1);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfrmDesign::~TfrmDesign() = default;

void TfrmDesign::SetDesign(const TDesign& design) { FDesign = design; }

void TfrmDesign::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  setWindowTitle(QStringLiteral("Design Wizard - %1").arg(QString::fromStdString(FDesign.Data().Name())));
  FPage = 1;
  bbBack->setEnabled(false);
  ShowPage();
  UpdateFooter();
  // What opening the dialog made of the design (values put back in their
  // ranges) is not a change of the user's.
  FOpened = FDesign;
}

void TfrmDesign::reject() {
  if (FShown && !(FDesign == FOpened) &&
      // No is the default: Escape then Enter keeps the work.
      app::MessageDlg(QString::fromLatin1(DiscardDesignChangesQuestion), TMessageBoxKind::Confirm,
                      mbYes | mbNo, mbNo, 0, this) != ModalResult::Yes) {
    return;
  }
  QDialog::reject();
}

void TfrmDesign::ShowPage() {
  pcPages->setCurrentIndex(FPage - 1);
  imgHeading->setPixmap(app::PictureIcon(QStringLiteral("Page%1.png").arg(FPage)).pixmap(360, 40));
  PageObject(FPage).Start();
}

void TfrmDesign::UpdateFooter() {
  const TFooter notes = FooterOf(FPage);
  lblFooterNote1->setText(QString::fromLatin1(notes.First));
  lblFooterNote2->setText(QString::fromLatin1(notes.Second));
  const bool results = FPage == PageCount;
  bbDetails->setVisible(results);
  bbFillTable->setVisible(results);
  bbPrint->setVisible(results);
  bbExport->setVisible(results);
  bbNext->setText(results ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
}

void TfrmDesign::BackNextClick(bool next) {
  // An edit still being typed (Enter pressed in it) is left first, so its
  // prompt is answered before the page is checked and left.
  PageObject(FPage).LeaveEditedField();
  if (!PageObject(FPage).Verify()) return;
  bbNext->setEnabled(true);
  if (next && FPage == PageCount) {
    // A design whose analysis failed is never marked checked.
    if (AnalysisFailed()) {
      app::InformationBox(QString::fromLatin1(AnalysisFailedFinishText), this);
      return;
    }
    // Finish never leaves checked a design that its own Print would refuse.
    if (const std::string refused = FinishRefusedText(FDesign); !refused.empty()) {
      app::InformationBox(QString::fromStdString(refused), this);
      return;
    }
    static_cast<TDesignPage05&>(PageObject(FPage)).SetFinishing(true);
    PageObject(FPage).Finish();
    accept();
    return;
  }
  const int step = (!next && FPage > 1) ? -1 : (next && FPage < PageCount) ? 1 : 0;
  if (step != 0) {
    // What leaving a page and starting the next make of a design the user
    // has not changed (its loads laid out, values put in their ranges) is no
    // change of the user's, as on opening.
    const bool unchanged = FDesign == FOpened;
    PageObject(FPage).Finish();
    FPage += step;
    ShowPage();
    if (unchanged) FOpened = FDesign;
    bbBack->setEnabled(FPage > 1);
  }
  UpdateFooter();
}

void TfrmDesign::SetRunFailed(TRun run, bool failed) {
  FFailedRuns = failed ? (FFailedRuns | (1u << run)) : (FFailedRuns & ~(1u << run));
  UpdateOutputButtons();
}

void TfrmDesign::UpdateOutputButtons() {
  // What failed to analyse is neither printed nor exported.
  bbPrint->setEnabled(app::TController::GetInstance().CanPrint() && !AnalysisFailed());
  bbExport->setEnabled(!AnalysisFailed());
}

void TfrmDesign::ExportClick() {
  if (!app::TController::GetInstance().ConfirmForOutput(this, FDesign, "exported")) return;
  app::TfrmExportOpt options(QString::fromStdString(FDesign.Data().Name()), this);
  if (app::ExecModal(options) != QDialog::Accepted) return;
  app::TController& controller = app::TController::GetInstance();
  switch (app::ExportChoice()) {
    case app::ExportOption::Dxf: controller.ExportDiagramToDxf(FDesign); break;
    case app::ExportOption::Rtf: controller.ExportInstSpecToRtf(FDesign); break;
    default: controller.ExportDiagramToPng(FDesign); break;
  }
}

bool EditDesign(QWidget* owner, TDesign& design) {
  TfrmDesign dialog(owner);
  dialog.SetDesign(design);
  if (app::ExecModal(dialog) != QDialog::Accepted) return false;
  design = dialog.Design();
  return true;
}

}  // namespace tovrane::editor
