"""The fill and outline of a .doc's text boxes against LibreOffice's picture of
the same .doc.

usage: text_box_look_check.py make WORKDIR: makes WORKDIR/looks.docx, a page
with three floating text boxes of one line each: "Hotel" as a text box comes
by default (no fill or line asked for: white, with a black line of 0.75
points), "India" filled yellow with a red line of 3 points, "Juliet" with
neither fill nor line; prints its path. text_box_look_check.py patch DOC
turns the line of "Juliet" off in LibreOffice's .doc of it (see patch). text_box_look_check.py check ZELVANE WORKDIR, after
LibreOffice has saved it as WORKDIR/looks.doc and converted that to
WORKDIR/lo/looks.pdf: one line per box,
'WORD same|differ mean=M share=S edge=OURS/THEIRS fill=OURS/THEIRS', the
box's region of doc-render's page (--scale 2) against LibreOffice's page at
the same 144 dots an inch (tools/imgdiff: the mean difference of its worst
channel, of 255, and the share of pixels within 40), and the colours
half-way down the box's left edge and inside it left of the text; same when
both colours match within 48 on every channel and the region's mean is
within 12.
"""
import os
import re
import subprocess
import sys

import docx
import olefile
from docx.oxml import parse_xml
from PIL import Image

from line_advances import lo_baselines

SCALE = 2
# Each box: its word, where it stands (points from the page's margins and the
# anchor's paragraph), its size, the VML attributes of its look.
BOXES = [
    ("Hotel", 20, 40, 160, 50, ''),
    ("India", 240, 40, 160, 50, 'fillcolor="#FFFF00" strokecolor="#FF0000" strokeweight="3pt"'),
    ("Juliet", 20, 140, 160, 50, 'filled="f" stroked="f"'),
]
# The text box's inset across (0.1 inch) and the room kept around the shape
# in the region compared, points.
INSET_X, ROOM = 7.2, 6


def make(work):
    document = docx.Document()
    ns = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
          'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office"')
    anchor = document.add_paragraph("Anchor of the boxes.")
    # The text box's shape type, as Word writes it before its first use.
    anchor._p.append(parse_xml(
        '<w:r %s><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" '
        'path="m,l,21600r21600,l21600,xe"><v:stroke joinstyle="miter"/><v:path gradientshapeok="t" '
        'o:connecttype="rect"/></v:shapetype></w:pict></w:r>' % ns))
    for i, (word, left, top, width, height, look) in enumerate(BOXES):
        anchor._p.append(parse_xml(
            '<w:r %s><w:pict><v:shape id="box%d" type="#_x0000_t202" style="position:absolute;margin-left:%dpt;'
            'margin-top:%dpt;width:%dpt;height:%dpt;z-index:%d" %s><v:textbox><w:txbxContent><w:p><w:r>'
            '<w:t>%s boxed line</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>'
            % (ns, i + 1, left, top, width, height, i + 1, look, word)))
    path = os.path.join(work, "looks.docx")
    document.save(path)
    print(path)


def patch(path):
    """Turns the line of the third box (its text's id, property 0x80, is
    0x30000) off, as LibreOffice's .doc keeps a line the .docx turned off:
    its line-style flags (property 0x1FF) keep the bit that says the flag is
    set and lose the one that draws the line. Prints 'patched N', N the boxes
    changed."""
    ole = olefile.OleFileIO(path, write_mode=True)
    name = "1Table" if ole.exists("1Table") else "0Table"
    data = bytearray(ole.openstream(name).read())
    patched, at = 0, 0
    while True:
        at = data.find(b"\x0b\xf0", at + 1)
        if at < 2:
            break
        header = int.from_bytes(data[at - 2:at], "little")
        if header & 0xF != 3:
            continue
        count, table = header >> 4, at + 6
        entries = {int.from_bytes(data[table + 6 * k:table + 6 * k + 2], "little") & 0x3FFF: table + 6 * k
                   for k in range(count) if table + 6 * k + 6 <= len(data)}
        if 0x80 in entries and 0x1FF in entries and data[entries[0x80] + 2:entries[0x80] + 6] == b"\0\0\3\0":
            value = int.from_bytes(data[entries[0x1FF] + 2:entries[0x1FF] + 6], "little")
            data[entries[0x1FF] + 2:entries[0x1FF] + 6] = ((value & ~0x8) | 0x80000).to_bytes(4, "little")
            patched += 1
    ole.write_stream(name, bytes(data))
    ole.close()
    print("patched %d" % patched)


def lo_places(pdf, work):
    """{word: (left, baseline)} of page 1 of LibreOffice's PDF, points."""
    html = os.path.join(work, "looks.words.html")
    subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html], check=True)
    baselines = lo_baselines(pdf, work)[0]
    found = {}
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>',
                         open(html, encoding="utf-8").read()):
        inside = [y for y in baselines if float(m.group(2)) <= y <= float(m.group(3))]
        if inside:
            found.setdefault(m.group(4), (float(m.group(1)), inside[0], float(m.group(2))))
    return found


def hotel_corner(page, x, baseline):
    """The top-left corner of the first box in LibreOffice's page (pixels):
    the first dark pixel left of its text's start on a row just above the
    baseline, and up from there inside the box."""
    row, column = int((baseline - 3) * SCALE), int(x * SCALE)
    left = next((c for c in range(column - 1, max(column - 40 * SCALE, 0), -1) if max(page.getpixel((c, row))) < 128),
                None)
    if left is None:
        return None
    top = next((r for r in range(row, max(row - 40 * SCALE, 0), -1) if max(page.getpixel((left + 3, r))) < 128),
               None)
    return None if top is None else (left, top)


def check(zelvane, work):
    doc, pdf = os.path.join(work, "looks.doc"), os.path.join(work, "lo", "looks.pdf")
    pages = os.path.join(work, "looks-pages")
    subprocess.run([zelvane, "doc-render", doc, pages, "--scale", str(SCALE)], capture_output=True, check=True)
    ours_path = os.path.join(pages, "page-1.png")
    stem = os.path.join(work, "looks-lo")
    subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-r", str(72 * SCALE), "-png", "-singlefile", pdf, stem],
                   check=True)
    theirs_path = stem + ".png"
    ours, theirs = Image.open(ours_path).convert("RGB"), Image.open(theirs_path).convert("RGB")
    if ours.size != theirs.size:
        theirs = theirs.resize(ours.size)
        theirs.save(theirs_path)
    places = lo_places(pdf, work)
    corner = hotel_corner(theirs, places["Hotel"][0], places["Hotel"][1]) if "Hotel" in places else None
    if corner is None:
        print("Hotel differ none")
        return
    imgdiff = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "imgdiff")
    first = BOXES[0]
    for word, left, top, width, height, look in BOXES:
        # Each box where LibreOffice's first box stands, moved as far as the
        # boxes' places differ.
        box_left = corner[0] + (left - first[1]) * SCALE
        box_top = corner[1] + (top - first[2]) * SCALE
        crop = [box_left - ROOM * SCALE, box_top - ROOM * SCALE, box_left + (width + ROOM) * SCALE,
                box_top + (height + ROOM) * SCALE]
        out = subprocess.run([sys.executable, imgdiff, ours_path, theirs_path, "--within", "40", "--share", "0",
                              "--crop", ",".join("%d" % v for v in crop)], capture_output=True, text=True).stdout
        found = re.search(r"r ([\d.]+) g ([\d.]+) b ([\d.]+); within 40: ([\d.]+) %", out)
        mean = max(float(v) for v in found.groups()[:3]) if found else 255.0
        share = found.group(4) if found else "none"
        edge_at = (int(box_left), int(box_top + height * SCALE / 2))
        fill_at = (int(box_left + INSET_X * SCALE / 2), int(box_top + height * SCALE / 2))
        a, b = ours.getpixel(edge_at), theirs.getpixel(edge_at)
        c, d = ours.getpixel(fill_at), theirs.getpixel(fill_at)
        close = all(abs(p - q) <= 48 for p, q in zip(a + c, b + d))
        print("%s %s mean=%.1f share=%s edge=#%02x%02x%02x/#%02x%02x%02x fill=#%02x%02x%02x/#%02x%02x%02x"
              % ((word, "same" if close and mean <= 12 else "differ", mean, share) + a + b + c + d))


def main():
    if sys.argv[1] == "make":
        make(os.path.abspath(sys.argv[2]))
    elif sys.argv[1] == "patch":
        patch(sys.argv[2])
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
