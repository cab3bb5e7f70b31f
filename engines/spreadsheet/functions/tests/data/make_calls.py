#!/usr/bin/python3
"""Writes calls.fods: one call of each of the 120 built-in worksheet functions
at its smallest argument count, in column C, over a small block of values in
A1:B2, and calls.tsv: row, code and the same call in the engine's own formula
text. calls.xls beside them is LibreOffice's BIFF8 save of calls.fods:

    /usr/bin/python3 make_calls.py
    soffice --headless --convert-to 'xls:MS Excel 97' calls.fods

(the tests run LibreOffice through tools/testsupport/zvtools.py; see
convert_calls.py).
"""
import os
import re
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))

# Code, name, arguments (numbers, "text", or A1 references and ranges).
CALLS = [
    (0, "COUNT", ["1"]),
    (1, "IF", ["1", "2"]),
    (2, "ISNA", ["1"]),
    (3, "ISERROR", ["1"]),
    (4, "SUM", ["1"]),
    (5, "AVERAGE", ["1"]),
    (6, "MIN", ["1"]),
    (7, "MAX", ["1"]),
    (11, "NPV", ["0.1", "1"]),
    (12, "STDEV", ["1"]),
    (15, "SIN", ["1"]),
    (16, "COS", ["1"]),
    (17, "TAN", ["1"]),
    (18, "ATAN", ["1"]),
    (19, "PI", []),
    (20, "SQRT", ["4"]),
    (21, "EXP", ["1"]),
    (22, "LN", ["1"]),
    (23, "LOG10", ["1"]),
    (24, "ABS", ["-1"]),
    (25, "INT", ["1.5"]),
    (27, "ROUND", ["1.25", "1"]),
    (29, "INDEX", ["A1:B2", "1"]),
    (30, "REPT", ['"a"', "2"]),
    (31, "MID", ['"abc"', "1", "1"]),
    (32, "LEN", ['"abc"']),
    (33, "VALUE", ['"1"']),
    (34, "TRUE", []),
    (35, "FALSE", []),
    (36, "AND", ["1"]),
    (37, "OR", ["1"]),
    (38, "NOT", ["1"]),
    (39, "MOD", ["5", "3"]),
    (46, "VAR", ["1"]),
    (56, "PV", ["0.1", "2", "1"]),
    (57, "FV", ["0.1", "2", "1"]),
    (58, "NPER", ["0.1", "1", "1"]),
    (59, "PMT", ["0.1", "2", "1"]),
    (60, "RATE", ["2", "1", "-1"]),
    (62, "IRR", ["A1:A2"]),
    (63, "RAND", []),
    (65, "DATE", ["2000", "1", "1"]),
    (66, "TIME", ["1", "2", "3"]),
    (67, "DAY", ["1"]),
    (68, "MONTH", ["1"]),
    (69, "YEAR", ["1"]),
    (70, "WEEKDAY", ["1"]),
    (71, "HOUR", ["0.5"]),
    (72, "MINUTE", ["0.5"]),
    (73, "SECOND", ["0.5"]),
    (74, "NOW", []),
    (76, "ROWS", ["A1:A2"]),
    (77, "COLUMNS", ["A1:B1"]),
    (86, "TYPE", ["1"]),
    (97, "ATAN2", ["1", "1"]),
    (98, "ASIN", ["1"]),
    (99, "ACOS", ["1"]),
    (100, "CHOOSE", ["1", "2"]),
    (101, "HLOOKUP", ["1", "A1:B2", "1"]),
    (102, "VLOOKUP", ["1", "A1:B2", "1"]),
    (105, "ISREF", ["A1"]),
    (109, "LOG", ["100"]),
    (111, "CHAR", ["65"]),
    (112, "LOWER", ['"A"']),
    (113, "UPPER", ['"a"']),
    (114, "PROPER", ['"a"']),
    (115, "LEFT", ['"ab"']),
    (116, "RIGHT", ['"ab"']),
    (117, "EXACT", ['"a"', '"a"']),
    (118, "TRIM", ['" a "']),
    (119, "REPLACE", ['"abc"', "1", "1", '"x"']),
    (121, "CODE", ['"a"']),
    (124, "FIND", ['"b"', '"abc"']),
    (126, "ISERR", ["1"]),
    (127, "ISTEXT", ["1"]),
    (128, "ISNUMBER", ["1"]),
    (129, "ISBLANK", ["A1"]),
    (130, "T", ['"a"']),
    (131, "N", ["1"]),
    (140, "DATEVALUE", ['"2000-01-01"']),
    (141, "TIMEVALUE", ['"12:00"']),
    (142, "SLN", ["10", "1", "3"]),
    (143, "SYD", ["10", "1", "3", "1"]),
    (144, "DDB", ["10", "1", "3", "1"]),
    (167, "IPMT", ["0.1", "1", "3", "100"]),
    (168, "PPMT", ["0.1", "1", "3", "100"]),
    (169, "COUNTA", ["1"]),
    (183, "PRODUCT", ["2"]),
    (184, "FACT", ["5"]),
    (190, "ISNONTEXT", ["1"]),
    (193, "STDEVP", ["1"]),
    (194, "VARP", ["1"]),
    (197, "TRUNC", ["1.5"]),
    (198, "ISLOGICAL", ["1"]),
    (212, "ROUNDUP", ["1.21", "1"]),
    (213, "ROUNDDOWN", ["1.29", "1"]),
    (219, "ADDRESS", ["1", "1"]),
    (220, "DAYS360", ["1", "40"]),
    (221, "TODAY", []),
    (229, "SINH", ["1"]),
    (230, "COSH", ["1"]),
    (231, "TANH", ["1"]),
    (232, "ASINH", ["1"]),
    (233, "ACOSH", ["2"]),
    (234, "ATANH", ["0.5"]),
    (261, "ERROR.TYPE", ["A1"]),
    (269, "AVEDEV", ["1"]),
    (322, "KURT", ["1"]),
    (323, "SKEW", ["1"]),
    (325, "LARGE", ["A1:B2", "1"]),
    (326, "SMALL", ["A1:B2", "1"]),
    (336, "CONCATENATE", ['"a"']),
    (337, "POWER", ["2", "3"]),
    (342, "RADIANS", ["180"]),
    (343, "DEGREES", ["1"]),
    (347, "COUNTBLANK", ["A1:B2"]),
    (364, "STDEVPA", ["1"]),
    (365, "VARPA", ["1"]),
    (366, "STDEVA", ["1"]),
    (367, "VARA", ["1"]),
]

# The value block the calls read.
BLOCK = [[1, 2], [3, 4]]

REF = re.compile(r"^([A-Z]+[0-9]+)(?::([A-Z]+[0-9]+))?$")


def open_formula_arg(arg):
    m = REF.match(arg)
    if not m:
        return arg
    if m.group(2):
        return "[.%s:.%s]" % (m.group(1), m.group(2))
    return "[.%s]" % m.group(1)


def open_formula(name, args):
    return "of:=%s(%s)" % (name, ";".join(open_formula_arg(a) for a in args))


def engine_formula(name, args):
    return "=%s(%s)" % (name, ",".join(args))


def cell(value=None, formula=None):
    if formula is not None:
        return "<table:table-cell table:formula=%s/>" % quoteattr(formula)
    return '<table:table-cell office:value-type="float" office:value="%s"/>' % value


def main():
    rows = []
    for i, (code, name, args) in enumerate(CALLS):
        data = BLOCK[i] if i < len(BLOCK) else None
        cells = [cell(v) for v in data] if data else ["<table:table-cell/>", "<table:table-cell/>"]
        cells.append(cell(formula=open_formula(name, args)))
        rows.append("<table:table-row>%s</table:table-row>" % "".join(cells))
    fods = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Calls">
<table:table-column table:number-columns-repeated="3"/>
%s
</table:table></office:spreadsheet></office:body></office:document>
""" % "\n".join(rows)
    with open(os.path.join(HERE, "calls.fods"), "w", encoding="utf-8") as f:
        f.write(fods)
    with open(os.path.join(HERE, "calls.tsv"), "w", encoding="utf-8") as f:
        for i, (code, name, args) in enumerate(CALLS):
            f.write("%d\t%d\t%s\n" % (i, code, engine_formula(name, args)))
    assert len(CALLS) == 120


if __name__ == "__main__":
    sys.exit(main())
