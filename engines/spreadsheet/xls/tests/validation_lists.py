#!/usr/bin/python3
"""Prints, for each workbook given, its sheet names and the list source of the
validation of every cell that has one in A1:E10, as LibreOffice reads them
(one office for all the files, through tools/testsupport/zvtools.py):

    FILE: A Z B
    A!C3 $B.$A$1:$A$3

With --rules first, every check of A1:F10 (its type and formulas, once for
the cells that share one) and every conditional format's rules follow too:

    A!F6 check WHOLE LESS $Z.B2
    A rule A.D5:E6 FORMULA D5>$Z.C4

Usage: /usr/bin/python3 validation_lists.py [--rules] FILE...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

# LibreOffice's condition operators (com.sun.star.sheet.ConditionFormatOperator) of the
# rules both kinds hold.
OPERATORS = {0: "EQUAL", 1: "LESS", 2: "GREATER", 3: "LESS_EQUAL", 4: "GREATER_EQUAL", 5: "NOT_EQUAL",
             6: "BETWEEN", 7: "NOT_BETWEEN", 24: "FORMULA"}


def rules(sheet):
    formats = sheet.ConditionalFormats
    for format in formats.ConditionalFormats:
        for i in range(format.Count):
            entry = format.getByIndex(i)
            formulas = [entry.Formula1] + ([entry.Formula2] if entry.Operator in (6, 7) else [])
            print("%s rule %s %s %s" % (sheet.Name, format.Range.RangeAddressesAsString,
                                        OPERATORS.get(entry.Operator, entry.Operator), " ".join(formulas)))


def main():
    args = sys.argv[1:]
    everything = bool(args) and args[0] == "--rules"
    if everything:
        args = args[1:]
    for path, doc in zvtools.each_document(args):
        sheets = [doc.Sheets.getByIndex(i) for i in range(doc.Sheets.Count)]
        print("%s: %s" % (os.path.basename(path), " ".join(s.Name for s in sheets)))
        for sheet in sheets:
            seen = set()
            for row in range(10):
                for col in range(7 if everything else 5):
                    rule = sheet.getCellByPosition(col, row).Validation
                    cell = "%s!%s%d" % (sheet.Name, "ABCDEFG"[col], row + 1)
                    if rule.Type.value == "LIST":
                        print("%s %s" % (cell, rule.getFormula1()))
                    elif everything and rule.Type.value != "ANY":
                        key = (rule.Type.value, rule.getOperator().value, rule.getFormula1(), rule.getFormula2())
                        if key not in seen:
                            seen.add(key)
                            print("%s check %s %s %s" % (cell, key[0], key[1], key[2]))
            if everything:
                rules(sheet)


zvtools.run_main(main)
