#!/usr/bin/python3
"""Makes the damaged presentations of tests/data/ from the committed
tests/data/twoslides.fodp (three slides: a filled rectangle and a line of
text, a ring, an empty slide), which LibreOffice saves as .ppt (in a
temporary folder) through the project's runner (tools/testsupport/zvtools.py):

    /usr/bin/python3 engines/presentation/ppt/tests/make_damaged_ppt.py

- broken_chain.ppt: that .ppt with two incremental saves appended (the
  first rewrites slide 1, the second slide 2, both unchanged), after which
  the first appended user edit names itself as its previous edit: the chain
  from the Current User stream loops before it reaches LibreOffice's own
  edit, which holds the document and the other slides.
- empty_drawing.ppt: that .ppt with one incremental save that rewrites
  slide 3 with a drawing record of no children (a slide without any shape,
  as some writers leave one)."""
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, os.path.join(ROOT, "formats", "powerpoint", "tests"))
import pptfiles as P  # noqa: E402
import zvtools  # noqa: E402

DATA = os.path.join(HERE, "data")


def slides(doc, cu):
    """(reference, record bytes) of every slide container, in reference order."""
    out = []
    for ref, off in sorted(P.persist_offsets(doc, cu).items()):
        rec = P.record_at(doc, off)
        if struct.unpack_from("<H", rec, 2)[0] == 0x03EE:
            out.append((ref, rec))
    return out


def without_drawing(rec):
    """The slide container with its drawing record emptied."""
    body, p = b"", 8
    while p + 8 <= len(rec):
        word, rtype, length = struct.unpack_from("<HHI", rec, p)
        body += P.header(0xF, 0, rtype, 0) if rtype == 0x040C else rec[p:p + 8 + length]
        p += 8 + length
    return rec[:4] + struct.pack("<I", len(body)) + body


def write(name, streams, cu, doc):
    tree = {P.CURRENT_USER: cu, P.DOCUMENT: doc}
    if P.PICTURES in streams:
        tree[P.PICTURES] = streams[P.PICTURES]
    P.write_cfb(os.path.join(DATA, name), tree)


def main():
    with tempfile.TemporaryDirectory(prefix="zv-damaged-ppt-") as work:
        zvtools.convert(os.path.join(DATA, "twoslides.fodp"), "ppt", work, registry=zvtools.NO_THUMBNAIL)
        streams = P.read_streams(os.path.join(work, "twoslides.ppt"))
    cu, doc = streams[P.CURRENT_USER], streams[P.DOCUMENT]
    pages = slides(doc, cu)

    cu1, doc1, _ = P.append_save(cu, doc, [pages[0]])
    first = P.current_edit(cu1)
    cu2, doc2, _ = P.append_save(cu1, doc1, [pages[1]])
    damaged = bytearray(doc2)
    struct.pack_into("<I", damaged, first + 8 + 8, first)
    write("broken_chain.ppt", streams, cu2, bytes(damaged))

    cu3, doc3, _ = P.append_save(cu, doc, [(pages[2][0], without_drawing(pages[2][1]))])
    write("empty_drawing.ppt", streams, cu3, doc3)


zvtools.run_main(main)
