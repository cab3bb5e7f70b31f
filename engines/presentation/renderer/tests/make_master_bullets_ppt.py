#!/usr/bin/python3
"""Makes tests/data/masterbullets.ppt from tests/data/render.ppt (made by
LibreOffice) by one incremental save of its two masters, each given a
"___PPT9" programmable tag whose data holds numbering styles per text type
and level, as PowerPoint keeps them on a master:

  master 1  text type 4 (text boxes): level 0 numbered "a)" from 1 (its
            character mask followed by a run id word, 1), level 1
            numbered "I." from 3; text type 1 (bodies): level 0
            numbered "1." from 1; after them the two value records
            kept only to be written back: type 0x07EF holding 7 and 9,
            type 0x0FE1 holding -2
  master 2  text type 4: level 0 numbered "(i)" from 5

Slide 2's text box (master 1) has character bullets of its own, so its
paragraphs take master 1's numbering; slide 3's numbered list (master 2)
has numbering of its own ("1." from 1 in LibreOffice's tag on the shape),
which is kept over master 2's. Put together with `gsf createole`:

    /usr/bin/python3 engines/presentation/renderer/tests/make_master_bullets_ppt.py"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "formats", "powerpoint", "tests"))
from pptfiles import (CURRENT_USER, DOCUMENT, append_save, header, persist_offsets,  # noqa: E402
                      read_streams, record_at, write_cfb)

DATA = os.path.join(HERE, "data")

PICTURE, SCHEME, NUMBERED = 0x80, 0x100, 0x200


def level(mask, picture=None, numbered=None, scheme=None, start=None, run_id=None):
    """One level of a master's numbering record: the paragraph mask words,
    the values the mask names (picture, numbered flag, scheme and start) and
    the character mask words: none set, or with a run id only the bit that
    says the later format's run id word follows (bit 20), and that word."""
    out = struct.pack("<HH", 0, mask)
    if mask & PICTURE:
        out += struct.pack("<h", picture)
    if mask & NUMBERED:
        out += struct.pack("<H", numbered)
    if mask & SCHEME:
        out += struct.pack("<hh", scheme, start)
    if run_id is None:
        return out + struct.pack("<HH", 0, 0)
    return out + struct.pack("<HHI", 0, 0x10, run_id)


def numbering(text_type, levels):
    body = struct.pack("<h", len(levels)) + b"".join(levels)
    return header(0, text_type, 0x0FAD, len(body)) + body


def ppt9_tag(records):
    name = "___PPT9".encode("utf-16-le")
    data = b"".join(records)
    tag = header(0, 0, 0x0FBA, len(name)) + name + header(0, 0, 0x138B, len(data)) + data
    return header(15, 0, 0x138A, len(tag)) + tag


def with_tag(master, tag):
    """The master with the tag appended to its programmable tags, or to a
    new list of them at its end when it has none (as LibreOffice writes
    masters)."""
    p = 8
    while p + 8 <= len(master):
        rtype, length = struct.unpack_from("<HI", master, p + 2)
        if rtype == 0x1388:
            tags = master[p:p + 8 + length]
            tags = tags[:4] + struct.pack("<I", length + len(tag)) + tags[8:] + tag
            body = master[8:p] + tags + master[p + 8 + length:]
            return master[:4] + struct.pack("<I", len(body)) + body
        p += 8 + length
    body = master[8:] + header(15, 0, 0x1388, len(tag)) + tag
    return master[:4] + struct.pack("<I", len(body)) + body


def main():
    streams = read_streams(os.path.join(DATA, "render.ppt"))
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    masters = sorted((ref, off) for ref, off in persist_offsets(doc, cu).items()
                     if struct.unpack_from("<H", doc, off + 2)[0] == 0x03F8)
    assert len(masters) == 2, masters
    both = NUMBERED | SCHEME
    first = ppt9_tag([
        numbering(4, [level(both, numbered=1, scheme=9, start=1, run_id=1), level(both, numbered=1, scheme=7, start=3)]),
        numbering(1, [level(both, numbered=1, scheme=3, start=1)]),
        header(0, 0, 0x07EF, 8) + struct.pack("<II", 7, 9),
        header(0, 0, 0x0FE1, 4) + struct.pack("<i", -2),
    ])
    second = ppt9_tag([
        numbering(4, [level(both, numbered=1, scheme=4, start=5)]),
    ])
    records = [(ref, with_tag(record_at(doc, off), tag)) for (ref, off), tag in zip(masters, (first, second))]
    cu, doc, _ = append_save(cu, doc, records)
    write_cfb(os.path.join(DATA, "masterbullets.ppt"), dict(streams, **{CURRENT_USER: cu, DOCUMENT: doc}))


if __name__ == "__main__":
    main()
