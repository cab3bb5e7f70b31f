#!/usr/bin/python3
"""Writes docpictures.fodt: one paragraph per picture kind, each picture
inline (as a character): a 4-colour quadrant PNG, the same PNG cropped to
its bottom-right quadrant, a JPEG, a BMP, an EMF and a WMF (both written
here record by record). LibreOffice turns it into docpictures.doc:

    make_doc_pictures.py OUTDIR
    soffice --headless --convert-to doc:"MS Word 97" OUTDIR/docpictures.fodt
"""
import base64
import io
import os
import struct
import sys

from PIL import Image

QUAD = [(220, 30, 30), (30, 160, 40), (30, 60, 210), (240, 200, 20)]


def quadrant(size):
    im = Image.new("RGB", (size, size))
    h = size // 2
    for i, colour in enumerate(QUAD):
        x, y = (i % 2) * h, (i // 2) * h
        for yy in range(y, y + h):
            for xx in range(x, x + h):
                im.putpixel((xx, yy), colour)
    return im


def encoded(im, fmt, **kw):
    out = io.BytesIO()
    im.save(out, fmt, **kw)
    return out.getvalue()


def emf():
    """100 x 100 device units: a red square top-left, a blue one bottom-right."""
    body = b""
    body += struct.pack("<IIIIII", 39, 24, 1, 0, 0x001E1EDC, 0)  # red brush (COLORREF 0x00BBGGRR)
    body += struct.pack("<III", 37, 12, 1)
    body += struct.pack("<IIiiii", 43, 24, 0, 0, 50, 50)
    body += struct.pack("<IIIIII", 39, 24, 2, 0, 0x00D23C1E, 0)  # blue brush
    body += struct.pack("<III", 37, 12, 2)
    body += struct.pack("<IIiiii", 43, 24, 50, 50, 100, 100)
    eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    records = 1 + 6 + 1
    total = 88 + len(body) + len(eof)
    header = struct.pack("<II", 1, 88)
    header += struct.pack("<iiii", 0, 0, 99, 99)
    header += struct.pack("<iiii", 0, 0, 2645, 2645)  # 0.01 mm at 96 dpi
    header += struct.pack("<IIIIHH", 0x464D4520, 0x10000, total, records, 3, 0)
    header += struct.pack("<III", 0, 0, 0)
    header += struct.pack("<iiii", 1024, 768, 271, 203)
    return header + body + eof


def wmf():
    """A placeable WMF of 1000 x 1000 logical units at 1440 an inch: a green
    square top-left and a yellow one bottom-right."""
    recs = b""
    recs += struct.pack("<IHhh", 5, 0x020B, 0, 0)  # SETWINDOWORG y, x
    recs += struct.pack("<IHhh", 5, 0x020C, 1000, 1000)  # SETWINDOWEXT y, x
    recs += struct.pack("<IHHIH", 7, 0x02FC, 0, 0x0028A01E, 0)  # green brush
    recs += struct.pack("<IHH", 4, 0x012D, 0)
    recs += struct.pack("<IHhhhh", 7, 0x041B, 500, 500, 0, 0)  # RECTANGLE bottom, right, top, left
    recs += struct.pack("<IHH", 4, 0x01F0, 0)  # DELETEOBJECT
    recs += struct.pack("<IHHIH", 7, 0x02FC, 0, 0x0014C8F0, 0)  # yellow brush
    recs += struct.pack("<IHH", 4, 0x012D, 0)
    recs += struct.pack("<IHhhhh", 7, 0x041B, 1000, 1000, 500, 500)
    recs += struct.pack("<IH", 3, 0)
    words = (18 + len(recs)) // 2
    meta = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, 7, 0)
    place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1000, 1000, 1440, 0)
    check = 0
    for i in range(10):
        check ^= struct.unpack_from("<H", place, i * 2)[0]
    return place + struct.pack("<H", check) + meta + recs


def frame(name, data, width_cm, height_cm, style="fr1"):
    return (f'<draw:frame draw:style-name="{style}" draw:name="{name}" text:anchor-type="as-char" '
            f'svg:width="{width_cm}cm" svg:height="{height_cm}cm" draw:z-index="0">'
            f'<draw:image><office:binary-data>{base64.b64encode(data).decode()}</office:binary-data>'
            f'</draw:image></draw:frame>')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    png = encoded(quadrant(64), "PNG", dpi=(81.28, 81.28))
    jpeg = encoded(quadrant(64), "JPEG", quality=95)
    bmp = encoded(quadrant(32), "BMP")
    pictures = [
        ("PNG", frame("png", png, 2, 2)),
        ("cropped PNG", frame("cropped", png, 1, 1, "fr2")),
        ("JPEG", frame("jpeg", jpeg, 3, 3)),
        ("BMP", frame("bmp", bmp, 2, 2)),
        ("EMF", frame("emf", emf(), 2.5, 2.5)),
        ("WMF", frame("wmf", wmf(), 2.5, 2.5)),
    ]
    paras = "".join(f'<text:p text:style-name="P1">{label} {f} end</text:p>' for label, f in pictures)
    doc = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/></office:font-face-decls>
<office:styles><style:default-style style:family="paragraph"><style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/></style:default-style></office:styles>
<office:automatic-styles>
<style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0.3cm"/></style:style>
<style:style style:name="fr1" style:family="graphic"><style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline" fo:border="none" fo:padding="0cm"/></style:style>
<style:style style:name="fr2" style:family="graphic"><style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline" fo:border="none" fo:padding="0cm" fo:clip="rect(1cm, 0cm, 0cm, 1cm)"/></style:style>
</office:automatic-styles>
<office:body><office:text>{paras}</office:text></office:body></office:document>
'''
    with open(os.path.join(out, "docpictures.fodt"), "w") as f:
        f.write(doc)


if __name__ == "__main__":
    main()
