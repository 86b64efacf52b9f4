/*
 * Edits a wheel's contact length A, width B and centre spacing G, each bounded by its own limits,
 * beside a dimension picture and a note. Wheel() builds a fresh wheel from the current field
 * values, and the caller reads it once the dialog returns Accepted. accept allows that only when
 * FieldsValid passes all three fields. When editing is not allowed the fields are disabled, but
 * Wheel() still returns their values.
 */
#include "VLibWheelForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "PageWidgets.h"
#include "VLibFormSupport.h"
#include "vlib/VLibEditing.h"

namespace tovrane::editor {

using namespace vlibform;

// --- Wheel --------------------------------------------------------------------------------

TWheelForm::TWheelForm(const TVLibWheel& wheel, bool allowEditing, QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmWheel", QStringLiteral("Wheel Properties"), LibraryHelpTopic::Wheel);
  auto* grid = new QGridLayout;
  AddField(*this, FDoubleFields, "Length", "medLength", QStringLiteral("Length of contact area, &A (mm):"),
           {WheelLengthLimits.Minimum, WheelLengthLimits.Maximum, WheelLengthLimits.Decimals}, wheel.Length(), *grid, 0);
  AddField(*this, FDoubleFields, "Width", "medWidth", QStringLiteral("Width of contact area, &B (mm):"), {WheelWidthLimits.Minimum, WheelWidthLimits.Maximum, WheelWidthLimits.Decimals},
           wheel.Width(), *grid, 1);
  AddField(*this, FDoubleFields, "Spacing", "medSpacing", QStringLiteral("Spacing of wheel centres, &G (mm):"),
           {WheelSpacingLimits.Minimum, WheelSpacingLimits.Maximum, WheelSpacingLimits.Decimals}, wheel.Spacing(), *grid, 2);
  // Each of the three registered fields is disabled in a read-only view.
  for (auto& [key, field] : FDoubleFields) field->Control()->setEnabled(allowEditing);
  QLabel* picture = MakePicture(this, "imgWheel");
  ShowPicture(*picture, QStringLiteral("wheel-dimensions"));
  QLabel* note = MakeNote(this, "lblNote");
  note->setText(QStringLiteral(
      "NOTE: To define a single wheel in the centre of the axle specify zero for the spacing of the wheel centres (G)."));
  // The note wraps within about 60 average characters.
  note->setFixedWidth(QFontMetrics(font()).averageCharWidth() * 60);
  auto* top = new QHBoxLayout;
  top->addLayout(grid);
  top->addWidget(picture);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(note);
  layout->addLayout(DialogButtons(*this, allowEditing, LibraryHelpTopic::Wheel));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TVLibWheel TWheelForm::Wheel() const {
  // The constructor is given width first, then length, then spacing, which differs from the order
  // of the rows on the form.
  return TVLibWheel(FDoubleFields.at("Width")->Value(), FDoubleFields.at("Length")->Value(),
                    FDoubleFields.at("Spacing")->Value());
}

void TWheelForm::accept() {
  // If any field is invalid the dialog stays open.
  if (FieldsValid(FDoubleFields, {"Width", "Length", "Spacing"})) QDialog::accept();
}

}  // namespace tovrane::editor
