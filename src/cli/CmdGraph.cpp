// tovrane-cli graph: the construction-load graph of a construction vehicle as a PNG image.
#include <iostream>

#include "CliArgs.h"
#include "Commands.h"
#include "ConstructionGraph.h"
#include "ImageFile.h"
#include "calc/ConstructionGraph.h"
#include "model/Project.h"

namespace tovrane::cli {

namespace {

// The defaults named here (900 x 500 pixels at 96 ppi) are the ones RunGraph falls back to when
// --width, --height or --ppi is absent.
const char* const GraphHelp =
    R"(Usage: tovrane-cli graph FILE.ppr --design NAME --vehicle ID --png OUT.png [--width W --height H --ppi PPI]
                         [--user-library FILE.vlb]

Draws the construction-load graph of a construction vehicle of a design: the
earth, construction and combined loads on the pipe over the depth of fill
from 0.15 m, the proof load of the selected class, the design's height of
fill and the fill depths over which the vehicle may (green) or may not (red)
cross. The fill axis runs to the first of 1, 2, 3, 5, 10, 20, 30 and 50 m
beyond the height of fill. The image is 900 x 500 pixels at 96 ppi unless
given. The design must have been analysed (its fill ranges are read as stored).
)";

}  // namespace

int RunGraph(const TArgs& words) {
  try {
    // The first list holds the options that take a value and the second the bare flags; any
    // EUsageError thrown from here to the end of the try block is caught below and exits with
    // ExitUsage.
    const TCliArgs args(words, {"design", "vehicle", "png", "width", "height", "ppi", "user-library"}, {"help"});
    if (args.Flag("help")) {
      std::cout << GraphHelp;
      return ExitOk;
    }
    // Exactly one positional word, the project file, is accepted, and the three options without
    // defaults must all be given.
    if (args.Positional().size() != 1 || !args.Has("design") || !args.Has("vehicle") || !args.Has("png")) {
      throw EUsageError("expected a project file, --design NAME, --vehicle ID and --png OUT.png");
    }
    // Dereferencing the optional is sound here because the check above guarantees --png was given;
    // only its being empty is left to refuse.
    if (args.Value("png")->empty()) throw EUsageError("--png needs a file name");
    const int width = args.Has("width") ? args.RequiredInt("width") : 900;
    const int height = args.Has("height") ? args.RequiredInt("height") : 500;
    const double ppi = args.Has("ppi") ? args.RequiredDouble("ppi") : 96.0;
    RequireImageSize(width, height);
    // Written as a negated range test so that a NaN ppi, for which both comparisons are false, is
    // refused as well as zero, negatives and values over 2400.
    if (!(ppi > 0.0 && ppi <= 2400.0)) throw EUsageError("the image needs a ppi above 0 and at most 2400");
    const std::string file = args.Positional()[0];
    // The construction graphs read the vehicles' wheels from the libraries.
    if (!OpenProject("graph", file, args.Value("user-library"))) return ExitFailed;
    const int index = FindDesignOrReport("graph", file, *args.Value("design"));
    if (index < 0) return ExitFailed;
    const TDesign& design = TProject::GetInstance().Design(static_cast<std::size_t>(index));
    if (!PrintableOrReport("graph", static_cast<std::size_t>(index))) return ExitFailed;
    const std::string id = *args.Value("vehicle");
    // The count of vehicles serves as the "not found" mark; when several vehicles share the id,
    // the last one wins. For example, with 3 vehicles and no match, vehicle stays 3 and the check
    // below reports it.
    std::size_t vehicle = design.NumConstructionVehicles();
    for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) {
      if (design.ConstructionVehicle(i).Id() == id) vehicle = i;
    }
    if (vehicle == design.NumConstructionVehicles()) {
      std::cerr << "tovrane-cli graph: design \"" << *args.Value("design") << "\" has no construction vehicle \"" << id
                << "\"\n";
      return ExitFailed;
    }
    // A vehicle that is not considered has no fill ranges in the analysed design, so there would
    // be nothing green or red to draw.
    if (!design.ConstructionVehicle(vehicle).Consider()) {
      std::cerr << "tovrane-cli graph: construction vehicle \"" << id << "\" is not considered in design \""
                << *args.Value("design") << "\"; it has no fill ranges to show\n";
      return ExitFailed;
    }
    // The GUI application must exist before the QImage is painted.
    EnsureGuiApplication();
    bool drawn = false;
    // GraphMaxFill picks the end of the fill axis from the design's height of fill; drawn comes
    // back false when the image is too small to hold the graph.
    const QImage image = ConstructionLoadGraphImage(design, vehicle, GraphMaxFill(design.Data().HeightOfFill()), width,
                                                    height, ppi, &drawn);
    if (!drawn) {
      std::cerr << "tovrane-cli graph: a " << width << " x " << height << " image at " << ppi
                << " ppi is too small for the graph; give a larger --width and --height or a lower --ppi\n";
      // Too small an image is answered with ExitUsage rather than ExitFailed, since other --width,
      // --height or --ppi values fix it.
      return ExitUsage;
    }
    // The failure text is scoped to this if, and SaveImageAsPng fills it only for the message
    // below.
    if (std::string failure; !SaveImageAsPng(image, *args.Value("png"), TFileOps::Real(), &failure)) {
      std::cerr << "tovrane-cli graph: " << *args.Value("png") << ": the image could not be written: " << failure
                << "\n";
      return ExitFailed;
    }
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli graph: " << e.what() << "\nTry 'tovrane-cli graph --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
