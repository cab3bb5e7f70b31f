#!/usr/bin/python3
"""Writes a copy of a .pptx whose first slide shows linear gradients at angles that are no multiple of
45 degrees, each on a wide box, a tall box and a square.

usage: make_gradient_decks.py IN.pptx OUT.pptx

IN is a deck whose slide 1 is ppt/slides/slide1.xml. It gains three rows of boxes shaded from yellow
to dark blue (two stops: LibreOffice draws a gradient of more stops with two colours), at 30, 200 and
70 degrees, unscaled (LibreOffice reads no scaled angle). Every other member is copied unchanged."""
import sys
import zipfile


def box(ident, x, y, cx, cy, angle):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="Box %d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:gradFill rotWithShape="1"><a:gsLst>'
            '<a:gs pos="0"><a:srgbClr val="FFFF00"/></a:gs><a:gs pos="100000"><a:srgbClr val="002060"/></a:gs>'
            '</a:gsLst><a:lin ang="%d" scaled="0"/></a:gradFill><a:ln><a:noFill/></a:ln></p:spPr></p:sp>'
            % (ident, ident, x, y, cx, cy, angle * 60000))


def rows(angles):
    shapes = ''
    for row, angle in enumerate(angles):
        y = 1500000 + row * 1750000
        ident = 90 + 3 * row
        shapes += (box(ident, 300000, y, 4200000, 1000000, angle) + box(ident + 1, 4800000, y, 800000, 1600000, angle)
                   + box(ident + 2, 6000000, y, 1500000, 1500000, angle))
    return shapes


def write_deck(source, target, shapes, edit=None, added=()):
    """Copies the deck source to target with shapes (XML) added to the shape tree of its first slide;
    edit(members), when given, may change the other members (a dict of names to bytes), and added holds
    (name, bytes) pairs of new members written after the others."""
    with zipfile.ZipFile(source) as z:
        infos = z.infolist()
        members = {i.filename: z.read(i.filename) for i in infos}
    name = 'ppt/slides/slide1.xml'
    members[name] = members[name].decode().replace('</p:spTree>', shapes + '</p:spTree>', 1).encode()
    if edit:
        edit(members)
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for i in infos:
            out.writestr(i.filename, members[i.filename])
        for name, data in added:
            out.writestr(name, data)


def main():
    write_deck(sys.argv[1], sys.argv[2], rows((30, 200, 70)))


if __name__ == '__main__':
    main()
