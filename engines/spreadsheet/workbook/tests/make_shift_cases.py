#!/usr/bin/python3
"""Asks LibreOffice how formulas change when rows and columns are inserted and removed, and
writes data/shift_cases.txt for InsertDeleteTest.

The workbook: Sheet1 to Sheet3; formulas in Sheet1 F1:F22 and Sheet2 B1:B7 (2-D and 3-D
references, areas across and inside the edited rows, $ forms, whole columns and rows);
numbers in Sheet1 A1:D30 so that every edit touches used cells. For each case (sheet, rows or
columns, insert or remove, index, count) a fresh copy is edited through the UNO API
(XTableRows / XTableColumns insertByIndex and removeByIndex) and every formula is read back with
getFormula and written in this project's A1 spelling. The file's lines:

  formula TAB Sheet1!F1 TAB =SUM(A1:A10)       the formulas before any edit
  case TAB n TAB sheet TAB rows|columns TAB insert|remove TAB index TAB count
  after TAB n TAB Sheet1!F3 TAB =SUM(A1:A12)   each formula after the case's edit

Usage: /usr/bin/python3 engines/spreadsheet/workbook/tests/make_shift_cases.py
(starts soffice headless in a private profile and talks to it over a pipe).
"""
import os
import re
import sys

import uno

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "shift_cases.txt")

SHEET1 = ["=A4", "=A5", "=A6", "=A8", "=$A$9", "=SUM(A2:A10)", "=SUM(A5:A10)", "=SUM(A5:A5)",
          "=SUM(A2:A6)", "=SUM(A6:A9)", "=SUM(A5:A7)", "=SUM(A:A)", "=SUM(B2:D3)", "=$C$3+D4",
          "=A$7+$B8", "=SUM(A1:D30)", "=Sheet2!A5", "=SUM(Sheet1:Sheet3!A5:A6)", "=SUM(2:3)",
          "=B1*C12", "=SUM(C5:D25)", "=A12-A3"]
SHEET2 = ["=Sheet1!A7", "=SUM(Sheet1!A2:A10)", "=A5", "=SUM(Sheet1:Sheet3!A5:A6)",
          "=Sheet1!$B$9+Sheet1!C4", "=SUM(Sheet1!B2:C12)", "=A5+Sheet1!A5"]
CASES = []
for kind, first, count in (("insert", 4, 1), ("insert", 4, 2), ("insert", 0, 3), ("insert", 11, 1),
                           ("remove", 4, 1), ("remove", 4, 3), ("remove", 5, 2), ("remove", 0, 1),
                           ("remove", 8, 5)):
    CASES.append((0, "rows", kind, first, count))
for kind, first, count in (("insert", 1, 1), ("insert", 2, 2), ("remove", 1, 1), ("remove", 2, 2),
                           ("remove", 0, 3)):
    CASES.append((0, "columns", kind, first, count))
CASES.append((1, "rows", "insert", 2, 2))
CASES.append((1, "rows", "remove", 4, 1))


def to_lo(text):
    """Our A1 spelling to the UNO API's: Sheet2!A5 -> $Sheet2.A5, Sheet1:Sheet3!A5:A6 ->
    $Sheet1.A5:$Sheet3.A6."""
    text = re.sub(r"(Sheet\d):(Sheet\d)!(\$?[A-Z]+\$?\d+):(\$?[A-Z]+\$?\d+)", r"$\1.\3:$\2.\4", text)
    text = re.sub(r"(Sheet\d)!(\$?[A-Z]+\$?\d+):(\$?[A-Z]+\$?\d+)", r"$\1.\2:\3", text)
    text = re.sub(r"(Sheet\d)!", r"$\1.", text)
    return text


def from_lo(text, own):
    """The UNO API's spelling back to ours, for a formula on sheet own. A reference with a
    deleted part (A#REF!, $#REF!.#REF!#REF!) is #REF! as a whole, naming the sheet of a
    reference to another sheet ($Sheet1.A#REF! is Sheet1!#REF!)."""
    part = r"(?:\$?(?:Sheet\d|#REF!)\.)?\$?(?:[A-Z]+|#REF!)\$?(?:\d+|#REF!)"

    def lost(m):
        if "#REF!" not in m.group(0):
            return m.group(0)
        sheet = re.match(r"\$?(Sheet\d)\.", m.group(0))
        return "%s!#REF!" % sheet.group(1) if sheet else "#REF!"
    text = re.sub(r"%s(?::%s)?" % (part, part), lost, text)
    text = re.sub(r"\$?(Sheet\d)\.(\$?[A-Z]+\$?\d+):\$?(Sheet\d)\.(\$?[A-Z]+\$?\d+)",
                  lambda m: ("%s!%s:%s" % (m.group(1), m.group(2), m.group(4)) if m.group(1) == m.group(3)
                             else "%s:%s!%s:%s" % (m.group(1), m.group(3), m.group(2), m.group(4))), text)
    text = re.sub(r"\$?(Sheet\d)\.(\$?[A-Z]+\$?\d+)", r"\1!\2", text)
    text = re.sub(r"\b%s!" % own, "", text)
    text = text.replace(";", ",")
    return text


def main():
    with zvtools.office() as desktop:
        lines = []
        for s, formulas, column in ((0, SHEET1, 5), (1, SHEET2, 1)):
            for i, f in enumerate(formulas):
                lines.append("formula\tSheet%d!%s%d\t%s" % (s + 1, zvtools.column_name(column), i + 1, f))

        def build():
            hidden = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
            hidden.Name, hidden.Value = "Hidden", True
            doc = zvtools.load_component(desktop, "private:factory/scalc", (hidden,))
            sheets = doc.getSheets()
            while sheets.getCount() < 3:
                sheets.insertNewByName("Sheet%d" % (sheets.getCount() + 1), sheets.getCount())
            one = sheets.getByIndex(0)
            for r in range(30):
                for c in range(4):
                    one.getCellByPosition(c, r).setValue(r * 4 + c + 1)
            for s, formulas, column in ((0, SHEET1, 5), (1, SHEET2, 1)):
                sheet = sheets.getByIndex(s)
                for i, f in enumerate(formulas):
                    sheet.getCellByPosition(column, i).setFormula(to_lo(f))
            return doc

        for n, (s, what, kind, first, count) in enumerate(CASES):
            doc = build()
            sheet = doc.getSheets().getByIndex(s)
            lines_ = sheet.getRows() if what == "rows" else sheet.getColumns()
            if kind == "insert":
                lines_.insertByIndex(first, count)
            else:
                lines_.removeByIndex(first, count)
            lines.append("case\t%d\t%d\t%s\t%s\t%d\t%d" % (n, s, what, kind, first, count))
            for k in range(2):
                sh = doc.getSheets().getByIndex(k)
                cursor = sh.createCursor()
                cursor.gotoEndOfUsedArea(False)
                end = cursor.getRangeAddress()
                for r in range(end.EndRow + 1):
                    for c in range(end.EndColumn + 1):
                        cell = sh.getCellByPosition(c, r)
                        formula = cell.getFormula()
                        if formula.startswith("="):
                            lines.append("after\t%d\tSheet%d!%s%d\t%s" % (n, k + 1, zvtools.column_name(c), r + 1,
                                                                         from_lo(formula, "Sheet%d" % (k + 1))))
            doc.close(True)
        with open(OUT, "w") as f:
            f.write("# LibreOffice's formulas after row and column edits (make_shift_cases.py)\n")
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    zvtools.run_main(main)
