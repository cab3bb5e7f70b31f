"""Linked text boxes and boxes that keep their size, in .doc files
LibreOffice saves, against LibreOffice's PDF of the same files.

usage: linked_box_check.py make WORKDIR: makes WORKDIR/chain.fodt, a page
with a chain of three linked frames of different sizes (the text goes on
from the first to the second in the middle of a paragraph with a first-line
indent, and from the second to the third) and a frame of its own too low
for its three paragraphs; prints its path. linked_box_check.py patch DOC FIT: copies
LibreOffice's .doc of it to FIT and sets there the flag that makes the
lone box grow with its text (LibreOffice writes none); prints 'patched N',
N the boxes changed. linked_box_check.py unlink DOC OUT PROPERTY copies DOC
to OUT with the shapes' property PROPERTY (hex: 80 the text's id and the
box's place in its chain, 8A the next box) made one nobody reads (0x86), so
the chain is known by the other alone; prints 'unlinked N', N the shapes
changed. linked_box_check.py check ZELVANE WORKDIR, after LibreOffice has
converted WORKDIR/chain.doc and WORKDIR/fit.doc into WORKDIR/lo: one line
per line of text either shows (WORKDIR/nonext.doc and WORKDIR/noid.doc,
where there are, against LibreOffice's PDF of chain.doc), by its first word,
'NAME WORD same|differ ours=X,Y libreoffice=X,Y' (the line's left edge and
baseline, points from the page's top-left corner; 'none' where one of them
draws no line beginning with that word); same within 1.5 points.
"""
import os
import re
import shutil
import struct
import subprocess
import sys

import olefile

from line_advances import lo_baselines

# Each word stands once in the page, so a line is known by its first word.
CHAIN = [
    "Alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa "
    "quebec romeo sierra tango uniform victor whiskey xray yankee zulu.",
    "Amber bronze cobalt denim emerald fuchsia garnet hazel indigo jade khaki lemon.",
    "Maroon navy olive pearl quartz ruby sapphire teal umber violet wheat.",
    "Apple banana cherry damson elder fig grape.",
]
LONE = [
    "Ant beetle cricket dragonfly.",
    "Earwig firefly gnat hornet.",
    "Inchworm jumper katydid locust.",
]
# Paragraphs with a first-line indent, a left indent and room above.
INDENTED = [CHAIN[0], CHAIN[2]]
# The frames: name, the next frame's name, left, top, width, height (cm
# from the anchor paragraph), its text.
FRAMES = [
    ("Box1", "Box2", 1, 1, 6, 2, CHAIN),
    ("Box2", "Box3", 9, 1, 8, 1.7, []),
    ("Box3", None, 1, 5, 10, 3, []),
    ("Lone", None, 12, 5, 5, 1.5, LONE),
]


def make(work):
    frames = []
    for i, (name, next_name, x, y, w, h, paragraphs) in enumerate(FRAMES):
        chain = ' draw:chain-next-name="%s"' % next_name if next_name else ""
        text = "".join('<text:p%s>%s</text:p>' % (' text:style-name="P1"' if p in INDENTED else "", p)
                       for p in paragraphs)
        frames.append('<draw:frame draw:style-name="fr1" draw:name="%s" text:anchor-type="paragraph" '
                      'svg:x="%gcm" svg:y="%gcm" svg:width="%gcm" svg:height="%gcm" draw:z-index="%d">'
                      '<draw:text-box%s>%s</draw:text-box></draw:frame>' % (name, x, y, w, h, i, chain, text))
    document = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
        'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
        'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
        'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" '
        'office:mimetype="application/vnd.oasis.opendocument.text">'
        '<office:automatic-styles><style:style style:name="P1" style:family="paragraph">'
        '<style:paragraph-properties fo:text-indent="1cm" fo:margin-left="0.3cm" fo:margin-top="0.2cm"/>'
        '</style:style><style:style style:name="fr1" style:family="graphic" '
        'style:parent-style-name="Frame"><style:graphic-properties fo:border="0.26pt solid #000000" '
        'fo:background-color="#ffffff" fo:padding="0.1cm" style:wrap="none" style:vertical-pos="from-top" '
        'style:vertical-rel="paragraph" style:horizontal-pos="from-left" style:horizontal-rel="paragraph"/>'
        '</style:style></office:automatic-styles><office:body><office:text>'
        '<text:p>Anchor of the frames.%s</text:p></office:text></office:body></office:document>\n'
        % "".join(frames))
    path = os.path.join(work, "chain.fodt")
    with open(path, "w", encoding="utf-8") as out:
        out.write(document)
    print(path)


def shape_properties(data):
    """The property tables of the shapes in a table stream: for each, the
    offset and value of each property by its id."""
    at = 0
    while True:
        at = data.find(b"\x0b\xf0", at + 1)
        if at < 2:
            return
        header = int.from_bytes(data[at - 2:at], "little")
        if header & 0xF != 3:
            continue
        count, length = header >> 4, int.from_bytes(data[at + 2:at + 6], "little")
        props = at + 6
        if 6 * count > length or props + 6 * count > len(data):
            continue
        ids = {}
        for k in range(count):
            pid, value = struct.unpack_from("<HI", data, props + 6 * k)
            ids[pid & 0x3FFF] = (props + 6 * k, value)
        yield ids


def change_shapes(path, out, change):
    """Copies path to out and calls change(data, ids) on the table stream's
    bytes for each shape's properties; returns how many it changed (those
    it returned true for)."""
    shutil.copyfile(path, out)
    ole = olefile.OleFileIO(out, write_mode=True)
    name = "1Table" if ole.exists("1Table") else "0Table"
    data = bytearray(ole.openstream(name).read())
    changed = sum(1 for ids in list(shape_properties(data)) if change(data, ids))
    ole.write_stream(name, bytes(data))
    ole.close()
    return changed


def patch(path, fit):
    """Sets the text properties' Boolean word (property 0xBF) of the box
    holding LONE to say the shape fits itself to its text (its value bit 1
    and the bit that says it is set, 17), in a copy of path. The box is the
    shape whose text id (property 0x80) names the text-box story that holds
    the second box story of the file's table: LibreOffice's .doc of the
    page holds the chain's text first. The property goes in place of the
    shape's text flow (0x88, 0: across, what the property's absence means
    too), so no length changes."""
    def fit_lone(data, ids):
        if ids.get(0x80, (0, 0))[1] != 0x20000 or 0x88 not in ids:
            return False
        struct.pack_into("<HI", data, ids[0x88][0], 0xBF, 0x00020002)
        return True
    print("patched %d" % change_shapes(path, fit, fit_lone))


def unlink(path, out, prop):
    def drop(data, ids):
        if prop not in ids or 0x86 in ids:
            return False
        struct.pack_into("<H", data, ids[prop][0], 0x86)
        return True
    print("unlinked %d" % change_shapes(path, out, drop))


def ours(zelvane, path, out_dir):
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    drawn = {}
    for line in out.splitlines():
        m = re.match(r'text 1 (-?\d+) (-?\d+) "(.*)"$', line)
        if m and m.group(3).strip():
            drawn.setdefault(m.group(3).split()[0], (int(m.group(1)), int(m.group(2))))
    return drawn


def theirs(pdf, work):
    """The left edge and baseline of each line of page 1 by its first word."""
    html = os.path.join(work, os.path.basename(pdf) + ".words.html")
    subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html], check=True)
    text = open(html, encoding="utf-8").read()
    baselines = lo_baselines(pdf, work)[0]
    lines = {}
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                         text):
        left, top, bottom = float(m.group(1)), float(m.group(2)), float(m.group(4))
        # The baseline of the word's box; where boxes side by side put two
        # inside it, the one nearest where its font's ascent ends.
        inside = sorted((y for y in baselines if top <= y <= bottom),
                        key=lambda y: abs(y - top - 0.73 * (bottom - top)))
        if not inside:
            continue
        # Words of one line share a baseline; lines of boxes side by side
        # too, so a line is a run of words each close after the one before.
        key = round(inside[0], 1)
        row = lines.setdefault(key, [])
        if row and left - row[-1][-1][1] < 12:
            row[-1].append((left, float(m.group(3)), m.group(5)))
        else:
            row.append([(left, float(m.group(3)), m.group(5))])
    shown = {}
    for baseline, row in lines.items():
        for words in row:
            shown.setdefault(words[0][2], (round(words[0][0], 1), baseline))
    return shown


def check(zelvane, work):
    for name, shown_by in (("chain.doc", "chain"), ("fit.doc", "fit"), ("nonext.doc", "chain"), ("noid.doc", "chain")):
        pdf = os.path.join(work, "lo", shown_by + ".pdf")
        if not os.path.exists(pdf) or not os.path.exists(os.path.join(work, name)):
            continue
        drawn = ours(zelvane, os.path.join(work, name), os.path.join(work, name + "-pages"))
        shown = theirs(pdf, work)
        for word in sorted(set(drawn) | set(shown), key=lambda w: (shown.get(w, drawn.get(w))[::-1], w)):
            a, b = drawn.get(word), shown.get(word)
            same = a is not None and b is not None and abs(a[0] - b[0]) <= 1.5 and abs(a[1] - b[1]) <= 1.5
            print("%s %s %s ours=%s libreoffice=%s" % (name, word, "same" if same else "differ",
                                                       "%d,%d" % a if a else "none",
                                                       "%.1f,%.1f" % b if b else "none"))


def main():
    verb = sys.argv[1]
    if verb == "make":
        make(os.path.abspath(sys.argv[2]))
    elif verb == "patch":
        patch(sys.argv[2], sys.argv[3])
    elif verb == "unlink":
        unlink(sys.argv[2], sys.argv[3], int(sys.argv[4], 16))
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
