#!/usr/bin/python3
"""Draws the filmstrip's delete button (our own picture) into PrezmoViewerRes
beside this script:

  DeleteX.png      12 x 12 pixels: a red disc with a white edge and a white
                   cross, on clear
  DeleteX@2x.png   the same at 24 x 24 pixels
  DeleteX_iph_Portrait.png, DeleteX_iph_Landscape.png
                   the phone's delete buttons, 22 x 22 pixels: the same
                   disc, larger, for a strip along the bottom and for the
                   column at the left
  DeleteX_Mask_Portrait.png, DeleteX_Mask_Landscape.png
                   the thumbnail masks under them, drawn centred on the
                   button: a black disc a little larger than it, on clear

  make_filmstrip_art.py [FOLDER]   (default: PrezmoViewerRes beside this script)

Run it again after changing the picture here and commit its output with it."""
import os
import sys

from PIL import Image, ImageDraw

K = 8  # supersampling


def delete_x(side):
    s = side * K
    big = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    edge = max(1, side // 12) * K
    d.ellipse([0, 0, s - 1, s - 1], fill=(255, 255, 255, 255))
    d.ellipse([edge, edge, s - 1 - edge, s - 1 - edge], fill=(204, 32, 32, 255))
    a, b = s * 0.32, s * 0.68
    w = max(1, round(side / 8)) * K
    d.line([(a, a), (b, b)], fill=(255, 255, 255, 255), width=w)
    d.line([(a, b), (b, a)], fill=(255, 255, 255, 255), width=w)
    return big.resize((side, side), Image.LANCZOS)


def mask_disc(width, height, cx, cy, radius):
    big = Image.new("RGBA", (width * K, height * K), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    d.ellipse([(cx - radius) * K, (cy - radius) * K, (cx + radius) * K, (cy + radius) * K], fill=(0, 0, 0, 255))
    return big.resize((width, height), Image.LANCZOS)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                   "PrezmoViewerRes")
    delete_x(12).save(os.path.join(folder, "DeleteX.png"))
    delete_x(24).save(os.path.join(folder, "DeleteX@2x.png"))
    delete_x(22).save(os.path.join(folder, "DeleteX_iph_Portrait.png"))
    delete_x(22).save(os.path.join(folder, "DeleteX_iph_Landscape.png"))
    mask_disc(26, 26, 13, 13, 13).save(os.path.join(folder, "DeleteX_Mask_Portrait.png"))
    mask_disc(26, 26, 13, 13, 13).save(os.path.join(folder, "DeleteX_Mask_Landscape.png"))


if __name__ == "__main__":
    main()
