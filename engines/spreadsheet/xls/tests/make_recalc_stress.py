#!/usr/bin/python3
"""Writes data/recalc_stress.xls: a workbook of a few thousand formulas that LibreOffice
calculates and saves as BIFF8 with its values, for check_recalc_stress.py:

    /usr/bin/python3 make_recalc_stress.py

Sheets:
- Calc: per row of the data table, lookups into named ranges of the other sheet (exact
  VLOOKUP, wildcard VLOOKUP and HLOOKUP, INDEX of a one-row range with one index, of a
  column, of the table), references to empty cells and what is built on them (COUNT,
  COUNTA, LEN, MAX, SMALL, IF(x="",...)), dates and chains of IF.
- Data: the table (keys, prices, dates, categories with gaps, quantities with gaps, flags)
  and a horizontal table; the named ranges point here.
- Typed: each built-in function at its smallest argument count over the values 1, 2, 3, 4
  in A1:B2 (column C), the same call with every number typed as a text constant (column D)
  and with the first one as a text that is no number (column E). Column A names the
  function; column B says "converts" where LibreOffice refuses the text constants of
  column D although they read as numbers (the aggregates of CONVERTS): there the file's
  writing application converts them, so the recalculated value is column C's (the check
  verifies it).
Volatile functions (RAND, NOW, TODAY) are left out, and so are the calls whose stored
values the engine calculates otherwise on purpose (serial 1 as a date, IRR of one sign).
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'formats', 'storage', 'tests'))
sys.path.insert(0, os.path.join(ROOT, 'engines', 'spreadsheet', 'functions', 'tests', 'data'))
import make_calls  # noqa: E402
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402

OUT = os.path.join(HERE, 'data', 'recalc_stress.xls')
ROWS = 300
SKIPPED = {'RAND', 'NOW', 'TODAY', 'DAY', 'MONTH', 'YEAR', 'IRR'}
# Whose typed number texts LibreOffice refuses and the writing application converts.
# (AND and OR refuse them there, as IF and NOT do: check_recalc_stress.py expects #VALUE!.)
CONVERTS = {'COUNT', 'SUM', 'AVERAGE', 'MIN', 'MAX', 'NPV', 'STDEV', 'AND', 'OR', 'VAR', 'PRODUCT', 'STDEVP',
            'VARP', 'AVEDEV', 'KURT', 'SKEW', 'STDEVPA', 'VARPA', 'STDEVA', 'VARA', 'COUNTA', 'LARGE', 'SMALL'}
# LibreOffice counts a typed text that is no number as 0 in these; the writing application
# refuses it (#VALUE!), so their calls with such a text are left out.
TEXT_AS_ZERO = {'STDEVA', 'STDEVPA', 'VARA', 'VARPA'}


def api(formula):
    """The formula in LibreOffice's API grammar: outside text constants, arguments and array
    columns are separated by ";", array rows by "|", and Sheet!A1 is written $Sheet.A1."""
    def part(m):
        if m.group(1):
            return m.group(1)
        if m.group(2):
            return '$%s.' % m.group(2)[:-1]
        return {';': '|', ',': ';'}[m.group(3)]
    return re.sub(r'("[^"]*")|([A-Za-z]+!)|([;,])', part, formula)


def typed(args, first_only=False, text=None):
    out, done = [], False
    for a in args:
        if re.fullmatch(r'-?[0-9.]+', a) and not (first_only and done):
            out.append('"%s"' % (text if text is not None else a))
            done = True
        else:
            out.append(a)
    return out, done


def key(i):
    return 'K%04d' % i


def fill_data(sheet):
    heads = ['Key', 'Price', 'Date', 'Cat', 'Qty', 'Flag']
    for c, h in enumerate(heads):
        sheet.getCellByPosition(c, 0).setString(h)
    for i in range(1, ROWS + 1):
        sheet.getCellByPosition(0, i).setString(key(i))
        sheet.getCellByPosition(1, i).setValue(i * 1.25 + (i % 7) / 8)
        sheet.getCellByPosition(2, i).setValue(43831 + i * 3)  # from 2020-01-01
        if i % 10:
            sheet.getCellByPosition(3, i).setString('cat%d' % (i % 7))
        if i % 5:
            sheet.getCellByPosition(4, i).setValue((i * 37) % 101)
        sheet.getCellByPosition(5, i).setFormula('=TRUE()' if i % 3 else '=FALSE()')
    # A horizontal table: names in row 1, values in rows 2 and 3, with gaps.
    for j in range(20):
        sheet.getCellByPosition(7 + j, 0).setString('h%02d' % j)
        sheet.getCellByPosition(7 + j, 1).setValue(j * j)
        if j % 4:
            sheet.getCellByPosition(7 + j, 2).setString('w%d' % j)


def name(doc, n, content):
    address = uno.createUnoStruct('com.sun.star.table.CellAddress')
    doc.NamedRanges.addNewByName(n, content, address, 0)


def fill_calc(sheet):
    formulas = []
    for i in range(1, ROWS + 1):
        r = i + 1
        k = key(i)
        formulas.append([
            '"%s"' % k,
            '=VLOOKUP(A%d,Tab,2,FALSE)' % r,
            '=VLOOKUP(A%d,Tab,5,0)' % r,
            '=INDEX(Head,%d)' % (1 + i % 6),
            '=INDEX(Prices,%d)' % i,
            '=INDEX(Tab,%d,4)' % i,
            '=Data!E%d' % (i + 1),
            # A formula reading an empty cell is 0 to the writing application but still
            # equals "" to LibreOffice: the test for "" reads the data cell itself.
            '=IF(Data!E%d="","blank",IF(G%d>50,"big",IF(G%d>0,"small","zero")))' % (i + 1, r, r),
            '=LEN(Data!D%d)' % (i + 1),
            '=VLOOKUP("K%03d?",Tab,4,FALSE)' % (i // 10),
            '=VLOOKUP("*%04d",Keys,1,FALSE)' % i,
            '=HLOOKUP("h%02d",HTab,%d,FALSE)' % (i % 20, 2 + i % 2),
            '=HLOOKUP("H?%d",HTab,3,FALSE)' % (i % 10),
            '=YEAR(VLOOKUP(A%d,Tab,3,FALSE))*100+MONTH(Data!C%d)' % (r, i + 1),
            '=DATE(2020,1+MOD(%d,12),1+MOD(%d,28))-Data!C%d' % (i, i * 7, i + 1),
            '=WEEKDAY(Data!C%d)+DAY(Data!C%d)' % (i + 1, i + 1),
            '=IF(AND(B%d>100,C%d<50),"cheap",IF(OR(C%d=0,F%d=0),"none",IF(NOT(Data!F%d),"off","on")))'
            % (r, r, r, r, i + 1),
            '=Data!D%d&"-"&Data!E%d' % (i + 1, i + 1),
            '=IF(Data!D%d="",COUNT(G%d:G%d),COUNTA(H%d:H%d))' % (i + 1, max(2, r - 5), r, max(2, r - 5), r),
            '=INDEX({"a","b","c"},1+MOD(%d,3))&INDEX(Head,1,1+MOD(%d,6))' % (i, i),
        ])
    for r, row in enumerate(formulas, start=1):
        for c, f in enumerate(row):
            cell = sheet.getCellByPosition(c, r)
            if f.startswith('='):
                cell.setFormula(api(f))
            else:
                cell.setString(f.strip('"'))
    last = len(formulas) + 1
    totals = ['=COUNT(G2:G%d)' % last, '=COUNTA(G2:G%d)' % last, '=COUNTA(C2:C%d)' % last,
              '=MAX(I2:I%d)' % last, '=SMALL(G2:G%d,3)' % last, '=SUM(C2:C%d)' % last,
              '=AVERAGE(G2:G%d)' % last, '=MIN(F2:F%d)' % last,
              '=INDEX({1,2,3},3)', '=INDEX({1;2;3},2)',
              '=VLOOKUP("k0*",Keys,1,FALSE)', '=VLOOKUP("~*",Keys,1,FALSE)', '=VLOOKUP("nothing*",Keys,1,FALSE)',
              '=Data!Z99', '=Data!Z99+1', '=LEN(Data!Z99)', '=IF(Data!Z99="","empty","not")']
    for c, f in enumerate(totals):
        sheet.getCellByPosition(c, last + 2).setFormula(api(f))
    return len(formulas) * (len(formulas[0]) - 1) + len(totals)


def fill_typed(sheet):
    for (c, r), v in {(0, 0): 1, (1, 0): 2, (0, 1): 3, (1, 1): 4}.items():
        sheet.getCellByPosition(c, r).setValue(v)
    rows = []
    for _code, fname, args in make_calls.CALLS:
        if fname in SKIPPED:
            continue
        plain = '=%s(%s)' % (fname, ','.join(args))
        quoted, any_number = typed(args)
        if not any_number:
            continue
        bad, _ = typed(args, first_only=True, text='x')
        rows.append((fname, plain, '=%s(%s)' % (fname, ','.join(quoted)),
                     None if fname in TEXT_AS_ZERO else '=%s(%s)' % (fname, ','.join(bad))))
    # The boundary texts of the aggregates.
    for fname in ('SUM', 'AVERAGE', 'MAX', 'PRODUCT', 'STDEV'):
        for text in (' 2 ', '1e3'):
            value = text.strip()
            rows.append((fname, '=%s(%s,3)' % (fname, value), '=%s("%s",3)' % (fname, text), '=%s("",3)' % fname))
    for fname in ('AND', 'OR'):
        rows.append((fname, '=%s(TRUE(),1)' % fname, '=%s("TRUE",1)' % fname, '=%s("yes",1)' % fname))
        rows.append((fname, '=%s(FALSE(),1)' % fname, '=%s("false",1)' % fname, '=%s("1x",1)' % fname))
    # LARGE's array of one typed text.
    rows.append(('LARGE', '=LARGE(2.5,1)', '=LARGE("2.5",1)', '=LARGE("x",1)'))
    for i, (fname, plain, quoted, bad) in enumerate(rows):
        r = i + 3
        sheet.getCellByPosition(0, r).setString(fname)
        for c, f in ((2, plain), (3, quoted), (4, bad)):
            if f:
                sheet.getCellByPosition(c, r).setFormula(api(f))
    return rows


def main():
    with lo.office('zvstress-') as desktop:
        doc = zvtools.load_component(desktop, 'private:factory/scalc', (lo.prop('Hidden', True),))
        try:
            sheets = doc.Sheets
            sheets.getByIndex(0).Name = 'Calc'
            sheets.insertNewByName('Data', 1)
            sheets.insertNewByName('Typed', 2)
            data = sheets.getByName('Data')
            fill_data(data)
            last = ROWS + 1
            name(doc, 'Keys', '$Data.$A$2:$A$%d' % last)
            name(doc, 'Tab', '$Data.$A$2:$F$%d' % last)
            name(doc, 'Prices', '$Data.$B$2:$B$%d' % last)
            name(doc, 'Head', '$Data.$A$1:$F$1')
            name(doc, 'HTab', '$Data.$H$1:$AA$3')
            count = fill_calc(sheets.getByName('Calc'))
            typed_sheet = sheets.getByName('Typed')
            rows = fill_typed(typed_sheet)
            doc.calculateAll()
            for i, (fname, _plain, _quoted, _bad) in enumerate(rows):
                r = i + 3
                c, d = typed_sheet.getCellByPosition(2, r), typed_sheet.getCellByPosition(3, r)
                differs = (c.getError() != d.getError() or c.getString() != d.getString())
                # Elsewhere a typed text may rightly differ from a number (TYPE, N, ISTEXT).
                if differs and fname in CONVERTS:
                    typed_sheet.getCellByPosition(1, r).setString('converts')
            doc.calculateAll()
            doc.storeToURL(uno.systemPathToFileUrl(OUT),
                           (lo.prop('FilterName', 'MS Excel 97'), lo.prop('Overwrite', True)))
            print('%s: %d formulas' % (OUT, count + 3 * len(rows) + ROWS // 3))
        finally:
            doc.close(True)


if __name__ == '__main__':
    zvtools.run_main(main)
