#!/usr/bin/python3
"""Writes a copy of a LibreOffice .pptx whose slides each carry a transition
of their own, one slide per case, with python3-lxml.

usage: make_transition_decks.py IN.pptx OUT.pptx

IN is masters-4x3.pptx (five slides). Its slides take the first five cases;
copies of its last slide (same layout, no notes) take the others. Every kind
both .pptx and .ppt hold appears with a direction other than its default
where it has one; the speeds, an advance after a time without a click, a
transition that only times its slide, a hidden slide and a transition in a
markup-compatibility block (read by its fallback) appear once each.
"""
import sys
import zipfile

from lxml import etree

P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006'
P14 = 'http://schemas.microsoft.com/office/powerpoint/2010/main'
REL = 'http://schemas.openxmlformats.org/package/2006/relationships'
SLIDE_REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide'
SLIDE_TYPE = 'application/vnd.openxmlformats-officedocument.presentationml.slide+xml'

# (transition attributes, kind element or None, kind attributes, slide attributes, in a block)
CASES = [
    ({'spd': 'med'}, 'fade', {}, {}, False),
    ({}, 'fade', {'thruBlk': '1'}, {}, False),
    ({'spd': 'slow'}, 'cut', {'thruBlk': '1'}, {}, False),
    ({}, 'wipe', {'dir': 'u'}, {}, False),
    ({'spd': 'slow'}, 'wipe', {}, {}, False),
    ({}, 'push', {'dir': 'r'}, {}, False),
    ({}, 'push', {'dir': 'l'}, {}, False),
    ({}, 'push', {'dir': 'u'}, {}, False),
    ({}, 'cover', {'dir': 'ru'}, {}, False),
    ({}, 'pull', {'dir': 'd'}, {}, False),
    ({}, 'randomBar', {'dir': 'vert'}, {}, False),
    ({}, 'dissolve', {}, {}, False),
    ({}, 'split', {'orient': 'vert', 'dir': 'in'}, {}, False),
    ({}, 'blinds', {'dir': 'vert'}, {}, False),
    ({}, 'checker', {'dir': 'vert'}, {}, False),
    ({}, 'circle', {}, {}, False),
    ({}, 'diamond', {}, {}, False),
    ({}, 'plus', {}, {}, False),
    ({}, 'wedge', {}, {}, False),
    ({}, 'wheel', {'spokes': '3'}, {}, False),
    ({}, 'zoom', {'dir': 'in'}, {}, False),
    ({}, 'newsflash', {}, {}, False),
    ({}, 'strips', {'dir': 'rd'}, {}, False),
    ({}, 'random', {}, {}, False),
    ({}, 'comb', {'dir': 'vert'}, {}, False),
    ({'advClick': '0', 'advTm': '3000'}, 'fade', {}, {}, False),
    ({'advTm': '1500'}, None, {}, {}, False),
    ({'spd': 'med'}, 'push', {'dir': 'd'}, {'show': '0'}, True),
]


def transition(attrs, kind, kind_attrs, dur=None):
    t = etree.Element('{%s}transition' % P, attrs, nsmap={'p': P, 'p14': P14})
    if dur:
        t.set('{%s}dur' % P14, dur)
    if kind:
        etree.SubElement(t, '{%s}%s' % (P, kind), kind_attrs)
    return t


def edit(root, case):
    attrs, kind, kind_attrs, slide_attrs, block = case
    for old in root.findall('{%s}AlternateContent' % MC) + root.findall('{%s}transition' % P):
        root.remove(old)
    for k, v in slide_attrs.items():
        root.set(k, v)
    if block:
        ac = etree.Element('{%s}AlternateContent' % MC, nsmap={'mc': MC})
        etree.SubElement(ac, '{%s}Choice' % MC, Requires='p14').append(transition(attrs, kind, kind_attrs, '700'))
        etree.SubElement(ac, '{%s}Fallback' % MC).append(transition(attrs, kind, kind_attrs))
        new = ac
    else:
        new = transition(attrs, kind, kind_attrs)
    # After cSld and clrMapOvr, before timing and extensions.
    at = 0
    for i, child in enumerate(root):
        if etree.QName(child).localname in ('cSld', 'clrMapOvr'):
            at = i + 1
    root.insert(at, new)


def xml(root):
    return etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)


def read_package(src):
    """Every member of the package by name."""
    with zipfile.ZipFile(src) as zin:
        return {n: zin.read(n) for n in zin.namelist()}


def write_package(dst, members):
    """The members into a new package, its content types first."""
    with zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as zout:
        for n in ['[Content_Types].xml'] + [m for m in members if m != '[Content_Types].xml']:
            zout.writestr(n, members[n])


def main(src, dst):
    members = read_package(src)
    base = 5
    extra = len(CASES) - base
    pres = etree.fromstring(members['ppt/presentation.xml'])
    rels = etree.fromstring(members['ppt/_rels/presentation.xml.rels'])
    types = etree.fromstring(members['[Content_Types].xml'])
    ids = pres.find('{%s}sldIdLst' % P)
    for n in range(base + 1, base + extra + 1):
        name = 'ppt/slides/slide%d.xml' % n
        members[name] = members['ppt/slides/slide%d.xml' % base]
        members['ppt/slides/_rels/slide%d.xml.rels' % n] = members['ppt/slides/_rels/slide%d.xml.rels' % base]
        rid = 'rIdT%d' % n
        etree.SubElement(rels, '{%s}Relationship' % REL, Id=rid, Type=SLIDE_REL, Target='slides/slide%d.xml' % n)
        etree.SubElement(ids, '{%s}sldId' % P, {'id': str(255 + n), '{%s}id' % R: rid})
        etree.SubElement(types, '{http://schemas.openxmlformats.org/package/2006/content-types}Override',
                         PartName='/' + name, ContentType=SLIDE_TYPE)
    members['ppt/presentation.xml'] = xml(pres)
    members['ppt/_rels/presentation.xml.rels'] = xml(rels)
    members['[Content_Types].xml'] = xml(types)
    for n, case in enumerate(CASES, 1):
        name = 'ppt/slides/slide%d.xml' % n
        root = etree.fromstring(members[name])
        edit(root, case)
        members[name] = xml(root)
    write_package(dst, members)
    return 0


R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'

if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
