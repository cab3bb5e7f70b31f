#!/usr/bin/python3
"""Independent reading of two things in the "PowerPoint Document" stream of a
.ppt (olefile + struct, containers = version 0xF):

  colours FILE  every ColorSchemeAtom (0x07F0): its offset and eight colours
                (red, green, blue of each 4-byte entry) as RRGGBB hex
  clients FILE  every OfficeArt shape container (0xF004): its offset, then
                the type, version and offset of each client anchor (0xF010),
                client data (0xF011) and client text box (0xF00D) directly
                inside it"""
import struct
import sys

import olefile


def records(data, start, end, out):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        out.append((p, word & 0xF, rtype, length))
        if word & 0xF == 0xF:
            records(data, p + 8, p + 8 + length, out)
        p += 8 + length


def children(data, p):
    length = struct.unpack_from("<i", data, p + 4)[0]
    q, out = p + 8, []
    while q + 8 <= p + 8 + length:
        word, rtype, n = struct.unpack_from("<HHi", data, q)
        out.append((q, word & 0xF, rtype))
        q += 8 + n
    return out


mode, path = sys.argv[1:3]
with olefile.OleFileIO(path) as ole:
    data = ole.openstream("PowerPoint Document").read()
found = []
records(data, 0, len(data), found)
for offset, version, rtype, length in found:
    if mode == "colours" and rtype == 0x07F0 and length == 32:
        rgb = [data[offset + 8 + 4 * i: offset + 11 + 4 * i].hex().upper() for i in range(8)]
        print(offset, " ".join(rgb))
    elif mode == "clients" and rtype == 0xF004:
        line = [str(offset)]
        for q, v, t in children(data, offset):
            if t in (0xF010, 0xF011, 0xF00D):
                line.append("%04X/%d@%d" % (t, v, q))
        print(" ".join(line))
