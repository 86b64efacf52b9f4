/*
 * Reads the points and triangles of LandXML surfaces from the raw text of single point and face
 * elements. An outside element counter drives TSurfaceReader: BeginSurface, then Open and Close
 * for the elements between, Read (or ReadElement when Read returns npos) for each point or face,
 * and EndSurface last. Open and Close track the first Definition, its first Pnts and its first
 * Faces by depth. TPointIds maps each point's id to its index, and Finish freezes the table once
 * the points end. Faces met before the points are kept as id text and resolved in EndPoints.
 */
#include "network/LandXmlSurfaces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <pugixml.hpp>

#include "util/Encoding.h"

namespace tovrane::landxml {

namespace {

// White space as the C library has it in its own locale, whatever locale
// the program runs in.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Returns NotGiven unless the whole trimmed text is one finite number.
double Number(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes no leading '+', so "+12.5" would fail without this step.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = NotGiven;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects partial parses such as "12.5m" and out-of-range text. It also rejects "inf" and "nan",
  // which from_chars accepts as finite-less values.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return NotGiven;
  return value;
}

// Returns true for any non-empty token, even one that is not a number; value is then NotGiven.
// AddPoint checks for that with isfinite.
bool NextNumber(std::string_view& list, double& value) {
  list = Trim(list);
  if (list.empty()) return false;
  std::size_t end = 0;
  while (end < list.size() && !IsSpace(list[end]) && list[end] != ',') ++end;
  value = Number(list.substr(0, end));
  // Removes the token and the one separator after it; min covers the last token, which has none.
  // For "6012345.2 312345.8 12.5" the value is 6012345.2 and the list left is "312345.8 12.5".
  list.remove_prefix(std::min(list.size(), end + 1));
  return true;
}

namespace {

// An id that is a number as written for it ("01" is another id than "1").
bool NumericId(std::string_view id, std::uint64_t& n) {
  // Unsigned from_chars takes no sign. An id too large for 64 bits fails here and is then handled
  // as text.
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), n);
  return error == std::errc() && end == id.data() + id.size() && !id.empty() && (id.size() == 1 || id[0] != '0');
}

// The smallest power of two of slots that holds `count` entries at most half
// full (a table that grows as it is filled).
std::size_t SlotsFor(std::size_t count) {
  // For example, count 8 gives 16 slots and count 10 gives 32.
  std::size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  return slots;
}

}  // namespace

// Linear probing: returns the slot holding id, or else the first free slot on its probe path. This
// needs a power-of-two table that always has a free slot, which Finish's sizing keeps.
std::size_t TPointIds::Slot(std::uint64_t id) const {
  const std::size_t mask = FNumbers.size() - 1;
  const std::uint64_t hash = id * 0x9E3779B97F4A7C15ull;
  // Folds the high half of the product into the low bits, so the mask keeps bits that depend on
  // the whole id.
  std::size_t slot = static_cast<std::size_t>(hash ^ (hash >> 32)) & mask;
  while (FNumberPoints[slot] != NoPoint && FNumbers[slot] != id) slot = (slot + 1) & mask;
  return slot;
}

std::size_t TPointIds::Slot(std::string_view id) const {
  const std::size_t mask = FNameSlots.size() - 1;
  std::size_t slot = std::hash<std::string_view>()(id) & mask;
  for (; FNameSlots[slot] != NoPoint; slot = (slot + 1) & mask) {
    const auto& name = FNames[FNameSlots[slot]];
    // Entries store offsets into FNameText, not views, because appending to FNameText may move its
    // storage.
    if (std::string_view(FNameText).substr(name[0], name[1]) == id) break;
  }
  return slot;
}

void TPointIds::AddName(std::string_view id, std::uint32_t point) {
  // Rebuilds the table when one more entry would make it more than half full. The first name
  // creates 16 slots; adding the ninth needs 18 > 16, so the table moves to 32.
  if (2 * (FNames.size() + 1) > FNameSlots.size()) {
    FNameSlots.assign(SlotsFor(FNames.size() + 1), NoPoint);
    for (std::uint32_t i = 0; i < FNames.size(); ++i) {
      FNameSlots[Slot(std::string_view(FNameText).substr(FNames[i][0], FNames[i][1]))] = i;
    }
  }
  const std::size_t slot = Slot(id);
  // A repeated id keeps its first point; the later point gets no name entry.
  if (FNameSlots[slot] != NoPoint) return;  // the first holds
  FNameSlots[slot] = static_cast<std::uint32_t>(FNames.size());
  FNames.push_back({static_cast<std::uint32_t>(FNameText.size()), static_cast<std::uint32_t>(id.size()), point});
  FNameText += id;
}

// Points must be added in order, with point equal to the number added so far, or the counting test
// fails.
void TPointIds::Add(std::string_view id, std::uint32_t point) {
  std::uint64_t n = 0;
  const bool numeric = NumericId(id, n);
  if (FCounting) {
    // Point 0 sets FFirst. Each later point counts only if its id is FFirst plus its index; n >
    // FFirst stops a wrap past 2^64. Ids "100", "101", "102" leave FFirst 100 and FCounted 3, and
    // nothing is stored.
    if (numeric && (point == 0 ? (FFirst = n, true) : n == FFirst + point && n > FFirst)) {
      ++FCounted;
      return;
    }
    // Not counting up: the numbers so far, one a point.
    FCounting = false;
    // The counting run is written out as plain numbers, since from here on each point needs its
    // own entry.
    FNumberOf.reserve(2 * static_cast<std::size_t>(FCounted) + 16);
    for (std::uint32_t i = 0; i < FCounted; ++i) FNumberOf.push_back(FFirst + i);
  }
  // A text id also takes an entry here. FNamed marks that entry, and Finish skips it.
  FNumberOf.push_back(n);
  if (!numeric) {
    // FNamed only reaches the last named point; the lambda in Finish treats points past its end as
    // numeric.
    FNamed.resize(FNumberOf.size());
    FNamed.back() = true;
    AddName(id, point);
  }
}

void TPointIds::Finish() {
  if (FCounting || FNumberOf.empty()) return;
  const auto numeric = [&](std::size_t point) { return point >= FNamed.size() || !FNamed[point]; };
  std::uint64_t least = UINT64_MAX, greatest = 0;
  std::size_t count = 0;
  for (std::size_t p = 0; p < FNumberOf.size(); ++p) {
    if (!numeric(p)) continue;
    least = std::min(least, FNumberOf[p]);
    greatest = std::max(greatest, FNumberOf[p]);
    ++count;
  }
  // A dense table is used when the spread is small beside the count. For example, 1000 ids between
  // 1 and 3000 have a spread of 2999, below 5024, so the table holds 3000 entries.
  if (count > 0 && greatest - least < 4 * count + 1024) {
    FLeast = least;
    // Every number without a point is set to NoPoint, so Find returns nothing for it.
    FRange.assign(static_cast<std::size_t>(greatest - least + 1), NoPoint);
    for (std::size_t p = 0; p < FNumberOf.size(); ++p) {
      if (!numeric(p)) continue;
      std::uint32_t& at = FRange[static_cast<std::size_t>(FNumberOf[p] - least)];
      if (at == NoPoint) at = static_cast<std::uint32_t>(p);  // the first holds
    }
  } else if (count > 0) {
    // (Sized once, so up to three quarters full.)
    std::size_t slots = 16;
    while (3 * slots < 4 * count) slots *= 2;
    FNumbers.assign(slots, 0);
    FNumberPoints.assign(FNumbers.size(), NoPoint);
    for (std::size_t p = 0; p < FNumberOf.size(); ++p) {
      if (!numeric(p)) continue;
      const std::size_t slot = Slot(FNumberOf[p]);
      if (FNumberPoints[slot] != NoPoint) continue;  // the first holds
      FNumbers[slot] = FNumberOf[p];
      FNumberPoints[slot] = static_cast<std::uint32_t>(p);
    }
  }
  // Assigning empty objects releases the storage used while adding; Find needs only the finished
  // tables.
  FNumberOf = {};
  FNamed = {};
}

std::optional<std::uint32_t> TPointIds::Find(std::string_view id) const {
  // A numeric-looking id is looked up only among numbers, and text ids only among names, matching
  // how Add sorted them.
  if (std::uint64_t n = 0; NumericId(id, n)) {
    if (FCounting) {
      // In counting mode the ids FFirst up to FFirst + FCounted - 1 map straight to points 0 up to
      // FCounted - 1.
      if (n >= FFirst && n - FFirst < FCounted) return static_cast<std::uint32_t>(n - FFirst);
      return std::nullopt;
    }
    std::uint32_t point = NoPoint;
    if (!FRange.empty()) {
      if (n >= FLeast && n - FLeast < FRange.size()) point = FRange[static_cast<std::size_t>(n - FLeast)];
    } else if (!FNumbers.empty()) {
      point = FNumberPoints[Slot(n)];
    }
    return point == NoPoint ? std::nullopt : std::optional(point);
  }
  // There are no name slots when no text id was ever added.
  if (FNameSlots.empty()) return std::nullopt;
  const std::size_t slot = Slot(id);
  if (FNameSlots[slot] == NoPoint) return std::nullopt;
  return FNames[FNameSlots[slot]][2];
}

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// A start tag in the plain form exporters write, from its '<' to its '>':
// an ASCII name, attributes each after white space with a quoted value
// without '<' or '&' (no character references), then '>' or "/>". Its name
// and the value of the attribute `wanted` (empty when it has none).
bool PlainTag(std::string_view tag, std::string_view wanted, std::string_view& name, std::string_view& value) {
  // Three characters is the shortest tag, as in "<P>".
  if (tag.size() < 3 || tag.back() != '>') return false;
  const std::size_t last = tag.size() - 1;  // its '>'
  std::size_t k = 1;
  if (k >= last || !IsNameStart(tag[k])) return false;
  while (k < last && IsNameChar(tag[k])) ++k;
  name = tag.substr(1, k - 1);
  value = {};
  bool found = false;
  for (;;) {
    const std::size_t before = k;
    while (k < last && IsXmlSpace(tag[k])) ++k;
    if (k == last) return true;
    // A '/' is allowed only as the "/>" that ends the tag.
    if (tag[k] == '/') return k + 1 == last;
    // An attribute must follow white space (k == before means it did not), and must start with a
    // name character.
    if (k == before || !IsNameStart(tag[k])) return false;
    const std::size_t from = k;
    while (k < last && IsNameChar(tag[k])) ++k;
    const std::string_view attribute = tag.substr(from, k - from);
    while (k < last && IsXmlSpace(tag[k])) ++k;
    if (k >= last || tag[k] != '=') return false;
    ++k;
    while (k < last && IsXmlSpace(tag[k])) ++k;
    if (k >= last || (tag[k] != '"' && tag[k] != '\'')) return false;
    // The value ends at the next matching quote, single or double. A quote that is missing before
    // the final '>' rejects the tag.
    const std::size_t close = tag.find(tag[k], k + 1);
    if (close == std::string_view::npos || close >= last) return false;
    const std::string_view text = tag.substr(k + 1, close - k - 1);
    // Values with '<' or '&' are left to the full parser, because no entity is decoded here.
    if (text.find_first_of("<&") != std::string_view::npos) return false;
    // For `<P id="17">` with wanted "id", name is "P" and value is "17". Only the first matching
    // attribute is taken.
    if (attribute == wanted && !found) {
      value = text;
      found = true;
    }
    k = close + 1;
  }
}

}  // namespace

TSurfaceReader::TSurfaceReader() = default;
TSurfaceReader::~TSurfaceReader() = default;

// Resets all per-surface state. A surface is under Surface at FDepth, Definition at +1, Pnts and
// Faces at +2, and P and F at +3.
void TSurfaceReader::BeginSurface(int depth, bool read) {
  FSurface = {};
  FIds = {};
  FRead = read;
  FDropped = false;
  FDepth = depth;
  FDefinitionSeen = FInDefinition = FPointsSeen = FFacesSeen = false;
  FList = TList::None;
  FPointsDone = false;
  FWaitingIds.clear();
  FWaitingEnds.clear();
}

void TSurfaceReader::Open(std::string_view name, int depth, bool empty) {
  if (!FRead) return;
  if (depth == FDepth + 1 && name == "Definition" && !FDefinitionSeen) {
    FDefinitionSeen = true;
    // An empty Definition gets no Close, so it is never treated as open.
    FInDefinition = !empty;
  } else if (FInDefinition && depth == FDepth + 2) {
    if (name == "Pnts" && !FPointsSeen) {
      FPointsSeen = true;
      // An empty Pnts gets no Close either, so its points are ended here and later faces resolve
      // at once.
      if (empty) {
        EndPoints();
      } else {
        FList = TList::Points;
      }
    } else if (name == "Faces" && !FFacesSeen) {
      FFacesSeen = true;
      if (!empty) FList = TList::Faces;
    }
  }
}

void TSurfaceReader::Close(int depth) {
  if (!FRead) return;
  // Only the close of the open Pnts or Faces ends the list; closes of deeper elements are ignored.
  if (FList != TList::None && depth == FDepth + 2) {
    if (FList == TList::Points) EndPoints();
    FList = TList::None;
  } else if (FInDefinition && depth == FDepth + 1) {
    FInDefinition = false;
  }
}

// The order matters. FPointsDone first sends later faces straight to AddCorners, and Finish must
// come before the waiting faces are looked up.
void TSurfaceReader::EndPoints() {
  FPointsDone = true;
  FIds.Finish();
  ReadFacesBeforeThePoints();
}

void TSurfaceReader::EndSurface(bool kept) {
  // A surface that is left out does not make the file count as not UTF-8.
  FNotUtf8 = FNotUtf8 || (kept && FSurfaceNotUtf8);
  FSurfaceNotUtf8 = false;
  if (FRead && kept) {
    // A kept surface whose Pnts never closed still finishes its ids, so faces waiting on them are
    // resolved or dropped.
    if (!FPointsDone) EndPoints();
    FSurfaces.push_back(std::move(FSurface));
  }
  // Assigning empty objects releases memory even when the surface is not kept.
  FSurface = {};
  FIds = {};
  FRead = false;
}

void TSurfaceReader::AddEmptySurface() { FSurfaces.emplace_back(); }

// FRead stays true, so Open and Close still track depths. FDropped makes Listed refuse, so nothing
// more is stored.
void TSurfaceReader::Drop() {
  if (FDropped) return;
  FDropped = true;
  FSurface = {};
  FIds = {};
  FWaitingIds = {};
  FWaitingEnds = {};
}

bool TSurfaceReader::Listed(bool point, int depth) const {
  // Only direct children of the open list count; a P inside Faces, or one deeper, is not read.
  return FRead && !FDropped && depth == FDepth + 3 && FList == (point ? TList::Points : TList::Faces);
}

void TSurfaceReader::CheckUtf8(std::string_view bytes) {
  // Once a surface is flagged, no more bytes are scanned. Pure ASCII is valid UTF-8, so the full
  // check runs only when a byte has its high bit set.
  if (FSurfaceNotUtf8) return;
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; })) {
    FSurfaceNotUtf8 = !IsValidUtf8(bytes);
  }
}

void TSurfaceReader::AddPoint(std::string_view id, std::string_view text) {
  double v[3] = {};
  std::size_t n = 0;
  while (n < 3 && NextNumber(text, v[n])) ++n;
  // A point needs three finite numbers. Otherwise it is skipped and its id is never added, so
  // faces naming it are dropped.
  if (n < 3 || !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return;
  // The id is added before the push, so the index it gets equals the new point's index.
  FIds.Add(id, static_cast<std::uint32_t>(FSurface.Points.size()));
  // Northing, easting, level.
  FSurface.Points.push_back({v[1], v[0], v[2]});
}

void TSurfaceReader::AddFace(bool invisible, std::string_view text) {
  if (invisible) return;  // an invisible face: outside the ground
  if (FPointsDone) {
    AddCorners(text);
    return;
  }
  // (Its corners are looked up once the points are read.)
  for (int k = 0; k < 3; ++k) {
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    FWaitingIds += text.substr(0, end);
    FWaitingEnds.push_back(static_cast<std::uint32_t>(FWaitingIds.size()));
    text.remove_prefix(end);
  }
}

// The three corners of a face by their ids, the first three words of its
// text; left out when one is not a point of the surface.
void TSurfaceReader::AddCorners(std::string_view text) {
  std::array<std::uint32_t, 3> face{};
  for (std::uint32_t& corner : face) {
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    const std::optional<std::uint32_t> point = FIds.Find(text.substr(0, end));
    // One unknown corner drops the whole face. Words after the third are ignored.
    if (!point) return;
    corner = *point;
    text.remove_prefix(end);
  }
  FSurface.Faces.push_back(face);
}

void TSurfaceReader::ReadFacesBeforeThePoints() {
  const std::string_view ids = FWaitingIds;
  for (std::size_t k = 0; k + 3 <= FWaitingEnds.size(); k += 3) {
    std::array<std::uint32_t, 3> face{};
    bool found = true;
    for (std::size_t c = 0; c < 3 && found; ++c) {
      // Corner c runs from the previous end to its own. With ends 1, 2 and 3 over "123", the
      // second corner is [1, 2), which is "2".
      const std::size_t from = k + c == 0 ? 0 : FWaitingEnds[k + c - 1];
      const std::optional<std::uint32_t> point = FIds.Find(ids.substr(from, FWaitingEnds[k + c] - from));
      found = point.has_value();
      if (found) face[c] = *point;
    }
    if (found) FSurface.Faces.push_back(face);
  }
  // Assigning empty objects releases the buffered ids once they are used.
  FWaitingIds = {};
  FWaitingEnds = {};
}

std::size_t TSurfaceReader::Read(std::string_view text, std::size_t from, std::size_t to, bool empty, bool point,
                                 int depth) {
  constexpr std::size_t Other = std::string_view::npos;
  std::string_view name, value;
  // Points carry their id in "id", and faces their invisible flag in "i".
  if (!PlainTag(text.substr(from, to - from), point ? "id" : "i", name, value)) return Other;
  std::string_view content;
  std::size_t end = to;
  if (!empty) {
    // Its text, then its end tag: "</", its name, white space, '>'.
    const std::size_t close = text.find('<', to);
    if (close == std::string_view::npos) return Other;
    content = text.substr(to, close - to);
    if (content.find('&') != std::string_view::npos) return Other;
    // For `<P id="1">6 3 1</P>`, to is 10, close is 15, and k is 18, where the '>' lies, so end is
    // 19. Also, "</Pnts>" fails at the '>' test because 'n' follows "P".
    std::size_t k = close + 2 + name.size();
    if (k > text.size() || text.substr(close, 2) != "</" || text.substr(close + 2, name.size()) != name) return Other;
    while (k < text.size() && IsXmlSpace(text[k])) ++k;
    if (k >= text.size() || text[k] != '>') return Other;
    end = k + 1;
  }
  // The UTF-8 check runs whether or not the element is stored.
  CheckUtf8(text.substr(from, end - from));
  if (Listed(point, depth)) {
    if (point) {
      AddPoint(value, content);
    } else {
      AddFace(value == "1", content);
    }
  }
  // The end is returned even for elements that are not stored, so the caller can pass over them.
  return end;
}

bool TSurfaceReader::ReadElement(std::string_view element, bool point, int depth) {
  // One document is made on first use and reused for every such element.
  if (!FElement) FElement = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result parsed = FElement->load_buffer(element.data(), element.size(),
                                                             pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  if (!parsed) return false;
  CheckUtf8(element);
  const pugi::xml_node node = FElement->document_element();
  if (Listed(point, depth)) {
    if (point) {
      // In pugixml a missing attribute gives "", and child_value is the element's first text
      // child, as the plain path would read it.
      AddPoint(node.attribute("id").value(), node.child_value());
    } else {
      AddFace(std::string_view(node.attribute("i").value()) == "1", node.child_value());
    }
  }
  // Reset frees the parsed element before the next one.
  FElement->reset();
  return true;
}

}  // namespace tovrane::landxml
