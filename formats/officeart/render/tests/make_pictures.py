#!/usr/bin/python3
"""Makes data/pictures.fodp, a slide of picture frames and simple shapes, and
with --convert has LibreOffice turn it into data/pictures.ppt:

    make_pictures.py --convert

Every frame shows the same 400 x 200 pixel PNG (stored at 100 pixels per
centimetre, so 4 cm x 2 cm). Four frames are cut on one side each by the
style's fo:clip, one on all four sides, and one is shown whole. Beside them:
a rounded rectangle, an ellipse, a line, a quarter arc and a fontwork text.
"""
import base64
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
from make_officeart_fixtures import one_slide_fodp, write_slide_fixture  # noqa: E402


WIDTH, HEIGHT, PER_METRE = 400, 200, 10000


def png():
    rows = b""
    for y in range(HEIGHT):
        rows += b"\x00" + b"".join(bytes((40 + (x // 50) * 25, 60 + (y // 50) * 40, 90)) for x in range(WIDTH))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    phys = struct.pack(">IIB", PER_METRE, PER_METRE, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"pHYs", phys)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


# fo:clip of each frame: top, right, bottom, left (cm); None shows it whole.
CLIPS = [
    (0, 0, 0, 1.0),
    (0.5, 0, 0, 0),
    (0, 1.5, 0, 0),
    (0, 0, 0.25, 0),
    (0.2, 0.8, 0.4, 0.6),
    None,
]


def fodp():
    picture = base64.b64encode(png()).decode("ascii")
    auto = '<style:style style:name="plain" style:family="graphic"><style:graphic-properties ' \
           'draw:stroke="solid" svg:stroke-color="#224466" draw:fill="solid" draw:fill-color="#ffcc00"/>' \
           '</style:style>'
    auto += '<style:style style:name="text" style:family="graphic"><style:graphic-properties draw:stroke="none" ' \
            'draw:fill="solid" draw:fill-color="#cc0000"/></style:style>'
    frames = ""
    for i, clip in enumerate(CLIPS):
        props = 'draw:stroke="none" draw:fill="none"'
        width, height = 4.0, 2.0
        if clip:
            props += ' fo:clip="rect(%gcm, %gcm, %gcm, %gcm)"' % clip
            width -= clip[1] + clip[3]
            height -= clip[0] + clip[2]
        auto += f'<style:style style:name="pic{i}" style:family="graphic"><style:graphic-properties {props}/>' \
                '</style:style>'
        frames += (f'<draw:frame draw:style-name="pic{i}" svg:x="{1 + (i % 3) * 5}cm" svg:y="{1 + (i // 3) * 3}cm" '
                   f'svg:width="{width:g}cm" svg:height="{height:g}cm"><draw:image>'
                   f'<office:binary-data>{picture}</office:binary-data></draw:image></draw:frame>')
    shapes = ('<draw:rect draw:style-name="plain" draw:corner-radius="0.5cm" svg:x="1cm" svg:y="8cm" '
              'svg:width="4cm" svg:height="2.5cm"/>'
              '<draw:ellipse draw:style-name="plain" svg:x="6cm" svg:y="8cm" svg:width="4cm" svg:height="2.5cm"/>'
              '<draw:line draw:style-name="plain" svg:x1="11cm" svg:y1="8cm" svg:x2="15cm" svg:y2="10.5cm"/>'
              '<draw:ellipse draw:style-name="plain" draw:kind="arc" draw:start-angle="0" draw:end-angle="90" '
              'svg:x="16cm" svg:y="8cm" svg:width="4cm" svg:height="4cm"/>'
              '<draw:custom-shape draw:style-name="text" svg:x="1cm" svg:y="13cm" svg:width="10cm" svg:height="3cm">'
              '<text:p>Zelvane</text:p><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" '
              'draw:type="fontwork-plain-text" draw:text-path="true" draw:text-path-mode="shape" '
              'draw:text-path-scale="path"/></draw:custom-shape>')
    return one_slide_fodp(auto, frames + shapes)


def main():
    write_slide_fixture(os.path.join(HERE, "data"), "pictures", fodp())


if __name__ == "__main__":
    main()
