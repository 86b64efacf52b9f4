// LandXML pipe networks: structures with their centres, rims and the pipes'
// invert levels; pipes with their ends, shape and size; TIN surfaces.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>
#include <unordered_set>

#include "network/LandXmlSurfaces.h"
#include "network/NetworkFile.h"
#include "util/Encoding.h"
#include "util/Format.h"
#include "util/JobProgress.h"

namespace tovrane {

namespace {

// The name of an element without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  }
  return {};
}

template <typename F>
void ForEachChild(const pugi::xml_node& node, std::string_view name, F&& f) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) f(child);
  }
}

// (A character reference beyond Unicode is no character: U+FFFD.)
std::string NameIn(const pugi::xml_node& node, const char* attribute) {
  return OneLineName(ValidUtf8(node.attribute(attribute).value()));
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

using landxml::Number;
using landxml::Trim;

double Attribute(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute a = node.attribute(name);
  return a ? Number(a.value()) : NotGiven;
}

// The numbers of a list such as "6012345.2 312345.8 12.5".
std::vector<double> Numbers(std::string_view text, std::size_t most) {
  std::vector<double> values;
  for (double value = 0.0; values.size() < most && landxml::NextNumber(text, value);) values.push_back(value);
  return values;
}

// Metres per unit of a LandXML unit name; nothing for a name not known.
std::optional<double> MetresPer(std::string_view unit) {
  static const std::map<std::string, double, std::less<>> units = {
      {"millimeter", 0.001}, {"millimetre", 0.001}, {"centimeter", 0.01}, {"centimetre", 0.01},
      {"meter", 1.0},        {"metre", 1.0},        {"kilometer", 1000.0}, {"kilometre", 1000.0},
      {"foot", 0.3048},      {"feet", 0.3048},      {"internationalfoot", 0.3048},
      {"ussurveyfoot", 1200.0 / 3937.0},            {"inch", 0.0254},      {"mile", 1609.344},
  };
  const auto it = units.find(Lower(Trim(unit)));
  if (it == units.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string NetworkUnitName(double metres) {
  if (metres == 0.001) return "millimetres";
  if (metres == 0.01) return "centimetres";
  if (metres == 1.0) return "metres";
  if (metres == 0.0254) return "inches";
  if (metres == 0.3048) return "feet";
  if (metres == 1000.0) return "kilometres";
  if (metres == 1200.0 / 3937.0) return "US survey feet";
  if (metres == 1609.344) return "miles";
  return StrFormat("units of %g m", metres);
}

namespace {

constexpr double SmallestDiameter = 0.05;  // m, a plausible pipe
constexpr double LargestDiameter = 5.0;

bool PlausibleDiameter(double d) { return std::isfinite(d) && d >= SmallestDiameter && d <= LargestDiameter; }

struct TUnits {
  double Linear = 1.0;                  // metres per unit of levels and lengths
  std::optional<double> Diameter;       // metres per unit of diameters, when declared
  bool Imperial = false;
};

struct TInvertLevel {
  double Level = NotGiven;
  std::string FlowDir;  // "in", "out", "both" or empty
  std::string Pipe;
};

struct TStructure {
  TPlanPoint Centre;
  double Rim = NotGiven;
  bool RimPlaceholder = false;  // given as 0
  // Inside, m: a round structure's diameter, or a rectangular one's sides.
  double Diameter = NotGiven;
  double Length = NotGiven;
  double Width = NotGiven;
  std::unordered_map<std::string, std::vector<TInvertLevel>> Inverts;  // by the pipe they name
};

// The invert of a pipe at a structure: of the flow direction wanted, else
// "both", else any given for the pipe.
double InvertOf(const TStructure& s, const std::string& pipe, std::string_view wanted) {
  double found = NotGiven;
  int rank = 0;
  const auto it = s.Inverts.find(pipe);
  if (it == s.Inverts.end()) return found;
  for (const TInvertLevel& invert : it->second) {
    if (!std::isfinite(invert.Level)) continue;
    const int r = invert.FlowDir == wanted ? 3 : invert.FlowDir == "both" ? 2 : 1;
    if (r > rank) {
      rank = r;
      found = invert.Level;
    }
  }
  return found;
}

// The stage of a job reading a LandXML file.
constexpr const char* ReadingNetwork = "Reading the network";

// What the elements of a LandXML text hold, counted from its bytes before any
// tree is built, so that a file beyond the limits costs no more than its text.
struct TElementCounts {
  std::size_t Elements = 0;  // all that are kept
  std::size_t Attributes = 0;
  std::size_t Networks = 0, Pipes = 0, Structures = 0, Inverts = 0;
  std::size_t Surfaces = 0, Points = 0, Faces = 0;
  std::vector<std::string> Skipped;  // what is said of the surfaces left out
};

// The most elements and attributes of the parts of a LandXML file read (the
// points and faces of its surfaces are read from the text, and are not among
// them), and the most networks and surfaces, in the whole file.
constexpr std::size_t MostElements = 3000000;
constexpr std::size_t MostAttributes = 3000000;
constexpr std::size_t MostNetworks = 10000;
constexpr std::size_t MostSurfaces = 1000;
// The file's surfaces together hold no more than one may.
constexpr std::size_t MostPointsOfASurface = MaxSurfacePoints;
constexpr std::size_t MostFacesOfASurface = MaxSurfaceFaces;
constexpr std::size_t MostPointsInAll = MaxSurfacePoints;
constexpr std::size_t MostFacesInAll = MaxSurfaceFaces;
constexpr std::size_t MostInvertsInAll = 4 * MaxNetworkItemsInAll;

bool IsNameEnd(char c) { return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c)) != 0; }

// Counts the elements of a text (UTF-8 or single-byte: the markup is ASCII)
// and blanks out with NUL bytes every child of the root but Units, Surfaces,
// PipeNetworks and Alignments: points, parcels and the like are never read,
// and cost nothing more. (The text holds no NUL of its own: the blanks are
// then dropped, or made spaces, so that offsets stay.) Reports now and then
// and stops once cancelled.
// The points and faces of the surfaces are read here, by `reader`, and
// blanked out with spaces.
TElementCounts CountAndBlank(std::string& text, landxml::TSurfaceReader& reader, TJobProgress* progress) {
  TElementCounts counts;
  const std::size_t n = text.size();
  std::size_t i = 0, nextReport = 0;
  int depth = 0;
  std::size_t blankFrom = std::string::npos;  // the start of a child of the root being left out
  int blankDepth = 1;                         // its depth: 1, or deeper for a part of the alignments
  bool inAlignments = false;
  // The surface being counted: where it starts, its depth, name and the counts before it.
  std::size_t surfaceFrom = std::string::npos;
  int surfaceDepth = 0;
  std::string surfaceName;
  TElementCounts before;
  bool inSurfaces = false;  // in the root's Surfaces, whose surfaces are read
  // A point or face of a surface in another form than the plain one: where it
  // starts, its depth and which; read once it ends.
  std::size_t itemFrom = std::string::npos;
  int itemDepth = 0;
  bool itemPoint = false;
  const auto blank = [&](std::size_t from, std::size_t to) {
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to), '\0');
  };
  // A point or face read is blanked with spaces: the text keeps its length
  // (and a fault's place in it) whether it is then read as UTF-8 or not.
  const auto blankRead = [&](std::size_t from, std::size_t to) {
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to), ' ');
  };
  // A surface beyond what one may hold, or beyond what the file has room
  // for, is left out (said), not the whole file: the pipes then take their
  // ground from the rims.
  const auto beyondRoom = [&] {
    return counts.Points - before.Points > MostPointsOfASurface || counts.Faces - before.Faces > MostFacesOfASurface ||
           counts.Points > MostPointsInAll || counts.Faces > MostFacesInAll;
  };
  const auto endSurface = [&](std::size_t to) {
    const std::size_t points = counts.Points - before.Points, faces = counts.Faces - before.Faces;
    const bool leftOut = beyondRoom() || counts.Elements > MostElements || counts.Attributes > MostAttributes;
    reader.EndSurface(!leftOut);
    if (leftOut) {
      blank(surfaceFrom, to);
      counts.Skipped.push_back(StrFormat(
          "The surface \"%s\" (%zu point%s, %zu triangle%s) is left out: a surface may hold %zu points and %zu triangles, "
          "the file %zu and %zu in all. Pipes take their ground from another surface or the rims of their structures.",
          surfaceName.c_str(), points, points == 1 ? "" : "s", faces, faces == 1 ? "" : "s", MostPointsOfASurface,
          MostFacesOfASurface, MostPointsInAll, MostFacesInAll));
      const std::size_t surfaces = counts.Surfaces;
      std::vector<std::string> skipped = std::move(counts.Skipped);
      counts = before;
      counts.Surfaces = surfaces;
      counts.Skipped = std::move(skipped);
    }
    surfaceFrom = std::string::npos;
  };
  const auto skipTo = [&](std::string_view end, std::size_t from) {
    const std::size_t at = std::string_view(text).find(end, from);
    return at == std::string_view::npos ? n : at + end.size();
  };
  while (i < n) {
    if (i >= nextReport) {
      ReportProgress(progress, ReadingNetwork, static_cast<double>(i) / static_cast<double>(n));
      nextReport = i + (1u << 20);
    }
    const std::size_t open = text.find('<', i);
    if (open == std::string::npos) break;
    const std::string_view rest = std::string_view(text).substr(open);
    if (rest.substr(0, 4) == "<!--") {
      i = skipTo("-->", open + 4);
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      i = skipTo("]]>", open + 9);
    } else if (rest.substr(0, 2) == "<?") {
      i = skipTo("?>", open + 2);
    } else if (rest.substr(0, 2) == "<!") {
      i = skipTo(">", open + 2);
    } else if (rest.substr(0, 2) == "</") {
      i = skipTo(">", open + 2);
      if (--depth == blankDepth && blankFrom != std::string::npos) {
        blank(blankFrom, i);
        blankFrom = std::string::npos;
      }
      if (itemFrom != std::string::npos) {
        if (depth == itemDepth) {
          // (Parsed on its own, as the tree would have it; left to the tree when not well-formed.)
          if (reader.ReadElement(std::string_view(text).substr(itemFrom, i - itemFrom), itemPoint, itemDepth)) {
            blankRead(itemFrom, i);
          }
          itemFrom = std::string::npos;
        }
      } else if (surfaceFrom != std::string::npos) {
        if (depth == surfaceDepth) {
          endSurface(i);
        } else {
          reader.Close(depth);
        }
      }
    } else {
      std::size_t end = open + 1;
      while (end < n && !IsNameEnd(text[end])) ++end;
      std::string_view name = std::string_view(text).substr(open + 1, end - open - 1);
      if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
      // The attributes, to the end of the tag (a quoted value may hold '>').
      std::size_t attributes = 0;
      char quote = 0;
      bool empty = false;
      for (; end < n; ++end) {
        const char c = text[end];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          ++attributes;
        } else if (c == '>') {
          empty = text[end - 1] == '/';
          break;
        }
      }
      i = std::min(n, end + 1);
      if (depth == 1) {
        inSurfaces = name == "Surfaces";
        inAlignments = name == "Alignments";
      }
      if (depth == 1 && blankFrom == std::string::npos && name != "Units" && name != "Surfaces" &&
          name != "PipeNetworks" && name != "Alignments") {
        blankFrom = open;
        blankDepth = 1;
      }
      // Of the alignments only each one's plan geometry is read: their
      // profiles, cross sections and stations (and anything else) are left
      // out, whatever their size.
      if (inAlignments && blankFrom == std::string::npos &&
          ((depth == 2 && name != "Alignment") || (depth == 3 && name != "CoordGeom"))) {
        blankFrom = open;
        blankDepth = depth;
      }
      if (blankFrom == std::string::npos && itemFrom == std::string::npos && surfaceFrom != std::string::npos &&
          (name == "P" || name == "F")) {
        // A point or face of a surface: read from the text and blanked out,
        // never an element of the tree.
        const bool point = name == "P";
        ++(point ? counts.Points : counts.Faces);
        if (beyondRoom()) reader.Drop();
        const std::size_t to = reader.Read(text, open, i, empty, point, depth);
        if (to != std::string::npos) {
          blankRead(open, to);
          i = to;
        } else if (empty) {
          if (reader.ReadElement(std::string_view(text).substr(open, i - open), point, depth)) blankRead(open, i);
        } else {
          itemFrom = open;
          itemDepth = depth;
          itemPoint = point;
          ++depth;
        }
        continue;
      }
      if (blankFrom == std::string::npos && itemFrom == std::string::npos) {
        ++counts.Elements;
        counts.Attributes += attributes;
        if (name == "P") ++counts.Points;
        else if (name == "F") ++counts.Faces;
        else if (name == "Pipe") ++counts.Pipes;
        else if (name == "Struct") ++counts.Structures;
        else if (name == "Invert") ++counts.Inverts;
        else if (name == "PipeNetwork") ++counts.Networks;
        else if (name == "Surface") ++counts.Surfaces;
        if (name == "Surface" && !empty && surfaceFrom == std::string::npos) {
          surfaceFrom = open;
          surfaceDepth = depth;
          before = counts;
          before.Skipped.clear();
          const std::string_view tag = std::string_view(text).substr(open, i - open);
          const std::size_t at = tag.find(" name=");
          const std::size_t value = at == std::string_view::npos ? at : at + 6;
          const std::size_t close = value < tag.size() && (tag[value] == '"' || tag[value] == '\'')
                                        ? tag.find(tag[value], value + 1)
                                        : std::string_view::npos;
          surfaceName = close == std::string_view::npos ? std::string()
                                                        : OneLineName(ValidUtf8(tag.substr(value + 1, close - value - 1)));
          reader.BeginSurface(depth, depth == 2 && inSurfaces);
        } else if (surfaceFrom != std::string::npos) {
          reader.Open(name, depth, empty);
        } else if (name == "Surface" && empty && depth == 2 && inSurfaces) {
          reader.AddEmptySurface();  // (a surface of nothing, read as such)
        }
      }
      if (!empty) {
        ++depth;
      } else if (depth == blankDepth && blankFrom != std::string::npos) {
        blank(blankFrom, i);
        blankFrom = std::string::npos;
      }
    }
  }
  return counts;
}

// Refuses a text whose elements lie beyond what a network file may hold.
void CheckCounts(const TElementCounts& c) {
  const auto refuse = [](std::size_t count, std::size_t most, const char* what) {
    if (count > most) {
      throw ENetworkFile(StrFormat("the file holds %zu %s: more than the %zu a network file may hold", count, what, most));
    }
  };
  refuse(c.Networks, MostNetworks, "pipe networks");
  refuse(c.Surfaces, MostSurfaces, "surfaces");
  refuse(c.Pipes, MaxNetworkItemsInAll, "pipes");
  // (A chain of pipes has one structure more than it has pipes.)
  refuse(c.Structures, MaxNetworkItemsInAll + c.Networks, "structures");
  refuse(c.Inverts, MostInvertsInAll, "invert levels");
  refuse(c.Points, MostPointsInAll, "surface points");
  refuse(c.Faces, MostFacesInAll, "surface triangles");
  refuse(c.Elements, MostElements, "elements in its surfaces, pipe networks and alignments' geometry");
  refuse(c.Attributes, MostAttributes, "attributes in its surfaces, pipe networks and alignments' geometry");
}

// UTF-16 or UTF-32 text, told by its byte order mark or its first
// character ('<'), as UTF-8; false for a text in neither.
bool WideToUtf8(std::string_view text, std::string& out) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.size() < 4) return false;
  // UTF-32 first: its little-endian mark begins as UTF-16's.
  const bool be32 = (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) || (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0);
  const bool le32 = (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) || (at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0);
  if (be32 || le32) {
    std::uint64_t size = 0;
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
      const unsigned high = be32 ? at(i + 1) : at(i + 2);  // (the code point's bits 16 to 23)
      const unsigned middle = be32 ? at(i + 2) : at(i + 1);
      const unsigned low = be32 ? at(i + 3) : at(i);
      size += high != 0 ? 4 : middle >= 0x08 ? 3 : (middle != 0 || low >= 0x80) ? 2 : 1;
    }
    CheckConversion(text.size(), size, "UTF-32");
    out.clear();
    out.reserve(text.size() / 4);
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
      const char32_t cp = be32 ? (char32_t(at(i)) << 24 | char32_t(at(i + 1)) << 16 | char32_t(at(i + 2)) << 8 | at(i + 3))
                               : (char32_t(at(i + 3)) << 24 | char32_t(at(i + 2)) << 16 | char32_t(at(i + 1)) << 8 | at(i));
      if (i == 0 && cp == 0xFEFF) continue;
      AppendUtf8(out, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? char32_t{0xFFFD} : cp);
    }
    return true;
  }
  const bool le16 = (at(0) == 0xFF && at(1) == 0xFE) || (at(0) != 0 && at(1) == 0);
  const bool be16 = (at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) != 0);
  if (!le16 && !be16) return false;
  const bool mark = (at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF);
  CheckConversion(text.size(), Utf8SizeOfUtf16(text, be16), "UTF-16");
  out = Utf16ToUtf8(text.substr(mark ? 2 : 0), be16);
  return true;
}

class TLandXmlReader {
 public:
  explicit TLandXmlReader(TJobProgress* progress) : FProgress(progress) {}

  TNetworkFile Read(std::string text) {
    ReportProgress(FProgress, ReadingNetwork, -1.0);
    if (std::string wide; WideToUtf8(text, wide)) text = std::move(wide);
    if (text.find('\0') != std::string::npos) throw ENetworkFile("not well-formed XML (the file holds NUL bytes)");
    const bool singleByte = DeclaredSingleByte(text);
    landxml::TSurfaceReader surfaces;
    TElementCounts counts = CountAndBlank(text, surfaces, FProgress);
    CheckCounts(counts);
    FFile.Notes.insert(FFile.Notes.end(), counts.Skipped.begin(), counts.Skipped.end());
    // (The points and faces read are out of the text, but not out of what it is read as.)
    if (singleByte || surfaces.NotUtf8() || !IsValidUtf8(text)) {
      // Converted without the parts blanked out, which are never read.
      std::erase(text, '\0');
      CheckConversion(text.size(), Utf8SizeOfWindows1252(text), "Windows-1252");
      if (!singleByte) FFile.Notes.push_back("The file is not valid UTF-8: it was read as Windows-1252.");
      text = Windows1252ToUtf8(text);
    } else {
      std::replace(text.begin(), text.end(), '\0', ' ');
    }
    // Parsed where it lies: the tree points into the text, never a copy of it.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(
        text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed) {
      throw ENetworkFile(StrFormat("not well-formed XML (%s at byte %lld)", parsed.description(),
                                   static_cast<long long>(parsed.offset)));
    }
    RefuseEntities(document);
    const pugi::xml_node root = document.document_element();
    if (LocalName(root) != "LandXML") throw ENetworkFile("not a LandXML file (its root element is not LandXML)");
    ReadUnits(root);
    DecideDiameterUnit(root);
    // The surfaces' points and faces as read from the text, one for each Surface of the tree.
    std::vector<TSurface> read = surfaces.TakeSurfaces();
    std::size_t next = 0;
    ForEachChild(root, "Surfaces", [&](const pugi::xml_node& list) {
      ForEachChild(list, "Surface", [&](const pugi::xml_node& s) {
        ReadSurface(s, next < read.size() ? std::move(read[next++]) : TSurface());
      });
    });
    ForEachChild(root, "PipeNetworks", [&](const pugi::xml_node& networks) {
      ForEachChild(networks, "PipeNetwork", [&](const pugi::xml_node& n) { ReadNetwork(n); });
    });
    ForEachChild(root, "Alignments", [&](const pugi::xml_node& alignments) {
      ForEachChild(alignments, "Alignment", [&](const pugi::xml_node& a) { ReadAlignment(a); });
    });
    if (FFile.Networks.empty()) throw ENetworkFile("the file holds no pipe network (PipeNetworks/PipeNetwork)");
    if (FFile.Pipes.empty()) throw ENetworkFile("the file's pipe networks hold no pipes");
    NameEveryNetworkAndSurface();
    return std::move(FFile);
  }

  // A document type declaration with entities: never expanded, and refused,
  // since a network file has no need of them.
  static void RefuseEntities(const pugi::xml_document& document) {
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
      if (node.type() == pugi::node_doctype && std::string_view(node.value()).find("ENTITY") != std::string_view::npos) {
        throw ENetworkFile("the file declares entities in a document type declaration, which a LandXML file never needs");
      }
    }
  }

  // Whether the text declares a single-byte encoding (ISO-8859-1 or
  // Windows-1252); ENetworkFile for an encoding the reader does not know.
  // (UTF-16 and UTF-32 are UTF-8 by now.)
  static bool DeclaredSingleByte(const std::string& text) {
    std::string declared;
    const std::size_t end = text.find("?>");
    if (text.compare(0, 5, "<?xml") == 0 && end != std::string::npos) {
      const std::string_view declaration = std::string_view(text).substr(0, end);
      const std::size_t at = declaration.find("encoding");
      if (at != std::string_view::npos) {
        const std::size_t open = declaration.find_first_of("\"'", at);
        const std::size_t close = open == std::string_view::npos ? open : declaration.find(declaration[open], open + 1);
        if (close != std::string_view::npos) declared = Lower(declaration.substr(open + 1, close - open - 1));
      }
    }
    const bool singleByte = declared == "iso-8859-1" || declared == "latin1" || declared == "iso_8859-1" ||
                            declared == "windows-1252" || declared == "cp1252" || declared == "iso-8859-15";
    if (!singleByte && !declared.empty() && declared != "utf-8" && declared != "utf8" && declared != "us-ascii" &&
        declared != "ascii" && declared != "utf-16" && declared != "utf-32") {
      throw ENetworkFile("its encoding \"" + declared +
                         "\" is not one the reader knows (UTF-8, UTF-16, ISO-8859-1 or Windows-1252)");
    }
    return singleByte;
  }

  void ReadUnits(const pugi::xml_node& root) {
    const pugi::xml_node units = Child(root, "Units");
    pugi::xml_node system = Child(units, "Metric");
    if (!system) {
      system = Child(units, "Imperial");
      FUnits.Imperial = static_cast<bool>(system);
    }
    TNetworkUnits& read = FFile.Source.Units;
    if (!system) {
      read.System = TNetworkUnits::ESystem::NoneDeclared;
      FFile.Notes.push_back("The file declares no units: levels and lengths read as metres.");
      return;
    }
    read.System = FUnits.Imperial ? TNetworkUnits::ESystem::Imperial : TNetworkUnits::ESystem::Metric;
    const char* linear = system.attribute("linearUnit").value();
    read.LinearDeclared = *linear != '\0';
    if (*linear == '\0') {
      FUnits.Linear = FUnits.Imperial ? 0.3048 : 1.0;
      FFile.Notes.push_back("The file declares no linear unit: levels and lengths read as " +
                            NetworkUnitName(FUnits.Linear) + ".");
    } else if (const auto m = MetresPer(linear)) {
      FUnits.Linear = *m;
    } else {
      throw ENetworkFile(std::string("the linear unit \"") + linear + "\" is not one the reader knows");
    }
    const char* diameter = system.attribute("diameterUnit").value();
    if (*diameter != '\0') {
      const auto m = MetresPer(diameter);
      if (!m) throw ENetworkFile(std::string("the diameter unit \"") + diameter + "\" is not one the reader knows");
      FUnits.Diameter = *m;
    }
    read.Linear = FUnits.Linear;
  }

  // A surface: its name from the tree, its points and faces as read from
  // the text.
  void ReadSurface(const pugi::xml_node& node, TSurface&& read) {
    Tick();
    TSurface surface = std::move(read);
    surface.Name = NameIn(node, "name");
    if (FUnits.Linear != 1.0) {
      for (std::array<double, 3>& point : surface.Points) {
        for (double& v : point) v *= FUnits.Linear;
      }
    }
    if (surface.Faces.empty()) FFile.Notes.push_back("The surface \"" + surface.Name + "\" has no triangles.");
    FFile.Surfaces.push_back(std::move(surface));
  }

  // The plan point of an element such as <Start>6012345.2 312345.8</Start> (northing, easting).
  TPlanPoint PlanPointOf(const pugi::xml_node& node) const {
    const std::vector<double> v = Numbers(node.child_value(), 2);
    if (v.size() < 2 || !std::isfinite(v[0]) || !std::isfinite(v[1]) || std::fabs(v[0]) > 1e8 || std::fabs(v[1]) > 1e8) {
      return {};
    }
    return {v[1] * FUnits.Linear, v[0] * FUnits.Linear};
  }

  // A road centreline: its lines, arcs (as chords at most 0.05 m off the arc,
  // 256 to an arc at most), spirals (clothoids from their length, radii and
  // turn, as chords a metre or so long, their end brought to the file's; along
  // their tangents through the PI where those are not given) and lines of
  // points, in the order of its geometry. Left out, with the reason, where a
  // point is not given as coordinates (a reference to the file's points is
  // not followed) or a part is of a kind not read.
  void ReadAlignment(const pugi::xml_node& node) {
    Tick();
    constexpr std::size_t MostAlignmentPoints = 4000000;  // in the whole file
    constexpr double Sagitta = 0.05;                       // m
    TAlignment alignment;
    alignment.Name = NameIn(node, "name");
    std::string broken;  // why it is left out
    const auto known = [&](const TPlanPoint& p, const pugi::xml_node& from) {
      if (broken.empty() && !p.Known()) {
        broken = from && from.attribute("pntRef")
                     ? "a point of its geometry is a reference to the file's points (pntRef), which are not read"
                     : "a point of its geometry is not given as two coordinates";
      }
      return broken.empty();
    };
    const auto add = [&](const TPlanPoint& p, const pugi::xml_node& from) {
      if (!known(p, from)) return;
      const TPlanPoint* last = alignment.Points.empty() ? nullptr : &alignment.Points.back();
      if (last == nullptr || last->X != p.X || last->Y != p.Y) alignment.Points.push_back(p);
      if (alignment.Points.size() + FAlignmentPoints > MostAlignmentPoints) {
        broken = StrFormat("the file's alignments hold more than %zu points", MostAlignmentPoints);
      }
    };
    for (pugi::xml_node g = Child(node, "CoordGeom").first_child(); g && broken.empty(); g = g.next_sibling()) {
      if (g.type() != pugi::node_element) continue;
      Tick();
      const std::string_view kind = LocalName(g);
      const pugi::xml_node startNode = Child(g, "Start"), endNode = Child(g, "End");
      const TPlanPoint start = PlanPointOf(startNode), end = PlanPointOf(endNode);
      const std::string rot = Lower(Trim(g.attribute("rot").value()));
      if (kind == "Line") {
        add(start, startNode);
        add(end, endNode);
      } else if (kind == "Curve") {
        const pugi::xml_node centreNode = Child(g, "Center");
        const TPlanPoint centre = PlanPointOf(centreNode);
        add(start, startNode);
        if (!known(centre, centreNode) || !known(end, endNode)) break;
        const double radius = std::hypot(start.X - centre.X, start.Y - centre.Y);
        const double a0 = std::atan2(start.Y - centre.Y, start.X - centre.X);
        double sweep = std::atan2(end.Y - centre.Y, end.X - centre.X) - a0;  // anticlockwise, -pi to pi
        if (rot == "ccw" && sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
        if (rot == "cw" && sweep >= 0.0) sweep -= 2.0 * std::numbers::pi;
        const double step = radius > Sagitta ? 2.0 * std::acos(1.0 - Sagitta / radius) : std::numbers::pi;
        const int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 1, 256);
        for (int i = 1; i < pieces; ++i) {
          const double a = a0 + sweep * i / pieces;
          add({centre.X + radius * std::cos(a), centre.Y + radius * std::sin(a)}, {});
        }
        add(end, endNode);
      } else if (kind == "Spiral") {
        const pugi::xml_node piNode = Child(g, "PI");
        const TPlanPoint pi = PlanPointOf(piNode);
        add(start, startNode);
        const std::vector<TPlanPoint> along = SpiralPoints(g, start, pi, end, rot);
        for (const TPlanPoint& p : along) add(p, {});
        if (along.empty() && pi.Known()) add(pi, piNode);  // (along its tangents)
        add(end, endNode);
      } else if (kind == "IrregularLine") {
        const std::vector<double> v = Numbers(Child(g, "PntList2D").child_value(), 2 * MostAlignmentPoints + 2);
        if (v.size() % 2 != 0 || v.size() < 4) broken = "a line of points of its geometry is not pairs of coordinates";
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
          // (No survey's coordinate is beyond 10^8 m.)
          const bool finite = std::fabs(v[i]) <= 1e8 && std::fabs(v[i + 1]) <= 1e8;
          add(finite ? TPlanPoint{v[i + 1] * FUnits.Linear, v[i] * FUnits.Linear} : TPlanPoint{}, {});
        }
      } else {
        broken = "its geometry holds a " + OneLineName(ValidUtf8(std::string(kind).substr(0, 40))) +
                 ", which is not read (lines, arcs, spirals and lines of points are)";
      }
    }
    if (broken.empty() && alignment.Points.size() < 2) broken = "its geometry is not a line";
    if (!broken.empty()) {
      FFile.Notes.push_back("The alignment \"" + alignment.Name + "\" is left out: " + broken + ".");
      return;
    }
    FAlignmentPoints += alignment.Points.size();
    FFile.Alignments.push_back(std::move(alignment));
  }

  // The points along a clothoid between its first and last (both excluded),
  // from its length, radii (INF, or none, for a straight end) and turn, its
  // first direction towards its PI; the end reached brought onto the file's
  // by a share of the difference at each point. None where they are not all
  // given, or the end reached lies far from the file's (then the tangents
  // are taken).
  std::vector<TPlanPoint> SpiralPoints(const pugi::xml_node& g, const TPlanPoint& start, const TPlanPoint& pi,
                                       const TPlanPoint& end, const std::string& rot) const {
    const double length = Attribute(g, "length") * FUnits.Linear;
    const auto curvature = [&](const char* name) {
      const std::string text = Lower(Trim(g.attribute(name).value()));
      if (text.empty() || text == "inf" || text == "infinity") return 0.0;
      const double radius = Attribute(g, name) * FUnits.Linear;
      return std::isfinite(radius) && std::fabs(radius) > 1e-3 ? 1.0 / std::fabs(radius) : NotGiven;
    };
    const double k0 = curvature("radiusStart"), k1 = curvature("radiusEnd");
    if (!start.Known() || !pi.Known() || !end.Known() || !(length > 0.0) || length > 1e5 || !std::isfinite(k0) ||
        !std::isfinite(k1) || (rot != "cw" && rot != "ccw")) {
      return {};
    }
    const double turn = rot == "cw" ? -1.0 : 1.0;
    const double heading = std::atan2(pi.Y - start.Y, pi.X - start.X);
    const int pieces = std::clamp(static_cast<int>(std::ceil(length)), 8, 512);
    const double ds = length / pieces;
    std::vector<TPlanPoint> points;
    double x = start.X, y = start.Y;
    for (int i = 0; i < pieces; ++i) {
      const double s = (i + 0.5) * ds;  // (the direction at the middle of each piece)
      const double theta = heading + turn * (k0 * s + (k1 - k0) * s * s / (2.0 * length));
      x += ds * std::cos(theta);
      y += ds * std::sin(theta);
      points.push_back({x, y});
    }
    const double missX = end.X - x, missY = end.Y - y;
    if (std::hypot(missX, missY) > std::max(0.5, 0.01 * length)) return {};
    points.pop_back();  // (the end is the file's own)
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double share = static_cast<double>(i + 1) / pieces;
      points[i].X += share * missX;
      points[i].Y += share * missY;
    }
    return points;
  }

  void ReadNetwork(const pugi::xml_node& node) {
    Tick();
    const std::string network = NameIn(node, "name");
    FFile.Networks.push_back(network);
    std::map<std::string, TStructure, std::less<>> structures;
    std::size_t count = 0;
    ForEachChild(Child(node, "Structs"), "Struct", [&](const pugi::xml_node& s) {
      // (A chain of pipes has one structure more than it has pipes.)
      if (++count > MaxNetworkItems + 1 || ++FStructuresInAll > MaxNetworkItemsInAll + FFile.Networks.size()) {
        throw ENetworkFile(StrFormat("network \"%s\" holds more than %zu structures, or the file more than %zu",
                                     network.c_str(), MaxNetworkItems + 1, MaxNetworkItemsInAll + FFile.Networks.size()));
      }
      Tick();
      TStructure structure;
      const std::vector<double> centre = Numbers(Child(s, "Center").child_value(), 2);
      if (centre.size() == 2) structure.Centre = {centre[1] * FUnits.Linear, centre[0] * FUnits.Linear};
      // A rim at 0 is a placeholder of the exporter, never a level.
      const double rim = Attribute(s, "elevRim");
      if (std::isfinite(rim) && rim != 0.0) structure.Rim = rim * FUnits.Linear;
      structure.RimPlaceholder = rim == 0.0;
      if (const pugi::xml_node round = Child(s, "CircStruct")) {
        structure.Diameter = StructureSize(Attribute(round, "diameter"));
      } else if (const pugi::xml_node rectangle = Child(s, "RectStruct")) {
        structure.Length = StructureSize(Attribute(rectangle, "length"));
        structure.Width = StructureSize(Attribute(rectangle, "width"));
      }
      ForEachChild(s, "Invert", [&](const pugi::xml_node& i) {
        const double level = Attribute(i, "elev");
        std::string pipe = NameIn(i, "refPipe");
        structure.Inverts[pipe].push_back(
            {std::isfinite(level) ? level * FUnits.Linear : NotGiven, Lower(i.attribute("flowDir").value()), pipe});
      });
      structures.emplace(NameIn(s, "name"), std::move(structure));  // a repeated name: the first holds
    });
    count = 0;
    FNetworkNode = node;
    ForEachChild(Child(node, "Pipes"), "Pipe", [&](const pugi::xml_node& p) {
      if (++count > MaxNetworkItems || FFile.Pipes.size() >= MaxNetworkItemsInAll) {
        throw ENetworkFile(StrFormat("network \"%s\" holds more than %zu pipes, or the file more than %zu",
                                     network.c_str(), MaxNetworkItems, MaxNetworkItemsInAll));
      }
      Tick();
      FFile.Pipes.push_back(ReadPipe(network, p, structures));
    });
    FNetworkEnds.push_back(FFile.Pipes.size());
  }

  TNetworkPipe ReadPipe(const std::string& network, const pugi::xml_node& p,
                        const std::map<std::string, TStructure, std::less<>>& structures) {
    TNetworkPipe pipe;
    pipe.Network = network;
    pipe.Name = NameIn(p, "name");
    pipe.From = NameIn(p, "refStart");
    pipe.To = NameIn(p, "refEnd");
    pipe.Material = NameIn(p, "material");
    pugi::xml_node shape;
    for (const char* name : {"CircPipe", "EggPipe", "ElliPipe", "RectPipe", "Channel"}) {
      if ((shape = Child(p, name))) break;
    }
    if (!shape) {
      pipe.NotScheduled = "no shape is given (CircPipe, EggPipe, ElliPipe, RectPipe or Channel)";
      return pipe;
    }
    pipe.Shape = std::string(LocalName(shape));
    if (pipe.Material.empty()) pipe.Material = NameIn(shape, "material");
    if (pipe.Shape != "CircPipe") {
      pipe.NotScheduled = "its shape, " + pipe.Shape + ", is not a circular pipe: only circular pipes are scheduled";
      return pipe;
    }
    ReadSize(pipe, shape.attribute("diameter"), Attribute(shape, "thickness"));
    if (!pipe.NotScheduled.empty()) return pipe;

    const auto end = [&](const std::string& name, const char* which) -> const TStructure* {
      const auto it = structures.find(name);
      if (it == structures.end()) {
        pipe.NotScheduled = StrFormat("its %s structure \"%s\" is not in the network", which, name.c_str());
        return nullptr;
      }
      if (!it->second.Centre.Known()) {
        pipe.NotScheduled = StrFormat("its %s structure \"%s\" has no centre", which, name.c_str());
        return nullptr;
      }
      return &it->second;
    };
    const TStructure* start = end(pipe.From, "start");
    if (start == nullptr) return pipe;
    const TStructure* finish = end(pipe.To, "end");
    if (finish == nullptr) return pipe;
    pipe.Start = start->Centre;
    pipe.End = finish->Centre;
    pipe.StartRim = start->Rim;
    pipe.EndRim = finish->Rim;
    for (const auto& [structure, name] : {std::pair{start, &pipe.From}, std::pair{finish, &pipe.To}}) {
      if (structure->RimPlaceholder) {
        pipe.Notes.push_back("the rim of \"" + *name + "\" is given as 0, an exporter's placeholder: not taken as a level");
      }
    }
    pipe.StartInvert = InvertOf(*start, pipe.Name, "out");
    pipe.EndInvert = InvertOf(*finish, pipe.Name, "in");
    if (!std::isfinite(pipe.StartInvert) || !std::isfinite(pipe.EndInvert)) {
      pipe.NotScheduled = StrFormat("no invert level for the pipe at its %s structure \"%s\"",
                                    std::isfinite(pipe.StartInvert) ? "end" : "start",
                                    (std::isfinite(pipe.StartInvert) ? pipe.To : pipe.From).c_str());
      return pipe;
    }
    const double plan = std::hypot(pipe.End.X - pipe.Start.X, pipe.End.Y - pipe.Start.Y);
    if (!(plan > 0.001)) {
      pipe.NotScheduled = "its end structures lie at one place in plan";
      return pipe;
    }
    if (!ReadLevelType(pipe, p)) return pipe;
    pipe.StartInside = InsideFace(*start);
    pipe.EndInside = InsideFace(*finish);
    CheckLengthAndSlope(pipe, plan, Attribute(p, "length"), Attribute(p, "slope"));
    return pipe;
  }

  // The level of a pipe the file gives at its structures: an invert unless
  // an elevType (of the pipe, or a feature's property of the pipe or its
  // network) says a crown (the inside top) or the centre; the levels are
  // then taken down to inverts, said in the row. False, with the reason in
  // the pipe, for a type not known.
  bool ReadLevelType(TNetworkPipe& pipe, const pugi::xml_node& p) {
    std::string type = Lower(Trim(p.attribute("elevType").value()));
    const auto fromFeatures = [&](const pugi::xml_node& node) {
      ForEachChild(node, "Feature", [&](const pugi::xml_node& feature) {
        ForEachChild(feature, "Property", [&](const pugi::xml_node& property) {
          if (type.empty() && Lower(Trim(property.attribute("label").value())) == "elevtype") {
            type = Lower(Trim(property.attribute("value").value()));
          }
        });
      });
    };
    if (type.empty()) fromFeatures(p);
    if (type.empty() && FNetworkNode) fromFeatures(FNetworkNode);
    if (type.empty() || type == "invert" || type == "bottom" || type == "inner bottom" || type == "flowline") return true;
    double below = 0.0;
    if (type == "crown" || type == "obvert" || type == "top" || type == "inner top") {
      pipe.LevelRead = "crown";
      below = pipe.InsideDiameter;
    } else if (type == "centre" || type == "center" || type == "middle") {
      pipe.LevelRead = "centre";
      below = pipe.InsideDiameter / 2.0;
    } else {
      pipe.NotScheduled = "its level type (elevType) \"" + OneLineName(ValidUtf8(type.substr(0, 40))) +
                          "\" is not one the reader knows (invert, crown or centre)";
      return false;
    }
    pipe.StartInvert -= below;
    pipe.EndInvert -= below;
    pipe.Notes.push_back(StrFormat("levels given at the pipe's %s (elevType): inverts taken %.3f m below them",
                                   pipe.LevelRead.c_str(), below));
    return true;
  }

  // A structure's inside size in metres: in the file's diameter unit where
  // that gives a manhole or pit (0.3 to 15 m), else in its linear unit;
  // NotGiven when neither does.
  double StructureSize(double value) const {
    for (const double unit : {FUnits.Diameter.value_or(SmallUnit()), FUnits.Linear, SmallUnit()}) {
      const double m = value * unit;
      if (std::isfinite(m) && m >= 0.3 && m <= 15.0) return m;
    }
    return NotGiven;
  }

  // From a structure's centre to its inside face along a pipe of a bearing:
  // the radius of a round one; for a rectangular one, whose turn the file
  // does not give, half its shorter side, so that no less pipe is ordered
  // whatever the pipe's bearing.
  static double InsideFace(const TStructure& s) {
    if (std::isfinite(s.Diameter)) return s.Diameter / 2.0;
    if (std::isfinite(s.Length) && std::isfinite(s.Width)) return std::min(s.Length, s.Width) / 2.0;
    return NotGiven;
  }

  // A file that declares no diameter unit: the unit in which its diameters
  // are pipes' (0.05 to 5 m), decided once for the whole file and said.
  void DecideDiameterUnit(const pugi::xml_node& root) {
    TNetworkUnits& read = FFile.Source.Units;
    read.DiameterDeclared = FUnits.Diameter.has_value();
    if (FUnits.Diameter) {
      read.Diameter = *FUnits.Diameter;
      return;
    }
    const double large = FUnits.Linear;
    const double small = SmallUnit();
    bool onlyLarge = false, onlySmall = false;
    ForEachChild(root, "PipeNetworks", [&](const pugi::xml_node& networks) {
      ForEachChild(networks, "PipeNetwork", [&](const pugi::xml_node& network) {
        ForEachChild(Child(network, "Pipes"), "Pipe", [&](const pugi::xml_node& pipe) {
          const double d = Attribute(Child(pipe, "CircPipe"), "diameter");
          if (!std::isfinite(d)) return;
          onlyLarge = onlyLarge || (PlausibleDiameter(d * large) && !PlausibleDiameter(d * small));
          onlySmall = onlySmall || (PlausibleDiameter(d * small) && !PlausibleDiameter(d * large));
        });
      });
    });
    // Diameters that are pipes in either unit (2 to 16 in a file in feet) are
    // read in the smaller, the unit pipe sizes are given in.
    FUnits.Diameter = onlyLarge && !onlySmall ? large : small;
    read.Diameter = *FUnits.Diameter;
    read.DiameterMixed = onlyLarge && onlySmall;
    std::string note = "The file declares no diameter unit: diameters read as " + NetworkUnitName(*FUnits.Diameter);
    if (onlyLarge && onlySmall) note += " where that gives a pipe of 0.05 to 5 m, and as " + NetworkUnitName(large) + " otherwise";
    FFile.Notes.push_back(note + ".");
  }

  double SmallUnit() const { return FUnits.Imperial ? 0.0254 : 0.001; }  // inches or millimetres

  // The inside diameter and wall in metres, in the file's diameter unit where
  // they give a plausible pipe, else in the unit that does (said in the notes).
  void ReadSize(TNetworkPipe& pipe, const pugi::xml_attribute& given, double thickness) {
    const std::string_view written = Trim(given.value());
    const double diameter = Number(written);
    // (Exporters write "NaN" for a size they do not know.)
    if (written.empty() || Lower(written) == "nan") {
      pipe.NotScheduled = "its diameter is not given";
      return;
    }
    if (!std::isfinite(diameter)) {
      std::string shown = ValidUtf8(written.substr(0, 40));
      pipe.NotScheduled = "its diameter \"" + OneLineName(shown) + (written.size() > 40 ? "...": "") + "\" is not a number";
      return;
    }
    const double declared = FUnits.Diameter.value_or(FUnits.Linear);
    double unit = declared;
    for (const double other : {SmallUnit(), FUnits.Linear}) {
      if (PlausibleDiameter(diameter * unit)) break;
      if (PlausibleDiameter(diameter * other)) {
        pipe.Notes.push_back(StrFormat("diameter %g read as %s: in %s it is not a pipe's", diameter,
                                       NetworkUnitName(other).c_str(), NetworkUnitName(declared).c_str()));
        unit = other;
      }
    }
    if (!PlausibleDiameter(diameter * unit)) {
      const std::string units = declared == SmallUnit() ? NetworkUnitName(declared)
                                                        : NetworkUnitName(declared) + " or " + NetworkUnitName(SmallUnit());
      pipe.NotScheduled = StrFormat("its diameter %g is not a pipe's in %s (0.05 to 5 m)", diameter, units.c_str());
      return;
    }
    pipe.InsideDiameter = diameter * unit;
    if (!std::isfinite(thickness) || thickness == 0.0) return;
    // Some exporters give the wall in the diameter's unit, others in the
    // linear unit: the one that gives a concrete pipe's wall (2 to 50 % of
    // its diameter).
    for (const double u : {unit, FUnits.Linear, SmallUnit()}) {
      const double t = thickness * u;
      if (t >= 0.02 * pipe.InsideDiameter && t <= 0.5 * pipe.InsideDiameter) {
        pipe.WallThickness = t;
        if (u != unit) pipe.Notes.push_back(StrFormat("wall thickness %g read as %s", thickness, NetworkUnitName(u).c_str()));
        return;
      }
    }
    pipe.Notes.push_back(StrFormat("wall thickness %g is not a concrete pipe's in any unit of the file: the pipe "
                                   "table's wall is used", thickness));
  }

  // The length and slope come from the ends; the file's own are checks.
  void CheckLengthAndSlope(TNetworkPipe& pipe, double plan, double length, double slope) {
    const double fall = pipe.StartInvert - pipe.EndInvert;
    const double laid = std::hypot(plan, fall);
    if (std::isfinite(length) && length > 0.0) {
      const double l = length * FUnits.Linear;
      const double tolerance = std::max(0.05, 0.01 * plan);
      if (std::fabs(l - plan) > tolerance && std::fabs(l - laid) > tolerance) {
        pipe.Notes.push_back(StrFormat("length in the file %s m, between the structures' centres %s m",
                                       FileFigureText(l, 2).c_str(), FileFigureText(plan, 2).c_str()));
      }
    }
    if (std::isfinite(slope)) {
      const double computed = fall / plan;
      const double tolerance = std::max(0.0005, 0.02 * std::fabs(computed));
      // A ratio in some exports, a percentage in others; either sign of fall.
      const bool agrees = std::fabs(std::fabs(slope) - std::fabs(computed)) <= tolerance ||
                          std::fabs(std::fabs(slope) / 100.0 - std::fabs(computed)) <= tolerance;
      if (!agrees) {
        pipe.Notes.push_back(StrFormat("slope in the file %g, from the inverts %.4f (%.2f %%)", slope, computed,
                                       100.0 * computed));
      }
    }
  }

  // Networks and surfaces are chosen by name: one without a name, or with the
  // name of one before it, gets a name of its own ("Network 2", "EG (2)"),
  // said in the notes. The pipes of a network carry its new name.
  void NameEveryNetworkAndSurface() {
    const auto rename = [this](std::vector<std::string*>& names, const char* kind) {
      std::unordered_set<std::string> taken;
      for (const std::string* name : names) taken.insert(*name);
      std::unordered_set<std::string> seen;
      std::unordered_map<std::string, int> next;  // the number to try next after a name repeated
      std::size_t renamed = 0;
      for (std::size_t i = 0; i < names.size(); ++i) {
        Tick();
        std::string& name = *names[i];
        if (!name.empty() && seen.insert(name).second) continue;
        const std::string base = name.empty() ? StrFormat("%s %zu", kind, i + 1) : name;
        int& n = next.try_emplace(base, name.empty() ? 1 : 2).first->second;
        std::string fresh = n == 1 ? base : base + StrFormat(" (%d)", n);
        while (taken.count(fresh) != 0) fresh = base + StrFormat(" (%d)", ++n);
        ++n;
        // (Said of the first few; of the rest, how many.)
        if (++renamed <= MostRenamesSaid) {
          FFile.Notes.push_back(
              (name.empty() ? StrFormat("%s %zu of the file has no name", kind, i + 1)
                            : StrFormat("%s %zu of the file has the name of an earlier one, \"%s\"", kind, i + 1, name.c_str())) +
              ": it is called \"" + fresh + "\" here.");
        }
        taken.insert(fresh);
        seen.insert(fresh);
        name = std::move(fresh);
      }
      if (renamed > MostRenamesSaid) {
        FFile.Notes.push_back(StrFormat("%zu more of the file's %ss have no name or a repeated one: each is called by a "
                                        "name of its own here.", renamed - MostRenamesSaid, Lower(kind).c_str()));
      }
    };
    std::vector<std::string*> networks;
    for (std::string& name : FFile.Networks) networks.push_back(&name);
    rename(networks, "Network");
    // The pipes of each network, read one network after another.
    for (std::size_t n = 0; n < FNetworkEnds.size(); ++n) {
      for (std::size_t i = n == 0 ? 0 : FNetworkEnds[n - 1]; i < FNetworkEnds[n]; ++i) FFile.Pipes[i].Network = FFile.Networks[n];
    }
    std::vector<std::string*> surfaces;
    for (TSurface& surface : FFile.Surfaces) surfaces.push_back(&surface.Name);
    rename(surfaces, "Surface");
  }

  static constexpr std::size_t MostRenamesSaid = 10;

  // Now and then, so that a cancelled reading of a large file stops soon.
  void Tick() {
    if (FProgress != nullptr && (++FItems & 4095u) == 0) FProgress->Report(ReadingNetwork, -1.0);
  }

  TJobProgress* FProgress;
  pugi::xml_node FNetworkNode;  // of the pipes being read
  std::size_t FAlignmentPoints = 0;
  std::size_t FItems = 0;
  std::vector<std::size_t> FNetworkEnds;  // one past the last pipe of each network
  TNetworkFile FFile;
  TUnits FUnits;
  std::size_t FStructuresInAll = 0;
};

}  // namespace

TNetworkFile ReadLandXmlText(std::string_view text, TJobProgress* progress) {
  return TLandXmlReader(progress).Read(std::string(text));
}

TNetworkFile ReadLandXmlText(std::string&& text, TJobProgress* progress) {
  return TLandXmlReader(progress).Read(std::move(text));
}

}  // namespace tovrane
