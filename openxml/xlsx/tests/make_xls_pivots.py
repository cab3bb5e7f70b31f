#!/usr/bin/python3
"""Makes data/pivot-layouts-lo.xls: the workbook of make_pivot_layouts.py (the sheet "Data" with
its table, the sheet "Report" with the pivot tables "ByRegion" at B4 and "Summary" at B30),
built by LibreOffice (python3-uno, a private profile) in the same way and saved as an .xls
("MS Excel 97"): the globals hold each cache's description, the "_SX_DB_CUR" storage its
fields, items and source rows, the sheet each view.

Usage: /usr/bin/python3 openxml/xlsx/tests/make_xls_pivots.py
"""
import os
import sys

import uno

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402
from make_pivot_layouts import build  # noqa: E402

OUT = os.path.join(HERE, "data", "pivot-layouts-lo.xls")


def main():
    with zvtools.office() as desktop:
        doc = build(desktop)
        doc.storeToURL(uno.systemPathToFileUrl(OUT), (zvtools.prop("FilterName", "MS Excel 97"),))
        doc.close(True)


if __name__ == "__main__":
    main()
