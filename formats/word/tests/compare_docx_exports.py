#!/usr/bin/python3
"""Compares two .docx files that LibreOffice exported (`soffice --headless
--convert-to docx`) from a .doc and from its copy saved by
`zelvane doc-roundtrip`:

    compare_docx_exports.py IN.docx OUT.docx

Compared: the paragraph texts and, run by run, the text with its
formatting (bold, italic, underline, strike, size, font, colour, style) and
the paragraph styles and alignment, through python-docx; the tables cell by
cell; the bytes of every media part; the texts of the footnotes, endnotes
and comments; the bookmark names; the settings part's elements. LibreOffice
numbers some ids freshly on every export (rsids, drawing ids, names of media
parts), so media are compared as a sorted list of their bytes and rsids
are left out of the settings.

Prints "ok", or one line per difference and exits 1.
"""
import re
import sys
import zipfile

import docx


def runs(document):
    out = []
    for p in document.paragraphs:
        style = p.style.name if p.style is not None else ""
        para = [p.text, style, str(p.alignment)]
        for r in p.runs:
            f = r.font
            colour = f.color.rgb if f.color is not None and f.color.type is not None else None
            para.append((r.text, r.bold, r.italic, str(r.underline), f.strike, f.size, f.name, str(colour),
                         r.style.name if r.style is not None else ""))
        out.append(para)
    return out


def tables(document):
    return [[[c.text for c in row.cells] for row in t.rows] for t in document.tables]


def texts(package, part):
    if part not in package.namelist():
        return []
    xml = package.read(part).decode("utf-8")
    return [re.sub(r"<[^>]+>", "", m) for m in re.findall(r"<w:p[ >].*?</w:p>", xml, re.S)]


def bookmarks(package):
    xml = package.read("word/document.xml").decode("utf-8")
    return sorted(re.findall(r'<w:bookmarkStart [^>]*w:name="([^"]*)"', xml))


def media(package):
    return sorted(package.read(n) for n in package.namelist() if n.startswith("word/media/"))


def settings(package):
    if "word/settings.xml" not in package.namelist():
        return []
    xml = package.read("word/settings.xml").decode("utf-8")
    xml = re.sub(r"<w:rsids>.*?</w:rsids>", "", xml, flags=re.S)
    return re.findall(r"<w:[A-Za-z]+[^>]*/?>", xml)


def main():
    a, b = sys.argv[1], sys.argv[2]
    da, db = docx.Document(a), docx.Document(b)
    za, zb = zipfile.ZipFile(a), zipfile.ZipFile(b)
    problems = []
    ra, rb = runs(da), runs(db)
    if len(ra) != len(rb):
        problems.append("paragraphs: %d and %d" % (len(ra), len(rb)))
    for i, (x, y) in enumerate(zip(ra, rb)):
        if x != y:
            problems.append("paragraph %d: %r / %r" % (i, x, y))
    if tables(da) != tables(db):
        problems.append("tables differ")
    if media(za) != media(zb):
        problems.append("media differ")
    for part in ("word/footnotes.xml", "word/endnotes.xml", "word/comments.xml"):
        if texts(za, part) != texts(zb, part):
            problems.append("%s differs" % part)
    if bookmarks(za) != bookmarks(zb):
        problems.append("bookmarks differ")
    if settings(za) != settings(zb):
        problems.append("settings differ")
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
