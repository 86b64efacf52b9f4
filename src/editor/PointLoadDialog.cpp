/*
 * Edits a copy of a point load: whether it is treated as dead or live load, two dimensions, the
 * load on the contact area and the impact factor. The dimensions and contact load are shown under
 * the latch. ShowTreatAs then sets the radios, the impact factor's enabled state and its value.
 * Clicking a radio passes code 1 (dead) or 2 (live) to TreatAsChange, and each edit writes into
 * the copy. EditPointLoad runs the form through Edit, with PointLoadOkCheck guarding OK.
 */
#include "PointLoadDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "DesignPage.h"
#include "LoadDialogSupport.h"
#include "PageWidgets.h"

namespace tovrane::editor {

using namespace loaddialog;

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
  // Each field is paired with its range. Both dimensions share DimensionRange.
  const std::pair<const TLoadField*, TRange> fields[] = {{&DimensionAField, DimensionRange()},
                                                         {&DimensionBField, DimensionRange()},
                                                         {&LoadOnContactAreaField, LoadOnContactAreaRange()}};
  TDoubleField* fa = AddField(*fields[0].first, fields[0].second, a, aLabel);
  TDoubleField* fb = AddField(*fields[1].first, fields[1].second, b, bLabel);
  TDoubleField* fc = AddField(*fields[2].first, fields[2].second, contact, contactLabel);
  TDoubleField* impact = AddField(ImpactFactorField, ImpactFactorRange(), medImpactFactor, lblImpactFactor);
  auto* grid = new QGridLayout;
  int row = 0;
  // The rows are laid out in this order, labels in column 0 and edits in column 1.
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

  ShowPointLoadDialog(FLoad);
  {
    TLatch latch(FLatched);
    fa->SetValue(FLoad.DimensionA());
    fb->SetValue(FLoad.DimensionB());
    fc->SetValue(FLoad.LoadOnContactArea());
  }
  // The impact factor is left out of the latched fill because ShowTreatAs shows it together with
  // its enabled state.
  ShowTreatAs();
  const auto treat = [this](int code) {
    // The code is 1 for dead load and 2 for live load, as the two connections below pass.
    if (FLatched || FLoad.TreatAs() == code) return;  // clicking the choice already made changes nothing
    TreatAsChange(FLoad, code);
    ShowTreatAs();
  };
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
  // ShowTreatAs latches itself, so the values it sets are not written back by the handlers.
  TLatch latch(FLatched);
  rbDeadLoad->setChecked(FLoad.TreatAs() == 1);
  // Any code other than 1 shows as live load.
  rbLiveLoad->setChecked(FLoad.TreatAs() != 1);
  const bool enabled = ImpactFactorEnabled(FLoad);
  lblImpactFactor->setEnabled(enabled);
  medImpactFactor->setEnabled(enabled);
  // The value is shown again because the treat-as change may have replaced the impact factor.
  Field(ImpactFactorField.Key)->SetValue(FLoad.ImpactFactor());
}

int EditPointLoad(QWidget* owner, TPointLoad& load) {
  TfrmEditPointLoad form(load, owner);
  return Edit(form, load, [](const TfrmEditPointLoad& f) { return f.Load(); });
}

}  // namespace tovrane::editor
