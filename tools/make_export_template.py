#!/usr/bin/python3
"""Writes resources/Export.dat, the template of the DXF installation drawing:
a complete ASCII DXF (AutoCAD 2000, drawing units millimetres) with an empty
ENTITIES section, made with ezdxf. Its own handles stay below 0x100, where
the drawing's entity handles start, and its handle seed lies far above them.

    /usr/bin/python3 tools/make_export_template.py resources/Export.dat
"""
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.units = ezdxf.units.MM
doc.header["$MEASUREMENT"] = 1
doc.header["$LUNITS"] = 2
doc.header["$INSUNITS"] = 4
largest = max(int(e.dxf.handle, 16) for e in doc.entitydb.values())
assert largest < 0x100, "template handles must stay below the drawing's entity handles"
doc.entitydb.handles.reset("10000")
doc.saveas(sys.argv[1])
