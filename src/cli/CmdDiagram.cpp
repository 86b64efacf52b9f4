// tovrane-cli diagram, and the PNG image of export: pictures without a window.
#include <QGuiApplication>
#include <clocale>
#include <iostream>

#include "CliArgs.h"
#include "Commands.h"
#include "Diagram.h"
#include "ImageFile.h"
#include "model/Project.h"

namespace tovrane::cli {

namespace {

// Printed as it stands for --help.
const char* const DiagramHelp =
    R"(Usage: tovrane-cli diagram FILE.ppr --design NAME --type installation|quantities|export
                          --width PX --height PX --ppi N OUT.png

Renders the installation diagram of a design (any status) as a PNG image of
PX x PX pixels at N pixels per inch: "installation" is the picture of the
installation page, "quantities" adds the zone-depth marks, "export" also
lists the dimensions (the picture of the PNG export).
)";

}  // namespace

// Each side must be 1 to 20000 pixels, and the product at most 40 million. For example, 8000 x
// 6000 passes the side check but is refused because it makes 48 million pixels. The product is
// computed in long long.
void RequireImageSize(int width, int height) {
  constexpr long long MaxPixels = 40'000'000;
  if (width < 1 || height < 1 || width > 20000 || height > 20000 ||
      static_cast<long long>(width) * height > MaxPixels) {
    throw EUsageError("the image needs 1 to 20000 pixels a side and at most 40 million pixels");
  }
}

// Creates the Qt GUI application at most once; later calls return at the first test.
void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) {
    return;
  }
  // The offscreen platform is chosen only when the variable is unset or empty, so it renders
  // without a display while keeping a platform the user selected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Static because Qt requires argc and argv to stay valid for the application's whole lifetime.
  static int argc = 1;
  static char name[] = "tovrane-cli";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends: destroying it among the static
  // destructors, after Qt's own globals are gone, would crash the exit.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  // Set after the application is constructed, since that construction may take the locale from the
  // environment.
  std::setlocale(LC_NUMERIC, "C");  // numbers in texts and files always use "."
}

int RunDiagram(const TArgs& words) {
  try {
    const TCliArgs args(words, {"design", "type", "width", "height", "ppi"}, {"help"});
    if (args.Flag("help")) {
      std::cout << DiagramHelp;
      return ExitOk;
    }
    // The two positionals are the project file and the output PNG.
    if (args.Positional().size() != 2 || !args.Has("design") || !args.Has("type")) {
      throw EUsageError("expected a project file, --design NAME, --type and an output file");
    }
    // Has("type") was required above, so the optional holds a value here.
    const std::string type = *args.Value("type");
    const TDiagramType diagram = type == "installation" ? dtInstallation
                                 : type == "quantities" ? dtQuantities
                                 : type == "export"     ? dtExport
                                                        : dtEmpty;
    if (diagram == dtEmpty) {
      throw EUsageError("option --type must be installation, quantities or export");
    }
    // The size and ppi are read and checked before the project is opened, so bad usage is reported
    // without touching any file.
    const int width = args.RequiredInt("width");
    const int height = args.RequiredInt("height");
    const double ppi = args.RequiredDouble("ppi");
    RequireImageSize(width, height);
    if (ppi <= 0.0) {
      throw EUsageError("the image needs a positive ppi");
    }
    const std::string file = args.Positional()[0];
    if (!OpenProject("diagram", file)) {
      return ExitFailed;
    }
    const int index = FindDesignOrReport("diagram", file, *args.Value("design"));
    if (index < 0) {
      return ExitFailed;
    }
    // Qt is started only once the project and design have been found, just before rendering.
    EnsureGuiApplication();
    const QImage image = TDiagramDrawer::GetInstance().Render(
        omScreen, diagram, TProject::GetInstance().Design(static_cast<std::size_t>(index)), width, height, ppi);
    // The failure text is filled by SaveImageAsPng and printed only when it returns false.
    if (std::string failure; !SaveImageAsPng(image, args.Positional()[1], TFileOps::Real(), &failure)) {
      std::cerr << "tovrane-cli diagram: " << args.Positional()[1] << ": the image could not be written: " << failure
                << "\n";
      return ExitFailed;
    }
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli diagram: " << e.what() << "\nTry 'tovrane-cli diagram --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
