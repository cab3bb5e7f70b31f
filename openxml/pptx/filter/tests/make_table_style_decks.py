#!/usr/bin/python3
"""Writes copies of a LibreOffice .pptx with a table-styles part added, one per case, into a folder.

usage: make_table_style_decks.py IN.pptx PREDEFINED.xml OUTDIR

IN is a deck without a table-styles part; each copy gains ppt/tableStyles.xml (or another member, as the
case says), its relationship from the presentation part and its content-type override; every other
member is copied unchanged. PREDEFINED.xml is the part that make_predefined_table_styles.py --xml writes.
The cases:

  ts-redefine      Medium Style 2 - Accent 1's GUID redefined with a red whole table, and a new style;
                   def names the redefined GUID (the predefined style is found)
  ts-duplicate     two styles with one new GUID (the first is found)
  ts-def-later     def names the second of two new styles
  ts-lower         a style under the lower-case form of a predefined GUID, def naming it (its own key)
  ts-unknown-def   def names no style (a default without style)
  ts-predefined    the predefined part itself as the deck's table styles (none registered again)
  ts-missing       the relationship names a member the package lacks (an empty list)
  ts-misspelt      the root is tblStyleList (an empty list)
  ts-many          10,000 styles with new GUIDs
  ts-two-colours   a tcTxStyle with two colours                  (refused: 23559)
  ts-no-styleid    a tblStyle without styleId                    (refused: 1003)
  ts-bold-yes      a tcTxStyle with b="yes"                      (refused: 1)
  ts-no-def        a tblStyleLst without def                     (refused: 1003)
"""
import os
import sys
import zipfile

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
REL_TYPE = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/tableStyles'
CONTENT_TYPE = 'application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml'
MEDIUM2 = '{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}'


def part(styles, root='tblStyleLst', default='{00000000-0000-0000-0000-000000000001}'):
    attr = '' if default is None else ' def="%s"' % default
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<a:%s xmlns:a="%s"%s>%s</a:%s>'
            % (root, A, attr, ''.join(styles), root)).encode('utf-8')


def style(guid, name, rgb='00FF00', text='', attrs=None):
    head = '<a:tblStyle%s>' % ''.join(' %s="%s"' % kv for kv in (attrs or [('styleId', guid), ('styleName', name)]))
    return (head + '<a:wholeTbl>%s<a:tcStyle><a:tcBdr/><a:fill><a:solidFill><a:srgbClr val="%s"/></a:solidFill>'
            '</a:fill></a:tcStyle></a:wholeTbl></a:tblStyle>' % (text, rgb))


def guid(n):
    return '{%08X-0000-4000-8000-%012X}' % (n, n)


def cases(predefined):
    g1, g2 = guid(1), guid(2)
    yield 'ts-redefine', part([style(MEDIUM2, 'Mine', 'FF0000'), style(g1, 'New', '0000FF')], default=MEDIUM2)
    yield 'ts-duplicate', part([style(g1, 'First', '0000FF'), style(g1, 'Second', 'FF0000')], default=g1)
    yield 'ts-def-later', part([style(g1, 'One'), style(g2, 'Two', '00FFFF')], default=g2)
    yield 'ts-lower', part([style(MEDIUM2.lower(), 'Lower', 'FF00FF')], default=MEDIUM2.lower())
    yield 'ts-unknown-def', part([style(g1, 'One')], default=g2)
    yield 'ts-predefined', predefined
    yield 'ts-missing', None
    yield 'ts-misspelt', part([style(g1, 'One')], root='tblStyleList')
    yield 'ts-many', part([style(guid(i + 1), 'S%d' % i, '%06X' % i) for i in range(10000)])
    yield 'ts-two-colours', part([style(g1, 'One', text='<a:tcTxStyle><a:schemeClr val="accent1"/>'
                                                      '<a:srgbClr val="FF0000"/></a:tcTxStyle>')])
    yield 'ts-no-styleid', part([style(g1, 'One', attrs=[('styleName', 'One')])])
    yield 'ts-bold-yes', part([style(g1, 'One', text='<a:tcTxStyle b="yes"/>')])
    yield 'ts-no-def', part([style(g1, 'One')], default=None)


def write(src, out, member, body):
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == 'ppt/_rels/presentation.xml.rels':
                data = data.replace(b'</Relationships>', (
                    '<Relationship Id="rIdTs" Type="%s" Target="%s"/></Relationships>'
                    % (REL_TYPE, member)).encode('utf-8'))
            elif item.filename == '[Content_Types].xml':
                data = data.replace(b'</Types>', (
                    '<Override PartName="/ppt/%s" ContentType="%s"/></Types>' % (member, CONTENT_TYPE)).encode('utf-8'))
            zout.writestr(item, data)
        if body is not None:
            zout.writestr('ppt/' + member, body)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, predefined, outdir = sys.argv[1:]
    with open(predefined, 'rb') as f:
        predefined_part = f.read()
    os.makedirs(outdir, exist_ok=True)
    for name, body in cases(predefined_part):
        write(src, os.path.join(outdir, name + '.pptx'), 'tableStyles.xml', body)


if __name__ == '__main__':
    main()
