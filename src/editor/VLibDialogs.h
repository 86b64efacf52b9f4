// The vehicle library editor: the library window (browse, pick a vehicle
// for a design, add, copy, edit and remove user vehicles), the vehicle,
// axle and wheel dialogs, the categories and category dialogs, the user
// library manager (import, export, change of file) and the selection list
// of an import or export. Vehicles and categories are edited on copies and
// swapped in on OK; the built-in system library is shown but never changed.
// The rules are the core's (vlib/VLibEditing.h).
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "EditField.h"
#include "vlib/VLibList.h"
#include "vlib/VLibVehicle.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tovrane {
class TVLibManager;
}

namespace tovrane::editor {

// Help topics of the library dialogs.
namespace LibraryHelpTopic {
inline constexpr int Library = 1600;
inline constexpr int Vehicle = 1610;
inline constexpr int Axle = 1620;
inline constexpr int Wheel = 1630;
inline constexpr int Categories = 1640;
inline constexpr int Manager = 1650;
}  // namespace LibraryHelpTopic

// The wheel layout of a vehicle on screen, the axle and wheel being edited in blue.
class TUdvView final : public QWidget {
  Q_OBJECT

 public:
  explicit TUdvView(QWidget* parent = nullptr);
  void Show(const TVLibVehicle* vehicle, int activeAxle = -1, int activeWheel = -1);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TVLibVehicle FVehicle;
  bool FHasVehicle = false;
  int FActiveAxle = -1;
  int FActiveWheel = -1;
};

class TAxleForm final : public QDialog {
  Q_OBJECT

 public:
  TAxleForm(const TVLibAxle& axle, bool isFrontAxle, bool allowEditing, QWidget* parent = nullptr);
  double AxleSpacing() const;
  double AxleLoading() const;

 public slots:
  void accept() override;

 private:
  TDoubleFieldDictionary FDoubleFields;
};

class TWheelForm final : public QDialog {
  Q_OBJECT

 public:
  TWheelForm(const TVLibWheel& wheel, bool allowEditing, QWidget* parent = nullptr);
  TVLibWheel Wheel() const;

 public slots:
  void accept() override;

 private:
  TDoubleFieldDictionary FDoubleFields;
};

class TVehicleForm final : public QDialog {
  Q_OBJECT

 public:
  TVehicleForm(const TVLibVehicle& vehicle, bool allowEditing, QWidget* parent = nullptr);
  const TVLibVehicle& Vehicle() const { return FVehicle; }

  void AxlePropertiesClick();
  void AxleAddClick();
  void AxleRemoveClick();
  void AxleCopyClick();
  void WheelPropertiesClick();
  void WheelAddClick();
  void WheelRemoveClick();
  void WheelCopyClick();

 public slots:
  void accept() override;

 private:
  int CurrentAxle() const;
  int CurrentWheel() const;
  void LoadAxles(int focus);
  void LoadWheels(int focus);
  void ShowImpact();
  void ShowUdl();
  void Redraw();

  TVLibVehicle FVehicle;
  std::string FOldVehicleId;
  bool FAllowEditing;
  bool FLatched = false;
  TDoubleFieldDictionary FDoubleFields;
  QLineEdit* edName;
  QLineEdit* edDescription;
  QComboBox* cobCategory;
  QComboBox* cobImpact;
  QLabel* lblImpactFactor;
  QLineEdit* medImpactFactor;
  QCheckBox* ckbUdl;
  QLabel* lblUdlLoad;
  QLineEdit* medUdlLoad;
  QLabel* lblUdlWidth;
  QLineEdit* medUdlWidth;
  QTableWidget* grdAxles;
  QGroupBox* gbWheels;
  QTableWidget* grdWheels;
  TUdvView* imgVehicle;
};

class TCategoryForm final : public QDialog {
  Q_OBJECT

 public:
  TCategoryForm(const TVLibCategory& category, bool allowEditing, QWidget* parent = nullptr);
  TVLibCategory Category() const;

 public slots:
  void accept() override;

 private:
  TVLibCategory FCategory;
  std::string FOldCategoryName;
  QLineEdit* edName;
};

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

// The vehicles of an import or export, each with its check box.
class TSelectionForm final : public QDialog {
  Q_OBJECT

 public:
  TSelectionForm(bool import, const TVLibList& source, QWidget* parent = nullptr);
  // The checked vehicles with their categories.
  TVLibList Selected() const;

 private:
  const TVLibList& FSource;
  QListWidget* lstVehicles;
};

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
