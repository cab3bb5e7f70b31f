#!/usr/bin/python3
"""Checks that two .xlsx packages format their cells alike.

usage: compare_xlsx_styles.py IN.xlsx OUT.xlsx

openpyxl must read the same font, fill, border, number format, alignment
and protection for every used cell of every sheet of both, and the same
differential formats; LibreOffice (the project's runner, over python3-uno)
the same weight, posture, height, colour, background, number-format string,
horizontal justification and border line widths for every used cell. Prints
the first difference and exits 1; a missing tool skips (exit 77) unless
CI=true.
"""
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def colour(c):
    return None if c is None else (c.type, c.value, c.tint)


def side(s):
    # An empty side element and no side element both mean no line.
    return (None, None) if s is None else (s.style, colour(s.color))


def openpyxl_styles(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = []
        for row in sheet.iter_rows():
            for cell in row:
                f, fill, b, a, p = cell.font, cell.fill, cell.border, cell.alignment, cell.protection
                cells.append((cell.coordinate, cell.value,
                              (f.name, f.sz, f.b, f.i, f.u, f.strike, f.vertAlign, colour(f.color)),
                              (fill.fill_type, colour(fill.fgColor), colour(fill.bgColor)),
                              tuple(side(s) for s in (b.left, b.right, b.top, b.bottom, b.diagonal)),
                              cell.number_format,
                              (a.horizontal, a.vertical, a.textRotation, a.wrapText, a.indent, a.shrinkToFit),
                              (p.locked, p.hidden)))
        sheets.append(cells)
    dxfs = [repr(d) for d in book._differential_styles.dxf]
    rules = [[(r.type, r.operator, r.formula, r.dxfId) for rule in sheet.conditional_formatting for r in rule.rules]
             for sheet in book.worksheets]
    return sheets, dxfs, rules


def office_styles(desktop, path):
    import uno
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
    try:
        formats = doc.NumberFormats
        sheets = []
        for s in range(doc.Sheets.Count):
            sheet = doc.Sheets.getByIndex(s)
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            cells = []
            for r in range(cursor.RangeAddress.EndRow + 1):
                for c in range(cursor.RangeAddress.EndColumn + 1):
                    cell = sheet.getCellByPosition(c, r)
                    borders = tuple(getattr(cell, side).OuterLineWidth + getattr(cell, side).InnerLineWidth
                                    for side in ("LeftBorder", "RightBorder", "TopBorder", "BottomBorder"))
                    cells.append((cell.getString(), cell.CharWeight, cell.CharPosture.value, cell.CharHeight,
                                  cell.CharColor, cell.CharUnderline, cell.CellBackColor,
                                  formats.getByKey(cell.NumberFormat).FormatString, cell.HoriJustify.value,
                                  cell.VertJustify, cell.RotateAngle, cell.IsTextWrapped, cell.CellStyle,
                                  cell.CellProtection.IsLocked, cell.CellProtection.IsFormulaHidden, borders))
            sheets.append(cells)
        return sheets
    finally:
        doc.close(True)


def first_difference(a, b):
    for x, y in zip(a, b):
        if x != y:
            return first_difference(x, y) if isinstance(x, list) and isinstance(y, list) else "%r\n%r" % (x, y)
    return "%d entries, %d entries" % (len(a), len(b))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        zvtools.require_tool("python3-openpyxl")
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    a, b = openpyxl_styles(argv[1]), openpyxl_styles(argv[2])
    for what, x, y in zip(("cells", "differential formats", "conditional formats"), a, b):
        if x != y:
            print("openpyxl reads other %s:\n%s" % (what, first_difference(x, y)))
            return 1
    with zvtools.office() as desktop:
        x, y = office_styles(desktop, argv[1]), office_styles(desktop, argv[2])
    if x != y:
        print("LibreOffice reads other cells:\n%s" % first_difference(x, y))
        return 1
    print("same styles: %d sheet(s), %d cell(s), %d differential format(s)"
          % (len(x), sum(len(s) for s in x), len(a[1])))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
