#!/usr/bin/python3
"""What LibreOffice reads of a .doc's styles and borders, for the .doc and the .docx it was saved as.

    doc_styles_check.py make DIR
    doc_styles_check.py check DIR DOC DOCX

make writes DIR/styles.fodt (two paragraph styles with fonts and sizes of their own, one bold, a bordered
paragraph, an empty one of a large font, a bordered table with shaded cells and one without lines)
and its LibreOffice .doc export, DIR/styles.doc, and prints its path.

check converts both files to flat ODF and to PDF with one start of LibreOffice and prints, for each,
one fact a line: "para TEXT FONT SIZE WEIGHT BORDER" for every paragraph with text (its font, size and
weight as its style chain resolves them; BORDER "border" when it has one), "empty SIZE" for every
empty one, "cell TEXT BORDER BACKGROUND" for every table cell. Then the first pages at 40 dpi through
tools/imgdiff (mean <= 12, 90 % of pixels within 48). Prints "same" and exits 0 when the facts agree and the pages
match, else both and exits 1."""
import glob
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
FO = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="%s" xmlns:style="%s" xmlns:text="%s" xmlns:table="%s" xmlns:fo="%s"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3"
  office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="DejaVu Serif" svg:font-family="'DejaVu Serif'" style:font-family-generic="roman"/>
  <style:font-face style:name="DejaVu Sans Mono" svg:font-family="'DejaVu Sans Mono'" style:font-family-generic="modern" style:font-pitch="fixed"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Big" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-bottom="0.1in"/>
   <style:text-properties style:font-name="DejaVu Serif" fo:font-size="20pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Small" style:family="paragraph" style:parent-style-name="Standard">
   <style:text-properties style:font-name="DejaVu Sans Mono" fo:font-size="8pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="Boxed" style:family="paragraph" style:parent-style-name="Small">
   <style:paragraph-properties fo:border="1.5pt solid #000000" fo:padding="0.05in"/>
  </style:style>
  <style:style style:name="Tall" style:family="paragraph" style:parent-style-name="Small">
   <style:text-properties fo:font-size="36pt"/>
  </style:style>
  <style:style style:name="Grid" style:family="table">
   <style:table-properties style:width="4in" table:align="left"/>
  </style:style>
  <style:style style:name="Shaded" style:family="table-cell">
   <style:table-cell-properties fo:background-color="#a0a0a0" fo:border="1.5pt solid #000000" fo:padding="0.04in"/>
  </style:style>
  <style:style style:name="Bare" style:family="table-cell">
   <style:table-cell-properties fo:border="none" fo:padding="0.04in"/>
  </style:style>
  <style:style style:name="Plain" style:family="table-cell">
   <style:table-cell-properties fo:border="1.5pt solid #000000" fo:padding="0.04in"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p text:style-name="Big">A large serif heading line</text:p>
  <text:p text:style-name="Small">Small fixed text under the heading, long enough to run over the width of a line of the page and wrap.</text:p>
  <text:p text:style-name="Boxed">A paragraph inside its border</text:p>
  <text:p text:style-name="Tall"/>
  <table:table table:name="T" table:style-name="Grid">
   <table:table-column table:number-columns-repeated="2"/>
   <table:table-row>
    <table:table-cell table:style-name="Shaded"><text:p text:style-name="Big">Shaded one</text:p></table:table-cell>
    <table:table-cell table:style-name="Plain"><text:p text:style-name="Small">Plain one</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:style-name="Bare"><text:p text:style-name="Small">Bare two</text:p></table:table-cell>
    <table:table-cell table:style-name="Shaded"><text:p text:style-name="Big">Shaded two</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <text:p text:style-name="Big">After the table</text:p>
 </office:text></office:body>
</office:document>
""" % (OFFICE, STYLE, TEXT, TABLE, FO)


def make(folder):
    os.makedirs(folder, exist_ok=True)
    flat = os.path.join(folder, "styles.fodt")
    with open(flat, "w", encoding="utf-8") as f:
        f.write(FODT)
    doc = zvtools.convert(flat, "doc:MS Word 97", folder)
    print(doc)
    return 0


def facts(path):
    from lxml import etree
    root = etree.parse(path, etree.XMLParser(huge_tree=True)).getroot()
    styles, defaults = {}, {}
    for s in root.iter("{%s}style" % STYLE):
        styles[(s.get("{%s}family" % STYLE), s.get("{%s}name" % STYLE))] = s
    for d in root.iter("{%s}default-style" % STYLE):
        defaults[d.get("{%s}family" % STYLE)] = d

    def chain(family, name):
        seen = set()
        while name and (family, name) in styles and name not in seen:
            seen.add(name)
            yield styles[(family, name)]
            name = styles[(family, name)].get("{%s}parent-style-name" % STYLE)
        if family in defaults:
            yield defaults[family]

    def first(family, name, kind, attribute):
        for s in chain(family, name):
            for p in s.findall("{%s}%s" % (STYLE, kind)):
                if p.get(attribute) is not None:
                    return p.get(attribute)
        return None

    def bordered(value):
        return value is not None and value != "none"

    out = []
    for p in root.iter("{%s}p" % TEXT, "{%s}h" % TEXT):
        text = " ".join("".join(p.itertext()).split())
        name = p.get("{%s}style-name" % TEXT)
        if not text:
            # An empty line is as high as its mark's font.
            out.append("empty %s" % first("paragraph", name, "text-properties", "{%s}font-size" % FO))
            continue
        font = first("paragraph", name, "text-properties", "{%s}font-name" % STYLE)
        size = first("paragraph", name, "text-properties", "{%s}font-size" % FO)
        border = any(bordered(first("paragraph", name, "paragraph-properties", "{%s}%s" % (FO, side)))
                     for side in ("border", "border-top", "border-left", "border-bottom", "border-right"))
        cell = p.getparent()
        if border and cell.tag == "{%s}table-cell" % TABLE:
            border = False  # a cell's border is the cell's
        weight = first("paragraph", name, "text-properties", "{%s}font-weight" % FO) or "normal"
        out.append("para %s %s %s %s%s" % (text, font, size, weight, " border" if border else ""))
    for c in root.iter("{%s}table-cell" % TABLE):
        text = " ".join("".join(c.itertext()).split())
        name = c.get("{%s}style-name" % TABLE)
        border = any(bordered(first("table-cell", name, "table-cell-properties", "{%s}%s" % (FO, side)))
                     for side in ("border", "border-top", "border-left", "border-bottom", "border-right"))
        background = first("table-cell", name, "table-cell-properties", "{%s}background-color" % FO)
        out.append("cell %s %s %s" % (text, "border" if border else "none",
                                      background if background not in (None, "transparent") else "none"))
    return out


def first_page(pdf, stem):
    for f in glob.glob(stem + "-*.png"):
        os.unlink(f)
    subprocess.run(["pdftoppm", "-r", "40", "-f", "1", "-l", "1", "-png", pdf, stem], check=True)
    return sorted(glob.glob(stem + "-*.png"))[0]


def check(folder, doc, docx):
    zvtools.require_tool("python3-lxml")
    zvtools.require_tool("pdftoppm")
    a, b = os.path.join(folder, "a"), os.path.join(folder, "b")
    os.makedirs(a, exist_ok=True)
    os.makedirs(b, exist_ok=True)
    flat = zvtools.convert_all([doc], "fodt", a) + zvtools.convert_all([docx], "fodt", b)
    pdf = zvtools.convert_all([doc], "pdf", a) + zvtools.convert_all([docx], "pdf", b)
    read = [facts(f) for f in flat]
    same = read[0] == read[1] and read[0]
    pages = [first_page(pdf[0], os.path.join(a, "page")), first_page(pdf[1], os.path.join(b, "page"))]
    compared = zvtools.imgdiff(os.path.join(ROOT, "tools", "imgdiff"),
                               ["--mad", "12", "--within", "48", "--share", "0.90"] + pages)
    if same and compared.returncode == 0:
        print("same")
        return 0
    for label, lines in (("doc", read[0]), ("docx", read[1])):
        for line in lines:
            print(label, line)
    print("page", compared.stdout.strip(), compared.stderr.strip())
    return 1


def main(argv):
    if len(argv) == 3 and argv[1] == "make":
        return make(argv[2])
    if len(argv) == 5 and argv[1] == "check":
        return check(argv[2], argv[3], argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
