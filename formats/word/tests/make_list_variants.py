#!/usr/bin/python3
"""Writes variants of data/lists.doc whose list, override, font, embedded-font
and document-file-record entries point at structures written here (appended
to the table stream, and to "WordDocument" for the embedded font), for the
list and font readers' checks:

    make_list_variants.py OUTDIR

manifest.txt has a line per variant: `NAME CODE`, CODE the CsException code
reading lists, overrides, fonts and embedded fonts must end with (0: reads).
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402

PLF_LST, PLF_LFO, STTBF_FFN, STTB_TTMBD, RG_DOFR = 73, 74, 15, 61, 99


def lstf(lsid, simple=False, grfhic=0):
    return struct.pack("<ii9HBB", lsid, lsid * 10, *([4095] * 9), 1 if simple else 0, grfhic)


def lvl(start, nfc, text, papx=b"", chpx=b"", restart=0, grfhic=0):
    units = [ord(c) if isinstance(c, str) else c for c in text]
    head = struct.pack("<iBB9sBii", start, nfc, 0, bytes(9), 0, 0, 0)
    head += struct.pack("<BBBB", len(chpx), len(papx), restart, grfhic)
    return head + papx + chpx + struct.pack("<H", len(units)) + struct.pack("<%dH" % len(units), *units)


def plf_lst(lists):
    return struct.pack("<h", len(lists)) + b"".join(lists)


def lfo(lsid, levels):
    return struct.pack("<iiiBBBB", lsid, 0, 0, levels, 0, 0, 0)


def lfolvl(start, ilvl, start_flag=False, formatting=False, grfhic=0):
    return struct.pack("<iI", start, ilvl | (0x10 if start_flag else 0) | (0x20 if formatting else 0) | grfhic << 6)


def ffn(name, alt=None, cb=None):
    units = name + "\0" + ((alt + "\0") if alt is not None else "")
    body = struct.pack("<BhBB", 0x26, 400, 0, 0) + bytes(10) + bytes(24) + units.encode("utf-16-le")
    return struct.pack("<B", cb if cb is not None else len(body)) + body


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ole = olefile.OleFileIO(os.path.join(HERE, "data", "lists.doc"))
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd0 = streams["WordDocument"]
    table_name = "1Table" if struct.unpack_from("<H", wd0, 10)[0] & 0x0200 else "0Table"
    csw = struct.unpack_from("<H", wd0, 32)[0]
    cslw = struct.unpack_from("<H", wd0, 34 + 2 * csw)[0]
    base = 34 + 2 * csw + 2 + 4 * cslw + 2

    def variant(entries, wd_tail=b""):
        """entries: {index: bytes or (bytes, lcb)} appended to the table stream."""
        wd = bytearray(wd0)
        table = bytearray(streams[table_name])
        for index, value in entries.items():
            data, lcb = value if isinstance(value, tuple) else (value, len(value))
            struct.pack_into("<iI", wd, base + 8 * index, len(table), lcb)
            table += data
        wd += wd_tail
        return bytes(wd), bytes(table)

    levels9 = b"".join(lvl(1, 0, [k, "."]) for k in range(9))
    spaces = b" " * 12 + bytes(40)
    good_lists = plf_lst([lstf(100, simple=True), lstf(200), lstf(300)])
    good_levels = lvl(3, 23, ["\u2022"]) + levels9 + levels9
    overrides = (struct.pack("<i", 3) + lfo(100, 0) + lfo(200, 1) + lfo(300, 1))
    lfo_data = (struct.pack("<i", -1) +
                struct.pack("<i", -1) + struct.pack("<II", 0xFFFFFFFF, 0xFFFFFFFF) + lfolvl(0, 0, formatting=True,
                                                                                            grfhic=0xFF) +
                lvl(7, 4, [0, ")"]) +
                struct.pack("<i", -1) + lfolvl(5, 0, start_flag=True))
    fonts = struct.pack("<I", 2) + ffn("Arial") + ffn("Arial", "Hel")
    wd_len = len(wd0)
    records = struct.pack("<HHIH", 0, 1, 64, 26) + struct.pack("<IHHi", wd_len, 1, 0, -1)
    font_block = struct.pack("<I", 14) + b"0123456789"
    dofr_list = struct.pack("<III", 12 + 8, 6, 2) + struct.pack("<HH", 2, 300) + struct.pack("<HH", 9, 40)
    dofr_raw = struct.pack("<I", 8) + b"RAWBYTES"

    variants = [
        ("edge", 0, variant({PLF_LST: (good_lists + good_levels, len(good_lists)), PLF_LFO: overrides + lfo_data,
                             STTBF_FFN: fonts, STTB_TTMBD: records, RG_DOFR: dofr_list}, font_block)),
        ("ten-spaces", 0, variant({PLF_LST: (good_lists + lvl(3, 23, ["x"]) + spaces, len(good_lists)),
                                   RG_DOFR: dofr_raw})),
        ("many-lists", 2001, variant({PLF_LST: (struct.pack("<h", 30000) + bytes(38), 40)})),
        ("lvl-group-past-stream", 2001,
         variant({PLF_LST: (plf_lst([lstf(1, simple=True)]) + lvl(1, 0, ["1"])[:24] + b"\xff\xff\0\0", 30)})),
        ("lfomac-past-entry", 2001, variant({PLF_LFO: struct.pack("<i", 1000) + lfo(1, 0)})),
        ("ffn-too-short", 2001, variant({STTBF_FFN: struct.pack("<I", 1) + ffn("Arial", cb=20)})),
        ("font-block-2", 2001, variant({STTB_TTMBD: records}, struct.pack("<I", 2) + b"01")),
        ("font-block-past-stream", 2001, variant({STTB_TTMBD: records}, struct.pack("<I", 0x100000) + b"01")),
    ]
    manifest = []
    for name, code, (wd, table) in variants:
        nodes = []
        for k, v in sorted(streams.items()):
            if "/" in k:
                continue
            nodes.append(make_cfb.stream(k, wd if k == "WordDocument" else table if k == table_name else v))
        with open(os.path.join(out, name + ".doc"), "wb") as f:
            f.write(make_cfb.Cfb(nodes).bytes)
        manifest.append("%s %d" % (name, code))
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
