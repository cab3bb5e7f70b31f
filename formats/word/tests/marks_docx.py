#!/usr/bin/python3
"""Compares the bookmarks, fields and revision authors that `zelvane
doc-marks` reads from a .doc with those of a .docx export of the same
document, read with zipfile and xml:

    marks_docx.py DOCX DOC ZELVANE

Every bookmark of the .docx must be in the .doc, in the same story, enclosing
the same text (field codes left out); every field kind of a story of the
.docx must be among the .doc's field types of that story; the tracked
changes' authors of the .docx must be among the .doc's revision authors.
Prints "ok" or one line per difference.
"""
import os
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_walk  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
# Field keywords and their field types in a .doc.
KINDS = {"REF": 3, "TOC": 13, "DATE": 31, "PAGE": 33, "PAGEREF": 37, "HYPERLINK": 88}


def docx_marks(path):
    """story -> ({bookmark: text}, [field keywords]); the tracked-change authors."""
    z = zipfile.ZipFile(path)
    stories, authors = {}, set()
    for name in z.namelist():
        if name == "word/document.xml":
            story = "main"
        elif name.startswith("word/header"):
            story = "headers"
        elif name == "word/footnotes.xml":
            story = "footnotes"
        elif name == "word/endnotes.xml":
            story = "endnotes"
        else:
            continue
        root = ET.fromstring(z.read(name))
        marks, fields, open_marks = {}, [], {}
        for el in root.iter():
            if el.tag == W + "bookmarkStart":
                open_marks[el.get(W + "id")] = el.get(W + "name")
                marks[el.get(W + "name")] = ""
            elif el.tag == W + "bookmarkEnd":
                open_marks.pop(el.get(W + "id"), None)
            elif el.tag in (W + "t", W + "tab"):
                piece = (el.text or "") if el.tag == W + "t" else "\t"
                for m in open_marks.values():
                    marks[m] += piece
            elif el.tag == W + "instrText" and (el.text or "").split():
                fields.append(el.text.split()[0])
            elif el.tag == W + "fldSimple":
                fields.append(el.get(W + "instr").split()[0])
            if name == "word/document.xml" and el.get(W + "author"):
                if el.tag in (W + "ins", W + "del"):
                    authors.add(el.get(W + "author"))
        entry = stories.setdefault(story, ({}, []))
        entry[0].update(marks)
        entry[1].extend(fields)
    return stories, authors


def story_texts(path):
    out = {}
    for line in doc_walk.text(doc_walk.Doc(path)):
        _, name, _, hexed = (line.split(" ") + [""])[:4]
        out[name] = bytes.fromhex(hexed).decode("utf-16-le")
    return out


def visible(text):
    """The text without field codes and field characters."""
    out, depth = [], []
    for c in text:
        if c == "\x13":
            depth.append(True)
        elif c == "\x14":
            if depth:
                depth[-1] = False
        elif c == "\x15":
            if depth:
                depth.pop()
        elif not any(depth) and c >= " " or c == "\t":
            out.append(c)
    return "".join(out)


def main():
    docx, doc, zelvane = sys.argv[1:4]
    listed = subprocess.run([zelvane, "doc-marks", doc], capture_output=True, text=True, check=True).stdout
    texts = story_texts(doc)
    bookmarks, fields, authors = {}, {}, set()
    for line in listed.splitlines():
        parts = line.split(" ")
        if parts[0] == "bookmark":
            first, lim = (int(x) for x in parts[3].split("-"))
            bookmarks[parts[1]] = (parts[2], visible(texts.get(parts[2], "")[first:lim]))
        elif parts[0] == "field" and parts[3] == "ch=19":
            fields.setdefault(parts[1], []).append(int(parts[4].split("=")[1]))
        elif parts[0] == "author":
            authors.add(line[len("author "):])
    problems = []
    expected, expected_authors = docx_marks(docx)
    for story, (marks, kinds) in sorted(expected.items()):
        for name, text in sorted(marks.items()):
            got = bookmarks.get(name)
            if got != (story, text):
                problems.append("bookmark %s: docx %r in %s, doc %r" % (name, text, story, got))
        for kind in kinds:
            if KINDS.get(kind) not in fields.get(story, []):
                problems.append("field %s of %s not in the doc's %r" % (kind, story, fields.get(story)))
    for author in sorted(expected_authors - authors):
        problems.append("author %s not among %r" % (author, sorted(authors)))
    print("\n".join(problems or ["ok"]))


if __name__ == "__main__":
    main()
