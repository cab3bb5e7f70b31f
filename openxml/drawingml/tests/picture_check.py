#!/usr/bin/python3
"""Checks the picture of a .docx drawing that our DrawingML writers wrote,
with tools of other makers: xmllint against the copied schemas, python-docx,
and LibreOffice (the project's runner).

usage: picture_check.py replace ECHO.txt DOCX WORK
       picture_check.py wrap INLINE.xml PNG WORK

replace: ECHO.txt is `zelvane dml-echo DOCX word/document.xml`; its first
a:graphic validates against dml-main.xsd (which imports dml-picture.xsd), is
put in place of the first a:graphic of the document part, and the new
package must show the same picture as DOCX.

wrap: INLINE.xml is a wp:inline our writers wrote (its picture's blip
embedding rId5); a minimal package is made around it with PNG as the image
part rId5, and must show that picture at the inline's extent.

Shows the picture: python-docx reads one inline shape of the extent's width
and height whose blip is the image part's bytes; LibreOffice converts the
package to .odt with a member under Pictures/ holding those bytes and a frame
of the extent's size (EMU to 1/100 mm, within 1).

Prints one line per difference; exit status 0 when there is none, 1 else.
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SCHEMA = os.path.join(ROOT, "openxml", "codegen", "xsd", "dml-main.xsd")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
DRAW = "{urn:oasis:names:tc:opendocument:xmlns:drawing:1.0}"
SVG = "{urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0}"
XLINK = "{http://www.w3.org/1999/xlink}"
GRAPHIC = re.compile(r"<a:graphic[ >].*?</a:graphic>", re.S)

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Default Extension="png" ContentType="image/png"/>
<Override PartName="/word/document.xml"
 ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>"""
PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Target="word/document.xml"
 Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"/>
</Relationships>"""
DOCUMENT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId5" Target="media/image1.png"
 Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"/>
</Relationships>"""
DOCUMENT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:drawing>\
@INLINE@</w:drawing></w:r></w:p></w:body></w:document>"""


def validate(graphic, work, problems):
    path = os.path.join(work, "graphic.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(graphic)
    result = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, path], capture_output=True, text=True)
    if result.returncode != 0:
        problems.append("the written a:graphic does not validate: %s" % result.stderr.strip())


def length_in_hundredths_mm(text):
    m = re.match(r"^([0-9.]+)(cm|mm|in|pt)$", text)
    if not m:
        raise ValueError("frame length %r" % text)
    factor = {"cm": 1000.0, "mm": 100.0, "in": 2540.0, "pt": 2540.0 / 72}[m.group(2)]
    return float(m.group(1)) * factor


def shows_picture(package, cx, cy, image, work, problems):
    """python-docx and LibreOffice see one picture of cx x cy EMU holding image."""
    import docx
    document = docx.Document(package)
    shapes = document.inline_shapes
    if len(shapes) != 1:
        problems.append("python-docx: %d inline shapes" % len(shapes))
    else:
        shape = shapes[0]
        if (shape.width, shape.height) != (cx, cy):
            problems.append("python-docx: %d x %d EMU, expected %d x %d" % (shape.width, shape.height, cx, cy))
        embed = shape._inline.graphic.graphicData.pic.blipFill.blip.embed
        if document.part.related_parts[embed].blob != image:
            problems.append("python-docx: the blip %s is not the picture's bytes" % embed)
    odt = zvtools.convert(package, "odt", os.path.join(work, "odt"))
    with zipfile.ZipFile(odt) as z:
        content = ET.fromstring(z.read("content.xml"))
        frames = [f for f in content.iter(DRAW + "frame") if f.find(DRAW + "image") is not None]
        if len(frames) != 1:
            problems.append("LibreOffice: %d picture frames" % len(frames))
            return
        href = frames[0].find(DRAW + "image").get(XLINK + "href", "")
        if not href.startswith("Pictures/") or z.read(href) != image:
            problems.append("LibreOffice: the frame's picture %r is not the image part" % href)
        for attr, emu in (("width", cx), ("height", cy)):
            got = length_in_hundredths_mm(frames[0].get(SVG + attr, ""))
            if abs(got - emu / 360.0) > 1:
                problems.append("LibreOffice: frame %s %.1f/100 mm, expected %.1f" % (attr, got, emu / 360.0))


def extent(inline):
    e = inline.find(WP + "extent")
    return int(e.get("cx")), int(e.get("cy"))


def replace(echo_path, package, work, problems):
    with open(echo_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    written = [lines[i + 1] for i in range(len(lines) - 1) if lines[i].startswith("# ")
               and lines[i].endswith("/graphic")]
    if not written:
        problems.append("no a:graphic in the echo")
        return
    validate(written[0], work, problems)
    with zipfile.ZipFile(package) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    document = dict((i.filename, data) for i, data in members)["word/document.xml"].decode("utf-8")
    if not GRAPHIC.search(document):
        problems.append("no a:graphic in word/document.xml")
        return
    changed = GRAPHIC.sub(lambda m: written[0], document, count=1)
    out = os.path.join(work, "written.docx")
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            z.writestr(info, changed.encode("utf-8") if info.filename == "word/document.xml" else data)
    root = ET.fromstring(document)
    cx, cy = extent(next(root.iter(WP + "inline")))
    with zipfile.ZipFile(package) as z:
        image = z.read([n for n in z.namelist() if n.startswith("word/media/")][0])
    shows_picture(out, cx, cy, image, work, problems)


def wrap(inline_path, png_path, work, problems):
    with open(inline_path, encoding="utf-8") as f:
        inline = f.read()
    with open(png_path, "rb") as f:
        image = f.read()
    graphic = GRAPHIC.search(inline)
    if not graphic:
        problems.append("no a:graphic in the inline")
        return
    validate(graphic.group(0), work, problems)
    out = os.path.join(work, "picture.docx")
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", PACKAGE_RELS)
        z.writestr("word/document.xml", DOCUMENT.replace("@INLINE@", inline))
        z.writestr("word/_rels/document.xml.rels", DOCUMENT_RELS)
        z.writestr("word/media/image1.png", image)
    cx, cy = extent(ET.fromstring(inline))
    shows_picture(out, cx, cy, image, work, problems)


def main(argv):
    if len(argv) != 5 or argv[1] not in ("replace", "wrap"):
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(argv[4], exist_ok=True)
    problems = []
    (replace if argv[1] == "replace" else wrap)(argv[2], argv[3], argv[4], problems)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
