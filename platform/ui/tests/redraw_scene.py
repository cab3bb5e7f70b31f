#!/usr/bin/python3
# Draws a UI script's scene again with pycairo, for comparison with
# zelvane ui-snapshot: views with frames, background colours, alpha,
# clipping, rotation, scale and layer shadows (the commands `screen W H
# [scale S]` and `view ID [in PARENT] frame X Y W H [bg C] [alpha A] [clips]
# [rotate DEG] [scale SX SY] [shadow C OPACITY DX DY RADIUS]`). The placement
# of each view is computed here by its own 3 x 3 matrix arithmetic; cairo
# only fills rectangles under the matrix it is given. A shadow is the view's
# whole drawing (its subviews too, unclipped by its parents) as alpha,
# blurred here by numpy with a Gaussian of standard deviation radius / 2
# (in screen points), tinted, moved by the offset in screen points (y down)
# and painted under the drawing.
#   redraw_scene.py SCRIPT OUT.png
import math
import sys

import cairo
import numpy as np

NAMES = {"black": (0, 0, 0, 1), "white": (1, 1, 1, 1), "red": (1, 0, 0, 1), "green": (0, 1, 0, 1),
         "blue": (0, 0, 1, 1), "yellow": (1, 1, 0, 1), "gray": (0.5, 0.5, 0.5, 1), "clear": (0, 0, 0, 0)}


def colour(text):
    if text in NAMES:
        return NAMES[text]
    v = [int(text[i:i + 2], 16) / 255.0 for i in range(1, len(text), 2)]
    return tuple(v + [1.0] * (4 - len(v)))


def mul(m, n):
    """m after n: (m * n) applied to column vectors."""
    return [[sum(m[i][k] * n[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def translate(x, y):
    return [[1, 0, x], [0, 1, y], [0, 0, 1]]


def linear(a, b, c, d):
    # x' = a x + c y, y' = b x + d y
    return [[a, c, 0], [b, d, 0], [0, 0, 1]]


class View:
    def __init__(self, frame):
        x, y, w, h = frame
        self.w, self.h = w, h
        self.cx, self.cy = x + w / 2.0, y + h / 2.0
        self.transform = linear(1, 0, 0, 1)
        self.bg = (0, 0, 0, 0)
        self.alpha = 1.0
        self.clips = False
        self.shadow = None  # (colour, opacity, dx, dy, radius)
        self.children = []

    def to_parent(self):
        # Anchor (the centre of the bounds) to the position, through the transform.
        return mul(translate(self.cx, self.cy), mul(self.transform, translate(-self.w / 2.0, -self.h / 2.0)))


def parse(path):
    screen = (320, 480, 1.0)
    root = View((0, 0, 320, 480))
    root.bg = (1, 1, 1, 1)
    views = {"window": root}
    for line in open(path, encoding="utf-8"):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "screen":
            scale = float(words[words.index("scale") + 1]) if "scale" in words else 1.0
            screen = (float(words[1]), float(words[2]), scale)
            root.w, root.h = screen[0], screen[1]
            root.cx, root.cy = root.w / 2.0, root.h / 2.0
            continue
        assert words[0] == "view", line
        name = words[1]
        i = 2
        parent = root
        if words[i] == "in":
            parent = views[words[i + 1]]
            i += 2
        assert words[i] == "frame"
        v = View(tuple(float(t) for t in words[i + 1:i + 5]))
        i += 5
        first_transform = True
        while i < len(words):
            k = words[i]
            if k == "bg":
                v.bg = colour(words[i + 1])
                i += 2
            elif k == "alpha":
                v.alpha = float(words[i + 1])
                i += 2
            elif k == "clips":
                v.clips = True
                i += 1
            elif k == "shadow":
                v.shadow = (colour(words[i + 1]), float(words[i + 2]), float(words[i + 3]), float(words[i + 4]),
                            float(words[i + 5]))
                i += 6
            elif k in ("rotate", "scale"):
                if k == "rotate":
                    r = math.radians(float(words[i + 1]))
                    t = linear(math.cos(r), math.sin(r), -math.sin(r), math.cos(r))
                    i += 2
                else:
                    t = linear(float(words[i + 1]), 0, 0, float(words[i + 2]))
                    i += 3
                v.transform = t if first_transform else mul(t, v.transform)
                first_transform = False
            else:
                raise SystemExit("unknown option " + k)
        views[name] = v
        parent.children.append(v)
    return screen, root


SCALE = 1.0
MARGIN = 200  # device pixels around the screen whose content may cast a shadow onto it


def blurred(alpha, sigma):
    """alpha blurred by a Gaussian of standard deviation sigma, rows then columns, zero beyond the edges."""
    if sigma < 0.1:
        return alpha
    radius = max(1, int(math.ceil(sigma * 3)))
    taps = np.exp(-np.arange(-radius, radius + 1) ** 2 / (2 * sigma * sigma))
    taps /= taps.sum()
    out = alpha
    for axis in (1, 0):
        padded = np.pad(out, [(0, 0), (radius, radius)] if axis == 1 else [(radius, radius), (0, 0)])
        n = out.shape[axis]
        acc = np.zeros_like(out)
        for k, t in enumerate(taps):
            acc += t * (padded[:, k:k + n] if axis == 1 else padded[k:k + n, :])
        out = acc
    return out


def draw_content(cr, view, m):
    cr.save()
    cr.set_matrix(cairo.Matrix(m[0][0], m[1][0], m[0][1], m[1][1], m[0][2], m[1][2]))
    if view.clips:
        cr.rectangle(0, 0, view.w, view.h)
        cr.clip()
    if view.bg[3] > 0:
        cr.set_source_rgba(*view.bg)
        cr.rectangle(0, 0, view.w, view.h)
        cr.fill()
    for c in view.children:
        draw(cr, c, m)
    cr.restore()


def draw(cr, view, parent_matrix):
    if view.alpha < 0.01:
        return
    m = mul(parent_matrix, view.to_parent())
    cr.save()
    if view.alpha < 1:
        cr.push_group()
    if view.shadow:
        (r, g, b, a), opacity, dx, dy, radius = view.shadow
        target = cr.get_target()
        w, h = target.get_width() + 2 * MARGIN, target.get_height() + 2 * MARGIN
        content = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        draw_content(cairo.Context(content), view, mul(translate(MARGIN, MARGIN), m))
        content.flush()
        pixels = np.ndarray((h, content.get_stride() // 4), np.uint32, content.get_data())[:, :w]
        alpha = blurred((pixels >> 24).astype(np.float64) / 255.0, radius / 2 * SCALE)
        alpha = np.clip(alpha, 0, 1) * a * opacity
        shadow = np.zeros((h, w), np.uint32)
        shadow |= np.floor(alpha * 255 + 0.5).astype(np.uint32) << 24
        shadow |= np.floor(r * alpha * 255 + 0.5).astype(np.uint32) << 16
        shadow |= np.floor(g * alpha * 255 + 0.5).astype(np.uint32) << 8
        shadow |= np.floor(b * alpha * 255 + 0.5).astype(np.uint32)
        shadow_surface = cairo.ImageSurface.create_for_data(memoryview(shadow), cairo.FORMAT_ARGB32, w, h, w * 4)
        cr.identity_matrix()
        cr.set_source_surface(shadow_surface, -MARGIN + dx * SCALE, -MARGIN + dy * SCALE)
        cr.paint()
        cr.set_source_surface(content, -MARGIN, -MARGIN)
        cr.paint()
    else:
        draw_content(cr, view, m)
    if view.alpha < 1:
        cr.pop_group_to_source()
        cr.paint_with_alpha(view.alpha)
    cr.restore()


def main():
    global SCALE
    (w, h, scale), root = parse(sys.argv[1])
    SCALE = scale
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(math.ceil(w * scale)), int(math.ceil(h * scale)))
    cr = cairo.Context(surface)
    cr.set_source_rgb(0, 0, 0)
    cr.paint()
    draw(cr, root, [[scale, 0, 0], [0, scale, 0], [0, 0, 1]])
    surface.write_to_png(sys.argv[2])


main()
