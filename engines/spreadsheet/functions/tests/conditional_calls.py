#!/usr/bin/python3
"""The calls of SUMIF, COUNTIF, SUMPRODUCT, TEXT, SEARCH, CEILING, FLOOR,
LOOKUP, SUMSQ, EVEN, ODD, NA, SIGN, SUBSTITUTE, CLEAN, MEDIAN, ROW, COLUMN and
SUBTOTAL over a small workbook, against LibreOffice.

    /usr/bin/python3 conditional_calls.py make

builds the workbook in LibreOffice (python3-uno) and saves it as
data/conditional_calls.xls ("MS Excel 97", formulas with LibreOffice's
values), and writes data/conditional_calls.tsv, which the function tests
evaluate:

  cell   SHEET ROW COL VALUE         an input (a number, "text:...", "bool:1",
                                      "error:#DIV/0!")
  name   NAME DEFINITION              a defined name of the workbook
  case   FORMULA KIND VALUE           LibreOffice's value: KIND n number,
                                      b boolean, s text, e error
  excel  FORMULA KIND VALUE LO         where LibreOffice and Excel differ: Excel's
                                      value (the one the engine gives) and
                                      LibreOffice's

    /usr/bin/python3 conditional_calls.py check ZELVANE [IN]

runs `ZELVANE sheet-edit` on data/conditional_calls.xls (or IN, an .xls or
.xlsx save of it, saved again as its own kind): the script types new
inputs into cells the formulas read and saves; LibreOffice makes the same
edits on the same file and recalculates. Every formula cell of the saved
file (read with xlrd, an .xlsx with openpyxl) must hold LibreOffice's value (Excel's where they
differ), and the saved file must still call the functions (their records
read back by LibreOffice as the same formulas). Prints one line per
difference and exits 1 when there is any.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

DATA = os.path.join(HERE, "data")
XLS = os.path.join(DATA, "conditional_calls.xls")
TSV = os.path.join(DATA, "conditional_calls.tsv")

# Inputs: (sheet, cell, value); a str starting with "=" is a formula.
INPUTS = [
    (0, "A1", 1), (0, "A2", 5), (0, "A3", 10), (0, "A4", "abc"), (0, "A5", True),
    (0, "A7", "5"), (0, "A8", "=1/0"), (0, "A9", "apple"), (0, "A10", "Banana"),
    (0, "B1", 2), (0, "B2", 3), (0, "B3", 4), (0, "B4", 5), (0, "B5", 6), (0, "B6", 7),
    (0, "B7", 8), (0, "B8", 9), (0, "B9", 10), (0, "B10", 11),
    (0, "C1", ">2"), (0, "C3", "a*"), (0, "C4", 5), (0, "C5", "~*"),
    (0, "D1", "a*b"), (0, "D2", "a?c"), (0, "D3", "abc"), (0, "D4", "x*y"), (0, "D5", "ABC"),
    (0, "E1", 0.5), (0, "E2", -1.5), (0, "E3", 2.25), (0, "E4", 0), (0, "E5", -3),
    (0, "F1", 1), (0, "F2", 3), (0, "F3", 5), (0, "F4", 7),
    (0, "G1", "one"), (0, "G2", "three"), (0, "G3", "five"), (0, "G4", "seven"),
    (0, "H1", 1), (0, "H2", 2), (0, "H3", 3), (0, "I1", "x"), (0, "I2", "y"), (0, "I3", "z"),
    (0, "J1", "10"), (0, "J2", 20), (0, "J3", "=1/0"),
    (1, "A1", 1), (1, "A2", 2), (1, "A3", 3), (1, "B1", 10), (1, "B2", 20), (1, "B3", 30),
]

# The formulas, one a row in column L of the first sheet, as typed (commas).
CASES = [
    # SUMIF: operators, numbers given as numbers and as text, cells as criteria.
    '=SUMIF(A1:A10,">2",B1:B10)', '=SUMIF(A1:A10,">=5",B1:B10)', '=SUMIF(A1:A10,"<5",B1:B10)',
    '=SUMIF(A1:A10,"<=5",B1:B10)', '=SUMIF(A1:A10,"<>5",B1:B10)', '=SUMIF(A1:A10,5,B1:B10)',
    '=SUMIF(A1:A10,"5",B1:B10)', '=SUMIF(A1:A10,"=5",B1:B10)', '=SUMIF(A1:A10,C1,B1:B10)',
    '=SUMIF(A1:A10,C4,B1:B10)', '=SUMIF(A1:A3,">1")', '=SUMIF(A1:A10,"abc",B1:B10)',
    '=SUMIF(A1:A10,"ABC",B1:B10)', '=SUMIF(A1:A10,"a*",B1:B10)', '=SUMIF(A1:A10,"?pple",B1:B10)',
    '=SUMIF(A1:A10,"*an*",B1:B10)', '=SUMIF(A1:A10,TRUE(),B1:B10)', '=SUMIF(A1:A10,"TRUE",B1:B10)',
    '=SUMIF(A1:A10,"",B1:B10)', '=SUMIF(A1:A10,"=",B1:B10)', '=SUMIF(A1:A10,"<>",B1:B10)',
    '=SUMIF(A1:A10,">b",B1:B10)', '=SUMIF(A1:A10,"<b",B1:B10)', '=SUMIF(A1:A10,">2",B1)',
    '=SUMIF(A1:A10,">2",B1:B2)', '=SUMIF(A1:A3,">0",B2:D2)', '=SUMIF(Sheet2!A1:A3,">1",Sheet2!B1:B3)',
    '=SUMIF(A1:A3,">0",Sheet2!B1:B3)', '=SUMIF(A8,"#DIV/0!",B8)', '=SUMIF(A1:A10,"<>abc",B1:B10)',
    '=SUMIF(B1:B10,">5",A1:A10)', '=SUMIF(E1:E5,"<0")', '=SUMIF(E1:E5,">-2",E1:E5)',
    '=SUMIF(A1:A10,"*",B1:B10)', '=SUMIF(D1:D5,"a~*b",B1:B5)', '=SUMIF(D1:D5,"a~?c",B1:B5)',
    '=SUMIF(D1:D5,"abc",B1:B5)', '=SUMIF(D1:D5,"x~*y",B1:B5)', '=SUMIF(A1:A10,"<>*a*",B1:B10)',
    '=SUMIF(A1:A10,">=1E1",B1:B10)', '=SUMIF(F1:F4,">"&A2,G1:G4)', '=SUMIF(F1:F4,">"&A2,F1:F4)',
    # COUNTIF.
    '=COUNTIF(A1:A10,">2")', '=COUNTIF(A1:A10,"<>5")', '=COUNTIF(A1:A10,5)', '=COUNTIF(A1:A10,"5")',
    '=COUNTIF(A1:A10,"")', '=COUNTIF(A1:A10,"=")', '=COUNTIF(A1:A10,"<>")', '=COUNTIF(A1:A10,"*")',
    '=COUNTIF(A1:A10,"a*")', '=COUNTIF(A1:A10,C3)', '=COUNTIF(A1:A10,TRUE())', '=COUNTIF(A1:A10,"true")',
    '=COUNTIF(A1:A10,"#DIV/0!")', '=COUNTIF(D1:D5,C5)', '=COUNTIF(D1:D5,"*~**")', '=COUNTIF(D1:D5,"abc")',
    '=COUNTIF(D1:D5,"a?c")', '=COUNTIF(D1:D5,"???")', '=COUNTIF(Sheet2!A1:B3,">=2")', '=COUNTIF(E1:E5,0)',
    '=COUNTIF(E1:E5,"<0")', '=COUNTIF(B1:B10,">"&A2)', '=COUNTIF(A1:A10,"<>abc")', '=COUNTIF(A1:C5,">1")',
    '=COUNTIF(J1:J3,">5")', '=COUNTIF(J1:J3,"10")', '=COUNTIF(E1:E5,C2)', '=SUMIF(A1:A10,C2,B1:B10)',
    '=COUNTIF(E1:E5,">=50%")', '=COUNTIF(B1:B10,"<>"&B2)',
    # SUMPRODUCT.
    '=SUMPRODUCT(A1:A3,B1:B3)', '=SUMPRODUCT(B1:B10)', '=SUMPRODUCT(A1:A10,B1:B10)',
    '=SUMPRODUCT(A1:A10)', '=SUMPRODUCT(A1:A3,B1:B4)', '=SUMPRODUCT(F1:F4,F1:F4,F1:F4)',
    '=SUMPRODUCT(Sheet2!A1:A3,Sheet2!B1:B3)', '=SUMPRODUCT(H1:H3,J1:J3)', '=SUMPRODUCT(E1:E5,B1:B5)',
    '=SUMPRODUCT(3)', '=SUMPRODUCT(A1:B3)',
    # Operators over blocks inside SUMPRODUCT go cell by cell.
    '=SUMPRODUCT((F1:F4>2)*(G1:G4<>"five"))', '=SUMPRODUCT((B1:B10>5)*B1:B10)', '=SUMPRODUCT(--(B1:B10>5))',
    '=SUMPRODUCT((E1:E5<0)*E1:E5)', '=SUMPRODUCT((Sheet2!A1:A3>1)*Sheet2!B1:B3)', '=SUMPRODUCT(B1:B3*2)',
    '=SUMPRODUCT((D1:D5="abc")*1)', '=SUMPRODUCT((A1:A10>2)*B1:B10)', '=SUMPRODUCT(-B1:B3,F1:F3)',
    '=SUMPRODUCT((A1:A3>2)*(B1:B3))', '=SUMPRODUCT(B1:B3/F1:F3)', '=SUMPRODUCT((H1:H3=2)+(I1:I3="z"))',
    # TEXT through the number formats.
    '=TEXT(1234.567,"#,##0.00")', '=TEXT(0.256,"0.0%")', '=TEXT(45000,"yyyy-mm-dd")',
    '=TEXT(45000.75,"h:mm AM/PM")', '=TEXT(-5,"0;(0)")', '=TEXT(5,"000")', '=TEXT("12.5","0.00")',
    '=TEXT(A4,"0.00")', '=TEXT(E3,"0.0")', '=TEXT(1234.5,"0.00E+00")', '=TEXT(0,"0.0;-0.0;""zero""")',
    '=TEXT(A6,"0")', '=TEXT(3.14159,"General")', '=TEXT(45000,"dddd")', '=TEXT(45000,"mmm d, yyyy")',
    '=TEXT(A8,"0")', '=TEXT(1234.5,"$#,##0.00")', '=TEXT(45000.5,"mm/dd/yy hh:mm:ss")',
    '=TEXT(1.75,"[h]:mm")', '=TEXT(-1234,"#,##0;[Red]-#,##0")', '=TEXT(7,"""Total: ""0")',
    '=TEXT(0.5,"0.00%")', '=TEXT(1234567,"0.0,,")', '=TEXT(A7,"000.0")',
    # SEARCH.
    '=SEARCH("b","abcb")', '=SEARCH("B","abcb",3)', '=SEARCH("b?","xabc")', '=SEARCH("a*c","xxabbc")',
    '=SEARCH("~*","a*b")', '=SEARCH("z","abc")', '=SEARCH("","abc")', '=SEARCH("a","abc",0)',
    '=SEARCH("c","abc",4)', '=SEARCH(A9,"Pineapple")', '=SEARCH("?","abc",2)', '=SEARCH(5,A7)',
    # CEILING and FLOOR.
    '=CEILING(2.5,1)', '=CEILING(-2.5,-2)', '=CEILING(-2.5,2)', '=CEILING(2.5,-2)', '=CEILING(1.1,0.1)',
    '=CEILING(0.234,0.01)', '=CEILING(5,0)', '=CEILING(0,3)', '=CEILING("7",5)', '=CEILING(E2,0.5)',
    '=FLOOR(2.5,1)', '=FLOOR(-2.5,-2)', '=FLOOR(-2.5,2)', '=FLOOR(2.5,-2)', '=FLOOR(1.1,0.1)',
    '=FLOOR(5,0)', '=FLOOR(0,0)', '=FLOOR(7.9,2)', '=FLOOR(E3,0.5)',
    # LOOKUP.
    '=LOOKUP(4,F1:F4,G1:G4)', '=LOOKUP(7,F1:F4,G1:G4)', '=LOOKUP(0,F1:F4,G1:G4)', '=LOOKUP(9,F1:F4)',
    '=LOOKUP(2,H1:I3)', '=LOOKUP("y",I1:I3,H1:H3)', '=LOOKUP(6,F1:F4,G1:G2)', '=LOOKUP(3,F1:G4)',
    '=LOOKUP(5,F1:F4,Sheet2!B1:B3)',
    # SUMSQ, EVEN, ODD.
    '=SUMSQ(1,2,3)', '=SUMSQ(A1:A10)', '=SUMSQ(E1:E5,"2")', '=SUMSQ(A8)', '=SUMSQ(Sheet2!A1:B3)',
    '=EVEN(1.5)', '=EVEN(3)', '=EVEN(-1)', '=EVEN(0)', '=EVEN(2)', '=EVEN("abc")',
    '=ODD(1.5)', '=ODD(0)', '=ODD(-2)', '=ODD(2)', '=ODD(-0.5)', '=ODD(TRUE())',
    # NA, SIGN, SUBSTITUTE, CLEAN, MEDIAN, ROW and COLUMN.
    '=NA()', '=IF(ISNA(NA()),1,0)', '=SIGN(-2.5)', '=SIGN(0)', '=SIGN(E1)', '=SIGN("abc")', '=SIGN(A8)',
    '=SUBSTITUTE("banana","an","AN")', '=SUBSTITUTE("banana","an","",2)', '=SUBSTITUTE("banana","a","x",3)',
    '=SUBSTITUTE("banana","a","x",4)', '=SUBSTITUTE("banana","","x")', '=SUBSTITUTE("banana","A","x")',
    '=SUBSTITUTE(A9,"p","P")', '=SUBSTITUTE("aaa","aa","b")', '=SUBSTITUTE("abc","b","x",0)',
    '=SUBSTITUTE(12345,3,"-")', '=SUBSTITUTE(A8,"a","b")', '=SUBSTITUTE(D3,C3,"")',
    '=CLEAN("a"&CHAR(7)&"b"&CHAR(10)&"c")', '=CLEAN(A10)', '=CLEAN(123)',
    '=MEDIAN(1,2,3,4)', '=MEDIAN(A1:A10)', '=MEDIAN(B1:B10)', '=MEDIAN(E1:E5,7)', '=MEDIAN(A4)', '=MEDIAN(A8)',
    '=MEDIAN(Sheet2!A1:B3)', '=MEDIAN(3,"4",TRUE())', '=MEDIAN(F1:F4,H1:H3)',
    '=ROW(B7)', '=COLUMN(D2:F9)', '=ROW(Sheet2!C5)', '=ROW(A3:A6)+COLUMN(C1)',
    # SUBTOTAL (no subtotal among its cells and no hidden row here).
    '=SUBTOTAL(1,B1:B10)', '=SUBTOTAL(2,A1:A10)', '=SUBTOTAL(3,A1:A10)', '=SUBTOTAL(4,E1:E5)',
    '=SUBTOTAL(5,E1:E5)', '=SUBTOTAL(6,F1:F4)', '=SUBTOTAL(7,B1:B10)', '=SUBTOTAL(8,B1:B10)',
    '=SUBTOTAL(9,B1:B10,Sheet2!A1:B3)', '=SUBTOTAL(10,B1:B10)', '=SUBTOTAL(11,B1:B10)', '=SUBTOTAL(109,B1:B10)',
    '=SUBTOTAL(12,B1:B10)', '=SUBTOTAL(0,B1:B10)', '=SUBTOTAL(9,A1:A10)', '=SUBTOTAL(9.7,B1:B3)',
    '=SUBTOTAL(103,A1:J1)', '=SUBTOTAL(9,B1,B3,B5)',
]

# Where Excel's value differs from LibreOffice's: Excel's value, which the
# engine follows (kind, value), and the one after the edits of the check
# where that differs.
EXCEL = {
    # "*" stands for any text, not for any value.
    '=SUMIF(A1:A10,"*",B1:B10)': ("n", "34.0"),
    '=COUNTIF(A1:A10,"*")': ("n", "4.0"),
    # A truth value matches booleans only, not the number 1, and a boolean
    # is no number to an ordering.
    '=SUMIF(A1:A10,"<5",B1:B10)': ("n", "2.0"),
    '=SUMIF(A1:A10,"<=5",B1:B10)': ("n", "5.0", "2.0"),
    # A truth value matches booleans only, not the number 1.
    '=SUMIF(A1:A10,TRUE(),B1:B10)': ("n", "6.0"),
    '=SUMIF(A1:A10,"TRUE",B1:B10)': ("n", "6.0"),
    '=COUNTIF(A1:A10,TRUE())': ("n", "1.0"),
    '=COUNTIF(A1:A10,"true")': ("n", "1.0"),
    # The criterion cell C1 reads "<6" after the edits.
    '=SUMIF(A1:A10,C1,B1:B10)': (None, None, "2.0"),
    # Text that spells a number, typed into the call, counts.
    '=SUMSQ(E1:E5,"2")': ("n", "20.5625", "29.5625"),
    # An empty pattern is found at the start.
    '=SEARCH("","abc")': ("n", "1.0"),
    # A text cell holds no number to take the middle of; texts and truth
    # values typed into the call count as numbers.
    '=MEDIAN(A4)': ("e", "#NUM!"),
    '=MEDIAN(3,"4",TRUE())': ("n", "3.0"),
    # A truth value in a cell is no number to COUNT.
    '=SUBTOTAL(2,A1:A10)': ("n", "3.0"),
}

# The sheets of the workbook, by name.
SHEETS = ["Sheet1", "Sheet2"]

# Defined names of the workbook: (name, LibreOffice's content, the same as
# typed here).
NAMES = []

# The edits of the check: (sheet, cell, new input).
EDITS = [
    (0, "A2", 7), (0, "B3", 40), (0, "C1", "<6"), (0, "A4", "abd"), (0, "F2", 4), (0, "E3", 3.75),
    (0, "D3", "abx"), (0, "A9", "apricot"), (1, "A2", 5),
]


def outside_strings(text, change):
    """The text with change applied to each run outside double quotes."""
    runs = text.split('"')
    return '"'.join(change(run) if i % 2 == 0 else run for i, run in enumerate(runs))


def lo_formula(text):
    """The formula with ";" between arguments and "$Sheet2." for "Sheet2!"
    (outside strings), as the API's formula property reads it."""
    # CEILING and FLOOR of Excel's kind are CEILING.XCL and FLOOR.XCL there.
    return outside_strings(text, lambda run: run.replace(",", ";").replace("Sheet2!", "$Sheet2.").replace(
        "CEILING(", "CEILING.XCL(").replace("FLOOR(", "FLOOR.XCL("))


def typed_formula(text):
    """The API's formula text as typed here."""
    return outside_strings(text, lambda run: run.replace(";", ",").replace("$Sheet2.", "Sheet2!").replace(
        "CEILING.XCL(", "CEILING(").replace("FLOOR.XCL(", "FLOOR("))


def cell_of(sheet, ref):
    return sheet.getCellRangeByName(ref)


def put(sheet, ref, value):
    cell = cell_of(sheet, ref)
    if isinstance(value, bool):
        # A formula cell whose value is the boolean.
        cell.Formula = "=TRUE()" if value else "=FALSE()"
    elif isinstance(value, str) and value.startswith("="):
        cell.Formula = lo_formula(value)
    elif isinstance(value, str):
        cell.String = value
    else:
        cell.Value = value


def office_value(cell):
    """(kind, text) of a cell as LibreOffice computed it."""
    if cell.getError():
        return "e", cell.getString()
    if cell.FormulaResultType2 == 2:  # com.sun.star.sheet.FormulaResult.STRING
        return "s", cell.getString()
    return "n", repr(cell.getValue())


def sheet_name(index):
    return "Sheet%d" % (index + 1)


def make(desktop):
    import uno
    doc = zvtools.load_component(desktop, "private:factory/scalc", (zvtools.prop("Hidden", True),))
    try:
        sheets = doc.Sheets
        for i, name in enumerate(SHEETS):
            if sheets.Count <= i:
                sheets.insertNewByName(name, i)
        for s, ref, value in INPUTS:
            put(sheets.getByIndex(s), ref, value)
        first = sheets.getByIndex(0)
        for name, content, _ in NAMES:
            doc.NamedRanges.addNewByName(name, content, first.getCellByPosition(0, 0).CellAddress, 0)
        for i, formula in enumerate(CASES):
            cell_of(first, "L%d" % (i + 1)).Formula = lo_formula(formula)
        doc.storeToURL(uno.systemPathToFileUrl(XLS),
                       (zvtools.prop("FilterName", "MS Excel 97"), zvtools.prop("Overwrite", True)))
    finally:
        doc.close(True)
    # The values LibreOffice computes for the workbook as an .xls file (its
    # functions of Excel's kind).
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(XLS), (zvtools.prop("Hidden", True),))
    try:
        sheets = doc.Sheets
        first = sheets.getByIndex(0)
        doc.calculateAll()
        rows = []
        for s, ref, value in INPUTS:
            if isinstance(value, bool):
                text = "bool:%d" % value
            elif isinstance(value, str) and value.startswith("="):
                # A formula input as the value LibreOffice gives it.
                kind, shown = office_value(cell_of(sheets.getByIndex(s), ref))
                text = "error:" + shown if kind == "e" else shown if kind == "n" else "text:" + shown
            elif isinstance(value, str):
                text = "text:" + value
            else:
                text = repr(float(value))
            sheet = sheets.getByIndex(s)
            address = cell_of(sheet, ref).CellAddress
            rows.append("cell\t%d\t%d\t%d\t%s" % (s, address.Row, address.Column, text))
        for name, _, typed in NAMES:
            rows.append("name\t%s\t%s" % (name, typed))
        for i, formula in enumerate(CASES):
            kind, text = office_value(cell_of(first, "L%d" % (i + 1)))
            if formula in EXCEL and EXCEL[formula][0]:
                rows.append("excel\t%s\t%s\t%s\t%s" % (formula, EXCEL[formula][0], EXCEL[formula][1], text))
            else:
                rows.append("case\t%s\t%s\t%s" % (formula, kind, text))
        with open(TSV, "w") as out:
            out.write("\n".join(rows) + "\n")
    finally:
        doc.close(True)


def script_for_edits():
    lines, current = [], 0
    for s, ref, value in EDITS:
        if s != current:
            lines.append("sheet activate %d" % s)
            current = s
        lines.append("active %s" % ref)
        lines.append("type %s" % (value if isinstance(value, str) else repr(value).rstrip("0").rstrip(".")
                                  if isinstance(value, float) else str(value)))
    return "\n".join(lines) + "\n"


def saved_values(path):
    """[(kind, text)] of the formula cells of column L as the saved file holds
    them."""
    values = []
    if path.endswith(".xlsx"):
        import openpyxl
        sheet = openpyxl.load_workbook(path, data_only=True).worksheets[0]
        for i in range(len(CASES)):
            v = sheet.cell(i + 1, 12).value
            if isinstance(v, str) and v.startswith("#"):
                values.append(("e", v))
            elif isinstance(v, str):
                values.append(("s", v))
            else:
                values.append(("n", repr(float(v or 0))))
        return values
    import xlrd
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    for i in range(len(CASES)):
        cell = sheet.cell(i, 11)
        if cell.ctype == xlrd.XL_CELL_ERROR:
            values.append(("e", xlrd.error_text_from_code.get(cell.value)))
        elif cell.ctype == xlrd.XL_CELL_TEXT:
            values.append(("s", cell.value))
        else:
            values.append(("n", repr(float(cell.value))))
    return values


def check(desktop, zelvane, source=XLS):
    work = tempfile.mkdtemp(prefix="zvtest-cond-")
    try:
        return check_in(desktop, zelvane, source, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_in(desktop, zelvane, source, work):
    import uno
    script = os.path.join(work, "edits.txt")
    out = os.path.join(work, "edited" + os.path.splitext(source)[1])
    with open(script, "w") as f:
        f.write(script_for_edits())
    run = subprocess.run([zelvane, "sheet-edit", source, out, script], capture_output=True, text=True)
    if run.returncode != 0:
        print("sheet-edit failed: %s %s" % (run.stdout, run.stderr))
        return 1
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(source), (zvtools.prop("Hidden", True),))
    expected = {}
    try:
        for s, ref, value in EDITS:
            put(doc.Sheets.getByIndex(s), ref, value)
        doc.calculateAll()
        first = doc.Sheets.getByIndex(0)
        for i, formula in enumerate(CASES):
            kind, text = office_value(cell_of(first, "L%d" % (i + 1)))
            excel = EXCEL.get(formula)
            if excel and len(excel) == 3:
                kind, text = excel[0] or kind, excel[2]
            elif excel:
                kind, text = excel
            expected[i] = kind, text
    finally:
        doc.close(True)
    values = saved_values(out)
    problems = []
    for i, formula in enumerate(CASES):
        kind, want = expected[i]
        got = values[i]
        if kind == "n" and got[0] == "n":
            if abs(float(want) - float(got[1])) > 1e-12 * (1 + abs(float(want))):
                problems.append("%s: %s after the edits, LibreOffice %s" % (formula, got[1], want))
        elif kind == "e" and got[0] == "e":
            # LibreOffice's Err:5xx are errors without an Excel code.
            if not want.startswith("Err:") and want != got[1]:
                problems.append("%s: %s after the edits, LibreOffice %s" % (formula, got[1], want))
        elif (kind, want) != got:
            problems.append("%s: %r after the edits, LibreOffice %r" % (formula, got, (kind, want)))
    # The saved file keeps the calls: LibreOffice reads the same formulas back.
    saved = zvtools.load_component(desktop, uno.systemPathToFileUrl(out), (zvtools.prop("Hidden", True),))
    try:
        first = saved.Sheets.getByIndex(0)
        for i, formula in enumerate(CASES):
            text = typed_formula(cell_of(first, "L%d" % (i + 1)).Formula).upper()
            if text.replace("TRUE()", "TRUE") != formula.upper().replace("TRUE()", "TRUE"):
                problems.append("%s: saved as %s" % (formula, text))
    finally:
        saved.close(True)
    for p in problems:
        print(p)
    return 1 if problems else 0


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "make":
        with zvtools.office("zvtest-lo-cond-") as desktop:
            make(desktop)
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "check":
        with zvtools.office("zvtest-lo-cond-") as desktop:
            return check(desktop, sys.argv[2], *sys.argv[3:4])
    print(__doc__)
    return 2


if __name__ == "__main__":
    zvtools.run_main(main)
