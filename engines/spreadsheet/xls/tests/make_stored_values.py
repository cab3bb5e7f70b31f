#!/usr/bin/python3
"""Writes data/stored_values.fods and, through LibreOffice, data/stored_values.xls and
data/stored_values_mac.xls (run once; the three files are committed):

    /usr/bin/python3 make_stored_values.py

The workbook holds one case a row on the sheet Cases: column A says what the case shows,
column B holds the formula, column C the value the application that writes workbooks
stores for it (a number, a text, a boolean, or an error written as its text), column D the
value it stores when the workbook's code page is Mac Roman (where that differs), column E
the formula's text as the engine writes it (where the case is about the text), column F an
input the case reads in its own row. The values in C and D are the rules of the writing
application, not LibreOffice's results: LibreOffice's cached values in the file are
ignored, except for the calls of functions the engine does not calculate (their cells
keep what the file stores). The lookup tables sit in columns H to L and on the sheet Data,
with the named ranges rect1, rect2 and rect3 there.

stored_values_mac.xls is the same file with its CODEPAGE record set to 10000 (Mac Roman)
instead of LibreOffice's 1200.
"""
import os
import shutil
import sys
import tempfile
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
import zvtools  # noqa: E402

DATA = os.path.join(HERE, 'data')

# (what, OpenFormula, expected, expected under Mac Roman or None, engine text or None,
#  input of column F or None). Expected values: float, str (an error as "#..."), bool.
CASES = [
    # Comparison across kinds: numbers < texts; a boolean is the number 1 or 0, as
    # LibreOffice compares it (these rows are LibreOffice's results).
    ('FALSE is 0', 'FALSE()=0', True, None, None, None),
    ('FALSE below any text', 'FALSE()>"TRUE"', False, None, None, None),
    ('TRUE below any text', 'TRUE()>"TRUER"', False, None, None, None),
    ('a number below a text', '1<"a"', True, None, None, None),
    ('a text above FALSE', '"zzz"<FALSE()', False, None, None, None),
    ('FALSE below TRUE', 'FALSE()<TRUE()', True, None, None, None),
    ('texts without case', '"abc"="ABC"', True, None, None, None),
    ('an empty cell against a boolean is FALSE', '[.F9]=FALSE()', True, None, None, None),
    ('a cell\'s TRUE is 1, not above 5', '[.F10]>5', False, None, None, True),
    ('a cell\'s TRUE is 1', '[.F11]=1', True, None, None, True),
    # Percent and unary minus read a text that spells a number.
    ('percent of a number text', '"250"%', 2.5, None, None, None),
    ('minus of a number text', '-"3"', -3.0, None, None, None),
    ('percent of a text', '"abc"%', '#VALUE!', None, None, None),
    ('minus of a text', '-"abc"', '#VALUE!', None, None, None),
    # Logical functions take a typed text only when it reads TRUE or FALSE.
    ('AND of a typed number text', 'AND(TRUE();TRUE();"1")', '#VALUE!', None, None, None),
    ('AND of a typed TRUE', 'AND(TRUE();"TRUE")', True, None, None, None),
    ('OR skips a text in a cell', 'OR([.F18];FALSE())', False, None, None, '1'),
    ('IF of a typed number text', 'IF("1";1;2)', '#VALUE!', None, None, None),
    ('NOT of a typed number text', 'NOT("0")', '#VALUE!', None, None, None),
    ('SUM converts a typed number text', 'SUM("2";3)', 5.0, None, None, None),
    ('SUM skips a text in a cell', 'SUM([.F22];3)', 3.0, None, None, '2'),
    # One value from a block: implicit intersection with the formula's row or column.
    ('T of a column: the cell of its row', 'T([.$F$1:.$F$60])', 'word', None, None, 'word'),
    ('T of a number there', 'T([.$F$1:.$F$60])', '', None, None, 7.0),
    ('T of a row: the cell of its column', 'T([$Data.$A$5:.$D$5])', 'mid', None, None, None),
    ('T of a row without its column', 'T([$Data.$E$5:.$G$5])', '#VALUE!', None, None, None),
    ('LEN of a column', 'LEN([.$F$1:.$F$60])', 5.0, None, None, 'words'),
    # Lookups with range lookup: a bisection, sorted or not.
    ('unsorted keys 1, 3, 2', 'VLOOKUP(2.5;[.$H$1:.$I$3];2)', 'h1', None, None, None),
    ('exact match in them', 'VLOOKUP(2;[.$H$1:.$I$3];2;FALSE())', 'h3', None, None, None),
    ('an empty cell stepped over', 'VLOOKUP(5;[.$H$5:.$I$8];2)', 'h8', None, None, None),
    ('texts stepped over', 'VLOOKUP(4;[.$H$10:.$I$14];2)', 'h12', None, None, None),
    ('equal keys: the last of the run met', 'VLOOKUP(33;[.$K$1:.$L$10];2;TRUE())', 'r3', None, None, None),
    ('a run cut by another key', 'VLOOKUP(33;[.$K$12:.$L$21];2)', 'r5', None, None, None),
    ('HLOOKUP, unsorted', 'HLOOKUP(33;[$Data.$A$10:.$J$11];2)', 'r3', None, None, None),
    ('text keys, wildcards literal', 'VLOOKUP("Bla?45";[$Data.$A$20:.$B$26];2)', 'something4', None, None,
     None),
    ('text keys, below the first', 'VLOOKUP("*bugs";[$Data.$A$20:.$B$26];2)', '#N/A', None, None, None),
    # The order of argument faults.
    ('an error index is #REF!', 'VLOOKUP(1;[.$H$1:.$I$3];1/0)', '#REF!', None, None, None),
    ('the lookup value\'s error first', 'VLOOKUP(1/0;[.$H$1:.$I$3];"x")', '#DIV/0!', None, None, None),
    ('the range flag\'s error before the index', 'VLOOKUP(1;[.$H$1:.$I$3];"x";1/0)', '#DIV/0!', None, None,
     None),
    ('an index written as a whole number', 'VLOOKUP(1;[.$H$1:.$I$3];"2")', 'h1', None, None, None),
    ('an index text that is no whole number', 'VLOOKUP(1;[.$H$1:.$I$3];"2.5")', '#REF!', None, None, None),
    ('an index below 1', 'VLOOKUP(1;[.$H$1:.$I$3];0)', '#VALUE!', None, None, None),
    ('a range of one column', 'VLOOKUP(1;[.$H$1:.$H$3];2)', '#REF!', None, None, None),
    ('the index checked before the search', 'VLOOKUP(99;[.$H$1:.$I$3];5;FALSE())', '#REF!', None, None, None),
    ('an empty cell as the range flag is FALSE', 'VLOOKUP(2.5;[.$H$1:.$I$3];2;[.F45])', '#N/A', None, None,
     None),
    # CHAR and CODE in the workbook's code page.
    ('CODE of a letter outside ASCII', 'CODE("\u00e9")', 233.0, 142.0, None, None),
    ('CHAR of 233', 'CHAR(233)', '\u00e9', '\u00c8', None, None),
    ('CHAR of 142', 'CHAR(142)', '\u017d', '\u00e9', None, None),
    # The intersection operator.
    ('two named rectangles', 'SUM(rect1!rect2)', 110.0, None, None, None),
    ('their rows', 'ROWS(rect1!rect2)', 2.0, None, None, None),
    ('named rectangles apart', 'SUM(rect1!rect3)', '#NULL!', None, None, None),
    ('two blocks of this sheet', 'SUM([.$H$1:.$I$3]![.$H$2:.$H$9])', 5.0, None, None, None),
    # Formula texts of what the engine does not calculate (the values are the file's).
    ('an add-in function', 'EOMONTH(36526;1)', 36585.0, None, '=EOMONTH(36526,1)', None),
    ('TEXT in a concatenation', '"x"&TEXT(1;"0")', 'x1', None, '="x"&TEXT(1,"0")', None),
    ('NA inside ISNA', 'ISNA(NA())', True, None, '=ISNA(NA())', None),
    ('an area of another sheet', 'COUNT([$Data.$A$1:.$A$3])', 3.0, None, '=COUNT(Data!$A$1:$A$3)', None),
    # MATCH: type 1 and -1 by the bisection of the range lookup, 0 exactly.
    ('MATCH over unsorted keys 1, 3, 2', 'MATCH(2;[.$H$1:.$H$3])', 1.0, None, None, None),
    ('MATCH exactly in them', 'MATCH(2;[.$H$1:.$H$3];0)', 3.0, None, None, None),
    ('MATCH steps over an empty cell', 'MATCH(5;[.$H$5:.$H$8];1)', 4.0, None, None, None),
    ('MATCH steps over texts', 'MATCH(4;[.$H$10:.$H$14])', 3.0, None, None, None),
    ('MATCH below the first key', 'MATCH(0;[.$H$1:.$H$3])', '#N/A', None, None, None),
    ('MATCH: equal keys, the last of the run met', 'MATCH(33;[.$K$1:.$K$10])', 4.0, None, None, None),
    ('MATCH along a row', 'MATCH(12.5;[$Data.$A$1:.$D$1])', 2.0, None, None, None),
    ('MATCH exactly along a row', 'MATCH(31;[$Data.$A$10:.$J$10];0)', 4.0, None, None, None),
    ('MATCH a text without case', 'MATCH("bla";[$Data.$A$20:.$A$26];0)', 4.0, None, None, None),
    ('MATCH a text with a wildcard', 'MATCH("BLA2*";[$Data.$A$20:.$A$26];0)', 2.0, None, None, None),
    ('MATCH a text approximately', 'MATCH("BLA3";[$Data.$A$20:.$A$26])', 4.0, None, None, None),
    ('MATCH descending, between keys', 'MATCH(8;[$Data.$G$1:.$G$5];-1)', 1.0, None, None, None),
    ('MATCH descending, below the last', 'MATCH(0;[$Data.$G$1:.$G$5];-1)', 5.0, None, None, None),
    ('MATCH descending, above the first', 'MATCH(10;[$Data.$G$1:.$G$5];-1)', '#N/A', None, None, None),
    ('MATCH descending texts', 'MATCH("d";[$Data.$H$1:.$H$4];-1)', 2.0, None, None, None),
    ('MATCH with type 2 as 1', 'MATCH(2;[.$H$1:.$H$3];2)', 1.0, None, None, None),
    ('MATCH of an error', 'MATCH(1/0;[.$H$1:.$H$3])', '#DIV/0!', None, None, None),
    ('MATCH in a block of two columns', 'MATCH(1;[.$H$1:.$I$3];0)', '#N/A', None, None, None),
    ('MATCH with an error type', 'MATCH(1;[.$H$1:.$H$3];1/0)', '#DIV/0!', None, None, None),
]


def cell(value):
    if value is None:
        return '<table:table-cell/>'
    if isinstance(value, bool):
        return ('<table:table-cell office:value-type="boolean" office:boolean-value="%s"/>'
                % ('true' if value else 'false'))
    if isinstance(value, float):
        return '<table:table-cell office:value-type="float" office:value="%r"/>' % value
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(value)


def formula_cell(text):
    return '<table:table-cell table:formula=%s/>' % quoteattr('of:=' + text)


def table(name, rows, width):
    out = ['<table:table table:name="%s"><table:table-column table:number-columns-repeated="%d"/>' % (name, width)]
    for r in range(max(rows) + 1 if rows else 0):
        cells = rows.get(r, {})
        out.append('<table:table-row>%s</table:table-row>' % ''.join(
            cells[c] if c in cells else '<table:table-cell/>' for c in range(width)))
    out.append('</table:table>')
    return ''.join(out)


def main():
    cases = {0: {0: cell('what'), 1: cell('formula'), 2: cell('stored'), 3: cell('stored, Mac Roman'),
                 4: cell('text')}}
    for i, (what, formula, expected, mac, text, given) in enumerate(CASES):
        r = i + 1
        row = {0: cell(what), 1: formula_cell(formula), 2: cell(expected)}
        if mac is not None:
            row[3] = cell(mac)
        if text is not None:
            row[4] = cell(text)
        if given is not None:
            row[5] = cell(given)
        cases[r] = row
    # The tables of the Cases sheet (rows from 0): H1:I3 keys 1, 3, 2; H5:I8 1, 2, empty, 4;
    # H10:I14 1, x, 3, y, 5; K1:L10 and K12:L21 runs of 33 cut by other keys.
    def put(r, c, v):
        cases.setdefault(r, {})[c] = cell(v)
    for r, k in enumerate([1.0, 3.0, 2.0]):
        put(r, 7, k)
        put(r, 8, 'h%d' % (r + 1))
    for r, k in zip(range(4, 8), [1.0, 2.0, None, 4.0]):
        if k is not None:
            put(r, 7, k)
        put(r, 8, 'h%d' % (r + 1))
    for r, k in zip(range(9, 14), [1.0, 'x', 3.0, 'y', 5.0]):
        put(r, 7, k)
        put(r, 8, 'h%d' % (r + 1))
    for i, k in enumerate([33, 33, 33, 33, 100, 33, 33, 33, 33, 33]):
        put(i, 10, float(k))
        put(i, 11, 'r%d' % i)
    for i, k in enumerate([33, 33, 33, 33, 33, 33, 5, 33, 100, 33]):
        put(11 + i, 10, float(k))
        put(11 + i, 11, 'r%d' % i)
    # Data: A1:D4 the numbers 10 * row + column; A5:D5 texts; A10:J11 a row of keys;
    # A20:B26 texts with wildcard characters; G1:H5 descending keys.
    data = {}

    def dput(r, c, v):
        data.setdefault(r, {})[c] = cell(v)
    for r in range(4):
        for c in range(4):
            dput(r, c, float(10 * (r + 1) + c + 1))
    for c, t in enumerate(['a5', 'mid', 'c5', 'd5']):
        dput(4, c, t)
    # G1:G5 keys in descending order, H1:H4 texts so.
    for r, k in enumerate([9.0, 7.0, 7.0, 3.0, 1.0]):
        dput(r, 6, k)
    for r, t in enumerate(['z', 'm', 'c', 'a']):
        dput(r, 7, t)
    for c, k in enumerate([32, 32, 32, 31, 100, 32, 32, 32, 32, 32]):
        dput(9, c, float(k))
        dput(10, c, 'r%d' % c)
    for i, (k, v) in enumerate([('BLA16', 'something1'), ('BLA23567', 'something2'), ('BLA245', 'something3'),
                                ('BLA', 'something4'), ('BLATST234', 'something5'), ('MEIER3456', 'something6'),
                                ('SOMEBLA', 'something7')]):
        dput(19 + i, 0, k)
        dput(19 + i, 1, v)
    names = ''.join('<table:named-range table:name="%s" table:base-cell-address="$Data.$A$1" '
                    'table:cell-range-address="%s"/>' % n
                    for n in [('rect1', '$Data.$A$1:.$C$3'), ('rect2', '$Data.$B$2:.$D$4'),
                              ('rect3', '$Data.$E$5:.$F$6')])
    fods = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
%s
%s
<table:named-expressions>%s</table:named-expressions>
</office:spreadsheet></office:body></office:document>
""" % (table('Cases', cases, 12), table('Data', data, 10), names)
    fods_path = os.path.join(DATA, 'stored_values.fods')
    with open(fods_path, 'w', encoding='utf-8') as f:
        f.write(fods)
    out = tempfile.mkdtemp(prefix='zv-stored-values-')
    try:
        made = zvtools.convert(fods_path, 'xls:MS Excel 97', out)
        shutil.copyfile(made, os.path.join(DATA, 'stored_values.xls'))
        with open(made, 'rb') as f:
            raw = f.read()
    finally:
        shutil.rmtree(out, ignore_errors=True)
    # CODEPAGE (0x0042, two bytes) 1200 becomes 10000: the same length, so the compound
    # file stays as it is.
    record = bytes([0x42, 0x00, 0x02, 0x00, 0xB0, 0x04])
    if raw.count(record) != 1:
        raise SystemExit('expected one CODEPAGE record of 1200')
    with open(os.path.join(DATA, 'stored_values_mac.xls'), 'wb') as f:
        f.write(raw.replace(record, bytes([0x42, 0x00, 0x02, 0x00, 0x10, 0x27])))
    print('%d cases' % len(CASES))


if __name__ == '__main__':
    sys.exit(main())
