#!/usr/bin/python3
"""Independent reading of the slide objects of a .ppt (olefile + struct;
containers are the records of version 0xF). For each slide (0x03EE), in
record order:

  comments FILE  every comment container (0x2EE0) anywhere in the slide (the
                 binary tag data record 0x138B is walked as a container):
                 "comment INDEX X Y", then "string INSTANCE HEX" per string
                 record (0x0FBA) in it, its UTF-16 units as 4-digit hex
  tables FILE    every group container (0xF003) of the slide's drawing whose
                 group shape sets property 927 (in its primary or tertiary property
                 table) with a non-zero low byte:
                 "table CELLS", the number of shape containers directly in it
                 after the group shape"""
import struct
import sys

import olefile


def children(data, start, end):
    out, p = [], start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        if length < 0 or p + 8 + length > end:
            break
        out.append((p, word & 0xF, word >> 4, rtype, length))
        p += 8 + length
    return out


def walk(data, start, end, found):
    for rec in children(data, start, end):
        found.append(rec)
        p, ver, _, rtype, length = rec
        # LibreOffice keeps comments inside the binary tag data record 0x138B
        # of the slide's "___PPT10" tag, whose body is a list of records.
        if ver == 0xF or rtype == 0x138B:
            walk(data, p + 8, p + 8 + length, found)


def properties(data, p, length, count):
    props = {}
    for i in range(count):
        if 6 * i + 6 > length:
            break
        opid, value = struct.unpack_from("<HI", data, p + 8 + 6 * i)
        props[opid & 0x3FFF] = value
    return props


def main():
    mode, path = sys.argv[1:3]
    with olefile.OleFileIO(path) as ole:
        data = ole.openstream("PowerPoint Document").read()
    top = children(data, 0, len(data))
    lines = []
    for p, ver, _, rtype, length in top:
        if rtype == 0x0FE8:  # the document: no slides inside
            continue
        if rtype != 0x03EE:
            continue
        inner = []
        walk(data, p + 8, p + 8 + length, inner)
        for q, v, inst, t, n in inner:
            if mode == "comments" and t == 0x2EE0:
                for r, _, rinst, rt, rn in children(data, q + 8, q + 8 + n):
                    if rt == 0x2EE1 and rn >= 28:
                        index = struct.unpack_from("<i", data, r + 8)[0]
                        x, y = struct.unpack_from("<ii", data, r + 8 + 20)
                        lines.append("comment %d %d %d" % (index, x, y))
                    elif rt == 0x0FBA:
                        units = struct.unpack_from("<%dH" % (rn // 2), data, r + 8)
                        lines.append("string %d %s" % (rinst, "".join("%04X" % u for u in units)))
            elif mode == "tables" and t == 0xF003:
                kids = children(data, q + 8, q + 8 + n)
                if not kids or kids[0][3] != 0xF004:
                    continue
                g, _, _, _, gn = kids[0]
                props = {}
                for r, _, rinst, rt, rn in children(data, g + 8, g + 8 + gn):
                    if rt in (0xF00B, 0xF122):
                        props.update(properties(data, r, rn, rinst))
                if props.get(927, 0) & 0xFF:
                    lines.append("table %d" % sum(1 for k in kids[1:] if k[3] == 0xF004))
    print("\n".join(lines))


main()
