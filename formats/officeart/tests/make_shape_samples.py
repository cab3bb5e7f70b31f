#!/usr/bin/python3
"""Makes the preset shape samples that LibreOffice draws for review beside
the outline plots of the shape library test.

    make_shape_samples.py             data/shape_samples.fodp and data/shape_samples.txt
    make_shape_samples.py --convert   the same, then LibreOffice makes data/shape_samples.ppt

One slide holds a grid of cells: the twenty sample types of the outline test
at the library's default adjust values, then each type the outline test also
checks with its first adjust value changed (4/5 of the default, the others
kept). Every cell is a square of 7.6 cm with the shape, 3.6 cm wide, in its
middle: the same framing as the 45600-unit view box of the outline plots
around the 21600-unit shape. Each shape is a LibreOffice custom shape named
by its preset type (draw:type) with its adjust values given explicitly
(draw:modifiers, in the 21600 space of the binary format), so that the .ppt
holds exactly the values the outline plots use.

The .ppt is made by:
    soffice --headless -env:UserInstallation=file://PROFILE --convert-to ppt --outdir DIR shape_samples.fodp
with a fresh profile; the records of the result are then checked here: every
sample shape has its type and its adjust values (properties 327 to 336).
LibreOffice keeps a preview of the first slide in the summary information of
the .ppt (most of its size) whatever its thumbnail setting; it is left there.

shape_samples.txt tells the test how to cut the slide's PNG into cells:
    grid COLUMNS ROWS
    NAME COLUMN ROW TYPE ADJUST...
NAME is that of the outline plot (002-roundRect, 002-roundRect-changed); the
adjust values are those written, so that the test can tell when they no
longer are the library's.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")

# Type, LibreOffice's name of the preset type, the library's default adjust
# values (build/test/shape-outlines.txt), whether the outline test changes the
# first one. The set and the marks are those of the outline test.
SAMPLES = [
    (2, "round-rectangle", [3600], True),
    (4, "diamond", [], False),
    (7, "parallelogram", [5400], True),
    (9, "hexagon", [5400, 24942], True),
    (10, "octagon", [6326], True),
    (13, "right-arrow", [10800, 5400], False),
    (16, "cube", [5400], True),
    (22, "can", [5400], True),
    (23, "ring", [5400], True),
    (55, "chevron", [10800], False),
    (58, "star8", [2700], False),
    (61, "rectangular-callout", [6300, 24300], False),
    (65, "paper", [18000], False),
    (74, "heart", [], False),
    (96, "smiley", [17520], False),
    (97, "vertical-scroll", [2700], True),
    (114, "flowchart-document", [], False),
    (132, "flowchart-magnetic-disk", [], False),
    (184, "moon", [10800], True),
    (188, "mso-spt188", [1350, 10800], False),
]

COLUMNS = 6
CELL = 7.6      # cm
SHAPE = 3.6     # cm, placed (CELL - SHAPE) / 2 from the cell's corner


def preset_names():
    names = {}
    for raw in open(os.path.join(HERE, "..", "shapegen", "legacy_shapes.txt")):
        f = raw.split("#", 1)[0].split()
        if len(f) >= 2 and f[0].isdigit():
            names[int(f[0])] = f[1]
    return names


def cells():
    """(name, type, draw type, adjust values) of every cell in grid order."""
    names = preset_names()
    out = []
    for t, kind, adjust, _ in SAMPLES:
        out.append(("%03d-%s" % (t, names[t]), t, kind, adjust))
    for t, kind, adjust, changed in SAMPLES:
        if changed:
            out.append(("%03d-%s-changed" % (t, names[t]), t, kind, [adjust[0] * 4 // 5] + adjust[1:]))
    return out


NS = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
    'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" '
    'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"'
)


def fodp(grid):
    rows = (len(grid) + COLUMNS - 1) // COLUMNS
    shapes = []
    for i, (name, _, kind, adjust) in enumerate(grid):
        x = (i % COLUMNS) * CELL + (CELL - SHAPE) / 2
        y = (i // COLUMNS) * CELL + (CELL - SHAPE) / 2
        modifiers = ' draw:modifiers="%s"' % " ".join(str(v) for v in adjust) if adjust else ""
        shapes.append(
            '   <draw:custom-shape draw:name="%s" draw:style-name="sample" svg:x="%.2fcm" svg:y="%.2fcm" '
            'svg:width="%.2fcm" svg:height="%.2fcm">\n'
            '    <draw:enhanced-geometry draw:type="%s" svg:viewBox="0 0 21600 21600"%s/>\n'
            '   </draw:custom-shape>\n' % (name, x, y, SHAPE, SHAPE, kind, modifiers))
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<office:document %s office:version="1.3" '
        'office:mimetype="application/vnd.oasis.opendocument.presentation">\n'
        ' <office:automatic-styles>\n'
        '  <style:page-layout style:name="grid">\n'
        '   <style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" '
        'fo:margin-right="0cm" fo:page-width="%.2fcm" fo:page-height="%.2fcm"/>\n'
        '  </style:page-layout>\n'
        '  <style:style style:name="sample" style:family="graphic">\n'
        '   <style:graphic-properties draw:fill="solid" draw:fill-color="#dde4f0" draw:stroke="solid" '
        'svg:stroke-color="#000000" svg:stroke-width="0.04cm"/>\n'
        '  </style:style>\n'
        ' </office:automatic-styles>\n'
        # Without office:styles LibreOffice takes none of the master pages.
        ' <office:styles/>\n'
        ' <office:master-styles>\n'
        '  <style:master-page style:name="grid" style:page-layout-name="grid"/>\n'
        ' </office:master-styles>\n'
        ' <office:body>\n'
        '  <office:presentation>\n'
        '   <draw:page draw:name="samples" draw:master-page-name="grid">\n'
        '%s'
        '   </draw:page>\n'
        '  </office:presentation>\n'
        ' </office:body>\n'
        '</office:document>\n' % (NS, COLUMNS * CELL, rows * CELL, "".join(shapes)))


def layout(grid):
    rows = (len(grid) + COLUMNS - 1) // COLUMNS
    lines = ["grid %d %d" % (COLUMNS, rows)]
    lines += [" ".join(str(v) for v in [name, i % COLUMNS, i // COLUMNS, t] + adjust)
              for i, (name, t, _, adjust) in enumerate(grid)]
    return "\n".join(lines) + "\n"


def shape_records(data):
    """(shape type, {adjust index: value}) of every shape record of a
    PowerPoint document stream, in file order."""
    out = []

    def walk(pos, end):
        while pos + 8 <= end:
            word, rtype, length = struct.unpack_from("<HHI", data, pos)
            body, stop = pos + 8, min(pos + 8 + length, end)
            if rtype == 0xF00A:
                out.append([word >> 4, {}])
            elif rtype == 0xF00B and out:
                for i in range(word >> 4):
                    if body + 6 * i + 6 > stop:
                        break
                    pid, value = struct.unpack_from("<HI", data, body + 6 * i)
                    if 327 <= pid & 0x3FFF <= 336:
                        out[-1][1][(pid & 0x3FFF) - 327] = value
            elif word & 0xF == 0xF:
                walk(body, stop)
            pos = body + length

    walk(0, len(data))
    return out


def check_ppt(path, grid):
    import olefile
    ole = olefile.OleFileIO(path)
    data = ole.openstream("PowerPoint Document").read()
    ole.close()
    wanted = {t for _, t, _, _ in grid}
    found = [(t, adj) for t, adj in shape_records(data) if t in wanted]
    expected = [(t, dict(enumerate(adjust))) for _, t, _, adjust in grid]
    if found != expected:
        sys.exit("the .ppt does not hold the samples as written:\n%s\n%s" % (found, expected))


def convert(source, outdir):
    zvtools.convert(source, "ppt", outdir)


def main(argv):
    grid = cells()
    source = os.path.join(DATA, "shape_samples.fodp")
    with open(source, "w") as f:
        f.write(fodp(grid))
    with open(os.path.join(DATA, "shape_samples.txt"), "w") as f:
        f.write(layout(grid))
    if "--convert" in argv:
        convert(source, DATA)
        check_ppt(os.path.join(DATA, "shape_samples.ppt"), grid)


if __name__ == "__main__":
    main(sys.argv[1:])
