#!/usr/bin/python3
"""Makes data/fills.fodp, a slide of filled rectangles and of lines with
arrowheads, and with --convert has LibreOffice turn it into data/fills.ppt:

    make_fills.py --convert

The rectangles hold one fill each of the kinds LibreOffice writes to .ppt as
fills: solid with transparency, two-colour linear gradients at 0, 45 and 90
degrees, axial, radial, a tiled and a stretched bitmap. The lines hold one
arrowhead of each kind and, for the triangle, each of the nine sizes, named
as LibreOffice names the heads it can write ("msArrow<Kind>End N", where
N - 1 is three times the width class plus the length class).
"""
import base64
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
from make_officeart_fixtures import one_slide_fodp, write_slide_fixture  # noqa: E402



def png(width, height):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes((40 + x * 20, 200 - y * 20, 90)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def gradient(name, style, angle, extra=""):
    return (f'<draw:gradient draw:name="{name}" draw:style="{style}" draw:start-color="#cc2200" '
            f'draw:end-color="#0033aa" draw:start-intensity="100%" draw:end-intensity="100%" '
            f'draw:angle="{angle}deg" draw:border="0%"{extra}/>')


FILLS = [
    'draw:fill="solid" draw:fill-color="#ff8000" draw:opacity="60%"',
    'draw:fill="gradient" draw:fill-gradient-name="Linear0"',
    'draw:fill="gradient" draw:fill-gradient-name="Linear45"',
    'draw:fill="gradient" draw:fill-gradient-name="Linear90"',
    'draw:fill="gradient" draw:fill-gradient-name="Axial"',
    'draw:fill="gradient" draw:fill-gradient-name="Radial"',
    'draw:fill="bitmap" draw:fill-image-name="Picture" style:repeat="repeat"',
    'draw:fill="bitmap" draw:fill-image-name="Picture" style:repeat="stretch"',
]

# (end head, start head or None, stroke colour, stroke opacity or None)
LINES = [
    (None, None, "#000000", None),
    ("msArrowOpenEnd 5", "msArrowEnd 1", "#112233", None),
    ("msArrowStealthEnd 5", None, "#445566", "50%"),
    ("msArrowDiamondEnd 5", "msArrowOvalEnd 9", "#778899", None),
    ("msArrowOvalEnd 5", None, "#aabbcc", None),
] + [(f"msArrowEnd {n}", None, "#3366cc", None) for n in range(1, 10)]


def style_name(display):
    return display.replace(" ", "_20_")


def fodp():
    heads = sorted({h for line in LINES for h in line[:2] if h})
    markers = "".join(
        f'<draw:marker draw:name="{style_name(h)}" draw:display-name="{h}" svg:viewBox="0 0 20 30" '
        'svg:d="M10 0l-10 30h20z"/>' for h in heads)
    picture = base64.b64encode(png(8, 6)).decode("ascii")
    styles = (markers + gradient("Linear0", "linear", 0) + gradient("Linear45", "linear", 45)
              + gradient("Linear90", "linear", 90) + gradient("Axial", "axial", 0)
              + gradient("Radial", "radial", 0, ' draw:cx="50%" draw:cy="50%"')
              + f'<draw:fill-image draw:name="Picture"><office:binary-data>{picture}</office:binary-data>'
              '</draw:fill-image>')
    auto = "".join(f'<style:style style:name="fill{i}" style:family="graphic"><style:graphic-properties '
                   f'draw:stroke="none" {f}/></style:style>' for i, f in enumerate(FILLS))
    for i, (end, start, colour, opacity) in enumerate(LINES):
        props = f'draw:stroke="solid" svg:stroke-width="0.1cm" svg:stroke-color="{colour}"'
        if opacity:
            props += f' svg:stroke-opacity="{opacity}"'
        if end:
            props += f' draw:marker-end="{style_name(end)}" draw:marker-end-width="0.3cm"'
        if start:
            props += f' draw:marker-start="{style_name(start)}" draw:marker-start-width="0.3cm"'
        auto += f'<style:style style:name="line{i}" style:family="graphic"><style:graphic-properties {props}/>' \
                '</style:style>'
    shapes = "".join(f'<draw:rect draw:style-name="fill{i}" svg:x="{1 + (i % 4) * 6.5}cm" '
                     f'svg:y="{1 + (i // 4) * 4.5}cm" svg:width="5cm" svg:height="3.5cm"/>'
                     for i in range(len(FILLS)))
    shapes += "".join(f'<draw:line draw:style-name="line{i}" svg:x1="{1.5 + i * 1.8}cm" svg:y1="11cm" '
                      f'svg:x2="{1.5 + i * 1.8}cm" svg:y2="19cm"/>' for i in range(len(LINES)))
    return one_slide_fodp(auto, shapes, styles)


def main():
    write_slide_fixture(os.path.join(HERE, "data"), "fills", fodp())


if __name__ == "__main__":
    main()
