#!/usr/bin/python3
"""Draws the insert screen's shape thumbnails (our own pictures) into
PrezmoViewerRes beside this script, with python3-cairo:

  NAME_iPhone.png          the shape's silhouette: white, its alpha the mask
                           the screen fills with the fill colour (for the text
                           box a picture drawn as it is: a grey "T" and lines)
  NAME_iPhone_Border.png   the shape's outline, black on clear
  and both again at twice the size as NAME_iPhone@2x.png and
  NAME_iPhone_Border@2x.png.

Each is 75 x 75 points, the shape centred with a margin of 9 points and the
width-to-height ratio the inserted shape gets.

  make_shape_art.py [FOLDER]   (default: PrezmoViewerRes beside this script)

Run it again after changing a shape here and commit its output with it."""
import math
import os
import sys

import cairo

SIDE = 75
MARGIN = 9


def box(ratio):
    """The shape's box (x, y, w, h) inside the thumbnail for a width/height ratio."""
    room = SIDE - 2 * MARGIN
    if ratio >= 1:
        w, h = room, room / ratio
    else:
        w, h = room * ratio, room
    return (SIDE - w) / 2, (SIDE - h) / 2, w, h


def poly(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def scaled(x, y, w, h, pts):
    return [(x + px * w, y + py * h) for px, py in pts]


def rectangle(ctx, x, y, w, h):
    ctx.rectangle(x, y, w, h)


def round_rectangle(ctx, x, y, w, h):
    r = min(w, h) / 6
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, x, y, w, h):
    ctx.save()
    ctx.translate(x + w / 2, y + h / 2)
    ctx.scale(w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def donut(ctx, x, y, w, h):
    ellipse(ctx, x, y, w, h)
    t = 0.25
    ctx.save()
    ctx.translate(x + w / 2, y + h / 2)
    ctx.scale(w / 2 * (1 - 2 * t), h / 2 * (1 - 2 * t))
    ctx.new_sub_path()
    ctx.arc_negative(0, 0, 1, 2 * math.pi, 0)
    ctx.restore()
    ctx.close_path()


def star(ctx, x, y, w, h):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 0.5 if i % 2 == 0 else 0.19
        pts.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a) * 1.05))
    poly(ctx, scaled(x, y, w, h, pts))


def regular(n, turn):
    pts = []
    for i in range(n):
        a = turn + i * 2 * math.pi / n
        pts.append((math.cos(a), math.sin(a)))
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return [((px - min(xs)) / (max(xs) - min(xs)), (py - min(ys)) / (max(ys) - min(ys))) for px, py in pts]


def shape_points(points):
    return lambda ctx, x, y, w, h: poly(ctx, scaled(x, y, w, h, points))


def wedge_ellipse_callout(ctx, x, y, w, h):
    bh = h * 0.8
    ellipse(ctx, x, y, w, bh)
    poly(ctx, [(x + w * 0.28, y + bh * 0.8), (x + w * 0.1, y + h), (x + w * 0.45, y + bh * 0.9)])


def text_box_picture(ctx, x, y, w, h):
    """The text box's own picture: a grey T and two lines of text."""
    ctx.set_source_rgba(0.35, 0.35, 0.38, 1)
    ctx.rectangle(x + w * 0.12, y + h * 0.14, w * 0.5, h * 0.12)
    ctx.rectangle(x + w * 0.31, y + h * 0.14, w * 0.12, h * 0.5)
    ctx.fill()
    ctx.rectangle(x + w * 0.12, y + h * 0.72, w * 0.76, h * 0.06)
    ctx.rectangle(x + w * 0.12, y + h * 0.84, w * 0.56, h * 0.06)
    ctx.fill()


ARROW_LEFT = [(0, 0.5), (0.42, 0), (0.42, 0.25), (1, 0.25), (1, 0.75), (0.42, 0.75), (0.42, 1)]
ARROW_LEFT_RIGHT = [(0, 0.5), (0.22, 0), (0.22, 0.25), (0.78, 0.25), (0.78, 0), (1, 0.5), (0.78, 1), (0.78, 0.75),
                    (0.22, 0.75), (0.22, 1)]
ARROW_NOTCHED = [(0, 0.25), (0.62, 0.25), (0.62, 0), (1, 0.5), (0.62, 1), (0.62, 0.75), (0, 0.75), (0.15, 0.5)]
QUAD = [(0.5, 0), (0.68, 0.18), (0.58, 0.18), (0.58, 0.42), (0.82, 0.42), (0.82, 0.32), (1, 0.5), (0.82, 0.68),
        (0.82, 0.58), (0.58, 0.58), (0.58, 0.82), (0.68, 0.82), (0.5, 1), (0.32, 0.82), (0.42, 0.82), (0.42, 0.58),
        (0.18, 0.58), (0.18, 0.68), (0, 0.5), (0.18, 0.32), (0.18, 0.42), (0.42, 0.42), (0.42, 0.18), (0.32, 0.18)]

# Base name, width/height ratio, path (the ratios are the ones of the shapes
# the editor inserts).
SHAPES = [
    ("ESH_SPT_TEXT_BOX", 1.0, rectangle),
    ("ESH_SPT_DIAMOND", 1.0, shape_points([(0.5, 0), (1, 0.5), (0.5, 1), (0, 0.5)])),
    ("ESH_SPT_DONUT", 1.0, donut),
    ("ESH_SPT_ELLIPSE", 1.0, ellipse),
    ("ESH_SPT_HEXAGON", 1.1643835, shape_points([(0.25, 0), (0.75, 0), (1, 0.5), (0.75, 1), (0.25, 1), (0, 0.5)])),
    ("ESH_SPT_ISOCELES_TRIANGLE", 1.1564626, shape_points([(0.5, 0), (1, 1), (0, 1)])),
    ("ESH_SPT_LEFT_ARROW", 2.1666667, shape_points(ARROW_LEFT)),
    ("ESH_SPT_LEFT_RIGHT_ARROW", 2.1125, shape_points(ARROW_LEFT_RIGHT)),
    ("ESH_SPT_NOTCHED_RIGHT_ARROW", 1.5858586, shape_points(ARROW_NOTCHED)),
    ("ESH_SPT_PARALLELOGRAM", 1.328125, shape_points([(0.25, 0), (1, 0), (0.75, 1), (0, 1)])),
    ("ESH_SPT_PENTAGON", 1.0496894, shape_points(regular(5, -math.pi / 2))),
    ("ESH_SPT_QUAD_ARROW", 1.0903226, shape_points(QUAD)),
    ("ESH_SPT_RECTANGLE", 1.36, rectangle),
    ("ESH_SPT_RIGHT_TRIANGLE", 1.0, shape_points([(0, 0), (1, 1), (0, 1)])),
    ("ESH_SPT_ROUND_RECTANGLE", 1.3076923, round_rectangle),
    ("ESH_SPT_STAR", 0.9941176, star),
    ("ESH_SPT_TRAPEZOID", 0.7470588, shape_points([(0.25, 0), (0.75, 0), (1, 1), (0, 1)])),
    ("ESH_SPT_WEDGE_ELLIPSE_CALLOUT", 1.3739837, wedge_ellipse_callout),
    ("ESH_SPT_WEDGE_RECT_CALLOUT", 1.5315316,
     shape_points([(0, 0), (1, 0), (1, 0.8), (0.42, 0.8), (0.1, 1), (0.2, 0.8), (0, 0.8)])),
]


def picture(scale, draw):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIDE * scale, SIDE * scale)
    ctx = cairo.Context(surface)
    ctx.scale(scale, scale)
    draw(ctx)
    surface.flush()
    return surface


def write(folder, name, scale, draw):
    suffix = "@2x" if scale == 2 else ""
    picture(scale, draw).write_to_png(os.path.join(folder, name + suffix + ".png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "PrezmoViewerRes")
    for base, ratio, path in SHAPES:
        x, y, w, h = box(ratio)
        name = base + "_iPhone"

        def mask(ctx, path=path, x=x, y=y, w=w, h=h, base=base):
            if base == "ESH_SPT_TEXT_BOX":
                text_box_picture(ctx, x, y, w, h)
                return
            path(ctx, x, y, w, h)
            ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
            ctx.set_source_rgba(1, 1, 1, 1)
            ctx.fill()

        def border(ctx, path=path, x=x, y=y, w=w, h=h, base=base):
            path(ctx, x, y, w, h)
            ctx.set_source_rgba(0, 0, 0, 1)
            ctx.set_line_width(1.5)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            if base == "ESH_SPT_TEXT_BOX":
                ctx.set_line_width(1)
                ctx.set_dash([3, 2])
            ctx.stroke()

        for scale in (1, 2):
            write(folder, name, scale, mask)
            write(folder, name + "_Border", scale, border)


if __name__ == "__main__":
    main()
