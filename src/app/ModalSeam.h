// The one road by which the application shows anything modal: dialogs, the
// message box, the recommended-value prompt and the file and folder
// choosers. The application runs them with exec(); a test installs an
// answerer that receives each dialog already shown (its on-show work done),
// drives its controls by object name and returns the dialog's result, so no
// test ever waits on a modal event loop.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace tovrane::app {

using TModalAnswerer = std::function<int(QDialog& dialog)>;

// Shows the dialog modally and returns its result (QDialog::Accepted,
// Rejected or the value given to done()).
int ExecModal(QDialog& dialog);

// Installs an answerer for the lifetime of the guard (the previous one comes
// back afterwards); while it is installed ExecModal shows the dialog without
// blocking, hands it over, and hides it again.
class TModalAnswererScope {
 public:
  explicit TModalAnswererScope(TModalAnswerer answerer);
  ~TModalAnswererScope();
  TModalAnswererScope(const TModalAnswererScope&) = delete;
  TModalAnswererScope& operator=(const TModalAnswererScope&) = delete;

 private:
  TModalAnswerer FPrevious;
};

// A file or folder chooser, asked through the seam (object name
// "fileDialog"). Filters are written as "Description (*.ext)", several
// separated by ";;".
struct TFileRequest {
  enum class TMode { Open, Save, Folder };
  TMode Mode = TMode::Open;
  QString Title;
  QString Filter;
  QString DefaultSuffix;  // without the dot
  QString Folder;         // the folder shown first
  QString FileName;       // the proposed name
  bool ConfirmOverwrite = true;  // Save: ask before choosing a file that exists
};

// The chosen path, or empty when the chooser was cancelled. Open asks for an
// existing file; Save asks before overwriting; Folder may create folders.
QString AskFileName(QWidget* parent, const TFileRequest& request);

}  // namespace tovrane::app
