#!/usr/bin/python3
"""An independent walker of Word 97-2003 documents, written from the
published .doc layout with olefile and struct. It prints what
`zelvane doc-fib` prints (header, story lengths, non-empty pairs, pieces,
bin tables, formatted disk page runs, sections, text-box stories), or with
--text one line per story: `story NAME COUNT HEX` with the story's text as
UTF-16LE hex (8-bit pieces read as Windows-1252).

    doc_walk.py FILE            the structure
    doc_walk.py --text FILE     the story text
    doc_walk.py --sprms FILE    the property modifiers of every disk-page run and section,
                                as `zelvane doc-sprms` prints them
    doc_walk.py --check FILE    the layout rules of a file written by the project's writer:
                                prints "ok" or one line per broken rule
    doc_walk.py --runs FILE     the paragraph and character run boundaries of every non-empty
                                story: `pap|chp STORY CP LENGTH`, CPs relative to the story
    doc_walk.py --pictures FILE the special characters (0x01) whose run carries a location
                                modifier (0x6A03): `picture|formfield STORY CP OFFSET`
"""
import struct
import sys

import olefile

NAMES = ["main", "footnotes", "headers", "macro", "annotations", "endnotes", "textboxes", "headertextboxes"]


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def i32(b, o):
    return struct.unpack_from("<i", b, o)[0]


def version(nproduct):
    if nproduct >= 0x6000:
        return 11
    if nproduct >= 0x4000:
        return 10
    if 0x2000 <= nproduct <= 0x2FFF:
        return 9
    if 5 <= nproduct <= 0x9FF:
        return 8
    return -1


def cp1252(data):
    out = []
    for b in data:
        if 0x80 <= b < 0xA0:
            try:
                out.append(bytes([b]).decode("cp1252"))
            except UnicodeDecodeError:
                out.append(chr(b))
        else:
            out.append(chr(b))
    return "".join(out)


class Doc:
    def __init__(self, path):
        ole = olefile.OleFileIO(path)
        self.wd = ole.openstream("WordDocument").read()
        wd = self.wd
        self.ident, self.nfib, self.nproduct, self.lid, self.pnnext, self.flags, self.nfibback = \
            struct.unpack_from("<HHHHhHH", wd, 0)
        self.lkey = i32(wd, 14)
        self.envr = wd[18]
        self.flags2 = wd[19]
        self.fcmin = i32(wd, 24)
        self.fcmac = i32(wd, 28)
        self.csw = u16(wd, 32)
        pos = 34 + 2 * self.csw
        self.cslw = u16(wd, pos)
        self.longs = struct.unpack_from("<%di" % self.cslw, wd, pos + 2)
        pos += 2 + 4 * self.cslw
        self.cb = u16(wd, pos)
        self.pairs = [struct.unpack_from("<iI", wd, pos + 2 + 8 * i) for i in range(self.cb)]
        which = (self.flags >> 9) & 1
        self.table = ole.openstream("1Table" if which else "0Table").read()
        self.data = ole.openstream("Data").read() if ole.exists("Data") else None
        ole.close()

    def pair(self, i):
        return self.pairs[i] if i < len(self.pairs) else (0, 0)

    def ccp(self, k):
        return self.longs[3 + k]

    def pieces(self):
        fc, lcb = self.pair(33)
        t = self.table
        pos = fc
        while t[pos] == 1:
            pos += 3 + u16(t, pos + 1)
        assert t[pos] == 2
        lcb = u32(t, pos + 1)
        n = (lcb + 8) // 12
        cps = [u32(t, pos + 5 + 4 * i) for i in range(n)]
        out = []
        base = pos + 5 + 4 * n
        for i in range(n - 1):
            flags, raw, prm = struct.unpack_from("<HIH", t, base + 8 * i)
            if raw & 0x40000000:
                out.append((cps[i], cps[i + 1], (raw & ~0x40000000) // 2, False, prm))
            else:
                out.append((cps[i], cps[i + 1], raw, True, prm))
            self.no_para_last = getattr(self, "no_para_last", {})
            self.no_para_last[cps[i]] = flags & 1
        return out

    def bins(self, index):
        fc, lcb = self.pair(index)
        if lcb == 0:
            return []
        n = (lcb - 4) // 8
        bounds = [u32(self.table, fc + 4 * i) for i in range(n + 1)]
        pages = [u32(self.table, fc + 4 * (n + 1) + 4 * i) & 0x3FFFFF for i in range(n)]
        return [(bounds[i], bounds[i + 1], pages[i]) for i in range(n)]


def structure(d):
    f = d.flags
    lines = ["wIdent 0x%04X nFib %d nProduct 0x%04X version %d lid 0x%04X envr %d"
             % (d.ident, d.nfib, d.nproduct, version(d.nproduct), d.lid, d.envr)]
    if f & 0x100:
        lines.append("encrypted")
        return lines
    bit = lambda v, n: (v >> n) & 1
    lines.append("flags fDot %d fGlsy %d fComplex %d fHasPic %d cQuickSaves %d fEncrypted %d fWhichTblStm %d "
                 "fReadOnlyRecommended %d fWriteReservation %d fExtChar %d fLoadOverride %d fFarEast %d "
                 "fObfuscated %d fMac %d fEmptySpecial %d fLoadOverridePage %d fFutureSavedUndo %d fWord97Saved %d"
                 % (bit(f, 0), bit(f, 1), bit(f, 2), bit(f, 3), (f >> 4) & 15, bit(f, 8), bit(f, 9), bit(f, 10),
                    bit(f, 11), bit(f, 12), bit(f, 13), bit(f, 14), bit(f, 15), bit(d.flags2, 0),
                    bit(d.flags2, 1), bit(d.flags2, 2), bit(d.flags2, 3), bit(d.flags2, 4)))
    lines.append("lKey %d fcMin %d fcMac %d csw %d cslw %d cbRgFcLcb %d"
                 % (d.lkey, d.fcmin, d.fcmac, d.csw, d.cslw, d.cb))
    lines.append("stories " + " ".join("%s %d" % (NAMES[k], d.ccp(k)) for k in range(8)))
    for i, (fc, lcb) in enumerate(d.pairs):
        if lcb:
            lines.append("pair %d fc %d lcb %d" % (i, fc, lcb))
    for i, (a, b, fc, uni, prm) in enumerate(d.pieces()):
        lines.append("piece %d cp %d-%d fc %d %s prm 0x%04X" % (i, a, b, fc, "utf16" if uni else "8bit", prm))
    chpx, papx = d.bins(12), d.bins(13)
    for kind, table in (("chpx", chpx), ("papx", papx)):
        for i, (a, b, page) in enumerate(table):
            lines.append("bte %s %d fc %d-%d page %d" % (kind, i, a, b, page))
    for kind, table in (("chpx", chpx), ("papx", papx)):
        for _, _, page in table:
            p = d.wd[page * 512:page * 512 + 512]
            n = p[511]
            for r in range(n):
                a, b = u32(p, 4 * r), u32(p, 4 * r + 4)
                if kind == "chpx":
                    off = 2 * p[4 * (n + 1) + r]
                    g = p[off + 1:off + 1 + p[off]] if off else b""
                else:
                    off = 2 * p[4 * (n + 1) + 13 * r]
                    if not off:
                        g = b""
                    elif p[off]:
                        g = p[off + 1:off + 2 * p[off]]
                    else:
                        g = p[off + 2:off + 2 + 2 * p[off + 1]]
                lines.append("run %s page %d fc %d-%d grpprl %s" % (kind, page, a, b, g.hex()))
    fc, lcb = d.pair(6)
    if lcb:
        n = (lcb - 4) // 16
        for i in range(n):
            cp = i32(d.table, fc + 4 * i)
            sed = fc + 4 * (n + 1) + 12 * i
            lines.append("section %d cp %d fcSepx %d fcMpr %d" % (i, cp, i32(d.table, sed + 2), i32(d.table, sed + 8)))
    for story, index in ((6, 56), (7, 58)):
        fc, lcb = d.pair(index)
        if not lcb:
            continue
        n = (lcb - 4) // 26
        for i in range(n):
            o = fc + 4 * (n + 1) + 22 * i
            a = i32(d.table, o)
            reusable = u16(d.table, o + 8) == 1
            if reusable:
                lines.append("textbox %s %d reusable next %d" % (NAMES[story], i, a))
            else:
                lines.append("textbox %s %d boxes %d shape %d" % (NAMES[story], i, a, i32(d.table, o + 14)))
    return lines


def text(d):
    pieces = d.pieces()
    lines = []
    start = 0
    for k in range(8):
        count = d.ccp(k)
        chars = []
        for cp in range(start, start + count):
            for a, b, fc, uni, _ in pieces:
                if a <= cp < b:
                    if uni:
                        o = fc + 2 * (cp - a)
                        chars.append(d.wd[o:o + 2].decode("utf-16-le", "surrogatepass"))
                    else:
                        chars.append(cp1252(d.wd[fc + cp - a:fc + cp - a + 1]))
                    break
        start += count
        if count:
            lines.append("story %s %d %s" % (NAMES[k], count,
                                             "".join(chars).encode("utf-16-le", "surrogatepass").hex()))
    return lines


def operand_size(opcode, data, at, end):
    """The operand size of the modifier whose operand starts at `at` (after
    its header), or None when it cannot be measured inside the group."""
    spra = opcode >> 13
    if opcode in (0xC615, 0xC60D):
        per = 4 if opcode == 0xC615 else 2
        if end - at < 1:
            return None
        deleted = data[at]
        added_at = at + 1 + per * deleted
        if added_at >= end:
            return None
        return 2 + per * deleted + 3 * data[added_at]
    if opcode in (0xD608, 0xD606):
        if end - at < 1:
            return None
        return data[at - 1] | (data[at] << 8)
    if spra == 6:
        return 0xFFFF if data[at - 1] == 255 else data[at - 1]
    return [1, 1, 2, 4, 2, 2, None, 3][spra]


def list_group(d, data, prefix=""):
    """' OPCODE:SIZE:HEX' per modifier; ' damaged' when one runs past the group."""
    out = ""
    pos, end = 0, len(data)
    while pos < end:
        if end - pos < 2:
            if end - pos == 1 and data[pos] == 0:
                break
            return out + " damaged"
        opcode = data[pos] | (data[pos + 1] << 8)
        header = 2
        if opcode >> 13 == 6:
            if end - pos < 3:
                return out + " damaged"
            header = 3
        size = operand_size(opcode, data, pos + header, end)
        if size is None or size > end - pos - header:
            return out + " damaged"
        operand = data[pos + header:pos + header + size]
        out += " %s%04x:%d:%s" % (prefix, opcode, size, operand.hex())
        if opcode == 0x6646 and size == 4 and d.data is not None and not prefix:
            offset = struct.unpack_from("<I", operand)[0]
            cb = struct.unpack_from("<H", d.data, offset)[0]
            out += list_group(d, d.data[offset + 2:offset + 2 + cb], "huge:")
        pos += header + size
    return out


def sprms(d):
    lines = []
    for kind, index in (("chp", 12), ("pap", 13)):
        for _, _, page in d.bins(index):
            p = d.wd[page * 512:page * 512 + 512]
            n = p[511]
            for r in range(n):
                line = "%s page %d fc %d-%d" % (kind, page, u32(p, 4 * r), u32(p, 4 * r + 4))
                if kind == "chp":
                    off = 2 * p[4 * (n + 1) + r]
                    if off:
                        line += list_group(d, p[off + 1:off + 1 + p[off]])
                else:
                    off = 2 * p[4 * (n + 1) + 13 * r]
                    if off:
                        g = p[off + 1:off + 2 * p[off]] if p[off] else p[off + 2:off + 2 + 2 * p[off + 1]]
                        line += " istd %d" % (struct.unpack_from("<H", g)[0] if len(g) >= 2 else 0)
                        if len(g) >= 2:
                            line += list_group(d, g[2:])
                lines.append(line)
    fc, lcb = d.pair(6)
    if lcb:
        n = (lcb - 4) // 16
        for i in range(n):
            cp = i32(d.table, fc + 4 * i)
            sepx = i32(d.table, fc + 4 * (n + 1) + 12 * i + 2)
            line = "sep %d cp %d" % (i, cp)
            if sepx >= 0:
                cb = struct.unpack_from("<H", d.wd, sepx)[0]
                line += list_group(d, d.wd[sepx + 2:sepx + 2 + cb])
            lines.append(line)
    return lines


def check(d, path):
    """The rules that a document written by the Word writer keeps."""
    problems = []
    ole = olefile.OleFileIO(path)
    sizes = {name: ole.get_size(name) for name in ("WordDocument", "1Table", "Data") if ole.exists(name)}
    ole.close()
    for name, size in sizes.items():
        if size % 4096:
            problems.append("%s is %d bytes, not a multiple of 4096" % (name, size))
    wd = d.wd
    if d.cb != 164:
        problems.append("%d FC/LCB pairs, not 164" % d.cb)
    tail = 34 + 2 * d.csw + 2 + 4 * d.cslw + 2 + 8 * d.cb
    cswnew, nfibnew = struct.unpack_from("<HH", wd, tail)
    if cswnew != 2 or nfibnew != (0xD9 if d.nfib == 194 else 0x10C):
        problems.append("cswNew %d nFibNew 0x%X" % (cswnew, nfibnew))
    if d.longs[0] != len(wd):
        problems.append("cbMac %d for a stream of %d bytes" % (d.longs[0], len(wd)))
    if d.flags & 0x4:
        problems.append("fComplex set")
    start = 1536
    total = sum(d.ccp(k) for k in range(8))
    extra = 1 if any(d.ccp(k) for k in range(1, 8)) else 0
    pieces = d.pieces()
    if len(pieces) != 1 or pieces[0][0] != 0 or pieces[0][1] != total + extra or pieces[0][2] != start \
            or not pieces[0][3]:
        problems.append("pieces %r for %d characters" % (pieces, total + extra))
    if d.fcmin + 512 != start and total:
        problems.append("fcMin %d" % d.fcmin)
    end = start + 2 * (total + extra)
    if total and d.fcmac != end:
        problems.append("fcMac %d, the text ends at %d" % (d.fcmac, end))
    if extra and u16(wd, end - 2) != 13:
        problems.append("no paragraph mark at %d" % (end - 2))
    for kind, index in (("chp", 12), ("pap", 13)):
        bins = d.bins(index)
        if not total:
            continue
        if not bins or bins[0][0] != start or bins[-1][1] != end:
            problems.append("%s bin table %r does not cover %d-%d" % (kind, bins[:1] + bins[-1:], start, end))
            continue
        covered = start
        for lo, hi, page in bins:
            p = wd[512 * page:512 * page + 512]
            n = p[511]
            if n == 0 or u32(p, 0) != lo or u32(p, 4 * n) != hi:
                problems.append("%s page %d does not hold %d-%d" % (kind, page, lo, hi))
            for r in range(n):
                if u32(p, 4 * r) != covered:
                    problems.append("%s page %d run %d starts at %d, not %d" % (kind, page, r, u32(p, 4 * r), covered))
                covered = u32(p, 4 * r + 4)
        if covered != end:
            problems.append("%s runs end at %d, not %d" % (kind, covered, end))
    return problems or ["ok"]
class Runs:
    """Run boundaries from the piece table, the bin tables and their pages."""

    def __init__(self, d):
        self.d = d
        self.pieces = d.pieces()
        self.bins = {12: d.bins(12), 13: d.bins(13)}

    def piece(self, cp):
        for p in self.pieces:
            if p[0] <= cp < p[1]:
                return p
        raise ValueError("CP %d in no piece" % cp)

    def fc(self, cp):
        a, _, fc, uni, _ = self.piece(cp)
        return fc + (cp - a) * (2 if uni else 1), uni

    def char(self, cp):
        fc, uni = self.fc(cp)
        return u16(self.d.wd, fc) if uni else self.d.wd[fc]

    def page_runs(self, index, fc):
        """The (first FC, last FC + 1) of the page run holding fc, or None."""
        for a, b, page in self.bins[index]:
            if a <= fc < b:
                p = self.d.wd[page * 512:page * 512 + 512]
                n = p[511]
                for r in range(n):
                    if u32(p, 4 * r) <= fc < u32(p, 4 * r + 4):
                        return u32(p, 4 * r), u32(p, 4 * r + 4)
                return None
        return None

    def next_bound(self, index, fc):
        bounds = sorted({x for a, b, _ in self.bins[index] for x in (a, b)} |
                        {u32(self.d.wd, page * 512 + 4 * r)
                         for _, _, page in self.bins[index]
                         for r in range(self.d.wd[page * 512 + 511] + 1)})
        for x in bounds:
            if x > fc:
                return x
        return None

    def characters(self, start, count):
        out, cp = [], 0
        while cp < count:
            doc = start + cp
            fc, uni = self.fc(doc)
            run = self.page_runs(12, fc)
            if run:
                nbytes = run[1] - fc
            else:
                bound = self.next_bound(12, fc)
                nbytes = bound - fc if bound is not None else 1 << 40
            length = max(1, nbytes // 2 if uni else nbytes)
            length = min(length, self.piece(doc)[1] - doc, start + count - doc)
            out.append((cp, length))
            cp += length
        return out

    def paragraph_ends(self, fc):
        """True when the FC after a mark ends a paragraph page run."""
        for _, _, page in self.bins[13]:
            p = self.d.wd[page * 512:page * 512 + 512]
            for r in range(1, p[511] + 1):
                if u32(p, 4 * r) == fc:
                    return True
        return False

    def paragraphs(self, start, count):
        out, cp, last = [], 0, start + count - 1
        while cp < count:
            end = None
            doc = start + cp
            while doc <= last:
                piece = self.piece(doc)
                if not self.d.no_para_last.get(piece[0], 0) and self.char(doc) in (13, 7, 12):
                    mark = doc + 1 if doc < last and self.char(doc + 1) == 10 else doc
                    fc, uni = self.fc(mark)
                    if mark == last or self.paragraph_ends(fc + (2 if uni else 1)):
                        end = mark
                        break
                    doc = mark
                doc += 1
            if end is None:
                end = last
            out.append((cp, end - start + 1 - cp))
            cp = end - start + 1
        return out


def modifiers(d, data):
    """Opcode to operand of each modifier of a group (the last one wins)."""
    out, pos, end = {}, 0, len(data)
    while end - pos >= 2:
        opcode = data[pos] | (data[pos + 1] << 8)
        header = 3 if opcode >> 13 == 6 else 2
        size = operand_size(opcode, data, pos + header, end) if end - pos >= header else None
        if size is None or size > end - pos - header:
            break
        out[opcode] = data[pos + header:pos + header + size]
        pos += header + size
    return out


def pictures(d):
    walker = Runs(d)
    lines, start = [], 0
    for k in range(8):
        count = max(d.ccp(k), 0)
        for cp in range(count):
            if walker.char(start + cp) != 1:
                continue
            fc, _ = walker.fc(start + cp)
            group = b""
            for a, b, page in walker.bins[12]:
                if a <= fc < b:
                    p = d.wd[page * 512:page * 512 + 512]
                    n = p[511]
                    for r in range(n):
                        if u32(p, 4 * r) <= fc < u32(p, 4 * r + 4):
                            off = 2 * p[4 * (n + 1) + r]
                            group = p[off + 1:off + 1 + p[off]] if off else b""
            m = modifiers(d, group)
            if 0x6A03 in m and m.get(0x0855, b"\0")[0] == 1:
                kind = "formfield" if m.get(0x0806, b"\0")[0] == 1 else "picture"
                lines.append("%s %s %d %d" % (kind, NAMES[k], cp, u32(m[0x6A03], 0)))
        start += count
    return lines


def runs(d):
    walker = Runs(d)
    lines, start = [], 0
    for k in range(8):
        count = d.ccp(k)
        if count > 0:
            for cp, length in walker.paragraphs(start, count):
                lines.append("pap %s %d %d" % (NAMES[k], cp, length))
            for cp, length in walker.characters(start, count):
                lines.append("chp %s %d %d" % (NAMES[k], cp, length))
        start += max(count, 0)
    return lines


def main():
    args = sys.argv[1:]
    if args and args[0] == "--check":
        path = args[1]
        print("\n".join(check(Doc(path), path)))
        return
    mode = args[0] if args and args[0] in ("--text", "--sprms", "--runs", "--pictures") else None
    if mode:
        args = args[1:]
    d = Doc(args[0])
    out = text(d) if mode == "--text" else sprms(d) if mode == "--sprms" else runs(d) if mode == "--runs" \
        else pictures(d) if mode == "--pictures" else structure(d)
    print("\n".join(out))


if __name__ == "__main__":
    main()
