// What the Pipe Installation and Quantities Sheet prints, without drawing it:
// the title line, the installation parameters by installation condition, the
// quantities of each zone with its compaction, the grading of the select
// fill, the construction equipment with its fill ranges and the design notes.
// The drawing layer lays them out.
#pragma once

#include <string>
#include <vector>

#include "sheets/SummarySheet.h"
#include "model/Design.h"

namespace tovrane {

// Whether the pipe is jacked: the jacked installation, or jacking pipe joints
// (which the pipe page lays only in the jacked installation). A jacked pipe
// lies in a bore in undisturbed ground, with no bed, haunch or side zone
// about it, whatever support type its record still holds.
bool JackedPipe(const TDesignData& d);
// Why a design has no installation specification (the bedding and refilling
// of a support type), in the words the engineer reads beside the refused
// sheet or export; empty when it has one.
std::string InstallationSpecificationUnavailable(const TDesignData& d);

// The installation parameters in the order the sheet lists them.
std::vector<TSheetRow> InstallationParameterRows(const TDesign& design);

// The compaction text of the overlay and backfill zones, and its short form
// for a column too narrow for it.
inline constexpr const char* AsPerProjectSpec = "as per project specification";
inline constexpr const char* AsPerProjectSpecShort = "as per project spec.";

// One row per quantity zone whose depth, to the millimetre, is not 0 (none
// for a jacked pipe): zone, depth, solid and loose volumes, density index,
// relative density.
std::vector<std::vector<std::string>> QuantitiesRows(const TDesign& design);

// The sieve sizes of the grading table and its rows (label, then a value per
// sieve): the bed (and haunch) zones, and the side zone of an HS support;
// none for a jacked pipe.
const std::vector<std::string>& GradingSieves();
std::vector<std::vector<std::string>> GradingRows(const TDesignData& d);

// The considered construction vehicles: id, description, fill ranges.
std::vector<std::vector<std::string>> EquipmentRows(const TDesign& design);

// The numbered design notes of the sheet, without their numbers: for a pipe
// laid on a support, its zone material, the ordinary fill and the trench; for
// a jacked pipe, its bore and the grout about it.
std::vector<std::string> InstallationNotes(const TDesign& design);

}  // namespace tovrane
