"""Text flowing round floating pictures and text boxes, against LibreOffice.

usage: wrap_check.py make WORKDIR writes WORKDIR/wrap.fodt,
WORKDIR/narrow.fodt, WORKDIR/fixed.fodt and WORKDIR/cell.fodt and prints
their paths: a Letter page with margins of 1 inch, paragraphs of words found once
each (a letter, then a number), and beside them, each anchored in its
paragraph:
  - a picture of 1.5 by 1 inch at the left margin, the text beside it
    (square: LibreOffice's parallel wrap);
  - a text box of 2 by 1 inch at the right margin, 0.2 inch below its
    paragraph's top, the text beside it;
  - a picture of 2 by 0.8 inch in the middle with no text beside it (above
    and below only);
  - a picture of 1.5 by 1 inch in the middle with text on both sides;
narrow.fodt the same with that picture 0.15 inch from the left margin
(beyond its distance), a room too narrow for a word of its paragraph, one
0.3 inch from it, where each of its lines begins with a word, then two in
the middle whose text goes on one side only: on the left of one (left) and
on the larger side of the other (largest, its right). fixed.fodt: shapes
placed from the page's top that reach the lines of paragraphs before their
anchors, one of them in the header (see write_fixed); cell.fodt: a table
cell's text beside a picture anchored in it (see write_cell).
LibreOffice saves them as .docx and .doc files (the test does that).

wrap_check.py check ZELVANE WORKDIR NAME... prints, for each
WORKDIR/NAME (a .docx or .doc), one line per line of text LibreOffice's PDF
of it (WORKDIR/lo/STEM.pdf) shows, and per piece of a line split round a
picture: 'NAME PAGE WORD same|differ ours=X,Y libreoffice=X,Y' (the line's
first word, its left edge and baseline in points from the page's top-left
corner; ours 'none' where doc-render --text draws no piece beginning with
that word there, 'same' within 2 points), then 'NAME PAGE WORD extra
ours=X,Y' for each piece doc-render draws that begins with a word no line
of LibreOffice's begins with.
"""
import base64
import os
import re
import struct
import subprocess
import sys
import zlib

from line_advances import lo_baselines


def png(width, height, colour):
    rows = b"".join(b"\0" + bytes(colour) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def words(letter, count):
    return " ".join("%s%d" % (letter, i) for i in range(1, count + 1))


def make(work):
    write(work, "wrap.fodt", 3.5)
    write(work, "narrow.fodt", 1.275, 1.425, True)
    write_fixed(work, "fixed.fodt")
    write_cell(work, "cell.fodt")


def write_cell(work, name):
    """A table of three columns: in the first a picture of 1 by 0.8 inch
    at its paragraph's top left, the text of the cell beside it and below;
    the second empty; the third text alone. Below the table a paragraph of
    the page's text."""
    office = "urn:oasis:names:tc:opendocument:xmlns:"
    picture = base64.b64encode(png(30, 20, (30, 200, 30))).decode("ascii")
    graphic = ('<style:style style:name="sq" style:family="graphic"><style:graphic-properties '
               'style:wrap="parallel" style:number-wrapped-paragraphs="no-limit" fo:margin-left="0.1in" '
               'fo:margin-right="0.1in" fo:margin-top="0in" fo:margin-bottom="0in" style:vertical-pos="from-top" '
               'style:vertical-rel="paragraph" style:horizontal-pos="from-left" style:horizontal-rel="paragraph" '
               'fo:border="none"/></style:style>')
    image = ('<draw:frame draw:style-name="sq" draw:name="Cell" text:anchor-type="paragraph" svg:x="0in" '
             'svg:y="0in" svg:width="1in" svg:height="0.8in" draw:z-index="0"><draw:image>'
             '<office:binary-data>%s</office:binary-data></draw:image></draw:frame>' % picture)
    body = ('<text:p text:style-name="P">%s</text:p>' % words("a", 12) +
            '<table:table table:name="T" table:style-name="T"><table:table-column table:style-name="W"/>'
            '<table:table-column table:style-name="N"/><table:table-column table:style-name="W"/><table:table-row>'
            '<table:table-cell><text:p text:style-name="P">%s%s</text:p></table:table-cell>'
            '<table:table-cell><text:p text:style-name="P"/></table:table-cell>'
            '<table:table-cell><text:p text:style-name="P">%s</text:p></table:table-cell></table:table-row>'
            '</table:table>' % (image, words("c", 40), words("d", 20)) +
            '<text:p text:style-name="P">%s</text:p>' % words("f", 30))
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>'
                '<office:document xmlns:office="%soffice:1.0" xmlns:style="%sstyle:1.0" xmlns:text="%stext:1.0" '
                'xmlns:draw="%sdrawing:1.0" xmlns:fo="%sxsl-fo-compatible:1.0" xmlns:svg="%ssvg-compatible:1.0" '
                'xmlns:table="%stable:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3" '
                'office:mimetype="application/vnd.oasis.opendocument.text">'
                '<office:styles><style:style style:name="P" style:family="paragraph"><style:paragraph-properties '
                'fo:margin-top="0in" fo:margin-bottom="0.1in" fo:line-height="100%%"/><style:text-properties '
                'style:font-name="Liberation Serif" fo:font-family="\'Liberation Serif\'" fo:font-size="12pt"/>'
                '</style:style></office:styles><office:automatic-styles>%s'
                '<style:style style:name="T" style:family="table"><style:table-properties style:width="6.5in" '
                'table:align="left"/></style:style>'
                '<style:style style:name="W" style:family="table-column"><style:table-column-properties '
                'style:column-width="2.75in"/></style:style>'
                '<style:style style:name="N" style:family="table-column"><style:table-column-properties '
                'style:column-width="1in"/></style:style>'
                '<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="8.5in" '
                'fo:page-height="11in" fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" '
                'fo:margin-right="1in"/></style:page-layout></office:automatic-styles>'
                '<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/>'
                '</office:master-styles><office:body><office:text>%s</office:text></office:body></office:document>'
                % ((office,) * 7 + (graphic, body)))
    print(path)


def write_fixed(work, name):
    """Shapes placed on the page that reach lines laid out before their
    anchors: a picture of 1.5 by 1.2 inch 1.3 inch below the page's top at
    the left margin, anchored in the third paragraph (the first two and the
    third's first lines go beside it); a text box at the page's foot, right
    of the middle, anchored in the first paragraph of page 2's text; and in
    the header a logo of 2 by 1.4 inch at the right margin, 0.4 inch below
    the page's top, that reaches into the text of every page."""
    office = "urn:oasis:names:tc:opendocument:xmlns:"
    picture = base64.b64encode(png(30, 20, (30, 30, 200))).decode("ascii")

    def graphic(name, rel):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties '
                'style:wrap="parallel" style:number-wrapped-paragraphs="no-limit" fo:margin-left="0.125in" '
                'fo:margin-right="0.125in" fo:margin-top="0in" fo:margin-bottom="0in" style:vertical-pos="from-top" '
                'style:vertical-rel="%s" style:horizontal-pos="from-left" style:horizontal-rel="page" '
                'fo:border="none"/></style:style>' % (name, rel))

    def image(style, name, x, y, width, height):
        return ('<draw:frame draw:style-name="%s" draw:name="%s" text:anchor-type="paragraph" svg:x="%sin" '
                'svg:y="%sin" svg:width="%sin" svg:height="%sin" draw:z-index="0"><draw:image>'
                '<office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
                % (style, name, x, y, width, height, picture))

    body = ('<text:p text:style-name="P">%s</text:p>' % words("a", 40) +
            '<text:p text:style-name="P">%s</text:p>' % words("b", 30) +
            '<text:p text:style-name="P">%s%s</text:p>' % (image("page", "Later", 1, 1.3, 1.5, 1.2), words("c", 60)) +
            "".join('<text:p text:style-name="P">%s</text:p>' % words(letter, 50) for letter in "defghijk") +
            '<text:p text:style-name="P">%s%s</text:p>' % (image("page", "Foot", 4.5, 8.6, 2, 1.2), words("m", 40)) +
            '<text:p text:style-name="P">%s</text:p>' % words("n", 60))
    header = '<text:p text:style-name="P">%sy1 y2</text:p>' % image("page", "Logo", 5.5, 0.4, 2, 1.4)
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>'
                '<office:document xmlns:office="%soffice:1.0" xmlns:style="%sstyle:1.0" xmlns:text="%stext:1.0" '
                'xmlns:draw="%sdrawing:1.0" xmlns:fo="%sxsl-fo-compatible:1.0" xmlns:svg="%ssvg-compatible:1.0" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3" '
                'office:mimetype="application/vnd.oasis.opendocument.text">'
                '<office:styles><style:style style:name="P" style:family="paragraph"><style:paragraph-properties '
                'fo:margin-top="0in" fo:margin-bottom="0.1in" fo:line-height="100%%"/><style:text-properties '
                'style:font-name="Liberation Serif" fo:font-family="\'Liberation Serif\'" fo:font-size="12pt"/>'
                '</style:style></office:styles>'
                '<office:automatic-styles>%s'
                '<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="8.5in" '
                'fo:page-height="11in" fo:margin-top="0.5in" fo:margin-bottom="1in" fo:margin-left="1in" '
                'fo:margin-right="1in"/><style:header-style><style:header-footer-properties fo:min-height="0in" '
                'fo:margin-bottom="0.25in"/></style:header-style></style:page-layout></office:automatic-styles>'
                '<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">'
                '<style:header>%s</style:header></style:master-page>'
                '</office:master-styles><office:body><office:text>%s</office:text></office:body></office:document>'
                % ((office,) * 6 + (graphic("page", "page"), header, body)))
    print(path)


def write(work, name, middle, then=None, sides=False):
    office = "urn:oasis:names:tc:opendocument:xmlns:"
    picture = base64.b64encode(png(30, 20, (200, 30, 30))).decode("ascii")

    def graphic(name, wrap):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties '
                'style:wrap="%s" style:number-wrapped-paragraphs="no-limit" fo:margin-left="0.125in" '
                'fo:margin-right="0.125in" fo:margin-top="0in" fo:margin-bottom="0in" style:vertical-pos="from-top" '
                'style:vertical-rel="paragraph" style:horizontal-pos="from-left" style:horizontal-rel="page"%s/>'
                '</style:style>' % (name, wrap, ' fo:background-color="#ffff00" draw:fill="solid" '
                                    'draw:fill-color="#ffff00" fo:border="none" fo:padding="0.05in"'
                                    if name == "box" else ' fo:border="none"'))

    def image(style, name, x, y, width, height):
        return ('<draw:frame draw:style-name="%s" draw:name="%s" text:anchor-type="paragraph" svg:x="%sin" '
                'svg:y="%sin" svg:width="%sin" svg:height="%sin" draw:z-index="0"><draw:image>'
                '<office:binary-data>%s</office:binary-data></draw:image></draw:frame>'
                % (style, name, x, y, width, height, picture))

    body = ('<text:p text:style-name="P">%s</text:p>' % words("a", 12) +
            '<text:p text:style-name="P">%s%s</text:p>' % (image("square", "Left", 1, 0, 1.5, 1), words("b", 60)) +
            '<text:p text:style-name="P"><draw:frame draw:style-name="box" draw:name="Box" '
            'text:anchor-type="paragraph" svg:x="5.5in" svg:y="0.2in" svg:width="2in" svg:height="1in" '
            'draw:z-index="1"><draw:text-box><text:p text:style-name="P">z1 z2 z3</text:p></draw:text-box>'
            '</draw:frame>%s</text:p>' % words("c", 60) +
            '<text:p text:style-name="P">%s%s</text:p>' % (image("above", "Middle", 3, 0, 2, 0.8), words("d", 30)) +
            '<text:p text:style-name="P">%s%s</text:p>' % (image("square", "Both", middle, 0, 1.5, 1), words("e", 60)) +
            ('<text:p text:style-name="P">%s%s</text:p>' % (image("square", "Then", then, 0.3, 1.5, 1), words("g", 60))
             if then else '') +
            ('<text:p text:style-name="P">%s%s</text:p>' % (image("left", "Left side", 4.1, 0, 1.5, 1), words("h", 50)) +
             '<text:p text:style-name="P">%s%s</text:p>' % (image("largest", "Largest", 3, 0, 1.5, 1), words("i", 50))
             if sides else '') +
            '<text:p text:style-name="P">%s</text:p>' % words("f", 12))
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>'
                '<office:document xmlns:office="%soffice:1.0" xmlns:style="%sstyle:1.0" xmlns:text="%stext:1.0" '
                'xmlns:draw="%sdrawing:1.0" xmlns:fo="%sxsl-fo-compatible:1.0" xmlns:svg="%ssvg-compatible:1.0" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3" '
                'office:mimetype="application/vnd.oasis.opendocument.text">'
                '<office:styles><style:style style:name="P" style:family="paragraph"><style:paragraph-properties '
                'fo:margin-top="0in" fo:margin-bottom="0.1in" fo:line-height="100%%"/><style:text-properties '
                'style:font-name="Liberation Serif" fo:font-family="\'Liberation Serif\'" fo:font-size="12pt"/>'
                '</style:style></office:styles>'
                '<office:automatic-styles>%s%s%s'
                '<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="8.5in" '
                'fo:page-height="11in" fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" '
                'fo:margin-right="1in"/></style:page-layout></office:automatic-styles>'
                '<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/>'
                '</office:master-styles><office:body><office:text>%s</office:text></office:body></office:document>'
                % ((office,) * 6 + (graphic("square", "parallel") + graphic("left", "left") +
                                    graphic("largest", "dynamic"), graphic("above", "none"), graphic("box", "parallel"),
                                    body)))
    print(path)


def ours(zelvane, path, out_dir):
    """Each piece doc-render --text draws: (page, first word, left, baseline)."""
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    pieces = []
    for line in out.splitlines():
        m = re.match(r'text (\d+) (-?\d+) (-?\d+) "(.*)"$', line)
        if m and m.group(4).strip():
            pieces.append((int(m.group(1)), m.group(4).split()[0], int(m.group(2)), int(m.group(3))))
    return pieces


def theirs(pdf, work):
    """The first word of each line LibreOffice shows, and of each piece of a
    line split by a gap wider than 20 points: (page, word, left, baseline)."""
    html = os.path.join(work, os.path.basename(pdf) + ".wrap.html")
    subprocess.run(["pdftotext", "-bbox", pdf, html], check=True)
    pages = open(html, encoding="utf-8").read().split("<page")[1:]
    baselines = lo_baselines(pdf, work)
    starts = []
    for number, (page, lines) in enumerate(zip(pages, baselines), start=1):
        placed = {}
        for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                             page):
            left, top, right, bottom = (float(m.group(k)) for k in range(1, 5))
            inside = [y for y in lines if top <= y <= bottom]
            if inside:
                placed.setdefault(round(inside[0], 1), []).append((left, right, m.group(5)))
        for y, row in sorted(placed.items()):
            row.sort()
            end = None
            for left, right, word in row:
                if end is None or left - end > 20:
                    starts.append((number, word, round(left, 1), y))
                end = right
    return starts


def check(zelvane, work, names):
    for name in names:
        stem = os.path.splitext(name)[0]
        drawn = ours(zelvane, os.path.join(work, name), os.path.join(work, name + "-pages"))
        shown = theirs(os.path.join(work, "lo", stem + ".pdf"), work)
        mine = {(page, word): (x, y) for page, word, x, y in drawn}
        for page, word, x, y in shown:
            a = mine.get((page, word))
            same = a is not None and abs(a[0] - x) <= 2 and abs(a[1] - y) <= 2
            print("%s %d %s %s ours=%s libreoffice=%.1f,%.1f" % (name, page, word, "same" if same else "differ",
                                                                "%d,%d" % a if a else "none", x, y))
        known = {(page, word) for page, word, x, y in shown}
        for page, word, x, y in drawn:
            if (page, word) not in known:
                print("%s %d %s extra ours=%d,%d" % (name, page, word, x, y))


def main():
    verb = sys.argv[1]
    if verb == "make":
        make(sys.argv[2])
    elif verb == "check":
        check(sys.argv[2], sys.argv[3], sys.argv[4:])
    else:
        sys.exit("unknown verb " + verb)


if __name__ == "__main__":
    main()
