// Quantities, the construction fill searches, the analysis runs and the
// calculation details.
#include <gtest/gtest.h>

#include "LegacyLibraryFiles.h"
#include "TestSupport.h"

#include <cmath>
#include <functional>

#include "calc/Analysis.h"
#include "calc/Calc.h"
#include "calc/Details.h"
#include "util/Rounding.h"
#include "model/Project.h"
#include "util/UserMessages.h"
#include "vlib/VLibEditing.h"
#include "vlib/VLibManager.h"

namespace tovrane {
namespace {

const TCalculator& Calc() { return TCalculator::GetInstance(); }

// DN 1200 RRJ (D 1372, t 73) in a 1.829 m trench under 2.0 m of wet clay.
TDesign StandardDesign(int condition, int support) {
  TDesign design = test::NewDesign(condition, support);
  design.Data().SetBeddingFactor(SupportTypes[static_cast<std::size_t>(support - 1)].MaximumBeddingFactor);
  return design;
}

// Flush-joint pipes of a nominal diameter (no socket), one or several barrels
// side by side at the recommended spacing.
void SetFlushJointBarrels(TDesignData& d, int dn, int barrels) {
  const TPipeSize* size = FindPipeSize(JointTypeCode::FlushJoint, dn);
  const int od = size->OutsideDiameter;
  d.SetJointType(JointTypeCode::FlushJoint);
  d.SetNominalDiameter(dn);
  d.SetOutsideDiameter(od);
  d.SetWallThickness(size->WallThickness);
  d.SetSocketDiameter(od);
  d.SetMultipleBarrels(barrels > 1);
  d.SetNumberOfBarrels(std::max(barrels, 2));
  d.SetBarrelSpacing(Calc().RecommendedBarrelSpacing(od, od));
}

TEST(Quantities, TrenchWithoutHaunchOrSideZones) {
  // Support U: r = 0.686, over = 1.522, the overlay loses the whole pipe (pi 0.686^2 = 1.478421 m2).
  TDesign d = StandardDesign(1, SupportCode::U);
  Calc().QuantitiesSummary(d);
  EXPECT_EQ(d.Quantities(1).Depth(), 100.0);
  EXPECT_NEAR(d.Quantities(1).Solid(), 0.1829, 1e-12);
  EXPECT_NEAR(d.Quantities(1).Loose(), 0.1829 * 1.2, 1e-12);
  EXPECT_EQ(d.Quantities(2).Solid(), 0.0);
  EXPECT_EQ(d.Quantities(3).Solid(), 0.0);
  EXPECT_NEAR(d.Quantities(4).Solid(), 1.3053171, 1e-6);
  EXPECT_EQ(d.Quantities(4).Depth(), 150.0);
  EXPECT_EQ(d.Quantities(5).Depth(), 1850.0);
  EXPECT_NEAR(d.Quantities(5).Solid(), 3.38365, 1e-9);
  EXPECT_NEAR(d.Quantities(5).Loose(), 3.38365 * 1.5, 1e-9);
  EXPECT_EQ(d.Quantities(6).Solid(), 0.0);
  EXPECT_EQ(d.Data().ExcavationVolume(), 6.4);  // 1.829 x 3.472 = 6.350, rounded up

  // Two barrels subtract the pipe twice.
  d.Data().SetMultipleBarrels(true);
  d.Data().SetNumberOfBarrels(2);
  Calc().QuantitiesSummary(d);
  EXPECT_NEAR(d.Quantities(4).Solid(), 1.3053171 - 1.4784209, 1e-6);
}

TEST(Quantities, HaunchAndSideZones) {
  // HS2: haunch 0.415 (pipe segment 0.37731 m2), side 0.275, over 0.832 (pipe area 0.73372 m2).
  TDesign d = StandardDesign(1, SupportCode::HS2);
  Calc().QuantitiesSummary(d);
  EXPECT_NEAR(d.Quantities(2).Solid(), 0.3817257, 1e-6);
  EXPECT_NEAR(d.Quantities(3).Solid(), 0.1355859, 1e-6);
  EXPECT_NEAR(d.Quantities(4).Solid(), 0.7880055, 1e-6);

  // Walls sloping 4:1 from a 1.5 m base.
  d.Data().SetInstallationCondition(ConditionCode::TrenchSlopingFromBase);
  d.Data().SetAlternateWidth(1.5);
  Calc().QuantitiesSummary(d);
  EXPECT_NEAR(d.Quantities(1).Solid(), 0.1525, 1e-12);
  EXPECT_NEAR(d.Quantities(2).Solid(), 0.3089969, 1e-6);
  EXPECT_NEAR(d.Quantities(4).Solid(), 1.0159735, 1e-6);
  EXPECT_NEAR(d.Quantities(5).Solid(), 5.130975, 1e-6);
  EXPECT_EQ(d.Data().ExcavationVolume(), 8.3);  // 8.2217 rounded up

  d.Data().SetHeightOfFill(0.1);
  d.Data().SetInstallationCondition(ConditionCode::TrenchVertical);
  Calc().QuantitiesSummary(d);
  EXPECT_EQ(d.Quantities(5).Depth(), 0.0);  // below 0.15 m of fill no backfill
}

TEST(Quantities, PositiveProjectionOverlayIsTheMoundOverTheBarrels) {
  // DN 900 FJ (D 1029, r 514.5) 200 mm apart (pitch 1229) on a 100 mm bed,
  // natural ground 0.309 m under the crown (p 0.3) but in one row. In mm from
  // the base: crown 1129, overlay top 1279, natural ground 820, so the overlay
  // rises 459 above it.
  // HS2: haunch 310 + side 205, the overlay from 615 up: W x 0.664 m less the
  // two corners outside the chamfers. A chamfer meets the top
  // (sqrt 2 - 1)(514.5 + 300) = 337.377 in front of the outer barrel's centre,
  // a run e from the wall; the two corners take e x min(e, 459). Each barrel
  // takes the part of it over 615, a segment 514 high: 0.415291 m2. Widths:
  // the narrowest (150 mm beside the outer barrels), 8.5 m and 10 m.
  struct {
    int support, barrels;
    double width, solid;
    double projection = 0.309;
  } const cases[] = {
      // Centre 664.5, e 327.123 (its foot stands above the natural ground):
      // 0.882456 - 0.107009 - 0.415291.
      {SupportCode::HS2, 1, 1.329, 0.360155},
      // e 4662.623: the chamfers run from the natural ground, 6.64 - 2.140144 - 0.415291.
      {SupportCode::HS2, 1, 10.0, 4.084565},
      // Outer barrels 614.5 either side of the middle: 1.698512 - 0.107009 - 0.830583.
      {SupportCode::HS2, 2, 2.558, 0.760920},
      // e 4048.123: 6.64 - 1.858088 - 0.830583.
      {SupportCode::HS2, 2, 10.0, 3.951329},
      // Outer barrels 3072.5 either side: 4.962736 - 0.107009 - 2.491748.
      {SupportCode::HS2, 6, 7.474, 2.363978},
      // e 1590.123: 6.64 - 0.729866 - 2.491748.
      {SupportCode::HS2, 6, 10.0, 3.418385},
      // e 840.123: 5.644 - 0.385616 - 2.491748.
      {SupportCode::HS2, 6, 8.5, 2.766635},
      // U: from the bed up, 2.558 x 1.179 - 0.107009, less both whole pipes (2 x 0.831612).
      {SupportCode::U, 2, 2.558, 1.245649},
      // H1: from the haunch zone up (100 + 105), 10 x 1.074 - 0.729866, less six
      // times the pipe over 205 (circle 0.831612 - segment 105 high 0.044583 = 0.787029).
      {SupportCode::H1, 6, 10.0, 5.287960},
      // The natural ground 0.9 m under the crown, at 229, below the side zone
      // (beyond the projection an HS2 support allows): only the mound over 615
      // counts. Its chamfer crosses 615 at 4662.623 x 386 / 1050 = 1714.069 from
      // the wall: (6.571862 + 0.674754) / 2 x 0.664 - 0.415291.
      {SupportCode::HS2, 1, 10.0, 1.990585, 0.9},
      // Six barrels in the width of one: the pipes would take more than the
      // zone holds (1.329 x 0.664 - 6 x 0.415291); there is no overlay fill.
      {SupportCode::HS2, 6, 1.329, 0.0},
  };
  for (const auto& c : cases) {
    TDesign design = StandardDesign(ConditionCode::PositiveProjection, c.support);
    TDesignData& d = design.Data();
    SetFlushJointBarrels(d, 900, c.barrels);
    d.SetTrenchWidth(c.width);
    d.SetProjectionHeight(c.projection);
    Calc().QuantitiesSummary(design);
    const TQuantities& overlay = design.Quantities(4);
    EXPECT_NEAR(overlay.Solid(), c.solid, 2e-6) << c.support << " " << c.barrels << " x " << c.width;
    EXPECT_NEAR(overlay.Loose(), 1.5 * c.solid, 3e-6) << c.support << " " << c.barrels << " x " << c.width;
    EXPECT_EQ(overlay.Depth(), 150.0);
  }
}

TEST(Quantities, NoZoneIsNegativeInAWidthThatHoldsTheBarrels) {
  // Every condition with a zone under the pipe, support types without and with
  // haunch and side zones, one and several barrels of a small and a large pipe
  // at the recommended width and 2 m wider.
  for (int condition = ConditionCode::TrenchVertical; condition <= ConditionCode::NegativeProjection; ++condition) {
    for (int support : {SupportCode::U, SupportCode::H2, SupportCode::HS1, SupportCode::HS3}) {
      for (int barrels : {1, 3, 8}) {
        for (int dn : {300, 1800}) {
          for (double extra : {0.0, 2.0}) {
            TDesign design = StandardDesign(condition, support);
            TDesignData& d = design.Data();
            SetFlushJointBarrels(d, dn, barrels);
            const double width =
                Calc().RecommendedTrenchWidth(TInstallationCondition{condition}, PipeLayoutOf(d)) + extra;
            d.SetTrenchWidth(width);
            d.SetAlternateWidth(width);
            d.SetProjectionHeight(condition == ConditionCode::NegativeProjection
                                      ? Calc().NegativeProjectionDepth(0.5, width)
                                      : Calc().MaximumPositiveProjection(TSupportType{support}, d.OutsideDiameter()));
            Calc().QuantitiesSummary(design);
            for (int zone = 1; zone <= NumQuantityZones; ++zone) {
              EXPECT_GE(design.Quantities(zone).Solid(), 0.0)
                  << "condition " << condition << " support " << support << " " << barrels << " x DN" << dn
                  << " width " << width << " zone " << zone;
            }
          }
        }
      }
    }
  }
}

TEST(Quantities, JackedPipe) {
  TDesign d = StandardDesign(6, SupportCode::H2);
  d.Data().SetTrenchWidth(1.5);  // the bore
  Calc().JPQuantitiesSummary(d);
  EXPECT_EQ(d.Data().ExcavationVolume(), 1.8);  // 1.767 m2
  EXPECT_EQ(d.Data().GroutVolume(), 0.289);     // 1.767 - 1.478 = 0.2887
}

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
  }

  test::TMessageRecorder FMessages;
};

TEST_F(AnalysisTest, InServiceRunLaysOutTheResultLists) {
  TDesign d = StandardDesign(1, SupportCode::H2);
  d.StandardVehicle(0).SetConsider(true);  // W80
  d.StandardVehicle(0).SetPassing(true);
  d.StandardVehicle(0).SetLaneWidth(3.2);
  TConstructionVehicle roller;
  roller.SetId("ROLLER11T");
  roller.SetConsider(true);
  d.AddConstructionVehicle(roller);
  ASSERT_TRUE(AnalyseLongTermLoads(d).Ok);
  // 5 standard vehicles + 1 passing + railway + point load + 1 construction vehicle.
  ASSERT_EQ(d.NumLiveLoads(), 9u);
  EXPECT_EQ(d.LiveLoad(0).LcType(), 4);
  EXPECT_TRUE(d.LiveLoad(1).Passing());
  EXPECT_EQ(d.LiveLoad(2).LcType(), 0);
  EXPECT_EQ(d.NumEarthLoads(), 2u);
  EXPECT_EQ(d.NumLoadCases(), 11u);
  EXPECT_DOUBLE_EQ(d.LiveLoad(0).Impact(), 1.1);  // 0.4 - 0.15 x 2 = 0.1
  // Earth: 64.7012 / 2.0 = 32.35 (the embankment load governs this trench at 2 m).
  EXPECT_EQ(d.LoadCase(0).Wg(), 32.4);
  EXPECT_GE(d.Data().PipeLoadClass(), 1);
  EXPECT_EQ(d.Data().StPipeLoadClass(), d.Data().PipeLoadClass());
}

TEST_F(AnalysisTest, ImpossiblePressuresFailTheRun) {
  TDesign d = StandardDesign(1, SupportCode::H2);
  d.Data().SetPipeApplication(PipeApplicationCode::Pressure);
  d.Data().PumpedPipelinePressureLoad().SetConsider(true);
  d.Data().PumpedPipelinePressureLoad().SetWorkingPressure(300.0);
  d.Data().PumpedPipelinePressureLoad().SetTestPressure(300.0);
  const TAnalysisOutcome outcome = AnalyseLongTermLoads(d);
  EXPECT_FALSE(outcome.Ok);
  EXPECT_NE(outcome.Reason.find("pumped pipeline pressure load"), std::string::npos) << outcome.Reason;
}

TEST_F(AnalysisTest, InputsTheFormulasCannotTakeFailTheRun) {
  // Each change fails the analysis with a message naming the field and its
  // value, and leaves the design as it was (a checked design marked for review).
  struct {
    const char* what;
    std::function<void(TDesign&)> change;
    const char* reason;
  } const cases[] = {
      {"condition outside its table", [](TDesign& d) { d.Data().SetInstallationCondition(99); },
       "Installation condition (code 99) is not one of its codes 1 to 6."},
      {"support outside its table", [](TDesign& d) { d.Data().SetSupportType(0); },
       "Support type (code 0) is not one of its codes 1 to 6."},
      {"soil outside the list of the condition", [](TDesign& d) { d.Data().SetSoilType(5); },
       "Soil type (code 5) is not one of its codes 1 to 4."},
      {"negative fill", [](TDesign& d) { d.Data().SetHeightOfFill(-1.0); }, "Height of fill, H (-1 m) must not be negative."},
      {"negative projection height", [](TDesign& d) { d.Data().SetProjectionHeight(-0.5); },
       "Projection height, h (-0.5 m) must not be negative."},
      {"zero bedding factor", [](TDesign& d) { d.Data().SetBeddingFactor(0.0); },
       "Bedding factor (0) must be greater than 0."},
      {"zero density", [](TDesign& d) { d.Data().SetSoilDensity(0.0); }, "Soil density (0 kN/m³) must be greater than 0."},
      {"zero trench width", [](TDesign& d) { d.Data().SetTrenchWidth(0.0); },
       "Trench width, B (0 m) must be greater than 0."},
      {"zero K mu", [](TDesign& d) { d.Data().SetSoilKu(0.0); }, "Soil Km (0) must be greater than 0."},
      {"zero diameter", [](TDesign& d) { d.Data().SetOutsideDiameter(0); },
       "Actual external diameter, D (0 mm) must be greater than 0."},
      {"NaN density", [](TDesign& d) { d.Data().SetSoilDensity(std::nan("")); }, "Soil density is not a finite number."},
      {"infinite surcharge", [](TDesign& d) { d.Data().UniformSurchargeLoad().SetSurchargePressure(INFINITY); },
       "Surcharge pressure is not a finite number."},
      {"NaN bulking factor", [](TDesign& d) { d.Data().SetBulkingFactor(3, std::nan("")); },
       "Bulking factor of the side zone is not a finite number."},
      {"size not made in the joint", [](TDesign& d) { d.Data().SetNominalDiameter(1234); },
       "Nominal diameter, DN (1234 mm) is not a pipe size of the rubber ring joint."},
      {"negative cohesion", [](TDesign& d) { d.Data().SetSoilCohesion(-5.0); },
       "Soil cohesion (-5 kPa) must not be negative."},
      {"negative projection ratio", [](TDesign& d) { d.Data().SetProjectionRatio(-3.0); },
       "Projection ratio, p (-3) must not be negative."},
      {"wall as thick as the pipe", [](TDesign& d) { d.Data().SetWallThickness(686); },
       "Wall thickness (686 mm) must be less than half the actual external diameter (1372 mm)."},
      {"negative wall", [](TDesign& d) { d.Data().SetWallThickness(-400); },
       "Wall thickness (-400 mm) must be greater than 0."},
      {"flat sloping wall",
       [](TDesign& d) {
         d.Data().SetInstallationCondition(ConditionCode::TrenchSlopingFromTop);
         d.Data().SetSlopeOfWall(0.0);
       },
       "Slope of wall, 1:V (0) must be greater than 0."},
      {"negative alternate width",
       [](TDesign& d) {
         d.Data().SetInstallationCondition(ConditionCode::TrenchSlopingFromBase);
         d.Data().SetAlternateWidth(-3.0);
       },
       "Width, B' (-3 m) must be greater than 0."},
      {"no barrels",
       [](TDesign& d) {
         d.Data().SetMultipleBarrels(true);
         d.Data().SetNumberOfBarrels(0);
       },
       "Number of barrels (0) must be 2 to 100."},
      {"two billion barrels",
       [](TDesign& d) {
         d.Data().SetMultipleBarrels(true);
         d.Data().SetNumberOfBarrels(2000000000);
       },
       "Number of barrels (beyond the range) must be 2 to 100."},
      {"a wall thickness near the largest integer (found by fuzzing: twice it overflowed)",
       [](TDesign& d) { d.Data().SetWallThickness(1768649327); },
       "Wall thickness (beyond the range) must be less than half the actual external diameter (1372 mm)."},
      {"trench narrower than the pipe", [](TDesign& d) { d.Data().SetTrenchWidth(1.371); },
       "Trench width, B (1.371 m) is narrower than the pipe (1.372 m)."},
      {"two barrels in a trench for one",
       [](TDesign& d) {
         d.Data().SetMultipleBarrels(true);
         d.Data().SetNumberOfBarrels(2);
         d.Data().SetBarrelSpacing(300.0);
       },
       "Trench width, B (1.829 m) is narrower than the pipes with their spacing (3.044 m)."},
      {"unknown railway load",
       [](TDesign& d) {
         d.Data().RailwayLoad().SetConsider(true);
         d.Data().RailwayLoad().SetId("M999");
       },
       "The railway load \"M999\" is not a railway load of this program."},
      {"unknown standard vehicle",
       [](TDesign& d) {
         d.StandardVehicle(0).SetId("FOO");
         d.StandardVehicle(0).SetConsider(true);
       },
       "The standard vehicle \"FOO\" is not a standard vehicle of this program."},
      {"extreme density overflows the load", [](TDesign& d) { d.Data().SetSoilDensity(1e308); },
       "is not a finite number"},
      {"tiny bedding factor overflows the test load", [](TDesign& d) { d.Data().SetBeddingFactor(5e-324); },
       "is not a finite number"},
  };
  for (const auto& c : cases) {
    TDesign d = StandardDesign(1, SupportCode::H2);
    ASSERT_TRUE(AnalyseDesign(d).Ok) << c.what;
    ASSERT_EQ(d.Data().Status(), DesignStatus::Checked);
    c.change(d);
    const TDesign before = d;
    const bool inputFault = std::string(c.what).find("overflows") == std::string::npos;
    EXPECT_EQ(CheckAnalysisInputs(d).empty(), !inputFault) << c.what;
    const TAnalysisOutcome outcome = AnalyseLongTermLoads(d);
    EXPECT_FALSE(outcome.Ok) << c.what;
    EXPECT_NE(outcome.Reason.find(c.reason), std::string::npos) << c.what << ": " << outcome.Reason;
    EXPECT_EQ(d.Data().Status(), DesignStatus::Review) << c.what;
    TDesign expected = before;
    expected.Data().SetStatus(DesignStatus::Review);
    // (Compared as text: a NaN input is not equal to itself.)
    EXPECT_EQ(d.SaveToJson().dump(), expected.SaveToJson().dump()) << c.what << ": the failed run changed the design";
    EXPECT_EQ(AnalyseShortTermLoads(d, -1).Ok, !inputFault) << c.what;
    EXPECT_FALSE(AnalyseDesign(d).Ok) << c.what;
    EXPECT_EQ(d.Data().Status(), DesignStatus::Review) << c.what;
  }
}

TEST_F(AnalysisTest, QuantitiesThatAreNotFiniteFailTheAnalysis) {
  // A wall slope of 1e-308 is above zero but gives volumes beyond any double.
  TDesign d = StandardDesign(ConditionCode::TrenchSlopingFromBase, SupportCode::H2);
  d.Data().SetSlopeOfWall(1e-308);
  const TAnalysisOutcome outcome = AnalyseDesign(d);
  EXPECT_FALSE(outcome.Ok);
  EXPECT_NE(outcome.Reason.find("is not a finite number"), std::string::npos) << outcome.Reason;
  EXPECT_NE(d.Data().Status(), DesignStatus::Checked);
}

TEST_F(AnalysisTest, TenVehiclesOfAKindAreKeptButNotAnalysed) {
  // The load-case types hold nine other and nine construction vehicles; a
  // tenth would be taken for a load of another kind.
  for (const bool construction : {false, true}) {
    TDesign d = StandardDesign(1, SupportCode::H2);
    for (int i = 0; i < 10; ++i) {
      TOtherVehicle v;
      v.SetId(i == 9 ? "HLP400" : "WATERCART");
      v.SetConsider(true);
      if (construction) {
        TConstructionVehicle c;
        c.SetId(v.Id());
        c.SetConsider(true);
        d.AddConstructionVehicle(c);
      } else {
        d.AddOtherVehicle(v);
      }
    }
    const TAnalysisOutcome outcome = AnalyseDesign(d);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Reason, construction ? "The design has 10 construction vehicles; at most 9 can be analysed."
                                           : "The design has 10 other vehicles; at most 9 can be analysed.");
    EXPECT_EQ(construction ? d.NumConstructionVehicles() : d.NumOtherVehicles(), 10u);
  }
  // Nine are analysed.
  TDesign nine = StandardDesign(1, SupportCode::H2);
  for (int i = 0; i < 9; ++i) {
    TConstructionVehicle c;
    c.SetId("EXC22T");
    c.SetConsider(true);
    nine.AddConstructionVehicle(c);
  }
  EXPECT_TRUE(AnalyseDesign(nine).Ok);
}

TEST_F(AnalysisTest, CohesionNeverLiftsAJackedPipe) {
  // DN 600 jacked (B = D = 0.699 m) in stiff clay (c = 50 kPa) under M270 at
  // 1.2 m: B gamma = 14 < 2c = 100, so no earth load; the railway load alone
  // decides the class, and the class carries it.
  TDesign d = StandardDesign(6, SupportCode::H2);
  TDesignData& data = d.Data();
  data.SetJointType(JointTypeCode::JackingPipeJoint);
  data.SetNominalDiameter(600);
  data.SetOutsideDiameter(699);
  data.SetWallThickness(44);
  data.SetSocketDiameter(699);
  data.SetTrenchWidth(0.699);
  data.SetSoilType(3);
  data.SetSoilDensity(20.0);
  data.SetSoilKu(0.11);
  data.SetSoilCohesion(50.0);
  data.SetBeddingFactor(2.0);
  data.SetHeightOfFill(1.2);
  data.RailwayLoad().SetConsider(true);
  data.RailwayLoad().SetId("M270");
  ASSERT_TRUE(AnalyseDesign(d).Ok);
  EXPECT_EQ(d.EarthLoad(0).Wg(), 0.0);
  const TLoadCase* railway = nullptr;
  for (std::size_t i = 0; i < d.NumLoadCases(); ++i) {
    if (d.LoadCase(i).LcType() == 23) {
      railway = &d.LoadCase(i);
    }
  }
  ASSERT_NE(railway, nullptr);
  EXPECT_EQ(railway->Wg(), 0.0);
  EXPECT_GT(railway->Wq(), 0.0);
  EXPECT_EQ(railway->Tc(), railway->Wq());
  EXPECT_GE(data.TestCrackLoad(), railway->Tc());
  EXPECT_GE(data.ReserveCapacity(), 0);
}

class AnalysisVehicleTest : public test::TFolderTest {
 protected:
  void SetUp() override {
    test::TFolderTest::SetUp();
    TVLibManager::ResetInstance();
    TVLibManager::GetInstance().LoadSystemLibrary();
  }
};

TEST_F(AnalysisVehicleTest, AVehicleThatCannotBeUsedFailsTheAnalysisByName) {
  // A vehicle the libraries lack, or one whose figures were set to 0 on
  // loading, would carry no load: the analysis fails naming it, whether it is
  // an other or a construction vehicle, and a checked design is marked for
  // review with its results kept.
  test::WriteFile(FFolder / "user.vlb", test::legacy::Vlb210LibraryWithNaN());
  TVLibManager::GetInstance().LoadUserLibrary((FFolder / "user.vlb").string());
  ASSERT_TRUE(TVLibManager::GetInstance().VehicleAwaitsReview("DOZER"));
  // A user vehicle with a wheel no wider than 0 mm, as a library saved without
  // its review mark holds one: outside what the editor accepts.
  TVLibVehicle narrow = CopyAsUserVehicle(*TVLibManager::GetInstance().GetVehicleDetails("EXC22T"), "NARROW");
  narrow.Axle(0).Wheel(0).SetWidth(0.0);
  TVLibManager::GetInstance().AddVehicle(narrow);
  const std::string outside =
      "The vehicle NARROW has a figure the vehicle library editor does not accept: axle 1, wheel 1: width B (0 mm) is "
      "outside 1 to 9999 mm; correct it in the vehicle library before it is used.";
  struct TCase {
    const char* Id;
    bool Construction;
    std::string Reason;
  };
  const std::string missing = "the vehicle GHOST is not in the vehicle libraries.";
  const TCase cases[] = {
      {"GHOST", false, "The analysis cannot use the other vehicle GHOST: " + missing},
      {"GHOST", true, "The analysis cannot use the construction vehicle GHOST: " + missing},
      {"DOZER", false, "The analysis cannot use the other vehicle DOZER: " + TVLibManager::AwaitingReviewReason("DOZER")},
      {"DOZER", true,
       "The analysis cannot use the construction vehicle DOZER: " + TVLibManager::AwaitingReviewReason("DOZER")},
      {"NARROW", false, "The analysis cannot use the other vehicle NARROW: " + outside},
      {"NARROW", true, "The analysis cannot use the construction vehicle NARROW: " + outside},
      // A built-in railway load as an other vehicle would take the impact a file gives it.
      {"M220", false,
       "The other vehicle M220 is a built-in load of the program, not a vehicle of the libraries: it cannot be "
       "considered as one."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Id) + (c.Construction ? " construction" : " other"));
    TDesign d = StandardDesign(1, SupportCode::H2);
    ASSERT_TRUE(AnalyseDesign(d).Ok);
    const TDesign checked = d;
    if (c.Construction) {
      TConstructionVehicle v;
      v.SetId(c.Id);
      v.SetConsider(true);
      d.AddConstructionVehicle(v);
    } else {
      TOtherVehicle v;
      v.SetId(c.Id);
      v.SetConsider(true);
      d.AddOtherVehicle(v);
    }
    const TAnalysisOutcome outcome = AnalyseDesign(d);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Reason, c.Reason);
    EXPECT_EQ(d.Data().Status(), DesignStatus::Review);
    EXPECT_EQ(d.Data().PipeLoadClass(), checked.Data().PipeLoadClass());
    EXPECT_EQ(d.Data().TestCrackLoad(), checked.Data().TestCrackLoad());
  }
}

TEST_F(AnalysisTest, ConstructionInputsInKeepForm) {
  TDesign d = StandardDesign(1, SupportCode::H2);
  d.Data().SetPipeLoadClass(2);
  d.Data().SetStPipeLoadClass(1);
  ApplyConstructionAdjustments(d);
  EXPECT_EQ(d.Data().StSupportType(), SupportCode::H2);
  EXPECT_EQ(d.Data().StBeddingFactor(), 2.0);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 2);  // never below the in-service class

  d.Data().SetAdjustSupportType(true);
  d.Data().SetStSupportType(SupportCode::HS2);
  d.Data().SetAdjustPipeLoadClass(true);
  d.Data().SetStPipeLoadClass(4);
  ApplyConstructionAdjustments(d);
  EXPECT_EQ(d.Data().StSupportType(), SupportCode::HS2);
  EXPECT_EQ(d.Data().StBeddingFactor(), 2.5);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 4);

  d.Data().SetSupportType(SupportCode::HS3);  // nothing stronger
  d.Data().SetBeddingFactor(4.0);
  ApplyConstructionAdjustments(d);
  EXPECT_FALSE(d.Data().AdjustSupportType());
  EXPECT_EQ(d.Data().StSupportType(), SupportCode::HS3);
  EXPECT_EQ(d.Data().StBeddingFactor(), 4.0);

  // Class 6 is not made at DN 3300: the construction class falls back to class 4.
  d.Data().SetNominalDiameter(3300);
  d.Data().SetPipeLoadClass(2);
  d.Data().SetStPipeLoadClass(5);
  ApplyConstructionAdjustments(d);
  EXPECT_EQ(d.Data().StPipeLoadClass(), 3);
}

TEST_F(AnalysisTest, CombinedFillAndLoadCapsTheImpact) {
  TDesign d = StandardDesign(1, SupportCode::H2);
  TConstructionVehicle v;
  v.SetId("EXC22T");
  v.SetConsider(true);
  d.AddConstructionVehicle(v);
  ASSERT_TRUE(AnalyseLongTermLoads(d).Ok);
  ApplyConstructionAdjustments(d);
  TLiveLoad& live = d.LiveLoad(d.NumLiveLoads() - 1);
  live.SetLcType(35);
  double tcEl = 0.0, tcCl = 0.0;
  Calc().CombinedFillAndLoad(d, d.EarthLoad(1), live, 0.5, ImpactCode::Other, 1.5, tcEl, tcCl);
  EXPECT_DOUBLE_EQ(live.Impact(), 1.1);
  Calc().CombinedFillAndLoad(d, d.EarthLoad(1), live, 0.5, ImpactCode::AsNzs3725, 0.0, tcEl, tcCl);
  EXPECT_DOUBLE_EQ(live.Impact(), 1.1);  // 1 + 0.4 - 0.075 = 1.325, capped
  // tcCl = (Wq / 1.5 + tcEl) with Wq the excavator's load at 0.5 m.
  EXPECT_NEAR(tcCl, live.TotalWq() / 1.5 + tcEl, 1e-12);
  EXPECT_NEAR(tcEl, d.EarthLoad(1).Wg() / 2.0, 1e-12);
}

// Checks that a range's limits are where the pass test changes.
void ExpectRangeEdges(TDesign& d, std::size_t vehicle, double top) {
  const TCalculator& calc = Calc();
  const double p = calc.CrackLoad(d.Data().NominalDiameter(), d.Data().StPipeLoadClass());
  TEarthLoad earth;
  TLiveLoad live;
  live.SetLcType(35 + static_cast<int>(vehicle));
  const TConstructionVehicle& v = d.ConstructionVehicle(vehicle);
  auto passes = [&](double f) {
    double tcEl = 0.0, tcCl = 0.0;
    calc.CombinedFillAndLoad(d, earth, live, f, v.Impact(), v.ImpactFactor(), tcEl, tcCl);
    return CompareAtPrecision(tcCl, p, 0.001) <= 0;
  };
  for (std::size_t r = 0; r < v.NumFillRanges(); ++r) {
    const double lower = v.FillRange(r).Lower();
    const double upper = v.FillRange(r).Upper();
    EXPECT_GE(lower, 0.15);
    EXPECT_LE(lower, upper);
    EXPECT_TRUE(passes(lower)) << "range " << r << " lower " << lower;
    EXPECT_TRUE(passes(upper - 0.001)) << "range " << r << " upper " << upper;
    if (lower > 0.15 + 1e-9) {
      EXPECT_FALSE(passes(lower - 0.001)) << "range " << r << " below " << lower;
    }
    if (upper < top - 1e-9) {
      EXPECT_FALSE(passes(upper)) << "range " << r << " at " << upper;
    }
  }
}

TEST_F(AnalysisTest, ConstructionRanges) {
  TDesign d = StandardDesign(1, SupportCode::H2);
  d.Data().SetHeightOfFill(3.0);
  d.Data().SetFillDepth(3.0);
  for (const char* id : {"QORARAM", "EXC22T", "ROLLER11T"}) {
    TConstructionVehicle v;
    v.SetId(id);
    v.SetConsider(true);
    v.SetImpact(ImpactCode::AsNzs3725);
    d.AddConstructionVehicle(v);
  }
  TVLibVehicle heavy;  // a 4000 kN point on the pipe: never acceptable
  heavy.SetId("CRUSHER");
  heavy.SetStorageType(TVLibStorageType::stUser);
  heavy.AddAxle(0.0, 4000.0).AddWheel(300.0, 300.0, 0.0);
  TVLibManager::GetInstance().AddVehicle(heavy);
  TConstructionVehicle crusher;
  crusher.SetId("CRUSHER");
  crusher.SetConsider(true);
  crusher.SetImpact(ImpactCode::AsNzs3725);
  d.AddConstructionVehicle(crusher);
  TConstructionVehicle idle;
  idle.SetId("EXC22T");
  idle.AddFillRange(1.0, 2.0);  // not considered: keeps what it had
  d.AddConstructionVehicle(idle);

  ASSERT_TRUE(AnalyseLongTermLoads(d).Ok);
  ApplyConstructionAdjustments(d);
  ASSERT_TRUE(AnalyseShortTermLoads(d, -1).Ok);
  const double top = std::min(Calc().MaximumFillForPipe(d), 3.0);

  // The rammer passes everywhere from 0.150 m to the top.
  ASSERT_EQ(d.ConstructionVehicle(0).NumFillRanges(), 1u);
  EXPECT_EQ(d.ConstructionVehicle(0).FillRange(0).Lower(), 0.15);
  EXPECT_EQ(d.ConstructionVehicle(0).FillRange(0).Upper(), top);
  EXPECT_EQ(d.ConstructionVehicle(3).NumFillRanges(), 0u);  // never
  EXPECT_EQ(d.ConstructionVehicle(4).NumFillRanges(), 1u);  // untouched
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LE(d.ConstructionVehicle(i).NumFillRanges(), 5u);
    ExpectRangeEdges(d, i, top);
  }
  EXPECT_GE(d.ConstructionVehicle(1).NumFillRanges(), 1u);
  // The roller's 315 kN drum needs cover before it may cross.
  ASSERT_GE(d.ConstructionVehicle(2).NumFillRanges(), 1u);
  EXPECT_GT(d.ConstructionVehicle(2).FillRange(d.ConstructionVehicle(2).NumFillRanges() - 1).Lower(), 0.15);
}

TEST_F(AnalysisTest, ConstructionRunWithoutInServiceRunFailsAndClearsRanges) {
  TDesign d = StandardDesign(1, SupportCode::H2);
  TConstructionVehicle v;
  v.SetId("EXC22T");
  v.SetConsider(true);
  v.AddFillRange(0.5, 1.0);
  d.AddConstructionVehicle(v);
  const TAnalysisOutcome outcome = AnalyseShortTermLoads(d, -1);
  EXPECT_FALSE(outcome.Ok);
  EXPECT_EQ(d.ConstructionVehicle(0).NumFillRanges(), 0u);
}

TEST_F(AnalysisTest, MaximumFillForEarthAlone) {
  // Class 2 (46 kN/m) on bedding factor 2: the fill at which Wg reaches 92 kN/m.
  TDesign d = StandardDesign(1, SupportCode::H2);
  d.Data().SetStPipeLoadClass(1);
  d.Data().SetStBeddingFactor(2.0);
  const double h = Calc().MaximumFillForPipe(d);
  EXPECT_NEAR(Calc().EarthLoadAt(d.Data(), h), 92.0, 0.05);
  EXPECT_GT(Calc().EarthLoadAt(d.Data(), h + 0.002), 92.0);
  EXPECT_LT(Calc().EarthLoadAt(d.Data(), h - 0.002), 92.0);
}

TEST_F(AnalysisTest, DetailsBlocks) {
  TDesign d = StandardDesign(1, SupportCode::H2);
  d.Data().SetWeightOfInternalWater(true);
  d.StandardVehicle(2).SetConsider(true);  // M1600 with its UDL
  d.StandardVehicle(2).SetPassing(true);
  d.StandardVehicle(2).SetAllowPassing(true);
  d.StandardVehicle(2).SetLaneWidth(3.2);
  d.StandardVehicle(0).SetConsider(true);  // W80 without UDL
  d.Data().PointLoad().SetConsider(true);
  d.Data().RailwayLoad().SetConsider(true);
  d.Data().RailwayLoad().SetId("M250");
  d.Data().RailwayLoad().SetDualTracks(true);
  d.Data().RailwayLoad().SetTrackSpacing(4.0);
  ASSERT_TRUE(AnalyseLongTermLoads(d).Ok);
  TCalculationDetails& report = TCalculationDetails::GetInstance();
  report.Build(d);

  ASSERT_EQ(report.Count(1, false), 1);
  EXPECT_EQ(report.Item(1, false, 1), "Working load due to water load, Ww = 8.9 kN/m");
  EXPECT_EQ(report.Item(2, false, 1), "Height of fill, H = 2.000 m");
  EXPECT_EQ(report.Item(2, false, 2), "Pipeline orientation is skew");
  EXPECT_EQ(report.Item(2, false, 4), "Trench Condition, vertical walls");
  EXPECT_EQ(report.Item(2, false, report.Count(2, false)), "Positive projection controls, adopt Wg = 64.7 kN/m");
  EXPECT_EQ(report.Item(16, true, 1), "Vehicles passing, lane width = 3.200 m");
  EXPECT_EQ(report.Item(16, true, 2), "");
  EXPECT_EQ(report.Item(16, false, 1).rfind("Wheel footprint width at top of pipe, L1 = ", 0), 0u);
  EXPECT_EQ(report.Item(4, false, 1).rfind("Footprint width at top of pipe, L1 = ", 0), 0u);
  EXPECT_EQ(report.Item(22, false, 1), "Dual tracks, track spacing = 4.000 m");
  EXPECT_EQ(report.Item(22, false, 7).rfind("S = D = 1.372 m", 0), 0u);
  EXPECT_EQ(report.Item(24, false, report.Count(24, false)).rfind("Working load due to point load, Wg = ", 0), 0u);
  // Bounds.
  EXPECT_EQ(report.Item(2, false, 0), "");
  EXPECT_EQ(report.Item(2, false, report.Count(2, false) + 1), "");
  EXPECT_EQ(report.Count(44, false), 0);
  EXPECT_EQ(report.Item(44, false, 1), "");
  EXPECT_EQ(report.Count(25, false), 0);  // no surcharge
  EXPECT_GT(report.TotalItems(), 50);
}

TEST_F(AnalysisTest, DetailsOfEveryEarthCondition) {
  const struct {
    int condition;
    const char* title;
    const char* last;
  } cases[] = {
      {2, "Trench Condition, sloping walls from base of trench", "Positive projection controls"},
      {3, "Trench Condition, sloping walls from top of pipe", "Positive projection controls"},
      {4, "Embankment Condition, positive projection", "Working load due to earth fill, Wg = "},
      {5, "Embankment Condition, negative projection", "Working load due to earth fill, Wg = "},
      {6, "Jacking Pipe", "Working load due to earth fill, Wg = "},
  };
  for (const auto& c : cases) {
    TDesign d = StandardDesign(c.condition, SupportCode::H2);
    ASSERT_TRUE(AnalyseLongTermLoads(d).Ok) << c.condition;
    TCalculationDetails& report = TCalculationDetails::GetInstance();
    report.Build(d);
    EXPECT_EQ(report.Item(2, false, 4), c.title) << c.condition;
    EXPECT_EQ(report.Item(2, false, report.Count(2, false)).rfind(c.last, 0), 0u) << c.condition;
  }
}

}  // namespace
}  // namespace tovrane
