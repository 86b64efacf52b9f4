// The axle dialog of the vehicle library: the spacing from the preceding axle
// and the axle load.
#pragma once

#include <QDialog>

#include "EditField.h"
#include "vlib/VLibVehicle.h"

namespace tovrane::editor {

class TAxleForm final : public QDialog {
  Q_OBJECT

 public:
  TAxleForm(const TVLibAxle& axle, bool isFrontAxle, bool allowEditing, QWidget* parent = nullptr);
  double AxleSpacing() const;
  double AxleLoading() const;

 public slots:
  void accept() override;

 private:
  TDoubleFieldDictionary FDoubleFields;
};

}  // namespace tovrane::editor
