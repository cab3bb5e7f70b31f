#!/usr/bin/python3
"""Lists what data/lines_shadows.fodp says of its rectangles, one line each
in page order, in drawing units of 1/576 inch (EMU / 1587.5):

    line WIDTH                   a rectangle with a border of that width
    shadow DX DY                 a rectangle casting a shadow at that offset

    fodp_lines_shadows.py FILE.fodp [--masks PIXELS]

With --masks, prints instead the box of each bordered rectangle, border
included, on a slide picture PIXELS wide, as X0,Y0,X1,Y1.
"""
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}
EMU = {"cm": 360000.0, "mm": 36000.0, "in": 914400.0, "pt": 12700.0}


def attr(el, name):
    prefix, local = name.split(":")
    return el.get("{%s}%s" % (NS[prefix], local))


def emu(length):
    m = re.fullmatch(r"(-?[0-9.]+)(cm|mm|in|pt)", length)
    return float(m.group(1)) * EMU[m.group(2)]


def main():
    root = ET.parse(sys.argv[1]).getroot()
    styles = {}
    for el in root.find("office:automatic-styles", NS):
        props = el.find("style:graphic-properties", NS)
        if props is not None:
            styles[attr(el, "style:name")] = props
    layout = root.find(".//style:page-layout-properties", NS)
    page_width = emu(attr(layout, "fo:page-width"))
    masks = None
    if "--masks" in sys.argv[2:]:
        masks = float(sys.argv[sys.argv.index("--masks") + 1]) / page_width
    for rect in root.find(".//draw:page", NS).findall("draw:rect", NS):
        props = styles[attr(rect, "draw:style-name")]
        if attr(props, "draw:shadow") == "visible":
            if masks is None:
                print("shadow %.3f %.3f" % (emu(attr(props, "draw:shadow-offset-x")) / 1587.5,
                                            emu(attr(props, "draw:shadow-offset-y")) / 1587.5))
            continue
        width = emu(attr(props, "svg:stroke-width"))
        if masks is None:
            print("line %.3f" % (width / 1587.5))
            continue
        x, y = emu(attr(rect, "svg:x")), emu(attr(rect, "svg:y"))
        w, h = emu(attr(rect, "svg:width")), emu(attr(rect, "svg:height"))
        pad = width + 36000  # the border reaches half its width out; 1 mm to spare
        print("%d,%d,%d,%d" % (int((x - pad) * masks), int((y - pad) * masks),
                               int((x + w + pad) * masks) + 1, int((y + h + pad) * masks) + 1))


if __name__ == "__main__":
    main()
