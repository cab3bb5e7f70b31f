#!/usr/bin/python3
"""Makes worksheet-lo.xlsx from worksheet-lo.fods: LibreOffice converts it
through the project's runner, then a pivot-table selection is put into the
view of the sheet "Data", which holds the pivot table (LibreOffice writes
the pivot table but never a selection in it). Every other member stays as
LibreOffice wrote it.

usage: make_worksheet_lo.py IN.fods OUT.xlsx
"""
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
RID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
PIVOT_SELECTION = (
    '<pivotSelection pane="topLeft" showHeader="1" activeRow="1" activeCol="3" click="1" r:id="%s">'
    '<pivotArea field="-2" type="button" dataOnly="0" labelOnly="1" outline="0" axis="axisRow" fieldPosition="0">'
    '<references count="1"><reference field="0" count="1" selected="0"><x v="1"/></reference></references>'
    '</pivotArea></pivotSelection>')


def member_of(package, name, base):
    """The member a relationship target names, relative to base's folder."""
    return os.path.normpath(os.path.join(os.path.dirname(base), name)).lstrip("/")


def data_sheet(package):
    """(worksheet member, id of its pivot-table relationship) of the sheet named Data."""
    book = ET.fromstring(package.read("xl/workbook.xml"))
    rid = next(s.get(RID) for s in book.iter(MAIN + "sheet") if s.get("name") == "Data")
    rels = ET.fromstring(package.read("xl/_rels/workbook.xml.rels"))
    sheet = member_of(package, next(r.get("Target") for r in rels if r.get("Id") == rid), "xl/workbook.xml")
    sheet_rels = ET.fromstring(package.read(os.path.join(os.path.dirname(sheet), "_rels",
                                                          os.path.basename(sheet) + ".rels")))
    pivot = next(r.get("Id") for r in sheet_rels if r.get("Type").endswith("/pivotTable"))
    return sheet, pivot


def main(argv):
    source, target = (os.path.abspath(a) for a in argv[1:3])
    work = tempfile.mkdtemp(prefix="zv-worksheet-lo-")
    try:
        made = zvtools.convert(source, "xlsx:Calc MS Excel 2007 XML", work)
        with zipfile.ZipFile(made) as package, zipfile.ZipFile(target + ".new", "w", zipfile.ZIP_DEFLATED) as out:
            sheet, pivot = data_sheet(package)
            for info in package.infolist():
                data = package.read(info.filename)
                if info.filename == sheet:
                    text, n = re.subn(r"(<sheetView [^>]*>.*?)(</sheetView>)",
                                      lambda m: m.group(1) + PIVOT_SELECTION % pivot + m.group(2),
                                      data.decode("utf-8"), count=1, flags=re.S)
                    if n != 1:
                        sys.exit("no sheetView in " + sheet)
                    data = text.encode("utf-8")
                out.writestr(info, data)
        os.replace(target + ".new", target)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
