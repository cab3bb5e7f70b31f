#!/usr/bin/python3
"""Edge cases of the mathematical and statistical functions, checked against
LibreOffice.

    /usr/bin/python3 make_edge_cases.py fods     writes edge_cases.fods
    /usr/bin/python3 make_edge_cases.py results  converts it with LibreOffice
                                                 (soffice --headless --convert-to fods and
                                                 --convert-to 'xls:MS Excel 97', through
                                                 tools/testsupport/zvtools.py) and writes
                                                 edge_cases.tsv and edge_cases.xls

edge_cases.fods holds an input block (A1:A8: 4, "4", "x", TRUE, an empty cell,
#N/A, #DIV/0!, an empty text; B1:B5: 3, 1, 4, 1, 5; C1:C3: 1, 2, "x") and one
formula per case in column E, with case sensitivity, regular expressions and
wildcards off. edge_cases.tsv has one line per case: the formula in the
engine's text, the kind of LibreOffice's result (number, bool, error) and its
value (a number, TRUE/FALSE, or the error's text; LibreOffice's own Err:5xx
codes stand for any error). A case where the engine keeps a different result
carries the engine's value and the reason instead, marked "engine".
"""
import html
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))

# Each input kind, as a cell of the block and as an array constant (absolute
# references, so that LibreOffice writes each formula on its own rather than
# as one shared formula).
INPUTS = ["$A$1", "$A$2", "$A$3", "$A$4", "$A$5", "$A$6", "$A$7", "{2,3}"]
# Calls that take each input in place of "@".
PER_INPUT = [
    "SIN(@)", "ROUND(@,1)", "ROUND(2.5,@)", "POWER(@,2)", "LOG(@)", "FACT(@)", "SUM(@)", "PRODUCT(@)",
    "COUNT(@)", "COUNTA(@)", "MIN(@)", "MAX(@)", "AVERAGE(@)", "VARA(@,1)", "LARGE(B1:B5,@)",
]

CASES = [
    # Direct values through the one-argument frame.
    'SIN("0.5")', 'SIN("abc")', "SIN(TRUE)", "SQRT(-1)", "SQRT(\"4\")", "EXP(1)", "EXP(1000)", "LN(1)",
    "LN(0)", "LOG10(1000)", "LOG10(-1)", "ABS(-3)", "INT(-7.9)", "INT(7.9)", "INT(-2.5)", "PI()",
    "RADIANS(180)", "DEGREES(PI())", "ASIN(1)", "ASIN(1.0001)", "ACOS(-1)", "ATAN(1)", "TAN(1)", "COS(0)",
    "SINH(1)", "COSH(1)", "TANH(0.5)", "TANH(400)", "ASINH(-2)", "ASINH(-100000)", "ACOSH(1)",
    "ACOSH(0.5)", "ATANH(0.5)", "ATANH(1)", "SINH(1000)", "COSH(-1000)",
    # Rounding.
    "ROUND(2.5,0)", "ROUND(-2.5,0)", "ROUND(1234.5,-2)", "ROUND(1.25,1.9)", "ROUND(1.005,2)",
    "ROUND(2.675,2)", "ROUND(A1,A5)", "ROUND(123.456,1E10)", "ROUND(123.456,-1E10)",
    "ROUNDDOWN(1.29,1)", "ROUNDDOWN(-1.29,1)", "ROUNDDOWN(0.29,2)", "TRUNC(-7.9)", "TRUNC(1234,-2)",
    "TRUNC(1.999,2)", "ROUNDDOWN(1.5,1E10)", "ROUNDDOWN(1234.5,-1E10)",
    "ROUNDUP(1.26,1)", "ROUNDUP(3.14159,3)", "ROUNDUP(1.2001,2)", "ROUNDUP(0.001,1)", "ROUNDUP(1.21,1)",
    "ROUNDUP(5,-1)", "ROUNDUP(15,-1)", "ROUNDUP(1234,-2)", "ROUNDUP(-1234,-2)", "ROUNDUP(1200.5,-2)",
    "ROUNDUP(0,3)", "ROUNDUP(1.5,1E10)", "ROUNDUP(1.5,-1E10)",
    # Factorials, MOD, LOG, ATAN2, POWER.
    "FACT(0)", "FACT(5)", "FACT(64.9)", "FACT(64)", "FACT(-0.5)", "FACT(20)", "FACT(170)", "FACT(171)",
    "FACT(1E10)",
    "MOD(-1,3)", "MOD(1,-3)", "MOD(5,0)", "MOD(5.5,2)",
    "LOG(100)", "LOG(8,2)", "LOG(8,1)", "LOG(0)", "LOG(8,)", "LOG(8,A5)", "LOG(A1,2)",
    "ATAN2(1,1)", "ATAN2(0,0)", "ATAN2(0,1)", "ATAN2(-1,0)",
    "POWER(0,-1)", "POWER(0,0)", "POWER(-8,1/3)", "POWER(0.5,-2000)", "POWER(2,10)", "POWER(-2,3)",
    # SUM and PRODUCT.
    "SUM(1,TRUE,A4)", 'SUM("3")', "SUM(A1:A5)", "SUM(A1:A7)", "SUM(A7:A8,A6)", "SUM({1,2,3})",
    'SUM({1,TRUE,"2"})', "SUM(B1:B5)", "SUM(1,)", "SUM(1E308,1E308)",
    "PRODUCT(A5)", "PRODUCT(2,)", "PRODUCT(2,3)", "PRODUCT(A1:A4)", "PRODUCT(A1:A7)", "PRODUCT(TRUE,5)",
    'PRODUCT("2")', "PRODUCT(1E308,10)",
    # Counts.
    'COUNT(1,"2",TRUE,)', 'COUNT(1,"x",TRUE,)', "COUNT(A1:A5)", "COUNT(A6:A7)", 'COUNT({1,"a",TRUE})',
    "COUNTA(A1:A8)", "COUNTA(A5:A8)", "COUNTA(1,)", "COUNTBLANK(A1:A8)", "COUNTBLANK(A5)",
    "COUNTBLANK(B1:B5)",
    # MIN and MAX.
    "MIN(5,)", "MAX(-5,)", "MAX(A2:A3)", "MIN(TRUE,5)", 'MAX("a",1)', "MAX(A1:A7)", "MIN(B1:B5)",
    "MAX(B1:B5)", "MAX(A5)", "MIN(A1:A4)", "MIN({3,TRUE,2})",
    # Moments.
    "AVERAGE(4)", "AVERAGE(A5)", "AVEDEV(A5)", "AVERAGE(2,)", "AVERAGE(B1:B5)", "AVEDEV(B1:B5)",
    "AVERAGE(A1:A5)", "STDEV(5)", "STDEVP(5)", "VARA(5)", "VARPA(5)", "STDEVA(5)", "STDEVPA(5)",
    "AVEDEV(5)", "STDEV(1,2,3,4)", "VAR(1,2,3,4)", "VARP(1,2,3,4)", "STDEVP(1,2,3,4)", "VAR(C1:C3)",
    "VARA(C1:C3)", "VARPA(C1:C3)", "STDEVA(C1:C3)", "STDEVPA(C1:C3)", "STDEVA(A1:A4)", "VAR(A1:A7)",
    'VAR(1,"x")', "SKEW(1,2)", "SKEW(1,1,1)", "SKEW(1,2,4,8)", "KURT(1,2,4,8,9)", "KURT(1,2,3)",
    "KURT(2,2,2,2)", "SKEW(B1:B5)", "KURT(B1:B5)",
    # LARGE and SMALL.
    "LARGE(B1:B5,1)", "SMALL(B1:B5,1)", "LARGE(B1:B5,0)", "LARGE(B1:B5,6)", "LARGE(B1:B5,2.9)",
    "SUM(LARGE(B1:B5,{1,2}))", "LARGE({1,TRUE,3},2)", 'SMALL(B1:B5,"2")', 'LARGE(B1:B5,"x")',
    "LARGE(A6,1)", "SUM(SMALL(B1:B5,{1,2,3}))", "SMALL(A5,1)", "LARGE(B1:B5,1E10)",
    "SMALL(B1:B5,TRUE)", "LARGE(A1:A4,1)",
    # RAND.
    "RAND()>=0", "RAND()<1",
]
CASES += [p.replace("@", i) for p in PER_INPUT for i in INPUTS]

# Where the engine keeps another result than LibreOffice: the engine's value
# and why.
BOOL_CELL = "a TRUE cell is a truth value, skipped here; LibreOffice keeps it as the number 1"
BOOL_ELEMENT = "a truth value in an array constant is skipped here; LibreOffice reads it as 1"
OUTSIDE = "a position outside the values is #NUM!"
TEXT_K = "the position is read as every number argument is, a text holding a number included"
TYPED_NUMBER = ("a number typed as a text constant is converted, as the writing application of stored workbooks "
                "does; LibreOffice refuses it")
HUGE_DIGITS = "a digit count beyond every power of ten a double holds keeps x (positive) or gives 0 (negative)"
ENGINE = {
    "PRODUCT(2,)": ("number", "2", "an empty argument is skipped by PRODUCT as by SUM"),
    'SUM("3")': ("number", "3", TYPED_NUMBER),
    'PRODUCT("2")': ("number", "2", TYPED_NUMBER),
    "POWER(0.5,-2000)": ("error", "#DIV/0!", "a tiny base with an exponent below -1022 is a division by zero"),
    "POWER(0,-1)": ("error", "#DIV/0!", "zero to a negative power is a division by zero"),
    "POWER(-8,1/3)": ("error", "#NUM!", "a negative base with a fractional exponent has no real power (pow gives NaN)"),
    "ATAN2(0,0)": ("error", "#DIV/0!", "the angle of the origin is a division by zero, as the published definition says"),
    "SUM(A7:A8,A6)": ("error", "#DIV/0!", "the first error in argument order is the result"),
    "ROUND(123.456,1E10)": ("number", "123.456", HUGE_DIGITS),
    "ROUND(123.456,-1E10)": ("number", "0", HUGE_DIGITS),
    "ROUNDDOWN(1.5,1E10)": ("number", "1.5", HUGE_DIGITS),
    "ROUNDDOWN(1234.5,-1E10)": ("number", "0", HUGE_DIGITS),
    "ROUNDUP(1.5,1E10)": ("number", "1.5", HUGE_DIGITS),
    "FACT(171)": ("error", "#NUM!", "171! does not fit a double: out of bounds, #NUM!"),
    "FACT(1E10)": ("error", "#NUM!", "out of bounds, #NUM!"),
    "SUM(1,TRUE,A4)": ("number", "2", BOOL_CELL),
    "SUM(A1:A5)": ("number", "4", BOOL_CELL),
    "SUM($A$4)": ("number", "0", BOOL_CELL),
    "PRODUCT($A$4)": ("number", "0", BOOL_CELL),
    "COUNT(A1:A5)": ("number", "1", BOOL_CELL),
    "COUNT($A$4)": ("number", "0", BOOL_CELL),
    "MIN(A1:A4)": ("number", "4", BOOL_CELL),
    "MIN($A$4)": ("number", "0", BOOL_CELL),
    "MAX($A$4)": ("number", "0", BOOL_CELL),
    "AVERAGE(A1:A5)": ("number", "4", BOOL_CELL),
    "AVERAGE($A$4)": ("error", "#DIV/0!", BOOL_CELL),
    'SUM({1,TRUE,"2"})': ("number", "1", BOOL_ELEMENT),
    'COUNT({1,"a",TRUE})': ("number", "1", BOOL_ELEMENT),
    "MIN({3,TRUE,2})": ("number", "2", BOOL_ELEMENT),
    "LARGE(B1:B5,0)": ("error", "#NUM!", OUTSIDE),
    "LARGE(B1:B5,6)": ("error", "#NUM!", OUTSIDE),
    "LARGE(B1:B5,1E10)": ("error", "#NUM!", OUTSIDE),
    "LARGE(B1:B5,$A$5)": ("error", "#NUM!", OUTSIDE + " (an empty cell is position 0)"),
    "SMALL(A5,1)": ("error", "#NUM!", OUTSIDE + " (there are none)"),
    'SMALL(B1:B5,"2")': ("number", "1", TEXT_K),
    "LARGE(B1:B5,$A$2)": ("number", "1", TEXT_K),
}

REF = re.compile(r"\$?[A-Z]{1,3}\$?[0-9]+(?::\$?[A-Z]{1,3}\$?[0-9]+)?")


def open_formula(text):
    """The engine's formula text in LibreOffice's OpenFormula form."""
    out = []
    i = 0
    depth = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            j = text.index('"', i + 1)
            out.append(text[i:j + 1])
            i = j + 1
            continue
        m = REF.match(text, i) if (c.isalpha() or c == "$") and (i == 0 or not text[i - 1].isalnum()) else None
        if m and not text[m.end():m.end() + 1] == "(":
            parts = m.group(0).split(":")
            out.append("[" + ":".join("." + p for p in parts) + "]")
            i = m.end()
            continue
        w = re.match(r"(TRUE|FALSE)(?![A-Z0-9(])", text[i:])
        if w and depth == 0 and (i == 0 or not text[i - 1].isalnum()):
            out.append(w.group(1) + "()")
            i += len(w.group(1))
            continue
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        elif c == ",":
            c = ";"
        elif c == ";" and depth:
            c = "|"
        out.append(c)
        i += 1
    return "of:=" + "".join(out)


BLOCK = {
    (0, 0): '<table:table-cell office:value-type="float" office:value="4"/>',
    (1, 0): '<table:table-cell office:value-type="string"><text:p>4</text:p></table:table-cell>',
    (2, 0): '<table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>',
    (3, 0): '<table:table-cell office:value-type="boolean" office:boolean-value="true"/>',
    (5, 0): '<table:table-cell table:formula="of:=NA()"/>',
    (6, 0): '<table:table-cell table:formula="of:=1/0"/>',
    (7, 0): '<table:table-cell table:formula="of:=&quot;&quot;"/>',
    (2, 2): '<table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>',
}
for r, v in enumerate([3, 1, 4, 1, 5]):
    BLOCK[(r, 1)] = '<table:table-cell office:value-type="float" office:value="%d"/>' % v
for r, v in enumerate([1, 2]):
    BLOCK[(r, 2)] = '<table:table-cell office:value-type="float" office:value="%d"/>' % v


def write_fods(path):
    rows = []
    for r, case in enumerate(CASES):
        cells = [BLOCK.get((r, c), "<table:table-cell/>") for c in range(4)]
        cells.append('<table:table-cell table:formula="%s"/>' % html.escape(open_formula(case), quote=True))
        rows.append("<table:table-row>%s</table:table-row>" % "".join(cells))
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" '
           'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
           '<office:body><office:spreadsheet>\n'
           '<table:calculation-settings table:case-sensitive="false" table:use-regular-expressions="false" '
           'table:use-wildcards="false"/>\n'
           '<table:table table:name="Cases">\n%s\n</table:table>\n'
           '</office:spreadsheet></office:body></office:document>\n' % "\n".join(rows))
    with open(path, "w", encoding="utf-8") as f:
        f.write(doc)


NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "calcext": "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def column_e(path):
    """LibreOffice's results in column E, row by row: (kind, value)."""
    table = ET.parse(path).getroot().find(".//" + q("table", "table"))
    results = []
    for row in table.iter(q("table", "table-row")):
        repeat = int(row.get(q("table", "number-rows-repeated"), "1"))
        col = 0
        found = None
        for cell in row:
            if cell.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                continue
            span = int(cell.get(q("table", "number-columns-repeated"), "1"))
            if col <= 4 < col + span:
                found = cell
                break
            col += span
        if found is None or found.get(q("table", "formula")) is None:
            continue
        for _ in range(repeat):
            results.append(cell_result(found))
    return results


def cell_result(cell):
    kind = cell.get(q("calcext", "value-type")) or cell.get(q("office", "value-type"))
    text = "".join(cell.find(q("text", "p")).itertext()) if cell.find(q("text", "p")) is not None else ""
    if kind == "error":
        return "error", text
    if kind == "boolean":
        return "bool", "TRUE" if cell.get(q("office", "boolean-value")) == "true" else "FALSE"
    if kind in ("float", "percentage", "currency", "date", "time"):
        return "number", cell.get(q("office", "value"))
    return "string", text


def write_results(tsv):
    sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
    import zvtools
    out = tempfile.mkdtemp(prefix="zv-edge-")
    try:
        made = zvtools.convert(os.path.join(HERE, "edge_cases.fods"), "fods", out)
        results = column_e(made)
        # The same cases as BIFF token bytes (array constants included), for the
        # engine to evaluate what it cannot read as typed text.
        made = zvtools.convert(os.path.join(HERE, "edge_cases.fods"), "xls:MS Excel 97", out)
        shutil.copyfile(made, os.path.join(HERE, "edge_cases.xls"))
    finally:
        shutil.rmtree(out, ignore_errors=True)
    if len(results) != len(CASES):
        sys.exit("expected %d results, LibreOffice gave %d" % (len(CASES), len(results)))
    with open(tsv, "w", encoding="utf-8") as f:
        for case, (kind, value) in zip(CASES, results):
            if case in ENGINE:
                ekind, evalue, reason = ENGINE[case]
                f.write("=%s\t%s\t%s\tengine\t%s (LibreOffice: %s)\n" % (case, ekind, evalue, reason, value))
            else:
                f.write("=%s\t%s\t%s\n" % (case, kind, value))


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    if what == "fods":
        write_fods(os.path.join(HERE, "edge_cases.fods"))
    elif what == "results":
        write_results(os.path.join(HERE, "edge_cases.tsv"))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
