#!/usr/bin/python3
"""Writes a copy of a LibreOffice .pptx whose first three slides animate
their boxes (p:timing as PowerPoint writes it), with python3-lxml.

usage: make_animation_deck.py IN.pptx OUT.pptx

IN is masters-4x3.pptx (one text box on each of its five slides, ids 82 to
86). The copy's boxes, copies of a slide's box placed one below the other
with texts of their own, and their effects in the slide's main sequence:
  slide 1  82 fade in on a click; 90 fly in from the left after the
           previous, 0.5 s later; 91 wipe from the bottom with the previous;
           92 appear on a click
  slide 2  83 (three paragraphs) wipe from the bottom paragraph by
           paragraph, each on a click
  slide 3  84 fade out on a click; 93 spin on a click; 94 fly in from the
           bottom on a click
  slide 4  each on a click: 85 blinds horizontal, 95 checkerboard across,
           96 dissolve in, 97 random bars vertical, 98 box in, 99 peek in
           from the bottom, 100 crawl in from the right, 101 random effects,
           102 fly in from the top left, 103 wipe from the top, 104 circle
           in (the boxes overlap, 0.2 in apart)
Every other member is copied unchanged.
"""
import copy
import os
import sys

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_transition_decks import read_package, write_package  # noqa: E402

P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006'

# class, preset id, subtype, node type, delay (ms), box id, paragraph or None
SLIDES = {
    1: [('entr', 10, 0, 'clickEffect', 0, 82, None), ('entr', 2, 8, 'afterEffect', 500, 90, None),
        ('entr', 22, 4, 'withEffect', 0, 91, None), ('entr', 1, 0, 'clickEffect', 0, 92, None)],
    2: [('entr', 22, 4, 'clickEffect', 0, 83, 0), ('entr', 22, 4, 'clickEffect', 0, 83, 1),
        ('entr', 22, 4, 'clickEffect', 0, 83, 2)],
    3: [('exit', 10, 0, 'clickEffect', 0, 84, None), ('emph', 8, 0, 'clickEffect', 0, 93, None),
        ('entr', 2, 4, 'clickEffect', 0, 94, None)],
    4: [('entr', 3, 10, 'clickEffect', 0, 85, None), ('entr', 5, 10, 'clickEffect', 0, 95, None),
        ('entr', 9, 0, 'clickEffect', 0, 96, None), ('entr', 14, 5, 'clickEffect', 0, 97, None),
        ('entr', 4, 16, 'clickEffect', 0, 98, None), ('entr', 12, 4, 'clickEffect', 0, 99, None),
        ('entr', 7, 2, 'clickEffect', 0, 100, None), ('entr', 24, 0, 'clickEffect', 0, 101, None),
        ('entr', 2, 9, 'clickEffect', 0, 102, None), ('entr', 22, 1, 'clickEffect', 0, 103, None),
        ('entr', 6, 16, 'clickEffect', 0, 104, None)],
}
# The filters of the entrances drawn by one (by preset, from the subtype).
FILTERS = {
    3: lambda s: 'blinds(%s)' % ('horizontal' if s == 10 else 'vertical'),
    4: lambda s: 'box(%s)' % ('in' if s == 16 else 'out'),
    5: lambda s: 'checkerboard(%s)' % ('across' if s == 10 else 'down'),
    6: lambda s: 'circle(%s)' % ('in' if s == 16 else 'out'),
    9: lambda s: 'dissolve',
    12: lambda s: 'slide(fromBottom)',
    14: lambda s: 'randombar(%s)' % ('horizontal' if s == 10 else 'vertical'),
    22: lambda s: 'wipe(%s)' % {1: 'down', 2: 'left', 4: 'up', 8: 'right'}[s],
}
# The boxes each slide gains, copies of its own.
COPIES = {1: [90, 91, 92], 3: [93, 94], 4: list(range(95, 105))}


def el(parent, name, attrs=None, ns=P):
    return etree.SubElement(parent, '{%s}%s' % (ns, name), {k: str(v) for k, v in (attrs or {}).items()})


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def target(parent, spid, para):
    tgt = el(el(parent, 'tgtEl'), 'spTgt', {'spid': spid})
    if para is not None:
        el(el(tgt, 'txEl'), 'pRg', {'st': para, 'end': para})


def behaviour(parent, ids, dur, spid, para, attrs=None):
    cbhvr = el(parent, 'cBhvr', attrs)
    ctn = el(cbhvr, 'cTn', {'id': ids(), 'dur': dur, 'fill': 'hold'})
    if dur == 1:
        el(el(ctn, 'stCondLst'), 'cond', {'delay': 0})
    target(cbhvr, spid, para)
    return cbhvr


def visibility(parent, ids, spid, para, value):
    s = el(parent, 'set')
    names = el(behaviour(s, ids, 1, spid, para), 'attrNameLst')
    el(names, 'attrName').text = 'style.visibility'
    el(el(s, 'to'), 'strVal', {'val': value})


def effect_children(kids, ids, cls, preset, subtype, spid, para):
    if cls == 'entr':
        visibility(kids, ids, spid, para, 'visible')
        if preset == 10:
            e = el(kids, 'animEffect', {'transition': 'in', 'filter': 'fade'})
            behaviour(e, ids, 500, spid, para)
        elif preset in FILTERS:
            e = el(kids, 'animEffect', {'transition': 'in', 'filter': FILTERS[preset](subtype)})
            behaviour(e, ids, 500, spid, para)
        elif preset == 2:
            start = {8: ('0-#ppt_w/2', '#ppt_y'), 4: ('#ppt_x', '1+#ppt_h/2'),
                     9: ('0-#ppt_w/2', '0-#ppt_h/2')}[subtype]
            for attr, begin, end in (('ppt_x', start[0], '#ppt_x'), ('ppt_y', start[1], '#ppt_y')):
                a = el(kids, 'anim', {'calcmode': 'lin', 'valueType': 'num'})
                names = el(behaviour(a, ids, 500, spid, para, {'additive': 'base'}), 'attrNameLst')
                el(names, 'attrName').text = attr
                tav = el(a, 'tavLst')
                el(el(el(tav, 'tav', {'tm': 0}), 'val'), 'strVal', {'val': begin})
                el(el(el(tav, 'tav', {'tm': 100000}), 'val'), 'strVal', {'val': end})
    elif cls == 'exit':
        e = el(kids, 'animEffect', {'transition': 'out', 'filter': 'fade'})
        behaviour(e, ids, 500, spid, para)
        visibility(kids, ids, spid, para, 'hidden')
    else:
        r = el(kids, 'animRot', {'by': 21600000})
        names = el(behaviour(r, ids, 2000, spid, para), 'attrNameLst')
        el(names, 'attrName').text = 'r'


def timing(effects):
    ids = Ids()
    t = etree.Element('{%s}timing' % P, nsmap={'p': P, 'a': A})
    root = el(el(el(t, 'tnLst'), 'par'), 'cTn', {'id': ids(), 'dur': 'indefinite', 'restart': 'never',
                                                'nodeType': 'tmRoot'})
    seq = el(el(root, 'childTnLst'), 'seq', {'concurrent': 1, 'nextAc': 'seek'})
    main = el(seq, 'cTn', {'id': ids(), 'dur': 'indefinite', 'nodeType': 'mainSeq'})
    clicks = el(main, 'childTnLst')
    group = after = None
    elapsed = 0
    for cls, preset, subtype, node, delay, spid, para in effects:
        if node == 'clickEffect':
            outer = el(el(clicks, 'par'), 'cTn', {'id': ids(), 'fill': 'hold'})
            el(el(outer, 'stCondLst'), 'cond', {'delay': 'indefinite'})
            group = el(outer, 'childTnLst')
            after = None
            elapsed = 0
        if after is None or node == 'afterEffect':
            if node == 'afterEffect':
                elapsed += 500
            inner = el(el(group, 'par'), 'cTn', {'id': ids(), 'fill': 'hold'})
            el(el(inner, 'stCondLst'), 'cond', {'delay': elapsed})
            after = el(inner, 'childTnLst')
        attrs = {'id': ids(), 'presetID': preset, 'presetClass': cls, 'presetSubtype': subtype, 'fill': 'hold',
                 'grpId': 0, 'nodeType': node}
        ctn = el(el(after, 'par'), 'cTn', attrs)
        el(el(ctn, 'stCondLst'), 'cond', {'delay': delay})
        effect_children(el(ctn, 'childTnLst'), ids, cls, preset, subtype, spid, para)
    prev = el(el(el(seq, 'prevCondLst'), 'cond', {'evt': 'onPrev', 'delay': 0}), 'tgtEl')
    el(prev, 'sldTgt')
    nxt = el(el(el(seq, 'nextCondLst'), 'cond', {'evt': 'onNext', 'delay': 0}), 'tgtEl')
    el(nxt, 'sldTgt')
    builds = el(t, 'bldLst')
    seen = set()
    for cls, preset, subtype, node, delay, spid, para in effects:
        if spid not in seen:
            seen.add(spid)
            el(builds, 'bldP', dict({'spid': spid, 'grpId': 0}, **({'build': 'p'} if para is not None else {})))
    return t


def main(src, dst):
    members = read_package(src)
    for n, effects in SLIDES.items():
        name = 'ppt/slides/slide%d.xml' % n
        root = etree.fromstring(members[name])
        tree = root.find('{%s}cSld/{%s}spTree' % (P, P))
        box = tree.find('{%s}sp' % P)
        for k, spid in enumerate(COPIES.get(n, []), 1):
            dup = copy.deepcopy(box)
            dup.find('.//{%s}cNvPr' % P).set('id', str(spid))
            off = dup.find('.//{%s}off' % A)
            off.set('y', str(int(off.get('y')) + k * (1260000 if n != 4 else 182880)))
            dup.find('.//{%s}t' % A).text = 'Box %d' % spid
            tree.append(dup)
        if n == 2:
            body = box.find('{%s}txBody' % P)
            para = body.find('{%s}p' % A)
            for k in (2, 3):
                more = copy.deepcopy(para)
                more.find('.//{%s}t' % A).text = 'Paragraph %d' % k
                body.append(more)
        # Before the transition and extensions.
        at = len(root)
        for i, child in enumerate(root):
            if etree.QName(child).localname in ('transition', 'AlternateContent', 'extLst'):
                at = i
                break
        root.insert(at, timing(effects))
        members[name] = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
    write_package(dst, members)
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
