/*
 * Runs the project settings dialog's rules on a TProjectSettingsData record and derives what its
 * pipe, earth-load and bulking-factor controls show. Each Settings...Changed entry writes one
 * value, then runs the dependent rules in a fixed order, since later rules read what earlier ones
 * settled (joint choices depend on the application, installation choices on the joint type, soil
 * defaults on installation and soil). Every entry ends in SettingsView, which only reads the
 * record, so the returned view always matches the record. SettingsVerify rebuilds that view to
 * find the first unaccepted field on OK.
 */
#include "rules/SettingsRules.h"

#include "rules/ConstructionPageRules.h"
#include "rules/PipePageRules.h"
#include "model/DesignTypes.h"

namespace tovrane {

namespace {

namespace F = InstallationPageField;

// Packs one numeric control: its range, the current value and whether it is shown and editable.
TFieldState Field(const TRange& range, double value, bool visible, bool enabled) {
  TFieldState f;
  f.Visible = visible;
  f.Enabled = enabled;
  f.Range = range;
  f.Value = value;
  return f;
}

// Only zones 4 (overlay zone) and 5 (ordinary backfill) follow the soil. Their defaults depend on
// both the installation condition and the soil type, so this must run after the rules that settle
// those two.
void ResetSoilBulkingFactors(TProjectSettingsData& s) {
  for (int zone : {4, 5}) {
    s.SetBulkingFactor(zone, DefaultBulkingFactor(zone, s.InstallationCondition(), s.SoilType()));
  }
}

// The installation list and everything that follows from it, in the given form.
void ApplyInstallationRules(TProjectSettingsData& s, TRuleForm form) {
  // Read before the installation rule, which may replace the condition, so that the soil type rule
  // can compare against the old one.
  const int previousCondition = s.InstallationCondition();
  ApplyInstallationRule(s);
  ApplySoilTypeRule(s, previousCondition);
  ApplySoilDensityRule(s, form);
  ApplySoilKuRule(s, form);
  ApplySoilCohesionRule(s, form);
  // Only the Reset form overwrites the bulking factors. In the Keep form, values the user has
  // typed survive.
  if (form == TRuleForm::Reset) ResetSoilBulkingFactors(s);
  ApplyFoundationRule(s, form);
  ApplySettlementRatioRule(s);
  ApplyFillAsRule(s);
  ApplySupportTypeRule(s);
}

}  // namespace

// The header describes these values as 1 to 10 with two decimals; every zone uses the same range.
TRange BulkingFactorRange() { return {1.0, 10.0, 2, false}; }

// Reads the record only. Choice lists come from the current application, joint type and condition,
// so the view is correct only after the rules have made those values consistent.
TSettingsView SettingsView(const TProjectSettingsData& s) {
  TSettingsView v;
  v.Applications = ApplicationChoices();
  v.Application = s.PipeApplication();
  v.PressureNoteVisible = PressureNoteVisibleFor(s.PipeApplication());
  v.JointTypes = JointTypeChoicesFor(s.PipeApplication());
  v.JointType = s.JointType();
  v.PipePicture = PipePictureFor(s.JointType());
  v.Orientation = s.PipelineOrientation();
  v.OrientationPicture = OrientationPictureFor(s.PipelineOrientation());

  const int condition = s.InstallationCondition();
  v.Conditions = InstallationChoicesFor(s.JointType());
  v.Condition = condition;
  // Jacking pipe joints fix the installation condition, so the list is greyed out.
  v.ConditionEnabled = s.JointType() != JointTypeCode::JackingPipeJoint;
  v.Soils = SoilChoicesFor(condition);
  v.SoilType = s.SoilType();
  // Density and Km are always shown but editable only for the "other" soil; a listed soil supplies
  // its own values.
  const bool other = IsOtherSoil(condition, s.SoilType());
  v.SoilDensity = Field(SoilDensityRange(), s.SoilDensity(), true, other);
  v.SoilKu = Field(SoilKuRange(), s.SoilKu(), true, other);
  // Cohesion is shown only for the jacking pipe condition, and it is editable whenever it is
  // shown.
  v.SoilCohesion = Field(SoilCohesionRange(), s.SoilCohesion(), condition == ConditionCode::JackingPipe, true);
  v.SoilPrompt = SoilPromptFor(condition);
  v.SoilPromptVisible = !v.SoilPrompt.empty();
  v.FoundationVisible = condition == ConditionCode::NegativeProjection;
  v.Foundations = FoundationChoices();
  v.FoundationType = s.FoundationType();
  v.SoilComment = SoilCommentFor(condition, s.SettlementRatio());
  v.SoilCommentVisible = !v.SoilComment.empty();
  v.FillAsChoices = FillAsChoices();
  v.FillAs = s.FillAs();
  v.SupportVisible = condition != ConditionCode::JackingPipe;
  v.Supports = SupportChoices();
  v.SupportType = s.SupportType();
  v.SupportComment = SupportCommentFor(s.SupportType(), condition);
  v.CompactionNoteVisible = CompactionNoteVisibleFor(s.SupportType(), condition);
  v.ClsmLinkVisible = ClsmLinkVisibleFor(s.SupportType(), condition);
  // The dialog has one help topic for all its controls.
  v.SoilHelpTopic = ProjectSettingsHelpTopic;

  // Zone z fills slot z - 1. at() throws if a zone lies outside 1 .. NumQuantityZones.
  for (const TBulkingFactorField& field : BulkingFactorFields) {
    v.BulkingFactors.at(static_cast<std::size_t>(field.Zone - 1)) =
        Field(BulkingFactorRange(), s.BulkingFactor(field.Zone), true, true);
  }
  return v;
}

TSettingsView SettingsStart(TProjectSettingsData& s) {
  // The order matters: the application limits the joint types, which limit the installations, so
  // each rule sees values already fixed by the one before it. The Keep form keeps stored values
  // where the rules allow them.
  ApplyApplicationRule(s);
  ApplyJointTypeRule(s, TRuleForm::Keep);
  ApplyOrientationRule(s);
  ApplyInstallationRules(s, TRuleForm::Keep);
  ApplyPressureLoadRule(s);
  ApplyDistributionRules(s);
  // A bulking factor out of its range stays as it is, shown red: OK refuses it.
  return SettingsView(s);
}

// The application rule runs first, so the pressure load and the joint type list both follow the
// new application. The joint type and everything from the installation on are then reset.
TSettingsView SettingsApplicationChanged(TProjectSettingsData& s, int application) {
  s.SetPipeApplication(application);
  ApplyApplicationRule(s);
  ApplyPressureLoadRule(s);
  ApplyJointTypeRule(s, TRuleForm::Reset);
  ApplyInstallationRules(s, TRuleForm::Reset);
  return SettingsView(s);
}

TSettingsView SettingsJointTypeChanged(TProjectSettingsData& s, int jointType) {
  s.SetJointType(jointType);
  // Keep form here, so the joint type just chosen stays; only the installation chain is reset to
  // its defaults.
  ApplyJointTypeRule(s, TRuleForm::Keep);
  ApplyInstallationRules(s, TRuleForm::Reset);
  return SettingsView(s);
}

TSettingsView SettingsOrientationChanged(TProjectSettingsData& s, int orientation) {
  s.SetPipelineOrientation(orientation);
  // Only the orientation rule depends on the orientation, so no other rule reruns.
  ApplyOrientationRule(s);
  return SettingsView(s);
}

// Unlike the full installation chain, this leaves density, Km, cohesion, fill and support as they
// are. Only the soil type (given the old condition), the foundation and the settlement ratio
// follow the new condition.
TSettingsView SettingsConditionChanged(TProjectSettingsData& s, int installationCondition) {
  const int previousCondition = s.InstallationCondition();
  s.SetInstallationCondition(installationCondition);
  ApplyInstallationRule(s);
  ApplySoilTypeRule(s, previousCondition);
  ApplyFoundationRule(s, TRuleForm::Keep);
  ApplySettlementRatioRule(s);
  return SettingsView(s);
}

TSettingsView SettingsSoilTypeChanged(TProjectSettingsData& s, int soilType) {
  // The soil's own density, Km, cohesion and zone 4 and 5 bulking factors replace whatever was
  // typed.
  s.SetSoilType(soilType);
  ApplySoilDensityRule(s, TRuleForm::Reset);
  ApplySoilKuRule(s, TRuleForm::Reset);
  ApplySoilCohesionRule(s, TRuleForm::Reset);
  ResetSoilBulkingFactors(s);
  return SettingsView(s);
}

TSettingsView SettingsSoilDensityChanged(TProjectSettingsData& s, double density) {
  // Stored unchecked; an out-of-range value shows as unaccepted in the view and is caught by
  // SettingsVerify.
  s.SetSoilDensity(density);
  return SettingsView(s);
}

TSettingsView SettingsSoilKuChanged(TProjectSettingsData& s, double ku) {
  s.SetSoilKu(ku);
  return SettingsView(s);
}

TSettingsView SettingsSoilCohesionChanged(TProjectSettingsData& s, double cohesion) {
  s.SetSoilCohesion(cohesion);
  return SettingsView(s);
}

TSettingsView SettingsFoundationTypeChanged(TProjectSettingsData& s, int foundationType) {
  s.SetFoundationType(foundationType);
  ApplyFoundationRule(s, TRuleForm::Keep);
  ApplySettlementRatioRule(s);
  return SettingsView(s);
}

TSettingsView SettingsFillAsChanged(TProjectSettingsData& s, int fillAs) {
  s.SetFillAs(fillAs);
  ApplyFillAsRule(s);
  return SettingsView(s);
}

TSettingsView SettingsSupportTypeChanged(TProjectSettingsData& s, int supportType) {
  s.SetSupportType(supportType);
  ApplySupportTypeRule(s);
  return SettingsView(s);
}

TSettingsView SettingsBulkingFactorChanged(TProjectSettingsData& s, int zone, double factor) {
  // The zone goes to the record unchecked, but SettingsView later indexes by zone with at(), so it
  // must lie within 1 .. NumQuantityZones.
  s.SetBulkingFactor(zone, factor);
  return SettingsView(s);
}

// Reuses the construction page's rows, but the settings carry no fill values, so each row's fill
// ranges are emptied.
TSettingsConstructionView SettingsConstructionView(const TProjectSettings& settings) {
  TSettingsConstructionView v;
  v.ConstructionLoads = ConstructionLoadRows(settings);
  for (TLoadRow& row : v.ConstructionLoads) row.FillRanges.clear();
  v.AddEnabled = ConstructionAddEnabled(settings);
  v.RemoveEnabled = ConstructionRemoveEnabled(settings);
  v.ConstructionDistribution = settings.Data().ConstructionDistribution();
  v.DistributionHelpVisible = v.ConstructionDistribution == DistributionCode::Distribute;
  return v;
}

// Builds a fresh view so that acceptance reflects the current visibility and enablement. The
// checks run in tab order: the three soil fields, then zones 1 to 6. The first failure's key is
// returned, and an empty string means every field passed.
std::string SettingsVerify(const TProjectSettingsData& s) {
  const TSettingsView v = SettingsView(s);
  const std::pair<const char*, const TFieldState*> soil[] = {
      {F::SoilDensity, &v.SoilDensity}, {F::SoilKu, &v.SoilKu}, {F::SoilCohesion, &v.SoilCohesion}};
  for (const auto& [key, field] : soil) {
    if (!field->Accepted()) return key;
  }
  for (const TBulkingFactorField& field : BulkingFactorFields) {
    if (!v.BulkingFactors.at(static_cast<std::size_t>(field.Zone - 1)).Accepted()) return field.Key;
  }
  return {};
}

int SettingsTabOfField(const std::string& key) {
  // Only the three soil keys map to the earth-load tab. Any other key, the bulking factor keys
  // included, goes to the last tab.
  for (const char* soil : {F::SoilDensity, F::SoilKu, F::SoilCohesion}) {
    if (key == soil) return SettingsTab::EarthLoads;
  }
  return SettingsTab::Other;
}

}  // namespace tovrane
