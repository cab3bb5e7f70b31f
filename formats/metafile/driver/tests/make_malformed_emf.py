#!/usr/bin/python3
"""Derives malformed variants of an enhanced metafile:

    make_malformed_emf.py BASE.emf OUTDIR

Writes OUTDIR/<variant>.emf and prints one line per variant: its name and the
outcome the player must reach ("ok": drawn as far as the data goes, records
too short for their parameters skipped by their size; "9007": drawn, then
reported malformed).
"""
import os
import struct
import sys


def records(data):
    pos = struct.unpack_from("<I", data, 4)[0]
    while pos + 8 <= len(data):
        rtype, size = struct.unpack_from("<II", data, pos)
        yield pos, rtype, size
        if rtype == 14 or size < 8:
            return
        pos += size


def main():
    base = open(sys.argv[1], "rb").read()
    out = sys.argv[2]
    header = struct.unpack_from("<I", base, 4)[0]
    recs = list(records(base))
    middle = recs[len(recs) // 2][0]
    eof = recs[-1][0]

    def insert(at, blob):
        return base[:at] + blob + base[at:]

    def with_u32(data, at, value):
        return data[:at] + struct.pack("<I", value) + data[at + 4:]

    def dib(width, height, bpp):
        return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, 0, 0, 0, 0, 0)

    def stretch_dibits(off_bmi, cb_bmi, off_bits, cb_bits, bitmap):
        fixed = struct.pack("<II4iiiiiiiIIIIIIII", 81, 80 + len(bitmap), 0, 0, 1, 1, 0, 0, 0, 0, 2, 2,
                            off_bmi, cb_bmi, off_bits, cb_bits, 0, 0xCC0020, 2, 2)
        return fixed + bitmap

    def set_dibits(start, scans, cb_bits, bitmap):
        fixed = struct.pack("<II4iiiiiiiIIIIIII", 80, 76 + len(bitmap), 0, 0, 1, 1, 0, 0, 0, 0, 2, 2,
                            76, 40, 116, cb_bits, 0, start, scans)
        return fixed + bitmap

    font = bytearray(332)
    struct.pack_into("<IIIi", font, 0, 82, 332, 1, -12)
    font[38] = 5  # quality 5
    # 329 bytes: the smallest record the font needs.
    font329 = bytearray(font[:329])
    struct.pack_into("<I", font329, 4, 329)
    text = struct.pack("<II4iIff2iIII4iI", 84, 80, 0, 0, 1, 1, 1, 1.0, 1.0, 0, 0, 0x7FFFFFFF, 76, 0,
                       0, 0, 0, 0, 0) + b"H\0i\0"
    variants = [
        ("size0", insert(header, struct.pack("<II", 54, 0)), "ok"),
        ("size7", insert(header, struct.pack("<II", 54, 7)), "ok"),
        # Odd sizes: an unknown record of 13 bytes and a line-to of 17, each
        # skipped by its size (the line-to still drawn from its fields).
        ("size_odd", insert(header, struct.pack("<II5B", 200, 13, 1, 2, 3, 4, 5) +
                            struct.pack("<IIii", 54, 17, 1, 1) + b"\0"), "ok"),
        ("size_2g", with_u32(base, middle + 4, 0x7FFFFFFF), "ok"),
        ("size_beyond", with_u32(base, eof + 4, len(base)), "ok"),
        ("description_huge", with_u32(with_u32(base, 60, 0x7FFFFFFF), 64, 0x7FFFFFF0), "ok"),
        ("poly_count_2g", insert(header, struct.pack("<IIiiiiIii", 4, 44, 0, 0, 1, 1, 1 << 30, 0, 0)), "ok"),
        ("polypoly_counts_2g",
         insert(header, struct.pack("<IIiiiiIIII", 8, 40, 0, 0, 1, 1, 1 << 30, 1 << 30, 2, 2)), "ok"),
        ("object_index_huge", insert(header, struct.pack("<IIIIiiI", 38, 28, 0xFFFFFFF0, 0, 1, 0, 0)), "9007"),
        ("cut_mid_record", base[:middle + 6], "ok"),
        ("dib_offset_beyond", insert(header, stretch_dibits(200, 40, 240, 16, dib(2, 2, 24) + bytes(16))), "ok"),
        ("dib_height_negative_2g",
         insert(header, stretch_dibits(80, 40, 120, 16, dib(2, -0x7FFFFFFF, 24) + bytes(16))), "ok"),
        ("dib_bits_one_past", insert(header, stretch_dibits(80, 40, 120, 17, dib(2, 2, 24) + bytes(16))), "ok"),
        ("scans_2g", insert(header, set_dibits(0, 0x7FFFFFFF, 16, dib(2, 0x7FFFFFFF, 24) + bytes(16))), "ok"),
        ("scan_bits_outside", insert(header, set_dibits(0, 2, 17, dib(2, 2, 24) + bytes(16))), "9007"),
        ("font_329_quality_5", insert(header, bytes(font329)), "ok"),
        ("text_count_2g", insert(header, text), "ok"),
    ]
    for name, data, outcome in variants:
        with open(os.path.join(out, name + ".emf"), "wb") as f:
            f.write(data)
        print(name, outcome)


if __name__ == "__main__":
    main()
