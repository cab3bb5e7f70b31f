#!/usr/bin/python3
"""Draws the faces of an extruded shape with a per-pixel depth buffer.

    zbuffer_faces.py FACES.txt OUT.png WIDTH HEIGHT

FACES.txt holds one face a line: "R G B x0 y0 z0 x1 y1 z1 ..." in device
pixels, y down, with z growing away from the viewer. Each pixel (sampled at
its centre) takes the colour of the nearest face covering it, on white. The
result is an independent picture of what painting the faces back to front
must give.
"""
import sys

import numpy as np
from PIL import Image


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    path, out, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float64) + 0.5
    depth = np.full((height, width), np.inf)
    image = np.full((height, width, 3), 255, dtype=np.uint8)
    with open(path) as f:
        for line in f:
            values = [float(v) for v in line.split()]
            if len(values) < 12:
                continue
            colour = values[:3]
            pts = np.array(values[3:]).reshape(-1, 3)
            # The face's plane from the vertex triple spanning the largest
            # area (the faces are planar; self-crossing outlines included).
            n = np.zeros(3)
            for i in range(1, len(pts)):
                for j in range(i + 1, len(pts)):
                    c = np.cross(pts[i] - pts[0], pts[j] - pts[0])
                    if np.linalg.norm(c) > np.linalg.norm(n):
                        n = c
            if abs(n[2]) < 1e-9 * max(1.0, np.linalg.norm(n)):
                continue  # seen edge-on: covers no pixel centre
            d = n.dot(pts.mean(axis=0))
            # Even-odd rule over the projected outline.
            inside = np.zeros((height, width), dtype=bool)
            for i in range(len(pts)):
                x0, y0 = pts[i][0], pts[i][1]
                x1, y1 = pts[(i + 1) % len(pts)][0], pts[(i + 1) % len(pts)][1]
                if y0 == y1:
                    continue
                crosses = (ys >= min(y0, y1)) & (ys < max(y0, y1))
                xcross = x0 + (ys - y0) * (x1 - x0) / (y1 - y0)
                inside ^= crosses & (xs < xcross)
            z = (d - n[0] * xs - n[1] * ys) / n[2]
            nearer = inside & (z < depth - 1e-6)
            depth[nearer] = z[nearer]
            image[nearer] = [int(c) for c in colour]
    Image.fromarray(image, "RGB").save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
