#!/usr/bin/python3
"""Makes the external-reference fixture of the Excel record tests (run from anywhere):

  links.fods   written here: three sheets with 3-D references across them and references
               to a second workbook (file:///tmp/zv-links/other.ods) whose cached cells
               travel in the file
  links.xls    soffice --headless --convert-to 'xls:MS Excel 97' links.fods
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
'''
TAIL = '</office:spreadsheet></office:body></office:document>\n'


def cell(value=None, text=None, formula=None, kind=None):
    attrs = ''
    if formula:
        attrs += ' table:formula="%s"' % formula
    if text is not None:
        return '<table:table-cell%s office:value-type="string" office:string-value="%s"><text:p>%s</text:p>' \
               '</table:table-cell>' % (attrs, text, text)
    if kind == 'boolean':
        return '<table:table-cell%s office:value-type="boolean" office:boolean-value="%s"/>' % (attrs, value)
    return '<table:table-cell%s office:value-type="float" office:value="%s"/>' % (attrs, value)


def row(*cells):
    return '<table:table-row>%s</table:table-row>' % ''.join(cells)


def links_fods():
    other = "'file:///tmp/zv-links/other.ods'#$Data"
    first = ('<table:table table:name="First">%s</table:table>'
             % row(cell(1), cell(6, formula='of:=SUM([$First.A1:$Third.A1])'),
                   cell(8, formula="of:=[%s.A1]+1" % other),
                   cell(text='word', formula="of:=[%s.B1]" % other),
                   cell(9, formula="of:=SUM([%s.A2:.C2])" % other)))
    second = ('<table:table table:name="Second">%s</table:table>'
              % row(cell(2), cell(6, formula='of:=[$Third.A1]*2')))
    third = '<table:table table:name="Third">%s</table:table>' % row(cell(3))
    cache = ('<table:table table:name="\'file:///tmp/zv-links/other.ods\'#Data" table:print="false">'
             '<table:table-source xlink:type="simple" xlink:href="file:///tmp/zv-links/other.ods"'
             ' table:table-name="Data" table:mode="copy-results-only"/>%s%s</table:table>'
             % (row(cell(7), cell(text='word')), row(cell(2), cell('true', kind='boolean'), cell(7))))
    return HEAD + first + second + third + cache + TAIL


def main():
    work = tempfile.mkdtemp(prefix='zv-xlglobals-')
    try:
        for name, text in (('links', links_fods()),):
            src = os.path.join(work, name + '.fods')
            with open(src, 'w', encoding='utf-8') as f:
                f.write(text)
            shutil.copy(src, os.path.join(HERE, name + '.fods'))
            made = zvtools.convert(src, 'xls:MS Excel 97', os.path.join(work, 'out'))
            shutil.copy(made, os.path.join(HERE, name + '.xls'))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
