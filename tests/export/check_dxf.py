#!/usr/bin/python3
"""Reads DXF files of the installation drawing with ezdxf, an independent
reader, and checks them: the file loads and audits without errors; every
HATCH is associative, names boundary objects that exist in the drawing, and
has each seed point inside its boundary (even-odd over all its paths, arcs
followed by their bulges). Prints one line per fault; exit status 1 if any.

    /usr/bin/python3 tests/export/check_dxf.py FILE.dxf ...
"""
import math
import sys

import ezdxf


def flatten(vertices, closed=True):
    """Polygon points of a polyline path, bulge arcs split into short chords."""
    points = []
    n = len(vertices)
    for i, (x, y, b) in enumerate(vertices):
        x2, y2, _ = vertices[(i + 1) % n]
        points.append((x, y))
        if abs(b) > 1e-9:
            theta = 4 * math.atan(b)  # signed sweep
            chord = math.hypot(x2 - x, y2 - y)
            if chord < 1e-12:
                continue
            radius = chord / (2 * math.sin(abs(theta) / 2))
            mx, my = (x + x2) / 2, (y + y2) / 2
            # centre lies to the left of the chord for a positive bulge
            d = math.sqrt(max(radius * radius - chord * chord / 4, 0.0))
            ux, uy = (x2 - x) / chord, (y2 - y) / chord
            sign = 1 if (b > 0) == (abs(theta) < math.pi) else -1
            cx, cy = mx - uy * d * sign, my + ux * d * sign
            a0 = math.atan2(y - cy, x - cx)
            steps = 64
            for k in range(1, steps):
                a = a0 + theta * k / steps
                points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return points


def inside(polygons, px, py):
    count = 0
    for poly in polygons:
        n = len(poly)
        for i in range(n):
            x1, y1 = poly[i]
            x2, y2 = poly[(i + 1) % n]
            if (y1 > py) != (y2 > py):
                x = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
                if x > px:
                    count += 1
    return count % 2 == 1


def check(name):
    faults = []
    doc = ezdxf.readfile(name)
    auditor = doc.audit()
    for error in auditor.errors:
        faults.append(f"audit: {error.message}")
    handles = {e.dxf.handle for e in doc.modelspace()}
    hatches = doc.modelspace().query("HATCH")
    if not hatches:
        faults.append("no hatches")
    for hatch in hatches:
        tag = f"HATCH {hatch.dxf.handle} {hatch.dxf.pattern_name}"
        if not hatch.dxf.associative:
            faults.append(f"{tag}: not associative")
        polygons = []
        for path in hatch.paths:
            for handle in path.source_boundary_objects:
                if handle not in handles:
                    faults.append(f"{tag}: boundary object {handle} does not exist")
            if not path.source_boundary_objects:
                faults.append(f"{tag}: a path without boundary objects")
            vertices = [(v[0], v[1], v[2] if len(v) > 2 else 0.0) for v in path.vertices]
            polygons.append(flatten(vertices))
        for seed in hatch.seeds:
            if not inside(polygons, seed[0], seed[1]):
                faults.append(f"{tag}: seed ({seed[0]:.1f}, {seed[1]:.1f}) outside its boundary")
    return faults


def main():
    failed = False
    for name in sys.argv[1:]:
        try:
            faults = check(name)
        except Exception as error:  # a file ezdxf cannot read at all
            faults = [f"cannot be read: {error}"]
        for fault in faults:
            print(f"{name}: {fault}")
        failed = failed or bool(faults)
    print(f"{len(sys.argv) - 1} files checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
