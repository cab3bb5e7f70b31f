# Prints the gradient fill of cells as openpyxl reads it: the cell, its
# value, the kind, angle, left, right, top, bottom and the stops.
import sys
import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
for name in sys.argv[2:]:
    cell = sheet[name]
    fill = cell.fill
    stops = ",".join("%g:%s" % (s.position, s.color.rgb) for s in getattr(fill, "stop", ()))
    sides = " ".join("%g" % (getattr(fill, side, 0) or 0) for side in ("degree", "left", "right", "top", "bottom"))
    print(name, cell.value, getattr(fill, "type", None) or fill.fill_type, sides, stops)
