// The wheel footprint: contact areas spread through the fill, placed in plan,
// joined into groups, and each group's load and pressure over the true area
// it covers.
#include "vlib/VLibFootprint.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <stdexcept>

#include "util/Rounding.h"
#include "util/Format.h"
#include "vlib/VLibManager.h"

namespace tovrane {

namespace {

// Whole millimetres of a metre value.
double R(double v) { return RoundToStep(v, 0.001); }

// A contact area reaching further than this from the vehicle's origin (a
// kilometre) comes from an absurd wheel size or depth; its footprint fails.
constexpr double MaximumExtentMm = 1.0e6;

class EFootprintExtent : public std::range_error {
 public:
  EFootprintExtent() : std::range_error("footprint beyond its extent") {}
};

// A metre value as a rectangle coordinate in mm; never converts a value that
// does not fit (or is not a number) to an integer.
int Mm(double metres) {
  const double mm = RoundToStep(metres * 1000.0, 1.0);
  if (!(std::fabs(mm) <= MaximumExtentMm)) {
    throw EFootprintExtent();
  }
  return static_cast<int>(mm);
}

TVLibRectangle RectangleOf(const TVLibWheelEffect& e) {
  return {true, Mm(e.x1), Mm(e.y1), Mm(e.x2), Mm(e.y2)};
}

// The spread of the loads came out beyond any sensible size (a height of
// fill or pavement of no ordinary size): said of the load, the point load's
// carrier named as the point load.
std::string FootprintFailure(const TVLibVehicle& vehicle) {
  const std::string what =
      vehicle.Id() == "UDP" ? std::string("the point load") : StrFormat("vehicle %s", vehicle.Id().c_str());
  return StrFormat("The spread of %s through the fill came out beyond any sensible size; check the height of fill "
                   "and the pavement.",
                   what.c_str());
}

}  // namespace

int RectangleRelation(const TVLibRectangle& a, const TVLibRectangle& b, bool touchingCounts) {
  const int touching = touchingCounts ? 3 : 0;
  auto strictlyBetween = [](int v, int low, int high) { return v > low && v < high; };
  if ((b.x1 == a.x2 || b.x2 == a.x1) && (strictlyBetween(b.y1, a.y2, a.y1) || strictlyBetween(b.y2, a.y2, a.y1))) {
    return touching;
  }
  if ((b.y2 == a.y1 || b.y1 == a.y2) && (strictlyBetween(b.x1, a.x1, a.x2) || strictlyBetween(b.x2, a.x1, a.x2))) {
    return touching;
  }
  if (b.x2 < a.x1 || b.x1 > a.x2 || b.y2 > a.y1 || b.y1 < a.y2) {
    return 0;
  }
  if (b.x1 < a.x1 && b.y1 > a.y1 && b.x2 > a.x2 && b.y2 < a.y2) {
    return 1;
  }
  if (a.x1 <= b.x1 && a.y1 >= b.y1 && a.x2 >= b.x2 && a.y2 <= b.y2) {
    return 2;
  }
  return 3;
}

std::int64_t UnionArea(const std::vector<TVLibRectangle>& rectangles, TUnionScratch& scratch) {
  // Sweep across x over the rectangles' left and right edges; a segment tree
  // over the y edges keeps how often each y interval is covered and the
  // covered length, so the area grows by that length times the width of each
  // step (n log n, exact in square millimetres).
  auto& edges = scratch.edges;
  auto& ys = scratch.ys;
  edges.clear();
  ys.clear();
  for (const auto& r : rectangles) {
    if (r.valid && r.x2 > r.x1 && r.y1 > r.y2) {
      edges.push_back({r.x1, r.y2, r.y1, 1});
      edges.push_back({r.x2, r.y2, r.y1, -1});
      ys.push_back(r.y2);
      ys.push_back(r.y1);
    }
  }
  if (edges.empty()) return 0;
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  const int intervals = static_cast<int>(ys.size()) - 1;
  scratch.cover.assign(4 * static_cast<std::size_t>(intervals), 0);
  scratch.length.assign(4 * static_cast<std::size_t>(intervals), 0);
  // Adds delta to the cover of the y intervals lo..hi - 1 below the node
  // that holds intervals first..last - 1.
  const auto update = [&](const auto& self, int node, int first, int last, int lo, int hi, int delta) -> void {
    if (hi <= first || last <= lo) return;
    const auto n = static_cast<std::size_t>(node);
    if (lo <= first && last <= hi) {
      scratch.cover[n] += delta;
    } else {
      const int middle = (first + last) / 2;
      self(self, 2 * node, first, middle, lo, hi, delta);
      self(self, 2 * node + 1, middle, last, lo, hi, delta);
    }
    if (scratch.cover[n] > 0) {
      scratch.length[n] = static_cast<std::int64_t>(ys[static_cast<std::size_t>(last)]) - ys[static_cast<std::size_t>(first)];
    } else if (last - first == 1) {
      scratch.length[n] = 0;
    } else {
      scratch.length[n] = scratch.length[2 * n] + scratch.length[2 * n + 1];
    }
  };
  const auto indexOf = [&](int y) { return static_cast<int>(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin()); };
  std::int64_t area = 0;
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (e > 0) area += scratch.length[1] * (static_cast<std::int64_t>(edges[e].x) - edges[e - 1].x);
    update(update, 1, 0, intervals, indexOf(edges[e].y2), indexOf(edges[e].y1), edges[e].delta);
  }
  return area;
}

int TVLibManager::LVCEVehicleCode(std::string_view name) {
  for (std::size_t i = 0; i < LvceVehicleIds.size(); ++i) {
    if (name == LvceVehicleIds[i]) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

std::string TVLibManager::LVCEVehicleContactArea(std::string_view name) {
  const int code = LVCEVehicleCode(name);
  return code == 0 ? std::string() : std::string(LvceContactAreas[static_cast<std::size_t>(code - 1)]);
}

bool TVLibManager::IsRailwayVehicle(std::string_view id) {
  return std::find(RailwayVehicleIds.begin(), RailwayVehicleIds.end(), id) != RailwayVehicleIds.end();
}

void TVLibManager::Distribution(double wheelWidth, double wheelLength, double depth, bool limitDistribution,
                                bool railwayVehicle, int lvce, double& width, double& length) {
  const double d = depth;
  auto cmp = [&](double threshold) { return CompareAtPrecision(d, threshold, 0.001); };
  double c = 0.0;
  switch (lvce) {
    case 1:  // plate rammer
      c = cmp(0.25) <= 0 ? 0.5 * d : cmp(0.35) <= 0 ? 0.6 * d : cmp(0.55) <= 0 ? 0.9 * d : 1.1 * d;
      break;
    case 2:  // vibrating plate
      c = cmp(0.2) < 0 ? 0.8 * d : 1.45 * d;
      break;
    case 3:  // vibrating tandem roller
      c = cmp(0.2) < 0 ? 0.0 : cmp(0.35) <= 0 ? 1.2 * d : cmp(0.45) <= 0 ? 1.3 * d : 1.45 * d;
      break;
    default:
      if ((limitDistribution && cmp(0.4) < 0) || cmp(0.2) < 0) {
        c = 0.0;
      } else if (railwayVehicle) {
        c = 1.0 * d;
      } else {
        c = 1.45 * d;
      }
      break;
  }
  width = wheelWidth / 1000.0 + c;
  length = wheelLength / 1000.0 + c;
}

void TVLibManager::InitialiseUDP(double loading, double width, double length) {
  const int index = FInternalList.FindVehicle("UDP");
  if (index < 0) {
    return;
  }
  TVLibVehicle& udp = FInternalList.Vehicle(static_cast<std::size_t>(index));
  if (udp.NumAxles() == 0 || udp.Axle(0).NumWheels() == 0) {
    return;
  }
  udp.Axle(0).SetLoading(RoundToStep(loading, 1.0));
  udp.Axle(0).Wheel(0).SetWidth(width);
  udp.Axle(0).Wheel(0).SetLength(length);
}

int TVLibManager::AddAreas(const TVLibVehicle& vehicle, bool udl, double shift, TVLibWheelEffectArray& effects,
                           int k) const {
  auto place = [&](TVLibWheelEffect e) {
    if (shift != 0.0) {
      e.y = R(e.y + shift);
      e.y1 = R(e.y1 + shift);
      e.y2 = R(e.y2 + shift);
    }
    effects[static_cast<std::size_t>(++k)] = e;
  };
  if (udl) {
    double width = 0.0;
    double ignored = 0.0;
    Distribution(vehicle.UdlWidth() * 1000.0, 1.0, FDepth, FLimitDistribution, FRailwayVehicle, FLvce, width,
                 ignored);
    TVLibWheelEffect e;
    e.valid = true;
    e.width = width;
    e.length = 1.0;  // a one-metre strip, not spread along the direction of travel
    e.load = vehicle.UdlLoad();
    e.x1 = -0.5;
    e.x2 = 0.5;
    e.y1 = R(width / 2.0);
    e.y2 = R(-width / 2.0);
    place(e);
    return k;
  }
  double p = 0.0;  // running axle position, mm
  for (const TVLibAxle& axle : vehicle.Axles()) {
    p -= axle.Spacing();
    const int wheelsOnAxle = axle.WheelsOnAxle();
    for (const TVLibWheel& wheel : axle.Wheels()) {
      double width = 0.0;
      double length = 0.0;
      Distribution(wheel.Width(), wheel.Length(), FDepth, FLimitDistribution, FRailwayVehicle, FLvce, width,
                   length);
      const double g = wheel.Spacing();
      TVLibWheelEffect e;
      e.valid = true;
      e.width = width;
      e.length = length;
      e.load = axle.Loading() / wheelsOnAxle;
      e.x = R(p / 1000.0);
      e.y = R(g / 2000.0);
      e.x1 = R(p / 1000.0 - length / 2.0);
      e.y1 = R(g / 2000.0 + width / 2.0);
      e.x2 = R(p / 1000.0 + length / 2.0);
      e.y2 = R(g / 2000.0 - width / 2.0);
      place(e);
      if (CompareAtPrecision(g, 0.0, 1.0) != 0) {
        e.y = R(-g / 2000.0);
        e.y1 = R(-g / 2000.0 + width / 2.0);
        e.y2 = R(-g / 2000.0 - width / 2.0);
        place(e);
      }
    }
  }
  return k;
}

namespace {

// Largest x first, then smallest y; the first in the current order wins ties.
// `moved` (when given) follows every swap. The order is that of a selection
// sort (swapping the first best of the rest into place), found in n log n: a
// tournament tree over the positions names the first best of those not yet
// placed.
template <typename T>
void SelectionSort(std::vector<T>& items, int k, std::vector<int>* moved = nullptr) {
  if (k < 2) return;
  const auto better = [&items](int a, int b) {  // positions; 0 is none
    if (a == 0 || b == 0) return b == 0 && a != 0;
    const T& p = items[static_cast<std::size_t>(a)];
    const T& q = items[static_cast<std::size_t>(b)];
    if (p.x > q.x || (p.x == q.x && p.y < q.y)) return true;
    if (q.x > p.x || (q.x == p.x && q.y < p.y)) return false;
    return a < b;
  };
  std::size_t size = 1;
  while (size < static_cast<std::size_t>(k) + 1) size <<= 1;
  std::vector<int> tree(2 * size, 0);
  for (int p = 1; p <= k; ++p) tree[size + static_cast<std::size_t>(p)] = p;
  const auto pick = [&](std::size_t node) {
    tree[node] = better(tree[2 * node], tree[2 * node + 1]) ? tree[2 * node] : tree[2 * node + 1];
  };
  for (std::size_t node = size - 1; node >= 1; --node) pick(node);
  const auto set = [&](int position, int value) {
    std::size_t node = size + static_cast<std::size_t>(position);
    tree[node] = value;
    for (node >>= 1; node >= 1; node >>= 1) pick(node);
  };
  for (int i = 1; i < k; ++i) {
    const int best = tree[1];
    if (best != i) {
      std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(best)]);
      if (moved != nullptr) {
        std::swap((*moved)[static_cast<std::size_t>(i)], (*moved)[static_cast<std::size_t>(best)]);
      }
      set(best, best);  // it holds what stood at i now
    }
    set(i, 0);  // placed
  }
}

// The parent of each entry's set, for joining touching areas into groups.
int FindSet(std::vector<int>& parent, int j) {
  while (parent[static_cast<std::size_t>(j)] != j) {
    int& p = parent[static_cast<std::size_t>(j)];
    p = parent[static_cast<std::size_t>(p)];
    j = p;
  }
  return j;
}

}  // namespace

void TVLibManager::BuildGroups(const TVLibVehicle& vehicle, int k, TVLibWheelEffectArray& effects,
                               TVLibWheelGroupArray& groups) {
  // Grouping: areas that meet, touching included, belong to one group; the
  // groups are numbered by their first area. A sweep across x keeps the sets
  // of areas joined so far whose x extent it still meets, each with the box
  // around its areas: a new area is compared only with the sets whose box it
  // meets, and within a set only until one of its areas meets it (the newest
  // first, the likeliest). Deep under the fill, where every area meets the
  // last few, that is a few comparisons an area rather than one for every
  // area before it.
  const auto at = [](auto& list, int i) -> auto& { return list[static_cast<std::size_t>(i)]; };
  FParent.resize(static_cast<std::size_t>(k) + 1);
  FRects.resize(static_cast<std::size_t>(k) + 1);
  FSetAreas.resize(static_cast<std::size_t>(k) + 1);
  FSetBox.resize(static_cast<std::size_t>(k) + 1);
  FSetListed.assign(static_cast<std::size_t>(k) + 1, 0);
  FOrder.clear();
  for (int j = 1; j <= k; ++j) {
    at(FParent, j) = j;
    at(FRects, j) = RectangleOf(effects[static_cast<std::size_t>(j)]);
    at(FSetAreas, j).clear();
    FOrder.push_back(j);
  }
  std::sort(FOrder.begin(), FOrder.end(), [&](int a, int b) { return at(FRects, a).x1 < at(FRects, b).x1; });
  // (y1 is the top of a rectangle, y2 its bottom.)
  const auto meetsBox = [](const TVLibRectangle& a, const TVLibRectangle& box) {
    return !(box.x2 < a.x1 || box.x1 > a.x2 || box.y2 > a.y1 || box.y1 < a.y2);
  };
  const auto join = [&](int ra, int rb) {
    // The smaller list moves into the larger; the set keeps its first area.
    const int root = std::min(ra, rb);
    const int other = std::max(ra, rb);
    at(FParent, other) = root;
    auto& kept = at(FSetAreas, root);
    auto& moved = at(FSetAreas, other);
    if (moved.size() > kept.size()) kept.swap(moved);
    kept.insert(kept.end(), moved.begin(), moved.end());
    moved.clear();
    TVLibRectangle& box = at(FSetBox, root);
    const TVLibRectangle& b = at(FSetBox, other);
    box = {true, std::min(box.x1, b.x1), std::max(box.y1, b.y1), std::max(box.x2, b.x2), std::min(box.y2, b.y2)};
    return root;
  };
  FActiveSets.clear();
  for (const int j : FOrder) {
    const TVLibRectangle& a = at(FRects, j);
    at(FSetBox, j) = a;
    int ra = j;
    FNextActiveSets.clear();
    for (const int r : FActiveSets) {
      if (FindSet(FParent, r) != r) continue;  // joined into another set, which is listed
      auto& areas = at(FSetAreas, r);
      if (at(FSetBox, r).x2 < a.x1) {  // every area of the set passed
        areas.clear();
        continue;
      }
      bool meets = false;
      if (r != ra && meetsBox(a, at(FSetBox, r))) {
        for (std::size_t t = areas.size(); t-- > 0;) {
          const TVLibRectangle& b = at(FRects, areas[t]);
          if (b.x2 < a.x1) {  // passed: it meets no later area either
            areas[t] = areas.back();
            areas.pop_back();
            continue;
          }
          if (RectangleRelation(a, b, true) != 0) {
            meets = true;
            break;
          }
        }
      }
      if (meets) {
        ra = join(ra, r);
      } else if (areas.empty()) {
        continue;
      }
      FNextActiveSets.push_back(r);
    }
    at(FSetAreas, ra).push_back(j);
    if (ra == j) FNextActiveSets.push_back(j);
    FActiveSets.clear();
    for (const int r : FNextActiveSets) {
      if (FindSet(FParent, r) == r && !at(FSetListed, r)) {
        at(FSetListed, r) = 1;
        FActiveSets.push_back(r);
      }
    }
    for (const int r : FActiveSets) at(FSetListed, r) = 0;
  }
  FGroupNumbers.assign(static_cast<std::size_t>(k) + 1, 0);
  int g = 0;
  for (int j = 1; j <= k; ++j) {
    int& number = FGroupNumbers[static_cast<std::size_t>(FindSet(FParent, j))];
    if (number == 0) number = ++g;
    effects[static_cast<std::size_t>(j)].group = number;
  }
  // The areas of each group in their order.
  FMembers.assign(static_cast<std::size_t>(g) + 1, {});
  for (int j = 1; j <= k; ++j) {
    FMembers[static_cast<std::size_t>(effects[static_cast<std::size_t>(j)].group)].push_back(j);
  }

  for (int number = 1; number <= g; ++number) {
    TVLibWheelGroup& group = groups[static_cast<std::size_t>(number)];
    bool first = true;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    FRList.clear();
    for (const int j : FMembers[static_cast<std::size_t>(number)]) {
      const TVLibWheelEffect& e = effects[static_cast<std::size_t>(j)];
      if (!e.valid) {
        continue;
      }
      const TVLibRectangle r = RectangleOf(e);
      if (first) {
        x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
        mx1 = r.x1, my1 = r.y1, mx2 = r.x2, my2 = r.y2;
        first = false;
      } else {
        x1 = std::min(x1, e.x1), y1 = std::max(y1, e.y1), x2 = std::max(x2, e.x2), y2 = std::min(y2, e.y2);
        mx1 = std::min(mx1, r.x1), my1 = std::max(my1, r.y1), mx2 = std::max(mx2, r.x2), my2 = std::min(my2, r.y2);
      }
      group.load += e.load;
      FRList.push_back(r);
    }
    group.valid = true;
    group.width = R(y1 - y2);
    group.length = R(x2 - x1);
    group.x = R((x1 + x2) / 2.0);
    group.y = R((y1 + y2) / 2.0);
    const std::int64_t union_mm2 = UnionArea(FRList, FScratch);
    if (union_mm2 <= 0) {
      // A contact area without extent has no pressure to give.
      throw EVLibFootprintError(FootprintFailure(vehicle));
    }
    group.pressure = group.load / (static_cast<double>(union_mm2) / 1.0e6);
    group.rectangular = union_mm2 == static_cast<std::int64_t>(mx2 - mx1) * static_cast<std::int64_t>(my1 - my2);
  }
  // Sort the groups and let every area name its group's place in the sorted list.
  FGroupNumbers.resize(static_cast<std::size_t>(g) + 1);
  for (int number = 0; number <= g; ++number) {
    FGroupNumbers[static_cast<std::size_t>(number)] = number;
  }
  SelectionSort(groups, g, &FGroupNumbers);
  FSortedPlace.assign(static_cast<std::size_t>(g) + 1, 0);
  for (int place = 1; place <= g; ++place) {
    FSortedPlace[static_cast<std::size_t>(FGroupNumbers[static_cast<std::size_t>(place)])] = place;
  }
  for (int j = 1; j <= k; ++j) {
    TVLibWheelEffect& e = effects[static_cast<std::size_t>(j)];
    e.group = FSortedPlace[static_cast<std::size_t>(e.group)];
  }
}

void TVLibManager::FootprintPass(const TVLibVehicle& vehicle, bool udl, int n, TVLibWheelGroupArray& groups,
                                 TVLibWheelEffectArray& effects) {
  effects.assign(static_cast<std::size_t>(n) + 1, TVLibWheelEffect());
  groups.assign(static_cast<std::size_t>(n) + 1, TVLibWheelGroup());
  int k = AddAreas(vehicle, udl, 0.0, effects, 0);
  if (FPassing) {
    k = AddAreas(vehicle, udl, FLaneWidth, effects, k);
  }
  SelectionSort(effects, k);
  if (k > 0) {
    BuildGroups(vehicle, k, effects, groups);
  }
}

void TVLibManager::Footprint(std::string_view id, double depth, bool passing, double laneWidth,
                             double sleeperLength, bool limitDistribution, TFootprint& result) {
  FDepth = depth;
  FPassing = passing;
  FLaneWidth = laneWidth;
  FLimitDistribution = limitDistribution;
  FRailwayVehicle = false;
  FLvce = 0;
  TVLibVehicle* vehicle = nullptr;
  for (TVLibList* list : {&FInternalList, &FSystemList, &FUserList}) {
    const int index = list->FindVehicle(id);
    if (index >= 0) {
      vehicle = &list->Vehicle(static_cast<std::size_t>(index));
      break;
    }
  }
  if (vehicle == nullptr) {
    throw EVLibVehicleNotFound(StrFormat("the vehicle %s is not in the vehicle libraries.", std::string(id).c_str()));
  }
  if (IsRailwayVehicle(id)) {
    // A railway axle bears on a sleeper: its contact area spans the sleeper length.
    FRailwayVehicle = true;
    const double sleeper = RoundToStep(sleeperLength * 1000.0, 1.0);
    for (std::size_t a = 0; a < vehicle->NumAxles(); ++a) {
      for (std::size_t w = 0; w < vehicle->Axle(a).NumWheels(); ++w) {
        vehicle->Axle(a).Wheel(w).SetWidth(sleeper);
      }
    }
  }
  FLvce = LVCEVehicleCode(id);
  // A negative load or contact size (possible only in a file) would lower the
  // pipe's load instead of raising it: such a vehicle has no footprint.
  const bool negative = vehicle->UdlLoad() < 0.0 || vehicle->UdlWidth() < 0.0 ||
                        std::any_of(vehicle->Axles().begin(), vehicle->Axles().end(), [](const TVLibAxle& a) {
                          return a.Loading() < 0.0 ||
                                 std::any_of(a.Wheels().begin(), a.Wheels().end(), [](const TVLibWheel& w) {
                                   return w.Width() < 0.0 || w.Length() < 0.0 || w.Spacing() < 0.0;
                                 });
                        });
  if (negative) {
    result = TFootprint();
    throw EVLibFootprintError(FootprintFailure(*vehicle));
  }
  const int copies = passing ? 2 : 1;
  result.NumWheels = vehicle->WheelsOnVehicle() * copies;
  result.NumUdls = (vehicle->HasUdl() ? 1 : 0) * copies;
  try {
    FootprintPass(*vehicle, false, result.NumWheels, result.WheelGroups, result.WheelEffects);
    if (result.NumUdls > 0) {
      FootprintPass(*vehicle, true, result.NumUdls, result.UdlGroups, result.UdlEffects);
    } else {
      result.UdlGroups.clear();
      result.UdlEffects.clear();
    }
  } catch (const EFootprintExtent&) {
    result = TFootprint();
    throw EVLibFootprintError(FootprintFailure(*vehicle));
  } catch (...) {
    // Nothing half-built reaches the caller.
    result = TFootprint();
    throw;
  }
}

bool TVLibManager::CheckForVehicleWheelOverlap(const TVLibVehicle* vehicle) {
  if (vehicle == nullptr) {
    return false;
  }
  struct TBox {
    double x1, y1, x2, y2;  // y1 the smaller y here
  };
  std::vector<TBox> boxes;
  // The areas of axle a are boxes[axleStart[a]] to boxes[axleStart[a + 1] - 1].
  std::vector<std::size_t> axleStart;
  double p = 0.0;
  for (const TVLibAxle& axle : vehicle->Axles()) {
    axleStart.push_back(boxes.size());
    p -= axle.Spacing();
    for (const TVLibWheel& wheel : axle.Wheels()) {
      const double l = wheel.Length();
      const double w = wheel.Width();
      const double g = wheel.Spacing();
      auto box = [&](double centre) {
        boxes.push_back({RoundToStep(p - l / 2.0, 1.0), RoundToStep(centre - w / 2.0, 1.0),
                         RoundToStep(p + l / 2.0, 1.0), RoundToStep(centre + w / 2.0, 1.0)});
      };
      if (CompareAtPrecision(g, 0.0, 1.0) == 0) {
        box(0.0);
      } else {
        box(-g / 2.0);
        box(g / 2.0);
      }
    }
  }
  axleStart.push_back(boxes.size());
  // The usual vehicle first: every area of an axle spans the axle's line
  // across the vehicle (rounding keeps that), so two areas of one axle meet
  // when their extents across do; and where no two axles' spans along the
  // vehicle meet, areas of different axles never do. Then each axle's areas
  // need only be sorted across, a few dozen at a time.
  const bool proper = std::all_of(boxes.begin(), boxes.end(), [](const TBox& b) { return b.x1 <= b.x2 && b.y1 <= b.y2; });
  if (proper) {
    std::vector<std::pair<double, double>> spans;  // along the vehicle, one per axle with areas
    for (std::size_t a = 0; a + 1 < axleStart.size(); ++a) {
      if (axleStart[a] == axleStart[a + 1]) continue;
      double x1 = boxes[axleStart[a]].x1;
      double x2 = boxes[axleStart[a]].x2;
      for (std::size_t i = axleStart[a]; i < axleStart[a + 1]; ++i) {
        x1 = std::min(x1, boxes[i].x1);
        x2 = std::max(x2, boxes[i].x2);
      }
      spans.emplace_back(x1, x2);
    }
    std::sort(spans.begin(), spans.end());
    bool apart = true;
    for (std::size_t i = 1; i < spans.size() && apart; ++i) {
      apart = spans[i].first > spans[i - 1].second;
    }
    if (apart) {
      std::vector<std::pair<double, double>> across;
      for (std::size_t a = 0; a + 1 < axleStart.size(); ++a) {
        across.clear();
        for (std::size_t i = axleStart[a]; i < axleStart[a + 1]; ++i) across.emplace_back(boxes[i].y1, boxes[i].y2);
        std::sort(across.begin(), across.end());
        for (std::size_t i = 1; i < across.size(); ++i) {
          if (across[i].first <= across[i - 1].second) return true;  // touching areas meet
          across[i].second = std::max(across[i].second, across[i - 1].second);
        }
      }
      return false;
    }
  }
  // Closed rectangles meet when both their extents meet; this also finds two
  // areas that cross with no corner of either inside the other. A sweep
  // across x keeps the y extents of the areas it is in, which do not meet
  // (else the answer is found): a new extent need only be compared with its
  // neighbours. An area of negative extent (a file can hold one) is compared
  // with every other as it stands.
  const auto meet = [](const TBox& a, const TBox& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
  };
  struct TEvent {
    double x;
    bool enters;
    std::size_t box;
  };
  std::vector<TEvent> events;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TBox& b = boxes[i];
    if (b.x1 > b.x2 || b.y1 > b.y2) {
      for (std::size_t j = 0; j < boxes.size(); ++j) {
        if (j != i && meet(b, boxes[j])) return true;
      }
      continue;
    }
    events.push_back({b.x1, true, i});
    events.push_back({b.x2, false, i});
  }
  // Entering before leaving at one x: areas that touch meet.
  std::sort(events.begin(), events.end(), [](const TEvent& a, const TEvent& b) {
    return a.x < b.x || (a.x == b.x && a.enters && !b.enters);
  });
  std::map<double, double> extents;  // lower y -> upper y of the areas the sweep is in
  for (const TEvent& e : events) {
    const TBox& b = boxes[e.box];
    if (!e.enters) {
      extents.erase(b.y1);
      continue;
    }
    const auto above = extents.lower_bound(b.y1);
    if (above != extents.end() && above->first <= b.y2) return true;
    if (above != extents.begin() && std::prev(above)->second >= b.y1) return true;
    extents.emplace(b.y1, b.y2);
  }
  return false;
}

}  // namespace tovrane
