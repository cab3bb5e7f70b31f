#!/usr/bin/python3
"""Writes the built-in glyphs of the PICT reader's symbol font as C++ tables.

    /usr/bin/python3 make_symbol_outlines.py FONT.ttf symbol.txt OUT.cpp

Each character code of the Symbol font (symbol.txt, the platform layer's table
in platform/graphics/symbolfonts: code, Unicode character) that the font has
becomes `symbol_N`: its outline flattened to
byte pairs (x, y) on a 120-unit square whose height is the text size, y down
from 0.85 of the size above the baseline; (254, 254) closes a contour and
(255, 255) ends the glyph. The characters that rotated text draws become
stroke tables on a 12-unit square, each contour a closed stroke.
"""
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

# Rotated text: table name and the codes that use it.
ROTATED = [
    ("SymbolSpace", [32]), ("SymbolParL", [40]), ("SymbolParR", [41]), ("SymbolMultiply", [42]),
    ("SymbolPlus", [43]), ("SymbolMinus", [45]), ("SymbolEqual", [61]), ("SymbolMore", [62, 179]),
    ("SymbolDelta", [68]), ("SymbolFi", [70]), ("SymbolOmega", [87]), ("SymbolAlfa", [97]),
    ("SymbolBeta", [98]), ("SymbolD", [100]), ("SymbolGamma", [103]), ("SymbolLambda", [108]),
    ("SymbolMu", [109]), ("SymbolNu", [110]), ("SymbolPi", [112]), ("SymbolTheta", [113]),
    ("SymbolRo", [114]), ("SymbolSigma", [115]), ("SymbolDzeta", [183]), ("SymbolSemiEqual", [187]),
    ("SymbolSum", [229]), ("SymbolIntegral", [242]),
]


class FlatPen(BasePen):
    """Collects contours as lists of points, curves cut into straight steps."""

    def __init__(self, glyph_set, steps):
        super().__init__(glyph_set)
        self.steps = steps
        self.contours = []
        self.current = None

    def _moveTo(self, p):
        self.current = [p]
        self.contours.append(self.current)

    def _lineTo(self, p):
        self.current.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self._getCurrentPoint()
        for i in range(1, self.steps + 1):
            t = i / self.steps
            a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
            self.current.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))

    def _curveToOne(self, p1, p2, p3):
        p0 = self._getCurrentPoint()
        for i in range(1, self.steps + 1):
            t = i / self.steps
            a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
            self.current.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                 a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))

    def _closePath(self):
        self.current = None

    _endPath = _closePath


def flatten(font, char, square, steps, closed_strokes):
    glyph_set = font.getGlyphSet()
    name = font.getBestCmap()[char]
    pen = FlatPen(glyph_set, steps)
    glyph_set[name].draw(pen)
    em = font["head"].unitsPerEm
    out = []
    for contour in pen.contours:
        points = []
        for x, y in contour:
            q = (min(253, max(0, round(x * square / em))), min(253, max(0, round((0.85 * em - y) * square / em))))
            if not points or points[-1] != q:
                points.append(q)
        if len(points) > 1 and points[0] == points[-1]:
            points.pop()
        if len(points) < (2 if closed_strokes else 3):
            continue
        if closed_strokes:
            points.append(points[0])
        if out:
            out.append((254, 254))
        out.extend(points)
    out.append((255, 255))
    return out


def table(name, pairs):
    values = ",".join("%d,%d" % p for p in pairs)
    lines = []
    while len(values) > 110:
        cut = values.rfind(",", 0, 110) + 1
        lines.append(values[:cut])
        values = values[cut:]
    lines.append(values)
    return "const unsigned char %s[] = {\n    %s};\n" % (name, "\n    ".join(lines))


def main():
    font = TTFont(sys.argv[1])
    cmap = font.getBestCmap()
    encoding = {}
    with open(sys.argv[2]) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                code, unicode = line.split()[:2]
                encoding[int(code, 0)] = int(unicode, 16)
    out = ["// Generated at build time by make_symbol_outlines.py; not to be edited.\n",
           '#include "formats/metafile/pict/PictSymbols.h"\n\nnamespace {\n\n']
    upright = [None] * 256
    for code in range(1, 256):
        if code in (9, 10, 13) or code not in encoding or encoding[code] not in cmap:
            continue
        out.append(table("symbol_%d" % code, flatten(font, encoding[code], 120, 4, False)))
        upright[code] = "symbol_%d" % code
    rotated = [None] * 256
    for name, codes in ROTATED:
        pairs = [(255, 255)] if codes[0] == 32 else flatten(font, encoding[codes[0]], 12, 2, True)
        out.append(table(name, pairs))
        for code in codes:
            rotated[code] = name
    for kind, names in (("kOutlines", upright), ("kStrokes", rotated)):
        out.append("const unsigned char* const %s[256] = {\n" % kind)
        out.append("".join("    %s,\n" % (n or "nullptr") for n in names))
        out.append("};\n\n")
    out.append("} // namespace\n\n")
    out.append("const unsigned char* PictSymbolOutline(unsigned code)\n{\n"
               "    return code < 256 ? kOutlines[code] : nullptr;\n}\n\n")
    out.append("const unsigned char* PictSymbolStrokes(unsigned code)\n{\n"
               "    return code < 256 ? kStrokes[code] : nullptr;\n}\n")
    with open(sys.argv[3], "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
