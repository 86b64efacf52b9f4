/*
 * Turns the dotted path of a stored value, such as "LoadCases[2].Tc", into a readable label and
 * its unit for messages. Segments splits the path into keys with optional indexes. LabelOf looks
 * the last key up in the constant Labels table, first joined to its owner and then alone.
 * FieldLabel builds the text from that entry, from the bulking zone names, or from words split out
 * of the key, then appends each owner with " of ". FigureText formats a number with its unit, and
 * NamedFigure joins the two; nothing keeps state between calls.
 */
#include "model/FieldLabels.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "util/Format.h"

namespace tovrane {

namespace {

struct TLabel {
  std::string_view Key;  // the value's key, or "Owner.Key" where the owner matters
  std::string_view Label;
  std::string_view Unit;
};

// Find scans this table in order and takes the first exact match, so a repeated key is shadowed by
// its earlier entry. A dotted key matches only when the segment before the last carries the
// owner's key; that segment's index is ignored, so "Axles[3].Spacing" finds "Axles.Spacing".
constexpr TLabel Labels[] = {
    {"PipeApplication", "Pipe application", ""},
    {"JointType", "Joint type", ""},
    {"NominalDiameter", "Nominal diameter, DN", "mm"},
    {"OutsideDiameter", "Actual external diameter, D", "mm"},
    {"WallThickness", "Wall thickness", "mm"},
    {"SocketDiameter", "Socket diameter", "mm"},
    {"SocketSpacing", "Socket spacing", "mm"},
    {"MultipleBarrels", "Multiple barrels", ""},
    {"NumberOfBarrels", "Number of barrels", ""},
    {"BarrelSpacing", "Barrel spacing, Ic", "mm"},
    {"PipelineOrientation", "Orientation of the pipeline", ""},
    {"InstallationCondition", "Installation condition", ""},
    {"SoilType", "Soil type", ""},
    {"SoilDensity", "Soil density", "kN/m\u00B3"},
    {"SoilKu", "Soil Km", ""},
    {"SoilCohesion", "Soil cohesion", "kPa"},
    {"FoundationType", "Foundation type", ""},
    {"SettlementRatio", "Settlement ratio", ""},
    {"TrenchWidth", "Trench width, B", "m"},
    {"AlternateWidth", "Width, B'", "m"},
    {"SlopeOfWall", "Slope of wall, 1:V", ""},
    {"ProjectionHeight", "Projection height, h", "m"},
    {"ProjectionRatio", "Projection ratio, p", ""},
    {"FillAs", "Fill given as", ""},
    {"FillDepth", "Height of fill or depth to invert entered", "m"},
    {"HeightOfFill", "Height of fill, H", "m"},
    {"EffectiveHeightOfFill", "Effective height of fill", "m"},
    {"SupportType", "Support type", ""},
    {"BeddingFactor", "Bedding factor", ""},
    {"StSupportType", "Support type during construction", ""},
    {"StBeddingFactor", "Bedding factor during construction", ""},
    {"PipeLoadClass", "Pipe load class", ""},
    {"StPipeLoadClass", "Pipe load class during construction", ""},
    {"Standard", "Road vehicle category", ""},
    {"InServiceDistribution", "In-service distribution", ""},
    {"ConstructionDistribution", "Construction distribution", ""},
    {"LaneWidth", "Lane width", "m"},
    {"RailwayLoad.SleeperLength", "Railway sleeper length", "m"},
    {"RailwayLoad.TrackSpacing", "Railway track spacing", "m"},
    {"RailwayLoad.SleeperType", "Railway sleeper type", ""},
    {"FlexiblePavementLoad.Density", "Flexible pavement density", "kN/m\u00B3"},
    {"FlexiblePavementLoad.Thickness", "Flexible pavement thickness", "m"},
    {"FlexiblePavementLoad.PavementType", "Flexible pavement type", ""},
    {"PointLoad.DimensionA", "Point load dimension A", "mm"},
    {"PointLoad.DimensionB", "Point load dimension B", "mm"},
    {"PointLoad.LoadOnContactArea", "Point load on contact area", "kN"},
    {"PointLoad.ImpactFactor", "Point load impact factor", ""},
    {"PointLoad.TreatAs", "Point load treated as", ""},
    {"UniformSurchargeLoad.SurchargePressure", "Surcharge pressure", "kPa"},
    {"UniformSurchargeLoad.ApplyAs", "Surcharge applied as", ""},
    {"GravityPipelinePressureLoad.WorkingPressure", "Gravity pipeline maximum working pressure, Pw", "kPa"},
    {"GravityPipelinePressureLoad.TestPressure", "Gravity pipeline maximum test pressure, Pt", "kPa"},
    {"PumpedPipelinePressureLoad.WorkingPressure", "Pumped pipeline maximum working pressure, Pw", "kPa"},
    {"PumpedPipelinePressureLoad.TestPressure", "Pumped pipeline maximum test pressure, Pt", "kPa"},
    {"TestCrackLoad", "Test load of the class adopted", "kN/m"},
    {"Tc", "Test load Tc", "kN/m"},
    {"Wg", "Earth load Wg", "kN/m"},
    {"Wq", "Live load Wq", "kN/m"},
    {"Ww", "Water load Ww", "kN/m"},
    {"FillHeight", "Fill height", "m"},
    {"WgEmbank", "Earth load Wg as an embankment", "kN/m"},
    {"WgTrench", "Earth load Wg as a trench", "kN/m"},
    {"He", "Effective height of fill, He", "m"},
    {"Cc", "Load coefficient Cc", ""},
    {"Ct", "Load coefficient Ct", ""},
    {"Cn", "Load coefficient Cn", ""},
    {"Cde", "Load coefficient Cd (embankment)", ""},
    {"Cdn", "Load coefficient Cd (negative projection)", ""},
    {"Solid", "Solid volume", "m\u00B3/m"},
    {"Loose", "Loose volume", "m\u00B3/m"},
    {"Depth", "Depth", "mm"},
    {"Lower", "Lower end", "m"},
    {"Upper", "Upper end", "m"},
    {"Id", "Name", ""},
    {"Name", "Name", ""},
    {"MinimumTestLoad", "Minimum test load text", ""},
    {"ControllingLoads", "Controlling loads text", ""},
    {"ModifiedOn", "Date of the last save", ""},
    // Vehicles of a library.
    {"Wheels.Width", "Width B", "mm"},
    {"Wheels.Length", "Length A", "mm"},
    {"Wheels.Spacing", "Spacing G", "mm"},
    {"Axles.Spacing", "Spacing from the preceding axle", "mm"},
    {"Axles.Loading", "Load", "kN"},
    {"ImpactFactor", "Impact factor", ""},
    {"UdlLoad", "UDL load", "kN/m"},
    {"UdlWidth", "UDL width", "m"},
};

// Index i of "BulkingFactors[i]" names zone i; indexes from 6 up get a numbered label instead.
constexpr std::array<std::string_view, 6> BulkingZones = {"the bed zone",      "the haunch zone",
                                                          "the side zone",     "the overlay zone",
                                                          "ordinary backfill", "compressible material"};

// One dot-separated part of a path; Index stays -1 when the part has no bracket or its bracket
// does not hold a plain non-negative number.
struct TSegment {
  std::string_view Key;
  long Index = -1;  // "Axles[0]": 0
};

// Splits at every '.'; "Axles[0].Wheels[1].Width" gives {Axles, 0}, {Wheels, 1}, {Width, -1}. Two
// dots in a row give an empty segment, while a trailing dot adds none.
std::vector<TSegment> Segments(std::string_view path) {
  std::vector<TSegment> segments;
  while (!path.empty()) {
    const std::size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    TSegment s{part, -1};
    // Only a part that ends in ']' and holds a '[' is indexed; "Axles[0" keeps its whole text as
    // the key, with no index.
    if (const std::size_t open = part.find('['); open != std::string_view::npos && part.back() == ']') {
      s.Key = part.substr(0, open);
      long index = 0;
      for (const char c : part.substr(open + 1, part.size() - open - 2)) {
        // A non-digit, or a value past the cap, makes the whole index -1. The check runs before
        // each multiply, so the largest value reached, 100000000 * 10 + 9, still fits a 32-bit
        // long.
        if (!std::isdigit(static_cast<unsigned char>(c)) || index > 100000000) {
          index = -1;
          break;
        }
        index = index * 10 + (c - '0');
      }
      s.Index = index;
    }
    segments.push_back(s);
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  // The design record's own values are named without it.
  if (!segments.empty() && segments.front().Key == "Data" && segments.front().Index < 0) segments.erase(segments.begin());
  return segments;
}

const TLabel* Find(std::string_view key) {
  for (const TLabel& l : Labels) {
    if (l.Key == key) return &l;
  }
  return nullptr;
}

// The label of the last segment, the owner (the one before it) taken into
// account; null when neither form is known.
const TLabel* LabelOf(const std::vector<TSegment>& segments) {
  if (segments.empty()) return nullptr;
  if (segments.size() >= 2) {
    // The owner-qualified form is tried first, so "RailwayLoad.SleeperLength" wins over a plain
    // entry for the same last key.
    const std::string key = std::string(segments[segments.size() - 2].Key) + "." + std::string(segments.back().Key);
    if (const TLabel* l = Find(key)) return l;
  }
  return Find(segments.back().Key);
}

// "MinimumTestLoad" as "minimum test load"; "LoadCases" as "load case" when singular.
std::string Words(std::string_view key, bool singular) {
  std::string words;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    const bool nextLower = i + 1 < key.size() && std::islower(static_cast<unsigned char>(key[i + 1])) != 0;
    // A space goes before a capital that starts a word (lowercase follows) or that ends one
    // (lowercase precedes). A run of capitals stays joined and keeps its case: "UdlWidth" gives
    // "udl width", and "UDLWidth" gives "UDL width".
    if (upper && i > 0 && (nextLower || std::islower(static_cast<unsigned char>(key[i - 1])) != 0)) words += ' ';
    words += upper && nextLower ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
  }
  // Drops a single trailing 's': "Axles" becomes "axle". A one-letter key is never trimmed.
  if (singular && words.size() > 1 && words.back() == 's') words.pop_back();
  return words;
}

std::string Capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string FieldLabel(std::string_view path) {
  std::vector<TSegment> segments = Segments(path);
  // An empty path, or the path "Data" alone, leaves no segments and comes back unchanged.
  if (segments.empty()) return std::string(path);
  std::string label;
  const TSegment last = segments.back();
  std::size_t owners = segments.size() - 1;  // the segments named after the label
  // "BulkingFactors[1]" gives "Bulking factor of the haunch zone" and "BulkingFactors[6]" gives
  // "Bulking factor 7". An unindexed "BulkingFactors" falls through to the table and words.
  if (last.Key == "BulkingFactors" && last.Index >= 0) {
    label = last.Index < static_cast<long>(BulkingZones.size())
                ? "Bulking factor of " + std::string(BulkingZones[static_cast<std::size_t>(last.Index)])
                : StrFormat("Bulking factor %ld", last.Index + 1);
  } else if (const TLabel* l = LabelOf(segments)) {
    label = std::string(l->Label);
    // An owner named in the label itself ("Railway sleeper length") is not named again.
    if (l->Key.find('.') != std::string_view::npos && segments[segments.size() - 2].Index < 0) --owners;
    // Indexes are shown from 1: [0] reads as 1.
    if (last.Index >= 0) label += StrFormat(" %ld", last.Index + 1);
  } else {
    // A key outside the table: "LoadCases[2]" gives "Load case 3".
    label = Capitalised(Words(last.Key, last.Index >= 0));
    if (last.Index >= 0) label += StrFormat(" %ld", last.Index + 1);
  }
  // Owners run from the innermost outward, so "Axles[0].Wheels[1].Width" reads "Width B of wheel 2
  // of axle 1". An unindexed owner appears by its raw key.
  for (std::size_t i = owners; i-- > 0;) {
    const TSegment& s = segments[i];
    label += " of " + (s.Index >= 0 ? StrFormat("%s %ld", Words(s.Key, true).c_str(), s.Index + 1)
                                    : std::string(s.Key));
  }
  return label;
}

std::string FieldUnit(std::string_view path) {
  const std::vector<TSegment> segments = Segments(path);
  // Keys named from words, bulking factors and empty paths have no unit.
  if (const TLabel* l = LabelOf(segments)) return std::string(l->Unit);
  return {};
}

std::string FigureText(double value, std::string_view unit) {
  // NaN is tested first: it compares false to every bound below. Infinities and any size over 1e9
  // read "beyond the range".
  if (std::isnan(value)) return "not a number";
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return "beyond the range";
  // "%g" keeps six significant digits: 1.5 gives "1.5", 1234567 gives "1.23457e+06".
  std::string text = StrFormat("%g", value);
  if (!unit.empty()) text += " " + std::string(unit);
  return text;
}

std::string NamedFigure(std::string_view path, double value) {
  // "Data.TrenchWidth" with 1.5 gives "Trench width, B (1.5 m)".
  return FieldLabel(path) + " (" + FigureText(value, FieldUnit(path)) + ")";
}

}  // namespace tovrane
