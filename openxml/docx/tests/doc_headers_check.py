#!/usr/bin/python3
"""What LibreOffice reads of a document's headers, footers, fields and check boxes, for a .doc and
the .docx it was saved as.

    doc_headers_check.py OUTDIR DOC DOCX

converts both to flat ODF with one start of LibreOffice and prints, for each, its facts (one a
line, sorted): "header KIND TEXT" for every header and footer with text of every page style and
"picture KIND" for every picture in one
(KIND: header, header-left, header-first, footer, ...; a page number shown as "#"), "field NAME" for every field (page
number, page count, date, reference, ...) anywhere in the text or the page styles, "checkbox
CHECKED" for every check box. Prints "same" and exits 0 when the two agree, else the facts of
both and exits 1."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
FIELD = "urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0"
FORM = "urn:oasis:names:tc:opendocument:xmlns:form:1.0"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
KINDS = ("header", "header-left", "header-first", "footer", "footer-left", "footer-first")
FIELDS = ("page-number", "page-count", "date", "time", "bookmark-ref", "reference-ref", "sequence",
          "table-of-content", "author-name", "title", "file-name", "chapter", "word-count")


def facts(path):
    from lxml import etree
    root = etree.parse(path, etree.XMLParser(huge_tree=True)).getroot()
    out = []
    # A picture's bytes are no text.
    for data in root.iter("{urn:oasis:names:tc:opendocument:xmlns:office:1.0}binary-data"):
        data.text = ""
    # A page number's value is the one shown where it was laid out: "#".
    for name in ("page-number", "page-count"):
        for e in root.iter("{%s}%s" % (TEXT, name)):
            e.text = "#"
            for c in e:
                e.remove(c)
    for page in root.iter("{%s}master-page" % STYLE):
        # A page style followed by another is a first page's own (as
        # LibreOffice reads a .docx section's title page): its header is
        # the first page's.
        following = page.get("{%s}next-style-name" % STYLE)
        first = following is not None and following != page.get("{%s}name" % STYLE)
        for kind in KINDS:
            for e in page.findall("{%s}%s" % (STYLE, kind)):
                text = " ".join("".join(e.itertext()).split())
                if e.get("{%s}display" % STYLE) == "false":
                    continue
                named = kind + "-first" if first and "-" not in kind else kind
                if text:
                    out.append("header %s %s" % (named, text))
                for _ in e.iter("{%s}image" % DRAW):
                    out.append("picture " + named)
    for name in FIELDS:
        for _ in root.iter("{%s}%s" % (TEXT, name)):
            out.append("field " + name)
    for mark in root.iter("{%s}fieldmark" % FIELD, "{%s}fieldmark-start" % FIELD):
        if mark.get("{%s}type" % FIELD, "").endswith("FORMCHECKBOX"):
            checked = [p.get("{%s}value" % FIELD) for p in mark.iter("{%s}param" % FIELD)
                       if p.get("{%s}name" % FIELD) == "Checkbox_Checked"]
            out.append("checkbox " + (checked[0] if checked else "false"))
    for box in root.iter("{%s}checkbox" % FORM):
        out.append("checkbox " + ("true" if box.get("{%s}current-state" % FORM) == "checked" else "false"))
    return sorted(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    return compare(*(os.path.abspath(p) for p in argv), facts)


def compare(outdir, doc, docx, facts):
    """Converts the .doc and the .docx to flat ODF with one start of LibreOffice and prints "same" and
    the facts of the first (0), or the facts of both (1)."""
    os.makedirs(outdir, exist_ok=True)
    # The two stems differ, so that the flat files do.
    copy = os.path.join(outdir, "saved-" + os.path.basename(docx))
    shutil.copyfile(docx, copy)
    a, b = zvtools.convert_all([doc, copy], "fodt", outdir)
    fa, fb = facts(a), facts(b)
    if fa == fb:
        print("same")
        for line in fa:
            print(line)
        return 0
    print("doc:")
    for line in fa:
        print("  " + line)
    print("docx:")
    for line in fb:
        print("  " + line)
    return 1


if __name__ == "__main__":
    sys.exit(zvtools.run_main(main, sys.argv[1:]))
