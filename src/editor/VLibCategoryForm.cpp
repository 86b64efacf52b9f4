/*
 * Edits the name of one vehicle category in a single line edit, disabled for read-only use. The
 * category and its name as opened are stored at construction. accept checks the trimmed new name
 * against the library manager and commits it to the stored copy only when the check returns no
 * message; Category then returns that copy.
 */
#include "VLibCategoryForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "MessageBox.h"
#include "PageWidgets.h"
#include "VLibFormSupport.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"
#include "model/StoredLimits.h"

namespace tovrane::editor {

using namespace vlibform;

// --- Category -----------------------------------------------------------------------------------

TCategoryForm::TCategoryForm(const TVLibCategory& category, bool allowEditing, QWidget* parent)
    : QDialog(parent), FCategory(category), FOldCategoryName(category.Name()) {
  PrepareDialog(*this, "frmCategory", QStringLiteral("Category Properties"), LibraryHelpTopic::Categories);
  edName = MakeEdit(this, "edName", 30);
  // The edit refuses text longer than the stored text limit, so a name cannot exceed what the
  // library keeps.
  edName->setMaxLength(static_cast<int>(MaxVehicleTextLength));
  edName->setText(Q(category.Name()));
  edName->setEnabled(allowEditing);
  auto* row = new QHBoxLayout;
  row->addWidget(MakeLabel(this, QStringLiteral("&Name:"), edName));
  row->addWidget(edName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(DialogButtons(*this, allowEditing, LibraryHelpTopic::Categories));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TVLibCategory TCategoryForm::Category() const { return FCategory; }

void TCategoryForm::accept() {
  // Spaces around the name are dropped before the check. The old name is passed too, so the check
  // knows which category is being renamed.
  const std::string name = edName->text().trimmed().toStdString();
  const std::string message = CategoryAcceptMessage(Manager(), name, FOldCategoryName);
  // A non-empty message is shown and the dialog stays open with the typed name.
  if (!message.empty()) {
    app::InformationBox(Q(message), this);
    return;
  }
  FCategory.SetName(name);
  // Any accepted category is stored as a user category, whatever its storage type was before.
  FCategory.SetStorageType(TVLibStorageType::stUser);
  QDialog::accept();
}

}  // namespace tovrane::editor
