/*
 * Shows one axle of a vehicle as two range-checked number fields, spacing from the preceding axle
 * and load, over an explanatory note and the shared dialog buttons. The fields live in
 * FDoubleFields under the keys "Spacing" and "Loading", which the getters and accept read back.
 * The caller builds the form from an axle, runs it and reads the two values only after OK.
 */
#include "VLibAxleForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "PageWidgets.h"
#include "VLibFormSupport.h"
#include "vlib/VLibEditing.h"

namespace tovrane::editor {

using namespace vlibform;

// --- Axle ---------------------------------------------------------------------------------

TAxleForm::TAxleForm(const TVLibAxle& axle, bool isFrontAxle, bool allowEditing, QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmAxle", QStringLiteral("Axle Properties"), LibraryHelpTopic::Axle);
  auto* grid = new QGridLayout;
  // The ranges come from the shared limit constants; AddField also puts the label and edit on grid
  // rows 0 and 1.
  TDoubleField* spacing = AddField(*this, FDoubleFields, "Spacing", "medSpacing",
                                   QStringLiteral("Spacing from preceding axle, &Sp (mm):"), {AxleSpacingLimits.Minimum, AxleSpacingLimits.Maximum, AxleSpacingLimits.Decimals},
                                   axle.Spacing(), *grid, 0);
  TDoubleField* load = AddField(*this, FDoubleFields, "Loading", "medLoading", QStringLiteral("Axle &load (kN):"),
                                {AxleLoadingLimits.Minimum, AxleLoadingLimits.Maximum, AxleLoadingLimits.Decimals}, axle.Loading(), *grid, 1);
  // The front axle's spacing stays disabled, so FieldsValid skips it and its value is never
  // checked on OK.
  spacing->Control()->setEnabled(allowEditing && !isFrontAxle);
  load->Control()->setEnabled(allowEditing);
  QLabel* note = MakeNote(this, "lblNote");
  note->setText(QStringLiteral(
      "NOTE: The spacing, Sp, is the distance between this axle and the preceding axle toward the front of the "
      "vehicle. The front axle has a spacing of zero."));
  // A fixed width of about 60 average characters makes the note wrap instead of widening the
  // dialog.
  note->setFixedWidth(QFontMetrics(font()).averageCharWidth() * 60);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addLayout(DialogButtons(*this, allowEditing, LibraryHelpTopic::Axle));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

double TAxleForm::AxleSpacing() const { return FDoubleFields.at("Spacing")->Value(); }
double TAxleForm::AxleLoading() const { return FDoubleFields.at("Loading")->Value(); }

void TAxleForm::accept() {
  // The dialog stays open while a shown, enabled field is out of range; that field gets the focus.
  if (FieldsValid(FDoubleFields, {"Spacing", "Loading"})) QDialog::accept();
}

}  // namespace tovrane::editor
