// Every file the command-line tool writes goes through a temporary file and
// one rename: a folder in the target's place is never replaced, a failure
// leaves no temporary file and the previous file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// SetUp analyses the end-to-end project's design "E1 trench W80" and saves it as checked.ppr in
// the test folder, so every writer has a checked design to export. A failed analysis stops the
// test there.
class CliExportFiles : public tovrane::test::TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    // A project with a checked design to export.
    const TRun run = RunCli("analyse '" + std::string(TOVRANE_SOURCE_DIR) +
                            "/tests/cli/data/EndToEnd.ppr' --design 'E1 trench W80' --save " + Project().string());
    ASSERT_EQ(run.status, 0) << run.out;
  }
  fs::path Project() const { return FFolder / "checked.ppr"; }

  // Walks the whole folder tree and counts files ending in .tmp, so a temporary file left by any
  // writer is caught, even in a subfolder.
  int TemporaryFiles() const {
    int n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(FFolder)) {
      n += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    return n;
  }

};

// The command of each kind of file, writing to OUT.
std::vector<std::pair<const char*, std::string>> Writers(const fs::path& project) {
  // Every command holds OUT where its output file goes, and WithTarget fills it in. The design
  // name is quoted because it contains spaces.
  const std::string p = "'" + project.string() + "' --design 'E1 trench W80'";
  return {
      {"project", "analyse " + p + " --save OUT"},
      {"dxf", "export " + p + " --dxf OUT"},
      {"rtf", "export " + p + " --rtf OUT"},
      {"png", "export " + p + " --png OUT"},
      {"diagram", "diagram " + p + " --type installation --width 400 --height 300 --ppi 96 OUT"},
      {"convert", "convert '" + project.string() + "' OUT"},
      {"new", "new OUT"},
  };
}

std::string WithTarget(std::string command, const fs::path& target) {
  // Only the first "OUT" is replaced, and the target path is put in single quotes so paths with
  // spaces reach the command as one argument.
  command.replace(command.find("OUT"), 3, "'" + target.string() + "'");
  return command;
}

// For each writer, an empty folder and a folder holding a file stand at the target. The command
// must exit with 1, the folder must stay, its file must be untouched, and no .tmp file may be left
// behind.
TEST_F(CliExportFiles, AFolderInTheTargetsPlaceStays) {
  for (const auto& [kind, command] : Writers(Project())) {
    const fs::path empty = FFolder / (std::string(kind) + "-empty");
    const fs::path full = FFolder / (std::string(kind) + "-full");
    fs::create_directories(empty);
    fs::create_directories(full);
    std::ofstream(full / "kept.txt") << "kept";
    for (const fs::path& target : {empty, full}) {
      const TRun run = RunCli(WithTarget(command, target));
      EXPECT_EQ(run.status, 1) << kind << " " << target << "\n" << run.out;
      EXPECT_TRUE(fs::is_directory(target)) << kind << " " << target;
    }
    EXPECT_EQ(tovrane::test::ReadFile(full / "kept.txt"), "kept") << kind;
    EXPECT_EQ(TemporaryFiles(), 0) << kind;
  }
}

TEST_F(CliExportFiles, AnExistingFileIsReplacedWhole) {
  for (const auto& [kind, command] : Writers(Project())) {
    const fs::path target = FFolder / (std::string(kind) + ".out");
    std::ofstream(target) << "previous";
    const TRun run = RunCli(WithTarget(command, target));
    EXPECT_EQ(run.status, 0) << kind << "\n" << run.out;
    const std::string written = tovrane::test::ReadFile(target);
    EXPECT_NE(written, "previous") << kind;
    // More than 100 bytes shows that real output replaced the file, not a short or partial write.
    EXPECT_GT(written.size(), 100u) << kind;
    EXPECT_EQ(TemporaryFiles(), 0) << kind;
  }
}

}  // namespace
