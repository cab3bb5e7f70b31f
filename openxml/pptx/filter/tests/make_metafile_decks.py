#!/usr/bin/python3
"""Writes a copy of a .pptx whose first slide shows a Windows metafile picture smaller than its own size.

usage: make_metafile_decks.py IN.pptx OUT.pptx

IN is a deck whose first slide is ppt/slides/slide1.xml. It gains a picture (ppt/media/grid.wmf, with a
placeable header: 6000 x 4500 units at 1000 per inch, 576 x 432 pixels at 96 per inch) shown 420 x 315
pixels large on a slide drawn 480 pixels wide: a table of 24 x 18 cells, every third row shaded, ruled by
lines of 12 units (about a pixel at the picture's own size, under one where it is shown) as a chart or a
table pasted from another program is, in a frame of 40 units. Every other member is copied unchanged."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'formats', 'metafile', 'driver', 'tests', 'data'))
sys.path.insert(0, HERE)
from make_gradient_decks import write_deck  # noqa: E402
from make_wmf_files import brush, pen, rec, wmf  # noqa: E402

REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
EMU_PER_PIXEL = 19050  # a 4:3 slide, 9144000 EMU, drawn 480 pixels wide


def grid():
    records = [pen(5, 0, 0), rec(301, 0), brush(0, 0xFFFFFF), rec(301, 1),
               rec(1051, 4500, 6000, 0, 0),                       # the white ground, no outline
               brush(0, 0xC8C8C8), rec(301, 2)]
    for row in range(0, 18, 3):
        records.append(rec(1051, row * 250 + 250, 6000, row * 250, 0))
    records += [pen(0, 12, 0x000000), rec(301, 3)]
    for x in range(250, 6000, 250):
        records += [rec(532, 0, x), rec(531, 4500, x)]            # move to, line to (y first)
    for y in range(250, 4500, 250):
        records += [rec(532, y, 0), rec(531, y, 6000)]
    records += [pen(0, 40, 0x000080), rec(301, 4), brush(1, 0), rec(301, 5), rec(1051, 4480, 5980, 20, 20)]
    return wmf(6, records, (0, 0, 6000, 4500, 1000))


PICTURE = ('<p:pic><p:nvPicPr><p:cNvPr id="90" name="Grid"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>'
           '<p:blipFill><a:blip r:embed="rId90"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>'
           '<p:spPr><a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
           '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>'
           % (30 * EMU_PER_PIXEL, 35 * EMU_PER_PIXEL, 420 * EMU_PER_PIXEL, 315 * EMU_PER_PIXEL))


def relate(members):
    name = 'ppt/slides/_rels/slide1.xml.rels'
    members[name] = members[name].decode().replace(
        '</Relationships>', '<Relationship Id="rId90" Type="%simage" Target="../media/grid.wmf"/></Relationships>'
        % REL).encode()
    types = members['[Content_Types].xml'].decode()
    if 'Extension="wmf"' not in types:
        types = types.replace('<Default Extension="xml"', '<Default Extension="wmf" ContentType="image/x-wmf"/>'
                              '<Default Extension="xml"', 1)
    members['[Content_Types].xml'] = types.encode()


def main():
    write_deck(sys.argv[1], sys.argv[2], PICTURE, relate, [('ppt/media/grid.wmf', grid())])


if __name__ == '__main__':
    main()
