// A drainage network as read from a LandXML or CSV export: its pipes with
// their ends, inverts and sizes, in metres, and the ground surfaces of the
// file. What could not be read is kept with the reason, so that every pipe
// of the file appears in the schedule.
#pragma once

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tovrane {

inline constexpr double NotGiven = std::numeric_limits<double>::quiet_NaN();

// A network file that cannot be read at all; the text says why.
class ENetworkFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A point in plan: easting and northing, m.
struct TPlanPoint {
  double X = NotGiven;  // easting
  double Y = NotGiven;  // northing
  bool Known() const { return std::isfinite(X) && std::isfinite(Y); }
};

struct TNetworkPipe {
  std::string Network;
  std::string Name;
  std::string From;      // the structures at its start and end
  std::string To;
  std::string Material;
  std::string Shape;     // "CircPipe", "EggPipe", ...
  double InsideDiameter = NotGiven;  // m
  double WallThickness = NotGiven;   // m, when the file gives a plausible one
  double StartInvert = NotGiven;     // m
  double EndInvert = NotGiven;
  TPlanPoint Start;                 // the end structures' centres
  TPlanPoint End;
  double StartRim = NotGiven;        // ground at the end structures, m
  double EndRim = NotGiven;
  // From each end structure's centre to its inside face, along the pipe, m;
  // NotGiven when the file gives no size of the structure.
  double StartInside = NotGiven;
  double EndInside = NotGiven;
  std::string LevelRead = "invert";  // the level of the pipe the file gives: "invert", "crown" or "centre"
  // A CSV pipe: its length and the covers at its ends, given directly.
  double GivenLength = NotGiven;
  double GivenStartCover = NotGiven;
  double GivenEndCover = NotGiven;
  std::string NotScheduled;         // why the pipe cannot be scheduled; empty when it can
  std::vector<std::string> Notes;   // what was read in a way worth saying
};

// A triangulated ground surface.
struct TSurface {
  std::string Name;
  std::vector<std::array<double, 3>> Points;          // x (easting), y (northing), level
  std::vector<std::array<std::uint32_t, 3>> Faces;    // indexes into Points
};

// A road centreline in plan, as a line through points (its arcs as chords
// within a few centimetres).
struct TAlignment {
  std::string Name;
  std::vector<TPlanPoint> Points;
};

// The units a network file was read in, as the reader decided them: declared
// by a LandXML file (metric or imperial, each unit declared or taken), none
// declared (levels and lengths read as metres, diameters in the unit their
// sizes fit), or a CSV table's own (metres, inside diameters in millimetres).
struct TNetworkUnits {
  enum class ESystem { NoneDeclared, Metric, Imperial, Table };
  ESystem System = ESystem::NoneDeclared;
  double Linear = 1.0;             // metres per unit of levels and lengths
  bool LinearDeclared = false;
  double Diameter = 0.001;         // metres per unit of diameters
  bool DiameterDeclared = false;
  // Not declared and the sizes fit neither unit alone: read in Diameter where
  // that gives a pipe, in the linear unit otherwise.
  bool DiameterMixed = false;
};

// Where a network came from, so that a schedule says what it was made of:
// the file (name, modification time, size and SHA-256 of the bytes read) and
// the units it was read in. FileName is empty for a text not read from a file.
struct TNetworkSource {
  std::string FileName;          // without its folder
  bool HasModified = false;
  std::int64_t Modified = 0;     // seconds since 1970-01-01 UTC
  std::uint64_t Bytes = 0;
  std::string Sha256;            // 64 lower-case hexadecimal digits
  TNetworkUnits Units;
};

struct TNetworkFile {
  TNetworkSource Source;
  std::vector<std::string> Networks;  // names, in file order
  std::vector<TNetworkPipe> Pipes;    // of every network, in file order
  std::vector<TSurface> Surfaces;
  std::vector<TAlignment> Alignments;
  std::vector<std::string> Notes;     // about the file as a whole (units decided, ...)
};

// A name as a file gives it, on one line: each control character (a line
// break or tab, written as such or as a character reference) a space, and
// no spaces at either end.
inline std::string OneLineName(std::string name) {
  for (char& c : name) {
    if (std::iscntrl(static_cast<unsigned char>(c))) c = ' ';
  }
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// The most pipes or structures a network file may hold (each per network,
// and in the whole file), and the largest file read.
inline constexpr std::size_t MaxNetworkItems = 100000;
inline constexpr std::size_t MaxNetworkItemsInAll = 200000;  // of each kind in the whole file
// The most points and triangles of a surface (a design surface of a large
// site), and of all the surfaces of a file together. (A triangulation has
// about twice as many triangles as points: 10 million triangles take a
// little over 5 million points, and the more the longer its edge.)
inline constexpr std::size_t MaxSurfacePoints = 6000000;
inline constexpr std::size_t MaxSurfaceFaces = 10000000;
inline constexpr std::uintmax_t MaxNetworkFileBytes = 512ull << 20;

}  // namespace tovrane
