#!/usr/bin/python3
"""Prints, with olefile, zlib and struct alone, what `zelvane ppt-dir` prints
for a .ppt, from [MS-PPT]'s CurrentUserAtom, UserEditAtom and
PersistDirectoryAtom:

  current-user token T edit E name "ANSI" unicode "UTF-16"
  edit OFFSET previous P directory D document R seed S     newest first
  ref R OFFSET current|superseded    by reference, newest fragment first
  record OFFSET TYPE LENGTH REF      the top-level records a reader shows:
                                     no directory or user edit (nor the
                                     other always-hidden types), no copy of
                                     a document, slide, master, notes or
                                     handout container that the newest
                                     directory does not name
With --pictures, one line per blip store entry (the store of the current
document container): "picture N TYPE OFFSET LENGTH SHA256" of the record
the entry's delay offset names in "Pictures", or "picture N empty". With
--macros, the storages and streams of the VBA project storage (the
ExOleObjStg the VBA info atom names, inflated), sorted by path.

Usage: walk_ppt_dir.py FILE [--pictures] [--macros]"""
import hashlib
import io
import json
import struct
import sys
import zlib

import olefile

ALWAYS_HIDDEN = {0x1772, 0x0FF5, 0x0FAB, 0x1773, 0x0428, 0x177A, 0x1788, 0x1789}
HIDDEN_UNLESS_CURRENT = {0x03E8, 0x03EE, 0x03F8, 0x03F0, 0x0FC9}
BLIP_TYPES = {0: 0xF018, 2: 0xF01A, 3: 0xF01B, 4: 0xF01C, 5: 0xF01D, 6: 0xF01E}


def quoted(text):
    return json.dumps(text, ensure_ascii=False)


def children(data, start, end):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", data, p)
        yield p, word & 0xF, word >> 4, rtype, length
        p += 8 + length


def child_of(data, offset, rtype):
    length = struct.unpack_from("<I", data, offset + 4)[0]
    for p, _, _, t, _ in children(data, offset + 8, offset + 8 + length):
        if t == rtype:
            return p
    return None


def find(data, start, end, rtype):
    for p, ver, _, t, length in children(data, start, end):
        if t == rtype:
            return p
        if ver == 0xF:
            inner = find(data, p + 8, p + 8 + length, rtype)
            if inner is not None:
                return inner
    return None


def main(path, options):
    with olefile.OleFileIO(path) as ole:
        base = "PP97_DUALSTORAGE/" if ole.exists("PP97_DUALSTORAGE") else ""
        cu = ole.openstream(base + "Current User").read()
        doc = ole.openstream(base + "PowerPoint Document").read()
        pictures = ole.openstream(base + "Pictures").read() if ole.exists(base + "Pictures") else b""
    out = []
    # CurrentUserAtom: size, token, offset to the current edit, user name
    # length, versions, then the ANSI name; the UTF-16 name follows the record.
    length = struct.unpack_from("<I", cu, 4)[0]
    _, token, current, name_length = struct.unpack_from("<IIIH", cu, 8)
    name = cu[28:28 + name_length].decode("latin-1")
    tail = cu[8 + length:]
    unicode_name = ""
    for i in range(0, len(tail) - 1, 2):
        unit = struct.unpack_from("<H", tail, i)[0]
        if unit == 0:
            break
        unicode_name += chr(unit)
    out.append("current-user token 0x%08X edit %d name %s unicode %s" % (token, current, quoted(name),
                                                                          quoted(unicode_name)))
    refs, offset, document_ref = [], current, None
    current_offsets = {}
    while 0 < offset < 0x80000000:
        _, _, previous, directory, docref, seed = struct.unpack_from("<iIIIII", doc, offset + 8)
        if document_ref is None:
            document_ref = docref
        out.append("edit %d previous %d directory %d document %d seed %d" % (offset, previous, directory, docref,
                                                                              seed))
        dlength = struct.unpack_from("<I", doc, directory + 4)[0]
        p, end, pairs = directory + 8, directory + 8 + dlength, {}
        while p + 4 <= end:
            w = struct.unpack_from("<I", doc, p)[0]
            p += 4
            for i in range(w >> 20):
                pairs[(w & 0xFFFFF) + i] = struct.unpack_from("<I", doc, p)[0]
                p += 4
        for ref in sorted(pairs):
            fresh = ref not in current_offsets
            if fresh:
                current_offsets[ref] = pairs[ref]
            refs.append((ref, pairs[ref], fresh))
        offset = previous
    refs.sort(key=lambda r: r[0])
    out += ["ref %d %d %s" % (r, o, "current" if c else "superseded") for r, o, c in refs]
    by_offset = {o: r for r, o in current_offsets.items()}
    for p, _, _, rtype, length in children(doc, 0, len(doc)):
        if rtype == 0 or rtype in ALWAYS_HIDDEN or (rtype in HIDDEN_UNLESS_CURRENT and p not in by_offset):
            continue
        out.append("record %d 0x%04X %d %d" % (p, rtype, length, by_offset.get(p, -1)))
    document = current_offsets.get(document_ref)
    if "--pictures" in options and document is not None:
        group = child_of(doc, document, 0x040B)
        store = None
        if group is not None:
            dgg = child_of(doc, group, 0xF000)
            store = child_of(doc, dgg, 0xF001) if dgg is not None else None
        if store is not None:
            slength = struct.unpack_from("<I", doc, store + 4)[0]
            for n, (p, _, inst, _, _) in enumerate(children(doc, store + 8, store + 8 + slength), 1):
                rtype = BLIP_TYPES.get(inst, 0xF01F)
                if rtype == 0xF018:
                    out.append("picture %d empty" % n)
                    continue
                delay = struct.unpack_from("<I", doc, p + 8 + 28)[0]
                blength = struct.unpack_from("<I", pictures, delay + 4)[0]
                body = pictures[delay + 8:delay + 8 + blength]
                out.append("picture %d 0x%04X %d %d %s" % (n, rtype, delay, len(body), hashlib.sha256(body).hexdigest()))
    if "--macros" in options and document is not None:
        dlength = struct.unpack_from("<I", doc, document + 4)[0]
        info = find(doc, document + 8, document + 8 + dlength, 0x0400)
        ref = struct.unpack_from("<I", doc, info + 8)[0] if info is not None else 0
        if ref:
            stg = current_offsets[ref]
            slength = struct.unpack_from("<I", doc, stg + 4)[0]
            tree = zlib.decompress(doc[stg + 12:stg + 8 + slength])
            lines = []
            with olefile.OleFileIO(io.BytesIO(tree)) as ole:
                for entry in ole.listdir(streams=True, storages=True):
                    path = "/".join(entry)
                    if ole.get_type(path) == olefile.STGTY_STREAM:
                        data = ole.openstream(path).read()
                        lines.append("stream %s %d %s" % (quoted(path), len(data), hashlib.sha256(data).hexdigest()))
                    else:
                        lines.append("storage %s" % quoted(path))
            out += sorted(lines)
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
