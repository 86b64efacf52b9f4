#!/usr/bin/python3
"""Reads an .xlsx workbook with openpyxl, a reader independent of the writer,
and prints it as JSON: per sheet its frozen cell and its rows, each value with
its type ("n" number, "s" text, "" empty)."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": [], "title": book.properties.title}
for ws in book.worksheets:
    rows = []
    for row in ws.iter_rows(values_only=True):
        rows.append([[("n" if isinstance(v, (int, float)) else "" if v is None else "s"),
                      v if v is not None else ""] for v in row])
    widths = {k: v.width for k, v in ws.column_dimensions.items()}
    out["sheets"].append({"name": ws.title, "freeze": ws.freeze_panes, "rows": rows, "widths": widths})
json.dump(out, sys.stdout)
