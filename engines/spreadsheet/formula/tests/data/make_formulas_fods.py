#!/usr/bin/python3
"""Writes formulas.fods: three sheets, about fifty formulas in Sheet1!E1:E51 (operators, 3-D
references, inline arrays, IF and CHOOSE, one-argument SUM, 8-bit and UTF-16 strings, errors,
booleans, a defined name), one formula filled down F1:F6 and an array formula in A53:A54.
formulas.xls is LibreOffice's export of it:
  soffice --headless --convert-to "xls:MS Excel 97" formulas.fods
"""
import html
import os

FORMULAS = [
    "of:=[.A1]+[.A2]*2-[.A3]/4",
    "of:=([.A1]+[.A2])*[.A3]",
    "of:=-[.A1]",
    "of:=+[.A1]",
    "of:=[.A1]%",
    "of:=[.A1]^2",
    "of:=[.A1]&\"x\"",
    "of:=[.A1]<[.A2]",
    "of:=[.A1]<=[.A2]",
    "of:=[.A1]=[.A2]",
    "of:=[.A1]>=[.A2]",
    "of:=[.A1]>[.A2]",
    "of:=[.A1]<>[.A2]",
    "of:=SUM([.A1:.A3])",
    "of:=SUM([.A1:.A3];[.B1];7)",
    "of:=SUM([$Sheet2.A1:.B2])",
    "of:=[$Sheet2.$A$1]+[$Sheet3.B2]",
    "of:=SUM([$Sheet2.A1:$Sheet3.B2])",
    "of:=SUM({1;2|3;4})",
    "of:=COUNTA({1;\"ab\";3|2.5;-1;\"Ж\"})",
    "of:=IF([.A1]>1;\"big\";\"small\")",
    "of:=IF([.A1]>1;[.A2])",
    "of:=CHOOSE(2;[.A1];[.A2];[.A3])",
    "of:=\"Grüße\"&[.A1]",
    "of:=\"Жук\"&\"日本\"",
    "of:=1/0",
    "of:=#DIV/0!",
    "of:=#N/A",
    "of:=ISNA(NA())",
    "of:=TRUE()",
    "of:=FALSE()",
    "of:=AND(TRUE();[.A1]>0)",
    "of:=NOT(FALSE())",
    "of:=TaxRate*[.A1]",
    "of:=ROUND(PI()*[.A1];2)",
    "of:=MAX([.A1:.C3])-MIN([.A1:.C3])",
    "of:=AVERAGE([.A1];[.A2];[.A3])",
    "of:=CONCATENATE(\"a\";\"b\";\"c\")",
    "of:=LEFT(\"hello\";2)",
    "of:=VLOOKUP(2;[.A1:.B3];2;0)",
    "of:=INDEX([.A1:.C3];2;2)",
    "of:=DATE(2024;2;29)",
    "of:=NOW()",
    "of:=12345678.9",
    "of:=65535",
    "of:=70000",
    "of:=SUM([.A1:.A3]![.A2:.C2])",
    "of:=SUM(([.A1]~[.B2]))",
    "of:=[$A$1]+[.$A2]+[.A$3]",
    "of:=COUNTIF([.A1:.A3];\">1\")",
    "of:=SUM( [.A1] ; [.A2] )",
]


def value_cell(v):
    return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
            '</table:table-cell>' % (v, v))


def formula_cell(f, extra=''):
    return ('<table:table-cell table:formula="%s"%s office:value-type="float" office:value="0">'
            '<text:p>0</text:p></table:table-cell>' % (html.escape(f, quote=True), extra))


def main():
    rows = []
    for i in range(len(FORMULAS)):
        cells = [value_cell(i * 3 + c + 1) if i < 5 else '<table:table-cell/>' for c in range(3)]
        cells.append('<table:table-cell/>')
        cells.append(formula_cell(FORMULAS[i]))
        # One formula filled down F1:F6: stored once for the block.
        cells.append(formula_cell("of:=[.A%d]*2+[.$B$1]" % (i + 1)) if i < 6 else '<table:table-cell/>')
        rows.append('<table:table-row>%s</table:table-row>' % ''.join(cells))
    rows.append('<table:table-row><table:table-cell/></table:table-row>')
    rows.append('<table:table-row>%s</table:table-row>' % formula_cell(
        "of:=[.A1:.A2]*{10|20}",
        ' table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="2"'))
    rows.append('<table:table-row>%s</table:table-row>' % value_cell(0))

    def simple_sheet(name):
        r = ['<table:table-row>%s</table:table-row>' % ''.join(value_cell(i * 2 + c + 1) for c in range(2))
             for i in range(3)]
        return '<table:table table:name="%s">%s</table:table>' % (name, ''.join(r))

    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" '
           'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
           '<office:body><office:spreadsheet>\n'
           '<table:table table:name="Sheet1">%s</table:table>\n%s\n%s\n'
           '<table:named-expressions><table:named-range table:name="TaxRate" '
           'table:base-cell-address="$Sheet1.$A$1" table:cell-range-address="$Sheet2.$A$1"/>'
           '</table:named-expressions>\n'
           '</office:spreadsheet></office:body></office:document>\n'
           % (''.join(rows), simple_sheet('Sheet2'), simple_sheet('Sheet3')))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'formulas.fods'), 'w',
              encoding='utf-8') as f:
        f.write(doc)


if __name__ == '__main__':
    main()
