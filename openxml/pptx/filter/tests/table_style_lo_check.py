#!/usr/bin/python3
"""Compares the cell fills that `zelvane pptx-table-style` resolves for the predefined table styles with
LibreOffice's, table by table.

usage: table_style_lo_check.py ZELVANE PREDEFINED.xml TABLES.pptx OUTDIR

TABLES.pptx (data/tables-predefined.pptx, from make_table_decks.py) has after its first three slides one
slide per predefined style, each with a 4 x 3 table (first row, row bands, last column) naming the
style's GUID, and no table-styles part. LibreOffice converts it to a flat presentation through the
project's runner; when it applied no predefined style (every cell without fill), the same deck with the
predefined part added as ppt/tableStyles.xml is converted and compared instead. Four cells per table:
0,0 (first row), 1,0 (first row band), 2,0 (second band, then the whole table), 1,2 (last column).
Fills agree when both are none or both colours are within 2 per channel. Every difference is given a
reason or counted as unexplained:
  alpha       our fill is transparent (#AA below FF); LibreOffice stores an opaque colour of its own
  tblBg       our cell has no fill (or noFill); LibreOffice paints the table background (tblBg) in it
  column      a last-column cell whose part has no fill: ours takes the row band's fill (field by field,
              the bands apply to the first and last columns by parity), LibreOffice skips the bands there
Prints one line per cell and a summary; exit status 1 when a difference is unexplained."""
import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

from lxml import etree  # noqa: E402

FIRST_TABLE_PAGE = 3
CELLS = [(0, 0), (1, 0), (2, 0), (1, 2)]
NS = {'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0',
      'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
      'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
      'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
      'loext': 'urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0'}


def q(prefix, name):
    return '{%s}%s' % (NS[prefix], name)


def lo_fills(fodp):
    """Per table (in page order after the first three pages), the fills of its cells by (row, column):
    None for no fill, else #RRGGBB."""
    root = etree.parse(fodp).getroot()
    fills = {}
    for s in root.iter(q('style', 'style')):
        if s.get(q('style', 'family')) != 'table-cell':
            continue
        g = s.find('loext:graphic-properties', NS)
        if g is None:
            g = s.find('style:graphic-properties', NS)
        kind = g.get(q('draw', 'fill')) if g is not None else None
        fills[s.get(q('style', 'name'))] = (g.get(q('draw', 'fill-color')).upper() if kind == 'solid' else None)
    tables = []
    for page in list(root.iter(q('draw', 'page')))[FIRST_TABLE_PAGE:]:
        table = page.find('.//table:table', NS)
        cells = {}
        for r, row in enumerate(table.findall('table:table-row', NS)):
            default = row.get(q('table', 'default-cell-style-name'))
            for c, cell in enumerate(row.findall('table:table-cell', NS)):
                cells[(r, c)] = fills.get(cell.get(q('table', 'style-name')) or default)
        tables.append(cells)
    return tables


def ours(zelvane, deck, guids):
    """Per GUID, the fills `zelvane pptx-table-style` resolves by (row, column): every GUID in one run, over
    one reading of the deck."""
    out = subprocess.run([zelvane, 'pptx-table-style', deck, ','.join(guids), '4', '3', '--first-row',
                          '--band-row', '--last-col'], capture_output=True, text=True, check=True).stdout
    tables = {}
    cells = None
    for line in out.splitlines():
        if line.startswith('# '):
            cells = tables.setdefault(line[2:], {})
            continue
        m = re.match(r'(\d+),(\d+) fill=(\S+)', line)
        if m and cells is not None:
            cells[(int(m.group(1)), int(m.group(2)))] = m.group(3)
    if len(guids) == 1 and not tables:  # one GUID: no heading line
        return {guids[0]: {(int(m.group(1)), int(m.group(2))): m.group(3)
                           for m in re.finditer(r'(?m)^(\d+),(\d+) fill=(\S+)', out)}}
    return tables


def with_part(deck, part, out):
    rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/tableStyles'
    ctype = 'application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml'
    with zipfile.ZipFile(deck) as zin, zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == 'ppt/_rels/presentation.xml.rels':
                data = data.replace(b'</Relationships>', ('<Relationship Id="rIdTs" Type="%s" '
                                                          'Target="tableStyles.xml"/></Relationships>' % rel).encode())
            elif item.filename == '[Content_Types].xml':
                data = data.replace(b'</Types>', ('<Override PartName="/ppt/tableStyles.xml" ContentType="%s"/>'
                                                  '</Types>' % ctype).encode())
            zout.writestr(item, data)
        zout.writestr('ppt/tableStyles.xml', part)


def close(a, b):
    return all(abs(int(a[i:i + 2], 16) - int(b[i:i + 2], 16)) <= 2 for i in (1, 3, 5))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    zelvane, predefined, deck, outdir = sys.argv[1:]
    with open(predefined, 'rb') as f:
        part = f.read()
    styles = re.findall(rb'<a:tblStyle styleId="([^"]+)" styleName="([^"]+)"(.*?)</a:tblStyle>', part, re.S)
    plain = lo_fills(zvtools.convert(deck, 'fodp', os.path.join(outdir, 'plain')))
    applied = any(f for t in plain for f in t.values())
    print('predefined styles applied by LibreOffice without a part: %s' % ('yes' if applied else 'no'))
    compared = deck
    tables = plain
    if not applied:
        compared = os.path.join(outdir, 'tables-with-part.pptx')
        with_part(deck, part, compared)
        tables = lo_fills(zvtools.convert(compared, 'fodp', os.path.join(outdir, 'part')))
    if len(tables) != len(styles):
        sys.exit('expected %d tables, LibreOffice wrote %d' % (len(styles), len(tables)))
    counts = {'agree': 0, 'alpha': 0, 'tblBg': 0, 'column': 0, 'unexplained': 0}
    resolved = ours(zelvane, compared, [guid.decode() for guid, _, _ in styles])
    for (guid, name, body), lo in zip(styles, tables):
        mine = resolved[guid.decode()]
        last = re.search(rb'<a:lastCol>(.*?)</a:lastCol>', body, re.S)
        unfilled_column = last is not None and b'<a:fill>' not in last.group(1) and b'<a:fillRef' not in last.group(1)
        for cell in CELLS:
            a, b = mine[cell], lo[cell]
            if a in ('-', 'none') and b is None:
                verdict = 'agree'
            elif a.startswith('#') and b is not None and a[1:3] == 'FF' and close('#' + a[3:], b):
                verdict = 'agree'
            elif cell == (1, 2) and unfilled_column:
                verdict = 'column'
            elif a.startswith('#') and a[1:3] != 'FF' and b is not None:
                verdict = 'alpha'
            elif a in ('-', 'none') and b is not None and b'<a:tblBg>' in body:
                verdict = 'tblBg'
            else:
                verdict = 'unexplained'
            counts[verdict] += 1
            print('%s %d,%d ours=%s libreoffice=%s %s' % (name.decode(), cell[0], cell[1], a, b or 'none', verdict))
    print(' '.join('%s=%d' % kv for kv in counts.items()))
    return 1 if counts['unexplained'] else 0


if __name__ == '__main__':
    sys.exit(main())
