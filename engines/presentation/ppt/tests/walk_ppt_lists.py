#!/usr/bin/python3
"""Reads a .ppt with olefile and struct, apart from the project's reader:

  lists FILE      per slide list of the current document container, one line
                  per slide: "slide INSTANCE INDEX TYPES", the list's records
                  split before each SlidePersistAtom (records before the first
                  one go with the first slide); a container shows as
                  TYPE[CHILD TYPES]
  pictures FILE   per blip-store entry: "picture N TYPE HEX" (N from 1; TYPE
                  the blip record type; HEX the picture's bytes, a compressed
                  metafile inflated) or "picture N empty"
  sizes FILE      per written blip-store entry: "size N ENTRY RECORD KIND"
                  (ENTRY the entry's size field, RECORD the blip record's
                  whole length in "Pictures"; KIND "bitmap", or for a
                  metafile "metafile-ok W H" when its header's uncompressed
                  and stored sizes match the bytes, W and H its size in EMU,
                  else "metafile-bad")
  ids FILE        "master N ID REF" per entry of the master list, then
                  "slide N ID REF" per entry of the slide list (slide id and
                  persist reference of each SlidePersistAtom)
  animation FILE  the first extended time-node container (0xF144) of the
                  first slide's programmable tags and its whole subtree in
                  file order: "anim DEPTH TYPE" per record

Usage: walk_ppt_lists.py MODE FILE"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "formats",
                                "powerpoint", "tests"))
from pptfiles import CURRENT_USER, DOCUMENT, PICTURES, current_edit, persist_offsets, read_streams  # noqa: E402
from pptfiles import user_edit  # noqa: E402

BLOB = 0x138B  # a programmable tag's data, stored as an atom but holding records


def children(data, start, end):
    """(offset, version, instance, type, length) of each record in range."""
    out, p = [], start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", data, p)
        out.append((p, word & 0xF, word >> 4, rtype, length))
        p += 8 + length
    return out


def is_container(rec):
    return rec[1] == 0xF or rec[3] == BLOB


def inner(data, rec):
    return children(data, rec[0] + 8, rec[0] + 8 + rec[4])


def document(streams):
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    offset = persist_offsets(doc, cu)[user_edit(doc, current_edit(cu))[4]]
    return doc, children(doc, offset, offset + 8 + struct.unpack_from("<I", doc, offset + 4)[0])[0]


def lists(streams):
    doc, top = document(streams)
    for rec in inner(doc, top):
        if rec[3] != 0x0FF0:
            continue
        slides, current = [], []
        for child in inner(doc, rec):
            if child[3] == 0x03F3 and "1011" in current:
                slides.append(current)
                current = []
            word = str(child[3])
            if is_container(child):
                word += "[" + " ".join(str(c[3]) for c in inner(doc, child)) + "]"
            current.append(word)
        if "1011" in current:
            slides.append(current)
        for i, slide in enumerate(slides):
            print("slide %d %d %s" % (rec[2], i, " ".join(slide)))


def find(data, recs, rtype):
    for rec in recs:
        if rec[3] == rtype:
            return rec
    return None


def pictures(streams):
    doc, top = document(streams)
    group = find(doc, inner(doc, top), 0x040B)
    store = None
    if group:
        officeart = find(doc, inner(doc, group), 0xF000)
        store = officeart and find(doc, inner(doc, officeart), 0xF001)
    if not store:
        return
    pics = streams.get(PICTURES, b"")
    for n, entry in enumerate(inner(doc, store), 1):
        body = doc[entry[0] + 8:entry[0] + 8 + entry[4]]
        if body[0] == 0:
            print("picture %d empty" % n)
            continue
        at = struct.unpack_from("<I", body, 28)[0]
        word, rtype, length = struct.unpack_from("<HHI", pics, at)
        blip = pics[at + 8:at + 8 + length]
        uids = 32 if (word >> 4) & 1 else 16
        if rtype in (0xF01A, 0xF01B, 0xF01C):
            saved, compression = struct.unpack_from("<IB", blip, uids + 28)
            data = blip[uids + 34:uids + 34 + saved]
            if compression == 0:
                data = zlib.decompress(data)
        else:
            data = blip[uids + 1:]
        print("picture %d 0x%04X %s" % (n, rtype, data.hex()))


def sizes(streams):
    doc, top = document(streams)
    group = find(doc, inner(doc, top), 0x040B)
    officeart = group and find(doc, inner(doc, group), 0xF000)
    store = officeart and find(doc, inner(doc, officeart), 0xF001)
    if not store:
        return
    pics = streams.get(PICTURES, b"")
    for n, entry in enumerate(inner(doc, store), 1):
        body = doc[entry[0] + 8:entry[0] + 8 + entry[4]]
        if body[0] == 0:
            continue
        size, _, at = struct.unpack_from("<III", body, 20)
        word, rtype, length = struct.unpack_from("<HHI", pics, at)
        kind = "bitmap"
        if rtype in (0xF01A, 0xF01B, 0xF01C):
            blip = pics[at + 8:at + 8 + length]
            uids = 32 if (word >> 4) & 1 else 16
            whole = struct.unpack_from("<I", blip, uids)[0]
            width, height, saved, compression = struct.unpack_from("<iiIB", blip, uids + 20)
            data = blip[uids + 34:]
            good = saved == len(data)
            if good and compression == 0:
                data = zlib.decompress(data)
            good = good and whole == len(data)
            kind = "metafile-ok %d %d" % (width, height) if good else "metafile-bad"
        print("size %d %d %d %s" % (n, size, length + 8, kind))


def animation(streams):
    doc, top = document(streams)
    refs = persist_offsets(doc, streams[CURRENT_USER])
    slides = find(doc, [r for r in inner(doc, top) if r[2] == 0], 0x0FF0)
    entry = find(doc, inner(doc, slides), 0x03F3)
    ref = struct.unpack_from("<I", doc, entry[0] + 8)[0]
    slide = children(doc, refs[ref], refs[ref] + 8 + struct.unpack_from("<I", doc, refs[ref] + 4)[0])[0]

    def first(recs):
        for rec in recs:
            if rec[3] == 0xF144:
                return rec
            if is_container(rec):
                found = first(inner(doc, rec))
                if found:
                    return found
        return None

    def walk(rec, depth):
        print("anim %d %d" % (depth, rec[3]))
        if is_container(rec):
            for child in inner(doc, rec):
                walk(child, depth + 1)

    tags = find(doc, inner(doc, slide), 0x1388)
    found = tags and first(inner(doc, tags))
    if found:
        walk(found, 0)


def ids(streams):
    doc, top = document(streams)
    for inst, kind in ((1, "master"), (0, "slide")):
        for rec in inner(doc, top):
            if rec[3] != 0x0FF0 or rec[2] != inst:
                continue
            entries = [r for r in inner(doc, rec) if r[3] == 0x03F3]
            for n, entry in enumerate(entries):
                ref, _, _, slide_id = struct.unpack_from("<IIiI", doc, entry[0] + 8)
                print("%s %d %d %d" % (kind, n, slide_id, ref))
            break


MODES = {"ids": ids, "sizes": sizes, "lists": lists, "pictures": pictures, "animation": animation}
if __name__ == "__main__":
    MODES[sys.argv[1]](read_streams(sys.argv[2]))
