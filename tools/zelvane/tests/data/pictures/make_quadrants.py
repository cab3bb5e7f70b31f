#!/usr/bin/python3
"""Writes quad.png and quad.jpg: 40 x 30 pixels in four coloured quadrants
(red, green over blue, yellow), the pictures the edit scripts insert.

    make_quadrants.py OUTDIR
"""
import os
import sys

from PIL import Image

COLOURS = [(220, 30, 30), (30, 160, 40), (30, 60, 210), (240, 200, 20)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    im = Image.new("RGB", (40, 30))
    for y in range(30):
        for x in range(40):
            im.putpixel((x, y), COLOURS[(x >= 20) + 2 * (y >= 15)])
    im.save(os.path.join(out, "quad.png"))
    im.save(os.path.join(out, "quad.jpg"), quality=95)


if __name__ == "__main__":
    main()
