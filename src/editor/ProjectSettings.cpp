/*
 * Edits a copy of the project settings on five tabs and closes only when the settings pass
 * verification. Each control's handler runs a rule from the core on FSettings.Data(). Most of
 * these rules return a whole TSettingsView, which Show paints back into every control of the Pipe,
 * Earth Loads and Other tabs. FLatched is the flag they all share: every handler returns early
 * while it is set, and Show, ShowConstruction and showEvent hold it, so refilling controls from
 * code runs no rule. The numeric edits are TDoubleFields kept in FDoubleFields under their field
 * keys; Show, OkClick and DoubleField find them there. SetSettings must come before the dialog is
 * shown, because showEvent paints from FSettings.
 */
#include "ProjectSettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "AppStyle.h"
#include "Control.h"
#include "Design.h"
#include "DesignPage.h"
#include "DiagramView.h"
#include "Help.h"
#include "InServiceLoads.h"
#include "ModalSeam.h"
#include "PageControls.h"
#include "PageWidgets.h"
#include "Pictures.h"
#include "VLibLibraryForm.h"
#include "rules/ConstructionPageRules.h"
#include "rules/PipePageRules.h"
#include "model/Project.h"

namespace tovrane::editor {

namespace F = InstallationPageField;

namespace {

// Copies each load row's Consider, Description and FillRanges into a list row, keeping the rows'
// order; an empty input gives an empty list.
std::vector<TLoadListRow> Rows(const std::vector<TLoadRow>& rows) {
  std::vector<TLoadListRow> shown;
  for (const TLoadRow& row : rows) shown.push_back({row.Consider, row.Description, row.FillRanges});
  return shown;
}

// Puts each item's integer data into the pattern's %1, so an item with data 3 and
// "list/joint-%1.png" gets the icon "list/joint-3.png".
void SetIcons(QComboBox& list, const QString& pattern) {
  for (int i = 0; i < list.count(); ++i) list.setItemIcon(i, app::PictureIcon(pattern.arg(list.itemData(i).toInt())));
}

}  // namespace

TfrmProjectSettings::TfrmProjectSettings(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmProjectSettings"));
  setWindowTitle(QStringLiteral("Project Settings"));
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // Tabs are added in this order, and SetPage takes the index that SettingsTabOfField returns, so
  // that index must follow this order.
  pcTabs = new QTabWidget(this);
  pcTabs->setObjectName(QStringLiteral("pcTabs"));
  pcTabs->addTab(MakePipeTab(), QStringLiteral("Pipe"));
  pcTabs->addTab(MakeEarthTab(), QStringLiteral("Earth Loads"));
  auto* inService = new QWidget;
  inService->setObjectName(QStringLiteral("tsInService"));
  // The in-service tab is built by TInServiceLoads, and only its layout is placed on the page.
  FInServiceLoads = new TInServiceLoads(inService, InServiceRecordOf(FSettings));
  auto* inServiceLayout = new QVBoxLayout(inService);
  inServiceLayout->addLayout(FInServiceLoads->Layout());
  pcTabs->addTab(inService, QStringLiteral("In Service Design Loads"));
  pcTabs->addTab(MakeConstructionTab(), QStringLiteral("Construction Loads"));
  pcTabs->addTab(MakeOtherTab(), QStringLiteral("Other"));
  const QFontMetrics metrics(font());
  // The minimum size is 130 average characters by 34 lines of the dialog font, so it grows with
  // the font.
  pcTabs->setMinimumSize(metrics.averageCharWidth() * 130, metrics.lineSpacing() * 34);

  bbOk = MakeButton(this, "bbOk", QStringLiteral("OK"));
  bbOk->setDefault(true);
  auto* cancel = MakeButton(this, "bbCancel", QStringLiteral("Cancel"));
  auto* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  // OK runs OkClick instead of accept, so the settings are verified before the dialog closes.
  connect(bbOk, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(ProjectSettingsHelpTopic); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {bbOk, cancel, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pcTabs, 1);
  layout->addLayout(buttons);

  // One help topic for the whole dialog.
  setProperty("helpTopic", ProjectSettingsHelpTopic);
  // Only the widgets that exist at this point get the property, so it runs after all five tabs are
  // built.
  for (QWidget* w : findChildren<QWidget*>()) w->setProperty("helpTopic", ProjectSettingsHelpTopic);
  app::InstallContextHelp(this, ProjectSettingsHelpTopic);
}

TfrmProjectSettings::~TfrmProjectSettings() = default;

QWidget* TfrmProjectSettings::MakePipeTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsPipe"));
  auto* pipe = new QGroupBox(QStringLiteral(" Pipe "), page);
  cobPipeApplication = MakeList(pipe, "cobPipeApplication");
  lblApplicationAsterisk = MakeLabel(pipe, QStringLiteral("*"), nullptr, "lblApplicationAsterisk");
  cobJointType = MakeList(pipe, "cobJointType");
  cobJointType->setIconSize(QSize(48, 32));
  lblPressureNote = MakeNote(pipe, "lblPressureNote");
  lblPressureNote->setText(QString::fromLatin1(PressureNote));
  imgPipe = MakePicture(pipe, "imgPipe");
  imgPipe->setFixedSize(184, 124);
  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(pipe, QStringLiteral("Pipe &application:"), cobPipeApplication), 0, 0);
  grid->addWidget(cobPipeApplication, 0, 1);
  grid->addWidget(lblApplicationAsterisk, 0, 2);
  grid->addWidget(MakeLabel(pipe, QStringLiteral("&Joint type:"), cobJointType), 1, 0);
  grid->addWidget(cobJointType, 1, 1);
  grid->setColumnStretch(3, 1);
  auto* text = new QVBoxLayout;
  text->addLayout(grid);
  text->addWidget(lblPressureNote);
  text->addStretch(1);
  auto* pipeLayout = new QHBoxLayout(pipe);
  pipeLayout->addLayout(text, 1);
  pipeLayout->addWidget(imgPipe, 0, Qt::AlignTop);

  // The orientation box fills FOrientation with the three radio buttons that are connected below.
  QGroupBox* orientation = MakeOrientationBox(page, FOrientation);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(pipe);
  layout->addWidget(orientation);
  layout->addStretch(1);

  // Both lists go through Apply, which also refreshes the in-service loads.
  connect(cobPipeApplication, &QComboBox::currentIndexChanged, this,
          [this] { Apply(SettingsApplicationChanged, cobPipeApplication); });
  connect(cobJointType, &QComboBox::currentIndexChanged, this, [this] { Apply(SettingsJointTypeChanged, cobJointType); });
  int code = 0;
  for (QRadioButton* r : {FOrientation.Perpendicular, FOrientation.Longitudinal, FOrientation.BothOrSkew}) {
    // The init-capture runs once for each button as its lambda is made, so Perpendicular sends 1,
    // Longitudinal 2 and BothOrSkew 3.
    connect(r, &QRadioButton::clicked, this, [this, orientation = ++code] {
      // Unlike Apply, an orientation change repaints only the settings view and leaves the
      // in-service loads as they are.
      if (!FLatched) Show(SettingsOrientationChanged(FSettings.Data(), orientation));
    });
  }
  return page;
}

QWidget* TfrmProjectSettings::MakeEarthTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsEarthLoads"));
  auto* installation = new QGroupBox(QStringLiteral(" Installation and soil "), page);
  // The soil grid from MakeSoilControls takes the fill row as row 5, spanning three columns.
  QGridLayout* soil = MakeSoilControls(installation, FSoil);
  cobFillAs = MakeList(installation, "cobFillAs");
  soil->addWidget(MakeLabel(installation, QStringLiteral("&Fill given as:"), cobFillAs), 5, 0);
  soil->addWidget(cobFillAs, 5, 1, 1, 3, Qt::AlignLeft);

  auto* support = new QGroupBox(QStringLiteral(" Support "), page);
  cobSupportType = MakeList(support, "cobSupportType");
  lblSupportType = MakeLabel(support, QStringLiteral("S&upport type:"), cobSupportType, "lblSupportType");
  lblSupportComment = MakeNote(support, "lblSupportComment");
  lblCompactionNote = MakeNote(support, "lblCompactionNote");
  lblCompactionNote->setText(QString::fromLatin1(CompactionNote));
  bbMoreInfo = MakeButton(support, "bbMoreInfo", QStringLiteral("More Info..."));
  lnkClsm = MakeHelpLink(support, "lnkClsm", QStringLiteral("More on CLSM."), DesignHelpTopic::Support);
  // The support type comes from the settings data, not from the list, so it is the value the last
  // rule left.
  connect(bbMoreInfo, &QPushButton::clicked, this,
          [this] { app::TController::GetInstance().InstSpecs(FSettings.Data().SupportType(), false, this); });
  auto* supportGrid = new QGridLayout(support);
  supportGrid->addWidget(lblSupportType, 0, 0);
  supportGrid->addWidget(cobSupportType, 0, 1, Qt::AlignLeft);
  supportGrid->addWidget(lblSupportComment, 1, 0, 1, 3);
  supportGrid->addWidget(lblCompactionNote, 2, 0, 1, 3);
  auto* links = new QHBoxLayout;
  links->addWidget(lnkClsm);
  links->addStretch(1);
  links->addWidget(bbMoreInfo);
  supportGrid->addLayout(links, 3, 0, 1, 3);
  supportGrid->setColumnStretch(2, 1);

  // Show redraws the diagram after every rule.
  FDiagram = new TDiagramView(FSettings);
  QGroupBox* diagramBox = MakeDiagramBox(page, FDiagram);

  auto* left = new QVBoxLayout;
  left->addWidget(installation);
  left->addWidget(support);
  left->addStretch(1);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addWidget(diagramBox, 0, Qt::AlignTop);

  // Makes a TDoubleField bound by the range's minimum, maximum and decimals and files it under its
  // key; reset replaces any field already under that key.
  const auto addField = [this](const char* key, QLineEdit* edit, const TRange& range,
                               TSettingsView (*rule)(TProjectSettingsData&, double)) {
    auto* field = new TDoubleField(edit, range.Minimum, range.Maximum, range.Decimals);
    FDoubleFields[key].reset(field);
    // A typed value changes nothing else the tabs show.
    field->SetOnChanged([this, field, rule](QLineEdit*) {
      // The view the rule returns is dropped here, so no control is repainted.
      if (!FLatched) rule(FSettings.Data(), field->Value());
    });
  };
  addField(F::SoilDensity, FSoil.Density, SoilDensityRange(), SettingsSoilDensityChanged);
  addField(F::SoilKu, FSoil.Ku, SoilKuRange(), SettingsSoilKuChanged);
  addField(F::SoilCohesion, FSoil.Cohesion, SoilCohesionRange(), SettingsSoilCohesionChanged);

  connect(FSoil.Installation, &QComboBox::currentIndexChanged, this,
          [this] { Apply(SettingsConditionChanged, FSoil.Installation); });
  connect(FSoil.SoilType, &QComboBox::currentIndexChanged, this, [this] { Apply(SettingsSoilTypeChanged, FSoil.SoilType); });
  connect(FSoil.Foundation, &QComboBox::currentIndexChanged, this,
          [this] { Apply(SettingsFoundationTypeChanged, FSoil.Foundation); });
  connect(cobFillAs, &QComboBox::currentIndexChanged, this, [this] { Apply(SettingsFillAsChanged, cobFillAs); });
  connect(cobSupportType, &QComboBox::currentIndexChanged, this, [this] { Apply(SettingsSupportTypeChanged, cobSupportType); });
  return page;
}

QWidget* TfrmProjectSettings::MakeConstructionTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsConstruction"));
  lvConstructionLoads = MakeLoadList(page, "lvConstructionLoads");
  // A toggle in the list passes the toggled row to ConstructionLoadsChange.
  WatchLoadListToggles(*lvConstructionLoads, [this](int row) { ConstructionLoadsChange(row); });
  bbCLAdd = MakeButton(page, "bbCLAdd", QStringLiteral("&Add..."));
  bbCLRemove = MakeButton(page, "bbCLRemove", QStringLiteral("&Remove"));
  cobConstructionDistribution = MakeList(page, "cobConstructionDistribution");
  lnkConstructionHelp =
      MakeHelpLink(page, "lnkConstructionHelp", QString::fromLatin1(DistributionHelpLink), DistributionHelpTopic);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MakeLabel(page, QStringLiteral("Construction &distribution:"), cobConstructionDistribution));
  bottom->addWidget(cobConstructionDistribution);
  bottom->addStretch(1);
  bottom->addWidget(lnkConstructionHelp);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(MakeListBox(page, QStringLiteral(" Construction loads "), lvConstructionLoads, {bbCLAdd, bbCLRemove}), 1);
  layout->addLayout(bottom);

  connect(bbCLAdd, &QPushButton::clicked, this, [this] { ConstructionAddClick(); });
  connect(bbCLRemove, &QPushButton::clicked, this, [this] { ConstructionRemoveClick(); });
  connect(cobConstructionDistribution, &QComboBox::currentIndexChanged, this, [this] {
    if (FLatched) return;
    ConstructionDistributionChange(FSettings, SelectedCode(*cobConstructionDistribution));
    // The current row is passed on, so the focused load stays focused after the list is rebuilt.
    ShowConstruction(lvConstructionLoads->currentRow());
  });
  return page;
}

QWidget* TfrmProjectSettings::MakeOtherTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsOther"));
  auto* box = new QGroupBox(QStringLiteral(" Bulking factors of excavated and placed material "), page);
  auto* grid = new QGridLayout(box);
  // Every bulking factor edit shares one range.
  const TRange range = BulkingFactorRange();
  int row = 0;
  for (const TBulkingFactorField& f : BulkingFactorFields) {
    QLineEdit* edit = MakeEdit(box, "", 6);
    // medBedZone, medHaunchZone, ... from the field's key.
    edit->setObjectName(QStringLiteral("med") + QString::fromLatin1(f.Key).remove(QLatin1Char(' ')));
    // Zones count from 1, so zone 1 fills slot 0; at() throws for a zone above NumQuantityZones.
    medBulkingFactors.at(static_cast<std::size_t>(f.Zone - 1)) = edit;
    grid->addWidget(MakeLabel(box, QString::fromLatin1(f.Label), edit), row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    ++row;
    auto* field = new TDoubleField(edit, range.Minimum, range.Maximum, range.Decimals);
    // Show and OkClick find this field by the same f.Key.
    FDoubleFields[f.Key].reset(field);
    field->SetOnChanged([this, field, zone = f.Zone](QLineEdit*) {
      if (!FLatched) SettingsBulkingFactorChanged(FSettings.Data(), zone, field->Value());
    });
  }
  auto* note = MakeNote(box, "lblBulkingNote");
  note->setText(QStringLiteral("A bulking factor is the loose volume of a material divided by its volume in place; "
                               "new designs take these factors for their excavation quantities."));
  grid->addWidget(note, row, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(box);
  layout->addStretch(1);
  return page;
}

// Only copies; the controls show the new settings at the next non-spontaneous show.
void TfrmProjectSettings::SetSettings(const TProjectSettings& settings) { FSettings = settings; }

void TfrmProjectSettings::SetPage(int index) { pcTabs->setCurrentIndex(index); }

// Answers null for a key that has no field; Show and OkClick dereference the result, so every key
// they use must have been filed by the Earth Loads or Other tab.
TDoubleField* TfrmProjectSettings::DoubleField(const std::string& key) const {
  const auto found = FDoubleFields.find(key);
  return found == FDoubleFields.end() ? nullptr : found->second.get();
}

void TfrmProjectSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows, such as the window being restored, come from the system and leave the
  // user's edits and tab alone. Every other show resets to the Pipe tab and repaints from
  // SettingsStart.
  if (event->spontaneous()) return;
  SetPage(SettingsTab::Pipe);
  // FShowing is true only while the starting view is painted and goes to the soil and bulking
  // field display.
  FShowing = true;
  Show(SettingsStart(FSettings.Data()));
  FShowing = false;
  {
    // The in-service page is started under the latch so that filling its controls runs none of
    // this dialog's handlers.
    TLatch latch(FLatched);
    StartInServicePage(FSettings);
  }
  FInServiceLoads->Show();
  // The construction list starts with row 0 focused.
  ShowConstruction(0);
}

void TfrmProjectSettings::Apply(TSettingsView (*rule)(TProjectSettingsData&, int), QComboBox* list) {
  if (FLatched) return;
  // The rule gets the code of the selected item, not its index.
  Show(rule(FSettings.Data(), SelectedCode(*list)));
  // The other loads follow the application (the pressure rows of a pressure pipe).
  FInServiceLoads->Show();
}

void TfrmProjectSettings::Show(const TSettingsView& v) {
  // The latch lasts the whole repaint, so no refilled list fires its rule.
  TLatch latch(FLatched);
  ShowChoices(*cobPipeApplication, v.Applications, v.Application);
  lblApplicationAsterisk->setVisible(v.PressureNoteVisible);
  lblPressureNote->setVisible(v.PressureNoteVisible);
  ShowChoices(*cobJointType, v.JointTypes, v.JointType);
  SetIcons(*cobJointType, QStringLiteral("list/joint-%1.png"));
  ShowPicture(*imgPipe, QString::fromStdString(v.PipePicture));
  ShowOrientation(FOrientation, v.Orientation, v.OrientationPicture);

  ShowSoilControls(FSoil, v, *DoubleField(F::SoilDensity), *DoubleField(F::SoilKu), *DoubleField(F::SoilCohesion),
                   FShowing);
  ShowChoices(*cobFillAs, v.FillAsChoices, v.FillAs);
  // The braced list is spelled out as QWidget* because a plain braced list of a QLabel* and a
  // QComboBox* cannot deduce one element type.
  for (QWidget* w : std::initializer_list<QWidget*>{lblSupportType, cobSupportType}) w->setVisible(v.SupportVisible);
  ShowChoices(*cobSupportType, v.Supports, v.SupportType);
  lblSupportComment->setText(QString::fromStdString(v.SupportComment));
  lblCompactionNote->setVisible(v.CompactionNoteVisible);
  bbMoreInfo->setVisible(v.CompactionNoteVisible);
  lnkClsm->setVisible(v.ClsmLinkVisible);
  FDiagram->Redraw(true);

  for (const TBulkingFactorField& f : BulkingFactorFields) {
    // Each bulking edit is matched to its zone's value in slot Zone - 1, the same slots as
    // medBulkingFactors.
    ShowField(*DoubleField(f.Key), v.BulkingFactors.at(static_cast<std::size_t>(f.Zone - 1)), nullptr, FShowing);
  }
}

void TfrmProjectSettings::ShowConstruction(int focusedRow) {
  TLatch latch(FLatched);
  // The construction view is rebuilt from FSettings on each call, so the list, the buttons'
  // enabled state and the distribution choice always follow the last change.
  const TSettingsConstructionView v = SettingsConstructionView(FSettings);
  ShowLoadRows(*lvConstructionLoads, Rows(v.ConstructionLoads), focusedRow);
  bbCLAdd->setEnabled(v.AddEnabled);
  bbCLRemove->setEnabled(v.RemoveEnabled);
  ShowChoices(*cobConstructionDistribution, DistributionChoices(), v.ConstructionDistribution);
  lnkConstructionHelp->setVisible(v.DistributionHelpVisible);
}

void TfrmProjectSettings::ConstructionLoadsChange(int row) {
  if (FLatched) return;
  // The list is repainted only when the rule reports a change.
  if (tovrane::ConstructionLoadsChange(FSettings, row)) ShowConstruction(row);
}

void TfrmProjectSettings::ConstructionAddClick() {
  AddLibraryVehicle(this, FSettings.NumConstructionVehicles(), MaxConstructionVehicles,
                    QString::fromLatin1(MaxConstructionVehiclesInformation), [this](const TVLibVehicle& vehicle) {
                      return TProject::GetInstance().AddConstructionVehicle(vehicle, FSettings);
                    });
  // Focuses the last vehicle, which is a newly added one; when nothing was added, the count is
  // unchanged and the old last row is focused.
  ShowConstruction(static_cast<int>(FSettings.NumConstructionVehicles()) - 1);
}

void TfrmProjectSettings::ConstructionRemoveClick() {
  // The row is read before removal, and the same index is focused again afterwards.
  const int row = lvConstructionLoads->currentRow();
  RemoveListedVehicle(this, QString::fromLatin1(RemoveConstructionLoadQuestion), row, FSettings.NumConstructionVehicles(),
                      [this](std::size_t index) { TProject::GetInstance().RemoveConstructionVehicle(index, FSettings); });
  ShowConstruction(row);
}

void TfrmProjectSettings::OkClick() {
  // Leaving the edit being typed first rewrites it.
  bbOk->setFocus();
  // Every field is left so that any pending text reaches the settings before verification.
  for (auto& [key, field] : FDoubleFields) field->Leave();
  // An empty key means every value passed; otherwise the key names the field that failed.
  const std::string key = SettingsVerify(FSettings.Data());
  if (!key.empty()) {
    SetPage(SettingsTabOfField(key));
    TDoubleField* field = DoubleField(key);
    // The failing field must be a registered double field, because its control is used without a
    // null check.
    field->Control()->setFocus();
    field->ShowRangeTip();
    return;
  }
  accept();
}

// On Cancel the caller's settings stay untouched and false is answered; on OK the edited copy
// replaces them.
bool EditProjectSettings(QWidget* owner, TProjectSettings& settings) {
  TfrmProjectSettings dialog(owner);
  dialog.SetSettings(settings);
  if (app::ExecModal(dialog) != QDialog::Accepted) return false;
  settings = dialog.Settings();
  return true;
}

}  // namespace tovrane::editor
