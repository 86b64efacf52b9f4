/*
 * Implements the rules of the load property dialogs as plain functions over the dialog's copy of a
 * load. The show handlers replace codes or values outside their lists or ranges. The change
 * handlers write a value and rerun the rule that depends on it, returning the field range the
 * dialog should now use. The OK checks go through FirstInvalid. The pressure dialog keeps entry
 * values in TPressureDialog that the Enter functions record; the Exit functions compare against
 * them at 0.1 precision, build the prompt from CheckTestPressure and apply its answer.
 * ShowPressureDialog records both entry values so an Exit has a baseline from the start.
 */
#include "rules/LoadDialogRules.h"

#include <cctype>
#include <initializer_list>

#include "model/DesignTypes.h"
#include "model/InstallationGeometry.h"
#include "model/Project.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

// The first of (field, value, enabled) whose value lies outside its range.
struct TFieldCheck {
  const TLoadField& Field;
  double Value;
  TRange Range;
  // A disabled field is skipped entirely, so its value never blocks OK whatever it holds.
  bool Enabled = true;
};

// Checks run in list order and the first failing enabled one wins, so the order of a braced list
// decides which field the dialog focuses; an empty list or all-valid fields give nullopt.
std::optional<std::string> FirstInvalid(std::initializer_list<TFieldCheck> checks) {
  for (const TFieldCheck& c : checks) {
    if (c.Enabled && !c.Range.Contains(c.Value)) {
      return std::string(c.Field.Key);
    }
  }
  return std::nullopt;
}

double DefaultSleeperLength(int sleeperType) {
  const TSleeperTypeInfo* type = ByCode(SleeperTypes, sleeperType);
  // An unknown sleeper type falls back to the standard gauge entry, found by position because
  // codes count from 1 in table order.
  return type != nullptr ? type->Length : SleeperTypes[SleeperTypeCode::StandardGauge - 1].Length;
}

// What the test pressure check of a load works with: m the minimum test
// pressure of its working pressure, r the recommended maximum of the
// diameter and w the working pressure that r allows.
struct TPressureCheck {
  double Minimum = 0.0;
  double Recommended = 0.0;
  double Working = 0.0;
  bool Applies = false;     // the test pressure exceeds r
  bool HasChoices = false;  // the user may adopt r
  bool AdoptSetsWorking = false;
};

// Every comparison here is made at 0.1 precision, so values that differ only below one decimal
// count as equal.
TPressureCheck CheckTestPressure(int pipelineType, const TInternalPressureLoad& load, int nominalDiameter) {
  const TInstallationGeometry& g = InstallationGeometry();
  TPressureCheck c;
  c.Minimum = g.MinimumTestPressure(TPipelineType{pipelineType}, TDynamicEffects{load.DynamicEffects()},
                                    load.WorkingPressure());
  c.Recommended = g.RecommendedTestPressure(nominalDiameter);
  // Applies only when the test pressure is strictly above the recommended maximum; equal at one
  // decimal means no prompt.
  c.Applies = CompareAtPrecision(load.TestPressure(), c.Recommended, 0.1) > 0;
  // When the recommended maximum lies above the minimum test pressure, adopting it also moves the
  // working pressure to the one it allows, and that is offered only if the result reaches
  // MinimumWorkingPressure (75 kPa).
  if (CompareAtPrecision(c.Recommended, c.Minimum, 0.1) > 0) {
    c.Working = g.WorkingPressure(TPipelineType{pipelineType}, TDynamicEffects{load.DynamicEffects()}, c.Recommended);
    c.HasChoices = c.Working >= MinimumWorkingPressure;
    c.AdoptSetsWorking = true;
  } else {
    // Here the recommended maximum is at or below the minimum, so adopting it leaves the working
    // pressure alone, Working stays 0 and choices are always offered.
    c.HasChoices = true;
  }
  return c;
}

// The prompt is shown only while both pressures lie in their ranges, so an invalid edit is left
// for the OK check to report.
bool BothPressuresValid(const TPressureDialog& d) {
  return WorkingPressureRange().Contains(d.Load.WorkingPressure()) &&
         TestPressureRange(d.PipelineType, d.Load).Contains(d.Load.TestPressure());
}

std::optional<TRecommendedPrompt> DialogPrompt(const TPressureDialog& d) {
  if (!BothPressuresValid(d)) {
    return std::nullopt;
  }
  return TestPressurePrompt(d.PipelineType, d.Load, d.NominalDiameter);
}

// The dialog's answer to the test pressure prompt: 2 adopts the recommended
// maximum, 0 of a prompt with choices restores the test pressure on entry.
void AnswerDialogPrompt(TPressureDialog& d, int result) {
  // The prompt condition is rechecked, so an answer with no prompt pending changes nothing. Unlike
  // AdoptRecommendedTestPressure, this never writes the working pressure; WorkingPressureExit does
  // that itself.
  if (!DialogPrompt(d)) {
    return;
  }
  const TPressureCheck c = CheckTestPressure(d.PipelineType, d.Load, d.NominalDiameter);
  if (!c.HasChoices) {
    return;
  }
  // Result 1, and any value other than 0 or 2, keeps the test pressure as typed.
  if (result == 2) {
    d.Load.SetTestPressure(c.Recommended);
  } else if (result == 0) {
    d.Load.SetTestPressure(d.OriginalTestPressure);
  }
}

}  // namespace

// --- Passing -----------------------------------------------------------------

bool HasPassingProperties(const std::string& id) {
  return StartsWith(id, "T44") || id == "HN" || StartsWith(id, "S1600") || StartsWith(id, "M1600");
}

std::string PassingDialogCaption(const TStandardVehicle& vehicle) {
  return StrFormat("%s Vehicle Properties", vehicle.Id().c_str());
}

// The third value matches the decimals the header gives for TestPressureRange (1 there), here 3
// for lane width in metres.
TRange LaneWidthRange() { return {2.5, 10.0, 3}; }

bool LaneWidthEnabled(const TStandardVehicle& vehicle) { return vehicle.Passing(); }

std::optional<std::string> PassingOkCheck(const TStandardVehicle& vehicle) {
  // The lane width is validated only while the vehicle is passing, as LaneWidthEnabled decides.
  return FirstInvalid({{LaneWidthField, vehicle.LaneWidth(), LaneWidthRange(), LaneWidthEnabled(vehicle)}});
}

// --- Railway load ------------------------------------------------------------

std::vector<TChoice> RailwayLoadChoices(const TProject& project) {
  std::vector<TChoice> choices;
  // Choice codes run 1 .. NumRailwayVehicles, the same codes RailwayVehicle takes.
  for (int code = 1; code <= static_cast<int>(NumRailwayVehicles); ++code) {
    choices.push_back({code, project.RailwayVehicle(code).Id()});
  }
  return choices;
}

int RailwayLoadCode(const TRailwayVehicle& load, const TProject& project) {
  const int code = project.RailwayVehicleIndex(load.Id());
  // Any index from the project that is not positive is reported as 0, meaning no choice is
  // selected.
  return code > 0 ? code : 0;
}

void RailwayLoadChange(TRailwayVehicle& load, int code, const TProject& project) {
  // A code outside the table leaves the load untouched. A valid one copies only the id and
  // description, so the sleeper and track settings survive a change of vehicle.
  if (code < 1 || code > static_cast<int>(NumRailwayVehicles)) {
    return;
  }
  const TRailwayVehicle& entry = project.RailwayVehicle(code);
  load.SetId(entry.Id());
  load.SetDescription(entry.Description());
}

std::vector<TChoice> SleeperTypeChoices() {
  std::vector<TChoice> choices;
  int code = 1;
  // Codes are assigned from 1 in table order, the same position DefaultSleeperLength uses for its
  // fallback.
  for (const TSleeperTypeInfo& type : SleeperTypes) {
    choices.push_back({code++, type.Name});
  }
  return choices;
}

TRange SleeperLengthRange() { return {1.0, 15.0, 3}; }

void SleeperLengthRule(TRailwayVehicle& load, TRuleForm form) {
  // Keep form replaces only a length outside 1 .. 15 m; reset form replaces any length, even a
  // valid one.
  if (form == TRuleForm::Reset || !SleeperLengthRange().Contains(load.SleeperLength())) {
    load.SetSleeperLength(DefaultSleeperLength(load.SleeperType()));
  }
}

std::optional<TRange> TrackSpacingRange(const TRailwayVehicle& load) {
  // Without a valid sleeper length there is no lower bound for the spacing, hence nullopt.
  if (!SleeperLengthRange().Contains(load.SleeperLength())) {
    return std::nullopt;
  }
  // For example, a 2.5 m sleeper gives a track spacing range of 2.5 .. 12 m.
  return TRange{load.SleeperLength(), MaximumTrackSpacing, 3};
}

std::optional<TRange> TrackSpacingRule(TRailwayVehicle& load) {
  const std::optional<TRange> range = TrackSpacingRange(load);
  // With a 2.5 m sleeper, a spacing of 1.8 m or of 13 m both become 2.5 m; a spacing above 12 m is
  // not clamped to 12. With no range, the spacing is left as it is.
  if (range && !range->Contains(load.TrackSpacing())) {
    load.SetTrackSpacing(load.SleeperLength());
  }
  return range;
}

bool TrackSpacingEnabled(const TRailwayVehicle& load) { return load.DualTracks(); }

std::optional<TRange> SleeperTypeChange(TRailwayVehicle& load, int sleeperType) {
  load.SetSleeperType(sleeperType);
  // Changing the sleeper type always replaces the length with the new type's default, discarding a
  // valid length the user typed.
  SleeperLengthRule(load, TRuleForm::Reset);
  return TrackSpacingRule(load);
}

std::optional<TRange> SleeperLengthChange(TRailwayVehicle& load, double sleeperLength) {
  load.SetSleeperLength(sleeperLength);
  return TrackSpacingRule(load);
}

std::optional<TRange> DualTracksClick(TRailwayVehicle& load, bool dualTracks) {
  load.SetDualTracks(dualTracks);
  return TrackSpacingRule(load);
}

std::optional<TRange> ShowRailwayDialog(TRailwayVehicle& load) {
  // A sleeper type outside the list (a damaged file) is read as standard gauge.
  if (load.SleeperType() < SleeperTypeCode::NarrowGauge || load.SleeperType() > SleeperTypeCode::Other) {
    load.SetSleeperType(SleeperTypeCode::StandardGauge);
  }
  // Keep form here preserves a stored valid length; only a damaged one is replaced.
  SleeperLengthRule(load, TRuleForm::Keep);
  return TrackSpacingRule(load);
}

std::optional<std::string> RailwayOkCheck(const TRailwayVehicle& load) {
  // While the sleeper length is invalid it is named first.
  const TRange spacing = TrackSpacingRange(load).value_or(TRange{});
  return FirstInvalid({{SleeperLengthField, load.SleeperLength(), SleeperLengthRange()},
                       {TrackSpacingField, load.TrackSpacing(), spacing, TrackSpacingEnabled(load)}});
}

// --- Flexible pavement ---------------------------------------------------------

std::vector<TChoice> PavementTypeChoices() {
  std::vector<TChoice> choices;
  int code = 1;
  for (const TPavementTypeInfo& type : PavementTypes) {
    choices.push_back({code++, type.Name});
  }
  return choices;
}

// Writing back the shown type turns an unknown type into 1 but leaves the density and thickness as
// stored.
void ShowPavementDialog(TFlexiblePavementLoad& load) { load.SetPavementType(PavementTypeShown(load)); }

void ShowSurchargeDialog(TUniformSurchargeLoad& load) {
  if (load.ApplyAs() != 1 && load.ApplyAs() != 2) {
    load.SetApplyAs(2);  // shown as a direct load
  }
}

int PavementTypeShown(const TFlexiblePavementLoad& load) {
  // An unknown type is shown as the first entry, code 1.
  return ByCode(PavementTypes, load.PavementType()) != nullptr ? load.PavementType() : 1;
}

void PavementTypeChange(TFlexiblePavementLoad& load, int pavementType) {
  const TPavementTypeInfo* type = ByCode(PavementTypes, pavementType);
  // An unknown type code is ignored, keeping the current type, density and thickness.
  if (type == nullptr) {
    return;
  }
  load.SetPavementType(pavementType);
  load.SetDensity(type->Density);
  load.SetThickness(type->Thickness);
}

// Density takes whole numbers only (0 decimals).
TRange DensityRange() { return {15.0, 30.0, 0}; }
TRange ThicknessRange() { return {0.0, 5.0, 3}; }

std::optional<std::string> PavementOkCheck(const TFlexiblePavementLoad& load) {
  return FirstInvalid({{DensityField, load.Density(), DensityRange()},
                       {ThicknessField, load.Thickness(), ThicknessRange()}});
}

// --- Point load ----------------------------------------------------------------

std::vector<TChoice> TreatAsChoices() { return {{TreatAsCode::DeadLoad, "&Dead load"}, {TreatAsCode::LiveLoad, "&Live load"}}; }

TRange DimensionRange() { return {0.0, 99999.0, 0}; }
TRange LoadOnContactAreaRange() { return {0.0, 999.0, 0}; }
TRange ImpactFactorRange() { return {0.1, 5.0, 2}; }

bool ImpactFactorEnabled(const TPointLoad& load) { return load.TreatAs() == TreatAsCode::LiveLoad; }

void ShowPointLoadDialog(TPointLoad& load) {
  if (load.TreatAs() != 1 && load.TreatAs() != 2) {
    load.SetTreatAs(2);  // shown as a live load
  }
  // The impact factor is repaired even for a dead load, where its edit is disabled.
  if (!ImpactFactorRange().Contains(load.ImpactFactor())) {
    load.SetImpactFactor(1.0);
  }
}

void TreatAsChange(TPointLoad& load, int treatAs) {
  // The code is written without validation, and the impact factor resets to 1.0 even when the same
  // treatment is chosen again.
  load.SetTreatAs(treatAs);
  load.SetImpactFactor(1.0);
}

std::optional<std::string> PointLoadOkCheck(const TPointLoad& load) {
  // Fields are checked in dialog order: A, B, the contact-area load, then the impact factor, which
  // counts only for a live load.
  return FirstInvalid({{DimensionAField, load.DimensionA(), DimensionRange()},
                       {DimensionBField, load.DimensionB(), DimensionRange()},
                       {LoadOnContactAreaField, load.LoadOnContactArea(), LoadOnContactAreaRange()},
                       {ImpactFactorField, load.ImpactFactor(), ImpactFactorRange(), ImpactFactorEnabled(load)}});
}

// --- Uniform surcharge -----------------------------------------------------------

std::vector<TChoice> ApplyAsChoices() {
  return {{ApplyAsCode::ExtraHeightOfFill, "&Extra height of fill"}, {ApplyAsCode::DirectLoad, "&Direct load"}};
}

TRange SurchargePressureRange() { return {1.0, 999.0, 0}; }

std::optional<std::string> SurchargeOkCheck(const TUniformSurchargeLoad& load) {
  return FirstInvalid({{SurchargePressureField, load.SurchargePressure(), SurchargePressureRange()}});
}

// --- Internal pressure -------------------------------------------------------------

std::string PipelineTypeName(int pipelineType) {
  switch (pipelineType) {
    case PipelineTypeCode::Gravity:
      return "Gravity";
    case PipelineTypeCode::Pumped:
      return "Pumped";
    default:
      // An unknown code yields an empty name, so the captions built from it begin with just a
      // space.
      return "";
  }
}

std::string LowerCasePipelineTypeName(int pipelineType) {
  std::string name = PipelineTypeName(pipelineType);
  for (char& ch : name) {
    // The cast to unsigned char keeps std::tolower defined for characters outside the basic range.
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return name;
}

std::string PressureDialogCaption(int pipelineType) {
  return StrFormat("%s Pipeline Pressure Load Properties", PipelineTypeName(pipelineType).c_str());
}

std::string WorkingPressureGroupCaption(int pipelineType) {
  return StrFormat(" %s pipeline working pressure ", PipelineTypeName(pipelineType).c_str());
}

std::vector<TChoice> DynamicEffectsChoices() {
  return {{DynamicEffectsCode::Excluded, "Pw &excludes dynamic effects"},
          {DynamicEffectsCode::Included, "Pw &includes dynamic effects"}};
}

TRange WorkingPressureRange() { return {MinimumWorkingPressure, 1000.0, 1}; }

// Both bounds follow the working pressure and the minimum also follows the dynamic effects, so
// changing either moves this range.
TRange TestPressureRange(int pipelineType, const TInternalPressureLoad& load) {
  const TInstallationGeometry& g = InstallationGeometry();
  return {g.MinimumTestPressure(TPipelineType{pipelineType}, TDynamicEffects{load.DynamicEffects()},
                                load.WorkingPressure()),
          g.MaximumTestPressure(load.WorkingPressure()), 1};
}

std::optional<TRecommendedPrompt> TestPressurePrompt(int pipelineType, const TInternalPressureLoad& load,
                                                     int nominalDiameter) {
  const TPressureCheck c = CheckTestPressure(pipelineType, load, nominalDiameter);
  if (!c.Applies) {
    return std::nullopt;
  }
  const std::string pipeline = StrFormat("%s pipeline", LowerCasePipelineTypeName(pipelineType).c_str());
  // The message is built in three steps, each appending one sentence fragment to the previous
  // text.
  std::string message = StrFormat("The %s test pressure (%.1f kPa) may exceed the maximum capacity",
                                  pipeline.c_str(), load.TestPressure());
  message = StrFormat("%s which can be supplied. It is recommended that you contact your", message.c_str());
  message = StrFormat("%s local QORA member company to confirm availability.", message.c_str());
  TRecommendedPrompt prompt;
  prompt.Message = message;
  prompt.Recommended = c.Recommended;
  prompt.HelpTopic = TestPressureHelpTopic;
  // With no choices the prompt carries no choice texts; WorkingPressureExit relies on that empty
  // KeepChoice to tell the two kinds apart.
  if (!c.HasChoices) {
    prompt.Preselected = 0;
    return prompt;
  }
  prompt.KeepChoice = StrFormat("A&vailability confirmed, adopt test pressure of %.1f kPa.", load.TestPressure());
  prompt.AdoptChoice = StrFormat("&Adopt maximum recommended test pressure of %.1f kPa.", c.Recommended);
  // When adopting would also move the working pressure, keeping (1) is preselected; otherwise
  // adopting (2) is preselected.
  prompt.Preselected = c.AdoptSetsWorking ? 1 : 2;
  return prompt;
}

void AdoptRecommendedTestPressure(int pipelineType, TInternalPressureLoad& load, int nominalDiameter, int result) {
  // Only answer 2 acts, and only while a prompt would actually be shown for the current values.
  if (result != 2 || !TestPressurePrompt(pipelineType, load, nominalDiameter)) {
    return;
  }
  const TPressureCheck c = CheckTestPressure(pipelineType, load, nominalDiameter);
  if (!c.HasChoices) {
    return;
  }
  load.SetTestPressure(c.Recommended);
  // The working pressure moves only in the branch where the recommended maximum lies above the
  // minimum test pressure.
  if (c.AdoptSetsWorking) {
    load.SetWorkingPressure(c.Working);
  }
}

TRange TestPressureRule(TPressureDialog& dialog, TRuleForm form) {
  const TRange range = TestPressureRange(dialog.PipelineType, dialog.Load);
  if (form == TRuleForm::Reset || !range.Contains(dialog.Load.TestPressure())) {
    // For example, if the range is 150 .. 300 kPa, a test pressure of 320 kPa becomes 150 kPa, and
    // in reset form so does a valid 200 kPa.
    dialog.Load.SetTestPressure(range.Minimum);
  }
  return range;
}

TRange ShowPressureDialog(TPressureDialog& dialog) {
  if (dialog.Load.DynamicEffects() != 1 && dialog.Load.DynamicEffects() != 2) {
    dialog.Load.SetDynamicEffects(1);  // shown as excluding dynamic effects, as the minimum is worked out
  }
  // The rule runs before the entry values are recorded, so the baseline is the repaired test
  // pressure rather than the stored one.
  const TRange range = TestPressureRule(dialog, TRuleForm::Keep);
  WorkingPressureEnter(dialog);
  return range;
}

TRange DynamicEffectsChange(TPressureDialog& dialog, int dynamicEffects) {
  dialog.Load.SetDynamicEffects(dynamicEffects);
  // Reset form: switching the choice always drops the test pressure to the new minimum.
  return TestPressureRule(dialog, TRuleForm::Reset);
}

TRange WorkingPressureChange(TPressureDialog& dialog, double workingPressure) {
  dialog.Load.SetWorkingPressure(workingPressure);
  // Every working pressure edit likewise drops the test pressure to the minimum of the new working
  // pressure.
  return TestPressureRule(dialog, TRuleForm::Reset);
}

void WorkingPressureEnter(TPressureDialog& dialog) {
  dialog.OriginalWorkingPressure = dialog.Load.WorkingPressure();
  dialog.OriginalTestPressure = dialog.Load.TestPressure();
}

void TestPressureEnter(TPressureDialog& dialog) { dialog.OriginalTestPressure = dialog.Load.TestPressure(); }

std::optional<TRecommendedPrompt> TestPressureExitPrompt(const TPressureDialog& dialog) {
  // An edit left unchanged at one decimal raises no prompt.
  if (CompareAtPrecision(dialog.Load.TestPressure(), dialog.OriginalTestPressure, 0.1) == 0) {
    return std::nullopt;
  }
  return DialogPrompt(dialog);
}

bool TestPressureExit(TPressureDialog& dialog, int result) {
  const double before = dialog.Load.TestPressure();
  // The answer is applied only if a prompt was due; the entry value is then re-recorded either
  // way, so the next exit compares against the value now shown.
  if (TestPressureExitPrompt(dialog)) {
    AnswerDialogPrompt(dialog, result);
  }
  dialog.OriginalTestPressure = dialog.Load.TestPressure();
  // True after an adopt (2) or a restore (0) that moved the value, telling the dialog to rewrite
  // the edit.
  return CompareAtPrecision(dialog.Load.TestPressure(), before, 0.1) != 0;
}

std::optional<TRecommendedPrompt> WorkingPressureExitPrompt(const TPressureDialog& dialog) {
  if (CompareAtPrecision(dialog.Load.WorkingPressure(), dialog.OriginalWorkingPressure, 0.1) == 0) {
    return std::nullopt;
  }
  return DialogPrompt(dialog);
}

bool WorkingPressureExit(TPressureDialog& dialog, int result) {
  const double before = dialog.Load.WorkingPressure();
  if (const auto prompt = WorkingPressureExitPrompt(dialog)) {
    // Only a prompt with choices can be cancelled. A no-choice prompt takes the else branch, where
    // AnswerDialogPrompt returns without changing anything.
    if (result == 0 && !prompt->KeepChoice.empty()) {
      // Cancel undoes the edit: the pair as it was when the edit was entered.
      dialog.Load.SetWorkingPressure(dialog.OriginalWorkingPressure);
      dialog.Load.SetTestPressure(dialog.OriginalTestPressure);
    } else {
      const double test = dialog.Load.TestPressure();
      AnswerDialogPrompt(dialog, result);
      // When the answer moved the test pressure, the working pressure is recomputed from it. The
      // keep-form rule then pulls the test pressure back into the range of that new working
      // pressure.
      if (CompareAtPrecision(dialog.Load.TestPressure(), test, 0.1) != 0) {
        dialog.Load.SetWorkingPressure(InstallationGeometry().WorkingPressure(
            TPipelineType{dialog.PipelineType}, TDynamicEffects{dialog.Load.DynamicEffects()},
            dialog.Load.TestPressure()));
        TestPressureRule(dialog, TRuleForm::Keep);
      }
    }
  }
  // Both entry values are re-recorded, so a later Cancel restores the pair as it stands after this
  // exit.
  WorkingPressureEnter(dialog);
  return CompareAtPrecision(dialog.Load.WorkingPressure(), before, 0.1) != 0;
}

std::optional<std::string> PressureOkCheck(const TPressureDialog& dialog) {
  // The working pressure is checked first, because the test pressure range is derived from it.
  return FirstInvalid({{WorkingPressureField, dialog.Load.WorkingPressure(), WorkingPressureRange()},
                       {TestPressureField, dialog.Load.TestPressure(),
                        TestPressureRange(dialog.PipelineType, dialog.Load)}});
}

}  // namespace tovrane
