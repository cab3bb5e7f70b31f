#!/usr/bin/python3
"""Lists what LibreOffice shows of a workbook's defined names, print ranges
and the formulas of one sheet, from its flat ODF (.fods) conversion:
lo_sheet_names.py FODS [SHEET]. One line each:
  name NAME [in SHEET] RANGE|EXPRESSION    each named range or expression, by name
                                           (a local one with its sheet; a built-in
                                           name as _xlnm.NAME however it was read,
                                           an autofilter's own left out)
  print SHEET RANGES                       each sheet's print ranges
  value A1 FORMULA = VALUE                 each formula cell of SHEET, in order
"""
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def column_name(n):
    out = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        out = chr(65 + r) + out
    return out


def names_of(parent, scope):
    lines = []
    block = parent.find(q("table", "named-expressions"))
    if block is None:
        return lines
    for e in block:
        name = e.get(q("table", "name"))
        if name.startswith("Excel_BuiltIn_"):
            name = "_xlnm." + name[len("Excel_BuiltIn_"):]
        if name.endswith("_FilterDatabase"):
            continue
        what = e.get(q("table", "cell-range-address")) or e.get(q("table", "expression")) or ""
        lines.append("name %s%s %s" % (name, " in " + scope if scope else "", what))
    return lines


def main():
    root = ET.parse(sys.argv[1]).getroot()
    wanted = sys.argv[2] if len(sys.argv) > 2 else None
    sheet_root = root.find(q("office", "body")).find(q("office", "spreadsheet"))
    lines = names_of(sheet_root, None)
    values = []
    for table in sheet_root.iter(q("table", "table")):
        name = table.get(q("table", "name"))
        lines += names_of(table, name)
        if table.get(q("table", "print-ranges")):
            lines.append("print %s %s" % (name, table.get(q("table", "print-ranges"))))
        if name != wanted:
            continue
        row = 0
        for r in table.iter(q("table", "table-row")):
            col = 0
            for c in r:
                span = int(c.get(q("table", "number-columns-repeated"), "1"))
                formula = c.get(q("table", "formula"))
                if formula:
                    value = c.get(q("office", "value"))
                    if value is None:
                        value = "".join("".join(p.itertext()) for p in c.findall(q("text", "p")))
                    values.append("value %s%d %s = %s" % (column_name(col), row + 1, formula, value))
                col += span
            row += int(r.get(q("table", "number-rows-repeated"), "1"))
    for line in sorted(lines) + values:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
