// The six load property dialogs: a standard vehicle's passing lane, the
// railway load, the flexible pavement, the point load, the uniform
// surcharge and the internal pressure of a gravity or pumped pipeline. Each
// edits its own copy of one load; OK checks the enabled fields in order and
// stays open on the first invalid one. Their rules are the core's
// (calc/LoadDialogRules.h).
//
// The Edit... commands open a dialog on a copy of the load and assign it
// back on OK; the design dialog's in-service page and the project settings
// dialog both open the dialogs through them.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "EditField.h"
#include "calc/LoadDialogRules.h"
#include "model/LoadInputs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace tovrane::editor {

// Help topics of the load property dialogs.
namespace LoadHelpTopic {
inline constexpr int Passing = 1470;
inline constexpr int Railway = 1471;
inline constexpr int Pavement = 1472;
inline constexpr int PointLoad = 1473;
inline constexpr int Surcharge = 1474;
inline constexpr int Pressure = 1475;
}  // namespace LoadHelpTopic

// What the six dialogs share: the dialog font, the field dictionary, the
// latch, and OK, Cancel and Help below the dialog's own controls.
class TLoadDialog : public QDialog {
  Q_OBJECT

 public:
  TDoubleField* Field(const std::string& key) const;

 public slots:
  void accept() override;

 protected:
  TLoadDialog(QWidget* parent, const char* name, const QString& caption, int helpTopic);
  // Adds the buttons under the given body; called last by each dialog.
  void Finish(QVBoxLayout* body);
  TDoubleField* AddField(const TLoadField& field, const TRange& range, QLineEdit*& edit, QLabel*& label);
  void ShowValue(const std::string& key, double value);
  // The key of the first enabled field out of its range; none when the dialog may close.
  virtual std::optional<std::string> OkCheck() const = 0;
  // Runs before the check (the pressure dialog's leaving logic); false keeps the dialog open.
  virtual bool BeforeOk() { return true; }

  TDoubleFieldDictionary FDoubleFields;
  bool FLatched = false;
  QPushButton* FOk = nullptr;
};

class TfrmEditPassing final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditPassing(const TStandardVehicle& vehicle, QWidget* parent = nullptr);
  const TStandardVehicle& Vehicle() const { return FVehicle; }

 protected:
  std::optional<std::string> OkCheck() const override { return PassingOkCheck(FVehicle); }

 private:
  void ShowEnabled();
  TStandardVehicle FVehicle;
  QCheckBox* ckbPassing;
  QLabel* lblLaneWidth;
  QLineEdit* medLaneWidth;
};

class TfrmEditRailwayLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditRailwayLoad(const TRailwayVehicle& vehicle, QWidget* parent = nullptr);
  const TRailwayVehicle& Vehicle() const { return FVehicle; }

 protected:
  std::optional<std::string> OkCheck() const override { return RailwayOkCheck(FVehicle); }

 private:
  // Shows the sleeper length, dual tracks and track spacing after a rule ran.
  void ShowTrack(const std::optional<TRange>& trackSpacingRange);
  TRailwayVehicle FVehicle;
  QComboBox* cobRailwayLoad;
  QComboBox* cobSleeperType;
  QLabel* lblSleeperLength;
  QLineEdit* medSleeperLength;
  QCheckBox* ckbDualTracks;
  QLabel* lblTrackSpacing;
  QLineEdit* medTrackSpacing;
};

class TfrmEditFlexiblePavementLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditFlexiblePavementLoad(const TFlexiblePavementLoad& load, QWidget* parent = nullptr);
  const TFlexiblePavementLoad& Load() const { return FLoad; }

 protected:
  std::optional<std::string> OkCheck() const override { return PavementOkCheck(FLoad); }

 private:
  TFlexiblePavementLoad FLoad;
  QComboBox* cobPavementType;
  QLineEdit* medDensity;
  QLineEdit* medThickness;
};

class TfrmEditPointLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditPointLoad(const TPointLoad& load, QWidget* parent = nullptr);
  const TPointLoad& Load() const { return FLoad; }

 protected:
  std::optional<std::string> OkCheck() const override { return PointLoadOkCheck(FLoad); }

 private:
  void ShowTreatAs();
  TPointLoad FLoad;
  QRadioButton* rbDeadLoad;
  QRadioButton* rbLiveLoad;
  QLabel* lblImpactFactor;
  QLineEdit* medImpactFactor;
};

class TfrmEditUniformSurchargeLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditUniformSurchargeLoad(const TUniformSurchargeLoad& load, QWidget* parent = nullptr);
  const TUniformSurchargeLoad& Load() const { return FLoad; }

 protected:
  std::optional<std::string> OkCheck() const override { return SurchargeOkCheck(FLoad); }

 private:
  TUniformSurchargeLoad FLoad;
  QRadioButton* rbExtraHeightOfFill;
  QRadioButton* rbDirectLoad;
};

class TfrmEditInternalPressureLoad final : public TLoadDialog {
  Q_OBJECT

 public:
  TfrmEditInternalPressureLoad(int pipelineType, int nominalDiameter, const TInternalPressureLoad& load,
                               QWidget* parent = nullptr);
  const TInternalPressureLoad& Load() const { return FDialog.Load; }

  void WorkingPressureExitLogic();
  // True when leaving the test pressure edit changed its value.
  bool TestPressureExitLogic();

 protected:
  std::optional<std::string> OkCheck() const override { return PressureOkCheck(FDialog); }
  bool BeforeOk() override;

 private:
  void ShowPressures(const TRange& testPressureRange);
  TPressureDialog FDialog;
  QRadioButton* rbExcludesDynamic;
  QRadioButton* rbIncludesDynamic;
  QLineEdit* medWorkingPressure;
  QLineEdit* medTestPressure;
};

// The commands that open the dialogs on a copy of a load and assign the copy
// back on OK. They answer the dialog's result: 1 OK, 2 Cancel.
int EditPassing(QWidget* owner, TStandardVehicle& vehicle);
int EditRailwayLoad(QWidget* owner, TRailwayVehicle& vehicle);
int EditFlexiblePavementLoad(QWidget* owner, TFlexiblePavementLoad& load);
int EditPointLoad(QWidget* owner, TPointLoad& load);
int EditUniformSurchargeLoad(QWidget* owner, TUniformSurchargeLoad& load);
// pipelineType 1 gravity, 2 pumped.
int EditInternalPressureLoad(QWidget* owner, int pipelineType, int nominalDiameter, TInternalPressureLoad& load);

}  // namespace tovrane::editor
