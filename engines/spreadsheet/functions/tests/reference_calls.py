#!/usr/bin/python3
"""The calls of OFFSET, INDIRECT and MATCH over a small workbook, against
LibreOffice: the same two steps, file layout and rules as
conditional_calls.py, whose code this script runs on its own inputs.

    /usr/bin/python3 reference_calls.py make

builds data/reference_calls.xls and data/reference_calls.tsv (the inputs on
three sheets, the calls one a row in column L and LibreOffice's values;
rows marked `excel` carry Excel's value where the two differ).

    /usr/bin/python3 reference_calls.py check ZELVANE [IN]

types the edits below into data/reference_calls.xls (or IN, an .xls or
.xlsx save of it) through `ZELVANE sheet-edit`, saves, and compares every
call's saved value with LibreOffice's recalculation of the same edits. The
calls read cells no argument names, so only a recalculation that runs them
after every edit keeps them right.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import conditional_calls as calls  # noqa: E402

XLS = os.path.join(calls.DATA, "reference_calls.xls")
TSV = os.path.join(calls.DATA, "reference_calls.tsv")

SHEETS = ["Sheet1", "Sheet2", "My Sheet"]

INPUTS = [
    (0, "A1", 1), (0, "A2", 2), (0, "A3", 3), (0, "A4", 4), (0, "A5", 5),
    (0, "B1", 10), (0, "B2", 20), (0, "B3", 30), (0, "B4", 40), (0, "B5", 50),
    (0, "C1", "A2"), (0, "C2", "B1:B3"), (0, "C3", "R2C1"), (0, "C4", "Sheet2!B2"), (0, "C5", 2),
    (0, "D1", "=A2*10"), (0, "D2", "=D1+1"), (0, "E1", "text"), (0, "E2", "other"),
    (0, "A40", 99), (0, "A42", 98),
    (1, "A1", 100), (1, "A2", 300), (1, "B2", 200), (2, "A1", 7),
]

NAMES = [("Values", "$Sheet1.$B$1:$B$3", "=Sheet1!$B$1:$B$3"), ("Corner", "$Sheet2.$A$1", "=Sheet2!$A$1")]

CASES = [
    # OFFSET: moved cells and blocks, sizes given, left out or taken from
    # the reference, arguments of every kind, blocks off the sheet.
    '=OFFSET(A1,1,0)', '=OFFSET(A1,1,1)', '=OFFSET(B3,-2,-1)', '=SUM(OFFSET(A1,0,0,3,1))',
    '=SUM(OFFSET(A1,1,0,2,2))', '=SUM(OFFSET(A1:A2,2,1))', '=SUM(OFFSET(A1:B2,1,0,,1))', '=OFFSET(A1,C5,1)',
    '=OFFSET(A1,-1,0)', '=OFFSET(A1,0,-1)', '=OFFSET(A1,0,0,0,1)', '=SUM(OFFSET(A5,0,0,-3,1))',
    '=SUM(OFFSET(B1,0,0,1,-2))', '=OFFSET(A1,65536,0)', '=OFFSET(A1,0,256)', '=OFFSET(A1,1.9,0)',
    '=OFFSET(A3,-1.5,0)', '=OFFSET(A1,"1",0)', '=OFFSET(1,0,0)', '=OFFSET(A1,1/0,0)', '=OFFSET(Sheet2!A1,1,0)',
    '=ROWS(OFFSET(A1,0,0,4,2))', '=COLUMNS(OFFSET(A1,0,0,4,2))', '=OFFSET(D1,1,0)',
    '=SUM(OFFSET(Sheet2!A1:B2,0,0))', '=OFFSET(A1,E1,0)', '=SUM(OFFSET(A1,0,0,C5,2))',
    # INDIRECT: A1 texts with and without a sheet, quoted sheet names,
    # R1C1 texts absolute and relative to the calling cell, whole columns
    # and rows, texts that name no reference.
    '=INDIRECT("A2")', '=INDIRECT(C1)', '=SUM(INDIRECT(C2))', '=INDIRECT("$B$2")', '=INDIRECT("b2")',
    '=INDIRECT("Sheet2!B2")', '=INDIRECT(C4)', '=INDIRECT("sheet2!A1")', '=INDIRECT("\'My Sheet\'!A1")',
    '=INDIRECT("R2C1",0)', '=INDIRECT(C3,0)', '=INDIRECT("R[1]C[-11]",0)', '=INDIRECT("RC1",0)',
    '=SUM(INDIRECT("R1C1:R3C2",0))', '=SUM(INDIRECT("A:A"))', '=SUM(INDIRECT("Sheet2!1:2"))',
    '=SUM(INDIRECT("Sheet2!A:B"))', '=INDIRECT("A0")', '=INDIRECT("Nosheet!A1")', '=INDIRECT("")',
    '=INDIRECT("A1:")', '=INDIRECT("IW1")', '=INDIRECT(1/0)', '=INDIRECT("A2",1)', '=INDIRECT(" A2")',
    '=ROWS(INDIRECT("A1:A4"))', '=INDIRECT("R2C1")', '=INDIRECT(D2)', '=INDIRECT("A65537")',
    '=INDIRECT("R[-17]C[-11]",0)', '=INDIRECT("R0C1",0)', '=INDIRECT("A2:A2")', '=SUM(INDIRECT("B2:A1"))',
    # MATCH typed, and the three together.
    '=MATCH(3,A1:A5)', '=MATCH(30,B1:B5,0)', '=MATCH(25,B1:B5,1)', '=MATCH("TEXT",E1:E2,0)',
    '=MATCH(6,A1:A5,0)', '=INDEX(A1:B5,MATCH(4,A1:A5,0),2)', '=SUM(OFFSET(INDIRECT("A1"),1,0,2,1))',
    '=OFFSET(INDIRECT(C1),0,1)', '=MATCH(20,OFFSET(B1,0,0,C5,1),0)',
    # Defined names.
    '=SUM(INDIRECT("Values"))', '=INDIRECT("corner")', '=ROWS(INDIRECT("Values"))', '=INDIRECT("Values2")',
]

# Where Excel's value differs from LibreOffice's: Excel's (the engine's),
# as in conditional_calls.py.
EXCEL = {
    # The sheets of an .xls file have 65,536 rows and 256 columns.
    '=OFFSET(A1,65536,0)': ("e", "#REF!"),
    '=OFFSET(A1,0,256)': ("e", "#REF!"),
    '=INDIRECT("IW1")': ("e", "#REF!"),
    '=INDIRECT("A65537")': ("e", "#REF!"),
    # A block off the sheet, or of no rows or fewer, is no reference.
    '=OFFSET(A1,-1,0)': ("e", "#REF!"),
    '=OFFSET(A1,0,-1)': ("e", "#REF!"),
    '=OFFSET(A1,0,0,0,1)': ("e", "#REF!"),
    '=SUM(OFFSET(A5,0,0,-3,1))': ("e", "#REF!"),
    '=SUM(OFFSET(B1,0,0,1,-2))': ("e", "#REF!"),
    # A sheet's name before "!" (LibreOffice reads the text in its own
    # syntax, "Sheet2.B2", unless set otherwise); the value after the edits.
    '=INDIRECT("Sheet2!B2")': ("n", "200.0", "222.0"),
    '=INDIRECT(C4)': ("n", "200.0", "222.0"),
    '=INDIRECT("sheet2!A1")': ("n", "100.0", "100.0"),
    '=INDIRECT("\'My Sheet\'!A1")': ("n", "7.0", "8.0"),
    '=SUM(INDIRECT("Sheet2!1:2"))': ("n", "600.0", "655.0"),
    '=SUM(INDIRECT("Sheet2!A:B"))': ("n", "600.0", "655.0"),
}

EDITS = [
    (0, "A2", 2.5), (0, "B2", 25), (0, "C1", "A3"), (0, "C5", 3), (0, "C2", "B2:B4"), (0, "A4", 4.5),
    (1, "B2", 222), (1, "A2", 333), (2, "A1", 8), (0, "C3", "R3C2"), (0, "E1", "TEXT"),
]


def use_these():
    calls.XLS, calls.TSV = XLS, TSV
    calls.INPUTS, calls.CASES, calls.EXCEL, calls.EDITS = INPUTS, CASES, EXCEL, EDITS
    calls.SHEETS, calls.NAMES = SHEETS, NAMES


def main():
    use_these()
    if len(sys.argv) >= 2 and sys.argv[1] == "make":
        with calls.zvtools.office("zvtest-lo-ref-") as desktop:
            calls.make(desktop)
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "check":
        with calls.zvtools.office("zvtest-lo-ref-") as desktop:
            return calls.check(desktop, sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else XLS)
    print(__doc__)
    return 2


if __name__ == "__main__":
    calls.zvtools.run_main(main)
