#!/usr/bin/python3
"""Writes metafiles.xlsx: a sheet with quad.emf over B2 and quad.wmf over
F2 (120 x 120 pixels each), made by openpyxl around PNG stand-ins whose
parts are then replaced by the metafiles (openpyxl itself writes only
bitmaps).

    make_metafile_sheet.py QUAD_EMF QUAD_WMF OUT
"""
import io
import sys
import zipfile

import openpyxl
from openpyxl.drawing.image import Image
from PIL import Image as PILImage

emf, wmf, out = sys.argv[1:4]
book = openpyxl.Workbook()
sheet = book.active
sheet["A1"] = "pictures"
for cell in ("B2", "F2"):
    stand_in = io.BytesIO()
    PILImage.new("RGB", (4, 4), (255, 255, 255)).save(stand_in, "PNG")
    picture = Image(stand_in)
    picture.width, picture.height = 120, 120
    sheet.add_image(picture, cell)
made = io.BytesIO()
book.save(made)

metafiles = {"xl/media/image1.png": ("xl/media/image1.emf", open(emf, "rb").read()),
             "xl/media/image2.png": ("xl/media/image2.wmf", open(wmf, "rb").read())}
with zipfile.ZipFile(made) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename in metafiles:
            name, data = metafiles[item.filename]
            target.writestr(name, data)
            continue
        if item.filename.endswith(".rels"):
            data = data.replace(b"image1.png", b"image1.emf").replace(b"image2.png", b"image2.wmf")
        if item.filename == "[Content_Types].xml":
            data = data.replace(b"</Types>", b'<Default Extension="emf" ContentType="image/x-emf"/>'
                                b'<Default Extension="wmf" ContentType="image/x-wmf"/></Types>')
        target.writestr(item, data)
