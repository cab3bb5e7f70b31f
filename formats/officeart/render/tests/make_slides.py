#!/usr/bin/python3
"""Makes data/slides.fodp, a 16:9 presentation of shapes without text, one
theme a slide: preset shapes; groups with turned and mirrored members;
gradients and lines with arrowheads; bordered rectangles and offset shadows;
a picture with a border. With --convert LibreOffice turns it into
data/slides.ppt, and the four rectangles with 6 pt borders on slide 4 get
the compound line styles 1 to 4 (make_lines_shadows.set_line_styles):

    make_slides.py --convert

    make_slides.py --masks SLIDE PIXELS

prints the boxes left out when pictures of slide SLIDE drawn PIXELS wide
are compared, as X0,Y0,X1,Y1, one a line: on slide 4 the compound-bordered
rectangles (border included; the source cannot hold compound lines).
"""
import base64
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
from make_officeart_fixtures import NO_THUMBNAIL, NS  # noqa: E402
from make_fills import gradient, png, style_name  # noqa: E402
from make_lines_shadows import set_line_styles  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

PAGE_WIDTH_CM = 28.0
BORDERED = [(1.5, 1.5), (8.0, 1.5), (14.5, 1.5), (21.0, 1.5)]  # 5 x 3 cm each, slide 4
# Triangles only: LibreOffice draws the marker path of the source (a
# triangle) whatever kind its name gives the .ppt.
HEADS = ["msArrowEnd 5", "msArrowEnd 9", "msArrowEnd 6", "msArrowEnd 8", "msArrowEnd 4"]
GRADIENTS = ["Linear0", "Linear45", "Axial", "Radial"]


def style(name, props):
    return f'<style:style style:name="{name}" style:family="graphic"><style:graphic-properties {props}/></style:style>'


def custom(kind, x, y, w, h, style_name_, extra="", transform=None):
    place = (f'draw:transform="{transform}"' if transform else f'svg:x="{x}cm" svg:y="{y}cm"')
    return (f'<draw:custom-shape draw:style-name="{style_name_}" {place} svg:width="{w}cm" svg:height="{h}cm">'
            f'<draw:enhanced-geometry draw:type="{kind}"{extra}/></draw:custom-shape>')


def turned(x, y, degrees):
    return f"rotate({math.radians(degrees):.10f}) translate({x}cm {y}cm)"


def slides():
    auto = ""
    for i, colour in enumerate(["#3070c0", "#c05030", "#40a040", "#d0a020", "#8050b0", "#20a0a0", "#a03070",
                                "#707070"]):
        auto += style(f"solid{i}", f'draw:stroke="solid" svg:stroke-width="0.05cm" svg:stroke-color="#202020" '
                      f'draw:fill="solid" draw:fill-color="{colour}"')
    # 1: presets in two rows.
    kinds = ["rectangle", "round-rectangle", "ellipse", "isosceles-triangle", "diamond", "hexagon", "right-arrow",
             "star5"]
    one = "".join(custom(k, 1.5 + (i % 4) * 6.6, 1.5 + (i // 4) * 7.0, 5.0, 5.0 if i % 2 else 4.0, f"solid{i}")
                  for i, k in enumerate(kinds))
    # 2: groups; members turned and mirrored.
    two = ('<draw:g>' + custom("rectangle", 1.5, 1.5, 5, 3, "solid0")
           + custom("isosceles-triangle", 0, 0, 4, 3, "solid1", ' draw:mirror-vertical="true"',
                    turned(3.0, 7.5, 30))
           + '<draw:g>' + custom("right-arrow", 9, 2, 5, 2.5, "solid2", ' draw:mirror-horizontal="true"')
           + custom("ellipse", 0, 0, 4, 2.5, "solid3", "", turned(9.5, 9.0, -45)) + '</draw:g></draw:g>'
           + '<draw:g>' + custom("star5", 0, 0, 5, 5, "solid4", ' draw:mirror-horizontal="true"',
                                 turned(18.0, 7.0, 20))
           + custom("hexagon", 21, 8, 5, 4, "solid5", ' draw:mirror-vertical="true"') + '</draw:g>')
    # 3: gradients, then lines with arrowheads.
    for name in GRADIENTS:
        auto += style(f"g{name}", f'draw:stroke="none" draw:fill="gradient" draw:fill-gradient-name="{name}"')
    three = "".join(f'<draw:rect draw:style-name="g{n}" svg:x="{1.5 + i * 6.6}cm" svg:y="1.5cm" svg:width="5cm" '
                    'svg:height="4cm"/>' for i, n in enumerate(GRADIENTS))
    for i, head in enumerate(HEADS):
        auto += style(f"arrow{i}", f'draw:stroke="solid" svg:stroke-width="0.12cm" svg:stroke-color="#203060" '
                      f'draw:marker-end="{style_name(head)}" draw:marker-end-width="0.4cm"'
                      + (f' draw:marker-start="{style_name(HEADS[-1 - i])}" draw:marker-start-width="0.4cm"'
                         if i % 2 else ""))
        three += (f'<draw:line draw:style-name="arrow{i}" svg:x1="{2 + i * 5.2}cm" svg:y1="8cm" '
                  f'svg:x2="{5 + i * 5.2}cm" svg:y2="{13.5 - i * 0.8}cm"/>')
    # 4: compound borders (set after the conversion) and shadows.
    auto += style("border", 'draw:stroke="solid" svg:stroke-width="6pt" svg:stroke-color="#203060" '
                  'draw:stroke-linejoin="miter" draw:fill="solid" draw:fill-color="#ffffff"')
    four = "".join(f'<draw:rect draw:style-name="border" svg:x="{x}cm" svg:y="{y}cm" svg:width="5cm" '
                   'svg:height="3cm"/>' for x, y in BORDERED)
    for i, (dx, dy, colour, angle) in enumerate([(0.4, 0.3, "#404040", 0), (-0.3, 0.4, "#2050a0", 0),
                                                  (0.5, -0.2, "#808080", 25)]):
        auto += style(f"shadow{i}", f'draw:stroke="none" draw:fill="solid" draw:fill-color="#ffd070" '
                      f'draw:shadow="visible" draw:shadow-offset-x="{dx}cm" draw:shadow-offset-y="{dy}cm" '
                      f'draw:shadow-color="{colour}" draw:shadow-opacity="100%"')
        x, y = 2.0 + i * 8.5, 8.5
        place = f'draw:transform="{turned(x, y, angle)}"' if angle else f'svg:x="{x}cm" svg:y="{y}cm"'
        four += f'<draw:rect draw:style-name="shadow{i}" {place} svg:width="5cm" svg:height="3.5cm"/>'
    # 5: a picture with a border, and one without.
    picture = base64.b64encode(png(10, 8)).decode("ascii")
    auto += style("framed", 'draw:stroke="solid" svg:stroke-width="0.15cm" svg:stroke-color="#802020" '
                  'draw:fill="none"')
    auto += style("plain", 'draw:stroke="none" draw:fill="none"')
    five = "".join(f'<draw:frame draw:style-name="{s}" svg:x="{x}cm" svg:y="3cm" svg:width="8cm" svg:height="6cm">'
                   f'<draw:image><office:binary-data>{picture}</office:binary-data></draw:image></draw:frame>'
                   for s, x in (("framed", 3), ("plain", 16)))
    return auto, [one, two, three, four, five]


def fodp():
    auto, pages = slides()
    heads = sorted(set(HEADS))
    markers = "".join(
        f'<draw:marker draw:name="{style_name(h)}" draw:display-name="{h}" svg:viewBox="0 0 20 30" '
        'svg:d="M10 0l-10 30h20z"/>' for h in heads)
    styles = (markers + gradient("Linear0", "linear", 0) + gradient("Linear45", "linear", 45)
              + gradient("Axial", "axial", 0) + gradient("Radial", "radial", 0, ' draw:cx="50%" draw:cy="50%"'))
    body = "".join(f'<draw:page draw:name="Slide{n}" draw:master-page-name="Default">{p}</draw:page>'
                   for n, p in enumerate(pages, 1))
    return (
        f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.presentation">'
        f'<office:styles>{styles}</office:styles>'
        '<office:automatic-styles><style:page-layout style:name="PM1"><style:page-layout-properties '
        f'fo:page-width="{PAGE_WIDTH_CM}cm" fo:page-height="15.75cm"/></style:page-layout>{auto}'
        '</office:automatic-styles>'
        '<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/>'
        f'</office:master-styles><office:body><office:presentation>{body}'
        '</office:presentation></office:body></office:document>\n'
    )


def masks(slide, pixels):
    scale = pixels / PAGE_WIDTH_CM
    boxes = []
    if slide == 4:
        half = 6 / 72 * 2.54 / 2 + 0.1  # half the border, and a little for smoothing
        boxes = [(x - half, y - half, x + 5 + half, y + 3 + half) for x, y in BORDERED]
    for x0, y0, x1, y1 in boxes:
        print("%d,%d,%d,%d" % (math.floor(x0 * scale), math.floor(y0 * scale), math.ceil(x1 * scale),
                               math.ceil(y1 * scale)))


def main():
    if sys.argv[1:2] == ["--masks"]:
        masks(int(sys.argv[2]), int(sys.argv[3]))
        return
    data = os.path.join(HERE, "data")
    source = os.path.join(data, "slides.fodp")
    with open(source, "w") as f:
        f.write(fodp())
    if "--convert" in sys.argv[1:]:
        zvtools.convert(source, "ppt", data, registry=NO_THUMBNAIL)
        log = os.path.join(data, "soffice.log")
        if os.path.exists(log):
            os.remove(log)
        set_line_styles(os.path.join(data, "slides.ppt"))


if __name__ == "__main__":
    main()
