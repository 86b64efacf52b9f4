/*
 * Holds the installation page's rules for a design, without a window: the choice lists, ranges and
 * field states of the soil, trench, fill, projection and support, the rules that bring a record's
 * values back into range, and the width, fill and bedding factor prompts. Each change handler
 * writes the new value into the TDesignData, reruns the rules that depend on it in Reset or Keep
 * form, and returns the whole page state rebuilt by InstallationPageState. InstallationPageStart
 * must run first: it records the starting soil and support types that InstallationPageFinish later
 * compares, and applies every rule in Keep form in dependency order. An edit that may fall below a
 * recommended value goes through an Enter call, which records the entry value, and an Exit call,
 * which may ask through the prompt callback before running the change handler. The soil,
 * foundation, fill-as and support rules are templates shared with the project settings record.
 */
#include "rules/InstallationPageRules.h"

#include <algorithm>
#include <utility>

#include "model/InstallationGeometry.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

// Metres to the millimetre: the step of R3, and the precision used to compare widths and fills
// with their entry and recommended values.
constexpr double Millimetre = 0.001;
constexpr int MetreDecimals = 3;
// The largest height of fill; FillDepthRange turns it into the upper bound of the fill field, in
// the form the fill is entered.
constexpr double MaximumFill = 50.0;  // m
// Replaces an out-of-range slope of wall, and stands in for one in SlopeForWidths.
constexpr double DefaultSlopeOfWall = 4.0;
// The bounds of the negative projection ratio p' (h/B); they also give the bounds of the
// projection depth through the trench width.
constexpr double MinimumNegativeProjectionRatio = 0.5;
constexpr double MaximumNegativeProjectionRatio = 2.0;
// A jacked pipe's maximum bedding factor and its reset value, whatever support type is stored.
constexpr double JackingDefaultBeddingFactor = 2.0;

double R3(double v) { return RoundToStep(v, Millimetre); }

// Every metre range keeps three decimals, one per millimetre.
TRange MetreRange(double minimum, double maximum) { return {minimum, maximum, MetreDecimals, false}; }

// Whether a value must be replaced: always when resetting, otherwise when it
// lies outside its range.
bool Replaces(TRuleForm form, const TRange& range, double value) {
  return form == TRuleForm::Reset || !range.Contains(value);
}

// --- The rules shared by designs and project settings --------------------------

template <typename TRecord>
int ListedCondition(const TRecord& r) {
  // A jacking pipe joint allows only the jacking pipe condition, whatever is stored.
  if (r.JointType() == JointTypeCode::JackingPipeJoint) {
    return ConditionCode::JackingPipe;
  }
  // The test is compiled only for a record type that has a MultipleBarrels member; for any other
  // type it drops out. Multiple barrels force the positive projection condition.
  if constexpr (requires { r.MultipleBarrels(); }) {
    if (r.MultipleBarrels()) {
      return ConditionCode::PositiveProjection;
    }
  }
  // Otherwise the stored condition stays when the joint type's list offers it, and the first
  // listed one replaces it when it does not, so an unlisted code does not survive this rule.
  const std::vector<TChoice> listed = InstallationChoicesFor(r.JointType());
  return OffersCode(listed, r.InstallationCondition()) ? r.InstallationCondition() : listed.front().Code;
}

template <typename TRecord>
void ApplyInstallation(TRecord& r) {
  r.SetInstallationCondition(ListedCondition(r));
}

template <typename TRecord>
void ApplySoilType(TRecord& r, int previousCondition) {
  // The soil is carried over by name. The previous condition's soil with the current code is
  // looked up, and the same name in the new condition's list gives the new 1-based code, numbered
  // as SoilChoicesFor numbers it. Code 1 is taken when the previous soil is unknown or its name is
  // not listed; the loop does not stop at a match, so the last match counts.
  const TSoilInfo* previous = SoilFor(previousCondition, r.SoilType());
  const auto list = SoilListFor(r.InstallationCondition());
  int code = 1;
  for (std::size_t i = 0; previous != nullptr && i < list.size(); ++i) {
    if (std::string_view(list[i].Name) == previous->Name) {
      code = static_cast<int>(i) + 1;
    }
  }
  r.SetSoilType(code);
}

template <typename TRecord>
void ApplySoilDensity(TRecord& r, TRuleForm form) {
  // A listed soil always takes its table density. Only the other soil keeps an entered density,
  // and even then not on Reset or when the value lies outside 0 to 50. Nothing changes when the
  // soil code has no entry.
  const TSoilInfo* soil = SoilFor(r.InstallationCondition(), r.SoilType());
  if (soil != nullptr && (!IsOtherSoil(r.InstallationCondition(), r.SoilType()) ||
                          Replaces(form, SoilDensityRange(), r.SoilDensity()))) {
    r.SetSoilDensity(soil->Density);
  }
}

template <typename TRecord>
void ApplySoilKu(TRecord& r, TRuleForm form) {
  // As with the density: a listed soil's Ku is always the table's, and the other soil keeps its
  // own Ku between 0.1 and 0.2 in Keep form.
  const TSoilInfo* soil = SoilFor(r.InstallationCondition(), r.SoilType());
  if (soil != nullptr &&
      (!IsOtherSoil(r.InstallationCondition(), r.SoilType()) || Replaces(form, SoilKuRange(), r.SoilKu()))) {
    r.SetSoilKu(soil->Ku);
  }
}

template <typename TRecord>
void ApplySoilCohesion(TRecord& r, TRuleForm form) {
  const TSoilInfo* soil = SoilFor(r.InstallationCondition(), r.SoilType());
  // Cohesion is replaced for any soil only under Replaces, so in Keep form an entered cohesion
  // within 0 to 50 stays, even for a listed soil.
  if (soil != nullptr && Replaces(form, SoilCohesionRange(), r.SoilCohesion())) {
    r.SetSoilCohesion(soil->Cohesion);
  }
}

template <typename TRecord>
void ApplyFoundation(TRecord& r, TRuleForm form) {
  // On Reset, or with an unknown foundation code, the foundation becomes earth.
  if (form == TRuleForm::Reset || ByCode(FoundationTypes, r.FoundationType()) == nullptr) {
    r.SetFoundationType(FoundationCode::Earth);
  }
}

template <typename TRecord>
void ApplySettlementRatio(TRecord& r) {
  const TFoundationInfo* foundation = ByCode(FoundationTypes, r.FoundationType());
  // Only a negative projection uses the foundation's settlement ratio. Every other condition, and
  // a negative projection with an unknown foundation, gets 1.0.
  const bool negative = r.InstallationCondition() == ConditionCode::NegativeProjection;
  r.SetSettlementRatio(negative && foundation != nullptr ? foundation->SettlementRatio : 1.0);
}

template <typename TRecord>
void ApplyFillAs(TRecord& r) {
  // An unknown fill-as code falls back to entering the height of fill.
  if (ByCode(FillAsNames, r.FillAs()) == nullptr) {
    r.SetFillAs(FillAsCode::HeightOfFill);
  }
}

template <typename TRecord>
void ApplySupportType(TRecord& r) {
  // A known support type is left alone. An unknown one becomes U, and for a record type with
  // StSupportType that copy is set to match, as InstallationPageSupportTypeChanged also does.
  if (ByCode(SupportTypes, r.SupportType()) != nullptr) {
    return;
  }
  r.SetSupportType(SupportCode::U);
  if constexpr (requires { r.StSupportType(); }) {
    r.SetStSupportType(r.SupportType());
  }
}

// --- The design's dimensions -----------------------------------------------------

int Diameter(const TDesignData& d) { return d.OutsideDiameter(); }
int Condition(const TDesignData& d) { return d.InstallationCondition(); }
// Jacking is read from the stored condition, not from the joint type; ListedCondition and
// InstallationPageConditionChanged make the condition follow a jacking joint.
bool Jacked(const TDesignData& d) { return Condition(d) == ConditionCode::JackingPipe; }

TRange SlopeOfWallRange() { return MetreRange(0.1, 10.0); }

// The slope the widths of a sloping trench are worked from: the design's
// slope while it is in range, otherwise the slope the slope rule replaces it
// with (a slope of 0, from an older file or half typed, would make the widths
// infinite).
double SlopeForWidths(const TDesignData& d) {
  return SlopeOfWallRange().Contains(d.SlopeOfWall()) ? d.SlopeOfWall() : DefaultSlopeOfWall;
}

// How much wider a trench with walls sloping from its base is at the top of
// the pipe than at the bottom of the bed zone, m.
double SlopingWallsAllowance(const TDesignData& d) {
  // The diameter and the bed zone depth are in millimetres, hence the division by 1000, and their
  // sum is multiplied by 2/slope. Example: a 150 mm bed zone, a 600 mm diameter and slope 4 give
  // (150 + 600) × 0.5 / 1000 = 0.375 m.
  const double D = Diameter(d);
  return (InstallationGeometry().BedZoneDepth(TSupportType{d.SupportType()}, Diameter(d)) + D) * (2.0 / SlopeForWidths(d)) /
         1000.0;
}

double MinimumTrenchWidthOf(const TDesignData& d) {
  return InstallationGeometry().MinimumTrenchWidth(TInstallationCondition{Condition(d)}, PipeLayoutOf(d));
}

double RecommendedTrenchWidthOf(const TDesignData& d) {
  return InstallationGeometry().RecommendedTrenchWidth(TInstallationCondition{Condition(d)}, PipeLayoutOf(d));
}

// The widest trench offered: twice the diameter (at least a metre a side) above the narrowest.
double WidestTrench(const TDesignData& d, double minimum) {
  // Example: a 600 mm pipe over a minimum of 1.200 m gives 2 × 1.0 + 1.2 = 3.200 m; a 1500 mm pipe
  // over 2.500 m gives 2 × 1.5 + 2.5 = 5.500 m.
  return R3(2.0 * std::max(Diameter(d) / 1000.0, 1.0) + minimum);
}

double MaximumPositiveProjectionOf(const TDesignData& d) {
  return InstallationGeometry().MaximumPositiveProjection(TSupportType{d.SupportType()}, Diameter(d));
}

bool ConsidersRailway(const TDesignData& d) { return d.RailwayLoad().Consider(); }

double MinimumHeightOfFillOf(const TDesignData& d) {
  // The minimum fill also takes the trench width, the projection height and whether the railway
  // load is considered. The width and projection rules must therefore run before the fill rules.
  return InstallationGeometry().MinimumHeightOfFill(TInstallationCondition{Condition(d)}, Diameter(d), d.TrenchWidth(),
                                        d.ProjectionHeight(), ConsidersRailway(d));
}

double RecommendedHeightOfFillOf(const TDesignData& d) {
  return InstallationGeometry().RecommendedHeightOfFill(TInstallationCondition{Condition(d)}, Diameter(d), d.TrenchWidth(),
                                            d.ProjectionHeight(), ConsidersRailway(d));
}

double AsDepthToInvert(const TDesignData& d, double heightOfFill) {
  return InstallationGeometry().DepthToInvert(Diameter(d), d.WallThickness(), heightOfFill);
}

// A height of fill as the fill is entered (height of fill or depth to invert).
double AsFillDepth(const TDesignData& d, double heightOfFill) {
  return d.FillAs() == FillAsCode::DepthToInvert ? AsDepthToInvert(d, heightOfFill) : heightOfFill;
}

bool SlopingWalls(const TDesignData& d) {
  return Condition(d) == ConditionCode::TrenchSlopingFromBase || Condition(d) == ConditionCode::TrenchSlopingFromTop;
}

bool Embankment(const TDesignData& d) {
  return Condition(d) == ConditionCode::PositiveProjection || Condition(d) == ConditionCode::NegativeProjection;
}

double MaximumBeddingFactorOf(const TDesignData& d) {
  if (Jacked(d)) {
    // A jacked pipe's maximum is the fixed jacking factor; an unknown support type gives 0.0.
    return JackingDefaultBeddingFactor;
  }
  const TSupportTypeInfo* support = ByCode(SupportTypes, d.SupportType());
  return support != nullptr ? support->MaximumBeddingFactor : 0.0;
}

// --- The state of the fields -------------------------------------------------------

TFieldState SoilField(const TRange& range, double value, bool visible, bool enabled) {
  TFieldState f;
  f.Visible = visible;
  f.Enabled = enabled;
  f.Range = range;
  f.Value = value;
  return f;
}

TFieldState TrenchWidthField(const TDesignData& d) {
  TFieldState f;
  // Positive projection and jacking have no trench, so their label reads just width.
  const bool plainWidth = Condition(d) == ConditionCode::PositiveProjection || Jacked(d);
  f.Label = plainWidth ? "&Width, B (m):" : "Trench &width, B (m):";
  f.Range = TrenchWidthRange(d);
  f.Value = d.TrenchWidth();
  return f;
}

TFieldState AlternateWidthField(const TDesignData& d) {
  TFieldState f;
  // The alternate width B' is shown only for a trench sloping from its base; elsewhere the hidden
  // field still carries its range and value.
  f.Visible = Condition(d) == ConditionCode::TrenchSlopingFromBase;
  f.Label = "Wid&th, B' (m):";
  f.Range = AlternateWidthRange(d);
  f.Value = d.AlternateWidth();
  return f;
}

TFieldState FillDepthField(const TDesignData& d) {
  TFieldState f;
  f.Label = d.FillAs() == FillAsCode::HeightOfFill ? "Height &of fill, H (m):" : "&Depth to invert, Hi (m):";
  f.Range = FillDepthRange(d);
  f.Value = d.FillDepth();
  return f;
}

TFieldState DimensionInputField(const TDesignData& d) {
  TFieldState f;
  // One field serves two quantities. It holds the slope of wall for a sloping trench and the
  // projection height or depth for an embankment, and it is hidden for the other conditions.
  f.Visible = SlopingWalls(d) || Embankment(d);
  f.Range = DimensionInputRange(d);
  if (SlopingWalls(d)) {
    f.Label = "S&lope of wall, 1:V:";
    f.Value = d.SlopeOfWall();
  } else {
    f.Label = Condition(d) == ConditionCode::PositiveProjection ? "Pro&j'n height, h (m):" : "Pro&j'n depth, h (m):";
    f.Value = d.ProjectionHeight();
  }
  return f;
}

TFieldState ProjectionRatioField(const TDesignData& d) {
  TFieldState f;
  f.Visible = Embankment(d);
  // Positive projection shows p, the ratio of h to the diameter D; negative projection shows p',
  // the ratio of h to the trench width B.
  f.Label = Condition(d) == ConditionCode::PositiveProjection ? "&p, (h/D):" : "&p', (h/B):";
  f.Range = ProjectionRatioRange(d);
  f.Value = d.ProjectionRatio();
  return f;
}

int SelectedBeddingFactor(const std::vector<TBeddingFactorEntry>& entries, double factor) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The first entry equal to the factor at a precision of 0.1 is selected. The result -1 means
    // the factor is not listed, which ApplyBeddingFactorRule treats as needing a replacement.
    if (CompareAtPrecision(entries[i].Factor, factor, 0.1) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// --- The sequences the change handlers share ------------------------------------------

// The fill and the height of fill it gives.
void ApplyFillRules(TDesignData& d, TRuleForm form) {
  // The fill depth is settled first and the height of fill is then derived from it; in the other
  // order the height would come from the old depth.
  ApplyFillDepthRule(d, form);
  ApplyHeightOfFillRule(d);
}

void ApplyProjectionRules(TDesignData& d, TRuleForm form) {
  // The projection height or slope comes before the ratio, because ApplyProjectionRatioRule
  // derives the ratio from the height.
  ApplyDimensionInputRule(d, form);
  ApplyProjectionRatioRule(d, form);
}

void ApplyWidthRules(TDesignData& d, TRuleForm form) {
  // The alternate width is worked from the trench width, so the trench width is settled first.
  ApplyTrenchWidthRule(d, form);
  ApplyAlternateWidthRule(d, form);
}

// --- The prompts ------------------------------------------------------------------

// A width below the recommended one: the continuation and first choice depend
// on the zones whose compaction makes the width acceptable.
TRecommendedPrompt WidthPrompt(int supportType, const std::string& name, double width, double recommended) {
  TRecommendedPrompt p;
  // Every message opens with the name and width and states the recommended value. The zone kind
  // decides whether a compaction clause follows and how the keep choice reads.
  const std::string opening = StrFormat("The %s (%.3f m) is less than the recommended", name.c_str(), width);
  const std::string compaction =
      StrFormat("&Compaction can be achieved, accept lower %s of %.3f m.", name.c_str(), width);
  const std::string specified = StrFormat("value of %.3f m specified in AS/NZS 3725:2007,", recommended);
  const char* ifCompaction = "however if compaction can be achieved in the";
  switch (CompactionZonesFor(supportType)) {
    case TCompactionZones::BedAndHaunch:
      p.Message = JoinPromptParts(
          {opening, specified, ifCompaction, "bed and haunch zones then the value selected may be used."});
      p.KeepChoice = compaction;
      break;
    case TCompactionZones::BedHaunchAndSide:
      p.Message = JoinPromptParts(
          {opening, specified, ifCompaction, "bed, haunch and side zones then the value selected may be used."});
      p.KeepChoice = compaction;
      break;
    // With no zones to compact, the message ends after the recommended value, and the keep choice
    // makes no claim of compaction.
    case TCompactionZones::None:
      p.Message =
          JoinPromptParts({opening, StrFormat("value of %.3f m specified in AS/NZS 3725:2007.", recommended)});
      p.KeepChoice = StrFormat("A&ccept lower %s of %.3f m.", name.c_str(), width);
      break;
  }
  // The adopt choice and Recommended are the same for every zone kind.
  p.AdoptChoice = StrFormat("&Adopt AS/NZS 3725:2007 minimum %s of %.3f m.", name.c_str(), recommended);
  p.Recommended = recommended;
  return p;
}

// A fill below the minimum: depth to invert, height to top of rail or height of fill.
TRecommendedPrompt FillPrompt(const std::string& name, double fill, double minimum) {
  TRecommendedPrompt p;
  p.Message = JoinPromptParts(
      {StrFormat("The %s (%.3f m) is less than the minimum of", name.c_str(), fill),
       StrFormat("%.3f m specified in AS/NZS 3725:2007, however it is recognized", minimum),
       "that in some instances it is necessary to check loadings at lower covers."});
  p.KeepChoice = StrFormat("A&ccept lower %s of %.3f m, although not recommended.", name.c_str(), fill);
  p.AdoptChoice = StrFormat("&Adopt AS/NZS 3725:2007 minimum %s of %.3f m.", name.c_str(), minimum);
  // Recommended holds the minimum, the value that adopting writes back.
  p.Recommended = minimum;
  return p;
}

// Leaving an edit with a prompt: when the value moved since entry (to the
// millimetre), the prompt's result is applied and the change handler runs.
template <typename TGet, typename TSet, typename TPrompt, typename TChanged>
TInstallationPageState ExitWithPrompt(TDesignData& d, double& entry, const TAskRecommendedValue& ask, TGet get,
                                      TSet set, TPrompt prompt, TChanged changed, TRange (*range)(const TDesignData&)) {
  // A value unchanged to the millimetre needs no prompt and no handler, so the state is returned
  // as it is.
  if (CompareAtPrecision(get(d), entry, Millimetre) == 0) {
    return InstallationPageState(d);
  }
  // A prompt comes only when the value is in range and below its recommendation.
  // RecommendedResultValue then chooses among the current, recommended and entry values from the
  // answer that ask returns.
  if (const std::optional<TRecommendedPrompt> p = prompt(d)) {
    set(d, RecommendedResultValue(ask(*p), get(d), p->Recommended, entry));
  }
  // The entry is moved on before the handler runs, so the next exit compares against the value
  // just settled.
  FollowEntryValue(entry, get(d), range(d));
  // The handler receives the final value, kept or adopted, and reapplies the rules that depend on
  // it.
  return changed(d, get(d));
}

}  // namespace

// --- Lists, ranges and texts shared with the project settings ----------------

std::vector<std::string> InstallationListLines(const std::string& name) {
  // Splits a name into two list lines at its first comma. The comma stays on the first line and
  // the spaces after it are dropped, so "A, B" gives "A," and "B". A name with no comma, or with
  // only spaces after the comma, stays one line.
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos) return {name};
  const std::size_t rest = name.find_first_not_of(' ', comma + 1);
  if (rest == std::string::npos) return {name};
  return {name.substr(0, comma + 1), name.substr(rest)};
}

std::vector<TChoice> InstallationChoicesFor(int jointType) {
  std::vector<TChoice> choices;
  const bool jacking = jointType == JointTypeCode::JackingPipeJoint;
  // Condition codes are consecutive. A jacking joint lists only the jacking pipe; any other joint
  // lists every code from the vertical trench to the negative projection. Each code in that span
  // needs an entry in InstallationConditions, because its name is read without a check.
  const int first = jacking ? ConditionCode::JackingPipe : ConditionCode::TrenchVertical;
  const int last = jacking ? ConditionCode::JackingPipe : ConditionCode::NegativeProjection;
  for (int code = first; code <= last; ++code) {
    choices.push_back({code, ByCode(InstallationConditions, code)->Name});
  }
  return choices;
}

std::vector<TChoice> SoilChoicesFor(int installationCondition) {
  std::vector<TChoice> choices;
  // Soil codes are 1-based positions in the condition's soil list, the numbering ApplySoilType
  // relies on.
  int code = 1;
  for (const TSoilInfo& soil : SoilListFor(installationCondition)) {
    choices.push_back({code++, soil.Name});
  }
  return choices;
}

std::vector<TChoice> FoundationChoices() {
  std::vector<TChoice> choices;
  int code = 1;
  for (const TFoundationInfo& foundation : FoundationTypes) {
    choices.push_back({code++, foundation.Name});
  }
  return choices;
}

std::vector<TChoice> FillAsChoices() { return ChoicesOfNames(FillAsNames); }

std::vector<TChoice> SupportChoices() {
  std::vector<TChoice> choices;
  int code = 1;
  for (const TSupportTypeInfo& support : SupportTypes) {
    choices.push_back({code++, support.Name});
  }
  return choices;
}

// Density and cohesion range from 0 to 50 with no decimals, and Ku from 0.1 to 0.2 with four.
TRange SoilDensityRange() { return {0.0, 50.0, 0, false}; }
TRange SoilKuRange() { return {0.1, 0.2, 4, false}; }
TRange SoilCohesionRange() { return {0.0, 50.0, 0, false}; }

// Only negative projection (foundation type) and jacking (cohesion) show a prompt. The empty text
// for every other condition hides it, as InstallationPageState tests.
std::string SoilPromptFor(int installationCondition) {
  switch (installationCondition) {
    case ConditionCode::NegativeProjection:
      return "Found&ation type:";
    case ConditionCode::JackingPipe:
      return "Coh&esion, c (kPa):";
    default:
      return {};
  }
}

// The comment follows the same two conditions: the settlement ratio formatted through
// SettlementRatioFormat, or the jacking cohesion note.
std::string SoilCommentFor(int installationCondition, double settlementRatio) {
  switch (installationCondition) {
    case ConditionCode::NegativeProjection:
      return StrFormat(SettlementRatioFormat, settlementRatio);
    case ConditionCode::JackingPipe:
      return JackingCohesionNote;
    default:
      return {};
  }
}

std::string SupportCommentFor(int supportType, int installationCondition) {
  // A jacked pipe shows the jacking bedding comment whatever support type is stored; an unknown
  // support type gives no comment.
  if (installationCondition == ConditionCode::JackingPipe) {
    return JackingBeddingComment;
  }
  const TSupportTypeInfo* support = ByCode(SupportTypes, supportType);
  return support != nullptr ? support->Comment : "";
}

bool CompactionNoteVisibleFor(int supportType, int installationCondition) {
  // The compaction note, and the page's more-information link with it, shows only for supports
  // whose bed, haunch and side zones are compacted, and never for a jacked pipe.
  return installationCondition != ConditionCode::JackingPipe &&
         CompactionZonesFor(supportType) == TCompactionZones::BedHaunchAndSide;
}

bool ClsmLinkVisibleFor(int supportType, int installationCondition) {
  return installationCondition != ConditionCode::JackingPipe && supportType == SupportCode::HS3;
}

int SoilHelpTopicFor(int jointType) { return jointType == JointTypeCode::JackingPipeJoint ? 1280 : 1270; }

int DimensionHelpTopicFor(int installationCondition) {
  // The trench conditions, codes from the vertical trench to the trench sloping from its top,
  // share one help topic; the embankments and jacking share the other.
  return installationCondition >= ConditionCode::TrenchVertical &&
                 installationCondition <= ConditionCode::TrenchSlopingFromTop
             ? 1310
             : 1320;
}

// --- Rules shared with the project settings ----------------------------------

void ApplyInstallationRule(TDesignData& d) { ApplyInstallation(d); }
// Each overload pair instantiates one shared template for a design and for the project settings,
// so both records follow the same rule.
void ApplyInstallationRule(TProjectSettingsData& s) { ApplyInstallation(s); }
void ApplySoilTypeRule(TDesignData& d, int previousCondition) { ApplySoilType(d, previousCondition); }
void ApplySoilTypeRule(TProjectSettingsData& s, int previousCondition) { ApplySoilType(s, previousCondition); }
void ApplySoilDensityRule(TDesignData& d, TRuleForm form) { ApplySoilDensity(d, form); }
void ApplySoilDensityRule(TProjectSettingsData& s, TRuleForm form) { ApplySoilDensity(s, form); }
void ApplySoilKuRule(TDesignData& d, TRuleForm form) { ApplySoilKu(d, form); }
void ApplySoilKuRule(TProjectSettingsData& s, TRuleForm form) { ApplySoilKu(s, form); }
void ApplySoilCohesionRule(TDesignData& d, TRuleForm form) { ApplySoilCohesion(d, form); }
void ApplySoilCohesionRule(TProjectSettingsData& s, TRuleForm form) { ApplySoilCohesion(s, form); }
void ApplyFoundationRule(TDesignData& d, TRuleForm form) { ApplyFoundation(d, form); }
void ApplyFoundationRule(TProjectSettingsData& s, TRuleForm form) { ApplyFoundation(s, form); }
void ApplySettlementRatioRule(TDesignData& d) { ApplySettlementRatio(d); }
void ApplySettlementRatioRule(TProjectSettingsData& s) { ApplySettlementRatio(s); }
void ApplyFillAsRule(TDesignData& d) { ApplyFillAs(d); }
void ApplyFillAsRule(TProjectSettingsData& s) { ApplyFillAs(s); }
void ApplySupportTypeRule(TDesignData& d) { ApplySupportType(d); }
void ApplySupportTypeRule(TProjectSettingsData& s) { ApplySupportType(s); }

// --- Ranges and rules of the design's dimensions -----------------------------

TRange TrenchWidthRange(const TDesignData& d) {
  // A jacked pipe's width ranges from its outside diameter to 600 mm wider, e.g. 0.900 to 1.500 m
  // for a 900 mm pipe.
  const double D = Diameter(d);
  if (Jacked(d)) {
    return MetreRange(R3(D / 1000.0), R3((D + 600.0) / 1000.0));
  }
  double minimum = MinimumTrenchWidthOf(d);
  // For a trench sloping from its base, the sloping walls allowance is added to the minimum before
  // the widest trench is derived from it.
  if (Condition(d) == ConditionCode::TrenchSlopingFromBase) {
    minimum = R3(minimum + SlopingWallsAllowance(d));
  }
  return MetreRange(minimum, WidestTrench(d, minimum));
}

double RecommendedHeightOfFillFor(const TDesignData& d) { return RecommendedHeightOfFillOf(d); }

double MinimumHeightOfFillFor(const TDesignData& d) { return MinimumHeightOfFillOf(d); }

double FillDepthForHeight(const TDesignData& d, double heightOfFill) { return AsFillDepth(d, heightOfFill); }

double RecommendedTrenchWidthFor(const TDesignData& d) {
  if (Jacked(d)) {
    // A jacked pipe's recommended width is 100 mm over its diameter, e.g. 1.000 m for a 900 mm
    // pipe.
    return R3((Diameter(d) + 100.0) / 1000.0);
  }
  if (Condition(d) == ConditionCode::TrenchSlopingFromBase) {
    return R3(RecommendedTrenchWidthOf(d) + SlopingWallsAllowance(d));
  }
  return RecommendedTrenchWidthOf(d);
}

void ApplyTrenchWidthRule(TDesignData& d, TRuleForm form) {
  // On Reset, or when the width is out of range, the width becomes the one
  // RecommendedTrenchWidthFor gives.
  if (Replaces(form, TrenchWidthRange(d), d.TrenchWidth())) {
    d.SetTrenchWidth(RecommendedTrenchWidthFor(d));
  }
}

TRange AlternateWidthRange(const TDesignData& d) {
  const double minimum = MinimumTrenchWidthOf(d);
  return MetreRange(minimum, WidestTrench(d, minimum));
}

void ApplyAlternateWidthRule(TDesignData& d, TRuleForm form) {
  // Only a trench sloping from its base has an alternate width. It is derived from the trench
  // width, support type and slope, and SlopeForWidths keeps an out-of-range slope out of the
  // formula.
  if (Condition(d) == ConditionCode::TrenchSlopingFromBase &&
      Replaces(form, AlternateWidthRange(d), d.AlternateWidth())) {
    d.SetAlternateWidth(
        InstallationGeometry().AlternateWidth(TSupportType{d.SupportType()}, Diameter(d), d.TrenchWidth(), SlopeForWidths(d)));
  }
}

TRange DimensionInputRange(const TDesignData& d) {
  // The other conditions get an empty 0 to 0 range, and their field is hidden.
  switch (Condition(d)) {
    case ConditionCode::TrenchSlopingFromBase:
    case ConditionCode::TrenchSlopingFromTop:
      return SlopeOfWallRange();
    case ConditionCode::PositiveProjection:
      return MetreRange(0.0, MaximumPositiveProjectionOf(d));
    case ConditionCode::NegativeProjection:
      // The depth bounds are the depths at ratios 0.5 and 2.0 of the trench width, so they move
      // with the width.
      return MetreRange(InstallationGeometry().NegativeProjectionDepth(MinimumNegativeProjectionRatio, d.TrenchWidth()),
                        InstallationGeometry().NegativeProjectionDepth(MaximumNegativeProjectionRatio, d.TrenchWidth()));
    default:
      return MetreRange(0.0, 0.0);
  }
}

void ApplyDimensionInputRule(TDesignData& d, TRuleForm form) {
  const TRange range = DimensionInputRange(d);
  if (SlopingWalls(d)) {
    // The replacements are slope 4, the largest positive projection height, or the smallest
    // negative projection depth.
    if (Replaces(form, range, d.SlopeOfWall())) {
      d.SetSlopeOfWall(DefaultSlopeOfWall);
    }
  } else if (Condition(d) == ConditionCode::PositiveProjection) {
    if (Replaces(form, range, d.ProjectionHeight())) {
      d.SetProjectionHeight(range.Maximum);
    }
  } else if (Condition(d) == ConditionCode::NegativeProjection) {
    if (Replaces(form, range, d.ProjectionHeight())) {
      d.SetProjectionHeight(range.Minimum);
    }
  }
}

TRange ProjectionRatioRange(const TDesignData& d) {
  if (Condition(d) == ConditionCode::PositiveProjection) {
    // The upper bound is the ratio of the largest projection height to the diameter. Every other
    // condition gets the negative bounds, which matter only while the field is shown.
    return MetreRange(0.0, InstallationGeometry().PositiveProjectionRatio(MaximumPositiveProjectionOf(d), Diameter(d)));
  }
  return MetreRange(MinimumNegativeProjectionRatio, MaximumNegativeProjectionRatio);
}

bool ProjectionPairAgrees(const TDesignData& d) {
  if (Condition(d) != ConditionCode::PositiveProjection) return true;
  const double height = InstallationGeometry().PositiveProjectionHeight(d.ProjectionRatio(), Diameter(d));
  const double ratio = InstallationGeometry().PositiveProjectionRatio(d.ProjectionHeight(), Diameter(d));
  // The pair agrees when the height from the ratio matches the height, or the ratio from the
  // height matches the ratio, each to 0.001. Only positive projection is checked.
  return CompareAtPrecision(height, d.ProjectionHeight(), 0.001) == 0 ||
         CompareAtPrecision(ratio, d.ProjectionRatio(), 0.001) == 0;
}

bool ApplyProjectionPairRule(TDesignData& d) {
  // Returns whether the height changed. The ratio wins, and the height is recomputed from it.
  if (ProjectionPairAgrees(d)) return false;
  d.SetProjectionHeight(InstallationGeometry().PositiveProjectionHeight(d.ProjectionRatio(), Diameter(d)));
  return true;
}

void ApplyProjectionRatioRule(TDesignData& d, TRuleForm form) {
  // Nothing is done for a condition that is not an embankment, nor, in Keep form, while the ratio
  // is in range.
  if (!Embankment(d) || !Replaces(form, ProjectionRatioRange(d), d.ProjectionRatio())) {
    return;
  }
  if (Condition(d) == ConditionCode::PositiveProjection) {
    d.SetProjectionRatio(InstallationGeometry().PositiveProjectionRatio(d.ProjectionHeight(), Diameter(d)));
  } else if (d.TrenchWidth() > 0.0) {
    d.SetProjectionRatio(InstallationGeometry().NegativeProjectionRatio(d.ProjectionHeight(), d.TrenchWidth()));
  } else {
    // No ratio to a trench of no width (one being typed): the smallest ratio.
    d.SetProjectionRatio(MinimumNegativeProjectionRatio);
  }
}

TRange FillDepthRange(const TDesignData& d) {
  // Both bounds are heights converted to the form the fill is entered in: the minimum height of
  // fill up to 50 m, given as depths to invert when the fill is entered that way.
  return MetreRange(AsFillDepth(d, MinimumHeightOfFillOf(d)), AsFillDepth(d, MaximumFill));
}

void ApplyFillDepthRule(TDesignData& d, TRuleForm form) {
  if (Replaces(form, FillDepthRange(d), d.FillDepth())) {
    // The replacement never lowers the fill below its current height. With a height of fill of 0.4
    // m and a recommended 0.6 m it becomes 0.6 m; with 0.8 m it stays 0.8 m. Either is converted
    // to a depth to invert when the fill is entered that way.
    d.SetFillDepth(AsFillDepth(d, std::max(d.HeightOfFill(), RecommendedHeightOfFillOf(d))));
  }
}

void ApplyHeightOfFillRule(TDesignData& d) {
  // The height of fill is the fill depth itself, or it is derived from the depth to invert through
  // the diameter and wall thickness.
  d.SetHeightOfFill(d.FillAs() == FillAsCode::HeightOfFill
                        ? d.FillDepth()
                        : InstallationGeometry().HeightOfFill(Diameter(d), d.WallThickness(), d.FillDepth()));
}

std::vector<TBeddingFactorEntry> BeddingFactorChoicesFor(const TDesignData& d) {
  std::vector<TBeddingFactorEntry> entries;
  if (Jacked(d)) {
    // Over-excavation and back-grouting first, as the support comment reads.
    for (auto it = JackingBeddingFactors.rbegin(); it != JackingBeddingFactors.rend(); ++it) {
      entries.push_back({*it, StrFormat("%.1f", *it)});
    }
    return entries;
  }
  const TBeddingFactorChoice choice = BeddingFactorsFor(d.SupportType(), Condition(d));
  // Only the first Count factors of the table for the support type and condition are offered, each
  // labelled with one decimal.
  for (int i = 0; i < choice.Count; ++i) {
    const double factor = choice.Factors[static_cast<std::size_t>(i)];
    entries.push_back({factor, StrFormat("%.1f", factor)});
  }
  return entries;
}

void ApplyBeddingFactorRule(TDesignData& d, TRuleForm form) {
  const std::vector<TBeddingFactorEntry> entries = BeddingFactorChoicesFor(d);
  // The maximum factor replaces the stored one on Reset, or when the stored factor matches no
  // listed entry.
  if (form == TRuleForm::Reset || SelectedBeddingFactor(entries, d.BeddingFactor()) < 0) {
    d.SetBeddingFactor(MaximumBeddingFactorOf(d));
  }
}

// --- The page -----------------------------------------------------------------

TInstallationPageState InstallationPageState(const TDesignData& d) {
  TInstallationPageState s;
  const int condition = Condition(d);
  s.Conditions = InstallationChoicesFor(d.JointType());
  s.Condition = condition;
  // The condition can be chosen only when ListedCondition would not force it, that is with no
  // multiple barrels and no jacking joint.
  s.ConditionEnabled = !d.MultipleBarrels() && d.JointType() != JointTypeCode::JackingPipeJoint;

  s.Soils = SoilChoicesFor(condition);
  s.SoilType = d.SoilType();
  // Density and Ku are always shown, but they are editable only for the other soil, since a listed
  // soil takes its values from the table.
  const bool other = IsOtherSoil(condition, d.SoilType());
  s.SoilDensity = SoilField(SoilDensityRange(), d.SoilDensity(), true, other);
  s.SoilDensity.Label = "Densit&y (kN/m\u00b3):";
  s.SoilKu = SoilField(SoilKuRange(), d.SoilKu(), true, other);
  // Cohesion is shown only for a jacked pipe, and it is always editable.
  s.SoilCohesion = SoilField(SoilCohesionRange(), d.SoilCohesion(), condition == ConditionCode::JackingPipe, true);
  s.SoilPrompt = SoilPromptFor(condition);
  s.SoilPromptVisible = !s.SoilPrompt.empty();
  s.FoundationVisible = condition == ConditionCode::NegativeProjection;
  s.Foundations = FoundationChoices();
  s.FoundationType = d.FoundationType();
  s.SoilComment = SoilCommentFor(condition, d.SettlementRatio());
  s.SoilCommentVisible = !s.SoilComment.empty();

  s.TrenchWidth = TrenchWidthField(d);
  s.AlternateWidth = AlternateWidthField(d);
  s.FillAsChoices = FillAsChoices();
  s.FillAs = d.FillAs();
  s.FillDepth = FillDepthField(d);
  s.DimensionInput = DimensionInputField(d);
  s.ProjectionRatio = ProjectionRatioField(d);

  // A jacked pipe hides the support choice, and its bedding factors come from the jacking list.
  s.SupportVisible = condition != ConditionCode::JackingPipe;
  s.Supports = SupportChoices();
  s.SupportType = d.SupportType();
  s.BeddingFactors = BeddingFactorChoicesFor(d);
  // The index is -1 when the stored factor is not listed, which leaves no entry selected.
  s.BeddingFactorIndex = SelectedBeddingFactor(s.BeddingFactors, d.BeddingFactor());
  s.SupportComment = SupportCommentFor(d.SupportType(), condition);
  s.CompactionNoteVisible = CompactionNoteVisibleFor(d.SupportType(), condition);
  s.CompactionNote = CompactionNote;
  s.MoreInfoVisible = s.CompactionNoteVisible;
  s.ClsmLinkVisible = ClsmLinkVisibleFor(d.SupportType(), condition);

  // The diagram is drawn only when all five dimension fields accept their values.
  s.DiagramDrawable = s.TrenchWidth.Accepted() && s.AlternateWidth.Accepted() && s.FillDepth.Accepted() &&
                      s.DimensionInput.Accepted() && s.ProjectionRatio.Accepted();
  s.SoilHelpTopic = SoilHelpTopicFor(d.JointType());
  s.DimensionHelpTopic = DimensionHelpTopicFor(condition);
  return s;
}

TInstallationPageState InstallationPageStart(TDesignData& d, TInstallationPageStart& started) {
  // The starting soil and support types are stored for InstallationPageFinish before any rule can
  // change them.
  started = {d.SoilType(), d.SupportType()};
  // The condition before the installation rule lets the soil type be carried over by name into the
  // new condition's list.
  const int previousCondition = Condition(d);
  // The rules run in dependency order, all in Keep form. The soil values follow the condition and
  // soil type. The widths come before the projections, whose negative depth bounds follow the
  // trench width. The support type also comes before the projections, since the positive bound
  // follows the support. The fill follows the widths and projections, as the minimum fill uses
  // both, and the bedding factor comes last.
  ApplyInstallationRule(d);
  ApplySoilTypeRule(d, previousCondition);
  ApplySoilDensityRule(d, TRuleForm::Keep);
  ApplySoilKuRule(d, TRuleForm::Keep);
  ApplyFoundationRule(d, TRuleForm::Keep);
  ApplySettlementRatioRule(d);
  ApplySoilCohesionRule(d, TRuleForm::Keep);
  ApplyWidthRules(d, TRuleForm::Keep);
  ApplyFillAsRule(d);
  ApplySupportTypeRule(d);
  ApplyProjectionRules(d, TRuleForm::Keep);
  // A positive projection's height is brought into line with its ratio after the projection rules
  // have run.
  ApplyProjectionPairRule(d);
  ApplyFillRules(d, TRuleForm::Keep);
  ApplyBeddingFactorRule(d, TRuleForm::Keep);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageConditionChanged(TDesignData& d, int installationCondition) {
  // A jacking joint keeps the jacking condition whatever is chosen. The foundation and settlement
  // ratio follow the new condition, and the widths, projection and fill are reset rather than only
  // clamped.
  d.SetInstallationCondition(d.JointType() == JointTypeCode::JackingPipeJoint ? ConditionCode::JackingPipe
                                                                             : installationCondition);
  ApplyFoundationRule(d, TRuleForm::Keep);
  ApplySettlementRatioRule(d);
  ApplyWidthRules(d, TRuleForm::Reset);
  ApplyProjectionRules(d, TRuleForm::Reset);
  ApplyFillRules(d, TRuleForm::Reset);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageSoilTypeChanged(TDesignData& d, int soilType) {
  d.SetSoilType(soilType);
  // Reset puts the new soil's table values into density, Ku and cohesion, replacing any values
  // entered for the previous soil.
  ApplySoilDensityRule(d, TRuleForm::Reset);
  ApplySoilKuRule(d, TRuleForm::Reset);
  ApplySoilCohesionRule(d, TRuleForm::Reset);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageSoilDensityChanged(TDesignData& d, double density) {
  d.SetSoilDensity(density);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageSoilKuChanged(TDesignData& d, double ku) {
  d.SetSoilKu(ku);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageSoilCohesionChanged(TDesignData& d, double cohesion) {
  d.SetSoilCohesion(cohesion);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageFoundationTypeChanged(TDesignData& d, int foundationType) {
  d.SetFoundationType(foundationType);
  // The settlement ratio follows the new foundation type.
  ApplySettlementRatioRule(d);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageTrenchWidthChanged(TDesignData& d, double trenchWidth) {
  d.SetTrenchWidth(trenchWidth);
  // The alternate width is recomputed from the new trench width. A negative projection's depth
  // bounds and ratio depend on the trench width, and the minimum fill depends on both, so these
  // are reset too.
  ApplyAlternateWidthRule(d, TRuleForm::Reset);
  if (Condition(d) == ConditionCode::NegativeProjection) {
    ApplyProjectionRules(d, TRuleForm::Reset);
  }
  ApplyFillRules(d, TRuleForm::Reset);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageAlternateWidthChanged(TDesignData& d, double alternateWidth) {
  d.SetAlternateWidth(alternateWidth);
  // The trench width is derived back from the alternate width and only clamped to its range. The
  // values that depend on it are kept wherever they are still in range, not reset.
  d.SetTrenchWidth(
      InstallationGeometry().TrenchWidth(TSupportType{d.SupportType()}, Diameter(d), alternateWidth, SlopeForWidths(d)));
  ApplyTrenchWidthRule(d, TRuleForm::Keep);
  if (Condition(d) == ConditionCode::NegativeProjection) {
    ApplyProjectionRules(d, TRuleForm::Keep);
  }
  ApplyFillRules(d, TRuleForm::Keep);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageFillAsChanged(TDesignData& d, int fillAs) {
  d.SetFillAs(fillAs);
  // The current height of fill is re-expressed in the new form, so switching between height of
  // fill and depth to invert leaves the fill itself unchanged.
  d.SetFillDepth(AsFillDepth(d, d.HeightOfFill()));
  ApplyFillRules(d, TRuleForm::Keep);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageFillDepthChanged(TDesignData& d, double fillDepth) {
  // No range rule runs here, so a value being typed stays as typed until the exit handler checks
  // it.
  d.SetFillDepth(fillDepth);
  ApplyHeightOfFillRule(d);
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageDimensionInputChanged(TDesignData& d, double value) {
  // An embankment's projection height moves the minimum fill and the ratio, so both are reset.
  // Reset always replaces, so the ratio is recomputed from the new height.
  if (Embankment(d)) {
    d.SetProjectionHeight(value);
    ApplyFillRules(d, TRuleForm::Reset);
    ApplyProjectionRatioRule(d, TRuleForm::Reset);
  } else if (SlopingWalls(d)) {
    d.SetSlopeOfWall(value);
    // Only a trench sloping from its base works its widths from the slope; a trench sloping from
    // its top just stores the slope.
    if (Condition(d) == ConditionCode::TrenchSlopingFromBase) {
      ApplyWidthRules(d, TRuleForm::Reset);
      ApplyFillRules(d, TRuleForm::Keep);
    }
  }
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageProjectionRatioChanged(TDesignData& d, double ratio) {
  d.SetProjectionRatio(ratio);
  // The height or depth follows the entered ratio: through the diameter for positive projection,
  // and through the trench width for negative projection.
  if (Condition(d) == ConditionCode::PositiveProjection) {
    d.SetProjectionHeight(InstallationGeometry().PositiveProjectionHeight(ratio, Diameter(d)));
  } else if (Condition(d) == ConditionCode::NegativeProjection) {
    d.SetProjectionHeight(InstallationGeometry().NegativeProjectionDepth(ratio, d.TrenchWidth()));
  }
  return InstallationPageState(d);
}

TInstallationPageState InstallationPageSupportTypeChanged(TDesignData& d, int supportType) {
  d.SetSupportType(supportType);
  // A new support type changes the bed zone depth behind the sloping walls allowance and the
  // largest positive projection, so those two conditions reset their widths or projection and then
  // keep the fill in range. The bedding factor is reset to the new support's maximum, and
  // StSupportType mirrors the support type.
  if (Condition(d) == ConditionCode::TrenchSlopingFromBase) {
    ApplyWidthRules(d, TRuleForm::Reset);
    ApplyFillRules(d, TRuleForm::Keep);
  } else if (Condition(d) == ConditionCode::PositiveProjection) {
    ApplyProjectionRules(d, TRuleForm::Reset);
    ApplyFillRules(d, TRuleForm::Keep);
  }
  ApplyBeddingFactorRule(d, TRuleForm::Reset);
  d.SetStSupportType(d.SupportType());
  return InstallationPageState(d);
}

std::optional<TRecommendedPrompt> TrenchWidthPrompt(const TDesignData& d) {
  // There is no prompt for a jacked pipe, nor for a width outside its range.
  if (Jacked(d) || !TrenchWidthRange(d).Contains(d.TrenchWidth())) {
    return std::nullopt;
  }
  double recommended = RecommendedTrenchWidthOf(d);
  if (Condition(d) == ConditionCode::TrenchSlopingFromBase) {
    // For a trench sloping from its base, the recommended width is converted through the
    // geometry's TrenchWidth, with the support type and slope, before the comparison.
    recommended = InstallationGeometry().TrenchWidth(TSupportType{d.SupportType()}, Diameter(d), recommended, SlopeForWidths(d));
  }
  // A prompt comes only when the width is below the recommended one by a millimetre or more.
  if (CompareAtPrecision(d.TrenchWidth(), recommended, Millimetre) >= 0) {
    return std::nullopt;
  }
  const char* name = Condition(d) == ConditionCode::PositiveProjection ? "width B" : "trench width B";
  return WidthPrompt(d.SupportType(), name, d.TrenchWidth(), recommended);
}

std::optional<TRecommendedPrompt> AlternateWidthPrompt(const TDesignData& d) {
  // The alternate width is compared with the recommended trench width as it is, unconverted.
  const double recommended = RecommendedTrenchWidthOf(d);
  if (Condition(d) != ConditionCode::TrenchSlopingFromBase || !AlternateWidthRange(d).Contains(d.AlternateWidth()) ||
      CompareAtPrecision(d.AlternateWidth(), recommended, Millimetre) >= 0) {
    return std::nullopt;
  }
  return WidthPrompt(d.SupportType(), "alternate width B'", d.AlternateWidth(), recommended);
}

std::optional<TRecommendedPrompt> FillDepthPrompt(const TDesignData& d) {
  if (!FillDepthRange(d).Contains(d.FillDepth())) {
    return std::nullopt;
  }
  const double recommended = RecommendedHeightOfFillOf(d);
  if (d.FillAs() == FillAsCode::DepthToInvert) {
    // When the fill is entered as a depth to invert, the recommended height is converted, so both
    // sides of the comparison are depths.
    const double depth = AsDepthToInvert(d, recommended);
    if (CompareAtPrecision(d.FillDepth(), depth, Millimetre) < 0) {
      return FillPrompt("depth to invert", d.FillDepth(), depth);
    }
  } else if (CompareAtPrecision(d.FillDepth(), recommended, Millimetre) < 0) {
    // With a railway load considered, the height of fill is named the height to top of rail.
    return FillPrompt(ConsidersRailway(d) ? "height to top of rail" : "height of fill", d.FillDepth(), recommended);
  }
  return std::nullopt;
}

std::optional<TRecommendedPrompt> BeddingFactorPrompt(const TDesignData& d, double entryBeddingFactor) {
  const double maximum = MaximumBeddingFactorOf(d);
  // There is no prompt for a jacked pipe, for a factor unchanged since entry, or for the maximum
  // factor; only a newly chosen reduced factor asks.
  if (Jacked(d) || CompareAtPrecision(d.BeddingFactor(), entryBeddingFactor, 0.1) == 0 ||
      CompareAtPrecision(d.BeddingFactor(), maximum, 0.1) == 0) {
    return std::nullopt;
  }
  TRecommendedPrompt p;
  p.Message = JoinPromptParts(
      {StrFormat("The reduced bedding factor (%.1f) has been selected which is used when the", d.BeddingFactor()),
       "select fill in the bed or haunch zones has a grading curve with the",
       "fraction passing the 0.6 mm sieve size outside the requirement of",
       "AS/NZS 3725:2007, and is not cement stabilised."});
  p.KeepChoice = StrFormat("A&ccept reduced bedding factor of %.1f.", d.BeddingFactor());
  p.AdoptChoice = StrFormat("&Adopt maximum bedding factor of %.1f.", maximum);
  p.Recommended = maximum;
  return p;
}

void InstallationPageTrenchWidthEnter(const TDesignData& d, double& entryTrenchWidth) {
  // Each Enter call hands the entry value, the current value and its range to FollowEntryValue;
  // the entry it leaves is what the matching Exit compares against.
  FollowEntryValue(entryTrenchWidth, d.TrenchWidth(), TrenchWidthRange(d));
}

void InstallationPageAlternateWidthEnter(const TDesignData& d, double& entryAlternateWidth) {
  FollowEntryValue(entryAlternateWidth, d.AlternateWidth(), AlternateWidthRange(d));
}

void InstallationPageFillDepthEnter(const TDesignData& d, double& entryFillDepth) {
  FollowEntryValue(entryFillDepth, d.FillDepth(), FillDepthRange(d));
}

TInstallationPageState InstallationPageTrenchWidthExit(TDesignData& d, double& entryTrenchWidth,
                                                       const TAskRecommendedValue& ask) {
  // Each Exit binds ExitWithPrompt to its field's getter, setter, prompt, change handler and
  // range.
  return ExitWithPrompt(
      d, entryTrenchWidth, ask, [](const TDesignData& r) { return r.TrenchWidth(); },
      [](TDesignData& r, double v) { r.SetTrenchWidth(v); }, TrenchWidthPrompt, InstallationPageTrenchWidthChanged,
      TrenchWidthRange);
}

TInstallationPageState InstallationPageAlternateWidthExit(TDesignData& d, double& entryAlternateWidth,
                                                          const TAskRecommendedValue& ask) {
  return ExitWithPrompt(
      d, entryAlternateWidth, ask, [](const TDesignData& r) { return r.AlternateWidth(); },
      [](TDesignData& r, double v) { r.SetAlternateWidth(v); }, AlternateWidthPrompt,
      InstallationPageAlternateWidthChanged, AlternateWidthRange);
}

TInstallationPageState InstallationPageFillDepthExit(TDesignData& d, double& entryFillDepth,
                                                     const TAskRecommendedValue& ask) {
  return ExitWithPrompt(
      d, entryFillDepth, ask, [](const TDesignData& r) { return r.FillDepth(); },
      [](TDesignData& r, double v) { r.SetFillDepth(v); }, FillDepthPrompt, InstallationPageFillDepthChanged,
      FillDepthRange);
}

TInstallationPageState InstallationPageBeddingFactorChanged(TDesignData& d, double beddingFactor,
                                                            double& entryBeddingFactor,
                                                            const TAskRecommendedValue& ask) {
  d.SetBeddingFactor(beddingFactor);
  if (const std::optional<TRecommendedPrompt> p = BeddingFactorPrompt(d, entryBeddingFactor)) {
    // The chosen factor is written first so that BeddingFactorPrompt sees it; the answer then
    // settles the stored factor from the chosen, maximum and entry factors.
    d.SetBeddingFactor(RecommendedResultValue(ask(*p), beddingFactor, p->Recommended, entryBeddingFactor));
  }
  // The entry follows the factor now stored, so choosing the same factor again does not prompt.
  entryBeddingFactor = d.BeddingFactor();
  return InstallationPageState(d);
}

std::string InstallationPageVerify(const TDesignData& d) {
  const TInstallationPageState s = InstallationPageState(d);
  // Fields are checked in page order. The first one that does not accept its value gives its key;
  // an empty string means all accept.
  const std::pair<const TFieldState*, const char*> fields[] = {
      {&s.SoilDensity, InstallationPageField::SoilDensity},
      {&s.SoilKu, InstallationPageField::SoilKu},
      {&s.SoilCohesion, InstallationPageField::SoilCohesion},
      {&s.TrenchWidth, InstallationPageField::TrenchWidth},
      {&s.AlternateWidth, InstallationPageField::AlternateWidth},
      {&s.FillDepth, InstallationPageField::FillDepth},
      {&s.DimensionInput, InstallationPageField::DimensionInput},
      {&s.ProjectionRatio, InstallationPageField::ProjectionRatio},
  };
  for (const auto& [field, key] : fields) {
    if (!field->Accepted()) {
      return key;
    }
  }
  return {};
}

void InstallationPageFinish(TDesignData& d, const TInstallationPageStart& started) {
  if (d.SoilType() != started.SoilType) {
    // The overlay and ordinary backfill are the excavated soil put back.
    for (int zone : {4, 5}) d.SetBulkingFactor(zone, DefaultBulkingFactor(zone, Condition(d), d.SoilType()));
  }
  // A changed support type resets the bulking factors of zones 1 and 2 for the current condition
  // and soil.
  if (d.SupportType() != started.SupportType) {
    for (int zone : {1, 2}) d.SetBulkingFactor(zone, DefaultBulkingFactor(zone, Condition(d), d.SoilType()));
  }
}

}  // namespace tovrane
