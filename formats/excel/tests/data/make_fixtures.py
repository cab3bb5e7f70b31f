#!/usr/bin/python3
"""Makes the workbook fixtures of the Excel record tests (run from anywhere):

  book.fods            written here: shared strings past one record (8-bit and
                       UTF-16, with "é€"), rich text, a comment, an image, a chart,
                       a formula column filled down, an array formula, hidden,
                       custom-height and outlined rows
  book97.xls           soffice --headless --convert-to 'xls:MS Excel 97' book.fods
  biff5.xls            ssconvert --export-type=Gnumeric_Excel:excel_biff7 table.csv (this LibreOffice
                       no longer writes the "MS Excel 95" format)
  styles.fods          written here: fonts (bold, italic, underline, struck out, coloured, sized, other
                       faces), borders, fills in colours off the default palette, custom number
                       formats and a user cell style
  styles97.xls         soffice --headless --convert-to 'xls:MS Excel 97' styles.fods
  names.fods           written here: print area, print titles, an auto-filter range, a global and a
                       sheet-local name, a formula across sheets
  names97.xls          soffice --headless --convert-to 'xls:MS Excel 97' names.fods
  external.fods        written here: formulas referring to a sheet of another workbook, with that sheet's
                       cached values
  external97.xls       soffice --headless --convert-to 'xls:MS Excel 97' external.fods
  xlwt.xls             by xlwt (make_xlwt in this script)
  gnumeric.xls         ssconvert --export-type=Gnumeric_Excel:excel_biff8 table.csv
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import zlib
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402


def png_2x2():
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    raw = b''.join(b'\x00' + bytes([255, 0, 0, 0, 0, 255]) for _ in range(2))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 2, 2, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def strings():
    out = []
    for i in range(300):
        if i % 7 == 3:
            out.append('Zeile %d mit é und € und Ünïcödé Text %s' % (i, 'x' * (i % 13)))
        else:
            out.append('Plain string number %d %s' % (i, 'abc' * (i % 9)))
    out.append('long ' + 'é€' * 2500)   # a UTF-16 string longer than one record
    out.append('wide ' + 'abcdefghij' * 900)  # an 8-bit string longer than one record
    return out


def cell_text(t):
    return ('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
            % t.replace('&', '&amp;').replace('<', '&lt;'))


def fods():
    rows = []
    for i, s in enumerate(strings()):
        extra = ''
        if i == 0:
            extra = ('<table:table-cell office:value-type="string"><text:p>rich <text:span text:style-name="T1">bold'
                     '</text:span> and <text:span text:style-name="T2">italic</text:span> text</text:p>'
                     '</table:table-cell>'
                     '<table:table-cell office:value-type="float" office:value="42"><office:annotation>'
                     '<dc:creator>Ann</dc:creator><text:p>A comment on this cell</text:p></office:annotation>'
                     '<text:p>42</text:p></table:table-cell>')
        rows.append('<table:table-row>%s%s</table:table-row>' % (cell_text(s), extra))
    image = ('<table:shapes><draw:frame draw:z-index="0" svg:width="2cm" svg:height="2cm" svg:x="8cm" svg:y="1cm">'
             '<draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
             % base64.b64encode(png_2x2()).decode())
    chart = ('<draw:frame draw:z-index="1" svg:width="8cm" svg:height="5cm" svg:x="8cm" svg:y="4cm">'
             '<draw:object draw:notify-on-update-of-ranges="Numbers.A1:Numbers.A6">'
             '<office:document office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.chart">'
             '<office:body><office:chart><chart:chart chart:class="chart:bar" svg:width="8cm" svg:height="5cm">'
             '<chart:plot-area table:cell-range-address="Numbers.A1:Numbers.A6">'
             '<chart:axis chart:dimension="x" chart:name="primary-x"/>'
             '<chart:axis chart:dimension="y" chart:name="primary-y"/>'
             '<chart:series chart:values-cell-range-address="Numbers.A1:Numbers.A6" chart:class="chart:bar">'
             '<chart:data-point chart:repeated="6"/></chart:series></chart:plot-area>'
             '<table:table table:name="local-table"><table:table-header-columns><table:table-column/>'
             '</table:table-header-columns><table:table-columns><table:table-column/></table:table-columns>'
             '<table:table-rows>%s</table:table-rows></table:table></chart:chart></office:chart></office:body>'
             '</office:document></draw:object></draw:frame></table:shapes>'
             % ''.join('<table:table-row><table:table-cell office:value-type="string"><text:p>%d</text:p>'
                       '</table:table-cell><table:table-cell office:value-type="float" office:value="%d">'
                       '<text:p>%d</text:p></table:table-cell></table:table-row>' % (i, v, v)
                       for i, v in enumerate([1, 4, 9, 16, 25, 36])))
    nums = []
    for i in range(1, 31):
        style = ''
        if i in (3, 4):
            style = ' table:visibility="collapse"'
        elif i == 6:
            style = ' table:style-name="ro2"'
        nums.append('<table:table-row%s><table:table-cell office:value-type="float" office:value="%d"><text:p>%d'
                    '</text:p></table:table-cell><table:table-cell table:formula="of:=[.A%d]*2+1" '
                    'office:value-type="float" office:value="%d"><text:p>%d</text:p></table:table-cell>'
                    '%s</table:table-row>'
                    % (style, i * i, i * i, i, 2 * i * i + 1, 2 * i * i + 1,
                       '<table:table-cell table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="2" '
                       'table:formula="of:=[.A1:.A2]*10" office:value-type="float" office:value="10"><text:p>10'
                       '</text:p></table:table-cell>' if i == 1 else
                       ('<table:table-cell office:value-type="float" office:value="40"><text:p>40</text:p>'
                        '</table:table-cell>' if i == 2 else '')))
    outlined = ('<table:table-row-group>%s</table:table-row-group>'
                % ''.join('<table:table-row><table:table-cell office:value-type="float" office:value="%d"><text:p>%d'
                          '</text:p></table:table-cell></table:table-row>' % (100 + k, 100 + k) for k in range(3)))
    return '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <style:style style:name="ro2" style:family="table-row"><style:table-row-properties style:row-height="1.2cm"
  style:use-optimal-row-height="false"/></style:style>
 <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Strings">%s<table:table-column table:number-columns-repeated="3"/>%s</table:table>
<table:table table:name="Numbers"><table:table-column table:number-columns-repeated="3"/>%s</table:table>
</office:spreadsheet></office:body></office:document>
''' % (image + chart, ''.join(rows), ''.join(nums) + outlined)


def styles_fods():
    cells = [
        ('ce1', 'fo:font-weight="bold" fo:color="#123456"', '', '', 'bold'),
        ('ce2', 'fo:font-style="italic" fo:font-size="14pt" style:font-name="Courier New"', '', '', 'italic'),
        ('ce3', 'style:text-underline-style="solid" style:text-underline-width="auto" '
                'style:text-underline-color="font-color"', '', '', 'underlined'),
        ('ce4', 'style:text-line-through-style="solid"', '', '', 'struck'),
        ('ce5', '', 'fo:background-color="#ABCDEF" fo:border="0.74pt solid #FF0000"', '', 'filled'),
        ('ce6', '', 'fo:border-bottom="2.49pt double #0000FF" fo:border-left="0.74pt dashed #00FF00"', '',
         'borders'),
        ('ce7', '', '', 'N1', '3.14159'),
        ('ce8', '', '', 'N2', '1234.5'),
    ]
    auto = []
    rows = []
    for name, text, cell, number, value in cells:
        ds = ' style:data-style-name="%s"' % number if number else ''
        auto.append('<style:style style:name="%s" style:family="table-cell" style:parent-style-name="Default"%s>'
                    '<style:table-cell-properties %s/><style:text-properties %s/></style:style>'
                    % (name, ds, cell, text))
        if number:
            rows.append('<table:table-row><table:table-cell table:style-name="%s" office:value-type="float" '
                        'office:value="%s"><text:p>%s</text:p></table:table-cell></table:table-row>'
                        % (name, value, value))
        else:
            rows.append('<table:table-row><table:table-cell table:style-name="%s" office:value-type="string">'
                        '<text:p>%s</text:p></table:table-cell></table:table-row>' % (name, value))
    rows.append('<table:table-row><table:table-cell table:style-name="MyStyle" office:value-type="string">'
                '<text:p>user style</text:p></table:table-cell></table:table-row>')
    return '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:font-face-decls><style:font-face style:name="Courier New" svg:font-family="&apos;Courier New&apos;"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/></office:font-face-decls>
<office:styles>
 <number:number-style style:name="N1"><number:number number:decimal-places="3" number:min-integer-digits="1"/>
 </number:number-style>
 <number:number-style style:name="N2"><number:text>[</number:text><number:number number:decimal-places="1"
  number:min-integer-digits="4" number:grouping="true"/><number:text>]</number:text></number:number-style>
 <style:style style:name="Default" style:family="table-cell"/>
 <style:style style:name="MyStyle" style:display-name="My Style" style:family="table-cell"
  style:parent-style-name="Default"><style:text-properties fo:font-weight="bold" fo:color="#804020"/></style:style>
</office:styles>
<office:automatic-styles>%s</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Styles"><table:table-column/>%s</table:table>
</office:spreadsheet></office:body></office:document>
''' % (''.join(auto), ''.join(rows))


NAMES_FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="First" table:print-ranges="First.A1:First.C5"><table:table-column table:number-columns-repeated="3"/>
<table:table-header-rows><table:table-row><table:table-cell office:value-type="string"><text:p>Head</text:p>
</table:table-cell><table:table-cell office:value-type="string"><text:p>Val</text:p></table:table-cell></table:table-row>
</table:table-header-rows>
<table:table-row><table:table-cell office:value-type="string"><text:p>a</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
<table:table-cell table:formula="of:=[$Second.A1]+1" office:value-type="float" office:value="8"><text:p>8</text:p>
</table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>b</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell>
<table:table-cell table:formula="of:=Rate*2" office:value-type="float" office:value="14"><text:p>14</text:p>
</table:table-cell></table:table-row>
</table:table>
<table:table table:name="Second"><table:table-row><table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p>
</table:table-cell><table:table-cell table:formula="of:=Local+1" office:value-type="float" office:value="8"><text:p>8</text:p>
</table:table-cell></table:table-row>
<table:named-expressions><table:named-range table:name="Local" table:base-cell-address="$Second.$A$1"
 table:cell-range-address="$Second.$A$1"/></table:named-expressions></table:table>
<table:named-expressions><table:named-range table:name="Rate" table:base-cell-address="$Second.$A$1"
 table:cell-range-address="$Second.$A$1"/></table:named-expressions>
<table:database-ranges><table:database-range table:name="__Anonymous_Sheet_DB__0"
 table:target-range-address="First.A1:First.B3" table:display-filter-buttons="true"/></table:database-ranges>
</office:spreadsheet></office:body></office:document>
"""


EXTERNAL_FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>
<table:table table:name="Main"><table:table-row><table:table-cell table:formula="of:=['file:///zelvane/other.xls'#$Data.A1]*2" office:value-type="float" office:value="84"><text:p>84</text:p></table:table-cell><table:table-cell table:formula="of:=['file:///zelvane/other.xls'#$Data.B1]" office:value-type="string" office:string-value="word"><text:p>word</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="'file:///zelvane/other.xls'#$Data"><table:table-source table:mode="copy-results-only" xlink:href="file:///zelvane/other.xls" table:table-name="Data"/><table:table-row><table:table-cell office:value-type="float" office:value="42"><text:p>42</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>word</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
"""


def make_xlwt(path):
    import xlwt
    book = xlwt.Workbook()
    sheet = book.add_sheet('Cells')
    sheet.write(0, 0, 12)            # an integer (RK)
    sheet.write(0, 1, 1.25)          # a x100 value (RK)
    sheet.write(0, 2, 3.14159265358979)  # a float (NUMBER)
    sheet.write(0, 3, True)
    sheet.write(0, 4, xlwt.Formula('1/0'))
    sheet.write(0, 5, 'text')
    sheet.write(1, 0, 123456789)     # too wide for RK
    for c in range(6):
        sheet.write(2, c, None, xlwt.easyxf('font: bold on'))  # blanks in a row: MULBLANK
    for c in range(5):
        sheet.write(3, c, c * 10)    # integers in a row: MULRK
    sheet.write(4, 0, xlwt.Formula('A1+A2'))
    sheet.write(4, 1, xlwt.Formula('"ab"&"cd"'))
    sheet.write(4, 2, xlwt.Formula('1>0'))
    sheet.write(4, 3, xlwt.Formula('NA()'))
    sheet.write(5, 0, -0.5)
    sheet.write(5, 1, 0.29)
    sheet.row(6).height_mismatch = True
    sheet.row(6).height = 600
    sheet.write(6, 0, 'tall row')
    book.save(path)


def main():
    work = tempfile.mkdtemp(prefix='zv-xlfix-')
    try:
        src = os.path.join(work, 'book.fods')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(fods())
        shutil.copy(src, os.path.join(HERE, 'book.fods'))
        made = zvtools.convert(src, 'xls:MS Excel 97', os.path.join(work, 'out'))
        shutil.copy(made, os.path.join(HERE, 'book97.xls'))
        styles = os.path.join(work, 'styles.fods')
        with open(styles, 'w', encoding='utf-8') as f:
            f.write(styles_fods())
        shutil.copy(styles, os.path.join(HERE, 'styles.fods'))
        made = zvtools.convert(styles, 'xls:MS Excel 97', os.path.join(work, 'out2'))
        shutil.copy(made, os.path.join(HERE, 'styles97.xls'))
        names = os.path.join(work, 'names.fods')
        with open(names, 'w', encoding='utf-8') as f:
            f.write(NAMES_FODS)
        shutil.copy(names, os.path.join(HERE, 'names.fods'))
        made = zvtools.convert(names, 'xls:MS Excel 97', os.path.join(work, 'out3'))
        shutil.copy(made, os.path.join(HERE, 'names97.xls'))
        external = os.path.join(work, 'external.fods')
        with open(external, 'w', encoding='utf-8') as f:
            f.write(EXTERNAL_FODS)
        shutil.copy(external, os.path.join(HERE, 'external.fods'))
        made = zvtools.convert(external, 'xls:MS Excel 97', os.path.join(work, 'out4'))
        shutil.copy(made, os.path.join(HERE, 'external97.xls'))
        make_xlwt(os.path.join(HERE, 'xlwt.xls'))
        csv = os.path.join(work, 'table.csv')
        with open(csv, 'w', encoding='utf-8') as f:
            f.write('name,value,when\nalpha,1,2020-01-02\nbeta,2.5,2021-03-04\ngamma,-7,2022-05-06\n'
                    'long,123456789012,2023-07-08\n')
        subprocess.run(['ssconvert', '--export-type=Gnumeric_Excel:excel_biff8', csv,
                        os.path.join(HERE, 'gnumeric.xls')], check=True, capture_output=True)
        subprocess.run(['ssconvert', '--export-type=Gnumeric_Excel:excel_biff7', csv,
                        os.path.join(HERE, 'biff5.xls')], check=True, capture_output=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
