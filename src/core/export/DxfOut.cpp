/*
 * Turns a design into a DXF file built on a template. The template text is split into a head, up
 * to and including its ENTITIES section marker, and a tail running from there to EOF. The
 * drawing's entities are written first into FOut while FExtents grows with each line, circle, text
 * point and hatch edge. The head's extents variables and active viewport are then fitted to those
 * extents, and head, entities and tail are joined. Each entity takes the next handle from
 * FEntityHandle, and the write methods return it so hatches can name their boundary objects under
 * code 330.
 */
#include "export/DxfOut.h"

#include "calc/Analysis.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "util/FileUtils.h"
#include "util/ProgramFolder.h"
#include "util/Rounding.h"
#include "util/Format.h"
#include "util/UserMessages.h"
#include "vlib/VLibManager.h"

namespace tovrane {

namespace {

// Why a template cannot be used, in words for the user.
class ETemplateError : public EDxfTemplate {
 public:
  // This default reason is used when a code line is blank or is not a whole integer.
  explicit ETemplateError(const std::string& reason = "a line that should hold a group code does not")
      : EDxfTemplate(reason) {}
};

// Reads the template as pairs of lines.
class TTemplateReader {
 public:
  explicit TTemplateReader(const std::string& text) : FStream(text) {}

  // Reads a code line, then a value line, and returns false at the end of the text, including when
  // a code line has no value after it. For example, "  8" gives 8, while "8x" or "8 9" throw;
  // spaces after the number are allowed.
  bool Next(TDxfPair& pair) {
    std::string code;
    std::string value;
    if (!std::getline(FStream, code) || !std::getline(FStream, value)) {
      return false;
    }
    Strip(code);
    Strip(value);
    const auto first = code.find_first_not_of(' ');
    if (first == std::string::npos) {
      throw ETemplateError();
    }
    try {
      std::size_t used = 0;
      pair.code = std::stoi(code.substr(first), &used);
      if (code.find_first_not_of(' ', first + used) != std::string::npos) {
        throw ETemplateError();
      }
    } catch (const std::logic_error&) {
      throw ETemplateError();
    }
    pair.value = value;
    return true;
  }

 private:
  // Only a trailing CR is removed, so a template with CRLF line ends reads like one with LF line
  // ends; any other whitespace stays in the value.
  static void Strip(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
  }
  std::istringstream FStream;
};

// The arc of a hatch boundary from p to q with bulge b (the tangent of a
// quarter of its signed sweep) added to the extents: its ends and the points
// where it passes the circle's leftmost, lowest, rightmost or highest point.
void AddArc(TDxfExtents& e, const TDxfPoint& p, const TDxfPoint& q) {
  e.Add(p.x, p.y);
  e.Add(q.x, q.y);
  const double b = p.b;
  const double vx = q.x - p.x, vy = q.y - p.y;
  const double chord = std::hypot(vx, vy);
  // A straight edge (bulge near zero) or a zero-length chord adds only its two ends.
  if (std::fabs(b) < 1e-9 || chord < 1e-12) {
    return;
  }
  // The centre lies on the chord's perpendicular bisector, k chords from the midpoint, on the left
  // of p to q when b is positive. For example, b = 1 (a counter-clockwise half circle) gives k =
  // 0, so the centre is at the midpoint and the radius is chord/2.
  const double k = (1.0 - b * b) / (4.0 * b);  // centre offset to the left of the chord, in chords
  const double cx = (p.x + q.x) / 2.0 - vy * k, cy = (p.y + q.y) / 2.0 + vx * k;
  const double radius = chord * (1.0 + b * b) / (4.0 * std::fabs(b));
  const double sweep = 4.0 * std::atan(b);
  const double start = std::atan2(p.y - cy, p.x - cx);
  // Every multiple of pi/2 from -4pi to 4pi is tried, so the axis points are found whatever range
  // atan2 puts start in. With a negative sweep, a - start is negative as well, so along still runs
  // from 0 to 1. The strict bounds skip the two ends, which are already added.
  for (int quarter = -8; quarter <= 8; ++quarter) {
    const double a = quarter * std::numbers::pi / 2.0;
    const double along = (a - start) / sweep;  // 0 at p, 1 at q
    if (along > 0.0 && along < 1.0) {
      e.Add(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
  }
}

}  // namespace

// Leaves the head as it was when nothing was drawn. Otherwise it sets the 10/20/30 values after
// $EXTMIN and $EXTMAX, up to the next variable or code 0. It also sets the centre (12/22) and
// height (40) of each VPORT entry named *ACTIVE, in any letter case.
void FitDxfView(std::vector<TDxfPair>& head, const TDxfExtents& e) {
  if (e.empty) {
    return;
  }
  const auto real = [](double v) { return TDxfExporter::FormatReal(v); };
  const std::size_t n = head.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (head[i].code == 9 && (head[i].value == "$EXTMIN" || head[i].value == "$EXTMAX")) {
      const bool min = head[i].value == "$EXTMIN";
      for (std::size_t j = i + 1; j < n && head[j].code != 9 && head[j].code != 0; ++j) {
        if (head[j].code == 10) head[j].value = real(min ? e.minX : e.maxX);
        if (head[j].code == 20) head[j].value = real(min ? e.minY : e.maxY);
        if (head[j].code == 30) head[j].value = real(0.0);
      }
    }
    if (head[i].code == 0 && head[i].value == "VPORT") {
      std::size_t end = i + 1;
      bool active = false;
      double aspect = 1.0;
      // An entry runs to the next code 0, and its name (2) and aspect (41) may come in any order,
      // so both are read before any value changes. An aspect that is not a number, or is not
      // positive, counts as 1.
      for (; end < n && head[end].code != 0; ++end) {
        if (head[end].code == 2) {
          std::string name = head[end].value;
          std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
          active = name == "*ACTIVE";
        }
        if (head[end].code == 41) {
          char* rest = nullptr;
          const double v = std::strtod(head[end].value.c_str(), &rest);
          aspect = rest != head[end].value.c_str() && v > 0.0 ? v : 1.0;
        }
      }
      if (!active) {
        continue;
      }
      // The view's height, with a margin, such that its width (height x aspect) holds the drawing too.
      const double height = 1.1 * std::max(e.maxY - e.minY, (e.maxX - e.minX) / aspect);
      // For example, extents 2000 wide and 1000 high with aspect 1.5 give 1.1 x max(1000, 1333.3)
      // = 1466.7 as the height, centred at the middle of the extents.
      for (std::size_t j = i + 1; j < end; ++j) {
        if (head[j].code == 12) head[j].value = real((e.minX + e.maxX) / 2.0);
        if (head[j].code == 22) head[j].value = real((e.minY + e.maxY) / 2.0);
        // The floor of 1 keeps the view height above zero when the drawing is a single point.
        if (head[j].code == 40) head[j].value = real(std::max(height, 1.0));
      }
    }
  }
}

// Appends to head and tail without clearing them. The head ends with the 2/ENTITIES pair, and the
// tail holds everything after it through 0/EOF, including any entities the template already has,
// which so end up after the drawing's. Pairs after EOF are dropped.
void SplitDxfTemplate(const std::string& text, std::vector<TDxfPair>& head, std::vector<TDxfPair>& tail) {
  // The template up to the start of its entities, and from there to its end.
  TTemplateReader reader(text);
  TDxfPair pair;
  bool found = false;
  while (!found && reader.Next(pair)) {
    head.push_back(pair);
    found = pair.code == 2 && pair.value == "ENTITIES";
  }
  if (!found) {
    throw ETemplateError("it has no ENTITIES section");
  }
  found = false;
  while (!found && reader.Next(pair)) {
    tail.push_back(pair);
    found = pair.code == 0 && pair.value == "EOF";
  }
  if (!found) {
    throw ETemplateError("it does not end with EOF");
  }
}

// The first point sets both corners, so an empty extent is never widened toward stale values.
void TDxfExtents::Add(double x, double y) {
  if (empty) {
    minX = maxX = x;
    minY = maxY = y;
    empty = false;
    return;
  }
  minX = std::min(minX, x);
  minY = std::min(minY, y);
  maxX = std::max(maxX, x);
  maxY = std::max(maxY, y);
}

TDxfExporter::TDxfExporter() : FTemplatePath(DataFolder() / DxfTemplateFileName) {}

// Handles are upper-case hexadecimal, for example 255 becomes "FF".
std::string TDxfExporter::FormatHandle(int n) { return StrFormat("%X", static_cast<unsigned>(n)); }
std::string TDxfExporter::FormatInt6(int n) { return StrFormat("%6d", n); }
std::string TDxfExporter::FormatInt9(int n) { return StrFormat("%9d", n); }

// n is the number of digits before the point (0 for |x| < 1 and for anything within 1e-6 of zero),
// so integer and fractional digits together make 15. For example, 1234.5 gives n = 4 and "%.11f",
// and the trailing zeros are stripped to "1234.5". Zero strips to "0.0", because the loop always
// keeps one digit after the point.
std::string TDxfExporter::FormatReal(double x) {
  int n = 0;
  if (CompareAtPrecision(x, 0.0, 1e-6) != 0) {
    n = static_cast<int>(std::trunc(std::log10(std::fabs(x)))) + 1;
    if (n < 0) {
      n = 0;
    }
  }
  std::string s = StrFormat("%.*f", 15 - std::min(n, 15), x);
  // From 15 integer digits up the precision is 0 and printf writes no point, so ".0" is added.
  if (s.find('.') == std::string::npos) {
    s += ".0";
  }
  while (s.size() >= 2 && s.back() == '0' && s[s.size() - 2] != '.') {
    s.pop_back();
  }
  return s;
}

// Diameters below 300 (first value) or 450 (the others) are raised to those. For example, nominal
// 600 gives 0.6, 6.0, 0.6, 0.6, 0.6, 0.6 and 0.48.
TDxfExporter::TScales TDxfExporter::HatchScales(int nominalDiameter) {
  const double d1 = std::max(nominalDiameter, 300);
  const double d2 = std::max(nominalDiameter, 450);
  return {d1 / 1000.0, d2 / 100.0, d2 / 1000.0, d2 / 1000.0, d2 / 1000.0, d2 / 1000.0, d2 / 1250.0};
}

void TDxfExporter::WritePair(int groupCode, const std::string& value) {
  // The group code is right-aligned in three characters (" 10"), and every line ends with CRLF.
  FOut += StrFormat("%3d\r\n", groupCode);
  FOut += value;
  FOut += "\r\n";
}

void TDxfExporter::WriteInt(int groupCode, int v) {
  // Codes 70-79 are padded to six characters and 90-99 to nine; other codes are written plain.
  if (groupCode >= 70 && groupCode <= 79) {
    WritePair(groupCode, FormatInt6(v));
  } else if (groupCode >= 90 && groupCode <= 99) {
    WritePair(groupCode, FormatInt9(v));
  } else {
    WritePair(groupCode, StrFormat("%d", v));
  }
}

// Takes and then increments the handle, so a caller that reads FEntityHandle before this call
// holds the new entity's handle.
void TDxfExporter::WriteEntityStart(const char* type, const std::string& layer, const char* subclass) {
  WritePair(0, type);
  WritePair(5, FormatHandle(FEntityHandle++));
  WritePair(100, "AcDbEntity");
  WritePair(8, layer);
  WritePair(100, subclass);
}

int TDxfExporter::WriteLine(const std::string& layer, double x1, double y1, double x2, double y2) {
  const int handle = FEntityHandle;
  WriteEntityStart("LINE", layer, "AcDbLine");
  WriteReal(10, x1);
  WriteReal(20, y1);
  WriteReal(30, 0.0);
  WriteReal(11, x2);
  WriteReal(21, y2);
  WriteReal(31, 0.0);
  FExtents.Add(x1, y1);
  FExtents.Add(x2, y2);
  return handle;
}

int TDxfExporter::WriteText(const std::string& layer, double x, double y, double height, double rotation,
                            const std::string& text) {
  // The text in the file's code page: ASCII as it is, every other character
  // as \U+XXXX (a byte that is no UTF-8 as "?"); control characters as spaces.
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      shown += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    // F0-F7 start four bytes, E0-EF three and C0-DF two; a stray continuation byte (80-BF) or
    // F8-FF gets length 0 and is invalid. For example, C3 A9 decodes to E9 and is written as
    // \U+00E9. Code points above FFFF become "?".
    const int length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    unsigned code = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0u) == 0x80u;
      code = (code << 6) | (next & 0x3Fu);
    }
    shown += valid && code <= 0xFFFF ? StrFormat("\\U+%04X", code) : "?";
    // After an invalid sequence only its first byte is skipped, so the next byte is tried as a
    // fresh start.
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  const int handle = FEntityHandle;
  WriteEntityStart("TEXT", layer, "AcDbText");
  WriteReal(10, x);
  WriteReal(20, y);
  WriteReal(30, 0.0);
  WriteReal(40, height);
  WritePair(1, shown);
  WriteReal(50, rotation);
  WritePair(100, "AcDbText");
  // Only the insertion point enters the extents, not the space the text covers.
  FExtents.Add(x, y);
  return handle;
}

int TDxfExporter::WriteCircle(const std::string& layer, double cx, double cy, double r) {
  const int handle = FEntityHandle;
  WriteEntityStart("CIRCLE", layer, "AcDbCircle");
  WriteReal(10, cx);
  WriteReal(20, cy);
  WriteReal(30, 0.0);
  WriteReal(40, r);
  // The circle adds its bounding square.
  FExtents.Add(cx - r, cy - r);
  FExtents.Add(cx + r, cy + r);
  return handle;
}

namespace {

// Writes a zero elevation point, the normal (0, 0, 1), the pattern name, pattern rather than solid
// fill, associativity, and the number of boundary paths that follow.
void WriteHatchHeader(TDxfExporter& w, const std::string& pattern, int paths) {
  w.WritePair(100, "AcDbHatch");
  for (const auto& [code, v] : {std::pair{10, 0.0}, {20, 0.0}, {30, 0.0}, {210, 0.0}, {220, 0.0}, {230, 1.0}}) {
    w.WritePair(code, TDxfExporter::FormatReal(v));
  }
  w.WritePair(2, pattern);
  w.WritePair(70, TDxfExporter::FormatInt6(0));  // pattern fill
  w.WritePair(71, TDxfExporter::FormatInt6(1));  // associative
  w.WritePair(91, TDxfExporter::FormatInt9(paths));
}

}  // namespace

void TDxfExporter::WritePatternAndSeeds(const std::vector<TDxfPatternItem>& items, double scale, double angle,
                                        const std::vector<TDxfPoint>& seeds) {
  WriteInt(75, 0);  // hatch style
  WriteInt(76, 1);  // predefined pattern
  WriteReal(52, angle);
  WriteReal(41, scale);
  WriteInt(77, 0);
  for (const auto& item : items) {
    if (item.code == 78 || item.code == 79) {
      // Line and dash counts (78/79) are rounded to integers and angles (53) are written as
      // stored. Every other item (base point, offset, dash) is multiplied by the scale; for
      // example, an offset of -17.9605 at scale 0.6 becomes -10.7763.
      WriteInt(item.code, static_cast<int>(std::lround(item.value)));
    } else if (item.code == 53) {
      WriteReal(53, item.value);
    } else {
      WriteReal(item.code, item.value * scale);
    }
  }
  WriteReal(47, 0.0);  // pixel size
  WriteInt(98, static_cast<int>(seeds.size()));
  for (const auto& s : seeds) {
    WriteReal(10, s.x);
    WriteReal(20, s.y);
  }
}

// Writes one boundary path per TDxfPath. A path gets bulges (72 = 1 and a 42 per vertex) only when
// some vertex's bulge differs from zero by more than 0.001; otherwise it is a plain polyline. Each
// edge, from each vertex to the next and from the last back to the first, is added to the extents.
// The seeds are gathered and written after the pattern.
void TDxfExporter::WriteHatch(const std::string& pattern, const std::vector<TDxfPatternItem>& items, double scale,
                              double angle, const std::vector<TDxfPath>& paths) {
  WritePair(0, "HATCH");
  WritePair(5, FormatHandle(FEntityHandle++));
  WritePair(100, "AcDbEntity");
  WritePair(8, "0");
  WriteHatchHeader(*this, pattern, static_cast<int>(paths.size()));
  std::vector<TDxfPoint> seeds;
  for (const auto& path : paths) {
    bool bulges = false;
    for (const auto& v : path.vertices) {
      bulges = bulges || CompareAtPrecision(v.b, 0.0, 0.001) != 0;
    }
    WriteInt(92, 7);
    WriteInt(72, bulges ? 1 : 0);
    WriteInt(73, 1);
    WriteInt(93, static_cast<int>(path.vertices.size()));
    for (const auto& v : path.vertices) {
      WriteReal(10, v.x);
      WriteReal(20, v.y);
      if (bulges) {
        WriteReal(42, v.b);
      }
    }
    for (std::size_t i = 0; i < path.vertices.size(); ++i) {
      AddArc(FExtents, path.vertices[i], path.vertices[(i + 1) % path.vertices.size()]);
    }
    WriteInt(97, static_cast<int>(path.objects.size()));
    for (int handle : path.objects) {
      WritePair(330, FormatHandle(handle));
    }
    seeds.push_back(path.seed);
  }
  WritePatternAndSeeds(items, scale, angle, seeds);
}

// Writes two paths, outer then inner, each as a two-vertex bulged polyline. Because the vertex
// count is written as 2 whatever the path holds, each path must have exactly two vertices. Only a
// path's first object handle is referenced, or 0 when it has none.
void TDxfExporter::WriteRingHatch(const std::string& pattern, const std::vector<TDxfPatternItem>& items,
                                  double scale, double angle, const TDxfPath& outer, const TDxfPath& inner) {
  WritePair(0, "HATCH");
  WritePair(5, FormatHandle(FEntityHandle++));
  WritePair(100, "AcDbEntity");
  WritePair(8, "0");
  WriteHatchHeader(*this, pattern, 2);
  int flag = 7;
  for (const TDxfPath* path : {&outer, &inner}) {
    WriteInt(92, flag);
    // Only the first path, the outer one, gets flag 7; the inner one gets 22.
    flag = 22;
    WriteInt(72, 1);
    WriteInt(73, 1);
    WriteInt(93, 2);
    for (const auto& v : path->vertices) {
      WriteReal(10, v.x);
      WriteReal(20, v.y);
      WriteReal(42, v.b);
    }
    for (std::size_t i = 0; i < path->vertices.size(); ++i) {
      AddArc(FExtents, path->vertices[i], path->vertices[(i + 1) % path->vertices.size()]);
    }
    WriteInt(97, 1);
    WritePair(330, FormatHandle(path->objects.empty() ? 0 : path->objects.front()));
  }
  WritePatternAndSeeds(items, scale, angle, {outer.seed, inner.seed});
}

bool TDxfExporter::ExportToDxf(const TDesign& aDesign, const std::filesystem::path& dxfOutName,
                               const TFileOps& ops) {
  // A design whose inputs cannot be analysed cannot be drawn either (a file
  // may claim any number of barrels).
  if (const std::string reason = CheckAnalysisInputs(aDesign); !reason.empty()) {
    ShowUserMessage(TMessageKind::Error, std::string(DxfNotCreated) + "\r\r" + reason);
    return false;
  }
  const auto refuse = [](const std::string& reason) {
    ShowUserMessage(TMessageKind::Error, std::string(DxfNotCreated) + "\r\r" + reason);
    return false;
  };
  std::string text;
  // A regular file only, opened without blocking: a named pipe in place of
  // the template would otherwise hold the export for ever.
  if (std::string reason; !ReadRegularFile(FTemplatePath, text, reason)) {
    return refuse("The template " + FTemplatePath.string() + " cannot be read: " + reason + ".");
  }
  if (text.empty()) {
    return refuse("The template " + FTemplatePath.string() + " is empty.");
  }
  // FError is cleared before drawing; if it is set once the file is written, a partial-drawing
  // message follows, yet the export still returns true.
  FError = false;
  try {
    std::vector<TDxfPair> head, tail;
    SplitDxfTemplate(text, head, tail);
    // The drawing comes first, so that the header and the view can show its extents.
    StartEntities();
    DrawDesign(aDesign);
    // The entities are moved out so the head can go into FOut first and the entities be appended
    // after it, giving the order head, entities, tail.
    const std::string entities = std::move(FOut);
    FOut.clear();
    FitDxfView(head, FExtents);
    for (const auto& p : head) {
      WritePair(p.code, p.value);
    }
    FOut += entities;
    for (const auto& p : tail) {
      WritePair(p.code, p.value);
    }
  } catch (const EDxfTemplate& e) {
    return refuse("The template " + FTemplatePath.string() + " is not a DXF template: " + e.what() + ".");
  }
  std::string failure;
  // The writer gets the assembled text through the lambda. On failure the message names the output
  // file and gives the reason the writer reports.
  if (WriteFileSafely(dxfOutName, [&] { return FOut; }, SleepMilliseconds, ops, {}, &failure) !=
      SafeWriteResult::Ok) {
    // The target, if there was one, is left as it was.
    return refuse(dxfOutName.string() + ": " + failure + ".");
  }
  if (FError) {
    ShowUserMessage(TMessageKind::Error, DxfPartial);
  }
  return true;
}

}  // namespace tovrane
