#!/usr/bin/python3
"""Prints the view settings of a .pptx as `zelvane pptx-model FILE --view`
does, read here with python3-lxml straight from the package.

usage: view_props.py FILE.pptx

The presentation part is the target of the package's officeDocument
relationship, the view part the target of its viewProps relationship. Every
field starts at the model's default and takes what the part says; lastView
is given in the model's numbering and the bar states as 0 minimized, 1
restored, 2 maximized. Guides, the outline's slide list and extensions are
not read. A grid spacing inside a markup-compatibility block is read from
its fallback. A package without the part prints the defaults.
"""
import posixpath
import sys
import zipfile

from lxml import etree

P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006'
REL = 'http://schemas.openxmlformats.org/package/2006/relationships'
REL_TYPE = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'

VIEW_TYPES = {'sldView': 0, 'handoutView': 1, 'sldThumbnailView': 2, 'notesMasterView': 3,
              'outlineView': 4, 'sldSorterView': 5, 'notesView': 6, 'sldMasterView': 7}
BAR_STATES = {'minimized': 0, 'restored': 1, 'maximized': 2}


def flag(element, name, default):
    value = element.get(name) if element is not None else None
    if value is None:
        return '1' if default else '0'
    return '1' if value in ('1', 'true') else '0'


def target(package, rels_part, kind, source):
    try:
        rels = etree.fromstring(package.read(rels_part))
    except KeyError:
        return None
    for r in rels.findall('{%s}Relationship' % REL):
        if r.get('Type') == REL_TYPE + kind and r.get('TargetMode', 'Internal') == 'Internal':
            t = r.get('Target')
            if t.startswith('/'):
                return t[1:]
            return posixpath.normpath(posixpath.join(posixpath.dirname(source), t))
    return None


def common(view):
    c = view.find('{%s}cViewPr' % P) if view is not None else None
    varscale = flag(c, 'varScale', False)
    origin = scale = None
    if c is not None:
        origin = c.find('{%s}origin' % P)
        scale = c.find('{%s}scale' % P)
    ox = origin.get('x') if origin is not None else '0'
    oy = origin.get('y') if origin is not None else '0'
    ratio = []
    for name in ('sx', 'sy'):
        r = scale.find('{%s}%s' % (A, name)) if scale is not None else None
        ratio.append('%s/%s' % (r.get('n'), r.get('d')) if r is not None else '0/0')
    return ' varScale=%s origin=%s,%s scale=%s,%s' % (varscale, ox, oy, ratio[0], ratio[1])


def common_slide(view):
    c = view.find('{%s}cSldViewPr' % P) if view is not None else None
    return common(c) + ' snapToGrid=%s snapToObjects=%s showGuides=%s' % (
        flag(c, 'snapToGrid', True), flag(c, 'snapToObjects', False), flag(c, 'showGuides', False))


def portion(normal, name):
    p = normal.find('{%s}%s' % (P, name)) if normal is not None else None
    if p is None:
        return '0,1'
    return '%s,%s' % (p.get('sz'), flag(p, 'autoAdjust', True))


def main():
    package = zipfile.ZipFile(sys.argv[1])
    main_part = target(package, '_rels/.rels', 'officeDocument', '')
    root = None
    if main_part:
        rels = posixpath.join(posixpath.dirname(main_part), '_rels', posixpath.basename(main_part) + '.rels')
        view_part = target(package, rels, 'viewProps', main_part)
        if view_part:
            root = etree.fromstring(package.read(view_part))
    child = (lambda name: root.find('{%s}%s' % (P, name))) if root is not None else (lambda name: None)
    grid = child('gridSpacing')
    if grid is None and root is not None:
        grid = root.find('{%s}AlternateContent/{%s}Fallback/{%s}gridSpacing' % (MC, MC, P))
    last = VIEW_TYPES[root.get('lastView', 'sldView')] if root is not None else 0
    out = ['view lastView=%d showComments=%s gridSpacing=%s,%s' % (
        last, flag(root, 'showComments', True),
        grid.get('cx') if grid is not None else '0', grid.get('cy') if grid is not None else '0')]
    normal = child('normalViewPr')
    bar = lambda name: BAR_STATES[normal.get(name, 'restored')] if normal is not None else 1
    out.append('normal snapVertSplitter=%s horzBarState=%d vertBarState=%d preferSingleView=%s '
               'showOutlineIcons=%s restoredLeft=%s restoredTop=%s' % (
                   flag(normal, 'snapVertSplitter', False), bar('horzBarState'), bar('vertBarState'),
                   flag(normal, 'preferSingleView', False), flag(normal, 'showOutlineIcons', True),
                   portion(normal, 'restoredLeft'), portion(normal, 'restoredTop')))
    out.append('slide' + common_slide(child('slideViewPr')))
    out.append('notes' + common_slide(child('notesViewPr')))
    out.append('notesText' + common(child('notesTextViewPr')))
    out.append('outline' + common(child('outlineViewPr')))
    sorter = child('sorterViewPr')
    out.append('sorter' + common(sorter) + ' showFormatting=%s' % flag(sorter, 'showFormatting', True))
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
