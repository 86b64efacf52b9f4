// The points and triangles of a LandXML file's surfaces, read straight from
// the file's text while its elements are counted: a design surface of
// millions of points and triangles costs what it holds (24 bytes a point, 12
// a triangle, and the look-up of its point ids while it is read), never a
// tree node per point or face. Each point or face read is blanked out of the
// text, so that the tree built afterwards holds the rest of the file alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/Network.h"

namespace pugi {
class xml_document;
}

namespace tovrane::landxml {

// The text without the white space about it.
std::string_view Trim(std::string_view text);

// A number as LandXML writes it; NotGiven for an empty or absent value, for
// "NaN" and for text that is not a number.
double Number(std::string_view text);

// The next value of a list such as "6012345.2 312345.8 12.5" (values apart
// by white space or a comma), taken off the list; false once it is done.
bool NextNumber(std::string_view& list, double& value);

// The points of a surface by their ids, as the file gives them: an id that
// is a number ("17", never "017") is looked up as that number, any other as
// its text. The first point of an id holds. Ids that count up from the first
// point, as most files number them, cost nothing to hold; other numbers cost
// 8 bytes a point while they are added, then a table over their range (4
// bytes an id of the range, where it is not much larger than their count) or
// a table of them open to the next free slot.
class TPointIds {
 public:
  // The id of each point in turn (`point` counts up from 0).
  void Add(std::string_view id, std::uint32_t point);
  // Once the points are all added: the look-up made ready.
  void Finish();
  std::optional<std::uint32_t> Find(std::string_view id) const;

 private:
  static constexpr std::uint32_t NoPoint = UINT32_MAX;
  std::size_t Slot(std::uint64_t id) const;
  std::size_t Slot(std::string_view id) const;
  void AddName(std::string_view id, std::uint32_t point);

  // While every id so far is the first plus the point's number, the first
  // and how many.
  bool FCounting = true;
  std::uint64_t FFirst = 0;
  std::uint32_t FCounted = 0;
  // Otherwise, while they are added, the number of each point, and which
  // points have an id that is not a number (only once one has).
  std::vector<std::uint64_t> FNumberOf;
  std::vector<bool> FNamed;
  // Finished: the point of each number from the least (NoPoint for none),
  // or the numbers in slots (NoPoint: a free slot).
  std::uint64_t FLeast = 0;
  std::vector<std::uint32_t> FRange;
  std::vector<std::uint64_t> FNumbers;
  std::vector<std::uint32_t> FNumberPoints;
  // The other ids: their texts one after another, each entry its start,
  // length and point, and the table of entries (NoPoint: a free slot).
  std::string FNameText;
  std::vector<std::array<std::uint32_t, 3>> FNames;
  std::vector<std::uint32_t> FNameSlots;
};

// Reads the surfaces of a text as the counting of its elements meets them.
// The counting says where a surface begins and ends, and each element that
// opens or closes inside it; a point (P) or face (F) is given to Read,
// which reads it when it lies in the surface's points (the first Pnts of its
// first Definition) or faces (the first Faces), and says where it ends.
class TSurfaceReader {
 public:
  TSurfaceReader();
  ~TSurfaceReader();
  TSurfaceReader(const TSurfaceReader&) = delete;
  TSurfaceReader& operator=(const TSurfaceReader&) = delete;

  // A surface of the file's Surfaces (read), or any other (counted only),
  // whose element is at `depth` of the text.
  void BeginSurface(int depth, bool read);
  // An element inside it that is not a point or face, at `depth`.
  void Open(std::string_view name, int depth, bool empty);
  void Close(int depth);
  // The surface ends, kept or left out; a surface of the file's Surfaces
  // that is an empty element is kept with nothing in it.
  void EndSurface(bool kept);
  void AddEmptySurface();
  // Nothing more is kept of the surface (beyond the limits: it will be left out).
  void Drop();

  // A point (`point`) or face whose start tag is text[from, to) at `depth`,
  // an empty element or not: in the plain form exporters write, it is read
  // and the end of its element returned; std::string::npos for any other
  // form (character references, comments, CDATA, elements inside), which is
  // then given whole to ReadElement.
  std::size_t Read(std::string_view text, std::size_t from, std::size_t to, bool empty, bool point, int depth);
  // Reads such an element parsed on its own, as the tree would give it;
  // false (and nothing read) when it is not well-formed.
  bool ReadElement(std::string_view element, bool point, int depth);

  // Whether the text of a point or face read is not valid UTF-8.
  bool NotUtf8() const { return FNotUtf8; }
  // The surfaces kept, in the file's order: the points as easting, northing
  // and level in the file's linear unit; the faces each of three points.
  std::vector<TSurface> TakeSurfaces() { return std::move(FSurfaces); }

 private:
  bool Listed(bool point, int depth) const;
  void AddPoint(std::string_view id, std::string_view text);
  void AddFace(bool invisible, std::string_view text);
  void AddCorners(std::string_view text);
  void ReadFacesBeforeThePoints();
  void EndPoints();
  void CheckUtf8(std::string_view bytes);

  enum class TList { None, Points, Faces };
  std::vector<TSurface> FSurfaces;
  TSurface FSurface;
  TPointIds FIds;
  bool FRead = false;
  bool FDropped = false;
  int FDepth = 0;  // of the Surface element
  bool FDefinitionSeen = false, FInDefinition = false, FPointsSeen = false, FFacesSeen = false;
  TList FList = TList::None;
  bool FPointsDone = false;  // the points have all been read: faces are read at once
  // Faces met before the points: the ids of their corners, one after another.
  std::string FWaitingIds;
  std::vector<std::uint32_t> FWaitingEnds;  // where each corner's id ends
  bool FNotUtf8 = false;
  bool FSurfaceNotUtf8 = false;  // (of the surface being read: said only if it is kept)
  std::unique_ptr<pugi::xml_document> FElement;  // an element of another form, parsed on its own
};

}  // namespace tovrane::landxml
