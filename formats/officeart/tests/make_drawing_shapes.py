#!/usr/bin/python3
"""Makes data/drawing_shapes.pptstream from data/drawing_shapes.fodp.

LibreOffice converts the flat presentation (four shapes: one filled
RGB 200, 100, 50; one without a line; one rotated by 90 degrees; one flipped
horizontally) to a .ppt; the "PowerPoint Document" stream of that compound
file, where the drawing records are, is kept (the rest of the file, mostly a
thumbnail, is not needed).

Run: /usr/bin/python3 make_drawing_shapes.py   (needs soffice and python3-olefile)
"""
import os
import shutil
import sys
import tempfile

import olefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    source = os.path.join(HERE, "data", "drawing_shapes.fodp")
    work = tempfile.mkdtemp()
    try:
        zvtools.convert(source, "ppt", work)
        ppt = olefile.OleFileIO(os.path.join(work, "drawing_shapes.ppt"))
        data = ppt.openstream("PowerPoint Document").read()
        ppt.close()
    finally:
        shutil.rmtree(work)
    with open(os.path.join(HERE, "data", "drawing_shapes.pptstream"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
