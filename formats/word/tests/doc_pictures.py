#!/usr/bin/python3
"""An independent listing of the pictures, the drawing and the shape anchors
of a Word 97-2003 document, written from the published .doc and OfficeArt
layouts with olefile and struct (on top of doc_walk.py, which finds the
picture characters). It prints what `zelvane doc-pictures` prints:

    doc_pictures.py FILE

For each picture character (a special character whose run carries a
location modifier 0x6A03 and whose header is not form-field data): the
68-byte header fields at that location, the file name of mapping mode 102,
and the headers of the OfficeArt records after it with the blip store
entry's blip; then DggInfo part by part (the drawing group, and after each
label byte a drawing of the main text or the headers): the top-level record,
the sorted shape ids and the blip store entries with their blips in
"WordDocument"; then the FSPA tables of the main and header stories; last
the SHA-256 of the picture bytes of every blip, pictures first. A shape
picture whose declared size runs past the end of "Data" is listed with the
size its own records take; a blip entry or blip of it that the end cuts,
with the length the stream holds of it; a shape container the end cuts,
with the length its own records take (up to the first blip entry or blip).
"""
import hashlib
import struct
import sys

import doc_walk
from doc_walk import NAMES, u16, u32

BLIPS = []


def i16(b, o):
    return struct.unpack_from("<h", b, o)[0]


def i32(b, o):
    return struct.unpack_from("<i", b, o)[0]


def header(b, o):
    vi, rt, ln = struct.unpack_from("<HHI", b, o)
    return rt, vi & 15, vi >> 4, ln


def brc80(b, o):
    raw = u32(b, o)
    if raw == 0xFFFFFFFF:
        return "nil"
    return "%d/%d/%d/%d/%d/%d" % (b[o + 1], b[o], b[o + 2], b[o + 3] & 31, (b[o + 3] >> 5) & 1, (b[o + 3] >> 6) & 1)


def blip_bytes(b, o):
    """The picture bytes a blip record holds, or None when none is there."""
    if o < 0 or len(b) - o < 8:
        return None
    rt, ver, inst, ln = header(b, o)
    if not 0xF018 <= rt <= 0xF117 or o + 8 + ln > len(b):
        return None
    uids = 2 if inst & 1 else 1
    if rt in (0xF01A, 0xF01B, 0xF01C):  # EMF, WMF, PICT: uids, then a 34-byte header
        skip = 16 * uids + 34
    else:  # JPEG, PNG, DIB, TIFF: uids and a tag byte
        skip = 16 * uids + 1
    n = max(ln - skip, 0)
    BLIPS.append(hashlib.sha256(bytes(b[o + 8 + skip:o + 8 + skip + n])).hexdigest())
    return n


def bse_line(b, o, delay):
    rt, ver, inst, ln = header(b, o)
    body = o + 8
    size = u32(b, body + 20)
    cref = u32(b, body + 24)
    fo = u32(b, body + 28)
    cbname = b[body + 33]
    n = None
    if delay is None:
        if ln > 36 + cbname:
            n = blip_bytes(b, body + 36 + cbname)
    elif cref and fo != 0xFFFFFFFF:
        n = blip_bytes(delay, fo)
    return "  bse %d size %d %s" % (b[body], size, "no-blip" if n is None else "blip %d" % n)


def walk(b, o, end, shapes, entries, delay):
    """Shape ids and blip store entries of the records in [o, end)."""
    while end - o >= 8:
        rt, ver, inst, ln = header(b, o)
        if rt == 0xF00A:
            shapes.append(u32(b, o + 8))
        elif rt == 0xF007:
            entries.append(bse_line(b, o, delay))
        elif ver == 15:
            walk(b, o + 8, o + 8 + ln, shapes, entries, delay)
        o += 8 + ln


def record_line(b, o):
    rt, ver, inst, ln = header(b, o)
    return "  record %04X i%d len %d" % (rt, inst, ln)


def part(lines, b, o, delay):
    rt, ver, inst, ln = header(b, o)
    lines.append(record_line(b, o))
    shapes, entries = [], []
    walk(b, o, o + 8 + ln, shapes, entries, delay)
    if shapes:
        lines.append("  shapes " + " ".join(str(s) for s in sorted(shapes)))
    lines.extend(entries)
    return o + 8 + ln


def is_blip(rt):
    return rt == 0xF007 or 0xF018 <= rt <= 0xF117


def own_end(data, pos):
    """Where a shape picture's own records end when its declared size runs
    past the end of "Data", and the lengths to state for the records the
    end cuts ({offset: length}): its shape container, then the blip store
    entries and blips after it, each whole inside, or the last of them cut
    by the end (it holds what the stream has). A shape container the end
    cuts ends where its own records end, when those up to the first blip
    store entry or blip lie whole inside (None when they do not, or when the
    container is missing)."""
    first = True
    cuts = {}
    while len(data) - pos >= 8:
        rt, ver, inst, ln = header(data, pos)
        if (rt != 0xF004 or ver != 15) if first else not is_blip(rt):
            break
        if pos + 8 + ln <= len(data):
            pos += 8 + ln
            first = False
            continue
        if not first:
            cuts[pos] = len(data) - pos - 8
            return len(data), cuts
        child = pos + 8
        while len(data) - child >= 8:
            crt, _, _, cln = header(data, child)
            if is_blip(crt):
                break
            if child + 8 + cln > len(data):
                return None
            child += 8 + cln
        if child == pos + 8 or len(data) - child < 8:
            return None
        cuts[pos] = child - pos - 8
        pos = child
        first = False
    return None if first else (pos, cuts)


def pictures(d, lines):
    data = d.data
    for line in doc_walk.pictures(d):
        kind, story, cp, offset = line.split()
        offset = int(offset)
        if kind != "picture" or u16(data, offset + 6) == 0:
            continue
        p = data[offset:offset + 68]
        lcb, cb, mm = u32(p, 0), u16(p, 4), i16(p, 6)
        name = "-"
        pos = offset + cb
        if mm == 102:
            n = data[pos]
            name = '"%s"' % "".join(chr(c) for c in data[pos + 1:pos + 1 + n])
            pos += 1 + n
        size = i32(p, 0)
        if offset + lcb > len(data) and mm in (100, 102):
            # Read as far as its own records go (LibreOffice shows it); a
            # blip entry or blip the end cuts holds what the stream has.
            found = own_end(data, pos)
            if found is None:
                raise ValueError("picture at %d cut by the end of Data" % offset)
            end, cuts = found
            size = lcb = end - offset
            if cuts:
                data = bytearray(data)
                for at, length in cuts.items():
                    struct.pack_into("<I", data, at + 4, length)
        line = ("picture %s %s offset %d size %d mode %d goal %dx%d scale %d,%d crop %d,%d,%d,%d "
                "borders %s %s %s %s name %s"
                % (story, cp, offset, size, mm, u16(p, 28), u16(p, 30), u16(p, 32), u16(p, 34),
                   i16(p, 36), i16(p, 38), i16(p, 40), i16(p, 42), brc80(p, 46), brc80(p, 50), brc80(p, 54),
                   brc80(p, 58), name))
        end = offset + lcb
        records = []
        if mm in (100, 102):
            while end - pos >= 8:
                rt, ver, inst, ln = header(data, pos)
                if rt == 0xF004 and "shape" not in line:
                    shapes = []
                    walk(data, pos + 8, pos + 8 + ln, shapes, [], None)
                    line += " shape %d" % shapes[0]
                records.append(record_line(data, pos))
                if rt == 0xF007:
                    records.append(bse_line(data, pos, None))
                pos += 8 + ln
        lines.append(line)
        lines.extend(records)


def drawing(d, lines):
    fc, lcb = d.pair(50)
    if not lcb:
        return
    t, end = d.table, fc + lcb
    lines.append("drawing group")
    pos = part(lines, t, fc, d.wd)
    while end - pos > 1 and t[pos] <= 1:
        lines.append("drawing " + ("main" if t[pos] == 0 else "header"))
        pos = part(lines, t, pos + 1, d.wd)


def anchors(d, lines):
    for story, index in ((0, 40), (2, 41)):
        fc, lcb = d.pair(index)
        if not lcb:
            continue
        n = (lcb - 4) // 30
        t = d.table
        for i in range(n):
            cp = u32(t, fc + 4 * i)
            o = fc + 4 * (n + 1) + 26 * i
            spid, left, top, right, bottom = struct.unpack_from("<Iiiii", t, o)
            f = u16(t, o + 20)
            lines.append("anchor %s %d id %d rect %d,%d,%d,%d hrel %d vrel %d wrap %d kind %d rca %d below %d "
                         "lock %d txbx %d"
                         % (NAMES[story], cp, spid, left, top, right, bottom, (f >> 1) & 3, (f >> 3) & 3,
                            (f >> 5) & 15, (f >> 9) & 15, (f >> 13) & 1, (f >> 14) & 1, (f >> 15) & 1,
                            u32(t, o + 22)))


def main():
    d = doc_walk.Doc(sys.argv[1])
    lines = []
    pictures(d, lines)
    drawing(d, lines)
    anchors(d, lines)
    lines.extend("blip " + h for h in BLIPS)
    if lines:
        print("\n".join(lines))


if __name__ == "__main__":
    main()
