// The pipe page of the design editor without its window: the application,
// joint type and nominal diameter lists, the external diameter, the barrels
// and the orientation of the pipeline. The page keeps the pipe's dependent
// values (wall thickness, socket diameter, socket spacing) consistent while the
// user types, asks about an external diameter or barrel spacing that departs
// from the recommended one, and, when it is left, invalidates the earth-load
// inputs that depend on what changed so that the installation page recomputes
// them.
//
// A page binds its controls to these functions: `PipePageStart` when the page
// becomes current, one `PipePage...Changed` per control, the `...Exit`
// functions when an edit with a prompt is left, `PipePageVerify` before
// leaving and `PipePageFinish` after. Each change writes the value into the
// design, runs the dependent rules and returns what the page now shows.
//
// The application and joint type rules also serve the project settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/DesignRules.h"

namespace tovrane {

// Keys of the page's numeric fields.
namespace PipePageField {
inline constexpr const char* OutsideDiameter = "Outside Diameter";
inline constexpr const char* NumberOfBarrels = "Number of Barrels";
inline constexpr const char* BarrelSpacing = "Barrel Spacing";
}  // namespace PipePageField

inline constexpr int PipePageHelpTopic = 1140;

inline constexpr const char* PressureNote =
    "* Ensure that actual pressures are input in the other loads section of the In Service Design Loads page.";

// The pipe values when the page started, against which leaving it judges
// what changed.
struct TPipePageStart {
  int JointType = 0;
  int NominalDiameter = 0;
  int OutsideDiameter = 0;
  bool MultipleBarrels = false;
  int NumberOfBarrels = 0;
  double BarrelSpacing = 0.0;
  bool operator==(const TPipePageStart&) const = default;
};

// Everything the pipe page shows, derived from the design.
struct TPipePageState {
  std::vector<TChoice> Applications;
  int Application = 0;
  // The asterisk beside the application and the pressure note below it.
  bool PressureNoteVisible = false;
  std::string PressureNote;

  std::vector<TChoice> JointTypes;
  int JointType = 0;
  std::string PipePicture;

  // Codes are the sizes in mm.
  std::vector<TChoice> NominalDiameters;
  int NominalDiameter = 0;
  // The asterisk beside the size goes with the small-diameter note.
  bool DiameterAsteriskVisible = false;
  std::string DiameterNote;  // empty: no note

  TFieldState OutsideDiameter;
  bool SocketDiameterVisible = false;
  std::string SocketDiameterText;

  bool MultipleBarrels = false;
  bool MultipleBarrelsEnabled = true;
  // The labels and edits of the number of barrels and barrel spacing and the
  // socket spacing label; the multi-cell help link goes with them.
  bool BarrelControlsEnabled = false;
  bool MultiCellLinkVisible = false;
  TFieldState NumberOfBarrels;
  TFieldState BarrelSpacing;
  bool SocketSpacingVisible = false;
  std::string SocketSpacingText;
  std::string BarrelsPicture;

  int Orientation = 0;
  std::string OrientationPicture;

  int HelpTopic = PipePageHelpTopic;
};

// --- Lists and rules shared with the project settings ------------------------

std::vector<TChoice> ApplicationChoices();
// Jacking pipe and rubber ring joints only for sewerage and pressure pipes.
std::vector<TChoice> JointTypeChoicesFor(int pipeApplication);
bool PressureNoteVisibleFor(int pipeApplication);
// "JTFJ", "JTJPJ", "JTRRJ"; empty for a joint type out of range.
std::string PipePictureFor(int jointType);
// "POPERP", "POLONG", "POSKEW"; empty for an orientation out of range.
std::string OrientationPictureFor(int orientation);

// The application list: an application out of range becomes drainage.
void ApplyApplicationRule(TDesignData& d);
void ApplyApplicationRule(TProjectSettingsData& s);
// The joint type list: keep keeps an offered joint type (else the first
// offered), reset takes the rubber ring joint.
void ApplyJointTypeRule(TDesignData& d, TRuleForm form);
void ApplyJointTypeRule(TProjectSettingsData& s, TRuleForm form);

// --- Ranges and rules of the pipe ---------------------------------------------

TRange OutsideDiameterRange();
TRange NumberOfBarrelsRange();
// From the minimum barrel spacing of the pipe and its socket to 3000 mm.
TRange BarrelSpacingRange(const TDesignData& d);
// The recommended spacing of the pipe and its socket.
double RecommendedBarrelSpacingFor(const TDesignData& d);
std::vector<TChoice> NominalDiameterChoicesFor(int jointType);
// The table row of the design's joint type and nominal diameter (null when
// the size is not offered for the joint type).
const TPipeSize* SelectedPipeSize(const TDesignData& d);

void ApplyNominalDiameterRule(TDesignData& d);  // an unlisted size becomes the first
void ApplyOutsideDiameterRule(TDesignData& d, TRuleForm form);
void ApplyWallThicknessRule(TDesignData& d);
void ApplySocketDiameterRule(TDesignData& d);  // only while the diameter is in range
void ApplyBarrelsRule(TDesignData& d, TRuleForm form);  // never multiple for jacking pipe joints
void ApplyNumberOfBarrelsRule(TDesignData& d);
void ApplyBarrelSpacingRule(TDesignData& d, TRuleForm form);
void ApplySocketSpacingRule(TDesignData& d);  // only while diameter and spacing are in range
// A pressure pipe always has a pipeline pressure: when neither the gravity
// nor the pumped pipeline's pressure is considered, the gravity one is.
void ApplyPressureLoadRule(TDesignData& d);
void ApplyPressureLoadRule(TProjectSettingsData& s);
// An orientation that is none of the three buttons (a damaged file) becomes
// perpendicular, so one button is always checked.
void ApplyOrientationRule(TDesignData& d);
void ApplyOrientationRule(TProjectSettingsData& s);

// --- The page -----------------------------------------------------------------

TPipePageState PipePageState(const TDesignData& d);

// The page becomes current: records the starting values into `started`, then
// brings the design's pipe values into their ranges (keep form).
TPipePageState PipePageStart(TDesignData& d, TPipePageStart& started);

TPipePageState PipePageApplicationChanged(TDesignData& d, int application);
TPipePageState PipePageJointTypeChanged(TDesignData& d, int jointType);
TPipePageState PipePageNominalDiameterChanged(TDesignData& d, int nominalDiameter);
TPipePageState PipePageOutsideDiameterChanged(TDesignData& d, int outsideDiameter);
TPipePageState PipePageMultipleBarrelsChanged(TDesignData& d, bool multipleBarrels);
TPipePageState PipePageNumberOfBarrelsChanged(TDesignData& d, int numberOfBarrels);
TPipePageState PipePageBarrelSpacingChanged(TDesignData& d, double barrelSpacing);
TPipePageState PipePageOrientationChanged(TDesignData& d, int orientation);

// The external diameter prompt: when the diameter is in range and differs
// from the default of the selected size.
std::optional<TRecommendedPrompt> OutsideDiameterPrompt(const TDesignData& d);
// The barrel spacing prompt: when the spacing is in range and below the
// recommended spacing (to the millimetre).
std::optional<TRecommendedPrompt> BarrelSpacingPrompt(const TDesignData& d);

// Entering the external diameter (barrel spacing) edit: the value on entry,
// which a cancelled prompt restores, becomes the value in the edit when that
// lies in its range; a value the field refuses (left after a refused Next)
// is never one to return to, so the last valid value stays.
void PipePageOutsideDiameterEnter(const TDesignData& d, int& entryOutsideDiameter);
void PipePageBarrelSpacingEnter(const TDesignData& d, double& entryBarrelSpacing);

// Leaving the external diameter (barrel spacing) edit. When the value differs
// from the one on entry, the prompt (if it applies) is asked through `ask`
// and its result applied (1 keeps the typed value, 2 adopts the recommended
// one, 0 restores the value on entry); the change handler runs and the entry
// value becomes the resulting value when that lies in range. The returned
// state carries the value the edit is rewritten with.
TPipePageState PipePageOutsideDiameterExit(TDesignData& d, int& entryOutsideDiameter, const TAskRecommendedValue& ask);
TPipePageState PipePageBarrelSpacingExit(TDesignData& d, double& entryBarrelSpacing, const TAskRecommendedValue& ask);

// Leaving the page asks for the key of the first shown, enabled field out of
// its range (the focus goes there); empty when the page may be left.
std::string PipePageVerify(const TDesignData& d);

// The page is left (either way): a change of joint type moves to or from the
// jacked installation; a new nominal diameter clears a fill given as a depth
// to invert, sets the weight of internal water for sizes above 1800 and asks
// for the test pressure to be checked; a new external diameter clears the
// trench width and fill depth (and the projection of a positive projection);
// new barrels clear the trench width. Zero widths and fills and a negative
// projection tell the installation page to recompute them.
void PipePageFinish(TDesignData& d, const TPipePageStart& started, bool& testPressureNeedsChecking);

}  // namespace tovrane
