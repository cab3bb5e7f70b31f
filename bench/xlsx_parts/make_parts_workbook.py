#!/usr/bin/python3
"""Makes the benchmark package of tools/bench xlsx_parts with openpyxl.

usage: make_parts_workbook.py OUT.xlsx

A small sheet of 5,000 cells, each with a cell format of its own (distinct
fonts, fills and number formats), saved by openpyxl; a shared-strings part of
200,000 unique strings is then added to the package (this openpyxl writes
cell texts inline), so that the three workbook parts are large while the
worksheet stays small.
"""
import os
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

STRINGS = 200000
FORMATS = 5000


def main(out):
    import openpyxl
    from openpyxl.styles import Font, PatternFill

    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Formats"
    for i in range(FORMATS):
        cell = sheet.cell(row=i // 50 + 1, column=i % 50 + 1, value="string %06d" % i)
        cell.font = Font(size=8 + i % 20, bold=bool(i & 1), italic=bool(i & 2), color="FF%06X" % (i * 2654435 & 0xFFFFFF))
        cell.fill = PatternFill("solid", fgColor="FF%06X" % (i * 40503 & 0xFFFFFF))
        cell.number_format = "0.%s" % ("0" * (i % 7)) if i % 3 else "General"
    book.create_sheet("Second")["A1"] = "second sheet"
    fd, plain = tempfile.mkstemp(suffix=".xlsx")
    os.close(fd)
    try:
        book.save(plain)
        items = "".join("<si><t>%s</t></si>" % escape("string %06d of the table" % i) for i in range(STRINGS))
        strings = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                   'count="%d" uniqueCount="%d">%s</sst>' % (STRINGS, STRINGS, items)).encode()
        with zipfile.ZipFile(plain) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dest:
            for item in source.infolist():
                data = source.read(item.filename)
                if item.filename == "[Content_Types].xml":
                    data = data.replace(b"</Types>", b'<Override PartName="/xl/sharedStrings.xml" ContentType='
                                        b'"application/vnd.openxmlformats-officedocument.spreadsheetml.'
                                        b'sharedStrings+xml"/></Types>')
                elif item.filename == "xl/_rels/workbook.xml.rels":
                    data = data.replace(b"</Relationships>", b'<Relationship Id="rIdStrings" Type="http://'
                                        b'schemas.openxmlformats.org/officeDocument/2006/relationships/'
                                        b'sharedStrings" Target="sharedStrings.xml"/></Relationships>')
                dest.writestr(item, data)
            dest.writestr("xl/sharedStrings.xml", strings)
    finally:
        os.unlink(plain)


if __name__ == "__main__":
    main(sys.argv[1])
