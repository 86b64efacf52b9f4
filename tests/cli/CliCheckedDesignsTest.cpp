// The command line keeps "checked" to designs whose stored results are
// current, as the window does: damaged inputs, a height of fill apart from
// the fill entered, vehicles missing or awaiting review, and stored results
// that a fresh analysis does not give.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "LegacyLibraryFiles.h"
#include "TestSupport.h"
#include "calc/Analysis.h"
#include "model/Project.h"
#include "rules/InstallationPageRules.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

namespace fs = std::filesystem;

class CliCheckedDesigns : public test::TFolderTest {
 protected:
  void SetUp() override {
    test::TFolderTest::SetUp();
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary((fs::path(TOVRANE_BIN_DIR) / SystemLibraryFileName));
  }
  void TearDown() override {
    TVLibManager::ResetInstance();
    test::TFolderTest::TearDown();
  }

  std::string Save(const std::vector<TDesign>& designs, const char* file = "p.ppr") {
    TProject project;
    project.New();
    for (const TDesign& d : designs) {
      EXPECT_EQ(project.AddDesign(d.Data().Name()), 0);
      project.Design(static_cast<std::size_t>(project.FindDesign(d.Data().Name()))) = d;
    }
    EXPECT_EQ(project.Save(FFolder / file), ProjectResult::Ok);
    return (FFolder / file).string();
  }

  // The status tag `info` prints for a design ("" checked, "new", "review").
  static std::string StatusOf(const TRun& info, const std::string& name) {
    const std::size_t at = info.out.find("\n" + name + "\t");
    if (at == std::string::npos) return "missing";
    const std::size_t start = at + name.size() + 2;
    return info.out.substr(start, info.out.find('\t', start) - start);
  }
};

TEST_F(CliCheckedDesigns, DamagedInputsAreForReviewAndNeitherPrintedNorCheckedAgain) {
  TDesign damaged = test::CheckedTrenchDesign("damaged");
  damaged.Data().SetOutsideDiameter(-5);
  damaged.Data().SetSoilKu(7.5);
  damaged.Data().SetTrenchWidth(1e9);
  TDesign absurd = test::CheckedTrenchDesign("absurd");
  absurd.Data().SetSoilDensity(1e308);
  absurd.Data().SetBulkingFactor(5, 1e308);
  TDesign apart = test::CheckedTrenchDesign("apart");
  apart.Data().SetHeightOfFill(6.0);  // entered as 2.0 m of fill
  // Inputs that follow from others, held apart by the file: analysed again,
  // they would be refused by the report on opening, so they stay for review.
  TDesign wall = test::CheckedTrenchDesign("wall");
  wall.Data().SetWallThickness(10);  // DN 1200 takes 73 mm
  TDesign pair = test::NewDesign(ConditionCode::PositiveProjection, SupportCode::H2);
  pair.Data().SetName("pair");
  TInstallationPageStart started;
  InstallationPageStart(pair.Data(), started);
  InstallationPageProjectionRatioChanged(pair.Data(), 0.3);  // h = 0.3 x 1.372 = 0.412 m
  ASSERT_TRUE(AnalyseDesign(pair).Ok);
  pair.Data().SetProjectionHeight(0.413);  // a millimetre apart: p would be 0.301
  const std::string file = Save({test::CheckedTrenchDesign("sound"), damaged, absurd, apart, wall, pair});

  const TRun info = RunCli("info '" + file + "'");
  ASSERT_EQ(info.status, 0) << info.Both();
  EXPECT_EQ(StatusOf(info, "sound"), "");
  for (const char* name : {"damaged", "absurd", "apart"}) EXPECT_EQ(StatusOf(info, name), "review") << name;
  for (const char* named : {"design \"damaged\" marked for review on opening: ", "Actual external diameter, D (-5 mm)",
                            "Soil Km (7.5)", "Trench width, B (1e+09 m)", "Soil density (beyond the range)",
                            "Bulking factor of ordinary backfill (beyond the range)",
                            "Height of fill, H (6 m) did not follow from the height of fill entered"}) {
    EXPECT_NE(info.err.find(named), std::string::npos) << named << "\n" << info.err;
  }

  const fs::path pdf = FFolder / "sheets.pdf";
  const TRun report = RunCli("report '" + file + "' --design absurd --pdf '" + pdf.string() + "'");
  EXPECT_EQ(report.status, 1);
  EXPECT_NE(report.err.find("design \"absurd\" is not checked"), std::string::npos) << report.err;
  EXPECT_FALSE(fs::exists(pdf));
  const TRun dxf = RunCli("export '" + file + "' --design damaged --dxf '" + (FFolder / "d.dxf").string() + "'");
  EXPECT_EQ(dxf.status, 1);
  EXPECT_FALSE(fs::exists(FFolder / "d.dxf"));

  // analyse: the height of fill now follows from the fill entered (checked
  // at 2.0 m); inputs outside the design dialog's ranges stay for review.
  const fs::path saved = FFolder / "analysed.ppr";
  const TRun analyse = RunCli("analyse '" + file + "' --save '" + saved.string() + "'");
  const TRun after = RunCli("info '" + saved.string() + "'");
  EXPECT_EQ(StatusOf(after, "apart"), "") << analyse.Both();
  EXPECT_EQ(StatusOf(after, "sound"), "");
  EXPECT_EQ(StatusOf(after, "damaged"), "review");
  EXPECT_EQ(StatusOf(after, "absurd"), "review");
  for (const char* name : {"wall", "pair"}) EXPECT_EQ(StatusOf(after, name), "review") << name << analyse.Both();
  EXPECT_NE(analyse.err.find("analysed, but left for review: Wall thickness (10 mm) is not the wall"), std::string::npos)
      << analyse.err;
  const TRun refused = RunCli("report '" + saved.string() + "' --design pair --pdf '" + pdf.string() + "'");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("design \"pair\" is not checked"), std::string::npos) << refused.err;
  TProject reopened;
  ASSERT_EQ(reopened.Open(saved), ProjectResult::Ok);
  EXPECT_EQ(reopened.Design(static_cast<std::size_t>(reopened.FindDesign("apart"))).Data().HeightOfFill(), 2.0);
}

TEST_F(CliCheckedDesigns, StoredResultsAFreshAnalysisDoesNotGiveAreNotPrinted) {
  TDesign stale = test::CheckedTrenchDesign("stale");
  TLoadCase earth = stale.LoadCase(0);
  earth.SetTc(earth.Tc() - 5.0);  // a lighter load than the inputs give
  stale.ClearLoadCases();
  stale.AddLoadCase(earth);
  const std::string file = Save({stale, test::CheckedTrenchDesign("current")});
  const fs::path pdf = FFolder / "sheets.pdf";
  const TRun report = RunCli("report '" + file + "' --design stale --pdf '" + pdf.string() + "'");
  EXPECT_EQ(report.status, 1);
  EXPECT_NE(report.err.find("design \"stale\" cannot be printed: The stored results differ from a fresh analysis: "),
            std::string::npos)
      << report.err;
  EXPECT_NE(report.err.find("The design is marked for review."), std::string::npos) << report.err;
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_EQ(RunCli("report '" + file + "' --design current --pdf '" + pdf.string() + "'").status, 0);
  EXPECT_TRUE(fs::exists(pdf));
}

TEST_F(CliCheckedDesigns, VehiclesMissingOrAwaitingReview) {
  // MYEXC (a copy of EXC22T) lives in a user library; DOZER was analysed
  // before its library file held figures that are not numbers.
  TVLibManager& manager = TVLibManager::GetInstance();
  manager.UserList().AddVehicle(CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), "MYEXC"));
  manager.UserList().AddVehicle(CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), "DOZER"));
  manager.UserList().SetFileName((FFolder / "user.vlb").string());
  manager.UserList().Save();
  test::WriteFile(FFolder / "nan.vlb", test::legacy::Vlb210LibraryWithNaN());
  TDesign ghost = test::CheckedTrenchDesign("ghost");
  TConstructionVehicle missing;
  missing.SetId("NOSUCH");
  missing.SetConsider(true);
  ghost.AddConstructionVehicle(missing);
  ghost.Data().SetStatus(DesignStatus::New);
  const std::string file = Save({test::CheckedTrenchDesign("mine", "MYEXC"), test::CheckedTrenchDesign("dozer", "DOZER"), ghost});

  // Without the user library the design that uses MYEXC cannot be current.
  const TRun bare = RunCli("info '" + file + "'");
  EXPECT_EQ(StatusOf(bare, "mine"), "review");
  EXPECT_NE(bare.err.find("The construction vehicle MYEXC is not in the vehicle libraries."), std::string::npos)
      << bare.err;
  const TRun withLibrary = RunCli("info '" + file + "' --user-library '" + (FFolder / "user.vlb").string() + "'");
  EXPECT_EQ(StatusOf(withLibrary, "mine"), "") << withLibrary.err;
  EXPECT_EQ(StatusOf(withLibrary, "dozer"), "");

  // With the repaired library DOZER awaits review: its design is for review
  // and its analysis fails naming it.
  const std::string nan = "'" + (FFolder / "nan.vlb").string() + "'";
  const TRun dozer = RunCli("analyse '" + file + "' --design dozer --user-library " + nan);
  EXPECT_EQ(dozer.status, 1);
  EXPECT_NE(dozer.err.find("design \"dozer\" marked for review on opening: The vehicle DOZER had figures that were "
                           "not numbers"),
            std::string::npos)
      << dozer.err;
  EXPECT_NE(dozer.err.find("the analysis failed: The analysis cannot use the construction vehicle DOZER: "),
            std::string::npos)
      << dozer.err;

  // A construction vehicle the libraries lack fails the analysis by name.
  const TRun nosuch = RunCli("analyse '" + file + "' --design ghost");
  EXPECT_EQ(nosuch.status, 1);
  EXPECT_NE(nosuch.err.find("The analysis cannot use the construction vehicle NOSUCH: the vehicle NOSUCH is not "
                            "in the vehicle libraries."),
            std::string::npos)
      << nosuch.err;
}

}  // namespace
}  // namespace tovrane
