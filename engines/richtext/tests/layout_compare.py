#!/usr/bin/python3
"""Compares the lines and pages of `zelvane doc-pages` with LibreOffice's:

    layout_compare.py ZELVANE DOC [WORKDIR]

LibreOffice's side: DOC converted to PDF (through the project's one runner)
and read with `pdftotext -bbox-layout`; its words, in order, are aligned
with the words of the paragraph texts that `zelvane doc-open --text` gives,
so that each of its lines gets a paragraph and a start offset, and each page
its first line. Ours: `zelvane doc-pages DOC` (print layout, scale 1).

Prints one JSON object: the share of LibreOffice's lines that start exactly
where one of ours starts (same paragraph, same offset), the share that start
within one word of one of ours, both page counts, the largest distance (in
LibreOffice's lines) between the first lines of two pages of the same
number, and the first lines that differ on either side.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

ESCAPE = re.compile(r'\\(x[0-9A-F]{2}|.)')


def unescape(text):
    def one(m):
        e = m.group(1)
        if e.startswith("x"):
            return chr(int(e[1:], 16))
        return {"t": "\t", "n": "\n"}.get(e, e)
    return ESCAPE.sub(one, text)


def run(args):
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), r.stderr.decode("utf-8", "replace")))
    return r.stdout.decode("utf-8")


def paragraphs_of(zelvane, doc):
    """The main story's paragraph texts (doc-open --text)."""
    out = run([zelvane, "doc-open", doc, "--text"])
    main = out.split("\n== headers ")[0]
    body = main.split("\n", 1)[1] if "\n" in main else ""
    # A page or section break ends a line of the layout as a paragraph mark
    # does: both sides split there.
    paras = body.replace("\x0c", "\x0c\n").split("\n")
    if paras and paras[-1] == "":
        paras.pop()
    return paras


def our_pages(zelvane, doc):
    """[[ (paragraph, offset) of each line ]] per page, from doc-pages."""
    out = run([zelvane, "doc-pages", doc])
    pages = []
    para, offset = 0, 0
    for row in out.split("\n"):
        if row.startswith("page "):
            pages.append([])
            continue
        m = re.match(r'  (\d+) (\d+) "(.*)"$', row)
        if not m:
            continue
        text = unescape(m.group(3))
        pages[-1].append((para, offset))
        offset += len(text)
        if text.endswith("\n") or text.endswith("\x0c"):
            para, offset = para + 1, 0
    return pages


def words_of(paragraphs):
    """[(paragraph, offset, word)] in order."""
    out = []
    for p, text in enumerate(paragraphs):
        for m in re.finditer(r"[^\s\x00-\x1f]+", text):
            out.append((p, m.start(), m.group(0)))
    return out


def lo_words(doc, work):
    """[(page, line, word)] of LibreOffice's PDF, lines by their top."""
    pdf = zvtools.convert(doc, "pdf", work)
    html = os.path.join(work, "bbox.html")
    subprocess.run(["pdftotext", "-bbox-layout", pdf, html], check=True)
    tree = ET.parse(html)
    out = []
    line = -1
    for page_index, page in enumerate(tree.getroot().iter("{http://www.w3.org/1999/xhtml}page")):
        last = None
        for word in page.iter("{http://www.w3.org/1999/xhtml}word"):
            box = [float(word.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")]
            # A new line goes back to the left or lies wholly below the last
            # word (words of several sizes on one line overlap vertically).
            if last is None or box[0] <= last[0] or box[1] >= last[3] - 0.1:
                line += 1
            last = box
            for part in (word.text or "").split():
                out.append((page_index, line, part))
    return out


def align(pdf, doc):
    """For each pdf word the index of its doc word, or None."""
    result = [None] * len(pdf)
    i = j = 0
    while i < len(pdf) and j < len(doc):
        if pdf[i][2] == doc[j][2]:
            result[i] = j
            i += 1
            j += 1
            continue
        ahead_doc = next((k for k in range(1, 8) if j + k < len(doc) and doc[j + k][2] == pdf[i][2]), None)
        ahead_pdf = next((k for k in range(1, 8) if i + k < len(pdf) and pdf[i + k][2] == doc[j][2]), None)
        if ahead_doc is not None and (ahead_pdf is None or ahead_doc <= ahead_pdf):
            j += ahead_doc
        elif ahead_pdf is not None:
            i += ahead_pdf
        else:
            i += 1
            j += 1
    return result


def main():
    zelvane, doc = sys.argv[1], sys.argv[2]
    work = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="zvtest-layout-compare-")
    paragraphs = paragraphs_of(zelvane, doc)
    words = words_of(paragraphs)
    ours = our_pages(zelvane, doc)
    pdf = lo_words(doc, work)
    matched = align(pdf, words)

    # LibreOffice's lines: (page, first doc word index).
    lo_lines = []
    seen = set()
    for (page, line, _), j in zip(pdf, matched):
        if line in seen:
            continue
        seen.add(line)
        lo_lines.append((page, j))
    # Our line starts as doc word indexes (the first word at or after the start).
    index_of = {}
    for k, (p, o, _) in enumerate(words):
        index_of.setdefault(p, []).append((o, k))

    def word_at(p, o):
        for off, k in index_of.get(p, []):
            if off >= o:
                return k
        return None

    our_starts = set()
    our_first = []
    our_lines = []
    for page in ours:
        first = None
        for p, o in page:
            our_starts.add((p, o))
            k = word_at(p, o)
            our_lines.append((p, o, k))
            if first is None and k is not None:
                first = k
        our_first.append(first)
    our_words = set(k for _, _, k in our_lines if k is not None)

    exact = near = 0
    lo_diffs = []
    for page, j in lo_lines:
        if j is None:
            continue
        p, o, w = words[j]
        if (p, o) in our_starts:
            exact += 1
        else:
            if len(lo_diffs) < 5:
                lo_diffs.append("paragraph %d offset %d (%s)" % (p, o, w))
        if any(k in our_words and words[k][0] == p for k in (j - 1, j, j + 1) if 0 <= k < len(words)):
            near += 1
    counted = sum(1 for _, j in lo_lines if j is not None)

    # The LibreOffice line holding a doc word.
    line_of_word = {}
    for n, (page, j) in enumerate(lo_lines):
        if j is not None:
            line_of_word[j] = n
    def lo_line_of(k):
        best = None
        for n, (page, j) in enumerate(lo_lines):
            if j is not None and j <= k:
                best = n
        return best
    lo_first = {}
    for n, (page, j) in enumerate(lo_lines):
        lo_first.setdefault(page, n)
    pages = len(set(page for page, _, _ in pdf))
    first_diff = 0
    for i in range(min(pages, len(ours))):
        if our_first[i] is None or i not in lo_first:
            continue
        n = lo_line_of(our_first[i])
        if n is not None:
            first_diff = max(first_diff, abs(n - lo_first[i]))
    our_diffs = ["paragraph %d offset %d" % (p, o) for p, o, k in our_lines
                 if k is not None and k not in line_of_word][:5]
    print(json.dumps({
        "lines": counted,
        "exact": exact / counted if counted else 0.0,
        "near": near / counted if counted else 0.0,
        "lo_pages": pages,
        "our_pages": len(ours),
        "first_line_diff": first_diff,
        "lo_only": lo_diffs,
        "ours_only": our_diffs,
    }))


if __name__ == "__main__":
    main()
