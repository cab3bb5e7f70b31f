#!/usr/bin/python3
"""Writes OUT_DIR/anchored-pictures.docx: pictures floating as Word places
them, a wp:anchor frame in the run's w:drawing (no mc:AlternateContent
about it), the text wrapping square round each.

Made with python3-docx (each picture added inline at its size) and
python3-lxml (its wp:inline then turned into a wp:anchor placed by
wp:posOffset). Each picture is a PNG of four coloured quarters, colours of
its own, standing on the right of the page where no line of the short
paragraphs reaches:
  picture 1  in the second paragraph, from the page's left edge and top
  picture 2  in the fourth, from the column's left and its paragraph's top
  picture 3  in the sixth, from the page's left edge and its paragraph's top
Each stands among the text of its paragraph ("... before" picture "after
...").

Also writes OUT_DIR/anchored-header.docx: three lines of text, a header
floating picture 1's colours at 5 inches from the page's left edge and 0.2
inch from its top, and a footer floating picture 2's at the right of the
margin (wp:align), 0.1 inch below the footer paragraph's top.

Usage: /usr/bin/python3 make_anchored_pictures.py OUT_DIR (the copy in
data/, which the word processor's app-run script opens, is its
anchored-pictures.docx).
"""
import io
import os
import sys

EMU = 914400
COLOURS = (
    ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)),
    ((40, 200, 220), (200, 40, 200), (250, 140, 20), (110, 60, 160)),
    ((120, 200, 40), (160, 90, 40), (40, 120, 120), (230, 110, 150)),
)
# (horizontal relation, inches, vertical relation, inches, width, height)
PLACES = (
    ("page", 5.0, "page", 0.35, 1.5, 0.5),
    ("column", 3.8, "paragraph", 0.1, 1.6, 0.8),
    ("page", 4.9, "paragraph", 0.6, 1.2, 1.0),
)


def png(colours, width=120, height=60):
    from PIL import Image
    im = Image.new("RGB", (width, height))
    for x in range(width):
        for y in range(height):
            im.putpixel((x, y), colours[(x >= width // 2) + 2 * (y >= height // 2)])
    out = io.BytesIO()
    im.save(out, "PNG")
    return out.getvalue()


def anchor(inline, place, index):
    """The wp:anchor standing for the wp:inline, placed by offsets."""
    from lxml import etree
    wp = inline.nsmap.get("wp") or "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"

    def el(name, **attrs):
        e = etree.Element("{%s}%s" % (wp, name))
        for k, v in attrs.items():
            e.set(k, v)
        return e

    horizontal, x, vertical, y = place[:4]
    a = el("anchor", distT="0", distB="0", distL="114300", distR="114300", simplePos="0",
           relativeHeight=str(251659264 + index), behindDoc="0", locked="0", layoutInCell="1", allowOverlap="1")
    a.append(el("simplePos", x="0", y="0"))
    for name, relation, inches in (("positionH", horizontal, x), ("positionV", vertical, y)):
        p = el(name, relativeFrom=relation)
        offset = el("posOffset")
        offset.text = str(int(round(inches * EMU)))
        p.append(offset)
        a.append(p)
    children = list(inline)
    extent = [c for c in children if etree.QName(c).localname == "extent"][0]
    a.append(extent)
    a.append(el("effectExtent", l="0", t="0", r="0", b="0"))
    a.append(el("wrapSquare", wrapText="bothSides"))
    for c in children:
        if etree.QName(c).localname not in ("extent", "effectExtent"):
            a.append(c)
    return a


def main(out_dir):
    import docx
    from docx.shared import Inches, Pt
    d = docx.Document()
    normal = d.styles["Normal"]
    normal.font.name = "Liberation Serif"
    normal.font.size = Pt(12)
    normal.paragraph_format.space_after = Pt(6)
    normal.paragraph_format.line_spacing = 1.0
    texts = ["Line %d of plain text." % i for i in range(8)]
    inlines = []
    for i, text in enumerate(texts):
        p = d.add_paragraph()
        picture = {1: 0, 3: 1, 5: 2}.get(i)
        if picture is None:
            p.add_run(text)
            continue
        p.add_run("Text before")
        place = PLACES[picture]
        run = p.add_run()
        run.add_picture(io.BytesIO(png(COLOURS[picture])), width=Inches(place[4]), height=Inches(place[5]))
        inlines.append((run, place, picture))
        p.add_run(" after it.")
    for run, place, picture in inlines:
        inline = run._r.xpath(".//wp:inline")[0]
        inline.getparent().replace(inline, anchor(inline, place, picture))
    os.makedirs(out_dir, exist_ok=True)
    d.save(os.path.join(out_dir, "anchored-pictures.docx"))
    header_and_footer(out_dir)


def header_and_footer(out_dir):
    """A header's and a footer's floating picture, the one placed by offsets,
    the other by an alignment across."""
    import docx
    from docx.shared import Inches, Pt
    from lxml import etree
    d = docx.Document()
    d.styles["Normal"].font.name = "Liberation Serif"
    d.styles["Normal"].font.size = Pt(12)
    for i in range(3):
        d.add_paragraph("Line %d of plain text." % i)
    section = d.sections[0]
    for paragraph, text, picture, place in (
            (section.header.paragraphs[0], "Header text", 0, ("page", 5.0, "page", 0.2, 1.5, 0.5)),
            (section.footer.paragraphs[0], "Footer text", 1, ("margin", 0.0, "paragraph", 0.1, 1.6, 0.4))):
        paragraph.add_run(text)
        run = paragraph.add_run()
        run.add_picture(io.BytesIO(png(COLOURS[picture])), width=Inches(place[4]), height=Inches(place[5]))
        inline = run._r.xpath(".//wp:inline")[0]
        floating = anchor(inline, place, picture)
        if picture == 1:
            across = [c for c in floating if etree.QName(c).localname == "positionH"][0]
            for c in list(across):
                across.remove(c)
            aligned = etree.SubElement(across, etree.QName(floating, "align").text)
            aligned.text = "right"
        inline.getparent().replace(inline, floating)
    d.save(os.path.join(out_dir, "anchored-header.docx"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_anchored_pictures.py OUT_DIR")
    main(sys.argv[1])
