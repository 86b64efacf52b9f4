/*
 * Builds a modal dialog that lists a design's load cases on the left and, on the right, the
 * read-only calculation of the selected case. The entry list and the calculation details are both
 * built from the design when the dialog is constructed. Selecting a row fills the label and the
 * text with the numbered detail items for that entry's load case type and passing.
 */
#include "DetailsDialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppStyle.h"
#include "Help.h"
#include "ModalSeam.h"
#include "PageWidgets.h"

namespace tovrane::editor {

TfrmShowDetails::TfrmShowDetails(const TDesign& design, QWidget* parent)
    : QDialog(parent), FDesign(design), FEntries(DetailsEntries(design)) {
  setObjectName(QStringLiteral("frmShowDetails"));
  setWindowTitle(QStringLiteral("Load Calculation Details"));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  FDetails.Build(design);

  lbLoadCases = new QListWidget(this);
  lbLoadCases->setObjectName(QStringLiteral("lbLoadCases"));
  for (const TDetailsEntry& entry : FEntries) lbLoadCases->addItem(QString::fromStdString(entry.Text));
  lbLoadCases->setMinimumWidth(220);
  auto* casesLabel = MakeLabel(this, QStringLiteral("&Load cases:"), lbLoadCases);
  lblCalculation = new QLabel(this);
  lblCalculation->setObjectName(QStringLiteral("lblCalculation"));
  lblCalculation->setTextFormat(Qt::PlainText);
  memCalculation = new QPlainTextEdit(this);
  memCalculation->setObjectName(QStringLiteral("memCalculation"));
  memCalculation->setReadOnly(true);
  memCalculation->setLineWrapMode(QPlainTextEdit::NoWrap);
  memCalculation->setMinimumSize(460, 380);
  // The label's "&a" mnemonic moves the focus to the calculation text through this buddy.
  lblCalculation->setBuddy(memCalculation);

  auto* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  close->setDefault(true);
  auto* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(DetailsHelpTopic); });
  // This is connected before the first row is selected below, so that selection already fills the
  // calculation.
  connect(lbLoadCases, &QListWidget::currentRowChanged, this, [this](int row) { SelectEntry(row); });
  app::InstallContextHelp(this, DetailsHelpTopic);

  auto* left = new QVBoxLayout;
  left->addWidget(casesLabel);
  left->addWidget(lbLoadCases, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(lblCalculation);
  right->addWidget(memCalculation, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  if (!FEntries.empty()) {
    // This emits currentRowChanged, which shows entry 0 through SelectEntry.
    lbLoadCases->setCurrentRow(0);
  } else {
    lblCalculation->setText(QStringLiteral("The design has no load cases; analyse it first."));
  }
}

void TfrmShowDetails::SelectEntry(int index) {
  // Out-of-range rows, such as -1 from an empty list, are ignored.
  if (index < 0 || static_cast<std::size_t>(index) >= FEntries.size()) return;
  const TDetailsEntry& entry = FEntries[static_cast<std::size_t>(index)];
  // When called from the list's signal the row already matches, so nothing is set again; other
  // callers get the list moved to the entry.
  if (lbLoadCases->currentRow() != index) lbLoadCases->setCurrentRow(index);
  QString text = QString::fromStdString(entry.Text);
  // For example "A&B" becomes "A&&B", which the label displays as "A&B".
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));  // an id's "&" is no mnemonic
  lblCalculation->setText(QStringLiteral("C&alculation for %1:").arg(text));
  QStringList lines;
  // Items are numbered from 1 to Count inclusive.
  for (int i = 1; i <= FDetails.Count(entry.LcType, entry.Passing); ++i) {
    lines << QString::fromStdString(FDetails.Item(entry.LcType, entry.Passing, i));
  }
  memCalculation->setPlainText(lines.join(QLatin1Char('\n')));
}

void ShowCalculationDetails(QWidget* owner, const TDesign& design) {
  // The dialog lives on the stack and is destroyed when ExecModal returns.
  TfrmShowDetails dialog(design, owner);
  app::ExecModal(dialog);
}

}  // namespace tovrane::editor
