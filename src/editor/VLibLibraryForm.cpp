/*
 * Runs the vehicle library window: a table of every vehicle the manager lists, filtered by text
 * and by built-in or user origin, with a sketch, a note and an impact line for the current row.
 * Each command changes the manager and then reloads the table through LoadGrid. LoadGrid fills the
 * rows, applies the filter and makes the named vehicle current, so the display follows the
 * manager's lists. Leaving by Close or Select saves the user library. The free functions run the
 * window for the Tools menu or for picking a vehicle, and then pass the controller the user list
 * as it was before the window opened.
 */
#include "VLibLibraryForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "AppSettings.h"
#include "Control.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "VLibCategoriesForm.h"
#include "VLibFormSupport.h"
#include "VLibManagerForm.h"
#include "VLibUdvView.h"
#include "VLibVehicleForm.h"
#include "model/Project.h"
#include "rules/CheckedDesigns.h"
#include "rules/DesignRules.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane::editor {

using namespace vlibform;

// --- Library -----------------------------------------------------------------------------------------

namespace {

// The built-in filter of the list, kept between openings: 0 all, 1 built-in, 2 user.
int& ShownVehicles() {
  // This value is written only by the Show combo's handler, so it always indexes one of its three
  // items.
  static int shown = 0;
  return shown;
}

}  // namespace

TLibraryForm::TLibraryForm(bool allowSelection, QWidget* parent) : QDialog(parent), FAllowSelection(allowSelection) {
  PrepareDialog(*this, "frmLibrary", QStringLiteral("Vehicle Library"), LibraryHelpTopic::Library);
  edFilter = MakeEdit(this, "edFilter", 24);
  edFilter->setClearButtonEnabled(true);
  cobShow = MakeList(this, "cobShow");
  cobShow->addItems({QStringLiteral("all vehicles"), QStringLiteral("built-in vehicles"), QStringLiteral("user vehicles")});
  // The stored filter is restored before the combo's handler is connected below, so restoring it
  // does not run ApplyFilter on a table that is still empty.
  cobShow->setCurrentIndex(ShownVehicles());
  grdVehicles = MakeGrid(this, "grdVehicles",
                         {QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Category"),
                          QStringLiteral("Built-in")});
  grdVehicles->setMinimumSize(640, 280);
  // This overrides MakeGrid's size-to-contents mode: the Description column stretches, and
  // FitGridColumns later settles the final widths.
  grdVehicles->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grdVehicles->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grdVehicles->horizontalHeader()->setStretchLastSection(false);
  imgVehicle = new TUdvView(this);
  imgVehicle->setObjectName(QStringLiteral("imgVehicle"));
  imgVehicle->setFixedHeight(150);
  QString note;
  // The note lines are joined as they are, with no separator added between them.
  for (const char* line : LvceNoteLines) note += QString::fromLatin1(line);
  lblLvceNote = MakeNote(this, "lblLvceNote");
  lblLvceNote->setText(note);
  lblImpact = MakeLabel(this, QString(), nullptr, "lblImpact");

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(MakeLabel(this, QStringLiteral("&Find:"), edFilter));
  filterRow->addWidget(edFilter);
  filterRow->addSpacing(12);
  filterRow->addWidget(MakeLabel(this, QStringLiteral("Sho&w:"), cobShow));
  filterRow->addWidget(cobShow);
  filterRow->addStretch(1);

  auto* buttons = new QVBoxLayout;
  QPushButton* select = MakeButton(this, "bbSelect", QStringLiteral("Select"));
  select->setVisible(allowSelection);
  // Select is shown, and is the default for Enter, only when the window was opened to pick a
  // vehicle.
  select->setDefault(allowSelection);
  connect(select, &QPushButton::clicked, this, &TLibraryForm::SelectClick);
  buttons->addWidget(select);
  // Each entry (object name, caption, handler) becomes a button wired to its handler, stacked in
  // this order.
  const std::tuple<const char*, const char*, void (TLibraryForm::*)()> commands[] = {
      {"bbProperties", "&Properties...", &TLibraryForm::PropertiesClick},
      {"bbAdd", "&Add...", &TLibraryForm::AddClick},
      {"bbCopy", "C&opy", &TLibraryForm::CopyClick},
      {"bbRemove", "&Remove", &TLibraryForm::RemoveClick},
      {"bbCategories", "Ca&tegories...", &TLibraryForm::CategoriesClick},
      {"bbLibrary", "&Library...", &TLibraryForm::LibraryClick}};
  for (const auto& [name, text, command] : commands) {
    QPushButton* b = MakeButton(this, name, QString::fromLatin1(text));
    connect(b, &QPushButton::clicked, this, command);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  QPushButton* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(LibraryHelpTopic::Library); });
  QPushButton* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  // Close goes through the overridden reject, which saves the user library.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(help);
  buttons->addWidget(close);

  auto* left = new QVBoxLayout;
  left->addLayout(filterRow);
  left->addWidget(grdVehicles, 1);
  left->addWidget(imgVehicle);
  left->addWidget(lblLvceNote);
  left->addWidget(lblImpact);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(cobShow, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is stored so the next opening of the window starts with the same filter.
    ShownVehicles() = index;
    ApplyFilter();
  });
  connect(grdVehicles, &QTableWidget::currentCellChanged, this, [this] { ShowVehicle(); });
  connect(grdVehicles, &QTableWidget::cellDoubleClicked, this, [this] { PropertiesClick(); });
  // With an empty focus id, the first shown row becomes current.
  LoadGrid({});
}

void TLibraryForm::LoadGrid(const std::string& focus) {
  const std::vector<std::string>& ids = Manager().Vehicles();
  grdVehicles->setRowCount(static_cast<int>(ids.size()));
  // Hidden flags from an earlier filter are cleared; ApplyFilter decides them again below.
  for (int row = 0; row < grdVehicles->rowCount(); ++row) grdVehicles->setRowHidden(row, false);
  int focusRow = -1;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const TVLibVehicle* v = Manager().GetVehicleDetails(ids[i]);
    // A vehicle without details is skipped and its row is left unfilled.
    if (v == nullptr) continue;
    // Anything not stored as a user vehicle counts as built-in: its row is bold and gets "yes" in
    // column 3, which ApplyFilter reads to tell built-in from user.
    const bool system = v->StorageType() != TVLibStorageType::stUser;
    SetRow(*grdVehicles, static_cast<int>(i),
           {Q(v->Id()), Q(v->Description()), Q(v->Category()), system ? QStringLiteral("yes") : QString()}, system);
    // No category ("<none>") shows as an empty cell.
    if (v->Category() == NoCategory) grdVehicles->item(static_cast<int>(i), 2)->setText(QString());
    if (ids[i] == focus) focusRow = static_cast<int>(i);
  }
  // Every row shown: the widest id and category count; the description takes the rest.
  FitGridColumns(*grdVehicles, 1, 200);
  ApplyFilter();
  // When the focus id was not found (or was empty), the first row that is still shown is used.
  if (focusRow < 0) {
    // The first row shown.
    for (int row = 0; row < grdVehicles->rowCount() && focusRow < 0; ++row) {
      if (!grdVehicles->isRowHidden(row)) focusRow = row;
    }
  }
  if (focusRow >= 0) grdVehicles->setCurrentCell(focusRow, 0);
  // ShowVehicle runs again because setting an unchanged current cell emits no currentCellChanged,
  // and the sketch must match the final row.
  ShowVehicle();
}

void TLibraryForm::ApplyFilter() {
  const QString text = edFilter->text().trimmed();
  for (int row = 0; row < grdVehicles->rowCount(); ++row) {
    // An empty filter text matches every row; otherwise the name, description and category are
    // searched case-insensitively, so "bus" matches "City bus".
    bool match = text.isEmpty();
    for (int c = 0; !match && c < 3; ++c) {
      const QTableWidgetItem* item = grdVehicles->item(row, c);
      match = item != nullptr && item->text().contains(text, Qt::CaseInsensitive);
    }
    const QTableWidgetItem* builtIn = grdVehicles->item(row, 3);
    const bool system = builtIn != nullptr && !builtIn->text().isEmpty();
    const int shown = cobShow->currentIndex();
    // Show index 1 hides user vehicles and index 2 hides built-in ones, whatever the text matched.
    if ((shown == 1 && !system) || (shown == 2 && system)) match = false;
    grdVehicles->setRowHidden(row, !match);
  }
  // The current row is always one that is shown (the first, when the filter
  // hid it), and the sketch follows it.
  const int current = grdVehicles->currentRow();
  if (current < 0 || grdVehicles->isRowHidden(current)) {
    int first = -1;
    for (int row = 0; row < grdVehicles->rowCount() && first < 0; ++row) {
      if (!grdVehicles->isRowHidden(row)) first = row;
    }
    if (first >= 0) {
      grdVehicles->setCurrentCell(first, 0);
    } else {
      // With every row hidden there is no current row, so CurrentId returns empty and the commands
      // report that nothing is selected.
      grdVehicles->setCurrentCell(-1, -1);
    }
  }
  ShowVehicle();
}

std::string TLibraryForm::CurrentId() const {
  const int row = grdVehicles->currentRow();
  // The result is empty when there is no current row, when that row is hidden, or when it has no
  // item; every command treats empty as nothing selected.
  if (row < 0 || grdVehicles->isRowHidden(row) || grdVehicles->item(row, 0) == nullptr) return {};
  return grdVehicles->item(row, 0)->text().toStdString();
}

void TLibraryForm::ShowVehicle() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  // Only a built-in vehicle with an LVCE id swaps the sketch for the note; a user vehicle with
  // such an id still shows its sketch.
  const bool lvce = v != nullptr && v->StorageType() != TVLibStorageType::stUser && TVLibManager::IsLVCEVehicle(id);
  imgVehicle->setVisible(!lvce);
  lblLvceNote->setVisible(lvce);
  imgVehicle->Show(v);
  lblImpact->setText(v == nullptr ? QString() : QStringLiteral("Impact: %1").arg(Q(VehicleImpactText(*v))));
}

void TLibraryForm::SelectClick() {
  const std::string id = CurrentId();
  if (id.empty()) {
    app::InformationBox(QStringLiteral("There is no vehicle selected from the list."), this);
    return;
  }
  // The id is stored before accept so the caller can read it through VehicleName afterwards.
  FVehicleName = id;
  SaveUserLibrary();  // closing by Select keeps the edits as Close does
  accept();
}

void TLibraryForm::PropertiesClick() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  if (v == nullptr) {
    app::InformationBox(QStringLiteral("There is no vehicle selected. Select a vehicle and try again."), this);
    return;
  }
  const bool user = v->StorageType() == TVLibStorageType::stUser;
  // The properties form is editable only for user vehicles; a built-in vehicle is only viewed, so
  // its result is ignored on the next line.
  TVehicleForm form(*v, user, this);
  if (app::ExecModal(form) != QDialog::Accepted || !user) return;
  // RemoveVehicle is given a copy rather than the pointer from GetVehicleDetails, whose target the
  // removal may affect.
  const TVLibVehicle old = *v;
  Manager().RemoveVehicle(old);
  Manager().AddVehicle(form.Vehicle());
  // The edit is applied as a removal followed by an add, and the reload focuses the edited vehicle
  // by its id, which may have changed in the form.
  LoadGrid(form.Vehicle().Id());
}

void TLibraryForm::AddClick() {
  const TVLibVehicle vehicle = NewUserVehicle(NewVehicleId(Manager()));
  Manager().AddVehicle(vehicle);
  // The new vehicle must be seen: a filter that would hide it is cleared.
  edFilter->clear();
  // Only the built-in filter (index 1) would hide a user vehicle; the user filter (index 2) keeps
  // it visible.
  if (cobShow->currentIndex() == 1) cobShow->setCurrentIndex(0);
  LoadGrid(vehicle.Id());
}

void TLibraryForm::CopyClick() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  if (v == nullptr) {
    app::InformationBox(QStringLiteral("There is no vehicle selected for copying. Select a vehicle and try again."),
                        this);
    return;
  }
  // Any vehicle, built-in ones included, can be copied; the copy is always a user vehicle with a
  // fresh id.
  const TVLibVehicle copy = CopyAsUserVehicle(*v, NewVehicleId(Manager()));
  Manager().AddVehicle(copy);
  edFilter->clear();
  if (cobShow->currentIndex() == 1) cobShow->setCurrentIndex(0);
  LoadGrid(copy.Id());
}

void TLibraryForm::RemoveClick() {
  const std::string id = CurrentId();
  const TVLibVehicle* v = id.empty() ? nullptr : Manager().GetVehicleDetails(id);
  if (v == nullptr) {
    app::InformationBox(QStringLiteral("There is no vehicle selected for deleting. Select a vehicle and try again."),
                        this);
    return;
  }
  // Built-in vehicles are refused here, before the question is asked.
  if (v->StorageType() != TVLibStorageType::stUser) {
    app::InformationBox(QStringLiteral("Vehicles from the built-in library cannot be deleted."), this);
    return;
  }
  if (app::Question(Q(DeleteVehicleQuestion(TProject::GetInstance(), id)), this) != ModalResult::Yes) {
    return;
  }
  // The row is remembered before the reload so the selection stays near the same place. For
  // example, removing row 5 of 6 leaves 5 rows, and min(5, 4) selects the new last row.
  const int row = grdVehicles->currentRow();
  const TVLibVehicle removed = *v;
  Manager().RemoveVehicle(removed);
  LoadGrid({});
  const int rows = grdVehicles->rowCount();
  if (rows > 0) grdVehicles->setCurrentCell(std::min(row, rows - 1), 0);
}

void TLibraryForm::CategoriesClick() {
  const std::string id = CurrentId();
  // The current id is kept so the reload can refocus the same vehicle; the table is reloaded only
  // if the categories changed.
  TCategoriesForm form(this);
  app::ExecModal(form);
  if (form.Modified()) LoadGrid(id);
}

bool TLibraryForm::SaveUserLibrary() {
  return Manager().SaveUserLibrary(app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary);
}

void TLibraryForm::LibraryClick() {
  // The user library is saved before the manager opens, because the manager can switch to another
  // library file. On failure the user must agree to go on, and No is the default answer.
  if (!SaveUserLibrary()) {
    const int answer = app::MessageDlg(
        QStringLiteral("An error occured try to save the user vehicle library. No changes have been saved. \r\n\r\n"
                       "If you proceed with library management tasks you will lose your changes. \r\n\r\n"
                       "Do you wish to continue?"),
        TMessageBoxKind::Warning, mbYes | mbNo, mbNo, 0, this);
    if (answer != ModalResult::Yes) return;
  }
  TManagerForm form(this);
  app::ExecModal(form);
  // The id is read from the table before it reloads, so the same vehicle stays current if it still
  // exists.
  if (form.Modified()) LoadGrid(CurrentId());
}

void TLibraryForm::reject() {
  // Closing saves the user library; a failure is reported by the library
  // itself and the edits stay in memory.
  SaveUserLibrary();
  QDialog::reject();
}

namespace {

// Runs the library window; the designs that use a vehicle it removed or
// changed are marked for review when it closes.
int RunLibraryForm(TLibraryForm& form, QWidget* owner) {
  // The user vehicles are copied before the window runs, and the controller receives this snapshot
  // however the window was closed.
  const std::vector<TVLibVehicle> before = TVLibManager::GetInstance().UserList().Vehicles();
  const int result = app::ExecModal(form);
  app::TController::GetInstance().VehicleLibraryChanged(owner, before);
  return result;
}

}  // namespace

void ToolsVehicles(QWidget* owner) {
  TLibraryForm form(false, owner);
  RunLibraryForm(form, owner);
}

bool SelectLibraryVehicle(QWidget* owner, std::string& id) {
  TLibraryForm form(true, owner);
  if (RunLibraryForm(form, owner) != QDialog::Accepted) return false;
  id = form.VehicleName();
  return true;
}

void AddLibraryVehicle(QWidget* owner, std::size_t count, std::size_t limit, const QString& limitText,
                       const std::function<int(const TVLibVehicle&)>& add) {
  // The limit is checked before the library opens; for example, a count of 8 with a limit of 8
  // shows only the limit text.
  if (count >= limit) {
    app::InformationBox(limitText, owner);
    return;
  }
  std::string id;
  if (!SelectLibraryVehicle(owner, id)) return;
  const TVLibVehicle* vehicle = TVLibManager::GetInstance().GetVehicleDetails(id);
  // A vehicle that vanished and a non-zero result from `add` are reported with the same error.
  if (vehicle == nullptr || add(*vehicle) != 0) {
    app::ErrorBox(QStringLiteral("An error occurred trying to add the new vehicle. The vehicle was not added."), owner);
  }
}

void RemoveListedVehicle(QWidget* owner, const QString& question, int row, std::size_t count,
                         const std::function<void(std::size_t)>& remove) {
  // The question is asked first; the row is checked only after Yes, and `remove` runs only when
  // the row is in range.
  if (app::Question(question, owner) == ModalResult::Yes && IsRow(row, count)) remove(static_cast<std::size_t>(row));
}

}  // namespace tovrane::editor
