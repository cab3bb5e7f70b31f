#!/usr/bin/python3
"""Makes data/drawing_objects.xls: LibreOffice converts data/drawing_objects.fods (written
by hand: sixteen rows of numbers; a cropped PNG named "Logo" over C1:E6, a rectangle "Box"
over C1:D12, a text box "Note" over C1:F14 and a bar chart "Sales" over G2:K16, each
anchored to its cells) to BIFF8 ("MS Excel 97"). LibreOffice writes every cell anchor with
the flags of an object fixed on the page; the script then sets them as the application
that writes workbooks sets them for objects placed over cells: the picture, the rectangle
and the chart move and size with their cells (flags 0), the text box moves with them and
keeps its size (flags 2).

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_drawing_objects.py
"""
import os
import shutil
import struct
import sys
import tempfile

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

FODS = os.path.join(HERE, "data", "drawing_objects.fods")
OUT = os.path.join(HERE, "data", "drawing_objects.xls")
# By the shape's name: the flags its anchor gets.
FLAGS = {"Logo": 0, "Box": 0, "Note": 2, "Sales": 0}


def main():
    work = tempfile.mkdtemp(prefix="zv-drawing-objects-")
    try:
        made = zvtools.convert(FODS, "xls:MS Excel 97", work)
        with open(made, "rb") as f:
            data = bytearray(f.read())
        ole = olefile.OleFileIO(made)
        stream = ole.openstream("Workbook").read()
        ole.close()
        # LibreOffice writes the shapes in the order of the flat file.
        anchor = b"\x00\x00\x10\xf0\x12\x00\x00\x00"
        anchors = []
        at = 0
        while True:
            at = stream.find(anchor, at)
            if at < 0:
                break
            anchors.append(at)
            at += len(anchor)
        order = ["Logo", "Box", "Note", "Sales"]
        if len(anchors) != len(order):
            raise SystemExit("expected %d anchors, found %d" % (len(order), len(anchors)))
        for name, where in zip(order, anchors):
            old = stream[where:where + 8 + 18]
            new = old[:8] + struct.pack("<H", FLAGS[name]) + old[10:]
            k = data.find(old)
            if k < 0 or data.find(old, k + 1) >= 0:
                raise SystemExit("anchor of %s not found once in the file" % name)
            data[k:k + len(old)] = new
        with open(OUT, "wb") as f:
            f.write(data)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
