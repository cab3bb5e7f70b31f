#!/usr/bin/python3
"""Checks deleted references in workbooks the engine saved as .xls:
python3 deleted_refs_check.py SAVED LISTING SOURCE|- [SAVED LISTING SOURCE|- ...].

LISTING is `zelvane xls-open SAVED`. For every formula cell it lists, the cell's FORMULA record
holds a reference in its #REF! form (tRefErr, tAreaErr, tRefErr3d or tAreaErr3d) where the listed
formula names #REF!, and none elsewhere. Without a SOURCE (SAVED was made by the engine),
LibreOffice reads from SAVED a formula (never one with an operand missing, which it shows as
Err:520) and shows the listed value: "#REF!" where the listing has the error #REF!, whose formula
then names #REF!; xlrd reads the error #REF! (code 0x17) there and the listed number elsewhere.
With a SOURCE (the workbook SAVED was saved from, whose cached values the save keeps),
LibreOffice reads the same formula and shows the same text in every cell of both, and xlrd the
same values. Prints one line per
difference and "checked N"; exit 1 on a difference, 77 when a tool is missing outside CI.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

problems = []
ERROR_FORMS = {"tRefErr", "tAreaErr", "tRefErr3d", "tAreaErr3d"}


def problem(text):
    problems.append(text)
    print(text)


def listing(path):
    """{(sheet, "A1"): (display, formula)} of the formula cells of an xls-open listing."""
    cells = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 4 and "!" in parts[0] and parts[3].startswith("="):
                sheet, address = parts[0].rsplit("!", 1)
                cells[(sheet, address)] = (parts[2], parts[3])
    return cells


def lo_cells(paths):
    """{path: {(sheet, "A1"): (formula, shown text)}} of every formula cell LibreOffice reads."""
    import uno  # noqa: F401
    out = {}
    for path, doc in zvtools.each_document(paths, "zvtest-xls-deleted-"):
        cells = {}
        for sheet in doc.Sheets:
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            end = cursor.getRangeAddress()
            for r in range(end.EndRow + 1):
                for c in range(end.EndColumn + 1):
                    cell = sheet.getCellByPosition(c, r)
                    formula = cell.getFormula()
                    if formula.startswith("="):
                        cells[(sheet.Name, zvtools.column_name(c) + str(r + 1))] = (formula, cell.getString())
        out[path] = cells
    return out


def token_names(path):
    """{(sheet index, row, column): set of token names} of every FORMULA record."""
    import olefile
    sys.path.insert(0, os.path.join(HERE, "..", "..", "formula", "tests"))
    import formula_records
    data = olefile.OleFileIO(path).openstream("Workbook").read()
    out, sheet, at = {}, -1, 0
    while at + 4 <= len(data):
        kind, size = struct.unpack_from("<HH", data, at)
        body = data[at + 4:at + 4 + size]
        if kind == 0x0809 and len(body) >= 4 and struct.unpack_from("<H", body, 2)[0] == 0x10:
            sheet += 1
        elif kind == 0x0006 and len(body) >= 22:
            row, col = struct.unpack_from("<HH", body, 0)
            cce = struct.unpack_from("<H", body, 20)[0]
            out[(sheet, row, col)] = set(formula_records.walk(body[22:22 + cce], body[22 + cce:])[0])
        at += 4 + size
    return out


def main(argv):
    try:
        for tool in ("python3-uno", "python3-xlrd", "python3-olefile", "soffice"):
            zvtools.require_tool(tool)
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    import xlrd
    triples = list(zip(argv[1::3], argv[2::3], argv[3::3]))
    if not triples or len(argv) % 3 != 1:
        sys.stderr.write(__doc__)
        return 2
    read = lo_cells([p for saved, _, source in triples for p in (saved, source) if p != "-"])
    checked = 0
    for saved, listed, source in triples:
        name = os.path.basename(saved)
        ours = listing(listed)
        theirs = read[saved]
        book = xlrd.open_workbook(saved)
        names = book.sheet_names()
        tokens = token_names(saved)
        if not ours:
            problem("%s: the listing has no formulas" % name)
        for (sheet, address), (display, formula) in sorted(ours.items()):
            checked += 1
            where = "%s: %s!%s" % (name, sheet, address)
            lo = theirs.get((sheet, address))
            if lo is None:
                problem("%s: LibreOffice reads no formula" % where)
                continue
            lo_formula, shown = lo
            col = 0
            for ch in address.rstrip("0123456789"):
                col = col * 26 + ord(ch) - 64
            row = int(address[len(address.rstrip("0123456789")):]) - 1
            first = tokens.get((names.index(sheet), row, col - 1), set())
            if ("#REF!" in formula) != bool(first & ERROR_FORMS):
                problem("%s: %s, tokens %s" % (where, formula, sorted(first)))
            if source != "-":
                cell, was = book.sheet_by_name(sheet).cell(row, col - 1), \
                    xlrd.open_workbook(source).sheet_by_name(sheet).cell(row, col - 1)
                if (cell.ctype, cell.value) != (was.ctype, was.value):
                    problem("%s: xlrd reads %r, from the source %r" % (where, cell, was))
                continue
            if shown.startswith("Err:"):
                problem("%s: LibreOffice reads %s and shows %s" % (where, lo_formula, shown))
            if shown != display:
                problem("%s: LibreOffice shows %r, the listing %r" % (where, shown, display))
            if display == "#REF!" and "#REF!" not in lo_formula:
                problem("%s: LibreOffice reads %s" % (where, lo_formula))
            cell = book.sheet_by_name(sheet).cell(row, col - 1)
            if display == "#REF!":
                if cell.ctype != xlrd.XL_CELL_ERROR or cell.value != 0x17:
                    problem("%s: xlrd reads %r" % (where, cell))
            elif cell.ctype != xlrd.XL_CELL_NUMBER or repr(cell.value) != repr(float(display)):
                problem("%s: xlrd reads %r, the listing %s" % (where, cell, display))
        if source != "-":
            before = read[source]
            for key in sorted(set(before) | set(theirs)):
                checked += 1
                if before.get(key) != theirs.get(key):
                    problem("%s: %s!%s: LibreOffice reads %r, from the source %r"
                            % (name, key[0], key[1], theirs.get(key), before.get(key)))
    print("checked %d" % checked)
    return 1 if problems else 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
