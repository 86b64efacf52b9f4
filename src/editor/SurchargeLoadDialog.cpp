/*
 * Builds a dialog that edits a copy of a uniform surcharge load: two radio buttons choose how the
 * surcharge is applied and a field holds its pressure. The controls are first filled from the
 * copy, and then each user change is written back into that copy. EditUniformSurchargeLoad hands
 * the form to Edit, along with a getter that returns the form's Load().
 */
#include "SurchargeLoadDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DesignPage.h"
#include "LoadDialogSupport.h"
#include "PageWidgets.h"

namespace tovrane::editor {

using namespace loaddialog;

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

  ShowSurchargeDialog(FLoad);
  {
    // Filling runs inside the latch's scope, and the pressure handler below writes back only when
    // FLatched is false.
    TLatch latch(FLatched);
    // An ApplyAs of 1 checks Extra height of fill; any other value checks Direct load, so exactly
    // one radio starts checked.
    rbExtraHeightOfFill->setChecked(FLoad.ApplyAs() == 1);
    rbDirectLoad->setChecked(FLoad.ApplyAs() != 1);
    field->SetValue(FLoad.SurchargePressure());
  }
  // clicked fires on user clicks and not on the setChecked calls above, so filling leaves ApplyAs
  // untouched.
  connect(rbExtraHeightOfFill, &QRadioButton::clicked, this, [this] { FLoad.SetApplyAs(1); });
  connect(rbDirectLoad, &QRadioButton::clicked, this, [this] { FLoad.SetApplyAs(2); });
  field->SetOnChanged([this, field](QLineEdit*) {
    if (!FLatched) FLoad.SetSurchargePressure(field->Value());
  });
}

int EditUniformSurchargeLoad(QWidget* owner, TUniformSurchargeLoad& load) {
  TfrmEditUniformSurchargeLoad form(load, owner);
  return Edit(form, load, [](const TfrmEditUniformSurchargeLoad& f) { return f.Load(); });
}

}  // namespace tovrane::editor
