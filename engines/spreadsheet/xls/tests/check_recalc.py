#!/usr/bin/python3
"""Compares workbooks of formulas IN with OUT, the engine's save of each with
--recalc: python3 check_recalc.py IN OUT [IN OUT ...].

- Every FORMULA of IN comes back with the same flags and tokens and the same
  cached result, but for the cells of ENGINE (the engine gives another value,
  on purpose or by the clock) and of NEAR (within 1e-13).
- Cells calling an add-in function, which the engine does not calculate,
  come back byte for byte; the workbooks given must hold one at least once.
- Every ARRAY and TABLE record comes back byte for byte right after the
  FORMULA of its anchor, the first cell of its range.
- LibreOffice (python3-uno) opens OUT and IN and recalculates them
  (calculateAll): every formula cell but the volatile ones has the same
  value in both, and IN's cached value (but for OFFICE).

The formula texts are LibreOffice's reading of IN. Prints one line per
difference and exits 1 when there is any."""
import os
import re
import struct
import sys

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'formats', 'storage', 'tests'))
import check_save  # noqa: E402
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402

# Calls whose value the engine gives otherwise than LibreOffice did.
ENGINE = {
    '=RAND()': 'a new random number',
    '=NOW()': 'the clock',
    '=TODAY()': 'the clock',
    # Serial 1 of the 1900 date system is 1 January 1900, as the file format
    # defines it and Gnumeric 1.12 computes (1, 1, 1900); LibreOffice stores
    # 31, 12 and 1899 from its own null date.
    '=DAY(1)': 'serial 1 is 31 December 1899 to LibreOffice, 1 January 1900 here',
    '=MONTH(1)': 'as DAY(1)',
    '=YEAR(1)': 'as DAY(1)',
    # Gnumeric 1.12 computes #NUM! too; LibreOffice's Err:523 is stored as #N/A.
    '=IRR(A1:A2)': 'cash flows of one sign: #NUM! here, #N/A in LibreOffice',
}
# Money functions whose iterations end a few bits from LibreOffice's.
NEAR = ('PV', 'NPER', 'PMT', 'RATE', 'IPMT', 'PPMT')
VOLATILE = ('RAND', 'NOW', 'TODAY')
# Calls LibreOffice calculates to another value than it stored.
OFFICE = {'=IRR(A1:A2)': 'its Err:523 (no convergence) is stored as #N/A'}
KEPT = ()
# tFunc/tFuncVar of any class naming function 255, an add-in call.
ADDIN = re.compile(rb'[\x22\x42\x62].\xff\x00', re.S)


def calls(text, names):
    return any(re.search(r'\b%s\(' % n, text) for n in names)


def tokens_of(body):
    cce = struct.unpack_from('<H', body, 14)[0] if len(body) >= 16 else 0
    return body[16:16 + cce]


def anchored(data):
    """[(sheet, anchor (row, column), ARRAY or TABLE record)], with a line
    for each record not right after the FORMULA of its range's first cell."""
    out, problems = [], []
    sheet, previous = 0, None
    for kind, rid, raw in check_save.units(data):
        if rid == 0x0809 and kind != 'n':
            sheet += 1
        if rid in (0x0221, 0x0236) and kind == 's':
            first = struct.unpack_from('<HxxB', raw, 4)
            if previous != first:
                problems.append('record 0x%04X of sheet %d over %s follows cell %s' %
                                (rid, sheet, first, previous))
            out.append((sheet, first, raw))
        previous = struct.unpack_from('<HH', raw, 4) if rid == 0x0006 and kind == 's' else None
    return sorted(out), problems


def value(book, key):
    cell = book.sheet_by_index(key[0] - 1).cell(key[1], key[2])
    return cell.ctype, cell.value


def office(desktop, path):
    """{(sheet, row, column): (formula text, (number or None, text))} of the
    formula cells of path as LibreOffice reads them, after calculateAll."""
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (lo.prop('Hidden', True),))
    cells = {}
    try:
        doc.calculateAll()
        for s in range(doc.Sheets.Count):
            sheet = doc.Sheets.getByIndex(s)
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            end = cursor.RangeAddress
            for r in range(end.EndRow + 1):
                for c in range(end.EndColumn + 1):
                    cell = sheet.getCellByPosition(c, r)
                    # An array formula's cells read {=...}.
                    text = cell.Formula.strip('{}')
                    if text.startswith('='):
                        cells[(s + 1, r, c)] = (text.replace(';', ','),
                                                (None if cell.getError() else cell.getValue(), cell.getString()))
    finally:
        doc.close(True)
    return cells


def near(a, b):
    return abs(a - b) <= 1e-13 * (1 + abs(a))


def agrees(expected, office):
    """Whether LibreOffice's recalculated cell shows IN's cached value."""
    ctype, v = expected
    number, text = office
    if ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return number is not None and near(v, number)
    if ctype == xlrd.XL_CELL_BOOLEAN:
        return number is not None and number == v
    if ctype == xlrd.XL_CELL_ERROR:
        return number is None and text == xlrd.error_text_from_code.get(v)
    return text == (v if ctype == xlrd.XL_CELL_TEXT else '')


def compare(desktop, src, dst, seen):
    problems = []
    a, b = check_save.streams(src)['Workbook'], check_save.streams(dst)['Workbook']
    fa, fb = check_save.formulas(a), check_save.formulas(b)
    books = xlrd.open_workbook(src), xlrd.open_workbook(dst)
    before, after = office(desktop, src), office(desktop, dst)
    texts = {k: v[0] for k, v in before.items()}
    for key in sorted(fa):
        text = texts.get(key, '?')
        where = 'sheet %d row %d column %d %s' % (key + (text,))
        ib, ob = fa[key], fb.get(key)
        if ob is None:
            problems.append('%s: no formula in OUT' % where)
            continue
        kept = [n for n in KEPT if calls(text, (n,))] + (['add-in'] if ADDIN.search(tokens_of(ib)) else [])
        seen.update(kept)
        if kept and ib != ob:
            problems.append('%s: not kept byte for byte' % where)
        elif ib[8:] != ob[8:]:
            problems.append('%s: flags or tokens differ' % where)
        if text in ENGINE:
            continue
        va, vb = value(books[0], key), value(books[1], key)
        if calls(text, NEAR) and va[0] == vb[0] == xlrd.XL_CELL_NUMBER:
            if not near(va[1], vb[1]):
                problems.append('%s: cached %r, then %r' % (where, va, vb))
        elif va != vb or ib[:8] != ob[:8]:
            problems.append('%s: cached %r, then %r' % (where, va, vb))
    (aa, pa), (ab, pb) = anchored(a), anchored(b)
    problems += ['IN ' + p for p in pa] + ['OUT ' + p for p in pb]
    if aa != ab:
        problems.append('ARRAY and TABLE records: %s in IN, %s in OUT' %
                        ([(s, f, r.hex()) for s, f, r in aa], [(s, f, r.hex()) for s, f, r in ab]))
    for key in sorted(fa):
        text = texts.get(key, '?')
        where = 'sheet %d row %d column %d %s' % (key + (text,))
        if calls(text, VOLATILE):
            continue
        if key not in before or key not in after or after[key][1] != before[key][1]:
            problems.append('%s: LibreOffice recalculates OUT to %r, IN to %r' %
                            (where, after.get(key), before.get(key)))
        elif text not in OFFICE and not agrees(value(books[0], key), after[key][1]):
            problems.append('%s: LibreOffice recalculates OUT to %r, IN has %r' %
                            (where, after[key][1], value(books[0], key)))
    return problems


def main():
    args = sys.argv[1:]
    failed = False
    seen = set()
    with lo.office('zvtest-lo-profile-') as desktop:
        for i in range(0, len(args) - 1, 2):
            for p in compare(desktop, args[i], args[i + 1], seen):
                print('%s: %s' % (args[i], p))
                failed = True
    for name in KEPT + ('add-in',):
        if name not in seen:
            print('no formula calls %s' % name)
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    zvtools.run_main(main)
