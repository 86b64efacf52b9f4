// The category dialog of the vehicle library: the name of one category.
#pragma once

#include <QDialog>
#include <string>

#include "vlib/VLibVehicle.h"

class QLineEdit;

namespace tovrane::editor {

class TCategoryForm final : public QDialog {
  Q_OBJECT

 public:
  TCategoryForm(const TVLibCategory& category, bool allowEditing, QWidget* parent = nullptr);
  TVLibCategory Category() const;

 public slots:
  void accept() override;

 private:
  TVLibCategory FCategory;
  std::string FOldCategoryName;
  QLineEdit* edName;
};

}  // namespace tovrane::editor
