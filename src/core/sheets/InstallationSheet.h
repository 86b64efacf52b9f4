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

// The numbered design notes of the sheet, without their numbers.
std::vector<std::string> InstallationNotes(const TDesign& design);

}  // namespace tovrane
