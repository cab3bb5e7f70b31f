#!/usr/bin/python3
"""The spreadsheet screen in zelvane app-run, against committed references.

For each script NAME.apprun of the apprun folder beside this file, runs
`zelvane app-run` in a fresh application folder whose Documents hold the
LibreOffice-made grid.xls (tests/data), and requires:
  - the log to equal NAME.log (the folder's path written HOME; the launch's
    lines, the Wi-Fi server's and the single-tap notices left out);
  - every snapshot SNAP the script takes to equal NAME-SNAP.png
    (tools/imgdiff --exact);
  - for a script whose first line is "# check: saved-grid", the saved
    Documents/grid.xls as LibreOffice (python3-uno) reads it: column A's
    width the one the script set (within 1/100 inch), D41 the text the
    script stored and every other cell of the sheet as in the original;
  - for one whose first line is "# check: edited-grid", every cell's
    formula and value in the saved grid.xls equal to those of the original
    after LibreOffice makes the same entries and operations through its own
    API (B2 and B1's formulas, two rows inserted above row 3, B2:C3 copied
    to E8);
  - for one whose first line is "# check: edited-narrow", the same with
    the entries of that script (B2 "=SUM(A1:A3)", C5 "=B5:D7").
  - for one whose first line is "# check: formatted-screen", the saved
    Documents/screen.xls as LibreOffice (python3-uno) reads it: the sheet
    names and order the script's worksheet dialog left, CharWeight bold
    across the whole Costs sheet (its four corners too), and on B2:C6 the
    fill colour, centre and top alignment, wrapping and the number format
    code the script chose.
  - for one whose first line is "# check: toolbox-grid", the saved
    Documents/grid.xls as LibreOffice reads it: the thirteen line styles the
    phone toolbox's border page set (TOOLBOX_LINES: LibreOffice's line style
    and outer width for each style of the binary format), every line of the
    original's cells in its own colour (a restyled line too), the fonts of
    the font page (the whole sheet's at its corners) and the alignment
    page's alignments and wrapping.
  - for one whose first line is "# check: wrap-lines CELL...", each named
    cell's drawn lines (the log's "lines CELL ..." line) to hold the words
    of LibreOffice's lines for the same cell width: the saved workbook
    converted to PDF by LibreOffice, its lines read by pdftotext
    -bbox-layout.
  - for one whose first line is "# check: kept-cells NAME CELL=TEXT...", the
    workbook Documents/NAME as xlrd reads it: the named cells holding their
    texts and every other cell of the first sheet as in the original
    workbook; and for each line "# same: NAME OTHER", Documents/NAME byte for
    byte as Documents/OTHER.
  - for one whose first line is "# check: entered CELL:FORMULA...", every
    cell's formula and value in the saved workbook equal to those of the
    original after LibreOffice enters the same formulas on its first sheet.
  - for one whose first line is "# check: active-sheet NAME", the saved
    workbook to open on sheet NAME, its only selected tab, as LibreOffice
    and xlrd (or openpyxl) read it (the core's sheet_edit_check.py).
A script may name another workbook of tests/data on a line "# file: NAME";
it is copied into Documents under its own name instead of grid.xls. A line
"# fifo: NAME" makes a named pipe Documents/NAME besides them (no program
writes into it).

  sheet_app_run_check.py --zelvane ZELVANE --imgdiff IMGDIFF [--update] [--only NAME]

--update writes the logs and pictures as the new references instead."""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

GRID = os.path.join(HERE, "data", "grid.xls")
# The launch's lines, the shared toolbar's (the home screen's own checks
# have them), and the progress dialog's steps between 0 and 100 (as many as
# the filter reports).
DROPPED = re.compile(r"^(launch: |storage services|repositories|window: shown|process: start|wifi server: |toolbar: |"
                     r"touch: single tap|viewer: \S+ for |progress \"[A-Za-z.]+\" [1-9][0-9]? )")
# The autosave copies' names end in a random part.
AUTOSAVE_NAME = re.compile(r"((?:AutoSave/|^  )[^/ ]+?)\.[A-Za-z0-9]{6}\.(?=xlsx?\b)")
# How far the script drags column A's boundary (points, at zoom 0.85), and
# what it stores in D41.
DRAG_POINTS = 30
ZOOM = 0.85
D41_TEXT = "queued 7"


def cell_strings(doc, skip):
    """Every non-empty cell of the first sheet's used area as {(col, row): string}, but skip."""
    sheet = doc.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.RangeAddress
    out = {}
    for row in range(end.EndRow + 1):
        for col in range(end.EndColumn + 1):
            if (col, row) == skip:
                continue
            text = sheet.getCellByPosition(col, row).getString()
            if text:
                out[(col, row)] = text
    return out


def check_saved_grid(saved, log, failures):
    originals = {}
    for path, doc in zvtools.each_document([GRID, saved]):
        sheet = doc.Sheets.getByIndex(0)
        width = sheet.Columns.getByIndex(0).Width  # 1/100 mm
        d41 = sheet.getCellByPosition(3, 40).getString()
        originals[path] = (width, d41, cell_strings(doc, (3, 40)))
    width, d41, cells = originals[saved]
    widths = [int(w) for w in re.findall(r"^sheet: column A is (\d+) twips$", log, re.M)]
    if len(widths) != 2:
        failures.append("the log does not give column A's width before and after the drag")
        return
    old, new = widths
    # Widths in whole sheet pixels of 9 twips, as the grid reads them.
    moved = new // 9 - old // 9
    if abs(moved - DRAG_POINTS / ZOOM) > 1:
        failures.append("the drag widened column A by %.2f sheet pixels, not %.2f" % (moved, DRAG_POINTS / ZOOM))
    scale = originals[GRID][0] / (old * 2540.0 / 1440.0)
    expected = new * 2540.0 / 1440.0 * scale
    if abs(width - expected) > 25.4:
        failures.append("column A is %d/100 mm wide, not %.0f (%d twips at LibreOffice's %.4f)" %
                        (width, expected, new, scale))
    if d41 != D41_TEXT:
        failures.append("D41 holds %r, not %r" % (d41, D41_TEXT))
    if cells != originals[GRID][2]:
        changed = sorted(set(cells.items()) ^ set(originals[GRID][2].items()))
        failures.append("other cells changed: %r" % changed[:10])
    if not failures:
        print("saved grid.xls: column A %d -> %d twips by the drag, %d/100 mm in LibreOffice (expected %.0f), D41 %r, "
              "%d other cells as before" % (old, new, width, expected, d41, len(cells)))


def formulas_and_values(doc):
    """Every non-empty cell of the first sheet's used area as {(col, row): (formula, shown text)}."""
    sheet = doc.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.RangeAddress
    out = {}
    for row in range(end.EndRow + 1):
        for col in range(end.EndColumn + 1):
            cell = sheet.getCellByPosition(col, row)
            if cell.getFormula() or cell.getString():
                out[(col, row)] = (cell.getFormula(), cell.getString())
    return out


def check_edited_grid(saved, failures, original=GRID, entries=(((1, 1), "=SUM(A1:A3)"), ((1, 0), "=SUM(A2:A4)"))):
    found = {}
    for path, doc in zvtools.each_document([original, saved]):
        if path == original:
            # What the script does on the grid, made through LibreOffice's API.
            sheet = doc.Sheets.getByIndex(0)
            for (col, row), formula in entries:
                sheet.getCellByPosition(col, row).setFormula(formula)
            sheet.Rows.insertByIndex(2, 2)
            doc.calculateAll()
            sheet.copyRange(sheet.getCellByPosition(4, 7).CellAddress,
                            sheet.getCellRangeByName("B2:C3").RangeAddress)
            doc.calculateAll()
        found[path] = formulas_and_values(doc)
    ours, theirs = found[saved], found[original]
    name = os.path.basename(saved)
    if ours != theirs:
        changed = sorted(set(ours.items()) ^ set(theirs.items()))
        failures.append("edited %s differs from LibreOffice's own edit: %r" % (name, changed[:10]))
    else:
        print("edited %s: %d cells with the formulas and values LibreOffice makes (B1 %r, B2 %r, E8 %r, C7 %r)" %
              (name, len(ours), ours.get((1, 0)), ours.get((1, 1)), ours.get((4, 7)), ours.get((2, 6))))


def check_entered(saved, original, entries, failures):
    """The saved workbook against LibreOffice's entries of CELL:FORMULA on the original's first sheet."""
    found = {}
    for path, doc in zvtools.each_document([original, saved]):
        if path == original:
            sheet = doc.Sheets.getByIndex(0)
            for entry in entries:
                cell, formula = entry.split(":", 1)
                sheet.getCellRangeByName(cell).setFormula(formula)
            doc.calculateAll()
        found[path] = formulas_and_values(doc)
    ours, theirs = found[saved], found[original]
    if ours != theirs:
        changed = sorted(set(ours.items()) ^ set(theirs.items()))
        failures.append("%s differs from LibreOffice's own entries: %r" % (os.path.basename(saved), changed[:10]))
    else:
        print("saved %s: %d cells with the formulas and values LibreOffice makes (%s)" %
              (os.path.basename(saved), len(ours), ", ".join("%s %r" % (e.split(":", 1)[0], ours.get(
                  (ord(e[0]) - 65, int(e.split(":", 1)[0][1:]) - 1))) for e in entries)))


# What the save and export script leaves in screen.xls's first sheet: (row, column) -> the value xlrd reads
# (numbers as floats), after D2 "=B2*C2", B3 5, a row inserted above row 4 and D2 pasted at D3.
SCREEN_VALUES = {
    (0, 0): "Item", (0, 1): "Cost", (0, 2): "Count",
    (1, 0): "pens", (1, 1): 1.5, (1, 2): 10.0, (1, 3): 15.0,
    (2, 0): "paper", (2, 1): 5.0, (2, 2): 3.0, (2, 3): 15.0,
    (4, 0): "ink", (4, 1): 12.0, (4, 2): 2.0,
    (5, 0): "Total", (5, 1): 18.5, (5, 2): 15.0,
}
SCREEN_FORMULAS = {"D2": "=B2*C2", "D3": "=B3*C3", "B6": "=SUM(B2:B5)", "C6": "=SUM(C2:C5)"}


def check_autosaved_screen(home, failures):
    import xlrd
    import openpyxl
    autosaved = glob.glob(os.path.join(home, "Library", "Application Support", "Zelvane", "AutoSave", "screen.*.xls"))
    if len(autosaved) != 1:
        failures.append("no single autosaved copy of screen.xls: %r" % autosaved)
        return
    book = xlrd.open_workbook(autosaved[0])
    sheet = book.sheet_by_index(0)
    found = {}
    for row in range(sheet.nrows):
        for col in range(sheet.ncols):
            value = sheet.cell_value(row, col)
            if value != "":
                found[(row, col)] = value
    if found != SCREEN_VALUES:
        failures.append("xlrd reads the autosaved screen.xls as %r, not %r" % (found, SCREEN_VALUES))
    notes = book.sheet_by_index(1).cell_value(0, 0) if book.nsheets > 1 else None
    if book.sheet_names() != ["Costs", "Notes"] or notes != "kept as it is":
        failures.append("the autosaved screen.xls has the sheets %r, Notes!A1 %r" % (book.sheet_names(), notes))
    # LibreOffice opens it and computes the same.
    for path, doc in zvtools.each_document([autosaved[0]]):
        costs = doc.Sheets.getByIndex(0)
        formulas = {name: costs.getCellRangeByName(name).getFormula() for name in SCREEN_FORMULAS}
        total = costs.getCellRangeByName("B6").getValue()
        if formulas != SCREEN_FORMULAS or total != 18.5:
            failures.append("LibreOffice reads the autosaved screen.xls with %r, B6 %r" % (formulas, total))
    # The export as .xlsx, read by openpyxl: the same values and formulas.
    exported = os.path.join(home, "Exports", "screen-export.xlsx")
    if os.path.exists(os.path.join(home, "Exports", "screen-export.pdf")):
        failures.append("the refused export wrote screen-export.pdf")
    if not os.path.exists(exported):
        failures.append("no screen-export.xlsx")
        return
    ws = openpyxl.load_workbook(exported).worksheets[0]
    cells = {}
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is not None:
                cells[(cell.row - 1, cell.column - 1)] = cell.value
    expected = {}
    for (row, col), value in SCREEN_VALUES.items():
        name = "%s%d" % ("ABCD"[col], row + 1)
        expected[(row, col)] = SCREEN_FORMULAS.get(name, value)
    expected[(1, 3)], expected[(2, 3)] = SCREEN_FORMULAS["D2"], SCREEN_FORMULAS["D3"]
    numbers = {k: (float(v) if isinstance(v, (int, float)) else v) for k, v in cells.items()}
    if numbers != expected:
        failures.append("openpyxl reads screen-export.xlsx as %r, not %r" % (numbers, expected))
    if not failures:
        print("autosaved screen.xls: %d cells as expected by xlrd (B6 %r), LibreOffice's formulas %r; "
              "screen-export.xlsx: %d cells by openpyxl" % (len(found), found.get((5, 1)), SCREEN_FORMULAS,
                                                            len(cells)))


# What the formatting script leaves in the saved screen.xls: the sheets in order, the formatted range of Costs,
# the fill colour as LibreOffice's 0xRRGGBB (swatch 2 is pure red) and the number format code.
FORMATTED_SHEETS = ["Plan", "Costs", "Remarks"]
FORMATTED_RANGE = "B2:C6"
FORMATTED_FILL = 0xFF0000
FORMATTED_CODE = "#,##0.000"


def check_formatted_screen(saved, log, failures):
    import uno  # noqa: F401 (makes the com.sun.star names importable)
    from com.sun.star.awt.FontWeight import BOLD
    from com.sun.star.table.CellHoriJustify import CENTER
    from com.sun.star.table.CellVertJustify2 import TOP  # VertJustify is a CellVertJustify2 constant
    # The script's own account of what it did, which LibreOffice must read back.
    said = {"fill": re.findall(r"^format: fill colour (\d+)$", log, re.M),
            "code": re.findall(r'^format: number "(.*)"$', log, re.M),
            "sheets": re.findall(r"^sheets \[(.*)\] active=\d+$", log, re.M)}
    fill = int(said["fill"][-1]) if said["fill"] else -1
    # The screen packs red + green * 256 + blue * 65536; LibreOffice's colour is 0xRRGGBB.
    if (fill & 0xFF) << 16 | (fill & 0xFF00) | (fill >> 16) != FORMATTED_FILL or \
            said["code"][-1:] != [FORMATTED_CODE] or said["sheets"][-1:] != [", ".join(FORMATTED_SHEETS)]:
        failures.append("the script's log does not say what the check expects: %r" % said)
    for path, doc in zvtools.each_document([saved]):
        names = list(doc.Sheets.getElementNames())
        if names != FORMATTED_SHEETS:
            failures.append("the saved screen.xls has the sheets %r, not %r" % (names, FORMATTED_SHEETS))
            continue
        costs = doc.Sheets.getByName("Costs")
        found = []
        for name in ("A1", "IV1", "A65536", "IV65536", "D8", "B2", "C6"):
            weight = costs.getCellRangeByName(name).CharWeight
            if weight != BOLD:
                failures.append("Costs!%s has CharWeight %r, not bold" % (name, weight))
        area = costs.getCellRangeByName(FORMATTED_RANGE)
        formats = doc.NumberFormats
        for row in range(area.RangeAddress.EndRow - area.RangeAddress.StartRow + 1):
            for col in range(area.RangeAddress.EndColumn - area.RangeAddress.StartColumn + 1):
                cell = area.getCellByPosition(col, row)
                got = (cell.CellBackColor, cell.HoriJustify, cell.VertJustify, cell.IsTextWrapped,
                       formats.getByKey(cell.NumberFormat).FormatString)
                want = (FORMATTED_FILL, CENTER, TOP, True, FORMATTED_CODE)
                if got != want:
                    failures.append("Costs %s+%d,%d reads %r, not %r" % (FORMATTED_RANGE, col, row, got, want))
                found.append(got)
        # Outside the range the cells keep no fill, the standard alignment and no wrapping.
        outside = costs.getCellRangeByName("D2")
        if outside.CellBackColor != -1 or outside.IsTextWrapped:
            failures.append("Costs!D2 has the fill %r, wrapping %r" % (outside.CellBackColor, outside.IsTextWrapped))
        if not failures:
            print("saved screen.xls by LibreOffice: sheets %r, bold at the corners, %s %d cells with fill %06X, "
                  "%s/vertical %d (top), wrapped, %r" % (names, FORMATTED_RANGE, len(found), found[0][0], found[0][1].value,
                                           found[0][2], found[0][4]))


# Each line style of the binary format's borders as LibreOffice reads it from an .xls: its LineStyle constant
# (com.sun.star.table.BorderLineStyle) and OuterLineWidth (1/100 mm).
TOOLBOX_LINES = {
    1: ("SOLID", 26),           # thin
    2: ("SOLID", 62),           # medium
    3: ("FINE_DASHED", 26),     # dashed
    4: ("DOTTED", 26),          # dotted
    5: ("SOLID", 88),           # thick
    6: ("DOUBLE_THIN", 18),     # double
    7: ("SOLID", 2),            # hair
    8: ("DASHED", 62),          # medium dashed
    9: ("DASH_DOT", 26),        # dash-dot
    10: ("DASH_DOT", 62),       # medium dash-dot
    11: ("DASH_DOT_DOT", 26),   # dash-dot-dot
    12: ("DASH_DOT_DOT", 62),   # medium dash-dot-dot
    13: ("DASH_DOT", 62),       # slanted dash-dot
}
# Where the script put style S: the top, left and inside lines of F(19+2S):G(20+2S).
TOOLBOX_FONTS = {"A1": ("Liberation Serif", 12), "IV1": ("Liberation Serif", 12),
                 "A65536": ("Liberation Serif", 12), "IV65536": ("Liberation Serif", 12),
                 "D4": ("Liberation Serif", 12), "B2": ("DejaVu Sans", 16), "C3": ("DejaVu Sans", 16)}
TOOLBOX_ALIGN = {"E2": ("RIGHT", "TOP", True), "E3": ("RIGHT", "TOP", True), "E4": ("CENTER", "CENTER", False)}


def check_toolbox_grid(saved, failures):
    import uno
    from com.sun.star.table import BorderLineStyle, CellVertJustify2

    def sides(cell):
        return {"top": cell.TopBorder, "bottom": cell.BottomBorder, "left": cell.LeftBorder, "right": cell.RightBorder}

    lines = {}
    for path, doc in zvtools.each_document([GRID, saved]):
        sheet = doc.Sheets.getByIndex(0)
        if path == GRID:
            lines[path] = {(col, row, side): (b.LineStyle, b.OuterLineWidth, b.Color)
                           for row in range(12) for col in range(5)
                           for side, b in sides(sheet.getCellByPosition(col, row)).items() if b.OuterLineWidth > 0}
            continue
        lines[path] = {(col, row, side): (b.LineStyle, b.OuterLineWidth, b.Color)
                       for row in range(12) for col in range(5)
                       for side, b in sides(sheet.getCellByPosition(col, row)).items() if b.OuterLineWidth > 0}
        for style, (name, width) in TOOLBOX_LINES.items():
            row = 19 + 2 * style
            want = (getattr(BorderLineStyle, name), width)
            found = {"F%d top" % row: sheet.getCellRangeByName("F%d" % row).TopBorder,
                     "F%d left" % row: sheet.getCellRangeByName("F%d" % row).LeftBorder,
                     "G%d left (inside)" % row: sheet.getCellRangeByName("G%d" % row).LeftBorder,
                     "F%d top (inside)" % (row + 1): sheet.getCellRangeByName("F%d" % (row + 1)).TopBorder}
            for where, b in found.items():
                if (b.LineStyle, b.OuterLineWidth) != want:
                    failures.append("style %d: %s is LineStyle %d width %d, not %s %d" %
                                    (style, where, b.LineStyle, b.OuterLineWidth, name, width))
            right = sheet.getCellRangeByName("G%d" % row).RightBorder
            if right.OuterLineWidth != 0:
                failures.append("style %d: G%d has a right line the script did not set" % (style, row))
        for name, (font, height) in TOOLBOX_FONTS.items():
            cell = sheet.getCellRangeByName(name)
            if (cell.CharFontName, cell.CharHeight) != (font, height):
                failures.append("%s is in %s %s, not %s %s" % (name, cell.CharFontName, cell.CharHeight, font, height))
        for name, (hori, vert, wrap) in TOOLBOX_ALIGN.items():
            cell = sheet.getCellRangeByName(name)
            got = (cell.HoriJustify.value, cell.VertJustify, cell.IsTextWrapped)
            want = (hori, getattr(CellVertJustify2, vert), wrap)
            if got != want:
                failures.append("%s is aligned %r, not %r" % (name, got, want))
    ours, original = lines[saved], lines[GRID]
    # B7's bottom line became double (B8's top shows it too); every line keeps its colour.
    restyled = {(1, 6, "bottom"), (1, 7, "top")}
    for key, (style, width, colour) in original.items():
        got = ours.get(key)
        if got is None or got[2] != colour or (key not in restyled and got[:2] != (style, width)):
            failures.append("the line %r was %r, now %r" % (key, (style, width, colour), got))
    b7 = ours.get((1, 6, "bottom"))
    if not b7 or b7[0] != BorderLineStyle.DOUBLE_THIN:
        failures.append("B7's bottom line is %r, not double" % (b7,))
    if not failures:
        print("saved grid.xls by LibreOffice: the 13 line styles as the table maps them, %d lines of the original in "
              "their colours (B7's double bottom %06X), fonts %r, alignments %r" %
              (len(original), b7[2], sorted(TOOLBOX_FONTS.items())[:2], sorted(TOOLBOX_ALIGN.items())))


def pdf_lines(pdf):
    """The words of each line of the PDF's first page, top to bottom."""
    import xml.etree.ElementTree as ET
    html = pdf + ".html"
    subprocess.run(["pdftotext", "-bbox-layout", "-f", "1", "-l", "1", pdf, html], check=True, timeout=120)
    root = ET.parse(html).getroot()
    lines = []
    for line in root.iter():
        if line.tag.endswith("line"):
            words = [w.text for w in line if w.tag.endswith("word") and w.text]
            lines.append((float(line.get("yMin")), float(line.get("xMin")), words))
    lines.sort()
    return [words for _, _, words in lines]


def check_wrap_lines(workbook, log, cells, work, failures):
    ours = {}
    for m in re.finditer(r'^lines (\S+)((?: "[^"]*")*)$', log, re.M):
        ours[m.group(1)] = [l.split() for l in re.findall(r'"([^"]*)"', m.group(2))]
    zvtools.convert(workbook, "pdf", work)
    theirs = pdf_lines(os.path.join(work, os.path.splitext(os.path.basename(workbook))[0] + ".pdf"))
    for cell in cells:
        if cell not in ours:
            failures.append("wrap-lines: the log gives no lines of %s" % cell)
            continue
        words = [w for l in ours[cell] for w in l]
        # LibreOffice's lines that hold the cell's words, in order.
        found, rest = [], list(words)
        for line in theirs:
            if rest and line and line == rest[:len(line)]:
                found.append(line)
                rest = rest[len(line):]
        if rest or found != ours[cell]:
            failures.append("wrap-lines: %s is drawn in the lines %r, LibreOffice draws %r" %
                            (cell, [" ".join(l) for l in ours[cell]], [" ".join(l) for l in found]))
        else:
            print("%s: %d lines, as LibreOffice breaks them: %s" % (cell, len(found), " / ".join(" ".join(l) for l in found)))


def check_kept_cells(first, head, home, original, failures):
    import xlrd
    words = first.split()[3:]
    saved, cells = words[0], dict(w.split("=", 1) for w in words[1:])

    def values(path):
        sheet = xlrd.open_workbook(path).sheet_by_index(0)
        return {(r, c): sheet.cell_value(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)
                if sheet.cell_value(r, c) != ""}

    def address(name):
        col, row = re.match(r"([A-Z]+)(\d+)$", name).groups()
        return int(row) - 1, sum((ord(ch) - 64) * 26 ** i for i, ch in enumerate(reversed(col))) - 1

    got = values(os.path.join(home, "Documents", saved))
    expected = values(original)
    for name, text in cells.items():
        expected[address(name)] = text
    if got != expected:
        failures.append("Documents/%s holds %r, not %r" % (saved, sorted(set(got.items()) ^ set(expected.items())),
                                                        "the original's cells and %s" % cells))
    else:
        print("Documents/%s: %d cells as the original's, with %s" % (saved, len(got), cells))
    for line in head:
        if line.startswith("# same: "):
            a, b = line.split()[2:4]
            with open(os.path.join(home, "Documents", a), "rb") as f, open(os.path.join(home, "Documents", b), "rb") as g:
                if f.read() != g.read():
                    failures.append("Documents/%s is not byte for byte Documents/%s" % (a, b))
                else:
                    print("Documents/%s: byte for byte Documents/%s" % (a, b))


def check_active_sheet(saved, sheet, failures):
    """The sheet the saved workbook opens on, as the spreadsheet core's checker prints it for each reader."""
    checker = os.path.join(HERE, "..", "..", "core", "tests", "data", "sheet_edit_check.py")
    run = subprocess.run([sys.executable, checker, "active", saved], capture_output=True, text=True, timeout=600)
    readers = run.stdout.splitlines()
    wanted = ": active %s, selected %s" % (sheet, sheet)
    if run.returncode != 0 or len(readers) != 2 or not all(line.endswith(wanted) for line in readers):
        failures.append("%s opens on another sheet than %s: %s%s" % (os.path.basename(saved), sheet, run.stdout,
                                                                       run.stderr))
    else:
        print("saved %s: %s" % (os.path.basename(saved), "; ".join(readers)))


# The tools each kind of "# check:" line needs (LibreOffice alone when not named).
CHECK_TOOLS = {"toolbox-grid": ("soffice", "python3-uno"), "formatted-screen": ("soffice", "python3-uno"),
               "wrap-lines": ("soffice", "pdftotext"), "kept-cells": ("python3-xlrd",)}


def run_script(zelvane, script, home, out, device, head, name, failures):
    """Runs the script in the home; a script with "# lock-folder: DIR" lines runs in parts: before each such line
    the run ends (the application killed by the part's end), the folder (inside the home) is made read-only
    (chattr +i for root, whom the mode bits do not stop), and the next part runs in the same home. The folder's
    files are hashed before the next part and compared after it; the outputs are joined. Returns the completed
    process of the parts (stdout joined) or None on failure."""
    parts, locks, current = [], [], []
    for line in head:
        if line.startswith("# lock-folder: "):
            parts.append(current)
            locks.append(line[len("# lock-folder: "):].strip())
            current = []
        else:
            current.append(line)
    parts.append(current)
    stdout = ""
    locked = []
    try:
        for i, part in enumerate(parts):
            if i > 0:
                folder = os.path.join(home, locks[i - 1])
                before = folder_hashes(folder)
                lock_folder(folder)
                locked.append((folder, before))
            path = script
            if len(parts) > 1:
                path = os.path.join(os.path.dirname(out), "part%d.apprun" % i)
                with open(path, "w") as f:
                    f.write("\n".join(part) + "\n")
            run = subprocess.run([zelvane, "app-run", path, "--home", home, "--out", out] + device,
                                 capture_output=True, text=True, timeout=1200)
            if run.returncode != 0:
                failures.append("%s: app-run ended with %d: %s" % (name, run.returncode, run.stderr))
                return None
            stdout += run.stdout
    finally:
        for folder, _ in locked:
            unlock_folder(folder)
    for folder, before in locked:
        after = folder_hashes(folder)
        if after != before:
            failures.append("%s: the locked folder changed: %r before, %r after" % (name, before, after))
        else:
            print("%s: the locked folder keeps its %d files byte for byte (%s)" %
                  (name, len(after), ", ".join("%s %s" % (k, v[:12]) for k, v in sorted(after.items()))))
    return subprocess.CompletedProcess([], 0, stdout, "")


def folder_hashes(folder):
    import hashlib
    out = {}
    for entry in sorted(os.listdir(folder)):
        with open(os.path.join(folder, entry), "rb") as f:
            out[AUTOSAVE_NAME.sub(r"\1.XXXXXX.", "AutoSave/" + entry)] = hashlib.sha256(f.read()).hexdigest()
    return out


def lock_folder(folder):
    if os.geteuid() == 0:
        subprocess.run(["chattr", "+i", folder], check=True)
    else:
        os.chmod(folder, 0o555)


def unlock_folder(folder):
    if os.geteuid() == 0:
        subprocess.run(["chattr", "-i", folder], check=False)
    else:
        os.chmod(folder, 0o755)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zelvane", required=True, type=zvtools.host_program)
    parser.add_argument("--imgdiff", required=True)
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--only", help="runs only the script of this name")
    args = parser.parse_args()
    failures = []
    scripts = sorted(glob.glob(os.path.join(HERE, "apprun", (args.only or "*") + ".apprun")))
    if not scripts:
        raise SystemExit("no scripts in " + os.path.join(HERE, "apprun"))
    for script in scripts:
        name = os.path.splitext(os.path.basename(script))[0]
        with open(script) as f:
            head = f.read().splitlines()
        first = head[0] + "\n" if head else ""
        files = [os.path.join(HERE, "data", line[len("# file: "):].strip()) for line in head
                 if line.startswith("# file: ")] or [GRID]
        workbook = files[0]
        saved = os.path.join("Documents", os.path.basename(workbook))
        with tempfile.TemporaryDirectory(prefix="zvsheetapprun-") as work:
            home = os.path.join(work, "home")
            out = os.path.join(work, "out")
            os.makedirs(os.path.join(home, "Documents"))
            # A folder for exports that no file list shows.
            os.makedirs(os.path.join(home, "Exports"))
            for path in files:
                shutil.copyfile(path, os.path.join(home, "Documents", os.path.basename(path)))
            for line in head:
                if line.startswith("# fifo: "):
                    os.mkfifo(os.path.join(home, "Documents", line[len("# fifo: "):].strip()))
            device = ["--device", "tablet"] if "# device: tablet" in head else []
            run = run_script(args.zelvane, script, home, out, device, head, name, failures)
            if run is None:
                continue
            lines = [AUTOSAVE_NAME.sub(r"\1.XXXXXX.", l.replace(home, "HOME")) for l in run.stdout.splitlines()
                     if not DROPPED.search(l)]
            log = "\n".join(lines) + "\n"
            reference = os.path.join(HERE, "apprun", name + ".log")
            shots = sorted(glob.glob(os.path.join(out, "*.png")))
            if args.update:
                with open(reference, "w") as f:
                    f.write(log)
                for shot in shots:
                    shutil.copyfile(shot, os.path.join(HERE, "apprun", name + "-" + os.path.basename(shot)))
            else:
                with open(reference) as f:
                    expected = f.read()
                if log != expected:
                    failures.append("%s: the log differs\n--- got\n%s--- expected\n%s" % (name, log, expected))
                for shot in shots:
                    ref = os.path.join(HERE, "apprun", name + "-" + os.path.basename(shot))
                    same = zvtools.imgdiff(args.imgdiff, ["--exact", shot, ref])
                    if same.returncode != 0:
                        failures.append("%s: %s differs from its reference: %s%s" %
                                        (name, os.path.basename(shot), same.stdout, same.stderr))
            kind = first.split()[2] if first.startswith("# check: ") else None
            if kind:
                try:
                    for tool in CHECK_TOOLS.get(kind, ("soffice",)):
                        zvtools.require_tool(tool)
                except zvtools.ToolMissing as e:
                    print("skipped: %s" % e)
                    return 77
            if kind == "saved-grid":
                check_saved_grid(os.path.join(home, "Documents", "grid.xls"), run.stdout, failures)
            elif kind == "edited-grid":
                check_edited_grid(os.path.join(home, saved), failures)
            elif kind == "autosaved-screen":
                check_autosaved_screen(home, failures)
            elif kind == "toolbox-grid":
                check_toolbox_grid(os.path.join(home, saved), failures)
            elif kind == "formatted-screen":
                check_formatted_screen(os.path.join(home, saved), run.stdout, failures)
            elif kind == "edited-narrow":
                check_edited_grid(os.path.join(home, saved), failures, workbook,
                                  (((1, 1), "=SUM(A1:A3)"), ((2, 4), "=B5:D7")))
            elif kind == "entered":
                check_entered(os.path.join(home, saved), workbook, first.split()[3:], failures)
            elif kind == "active-sheet":
                check_active_sheet(os.path.join(home, saved), first.split()[3], failures)
            elif kind == "wrap-lines":
                check_wrap_lines(workbook, run.stdout, first.split()[3:], work, failures)
            elif kind == "kept-cells":
                check_kept_cells(first, head, home, workbook, failures)
        print("%s: %d log lines, %d pictures" % (name, len(lines), len(shots)))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    zvtools.run_main(main)
