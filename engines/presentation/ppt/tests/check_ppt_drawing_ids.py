#!/usr/bin/python3
"""Checks the shape-id bookkeeping of a .ppt with olefile and struct, apart
from the project's reader: the drawing group record (0xF006) of the current
document against the drawing record (0xF008) and the shape ids (0xF00A) of
every page the current persist directory names (masters, notes master,
slides, notes).

Prints "dgg MAX CLUSTERS SHAPES DRAWINGS" (the record's four fields), one
"cluster N DRAWING CURRENT" per cluster entry (N from 1), one
"drawing TYPE REF ID COUNT LAST IDS" per page (the record type of the page,
its persist reference, the drawing record's instance, shape count and last
shape id, then its shapes' ids), and one "fault TEXT" per rule broken:

- every drawing id is neither 0 nor used by another drawing;
- each shape id S lies in the cluster S // 1024, which exists, is taken by
  the shape's own drawing and whose count of ids in use is above S % 1024;
- the last shape id of each drawing is at least its highest shape id, and
  its shape count at most its shapes;
- the drawing group's maximum is at least every shape id, its cluster field
  one more than its clusters, its saved drawing count the number of drawings
  and its saved shape count the sum of the shape counts.

Usage: check_ppt_drawing_ids.py FILE"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "formats",
                                "powerpoint", "tests"))
from pptfiles import CURRENT_USER, DOCUMENT, current_edit, persist_offsets, read_streams, user_edit  # noqa: E402

PAGES = (0x03EE, 0x03F0, 0x03F8)


def records(data, start, end):
    out, p = [], start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", data, p)
        out.append((p, word & 0xF, word >> 4, rtype, length))
        p += 8 + length
    return out


def inner(data, rec):
    return records(data, rec[0] + 8, rec[0] + 8 + rec[4])


def walk(data, rec, found):
    """Every record below rec, depth first, into found."""
    for child in inner(data, rec):
        found.append(child)
        if child[1] == 0xF:
            walk(data, child, found)


def below(data, rec):
    found = []
    walk(data, rec, found)
    return found


def main():
    streams = read_streams(sys.argv[1])
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    refs = persist_offsets(doc, cu)
    document_ref = user_edit(doc, current_edit(cu))[4]
    out, faults = [], []

    dgg = next((r for r in below(doc, records(doc, refs[document_ref], len(doc))[0]) if r[3] == 0xF006), None)
    if dgg is None:
        print("fault no drawing group record")
        return
    maximum, cidcl, saved_shapes, saved_drawings = struct.unpack_from("<IIII", doc, dgg[0] + 8)
    out.append("dgg %d %d %d %d" % (maximum, cidcl, saved_shapes, saved_drawings))
    clusters = []
    for i in range((dgg[4] - 16) // 8):
        clusters.append(struct.unpack_from("<II", doc, dgg[0] + 24 + 8 * i))
        out.append("cluster %d %d %d" % ((i + 1,) + clusters[-1]))

    drawings = {}
    total = 0
    for ref in sorted(refs):
        page = records(doc, refs[ref], len(doc))[0]
        if page[3] not in PAGES:
            continue
        found = below(doc, page)
        dg = next((r for r in found if r[3] == 0xF008), None)
        if dg is None:
            continue
        count, last = struct.unpack_from("<II", doc, dg[0] + 8)
        ids = [struct.unpack_from("<I", doc, r[0] + 8)[0] for r in found if r[3] == 0xF00A]
        out.append("drawing %d %d %d %d %d %s" % (page[3], ref, dg[2], count, last, " ".join(map(str, ids))))
        total += count
        if dg[2] == 0:
            faults.append("page %d has drawing id 0" % ref)
        elif dg[2] in drawings:
            faults.append("page %d has drawing id %d of page %d" % (ref, dg[2], drawings[dg[2]]))
        drawings.setdefault(dg[2], ref)
        if count > len(ids):
            faults.append("page %d counts %d shapes, holds %d" % (ref, count, len(ids)))
        if ids and last < max(ids):
            faults.append("page %d last id %d below %d" % (ref, last, max(ids)))
        for spid in ids:
            n = spid // 1024
            if spid > maximum:
                faults.append("shape %d above the maximum %d" % (spid, maximum))
            if n < 1 or n > len(clusters):
                faults.append("shape %d of page %d in no cluster" % (spid, ref))
            elif clusters[n - 1][0] != dg[2]:
                faults.append("shape %d of page %d in cluster %d of drawing %d" % (spid, ref, n, clusters[n - 1][0]))
            elif clusters[n - 1][1] <= spid % 1024:
                faults.append("shape %d of page %d past its cluster's %d ids in use" %
                              (spid, ref, clusters[n - 1][1]))
    if cidcl != len(clusters) + 1:
        faults.append("cluster field %d for %d clusters" % (cidcl, len(clusters)))
    if saved_drawings != len(drawings):
        faults.append("saved drawings %d for %d" % (saved_drawings, len(drawings)))
    if saved_shapes != total:
        faults.append("saved shapes %d for %d" % (saved_shapes, total))
    print("\n".join(out + ["fault " + f for f in faults]))


main()
