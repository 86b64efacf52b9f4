// A checked design is one whose stored results are current: what opening a
// project, a change of the vehicle library and a print or export make of a
// checked design whose results no longer hold.

#include <gtest/gtest.h>

#include <algorithm>

#include "LegacyLibraryFiles.h"
#include "TestSupport.h"

#include "calc/Analysis.h"
#include "model/LoadInputs.h"
#include "model/Project.h"
#include "rules/CheckedDesigns.h"
#include "rules/InstallationPageRules.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

class CheckedDesignsTest : public test::TFolderTest {
 protected:
  void SetUp() override {
    test::TFolderTest::SetUp();
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
  }

  static void AddCopy(TProject& project, const TDesign& design) {
    ASSERT_EQ(project.AddDesign(design.Data().Name()), 0);
    project.Design(static_cast<std::size_t>(project.FindDesign(design.Data().Name()))) = design;
  }
  static const TDesign& Named(const TProject& project, const std::string& name) {
    return project.Design(static_cast<std::size_t>(project.FindDesign(name)));
  }

  // Saves a project of these designs and opens it again as the program does.
  TProjectOpening SaveAndOpen(const std::vector<TDesign>& designs, TProject& opened) {
    TProject project;
    project.New();
    for (const TDesign& d : designs) AddCopy(project, d);
    EXPECT_EQ(project.Save(FFolder / "p.ppr"), ProjectResult::Ok);
    return OpenAndReview(opened, FFolder / "p.ppr");
  }
};

TEST_F(CheckedDesignsTest, OpeningMarksForReviewTheCheckedDesignsWhoseResultsCannotHold) {
  // Each design was checked, then a stored input was damaged in the file.
  struct TCase {
    const char* Name;
    void (*Damage)(TDesignData&);
    std::vector<std::string> Named;  // what the reason must name
  };
  const TCase cases[] = {
      {"out of range",
       [](TDesignData& d) {
         d.SetOutsideDiameter(-5);
         d.SetFillDepth(-3.0);
         d.SetHeightOfFill(-3.0);
         d.SetMultipleBarrels(true);
         d.SetNumberOfBarrels(100000);
         d.SetTrenchWidth(1e9);
         d.SetSoilKu(7.5);
       },
       {"Actual external diameter, D (-5 mm)", "Number of barrels (100000)", "Trench width, B (1e+09 m)",
        "Soil Km (7.5)", "Height of fill or depth to invert entered (-3 m)"}},
      // A figure of no ordinary size is not written out in its 309 digits.
      {"absurd", [](TDesignData& d) { d.SetSoilDensity(1e308); }, {"Soil density (beyond the range)"}},
      {"deep", [](TDesignData& d) { d.SetFillDepth(50000.0); d.SetHeightOfFill(50000.0); },
       {"Height of fill or depth to invert entered (50000 m)"}},
      {"wall", [](TDesignData& d) { d.SetWallThickness(10); },
       {"Wall thickness (10 mm) is not the wall of the pipe size chosen (73 mm)."}},
      {"settlement", [](TDesignData& d) { d.SetSettlementRatio(5.0); },
       {"Settlement ratio (5) is not the ratio its foundation sets"}},
      {"height apart from fill",
       [](TDesignData& d) { d.SetHeightOfFill(6.0); },
       {"Height of fill, H (6 m) did not follow from the height of fill entered (2 m); it is now 2 m."}},
  };
  std::vector<TDesign> designs{test::CheckedTrenchDesign("sound")};
  for (const TCase& c : cases) {
    TDesign d = test::CheckedTrenchDesign(c.Name);
    c.Damage(d.Data());
    designs.push_back(d);
  }
  TProject opened;
  const TProjectOpening opening = SaveAndOpen(designs, opened);
  ASSERT_EQ(opening.Result, ProjectResult::Ok);
  EXPECT_TRUE(opening.Changed());
  EXPECT_EQ(Named(opened, "sound").Data().Status(), DesignStatus::Checked);
  ASSERT_EQ(opening.Reviews.size(), std::size(cases));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto review = std::find_if(opening.Reviews.begin(), opening.Reviews.end(),
                                     [&](const TDesignRepair& r) { return r.Design == c.Name; });
    ASSERT_NE(review, opening.Reviews.end());
    EXPECT_EQ(Named(opened, c.Name).Data().Status(), DesignStatus::Review);
    for (const std::string& named : c.Named) {
      EXPECT_NE(review->Reason.find(named), std::string::npos) << review->Reason;
    }
  }
  // The height of fill follows from the fill entered again.
  EXPECT_EQ(Named(opened, "height apart from fill").Data().HeightOfFill(), 2.0);
  const std::string message = ReviewedDesignsMessage(opening.Reviews, "On opening");
  EXPECT_EQ(message.rfind("On opening, these checked designs are marked for review: their results may no longer "
                          "hold.\n\n\"",
                          0),
            0u)
      << message;
}

TEST_F(CheckedDesignsTest, AProjectionHeightAndRatioMustAgree) {
  // A positive projection of DN 1200 RRJ (D 1.372 m) on H2 support, the
  // installation page's rules applied: h and p as the page keeps them.
  TDesign d = test::NewDesign(ConditionCode::PositiveProjection, SupportCode::H2);
  TInstallationPageStart started;
  InstallationPageStart(d.Data(), started);
  InstallationPageProjectionRatioChanged(d.Data(), 0.3);  // h = 0.3 x 1.372 = 0.412 m
  ASSERT_EQ(d.Data().ProjectionHeight(), 0.412);
  EXPECT_EQ(StaleResultsReason(d), "");
  d.Data().SetProjectionRatio(0.1);  // the analysis would take p = 0.1 with h drawn at 0.412 m
  EXPECT_EQ(StaleResultsReason(d),
            "Projection height, h (0.412 m) and Projection ratio, p (0.1) do not agree: the ratio gives 0.137 m, the "
            "height a ratio of 0.3.");
  // The design editor's Finish refuses what its print would refuse, and its
  // installation page derives the height again from the ratio the load takes.
  ASSERT_TRUE(AnalyseDesign(d).Ok);
  EXPECT_NE(FinishRefusedText(d).find("Projection height, h (0.412 m) and Projection ratio, p (0.1) do not agree"),
            std::string::npos);
  InstallationPageStart(d.Data(), started);
  EXPECT_EQ(d.Data().ProjectionHeight(), 0.137);
  ASSERT_TRUE(AnalyseDesign(d).Ok);
  EXPECT_EQ(FinishRefusedText(d), "");
}

TEST_F(CheckedDesignsTest, VehiclesMissingOrAwaitingReviewMakeResultsStale) {
  test::WriteFile(FFolder / "user.vlb", test::legacy::Vlb210LibraryWithNaN());
  TVLibManager& manager = TVLibManager::GetInstance();
  // DOZER is analysed before its library is read, as an ordinary vehicle.
  manager.UserList().AddVehicle(CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), "DOZER"));
  manager.UserList().AddVehicle(CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), "MYEXC"));
  const TDesign dozer = test::CheckedTrenchDesign("dozer", "DOZER");
  const TDesign mine = test::CheckedTrenchDesign("mine", "MYEXC");
  EXPECT_EQ(StaleResultsReason(dozer), "");
  manager.LoadUserLibrary((FFolder / "user.vlb").string());  // DOZER repaired, MYEXC gone
  EXPECT_EQ(StaleResultsReason(dozer), TVLibManager::AwaitingReviewReason("DOZER"));
  EXPECT_EQ(StaleResultsReason(mine), "The construction vehicle MYEXC is not in the vehicle libraries.");
}

TEST_F(CheckedDesignsTest, AChangedUserVehicleMarksTheDesignsThatUseIt) {
  TVLibManager& manager = TVLibManager::GetInstance();
  for (const char* id : {"KEPT", "EDITED", "REMOVED"}) {
    manager.UserList().AddVehicle(CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), id));
  }
  TProject project;
  project.New();
  for (const char* id : {"KEPT", "EDITED", "REMOVED"}) AddCopy(project, test::CheckedTrenchDesign(std::string("uses ") + id, id));
  TDesign unused = test::CheckedTrenchDesign("new design using EDITED", "EDITED");
  unused.Data().SetStatus(DesignStatus::New);
  AddCopy(project, unused);

  const std::vector<TVLibVehicle> before = manager.UserList().Vehicles();
  TVLibVehicle edited = *manager.GetVehicleDetails("EDITED");
  edited.Axle(0).SetLoading(edited.Axle(0).Loading() + 10.0);
  manager.UserList().RemoveVehicle("EDITED");
  manager.UserList().AddVehicle(edited);
  manager.UserList().RemoveVehicle("REMOVED");

  const std::vector<TDesignRepair> reviews = ReviewDesignsUsingChangedVehicles(project, before);
  ASSERT_EQ(reviews.size(), 2u);
  EXPECT_EQ(reviews[0].Design, "uses EDITED");
  EXPECT_EQ(reviews[0].Reason, "The construction vehicle EDITED was changed in the user vehicle library.");
  EXPECT_EQ(reviews[1].Design, "uses REMOVED");
  EXPECT_EQ(reviews[1].Reason, "The construction vehicle REMOVED was removed from the user vehicle library.");
  EXPECT_EQ(Named(project, "uses KEPT").Data().Status(), DesignStatus::Checked);
  EXPECT_EQ(Named(project, "uses EDITED").Data().Status(), DesignStatus::Review);
  EXPECT_EQ(Named(project, "uses REMOVED").Data().Status(), DesignStatus::Review);
  EXPECT_EQ(Named(project, "new design using EDITED").Data().Status(), DesignStatus::New);
}

TEST_F(CheckedDesignsTest, AnImportedVehicleAwaitingReviewIsNeverUsed) {
  // DOZER was an ordinary user vehicle when its design was checked; the user
  // then replaces it by the DOZER of a library whose figures were not numbers.
  TVLibManager& manager = TVLibManager::GetInstance();
  manager.AddVehicle(CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), "DOZER"));
  TProject project;
  project.New();
  AddCopy(project, test::CheckedTrenchDesign("uses DOZER", "DOZER"));
  const std::vector<TVLibVehicle> before = manager.UserList().Vehicles();

  test::WriteFile(FFolder / "nan.vlb", test::legacy::Vlb210LibraryWithNaN());
  TVLibList file(TVLibStorageType::stUser);
  file.SetFileName((FFolder / "nan.vlb").string());
  file.Load();
  manager.RemoveVehicle(*manager.GetVehicleDetails("DOZER"));
  const TVLibList chosen = SelectedVehicles(manager, file, {true});
  ImportVehicles(manager, chosen);
  ASSERT_TRUE(manager.VehicleAwaitsReview("DOZER"));

  // The design is marked when the library changes, not first at its print.
  const std::vector<TDesignRepair> reviews = ReviewDesignsUsingChangedVehicles(project, before);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].Reason, TVLibManager::AwaitingReviewReason("DOZER"));
  EXPECT_EQ(Named(project, "uses DOZER").Data().Status(), DesignStatus::Review);
  TDesign again = Named(project, "uses DOZER");
  EXPECT_FALSE(AnalyseDesign(again).Ok);

  // The saved user library keeps the mark, so the command line, reading it,
  // does not use the vehicle either.
  manager.UserList().SetFileName((FFolder / "user.vlb").string());
  manager.UserList().Save();
  TVLibManager::ResetInstance();
  TVLibManager::GetInstance().LoadSystemLibrary();
  TVLibManager::GetInstance().LoadUserLibrary((FFolder / "user.vlb").string());
  EXPECT_TRUE(TVLibManager::GetInstance().VehicleAwaitsReview("DOZER"));
}

TEST_F(CheckedDesignsTest, AVehiclesImpactIsTheLibrarys) {
  TVLibManager& manager = TVLibManager::GetInstance();
  TVLibVehicle truck = CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), "TRUCK");
  truck.SetImpact(ImpactCode::AsNzs3725);
  manager.AddVehicle(truck);
  const TDesign checked = test::CheckedTrenchDesign("t", "TRUCK");
  ASSERT_GT(checked.ConstructionVehicle(0).NumFillRanges(), 0u);
  // A file held another impact for it than the library's: the results are not
  // current, and the analysis takes the library's, never the file's copy.
  TDesign fromFile = checked;
  fromFile.ConstructionVehicle(0).SetImpact(ImpactCode::Other);
  fromFile.ConstructionVehicle(0).SetImpactFactor(1e300);
  EXPECT_EQ(StaleResultsReason(fromFile),
            "The impact of the construction vehicle TRUCK in the design (User specified (beyond the range)) is not the "
            "vehicle library's (As per AS/NZS 3725:2007).");
  ASSERT_TRUE(AnalyseDesign(fromFile).Ok);
  EXPECT_EQ(fromFile.ConstructionVehicle(0).Impact(), ImpactCode::AsNzs3725);
  EXPECT_EQ(FreshAnalysisReason(fromFile), "");
  ASSERT_EQ(fromFile.ConstructionVehicle(0).NumFillRanges(), checked.ConstructionVehicle(0).NumFillRanges());
  for (std::size_t r = 0; r < checked.ConstructionVehicle(0).NumFillRanges(); ++r) {
    EXPECT_EQ(fromFile.ConstructionVehicle(0).FillRange(r).Lower(), checked.ConstructionVehicle(0).FillRange(r).Lower());
    EXPECT_EQ(fromFile.ConstructionVehicle(0).FillRange(r).Upper(), checked.ConstructionVehicle(0).FillRange(r).Upper());
  }
  // The library's impact changed after the design was checked: not current either.
  manager.RemoveVehicle(*manager.GetVehicleDetails("TRUCK"));
  truck.SetImpact(ImpactCode::Other);
  truck.SetImpactFactor(3.0);
  manager.AddVehicle(truck);
  EXPECT_EQ(StaleResultsReason(checked),
            "The impact of the construction vehicle TRUCK in the design (As per AS/NZS 3725:2007) is not the vehicle "
            "library's (User specified (3.00)).");
}

TEST_F(CheckedDesignsTest, DeletingAVehicleNamesTheDesignsThatConsiderIt) {
  TVLibManager& manager = TVLibManager::GetInstance();
  manager.AddVehicle(CopyAsUserVehicle(*manager.GetVehicleDetails("EXC22T"), "MINE"));
  TProject project;
  project.New();
  AddCopy(project, test::CheckedTrenchDesign("culvert", "MINE"));
  AddCopy(project, test::CheckedTrenchDesign("without"));
  EXPECT_EQ(DeleteVehicleQuestion(project, "EXC22T"), "Are you sure you want to delete this vehicle (EXC22T)?");
  EXPECT_EQ(DeleteVehicleQuestion(project, "MINE"),
            "The vehicle MINE is considered by a design of the open project: \"culvert\". Deleting it marks it for "
            "review when checked.\n\nAre you sure you want to delete this vehicle (MINE)?");
}

TEST_F(CheckedDesignsTest, OutputNeedsTheResultsOfAFreshAnalysis) {
  TProject project;
  project.New();
  AddCopy(project, test::CheckedTrenchDesign("current"));
  TDesign stale = test::CheckedTrenchDesign("stale");
  TLoadCase earth = stale.LoadCase(0);
  earth.SetTc(earth.Tc() + 5.0);
  stale.ClearLoadCases();
  stale.AddLoadCase(earth);
  AddCopy(project, stale);

  EXPECT_EQ(ConfirmResultsForOutput(project, static_cast<std::size_t>(project.FindDesign("current"))), "");
  EXPECT_EQ(Named(project, "current").Data().Status(), DesignStatus::Checked);
  const std::string reason = ConfirmResultsForOutput(project, static_cast<std::size_t>(project.FindDesign("stale")));
  EXPECT_EQ(reason.rfind("The stored results differ from a fresh analysis: ", 0), 0u) << reason;
  EXPECT_NE(reason.find("in the design"), std::string::npos) << reason;
  EXPECT_NE(reason.find("The design is marked for review."), std::string::npos) << reason;
  EXPECT_EQ(Named(project, "stale").Data().Status(), DesignStatus::Review);

  // An analysis that fails is named as such.
  TDesign failing = test::CheckedTrenchDesign("failing");
  TOtherVehicle ghost;
  ghost.SetId("GHOST");
  ghost.SetConsider(true);
  failing.AddOtherVehicle(ghost);
  EXPECT_EQ(FreshAnalysisReason(failing), "The other vehicle GHOST is not in the vehicle libraries.");
}

}  // namespace
}  // namespace tovrane
