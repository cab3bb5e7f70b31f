#!/usr/bin/python3
"""Makes data/deleted_refs.xls: LibreOffice (python3-uno, a private profile) fills sheet "Refs"
with formulas reading C5:C6 of itself and A2:A3 of sheet "Data", one cell and one area each,
beside two formulas reading cells that stay (C8 and Data A5), deletes rows 5-6 of "Refs" and
2-3 of "Data", and saves the workbook as BIFF8 ("MS Excel 97"): its FORMULA records hold the
deleted references as LibreOffice writes them (tRefErr, tAreaErr, tRefErr3d, tAreaErr3d).

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_deleted_refs.py
"""
import os
import sys

import uno
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "deleted_refs.xls")
FORMULAS = {"A1": "=C5*2", "A2": "=SUM(C5:C6)+1", "A3": "=$Data.A3*2", "A4": "=SUM($Data.A2:A3)+1",
            "B1": "=C8+1", "B2": "=$Data.A5+1"}


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def main():
    with zvtools.office() as desktop:
        doc = zvtools.load_component(desktop, "private:factory/scalc", (prop("Hidden", True),))
        sheets = doc.Sheets
        sheets.getByIndex(0).Name = "Refs"
        sheets.insertNewByName("Data", 1)
        refs, data = sheets.getByName("Refs"), sheets.getByName("Data")
        for r in range(6):
            data.getCellByPosition(0, r).setValue(r + 1)
            refs.getCellByPosition(2, r + 4).setValue(10 * (r + 1))
        for address, formula in FORMULAS.items():
            refs.getCellRangeByName(address).setFormula(formula)
        refs.getRows().removeByIndex(4, 2)
        data.getRows().removeByIndex(1, 2)
        doc.storeToURL(uno.systemPathToFileUrl(OUT), (prop("FilterName", "MS Excel 97"),))
        doc.close(True)


if __name__ == "__main__":
    zvtools.run_main(main)
