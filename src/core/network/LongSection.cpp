/*
 * Builds long sections, which lay a run of pipes from a pipe schedule out along chainage.
 * TLongSectionIndex gives each network and structure-name pair an id and lists the rows leaving
 * and entering it. FromStructure follows pipes downstream from a named structure, to a named last
 * structure or to an outlet. FromRows orders a chosen set of rows into one connected run. Both
 * hand the ordered rows to Build, which checks each pipe and lays out pipes, structures, ground
 * and cover bands. Failures are thrown as ELongSection with messages naming the pipes and
 * structures involved.
 */
#include "network/LongSection.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cmath>
#include <unordered_set>

#include "util/Format.h"

namespace tovrane {

namespace {

constexpr double MostLevel = 100000.0;  // m: a level beyond it is no level on earth
constexpr double LongestPipe = 2000.0;  // m between two structures
// For example, twelve names give ten quoted names, then " and 2 more".
constexpr std::size_t MostNamed = 10;   // pipes named in a message, then how many more

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::string QuotedList(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  for (std::size_t i = 0; i < names.size() && i < MostNamed; ++i) quoted.push_back(Quoted(names[i]));
  std::string text = JoinTexts(quoted, ", ");
  if (names.size() > MostNamed) text += StrFormat(" and %zu more", names.size() - MostNamed);
  return text;
}

// The network is part of the key, so one structure name in two networks gets two ids.
std::string Key(const std::string& network, const std::string& name) { return network + "\n" + name; }

// The bands of a row's class along its covers, in chainage: each stretch of
// the pipe takes the band of its cover, the border between two bands halfway
// between the covers that end one and begin the next (as the schedule's
// profile draws them).
std::vector<TLongSectionBand> BandsAlong(const TScheduleRow& row, double start) {
  std::vector<TLongSectionBand> along;
  const std::vector<TCoverBand>& bands = row.Bands;
  // With no bands or no cover samples, the pipe gets no bands.
  if (bands.empty() || row.Covers.empty()) return along;
  std::vector<double> borders;  // covers, rising
  // Borders lie halfway between one band's To and the next band's From; bands ending at 1.2 and
  // starting at 1.3 meet at 1.25. The bands are taken to rise in cover.
  for (std::size_t k = 1; k < bands.size(); ++k) borders.push_back((bands[k - 1].To + bands[k].From) / 2.0);
  const auto bandAt = [&](double cover) {
    // upper_bound counts the borders at or below the cover, which is the band index; a cover
    // exactly on a border takes the upper band.
    return static_cast<std::size_t>(std::upper_bound(borders.begin(), borders.end(), cover) - borders.begin());
  };
  const auto add = [&](double from, double to, std::size_t k) {
    if (!(to > from)) return;
    const TCoverBand& b = bands[k];
    // A piece that touches the last band and has the same class and flags extends it, so a pipe in
    // one band yields one band entry.
    if (!along.empty() && along.back().PipeLoadClass == b.PipeLoadClass && along.back().Exceeds == b.Exceeds &&
        along.back().NotAllowed == b.NotAllowed && std::fabs(along.back().To - from) < 1e-9) {
      along.back().To = to;
      return;
    }
    along.push_back({from, to, b.PipeLoadClass, b.Exceeds, b.NotAllowed});
  };
  for (std::size_t i = 0; i + 1 < row.Covers.size(); ++i) {
    const auto [d0, c0] = row.Covers[i];
    const auto [d1, c1] = row.Covers[i + 1];
    // Where the cover crosses a border between the two samples.
    std::vector<double> cuts = {d0};
    for (const double border : borders) {
      // The product is negative only when the border lies strictly between c0 and c1. With d0 0,
      // d1 10, c0 1.0, c1 1.5 and border 1.25, the cut is at 5.
      if ((border - c0) * (border - c1) < 0.0) cuts.push_back(d0 + (d1 - d0) * (border - c0) / (c1 - c0));
    }
    cuts.push_back(d1);
    // Sorting orders the cuts when the cover falls and the borders are crossed from the top down.
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
      const double middle = (cuts[j] + cuts[j + 1]) / 2.0;
      // The cover at the middle of each piece chooses its band; a sample pair with d1 not after d0
      // uses c0.
      const double cover = d1 > d0 ? c0 + (c1 - c0) * (middle - d0) / (d1 - d0) : c0;
      add(start + cuts[j], start + cuts[j + 1], bandAt(cover));
    }
  }
  return along;
}

bool Plausible(double level) { return std::isfinite(level) && std::fabs(level) <= MostLevel; }

}  // namespace

bool ParseLongSectionScales(const std::string& text, TLongSectionScales& scales) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  // Each side must be all digits and lie from 1 to MostLongSectionScale; from_chars rejects signs
  // and spaces, and "1:2:3" fails on "2:3".
  const auto number = [](std::string_view part, int& value) {
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return !part.empty() && error == std::errc() && end == part.data() + part.size() && value >= 1 &&
           value <= MostLongSectionScale;
  };
  TLongSectionScales read;
  if (!number(std::string_view(text).substr(0, colon), read.Horizontal) ||
      !number(std::string_view(text).substr(colon + 1), read.Vertical)) {
    return false;
  }
  // scales is written only when both parts are read.
  scales = read;
  return true;
}

std::string LongSectionChainage(double metres) { return std::isfinite(metres) ? FileFigureText(metres, 2) : ""; }
std::string LongSectionExaggerationText(const TLongSectionScales& scales) {
  if (scales.Horizontal <= 0 || scales.Vertical <= 0) return {};
  // 500:50 gives "10.00", which is trimmed to "10", and 250:100 gives "2.50", which is trimmed to
  // "2.5". "%.2f" always writes a '.', which stops the loop.
  std::string text = StrFormat("%.2f", static_cast<double>(scales.Horizontal) / scales.Vertical);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string LongSectionLevel(double metres) { return std::isfinite(metres) ? FileFigureText(metres, 3) : ""; }

TLongSectionIndex::TLongSectionIndex(const TSchedule& schedule) : FSchedule(schedule) {
  const std::size_t n = schedule.Rows.size();
  FFrom.reserve(n);
  FTo.reserve(n);
  // Each row adds at most two structures.
  FIds.reserve(2 * n);
  std::unordered_set<std::string> networks;
  const auto id = [&](const std::string& network, const std::string& name) {
    // The new id is the map's size before insertion, so ids run densely from 0 and index FLeaving
    // and FEntering, which grow alongside.
    const auto [it, added] = FIds.emplace(Key(network, name), static_cast<TId>(FIds.size()));
    if (added) {
      FLeaving.emplace_back();
      FEntering.emplace_back();
    }
    return it->second;
  };
  for (std::size_t r = 0; r < n; ++r) {
    const TScheduleRow& row = schedule.Rows[r];
    // Networks are listed in the order their first row appears.
    if (networks.insert(row.Network).second) FNetworks.push_back(row.Network);
    const TId from = id(row.Network, row.From);
    const TId to = id(row.Network, row.To);
    FFrom.push_back(from);
    FTo.push_back(to);
    FLeaving[from].push_back(static_cast<std::uint32_t>(r));
    FEntering[to].push_back(static_cast<std::uint32_t>(r));
  }
}

TLongSectionIndex::TId TLongSectionIndex::Find(const std::string& network, const std::string& name) const {
  const auto it = FIds.find(Key(network, name));
  return it == FIds.end() ? None : it->second;
}

// A structure of the request: in the network named, else in the one network
// of the schedule that has it.
TLongSectionIndex::TId TLongSectionIndex::Structure(const std::string& network, const std::string& name,
                                                    const std::string& role) const {
  // role names the end in the message, such as "first" or "last".
  if (name.empty()) throw ELongSection("name the " + role + " structure of the long section");
  if (!network.empty()) {
    if (std::find(FNetworks.begin(), FNetworks.end(), network) == FNetworks.end()) {
      throw ELongSection("the schedule holds no network named " + Quoted(network));
    }
    const TId id = Find(network, name);
    if (id == None) throw ELongSection("no pipe of the network " + Quoted(network) + " meets a structure named " + Quoted(name));
    return id;
  }
  // With no network given, every network is searched; more than one match is an error asking for
  // the network.
  TId found = None;
  std::vector<std::string> in;
  for (const std::string& net : FNetworks) {
    if (const TId id = Find(net, name); id != None) {
      found = id;
      in.push_back(net);
    }
  }
  if (found == None) throw ELongSection("no pipe of the schedule meets a structure named " + Quoted(name));
  if (in.size() > 1) {
    throw ELongSection("a structure named " + Quoted(name) + " is in the networks " + QuotedList(in) +
                       ": name the network");
  }
  return found;
}

TLongSection TLongSectionIndex::FromStructure(const TLongSectionRequest& request) const {
  const TId first = Structure(request.Network, request.From, "first");
  // A structure that no pipe leaves cannot start a run.
  if (FLeaving[first].empty()) throw ELongSection("no pipe leaves " + Quoted(request.From) + ": it is an outlet");
  // The last structure is looked up in the network of the first, so a run stays within one
  // network.
  const std::string& network = FSchedule.Rows[FLeaving[first].front()].Network;
  TId last = None;
  std::unordered_set<TId> reaches;  // the structures from which the last can be reached
  if (!request.To.empty()) {
    last = Structure(network, request.To, "last");
    if (last == first) throw ELongSection("the long section from " + Quoted(request.From) + " to itself holds no pipe");
    // Upstream from the last structure, each structure once.
    std::vector<TId> open = {last};
    reaches.insert(last);
    while (!open.empty()) {
      const TId at = open.back();
      open.pop_back();
      for (const std::uint32_t r : FEntering[at]) {
        if (reaches.insert(FFrom[r]).second) open.push_back(FFrom[r]);
      }
    }
    if (reaches.count(first) == 0) {
      throw ELongSection(Quoted(request.To) + " is not downstream of " + Quoted(request.From) +
                         ": no run of pipes leads from the one to the other");
    }
  }
  std::vector<std::size_t> rows;
  std::unordered_set<TId> passed = {first};
  for (TId at = first; at != last;) {
    std::vector<std::uint32_t> onward;
    for (const std::uint32_t r : FLeaving[at]) {
      // With a last structure, only pipes into a structure that can still reach it are followed,
      // which prunes branches off the route.
      if (last == None || reaches.count(FTo[r]) != 0) onward.push_back(r);
    }
    if (onward.empty()) break;  // an outlet (never before the last: it is reached from here)
    const std::string& here = FSchedule.Rows[onward.front()].From;
    // At a branch, the Through names must pick exactly one onward pipe, or the error lists the
    // choices.
    if (onward.size() > 1) {
      std::vector<std::uint32_t> named;
      for (const std::uint32_t r : onward) {
        const std::string& name = FSchedule.Rows[r].Name;
        if (std::find(request.Through.begin(), request.Through.end(), name) != request.Through.end()) named.push_back(r);
      }
      if (named.size() != 1) {
        std::vector<std::string> names;
        for (const std::uint32_t r : onward) names.push_back(FSchedule.Rows[r].Name);
        throw ELongSection(StrFormat("%zu pipes leave ", onward.size()) + Quoted(here) +
                           (last == None ? std::string() : " towards " + Quoted(request.To)) + ": " +
                           QuotedList(names) + "; name the one to follow" +
                           (named.empty() && !request.Through.empty()
                                ? " (" + QuotedList(request.Through) + (request.Through.size() == 1 ? " is" : " are") +
                                      " none of them)"
                                : std::string()));
      }
      onward = named;
    }
    const std::uint32_t r = onward.front();
    rows.push_back(r);
    // A structure reached twice means a loop; without this check, a run with no last structure
    // could cycle forever.
    if (!passed.insert(FTo[r]).second) {
      throw ELongSection("the pipes from " + Quoted(request.From) + " loop back to " + Quoted(FSchedule.Rows[r].To) +
                         " through " + Quoted(FSchedule.Rows[r].Name));
    }
    at = FTo[r];
  }
  // Every pipe named to follow is on the run.
  for (const std::string& name : request.Through) {
    if (std::none_of(rows.begin(), rows.end(), [&](std::size_t r) { return FSchedule.Rows[r].Name == name; })) {
      throw ELongSection(Quoted(name) + " is named to follow but is not on the run from " + Quoted(request.From) +
                         (last == None ? std::string(" to its outlet") : " to " + Quoted(request.To)));
    }
  }
  return Build(rows);
}

TLongSection TLongSectionIndex::FromRows(std::vector<std::size_t> rows) const {
  // The rows are taken by value, then sorted and made unique, so order and repeats in the request
  // do not matter; after sorting, only the largest index needs the range check.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) throw ELongSection("no pipe is chosen for the long section");
  if (rows.back() >= FSchedule.Rows.size()) throw ELongSection("a pipe chosen is not in the schedule");
  // Within the pipes chosen: the one leaving each structure, and which are arrived at.
  std::unordered_map<TId, std::size_t> leaving;
  std::unordered_set<TId> arrived;
  for (const std::size_t r : rows) {
    // Every row must share the network of the lowest-indexed row.
    if (FSchedule.Rows[r].Network != FSchedule.Rows[rows.front()].Network) {
      throw ELongSection("the pipes chosen are of more than one network: " + QuotedList({FSchedule.Rows[rows.front()].Network, FSchedule.Rows[r].Network}));
    }
    // Each structure may be left by one chosen pipe at most, so the run never branches.
    if (const auto [it, added] = leaving.emplace(FFrom[r], r); !added) {
      throw ELongSection("the pipes chosen are not one run: " + Quoted(FSchedule.Rows[it->second].Name) + " and " +
                         Quoted(FSchedule.Rows[r].Name) + " both leave " + Quoted(FSchedule.Rows[r].From));
    }
    arrived.insert(FTo[r]);
  }
  std::vector<std::size_t> starts;
  for (const std::size_t r : rows) {
    // A start is a pipe whose upstream structure no chosen pipe arrives at.
    if (arrived.count(FFrom[r]) == 0) starts.push_back(r);
  }
  // If every upstream structure is also arrived at, the chosen pipes close on themselves.
  if (starts.empty()) throw ELongSection("the pipes chosen form a loop: a long section has a first structure");
  if (starts.size() > 1) {
    std::vector<std::string> names;
    for (const std::size_t r : starts) names.push_back(FSchedule.Rows[r].From);
    throw ELongSection("the pipes chosen are not one connected run: they begin at " + QuotedList(names));
  }
  std::vector<std::size_t> run;
  // Follows the leaving pipes from the start. The size bound stops the walk on a loop reached from
  // the chain.
  for (auto it = leaving.find(FFrom[starts.front()]); it != leaving.end() && run.size() < rows.size();
       it = leaving.find(FTo[it->second])) {
    run.push_back(it->second);
  }
  // This catches pipes off the chain, for example A to B chosen with a loop C to D and D to C: A
  // to B is the only start, the run has one pipe, and the two loop pipes are named.
  if (run.size() != rows.size()) {
    std::vector<std::string> apart;
    std::unordered_set<std::size_t> on(run.begin(), run.end());
    for (const std::size_t r : rows) {
      if (on.count(r) == 0) apart.push_back(FSchedule.Rows[r].Name);
    }
    throw ELongSection("the pipes chosen are not one connected run: " + QuotedList(apart) +
                       (apart.size() == 1 ? " is" : " are") + " not on the run from " +
                       Quoted(FSchedule.Rows[starts.front()].From));
  }
  return Build(run);
}

TLongSection TLongSectionIndex::Build(const std::vector<std::size_t>& rows) const {
  TLongSection section;
  if (rows.empty()) return section;
  section.Network = FSchedule.Rows[rows.front()].Network;
  double chainage = 0.0;
  // The bounds start at infinities so the first finite level sets both; each pipe's inverts are
  // checked plausible, so a built section always has finite bounds.
  double low = INFINITY, high = -INFINITY;
  const auto extend = [&](double level) {
    if (std::isfinite(level)) {
      low = std::min(low, level);
      high = std::max(high, level);
    }
  };
  section.Pipes.reserve(rows.size());
  section.Structures.reserve(rows.size() + 1);
  for (const std::size_t r : rows) {
    const TScheduleRow& row = FSchedule.Rows[r];
    const TPipeLevels& levels = row.Levels;
    const std::string pipe = "the pipe " + Quoted(row.Name);
    // A pipe the schedule could not read gives its recorded reason instead of naming a missing
    // end.
    if ((!std::isfinite(levels.StartInvert) || !std::isfinite(levels.EndInvert)) && !row.NotScheduled.empty()) {
      throw ELongSection("the levels of the pipe " + Quoted(row.Name) + " were not read from the file (" +
                         row.NotScheduled + "): a long section needs the levels of every pipe of its run");
    }
    if (!std::isfinite(levels.StartInvert) || !std::isfinite(levels.EndInvert)) {
      // If the start invert is present, the missing one is at the downstream structure.
      throw ELongSection(pipe + " has no invert level at " +
                         (std::isfinite(levels.StartInvert) ? Quoted(row.To) : Quoted(row.From)) +
                         ": a long section needs the levels of every pipe of its run");
    }
    if (!Plausible(levels.StartInvert) || !Plausible(levels.EndInvert)) {
      throw ELongSection(pipe + " has an invert level that is not plausible");
    }
    // The negated form also rejects NaN, which fails every comparison.
    if (!(levels.PlanLength >= 0.0 && levels.PlanLength <= LongestPipe)) {
      throw ELongSection(pipe + " has no plan length between its structures' centres" +
                         (std::isfinite(levels.PlanLength) ? StrFormat(" of at most %.0f m", LongestPipe) : ""));
    }
    if (!(row.InsideDiameter > 0.0 && row.InsideDiameter < 1e5)) throw ELongSection(pipe + " has no inside diameter");
    TLongSectionPipe& p = section.Pipes.emplace_back();
    p.Row = r;
    p.Name = row.Name;
    p.From = row.From;
    p.To = row.To;
    p.StartChainage = chainage;
    p.EndChainage = chainage + levels.PlanLength;
    // The diameter is divided by 1000, so 300 becomes 0.3, and an invert of 10.0 gives an obvert
    // of 10.3.
    p.InsideDiameter = row.InsideDiameter / 1000.0;
    p.StartInvert = levels.StartInvert;
    p.EndInvert = levels.EndInvert;
    p.StartObvert = levels.StartInvert + p.InsideDiameter;
    p.EndObvert = levels.EndInvert + p.InsideDiameter;
    // Ground levels pair with cover samples by index, so they are used only when the counts match;
    // each lies at the pipe's start chainage plus its sample's distance.
    if (!row.GroundLevels.empty() && row.GroundLevels.size() == row.Covers.size()) {
      for (std::size_t i = 0; i < row.Covers.size(); ++i) {
        if (Plausible(row.GroundLevels[i])) p.Ground.emplace_back(chainage + row.Covers[i].first, row.GroundLevels[i]);
      }
    }
    if (p.Ground.empty()) {
      p.NoGround = !row.NotScheduled.empty() ? "no ground level (" + row.NotScheduled + ")"
                   : row.Ground.empty()     ? std::string("no ground level")
                                            : "no ground level (covers from the " + row.Ground + ")";
    }
    if (!row.Covers.empty()) {
      // The covers at the ends are the first and last samples.
      p.StartCover = row.Covers.front().second;
      p.EndCover = row.Covers.back().second;
    }
    p.Bands = BandsAlong(row, chainage);
    p.NominalDiameter = row.NominalDiameter;
    p.HasClass = row.HasClass;
    p.ClassText = ScheduleClassText(row);
    if (levels.PlanLength > 0.0) {
      // Grade is the fall over the plan length, in percent: inverts 10.00 and 9.50 over 50 m give
      // 1.00 %, and a rise gives a negative grade.
      p.Grade = (levels.StartInvert - levels.EndInvert) / levels.PlanLength * 100.0;
      p.GradeText = StrFormat("%.2f %%", p.Grade);
      // A rise small enough to round to zero would print as "-0.00 %".
      if (p.GradeText == "-0.00 %") p.GradeText = "0.00 %";
    }
    p.LengthText = LongSectionChainage(levels.PlanLength) + " m";
    // Rim levels widen the bounds only when plausible; inverts and obverts are already checked.
    for (const double level : {p.StartInvert, p.EndInvert, p.StartObvert, p.EndObvert, levels.StartRim, levels.EndRim}) {
      if (Plausible(level)) extend(level);
    }
    for (const auto& [at, level] : p.Ground) extend(level);

    // The first pipe adds its upstream structure. Later pipes share the previous pipe's downstream
    // structure, which takes their leaving invert and, if it lacks one, their start rim. A section
    // therefore has one more structure than pipes.
    if (section.Structures.empty()) {
      section.Structures.push_back({row.From, chainage, Plausible(levels.StartRim) ? levels.StartRim : NotGiven,
                                    NotGiven, levels.StartInvert});
    } else {
      TLongSectionStructure& s = section.Structures.back();
      if (!std::isfinite(s.Rim) && Plausible(levels.StartRim)) s.Rim = levels.StartRim;
      s.InvertOut = levels.StartInvert;
    }
    chainage = p.EndChainage;
    // Each downstream structure gets the arriving invert; its leaving invert stays NotGiven until
    // a next pipe sets it.
    section.Structures.push_back({row.To, chainage, Plausible(levels.EndRim) ? levels.EndRim : NotGiven,
                                  levels.EndInvert, NotGiven});
  }
  section.LowestLevel = low;
  section.HighestLevel = high;
  return section;
}

TLongSection FindLongSection(const TSchedule& schedule, const TLongSectionRequest& request) {
  // The index is built anew on each call; a caller making several requests on one schedule can
  // keep a TLongSectionIndex instead.
  return TLongSectionIndex(schedule).FromStructure(request);
}

std::string LongSectionTitle(const TLongSection& section) {
  if (section.Pipes.empty()) return "Long section";
  // This gives "Network N: long section A to B: 3 pipes, ... m", or "Long section A to B: 1 pipe,
  // ... m" when the network has no name.
  return (section.Network.empty() ? std::string() : "Network " + section.Network + ": l") +
         (section.Network.empty() ? "L" : "") + "ong section " + section.Structures.front().Name + " to " +
         section.Structures.back().Name + StrFormat(section.Pipes.size() == 1 ? ": %zu pipe, " : ": %zu pipes, ",
                                                    section.Pipes.size()) +
         LongSectionChainage(section.Length()) + " m";
}

std::string LongSectionPipeLabel(const TLongSectionPipe& pipe) {
  std::vector<std::string> parts = {pipe.Name};
  if (pipe.NominalDiameter > 0) parts.push_back(StrFormat("DN %d", pipe.NominalDiameter));
  // The word "class" is added only when the row has a class; otherwise ClassText stands alone.
  parts.push_back(pipe.HasClass ? "class " + pipe.ClassText : pipe.ClassText);
  if (!pipe.GradeText.empty()) parts.push_back(pipe.GradeText);
  parts.push_back(pipe.LengthText);
  return JoinTexts(parts, "  ");
}

std::vector<TLongSectionStructureChoice> LongSectionStructureChoices(const TSchedule& schedule, bool starts) {
  bool several = false;
  // Labels carry the network only when the schedule has more than one; for an empty schedule,
  // front() is never reached.
  for (const TScheduleRow& row : schedule.Rows) several = several || row.Network != schedule.Rows.front().Network;
  std::vector<TLongSectionStructureChoice> choices;
  std::unordered_map<std::string, bool> seen;
  for (const TScheduleRow& row : schedule.Rows) {
    const std::string& name = starts ? row.From : row.To;
    // Each network and name pair is listed once, at its first row; starts chooses upstream names,
    // and otherwise downstream names are listed.
    if (name.empty() || !seen.emplace(row.Network + "\n" + name, true).second) continue;
    choices.push_back({row.Network, name, several && !row.Network.empty() ? row.Network + ": " + name : name});
  }
  return choices;
}

}  // namespace tovrane
