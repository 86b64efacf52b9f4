// The selection list of a vehicle library import or export.
#pragma once

#include <QDialog>

#include "vlib/VLibList.h"

class QListWidget;

namespace tovrane::editor {

// The vehicles of an import or export, each with its check box.
class TSelectionForm final : public QDialog {
  Q_OBJECT

 public:
  TSelectionForm(bool import, const TVLibList& source, QWidget* parent = nullptr);
  // The checked vehicles with their categories.
  TVLibList Selected() const;

 private:
  const TVLibList& FSource;
  QListWidget* lstVehicles;
};

}  // namespace tovrane::editor
