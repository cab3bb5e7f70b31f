#!/usr/bin/python3
"""Compares where LibreOffice draws the words of two documents: each word of
the first (every cell's text a word found nowhere else) at the same place in
the second.

usage: table_edges_check.py WORKDIR FIRST SECOND

Both are converted to PDF in one LibreOffice start (the project's runner);
the words' boxes come from `pdftotext -bbox-layout`. Prints one line per
word of FIRST missing from SECOND or drawn more than half a point away from
its place in FIRST, then "N words compared"; exit status 0 when no word
differs, 1 else.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def words(pdf):
    """{word: (page, xMin, yMin)} in points; a word drawn twice keeps its first place."""
    html = pdf + ".html"
    subprocess.run(["pdftotext", "-bbox-layout", pdf, html], check=True)
    out = {}
    pages = (e for e in ET.parse(html).getroot().iter() if e.tag.endswith("page"))
    for number, page in enumerate(pages, start=1):
        for w in page.iter():
            if w.tag.endswith("word") and w.text and w.text.strip() not in out:
                out[w.text.strip()] = (number, float(w.get("xMin")), float(w.get("yMin")))
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    zvtools.require_tool("pdftotext")
    work = os.path.abspath(sys.argv[1])
    first, second = sys.argv[2], sys.argv[3]
    os.makedirs(os.path.join(work, "a"), exist_ok=True)
    os.makedirs(os.path.join(work, "b"), exist_ok=True)
    a = words(zvtools.convert(first, "pdf", os.path.join(work, "a")))
    b = words(zvtools.convert(second, "pdf", os.path.join(work, "b")))
    failures = 0
    for word, (page, x, y) in sorted(a.items()):
        if word not in b:
            print("%s: missing" % word)
            failures += 1
            continue
        page2, x2, y2 = b[word]
        if page2 != page or abs(x2 - x) > 0.5 or abs(y2 - y) > 0.5:
            print("%s: page %d at %.1f, %.1f against page %d at %.1f, %.1f" % (word, page2, x2, y2, page, x, y))
            failures += 1
    print("%d words compared" % len(a))
    return 1 if failures or not a else 0


if __name__ == "__main__":
    zvtools.run_main(main)
