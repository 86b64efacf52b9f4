// The flexible pavement load dialog and the command that opens it.
#pragma once

#include "LoadDialog.h"

class QComboBox;
class QLineEdit;

namespace tovrane::editor {

class TfrmEditFlexiblePavementLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditFlexiblePavementLoad(const TFlexiblePavementLoad& load, QWidget* parent = nullptr);
  const TFlexiblePavementLoad& Load() const { return FLoad; }

 protected:
  std::optional<std::string> OkCheck() const override { return PavementOkCheck(FLoad); }

 private:
  TFlexiblePavementLoad FLoad;
  QComboBox* cobPavementType;
  QLineEdit* medDensity;
  QLineEdit* medThickness;
};

// Opens the dialog on a copy of the load and assigns the copy back on OK;
// answers the dialog's result: 1 OK, 2 Cancel.
int EditFlexiblePavementLoad(QWidget* owner, TFlexiblePavementLoad& load);

}  // namespace tovrane::editor
