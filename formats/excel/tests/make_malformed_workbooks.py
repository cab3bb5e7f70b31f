#!/usr/bin/python3
"""Writes malformed variants of the LibreOffice workbook tiny.xls of the storage
tests (formats/storage/tests/data/tiny.xls) into
OUTDIR, for the workbook reader's malformed-input checks, and lists them in
OUTDIR/manifest.txt as "<file> <expected error code>":

  sheet-past.xls        the first BOUNDSHEET's BOF position past the stream's end (3002)
  sheet-not-bof.xls     the first BOUNDSHEET's position on a record that is not a BOF (3002)
  interface-open.xls    INTERFACEHDR whose INTERFACEEND is gone (3002)
  rows-same.xls         every ROW record of the first sheet numbered 0 (read whole: 0)
  filepass-type2.xls    a FILEPASS of encryption type 2 after the first BOF (8006)
  book-stream.xls       the workbook stream named "Book", where BIFF8 opens too (0)
  sst-huge.xls          an SST declaring 10^9 unique strings, a hint only: its strings read (0)

    make_malformed_workbooks.py OUTDIR

The compound files are assembled by `gsf createole` (libgsf-bin), with the
helpers of formats/storage/tests/make_cryptoapi_fixtures.py.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cryptoapi_fixtures as cfb  # noqa: E402


def records(book):
    return list(cfb.records(bytes(book)))


def first(book, rid):
    for r, pos, length in records(book):
        if r == rid:
            return pos, length
    raise SystemExit("no record 0x%04X" % rid)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    source = cfb.read_streams(os.path.join(HERE, "..", "..", "storage", "tests", "data", "tiny.xls"))
    manifest = []

    def write(name, book, code, stream="Workbook"):
        streams = dict(source)
        del streams["Workbook"]
        streams[stream] = bytes(book)
        cfb.assemble(os.path.join(out, name), streams)
        manifest.append("%s %d" % (name, code))

    book = bytearray(source["Workbook"])
    pos, _ = first(book, 0x0085)
    past = bytearray(book)
    struct.pack_into("<I", past, pos + 4, len(book) + 100)
    write("sheet-past.xls", past, 3002)

    not_bof = bytearray(book)
    struct.pack_into("<I", not_bof, pos + 4, first(book, 0x0085)[0])
    write("sheet-not-bof.xls", not_bof, 3002)

    interface = bytearray(book)
    end, _ = first(book, 0x00E2)
    struct.pack_into("<H", interface, end, 0x01FF)
    write("interface-open.xls", interface, 3002)

    rows = bytearray(book)
    for rid, at, length in records(book):
        if rid == 0x0208:
            struct.pack_into("<H", rows, at + 4, 0)
    write("rows-same.xls", rows, 0)

    typed = cfb.excel_layout(source, 0x002F, struct.pack("<HHH", 2, 0, 0))["Workbook"]
    write("filepass-type2.xls", typed, 8006)

    write("book-stream.xls", book, 0, stream="Book")

    huge = bytearray(book)
    sst, _ = first(book, 0x00FC)
    struct.pack_into("<II", huge, sst + 4, 1000000000, 1000000000)
    write("sst-huge.xls", huge, 0)

    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
