/*
 * Shows every vehicle of a source library as a checkable row reading "Id: Description", with all
 * rows checked at first and buttons that check or clear every row. Selected reads the check states
 * in row order and passes them, with the manager and the source, to SelectedVehicles. Row i must
 * therefore stay matched to vehicle i of the source. The form keeps only a reference to the
 * source, so the source has to outlive the dialog.
 */
#include "VLibSelectionForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "PageWidgets.h"
#include "VLibFormSupport.h"
#include "util/Format.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane::editor {

using namespace vlibform;

// --- Selection -------------------------------------------------------------------------------------

TSelectionForm::TSelectionForm(bool import, const TVLibList& source, QWidget* parent) : QDialog(parent), FSource(source) {
  PrepareDialog(*this, "frmSelection",
                import ? QStringLiteral("Select Vehicles To Import") : QStringLiteral("Select Vehicles To Export"),
                LibraryHelpTopic::Manager);
  lstVehicles = new QListWidget(this);
  lstVehicles->setObjectName(QStringLiteral("lstVehicles"));
  lstVehicles->setMinimumSize(420, 280);
  // Rows are added in the source's own order. Selected relies on row index equalling vehicle
  // index, so these rows must never be sorted, filtered or removed.
  for (const TVLibVehicle& v : source.Vehicles()) {
    auto* item = new QListWidgetItem(Q(StrFormat("%s: %s", v.Id().c_str(), v.Description().c_str())), lstVehicles);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
  }
  QPushButton* all = MakeButton(this, "bbSelectAll", QStringLiteral("Select &all"));
  QPushButton* clear = MakeButton(this, "bbClearAll", QStringLiteral("C&lear all"));
  // checkAll captures this and is copied into both button handlers. It walks every row, so "Select
  // all" and "Clear all" ignore the current selection.
  const auto checkAll = [this](Qt::CheckState state) {
    for (int i = 0; i < lstVehicles->count(); ++i) lstVehicles->item(i)->setCheckState(state);
  };
  connect(all, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
  connect(clear, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
  auto* side = new QVBoxLayout;
  side->addWidget(all);
  side->addWidget(clear);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(lstVehicles, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(DialogButtons(*this, true, LibraryHelpTopic::Manager));
}

TVLibList TSelectionForm::Selected() const {
  std::vector<bool> chosen;
  // chosen[i] is true when row i is checked. One flag is pushed per row, so the vector is as long
  // as the list.
  for (int i = 0; i < lstVehicles->count(); ++i) chosen.push_back(lstVehicles->item(i)->checkState() == Qt::Checked);
  return SelectedVehicles(Manager(), FSource, chosen);
}

}  // namespace tovrane::editor
