#!/usr/bin/python3
"""Decodes the text style runs (StyleTextPropAtom) of each slide shape of a
.ppt with olefile and struct, apart from the project's reader.

  runs FILE   per slide (slide list order) and shape with text (drawing
              order, groups and tables descended) whose text has a style
              record: "shape SLIDE", then "p LENGTH LEVEL NAMES" per
              paragraph run and "c LENGTH NAMES" per character run. The text
              is the shape's own client text box, or the slide's outline
              text its outline reference names. The record's runs cover the
              text and one character more: the last run of each list is
              shown one shorter (and left out when that makes it empty).
              NAMES are the properties the run's masks mark present, in
              this order: paragraph bullet, bulletchar, bulletfont, bulletsize,
              bulletcolour, margin, indent, align, spacing, before, after,
              tab, fontalign, wrap, tabs, direction; character bold, italic,
              underline, size, font, colour, position."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ppt", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "formats", "powerpoint", "tests"))
from walk_ppt_lists import children, document, inner  # noqa: E402
from pptfiles import CURRENT_USER, persist_offsets, read_streams  # noqa: E402

# Paragraph masks in field order: (bits, name, field size; 0 for tab stops).
PARA = [(0x000F, "bullet", 2), (0x0080, "bulletchar", 2), (0x0010, "bulletfont", 2), (0x0040, "bulletsize", 2),
        (0x0020, "bulletcolour", 4), (0x0800, "align", 2), (0x1000, "spacing", 2), (0x2000, "before", 2),
        (0x4000, "after", 2), (0x0100, "margin", 2), (0x0400, "indent", 2), (0x8000, "tab", 2),
        (0x100000, "tabs", 0), (0x10000, "fontalign", 2), (0xE0000, "wrap", 2), (0x200000, "direction", 2)]
PARA_ORDER = ["bullet", "bulletchar", "bulletfont", "bulletsize", "bulletcolour", "margin", "indent", "align",
              "spacing", "before", "after", "tab", "fontalign", "wrap", "tabs", "direction"]
# Character masks in field order; the style word carries bold, italic and
# underline (and other style bits, not named here).
STYLE_BITS = 0x3EB7
CHAR = [(1 << 16, "font", 2), (1 << 21, None, 2), (1 << 22, None, 2), (1 << 23, None, 2), (1 << 17, "size", 2),
        (1 << 18, "colour", 4), (1 << 19, "position", 2), (1 << 20, None, 4), (1 << 24, None, 2),
        (1 << 25, None, 2), (1 << 26, None, 4)]


def para_runs(data, p, end, total):
    runs, covered = [], 0
    while covered < total and p + 10 <= end:
        count, level, mask = struct.unpack_from("<IHI", data, p)
        p += 10
        names = []
        for bits, name, size in PARA:
            if mask & bits:
                names.append(name)
                if size == 0:
                    stops = struct.unpack_from("<H", data, p)[0]
                    p += 2 + 4 * stops
                else:
                    p += size
        names.sort(key=PARA_ORDER.index)
        runs.append([count, "p %%d %d%s" % (level, "".join(" " + n for n in names))])
        covered += count
    return runs, p


def char_runs(data, p, end, total):
    runs, covered = [], 0
    while covered < total and p + 8 <= end:
        count, mask = struct.unpack_from("<II", data, p)
        p += 8
        names = [n for bit, n in ((1, "bold"), (2, "italic"), (4, "underline")) if mask & bit]
        if mask & STYLE_BITS:
            p += 2
        for bits, name, size in CHAR:
            if mask & bits:
                if name:
                    names.append(name)
                p += size
        order = ["bold", "italic", "underline", "size", "font", "colour", "position"]
        names.sort(key=order.index)
        runs.append([count, "c %%d%s" % "".join(" " + n for n in names)])
        covered += count
    return runs, p


def fitted(runs):
    if runs:
        runs[-1][0] -= 1
        if runs[-1][0] == 0:
            runs.pop()
    return [line % count for count, line in runs]


def style_lines(doc, records):
    """The runs of the last style record among records, for the text
    before it; None without a text or style record."""
    length, style = None, None
    for rec in records:
        if rec[3] == 4000:
            length = rec[4] // 2
        elif rec[3] == 4008:
            length = rec[4]
        elif rec[3] == 4001:
            style = rec
    if style is None or length is None:
        return None
    p, end = style[0] + 8, style[0] + 8 + style[4]
    paras, p = para_runs(doc, p, end, length + 1)
    chars, _ = char_runs(doc, p, end, length + 1)
    return fitted(paras) + fitted(chars)


def outline_texts(doc, top):
    """Per slide persist reference: the outline texts' records, split at
    each text header."""
    out = {}
    for rec in inner(doc, top):
        if rec[3] != 0x0FF0 or rec[2] != 0:
            continue
        ref, texts = None, []
        for child in inner(doc, rec):
            if child[3] == 0x03F3:
                ref = struct.unpack_from("<I", doc, child[0] + 8)[0]
                texts = []
                out[ref] = texts
            elif child[3] == 3999:
                texts.append([])
            elif texts:
                texts[-1].append(child)
    return out


def shape_lines(doc, shape, slide, outline, out):
    box = next((r for r in inner(doc, shape) if r[3] == 0xF00D), None)
    if box is None:
        return
    records = inner(doc, box)
    ref = next((r for r in records if r[3] == 3998), None)
    if ref is not None:
        index = struct.unpack_from("<i", doc, ref[0] + 8)[0]
        records = outline[index] if 0 <= index < len(outline) else []
    lines = style_lines(doc, records)
    if lines is not None:
        out.append("shape %d" % slide)
        out.extend(lines)


def group_lines(doc, group, slide, outline, out):
    for member in inner(doc, group)[1:]:
        if member[3] == 0xF003:
            group_lines(doc, member, slide, outline, out)
        elif member[3] == 0xF004:
            shape_lines(doc, member, slide, outline, out)


def main():
    streams = read_streams(sys.argv[2])
    doc, top = document(streams)
    refs = persist_offsets(doc, streams[CURRENT_USER])
    outlines = outline_texts(doc, top)
    slides = next(r for r in inner(doc, top) if r[3] == 0x0FF0 and r[2] == 0)
    out = []
    for n, entry in enumerate(r for r in inner(doc, slides) if r[3] == 0x03F3):
        ref = struct.unpack_from("<I", doc, entry[0] + 8)[0]
        slide = children(doc, refs[ref], refs[ref] + 8 + struct.unpack_from("<I", doc, refs[ref] + 4)[0])[0]
        drawing = next(r for r in inner(doc, slide) if r[3] == 0x040C)
        officeart = next(r for r in inner(doc, drawing) if r[3] == 0xF002)
        group = next(r for r in inner(doc, officeart) if r[3] == 0xF003)
        group_lines(doc, group, n + 1, outlines.get(ref, []), out)
    print("\n".join(out))


main()
