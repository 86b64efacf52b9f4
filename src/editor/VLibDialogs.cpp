/*
 * Builds the vehicle library dialogs on a set of shared helpers: the library list, the vehicle,
 * axle and wheel editors, the category dialogs, the import and export selection and the user
 * library manager. The library form reads and changes vehicles through the single TVLibManager
 * instance. The vehicle form edits a private copy of one vehicle, writing axle and wheel dialog
 * results into that copy, and the library form takes the copy only when the vehicle form returns
 * Accepted. Numeric entries are TDoubleField objects kept in a per-dialog dictionary and checked
 * by FieldsValid before accept. Closing the library by Close or Select saves the user library to
 * the file named in the settings.
 */
#include "VLibDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "AppSettings.h"
#include "AppStyle.h"
#include "Control.h"
#include "DrawUDV.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "Pictures.h"
#include "calc/DesignRules.h"
#include "model/DesignTypes.h"
#include "util/Format.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane::editor {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Every form reaches the same manager instance through this, so a change made in one dialog is
// seen by the others.
TVLibManager& Manager() { return TVLibManager::GetInstance(); }

// Gives each dialog its object name, caption and dialog font and removes the title-bar help
// button; help is reached by the Help button and by the context help bound to the same topic here.
void PrepareDialog(QDialog& dialog, const char* name, const QString& caption, int helpTopic) {
  dialog.setObjectName(QString::fromLatin1(name));
  dialog.setWindowTitle(caption);
  dialog.setFont(app::DialogFont());
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog.setProperty("helpTopic", helpTopic);
  app::InstallContextHelp(&dialog, helpTopic);
}

// OK and Cancel (or only Close without editing rights) and Help, right-aligned.
QHBoxLayout* DialogButtons(QDialog& dialog, bool allowEditing, int helpTopic) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  if (allowEditing) {
    QPushButton* ok = MakeButton(&dialog, "bbOk", QStringLiteral("OK"));
    // OK is the default button, so Enter accepts through accept and its validation.
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(&dialog, "bbCancel", QStringLiteral("Cancel"));
    // Cancel and Help take focus only by Tab, not by a click.
    cancel->setFocusPolicy(Qt::TabFocus);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
  } else {
    QPushButton* close = MakeButton(&dialog, "bbClose", QStringLiteral("&Close"));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(close);
  }
  QPushButton* help = MakeButton(&dialog, "bbHelp", QStringLiteral("&Help"));
  help->setFocusPolicy(Qt::TabFocus);
  // The topic is captured by value because the button outlives this call.
  QObject::connect(help, &QPushButton::clicked, &dialog, [helpTopic] { app::ShowHelpTopic(helpTopic); });
  row->addWidget(help);
  return row;
}

// Puts a label and a 10-character edit on one grid row and wraps the edit in a range-checked field
// holding value. The field is stored under key, replacing any earlier field with that key. It is
// returned so the caller can enable or disable its control.
TDoubleField* AddField(QDialog& dialog, TDoubleFieldDictionary& fields, const char* key, const char* editName,
                       const QString& caption, const TRange& range, double value, QGridLayout& grid, int row) {
  QLineEdit* edit = MakeEdit(&dialog, editName, 10);
  grid.addWidget(MakeLabel(&dialog, caption, edit), row, 0);
  grid.addWidget(edit, row, 1, Qt::AlignLeft);
  auto* field = new TDoubleField(edit, range.Minimum, range.Maximum, range.Decimals);
  field->SetValue(value);
  fields[key].reset(field);
  return field;
}

// Whether every shown, enabled field lies within its range (the first that
// does not gets the focus and shows its range).
bool FieldsValid(const TDoubleFieldDictionary& fields, std::initializer_list<const char*> order) {
  // Fields are checked in the order given, not grid order, so when several are out of range the
  // first key listed gets the focus.
  for (const char* key : order) {
    const auto found = fields.find(key);
    // A field the dialog hides or disables is not asked for.
    if (found == fields.end() || !found->second->Control()->isEnabled() || found->second->Control()->isHidden()) continue;
    // Leave is run first so Valid judges the field as if the focus had just left it.
    found->second->Leave();
    if (!found->second->Valid()) {
      found->second->Control()->setFocus();
      found->second->ShowRangeTip();
      return false;
    }
  }
  return true;
}

// The grid starts empty and is read-only, with whole-row single selection and no row numbers. Rows
// are the font height plus 6 pixels; columns fit their contents, the last one stretches and there
// is no horizontal scroll bar.
QTableWidget* MakeGrid(QWidget* parent, const char* name, const QStringList& headers) {
  auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 6);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return grid;
}

// Sets one new item per text in columns 0 onward, replacing what the row held. The callers pass
// bold for built-in rows.
void SetRow(QTableWidget& grid, int row, const QStringList& texts, bool bold = false) {
  for (int c = 0; c < texts.size(); ++c) {
    auto* item = new QTableWidgetItem(texts[c]);
    if (bold) {
      QFont font = item->font();
      font.setBold(true);
      item->setFont(font);
    }
    grid.setItem(row, c, item);
  }
}

// Fixed decimals, rounded as printf does: Number(12.345, 1) gives "12.3" and Number(2500, 0) gives
// "2500".
QString Number(double value, int decimals) { return QString::fromStdString(StrFormat("%.*f", decimals, value)); }

}  // namespace

// --- Wheel layout view --------------------------------------------------------------

TUdvView::TUdvView(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 120); }

// The vehicle is copied, so the view keeps no pointer into the caller's data. A null vehicle
// clears the sketch. The active axle and wheel are passed to the diagram as given, -1 meaning none
// when they come from CurrentAxle and CurrentWheel.
void TUdvView::Show(const TVLibVehicle* vehicle, int activeAxle, int activeWheel) {
  FHasVehicle = vehicle != nullptr;
  if (vehicle != nullptr) FVehicle = *vehicle;
  FActiveAxle = activeAxle;
  FActiveWheel = activeWheel;
  update();
}

void TUdvView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The diagram fills the whole widget and gets null when no vehicle is held.
  TUdvDiagram::Draw(painter, rect(), FHasVehicle ? &FVehicle : nullptr, FActiveAxle, FActiveWheel);
}

// --- Axle ---------------------------------------------------------------------------------

TAxleForm::TAxleForm(const TVLibAxle& axle, bool isFrontAxle, bool allowEditing, QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmAxle", QStringLiteral("Axle Properties"), LibraryHelpTopic::Axle);
  auto* grid = new QGridLayout;
  // Spacing is 0 to 30000 mm with no decimals; load is 0 to 99999.9 kN with one decimal.
  TDoubleField* spacing = AddField(*this, FDoubleFields, "Spacing", "medSpacing",
                                   QStringLiteral("Spacing from preceeding axle, &Sp (mm):"), {0, 30000, 0},
                                   axle.Spacing(), *grid, 0);
  TDoubleField* load = AddField(*this, FDoubleFields, "Loading", "medLoading", QStringLiteral("Axle &load (kN):"),
                                {0, 99999.9, 1}, axle.Loading(), *grid, 1);
  // The front axle's spacing field stays disabled, so FieldsValid skips it, and
  // AxlePropertiesClick keeps that axle's spacing whatever the field holds.
  spacing->Control()->setEnabled(allowEditing && !isFrontAxle);
  load->Control()->setEnabled(allowEditing);
  QLabel* note = MakeNote(this, "lblNote");
  note->setText(QStringLiteral(
      "NOTE: The spacing, Sp, is the distance between this axle and the preceeding axle toward the front of the "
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
  // The dialog stays open while a shown, enabled field is out of range.
  if (FieldsValid(FDoubleFields, {"Spacing", "Loading"})) QDialog::accept();
}

// --- Wheel --------------------------------------------------------------------------------

TWheelForm::TWheelForm(const TVLibWheel& wheel, bool allowEditing, QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmWheel", QStringLiteral("Wheel Properties"), LibraryHelpTopic::Wheel);
  auto* grid = new QGridLayout;
  // Length and width must be at least 1 mm, and the spacing may be 0, which means a single centred
  // wheel as the note says.
  AddField(*this, FDoubleFields, "Length", "medLength", QStringLiteral("Length of contact area, &A (mm):"),
           {1, 9999, 0}, wheel.Length(), *grid, 0);
  AddField(*this, FDoubleFields, "Width", "medWidth", QStringLiteral("Width of contact area, &B (mm):"), {1, 9999, 0},
           wheel.Width(), *grid, 1);
  AddField(*this, FDoubleFields, "Spacing", "medSpacing", QStringLiteral("Spacing of wheel centres, &G (mm):"),
           {0, 99999, 0}, wheel.Spacing(), *grid, 2);
  // Every field follows allowEditing, so a built-in vehicle's wheel can be viewed but not changed.
  for (auto& [key, field] : FDoubleFields) field->Control()->setEnabled(allowEditing);
  QLabel* picture = MakePicture(this, "imgWheel");
  ShowPicture(*picture, QStringLiteral("wheel-dimensions"));
  QLabel* note = MakeNote(this, "lblNote");
  note->setText(QStringLiteral(
      "NOTE: To define a single wheel in the centre of the axle specify zero for the spacing of the wheel centres (G)."));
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

// The constructor takes width, length, spacing, an order different from the grid rows, which show
// length first.
TVLibWheel TWheelForm::Wheel() const {
  return TVLibWheel(FDoubleFields.at("Width")->Value(), FDoubleFields.at("Length")->Value(),
                    FDoubleFields.at("Spacing")->Value());
}

void TWheelForm::accept() {
  // Width is checked before length, so when both are out of range the width field, on the second
  // row, gets the focus.
  if (FieldsValid(FDoubleFields, {"Width", "Length", "Spacing"})) QDialog::accept();
}

// --- Vehicle --------------------------------------------------------------------------------

TVehicleForm::TVehicleForm(const TVLibVehicle& vehicle, bool allowEditing, QWidget* parent)
    : QDialog(parent), FVehicle(vehicle), FOldVehicleId(vehicle.Id()), FAllowEditing(allowEditing) {
  PrepareDialog(*this, "frmVehicle", QStringLiteral("Vehicle Properties"), LibraryHelpTopic::Vehicle);
  edName = MakeEdit(this, "edName", 24);
  edDescription = MakeEdit(this, "edDescription", 48);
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
  // The impact factor is built directly rather than with AddField because it shares grid row 3
  // with the impact list, in columns 2 and 3; its range is 0.1 to 5.0 with two decimals.
  auto* impact = new TDoubleField(medImpactFactor, 0.1, 5.0, 2);
  impact->SetValue(vehicle.ImpactFactor());
  FDoubleFields["Impact Factor"].reset(impact);
  grid->addWidget(lblImpactFactor, 3, 2, Qt::AlignRight);
  grid->addWidget(medImpactFactor, 3, 3, Qt::AlignLeft);
  grid->addWidget(ckbUdl, 4, 0, 1, 4);
  TDoubleField* udl = AddField(*this, FDoubleFields, "UDL Load", "medUdlLoad", QStringLiteral("&UDL load (kN/m):"),
                               {0, 99999.999, 3}, vehicle.UdlLoad(), *grid, 5);
  TDoubleField* udlWidth = AddField(*this, FDoubleFields, "UDL Width", "medUdlWidth",
                                    QStringLiteral("UDL distribution &width (m):"), {0, 30, 3}, vehicle.UdlWidth(),
                                    *grid, 6);
  medUdlLoad = udl->Control();
  medUdlWidth = udlWidth->Control();
  // The labels AddField placed at column 0 of rows 5 and 6 are fetched back so ShowUdl can hide
  // them with their edits.
  lblUdlLoad = qobject_cast<QLabel*>(grid->itemAtPosition(5, 0)->widget());
  lblUdlWidth = qobject_cast<QLabel*>(grid->itemAtPosition(6, 0)->widget());
  // The stretch in the empty column 4 keeps the fields packed to the left.
  grid->setColumnStretch(4, 1);

  // Axles and wheels.
  auto* axles = new QGroupBox(QStringLiteral(" Axles "), this);
  grdAxles = MakeGrid(axles, "grdAxles", {QStringLiteral("No."), QStringLiteral("Spacing (mm)"), QStringLiteral("Load (kN)")});
  grdAxles->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 34);
  auto* axleButtons = new QVBoxLayout;
  const std::tuple<const char*, const char*, void (TVehicleForm::*)()> axleCommands[] = {
      {"bbAxleProperties", "&Properties...", &TVehicleForm::AxlePropertiesClick},
      {"bbAxleAdd", "&Add...", &TVehicleForm::AxleAddClick},
      {"bbAxleRemove", "&Remove", &TVehicleForm::AxleRemoveClick},
      {"bbAxleCopy", "&Copy", &TVehicleForm::AxleCopyClick}};
  for (const auto& [name, text, command] : axleCommands) {
    QPushButton* b = MakeButton(axles, name, QString::fromLatin1(text));
    connect(b, &QPushButton::clicked, this, command);
    // In read-only mode only the Properties button stays visible, so axles can still be inspected
    // but not changed.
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
    // As with axles, the add, remove and copy buttons are hidden when editing is not allowed.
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
    // A category not in the current list falls back to the first entry.
    cobCategory->setCurrentIndex(category >= 0 ? category : 0);
    for (const char* name : ImpactNames) cobImpact->addItem(QString::fromLatin1(name));
    // Impact codes 1 to 4 map to list indexes 0 to 3; for example code 3 selects index 2, and
    // accept writes index + 1 back. Any other code selects the first entry.
    cobImpact->setCurrentIndex(vehicle.Impact() >= 1 && vehicle.Impact() <= 4 ? vehicle.Impact() - 1 : 0);
    ckbUdl->setChecked(vehicle.HasUdl());
    FLatched = false;
  }
  // Every input follows allowEditing, including the impact factor and UDL fields while they are
  // hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{edName, edDescription, cobCategory, cobImpact, ckbUdl, medImpactFactor,
                                                    medUdlLoad, medUdlWidth}) {
    w->setEnabled(allowEditing);
  }
  // Names are kept in capitals.
  connect(edName, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The cursor position is restored because setText moves it to the end. textEdited is not
    // emitted by setText, so the upper-casing does not call itself again.
    const int at = edName->cursorPosition();
    edName->setText(text.toUpper());
    edName->setCursorPosition(at);
  });
  connect(cobImpact, &QComboBox::currentIndexChanged, this, [this] { ShowImpact(); });
  connect(ckbUdl, &QCheckBox::toggled, this, [this] { ShowUdl(); });
  // Picking another axle refills the wheel grid for it with the first wheel current. FLatched is
  // raised inside LoadAxles and LoadWheels, so their own setCurrentCell calls do not start a
  // second reload.
  connect(grdAxles, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) LoadWheels(0);
  });
  connect(grdWheels, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) Redraw();
  });
  connect(grdAxles, &QTableWidget::cellDoubleClicked, this, [this] { AxlePropertiesClick(); });
  connect(grdWheels, &QTableWidget::cellDoubleClicked, this, [this] { WheelPropertiesClick(); });
  // The initial impact and UDL visibility is set from the filled controls, then both grids are
  // filled with the first axle and its first wheel current.
  ShowImpact();
  ShowUdl();
  LoadAxles(0);
}

// Answers -1 when no row is current or the row no longer matches an axle of the copy.
int TVehicleForm::CurrentAxle() const {
  const int row = grdAxles->currentRow();
  return row >= 0 && row < static_cast<int>(FVehicle.NumAxles()) ? row : -1;
}

// Answers -1 also when no axle is current, so a valid wheel index always implies a valid axle
// index.
int TVehicleForm::CurrentWheel() const {
  const int axle = CurrentAxle();
  const int row = grdWheels->currentRow();
  return axle >= 0 && row >= 0 && row < static_cast<int>(FVehicle.Axle(static_cast<std::size_t>(axle)).NumWheels())
             ? row
             : -1;
}

// A focus outside the axle rows selects row 0. For example, after the last of 3 axles is removed,
// LoadAxles(2) finds only 2 axles and selects the first. The wheels are reloaded once, after the
// latch is dropped.
void TVehicleForm::LoadAxles(int focus) {
  FLatched = true;
  grdAxles->setRowCount(static_cast<int>(FVehicle.NumAxles()));
  for (std::size_t a = 0; a < FVehicle.NumAxles(); ++a) {
    const TVLibAxle& axle = FVehicle.Axle(a);
    SetRow(*grdAxles, static_cast<int>(a),
           {QString::number(a + 1), Number(axle.Spacing(), 0), Number(axle.Loading(), 1)});
  }
  if (FVehicle.NumAxles() > 0) {
    grdAxles->setCurrentCell(focus >= 0 && focus < static_cast<int>(FVehicle.NumAxles()) ? focus : 0, 0);
  }
  FLatched = false;
  LoadWheels(0);
}

void TVehicleForm::LoadWheels(int focus) {
  FLatched = true;
  const int axle = CurrentAxle();
  // The group title names the axle whose wheels are listed, numbered from 1.
  gbWheels->setTitle(axle >= 0 ? QStringLiteral(" Wheels for axle %1 ").arg(axle + 1) : QStringLiteral(" Wheels "));
  const std::vector<TVLibWheel> none;
  // With no current axle the empty local list is shown; it lives until the function ends, so the
  // reference stays valid.
  const auto& wheels = axle >= 0 ? FVehicle.Axle(static_cast<std::size_t>(axle)).Wheels() : none;
  grdWheels->setRowCount(static_cast<int>(wheels.size()));
  for (std::size_t w = 0; w < wheels.size(); ++w) {
    SetRow(*grdWheels, static_cast<int>(w),
           {QString::number(w + 1), Number(wheels[w].Length(), 0), Number(wheels[w].Width(), 0),
            Number(wheels[w].Spacing(), 0)});
  }
  // As with axles, a focus outside the wheel rows selects the first wheel.
  if (!wheels.empty()) grdWheels->setCurrentCell(focus >= 0 && focus < static_cast<int>(wheels.size()) ? focus : 0, 0);
  FLatched = false;
  Redraw();
}

// The view copies FVehicle, so the sketch shows the copy as it stands, with the current axle and
// wheel marked.
void TVehicleForm::Redraw() { imgVehicle->Show(&FVehicle, CurrentAxle(), CurrentWheel()); }

void TVehicleForm::ShowImpact() {
  // The factor is shown only for the impact code Other, using the same index + 1 mapping as the
  // fill and accept.
  const bool other = cobImpact->currentIndex() + 1 == ImpactCode::Other;
  lblImpactFactor->setVisible(other);
  medImpactFactor->setVisible(other);
}

// The two UDL labels and edits are shown only while the checkbox is ticked.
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
  // A reference into the private copy; it is written only when the axle dialog is accepted and
  // editing is allowed.
  TVLibAxle& a = FVehicle.Axle(static_cast<std::size_t>(axle));
  TAxleForm form(a, axle == 0, FAllowEditing, this);
  if (app::ExecModal(form) != QDialog::Accepted || !FAllowEditing) return;
  // Axle 0 keeps its own spacing because its spacing field was disabled.
  a.SetSpacing(axle == 0 ? a.Spacing() : form.AxleSpacing());
  a.SetLoading(form.AxleLoading());
  // Reloading with the same index keeps the edited axle selected and its wheel list shown.
  LoadAxles(axle);
}

void TVehicleForm::AxleAddClick() {
  // The new axle is built by NewAxle from the vehicle, appended, and selected as the last row.
  FVehicle.AddAxle(NewAxle(FVehicle));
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
  // Reloading with the removed index selects the axle that moved into its place, or the first axle
  // when the last one was removed.
  RemoveAxle(FVehicle, static_cast<std::size_t>(axle));
  LoadAxles(axle);
}

void TVehicleForm::AxleCopyClick() {
  const int axle = CurrentAxle();
  if (axle < 0) {
    app::InformationBox(QStringLiteral("There is no axle selected for copying. Select an axle and try again."), this);
    return;
  }
  // The copy is appended at the end, not after the axle it came from.
  FVehicle.AddAxle(FVehicle.Axle(static_cast<std::size_t>(axle)));
  LoadAxles(static_cast<int>(FVehicle.NumAxles()) - 1);
}

void TVehicleForm::WheelPropertiesClick() {
  const int axle = CurrentAxle();
  const int wheel = CurrentWheel();
  // A valid wheel implies a valid axle, so this one test covers both cases.
  if (wheel < 0) {
    app::InformationBox(QStringLiteral("There is no wheel selected. Select a wheel and try again."), this);
    return;
  }
  TVLibWheel& w = FVehicle.Axle(static_cast<std::size_t>(axle)).Wheel(static_cast<std::size_t>(wheel));
  TWheelForm form(w, FAllowEditing, this);
  if (app::ExecModal(form) != QDialog::Accepted || !FAllowEditing) return;
  // The whole wheel is replaced by the dialog's width, length and spacing.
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
  // The wheel that moved into the removed place becomes current, or the first wheel when the last
  // one was removed.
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
  // The copied wheel is appended to the same axle and becomes current.
  a.AddWheel(a.Wheel(static_cast<std::size_t>(wheel)));
  LoadWheels(static_cast<int>(a.NumWheels()) - 1);
}

void TVehicleForm::accept() {
  // Only the impact factor and UDL fields are range-checked here; FieldsValid skips whichever of
  // them is hidden or disabled.
  if (!FieldsValid(FDoubleFields, {"Impact Factor", "UDL Load", "UDL Width"})) return;
  // The new name is tried on a trial copy, so a rejected name leaves FVehicle unchanged and the
  // dialog open. The old id is passed so the check knows which vehicle is being renamed.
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
  // Every accepted vehicle is stored as a user vehicle.
  FVehicle.SetStorageType(TVLibStorageType::stUser);
  QDialog::accept();
}

// --- Category -----------------------------------------------------------------------------------

TCategoryForm::TCategoryForm(const TVLibCategory& category, bool allowEditing, QWidget* parent)
    : QDialog(parent), FCategory(category), FOldCategoryName(category.Name()) {
  PrepareDialog(*this, "frmCategory", QStringLiteral("Category Properties"), LibraryHelpTopic::Categories);
  edName = MakeEdit(this, "edName", 30);
  // The name is only shown and, when allowed, edited; accept commits it.
  edName->setText(Q(category.Name()));
  edName->setEnabled(allowEditing);
  auto* row = new QHBoxLayout;
  row->addWidget(MakeLabel(this, QStringLiteral("&Name:"), edName));
  row->addWidget(edName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(DialogButtons(*this, allowEditing, LibraryHelpTopic::Categories));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TVLibCategory TCategoryForm::Category() const { return FCategory; }

void TCategoryForm::accept() {
  // Spaces around the name are dropped before the check against the manager's categories.
  const std::string name = edName->text().trimmed().toStdString();
  const std::string message = CategoryAcceptMessage(Manager(), name, FOldCategoryName);
  if (!message.empty()) {
    app::InformationBox(Q(message), this);
    return;
  }
  FCategory.SetName(name);
  // An accepted category always becomes a user category.
  FCategory.SetStorageType(TVLibStorageType::stUser);
  QDialog::accept();
}

// --- Categories ---------------------------------------------------------------------------------

TCategoriesForm::TCategoriesForm(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmCategories", QStringLiteral("Vehicle Categories"), LibraryHelpTopic::Categories);
  grdCategories = MakeGrid(this, "grdCategories", {QStringLiteral("Category"), QStringLiteral("Built-in")});
  grdCategories->setMinimumSize(360, 260);
  auto* buttons = new QVBoxLayout;
  const std::tuple<const char*, const char*, void (TCategoriesForm::*)()> commands[] = {
      {"bbProperties", "&Properties...", &TCategoriesForm::PropertiesClick},
      {"bbAdd", "&Add...", &TCategoriesForm::AddClick},
      {"bbRemove", "&Remove", &TCategoriesForm::RemoveClick}};
  for (const auto& [name, text, command] : commands) {
    QPushButton* b = MakeButton(this, name, QString::fromLatin1(text));
    connect(b, &QPushButton::clicked, this, command);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  QPushButton* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  connect(grdCategories, &QTableWidget::cellDoubleClicked, this, [this] { PropertiesClick(); });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grdCategories, 1);
  layout->addLayout(buttons);
  // The first fill focuses no name, so the first category becomes current.
  Load({});
}

std::string TCategoriesForm::CurrentName() const {
  const int row = grdCategories->currentRow();
  return row >= 0 && grdCategories->item(row, 0) != nullptr ? grdCategories->item(row, 0)->text().toStdString()
                                                            : std::string();
}

// If focus names no listed category, row 0 becomes current. A category without details is treated
// as built-in and shown bold.
void TCategoriesForm::Load(const std::string& focus) {
  std::vector<std::string> names;
  Manager().PopulateCategoryList(names);
  grdCategories->setRowCount(static_cast<int>(names.size()));
  int focusRow = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const TVLibCategory* category = Manager().GetCategoryDetails(names[i]);
    const bool user = category != nullptr && category->StorageType() == TVLibStorageType::stUser;
    SetRow(*grdCategories, static_cast<int>(i), {Q(names[i]), user ? QString() : QStringLiteral("yes")}, !user);
    if (names[i] == focus) focusRow = static_cast<int>(i);
  }
  if (!names.empty()) grdCategories->setCurrentCell(focusRow, 0);
}

void TCategoriesForm::PropertiesClick() {
  const std::string name = CurrentName();
  const TVLibCategory* category = name.empty() ? nullptr : Manager().GetCategoryDetails(name);
  if (category == nullptr) {
    app::InformationBox(QStringLiteral("There is no category selected. Select a category and try again."), this);
    return;
  }
  // Built-in categories open read-only, and their result is ignored.
  const bool user = category->StorageType() == TVLibStorageType::stUser;
  TCategoryForm form(*category, user, this);
  if (app::ExecModal(form) != QDialog::Accepted || !user) return;
  const TVLibCategory edited = form.Category();
  // An unchanged name writes nothing. A rename passes both names to ChangeCategory, whose result
  // sets FModified, then swaps the old record for the edited one.
  if (edited.Name() != name) {
    FModified |= Manager().ChangeCategory(name, edited.Name());
    Manager().RemoveCategory(*category);
    Manager().AddCategory(edited);
  }
  Load(edited.Name());
}

void TCategoriesForm::AddClick() {
  TVLibCategory category(NewCategoryName(Manager()));
  category.SetStorageType(TVLibStorageType::stUser);
  // The new user category is added at once and selected; FModified is not set.
  Manager().AddCategory(category);
  Load(category.Name());
}

void TCategoriesForm::RemoveClick() {
  const std::string name = CurrentName();
  const TVLibCategory* category = name.empty() ? nullptr : Manager().GetCategoryDetails(name);
  if (category == nullptr) {
    app::InformationBox(QStringLiteral("There is no category selected for deleting. Select a category and try again."),
                        this);
    return;
  }
  if (category->StorageType() != TVLibStorageType::stUser) {
    app::InformationBox(QStringLiteral("Categories from the built-in library cannot be deleted."), this);
    return;
  }
  if (app::Question(QStringLiteral("Are you sure you want to delete this category (%1)?").arg(Q(name)), this) !=
      ModalResult::Yes) {
    return;
  }
  // The category is copied first, so the argument does not depend on the manager entry being
  // removed.
  const TVLibCategory removed = *category;
  FModified |= Manager().RemoveCategory(removed);
  Load({});
}

// --- Selection -------------------------------------------------------------------------------------

TSelectionForm::TSelectionForm(bool import, const TVLibList& source, QWidget* parent) : QDialog(parent), FSource(source) {
  PrepareDialog(*this, "frmSelection",
                import ? QStringLiteral("Select Vehicles To Import") : QStringLiteral("Select Vehicles To Export"),
                LibraryHelpTopic::Manager);
  lstVehicles = new QListWidget(this);
  lstVehicles->setObjectName(QStringLiteral("lstVehicles"));
  lstVehicles->setMinimumSize(420, 280);
  // Each vehicle is listed as "id: description" in source order and starts ticked.
  for (const TVLibVehicle& v : source.Vehicles()) {
    auto* item = new QListWidgetItem(Q(StrFormat("%s: %s", v.Id().c_str(), v.Description().c_str())), lstVehicles);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
  }
  QPushButton* all = MakeButton(this, "bbSelectAll", QStringLiteral("Select &all"));
  QPushButton* clear = MakeButton(this, "bbClearAll", QStringLiteral("C&lear all"));
  // One helper sets every row to the same check state; both buttons hold their own copy of it.
  const auto checkAll = [this](Qt::CheckState state) {
    for (int i = 0; i < lstVehicles->count(); ++i) lstVehicles->item(i)->setCheckState(state);
  };
  connect(all, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
  connect(clear, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
  auto* side = new QVBoxLayout;
  side->addWidget(all);
  side->addWidget(clear);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(lstVehicles, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(DialogButtons(*this, true, LibraryHelpTopic::Manager));
}

// Builds one flag per list row in list order, and SelectedVehicles matches the flags to the source
// vehicles by position, which holds because the rows were added in that order.
TVLibList TSelectionForm::Selected() const {
  std::vector<bool> chosen;
  for (int i = 0; i < lstVehicles->count(); ++i) chosen.push_back(lstVehicles->item(i)->checkState() == Qt::Checked);
  return SelectedVehicles(Manager(), FSource, chosen);
}

// --- User library manager -----------------------------------------------------------------------------

namespace {

bool SameFile(const std::string& a, const std::string& b) { return app::SameFilePath(a, b); }

// The built-in library's own file, so it can be refused as an import source, an export target or a
// new user library.
std::string SystemLibraryPath() { return Manager().SystemList().FileName(); }

}  // namespace

TManagerForm::TManagerForm(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmManager", QStringLiteral("User Vehicle Library"), LibraryHelpTopic::Manager);
  lblFileName = new QLabel(this);
  lblFileName->setObjectName(QStringLiteral("lblFileName"));
  // Plain text, so a file name is never read as markup.
  lblFileName->setTextFormat(Qt::PlainText);
  QPushButton* import = MakeButton(this, "bbImport", QStringLiteral("Import..."));
  QPushButton* exportButton = MakeButton(this, "bbExport", QStringLiteral("Export..."));
  QPushButton* change = MakeButton(this, "bbChange", QStringLiteral("Change..."));
  QPushButton* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  QPushButton* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(LibraryHelpTopic::Manager); });
  connect(import, &QPushButton::clicked, this, &TManagerForm::ImportClick);
  connect(exportButton, &QPushButton::clicked, this, &TManagerForm::ExportClick);
  connect(change, &QPushButton::clicked, this, &TManagerForm::ChangeClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {import, exportButton, change}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(help);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("The current user vehicle library is:"), this));
  layout->addWidget(lblFileName);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  ShowFileName();
}

void TManagerForm::ShowFileName() {
  const std::string& file = app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary;
  // An empty setting shows a placeholder instead of a blank line.
  lblFileName->setText(file.empty() ? QStringLiteral("no user vehicle library specified") : Q(file));
}

void TManagerForm::ImportClick() {
  app::TFileRequest request;
  request.Mode = app::TFileRequest::TMode::Open;
  request.Title = QStringLiteral("Import User Vehicle Database");
  request.Filter = QStringLiteral("Vehicle library (*.vlb);;Older vehicle library (*.dat)");
  request.DefaultSuffix = QStringLiteral("vlb");
  request.Folder = Q(app::TController::GetInstance().ExportPath());
  const std::string file = app::AskFileName(this, request).toStdString();
  if (file.empty()) return;
  const std::string& user = app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary;
  // Importing from the current user library or the built-in library is refused before any file is
  // read.
  if (SameFile(file, user)) {
    app::MessageDlg(QStringLiteral("Cannot import from the current user vehicle library."), TMessageBoxKind::Warning,
                    mbOK, mbOK, 0, this);
    return;
  }
  if (SameFile(file, SystemLibraryPath())) {
    app::MessageDlg(QStringLiteral("Cannot import from the built-in vehicle library."), TMessageBoxKind::Warning, mbOK,
                    mbOK, 0, this);
    return;
  }
  // The file is read into a separate user-type list, so a failed read leaves the manager
  // unchanged.
  TVLibList source(TVLibStorageType::stUser);
  source.SetFileName(file);
  try {
    source.Load();
  } catch (const std::exception& e) {
    // The exception text is shown under the file name, and the import stops.
    app::ErrorBox(QStringLiteral("The vehicle library could not be read.\n\n%1\n%2").arg(Q(file), Q(e.what())), this);
    return;
  }
  TSelectionForm selection(true, source, this);
  if (app::ExecModal(selection) != QDialog::Accepted) return;
  ImportVehicles(Manager(), selection.Selected());
  // FModified is set after any accepted selection, so the caller reloads even when nothing was
  // ticked.
  FModified = true;
}

void TManagerForm::ExportClick() {
  const TVLibList& user = Manager().UserList();
  // An empty user library is reported before any dialog opens.
  if (user.VehicleCount() == 0) {
    app::InformationBox(QStringLiteral("There are no items to select."), this);
    return;
  }
  TSelectionForm selection(false, user, this);
  if (app::ExecModal(selection) != QDialog::Accepted) return;
  // The vehicles are chosen before the file is asked for, and the target file is then checked
  // against the current user library and the built-in library.
  TVLibList chosen = selection.Selected();
  app::TFileRequest request;
  request.Mode = app::TFileRequest::TMode::Save;
  request.Title = QStringLiteral("Export User Vehicle Database");
  request.Filter = QStringLiteral("Vehicle library (*.vlb)");
  request.DefaultSuffix = QStringLiteral("vlb");
  request.Folder = Q(app::TController::GetInstance().ExportPath());
  const std::string file = app::AskFileName(this, request).toStdString();
  if (file.empty()) return;
  if (SameFile(file, app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary)) {
    app::MessageDlg(QStringLiteral("Cannot export to the current user vehicle library."), TMessageBoxKind::Warning,
                    mbOK, mbOK, 0, this);
    return;
  }
  if (SameFile(file, SystemLibraryPath())) {
    app::MessageDlg(QStringLiteral("Cannot export to the built-in vehicle library."), TMessageBoxKind::Warning, mbOK,
                    mbOK, 0, this);
    return;
  }
  chosen.SetFileName(file);
  // The chosen list gets the target name and is marked modified before Save writes it.
  chosen.SetModified(true);
  try {
    chosen.Save();
  } catch (const std::exception&) {
    app::ErrorBox(QStringLiteral("An error occurred creating the export file.\r\r%1").arg(Q(file)), this);
  }
}

void TManagerForm::ChangeClick() {
  app::TAppSettings& settings = app::TAppSettings::GetInstance();
  app::TFileRequest request;
  request.Mode = app::TFileRequest::TMode::Save;  // the file need not exist
  request.ConfirmOverwrite = false;                // nothing is written over it
  request.Title = QStringLiteral("Change User Vehicle Database");
  request.Filter = QStringLiteral("Vehicle library (*.vlb)");
  request.DefaultSuffix = QStringLiteral("vlb");
  // The file dialog starts in the folder of the current user library, with its name filled in.
  request.Folder = QFileInfo(Q(settings.VehicleLibraryPrefs().UserVehicleLibrary)).absolutePath();
  request.FileName = Q(settings.VehicleLibraryPrefs().UserVehicleLibrary);
  const std::string file = app::AskFileName(this, request).toStdString();
  if (file.empty()) return;
  if (SameFile(file, SystemLibraryPath())) {
    app::MessageDlg(QStringLiteral("Cannot select the built-in vehicle library as the user vehicle library."),
                    TMessageBoxKind::Warning, mbOK, mbOK, 0, this);
    return;
  }
  // The library being left is saved first, so what was imported into it stays.
  Manager().SaveUserLibrary(settings.VehicleLibraryPrefs().UserVehicleLibrary);
  settings.VehicleLibraryPrefs().UserVehicleLibrary = file;
  // The settings point to the new file before it is loaded, so later saves go to it.
  Manager().LoadUserLibrary(file);
  ShowFileName();
  FModified = true;
}

// --- Library -----------------------------------------------------------------------------------------

namespace {

// The built-in filter of the list, kept between openings: 0 all, 1 built-in, 2 user.
int& ShownVehicles() {
  // Static, so the chosen filter lasts for the rest of the run across openings of the library.
  static int shown = 0;
  return shown;
}

}  // namespace

TLibraryForm::TLibraryForm(bool allowSelection, QWidget* parent) : QDialog(parent), FAllowSelection(allowSelection) {
  PrepareDialog(*this, "frmLibrary", QStringLiteral("Vehicle Library"), LibraryHelpTopic::Library);
  edFilter = MakeEdit(this, "edFilter", 24);
  edFilter->setClearButtonEnabled(true);
  cobShow = MakeList(this, "cobShow");
  cobShow->addItems({QStringLiteral("all vehicles"), QStringLiteral("built-in vehicles"), QStringLiteral("user vehicles")});
  // The list reopens with the filter last chosen.
  cobShow->setCurrentIndex(ShownVehicles());
  grdVehicles = MakeGrid(this, "grdVehicles",
                         {QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Category"),
                          QStringLiteral("Built-in")});
  grdVehicles->setMinimumSize(640, 280);
  grdVehicles->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Columns can be resized by hand, and only the description column takes the spare width.
  grdVehicles->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grdVehicles->horizontalHeader()->setStretchLastSection(false);
  imgVehicle = new TUdvView(this);
  imgVehicle->setObjectName(QStringLiteral("imgVehicle"));
  imgVehicle->setFixedHeight(150);
  QString note;
  // The lines are joined as they stand, with no separator added.
  for (const char* line : LvceNoteLines) note += QString::fromLatin1(line);
  lblLvceNote = MakeNote(this, "lblLvceNote");
  lblLvceNote->setText(note);
  lblImpact = MakeLabel(this, QString(), nullptr, "lblImpact");

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(MakeLabel(this, QStringLiteral("&Find:"), edFilter));
  filterRow->addWidget(edFilter);
  filterRow->addSpacing(12);
  filterRow->addWidget(MakeLabel(this, QStringLiteral("Sho&w:"), cobShow));
  filterRow->addWidget(cobShow);
  filterRow->addStretch(1);

  auto* buttons = new QVBoxLayout;
  QPushButton* select = MakeButton(this, "bbSelect", QStringLiteral("Select"));
  select->setVisible(allowSelection);
  // Select is the default button only when the form is opened to pick a vehicle.
  select->setDefault(allowSelection);
  connect(select, &QPushButton::clicked, this, &TLibraryForm::SelectClick);
  buttons->addWidget(select);
  const std::tuple<const char*, const char*, void (TLibraryForm::*)()> commands[] = {
      {"bbProperties", "&Properties...", &TLibraryForm::PropertiesClick},
      {"bbAdd", "&Add...", &TLibraryForm::AddClick},
      {"bbCopy", "C&opy", &TLibraryForm::CopyClick},
      {"bbRemove", "&Remove", &TLibraryForm::RemoveClick},
      {"bbCategories", "Ca&tegories...", &TLibraryForm::CategoriesClick},
      {"bbLibrary", "&Library...", &TLibraryForm::LibraryClick}};
  for (const auto& [name, text, command] : commands) {
    QPushButton* b = MakeButton(this, name, QString::fromLatin1(text));
    connect(b, &QPushButton::clicked, this, command);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  QPushButton* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(LibraryHelpTopic::Library); });
  QPushButton* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(help);
  buttons->addWidget(close);

  auto* left = new QVBoxLayout;
  left->addLayout(filterRow);
  left->addWidget(grdVehicles, 1);
  left->addWidget(imgVehicle);
  left->addWidget(lblLvceNote);
  left->addWidget(lblImpact);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  // The choice is remembered for the next opening before the rows are filtered.
  connect(cobShow, &QComboBox::currentIndexChanged, this, [this](int index) {
    ShownVehicles() = index;
    ApplyFilter();
  });
  connect(grdVehicles, &QTableWidget::currentCellChanged, this, [this] { ShowVehicle(); });
  connect(grdVehicles, &QTableWidget::cellDoubleClicked, this, [this] { PropertiesClick(); });
  LoadGrid({});
}

// Rebuilds every row from the manager's vehicle ids, with built-in vehicles in bold and marked
// "yes". All rows are unhidden first, so the id column is fitted to every id before the filter
// hides any. The vehicle named by focus becomes current; otherwise the first shown row does.
void TLibraryForm::LoadGrid(const std::string& focus) {
  const std::vector<std::string>& ids = Manager().Vehicles();
  grdVehicles->setRowCount(static_cast<int>(ids.size()));
  for (int row = 0; row < grdVehicles->rowCount(); ++row) grdVehicles->setRowHidden(row, false);
  int focusRow = -1;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const TVLibVehicle* v = Manager().GetVehicleDetails(ids[i]);
    if (v == nullptr) continue;
    const bool system = v->StorageType() != TVLibStorageType::stUser;
    SetRow(*grdVehicles, static_cast<int>(i),
           {Q(v->Id()), Q(v->Description()), Q(v->Category()), system ? QStringLiteral("yes") : QString()}, system);
    // No category ("<none>") shows as an empty cell.
    if (v->Category() == NoCategory) grdVehicles->item(static_cast<int>(i), 2)->setText(QString());
    if (ids[i] == focus) focusRow = static_cast<int>(i);
  }
  grdVehicles->resizeColumnToContents(0);  // every row shown: the widest id counts
  ApplyFilter();
  if (focusRow < 0) {
    // The first row shown.
    for (int row = 0; row < grdVehicles->rowCount() && focusRow < 0; ++row) {
      if (!grdVehicles->isRowHidden(row)) focusRow = row;
    }
  }
  if (focusRow >= 0) grdVehicles->setCurrentCell(focusRow, 0);
  ShowVehicle();
}

void TLibraryForm::ApplyFilter() {
  const QString text = edFilter->text().trimmed();
  for (int row = 0; row < grdVehicles->rowCount(); ++row) {
    bool match = text.isEmpty();
    // The text matches, ignoring case, anywhere in the name, description or category column; an
    // empty text matches every row.
    for (int c = 0; !match && c < 3; ++c) {
      const QTableWidgetItem* item = grdVehicles->item(row, c);
      match = item != nullptr && item->text().contains(text, Qt::CaseInsensitive);
    }
    const QTableWidgetItem* builtIn = grdVehicles->item(row, 3);
    // A row counts as built-in when its fourth column is not empty. For example, "user vehicles"
    // (index 2) hides every row marked "yes".
    const bool system = builtIn != nullptr && !builtIn->text().isEmpty();
    const int shown = cobShow->currentIndex();
    if ((shown == 1 && !system) || (shown == 2 && system)) match = false;
    grdVehicles->setRowHidden(row, !match);
  }
  // The current row is always one that is shown (the first, when the filter
  // hid it), and the sketch follows it.
  const int current = grdVehicles->currentRow();
  if (current < 0 || grdVehicles->isRowHidden(current)) {
    int first = -1;
    for (int row = 0; row < grdVehicles->rowCount() && first < 0; ++row) {
      if (!grdVehicles->isRowHidden(row)) first = row;
    }
    if (first >= 0) {
      grdVehicles->setCurrentCell(first, 0);
    } else {
      // With every row hidden, no row is current, so the sketch and impact line are cleared.
      grdVehicles->setCurrentCell(-1, -1);
    }
  }
  ShowVehicle();
}

std::string TLibraryForm::CurrentId() const {
  const int row = grdVehicles->currentRow();
  // A hidden current row answers an empty id, so no command acts on a vehicle the user cannot see.
  if (row < 0 || grdVehicles->isRowHidden(row) || grdVehicles->item(row, 0) == nullptr) return {};
  return grdVehicles->item(row, 0)->text().toStdString();
}

void TLibraryForm::ShowVehicle() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  // A built-in vehicle for which IsLVCEVehicle is true shows the note in place of the sketch.
  const bool lvce = v != nullptr && v->StorageType() != TVLibStorageType::stUser && TVLibManager::IsLVCEVehicle(id);
  imgVehicle->setVisible(!lvce);
  lblLvceNote->setVisible(lvce);
  imgVehicle->Show(v);
  lblImpact->setText(v == nullptr ? QString() : QStringLiteral("Impact: %1").arg(Q(VehicleImpactText(*v))));
}

void TLibraryForm::SelectClick() {
  const std::string id = CurrentId();
  if (id.empty()) {
    app::InformationBox(QStringLiteral("There is no vehicle selected from the list."), this);
    return;
  }
  FVehicleName = id;
  // The save result is not checked here.
  SaveUserLibrary();  // closing by Select keeps the edits as Close does
  accept();
}

void TLibraryForm::PropertiesClick() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  if (v == nullptr) {
    app::InformationBox(QStringLiteral("There is no vehicle selected. Select a vehicle and try again."), this);
    return;
  }
  // Built-in vehicles open read-only, and their result is ignored.
  const bool user = v->StorageType() == TVLibStorageType::stUser;
  TVehicleForm form(*v, user, this);
  if (app::ExecModal(form) != QDialog::Accepted || !user) return;
  // The vehicle is copied before removal, and the edited one is added in its place, so a changed
  // id is taken over too; the grid then selects the vehicle by its new id.
  const TVLibVehicle old = *v;
  Manager().RemoveVehicle(old);
  Manager().AddVehicle(form.Vehicle());
  LoadGrid(form.Vehicle().Id());
}

void TLibraryForm::AddClick() {
  const TVLibVehicle vehicle = NewUserVehicle(NewVehicleId(Manager()));
  Manager().AddVehicle(vehicle);
  // The new vehicle must be seen: a filter that would hide it is cleared.
  edFilter->clear();
  // The new vehicle is a user vehicle, so a built-in-only filter is switched to all vehicles; the
  // change of index reruns the filter through its signal.
  if (cobShow->currentIndex() == 1) cobShow->setCurrentIndex(0);
  LoadGrid(vehicle.Id());
}

void TLibraryForm::CopyClick() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  if (v == nullptr) {
    app::InformationBox(QStringLiteral("There is no vehicle selected for copying. Select a vehicle and try again."),
                        this);
    return;
  }
  // The copy becomes a user vehicle with a fresh id, so built-in vehicles can be copied and then
  // edited.
  const TVLibVehicle copy = CopyAsUserVehicle(*v, NewVehicleId(Manager()));
  Manager().AddVehicle(copy);
  edFilter->clear();
  if (cobShow->currentIndex() == 1) cobShow->setCurrentIndex(0);
  LoadGrid(copy.Id());
}

void TLibraryForm::RemoveClick() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  if (v == nullptr) {
    app::InformationBox(QStringLiteral("There is no vehicle selected for deleting. Select a vehicle and try again."),
                        this);
    return;
  }
  if (v->StorageType() != TVLibStorageType::stUser) {
    app::InformationBox(QStringLiteral("Vehicles from the built-in library cannot be deleted."), this);
    return;
  }
  if (app::Question(QStringLiteral("Are you sure you want to delete this vehicle (%1)?").arg(Q(id)), this) !=
      ModalResult::Yes) {
    return;
  }
  // The row index is taken before the reload so the same position can be selected afterwards. For
  // example, removing row 5 of 6 leaves 5 rows, and min(5, 4) selects the new last row 4.
  const int row = grdVehicles->currentRow();
  const TVLibVehicle removed = *v;
  Manager().RemoveVehicle(removed);
  LoadGrid({});
  const int rows = grdVehicles->rowCount();
  if (rows > 0) grdVehicles->setCurrentCell(std::min(row, rows - 1), 0);
}

void TLibraryForm::CategoriesClick() {
  const std::string id = CurrentId();
  TCategoriesForm form(this);
  app::ExecModal(form);
  // The grid is reloaded only when categories were renamed or removed, keeping the same vehicle
  // selected.
  if (form.Modified()) LoadGrid(id);
}

bool TLibraryForm::SaveUserLibrary() {
  // Saves to the file named in the settings and answers the manager's result.
  return Manager().SaveUserLibrary(app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary);
}

void TLibraryForm::LibraryClick() {
  // The library is saved before the manager opens, since that dialog may import into it or switch
  // to another file. After a failed save, the user can still go on.
  if (!SaveUserLibrary()) {
    const int answer = app::MessageDlg(
        QStringLiteral("An error occured try to save the user vehicle library. No changes have been saved. \r\n\r\n"
                       "If you proceed with library management tasks you will lose your changes. \r\n\r\n"
                       "Do you wish to continue?"),
        TMessageBoxKind::Warning, mbYes | mbNo, mbNo, 0, this);
    if (answer != ModalResult::Yes) return;
  }
  TManagerForm form(this);
  app::ExecModal(form);
  // The grid is reloaded, keeping the selected id, only after an import or a change of library.
  if (form.Modified()) LoadGrid(CurrentId());
}

void TLibraryForm::reject() {
  // Closing saves the user library; a failure is reported by the library
  // itself and the edits stay in memory.
  SaveUserLibrary();
  // reject is also reached by Escape and the window's close button, so every way of closing saves.
  QDialog::reject();
}

void ToolsVehicles(QWidget* owner) {
  // Opened without selection, so the Select button stays hidden.
  TLibraryForm form(false, owner);
  app::ExecModal(form);
}

bool SelectLibraryVehicle(QWidget* owner, std::string& id) {
  TLibraryForm form(true, owner);
  // The id is written only when Select closed the form; on cancel it is left as it was.
  if (app::ExecModal(form) != QDialog::Accepted) return false;
  id = form.VehicleName();
  return true;
}

void AddLibraryVehicle(QWidget* owner, std::size_t count, std::size_t limit, const QString& limitText,
                       const std::function<int(const TVLibVehicle&)>& add) {
  // The limit is checked before the library opens. For example, with count 10 and limit 10 the
  // limit message is shown and nothing is opened.
  if (count >= limit) {
    app::InformationBox(limitText, owner);
    return;
  }
  std::string id;
  if (!SelectLibraryVehicle(owner, id)) return;
  const TVLibVehicle* vehicle = TVLibManager::GetInstance().GetVehicleDetails(id);
  // A vehicle that cannot be found, or an add callback that returns non-zero, gives the same
  // error.
  if (vehicle == nullptr || add(*vehicle) != 0) {
    app::ErrorBox(QStringLiteral("An error occurred trying to add the new vehicle. The vehicle was not added."), owner);
  }
}

void RemoveListedVehicle(QWidget* owner, const QString& question, int row, std::size_t count,
                         const std::function<void(std::size_t)>& remove) {
  // The row is checked only after the user answers Yes, and remove is called only for a row that
  // IsRow accepts against count.
  if (app::Question(question, owner) == ModalResult::Yes && IsRow(row, count)) remove(static_cast<std::size_t>(row));
}

}  // namespace tovrane::editor
