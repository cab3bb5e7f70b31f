#!/usr/bin/python3
"""Lists the tables and autofilters of an .xlsx workbook as openpyxl and
LibreOffice read them, and LibreOffice's values of the first sheet's
formula cells after its own recalculation: lo_tables.py FILE... After
"== NAME" (the file's name), one line each:
  parts MEMBER,MEMBER,...                   the package's table parts
  openpyxl SHEET NAME REF filter=REF|none header=N COLUMN,COLUMN,...
  openpyxl SHEET autofilter REF             a sheet's own autofilter
  name SHEET-PLACE TEXT                     a _xlnm._FilterDatabase name
  openpyxl SHEET NAME formula COLUMN TEXT   a table column's calculated
                                           (or totals row's) formula
  openpyxl SHEET autofilter-sort REF CONDITION-REF,...   its sort state
  sortstate MEMBER REF CONDITION-REF,...    a worksheet part's own sort state
  chart MEMBER FORMULA,...                  a chart part's formulas (f elements)
  defined NAME TEXT                         any other defined name
  check SHEET SQREF FORMULA                 a data validation
  rule SHEET SQREF FORMULA,...              a conditional format's rule
  libreoffice NAME REF header=0|1 filter=0|1 HEADER,HEADER,...   (the header
                                           row's cells, when it has one)
  CELL = VALUE
openpyxl's lines come sheet by sheet in the order of their tables,
LibreOffice's sorted by name; LibreOffice's ranges without a name of their
own (its autofilters) are left out.
"""
import os
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testsupport"))
import zvtools  # noqa: E402

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def column_name(n):
    out = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        out = chr(65 + r) + out
    return out


def area(a):
    return "%s%d:%s%d" % (column_name(a.StartColumn), a.StartRow + 1, column_name(a.EndColumn), a.EndRow + 1)


def main(paths):
    zvtools.require_tool("python3-uno")
    zvtools.require_tool("soffice")
    zvtools.require_tool("python3-openpyxl")
    import openpyxl
    for path, doc in zvtools.each_document(paths):
        print("==", os.path.basename(path))
        with zipfile.ZipFile(path) as package:
            members = package.namelist()
            print("parts", ",".join(sorted(m for m in members if re.match(r"xl/tables/[^/]+\.xml$", m))))
            book = ET.fromstring(package.read("xl/workbook.xml"))
            for member in sorted(m for m in members if re.match(r"xl/worksheets/[^/]+\.xml$", m)):
                for sort in ET.fromstring(package.read(member)).findall(MAIN + "sortState"):
                    print("sortstate", member, sort.get("ref"),
                          ",".join(c.get("ref") for c in sort.findall(MAIN + "sortCondition")))
            for member in sorted(m for m in members if re.match(r"xl/charts/[^/]+\.xml$", m)):
                formulas = [f.text or "" for f in ET.fromstring(package.read(member)).iter() if f.tag.endswith("}f")]
                print("chart", member, ",".join(formulas))
        for ws in openpyxl.load_workbook(path).worksheets:
            for table in ws.tables.values():
                f = table.autoFilter.ref if table.autoFilter is not None else "none"
                header = 1 if table.headerRowCount is None else table.headerRowCount
                print("openpyxl", ws.title, table.displayName, table.ref, "filter=" + str(f), "header=%d" % header,
                      ",".join(c.name for c in table.tableColumns))
                for c in table.tableColumns:
                    for f in (c.calculatedColumnFormula, c.totalsRowFormula):
                        if f is not None:
                            print("openpyxl", ws.title, table.displayName, "formula", c.name, f.attr_text)
            if ws.auto_filter.ref:
                print("openpyxl", ws.title, "autofilter", ws.auto_filter.ref)
            sort = ws.auto_filter.sortState
            if sort is not None:
                print("openpyxl", ws.title, "autofilter-sort", sort.ref, ",".join(c.ref for c in sort.sortCondition))
            for dv in ws.data_validations.dataValidation:
                print("check", ws.title, dv.sqref, dv.formula1)
            for cf in ws.conditional_formatting:
                for rule in cf.rules:
                    print("rule", ws.title, cf.sqref, ",".join(rule.formula))
        for name in book.iter(MAIN + "definedName"):
            if name.get("name") == "_xlnm._FilterDatabase":
                print("name", name.get("localSheetId"), name.text)
            else:
                print("defined", name.get("name"), name.text)
        ranges = doc.DatabaseRanges
        for name in sorted(ranges.ElementNames):
            if name.startswith("__"):
                continue
            r = ranges.getByName(name)
            a = r.DataArea
            sheet = doc.Sheets.getByIndex(a.Sheet)
            heads = [sheet.getCellByPosition(c, a.StartRow).getString() for c in range(a.StartColumn, a.EndColumn + 1)]
            print("libreoffice", name, area(a), "header=%d" % r.ContainsHeader, "filter=%d" % r.AutoFilter,
                  ",".join(heads) if r.ContainsHeader else "")
        sheet = doc.Sheets.getByIndex(0)
        doc.calculateAll()
        used = sheet.createCursor()
        used.gotoEndOfUsedArea(False)
        end = used.RangeAddress
        for row in range(end.EndRow + 1):
            for col in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(col, row)
                if cell.getFormula().startswith("="):
                    print(column_name(col) + str(row + 1), "=", cell.getString())


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv[1:])
