// Tables handed over as an .xlsx workbook, a sheet per table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "util/FileUtils.h"
#include "util/TableSheet.h"

namespace tovrane {

// Writes the sheets as an .xlsx workbook: on each, the heading row in bold
// and frozen, every column as wide as its widest cell (within reason),
// figures as numbers in their decimals. Written safely (the previous file
// kept until the new one is whole). Empty on success, else the reason.
std::string WriteWorkbook(const std::vector<TTableSheet>& sheets, const std::filesystem::path& file,
                          const std::string& title, const TFileOps& ops = TFileOps::Real());

}  // namespace tovrane
