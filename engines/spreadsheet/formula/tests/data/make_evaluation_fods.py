#!/usr/bin/python3
"""Writes evaluation.fods for the evaluator tests: values in Sheet1!A1:B8 (numbers, texts, a
boolean, an error cell, an empty cell), two defined names, and operator cases in column D
(comparisons not case-sensitive, as in Excel).
evaluation.xls is LibreOffice's export of it:
  soffice --headless --convert-to "xls:MS Excel 97" evaluation.fods
../evaluation_cases.py lists its cells, names and formulas for EvaluatorTest.cpp.
"""
import html
import os

VALUES = {
    (0, 0): ('float', '1'), (1, 0): ('float', '2'), (2, 0): ('float', '3'),
    (3, 0): ('string', '3'), (4, 0): ('string', 'abc'), (5, 0): ('boolean', 'true'),
    (6, 0): ('formula', 'of:=1/0'),
    (0, 1): ('float', '10'), (1, 1): ('float', '20'), (2, 1): ('float', '30'),
}
CASES = [
    'of:="3"+4', 'of:=[.B1:.B3]', 'of:=2*[.A1:.A3]', 'of:="abc"+4', 'of:=TRUE()+TRUE()', 'of:="abc"="ABC"', 'of:=1<"a"', 'of:="3"=3',
    'of:=2^0.5', 'of:=(-8)^(1/3)', 'of:=10^400', 'of:=1/0', 'of:=#N/A+(1/0)', 'of:=-"3"', 'of:=TRUE()%',
    'of:=SUM({1;2;3}*{10;20;30})', 'of:=10-{1;2}', 'of:="x"&1', 'of:=SUM(Rng)',
    'of:=IF(TRUE();1;1/0)', 'of:=DATE(2009;7;6)', 'of:=[.A4]+1', 'of:=[.A5]&[.A1]', 'of:=[.A8]',
    'of:=[.A8]+0', 'of:=[.A7]+1', 'of:="b">"A"', 'of:=3<"2"', 'of:=[.A6]+[.A6]', 'of:=Rate*2',
    'of:=1E300*1E300', 'of:=[.A1:.A3]', 'of:=-TRUE()', 'of:={1;2}+{1;2;3}', 'of:="abc"<"abd"',
    'of:=2*[.A1:.A3]', 'of:=IF([.A1]>1;"big";"small")', 'of:=SUM([.A1:.B3])', 'of:=[.A5]="ABC"',
    'of:=-[.A8]', 'of:=[.A1]-[.B1]/[.A2]^2', 'of:=SUM([.A1:.A3]*{1|2|3})',
]


def cell(row, col):
    if col == 3 and row < len(CASES):
        return ('<table:table-cell table:formula="%s" office:value-type="float" office:value="0"/>'
                % html.escape(CASES[row], quote=True))
    kind, value = VALUES.get((row, col), (None, None))
    if kind == 'float':
        return '<table:table-cell office:value-type="float" office:value="%s"/>' % value
    if kind == 'string':
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value
    if kind == 'boolean':
        return '<table:table-cell office:value-type="boolean" office:boolean-value="true"/>'
    if kind == 'formula':
        return '<table:table-cell table:formula="%s" office:value-type="float" office:value="0"/>' % value
    return '<table:table-cell/>'


def main():
    rows = ''.join('<table:table-row>%s</table:table-row>' % ''.join(cell(r, c) for c in range(4))
                   for r in range(len(CASES)))
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" '
           'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
           '<office:body><office:spreadsheet>\n'
           '<table:calculation-settings table:case-sensitive="false"/>\n'
           '<table:table table:name="Sheet1">%s</table:table>\n'
           '<table:named-expressions>'
           '<table:named-range table:name="Rng" table:base-cell-address="$Sheet1.$A$1" '
           'table:cell-range-address="$Sheet1.$A$1:.$A$3"/>'
           '<table:named-expression table:name="Rate" table:base-cell-address="$Sheet1.$A$1" '
           'table:expression="of:=0.5"/>'
           '</table:named-expressions>\n'
           '</office:spreadsheet></office:body></office:document>\n' % rows)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'evaluation.fods'), 'w',
              encoding='utf-8') as f:
        f.write(doc)


if __name__ == '__main__':
    main()
