// The in-service loads as the design dialog's in-service page and the
// project settings dialog both show them: category and SM1600, the standard
// vehicle, railway, other vehicle and other load lists (a load is ticked with
// the space bar or a click on its check column), their property dialogs,
// other vehicles added from the library and removed, and the in-service
// distribution. The rules are the core's (rules/InServicePageRules.h), applied
// to a design or to the project settings.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "rules/InServicePageRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace tovrane::editor {

// The record whose loads are shown: a design or the project settings.
class TInServiceRecord {
 public:
  virtual ~TInServiceRecord() = default;
  virtual TDesignBase& Base() = 0;
  virtual TInServicePageView View() const = 0;
  virtual bool StandardVehiclePropertiesEnabled(int row) const = 0;
  virtual bool OtherLoadPropertiesEnabled(int row) const = 0;
  virtual TInServiceResponse StandardChange(int standard) = 0;
  virtual TInServiceResponse ApplySM1600Click(bool apply) = 0;
  virtual TInServiceResponse StandardVehicleLoadsChange(int row) = 0;
  virtual TInServiceResponse RailwayLoadsChange() = 0;
  virtual TInServiceResponse OtherLoadsChange(int row) = 0;
  virtual TInServiceResponse InServiceDistributionChange(int distribution) = 0;
  // Opens the railway load's (an other load row's) property dialog; true on OK.
  virtual bool EditRailwayLoad(QWidget* owner) = 0;
  virtual bool EditOtherLoad(QWidget* owner, int row) = 0;
};

std::unique_ptr<TInServiceRecord> InServiceRecordOf(TDesign& design);
std::unique_ptr<TInServiceRecord> InServiceRecordOf(TProjectSettings& settings);

class TInServiceLoads final : public QObject {
  Q_OBJECT

 public:
  // Builds the controls on the page; Layout() arranges them.
  TInServiceLoads(QWidget* page, std::unique_ptr<TInServiceRecord> record);
  ~TInServiceLoads() override;

  QVBoxLayout* Layout() const { return FLayout; }

  // Fills the controls from the record, keeping the focused rows.
  void Show();
  // What follows a change the lists already show: the design page checks
  // the test pressure and runs its analysis. The information texts have
  // been shown.
  std::function<void(const TInServiceResponse&)> AfterChange;

  bool Latched() const { return FLatched; }

 private:
  void ShowRows(int standardRow, int otherVehicleRow, int otherLoadRow);
  void Handle(const TInServiceResponse& response);
  void Toggle(QTableWidget* list, int row);
  void StandardVehiclePropertiesClick();
  void RailwayPropertiesClick();
  void OtherVehicleAddClick();
  void OtherVehicleRemoveClick();
  void OtherLoadPropertiesClick();

  std::unique_ptr<TInServiceRecord> FRecord;
  QWidget* FPage;
  QVBoxLayout* FLayout;
  bool FLatched = false;

  QComboBox* cobCategory;
  QCheckBox* ckbApplySM1600;
  QTableWidget* lvStandardVehicles;
  QTableWidget* lvRailway;
  QTableWidget* lvOtherVehicles;
  QTableWidget* lvOtherLoads;
  QPushButton* bbSVProperties;
  QPushButton* bbRailwayProperties;
  QPushButton* bbOVAdd;
  QPushButton* bbOVRemove;
  QPushButton* bbOLProperties;
  QComboBox* cobInServiceDistribution;
  QLabel* lblDistributionNote;
  QLabel* lblNoTraffic;
  QLabel* lnkDistributionHelp;
};

}  // namespace tovrane::editor
