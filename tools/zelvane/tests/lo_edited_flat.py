#!/usr/bin/python3
"""LibreOffice's own result of row and column edits, as flat ODF files:
lo_edited_flat.py OUTDIR SOURCE OP [SOURCE OP ...]. For each pair,
LibreOffice opens SOURCE, makes the edit OP on its first sheet through UNO
(insrow:ROW:COUNT, delrow:ROW:COUNT, inscol:COL:COUNT, delcol:COL:COUNT,
zero-based) and stores the result as OUTDIR/N.fods, N counting the pairs
from 0. Exits 0 when every result was stored."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
import zvtools  # noqa: E402


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        print(__doc__)
        return 2
    import uno
    outdir = sys.argv[1]
    sources = sys.argv[2::2]
    ops = sys.argv[3::2]
    os.makedirs(outdir, exist_ok=True)
    for n, (_, doc) in enumerate(zvtools.each_document(sources)):
        kind, first, count = ops[n].split(":")
        sheet = doc.Sheets.getByIndex(0)
        lines = sheet.Rows if kind.endswith("row") else sheet.Columns
        if kind.startswith("ins"):
            lines.insertByIndex(int(first), int(count))
        elif kind.startswith("del"):
            lines.removeByIndex(int(first), int(count))
        else:
            raise SystemExit("unknown edit " + ops[n])
        out = os.path.join(outdir, "%d.fods" % n)
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(out)),
                       (zvtools.prop("FilterName", "OpenDocument Spreadsheet Flat XML"),))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
