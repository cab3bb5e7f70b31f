"""Writes an .xlsx workbook that takes every thread of the load, the
recalculation, the listing and the save: two worksheets read side by side,
shared strings read beside them, a sheet of 60,000 cells (listed and saved in
pieces) whose 20,000 formulas form one calculation level shared among threads,
and a second sheet that reads the first.

usage: make_threaded_workbook.py OUT.xlsx
"""
import sys
import zipfile

NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'
KIND = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'


def main(out):
    rows = ''.join('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d"><f>A%d*2+1</f></c>'
                   '<c r="C%d" t="s"><v>%d</v></c></row>' % (r, r, r, r, r, r, r % 50)
                   for r in range(1, 20001))
    reads = ''.join('<row r="%d"><c r="A%d"><f>Big!B%d+Big!A%d</f></c></row>' % (r, r, r * 4, r)
                    for r in range(1, 5001))
    strings = ''.join('<si><t>text %d</t></si>' % i for i in range(50))
    parts = {
        '[Content_Types].xml':
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="' + KIND + 'sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="' + KIND + 'worksheet+xml"/>'
            '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="' + KIND + 'worksheet+xml"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="' + KIND + 'sharedStrings+xml"/></Types>',
        '_rels/.rels':
            '<Relationships xmlns="' + PKG + '">'
            '<Relationship Id="rId1" Type="' + REL + '/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        'xl/workbook.xml':
            '<workbook xmlns="' + NS + '" xmlns:r="' + REL + '"><sheets>'
            '<sheet name="Big" sheetId="1" r:id="rId1"/><sheet name="Reads" sheetId="2" r:id="rId2"/>'
            '</sheets></workbook>',
        'xl/_rels/workbook.xml.rels':
            '<Relationships xmlns="' + PKG + '">'
            '<Relationship Id="rId1" Type="' + REL + '/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="' + REL + '/worksheet" Target="worksheets/sheet2.xml"/>'
            '<Relationship Id="rId3" Type="' + REL + '/sharedStrings" Target="sharedStrings.xml"/>'
            '</Relationships>',
        'xl/worksheets/sheet1.xml': '<worksheet xmlns="' + NS + '"><sheetData>' + rows + '</sheetData></worksheet>',
        'xl/worksheets/sheet2.xml': '<worksheet xmlns="' + NS + '"><sheetData>' + reads + '</sheetData></worksheet>',
        'xl/sharedStrings.xml': '<sst xmlns="' + NS + '" count="20000" uniqueCount="50">' + strings + '</sst>',
    }
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' + text)


if __name__ == '__main__':
    main(sys.argv[1])
