#!/usr/bin/env python3
"""Writes resources/examples/StreetNetwork.xml: a small stormwater network in
LandXML 1.2 to try the pipe class schedule on with the sample project.

A ground surface of 25 x 17 points 10 m apart (a gentle valley falling to the
east), and a trunk line of nine manholes along it with two branches, DN 375 to
DN 1050, laid from about 0.5 m to 6 m below the ground, so that the schedule
shows several classes, a cover below the least allowed, and an egg-shaped pipe
it does not schedule; and the street's centreline over the trunk line, to zone
the pipes beside it by.

    /usr/bin/python3 tools/make_example_network.py resources/examples
"""
import math
import os
import sys


def ground(x, y):
    return 50.0 - 0.012 * x + 0.8 * math.cos((y - 80.0) / 60.0) + 0.3 * math.sin(x / 40.0)


def main(folder):
    nx, ny, step = 25, 17, 10.0
    points = []
    for j in range(ny):
        for i in range(nx):
            x, y = i * step, j * step
            points.append((j * nx + i + 1, x, y, ground(x, y)))
    faces = []
    for j in range(ny - 1):
        for i in range(nx - 1):
            a = j * nx + i + 1
            faces.append((a, a + 1, a + nx + 1))
            faces.append((a, a + nx + 1, a + nx))
    # name, easting, northing, depth of the invert below the ground (m)
    structures = [
        ("MH1", 10, 80, 1.6), ("MH2", 40, 80, 2.2), ("MH3", 70, 82, 3.4), ("MH4", 100, 84, 5.2),
        ("MH5", 130, 84, 9.8), ("MH6", 160, 82, 4.1), ("MH7", 190, 80, 2.6), ("MH8", 215, 80, 1.25),
        ("MH9", 235, 80, 2.2), ("MH10", 70, 120, 1.55), ("MH11", 70, 150, 1.2), ("MH12", 130, 40, 2.0),
        ("MH13", 130, 15, 1.8),
    ]
    where = {name: (x, y, depth) for name, x, y, depth in structures}
    # name, from, to, inside diameter (mm), wall (mm), shape
    pipes = [
        ("SW1", "MH1", "MH2", 375, 40, "circ"), ("SW2", "MH2", "MH3", 450, 45, "circ"),
        ("SW3", "MH3", "MH4", 600, 55, "circ"), ("SW4", "MH4", "MH5", 750, 70, "circ"),
        ("SW5", "MH5", "MH6", 900, 80, "circ"), ("SW6", "MH6", "MH7", 900, 80, "circ"),
        ("SW7", "MH7", "MH8", 1050, 90, "circ"), ("SW8", "MH8", "MH9", 1050, 90, "circ"),
        ("BR1", "MH11", "MH10", 375, 40, "circ"), ("BR2", "MH10", "MH3", 450, 45, "circ"),
        ("BR3", "MH13", "MH12", 600, 0, "egg"), ("BR4", "MH12", "MH5", 525, 50, "circ"),
    ]
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- An example stormwater network for the pipe class schedule (written by tools/make_example_network.py). -->',
           '<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2026-12-13" time="00:00:00">',
           '  <Units>',
           '    <Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" diameterUnit="millimeter"/>',
           '  </Units>',
           '  <Project name="Example street"/>',
           '  <Surfaces>',
           '    <Surface name="Existing ground">',
           '      <Definition surfType="TIN">',
           '        <Pnts>']
    for pid, x, y, z in points:
        out.append('          <P id="%d">%.3f %.3f %.3f</P>' % (pid, y, x, z))
    out.append('        </Pnts>')
    out.append('        <Faces>')
    for f in faces:
        out.append('          <F>%d %d %d</F>' % f)
    out += ['        </Faces>', '      </Definition>', '    </Surface>', '  </Surfaces>',
            # The street over the trunk line, its centreline within 3 m of it.
            '  <Alignments>', '    <Alignment name="Main St" length="240.0" staStart="0.0">', '      <CoordGeom>',
            '        <Line><Start>83.000 0.000</Start><End>83.000 240.000</End></Line>', '      </CoordGeom>',
            '    </Alignment>', '  </Alignments>',
            '  <PipeNetworks>', '    <PipeNetwork name="Stormwater" pipeNetType="storm">', '      <Structs>']
    for name, x, y, depth in structures:
        rim = ground(x, y)
        out.append('        <Struct name="%s" elevRim="%.3f">' % (name, rim))
        out.append('          <Center>%.3f %.3f</Center>' % (y, x))
        out.append('          <CircStruct diameter="1050"/>')
        for pname, a, b, _, _, _ in pipes:
            if name in (a, b):
                # The downstream invert 20 mm below the upstream one at a manhole.
                level = rim - depth - (0.02 if name == a else 0.0)
                out.append('          <Invert elev="%.3f" flowDir="%s" refPipe="%s"/>' %
                           (level, "out" if name == a else "in", pname))
        out.append('        </Struct>')
    out += ['      </Structs>', '      <Pipes>']
    for name, a, b, dia, wall, shape in pipes:
        out.append('        <Pipe name="%s" refStart="%s" refEnd="%s">' % (name, a, b))
        if shape == "circ":
            out.append('          <CircPipe diameter="%d" thickness="%d" material="Concrete"/>' % (dia, wall))
        else:
            out.append('          <EggPipe height="%d" span="%d" material="Concrete"/>' % (dia, dia * 2 // 3))
        out.append('        </Pipe>')
    out += ['      </Pipes>', '    </PipeNetwork>', '  </PipeNetworks>', '</LandXML>', '']
    path = os.path.join(folder, "StreetNetwork.xml")
    with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))
    os.replace(path + ".tmp", path)
    print("wrote", path)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/examples")
