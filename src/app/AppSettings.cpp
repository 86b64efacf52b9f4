/*
 * Keeps the per-user settings in one process-wide object that is created on first use, with each
 * group of values in its own INI section. ResetValues, ReadValues and WriteValues override the
 * TIniSettings hooks. They give the defaults, load from a file with the same defaults for missing
 * keys, and save the values back. The default folders come from the platform's writable locations
 * and the program's names and version.
 */
#include "AppSettings.h"

#include <QDir>
#include <QStandardPaths>

#include "Version.h"

namespace tovrane::app {

namespace {

// These section names are the keys inside the file, so renaming one leaves the values already
// saved under the old name unread.
constexpr std::string_view MainFormSection = "Main Form Info";
constexpr std::string_view ScheduleFormSection = "Schedule Form Info";
constexpr std::string_view MruSection = "MRU Files";
constexpr std::string_view PreviewSection = "Print Preview";
constexpr std::string_view FilingSection = "Filing Prefs";
constexpr std::string_view LibrarySection = "Vehicle Library Prefs";
constexpr std::string_view PrintSection = "Print Options";
constexpr std::string_view ExportSection = "Export Options";

// The holder is a function-local static, built on first use, so that ResetInstance can empty it
// and the next GetInstance creates a fresh object.
std::unique_ptr<TAppSettings>& Instance() {
  static std::unique_ptr<TAppSettings> instance;
  return instance;
}

// The folder is taken by value, so the separator is added to a copy. Qt paths use '/', so
// "/home/u/Documents/A/B" becomes "/home/u/Documents/A/B/".
std::string WithTrailingSeparator(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder.toStdString();
}

}  // namespace

TAppSettings& TAppSettings::GetInstance() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TAppSettings>();
  return *instance;
}

void TAppSettings::ResetInstance() { Instance().reset(); }

std::string TAppSettings::DefaultSettingsFile() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // An unknown configuration folder gives an empty result, not a path relative to the working
  // folder.
  if (config.isEmpty()) return {};
  return QDir(config)
      .filePath(QStringLiteral("%1/%2/%3.%4/AppSettings.ini")
                    .arg(QString::fromUtf8(version::CompanyName), QString::fromUtf8(version::ProductName))
                    .arg(version::Major)
                    .arg(version::Minor))
      .toStdString();
}

// The trailing separator lets callers append a file name directly, as ResetValues does with
// "User.vlb".
std::string TAppSettings::DefaultDocumentPath() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) return {};
  return WithTrailingSeparator(QDir(documents).filePath(
      QStringLiteral("%1/%2").arg(QString::fromUtf8(version::CompanyName), QString::fromUtf8(version::ProductName))));
}

// The file is set before the values are reset, so the object is usable at once; values come from
// disk only when a read runs through the base class.
TAppSettings::TAppSettings() {
  SetSettingsFile(DefaultSettingsFile());
  ResetValues();
}

void TAppSettings::ResetValues() {
  FMainFormInfo.Reset();
  FScheduleFormInfo.Reset();
  FMruFiles.Clear();
  FPrintPreview.Reset();
  const std::string documents = DefaultDocumentPath();
  // Both filing folders start at the documents folder. When that folder is unknown they are empty
  // and the library path is just "User.vlb".
  FFilingPrefs = {documents, documents};
  FVehicleLibraryPrefs.UserVehicleLibrary = documents + "User.vlb";
  FPrintOptions = TPrintOptions{};
  FExportOptions = TExportOptions{};
}

// Each missing key falls back to the value ResetValues would give, so an old or partial file still
// yields a complete set of values.
void TAppSettings::ReadValues(const TIniFile& ini) {
  FMainFormInfo.Read(ini, MainFormSection);
  FScheduleFormInfo.Read(ini, ScheduleFormSection);
  FMruFiles.Read(ini, MruSection);
  FPrintPreview.Read(ini, PreviewSection);
  const std::string documents = DefaultDocumentPath();
  FFilingPrefs.ProjectFileLocation = ReadString(ini, FilingSection, "Project File Location", documents);
  FFilingPrefs.ExportFileLocation = ReadString(ini, FilingSection, "Export File Location", documents);
  FVehicleLibraryPrefs.UserVehicleLibrary =
      ReadString(ini, LibrarySection, "User Vehicle Library", documents + "User.vlb");
  FPrintOptions.Summary = ReadBool(ini, PrintSection, "Summary", true);
  FPrintOptions.Installation = ReadBool(ini, PrintSection, "Installation", true);
  FPrintOptions.Loads = ReadBool(ini, PrintSection, "Loads", true);
  FPrintOptions.Spec = ReadBool(ini, PrintSection, "Spec", true);
  FPrintOptions.Graphs = ReadBool(ini, PrintSection, "Graphs", true);
  FExportOptions.ExportOption = ReadInteger(ini, ExportSection, "Export Option", ExportOption::Png);
}

void TAppSettings::WriteValues(TIniFile& ini) const {
  FMainFormInfo.Write(ini, MainFormSection);
  // The schedule window's section is written only when it holds a positive width, so a placement
  // with no width is not saved.
  if (FScheduleFormInfo.Width > 0) FScheduleFormInfo.Write(ini, ScheduleFormSection);
  FMruFiles.Write(ini, MruSection);
  FPrintPreview.Write(ini, PreviewSection);
  ini.Write(FilingSection, "Project File Location", FFilingPrefs.ProjectFileLocation);
  ini.Write(FilingSection, "Export File Location", FFilingPrefs.ExportFileLocation);
  ini.Write(LibrarySection, "User Vehicle Library", FVehicleLibraryPrefs.UserVehicleLibrary);
  ini.WriteBool(PrintSection, "Summary", FPrintOptions.Summary);
  ini.WriteBool(PrintSection, "Installation", FPrintOptions.Installation);
  ini.WriteBool(PrintSection, "Loads", FPrintOptions.Loads);
  ini.WriteBool(PrintSection, "Spec", FPrintOptions.Spec);
  ini.WriteBool(PrintSection, "Graphs", FPrintOptions.Graphs);
  ini.WriteInteger(ExportSection, "Export Option", FExportOptions.ExportOption);
}

}  // namespace tovrane::app
