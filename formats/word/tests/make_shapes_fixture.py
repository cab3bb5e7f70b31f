#!/usr/bin/python3
"""Writes shapes.fodt: a paragraph anchoring a group of two shapes (a
rectangle and an ellipse), then a last paragraph. Converts it to shapes.doc
with LibreOffice (through the project's one runner):

    make_shapes_fixture.py [OUTDIR]     (default: the data folder beside this script)

LibreOffice writes the group into DggInfo as a group container whose two
shapes carry 16-byte child anchors; make_short_anchors.py derives the
variant with 8-byte ones.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body>
  <office:text>
   <text:p>A group of two shapes follows.<draw:g text:anchor-type="paragraph" draw:z-index="0"><draw:rect
    svg:x="1cm" svg:y="1cm" svg:width="3cm" svg:height="2cm"/><draw:ellipse svg:x="5cm" svg:y="1.5cm"
    svg:width="2cm" svg:height="2cm"/></draw:g></text:p>
   <text:p>End.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "shapes.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODT)
    print(zvtools.convert(path, "doc", out))


if __name__ == "__main__":
    main()
