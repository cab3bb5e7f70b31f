#!/usr/bin/python3
"""Draws the slide show's pictures (our own) into PrezmoViewerRes beside this
script:

  Prev.png, Next.png              43 x 43: a grey disc with a white arrow
                                  (left, right); -Pressed: a lighter disc
  Film.png, Close.png             31 x 31: a grey disc with three white bars
                                  (the filmstrip) or a white cross; -Pressed
                                  likewise lighter
  SmallLaser.png                  15 x 15: a small red dot with a white core
  LaserMedium.png                 25 x 25: the laser pointer, a red dot fading
                                  out to clear, its centre the middle pixel
  PrevSlide.png, LastSlide.png    121 x 121: the notices, a dark translucent
                                  square with a white arrow back, or a white
                                  bar and arrow (the last slide)
  SlideShow_Control_Background_Portrait.png   320 x 140, and
  SlideShow_Control_Background_Landscape.png  80 x 300: the phone's panel, a
                                  translucent grey falling from light at the
                                  top to dark, a light line along the top and
                                  a dark edge all round

  make_slideshow_art.py [FOLDER]   (default: PrezmoViewerRes beside this script)

Run it again after changing a picture here and commit its output with it."""
import math
import os
import sys

from PIL import Image, ImageDraw

K = 8  # supersampling


def canvas(side):
    big = Image.new("RGBA", (side * K, side * K), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big)


def finish(big, side):
    return big.resize((side, side), Image.LANCZOS)


def disc(d, s, fill):
    d.ellipse([K, K, s - 1 - K, s - 1 - K], fill=fill, outline=(255, 255, 255, 255), width=K)


def arrow_button(side, left, pressed):
    big, d = canvas(side)
    s = side * K
    disc(d, s, (120, 120, 120, 230) if pressed else (60, 60, 60, 230))
    c = s / 2
    a = s * 0.2
    pts = [(c + a * 0.7, c - a), (c + a * 0.7, c + a), (c - a * 0.9, c)]
    if not left:
        pts = [(s - x, y) for x, y in pts]
    d.polygon(pts, fill=(255, 255, 255, 255))
    return finish(big, side)


def film_button(side, pressed):
    big, d = canvas(side)
    s = side * K
    disc(d, s, (120, 120, 120, 230) if pressed else (60, 60, 60, 230))
    w, h = s * 0.14, s * 0.34
    for i in (-1, 0, 1):
        x = s / 2 + i * s * 0.2
        d.rectangle([x - w / 2, s / 2 - h / 2, x + w / 2, s / 2 + h / 2], fill=(255, 255, 255, 255))
    return finish(big, side)


def close_button(side, pressed):
    big, d = canvas(side)
    s = side * K
    disc(d, s, (120, 120, 120, 230) if pressed else (60, 60, 60, 230))
    a, b = s * 0.33, s * 0.67
    d.line([(a, a), (b, b)], fill=(255, 255, 255, 255), width=int(s * 0.1))
    d.line([(a, b), (b, a)], fill=(255, 255, 255, 255), width=int(s * 0.1))
    return finish(big, side)


def laser(side, core):
    img = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    px = img.load()
    c = (side - 1) / 2
    r = side / 2
    for y in range(side):
        for x in range(side):
            t = math.hypot(x - c, y - c) / r
            if t >= 1:
                continue
            alpha = int(round(255 * (1 - t) ** 0.6))
            white = max(0.0, 1 - t / core) if core > 0 else 0
            px[x, y] = (255, int(round(40 + 215 * white)), int(round(40 + 215 * white)), alpha)
    return img


def notice(side, last):
    big, d = canvas(side)
    s = side * K
    d.rounded_rectangle([0, 0, s - 1, s - 1], radius=s * 0.15, fill=(0, 0, 0, 170))
    c = s / 2
    a = s * 0.22
    d.polygon([(c + a * 0.6, c - a), (c + a * 0.6, c + a), (c - a * 0.9, c)], fill=(255, 255, 255, 255))
    if last:
        # The arrow points on against a bar: no slide after this one.
        big = big.transpose(Image.FLIP_LEFT_RIGHT)
        d = ImageDraw.Draw(big)
        x = c + a * 1.1
        d.rectangle([x, c - a, x + s * 0.06, c + a], fill=(255, 255, 255, 255))
    return finish(big, side)


def panel_background(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        g = int(round(255 * (0.52 + (0.27 - 0.52) * t)))
        d.line([(0, y), (w - 1, y)], fill=(g, g, g, 217))
    d.line([(1, 1), (w - 2, 1)], fill=(200, 200, 200, 217))
    d.rectangle([0, 0, w - 1, h - 1], outline=(20, 20, 20, 230))
    return img


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                   "PrezmoViewerRes")
    out = lambda img, name: img.save(os.path.join(folder, name))
    out(arrow_button(43, True, False), "Prev.png")
    out(arrow_button(43, True, True), "Prev-Pressed.png")
    out(arrow_button(43, False, False), "Next.png")
    out(arrow_button(43, False, True), "Next-Pressed.png")
    out(film_button(31, False), "Film.png")
    out(film_button(31, True), "Film-Pressed.png")
    out(close_button(31, False), "Close.png")
    out(close_button(31, True), "Close-Pressed.png")
    out(laser(15, 0.35), "SmallLaser.png")
    out(laser(25, 0.3), "LaserMedium.png")
    out(notice(121, False), "PrevSlide.png")
    out(notice(121, True), "LastSlide.png")
    out(panel_background(320, 140), "SlideShow_Control_Background_Portrait.png")
    out(panel_background(80, 300), "SlideShow_Control_Background_Landscape.png")


if __name__ == "__main__":
    main()
