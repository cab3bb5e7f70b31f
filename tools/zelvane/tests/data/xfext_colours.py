# Makes an .xls whose first XFEXT holds colour properties instead of its
# gradient, or compares the XFEXT bodies of two .xls files (olefile).
#
#     xfext_colours.py make IN OUT   the first XFEXT of IN (a gradient of
#                                    116 bytes) becomes four full colours
#                                    and a property of a kind no reader
#                                    knows, in the same bytes
#     xfext_colours.py same A B      "same" when both hold the same XFEXTs
import shutil
import struct
import sys
import olefile


def records(path):
    return olefile.OleFileIO(path).openstream("Workbook").read()


def extensions(data):
    at, found = 0, []
    while at + 4 <= len(data):
        kind, length = struct.unpack_from("<HH", data, at)
        if kind == 0x087D:
            found.append((at, data[at + 4:at + 4 + length]))
        at += 4 + length
    return found


if sys.argv[1] == "make":
    shutil.copyfile(sys.argv[2], sys.argv[3])
    data = bytearray(records(sys.argv[3]))
    at, body = extensions(bytes(data))[0]
    assert len(body) == 116
    props = b""
    for kind, rgba in ((4, 0xFF2040C0), (5, 0xFF00FF00), (7, 0xFF0000FF), (13, 0xFF102030)):
        props += struct.pack("<HHHhI8x", kind, 20, 2, 0, rgba)  # an RGB colour, no tint
    props += struct.pack("<HH12s", 0x7F, 16, b"kept as it is")
    new = body[:18] + struct.pack("<H", 5) + props
    assert len(new) == len(body)
    data[at + 4:at + 4 + len(new)] = new
    ole = olefile.OleFileIO(sys.argv[3], write_mode=True)
    ole.write_stream("Workbook", bytes(data))
    ole.close()
else:
    a = [b for _, b in extensions(records(sys.argv[2]))]
    b = [b for _, b in extensions(records(sys.argv[3]))]
    print("same" if a == b else "differ: %d %d" % (len(a), len(b)))
