#!/usr/bin/python3
"""make_bench_document.py OUT.fodt [--pages N] [--no-notes]: writes a document
of about 200 pages (N pages) for the .doc benchmarks: headings, paragraphs
with character and paragraph formatting, bulleted and numbered lists,
tables, footnotes (left out with --no-notes) and small pictures (PNG made
here). `run` converts it with LibreOffice to big.doc."""
import base64
import struct
import sys
import zlib

WORDS = ("office suite document paragraph heading table footnote picture list style "
         "format reader writer saves opens text run section page column border").split()


def png(width, height, seed):
    rows = b""
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row += bytes(((x * 7 + seed) % 256, (y * 5 + seed) % 256, (x * y + seed) % 256))
        rows += bytes(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def sentence(i, n):
    return " ".join(WORDS[(i * 3 + k * 7) % len(WORDS)] for k in range(n)).capitalize() + "."


def main():
    out = sys.argv[1]
    options = sys.argv[2:]
    # About six sections a page.
    sections = 1200
    if "--pages" in options:
        sections = 6 * int(options[options.index("--pages") + 1])
    notes = "--no-notes" not in options
    parts = []
    add = parts.append
    add('<?xml version="1.0" encoding="UTF-8"?>\n<office:document '
        'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
        'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
        'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
        'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">\n')
    add('<office:automatic-styles>'
        '<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>'
        '<style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic" '
        'fo:color="#1f4e79"/></style:style>'
        '<style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:text-align="justify" '
        'fo:margin-left="0.5cm" fo:margin-bottom="0.2cm"/></style:style>'
        '<style:style style:name="P2" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/>'
        '<style:text-properties fo:font-size="14pt"/></style:style>'
        '<text:list-style style:name="L1"><text:list-level-style-bullet text:level="1" text:bullet-char="•"/>'
        '</text:list-style>'
        '<text:list-style style:name="L2"><text:list-level-style-number text:level="1" style:num-format="1" '
        'style:num-suffix="."/></text:list-style>'
        '</office:automatic-styles>\n<office:body><office:text>\n')
    picture = base64.b64encode(png(48, 32, 3)).decode()
    for i in range(sections):
        level = 1 if i % 12 == 0 else 2
        add('<text:h text:outline-level="%d">Section %d: %s</text:h>\n' % (level, i + 1, sentence(i, 4)))
        for p in range(3):
            note = ""
            if notes and (i + p) % 5 == 0:
                note = ('<text:note text:note-class="footnote"><text:note-body><text:p>Note %d. %s</text:p>'
                        '</text:note-body></text:note>' % (i, sentence(i + p, 6)))
            add('<text:p text:style-name="%s">%s <text:span text:style-name="B">%s</text:span> '
                '<text:span text:style-name="I">%s</text:span>%s %s</text:p>\n'
                % ("P1" if p != 1 else "P2", sentence(i + p, 12), sentence(i, 3), sentence(p, 4), note,
                   sentence(i * 2 + p, 10)))
        if i % 4 == 0:
            add('<text:list text:style-name="%s">' % ("L1" if i % 8 == 0 else "L2"))
            for k in range(3):
                add('<text:list-item><text:p>%s</text:p></text:list-item>' % sentence(i + k, 5))
            add('</text:list>\n')
        if i % 10 == 0:
            add('<table:table table:name="T%d"><table:table-column table:number-columns-repeated="4"/>' % i)
            for r in range(3):
                add('<table:table-row>')
                for c in range(4):
                    add('<table:table-cell office:value-type="string"><text:p>%d.%d %s</text:p>'
                        '</table:table-cell>' % (r, c, WORDS[(i + r + c) % len(WORDS)]))
                add('</table:table-row>')
            add('</table:table>\n')
        if i % 20 == 0:
            add('<text:p><draw:frame draw:name="G%d" text:anchor-type="as-char" svg:width="2cm" svg:height="1.3cm">'
                '<draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame></text:p>\n'
                % (i, picture))
    add('</office:text></office:body></office:document>\n')
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(parts))


main()
