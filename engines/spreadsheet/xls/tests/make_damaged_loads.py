#!/usr/bin/python3
"""Writes damaged workbooks for the load checks into OUTDIR and lists them in
OUTDIR/manifest.txt as "<file> <expected result>" (0 loads, else the error
code; "warn" loads with one warning):

  labelsst-past.xls    tiny.xls (storage tests) with a LABELSST index past the SST (0: that
                       cell empty)
  sst-count-high.xls   tiny.xls with the SST's unique-string count 1000 more than it holds (0)
  sst-count-low.xls    tiny.xls with the SST's unique-string count 1 (0)
  column-300.xls       tiny.xls with a cell moved to column 300 (skipped with a warning: warn)
  no-extsst.xls        tiny.xls with its EXTSST turned into a record of an unknown id (0)
  unknown-token.xls    formulas.xls with a formula's first token made 0x00, no token (0)
  array-members.xls    formulas.xls with the member cells of its array formula turned into
                       records of an unknown id, the ARRAY left under its anchor (0)

    make_damaged_loads.py OUTDIR

The compound files are assembled by `gsf createole` (libgsf-bin) with the helpers of
formats/storage/tests/make_cryptoapi_fixtures.py.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "formats", "storage", "tests"))
import make_cryptoapi_fixtures as cfb  # noqa: E402


def records(book):
    return list(cfb.records(bytes(book)))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    manifest = []

    def write(name, source, book, result):
        streams = dict(source)
        streams["Workbook"] = bytes(book)
        cfb.assemble(os.path.join(out, name), streams)
        manifest.append("%s %s" % (name, result))

    tiny = cfb.read_streams(os.path.join(ROOT, "formats", "storage", "tests", "data", "tiny.xls"))
    book = bytearray(tiny["Workbook"])
    labels = [at for rid, at, length in records(book) if rid == 0x00FD]
    past = bytearray(book)
    struct.pack_into("<I", past, labels[0] + 4 + 6, 1000000)
    write("labelsst-past.xls", tiny, past, "0")
    sst = [at for rid, at, length in records(book) if rid == 0x00FC][0]
    unique = struct.unpack_from("<I", book, sst + 4 + 4)[0]
    for name, count in (("sst-count-high.xls", unique + 1000), ("sst-count-low.xls", 1)):
        patched = bytearray(book)
        struct.pack_into("<I", patched, sst + 4 + 4, count)
        write(name, tiny, patched, "0")
    wide = bytearray(book)
    struct.pack_into("<H", wide, labels[-1] + 4 + 2, 300)
    write("column-300.xls", tiny, wide, "warn")
    no_index = bytearray(book)
    for rid, at, length in records(book):
        if rid == 0x00FF:
            struct.pack_into("<H", no_index, at, 0x01FF)
    write("no-extsst.xls", tiny, no_index, "0")

    formulas = cfb.read_streams(os.path.join(ROOT, "formats", "excel", "tests", "data", "formulas.xls"))
    book = bytearray(formulas["Workbook"])
    recs = records(book)
    cells = [at for rid, at, length in recs if rid == 0x0006]
    unknown = bytearray(book)
    unknown[cells[0] + 4 + 22] = 0x00
    write("unknown-token.xls", formulas, unknown, "0")
    array = [i for i, (rid, at, length) in enumerate(recs) if rid == 0x0221][0]
    anchor_row, anchor_col = struct.unpack_from("<HH", book, recs[array - 1][1] + 4)
    members = bytearray(book)
    for rid, at, length in recs:
        if rid != 0x0006:
            continue
        body = book[at + 4:at + 4 + length]
        row, col = struct.unpack_from("<HH", body, 0)
        if body[22] == 0x02 and struct.unpack_from("<HH", body, 23) == (anchor_row, anchor_col) \
                and (row, col) != (anchor_row, anchor_col):
            struct.pack_into("<H", members, at, 0x01FF)
    write("array-members.xls", formulas, members, "0")

    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
