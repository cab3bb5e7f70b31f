#!/usr/bin/python3
"""Derives damaged variants of data/stories.doc for the parser's malformed
input checks, rebuilding the compound file with the storage tests' writer.

    make_damaged_docs.py OUTDIR

Writes one .doc per variant and manifest.txt with a line per variant:
`NAME CODE MESSAGE`: the CsException code the parser must end with and the
message `zelvane doc-fib` must print after "zelvane: PATH: ".
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def put(b, o, fmt, v):
    struct.pack_into(fmt, b, o, v)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ole = olefile.OleFileIO(os.path.join(HERE, "data", "stories.doc"))
    streams = {}
    for path in ole.listdir(streams=True, storages=False):
        streams["/".join(path)] = ole.openstream(path).read()
    ole.close()
    wd0 = streams["WordDocument"]
    csw = u16(wd0, 32)
    cslw_at = 34 + 2 * csw
    cslw = u16(wd0, cslw_at)
    cb_at = cslw_at + 2 + 4 * cslw
    pairs_at = cb_at + 2
    table_name = "1Table" if (u16(wd0, 10) >> 9) & 1 else "0Table"

    def pair(i):
        return struct.unpack_from("<iI", wd0, pairs_at + 8 * i)

    clx_fc, clx_lcb = pair(33)
    chpx_fc, _ = pair(12)
    t0 = streams[table_name]
    # The first Pcd: after the clxt byte, lcb and n + 1 CPs.
    n_cps = (u32(t0, clx_fc + 1) + 8) // 12
    pcd_at = clx_fc + 5 + 4 * n_cps
    chpx_page = u32(t0, chpx_fc + 8) & 0x3FFFFF

    variants = []

    def variant(name, code, message, wd_edit=None, table_edit=None, drop_table=False):
        wd = bytearray(wd0)
        table = bytearray(t0)
        if wd_edit:
            wd_edit(wd)
        if table_edit:
            table_edit(table)
        nodes = []
        for key, data in sorted(streams.items()):
            if "/" in key:
                continue
            if key == "WordDocument":
                data = bytes(wd)
            elif key == table_name:
                if drop_table:
                    continue
                data = bytes(table)
            nodes.append(make_cfb.stream(key, data))
        with open(os.path.join(out, name + ".doc"), "wb") as f:
            f.write(make_cfb.Cfb(nodes).bytes)
        variants.append("%s %d %s" % (name, code, message))

    variant("csw", 2001, "damaged FIB", wd_edit=lambda b: put(b, 32, "<H", 0xFFFF))
    variant("cbrgfclcb", 2001, "damaged FIB", wd_edit=lambda b: put(b, cb_at, "<H", 0xFFFF))
    variant("clx-past-table", 2001, "damaged piece table",
            wd_edit=lambda b: put(b, pairs_at + 8 * 33, "<i", len(t0) - 4))

    def prc_only(t):
        t[clx_fc] = 1
        put(t, clx_fc + 1, "<H", clx_lcb - 3)
    variant("prc-without-pcdt", 2001, "damaged piece table", table_edit=prc_only)
    variant("plcpcd-4-bytes", 2001, "damaged piece table", table_edit=lambda t: put(t, clx_fc + 1, "<I", 4))
    variant("piece-past-stream", 2001, "damaged piece table",
            table_edit=lambda t: put(t, pcd_at + 2, "<I", 0x3FFFFFF0))
    variant("bin-page-past-stream", 2001, "damaged bin table",
            table_edit=lambda t: put(t, chpx_fc + 8, "<I", 0x3FFFFF))
    variant("disk-page-200-runs", 2001, "damaged disk page",
            wd_edit=lambda b: put(b, chpx_page * 512 + 511, "<B", 200))

    def offset_past_end(b):
        page = chpx_page * 512
        n = b[page + 511]
        b[page + 4 * (n + 1)] = 255
        b[page + 510] = 5
    variant("list-offset-past-511", 2001, "damaged disk page", wd_edit=offset_past_end)
    variant("nfib-0x65", 8003, "not a Word 97-2003 document", wd_edit=lambda b: put(b, 2, "<H", 0x65))
    variant("no-table-stream", 11, "no table stream", drop_table=True)

    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(variants) + "\n")


if __name__ == "__main__":
    main()
