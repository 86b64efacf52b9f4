// The long section of a scheduled drainage network: the run of pipes from a
// structure downstream (each pipe from its From to its To structure, the
// flow the schedule assumes) to an outlet or to a structure named, or the
// run a list of pipes makes; with the chainage, ground, inverts, obverts,
// covers, class bands and labels along it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "network/Schedule.h"

namespace tovrane {

// A long section that cannot be made; the text says why in the engineer's words.
class ELongSection : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TLongSectionRequest {
  std::string Network;  // the network of the structures; empty: the one network that has the first
  std::string From;     // the first structure
  std::string To;       // the last; empty: on downstream to an outlet (a structure no pipe leaves)
  // The pipes to follow where more than one leaves a structure (by name).
  std::vector<std::string> Through;
};

// The class a stretch of a pipe needs, along the run.
struct TLongSectionBand {
  double From = 0.0;  // m of chainage
  double To = 0.0;
  int PipeLoadClass = 0;  // class code 1-6
  bool Exceeds = false;
  bool NotAllowed = false;  // its cover below the least the installation allows
};

struct TLongSectionPipe {
  std::size_t Row = 0;  // of the schedule
  std::string Name;
  std::string From;
  std::string To;
  double StartChainage = 0.0;  // m
  double EndChainage = 0.0;
  double StartInvert = NotGiven;  // m
  double EndInvert = NotGiven;
  double StartObvert = NotGiven;  // the inside top: invert + inside diameter
  double EndObvert = NotGiven;
  double InsideDiameter = NotGiven;  // m
  // The ground along it (chainage, level); none where the schedule found none.
  std::vector<std::pair<double, double>> Ground;
  std::string NoGround;  // why there is no ground along it; empty when there is
  double StartCover = NotGiven;  // m, as the schedule gives it: ground - obvert - wall
  double EndCover = NotGiven;
  std::vector<TLongSectionBand> Bands;
  // Its labels.
  int NominalDiameter = 0;
  std::string ClassText;  // as the schedule gives it
  double Grade = NotGiven;  // %, the fall of its inverts over its plan length (rising: below 0)
  std::string GradeText;    // "0.50 %"
  std::string LengthText;   // its plan length, "50.00 m"
  bool HasClass = false;    // (its colour: that of its row)
};

struct TLongSectionStructure {
  std::string Name;
  double Chainage = 0.0;     // m
  double Rim = NotGiven;     // m, when the file gives it
  double InvertIn = NotGiven;   // of the pipe arriving, m
  double InvertOut = NotGiven;  // of the pipe leaving
};

struct TLongSection {
  std::string Network;
  std::vector<TLongSectionStructure> Structures;  // one more than the pipes
  std::vector<TLongSectionPipe> Pipes;
  double Length() const { return Structures.empty() ? 0.0 : Structures.back().Chainage; }
  // The lowest and highest levels drawn (inverts, obverts, ground and rims), m.
  double LowestLevel = 0.0;
  double HighestLevel = 0.0;
};

// The structures and pipes of a schedule indexed once (a file of 100,000
// pipes is not searched again for each step); runs found in time linear in
// their length (and, with a last structure, in the part of the network
// upstream of it). Keeps a reference to the schedule.
class TLongSectionIndex {
 public:
  explicit TLongSectionIndex(const TSchedule& schedule);

  // The run from request.From downstream. ELongSection for a structure the
  // schedule does not know, one no pipe leaves, a last structure not
  // downstream of the first, a structure where several pipes go on (none of
  // them named in Through), pipes that loop back, and a pipe of the run
  // without its levels.
  TLongSection FromStructure(const TLongSectionRequest& request) const;
  // The run the rows given make (a selection, in any order): ELongSection
  // when they are not one connected run, or a pipe is without its levels.
  TLongSection FromRows(std::vector<std::size_t> rows) const;

 private:
  using TId = std::uint32_t;
  static constexpr TId None = UINT32_MAX;
  TId Find(const std::string& network, const std::string& name) const;
  TId Structure(const std::string& network, const std::string& name, const std::string& role) const;
  TLongSection Build(const std::vector<std::size_t>& rows) const;

  const TSchedule& FSchedule;
  std::unordered_map<std::string, TId> FIds;  // network "\n" name
  std::vector<std::string> FNetworks;          // of the rows, each once
  std::vector<TId> FFrom, FTo;                 // of each row
  std::vector<std::vector<std::uint32_t>> FLeaving, FEntering;  // rows, by structure
};

// Scales as 1:n; 0 for one chosen for the run: horizontally 1:500, or 1:1000,
// 1:2000, ... where a run would take more than 4 sheets at 1:500;
// vertically 1:50, or the next of 1:100, 1:200, 1:250, 1:500, 1:1000, ...
// that holds the levels of each sheet (the printed sheets); the drawing
// (DXF) takes 1:500 and 1:50 for a scale not given.
struct TLongSectionScales {
  int Horizontal = 0;
  int Vertical = 0;
};
// The largest denominators a sheet is drawn at (a scale beyond says nothing on A4).
inline constexpr int MostLongSectionScale = 100000;

// Reads "500:50" (horizontal:vertical, each 1 to MostLongSectionScale);
// false for any other text.
bool ParseLongSectionScales(const std::string& text, TLongSectionScales& scales);
// What the window says of scales it cannot read, and of a schedule no run starts in.
inline constexpr const char* LongSectionScalesHint =
    "Write the scales as horizontal:vertical, for example 500:50 (each 1 to 100000), or leave them empty to fit.";
inline constexpr const char* NoLongSectionStart = "No pipe leaves any structure of the schedule.";

// TLongSectionIndex::FromStructure on an index made for the one run.
TLongSection FindLongSection(const TSchedule& schedule, const TLongSectionRequest& request);

// The structures of a schedule a long section may start at (those a pipe
// leaves) or end at (those a pipe reaches), each once in the rows' order,
// named with their network where the schedule holds several.
struct TLongSectionStructureChoice {
  std::string Network;
  std::string Name;
  std::string Text;  // "MH4", or "Stormwater: MH4"
};
std::vector<TLongSectionStructureChoice> LongSectionStructureChoices(const TSchedule& schedule, bool starts);

// "Long section MH1 to MH4: 3 pipes, 123.45 m" (and the network's name when it has one).
std::string LongSectionTitle(const TLongSection& section);
// A pipe's label on one line: "P1  DN 600  class 3  0.50 %  50.00 m".
std::string LongSectionPipeLabel(const TLongSectionPipe& pipe);
// A chainage or level as the long section gives it: "123.45", "97.000".
std::string LongSectionChainage(double metres);
std::string LongSectionLevel(double metres);
// The exaggeration of the levels as a text: "10", "2.5".
std::string LongSectionExaggerationText(const TLongSectionScales& scales);

}  // namespace tovrane
