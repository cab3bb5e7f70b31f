#!/usr/bin/python3
"""Independent walker of the OfficeArt drawings of a .ppt or .xls.

Prints the record trees in the form of `zelvane officeart FILE`, applying the
reader's classification on its own: in a drawing group (0xF000) a property
table (0xF00B) is shape defaults (kind 4) and takes a tertiary table
(0xF122) that directly follows it; in a drawing (0xF002) a shape container
(0xF004) is the background (kind 12) when the background bit of its first
shape record is set, a shape (kind 7) when only the deleted bit is; in a
group container (0xF003) the first shape container is the patriarch (kind 5)
when the group is at most two containers deep, a group (kind 6) below that,
and the others are shapes (kind 7); a shape container at top level is a
shape. Regroup items (0xF118) are not listed; a version-15 record of type
0x36B3 is not entered.

With --check-rewrite IN OUT (two files of raw OfficeArt bytes, a drawing and
the same drawing read and written back), checks that every container of OUT
is as long as its children and that OUT holds the records of IN, in order,
except those the writer leaves out or changes on purpose (see check_rewrite).

Usage: walk_officeart_drawings.py FILE
       walk_officeart_drawings.py --check-rewrite IN OUT
"""
import struct
import sys

import olefile


class Bad(Exception):
    pass


def header(data, p):
    if p + 8 > len(data):
        raise Bad("header beyond the data at %d" % p)
    word, rtype, length = struct.unpack_from("<HHi", data, p)
    return {"offset": p, "ver": word & 0xF, "inst": word >> 4, "type": rtype, "len": length}


def end_of(h):
    return h["offset"] + 8 + h["len"]


def fits(child_end, parent_end):
    return child_end <= parent_end and not (1 <= parent_end - child_end <= 7)


def line(h, depth, kind=0, shape=None):
    s = "%s%d %04X v%d i%d len %d" % ("  " * depth, h["offset"], h["type"], h["ver"], h["inst"], h["len"])
    if kind:
        s += " kind %d" % kind
    if shape is not None:
        s += " shape-type %d shape-id %d" % shape
    return s


def children(data, h):
    """The records directly inside a container, each checked against it."""
    out, p, end = [], h["offset"] + 8, end_of(h)
    while p < end:
        if end - p < 8:
            raise Bad("fragment at %d" % p)
        c = header(data, p)
        if c["len"] < 0 or not fits(end_of(c), end):
            raise Bad("record at %d overruns its parent" % p)
        out.append(c)
        p = end_of(c)
    return out


def list_inside(data, h, depth, out):
    for c in children(data, h):
        out.append(line(c, depth))
        if c["ver"] == 0xF and c["type"] != 0x36B3:
            list_inside(data, c, depth + 1, out)


def sp_of(data, h):
    spid, flags = struct.unpack_from("<II", data, h["offset"] + 8)
    return h["inst"] if h["inst"] < 0x800 else h["inst"] - 0x1000, spid, flags


def classify(data, h, stack):
    """The kind the reader gives a record, and the length it covers."""
    parent = stack[-1] if stack else None
    if h["type"] == 0xF00B:
        if not parent or parent["type"] != 0xF000:
            raise Bad("property table outside the drawing group")
        length = h["len"]
        if end_of(h) < end_of(parent):
            nxt = header(data, end_of(h))
            if nxt["type"] == 0xF122:
                length += nxt["len"] + 8
        return 4, length
    if h["type"] == 0xF004:
        if parent is None:
            return 7, h["len"]
        if parent["type"] == 0xF002:
            records = [c for c in children(data, h) if c["type"] == 0xF00A]
            if not records:
                raise Bad("shape without a shape record")
            flags = sp_of(data, records[0])[2]
            if flags & (1 << 10):
                return 12, h["len"]
            if flags & (1 << 3):
                return 7, h["len"]
            raise Bad("shape in a drawing neither background nor deleted")
        if parent["type"] == 0xF003:
            if h["offset"] == parent["offset"] + 8:
                return (5 if len(stack) <= 2 else 6), h["len"]
            return 7, h["len"]
        raise Bad("shape container under %04X" % parent["type"])
    return 0, h["len"]


def list_record(data, h, stack, depth, out):
    """Lists one record the reader lists as a child; returns where it ends."""
    kind, length = classify(data, h, stack)
    if kind == 4:
        out.append(line(h, depth, 4))
        if length != h["len"]:
            out.append(line(header(data, end_of(h)), depth))
        return h["offset"] + 8 + length
    if kind:
        inner = children(data, h)
        if kind == 5:
            shape = (inner[1]["inst"], sp_of(data, inner[1])[1])
        else:
            records = [c for c in inner if c["type"] == 0xF00A]
            t, spid, _ = sp_of(data, records[-1]) if records else (0, 0, 0)
            shape = (t, spid)
        out.append(line(h, depth, kind, shape))
        list_inside(data, h, depth + 1, out)
        return end_of(h)
    out.append(line(h, depth))
    if h["ver"] == 0xF and h["type"] != 0x36B3:
        if 0xF000 <= h["type"] <= 0xF122:
            stack.append(h)
            p = h["offset"] + 8
            while p < end_of(h):
                if end_of(h) - p < 8:
                    raise Bad("fragment at %d" % p)
                c = header(data, p)
                if c["len"] < 0 or not fits(end_of(c), end_of(h)):
                    raise Bad("record at %d overruns its parent" % p)
                if c["type"] == 0xF118:
                    p = end_of(c)
                    continue
                p = list_record(data, c, stack, depth + 1, out)
            stack.pop()
        else:
            list_inside(data, h, depth + 1, out)
    return end_of(h)


def list_drawing(data, p, out):
    h = header(data, p)
    if h["len"] == 0:
        out.append(line(h, 0))
        return
    list_record(data, h, [], 0, out)


def ppt_listing(ole):
    data = ole.openstream("PowerPoint Document").read()
    out = []

    def walk(start, end):
        p = start
        while end - p >= 8:
            h = header(data, p)
            if h["len"] < 0 or end_of(h) > end:
                raise Bad("damaged PowerPoint record at %d" % p)
            wanted = {0x040B: 0xF000, 0x040C: 0xF002}.get(h["type"])
            if wanted:
                q = p + 8
                while end_of(h) - q >= 8:
                    inner = header(data, q)
                    if inner["type"] == wanted:
                        out.append('drawing in "PowerPoint Document" record %04X at %d' % (h["type"], p))
                        list_drawing(data, q, out)
                    q = end_of(inner)
            elif h["ver"] == 0xF:
                walk(p + 8, end_of(h))
            p = end_of(h)

    walk(0, len(data))
    return out


def xls_blocks(ole):
    """The drawing group, then the drawing block of each substream."""
    data = ole.openstream("Workbook").read()
    group, blocks, stack, count, previous, p = b"", [], [], 0, 0, 0
    while len(data) - p >= 4:
        rid, length = struct.unpack_from("<HH", data, p)
        body = data[p + 4:p + 4 + length]
        continues = rid == 0x003C and previous in (0x00EB, 0x00EC)
        if rid == 0x0809:
            blocks.append(["globals" if count == 0 else "substream %d" % count, b""])
            stack.append(len(blocks) - 1)
            count += 1
        elif rid == 0x000A and stack:
            stack.pop()
        elif rid == 0x00EB or (continues and previous == 0x00EB):
            group += body
        elif (rid == 0x00EC or continues) and stack:
            blocks[stack[-1]][1] += body
        if not continues:
            previous = rid
        p += 4 + length
    return [("drawing group", group)] + [tuple(b) for b in blocks]


def xls_listing(ole):
    out = []
    for name, block in xls_blocks(ole):
        p = 0
        while len(block) - p >= 8:
            out.append('drawing in "Workbook" %s at %d' % (name, p))
            list_drawing(block, p, out)
            p = end_of(header(block, p))
    return out


def flatten(data, p, end, depth, out):
    """Every record of [p, end) as (depth, type, version, instance, body), and
    the container-length check."""
    while p < end:
        h = header(data, p)
        if h["ver"] == 0xF:
            inner = []
            flatten(data, p + 8, end_of(h), depth + 1, inner)
            out.append((depth, h["type"], h["ver"], h["inst"], None, h))
            out.extend(inner)
        else:
            out.append((depth, h["type"], h["ver"], h["inst"], data[p + 8:end_of(h)], h))
        p = end_of(h)
    if p != end:
        raise Bad("a container's length is not the sum of its children (at %d)" % p)


def opt_props(body, version, instance):
    entry = 8 if version <= 2 else 6
    count = min(instance, len(body) // entry)
    props, at = {}, entry * count
    for i in range(count):
        opid, value = struct.unpack_from("<HI", body, i * entry) if entry == 6 else \
            (struct.unpack_from("<H", body, i * entry)[0], struct.unpack_from("<I", body, i * entry + 4)[0])
        pid = opid & 0x3FFF
        if pid & 0x3F == 0x3F:
            for j in range(16):
                if value & (1 << (16 + j)):
                    props[pid - j] = (value >> j) & 1
        elif opid & 0x8000:
            props[pid] = body[at:at + value]
            at += value
        else:
            props[pid] = value
    return props


# Shape flags the writer sets from the object: group, child, OLE, master,
# connector, anchor, background, has-shape-type.
WRITER_FLAGS = (1 << 0) | (1 << 1) | (1 << 4) | (1 << 5) | (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11)


def check_rewrite(inp, outp):
    """The writer leaves out regroup items (0xF118), deleted-shape lists
    (0xF11D) in shapes and empty property tables; the record writer
    recomputes size and delay offset of a blip store entry holding its
    picture; it writes property tables
    in its own canonical entry order, without properties whose id has no
    type, and a background's table with the line off and the background
    flag on; it sets the shape flags it derives (WRITER_FLAGS)."""
    a, b = [], []
    flatten(inp, 0, len(inp), 0, a)
    flatten(outp, 0, len(outp), 0, b)
    a = [r for r in a if r[1] not in (0xF118, 0xF11D)]
    problems = []
    i = j = 0
    while i < len(a) and j < len(b):
        x, y = a[i], b[j]
        if x[1] in (0xF00B, 0xF122) and (y[:2] != x[:2]):
            if not opt_props(x[4], x[2], x[3]):
                i += 1
                continue
        if x[:3] != y[:3]:
            problems.append("record %d: %s written as %s" % (i, x[:4], y[:4]))
            break
        if x[1] in (0xF00B, 0xF122):
            px, py = opt_props(x[4], x[2], x[3]), opt_props(y[4], y[2], y[3])
            for pid, v in py.items():
                if pid in (508, 831):
                    continue
                if px.get(pid) != v:
                    problems.append("record %d: property %d is %r, was %r" % (i, pid, v, px.get(pid)))
        elif x[1] == 0xF00A:
            sx, fx = struct.unpack_from("<II", x[4])
            sy, fy = struct.unpack_from("<II", y[4])
            if sx != sy or (fx & ~WRITER_FLAGS) != (fy & ~WRITER_FLAGS) or x[3] != y[3] and x[3] != 0:
                problems.append("record %d: shape record %d/%x written as %d/%x" % (i, sx, fx, sy, fy))
        elif x[1] == 0xF007 and len(x[4]) == len(y[4]) and len(x[4]) >= 36:
            # An entry holding its picture gets size and delay offset
            # recomputed by the record writer.
            masked = lambda b: b[:20] + b[24:28] + b[32:]
            if masked(x[4]) != masked(y[4]):
                problems.append("record %d: blip store entry written with another body" % i)
        elif x[4] is not None and x[4] != y[4] or x[3] != y[3]:
            problems.append("record %d: %04X written with another body" % (i, x[1]))
        i += 1
        j += 1
    if i != len(a) or j != len(b):
        problems.append("%d of %d records matched, %d of %d written" % (i, len(a), j, len(b)))
    return problems


def main():
    if sys.argv[1] == "--check-rewrite":
        problems = check_rewrite(open(sys.argv[2], "rb").read(), open(sys.argv[3], "rb").read())
        for p in problems:
            print(p)
        sys.exit(1 if problems else 0)
    ole = olefile.OleFileIO(sys.argv[1])
    if ole.exists("PowerPoint Document"):
        out = ppt_listing(ole)
    else:
        out = xls_listing(ole)
    print("\n".join(out))


if __name__ == "__main__":
    main()
