#!/usr/bin/python3
"""Draws, with python3-cairo, the screen that MagnifierTest shows: a grey
window covered by a white text view with small coloured blocks, and over it
a loupe at angle 0 whose lens shows the text view's picture around the
touched point at 1.5 times its size, that point at (w / 2, h - 50) of the
lens, clipped to the mask and framed by the skin.

  loupe_redraw.py BUNDLE SKIN X Y VX VY OUT.png

BUNDLE holds SKIN.png and SKIN_Mask.png; (X, Y) is the loupe window's
top-left corner on the 320 x 480 screen, (VX, VY) the touched point."""
import os
import sys

import cairo

# The blocks of MagnifierTest's PatternView: x, y, w, h, red, green, blue.
BLOCKS = [
    (148, 198, 4, 4, 1, 0, 0),
    (158, 198, 4, 4, 0, 0, 1),
    (140, 210, 20, 2, 0, 0.6, 0),
    (130, 185, 10, 8, 0, 0, 0),
    (90, 76, 10, 10, 0.25, 0.25, 0.25),
]


def pattern(ctx):
    ctx.set_source_rgb(1, 1, 1)
    ctx.rectangle(0, 0, 320, 480)
    ctx.fill()
    for x, y, w, h, r, g, b in BLOCKS:
        ctx.set_source_rgb(r, g, b)
        ctx.rectangle(x, y, w, h)
        ctx.fill()


def main():
    bundle, skin_name = sys.argv[1], sys.argv[2]
    x, y, vx, vy = (float(v) for v in sys.argv[3:7])
    out = sys.argv[7]
    skin = cairo.ImageSurface.create_from_png(os.path.join(bundle, skin_name + ".png"))
    mask = cairo.ImageSurface.create_from_png(os.path.join(bundle, skin_name + "_Mask.png"))
    w, h = skin.get_width(), skin.get_height()

    # The text view's layer as drawn once at scale 1, then shown magnified.
    view = cairo.ImageSurface(cairo.FORMAT_ARGB32, 320, 480)
    pattern(cairo.Context(view))

    screen = cairo.ImageSurface(cairo.FORMAT_ARGB32, 320, 480)
    ctx = cairo.Context(screen)
    ctx.set_source_rgb(0.5, 0.5, 0.5)
    ctx.paint()
    ctx.set_source_surface(view, 0, 0)
    ctx.paint()

    ctx.translate(x, y)
    ctx.push_group()
    ctx.save()
    ctx.translate(w / 2, h - 50)
    ctx.scale(1.5, 1.5)
    ctx.translate(-vx, -vy)
    ctx.set_source_surface(view, 0, 0)
    ctx.paint()
    ctx.restore()
    ctx.pop_group_to_source()
    ctx.mask_surface(mask, 0, 0)
    ctx.set_source_surface(skin, 0, 0)
    ctx.paint()
    screen.write_to_png(out)


main()
