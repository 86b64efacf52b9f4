// The installation specification as an RTF document: the delivered template
// of the support type ("IS-U.rtf" ... "IS-HS3.rtf" beside the program) is
// copied, byte for byte, to the file the user named.
#pragma once

#include <filesystem>

#include "util/FileUtils.h"

namespace tovrane {

inline constexpr const char* RtfExportFailed = "An error occurred trying to export to an RTF file. No file was created.";

class TRtfExporter {
 public:
  // Copies the template of support type 1-6 to rtfOutName; errors are shown
  // through the user messages. True when the file was written.
  static bool ExportToRtf(int supportType, const std::filesystem::path& rtfOutName);
  // The same with the templates in another folder (for tests).
  static bool ExportToRtf(int supportType, const std::filesystem::path& rtfOutName,
                          const std::filesystem::path& templateFolder, const TFileOps& ops = TFileOps::Real());
};

}  // namespace tovrane
