#!/usr/bin/python3
"""What the image picker should show of a folder and hand over of a picture,
found independently with the standard library and PIL.

    picker_reference.py grid DIR         "folder NAME" for each folder directly
                                         inside DIR, then "picture NAME" for each
                                         regular file there that PIL opens as a
                                         PNG, JPEG, GIF, TIFF, BMP or ICO, each
                                         group in case-blind name order (hidden
                                         names left out)
    picker_reference.py decode PIC OUT   the picture as PIL decodes it, as an
                                         RGBA PNG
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


def grid(folder):
    names = sorted((n for n in os.listdir(folder) if not n.startswith(".")), key=str.casefold)
    for n in names:
        if os.path.isdir(os.path.join(folder, n)) and not os.path.islink(os.path.join(folder, n)):
            print("folder", n)
    for n in names:
        if is_picture(os.path.join(folder, n)):
            print("picture", n)


def decode(picture, out):
    with Image.open(picture) as im:
        im.convert("RGBA").save(out)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "grid":
        grid(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "decode":
        decode(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
