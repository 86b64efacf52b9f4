// The pipe class schedule of a drainage network: for every pipe, the cover
// along its length and the least pipe load class that carries the worst of
// it, with the loads and support of a template design; and the lengths of
// pipe to order by nominal diameter and class.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "json/JsonText.h"
#include "model/Design.h"
#include "util/TableSheet.h"
#include "network/Network.h"
#include "network/ScheduleZones.h"
#include "sheets/SummarySheet.h"
#include "util/JobProgress.h"

namespace tovrane {

// The class a pipe needs over a range of its covers.
struct TCoverBand {
  double From = 0.0;  // m of cover
  double To = 0.0;
  int PipeLoadClass = 0;   // class code 1-6
  bool Exceeds = false;    // no class carries it
  bool NotAllowed = false; // below the least cover the installation allows
};

// The covers over which a construction vehicle of the template may cross a
// pipe of its size and class, up to the pipe's greatest cover.
struct TVehicleCover {
  std::string Vehicle;  // its id
  std::vector<std::pair<double, double>> Ranges;  // m of fill, from and to, rising; none: at no cover
};

// The levels of a pipe as its file gives them, whatever became of it in the
// schedule: what a long section draws.
struct TPipeLevels {
  double StartInvert = NotGiven;  // m, at its From and To structures
  double EndInvert = NotGiven;
  double StartRim = NotGiven;     // m, the rims of those structures
  double EndRim = NotGiven;
  double PlanLength = NotGiven;   // m, between the structures' centres
  // m, the wall the covers are measured over: cover = ground - (invert +
  // inside diameter + wall); NotGiven where no cover was found.
  double Wall = NotGiven;
};

struct TScheduleRow {
  std::string Network;
  std::string Name;
  std::string From;
  std::string To;
  std::string Material;
  std::string Zone;                  // the zone whose template it takes; empty for the default
  std::string Template;              // that template design's name
  std::string LevelRead = "invert";  // the level the file gives at its ends: invert, crown or centre
  double InsideDiameter = NotGiven;  // mm, as read
  int NominalDiameter = 0;           // DN, mm, the pipe scheduled
  double PlanLength = NotGiven;      // m, between the end structures' centres (a CSV pipe's length)
  double LaidLength = NotGiven;      // m, along the pipe's fall
  // What to order: the laid length between the end structures' inside faces
  // (from a centre where the structure's size is not given), and the pipe
  // units of the laying length that cover it.
  double OrderLength = NotGiven;     // m
  bool OrderFromCentres = false;     // some end measured from its structure's centre
  int Units = 0;
  std::string Ground;                // where the ground level came from
  double LeastCover = NotGiven;      // m
  double GreatestCover = NotGiven;
  std::vector<std::pair<double, double>> Covers;  // along the pipe: distance in plan (m), cover (m)
  std::vector<double> GroundLevels;  // m, at each of the covers; none when the covers were given
  // The class needed from the least to the greatest cover, in bands.
  std::vector<TCoverBand> Bands;
  // The result: the class code 1-6 (classes 2 to 10) at the governing cover.
  bool HasClass = false;
  int PipeLoadClass = 0;
  bool Exceeds = false;              // no class carries it
  double GoverningCover = NotGiven;  // m
  double Tc = 0.0;                   // test load of the controlling case, kN/m
  std::string Controlling;
  bool BelowMinimumCover = false;    // some cover is below what the installation allows
  double MinimumCover = NotGiven;    // m, that least height of fill
  std::string NotScheduled;          // why the pipe has no class
  std::vector<std::string> Notes;
  // What the levels suggest is wrong (a rim off the surface, inverts rising
  // along the flow, a length or cover out of the ordinary), each a sentence.
  std::vector<std::string> LevelChecks;
  std::vector<TVehicleCover> Vehicles;  // of the template, with the class scheduled
  TPipeLevels Levels;
};

// The pipe of one nominal diameter, class and template, in one network or
// (Network empty) in all those scheduled.
struct TScheduleTotal {
  std::string Network;
  std::string Template;
  int NominalDiameter = 0;
  int PipeClass = 0;  // 2 to 10
  int Pipes = 0;
  double PlanLength = 0.0;
  double LaidLength = 0.0;
  double OrderLength = 0.0;
  int Units = 0;
};

// The main inputs of a template design the schedule took, each in a few
// words, so that the printed schedule says what its classes rest on.
struct TScheduleTemplateInputs {
  std::string Name;
  bool Default = false;            // the template of the pipes no zone claims
  std::vector<std::string> Zones;  // the zones that take it
  std::string InServiceLoads;      // "Australian Road Vehicles: W80, A160; Weight of internal water", or "none"
  std::string ConstructionVehicles;  // their ids, or "none"
  std::string Support;             // "HS2, bedding factor 2.5"
  std::string Installation;        // "trench condition, vertical walls; trench width as recommended for each size"
  std::string Fill;                // "clayey sand, 18 kN/m³"
};

struct TSchedule {
  TNetworkSource Source;  // the network file read, and its units
  std::vector<TScheduleTemplateInputs> Templates;  // the default's first, then each zone's once
  std::string Template;   // the default template design's name
  std::string Surface;    // the surface used, if any
  std::string Network;    // the network asked for; empty for all
  double LayingLength = 2.44;  // m of a pipe unit
  std::vector<TScheduleZone> Zones;
  std::vector<TScheduleRow> Rows;
  // By network (in the order of the rows), then over all of them when the
  // rows are of several; within each by template, diameter, then class.
  std::vector<TScheduleTotal> Totals;
  std::vector<std::string> Notes;      // about the file
};

// The surface or network asked for is not in the file, or the file holds
// several surfaces and none was named: a choice for the user to make again.
class EScheduleChoice : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class TSurfaceIndex;

// The ground a schedule measures covers from: the surface of the file named
// (any of the file's when it holds one and none is named; none when it
// holds none), indexed once, so that the pipes can be scheduled again with
// another template without indexing it again. Throws EScheduleChoice when
// the surface named is not in the file, or it holds several and none is
// named. Keeps a reference to the file's surface.
class TScheduleGround {
 public:
  TScheduleGround(const TNetworkFile& file, const std::string& surface);
  ~TScheduleGround();
  TScheduleGround(const TScheduleGround&) = delete;
  TScheduleGround& operator=(const TScheduleGround&) = delete;

  const TSurface* Surface() const { return FSurface; }
  const TSurfaceIndex* Index() const { return FIndex.get(); }

 private:
  const TSurface* FSurface = nullptr;
  std::unique_ptr<TSurfaceIndex> FIndex;
};

// The design a pipe of a nominal diameter is analysed with: the template
// with that size (outside diameter and wall from the pipe tables), one
// barrel, the trench width recommended for the size with as much more as the
// template's is wider than the one recommended for its own, and the
// installation dimensions the design dialog gives a new size.
TDesign ScheduleDesignFor(const TDesign& templ, int nominalDiameter);
// How much wider than recommended for its own size a template's trench is
// (m, to the millimetre; 0 when it is not).
double TrenchWidthBeyondRecommended(const TDesignData& templ);

// The nominal size a pipe of an inside diameter (mm) is scheduled as: the
// smallest of the template's joint type whose inside diameter in the pipe
// tables is not below it (within 1 % for rounding), never a smaller bore;
// 0 when no size is that large.
int NominalDiameterFor(const TDesignData& templ, double insideDiameter);
// Whether a size of the pipe tables is no smaller a bore than a pipe of that
// inside diameter (mm), within 1 % for rounding; false when it is not known.
bool NotASmallerBore(const TPipeSize& size, double insideDiameter);

// The schedule of every pipe of the file; a pipe of a material other than
// concrete is not scheduled, with the reason. The ground comes from the surface
// named (any of the file's when it holds one and none is named), else from
// the rims of the end structures. Each pipe's class is the highest the
// in-service loads need at its end covers and at every 0.01 m of cover
// between its least and greatest. Only the pipes of the network named, when
// one is. Throws EScheduleChoice when the surface or network named is not in
// the file or the file holds several surfaces and none is named, and
// std::invalid_argument when the template's inputs cannot be analysed. With a
// progress, reports on each pipe and stops (EJobCancelled) once cancelled.
TSchedule ComputeSchedule(const TNetworkFile& file, const TDesign& templ, const std::string& surface,
                          const std::string& network = {}, TJobProgress* progress = nullptr);
// The same on a ground already indexed (of the same file).
TSchedule ComputeSchedule(const TNetworkFile& file, const TScheduleGround& ground, const TDesign& templ,
                          const std::string& network = {}, TJobProgress* progress = nullptr);
// The same with zones and the engineer's choices: each pipe takes the
// template of the zone that claims it (`zoneTemplates[i]` that of
// `setup.Zones[i]`), else `templ`; a pipe claimed by several takes the one
// that needs the higher class, said in its row. Its material and nominal
// size follow the choice made for it. The class curves are found once per
// (template, nominal diameter). std::invalid_argument when the zones and
// their templates do not pair, or a laying length is out of range.
TSchedule ComputeSchedule(const TNetworkFile& file, const TScheduleGround& ground, const TDesign& templ,
                          const std::vector<const TDesign*>& zoneTemplates, const TScheduleSetup& setup,
                          TJobProgress* progress = nullptr);

// The design of a scheduled pipe: the template at the pipe's nominal diameter
// and governing cover, under that name, new (not checked, no results), to be
// taken through the design dialog. std::invalid_argument for a pipe without
// a class.
TDesign ScheduleRowDesign(const TDesign& templ, const TScheduleRow& row, const std::string& name);

// Whether a pipe has no class (not scheduled, no class carries it, or the
// analysis failed); whether any pipe has none.
inline bool ScheduleRowHasNoClass(const TScheduleRow& row) { return !row.HasClass || row.Exceeds; }
bool ScheduleHasFailures(const TSchedule& schedule);
// Whether a schedule needs attention before it is signed: some pipe is not
// scheduled, has no class, or has a cover below the least the installation
// allows.
bool ScheduleNeedsAttention(const TSchedule& schedule);

// A length or cover in metres as the schedule shows it; empty when unknown.
std::string ScheduleMetres(double metres, int decimals = 2);

// "3", "> 10" ("> 4" where the pipe tables stop at class 4 for its size), or
// "not scheduled".
std::string ScheduleClassText(const TScheduleRow& row);
// How many level checks the rows raise, and on how many pipes.
std::pair<std::size_t, std::size_t> ScheduleLevelCheckCount(const TSchedule& schedule);
// "DOZER18T 0.450 to 2.805 m; EXC22T may not cross at its covers" for the
// construction vehicles of a row.
std::string ScheduleVehiclesText(const TScheduleRow& row);

// What is said of a pipe beyond its figures: the controlling load case (when
// asked), that no class carries it, why it was not scheduled, its notes.
std::string ScheduleRemarks(const TScheduleRow& row, bool withControlling);
// The same, each remark apart.
std::vector<std::string> ScheduleRemarkList(const TScheduleRow& row, bool withControlling);

// The schedule for a terminal: a line per pipe, then the totals.
std::string ScheduleText(const TSchedule& schedule);
// Every column of every pipe as CSV, then a blank row and the totals.
std::string ScheduleCsv(const TSchedule& schedule);
// The schedule's two tables, its pipes and its totals, as the CSV and the
// spreadsheet give them.
std::vector<TTableSheet> ScheduleSheets(const TSchedule& schedule);
// {"Template", "Surface", "Notes", "Source": {...}, "Pipes": [...], "Totals": [...]}.
TJson ScheduleJson(const TSchedule& schedule);

// The printed schedule: a row per pipe (those without a class highlighted),
// its last column the controlling load case, the reason a pipe has no class
// and the notes; and the totals by nominal diameter and class.
TSheetTable ScheduleSheetTable(const TSchedule& schedule);
TSheetTable ScheduleTotalsSheetTable(const TSchedule& schedule);
// The heading of the printed totals.
inline constexpr const char* ScheduleTotalsTitle = "Pipe to order by network, template, nominal diameter and class";

// The sheet's title: "Network Stormwater: 42 pipes" ("Pipe network" for a
// table without network names).
std::string ScheduleSheetTitle(const TSchedule& schedule);
// What the sheet says above its table: the template, the ground and the
// notes of the file.
std::vector<std::string> ScheduleSheetLines(const TSchedule& schedule);

}  // namespace tovrane
