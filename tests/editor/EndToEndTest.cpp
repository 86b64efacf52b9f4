// A design made from start to finish in the window, saved, and analysed again
// by the command-line tool: both must store exactly the same results.
#include <gtest/gtest.h>

#include <regex>

#include <QComboBox>
#include <QRadioButton>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <QTableWidget>

#include "../app/AppTestSupport.h"
#include "Control.h"
#include "Design.h"
#include "EditorTestSupport.h"
#include "Main.h"
#include "cli/CliRun.h"
#include "model/Project.h"
#include "vlib/VLibManager.h"

namespace tovrane::test {
namespace {

namespace fs = std::filesystem;
using namespace tovrane::app;

class EndToEndTest : public THomeTest {
 protected:
  void SetUp() override {
    THomeTest::SetUp();
    TProject::ResetInstance();
    TController::ResetInstance();
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
  }
  void TearDown() override {
    TController::ResetInstance();
    TProject::ResetInstance();
    TVLibManager::ResetInstance();
    THomeTest::TearDown();
  }
};

TEST_F(EndToEndTest, AWindowDesignAnalysesAsTheCommandLineDoes) {
  TMainForm form;
  TController& c = TController::GetInstance();
  c.SetDesignEditor(editor::EditDesign);
  c.Init();
  c.FileNew();
  {
    TModalScript script;
    script.Click("bbOk");  // the new design's name
    c.AddClick();
  }
  // Through the five pages: a pressure pipe, a crawler dozer for construction, Finish.
  TModalScript script;
  script.Then([](QDialog& d) {
    auto& dialog = static_cast<editor::TfrmDesign&>(d);
    auto* application = W<QComboBox>(dialog, "cobPipeApplication");
    application->setCurrentIndex(application->findText("pressure"));
    dialog.BackNextClick(true);
    dialog.BackNextClick(true);  // the in-service page: the gravity pipeline's pressure
    auto* others = W<QTableWidget>(dialog, "lvOtherLoads");
    others->setCurrentCell(4, 1);
    QTest::keyClick(others, Qt::Key_Space);
    auto* road = W<QTableWidget>(dialog, "lvStandardVehicles");  // and the first road vehicle
    road->setCurrentCell(0, 1);
    QTest::keyClick(road, Qt::Key_Space);
    dialog.BackNextClick(true);  // the construction page
    W<QPushButton>(dialog, "bbCLAdd")->click();
    dialog.BackNextClick(true);
    dialog.BackNextClick(true);  // Finish
    return d.result();
  });
  script.Then([](QDialog& library) { return PickLibraryVehicle(library, "DOZER18T"); });
  c.ModifyClick();
  const TDesign& made = TProject::GetInstance().Design(0);
  ASSERT_EQ(made.Data().Status(), DesignStatus::Checked);
  ASSERT_EQ(made.NumConstructionVehicles(), 1u);
  ASSERT_TRUE(made.Data().GravityPipelinePressureLoad().Consider());

  const fs::path saved = FFolder / "made.ppr";
  const fs::path again = FFolder / "again.ppr";
  ASSERT_EQ(TProject::GetInstance().Save(saved), ProjectResult::Ok);
  const TRun run = RunProgram("tovrane-cli", "analyse '" + saved.string() + "' --save '" + again.string() + "'");
  ASSERT_EQ(run.status, 0) << run.Both();
  // The same load cases, class, fill ranges and quantities. (The command
  // line analyses the in-service loads with the construction vehicle already
  // there, so its list of load cases may hold one more unused record.)
  TProject window;
  TProject line;
  ASSERT_EQ(window.Open(saved), ProjectResult::Ok);
  ASSERT_EQ(line.Open(again), ProjectResult::Ok);
  const TDesign& a = window.Design(0);
  const TDesign& b = line.Design(0);
  const auto usedCases = [](const TDesign& d) {
    std::vector<TLoadCase> cases;
    for (std::size_t i = 0; i < d.NumLoadCases(); ++i) {
      if (d.LoadCase(i).LcType() != 0) cases.push_back(d.LoadCase(i));
    }
    return cases;
  };
  EXPECT_FALSE(usedCases(a).empty());
  EXPECT_TRUE(std::ranges::any_of(usedCases(a), [](const TLoadCase& lc) {
    return lc.LcType() >= LcTypeCode::FirstStandardVehicle && lc.LcType() <= LcTypeCode::LastStandardVehicle;
  })) << "the ticked road vehicle has a load case";
  EXPECT_EQ(usedCases(a), usedCases(b));
  EXPECT_EQ(a.Data().PipeLoadClass(), b.Data().PipeLoadClass());
  EXPECT_EQ(a.Data().StPipeLoadClass(), b.Data().StPipeLoadClass());
  EXPECT_EQ(a.Data().ControllingLoads(), b.Data().ControllingLoads());
  EXPECT_EQ(a.ConstructionVehicle(0), b.ConstructionVehicle(0));  // its fill ranges included
  for (int zone = 1; zone <= NumQuantityZones; ++zone) EXPECT_EQ(a.Quantities(zone), b.Quantities(zone)) << zone;
  EXPECT_EQ(a.Data().ExcavationVolume(), b.Data().ExcavationVolume());
  EXPECT_EQ(b.Data().Status(), DesignStatus::Checked);
}

TEST_F(EndToEndTest, EditingASampleDesignChangesOnlyWhatFollowsTheEdit) {
  // The sample as the command-line tool analysed it; the window takes its
  // road culvert through the five pages with one change: the pipeline now
  // runs along the road.
  const fs::path file = FFolder / "Sample.ppr";
  fs::copy_file(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr", file);
  TMainForm form;
  TController& c = TController::GetInstance();
  c.SetDesignEditor(editor::EditDesign);
  c.Init();
  ASSERT_EQ(c.FileOpen(file.string()), 0);
  TModalScript script;
  script.Then([](QDialog& d) {
    auto& dialog = static_cast<editor::TfrmDesign&>(d);
    W<QRadioButton>(dialog, "rbLongitudinal")->click();
    for (int i = 0; i < editor::TfrmDesign::PageCount; ++i) dialog.BackNextClick(true);
    return d.result();
  });
  c.ModifyClick();
  ASSERT_EQ(c.FileSave(), 0);

  const auto before = nlohmann::json::parse(ReadFile(TOVRANE_TEST_DATA_DIR "/cli/data/Sample.analysed.ppr"));
  const auto after = nlohmann::json::parse(ReadFile(file));
  // What may differ: the edited field, the live loads and everything the
  // load cases and the construction runs derive from them, and the date of saving.
  const std::vector<std::string> allowed = {
      "/Details/ModifiedOn",
      "/Designs/0/Data/PipelineOrientation",
      "/Designs/0/LiveLoads",
      "/Designs/0/LoadCases",
      "/Designs/0/Data/ControllingLoads",
      "/Designs/0/Data/MinimumTestLoad",
      "/Designs/0/Data/PipeLoadClass",
      "/Designs/0/Data/StPipeLoadClass",
      "/Designs/0/Data/TestCrackLoad",
      "/Designs/0/Data/OverStress",
      "/Designs/0/Data/ReserveCapacity",
  };
  const auto differences = nlohmann::json::diff(before, after);
  EXPECT_FALSE(differences.empty());
  for (const auto& change : differences) {
    const std::string path = change["path"];
    // Of a construction vehicle, only the fill ranges it may cross over.
    static const std::regex fillRanges(R"(^/Designs/0/ConstructionVehicles/\d+/FillRanges)");
    const bool ok = std::regex_search(path, fillRanges) ||
                    std::any_of(allowed.begin(), allowed.end(), [&](const std::string& prefix) {
                      return path.rfind(prefix, 0) == 0;
                    });
    EXPECT_TRUE(ok) << "unexpected change at " << path;
  }
  EXPECT_EQ(after["Designs"][0]["Data"]["PipelineOrientation"], 2);
}

}  // namespace
}  // namespace tovrane::test
