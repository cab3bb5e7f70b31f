#!/usr/bin/python3
"""Makes data/turned_gradients.fodp, a slide of four tall rectangles filled
with rectangular gradients turned by 0, 30, 45 and 60 degrees, and with
--convert has LibreOffice turn it into data/turned_gradients.ppt:

    make_turned_gradients.py --convert

LibreOffice 7.4 writes these fills to .ppt as shades of the shape (fill
type 6) without their angle; the script then writes each angle into its
fill's fillAngle property in place (16.16 degrees; the stream keeps its
size), in the order of the shapes.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
from make_officeart_fixtures import one_slide_fodp, write_slide_fixture  # noqa: E402


ANGLES = [0, 30, 45, 60]
FILL_ANGLE = 0x18B


def fodp():
    styles, auto, shapes = "", "", ""
    for col, angle in enumerate(ANGLES):
        name = f"rectangular{angle}"
        styles += (f'<draw:gradient draw:name="{name}" draw:style="rectangular" draw:start-color="#cc2200" '
                   f'draw:end-color="#0033aa" draw:start-intensity="100%" draw:end-intensity="100%" '
                   f'draw:angle="{angle}deg" draw:border="0%" draw:cx="50%" draw:cy="50%"/>')
        auto += (f'<style:style style:name="f{name}" style:family="graphic"><style:graphic-properties '
                 f'draw:stroke="none" draw:fill="gradient" draw:fill-gradient-name="{name}"/></style:style>')
        shapes += (f'<draw:rect draw:style-name="f{name}" svg:x="{1 + col * 6.75}cm" svg:y="1.5cm" '
                   'svg:width="6cm" svg:height="8cm"/>')
    return one_slide_fodp(auto, shapes, styles)


def write_angles(path):
    """Writes the angles into the option tables that hold a fill angle."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    found = 0
    at = data.find(b"\x0b\xf0")
    while at >= 2:
        start = at - 2
        header, _, length = struct.unpack_from("<HHI", data, start)
        count = header >> 4
        if header & 0xF == 3 and 6 * count <= length and start + 8 + 6 * count <= len(data):
            for k in range(count):
                if struct.unpack_from("<H", data, start + 8 + 6 * k)[0] & 0x3FFF == FILL_ANGLE:
                    if found >= len(ANGLES):
                        sys.exit("more fill angles than shapes")
                    struct.pack_into("<i", data, start + 8 + 6 * k + 2, ANGLES[found] << 16)
                    found += 1
        at = data.find(b"\x0b\xf0", at + 2)
    if found != len(ANGLES):
        sys.exit("expected %d fill angles, found %d" % (len(ANGLES), found))
    with open(path, "wb") as f:
        f.write(data)


def main():
    write_slide_fixture(os.path.join(HERE, "data"), "turned_gradients", fodp(), write_angles)


if __name__ == "__main__":
    main()
