#!/usr/bin/python3
"""Writes ranges.fodt (a few paragraphs, a page-number field and a table) and
makes ranges.doc of it with LibreOffice (through the project's one runner),
then gives the .doc four protection ranges (over "beta", "epsilon" after the
field, "zeta" in a cell and "theta", for users 0 to 3) and a subdocument
table (the first two paragraphs), which LibreOffice does not write: the FIB
grows to the 164 offset pairs of Word 2003 (the text starts well after it),
the records are appended to the table stream, their pairs set, and the
streams go back through `zelvane cfb-copy --replace`.

    make_ranges_fixture.py ZELVANE [OUTDIR]   (default: the data folder beside this script)

fuzz/seeds/doc_engine_save/ranges.doc is a copy of the .doc.
"""
import os
import struct
import subprocess
import sys
import tempfile

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
<text:p>Alpha beta gamma delta.</text:p>
<text:p>Page <text:page-number text:select-page="current">1</text:page-number> of the epsilon text.</text:p>
<table:table table:name="T"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell><text:p>cell zeta</text:p></table:table-cell>
<table:table-cell><text:p>cell eta</text:p></table:table-cell></table:table-row></table:table>
<text:p>Last theta line.</text:p>
</office:text></office:body></office:document>
"""


def fib_layout(w):
    """(offset of cbRgFcLcb, story counts, offset pairs, the words after them)."""
    p = 32
    p += 2 + 2 * struct.unpack_from('<H', w, p)[0]
    cslw = struct.unpack_from('<H', w, p)[0]
    ccp = struct.unpack_from('<8i', w, p + 2 + 12)
    p += 2 + 4 * cslw
    cb = struct.unpack_from('<H', w, p)[0]
    pairs = list(struct.unpack_from('<%dI' % (2 * cb), w, p + 2))
    after = p + 2 + 8 * cb
    csw_new = struct.unpack_from('<H', w, after)[0]
    return p, ccp, pairs, w[after:after + 2 + 2 * csw_new]


def main_text(w, t, pairs, length):
    """The main text through the piece table."""
    fc, lcb = pairs[2 * 33], pairs[2 * 33 + 1]
    clx = t[fc:fc + lcb]
    i = 0
    while clx[i] == 1:
        i += 3 + struct.unpack_from('<H', clx, i + 1)[0]
    assert clx[i] == 2
    size = struct.unpack_from('<I', clx, i + 1)[0]
    plc = clx[i + 5:i + 5 + size]
    n = (size - 4) // 12
    cps = struct.unpack_from('<%di' % (n + 1), plc, 0)
    out = []
    for k in range(n):
        pcd_fc = struct.unpack_from('<I', plc, 4 * (n + 1) + 8 * k + 2)[0]
        count = cps[k + 1] - cps[k]
        if pcd_fc & 0x40000000:
            at = (pcd_fc & 0x3FFFFFFF) // 2
            out.append(w[at:at + count].decode('cp1252'))
        else:
            out.append(w[pcd_fc:pcd_fc + 2 * count].decode('utf-16-le'))
    return ''.join(out)[:length]


def main():
    zelvane = os.path.abspath(sys.argv[1])
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "data")
    out = os.path.join(outdir, "ranges.doc")
    fodt = os.path.join(outdir, "ranges.fodt")
    with open(fodt, "w") as f:
        f.write(FODT)
    with tempfile.TemporaryDirectory() as d:
        made = zvtools.convert(fodt, "doc:MS Word 97", d)
        o = olefile.OleFileIO(made)
        w = bytearray(o.openstream('WordDocument').read())
        name = '1Table' if struct.unpack_from('<H', w, 0xA)[0] & 0x200 else '0Table'
        t = bytearray(o.openstream(name).read())
        o.close()
        at, ccp, pairs, tail = fib_layout(w)
        old_end = at + 2 + 4 * len(pairs) + len(tail)
        text = main_text(w, t, pairs, ccp[0])
        total = sum(ccp)

        def add(index, data):
            pairs[2 * index] = len(t)
            pairs[2 * index + 1] = len(data)
            t.extend(data)

        pairs += [0] * (2 * 164 - len(pairs))
        # Ranges over words of the paragraphs (after the field too) and of a
        # cell, for users 0 to 3, closed at the end of the text plus two.
        words = ["beta", "epsilon", "zeta", "theta"]
        ranges = [(text.index(word), text.index(word) + len(word), user) for user, word in enumerate(words)]
        last = total + 2
        users = struct.pack('<HIH', 0xFFFF, len(ranges), 8)
        for _, _, user in ranges:
            users += struct.pack('<HHHI', 0, user, 1, 0)
        ends = sorted(e for _, e, _ in ranges)
        starts = b''.join(struct.pack('<i', s) for s, _, _ in ranges) + struct.pack('<i', last)
        for _, e, _ in ranges:
            starts += struct.pack('<HI', ends.index(e), 0)
        add(141, users)
        add(142, starts)
        add(143, b''.join(struct.pack('<i', e) for e in ends) + struct.pack('<i', last))
        # Subdocuments at the first and second paragraphs, the last closed
        # at the end of the main text.
        books = [0, text.index("Page")]
        wkb = b''.join(struct.pack('<i', c) for c in books) + struct.pack('<i', ccp[0])
        for i, _ in enumerate(books):
            wkb += struct.pack('<hHhHi', i, 0, 0, 0x12, 0)
        add(54, wkb)

        fib = w[:at] + struct.pack('<H', 164) + struct.pack('<%dI' % len(pairs), *pairs)
        fib += tail[:2] + struct.pack('<H', 0x010C) + tail[4:]
        assert len(fib) <= struct.unpack_from('<I', w, 0x18)[0], "no room for the larger FIB"
        assert not any(w[old_end:len(fib)]), "the FIB grows over data"
        w[:len(fib)] = fib
        wd, tb = os.path.join(d, 'WordDocument'), os.path.join(d, name)
        with open(wd, 'wb') as f:
            f.write(w)
        with open(tb, 'wb') as f:
            f.write(t)
        subprocess.run([zelvane, 'cfb-copy', made, out, '--replace', 'WordDocument', wd, '--replace', name, tb],
                       check=True)
    print(out)


if __name__ == "__main__":
    main()
