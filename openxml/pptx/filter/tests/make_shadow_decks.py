#!/usr/bin/python3
"""Writes a copy of a .pptx whose first two slides show outer shadows of shapes (a:outerShdw in a
shape's own a:effectLst, or in the theme's effect style that the shape's a:effectRef names).

usage: make_shadow_decks.py IN.pptx OUT.pptx

IN is a deck whose slides 1 and 2 are ppt/slides/slide1.xml and slide2.xml. They gain:
  slide 1  shapes with shadows of their own: a white rectangle with a hard black shadow to the lower
           right (45 degrees, half opaque), an ellipse with a red shadow straight down, blurred, a
           rectangle with a shadow of a scheme colour (accent1) up and to the left, and a rectangle
           whose own empty effect list overrides the shadow its style reference names
  slide 2  shapes whose style references name the theme's effect styles: the third style's hard
           black shadow, the second style's blurred dark blue one below a rounded rectangle, and the
           first style (no effects)
Every theme's effect styles become: one without effects, one with a blurred shadow straight down and
one with a large hard shadow, so that a drawn shadow shows plainly at 480 pixels. The styles' shadows
have colours of their own: LibreOffice draws none for a shadow in the placeholder colour. Every
other member is copied unchanged."""
import re
import sys
import zipfile

EFFECT_STYLES = ('<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst>'
                 '<a:outerShdw blurRad="63500" dist="152400" dir="5400000" rotWithShape="0">'
                 '<a:srgbClr val="1F3864"><a:alpha val="70000"/></a:srgbClr></a:outerShdw></a:effectLst>'
                 '</a:effectStyle><a:effectStyle><a:effectLst>'
                 '<a:outerShdw blurRad="0" dist="190500" dir="2700000" rotWithShape="0">'
                 '<a:srgbClr val="000000"><a:alpha val="60000"/></a:srgbClr></a:outerShdw>'
                 '</a:effectLst></a:effectStyle></a:effectStyleLst>')


def shape(ident, geometry, x, y, cx, cy, fill, effects='', style=''):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="Shape %d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="%s"><a:avLst/></a:prstGeom>%s<a:ln w="12700"><a:solidFill>'
            '<a:srgbClr val="404040"/></a:solidFill></a:ln>%s</p:spPr>%s</p:sp>'
            % (ident, ident, x, y, cx, cy, geometry, fill, effects, style))


def solid(rgb):
    return '<a:solidFill><a:srgbClr val="%s"/></a:solidFill>' % rgb


def shadow(dist, direction, colour, blur=0):
    return ('<a:effectLst><a:outerShdw blurRad="%d" dist="%d" dir="%d" algn="ctr" rotWithShape="0">%s'
            '</a:outerShdw></a:effectLst>' % (blur, dist, direction, colour))


def style(effect, colour):
    return ('<p:style><a:lnRef idx="0"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0">'
            '<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="%d">%s</a:effectRef>'
            '<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>' % (effect, colour))


SLIDE1 = (shape(90, 'rect', 720000, 1620000, 2880000, 1800000, solid('FFFFFF'),
                shadow(254000, 2700000, '<a:srgbClr val="000000"><a:alpha val="50000"/></a:srgbClr>')) +
          shape(91, 'ellipse', 4680000, 1620000, 2880000, 1800000, solid('FFF2CC'),
                shadow(215900, 5400000, '<a:srgbClr val="C00000"/>', 50800)) +
          shape(92, 'rect', 1080000, 4500000, 2520000, 1440000, solid('F2F2F2'),
                shadow(228600, 13500000, '<a:schemeClr val="accent1"/>')) +
          shape(93, 'rect', 4680000, 4500000, 2880000, 1440000, solid('DDEBF7'), '<a:effectLst/>',
                style(3, '<a:srgbClr val="000000"/>')))

SLIDE2 = (shape(94, 'rect', 720000, 1620000, 2880000, 1800000, solid('FFFFFF'), '',
                style(3, '<a:schemeClr val="accent2"/>')) +
          shape(95, 'roundRect', 4680000, 1620000, 2880000, 1800000, solid('FFFFFF'), '',
                style(2, '<a:srgbClr val="006400"/>')) +
          shape(96, 'rect', 2700000, 4500000, 3600000, 1440000, solid('DDEBF7'), '',
                style(1, '<a:srgbClr val="000000"/>')))


def main():
    source, target = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(source) as z:
        infos = z.infolist()
        members = {i.filename: z.read(i.filename) for i in infos}
    for name, shapes in (('ppt/slides/slide1.xml', SLIDE1), ('ppt/slides/slide2.xml', SLIDE2)):
        members[name] = members[name].decode().replace('</p:spTree>', shapes + '</p:spTree>', 1).encode()
    for name in members:
        if re.match(r'ppt/theme/theme\d+\.xml$', name):
            text = members[name].decode()
            text = re.sub(r'<a:effectStyleLst>.*?</a:effectStyleLst>', EFFECT_STYLES, text, count=1, flags=re.S)
            members[name] = text.encode()
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for i in infos:
            out.writestr(i.filename, members[i.filename])


if __name__ == '__main__':
    main()
