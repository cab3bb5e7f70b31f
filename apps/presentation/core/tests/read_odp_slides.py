#!/usr/bin/python3
"""Lists the slides of an .odp (LibreOffice's conversion of a presentation)
from its content.xml, as the presentation tests compare them.

    read_odp_slides.py FILE.odp [--format]

Prints "pages N", then per page "page P TITLE" (the text of its title
frame, else of its first shape with text, or "-") and per shape, in document order,
"P I KIND X Y W H TEXT": KIND is the element's name ("frame" with
"/image" for a picture frame, "custom-shape/TYPE" with the geometry's
type), X Y W H its unturned box in master units (576 an inch) with one
decimal (a shape placed by a transform: the box about the transform's
centre), and TEXT its paragraphs joined by "\\r" ("-" when empty).

With --format each shape line is followed by
"<TAB>shape fill F rot R anchor A" (F #rrggbb or none, R degrees
clockwise, A the text area's vertical alignment), per paragraph
"<TAB>para ALIGN list yes|no margin M indent I" (where its text and its
first line start, master units) and per span of text
"<TAB>span bold B italic I underline U size S font F colour C TEXT", from
the automatic styles ("-" where they say nothing).
"""
import math
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}
UNITS = {"cm": 576 / 2.54, "mm": 57.6 / 2.54, "in": 576.0, "pt": 8.0}
SHAPES = {"frame", "custom-shape", "rect", "ellipse", "line", "polygon", "path", "g", "connector"}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def length(value):
    if value is None:
        return None
    m = re.fullmatch(r"(-?[0-9.]+)(cm|mm|in|pt)", value)
    return float(m.group(1)) * UNITS[m.group(2)] if m else None


def automatic(root):
    styles = {}
    for style in root.iter(q("style", "style")):
        props = {}
        for child in style:
            props.update(child.attrib)
        styles[style.get(q("style", "name"))] = props
    lists = {}
    for style in root.iter(q("text", "list-style")):
        level = style.find("*")
        props = {}
        if level is not None:
            for child in level:
                props.update(child.attrib)
        lists[style.get(q("style", "name"))] = props
    return styles, lists


def units(value):
    v = length(value)
    return "-" if v is None else "%.1f" % v


def describe(number, index, shape, styles, lists):
    graphic = styles.get(shape.get(q("draw", "style-name")), {})
    fill = graphic.get(q("draw", "fill"), "-")
    if fill == "solid":
        fill = graphic.get(q("draw", "fill-color"), "-")
    rot = "0"
    m = re.search(r"rotate \(([-0-9.e]+)\)", shape.get(q("draw", "transform"), ""))
    if m:
        rot = "%.1f" % ((-math.degrees(float(m.group(1)))) % 360)
    anchor = graphic.get(q("draw", "textarea-vertical-align"), "-")
    print("\tshape fill %s rot %s anchor %s" % (fill, rot, anchor))
    for p in shape.iter(q("text", "p")):
        para = styles.get(p.get(q("text", "style-name")), {})
        listed = "no"
        margin = length(para.get(q("fo", "margin-left"))) or 0.0
        indent = margin + (length(para.get(q("fo", "text-indent"))) or 0.0)
        for lst in shape.iter(q("text", "list")):
            item = next((i for i in lst.iter(q("text", "list-item")) if p in list(i)), None)
            if item is not None:
                listed = "yes"
                level = lists.get(lst.get(q("text", "style-name")), {})
                before = length(level.get(q("text", "space-before"))) or 0.0
                label = length(level.get(q("text", "min-label-width"))) or 0.0
                indent = before
                margin = before + label
        print("\tpara %s list %s margin %.1f indent %.1f" %
              (para.get(q("fo", "text-align"), "-"), listed, margin, indent))
        for span in p.iter(q("text", "span")):
            t = styles.get(span.get(q("text", "style-name")), {})
            weight = t.get(q("fo", "font-weight"))
            style = t.get(q("fo", "font-style"))
            under = t.get(q("style", "text-underline-style"))
            print("\tspan bold %s italic %s underline %s size %s font %s colour %s %s" % (
                "-" if weight is None else ("1" if weight == "bold" else "0"),
                "-" if style is None else ("1" if style == "italic" else "0"),
                "-" if under is None else ("0" if under == "none" else "1"),
                t.get(q("fo", "font-size"), "-"), t.get(q("style", "font-name"), "-"),
                t.get(q("fo", "color"), "-"), "".join(span.itertext()) or "-"))


def paragraphs(element):
    out = []
    for p in element.iter():
        if p.tag in (q("text", "p"), q("text", "h")):
            out.append("".join(p.itertext()))
    return "\\r".join(out)


def main():
    formats = "--format" in sys.argv[2:]
    with zipfile.ZipFile(sys.argv[1]) as package:
        root = ET.fromstring(package.read("content.xml"))
    styles, lists = automatic(root)
    pages = root.findall(".//draw:page", NS)
    print("pages %d" % len(pages))
    for number, page in enumerate(pages, 1):
        shapes = [child for child in page if child.tag.split("}")[1] in SHAPES]
        title = "-"
        for shape in shapes:
            if shape.get(q("presentation", "class")) == "title":
                title = paragraphs(shape) or "-"
                break
        if title == "-":
            title = next((paragraphs(s) for s in shapes if paragraphs(s)), "-")
        print("page %d %s" % (number, title))
        for index, shape in enumerate(shapes):
            kind = shape.tag.split("}")[1]
            if kind == "frame" and shape.find("draw:image", NS) is not None:
                kind += "/image"
            geometry = shape.find("draw:enhanced-geometry", NS)
            if geometry is not None:
                kind += "/" + geometry.get(q("draw", "type"), "-")
            box = [length(shape.get(q("svg", name))) for name in ("x", "y", "width", "height")]
            m = re.search(r"rotate \(([-0-9.e]+)\) translate \(([-0-9.]+\w+) ([-0-9.]+\w+)\)",
                          shape.get(q("draw", "transform"), ""))
            if m and box[2] is not None and box[3] is not None:
                # The centre the transform puts the box's centre at.
                a, tx, ty = float(m.group(1)), length(m.group(2)), length(m.group(3))
                w, h = box[2] / 2, box[3] / 2
                cx = tx + w * math.cos(a) + h * math.sin(a)
                cy = ty - w * math.sin(a) + h * math.cos(a)
                box[0], box[1] = cx - w, cy - h
            place = " ".join("-" if v is None else "%.1f" % v for v in box)
            print("%d %d %s %s %s" % (number, index, kind, place, paragraphs(shape) or "-"))
            if formats:
                describe(number, index, shape, styles, lists)


if __name__ == "__main__":
    main()
