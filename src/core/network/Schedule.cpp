#include "network/Schedule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "calc/Analysis.h"
#include "calc/AnalysisInputs.h"
#include "calc/ConstructionGraph.h"
#include "model/DesignTypes.h"
#include "network/PipeMaterial.h"
#include "network/ScheduleTable.h"
#include "network/ScheduleTrace.h"
#include "network/Surface.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"
#include "sheets/FillHeightTable.h"
#include "sheets/ResultTexts.h"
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

// A figure in metres as the schedule gives covers and lengths: to the millimetre.
double ToMillimetre(double metres) { return std::round(metres * 1000.0) / 1000.0; }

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

double TrenchWidthBeyondRecommended(const TDesignData& templ) {
  return std::max(0.0, std::round((templ.TrenchWidth() - RecommendedTrenchWidthFor(templ)) * 1000.0) / 1000.0);
}

TDesign ScheduleDesignFor(const TDesign& templ, int nominalDiameter) {
  TDesign design = templ;
  TDesignData& d = design.Data();
  TPipePageStart pipeStart;
  PipePageStart(d, pipeStart);
  PipePageNominalDiameterChanged(d, nominalDiameter);
  if (d.MultipleBarrels()) PipePageMultipleBarrelsChanged(d, false);
  bool testPressureNeedsChecking = false;
  PipePageFinish(d, pipeStart, testPressureNeedsChecking);
  // The trench recommended for the size, with as much more as the engineer
  // gave the template's over the width recommended for its own (a wider
  // trench carries more load); a jacked pipe's recommended bore. The
  // installation page gives zero widths their recommended values, and a
  // width beyond its range the recommended.
  const bool jacked = d.InstallationCondition() == ConditionCode::JackingPipe;
  d.SetTrenchWidth(jacked ? 0.0 : RecommendedTrenchWidthFor(d) + TrenchWidthBeyondRecommended(templ.Data()));
  d.SetAlternateWidth(0.0);
  TInstallationPageStart installationStart;
  InstallationPageStart(d, installationStart);
  InstallationPageFinish(d, installationStart);
  return design;
}

bool NotASmallerBore(const TPipeSize& size, double insideDiameter) {
  return size.OutsideDiameter - 2 * size.WallThickness >= (1.0 - DiameterTolerance) * insideDiameter;
}

int NominalDiameterFor(const TDesignData& templ, double insideDiameter) {
  for (const TPipeSize& size : PipeSizesFor(templ.JointType())) {
    if (NotASmallerBore(size, insideDiameter)) return size.NominalDiameter;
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

namespace {

// A pipe's row with one template, before its class is found: its covers and
// the heights (mm) of its ends, least and greatest cover.
struct TTrial {
  TScheduleRow Row;
  const TDesign* Template = nullptr;
  std::array<int, 4> Exacts{};
  bool ToAnalyse = false;
};

// The row of a pipe with a template: its material and size (as the engineer
// chose them, else as read), its covers and what to order. False, with the
// reason in the row, when it cannot be analysed.
bool PrepareTrial(const TNetworkPipe& pipe, const TPipeChoice* choice, const TSurfaceIndex* index,
                  const std::string& surfaceName, double spacing, TTrial& trial) {
  TScheduleRow& row = trial.Row;
  const TDesignData& templ = trial.Template->Data();
  row.Template = templ.Name();
  row.Network = pipe.Network;
  row.Name = pipe.Name;
  row.From = pipe.From;
  row.To = pipe.To;
  row.Material = pipe.Material;
  row.LevelRead = pipe.LevelRead;
  row.Notes = pipe.Notes;
  if (std::isfinite(pipe.InsideDiameter)) row.InsideDiameter = pipe.InsideDiameter * 1000.0;
  row.Levels.StartInvert = pipe.StartInvert;
  row.Levels.EndInvert = pipe.EndInvert;
  row.Levels.StartRim = pipe.StartRim;
  row.Levels.EndRim = pipe.EndRim;
  if (!std::isfinite(pipe.GivenLength)) row.Levels.PlanLength = PlanLengthOf(pipe);
  if (!pipe.NotScheduled.empty()) {
    row.NotScheduled = pipe.NotScheduled;
    return false;
  }
  // Only concrete pipes: the program vouches for no other, unless the
  // engineer says the pipe is concrete.
  const EMaterialChoice material = choice != nullptr ? choice->Material : EMaterialChoice::AsRead;
  if (material == EMaterialChoice::Skip) {
    row.NotScheduled = "left out by the engineer's choice";
    return false;
  }
  if (material == EMaterialChoice::Concrete) {
    if (ClassifyPipeMaterial(pipe.Material) != EPipeMaterial::Concrete &&
        ClassifyPipeMaterial(pipe.Material) != EPipeMaterial::NoneGiven) {
      row.Notes.push_back("material \"" + pipe.Material + "\" scheduled as concrete by the engineer's choice");
    }
  } else {
    switch (ClassifyPipeMaterial(pipe.Material)) {
      case EPipeMaterial::Other:
        row.NotScheduled = "its material, \"" + pipe.Material + "\", is not concrete: only concrete pipes are scheduled";
        return false;
      case EPipeMaterial::Unknown:
        row.Notes.push_back("material \"" + pipe.Material + "\" not known as concrete or another: scheduled as concrete");
        break;
      default:
        break;
    }
  }
  const auto sizes = PipeSizesFor(templ.JointType());
  if (choice != nullptr && choice->NominalDiameter > 0) {
    const TPipeSize* chosen = FindPipeSize(templ.JointType(), choice->NominalDiameter);
    if (chosen == nullptr) {
      row.NotScheduled = StrFormat("DN %d, chosen for it, is not a size of the pipe tables for the template's joints",
                                   choice->NominalDiameter);
      return false;
    }
    row.NominalDiameter = choice->NominalDiameter;
    const int bore = chosen->OutsideDiameter - 2 * chosen->WallThickness;
    row.Notes.push_back(
        StrFormat("DN %d by the engineer's choice", row.NominalDiameter) +
        (std::isfinite(row.InsideDiameter) && !NotASmallerBore(*chosen, row.InsideDiameter)
             ? StrFormat(": its inside diameter (%d mm) is below the designed %.0f mm", bore, row.InsideDiameter)
             : std::string()));
  } else {
    row.NominalDiameter = NominalDiameterFor(templ, row.InsideDiameter);
    if (row.NominalDiameter == 0) {
      row.NotScheduled = StrFormat("its inside diameter of %.0f mm is larger than any size of the pipe tables (DN %d at most)",
                                   row.InsideDiameter, sizes.empty() ? 0 : sizes.back().NominalDiameter);
      return false;
    }
    if (std::fabs(row.NominalDiameter - row.InsideDiameter) > DiameterTolerance * row.InsideDiameter) {
      const TPipeSize* chosen = FindPipeSize(templ.JointType(), row.NominalDiameter);
      row.Notes.push_back(StrFormat("inside diameter %.0f mm scheduled as DN %d, the smallest size whose inside diameter "
                                    "(%d mm) is not below it",
                                    row.InsideDiameter, row.NominalDiameter,
                                    chosen->OutsideDiameter - 2 * chosen->WallThickness));
    }
  }
  const TPipeSize* size = FindPipeSize(templ.JointType(), row.NominalDiameter);
  // The file's wall belongs to the pipe it designed: a size chosen instead has the tables' wall.
  const bool ownSize = choice == nullptr || choice->NominalDiameter == 0;
  const double wall = ownSize && std::isfinite(pipe.WallThickness) ? pipe.WallThickness
                                                                   : (size != nullptr ? size->WallThickness / 1000.0 : 0.0);
  if (!FindCovers(pipe, wall, index, surfaceName, spacing, row)) return false;
  row.Levels.Wall = wall;
  row.LeastCover = row.GreatestCover = row.Covers.front().second;
  for (const auto& [at, cover] : row.Covers) {
    row.LeastCover = std::min(row.LeastCover, cover);
    row.GreatestCover = std::max(row.GreatestCover, cover);
  }
  // (Compared in metres: a cover from a placeholder level can be anything.)
  if (!std::isfinite(row.LeastCover) || !std::isfinite(row.GreatestCover) || row.LeastCover < LeastCover) {
    row.NotScheduled = StrFormat("a cover of %s m: the ground or invert levels are not plausible",
                                 FileFigureText(row.LeastCover, 2).c_str());
    return false;
  }
  if (row.GreatestCover * 1000.0 > MostCover + 0.5) {
    row.NotScheduled = StrFormat("a cover of %s m is beyond the 50 m of fill the program analyses",
                                 ScheduleMetres(row.GreatestCover).c_str());
    return false;
  }
  trial.Exacts = {CoverMillimetres(row.Covers.front().second), CoverMillimetres(row.Covers.back().second),
                  CoverMillimetres(row.LeastCover), CoverMillimetres(row.GreatestCover)};
  return true;
}

// The class of a row from the class curve of its template and size.
void FindClass(TScheduleRow& row, const TClassCurve& curve, const std::array<int, 4>& exacts, double minimumCover) {
  const int least = exacts[2], greatest = exacts[3];
  bool below = false;
  std::vector<std::string> warnings;  // below the recommended height of fill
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
          warnings.push_back(cell.Warning);
        }
        const std::size_t k = curve.Governing(first, last);
        consider(curve.Height(k), curve.Cell(k));
      }
    });
  }
  if (below) {
    row.BelowMinimumCover = true;
    row.MinimumCover = minimumCover;
    // One note of the shallow cover: below what is allowed says more than
    // below what is recommended, and a pipe with no cover allowed says it once.
    std::erase_if(row.Notes, [&](const std::string& note) { return std::find(warnings.begin(), warnings.end(), note) != warnings.end(); });
    if (governing == nullptr && row.NotScheduled.empty()) {
      row.NotScheduled = StrFormat("every cover is below the least the installation allows (%.3f m)", row.MinimumCover);
      return;
    }
    row.Notes.push_back(StrFormat("cover below the least the installation allows (%.3f m)", row.MinimumCover));
  }
  if (!row.NotScheduled.empty()) return;
  if (governing == nullptr) {
    row.NotScheduled = "every cover is below the least the installation allows";
    return;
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

// Whether the trial a needs more of the pipe than b: no result at all (it
// cannot be vouched for), then no class that carries it, then the higher
// class and test load.
bool NeedsMore(const TScheduleRow& a, const TScheduleRow& b) {
  const auto rank = [](const TScheduleRow& r) { return !r.HasClass ? 100 : r.Exceeds ? 99 : r.PipeLoadClass; };
  if (rank(a) != rank(b)) return rank(a) > rank(b);
  return a.HasClass && a.Tc > b.Tc;
}

// The laid length to order between the end structures' inside faces, and the
// units of the laying length that cover it.
void FindOrder(const TNetworkPipe& pipe, double layingLength, TScheduleRow& row) {
  if (!std::isfinite(row.LaidLength) || !std::isfinite(row.PlanLength)) return;
  double plan = row.PlanLength;
  if (!std::isfinite(pipe.GivenLength)) {
    std::vector<std::string> centres;
    for (const auto& [inside, name] : {std::pair{pipe.StartInside, &pipe.From}, std::pair{pipe.EndInside, &pipe.To}}) {
      if (std::isfinite(inside)) {
        plan -= inside;
      } else {
        centres.push_back("\"" + *name + "\"");
      }
    }
    if (plan <= 0.0) {
      // Faces that meet or pass each other: no length between them to order.
      plan = row.PlanLength;
      row.OrderFromCentres = true;
      row.Notes.push_back("its end structures' inside faces meet or overlap: the order length is taken between centres");
    } else if (!centres.empty()) {
      row.OrderFromCentres = true;
      row.Notes.push_back("order length from the centre of " + JoinTexts(centres, " and ") +
                          " (no size of the structure given)");
    }
  }
  row.OrderLength = row.PlanLength > 0.0 ? row.LaidLength * plan / row.PlanLength : 0.0;
  row.Units = static_cast<int>(std::ceil(row.OrderLength / layingLength - 1e-6));
}

// What the levels suggest is wrong with a pipe.
void CheckLevels(const TNetworkPipe& pipe, TScheduleRow& row) {
  constexpr double RimTolerance = 0.3;  // m between a rim and the surface at it
  constexpr double ShortestPipe = 0.5, LongestUsual = 200.0;
  constexpr double DeepestUsual = 20.0;  // m of cover
  if (row.Ground.rfind("surface", 0) == 0 && row.GroundLevels.size() >= 2) {
    for (const auto& [rim, ground, name] : {std::tuple{pipe.StartRim, row.GroundLevels.front(), &pipe.From},
                                            std::tuple{pipe.EndRim, row.GroundLevels.back(), &pipe.To}}) {
      if (std::isfinite(rim) && std::fabs(ground - rim) > RimTolerance) {
        row.LevelChecks.push_back(StrFormat("the surface is %.2f m %s the rim of \"%s\" (%.3f against %.3f m)",
                                            std::fabs(ground - rim), ground > rim ? "above" : "below", name->c_str(),
                                            ground, rim));
      }
    }
  }
  if (std::isfinite(pipe.StartInvert) && std::isfinite(pipe.EndInvert) && pipe.EndInvert > pipe.StartInvert) {
    row.LevelChecks.push_back(StrFormat("its inverts rise %.3f m along its flow from \"%s\" to \"%s\"",
                                        pipe.EndInvert - pipe.StartInvert, pipe.From.c_str(), pipe.To.c_str()));
  }
  if (std::isfinite(row.PlanLength) && !std::isfinite(pipe.GivenLength)) {
    if (row.PlanLength < ShortestPipe) {
      row.LevelChecks.push_back(StrFormat("%.2f m between centres: shorter than %.1f m", row.PlanLength, ShortestPipe));
    } else if (row.PlanLength > LongestUsual) {
      row.LevelChecks.push_back(StrFormat("%.1f m between centres: longer than %.0f m", row.PlanLength, LongestUsual));
    }
  }
  if (std::isfinite(row.GreatestCover) && row.GreatestCover > DeepestUsual) {
    row.LevelChecks.push_back(StrFormat("a cover of %.2f m: over %.0f m (a surface of another datum or unit?)",
                                        row.GreatestCover, DeepestUsual));
  }
}

// The covers over which each construction vehicle of a template may cross
// a pipe of a size and class: the template at that size taken through the
// design dialog at the deepest governing cover of those pipes (where the
// class is theirs) and at their greatest cover (where the class the dialog
// selects is at most theirs: a weaker pipe, whose ranges lie within theirs),
// each run's fill ranges up to its height of fill, together. Never more than
// the pipes' class allows; up to the greatest cover of any of them.
std::vector<TVehicleCover> VehicleCovers(const TDesign& templ, int nominalDiameter, double governing, double greatest) {
  std::vector<TVehicleCover> covers;
  const std::vector<std::size_t> considered = ConsideredConstructionVehicles(templ);
  if (considered.empty()) return covers;
  for (const std::size_t i : considered) covers.emplace_back().Vehicle = templ.ConstructionVehicle(i).Id();
  for (const double cover : {governing, greatest}) {
    TDesign design = ScheduleDesignFor(templ, nominalDiameter);
    InstallationPageFillDepthChanged(design.Data(), FillDepthForHeight(design.Data(), cover));
    if (!AnalyseDesign(design).Ok) continue;
    for (std::size_t k = 0; k < considered.size(); ++k) {
      for (const TFillRange& range : design.ConstructionVehicle(considered[k]).FillRanges()) {
        covers[k].Ranges.emplace_back(range.Lower(), range.Upper());
      }
    }
  }
  // Ranges of the two runs that overlap or meet, as one.
  for (TVehicleCover& v : covers) {
    std::sort(v.Ranges.begin(), v.Ranges.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& range : v.Ranges) {
      if (!merged.empty() && range.first <= merged.back().second + 0.0005) {
        merged.back().second = std::max(merged.back().second, range.second);
      } else {
        merged.push_back(range);
      }
    }
    v.Ranges = std::move(merged);
  }
  return covers;
}

}  // namespace

TSchedule ComputeSchedule(const TNetworkFile& file, const TScheduleGround& ground, const TDesign& templ,
                          const std::string& network, TJobProgress* progress) {
  TScheduleSetup setup;
  setup.Network = network;
  return ComputeSchedule(file, ground, templ, {}, setup, progress);
}

TSchedule ComputeSchedule(const TNetworkFile& file, const TScheduleGround& ground, const TDesign& templ,
                          const std::vector<const TDesign*>& zoneTemplates, const TScheduleSetup& setup,
                          TJobProgress* progress) {
  if (zoneTemplates.size() != setup.Zones.size() ||
      std::find(zoneTemplates.begin(), zoneTemplates.end(), nullptr) != zoneTemplates.end()) {
    throw std::invalid_argument("each zone needs its template design");
  }
  if (!(setup.LayingLength >= LeastLayingLength && setup.LayingLength <= MostLayingLength)) {
    throw std::invalid_argument(StrFormat("a laying length of %s m is not a pipe unit's (%.1f to %.0f m)",
                                          FileFigureText(setup.LayingLength, 3).c_str(), LeastLayingLength,
                                          MostLayingLength));
  }
  for (const TDesign* design : zoneTemplates) {
    if (const std::string reason = CheckAnalysisInputs(*design); !reason.empty()) {
      throw std::invalid_argument("the template design \"" + design->Data().Name() + "\" cannot be analysed: " + reason);
    }
  }
  if (const std::string reason = CheckAnalysisInputs(templ); !reason.empty()) {
    throw std::invalid_argument("the template design cannot be analysed: " + reason);
  }
  const std::string& network = setup.Network;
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
  schedule.Network = network;
  schedule.LayingLength = setup.LayingLength;
  schedule.Zones = setup.Zones;
  schedule.Notes = file.Notes;
  schedule.Source = file.Source;
  // What the templates rest on: the default's, then each other zone's once.
  schedule.Templates.push_back(ScheduleTemplateInputs(templ));
  schedule.Templates.back().Default = true;
  {
    std::vector<const TDesign*> summarised = {&templ};
    for (std::size_t z = 0; z < setup.Zones.size(); ++z) {
      const auto found = std::find(summarised.begin(), summarised.end(), zoneTemplates[z]);
      if (found == summarised.end()) {
        summarised.push_back(zoneTemplates[z]);
        schedule.Templates.push_back(ScheduleTemplateInputs(*zoneTemplates[z]));
      }
      const auto at = static_cast<std::size_t>(std::find(summarised.begin(), summarised.end(), zoneTemplates[z]) - summarised.begin());
      schedule.Templates[at].Zones.push_back(setup.Zones[z].Name);
    }
  }
  const std::vector<std::vector<std::size_t>> claims = ZonesOfPipes(file, setup.Zones, schedule.Notes, progress);

  std::vector<std::size_t> pipes;  // indexes into the file's
  for (std::size_t i = 0; i < file.Pipes.size(); ++i) {
    if (network.empty() || file.Pipes[i].Network == network) pipes.push_back(i);
  }
  // The engineer's choice for each pipe (the last row that names it).
  std::vector<const TPipeChoice*> choices(file.Pipes.size(), nullptr);
  if (!setup.Choices.empty()) {
    std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < file.Pipes.size(); ++i) byName[file.Pipes[i].Name].push_back(i);
    std::vector<std::string> missing;
    std::size_t missed = 0;
    for (const TPipeChoice& choice : setup.Choices) {
      bool found = false;
      if (const auto it = byName.find(choice.Pipe.Name); it != byName.end()) {
        for (const std::size_t i : it->second) {
          if (PipeMatches(choice.Pipe, file.Pipes[i])) {
            choices[i] = &choice;
            found = true;
          }
        }
      }
      if (!found) {
        if (missing.size() < 10) missing.push_back(choice.Pipe.Name);
        ++missed;
      }
    }
    if (!missing.empty()) {
      schedule.Notes.push_back("A choice is made for " + std::string(missed == 1 ? "a pipe" : "pipes") +
                               " the file does not hold: \"" + JoinTexts(missing, "\", \"") + "\"" +
                               (missed > missing.size() ? StrFormat(" and %zu more", missed - missing.size()) : "") + ".");
    }
  }
  // The ground is looked up every metre along the pipes, further apart where
  // the pipes of a file are so long in all that more would cost without bound.
  double spacing = SampleSpacing;
  if (index != nullptr) {
    double total = 0.0;
    for (const std::size_t i : pipes) {
      const TNetworkPipe& pipe = file.Pipes[i];
      const double plan = PlanLengthOf(pipe);
      if (pipe.NotScheduled.empty() && !std::isfinite(pipe.GivenLength) && plan <= LongestPipe) total += plan;
    }
    if (total / SampleSpacing > static_cast<double>(MostSamples)) {
      spacing = total / static_cast<double>(MostSamples);
      schedule.Notes.push_back(StrFormat("The pipes are %s km long in all: the ground was looked up every %s m along them.",
                                         ScheduleMetres(total / 1000.0, 0).c_str(), ScheduleMetres(spacing, 1).c_str()));
    }
  }
  // Each pipe with the template of each zone that claims it (the default's
  // when none does).
  std::vector<std::vector<TTrial>> trials(pipes.size());
  using TCurveKey = std::pair<const TDesign*, int>;
  std::map<TCurveKey, std::vector<int>> heightsOfCurve;
  for (std::size_t n = 0; n < pipes.size(); ++n) {
    ReportProgress(progress, "Finding the covers", static_cast<double>(n) / pipes.size());
    const TNetworkPipe& pipe = file.Pipes[pipes[n]];
    // One trial per template: zones of the same template claim alike.
    std::vector<std::size_t> zones;
    for (const std::size_t z : claims[pipes[n]]) {
      if (std::none_of(zones.begin(), zones.end(), [&](std::size_t other) { return zoneTemplates[other] == zoneTemplates[z]; })) {
        zones.push_back(z);
      }
    }
    if (zones.empty()) zones.push_back(SIZE_MAX);
    for (const std::size_t z : zones) {
      TTrial& trial = trials[n].emplace_back();
      trial.Template = z == SIZE_MAX ? &templ : zoneTemplates[z];
      if (z != SIZE_MAX) trial.Row.Zone = setup.Zones[z].Name;
      trial.ToAnalyse = PrepareTrial(pipe, choices[pipes[n]], index, schedule.Surface, spacing, trial);
      // (Its minimum cover is wanted even without a class.)
      if (trial.Row.NominalDiameter > 0) {
        std::vector<int>& needed = heightsOfCurve[{trial.Template, trial.Row.NominalDiameter}];
        if (trial.ToAnalyse) needed.insert(needed.end(), trial.Exacts.begin(), trial.Exacts.end());
      }
    }
  }

  // The class against the height of fill, once per template and nominal diameter.
  std::map<TCurveKey, std::unique_ptr<TClassCurve>> curves;
  std::map<TCurveKey, TDesign> designs;
  std::map<TCurveKey, double> minimumCover;
  std::size_t curvesDone = 0;
  for (auto& [key, needed] : heightsOfCurve) {
    const double fraction = static_cast<double>(curvesDone++) / heightsOfCurve.size();
    ReportProgress(progress, "Finding the classes", fraction);
    const TDesign& design = designs.emplace(key, ScheduleDesignFor(*key.first, key.second)).first->second;
    curves.emplace(key, std::make_unique<TClassCurve>(design, TemplateColumn(key.first->Data()), std::move(needed),
                                                      progress, fraction));
    minimumCover[key] = MinimumHeightOfFillFor(design.Data());
  }

  // The deepest governing and greatest covers of each template, size and
  // class: where the construction vehicles' ranges are found.
  std::map<std::tuple<const TDesign*, int, int>, std::pair<double, double>> deepest;
  std::vector<const TDesign*> templateOfRow;
  for (std::size_t n = 0; n < pipes.size(); ++n) {
    for (TTrial& trial : trials[n]) {
      if (!trial.ToAnalyse) continue;
      const TCurveKey key{trial.Template, trial.Row.NominalDiameter};
      FindClass(trial.Row, *curves.at(key), trial.Exacts, minimumCover.at(key));
    }
    // Claimed by several zones: the template that needs the most of it.
    std::vector<TTrial>& candidates = trials[n];
    std::size_t chosen = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k) {
      if (NeedsMore(candidates[k].Row, candidates[chosen].Row)) chosen = k;
    }
    // What decided among the zones, said before the one chosen is taken.
    std::string decided;
    if (candidates.size() > 1) {
      const std::vector<std::size_t>& claimedBy = claims[pipes[n]];
      constexpr std::size_t MostNamed = 5;
      std::vector<std::string> names;
      for (std::size_t k = 0; k < claimedBy.size() && k < MostNamed; ++k) names.push_back("\"" + setup.Zones[claimedBy[k]].Name + "\"");
      const std::string all = JoinTexts(names, ", ") +
                              (claimedBy.size() > MostNamed ? StrFormat(" and %zu more", claimedBy.size() - MostNamed) : "");
      const TScheduleRow& best = candidates[chosen].Row;
      const bool byClass = std::any_of(candidates.begin(), candidates.end(), [&](const TTrial& t) {
        return &t.Row != &best && (t.Row.HasClass != best.HasClass || t.Row.Exceeds != best.Exceeds ||
                                   t.Row.PipeLoadClass != best.PipeLoadClass);
      });
      const std::string which = "that of \"" + best.Zone + "\" (template \"" + best.Template + "\")";
      decided = "in the zones " + all + ": " +
                (!best.HasClass ? which + " gives it no class"
                 : byClass      ? which + " needs the highest class and is scheduled"
                                : "the same class in each; " + which + " has the highest test load and is scheduled");
    }
    TScheduleRow& row = schedule.Rows.emplace_back(std::move(candidates[chosen].Row));
    templateOfRow.push_back(candidates[chosen].Template);
    if (!decided.empty()) row.Notes.push_back(decided);
    const TNetworkPipe& pipe = file.Pipes[pipes[n]];
    FindOrder(pipe, setup.LayingLength, row);
    if (row.NotScheduled.empty() || std::isfinite(row.LeastCover)) CheckLevels(pipe, row);
    if (row.HasClass && !row.Exceeds) {
      auto& [governing, greatest] = deepest[{candidates[chosen].Template, row.NominalDiameter, row.PipeLoadClass}];
      governing = std::max(governing, row.GoverningCover);
      greatest = std::max(greatest, row.GreatestCover);
    }
    trials[n].clear();
    trials[n].shrink_to_fit();
  }
  std::map<std::tuple<const TDesign*, int, int>, std::vector<TVehicleCover>> vehicles;
  for (const auto& [key, covers] : deepest) {
    ReportProgress(progress, "Finding the classes", 1.0);
    vehicles.emplace(key, VehicleCovers(*std::get<0>(key), std::get<1>(key), covers.first, covers.second));
  }
  // Each pipe's ranges up to its own greatest cover.
  for (std::size_t i = 0; i < schedule.Rows.size(); ++i) {
    TScheduleRow& row = schedule.Rows[i];
    if (!row.HasClass || row.Exceeds) continue;
    row.Vehicles = vehicles.at({templateOfRow[i], row.NominalDiameter, row.PipeLoadClass});
    const double top = ToMillimetre(row.GreatestCover);
    for (TVehicleCover& v : row.Vehicles) {
      std::erase_if(v.Ranges, [&](const auto& range) { return range.first > top; });
      for (auto& range : v.Ranges) range.second = std::min(range.second, top);
    }
  }
  ReportProgress(progress, "Finding the classes", 1.0);

  // Totals by network, and over all when there are several.
  std::vector<std::string> networks;
  for (const TScheduleRow& row : schedule.Rows) {
    if (std::find(networks.begin(), networks.end(), row.Network) == networks.end()) networks.push_back(row.Network);
  }
  const auto add = [&](const std::string& ofNetwork) {
    std::map<std::tuple<std::string, int, int>, TScheduleTotal> totals;
    for (const TScheduleRow& row : schedule.Rows) {
      if (ScheduleRowHasNoClass(row) || (!ofNetwork.empty() && row.Network != ofNetwork)) continue;
      const int pipeClass = PipeClassOfCode(row.PipeLoadClass);
      TScheduleTotal& total = totals[{row.Template, row.NominalDiameter, pipeClass}];
      total.Network = ofNetwork;
      total.Template = row.Template;
      total.NominalDiameter = row.NominalDiameter;
      total.PipeClass = pipeClass;
      ++total.Pipes;
      total.PlanLength += row.PlanLength;
      total.LaidLength += row.LaidLength;
      total.OrderLength += row.OrderLength;
      total.Units += row.Units;
    }
    for (const auto& [key, total] : totals) schedule.Totals.push_back(total);
  };
  if (networks.size() == 1) {
    add(networks.front());
  } else {
    for (const std::string& name : networks) add(name);
    add({});
  }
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
  if (row.Exceeds) return ClassBeyondText(row.PipeLoadClass);
  return StrFormat("%d", PipeClassOfCode(row.PipeLoadClass));
}

namespace {

// Whether the rows take more than one template (or any zone's).
bool ScheduleHasZones(const TSchedule& schedule) {
  return !schedule.Zones.empty() ||
         std::any_of(schedule.Rows.begin(), schedule.Rows.end(),
                     [&](const TScheduleRow& row) { return row.Template != schedule.Template; });
}

std::string PipesText(std::size_t pipes) { return StrFormat(pipes == 1 ? "%zu pipe" : "%zu pipes", pipes); }

}  // namespace

std::pair<std::size_t, std::size_t> ScheduleLevelCheckCount(const TSchedule& schedule) {
  std::size_t checks = 0, pipes = 0;
  for (const TScheduleRow& row : schedule.Rows) {
    checks += row.LevelChecks.size();
    pipes += row.LevelChecks.empty() ? 0 : 1;
  }
  return {checks, pipes};
}

std::string ScheduleVehiclesText(const TScheduleRow& row) {
  std::vector<std::string> parts;
  for (const TVehicleCover& v : row.Vehicles) {
    std::vector<std::string> ranges;
    for (const auto& [from, to] : v.Ranges) ranges.push_back(ScheduleMetres(from, 3) + " to " + ScheduleMetres(to, 3));
    parts.push_back(v.Vehicle + (ranges.empty() ? " may not cross at its covers" : " " + JoinTexts(ranges, ", ") + " m"));
  }
  return JoinTexts(parts, "; ");
}

namespace {

// The heading lines of a schedule: what it was made with, the notes of the
// file and the count of level checks.
std::vector<std::string> ScheduleHeading(const TSchedule& schedule) {
  std::vector<std::string> grounds;
  {
    std::unordered_set<std::string_view> seen;
    for (const TScheduleRow& row : schedule.Rows) {
      if (!row.Ground.empty() && seen.insert(row.Ground).second) grounds.push_back(row.Ground);
    }
  }
  if (grounds.empty() && !schedule.Surface.empty()) grounds.push_back("surface \"" + schedule.Surface + "\"");
  std::vector<std::string> lines = {
      (schedule.Network.empty() ? std::string("L") : "Network \"" + schedule.Network + "\": l") +
      "oads and support of the design \"" + schedule.Template + "\"" +
      (schedule.Zones.empty() ? std::string() : " where no zone claims a pipe") + "; ground: " +
      (grounds.empty() ? std::string("none") : JoinTexts(grounds, ", ")) +
      "; class: the highest the in-service loads need over each pipe's covers"};
  for (const TScheduleZone& zone : schedule.Zones) {
    std::string claims;
    if (!zone.Pipes.empty()) claims = PipesText(zone.Pipes.size()) + " named";
    if (!zone.Alignment.empty()) {
      claims += (claims.empty() ? "" : " and ") + std::string("pipes within ") + ScheduleMetres(zone.Offset, 1) +
                " m of the alignment \"" + zone.Alignment + "\"";
    }
    lines.push_back("Zone \"" + zone.Name + "\": the design \"" + zone.Template + "\" for " + claims);
  }
  lines.push_back(StrFormat("Order lengths between the end structures' inside faces, along the fall, in units of %s m.",
                            ScheduleMetres(schedule.LayingLength).c_str()));
  lines.insert(lines.end(), schedule.Notes.begin(), schedule.Notes.end());
  const auto [checks, pipes] = ScheduleLevelCheckCount(schedule);
  if (checks > 0) {
    lines.push_back(StrFormat("Level checks: %zu on %s (see their notes).", checks, PipesText(pipes).c_str()));
  }
  return lines;
}

}  // namespace

std::string ScheduleText(const TSchedule& schedule) {
  std::string text = "Pipe class schedule\n";
  for (const std::string& line : ScheduleHeading(schedule)) text += line + "\n";
  // Names are padded by the characters shown, not by their bytes.
  const auto pad = [](const std::string& name, std::size_t width) {
    const std::size_t shown = Utf8Length(name);
    return shown >= width ? name : name + std::string(width - shown, ' ');
  };
  const bool zones = ScheduleHasZones(schedule);
  text += StrFormat("\n%-16s %-21s %6s %6s %8s %15s %8s %6s %8s %9s %5s  %s%s\n", "Pipe", "From - to", "ID", "DN",
                    "Plan (m)", "Cover (m)", "Governs", "Class", "Tc", "Order (m)", "Units", zones ? "Template / " : "",
                    "Controlling load case / notes");
  // With pipes of several networks, each name with its network's.
  const bool networks = ScheduleHasSeveralNetworks(schedule);
  for (const TScheduleRow& row : schedule.Rows) {
    const std::string name = networks ? row.Network + ": " + row.Name : row.Name;
    const std::string ends = row.From + " - " + row.To;
    const std::string id = std::isfinite(row.InsideDiameter) ? StrFormat("%.0f", row.InsideDiameter) : "";
    const std::string dn = row.NominalDiameter > 0 ? StrFormat("%d", row.NominalDiameter) : "";
    const std::string range = std::isfinite(row.LeastCover) ? ScheduleMetres(row.LeastCover) + " to " + ScheduleMetres(row.GreatestCover) : "";
    std::vector<std::string> notes;
    if (zones) notes.push_back(ScheduleCellText(row, EScheduleColumn::Template, false));
    notes.push_back(ScheduleRemarks(row, true));
    text += StrFormat("%s %s %6s %6s %8s %15s %8s %6s %8s %9s %5s  %s\n", pad(name, 16).c_str(), pad(ends, 21).c_str(), id.c_str(),
                      dn.c_str(), ScheduleMetres(row.PlanLength).c_str(), range.c_str(),
                      row.HasClass ? ScheduleMetres(row.GoverningCover, 3).c_str() : "", row.HasClass ? ScheduleClassText(row).c_str() : "-",
                      row.HasClass ? StrFormat("%.1f", row.Tc).c_str() : "", ScheduleMetres(row.OrderLength).c_str(),
                      row.Units > 0 ? StrFormat("%d", row.Units).c_str() : "", JoinTexts(notes, "; ").c_str());
  }
  std::string network = "\x01";  // (none yet)
  for (const TScheduleTotal& total : schedule.Totals) {
    if (total.Network != network) {
      network = total.Network;
      text += "\nPipe to order by " + std::string(zones ? "template, " : "") + "nominal diameter and class" +
              (network.empty() ? (networks ? std::string(": all networks") : std::string())
                               : ": network \"" + network + "\"") + "\n";
      text += StrFormat("%s%6s %6s %6s %12s %12s %12s %6s\n", zones ? StrFormat("%-20s ", "Template").c_str() : "", "DN",
                        "Class", "Pipes", "Plan (m)", "Laid (m)", "Order (m)", "Units");
    }
    text += StrFormat("%s%6d %6d %6d %12.2f %12.2f %12.2f %6d\n", zones ? (pad(total.Template, 20) + " ").c_str() : "",
                      total.NominalDiameter, total.PipeClass, total.Pipes, total.PlanLength, total.LaidLength,
                      total.OrderLength, total.Units);
  }
  const auto failing = static_cast<std::size_t>(std::count_if(schedule.Rows.begin(), schedule.Rows.end(), ScheduleRowHasNoClass));
  if (failing > 0) {
    text += StrFormat("\n%zu of %s %s no class: see %s notes.\n", failing, PipesText(schedule.Rows.size()).c_str(),
                      failing == 1 ? "has" : "have", failing == 1 ? "its" : "their");
  }
  return text;
}

std::vector<TTableSheet> ScheduleSheets(const TSchedule& schedule) {
  using C = TTableCell;
  const auto metres = [](double v) { return C::Figure(v, 3, ScheduleMetres(v, 3)); };
  TTableSheet pipes{"Pipes",
                    {"network", "pipe", "from", "to", "material", "zone", "template", "inside diameter (mm)",
                     "nominal diameter (mm)", "level read", "plan length (m)", "laid length (m)", "order length (m)",
                     "units", "ground", "least cover (m)", "greatest cover (m)", "governing cover (m)", "class",
                     "test load Tc (kN/m)", "controlling load case", "below minimum cover", "minimum cover (m)",
                     "construction vehicles", "level checks", "not scheduled", "notes"},
                    {}};
  pipes.Rows.reserve(schedule.Rows.size());
  for (const TScheduleRow& row : schedule.Rows) {
    pipes.Rows.push_back(
        {C::Of(row.Network), C::Of(row.Name), C::Of(row.From), C::Of(row.To), C::Of(row.Material), C::Of(row.Zone),
         C::Of(row.Template), C::Figure(row.InsideDiameter, 0),
         row.NominalDiameter > 0 ? C::Figure(row.NominalDiameter, 0) : C::Of({}), C::Of(row.LevelRead),
         metres(row.PlanLength), metres(row.LaidLength), metres(row.OrderLength),
         row.Units > 0 ? C::Figure(row.Units, 0) : C::Of({}), C::Of(row.Ground), metres(row.LeastCover),
         metres(row.GreatestCover), row.HasClass ? metres(row.GoverningCover) : C::Of({}),
         // "> 10" and the like are texts; a class a number.
         row.HasClass && !row.Exceeds ? C::Figure(PipeClassOfCode(row.PipeLoadClass), 0, ScheduleClassText(row))
                                      : C::Of(row.HasClass ? ScheduleClassText(row) : std::string()),
         row.HasClass ? C::Figure(row.Tc, 1) : C::Of({}), C::Of(row.Controlling),
         C::Of(row.BelowMinimumCover ? "yes" : "no"), row.BelowMinimumCover ? metres(row.MinimumCover) : C::Of({}),
         C::Of(ScheduleVehiclesText(row)), C::Of(JoinTexts(row.LevelChecks, "; ")), C::Of(row.NotScheduled),
         C::Of(JoinTexts(row.Notes, "; "))});
  }
  TTableSheet totals{"Totals",
                     {"network", "template", "nominal diameter (mm)", "class", "pipes", "plan length (m)",
                      "laid length (m)", "order length (m)", "units"},
                     {}};
  for (const TScheduleTotal& total : schedule.Totals) {
    totals.Rows.push_back({C::Of(total.Network.empty() ? std::string("(all)") : total.Network), C::Of(total.Template),
                           C::Figure(total.NominalDiameter, 0), C::Figure(total.PipeClass, 0),
                           C::Figure(total.Pipes, 0), C::Figure(total.PlanLength, 3), C::Figure(total.LaidLength, 3),
                           C::Figure(total.OrderLength, 3), C::Figure(total.Units, 0)});
  }
  return {std::move(pipes), std::move(totals)};
}

std::string ScheduleCsv(const TSchedule& schedule) {
  const std::vector<TTableSheet> sheets = ScheduleSheets(schedule);
  return TableSheetCsv(sheets[0]) + "\n" + TableSheetCsv(sheets[1]);
}

TJson ScheduleJson(const TSchedule& schedule) {
  const auto number = [](double v) { return std::isfinite(v) ? TJson(v) : TJson(nullptr); };
  const auto metres = [](double v) { return std::isfinite(v) ? TJson(ToMillimetre(v)) : TJson(nullptr); };
  TJson pipes = TJson::array();
  for (const TScheduleRow& row : schedule.Rows) {
    TJson covers = TJson::array();
    for (const auto& [at, cover] : row.Covers) covers.push_back({{"Distance", ToMillimetre(at)}, {"Cover", ToMillimetre(cover)}});
    TJson vehicles = TJson::array();
    for (const TVehicleCover& v : row.Vehicles) {
      TJson ranges = TJson::array();
      for (const auto& [from, to] : v.Ranges) ranges.push_back({{"From", ToMillimetre(from)}, {"To", ToMillimetre(to)}});
      vehicles.push_back({{"Vehicle", v.Vehicle}, {"FillRanges", ranges}});
    }
    pipes.push_back({{"Network", row.Network},
                     {"Name", row.Name},
                     {"From", row.From},
                     {"To", row.To},
                     {"Material", row.Material},
                     {"Zone", row.Zone},
                     {"Template", row.Template},
                     {"InsideDiameter", number(row.InsideDiameter)},
                     {"NominalDiameter", row.NominalDiameter},
                     {"LevelRead", row.LevelRead},
                     {"PlanLength", metres(row.PlanLength)},
                     {"LaidLength", metres(row.LaidLength)},
                     {"OrderLength", metres(row.OrderLength)},
                     {"OrderFromCentres", row.OrderFromCentres},
                     {"Units", row.Units},
                     {"Ground", row.Ground},
                     {"LeastCover", metres(row.LeastCover)},
                     {"GreatestCover", metres(row.GreatestCover)},
                     {"Covers", covers},
                     {"Class", row.HasClass && !row.Exceeds ? TJson(PipeClassOfCode(row.PipeLoadClass)) : TJson(nullptr)},
                     {"NoClassCarriesIt", row.Exceeds},
                     {"ClassText", row.HasClass ? ScheduleClassText(row) : std::string()},
                     {"GoverningCover", row.HasClass ? metres(row.GoverningCover) : TJson(nullptr)},
                     {"Tc", row.HasClass ? TJson(row.Tc) : TJson(nullptr)},
                     {"Controlling", row.Controlling},
                     {"BelowMinimumCover", row.BelowMinimumCover},
                     {"MinimumCover", row.BelowMinimumCover ? metres(row.MinimumCover) : TJson(nullptr)},
                     {"ConstructionVehicles", vehicles},
                     {"LevelChecks", row.LevelChecks},
                     {"NotScheduled", row.NotScheduled},
                     {"Notes", row.Notes}});
  }
  TJson totals = TJson::array();
  for (const TScheduleTotal& total : schedule.Totals) {
    totals.push_back({{"Network", total.Network.empty() ? TJson(nullptr) : TJson(total.Network)},
                      {"Template", total.Template},
                      {"NominalDiameter", total.NominalDiameter},
                      {"Class", total.PipeClass},
                      {"Pipes", total.Pipes},
                      {"PlanLength", ToMillimetre(total.PlanLength)},
                      {"LaidLength", ToMillimetre(total.LaidLength)},
                      {"OrderLength", ToMillimetre(total.OrderLength)},
                      {"Units", total.Units}});
  }
  TJson zones = TJson::array();
  for (const TScheduleZone& zone : schedule.Zones) {
    TJson named = TJson::array();
    for (const TPipeRef& pipe : zone.Pipes) named.push_back({{"Network", pipe.Network}, {"Name", pipe.Name}});
    zones.push_back({{"Name", zone.Name},
                     {"Template", zone.Template},
                     {"Pipes", named},
                     {"Alignment", zone.Alignment},
                     {"Offset", number(zone.Offset)}});
  }
  const auto [checks, checked] = ScheduleLevelCheckCount(schedule);
  return {{"Template", schedule.Template},
          {"Surface", schedule.Surface},
          {"Network", schedule.Network},
          {"LayingLength", schedule.LayingLength},
          {"Zones", zones},
          {"LevelChecks", checks},
          {"Notes", schedule.Notes},
          {"Source", ScheduleSourceJson(schedule.Source)},
          {"Pipes", pipes},
          {"Totals", totals}};
}

std::string ScheduleRemarks(const TScheduleRow& row, bool withControlling) {
  return JoinTexts(ScheduleRemarkList(row, withControlling), "; ");
}

std::vector<std::string> ScheduleRemarkList(const TScheduleRow& row, bool withControlling) {
  std::vector<std::string> remarks;
  if (withControlling && row.HasClass && !row.Controlling.empty()) remarks.push_back(row.Controlling);
  if (row.Exceeds) remarks.push_back("no class carries it");
  if (!row.NotScheduled.empty()) remarks.push_back("not scheduled: " + row.NotScheduled);
  remarks.insert(remarks.end(), row.Notes.begin(), row.Notes.end());
  for (const std::string& check : row.LevelChecks) remarks.push_back("check: " + check);
  if (!row.Vehicles.empty()) remarks.push_back("construction vehicles: " + ScheduleVehiclesText(row));
  return remarks;
}

TSheetTable ScheduleSheetTable(const TSchedule& schedule) {
  TSheetTable table;
  table.Headings = {"Pipe", "From", "To", "Material", "ID (mm)", "DN", "Plan (m)", "Cover (m)", "Governs (m)", "Class",
                    "Tc (kN/m)", "Order (m)", "Units", "Template", "Controlling load case and notes"};
  table.Edges = {0.0,  0.065, 0.115, 0.165, 0.22,  0.27,  0.305, 0.355,
                 0.43, 0.505, 0.54,  0.605, 0.665, 0.705, 0.795, 1.0};
  const bool networks = ScheduleHasSeveralNetworks(schedule);
  using C = EScheduleColumn;
  for (const TScheduleRow& row : schedule.Rows) {
    TSheetTable::TRow& r = table.Rows.emplace_back();
    for (const C column : {C::Pipe, C::From, C::To, C::Material, C::InsideDiameter, C::NominalDiameter, C::PlanLength,
                           C::Cover, C::GoverningCover, C::Class, C::Tc, C::OrderLength, C::Units, C::Template}) {
      r.Cells.push_back(ScheduleCellText(row, column, networks));
    }
    r.Cells.push_back(ScheduleRemarks(row, true));
    r.Highlighted = ScheduleRowHasNoClass(row) || row.BelowMinimumCover;
  }
  return table;
}

TSheetTable ScheduleTotalsSheetTable(const TSchedule& schedule) {
  TSheetTable table;
  table.Headings = {"Network", "Template", "DN", "Class", "Pipes", "Plan (m)", "Laid (m)", "Order (m)", "Units"};
  table.Edges = {0.0, 0.14, 0.3, 0.36, 0.41, 0.46, 0.55, 0.64, 0.73, 0.79};
  for (const TScheduleTotal& total : schedule.Totals) {
    table.Rows.push_back({{total.Network.empty() ? std::string("All") : total.Network, total.Template,
                           StrFormat("%d", total.NominalDiameter), StrFormat("%d", total.PipeClass),
                           StrFormat("%d", total.Pipes), StrFormat("%.2f", total.PlanLength),
                           StrFormat("%.2f", total.LaidLength), StrFormat("%.2f", total.OrderLength),
                           StrFormat("%d", total.Units)},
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
  return title + ": " + PipesText(schedule.Rows.size());
}

std::vector<std::string> ScheduleSheetLines(const TSchedule& schedule) { return ScheduleHeading(schedule); }

}  // namespace tovrane
