// The texts of a design's results, shared by the results page, the printed
// sheets and the command-line tool: the pipe load class line, the proof load,
// the reserve capacity or overstress, the adopt line and the load-case
// descriptions (a construction vehicle's fill ranges are written as the
// construction page lists them, rules/ConstructionPageRules.h). (The controlling-load and test-load
// texts are written by the load-case summary into the design itself.)
#pragma once

#include <string>

#include "util/TableSheet.h"
#include "model/Design.h"

namespace tovrane {

// A volume of material to order (m³/m) as every page and sheet gives it: to
// the litre per metre, rounded up (what is ordered is never short).
std::string VolumeText(double cubicMetresPerMetre);

// A design's load cases as the spreadsheet gives them: a row per case (its
// description, fill, Wg/Fe, Wq/Fq, Ww/Fe and Tc in kN/m, and class), the
// sheet named after the design.
TTableSheet LoadCasesSheet(const TDesign& design);

// "FJ", "JPJ" or "RRJ".
std::string ShortJointName(const TDesignData& d);

// "Required pipe load class > 10 - reduce loads or consult your local QORA
// member company." for the highest class code of a size.
std::string RequiredClassLine(int highestClassCode);
// The class of one load case as the summary sheet and load report list it:
// its class, or "> 10" ("> 4") where even the highest class's proof load
// falls short of the case's test load.
std::string LoadCaseClassText(const TDesignData& d, const TLoadCase& lc);

// "Pipe load class %d selected." or "Required pipe load class > %d - reduce
// loads or consult your local QORA member company." (the highest class).
std::string PipeClassText(const TDesignData& d);
// The class line of an overstressed design, which the installation sheet and
// the load report print under their title (the quantities and calculations
// that follow are those of the highest class, which falls short) and
// tovrane-cli report writes; empty when a class carries the load.
std::string OverstressedWarning(const TDesignData& d);
// What the load cases' earth, live and water loads hold: "Wg/Fe, Wq/Fq and
// Ww/Fe: the loads divided by the bedding factors, Fe = 2.5 and Fq = 2.2"
// (as the summary sheet heads them "Wg/2.5" and "Wq/2.2").
std::string LoadCaseFactorsText(const TDesignData& d);
// "Proof load = %.1f kN/m".
std::string ProofLoadText(const TDesignData& d);
// "%d%% reserve capacity." or "%d%% overstressed.".
std::string CapacityText(const TDesignData& d);
// "Adopt %d dia. Class %d %s pipe (%d/%d %s) in accordance with AS/NZS
// 4058:2007." with the construction class, or the class line of an
// overstressed design.
std::string AdoptText(const TDesignData& d);

// The description of a load case as the summary sheet lists it: the type's
// name (the vehicle's id and "(Other)" for other vehicles), a passing vehicle
// with its lane width, a railway load on dual tracks with its spacing, the
// earth case with the weight of internal water.
std::string LoadCaseDescription(const TDesign& design, const TLoadCase& lc);

}  // namespace tovrane
