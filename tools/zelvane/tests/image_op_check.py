#!/usr/bin/python3
"""zelvane image-op against python3-pil and numpy.

  image_op_check.py ZELVANE WORKDIR

--grey on an opaque PNG equals (306 R + 601 G + 117 B) >> 10 computed by
numpy, exactly; --straighten of a JPEG with each EXIF orientation (1 to 8),
with a limit above its sides, equals ImageOps.exif_transpose of the same
file exactly (both decode the same JPEG bytes with libjpeg), and with a
smaller limit has the upright picture's proportions; --orientation N overrides
the file's own. Prints one line per failure and exits 1 when there is one."""
import os
import subprocess
import sys

import numpy
from PIL import Image, ImageOps

ZELVANE, WORK = sys.argv[1], sys.argv[2]
failures = []


def run(args):
    return subprocess.run([ZELVANE, "image-op"] + args, capture_output=True, text=True)


def rgba(path):
    return numpy.asarray(Image.open(path).convert("RGBA"), dtype=numpy.int64)


# --grey: an opaque picture of every kind of colour.
rng = numpy.random.default_rng(7)
pixels = rng.integers(0, 256, size=(37, 53, 3), dtype=numpy.uint8)
pixels[0, :3] = [[0, 0, 0], [255, 255, 255], [255, 0, 0]]
src = os.path.join(WORK, "colours.png")
Image.fromarray(pixels, "RGB").save(src)
out = os.path.join(WORK, "grey.png")
r = run([src, out, "--grey"])
if r.returncode != 0:
    failures.append("--grey failed: " + r.stderr)
else:
    got = rgba(out)
    p = pixels.astype(numpy.int64)
    want = (306 * p[:, :, 0] + 601 * p[:, :, 1] + 117 * p[:, :, 2]) >> 10
    for c in range(3):
        if not numpy.array_equal(got[:, :, c], want):
            failures.append("--grey channel %d differs from numpy's formula at %d pixels"
                            % (c, int((got[:, :, c] != want).sum())))
    if not (got[:, :, 3] == 255).all():
        failures.append("--grey changed the alpha")

# --straighten: a picture whose corners differ, saved with each orientation.
base = numpy.zeros((24, 40, 3), dtype=numpy.uint8)
base[:, :] = [40, 90, 160]
base[:6, :10] = [250, 30, 30]   # top-left red
base[:6, -10:] = [30, 220, 40]  # top-right green
base[-6:, :10] = [240, 240, 30]  # bottom-left yellow
for orientation in range(1, 9):
    path = os.path.join(WORK, "oriented-%d.jpg" % orientation)
    exif = Image.Exif()
    exif[0x0112] = orientation
    Image.fromarray(base, "RGB").save(path, quality=95, exif=exif)
    upright = numpy.asarray(ImageOps.exif_transpose(Image.open(path)).convert("RGBA"), dtype=numpy.int64)
    out = os.path.join(WORK, "upright-%d.png" % orientation)
    r = run([path, out, "--straighten", "100"])
    if r.returncode != 0:
        failures.append("orientation %d: --straighten failed: %s" % (orientation, r.stderr))
        continue
    got = rgba(out)
    if got.shape != upright.shape:
        failures.append("orientation %d: %s, exif_transpose %s" % (orientation, got.shape, upright.shape))
    elif not numpy.array_equal(got, upright):
        failures.append("orientation %d: %d pixels differ from exif_transpose"
                        % (orientation, int((got != upright).any(axis=2).sum())))
    # Scaled: the longer side 20, the picture upright in a canvas of its
    # own size.
    out = os.path.join(WORK, "small-%d.png" % orientation)
    r = run([path, out, "--straighten", "20"])
    small = Image.open(out) if r.returncode == 0 else None
    want = (20, 12) if upright.shape[1] > upright.shape[0] else (12, 20)
    if not small or small.size != want:
        failures.append("orientation %d: --straighten 20 gave %s, not %s"
                        % (orientation, small.size if small else r.stderr, want))
    else:
        g = numpy.asarray(small.convert("RGBA"), dtype=numpy.int64)
        if not (g[:, :, 3] == 255).all():
            failures.append("orientation %d: the scaled picture does not fill its canvas" % orientation)
# --orientation overrides the file's own: 6 read as 0 is the stored picture.
path = os.path.join(WORK, "oriented-6.jpg")
out = os.path.join(WORK, "override.png")
r = run([path, out, "--straighten", "100", "--orientation", "0"])
stored = numpy.asarray(Image.open(path).convert("RGBA"), dtype=numpy.int64)
if r.returncode != 0 or not numpy.array_equal(rgba(out), stored):
    failures.append("--orientation 0 did not give the stored picture: " + r.stderr)

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
