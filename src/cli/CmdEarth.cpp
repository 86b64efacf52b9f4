// tovrane-cli earth: the earth load on one metre of pipe for a set of inputs.
#include <cstdio>
#include <iostream>

#include "CliArgs.h"
#include "Commands.h"
#include "calc/Calc.h"
#include "model/Design.h"

namespace tovrane::cli {

namespace {

// Printed as it stands for --help.
const char* const EarthHelp =
    R"(Usage: tovrane-cli earth --condition N --od MM --width M --fill M --density G --ku K
                        [--cohesion C] [--foundation F] [--ratio P] [--barrels N]

Earth load on one metre of pipe by Marston's theory (AS/NZS 3725:2007).

  --condition N   installation condition:
                    1 trench, vertical walls
                    2 trench, sloping walls from base
                    3 trench, sloping walls from top of pipe
                    4 embankment, positive projection
                    5 embankment, negative projection
                    6 jacking pipe
  --od MM         outside diameter of the pipe D, mm
  --width M       trench width B at the top of the pipe, m
  --fill M        height of fill H above the top of the pipe, m
  --density G     unit weight of the fill, kN/m3
  --ku K          product K mu of the fill
  --cohesion C    cohesion of the soil, kPa (jacking pipe; default 0)
  --foundation F  foundation for negative projection: 1 earth, 2 rock (default 1)
  --ratio P       projection ratio p (default 0.7)
  --barrels N     number of barrels; 2 or more means multiple barrels (default 1)
  --help          show this text

Prints one JSON object with the keys Wg, WgTrench, WgEmbank (kN/m), Ct, Cde, Cc,
He (m), Cdn, Cn and TrenchControlling. Coefficients that the formula of the
condition does not use are 0.
)";

// Turns a failed check into a usage error, which gives exit status 2 and the hint to try --help.
void Require(bool ok, const char* message) {
  if (!ok) {
    throw EUsageError(message);
  }
}

}  // namespace

int RunEarth(const TArgs& words) {
  try {
    const TCliArgs args(words,
                        {"condition", "od", "width", "fill", "density", "ku", "cohesion", "foundation", "ratio",
                         "barrels"},
                        {"help"});
    if (args.Flag("help")) {
      std::cout << EarthHelp;
      return ExitOk;
    }
    // The earth command takes options only, so any positional word is a usage error.
    if (!args.Positional().empty()) {
      throw EUsageError("unexpected argument \"" + args.Positional().front() + "\"");
    }
    // Every value is parsed before any range check, so a missing or non-numeric option is reported
    // ahead of an out-of-range one.
    const int condition = args.RequiredInt("condition");
    const int od = args.RequiredInt("od");
    const double width = args.RequiredDouble("width");
    const double fill = args.RequiredDouble("fill");
    const double density = args.RequiredDouble("density");
    const double ku = args.RequiredDouble("ku");
    // The defaults are cohesion 0, an earth foundation, ratio 0.7 and one barrel, as the help text
    // states.
    const double cohesion = args.OptionalDouble("cohesion", 0.0);
    const int foundation = args.OptionalInt("foundation", FoundationCode::Earth);
    const double ratio = args.OptionalDouble("ratio", 0.7);
    const int barrels = args.OptionalInt("barrels", 1);

    Require(condition >= 1 && condition <= 6, "option --condition must be 1 to 6");
    Require(od > 0, "option --od must be a positive diameter in mm");
    Require(width > 0.0, "option --width must be a positive width in m");
    Require(fill >= 0.0, "option --fill must not be negative");
    Require(density >= 0.0, "option --density must not be negative");
    Require(ku > 0.0, "option --ku must be positive");
    Require(foundation == FoundationCode::Earth || foundation == FoundationCode::Rock,
            "option --foundation must be 1 (earth) or 2 (rock)");
    Require(barrels >= 1, "option --barrels must be at least 1");

    // A fresh design holds only the inputs the earth load needs. The fill height is not stored on
    // it but passed to DetermineEarthLoad.
    TDesign design;
    TDesignData& d = design.Data();
    d.SetInstallationCondition(condition);
    d.SetOutsideDiameter(od);
    d.SetTrenchWidth(width);
    d.SetSoilDensity(density);
    d.SetSoilKu(ku);
    d.SetSoilCohesion(cohesion);
    d.SetFoundationType(foundation);
    d.SetProjectionRatio(ratio);
    // The multiple-barrels switch follows from the count: for example, --barrels 1 gives false,
    // and --barrels 3 gives true with three barrels.
    d.SetMultipleBarrels(barrels >= 2);
    d.SetNumberOfBarrels(barrels);

    TEarthLoad load;
    TCalculator::GetInstance().DetermineEarthLoad(design, fill, load);

    std::cout << "{\n";
// TOVRANE_EARTHLOAD_FIELDS applies this macro once per field. Each key is the field's accessor
// name, through #Name, and each value goes through FormatNumber, so a value that is not finite
// prints as null.
#define TOVRANE_PRINT_FIELD(Type, Name) std::cout << "  \"" #Name "\": " << FormatNumber(load.Name()) << ",\n";
    TOVRANE_EARTHLOAD_FIELDS(TOVRANE_PRINT_FIELD, TOVRANE_PRINT_FIELD)
#undef TOVRANE_PRINT_FIELD
    std::cout << "  \"TrenchControlling\": " << (d.TrenchControlling() ? "true" : "false") << "\n}\n";
    return ExitOk;
  } catch (const EUsageError& e) {
    std::cerr << "tovrane-cli earth: " << e.what() << "\n"
              << "Try 'tovrane-cli earth --help'.\n";
    return ExitUsage;
  }
}

}  // namespace tovrane::cli
