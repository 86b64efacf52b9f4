// What every window test program runs in: no test may wait on a modal event
// loop (a dialog that no script answers fails the running test and is
// cancelled at once), and no test may read or write the settings of the user
// running the tests (HOME and XDG_CONFIG_HOME point into a folder of the run).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ModalSeam.h"

namespace {

const tovrane::app::TModalAnswererScope NoBlockingDialogs([](QDialog& dialog) {
  ADD_FAILURE() << "a dialog no test answers: " << dialog.objectName().toStdString() << " \""
                << dialog.windowTitle().toStdString() << "\"";
  return static_cast<int>(QDialog::Rejected);
});

class TPrivateHome final : public ::testing::Environment {
 public:
  void SetUp() override {
    FFolder = std::filesystem::temp_directory_path() / ("tovrane-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(FFolder / "config");
    ::setenv("HOME", FFolder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (FFolder / "config").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }

 private:
  std::filesystem::path FFolder;
};

[[maybe_unused]] ::testing::Environment* const PrivateHome = ::testing::AddGlobalTestEnvironment(new TPrivateHome);

}  // namespace
