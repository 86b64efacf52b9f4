// A checked design is one whose stored results are current. What decides it
// without analysing (on opening a project, after the vehicle library
// changes), what decides it with a fresh analysis (before a design is printed
// or exported), and the marking for review (status 3) of a checked design
// that fails either. The application and the command-line tool share them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Project.h"
#include "vlib/VLibVehicle.h"

namespace tovrane {

// Why a design's stored results may no longer hold, found without analysing
// it: every input outside the design editor's ranges or lists (all of them
// named), an input the analysis refuses, a height of fill that does not
// follow from the fill entered, a considered vehicle the libraries lack or
// one awaiting review after its figures were repaired on loading or holding a
// figure the library editor does not accept. Empty when
// none.
std::string StaleResultsReason(const TDesign& design);

// StaleResultsReason, then a fresh analysis of a copy compared with the
// stored results: the analysis's failure, or the first result that differs
// (named with both values), is the reason. Empty when the results hold.
std::string FreshAnalysisReason(const TDesign& design);

// Whether the design's height of fill follows from the fill entered (height
// of fill or depth to invert) to the millimetre; when not, sets it and
// returns why ("HeightOfFill (6.000 m) did not follow ...").
std::string DeriveHeightOfFill(TDesign& design);

// Opens a project as TProject::OpenAndRepair does, then derives each design's
// height of fill again and marks for review every checked design whose
// results may not hold (StaleResultsReason). Each design changed is listed in
// the opening's Reviews with its reason, and the opening counts as changed.
TProjectOpening OpenAndReview(TProject& project, const std::filesystem::path& fileName);

// After the user vehicle library changed (before: its vehicles as they
// were): every checked design of the project that considers a vehicle of
// `before` that is now missing, renamed or different is marked for review.
// Answers the designs marked, each with the vehicle.
std::vector<TDesignRepair> ReviewDesignsUsingChangedVehicles(TProject& project,
                                                             const std::vector<TVLibVehicle>& before);

// The question asked before a user vehicle is deleted: it names the designs
// of the project that consider the vehicle (the checked ones would be marked
// for review), so the user knows before saying yes.
std::string DeleteVehicleQuestion(const TProject& project, const std::string& id);

// Before a checked design of the project is printed or exported:
// FreshAnalysisReason; when there is a reason, the design is marked for
// review. Empty when it may be printed.
std::string ConfirmResultsForOutput(TProject& project, std::size_t index);

// Why the design editor's Finish may not leave the design checked: the reason
// its print or export would be refused (FreshAnalysisReason), as the editor
// says it. Empty when it may.
std::string FinishRefusedText(const TDesign& design);

// The message that lists designs marked for review: a first line saying
// when (for example "on opening"), then each design with its reason.
std::string ReviewedDesignsMessage(const std::vector<TDesignRepair>& reviews, const std::string& when);

}  // namespace tovrane
