#!/usr/bin/python3
"""Derives damaged variants of the protected fixtures for the reader's
malformed input checks (the header of RC4 CryptoAPI at the start of the table
stream, whose length the FIB's lKey gives):

    make_damaged_protected.py OUTDIR

Writes one .doc per variant and manifest.txt with a line per variant:
`NAME CODE MESSAGE`: the CsException code the reader must end with when
started with the password "Zelvane-CryptoAPI", and the message of
`zelvane doc-text` after "zelvane: PATH: ".
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
OFFICE = os.path.join(HERE, "..", "..", "storage", "tests", "data", "office")
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ole = olefile.OleFileIO(os.path.join(OFFICE, "cryptoapi-128.doc"))
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd0 = streams["WordDocument"]
    table_name = "1Table" if struct.unpack_from("<H", wd0, 10)[0] & 0x0200 else "0Table"
    t0 = streams[table_name]
    lkey = struct.unpack_from("<I", wd0, 14)[0]
    header_size = struct.unpack_from("<I", t0, 8)[0]
    verifier_at = 12 + header_size
    manifest = []

    def variant(name, code, message, wd_edit=None, table_edit=None):
        wd, table = bytearray(wd0), bytearray(t0)
        if wd_edit:
            wd_edit(wd)
        if table_edit:
            table_edit(table)
        nodes = []
        for key, data in sorted(streams.items()):
            if "/" in key:
                continue
            data = bytes(wd) if key == "WordDocument" else bytes(table) if key == table_name else data
            nodes.append(make_cfb.stream(key, data))
        with open(os.path.join(out, name + ".doc"), "wb") as f:
            f.write(make_cfb.Cfb(nodes).bytes)
        manifest.append("%s %d %s" % (name, code, message))

    variant("lkey-past-table", 2001, "damaged FIB", wd_edit=lambda b: struct.pack_into("<I", b, 14, len(t0) + 1))
    variant("version-5.2", 8006, "unsupported encryption", table_edit=lambda t: struct.pack_into("<HH", t, 0, 5, 2))
    variant("header-size-past-lkey", 2001, "damaged FIB",
            table_edit=lambda t: struct.pack_into("<I", t, 8, lkey))
    variant("verifier-hash-size-40", 8006, "unsupported encryption",
            table_edit=lambda t: struct.pack_into("<I", t, verifier_at + 36, 40))
    variant("algid-0x660e", 8006, "unsupported encryption",
            table_edit=lambda t: struct.pack_into("<I", t, 12 + 8, 0x660E))
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
