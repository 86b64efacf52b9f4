#!/usr/bin/python3
"""Reads DXF files with ezdxf and prints, for each file, the area inside the
boundary of every HATCH of one pattern, in the drawing's units squared: the
first path less the paths inside it, each path's straight edges by the
shoelace formula and its bulge arcs by their exact circular segments (no
flattening). One line per file: the file name and the areas in the order of
the hatches.

    /usr/bin/python3 tests/export/hatch_area.py PATTERN FILE.dxf ...
"""
import math
import sys

import ezdxf


def path_area(vertices):
    """Signed area of a closed polyline path (x, y, bulge): counter-clockwise positive."""
    twice = 0.0
    arcs = 0.0
    n = len(vertices)
    for i, (x1, y1, bulge) in enumerate(vertices):
        x2, y2, _ = vertices[(i + 1) % n]
        twice += x1 * y2 - x2 * y1
        if abs(bulge) > 1e-12:
            sweep = 4.0 * math.atan(abs(bulge))
            chord = math.hypot(x2 - x1, y2 - y1)
            radius = chord / (2.0 * math.sin(sweep / 2.0))
            segment = radius * radius * (sweep - math.sin(sweep)) / 2.0
            # A positive bulge turns counter-clockwise: the arc lies to the
            # right of the chord, outside a counter-clockwise path.
            arcs += segment if bulge > 0 else -segment
    return twice / 2.0 + arcs


def hatch_area(hatch):
    areas = []
    for path in hatch.paths:
        vertices = [(v[0], v[1], v[2] if len(v) > 2 else 0.0) for v in path.vertices]
        areas.append(abs(path_area(vertices)))
    return areas[0] - sum(areas[1:]) if areas else 0.0


def main():
    pattern = sys.argv[1]
    for name in sys.argv[2:]:
        doc = ezdxf.readfile(name)
        hatches = doc.modelspace().query(f'HATCH[pattern_name=="{pattern}"]')
        print(name, *(repr(hatch_area(h)) for h in hatches))
    return 0


if __name__ == "__main__":
    sys.exit(main())
