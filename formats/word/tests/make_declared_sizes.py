#!/usr/bin/python3
"""Variants of data/styles.doc (LibreOffice) whose records declare other sizes
than the ones LibreOffice writes, as later writers do, and the check of what
a copy keeps of them:

    make_declared_sizes.py make OUTDIR
    make_declared_sizes.py check IN.doc OUT.doc

`make` writes two files into OUTDIR:
  sizes.doc  the style sheet's header grown by 4 bytes (complex-script font
             2 and the latent-style entry size), the description of
             "Heading 1" grown by 4 bytes after its groups, and the one of
             "Caption" shrunk to leave out its last group (its character
             properties);
  dop.doc    the document properties record lengthened to 674 bytes, the
             bytes past the 610 LibreOffice writes non-zero; the file says a
             later Word made it (nProduct), since a Word 2000 file's record
             must have one of that version's sizes.
Each changed record is appended to the table stream and its FIB entry
pointed at it.

`check` compares IN with its copy OUT and prints "ok" or the differences:
the style sheet header as IN has it but for the base size, the bytes after
the groups of every description of IN present at the end of OUT's
description of the same name, and the document properties record's bytes
past the 616 a new document gets.
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402

GROWN = "Heading 1"
SHRUNK = "Caption"
FTC_BI = 2  # the complex-script font the grown header names
EXTRA = b"\x5a\x45\x4c\x56"
DOP_LENGTH = 674


def read_doc(path):
    ole = olefile.OleFileIO(path)
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd = streams["WordDocument"]
    table = "1Table" if struct.unpack_from("<H", wd, 10)[0] & 0x0200 else "0Table"
    csw = struct.unpack_from("<H", wd, 32)[0]
    cslw = struct.unpack_from("<H", wd, 34 + 2 * csw)[0]
    pairs = 34 + 2 * csw + 2 + 4 * cslw + 2
    return streams, table, pairs


def entry(wd, pairs, index):
    return struct.unpack_from("<II", wd, pairs + 8 * index)


def descriptions(sheet):
    """(header bytes after cbStshi, base size, [(name, description bytes
    after cbStd, offset after its groups)]) of a style sheet."""
    cb_stshi, cstd, base = struct.unpack_from("<HHH", sheet, 0)
    at = 2 + cb_stshi
    out = []
    for _ in range(cstd):
        cb = struct.unpack_from("<H", sheet, at)[0]
        d = sheet[at + 2:at + 2 + cb]
        at += 2 + cb
        if not cb:
            out.append((None, d, 0))
            continue
        units = struct.unpack_from("<H", d, base)[0]
        name = d[base + 2:base + 2 + 2 * units].decode("utf-16-le")
        p = base + 2 + 2 * (units + 1)
        for _ in range(struct.unpack_from("<H", d, 4)[0] & 15):
            if p + 2 > len(d):
                break
            size = struct.unpack_from("<H", d, p)[0]
            p += 2 + size + (size & 1)
        out.append((name, d, min(p, len(d))))
    return sheet[2:2 + cb_stshi], base, out


def write_doc(path, streams, table_name, wd, table):
    nodes = []
    for name, data in sorted(streams.items()):
        if "/" in name:
            continue
        if name == "WordDocument":
            data = wd
        elif name == table_name:
            data = table
        nodes.append(make_cfb.stream(name, data))
    with open(path, "wb") as f:
        f.write(make_cfb.Cfb(nodes).bytes)


def make(out):
    os.makedirs(out, exist_ok=True)
    streams, table_name, pairs = read_doc(os.path.join(HERE, "data", "styles.doc"))
    wd0 = streams["WordDocument"]
    table0 = streams[table_name]

    # The style sheet.
    fc, lcb = entry(wd0, pairs, 1)
    header, base, slots = descriptions(table0[fc:fc + lcb])
    assert len(header) == 18, "LibreOffice's short header expected"
    grown_header = header + struct.pack("<HH", FTC_BI, 4)
    sheet = struct.pack("<H", len(grown_header)) + grown_header
    found = set()
    for name, d, after in slots:
        if name == GROWN:
            assert after == len(d)
            d = d + EXTRA
            found.add(name)
        elif name == SHRUNK:
            assert after == len(d)
            # The last group: its size word, content and padding.
            p = base + 2 + 2 * (struct.unpack_from("<H", d, base)[0] + 1)
            groups = struct.unpack_from("<H", d, 4)[0] & 15
            for _ in range(groups - 1):
                size = struct.unpack_from("<H", d, p)[0]
                p += 2 + size + (size & 1)
            d = d[:p]
            found.add(name)
        sheet += struct.pack("<H", len(d)) + d
    assert found == {GROWN, SHRUNK}, found
    wd = bytearray(wd0)
    table = bytearray(table0)
    for index in (0, 1):
        struct.pack_into("<II", wd, pairs + 8 * index, len(table), len(sheet))
    table += sheet
    write_doc(os.path.join(out, "sizes.doc"), streams, table_name, bytes(wd), bytes(table))

    # The document properties.
    fc, lcb = entry(wd0, pairs, 31)
    dop = table0[fc:fc + lcb] + bytes((0x11 + 7 * i) & 0xFF or 1 for i in range(DOP_LENGTH - lcb))
    wd = bytearray(wd0)
    table = bytearray(table0)
    struct.pack_into("<H", wd, 4, 0x6000)
    struct.pack_into("<II", wd, pairs + 8 * 31, len(table), len(dop))
    table += dop
    write_doc(os.path.join(out, "dop.doc"), streams, table_name, bytes(wd), bytes(table))


def check(source, copy):
    problems = []
    records = []
    for path in (source, copy):
        streams, table_name, pairs = read_doc(path)
        wd = streams["WordDocument"]
        table = streams[table_name]
        fc, lcb = entry(wd, pairs, 1)
        fc_dop, lcb_dop = entry(wd, pairs, 31)
        records.append((descriptions(table[fc:fc + lcb]), table[fc_dop:fc_dop + lcb_dop]))
    (header_in, _, slots_in), dop_in = records[0]
    (header_out, base_out, slots_out), dop_out = records[1]
    if header_out[:2] + header_out[4:] != header_in[:2] + header_in[4:]:
        problems.append("header %s became %s" % (header_in.hex(), header_out.hex()))
    if base_out < 18:
        problems.append("base size %d" % base_out)
    named = {name: (d, after) for name, d, after in slots_out if name}
    for name, d, after in slots_in:
        tail = d[after:]
        if not name or not tail:
            continue
        if name not in named:
            problems.append("%s missing" % name)
        elif not named[name][0].endswith(tail) or named[name][1] + len(tail) != len(named[name][0]):
            problems.append("%s lost the bytes after its groups" % name)
    if len(dop_in) > 616 and dop_out[616:] != dop_in[616:]:
        problems.append("document properties %d bytes became %d" % (len(dop_in), len(dop_out)))
    print("\n".join(problems) if problems else "ok")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "check":
        check(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
