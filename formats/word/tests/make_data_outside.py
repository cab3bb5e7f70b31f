#!/usr/bin/python3
"""Writes variants of data/pictures.doc and data/forms.doc whose first picture
or first form field (the FORMTEXT field's data) names a block outside "Data":

    make_data_outside.py OUTDIR

picture-past      pictures.doc, the main text's picture 100 bytes past the end of "Data"
picture-wild      pictures.doc, the main text's picture at 0x7FFFFF00
form-past         forms.doc, the first form field's data 100 bytes past the end of "Data"
form-wild         forms.doc, the first form field's data at 0x7FFFFF00
picture-size1     pictures.doc, the main text's picture (at 0, its records
picture-size4     646 bytes) declaring a size that runs 1, 4 or 1000 bytes
picture-size1000  past the end of "Data"
picture-cut       as picture-size1, its blip entry declaring 1 byte more than
                  "Data" holds after it too
picture-shape-cut as picture-size1, its shape container declaring 1 byte more
                  than "Data" holds after it too (over the whole blip entry
                  and the other blocks)
picture-shape-blip-cut
                  as picture-shape-cut, its blip entry declaring 1 byte more
                  than "Data" holds after it too

Every location operand (0x6A03) naming the block is changed, those of other
characters too. manifest.txt has a line per variant: `NAME SOURCE`.
fuzz/seeds/doc_engine_save/ holds copies of picture-wild.doc, form-past.doc,
picture-size1.doc, picture-cut.doc, picture-shape-cut.doc and
picture-shape-blip-cut.doc, fuzz/seeds/doc_reader/ ones of picture-size1.doc,
picture-cut.doc and picture-shape-blip-cut.doc.
"""
import os
import struct
import sys

import doc_walk
import make_damaged_runs as runs


def first_block(d, kind):
    for line in doc_walk.pictures(d):
        k, story, cp, offset = line.split()
        if k == kind and story == "main":
            return int(offset)
    raise AssertionError("the fixture has a %s in the main text" % kind)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    lines = []
    for name, source, kind in (("picture", "pictures.doc", "picture"), ("form", "forms.doc", "formfield")):
        for how in ("past", "wild"):
            d, s = runs.load(source)
            new = len(s["Data"]) + 100 if how == "past" else 0x7FFFFF00
            runs.point_location(d, s["WordDocument"], first_block(d, kind), new)
            runs.write(out, "%s-%s" % (name, how), s)
            lines.append("%s-%s %s\n" % (name, how, source))
    # The picture stays where it is; only the sizes its block and its blip
    # entry declare change.
    for how in ("size1", "size4", "size1000", "cut", "shape-cut", "shape-blip-cut"):
        d, s = runs.load("pictures.doc")
        data = s["Data"]
        at = first_block(d, "picture")
        past = int(how[4:]) if how.startswith("size") else 1
        struct.pack_into("<I", data, at, len(data) - at + past)
        header = struct.unpack_from("<H", data, at + 4)[0]
        shape = at + header
        entry = shape + 8 + struct.unpack_from("<I", data, shape + 4)[0]
        assert struct.unpack_from("<H", data, entry + 2)[0] == 0xF007
        if how.startswith("shape"):
            struct.pack_into("<I", data, shape + 4, len(data) - shape - 8 + 1)
        if how.endswith("cut") and how != "shape-cut":
            struct.pack_into("<I", data, entry + 4, len(data) - entry - 8 + 1)
        runs.write(out, "picture-" + how, s)
        lines.append("picture-%s pictures.doc\n" % how)
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    main()
