// Files made by the command-line tool: a new project against the text
// written by hand, older binary projects converted, the installation
// specification written without a project.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRun.h"
#include "LegacyProjectFiles.h"
#include "NewProjectText.h"
#include "TestSupport.h"
#include "export/InstallationSpec.h"
#include "model/Project.h"

namespace tovrane {
namespace {

namespace fs = std::filesystem;
using namespace test::legacy;

class CliFiles : public test::TFolderTest {};

TEST_F(CliFiles, NewProjectWithOneDesign) {
  const fs::path file = FFolder / "cli.ppr";
  const TRun run = RunCli("new '" + file.string() + "' --designs 1");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(run.out, "");
  test::ExpectDocumentedText(test::ReadFile(file));
}

TEST_F(CliFiles, ConvertAnOlderBinaryProject) {
  TStoredDesign w80;
  w80.name = "Old W80";
  w80.lists.standard = {{.id = "W80"}};  // converted: marked for review
  TStoredDesign plain;
  plain.name = "Plain";
  const fs::path binary = FFolder / "old.ppr";
  std::ofstream(binary, std::ios::binary) << ProjectFile(3, {w80, plain});
  const fs::path json = FFolder / "converted.ppr";
  const TRun run = RunCli("convert " + binary.string() + " " + json.string());
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(run.out, "2 designs converted, 1 marked for review\n");
  TProject fromBinary;
  ASSERT_EQ(fromBinary.Open(binary), ProjectResult::Ok);
  TProject fromJson;
  ASSERT_EQ(fromJson.Open(json), ProjectResult::Ok);
  ASSERT_EQ(fromJson.NumDesigns(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(fromJson.Design(i), fromBinary.Design(i)) << i;
  }
  EXPECT_EQ(RunCli("convert " + json.string()).status, 2);
  EXPECT_EQ(RunCli("convert /nonexistent.ppr " + json.string()).status, 1);
}

TEST_F(CliFiles, InstallationSpecificationWithoutAProject) {
  const fs::path out = FFolder / "hs1.rtf";
  const TRun run = RunCli("export --support HS1 --rtf " + out.string());
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(test::ReadFile(out), InstallationSpecificationRtf(4));
  EXPECT_EQ(RunCli("export --support X1 --rtf " + out.string()).status, 2);
  EXPECT_EQ(RunCli("export --support H1").status, 2);
}

TEST_F(CliFiles, ResultsOnStandardOutputMessagesOnStandardError) {
  // The analysis of a project whose pressure design was repaired on opening:
  // the summary on standard output, the repair and nothing else on standard error.
  TProject project;
  project.New();
  project.AddDesign("Main");
  project.Design(0).Data().SetPipeApplication(PipeApplicationCode::Pressure);
  ASSERT_EQ(project.Save(FFolder / "p.ppr"), ProjectResult::Ok);
  const TRun run = RunCli("analyse " + (FFolder / "p.ppr").string());
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(run.out.rfind("Design: Main\n", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("repaired"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "tovrane-cli analyse: " + (FFolder / "p.ppr").string() +
                         ": design \"Main\" repaired on opening: " + PressureLoadRepair + "\n");
  // A usage error: nothing on standard output, the reason on standard error.
  const TRun usage = RunCli("analyse");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("tovrane-cli analyse: expected one project file"), std::string::npos) << usage.err;
}

// A project file's text with its modification date blanked.
std::string WithoutDate(std::string text) {
  const std::string key = "\"ModifiedOn\": \"";
  const std::size_t at = text.find(key);
  return at == std::string::npos ? text : text.replace(at + key.size(), 15, "yyyymmddT000000");
}

TEST_F(CliFiles, AnalysedProjectsKeepTheirBytes) {
  // The sample project and the end-to-end project, analysed and saved, give
  // the files kept beside them byte for byte but for the modification date:
  // reorganising the code changes no figure. (A change meant to alter a
  // result rewrites these files with `tovrane-cli analyse X.ppr --save
  // X.analysed.ppr` and says why.)
  const std::string data = std::string(TOVRANE_SOURCE_DIR) + "/tests/cli/data/";
  for (const auto& [project, analysed] :
       {std::pair{std::string(TOVRANE_SOURCE_DIR) + "/resources/examples/Sample.ppr", data + "Sample.analysed.ppr"},
        std::pair{data + "EndToEnd.ppr", data + "EndToEnd.analysed.ppr"}}) {
    const fs::path out = FFolder / "analysed.ppr";
    const TRun run = RunCli("analyse '" + project + "' --save " + out.string());
    ASSERT_EQ(run.status, 0) << run.Both();
    EXPECT_EQ(WithoutDate(test::ReadFile(out)), WithoutDate(test::ReadFile(analysed))) << project;
  }
}

TEST_F(CliFiles, TheDeliveredSampleIsWhatItsGeneratorWrites) {
  // resources/examples/Sample.ppr comes from make-sample, which checks its
  // designs with the program's own analysis (all but one, kept new): a
  // change of the analysis or of the sample shows here until the sample is
  // written again.
  const fs::path out = FFolder / "Sample.ppr";
  const TRun run = RunProgram("make-sample", "'" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(WithoutDate(test::ReadFile(out)),
            WithoutDate(test::ReadFile(fs::path(TOVRANE_SOURCE_DIR) / "resources/examples/Sample.ppr")));
}

TEST_F(CliFiles, ResultsLostOnAFullDiskFailTheCommand) {
  // Standard output on a full device: what was printed is lost, so the
  // command fails and says so, whatever its own work came to.
  const std::string sample = TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr";
  const struct {
    const char* command;
    std::string arguments;
  } cases[] = {
      {"table", "table '" + sample + "' --design 'Culvert under road' --from 1.5 --to 1.5 --csv"},
      {"analyse", "analyse '" + sample + "' --json"},
      {"vlib", "vlib list"},
      {"--help", "--help"},
  };
  const std::string cli = "'" + std::string(TOVRANE_BIN_DIR) + "/tovrane-cli' ";
  for (const auto& c : cases) {
    // The same command succeeds where its output can go.
    EXPECT_EQ(RunCommand(cli + c.arguments + " > /dev/null").status, 0) << c.command;
    const TRun full = RunCommand(cli + c.arguments + " > /dev/full");
    EXPECT_EQ(full.status, 1) << c.command << "\n" << full.err;
    EXPECT_NE(full.err.find("tovrane-cli " + std::string(c.command) + ": could not write to standard output\n"),
              std::string::npos)
        << c.command << "\n" << full.err;
  }
}

TEST_F(CliFiles, ASaveThatFailsSaysWhy) {
  // A folder where the project should go: named as such, not guessed at.
  fs::create_directory(FFolder / "taken.ppr");
  TRun run = RunCli("new '" + (FFolder / "taken.ppr").string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tovrane-cli new: " + (FFolder / "taken.ppr").string() +
                         ": the existing file could not be replaced (a folder stands there); any file there was left "
                         "as it was\n");
  run = RunCli("new /nonexistent/folder/x.ppr");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tovrane-cli new: /nonexistent/folder/x.ppr: the temporary file could not be created in the "
                     "target folder (a temporary file could not be created in the folder /nonexistent/folder: No "
                     "such file or directory); any file there was left as it was\n");
}

TEST_F(CliFiles, ADamagedOlderProjectOpensWithAWarning) {
  TStoredDesign plain;
  plain.name = "Plain";
  const fs::path binary = FFolder / "old.ppr";
  std::ofstream(binary, std::ios::binary) << ProjectFile(3, {plain}) + std::string(1 << 20, '\0');
  const TRun run = RunCli("info '" + binary.string() + "'");
  EXPECT_EQ(run.status, 0) << run.Both();
  EXPECT_EQ(run.err, "tovrane-cli info: " + binary.string() +
                         ": the file may be damaged: 1048576 bytes after the last design were not read\n");
}

}  // namespace
}  // namespace tovrane
