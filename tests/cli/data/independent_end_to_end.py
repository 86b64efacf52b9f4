#!/usr/bin/python3
"""An independent computation of the end-to-end designs of EndToEnd.ppr, from
AS/NZS 3725 as the program applies it, written apart from the program's code.
It prints the load cases, classes and texts that CliAnalyseTest.cpp expects.

    /usr/bin/python3 tests/cli/data/independent_end_to_end.py
"""
import math

PROOF = {1200: [46, 69, 92, 138, 184, 230]}
CLASSES = [2, 3, 4, 6, 8, 10]
BC = 1.372


def rnd(v, step):
    """Nearest multiple of step, halves away from zero."""
    q = abs(v) / step
    n = math.floor(q)
    if q - n > 0.5 - 1e-9:
        n += 1
    return math.copysign(n / round(1 / step), v) if v else 0.0


def r3(v):
    return rnd(v, 0.001)


def min_class(tc):
    for i, c in enumerate(PROOF[1200]):
        if rnd(tc, 0.1) <= c + 1e-9:
            return i + 1
    return 6


# --- earth loads (Marston) ---------------------------------------------------
def cdt(ku, h, b):
    return (1 - math.exp(-2 * ku * h / b)) / (2 * ku)


def plane_root(h, ku, p):
    """Height of the plane of equal settlement by bisection, or None (complete projection)."""
    def f(he):
        k = 2 * ku
        x, hb = he / BC, h / BC
        e = math.exp(k * x)
        return (1 / k + hb - x + p / 3) * (e - 1) / k + x * x / 2 + p / 3 * (hb - x) * e - x / k - hb * x - p * hb
    lo, hi = 0.0, h
    if f(lo) * f(hi) > 0:
        return None
    for _ in range(200):
        mid = (lo + hi) / 2
        if f(lo) * f(mid) <= 0:
            hi = mid
        else:
            lo = mid
    return lo


def embankment(h, ku, gamma, p=0.7):
    he = plane_root(h, ku, p)
    k = 2 * ku
    if he is None:
        cc = (math.exp(k * h / BC) - 1) / k
    else:
        cc = (math.exp(k * he / BC) - 1) / k + math.exp(k * he / BC) * (h - he) / BC
    return cc * gamma * BC * BC


def trench(h, ku, gamma, b):
    return b * b * gamma * cdt(ku, h, b)


# --- footprints and line loads ------------------------------------------------
def footprint(axles, depth, spread, sleeper=None):
    """axles: [(spacing mm, load kN, [(B, A, G) mm])]. Returns groups (load, w, l, union m2)."""
    areas = []
    p = 0.0
    for spacing, load, wheels in axles:
        p -= spacing
        count = sum(2 if round(g) != 0 else 1 for _, _, g in wheels)
        for b, a, g in wheels:
            if sleeper is not None:
                b = sleeper * 1000
            w, l = b / 1000 + spread, a / 1000 + spread
            for y in ([g / 2000, -g / 2000] if round(g) != 0 else [0.0]):
                areas.append((load / count, r3(p / 1000 - l / 2), r3(y + w / 2), r3(p / 1000 + l / 2), r3(y - w / 2)))
    mm = [(ld, round(x1 * 1000), round(y1 * 1000), round(x2 * 1000), round(y2 * 1000)) for ld, x1, y1, x2, y2 in areas]
    parent = list(range(len(mm)))

    def find(i):
        while parent[i] != i:
            i = parent[i]
        return i
    for i in range(len(mm)):
        for j in range(i + 1, len(mm)):
            a, b = mm[i], mm[j]
            if not (b[3] < a[1] or b[1] > a[3] or b[4] > a[2] or b[2] < a[4]):
                parent[find(j)] = find(i)
    groups = {}
    for i, a in enumerate(mm):
        groups.setdefault(find(i), []).append(a)
    result = []
    for members in groups.values():
        xs = sorted({v for m in members for v in (m[1], m[3])})
        area = 0
        for left, right in zip(xs, xs[1:]):
            spans = sorted((m[4], m[2]) for m in members if m[1] <= left and m[3] >= right)
            covered, start, end = 0, None, None
            for s, e in spans:
                if start is None:
                    start, end = s, e
                elif s > end:
                    covered += end - start
                    start, end = s, e
                else:
                    end = max(end, e)
            if start is not None:
                covered += end - start
            area += covered * (right - left)
        x1 = min(m[1] for m in members); x2 = max(m[3] for m in members)
        y1 = max(m[2] for m in members); y2 = min(m[4] for m in members)
        result.append((sum(m[0] for m in members), (y1 - y2) / 1000, (x2 - x1) / 1000, area / 1e6))
    return result


def line_load(groups, impact, k1=1.45, railway=False):
    best = 0.0
    for load, w, l, area in groups:
        pr = load / area
        wq1 = impact * pr * w * min(BC, l) / (w + 0.75 * k1 * BC)
        wq2 = 0.0 if railway else impact * pr * l * min(BC, w) / (l + 0.75 * k1 * BC)
        best = max(best, wq1, wq2)
    return best


def case(name, wg, wq, ww, ratio=1.0):
    tc = (wg + wq + ww) * ratio
    print(f"  {name:24s} Wg {rnd(wg, 0.1):6.1f} Wq {rnd(wq, 0.1):6.1f} Ww {rnd(ww, 0.1):5.1f} "
          f"Tc {rnd(tc, 0.1):6.1f} class {CLASSES[min_class(tc) - 1]}")
    return tc


def reserve(tc):
    c = min_class(tc)
    pr = PROOF[1200][c - 1]
    print(f"  class {CLASSES[c - 1]}, proof load {pr}, reserve {math.floor(100 - tc / pr * 100 + 1e-9)}%")


print("E1 trench W80 (H2, BF 2.0, H 2.0)")
wg0 = min(trench(2.0, 0.11, 20, 1.829), embankment(2.0, 0.11, 20)) / 2.0
case("earth", wg0, 0, 0)
w80 = rnd(line_load(footprint([(0, 80, [(400, 250, 0)])], 2.0, 1.45 * 2.0), 1 + max(0.4 - 0.15 * 2.0, 0.1)), 0.1)
reserve(case("W80(AS/NZS3725)", wg0, w80 / 1.5, 0))

print("E2 embankment HN (HS2, BF 2.5, H 1.5)")
wg0 = embankment(1.5, 0.11, 20) / 2.5
case("earth", wg0, 0, 0)
axle = line_load(footprint([(0, 120, [(500, 250, 1800)]), (1200, 120, [(500, 250, 1800)])], 1.5, 1.45 * 1.5), 1.0)
lane = 1.0 * 3.5 * 3.0 / (1.45 * 1.5 + 3.0) * BC
hn = rnd(axle + lane, 0.1)
reserve(case("HN", wg0, hn / 1.5, 0))

print("E3 jacked M270 (bore 1.5 m, loose sand c 5, H 3.0, BF 2.0)")
ct = cdt(0.1924, 3.0, 1.5)
wg0 = (1.5 * 1.5 * 16 * ct - 2 * 5 * 1.5 * ct) / 2.0
case("earth", wg0, 0, 0)
m = [(0, 135), (2500, 270), (1500, 270), (1500, 270), (1500, 270), (2800, 176), (1500, 176), (1800, 176),
     (1500, 176), (2500, 135), (2500, 270), (1500, 270), (1500, 270), (1500, 270), (2800, 176), (1500, 176),
     (1800, 176), (1500, 176), (20000, 338), (2100, 338)]
impact = 1 + max((1.4 - 0.4 * 3.0) / 3, 0)
m270 = rnd(line_load(footprint([(s, l, [(2440, 1000, 0)]) for s, l in m], 2.7, 1.0 * 2.7, sleeper=2.44),
                     impact, k1=1.0, railway=True), 0.1)
reserve(case("M270", wg0, m270 / 1.5, 0))

print("E4 other and construction (H2, BF 2.0, H 1.2)")
wg0 = min(trench(1.2, 0.11, 20, 1.829), embankment(1.2, 0.11, 20)) / 2.0
case("earth", wg0, 0, 0)
cart = [(0, 58.8, [(300, 200, 2000)]), (4000, 80.9, [(500, 200, 1800)]), (1300, 80.9, [(500, 200, 1800)])]
wc = rnd(line_load(footprint(cart, 1.2, 1.45 * 1.2), 1 + max(0.4 - 0.15 * 1.2, 0.1)), 0.1)
reserve(case("WATERCART", wg0, wc / 1.5, 0))

print("E5 pressure main (H2, BF 2.0, H 2.0 + 0.1 m asphalt)")
eh = 21 / 20 * 0.1 + 2.0
ratio = (450 / (450 - 300)) ** (1 / 3)
wg0 = min(trench(eh, 0.11, 20, 1.829), embankment(eh, 0.11, 20)) / 2.0
ww = math.pi * (1.226 / 2) ** 2 * 0.75 * 10 / 2.0
case("earth", wg0, 0, ww, ratio)
surcharge = 1372 * 10 / 1000 / 2.0
tc = case("uniform surcharge load", wg0 + surcharge, 0, ww, ratio)
point = rnd(line_load(footprint([(0, 20, [(400, 300, 0)])], eh, 1.45 * eh), 1.2), 0.1)
case("point load", wg0, point / 1.5, ww, ratio)
reserve(tc)
print(f"  ratio {ratio:.2f}")
