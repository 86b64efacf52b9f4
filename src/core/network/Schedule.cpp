#include "network/Schedule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "calc/AnalysisInputs.h"
#include "model/DesignTypes.h"
#include "network/PipeMaterial.h"
#include "network/ScheduleTable.h"
#include "network/Surface.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"
#include "sheets/FillHeightTable.h"
#include "util/Encoding.h"
#include "util/Format.h"

namespace tovrane {

namespace {

constexpr double SampleSpacing = 1.0;   // m, the most between two ground levels along a pipe
constexpr std::size_t MostSamples = 4000000;  // ground levels looked up for the pipes of one file
constexpr double KeptDeviation = 0.0005;      // m: a ground level off the line of its neighbours by more is kept
constexpr int CoverStep = 10;           // mm, the resolution of the class bands
constexpr int CoarseStep = 100;         // mm, the first samples of a class curve (500 over the most fill)
constexpr int MostCover = 50000;        // mm, the most fill the program analyses
constexpr double LeastCover = -10.0;    // m: a cover below it is ground or inverts out of place
constexpr double LongestPipe = 2000.0;  // m between two structures: longer is no one pipe
constexpr double MostLevel = 100000.0;  // m: a level beyond it is no level on earth, whatever the datum
constexpr double DiameterTolerance = 0.01;  // of an inside diameter, for rounding

// The column of the fill-height table that is the template's own support.
TFillTableColumn TemplateColumn(const TDesignData& d) {
  if (d.InstallationCondition() == ConditionCode::JackingPipe) {
    return {StrFormat("BF %.1f", d.BeddingFactor()), 0, d.BeddingFactor()};
  }
  return {std::string(NameOfCode(SupportTypes, d.SupportType())), d.SupportType(), d.BeddingFactor()};
}

const TSurface* ChosenSurface(const TNetworkFile& file, const std::string& name) {
  // (The first few named, then how many more.)
  constexpr std::size_t MostNamed = 10;
  std::string names;
  for (std::size_t i = 0; i < file.Surfaces.size() && i < MostNamed; ++i) {
    names += (names.empty() ? "\"" : ", \"") + file.Surfaces[i].Name + "\"";
  }
  if (file.Surfaces.size() > MostNamed) names += StrFormat(" and %zu more", file.Surfaces.size() - MostNamed);
  if (!name.empty()) {
    for (const TSurface& s : file.Surfaces) {
      if (s.Name == name) return &s;
    }
    throw EScheduleChoice("the file holds no surface named \"" + name + "\"" +
                                (names.empty() ? std::string(" (it holds none)") : " (it holds " + names + ")"));
  }
  if (file.Surfaces.size() > 1) {
    throw EScheduleChoice("the file holds several surfaces (" + names + "): name the ground to use");
  }
  return file.Surfaces.empty() ? nullptr : &file.Surfaces.front();
}

// The plan length of a pipe between its end structures (its given length in
// a table of covers).
double PlanLengthOf(const TNetworkPipe& pipe) {
  return std::isfinite(pipe.GivenLength) ? pipe.GivenLength
                                         : std::hypot(pipe.End.X - pipe.Start.X, pipe.End.Y - pipe.Start.Y);
}

// The ground levels along a pipe where they change slope, the first and last
// and the least and greatest cover: along a straight line over a triangulated
// surface the ground is straight within each triangle, so the samples between
// are the lines between those kept. Each level dropped lies within
// KeptDeviation of the line between the two kept about it: a line is carried
// from the last kept level for as long as one through the next level passes
// every level since within that distance (the slopes it may take narrowed
// level by level).
void KeepWhereTheSlopeChanges(std::vector<std::pair<double, double>>& covers, std::vector<double>& grounds) {
  const std::size_t n = covers.size();
  if (n <= 2) return;
  std::size_t least = 0, greatest = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (covers[i].second < covers[least].second) least = i;
    if (covers[i].second > covers[greatest].second) greatest = i;
  }
  std::vector<std::size_t> kept = {0};
  double low = -INFINITY, high = INFINITY;  // the slopes from the last kept that pass every level since
  for (std::size_t i = 1; i < n; ++i) {
    const std::size_t k = kept.back();
    const double run = covers[i].first - covers[k].first;
    const double slope = (grounds[i] - grounds[k]) / run;
    if (i > k + 1 && !(slope >= low && slope <= high)) {
      // A line to this level would stray from one between: the one before is kept.
      kept.push_back(i - 1);
      low = -INFINITY;
      high = INFINITY;
      --i;
      continue;
    }
    low = std::max(low, (grounds[i] - KeptDeviation - grounds[k]) / run);
    high = std::min(high, (grounds[i] + KeptDeviation - grounds[k]) / run);
    if ((i == least || i == greatest) && i + 1 < n) {
      kept.push_back(i);
      low = -INFINITY;
      high = INFINITY;
    }
  }
  if (kept.back() != n - 1) kept.push_back(n - 1);
  for (std::size_t j = 0; j < kept.size(); ++j) {
    covers[j] = covers[kept[j]];
    grounds[j] = grounds[kept[j]];
  }
  covers.resize(kept.size());
  grounds.resize(kept.size());
  covers.shrink_to_fit();
  grounds.shrink_to_fit();
}

// The covers along a pipe from its ends' inverts and the ground, the ground
// looked up every `spacing` metres; false (with the reason in the row) when
// there is no ground level for it.
bool FindCovers(const TNetworkPipe& pipe, double wall, const TSurfaceIndex* surface, const std::string& surfaceName,
                double spacing, TScheduleRow& row) {
  const double plan = PlanLengthOf(pipe);
  row.PlanLength = plan;
  if (!(plan <= LongestPipe)) {
    row.NotScheduled = StrFormat("%s m long: longer than one pipe between two structures (%.0f m at most)",
                                 FileFigureText(plan, 0).c_str(), LongestPipe);
    return false;
  }
  if (std::isfinite(pipe.GivenLength)) {
    row.LaidLength = pipe.GivenLength;
    row.Ground = "covers given";
    row.Covers = {{0.0, pipe.GivenStartCover}, {pipe.GivenLength, pipe.GivenEndCover}};
    return true;
  }
  for (const double level : {pipe.StartInvert, pipe.EndInvert, pipe.StartRim, pipe.EndRim}) {
    if (std::fabs(level) > MostLevel) {
      row.NotScheduled = StrFormat("a level of %s m in the file is not plausible", FileFigureText(level, 3).c_str());
      return false;
    }
  }
  row.LaidLength = std::hypot(plan, pipe.StartInvert - pipe.EndInvert);
  const double above = pipe.InsideDiameter + wall;  // invert to the top of the pipe
  if (surface != nullptr) {
    const int steps = std::max(1, static_cast<int>(std::ceil(plan / spacing - 1e-9)));
    std::vector<std::pair<double, double>> covers;
    std::vector<double> grounds;
    covers.reserve(static_cast<std::size_t>(steps) + 1);
    grounds.reserve(static_cast<std::size_t>(steps) + 1);
    std::uint32_t near = TSurfaceIndex::NoFace;  // (each level walked to from the last)
    for (int i = 0; i <= steps; ++i) {
      const double f = static_cast<double>(i) / steps;
      const double ground = surface->Level(pipe.Start.X + f * (pipe.End.X - pipe.Start.X),
                                           pipe.Start.Y + f * (pipe.End.Y - pipe.Start.Y), near);
      if (!std::isfinite(ground)) {
        covers.clear();
        break;
      }
      if (std::fabs(ground) > MostLevel) {
        row.NotScheduled = StrFormat("a ground level of %s m on the surface \"%s\" is not plausible",
                                     FileFigureText(ground, 3).c_str(), surfaceName.c_str());
        return false;
      }
      covers.emplace_back(f * plan, ground - (pipe.StartInvert + f * (pipe.EndInvert - pipe.StartInvert) + above));
      grounds.push_back(ground);
    }
    if (!covers.empty()) {
      KeepWhereTheSlopeChanges(covers, grounds);
      row.Ground = "surface \"" + surfaceName + "\"";
      row.Covers = std::move(covers);
      row.GroundLevels = std::move(grounds);
      return true;
    }
    row.Notes.push_back("the surface \"" + surfaceName + "\" does not reach the whole pipe");
  }
  if (std::isfinite(pipe.StartRim) && std::isfinite(pipe.EndRim)) {
    row.Ground = "rims of the structures";
    row.Covers = {{0.0, pipe.StartRim - (pipe.StartInvert + above)}, {plan, pipe.EndRim - (pipe.EndInvert + above)}};
    row.GroundLevels = {pipe.StartRim, pipe.EndRim};
    return true;
  }
  row.NotScheduled = "no ground level: " + std::string(surface != nullptr ? "the surface does not reach it and " : "") +
                     "the rims of its structures are not both given";
  return false;
}

int CoverMillimetres(double cover) { return static_cast<int>(std::lround(cover * 1000.0)); }

// The order of results: a higher class, then a higher test load, governs.
bool Governs(const TFillTableCell& a, const TFillTableCell& b) {
  const int ka = a.Exceeds ? 99 : a.PipeLoadClass;
  const int kb = b.Exceeds ? 99 : b.PipeLoadClass;
  return ka != kb ? ka > kb : a.Tc > b.Tc;
}

// Extends the bands by a height checked (mm, in rising order): the last band
// when the class is the same, else a new band from there.
void AddToBands(std::vector<TCoverBand>& bands, int height, TCoverBand band) {
  const double at = height / 1000.0;
  if (!bands.empty() && bands.back().PipeLoadClass == band.PipeLoadClass && bands.back().Exceeds == band.Exceeds &&
      bands.back().NotAllowed == band.NotAllowed) {
    bands.back().To = at;
    return;
  }
  band.From = band.To = at;
  bands.push_back(band);
}

// Whether two results at neighbouring heights are the same for a schedule:
// the same class, excess and warning, or both not allowed, or both failed.
bool SameResult(const TFillTableCell& a, const TFillTableCell& b) {
  if (a.State != b.State) return false;
  if (a.State != TFillTableCell::TState::Class) return true;
  return a.PipeLoadClass == b.PipeLoadClass && a.Exceeds == b.Exceeds &&
         a.BelowRecommendedFill == b.BelowRecommendedFill && a.Warning == b.Warning;
}

// The class a template needs at one nominal diameter against the height of
// fill, found once for all the pipes of that size and kept as bands of equal
// results: sampled every CoarseStep mm over their covers and at each pipe's end, least and
// greatest cover; between two samples whose results differ, halved down to
// CoverStep mm; and around each sample whose test load is the greatest of its
// neighbours', at every CoverStep mm, so that the test load that governs
// within a class is found where it lies between samples. A pipe's range of
// covers is then looked up by binary search.
class TClassCurve {
 public:
  // `exacts`: the pipes' own heights (mm), their end, least and greatest covers.
  // `fraction`: how far the job has come when the curve is begun, reported as it is found.
  TClassCurve(const TDesign& design, const TFillTableColumn& column, std::vector<int> exacts, TJobProgress* progress,
              double fraction)
      : FDesign(design), FColumn(column), FProgress(progress), FFraction(fraction) {
    std::sort(exacts.begin(), exacts.end());
    exacts.erase(std::unique(exacts.begin(), exacts.end()), exacts.end());
    if (exacts.empty() || exacts.back() <= 0) return;
    // (From no fill at all, where a pipe has none at some point.)
    const int low = std::max(0, exacts.front()), high = exacts.back();
    exacts.erase(exacts.begin(), std::upper_bound(exacts.begin(), exacts.end(), 0));  // (no height of fill)
    std::vector<int> heights = exacts;
    const int first = (low / CoverStep + 1) * CoverStep;
    const int last = (high - 1) / CoverStep * CoverStep;
    if (first <= last) {
      for (int h = first; h < last; h += CoarseStep) heights.push_back(h);
      heights.push_back(last);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<TFillTableCell> cells = Evaluate(heights);
    std::map<int, TFillTableCell> samples;
    for (std::size_t i = 0; i < heights.size(); ++i) samples.emplace(heights[i], std::move(cells[i]));
    HalveWhereTheyDiffer(samples);
    // Around each greatest test load of its neighbours, every step of cover:
    // the test load that governs within a class, where it lies between samples.
    // (The first and last samples have a neighbour on one side only.)
    std::vector<int> around;
    for (auto it = samples.begin(); it != samples.end(); ++it) {
      const auto before = it == samples.begin() ? it : std::prev(it);
      const auto after = std::next(it) == samples.end() ? it : std::next(it);
      if (it->second.State != TFillTableCell::TState::Class || before == after || it->second.Tc < before->second.Tc ||
          it->second.Tc < after->second.Tc) {
        continue;
      }
      for (int h = (before->first / CoverStep + 1) * CoverStep; h < after->first; h += CoverStep) {
        if (samples.count(h) == 0) around.push_back(h);
      }
    }
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    cells = Evaluate(around);
    for (std::size_t i = 0; i < around.size(); ++i) samples.emplace(around[i], std::move(cells[i]));
    HalveWhereTheyDiffer(samples);
    for (auto& [h, cell] : samples) {
      FHeights.push_back(h);
      FCells.push_back(std::move(cell));
    }
    BuildGoverning();
  }

  // What a pipe's range of covers (mm, both > 0 and included) holds, in
  // rising order of height: calls `run` with the first and last index of each
  // stretch of equal results.
  template <typename F>
  void ForEachRun(int least, int greatest, F&& run) const {
    std::size_t i = static_cast<std::size_t>(std::lower_bound(FHeights.begin(), FHeights.end(), least) - FHeights.begin());
    const std::size_t end =
        static_cast<std::size_t>(std::upper_bound(FHeights.begin(), FHeights.end(), greatest) - FHeights.begin());
    while (i < end) {
      const std::size_t j = std::min(end - 1, FNextChange[i]);
      run(i, j);
      i = j + 1;
    }
  }

  // The sample that governs from first to last (indexes): the highest class,
  // then the highest test load, the deepest of equals (the design made from
  // it then has the pipe's greatest fill of them); only samples with a class
  // (none: the size of the samples).
  std::size_t Governing(std::size_t first, std::size_t last) const {
    const std::size_t n = last - first + 1;
    int level = 0;
    while ((std::size_t{2} << level) <= n) ++level;
    return Better(FBest[level][first], FBest[level][last + 1 - (std::size_t{1} << level)]);
  }

  int Height(std::size_t i) const { return FHeights[i]; }
  const TFillTableCell& Cell(std::size_t i) const { return FCells[i]; }
  std::size_t Size() const { return FHeights.size(); }

  // The steps of cover between the samples before and after the height
  // given (a sample's), within first to last: the results between samples,
  // analysed when first asked for and kept.
  template <typename F>
  void ForEachStepAround(int height, int first, int last, F&& step) const {
    const auto at = std::lower_bound(FHeights.begin(), FHeights.end(), height);
    const auto next = std::upper_bound(FHeights.begin(), FHeights.end(), height);
    const int begin = at == FHeights.begin() ? first : std::max(first, *std::prev(at) + 1);
    const int end = next == FHeights.end() ? last : std::min(last, *next - 1);
    for (int h = (std::max(begin, 1) + CoverStep - 1) / CoverStep * CoverStep; h <= end; h += CoverStep) {
      if (h == height) continue;
      auto it = FBetween.find(h);
      if (it == FBetween.end()) it = FBetween.emplace(h, std::move(Evaluate({h}).front())).first;
      step(h, it->second);
    }
  }

 private:
  // Halves every stretch between two samples whose results differ, down to a
  // step of cover.
  void HalveWhereTheyDiffer(std::map<int, TFillTableCell>& samples) {
    std::vector<std::pair<int, int>> open;
    for (auto it = samples.begin(); it != samples.end() && std::next(it) != samples.end(); ++it) {
      open.emplace_back(it->first, std::next(it)->first);
    }
    while (!open.empty()) {
      const auto [a, b] = open.back();
      open.pop_back();
      if (SameResult(samples.at(a), samples.at(b))) continue;
      const int inside = (a / CoverStep + 1) * CoverStep;  // the first step of cover above a
      if (inside >= b) continue;
      const int m = std::clamp(((a + b) / 2) / CoverStep * CoverStep, inside, (b - 1) / CoverStep * CoverStep);
      samples.emplace(m, std::move(Evaluate({m}).front()));
      open.emplace_back(a, m);
      open.emplace_back(m, b);
    }
  }

  std::vector<TFillTableCell> Evaluate(const std::vector<int>& heights) const {
    std::vector<TFillTableCell> cells;
    cells.reserve(heights.size());
    // (A few at a time, so that a cancelled job stops soon even when each height costs much.)
    constexpr std::size_t Chunk = 16;
    for (std::size_t i = 0; i < heights.size(); i += Chunk) {
      ReportProgress(FProgress, "Finding the classes", FFraction);
      std::vector<double> metres;
      for (std::size_t k = i; k < std::min(heights.size(), i + Chunk); ++k) metres.push_back(heights[k] / 1000.0);
      TFillTable table = ComputeFillHeightTable(FDesign, metres, {FColumn});
      for (auto& row : table.Cells) cells.push_back(std::move(row.front()));
    }
    return cells;
  }

  bool Governs(std::size_t a, std::size_t b) const {
    if (a == FHeights.size()) return false;
    if (b == FHeights.size()) return true;
    const TFillTableCell& x = FCells[a];
    const TFillTableCell& y = FCells[b];
    if (tovrane::Governs(x, y)) return true;
    return !tovrane::Governs(y, x) && a > b;  // of equals, the deepest
  }
  std::size_t Better(std::size_t a, std::size_t b) const { return Governs(a, b) ? a : b; }

  // A table of the governing sample of every run of 2^k samples, and for
  // every sample the last one before the results change.
  void BuildGoverning() {
    const std::size_t n = FHeights.size();
    FNextChange.assign(n, 0);
    for (std::size_t i = n; i-- > 0;) {
      FNextChange[i] = i + 1 < n && SameResult(FCells[i + 1], FCells[i]) ? FNextChange[i + 1] : i;
    }
    FBest.emplace_back(n);
    for (std::size_t i = 0; i < n; ++i) FBest[0][i] = FCells[i].State == TFillTableCell::TState::Class ? i : n;
    for (std::size_t width = 2; width <= n; width *= 2) {
      const std::vector<std::size_t>& below = FBest.back();
      std::vector<std::size_t> level(n - width + 1);
      for (std::size_t i = 0; i + width <= n; ++i) level[i] = Better(below[i], below[i + width / 2]);
      FBest.push_back(std::move(level));
    }
  }

  const TDesign& FDesign;
  TFillTableColumn FColumn;
  TJobProgress* FProgress;
  double FFraction;
  std::vector<int> FHeights;             // mm, rising
  std::vector<TFillTableCell> FCells;    // the result at each
  std::vector<std::size_t> FNextChange;  // the last index of the stretch of equal results each begins
  std::vector<std::vector<std::size_t>> FBest;
  mutable std::map<int, TFillTableCell> FBetween;  // steps of cover between samples, as asked for
};


}  // namespace

TDesign ScheduleDesignFor(const TDesign& templ, int nominalDiameter) {
  TDesign design = templ;
  TDesignData& d = design.Data();
  TPipePageStart pipeStart;
  PipePageStart(d, pipeStart);
  PipePageNominalDiameterChanged(d, nominalDiameter);
  if (d.MultipleBarrels()) PipePageMultipleBarrelsChanged(d, false);
  bool testPressureNeedsChecking = false;
  PipePageFinish(d, pipeStart, testPressureNeedsChecking);
  // The installation page gives zero widths their recommended values.
  d.SetTrenchWidth(0.0);
  d.SetAlternateWidth(0.0);
  TInstallationPageStart installationStart;
  InstallationPageStart(d, installationStart);
  InstallationPageFinish(d, installationStart);
  return design;
}

int NominalDiameterFor(const TDesignData& templ, double insideDiameter) {
  for (const TPipeSize& size : PipeSizesFor(templ.JointType())) {
    if (size.OutsideDiameter - 2 * size.WallThickness >= (1.0 - DiameterTolerance) * insideDiameter) {
      return size.NominalDiameter;
    }
  }
  return 0;
}

TScheduleGround::TScheduleGround(const TNetworkFile& file, const std::string& surface)
    : FSurface(ChosenSurface(file, surface)) {
  if (FSurface != nullptr) FIndex = std::make_unique<TSurfaceIndex>(*FSurface);
}

TScheduleGround::~TScheduleGround() = default;

TSchedule ComputeSchedule(const TNetworkFile& file, const TDesign& templ, const std::string& surfaceName,
                          const std::string& network, TJobProgress* progress) {
  ReportProgress(progress, "Indexing the ground", -1.0);
  const TScheduleGround ground(file, surfaceName);
  return ComputeSchedule(file, ground, templ, network, progress);
}

TSchedule ComputeSchedule(const TNetworkFile& file, const TScheduleGround& ground, const TDesign& templ,
                          const std::string& network, TJobProgress* progress) {
  if (const std::string reason = CheckAnalysisInputs(templ); !reason.empty()) {
    throw std::invalid_argument("the template design cannot be analysed: " + reason);
  }
  if (!network.empty() && std::find(file.Networks.begin(), file.Networks.end(), network) == file.Networks.end()) {
    const std::size_t named = std::min<std::size_t>(file.Networks.size(), 10);
    const std::vector<std::string> first(file.Networks.begin(), file.Networks.begin() + static_cast<std::ptrdiff_t>(named));
    throw EScheduleChoice("the file holds no network named \"" + network + "\" (it holds \"" + JoinTexts(first, "\", \"") +
                          "\"" + (file.Networks.size() > named ? StrFormat(" and %zu more", file.Networks.size() - named) : "") +
                          ")");
  }
  const TSurface* surface = ground.Surface();
  const TSurfaceIndex* index = ground.Index();
  TSchedule schedule;
  schedule.Template = templ.Data().Name();
  schedule.Surface = surface != nullptr ? surface->Name : std::string();
  schedule.Notes = file.Notes;

  std::vector<const TNetworkPipe*> pipes;
  for (const TNetworkPipe& pipe : file.Pipes) {
    if (network.empty() || pipe.Network == network) pipes.push_back(&pipe);
  }
  // The ground is looked up every metre along the pipes, further apart where
  // the pipes of a file are so long in all that more would cost without bound.
  double spacing = SampleSpacing;
  if (index != nullptr) {
    double total = 0.0;
    for (const TNetworkPipe* pipe : pipes) {
      const double plan = PlanLengthOf(*pipe);
      if (pipe->NotScheduled.empty() && !std::isfinite(pipe->GivenLength) && plan <= LongestPipe) total += plan;
    }
    if (total / SampleSpacing > static_cast<double>(MostSamples)) {
      spacing = total / static_cast<double>(MostSamples);
      schedule.Notes.push_back(StrFormat("The pipes are %s km long in all: the ground was looked up every %s m along them.",
                                         ScheduleMetres(total / 1000.0, 0).c_str(), ScheduleMetres(spacing, 1).c_str()));
    }
  }
  // Each pipe's own heights (mm): its end covers, least and greatest.
  std::vector<std::array<int, 4>> exacts(pipes.size());
  std::vector<bool> toAnalyse(pipes.size(), false);
  std::map<int, std::vector<int>> heightsOfSize;  // by nominal diameter
  for (std::size_t i = 0; i < pipes.size(); ++i) {
    ReportProgress(progress, "Finding the covers", static_cast<double>(i) / pipes.size());
    const TNetworkPipe& pipe = *pipes[i];
    TScheduleRow& row = schedule.Rows.emplace_back();
    row.Network = pipe.Network;
    row.Name = pipe.Name;
    row.From = pipe.From;
    row.To = pipe.To;
    row.Material = pipe.Material;
    row.Notes = pipe.Notes;
    if (std::isfinite(pipe.InsideDiameter)) row.InsideDiameter = pipe.InsideDiameter * 1000.0;
    if (!pipe.NotScheduled.empty()) {
      row.NotScheduled = pipe.NotScheduled;
      continue;
    }
    // Only concrete pipes: the program vouches for no other.
    switch (ClassifyPipeMaterial(pipe.Material)) {
      case EPipeMaterial::Other:
        row.NotScheduled = "its material, \"" + pipe.Material + "\", is not concrete: only concrete pipes are scheduled";
        continue;
      case EPipeMaterial::Unknown:
        row.Notes.push_back("material \"" + pipe.Material + "\" not known as concrete or another: scheduled as concrete");
        break;
      default:
        break;
    }
    row.NominalDiameter = NominalDiameterFor(templ.Data(), row.InsideDiameter);
    if (row.NominalDiameter == 0) {
      const auto sizes = PipeSizesFor(templ.Data().JointType());
      row.NotScheduled = StrFormat("its inside diameter of %.0f mm is larger than any size of the pipe tables (DN %d at most)",
                                   row.InsideDiameter, sizes.empty() ? 0 : sizes.back().NominalDiameter);
      continue;
    }
    if (std::fabs(row.NominalDiameter - row.InsideDiameter) > DiameterTolerance * row.InsideDiameter) {
      const TPipeSize* chosen = FindPipeSize(templ.Data().JointType(), row.NominalDiameter);
      row.Notes.push_back(StrFormat("inside diameter %.0f mm scheduled as DN %d, the smallest size whose inside diameter "
                                    "(%d mm) is not below it",
                                    row.InsideDiameter, row.NominalDiameter,
                                    chosen->OutsideDiameter - 2 * chosen->WallThickness));
    }
    const TPipeSize* size = FindPipeSize(templ.Data().JointType(), row.NominalDiameter);
    const double wall = std::isfinite(pipe.WallThickness) ? pipe.WallThickness
                                                          : (size != nullptr ? size->WallThickness / 1000.0 : 0.0);
    std::vector<int>& needed = heightsOfSize[row.NominalDiameter];  // (its minimum cover is wanted even without one)
    if (!FindCovers(pipe, wall, index, schedule.Surface, spacing, row)) continue;
    row.LeastCover = row.GreatestCover = row.Covers.front().second;
    for (const auto& [at, cover] : row.Covers) {
      row.LeastCover = std::min(row.LeastCover, cover);
      row.GreatestCover = std::max(row.GreatestCover, cover);
    }
    // (Compared in metres: a cover from a placeholder level can be anything.)
    if (!std::isfinite(row.LeastCover) || !std::isfinite(row.GreatestCover) || row.LeastCover < LeastCover) {
      row.NotScheduled = StrFormat("a cover of %s m: the ground or invert levels are not plausible",
                                   FileFigureText(row.LeastCover, 2).c_str());
      continue;
    }
    if (row.GreatestCover * 1000.0 > MostCover + 0.5) {
      row.NotScheduled = StrFormat("a cover of %s m is beyond the 50 m of fill the program analyses",
                                   ScheduleMetres(row.GreatestCover).c_str());
      continue;
    }
    exacts[i] = {CoverMillimetres(row.Covers.front().second), CoverMillimetres(row.Covers.back().second),
                 CoverMillimetres(row.LeastCover), CoverMillimetres(row.GreatestCover)};
    toAnalyse[i] = true;
    needed.insert(needed.end(), exacts[i].begin(), exacts[i].end());
  }

  // The class against the height of fill, once per nominal diameter.
  const TFillTableColumn column = TemplateColumn(templ.Data());
  std::map<int, std::unique_ptr<TClassCurve>> curves;
  std::map<int, TDesign> designs;
  std::map<int, double> minimumCover;
  std::size_t sizesDone = 0;
  for (auto& [diameter, needed] : heightsOfSize) {
    const double fraction = static_cast<double>(sizesDone++) / heightsOfSize.size();
    ReportProgress(progress, "Finding the classes", fraction);
    const TDesign& design = designs.emplace(diameter, ScheduleDesignFor(templ, diameter)).first->second;
    curves.emplace(diameter, std::make_unique<TClassCurve>(design, column, std::move(needed), progress, fraction));
    minimumCover[diameter] = MinimumHeightOfFillFor(design.Data());
  }

  for (std::size_t i = 0; i < schedule.Rows.size(); ++i) {
    TScheduleRow& row = schedule.Rows[i];
    if (!toAnalyse[i]) continue;
    const TClassCurve& curve = *curves.at(row.NominalDiameter);
    const int least = exacts[i][2], greatest = exacts[i][3];
    bool below = false;
    const TFillTableCell* governing = nullptr;
    int governingHeight = 0;
    // (In rising order of cover: of equal results the deepest governs.)
    const auto consider = [&](int h, const TFillTableCell& cell) {
      if (governing == nullptr || !Governs(*governing, cell)) {
        governing = &cell;
        governingHeight = h;
      }
    };
    // No height of fill at all: below what any installation allows.
    if (least <= 0) {
      below = true;
      AddToBands(row.Bands, least, TCoverBand{0.0, 0.0, 0, false, true});
      AddToBands(row.Bands, std::min(greatest, 0), TCoverBand{0.0, 0.0, 0, false, true});
    }
    if (greatest > 0) {
      curve.ForEachRun(std::max(least, 1), greatest, [&](std::size_t first, std::size_t last) {
        if (!row.NotScheduled.empty()) return;
        const TFillTableCell& cell = curve.Cell(first);
        if (cell.State == TFillTableCell::TState::NotAllowed) {
          below = true;
          AddToBands(row.Bands, curve.Height(first), TCoverBand{0.0, 0.0, 0, false, true});
          AddToBands(row.Bands, curve.Height(last), TCoverBand{0.0, 0.0, 0, false, true});
        } else if (cell.State == TFillTableCell::TState::Failed) {
          row.NotScheduled =
              StrFormat("the analysis failed at a cover of %.3f m: ", curve.Height(first) / 1000.0) + cell.Message;
        } else {
          const TCoverBand band{0.0, 0.0, cell.PipeLoadClass, cell.Exceeds, false};
          AddToBands(row.Bands, curve.Height(first), band);
          AddToBands(row.Bands, curve.Height(last), band);
          if (cell.BelowRecommendedFill && std::find(row.Notes.begin(), row.Notes.end(), cell.Warning) == row.Notes.end()) {
            row.Notes.push_back(cell.Warning);
          }
          const std::size_t k = curve.Governing(first, last);
          consider(curve.Height(k), curve.Cell(k));
        }
      });
    }
    if (below) {
      row.BelowMinimumCover = true;
      row.MinimumCover = minimumCover.at(row.NominalDiameter);
      row.Notes.push_back(StrFormat("cover below the least the installation allows (%.3f m)", row.MinimumCover));
    }
    if (!row.NotScheduled.empty()) continue;
    if (governing == nullptr) {
      row.NotScheduled = "every cover is below the least the installation allows";
      continue;
    }
    // The steps of cover about the governing one, between the samples on
    // either side: one worse governs in its place, and so does a deeper one
    // as bad (the test load can waver by a tenth of a kN/m from one step to
    // the next).
    curve.ForEachStepAround(governingHeight, least, greatest, [&](int h, const TFillTableCell& cell) {
      if (cell.State != TFillTableCell::TState::Class) return;
      if (Governs(cell, *governing) || (!Governs(*governing, cell) && h > governingHeight)) {
        governing = &cell;
        governingHeight = h;
      }
    });
    row.HasClass = true;
    row.PipeLoadClass = governing->PipeLoadClass;
    row.Exceeds = governing->Exceeds;
    row.GoverningCover = governingHeight / 1000.0;
    row.Tc = governing->Tc;
    row.Controlling = governing->Controlling;
    if (!governing->Message.empty()) row.Notes.push_back(governing->Message);
  }
  ReportProgress(progress, "Finding the classes", 1.0);

  std::map<std::pair<int, int>, TScheduleTotal> totals;
  for (const TScheduleRow& row : schedule.Rows) {
    if (ScheduleRowHasNoClass(row)) continue;
    const int pipeClass = PipeClassOfCode(row.PipeLoadClass);
    TScheduleTotal& total = totals[{row.NominalDiameter, pipeClass}];
    total.NominalDiameter = row.NominalDiameter;
    total.PipeClass = pipeClass;
    ++total.Pipes;
    total.PlanLength += row.PlanLength;
    total.LaidLength += row.LaidLength;
  }
  for (const auto& [key, total] : totals) schedule.Totals.push_back(total);
  return schedule;
}

namespace {

// A new design shows no results: the template's do not hold for it. What the
// analysis writes is as a design never analysed has it; the inputs stay.
void ClearAnalysisResults(TDesign& design) {
  design.ClearEarthLoads();
  design.ClearLiveLoads();
  design.ClearLoadCases();
  for (int zone = 1; zone <= 6; ++zone) design.Quantities(zone).Clear();
  for (std::size_t i = 0; i < design.NumConstructionVehicles(); ++i) design.ConstructionVehicle(i).ClearFillRanges();
  TDesignData& d = design.Data();
  const TDesignData never;
  d.SetEffectiveHeightOfFill(never.EffectiveHeightOfFill());
  d.SetInternalWater(never.InternalWater());
  d.SetUniformSurcharge(never.UniformSurcharge());
  d.SetTrenchControlling(never.TrenchControlling());
  d.SetWorstLoadCase(never.WorstLoadCase());
  d.SetControllingLoads(never.ControllingLoads());
  d.SetMinimumTestLoad(never.MinimumTestLoad());
  d.SetPipeLoadClass(never.PipeLoadClass());
  d.SetTestCrackLoad(never.TestCrackLoad());
  d.SetOverStress(never.OverStress());
  d.SetReserveCapacity(never.ReserveCapacity());
  d.SetExcavationVolume(never.ExcavationVolume());
  d.SetGroutVolume(never.GroutVolume());
}

}  // namespace

TDesign ScheduleRowDesign(const TDesign& templ, const TScheduleRow& row, const std::string& name) {
  if (!row.HasClass) {
    throw std::invalid_argument("the pipe \"" + row.Name + "\" has no class to design for: " +
                                (row.NotScheduled.empty() ? std::string("it was not scheduled") : row.NotScheduled));
  }
  TDesign design = ScheduleDesignFor(templ, row.NominalDiameter);
  TDesignData& d = design.Data();
  InstallationPageFillDepthChanged(d, FillDepthForHeight(d, row.GoverningCover));
  d.SetName(name);
  // Not checked: the design dialog analyses it before it can be printed.
  d.SetStatus(DesignStatus::New);
  ClearAnalysisResults(design);
  return design;
}

std::string ScheduleMetres(double metres, int decimals) {
  return std::isfinite(metres) ? FileFigureText(metres, decimals) : "";
}

bool ScheduleNeedsAttention(const TSchedule& schedule) {
  return std::any_of(schedule.Rows.begin(), schedule.Rows.end(),
                     [](const TScheduleRow& row) { return ScheduleRowHasNoClass(row) || row.BelowMinimumCover; });
}

bool ScheduleHasFailures(const TSchedule& schedule) {
  return std::any_of(schedule.Rows.begin(), schedule.Rows.end(),
                     ScheduleRowHasNoClass);
}

std::string ScheduleClassText(const TScheduleRow& row) {
  if (!row.HasClass) return "not scheduled";
  if (row.Exceeds) return "> 10";
  return StrFormat("%d", PipeClassOfCode(row.PipeLoadClass));
}

std::string ScheduleText(const TSchedule& schedule) {
  std::string text = "Pipe class schedule with the loads and support of \"" + schedule.Template + "\"" +
                     (schedule.Surface.empty() ? "" : ", ground from the surface \"" + schedule.Surface + "\"") + "\n";
  for (const std::string& note : schedule.Notes) text += note + "\n";
  // Names are padded by the characters shown, not by their bytes.
  const auto pad = [](const std::string& name, std::size_t width) {
    const std::size_t shown = Utf8Length(name);
    return shown >= width ? name : name + std::string(width - shown, ' ');
  };
  text += StrFormat("\n%-16s %-21s %6s %6s %8s %15s %8s %6s %8s  %s\n", "Pipe", "From - to", "ID", "DN", "Plan (m)",
                    "Cover (m)", "Governs", "Class", "Tc", "Controlling load case / notes");
  // With pipes of several networks, each name with its network's.
  const bool networks = ScheduleHasSeveralNetworks(schedule);
  for (const TScheduleRow& row : schedule.Rows) {
    const std::string name = networks ? row.Network + ": " + row.Name : row.Name;
    const std::string ends = row.From + " - " + row.To;
    const std::string id = std::isfinite(row.InsideDiameter) ? StrFormat("%.0f", row.InsideDiameter) : "";
    const std::string dn = row.NominalDiameter > 0 ? StrFormat("%d", row.NominalDiameter) : "";
    const std::string range = std::isfinite(row.LeastCover) ? ScheduleMetres(row.LeastCover) + " to " + ScheduleMetres(row.GreatestCover) : "";
    std::vector<std::string> notes;
    if (row.HasClass) notes.push_back(row.Controlling);
    if (!row.NotScheduled.empty()) notes.push_back(row.NotScheduled);
    if (row.Exceeds) notes.push_back("no class carries it");
    notes.insert(notes.end(), row.Notes.begin(), row.Notes.end());
    text += StrFormat("%s %s %6s %6s %8s %15s %8s %6s %8s  %s\n", pad(name, 16).c_str(), pad(ends, 21).c_str(), id.c_str(),
                      dn.c_str(), ScheduleMetres(row.PlanLength).c_str(), range.c_str(),
                      row.HasClass ? ScheduleMetres(row.GoverningCover, 3).c_str() : "", row.HasClass ? ScheduleClassText(row).c_str() : "-",
                      row.HasClass ? StrFormat("%.1f", row.Tc).c_str() : "", JoinTexts(notes, "; ").c_str());
  }
  text += "\nLength of pipe by nominal diameter and class\n";
  text += StrFormat("%6s %6s %6s %12s %12s\n", "DN", "Class", "Pipes", "Plan (m)", "Laid (m)");
  for (const TScheduleTotal& total : schedule.Totals) {
    text += StrFormat("%6d %6d %6d %12.2f %12.2f\n", total.NominalDiameter, total.PipeClass, total.Pipes,
                      total.PlanLength, total.LaidLength);
  }
  const auto failing = std::count_if(schedule.Rows.begin(), schedule.Rows.end(),
                                     ScheduleRowHasNoClass);
  if (failing > 0) text += StrFormat("\n%lld of %zu pipes have no class: see their notes.\n", static_cast<long long>(failing), schedule.Rows.size());
  return text;
}

std::string ScheduleCsv(const TSchedule& schedule) {
  std::string csv =
      "network,pipe,from,to,material,inside diameter (mm),nominal diameter (mm),plan length (m),laid length (m),"
      "ground,least cover (m),greatest cover (m),governing cover (m),class,test load Tc (kN/m),controlling load case,"
      "below minimum cover,minimum cover (m),not scheduled,notes\n";
  for (const TScheduleRow& row : schedule.Rows) {
    const std::vector<std::string> fields = {
        row.Network, row.Name, row.From, row.To, row.Material,
        std::isfinite(row.InsideDiameter) ? StrFormat("%.0f", row.InsideDiameter) : "",
        row.NominalDiameter > 0 ? StrFormat("%d", row.NominalDiameter) : "",
        ScheduleMetres(row.PlanLength, 3), ScheduleMetres(row.LaidLength, 3), row.Ground, ScheduleMetres(row.LeastCover, 3),
        ScheduleMetres(row.GreatestCover, 3), row.HasClass ? ScheduleMetres(row.GoverningCover, 3) : "",
        row.HasClass ? ScheduleClassText(row) : "", row.HasClass ? StrFormat("%.1f", row.Tc) : "", row.Controlling,
        row.BelowMinimumCover ? "yes" : "no", row.BelowMinimumCover ? ScheduleMetres(row.MinimumCover, 3) : "",
        row.NotScheduled, JoinTexts(row.Notes, "; ")};
    for (std::size_t i = 0; i < fields.size(); ++i) csv += (i == 0 ? "" : ",") + CsvField(fields[i]);
    csv += "\n";
  }
  csv += "\nnominal diameter (mm),class,pipes,plan length (m),laid length (m)\n";
  for (const TScheduleTotal& total : schedule.Totals) {
    csv += StrFormat("%d,%d,%d,%.3f,%.3f\n", total.NominalDiameter, total.PipeClass, total.Pipes, total.PlanLength,
                     total.LaidLength);
  }
  return csv;
}

TJson ScheduleJson(const TSchedule& schedule) {
  const auto number = [](double v) { return std::isfinite(v) ? TJson(v) : TJson(nullptr); };
  TJson pipes = TJson::array();
  for (const TScheduleRow& row : schedule.Rows) {
    TJson covers = TJson::array();
    for (const auto& [at, cover] : row.Covers) covers.push_back({{"Distance", at}, {"Cover", cover}});
    pipes.push_back({{"Network", row.Network},
                     {"Name", row.Name},
                     {"From", row.From},
                     {"To", row.To},
                     {"Material", row.Material},
                     {"InsideDiameter", number(row.InsideDiameter)},
                     {"NominalDiameter", row.NominalDiameter},
                     {"PlanLength", number(row.PlanLength)},
                     {"LaidLength", number(row.LaidLength)},
                     {"Ground", row.Ground},
                     {"LeastCover", number(row.LeastCover)},
                     {"GreatestCover", number(row.GreatestCover)},
                     {"Covers", covers},
                     {"Class", row.HasClass && !row.Exceeds ? TJson(PipeClassOfCode(row.PipeLoadClass)) : TJson(nullptr)},
                     {"NoClassCarriesIt", row.Exceeds},
                     {"GoverningCover", row.HasClass ? number(row.GoverningCover) : TJson(nullptr)},
                     {"Tc", row.HasClass ? TJson(row.Tc) : TJson(nullptr)},
                     {"Controlling", row.Controlling},
                     {"BelowMinimumCover", row.BelowMinimumCover},
                     {"MinimumCover", row.BelowMinimumCover ? number(row.MinimumCover) : TJson(nullptr)},
                     {"NotScheduled", row.NotScheduled},
                     {"Notes", row.Notes}});
  }
  TJson totals = TJson::array();
  for (const TScheduleTotal& total : schedule.Totals) {
    totals.push_back({{"NominalDiameter", total.NominalDiameter},
                      {"Class", total.PipeClass},
                      {"Pipes", total.Pipes},
                      {"PlanLength", total.PlanLength},
                      {"LaidLength", total.LaidLength}});
  }
  return {{"Template", schedule.Template},
          {"Surface", schedule.Surface},
          {"Notes", schedule.Notes},
          {"Pipes", pipes},
          {"Totals", totals}};
}

std::string ScheduleRemarks(const TScheduleRow& row, bool withControlling) {
  std::vector<std::string> remarks;
  if (withControlling && row.HasClass && !row.Controlling.empty()) remarks.push_back(row.Controlling);
  if (row.Exceeds) remarks.push_back("no class carries it");
  if (!row.NotScheduled.empty()) remarks.push_back("not scheduled: " + row.NotScheduled);
  remarks.insert(remarks.end(), row.Notes.begin(), row.Notes.end());
  return JoinTexts(remarks, "; ");
}

TSheetTable ScheduleSheetTable(const TSchedule& schedule) {
  TSheetTable table;
  table.Headings = {"Pipe", "From", "To", "ID (mm)", "DN", "Plan (m)", "Cover (m)", "Governs (m)", "Class",
                    "Tc (kN/m)", "Controlling load case and notes"};
  table.Edges = {0.0, 0.09, 0.165, 0.24, 0.29, 0.33, 0.385, 0.47, 0.545, 0.585, 0.65, 1.0};
  const bool networks = ScheduleHasSeveralNetworks(schedule);
  using C = EScheduleColumn;
  for (const TScheduleRow& row : schedule.Rows) {
    TSheetTable::TRow& r = table.Rows.emplace_back();
    for (const C column : {C::Pipe, C::From, C::To, C::InsideDiameter, C::NominalDiameter, C::PlanLength, C::Cover,
                           C::GoverningCover, C::Class, C::Tc}) {
      r.Cells.push_back(ScheduleCellText(row, column, networks));
    }
    r.Cells.push_back(ScheduleRemarks(row, true));
    r.Highlighted = ScheduleRowHasNoClass(row) || row.BelowMinimumCover;
  }
  return table;
}

TSheetTable ScheduleTotalsSheetTable(const TSchedule& schedule) {
  TSheetTable table;
  table.Headings = {"DN", "Class", "Pipes", "Plan length (m)", "Laid length (m)"};
  table.Edges = {0.0, 0.08, 0.16, 0.24, 0.36, 0.48};
  for (const TScheduleTotal& total : schedule.Totals) {
    table.Rows.push_back({{StrFormat("%d", total.NominalDiameter), StrFormat("%d", total.PipeClass),
                           StrFormat("%d", total.Pipes), StrFormat("%.2f", total.PlanLength),
                           StrFormat("%.2f", total.LaidLength)},
                          false});
  }
  return table;
}

namespace {

// The texts of one field of the rows, each once, in the order of the rows; empty ones left out.
std::vector<std::string> DistinctTexts(const TSchedule& schedule, std::string TScheduleRow::*field) {
  std::vector<std::string> texts;
  std::unordered_set<std::string_view> seen;
  for (const TScheduleRow& row : schedule.Rows) {
    const std::string& text = row.*field;
    if (!text.empty() && seen.insert(text).second) texts.push_back(text);
  }
  return texts;
}

}  // namespace

std::string ScheduleSheetTitle(const TSchedule& schedule) {
  const std::vector<std::string> networks = DistinctTexts(schedule, &TScheduleRow::Network);
  std::string title = networks.size() > 1 ? "Networks " : "Network ";
  title = networks.empty() ? std::string("Pipe network") : title + JoinTexts(networks, ", ");
  return title + StrFormat(": %zu pipes", schedule.Rows.size());
}

std::vector<std::string> ScheduleSheetLines(const TSchedule& schedule) {
  std::vector<std::string> grounds = DistinctTexts(schedule, &TScheduleRow::Ground);
  if (grounds.empty() && !schedule.Surface.empty()) grounds.push_back("surface \"" + schedule.Surface + "\"");
  std::vector<std::string> lines = {"Loads and support of the design \"" + schedule.Template + "\"; ground: " +
                                    (grounds.empty() ? std::string("none") : JoinTexts(grounds, ", ")) +
                                    "; class: the highest the in-service loads need over each pipe's covers"};
  lines.insert(lines.end(), schedule.Notes.begin(), schedule.Notes.end());
  return lines;
}

}  // namespace tovrane
