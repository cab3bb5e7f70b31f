#!/usr/bin/python3
"""Writes a copy of a .pptx whose first slide shows centred text in shapes drawn about a limo point.

usage: make_centred_text_decks.py IN.pptx OUT.pptx

IN is a deck whose slide 1 is ppt/slides/slide1.xml. It gains, each with two centred words at 28 points
in the middle of the shape: a wide rounded rectangle, a tall one, a wide octagon, and a group (its
members in a child space twice the group's size) holding a wide rounded rectangle and a tall cube.
Every other member is copied unchanged."""
import sys

from make_gradient_decks import write_deck


def shape(ident, x, y, cx, cy, prst, words):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="Shape %d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="%s"><a:avLst/>'
            '</a:prstGeom><a:solidFill><a:srgbClr val="9DC3E6"/></a:solidFill><a:ln><a:noFill/></a:ln></p:spPr>'
            '<p:txBody><a:bodyPr wrap="square" anchor="ctr"><a:noAutofit/></a:bodyPr><a:lstStyle/><a:p>'
            '<a:pPr algn="ctr"/><a:r><a:rPr lang="en-US" sz="2800"><a:solidFill><a:srgbClr val="000000"/>'
            '</a:solidFill><a:latin typeface="Liberation Sans"/></a:rPr><a:t>%s</a:t></a:r></a:p></p:txBody></p:sp>'
            % (ident, ident, x, y, cx, cy, prst, words))


SHAPES = (shape(90, 360000, 1440000, 5400000, 900000, 'roundRect', 'Centred words') +
          shape(91, 6120000, 1440000, 2520000, 2700000, 'roundRect', 'Tall box') +
          shape(92, 360000, 2520000, 5400000, 900000, 'octagon', 'Octagon words') +
          '<p:grpSp><p:nvGrpSpPr><p:cNvPr id="93" name="Group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>'
          '<a:xfrm><a:off x="360000" y="4320000"/><a:ext cx="8280000" cy="1800000"/><a:chOff x="0" y="0"/>'
          '<a:chExt cx="16560000" cy="3600000"/></a:xfrm></p:grpSpPr>' +
          shape(94, 0, 0, 10800000, 3600000, 'roundRect', 'Group member') +
          shape(95, 11520000, 0, 5040000, 3600000, 'cube', 'Cube') + '</p:grpSp>')


def main():
    write_deck(sys.argv[1], sys.argv[2], SHAPES)


if __name__ == '__main__':
    main()
