#!/usr/bin/python3
# Writes the seeds of the picture fuzz target with python3-pil:
#   /usr/bin/python3 platform/graphics/tests/make_picture_seeds.py fuzz/seeds/picture
import os
import sys

from PIL import Image

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
im = Image.new("RGBA", (6, 5), (10, 200, 30, 128))
im.putpixel((1, 1), (255, 0, 0, 255))
im.save(os.path.join(out, "rgba.png"))
im.convert("P").save(os.path.join(out, "palette.png"))
im.convert("L").save(os.path.join(out, "grey.png"))
im.convert("RGB").save(os.path.join(out, "rgb.jpg"), quality=80)
im.convert("RGB").save(os.path.join(out, "progressive.jpg"), quality=80, progressive=True)
im.convert("L").save(os.path.join(out, "grey.jpg"))
