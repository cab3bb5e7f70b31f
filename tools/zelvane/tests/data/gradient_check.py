# Prints the gradient fill of cells as openpyxl reads it: the cell, its
# value, the kind, angle, left, right, top, bottom and the stops.
#
#     gradient_check.py FILE CELL...
#     gradient_check.py --lo XLS XLSX WORKDIR CELL...
#
# The second form compares what LibreOffice shows of the cells of both
# files (it shades no cell gradient: a solid colour), read from its .xlsx
# of each: "CELL alike" when the colours are within 2 of each other in
# every channel.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testsupport"))
import zvtools  # noqa: E402

zvtools.require_tool("python3-openpyxl")
import openpyxl  # noqa: E402

if sys.argv[1] == "--lo":
    zvtools.require_tool("soffice")
    xls, xlsx, work = sys.argv[2:5]
    shown = []
    for path in (xls, xlsx):
        out = zvtools.convert(path, "xlsx:Calc MS Excel 2007 XML", os.path.join(work, os.path.basename(path) + ".lo"))
        shown.append(openpyxl.load_workbook(out).active)
    for name in sys.argv[5:]:
        colours = []
        for sheet in shown:
            fill = sheet[name].fill
            colours.append(fill.fgColor.rgb if fill.fill_type == "solid" else "none")
        a, b = colours
        alike = a != "none" and b != "none" and all(
            abs(int(a[k:k + 2], 16) - int(b[k:k + 2], 16)) <= 2 for k in (2, 4, 6))
        print(name, "alike" if alike else "differ: %s %s" % (a, b))
    sys.exit(0)

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
for name in sys.argv[2:]:
    cell = sheet[name]
    fill = cell.fill
    stops = ",".join("%g:%s" % (s.position, s.color.rgb) for s in getattr(fill, "stop", ()))
    sides = " ".join("%g" % (getattr(fill, side, 0) or 0) for side in ("degree", "left", "right", "top", "bottom"))
    print(name, cell.value, getattr(fill, "type", None) or fill.fill_type, sides, stops)
