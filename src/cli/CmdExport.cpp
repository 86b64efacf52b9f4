// tovrane-cli export: the DXF installation drawing of a checked design.
#include <iostream>

#include "CliArgs.h"
#include "Commands.h"
#include "export/DxfOut.h"
#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane::cli {

namespace {

const char* const ExportHelp =
    R"(Usage: tovrane-cli export FILE.ppr --design NAME --dxf OUT.dxf

Writes the installation drawing of a design as a DXF file (drawing units
millimetres), from the template Export.dat beside the program. Only a checked
design (one analysed without changes since) is exported, as in the
application; run 'tovrane-cli analyse FILE.ppr --save FILE.ppr' first.
)";

class TToStandardError final : public IUserMessages {
 public:
  void Show(TMessageKind, const std::string& text) override {
    std::cerr << "tovrane-cli export: " << text << "\n";
  }
};

}  // namespace

int RunExport(const TArgs& words) {
  try {
    const TCliArgs args(words, {"design", "dxf", "rtf", "support"}, {"help"});
    if (args.Flag("help")) {
      std::cout << ExportHelp;
      return ExitOk;
    }
    if (args.Has("rtf") || args.Has("support")) {
      std::cerr << "tovrane-cli export: the RTF installation specification cannot be exported yet\n";
      return ExitFailed;
    }
    if (args.Positional().size() != 1 || !args.Has("design") || !args.Has("dxf")) {
      throw EUsageError("expected a project file, --design NAME and --dxf OUT.dxf");
    }
    const std::string file = args.Positional().front();
    TProject& project = TProject::GetInstance();
    const int opened = project.Open(file);
    if (opened != ProjectResult::Ok) {
      std::cerr << "tovrane-cli export: " << file << ": " << OpenErrorText(opened) << "\n";
      return ExitFailed;
    }
    const std::string name = *args.Value("design");
    const int index = project.FindDesign(name);
    if (index < 0) {
      std::cerr << "tovrane-cli export: " << file << ": no design named \"" << name << "\"\n";
      return ExitFailed;
    }
    const TDesign& design = project.Design(static_cast<std::size_t>(index));
    if (design.Data().Status() != DesignStatus::Checked) {
      std::cerr << "tovrane-cli export: design \"" << name
                << "\" is not checked; only checked designs are exported (analyse it first)\n";
      return ExitFailed;
    }
    TToStandardError messages;
    TUserMessagesScope scope(&messages);
    TDxfExporter exporter;
    return exporter.ExportToDxf(design, *args.Value("dxf")) ? ExitOk : ExitFailed;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli export: " << e.what() << "\nTry 'tovrane-cli export --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
