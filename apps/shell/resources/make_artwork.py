#!/usr/bin/python3
"""Draws the shell bundle's artwork (our own pictures) into StowboxRes.bundle:
the home screen's four toolbar buttons (a new page, a Wi-Fi fan, a gear, a
question mark; 24 points, white on clear) and the transfer status bar's icon
(a Wi-Fi fan, 18 points), each at scales 1 and 2.

  make_artwork.py [FOLDER]    (default: StowboxRes.bundle beside this script)

Run it again after changing a picture here and commit its output with it."""
import math
import os
import sys

from PIL import Image, ImageDraw

WHITE = (255, 255, 255, 255)
K = 4  # supersampling


def canvas(side, scale):
    n = side * scale * K
    return Image.new("RGBA", (n, n), (0, 0, 0, 0)), n


def done(img, side, scale):
    return img.resize((side * scale, side * scale), Image.LANCZOS)


def new_document(scale):
    img, n = canvas(24, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    w = int(1.8 * u)
    page = [(5 * u, 2 * u), (14 * u, 2 * u), (19 * u, 7 * u), (19 * u, 22 * u), (5 * u, 22 * u)]
    d.line(page + [page[0]], fill=WHITE, width=w, joint="curve")
    d.line([(14 * u, 2 * u), (14 * u, 7 * u), (19 * u, 7 * u)], fill=WHITE, width=w)
    d.line([(12 * u, 11 * u), (12 * u, 19 * u)], fill=WHITE, width=w)
    d.line([(8 * u, 15 * u), (16 * u, 15 * u)], fill=WHITE, width=w)
    return done(img, 24, scale)


def wifi(side, scale, colour):
    img, n = canvas(side, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    cx, cy = 12 * u, 20 * u
    w = int(2.2 * u)
    for r in (6, 11, 16):
        d.arc((cx - r * u, cy - r * u, cx + r * u, cy + r * u), 225, 315, fill=colour, width=w)
    d.ellipse((cx - 2 * u, cy - 2 * u, cx + 2 * u, cy + 2 * u), fill=colour)
    return done(img, side, scale)


def settings(scale):
    img, n = canvas(24, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    cx = cy = 12 * u
    teeth = []
    for i in range(16):
        a = i * math.pi / 8
        r = (10.5 if i % 2 == 0 else 8) * u
        for da in (-0.16, 0.16):
            teeth.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
    d.polygon(teeth, fill=WHITE)
    d.ellipse((cx - 3.5 * u, cy - 3.5 * u, cx + 3.5 * u, cy + 3.5 * u), fill=(0, 0, 0, 0))
    return done(img, 24, scale)


def help_button(scale):
    img, n = canvas(24, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    w = int(1.8 * u)
    d.ellipse((2 * u, 2 * u, 22 * u, 22 * u), outline=WHITE, width=w)
    d.arc((8.5 * u, 5.5 * u, 15.5 * u, 12.5 * u), 190, 90, fill=WHITE, width=w)
    d.line([(12 * u, 12.3 * u), (12 * u, 15 * u)], fill=WHITE, width=w)
    d.ellipse((10.8 * u, 16.8 * u, 13.2 * u, 19.2 * u), fill=WHITE)
    return done(img, 24, scale)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "StowboxRes.bundle")
    os.makedirs(folder, exist_ok=True)
    for scale in (1, 2):
        suffix = "" if scale == 1 else "@2x"
        pictures = {
            "NewDocument": new_document(scale),
            "FileTransfersNoShadows": wifi(24, scale, WHITE),
            "Settings": settings(scale),
            "Help": help_button(scale),
            "FileTransferStatus": wifi(18, scale, (235, 240, 250, 255)),
        }
        for name, img in pictures.items():
            img.save(os.path.join(folder, name + suffix + ".png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
