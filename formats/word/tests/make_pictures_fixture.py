#!/usr/bin/python3
"""Writes pictures.fodt: a small PNG (drawn here) inline in the main text, in
a footnote and in the page header, and the same picture floating beside a
paragraph; and headpictures.fodt: the picture floating in the page header
beside its text, and plain main text. Converts them to pictures.doc and
headpictures.doc with LibreOffice (through the project's one runner):

    make_pictures_fixture.py [OUTDIR]     (default: the data folder beside this script)

LibreOffice writes each inline picture as a picture character whose
location modifier (0x6A03) points into "Data"; doc_walk.py --pictures reads
those operands for the independent check.
"""
import base64
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def png(width, height):
    """A red-green gradient, 8-bit RGB."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes(v for x in range(width) for v in (x * 255 // width, y * 255 // height, 64))
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def frame(name, anchor, width_in, extra=""):
    data = base64.b64encode(png(16, 12)).decode("ascii")
    return ('<draw:frame draw:name="%s" text:anchor-type="%s" svg:width="%sin" svg:height="%sin"%s>'
            '<draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
            % (name, anchor, width_in, width_in * 0.75, extra, data))


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:page-layout style:name="L1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in"
   fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>
  <style:header-style><style:header-footer-properties fo:min-height="0in" fo:margin-bottom="0.2in"/></style:header-style>
 </style:page-layout>
 <style:style style:name="Floating" style:family="graphic">
  <style:graphic-properties style:wrap="parallel" style:horizontal-pos="right" style:horizontal-rel="paragraph"
   style:vertical-pos="top" style:vertical-rel="paragraph"/>
 </style:style>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="L1">
  <style:header><text:p>Header %(header)s picture</text:p></style:header>
 </style:master-page>
</office:master-styles>
<office:body><office:text>
<text:p>Inline %(main)s picture in the main text<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Footnote %(note)s picture</text:p></text:note-body></text:note>.</text:p>
<text:p>%(floating)sA paragraph with a floating picture beside it.</text:p>
<text:p>End.</text:p>
</office:text></office:body>
</office:document>
""" % {"header": frame("HeaderPicture", "as-char", 0.5), "main": frame("MainPicture", "as-char", 1.0),
       "note": frame("NotePicture", "as-char", 0.4),
       "floating": frame("FloatingPicture", "paragraph", 1.5, ' draw:style-name="Floating"')}


HEAD_FODT = FODT.split("<office:master-styles>")[0] + """<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="L1">
  <style:header><text:p>%(floating)sHeader beside a floating picture</text:p></style:header>
 </style:master-page>
</office:master-styles>
<office:body><office:text>
<text:p>Main text.</text:p>
</office:text></office:body>
</office:document>
""" % {"floating": frame("HeaderFloating", "paragraph", 0.75, ' draw:style-name="Floating"')}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    for name, text in (("pictures", FODT), ("headpictures", HEAD_FODT)):
        path = os.path.join(out, name + ".fodt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(zvtools.convert(path, "doc", out))


if __name__ == "__main__":
    main()
