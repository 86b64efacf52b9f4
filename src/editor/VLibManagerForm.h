// The user vehicle library manager: import, export and the change of the
// user library file.
#pragma once

#include <QDialog>

class QLabel;

namespace tovrane::editor {

class TManagerForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TManagerForm(QWidget* parent = nullptr);
  bool Modified() const { return FModified; }

  void ImportClick();
  void ExportClick();
  void ChangeClick();

 private:
  void ShowFileName();
  bool FModified = false;
  QLabel* lblFileName;
};

}  // namespace tovrane::editor
