#!/usr/bin/python3
"""Decodes, with olefile and struct alone, the text style records of a .ppt's
"PowerPoint Document" stream as [MS-PPT] lays them out (TextPFException,
TextRuler, TextSIException), one line each:

  master INST LEVEL mask=M FIELDS       a TextMasterStyleAtom level's paragraph set
  para OFFSET COUNT LEVEL mask=M FIELDS a StyleTextPropAtom paragraph run
  ruler OFFSET TYPE mask=M FIELDS       a TextRulerAtom (TYPE: its TextHeaderAtom's)
  applied OFFSET LEVEL left=L indent=I tab=D tabs=T
                                        that ruler over the master level of its
                                        text type: each value from the ruler where
                                        it has one, else from the master, else -
  special OFFSET COUNT mask=M FIELDS    a TextSpecialInfoAtom run
  char OFFSET COUNT mask=M FIELDS       a StyleTextPropAtom character run
  masterchar INST LEVEL mask=M FIELDS   a TextMasterStyleAtom level's character set
  defaultchar OFFSET mask=M FIELDS      a TextCFExceptionAtom, its fields taken
                                        in the order of the high mask bits
                                        0x80, 0x40, 0x20, 0x1, 0x2, 0x4, 0x8
                                        (then 0x10, 0x100 ... 0x8000 as i16):
                                        the reader's order, which differs from
                                        [MS-PPT]'s when more than one font bit
                                        is set

FIELDS are name=value for the fields present; tabs are position:type joined
by commas.

Usage: check_text_records.py FILE"""
import struct
import sys

import olefile


class Body:
    def __init__(self, data, start, end):
        self.data, self.p, self.end = data, start, end

    def take(self, fmt):
        v = struct.unpack_from("<" + fmt, self.data, self.p)
        self.p += struct.calcsize("<" + fmt)
        return v[0] if len(v) == 1 else v

    def left(self):
        return self.end - self.p


def tabs(b):
    n = b.take("H")
    return ",".join("%d:%d" % b.take("hH") for _ in range(n))


# TextPFException: (mask bits, name, format) in storage order.
PF = [(0xF, "bulletflags", "H"), (0x80, "bulletchar", "H"), (0x10, "bulletfont", "H"), (0x40, "bulletsize", "h"),
      (0x20, "bulletcolor", "I"), (0x800, "align", "H"), (0x1000, "linespacing", "h"), (0x2000, "before", "h"),
      (0x4000, "after", "h"), (0x100, "left", "h"), (0x400, "indent", "h"), (0x8000, "tab", "h"),
      (0x100000, "tabs", None), (0x10000, "fontalign", "H"), (0xE0000, "wrap", "H"), (0x200000, "direction", "H")]
# TextCFException: (mask bits, name, format) in storage order.
CF = [(0xFFFF, "style", "H"), (0x10000, "font", "H"), (0x200000, "eafont", "H"), (0x400000, "ansifont", "H"),
      (0x800000, "symbolfont", "H"), (0x20000, "size", "H"), (0x40000, "color", "I"), (0x80000, "position", "h")]
# The default character record's order, by high-word bit.
FLAGS = [(0x80, "symbolfont", "H"), (0x40, "ansifont", "H"), (0x20, "eafont", "H"), (0x1, "font", "H"),
         (0x2, "size", "H"), (0x4, "color", "I"), (0x8, "position", "h")] + \
        [(bit, None, "h") for bit in [0x10] + [0x100 << i for i in range(8)]]


def pf(b):
    mask = b.take("I")
    fields = {}
    for bit, name, fmt in PF:
        if mask & bit:
            fields[name] = tabs(b) if fmt is None else b.take(fmt)
    return mask, fields


def cf(b):
    mask = b.take("I")
    fields = {}
    for bit, name, fmt in CF:
        if mask & bit:
            fields[name] = b.take(fmt)
    return mask, fields


def showcf(mask, fields):
    return " ".join(["mask=0x%X" % mask] + ["%s=%s" % (k, fields[k]) for _, k, _ in CF if k in fields])


def defaultcf(b):
    mask = b.take("I")
    fields = {}
    if mask & 0xFFFF:
        fields["style"] = b.take("H")
    for bit, name, fmt in FLAGS:
        if (mask >> 16) & bit:
            v = b.take(fmt)
            if name:
                fields[name] = v
    return mask, fields


def show(mask, fields):
    return " ".join(["mask=0x%X" % mask] + ["%s=%s" % (k, fields[k]) for _, k, _ in PF if k in fields])


def ruler(b):
    mask = b.take("I")
    fields = {}
    if mask & 0x2:
        fields["levels"] = b.take("h")
    if mask & 0x1:
        fields["tab"] = b.take("h")
    if mask & 0x4:
        fields["tabs"] = tabs(b)
    for level in range(5):
        if mask & (1 << (level + 3)):
            fields["left%d" % level] = b.take("H")
        if mask & (1 << (level + 8)):
            fields["indent%d" % level] = b.take("H")
    return mask, fields


def walk(data, start, end):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        yield p, word >> 4, rtype, length
        if word & 0xF == 0xF:
            yield from walk(data, p + 8, p + 8 + length)
        p += 8 + length


with olefile.OleFileIO(sys.argv[1]) as ole:
    data = ole.openstream("PowerPoint Document").read()

masters = {}
records = list(walk(data, 0, len(data)))
for p, inst, rtype, length in records:
    if rtype == 0x0FA3:
        b = Body(data, p + 8, p + 8 + length)
        levels = b.take("H")
        for i in range(levels):
            level = b.take("H") if inst >= 5 else i
            mask, fields = pf(b)
            cmask, cfields = cf(b)
            masters.setdefault(inst, {})[level] = fields
            print("master %d %d %s" % (inst, level, show(mask, fields)))
            print("masterchar %d %d %s" % (inst, level, showcf(cmask, cfields)))

texttype, textlength = None, 0
for p, inst, rtype, length in records:
    b = Body(data, p + 8, p + 8 + length)
    if rtype == 0x0F9F:
        texttype = b.take("I")
    elif rtype == 0x0FA0:
        textlength = length // 2
    elif rtype == 0x0FA8:
        textlength = length
    elif rtype == 0x0FA1:
        covered = 0
        while covered < textlength + 1 and b.left() > 0:
            count, level = b.take("IH")
            mask, fields = pf(b)
            print("para %d %d %d %s" % (p, count, level, show(mask, fields)))
            covered += count
        covered = 0
        while covered < textlength + 1 and b.left() > 0:
            count = b.take("I")
            mask, fields = cf(b)
            print("char %d %d %s" % (p, count, showcf(mask, fields)))
            covered += count
    elif rtype == 0x0FA4:
        mask, fields = defaultcf(b)
        print("defaultchar %d %s" % (p, showcf(mask, fields)))
    elif rtype == 0x0FA6:
        mask, fields = ruler(b)
        print("ruler %d %d mask=0x%X %s" % (p, texttype, mask,
                                            " ".join("%s=%s" % kv for kv in sorted(fields.items()))))
        master = masters.get(texttype, {})
        for level in range(5):
            m = master.get(level, {})

            def pick(rulername, mastername):
                if rulername in fields:
                    return fields[rulername]
                return m.get(mastername, "-")

            print("applied %d %d left=%s indent=%s tab=%s tabs=%s" % (
                p, level, pick("left%d" % level, "left"), pick("indent%d" % level, "indent"), pick("tab", "tab"),
                pick("tabs", "tabs")))
    elif rtype == 0x0FAA:
        while b.left() >= 8:
            count, mask = b.take("II")
            fields = []
            for bit, name in [(0x1, "spell"), (0x2, "lang"), (0x4, "altlang"), (0x8, "bidi")]:
                if mask & bit:
                    fields.append("%s=%d" % (name, b.take("H")))
            print("special %d %d mask=0x%X %s" % (p, count, mask, " ".join(fields)))
