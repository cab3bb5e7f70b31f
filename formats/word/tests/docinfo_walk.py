#!/usr/bin/python3
"""An independent walker of the document-level records of Word 97-2003
documents, written from the published .doc layout with olefile and struct.

    docinfo_walk.py --records FILE   the variables, routing slip, protection ranges,
                                     version information, subdocuments and the
                                     customization's shortcuts, macro names and menus,
                                     one line each as `zelvane doc-info` prints them
    docinfo_walk.py --dop-diff IN OUT
                                     compares the document properties of IN and of its
                                     copy OUT byte for byte, except the fields a writer
                                     sets by rule: the note reference formats (their low
                                     bits at 0x36 and whole values at 0x1EC and 0x1EE),
                                     bit 3 of 0x22B, the option word at 0x54 (written
                                     from the options of the record's own version), the
                                     option bits a version sets by default (second word
                                     at 0x200), and the parts the shorter record lacked.
                                     Prints "ok" or one line per differing byte.
"""
import struct
import sys

import olefile


def u8(b, o):
    return b[o]


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def i16(b, o):
    return struct.unpack_from("<h", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def i32(b, o):
    return struct.unpack_from("<i", b, o)[0]


def text(units):
    out = ""
    for u in units:
        if u < 0x20 or u == 0x5C:
            out += "\\u%04X" % u
        else:
            out += chr(u)
    return '"' + out + '"'


class Doc:
    def __init__(self, path):
        ole = olefile.OleFileIO(path)
        self.wd = ole.openstream("WordDocument").read()
        flags = u16(self.wd, 10)
        name = "1Table" if flags & 0x0200 else "0Table"
        self.table = ole.openstream(name).read()
        # The offset table follows csw, the shorts, cslw and the longs.
        at = 32
        csw = u16(self.wd, at)
        at += 2 + 2 * csw
        cslw = u16(self.wd, at)
        at += 2 + 4 * cslw
        self.pairs = u16(self.wd, at)
        self.base = at + 2
        ole.close()

    def entry(self, i):
        if i >= self.pairs:
            return b""
        fc, lcb = struct.unpack_from("<II", self.wd, self.base + 8 * i)
        return self.table[fc:fc + lcb]

    def fc(self, i):
        return u32(self.wd, self.base + 8 * i)


def variables(d):
    b = d.entry(60)
    if not b:
        return []
    n, extra = u16(b, 2), u16(b, 4)
    at = 6
    names = []
    for _ in range(n):
        cch = u16(b, at)
        name = struct.unpack_from("<%dH" % cch, b, at + 2)
        at += 2 + 2 * cch
        names.append((name, u16(b, at), u16(b, at + 2)))
        at += extra
    out = []
    for name, e1, e2 in names:
        cch = u16(b, at)
        value = struct.unpack_from("<%dH" % cch, b, at + 2)
        at += 2 + 2 * cch
        out.append("variable %s %s %d %d" % (text(name), text(value), e1, e2))
    return out


def routing(d):
    b = d.entry(70)
    if not b:
        return []
    flags = "".join(str(u16(b, o) & 1) for o in (0, 2, 4, 12))
    count = u16(b, 14)
    at = 16
    texts = []
    for _ in range(4):
        n = u16(b, at)
        texts.append(text(b[at + 2:at + 1 + n]) if n else '""')
        at += 2 + n
    if count == 0:
        return []
    out = ["routing %s %d %d %s" % (flags, u16(b, 8), u16(b, 10), " ".join(texts))]
    for _ in range(count):
        start = at
        size, namecount = u16(b, at), u16(b, at + 2)
        slash = u16(b, at + 24) & 1
        extra = b[at + 27] != 0
        block_at = at + 28 + (4 if extra else 0) + (4 if slash else 0)
        block = b[block_at:block_at + size - 28 - (4 if extra else 0)]
        params = []
        sep = ord("/") if slash else 0
        j = 0
        for i in range(len(block)):
            if not ((block[i] == sep or i == len(block) - 1) and j < i):
                continue
            if not slash and j:
                j += 1
            piece = block[j:i]
            if piece and piece[0] != 0:
                params.append(text(piece))
            else:
                params.append(piece.hex() or "-")
            j = i
        at = start + 4 + size
        name = b[at:at + namecount - 1] if namecount else b""
        at += namecount
        out.append("recipient %s %s%s" % (text(name), "slash" if slash else "zero",
                                          "".join(" " + p for p in params)))
    return out


def ranges(d):
    m = d.entry(141)
    if not m:
        return []
    n, extra = u32(m, 2), u16(m, 6)
    starts, ends = d.entry(142), d.entry(143)
    at = 8
    out = []
    for i in range(n):
        cch = u16(m, at)
        at += 2 + 2 * cch
        user = i16(m, at)
        at += extra
        k = u16(starts, 4 * (n + 1) + 6 * i)
        out.append("range %d %d %d" % (user, i32(starts, 4 * i), i32(ends, 4 * k)))
    return out


def dttm(v):
    minutes, hours, day = v & 0x3F, (v >> 6) & 0x1F, (v >> 11) & 0x1F
    month, year = (v >> 16) & 0xF, (v >> 20) & 0x1FF
    return "%04d-%02d-%02dT%02d:%02d" % (1900 + year, month, day, hours, minutes)


def versions(d):
    b = d.entry(92)
    if not b:
        return []
    n = u32(b, 2)
    at = 6
    out = []
    for _ in range(n):
        units = u16(b, at)
        e = b[at + 2:at + 2 + 2 * units]
        at += 2 + 2 * units
        t = struct.unpack_from("<%dH" % (units - 11), e, 22)
        out.append("version %d %s %s" % (i32(e, 10), dttm(u32(e, 14)), text(t)))
    return out


def subdocuments(d):
    b = d.entry(54)
    if not b:
        return []
    n = (len(b) - 4) // 16
    out = []
    for i in range(n):
        e = 4 * (n + 1) + 12 * i
        word = u16(b, e + 6)
        out.append("subdocument %d %d %d %d %d %d %d" % (i32(b, 4 * i), i16(b, e), u16(b, e + 2), i16(b, e + 4),
                                                          word & 0xF, word >> 4, i32(b, e + 8)))
    return out


def customization(d):
    b = d.entry(24)
    shortcuts, macros, menus = [], [], []
    if not b:
        return []
    at = 1
    try:
        while at < len(b) - 1:
            kind = b[at]
            at += 1
            if kind == 1:
                at += 4 + 24 * u32(b, at)
            elif kind == 2:
                at += 4 + 4 * u32(b, at)
            elif kind == 3:
                n = u32(b, at)
                at += 4
                for _ in range(n):
                    e = b[at:at + 14]
                    mods = "".join(c for bit, c in ((1, "S"), (2, "C"), (4, "A")) if e[5] & bit) or "-"
                    shortcuts.append("shortcut %d %s %d %d" % (e[4], mods, 1 if e[8] == 3 else 0, i32(e, 10)))
                    at += 14
            elif kind == 0x10:
                n = u16(b, at + 2)
                at += 6
                for _ in range(n):
                    cch = u16(b, at)
                    macros.append("macro " + text(struct.unpack_from("<%dH" % cch, b, at + 2)))
                    at += 2 + 2 * cch + 2
            elif kind == 0x11:
                n = u16(b, at)
                at += 2
                for _ in range(n):
                    cch = u16(b, at + 2)
                    at += 4 + 2 * cch + 2
            elif kind == 0x12:
                n = u16(b, at + 9)
                at += 11
                at += 4 + u32(b, at)
                for _ in range(n):
                    tbid = i32(b, at)
                    at += 4
                    if tbid != 0:
                        c = u16(b, at + 2)
                        menus.append("menu change %d %d" % (tbid, c))
                        at += 4 + 18 * c
                    else:
                        # New toolbars are listed only by the project's reader.
                        raise ValueError
    except (struct.error, IndexError, ValueError):
        pass
    return shortcuts + macros + menus


def records(d):
    return variables(d) + routing(d) + ranges(d) + versions(d) + subdocuments(d) + customization(d)


def dop(d):
    return d.entry(31)


def dop_diff(a, b):
    x, y = dop(a), dop(b)
    rule = set()
    for o in range(0x36 * 8 + 2, 0x36 * 8 + 10):
        rule.add(o)
    for o in range(0x1EC * 8, 0x1F0 * 8):
        rule.add(o)
    rule.add(0x22B * 8 + 3)
    for o in range(0x54 * 8, 0x58 * 8):
        rule.add(o)
    # The second option word: the bits versions set by default.
    for bit in (0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15):
        rule.add(0x200 * 8 + bit)
    lines = []
    for i in range(min(len(x), len(y))):
        for bit in range(8):
            if (x[i] >> bit & 1) != (y[i] >> bit & 1) and i * 8 + bit not in rule:
                lines.append("byte 0x%X bit %d: %d -> %d" % (i, bit, x[i] >> bit & 1, y[i] >> bit & 1))
    return lines or ["ok"]


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--records":
        print("\n".join(records(Doc(args[1]))))
    elif len(args) == 3 and args[0] == "--dop-diff":
        print("\n".join(dop_diff(Doc(args[1]), Doc(args[2]))))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
