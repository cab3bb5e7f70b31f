#!/usr/bin/python3
"""Prints the table styles of a .pptx (or of a table-styles part) as `zelvane pptx-model --table-styles`
does, read with python3-lxml alone.

usage: table_style_props.py DECK.pptx | --part PART.xml [--predefined PREDEFINED.xml]

The registry is rebuilt as a load builds it: the predefined styles (PREDEFINED.xml, when given) first,
then the part's styles in document order, the first of a GUID kept. The default is the style the
registry holds under the list's def. Only what the listing shows is read: colours as written (kind,
value, transforms), fills by kind, lines by width, compound type and fill, references by index and
colour. A deck without a tableStyles relationship prints "default none"."""
import posixpath
import sys
import zipfile

from lxml import etree

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
RELS = '{http://schemas.openxmlformats.org/package/2006/relationships}'
PARTS = ['wholeTbl', 'band1H', 'band2H', 'band1V', 'band2V', 'lastCol', 'firstCol', 'lastRow', 'seCell', 'swCell',
         'firstRow', 'neCell', 'nwCell']
SIDES = ['left', 'right', 'top', 'bottom', 'insideH', 'insideV', 'tl2br', 'tr2bl']
COLOURS = ['scrgbClr', 'srgbClr', 'hslClr', 'sysClr', 'schemeClr', 'prstClr']
FILLS = ['noFill', 'solidFill', 'gradFill', 'blipFill', 'pattFill', 'grpFill']


def local(e):
    return etree.QName(e).localname


def kids(e, name=None):
    return [c for c in e if isinstance(c.tag, str) and etree.QName(c).namespace == A
            and (name is None or local(c) == name)]


def colour(parent):
    found = [c for c in kids(parent) if local(c) in COLOURS]
    if not found:
        return '-'
    c = found[0]
    kind = local(c)
    if kind == 'scrgbClr':
        text = 'scrgbClr %d %d %d' % (int(c.get('r')), int(c.get('g')), int(c.get('b')))
    elif kind == 'srgbClr':
        text = 'srgbClr ' + c.get('val').upper()
    elif kind == 'hslClr':
        text = 'hslClr %d %d %d' % (int(c.get('hue')), int(c.get('sat')), int(c.get('lum')))
    elif kind == 'sysClr':
        text = 'sysClr %s lastClr %s' % (c.get('val'), (c.get('lastClr') or '000000').upper())
    else:
        text = '%s %s' % (kind, c.get('val'))
    for t in kids(c):
        text += ' ' + local(t) + ('' if t.get('val') is None else ' %d' % int(t.get('val')))
    return text


def fill_text(parent):
    found = [c for c in kids(parent) if local(c) in FILLS]
    if not found:
        return '-'
    f = found[0]
    return 'solidFill ' + colour(f) if local(f) == 'solidFill' else local(f)


def themeable_fill(parent):
    """The fill of a tcStyle or tblBg: the first fill, or the last fillRef after it."""
    text, have_fill = None, False
    for c in kids(parent):
        if local(c) == 'fill' and not have_fill:
            have_fill, text = True, 'fill ' + fill_text(c)
        elif local(c) == 'fillRef':
            text = 'fillRef %d %s' % (int(c.get('idx')), colour(c))
    return text


CMPD = {'sng': 'sng', 'dbl': 'dbl', 'thickThin': 'thickThin', 'thinThick': 'thinThick', 'tri': 'tri'}


def side_text(side):
    text = None
    for c in kids(side):
        if local(c) == 'ln':
            text = 'ln w=%s cmpd=%s fill=%s' % (c.get('w', '-'), CMPD.get(c.get('cmpd'), '-'), fill_text(c))
        elif local(c) == 'lnRef':
            text = 'lnRef %d %s' % (int(c.get('idx')), colour(c))
    return text


def part_lines(name, part, out):
    head = ' %s ' % name
    texts = kids(part, 'tcTxStyle')
    cells = kids(part, 'tcStyle')
    if texts:
        t = texts[-1]
        font = '-'
        for c in kids(t):
            if local(c) == 'font':
                f = {local(k): k.get('typeface') for k in kids(c)}
                font = 'font latin="%s" ea="%s" cs="%s"' % (f['latin'], f['ea'], f['cs'])
            elif local(c) == 'fontRef':
                font = 'fontRef %s %s' % (c.get('idx'), colour(c))
        out.append(head + 'text b=%s i=%s color=%s font=%s' % (t.get('b', '-'), t.get('i', '-'), colour(t), font))
    if not cells:
        return
    cell = cells[-1]
    fill = themeable_fill(cell)
    if fill:
        out.append(head + fill)
    borders = kids(cell, 'tcBdr')
    if borders:
        seen, lines = set(), {}
        for s in kids(borders[-1]):
            if local(s) in SIDES and local(s) not in seen:
                seen.add(local(s))
                text = side_text(s)
                if text:
                    lines[local(s)] = text
        for s in SIDES:
            if s in lines:
                out.append(head + s + ' ' + lines[s])
        if not lines:
            out.append(head + 'border empty')


def listing(root, registry):
    out = []
    styles = kids(root, 'tblStyle') if local(root) == 'tblStyleLst' else []
    for s in styles:
        registry.setdefault(s.get('styleId'), s)
    default = registry.get(root.get('def')) if local(root) == 'tblStyleLst' else None
    out.append('default ' + ('%s "%s"' % (default.get('styleId'), default.get('styleName')) if default is not None
                             else 'none'))
    for s in styles:
        out.append('style %s "%s" registered=%d' % (s.get('styleId'), s.get('styleName'),
                                                     1 if registry.get(s.get('styleId')) is s else 0))
        bg = kids(s, 'tblBg')
        if bg:
            out.append(' tblBg ' + (themeable_fill(bg[-1]) or 'fill -'))
        for name in PARTS:
            found = kids(s, name)
            if found:
                part_lines(name, found[-1], out)
    return out


def deck_part(path):
    with zipfile.ZipFile(path) as z:
        rels = etree.fromstring(z.read('ppt/_rels/presentation.xml.rels'))
        for r in rels.iter(RELS + 'Relationship'):
            if r.get('Type').endswith('/tableStyles'):
                name = posixpath.normpath(posixpath.join('ppt', r.get('Target')))
                return etree.fromstring(z.read(name)) if name in z.namelist() else None
    return None


def main():
    args = sys.argv[1:]
    registry = {}
    if '--predefined' in args:
        i = args.index('--predefined')
        listing(etree.parse(args[i + 1]).getroot(), registry)
        del args[i:i + 2]
    if len(args) == 2 and args[0] == '--part':
        root = etree.parse(args[1]).getroot()
    elif len(args) == 1:
        root = deck_part(args[0])
    else:
        sys.exit(__doc__)
    if root is None:
        print('default none')
        return
    print('\n'.join(listing(root, registry)))


if __name__ == '__main__':
    main()
