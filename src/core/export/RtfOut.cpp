#include "export/RtfOut.h"

#include <fstream>
#include <sstream>

#include "util/FileUtils.h"
#include "util/ProgramFolder.h"
#include "export/InstallationSpec.h"
#include "util/UserMessages.h"

namespace tovrane {

bool TRtfExporter::ExportToRtf(int supportType, const std::filesystem::path& rtfOutName) {
  return ExportToRtf(supportType, rtfOutName, DataFolder());
}

bool TRtfExporter::ExportToRtf(int supportType, const std::filesystem::path& rtfOutName,
                               const std::filesystem::path& templateFolder, const TFileOps& ops) {
  const std::string name = InstallationSpecificationTemplate(supportType);
  std::string content;
  bool read = false;
  if (!name.empty()) {
    std::ifstream in(templateFolder / name, std::ios::binary);
    if (in) {
      std::ostringstream s;
      s << in.rdbuf();
      content = s.str();
      read = !in.bad();
    }
  }
  if (!read || WriteFileSafely(rtfOutName, [&] { return content; }, SleepMilliseconds, ops) != SafeWriteResult::Ok) {
    ShowUserMessage(TMessageKind::Error, RtfExportFailed);
    return false;
  }
  return true;
}

}  // namespace tovrane
