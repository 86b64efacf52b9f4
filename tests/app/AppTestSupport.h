// Helpers of the window tests: a home folder of the test's own (so the
// per-user settings of the machine are never read or written) and a script
// of answers for the modal seam.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "AppSettings.h"
#include "Control.h"
#include "MessageBox.h"
#include "SmallDialogs.h"
#include "ModalSeam.h"
#include "TestSupport.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {

// Sets an environment variable for the lifetime of the guard.
class TEnvironmentScope {
 public:
  TEnvironmentScope(const char* name, const std::optional<std::string>& value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~TEnvironmentScope() {
    if (FOld) {
      ::setenv(FName.c_str(), FOld->c_str(), 1);
    } else {
      ::unsetenv(FName.c_str());
    }
  }
  TEnvironmentScope(const TEnvironmentScope&) = delete;
  TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FOld;
};

// A test whose HOME and XDG_CONFIG_HOME are folders of its own, with the
// application settings created afresh for them.
class THomeTest : public TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    FHome = FFolder / "home";
    FConfig = FFolder / "config";
    std::filesystem::create_directories(FHome);
    FHomeScope.emplace("HOME", FHome.string());
    FConfigScope.emplace("XDG_CONFIG_HOME", FConfig.string());
    app::TAppSettings::ResetInstance();
  }
  void TearDown() override {
    app::TAppSettings::ResetInstance();
    FConfigScope.reset();
    FHomeScope.reset();
    TFolderTest::TearDown();
  }
  std::filesystem::path FHome;
  std::filesystem::path FConfig;

 private:
  std::optional<TEnvironmentScope> FHomeScope;
  std::optional<TEnvironmentScope> FConfigScope;
};

// A window test with a fresh project, controller and vehicle library (the
// delivered one loaded), all reset again afterwards.
class TWindowStateTest : public THomeTest {
 protected:
  void SetUp() override {
    THomeTest::SetUp();
    TProject::ResetInstance();
    app::TController::ResetInstance();
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
  }
  void TearDown() override {
    app::TController::ResetInstance();
    TProject::ResetInstance();
    TVLibManager::ResetInstance();
    THomeTest::TearDown();
  }
};

// Answers the modal dialogs in the order they come, one step each; records
// every dialog shown (object name, caption, the text of a message box or
// recommended-value prompt). A
// dialog beyond the script fails the test and is cancelled.
class TModalScript {
 public:
  using TStep = std::function<int(QDialog&)>;

  TModalScript()
      : FScope([this](QDialog& dialog) {
          Names.push_back(dialog.objectName().toStdString());
          Captions.push_back(dialog.windowTitle().toStdString());
          if (auto* box = qobject_cast<app::TMessageForm*>(&dialog)) Messages.push_back(box->Text().toStdString());
          if (auto* prompt = qobject_cast<app::TfrmRecValue*>(&dialog)) Messages.push_back(prompt->Message().toStdString());
          if (FSteps.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString() << " \""
                          << dialog.windowTitle().toStdString() << "\"";
            return static_cast<int>(QDialog::Rejected);
          }
          TStep step = std::move(FSteps.front());
          FSteps.pop_front();
          return step(dialog);
        }) {}
  ~TModalScript() { EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " scripted dialog(s) never came"; }

  TModalScript& Then(TStep step) {
    FSteps.push_back(std::move(step));
    return *this;
  }
  // Clicks the button of that object name and answers with the dialog's result.
  TModalScript& Click(const QString& button) {
    return Then([button](QDialog& dialog) { return ClickIn(dialog, button); });
  }

  // Answers a file or folder chooser with that path (an empty path cancels it);
  // with `proposed`, keeps the name the chooser proposed.
  TModalScript& Choose(const std::filesystem::path& path, std::string* proposed = nullptr) {
    return Then([path, proposed](QDialog& dialog) {
      EXPECT_EQ(dialog.objectName().toStdString(), "fileDialog");
      if (proposed != nullptr) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        *proposed = field != nullptr ? field->text().toStdString() : std::string();
      }
      if (path.empty()) return static_cast<int>(QDialog::Rejected);
      auto& chooser = static_cast<QFileDialog&>(dialog);
      if (chooser.fileMode() == QFileDialog::Directory) {
        chooser.selectFile(QString::fromStdString(path.string()));
      } else {
        // Typed as a user would: a shown chooser keeps its focused name field
        // as it is when a file is selected in code.
        chooser.setDirectory(QString::fromStdString(path.parent_path().string()));
        auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (name != nullptr) name->setText(QString::fromStdString(path.filename().string()));
      }
      return static_cast<int>(QDialog::Accepted);
    });
  }

  static int ClickIn(QDialog& dialog, const QString& button) {
    auto* b = dialog.findChild<QPushButton*>(button);
    if (b == nullptr) {
      ADD_FAILURE() << "no button " << button.toStdString() << " in " << dialog.objectName().toStdString();
      return static_cast<int>(QDialog::Rejected);
    }
    EXPECT_TRUE(b->isVisible() && b->isEnabled()) << button.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    return dialog.result();
  }

  std::vector<std::string> Names;
  std::vector<std::string> Captions;
  std::vector<std::string> Messages;

 private:
  std::deque<TStep> FSteps;
  app::TModalAnswererScope FScope;
};

}  // namespace tovrane::test
