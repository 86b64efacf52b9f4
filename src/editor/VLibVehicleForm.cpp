/*
 * Edits a working copy of one library vehicle: its text fields, category, impact, UDL, and its
 * axles and their wheels, shown in two tables and a wheel layout view. Axle and wheel commands
 * change FVehicle at once and then reload the tables. LoadAxles refills the axle table and calls
 * LoadWheels, which refills the current axle's wheels and calls Redraw. FLatched is set while a
 * table is filled, so its currentCellChanged handler neither reloads nor redraws halfway through.
 * accept checks the number fields and the name, then writes the remaining fields into FVehicle for
 * the caller to read through Vehicle().
 */
#include "VLibVehicleForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "VLibAxleForm.h"
#include "VLibFormSupport.h"
#include "VLibUdvView.h"
#include "VLibWheelForm.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"
#include "model/StoredLimits.h"

namespace tovrane::editor {

using namespace vlibform;

namespace {

// Uses StrFormat's "%.*f" to give a fixed number of decimals. For example, Number(12.34, 1) gives
// "12.3" and Number(1500, 0) gives "1500".
QString Number(double value, int decimals) { return QString::fromStdString(StrFormat("%.*f", decimals, value)); }

}  // namespace

// --- Vehicle --------------------------------------------------------------------------------

TVehicleForm::TVehicleForm(const TVLibVehicle& vehicle, bool allowEditing, QWidget* parent)
    : QDialog(parent), FVehicle(vehicle), FOldVehicleId(vehicle.Id()), FAllowEditing(allowEditing) {
  PrepareDialog(*this, "frmVehicle", QStringLiteral("Vehicle Properties"), LibraryHelpTopic::Vehicle);
  edName = MakeEdit(this, "edName", 24);
  edDescription = MakeEdit(this, "edDescription", 48);
  // Both edits are capped at MaxVehicleTextLength characters, so a longer id or description from
  // the library is cut when it is shown.
  edName->setMaxLength(static_cast<int>(MaxVehicleTextLength));
  edDescription->setMaxLength(static_cast<int>(MaxVehicleTextLength));
  cobCategory = MakeList(this, "cobCategory");
  cobImpact = MakeList(this, "cobImpact");
  ckbUdl = new QCheckBox(QStringLiteral("&Vehicle has a superimposed UDL."), this);
  ckbUdl->setObjectName(QStringLiteral("ckbUdl"));
  auto* builtIn = new QCheckBox(QStringLiteral("Store in built-in library."), this);
  builtIn->setObjectName(QStringLiteral("ckbBuiltIn"));
  builtIn->hide();  // the built-in library is never edited here

  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(this, QStringLiteral("&Name:"), edName), 0, 0);
  grid->addWidget(edName, 0, 1, Qt::AlignLeft);
  grid->addWidget(MakeLabel(this, QStringLiteral("D&escription:"), edDescription), 1, 0);
  grid->addWidget(edDescription, 1, 1, 1, 3, Qt::AlignLeft);
  grid->addWidget(MakeLabel(this, QStringLiteral("Ca&tegory:"), cobCategory), 2, 0);
  grid->addWidget(cobCategory, 2, 1, Qt::AlignLeft);
  grid->addWidget(MakeLabel(this, QStringLiteral("&Impact:"), cobImpact), 3, 0);
  grid->addWidget(cobImpact, 3, 1, Qt::AlignLeft);
  medImpactFactor = MakeEdit(this, "medImpactFactor", 8);
  lblImpactFactor = MakeLabel(this, QStringLiteral("Impact &factor:"), medImpactFactor, "lblImpactFactor");
  // Accepts 0.1 to 5.0 with two decimals. The key "Impact Factor" is looked up again with
  // FDoubleFields.at in accept, which throws if the two spellings differ.
  auto* impact = new TDoubleField(medImpactFactor, 0.1, 5.0, 2);
  impact->SetValue(vehicle.ImpactFactor());
  FDoubleFields["Impact Factor"].reset(impact);
  grid->addWidget(lblImpactFactor, 3, 2, Qt::AlignRight);
  grid->addWidget(medImpactFactor, 3, 3, Qt::AlignLeft);
  grid->addWidget(ckbUdl, 4, 0, 1, 4);
  TDoubleField* udl = AddField(*this, FDoubleFields, "UDL Load", "medUdlLoad", QStringLiteral("&UDL load (kN/m):"),
                               {UdlLoadLimits.Minimum, UdlLoadLimits.Maximum, UdlLoadLimits.Decimals}, vehicle.UdlLoad(), *grid, 5);
  TDoubleField* udlWidth = AddField(*this, FDoubleFields, "UDL Width", "medUdlWidth",
                                    QStringLiteral("UDL distribution &width (m):"), {UdlWidthLimits.Minimum, UdlWidthLimits.Maximum, UdlWidthLimits.Decimals}, vehicle.UdlWidth(),
                                    *grid, 6);
  medUdlLoad = udl->Control();
  medUdlWidth = udlWidth->Control();
  // ShowUdl hides these labels together with their edits. If no QLabel sits at that cell,
  // qobject_cast gives null.
  lblUdlLoad = qobject_cast<QLabel*>(grid->itemAtPosition(5, 0)->widget());
  lblUdlWidth = qobject_cast<QLabel*>(grid->itemAtPosition(6, 0)->widget());
  grid->setColumnStretch(4, 1);

  // Axles and wheels.
  auto* axles = new QGroupBox(QStringLiteral(" Axles "), this);
  grdAxles = MakeGrid(axles, "grdAxles", {QStringLiteral("No."), QStringLiteral("Spacing (mm)"), QStringLiteral("Load (kN)")});
  grdAxles->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 34);
  auto* axleButtons = new QVBoxLayout;
  // Each entry pairs an object name and a caption with a member function that is connected
  // straight to the button's clicked signal.
  const std::tuple<const char*, const char*, void (TVehicleForm::*)()> axleCommands[] = {
      {"bbAxleProperties", "&Properties...", &TVehicleForm::AxlePropertiesClick},
      {"bbAxleAdd", "&Add...", &TVehicleForm::AxleAddClick},
      {"bbAxleRemove", "&Remove", &TVehicleForm::AxleRemoveClick},
      {"bbAxleCopy", "&Copy", &TVehicleForm::AxleCopyClick}};
  for (const auto& [name, text, command] : axleCommands) {
    QPushButton* b = MakeButton(axles, name, QString::fromLatin1(text));
    connect(b, &QPushButton::clicked, this, command);
    // Without editing rights only Properties stays visible. The axle can then be viewed but not
    // added, removed or copied.
    if (command != &TVehicleForm::AxlePropertiesClick) b->setVisible(allowEditing);
    axleButtons->addWidget(b);
  }
  axleButtons->addStretch(1);
  auto* axleLayout = new QHBoxLayout(axles);
  axleLayout->addWidget(grdAxles, 1);
  axleLayout->addLayout(axleButtons);

  gbWheels = new QGroupBox(QStringLiteral(" Wheels "), this);
  gbWheels->setObjectName(QStringLiteral("gbWheels"));
  grdWheels = MakeGrid(gbWheels, "grdWheels",
                       {QStringLiteral("No."), QStringLiteral("Length A (mm)"), QStringLiteral("Width B (mm)"),
                        QStringLiteral("Spacing G (mm)")});
  grdWheels->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 58);
  auto* wheelButtons = new QVBoxLayout;
  const std::tuple<const char*, const char*, void (TVehicleForm::*)()> wheelCommands[] = {
      {"bbWheelProperties", "Pr&operties...", &TVehicleForm::WheelPropertiesClick},
      {"bbWheelAdd", "A&dd...", &TVehicleForm::WheelAddClick},
      {"bbWheelRemove", "Re&move", &TVehicleForm::WheelRemoveClick},
      {"bbWheelCopy", "Cop&y", &TVehicleForm::WheelCopyClick}};
  for (const auto& [name, text, command] : wheelCommands) {
    QPushButton* b = MakeButton(gbWheels, name, QString::fromLatin1(text));
    connect(b, &QPushButton::clicked, this, command);
    if (command != &TVehicleForm::WheelPropertiesClick) b->setVisible(allowEditing);
    wheelButtons->addWidget(b);
  }
  wheelButtons->addStretch(1);
  auto* wheelLayout = new QHBoxLayout(gbWheels);
  wheelLayout->addWidget(grdWheels, 1);
  wheelLayout->addLayout(wheelButtons);

  imgVehicle = new TUdvView(this);
  imgVehicle->setObjectName(QStringLiteral("imgVehicle"));
  imgVehicle->setFixedSize(520, 170);

  auto* lists = new QHBoxLayout;
  lists->addWidget(axles);
  lists->addWidget(gbWheels);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(lists);
  layout->addWidget(imgVehicle, 0, Qt::AlignHCenter);
  layout->addLayout(DialogButtons(*this, allowEditing, LibraryHelpTopic::Vehicle));
  // The dialog takes exactly its layout's size. Hiding the UDL or impact factor rows therefore
  // shrinks the window.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Fill.
  {
    FLatched = true;
    edName->setText(Q(vehicle.Id()));
    edDescription->setText(Q(vehicle.Description()));
    std::vector<std::string> categories;
    Manager().PopulateCategoryList(categories);
    for (const std::string& c : categories) cobCategory->addItem(Q(c));
    const int category = cobCategory->findText(Q(vehicle.Category()));
    // A category not in the manager's list falls back to the first entry. Accepting then stores
    // that first category.
    cobCategory->setCurrentIndex(category >= 0 ? category : 0);
    for (const char* name : ImpactNames) cobImpact->addItem(QString::fromLatin1(name));
    // Impact codes 1 to 4 map to combo indices 0 to 3, so code 3 shows index 2. Any other code
    // shows index 0, and accept writes index + 1 back, so it is saved as 1.
    cobImpact->setCurrentIndex(vehicle.Impact() >= 1 && vehicle.Impact() <= 4 ? vehicle.Impact() - 1 : 0);
    ckbUdl->setChecked(vehicle.HasUdl());
    FLatched = false;
  }
  // In a read-only view every field is disabled, though it still shows its value.
  for (QWidget* w : std::initializer_list<QWidget*>{edName, edDescription, cobCategory, cobImpact, ckbUdl, medImpactFactor,
                                                    medUdlLoad, medUdlWidth}) {
    w->setEnabled(allowEditing);
  }
  // Names are kept in capitals.
  connect(edName, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText moves the cursor to the end, so the position is restored to keep typing in the
    // middle of the name working. textEdited fires only for user edits, so this setText does not
    // call the handler again.
    const int at = edName->cursorPosition();
    edName->setText(text.toUpper());
    edName->setCursorPosition(at);
  });
  connect(cobImpact, &QComboBox::currentIndexChanged, this, [this] { ShowImpact(); });
  connect(ckbUdl, &QCheckBox::toggled, this, [this] { ShowUdl(); });
  // A new axle row reloads that axle's wheels with the first one selected. While LoadAxles fills
  // the table the latch skips this, and LoadAxles calls LoadWheels itself once the latch is clear.
  connect(grdAxles, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) LoadWheels(0);
  });
  connect(grdWheels, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) Redraw();
  });
  connect(grdAxles, &QTableWidget::cellDoubleClicked, this, [this] { AxlePropertiesClick(); });
  connect(grdWheels, &QTableWidget::cellDoubleClicked, this, [this] { WheelPropertiesClick(); });
  // Sets the first visibility of the impact factor and UDL rows from the filled controls, then
  // loads the tables with the first axle.
  ShowImpact();
  ShowUdl();
  LoadAxles(0);
}

int TVehicleForm::CurrentAxle() const {
  const int row = grdAxles->currentRow();
  // Returns -1 when no row is current or the row lies beyond the vehicle's axles.
  return row >= 0 && row < static_cast<int>(FVehicle.NumAxles()) ? row : -1;
}

int TVehicleForm::CurrentWheel() const {
  const int axle = CurrentAxle();
  const int row = grdWheels->currentRow();
  // Returns -1 unless both the axle and the wheel row are valid. A caller that finds wheel >= 0
  // may therefore use CurrentAxle without checking it.
  return axle >= 0 && row >= 0 && row < static_cast<int>(FVehicle.Axle(static_cast<std::size_t>(axle)).NumWheels())
             ? row
             : -1;
}

void TVehicleForm::LoadAxles(int focus) {
  FLatched = true;
  grdAxles->setRowCount(static_cast<int>(FVehicle.NumAxles()));
  for (std::size_t a = 0; a < FVehicle.NumAxles(); ++a) {
    const TVLibAxle& axle = FVehicle.Axle(a);
    SetRow(*grdAxles, static_cast<int>(a),
           {QString::number(a + 1), Number(axle.Spacing(), 0), Number(axle.Loading(), 1)});
  }
  if (FVehicle.NumAxles() > 0) {
    // A focus out of range selects row 0. For example, removing the last of three axles calls
    // LoadAxles(2) with two axles left, which selects the first axle.
    grdAxles->setCurrentCell(focus >= 0 && focus < static_cast<int>(FVehicle.NumAxles()) ? focus : 0, 0);
  }
  // The latch is cleared before LoadWheels, which sets and clears its own.
  FLatched = false;
  LoadWheels(0);
}

void TVehicleForm::LoadWheels(int focus) {
  FLatched = true;
  const int axle = CurrentAxle();
  gbWheels->setTitle(axle >= 0 ? QStringLiteral(" Wheels for axle %1 ").arg(axle + 1) : QStringLiteral(" Wheels "));
  // Without an axle, the reference binds to this empty local vector. The vector lives to the end
  // of the function, as long as the reference is used.
  const std::vector<TVLibWheel> none;
  const auto& wheels = axle >= 0 ? FVehicle.Axle(static_cast<std::size_t>(axle)).Wheels() : none;
  grdWheels->setRowCount(static_cast<int>(wheels.size()));
  for (std::size_t w = 0; w < wheels.size(); ++w) {
    SetRow(*grdWheels, static_cast<int>(w),
           {QString::number(w + 1), Number(wheels[w].Length(), 0), Number(wheels[w].Width(), 0),
            Number(wheels[w].Spacing(), 0)});
  }
  // The same focus rule applies as for axles: an out-of-range wheel index selects row 0.
  if (!wheels.empty()) grdWheels->setCurrentCell(focus >= 0 && focus < static_cast<int>(wheels.size()) ? focus : 0, 0);
  FLatched = false;
  Redraw();
}

void TVehicleForm::Redraw() { imgVehicle->Show(&FVehicle, CurrentAxle(), CurrentWheel()); }

void TVehicleForm::ShowImpact() {
  // The combo index plus one is the impact code, the same mapping used when filling the combo and
  // in accept.
  const bool other = cobImpact->currentIndex() + 1 == ImpactCode::Other;
  lblImpactFactor->setVisible(other);
  medImpactFactor->setVisible(other);
}

void TVehicleForm::ShowUdl() {
  const bool udl = ckbUdl->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblUdlLoad, medUdlLoad, lblUdlWidth, medUdlWidth}) w->setVisible(udl);
}

void TVehicleForm::AxlePropertiesClick() {
  const int axle = CurrentAxle();
  if (axle < 0) {
    app::InformationBox(QStringLiteral("There is no axle selected. Select an axle and try again."), this);
    return;
  }
  TVLibAxle& a = FVehicle.Axle(static_cast<std::size_t>(axle));
  // The form is told whether this is the first axle. A new spacing is never taken for the first
  // axle: it keeps the one it has.
  TAxleForm form(a, axle == 0, FAllowEditing, this);
  // A cancelled or read-only dialog leaves the axle unchanged.
  if (app::ExecModal(form) != QDialog::Accepted || !FAllowEditing) return;
  a.SetSpacing(axle == 0 ? a.Spacing() : form.AxleSpacing());
  a.SetLoading(form.AxleLoading());
  // Reloading with the same index keeps the edited axle selected.
  LoadAxles(axle);
}

void TVehicleForm::AxleAddClick() {
  FVehicle.AddAxle(NewAxle(FVehicle));
  // The new axle goes at the end and is selected.
  LoadAxles(static_cast<int>(FVehicle.NumAxles()) - 1);
}

void TVehicleForm::AxleRemoveClick() {
  const int axle = CurrentAxle();
  if (axle < 0) {
    app::InformationBox(QStringLiteral("There is no axle selected for deleting. Select an axle and try again."), this);
    return;
  }
  if (app::Question(QStringLiteral("Are you sure you want to delete axle %1?").arg(axle + 1), this) !=
      ModalResult::Yes) {
    return;
  }
  // The reload selects the axle that moved into the removed one's place, or row 0 when the last
  // axle was removed.
  RemoveAxle(FVehicle, static_cast<std::size_t>(axle));
  LoadAxles(axle);
}

void TVehicleForm::AxleCopyClick() {
  const int axle = CurrentAxle();
  if (axle < 0) {
    app::InformationBox(QStringLiteral("There is no axle selected for copying. Select an axle and try again."), this);
    return;
  }
  // The copy is appended at the end and selected, not inserted next to the original.
  FVehicle.AddAxle(FVehicle.Axle(static_cast<std::size_t>(axle)));
  LoadAxles(static_cast<int>(FVehicle.NumAxles()) - 1);
}

void TVehicleForm::WheelPropertiesClick() {
  const int axle = CurrentAxle();
  const int wheel = CurrentWheel();
  if (wheel < 0) {
    app::InformationBox(QStringLiteral("There is no wheel selected. Select a wheel and try again."), this);
    return;
  }
  // CurrentWheel >= 0 guarantees that axle is also valid here.
  TVLibWheel& w = FVehicle.Axle(static_cast<std::size_t>(axle)).Wheel(static_cast<std::size_t>(wheel));
  TWheelForm form(w, FAllowEditing, this);
  if (app::ExecModal(form) != QDialog::Accepted || !FAllowEditing) return;
  // The dialog's values replace the whole wheel.
  w = form.Wheel();
  LoadWheels(wheel);
}

void TVehicleForm::WheelAddClick() {
  const int axle = CurrentAxle();
  if (axle < 0) {
    app::InformationBox(QStringLiteral("There is no axle selected to add wheels to. Select an axle and try again."), this);
    return;
  }
  TVLibAxle& a = FVehicle.Axle(static_cast<std::size_t>(axle));
  // A default-constructed wheel is appended and selected.
  a.AddWheel(TVLibWheel());
  LoadWheels(static_cast<int>(a.NumWheels()) - 1);
}

void TVehicleForm::WheelRemoveClick() {
  const int axle = CurrentAxle();
  const int wheel = CurrentWheel();
  if (wheel < 0) {
    app::InformationBox(QStringLiteral("There is no wheel selected for deleting. Select a wheel and try again."), this);
    return;
  }
  if (app::Question(QStringLiteral("Are you sure you want to delete wheel %1 of axle %2?").arg(wheel + 1).arg(axle + 1),
                    this) != ModalResult::Yes) {
    return;
  }
  FVehicle.Axle(static_cast<std::size_t>(axle)).RemoveWheel(static_cast<std::size_t>(wheel));
  // The wheel that follows, or the first wheel, becomes current, as with axles.
  LoadWheels(wheel);
}

void TVehicleForm::WheelCopyClick() {
  const int axle = CurrentAxle();
  const int wheel = CurrentWheel();
  if (wheel < 0) {
    app::InformationBox(QStringLiteral("There is no wheel selected for copying. Select a wheel and try again."), this);
    return;
  }
  TVLibAxle& a = FVehicle.Axle(static_cast<std::size_t>(axle));
  a.AddWheel(a.Wheel(static_cast<std::size_t>(wheel)));
  LoadWheels(static_cast<int>(a.NumWheels()) - 1);
}

void TVehicleForm::accept() {
  // Nothing is stored unless all three number fields pass. The UDL fields are checked even when
  // the UDL box is clear.
  if (!FieldsValid(FDoubleFields, {"Impact Factor", "UDL Load", "UDL Width"})) return;
  // The trimmed name is tried on a copy. A non-empty message keeps the dialog open and leaves
  // FVehicle untouched.
  TVLibVehicle edited = FVehicle;
  edited.SetId(edName->text().trimmed().toStdString());
  const std::string message = VehicleAcceptMessage(Manager(), edited, FOldVehicleId);
  if (!message.empty()) {
    app::InformationBox(Q(message), this);
    return;
  }
  FVehicle = edited;
  FVehicle.SetDescription(edDescription->text().toStdString());
  FVehicle.SetImpact(cobImpact->currentIndex() + 1);
  FVehicle.SetImpactFactor(FDoubleFields.at("Impact Factor")->Value());
  FVehicle.SetHasUdl(ckbUdl->isChecked());
  FVehicle.SetUdlLoad(FDoubleFields.at("UDL Load")->Value());
  FVehicle.SetUdlWidth(FDoubleFields.at("UDL Width")->Value());
  FVehicle.SetCategory(cobCategory->currentText().toStdString());
  // Whatever its source, the accepted vehicle is marked as stored in the user library.
  FVehicle.SetStorageType(TVLibStorageType::stUser);
  QDialog::accept();
}

}  // namespace tovrane::editor
