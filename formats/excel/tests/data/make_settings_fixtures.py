#!/usr/bin/python3
"""Makes the sheet-settings fixtures of the Excel record tests (run from anywhere):

  settings.fods       written here: sheet "Layout" with column widths, a hidden column, merged
                      cells, manual row and column page breaks, and a page style with custom
                      margins, header, footer, landscape and 80 % scaling; sheet "Plain"; sheet
                      "Hidden" hidden
  settings.xls        soffice --headless --convert-to 'xls:MS Excel 97' settings.fods
  settings_xlwt.xls   by xlwt (make_xlwt in this script): column widths, a hidden column,
                      merges, page breaks, frozen and split panes, zoom, a hidden sheet
  views.xls           soffice --headless --convert-to 'xls:MS Excel 97' settings_xlwt.xls (LibreOffice
                      keeps the panes of a converted .fods or .xlsx only when it has a view, which
                      a headless conversion has not; those of an .xls it keeps)
  protected.xlsx      by openpyxl: sheet "Locked" protected with the password "secret"
  protected.xls       soffice --headless --convert-to 'xls:MS Excel 97' protected.xlsx
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" '
      'office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet"')


def cell(v):
    return '<table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p></table:table-cell>' % (v, v)


def fods():
    layout_rows = []
    for r in range(12):
        style = 'ro2' if r == 6 else 'ro1'
        if r == 1:
            cells = (cell(r) + '<table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="2" '
                     'office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell>'
                     '<table:covered-table-cell/>' + cell(r))
        elif r == 2:
            cells = cell(r) + '<table:covered-table-cell/><table:covered-table-cell/>' + cell(r)
        elif r == 8:
            cells = ('<table:table-cell table:number-columns-spanned="3" office:value-type="float" office:value="8">'
                     '<text:p>8</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated="2"/>'
                     + cell(r))
        else:
            cells = ''.join(cell(r * 10 + c) for c in range(4))
        layout_rows.append('<table:table-row table:style-name="%s">%s</table:table-row>' % (style, cells))
    plain_rows = ''.join('<table:table-row table:style-name="ro1">%s</table:table-row>'
                         % ''.join(cell(r + c) for c in range(6)) for r in range(10))
    return '''<?xml version="1.0" encoding="UTF-8"?>
<office:document %s>
<office:automatic-styles>
<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="4cm"/></style:style>
<style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="1.2cm"/></style:style>
<style:style style:name="co3" style:family="table-column"><style:table-column-properties fo:break-before="page" style:column-width="2.5cm"/></style:style>
<style:style style:name="co4" style:family="table-column"><style:table-column-properties style:column-width="2.258cm"/></style:style>
<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.452cm" fo:break-before="auto"/></style:style>
<style:style style:name="ro2" style:family="table-row"><style:table-row-properties style:row-height="0.452cm" fo:break-before="page"/></style:style>
<style:style style:name="ta1" style:family="table" style:master-page-name="Layout"><style:table-properties table:display="true"/></style:style>
<style:style style:name="ta2" style:family="table" style:master-page-name="Default"><style:table-properties table:display="true"/></style:style>
<style:style style:name="ta3" style:family="table" style:master-page-name="Default"><style:table-properties table:display="false"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape" fo:margin-top="2cm" fo:margin-bottom="2.5cm" fo:margin-left="1.5cm" fo:margin-right="1cm" style:scale-to="80%%"/>
<style:header-style><style:header-footer-properties fo:min-height="0.6cm" fo:margin-bottom="0.25cm"/></style:header-style>
<style:footer-style><style:header-footer-properties fo:min-height="0.6cm" fo:margin-top="0.25cm"/></style:footer-style></style:page-layout>
<style:page-layout style:name="pm2"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait"/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
<style:master-page style:name="Default" style:page-layout-name="pm2"/>
<style:master-page style:name="Layout" style:page-layout-name="pm1"><style:header><text:p>Quarterly report</text:p></style:header><style:footer><text:p>Confidential</text:p></style:footer></style:master-page>
</office:master-styles>
<office:body><office:spreadsheet>
<table:table table:name="Layout" table:style-name="ta1">
<table:table-column table:style-name="co1"/><table:table-column table:style-name="co2" table:visibility="collapse"/>
<table:table-column table:style-name="co3"/><table:table-column table:style-name="co4"/>
%s</table:table>
<table:table table:name="Plain" table:style-name="ta2"><table:table-column table:number-columns-repeated="6"/>%s</table:table>
<table:table table:name="Hidden" table:style-name="ta3"><table:table-column/><table:table-row>%s</table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
''' % (NS, ''.join(layout_rows), plain_rows, cell(1))


def make_xlwt(path):
    import xlwt
    book = xlwt.Workbook()
    a = book.add_sheet('Widths')
    for r in range(8):
        for c in range(6):
            if not (1 <= r <= 2 and 1 <= c <= 2) and not (r == 5 and c <= 3):
                a.write(r, c, r * 10 + c)
    a.col(0).width = 6000
    a.col(2).width = 1200
    a.col(3).hidden = True
    a.merge(1, 2, 1, 2)
    a.merge(5, 5, 0, 3)
    a.horz_page_breaks = [(4, 0, 255), (6, 0, 255)]
    a.vert_page_breaks = [(3, 0, 65535)]
    b = book.add_sheet('Frozen')
    b.write(0, 0, 1)
    b.panes_frozen = True
    b.horz_split_pos = 2
    b.vert_split_pos = 1
    b.normal_magn = 150
    c = book.add_sheet('Split')
    c.write(0, 0, 1)
    c.panes_frozen = False
    c.horz_split_pos = 3
    c.vert_split_pos = 2
    c.horz_split_first_visible = 3
    c.vert_split_first_visible = 2
    c.normal_magn = 80
    d = book.add_sheet('Hidden')
    d.write(0, 0, 1)
    d.visibility = 1
    book.save(path)


def make_protected(path):
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Locked'
    sheet['A1'] = 1
    sheet.protection.sheet = True
    sheet.protection.password = 'secret'
    book.save(path)


def main():
    work = tempfile.mkdtemp(prefix='zv-settings-fixtures-')
    try:
        src = os.path.join(HERE, 'settings.fods')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(fods())
        made = zvtools.convert(src, 'xls:MS Excel 97', os.path.join(work, 'out'))
        shutil.copyfile(made, os.path.join(HERE, 'settings.xls'))
        xlwt_file = os.path.join(HERE, 'settings_xlwt.xls')
        make_xlwt(xlwt_file)
        made = zvtools.convert(xlwt_file, 'xls:MS Excel 97', os.path.join(work, 'out2'))
        shutil.copyfile(made, os.path.join(HERE, 'views.xls'))
        xlsx = os.path.join(HERE, 'protected.xlsx')
        make_protected(xlsx)
        made = zvtools.convert(xlsx, 'xls:MS Excel 97', os.path.join(work, 'out3'))
        shutil.copyfile(made, os.path.join(HERE, 'protected.xls'))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
