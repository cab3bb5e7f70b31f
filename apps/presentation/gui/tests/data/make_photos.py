#!/usr/bin/python3
"""Makes the pictures the insert scripts pick from the photo library:
photo.png (300 x 150, a blue field with an orange disc and a white band)
and photo.jpg (160 x 120, green and yellow halves), beside this script."""
import os

from PIL import Image, ImageDraw

here = os.path.dirname(os.path.abspath(__file__))
png = Image.new("RGB", (300, 150), (40, 90, 200))
d = ImageDraw.Draw(png)
d.ellipse([30, 25, 130, 125], fill=(250, 150, 30))
d.rectangle([160, 60, 280, 90], fill=(255, 255, 255))
png.save(os.path.join(here, "photo.png"))
jpg = Image.new("RGB", (160, 120), (30, 160, 60))
ImageDraw.Draw(jpg).rectangle([80, 0, 159, 119], fill=(240, 220, 40))
jpg.save(os.path.join(here, "photo.jpg"), quality=90)
