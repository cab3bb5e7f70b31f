#!/usr/bin/python3
"""Compares the cached values of every formula of IN, a workbook LibreOffice calculated
and saved (data/recalc_stress.xls, made by make_recalc_stress.py), with OUT, the engine's
save of it with --recalc: python3 check_recalc_stress.py IN OUT.

Every formula cell of OUT has IN's value: the same type, texts, booleans and errors
equal, numbers within 1e-9 relative. On the sheet Typed, a row marked "converts" in
column B holds in column D a call whose typed number texts LibreOffice refuses: there
OUT's value is IN's value of the same call with plain numbers (column C); but a logical
function (AND, OR, IF, NOT) takes a typed text only when it reads TRUE or FALSE, as the
writing application does, where LibreOffice converts number texts: on the first row of
each (its call with number texts; later rows type TRUE and FALSE) OUT's value is #VALUE!.
Prints one line
per difference and exits 1 when there is any, or when IN has fewer than 2,000 formulas.
Another workbook LibreOffice calculated (the recalculation benchmark's) is compared the same
way, without the sheet Typed."""
import os
import struct
import sys

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_save  # noqa: E402


# Logical functions: a typed number text is no truth value.
LOGICAL = {'AND', 'OR', 'IF', 'NOT'}


def first_row(sheet, r):
    """Whether row r is the first whose column A names its function."""
    name = sheet.cell(r, 0).value
    return all(sheet.cell(q, 0).value != name for q in range(r))


def formula_cells(path):
    """[(sheet index, row, column)] of every FORMULA record of the workbook."""
    out, sheet = [], -1
    for kind, rid, raw in check_save.units(check_save.streams(path)['Workbook']):
        if rid == 0x0809 and kind != 'n':
            sheet += 1
        elif rid == 0x0006 and kind == 's':
            row, col = struct.unpack_from('<HH', raw, 4)
            out.append((sheet - 1, row, col))
    return out


def same(a, b):
    if a.ctype != b.ctype:
        return False
    if a.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return abs(a.value - b.value) <= 1e-9 * max(1.0, abs(a.value))
    return a.value == b.value


def show(cell):
    return '%s %r' % (xlrd.sheet.ctype_text.get(cell.ctype, cell.ctype), cell.value)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    a, b = xlrd.open_workbook(src), xlrd.open_workbook(dst)
    cells = formula_cells(src)
    problems = []
    if len(cells) < 2000:
        problems.append('IN has %d formulas, fewer than 2000' % len(cells))
    if set(cells) != set(formula_cells(dst)):
        problems.append('OUT has other formula cells than IN')
    converted = 0
    for s, r, c in cells:
        sa, sb = a.sheet_by_index(s), b.sheet_by_index(s)
        expected = sa.cell(r, c)
        if sa.name == 'Typed' and c == 3 and sa.cell(r, 0).value in LOGICAL and first_row(sa, r):
            expected = xlrd.sheet.Cell(xlrd.XL_CELL_ERROR, 0x0F)
        elif sa.name == 'Typed' and c == 3 and sa.cell(r, 1).value == 'converts':
            expected = sa.cell(r, 2)
            converted += 1
        got = sb.cell(r, c) if r < sb.nrows and c < sb.ncols else None
        if got is None or not same(expected, got):
            problems.append('%s!%s: %s, recalculated %s' % (sa.name, xlrd.cellname(r, c), show(expected),
                                                            show(got) if got else 'nothing'))
    if not converted and 'Typed' in a.sheet_names():
        problems.append('no typed number text that LibreOffice refuses')
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
