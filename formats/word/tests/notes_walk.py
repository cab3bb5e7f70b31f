#!/usr/bin/python3
"""An independent walker of the notes, annotations, form-field and hyperlink
data blocks and custom XML tables of a Word 97-2003 document, written from the
published .doc and shared-object layouts with olefile and struct (the story,
piece and run walking of doc_walk.py). It prints the lines of
tools/zelvane/NoteMarks.h:

    notes_walk.py FILE            notes, annotations, data blocks, XML tables
    notes_walk.py --blocks FILE   every data block of "Data", one after another from
                                  offset 0: `block OFFSET DESCRIPTION`
"""
import struct
import sys

import doc_walk
from doc_walk import NAMES, Doc, u16, u32

HYPERLINK = bytes.fromhex("d0c9ea79f9bace118c8200aa004ba90b")
URL_MONIKER = bytes.fromhex("e0c9ea79f9bace118c8200aa004ba90b")
FILE_MONIKER = bytes.fromhex("0303000000000000c000000000000046")


def i16(b, o):
    return struct.unpack_from("<h", b, o)[0]


def i32(b, o):
    return struct.unpack_from("<i", b, o)[0]


def hexs(b):
    return b.hex() if b else "-"


def units(b):
    """UTF-16LE bytes as the hex of each unit."""
    return "".join("%04x" % u16(b, i) for i in range(0, len(b) - 1, 2)) or "-"


def entry(d, i):
    fc, lcb = d.pair(i)
    return d.table[fc:fc + lcb] if lcb else b""


def notes(d):
    lines = []
    for name, ref, txt in (("footnotes", 2, 3), ("endnotes", 46, 47)):
        r = entry(d, ref)
        if not r:
            continue
        n = (len(r) - 4) // 6
        t = entry(d, txt)
        texts = [i32(t, 4 * i) for i in range(len(t) // 4)]
        for i in range(n):
            length = max(0, texts[i + 1] - texts[i])
            lines.append("note %s %d %d+%d %d" % (name, u32(r, 4 * i), texts[i], length, i16(r, 4 * (n + 1) + 2 * i)))
    return lines


def dttm(v):
    minute, hour, day = v & 0x3F, (v >> 6) & 0x1F, (v >> 11) & 0x1F
    month, year, weekday = (v >> 16) & 0xF, (v >> 20) & 0x1FF, (v >> 29) & 7
    if minute > 59 or hour > 23 or day > 31 or month > 12 or weekday == 7:
        return 0, 0, 0, 0, 0
    return year, month, day, hour, minute


def annotations(d):
    r = entry(d, 4)
    if not r:
        return []
    n = (len(r) - 4) // 34
    t = entry(d, 5)
    texts = [i32(t, 4 * i) for i in range(len(t) // 4)]
    extra = entry(d, 112) if len(d.pairs) > 111 else b""
    lines = []
    for i in range(n):
        at = 4 * (n + 1) + 30 * i
        cch = min(u16(r, at), 9)
        initials = r[at + 2:at + 2 + 2 * cch]
        year, month, day, hour, minute = dttm(u32(extra, 18 * i)) if extra else (0, 0, 0, 0, 0)
        length = max(0, texts[i + 1] - texts[i] - 1)
        lines.append("annotation %d %d+%d %s %d %d %d-%d-%d %d:%d" % (
            u32(r, 4 * i), texts[i], length, units(initials), i16(r, at + 20), i32(r, at + 26),
            year + 1900, month, day, hour, minute))
    return lines


class Cursor:
    def __init__(self, b, pos=0):
        self.b, self.pos = b, pos

    def take(self, n):
        if n < 0 or self.pos + n > len(self.b):
            raise ValueError("past the block")
        out = self.b[self.pos:self.pos + n]
        self.pos += n
        return out

    def u16(self):
        return u16(self.take(2), 0)

    def u32(self):
        return u32(self.take(4), 0)

    def string(self, terminated=True):
        """A count that includes the terminating null, the units, the null."""
        n = self.u32()
        if n == 0:
            return b""
        s = self.take(2 * (n - 1))
        if terminated:
            self.take(2)
        return s


def block(data, offset):
    lcb = u32(data, offset)
    b = data[offset:offset + lcb]
    header = u16(b, 4) if lcb >= 6 else 0
    lead = b[header] if 6 <= header < lcb else None
    if not (lead == 8 and header + 17 <= lcb or (lead == 0 and b[header + 1:header + 17] == HYPERLINK)):
        return "raw %d %s" % (lcb, hexs(b))
    c = Cursor(b, header + 17)
    c.u32()
    flags = c.u32()
    f = {"display": b"", "frame": b"", "address": b"", "file": b"", "unicode": b"", "ansi": b"", "extra": b"",
         "location": b""}
    if flags & 0x10:
        f["display"] = c.string()
    if flags & 0x80:
        f["frame"] = c.string()
    if flags & 0x100:
        f["address"] = c.string()
    elif flags & 0x01:
        clsid = c.take(16)
        if clsid == URL_MONIKER:
            body = c.take(c.u32())
            end = next((i for i in range(0, len(body) - 1, 2) if body[i:i + 2] == b"\0\0"), len(body) // 2 * 2)
            f["address"] = body[:end]
        elif clsid == FILE_MONIKER:
            c.u16()
            path = c.take(c.u32())
            f["file"] = path[:-1]
            c.take(24)
            total = c.u32()
            items = Cursor(c.take(total))
            while len(items.b) - items.pos >= 6:
                size, kind = items.u32(), items.u16()
                if size > len(items.b) - items.pos:
                    break
                value = items.take(size)
                key = {3: "unicode", 4: "ansi", 1: "extra"}.get(kind)
                if key:
                    f[key] = value
    if flags & 0x08:
        f["location"] = c.string(terminated=False)
    return ("link lead=%d absolute=%d display=%s frame=%s address=%s file=%s unicode=%s ansi=%s extra=%s location=%s"
            % (8 if lead == 8 else 0, 1 if flags & 2 else 0, units(f["display"]), units(f["frame"]),
               units(f["address"]), hexs(f["file"]), units(f["unicode"][:len(f["unicode"]) // 2 * 2]),
               hexs(f["ansi"]), hexs(f["extra"]), units(f["location"])))


def data_blocks(d):
    lines = []
    for line in doc_walk.pictures(d):
        kind, story, cp, offset = line.split()
        offset = int(offset)
        if d.data is None or offset >= len(d.data):
            continue
        # A picture whose header has mapping mode 0 is form-field data too.
        if kind == "formfield" or u16(d.data, offset + 6) == 0:
            lines.append("data %s %s %s" % (story, cp, block(d.data, offset)))
    return lines


def counted(c):
    return units(c.take(2 * c.u16()))


def xml(d):
    lines = []
    if len(d.pairs) > 136 and d.pair(136)[1]:
        c = Cursor(entry(d, 136))
        for _ in range(c.u32()):
            name = counted(c)
            c.take(4)
            n = c.u32()
            c.take(2)
            elements = [counted(c) for _ in range(n)]
            c.take(2)
            n = c.u32()
            c.take(2)
            attributes = [counted(c) for _ in range(n)]
            lines.append("xml-schema %s elements=%s attributes=%s" % (name, ",".join(elements), ",".join(attributes)))
    if len(d.pairs) < 140 or not d.pair(137)[1]:
        return lines
    c = Cursor(entry(d, 137))
    c.take(2)
    n = c.u32()
    c.take(2)
    elements = []
    for _ in range(n):
        c.take(6)
        first, second, display, count = struct.unpack("<iiiI", c.take(16))
        c.take(4)
        attributes = []
        for _ in range(count):
            a, b = struct.unpack("<ii", c.take(8))
            attributes.append("%d:%d=%s" % (a, b, counted(c)))
        elements.append([first, second, display, attributes, None, None])
    starts, ends = entry(d, 138), entry(d, 139)
    bounds = [sum(max(d.ccp(k), 0) for k in range(j)) for j in range(9)]

    def story_of(cp, end):
        for k in range(8):
            if cp < bounds[k + 1] or (cp == bounds[k + 1] and end):
                return k, cp - bounds[k]
        return 7, cp - bounds[7]
    for i in range(n):
        elements[i][4] = story_of(u32(starts, 4 * i), False)
    for j in range(n):
        k = u32(ends, 4 * (n + 1) + 8 * j)
        elements[k][5] = story_of(u32(ends, 4 * j), True)
    for first, second, display, attributes, start, end in elements:
        lines.append(" ".join(["xml-element %s %d-%d %d %d %d" % (NAMES[start[0]], start[1], end[1], first, second,
                                                                   display)] + attributes))
    return lines


def main():
    args = sys.argv[1:]
    if args[0] == "--blocks":
        d = Doc(args[1])
        offset, out = 0, []
        while d.data and offset + 4 <= len(d.data) and u32(d.data, offset) >= 4:
            out.append("block %d %s" % (offset, block(d.data, offset)))
            offset += u32(d.data, offset)
        print("\n".join(out))
        return
    d = Doc(args[0])
    print("\n".join(notes(d) + annotations(d) + data_blocks(d) + xml(d)))


if __name__ == "__main__":
    main()
