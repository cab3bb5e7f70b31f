#!/usr/bin/python3
"""Fixtures of the table conversion tests.

  make_table_decks.py fodp OUT.fodp [--no-text]
      writes the flat presentation tables.fodp (white pages; LibreOffice
      lays it out 16:9), one table per slide:
        1   a plain 3 x 3 table, thin black borders, a short text per cell
        2   merged cells both ways in a 4 x 4 table: two columns merged in
            the first row, two rows in the first column, a 2 x 2 block at
            the bottom right
        3   cell fills and borders: a fill per cell, borders of three
            widths and colours
        4   the table of slide 1 with a banded style: a dark first row,
            light and white rows in turn
        5   a 3 x 2 table whose middle left cell holds a text longer than
            its row (eight lines)
      With --no-text every cell is empty (for comparing pictures of the
      tables alone, whatever fonts each side has); the rows of slide 5 are
      then as the file gives them.
  make_table_decks.py lines OUT.fodp
      writes lines.fodp: one slide, a 2 x 1 table whose cells hold seven
      lines each (line breaks, no wrapping), 14-point Carlito on the left
      and 14-point Liberation Sans on the right, for comparing how far
      apart table lines are drawn.
  make_table_decks.py pptx FODP OUTDIR
      converts the .fodp to .pptx with LibreOffice through the project's
      runner (tools/testsupport/zvtools.py) and prints the path written.
  make_table_decks.py variant NAME DECK.pptx OUT.pptx
      a hand-edited copy of the converted deck (python3-lxml), NAME one of
        short    the first row of slide 1's table one cell short
        span     slide 2's first cell spanning 9 columns and 9 rows
        vmerge   slide 1's first row marked as continuing the row above
        big      slide 1's table replaced by a 20 x 20 table
        group    slide 1's table moved into a group (with a rectangle)
        layout   slide 1's table copied onto the first slide's layout
        style    slide 4's table without cell fills and borders, taking the
                 predefined style {5C22544A-7EE6-4342-B048-85BDC9FD1C3A}
                 with its first row and banded rows
        chart    a chart frame (no chart part) added to slide 1
        plain    slide 1's table without table style and cell borders
                 (texts, margins and fills kept)
        shrunk   slide 5's table with its middle row at the height of the
                 others (LibreOffice writes the height its text needs)

tables.fodp and tables.pptx in data/ are the outputs of the first two
commands."""
import copy
import os
import sys
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
'''

LONG = ('A text longer than its row, which the table grows to hold: it runs over eight lines in this narrow '
        'column, each line of the same size as the others, so the row it stands in grows well past the '
        'height the file gives it.')


NO_TEXT = False


def cell(style, text, columns=1, rows=1):
    if NO_TEXT:
        text = ''
    span = ''
    if columns > 1:
        span += ' table:number-columns-spanned="%d"' % columns
    if rows > 1:
        span += ' table:number-rows-spanned="%d"' % rows
    return ('<table:table-cell table:style-name="%s"%s><text:p>%s</text:p></table:table-cell>'
            % (style, span, text))


def covered():
    return '<table:covered-table-cell/>'


def table(x, y, widths, rows):
    """A table frame at (x, y) cm; widths in cm; rows: (height cm, cells)."""
    out = ['<draw:frame draw:style-name="grTable" svg:x="%scm" svg:y="%scm" svg:width="%scm" svg:height="%scm">'
           % (x, y, sum(widths), sum(h for h, _ in rows)), '<table:table>']
    for w in widths:
        out.append('<table:table-column table:style-name="co%s"/>' % str(w).replace('.', '_'))
    for h, cells in rows:
        out.append('<table:table-row table:style-name="ro%s">%s</table:table-row>'
                   % (str(h).replace('.', '_'), ''.join(cells)))
    out.append('</table:table></draw:frame>\n')
    return '\n'.join(out)


def page(n, content):
    return ('<draw:page draw:name="page%d" draw:style-name="dpWhite" draw:master-page-name="Default" '
            'presentation:presentation-page-layout-name="AL%dT19">\n%s</draw:page>\n' % (n, n, content))


def document():
    auto = ['<office:automatic-styles>',
            '<style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" '
            'fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="25.4cm" '
            'fo:page-height="19.05cm" style:print-orientation="landscape"/></style:page-layout>',
            '<style:style style:name="Mdp1" style:family="drawing-page"><style:drawing-page-properties '
            'draw:fill="solid" draw:fill-color="#FFFFFF" draw:background-size="full"/></style:style>',
            '<style:style style:name="dpWhite" style:family="drawing-page"><style:drawing-page-properties '
            'draw:background-size="full" presentation:background-visible="true" '
            'presentation:background-objects-visible="true"/></style:style>',
            '<style:style style:name="grTable" style:family="graphic"><style:graphic-properties '
            'draw:fill="none" draw:stroke="none"/></style:style>']
    widths = set()
    heights = set()

    def ce(name, fill, border):
        props = 'draw:fill="solid" draw:fill-color="%s"' % fill if fill else 'draw:fill="none"'
        auto.append('<style:style style:name="%s" style:family="table-cell"><style:graphic-properties %s/>'
                    '<style:paragraph-properties fo:border="%s" fo:padding="0.13cm"/>'
                    '<style:text-properties fo:font-size="14pt" fo:color="#000000"/></style:style>'
                    % (name, props, border))

    thin = '0.03cm solid #000000'
    ce('cePlain', None, thin)
    ce('ceBlue', '#9DC3E6', thin)
    ce('ceGold', '#FFC000', thin)
    ce('ceGreen', '#A9D18E', '0.1cm solid #385723')
    ce('ceRed', '#F4B183', '0.05cm solid #C00000')
    ce('ceGrey', '#D9D9D9', thin)
    ce('ceHead', '#1F4E79', '0.03cm solid #FFFFFF')
    ce('ceBand', '#DEEBF7', '0.03cm solid #FFFFFF')
    ce('ceWhite', '#FFFFFF', '0.03cm solid #FFFFFF')

    pages = []
    plain = [(1.5, [cell('cePlain', 'R%dC%d' % (r + 1, c + 1)) for c in range(3)]) for r in range(3)]
    pages.append(table(3, 3, [6, 5, 4], plain))
    merged = [
        (1.5, [cell('ceBlue', 'Across two', 2), covered(), cell('cePlain', 'C3'), cell('cePlain', 'C4')]),
        (1.5, [cell('ceGold', 'Down two', 1, 2), cell('cePlain', 'B2'), cell('cePlain', 'C2'),
               cell('cePlain', 'D2')]),
        (1.5, [covered(), cell('cePlain', 'B3'), cell('ceGreen', 'Block', 2, 2), covered()]),
        (1.5, [cell('cePlain', 'A4'), cell('cePlain', 'B4'), covered(), covered()])]
    pages.append(table(2, 3, [5, 5, 5, 5], merged))
    fills = [(2, [cell('ceBlue', 'Blue'), cell('ceGold', 'Gold'), cell('ceGreen', 'Green')]),
             (2, [cell('ceRed', 'Red'), cell('ceGrey', 'Grey'), cell('ceBlue', 'Blue')])]
    pages.append(table(3, 4, [6, 6, 6], fills))
    banded = [(1.5, [cell('ceHead', 'Head %d' % (c + 1)) for c in range(3)])]
    for r in range(4):
        banded.append((1.5, [cell('ceBand' if r % 2 == 0 else 'ceWhite', 'R%dC%d' % (r + 1, c + 1))
                             for c in range(3)]))
    pages.append(table(3, 3, [6, 5, 4], banded))
    grown = [(1.5, [cell('cePlain', 'Top'), cell('cePlain', 'Top right')]),
             (1.5, [cell('ceBlue', LONG), cell('cePlain', 'Short')]),
             (1.5, [cell('cePlain', 'Bottom'), cell('cePlain', 'Bottom right')])]
    pages.append(table(3, 2, [7, 7], grown))

    for content in pages:
        for part in content.split('table:style-name="'):
            name = part.split('"', 1)[0]
            if name.startswith('co'):
                widths.add(name)
            elif name.startswith('ro'):
                heights.add(name)
    for name in sorted(widths):
        auto.append('<style:style style:name="%s" style:family="table-column"><style:table-column-properties '
                    'style:column-width="%scm"/></style:style>' % (name, name[2:].replace('_', '.')))
    for name in sorted(heights):
        auto.append('<style:style style:name="%s" style:family="table-row"><style:table-row-properties '
                    'style:row-height="%scm"/></style:style>' % (name, name[2:].replace('_', '.')))
    auto.append('</office:automatic-styles>')

    return (HEAD + '\n'.join(auto) + '\n<office:master-styles><style:master-page '
            'style:name="Default" style:page-layout-name="PM1" draw:style-name="Mdp1"/></office:master-styles>\n'
            '<office:body><office:presentation>\n' + ''.join(page(i + 1, c) for i, c in enumerate(pages)) +
            '</office:presentation></office:body></office:document>\n')


def lines_document():
    full = document()
    head, rest = full.split('<office:automatic-styles>', 1)
    styles = rest.split('</office:automatic-styles>', 1)[0]
    for name, face in (('ceCarlito', 'Carlito'), ('ceSans', 'Liberation Sans')):
        styles += ('<style:style style:name="%s" style:family="table-cell"><style:graphic-properties '
                   'draw:fill="none"/><style:paragraph-properties fo:border="0.03cm solid #000000" '
                   'fo:padding="0cm"/><style:text-properties fo:font-size="14pt" fo:color="#000000" '
                   'style:font-name="%s" fo:font-family="%s"/></style:style>' % (name, face, face))
    text = '<text:line-break/>'.join('Line %d of the cell' % (i + 1) for i in range(7))
    row = [(6, ['<table:table-cell table:style-name="%s"><text:p>%s</text:p></table:table-cell>' % (name, text)
                for name in ('ceCarlito', 'ceSans')])]
    body = table(3, 3, [8, 8], row)
    styles += ('<style:style style:name="co8" style:family="table-column"><style:table-column-properties '
               'style:column-width="8cm"/></style:style><style:style style:name="ro6" style:family="table-row">'
               '<style:table-row-properties style:row-height="6cm"/></style:style>')
    return (head + '<office:automatic-styles>' + styles + '</office:automatic-styles>\n<office:master-styles>'
            '<style:master-page style:name="Default" style:page-layout-name="PM1" draw:style-name="Mdp1"/>'
            '</office:master-styles>\n<office:body><office:presentation>\n' + page(1, body) +
            '</office:presentation></office:body></office:document>\n')


def fodp(path):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(document())


def pptx(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    out = zvtools.convert(os.path.abspath(source), 'pptx', os.path.abspath(outdir))
    print(out)


def q(ns, name):
    return '{%s}%s' % (ns, name)


def edit_part(deck, out, part, change):
    """Copies the deck with part rewritten by change(root) (lxml)."""
    from lxml import etree
    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    parts = {i.filename: data for i, data in members}
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == part:
                root = etree.fromstring(data)
                change(root, parts)
                data = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
            z.writestr(info, data)


def first_table(root):
    return next(root.iter(q(A, 'tbl')))


def frame_of(root):
    return next(root.iter(q(P, 'graphicFrame')))


def variant(name, deck, out):
    from lxml import etree
    slide1 = 'ppt/slides/slide1.xml'

    def short(root, _):
        row = first_table(root).find(q(A, 'tr'))
        row.remove(row.findall(q(A, 'tc'))[-1])

    def span(root, _):
        tc = first_table(root).find(q(A, 'tr')).find(q(A, 'tc'))
        tc.set('gridSpan', '9')
        tc.set('rowSpan', '9')

    def vmerge(root, _):
        for tc in first_table(root).find(q(A, 'tr')).findall(q(A, 'tc')):
            tc.set('vMerge', '1')

    def big(root, _):
        tbl = first_table(root)
        grid = tbl.find(q(A, 'tblGrid'))
        template = tbl.find(q(A, 'tr')).find(q(A, 'tc'))
        for child in list(grid):
            grid.remove(child)
        for tr in tbl.findall(q(A, 'tr')):
            tbl.remove(tr)
        for c in range(20):
            etree.SubElement(grid, q(A, 'gridCol'), w='400000')
        for r in range(20):
            tr = etree.SubElement(tbl, q(A, 'tr'), h='250000')
            for c in range(20):
                tc = copy.deepcopy(template)
                for t in tc.iter(q(A, 't')):
                    t.text = '%d' % (r * 20 + c)
                tr.append(tc)
        xfrm = frame_of(root).find(q(P, 'xfrm'))
        xfrm.find(q(A, 'off')).set('x', '400000')
        xfrm.find(q(A, 'off')).set('y', '200000')
        xfrm.find(q(A, 'ext')).set('cx', '8000000')
        xfrm.find(q(A, 'ext')).set('cy', '5000000')

    def group(root, _):
        frame = frame_of(root)
        tree = frame.getparent()
        xfrm = frame.find(q(P, 'xfrm'))
        x, y = int(xfrm.find(q(A, 'off')).get('x')), int(xfrm.find(q(A, 'off')).get('y'))
        cx, cy = int(xfrm.find(q(A, 'ext')).get('cx')), int(xfrm.find(q(A, 'ext')).get('cy'))
        grp = etree.Element(q(P, 'grpSp'))
        nv = etree.SubElement(grp, q(P, 'nvGrpSpPr'))
        etree.SubElement(nv, q(P, 'cNvPr'), id='90', name='Group')
        etree.SubElement(nv, q(P, 'cNvGrpSpPr'))
        etree.SubElement(nv, q(P, 'nvPr'))
        pr = etree.SubElement(grp, q(P, 'grpSpPr'))
        gx = etree.SubElement(pr, q(A, 'xfrm'))
        # The group shows its children at their own place and size, its
        # rectangle reaching below the table to a rectangle under it.
        etree.SubElement(gx, q(A, 'off'), x=str(x), y=str(y))
        etree.SubElement(gx, q(A, 'ext'), cx=str(cx), cy=str(cy + 1000000))
        etree.SubElement(gx, q(A, 'chOff'), x=str(x), y=str(y))
        etree.SubElement(gx, q(A, 'chExt'), cx=str(cx), cy=str(cy + 1000000))
        index = tree.index(frame)
        tree.remove(frame)
        grp.append(frame)
        sp = etree.fromstring(
            '<p:sp xmlns:p="%s" xmlns:a="%s"><p:nvSpPr><p:cNvPr id="91" name="Under"/><p:cNvSpPr/><p:nvPr/>'
            '</p:nvSpPr><p:spPr><a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="600000"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="70AD47"/></a:solidFill>'
            '</p:spPr></p:sp>' % (P, A, x, y + cy + 400000, cx))
        grp.append(sp)
        tree.insert(index, grp)

    def layout(root, parts):
        slide = etree.fromstring(parts[slide1])
        frame = copy.deepcopy(frame_of(slide))
        frame.find(q(P, 'nvGraphicFramePr')).find(q(P, 'cNvPr')).set('id', '95')
        off = frame.find(q(P, 'xfrm')).find(q(A, 'off'))
        off.set('y', str(int(off.get('y')) + 3000000))
        next(root.iter(q(P, 'spTree'))).append(frame)

    def style(root, _):
        tbl = first_table(root)
        pr = tbl.find(q(A, 'tblPr'))
        if pr is None:
            pr = etree.Element(q(A, 'tblPr'))
            tbl.insert(0, pr)
        for child in list(pr):
            pr.remove(child)
        pr.set('firstRow', '1')
        pr.set('bandRow', '1')
        etree.SubElement(pr, q(A, 'tableStyleId')).text = '{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}'
        for tc in tbl.iter(q(A, 'tc')):
            tcpr = tc.find(q(A, 'tcPr'))
            if tcpr is not None:
                for child in list(tcpr):
                    tcpr.remove(child)
            for rpr in tc.iter(q(A, 'rPr')):
                for child in list(rpr):
                    if child.tag == q(A, 'solidFill'):
                        rpr.remove(child)

    def plain(root, _):
        tbl = first_table(root)
        pr = tbl.find(q(A, 'tblPr'))
        if pr is not None:
            for child in list(pr):
                pr.remove(child)
            for name in list(pr.attrib):
                del pr.attrib[name]
        for tcpr in tbl.iter(q(A, 'tcPr')):
            for child in list(tcpr):
                if child.tag in (q(A, 'lnL'), q(A, 'lnR'), q(A, 'lnT'), q(A, 'lnB'), q(A, 'lnTlToBr'),
                                 q(A, 'lnBlToTr')):
                    tcpr.remove(child)

    def chart(root, _):
        tree = next(root.iter(q(P, 'spTree')))
        tree.append(etree.fromstring(
            '<p:graphicFrame xmlns:p="%s" xmlns:a="%s"><p:nvGraphicFramePr><p:cNvPr id="96" name="Chart"/>'
            '<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="5000000" y="4500000"/>'
            '<a:ext cx="3000000" cy="1500000"/></p:xfrm><a:graphic><a:graphicData '
            'uri="http://schemas.openxmlformats.org/drawingml/2006/chart"/></a:graphic></p:graphicFrame>'
            % (P, A)))

    def shrunk(root, _):
        rows = first_table(root).findall(q(A, 'tr'))
        rows[1].set('h', rows[0].get('h'))
        ext = frame_of(root).find(q(P, 'xfrm')).find(q(A, 'ext'))
        ext.set('cy', str(sum(int(r.get('h')) for r in rows)))

    changes = {'shrunk': ('ppt/slides/slide5.xml', shrunk), 'short': (slide1, short), 'span': ('ppt/slides/slide2.xml', span), 'vmerge': (slide1, vmerge),
               'big': (slide1, big), 'group': (slide1, group), 'style': ('ppt/slides/slide4.xml', style),
               'chart': (slide1, chart), 'plain': (slide1, plain)}
    if name == 'layout':
        with zipfile.ZipFile(deck) as z:
            rels = z.read('ppt/slides/_rels/slide1.xml.rels').decode('utf-8')
        target = rels.split('slideLayouts/')[1].split('"')[0]
        edit_part(deck, out, 'ppt/slideLayouts/' + target, layout)
        return
    part, change = changes[name]
    edit_part(deck, out, part, change)


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == 'fodp' and args[2] == '--no-text':
        global NO_TEXT
        NO_TEXT = True
        fodp(args[1])
    elif len(args) == 2 and args[0] == 'fodp':
        fodp(args[1])
    elif len(args) == 2 and args[0] == 'lines':
        with open(args[1], 'w', encoding='utf-8') as f:
            f.write(lines_document())
    elif len(args) == 3 and args[0] == 'pptx':
        pptx(args[1], args[2])
    elif len(args) == 4 and args[0] == 'variant':
        variant(args[1], args[2], args[3])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
