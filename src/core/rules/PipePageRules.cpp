/*
 * Keeps a design's pipe values consistent through one chain of rules, where each rule reads what
 * the ones before it set. The nominal diameter picks a table row. The row gives the external
 * diameter and wall. The diameter and collar give the socket, and diameter and socket give the
 * spacing range and recommendation, from which the socket spacing follows. Each page event writes
 * one value, reruns only the part of the chain below it, and rebuilds the whole page state from
 * the design. The keep form of a rule corrects only an unlisted or out-of-range value, while the
 * reset form always writes the default.
 */
#include "rules/PipePageRules.h"

#include <algorithm>
#include <cmath>

#include "model/InstallationGeometry.h"
#include "util/Format.h"
#include "util/Rounding.h"

namespace tovrane {

namespace {

constexpr int MinimumOutsideDiameter = 100;
constexpr int MaximumOutsideDiameter = 6000;
constexpr int MinimumNumberOfBarrels = 2;
constexpr int MaximumNumberOfBarrels = 100;
// Only the upper bound of the barrel spacing range is fixed; the lower bound comes from the
// installation geometry of each pipe and socket.
constexpr double MaximumBarrelSpacing = 3000.0;
// Sizes up to this one need uniform bedding; from the large one on, some
// makers offer an in-wall rubber ring.
constexpr int SmallDiameterLimit = 600;
constexpr int LargeDiameterFrom = 1950;
// Internal water is weighed for sizes above this one.
constexpr int InternalWaterFrom = 1800;

constexpr const char* SmallDiameterNote =
    "* Uniform bedding support and sound foundation is most important for small diameter pipe.";
constexpr const char* LargeDiameterNote =
    "* For this diameter some manufacturers provide an in-wall rubber ring that provides a flush barrel over the "
    "entire length. Contact manufacturers for further details. Class of pipe will remain the same.";

// Looked up by code through ByCode, so the order of entries must follow the joint type codes; a
// code with no entry yields an empty picture name.
constexpr std::array<const char*, 3> PipePictures = {"JTFJ", "JTJPJ", "JTRRJ"};
constexpr std::array<const char*, 3> OrientationPictures = {"POPERP", "POLONG", "POSKEW"};

template <typename TRecord>
void ApplyApplication(TRecord& r) {
  // Any application code without a table entry, including zero from an unset record, falls back to
  // drainage.
  if (ByCode(PipeApplicationNames, r.PipeApplication()) == nullptr) {
    r.SetPipeApplication(PipeApplicationCode::Drainage);
  }
}

template <typename TRecord>
void ApplyJointType(TRecord& r, TRuleForm form) {
  // The offered list depends on the application, so the application rule must already have run.
  const std::vector<TChoice> offered = JointTypeChoicesFor(r.PipeApplication());
  // Reset writes the rubber ring joint without consulting the offered list; keep replaces a joint
  // type that is not offered with the first offered one.
  if (form == TRuleForm::Reset) {
    r.SetJointType(JointTypeCode::RubberRingJoint);
  } else if (!OffersCode(offered, r.JointType())) {
    r.SetJointType(offered.front().Code);
  }
}

bool OutsideDiameterInRange(const TDesignData& d) { return OutsideDiameterRange().Contains(d.OutsideDiameter()); }

// The range's lower bound depends on the socket diameter, so this check is only meaningful after
// the socket rule has run.
bool BarrelSpacingInRange(const TDesignData& d) { return BarrelSpacingRange(d).Contains(d.BarrelSpacing()); }

double RecommendedBarrelSpacing(const TDesignData& d) {
  // Both the diameter and the socket feed the recommendation, which is why every caller settles
  // the socket before the spacing.
  return InstallationGeometry().RecommendedBarrelSpacing(d.OutsideDiameter(), d.SocketDiameter());
}

// Only the rubber ring joint has separate single and multiple barrel pictures; an unknown joint
// type gives an empty name.
std::string BarrelsPictureFor(const TDesignData& d) {
  switch (d.JointType()) {
    case JointTypeCode::FlushJoint:
      return "BSFJ";
    case JointTypeCode::JackingPipeJoint:
      return "BSJPJ";
    case JointTypeCode::RubberRingJoint:
      return d.MultipleBarrels() ? "BMRRJ" : "BSRRJ";
    default:
      return {};
  }
}

TFieldState OutsideDiameterField(const TDesignData& d) {
  TFieldState f;
  f.Label = "Actual e&xternal diameter, D (mm):";
  f.Range = OutsideDiameterRange();
  f.Value = d.OutsideDiameter();
  return f;
}

TFieldState NumberOfBarrelsField(const TDesignData& d) {
  TFieldState f;
  f.Label = "Number of ba&rrels:";
  // Enabled only with multiple barrels, so that a count the user cannot edit does not hold the
  // page.
  f.Enabled = d.MultipleBarrels();
  f.Range = NumberOfBarrelsRange();
  f.Value = d.NumberOfBarrels();
  return f;
}

TFieldState BarrelSpacingField(const TDesignData& d) {
  TFieldState f;
  f.Label = "Barrel s&pacing, Ic (mm):";
  f.Enabled = d.MultipleBarrels();
  // Recomputed each time the state is built, so the limits follow the current diameter and socket.
  f.Range = BarrelSpacingRange(d);
  f.Value = d.BarrelSpacing();
  return f;
}

// The diameter rules that follow a new nominal diameter (or a joint type
// with its own size table): the tabled diameter, wall and socket.
void ApplyNewSizeRules(TDesignData& d) {
  // The nominal diameter goes first so that SelectedPipeSize finds a row for the others. The reset
  // form then replaces any typed diameter with the tabled one. The socket comes last because it
  // reads the new diameter and the row's collar. The barrel spacing is left to the callers.
  ApplyNominalDiameterRule(d);
  ApplyOutsideDiameterRule(d, TRuleForm::Reset);
  ApplyWallThicknessRule(d);
  ApplySocketDiameterRule(d);
}

// What a change of the external diameter moves: socket, spacing, socket
// spacing. A diameter out of range (also one half typed, "13" on the way to
// "1300") moves nothing: the minimum spacing of such a diameter would throw
// away the spacing the user chose.
void ApplyOutsideDiameterRules(TDesignData& d) {
  if (!OutsideDiameterInRange(d)) {
    return;
  }
  ApplySocketDiameterRule(d);
  // Keep form: a spacing still inside the new range stays, and one below the new minimum becomes
  // the recommended spacing.
  ApplyBarrelSpacingRule(d, TRuleForm::Keep);
  // Runs last because it reads the spacing settled just above.
  ApplySocketSpacingRule(d);
}

// The barrel spacing prompt's message and first choice by support type.
TRecommendedPrompt BarrelSpacingPromptFor(int supportType, double spacing, double recommended) {
  TRecommendedPrompt p;
  // Shown as the field shows them, at whole millimetres.
  const std::string typed = FixedText(spacing, 0);
  const std::string advised = FixedText(recommended, 0);
  // For example, a typed spacing of 800 and a recommendation of 950 read "The barrel spacing (800
  // mm) is less than the recommended value of 950 mm, ..." with the zone wording added after it.
  const std::string opening = StrFormat("The barrel spacing (%s mm) is less than the recommended", typed.c_str());
  const std::string compaction =
      StrFormat("&Compaction can be achieved, accept lower barrel spacing of %s mm.", typed.c_str());
  const std::string ifCompaction =
      StrFormat("value of %s mm, however if compaction can be achieved in the", advised.c_str());
  // Support types that compact some zones make keeping the lower spacing conditional on that
  // compaction, while None offers a plain acceptance.
  switch (CompactionZonesFor(supportType)) {
    case TCompactionZones::BedAndHaunch:
      p.Message = JoinPromptParts({opening, ifCompaction, "bed and haunch zones then the value selected may be used."});
      p.KeepChoice = compaction;
      break;
    case TCompactionZones::BedHaunchAndSide:
      p.Message =
          JoinPromptParts({opening, ifCompaction, "bed, haunch and size zones then the value selected may be used."});
      p.KeepChoice = compaction;
      break;
    case TCompactionZones::None:
      p.Message = JoinPromptParts({opening, StrFormat("value of %s mm.", advised.c_str())});
      p.KeepChoice = StrFormat("A&ccept lower barrel spacing of %s mm.", typed.c_str());
      break;
  }
  // Set for every case; the exit handler takes Recommended when the adopt answer comes back.
  p.AdoptChoice = StrFormat("&Adopt minimum recommended barrel spacing of %s mm.", advised.c_str());
  p.Recommended = recommended;
  return p;
}

}  // namespace

// --- Lists and rules shared with the project settings ------------------------

std::vector<TChoice> ApplicationChoices() {
  std::vector<TChoice> choices;
  // Codes run from 1 to the table's size, each named from the table's entry for that code.
  for (int code = 1; code <= static_cast<int>(PipeApplicationNames.size()); ++code) {
    choices.push_back({code, std::string(NameOfCode(PipeApplicationNames, code))});
  }
  return choices;
}

std::vector<TChoice> JointTypeChoicesFor(int pipeApplication) {
  const bool flushOffered =
      pipeApplication != PipeApplicationCode::Sewerage && pipeApplication != PipeApplicationCode::Pressure;
  std::vector<TChoice> choices;
  // For sewerage and pressure the list starts at code 2, leaving code 1 out; every other
  // application gets every code.
  for (int code = flushOffered ? 1 : 2; code <= static_cast<int>(JointTypes.size()); ++code) {
    // Dereferences without a check, so each code from 1 to the table size must have an entry.
    choices.push_back({code, ByCode(JointTypes, code)->Name});
  }
  return choices;
}

bool PressureNoteVisibleFor(int pipeApplication) { return pipeApplication == PipeApplicationCode::Pressure; }

std::string PipePictureFor(int jointType) {
  const char* const* picture = ByCode(PipePictures, jointType);
  return picture != nullptr ? *picture : "";
}

std::string OrientationPictureFor(int orientation) {
  const char* const* picture = ByCode(OrientationPictures, orientation);
  return picture != nullptr ? *picture : "";
}

// The templates let the design and the project settings share one rule; each record only needs the
// matching accessors.
void ApplyApplicationRule(TDesignData& d) { ApplyApplication(d); }
void ApplyApplicationRule(TProjectSettingsData& s) { ApplyApplication(s); }
void ApplyJointTypeRule(TDesignData& d, TRuleForm form) { ApplyJointType(d, form); }
void ApplyJointTypeRule(TProjectSettingsData& s, TRuleForm form) { ApplyJointType(s, form); }

// --- Ranges and rules of the pipe ---------------------------------------------

TRange OutsideDiameterRange() { return {MinimumOutsideDiameter, MaximumOutsideDiameter, 0, true}; }

TRange NumberOfBarrelsRange() { return {MinimumNumberOfBarrels, MaximumNumberOfBarrels, 0, true}; }

double RecommendedBarrelSpacingFor(const TDesignData& d) { return RecommendedBarrelSpacing(d); }

TRange BarrelSpacingRange(const TDesignData& d) {
  return {InstallationGeometry().MinimumBarrelSpacing(d.OutsideDiameter(), d.SocketDiameter()), MaximumBarrelSpacing, 0, false};
}

std::vector<TChoice> NominalDiameterChoicesFor(int jointType) {
  std::vector<TChoice> choices;
  for (const TPipeSize& size : PipeSizesFor(jointType)) {
    // Each choice's code is the nominal diameter itself, and its text is the same number.
    choices.push_back({size.NominalDiameter, StrFormat("%d", size.NominalDiameter)});
  }
  return choices;
}

const TPipeSize* SelectedPipeSize(const TDesignData& d) { return FindPipeSize(d.JointType(), d.NominalDiameter()); }

void ApplyNominalDiameterRule(TDesignData& d) {
  // A size that is not in this joint type's table becomes the table's first size, for example one
  // carried over from another joint type's table. front() needs at least one size.
  if (SelectedPipeSize(d) == nullptr) {
    d.SetNominalDiameter(PipeSizesFor(d.JointType()).front().NominalDiameter);
  }
}

void ApplyOutsideDiameterRule(TDesignData& d, TRuleForm form) {
  const TPipeSize* size = SelectedPipeSize(d);
  // Without a table row nothing changes. Keep replaces only an out-of-range diameter, for example
  // 50 below the minimum of 100, so a typed in-range diameter that differs from the table stays.
  if (size != nullptr && (form == TRuleForm::Reset || !OutsideDiameterInRange(d))) {
    d.SetOutsideDiameter(size->OutsideDiameter);
  }
}

void ApplyWallThicknessRule(TDesignData& d) {
  // The wall always follows the table row; with no row the old wall is left.
  if (const TPipeSize* size = SelectedPipeSize(d)) {
    d.SetWallThickness(size->WallThickness);
  }
}

void ApplySocketDiameterRule(TDesignData& d) {
  // Leaves the socket as it was while the diameter is out of range or half typed.
  if (!OutsideDiameterInRange(d)) {
    return;
  }
  const TPipeSize* size = SelectedPipeSize(d);
  // Only a rubber ring joint has a collar; the other joints are flush.
  const int collar = d.JointType() == JointTypeCode::RubberRingJoint && size != nullptr ? size->CollarThickness : 0;
  // With the collar at zero for flush and jacking joints, the socket is derived from the external
  // diameter alone.
  d.SetSocketDiameter(InstallationGeometry().SocketExternalDiameter(d.OutsideDiameter(), collar));
}

void ApplyBarrelsRule(TDesignData& d, TRuleForm form) {
  // Keep only forbids multiple barrels for jacking pipe joints; reset clears them for any new
  // joint type.
  if (form == TRuleForm::Reset || d.JointType() == JointTypeCode::JackingPipeJoint) {
    d.SetMultipleBarrels(false);
  }
}

void ApplyNumberOfBarrelsRule(TDesignData& d) {
  // A count outside 2 to 100, such as 0 in a new record, becomes 2.
  if (!NumberOfBarrelsRange().Contains(d.NumberOfBarrels())) {
    d.SetNumberOfBarrels(MinimumNumberOfBarrels);
  }
}

void ApplyBarrelSpacingRule(TDesignData& d, TRuleForm form) {
  // Reset always takes the recommended spacing. Keep does so only when the spacing lies outside
  // the current range.
  if (form == TRuleForm::Reset || !BarrelSpacingInRange(d)) {
    d.SetBarrelSpacing(RecommendedBarrelSpacing(d));
  }
}

void ApplySocketSpacingRule(TDesignData& d) {
  // While either value is out of range the old socket spacing stays, so half-typed input does not
  // overwrite it.
  if (OutsideDiameterInRange(d) && BarrelSpacingInRange(d)) {
    d.SetSocketSpacing(InstallationGeometry().SocketSpacing(d.OutsideDiameter(), d.SocketDiameter(), d.BarrelSpacing()));
  }
}

// --- The page -----------------------------------------------------------------

TPipePageState PipePageState(const TDesignData& d) {
  TPipePageState s;
  s.Applications = ApplicationChoices();
  s.Application = d.PipeApplication();
  s.PressureNoteVisible = PressureNoteVisibleFor(d.PipeApplication());
  s.PressureNote = PressureNote;

  s.JointTypes = JointTypeChoicesFor(d.PipeApplication());
  s.JointType = d.JointType();
  s.PipePicture = PipePictureFor(d.JointType());

  s.NominalDiameters = NominalDiameterChoicesFor(d.JointType());
  s.NominalDiameter = d.NominalDiameter();
  // Example: nominal 600 gets the asterisk and the small note, 1800 gets neither note, and 1950
  // gets the large note without the asterisk.
  s.DiameterAsteriskVisible = d.NominalDiameter() <= SmallDiameterLimit;
  if (d.NominalDiameter() <= SmallDiameterLimit) {
    s.DiameterNote = SmallDiameterNote;
  } else if (d.NominalDiameter() >= LargeDiameterFrom) {
    s.DiameterNote = LargeDiameterNote;
  }

  const bool rubberRing = d.JointType() == JointTypeCode::RubberRingJoint;
  s.OutsideDiameter = OutsideDiameterField(d);
  // Both socket texts are always formatted but shown only for the rubber ring joint, the one joint
  // with a collar.
  s.SocketDiameterVisible = rubberRing;
  s.SocketDiameterText = StrFormat("Socket external diameter = %d mm", d.SocketDiameter());

  s.MultipleBarrels = d.MultipleBarrels();
  // Matches ApplyBarrelsRule, which never leaves jacking pipe joints with multiple barrels.
  s.MultipleBarrelsEnabled = d.JointType() != JointTypeCode::JackingPipeJoint;
  s.BarrelControlsEnabled = d.MultipleBarrels();
  s.MultiCellLinkVisible = d.MultipleBarrels();
  s.NumberOfBarrels = NumberOfBarrelsField(d);
  s.BarrelSpacing = BarrelSpacingField(d);
  s.SocketSpacingVisible = rubberRing;
  s.SocketSpacingText = StrFormat("Socket spacing = %.0f mm", d.SocketSpacing());
  s.BarrelsPicture = BarrelsPictureFor(d);

  s.Orientation = d.PipelineOrientation();
  s.OrientationPicture = OrientationPictureFor(d.PipelineOrientation());
  return s;
}

TPipePageState PipePageStart(TDesignData& d, TPipePageStart& started) {
  // The snapshot is taken before any rule runs, so a value the start rules correct counts as
  // changed when the page is finished.
  started = {d.JointType(),       d.NominalDiameter(), d.OutsideDiameter(),
             d.MultipleBarrels(), d.NumberOfBarrels(), d.BarrelSpacing()};
  // Keep forms throughout, in dependency order: application before joint type, the size row before
  // diameter and wall, socket before spacing, and spacing before socket spacing.
  ApplyApplicationRule(d);
  ApplyJointTypeRule(d, TRuleForm::Keep);
  ApplyNominalDiameterRule(d);
  ApplyOutsideDiameterRule(d, TRuleForm::Keep);
  ApplyWallThicknessRule(d);
  ApplySocketDiameterRule(d);
  ApplyBarrelsRule(d, TRuleForm::Keep);
  ApplyNumberOfBarrelsRule(d);
  ApplyBarrelSpacingRule(d, TRuleForm::Keep);
  ApplySocketSpacingRule(d);
  ApplyOrientationRule(d);
  return PipePageState(d);
}

template <typename TRecord>
void ApplyOrientation(TRecord& r) {
  // Relies on the orientation codes running contiguously from Perpendicular to Skew.
  if (r.PipelineOrientation() < OrientationCode::Perpendicular || r.PipelineOrientation() > OrientationCode::Skew) {
    r.SetPipelineOrientation(OrientationCode::Perpendicular);
  }
}

template <typename TRecord>
void ApplyPressureLoad(TRecord& r) {
  // Acts only for pressure pipes when neither load is considered, so an existing choice of either
  // is left alone.
  if (r.PipeApplication() == PipeApplicationCode::Pressure && !r.GravityPipelinePressureLoad().Consider() &&
      !r.PumpedPipelinePressureLoad().Consider()) {
    r.GravityPipelinePressureLoad().SetConsider(true);
  }
}

void ApplyPressureLoadRule(TDesignData& d) { ApplyPressureLoad(d); }
void ApplyPressureLoadRule(TProjectSettingsData& s) { ApplyPressureLoad(s); }

void ApplyOrientationRule(TDesignData& d) { ApplyOrientation(d); }
void ApplyOrientationRule(TProjectSettingsData& s) { ApplyOrientation(s); }

TPipePageState PipePageApplicationChanged(TDesignData& d, int application) {
  d.SetPipeApplication(application);
  // Switching to pressure therefore turns on the gravity pipeline pressure load if no pressure
  // load was set.
  ApplyPressureLoadRule(d);
  // The joint type is reset, so the size table may differ, and the whole size chain is rerun. Keep
  // on barrels then drops multiple barrels only if the joint is jacking.
  ApplyJointTypeRule(d, TRuleForm::Reset);
  ApplyNewSizeRules(d);
  ApplyBarrelsRule(d, TRuleForm::Keep);
  ApplyBarrelSpacingRule(d, TRuleForm::Keep);
  ApplySocketSpacingRule(d);
  return PipePageState(d);
}

TPipePageState PipePageJointTypeChanged(TDesignData& d, int jointType) {
  d.SetJointType(jointType);
  ApplyNewSizeRules(d);
  // A new joint type always returns to a single barrel and the recommended spacing.
  ApplyBarrelsRule(d, TRuleForm::Reset);
  ApplyBarrelSpacingRule(d, TRuleForm::Reset);
  ApplySocketSpacingRule(d);
  return PipePageState(d);
}

TPipePageState PipePageNominalDiameterChanged(TDesignData& d, int nominalDiameter) {
  d.SetNominalDiameter(nominalDiameter);
  ApplyNewSizeRules(d);
  // The spacing is reset because the new size moves both the minimum and the recommendation.
  ApplyBarrelSpacingRule(d, TRuleForm::Reset);
  ApplySocketSpacingRule(d);
  return PipePageState(d);
}

TPipePageState PipePageOutsideDiameterChanged(TDesignData& d, int outsideDiameter) {
  d.SetOutsideDiameter(outsideDiameter);
  // No table reset here: the typed diameter is kept even when it differs from the row, and the
  // prompt about it comes on exit.
  ApplyOutsideDiameterRules(d);
  return PipePageState(d);
}

TPipePageState PipePageMultipleBarrelsChanged(TDesignData& d, bool multipleBarrels) {
  // No rule runs; the rebuilt state enables or disables the barrel controls. An out-of-range count
  // or spacing is left for PipePageVerify to report.
  d.SetMultipleBarrels(multipleBarrels);
  return PipePageState(d);
}

TPipePageState PipePageNumberOfBarrelsChanged(TDesignData& d, int numberOfBarrels) {
  d.SetNumberOfBarrels(numberOfBarrels);
  return PipePageState(d);
}

TPipePageState PipePageBarrelSpacingChanged(TDesignData& d, double barrelSpacing) {
  d.SetBarrelSpacing(barrelSpacing);
  // Only the socket spacing follows while typing; the prompt against the recommendation waits for
  // the exit handler.
  ApplySocketSpacingRule(d);
  return PipePageState(d);
}

TPipePageState PipePageOrientationChanged(TDesignData& d, int orientation) {
  d.SetPipelineOrientation(orientation);
  return PipePageState(d);
}

std::optional<TRecommendedPrompt> OutsideDiameterPrompt(const TDesignData& d) {
  const TPipeSize* size = SelectedPipeSize(d);
  // No prompt without a table row, for a diameter out of range (verification reports that), or
  // when the diameter equals the row's default.
  if (size == nullptr || !OutsideDiameterInRange(d) || d.OutsideDiameter() == size->OutsideDiameter) {
    return std::nullopt;
  }
  TRecommendedPrompt p;
  p.Message = JoinPromptParts(
      {"The default external diameter has been changed from what is generally",
       StrFormat("commercially available for the nominal diameter selected (%.d mm).", d.NominalDiameter())});
  p.KeepChoice = StrFormat("A&ccept alternate external diameter of %d mm.", d.OutsideDiameter());
  p.AdoptChoice = StrFormat("&Adopt default external diameter of %d mm.", size->OutsideDiameter);
  // Held as a double, which is why the exit handler rounds the chosen value back to whole
  // millimetres.
  p.Recommended = size->OutsideDiameter;
  return p;
}

std::optional<TRecommendedPrompt> BarrelSpacingPrompt(const TDesignData& d) {
  const double recommended = RecommendedBarrelSpacing(d);
  // No prompt for a spacing out of range, or for one not below the recommendation at a precision
  // of 1.0.
  if (!BarrelSpacingInRange(d) || CompareAtPrecision(d.BarrelSpacing(), recommended, 1.0) >= 0) {
    return std::nullopt;
  }
  return BarrelSpacingPromptFor(d.SupportType(), d.BarrelSpacing(), recommended);
}

void PipePageOutsideDiameterEnter(const TDesignData& d, int& entryOutsideDiameter) {
  FollowEntryValue(entryOutsideDiameter, d.OutsideDiameter(), OutsideDiameterRange());
}

void PipePageBarrelSpacingEnter(const TDesignData& d, double& entryBarrelSpacing) {
  // The range is recomputed from the current diameter and socket, so it follows a diameter changed
  // since the last entry.
  FollowEntryValue(entryBarrelSpacing, d.BarrelSpacing(), BarrelSpacingRange(d));
}

TPipePageState PipePageOutsideDiameterExit(TDesignData& d, int& entryOutsideDiameter, const TAskRecommendedValue& ask) {
  // An edit left at its entry value only rebuilds the state, so leaving an untouched edit never
  // prompts.
  if (d.OutsideDiameter() != entryOutsideDiameter) {
    if (const auto prompt = OutsideDiameterPrompt(d)) {
      const double value = RecommendedResultValue(ask(*prompt), d.OutsideDiameter(), prompt->Recommended,
                                                  entryOutsideDiameter);
      // lround, because the chosen value may be the double Recommended while the diameter is an
      // int.
      d.SetOutsideDiameter(static_cast<int>(std::lround(value)));
    }
    // The socket and the spacings follow the diameter kept (the one restored too).
    ApplyOutsideDiameterRules(d);
    // The entry value is refreshed so that the next exit compares against the result kept here.
    PipePageOutsideDiameterEnter(d, entryOutsideDiameter);
  }
  return PipePageState(d);
}

TPipePageState PipePageBarrelSpacingExit(TDesignData& d, double& entryBarrelSpacing, const TAskRecommendedValue& ask) {
  // Compared at the same 1.0 precision as the prompt test.
  if (CompareAtPrecision(d.BarrelSpacing(), entryBarrelSpacing, 1.0) != 0) {
    if (const auto prompt = BarrelSpacingPrompt(d)) {
      d.SetBarrelSpacing(RecommendedResultValue(ask(*prompt), d.BarrelSpacing(), prompt->Recommended,
                                                entryBarrelSpacing));
    }
    // The spacing does not move the socket, so unlike the diameter exit only the socket spacing is
    // recomputed.
    ApplySocketSpacingRule(d);
    PipePageBarrelSpacingEnter(d, entryBarrelSpacing);
  }
  return PipePageState(d);
}

std::string PipePageVerify(const TDesignData& d) {
  const TPipePageState s = PipePageState(d);
  // The order of the checks fixes where the focus goes: diameter first, then count, then spacing.
  if (!s.OutsideDiameter.Accepted()) {
    return PipePageField::OutsideDiameter;
  }
  if (!s.NumberOfBarrels.Accepted()) {
    return PipePageField::NumberOfBarrels;
  }
  if (!s.BarrelSpacing.Accepted()) {
    return PipePageField::BarrelSpacing;
  }
  return {};
}

namespace {

void FinishJointType(TDesignData& d, const TPipePageStart& started) {
  if (d.JointType() == started.JointType) {
    return;
  }
  const bool jacked = d.InstallationCondition() == ConditionCode::JackingPipe;
  // Moving to a jacking pipe joint moves the installation to the jacking condition with soil type
  // 1 and that soil's cohesion; SoilFor's result is dereferenced without a check.
  if (d.JointType() == JointTypeCode::JackingPipeJoint && !jacked) {
    d.SetInstallationCondition(ConditionCode::JackingPipe);
    d.SetSoilType(1);
    d.SetSoilCohesion(SoilFor(ConditionCode::JackingPipe, 1)->Cohesion);
  } else if (started.JointType == JointTypeCode::JackingPipeJoint && jacked) {
    d.SetInstallationCondition(ConditionCode::TrenchVertical);
    d.SetSoilType(1);
  }
}

void FinishNominalDiameter(TDesignData& d, const TPipePageStart& started, bool& testPressureNeedsChecking) {
  if (d.NominalDiameter() == started.NominalDiameter) {
    return;
  }
  // Only a fill given as a depth to invert is cleared; a zero fill depth tells the installation
  // page to recompute it.
  if (d.FillAs() == FillAsCode::DepthToInvert) {
    d.SetFillDepth(0.0);
  }
  // Also clears the flag when the size drops: 1800 gives false and 1950 gives true.
  d.SetWeightOfInternalWater(d.NominalDiameter() > InternalWaterFrom);
  // Only ever set to true here, so the caller must start it as false.
  testPressureNeedsChecking = true;
}

void FinishOutsideDiameter(TDesignData& d, const TPipePageStart& started) {
  if (d.OutsideDiameter() == started.OutsideDiameter) {
    return;
  }
  d.SetTrenchWidth(0.0);
  d.SetFillDepth(0.0);
  if (d.InstallationCondition() == ConditionCode::PositiveProjection) {
    // A negative projection height tells the installation page to recompute it.
    d.SetProjectionHeight(-1.0);
  }
}

void FinishBarrels(TDesignData& d, const TPipePageStart& started) {
  if (d.MultipleBarrels() != started.MultipleBarrels || d.NumberOfBarrels() != started.NumberOfBarrels ||
      d.BarrelSpacing() != started.BarrelSpacing) {
    d.SetTrenchWidth(0.0);
  }
}

}  // namespace

void PipePageFinish(TDesignData& d, const TPipePageStart& started, bool& testPressureNeedsChecking) {
  // Each step compares only its own values with the snapshot, so the steps run independently; the
  // nominal and external diameter steps may both clear the fill depth.
  FinishJointType(d, started);
  FinishNominalDiameter(d, started, testPressureNeedsChecking);
  FinishOutsideDiameter(d, started);
  FinishBarrels(d, started);
}

}  // namespace tovrane
