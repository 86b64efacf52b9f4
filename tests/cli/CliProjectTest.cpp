// tovrane-cli new and info on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"

namespace {

namespace fs = std::filesystem;

TEST(CliProject, NewThenInfo) {
  const fs::path file = fs::temp_directory_path() / "tovrane-cli-new.ppr";
  // Removes any project left by an earlier run, so that new writes a fresh file rather than
  // meeting one already there.
  fs::remove(file);
  TRun run = RunCli("new " + file.string() + " --designs 3");
  ASSERT_EQ(run.status, 0) << run.out;
  run = RunCli("info " + file.string());
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Project:     New Project"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Designs:     3"), std::string::npos) << run.out;
  // The third design of a new project carries the status "new" and the default pipe, fill, bedding
  // and trench summary, with tab-separated columns as info prints a design row.
  EXPECT_NE(run.out.find("Design03\tnew\t1200 RRJ drainage pipe,   2.000 m height of fill,   H2 bedding support, "
                         "trench condition, vertical walls"),
            std::string::npos)
      << run.out;
  fs::remove(file);
}

TEST(CliProject, TheSampleProjectOpensWithItsDesignsCheckedButOne) {
  // Delivered checked, so a newcomer's first Print works; the last design
  // stays new to show that state.
  const TRun run = RunCli(std::string("info ") + TOVRANE_SOURCE_DIR "/resources/examples/Sample.ppr");
  ASSERT_EQ(run.status, 0) << run.out;
  // A checked design's status column is empty; its summary names the class selected.
  for (const char* line : {"Culvert under road\t\t1200 RRJ Class 2 drainage pipe",
                           "Embankment outlet\t\t900 FJ Class 3 drainage pipe",
                           "Jacked crossing\t\t1200 JPJ Class 2 drainage jacking pipe,   3.500 m height of fill",
                           "Sewer main\tnew\t600 RRJ sewerage pipe"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
}

TEST(CliProject, FilesThatCannotBeOpened) {
  TRun run = RunCli("info /nonexistent/folder/x.ppr");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;

  const fs::path text = fs::temp_directory_path() / "tovrane-cli-text.ppr";
  // A file of plain text with the project extension, so that opening fails on the content and not
  // on the path.
  std::ofstream(text) << "hello";
  run = RunCli("info " + text.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not a project file"), std::string::npos) << run.err;
  fs::remove(text);

  // Exit code 2 is a usage error (no file named, a negative design count); code 1 is a file that
  // cannot be read or written.
  EXPECT_EQ(RunCli("info").status, 2);
  EXPECT_EQ(RunCli("new x.ppr --designs -1").status, 2);
  EXPECT_EQ(RunCli("new /nonexistent/folder/x.ppr").status, 1);
}

}  // namespace
