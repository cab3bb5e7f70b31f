#!/usr/bin/python3
"""Writes data/colour_adjustments.txt for the colour-adjustment tests.

A model of the seven OfficeArt colour adjustments, applied to red, green and
blue with parameter p (alpha is not touched); a result with a fraction is
truncated toward zero, then every channel is held to 0..255:
  0 none               c
  1 darken             c * p / 255
  2 lighten            255 - (255 - c) * p / 255
  3 add                c + p
  4 subtract           c - p
  5 reverse subtract   p - c
  6 black and white    255 when c >= p, else 0

One case a line: red green blue type param, then the expected red green blue.
Run from anywhere: /usr/bin/python3 make_colour_adjustments.py
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))


def adjust(c, kind, p):
    if kind == 0:
        return c
    if kind == 1:
        v = c * p / 255.0
    elif kind == 2:
        v = 255 - (255 - c) * p / 255.0
    elif kind == 3:
        v = c + p
    elif kind == 4:
        v = c - p
    elif kind == 5:
        v = p - c
    elif kind == 6:
        v = 255 if c >= p else 0
    else:
        raise ValueError(kind)
    return max(0, min(255, math.trunc(v)))


def cases():
    # The worked values first: darken 128 of (200, 100, 50); subtract 100 on
    # 50; add 100 on 200; the threshold 128 on 128 and on 127.
    rows = [((200, 100, 50), 1, 128), ((50, 50, 50), 4, 100), ((200, 200, 200), 3, 100),
            ((128, 127, 128), 6, 128)]
    edges = [0, 1, 127, 128, 254, 255]
    for kind in range(7):
        for p in edges:
            rows.append(((0, 128, 255), kind, p))
            rows.append(((1, 127, 254), kind, p))
    rng = random.Random(20240602)
    for _ in range(200):
        rows.append(((rng.randrange(256), rng.randrange(256), rng.randrange(256)), rng.randrange(7), rng.randrange(256)))
    return rows


def main():
    lines = []
    for rgb, kind, p in cases():
        out = [adjust(c, kind, p) for c in rgb]
        lines.append("%d %d %d %d %d %d %d %d" % (rgb + (kind, p) + tuple(out)))
    path = os.path.join(HERE, "data", "colour_adjustments.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
