#!/usr/bin/python3
"""Writes data/aschar.fodt: a PNG, a JPEG, the PNG cropped, an EMF and a WMF
in one line, each anchored as a character, 1 inch by 0.75 inch (the
quadrant pictures of tools/zelvane/tests/data/pictures).
Converts it to data/aschar.doc with LibreOffice (the project's one runner):

    make_aschar_pictures.py [OUTDIR]      (default: data/ beside this script)

LibreOffice writes the uncropped pictures as picture characters; the
cropped one as a drawing shape anchored at a U+0008 character followed by a
picture character of the frame's size whose own shape has no blip.
"""
import base64
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

PICTURES = os.path.join(ROOT, "tools", "zelvane", "tests", "data", "pictures")


def frame(name, file_name, style=""):
    with open(os.path.join(PICTURES, file_name), "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return ('<draw:frame draw:name="%s" text:anchor-type="as-char" svg:width="1in" svg:height="0.75in"%s>'
            '<draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
            % (name, style, data))


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="Crop" style:family="graphic">
  <style:graphic-properties fo:clip="rect(0.1in, 0.2in, 0.05in, 0.1in)"/>
 </style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p>a %(png)s b %(jpeg)s c %(cropped)s d %(emf)s e %(wmf)s</text:p>
<text:p>End.</text:p>
</office:text></office:body>
</office:document>
""" % {"png": frame("Png", "quad.png"), "jpeg": frame("Jpeg", "quad.jpg"),
       "cropped": frame("Cropped", "quad.png", ' draw:style-name="Crop"'), "emf": frame("Emf", "quad.emf"),
       "wmf": frame("Wmf", "quad.wmf")}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "aschar.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODT)
    print(zvtools.convert(path, "doc", out))


if __name__ == "__main__":
    main()
