#!/usr/bin/python3
"""Makes the drawing fixtures of the Excel record tests (run from anywhere):

  drawing.fods   written here: a picture of seeded noise (so that the drawing group
                 continues in a CONTINUE record), a text box, a rectangle, two comments
                 (one always shown) and a chart on one sheet, a second sheet
                 with a comment
  drawing97.xls  soffice --headless --convert-to 'xls:MS Excel 97' drawing.fods
  note95.xls     ssconvert --export-type=Gnumeric_Excel:excel_biff7 note.gnumeric
                 (a BIFF5 workbook with one comment; note.gnumeric written here)
"""
import base64
import os
import random
import struct
import zlib
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402


def noisy_png(side=64):
    """A PNG of seeded noise, too large for one record once stored."""
    rng = random.Random(34)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    raw = b''.join(b'\x00' + bytes(rng.randrange(256) for _ in range(3 * side)) for _ in range(side))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))

NS = '''xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"'''


def comment(author, text, shown, value):
    return ('<table:table-cell office:value-type="float" office:value="%d"><office:annotation%s>'
            '<dc:creator>%s</dc:creator><text:p>%s</text:p></office:annotation><text:p>%d</text:p>'
            '</table:table-cell>' % (value, ' office:display="true"' if shown else '', author, text, value))


def fods():
    picture = ('<draw:frame draw:z-index="0" svg:width="2cm" svg:height="2cm" svg:x="6cm" svg:y="1cm">'
               '<draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
               % base64.b64encode(noisy_png()).decode())
    text_box = ('<draw:frame draw:z-index="1" svg:width="4cm" svg:height="1.5cm" svg:x="6cm" svg:y="4cm">'
                '<draw:text-box><text:p>Text in a box</text:p></draw:text-box></draw:frame>')
    shape = ('<draw:rect draw:z-index="2" svg:width="3cm" svg:height="2cm" svg:x="11cm" svg:y="1cm">'
             '<text:p/></draw:rect>')
    rows = ''.join('<table:table-row><table:table-cell office:value-type="string"><text:p>%d</text:p>'
                   '</table:table-cell><table:table-cell office:value-type="float" office:value="%d">'
                   '<text:p>%d</text:p></table:table-cell></table:table-row>' % (i, v, v)
                   for i, v in enumerate([2, 3, 5, 7]))
    chart = ('<draw:frame draw:z-index="3" svg:width="7cm" svg:height="4cm" svg:x="6cm" svg:y="7cm">'
             '<draw:object draw:notify-on-update-of-ranges="Shapes.B1:Shapes.B4">'
             '<office:document office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.chart">'
             '<office:body><office:chart><chart:chart chart:class="chart:bar" svg:width="7cm" svg:height="4cm">'
             '<chart:plot-area table:cell-range-address="Shapes.B1:Shapes.B4">'
             '<chart:axis chart:dimension="x" chart:name="primary-x"/>'
             '<chart:axis chart:dimension="y" chart:name="primary-y"/>'
             '<chart:series chart:values-cell-range-address="Shapes.B1:Shapes.B4" chart:class="chart:bar">'
             '<chart:data-point chart:repeated="4"/></chart:series></chart:plot-area>'
             '<table:table table:name="local-table"><table:table-header-columns><table:table-column/>'
             '</table:table-header-columns><table:table-columns><table:table-column/></table:table-columns>'
             '<table:table-rows>%s</table:table-rows></table:table></chart:chart></office:chart></office:body>'
             '</office:document></draw:object></draw:frame>' % rows)
    cells = ('<table:table-row>%s%s</table:table-row>'
             '<table:table-row><table:table-cell/>%s</table:table-row>'
             '<table:table-row><table:table-cell office:value-type="float" office:value="5"><text:p>5</text:p>'
             '</table:table-cell></table:table-row>'
             % (comment('Ann Author', 'First comment', False, 2), comment('Bo', 'Second, shown', True, 3),
                '<table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>'))
    second = '<table:table-row>%s</table:table-row>' % comment('Cy', 'On the second sheet', False, 1)
    return '''<?xml version="1.0" encoding="UTF-8"?>
<office:document %s
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="Shapes"><table:shapes>%s%s%s%s</table:shapes><table:table-column table:number-columns-repeated="2"/>%s</table:table>
<table:table table:name="Second"><table:table-column/>%s</table:table>
</office:spreadsheet></office:body></office:document>
''' % (NS, picture, text_box, shape, chart, cells, second)


GNUMERIC = '''<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
  <gnm:SheetNameIndex><gnm:SheetName>Notes</gnm:SheetName></gnm:SheetNameIndex>
  <gnm:Sheets>
    <gnm:Sheet>
      <gnm:Name>Notes</gnm:Name>
      <gnm:MaxCol>1</gnm:MaxCol><gnm:MaxRow>1</gnm:MaxRow>
      <gnm:Cells><gnm:Cell Row="1" Col="1" ValueType="40">12</gnm:Cell></gnm:Cells>
      <gnm:Objects><gnm:CellComment ObjectBound="B2" Author="Old Writer" Text="A note in the older layout"/></gnm:Objects>
    </gnm:Sheet>
  </gnm:Sheets>
</gnm:Workbook>
'''


def main():
    work = tempfile.mkdtemp(prefix='zv-xldraw-')
    try:
        src = os.path.join(work, 'drawing.fods')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(fods())
        shutil.copy(src, os.path.join(HERE, 'drawing.fods'))
        made = zvtools.convert(src, 'xls:MS Excel 97', os.path.join(work, 'out'))
        shutil.copy(made, os.path.join(HERE, 'drawing97.xls'))
        gnm = os.path.join(work, 'note.gnumeric')
        with open(gnm, 'w', encoding='utf-8') as f:
            f.write(GNUMERIC)
        subprocess.run(['ssconvert', '--export-type=Gnumeric_Excel:excel_biff7', gnm,
                        os.path.join(HERE, 'note95.xls')], check=True, capture_output=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
