/*
 * Routes every modal dialog through ExecModal. A function-local answerer decides whether the
 * dialog runs its own event loop with exec() or is shown, handed to the answerer, and hidden
 * again. TModalAnswererScope swaps an answerer in and restores the previous one when it is
 * destroyed, so scopes nest. AskFileName turns a TFileRequest into a QFileDialog and asks it
 * through the same path.
 */
#include "ModalSeam.h"

#include <QDialog>
#include <QFileDialog>

namespace tovrane::app {

namespace {

// A function-local static is created on first use.
TModalAnswerer& Answerer() {
  static TModalAnswerer answerer;
  return answerer;
}

}  // namespace

int ExecModal(QDialog& dialog) {
  if (!Answerer()) return dialog.exec();
  // The answerer may itself open dialogs (an OK that is refused shows a
  // message box), so it is copied before it runs.
  const TModalAnswerer answerer = Answerer();
  dialog.setModal(true);
  dialog.show();
  const int result = answerer(dialog);
  dialog.hide();
  return result;
}

// The current answerer is moved into the guard and the new one takes its place; destruction moves
// it back, so nested scopes unwind in reverse order.
TModalAnswererScope::TModalAnswererScope(TModalAnswerer answerer) : FPrevious(std::move(Answerer())) {
  Answerer() = std::move(answerer);
}

TModalAnswererScope::~TModalAnswererScope() { Answerer() = std::move(FPrevious); }

QString AskFileName(QWidget* parent, const TFileRequest& request) {
  QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
  dialog.setObjectName(QStringLiteral("fileDialog"));
  switch (request.Mode) {
    case TFileRequest::TMode::Open:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
    case TFileRequest::TMode::Save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      // The request says whether to confirm and Qt's option says whether not to, so the flag is
      // inverted.
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
      break;
    case TFileRequest::TMode::Folder:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly, true);
      break;
  }
  if (!request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.DefaultSuffix);
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  // Cancel, or any result other than Accepted, gives an empty path.
  if (ExecModal(dialog) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace tovrane::app
