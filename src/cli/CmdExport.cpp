// tovrane-cli export: the DXF installation drawing of a checked design.
#include <iostream>

#include "CliArgs.h"
#include "Commands.h"
#include "export/DxfOut.h"
#include "export/RtfOut.h"
#include "Diagram.h"
#include "model/Project.h"
#include "sheets/InstallationSheet.h"
#include "util/UserMessages.h"

namespace tovrane::cli {

namespace {

// Printed as it stands for --help.
const char* const ExportHelp =
    R"(Usage: tovrane-cli export FILE.ppr --design NAME (--dxf OUT.dxf | --rtf OUT.rtf | --png OUT.png)
                          [--user-library FILE.vlb]
       tovrane-cli export --support U|H1|H2|HS1|HS2|HS3 --rtf OUT.rtf

--dxf writes the installation drawing of a design as a DXF file (drawing units
millimetres), from the template Export.dat delivered with the program. --rtf
writes the installation specification of the design's support type (or of the
support type given with --support, without a project) as an RTF document,
from the templates IS-*.rtf delivered with the program; a jacked pipe has no
bedding support, so none is written for it. --png writes the
installation diagram as a 2000 x 1600 pixel image at 300 ppi. Only a checked design (one
analysed without changes since) is exported, as in the application; run
'tovrane-cli analyse FILE.ppr --save FILE.ppr' first. The design is analysed again
before it is exported, with the vehicles of the delivered library and, with
--user-library, of a user library: results that no longer hold are not exported.
)";

// Sends every message, whatever its kind, to standard error on one line with the command's prefix.
// Unlike TCliMessages, it counts nothing and has no context.
class TToStandardError final : public IUserMessages {
 public:
  void Show(TMessageKind, const std::string& text) override {
    std::cerr << "tovrane-cli export: " << OneLine(text) << "\n";
  }
};

}  // namespace

int RunExport(const TArgs& words) {
  try {
    const TCliArgs args(words, {"design", "dxf", "rtf", "png", "support", "user-library"}, {"help"});
    if (args.Flag("help")) {
      std::cout << ExportHelp;
      return ExitOk;
    }
    TToStandardError messages;
    // Installed before both modes, so the messages of the support-only RTF export reach standard
    // error too.
    TUserMessagesScope scope(&messages);
    // The support-only mode needs --rtf, and takes neither --dxf nor a project file.
    if (const auto support = args.Value("support")) {
      if (!args.Has("rtf") || args.Has("dxf") || !args.Positional().empty()) {
        throw EUsageError("--support goes with --rtf OUT.rtf and no project");
      }
      // The code is the 1-based position of the name among the first six SupportTypes entries, or
      // 0 when none matches. The comparison is exact, so for example "h1" is refused.
      int code = 0;
      for (int i = 1; i <= 6; ++i) {
        code = *support == SupportTypes[static_cast<std::size_t>(i - 1)].Name ? i : code;
      }
      if (code == 0) {
        throw EUsageError("option --support must be U, H1, H2, HS1, HS2 or HS3");
      }
      return TRtfExporter::ExportToRtf(code, *args.Value("rtf")) ? ExitOk : ExitFailed;
    }
    // Exactly one output option must be given. For example, --dxf with --png sums to 2 and is a
    // usage error.
    if (args.Positional().size() != 1 || !args.Has("design") ||
        (args.Has("dxf") ? 1 : 0) + (args.Has("rtf") ? 1 : 0) + (args.Has("png") ? 1 : 0) != 1) {
      throw EUsageError("expected a project file, --design NAME and one of --dxf, --rtf or --png");
    }
    const std::string file = args.Positional().front();
    if (!OpenProject("export", file, args.Value("user-library"))) {
      return ExitFailed;
    }
    const std::string name = *args.Value("design");
    const int index = FindDesignOrReport("export", file, name);
    if (index < 0) {
      return ExitFailed;
    }
    const TDesign& design = TProject::GetInstance().Design(static_cast<std::size_t>(index));
    // A false return gives exit 1 before any output file is written.
    if (!PrintableOrReport("export", static_cast<std::size_t>(index), "exported")) {
      return ExitFailed;
    }
    if (const auto png = args.Value("png")) {
      // Only the PNG output needs the Qt application.
      EnsureGuiApplication();
      std::string error;
      if (!ExportDiagramToPng(design, *png, error)) {
        std::cerr << "tovrane-cli export: " << error << "\n";
        return ExitFailed;
      }
      return ExitOk;
    }
    if (const auto rtf = args.Value("rtf")) {
      // As report says of the specification sheet; nothing is written.
      if (const std::string why = InstallationSpecificationUnavailable(design.Data()); !why.empty()) {
        std::cerr << "tovrane-cli export: design \"" << name << "\" has no installation specification (" << why << ")\n";
        return ExitFailed;
      }
      return TRtfExporter::ExportToRtf(design.Data().SupportType(), *rtf) ? ExitOk : ExitFailed;
    }
    // The checks above leave --dxf as the one option given.
    TDxfExporter exporter;
    return exporter.ExportToDxf(design, *args.Value("dxf")) ? ExitOk : ExitFailed;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli export: " << e.what() << "\nTry 'tovrane-cli export --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
