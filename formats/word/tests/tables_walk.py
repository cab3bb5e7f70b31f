#!/usr/bin/python3
"""An independent walker of the style sheet, the font table, the list and
list-override tables and the document file records of a Word 97-2003
document, written from the published .doc layout with olefile and struct
(the FIB and the table stream come from doc_walk.py).

    tables_walk.py FILE          one line per field: "NAME VALUE"
    tables_walk.py IN OUT        compares OUT, written by `zelvane doc-roundtrip`
                                 from IN, with IN field by field: prints "ok" or
                                 one line per field that differs

Property modifier groups are compared as sets of modifiers (opcode and
operand): the writer regenerates them from the model in its own order.
The fields that the writer regenerates on purpose are listed in
REGENERATED, each with the reason; every other field must come back as
it was read.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_walk  # noqa: E402
from doc_walk import u16, u32, i32  # noqa: E402

STK = {1: "paragraph", 2: "character", 3: "table", 4: "numbering"}
# The groups a style of each type holds, in file order.
GROUPS = {1: ["papx", "chpx"], 2: ["chpx"], 3: ["tapx", "papx", "chpx"], 4: ["papx"]}


def modifiers(d, data):
    """The modifiers of a group as a sorted list of "opcode:size:hex"."""
    listed = doc_walk.list_group(d, data).split()
    return " ".join(sorted(listed))


def regenerated_modifiers(listed):
    """IN's modifiers in the form the writer gives them: the older East
    Asian language (0x486E) is read into the same property as 0x4874 and
    written as 0x4874 only; tab changes are written as 0xC60D (deleted
    positions without tolerances) unless a deleted position has a tolerance,
    so a 0xC615 whose tolerances are all zero comes back as 0xC60D."""
    out = []
    items = listed.split()
    has_4874 = any(m.startswith("4874:") for m in items)
    for m in items:
        opcode, size, operand = m.split(":")
        if opcode == "486e":
            if not has_4874:
                out.append("4874:%s:%s" % (size, operand))
            continue
        if opcode == "c615":
            raw = bytes.fromhex(operand)
            nd = raw[0]
            if not any(raw[1 + 2 * nd:1 + 4 * nd]):
                raw = raw[:1 + 2 * nd] + raw[1 + 4 * nd:]
                m = "c60d:%d:%s" % (len(raw), raw.hex())
        out.append(m)
    return " ".join(sorted(out))


def xst(t, pos, end):
    """A length-prefixed UTF-16 string: (text, position after it)."""
    if pos + 2 > end:
        raise ValueError("string length past its table at %d" % pos)
    cch = u16(t, pos)
    if pos + 2 + 2 * cch > end:
        raise ValueError("string of %d units past its table at %d" % (cch, pos))
    return t[pos + 2:pos + 2 + 2 * cch].decode("utf-16-le", "surrogatepass"), pos + 2 + 2 * cch


def style_sheet(d, out):
    fc, lcb = d.pair(1)
    if not lcb:
        return
    t, end = d.table, fc + lcb
    cb_stshi = u16(t, fc)
    names = ["cstd", "cbSTDBaseInFile", "flags", "stiMaxWhenSaved", "istdMaxFixedWhenSaved",
             "nVerBuiltInNamesWhenSaved", "ftcAsci", "ftcFE", "ftcOther", "ftcBi", "cbLSD"]
    head = {}
    for k, name in enumerate(names):
        if 2 * k + 2 <= cb_stshi:
            head[name] = u16(t, fc + 2 + 2 * k)
            out.append(("stshi %s" % name, head[name]))
    out.append(("stshi cbStshi", cb_stshi))
    lsd_end = fc + 2 + cb_stshi
    cb_lsd = head.get("cbLSD", 0)
    pos = fc + 2 + 2 * len(names)
    if cb_lsd >= 4:
        count = 0
        while pos + cb_lsd <= lsd_end and count < 156:
            out.append(("lsd %d" % count, "%08x" % u32(t, pos)))
            pos += cb_lsd
            count += 1
    if pos < lsd_end:
        out.append(("stshi rest", t[pos:lsd_end].hex()))
    base_size = head.get("cbSTDBaseInFile", 10)
    pos = lsd_end
    for istd in range(head.get("cstd", 0)):
        if pos + 2 > end:
            out.append(("std %d" % istd, "past the sheet"))
            break
        cb_std = u16(t, pos)
        start, pos = pos + 2, pos + 2 + cb_std
        key = "std %d" % istd
        if cb_std == 0:
            out.append((key, "empty"))
            continue
        if pos > end or cb_std < base_size:
            out.append((key, "damaged"))
            break
        out.append((key + " cbStd", cb_std))
        w0, w1, w2, bch, grf = struct.unpack_from("<5H", t, start)
        stk = w1 & 0xF
        fields = [("sti", w0 & 0xFFF), ("sti flags", w0 >> 12), ("stk", stk), ("istdBase", w1 >> 4),
                  ("cupx", w2 & 0xF), ("istdNext", w2 >> 4), ("bchUpe", bch), ("grfstd", "%04x" % grf)]
        if base_size >= 18:
            link, rsid, prio = struct.unpack_from("<HIH", t, start + 10)
            fields += [("istdLink", link & 0xFFF), ("fHasOriginalStyle", (link >> 12) & 1),
                       ("post2000 spare", link >> 13), ("rsid", rsid), ("priority word", "%04x" % prio)]
        if base_size > 18:
            fields.append(("base rest", t[start + 18:start + base_size].hex()))
        for name, value in fields:
            out.append(("%s %s" % (key, name), value))
        try:
            name, at = xst(t, start + base_size, pos)
        except ValueError as e:
            out.append((key, "damaged name: %s" % e))
            continue
        out.append((key + " name", name))
        at += 2  # the terminating zero unit
        kinds = list(GROUPS.get(stk, []))
        if (w2 & 0xF) > len(kinds) and stk in (1, 2):
            kinds.append("revision")
        for g in range(w2 & 0xF):
            if at + 2 > pos:
                out.append(("%s group %d" % (key, g), "past the style"))
                break
            cb = u16(t, at)
            body = t[at + 2:at + 2 + cb]
            kind = kinds[g] if g < len(kinds) else "group"
            gkey = "%s %s" % (key, kind)
            if kind == "papx" and cb >= 2:
                out.append((gkey + " istd", u16(body, 0)))
                out.append((gkey + " sprms", modifiers(d, body[2:])))
            elif kind in ("chpx", "tapx"):
                out.append((gkey + " sprms", modifiers(d, body)))
            else:
                out.append((gkey + " bytes", body.hex()))
            at += 2 + cb + (cb & 1)
        if at < pos:
            out.append((key + " tail", t[at:pos].hex()))


def fonts(d, out):
    fc, lcb = d.pair(15)
    if not lcb:
        return
    t, end = d.table, fc + lcb
    count, extra = u16(t, fc), u16(t, fc + 2)
    out.append(("fonts count", count))
    out.append(("fonts cbExtra", extra))
    pos = fc + 4
    for i in range(count):
        if pos >= end:
            out.append(("ffn %d" % i, "past the table"))
            return
        cb = t[pos]
        ffn = t[pos + 1:pos + 1 + cb]
        key = "ffn %d" % i
        if len(ffn) < 39:
            out.append((key, "damaged"))
            return
        units = ffn[39:].decode("utf-16-le", "surrogatepass").split("\0")
        out += [(key + " cbFfnM1", cb), (key + " prq", ffn[0] & 3), (key + " fTrueType", (ffn[0] >> 2) & 1),
                (key + " bit 3", (ffn[0] >> 3) & 1), (key + " ff", (ffn[0] >> 4) & 7), (key + " bit 7", ffn[0] >> 7),
                (key + " wWeight", u16(ffn, 1)), (key + " chs", ffn[3]), (key + " ixchSzAlt", ffn[4]),
                (key + " panose", ffn[5:15].hex()), (key + " fs", ffn[15:39].hex()), (key + " name", units[0]),
                (key + " alternate", units[1] if len(units) > 2 else "")]
        pos += 1 + cb


def level(d, t, pos, key, out):
    """One LVL at pos; returns the position after it."""
    start, nfc, flags = i32(t, pos), t[pos + 4], t[pos + 5]
    out += [(key + " iStartAt", start), (key + " nfc", nfc), (key + " flags", "%02x" % flags),
            (key + " rgbxchNums", t[pos + 6:pos + 15].hex()), (key + " ixchFollow", t[pos + 15]),
            (key + " dxaIndentSav", i32(t, pos + 16)), (key + " dxaSpace", i32(t, pos + 20)),
            (key + " ilvlRestartLim", t[pos + 26]), (key + " grfhic", "%02x" % t[pos + 27])]
    cb_chpx, cb_papx = t[pos + 24], t[pos + 25]
    at = pos + 28
    out.append((key + " papx", modifiers(d, t[at:at + cb_papx])))
    at += cb_papx
    out.append((key + " chpx", modifiers(d, t[at:at + cb_chpx])))
    at += cb_chpx
    text, at = xst(t, at, len(t))
    out.append((key + " text", text.encode("utf-16-le", "surrogatepass").hex()))
    return at


def lists(d, out):
    t = d.table
    fc, lcb = d.pair(73)
    if lcb >= 2:
        count = u16(t, fc)
        out.append(("lists count", count))
        pos = fc + 2 + 28 * count
        for i in range(count):
            o = fc + 2 + 28 * i
            key = "lstf %d" % i
            out += [(key + " lsid", i32(t, o)), (key + " tplc", "%08x" % u32(t, o + 4)),
                    (key + " rgistdPara", " ".join(str(u16(t, o + 8 + 2 * k)) for k in range(9))),
                    (key + " flags", "%02x" % t[o + 26]), (key + " grfhic", "%02x" % t[o + 27])]
            for lv in range(1 if t[o + 26] & 1 else 9):
                pos = level(d, t, pos, "lvl %d.%d" % (i, lv), out)
    fc, lcb = d.pair(74)
    if lcb >= 4:
        count = u32(t, fc)
        out.append(("overrides count", count))
        pos = fc + 4 + 16 * count
        for i in range(count):
            o = fc + 4 + 16 * i
            key = "lfo %d" % i
            clfolvl = t[o + 12]
            out += [(key + " lsid", i32(t, o)), (key + " unused", t[o + 4:o + 12].hex()),
                    (key + " clfolvl", clfolvl), (key + " ibstFltAutoNum", t[o + 13]),
                    (key + " grfhic", "%02x" % t[o + 14]), (key + " unused3", t[o + 15])]
        for i in range(count):
            key = "lfodata %d" % i
            out.append((key + " cp", "%08x" % u32(t, pos)))
            pos += 4
            for k in range(t[fc + 4 + 16 * i + 12]):
                start, bits = i32(t, pos), u32(t, pos + 4)
                lkey = "%s lfolvl %d" % (key, k)
                out += [(lkey + " iStartAt", start), (lkey + " iLvl", bits & 0xF),
                        (lkey + " fStartAt", (bits >> 4) & 1), (lkey + " fFormatting", (bits >> 5) & 1),
                        (lkey + " grfhic", "%02x" % ((bits >> 6) & 0xFF)), (lkey + " spare", bits >> 14)]
                pos += 8
                if bits & 0x20:
                    pos = level(d, t, pos, lkey + " lvl", out)


def file_records(d, out):
    fc, lcb = d.pair(99)
    if lcb:
        out.append(("file records", d.table[fc:fc + lcb].hex()))


def fields(path):
    d = doc_walk.Doc(path)
    out = []
    for part in (style_sheet, fonts, lists, file_records):
        part(d, out)
    return out


def stsh_key(key):
    """A style field's name with its index taken out: "std cbStd"."""
    words = key.split()
    return " ".join([words[0]] + words[2:]) if words[0] == "std" else key


# Fields that the writer regenerates, with why. Each maps a field (its
# name with the style index taken out) to a test of (IN value, OUT value).
REGENERATED = {
    # Every style is written with the 18-byte fixed part; LibreOffice
    # writes the older 10-byte one.
    "stshi cbSTDBaseInFile": lambda a, b: b == 18,
    # A description's length follows from what is written (the wider fixed
    # part, the name, the regenerated modifier groups); bchUpe equals it
    # (checked on OUT by itself in compare).
    "std cbStd": lambda a, b: True,
    "std bchUpe": lambda a, b: True,
}
# Fields that exist only in the 18-byte fixed part: when IN has the 10-byte
# part, OUT holds the zeros the part is widened with.
WIDENED = {"istdLink": 0, "fHasOriginalStyle": 0, "post2000 spare": 0, "rsid": 0, "priority word": "0000"}
# Reading gives style 0 the East Asian language 1041 (sprmCRgLid1, 0x4874)
# when the file sets none, and the writer writes what was read.
EAST_ASIAN = "4874:2:1104"
# The writer writes bit 2 of a list's flag byte as 0.
LIST_FLAG_BITS = 0xFB


def list_form_record(fields):
    """The document file record the writer makes for a source without one:
    the list form, one pair per list in table order, each with the style
    index a list read without a record has (12)."""
    count = fields.get("lists count", 0)
    if not count:
        return None
    body = struct.pack("<II", 6, count) + b"".join(struct.pack("<HH", i, 12) for i in range(count))
    return (struct.pack("<I", 4 + len(body)) + body).hex()


def compare(a_path, b_path):
    a, b = dict(fields(a_path)), dict(fields(b_path))
    problems = []
    for key, value in b.items():
        if key.endswith(" bchUpe") and value != b.get(key[:-len("bchUpe")] + "cbStd"):
            problems.append("%s: %s in OUT, not its description's length" % (key, value))
    for key in list(a) + [k for k in b if k not in a]:
        va, vb = a.get(key), b.get(key)
        if va == vb:
            continue
        short = stsh_key(key)
        rule = REGENERATED.get(short)
        if rule and va is not None and vb is not None and rule(va, vb):
            continue
        last = short.split(" ", 1)[1] if short.startswith("std ") else None
        if va is None and last in WIDENED and vb == WIDENED[last] and a.get("stshi cbSTDBaseInFile", 10) < 18:
            continue
        if key.endswith(" sprms") or key.endswith(" papx") or key.endswith(" chpx"):
            if va is not None and vb is not None:
                va = regenerated_modifiers(va)
                if va == vb:
                    continue
                if key == "std 0 chpx sprms" and "4874:" not in va \
                        and sorted((va + " " + EAST_ASIAN).split()) == vb.split():
                    continue
        if key == "file records" and va is None and vb == list_form_record(a):
            continue
        if key.startswith("lstf ") and key.endswith(" flags") and va is not None and vb is not None \
                and int(va, 16) & LIST_FLAG_BITS == int(vb, 16):
            continue
        problems.append("%s: %s in IN, %s in OUT" % (key, va, vb))
    return problems


def main():
    args = sys.argv[1:]
    if len(args) == 1:
        for key, value in fields(args[0]):
            print(key, value)
    elif len(args) == 2:
        problems = compare(args[0], args[1])
        print("\n".join(problems) if problems else "ok")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
