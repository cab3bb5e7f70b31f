#!/usr/bin/python3
"""Draws the kit's popup frame, the alignment well and the colour picker's
swatches and automatic bar with python3-cairo straight from their
definitions (paths, colours, shadows, gloss), on a white 320 x 480 screen,
for tools/imgdiff to compare with the views' snapshots.

  redraw_check.py popup X Y W H OUT.png
  redraw_check.py well X Y W H OUT.png
  redraw_check.py picker X Y W H OUT.png #RRGGBB...

X Y W H is the popup frame's or the well's frame on the screen."""
import math
import sys

import cairo
import numpy as np

SCREEN_W, SCREEN_H = 320, 480


def deg(d):
    return d * math.pi / 180


def smoothed_rect(c, x, y, w, h, r):
    c.move_to(x + r, y)
    c.arc(x + w - r, y + r, r, deg(-90), 0)
    c.arc(x + w - r, y + h - r, r, 0, deg(90))
    c.arc(x + r, y + h - r, r, deg(90), deg(180))
    c.arc(x + r, y + r, r, deg(180), deg(270))
    c.close_path()


def ellipse(c, x, y, w, h):
    c.save()
    c.translate(x + w / 2, y + h / 2)
    c.scale(w / 2, h / 2)
    c.new_sub_path()
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()


def gloss(c, w, h, r, top, bottom):
    """The glossy finish at the origin: a white ring between the rounded
    rectangle and the one inset by 2 (radius r - 2), then a white gradient
    from the top alpha to the bottom alpha over the top 0.3 of the height,
    not extended, inside an ellipse and the inner rectangle."""
    inner = max(0, r - 2)
    c.new_path()
    smoothed_rect(c, 0, 0, w, h, r)
    smoothed_rect(c, 2, 2, w - 4, h - 4, inner)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    c.save()
    ellipse(c, -0.2 * w, -0.2 * h, 1.4 * w, 0.43 * h)
    c.clip()
    smoothed_rect(c, 2, 2, w - 4, h - 4, inner)
    c.clip()
    g = cairo.LinearGradient(0, 0, 0, 0.3 * h)
    g.add_color_stop_rgba(0, 1, 1, 1, top)
    g.add_color_stop_rgba(1, 1, 1, 1, bottom)
    g.set_extend(cairo.EXTEND_NONE)
    c.set_source(g)
    c.paint()
    c.restore()


def blurred(alpha, sigma):
    """A Gaussian of the given sigma over an alpha plane (rows, then
    columns; outside the plane counts as nothing), the kernel cut at three
    sigmas."""
    if sigma < 0.1:
        return alpha
    radius = max(1, int(math.ceil(sigma * 3)))
    k = np.exp(-(np.arange(-radius, radius + 1) ** 2) / (2 * sigma * sigma))
    k /= k.sum()
    rows = np.apply_along_axis(lambda v: np.convolve(v, k, mode="same"), 1, alpha)
    return np.apply_along_axis(lambda v: np.convolve(v, k, mode="same"), 0, rows)


def with_shadow(c, surface, draw, dx, dy, blur, rgba):
    """Draws through draw(context) with a shadow: the whole drawing's alpha
    blurred (sigma = blur / 2), in the shadow colour, moved by (dx, dy)
    device pixels (y down), under the drawing; the context's clip bounds
    both."""
    w, h = surface.get_width(), surface.get_height()
    group = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    gc = cairo.Context(group)
    gc.set_matrix(c.get_matrix())
    draw(gc)
    group.flush()
    a = np.ndarray((h, w, 4), np.uint8, group.get_data(), strides=(group.get_stride(), 4, 1))[:, :, 3]
    alpha = blurred(a.astype(np.float64) / 255, blur / 2) * rgba[3]
    alpha = np.clip(alpha, 0, 1)
    shadow = np.zeros((h, w, 4), np.uint8)
    shadow[:, :, 3] = np.floor(alpha * 255 + 0.5)
    shadow[:, :, 2] = np.floor(rgba[0] * alpha * 255 + 0.5)
    shadow[:, :, 1] = np.floor(rgba[1] * alpha * 255 + 0.5)
    shadow[:, :, 0] = np.floor(rgba[2] * alpha * 255 + 0.5)
    s = cairo.ImageSurface.create_for_data(shadow, cairo.FORMAT_ARGB32, w, h)
    c.save()
    c.identity_matrix()
    c.set_source_surface(s, dx, dy)
    c.paint()
    c.set_source_surface(group, 0, 0)
    c.paint()
    c.restore()


def screen():
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, SCREEN_W, SCREEN_H)
    c = cairo.Context(s)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    return s, c


def popup_frame(s, c, x, y, w, h):
    """The popup frame at (x, y): the useful frame (inset by 10) rounded
    by 15 and filled in slate at 0.75 over a shadow of offset (-1, -6) in
    y-up space (so one left, six down), blur 3.5, black at a third; then
    the gloss over the useful frame with 0.4 and 0."""
    c.save()
    c.translate(x, y)
    # A view draws inside its bounds.
    c.rectangle(0, 0, w, h)
    c.clip()
    ux, uy, uw, uh = 10, 10, w - 20, h - 20

    def body(g):
        smoothed_rect(g, ux, uy, uw, uh, 15)
        g.set_source_rgba(0.28, 0.35, 0.48, 0.75)
        g.fill()

    with_shadow(c, s, body, -1, 6, 3.5, (0, 0, 0, 1 / 3))
    c.save()
    c.translate(ux, uy)
    gloss(c, uw, uh, 15, 0.4, 0)
    c.restore()
    c.restore()
    return ux, uy, uw, uh


def popup(x, y, w, h, out):
    s, c = screen()
    popup_frame(s, c, x, y, w, h)
    s.write_to_png(out)


def well(x, y, w, h, out):
    """The alignment well with both axes and its dashed thirds (offset 30)."""
    s, c = screen()
    c.translate(x, y)
    c.rectangle(0, 0, w, h)
    c.clip()
    c.save()
    smoothed_rect(c, 1, 1, w - 2, h - 2, 12)
    c.clip()
    c.set_source_rgba(1, 1, 1, 0.3)
    c.rectangle(0, 0, w, h)
    c.fill()
    smoothed_rect(c, 1, 2, w - 2, h - 4, 12)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    smoothed_rect(c, 2, 1.5, w - 4, h - 4, 12)
    c.set_line_width(1)
    c.set_source_rgb(0.588, 0.588, 0.588)
    c.stroke()

    # The inner shadow: the ring just outside the well, filled even-odd
    # under a shadow of (0, 3) in y-up space (three up), blur 2, grey 0.6;
    # only the shadow falls inside the clip.
    def ring(g):
        smoothed_rect(g, 1, 1, w - 2, h - 2, 12)
        smoothed_rect(g, -2, -2, w + 4, h + 4, 12)
        g.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        g.set_source_rgb(0.61, 0.63, 0.67)
        g.fill()

    with_shadow(c, s, ring, 0, -3, 2, (0.6, 0.6, 0.6, 1))
    x1, x2 = int(w / 3), int(2 * w / 3)
    y1, y2 = int(h / 3), int(2 * h / 3)
    # Clear of the four 6 x 6 squares at the crossings of the thirds.
    c.rectangle(0, 0, w, y1 - 3)
    c.rectangle(0, y1 + 3, w, y2 - 3 - (y1 + 3))
    c.rectangle(0, y2 + 3, w, h - (y2 + 3))
    for yy in (y1 - 3, y2 - 3):
        c.rectangle(0, yy, x1 - 3, 6)
        c.rectangle(x1 + 3, yy, x2 - 3 - (x1 + 3), 6)
        c.rectangle(x2 + 3, yy, w - (x2 + 3), 6)
    c.clip()
    c.set_line_width(2)
    c.set_source_rgb(0.8, 0.8, 0.8)
    c.set_dash([2, 2], 0)
    o = 30
    for xx in (x1, x2):
        c.move_to(xx, int(h / w * o))
        c.line_to(xx, int(h - h / w * o))
    for yy in (y1, y2):
        c.move_to(int(o), yy)
        c.line_to(int(w - o), yy)
    c.stroke()
    c.restore()
    s.write_to_png(out)


def picker(x, y, w, h, colours, out):
    """The colour picker's dialog: the popup frame, then four swatches to a
    row (43, margin 18, gaps the whole parts of what is left; rows four
    gaps apart) each a rounded square (inset 1, radius 6) under a gloss
    of 42.5 with 8, 0.5 and 0.1, and the automatic bar's gloss of the
    useful width less 36 by 43 with the same values (its label is not
    drawn here)."""
    s, c = screen()
    ux, uy, uw, uh = popup_frame(s, c, x, y, w, h)
    rows = len(colours) // 4
    gap_h = int((uw - 36 - 4 * 43) / 3)
    gap_v = int((uh - 36 - (rows + 1) * 43) / 4)
    c.translate(x, y)
    c.rectangle(0, 0, w, h)
    c.clip()
    for i, hexa in enumerate(colours):
        r, col = divmod(i, 4)
        sx = ux + 18 + col * (43 + gap_h)
        sy = uy + 18 + r * (43 + gap_v)
        rgb = [int(hexa[k:k + 2], 16) / 255 for k in (1, 3, 5)]
        smoothed_rect(c, sx + 1, sy + 1, 41, 41, 6)
        c.set_source_rgb(*rgb)
        c.fill()
        c.save()
        c.translate(sx, sy)
        c.rectangle(0, 0, 43, 43)
        c.clip()
        gloss(c, 42.5, 42.5, 8, 0.5, 0.1)
        c.restore()
    bx, by, bw = ux + 18, uy + uh - 18 - 43, uw - 36
    c.save()
    c.translate(bx, by)
    c.rectangle(0, 0, bw, 43)
    c.clip()
    gloss(c, bw, 43, 8, 0.5, 0.1)
    c.restore()
    s.write_to_png(out)


def main(argv):
    what = argv[1]
    x, y, w, h = (float(v) for v in argv[2:6])
    if what == "popup":
        popup(x, y, w, h, argv[6])
    elif what == "well":
        well(x, y, w, h, argv[6])
    elif what == "picker":
        picker(x, y, w, h, argv[7:], argv[6])
    else:
        sys.exit("unknown drawing " + what)


main(sys.argv)
