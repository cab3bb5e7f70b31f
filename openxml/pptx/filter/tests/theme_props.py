#!/usr/bin/python3
"""Prints the themes of a .pptx package as `zelvane pptx-model FILE --themes` does, read with python3-lxml.

usage: theme_props.py FILE.pptx
       theme_props.py FILE.pptx --slot master|layout|slide|notes N VAL [KIND N VAL ...]

Each theme part that the presentation part, a slide master or a notes master names (first theme
relationship; notes masters of the presentation's list, then those only notes name, in slide order), in
part-name order: its owners, the colour scheme as #AARRGGBB (sRGB and system colours; system colours by
their lastClr, else the model's table of them), the font scheme, the format scheme (fills and lines as
dml_text.py writes them), the object defaults and the extra colour schemes. A theme part whose document
element is not a:theme lists the default theme; one missing from the package is not listed (a warning line
follows).

With --slot it prints what `zelvane pptx-color XML --theme FILE --KIND N` prints on its second line for
the scheme colour VAL: "slot SLOT theme COLOUR #AARRGGBB", the slot that the page's colour map (its own
clrMapOvr override, else its layout's, else its master's clrMap; notes: their own, else their notes
master's) gives, and the colour of that slot in the master's theme. N is 1-based; a layout is M.N. Further
KIND N VAL triples print one line each, in turn, from the one reading of the package."""
import posixpath
import sys
import zipfile

from lxml import etree

import dml_text
import shape_props

A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
P = '{http://schemas.openxmlformats.org/presentationml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
SYSTEM = {
    'activeCaption': 0x0A246A, '3dDkShadow': 0xD4D0C8, 'appWorkspace': 0x808080, 'windowText': 0x000000,
    'gradientActiveCaption': 0xD4D0C8, 'highlightText': 0x0A246A, 'inactiveCaption': 0x808080,
    '3dLight': 0xD4D0C8, 'infoBk': 0xFFFFE1, 'menu': 0xD4D0C8, 'window': 0xFFFFE1, 'grayText': 0xD4D0C8,
    'btnText': 0x000000, 'inactiveCaptionText': 0xD4D0C8, 'captionText': 0xFFFFE1, 'btnHighlight': 0xD4D0C8,
    'background': 0x3A6EA5, 'inactiveBorder': 0xD4D0C8, 'windowFrame': 0xD4D0C8, 'btnFace': 0xD4D0C8,
    'activeBorder': 0xD4D0C8, 'infoText': 0x000000, 'scrollBar': 0xC0C0C0, 'hotLight': 0xD4D0C8,
    'menuText': 0x000000, 'highlight': 0x0A246A, 'menuHighlight': 0xD4D0C8, 'gradientInactiveCaption': 0xD4D0C8,
    'btnShadow': 0xD4D0C8, 'menuBar': 0xD4D0C8}
SLOTS = ['dk1', 'lt1', 'dk2', 'lt2', 'accent1', 'accent2', 'accent3', 'accent4', 'accent5', 'accent6', 'hlink',
         'folHlink']
MAP_SLOTS = {'lt1': 'lt1', 'lt2': 'lt2', 'dk1': 'dk1', 'dk2': 'dk2', 'accent1': 'accent1', 'accent2': 'accent2',
             'accent3': 'accent3', 'accent4': 'accent4', 'accent5': 'accent5', 'accent6': 'accent6',
             'hlink': 'hlink', 'folHlink': 'folHlink'}
MAP_ORDER = ['bg1', 'tx1', 'bg2', 'tx2', 'accent1', 'accent2', 'accent3', 'accent4', 'accent5', 'accent6', 'hlink',
             'folHlink']
CHARSETS = {0: 0, 1: 1, 2: 2, 77: 3, 128: 6, 129: 7, 130: 8, 134: 9, 136: 10, 161: 11, 162: 12, 163: 13, 177: 14,
            178: 15, 186: 16, 204: 17, 222: 18, 238: 19, 255: 21}
COLOURS = ('scrgbClr', 'srgbClr', 'hslClr', 'sysClr', 'schemeClr', 'prstClr')


def local(el):
    return etree.QName(el).localname


def rels(z, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, '_rels', name + '.rels')
    out = []
    if path not in z.namelist():
        return out
    for r in etree.fromstring(z.read(path)):
        target = r.get('Target')
        if r.get('TargetMode') == 'External':
            continue
        if target.startswith('/'):
            full = target[1:]
        else:
            full = posixpath.normpath(posixpath.join(folder, target))
        out.append((r.get('Id'), r.get('Type'), full))
    return out


def first(rel_list, kind):
    for _, t, target in rel_list:
        if t == REL + kind:
            return target
    return None


def by_id(rel_list, rid):
    for i, _, target in rel_list:
        if i == rid:
            return target
    return None


def colour_child(el):
    found = [c for c in el if local(c) in COLOURS]
    return found[0] if found else None


def describe(c):
    kind = local(c)
    if kind == 'sysClr':
        text = 'sysClr %s lastClr %s' % (c.get('val'), c.get('lastClr', '000000').upper())
    elif kind == 'srgbClr':
        text = 'srgbClr ' + c.get('val').upper()
    else:
        text = kind + ' ' + c.get('val')
    for t in c:
        text += ' ' + local(t) + (' ' + t.get('val') if t.get('val') is not None else '')
    return text


def argb(el):
    c = colour_child(el) if el is not None else None
    if c is None:
        return 'none'
    kind = local(c)
    if kind == 'srgbClr':
        return '#FF' + c.get('val').upper()
    if kind == 'sysClr':
        if c.get('lastClr') is not None:
            return '#FF' + c.get('lastClr').upper()
        return '#FF%06X' % SYSTEM[c.get('val')]
    if kind == 'schemeClr':
        return 'scheme'
    raise SystemExit('theme_props.py: colour kind %s not handled' % kind)


def scheme_colours(cs):
    if cs is None:
        return 'name=""' + ''.join(' %s=none' % s for s in SLOTS)
    return 'name="%s"' % cs.get('name', '') + ''.join(' %s=%s' % (s, argb(cs.find(A + s))) for s in SLOTS)


def font(role, f):
    if f is None:
        return ' %s="" charset=0 pitchFamily=0 panose=-' % role
    cs = f.get('charset')
    charset = 0
    if cs is not None:
        b = int(cs) & 0xFF
        charset = CHARSETS.get(b, b << 8)
    panose = f.get('panose')
    return ' %s="%s" charset=%d pitchFamily=%s panose=%s' % (
        role, f.get('typeface', ''), charset, f.get('pitchFamily', '0'), panose[:8].upper() if panose else '-')


def fill(el):
    return dml_text.fill(el)


def line(ln):
    return dml_text.line(ln)


def colour_map(m):
    if m is None:
        return 'none'
    return ','.join(MAP_SLOTS[m.get(a)] for a in MAP_ORDER)


def default_shape(d):
    """An object default's shape properties, style, fill and line, as pptx-model --shapes writes a shape's."""
    props = d.find(A + 'spPr')
    xfrms = props.findall(A + 'xfrm')
    text = ' ' + shape_props.xfrm_text(xfrms[-1] if xfrms else None, False)
    text += ' bw=%d geom %s' % (shape_props.BW.get(props.get('bwMode'), 10), dml_text.geometry(props))
    style = d.find(A + 'style')
    if style is None:
        text += ' style -'
    else:
        refs = dict((etree.QName(r).localname, r.get('idx')) for r in style)
        text += ' style ln=%s fill=%s font=%s' % (refs['lnRef'], refs['fillRef'], refs['fontRef'])
    lns = props.findall(A + 'ln')
    return text + ' fill %s line %s' % (dml_text.first_fill(props), dml_text.line(lns[-1] if lns else None))


def theme_lines(root):
    out = []
    if root is None or root.tag != A + 'theme':
        root = etree.Element(A + 'theme')
    elements = root.find(A + 'themeElements')
    cs = elements.find(A + 'clrScheme') if elements is not None else None
    fs = elements.find(A + 'fontScheme') if elements is not None else None
    fm = elements.find(A + 'fmtScheme') if elements is not None else None
    out.append('colors ' + scheme_colours(cs))
    out.append('fonts name="%s"' % (fs.get('name', '') if fs is not None else ''))
    for role in ('major', 'minor'):
        coll = fs.find(A + role + 'Font') if fs is not None else None
        get = (lambda n: coll.find(A + n)) if coll is not None else (lambda n: None)
        out.append(role + font('latin', get('latin')) + font('ea', get('ea')) + font('cs', get('cs')))
        if coll is not None:
            for f in coll.findall(A + 'font'):
                out.append('supplemental %s %s "%s"' % (role, f.get('script'), f.get('typeface')))
    if fm is None:
        out.append('fmtScheme none')
    else:
        out.append('fmtScheme name="%s"' % fm.get('name', ''))
        for n, f in enumerate(fm.find(A + 'fillStyleLst'), 1):
            out.append('fill %d %s' % (n, fill(f)))
        for n, ln in enumerate(fm.find(A + 'lnStyleLst').findall(A + 'ln'), 1):
            out.append('line %d %s' % (n, line(ln)))
        for n, f in enumerate(fm.find(A + 'bgFillStyleLst'), 1):
            out.append('bgFill %d %s' % (n, fill(f)))
    od = root.find(A + 'objectDefaults')
    if od is None:
        out.append('objectDefaults none')
    else:
        out.append('objectDefaults spDef=%d lnDef=%d txDef=%d' % tuple(
            int(od.find(A + n) is not None) for n in ('spDef', 'lnDef', 'txDef')))
        for n in ('spDef', 'lnDef', 'txDef'):
            d = od.find(A + n)
            if d is not None:
                out.append(n + default_shape(d))
    extra = root.find(A + 'extraClrSchemeLst')
    if extra is not None:
        for e in extra.findall(A + 'extraClrScheme'):
            out.append('extraClrScheme clrMap=%s %s' % (colour_map(e.find(A + 'clrMap')),
                                                        scheme_colours(e.find(A + 'clrScheme'))))
    return root.get('name', ''), out


DIRECT = ('lt1', 'lt2', 'dk1', 'dk2')


def own_map(root):
    """The colour map a part gives itself: clrMap, or clrMapOvr's overrideClrMapping; else None."""
    m = root.find(P + 'clrMap')
    if m is not None:
        return m
    ovr = root.find(P + 'clrMapOvr')
    if ovr is not None:
        o = ovr.find(A + 'overrideClrMapping')
        if o is not None:
            return o
    return None


def slot_line(z, kind, which, val):
    pres_part = None
    for r in etree.fromstring(z.read('_rels/.rels')):
        if r.get('Type') == REL + 'officeDocument':
            pres_part = r.get('Target').lstrip('/')
    pres_rels = rels(z, pres_part)
    pres = etree.fromstring(z.read(pres_part))
    masters = [by_id(pres_rels, m.get(R + 'id')) for m in pres.find(P + 'sldMasterIdLst')]
    slides = [by_id(pres_rels, s.get(R + 'id')) for s in pres.find(P + 'sldIdLst')]
    chain = []
    if kind == 'master':
        chain = [masters[int(which) - 1]]
    elif kind == 'layout':
        m, n = (int(x) for x in which.split('.'))
        master = masters[m - 1]
        mrels = rels(z, master)
        lid = etree.fromstring(z.read(master)).find(P + 'sldLayoutIdLst')[n - 1].get(R + 'id')
        chain = [by_id(mrels, lid), master]
    elif kind == 'slide':
        slide = slides[int(which) - 1]
        layout = first(rels(z, slide), 'slideLayout')
        chain = [slide, layout, first(rels(z, layout), 'slideMaster')]
    else:
        notes = first(rels(z, slides[int(which) - 1]), 'notesSlide')
        chain = [notes, first(rels(z, notes), 'notesMaster')]
    mapping = None
    for part in chain:
        mapping = own_map(etree.fromstring(z.read(part)))
        if mapping is not None:
            break
    slot = 'lt1' if val == 'phClr' else val if val in DIRECT else mapping.get(val)
    theme = etree.fromstring(z.read(first(rels(z, chain[-1]), 'theme')))
    colour = theme.find('a:themeElements/a:clrScheme/a:' + slot, {'a': A[1:-1]})
    return 'slot %s theme %s %s' % (slot, describe(colour_child(colour)), argb(colour))


def main():
    z = zipfile.ZipFile(sys.argv[1])
    if len(sys.argv) >= 6 and sys.argv[2] == '--slot':
        triples = sys.argv[3:]
        if len(triples) % 3:
            sys.exit(__doc__)
        for i in range(0, len(triples), 3):
            print(slot_line(z, *triples[i:i + 3]))
        return
    main_part = None
    for r in etree.fromstring(z.read('_rels/.rels')):
        if r.get('Type') == REL + 'officeDocument':
            main_part = r.get('Target').lstrip('/')
            break
    pres_rels = rels(z, main_part)
    pres = etree.fromstring(z.read(main_part))
    owners = [('presentation', first(pres_rels, 'theme'))]
    masters = pres.find(P + 'sldMasterIdLst')
    for m in (masters if masters is not None else []):
        part = by_id(pres_rels, m.get(R + 'id'))
        owners.append(('/' + part, first(rels(z, part), 'theme')))
    notes_masters = []
    nml = pres.find(P + 'notesMasterIdLst')
    for m in (nml if nml is not None else []):
        notes_masters.append(by_id(pres_rels, m.get(R + 'id')))
    slides = pres.find(P + 'sldIdLst')
    for s in (slides if slides is not None else []):
        notes = first(rels(z, by_id(pres_rels, s.get(R + 'id'))), 'notesSlide')
        if notes:
            nm = first(rels(z, notes), 'notesMaster')
            if nm and nm not in notes_masters:
                notes_masters.append(nm)
    for nm in notes_masters:
        owners.append(('/' + nm, first(rels(z, nm), 'theme')))
    themes = {}
    warnings = []
    for owner, part in owners:
        if part is None:
            continue
        if part not in z.namelist():
            if part not in [w[0] for w in warnings]:
                warnings.append((part, 'warning theme /%s is missing: default theme' % part))
            continue
        themes.setdefault(part, []).append(owner)
    for part in sorted(themes):
        try:
            root = etree.fromstring(z.read(part))
        except etree.XMLSyntaxError:
            root = None
        name, lines = theme_lines(root)
        print('theme /%s name="%s" owners=%s' % (part, name, ','.join(themes[part])))
        for text in lines:
            print(text)
    for _, text in warnings:
        print(text)


if __name__ == '__main__':
    main()
