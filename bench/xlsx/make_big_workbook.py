#!/usr/bin/python3
"""Writes the .xlsx benchmark workbook with openpyxl: 5 sheets of 20,000 rows
x 10 columns, 1,000,000 cells: 7 columns of numbers (integers and decimals),
2 of short texts (20 %, 5,000 distinct) and 1 of formulas over the row's
numbers (10 %).

openpyxl writes texts inline and formulas without a cached value; an office
suite writes shared strings and cached values. The package openpyxl saved is
therefore rewritten once: every inline text becomes a shared-string cell of a
new xl/sharedStrings.xml (with its content type and relationship), and every
formula gets the value it computes.

usage: make_big_workbook.py OUT.xlsx"""
import io
import random
import re
import sys
import zipfile
from xml.sax.saxutils import escape

import openpyxl

SHEETS = 5
ROWS = 20000
WORDS = ["alpha", "beta", "gamma", "delta", "omega", "north", "south", "east", "west", "item"]
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
SST_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"
SST_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings"


def build(path):
    rng = random.Random(200)
    book = openpyxl.Workbook()
    book.remove(book.active)
    texts = ["%s %d" % (WORDS[i % len(WORDS)], i) for i in range(5000)]
    values = []
    for s in range(SHEETS):
        sheet = book.create_sheet("Sheet%d" % (s + 1))
        computed = []
        for r in range(1, ROWS + 1):
            row = []
            for c in range(7):
                if c % 2:
                    row.append(round(rng.uniform(-1e6, 1e6), rng.randint(0, 6)))
                else:
                    row.append(rng.randint(0, 100000))
            row.append(texts[rng.randrange(len(texts))])
            row.append(texts[rng.randrange(len(texts))])
            row.append("=A%d+B%d*C%d" % (r, r, r))
            computed.append(row[0] + row[1] * row[2])
            sheet.append(row)
        values.append(computed)
    book.save(path)
    return values


def rewrite(path, values):
    strings = {}
    uses = [0]

    def shared(match):
        uses[0] += 1
        text = match.group(1)
        index = strings.setdefault(text, len(strings))
        return 't="s"><v>%d</v>' % index

    def cached(sheet):
        def value(match):
            return "<f>%s</f><v>%r</v>" % (match.group(1), values[sheet][int(match.group(2)) - 1])
        return value

    with zipfile.ZipFile(path) as z:
        members = [(info, z.read(info.filename)) for info in z.infolist()]
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            name = info.filename
            m = re.match(r"xl/worksheets/sheet(\d+)\.xml$", name)
            if m:
                text = data.decode("utf-8")
                text = re.sub(r't="inlineStr"><is><t>([^<]*)</t></is>', shared, text)
                text = re.sub(r"<f>(A(\d+)\+B\d+\*C\d+)</f><v></v>", cached(int(m.group(1)) - 1), text)
                data = text.encode("utf-8")
            elif name == "[Content_Types].xml":
                data = data.replace(b"</Types>", ('<Override PartName="/xl/sharedStrings.xml" ContentType="%s"/>'
                                                  '</Types>' % SST_TYPE).encode())
            elif name == "xl/_rels/workbook.xml.rels":
                data = data.replace(b"</Relationships>", ('<Relationship Id="rIdSst" Type="%s" '
                                                          'Target="sharedStrings.xml"/></Relationships>' %
                                                          SST_REL).encode())
            z.writestr(name, data)
        items = "".join("<si><t>%s</t></si>" % escape(t) for t in strings)
        z.writestr("xl/sharedStrings.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>' % (MAIN, uses[0], len(strings), items))
    with open(path, "wb") as f:
        f.write(out.getvalue())


def main():
    values = build(sys.argv[1])
    rewrite(sys.argv[1], values)


if __name__ == "__main__":
    main()
