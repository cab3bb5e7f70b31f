#!/usr/bin/python3
"""What the photo library should show of a pictures folder, found
independently with the standard library and PIL.

    photos_reference.py albums ROOT       one line "NAME COUNT" per album:
                                          the root ("Saved Photos"), then
                                          each folder directly inside it in
                                          byte order (hidden ones and links
                                          left out); COUNT the regular files
                                          directly inside that PIL opens as a
                                          PNG, JPEG, GIF, TIFF, BMP or ICO
    photos_reference.py thumb PICTURE OUT the picture's centre square resized
                                          to 150 x 150, as a PNG
"""
import os
import sys

from PIL import Image

KINDS = {"PNG", "JPEG", "GIF", "TIFF", "BMP", "ICO"}


def is_picture(path):
    if os.path.islink(path) or not os.path.isfile(path):
        return False
    try:
        with Image.open(path) as im:
            return im.format in KINDS
    except Exception:
        return False


def count(folder):
    return sum(1 for name in os.listdir(folder) if not name.startswith(".")
               and is_picture(os.path.join(folder, name)))


def albums(root):
    print("Saved Photos", count(root))
    for name in sorted(os.listdir(root), key=lambda n: n.encode()):
        path = os.path.join(root, name)
        if name.startswith(".") or os.path.islink(path) or not os.path.isdir(path):
            continue
        print(name, count(path))


def thumb(picture, out):
    with Image.open(picture) as im:
        im = im.convert("RGBA")
        side = min(im.size)
        x, y = (im.size[0] - side) // 2, (im.size[1] - side) // 2
        im.crop((x, y, x + side, y + side)).resize((150, 150), Image.BILINEAR).save(out)


if __name__ == "__main__":
    if sys.argv[1] == "albums":
        albums(sys.argv[2])
    else:
        thumb(sys.argv[2], sys.argv[3])
