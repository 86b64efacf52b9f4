#include <gtest/gtest.h>

#include "rules/SettingsRules.h"
#include "model/Project.h"

namespace tovrane {
namespace {

namespace F = InstallationPageField;

// The settings of a new project: drainage, rubber ring joint, trench with
// vertical walls, wet clay, H2 support, bulking factors 1.2/1.2/1.2/1.5/1.5/1.0.
TProjectSettingsData NewSettings() {
  TProject project;
  project.New();
  return project.Settings().Data();
}

TEST(SettingsRules, ANewProjectsSettingsAreKeptWhenShown) {
  TProjectSettingsData s = NewSettings();
  const TProjectSettingsData before = s;
  const TSettingsView v = SettingsStart(s);
  EXPECT_EQ(s, before);
  EXPECT_EQ(v.JointTypes.size(), 3u);
  EXPECT_EQ(v.Conditions.size(), 5u);
  EXPECT_TRUE(v.ConditionEnabled);
  EXPECT_FALSE(v.SoilDensity.Enabled);
  EXPECT_FALSE(v.SoilCohesion.Visible);
  EXPECT_EQ(v.SupportComment, "Recommended for most installations not under a roadway.");
  EXPECT_EQ(v.BulkingFactors[3].Value, 1.5);
  EXPECT_EQ(SettingsVerify(s), "");
}

TEST(SettingsRules, AJackingJointLeavesOnlyTheJackingInstallation) {
  TProjectSettingsData s = NewSettings();
  s.SetPipeApplication(PipeApplicationCode::Sewerage);
  s.SetSoilType(4);  // "other" with its own density
  s.SetSoilDensity(17.0);
  const TSettingsView v = SettingsJointTypeChanged(s, JointTypeCode::JackingPipeJoint);
  ASSERT_EQ(v.Conditions.size(), 1u);
  EXPECT_EQ(v.Conditions[0].Name, "jacking pipe");
  EXPECT_EQ(s.InstallationCondition(), ConditionCode::JackingPipe);
  EXPECT_FALSE(v.ConditionEnabled);
  EXPECT_FALSE(v.SupportVisible);
  // "other" is found by name in the jacking soils (code 8) with its table values.
  EXPECT_EQ(s.SoilType(), 8);
  EXPECT_EQ(s.SoilDensity(), 13.0);
  EXPECT_TRUE(v.SoilCohesion.Visible);
  EXPECT_EQ(v.SoilPrompt, "Coh&esion, c (kPa):");
  // The jacking soils carry no bulking factor: the spoil counts as "other" (1.0).
  EXPECT_EQ(s.BulkingFactor(4), 1.0);
  EXPECT_EQ(s.BulkingFactor(5), 1.0);
  EXPECT_EQ(SettingsVerify(s), "");

  // Back to drainage: the rubber ring joint and a trench again.
  SettingsApplicationChanged(s, PipeApplicationCode::Drainage);
  EXPECT_EQ(s.JointType(), JointTypeCode::RubberRingJoint);
  EXPECT_EQ(s.InstallationCondition(), ConditionCode::TrenchVertical);
  EXPECT_EQ(s.SoilType(), 4);
}

TEST(SettingsRules, ASoilChangeResetsItsValuesAndBulkingFactors) {
  // Soil code, density, Km, bulking factor of the overlay and backfill.
  const struct {
    int soil;
    double density, ku, factor;
  } cases[] = {{1, 20.0, 0.11, 1.5}, {2, 18.0, 0.15, 1.3}, {3, 16.0, 0.1924, 1.2}, {4, 13.0, 0.121, 1.0}};
  for (const auto& c : cases) {
    TProjectSettingsData s = NewSettings();
    s.SetSoilDensity(25.0);
    s.SetBulkingFactor(4, 2.5);
    s.SetBulkingFactor(5, 2.5);
    s.SetBulkingFactor(1, 1.7);
    const TSettingsView v = SettingsSoilTypeChanged(s, c.soil);
    EXPECT_EQ(s.SoilDensity(), c.density) << c.soil;
    EXPECT_EQ(s.SoilKu(), c.ku) << c.soil;
    EXPECT_EQ(s.BulkingFactor(4), c.factor) << c.soil;
    EXPECT_EQ(s.BulkingFactor(5), c.factor) << c.soil;
    EXPECT_EQ(s.BulkingFactor(1), 1.7) << "the bed zone is select fill, not the soil";
    EXPECT_EQ(v.SoilDensity.Enabled, c.soil == 4) << c.soil;
  }
}

TEST(SettingsRules, OkChecksTheFieldsInOrderAndNamesTheirTab) {
  TProjectSettingsData s = NewSettings();
  SettingsSoilTypeChanged(s, 4);
  s.SetSoilKu(0.5);                // out of 0.1 .. 0.2
  s.SetBulkingFactor(2, 0.5);      // out of 1 .. 10
  s.SetBulkingFactor(6, 11.0);
  EXPECT_EQ(SettingsVerify(s), F::SoilKu);
  EXPECT_EQ(SettingsTabOfField(F::SoilKu), SettingsTab::EarthLoads);
  SettingsSoilTypeChanged(s, 1);  // Km disabled again (and reset): not in the way
  EXPECT_EQ(SettingsVerify(s), SettingsField::HaunchZone);
  EXPECT_EQ(SettingsTabOfField(SettingsField::HaunchZone), SettingsTab::Other);
  s.SetBulkingFactor(2, 1.0);
  EXPECT_EQ(SettingsVerify(s), SettingsField::CompressibleMaterial);
  s.SetBulkingFactor(6, 10.0);
  EXPECT_EQ(SettingsVerify(s), "");
}

TEST(SettingsRules, DamagedCodesAreRepairedAndDamagedFactorsRefused) {
  TProjectSettingsData s = NewSettings();
  s.SetPipeApplication(0);
  s.SetPipelineOrientation(7);
  s.SetInstallationCondition(9);
  s.SetSupportType(42);
  s.SetInServiceDistribution(9);
  s.SetConstructionDistribution(-1);
  s.SetBulkingFactor(3, 0.0);
  s.SetBulkingFactor(4, 1e308);
  SettingsStart(s);
  EXPECT_EQ(s.PipeApplication(), PipeApplicationCode::Drainage);
  EXPECT_EQ(s.PipelineOrientation(), OrientationCode::Perpendicular);
  EXPECT_EQ(s.InstallationCondition(), ConditionCode::TrenchVertical);
  EXPECT_EQ(s.SupportType(), SupportCode::U);
  EXPECT_EQ(s.InServiceDistribution(), DistributionCode::DoNotDistribute);
  EXPECT_EQ(s.ConstructionDistribution(), DistributionCode::DoNotDistribute);
  // A factor out of its range is not silently replaced: OK names it.
  EXPECT_EQ(s.BulkingFactor(3), 0.0);
  EXPECT_EQ(SettingsVerify(s), SettingsField::SideZone);
  s.SetBulkingFactor(3, 1.2);
  EXPECT_EQ(SettingsVerify(s), SettingsField::OverlayZone);
}

TEST(SettingsRules, APressurePipeAlwaysHasItsPipelinePressure) {
  TProjectSettingsData s = NewSettings();
  s.GravityPipelinePressureLoad().SetConsider(false);
  s.PumpedPipelinePressureLoad().SetConsider(false);
  SettingsApplicationChanged(s, PipeApplicationCode::Pressure);
  EXPECT_TRUE(s.GravityPipelinePressureLoad().Consider());
  EXPECT_FALSE(s.PumpedPipelinePressureLoad().Consider());
  // A considered pumped pipeline is enough.
  s.GravityPipelinePressureLoad().SetConsider(false);
  s.PumpedPipelinePressureLoad().SetConsider(true);
  SettingsApplicationChanged(s, PipeApplicationCode::Pressure);
  EXPECT_FALSE(s.GravityPipelinePressureLoad().Consider());
}

}  // namespace
}  // namespace tovrane
