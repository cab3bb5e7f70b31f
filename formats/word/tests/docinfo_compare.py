#!/usr/bin/python3
"""Compares `zelvane doc-info` of a .doc with what LibreOffice reads from it:
the .doc is converted to .docx (through the project's one runner) and its
word/settings.xml, docProps/core.xml and docProps/custom.xml are read with
zipfile and xml. Checked: the default tab stop, mirrored margins, tracked
changes, the footnote and endnote number formats,
start numbers and restart rule, title, subject, keywords, author, comments
and every custom property.

    docinfo_compare.py ZELVANE FILE.doc OUTDIR

Prints "ok" or one line per difference. Keywords are compared as words (LibreOffice
joins them with spaces) and boolean custom properties as true or false.
Automatic hyphenation is not compared: LibreOffice keeps it in the
paragraph properties of its .doc, not in the document properties.
"""
import re
import os
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
NFC = {0: "decimal", 1: "upperRoman", 2: "lowerRoman", 3: "upperLetter", 4: "lowerLetter"}
RESTART = {0: "continuous", 1: "eachSect", 2: "eachPage"}


def listing(zelvane, path):
    out = subprocess.run([zelvane, "doc-info", path], capture_output=True, text=True, check=True).stdout
    dop, summary, custom = {}, {}, {}
    for line in out.splitlines():
        if line.startswith("dop "):
            _, name, value = line.split(" ", 2)
            dop[name] = value
        elif line.startswith("custom: "):
            name, value = line[len("custom: "):].split(" = ", 1)
            custom[name] = value
        elif ": " in line:
            name, value = line.split(": ", 1)
            summary[name] = value
    return dop, summary, custom


def main():
    zelvane, doc, outdir = sys.argv[1:4]
    dop, summary, custom = listing(zelvane, doc)
    docx = zvtools.convert(doc, "docx", outdir)
    with zipfile.ZipFile(docx) as z:
        settings = ET.fromstring(z.read("word/settings.xml"))
        core = ET.fromstring(z.read("docProps/core.xml"))
        customxml = ET.fromstring(z.read("docProps/custom.xml")) if "docProps/custom.xml" in z.namelist() else None

    def number(name, default):
        return int(dop.get(name, default))

    def flag(name):
        return number(name, 0) == 1

    problems = []

    def same(what, ours, theirs):
        if ours != theirs:
            problems.append("%s: doc-info %r, LibreOffice %r" % (what, ours, theirs))

    tab = settings.find(W + "defaultTabStop")
    same("default tab", number("dxaTab", 720), int(tab.get(W + "val")) if tab is not None else 720)
    same("mirrored margins", flag("fMirrorMargins"), settings.find(W + "mirrorMargins") is not None)
    same("tracked changes", flag("fRevMarking"), settings.find(W + "trackRevisions") is not None)
    for kind, nfc, start, restart in (("footnotePr", "nfcFtnRef", "nFtn", "rncFtn"),
                                      ("endnotePr", "nfcEdnRef", "nEdn", "rncEdn")):
        pr = settings.find(W + kind)
        fmt = pr.find(W + "numFmt") if pr is not None else None
        first = pr.find(W + "numStart") if pr is not None else None
        again = pr.find(W + "numRestart") if pr is not None else None
        default_fmt = "decimal" if kind == "footnotePr" else "lowerRoman"
        same(kind + " format", NFC.get(number(nfc, 0 if kind == "footnotePr" else 2)),
             fmt.get(W + "val") if fmt is not None else default_fmt)
        same(kind + " start", number(start, 1), int(first.get(W + "val")) if first is not None else 1)
        same(kind + " restart", RESTART.get(number(restart, 0)),
             again.get(W + "val") if again is not None else "continuous")

    ns = {"dc": "http://purl.org/dc/elements/1.1/",
          "cp": "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"}
    for ours, theirs in (("title", "dc:title"), ("subject", "dc:subject"), ("author", "dc:creator"),
                         ("keywords", "cp:keywords"), ("comments", "dc:description")):
        node = core.find(theirs, ns)
        a, b = summary.get(ours, ""), (node.text or "") if node is not None else ""
        if ours == "keywords":
            a, b = re.split(r"[ ,;]+", a), re.split(r"[ ,;]+", b)
        same(ours, a, b)
    theirs = {}
    if customxml is not None:
        for prop in customxml:
            value = prop[0]
            text = value.text or ""
            if value.tag.endswith("}bool"):
                text = "true" if text in ("1", "true") else "false"
            theirs[prop.get("name")] = text
    same("custom properties", custom, theirs)
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
