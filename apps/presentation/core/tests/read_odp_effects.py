#!/usr/bin/python3
"""Lists what an .odp (LibreOffice's conversion of a presentation) shows of
text capitals, shadows and page sizes, as the presentation tests compare
them.

    read_odp_effects.py FILE.odp

Prints per text span of the first page "span TEXT shadow yes|no" (whether
its style, or its paragraph's, casts a text shadow, fo:text-shadow), per
shape of the first page "shape NAME shadow yes|no" (draw:shadow of its
graphic style), then "page W H" for each page layout of styles.xml."""
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def properties(root):
    """Style name -> merged attributes of its property elements."""
    out = {}
    for style in root.iter(q("style", "style")):
        values = {}
        for child in style:
            values.update(child.attrib)
        out[style.get(q("style", "name"))] = values
    return out


def main():
    with zipfile.ZipFile(sys.argv[1]) as odp:
        content = ET.fromstring(odp.read("content.xml"))
        styles = ET.fromstring(odp.read("styles.xml"))
    props = properties(content)
    props.update({k: v for k, v in properties(styles).items() if k not in props})
    page = next(content.iter(q("draw", "page")))
    for shape in page:
        graphic = props.get(shape.get(q("draw", "style-name")), {})
        shadowed = graphic.get(q("draw", "shadow")) == "visible"
        print("shape %s shadow %s" % (shape.get(q("draw", "name")) or "-", "yes" if shadowed else "no"))
        for para in shape.iter(q("text", "p")):
            para_style = props.get(para.get(q("text", "style-name")), {})
            for span in para.iter(q("text", "span")):
                own = props.get(span.get(q("text", "style-name")), {})
                shadow = own.get(q("fo", "text-shadow"), para_style.get(q("fo", "text-shadow"), "none"))
                print("span %s shadow %s" % ("".join(span.itertext()), "no" if shadow == "none" else "yes"))
    for layout in styles.iter(q("style", "page-layout-properties")):
        print("page %s %s" % (layout.get(q("fo", "page-width")), layout.get(q("fo", "page-height"))))


if __name__ == "__main__":
    main()
