// The rules of the in-service loads page, without a window: the category and
// distribution choices, the four load lists (standard vehicles, railway load,
// other vehicles, other loads) with their description texts, the buttons'
// enabling, the SM1600 rule, the incompatibility of a flexible pavement with
// a railway load, the railway load's minimum fill and the test pressure check
// of pressure pipes.
//
// The rules that the project settings dialog shares take the record as a
// template parameter: a design (TDesign) or the project settings
// (TProjectSettings). The railway fill rule, the test pressure check and the
// analysis apply to designs only.
//
// Binding a page: call StartInServicePage when the page becomes current and
// show the view it returns; each change handler writes the design and
// returns a TInServiceResponse: when Changed, reload the lists from
// InServicePageView and run UpdateInServiceDesign; show each Information text
// in an information box; when CheckTestPressureOf names a pipeline, run its
// test pressure check (TestPressureCheck, then AnswerTestPressureCheck with
// the prompt's result).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/Analysis.h"
#include "rules/DesignRules.h"
#include "rules/LoadDialogRules.h"
#include "model/Project.h"

namespace tovrane {

inline constexpr int InServiceHelpTopic = 1340;
// The distribution of live and construction loads through the fill.
inline constexpr int DistributionHelpTopic = 1420;

inline constexpr const char* SM1600Information =
    "SM1600 models traffic design loads and is generally utilised for major arterial roads. The SM1600 load case "
    "may, in some cases, be in excess of the intended application of the pipe structure. Please check whether or "
    "not this selection is applicable to your design before specifying.";
inline constexpr const char* PavementDisabledInformation =
    "The flexible pavement load has been disabled as it is not compatible with the railway load.";
inline constexpr const char* PavementRefusedInformation =
    "The flexible pavement load cannot be considered together with the railway load: a railway's fill is taken "
    "from the top of rail, on no road pavement. Untick the railway load first to consider a pavement.";
// A pavement ticked without a thickness is given this one (m), and told so.
inline constexpr double ProposedPavementThickness = 0.1;
inline constexpr const char* PavementThicknessProposedInformation =
    "The flexible pavement has been given a thickness of 0.100 m. Enter the thickness of the pavement in its "
    "properties.";
inline constexpr const char* RailwayFillIncreaseFormat =
    "The height of fill has just been increased from %.3f m to %.3f m due to the railway load requirements of "
    "AS/NZS 3725:2007.";
inline constexpr const char* InServiceDistributionNote =
    "For non-critical applications only, i.e. domestic and private property driveways. The user is responsible "
    "for any design taken under this consideration.";
inline constexpr const char* DistributionHelpLink = "See help for more detail.";
inline constexpr const char* MaxOtherVehiclesInformation = "The maximum number of other vehicle loads has been reached.";
inline constexpr const char* RemoveOtherVehicleQuestion = "Delete selected other vehicle load?";
inline constexpr const char* WeightOfInternalWaterDescription = "Weight of internal water";

// The rows of the other load list; the two pressure rows only for pressure pipes.
namespace OtherLoadRow {
inline constexpr int FlexiblePavement = 0;
inline constexpr int PointLoad = 1;
inline constexpr int UniformSurcharge = 2;
inline constexpr int WeightOfInternalWater = 3;
inline constexpr int GravityPipelinePressure = 4;
inline constexpr int PumpedPipelinePressure = 5;
}  // namespace OtherLoadRow

// 1 "Australian Road Vehicles", 2 "New Zealand Road Vehicles".
std::vector<TChoice> CategoryChoices();
// 1 "do not distribute", 2 "distribute" (in-service and construction loads).
std::vector<TChoice> DistributionChoices();

// --- Description texts of the load lists (also used by the sheets) -----------

std::string StandardVehicleDescription(const TStandardVehicle& vehicle);
std::string RailwayLoadDescription(const TRailwayVehicle& load);
std::string OtherVehicleDescription(const TOtherVehicle& vehicle);
std::string FlexiblePavementDescription(const TFlexiblePavementLoad& load);
std::string PointLoadDescription(const TPointLoad& load);
std::string UniformSurchargeDescription(const TUniformSurchargeLoad& load);
std::string InternalPressureDescription(int pipelineType, const TInternalPressureLoad& load);

// One row of a load list: the check box and the description (and, in the
// construction load list, the fill ranges).
struct TLoadRow {
  bool Consider = false;
  std::string Description;
  std::string FillRanges;
  bool operator==(const TLoadRow&) const = default;
};

// The row a reloaded list focuses: the requested one, or row 0 when it does
// not exist.
int FocusedRow(int requested, std::size_t rowCount);

std::vector<TLoadRow> StandardVehicleRows(const TDesignBase& record);
std::vector<TLoadRow> OtherVehicleRows(const TDesignBase& record);
template <typename TRecord>
TLoadRow RailwayLoadRow(const TRecord& record);
// Four rows, six for a pressure pipe.
template <typename TRecord>
std::size_t NumOtherLoadRows(const TRecord& record);
template <typename TRecord>
std::vector<TLoadRow> OtherLoadRows(const TRecord& record);

// --- What the page shows --------------------------------------------------------

struct TInServicePageView {
  int Standard = StandardCode::Australian;  // the category selected
  bool ApplySM1600Visible = false;          // only for Australian road vehicles
  bool ApplySM1600 = false;
  std::vector<TLoadRow> StandardVehicles;
  TLoadRow RailwayLoad;
  std::vector<TLoadRow> OtherVehicles;
  std::vector<TLoadRow> OtherLoads;
  bool OtherVehicleAddEnabled = false;
  bool OtherVehicleRemoveEnabled = false;
  int InServiceDistribution = DistributionCode::DoNotDistribute;
  // The note and "See help for more detail." when distributing.
  bool DistributionNoteVisible = false;
  // NoTrafficLoadNote: no standard vehicle, railway load, other vehicle or point load is ticked.
  bool NoTrafficNoteVisible = false;
};

// Said on the page, and among the summary's notes, of a design that considers
// no traffic at all (a new design considers none): the earth load alone, or
// with surcharge and water, can then finish it.
inline constexpr const char* NoTrafficLoadNote =
    "No traffic load considered: no standard vehicle, railway load, other vehicle or point load is ticked.";
// Whether a standard vehicle, the railway load, an other vehicle or the point load is considered.
template <typename TRecord>
bool ConsidersTrafficLoad(const TRecord& record);

template <typename TRecord>
TInServicePageView InServicePageView(const TRecord& record);

// Standard vehicle "&Properties...": only without SM1600 and for a vehicle
// with a passing lane (HasPassingProperties).
template <typename TRecord>
bool StandardVehiclePropertiesEnabled(const TRecord& record, int row);
// Other vehicle "&Add..." below nine vehicles, "&Remove" with at least one.
bool OtherVehicleAddEnabled(const TDesignBase& record);
bool OtherVehicleRemoveEnabled(const TDesignBase& record);
// Other load "Prop&erties...": every existing row but the weight of internal water.
template <typename TRecord>
bool OtherLoadPropertiesEnabled(const TRecord& record, int row);

// The in-service and construction distributions: a code outside the list
// (a damaged file) becomes "do not distribute".
void ApplyDistributionRules(TDesignData& d);
void ApplyDistributionRules(TProjectSettingsData& s);

// When the page becomes current: a category outside the list becomes the
// first, and so does a distribution; SM1600 is cleared for New Zealand road vehicles and otherwise its
// rule applied to the vehicles the record has (keep form). The dialog then
// runs the test pressure checks that PipelinesToCheckOnStart names.
template <typename TRecord>
TInServicePageView StartInServicePage(TRecord& record);

// --- Change handlers ------------------------------------------------------------

struct TInServiceResponse {
  bool Changed = false;                   // reload the lists and run the analysis
  std::vector<std::string> Information;  // information boxes, in order
  int CheckTestPressureOf = 0;            // pipeline type to check next, 0 none
};

// The SM1600 rule: with SM1600 applied to Australian road vehicles, S1600 and
// M1600 vehicles are not passing, and exactly the W80, A160, S1600 and M1600
// vehicles are considered.
template <typename TRecord>
void ApplySM1600Rule(TRecord& record);
// The standard vehicle list rebuilt for the record's category, then the SM1600 rule.
template <typename TRecord>
void ReinitialiseStandardVehicles(TRecord& record, const TProject& project = TProject::GetInstance());

template <typename TRecord>
TInServiceResponse StandardChange(TRecord& record, int standard, const TProject& project = TProject::GetInstance());
template <typename TRecord>
TInServiceResponse ApplySM1600Click(TRecord& record, bool applySM1600,
                                    const TProject& project = TProject::GetInstance());
// Toggles a vehicle; nothing while SM1600 is applied.
template <typename TRecord>
TInServiceResponse StandardVehicleLoadsChange(TRecord& record, int row);
// Toggles the railway load, then the pavement rule and, for a design whose
// railway load is now considered, the railway fill rule.
template <typename TRecord>
TInServiceResponse RailwayLoadsChange(TRecord& record);
TInServiceResponse OtherVehicleLoadsChange(TDesignBase& record, int row);
// Rows of OtherLoadRow. The pavement cannot be turned on while the railway
// load is considered; one of the two pressure loads always stays considered,
// and a design's test pressure check follows a pressure load that changed.
template <typename TRecord>
TInServiceResponse OtherLoadsChange(TRecord& record, int row);
template <typename TRecord>
TInServiceResponse InServiceDistributionChange(TRecord& record, int distribution);

// --- Rules the handlers run ------------------------------------------------------

// A flexible pavement is turned off while the railway load is considered;
// returns the information text when it was.
template <typename TRecord>
std::optional<std::string> PavementRule(TRecord& record);

// The railway load's minimum fill: the installation page's fill depth rule in
// keep form and the height of fill from the fill depth. Returns the
// information text when the height of fill rose by 0.0001 m or more.
std::optional<std::string> RailwayFillRule(TDesign& design);

// The test pressure check of a pressure pipe's gravity (1) or pumped (2)
// pipeline load, when that load is considered: the prompt (TestPressurePrompt)
// or nothing. AnswerTestPressureCheck applies the prompt's result: 2 adopts
// the recommended maximum test pressure (and, when that lies above the
// minimum test pressure, the working pressure it allows), 1 and 0 keep.
std::optional<TRecommendedPrompt> TestPressureCheck(const TDesign& design, int pipelineType);
void AnswerTestPressureCheck(TDesign& design, int pipelineType, int result);

// The page's analysis: the in-service run; when it selected another pipe load
// class, the construction class starts again from the new one.
TAnalysisOutcome UpdateInServiceDesign(TDesign& design);

// The test pressure checks the page runs when it becomes current: none, or
// the gravity (1) and then the pumped (2) pipeline when the dialog's flag of
// a changed nominal diameter is set (the flag is cleared).
std::vector<int> PipelinesToCheckOnStart(bool& testPressureNeedsChecking);

}  // namespace tovrane
