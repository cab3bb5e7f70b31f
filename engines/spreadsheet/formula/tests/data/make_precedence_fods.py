#!/usr/bin/python3
"""Writes precedence.fods for the formula text tests: one row per case, the formula in column A
(as LibreOffice reads it) and the same formula as typed in this suite, without its "=", as text
in column B. precedence.csv is LibreOffice's export of the values as shown:
  soffice --headless --convert-to \
    'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false' precedence.fods
"""
import html
import os

CASES = [
    ('of:=1+2*3', '1+2*3'), ('of:=(1+2)*3', '(1+2)*3'), ('of:=-2^2', '-2^2'), ('of:=2^3%', '2^3%'),
    ('of:=-5%', '-5%'), ('of:=1+2&3', '1+2&3'), ('of:=1<2=TRUE()', '1<2=TRUE'), ('of:=2^3^2', '2^3^2'),
    ('of:=10-2-3', '10-2-3'), ('of:=2*3^2', '2*3^2'), ('of:=2^-1', '2^-1'), ('of:=1+-1', '1+-1'),
    ('of:=--1', '--1'), ('of:=3-2^2', '3-2^2'), ('of:=1/4%', '1/4%'), ('of:=2^3*4', '2^3*4'),
    ('of:="a"&1+1', '"a"&1+1'), ('of:=1=1', '1=1'), ('of:=2>1+1', '2>1+1'), ('of:=12/3/2', '12/3/2'),
    ('of:=-(2+3)', '-(2+3)'), ('of:=50%*2', '50%*2'), ('of:=1<>2', '1<>2'), ('of:=3>=3', '3>=3'),
    ('of:=2<=1', '2<=1'), ('of:="b">"A"', '"b">"A"'), ('of:=1&2=12', '1&2=12'), ('of:=1.5E3+2e-2', '1.5E3+2e-2'),
]


def main():
    rows = []
    for odf, typed in CASES:
        rows.append('<table:table-row><table:table-cell table:formula="%s" office:value-type="float" '
                    'office:value="0"/><table:table-cell office:value-type="string"><text:p>%s</text:p>'
                    '</table:table-cell></table:table-row>'
                    % (html.escape(odf, quote=True), html.escape(typed)))
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" '
           'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
           '<office:body><office:spreadsheet>\n'
           '<table:calculation-settings table:case-sensitive="false"/>\n'
           '<table:table table:name="Sheet1">%s</table:table>\n'
           '</office:spreadsheet></office:body></office:document>\n' % ''.join(rows))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'precedence.fods'), 'w',
              encoding='utf-8') as f:
        f.write(doc)


if __name__ == '__main__':
    main()
