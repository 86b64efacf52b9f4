#!/usr/bin/python3
"""Reads DXF files of the installation drawing with ezdxf, an independent
reader, and checks them: the file loads and audits without errors; every
HATCH is associative, names boundary objects that exist in the drawing, and
has each seed point inside its boundary (even-odd over all its paths, arcs
followed by their bulges); no LINE and no straight hatch boundary edge runs
more than 1 mm inside a pipe (the outer circle of a "CP" hatch); the header's
extents hold the drawing and the active viewport shows all of it. Prints one
line per fault; exit status 1 if any.

    /usr/bin/python3 tests/export/check_dxf.py FILE.dxf ...
"""
import math
import sys

import ezdxf
from ezdxf import bbox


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


def segment_distance(cx, cy, x1, y1, x2, y2):
    """Distance from (cx, cy) to the segment (x1, y1)-(x2, y2)."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((cx - x1) * dx + (cy - y1) * dy) / length2))
    return math.hypot(x1 + t * dx - cx, y1 + t * dy - cy)


def pipes(doc):
    """Centre and radius of each pipe's outer circle: the outer path of a "CP" hatch."""
    found = []
    for hatch in doc.modelspace().query('HATCH[pattern_name=="CP"]'):
        handle = hatch.paths[0].source_boundary_objects[0]
        circle = doc.entitydb.get(handle)
        if circle is not None and circle.dxftype() == "CIRCLE":
            found.append((circle.dxf.center.x, circle.dxf.center.y, circle.dxf.radius))
    return found


def check_pipes_clear(doc, faults):
    """Nothing straight runs through a pipe wall."""
    circles = pipes(doc)
    segments = []
    for line in doc.modelspace().query("LINE"):
        segments.append((f"LINE {line.dxf.handle}", line.dxf.start.x, line.dxf.start.y, line.dxf.end.x, line.dxf.end.y))
    for hatch in doc.modelspace().query("HATCH"):
        for path in hatch.paths:
            if not hasattr(path, "vertices"):
                continue
            vertices = list(path.vertices)
            for i, v in enumerate(vertices):
                w = vertices[(i + 1) % len(vertices)]
                if len(v) < 3 or abs(v[2]) < 1e-9:
                    segments.append((f"HATCH {hatch.dxf.handle} {hatch.dxf.pattern_name} edge", v[0], v[1], w[0], w[1]))
    for tag, x1, y1, x2, y2 in segments:
        for cx, cy, r in circles:
            d = segment_distance(cx, cy, x1, y1, x2, y2)
            if d < r - 1.0:
                faults.append(f"{tag} ({x1:.1f}, {y1:.1f})-({x2:.1f}, {y2:.1f}) runs {r - d:.1f} mm "
                              f"inside the pipe at ({cx:.1f}, {cy:.1f})")


def check_view(doc, faults):
    """The header's extents are those of the drawing; the active view shows it all."""
    box = bbox.extents(doc.modelspace())
    lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    tolerance = 1.0 + 1e-6 * max(box.size.x, box.size.y)
    for axis in (0, 1):
        if abs(lo[axis] - box.extmin[axis]) > tolerance or abs(hi[axis] - box.extmax[axis]) > tolerance:
            faults.append(f"header extents {tuple(lo)[:2]}-{tuple(hi)[:2]} are not those of the drawing "
                          f"{tuple(box.extmin)[:2]}-{tuple(box.extmax)[:2]}")
            break
    active = doc.viewports.get_config("*Active")
    if not active:
        faults.append("no active viewport")
        return
    vp = active[0]
    cx, cy = vp.dxf.center[0], vp.dxf.center[1]
    height = vp.dxf.height
    width = height * vp.dxf.aspect_ratio
    if (cx - width / 2 > box.extmin.x or cx + width / 2 < box.extmax.x or
            cy - height / 2 > box.extmin.y or cy + height / 2 < box.extmax.y):
        faults.append(f"the active view {width:.0f} x {height:.0f} at ({cx:.0f}, {cy:.0f}) "
                      f"does not show the whole drawing")
    if height > 1.5 * max(box.size.y, box.size.x / vp.dxf.aspect_ratio):
        faults.append(f"the active view ({height:.0f} high) is far larger than the drawing")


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
    check_pipes_clear(doc, faults)
    check_view(doc, faults)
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
