// The per-user settings of the application: the main window's placement,
// the recent project files, the print preview's zoom, the default folders,
// the user vehicle library and the last print and export choices. Read once
// at start-up and written once when the main window closes.
#pragma once

#include <memory>
#include <string>

#include "IniSettings.h"

namespace tovrane::app {

struct TFilingPrefs {
  std::string ProjectFileLocation;
  std::string ExportFileLocation;
};

struct TVehicleLibraryPrefs {
  std::string UserVehicleLibrary;
};

struct TPrintOptions {
  bool Summary = true;
  bool Installation = true;
  bool Loads = true;
  bool Spec = true;
  bool Graphs = true;
};

// The exports of a design: the installation diagram as an image, as a
// drawing, and the installation specification.
namespace ExportOption {
inline constexpr int Png = 1;
inline constexpr int Dxf = 2;
inline constexpr int Rtf = 3;
}  // namespace ExportOption

struct TExportOptions {
  int ExportOption = ExportOption::Png;
};

class TAppSettings final : public TIniSettings {
 public:
  // The one settings object of the process, created on first use with its
  // file under the user's configuration folder and its values reset (not
  // yet loaded).
  static TAppSettings& GetInstance();
  // Drops the instance, so that the next GetInstance starts afresh (tests
  // that change HOME or XDG_CONFIG_HOME).
  static void ResetInstance();

  // "<configuration folder>/QORA/Tovrane/<major>.<minor>/AppSettings.ini",
  // the configuration folder being $XDG_CONFIG_HOME or ~/.config; empty
  // when neither can be found.
  static std::string DefaultSettingsFile();
  // "<documents folder>/QORA/Tovrane/" with its trailing separator; empty
  // when the user has no documents folder.
  static std::string DefaultDocumentPath();

  TIniSettingsFormInfo& MainFormInfo() { return FMainFormInfo; }
  // Where the schedule window was last left.
  TIniSettingsFormInfo& ScheduleFormInfo() { return FScheduleFormInfo; }
  TIniSettingsHistoryList& MruFiles() { return FMruFiles; }
  TIniSettingsPrintPreview& PrintPreview() { return FPrintPreview; }
  TFilingPrefs& FilingPrefs() { return FFilingPrefs; }
  TVehicleLibraryPrefs& VehicleLibraryPrefs() { return FVehicleLibraryPrefs; }
  TPrintOptions& PrintOptions() { return FPrintOptions; }
  TExportOptions& ExportOptions() { return FExportOptions; }

  TAppSettings();

 protected:
  void ResetValues() override;
  void ReadValues(const TIniFile& ini) override;
  void WriteValues(TIniFile& ini) const override;

 private:
  TIniSettingsFormInfo FMainFormInfo;
  TIniSettingsFormInfo FScheduleFormInfo;
  TIniSettingsHistoryList FMruFiles;
  TIniSettingsPrintPreview FPrintPreview;
  TFilingPrefs FFilingPrefs;
  TVehicleLibraryPrefs FVehicleLibraryPrefs;
  TPrintOptions FPrintOptions;
  TExportOptions FExportOptions;
};

}  // namespace tovrane::app
