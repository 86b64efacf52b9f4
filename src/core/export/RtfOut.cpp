#include "export/RtfOut.h"

#include "export/InstallationSpec.h"
#include "util/FileUtils.h"
#include "util/ProgramFolder.h"
#include "util/UserMessages.h"

namespace tovrane {

namespace {

// Every RTF document opens its outermost group with the RTF control word.
constexpr std::string_view RtfStart = "{\\rtf";

// Empty when the template at path is an RTF document that may be copied
// (content gets its bytes), else why not.
std::string ReadTemplate(const std::filesystem::path& path, std::string& content) {
  std::string reason;
  if (!ReadRegularFile(path, content, reason)) {
    return "The template " + path.string() + " cannot be read: " + reason + ".";
  }
  if (content.empty()) {
    return "The template " + path.string() + " is empty.";
  }
  if (content.compare(0, RtfStart.size(), RtfStart) != 0) {
    return "The template " + path.string() + " is not an RTF document (it does not start with {\\rtf).";
  }
  return {};
}

}  // namespace

bool TRtfExporter::ExportToRtf(int supportType, const std::filesystem::path& rtfOutName) {
  return ExportToRtf(supportType, rtfOutName, DataFolder());
}

bool TRtfExporter::ExportToRtf(int supportType, const std::filesystem::path& rtfOutName,
                               const std::filesystem::path& templateFolder, const TFileOps& ops) {
  const std::string name = InstallationSpecificationTemplate(supportType);
  std::string content;
  std::string reason;
  if (name.empty()) {
    reason = "There is no installation specification for support type " + std::to_string(supportType) + ".";
  } else {
    reason = ReadTemplate(templateFolder / name, content);
  }
  if (reason.empty()) {
    std::string failure;
    if (WriteFileSafely(rtfOutName, [&] { return content; }, SleepMilliseconds, ops, {}, &failure) !=
        SafeWriteResult::Ok) {
      reason = rtfOutName.string() + ": " + failure + ".";
    }
  }
  if (!reason.empty()) {
    // The target, if there was one, is left as it was.
    ShowUserMessage(TMessageKind::Error, std::string(RtfExportFailed) + "\r\r" + reason);
    return false;
  }
  return true;
}

}  // namespace tovrane
