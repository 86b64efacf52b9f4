// The project settings dialog ("Project Settings"): the defaults every new
// design of the project starts from, on five tabs that may be chosen at any
// time: the pipe, the earth loads (with the settings' installation diagram),
// the in-service loads, the construction loads and the bulking factors of
// the excavation zones. It edits its own copy of the settings; the rules are
// the core's (rules/SettingsRules.h and the in-service and construction page
// rules).
#pragma once

#include <QDialog>

#include "EditField.h"
#include "PageControls.h"
#include "rules/SettingsRules.h"
#include "model/LoadInputs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tovrane::editor {

class TDiagramView;
class TInServiceLoads;

class TfrmProjectSettings final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmProjectSettings(QWidget* parent = nullptr);
  ~TfrmProjectSettings() override;

  const TProjectSettings& Settings() const { return FSettings; }
  void SetSettings(const TProjectSettings& settings);

  // Selects tab 0..4.
  void SetPage(int index);
  TDoubleField* DoubleField(const std::string& key) const;

  void OkClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* MakePipeTab();
  QWidget* MakeEarthTab();
  QWidget* MakeConstructionTab();
  QWidget* MakeOtherTab();
  void Show(const TSettingsView& view);
  void ShowConstruction(int focusedRow);
  void Apply(TSettingsView (*rule)(TProjectSettingsData&, int), QComboBox* list);
  void ConstructionLoadsChange(int row);
  void ConstructionAddClick();
  void ConstructionRemoveClick();

  TProjectSettings FSettings;
  TDoubleFieldDictionary FDoubleFields;
  bool FLatched = false;
  bool FShowing = false;

  QTabWidget* pcTabs;
  // Pipe.
  QComboBox* cobPipeApplication;
  QLabel* lblApplicationAsterisk;
  QLabel* lblPressureNote;
  QComboBox* cobJointType;
  QLabel* imgPipe;
  TOrientationControls FOrientation;
  // Earth loads.
  TSoilControls FSoil;
  QComboBox* cobFillAs;
  QLabel* lblSupportType;
  QComboBox* cobSupportType;
  QLabel* lblSupportComment;
  QLabel* lblCompactionNote;
  QPushButton* bbMoreInfo;
  QLabel* lnkClsm;
  TDiagramView* FDiagram;
  // In-service loads.
  TInServiceLoads* FInServiceLoads;
  // Construction loads.
  QTableWidget* lvConstructionLoads;
  QPushButton* bbCLAdd;
  QPushButton* bbCLRemove;
  QComboBox* cobConstructionDistribution;
  QLabel* lnkConstructionHelp;
  // Other.
  std::array<QLineEdit*, NumQuantityZones> medBulkingFactors{};
  QPushButton* bbOk;
};

// Opens the dialog on a copy of the settings and assigns it back on OK.
bool EditProjectSettings(QWidget* owner, TProjectSettings& settings);

}  // namespace tovrane::editor
