// The point load dialog and the command that opens it.
#pragma once

#include "LoadDialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tovrane::editor {

class TfrmEditPointLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditPointLoad(const TPointLoad& load, QWidget* parent = nullptr);
  const TPointLoad& Load() const { return FLoad; }

 protected:
  std::optional<std::string> OkCheck() const override { return PointLoadOkCheck(FLoad); }

 private:
  void ShowTreatAs();
  TPointLoad FLoad;
  QRadioButton* rbDeadLoad;
  QRadioButton* rbLiveLoad;
  QLabel* lblImpactFactor;
  QLineEdit* medImpactFactor;
};

// Opens the dialog on a copy of the load and assigns the copy back on OK;
// answers the dialog's result: 1 OK, 2 Cancel.
int EditPointLoad(QWidget* owner, TPointLoad& load);

}  // namespace tovrane::editor
