#!/usr/bin/python3
"""Lists a workbook's named cell styles as LibreOffice and the Python
readers see them: named_styles_check.py CELLS FILE..., CELLS a comma list
(A1,B1). After "== NAME" (the file's name), one line each:
  lo CELL STYLE font=NAME/SIZE/WEIGHT color=RRGGBB back=RRGGBB border=WIDTH format=CODE
                                   LibreOffice's style of each cell and the look it
                                   shows there
  lo-style STYLE font=... back=... border=...   each style of the document's own
                                   (not LibreOffice's defaults), sorted by name
  xlrd-style NAME builtin|user      each style of an .xls as python3-xlrd reads it
  xlrd CELL NAME                   the style that a cell's XF names as its parent
  openpyxl-style NAME              each named style of an .xlsx (python3-openpyxl)
  openpyxl CELL NAME               a cell's style
LibreOffice names the built-in styles of an .xls "Excel_BuiltIn_Percent" and of
an .xlsx "Excel Built-in Percent": both are listed in the second form.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
import zvtools  # noqa: E402


def lo_name(name):
    return name.replace("Excel_BuiltIn_", "Excel Built-in ")


def look(props, formats=None):
    text = "font=%s/%.1f/%d color=%06x back=%06x border=%d" % (
        props.CharFontName, props.CharHeight, props.CharWeight, props.CharColor & 0xFFFFFF,
        props.CellBackColor & 0xFFFFFF, props.LeftBorder.OuterLineWidth)
    if formats is not None:
        text += " format=%s" % formats.getByKey(props.NumberFormat).FormatString
    return text


def cell_refs(cells):
    for ref in cells:
        yield ref, int(ref[1:]) - 1, ord(ref[0]) - ord("A")


def python_readers(path, cells):
    lines = []
    if path.endswith(".xls"):
        import xlrd
        book = xlrd.open_workbook(path, formatting_info=True)
        by_xf = {}
        for name, (builtin, xf) in sorted(book.style_name_map.items()):
            lines.append("xlrd-style %s %s" % (name, "builtin" if builtin else "user"))
            by_xf.setdefault(xf, name)
        sheet = book.sheet_by_index(0)
        for ref, row, col in cell_refs(cells):
            if row >= sheet.nrows or col >= sheet.row_len(row):
                lines.append("xlrd %s none" % ref)  # no record for the cell
                continue
            parent = book.xf_list[sheet.cell_xf_index(row, col)].parent_style_index
            lines.append("xlrd %s %s" % (ref, by_xf.get(parent, "?")))
    else:
        import openpyxl
        book = openpyxl.load_workbook(path)
        for name in book.named_styles:
            lines.append("openpyxl-style %s" % name)
        sheet = book.active
        for ref, _, _ in cell_refs(cells):
            lines.append("openpyxl %s %s" % (ref, sheet[ref].style))
    return lines


def main():
    cells = sys.argv[1].split(",")
    paths = sys.argv[2:]
    readings = {}
    for path, doc in zvtools.each_document(paths):
        lines = []
        family = doc.StyleFamilies.getByName("CellStyles")
        formats = doc.NumberFormats
        sheet = doc.Sheets.getByIndex(0)
        for ref in cells:
            c = sheet.getCellRangeByName(ref)
            lines.append("lo %s %s %s" % (ref, lo_name(c.CellStyle), look(c, formats)))
        own = []
        for i in range(family.Count):
            style = family.getByIndex(i)
            if style.isUserDefined():
                own.append("lo-style %s %s" % (lo_name(style.Name), look(style)))
        lines += sorted(own)
        readings[path] = lines
    for path in paths:
        print("== " + os.path.basename(path))
        for line in readings[path] + python_readers(path, cells):
            print(line)


if __name__ == "__main__":
    zvtools.run_main(main)
