/*
 * Lists every vehicle category from the library manager, with built-in ones in bold and marked
 * "yes", and lets the user open, add and remove user categories. Each command works on the
 * category named in the current grid row, changes the manager, then calls Load to rebuild the grid
 * and reselect a category by name. Renames and removals OR the manager's result into FModified,
 * which the caller reads after the dialog closes to decide whether to rebuild its own list.
 */
#include "VLibCategoriesForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "VLibCategoryForm.h"
#include "VLibFormSupport.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane::editor {

using namespace vlibform;

// --- Categories ---------------------------------------------------------------------------------

TCategoriesForm::TCategoriesForm(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmCategories", QStringLiteral("Vehicle Categories"), LibraryHelpTopic::Categories);
  grdCategories = MakeGrid(this, "grdCategories", {QStringLiteral("Category"), QStringLiteral("Built-in")});
  grdCategories->setMinimumSize(360, 260);
  auto* buttons = new QVBoxLayout;
  // Each entry is object name, caption and handler, so all three command buttons are built and
  // connected by one loop.
  const std::tuple<const char*, const char*, void (TCategoriesForm::*)()> commands[] = {
      {"bbProperties", "&Properties...", &TCategoriesForm::PropertiesClick},
      {"bbAdd", "&Add...", &TCategoriesForm::AddClick},
      {"bbRemove", "&Remove", &TCategoriesForm::RemoveClick}};
  for (const auto& [name, text, command] : commands) {
    QPushButton* b = MakeButton(this, name, QString::fromLatin1(text));
    connect(b, &QPushButton::clicked, this, command);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  QPushButton* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  connect(grdCategories, &QTableWidget::cellDoubleClicked, this, [this] { PropertiesClick(); });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grdCategories, 1);
  layout->addLayout(buttons);
  // The first fill focuses no name, so the first category becomes current.
  Load({});
}

// Answers an empty name when no row is current or the row has no item; the handlers treat empty as
// "nothing selected".
std::string TCategoriesForm::CurrentName() const {
  const int row = grdCategories->currentRow();
  return row >= 0 && grdCategories->item(row, 0) != nullptr ? grdCategories->item(row, 0)->text().toStdString()
                                                            : std::string();
}

// Rebuilds all rows from the manager's category list. A category whose details cannot be found
// counts as built-in, so it is shown bold with "yes". If focus names no listed category, row 0
// becomes current; nothing is selected when the list is empty.
void TCategoriesForm::Load(const std::string& focus) {
  std::vector<std::string> names;
  Manager().PopulateCategoryList(names);
  grdCategories->setRowCount(static_cast<int>(names.size()));
  int focusRow = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const TVLibCategory* category = Manager().GetCategoryDetails(names[i]);
    const bool user = category != nullptr && category->StorageType() == TVLibStorageType::stUser;
    SetRow(*grdCategories, static_cast<int>(i), {Q(names[i]), user ? QString() : QStringLiteral("yes")}, !user);
    if (names[i] == focus) focusRow = static_cast<int>(i);
  }
  FitGridColumns(*grdCategories, 0);
  if (!names.empty()) grdCategories->setCurrentCell(focusRow, 0);
}

// Built-in categories open read-only, and their result is ignored even when the dialog returns
// Accepted.
void TCategoriesForm::PropertiesClick() {
  const std::string name = CurrentName();
  const TVLibCategory* category = name.empty() ? nullptr : Manager().GetCategoryDetails(name);
  if (category == nullptr) {
    app::InformationBox(QStringLiteral("There is no category selected. Select a category and try again."), this);
    return;
  }
  const bool user = category->StorageType() == TVLibStorageType::stUser;
  TCategoryForm form(*category, user, this);
  if (app::ExecModal(form) != QDialog::Accepted || !user) return;
  const TVLibCategory edited = form.Category();
  // Nothing changes in the manager unless the name changed. A rename first passes the old and new
  // names to ChangeCategory, whose result sets FModified, then replaces the old category record
  // with the edited one.
  if (edited.Name() != name) {
    FModified |= Manager().ChangeCategory(name, edited.Name());
    Manager().RemoveCategory(*category);
    Manager().AddCategory(edited);
  }
  Load(edited.Name());
}

// A new user category is added at once under a name chosen by NewCategoryName; FModified is left
// untouched.
void TCategoriesForm::AddClick() {
  TVLibCategory category(NewCategoryName(Manager()));
  category.SetStorageType(TVLibStorageType::stUser);
  Manager().AddCategory(category);
  Load(category.Name());
}

void TCategoriesForm::RemoveClick() {
  const std::string name = CurrentName();
  const TVLibCategory* category = name.empty() ? nullptr : Manager().GetCategoryDetails(name);
  if (category == nullptr) {
    app::InformationBox(QStringLiteral("There is no category selected for deleting. Select a category and try again."),
                        this);
    return;
  }
  if (category->StorageType() != TVLibStorageType::stUser) {
    app::InformationBox(QStringLiteral("Categories from the built-in library cannot be deleted."), this);
    return;
  }
  if (app::Question(QStringLiteral("Are you sure you want to delete this category (%1)?").arg(Q(name)), this) !=
      ModalResult::Yes) {
    return;
  }
  // The category is copied out of the manager first, so the argument to RemoveCategory does not
  // depend on the entry being removed.
  const TVLibCategory removed = *category;
  FModified |= Manager().RemoveCategory(removed);
  Load({});
}

}  // namespace tovrane::editor
