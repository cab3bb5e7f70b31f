#!/usr/bin/python3
# Writes a 16 x 8 JPEG of one colour (200, 40, 20) with python3-pil.
import sys

from PIL import Image

Image.new("RGB", (16, 8), (200, 40, 20)).save(sys.argv[1], "JPEG", quality=95)
