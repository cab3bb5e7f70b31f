#!/usr/bin/python3
# Writes the expected 64 x 64 pictures of the layer's pixel checks into the
# folder given, computed here pixel by pixel (pixel centres, y down) with
# python3-pil, independently of cairo. Edge pixels are left to tools/imgdiff's
# --exact rule.
import os
import sys

from PIL import Image

out = sys.argv[1]
N = 64
WHITE = (255, 255, 255, 0)


def scene(name, colour_at):
    im = Image.new("RGBA", (N, N))
    px = im.load()
    for y in range(N):
        for x in range(N):
            px[x, y] = colour_at(x + 0.5, y + 0.5)
    im.save(os.path.join(out, name + ".png"))


def rect(x, y):
    return (255, 0, 0, 255) if 10 <= x < 50 and 10 <= y < 40 else (0, 0, 0, 0)


def ring(x, y):
    inside = 8 <= x < 56 and 8 <= y < 56
    hole = 24 <= x < 40 and 24 <= y < 40
    return (0, 0, 255, 255) if inside and not hole else (0, 0, 0, 0)


def clipped_ellipse(x, y):
    inside = ((x - 28) / 20) ** 2 + ((y - 28) / 20) ** 2 <= 1
    return (0, 128, 0, 255) if inside and x < 32 else (0, 0, 0, 0)


def gradient(x, y):
    t = x / 64
    return (round(255 * (1 - t)), 0, round(255 * t), 255)


def pattern(x, y):
    # Cells of 8 fixed in the y-up base space; the dark quarter at the cell's
    # origin corner.
    bx, by = x, N - y
    dark = bx % 8 < 4 and by % 8 < 4
    return (0, 0, 0, 255) if dark else (255, 255, 255, 255)


for name, f in [("rect", rect), ("ring", ring), ("ellipse", clipped_ellipse), ("gradient", gradient),
                ("pattern", pattern)]:
    scene(name, f)
