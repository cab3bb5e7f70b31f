#!/usr/bin/python3
"""Makes the drawing fixtures of the OfficeArt reader tests.

Writes a small PNG, a flat presentation (drawing.fodp) with a rectangle, an
ellipse, a line, a group of two rectangles and the PNG as an embedded
picture, and a flat spreadsheet (picture.fods) holding the same PNG. With
--convert, LibreOffice turns them into drawing.ppt and picture.xls.

With --seeds DIR, writes the fuzz seeds of the payload parser instead: the
OfficeArt blocks of the converted fixtures in OUTDIR, and one record of each
atom class built here.

Usage: make_officeart_fixtures.py OUTDIR [--convert] [--seeds DIR]
"""
import base64
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def png_bytes(width=16, height=12):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes((x * 16 % 256, y * 20 % 256, (x * y * 7) % 256)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


NS = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
    'xmlns:xlink="http://www.w3.org/1999/xlink" '
    'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
    'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"'
)


def image_frame(png, x, y):
    data = base64.b64encode(png).decode("ascii")
    return (
        f'<draw:frame draw:name="Picture" svg:x="{x}" svg:y="{y}" svg:width="4cm" svg:height="3cm">'
        f'<draw:image><office:binary-data>{data}</office:binary-data></draw:image></draw:frame>'
    )


def fodp(png):
    shapes = (
        '<draw:rect draw:name="Rectangle" svg:x="1cm" svg:y="1cm" svg:width="5cm" svg:height="3cm"/>'
        '<draw:ellipse draw:name="Ellipse" svg:x="8cm" svg:y="1cm" svg:width="4cm" svg:height="4cm"/>'
        '<draw:line draw:name="Line" svg:x1="1cm" svg:y1="8cm" svg:x2="10cm" svg:y2="12cm"/>'
        '<draw:g draw:name="Group">'
        '<draw:rect svg:x="14cm" svg:y="8cm" svg:width="2cm" svg:height="2cm"/>'
        '<draw:rect svg:x="17cm" svg:y="10cm" svg:width="3cm" svg:height="1cm"/>'
        '</draw:g>' + image_frame(png, "14cm", "1cm")
    )
    return (
        f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.presentation">'
        '<office:automatic-styles><style:page-layout style:name="PM1"><style:page-layout-properties '
        'fo:page-width="28cm" fo:page-height="21cm"/></style:page-layout></office:automatic-styles>'
        '<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/>'
        '</office:master-styles><office:body><office:presentation>'
        f'<draw:page draw:name="Slide1" draw:master-page-name="Default">{shapes}</draw:page>'
        '</office:presentation></office:body></office:document>\n'
    )


def fods(png):
    return (
        f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
        '<office:body><office:spreadsheet><table:table table:name="Sheet1"><table:shapes>'
        + image_frame(png, "1cm", "1cm")
        + '</table:shapes><table:table-row><table:table-cell/></table:table-row></table:table>'
        '</office:spreadsheet></office:body></office:document>\n'
    )


# A profile setting that keeps the rendered page preview out of the summary
# information, so the converted files stay small.
NO_THUMBNAIL = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" \
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="GenerateThumbnail" oor:op="fuse">\
<value>false</value></prop></item>
</oor:items>
"""


def convert(src, kind, outdir):
    zvtools.convert(src, kind, outdir, registry=NO_THUMBNAIL)


def one_slide_fodp(auto, shapes, styles="", height="21cm"):
    """A flat presentation of one 28 cm wide slide: the shared styles (an
    office:styles element only when there are some), the automatic styles
    after the page layout, and the slide's shapes."""
    shared = f"<office:styles>{styles}</office:styles>" if styles else ""
    return (
        f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.presentation">'
        f'{shared}'
        '<office:automatic-styles><style:page-layout style:name="PM1"><style:page-layout-properties '
        f'fo:page-width="28cm" fo:page-height="{height}"/></style:page-layout>{auto}</office:automatic-styles>'
        '<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/>'
        '</office:master-styles><office:body><office:presentation>'
        f'<draw:page draw:name="Slide1" draw:master-page-name="Default">{shapes}</draw:page>'
        '</office:presentation></office:body></office:document>\n'
    )


def write_slide_fixture(datadir, name, text, after=None):
    """Writes datadir/NAME.fodp; with --convert on the command line also
    NAME.ppt as LibreOffice converts it (without its page preview), then
    after(path of the .ppt) when given, for what LibreOffice does not write."""
    source = os.path.join(datadir, name + ".fodp")
    with open(source, "w") as f:
        f.write(text)
    if "--convert" in sys.argv[1:]:
        zvtools.convert(source, "ppt", datadir, registry=NO_THUMBNAIL)
        log = os.path.join(datadir, "soffice.log")
        if os.path.exists(log):
            os.remove(log)
        if after:
            after(os.path.join(datadir, name + ".ppt"))


def record(version, instance, rtype, body):
    return struct.pack("<HHI", (instance << 4) | version, rtype, len(body)) + body


def synthetic_records():
    u32 = lambda *v: struct.pack("<%dI" % len(v), *v)
    png = png_bytes(4, 4)
    blip = record(0, 0x6E0, 0xF01E, bytes(range(16)) + b"\xff" + png)
    name = "pic\0".encode("utf-16-le")
    bse = record(2, 6, 0xF007, bytes([6, 6]) + bytes(16) + struct.pack("<HIIIBBBB", 0xFF, len(blip), 1, 0, 0,
                                                                         len(name), 0, 0) + name + blip)
    emf = record(0, 0x3D4, 0xF01A, bytes(16) + u32(10, 0, 0, 100, 100, 9525, 9525, 3) + b"\x00\xfe" + b"abc")
    dib = record(0, 0x7A8, 0xF01F, bytes(16) + b"\xff" + u32(40, 2, 2) + struct.pack("<HH", 1, 1) +
                 u32(0, 8, 0, 0, 2, 0) + u32(0, 0xFFFFFF, 0, 0))
    complex_string = "Shape\0".encode("utf-16-le")
    vertices = struct.pack("<HHH", 2, 2, 8) + u32(0, 0, 100, 100)
    # Entries in ascending id order, complex ones flagged 0xC000, as the
    # record writer writes them.
    opt = record(3, 4, 0xF00B, struct.pack("<HI", 0x0004, 90 << 16) + struct.pack("<HI", 0xC145, len(vertices)) +
                 struct.pack("<HI", 0x0181, 0x08000001) + struct.pack("<HI", 0xC380, len(complex_string)) +
                 vertices + complex_string)
    atoms = [
        record(0, 0, 0xF006, u32(2050, 2, 3, 1, 1, 3)),
        record(0, 1, 0xF008, u32(2, 1025)),
        record(2, 1, 0xF00A, u32(1025, 0xA00)),
        record(1, 0, 0xF009, u32(0, 0, 100, 100)),
        record(0, 0, 0xF00F, u32(1, 2, 3, 4)),
        record(0, 0, 0xF11D, u32(5 | 0x80000000)),
        record(0, 1, 0xF118, struct.pack("<HH", 1, 2)),
        record(0, 0, 0xF119, u32(1, 0, 1025, 1025)),
        record(0, 2, 0xF11A, u32(0xFF, 0x08000001)),
        record(0, 1, 0xF11E, u32(0x20000000)),
        record(1, 0, 0xF012, u32(1, 2, 3, 4, 5, 6)),
        record(0, 0, 0xF013, u32(7, 0x212, 2, 10, 11)),
        record(0, 0, 0xF014, u32(8, 9)),
        record(0, 0, 0xF017, u32(8, 9)),
        record(3, 1, 0xF121, struct.pack("<HI", 0xC112, 3) + b"qt!"),
        record(0, 0, 0xF005, b"raw"),
        opt, bse, emf, dib,
    ]
    return record(0xF, 0, 0xF000, b"".join(atoms))


def write_seeds(outdir, seeddir):
    os.makedirs(seeddir, exist_ok=True)
    with open(os.path.join(seeddir, "every_atom"), "wb") as f:
        f.write(synthetic_records())
    import olefile
    ole = olefile.OleFileIO(os.path.join(outdir, "drawing.ppt"))
    data = ole.openstream("PowerPoint Document").read()
    found = {}

    def walk(start, end):
        p = start
        while p + 8 <= end:
            word, rtype, length = struct.unpack_from("<HHI", data, p)
            if rtype in (0x040B, 0x040C) and rtype not in found:
                found[rtype] = data[p + 8:p + 8 + length]
            elif word & 0xF == 0xF:
                walk(p + 8, p + 8 + length)
            p += 8 + length

    walk(0, len(data))
    for rtype, name in ((0x040B, "ppt_drawing_group"), (0x040C, "ppt_drawing")):
        with open(os.path.join(seeddir, name), "wb") as f:
            f.write(found[rtype])


def main():
    outdir = sys.argv[1]
    if "--seeds" in sys.argv[2:]:
        write_seeds(outdir, sys.argv[sys.argv.index("--seeds") + 1])
        return
    png = png_bytes()
    with open(os.path.join(outdir, "drawing.fodp"), "w") as f:
        f.write(fodp(png))
    with open(os.path.join(outdir, "picture.fods"), "w") as f:
        f.write(fods(png))
    if "--convert" in sys.argv[2:]:
        convert(os.path.join(outdir, "drawing.fodp"), "ppt", outdir)
        convert(os.path.join(outdir, "picture.fods"), "xls", outdir)


if __name__ == "__main__":
    main()
