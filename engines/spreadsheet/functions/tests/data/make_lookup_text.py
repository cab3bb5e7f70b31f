#!/usr/bin/python3
"""Writes lookup_text.fods: the edge cases of the lookup, information and text functions over a
block of input cells, each case in column Z of its own row, with case sensitivity, regular
expressions and wildcards off. lookup_text.tsv, the expectations the tests read, is made from
LibreOffice's calculation of it by lookup_text_expected.py (run once; both files are committed):

    /usr/bin/python3 make_lookup_text.py
    /usr/bin/python3 lookup_text_expected.py

The cases are written in the engine's formula text and translated here into OpenFormula.
"""
import os
import re
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))

# The input block: cell, kind (n number, s text, b boolean, e error formula), value.
INPUT = [
    ("A1", "n", "1"), ("A2", "n", "2"), ("A3", "n", "2"), ("A4", "n", "5"),
    ("B1", "s", "p"), ("B2", "s", "q"), ("B3", "s", "r"), ("B4", "s", "s"),
    ("D1", "n", "1"), ("D2", "n", "3"), ("D3", "n", "2"),
    ("E1", "s", "d1"), ("E2", "s", "d3"), ("E3", "s", "d2"),
    ("G1", "n", "1"), ("G2", "n", "2"), ("G4", "n", "4"),
    ("H1", "s", "g1"), ("H2", "s", "g2"), ("H3", "s", "g3"), ("H4", "s", "g4"),
    ("J1", "s", "a"), ("J2", "n", "7"), ("J3", "s", "c"),
    ("K1", "s", "k1"), ("K2", "s", "k2"), ("K3", "s", "k3"),
    ("M1", "s", "abc"), ("M2", "s", "ABC"), ("N1", "n", "10"), ("N2", "n", "20"),
    ("P1", "e", "1/0"), ("P2", "b", "true"), ("P3", "s", "hello wORLD"), ("P4", "n", "0.25"),
]

# Engine formula text; the second field, when given, is the engine's own result where it
# differs from LibreOffice by design, with the reason.
CASES = [
    ("=VLOOKUP(2,A1:B4,2)", None),
    ("=VLOOKUP(2,A1:B4,2,FALSE)", None),
    ("=VLOOKUP(2.5,D1:E3,2)", ('"d1"', "the binary search of the applications that write workbooks, over unsorted data")),
    ("=VLOOKUP(5,G1:H4,2)", ('"g4"', "the binary search steps over an empty cell")),
    ("=VLOOKUP(\"b\",J1:K3,2)", ('"k1"', "a text lookup skips numbers (LibreOffice #N/A)")),
    ("=VLOOKUP(\"ABC\",M1:N2,2,FALSE)", None),
    ("=VLOOKUP(\"abc\",M2:N2,2,FALSE)", None),
    ("=VLOOKUP(\"5\",A1:B4,2,FALSE)", ("#N/A", "a text never matches a number (LibreOffice converts it)")),
    ("=VLOOKUP(P2,A1:B4,2,FALSE)", ("#N/A", "TRUE never matches 1")),
    ("=VLOOKUP(1,A1:B4,0)", None),
    ("=VLOOKUP(1,A1:B4,3)", None),
    ("=VLOOKUP(1,A1:B4,2.9)", None),
    ("=VLOOKUP(1,\"table\",1)", None),
    ("=VLOOKUP(P1,A1:B4,1)", None),
    ("=HLOOKUP(\"abc\",M1:N2,2,FALSE)", None),
    ("=HLOOKUP(1,A1:B4,3,FALSE)", None),
    ("=INDEX(A1:B4,2,2)", None),
    ("=INDEX(A1:B4,5,1)", None),
    ("=INDEX(A1:B4,-1,1)", None),
    ("=INDEX(A1,1,1)", None),
    ("=INDEX(A1,2,1)", None),
    ("=INDEX(5,1,1)", ("5", "a number is indexed as a 1x1 table")),
    ("=ROWS(INDEX(A1:B4,0,2))", None),
    ("=COLUMNS(INDEX(A1:B4,3,0))", None),
    ("=CHOOSE(2,\"x\",\"y\",\"z\")", None),
    ("=CHOOSE(1.9,\"x\",\"y\")", None),
    ("=CHOOSE(4,\"x\",\"y\",\"z\")", None),
    ("=CHOOSE(0,\"x\")", None),
    ("=ADDRESS(3,2)", None),
    ("=ADDRESS(3,2,4)", None),
    ("=ADDRESS(3,2,2)", None),
    ("=ADDRESS(3,2,3)", None),
    ("=ADDRESS(3,2,1,FALSE)", None),
    ("=ADDRESS(3,2,4,FALSE)", None),
    ("=ADDRESS(0,2)", None),
    ("=ADDRESS(65537,1)", ("#VALUE!", "rows end at 65536 (LibreOffice has more)")),
    ("=ADDRESS(1,1,0)", None),
    ("=ADDRESS(1,1,1,TRUE,\"Data\")", ('"Data!$A$1"', "the sheet is joined with ! (LibreOffice writes its own syntax)")),
    ("=ROWS(A1:C5)", None),
    ("=COLUMNS(A1:C5)", None),
    ("=ROWS(7)", ("1", "a number counts as one row")),
    ("=ISNA(P1)", None),
    ("=ISERR(P1)", None),
    ("=ISERROR(P1)", None),
    ("=ISTEXT(B1)", None),
    ("=ISNUMBER(A1)", None),
    ("=ISNUMBER(Z200)", None),
    ("=ISBLANK(Z200)", None),
    ("=ISNONTEXT(B1)", None),
    ("=ISLOGICAL(P2)", None),
    ("=ISREF(A1)", None),
    ("=ISREF(1)", None),
    ("=N(A2)", None),
    ("=N(P2)", None),
    ("=N(B1)", None),
    ("=N(Z200)", None),
    ("=TYPE(A1)", None),
    ("=TYPE(B1)", None),
    ("=TYPE(P2)", None),
    ("=TYPE(P1)", None),
    ("=ERROR.TYPE(P1)", None),
    ("=ERROR.TYPE(5)", None),
    ("=LEN(\"abc\")", None),
    ("=LEN(TRUE)", ("4", "a boolean reads as its word (LibreOffice: as 1)")),
    ("=LEN(1/4)", None),
    ("=LEN(Z200)", None),
    ("=LEN(P1)", None),
    ("=LEFT(\"abc\")", None),
    ("=LEFT(\"abc\",0)", None),
    ("=LEFT(\"abc\",5)", None),
    ("=LEFT(\"abc\",-1)", None),
    ("=RIGHT(\"abc\",2)", None),
    ("=MID(\"abcdef\",3,2)", None),
    ("=MID(\"abcdef\",5,10)", None),
    ("=MID(\"abcdef\",7,1)", None),
    ("=MID(\"abcdef\",0,1)", None),
    ("=REPLACE(\"abcdef\",2,3,\"X\")", None),
    ("=REPLACE(\"abcdef\",10,1,\"X\")", None),
    ("=REPLACE(\"abcdef\",0,1,\"X\")", None),
    ("=REPT(\"ab\",3)", None),
    ("=LEN(REPT(\"ab\",16383))", None),
    ("=REPT(\"ab\",-1)", None),
    ("=EXACT(\"abc\",\"ABC\")", None),
    ("=EXACT(1,\"1\")", None),
    ("=FIND(\"b\",\"abcb\")", None),
    ("=FIND(\"b\",\"abcb\",3)", None),
    ("=FIND(\"B\",\"abc\")", None),
    ("=FIND(\"\",\"abc\")", ("1", "an empty text is found at the start")),
    ("=FIND(\"\",\"abc\",4)", ("4", "an empty text is found just past the end")),
    ("=FIND(\"a\",\"\")", None),
    ("=CHAR(65)", None),
    ("=CHAR(0)", ("#VALUE!", "codes 1 to 255 only")),
    ("=CHAR(256)", None),
    ("=CHAR(65601)", None),
    ("=CODE(\"A\")", None),
    ("=CODE(\"\")", ("#VALUE!", "an empty text has no code")),
    ("=VALUE(\"1.5\")", None),
    ("=VALUE(\"abc\")", None),
    ("=UPPER(\"abc\")", None),
    ("=LOWER(\"ABC\")", None),
    ("=PROPER(P3)", None),
    ("=PROPER(\"o'neil\")", None),
    ("=PROPER(\"2nd\")", None),
    ("=TRIM(\"  ab   cd \")", None),
    ("=TRIM(\"   \")", None),
    ("=CONCATENATE(1,TRUE)", ('"1TRUE"', "a boolean joins as its word")),
    ("=CONCATENATE(\"x\")", None),
    ("=CONCATENATE(\"a\",B1,\"c\")", None),
    ("=CONCATENATE(P1,\"x\")", None),
    ("=T(1)", None),
    ("=T(\"t\")", None),
    ("=T(P1)", None),
]

TOKEN = re.compile(r'"(?:[^"]|"")*"|\$?[A-Z]{1,2}\$?[0-9]+(?::\$?[A-Z]{1,2}\$?[0-9]+)?|[A-Z][A-Z0-9.]*\(|,|.',
                   re.S)
REFERENCE = re.compile(r'^(\$?[A-Z]{1,2}\$?[0-9]+)(?::(\$?[A-Z]{1,2}\$?[0-9]+))?$')


def open_formula(text):
    out = []
    for token in TOKEN.findall(text[1:]):
        m = REFERENCE.match(token)
        if m:
            out.append("[.%s:.%s]" % (m.group(1), m.group(2)) if m.group(2) else "[.%s]" % m.group(1))
        elif token == ",":
            out.append(";")
        elif token in ("TRUE", "FALSE"):
            out.append(token + "()")
        else:
            out.append(token)
    text = "".join(out)
    # Booleans typed as words are functions in OpenFormula.
    text = re.sub(r'(?<![A-Z."])(TRUE|FALSE)(?![(A-Z])', r'\1()', text)
    return "of:=" + text


def input_cell(kind, value):
    if kind == "n":
        return '<table:table-cell office:value-type="float" office:value="%s"/>' % value
    if kind == "s":
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(value)
    if kind == "b":
        return '<table:table-cell office:value-type="boolean" office:boolean-value="%s"/>' % value
    return "<table:table-cell table:formula=%s/>" % quoteattr("of:=" + value)


def column_index(name):
    letters = re.match(r"[A-Z]+", name).group(0)
    n = 0
    for c in letters:
        n = n * 26 + ord(c) - ord("A") + 1
    return n - 1


def main():
    grid = {}
    for name, kind, value in INPUT:
        row = int(re.search(r"[0-9]+", name).group(0)) - 1
        grid[(row, column_index(name))] = input_cell(kind, value)
    for i, (text, _) in enumerate(CASES):
        grid[(i, 25)] = "<table:table-cell table:formula=%s/>" % quoteattr(open_formula(text))
    rows = []
    for r in range(max(k[0] for k in grid) + 1):
        cells = [grid.get((r, c), "<table:table-cell/>") for c in range(26)]
        rows.append("<table:table-row>%s</table:table-row>" % "".join(cells))
    fods = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:calculation-settings table:case-sensitive="false" table:use-regular-expressions="false" table:use-wildcards="false"/>
<table:table table:name="Data">
<table:table-column table:number-columns-repeated="26"/>
%s
</table:table></office:spreadsheet></office:body></office:document>
""" % "\n".join(rows)
    with open(os.path.join(HERE, "lookup_text.fods"), "w", encoding="utf-8") as f:
        f.write(fods)


if __name__ == "__main__":
    sys.exit(main())
