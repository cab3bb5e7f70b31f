#!/usr/bin/python3
"""Draws the shared resource bundle's artwork (our own pictures) into
SharedRes.bundle: the progress panel's cancel button at scales 1 and 2, the
screens' generic background and the toolbox's toggle segments (left end,
middle, right end; off and on) at scales 1 and 2.

  make_artwork.py [FOLDER]    (default: SharedRes.bundle beside this script)

Run it again after changing a picture here and commit its output with it."""
import os
import sys

from PIL import Image, ImageDraw


def cancel_button(scale):
    """A dark disc with a white ring and a white cross, 35 points."""
    side = 35 * scale
    big = Image.new("RGBA", (side * 4, side * 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    s = side * 4
    d.ellipse((2 * 4 * scale, 2 * 4 * scale, s - 2 * 4 * scale, s - 2 * 4 * scale), fill=(40, 40, 44, 255),
              outline=(255, 255, 255, 255), width=3 * 4 * scale)
    a, b = int(s * 0.33), int(s * 0.67)
    d.line((a, a, b, b), fill=(255, 255, 255, 255), width=4 * 4 * scale)
    d.line((a, b, b, a), fill=(255, 255, 255, 255), width=4 * 4 * scale)
    return big.resize((side, side), Image.LANCZOS)


def generic_background():
    """A quiet vertical blue-grey gradient with a fine diagonal weave."""
    w, h = 320, 480
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        t = y / (h - 1)
        base = (int(92 + 40 * t), int(104 + 38 * t), int(122 + 34 * t))
        for x in range(w):
            k = 6 if (x + y) % 8 < 4 else 0
            px[x, y] = (base[0] + k, base[1] + k, base[2] + k)
    return img


def segment(kind, selected, scale):
    """A toggle segment 40 x 30 points: a light grey gradient (a blue-grey one
    when on) in a dark outline, rounded (radius 5) at the row's ends, a
    separating line on the right of all but the right end."""
    w, h, k = 40 * scale * 4, 30 * scale * 4, 4 * scale
    big = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    top, bottom = ((118, 132, 156), (70, 84, 110)) if selected else ((250, 250, 250), (205, 205, 210))
    fill = Image.new("RGBA", (w, h))
    px = fill.load()
    for y in range(h):
        t = y / (h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        for x in range(w):
            px[x, y] = c
    shape = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(shape)
    r = 5 * k
    left = -2 * r if kind != "Left" else 0
    right = w + 2 * r if kind != "Right" else w - 1
    d.rounded_rectangle((left, 0, right, h - 1), radius=r, fill=255)
    outline = Image.new("L", (w, h), 0)
    o = ImageDraw.Draw(outline)
    o.rounded_rectangle((left, 0, right, h - 1), radius=r, outline=255, width=k)
    if kind != "Right":
        o.rectangle((w - k, 0, w - 1, h - 1), fill=255)
    big.paste(fill, (0, 0), shape)
    dark = Image.new("RGBA", (w, h), (60, 60, 66, 255))
    big.paste(dark, (0, 0), outline)
    return big.resize((w // 4, h // 4), Image.LANCZOS)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "SharedRes.bundle")
    os.makedirs(folder, exist_ok=True)
    cancel_button(1).save(os.path.join(folder, "cancel_button.png"), optimize=True)
    cancel_button(2).save(os.path.join(folder, "cancel_button@2x.png"), optimize=True)
    generic_background().save(os.path.join(folder, "GenericBackground.jpg"), quality=88)
    for kind in ("Left", "Middle", "Right"):
        for selected in (False, True):
            for scale in (1, 2):
                name = kind + "Segment" + ("Selected" if selected else "") + ("@2x" if scale == 2 else "") + ".png"
                segment(kind, selected, scale).save(os.path.join(folder, name), optimize=True)


main()
