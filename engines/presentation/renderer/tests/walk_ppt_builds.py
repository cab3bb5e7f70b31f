#!/usr/bin/python3
"""The per-shape builds of a .ppt, read with olefile and struct apart from
the project's reader:

  builds FILE         "build ORDER BUILDTYPE SHAPEID" per AnimationInfo atom
                      (0x0FF1) of a shape's client data, in file order: its
                      order number, its build type and the shape id of the
                      shape record (0xF00A) of the shape container holding it
  permute IN OUT      writes OUT, a copy of IN whose AnimationInfo order
                      numbers 1, 2, 3, 4 become 3, 1, 4, 2 (same size: the
                      stream is rewritten in place with olefile)

OUT of permute is committed as data/animations_permuted.ppt, made from
formats/powerpoint/tests/data/animations.ppt:

  walk_ppt_builds.py permute formats/powerpoint/tests/data/animations.ppt \\
      engines/presentation/renderer/tests/data/animations_permuted.ppt"""
import shutil
import struct
import sys

import olefile

DOCUMENT = "PowerPoint Document"
PERMUTATION = {1: 3, 2: 1, 3: 4, 4: 2}
ORDER = 16       # offset of orderID in the atom's body
BUILD_TYPE = 20  # offset of animBuildType


def records(data, start, end):
    """(offset, version, type, length) of each record in range."""
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", data, p)
        yield p, word & 0xF, rtype, length
        p += 8 + length


def builds(data, start=0, end=None, shape_id=None):
    """(atom offset, order, build type, shape id) of every AnimationInfo atom under the range."""
    end = len(data) if end is None else end
    recs = list(records(data, start, end))
    if shape_id is None or any(r[2] == 0xF00A for r in recs):
        for off, ver, rtype, length in recs:
            if rtype == 0xF00A and off + 12 <= end:
                shape_id = struct.unpack_from("<I", data, off + 8)[0]
    for off, ver, rtype, length in recs:
        body = off + 8
        if rtype == 0x0FF1 and length >= BUILD_TYPE + 1:
            yield (off, struct.unpack_from("<H", data, body + ORDER)[0], data[body + BUILD_TYPE], shape_id)
        elif ver == 0xF or rtype == 0x138B:
            yield from builds(data, body, min(body + length, end), shape_id)


def main():
    mode = sys.argv[1]
    if mode == "builds":
        with olefile.OleFileIO(sys.argv[2]) as ole:
            data = ole.openstream(DOCUMENT).read()
        for _, order, build_type, shape_id in builds(data):
            print("build %d %d %d" % (order, build_type, shape_id))
    elif mode == "permute":
        shutil.copyfile(sys.argv[2], sys.argv[3])
        with olefile.OleFileIO(sys.argv[3], write_mode=True) as ole:
            data = bytearray(ole.openstream(DOCUMENT).read())
            for off, order, _, _ in list(builds(bytes(data))):
                struct.pack_into("<H", data, off + 8 + ORDER, PERMUTATION.get(order, order))
            ole.write_stream(DOCUMENT, bytes(data))
    else:
        sys.exit(__doc__)


main()
