// Every writer of the program through the one file-operation seam (project,
// a converted older project, vehicle library, DXF, RTF, PDF, PNG): each operation of a safe replacement
// fails in turn, and every time the writer reports the failure, the previous
// file stays byte for byte and no temporary file is left.
#include <gtest/gtest.h>

#include <QImage>
#include <cerrno>
#include <functional>

#include "DesignSheets.h"
#include "Diagram.h"
#include "ImageFile.h"
#include "LegacyProjectFiles.h"
#include "TestSupport.h"
#include "export/DxfOut.h"
#include "export/RtfOut.h"
#include "model/Project.h"
#include "util/UserMessages.h"
#include "vlib/VLibException.h"
#include "vlib/VLibList.h"

namespace tovrane {
namespace {

namespace fs = std::filesystem;

using TWrite = std::function<bool(const fs::path& target, const TFileOps& ops)>;

struct TWriter {
  const char* Name;
  TWrite Write;
};

std::vector<TWriter> Writers() {
  return {
      {"project",
       [](const fs::path& target, const TFileOps& ops) {
         TProject p;
         p.New();
         p.AddDesign("D");
         return p.Save(target, [](int) {}, ops) == ProjectResult::Ok;
       }},
      {"legacy convert",
       [](const fs::path& target, const TFileOps& ops) {
         // An older binary project opened and saved in the current form, as
         // tovrane-cli convert and the application's Save do.
         const fs::path old = target.parent_path() / "old.ppr";
         test::WriteFile(old, test::legacy::ProjectFile(3, {test::legacy::TStoredDesign{}}));
         TProject p;
         return p.Open(old, [](int) {}) == ProjectResult::Ok && p.Save(target, [](int) {}, ops) == ProjectResult::Ok;
       }},
      {"vehicle library",
       [](const fs::path& target, const TFileOps& ops) {
         TVLibList list(TVLibStorageType::stUser);
         list.SetFileName(target.string());
         list.AddVehicle("ROLLER", "a roller", 4, 1.2, false, 0.0, 0.0, "<none>");
         try {
           list.Save(ops);
           return true;
         } catch (const EVLibFileSaveFailed&) {
           return false;
         }
       }},
      {"DXF",
       [](const fs::path& target, const TFileOps& ops) {
         TDxfExporter exporter;
         exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
         return exporter.ExportToDxf(test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2), target, ops);
       }},
      {"RTF",
       [](const fs::path& target, const TFileOps& ops) {
         return TRtfExporter::ExportToRtf(SupportCode::H2, target, TOVRANE_BIN_DIR, ops);
       }},
      {"PDF",
       [](const fs::path& target, const TFileOps& ops) {
         const TDesign design = test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
         return WriteSheetsPdf(
                    1, [&](int, const TPageDevice& device) { return DesignSheetDrawer(1, device, design, {}); },
                    "Faults", target.string(), ops)
             .empty();
       }},
      {"PNG",
       [](const fs::path& target, const TFileOps& ops) {
         QImage image(40, 30, QImage::Format_RGB888);
         image.fill(Qt::white);
         return SaveImageAsPng(image, target, ops);
       }},
  };
}

// The real operations with one of them failing.
std::vector<std::pair<const char*, TFileOps>> Faults() {
  std::vector<std::pair<const char*, TFileOps>> faults;
  TFileOps ops = TFileOps::Real();
  ops.Create = [](const fs::path&) { return TFilePtr(); };
  faults.emplace_back("create", ops);
  ops = TFileOps::Real();
  ops.Write = [](std::FILE*, std::string_view) { return false; };
  faults.emplace_back("write", ops);
  ops = TFileOps::Real();
  ops.Flush = [](std::FILE*) { return false; };
  faults.emplace_back("flush", ops);
  ops = TFileOps::Real();
  ops.Sync = [](std::FILE*) { return false; };
  faults.emplace_back("sync", ops);
  ops = TFileOps::Real();
  ops.Close = [](std::FILE* f) {
    std::fclose(f);
    return false;
  };
  faults.emplace_back("close", ops);
  ops = TFileOps::Real();
  ops.Copy = [](const fs::path&, const fs::path&) { return false; };
  faults.emplace_back("copy to the backup", ops);
  ops = TFileOps::Real();
  ops.Rename = [](const fs::path&, const fs::path&) { return false; };
  faults.emplace_back("rename", ops);
  return faults;
}

class FileFaultTest : public test::TFolderTest {
 protected:
  int TemporaryFiles() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(FFolder)) {
      n += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    return n;
  }
};

TEST_F(FileFaultTest, EveryOperationOfEveryWriterFailsSafely) {
  test::TMessageRecorder messages;  // the exports' error boxes
  TUserMessagesScope scope(&messages);
  for (const TWriter& writer : Writers()) {
    const fs::path target = FFolder / "target.out";
    const fs::path backup = FFolder / "target.bak";  // kept by the vehicle library only
    for (const auto& [fault, ops] : Faults()) {
      test::WriteFile(target, "previous");
      test::WriteFile(backup, "older");
      const bool copyFault = std::string(fault) == "copy to the backup";
      const bool written = writer.Write(target, ops);
      // Only the vehicle library keeps a backup, so only it meets a failing copy.
      const bool usesBackup = std::string(writer.Name) == "vehicle library";
      EXPECT_EQ(written, copyFault && !usesBackup) << writer.Name << ", " << fault;
      if (!written) {
        EXPECT_EQ(test::ReadFile(target), "previous") << writer.Name << ", " << fault;
      }
      EXPECT_EQ(test::ReadFile(backup), "older") << writer.Name << ", " << fault;
      EXPECT_EQ(TemporaryFiles(), 0) << writer.Name << ", " << fault;
    }
    // And with nothing failing the file is replaced (the library keeping the
    // previous file as its backup).
    test::WriteFile(target, "previous");
    EXPECT_TRUE(writer.Write(target, TFileOps::Real())) << writer.Name;
    EXPECT_NE(test::ReadFile(target), "previous") << writer.Name;
    EXPECT_EQ(TemporaryFiles(), 0) << writer.Name;
    fs::remove(target);
    fs::remove(backup);
  }
}

TEST_F(FileFaultTest, FailuresNameTheFileAndWhatTheSystemSaid) {
  // A rename that fails with an I/O error is reported as one, with the file,
  // by the exports' messages and the project's and image's reasons.
  TFileOps ops = TFileOps::Real();
  ops.Rename = [](const fs::path&, const fs::path&) {
    errno = EIO;
    return false;
  };
  const fs::path target = FFolder / "target.out";
  const std::string cause = "the new file could not be renamed over the old one: Input/output error";
  test::TMessageRecorder messages;
  TUserMessagesScope scope(&messages);

  TDxfExporter exporter;
  exporter.SetTemplatePath(fs::path(TOVRANE_BIN_DIR) / "Export.dat");
  EXPECT_FALSE(exporter.ExportToDxf(test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2), target, ops));
  EXPECT_FALSE(TRtfExporter::ExportToRtf(SupportCode::H2, target, TOVRANE_BIN_DIR, ops));
  EXPECT_EQ(messages.Texts, (std::vector<std::string>{std::string(DxfNotCreated) + "\r\r" + target.string() + ": " + cause + ".",
                                                      std::string(RtfExportFailed) + "\r\r" + target.string() + ": " + cause + "."}));

  TProject project;
  project.New();
  EXPECT_EQ(project.Save(target, [](int) {}, ops), ProjectResult::CannotDelete);
  EXPECT_EQ(project.SaveFailureReason(), cause);

  QImage image(40, 30, QImage::Format_RGB888);
  image.fill(Qt::white);
  std::string failure;
  EXPECT_FALSE(SaveImageAsPng(image, target, ops, &failure));
  EXPECT_EQ(failure, cause);
  EXPECT_EQ(TemporaryFiles(), 0);

  // The installation diagram's PNG names its file too.
  fs::create_directory(FFolder / "diagram.png");
  std::string error;
  EXPECT_FALSE(ExportDiagramToPng(test::NewDesign(ConditionCode::TrenchVertical, SupportCode::H2),
                                  (FFolder / "diagram.png").string(), error));
  EXPECT_EQ(error, "The image file " + (FFolder / "diagram.png").string() + " could not be written: a folder stands there.");
}

}  // namespace
}  // namespace tovrane
