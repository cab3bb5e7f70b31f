#!/usr/bin/python3
"""Writes a copy of a .pptx whose first three slides show automatic numbering, lines coloured from a
gradient or a style reference, a pie, and text kept to its geometry's text rectangle.

usage: make_list_line_decks.py IN.pptx OUT.pptx

IN is a deck whose slides 1 to 3 are ppt/slides/slide1.xml to slide3.xml. Each gains its shapes:
  slide 1  a text box of numbered paragraphs: "1." and "2." (arabicPeriod), two level-1 paragraphs
           numbered "i." and "ii." (romanLcPeriod), a third level-0 paragraph that goes on at "3.", a
           paragraph without bullet, then "D)" and "E)" (alphaUcParenR starting at 4)
  slide 2  a rectangle without fill whose thick line is a three-stop gradient (LibreOffice draws its
           middle stop) and one whose line colour comes from its style reference (lnRef idx 2 with a
           scheme colour and a shade); below them a pie (prstGeom "pie", from 270 to 30 degrees), which
           OfficeArt has no shape type for
  slide 3  left-aligned text in a wide rounded rectangle (adj 50000: its inset is a share of the
           smaller side), a wide rounded callout and a tall one, and a custom geometry whose rect is its
           right half; worked out in a square, the wide shapes' insets grow with their width
Every other member is copied unchanged."""
import sys
import zipfile

RUN = ('<a:r><a:rPr lang="en-US" sz="2000"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>'
       '<a:latin typeface="Liberation Sans"/></a:rPr><a:t>%s</a:t></a:r>')


def para(text, bullet='', level=0):
    indent = 342900 + 342900 * level
    return ('<a:p><a:pPr marL="%d" lvl="%d" indent="-342900">%s</a:pPr>' % (indent, level, bullet) +
            RUN % text + '</a:p>')


def auto(kind, start=None):
    return '<a:buFont typeface="Liberation Sans"/><a:buAutoNum type="%s"%s/>' % (
        kind, ' startAt="%d"' % start if start else '')


LIST = ('<p:sp><p:nvSpPr><p:cNvPr id="90" name="List"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>'
        '<a:xfrm><a:off x="720000" y="1620000"/><a:ext cx="6480000" cy="4680000"/></a:xfrm>'
        '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody>'
        '<a:bodyPr wrap="square" lIns="90000" rIns="90000" tIns="45000" bIns="45000" anchor="t"><a:noAutofit/>'
        '</a:bodyPr><a:lstStyle/>' +
        para('First', auto('arabicPeriod')) + para('Second', auto('arabicPeriod')) +
        para('Inner one', auto('romanLcPeriod'), 1) + para('Inner two', auto('romanLcPeriod'), 1) +
        para('Third', auto('arabicPeriod')) + para('Plain', '<a:buNone/>') +
        para('Fourth letter', auto('alphaUcParenR', 4)) + para('Fifth letter', auto('alphaUcParenR', 4)) +
        '</p:txBody></p:sp>')

LINES = ('<p:sp><p:nvSpPr><p:cNvPr id="91" name="Gradient line"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
         '<a:xfrm><a:off x="720000" y="2160000"/><a:ext cx="3240000" cy="2160000"/></a:xfrm>'
         '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/><a:ln w="152400"><a:gradFill><a:gsLst>'
         '<a:gs pos="0"><a:srgbClr val="00B050"/></a:gs><a:gs pos="50000"><a:srgbClr val="C00000"/></a:gs>'
         '<a:gs pos="100000"><a:srgbClr val="0070C0"/></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/>'
         '</a:gradFill><a:miter lim="800000"/></a:ln></p:spPr></p:sp>'
         '<p:sp><p:nvSpPr><p:cNvPr id="92" name="Referenced line"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
         '<a:xfrm><a:off x="5040000" y="2160000"/><a:ext cx="3240000" cy="2160000"/></a:xfrm>'
         '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/><a:ln w="152400"><a:miter lim="800000"/>'
         '</a:ln></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent2"><a:shade val="50000"/>'
         '</a:schemeClr></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>'
         '<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor">'
         '<a:schemeClr val="lt1"/></a:fontRef></p:style></p:sp>'
         '<p:sp><p:nvSpPr><p:cNvPr id="93" name="Pie"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
         '<a:xfrm><a:off x="3240000" y="4500000"/><a:ext cx="2520000" cy="2160000"/></a:xfrm>'
         '<a:prstGeom prst="pie"><a:avLst><a:gd name="adj1" fmla="val 16200000"/><a:gd name="adj2" '
         'fmla="val 1800000"/></a:avLst></a:prstGeom><a:solidFill><a:srgbClr val="4F81BD"/></a:solidFill>'
         '<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></p:spPr></p:sp>')


def framed(ident, name, x, y, cx, cy, geometry, text):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="%s"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>%s'
            '<a:solidFill><a:srgbClr val="DDEEFF"/></a:solidFill><a:ln w="12700"><a:solidFill>'
            '<a:srgbClr val="000000"/></a:solidFill></a:ln></p:spPr><p:txBody>'
            '<a:bodyPr wrap="square" lIns="91440" rIns="91440" tIns="45720" bIns="45720" anchor="t">'
            '<a:noAutofit/></a:bodyPr><a:lstStyle/><a:p><a:pPr algn="l"/>' % (ident, name, x, y, cx, cy, geometry) +
            RUN % text + '</a:p></p:txBody></p:sp>')


def preset(name, adjust=''):
    return '<a:prstGeom prst="%s"><a:avLst>%s</a:avLst></a:prstGeom>' % (name, adjust)


HALF = ('<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="hc" t="t" r="r" b="b"/><a:pathLst>'
        '<a:path w="2" h="2"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="2" y="0"/></a:lnTo>'
        '<a:lnTo><a:pt x="2" y="2"/></a:lnTo><a:lnTo><a:pt x="0" y="2"/></a:lnTo><a:close/></a:path></a:pathLst>'
        '</a:custGeom>')

FRAMES = (framed(94, 'Wide rounded', 540000, 1260000, 6120000, 720000,
                 preset('roundRect', '<a:gd name="adj" fmla="val 50000"/>'), 'Left in a wide rounded rectangle') +
          framed(95, 'Wide callout', 540000, 2340000, 6120000, 720000,
                 preset('wedgeRoundRectCallout', '<a:gd name="adj1" fmla="val -20000"/>'
                        '<a:gd name="adj2" fmla="val 90000"/><a:gd name="adj3" fmla="val 40000"/>'),
                 'Left in a wide callout') +
          framed(96, 'Tall callout', 7200000, 1260000, 1260000, 4320000,
                 preset('wedgeRoundRectCallout', '<a:gd name="adj3" fmla="val 40000"/>'), 'Tall text') +
          framed(97, 'Right half', 540000, 4140000, 6120000, 1440000, HALF, 'Right half of a custom shape'))


def main():
    source, target = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(source) as z:
        infos = z.infolist()
        members = {i.filename: z.read(i.filename) for i in infos}
    for name, shapes in (('ppt/slides/slide1.xml', LIST), ('ppt/slides/slide2.xml', LINES),
                         ('ppt/slides/slide3.xml', FRAMES)):
        members[name] = members[name].decode().replace('</p:spTree>', shapes + '</p:spTree>', 1).encode()
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for i in infos:
            out.writestr(i.filename, members[i.filename])


if __name__ == '__main__':
    main()
