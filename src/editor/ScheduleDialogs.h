// The small dialogs of the schedule window: a zone for the selected pipes or
// along a road of the file, the engineer's decision on pipes' material and
// size, and the name a schedule is kept under in the project. Each opens
// through the modal seam and refuses OK, saying why, until what it holds can
// be taken.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "model/ScheduleSetup.h"
#include "network/LongSection.h"
#include "network/Network.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tovrane {
class TProject;
}

namespace tovrane::editor {

// A zone: its name and template; along a road also the alignment and the
// offset either side of it.
class TfrmScheduleZone final : public QDialog {
  Q_OBJECT

 public:
  // The templates offered (checked designs), the file (its alignments, for a
  // zone along a road); the zone proposed.
  TfrmScheduleZone(bool alongRoad, const std::vector<std::string>& templates, const TNetworkFile& file,
                   const TScheduleZone& proposed, QWidget* parent = nullptr);
  TScheduleZone Zone() const;
  void accept() override;

 private:
  const TNetworkFile& FFile;
  bool FAlongRoad;
  QLineEdit* edtZoneName;
  QComboBox* cobZoneTemplate;
  QComboBox* cobAlignment = nullptr;
  QDoubleSpinBox* spnOffset = nullptr;
  QLabel* lblProblem;
};

// A material decision and a nominal size for pipes.
class TfrmPipeChoice final : public QDialog {
  Q_OBJECT

 public:
  // The sizes offered; the choice shown first.
  TfrmPipeChoice(const QString& pipes, const std::vector<int>& sizes, const TPipeChoice& current, QWidget* parent = nullptr);
  EMaterialChoice Material() const;
  int NominalDiameter() const;  // 0: the smallest not a smaller bore

 private:
  QComboBox* cobMaterial;
  QComboBox* cobNominal;
};

// The name a schedule is kept under: not blank, and no other schedule's.
class TfrmKeepSchedule final : public QDialog {
  Q_OBJECT

 public:
  TfrmKeepSchedule(const TProject& project, const QString& proposed, QWidget* parent = nullptr);
  std::string Name() const;
  void accept() override;

 private:
  const TProject& FProject;
  QLineEdit* edtScheduleName;
  QLabel* lblProblem;
};

// The run of a long section (the pipes selected, or from a structure
// downstream to an outlet or to a structure), its scales, and whether it is
// printed or drawn as DXF; refuses to finish, saying why, until the run can
// be made.
class TfrmLongSection final : public QDialog {
  Q_OBJECT

 public:
  enum TResult { PrintResult = 2, DxfResult = 3 };
  TfrmLongSection(const TSchedule& schedule, std::vector<std::size_t> selected, QWidget* parent = nullptr);
  // Once finished.
  const TLongSection& Section() const { return *FSection; }
  TLongSectionScales Scales() const { return FScales; }

 private:
  void Finish(int result);

  const TSchedule& FSchedule;
  std::vector<std::size_t> FSelected;
  std::vector<TLongSectionStructureChoice> FStarts;
  std::vector<TLongSectionStructureChoice> FEnds;
  std::optional<TLongSection> FSection;
  TLongSectionScales FScales;
  QRadioButton* rdoSelected;
  QRadioButton* rdoFrom;
  QComboBox* cobFrom;
  QComboBox* cobTo;
  QLineEdit* edtScales;
  QLabel* lblProblem;
};

}  // namespace tovrane::editor
