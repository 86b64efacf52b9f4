// The uniform surcharge load dialog and the command that opens it.
#pragma once

#include "LoadDialog.h"

class QRadioButton;

namespace tovrane::editor {

class TfrmEditUniformSurchargeLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditUniformSurchargeLoad(const TUniformSurchargeLoad& load, QWidget* parent = nullptr);
  const TUniformSurchargeLoad& Load() const { return FLoad; }

 protected:
  std::optional<std::string> OkCheck() const override { return SurchargeOkCheck(FLoad); }

 private:
  TUniformSurchargeLoad FLoad;
  QRadioButton* rbExtraHeightOfFill;
  QRadioButton* rbDirectLoad;
};

// Opens the dialog on a copy of the load and assigns the copy back on OK;
// answers the dialog's result: 1 OK, 2 Cancel.
int EditUniformSurchargeLoad(QWidget* owner, TUniformSurchargeLoad& load);

}  // namespace tovrane::editor
