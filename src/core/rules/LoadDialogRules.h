// The rules of the six load property dialogs (a standard vehicle's passing
// lane, the railway load, the flexible pavement, the point load, the uniform
// surcharge and the internal pressure of a gravity or pumped pipeline),
// without a window. Each dialog edits its own copy of one load record; the
// functions here take that copy, write what a control changes and say what
// the dialog shows. The OK checks return the key of the first enabled field
// whose value lies outside its range (the dialog focuses that field and stays
// open), or nothing when the dialog may close.
//
// The test pressure check of pressure pipes is shared with the in-service
// loads page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/DesignRules.h"
#include "model/InstallationGeometry.h"
#include "model/LoadInputs.h"

namespace tovrane {

class TProject;

// A numeric field of a dialog: its key in the dialog's field dictionary and
// the caption of its edit.
struct TLoadField {
  const char* Key;
  const char* Caption;
};

// ---------------------------------------------------------------------------
// Passing lane of a standard vehicle

inline constexpr TLoadField LaneWidthField = {"Lane Width", "&Lane width (m):"};

// Whether a standard vehicle has a passing lane to edit: ids starting with
// "T44", "S1600" or "M1600", and "HN" (case-sensitive).
bool HasPassingProperties(const std::string& id);
// "%s Vehicle Properties" of the vehicle's id.
std::string PassingDialogCaption(const TStandardVehicle& vehicle);
TRange LaneWidthRange();
// The lane width label and edit are enabled only while the vehicle is passing.
bool LaneWidthEnabled(const TStandardVehicle& vehicle);
std::optional<std::string> PassingOkCheck(const TStandardVehicle& vehicle);

// ---------------------------------------------------------------------------
// Railway load

inline constexpr const char* RailwayDialogCaption = "Railway Load Properties";
inline constexpr TLoadField SleeperLengthField = {"Sleeper Length", "S&leeper length (m):"};
inline constexpr TLoadField TrackSpacingField = {"Track Spacing", "&Track spacing (m):"};
inline constexpr double MaximumTrackSpacing = 12.0;  // m

// Codes 1-4 of the project's railway loads ("300LA", "M220", "M250", "M270").
std::vector<TChoice> RailwayLoadChoices(const TProject& project);
// The code of the load's id among those choices, or 0 when it is none of them.
int RailwayLoadCode(const TRailwayVehicle& load, const TProject& project);
// Choosing a railway load copies the id and description of that table entry.
void RailwayLoadChange(TRailwayVehicle& load, int code, const TProject& project);

std::vector<TChoice> SleeperTypeChoices();
TRange SleeperLengthRange();
// Sleeper length in keep form (when shown: a length outside 1 .. 15 m becomes
// the sleeper type's default) or reset form (always the default).
void SleeperLengthRule(TRailwayVehicle& load, TRuleForm form);
// Track spacing rule: while the sleeper length is valid, a track spacing below
// the sleeper length or above 12 m becomes the sleeper length, and the field's
// new range is returned (sleeper length .. 12 m); while the sleeper length is
// invalid nothing changes and the field keeps its range (nullopt).
std::optional<TRange> TrackSpacingRule(TRailwayVehicle& load);
// The track spacing's range (sleeper length .. 12 m), nothing while the
// sleeper length is invalid.
std::optional<TRange> TrackSpacingRange(const TRailwayVehicle& load);
// The track spacing label and edit are enabled only with dual tracks.
bool TrackSpacingEnabled(const TRailwayVehicle& load);

// The change handlers: each writes its value and runs the track spacing rule,
// whose result they return.
std::optional<TRange> SleeperTypeChange(TRailwayVehicle& load, int sleeperType);
std::optional<TRange> SleeperLengthChange(TRailwayVehicle& load, double sleeperLength);
std::optional<TRange> DualTracksClick(TRailwayVehicle& load, bool dualTracks);
// When shown: a sleeper type outside the list becomes standard gauge, the
// sleeper length in keep form, then the track spacing rule.
std::optional<TRange> ShowRailwayDialog(TRailwayVehicle& load);
std::optional<std::string> RailwayOkCheck(const TRailwayVehicle& load);

// ---------------------------------------------------------------------------
// Flexible pavement

inline constexpr const char* PavementDialogCaption = "Flexible Pavement Load Properties";
inline constexpr TLoadField DensityField = {"Density", "&Density (kN/m3):"};
inline constexpr TLoadField ThicknessField = {"Thickness", "&Thickness (m):"};

std::vector<TChoice> PavementTypeChoices();
// The code the type list shows: the load's type, or the first when not 1-5.
int PavementTypeShown(const TFlexiblePavementLoad& load);
// When shown: a type outside the list (a damaged file) becomes the type shown.
void ShowPavementDialog(TFlexiblePavementLoad& load);
// Choosing a type resets the density and thickness to the type's defaults.
void PavementTypeChange(TFlexiblePavementLoad& load, int pavementType);
TRange DensityRange();
TRange ThicknessRange();
std::optional<std::string> PavementOkCheck(const TFlexiblePavementLoad& load);

// ---------------------------------------------------------------------------
// Point load

inline constexpr const char* PointLoadDialogCaption = "Point Load Properties";
inline constexpr TLoadField DimensionAField = {"Dimension A", "Dimension &A (mm):"};
inline constexpr TLoadField DimensionBField = {"Dimension B", "Dimension &B (mm):"};
inline constexpr TLoadField LoadOnContactAreaField = {"Load On Contact Area", "Load on &contact area (kN):"};
inline constexpr TLoadField ImpactFactorField = {"Impact Factor", "Impact &factor:"};

std::vector<TChoice> TreatAsChoices();
TRange DimensionRange();  // A and B
TRange LoadOnContactAreaRange();
TRange ImpactFactorRange();
// The impact factor label and edit are enabled only for a live load.
bool ImpactFactorEnabled(const TPointLoad& load);
// When shown: a treatment outside the two choices becomes the one shown (live
// load), an impact factor outside 0.1 .. 5 becomes 1.0.
void ShowPointLoadDialog(TPointLoad& load);
// Switching between dead and live load always sets the impact factor to 1.0.
void TreatAsChange(TPointLoad& load, int treatAs);
std::optional<std::string> PointLoadOkCheck(const TPointLoad& load);

// ---------------------------------------------------------------------------
// Uniform surcharge

inline constexpr const char* SurchargeDialogCaption = "Uniform Surcharge Load Properties";
inline constexpr TLoadField SurchargePressureField = {"Surcharge Pressure", "&Surcharge pressure (kPa):"};

std::vector<TChoice> ApplyAsChoices();
// When shown: a code outside the two choices (a damaged file) becomes the one
// shown, the direct load.
void ShowSurchargeDialog(TUniformSurchargeLoad& load);
TRange SurchargePressureRange();
std::optional<std::string> SurchargeOkCheck(const TUniformSurchargeLoad& load);

// ---------------------------------------------------------------------------
// Internal pressure of a gravity (1) or pumped (2) pipeline

inline constexpr TLoadField WorkingPressureField = {"Working Pressure", "Maximum &working pressure, Pw (kPa):"};
inline constexpr TLoadField TestPressureField = {"Test Pressure", "Maximum &test pressure, Pt (kPa):"};
inline constexpr int TestPressureHelpTopic = 1510;
inline constexpr double MinimumWorkingPressure = 75.0;  // kPa

// "Gravity" or "Pumped"; empty for another code.
std::string PipelineTypeName(int pipelineType);
// The same in lower case, as the load list and the messages write it.
std::string LowerCasePipelineTypeName(int pipelineType);
// "%s Pipeline Pressure Load Properties" and " %s pipeline working pressure ".
std::string PressureDialogCaption(int pipelineType);
std::string WorkingPressureGroupCaption(int pipelineType);
std::vector<TChoice> DynamicEffectsChoices();
TRange WorkingPressureRange();
// Minimum .. maximum test pressure of the load's working pressure, 1 decimal.
TRange TestPressureRange(int pipelineType, const TInternalPressureLoad& load);

// The test pressure check of a pressure pipe: when the test pressure exceeds
// the recommended maximum of the nominal diameter, the prompt telling the user
// to confirm availability (help topic 1510). Choice 1 keeps the test
// pressure, choice 2 adopts the recommended maximum (the prompt's
// Recommended). When the working pressure of the recommended maximum would
// fall below 75 kPa the prompt has no choices (preselected 0) and changes
// nothing. Nothing when the test pressure is within the recommended maximum.
std::optional<TRecommendedPrompt> TestPressurePrompt(int pipelineType, const TInternalPressureLoad& load,
                                                     int nominalDiameter);
// The in-service page's answer to that prompt: 2 (when the prompt had
// choices) sets the test pressure to the recommended maximum and, when that
// lies above the minimum test pressure, the working pressure to the one it
// allows; 1 and 0 change nothing.
void AdoptRecommendedTestPressure(int pipelineType, TInternalPressureLoad& load, int nominalDiameter, int result);

// The pressure dialog: the load copy and what the dialog keeps beside it.
struct TPressureDialog {
  int PipelineType = 1;
  int NominalDiameter = 0;
  TInternalPressureLoad Load;
  double OriginalWorkingPressure = 0.0;  // when the working pressure edit was entered
  double OriginalTestPressure = 0.0;     // when the test pressure edit was entered
};

// Test pressure rule: in reset form, or when the test pressure lies outside
// the minimum .. maximum of the working pressure, it becomes the minimum.
// Returns the test pressure field's range.
TRange TestPressureRule(TPressureDialog& dialog, TRuleForm form);
// When shown: a dynamic-effects code outside the two choices becomes 1
// (excluding), the test pressure rule in keep form; both entry values are
// recorded.
TRange ShowPressureDialog(TPressureDialog& dialog);
// The dynamic-effects choice and the working pressure edit write their value
// and run the test pressure rule in reset form.
TRange DynamicEffectsChange(TPressureDialog& dialog, int dynamicEffects);
TRange WorkingPressureChange(TPressureDialog& dialog, double workingPressure);
// Entering the working pressure edit records both pressures (a Cancel of the
// prompt on leaving it restores the pair); entering the test pressure edit
// records the test pressure.
void WorkingPressureEnter(TPressureDialog& dialog);
void TestPressureEnter(TPressureDialog& dialog);

// Leaving the test pressure edit: the prompt to show when the value changed
// since the edit was entered and both fields are valid; then
// TestPressureExit with the prompt's result (1 when there was none) applies
// it: 1 keeps the test pressure, 2 adopts the recommended maximum, 0 (Cancel
// of a prompt with choices) restores the value on entry. It records the new
// entry value and returns whether the test pressure changed (the edit is then
// rewritten; OK keeps the dialog open).
std::optional<TRecommendedPrompt> TestPressureExitPrompt(const TPressureDialog& dialog);
bool TestPressureExit(TPressureDialog& dialog, int result);

// Leaving the working pressure edit: the same prompt when the working
// pressure changed since the edit was entered; when the answer changed the
// test pressure, the working pressure follows it and the test pressure rule
// runs again; 0 (Cancel of a prompt with choices) restores both pressures as
// they were when the edit was entered. Returns whether the working pressure
// changed.
std::optional<TRecommendedPrompt> WorkingPressureExitPrompt(const TPressureDialog& dialog);
bool WorkingPressureExit(TPressureDialog& dialog, int result);

std::optional<std::string> PressureOkCheck(const TPressureDialog& dialog);

}  // namespace tovrane
