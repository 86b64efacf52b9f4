// The rules of the construction loads page, without a window: the heading,
// the construction load list with its fill ranges, the buttons and notes,
// the distribution choice, and the adjustments that let construction loads
// be checked with a higher support type or pipe load class than the
// in-service design (StSupportType, StBeddingFactor, StPipeLoadClass).
//
// Binding the page: StartConstructionPage when the page becomes current, then
// the construction run of every vehicle (AnalyseShortTermLoads(design, -1));
// every handler below but ConstructionLoadsChange is followed by that run,
// ConstructionLoadsChange by the run of the toggled vehicle only. Then the
// page shows ConstructionPageView again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/ConstructionAdjustments.h"
#include "rules/DesignRules.h"
#include "rules/InServicePageRules.h"

namespace tovrane {

inline constexpr int ConstructionHelpTopic = 1530;

inline constexpr const char* SmallDiameterWarning =
    "Take care when installing small diameter pipes. Construction loads can cause circumferential cracking in "
    "pipes that are not bedded uniformly along their entire barrel.";
inline constexpr const char* FillRangeNote =
    "The fill range(s) shown above indicate the allowable fill height for the nominated construction load. View "
    "the graph for more information.";
inline constexpr const char* MaxConstructionVehiclesInformation =
    "The maximum number of construction loads has been reached.";
// Pipes of this nominal diameter (mm) or smaller carry the warning.
inline constexpr int SmallDiameterLimit = 600;

// "Design for in service design loads is pipe load class 3 with a type H2
// support (bedding factor = 2.0)."; jacked pipes name no support type.
std::string ConstructionHeading(const TDesignData& d);

inline constexpr const char* RemoveConstructionLoadQuestion = "Delete selected construction load?";

// --- The construction load list (also used by the settings dialog and the sheets)

std::string ConstructionVehicleDescription(const TConstructionVehicle& vehicle);
// The allowable fill ranges of a construction vehicle, "%.3f - %.3f" joined
// by ", ", at most maxRanges of them (0: all); "cannot be used" when it has
// none ("missing from the vehicle libraries" when the libraries lack it).
// The page, the sheets and the command-line tool show them so.
std::string FillRangesText(const TConstructionVehicle& v, std::size_t maxRanges = 0);
// Empty when the vehicle is not considered, "cannot be used" without a fill
// range, otherwise its first three ranges as "0.600 - 1.200, 2.000 - 4.500".
std::string FillRangesDescription(const TConstructionVehicle& vehicle);
std::vector<TLoadRow> ConstructionLoadRows(const TDesignBase& record);
// Whether any construction vehicle is considered (printing asks).
bool HasConstructionLoads(const TDesignBase& record);

// "&Add..." below nine vehicles, "&Remove" with at least one, "&Graph..."
// when the focused vehicle is considered.
bool ConstructionAddEnabled(const TDesignBase& record);
bool ConstructionRemoveEnabled(const TDesignBase& record);
bool ConstructionGraphEnabled(const TDesignBase& record, int focusedRow);

// --- Adjustments -----------------------------------------------------------------

// The support types from the design's support type up to HS3.
std::vector<TChoice> SupportTypeAdjustmentChoices(const TDesignData& d);
// The pipe load classes ("%d" of the class number) from the design's class up
// to class code 6 that are made at the nominal diameter.
std::vector<TChoice> PipeLoadClassAdjustmentChoices(const TDesignData& d);

// What an adjustment shows: its check box, its label and list, and the
// position selected in the list (-1 when the list is empty).
struct TAdjustmentView {
  bool BoxEnabled = true;
  bool Checked = false;
  bool ListVisible = true;
  bool ListEnabled = false;
  std::vector<TChoice> Choices;
  int Selected = 0;
};
TAdjustmentView SupportTypeAdjustmentView(const TDesignData& d);
TAdjustmentView PipeLoadClassAdjustmentView(const TDesignData& d);

// --- The page -------------------------------------------------------------------------

struct TConstructionPageView {
  std::string Heading;
  bool SmallDiameterWarningVisible = false;
  std::vector<TLoadRow> ConstructionLoads;
  bool AddEnabled = false;
  bool RemoveEnabled = false;
  bool GraphEnabled = false;
  // The fill range note and the "Adjustments" box, with at least one vehicle.
  bool FillRangeNoteVisible = false;
  bool AdjustmentsVisible = false;
  int ConstructionDistribution = DistributionCode::DoNotDistribute;
  bool DistributionHelpVisible = false;  // "See help for more detail."
  TAdjustmentView SupportType;
  TAdjustmentView PipeLoadClass;
};

// inServiceCurrent: whether the in-service class is that of the inputs (its
// analysis did not fail); when not, the heading names no class.
TConstructionPageView ConstructionPageView(const TDesign& design, int focusedRow, bool inServiceCurrent = true);
// The adjustments in keep form, then the view.
TConstructionPageView StartConstructionPage(TDesign& design, int focusedRow);

// Toggles a vehicle; false for a row that does not exist (nothing to re-analyse).
bool ConstructionLoadsChange(TDesignBase& record, int row);
template <typename TRecord>
void ConstructionDistributionChange(TRecord& record, int distribution);
// The box's state; the support adjustment in reset form and the bedding factor.
void AdjustSupportTypeClick(TDesign& design, bool adjust);
// The support type at that position of SupportTypeAdjustmentChoices.
void NewSupportTypeChange(TDesign& design, int position);
// The box's state; the class adjustment in reset form.
void AdjustPipeLoadClassClick(TDesign& design, bool adjust);
// The class at that position of PipeLoadClassAdjustmentChoices.
void NewPipeLoadClassChange(TDesign& design, int position);

}  // namespace tovrane
