/*
 * Binds the in-service loads controls on a page to one record, a design or the project settings,
 * through a templated adapter whose overrides forward to the core rule of the same name with that
 * record bound. The constructor builds and lays out the controls once; ShowRows then refills them
 * all from the record's view while FLatched is set, so that setting a list, tick or choice in code
 * does not feed back into the record. A user change runs its rule, and Handle redraws, shows the
 * rule's information texts and then calls AfterChange. The property buttons report a change only
 * when their dialog returns OK; add and remove always redraw and report one.
 */
#include "InServiceLoads.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DesignPage.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "PassingLoadDialog.h"
#include "PavementLoadDialog.h"
#include "PointLoadDialog.h"
#include "PressureLoadDialog.h"
#include "RailwayLoadDialog.h"
#include "SurchargeLoadDialog.h"
#include "VLibLibraryForm.h"
#include "model/Project.h"

namespace tovrane::editor {

namespace {

// Keeps only the consider tick, the description and the fill ranges of each core row, in the same
// order, so row i of the list is row i of the record.
std::vector<TLoadListRow> Rows(const std::vector<TLoadRow>& rows) {
  std::vector<TLoadListRow> shown;
  for (const TLoadRow& row : rows) shown.push_back({row.Consider, row.Description, row.FillRanges});
  return shown;
}

// What follows an edit in a property dialog, an added or a removed vehicle.
TInServiceResponse ChangedResponse() {
  // Only Changed is set; every other member stays default, so Handle shows no information box for
  // it and AfterChange still learns that the record changed.
  TInServiceResponse response;
  response.Changed = true;
  return response;
}

// The core's templated rules bound to one record.
template <typename TRecord>
class TInServiceRecordOf final : public TInServiceRecord {
 public:
  // Holds a reference, so the design or settings must outlive this adapter; TInServiceLoads owns
  // the adapter and the record is not owned by either.
  explicit TInServiceRecordOf(TRecord& record) : FRecord(record) {}

  TDesignBase& Base() override { return FRecord; }
  TInServicePageView View() const override { return InServicePageView(FRecord); }
  bool StandardVehiclePropertiesEnabled(int row) const override {
    // The call is qualified with tovrane:: because an unqualified name inside the class would find
    // this member first and call itself.
    return tovrane::StandardVehiclePropertiesEnabled(FRecord, row);
  }
  bool OtherLoadPropertiesEnabled(int row) const override { return tovrane::OtherLoadPropertiesEnabled(FRecord, row); }
  TInServiceResponse StandardChange(int standard) override { return tovrane::StandardChange(FRecord, standard); }
  TInServiceResponse ApplySM1600Click(bool apply) override { return tovrane::ApplySM1600Click(FRecord, apply); }
  TInServiceResponse StandardVehicleLoadsChange(int row) override {
    return tovrane::StandardVehicleLoadsChange(FRecord, row);
  }
  TInServiceResponse RailwayLoadsChange() override { return tovrane::RailwayLoadsChange(FRecord); }
  TInServiceResponse OtherLoadsChange(int row) override { return tovrane::OtherLoadsChange(FRecord, row); }
  TInServiceResponse InServiceDistributionChange(int distribution) override {
    return tovrane::InServiceDistributionChange(FRecord, distribution);
  }
  bool EditRailwayLoad(QWidget* owner) override {
    // Edits the railway load in place; the command assigns the dialog's copy back only on OK, so
    // true means the record changed.
    return tovrane::editor::EditRailwayLoad(owner, FRecord.Data().RailwayLoad()) == ModalResult::Ok;
  }
  bool EditOtherLoad(QWidget* owner, int row) override {
    auto& d = FRecord.Data();
    // The project settings have no pipe size: their pressure loads are
    // judged at the size every new design starts from.
    int nominalDiameter = NewDesignPipeSize.NominalDiameter;
    // The requires-expression is checked at compile time for each TRecord, so the settings
    // instantiation compiles without a NominalDiameter member and keeps the default size.
    if constexpr (requires { d.NominalDiameter(); }) nominalDiameter = d.NominalDiameter();
    int result = ModalResult::Cancel;
    // A row matching no case, such as -1 when no row is current, leaves result at Cancel, so
    // nothing is opened and false is returned.
    switch (row) {
      case OtherLoadRow::FlexiblePavement: result = EditFlexiblePavementLoad(owner, d.FlexiblePavementLoad()); break;
      case OtherLoadRow::PointLoad: result = EditPointLoad(owner, d.PointLoad()); break;
      case OtherLoadRow::UniformSurcharge: result = EditUniformSurchargeLoad(owner, d.UniformSurchargeLoad()); break;
      case OtherLoadRow::GravityPipelinePressure:
        // Gravity pipelines pass type 1 and pumped ones type 2; the dialog takes its caption and
        // its test pressure range from that type.
        result = EditInternalPressureLoad(owner, 1, nominalDiameter, d.GravityPipelinePressureLoad());
        break;
      case OtherLoadRow::PumpedPipelinePressure:
        result = EditInternalPressureLoad(owner, 2, nominalDiameter, d.PumpedPipelinePressureLoad());
        break;
      default: break;
    }
    return result == ModalResult::Ok;
  }

 private:
  TRecord& FRecord;
};

}  // namespace

// Picks the adapter instantiation for a design; the project settings overload below does the same
// for settings.
std::unique_ptr<TInServiceRecord> InServiceRecordOf(TDesign& design) {
  return std::make_unique<TInServiceRecordOf<TDesign>>(design);
}

std::unique_ptr<TInServiceRecord> InServiceRecordOf(TProjectSettings& settings) {
  return std::make_unique<TInServiceRecordOf<TProjectSettings>>(settings);
}

// The QObject parent is the page, so this object, and with it the record adapter, is destroyed
// along with the page; every control is also parented to the page.
TInServiceLoads::TInServiceLoads(QWidget* page, std::unique_ptr<TInServiceRecord> record)
    : QObject(page), FRecord(std::move(record)), FPage(page) {
  cobCategory = MakeList(page, "cobCategory");
  ckbApplySM1600 = new QCheckBox(QStringLiteral("Apply &SM1600."), page);
  ckbApplySM1600->setObjectName(QStringLiteral("ckbApplySM1600"));
  lvStandardVehicles = MakeLoadList(page, "lvStandardVehicles");
  lvRailway = MakeLoadList(page, "lvRailway");
  // The railway list always holds exactly one row (ShowRows passes a one-element vector), so it is
  // sized to one row.
  lvRailway->setFixedHeight(RowsHeight(*lvRailway, 1));
  lvOtherVehicles = MakeLoadList(page, "lvOtherVehicles");
  lvOtherLoads = MakeLoadList(page, "lvOtherLoads");
  // Every row of a pressure pipe's other loads in sight, the last (pumped
  // pipeline) one too.
  lvOtherLoads->setFixedHeight(RowsHeight(*lvOtherLoads, OtherLoadRow::PumpedPipelinePressure + 1));
  for (QTableWidget* list : {lvStandardVehicles, lvRailway, lvOtherVehicles, lvOtherLoads}) {
    // The lambda captures the list so one Toggle can tell the four lists apart and route the tick
    // to the matching rule.
    WatchLoadListToggles(*list, [this, list](int row) { Toggle(list, row); });
  }
  bbSVProperties = MakeButton(page, "bbSVProperties", QStringLiteral("&Properties..."));
  bbRailwayProperties = MakeButton(page, "bbRailwayProperties", QStringLiteral("Pr&operties..."));
  bbOVAdd = MakeButton(page, "bbOVAdd", QStringLiteral("&Add..."));
  bbOVRemove = MakeButton(page, "bbOVRemove", QStringLiteral("&Remove"));
  bbOLProperties = MakeButton(page, "bbOLProperties", QStringLiteral("Prop&erties..."));
  cobInServiceDistribution = MakeList(page, "cobInServiceDistribution");
  lblDistributionNote = MakeNote(page, "lblDistributionNote");
  lblDistributionNote->setText(QString::fromLatin1(InServiceDistributionNote));
  lnkDistributionHelp =
      MakeHelpLink(page, "lnkDistributionHelp", QString::fromLatin1(DistributionHelpLink), DistributionHelpTopic);
  lblNoTraffic = MakeNote(page, "lblNoTraffic");
  lblNoTraffic->setText(QString::fromLatin1(NoTrafficLoadNote));

  auto* top = new QHBoxLayout;
  top->addWidget(MakeLabel(page, QStringLiteral("&Category:"), cobCategory));
  top->addWidget(cobCategory);
  top->addSpacing(12);
  top->addWidget(ckbApplySM1600);
  top->addStretch(1);
  auto* distribution = new QHBoxLayout;
  distribution->addWidget(MakeLabel(page, QStringLiteral("In service &distribution:"), cobInServiceDistribution));
  distribution->addWidget(cobInServiceDistribution);
  distribution->addStretch(1);
  distribution->addWidget(lnkDistributionHelp);
  // Two columns of lists: the vehicles on the left, the other loads on the right.
  auto* left = new QVBoxLayout;
  left->addWidget(MakeListBox(page, QStringLiteral(" Standard vehicles "), lvStandardVehicles, {bbSVProperties}), 1);
  left->addWidget(MakeListBox(page, QStringLiteral(" Railway load "), lvRailway, {bbRailwayProperties}));
  auto* right = new QVBoxLayout;
  right->addWidget(MakeListBox(page, QStringLiteral(" Other vehicles "), lvOtherVehicles, {bbOVAdd, bbOVRemove}), 1);
  right->addWidget(MakeListBox(page, QStringLiteral(" Other loads "), lvOtherLoads, {bbOLProperties}));
  auto* lists = new QHBoxLayout;
  lists->addLayout(left, 1);
  lists->addLayout(right, 1);
  // None of these layouts is installed on the page here; the caller takes FLayout through Layout()
  // and places it, which also gives the nested layouts their parent.
  FLayout = new QVBoxLayout;
  FLayout->addLayout(top);
  FLayout->addLayout(lists, 1);
  FLayout->addLayout(distribution);
  FLayout->addWidget(lblDistributionNote);
  FLayout->addWidget(lblNoTraffic);

  SetHelpTopic({cobCategory, ckbApplySM1600, lvStandardVehicles, bbSVProperties}, 1430);
  SetHelpTopic({lvRailway, bbRailwayProperties}, 1440);
  SetHelpTopic({lvOtherVehicles, bbOVAdd, bbOVRemove}, 1450);
  SetHelpTopic({lvOtherLoads, bbOLProperties}, 1460);
  SetHelpTopic({cobInServiceDistribution}, DistributionHelpTopic);

  // Each change handler ignores signals while FLatched is set; without the check, ShowChoices
  // setting the index inside ShowRows would call StandardChange again, and Handle would call Show
  // again from inside Show.
  connect(cobCategory, &QComboBox::currentIndexChanged, this, [this] {
    if (!FLatched) Handle(FRecord->StandardChange(SelectedCode(*cobCategory)));
  });
  connect(ckbApplySM1600, &QCheckBox::clicked, this, [this] {
    if (!FLatched) Handle(FRecord->ApplySM1600Click(ckbApplySM1600->isChecked()));
  });
  connect(cobInServiceDistribution, &QComboBox::currentIndexChanged, this, [this] {
    if (!FLatched) Handle(FRecord->InServiceDistributionChange(SelectedCode(*cobInServiceDistribution)));
  });
  connect(lvStandardVehicles, &QTableWidget::currentCellChanged, this, [this] {
    // A new current row changes nothing in the record; it only decides whether the Properties
    // button may be pressed for that row.
    if (!FLatched) bbSVProperties->setEnabled(FRecord->StandardVehiclePropertiesEnabled(lvStandardVehicles->currentRow()));
  });
  connect(lvOtherLoads, &QTableWidget::currentCellChanged, this, [this] {
    if (!FLatched) bbOLProperties->setEnabled(FRecord->OtherLoadPropertiesEnabled(lvOtherLoads->currentRow()));
  });
  // Button clicks are not latch-checked: ShowRows never clicks them, so they arrive only from the
  // user.
  connect(bbSVProperties, &QPushButton::clicked, this, [this] { StandardVehiclePropertiesClick(); });
  connect(bbRailwayProperties, &QPushButton::clicked, this, [this] { RailwayPropertiesClick(); });
  connect(bbOVAdd, &QPushButton::clicked, this, [this] { OtherVehicleAddClick(); });
  connect(bbOVRemove, &QPushButton::clicked, this, [this] { OtherVehicleRemoveClick(); });
  connect(bbOLProperties, &QPushButton::clicked, this, [this] { OtherLoadPropertiesClick(); });
}

TInServiceLoads::~TInServiceLoads() = default;

void TInServiceLoads::Show() {
  // Passing each list's current row back in keeps the focused rows across a refill.
  ShowRows(lvStandardVehicles->currentRow(), lvOtherVehicles->currentRow(), lvOtherLoads->currentRow());
}

void TInServiceLoads::ShowRows(int standardRow, int otherVehicleRow, int otherLoadRow) {
  // The latch holds FLatched set for the whole refill, so the check, choice and toggle handlers
  // stay silent while the controls are set.
  TLatch latch(FLatched);
  const TInServicePageView view = FRecord->View();
  ShowChoices(*cobCategory, CategoryChoices(), view.Standard);
  ckbApplySM1600->setVisible(view.ApplySM1600Visible);
  ckbApplySM1600->setChecked(view.ApplySM1600);
  ShowLoadRows(*lvStandardVehicles, Rows(view.StandardVehicles), standardRow);
  // The single railway load is wrapped in a vector and its only row, 0, is made current.
  ShowLoadRows(*lvRailway, Rows({view.RailwayLoad}), 0);
  ShowLoadRows(*lvOtherVehicles, Rows(view.OtherVehicles), otherVehicleRow);
  ShowLoadRows(*lvOtherLoads, Rows(view.OtherLoads), otherLoadRow);
  // The enabled state is read back from the list after ShowLoadRows, so it follows the row the
  // list actually selected and not only the row that was asked for.
  bbSVProperties->setEnabled(FRecord->StandardVehiclePropertiesEnabled(lvStandardVehicles->currentRow()));
  bbOVAdd->setEnabled(view.OtherVehicleAddEnabled);
  bbOVRemove->setEnabled(view.OtherVehicleRemoveEnabled);
  bbOLProperties->setEnabled(FRecord->OtherLoadPropertiesEnabled(lvOtherLoads->currentRow()));
  ShowChoices(*cobInServiceDistribution, DistributionChoices(), view.InServiceDistribution);
  lblDistributionNote->setVisible(view.DistributionNoteVisible);
  lnkDistributionHelp->setVisible(view.DistributionNoteVisible);
  lblNoTraffic->setVisible(view.NoTrafficNoteVisible);
}

void TInServiceLoads::Handle(const TInServiceResponse& response) {
  // Redrawing first lets the lists show the change before any information box appears and before
  // AfterChange runs its own checks.
  Show();
  for (const std::string& text : response.Information) app::InformationBox(QString::fromStdString(text), FPage);
  if (AfterChange) AfterChange(response);
}

void TInServiceLoads::Toggle(QTableWidget* list, int row) {
  // Setting a tick in ShowLoadRows can reach this through the toggle watcher; the latch keeps such
  // ticks out of the record.
  if (FLatched) return;
  if (list == lvStandardVehicles) Handle(FRecord->StandardVehicleLoadsChange(row));
  if (list == lvRailway) Handle(FRecord->RailwayLoadsChange());
  // The interface has no member for other vehicles, so their tick goes to the core rule with the
  // record's base.
  if (list == lvOtherVehicles) Handle(OtherVehicleLoadsChange(FRecord->Base(), row));
  if (list == lvOtherLoads) Handle(FRecord->OtherLoadsChange(row));
}

void TInServiceLoads::StandardVehiclePropertiesClick() {
  const int row = lvStandardVehicles->currentRow();
  // The rule is checked again for the current row; a row of -1 or a disabled one returns here,
  // which also keeps the size_t cast from wrapping -1 into a huge index.
  if (!FRecord->StandardVehiclePropertiesEnabled(row)) return;
  // The passing dialog edits the standard vehicle in place and assigns it only on OK; Cancel
  // leaves the record and the page as they were.
  if (EditPassing(FPage, FRecord->Base().StandardVehicle(static_cast<std::size_t>(row))) != ModalResult::Ok) return;
  Handle(ChangedResponse());
}

void TInServiceLoads::RailwayPropertiesClick() {
  if (FRecord->EditRailwayLoad(FPage)) Handle(ChangedResponse());
}

void TInServiceLoads::OtherVehicleAddClick() {
  TDesignBase& record = FRecord->Base();
  // The library form enforces MaxOtherVehicles against the current count, showing the given
  // information text at the limit; the callback adds the chosen vehicle through the project
  // singleton.
  AddLibraryVehicle(FPage, record.NumOtherVehicles(), MaxOtherVehicles, QString::fromLatin1(MaxOtherVehiclesInformation),
                    [&record](const TVLibVehicle& vehicle) { return TProject::GetInstance().AddOtherVehicle(vehicle, record); });
  // Focuses the last other vehicle: with three after an add the count is 3 and row 2 is selected;
  // with none the row is -1.
  ShowRows(lvStandardVehicles->currentRow(), static_cast<int>(record.NumOtherVehicles()) - 1, lvOtherLoads->currentRow());
  if (AfterChange) AfterChange(ChangedResponse());
}

void TInServiceLoads::OtherVehicleRemoveClick() {
  TDesignBase& record = FRecord->Base();
  const int row = lvOtherVehicles->currentRow();
  // RemoveListedVehicle asks the question for the given row and calls the callback with the index
  // to remove through the project.
  RemoveListedVehicle(FPage, QString::fromLatin1(RemoveOtherVehicleQuestion), row, record.NumOtherVehicles(),
                      [&record](std::size_t index) { TProject::GetInstance().RemoveOtherVehicle(index, record); });
  // The same row index is kept, so after a removal it falls on the vehicle that followed the
  // removed one.
  ShowRows(lvStandardVehicles->currentRow(), row, lvOtherLoads->currentRow());
  if (AfterChange) AfterChange(ChangedResponse());
}

void TInServiceLoads::OtherLoadPropertiesClick() {
  const int row = lvOtherLoads->currentRow();
  // False on Cancel or on a row no dialog belongs to; nothing is redrawn or reported then.
  if (!FRecord->EditOtherLoad(FPage, row)) return;
  // ShowRows is called with the same rows rather than Handle, since the change carries no
  // information texts; AfterChange is still told of it.
  ShowRows(lvStandardVehicles->currentRow(), lvOtherVehicles->currentRow(), row);
  if (AfterChange) AfterChange(ChangedResponse());
}

}  // namespace tovrane::editor
