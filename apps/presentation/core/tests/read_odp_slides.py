#!/usr/bin/python3
"""Lists the slides of an .odp (LibreOffice's conversion of a presentation)
from its content.xml, as the presentation tests compare them.

    read_odp_slides.py FILE.odp

Prints "pages N", then per page "page P TITLE" (the text of its title
frame, else of its first shape with text, or "-") and per shape, in document order,
"P I KIND X Y W H TEXT": KIND is the element's name ("frame" with
"/image" for a picture frame, "custom-shape/TYPE" with the geometry's
type), X Y W H its position and size in master units (576 an inch) with
one decimal, "-" for a shape placed by a transform, and TEXT its
paragraphs joined by "\\r" ("-" when empty).
"""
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


def paragraphs(element):
    out = []
    for p in element.iter():
        if p.tag in (q("text", "p"), q("text", "h")):
            out.append("".join(p.itertext()))
    return "\\r".join(out)


def main():
    with zipfile.ZipFile(sys.argv[1]) as package:
        root = ET.fromstring(package.read("content.xml"))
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
            place = " ".join("-" if v is None else "%.1f" % v for v in box)
            print("%d %d %s %s %s" % (number, index, kind, place, paragraphs(shape) or "-"))


if __name__ == "__main__":
    main()
