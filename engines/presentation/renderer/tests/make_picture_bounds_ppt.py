#!/usr/bin/python3
"""Makes tests/data/picture_bounds.ppt: a slide of one metafile picture, a
purple band under a yellow triangle drawn by a WMF built here (no placeable
header; a window extent of 1 x 1 set first, the picture's own 400 x 100
after it), saved by LibreOffice as .ppt from picture_bounds.fodp (written
here, the WMF inside it) through the project's runner
(tools/testsupport/zvtools.py); then the bounds in the header of every
metafile blip of the "Pictures" stream are set to 0, 0, 1, 1, as some
writers leave them:

    /usr/bin/python3 engines/presentation/renderer/tests/make_picture_bounds_ppt.py"""
import base64
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, os.path.join(ROOT, "formats", "powerpoint", "tests"))
import pptfiles as P  # noqa: E402
import zvtools  # noqa: E402

DATA = os.path.join(HERE, "data")


def record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + b"".join(struct.pack("<h", w) for w in words)


def wmf():
    band = [(0, 0), (400, 0), (400, 60), (300, 90), (200, 100), (100, 90), (0, 60)]
    body = record(0x103, 8)                      # SetMapMode(MM_ANISOTROPIC)
    body += record(0x20B, 0, 0)                  # SetWindowOrg
    body += record(0x20C, 1, 1)                  # SetWindowExt 1 x 1
    body += record(0x20C, 100, 400)              # SetWindowExt 400 x 100
    body += struct.pack("<IHHII", 7, 0x2FC, 0, 0x006F1629, 0)[:14]  # CreateBrushIndirect, purple
    body += record(0x12D, 0)                     # SelectObject
    body += struct.pack("<IHHhhhhh", 8, 0x2FA, 5, 0, 0, 0, 0, 0)[:16]  # CreatePenIndirect, null pen
    body += record(0x12D, 1)
    body += record(0x324, len(band), *[v for p in band for v in p])  # Polygon
    body += struct.pack("<IHHII", 7, 0x2FC, 0, 0x0000D0F0, 0)[:14]  # yellow brush
    body += record(0x12D, 2)
    tri = [(250, 10), (390, 10), (320, 50)]
    body += record(0x324, len(tri), *[v for p in tri for v in p])
    body += record(0x0000)                       # EOF
    size = 18 + len(body)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, size // 2, 3, 16, 0)
    return header + body


FODP = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" \
xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" \
xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" \
xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" \
xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" \
xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" office:version="1.3" \
office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="25.4cm" \
fo:page-height="19.05cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body>
  <office:presentation>
   <draw:page draw:name="Slide1" draw:master-page-name="Default">
    <draw:frame svg:x="5cm" svg:y="2cm" svg:width="16cm" svg:height="4cm"><draw:image>\
<office:binary-data>%s</office:binary-data></draw:image></draw:frame>
   </draw:page>
  </office:presentation>
 </office:body>
</office:document>
"""


def without_bounds(pictures):
    """The Pictures stream with the bounds of each metafile blip's header set
    to 0, 0, 1, 1."""
    out, p = bytearray(pictures), 0
    while p + 8 <= len(out):
        word, rtype, length = struct.unpack_from("<HHI", out, p)
        if rtype in (0xF01A, 0xF01B, 0xF01C):
            uids = 32 if (word >> 4) in (0x3D5, 0x217, 0x543) else 16
            struct.pack_into("<iiii", out, p + 8 + uids + 4, 0, 0, 1, 1)
        p += 8 + length
    return bytes(out)


def main():
    with tempfile.TemporaryDirectory(prefix="zv-picture-bounds-") as work:
        fodp = os.path.join(work, "picture_bounds.fodp")
        with open(fodp, "w") as f:
            f.write(FODP % base64.b64encode(wmf()).decode())
        zvtools.convert(fodp, "ppt", work, registry=zvtools.NO_THUMBNAIL)
        streams = P.read_streams(os.path.join(work, "picture_bounds.ppt"))
    tree = {P.CURRENT_USER: streams[P.CURRENT_USER], P.DOCUMENT: streams[P.DOCUMENT],
            P.PICTURES: without_bounds(streams[P.PICTURES])}
    P.write_cfb(os.path.join(DATA, "picture_bounds.ppt"), tree)


zvtools.run_main(main)
