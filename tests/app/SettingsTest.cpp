// The per-user settings: where they live, what they reset to, how a file is
// read (with its damaged and out-of-range values) and the exact text written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "AppSettings.h"
#include "AppTestSupport.h"

namespace tovrane::test {
namespace {

using app::TAppSettings;
using app::TIniFile;

class SettingsTest : public THomeTest {
 protected:
  TAppSettings& Load(const std::string& text) {
    TAppSettings& settings = TAppSettings::GetInstance();
    std::filesystem::create_directories(std::filesystem::path(settings.SettingsFile()).parent_path());
    WriteFile(settings.SettingsFile(), text);
    settings.Load();
    return settings;
  }
  std::string Documents() const { return (FHome / "Documents/QORA/Tovrane/").string(); }
};

TEST_F(SettingsTest, FileAndFoldersFollowTheUsersConfigurationAndDocuments) {
  TAppSettings& settings = TAppSettings::GetInstance();
  EXPECT_EQ(settings.SettingsFile(), FConfig / "QORA/Tovrane/0.1/AppSettings.ini");
  EXPECT_EQ(TAppSettings::DefaultDocumentPath(), Documents());

  // Without XDG_CONFIG_HOME the configuration folder is ~/.config.
  TEnvironmentScope noConfig("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(TAppSettings::DefaultSettingsFile(), (FHome / ".config/QORA/Tovrane/0.1/AppSettings.ini").string());
}

TEST_F(SettingsTest, ResetValues) {
  TAppSettings& settings = Load("[Main Form Info]\nMonitor=1\nLeft=5\nTop=5\n[Export Options]\nExport Option=2\n");
  settings.Reset();
  const auto& form = settings.MainFormInfo();
  EXPECT_EQ(std::tie(form.Monitor, form.Left, form.Top, form.Width, form.Height, form.Maximised),
            std::make_tuple(-1, 0, 0, -1, -1, false));
  EXPECT_EQ(settings.MruFiles().Count(), 0);
  EXPECT_EQ(settings.PrintPreview().ViewFit, TViewFit::vfActual);
  EXPECT_EQ(settings.FilingPrefs().ProjectFileLocation, Documents());
  EXPECT_EQ(settings.FilingPrefs().ExportFileLocation, Documents());
  EXPECT_EQ(settings.VehicleLibraryPrefs().UserVehicleLibrary, Documents() + "User.vlb");
  const auto& print = settings.PrintOptions();
  EXPECT_TRUE(print.Summary && print.Installation && print.Loads && print.Spec && print.Graphs);
  EXPECT_EQ(settings.ExportOptions().ExportOption, 1);
}

TEST_F(SettingsTest, ReadingRules) {
  std::string twenty = "[MRU Files]\nCount=20\n";
  for (int i = 0; i < 20; ++i) twenty += "Item" + std::to_string(i) + "=/p/" + std::to_string(i) + ".ppr\n";
  TAppSettings& settings = Load(twenty);
  ASSERT_EQ(settings.MruFiles().Count(), 9);
  EXPECT_EQ(settings.MruFiles()[0], "/p/0.ppr");
  EXPECT_EQ(settings.MruFiles()[8], "/p/8.ppr");

  // A negative count reads as many items as the list holds; empty items are skipped.
  Load("[MRU Files]\nCount=-3\nItem0=/a.ppr\nItem1=\nItem2=/c.ppr\nItem9=/j.ppr\n");
  EXPECT_EQ(settings.MruFiles().Items(), (std::vector<std::string>{"/a.ppr", "/c.ppr"}));
  // Without a count the section is not read at all.
  Load("[MRU Files]\nItem0=/a.ppr\n");
  EXPECT_EQ(settings.MruFiles().Count(), 0);

  struct TCase {
    const char* Text;
    TViewFit ViewFit;
    int Monitor, Left, Top, Width, Height;
  };
  const TCase cases[] = {
      {"[Print Preview]\nView Fit=7\n", TViewFit::vfActual, -1, 0, 0, -1, -1},
      {"[Print Preview]\nView Fit=2\n", TViewFit::vfWidth, -1, 0, 0, -1, -1},
      {"[Print Preview]\nView Fit=-1\n", TViewFit::vfActual, -1, 0, 0, -1, -1},
      // Left without Top: the placement is not read, the window starts centred.
      {"[Main Form Info]\nMonitor=1\nLeft=30\nWidth=900\nHeight=700\n", TViewFit::vfActual, -1, 0, 0, 900, 700},
      {"[Main Form Info]\nMonitor=1\nLeft=30\nTop=40\nWidth=900\n", TViewFit::vfActual, 1, 30, 40, -1, -1},
      // Section and key names are found in any letter case, spaces around "=" are allowed.
      {"[main form info]\nMONITOR = 0\nleft=1\ntop=2\nwidth=3\nheight=4\n[print preview]\nview fit=1\n",
       TViewFit::vfPage, 0, 1, 2, 3, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Load(c.Text);
    const auto& form = settings.MainFormInfo();
    EXPECT_EQ(settings.PrintPreview().ViewFit, c.ViewFit);
    EXPECT_EQ(std::tie(form.Monitor, form.Left, form.Top, form.Width, form.Height),
              std::tie(c.Monitor, c.Left, c.Top, c.Width, c.Height));
  }
}

TEST_F(SettingsTest, DamagedFileIsReadValueByValue) {
  // Each unreadable value falls back to its own default; the readable ones
  // around it are kept.
  using namespace std::string_literals;
  TAppSettings& settings = Load("\x01\x02garbage before any section\n"
                                "[Main Form Info]\nMonitor=0\nLeft=12\nTop=1e3\nWidth=99999999999\nHeight=600\n"
                                "Maximised=yes\n\xFF\xFE\x00junk\n"
                                "[Print Options]\nSummary=0\nInstallation=\nLoads=2\n[Print Options\n"
                                "[Export Options]\nExport Option=3\nExport Option=1\n"
                                "[Filing Prefs]\nProject File Location=/p/\n"s);
  const auto& form = settings.MainFormInfo();
  EXPECT_EQ(std::tie(form.Monitor, form.Left, form.Top, form.Width, form.Height, form.Maximised),
            std::make_tuple(-1, 0, 0, -1, -1, false));
  EXPECT_FALSE(settings.PrintOptions().Summary);
  EXPECT_TRUE(settings.PrintOptions().Installation);
  EXPECT_TRUE(settings.PrintOptions().Loads);
  EXPECT_EQ(settings.ExportOptions().ExportOption, 3);
  EXPECT_EQ(settings.FilingPrefs().ProjectFileLocation, "/p/");
  EXPECT_EQ(settings.FilingPrefs().ExportFileLocation, Documents());

  // A file that is not a settings file at all, or far too large, leaves the reset values.
  Load(std::string(2 * 1024 * 1024, '['));
  EXPECT_EQ(settings.ExportOptions().ExportOption, 1);
}

TEST_F(SettingsTest, SavedFileTextIsExact) {
  TAppSettings& settings = TAppSettings::GetInstance();
  settings.MainFormInfo() = {0, 10, 20, 900, 700, true};
  settings.MruFiles().Store("/p/a.ppr");
  settings.MruFiles().Store("/p/b.ppr");
  settings.PrintPreview().ViewFit = TViewFit::vfWidth;
  settings.FilingPrefs() = {"/p/", "/e/"};
  settings.VehicleLibraryPrefs().UserVehicleLibrary = "/l/User.vlb";
  settings.PrintOptions().Spec = false;
  settings.PrintOptions().Graphs = false;
  settings.ExportOptions().ExportOption = 3;

  // The folder QORA/Tovrane/0.1 does not exist yet: saving creates it.
  ASSERT_FALSE(std::filesystem::exists(FConfig));
  ASSERT_TRUE(settings.Save());
  EXPECT_EQ(ReadFile(settings.SettingsFile()), ReadFile(TOVRANE_TEST_DATA_DIR "/app/data/AppSettings.ini"));

  // Read back, every value is as saved.
  TAppSettings::ResetInstance();
  TAppSettings& again = TAppSettings::GetInstance();
  again.Load();
  EXPECT_EQ(again.MruFiles().Items(), (std::vector<std::string>{"/p/b.ppr", "/p/a.ppr"}));
  EXPECT_TRUE(again.MainFormInfo().Maximised);
  EXPECT_EQ(again.FilingPrefs().ExportFileLocation, "/e/");
  EXPECT_FALSE(again.PrintOptions().Graphs);
}

TEST_F(SettingsTest, NothingIsWrittenWithoutAFileNameOrFolder) {
  TAppSettings& settings = TAppSettings::GetInstance();
  settings.SetSettingsFile({});
  EXPECT_FALSE(settings.Save());
  EXPECT_FALSE(std::filesystem::exists(FConfig));

  // A file standing where the folder should be.
  WriteFile(FFolder / "blocked", "x");
  settings.SetSettingsFile(FFolder / "blocked/QORA/AppSettings.ini");
  EXPECT_FALSE(settings.Save());
  EXPECT_EQ(ReadFile(FFolder / "blocked"), "x");
}

TEST_F(SettingsTest, OddThingsAtTheSettingsPath) {
  TAppSettings& settings = TAppSettings::GetInstance();
  const std::filesystem::path file = settings.SettingsFile();
  std::filesystem::create_directories(file.parent_path());
  settings.ExportOptions().ExportOption = 3;

  // A pipe with no writer must not hang the start-up; a folder is neither
  // read nor replaced, and no temporary file is left beside it.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  settings.Load();
  EXPECT_EQ(settings.ExportOptions().ExportOption, 1);
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  settings.Load();
  EXPECT_FALSE(settings.Save());
  EXPECT_TRUE(std::filesystem::is_directory(file));
  std::filesystem::remove(file);
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    ADD_FAILURE() << "left behind: " << entry.path();
  }

  // A settings file that is a link stays a link; its target gets the text.
  const std::filesystem::path target = FFolder / "shared.ini";
  WriteFile(target, "");
  std::filesystem::create_symlink(target, file);
  settings.ExportOptions().ExportOption = 2;
  ASSERT_TRUE(settings.Save());
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_NE(ReadFile(target).find("Export Option=2"), std::string::npos);
}

TEST_F(SettingsTest, ALongFileOfDistinctKeysReadsQuickly) {
  // Just under the size limit, 70,000 keys in one section and 10,000 sections.
  std::string text = "[Export Options]\n";
  for (int i = 0; text.size() < 600 * 1024; ++i) text += "K" + std::to_string(i) + "=1\n";
  for (int i = 0; text.size() < 1000 * 1024; ++i) text += "[S" + std::to_string(i) + "]\n";
  text += "[Export Options]\nExport Option=3\n";
  ASSERT_LT(text.size(), app::TIniSettings::MaxFileSize);
  const auto start = std::chrono::steady_clock::now();
  TAppSettings& settings = Load(text);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(settings.ExportOptions().ExportOption, 3);
  if (!Sanitized) {
    EXPECT_LT(seconds, 2.0);
  }
}

TEST_F(SettingsTest, HistoryList) {
  app::TIniSettingsHistoryList list;
  for (int i = 1; i <= 10; ++i) list.Store("/p/" + std::to_string(i) + ".ppr");
  ASSERT_EQ(list.Count(), 9);  // the oldest dropped
  EXPECT_EQ(list[0], "/p/10.ppr");
  EXPECT_EQ(list[8], "/p/2.ppr");

  // The same file written another way moves to the top; the length stays.
  std::filesystem::create_directories(FFolder / "p");
  app::TIniSettingsHistoryList files;
  const std::string a = (FFolder / "p/a.ppr").string();
  files.Store(a);
  files.Store((FFolder / "p/b.ppr").string());
  files.Store((FFolder / "p/../p/./a.ppr").string());
  EXPECT_EQ(files.Items(), (std::vector<std::string>{a, (FFolder / "p/b.ppr").string()}));
  // File names differ by letter case on Linux: another case is another file.
  files.Store((FFolder / "p/A.ppr").string());
  EXPECT_EQ(files.Count(), 3);

  files.Store("");
  files.Store("/p/line\nbreak.ppr");  // cannot be kept in the settings file
  EXPECT_EQ(files.Count(), 3);
  files.SetMaxSize(1);
  EXPECT_EQ(files.Items(), (std::vector<std::string>{(FFolder / "p/A.ppr").string()}));
}

TEST(IniFileTest, ValuesCannotBreakTheFile) {
  TIniFile ini;
  ini.Write("S", "Key", "first\nKey2=injected");
  ini.WriteBool("S", "Flag", true);
  EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[S]\nKey=first\nFlag=1\n");
  const TIniFile back = TIniFile::Parse(ini.Text());
  EXPECT_FALSE(back.HasKey("S", "Key2"));
  EXPECT_EQ(app::ReadInteger(back, "S", "Flag", 0), 1);
}

}  // namespace
}  // namespace tovrane::test
