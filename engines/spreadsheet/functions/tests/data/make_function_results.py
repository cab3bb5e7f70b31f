#!/usr/bin/python3
"""Makes the LibreOffice expectations of the logical, date and time, and financial functions.

    /usr/bin/python3 make_function_results.py

writes function-cases-1900.fods and function-cases-1904.fods (the second with the null date
1 January 1904): the edge cases and a grid of calls, one formula a row in column B, the cash
flows they read in D1:AG12. LibreOffice computes them once through tools/testsupport/zvtools.py
(soffice --headless --convert-to fods, a private profile), and the values it wrote are turned
into function-results-1900.tsv and function-results-1904.tsv, which the tests evaluate:

  cell  ROW  COL  VALUE                       a number (or "text:...") the formulas read
  case  FORMULA  KIND  VALUE  TOLERANCE       LibreOffice's value: KIND n number, b boolean,
                                              s text, e error (its text; Err:5xx is any error)
  exact  FORMULA  VALUE  LIBREOFFICE          the exact value where LibreOffice's arithmetic drifts
                                              from it (long loans at high rates, RATE and IRR that
                                              stop early); VALUE from rational arithmetic, the rate
                                              PMT was given, or a bisection of the net present value
  divergence  FORMULA  OURS  LIBREOFFICE      a call whose answer here is settled otherwise

Formulas are written as typed here (commas between arguments). LibreOffice is no oracle for
serials before 1 March 1900 nor for years 0 to 29 (it reads them as 2000 to 2029), so neither
appears here; the tests check those against Python's calendar.
"""
import datetime
from fractions import Fraction
import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "calcext": "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0",
}

# Cash flows, one row each from D1 (a string is a text cell).
FLOWS = [
    [-1000, 300, 400, 500],
    [-100, 110],
    [-5000] + [800] * 9,
    [-10000] + [500] * 29,
    [100, 110],
    [-100, 50, 40, 30, 20, -10],
    [-1000, 0, 0, 0, 1500],
    [-50000, 12000, 15000, 18000, 21000, 10000],
    [-100, "x", 110],
    [-1000, 100, 100, 100, 100, 100, 1100],
    [-1, 0.5, 0.4, 0.3],
    [-200000, 60000, 60000, 60000, 60000],
]

# Calls whose answer here differs from LibreOffice's on purpose, with ours in the 1900 and the
# 1904 date systems.
DIVERGENCES = {
    "=DDB(1000,100,5,1.5)": ("240", "240"),       # a fractional period counts as the next whole one
    "=DDB(1000,100,5,0.5)": ("400", "400"),
    "=NPER(-0.1,-100,1000)": ("#NUM!", "#NUM!"),  # negative rates are refused
    "=SYD(1000,100,5,6)": ("#NUM!", "#NUM!"),     # a period beyond the life
    "=DATE(2024,-1.5,1)": ("45200", "43738"),     # the month is floored, not truncated
    "=DATE(10000,1,1)": ("#NUM!", "#NUM!"),       # years from 10000 are refused
    "=PMT(0,0,1000)": ("#DIV/0!", "#DIV/0!"),     # no periods to pay in
    "=SYD(1000,100,5,0)": ("#NUM!", "#NUM!"),     # periods count from 1
    "=TIME(12.9,30.5,0.99)": ("0.520833333333333", "0.520833333333333"),  # components truncated
}


def flow_range(row):
    return "D%d:%s%d" % (row + 1, zvtools.column_name(3 + len(FLOWS[row]) - 1), row + 1)


def edge_cases():
    cases = [
        "=IF(1,\"a\",\"b\")", "=IF(0,1)", "=IF(\"TRUE\",1,2)", "=IF(1,2,1/0)", "=IF(0,1/0,3)",
        "=IF(0.5,\"y\",\"n\")", "=NOT(0)", "=NOT(2)", "=NOT(\"a\")", "=TRUE()", "=FALSE()",
        "=AND(TRUE(),)", "=OR(FALSE(),)", "=OR(TRUE(),)", "=AND(1,\"a\")", "=OR(1,2,0)", "=AND(1,2,0)",
        "=AND(0,1/0)", "=OR(1,1/0)",
        "=DATE(2024,1,15)", "=DATE(2024,14,1)", "=DATE(2024,0,1)", "=DATE(2024,1,0)",
        "=DATE(2024,-1.5,1)", "=DATE(2024.9,1.9,15.9)", "=DATE(10000,1,1)", "=DATE(-1,1,1)",
        "=DATE(1999,1,1)",
        "=TIME(12,0,0)", "=TIME(25,0,0)", "=TIME(1,-1,0)", "=TIME(0,1,-1)", "=TIME(27,0,0)",
        "=TIME(-1,0,0)", "=TIME(0,0,-1)", "=TIME(12.9,30.5,0.99)",
        "=DAY(45306)", "=MONTH(45306)", "=YEAR(45306)", "=HOUR(0.75)",
        "=SECOND(1+(12*3600+60+30.5)/86400)", "=SECOND(1+(12*3600+60+30.04)/86400)",
        "=SECOND(1+(12*3600+60+30.06)/86400)", "=SECOND(1+(12*3600+60+59.6)/86400)",
        "=WEEKDAY(45306)", "=WEEKDAY(45306,2)", "=WEEKDAY(45306,3)", "=WEEKDAY(45306,4)",
        "=WEEKDAY(61)",
        "=DAYS360(DATE(2024,1,31),DATE(2024,3,31))", "=DAYS360(DATE(2024,1,15),DATE(2024,3,31))",
        "=DAYS360(DATE(2024,1,15),DATE(2024,3,31),TRUE())", "=DAYS360(DATE(2024,2,29),DATE(2024,3,31))",
        "=DAYS360(DATE(2024,2,28),DATE(2024,3,31))", "=DAYS360(DATE(2024,1,15),DATE(2024,2,29))",
        "=DAYS360(DATE(2024,3,31),DATE(2024,1,15))", "=DAYS360(1,2,\"x\")",
        "=DATEVALUE(45306)", "=TIMEVALUE(TRUE())", "=DATEVALUE(\"abc\")", "=DATEVALUE(\"1/15/2024\")",
        "=TIMEVALUE(\"6:00 PM\")", "=TIMEVALUE(\"18:30:15\")", "=DATEVALUE(\"2/29/2024\")",
        "=DATEVALUE(\"12/31/1999\")", "=TIMEVALUE(\"1/15/2024 6:00 PM\")",
        "=PMT(0,10,1000)", "=PMT(0,0,1000)", "=PMT(0.1,2,1000)", "=PMT(0.1,2,1000,0,1)",
        "=PMT(0.1,2,1000,0,2)", "=FV(0,10,-100)", "=PV(0,10,-100)", "=NPER(0,-100,1000)",
        "=NPER(-0.1,-100,1000)", "=NPER(0.1,100,1000)", "=NPER(0.1,-110,1000,0,1)",
        "=IPMT(0.1,1,1,1000)", "=PPMT(0.1,1,1,1000)", "=IPMT(0.1,1,2,1000,0,1)",
        "=PPMT(0.1,1,2,1000,0,1)", "=IPMT(0.1,3,2,1000)", "=IPMT(0.1,0,2,1000)",
        "=NPV(0.1,110)", "=NPV(0.1,110,121)", "=NPV(0.1,TRUE())", "=NPV(0.1,\"a\")",
        "=RATE(2,-576.1904761904761,1000)", "=RATE(10,-100,1000,0,0,0)", "=RATE(10,100,1000)",
        "=RATE(2,-523.8095238095237,1000,0,2)",
        "=IRR(5)", "=IRR(\"a\")",
        "=SLN(1000,100,0)", "=SLN(1000,100,5)", "=SYD(1000,100,5,1)", "=SYD(1000,100,5,6)",
        "=SYD(1000,100,5,0)", "=DDB(1000,100,5,1)", "=DDB(1000,100,5,2)", "=DDB(1000,100,5,1.5)",
        "=DDB(1000,100,5,0.5)", "=DDB(1000,100,5,5)", "=DDB(1000,100,5,1,1.5)", "=DDB(1000,100,5,1,10)",
        "=DDB(1000,100,5,6)", "=DDB(0,0,5,1)",
    ]
    return cases


def exact_money(name, r, n, per, pv, fv, t):
    """PMT, PV, FV, IPMT or PPMT in exact rational arithmetic (rate as written, whole periods)."""
    r = Fraction(repr(r))
    g = lambda k: (1 + r) ** k
    if name == "PV":
        pmt = Fraction(-100)
        return -fv - pmt * n if r == 0 else (-pmt * (1 + r * t) * (g(n) - 1) / r - fv) / g(n)
    if name == "FV":
        pmt = Fraction(-100)
        return -pv - pmt * n if r == 0 else -pmt * (1 + r * t) * (g(n) - 1) / r - g(n) * pv
    pmt = (-pv - fv) / n if r == 0 else (-fv - pv * g(n)) / ((1 + r * t) * (g(n) - 1) / r)
    if name == "PMT":
        return pmt
    future = lambda k: -pv - pmt * k if r == 0 else -pmt * (1 + r * t) * (g(k) - 1) / r - g(k) * pv
    if t == 1 and per == 1:
        principal = pmt
    elif t == 1:
        principal = future(per - 2) - future(per - 1)
    else:
        principal = future(per - 1) - future(per)
    return pmt - principal if name == "IPMT" else principal


def irr_root(flows):
    """The one rate above -1 where the net present value changes sign, by bisection; None if not one."""
    values = [v for v in flows if not isinstance(v, str)]
    npv = lambda x: sum(v / (1 + x) ** (i + 1) for i, v in enumerate(values))
    grid_points = [-0.99 + 0.01 * i for i in range(300)]
    brackets = [(a, b) for a, b in zip(grid_points, grid_points[1:]) if (npv(a) < 0) != (npv(b) < 0)]
    if len(brackets) != 1:
        return None
    lo, hi = brackets[0]
    for _ in range(200):
        mid = (lo + hi) / 2
        if (npv(mid) < 0) == (npv(lo) < 0):
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def grid():
    """The grid: (formula, exact value or None). Where the exact value is known it stands in
    for LibreOffice's when LibreOffice's own arithmetic drifts from it (long loans at high
    rates lose every digit there)."""
    cases = []
    rates = [-0.5, -0.2, -0.05, -0.01, 0, 0.001, 0.01, 0.05, 0.1, 0.2, 0.5]
    for r in rates:
        for n in [1, 2, 5, 12, 60, 360]:
            for t in [0, 1]:
                a = "%g,%d" % (r, n)
                cases.append(("=PMT(%s,10000,500,%d)" % (a, t), exact_money("PMT", r, n, 0, 10000, 500, t)))
                cases.append(("=PV(%s,-100,1000,%d)" % (a, t), exact_money("PV", r, n, 0, 0, 1000, t)))
                cases.append(("=FV(%s,-100,-1000,%d)" % (a, t), exact_money("FV", r, n, 0, -1000, 0, t)))
                if r >= 0:
                    cases.append(("=NPER(%g,-150,%d,100,%d)" % (r, 100 * n, t), None))
                for per in sorted({1, max(1, n // 2), n}):
                    for name in ("IPMT", "PPMT"):
                        cases.append(("=%s(%g,%d,%d,10000,0,%d)" % (name, r, per, n, t),
                                      exact_money(name, r, n, per, 10000, 0, t)))
                # RATE finds the rate PMT was given, from the default guess where the
                # first steps stay near it, else from a guess close by (one period with
                # payments in advance fits every rate).
                if n > 1 or t == 0:
                    if -0.05 <= r <= 0.1 and n <= 60:
                        cases.append(("=RATE(%d,PMT(%s,10000,0,%d),10000,0,%d)" % (n, a, t, t), r))
                    if r > -0.5:
                        cases.append(("=RATE(%d,PMT(%s,10000,0,%d),10000,0,%d,%g)" % (n, a, t, t, r + 0.02), r))
    for row in range(len(FLOWS)):
        for r in [-0.5, -0.1, 0, 0.05, 0.1, 0.5]:
            cases.append(("=NPV(%g,%s)" % (r, flow_range(row)), None))
        root = irr_root(FLOWS[row])
        cases.append(("=IRR(%s)" % flow_range(row), root))
        cases.append(("=IRR(%s,0.3)" % flow_range(row), root))
    cases.append(("=IRR(%s,-2)" % flow_range(0), None))
    for y in [1905, 1999, 2000, 2023, 2024, 2100]:
        for m in range(1, 13):
            for d in [0, 1, 28, 29, 30, 31, 32]:
                date = "DATE(%d,%d,%d)" % (y, m, d)
                cases.append(("=" + date, None))
                if d in (0, 29, 31):
                    cases.append(("=DAY(%s)+MONTH(%s)*100+YEAR(%s)*10000" % (date, date, date), None))
                    cases.append(("=WEEKDAY(%s)*100+WEEKDAY(%s,2)*10+WEEKDAY(%s,3)" % (date, date, date), None))
    ends = ["DATE(%d,%d,%d)" % (y, m, d) for (y, m, d) in [
        (2023, 1, 31), (2023, 2, 28), (2023, 3, 31), (2023, 4, 30), (2023, 12, 31), (2024, 1, 15),
        (2024, 1, 30), (2024, 2, 28), (2024, 2, 29), (2024, 3, 1), (2024, 3, 30), (2024, 3, 31),
        (2024, 12, 31), (2025, 2, 28), (2025, 5, 31)]]
    for s in ends:
        for e in ends:
            cases.append(("=DAYS360(%s,%s)*10000+DAYS360(%s,%s,TRUE())" % (s, e, s, e), None))
    for h in [0, 1, 12, 23, 24, 25, 47]:
        for mi in [0, 1, 59, 60, -1]:
            for s in [0, 1, 59, -1]:
                cases.append(("=TIME(%d,%d,%d)" % (h, mi, s), None))
    for k in range(0, 1440, 37):
        serial = "(45306+%d/1440+7/86400)" % k
        cases.append(("=HOUR%s*10000+MINUTE%s*100+SECOND%s" % (serial, serial, serial), None))
    return cases


def ods_formula(formula):
    """The formula in OpenFormula syntax: semicolons between arguments, references in brackets."""
    out = []
    in_string = False
    i = 0
    while i < len(formula):
        c = formula[i]
        if c == '"':
            in_string = not in_string
            out.append(c)
        elif c == "," and not in_string:
            out.append(";")
        elif not in_string and c.isalpha() and c.isupper():
            j = i
            while j < len(formula) and (formula[j].isalnum() or formula[j] in ".:"):
                j += 1
            word = formula[i:j]
            if ":" in word and j < len(formula) and formula[j] != "(":
                first, last = word.split(":")
                out.append("[.%s:.%s]" % (first, last))
            else:
                out.append(word)
            i = j
            continue
        else:
            out.append(c)
        i += 1
    return "of:" + "".join(out)


def write_fods(path, null_date, cases):
    rows = []
    for index in range(max(len(cases), len(FLOWS))):
        cells = []
        if index < len(cases):
            cells.append('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
                         % escape(cases[index]))
            cells.append('<table:table-cell table:formula="%s"/>'
                         % escape(ods_formula(cases[index]), {'"': "&quot;"}))
        else:
            cells.append('<table:table-cell table:number-columns-repeated="2"/>')
        cells.append("<table:table-cell/>")
        if index < len(FLOWS):
            for v in FLOWS[index]:
                if isinstance(v, str):
                    cells.append('<table:table-cell office:value-type="string"><text:p>%s</text:p>'
                                 '</table:table-cell>' % escape(v))
                else:
                    cells.append('<table:table-cell office:value-type="float" office:value="%r"/>' % v)
        rows.append("<table:table-row>%s</table:table-row>" % "".join(cells))
    settings = '<table:calculation-settings table:case-sensitive="false">'
    if null_date:
        settings += '<table:null-date table:date-value="%s"/>' % null_date
    settings += "</table:calculation-settings>"
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="%(office)s" xmlns:table="%(table)s" xmlns:text="%(text)s" '
            'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
            '<office:body><office:spreadsheet>\n%(settings)s\n<table:table table:name="Sheet1">\n%(rows)s\n'
            '</table:table></office:spreadsheet></office:body></office:document>\n'
            % dict(NS, settings=settings, rows="\n".join(rows)))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def civil_days(y, m, d):
    """Days of the proleptic Gregorian calendar, for years beyond Python's date."""
    y -= m <= 2
    era = y // 400
    yoe = y - era * 400
    doy = (153 * (m + (-3 if m > 2 else 9)) + 2) // 5 + d - 1
    return era * 146097 + yoe * 365 + yoe // 4 - yoe // 100 + doy


def date_serial(value, null_date):
    """A date value (2024-01-15 or 2024-01-15T12:00:00.5) as days since the null date."""
    day, _, clock = value.partition("T")
    negative = day.startswith("-")
    y, m, d = (int(f) for f in day.lstrip("-").split("-"))
    days = civil_days(-y if negative else y, m, d) - civil_days(null_date.year, null_date.month, null_date.day)
    if clock:
        h, m, sec = clock.split(":")
        days += (int(h) * 3600 + int(m) * 60 + float(sec)) / 86400
    return days


def duration_days(value):
    """A duration (PT12H00M00S, -PT1H..., with a fraction of a second) in days."""
    match = re.fullmatch(r"(-?)PT(\d+)H(\d+)M([\d.]+)S", value)
    days = (int(match.group(2)) * 3600 + int(match.group(3)) * 60 + float(match.group(4))) / 86400
    return -days if match.group(1) else days


def cell_value(cell, null_date):
    """(kind, value) of a computed cell of LibreOffice's output."""
    q = lambda ns, name: "{%s}%s" % (NS[ns], name)
    kind = cell.get(q("calcext", "value-type")) or cell.get(q("office", "value-type"))
    text = "".join(p.text or "" for p in cell.iter(q("text", "p")))
    if kind == "error":
        return "e", text
    if kind == "boolean":
        return "b", "TRUE" if cell.get(q("office", "boolean-value")) == "true" else "FALSE"
    if kind == "string":
        return "s", text
    if kind == "date":
        return "n", repr(date_serial(cell.get(q("office", "date-value")), null_date))
    if kind == "time":
        return "n", repr(duration_days(cell.get(q("office", "time-value"))))
    if kind in ("float", "percentage", "currency"):
        return "n", cell.get(q("office", "value"))
    return "?", text


def read_results(path, null_date):
    tree = ET.parse(path)
    q = lambda ns, name: "{%s}%s" % (NS[ns], name)
    results = []
    for row in tree.iter(q("table", "table-row")):
        cells = []
        for cell in row:
            repeat = int(cell.get(q("table", "number-columns-repeated"), "1"))
            cells.extend([cell] * min(repeat, 64))
        if len(cells) < 2 or cells[1].get(q("table", "formula")) is None:
            continue
        formula = "".join(p.text or "" for p in cells[0].iter(q("text", "p")))
        results.append((formula, cell_value(cells[1], null_date)))
    return results


def tolerance(formula):
    return "1e-7" if formula.startswith(("=RATE", "=IRR")) else "1e-9"


def main():
    exact = dict(grid())
    cases = edge_cases() + list(exact)
    for system, null_date in [(1900, None), (1904, "1904-01-01")]:
        fods = os.path.join(HERE, "function-cases-%d.fods" % system)
        write_fods(fods, null_date, cases)
        out = zvtools.convert(fods, "fods", tempfile.mkdtemp(prefix="zvtest-fn-"))
        lines = []
        for row, flows in enumerate(FLOWS):
            for col, v in enumerate(flows):
                lines.append("cell\t%d\t%d\t%s" % (row, 3 + col, ("text:" + v) if isinstance(v, str) else repr(v)))
        base = datetime.date(1904, 1, 1) if null_date else datetime.date(1899, 12, 30)
        for formula, (kind, value) in read_results(out, base):
            truth = exact.get(formula)
            if formula in DIVERGENCES:
                lines.append("divergence\t%s\t%s\t%s" % (formula, DIVERGENCES[formula][system == 1904], value))
            elif truth is not None and not agrees(kind, value, float(truth), tolerance(formula)):
                lines.append("exact\t%s\t%r\t%s" % (formula, float(truth), value))
            else:
                lines.append("case\t%s\t%s\t%s\t%s" % (formula, kind, value, tolerance(formula)))
        with open(os.path.join(HERE, "function-results-%d.tsv" % system), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def agrees(kind, value, truth, tol):
    if kind != "n":
        return False
    v = float(value)
    if tol == "1e-7":
        return abs(v - truth) <= 1e-7
    return abs(v - truth) <= 1e-9 * max(1.0, abs(truth))

main()
