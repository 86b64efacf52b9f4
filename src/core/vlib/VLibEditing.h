// The rules of the vehicle library editor, without a window: the names new
// vehicles and categories get, what a vehicle or category must satisfy
// before an edit is accepted (with the messages the editor shows), removing
// an axle, and importing and exporting vehicles between the user library and
// other library files. The editor's dialogs and the command-line tool share
// them.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "vlib/VLibList.h"
#include "vlib/VLibVehicle.h"

namespace tovrane {

class TVLibManager;

inline constexpr const char* NewVehicleDescription = "New vehicle";
inline constexpr double NewAxleLoading = 160.0;  // kN
inline constexpr const char* WheelsOverlapMessage =
    "Two or more wheels on this vehicle overlap. This condition must be corrected before the vehicle details can be "
    "accepted.";
inline constexpr const char* ReservedVehicleMessage = "This vehicle name is reserved. Try a different name.";
inline constexpr const char* VehicleExistsMessage = "A vehicle with this name already exists. Try a different name.";
inline constexpr const char* EmptyVehicleNameMessage = "A vehicle must have a name. Enter a name and try again.";
inline constexpr const char* EmptyCategoryNameMessage = "A category must have a name. Enter a name and try again.";
inline constexpr const char* ReservedCategoryMessage = "This category name is reserved. Try a different name.";
inline constexpr const char* CategoryExistsMessage = "A category with this name already exists. Try a different name.";

// The impact rule of a vehicle as the library shows it: the rule's name, or
// "User specified (1.30)" for the vehicle's own factor; "none" for a
// built-in vehicle without one.
std::string VehicleImpactText(const TVLibVehicle& vehicle);

// Why the library shows no wheel layout for the lightweight vibratory
// compaction equipment (six lines, joined they read as one paragraph).
inline constexpr std::array<const char*, 6> LvceNoteLines = {
    "For lightweight vibratory compaction equipment, with very low weights and relatively high ",
    "vibratory forces, the QORA does not consider that the method of load calculation for live loads ",
    "contained in AS/NZS 3725:2007 is the most suitable method of determining load class. For this ",
    "type of equipment, Tovrane calculates the working load acting on the pipe based on published ",
    "measured compaction pressures at different depths for this type of equipment and as such ",
    "vehicle details are not shown."};

// "VEHICLE%d" with the smallest n >= 1 that no vehicle of the library (nor a
// reserved name) has.
std::string NewVehicleId(const TVLibManager& manager);
// "category%d" with the smallest n >= 1 that no category has, in any letter case.
std::string NewCategoryName(const TVLibManager& manager);

// A new user vehicle: "New vehicle", one axle (spacing 0, 160 kN) carrying
// one default wheel pair.
TVLibVehicle NewUserVehicle(const std::string& id);
// A full copy of a vehicle as a user vehicle under another id.
TVLibVehicle CopyAsUserVehicle(const TVLibVehicle& source, const std::string& id);

// Whether an edited vehicle may be accepted: its wheels must not overlap; its
// name must not be blank (it could not be chosen or removed again); then,
// only when its name changed from the one the edit started with, the name
// must be neither reserved nor taken. Empty when it may, else the
// message to show.
std::string VehicleAcceptMessage(const TVLibManager& manager, const TVLibVehicle& vehicle, const std::string& oldId);
// The same for a category's name: not empty, not reserved and not the name of
// another category, all without regard to letter case.
std::string CategoryAcceptMessage(const TVLibManager& manager, const std::string& name, const std::string& oldName);

// The figures the library editor accepts: from Minimum to Maximum as shown
// with the given decimals.
struct TVehicleFigureLimits {
  double Minimum;
  double Maximum;
  int Decimals;
};
inline constexpr TVehicleFigureLimits WheelLengthLimits{1, 9999, 0};     // A, mm
inline constexpr TVehicleFigureLimits WheelWidthLimits{1, 9999, 0};      // B, mm
inline constexpr TVehicleFigureLimits WheelSpacingLimits{0, 99999, 0};   // G, mm
inline constexpr TVehicleFigureLimits AxleSpacingLimits{0, 30000, 0};    // mm
inline constexpr TVehicleFigureLimits AxleLoadingLimits{0, 99999.9, 1};  // kN
inline constexpr TVehicleFigureLimits UdlLoadLimits{0, 99999.999, 3};    // kN/m
inline constexpr TVehicleFigureLimits UdlWidthLimits{0, 30, 3};          // m
inline constexpr TVehicleFigureLimits ImpactFactorLimits{0.1, 5.0, 2};   // a vehicle's own impact factor

// Every figure of a vehicle (its impact rule and, with the rule "Other", its
// impact factor; wheels, axles and its UDL when it has one) that
// the editor would not accept, one text each, e.g. "axle 1, wheel 2: width B
// (1e+308 mm) is outside 1 to 9999 mm"; empty when all are within their
// limits. A library file may hold any number; this names the ones no user
// could have entered.
std::vector<std::string> VehicleFigureProblems(const TVLibVehicle& vehicle);

// Removes an axle; whichever axle is then first gets a spacing of 0.
void RemoveAxle(TVLibVehicle& vehicle, std::size_t index);
// A new axle for the end of a vehicle: default values (spacing 0 when it is
// the first) and one default wheel pair.
TVLibAxle NewAxle(const TVLibVehicle& vehicle);

// The id an imported vehicle takes: its own when it is free, else the id
// followed by 1, 2, ... ("%s%d"), the first that is free; a vehicle without
// an id takes a new vehicle's id.
std::string ImportedVehicleId(const TVLibManager& manager, const std::string& id);
// Adds copies of the vehicles to the user library, under free ids; a
// category that is neither reserved nor known becomes a user category. The
// ids given, as (in the file, in the library), in order.
std::vector<std::pair<std::string, std::string>> ImportVehicles(TVLibManager& manager, const TVLibList& vehicles);

// The vehicles chosen from a list (one flag per vehicle), with a category
// for each category they use that is neither reserved nor "<none>".
TVLibList SelectedVehicles(const TVLibManager& manager, const TVLibList& source, const std::vector<bool>& chosen);

}  // namespace tovrane
