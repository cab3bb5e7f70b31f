#!/usr/bin/python3
"""What LibreOffice reads of a .doc's footnotes, endnotes and comments, for the .doc and the .docx it
was saved as.

    doc_notes_check.py make DIR
    doc_notes_check.py check DIR DOC DOCX

make writes DIR/notes.fodt (a numbered footnote whose text has two paragraphs and bold words, a
footnote with a mark of its own, an endnote, a comment with its author and date over a range of
words, another numbered footnote after it, holding a picture) and its LibreOffice .doc export, DIR/notes.doc, and
prints its path.

make-docx writes the same DIR/notes.fodt and its LibreOffice .docx export, DIR/notes.docx, whose
comment is given the initials "AW" (LibreOffice writes none from the flat file), and prints its path;
with "broken-comments" after DIR, also DIR/notes-broken.docx, the same with its comments part cut
short (not well-formed XML), and prints that path; with "letters", the notes of DIR/notes.docx are
numbered in lower-case letters, the endnotes in capital roman numerals (its settings and its section);
with "places", its settings put the footnotes beneath the text in capital letters numbered again on
each page, the endnotes at the section's end in capital roman numerals from 2, and its section numbers
its footnotes with symbols from 5, continuously, and its endnotes in decimals.

noteprops DOCX prints the w:footnotePr and w:endnotePr of the package's settings and of each w:sectPr
of its main part, one line each: "settings|section KIND: CHILD=VALUE ..." in element order.

empty DOCX prints, for each story part of the package, "PART N": the number of its runs that hold
nothing but their properties.

check converts both files to flat ODF with one start of LibreOffice and prints, for each, one fact a
line in the order of the text: "footnote MARK | TEXT" and "endnote MARK | TEXT" for every note (MARK
the citation shown, "label=X" for a mark of its own; TEXT its paragraphs joined by " / ", bold words
in **, a page number as "#", a picture as "[picture]"; a note with a mark of its own holds that mark at the start of its text, as Word writes it, which
LibreOffice shows from a .docx and not from a .doc: it is no text here), "comment AUTHOR (INITIALS) DATE | TEXT | RANGE" for every comment (the initials when it has any,
its date to the minute, RANGE the words it marks). Prints "same" and exits 0 when the two agree, else the facts of both and exits 1."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402
from doc_headers_check import compare  # noqa: E402

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
FO = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
DC = "http://purl.org/dc/elements/1.1/"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
SVG = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="%s" xmlns:style="%s" xmlns:text="%s" xmlns:fo="%s" xmlns:dc="%s"
  xmlns:draw="%s" xmlns:svg="%s" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="Strong" style:family="text">
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>The first claim<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>A note of two paragraphs with <text:span text:style-name="Strong">bold words</text:span> in it.</text:p><text:p>Its second paragraph.</text:p></text:note-body></text:note> stands here.</text:p>
  <text:p>A starred claim<text:note text:id="ftn2" text:note-class="footnote"><text:note-citation text:label="*">*</text:note-citation><text:note-body><text:p>The note with a mark of its own.</text:p></text:note-body></text:note> follows.</text:p>
  <text:p>An endnote<text:note text:id="edn1" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>The endnote's text.</text:p></text:note-body></text:note> closes the line.</text:p>
  <text:p>Before <office:annotation office:name="c1"><dc:creator>Ada Writer</dc:creator><dc:date>2026-03-01T10:15:00</dc:date><text:p>A comment on these words.</text:p></office:annotation>the commented words<office:annotation-end office:name="c1"/> and after.</text:p>
  <text:p>The last claim<text:note text:id="ftn3" text:note-class="footnote"><text:note-citation>2</text:note-citation><text:note-body><text:p>The third footnote <draw:frame draw:name="dot" text:anchor-type="as-char" svg:width="0.8cm" svg:height="0.4cm"><draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame> with a picture.</text:p></text:note-body></text:note>.</text:p>
 </office:text></office:body>
</office:document>
"""

# A 4 x 2 pixel PNG, red.
PICTURE = ("iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAIAAADwyuo0AAAAEklEQVR4nGO8IyLCAANMDEgAABl2AQi7xiyxAAAAAElFTkSuQmCC")
FODT = FODT % (OFFICE, STYLE, TEXT, FO, DC, DRAW, SVG, PICTURE)


def make(folder):
    os.makedirs(folder, exist_ok=True)
    flat = os.path.join(folder, "notes.fodt")
    with open(flat, "w", encoding="utf-8") as f:
        f.write(FODT)
    doc = zvtools.convert(flat, "doc:MS Word 97", folder)
    print(doc)
    return 0


PLACES = {
    "word/settings.xml": [
        (b'<w:footnotePr><w:numFmt w:val="decimal"/>',
         b'<w:footnotePr><w:pos w:val="beneathText"/><w:numFmt w:val="upperLetter"/>'
         b'<w:numRestart w:val="eachPage"/>'),
        (b'<w:endnotePr><w:numFmt w:val="lowerRoman"/>',
         b'<w:endnotePr><w:pos w:val="sectEnd"/><w:numFmt w:val="upperRoman"/><w:numStart w:val="2"/>')],
    "word/document.xml": [
        (b'<w:footnotePr><w:numFmt w:val="decimal"/>',
         b'<w:footnotePr><w:numFmt w:val="chicago"/><w:numStart w:val="5"/><w:numRestart w:val="continuous"/>'),
        (b'<w:endnotePr><w:numFmt w:val="lowerRoman"/>', b'<w:endnotePr><w:numFmt w:val="decimal"/>')],
}


def make_docx(folder, broken=False, letters=False, places=False):
    import zipfile
    os.makedirs(folder, exist_ok=True)
    flat = os.path.join(folder, "notes.fodt")
    with open(flat, "w", encoding="utf-8") as f:
        f.write(FODT)
    exported = zvtools.convert(flat, "docx:MS Word 2007 XML", os.path.join(folder, "lo-docx"))
    for name, cut in [("notes.docx", False)] + ([("notes-broken.docx", True)] if broken else []):
        out = os.path.join(folder, name)
        with zipfile.ZipFile(exported) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
            for item in source.infolist():
                data = source.read(item.filename)
                if letters and item.filename in ("word/document.xml", "word/settings.xml"):
                    data = data.replace(b'<w:footnotePr><w:numFmt w:val="decimal"/>',
                                        b'<w:footnotePr><w:numFmt w:val="lowerLetter"/>')
                    data = data.replace(b'<w:endnotePr><w:numFmt w:val="lowerRoman"/>',
                                        b'<w:endnotePr><w:numFmt w:val="upperRoman"/>')
                for old, new in PLACES.get(item.filename, []) if places else []:
                    if old not in data:
                        raise SystemExit("%s: no %r" % (item.filename, old))
                    data = data.replace(old, new)
                if item.filename == "word/comments.xml":
                    data = data.replace(b'w:initials=""', b'w:initials="AW"')
                    if cut:
                        data = data[:len(data) // 2]
                target.writestr(item, data)
    print(out)
    return 0


def q(namespace, name):
    return "{%s}%s" % (namespace, name)


def facts(path):
    from lxml import etree
    root = etree.parse(path, etree.XMLParser(huge_tree=True)).getroot()
    styles = {}
    for s in root.iter(q(STYLE, "style")):
        styles[(s.get(q(STYLE, "family")), s.get(q(STYLE, "name")))] = s

    def bold(family, name):
        seen = set()
        while name and (family, name) in styles and name not in seen:
            seen.add(name)
            for p in styles[(family, name)].findall(q(STYLE, "text-properties")):
                weight = p.get(q(FO, "font-weight"))
                if weight is not None:
                    return weight == "bold" or weight.isdigit() and int(weight) >= 600
            name = styles[(family, name)].get(q(STYLE, "parent-style-name"))
        return False

    def inline(e, out, strong=False):
        """The text of a paragraph's content, bold spans in **; notes and comments inside are no text."""
        if e.tag in (q(TEXT, "note"), q(OFFICE, "annotation")):
            return
        here = strong
        if e.tag == q(TEXT, "span"):
            here = strong or bold("text", e.get(q(TEXT, "style-name")))
        if e.tag == q(DRAW, "frame"):
            out.append("[picture]")
            return
        if e.tag == q(TEXT, "s"):
            out.append(" " * int(e.get(q(TEXT, "c"), "1")))
        elif e.tag == q(TEXT, "tab"):
            out.append(" ")
        if e.text:
            out.append("**%s**" % e.text if here and not strong and e.text.strip() else e.text)
        for c in e:
            inline(c, out, here)
            if c.tail:
                out.append("**%s**" % c.tail if here and not strong and c.tail.strip() else c.tail)

    def paragraphs(body):
        texts = []
        for p in body.iter(q(TEXT, "p"), q(TEXT, "h")):
            out = []
            inline(p, out, bold("paragraph", p.get(q(TEXT, "style-name"))))
            text = " ".join("".join(out).split()).replace("** **", " ")
            if text:
                texts.append(text)
        return " / ".join(texts)

    # A picture's bytes are no text.
    for data in root.iter(q(OFFICE, "binary-data")):
        data.text = ""
    # A page number's value is the one shown where it was laid out: "#".
    for name in ("page-number", "page-count"):
        for e in root.iter(q(TEXT, name)):
            e.text = "#"
            for c in e:
                e.remove(c)
    office_text = next(root.iter(q(OFFICE, "text")))
    out = []
    # The words each comment marks: the text between it and its end, in the order of the text.
    open_ranges, ranges = {}, {}

    def walk(e):
        if e.tag == q(OFFICE, "annotation"):
            name = e.get(q(OFFICE, "name"))
            if name:
                open_ranges[name] = []
            author = "".join(x.text or "" for x in e.findall(q(DC, "creator")))
            date = "".join(x.text or "" for x in e.findall(q(DC, "date")))[:16]
            initials = "".join(x.text or "" for x in e if isinstance(x.tag, str) and
                               etree.QName(x).localname in ("creator-initials", "sender-initials"))
            if initials:
                author += " (%s)" % initials
            out.append(["comment %s %s | %s" % (author, date, paragraphs(e)), name])
            return
        elif e.tag == q(OFFICE, "annotation-end"):
            name = e.get(q(OFFICE, "name"))
            if name in open_ranges:
                ranges[name] = " ".join("".join(open_ranges.pop(name)).split())
        elif e.tag == q(TEXT, "note"):
            kind = e.get(q(TEXT, "note-class"))
            citation = e.find(q(TEXT, "note-citation"))
            mark = "" if citation is None else (citation.text or "")
            label = citation.get(q(TEXT, "label")) if citation is not None else None
            if label:
                mark = "label=" + label
            body = e.find(q(TEXT, "note-body"))
            text = paragraphs(body) if body is not None else ""
            if label and text.startswith(label):
                text = text[len(label):].lstrip()
            out.append(["%s %s | %s" % (kind, mark, text), None])
            return
        else:
            if e.text:
                for words in open_ranges.values():
                    words.append(e.text)
        for c in e:
            walk(c)
            if c.tail:
                for words in open_ranges.values():
                    words.append(c.tail)

    walk(office_text)
    lines = []
    for fact, name in out:
        if name is not None:
            fact += " | " + ranges.get(name, "(no range)")
        lines.append(fact)
    return lines


def empty_runs(docx):
    """Prints, for each story part of the package, "PART N": the number of its runs that hold nothing but
    their properties."""
    import zipfile
    from lxml import etree
    with zipfile.ZipFile(docx) as z:
        for name in ("word/document.xml", "word/footnotes.xml", "word/endnotes.xml", "word/comments.xml"):
            if name not in z.namelist():
                continue
            root = etree.fromstring(z.read(name))
            empty = sum(1 for r in root.iter(q(W, "r")) if all(c.tag == q(W, "rPr") for c in r))
            print(name, empty)
    return 0


def note_properties(docx):
    import zipfile
    from lxml import etree
    with zipfile.ZipFile(docx) as z:
        settings = etree.fromstring(z.read("word/settings.xml"))
        document = etree.fromstring(z.read("word/document.xml"))
    for where, parents in (("settings", [settings]), ("section", list(document.iter(q(W, "sectPr"))))):
        for parent in parents:
            for kind in ("footnotePr", "endnotePr"):
                for element in parent.findall(q(W, kind)):
                    rows = ["%s=%s" % (etree.QName(c).localname, c.get(q(W, "val")) or c.get(q(W, "id")))
                            for c in element if etree.QName(c).localname not in ("footnote", "endnote")]
                    print("%s %s: %s" % (where, kind, " ".join(rows)))
    return 0


def main(argv):
    if len(argv) == 2 and argv[0] == "make":
        return make(argv[1])
    if len(argv) in (2, 3) and argv[0] == "make-docx" and argv[2:] in ([], ["broken-comments"], ["letters"],
                                                                        ["places"]):
        return make_docx(argv[1], argv[2:] == ["broken-comments"], argv[2:] == ["letters"], argv[2:] == ["places"])
    if len(argv) == 2 and argv[0] == "noteprops":
        return note_properties(argv[1])
    if len(argv) == 2 and argv[0] == "empty":
        return empty_runs(argv[1])
    if len(argv) == 4 and argv[0] == "check":
        return compare(*(os.path.abspath(p) for p in argv[1:]), facts)
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(zvtools.run_main(main, sys.argv[1:]))
