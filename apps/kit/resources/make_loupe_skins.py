#!/usr/bin/python3
"""Draws the text loupe's skins and masks (our own pictures) into
SharedRes.bundle: the caret loupe's everyday, Easter, Halloween, Valentine's
and Christmas frames (110 x 110 points), the selection loupe's frame
(140 x 100 points), each with its mask (opaque white where the lens shows
the text, clear elsewhere), at scales 1 and 2.

  make_loupe_skins.py [FOLDER]    (default: SharedRes.bundle beside this script)

A skin is clear inside its lens but for a faint glint, so that the text
drawn under it shows; its size is the loupe's size. Run it again after
changing a picture here and commit its output with it."""
import math
import os
import sys

from PIL import Image, ImageDraw

SUPER = 4  # drawn this many times larger, then reduced, for smooth edges

CARET = (110, 110)
SELECTION = (140, 100)
RIM = 5  # points


def canvas(size, scale):
    w, h = size
    return Image.new("RGBA", (w * scale * SUPER, h * scale * SUPER), (0, 0, 0, 0))


def reduce(img, size, scale):
    return img.resize((size[0] * scale, size[1] * scale), Image.LANCZOS)


def ring_colour(top, bottom, t):
    return tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(3)) + (255,)


def round_shape(d, box, radius, **kw):
    if radius is None:
        d.ellipse(box, **kw)
    else:
        d.rounded_rectangle(box, radius=radius, **kw)


def frame(size, scale, top, bottom, radius=None):
    """A rim shaded from top to bottom with a dark outline, a soft shadow
    line inside the rim and a glint in the upper lens."""
    k = scale * SUPER
    w, h = size[0] * k, size[1] * k
    img = canvas(size, scale)
    rim = RIM * k
    # The rim: horizontal bands of the shading clipped to the ring.
    shade = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    sd = ImageDraw.Draw(shade)
    for y in range(h):
        sd.line((0, y, w, y), fill=ring_colour(top, bottom, y / (h - 1)))
    ring = Image.new("L", (w, h), 0)
    rd = ImageDraw.Draw(ring)
    r = None if radius is None else radius * k
    round_shape(rd, (k, k, w - 1 - k, h - 1 - k), r, fill=255)
    round_shape(rd, (k + rim, k + rim, w - 1 - k - rim, h - 1 - k - rim),
                None if r is None else max(r - rim, 1), fill=0)
    img.paste(shade, (0, 0), ring)
    d = ImageDraw.Draw(img)
    round_shape(d, (k, k, w - 1 - k, h - 1 - k), r, outline=(40, 40, 44, 255), width=k)
    round_shape(d, (k + rim, k + rim, w - 1 - k - rim, h - 1 - k - rim), None if r is None else max(r - rim, 1),
                outline=(60, 60, 66, 200), width=k)
    # Glint: a thin pale arc in the upper left of the lens.
    inset = k + rim + 4 * k
    glint = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glint)
    if radius is None:
        gd.arc((inset, inset, w - 1 - inset, h - 1 - inset), 200, 250, fill=(255, 255, 255, 110), width=3 * k)
    else:
        gd.line((inset + r // 2, inset, w // 2, inset), fill=(255, 255, 255, 90), width=3 * k)
    return Image.alpha_composite(img, glint)


def mask(size, scale, radius=None):
    """Opaque white over the lens and under the rim's inner half."""
    k = scale * SUPER
    w, h = size[0] * k, size[1] * k
    img = canvas(size, scale)
    d = ImageDraw.Draw(img)
    inset = k + RIM * k // 2
    r = None if radius is None else max(radius * k - RIM * k // 2, 1)
    round_shape(d, (inset, inset, w - 1 - inset, h - 1 - inset), r, fill=(255, 255, 255, 255))
    return img


def around_rim(size, scale, count, start_deg):
    """Centres of `count` ornaments on the middle of a round rim."""
    k = scale * SUPER
    w, h = size[0] * k, size[1] * k
    cx, cy = (w - 1) / 2, (h - 1) / 2
    rad = w / 2 - k - RIM * k / 2
    for i in range(count):
        a = math.radians(start_deg + 360.0 * i / count)
        yield cx + rad * math.cos(a), cy + rad * math.sin(a)


def eggs(img, size, scale):
    d = ImageDraw.Draw(img)
    k = scale * SUPER
    colours = [(246, 160, 190), (150, 200, 250), (250, 220, 110), (160, 220, 150), (200, 170, 240)]
    for i, (x, y) in enumerate(around_rim(size, scale, 10, -90)):
        rx, ry = 3.2 * k, 4.2 * k
        d.ellipse((x - rx, y - ry, x + rx, y + ry), fill=colours[i % len(colours)] + (255,),
                  outline=(90, 70, 60, 255), width=max(1, k // 2))
        d.line((x - rx + k, y, x + rx - k, y), fill=(255, 255, 255, 255), width=max(1, k // 2))


def bats(img, size, scale):
    d = ImageDraw.Draw(img)
    k = scale * SUPER
    for i, (x, y) in enumerate(around_rim(size, scale, 8, -90)):
        if i % 2 == 0:
            # A small pumpkin: an orange disc with a dark stem.
            d.ellipse((x - 3.5 * k, y - 3 * k, x + 3.5 * k, y + 3 * k), fill=(240, 120, 20, 255),
                      outline=(70, 30, 0, 255), width=max(1, k // 2))
            d.line((x, y - 3 * k, x, y - 4.5 * k), fill=(40, 70, 20, 255), width=k)
        else:
            # A bat: two pointed wings about a small body.
            d.polygon([(x - 5 * k, y - 1 * k), (x - 1 * k, y + 1.5 * k), (x, y - 1 * k), (x + 1 * k, y + 1.5 * k),
                       (x + 5 * k, y - 1 * k), (x, y + 3 * k)], fill=(25, 20, 30, 255))
            d.ellipse((x - 1.2 * k, y - 1.5 * k, x + 1.2 * k, y + 1.5 * k), fill=(25, 20, 30, 255))


def hearts(img, size, scale):
    d = ImageDraw.Draw(img)
    k = scale * SUPER
    for x, y in around_rim(size, scale, 10, -90):
        s = 1.9 * k
        d.ellipse((x - 2 * s, y - 1.6 * s, x, y + 0.4 * s), fill=(255, 240, 245, 255))
        d.ellipse((x, y - 1.6 * s, x + 2 * s, y + 0.4 * s), fill=(255, 240, 245, 255))
        d.polygon([(x - 1.95 * s, y - 0.3 * s), (x + 1.95 * s, y - 0.3 * s), (x, y + 2 * s)], fill=(255, 240, 245, 255))


def holly(img, size, scale):
    d = ImageDraw.Draw(img)
    k = scale * SUPER
    for i, (x, y) in enumerate(around_rim(size, scale, 12, -90)):
        if i % 3 == 0:
            d.ellipse((x - 2.4 * k, y - 2.4 * k, x + 2.4 * k, y + 2.4 * k), fill=(210, 30, 40, 255),
                      outline=(110, 10, 20, 255), width=max(1, k // 2))
        else:
            # A small white star of two crossed strokes.
            for a in (0, 60, 120):
                t = math.radians(a)
                dx, dy = 2.6 * k * math.cos(t), 2.6 * k * math.sin(t)
                d.line((x - dx, y - dy, x + dx, y + dy), fill=(255, 255, 255, 255), width=max(1, k // 2 + 1))


SKINS = [
    # name, size, rim top and bottom colours, rounding (None: a circle), ornaments
    ("Circle_Magnifier", CARET, (236, 238, 242), (120, 124, 132), None, None),
    ("Easter_Magnifier", CARET, (250, 246, 200), (170, 200, 120), None, eggs),
    ("Halloween_Magnifier", CARET, (250, 170, 70), (170, 80, 10), None, bats),
    ("Valentines_Magnifier", CARET, (250, 120, 150), (170, 20, 50), None, hearts),
    ("Christmas_Magnifier", CARET, (60, 160, 80), (10, 80, 30), None, holly),
    ("Selection_Magnifier", SELECTION, (236, 238, 242), (120, 124, 132), 18, None),
]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "SharedRes.bundle")
    os.makedirs(folder, exist_ok=True)
    for name, size, top, bottom, radius, ornaments in SKINS:
        for scale, suffix in ((1, ""), (2, "@2x")):
            img = frame(size, scale, top, bottom, radius)
            if ornaments:
                ornaments(img, size, scale)
            reduce(img, size, scale).save(os.path.join(folder, name + suffix + ".png"), optimize=True)
            reduce(mask(size, scale, radius), size, scale).save(os.path.join(folder, name + "_Mask" + suffix + ".png"),
                                                                optimize=True)


main()
