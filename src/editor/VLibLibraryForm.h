// The vehicle library window: browse, pick a vehicle for a design, add, copy,
// edit and remove user vehicles, and open the categories and the user library
// manager. Vehicles and categories are edited on copies and swapped in on OK;
// the built-in system library is shown but never changed. The rules are the
// core's (vlib/VLibEditing.h).
#pragma once

#include <QDialog>
#include <cstddef>
#include <functional>
#include <string>

#include "vlib/VLibVehicle.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tovrane::editor {

class TUdvView;

class TLibraryForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TLibraryForm(bool allowSelection, QWidget* parent = nullptr);
  // The id picked with Select.
  const std::string& VehicleName() const { return FVehicleName; }

  void SelectClick();
  void PropertiesClick();
  void AddClick();
  void CopyClick();
  void RemoveClick();
  void CategoriesClick();
  void LibraryClick();

 public slots:
  void reject() override;

 private:
  void LoadGrid(const std::string& focus);
  void ApplyFilter();
  std::string CurrentId() const;
  void ShowVehicle();
  // Saves the user library; false when that failed.
  static bool SaveUserLibrary();

  bool FAllowSelection;
  std::string FVehicleName;
  QLineEdit* edFilter;
  QComboBox* cobShow;
  QTableWidget* grdVehicles;
  TUdvView* imgVehicle;
  QLabel* lblLvceNote;
  QLabel* lblImpact;
};

// The library window without selection (the Tools menu).
void ToolsVehicles(QWidget* owner);
// The library window in its selection mode: true with the id picked.
bool SelectLibraryVehicle(QWidget* owner, std::string& id);
// "&Add..." of a vehicle list: at the list's limit the limit text is shown;
// otherwise the library's Select chooses a vehicle that `add` puts in the
// list (0 when it did), an error telling when it could not.
void AddLibraryVehicle(QWidget* owner, std::size_t count, std::size_t limit, const QString& limitText,
                       const std::function<int(const TVLibVehicle&)>& add);
// "&Remove" of a vehicle list: asks the question and removes the row on Yes.
void RemoveListedVehicle(QWidget* owner, const QString& question, int row, std::size_t count,
                         const std::function<void(std::size_t)>& remove);

}  // namespace tovrane::editor
