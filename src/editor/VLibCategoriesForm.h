// The categories dialog of the vehicle library: the list of categories, their
// properties, and adding and removing user categories.
#pragma once

#include <QDialog>
#include <string>

class QTableWidget;

namespace tovrane::editor {

class TCategoriesForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TCategoriesForm(QWidget* parent = nullptr);
  // Whether vehicles changed category (the library window rebuilds its list).
  bool Modified() const { return FModified; }

  void PropertiesClick();
  void AddClick();
  void RemoveClick();

 private:
  void Load(const std::string& focus);
  std::string CurrentName() const;

  bool FModified = false;
  QTableWidget* grdCategories;
};

}  // namespace tovrane::editor
