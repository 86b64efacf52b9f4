/*
 * Runs the user vehicle library manager. It shows the file of the current user library and lets
 * the user import vehicles from another library file, export a chosen set of user vehicles to a
 * new file, or switch to a different user library file. Each command asks for a file, refuses the
 * built-in library's file, and for import and export also the current user library's file, then
 * works through the shared manager. FModified is set after an import or a change, so the library
 * window can reload its table when this dialog closes.
 */
#include "VLibManagerForm.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppSettings.h"
#include "Control.h"
#include "Help.h"
#include "MessageBox.h"
#include "ModalSeam.h"
#include "PageWidgets.h"
#include "VLibFormSupport.h"
#include "VLibSelectionForm.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane::editor {

using namespace vlibform;

// --- User library manager -----------------------------------------------------------------------------

namespace {

bool SameFile(const std::string& a, const std::string& b) { return app::SameFilePath(a, b); }

// The built-in file name comes from the loaded system list, so the checks compare against wherever
// that list was loaded from.
std::string SystemLibraryPath() { return Manager().SystemList().FileName(); }

}  // namespace

TManagerForm::TManagerForm(QWidget* parent) : QDialog(parent) {
  PrepareDialog(*this, "frmManager", QStringLiteral("User Vehicle Library"), LibraryHelpTopic::Manager);
  lblFileName = new QLabel(this);
  lblFileName->setObjectName(QStringLiteral("lblFileName"));
  // PlainText shows the path as it is, never as rich text.
  lblFileName->setTextFormat(Qt::PlainText);
  QPushButton* import = MakeButton(this, "bbImport", QStringLiteral("Import..."));
  QPushButton* exportButton = MakeButton(this, "bbExport", QStringLiteral("Export..."));
  QPushButton* change = MakeButton(this, "bbChange", QStringLiteral("Change..."));
  QPushButton* close = MakeButton(this, "bbClose", QStringLiteral("&Close"));
  QPushButton* help = MakeButton(this, "bbHelp", QStringLiteral("&Help"));
  connect(help, &QPushButton::clicked, this, [] { app::ShowHelpTopic(LibraryHelpTopic::Manager); });
  connect(import, &QPushButton::clicked, this, &TManagerForm::ImportClick);
  connect(exportButton, &QPushButton::clicked, this, &TManagerForm::ExportClick);
  connect(change, &QPushButton::clicked, this, &TManagerForm::ChangeClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {import, exportButton, change}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(help);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("The current user vehicle library is:"), this));
  layout->addWidget(lblFileName);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // ShowFileName reads the settings each time, so after Change it shows the new path.
  ShowFileName();
}

void TManagerForm::ShowFileName() {
  const std::string& file = app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary;
  lblFileName->setText(file.empty() ? QStringLiteral("no user vehicle library specified") : Q(file));
}

void TManagerForm::ImportClick() {
  app::TFileRequest request;
  request.Mode = app::TFileRequest::TMode::Open;
  request.Title = QStringLiteral("Import User Vehicle Database");
  // Import accepts both the current .vlb format and the older .dat files.
  request.Filter = QStringLiteral("Vehicle library (*.vlb);;Older vehicle library (*.dat)");
  request.DefaultSuffix = QStringLiteral("vlb");
  request.Folder = Q(app::TController::GetInstance().ExportPath());
  const std::string file = app::AskFileName(this, request).toStdString();
  if (file.empty()) return;
  const std::string& user = app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary;
  // The current user file and the built-in file are both refused before anything is read.
  if (SameFile(file, user)) {
    app::MessageDlg(QStringLiteral("Cannot import from the current user vehicle library."), TMessageBoxKind::Warning,
                    mbOK, mbOK, 0, this);
    return;
  }
  if (SameFile(file, SystemLibraryPath())) {
    app::MessageDlg(QStringLiteral("Cannot import from the built-in vehicle library."), TMessageBoxKind::Warning, mbOK,
                    mbOK, 0, this);
    return;
  }
  // The file is loaded into a separate list, so the manager is untouched until the selection is
  // accepted.
  TVLibList source(TVLibStorageType::stUser);
  source.SetFileName(file);
  try {
    source.Load();
  } catch (const std::exception& e) {
    // A read failure shows the file name and the exception's message, and nothing is imported.
    app::ErrorBox(QStringLiteral("The vehicle library could not be read.\n\n%1\n%2").arg(Q(file), Q(e.what())), this);
    return;
  }
  // The selection form is opened in import mode on the loaded list; only the vehicles chosen there
  // are added to the manager.
  TSelectionForm selection(true, source, this);
  if (app::ExecModal(selection) != QDialog::Accepted) return;
  ImportVehicles(Manager(), selection.Selected());
  FModified = true;
}

void TManagerForm::ExportClick() {
  const TVLibList& user = Manager().UserList();
  // An empty user list stops here, before any file is asked for.
  if (user.VehicleCount() == 0) {
    app::InformationBox(QStringLiteral("There are no items to select."), this);
    return;
  }
  TSelectionForm selection(false, user, this);
  if (app::ExecModal(selection) != QDialog::Accepted) return;
  TVLibList chosen = selection.Selected();
  app::TFileRequest request;
  request.Mode = app::TFileRequest::TMode::Save;
  request.Title = QStringLiteral("Export User Vehicle Database");
  request.Filter = QStringLiteral("Vehicle library (*.vlb)");
  request.DefaultSuffix = QStringLiteral("vlb");
  request.Folder = Q(app::TController::GetInstance().ExportPath());
  const std::string file = app::AskFileName(this, request).toStdString();
  if (file.empty()) return;
  if (SameFile(file, app::TAppSettings::GetInstance().VehicleLibraryPrefs().UserVehicleLibrary)) {
    app::MessageDlg(QStringLiteral("Cannot export to the current user vehicle library."), TMessageBoxKind::Warning,
                    mbOK, mbOK, 0, this);
    return;
  }
  if (SameFile(file, SystemLibraryPath())) {
    app::MessageDlg(QStringLiteral("Cannot export to the built-in vehicle library."), TMessageBoxKind::Warning, mbOK,
                    mbOK, 0, this);
    return;
  }
  // The chosen list is a local object, so naming it and marking it modified leaves the manager's
  // user list as it was.
  chosen.SetFileName(file);
  chosen.SetModified(true);
  try {
    chosen.Save();
  } catch (const std::exception&) {
    // A save failure names the file, and no file is reported as created.
    app::ErrorBox(QStringLiteral("An error occurred creating the export file.\r\r%1").arg(Q(file)), this);
  }
}

void TManagerForm::ChangeClick() {
  app::TAppSettings& settings = app::TAppSettings::GetInstance();
  app::TFileRequest request;
  request.Mode = app::TFileRequest::TMode::Save;  // the file need not exist
  request.ConfirmOverwrite = false;                // nothing is written over it
  request.Title = QStringLiteral("Change User Vehicle Database");
  request.Filter = QStringLiteral("Vehicle library (*.vlb)");
  request.DefaultSuffix = QStringLiteral("vlb");
  // The dialog opens in the current user library's folder, with its file name already filled in.
  request.Folder = QFileInfo(Q(settings.VehicleLibraryPrefs().UserVehicleLibrary)).absolutePath();
  request.FileName = Q(settings.VehicleLibraryPrefs().UserVehicleLibrary);
  const std::string file = app::AskFileName(this, request).toStdString();
  if (file.empty()) return;
  // Only the built-in file is refused; picking the current user file again saves it and then loads
  // it back.
  if (SameFile(file, SystemLibraryPath())) {
    app::MessageDlg(QStringLiteral("Cannot select the built-in vehicle library as the user vehicle library."),
                    TMessageBoxKind::Warning, mbOK, mbOK, 0, this);
    return;
  }
  // The library being left is saved first, so what was imported into it stays.
  Manager().SaveUserLibrary(settings.VehicleLibraryPrefs().UserVehicleLibrary);
  // The settings point at the new file before it is loaded, so later saves, including the library
  // window's save on close, go to the new file.
  settings.VehicleLibraryPrefs().UserVehicleLibrary = file;
  Manager().LoadUserLibrary(file);
  ShowFileName();
  // The flag tells the library window to reload its table after this dialog closes.
  FModified = true;
}

}  // namespace tovrane::editor
