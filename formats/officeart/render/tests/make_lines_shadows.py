#!/usr/bin/python3
"""Makes data/lines_shadows.fodp, a slide of four rectangles with 6 pt borders
and of rectangles with offset shadows (unrotated and turned by 30 degrees),
and with --convert has LibreOffice turn it into data/lines_shadows.ppt and
gives the four bordered rectangles the compound line styles 1 to 4:

    make_lines_shadows.py --convert

ODF has no compound lines, so after the conversion the line style (property
0x01CD) is written into the .ppt by set_line_styles() with olefile. The four
rectangles are the shapes whose option table holds a line width (0x01CB) of
6 pt; each table also holds the line join (0x01D6) and the line end cap
(0x01D7, written with its default value, flat). The end cap entry gives way:
the join moves into its place and the line style takes the join's, so the
table stays sorted and keeps its size, and so does the stream, which is
rewritten in place.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
from make_officeart_fixtures import one_slide_fodp, write_slide_fixture  # noqa: E402


# Bordered rectangles: x, y in cm; all 6 cm x 3.5 cm.
BORDERED = [(1.5, 1.5), (8.5, 1.5), (15.5, 1.5), (22.5, 1.5)]
# Shadowed rectangles: x, y, rotation in degrees, shadow dx, dy in cm, colour, opacity.
SHADOWED = [
    (1.5, 8.0, 0, 0.4, 0.3, "#404040", "100%"),
    (9.5, 8.0, 0, -0.3, 0.5, "#2050a0", "60%"),
    (17.5, 8.0, 0, 0.6, -0.2, "#808080", "100%"),
    (3.0, 14.0, 30, 0.4, 0.3, "#404040", "100%"),
    (12.5, 14.0, 30, -0.5, 0.4, "#a02020", "100%"),
]
FILLS = ["#ffd070", "#70c0ff", "#90e090", "#ffa0c0", "#d0a0ff"]
LINE_STYLES = [1, 2, 3, 4]


def fodp():
    auto = ('<style:style style:name="border" style:family="graphic"><style:graphic-properties draw:stroke="solid" '
            'svg:stroke-width="6pt" svg:stroke-color="#203060" draw:stroke-linejoin="miter" draw:fill="solid" '
            'draw:fill-color="#ffffff"/></style:style>')
    for i, (_, _, _, dx, dy, colour, opacity) in enumerate(SHADOWED):
        auto += (f'<style:style style:name="shadow{i}" style:family="graphic"><style:graphic-properties '
                 f'draw:stroke="none" draw:fill="solid" draw:fill-color="{FILLS[i]}" draw:shadow="visible" '
                 f'draw:shadow-offset-x="{dx}cm" draw:shadow-offset-y="{dy}cm" draw:shadow-color="{colour}" '
                 f'draw:shadow-opacity="{opacity}"/></style:style>')
    shapes = "".join(f'<draw:rect draw:style-name="border" svg:x="{x}cm" svg:y="{y}cm" svg:width="5cm" '
                     'svg:height="3.5cm"/>' for x, y in BORDERED)
    for i, (x, y, angle, *_rest) in enumerate(SHADOWED):
        if angle:
            place = (f'draw:transform="rotate({math.radians(angle):.10f}) translate({x}cm {y}cm)"')
        else:
            place = f'svg:x="{x}cm" svg:y="{y}cm"'
        shapes += f'<draw:rect draw:style-name="shadow{i}" {place} svg:width="5cm" svg:height="3.5cm"/>'
    return one_slide_fodp(auto, shapes)


SIX_POINTS_EMU = 76200


def option_tables(data, start, end, found):
    """Lists (offset, count) of every option table (0xF00B) in data[start:end]."""
    while start + 8 <= end:
        ver_inst, kind, length = struct.unpack_from("<HHI", data, start)
        if start + 8 + length > end:
            raise ValueError("record at %d runs past its container" % start)
        if kind == 0xF00B:
            found.append((start + 8, ver_inst >> 4))
        elif ver_inst & 0xF == 0xF:
            option_tables(data, start + 8, start + 8 + length, found)
        start += 8 + length
    return found


def set_line_styles(path):
    import olefile
    with olefile.OleFileIO(path, write_mode=True) as ole:
        data = bytearray(ole.openstream("PowerPoint Document").read())
        size = len(data)
        styles = iter(LINE_STYLES)
        for body, count in option_tables(data, 0, len(data), []):
            entries = [list(struct.unpack_from("<HI", data, body + 6 * k)) for k in range(count)]
            ids = [e[0] & 0x3FFF for e in entries]
            if 0x01CB not in ids or abs(entries[ids.index(0x01CB)][1] - SIX_POINTS_EMU) > 300:
                continue
            join, cap = ids.index(0x01D6), ids.index(0x01D7)
            if cap != join + 1 or entries[cap][1] != 2:
                raise ValueError("option table at %d: join and end cap not side by side" % body)
            entries[cap] = [entries[join][0], entries[join][1]]
            entries[join] = [0x01CD, next(styles)]
            for k, (pid, value) in enumerate(entries):
                struct.pack_into("<HI", data, body + 6 * k, pid, value)
        if next(styles, None) is not None:
            raise ValueError("fewer than four bordered rectangles")
        assert len(data) == size
        ole.write_stream("PowerPoint Document", bytes(data))


def main():
    write_slide_fixture(os.path.join(HERE, "data"), "lines_shadows", fodp(), set_line_styles)


if __name__ == "__main__":
    main()
