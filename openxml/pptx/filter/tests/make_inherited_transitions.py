#!/usr/bin/python3
"""Writes a copy of a LibreOffice .pptx whose masters and one layout carry
transitions, with python3-lxml.

usage: make_inherited_transitions.py IN.pptx OUT.pptx

IN is masters-4x3.pptx: slides 1, 2 and 3 on layouts 2, 1 and 1 of master
1, slides 4 and 5 on layout 13 of master 2. The copy gains:
  master 1  a dissolve
  layout 1  a slow wipe upwards
  master 2  a circle advancing after 2 s
  slide 4   a push to the right of its own
and the other slides lose their own (slow, of no kind), so that slide 1
takes master 1's, slides 2 and 3 layout 1's, slide 4 its own and slide 5
master 2's. Every other member is copied unchanged.
"""
import os
import sys

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_transition_decks import read_package, transition, write_package, xml  # noqa: E402

P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006'

# part, transition attributes, kind, kind attributes
CASES = [
    ('ppt/slideMasters/slideMaster1.xml', {}, 'dissolve', {}),
    ('ppt/slideLayouts/slideLayout1.xml', {'spd': 'slow'}, 'wipe', {'dir': 'u'}),
    ('ppt/slideMasters/slideMaster2.xml', {'advTm': '2000'}, 'circle', {}),
    ('ppt/slides/slide4.xml', {}, 'push', {'dir': 'r'}),
]
# The children a transition follows in each kind of part.
BEFORE = ('cSld', 'clrMap', 'clrMapOvr', 'sldLayoutIdLst')


def main(src, dst):
    members = read_package(src)
    for n in range(1, 6):
        name = 'ppt/slides/slide%d.xml' % n
        root = etree.fromstring(members[name])
        for old in root.findall('{%s}AlternateContent' % MC) + root.findall('{%s}transition' % P):
            root.remove(old)
        members[name] = xml(root)
    for name, attrs, kind, kind_attrs in CASES:
        root = etree.fromstring(members[name])
        at = 0
        for i, child in enumerate(root):
            if etree.QName(child).localname in BEFORE:
                at = i + 1
        root.insert(at, transition(attrs, kind, kind_attrs))
        members[name] = xml(root)
    write_package(dst, members)
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
