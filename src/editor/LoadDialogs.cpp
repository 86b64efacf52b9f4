/*
 * Builds the six load property dialogs on their shared frame and the Edit... commands that run
 * them. Each constructor creates its fields through AddField, which records them in the field
 * dictionary under their key, lays them out, adds the buttons through Finish, fills the controls
 * from its own copy of the load while FLatched is set, and then connects handlers that write each
 * edit into that copy. Where the core rules tie fields together (passing lane, track spacing,
 * treat-as, pressures), a handler calls the rule and redraws the dependent fields under the latch.
 * OK runs BeforeOk, finishes pending edits, then OkCheck; the commands copy the dialog's load back
 * only when it was accepted.
 */
#include "LoadDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "AppStyle.h"
#include "DesignPage.h"
#include "Help.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "model/Project.h"
#include "util/MessageRules.h"

namespace tovrane::editor {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Clears first, so calling it again replaces the choices instead of appending to them; each
// entry's item data is its code.
void FillChoices(QComboBox& list, const std::vector<TChoice>& choices, int code) {
  list.clear();
  for (const TChoice& choice : choices) list.addItem(Q(choice.Name), choice.Code);
  list.setCurrentIndex(list.findData(code));
}

}  // namespace

// --- The shared frame ------------------------------------------------------------

TLoadDialog::TLoadDialog(QWidget* parent, const char* name, const QString& caption, int helpTopic) : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(caption);
  setFont(app::DialogFont());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The topic is kept as a dynamic property so Finish can later read it for the Help button
  // without a separate member.
  setProperty("helpTopic", helpTopic);
  app::InstallContextHelp(this, helpTopic);
}

void TLoadDialog::Finish(QVBoxLayout* body) {
  // FOk is kept because accept moves focus to it to finish an edit still being typed.
  FOk = MakeButton(this, "bbOk", QStringLiteral("OK"));
  FOk->setDefault(true);
  QPushButton* cancel = MakeButton(this, "bbCancel", QStringLiteral("Cancel"));
  QPushButton* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  // With tab-only focus, a click on Cancel or Help does not take focus from the current edit, so
  // that edit's leaving logic does not run on those clicks.
  cancel->setFocusPolicy(Qt::TabFocus);
  help->setFocusPolicy(Qt::TabFocus);
  // The topic is read once and captured by value, so the Help lambda does not need the dialog's
  // property at click time.
  const int topic = property("helpTopic").toInt();
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [topic] { app::ShowHelpTopic(topic); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {FOk, cancel, help}) buttons->addWidget(b);
  body->addSpacing(6);
  body->addLayout(buttons);
  // Fixes the dialog at its layout's size hint; it cannot be resized and grows or shrinks only as
  // enabled rows change its hint.
  body->setSizeConstraint(QLayout::SetFixedSize);
}

TDoubleField* TLoadDialog::Field(const std::string& key) const {
  // Answers null for a key that was never added, so callers check before use.
  const auto found = FDoubleFields.find(key);
  return found == FDoubleFields.end() ? nullptr : found->second.get();
}

TDoubleField* TLoadDialog::AddField(const TLoadField& field, const TRange& range, QLineEdit*& edit, QLabel*& label) {
  QString name = QString::fromLatin1(field.Key);
  // Spaces are dropped from the key for the object names: a key "A B" gives the edit "medAB" and
  // the label "lblAB".
  name.remove(QLatin1Char(' '));
  edit = MakeEdit(this, qPrintable(QStringLiteral("med") + name), 9);
  label = MakeLabel(this, QString::fromUtf8(field.Caption), edit, qPrintable(QStringLiteral("lbl") + name));
  auto* f = new TDoubleField(edit, range.Minimum, range.Maximum, range.Decimals);
  // The dictionary takes the field over; a second AddField with the same key replaces the first
  // entry while its edit stays on the dialog.
  FDoubleFields[field.Key].reset(f);
  return f;
}

void TLoadDialog::ShowValue(const std::string& key, double value) {
  // SetValue can fire the field's change callback; the latch stops it from writing the shown value
  // back into the load.
  TLatch latch(FLatched);
  if (TDoubleField* f = Field(key)) f->SetValue(value);
}

void TLoadDialog::accept() {
  // BeforeOk may finish an edit itself and keep the dialog open so the user sees what that
  // changed.
  if (!BeforeOk()) return;
  // An edit still being typed (Enter pressed in it) is finished first.
  for (auto& [key, field] : FDoubleFields) field->Leave();
  // A pending edit is finished (its leaving logic runs) before the checks.
  if (FOk != nullptr) FOk->setFocus();
  // OkCheck gives the key of the first invalid enabled field; the dialog stays open with focus on
  // that field's edit.
  if (const auto key = OkCheck()) {
    if (TDoubleField* f = Field(*key)) f->Control()->setFocus();
    return;
  }
  QDialog::accept();
}

// --- Passing lane ----------------------------------------------------------------------

TfrmEditPassing::TfrmEditPassing(const TStandardVehicle& vehicle, QWidget* parent)
    : TLoadDialog(parent, "frmEditPassing", Q(PassingDialogCaption(vehicle)), LoadHelpTopic::Passing),
      FVehicle(vehicle) {
  ckbPassing = new QCheckBox(QStringLiteral("&Vehicle is passing"), this);
  ckbPassing->setObjectName(QStringLiteral("ckbPassing"));
  TDoubleField* lane = AddField(LaneWidthField, LaneWidthRange(), medLaneWidth, lblLaneWidth);
  auto* grid = new QGridLayout;
  grid->addWidget(ckbPassing, 0, 0, 1, 2);
  grid->addWidget(lblLaneWidth, 1, 0);
  grid->addWidget(medLaneWidth, 1, 1);
  auto* body = new QVBoxLayout(this);
  body->addLayout(grid);
  Finish(body);

  {
    // Filling under the latch keeps the tick and the lane width from writing back into the copy
    // they were read from.
    TLatch latch(FLatched);
    ckbPassing->setChecked(FVehicle.Passing());
    lane->SetValue(FVehicle.LaneWidth());
  }
  // Called after the fill so the lane width row starts enabled or disabled according to the
  // passing flag already in the copy.
  ShowEnabled();
  connect(ckbPassing, &QCheckBox::toggled, this, [this](bool on) {
    if (FLatched) return;
    // The copy is updated before ShowEnabled, since LaneWidthEnabled reads it.
    FVehicle.SetPassing(on);
    ShowEnabled();
  });
  lane->SetOnChanged([this, lane](QLineEdit*) {
    if (!FLatched) FVehicle.SetLaneWidth(lane->Value());
  });
}

void TfrmEditPassing::ShowEnabled() {
  // The core rule decides from the vehicle; label and edit are enabled together so they never
  // disagree.
  const bool enabled = LaneWidthEnabled(FVehicle);
  lblLaneWidth->setEnabled(enabled);
  medLaneWidth->setEnabled(enabled);
}

// --- Railway load ------------------------------------------------------------------------

TfrmEditRailwayLoad::TfrmEditRailwayLoad(const TRailwayVehicle& vehicle, QWidget* parent)
    : TLoadDialog(parent, "frmEditRailwayLoad", QString::fromLatin1(RailwayDialogCaption), LoadHelpTopic::Railway),
      FVehicle(vehicle) {
  cobRailwayLoad = MakeList(this, "cobRailwayLoad");
  cobSleeperType = MakeList(this, "cobSleeperType");
  ckbDualTracks = new QCheckBox(QStringLiteral("&Dual tracks"), this);
  ckbDualTracks->setObjectName(QStringLiteral("ckbDualTracks"));
  TDoubleField* sleeper = AddField(SleeperLengthField, SleeperLengthRange(), medSleeperLength, lblSleeperLength);
  // Track spacing starts with the range 0 to MaximumTrackSpacing with 3 decimals; ShowTrack
  // narrows it when a rule answers a range.
  TDoubleField* spacing = AddField(TrackSpacingField, {0, MaximumTrackSpacing, 3}, medTrackSpacing, lblTrackSpacing);
  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(this, QStringLiteral("&Railway load:"), cobRailwayLoad), 0, 0);
  grid->addWidget(cobRailwayLoad, 0, 1);
  grid->addWidget(MakeLabel(this, QStringLiteral("Sleeper t&ype:"), cobSleeperType), 1, 0);
  grid->addWidget(cobSleeperType, 1, 1);
  grid->addWidget(lblSleeperLength, 2, 0);
  grid->addWidget(medSleeperLength, 2, 1, Qt::AlignLeft);
  grid->addWidget(ckbDualTracks, 3, 0, 1, 2);
  grid->addWidget(lblTrackSpacing, 4, 0);
  grid->addWidget(medTrackSpacing, 4, 1, Qt::AlignLeft);
  auto* body = new QVBoxLayout(this);
  body->addLayout(grid);
  Finish(body);
  // Tab follows the rows.
  QWidget::setTabOrder(cobRailwayLoad, cobSleeperType);
  QWidget::setTabOrder(cobSleeperType, medSleeperLength);
  QWidget::setTabOrder(medSleeperLength, ckbDualTracks);
  QWidget::setTabOrder(ckbDualTracks, medTrackSpacing);

  const TProject& project = TProject::GetInstance();
  // An answered range replaces the spacing field's range in ShowTrack; an empty optional keeps the
  // one set above.
  const std::optional<TRange> trackSpacing = ShowRailwayDialog(FVehicle);
  {
    TLatch latch(FLatched);
    // The railway load choices and the current code both come from the project, so they are read
    // with the same project instance.
    FillChoices(*cobRailwayLoad, RailwayLoadChoices(project), RailwayLoadCode(FVehicle, project));
    FillChoices(*cobSleeperType, SleeperTypeChoices(), FVehicle.SleeperType());
  }
  // ShowTrack sets its own latch, which is why it runs outside the fill block.
  ShowTrack(trackSpacing);

  connect(cobRailwayLoad, &QComboBox::currentIndexChanged, this, [this] {
    // Changing the railway load touches no other field here, so nothing is redrawn.
    if (!FLatched) RailwayLoadChange(FVehicle, cobRailwayLoad->currentData().toInt(), TProject::GetInstance());
  });
  connect(cobSleeperType, &QComboBox::currentIndexChanged, this, [this] {
    // A new sleeper type can change the sleeper length, the dual tracks flag and the spacing
    // range, so the whole track row is redrawn with the range the rule answers.
    if (!FLatched) ShowTrack(SleeperTypeChange(FVehicle, cobSleeperType->currentData().toInt()));
  });
  connect(ckbDualTracks, &QCheckBox::toggled, this, [this](bool on) {
    if (!FLatched) ShowTrack(DualTracksClick(FVehicle, on));
  });
  sleeper->SetOnChanged([this, sleeper](QLineEdit*) {
    // A new sleeper length goes through the core rule, which may answer a new spacing range for
    // ShowTrack.
    if (!FLatched) ShowTrack(SleeperLengthChange(FVehicle, sleeper->Value()));
  });
  spacing->SetOnChanged([this, spacing](QLineEdit*) {
    if (!FLatched) FVehicle.SetTrackSpacing(spacing->Value());
  });
}

void TfrmEditRailwayLoad::ShowTrack(const std::optional<TRange>& trackSpacingRange) {
  TLatch latch(FLatched);
  TDoubleField* sleeper = Field(SleeperLengthField.Key);
  // Rewritten only when the copy differs from what the edit holds or the edit is empty, so a text
  // that already parses to the stored value stays as typed.
  if (sleeper->Value() != FVehicle.SleeperLength() || sleeper->Control()->text().isEmpty()) {
    sleeper->SetValue(FVehicle.SleeperLength());
  }
  // The tick is set from the copy because the sleeper rules may turn dual tracks on or off.
  ckbDualTracks->setChecked(FVehicle.DualTracks());
  const bool enabled = TrackSpacingEnabled(FVehicle);
  lblTrackSpacing->setEnabled(enabled);
  medTrackSpacing->setEnabled(enabled);
  TDoubleField* spacing = Field(TrackSpacingField.Key);
  // The range is set before the value is compared and shown, so the value is judged against the
  // current range.
  if (trackSpacingRange) spacing->SetRange(*trackSpacingRange);
  if (spacing->Value() != FVehicle.TrackSpacing() || spacing->Control()->text().isEmpty()) {
    spacing->SetValue(FVehicle.TrackSpacing());
  }
}

// --- Flexible pavement -----------------------------------------------------------------------

TfrmEditFlexiblePavementLoad::TfrmEditFlexiblePavementLoad(const TFlexiblePavementLoad& load, QWidget* parent)
    : TLoadDialog(parent, "frmEditFlexiblePavementLoad", QString::fromLatin1(PavementDialogCaption),
                  LoadHelpTopic::Pavement),
      FLoad(load) {
  cobPavementType = MakeList(this, "cobPavementType");
  // These labels are not kept as members; the grid owns them once added.
  QLabel* densityLabel = nullptr;
  QLabel* thicknessLabel = nullptr;
  TDoubleField* density = AddField(DensityField, DensityRange(), medDensity, densityLabel);
  TDoubleField* thickness = AddField(ThicknessField, ThicknessRange(), medThickness, thicknessLabel);
  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(this, QStringLiteral("&Pavement type:"), cobPavementType), 0, 0);
  grid->addWidget(cobPavementType, 0, 1);
  grid->addWidget(densityLabel, 1, 0);
  grid->addWidget(medDensity, 1, 1, Qt::AlignLeft);
  grid->addWidget(thicknessLabel, 2, 0);
  grid->addWidget(medThickness, 2, 1, Qt::AlignLeft);
  auto* body = new QVBoxLayout(this);
  body->addLayout(grid);
  Finish(body);

  // Runs before the fill, so the controls show the load as the core leaves it for this dialog.
  ShowPavementDialog(FLoad);
  {
    TLatch latch(FLatched);
    FillChoices(*cobPavementType, PavementTypeChoices(), FLoad.PavementType());
    density->SetValue(FLoad.Density());
    thickness->SetValue(FLoad.Thickness());
  }
  connect(cobPavementType, &QComboBox::currentIndexChanged, this, [this] {
    if (FLatched) return;
    // A pavement type brings its own density and thickness into the copy; ShowValue shows them
    // under the latch so the two fields do not write them back.
    PavementTypeChange(FLoad, cobPavementType->currentData().toInt());
    ShowValue(DensityField.Key, FLoad.Density());
    ShowValue(ThicknessField.Key, FLoad.Thickness());
  });
  density->SetOnChanged([this, density](QLineEdit*) {
    if (!FLatched) FLoad.SetDensity(density->Value());
  });
  thickness->SetOnChanged([this, thickness](QLineEdit*) {
    if (!FLatched) FLoad.SetThickness(thickness->Value());
  });
}

// --- Point load --------------------------------------------------------------------------------

TfrmEditPointLoad::TfrmEditPointLoad(const TPointLoad& load, QWidget* parent)
    : TLoadDialog(parent, "frmEditPointLoad", QString::fromLatin1(PointLoadDialogCaption), LoadHelpTopic::PointLoad),
      FLoad(load) {
  auto* treatAs = new QGroupBox(QStringLiteral(" Treat as "), this);
  treatAs->setObjectName(QStringLiteral("gbTreatAs"));
  rbDeadLoad = MakeRadio(treatAs, "rbDeadLoad", QStringLiteral("&Dead load"));
  rbLiveLoad = MakeRadio(treatAs, "rbLiveLoad", QStringLiteral("&Live load"));
  auto* radios = new QHBoxLayout(treatAs);
  radios->addWidget(rbDeadLoad);
  radios->addWidget(rbLiveLoad);
  radios->addStretch(1);
  QLineEdit* a = nullptr;
  QLineEdit* b = nullptr;
  QLineEdit* contact = nullptr;
  QLabel* aLabel = nullptr;
  QLabel* bLabel = nullptr;
  QLabel* contactLabel = nullptr;
  // Pairs each field with its range so the three AddField calls below read from one table; A and B
  // share DimensionRange.
  const std::pair<const TLoadField*, TRange> fields[] = {{&DimensionAField, DimensionRange()},
                                                         {&DimensionBField, DimensionRange()},
                                                         {&LoadOnContactAreaField, LoadOnContactAreaRange()}};
  TDoubleField* fa = AddField(*fields[0].first, fields[0].second, a, aLabel);
  TDoubleField* fb = AddField(*fields[1].first, fields[1].second, b, bLabel);
  TDoubleField* fc = AddField(*fields[2].first, fields[2].second, contact, contactLabel);
  TDoubleField* impact = AddField(ImpactFactorField, ImpactFactorRange(), medImpactFactor, lblImpactFactor);
  auto* grid = new QGridLayout;
  int row = 0;
  // Each pair fills one grid row, label then edit, rows 0 to 3 in the order listed.
  for (const auto& [label, edit] : {std::pair<QLabel*, QLineEdit*>{aLabel, a}, {bLabel, b}, {contactLabel, contact},
                                    {lblImpactFactor, medImpactFactor}}) {
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    ++row;
  }
  auto* body = new QVBoxLayout(this);
  body->addWidget(treatAs);
  body->addLayout(grid);
  Finish(body);

  // The core prepares the copy before the fill; TreatAs and the impact factor are shown afterwards
  // by ShowTreatAs.
  ShowPointLoadDialog(FLoad);
  {
    TLatch latch(FLatched);
    fa->SetValue(FLoad.DimensionA());
    fb->SetValue(FLoad.DimensionB());
    fc->SetValue(FLoad.LoadOnContactArea());
  }
  ShowTreatAs();
  const auto treat = [this](int code) {
    if (FLatched || FLoad.TreatAs() == code) return;  // clicking the choice already made changes nothing
    TreatAsChange(FLoad, code);
    ShowTreatAs();
  };
  // Dead load is code 1 and live load code 2 in TreatAs.
  connect(rbDeadLoad, &QRadioButton::clicked, this, [treat] { treat(1); });
  connect(rbLiveLoad, &QRadioButton::clicked, this, [treat] { treat(2); });
  fa->SetOnChanged([this, fa](QLineEdit*) {
    if (!FLatched) FLoad.SetDimensionA(fa->Value());
  });
  fb->SetOnChanged([this, fb](QLineEdit*) {
    if (!FLatched) FLoad.SetDimensionB(fb->Value());
  });
  fc->SetOnChanged([this, fc](QLineEdit*) {
    if (!FLatched) FLoad.SetLoadOnContactArea(fc->Value());
  });
  impact->SetOnChanged([this, impact](QLineEdit*) {
    if (!FLatched) FLoad.SetImpactFactor(impact->Value());
  });
}

void TfrmEditPointLoad::ShowTreatAs() {
  TLatch latch(FLatched);
  rbDeadLoad->setChecked(FLoad.TreatAs() == 1);
  // Any code other than 1 shows as live load, so one of the two radios is always checked.
  rbLiveLoad->setChecked(FLoad.TreatAs() != 1);
  const bool enabled = ImpactFactorEnabled(FLoad);
  lblImpactFactor->setEnabled(enabled);
  medImpactFactor->setEnabled(enabled);
  // The impact factor is reshown from the copy on every call, since TreatAsChange may set it as
  // well as its enabled state.
  Field(ImpactFactorField.Key)->SetValue(FLoad.ImpactFactor());
}

// --- Uniform surcharge ---------------------------------------------------------------------------

TfrmEditUniformSurchargeLoad::TfrmEditUniformSurchargeLoad(const TUniformSurchargeLoad& load, QWidget* parent)
    : TLoadDialog(parent, "frmEditUniformSurchargeLoad", QString::fromLatin1(SurchargeDialogCaption),
                  LoadHelpTopic::Surcharge),
      FLoad(load) {
  auto* applyAs = new QGroupBox(QStringLiteral(" Apply as "), this);
  applyAs->setObjectName(QStringLiteral("gbApplyAs"));
  rbExtraHeightOfFill = MakeRadio(applyAs, "rbExtraHeightOfFill", QStringLiteral("&Extra height of fill"));
  rbDirectLoad = MakeRadio(applyAs, "rbDirectLoad", QStringLiteral("&Direct load"));
  auto* radios = new QVBoxLayout(applyAs);
  radios->addWidget(rbExtraHeightOfFill);
  radios->addWidget(rbDirectLoad);
  QLineEdit* pressure = nullptr;
  QLabel* pressureLabel = nullptr;
  TDoubleField* field = AddField(SurchargePressureField, SurchargePressureRange(), pressure, pressureLabel);
  auto* row = new QHBoxLayout;
  row->addWidget(pressureLabel);
  row->addWidget(pressure);
  row->addStretch(1);
  auto* body = new QVBoxLayout(this);
  body->addWidget(applyAs);
  body->addLayout(row);
  Finish(body);

  // The core prepares the copy before its apply-as choice and pressure are shown.
  ShowSurchargeDialog(FLoad);
  {
    TLatch latch(FLatched);
    rbExtraHeightOfFill->setChecked(FLoad.ApplyAs() == 1);
    // Code 1 checks extra height of fill; any other code checks direct load.
    rbDirectLoad->setChecked(FLoad.ApplyAs() != 1);
    field->SetValue(FLoad.SurchargePressure());
  }
  // A click only stores code 1 or 2 in the copy; no other field depends on it here, so nothing is
  // redrawn.
  connect(rbExtraHeightOfFill, &QRadioButton::clicked, this, [this] { FLoad.SetApplyAs(1); });
  connect(rbDirectLoad, &QRadioButton::clicked, this, [this] { FLoad.SetApplyAs(2); });
  field->SetOnChanged([this, field](QLineEdit*) {
    if (!FLatched) FLoad.SetSurchargePressure(field->Value());
  });
}

// --- Internal pressure ------------------------------------------------------------------------------

TfrmEditInternalPressureLoad::TfrmEditInternalPressureLoad(int pipelineType, int nominalDiameter,
                                                           const TInternalPressureLoad& load, QWidget* parent)
    : TLoadDialog(parent, "frmEditInternalPressureLoad", Q(PressureDialogCaption(pipelineType)),
                  LoadHelpTopic::Pressure) {
  // FDialog gathers the pipeline type, the nominal diameter and the copy of the load, which the
  // pressure rules all take together.
  FDialog.PipelineType = pipelineType;
  FDialog.NominalDiameter = nominalDiameter;
  FDialog.Load = load;
  auto* group = new QGroupBox(Q(WorkingPressureGroupCaption(pipelineType)), this);
  group->setObjectName(QStringLiteral("gbWorkingPressure"));
  rbExcludesDynamic = MakeRadio(group, "rbExcludesDynamic", QStringLiteral("Pw &excludes dynamic effects"));
  rbIncludesDynamic = MakeRadio(group, "rbIncludesDynamic", QStringLiteral("Pw &includes dynamic effects"));
  auto* radios = new QVBoxLayout(group);
  radios->addWidget(rbExcludesDynamic);
  radios->addWidget(rbIncludesDynamic);
  QLabel* workingLabel = nullptr;
  QLabel* testLabel = nullptr;
  TDoubleField* working = AddField(WorkingPressureField, WorkingPressureRange(), medWorkingPressure, workingLabel);
  // The first test pressure range comes from the pipeline type and the incoming load;
  // ShowPressures replaces it after every rule.
  TDoubleField* test = AddField(TestPressureField, TestPressureRange(pipelineType, FDialog.Load), medTestPressure,
                                testLabel);
  auto* grid = new QGridLayout;
  grid->addWidget(workingLabel, 0, 0);
  grid->addWidget(medWorkingPressure, 0, 1, Qt::AlignLeft);
  grid->addWidget(testLabel, 1, 0);
  grid->addWidget(medTestPressure, 1, 1, Qt::AlignLeft);
  auto* body = new QVBoxLayout(this);
  body->addWidget(group);
  body->addLayout(grid);
  Finish(body);

  // ShowPressureDialog prepares FDialog and answers the test pressure range the fields are then
  // shown with.
  ShowPressures(ShowPressureDialog(FDialog));
  const auto dynamic = [this](int code) {
    if (FLatched || FDialog.Load.DynamicEffects() == code) return;  // only a change resets the test pressure
    ShowPressures(DynamicEffectsChange(FDialog, code));
  };
  connect(rbExcludesDynamic, &QRadioButton::clicked, this, [dynamic] { dynamic(1); });
  connect(rbIncludesDynamic, &QRadioButton::clicked, this, [dynamic] { dynamic(2); });
  working->SetOnChanged([this, working](QLineEdit*) {
    // A typed working pressure goes through the rule, which answers a new test pressure range;
    // ShowPressures redraws both fields with it.
    if (!FLatched) ShowPressures(WorkingPressureChange(FDialog, working->Value()));
  });
  // The enter callbacks let the core note which pressure field was entered, which its exit rules
  // then use.
  working->SetOnEnter([this](QLineEdit*) { WorkingPressureEnter(FDialog); });
  working->SetOnExit([this](QLineEdit*) {
    // Leaving the field may ask about a recommended value; the latch check keeps a redraw from
    // running this logic.
    if (!FLatched) WorkingPressureExitLogic();
  });
  test->SetOnChanged([this, test](QLineEdit*) {
    if (!FLatched) FDialog.Load.SetTestPressure(test->Value());
  });
  test->SetOnEnter([this](QLineEdit*) { TestPressureEnter(FDialog); });
  test->SetOnExit([this](QLineEdit*) {
    if (!FLatched) TestPressureExitLogic();
  });
}

void TfrmEditInternalPressureLoad::ShowPressures(const TRange& testPressureRange) {
  TLatch latch(FLatched);
  // Code 2 checks includes dynamic effects; any other code checks excludes.
  rbExcludesDynamic->setChecked(FDialog.Load.DynamicEffects() != 2);
  rbIncludesDynamic->setChecked(FDialog.Load.DynamicEffects() == 2);
  TDoubleField* working = Field(WorkingPressureField.Key);
  if (working->Value() != FDialog.Load.WorkingPressure() || working->Control()->text().isEmpty()) {
    working->SetValue(FDialog.Load.WorkingPressure());
  }
  TDoubleField* test = Field(TestPressureField.Key);
  // The range is set before the value, so the value is shown against the range the last rule
  // answered.
  test->SetRange(testPressureRange);
  if (test->Value() != FDialog.Load.TestPressure() || test->Control()->text().isEmpty()) {
    test->SetValue(FDialog.Load.TestPressure());
  }
}

void TfrmEditInternalPressureLoad::WorkingPressureExitLogic() {
  const auto prompt = WorkingPressureExitPrompt(FDialog);
  // Without a prompt the typed value is kept, as if the user had answered so.
  const int result = prompt ? AskRecommendedValue(*prompt) : RecommendedResult::KeepTyped;
  WorkingPressureExit(FDialog, result);
  ShowPressures(TestPressureRange(FDialog.PipelineType, FDialog.Load));
}

bool TfrmEditInternalPressureLoad::TestPressureExitLogic() {
  const auto prompt = TestPressureExitPrompt(FDialog);
  const int result = prompt ? AskRecommendedValue(*prompt) : RecommendedResult::KeepTyped;
  // TestPressureExit answers whether it changed the load; the fields are redrawn either way with a
  // fresh range.
  const bool changed = TestPressureExit(FDialog, result);
  ShowPressures(TestPressureRange(FDialog.PipelineType, FDialog.Load));
  return changed;
}

bool TfrmEditInternalPressureLoad::BeforeOk() {
  // A pressure edit still being typed is left first; when its leaving logic
  // changed a pressure, the dialog stays open to show it.
  for (const TLoadField* key : {&WorkingPressureField, &TestPressureField}) {
    TDoubleField* field = Field(key->Key);
    // Only an entered field is left here, and only the first one found, since the loop returns
    // after it.
    if (!field->Entered()) continue;
    const TInternalPressureLoad before = FDialog.Load;
    field->Leave();
    // Example: a working pressure is being typed and OK pressed; leaving it runs the exit logic,
    // and if that changes the test pressure the load differs from before, false is returned and
    // the dialog stays open showing the new value until OK is pressed again.
    return FDialog.Load == before;
  }
  return true;
}

// --- The commands -------------------------------------------------------------------------------------

namespace {

template <typename TForm, typename TLoad, typename TGet>
int Edit(TForm& form, TLoad& load, TGet get) {
  // Anything but Accepted leaves the caller's load untouched and answers Cancel.
  if (app::ExecModal(form) != QDialog::Accepted) return ModalResult::Cancel;
  // The dialog's copy is assigned over the caller's load only after OK, so a cancelled dialog
  // changes nothing.
  load = get(form);
  return ModalResult::Ok;
}

}  // namespace

int EditPassing(QWidget* owner, TStandardVehicle& vehicle) {
  // The form copies the vehicle in its constructor and lives on the stack for the modal run only.
  TfrmEditPassing form(vehicle, owner);
  return Edit(form, vehicle, [](const TfrmEditPassing& f) { return f.Vehicle(); });
}

int EditRailwayLoad(QWidget* owner, TRailwayVehicle& vehicle) {
  TfrmEditRailwayLoad form(vehicle, owner);
  return Edit(form, vehicle, [](const TfrmEditRailwayLoad& f) { return f.Vehicle(); });
}

int EditFlexiblePavementLoad(QWidget* owner, TFlexiblePavementLoad& load) {
  TfrmEditFlexiblePavementLoad form(load, owner);
  return Edit(form, load, [](const TfrmEditFlexiblePavementLoad& f) { return f.Load(); });
}

int EditPointLoad(QWidget* owner, TPointLoad& load) {
  TfrmEditPointLoad form(load, owner);
  return Edit(form, load, [](const TfrmEditPointLoad& f) { return f.Load(); });
}

int EditUniformSurchargeLoad(QWidget* owner, TUniformSurchargeLoad& load) {
  TfrmEditUniformSurchargeLoad form(load, owner);
  return Edit(form, load, [](const TfrmEditUniformSurchargeLoad& f) { return f.Load(); });
}

int EditInternalPressureLoad(QWidget* owner, int pipelineType, int nominalDiameter, TInternalPressureLoad& load) {
  // The pipeline type (1 gravity, 2 pumped) and the diameter come from the caller and are kept
  // with the load copy for the rules.
  TfrmEditInternalPressureLoad form(pipelineType, nominalDiameter, load, owner);
  return Edit(form, load, [](const TfrmEditInternalPressureLoad& f) { return f.Load(); });
}

}  // namespace tovrane::editor
