#!/usr/bin/python3
"""Lists what data/extrusion.fodp says of the extrusion of its custom shapes,
one line each in page order:

    FORE BACK ROTX ROTY SKEWAMOUNT SKEWANGLE

depths in drawing units of 1/576 inch (EMU / 1587.5; the depth attribute's
fraction is the share in front of the shape), angles in degrees, the skew
amount in percent.

    fodp_extrusion.py FILE.fodp
"""
import re
import sys
import xml.etree.ElementTree as ET

DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
EMU = {"cm": 360000.0, "mm": 36000.0, "in": 914400.0, "pt": 12700.0}


def emu(length):
    m = re.fullmatch(r"(-?[0-9.]+)(cm|mm|in|pt)", length)
    return float(m.group(1)) * EMU[m.group(2)]


def main():
    root = ET.parse(sys.argv[1]).getroot()
    for geometry in root.iter("{%s}enhanced-geometry" % DRAW):
        if geometry.get("{%s}extrusion" % DRAW) != "true":
            continue
        depth, fraction = geometry.get("{%s}extrusion-depth" % DRAW).split()
        total = emu(depth) / 1587.5
        fore = total * float(fraction)
        rx, ry = (float(v) for v in geometry.get("{%s}extrusion-rotation-angle" % DRAW).split())
        amount, angle = (float(v) for v in geometry.get("{%s}extrusion-skew" % DRAW).split())
        print("%.3f %.3f %g %g %g %g" % (fore, total - fore, rx, ry, amount, angle))
    return 0


if __name__ == "__main__":
    sys.exit(main())
