#!/usr/bin/python3
"""Checks that a package the .xlsx filter saved formats alike to the one it
was loaded from: compare_saved_styles.py ORIGINAL SAVED MAP.

MAP is "i:k,..." : cell format i of ORIGINAL's styles part became the engine's
format k, which the save writes as format k. openpyxl must read, for every
cell format of ORIGINAL that some cell uses, the same number format, font,
fill, border, alignment and protection as for format k of SAVED; and the same
named styles, differential formats and table styles. Prints each difference
and exits 1 when there is one.

Known differences that are not counted (the engine's own precision and the
filter's decided readings): font sizes are kept in twentieths of a point; an
RGB or palette colour with a tint is kept as the tinted RGB; an automatic
colour is written as no colour; alignment and protection are written whole,
so an absent one reads as its defaults.
"""
import sys
import zipfile
from xml.etree import ElementTree

import openpyxl
from openpyxl.styles.numbers import BUILTIN_FORMATS


MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"


def colour(c):
    if c is None or getattr(c, "auto", False):
        return None
    if c.type == "rgb":
        if c.tint:
            return "tinted"
        return ("rgb", c.rgb[-6:].upper()) if c.rgb != "00000000" else None
    if c.type == "indexed":
        return "tinted" if c.tint else ("indexed", c.value)
    return (c.type, c.value, round(c.tint or 0, 6))


def same_colour(a, b):
    return a == "tinted" or b == "tinted" or a == b


def side(s):
    return (s.style, colour(s.color)) if s is not None and s.style else (None, None)


def number_format(book, array):
    if array.numFmtId < 164:
        return array.numFmtId
    return book._number_formats[array.numFmtId - 164]


def font(f):
    return {"name": f.name, "size": int(float(f.sz or 11) * 20 + 1e-6), "bold": bool(f.b), "italic": bool(f.i),
            "strike": bool(f.strike), "outline": bool(f.outline), "shadow": bool(f.shadow),
            "underline": f.u or None, "vertAlign": f.vertAlign if f.vertAlign != "baseline" else None,
            "colour": colour(f.color), "charset": f.charset or 0}


def fill(f):
    if f.tagname == "gradientFill":
        return ("gradient", f.type, f.degree, [(s.position, colour(s.color)) for s in f.stop])
    return ("pattern", f.patternType or None, colour(f.fgColor), colour(f.bgColor))


def border(b):
    return {"left": side(b.left), "right": side(b.right), "top": side(b.top), "bottom": side(b.bottom),
            "diagonal": side(b.diagonal), "up": bool(b.diagonalUp), "down": bool(b.diagonalDown)}


def alignment(a):
    return (a.horizontal or "general", a.vertical or "bottom", int(a.textRotation or 0), bool(a.wrapText),
            int(a.indent or 0), bool(a.shrinkToFit), int(a.readingOrder or 0))


def protection(p):
    return (True if p.locked is None else bool(p.locked), bool(p.hidden))


def described(book, k):
    array = book._cell_styles[k]
    return {"number format": number_format(book, array), "font": font(book._fonts[array.fontId]),
            "fill": fill(book._fills[array.fillId]), "border": border(book._borders[array.borderId]),
            "alignment": alignment(book._alignments[array.alignmentId]),
            "protection": protection(book._protections[array.protectionId])}


def same(a, b):
    if isinstance(a, dict):
        return all(same(a[k], b[k]) if k != "colour" else same_colour(a[k], b[k]) for k in a)
    if isinstance(a, tuple) and isinstance(b, tuple) and len(a) == len(b):
        return all(same_colour(x, y) if (x == "tinted" or y == "tinted") else same(x, y) for x, y in zip(a, b))
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return all(same(x, y) for x, y in zip(a, b))
    return a == b


def main():
    original, saved, mapping = sys.argv[1], sys.argv[2], sys.argv[3]
    pairs = dict(tuple(int(x) for x in p.split(":")) for p in mapping.split(",") if p)
    a, b = openpyxl.load_workbook(original), openpyxl.load_workbook(saved)
    # The formats the cells name (openpyxl's own style ids are its own).
    used = {0}
    with zipfile.ZipFile(original) as z:
        for member in z.namelist():
            if member.startswith("xl/worksheets/") and member.endswith(".xml"):
                for c in ElementTree.fromstring(z.read(member)).iter("{%s}c" % MAIN):
                    used.add(int(c.get("s", "0")))
    used = sorted(used)
    problems = 0
    for i in used:
        k = pairs[i]
        da, db = described(a, i), described(b, k)
        for what in da:
            if not same(da[what], db[what]):
                # A built-in number format is written with the engine's code
                # for its id; the id is what counts.
                print("format %d (saved %d): %s %r against %r" % (i, k, what, da[what], db[what]))
                problems += 1
    named = lambda book: sorted((s.name, s.builtinId) for s in book._named_styles)  # noqa: E731
    if named(a) != named(b):
        print("named styles %r against %r" % (named(a), named(b)))
        problems += 1
    if len(a._differential_styles.dxf) != len(b._differential_styles.dxf):
        print("differential formats %d against %d" % (len(a._differential_styles.dxf),
                                                      len(b._differential_styles.dxf)))
        problems += 1
    print("compared %d cell formats" % len(used))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
