// The project settings dialog without its window: the defaults every new
// design of a project starts from. Its pipe and earth-load tabs apply the
// design pages' own list rules to the settings (without dimensions, fill
// values or bedding factor); its other tab edits the bulking factors of the
// six excavation zones. The in-service and construction tabs use the rules
// of those pages directly (they take the settings as their record).
//
// A dialog binds its controls to these functions: `SettingsStart` when it is
// shown, one `Settings...Changed` per control (each writes the value, runs
// the dependent rules and returns what the two tabs now show) and
// `SettingsVerify` on OK.
#pragma once

#include <string>
#include <vector>

#include "rules/DesignRules.h"
#include "rules/InServicePageRules.h"
#include "rules/InstallationPageRules.h"

namespace tovrane {

inline constexpr int ProjectSettingsHelpTopic = 1080;

// The tabs, in order.
namespace SettingsTab {
inline constexpr int Pipe = 0;
inline constexpr int EarthLoads = 1;
inline constexpr int InService = 2;
inline constexpr int Construction = 3;
inline constexpr int Other = 4;
}  // namespace SettingsTab

// Keys of the bulking factor fields; the soil fields keep the installation
// page's keys.
namespace SettingsField {
inline constexpr const char* BedZone = "Bed Zone";
inline constexpr const char* HaunchZone = "Haunch Zone";
inline constexpr const char* SideZone = "Side Zone";
inline constexpr const char* OverlayZone = "Overlay Zone";
inline constexpr const char* OrdinaryBackfill = "Ordinary Backfill";
inline constexpr const char* CompressibleMaterial = "Compressible Material";
}  // namespace SettingsField

// The six bulking factor fields by zone (1 bed .. 6 compressible material).
struct TBulkingFactorField {
  int Zone;
  const char* Key;
  const char* Label;
};
inline constexpr std::array<TBulkingFactorField, NumQuantityZones> BulkingFactorFields = {{
    {1, SettingsField::BedZone, "&Bed zone:"},
    {2, SettingsField::HaunchZone, "H&aunch zone:"},
    {3, SettingsField::SideZone, "&Side zone:"},
    {4, SettingsField::OverlayZone, "&Overlay zone:"},
    {5, SettingsField::OrdinaryBackfill, "O&rdinary backfill:"},
    {6, SettingsField::CompressibleMaterial, "&Compressible material:"},
}};

// 1 .. 10, two decimals. (The default of a zone: DefaultBulkingFactor.)
TRange BulkingFactorRange();

// What the pipe and earth-load tabs show, derived from the settings.
struct TSettingsView {
  // Pipe.
  std::vector<TChoice> Applications;
  int Application = 0;
  bool PressureNoteVisible = false;
  std::vector<TChoice> JointTypes;
  int JointType = 0;
  std::string PipePicture;
  int Orientation = 0;
  std::string OrientationPicture;

  // Earth loads.
  std::vector<TChoice> Conditions;
  int Condition = 0;
  bool ConditionEnabled = true;  // not for jacking pipe joints
  std::vector<TChoice> Soils;
  int SoilType = 0;
  TFieldState SoilDensity;
  TFieldState SoilKu;
  TFieldState SoilCohesion;
  bool SoilPromptVisible = false;
  std::string SoilPrompt;
  bool FoundationVisible = false;
  std::vector<TChoice> Foundations;
  int FoundationType = 0;
  bool SoilCommentVisible = false;
  std::string SoilComment;
  std::vector<TChoice> FillAsChoices;
  int FillAs = 0;
  bool SupportVisible = true;
  std::vector<TChoice> Supports;
  int SupportType = 0;
  std::string SupportComment;
  bool CompactionNoteVisible = false;
  bool ClsmLinkVisible = false;
  int SoilHelpTopic = ProjectSettingsHelpTopic;

  // Other: the six bulking factors in zone order.
  std::array<TFieldState, NumQuantityZones> BulkingFactors;
};

TSettingsView SettingsView(const TProjectSettingsData& s);

// The dialog is shown: every list rule in keep form, a pressure pipe's
// pipeline pressure and the distributions; a bulking factor outside its
// range stays (shown red, OK refuses it).
TSettingsView SettingsStart(TProjectSettingsData& s);

// A new application (a pressure pipe with its pipeline pressure) resets the
// joint type (rubber ring joint) and, from the
// installation on, the soil, foundation, fill and support; a new joint type
// does the same from the installation on.
TSettingsView SettingsApplicationChanged(TProjectSettingsData& s, int application);
TSettingsView SettingsJointTypeChanged(TProjectSettingsData& s, int jointType);
TSettingsView SettingsOrientationChanged(TProjectSettingsData& s, int orientation);
TSettingsView SettingsConditionChanged(TProjectSettingsData& s, int installationCondition);
// Density, Km and cohesion take the soil's values; the overlay zone and
// ordinary backfill take the soil's bulking factor.
TSettingsView SettingsSoilTypeChanged(TProjectSettingsData& s, int soilType);
TSettingsView SettingsSoilDensityChanged(TProjectSettingsData& s, double density);
TSettingsView SettingsSoilKuChanged(TProjectSettingsData& s, double ku);
TSettingsView SettingsSoilCohesionChanged(TProjectSettingsData& s, double cohesion);
TSettingsView SettingsFoundationTypeChanged(TProjectSettingsData& s, int foundationType);
TSettingsView SettingsFillAsChanged(TProjectSettingsData& s, int fillAs);
TSettingsView SettingsSupportTypeChanged(TProjectSettingsData& s, int supportType);
TSettingsView SettingsBulkingFactorChanged(TProjectSettingsData& s, int zone, double factor);

// The construction tab: the list without fill ranges, Add and Remove, and
// the construction distribution with its help link when distributing.
struct TSettingsConstructionView {
  std::vector<TLoadRow> ConstructionLoads;
  bool AddEnabled = false;
  bool RemoveEnabled = false;
  int ConstructionDistribution = 0;
  bool DistributionHelpVisible = false;
};
TSettingsConstructionView SettingsConstructionView(const TProjectSettings& settings);

// OK: the key of the first invalid field in the order density, Km, cohesion
// (each only when shown and enabled), bed, haunch, side, overlay, ordinary
// backfill, compressible material; empty when the dialog may close.
std::string SettingsVerify(const TProjectSettingsData& s);
// The tab holding a field (the dialog shows it before focusing the field).
int SettingsTabOfField(const std::string& key);

}  // namespace tovrane
