// A folder for the test and the sample project's checked culvert as the
// template of printed schedules and long sections (the system vehicle
// library loaded).
#pragma once

#include <gtest/gtest.h>

#include "DesignSheets.h"
#include "TestSupport.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {

class TSampleTemplateTest : public TFolderTest {
 protected:
  void SetUp() override {
    TFolderTest::SetUp();
    TVLibManager::GetInstance().LoadSystemLibrary();
    ASSERT_EQ(FProject.Open(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"), ProjectResult::Ok);
    FTemplate = FProject.Design(static_cast<std::size_t>(FProject.FindDesign("Culvert under road")));
  }
  TSheetProject Project() const { return {FProject.Details(), "Sample.ppr"}; }

  TProject FProject;
  TDesign FTemplate;
};

}  // namespace tovrane::test
