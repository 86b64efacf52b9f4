/*
 * Four small modal dialogs for schedules: a zone by template, optionally following a road
 * alignment; the material and nominal size for pipes; a name for a schedule kept in the project;
 * and the choice of pipes for a long section. The zone, keep and long section dialogs share a red
 * problem label. Their accept or Finish gets a problem string from a core check, shows it, and
 * closes only when it is empty, so a rejected input keeps the dialog open with the reason shown.
 * FinishDialog gives the first three dialogs the same layout: fields, problem label, OK and
 * Cancel.
 */
#include "ScheduleDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "AppStyle.h"
#include "PageWidgets.h"
#include "model/Project.h"
#include "network/ScheduleEdits.h"
#include "network/ScheduleZones.h"
#include "network/StoredSchedules.h"

namespace tovrane::editor {

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Why the dialog cannot finish, word-wrapped in red; hidden until there is a reason.
QLabel* MakeProblemLabel(QDialog& dialog) {
  auto* problem = new QLabel(&dialog);
  problem->setObjectName(QStringLiteral("lblProblem"));
  problem->setWordWrap(true);
  problem->setStyleSheet(QStringLiteral("color: #a00000;"));
  problem->hide();
  return problem;
}

// OK and Cancel under the fields, and the problem above them.
QLabel* FinishDialog(QDialog& dialog, QFormLayout* fields) {
  QLabel* problem = MakeProblemLabel(dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bbOk"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bbCancel"));
  // Connecting to the virtual QDialog::accept calls the dialog's own override, so OK runs the zone
  // and keep checks.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(fields);
  layout->addWidget(problem);
  layout->addWidget(buttons);
  // A fixed size constraint lets the dialog resize as the problem label is shown or hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  dialog.setFont(app::DialogFont());
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  return problem;
}

void ShowProblem(QLabel& label, const std::string& problem) {
  label.setText(Q(problem));
  // An empty problem clears the label and hides it.
  label.setVisible(!problem.empty());
}

}  // namespace

TfrmScheduleZone::TfrmScheduleZone(bool alongRoad, const std::vector<std::string>& templates, const TNetworkFile& file,
                                   const TScheduleZone& proposed, QWidget* parent)
    : QDialog(parent), FFile(file), FAlongRoad(alongRoad) {
  setObjectName(QStringLiteral("frmScheduleZone"));
  setWindowTitle(alongRoad ? QStringLiteral("Zone along a Road") : QStringLiteral("Template for the Selected Pipes"));
  auto* fields = new QFormLayout;
  edtZoneName = MakeEdit(this, "edtZoneName", 30);
  edtZoneName->setText(Q(proposed.Name));
  fields->addRow(MakeLabel(this, QStringLiteral("Zone &name:"), edtZoneName), edtZoneName);
  cobZoneTemplate = MakeList(this, "cobZoneTemplate");
  for (const std::string& name : templates) cobZoneTemplate->addItem(Q(name));
  // findText answers -1 when the proposed template is not listed, and max turns that into the
  // first template.
  cobZoneTemplate->setCurrentIndex(std::max(0, cobZoneTemplate->findText(Q(proposed.Template), Qt::MatchExactly)));
  cobZoneTemplate->setToolTip(QStringLiteral("The checked design whose loads and support the zone's pipes take"));
  fields->addRow(MakeLabel(this, QStringLiteral("&Template design:"), cobZoneTemplate), cobZoneTemplate);
  // The alignment list and offset box are created only for a zone along a road, and Zone reads
  // them only under FAlongRoad.
  if (alongRoad) {
    cobAlignment = MakeList(this, "cobAlignment");
    for (const TAlignment& alignment : file.Alignments) cobAlignment->addItem(Q(alignment.Name));
    cobAlignment->setCurrentIndex(std::max(0, cobAlignment->findText(Q(proposed.Alignment), Qt::MatchExactly)));
    fields->addRow(MakeLabel(this, QStringLiteral("&Alignment:"), cobAlignment), cobAlignment);
    spnOffset = new QDoubleSpinBox(this);
    spnOffset->setObjectName(QStringLiteral("spnOffset"));
    spnOffset->setDecimals(1);
    spnOffset->setRange(0.1, MostZoneOffset);
    spnOffset->setSuffix(QStringLiteral(" m"));
    // A proposed offset of zero or less starts at 10 m; the box holds 0.1 m to MostZoneOffset.
    spnOffset->setValue(proposed.Offset > 0.0 ? proposed.Offset : 10.0);
    spnOffset->setToolTip(QStringLiteral("Either side of the centreline: the carriageway's half width and a margin"));
    fields->addRow(MakeLabel(this, QStringLiteral("&Offset either side:"), spnOffset), spnOffset);
  }
  lblProblem = FinishDialog(*this, fields);
}

TScheduleZone TfrmScheduleZone::Zone() const {
  TScheduleZone zone;
  // The typed name is passed through OneLineName.
  zone.Name = OneLineName(edtZoneName->text().toStdString());
  zone.Template = cobZoneTemplate->currentText().toStdString();
  if (FAlongRoad) {
    zone.Alignment = cobAlignment->currentText().toStdString();
    zone.Offset = spnOffset->value();
  }
  return zone;
}

void TfrmScheduleZone::accept() {
  TScheduleZone zone = Zone();
  // A zone along a road needs an alignment of the file.
  std::string problem = FAlongRoad && zone.Alignment.empty() ? "The file holds no alignment to follow."
                                                            : ScheduleZoneProblem(zone, FFile);
  ShowProblem(*lblProblem, problem);
  if (problem.empty()) QDialog::accept();
}

TfrmPipeChoice::TfrmPipeChoice(const QString& pipes, const std::vector<int>& sizes, const TPipeChoice& current,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmPipeChoice"));
  setWindowTitle(QStringLiteral("Material and Size - %1").arg(pipes));
  auto* fields = new QFormLayout;
  cobMaterial = MakeList(this, "cobMaterial");
  for (EMaterialChoice m : {EMaterialChoice::AsRead, EMaterialChoice::Concrete, EMaterialChoice::Skip}) {
    // Each item holds its enum value as int data, which Material casts back.
    cobMaterial->addItem(Q(MaterialChoiceText(m)), static_cast<int>(m));
  }
  cobMaterial->setCurrentIndex(cobMaterial->findData(static_cast<int>(current.Material)));
  cobMaterial->setToolTip(QStringLiteral("Concrete schedules a pipe the file gives another or no material; "
                                         "Leave out keeps it out of the schedule and its totals"));
  fields->addRow(MakeLabel(this, QStringLiteral("&Material:"), cobMaterial), cobMaterial);
  cobNominal = MakeList(this, "cobNominal");
  // Item data 0 stands for the smallest size not below the bore, so NominalDiameter answers 0 for
  // it; a current size not in the list falls back to this item.
  cobNominal->addItem(QStringLiteral("The smallest not below the bore"), 0);
  for (int dn : sizes) cobNominal->addItem(QStringLiteral("DN %1").arg(dn), dn);
  cobNominal->setCurrentIndex(std::max(0, cobNominal->findData(current.NominalDiameter)));
  fields->addRow(MakeLabel(this, QStringLiteral("&Nominal size:"), cobNominal), cobNominal);
  // The problem label is not kept because this dialog checks nothing; OK closes it at once.
  FinishDialog(*this, fields);
}

EMaterialChoice TfrmPipeChoice::Material() const { return static_cast<EMaterialChoice>(cobMaterial->currentData().toInt()); }

int TfrmPipeChoice::NominalDiameter() const { return cobNominal->currentData().toInt(); }

TfrmKeepSchedule::TfrmKeepSchedule(const TProject& project, const QString& proposed, QWidget* parent)
    : QDialog(parent), FProject(project) {
  setObjectName(QStringLiteral("frmKeepSchedule"));
  setWindowTitle(QStringLiteral("Keep Schedule in Project"));
  auto* fields = new QFormLayout;
  edtScheduleName = MakeEdit(this, "edtScheduleName", 40);
  edtScheduleName->setText(proposed);
  // The proposed name is selected, so typing replaces it.
  edtScheduleName->selectAll();
  fields->addRow(MakeLabel(this, QStringLiteral("Schedule &name:"), edtScheduleName), edtScheduleName);
  lblProblem = FinishDialog(*this, fields);
}

std::string TfrmKeepSchedule::Name() const { return OneLineName(edtScheduleName->text().toStdString()); }

void TfrmKeepSchedule::accept() {
  // The name is checked against the project's kept schedules.
  const std::string problem = KeptScheduleNameProblem(FProject, Name());
  ShowProblem(*lblProblem, problem);
  if (problem.empty()) QDialog::accept();
}

// FStarts and FEnds are built once; cobFrom item i is FStarts[i], while cobTo item 0 is the outlet
// and item i above 0 is FEnds[i - 1].
TfrmLongSection::TfrmLongSection(const TSchedule& schedule, std::vector<std::size_t> selected, QWidget* parent)
    : QDialog(parent),
      FSchedule(schedule),
      FSelected(std::move(selected)),
      FStarts(LongSectionStructureChoices(schedule, true)),
      FEnds(LongSectionStructureChoices(schedule, false)) {
  setObjectName(QStringLiteral("frmLongSection"));
  setWindowTitle(QStringLiteral("Long Section"));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  rdoSelected = new QRadioButton(QStringLiteral("The &selected pipes (%1)").arg(FSelected.size()), this);
  rdoSelected->setObjectName(QStringLiteral("rdoSelected"));
  // With no pipes selected this choice is disabled, and the line below checks the structure choice
  // instead.
  rdoSelected->setEnabled(!FSelected.empty());
  rdoFrom = new QRadioButton(QStringLiteral("Downstream &from a structure"), this);
  rdoFrom->setObjectName(QStringLiteral("rdoFrom"));
  (FSelected.empty() ? rdoFrom : rdoSelected)->setChecked(true);
  cobFrom = MakeList(this, "cobFrom");
  for (const TLongSectionStructureChoice& start : FStarts) cobFrom->addItem(Q(start.Text));
  cobTo = MakeList(this, "cobTo");
  cobTo->addItem(QStringLiteral("the outlet"));
  for (const TLongSectionStructureChoice& end : FEnds) cobTo->addItem(Q(end.Text));
  // The first selected pipe's upstream structure proposed.
  if (!FSelected.empty()) {
    const TScheduleRow& row = schedule.Rows.at(FSelected.front());
    for (std::size_t i = 0; i < FStarts.size(); ++i) {
      // The loop does not stop early, so the last start matching the pipe's From structure and
      // network is chosen; with no match the first stays current.
      if (FStarts[i].Name == row.From && FStarts[i].Network == row.Network) cobFrom->setCurrentIndex(static_cast<int>(i));
    }
  }
  edtScales = MakeEdit(this, "edtScales", 24);
  edtScales->setPlaceholderText(QStringLiteral("to fit, e.g. 500:50"));
  edtScales->setToolTip(QStringLiteral("Horizontal and vertical scale as 1:H and 1:V, written H:V; empty to fit the sheets"));
  auto* fields = new QFormLayout;
  fields->addRow(rdoSelected);
  fields->addRow(rdoFrom);
  fields->addRow(MakeLabel(this, QStringLiteral("F&rom:"), cobFrom), cobFrom);
  fields->addRow(MakeLabel(this, QStringLiteral("&To:"), cobTo), cobTo);
  fields->addRow(MakeLabel(this, QStringLiteral("S&cales (H:V):"), edtScales), edtScales);
  // Both lists can be used only for the structure choice. rdoFrom toggles whenever either radio
  // button is clicked, because the two are exclusive within the dialog, and the call below sets
  // the starting state.
  const auto follow = [this] {
    cobFrom->setEnabled(rdoFrom->isChecked());
    cobTo->setEnabled(rdoFrom->isChecked());
  };
  connect(rdoFrom, &QRadioButton::toggled, this, follow);
  follow();
  lblProblem = MakeProblemLabel(*this);
  lblProblem->setMinimumWidth(360);
  auto* print = MakeButton(this, "bbPrintSection", QStringLiteral("&Print..."));
  print->setDefault(true);
  auto* dxf = MakeButton(this, "bbDxf", QStringLiteral("Export &DXF..."));
  auto* cancel = MakeButton(this, "bbCancel", QStringLiteral("Cancel"));
  // Print and DXF both go through Finish, which closes with their codes as the exec result.
  connect(print, &QPushButton::clicked, this, [this] { Finish(PrintResult); });
  connect(dxf, &QPushButton::clicked, this, [this] { Finish(DxfResult); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {print, dxf, cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(lblProblem);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Any problem from the scales, the start choice or the long section index keeps the dialog open
// with its text shown; only a clean run closes with the given result.
void TfrmLongSection::Finish(int result) {
  std::string problem;
  // The scales are cleared first, so empty text leaves them empty and the section is fitted to the
  // sheets.
  FScales = {};
  const std::string scales = edtScales->text().trimmed().toStdString();
  if (!scales.empty() && !ParseLongSectionScales(scales, FScales)) {
    problem = LongSectionScalesHint;
  } else {
    try {
      const TLongSectionIndex index(FSchedule);
      if (rdoSelected->isChecked()) {
        FSection = index.FromRows(FSelected);
      } else if (cobFrom->currentIndex() < 0) {
        problem = NoLongSectionStart;
      } else {
        const TLongSectionStructureChoice& from = FStarts.at(static_cast<std::size_t>(cobFrom->currentIndex()));
        TLongSectionRequest request;
        request.Network = from.Network;
        request.From = from.Name;
        // With the outlet chosen, request.To stays unset; a choice at index 2 sends FEnds[1].
        if (cobTo->currentIndex() > 0) request.To = FEnds.at(static_cast<std::size_t>(cobTo->currentIndex() - 1)).Name;
        FSection = index.FromStructure(request);
      }
    } catch (const ELongSection& e) {
      // The long section's own message becomes the problem shown.
      problem = e.what();
    }
  }
  ShowProblem(*lblProblem, problem);
  if (problem.empty()) done(result);
}

}  // namespace tovrane::editor
