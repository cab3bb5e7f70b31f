#!/usr/bin/python3
"""Writes a copy of a .pptx whose first slide shows two shapes filled with patterns.

usage: make_pattern_decks.py IN.pptx OUT.pptx

IN is a deck whose slide 1 is ppt/slides/slide1.xml. It gains, without outlines, a square of dark downward
diagonals in red on light yellow (2540000 EMU from the left, 2540000 from the top, 2540000 wide) and one of
a large checker board in dark blue on white beside it (5400000 from the left). Every other member is copied
unchanged."""
import sys

from make_gradient_decks import write_deck


def shape(ident, x, preset, fore, back):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="Pattern %d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="2540000"/><a:ext cx="2540000" cy="2540000"/></a:xfrm><a:prstGeom prst="rect">'
            '<a:avLst/></a:prstGeom><a:pattFill prst="%s"><a:fgClr><a:srgbClr val="%s"/></a:fgClr><a:bgClr>'
            '<a:srgbClr val="%s"/></a:bgClr></a:pattFill><a:ln><a:noFill/></a:ln></p:spPr></p:sp>'
            % (ident, ident, x, preset, fore, back))


def main():
    write_deck(sys.argv[1], sys.argv[2],
               shape(90, 2540000, 'dkDnDiag', 'C00000', 'FFFFCC') + shape(91, 5400000, 'lgCheck', '002060', 'FFFFFF'))


if __name__ == '__main__':
    main()
