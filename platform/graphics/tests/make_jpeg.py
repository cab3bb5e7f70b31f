#!/usr/bin/python3
# Writes a 16 x 8 JPEG with python3-pil: of one colour (200, 40, 20) (of
# another size with a second argument "WxH"), or with "cmyk" a CMYK one
# (stored inverted, with Adobe's marker, as Photoshop and PIL write them):
# its left half cyan ink alone, its right half half black.
import sys

from PIL import Image

if len(sys.argv) > 2 and sys.argv[2] == "cmyk":
    image = Image.new("CMYK", (16, 8), (255, 0, 0, 0))
    image.paste((0, 0, 0, 128), (8, 0, 16, 8))
    image.save(sys.argv[1], "JPEG", quality=100)
else:
    size = tuple(int(v) for v in sys.argv[2].split("x")) if len(sys.argv) > 2 else (16, 8)
    Image.new("RGB", size, (200, 40, 20)).save(sys.argv[1], "JPEG", quality=95)
