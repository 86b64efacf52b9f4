// Small helpers shared by the test programs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane::test {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

// A test with a fresh folder of its own under the temporary folder, named
// after the running test (tests of one program run in parallel), removed
// afterwards.
class TFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FFolder = std::filesystem::temp_directory_path() /
              ("tovrane-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }

  std::filesystem::path FFolder;
};

// Collects the messages the core would show to the user.
class TMessageRecorder final : public IUserMessages {
 public:
  void Show(TMessageKind kind, const std::string& text) override {
    Kinds.push_back(kind);
    Texts.push_back(text);
  }
  std::vector<TMessageKind> Kinds;
  std::vector<std::string> Texts;
};

// A new design (the new-design values of a fresh project) of the given
// installation condition and support type.
inline TDesign NewDesign(int condition, int support) {
  TProject project;
  project.New();
  project.Settings().Data().SetInstallationCondition(condition);
  project.Settings().Data().SetSupportType(support);
  project.AddDesign("D");
  return project.Design(0);
}

}  // namespace tovrane::test
