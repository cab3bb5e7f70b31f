#!/usr/bin/python3
"""The .pptx the presentation document saves as .ppt in its tests.

  make_package_deck.py DECK.pptx OUT.pptx
      copies LibreOffice's 16:9 deck (openxml/presentationml/tests/data/deck-16x9.pptx) with three things
      added by hand (python zipfile): a top-to-bottom gradient background on its master, and on its first
      slide a group of two rectangles (their coordinates in the group's own space, which the slide places
      elsewhere) and a text box whose second word links to a web address."""
import sys
import zipfile

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'

BACKGROUND = ('<p:bg><p:bgPr><a:gradFill rotWithShape="0"><a:gsLst>'
              '<a:gs pos="0"><a:srgbClr val="1F4E79"/></a:gs><a:gs pos="100000"><a:srgbClr val="DEEBF7"/></a:gs>'
              '</a:gsLst><a:lin ang="5400000" scaled="1"/></a:gradFill><a:effectLst/></p:bgPr></p:bg>')


def rect(shape_id, name, x, y, cx, cy, colour):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="%s"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
            '</a:prstGeom><a:solidFill><a:srgbClr val="%s"/></a:solidFill></p:spPr></p:sp>'
            % (shape_id, name, x, y, cx, cy, colour))


# The group's children are laid out in a space twice the group's size, far from where it stands.
GROUP = ('<p:grpSp><p:nvGrpSpPr><p:cNvPr id="50" name="Group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
         '<p:grpSpPr><a:xfrm><a:off x="720000" y="2160000"/><a:ext cx="3600000" cy="1800000"/>'
         '<a:chOff x="7200000" y="7200000"/><a:chExt cx="7200000" cy="3600000"/></a:xfrm></p:grpSpPr>'
         + rect(51, 'Red', 7200000, 7200000, 3600000, 3600000, 'C00000')
         + rect(52, 'Green', 10800000, 7200000, 3600000, 3600000, '00B050') + '</p:grpSp>')

LINK = ('<p:sp><p:nvSpPr><p:cNvPr id="53" name="Link"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>'
        '<a:xfrm><a:off x="5400000" y="2160000"/><a:ext cx="4320000" cy="720000"/></a:xfrm>'
        '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr/><a:p>'
        '<a:r><a:rPr lang="en-US" sz="1800"/><a:t>Visit </a:t></a:r>'
        '<a:r><a:rPr lang="en-US" sz="1800"><a:hlinkClick r:id="rId90"/></a:rPr><a:t>example</a:t></a:r>'
        '<a:r><a:rPr lang="en-US" sz="1800"/><a:t> today</a:t></a:r></a:p></p:txBody></p:sp>')

RELATIONSHIP = ('<Relationship Id="rId90" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                'relationships/hyperlink" Target="http://example.com/" TargetMode="External"/>')


def main(source, target):
    with zipfile.ZipFile(source) as deck, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for info in deck.infolist():
            data = deck.read(info.filename)
            if info.filename == 'ppt/slideMasters/slideMaster1.xml':
                data = data.replace(b'<p:cSld>', b'<p:cSld>' + BACKGROUND.encode(), 1)
            elif info.filename == 'ppt/slides/slide1.xml':
                data = data.replace(b'</p:spTree>', (GROUP + LINK).encode() + b'</p:spTree>', 1)
            elif info.filename == 'ppt/slides/_rels/slide1.xml.rels':
                data = data.replace(b'</Relationships>', RELATIONSHIP.encode() + b'</Relationships>', 1)
            out.writestr(info, data)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
