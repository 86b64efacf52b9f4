// The installation (earth loads) page of the design editor without its
// window: installation condition, soil, foundation, trench or embankment
// dimensions, fill, projection, support type and bedding factor. Every value
// has a range that depends on the others and a recommended value from the
// installation geometry rules; the page keeps the design inside those ranges,
// resets dependent values when an input they depend on changes, asks the user
// when a typed width or fill is below the recommended one, and draws the
// installation diagram once the dimensions are valid.
//
// A page binds its controls to these functions: `InstallationPageStart` when
// the page becomes current, one `InstallationPage...Changed` per control, the
// `...Exit` functions when an edit with a prompt is left,
// `InstallationPageVerify` before leaving and `InstallationPageFinish` after.
//
// The installation, soil, foundation, fill-as and support rules also serve the
// project settings (overloads for `TProjectSettingsData`).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/DesignRules.h"

namespace tovrane {

// Keys of the page's numeric fields.
namespace InstallationPageField {
inline constexpr const char* SoilDensity = "Soil Density";
inline constexpr const char* SoilKu = "Soil Ku";
inline constexpr const char* SoilCohesion = "Soil Cohesion";
inline constexpr const char* TrenchWidth = "Trench Width";
inline constexpr const char* AlternateWidth = "Alternate Width";
inline constexpr const char* FillDepth = "Fill Depth";
inline constexpr const char* DimensionInput = "Dimension Input";
inline constexpr const char* ProjectionRatio = "Projection Ratio";
}  // namespace InstallationPageField

inline constexpr int InstallationPageHelpTopic = 1180;

// The values when the page started, against which leaving it judges what changed.
struct TInstallationPageStart {
  int SoilType = 0;
  int SupportType = 0;
  bool operator==(const TInstallationPageStart&) const = default;
};

// One entry of the bedding factor list.
struct TBeddingFactorEntry {
  double Factor = 0.0;
  std::string Name;  // "%.1f"
  bool operator==(const TBeddingFactorEntry&) const = default;
};

// Everything the installation page shows, derived from the design.
struct TInstallationPageState {
  std::vector<TChoice> Conditions;
  int Condition = 0;
  bool ConditionEnabled = true;

  std::vector<TChoice> Soils;
  int SoilType = 0;
  TFieldState SoilDensity;  // enabled for the "other" soil only
  TFieldState SoilKu;
  TFieldState SoilCohesion;  // jacked pipes only
  // The prompt shared by the foundation list and the cohesion edit.
  bool SoilPromptVisible = false;
  std::string SoilPrompt;
  bool FoundationVisible = false;
  std::vector<TChoice> Foundations;
  int FoundationType = 0;
  bool SoilCommentVisible = false;
  std::string SoilComment;

  TFieldState TrenchWidth;
  TFieldState AlternateWidth;
  std::vector<TChoice> FillAsChoices;
  int FillAs = 0;
  TFieldState FillDepth;
  TFieldState DimensionInput;  // slope of wall, projection height or depth
  TFieldState ProjectionRatio;

  bool SupportVisible = true;
  std::vector<TChoice> Supports;
  int SupportType = 0;
  std::vector<TBeddingFactorEntry> BeddingFactors;
  int BeddingFactorIndex = -1;  // position in BeddingFactors; -1: none
  std::string SupportComment;
  // The compaction note goes with "More Info..."; "More on CLSM." with HS3.
  bool CompactionNoteVisible = false;
  std::string CompactionNote;
  bool MoreInfoVisible = false;
  bool ClsmLinkVisible = false;

  // The diagram is drawn when every shown, enabled dimension is in range.
  bool DiagramDrawable = false;

  int HelpTopic = InstallationPageHelpTopic;
  int SoilHelpTopic = 0;       // soil type, density, Km and cohesion
  int DimensionHelpTopic = 0;  // the dimension input
};

// --- Lists, ranges and texts shared with the project settings ----------------

// An installation condition as its list shows it: two lines, the name split
// after its comma ("trench condition," over "vertical walls"); a name
// without a comma ("jacking pipe") is one line.
std::vector<std::string> InstallationListLines(const std::string& name);
// Only "jacking pipe" for jacking pipe joints, otherwise conditions 1 to 5.
std::vector<TChoice> InstallationChoicesFor(int jointType);
std::vector<TChoice> SoilChoicesFor(int installationCondition);
std::vector<TChoice> FoundationChoices();
std::vector<TChoice> FillAsChoices();
std::vector<TChoice> SupportChoices();

TRange SoilDensityRange();
TRange SoilKuRange();
TRange SoilCohesionRange();

// "Found&ation type:" (negative projection), "Coh&esion, c (kPa):" (jacked);
// empty when the prompt is hidden.
std::string SoilPromptFor(int installationCondition);
// The settlement ratio of a negative projection or the jacked cohesion note;
// empty when the comment is hidden.
std::string SoilCommentFor(int installationCondition, double settlementRatio);
std::string SupportCommentFor(int supportType, int installationCondition);
bool CompactionNoteVisibleFor(int supportType, int installationCondition);
bool ClsmLinkVisibleFor(int supportType, int installationCondition);
int SoilHelpTopicFor(int jointType);
int DimensionHelpTopicFor(int installationCondition);

// --- Rules shared with the project settings ----------------------------------

// The installation list's selection: jacked for jacking pipe joints, a
// positive projection for multiple barrels (designs only), an unlisted
// condition becomes the first listed.
void ApplyInstallationRule(TDesignData& d);
void ApplyInstallationRule(TProjectSettingsData& s);
// The soil list of the condition selects the soil of the same name as the
// soil type had in the list of `previousCondition`, else the first soil.
void ApplySoilTypeRule(TDesignData& d, int previousCondition);
void ApplySoilTypeRule(TProjectSettingsData& s, int previousCondition);
// Density and Km: the soil's values unless the soil is "other" and the value
// is in range (keep form).
void ApplySoilDensityRule(TDesignData& d, TRuleForm form);
void ApplySoilDensityRule(TProjectSettingsData& s, TRuleForm form);
void ApplySoilKuRule(TDesignData& d, TRuleForm form);
void ApplySoilKuRule(TProjectSettingsData& s, TRuleForm form);
void ApplySoilCohesionRule(TDesignData& d, TRuleForm form);
void ApplySoilCohesionRule(TProjectSettingsData& s, TRuleForm form);
void ApplyFoundationRule(TDesignData& d, TRuleForm form);
void ApplyFoundationRule(TProjectSettingsData& s, TRuleForm form);
// That of the foundation for a negative projection, otherwise 1.0.
void ApplySettlementRatioRule(TDesignData& d);
void ApplySettlementRatioRule(TProjectSettingsData& s);
void ApplyFillAsRule(TDesignData& d);
void ApplyFillAsRule(TProjectSettingsData& s);
// An unlisted support type becomes U; a design's construction support type
// follows a support type this rule changed.
void ApplySupportTypeRule(TDesignData& d);
void ApplySupportTypeRule(TProjectSettingsData& s);

// --- Ranges and rules of the design's dimensions -----------------------------
// Each range carries the decimals the field shows; a hidden field's rule
// leaves the design alone.

TRange TrenchWidthRange(const TDesignData& d);
double RecommendedTrenchWidthFor(const TDesignData& d);  // the rule's replacement
void ApplyTrenchWidthRule(TDesignData& d, TRuleForm form);
TRange AlternateWidthRange(const TDesignData& d);
void ApplyAlternateWidthRule(TDesignData& d, TRuleForm form);
// Slope of wall (conditions 2 and 3) or projection height (4) or depth (5).
TRange DimensionInputRange(const TDesignData& d);
void ApplyDimensionInputRule(TDesignData& d, TRuleForm form);
TRange ProjectionRatioRange(const TDesignData& d);
void ApplyProjectionRatioRule(TDesignData& d, TRuleForm form);
// Whether a positive projection's height and ratio agree: one follows from the
// other to the millimetre or to 0.001, either way round (the one set by the
// other was rounded). True for any other installation.
bool ProjectionPairAgrees(const TDesignData& d);
// When they do not agree (a file can hold them apart), the height is derived
// again from the ratio, the figure the earth load takes; true when it was.
bool ApplyProjectionPairRule(TDesignData& d);
// The fill as entered: from the minimum height of fill to 50 m (both as
// depths to invert when the fill is given that way).
TRange FillDepthRange(const TDesignData& d);
void ApplyFillDepthRule(TDesignData& d, TRuleForm form);
// The least height of fill the installation allows (with a railway load, the
// railway's), and the fill field's value for a height of fill.
double MinimumHeightOfFillFor(const TDesignData& d);
double FillDepthForHeight(const TDesignData& d, double heightOfFill);
// The recommended height of fill of the installation (with a railway load, to top of rail).
double RecommendedHeightOfFillFor(const TDesignData& d);
void ApplyHeightOfFillRule(TDesignData& d);
std::vector<TBeddingFactorEntry> BeddingFactorChoicesFor(const TDesignData& d);
void ApplyBeddingFactorRule(TDesignData& d, TRuleForm form);

// --- The page -----------------------------------------------------------------

TInstallationPageState InstallationPageState(const TDesignData& d);

// The page becomes current: records the starting values into `started`, then
// brings every value into its range (keep form). A zero trench width or fill
// depth or a negative projection height gets its recommended value.
TInstallationPageState InstallationPageStart(TDesignData& d, TInstallationPageStart& started);

TInstallationPageState InstallationPageConditionChanged(TDesignData& d, int installationCondition);
TInstallationPageState InstallationPageSoilTypeChanged(TDesignData& d, int soilType);
TInstallationPageState InstallationPageSoilDensityChanged(TDesignData& d, double density);
TInstallationPageState InstallationPageSoilKuChanged(TDesignData& d, double ku);
TInstallationPageState InstallationPageSoilCohesionChanged(TDesignData& d, double cohesion);
TInstallationPageState InstallationPageFoundationTypeChanged(TDesignData& d, int foundationType);
TInstallationPageState InstallationPageTrenchWidthChanged(TDesignData& d, double trenchWidth);
TInstallationPageState InstallationPageAlternateWidthChanged(TDesignData& d, double alternateWidth);
TInstallationPageState InstallationPageFillAsChanged(TDesignData& d, int fillAs);
TInstallationPageState InstallationPageFillDepthChanged(TDesignData& d, double fillDepth);
TInstallationPageState InstallationPageDimensionInputChanged(TDesignData& d, double value);
TInstallationPageState InstallationPageProjectionRatioChanged(TDesignData& d, double ratio);
TInstallationPageState InstallationPageSupportTypeChanged(TDesignData& d, int supportType);

// The prompts, when they apply: a trench width, alternate width or fill below
// the recommended value (only while the field is in range), a reduced bedding
// factor chosen in place of the factor the list had on entry.
std::optional<TRecommendedPrompt> TrenchWidthPrompt(const TDesignData& d);
std::optional<TRecommendedPrompt> AlternateWidthPrompt(const TDesignData& d);
std::optional<TRecommendedPrompt> FillDepthPrompt(const TDesignData& d);
std::optional<TRecommendedPrompt> BeddingFactorPrompt(const TDesignData& d, double entryBeddingFactor);

// Entering the trench width, alternate width or fill depth edit: the value on
// entry, which a cancelled prompt restores, becomes the value in the edit
// when that lies in its range (else the last valid value stays).
void InstallationPageTrenchWidthEnter(const TDesignData& d, double& entryTrenchWidth);
void InstallationPageAlternateWidthEnter(const TDesignData& d, double& entryAlternateWidth);
void InstallationPageFillDepthEnter(const TDesignData& d, double& entryFillDepth);

// Leaving the trench width, alternate width or fill depth edit. When the value
// differs from the one on entry (to the millimetre), the prompt (if it
// applies) is asked through `ask` and its result applied (1 keeps the typed
// value, 2 adopts the recommended one, 0 restores the value on entry); the
// change handler runs and the entry value becomes the resulting value when
// that lies in range.
TInstallationPageState InstallationPageTrenchWidthExit(TDesignData& d, double& entryTrenchWidth,
                                                       const TAskRecommendedValue& ask);
TInstallationPageState InstallationPageAlternateWidthExit(TDesignData& d, double& entryAlternateWidth,
                                                          const TAskRecommendedValue& ask);
TInstallationPageState InstallationPageFillDepthExit(TDesignData& d, double& entryFillDepth,
                                                     const TAskRecommendedValue& ask);
// A bedding factor chosen from the list: written, then the reduced-factor
// prompt (if it applies) is asked and its result applied; the entry factor
// becomes the resulting factor, which the returned state selects.
TInstallationPageState InstallationPageBeddingFactorChanged(TDesignData& d, double beddingFactor,
                                                            double& entryBeddingFactor,
                                                            const TAskRecommendedValue& ask);

// The key of the first shown, enabled field out of its range (the focus goes
// there); empty when the page may be left.
std::string InstallationPageVerify(const TDesignData& d);

// The page is left (either way): a new soil takes its bulking factor for the
// overlay zone and ordinary backfill; a new support type sets the bed and
// haunch zone factors to 1.2.
void InstallationPageFinish(TDesignData& d, const TInstallationPageStart& started);

}  // namespace tovrane
