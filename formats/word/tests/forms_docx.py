#!/usr/bin/python3
"""Compares the footnotes, endnotes, comments and hyperlinks that `zelvane
doc-marks` reads from a .doc (with the story text of doc_walk.py) with those
of a .docx export of the same document, read with zipfile and xml:

    forms_docx.py DOCX DOC ZELVANE

Note and comment texts must be equal in order (the reference mark and the
paragraph ends left out); each comment's author (through the annotation
owners), initials and date to the minute must agree; every hyperlink target
and anchor of the .docx must be the address, file path or location of one
of the .doc's hyperlink data blocks. Prints "ok" or one line per difference.
"""
import os
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_walk  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def paragraphs_text(node):
    return " ".join("".join(t.text or "" for t in p.iter(W + "t")) for p in node.iter(W + "p")).strip()


def docx_side(path):
    z = zipfile.ZipFile(path)
    names = z.namelist()

    def notes(part, tag):
        if part not in names:
            return []
        root = ET.fromstring(z.read(part))
        return [paragraphs_text(n) for n in root.iter(W + tag) if n.get(W + "type") is None]
    comments = []
    if "word/comments.xml" in names:
        for c in ET.fromstring(z.read("word/comments.xml")).iter(W + "comment"):
            comments.append((paragraphs_text(c), c.get(W + "author"), c.get(W + "initials"),
                             (c.get(W + "date") or "")[:16]))
    rels = {}
    if "word/_rels/document.xml.rels" in names:
        for r in ET.fromstring(z.read("word/_rels/document.xml.rels")).iter(REL + "Relationship"):
            rels[r.get("Id")] = r.get("Target")
    links = []
    for h in ET.fromstring(z.read("word/document.xml")).iter(W + "hyperlink"):
        if h.get(R + "id"):
            links.append(("target", rels.get(h.get(R + "id"), "")))
        elif h.get(W + "anchor"):
            links.append(("anchor", h.get(W + "anchor")))
    return notes("word/footnotes.xml", "footnote"), notes("word/endnotes.xml", "endnote"), comments, links


def unhex16(h):
    return "" if h == "-" else "".join(chr(int(h[i:i + 4], 16)) for i in range(0, len(h), 4))


def clean(s):
    return " ".join("".join(c if c >= " " else " " for c in s).split())


def doc_side(path, zelvane):
    out = subprocess.run([zelvane, "doc-marks", path], capture_output=True, text=True, check=True).stdout
    stories = {}
    for line in doc_walk.text(doc_walk.Doc(path)):
        _, name, count, data = (line.split(" ") + [""])[:4]
        stories[name] = bytes.fromhex(data).decode("utf-16-le") if data else ""
    owners, footnotes, endnotes, comments, links = [], [], [], [], []
    for line in out.splitlines():
        f = line.split(" ")
        if f[0] == "owner":
            owners.append(line[len("owner "):])
        elif f[0] == "note":
            start, length = (int(v) for v in f[3].split("+"))
            text = clean(stories[f[1]][start:start + length])
            (footnotes if f[1] == "footnotes" else endnotes).append(text)
        elif f[0] == "annotation":
            start, length = (int(v) for v in f[2].split("+"))
            year, month, day = f[6].split("-")
            hour, minute = f[7].split(":")
            author = int(f[4])
            comments.append((clean(stories["annotations"][start:start + length + 1]),
                             owners[author] if 0 <= author < len(owners) else None, unhex16(f[3]),
                             "%04d-%02d-%02dT%02d:%02d" % (int(year), int(month), int(day), int(hour), int(minute))))
        elif f[0] == "data" and f[3] == "link":
            fields = dict(kv.split("=", 1) for kv in f[4:])
            links.append((unhex16(fields["address"]),
                          "" if fields["file"] == "-" else bytes.fromhex(fields["file"]).decode("cp1252"),
                          unhex16(fields["location"])))
    return footnotes, endnotes, comments, links


def main():
    docx, doc, zelvane = sys.argv[1:4]
    x_foot, x_end, x_comments, x_links = docx_side(docx)
    d_foot, d_end, d_comments, d_links = doc_side(doc, zelvane)
    problems = []
    if x_foot != d_foot:
        problems.append("footnotes: docx %r, doc %r" % (x_foot, d_foot))
    if x_end != d_end:
        problems.append("endnotes: docx %r, doc %r" % (x_end, d_end))
    if x_comments != d_comments:
        problems.append("comments: docx %r, doc %r" % (x_comments, d_comments))
    for kind, value in x_links:
        if kind == "anchor":
            ok = any(location == value for _, _, location in d_links)
        else:
            tail = value.replace("\\", "/").lstrip("./")
            ok = any(address == value or (path and path.replace("\\", "/").endswith(tail))
                     for address, path, _ in d_links)
        if not ok:
            problems.append("hyperlink %s %s not in the doc: %r" % (kind, value, d_links))
    print("\n".join(problems) if problems else "ok")


if __name__ == "__main__":
    main()
