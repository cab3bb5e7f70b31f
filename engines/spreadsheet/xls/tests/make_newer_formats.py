#!/usr/bin/python3
"""Makes data/newer_formats.xls: LibreOffice converts a flat file (written below: 10 to 60 in Data!B2:B7) to
BIFF8 ("MS Excel 97"); the script then puts into the sheet, before its end, the records the application
that writes workbooks writes for a conditional format of its newer kinds: a CONDFMT12 over B2:B4 and B6:B7
(bounds B2:B7, id 1) with one CF12 rule, the formula $C$3>15 (no format of its own), a CFEX extension
whose header names the same bounds, and a FEAT of ignored errors (numbers stored as text) over B2:B3
and D1:D9. LibreOffice writes none of these. The compound file is
written anew by this project's cfb-copy (given as HOST), which replaces the workbook stream.

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_newer_formats.py HOST
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "newer_formats.xls")


def ref8(r1, r2, c1, c2):
    return struct.pack("<4H", r1, r2, c1, c2)


def record(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def newer_records():
    bounds = ref8(1, 6, 1, 1)
    areas = [ref8(1, 3, 1, 1), ref8(5, 6, 1, 1)]
    condfmt12 = (struct.pack("<HH", 0x0879, 1) + bounds + struct.pack("<HH", 1, 1 << 1) + bounds +
                 struct.pack("<H", len(areas)) + b"".join(areas))
    formula = bytes([0x24]) + struct.pack("<HH", 2, 2) + bytes([0x1E]) + struct.pack("<H", 15) + bytes([0x0D])
    cf12 = (struct.pack("<HH", 0x087A, 1) + bounds + bytes([2, 0]) + struct.pack("<HH", len(formula), 0) +
            struct.pack("<I", 0) + b"\x00\x00" + formula + struct.pack("<H", 0) + bytes([0]) +
            struct.pack("<HH", 1, 4) + bytes([16]) + bytes(16))
    cfex = struct.pack("<HH", 0x087B, 1) + bounds + struct.pack("<IH", 1, 1)
    ignored = [ref8(1, 2, 1, 1), ref8(0, 8, 3, 3)]
    feat = (struct.pack("<HH", 0x0868, 0) + bytes(8) + struct.pack("<HBIHIH", 3, 0, 0, len(ignored), 0, 0) +
            b"".join(ignored) + struct.pack("<I", 1 << 3))
    return record(0x0879, condfmt12) + record(0x087A, cf12) + record(0x087B, cfex) + record(0x0868, feat)


FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Data"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell/></table:table-row>
%s
</table:table></office:spreadsheet></office:body></office:document>
"""


def main():
    host = sys.argv[1]
    work = tempfile.mkdtemp(prefix="zv-newer-formats-")
    try:
        rows = "".join('<table:table-row><table:table-cell/><table:table-cell office:value-type="float" '
                       'office:value="%d"><text:p>%d</text:p></table:table-cell></table:table-row>' % (v, v)
                       for v in (10, 20, 30, 40, 50, 60))
        fods = os.path.join(work, "newer_formats.fods")
        with open(fods, "w") as f:
            f.write(FODS % rows)
        made = zvtools.convert(fods, "xls:MS Excel 97", work)
        ole = olefile.OleFileIO(made)
        stream = ole.openstream("Workbook").read()
        ole.close()
        # The sheet's EOF: the last record of the stream.
        at, last, sheets = 0, None, 0
        while at + 4 <= len(stream):
            kind, size = struct.unpack_from("<HH", stream, at)
            sheets += kind == 0x0809
            if kind == 0x000A and sheets == 2:
                last = at
            at += 4 + size
        workbook = stream[:last] + newer_records() + stream[last:]
        with open(os.path.join(work, "Workbook"), "wb") as f:
            f.write(workbook)
        subprocess.run([host, "cfb-copy", made, OUT, "--replace", "Workbook", os.path.join(work, "Workbook")],
                       check=True, stdout=subprocess.DEVNULL)
    finally:
        shutil.rmtree(work, ignore_errors=True)


zvtools.run_main(main)
