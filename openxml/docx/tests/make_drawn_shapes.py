#!/usr/bin/python3
"""Writes OUT_DIR/word-shapes.docx, OUT_DIR/vml-shapes.docx,
OUT_DIR/inline-shapes.docx, vml-floats.docx, turned-shapes.docx and
picture-fills.docx: shapes drawn
from their own properties (no text, no picture) as Word writes them, made
with python3-docx (its package and theme) and python3-lxml (the runs).

word-shapes.docx, each a w:drawing's wp:anchor with wrapNone:
  a rectangle filled red, outlined blue 3 points wide (a bare w:drawing)
  an ellipse coloured by its style alone (fillRef accent3, lnRef accent4
    of the theme)
  a line rising to the right in orange (flipV), placed from its column and
    paragraph, inside an mc:AlternateContent with a VML fallback
  a group whose members' coordinates are twice its extent: a yellow
    rounded rectangle and a cyan rectangle
  a rectangle filled with accent5 at half its luminance (lumMod)
  a magenta triangle of a custom geometry, its path in a space of its own
  a green rectangle turned by a quarter and a purple one by 30 degrees
vml-shapes.docx, each a w:pict alone: a magenta rectangle outlined purple,
  an unfilled ellipse outlined green, a yellow rounded rectangle without an
  outline and a blue line, placed on the page.
vml-floats.docx, each a w:pict placed absolutely on the page: a group of a
  red rectangle and a green ellipse in a space of its own (v:group), a cyan
  picture centred between the margins by mso-position-horizontal and a
  purple picture placed by its offsets.
inline-shapes.docx, each a w:drawing's wp:inline in the text of its line
  (single spaced): a red rectangle 2 by 0.8 inches between words and a green
  ellipse 1.2 by 0.6 inches after them.
turned-shapes.docx, right triangles of a custom geometry turned and
  mirrored: an orange one turned by 30 degrees and flipped across, a teal one
  by 60 degrees and flipped upright, a brown one by 120 degrees and flipped
  both ways (mirrored once, an OfficeArt shape turns the other way).
picture-fills.docx, shapes filled with a picture (a:blipFill) of one colour:
  a rectangle on the page stretched over by a brown picture, an ellipse laid
  in tiles of a steel-blue one, and a rectangle in the text of its line
  filled with an olive one.

Prints the colours each file shows, one file a line ("word-shapes #dc2828
..."), the theme's transformed one worked out here as HSL.

Usage: /usr/bin/python3 make_drawn_shapes.py OUT_DIR
"""
import colorsys
import os
import sys

EMU = 914400
NS = (
    'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
    'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
    'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
    'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup" '
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
    'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
    'xmlns:w10="urn:schemas-microsoft-com:office:word" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
WPG = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"


def emu(inches):
    return str(int(round(inches * EMU)))


def anchor(n, across, x, down, y, w, h, graphic, uri=WPS):
    return (
        '<w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
        'relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
        '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="%s"><wp:posOffset>%s</wp:posOffset>'
        '</wp:positionH><wp:positionV relativeFrom="%s"><wp:posOffset>%s</wp:posOffset></wp:positionV>'
        '<wp:extent cx="%s" cy="%s"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
        '<wp:docPr id="%d" name="Shape %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData uri="%s">%s'
        '</a:graphicData></a:graphic></wp:anchor></w:drawing>'
        % (n, across, emu(x), down, emu(y), emu(w), emu(h), n, n, uri, graphic))


def wsp(w, h, geometry, look, style="", off=(0, 0), flip=""):
    return (
        '<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm%s><a:off x="%s" y="%s"/><a:ext cx="%s" cy="%s"/></a:xfrm>'
        '%s%s</wps:spPr>%s<wps:bodyPr/></wps:wsp>'
        % (flip, emu(off[0]), emu(off[1]), emu(w), emu(h), geometry, look, style))


def preset(name, adjust=""):
    return '<a:prstGeom prst="%s"><a:avLst>%s</a:avLst></a:prstGeom>' % (name, adjust)


def solid(rgb):
    return '<a:solidFill><a:srgbClr val="%s"/></a:solidFill>' % rgb


def hsl_half(rgb):
    """The colour at half its luminance, as lumMod 50000 makes it."""
    r, g, b = (int(rgb[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    hue, lum, sat = colorsys.rgb_to_hls(r, g, b)
    return "".join("%02x" % int(round(c * 255)) for c in colorsys.hls_to_rgb(hue, lum * 0.5, sat))


def word_runs():
    rect = anchor(1, "page", 1.0, "page", 4.0, 2.0, 1.0,
                  wsp(2.0, 1.0, preset("rect"), solid("DC2828") + '<a:ln w="38100">%s</a:ln>' % solid("2846D2")))
    styled = anchor(2, "page", 4.5, "page", 4.0, 2.0, 1.2,
                    wsp(2.0, 1.2, preset("ellipse"), "",
                        '<wps:style><a:lnRef idx="2"><a:schemeClr val="accent4"/></a:lnRef><a:fillRef idx="1">'
                        '<a:schemeClr val="accent3"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/>'
                        '</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></wps:style>'))
    line = ('<mc:AlternateContent><mc:Choice Requires="wps">%s</mc:Choice><mc:Fallback><w:pict>'
            '<v:line from="36pt,108pt" to="252pt,54pt" strokecolor="#fa8c14" strokeweight="2.25pt" '
            'style="position:absolute"/></w:pict></mc:Fallback></mc:AlternateContent>'
            % anchor(3, "column", 0.5, "paragraph", 0.75, 3.0, 0.75,
                     wsp(3.0, 0.75, preset("line"), '<a:ln w="28575">%s</a:ln>' % solid("FA8C14"), flip=' flipV="1"')))
    members = (wsp(2.0, 2.0, preset("roundRect", '<a:gd name="adj" fmla="val 25000"/>'), solid("F0C81E") +
                   '<a:ln><a:noFill/></a:ln>') +
               wsp(1.6, 1.2, preset("rect"), solid("28C8DC") + '<a:ln><a:noFill/></a:ln>', off=(2.4, 0.8)))
    group = anchor(4, "page", 1.0, "page", 6.2, 2.0, 1.0,
                   '<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%s" cy="%s"/>'
                   '<a:chOff x="0" y="0"/><a:chExt cx="%s" cy="%s"/></a:xfrm></wpg:grpSpPr>%s</wpg:wgp>'
                   % (emu(2.0), emu(1.0), emu(4.0), emu(2.0), members), WPG)
    darker = anchor(5, "page", 4.5, "page", 6.2, 1.5, 0.8,
                    wsp(1.5, 0.8, preset("rect"), '<a:solidFill><a:schemeClr val="accent5"><a:lumMod val="50000"/>'
                        '</a:schemeClr></a:solidFill><a:ln><a:noFill/></a:ln>'))
    triangle = anchor(6, "page", 4.5, "page", 7.6, 1.5, 1.0,
                      wsp(1.5, 1.0, '<a:custGeom><a:avLst/><a:gdLst/><a:pathLst><a:path w="300" h="200"><a:moveTo>'
                          '<a:pt x="0" y="200"/></a:moveTo><a:lnTo><a:pt x="150" y="0"/></a:lnTo><a:lnTo>'
                          '<a:pt x="300" y="200"/></a:lnTo><a:close/></a:path></a:pathLst></a:custGeom>',
                          solid("C828C8") + '<a:ln><a:noFill/></a:ln>'))
    turned = [anchor(7 + i, "page", x, "page", 8.9, 1.6, 0.6,
                     wsp(1.6, 0.6, preset("rect"), solid(colour) + '<a:ln><a:noFill/></a:ln>',
                         flip=' rot="%d"' % (degrees * 60000)))
              for i, (x, degrees, colour) in enumerate(((1.2, 90, "28A03C"), (3.0, 30, "6E3CA0")))]
    return [rect, styled, line, group, darker, triangle] + turned


def vml_runs():
    place = "position:absolute;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;"
    return [
        '<w:pict><v:rect style="%smargin-left:72pt;margin-top:300pt;width:144pt;height:72pt" fillcolor="#c828c8" '
        'strokecolor="#6e3ca0" strokeweight="3pt"><w10:wrap type="none"/></v:rect></w:pict>' % place,
        '<w:pict><v:oval style="%smargin-left:330pt;margin-top:300pt;width:144pt;height:72pt" filled="f" '
        'strokecolor="#28a03c" strokeweight="2pt"/></w:pict>' % place,
        '<w:pict><v:roundrect style="%smargin-left:72pt;margin-top:420pt;width:180pt;height:60pt" arcsize="0.3" '
        'fillcolor="#f0c81e" stroked="f"/></w:pict>' % place,
        '<w:pict><v:line style="%s" from="72pt,520pt" to="400pt,560pt" strokecolor="#2846d2" '
        'strokeweight="2pt"/></w:pict>' % place,
    ]


def inline(n, w, h, graphic):
    return (
        '<w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="%s" cy="%s"/>'
        '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="%d" name="Shape %d"/><wp:cNvGraphicFramePr/>'
        '<a:graphic><a:graphicData uri="%s">%s</a:graphicData></a:graphic></wp:inline></w:drawing>'
        % (emu(w), emu(h), n, n, WPS, graphic))


def inline_runs():
    return ['<w:t xml:space="preserve">Before the box </w:t>',
            inline(1, 2.0, 0.8, wsp(2.0, 0.8, preset("rect"), solid("DC2828") + '<a:ln><a:noFill/></a:ln>')),
            '<w:t xml:space="preserve"> between </w:t>',
            inline(2, 1.2, 0.6, wsp(1.2, 0.6, preset("ellipse"), solid("28A03C") + '<a:ln><a:noFill/></a:ln>')),
            '<w:t xml:space="preserve"> after.</w:t>']


def png(rgb, w=8, h=8):
    """A picture of one colour."""
    import struct
    import zlib
    rows = b"".join(b"\0" + bytes.fromhex(rgb) * w for _ in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def vml_floats(document):
    """The runs of vml-floats.docx, its pictures added to the document's part."""
    import io
    from docx.opc.constants import RELATIONSHIP_TYPE as RT
    ids = []
    for rgb in ("28C8DC", "6E3CA0"):
        image_part = document.part.package.get_or_add_image_part(io.BytesIO(png(rgb)))
        ids.append(document.part.relate_to(image_part, RT.IMAGE))
    place = "position:absolute;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;"
    return [
        '<w:pict><v:group style="%smargin-left:72pt;margin-top:400pt;width:200pt;height:100pt" '
        'coordsize="2000,1000" coordorigin="0,0"><v:rect style="position:absolute;left:0;top:0;width:1000;'
        'height:1000" fillcolor="#dc2828" stroked="f"/><v:oval style="position:absolute;left:1200;top:200;'
        'width:800;height:600" fillcolor="#28a03c" stroked="f"/></v:group></w:pict>' % place,
        '<w:pict><v:shape style="position:absolute;margin-left:0;margin-top:300pt;width:100pt;height:60pt;'
        'mso-position-horizontal:center;mso-position-horizontal-relative:margin;'
        'mso-position-vertical-relative:page" stroked="f"><v:imagedata r:id="%s"/></v:shape></w:pict>' % ids[0],
        '<w:pict><v:shape style="%smargin-left:400pt;margin-top:80pt;width:80pt;height:50pt" stroked="f">'
        '<v:imagedata r:id="%s"/></v:shape></w:pict>' % (place, ids[1]),
    ]


def picture_fills(document):
    """The runs of picture-fills.docx, its pictures added to the document's part."""
    import io
    from docx.opc.constants import RELATIONSHIP_TYPE as RT
    ids = []
    for rgb in ("B4783C", "3C78B4", "788C28"):
        image_part = document.part.package.get_or_add_image_part(io.BytesIO(png(rgb)))
        ids.append(document.part.relate_to(image_part, RT.IMAGE))

    def fill(rid, tile=False):
        return ('<a:blipFill dpi="0" rotWithShape="1"><a:blip r:embed="%s"/><a:srcRect/>%s</a:blipFill>'
                '<a:ln><a:noFill/></a:ln>' % (rid, '<a:tile tx="0" ty="0" sx="100000" sy="100000" flip="none" '
                                              'algn="tl"/>' if tile else '<a:stretch><a:fillRect/></a:stretch>'))
    return [
        anchor(1, "page", 1.0, "page", 4.0, 2.0, 1.0, wsp(2.0, 1.0, preset("rect"), fill(ids[0]))),
        anchor(2, "page", 4.5, "page", 4.0, 2.0, 1.2, wsp(2.0, 1.2, preset("ellipse"), fill(ids[1], True))),
        inline(3, 1.5, 0.6, wsp(1.5, 0.6, preset("rect"), fill(ids[2]))),
    ]


def turned_runs():
    right = ('<a:custGeom><a:avLst/><a:gdLst/><a:pathLst><a:path w="100" h="100"><a:moveTo><a:pt x="0" y="0"/>'
             '</a:moveTo><a:lnTo><a:pt x="100" y="100"/></a:lnTo><a:lnTo><a:pt x="0" y="100"/></a:lnTo><a:close/>'
             '</a:path></a:pathLst></a:custGeom>')
    return [anchor(1 + i, "page", x, "page", 4.0, 1.6, 1.0,
                   wsp(1.6, 1.0, right, solid(colour) + '<a:ln><a:noFill/></a:ln>',
                       flip=' rot="%d"%s' % (degrees * 60000, flips)))
            for i, (x, degrees, flips, colour) in enumerate(((1.0, 30, ' flipH="1"', "DC7814"),
                                                            (3.5, 60, ' flipV="1"', "14A0A0"),
                                                            (6.0, 120, ' flipH="1" flipV="1"', "8C5A28")))]


def write(path, runs, single=False):
    import docx
    from lxml import etree
    document = docx.Document()
    if callable(runs):
        runs = runs(document)
    for i in range(3):
        paragraph = document.add_paragraph("Paragraph %d of a page of drawn shapes." % i)
        if single:
            paragraph.paragraph_format.line_spacing = 1.0
        if i == 1:
            for run in runs:
                paragraph._p.append(etree.fromstring("<w:r %s>%s</w:r>" % (NS, run)))
    document.save(path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_drawn_shapes.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "word-shapes.docx"), word_runs())
    write(os.path.join(out, "vml-shapes.docx"), vml_runs())
    write(os.path.join(out, "inline-shapes.docx"), inline_runs(), single=True)
    write(os.path.join(out, "vml-floats.docx"), vml_floats)
    write(os.path.join(out, "picture-fills.docx"), picture_fills, single=True)
    write(os.path.join(out, "turned-shapes.docx"), turned_runs())
    print("word-shapes #dc2828 #2846d2 #9bbb59 #8064a2 #fa8c14 #f0c81e #28c8dc #%s #c828c8 #28a03c #6e3ca0" % hsl_half("4BACC6"))
    print("vml-shapes #c828c8 #6e3ca0 #28a03c #f0c81e #2846d2")
    print("inline-shapes #dc2828 #28a03c")
    print("vml-floats #dc2828 #28a03c #28c8dc #6e3ca0")
    print("picture-fills #b4783c #3c78b4 #788c28")
    print("turned-shapes #dc7814 #14a0a0 #8c5a28")


if __name__ == "__main__":
    main()
