#!/usr/bin/python3
"""Derives malformed variants of a Windows metafile with a placeable header:

    make_malformed_wmf.py BASE.wmf OUTDIR

Writes OUTDIR/<variant>.wmf and prints one line per variant: its name and the
outcome the player must reach ("ok": drawn as far as the data goes, records
too short for their parameters skipped by their size, records of sound size
with an unsound parameter skipped; "9007": drawn up to a record whose size
cannot be walked, then reported malformed).
"""
import os
import struct
import sys


def main():
    base = open(sys.argv[1], "rb").read()
    out = sys.argv[2]
    first = 22 + 18  # the first record, after both headers

    def insert(blob):
        return base[:first] + blob + base[first:]

    def rec(function, *params):
        return struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dh" % len(params), *params)

    region = struct.pack("<hhIhhh4h", 0, 6, 0, 34, 0x7FFF, 2, 0, 0, 10, 10) + struct.pack("<hhhhhh", 2, 0, 10, 0, 10, 2)
    def raw(function, body):
        return struct.pack("<IH", 3 + len(body) // 2, function) + body

    dib = struct.pack("<IiiHHIIiiII", 40, 2, 0x7FFFFFFF, 1, 24, 0, 0, 0, 0, 0, 0) + bytes(16)
    stretch = struct.pack("<Ih8h", 0xCC0020, 0, 2, 2, 0, 0, 2, 2, 0, 0)
    bitblt = struct.pack("<I6h", 0xCC0020, 0, 0, 2, 2, 0, 0) + struct.pack("<4hBB", 0, 16, 2, 2, 1, 1) + bytes(2)
    font = struct.pack("<5h8B", -12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 5, 0) + b"Arial\0"
    variants = [
        ("count0", insert(struct.pack("<I", 0)), "ok"),
        ("count1", insert(struct.pack("<I", 1)), "9007"),
        ("count2", insert(struct.pack("<II", 2, 0)), "9007"),
        ("count_2g", insert(struct.pack("<IH", 0x7FFFFFFF, 531)), "ok"),
        ("count_beyond", base[:-6] + struct.pack("<IH", len(base), 531), "ok"),
        ("placeable_0_per_inch", base[:14] + b"\0\0" + base[16:], "ok"),
        ("object_index_beyond", insert(rec(301, 0x7FF0) + rec(762, 0, 1, 0, 0, 0) * 40), "ok"),
        ("region_2g_scans", insert(struct.pack("<IH", 3 + len(region) // 2, 1791) + region), "ok"),
        ("setrop2_6_bytes", insert(struct.pack("<IH", 3, 260)), "ok"),
        ("dib_height_2g", insert(raw(3907, stretch + dib)), "ok"),
        ("bitblt_row_short", insert(raw(2338, bitblt)), "ok"),
        ("dibbitblt_24_bytes", insert(raw(2368, struct.pack("<I7h", 0xCC0020, 0, 0, 0, 2, 2, 0, 0))), "ok"),
        ("font_quality_5", insert(raw(763, font)), "ok"),
        ("exttext_count_beyond", insert(raw(2610, struct.pack("<4h", 0, 0, 0x7FFF, 0) + b"ab")), "ok"),
        ("textout_count_beyond", insert(raw(1313, struct.pack("<h", 0x7FFF) + b"ab" + struct.pack("<hh", 0, 0))),
         "ok"),
    ]
    for name, data, outcome in variants:
        with open(os.path.join(out, name + ".wmf"), "wb") as f:
            f.write(data)
        print(name, outcome)


if __name__ == "__main__":
    main()
