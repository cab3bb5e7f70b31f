#!/usr/bin/python3
"""Compares what the .xlsx filter reads and writes with what openpyxl and
LibreOffice read from the same files.

  compare_others.py listing [--calculated] FILE LISTING [FILE LISTING ...]
      LISTING is `zelvane xlsx-open FILE` (or `xls-open` of the same
      workbook). For every listed cell: openpyxl (formulas, and cached
      values with data_only=True) gives the same type, the same number
      (cells in the General format), text, boolean or error, and the same
      formula text; LibreOffice shows the same display text. Each FILE must
      be an .xlsx package openpyxl reads. With --calculated, a formula the
      file holds no value for is compared with what LibreOffice calculates
      too.

  compare_others.py roundtrip IN OUT OUT2 [IN OUT OUT2 ...]
      OUT is IN saved by the filter, OUT2 is OUT saved again. openpyxl reads
      the same sheets, states, cells, values, formulas, number formats,
      merged ranges, column widths, row heights, freeze panes, defined
      names, data validations, conditional formats and hyperlinks from IN
      and OUT; LibreOffice shows the same display text in every cell of IN
      and OUT; every member of OUT2 is byte-identical to OUT's (a second save
      is a fixed point).

  compare_others.py names [--as-read] REFERENCE SAVED [REFERENCE SAVED ...]
      SAVED is an .xlsx or .xls the filter wrote of the same workbook as
      REFERENCE (an .xls or .xlsx). LibreOffice reads the same workbook and
      sheet names (text and content), print areas and print titles from
      both; openpyxl reads the same defined names, print areas and print
      titles when both are .xlsx (with --as-read, SAVED being REFERENCE
      saved, the two definedNames elements are also the same in canonical
      XML: the names are written back as read); when REFERENCE is an .xlsx
      and SAVED an
      .xls, xlrd's name_map holds every name openpyxl reads with the same
      sheet and hidden flag, and the print areas and titles as built-in
      names of the same sheets. Prints what LibreOffice reads of each SAVED
      as "fact NAME: ..." lines; a REFERENCE without names is an error
      (nothing would be compared).

  compare_others.py cells SOURCE SAVED [SOURCE SAVED ...]
      SAVED is SOURCE (an .xls or .xlsx) saved as .xlsx by the filter.
      LibreOffice reads the same sheets and, in every cell, the same
      formula, the same array range of an array formula (its anchor and
      size) and the same value from both; openpyxl reads from SAVED each
      array formula of LibreOffice's at its anchor alone, with LibreOffice's
      range as its "ref" and the same formula text, the other cells of the
      block as values, and every other formula as LibreOffice reads it (but
      in the cells of a data table, whose formulas openpyxl does not keep).
      Prints LibreOffice's cells of each SAVED as "cell SHEET!A1 ..." lines.

Prints each difference and "checked N" at the end; exit 1 on a difference,
77 when a tool is missing outside CI.
"""
import math
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

problems = []


def problem(text):
    problems.append(text)
    print(text)


# ---- LibreOffice ----

def lo_texts(paths):
    """{path: {(sheet, "A1"): display text}} of every non-empty cell, as
    LibreOffice shows it (one start for all files)."""
    import uno  # noqa: F401 - sets up the bridge
    from com.sun.star.table.CellContentType import EMPTY

    out = {}
    for path, doc in zvtools.each_document(paths, "zvtest-xlsx-others-"):
        texts = {}
        for sheet in doc.Sheets:
            # VALUE | DATETIME | STRING | FORMULA
            ranges = sheet.queryContentCells(1 | 2 | 4 | 16)
            cells = ranges.getCells().createEnumeration()
            while cells.hasMoreElements():
                cell = cells.nextElement()
                if cell.getType() == EMPTY:
                    continue
                a = cell.getCellAddress()
                texts[(sheet.Name, zvtools.column_name(a.Column) + str(a.Row + 1))] = cell.getString()
        out[path] = texts
    return out


def lo_cells(paths):
    """{path: [(sheet, {"A1": (formula, array range or "", value)})]} as
    LibreOffice reads each workbook: every cell of each sheet's used area
    that holds anything."""
    import uno  # noqa: F401 - sets up the bridge
    from com.sun.star.table.CellContentType import EMPTY, TEXT, FORMULA
    from com.sun.star.sheet.FormulaResult import STRING

    out = {}
    for path, doc in zvtools.each_document(paths, "zvtest-xlsx-cells-"):
        sheets = []
        for sheet in doc.Sheets:
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            end = cursor.getRangeAddress()
            cells = {}
            for r in range(end.EndRow + 1):
                for c in range(end.EndColumn + 1):
                    cell = sheet.getCellByPosition(c, r)
                    kind = cell.getType()
                    if kind == EMPTY:
                        continue
                    block = ""
                    area = sheet.createCursorByRange(cell)
                    try:
                        area.collapseToCurrentArray()
                        if area.getArrayFormula():
                            a = area.getRangeAddress()
                            block = "%s%d:%s%d" % (zvtools.column_name(a.StartColumn), a.StartRow + 1,
                                                   zvtools.column_name(a.EndColumn), a.EndRow + 1)
                    except Exception:
                        pass  # not in an array
                    formula = cell.getFormula() if kind == FORMULA else ""
                    if kind == TEXT or (kind == FORMULA and cell.FormulaResultType2 == STRING):
                        value = cell.getString()
                    else:
                        value = cell.getValue()
                    cells[zvtools.column_name(c) + str(r + 1)] = (formula, block, value)
            sheets.append((sheet.Name, cells))
        out[path] = sheets
    return out


def cells(pairs):
    """The cells mode: LibreOffice's cells of each SOURCE and SAVED, and
    openpyxl's formulas of SAVED against LibreOffice's."""
    import openpyxl
    read = lo_cells([p for pair in pairs for p in pair])
    checked = 0
    for source, saved in pairs:
        theirs, ours = read[source], read[saved]
        name = os.path.basename(saved)
        if [n for n, _ in theirs] != [n for n, _ in ours]:
            problem("%s: sheets %r, source %r" % (name, [n for n, _ in ours], [n for n, _ in theirs]))
            continue
        book = openpyxl.load_workbook(saved)
        tables = {}
        for sheet, address in data_table_cells(saved):
            tables.setdefault(sheet, set()).add(address)
        for (sheet, a), (_, b) in zip(theirs, ours):
            if not a:
                problem("%s: %s: LibreOffice reads no cells from the source" % (name, sheet))
            for address in sorted(set(a) | set(b)):
                checked += 1
                where = "%s: %s!%s" % (name, sheet, address)
                if a.get(address) != b.get(address):
                    problem("%s: LibreOffice reads %r, from the source %r" % (where, b.get(address), a.get(address)))
                    continue
                formula, block, value = b[address]
                print("cell %s!%s\t%s\t%s\t%r" % (sheet, address, formula, block, value))
                # LibreOffice names another sheet "$Sheet.A1", a package
                # "Sheet!A1", and separates arguments by ";".
                formula = re.sub(r"\$([A-Za-z_][A-Za-z0-9_]*)\.", r"\1!", formula).replace(";", ",")
                cell = book[sheet][address]
                attrs = book[sheet].formula_attributes.get(address, {})
                text = cell.value if isinstance(cell.value, str) and cell.value.startswith("=") else ""
                anchor = block and block.split(":")[0] == address
                if anchor:
                    first, last = block.split(":")
                    ref = first if first == last else block
                    if attrs.get("t") != "array" or attrs.get("ref") not in (ref, block):
                        problem("%s: openpyxl reads the array attributes %r, LibreOffice the block %s"
                                % (where, attrs, block))
                    if "{" + text + "}" != formula:
                        problem("%s: openpyxl reads the formula %r, LibreOffice %r" % (where, text, formula))
                elif block:
                    if text or attrs:
                        problem("%s: a cell of the block %s holds %r %r in the package" % (where, block, text, attrs))
                elif formula.startswith("=TABLE(") and (address in tables.get(sheet, ())):
                    pass  # a data table's cell: openpyxl keeps no formula there
                elif text != formula:
                    problem("%s: openpyxl reads the formula %r, LibreOffice %r" % (where, text, formula))
    return checked


# ---- the listing ----

def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_listing(path):
    """[(sheet, address, type, display, formula)] of a listing."""
    cells = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 4 or "!" not in parts[0]:
                continue  # a sheet's header line
            sheet, address = parts[0].rsplit("!", 1)
            cells.append((sheet, address, parts[1], unescape(parts[2]), unescape(parts[3])))
    return cells


def formula_of(cell):
    """The formula text openpyxl gives a cell, in the listing's form: a cell
    of an array formula's or data table's block shows its anchor's."""
    from openpyxl.utils.cell import range_boundaries
    value = cell.value
    if getattr(value, "text", None) is None and not (isinstance(value, str) and value.startswith("=")):
        for anchor, attrs in cell.parent.formula_attributes.items():
            if attrs.get("t") in ("array", "dataTable") and ":" in attrs.get("ref", ""):
                left, top, right, bottom = range_boundaries(attrs["ref"])
                if left <= cell.column <= right and top <= cell.row <= bottom:
                    return formula_of(cell.parent[anchor])
    text = getattr(value, "text", None)  # an array formula object (newer openpyxl)
    if text is not None:
        return "{" + text + "}"
    if isinstance(value, str) and value.startswith("="):
        attrs = cell.parent.formula_attributes.get(cell.coordinate, {})
        if attrs.get("t") == "array":
            return "{" + value + "}"
        return value
    return ""


def data_table_cells(path):
    """{(sheet, "A1")} of the cells of every data table of more than one cell
    in the package (openpyxl keeps no attributes of data tables)."""
    from openpyxl.utils.cell import range_boundaries, get_column_letter
    out = set()
    with zipfile.ZipFile(path) as z:
        book = z.read("xl/workbook.xml").decode("utf-8")
        rels = z.read("xl/_rels/workbook.xml.rels").decode("utf-8")
        targets = dict(re.findall(r'<Relationship[^>]*?Id="([^"]+)"[^>]*?Target="([^"]+)"', rels))
        targets.update((i, t) for t, i in re.findall(r'<Relationship[^>]*?Target="([^"]+)"[^>]*?Id="([^"]+)"', rels))
        for name, rid in re.findall(r'<sheet [^>]*?name="([^"]+)"[^>]*?r:id="([^"]+)"', book):
            target = targets.get(rid, "")
            part = target.lstrip("/") if target.startswith("/") else "xl/" + target
            if part not in z.namelist():
                continue
            for ref in re.findall(r'<f t="dataTable" ref="([A-Z]+[0-9]+:[A-Z]+[0-9]+)"', z.read(part).decode("utf-8")):
                left, top, right, bottom = range_boundaries(ref)
                out.update((name, get_column_letter(c) + str(r))
                           for r in range(top, bottom + 1) for c in range(left, right + 1))
    return out


def listing(pairs, calculated=False):
    import openpyxl
    from openpyxl.utils.datetime import to_excel
    checked = 0
    displays = {}
    for path, listed in pairs:
        formulas = openpyxl.load_workbook(path)
        values = openpyxl.load_workbook(path, data_only=True)
        tables = data_table_cells(path)
        for sheet, address, kind, display, formula in read_listing(listed):
            checked += 1
            where = "%s: %s!%s" % (os.path.basename(path), sheet, address)
            f_cell = formulas[sheet][address]
            v_cell = values[sheet][address]
            theirs = formula_of(f_cell)
            # openpyxl reads a data table's formula as a bare "=", and
            # nothing in its other cells.
            if formula.startswith("{=TABLE(") and (theirs == "=" or (sheet, address) in tables):
                theirs = formula
            if formula != theirs and not (formula.startswith("{=") and theirs == formula[1:-1]):
                problem("%s: formula %r, openpyxl %r" % (where, formula, theirs))
            value = v_cell.value
            if value is None and not theirs:
                problem("%s: %s %r, openpyxl has no value" % (where, kind, display))
                continue
            if value is None:
                # openpyxl keeps no value for a formula without one: only
                # LibreOffice, which calculates it, is asked.
                if calculated:
                    displays.setdefault(path, []).append((sheet, address, kind, display, bool(formula)))
                continue
            if kind == "number":
                if hasattr(value, "year"):
                    value = to_excel(value, values.epoch)
                if isinstance(value, bool) or not isinstance(value, (int, float)):
                    problem("%s: number %r, openpyxl %r" % (where, display, value))
                elif f_cell.number_format == "General":
                    try:
                        ours = float(display)
                    except ValueError:
                        problem("%s: General number shown as %r" % (where, display))
                        continue
                    if not math.isclose(ours, value, rel_tol=1e-9, abs_tol=1e-300):
                        problem("%s: number %r, openpyxl %r" % (where, display, value))
            elif kind == "text":
                if value != display:
                    problem("%s: text %r, openpyxl %r" % (where, display, value))
            elif kind == "boolean":
                # A formula's cached value may be stored as the number 1 or 0
                # (LibreOffice does); the listing gives the recalculated value.
                if theirs and not isinstance(value, bool) and value in (0, 1):
                    value = bool(value)
                if value is not (display == "TRUE"):
                    problem("%s: boolean %r, openpyxl %r" % (where, display, value))
            elif kind == "error":
                if value != display:
                    problem("%s: error %r, openpyxl %r" % (where, display, value))
            displays.setdefault(path, []).append((sheet, address, kind, display, bool(formula)))
    shown = lo_texts([p for p, _ in pairs])
    for path, cells in displays.items():
        for sheet, address, kind, display, formula in cells:
            lo = shown[path].get((sheet, address))
            # Two habits of LibreOffice: a boolean in the General format
            # shows as 1 or 0, and a formula's cached text loses its
            # trailing blanks when read.
            if kind == "boolean" and lo == {"TRUE": "1", "FALSE": "0"}.get(display):
                continue
            if kind == "text" and formula and lo is not None and lo == display.rstrip(" "):
                continue
            if lo != display:
                problem("%s: %s!%s shown as %r, LibreOffice %r" % (os.path.basename(path), sheet, address,
                                                                   display, lo))
    return checked


# ---- the round trip ----

def facts(path, data_only):
    """What openpyxl reads of a workbook, as comparable values."""
    import openpyxl
    wb = openpyxl.load_workbook(path, data_only=data_only)
    out = {"sheets": [(ws.title, ws.sheet_state) for ws in wb.worksheets], "epoch": wb.epoch.year}
    names = wb.defined_names.definedName if hasattr(wb.defined_names, "definedName") else list(wb.defined_names)
    out["names"] = sorted((n.name, n.localSheetId, n.attr_text) for n in names)
    # openpyxl takes print areas and titles out of the names into the sheets.
    out["print"] = [(ws.title, ws.print_area, ws.print_title_rows, ws.print_title_cols) for ws in wb.worksheets]
    for ws in wb.worksheets:
        cells = {}
        # The cells the file holds (iter_rows would make every empty cell of
        # the used range).
        for c in list(ws._cells.values()):
            fill = c.fill
            if hasattr(fill, "stop"):
                fill = ("gradient", fill.degree, tuple(s.color.rgb for s in fill.stop))
            elif fill.fill_type:
                fill = (fill.fill_type, fill.fgColor.rgb)
            else:
                fill = None
            style = (c.number_format, c.font.b, c.font.i, fill, c.alignment.horizontal or "general")
            if c.value is None and style == ("General", False, False, None, "general"):
                continue
            value = c.value
            if isinstance(value, str) and value.startswith("="):
                # The same range: the engine's formulas name a range's
                # sheet at both ends (Data!B1:Data!B3).
                value = re.sub(r"((?:'[^']+'|[\w.]+)!)(\$?[A-Z]+\$?\d+):\1", r"\1\2:", value)
            cells[c.coordinate] = (repr(value),) + style
        out[ws.title + " cells"] = cells
        out[ws.title + " merged"] = sorted(str(r) for r in ws.merged_cells.ranges)
        out[ws.title + " columns"] = sorted(
            (k, round(d.width, 4) if d.customWidth else None, d.hidden, d.outlineLevel)
            for k, d in ws.column_dimensions.items() if d.customWidth or d.hidden or d.outlineLevel)
        out[ws.title + " rows"] = sorted(
            (k, round(d.ht, 4) if d.ht is not None and d.customHeight else None, d.hidden, d.outlineLevel)
            for k, d in ws.row_dimensions.items() if d.customHeight or d.hidden or d.outlineLevel)
        out[ws.title + " freeze"] = ws.freeze_panes
        out[ws.title + " validations"] = sorted(
            (str(v.sqref), v.type, v.operator, v.formula1, v.formula2, v.allow_blank, v.showErrorMessage,
             v.error, v.prompt) for v in ws.data_validations.dataValidation)
        out[ws.title + " conditional"] = sorted(
            (str(cf.sqref), r.type, r.operator, tuple(r.formula or ()), r.dxfId, r.priority)
            for cf in ws.conditional_formatting for r in cf.rules)
        out[ws.title + " links"] = sorted((h.ref, h.target, h.location, h.tooltip) for h in ws._hyperlinks)
    return out


def roundtrip(triples):
    checked = 0
    for original, saved, again in triples:
        for data_only in (False, True):
            a, b = facts(original, data_only), facts(saved, data_only)
            for key in sorted(set(a) | set(b)):
                checked += 1
                if a.get(key) != b.get(key):
                    x, y = a.get(key), b.get(key)
                    if isinstance(x, dict) and isinstance(y, dict):
                        diff = sorted(k for k in set(x) | set(y) if x.get(k) != y.get(k))[:5]
                        detail = "; ".join("%s %r -> %r" % (k, x.get(k), y.get(k)) for k in diff)
                    else:
                        detail = "%r -> %r" % (x, y)
                    problem("%s: %s%s differs: %s" % (os.path.basename(original), key,
                                                      " (values)" if data_only else "", detail))
        with zipfile.ZipFile(saved) as z1, zipfile.ZipFile(again) as z2:
            if sorted(z1.namelist()) != sorted(z2.namelist()):
                problem("%s: a second save has other members" % os.path.basename(original))
            for member in z1.namelist():
                checked += 1
                if member in z2.namelist() and z1.read(member) != z2.read(member):
                    problem("%s: a second save changes %s" % (os.path.basename(original), member))
    shown = lo_texts([p for t in triples for p in t[:2]])
    for original, saved, _ in triples:
        a, b = shown[original], shown[saved]
        for key in sorted(set(a) | set(b)):
            checked += 1
            x, y = a.get(key), b.get(key)
            # LibreOffice drops the trailing blanks of a formula's cached
            # text in its own package; the saved package keeps them.
            if x is not None and y is not None and x != y and y.rstrip(" ") == x:
                continue
            if x != y:
                problem("%s: %s!%s shown as %r, after the save %r" % (os.path.basename(original), key[0], key[1],
                                                                       a.get(key), b.get(key)))
    return checked


# ---- defined names ----

def lo_names(paths):
    """{path: [fact]}: the names, print areas and print titles LibreOffice
    reads (one start for all files)."""
    def area(a):
        return "%s%d:%s%d" % (zvtools.column_name(a.StartColumn), a.StartRow + 1,
                              zvtools.column_name(a.EndColumn), a.EndRow + 1)

    out = {}
    for path, doc in zvtools.each_document(paths, "zvtest-xlsx-names-"):
        facts = []
        for n in doc.NamedRanges.ElementNames:
            facts.append("name %s = %s" % (n, doc.NamedRanges.getByName(n).Content))
        for sheet in doc.Sheets:
            local = sheet.NamedRanges
            for n in local.ElementNames:
                # LibreOffice keeps the built-in names of an .xls as
                # Excel_BuiltIn_X and those of a package as _xlnm.X.
                shown = "_xlnm." + n[14:] if n.startswith("Excel_BuiltIn_") else n
                facts.append("name %s on %s = %s" % (shown, sheet.Name, local.getByName(n).Content))
            areas = [area(a) for a in sheet.getPrintAreas()]
            if areas:
                facts.append("print area of %s = %s" % (sheet.Name, ",".join(areas)))
            if sheet.PrintTitleRows:
                facts.append("title rows of %s = %s" % (sheet.Name, area(sheet.TitleRows)))
            if sheet.PrintTitleColumns:
                facts.append("title columns of %s = %s" % (sheet.Name, area(sheet.TitleColumns)))
        out[path] = sorted(facts)
    return out


def defined_names(path):
    """The workbook part's definedNames element in canonical XML, whitespace
    between elements dropped."""
    import xml.etree.ElementTree as ET
    with zipfile.ZipFile(path) as z:
        root = ET.fromstring(z.read("xl/workbook.xml"))
    element = root.find("{%s}definedNames" % "http://schemas.openxmlformats.org/spreadsheetml/2006/main")
    if element is None:
        return None
    return ET.canonicalize(ET.tostring(element), strip_text=True)


def xls_names(reference, saved):
    """Compares xlrd's names of the .xls saved with openpyxl's of the
    package; the number of comparisons."""
    import openpyxl
    import xlrd
    wb = openpyxl.load_workbook(reference)
    theirs = wb.defined_names.definedName if hasattr(wb.defined_names, "definedName") else list(wb.defined_names)
    want = sorted((n.name.lower(), -1 if n.localSheetId is None else int(n.localSheetId), bool(n.hidden))
                  for n in theirs)
    for i, ws in enumerate(wb.worksheets):
        if ws.print_area:
            want.append(("print_area", i, False))
        if ws.print_title_rows or ws.print_title_cols:
            want.append(("print_titles", i, False))
    book = xlrd.open_workbook(saved)
    got = sorted((key, n.scope, bool(n.hidden)) for key, found in book.name_map.items() for n in found)
    if sorted(want) != got:
        problem("%s: names %r, xlrd reads %r from the .xls" % (os.path.basename(reference), sorted(want), got))
    return 1


def names(pairs, as_read=False):
    checked = 0
    for reference, saved in pairs:
        if not reference.lower().endswith((".xlsx", ".xlsm", ".xltx")):
            continue
        if saved.lower().endswith(".xls"):
            checked += xls_names(reference, saved)
            continue
        a, b = facts(reference, False), facts(saved, False)
        checked += 1 if as_read else 0
        if as_read and defined_names(reference) != defined_names(saved):
            problem("%s: definedNames %r, saved %r" % (os.path.basename(reference), defined_names(reference),
                                                        defined_names(saved)))
        for key in ("names", "print"):
            checked += 1
            if a[key] != b[key]:
                problem("%s: %s %r, saved %r" % (os.path.basename(reference), key, a[key], b[key]))
    read = lo_names([p for pair in pairs for p in pair])
    for reference, saved in pairs:
        a, b = read[reference], read[saved]
        if not a:
            problem("%s: LibreOffice reads no names" % os.path.basename(reference))
        for fact in b:
            print("fact %s: %s" % (os.path.basename(saved), fact))
        for fact in sorted(set(a) | set(b)):
            checked += 1
            if fact not in b:
                problem("%s: %s is missing after the save" % (os.path.basename(reference), fact))
            elif fact not in a:
                problem("%s: the save adds %s" % (os.path.basename(reference), fact))
    return checked


def main(argv):
    try:
        for tool in ("python3-openpyxl", "python3-uno", "python3-xlrd", "soffice"):
            zvtools.require_tool(tool)
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    if len(argv) >= 5 and argv[1:3] == ["listing", "--calculated"] and len(argv) % 2 == 1:
        checked = listing(list(zip(argv[3::2], argv[4::2])), True)
    elif len(argv) >= 4 and argv[1] == "listing" and len(argv) % 2 == 0:
        checked = listing(list(zip(argv[2::2], argv[3::2])))
    elif len(argv) >= 5 and argv[1] == "roundtrip" and (len(argv) - 2) % 3 == 0:
        checked = roundtrip(list(zip(argv[2::3], argv[3::3], argv[4::3])))
    elif len(argv) >= 4 and argv[1] == "cells" and len(argv) % 2 == 0:
        checked = cells(list(zip(argv[2::2], argv[3::2])))
    elif len(argv) >= 5 and argv[1:3] == ["names", "--as-read"] and len(argv) % 2 == 1:
        checked = names(list(zip(argv[3::2], argv[4::2])), True)
    elif len(argv) >= 4 and argv[1] == "names" and len(argv) % 2 == 0:
        checked = names(list(zip(argv[2::2], argv[3::2])))
    else:
        sys.stderr.write(__doc__)
        return 2
    print("checked %d" % checked)
    return 1 if problems else 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
