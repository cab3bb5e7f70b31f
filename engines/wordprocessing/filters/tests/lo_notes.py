#!/usr/bin/python3
"""What LibreOffice reads of a .doc's fields, notes and comments (the
project's one LibreOffice runner), every input in one start:

    lo_notes.py fields DOC...   python3-uno: per text field (getTextFields,
                                comments left out) a line
                                  field SERVICE PRESENTATION
                                SERVICE the last part of its service name;
                                sorted
    lo_notes.py notes DOC...    the inputs converted to flat ODF text, read
                                in text order:
                                  footnote BEFORE|TEXT
                                  endnote BEFORE|TEXT
                                  comment BEFORE|RANGE|TEXT
                                BEFORE the last three words of the paragraph
                                before the anchor, RANGE the words a comment
                                marks, TEXT the note's or comment's content

Each input's lines follow "== NAME"; texts have their white space squeezed.
The notes are read from a conversion because this LibreOffice fails to open
a .doc with a comment through python3-uno headless (its comment pane cannot
be built). Exits 0 when every input was read.
"""
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "formats", "storage", "tests"))
import zvtools  # noqa: E402

TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"


def squeeze(text):
    return " ".join(text.split())


def copies(paths, work):
    out = []
    for path in paths:
        copy = os.path.join(work, os.path.basename(path))
        shutil.copyfile(path, copy)
        out.append(copy)
    return out


def fields(paths):
    import make_office_fixtures as lo
    import uno

    work = tempfile.mkdtemp(prefix="zvtest-lo-fields-")
    out = []
    try:
        with lo.office("zvtest-lo-notes-") as desktop:
            for path in copies(paths, work):
                doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(path), (lo.prop("Hidden", True),))
                if doc is None:
                    sys.stderr.write("lo_notes.py: LibreOffice did not open %s\n" % path)
                    return 1
                try:
                    lines = []
                    enum = doc.getTextFields().createEnumeration()
                    while enum.hasMoreElements():
                        field = enum.nextElement()
                        names = [n for n in field.getSupportedServiceNames()
                                 if n.startswith("com.sun.star.text.textfield.")]
                        service = names[0].rsplit(".", 1)[1] if names else "?"
                        if service != "Annotation":
                            lines.append("field %s %s" % (service, squeeze(field.getPresentation(False))))
                    out.append("== %s\n" % os.path.basename(path))
                    out.extend(line + "\n" for line in sorted(lines))
                finally:
                    doc.close(True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.stdout.write("".join(out))
    return 0


def inner_text(element):
    """The text of an element, notes and comments inside it left out."""
    parts = [element.text or ""]
    for child in element:
        if child.tag not in ("{%s}note" % TEXT, "{%s}annotation" % OFFICE):
            if child.tag == "{%s}s" % TEXT:
                parts.append(" ")
            parts.append(inner_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def walk_paragraph(paragraph, lines):
    """Notes and comments of a paragraph, with the text before each."""
    seen = []
    open_comments = {}

    def visit(element):
        seen.append(element.text or "")
        for child in element:
            if child.tag == "{%s}note" % TEXT:
                body = child.find("{%s}note-body" % TEXT)
                lines.append("%s %s|%s" % (child.get("{%s}note-class" % TEXT),
                                           " ".join("".join(seen).split()[-3:]),
                                           squeeze(inner_text(body) if body is not None else "")))
            elif child.tag == "{%s}annotation" % OFFICE:
                content = " ".join(inner_text(p) for p in child.iter("{%s}p" % TEXT))
                entry = [" ".join("".join(seen).split()[-3:]), len("".join(seen)), squeeze(content)]
                name = child.get("{%s}name" % OFFICE)
                if name:
                    open_comments[name] = entry
                else:
                    lines.append("comment %s||%s" % (entry[0], entry[2]))
            elif child.tag == "{%s}annotation-end" % OFFICE:
                entry = open_comments.pop(child.get("{%s}name" % OFFICE), None)
                if entry:
                    lines.append("comment %s|%s|%s" % (entry[0], squeeze("".join(seen)[entry[1]:]), entry[2]))
            else:
                if child.tag == "{%s}s" % TEXT:
                    seen.append(" ")
                visit(child)
            seen.append(child.tail or "")

    visit(paragraph)
    for entry in open_comments.values():
        lines.append("comment %s|%s|%s" % (entry[0], squeeze("".join(seen)[entry[1]:]), entry[2]))


def notes(paths):
    work = tempfile.mkdtemp(prefix="zvtest-lo-notes-")
    out = []
    try:
        os.makedirs(os.path.join(work, "in"))
        inputs = copies(paths, os.path.join(work, "in"))
        converted = os.path.join(work, "out")
        os.makedirs(converted)
        status = zvtools.run_soffice(["--convert-to", "fodt", "--outdir", converted] + inputs, converted)
        for path in inputs:
            stem = os.path.splitext(os.path.basename(path))[0]
            flat = os.path.join(converted, stem + ".fodt")
            if status != 0 or not os.path.exists(flat):
                sys.stderr.write("lo_notes.py: LibreOffice did not convert %s\n" % path)
                return 1
            body = ET.parse(flat).getroot().find("{%s}body/{%s}text" % (OFFICE, OFFICE))
            lines = []
            # Paragraphs of the main text only: notes and comments hold
            # paragraphs of their own, walked with their anchors.
            def main_paragraphs(element):
                for child in element:
                    if child.tag in ("{%s}p" % TEXT, "{%s}h" % TEXT):
                        yield child
                    elif child.tag not in ("{%s}note" % TEXT, "{%s}annotation" % OFFICE):
                        yield from main_paragraphs(child)
            for paragraph in main_paragraphs(body):
                walk_paragraph(paragraph, lines)
            out.append("== %s\n" % os.path.basename(path))
            out.extend(line + "\n" for line in lines)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.stdout.write("".join(out))
    return 0


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("fields", "notes"):
        sys.stderr.write("usage: lo_notes.py fields|notes DOC...\n")
        return 2
    return fields(sys.argv[2:]) if sys.argv[1] == "fields" else notes(sys.argv[2:])


if __name__ == "__main__":
    zvtools.run_main(main)
