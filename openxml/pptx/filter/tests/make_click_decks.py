#!/usr/bin/python3
"""Writes a copy of a LibreOffice .pptx whose slides' boxes act on a click
(a:hlinkClick in a shape's cNvPr).

usage: make_click_decks.py IN.pptx OUT.pptx

IN is masters-4x3.pptx (one text box on each of its five slides, ids 82 to
86). The boxes gain:
  slide 1  the show's end (ppaction://hlinkshowjump?jump=endshow)
  slide 2  a jump to the third slide (ppaction://hlinksldjump and a slide
           relationship)
  slide 3  the previous slide; its text "Slide 3" a jump to the fifth
           slide (a run's a:hlinkClick)
  slide 4  the next slide; its text "Slide 4" a jump to the show's last
           slide (a run's a:hlinkClick without a relationship)
  slide 5  a web address (an external hyperlink relationship)
Every other member is copied unchanged."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_transition_decks import read_package, write_package  # noqa: E402

REL = ('<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" '
       'Target="%s"%s/>')
CASES = {
    1: ('', 'ppaction://hlinkshowjump?jump=endshow', None),
    2: ('rIdC1', 'ppaction://hlinksldjump', ('slide', 'slide3.xml', '')),
    3: ('', 'ppaction://hlinkshowjump?jump=previousslide', None),
    4: ('', 'ppaction://hlinkshowjump?jump=nextslide', None),
    5: ('rIdC1', None, ('hyperlink', 'https://example.org/page', ' TargetMode="External"')),
}


def main(src, dst):
    members = read_package(src)
    for n, (rid, action, rel) in CASES.items():
        name = 'ppt/slides/slide%d.xml' % n
        box = '<p:cNvPr id="%d" name="">' % (81 + n)
        click = '<a:hlinkClick r:id="%s"%s/>' % (rid, ' action="%s"' % action if action else '')
        text = members[name].decode()
        assert box in text, name
        members[name] = text.replace(box, box + click, 1).encode()
        if rel:
            rels = 'ppt/slides/_rels/slide%d.xml.rels' % n
            text = members[rels].decode()
            members[rels] = text.replace('</Relationships>', REL % ((rid,) + rel) + '</Relationships>').encode()
    name, rels = 'ppt/slides/slide3.xml', 'ppt/slides/_rels/slide3.xml.rels'
    run = '<a:latin typeface="Arial"/></a:rPr><a:t>Slide 3</a:t>'
    text = members[name].decode()
    assert run in text, name
    link = '<a:hlinkClick r:id="rIdC2" action="ppaction://hlinksldjump"/>'
    members[name] = text.replace(run, run.replace('</a:rPr>', link + '</a:rPr>'), 1).encode()
    text = members[rels].decode()
    members[rels] = text.replace('</Relationships>', REL % ('rIdC2', 'slide', 'slide5.xml', '') +
                                 '</Relationships>').encode()
    name = 'ppt/slides/slide4.xml'
    run = '<a:latin typeface="Arial"/></a:rPr><a:t>Slide 4</a:t>'
    text = members[name].decode()
    assert run in text, name
    link = '<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=lastslide"/>'
    members[name] = text.replace(run, run.replace('</a:rPr>', link + '</a:rPr>'), 1).encode()
    write_package(dst, members)
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
