#!/usr/bin/python3
# Draws the ten reference scenes of the driver comparison into the folder
# given, 100 x 100 pixels, y down, with python3-pil's ImageDraw or with numpy
# where PIL has no such figure (dashes, even-odd fill, gradient, pattern and
# the Bezier, sampled as a polyline). Transparent where nothing is drawn.
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

out = sys.argv[1]
N = 100
RED, GREEN, BLUE, BLACK = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (0, 0, 0, 255)
ys, xs = np.mgrid[0:N, 0:N] + 0.5  # pixel centres


def save(name, im):
    im.save(os.path.join(out, name + ".png"))


def from_mask(mask, colour):
    a = np.zeros((N, N, 4), np.uint8)
    a[mask] = colour
    return Image.fromarray(a, "RGBA")


# 1. Dashed strokes, width 4: 80 on 20 off at y 50; 20 on 20 off at y 70.
m = ((np.abs(ys - 50) < 2) & (xs % 100 < 80)) | ((np.abs(ys - 70) < 2) & (xs % 40 < 20))
save("dashes", from_mask(m, BLACK))

# 2. Even-odd ring of two nested squares.
outer = (xs > 10) & (xs < 90) & (ys > 10) & (ys < 90)
inner = (xs > 35) & (xs < 65) & (ys > 35) & (ys < 65)
save("ring", from_mask(outer ^ inner, RED))

# 3. Round rectangle with corner radii 15.
im = Image.new("RGBA", (N, N))
ImageDraw.Draw(im).rounded_rectangle([10, 20, 89, 79], radius=15, fill=GREEN)
save("roundrect", im)

# 4. Ellipse in (10, 20) - (90, 80).
im = Image.new("RGBA", (N, N))
ImageDraw.Draw(im).ellipse([10, 20, 89, 79], fill=BLUE)
save("ellipse", im)

# 5. Upper half of the circle in (10, 10) - (90, 90), stroke width 4 centred on it.
r = np.hypot(xs - 50, ys - 50)
save("arc", from_mask((np.abs(r - 40) < 2) & (ys <= 50), BLACK))

# 6. Closed Bezier (10,90) (10,10) (90,10) (90,90), filled.
t = np.linspace(0, 1, 200)
bx = (1 - t) ** 3 * 10 + 3 * (1 - t) ** 2 * t * 10 + 3 * (1 - t) * t ** 2 * 90 + t ** 3 * 90
by = (1 - t) ** 3 * 90 + 3 * (1 - t) ** 2 * t * 10 + 3 * (1 - t) * t ** 2 * 10 + t ** 3 * 90
im = Image.new("RGBA", (N, N))
ImageDraw.Draw(im).polygon(list(zip(bx, by)), fill=RED)
save("bezier", im)

# 7. A square clipped to the left half.
save("clipped", from_mask(xs < 50, RED))

# 8. Gradient from red at the top to blue at the bottom (a brush running from
# left to right, turned a quarter).
g = ys / N
a = np.zeros((N, N, 4), np.uint8)
a[..., 0] = np.rint(255 * (1 - g))
a[..., 2] = np.rint(255 * g)
a[..., 3] = 255
save("gradient", Image.fromarray(a, "RGBA"))

# 9. Texture brush: cells of 4 x 4 from the bottom-left corner, each red on
# its left half and blue on its right.
a = np.zeros((N, N, 4), np.uint8)
left = (xs % 4) < 2
a[left] = RED
a[~left] = BLUE
save("texture", Image.fromarray(a, "RGBA"))

# 10. Blits: a 50 x 50 picture of quadrants (red, green / blue, black) whole
# into (0, 50) - (100, 100), and its top-right quadrant into (10, 5) - (90, 45).
im = Image.new("RGBA", (N, N))
d = ImageDraw.Draw(im)
d.rectangle([0, 50, 49, 74], fill=RED)
d.rectangle([50, 50, 99, 74], fill=GREEN)
d.rectangle([0, 75, 49, 99], fill=BLUE)
d.rectangle([50, 75, 99, 99], fill=BLACK)
d.rectangle([10, 5, 89, 44], fill=GREEN)
save("blit", im)
