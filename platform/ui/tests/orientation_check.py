#!/usr/bin/python3
# Writes source.png (a 5 x 3 picture, every pixel a different colour) into
# FOLDER, and for each image orientation NAME.png: the picture as it must be
# shown, turned and flipped by PIL's transpose.
#   orientation_check.py FOLDER
import os
import sys

from PIL import Image

folder = sys.argv[1]
source = Image.new("RGBA", (5, 3))
for y in range(3):
    for x in range(5):
        source.putpixel((x, y), (40 * x + 30, 80 * y + 20, 200 - 30 * x, 255))
source.save(os.path.join(folder, "source.png"))
T = Image.Transpose
shown = {
    "up": None,
    "down": T.ROTATE_180,
    "left": T.ROTATE_90,  # counter-clockwise
    "right": T.ROTATE_270,
    "up-mirrored": T.FLIP_LEFT_RIGHT,
    "down-mirrored": T.FLIP_TOP_BOTTOM,
    "left-mirrored": T.TRANSPOSE,
    "right-mirrored": T.TRANSVERSE,
}
for name, how in shown.items():
    (source if how is None else source.transpose(how)).save(os.path.join(folder, name + ".png"))
