#!/usr/bin/python3
"""Derives the engine objects of each slide's drawing from the OfficeArt
records of a .ppt, read with olefile and struct apart from the project's
reader, with the presentation reader's class rules: a group container is a
Table when its group shape's tableProperties (927) has bit 0 set, else a
Group; a shape is a Cell (rectangle in a table), Open (line, connectors 32
to 40), Picture (75), Textbox (202, or a rectangle whose client text box
holds an outline text reference) or Closed. One line per object, depth
first: "DEPTH CLASS SHAPETYPE SHAPEID CHILDREN" (for a group: its group
shape's type and id, and the container's child count; for a shape: its
client records), after a "slide N" line per slide in list order.

Usage: walk_ppt_drawings.py FILE"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from walk_ppt_lists import children, document, inner  # noqa: E402
from pptfiles import CURRENT_USER, persist_offsets, read_streams  # noqa: E402

CLIENT = (0xF010, 0xF011, 0xF00D)


def find(recs, rtype):
    return next((r for r in recs if r[3] == rtype), None)


def properties(doc, shape):
    """Property id -> value of the shape's property tables."""
    out = {}
    for rec in inner(doc, shape):
        if rec[3] in (0xF00B, 0xF121, 0xF122):
            for i in range(rec[2]):
                pid, value = struct.unpack_from("<HI", doc, rec[0] + 8 + 6 * i)
                out[pid & 0x3FFF] = value
    return out


def fsp(doc, shape):
    rec = find(inner(doc, shape), 0xF00A)
    spid, flags = struct.unpack_from("<II", doc, rec[0] + 8)
    return rec[2], spid, flags


def shape_line(doc, shape, depth, in_table, out):
    kind, spid, _ = fsp(doc, shape)
    clients = [r for r in inner(doc, shape) if r[3] in CLIENT]
    box = find(clients, 0xF00D)
    outline = box is not None and any(r[3] == 3998 for r in inner(doc, box))
    if kind == 1 and in_table:
        cls = "Cell"
    elif kind == 20 or 32 <= kind <= 40:
        cls = "Open"
    elif kind == 75:
        cls = "Picture"
    elif kind == 202 or (kind == 1 and outline):
        cls = "Textbox"
    else:
        cls = "Closed"
    out.append("%d %s %d %d %d" % (depth, cls, kind, spid, len(clients)))


def group_lines(doc, group, depth, out):
    members = inner(doc, group)
    first = members[0] if members else None
    table = False
    kind = spid = 0
    if first is not None and first[3] == 0xF004:
        kind, spid, flags = fsp(doc, first)
        table = bool(flags & 1) and bool(properties(doc, first).get(927, 0) & 1)
    out.append("%d %s %d %d %d" % (depth, "Table" if table else "Group", kind, spid, len(members)))
    for member in members[1:]:
        if member[3] == 0xF003:
            group_lines(doc, member, depth + 1, out)
        elif member[3] == 0xF004:
            shape_line(doc, member, depth + 1, table, out)


def main():
    streams = read_streams(sys.argv[1])
    doc, top = document(streams)
    refs = persist_offsets(doc, streams[CURRENT_USER])
    slides = find([r for r in inner(doc, top) if r[2] == 0], 0x0FF0)
    out = []
    for n, entry in enumerate(r for r in inner(doc, slides) if r[3] == 0x03F3):
        ref = struct.unpack_from("<I", doc, entry[0] + 8)[0]
        slide = children(doc, refs[ref], refs[ref] + 8 + struct.unpack_from("<I", doc, refs[ref] + 4)[0])[0]
        out.append("slide %d" % n)
        drawing = find(inner(doc, slide), 0x040C)
        officeart = find(inner(doc, drawing), 0xF002)
        group = find(inner(doc, officeart), 0xF003)
        for member in inner(doc, group)[1:]:
            if member[3] == 0xF003:
                group_lines(doc, member, 0, out)
            elif member[3] == 0xF004:
                shape_line(doc, member, 0, False, out)
    print("\n".join(out))


main()
