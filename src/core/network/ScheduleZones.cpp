/*
 * Reads two small CSV tables and uses them to place a network's pipes into zones. The first table
 * says which template schedules which pipes, either by name or by distance from a road alignment;
 * the second gives a per-pipe choice of material and nominal diameter. ReadTable turns the bytes
 * into UTF-8 rows keyed by normalised column names, and the two readers check every row, failing
 * through Fail with the row and column. ZonesOfPipes then gives each pipe of a TNetworkFile the
 * indices of the zones that claim it, first by name and then, for zones that follow an alignment,
 * by building a TRoadCells grid per zone and measuring pipe segments against nearby road segments
 * with SegmentDistance. Each pipe's claims come in rising zone order, with no index twice.
 */
#include "network/ScheduleZones.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "network/NetworkFile.h"
#include "network/Schedule.h"
#include "util/Encoding.h"
#include "util/Format.h"

namespace tovrane {

namespace {

// The rows of a small CSV table, each as a map from its column's name (as
// the header gives it, lower case, without a unit in parentheses) to the
// field; blank lines passed over.
struct TTable {
  char Separator = ',';
  std::vector<std::string> Columns;
  // Line numbers count every line of the text from 1, blank lines and the header included, so
  // messages point at the line as an editor shows it.
  std::vector<std::pair<std::size_t, std::vector<std::string>>> Rows;  // (line number, fields)

  // Gives npos when the column is absent, and the first match when a header repeats a name.
  std::size_t Column(std::string_view name) const {
    const auto it = std::find(Columns.begin(), Columns.end(), name);
    return it == Columns.end() ? std::string::npos : static_cast<std::size_t>(it - Columns.begin());
  }
};

// Drops everything from the first '(' on and lower-cases ASCII letters, so a header may carry a
// unit after the name and differ in case.
std::string ColumnKey(std::string field) {
  if (const std::size_t unit = field.find('('); unit != std::string::npos) field.erase(unit);
  std::transform(field.begin(), field.end(), field.begin(), [](unsigned char c) { return std::tolower(c); });
  return OneLineName(field);
}

// The first non-blank line is the header. Lines holding only spaces, tabs, semicolons or commas
// are passed over, such as the empty rows a spreadsheet exports. An input with no header throws,
// and so does one with more than MostZoneRows data rows.
TTable ReadTable(std::string_view bytes, const char* what) {
  std::string converted;
  bool fromWindows1252 = false;
  try {
    // converted holds the text when it had to be converted, and bytes then views it, so converted
    // must live until the loop ends.
    bytes = TableTextAsUtf8(bytes, converted, fromWindows1252);
  } catch (const ENetworkFile& e) {
    throw EScheduleTable(std::string("the ") + what + ": " + e.what());
  }
  TTable table;
  std::size_t line = 0;
  bool header = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view text = bytes.substr(0, end);
    // A last line with no newline is taken whole, and the loop ends.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.find_first_not_of(" \t;,") == std::string_view::npos) continue;
    if (header) {
      // The semicolon is chosen only when the header has one and no comma. "Zone;Template;Pipe"
      // reads with ';', while a header holding both reads with ','.
      table.Separator = text.find(';') != std::string_view::npos && text.find(',') == std::string_view::npos ? ';' : ',';
      for (const std::string& field : CsvFields(text, table.Separator)) table.Columns.push_back(ColumnKey(field));
      header = false;
      continue;
    }
    // The check comes before the row is added, so exactly MostZoneRows rows are accepted and the
    // next one throws.
    if (table.Rows.size() >= MostZoneRows) {
      throw EScheduleTable(StrFormat("the %s holds more than %zu rows", what, MostZoneRows));
    }
    table.Rows.emplace_back(line, CsvFields(text, table.Separator));
  }
  if (header) throw EScheduleTable(std::string("the ") + what + " is empty: a header row naming its columns was expected");
  return table;
}

// A row's field of a column (empty when the column or field is absent), on one line.
std::string FieldOf(const std::vector<std::string>& fields, std::size_t column) {
  // A missing column's npos is past every row's size, so it reads as empty just as a short row
  // does.
  return column < fields.size() ? OneLineName(ValidUtf8(fields[column])) : std::string();
}

[[noreturn]] void Fail(std::size_t line, const std::string& column, const std::string& why) {
  // Gives, for example, "row 7, column "pipe": empty"; the column part is left out when no column
  // is named.
  throw EScheduleTable(StrFormat("row %zu", line) + (column.empty() ? "" : ", column \"" + column + "\"") + ": " + why);
}

double NumberOf(const TTable& table, std::size_t line, std::string text, const std::string& column) {
  // In a semicolon table the comma is the decimal mark, so "2,5" reads as 2.5. text is a copy, so
  // the caller's field is left unchanged.
  if (table.Separator == ';') std::replace(text.begin(), text.end(), ',', '.');
  double v = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars skips no spaces, so a field with stray characters after the number, an empty field
  // or an infinite value is refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    Fail(line, column, "\"" + text.substr(0, 40) + "\" is not a number");
  }
  return v;
}

}  // namespace

// The header must name a template column and either a pipe or an alignment column, and alignments
// need the offset column. Rows with the same zone name gather into one zone, with zones kept in
// the order their names first appear. A zone's name defaults to its template.
std::vector<TScheduleZone> ReadScheduleZonesCsv(std::string_view text) {
  const TTable table = ReadTable(text, "zones table");
  const std::size_t zoneColumn = table.Column("zone"), templateColumn = table.Column("template"),
                    networkColumn = table.Column("network"), pipeColumn = table.Column("pipe"),
                    alignmentColumn = table.Column("alignment"), offsetColumn = table.Column("offset");
  if (templateColumn == std::string::npos || (pipeColumn == std::string::npos && alignmentColumn == std::string::npos)) {
    throw EScheduleTable("the zones table's header names no \"template\" column, or neither a \"pipe\" nor an "
                         "\"alignment\" column");
  }
  if (alignmentColumn != std::string::npos && offsetColumn == std::string::npos) {
    throw EScheduleTable("the zones table names alignments but has no \"offset (m)\" column");
  }
  std::vector<TScheduleZone> zones;
  std::unordered_map<std::string, std::size_t> byName;
  for (const auto& [line, fields] : table.Rows) {
    const std::string templ = FieldOf(fields, templateColumn);
    if (templ.empty()) Fail(line, "template", "empty: each row names the design its pipes are scheduled with");
    std::string name = FieldOf(fields, zoneColumn);
    if (name.empty()) name = templ;
    const std::string pipe = FieldOf(fields, pipeColumn), alignment = FieldOf(fields, alignmentColumn);
    // Each row names exactly one of the two: a pipe, or an alignment with its offset.
    if (pipe.empty() == alignment.empty()) {
      Fail(line, "", pipe.empty() ? "names neither a pipe nor an alignment" : "names a pipe and an alignment: one to a row");
    }
    // The zone is held by index, because push_back may move the vector's elements. The reference
    // taken below is used only within this row.
    auto [at, added] = byName.try_emplace(name, zones.size());
    // A new zone starts with no pipes, no alignment and its offset NotGiven.
    if (added) zones.push_back({name, templ, {}, {}, NotGiven});
    TScheduleZone& zone = zones[at->second];
    // One zone name keeps one template throughout the table.
    if (zone.Template != templ) {
      Fail(line, "template", "the zone \"" + name + "\" is given the template \"" + zone.Template + "\" above and \"" +
                                 templ + "\" here");
    }
    if (!pipe.empty()) {
      // The network is empty when the table has no network column or the field is blank.
      zone.Pipes.push_back({FieldOf(fields, networkColumn), pipe});
      continue;
    }
    const double offset = NumberOf(table, line, FieldOf(fields, offsetColumn), "offset (m)");
    if (!(offset > 0.0 && offset <= MostZoneOffset)) {
      Fail(line, "offset (m)", StrFormat("%s m is not an offset from a road (more than 0, at most %.0f m)",
                                         FileFigureText(offset, 3).c_str(), MostZoneOffset));
    }
    // Repeating the same alignment and offset for a zone is accepted; only a different road or
    // offset fails. A zone may hold both named pipes and an alignment.
    if (!zone.Alignment.empty() && (zone.Alignment != alignment || zone.Offset != offset)) {
      Fail(line, "alignment", "the zone \"" + name + "\" already follows the alignment \"" + zone.Alignment +
                                  "\": give another zone name to this one");
    }
    zone.Alignment = alignment;
    zone.Offset = offset;
  }
  return zones;
}

// The diameter column is looked up as "nominal diameter" and, failing that, as "dn". Each data row
// gives one choice, in row order.
std::vector<TPipeChoice> ReadPipeChoicesCsv(std::string_view text) {
  const TTable table = ReadTable(text, "table of pipe choices");
  const std::size_t networkColumn = table.Column("network"), pipeColumn = table.Column("pipe"),
                    materialColumn = table.Column("material");
  std::size_t sizeColumn = table.Column("nominal diameter");
  if (sizeColumn == std::string::npos) sizeColumn = table.Column("dn");
  if (pipeColumn == std::string::npos || (materialColumn == std::string::npos && sizeColumn == std::string::npos)) {
    throw EScheduleTable("the table of pipe choices names no \"pipe\" column, or neither a \"material\" nor a "
                         "\"nominal diameter (mm)\" column");
  }
  std::vector<TPipeChoice> choices;
  std::map<std::string, std::vector<std::pair<std::string, std::size_t>>> rowsOf;  // by pipe: network and line of each choice
  for (const auto& [line, fields] : table.Rows) {
    // The choice is added before its row is checked; a failure throws, so the caller gets none of
    // them.
    TPipeChoice& choice = choices.emplace_back();
    choice.Pipe = {FieldOf(fields, networkColumn), FieldOf(fields, pipeColumn)};
    if (choice.Pipe.Name.empty()) Fail(line, "pipe", "empty");
    // (A row of no network meets the rows of every network.)
    std::vector<std::pair<std::string, std::size_t>>& before = rowsOf[choice.Pipe.Name];
    // Only earlier rows with the same pipe name are compared. PipeRefsMeet decides whether their
    // networks make them the same pipe.
    for (const auto& [network, earlier] : before) {
      if (PipeRefsMeet({network, choice.Pipe.Name}, choice.Pipe)) {
        Fail(line, "pipe", StrFormat("a choice for \"%s\" is made in row %zu already: one row to a pipe",
                                     choice.Pipe.Name.substr(0, 80).c_str(), earlier));
      }
    }
    // The row is recorded only after the check passes, so it is never compared with itself.
    before.emplace_back(choice.Pipe.Network, line);
    std::string material = FieldOf(fields, materialColumn);
    // Material is matched case-insensitively. An empty field leaves the choice's default material
    // in place.
    std::transform(material.begin(), material.end(), material.begin(), [](unsigned char c) { return std::tolower(c); });
    if (material == "concrete") {
      choice.Material = EMaterialChoice::Concrete;
    } else if (material == "skip") {
      choice.Material = EMaterialChoice::Skip;
    } else if (!material.empty()) {
      Fail(line, "material", "\"" + material.substr(0, 40) + "\" is not a choice: \"concrete\", \"skip\" or empty");
    }
    const std::string size = FieldOf(fields, sizeColumn);
    if (!size.empty()) {
      const double dn = NumberOf(table, line, size, "nominal diameter (mm)");
      // Only whole millimetres from 1 to 10000 are taken: "300" passes, while "300.5" and "0"
      // fail.
      if (!(dn >= 1.0 && dn <= 10000.0) || dn != std::floor(dn)) {
        Fail(line, "nominal diameter (mm)", "\"" + size.substr(0, 40) + "\" is not a nominal diameter in millimetres");
      }
      choice.NominalDiameter = static_cast<int>(dn);
    }
  }
  return choices;
}

// Returns 0 when the segments properly cross. Otherwise it returns the least distance from each
// end to the other segment, and for segments that do not cross that least distance is the distance
// between them. For example, (0,0)-(10,0) against (5,-1)-(5,1) gives d1 = -10, d2 = 10, d3 = 10,
// d4 = -10, hence 0. Against (5,1)-(5,3) it gives 1.
double SegmentDistance(const TPlanPoint& a0, const TPlanPoint& a1, const TPlanPoint& b0, const TPlanPoint& b1) {
  const auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
  const auto pointToSegment = [](const TPlanPoint& p, const TPlanPoint& s0, const TPlanPoint& s1) {
    const double dx = s1.X - s0.X, dy = s1.Y - s0.Y;
    const double length2 = dx * dx + dy * dy;
    // The projection parameter is clamped to the segment's ends; a segment of zero length is
    // measured from its start.
    const double t = length2 > 0.0 ? std::clamp(((p.X - s0.X) * dx + (p.Y - s0.Y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.X - (s0.X + t * dx), p.Y - (s0.Y + t * dy));
  };
  // Crossing: each segment's ends on either side of the other's line.
  const double d1 = cross(a1.X - a0.X, a1.Y - a0.Y, b0.X - a0.X, b0.Y - a0.Y);
  const double d2 = cross(a1.X - a0.X, a1.Y - a0.Y, b1.X - a0.X, b1.Y - a0.Y);
  const double d3 = cross(b1.X - b0.X, b1.Y - b0.Y, a0.X - b0.X, a0.Y - b0.Y);
  const double d4 = cross(b1.X - b0.X, b1.Y - b0.Y, a1.X - b0.X, a1.Y - b0.Y);
  // The strict signs leave touching or collinear cases to the end distances, which give 0 when an
  // end lies on the other segment.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0.0;
  return std::min({pointToSegment(a0, b0, b1), pointToSegment(a1, b0, b1), pointToSegment(b0, a0, a1),
                   pointToSegment(b1, a0, a1)});
}

namespace {

// The segments of the alignments of one name, filed in square cells so that
// a pipe is measured against those near it only. A segment is filed in the
// cells about points along it half a cell apart (each with its eight
// neighbours): a cell is at least four offsets wide, so every point within
// the offset of the segment lies in a cell it is filed in. Cells are wider
// where the roads are long, so that they cost a bounded number of entries.
class TRoadCells {
 public:
  TRoadCells(const std::vector<const TAlignment*>& alignments, double offset) {
    // Each segment once, whichever way and however often the roads run along it.
    const auto before = [](const TPlanPoint& a, const TPlanPoint& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; };
    for (const TAlignment* a : alignments) {
      for (std::size_t i = 0; i + 1 < a->Points.size(); ++i) {
        const TPlanPoint& p0 = a->Points[i];
        const TPlanPoint& p1 = a->Points[i + 1];
        // Each segment is stored with its lesser end first (by X, then Y), so a road run in either
        // direction gives the same pair and the dedupe below removes it.
        FSegments.push_back(before(p1, p0) ? std::pair{p1, p0} : std::pair{p0, p1});
      }
    }
    const auto order = [&](const auto& a, const auto& b) {
      return before(a.first, b.first) || (!before(b.first, a.first) && before(a.second, b.second));
    };
    const auto same = [](const auto& a, const auto& b) {
      return a.first.X == b.first.X && a.first.Y == b.first.Y && a.second.X == b.second.X && a.second.Y == b.second.Y;
    };
    std::sort(FSegments.begin(), FSegments.end(), order);
    FSegments.erase(std::unique(FSegments.begin(), FSegments.end(), same), FSegments.end());
    double length = 0.0;
    for (const auto& [p0, p1] : FSegments) length += std::hypot(p1.X - p0.X, p1.Y - p0.Y);
    constexpr double MostSteps = 1000000.0;  // half cells along all the roads
    // The cell is at least 50 m and four offsets wide. The third term limits the half-cell steps
    // along all roads to about MostSteps. For example, an offset of 20 m over 100 km of road gives
    // max(50, 80, 0.2) = 80 m.
    FCell = std::max({50.0, 4.0 * offset, 2.0 * length / MostSteps});
    for (std::size_t s = 0; s < FSegments.size(); ++s) {
      const auto& [p0, p1] = FSegments[s];
      const auto index = static_cast<std::uint32_t>(s);
      const double run = std::hypot(p1.X - p0.X, p1.Y - p0.Y);
      // A 100 m segment in 80 m cells takes ceil(100 / 40) = 3 steps, so 4 points and up to 36
      // cells before the dedupe.
      const auto steps = static_cast<std::int64_t>(std::ceil(run / (FCell / 2.0)));
      const std::size_t first = FEntries.size();
      for (std::int64_t k = 0; k <= steps; ++k) {
        const double f = steps == 0 ? 0.0 : static_cast<double>(k) / static_cast<double>(steps);
        const std::int64_t cx = CellOf(p0.X + f * (p1.X - p0.X)), cy = CellOf(p0.Y + f * (p1.Y - p0.Y));
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
          for (std::int64_t dy = -1; dy <= 1; ++dy) FEntries.emplace_back(Key(cx + dx, cy + dy), index);
        }
      }
      // (Each cell once for the segment.)
      std::sort(FEntries.begin() + static_cast<std::ptrdiff_t>(first), FEntries.end());
      FEntries.erase(std::unique(FEntries.begin() + static_cast<std::ptrdiff_t>(first), FEntries.end()), FEntries.end());
    }
    std::sort(FEntries.begin(), FEntries.end());
  }

  // Whether any segment comes within `offset` of the segment p0-p1 (of a
  // plan line no longer than a few kilometres).
  bool Within(const TPlanPoint& p0, const TPlanPoint& p1, double offset) const {
    // Scans every cell of the pipe segment's bounding box, since a point of the pipe near a road
    // lies in one of them.
    const std::int64_t x0 = CellOf(std::min(p0.X, p1.X)), x1 = CellOf(std::max(p0.X, p1.X));
    const std::int64_t y0 = CellOf(std::min(p0.Y, p1.Y)), y1 = CellOf(std::max(p0.Y, p1.Y));
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) {
        const std::uint64_t key = Key(x, y);
        // Entries sort by (cell, segment), so segment 0 finds the first entry of the cell.
        auto it = std::lower_bound(FEntries.begin(), FEntries.end(), std::pair<std::uint64_t, std::uint32_t>{key, 0});
        for (; it != FEntries.end() && it->first == key; ++it) {
          const auto& [s0, s1] = FSegments[it->second];
          // Every candidate is measured, so a cell that holds a segment only by its neighbours
          // costs a test but gives no false answer.
          if (SegmentDistance(p0, p1, s0, s1) <= offset) return true;
        }
      }
    }
    return false;
  }

 private:
  std::int64_t CellOf(double v) const {
    constexpr double Limit = 1e12;  // (no survey's coordinate is further)
    // floor sends negatives to the cell below, so -1 in 50 m cells is cell -1, not 0.
    return static_cast<std::int64_t>(std::floor(std::clamp(v, -Limit, Limit) / FCell));
  }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    // Packs x's low 32 bits above y's low 32 bits.
    return (static_cast<std::uint64_t>(x) << 32) ^ (static_cast<std::uint64_t>(y) & 0xFFFFFFFFu);
  }

  double FCell = 50.0;
  std::vector<std::pair<TPlanPoint, TPlanPoint>> FSegments;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> FEntries;  // (cell, segment), ordered
};

}  // namespace

// claims has one list per pipe in the file's order. notes receive the zones' pipe names that match
// nothing. An alignment that is absent or unreadable throws EScheduleChoice.
std::vector<std::vector<std::size_t>> ZonesOfPipes(const TNetworkFile& file, const std::vector<TScheduleZone>& zones,
                                                   std::vector<std::string>& notes, TJobProgress* progress) {
  std::vector<std::vector<std::size_t>> claims(file.Pipes.size());
  // The pipes by name, for the zones that list them (none looked up without them).
  std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
  // The name index is built only when some zone lists pipes.
  const bool named = std::any_of(zones.begin(), zones.end(), [](const TScheduleZone& z) { return !z.Pipes.empty(); });
  // The keys view the pipes' names in file, which outlives the map.
  for (std::size_t i = 0; named && i < file.Pipes.size(); ++i) byName[file.Pipes[i].Name].push_back(i);
  for (std::size_t z = 0; z < zones.size(); ++z) {
    const TScheduleZone& zone = zones[z];
    std::vector<std::string> missing;
    for (const TPipeRef& ref : zone.Pipes) {
      bool found = false;
      if (const auto it = byName.find(ref.Name); it != byName.end()) {
        for (const std::size_t i : it->second) {
          // A name can occur in several networks; PipeMatches picks those the reference means.
          if (!PipeMatches(ref, file.Pipes[i])) continue;
          found = true;
          // Comparing with the last claim stops a zone claiming a pipe twice, whether through
          // listing it twice or by name and road both; zones run in rising order, so the last
          // claim is the only one it could equal.
          if (claims[i].empty() || claims[i].back() != z) claims[i].push_back(z);
        }
      }
      if (!found) missing.push_back((ref.Network.empty() ? "" : ref.Network + ": ") + ref.Name);
    }
    if (!missing.empty()) {
      constexpr std::size_t MostNamed = 10;
      // At most ten missing names are quoted; the rest are counted as "and N more".
      std::vector<std::string> first(missing.begin(), missing.begin() + static_cast<std::ptrdiff_t>(std::min(MostNamed, missing.size())));
      notes.push_back("The zone \"" + zone.Name + "\" names " +
                      (missing.size() == 1 ? std::string("a pipe") : StrFormat("%zu pipes", missing.size())) +
                      " the file does not hold: \"" + JoinTexts(first, "\", \"") + "\"" +
                      (missing.size() > MostNamed ? StrFormat(" and %zu more", missing.size() - MostNamed) : "") + ".");
    }
    if (zone.Alignment.empty()) continue;
    std::vector<const TAlignment*> roads;
    for (const TAlignment& a : file.Alignments) {
      // Every alignment of that name is gathered, since a file may hold several under one name.
      if (a.Name == zone.Alignment) roads.push_back(&a);
    }
    if (roads.empty()) {
      // Left out by the reader: its reason.
      const std::string leftOut = "The alignment \"" + zone.Alignment + "\" is left out";
      for (const std::string& note : file.Notes) {
        // A starts-with test: a note beginning with the left-out text gives the reader's reason.
        if (note.rfind(leftOut, 0) == 0) {
          throw EScheduleChoice("the zone \"" + zone.Name + "\" follows the alignment \"" + zone.Alignment +
                                "\", which could not be read: " + note);
        }
      }
      std::vector<std::string> names;
      for (const TAlignment& a : file.Alignments) {
        if (names.size() < 10) names.push_back(a.Name);
      }
      throw EScheduleChoice("the zone \"" + zone.Name + "\" follows the alignment \"" + zone.Alignment +
                            "\", which the file does not hold" +
                            (names.empty() ? std::string(" (it holds none)") : " (it holds \"" + JoinTexts(names, "\", \"") + "\"" +
                                                                                   (file.Alignments.size() > names.size() ? " and more" : "") + ")"));
    }
    ReportProgress(progress, "Finding the zones", static_cast<double>(z) / zones.size());
    const TRoadCells cells(roads, zone.Offset);
    for (std::size_t i = 0; i < file.Pipes.size(); ++i) {
      // Reports every 1024 pipes. The fraction stays at the zone's start until the next zone
      // begins.
      if ((i & 1023u) == 0) ReportProgress(progress, "Finding the zones", static_cast<double>(z) / zones.size());
      const TNetworkPipe& pipe = file.Pipes[i];
      // (A pipe longer than one between two structures is never scheduled.)
      if (!pipe.Start.Known() || !pipe.End.Known() || std::hypot(pipe.End.X - pipe.Start.X, pipe.End.Y - pipe.Start.Y) > 2000.0) {
        continue;
      }
      // Both ends must be known for the segment test; pipes with an unknown end, or longer than
      // 2000 m in plan, are passed over above.
      if (cells.Within(pipe.Start, pipe.End, zone.Offset) && (claims[i].empty() || claims[i].back() != z)) claims[i].push_back(z);
    }
  }
  return claims;
}

}  // namespace tovrane
